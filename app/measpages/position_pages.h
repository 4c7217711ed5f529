// The tolerance pages of a position step: how far the measured point lies from its basic position
// in the datum frame, judged against a zone.
#pragma once

#include <array>

#include "app/measpages/plane_position.h"
#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

/// A plain point: a zone that is either not judged or judged regardless of size.
class CMeasPointPage : public CTolerancePage {
public:
    CMeasPointPage();

    void Load() override;
    /// The measure, the print choice, the tolerance mode and the size mode.
    void StoreSettings() override;
    /// The zone of the position, and the basic switches of the X and Y results.
    void StoreRow(int index) override;
    bool EditsFrame() const override { return true; }

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    void ShowResults();
    void StoreZone();

    ToleranceRow m_zone;
    PlanePosition m_position;
    std::array<std::string, 2> m_deviation;
    /// Whether only the X, or only the Y, deviation counts; both when both or neither.
    std::array<bool, 2> m_basic{};
    int m_measure = -1;
    int m_sizeMode = -1;  ///< 0 diameter, 1 radius
};

/// The pages of a position step of a point in its sheet; true after OK.
bool SetupPositionStep(CEngine& engine, CFeature& feature, CItem& item);
/// The position of a point, or the true position of a source with a size; true after OK.
bool SetupPositionMeasurement(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
