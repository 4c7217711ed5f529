// The page that measures how far the optical axis moves between the steps of the zoom. For each
// step the operator names a round feature of the program that was measured at that step; the
// engine turns their positions into offsets against the reference step. The page also edits the
// offsets of one step, and carries the switch that makes the engine apply them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/measpages/result_rows.h"
#include "app/ui/form/form_sheet.h"
#include "engine/devices/zoom_facet.h"

namespace kep {

class CEngine;
class ZoomSteps;

class CCalibrateZoomOffsetPage : public FormPage {
public:
    static constexpr int kSteps = kZoomIndexCount;

    CCalibrateZoomOffsetPage(CEngine& engine, ZoomSteps& steps);

    /// Asks the engine for the offsets of every step from the features chosen.
    bool OnCalibrate();
    /// Writes the reference step and the shown step's offsets to the zoom file.
    void OnSave();
    /// Keeps the offsets typed for the step shown until now, and shows `m_shownStep`.
    void OnZoomChange();

    /// The program's round features, and their lines, in program order.
    RoundSteps m_round;
    /// For each step, the index in `m_names` of its feature; -1 for none.
    std::array<int, kSteps> m_features{};
    int m_reference = 0;
    int m_shownStep = 0;
    std::array<double, 3> m_offset{};  ///< of the shown step, inches
    bool m_enable = false;             ///< The engine applies the offsets.

private:
    void OnInit() override;
    void Show(int step);
    void Keep();

    CEngine& m_engine;
    ZoomSteps& m_steps;
    int m_keptStep = 0;
};

}  // namespace kep
