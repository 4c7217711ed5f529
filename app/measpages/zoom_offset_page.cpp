/*
 * Calibrates the offsets between zoom steps from round features measured in the program, one
 * feature chosen for each step. The engine does the calculation, and the page shows and edits one
 * step's X, Y and Z at a time. Edits move between the page and the step table through Show and
 * Keep, and OnSave writes the table to file.
 */
#include "app/measpages/zoom_offset_page.h"

#include "app/measpages/result_rows.h"
#include "app/measpages/zoom_steps.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {

CCalibrateZoomOffsetPage::CCalibrateZoomOffsetPage(CEngine& engine, ZoomSteps& steps)
    : FormPage{TextId::Offset}, m_round{FindRoundSteps(engine)}, m_engine{engine}, m_steps{steps} {
    // -1 means no feature is chosen, as there is nothing to choose from; otherwise each step
    // starts with the first round feature.
    m_features.fill(m_round.names.empty() ? -1 : 0);
    m_reference = steps.Reference();
    // The stored reference must name one of the steps offered here, or no radio button would match
    // it.
    if (m_reference < 0 || m_reference >= kSteps)
        m_reference = 0;
    Show(m_shownStep);
}

void CCalibrateZoomOffsetPage::Show(int step) {
    // Remembers whose offsets are on the page. The zoom choice changes m_shownStep before its
    // handler runs, so Keep could not use that to find the old step.
    m_keptStep = step;
    for (int axis = 0; axis < 3; ++axis)
        m_offset[axis] = m_steps.Offset(step, axis);
}

void CCalibrateZoomOffsetPage::Keep() {
    for (int axis = 0; axis < 3; ++axis)
        m_steps.SetOffset(m_keptStep, axis, m_offset[axis]);
}

bool CCalibrateZoomOffsetPage::OnCalibrate() {
    std::array<int, kSteps> lines;
    for (int step = 0; step < kSteps; ++step) {
        const int chosen = m_features[step];
        // A line past the program's end names no step, and the engine passes over it.
        lines[step] = chosen >= 0 && chosen < std::ssize(m_round.lines) ? m_round.lines[chosen]
                                                                        : m_engine.GetTotal();
    }
    if (!m_engine.CalibrateZoomOffset(lines, m_reference)) {
        ShowMessage(Tr(TextId::CalibrationFails), Buttons::Ok, Severity::Warning);
        return false;
    }
    // Reloads the shown offsets after the calibration; otherwise the next Keep would write the
    // figures from before it back into the table.
    Show(m_shownStep);
    return true;
}

void CCalibrateZoomOffsetPage::OnZoomChange() {
    // Keep must come first, because Show overwrites m_offset and m_keptStep.
    Keep();
    Show(m_shownStep);
}

void CCalibrateZoomOffsetPage::OnSave() {
    m_steps.SetReference(m_reference);
    // Only the shown step still needs keeping, since the others were kept when the operator moved
    // away from them.
    Keep();
    if (!m_steps.Save())
        TellSaveFailed(m_steps.File(), errno);
}

void CCalibrateZoomOffsetPage::OnInit() {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    const double factor = LengthFactor(m_engine);
    const int digits = control.displayDigits;
    const auto offset = [&](const char* axis, double& value) {
        return Field(axis, value).Scale(factor).Digits(digits);
    };
    SetLayout(Column{
        Row{
            Grid{Each(
                kSteps,
                [this](int step) {
                    const std::string number = std::to_string(step);
                    // Each row ties one step to its feature, and its radio button stores the step
                    // number as the reference.
                    return Row{
                        Radio(number, m_reference, step),
                        Choice("Feature " + number, m_features[step], m_round.names).Unlabelled()};
                })},
            Column{
                Form{
                    Choice(Id::Zoom, m_shownStep, Entries::Numbers(0, kSteps - 1)).OnChange([this] {
                        OnZoomChange();
                    }),
                    offset("X", m_offset[0]),
                    offset("Y", m_offset[1]),
                    offset("Z", m_offset[2]),
                },
                Check(Id::Enable, m_enable),
                Button(TextId::Calibrate, [this] { OnCalibrate(); }),
                Button(TextId::Save, [this] { OnSave(); }),
                Stretch{},
            },
        },
    });
}

}  // namespace kep
