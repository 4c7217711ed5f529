/*
 * Binds a command to each page and keeps a toolbar whose buttons depend on model, mode, screen and
 * camera. The commands are added once, in the constructor, with functions that work out from the
 * current state whether they are enabled or checked. Refresh only exchanges the buttons.
 */
#include "app/frames/panes/measure_frame.h"

#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "engine/engine.h"

namespace kep {

CKEFrame::CKEFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    AddCommands({
        PageCommand(CommandId::MeasuringPage, Page::Measure),
        PageCommand(CommandId::ProgramPage, Page::Program),
        PageCommand(CommandId::ResultPage, Page::Result),
        PageCommand(CommandId::VideoPage, Page::Image),
        PageCommand(CommandId::LaserPage, Page::Laser),
        PageCommand(CommandId::ComparePage, Page::Comparison),
        PageCommand(CommandId::ReportPage, Page::Report),
    });
    // The bar starts empty, as m_buttons does, and the first Refresh fills it.
    m_bar = AddToolBar({});
}

CommandRow CKEFrame::PageCommand(CommandId id, Page page) {
    return {
        .id = id,
        .run =
            [this, page] {
                // The graphics give up the whole window before another page is shown; going to the
                // measuring page leaves them as they are.
                if (page != Page::Measure)
                    Document().MainFrame().SetGraphMaximized(false);
                Document().MainFrame().ShowPage(page);
            },
        .enabled = [this, page] { return CanTurnPage() && HasDeviceOf(page); },
        .checked = [this, page] { return Document().Settings().system.page == page; },
        .radio = true,
    };
}

// Pages stay put while a drawing, an image mode, the enlarged view or the tool wizard is active.
bool CKEFrame::CanTurnPage() const {
    const CKEDoc& doc = Document();
    return doc.GetDrawMode() == DrawMode::None && doc.GetImageMode() == ImageMode::None &&
           !doc.IsEnlargeMode() && !doc.Engine().IfToolWizard();
}

/// The laser page shows the laser's scans and read-outs, and with no laser it has none to show.
bool CKEFrame::HasDeviceOf(Page page) const {
    return page != Page::Laser || Document().Engine().Laser() != nullptr;
}

// The first match wins, so the order counts: a machine of model series 1 keeps its page buttons
// even outside edit mode, because its test comes before that of the mode.
MenuEntries CKEFrame::Buttons() const {
    using enum CommandId;
    const CSystemSettings& s = Document().Settings();
    if (s.IsEditionCode1())
        return {MeasuringPage, ComparePage};
    if (s.IsModelSeries1())
        return {MeasuringPage, VideoPage, ComparePage, Separator(), TestStep};
    if (s.general.mode != OperationMode::Edit)
        return {New, Open, Separator(), Run, RunStep, RunRepeat};
    if (IsWindowless(App().Camera()) && s.largeScreen && s.IsLiveSource())
        return {MeasuringPage, ResultPage, Separator(), TestStep};

    const bool reports = s.IsModelSeries2() || s.IsModelSeries3() || s.IsModelSeries4();
    return {MeasuringPage, ResultPage,  OnlyIf(reports, {ReportPage}),
            LaserPage,     ComparePage, VideoPage,
            Separator(),   TestStep};
}

void CKEFrame::Refresh() {
    const MenuEntries entries = Buttons();
    // Every arrangement calls Refresh, so the bar is filled anew only when its commands differ
    // from those it holds.
    if (OfferedCommands(entries) == m_buttons)
        return;
    m_buttons = OfferedCommands(entries);
    m_bar->Fill(entries);
}

}  // namespace kep
