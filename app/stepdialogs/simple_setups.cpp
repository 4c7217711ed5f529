/*
 * Sets up the steps that need only one small dialog: a number, a text, an angle, a list entry or a
 * program line. The helpers return nothing, or false, after Cancel, so a routine touches its step
 * only once the operator has confirmed. Numbers pass through ShownNumber, which holds the stored
 * value in the step's own unit and shows it in the operator's. Rotate alone runs the handler's
 * Calculation afterwards; the other routines just store.
 */
#include "app/stepdialogs/simple_setups.h"

#include <algorithm>
#include <numbers>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/shown_number.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/program/step.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/features/defined/gage_step.h"
#include "engine/steps/calibration/calibration_features.h"
#include "engine/steps/flow/jump_features.h"
#include "engine/steps/messages/message_features.h"
#include "engine/steps/motion/motion_features.h"
#include "engine/steps/operator/operator_features.h"
#include "engine/steps/results/add_result_feature.h"
#include "engine/steps/results/pop_result_feature.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr int kAngleDigits = 4;
constexpr int kSizeDigits = 6;
/// A calibration on this many points takes a size across Y as well.
constexpr std::size_t kTwoWayCalibrationPoints = 8;
/// The smallest true size that a calibration takes, in inches.
constexpr double kSmallestSize = 1e-10;

/// Asked in degrees; nothing after Cancel.
std::optional<double> AskAngle(double radians) {
    // Takes and returns radians. Pi / 2 shows as 90.0000, and a typed 45 comes back as about
    // 0.7854; a text left alone returns the radians unrounded.
    const ShownNumber shown{radians, kDegreesPerRadian, kAngleDigits};
    CInputDlg input{"Enter Rotation Angle"};
    input.m_text = shown.Text();
    if (!input.DoModal())
        return std::nullopt;
    return shown.ReadBack(input.m_text);
}

/// The lines of that kind, as the program list shows them.
std::vector<CBrowseToolDlg::Line> LinesOfKind(CEngine& engine, StepKind kind) {
    std::vector<CBrowseToolDlg::Line> lines;
    // Each entry keeps its program line number, since positions in this filtered list do not match
    // the lines of the program.
    for (const int line : LinesFrom(engine, 0)) {
        if (engine.GetItem(line)->m_wKind == kind)
            lines.push_back({line, engine.GetItemString(line)});
    }
    return lines;
}

/// The chosen line, kNoLine when none was; nothing after Cancel. It opens on the step's target,
/// or on the first line that may be one.
std::optional<int> AskTarget(CEngine& engine, CFeature& feature, const CItem& item,
                             std::vector<CBrowseToolDlg::Line> lines) {
    const int target = engine.FindItem(JumpStep{item}.Target());
    const bool listed =
        std::ranges::find(lines, target, &CBrowseToolDlg::Line::number) != lines.end();
    const int current = listed || lines.empty() ? target : lines.front().number;
    CBrowseToolDlg browser{feature.GetItemName(), std::move(lines), current};
    if (!browser.DoModal())
        return std::nullopt;
    return browser.ChosenLine();
}

/// One text asked in the plain input dialog; nothing after Cancel.
std::optional<std::string> AskText(Phrase caption, std::string text,
                                   InputMode mode = InputMode::Text) {
    CInputDlg input{std::move(caption), mode};
    input.m_text = std::move(text);
    if (!input.DoModal())
        return std::nullopt;
    return input.m_text;
}

/// The step's text, asked in the plain input dialog.
template <class Step>
bool AskStepText(Phrase caption, CItem& item) {
    // Step may be any step view that is built from an item and has Text and SetText; the item
    // changes only through SetText.
    Step step{item};
    auto text = AskText(std::move(caption), step.Text());
    if (!text)
        return false;
    step.SetText(std::move(*text));
    return true;
}

/// A number shown with `digits` decimals; nothing after Cancel.
std::optional<double> AskNumber(Phrase caption, double value, int digits, InputMode mode) {
    // The factor of 1 makes this a matter of digits only: a stored 2.34 shown with one decimal
    // reads 2.3, and OK without a change returns 2.34.
    const ShownNumber shown{value, 1.0, digits};
    const auto typed = AskText(std::move(caption), shown.Text(), mode);
    if (!typed)
        return std::nullopt;
    return shown.ReadBack(*typed);
}

/// The true size(s) of a calibration reference, in inches: asked until the first one is larger
/// than nothing, or the operator cancels.
bool AskSizes(CEngine& engine, CalibrationStep step, Phrase caption, bool withY) {
    const double factor = engine.GetControl().unitFactor;
    const ShownNumber x{step.Nominal(), factor, kSizeDigits};
    const ShownNumber y{step.NominalY(), factor, kSizeDigits};
    CInputDlg input{std::move(caption), withY ? InputMode::TwoNumbers : InputMode::Number};
    input.m_text = x.Text();
    // Filled even when one number is asked: a second text left alone reads back as the stored Y
    // size, so saving does not disturb it.
    input.m_secondText = y.Text();
    // The dialog opens again after a first size that is zero, negative or no number. With a unit
    // factor of 25.4, a typed 25.4 passes as 1 inch.
    while (input.DoModal()) {
        const double nominal = x.ReadBack(input.m_text);
        if (nominal > kSmallestSize) {
            step.SetNominal(nominal);
            step.SetNominalY(y.ReadBack(input.m_secondText));
            return true;
        }
    }
    return false;
}

