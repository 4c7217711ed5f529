/*
 * Runs the dialogs of the steps that exchange commands, texts and port levels, and stores the
 * confirmed values in the step's CItem. The entry points at the end mostly pick a mode and hand
 * over to SetupCommand, SetupText or SetupPort, which share one course: load the members, run the
 * dialog, return false if it was not confirmed, otherwise store and return true. Choices outside
 * the permitted range leave the stored state alone, and time-outs pass through ShownTimeout so
 * that an unedited one keeps its fraction. The form-fit setup instead asks for a single text or
 * number that depends on the step's command.
 */
#include "app/stepdialogs/message_setups.h"

#include <fmt/format.h>
#include <algorithm>
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/message_dialogs.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "engine/output/links/automation_link.h"
#include "engine/steps/messages/command_features.h"
#include "engine/steps/messages/formfit_feature.h"
#include "engine/steps/messages/port_features.h"
#include "engine/steps/operator/operator_features.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// SetupText loads and stores exactly these routes, so a route missing here would have a box
// without effect.
constexpr TextRoute kRoutes[] = {TextRoute::Clipboard, TextRoute::SerialPort, TextRoute::Sheet,
                                 TextRoute::DataFile, TextRoute::Printer};
/// Link, channel and level are 4-bit states.
constexpr int kMostState = 15;

/// A time-out in whole milliseconds as shown, read back exactly unless it was edited.
class ShownTimeout {
public:
    // The fraction is cut for display: 1500.7 reads 1500, and -1, the wait without end, reads -1.
    explicit ShownTimeout(double milliseconds)
        : m_value{milliseconds}, m_text{Printf("%d", static_cast<int>(milliseconds))} {}
    const std::string& Text() const { return m_text; }
    double ReadBack(const std::string& typed) const {
        // Text that is unchanged returns the original 1500.7, while an edited 2000 is parsed as
        // 2000. The object must therefore be made before the dialog runs and kept until the values
        // are stored.
        return typed == m_text ? m_value : ToDouble(typed);
    }

private:
    double m_value;
    std::string m_text;
};

/// A choice beyond what the dialog offered, or none, keeps the stored state.
bool Chosen(int choice) {
    // 0 to 15 pass; -1 for no selection and 16 or more do not.
    return choice >= 0 && choice <= kMostState;
}

/// Controllers that are sent the lens index name their outputs as scanner lines.
bool NamesScannerLines(const CEngine& engine, MotionSetting setting, bool positive) {
    const CMotion* motion = engine.Motion();
    // Without a motion controller there is no setting to ask, and the ordinary names apply.
    if (!motion)
        return false;
    const int value = motion->GetSetting(setting);
    // The two tests differ for negative settings: -1 counts as set when any nonzero value will do,
    // but not when a positive one is required.
    return positive ? value > 0 : value != 0;
}

std::vector<std::string> LineNames(const CEngine& engine, COutportDlg::Mode mode) {
    const bool in = mode == COutportDlg::Mode::In;
    // A step keeps its channel in four bits, so the lines past 15 cannot be chosen.
    const int count =
        std::min(in ? engine.GetIOInputCount() : engine.GetIOOutputCount(), kMostState + 1);
    // Inputs are IN whatever the controller. Only outputs look at the lens setting, where any
    // nonzero value selects the SC names.
    const char* pattern = in                                                            ? "IN%d"
                          : NamesScannerLines(engine, MotionSetting::LensOutput, false) ? "SC%d"
                                                                                        : "OUT%d";
    std::vector<std::string> names;
    // A machine with 24 inputs yields IN0 to IN15, and one without lines an empty list.
    for (int n = 0; n < count; ++n)
        names.push_back(Printf(pattern, n));
    return names;
}

// The time-out is loaded and stored for Get only, so a Send step keeps whatever time-out its item
// holds.
bool SetupCommand(CItem& item, CCommandDlg::Mode mode) {
    PartnerCommandStep step{item};
    const ShownTimeout timeout{step.TimeoutMilliseconds()};
    CCommandDlg dialog{mode};
    dialog.m_command = step.Text();
    dialog.m_link = step.Link();
    if (mode == CCommandDlg::Mode::Get)
        dialog.m_timeout = timeout.Text();
    if (!dialog.DoModal())
        return false;
    step.SetText(dialog.m_command);
    // The dialog offers link 0 alone; a step with another link keeps it unless the operator picks
    // that one.
    if (Chosen(dialog.m_link))
        step.SetLink(dialog.m_link);
    if (mode == CCommandDlg::Mode::Get)
        step.SetTimeoutMilliseconds(timeout.ReadBack(dialog.m_timeout));
    return true;
}

bool SetupText(CItem& item, const bool withChangeAtRun) {
    TextStep step{item};
    const CSystemSettings& settings = App().Settings();
    // The cell row appears for model series 3 and 4 only. The cell is loaded and stored in either
    // case, so a hidden one comes back unchanged.
    CCommentStepDlg dialog{settings.IsModelSeries3() || settings.IsModelSeries4(), withChangeAtRun};
    dialog.m_text = step.Text();
    dialog.m_cell = step.Cell();
    for (const TextRoute route : kRoutes) {
        // Sets the same bit that the dialog's box tests, one shifted by the route's value.
        if (step.Routes(route))
            dialog.m_routes |= 1U << static_cast<int>(route);
    }
    dialog.m_changeAtRun = withChangeAtRun && step.AsksAtRun();
    if (!dialog.DoModal())
        return false;
    step.SetText(dialog.m_text);
    step.SetCell(dialog.m_cell);
    // Writes cleared bits as well as set ones, so removing a tick switches the route off.
    for (const TextRoute route : kRoutes)
        step.SetRoute(route, (dialog.m_routes >> static_cast<int>(route)) & 1U);
    // An Input step has its box disabled and preset to false, so storing it would overwrite the
    // item's flag.
    if (withChangeAtRun)
        step.SetAsksAtRun(dialog.m_changeAtRun);
    return true;
}

