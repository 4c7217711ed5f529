// The tolerance page of a measurement with one result judged by plus and minus: areas, heights,
// ellipses, statistics, lengths, line widths, inputs and angles in decimal units, and the curve,
// profile, count and custom measurements.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

class CMeasPMPage : public CTolerancePage {
public:
    CMeasPMPage();

    void Load() override;
    /// The measure and type choices, the print choice, the tolerance mode and the plane.
    void StoreSettings() override;
    /// The limits, type, digits and outputs of result 0, which is the only one the page edits.
    void StoreRow(int index) override;

protected:
    /// The curve family's page, which also keeps the measure choice in the option word, a lead
    /// count for curves, and shows its angles in degrees whatever the angle unit.
    explicit CMeasPMPage(bool curveFamily);

    /// The measure choice went to the sheet, whose adjust page captions its row with it. An angle's
    /// nominal that was not typed follows it.
    void OnMeasureChanged();

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    RowUnits UnitsOfResult() const;
    void ShowResults();
    void StoreLimits(CResult& result) const;
    bool IsAngle() const;
    bool IsCustom() const;
    /// Whether the measure chosen now takes parameter `n` of the step.
    bool ShowsParameter(int n) const;

    bool m_curveFamily = false;
    ToleranceRow m_row;
    std::vector<Phrase> m_measures;
    std::vector<Phrase> m_types;
    std::vector<Phrase> m_planes;
    int m_measure = -1;
    int m_type = -1;
    int m_plane = -1;
    int m_leads = -1;  ///< of a curve, from 0 for one lead
    /// A custom measurement's two spacings, in inches, as typed and as shown at opening.
    std::array<std::string, 2> m_parameters;
    std::array<std::string, 2> m_shownParameters;
};

/// Curves, profiles, counts and custom measurements.
class CMeasPMPage1 : public CMeasPMPage {
public:
    CMeasPMPage1() : CMeasPMPage{true} {}
};

/// Edits a plus/minus measurement in its sheet; true after OK.
bool SetupPMStep(CEngine& engine, CFeature& feature, CItem& item);
/// Edits a curve, profile or count measurement in its sheet; true after OK.
bool SetupCurveStep(CEngine& engine, CFeature& feature, CItem& item);
/// Edits a custom measurement, with its two spacings, in its sheet; true after OK.
bool SetupCustomStep(CEngine& engine, CFeature& feature, CItem& item);
/// Edits a line width: on the point tolerance page where measurements are shown as a
/// coordinate-measuring machine shows them (except on series 1), else as an area; true after OK.
bool SetupLinewidthKind(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
