// The tolerance pages of a position step: how far the measured point lies from its basic position
// in the datum frame, judged against a zone. Where the step's source has a size, the zone may
// grow by the size's departure from its material limit, and by that of the frame's first datum.
#pragma once

#include <array>
#include <string>

#include "app/measpages/plane_position.h"
#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

class CMeasPointPage : public CTolerancePage {
public:
    CMeasPointPage() : CMeasPointPage{false} {}

    void Load() override;
    /// The measure, the print choice, the tolerance mode, the size mode and the feature of size.
    void StoreSettings() override;
    /// The zone of the position and the basic switches of X and Y; with a size, its limits, the
    /// datum's and the switches of both.
    void StoreRow(int index) override;
    bool EditsFrame() const override { return true; }

protected:
    /// Whether the page offers the material conditions of a source with a size.
    explicit CMeasPointPage(bool sized);

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    form::Item PositionRows();
    form::Item SizeRows();
    void ShowResults();
    void StoreZone();
    /// Under a material condition the zone grows by a bonus.
    bool HasBonus() const { return m_sized && m_mode >= 2; }
    bool ShowsDatum() const { return HasBonus() && m_datumHasSize; }

    bool m_sized = false;
    ToleranceRow m_zone;
    ToleranceRow m_size;
    ToleranceRow m_datum;
    PlanePosition m_position;
    std::array<std::string, 2> m_deviation;
    std::string m_total, m_bonus;
    /// Whether only the X, or only the Y, deviation counts; both when both or neither.
    std::array<bool, 2> m_basic{};
    bool m_widthSource = false;
    bool m_datumHasSize = false;
    int m_measure = -1;
    int m_sizeMode = -1;  ///< 0 diameter or width, 1 radius or height
    int m_hole = -1;      ///< 0 post, 1 hole
};

/// A source with a size: the material conditions, and the size and datum rows.
class CMeasPositionPage : public CMeasPointPage {
public:
    CMeasPositionPage() : CMeasPointPage{true} {}
};

/// The position of a point in its sheet; true after OK.
bool SetupPositionStep(CEngine& engine, CFeature& feature, CItem& item);
/// The true position of a circle or a line width in its sheet; true after OK.
bool SetupTruePositionStep(CEngine& engine, CFeature& feature, CItem& item);
/// The one that fits the step's source; true after OK.
bool SetupPositionMeasurement(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
