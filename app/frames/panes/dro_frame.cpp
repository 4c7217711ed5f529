/*
 * Offers switches for the unit, coordinates and display of the read-out, and a selector of datum
 * frames on all but the small models. Each switch writes straight into the engine's control data
 * or the settings, then calls Refresh, which derives the icons from the new state, and last
 * invalidates the panes concerned. The state must change before Refresh, or the icons would show
 * the old one. The choice of a datum frame goes to the view as a message instead.
 */
#include "app/frames/panes/dro_frame.h"

#include <QAction>
#include <QComboBox>
#include <string>
#include <vector>

#include "app/document/document.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/commands/icons.h"
#include "app/ui/desktop/application.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"

namespace kep {
namespace {

constexpr int kFrameSelectorWidth = 80;

// With fine units the round is inch, millimetre, mil, micrometre and back to inch. Without them
// inch and millimetre alternate, and a mil or micrometre still set goes to inch.
LengthUnit NextUnit(LengthUnit unit, bool fineUnits) {
    if (unit == LengthUnit::Inch)
        return LengthUnit::Millimetre;
    if (fineUnits && unit == LengthUnit::Millimetre)
        return LengthUnit::Mil;
    return fineUnits && unit == LengthUnit::Mil ? LengthUnit::Micrometre : LengthUnit::Inch;
}

void ShowIcon(CommandId id, std::string_view name) {
    // The icon is set on the application's action for the command, not on a button, so whatever
    // shows that action changes with it.
    Application::Instance().Commands().ActionOf(id).setIcon(LoadIcon(name));
}

}  // namespace

CDroFrame::CDroFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    using enum CommandId;
    AddCommands({
        {SwitchUnit, [this] { OnSwitchUnit(); }},
        {SwitchCoordinate, [this] { OnSwitchCoordinate(); }},
        {SwitchDisplay, [this] { OnSwitchDisplay(); }},
    });
    const CSystemSettings& settings = document.Settings();
    AddToolBar({
        SwitchUnit,
        SwitchCoordinate,
        SwitchDisplay,
        settings.typeCode == Edition::ReadOutLink ? MenuEntry{SendDro} : Separator(),
        OnlyIf(!settings.IsSmallModel(),
               {Selector(FrameSelector, [this] { return MakeFrameSelector(); })}),
    });
}

QWidget* CDroFrame::MakeFrameSelector() {
    // Runs only if the bar offers the selector; otherwise m_frameSelector stays null, which
    // FillFrameList checks.
    return m_frameSelector = MakeSelector(kFrameSelectorWidth, [this](int index) {
               Document().SendViewMessage(&ReadOutRole::SelectFrame, index);
           });
}

void CDroFrame::Refresh() {
    const CONTROL_STRUCT& control = Document().Engine().GetControl();
    const bool polar = control.coordinate == CoordinateMode::Polar;
    const bool incremental = Document().Settings().display.droType != 0;
    ShowIcon(CommandId::SwitchUnit, "switch_unit_" + std::string{UnitText(control.unit)});
    ShowIcon(CommandId::SwitchCoordinate,
             polar ? "switch_coordinate" : "switch_coordinate_cartesian");
    ShowIcon(CommandId::SwitchDisplay,
             incremental ? "switch_display_incremental" : "switch_display");
    FillFrameList();
}

void CDroFrame::FillFrameList() {
    if (!m_frameSelector)
        return;
    CEngine& engine = Document().Engine();
    std::vector<std::string> names{"MCS"};
    // The total counts the machine's own system as number 0: a total of 3 gives MCS and frames 1
    // and 2. Position in the list thus equals frame number, which the selection of the active
    // frame relies on.
    for (int number = 1; number < engine.GetFrameTotal(); ++number)
        names.push_back(engine.GetFrameStruct(number)->name);
    FillSelector(*m_frameSelector, names, engine.GetActiveFrameNumber());
}

void CDroFrame::OnSwitchUnit() {
    CONTROL_STRUCT& control = Document().Engine().GetControl();
    control.SetUnit(NextUnit(control.unit, Document().Settings().system.unitMilUm != 0));
    Refresh();
    Document().UpdateAllViews(Hint::Overlay);
    for (const Pane pane :
         {Pane::ReadOut, Pane::Step, Pane::Measure, Pane::Results, Pane::Graphics, Pane::ToolPanel})
        Document().InvalidateView(pane);
}

void CDroFrame::OnSwitchCoordinate() {
    CoordinateMode& mode = Document().Engine().GetControl().coordinate;
    // Any mode other than Cartesian turns to Cartesian.
    mode = mode == CoordinateMode::Cartesian ? CoordinateMode::Polar : CoordinateMode::Cartesian;
    Refresh();
    for (const Pane pane : {Pane::ReadOut, Pane::Step, Pane::Measure})
        Document().InvalidateView(pane);
}

void CDroFrame::OnSwitchDisplay() {
    int& incremental = Document().Settings().display.droType;
    // The setting is an int used as a flag: 0 becomes 1, and any other value becomes 0.
    incremental = !incremental;
    Refresh();
    Document().InvalidateView(Pane::ReadOut);
}

}  // namespace kep
