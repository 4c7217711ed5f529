// The single pages on which the small and series-1 machines set up their measurements: no
// tolerances, only what is measured, the datum frame where one applies, the actual value, the
// spreadsheet cell and the data-file and spreadsheet outputs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/measpages/ke_property_page.h"
#include "app/measpages/plane_position.h"
#include "app/measpages/result_rows.h"

namespace kep {

/// What both basic pages share: the measure and frame choices, the actual value and the cell.
class CBasicMeasurePage : public CKEPropertyPage {
public:
    CBasicMeasurePage(CEngine& engine, CFeature& feature, CItem& item);

    /// What OK writes into the step and result 0 beyond the page's apply.
    virtual void WriteBack();

    int m_measure = -1;
    int m_frameIndex = -1;
    std::string m_cell;

protected:
    CEngine& Engine() const { return *m_engine; }
    CFeature& Feature() const { return *m_feature; }
    CItem& Step() const { return *m_item; }

    /// The frames valid before the step, with a frame beyond them taken back to the last.
    std::vector<std::string> OfferedFrames();
    /// The data file and spreadsheet boxes, and the cell where output goes cell by cell.
    Item Outputs();
    /// The frame chosen, when it exists.
    void ApplyFrame();

    std::string m_actual;
};

/// Distances, circles, angles, areas, line widths, heights, ellipses, statistics and lengths.
class CMeas1PMPage : public CBasicMeasurePage {
public:
    CMeas1PMPage(CEngine& engine, CFeature& feature, CItem& item);

    void WriteBack() override;

    int m_type = -1;

private:
    void OnInit() override;
    bool OnApply() override;

    /// A polar distance whose direction is measured, which the second result holds.
    bool MeasuresAngle() const;
    void ShowResults();

    std::vector<Phrase> m_measures;
    std::vector<Phrase> m_types;
    Phrase m_typeCaption;
    bool m_locked = false;
};

/// The form and orientation measurements.
class CMeas1ZonePage : public CBasicMeasurePage {
public:
    CMeas1ZonePage(CEngine& engine, CFeature& feature, CItem& item);

    void WriteBack() override;

private:
    void OnInit() override;
    bool OnApply() override;

    bool HasDatum() const;
    void StoreAngle();

    TypedNumber m_basicAngle;  ///< degrees
};

/// A position: its nominal point, in Cartesian or polar coordinates, beside the one measured.
class CMeas1PointPage : public CBasicMeasurePage {
public:
    CMeas1PointPage(CEngine& engine, CFeature& feature, CItem& item);

    void WriteBack() override;

private:
    void OnInit() override;
    bool OnApply() override;

    void ShowActual();

    PlanePosition m_position;
};

bool SetupBasicMeasureStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupBasicDistanceStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupBasicAngleStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupBasicFormStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupBasicPositionStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
