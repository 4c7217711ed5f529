/*
 * Carries out the steps that write a text to outputs, show the operator an instruction, or wait.
 * Each feature reads and changes its step through a view over the stored item, so what setup puts
 * there is what a run uses. Comment and Input share the dialog and the output code, and differ in
 * when they ask: a Comment only if its flag is set, an Input at each run. A Prompt may also queue
 * a stage move, which it does not wait for.
 */
#include "engine/steps/operator/operator_features.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/steps/move_task.h"
#include "platform/ui/desktop.h"

namespace kep {

std::chrono::milliseconds DelayStep::Duration() const {
    constexpr double kLongest = std::numeric_limits<std::uint32_t>::max();
    const double milliseconds = std::trunc(Milliseconds());
    // Written as a negation so that a value that is not a number also gives no wait. A time of 0.4
    // is cut to 0 and ends here too.
    if (!(milliseconds > 0.0))
        return std::chrono::milliseconds{0};
    // The limit is applied while the value is still a double, because converting one too large for
    // the integer is undefined. So 1500.9 waits 1500 ms, and 5000000000 waits 4294967295 ms.
    return std::chrono::milliseconds{static_cast<std::int64_t>(std::fmin(milliseconds, kLongest))};
}

namespace {

std::string NamedText(const CFeature& handler, const std::string& text) {
    return fmt::format("{} ({})", handler.GetItemName(), text);
}

}  // namespace

std::string CTextOutFeature::GetString(int, const CItem& item) const {
    return NamedText(*this, TextStep{item}.Text());
}

std::vector<std::string> CTextOutFeature::Describe(const CItem& item) const {
    return {GetItemName(), TextStep{item}.Text()};
}

bool CTextOutFeature::Prepare(CItem& item, Origin) {
    // Both texts name the top left cell; the sheet settings decide which notation is used.
    TextStep{item}.SetCell(Engine().GetSheetSettings().cellInput != 0 ? "R1C1" : "A1");
    return true;
}

void CTextOutFeature::AskAgain(CItem& item) {
    // The dialog works on a copy, so changes made before a cancel never reach the stored step.
    CItem edited = item;
    if (Setup(edited))
        item = std::move(edited);
}

bool CTextOutFeature::WriteOut(const CItem& item) {
    CEngine& engine = Engine();
    const TextStep step{item};
    const std::string& text = step.Text();
    // The clipboard leaves this as it is, while each later route replaces it: false from the
    // serial port and then true from the printer returns true.
    bool written = true;
    if (step.Routes(TextRoute::Clipboard))
        engine.AddClipboardString(text);
    if (step.Routes(TextRoute::SerialPort))
        written = engine.OutString(OutputChannel::SerialPort, 0, text);
    if (step.Routes(TextRoute::Sheet)) {
        // The position has to be set before the text goes out. If the cell's name cannot be
        // resolved, the text is sent with the position unchanged.
        if (engine.GetSheetSettings().mode == SheetSettings::kOwnCellMode) {
            if (const auto cell = engine.GetDDEColRow(step.Cell())) {
                SheetPosition& position = engine.GetSheetPosition();
                position.column = cell->column;
                position.row = cell->row;
            }
        }
        written = engine.OutString(OutputChannel::Sheet, 0, text);
    }
    if (step.Routes(TextRoute::DataFile))
        written = engine.OutString(OutputChannel::DataFile, 0, text);
    if (step.Routes(TextRoute::Printer))
        written = engine.OutString(OutputChannel::Printer, 0, text);
    return written;
}

CCommentFeature::CCommentFeature(CEngine& engine) : CTextOutFeature{engine, StepKind::Comment} {}

bool CCommentFeature::Run(CItem& item, RUN_STRUCT&) {
    // After a cancelled dialog the run still goes on to write the text stored before.
    if (TextStep{item}.AsksAtRun())
        AskAgain(item);
    return WriteOut(item);
}

CInputFeature::CInputFeature(CEngine& engine) : CTextOutFeature{engine, StepKind::Input} {}

bool CInputFeature::Prepare(CItem& item, Origin origin) {
    SetRunFlag(false);
    return CTextOutFeature::Prepare(item, origin);
}

bool CInputFeature::Run(CItem& item, RUN_STRUCT&) {
    SetRunFlag(true);  // The dialog asks for the text, rather than setting the step up.
    AskAgain(item);
    return WriteOut(item);
}

CPromptFeature::CPromptFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Prompt} {}

std::string CPromptFeature::GetString(int, const CItem& item) const {
    return NamedText(*this, PromptStep{item}.Text());
}

std::vector<std::string> CPromptFeature::Describe(const CItem& item) const {
    return {GetItemName(), PromptStep{item}.Text()};
}

/// Shows the instruction and goes on: only the message box, where the settings ask for it, waits.
bool CPromptFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    // When a pause is already set, this call ends it: the title is emptied, and nothing is moved
    // or shown again.
    if (engine.GetPauseType() != PauseType::None) {
        engine.SetPauseType(PauseType::None);
        engine.SetFeatureString("", FeatureString::Title);
        return true;
    }
    const PromptStep step{item};
    engine.SetFeatureString(step.Text(), FeatureString::Title);
    engine.SetPauseString(step.Text());
    if (step.Moves()) {
        CTask task{.name = item.m_strName, .type = TaskType::Move};
        for (int axis = 0; axis < engine.GetAxes(); ++axis)
            task.position[axis] = step.Position()[axis];
        // The returned id is not looked at, so the instruction is shown even when the task is
        // refused.
        engine.AddMoveThreadTask(std::move(task));
    }
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
    if (engine.GetControl().pauseMessage)
        ShowMessage(fmt::format("     {}     ", step.Text()));
    return true;
}

CDelayFeature::CDelayFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Delay} {}

bool CDelayFeature::Prepare(CItem& item, Origin) {
    DelayStep{item}.SetMilliseconds(0.0);
    SetRunFlag(false);
    return true;
}

std::string CDelayFeature::GetString(int, const CItem& item) const {
    // Rounded for display: 1500.6 is listed as 1501 ms, though the step waits 1500.
    return fmt::format("{} ({:.0f} ms)", GetItemName(), DelayStep{item}.Milliseconds());
}

std::vector<std::string> CDelayFeature::Describe(const CItem& item) const {
    return {fmt::format("{} = {:.0f} ms", GetItemName(), DelayStep{item}.Milliseconds())};
}

bool CDelayFeature::Run(CItem& item, RUN_STRUCT&) {
    return Engine().SleepInStep(DelayStep{item}.Duration());
}

}  // namespace kep