/// The name that the engine gives the line, or the name by its number where it has none.
std::string PortName(CEngine& engine, COutportDlg::Mode mode, int channel) {
    if (mode == COutportDlg::Mode::In) {
        const CPort* port = engine.GetIOInput(channel);
        return port ? port->m_strName : Printf("IN%d", channel);
    }
    if (const CPort* port = engine.GetIOOutput(channel))
        return port->m_strName;
    // Unlike the list in the dialog, this fallback goes by another setting and needs it to be
    // positive.
    const bool scanner = NamesScannerLines(engine, MotionSetting::OwnJogControl, true);
    return Printf(scanner ? "SC%d" : "OUT%d", channel);
}

bool SetupPort(CEngine& engine, CItem& item, COutportDlg::Mode mode) {
    PortStep step{item};
    const bool in = mode == COutportDlg::Mode::In;
    const ShownTimeout timeout{step.TimeoutMilliseconds()};
    // Kept beyond the dialog, which receives a copy, because the number of lines is needed again
    // to check the choice.
    const std::vector<std::string> lines = LineNames(engine, mode);
    COutportDlg dialog{mode, lines};
    dialog.m_channel = step.Line();
    dialog.m_logic = step.On() ? 1 : 0;
    if (in)
        dialog.m_timeout = timeout.Text();
    if (!dialog.DoModal())
        return false;
    // A line that the machine lacks is neither stored nor looked up.
    const bool offered = dialog.m_channel >= 0 && dialog.m_channel < std::ssize(lines);
    if (offered)
        step.SetLine(dialog.m_channel);
    // With neither level selected the stored one stays.
    if (dialog.m_logic == 0 || dialog.m_logic == 1)
        step.SetOn(dialog.m_logic == 1);
    if (in)
        step.SetTimeoutMilliseconds(timeout.ReadBack(dialog.m_timeout));
    // The name is stored along with the number and looked up for the line just chosen, so the two
    // agree.
    if (offered)
        step.SetLineName(PortName(engine, mode, dialog.m_channel));
    return true;
}

}  // namespace

bool SetupSendCommandStep(CEngine&, CFeature&, CItem& item) {
    return SetupCommand(item, CCommandDlg::Mode::Send);
}

bool SetupGetCommandStep(CEngine&, CFeature&, CItem& item) {
    return SetupCommand(item, CCommandDlg::Mode::Get);
}

bool SetupCommentStep(CEngine&, CFeature&, CItem& item) {
    return SetupText(item, true);
}

bool SetupInputStep(CEngine&, CFeature&, CItem& item) {
    return SetupText(item, false);
}

// A command that names a document or a cloud asks for the name, and one that opens or imports a
// file lets the operator browse for it; the probe radius and the magnification are asked for in
// the display unit.
bool SetupFormFitStep(CEngine& engine, CFeature&, CItem& item) {
    FormFitStep step{item};
    using enum FormFitCommand;
    const FormFitCommand command = step.Command();
    // Asks for one text, starting from the stored one. Returns false and stores nothing when the
    // operator does not confirm, which the switch passes on as the result.
    const auto named = [&](EngineText title, InputMode mode = InputMode::Text) {
        CInputDlg dialog{title, mode};
        dialog.m_text = step.Text();
        if (!dialog.DoModal())
            return false;
        step.SetText(dialog.m_text);
        return true;
    };
    // The value is multiplied by the factor for display and divided by it on return: at 25.4, a
    // stored 0.125 reads 3.1750 and a typed 5.08 is stored as 0.2.
    const auto length = [&](EngineText title) {
        const double factor = engine.GetControl().unitFactor;
        CInputDlg dialog{title, InputMode::Number};
        dialog.m_text = fmt::format("{:.4f}", step.Value() * factor);
        if (!dialog.DoModal())
            return false;
        // A factor of zero stores 0 rather than dividing by it.
        step.SetValue(factor != 0 ? ToDouble(dialog.m_text) / factor : 0);
        return true;
    };
    switch (command) {
    case NewDocument: return named(EngineText::NewDocument);
    case NewCloud: return named(EngineText::NewCloud);
    case OpenModel: return named(EngineText::OpenModelFile, InputMode::File);
    case ImportIges: return named(EngineText::ImportIgesFile, InputMode::File);
    case ImportData: return named(EngineText::ImportDataFile, InputMode::File);
    case CloudProbeRadius: return length(EngineText::CloudProbeRadius);
    case DeviationMagnification: return length(EngineText::DeviationMagnification);
    // The remaining commands have nothing to ask, and the result is the same as for a dialog that
    // was not confirmed.
    default: return false;
    }
}

bool SetupInPortStep(CEngine& engine, CFeature&, CItem& item) {
    return SetupPort(engine, item, COutportDlg::Mode::In);
}

bool SetupOutPortStep(CEngine& engine, CFeature&, CItem& item) {
    return SetupPort(engine, item, COutportDlg::Mode::Out);
}

}  // namespace kep