/// Switches the program list's line details off while a dialog lists the lines.
class DetailsOff {
public:
    explicit DetailsOff(CEngine& engine)
        : m_detail{engine.GetControl().lineDetail}, m_kept{m_detail} {
        m_detail = false;
    }
    // Restores the setting on leaving the scope, by an early return or an exception too.
    ~DetailsOff() { m_detail = m_kept; }
    DetailsOff(const DetailsOff&) = delete;
    DetailsOff& operator=(const DetailsOff&) = delete;

private:
    // Declared before m_kept, which is initialised from it. It refers into the engine's control
    // data, so the engine must outlive this object.
    bool& m_detail;
    bool m_kept;
};

}  // namespace

bool SetupControlStep(CEngine& engine, CFeature&, CItem& item) {
    std::vector<std::string> operations;
    // An entry's position is the operation number that the step stores, so the list follows the
    // device's numbering from 0 without gaps. Without a motion object it stays empty.
    if (const CMotion* motion = engine.Motion()) {
        const int count = motion->GetSetting(MotionSetting::ControlCount);
        for (int n = 0; n < count; ++n)
            operations.push_back(motion->GetString(ControlName(n)));
    }
    ControlStep control{item};
    CInputSelectDlg input{Tr(EngineText::Control), std::move(operations)};
    input.m_index = control.Operation();
    if (!input.DoModal())
        return false;
    control.SetOperation(input.m_index);
    return true;
}

bool SetupCalibrationStep(CEngine& engine, CFeature&, CItem& item) {
    const Phrase caption = App().Settings().IsSmallModel() ? Phrase{TextId::EnterActualSize}
                                                           : Phrase{TextId::EnterActualSizeOnX};
    return AskSizes(engine, CalibrationStep{item}, caption,
                    item.m_arrName.size() == kTwoWayCalibrationPoints);
}

bool SetupCalibrateYStep(CEngine& engine, CFeature&, CItem& item) {
    return AskSizes(engine, CalibrationStep{item}, TextId::EnterActualSizeOnY, false);
}

bool SetupPopResultStep(CEngine&, CFeature&, CItem& item) {
    PopResultStep pop{item};
    const auto seconds = AskNumber(Id::Delay, pop.Seconds(), 1, InputMode::Text);
    if (!seconds)
        return false;
    pop.SetSeconds(*seconds);
    return true;
}

bool SetupDelayStep(CEngine&, CFeature&, CItem& item) {
    DelayStep delay{item};
    const auto milliseconds = AskNumber(Tr(EngineText::Delay) + " (Milliseconds)",
                                        delay.Milliseconds(), 0, InputMode::Digits);
    if (!milliseconds)
        return false;
    delay.SetMilliseconds(*milliseconds);
    return true;
}

bool SetupPromptStep(CEngine&, CFeature&, CItem& item) {
    return AskStepText<PromptStep>(Id::Prompt, item);
}

bool SetupSendMsgStep(CEngine&, CFeature&, CItem& item) {
    return AskStepText<SendMsgStep>(Id::Message, item);
}

bool SetupAddResultStep(CEngine&, CFeature&, CItem& item) {
    // With a source there is no text to ask for, and that counts as confirmed.
    if (!AddResultStep{item}.Source().empty())
        return true;
    return AskStepText<AddResultStep>("Enter Text", item);
}

bool SetupGageStep(CEngine& engine, CFeature& feature, CItem& item) {
    GageStep gage{item};
    const CONTROL_STRUCT& control = engine.GetControl();
    const ShownNumber diameter{gage.Diameter(), control.unitFactor, control.displayDigits};
    CInputSelectDlg input{feature.GetItemName() + " " + Tr(EngineText::Diameter),
                          CInputSelectDlg::ListKind::GageDirection};
    input.m_text = diameter.Text();
    // The stored direction serves as the list position and is cast back after OK, so the list must
    // follow GageDirection's numbers.
    input.m_index = gage.StoredDirection();
    if (!input.DoModal())
        return false;
    gage.SetDiameter(diameter.ReadBack(input.m_text));
    gage.SetDirection(static_cast<GageDirection>(input.m_index));
    return true;
}

bool SetupRotateFrameStep(CEngine&, CFeature&, CItem& item) {
    RotateFrameStep rotation{item};
    const auto radians = AskAngle(rotation.Angle());
    if (!radians)
        return false;
    rotation.SetAngle(*radians);
    return true;
}

bool SetupRotateStep(CEngine&, CFeature& feature, CItem& item) {
    RotateStep rotation{item};
    const auto radians = AskAngle(rotation.Angle());
    if (!radians)
        return false;
    rotation.SetAngle(*radians);
    // Runs after the new angle is stored, so that the calculation uses it.
    feature.Calculation(item, true);
    return true;
}

bool SetupExecuteStep(CEngine& engine, CFeature& feature, CItem& item) {
    std::vector<CBrowseToolDlg::Line> sections = LinesOfKind(engine, StepKind::Section);
    if (sections.empty()) {
        ShowMessage(Tr(TextId::SetSectionFirst));
        return false;
    }
    const auto line = AskTarget(engine, feature, item, std::move(sections));
    if (!line || *line == kNoLine)
        return false;
    // The target is kept by name, not by line number, so it still fits after lines are added above
    // it; AskTarget looks the line up again on the next opening.
    if (const CItem* section = engine.GetItem(*line))
        JumpStep{item}.SetTarget(section->m_strName);
    return true;
}

bool SetupGotoStep(CEngine& engine, CFeature& feature, CItem& item) {
    std::optional<int> line;
    {
        // Lives through both the building of the list, whose texts come from GetItemString, and
        // the dialog; the inner block restores the setting before the target is stored.
        const DetailsOff plainList{engine};
        line = AskTarget(engine, feature, item, LinesOfKind(engine, StepKind::Label));
    }
    if (!line)
        return false;
    if (const CItem* label = engine.GetItem(*line))
        JumpStep{item}.SetTarget(label->m_strName);
    return true;
}

}  // namespace kep
