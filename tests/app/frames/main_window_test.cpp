/*
 * Starts the program on many models, editions and screens and checks what its main window shows:
 * the pages and commands on offer, where the panes lie, whether tools, labels and results have
 * room, and where commands and focus end up. A typical test starts the program, sizes the window,
 * turns a page by clicking a tab or sending a command, lets Qt work off its events, and only then
 * compares. The two collectors of faults return lists of text that should be empty, so that a
 * failure names the offenders. The current page in the settings ties the steps together: the
 * helpers read it to learn where a click has led.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <QAbstractSpinBox>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/document/view_table.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/main_menus.h"
#include "app/frames/menus/menu_tree.h"
#include "app/frames/panes/child_frame.h"
#include "app/frames/panes/page_tabs.h"
#include "app/frames/panes/result_lists.h"
#include "app/frames/window_placement.h"
#include "app/graphics/pixel_panel.h"
#include "app/imageview/image_view.h"
#include "app/shell/devices.h"
#include "app/toolpanels/tool_frame.h"
#include "app/toolpanels/tool_panel_table.h"
#include "app/toolpanels/tool_wizard_view.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/views/measure_view.h"
#include "app/views/result_view.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/threads/worker.h"
#include "sim/literals.h"
#include "support/picture/lead_image.h"
#include "support/report/text_report.h"
#include "tests/kit/app/machines.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/qt_warnings.h"

namespace kep {
namespace {

using Pages = std::vector<Page>;

// Gives the tests short names for the running program's window and page tabs. Both accessors look
// their object up on each call, so a test that starts the program several times gets the current
// one; keep a reference from them only within one run.
class MainWindow : public ProgramTest {
protected:
    static CMainFrame& Frame() { return App().MainFrame(); }
    // Dereferences the view unchecked, so the document must have the horizontal page tabs. A test
    // that runs over machines which may lack them has to ask FindView first, as
    // ThePageTabsKeepTheirRoomOnEveryPage does.
    static CPanelPage& Tabs() { return *Doc().FindView<CPanelPage>(); }

    // Clicks with the mouse in the middle of the tab instead of setting the index, so the tab must
    // really be there to hit. The events are processed before returning, so that callers may read
    // the page, the geometry and the visibility straight away.
    static void ClickTab(int index) {
        QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(index).center());
        QApplication::processEvents();
    }

    /// Turns to the page, where the edition offers it.
    static bool TurnTo(Page page) {
        // The tabs differ between editions, so the search clicks them from the left and reads from
        // the settings which page each one brought. It therefore passes through the pages before
        // the one wanted, and when none fits it returns false with the last tab's page showing,
        // not the page it began on.
        for (int tab = 0; tab < Tabs().count(); ++tab) {
            ClickTab(tab);
            if (Settings().system.page == page)
                return true;
        }
        return false;
    }
};

/// Whether a button of the window shows the command, as the page buttons of the measuring pane do.
bool IsOnAButton(CommandId id) {
    // A button counts if its default action is the very action object the router keeps for the
    // command; label and icon play no part. Hidden buttons are passed over, since a user could not
    // press them on the page shown.
    const QAction* action = &Application::Instance().Commands().ActionOf(id);
    for (const QToolButton* button : App().MainFrame().findChildren<QToolButton*>()) {
        if (button->isVisible() && button->defaultAction() == action)
            return true;
    }
    return false;
}

// Fills a pane for which the started program has no view, so that the layout has something to show
// and the overlap checks cover that pane too. It is the widget and the view in one object, and the
// pane's number on it can be read in the screenshots.
class StandInView : public QLabel, public View {
public:
    explicit StandInView(Pane pane) : QLabel{QString{"Pane %1"}.arg(static_cast<int>(pane))} {
        setFrameShape(QFrame::Box);
        setAlignment(Qt::AlignCenter);
    }
    QWidget& Widget() override { return *this; }
};

/// The buttons that are blank, or that have no room.
std::vector<std::string> ToolBarFaults(const QWidget& window) {
    std::vector<std::string> faults;
    // Toolbars that are hidden at the moment are searched as well: a missing icon or tip is
    // reported whether or not the bar shows. Only the check for room depends on what is visible.
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            // Separators and embedded widgets, such as a spin box, have a widget here too but are
            // no QToolButton, so the casts below excuse them from needing an icon and a tip.
            const QWidget* button = bar->widgetForAction(action);
            const std::string name = action->objectName().toStdString();
            if (qobject_cast<const QToolButton*>(button) && action->icon().isNull())
                faults.push_back("no icon: " + name);
            if (qobject_cast<const QToolButton*>(button) && action->toolTip().trimmed().isEmpty())
                faults.push_back("no tip: " + name);
            // When a QToolBar is too short, it hides the widgets that do not fit and moves them to
            // its extension menu. A hidden widget for an action that should be visible, on a bar
            // that is visible, therefore means that the bar ran out of room. This check includes
            // embedded widgets.
            if (bar->isVisible() && action->isVisible() && button && !button->isVisible())
                faults.push_back("no room: " + name);
        }
    }
    return faults;
}

/// The panes that cover each other, or that reach past the window's edge.
std::vector<std::string> PaneFaults(const CMainFrame& window) {
    // Compares each visible pane only with those already collected in `shown`, so that an
    // overlapping pair is reported once, under the higher pane number. Panes without a frame and
    // hidden panes neither cause nor suffer a fault.
    std::vector<std::string> faults;
    std::vector<const CChildFrame*> shown;
    const QRect client = window.centralWidget()->rect();
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const CChildFrame* frame = window.GetFrame(Pane{pane});
        if (!frame || !frame->isVisible())
            continue;
        // The frame's geometry is measured against the central widget's own rectangle, which
        // starts at 0, 0; menu and toolbars lie outside it. A pane that reaches even one pixel
        // beyond is reported.
        if (!client.contains(frame->geometry()))
            faults.push_back(fmt::format("{} reaches past the window to {}, {}", pane,
                                         frame->geometry().right(), frame->geometry().bottom()));
        for (const CChildFrame* other : shown) {
            // Neighbours may share their edge.
            const Rect both = frame->Placement().Intersected(other->Placement());
            // An overlap counts only if it is more than 2 pixels both ways. The layout without a
            // camera has the measure pane end at 438 and the program pane begin at 437, both 289
            // wide: the overlap is 289 by 1, the smaller side is 1, and nothing is reported.
            if (std::min(both.Width(), both.Height()) > 2)
                faults.push_back(fmt::format("{} covers {}", pane, int(other->GetPane())));
        }
        shown.push_back(frame);
    }
    return faults;
}

// The parameters are the model and the screen's width. The height follows from the width in the
// tests: 1080 for 1920, and 1024 for anything else, which here is 1280.
class EveryScreen : public MainWindow, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryScreen, ShowsEachPageWithNothingClippedCoveredOrBlank) {
    const auto [model, width] = GetParam();
    // A picture of the camera's size, as an operator opens one, lays the image pane out.
    const std::filesystem::path picture = home / "part.bmp";
    CLeadImage image;
    image.Create({640, 480}, 24);
    ASSERT_TRUE(image.Save(picture));
    // Only models from 1000 on run simulated, which of the three models used means 3000. The
    // picture is passed as a start option, so it must have been saved before this call.
    Start({.model = model,
           .simulated = model >= 1000,
           .options = {.splash = false,
                       .image = picture,
                       .screen = Size{width, width == 1920 ? 1080 : 1024}}});
    Frame().showNormal();
    Frame().resize(width, width == 1920 ? 1080 : 1024);
    for (const PaneTemplate& pane : PaneTemplates(Settings())) {
        if (!Doc().GetView(pane.pane))
            Frame().SetPaneView(pane.pane, std::make_unique<StandInView>(pane.pane));
    }

    const std::vector<std::string> none;
    for (int tab = 0; tab < Tabs().count(); ++tab) {
        ClickTab(tab);
        // The name is put together after the click, since it holds the page the click led to. The
        // screenshot comes before the checks, so that a failing page has its picture too.
        const std::string name =
            fmt::format("model{}_{}_page{}", model, width, int(Settings().system.page));
        SCOPED_TRACE(name);
        Window().Screenshot(name);
        EXPECT_EQ(Tabs().currentIndex(), tab);
        // A tab that the strip had to cut off or scroll out of sight would have a rectangle
        // reaching beyond the strip, even though it could still be the current one.
        EXPECT_TRUE(Tabs().rect().contains(Tabs().tabRect(tab)));
        EXPECT_EQ(ToolBarFaults(Frame()), none);
        EXPECT_EQ(PaneFaults(Frame()), none);
        // The frame is dereferenced without a check, so the tool panel needs one on every model
        // listed, even where the page hides it. Contents are checked only while the panel shows.
        if (const CChildFrame* panel = Frame().GetFrame(Pane::ToolPanel); panel->isVisible()) {
            EXPECT_EQ(LayoutFaults(*panel), none);
        }
        // The width the menu bar asks for is compared with the window's, because a menu bar that
        // is too narrow folds its last menus away and does not grow.
        EXPECT_LE(Frame().menuBar()->sizeHint().width(), width);
    }

    // Production hides the page tabs and the main toolbar, and arranges the panes afresh.
    if (std::ranges::count(OfferedCommands(MenuBarEntries(MenuBar::Edit)),
                           CommandId::ProductionMode) == 0)
        return;
    // Models whose Edit menu does not offer production have returned by now. The others go back to
    // the first tab, so that the mode is entered from the same place whatever page the loop ended
    // on.
    ClickTab(0);
    Command(CommandId::ProductionMode);
    QApplication::processEvents();
    SCOPED_TRACE(fmt::format("model{}_{}_production", model, width));
    Window().Screenshot(fmt::format("model{}_{}_production", model, width));
    EXPECT_EQ(ToolBarFaults(Frame()), none);
    EXPECT_EQ(PaneFaults(Frame()), none);
}

// Looks at two places where contents outgrow their pane: the list of picks while a line is taught,
// and the tool panel on the result page. Either part is passed over where the machine does not
// show it, so on some machines the test checks little or nothing.
TEST_P(EveryScreen, KeepsTheHitListAndEveryToolPanelInView) {
    const auto [model, width] = GetParam();
    const int height = width == 1920 ? 1080 : 1024;
    Start({.model = model,
           .simulated = model >= 1000,
           .options = {.splash = false, .screen = Size{width, height}}});
    Frame().showNormal();
    Frame().resize(width, height);
    const std::string screen = fmt::format("model{}_{}", model, width);
    const std::vector<std::string> none;

    // Where the page shows the measure view at all.
    const CMeasView* measureView = Doc().FindView<CMeasView>();
    // The page has to be turned before the view's visibility is asked, and `&&` keeps that order.
    // A machine without a measure view, or with one that is hidden here, goes on to the tool
    // panels.
    if (TurnTo(Page::Measure) && measureView && measureView->isVisible()) {
        // The three plain steps must exist before the line is taught, since they are what is
        // picked by name below. Three picks make three rows, and each of them has to be in sight.
        for (const char* name : {"P1", "P2", "P3"})
            AddPlainStep(name);
        ASSERT_TRUE(Doc().TeachStep(StepKind::Line));
        for (const char* name : {"P1", "P2", "P3"})
            Engine().AddActiveToTeach(name);
        // The picks went straight to the engine, so the views are told to reload before the list
        // is read.
        Doc().UpdateAllViews(Hint::Everything);
        QApplication::processEvents();
        Window().Screenshot(screen + "_hit_list");
        const CMeasView& view = *measureView;
        // The view is reached through a pointer to const, whereas PickList() is called on a
        // non-const object. The cast changes only the access: the list is read and not altered.
        const QTableWidget& picks = const_cast<CMeasView&>(view).PickList();
        ASSERT_TRUE(picks.isVisible());
        EXPECT_TRUE(view.rect().contains(picks.geometry())) << screen;
        ASSERT_EQ(picks.rowCount(), 3);
        for (int row = 0; row < picks.rowCount(); ++row) {
            // visualItemRect() gives the cell's place in the viewport's coordinates, scrolling
            // included. The viewport's rectangle must hold the whole cell, so a last row that is
            // half cut off fails just like one that is scrolled away.
            EXPECT_TRUE(picks.viewport()->rect().contains(picks.visualItemRect(picks.item(row, 0))))
                << screen << ": pick " << row + 1 << " is out of sight";
        }
        // Teaching is given up before the second part, which sets the engine to one tool after
        // another and should not do so in the middle of a step.
        Doc().CancelTeach();
    }

    if (!TurnTo(Page::Result))
        return;
    const CChildFrame& panel = *Frame().GetFrame(Pane::ToolPanel);
    if (!panel.isVisible())
        return;
    for (const ToolType type :
         {ToolType::Crosshair, ToolType::Edge, ToolType::Circle, ToolType::Arc, ToolType::Linewidth,
          ToolType::Area, ToolType::Focus, ToolType::CrossTarget, ToolType::RectTarget,
          ToolType::CircleTarget}) {
        // The order matters: the engine's tool is set first, ShowToolPanel() then brings the panel
        // for it, and the events let the panel be laid out before its controls are measured.
        Engine().EditTool(type);
        Doc().ShowToolPanel();
        QApplication::processEvents();
        const std::string name = fmt::format("{}_result_tool{}", screen, int(type));
        SCOPED_TRACE(name);
        Window().Screenshot(name);
        EXPECT_EQ(LayoutFaults(panel), none);
    }
}

// The Inspection edition shows its camera's picture whole on the smaller screen too, rather than
// scroll it with its foot cut off.
TEST_F(MainWindow, TheInspectionEditionShowsThePictureWholeAt1366) {
    const Size screen{1366, 768};
    Start({.model = 30,
           .typeCode = Edition::Inspection,
           .options = {.splash = false, .screen = screen}});
    Frame().showNormal();
    Frame().resize(screen.width, screen.height);
    // Arranges the panes once more for the size just set, so that the picture's pane is not judged
    // by the size the window had at start-up.
    Frame().ArrangeWindows();
    QApplication::processEvents();
    Window().Screenshot("inspection_1366x768");
    const CChildFrame& picture = *Frame().GetFrame(Pane::Image);
    ASSERT_TRUE(picture.isVisible());
    // A visible scroll bar in the image pane means that the picture is larger than the room it
    // has. The text added to a failure tells which direction overflowed.
    for (const QScrollBar* bar : picture.findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible())
            << (bar->orientation() == Qt::Vertical ? "up and down" : "across");

    // File > Print takes the picture as the view shows it, down to whole eights of pixels.
    const CImageView& view = *Doc().FindView<CImageView>();
    // Rounding down to a multiple of 8 loses at most 7 pixels, so the printed side must exceed the
    // shown side less 8. A width of 683, for example, prints as 680, which is above 675; 672 would
    // fail, as a whole block would be missing.
    const Size whole = view.Layout().shown;
    const Rect printed = view.OutputRect();
    EXPECT_GT(printed.Width(), whole.width - 8);
    EXPECT_GT(printed.Height(), whole.height - 8);
    PdfPrinter printer;
    // Stands after the printer it refers to. Locals are destroyed in reverse order, so the
    // installation ends before the printer goes.
    const ScopedPrinter installed{printer};
    // The answer to the print dialog is lined up before the command that opens it; afterwards
    // would be too late, as the command carries on only once the dialog has been dealt with.
    dialogs.Expect([](WindowDriver& print) { static_cast<QDialog&>(print.Window()).accept(); });
    Command(CommandId::Print);
    EXPECT_EQ(printer.Documents().size(), 1u);
}

// Three models on two widths make six runs of each EveryScreen test.
INSTANTIATE_TEST_SUITE_P(Models, EveryScreen,
                         testing::Combine(testing::Values(1, 30, 3000),
                                          testing::Values(1920, 1280)));

/// The machine that the layouts' figures are given for.
constexpr const char* kTwoAxesNoDrawingBar = "[Motion]\nAxes=2\n[System]\nDrawingBar=0\n";

// One start of the program and the places its panes must have. Panes in neither list are not
// checked, so a row may name just those that set its layout apart, and leave `hidden` out
// altogether.
struct LayoutCase {
    const char* name;
    int model;
    int typeCode;
    Size screen;
    Size client;  ///< of the main window, less its menu and toolbars
    Page page;
    // Left, top, right and bottom within the panes' common area. The width is right less left, so
    // neighbours may carry the same number: tabs from 0 to 300 and controls from 300 to 1024 touch
    // without overlapping.
    std::vector<std::pair<Pane, Rect>> shown;
    std::vector<Pane> hidden;
};

// Rectangles are compared as text, so that a failure prints both with their four figures.
std::string Text(const Rect& r) {
    return fmt::format("({}, {}, {}, {})", r.left, r.top, r.right, r.bottom);
}

// Adds what the layout tests share: bringing the panes' common area to an exact size, and checking
// one row of the table of layouts against it.
class WindowLayouts : public MainWindow {
protected:
    /// Sizes the main window so that the panes have `client` to share, and arranges them. The
    /// arrangement shows or hides toolbars, which changes the room again.
    static void GiveClient(Size client) {
        // The room left for the panes depends on menu and toolbars, whose height is not known
        // beforehand, so it is approached in up to four rounds of arranging, measuring and
        // correcting. After the fourth it returns without a word even if the size was missed; a
        // test that needs the exact size has to assert it, as Check() does.
        Frame().showNormal();
        for (int tries = 0; tries < 4; ++tries) {
            Frame().ArrangeWindows();
            QApplication::processEvents();
            const QSize room = Frame().centralWidget()->size();
            if (room == QSize{client.width, client.height})
                return;
            const QSize outer = Frame().size();
            // Changes the outer size by what the inner one lacks. If 1024 x 700 is wanted and the
            // panes have 1024 x 668, the window grows by 32 in height. Should the next arrangement
            // show another toolbar, the next round makes up for that.
            Frame().resize(outer.width() + client.width - room.width(),
                           outer.height() + client.height - room.height());
            // The new size reaches the central widget through events. Waiting for the room to
            // change keeps the next round from measuring the old size and correcting twice.
            ServeUntil([&] { return Frame().centralWidget()->size() != room; });
        }
    }

    // Every row runs in its own program, from Start() to Exit(), so no layout inherits placements
    // from the row before.
    void Check(const LayoutCase& c) {
        SCOPED_TRACE(c.name);
        Start({.model = c.model,
               .typeCode = c.typeCode,
               .profile = kTwoAxesNoDrawingBar,
               .options = {.splash = false, .screen = c.screen}});
        // The page decides which toolbars show, and with them the room that the panes share.
        Frame().ShowPage(c.page);
        GiveClient(c.client);
        // The figures hold for exactly this size, so going on with another would only report every
        // pane. A failed ASSERT leaves just this function; the caller's loop still takes the next
        // row.
        ASSERT_EQ(Frame().centralWidget()->size(), (QSize{c.client.width, c.client.height}));
        Window().Screenshot(fmt::format("layout_{}_{}_{}x{}_page{}", c.model, c.typeCode,
                                        c.screen.width, c.screen.height, int(c.page)));
        for (const auto& [pane, rect] : c.shown) {
            const CChildFrame* frame = Frame().GetFrame(pane);
            ASSERT_NE(frame, nullptr) << "pane " << static_cast<int>(pane);
            // Position and visibility are checked separately, since a frame can have the right
            // rectangle and yet be hidden.
            EXPECT_EQ(Text(frame->Placement()), Text(rect)) << "pane " << static_cast<int>(pane);
            EXPECT_TRUE(Frame().IsViewFrameShown(pane)) << "pane " << static_cast<int>(pane);
        }
        // Asks by pane and not through the frame, so a pane that has no frame at all on this
        // machine can be listed as hidden too.
        for (const Pane pane : c.hidden)
            EXPECT_FALSE(Frame().IsViewFrameShown(pane)) << "pane " << static_cast<int>(pane);
        Exit();
    }
};

// Holds the layouts to fixed figures, so any change in the arrangement, even by one pixel, shows
// up here and has to be entered on purpose. The test on every machine's pages below looks only for
// overlaps and would not notice a pane that moved without covering another.
TEST_F(WindowLayouts, EachMachineAndScreenGetsItsLayoutToThePixel) {
    // The figures follow from model, type, screen and page together. Model 500 gives the picture a
    // pane 686 wide on all three screens: 338 to 1024, 594 to 1280 and 300 to 986. At 1024 the
    // large model keeps that width, but its picture pane ends at 519 instead of 515 and the tool
    // panel starts at 520.
    const LayoutCase cases[] = {
        // Models 11 to 999 on a 1024 screen, a 640 x 480 camera, two axes, no lights.
        {"1024",
         500,
         7,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 300, 35}},
          {Pane::Control, {300, 0, 1024, 35}},
          {Pane::Image, {338, 35, 1024, 515}},
          {Pane::ReadOut, {0, 35, 337, 175}},
          {Pane::Measure, {0, 175, 337, 437}},
          {Pane::Program, {0, 437, 337, 695}},
          {Pane::ToolPanel, {338, 516, 713, 700}},
          {Pane::Graphics, {713, 516, 1024, 700}}},
         {Pane::Results, Pane::Lighting, Pane::SecondImage}},
        {"1024, comparison",
         500,
         7,
         {1024, 768},
         {1024, 700},
         Page::Comparison,
         {{Pane::Image, {0, 36, 646, 520}},
          {Pane::Program, {646, 36, 1024, 700}},
          {Pane::SecondImage, {0, 520, 646, 700}}},
         {Pane::ReadOut, Pane::Measure, Pane::ToolPanel}},
        // Models 11 to 999 on a 1600 screen.
        {"1600",
         500,
         7,
         {1600, 1200},
         {1600, 1150},
         Page::Measure,
         {{Pane::Image, {300, 35, 986, 515}},
          {Pane::ToolPanel, {300, 515, 660, 795}},
          {Pane::RunSettings, {300, 796, 660, 1150}},
          {Pane::Results, {660, 516, 1600, 796}},
          {Pane::Statistics, {660, 795, 1600, 1150}},
          {Pane::Graphics, {986, 35, 1600, 515}}}},
        {"1024, large model",
         3000,
         7,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::Image, {338, 35, 1024, 519}},
          {Pane::ReadOut, {0, 35, 337, 144}},
          {Pane::Measure, {0, 144, 337, 422}},
          {Pane::Program, {0, 422, 337, 695}},
          {Pane::ToolPanel, {338, 520, 713, 700}},
          {Pane::Graphics, {713, 520, 1024, 700}}}},
        {"1280: the tool panel as wide as the widest panel, the graphics view as wide as a pane",
         500,
         7,
         {1280, 1024},
         {1280, 950},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 400, 40}},
          {Pane::Control, {400, 0, 1280, 40}},
          {Pane::ReadOut, {0, 40, 285, 180}},
          {Pane::Measure, {0, 180, 285, 524}},
          {Pane::Program, {285, 40, 593, 524}},
          {Pane::Image, {594, 40, 1280, 524}},
          {Pane::ToolPanel, {0, 525, 490, 950}},
          {Pane::Graphics, {490, 525, 790, 950}},
          {Pane::Results, {790, 525, 1280, 950}}},
         {Pane::Statistics}},
        {"1280, large model",
         3000,
         7,
         {1280, 1024},
         {1280, 950},
         Page::Measure,
         {{Pane::ReadOut, {0, 40, 315, 180}},
          {Pane::Measure, {0, 180, 315, 524}},
          {Pane::Program, {315, 40, 593, 524}}}},
        {"1600, large model",
         3000,
         7,
         {1600, 1200},
         {1600, 1150},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 400, 35}},
          {Pane::Control, {400, 0, 1600, 35}},
          {Pane::ReadOut, {0, 35, 400, 175}},
          {Pane::Measure, {0, 175, 399, 475}},
          {Pane::Program, {0, 475, 399, 1145}},
          {Pane::Image, {400, 35, 1086, 515}},
          {Pane::ToolPanel, {400, 515, 760, 795}},
          {Pane::RunSettings, {400, 796, 760, 1150}},
          {Pane::Results, {760, 516, 1600, 796}},
          {Pane::Statistics, {760, 795, 1600, 1150}},
          {Pane::Graphics, {1086, 35, 1600, 515}}}},
        {"small model",
         5,
         7,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 290, 35}},
          {Pane::Control, {290, 0, 1024, 35}},
          {Pane::ReadOut, {0, 35, 190, 140}},
          {Pane::ToolPanel, {0, 140, 190, 700}},
          {Pane::Image, {190, 36, 1024, 580}},
          {Pane::Results, {190, 580, 1024, 700}}},
         {Pane::Measure, Pane::Program, Pane::Graphics}},
        {"small image-only machine",
         10,
         10,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 300, 35}},
          {Pane::Control, {300, 0, 1024, 35}},
          {Pane::ReadOut, {0, 35, 171, 140}},
          {Pane::ToolPanel, {0, 140, 171, 700}},
          {Pane::Image, {171, 36, 1024, 700}}},
         {Pane::Program, Pane::Graphics}},
        {"image-only machine",
         30,
         10,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::ReadOut, {0, 35, 289, 175}},
          {Pane::Measure, {0, 175, 289, 437}},
          {Pane::Program, {0, 437, 289, 695}},
          {Pane::ToolPanel, {290, 486, 665, 700}},
          {Pane::Graphics, {665, 486, 1024, 700}}},
         {Pane::Results}},
        {"without a camera",
         300,
         13,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 300, 35}},
          {Pane::Control, {300, 0, 1024, 35}},
          {Pane::ReadOut, {0, 35, 290, 175}},
          {Pane::Measure, {0, 175, 289, 438}},
          {Pane::Program, {0, 437, 289, 695}},
          {Pane::Graphics, {290, 35, 1024, 438}},
          {Pane::Results, {290, 438, 1024, 700}}},
         {Pane::Image}},
        // The laser view starts under the run controls, the results end where the graphics
        // view begins: neither hides another pane.
        {"laser only",
         2000,
         14,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::ReadOut, {0, 0, 315, 140}},
          {Pane::Measure, {0, 140, 315, 440}},
          {Pane::Program, {0, 440, 315, 700}},
          {Pane::Control, {315, 0, 1024, 35}},
          {Pane::Laser, {315, 35, 1024, 500}},
          {Pane::Results, {315, 500, 1024, 700}}},
         {Pane::Image, Pane::Tabs}},
        {"inspection",
         300,
         1,
         {1024, 768},
         {1024, 700},
         Page::Measure,
         {{Pane::Tabs, {0, 0, 300, 35}},
          {Pane::Control, {300, 0, 1024, 35}},
          {Pane::ReadOut, {0, 35, 289, 155}},
          {Pane::Step, {0, 155, 289, 427}},
          {Pane::Program, {0, 427, 289, 695}},
          {Pane::Results, {290, 486, 665, 700}},
          {Pane::Graphics, {665, 486, 1024, 700}}},
         {Pane::ToolPanel}},
    };
    for (const LayoutCase& c : cases)
        Check(c);
}

// Goes through more machines than the table of exact layouts and clicks every tab on each. It
// knows no figures: it is enough that no pane covers another or leaves the window.
TEST_F(WindowLayouts, EveryMachineShowsEachOfItsPagesWithNoPaneBehindAnother) {
    const struct {
        int model, type;
        Size screen, client;
        // Extra settings, appended to those all rows share. Rows that need none leave it out and
        // get the empty text.
        const char* profile = "";
    } cases[] = {
        {300, 1, {1024, 768}, {1024, 700}},
        {300, 13, {1024, 768}, {1024, 700}},
        {2000, 14, {1024, 768}, {1024, 700}},
        {10, 10, {1024, 768}, {1024, 700}},
        {30, 10, {1024, 768}, {1024, 700}},
        {3000, 10, {1920, 1080}, {1920, 1000}},
        {300, 9, {1280, 1024}, {1280, 950}},
        {5, 7, {1024, 768}, {1024, 700}},
        {500, 7, {1024, 768}, {1024, 700}},
        {3000, 7, {1024, 768}, {1024, 700}},
        {500, 7, {1600, 1200}, {1600, 1150}},
        {3000, 7, {1600, 1200}, {1600, 1150}},
        {500, 7, {1280, 720}, {1280, 650}},
        {3000, 7, {1680, 1050}, {1680, 980}},
        {5, 7, {1920, 1080}, {1920, 1000}},
        {500, 7, {1024, 768}, {1024, 700}, "[General]\nMode=2\n"},
        {3000, 7, {1920, 1080}, {1920, 1000}, "[General]\nMode=2\n"},
        // A window across two monitors of 960 pixels.
        {100, 7, {1920, 1080}, {1920, 1000}, "[System]\nDualMonitor=1\n"},
    };
    const std::vector<std::string> none;
    for (const auto& c : cases) {
        // The row's settings follow the common ones in a single text. For the two-monitor row this
        // makes two [System] sections, and the row relies on the keys of both.
        Start({.model = c.model,
               .typeCode = c.type,
               .profile = std::string{kTwoAxesNoDrawingBar} + c.profile,
               .options = {.splash = false, .screen = c.screen}});
        for (const PaneTemplate& pane : PaneTemplates(Settings())) {
            if (!Doc().GetView(pane.pane))
                Frame().SetPaneView(pane.pane, std::make_unique<StandInView>(pane.pane));
        }
        GiveClient(c.client);
        for (int tab = 0; tab < Tabs().count(); ++tab) {
            ClickTab(tab);
            EXPECT_EQ(PaneFaults(Frame()), none)
                << "model " << c.model << ", type " << c.type << ", " << c.screen.width << ' '
                << c.profile << ", page " << static_cast<int>(Settings().system.page);
        }
        Exit();
    }
}

// The narrowest columns that hold the tool panel: every panel that can show there fits its
// width, and the pane scrolls only down.
TEST_F(WindowLayouts, EveryToolPanelFitsTheNarrowColumnsWithoutScrollingSideways) {
    // `width` is the tool panel's expected width in the row's layout: 265 for model 500 on 1280 x
    // 720, and 171 for the small image-only machine, whose pane runs from 0 to 171.
    const struct {
        int model, type;
        Size screen, client;
        int width;
        std::vector<ToolType> tools;
        int shapes;  ///< that the crosshair panel offers
    } cases[] = {
        {500,
         7,
         {1280, 720},
         {1280, 650},
         265,
         {ToolType::Crosshair, ToolType::Edge, ToolType::Circle, ToolType::Arc, ToolType::Linewidth,
          ToolType::Area, ToolType::Slot, ToolType::Corner, ToolType::Focus, ToolType::CrossTarget,
          ToolType::RectTarget, ToolType::CircleTarget, ToolType::Ellipse, ToolType::Scan,
          ToolType::BgaSide, ToolType::Ball},
         7},
        {10, 10, {1024, 768}, {1024, 700}, 171, {ToolType::Crosshair}, 5},
    };
    const std::vector<std::string> none;
    for (const auto& c : cases) {
        Start({.model = c.model,
               .typeCode = c.type,
               .profile = kTwoAxesNoDrawingBar,
               .options = {.splash = false, .screen = c.screen}});
        GiveClient(c.client);
        ASSERT_TRUE(TurnTo(Page::Measure));
        const CChildFrame& pane = *Frame().GetFrame(Pane::ToolPanel);
        ASSERT_TRUE(pane.isVisible());
        // Pins the width, so that the checks of the contents really run on the narrow column. In a
        // wider pane they would pass without proving anything.
        EXPECT_EQ(pane.Placement().Width(), c.width);
        // The crosshair is run once for each of its shapes and every other tool once. The first
        // row thus checks 15 tools and 7 shapes, 22 panels in all, and the second only the
        // crosshair's 5 shapes.
        for (const ToolType type : c.tools) {
            Engine().EditTool(type);
            Doc().ShowToolPanel();
            // The crosshair's shapes each show other sizes.
            for (int shape = 0; shape < (type == ToolType::Crosshair ? c.shapes : 1); ++shape) {
                if (type == ToolType::Crosshair) {
                    // The shape is set in the engine, and the panel learns of it only through the
                    // update that follows. Without that update each round would measure the shape
                    // shown before.
                    Engine().SetToolEdgeType(shape);
                    Doc().UpdateAllViews(Hint::Overlay);
                }
                QApplication::processEvents();
                const std::string name =
                    fmt::format("column{}_model{}_tool{}_{}", c.width, c.model, int(type), shape);
                SCOPED_TRACE(name);
                Window().Screenshot(name);
                EXPECT_EQ(LayoutFaults(pane), none);
            }
        }
        // The image-only machine's picture page brings the pixel panel.
        if (ShowsPanelIndexes(Settings())) {
            ASSERT_TRUE(TurnTo(Page::Image));
            // The page puts another view into the same pane. The cast makes sure that it is the
            // pixel panel which is measured, and not the tool panel left from the measuring page.
            ASSERT_TRUE(dynamic_cast<CPanelPixel*>(Doc().GetView(Pane::ToolPanel)));
            Window().Screenshot(fmt::format("column{}_model{}_pixel", c.width, c.model));
            EXPECT_EQ(LayoutFaults(*Frame().GetFrame(Pane::ToolPanel)), none) << "pixel panel";
            // Goes back to the measuring page, since the wizard's strip is to be checked above its
            // tool panel.
            ASSERT_TRUE(TurnTo(Page::Measure));
        }
        // Find puts the tool wizard's strip above the panel.
        Window().Command(CommandId::FindTool);
        QApplication::processEvents();
        Window().Screenshot(fmt::format("column{}_model{}_wizard", c.width, c.model));
        EXPECT_EQ(LayoutFaults(pane), none) << "with the tool wizard";
        const auto* wizard =
            qobject_cast<const QScrollArea*>(&Doc().FindView<CToolWizardView>()->Widget());
        // Covers two things: the cast gives null if the wizard's widget is no scroll area, and a
        // hidden wizard would have no scroll bar showing and so pass the next check for the wrong
        // reason.
        ASSERT_TRUE(wizard && wizard->isVisible());
        // The strip is itself a scroll area, so buttons that do not fit would still be reachable
        // and LayoutFaults() need not object. A visible vertical bar is the sign that the strip is
        // too low.
        EXPECT_FALSE(wizard->verticalScrollBar()->isVisible()) << "the wizard's buttons cut off";
        Exit();
    }
}

// Beside the widened tool panel at 1280x1024 the results keep the room for a result with its
// tolerances, and its verdict stays in view at the right of a page of them.
TEST_F(WindowLayouts, AtTwelveEightyTheResultsShowTheirTolerancesAndVerdictWhole) {
    for (const int model : {500, 3000}) {
        SCOPED_TRACE(fmt::format("model {}", model));
        Start({.model = model,
               .typeCode = 7,
               .profile = kTwoAxesNoDrawingBar,
               .options = {.splash = false, .screen = Size{1280, 1024}}});
        GiveClient({1280, 950});
        ASSERT_TRUE(TurnTo(Page::Measure));
        using enum OutputColumn;
        // Seven columns, the verdict last. It is the first to disappear on the right if the
        // columns are too wide for the pane.
        Engine().GetFormat(FormatTarget::Screen).m_arrOutput = {Name,  Actual,    Nominal, Plus,
                                                                Minus, Deviation, PassFail};
        // Thirty results are more than the pane holds, so the vertical scroll bar appears and
        // takes its share of the width. The columns have to fit into what is left, which a handful
        // of results would not put to the test.
        for (int index = 1; index <= 30; ++index) {
            CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01};
            result.m_strName = fmt::format("Dist{}", index);
            Engine().AddResult(std::move(result));
        }
        // The results and the columns were set directly in the engine, so the views must reload
        // before the list is measured.
        Doc().UpdateAllViews(Hint::Reloaded);
        QApplication::processEvents();
        const QTableView& list = Doc().FindView<CResultView>()->List();
        ASSERT_TRUE(list.isVisible());
        Window().Screenshot(fmt::format("results_1280_model{}", model));
        EXPECT_TRUE(list.verticalScrollBar()->isVisible()) << "a page of results";
        // The header's length is the sum of its visible columns, and the viewport is what remains
        // beside the vertical scroll bar. At most equal means that the last column, the verdict,
        // is whole.
        EXPECT_LE(list.horizontalHeader()->length(), list.viewport()->width());
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        Exit();
    }
}

// Production shows no page tabs, and its menus turn no page: a picture page would hold the
// operator, with the picture over the panes beside it.
TEST_F(WindowLayouts, WithoutPageTabsAPicturePageGivesWayToTheMeasuringPage) {
    const std::vector<std::string> none;
    // Each machine is started four times: twice to enter production from a picture page, and twice
    // with settings that leave the edit mode from the start.
    const struct {
        int model;
        Size screen, client;
    } machines[] = {{500, {1024, 768}, {1024, 700}}, {3000, {1920, 1080}, {1920, 1000}}};
    for (const auto& m : machines) {
        for (const Page page : {Page::Image, Page::Comparison}) {
            SCOPED_TRACE(fmt::format("model {} at {}, page {}", m.model, m.screen.width,
                                     static_cast<int>(page)));
            Start({.model = m.model,
                   .typeCode = 7,
                   .profile = kTwoAxesNoDrawingBar,
                   .options = {.splash = false, .screen = m.screen}});
            GiveClient(m.client);
            // The picture page must really be showing before production begins; otherwise the
            // check below would find the measuring page merely because it had never been left.
            ASSERT_TRUE(TurnTo(page));
            Command(CommandId::ProductionMode);
            QApplication::processEvents();
            EXPECT_EQ(Settings().system.page, Page::Measure);
            EXPECT_EQ(PaneFaults(Frame()), none);
            Exit();
        }
        // Start-up restores the comparison page, and turns most others into the image page.
        for (const char* saved :
             {"[General]\nMode=1\n[System]\nPage=1\n", "[General]\nMode=3\n[System]\nPage=8\n"}) {
            // The settings text serves as the label too, as the two starts differ in nothing else.
            SCOPED_TRACE(fmt::format("model {} at {}, {}", m.model, m.screen.width, saved));
            Start({.model = m.model,
                   .typeCode = 7,
                   .profile = std::string{kTwoAxesNoDrawingBar} + saved,
                   .options = {.splash = false, .screen = m.screen}});
            GiveClient(m.client);
            // Shows that the saved mode was taken over. If the program had started in the edit
            // mode, with its page tabs, the checks that follow would say nothing about a start
            // without them.
            EXPECT_NE(Settings().general.mode, OperationMode::Edit);
            EXPECT_EQ(Settings().system.page, Page::Measure);
            EXPECT_EQ(PaneFaults(Frame()), none);
            Exit();
        }
    }
}

// The vertical tabs offer two pages; the measuring pane's buttons turn to the others.
TEST_F(WindowLayouts, TheVerticalTabsMachineTurnsToItsOtherPagesWithNoPaneBehindAnother) {
    const std::vector<std::string> none;
    Start({.model = 500,
           .typeCode = 17,
           .profile = kTwoAxesNoDrawingBar,
           .options = {.splash = false, .screen = Size{1280, 1024}}});
    GiveClient(Size{1280, 950});
    // The measuring pane carries the buttons, so each round has to begin on the measuring page.
    // The click on the first vertical tab at the end of a round checks the way back and also
    // prepares the next round.
    for (const auto& [id, page] :
         {std::pair{CommandId::ResultPage, Page::Result}, {CommandId::ReportPage, Page::Report}}) {
        Window().Command(id);
        QApplication::processEvents();
        SCOPED_TRACE(fmt::format("page {}", static_cast<int>(page)));
        ASSERT_EQ(Settings().system.page, page);
        EXPECT_EQ(PaneFaults(Frame()), none);
        EXPECT_TRUE(Frame().IsViewFrameShown(Pane::VerticalTabs));
        // This edition's strip stands in a pane of its own, so ClickTab(), which works on the
        // horizontal tabs, cannot serve here. The tab bar is looked up inside that pane's frame
        // instead.
        auto& tabs = *Frame().GetFrame(Pane::VerticalTabs)->findChild<QTabBar*>();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
        QApplication::processEvents();
        EXPECT_EQ(Settings().system.page, Page::Measure);
    }
}

// Takes nine editions at the size they start with. The list of faults also covers buttons without
// room, so a toolbar that has grown too long for its window fails here too.
TEST_F(MainWindow, EveryEditionHasAnIconAndATipOnEveryButton) {
    for (const auto& [model, type] : {std::pair{10, 7},
                                      {5, 10},
                                      {30, 10},
                                      {300, 9},
                                      {300, 1},
                                      {300, 13},
                                      {2000, 14},
                                      {300, 17},
                                      {300, 4}}) {
        SCOPED_TRACE(fmt::format("model {}, type {}", model, type));
        Start({.model = model, .typeCode = type});
        QApplication::processEvents();
        EXPECT_EQ(ToolBarFaults(Frame()), std::vector<std::string>{});
        Exit();
    }
}

TEST_F(MainWindow, EveryPaneHasItsFrameAndOnlyTypeSeventeenTheUprightTabs) {
    for (const int type : {7, 17}) {
        SCOPED_TRACE(type);
        Start({.model = 3000, .typeCode = type});
        // Asks only that the frames exist, not that they show; which of them are visible is up to
        // the page and the layout.
        for (const Pane pane : {Pane::Statistics, Pane::Lighting, Pane::QuadLight, Pane::JogPad,
                                Pane::BestFit, Pane::Tabs})
            EXPECT_NE(Frame().GetFrame(pane), nullptr) << static_cast<int>(pane);
        EXPECT_EQ(Doc().FindView<CPanelPageV>() != nullptr, type == 17);
        Exit();
    }
}

// On every machine of the table and both screens the page tabs keep on the report page the room
// they have on the measuring page, and on every page each label is whole. No page, nor the report
// with its template, its preview or the run header's Customize dialog, asks Qt for a font of no
// size.
TEST_F(MainWindow, ThePageTabsKeepTheirRoomOnEveryPage) {
    // Must exist before the first start, as it collects what Qt reports during all the runs. It is
    // read once, after the last machine.
    const QtWarnings warnings;
    for (const Machine& machine : kMachines) {
        for (const Size screen : {Size{1920, 1080}, Size{1366, 768}}) {
            const std::string where = fmt::format("{} at {}", machine.name, screen.width);
            // Works on the machine's own specification and changes only the splash screen and the
            // screen size, so that everything else that makes the machine what it is stays in
            // force.
            ProgramSpec spec = machine.Spec();
            spec.options.splash = false;
            spec.options.screen = screen;
            Start(spec);
            Frame().showNormal();
            Frame().resize(screen.width, screen.height);
            QApplication::processEvents();
            // The order protects the calls: Tabs() may be used only once FindView has found the
            // view, and TurnTo() clicks the tabs and so needs them visible. If any part fails, the
            // tab checks are left out, but the properties dialog further down is still tried.
            const bool tabbed =
                Doc().FindView<CPanelPage>() && Tabs().isVisible() && TurnTo(Page::Measure);
            // The strip's place on the measuring page is the measure for the report page, and is
            // therefore taken before the loop leaves that page.
            const QRect strip = tabbed ? Tabs().geometry() : QRect{};
            for (int tab = 0; tabbed && tab < Tabs().count(); ++tab) {
                ClickTab(tab);
                const std::string page =
                    fmt::format("{}, page {}", where, int(Settings().system.page));
                if (Settings().system.page == Page::Report) {
                    ASSERT_TRUE(
                        Doc().GetReport().Open(Engine().GetResultFolder() / "inspection.rpt"));
                    Doc().UpdateAllViews(Hint::Display);
                    QApplication::processEvents();
                    Window().Screenshot(
                        fmt::format("tabs_report_{}_{}", machine.name, screen.width));
                    // Compared only after the report is open and the events are processed, since
                    // it is the loaded report that could push the strip aside or squeeze it.
                    EXPECT_EQ(Tabs().geometry(), strip) << page;
                    // The preview is closed by an answer registered beforehand, because the
                    // command that opens it waits until it is closed.
                    dialogs.Expect([](WindowDriver& preview) {
                        static_cast<QDialog&>(preview.Window()).reject();
                    });
                    Command(CommandId::PrintPreview);
                }
                for (int label = 0; label < Tabs().count(); ++label) {
                    // The tab must be at least as wide as its text in the strip's present font.
                    // Should a page have set a smaller font, the text is measured in that one. All
                    // labels are looked at on every page, not only the current tab's.
                    EXPECT_GE(Tabs().tabRect(label).width(),
                              Tabs().fontMetrics().horizontalAdvance(Tabs().tabText(label)))
                        << page << ": " << Tabs().tabText(label).toStdString();
                }
            }
            if (app.Commands().IsEnabled(CommandId::ProgramProperties)) {
                // Two dialogs, one inside the other: while the header dialog is handled, the
                // answer for the Customize dialog is registered, and only then is the button
                // clicked that opens it. Both are cancelled, so the program's properties stay as
                // they were.
                dialogs.Expect([this](WindowDriver& header) {
                    dialogs.Expect([](WindowDriver& customize) { customize.Cancel(); });
                    header.Click(Id::Customize);
                    header.Cancel();
                });
                Command(CommandId::ProgramProperties);
            }
            Exit();
        }
    }
    // Qt words its complaint about a font's point size and pixel size alike, with "size <= 0" in
    // both, so one piece of text catches either. Other warnings are allowed here.
    EXPECT_THAT(warnings.Given(), testing::Not(testing::Contains(testing::HasSubstr("size <= 0"))));
}

// A strip too narrow for the labels in the window's font sets them in a smaller one, until they
// fit.
TEST_F(MainWindow, PageTabsTooNarrowForTheirLabelsSetThemSmaller) {
    Start({.model = 3000, .simulated = true});
    const QFontMetrics window{QApplication::font()};
    // Adds 8 pixels to each label as the least room around it, then gives the strip nine tenths of
    // the sum. If the labels want 400 pixels, the strip gets 360 and the window's font cannot fit.
    int wanted = 0;
    for (int label = 0; label < Tabs().count(); ++label)
        wanted += window.horizontalAdvance(Tabs().tabText(label)) + 8;
    Tabs().resize(wanted * 9 / 10, Tabs().height());
    // QFontInfo tells the size actually in use, in pixels, so the comparison holds whether a font
    // was set in points or in pixels.
    EXPECT_LT(QFontInfo{Tabs().font()}.pixelSize(), QFontInfo{QApplication::font()}.pixelSize());
    int fitted = 0;
    for (int label = 0; label < Tabs().count(); ++label)
        fitted += Tabs().fontMetrics().horizontalAdvance(Tabs().tabText(label)) + 8;
    // Measured by the same rule as above, 8 pixels a label, but with the font the strip now has.
    // The font must be small enough, not merely smaller.
    EXPECT_LE(fitted, Tabs().width());
}

TEST_F(MainWindow, TheAnnotationToolbarCommandSwitchesTheDrawingBar) {
    Start({.model = 30});
    // The starting state is read and not assumed, so the test holds for either default. The second
    // command shows that the switch also goes back.
    const bool before = Settings().system.drawingBar;
    Command(CommandId::AnnotationToolbar);
    EXPECT_NE(Settings().system.drawingBar, before);
    EXPECT_EQ(app.Commands().IsChecked(CommandId::AnnotationToolbar), !before);
    Command(CommandId::AnnotationToolbar);
    EXPECT_EQ(Settings().system.drawingBar, before);
}

TEST_F(MainWindow, PanesFollowTheWindowsSize) {
    Start();
    Frame().ShowPage(Page::Report);
    Frame().showNormal();
    Frame().resize(1500, 900);
    // The new size reaches the panes through events, so the test serves them until the right edge
    // has followed. The bottom needs no wait of its own, as one arrangement sets both.
    EXPECT_TRUE(
        ServeUntil([] { return Frame().GetFrame(Pane::Report)->Placement().right == 1500; }));
    EXPECT_EQ(Frame().GetFrame(Pane::Report)->Placement().bottom,
              Frame().centralWidget()->height());
}

TEST_F(MainWindow, ACommandGoesToThePaneThatHasTheFocus) {
    Start();
    Frame().ShowPage(Page::Measure);
    Pane printed{};
    for (const Pane pane : {Pane::ReadOut, Pane::Program}) {
        // The handlers note their pane in a local of this test by reference, and each copies its
        // own pane number. They are good only as long as the test's body runs.
        Frame()
            .SetPaneView(pane, std::make_unique<StandInView>(pane))
            .AddCommand({CommandId::Print, [&printed, pane] { printed = pane; }});
    }
    Window();
    // Takes the panes in the opposite order to the one in which they were given the command, so
    // neither "first registered" nor "last registered" could pass for following the focus.
    for (const Pane pane : {Pane::Program, Pane::ReadOut}) {
        ASSERT_TRUE(Frame().IsViewFrameShown(pane));
        Doc().GetView(pane)->Widget().setFocus();
        Command(CommandId::Print);
        EXPECT_EQ(printed, pane);
    }
}

// A peer may turn the page while the operator types in a field that both pages show: what he
// types goes on into that field, not into the pane he last worked in on the other page.
TEST_F(MainWindow, APeerTurningThePageLeavesTheOperatorTypingWhereHeWas) {
    Start({.model = 3000,
           .simulated = true,
           .options = {.splash = false, .screen = Size{1920, 1080}}});
    Window();
    ASSERT_TRUE(TurnTo(Page::Measure));
    // Makes the program pane the one last worked in on the measuring page. This is the pane that
    // turning back to that page could give the focus to, away from the field.
    Doc().GetView(Pane::Program)->Widget().setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(TurnTo(Page::Result));
    ASSERT_TRUE(Frame().IsViewFrameShown(Pane::Lighting));
    auto* field = Frame().GetFrame(Pane::Lighting)->findChild<QAbstractSpinBox*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // With the old text selected, the 4 replaces it. The 2 typed after the page has turned must
    // follow it, which gives "42". If the turn had selected the text again, "2" would be left.
    field->selectAll();
    QTest::keyClicks(field, "4");

    Command(CommandId::ShowImageScreen);
    QApplication::processEvents();
    ASSERT_EQ(Settings().system.page, Page::Measure);
    ASSERT_TRUE(field->isVisible()) << "the lights are on both pages";
    // The second key goes to whichever widget has the focus, as it would at a real keyboard.
    // Sending it to `field` directly would hide a focus that had moved.
    QWidget* typing = Frame().focusWidget();
    ASSERT_NE(typing, nullptr);
    QTest::keyClicks(typing, "2");
    EXPECT_EQ(typing, field);
    EXPECT_EQ(field->text(), "42");
}

// Every view takes Print while its pane is shown; the document takes it from a page whose panes
// leave it to it. Whichever way the page is turned, Print reaches a view of the page shown (the
// report page's own view, or the pane last worked in on that page), and its button and menu entry
// say at once what that view would do.
TEST_F(MainWindow, CommandsFollowThePageToAViewItShows) {
    for (const Size screen : {Size{1920, 1080}, Size{1366, 768}, Size{1280, 1024}}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.width, screen.height));
        Start({.model = 3000, .options = {.splash = false, .screen = screen}});
        // Empty means that no pane took the command and it fell to the document, which is allowed
        // on pages other than the report's. That is why the handler noting the pane and the
        // document's empty handler are kept apart.
        std::optional<Pane> printed;
        for (int pane = 0; pane < kPaneCount; ++pane) {
            // Each view's handler notes its pane and counts as enabled only while that pane is
            // shown. A view on another page that kept the focus therefore cannot take the command.
            if (View* view = Doc().GetView(Pane{pane}))
                view->AddCommand({CommandId::Print, [&printed, pane] { printed = Pane{pane}; },
                                  [pane] { return Frame().IsViewFrameShown(Pane{pane}); }});
        }
        Doc().AddCommand({CommandId::Print, [] {}});
        Window();
        const auto printsOnThePageShown = [&](const std::string& how) {
            SCOPED_TRACE(fmt::format("{}, page {}", how, int(Settings().system.page)));
            const QAction& print = app.Commands().ActionOf(CommandId::Print);
            // The action is compared with the router's own answer without a refresh in between, so
            // a button still showing the state of the previous page is caught.
            EXPECT_EQ(print.isEnabled(), app.Commands().IsEnabled(CommandId::Print));
            // Cleared before every press, so that a pane noted on an earlier page cannot count for
            // this one. After the call it keeps its value, which the last check of the test uses.
            printed.reset();
            if (!app.Commands().Execute(CommandId::Print))
                return ADD_FAILURE() << "Print is disabled";
            if (Settings().system.page == Page::Report) {
                EXPECT_EQ(printed, Pane::Report);
            }
            if (printed) {
                EXPECT_TRUE(Frame().IsViewFrameShown(*printed)) << int(*printed);
            }
        };
        printsOnThePageShown("at start-up");
        // Each tab is reached first from the page before it and then again from the report page,
        // because the report's own view takes the focus differently from the other pages.
        for (int tab = 0; tab < Tabs().count(); ++tab) {
            ClickTab(tab);
            printsOnThePageShown("tab " + Tabs().tabText(tab).toStdString());
            ASSERT_TRUE(TurnTo(Page::Report));
            printsOnThePageShown("report tab");
            ClickTab(tab);
            printsOnThePageShown("tab " + Tabs().tabText(tab).toStdString() + " after the report");
        }
        // The measuring pane's buttons turn to the other pages where the layout shows them, and
        // a peer's command does where it does not.
        for (const CommandId page :
             {CommandId::ReportPage, CommandId::ResultPage, CommandId::VideoPage}) {
            // Every round starts from the measuring page, since that is where the buttons are, and
            // so that each command has a page to leave.
            ASSERT_TRUE(TurnTo(Page::Measure));
            printsOnThePageShown("measuring tab");
            if (IsOnAButton(page))
                Window().Command(page);
            else
                Command(page);
            QApplication::processEvents();
            printsOnThePageShown(Phrase{page}.Name());
        }

        // The smaller screens give the result list no page of its own.
        if (TurnTo(Page::Result)) {
            ASSERT_TRUE(Frame().IsViewFrameShown(Pane::Results));
            Window();
            // The focus is given as a mouse click would give it, which makes the result list the
            // pane last worked in on this page. After the detour by the report page, Print must go
            // to that list again.
            Doc().GetView(Pane::Results)->Widget().setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(TurnTo(Page::Report));
            printsOnThePageShown("back on the report page");
            ASSERT_TRUE(TurnTo(Page::Result));
            printsOnThePageShown("back on the result page");
            EXPECT_EQ(printed, Pane::Results);
        }
        Exit();
    }
}

TEST_F(MainWindow, TabsTurnThePageUnlessTheEngineIsOffline) {
    Start({.model = 300, .typeCode = 9});
    // On model 300 of type 9 the second tab is the probe page, as the table in
    // EachMachineOffersItsOwnPages has it. Turning to it also switches the engine to probing.
    ClickTab(1);
    EXPECT_EQ(Settings().system.page, Page::Probe);
    EXPECT_TRUE(Engine().GetProbeMode());

    // While the engine is offline the page must not turn. The index is set to 0 and has to spring
    // back to 1, or the strip would name a page other than the one shown.
    Engine().EnableOffline(true);
    Tabs().setCurrentIndex(0);
    EXPECT_EQ(Settings().system.page, Page::Probe);
    EXPECT_EQ(Tabs().currentIndex(), 1);

    Engine().EnableOffline(false);
    // The page is turned by a command this time: the strip has to follow, and leaving the probe
    // page has to end the probe mode.
    Command(CommandId::ComparePage);
    EXPECT_EQ(Tabs().tabText(Tabs().currentIndex()), "Comparison");
    EXPECT_FALSE(Engine().GetProbeMode());

    // The strip has no tab for this page, so rebuilding the tabs falls back to the measuring page.
    // The matrix mode differs: there the measuring page itself has no tab, and it stays.
    Settings().system.page = Page::Program;
    Tabs().Invalidate();
    EXPECT_EQ(Settings().system.page, Page::Measure);
}

// The page toolbar offers the laser page on every large model; it turns to it only where a laser
// is fitted, and the tabs then name the page shown.
TEST_F(MainWindow, TheLaserPageButtonTurnsToTheLaserPageOnlyWithALaser) {
    Start({.model = 30, .typeCode = 7});
    Window();
    EXPECT_FALSE(IsEnabled(CommandId::LaserPage));
    // A command sent from outside must be refused as well, and not only greyed out on the button.
    // The page after it shows that nothing happened.
    EXPECT_FALSE(App().SendCommand(CommandId::LaserPage));
    EXPECT_EQ(Settings().system.page, Page::Measure);
    const CChildFrame* laser = Frame().GetFrame(Pane::Laser);
    EXPECT_TRUE(!laser || !laser->isVisible());

    // The second start fits a simulated laser through the machine's settings, so that the same
    // command is now enabled and turns the page.
    Start({.model = 3000, .typeCode = 7, .simulated = true, .machine = "Laser=simulated\n"});
    Window();
    ASSERT_TRUE(IsEnabled(CommandId::LaserPage));
    Command(CommandId::LaserPage);
    EXPECT_EQ(Settings().system.page, Page::Laser);
    EXPECT_EQ(Tabs().tabText(Tabs().currentIndex()), "Laser");
}

// In the matrix mode the strip holds the result page alone: the measuring page, which no tab
// carries, stays, and the one tab is shown chosen.
TEST_F(MainWindow, TheMatrixModesOneTabIsShownChosen) {
    Start({.model = 300, .typeCode = 7});
    Window();
    // Mode and page are written straight into the settings, so the strip is told to rebuild its
    // tabs before it is looked at.
    Settings().general.mode = OperationMode::Matrix;
    Settings().system.page = Page::Measure;
    Tabs().Invalidate();
    ASSERT_EQ(Tabs().count(), 1);
    EXPECT_EQ(Tabs().tabText(0), "Result");
    EXPECT_EQ(Settings().system.page, Page::Measure);
    EXPECT_EQ(Tabs().currentIndex(), 0);
    // The strip is drawn into an image, because the current index alone does not show that the tab
    // is painted as chosen. QRect::bottom() is the last row inside the tab, so the pixel read lies
    // one row above it, in the middle of the width. pixel() counts device pixels, which supposes a
    // scale factor of 1.
    const QImage strip = Tabs().grab().toImage();
    const QRect tab = Tabs().tabRect(0);
    const QRgb accent = Tabs().palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(strip.pixel(tab.center().x(), tab.bottom() - 1), accent) << "the chosen tab's rule";
}

TEST_F(MainWindow, EachMachineOffersItsOwnPages) {
    using enum Page;
    // The rows sit on both sides of the limits. At 1600 model 19 has a result page and model 20
    // has none; at 1920 model 199 lacks the result and image pages that 200 offers; for type 9 a
    // fitted laser adds its page at 3000 but not at 2999. Equipment is given only where it
    // matters.
    const struct {
        int model, type;
        Size screen;
        PageEquipment fitted;
        Pages pages;
    } cases[] = {
        {1, 7, {1920, 1080}, {}, {Measure, Comparison, Image}},
        {5, 10, {1920, 1080}, {}, {Measure, Comparison, Render3D}},
        // The small layouts arrange no result or report page.
        {10, 10, {1920, 1080}, {}, {Measure, Comparison, Image}},
        {10, 7, {1920, 1080}, {}, {Measure, Comparison, Image}},
        {30, 7, {1280, 1024}, {}, {Measure, Result, Comparison, Image, Report}},
        {30, 7, {1600, 1200}, {}, {Measure, Comparison, Image, Report}},
        {19, 7, {1600, 1200}, {}, {Measure, Result, Comparison, Image, Report}},
        {20, 7, {1600, 1200}, {}, {Measure, Comparison, Image, Report}},
        {30, 7, {1920, 1080}, {}, {Measure, Result, Comparison, Image, Report}},
        {100, 7, {1920, 1080}, {.imagePageLocked = true}, {Measure, Comparison}},
        {150, 7, {1920, 1080}, {}, {Measure, Comparison, Report}},
        {199, 7, {1920, 1080}, {}, {Measure, Comparison, Report}},
        {200, 7, {1920, 1080}, {}, {Measure, Result, Comparison, Image, Report}},
        {3000,
         7,
         {1920, 1080},
         {.colorCamera = true, .imagePageLocked = true, .laser = true},
         {Measure, Result, Comparison, Laser, Image, Report}},
        {3000, 9, {1920, 1080}, {.laser = true}, {Measure, Probe, Laser, Report}},
        {300, 9, {1920, 1080}, {.laser = true}, {Measure, Probe, Comparison, Render3D, Report}},
        {2999, 9, {1920, 1080}, {.laser = true}, {Measure, Probe, Comparison, Render3D, Report}},
        {1000, 18, {1920, 1080}, {.probe = true}, {Measure, Result, Probe, Report}},
        {1000, 18, {1280, 1024}, {}, {Measure, Result, Comparison, Image, Report}},
        {300, 15, {1920, 1080}, {.hasCamera = true}, {Measure, Probe, Report}},
        {300, 15, {1920, 1080}, {}, {Measure, Report}},
    };
    for (const auto& c : cases) {
        // The tabs are worked out from settings and equipment alone, so no program is started. The
        // screen has to be classified before the tabs are asked for, as their number depends on
        // it. The comparison covers the order of the pages too.
        CSystemSettings settings{c.model, c.type};
        settings.ClassifyScreen(c.screen);
        Pages pages;
        for (const PageTab& tab : HorizontalTabs(settings, c.fitted))
            pages.push_back(tab.page);
        EXPECT_EQ(pages, c.pages) << "model " << c.model << ", type " << c.type;
    }
}

TEST_F(MainWindow, ZoomStepsOnFromWhereverAFittedImageStands) {
    Start();
    // The steps come from a fixed list, not from a factor: from 0.6 it goes up to 0.75 and down to
    // 0.33. Outside the list the nearest end counts: 0.05 becomes 0.1 even when zooming out, and
    // 25 comes back to 10 when zooming in and to 9 when zooming out.
    const struct {
        double fitted, in, out;
    } cases[] = {{0.6, 0.75, 0.33}, {1.0, 1.5, 0.75}, {0.05, 0.1, 0.1}, {25, 10, 9}};
    for (const auto& c : cases) {
        for (const bool in : {true, false}) {
            // Fits anew before every step, as the step before has left a fixed zoom. The fitted
            // factor is then overwritten, so the test need not depend on the size of picture and
            // pane.
            Frame().OnZoomFit();
            Settings().imageZoom = c.fitted;
            in ? Frame().OnZoomIn() : Frame().OnZoomOut();
            EXPECT_EQ(Settings().imageZoom, in ? c.in : c.out) << "from " << c.fitted;
        }
    }
}

TEST_F(MainWindow, EachProfileCommandTurnsItsProfileOnAndOff) {
    Start({.model = 3000});
    WindowDriver window = Window();
    const auto checked = [&](CommandId id) {
        // The check marks on the actions are brought up to date by Refresh(), so it runs before
        // every reading.
        app.Commands().Refresh();
        return app.Commands().ActionOf(id).isChecked();
    };
    // The rows build on one another and must keep their order. The horizontal command is pressed
    // three times, on, off and on, so that the vertical one comes while the horizontal is active
    // and has to replace it; pressed again, it leaves neither on.
    const struct {
        CommandId command;
        Polarity polarity;
    } presses[] = {
        {CommandId::HorizontalProfile, Polarity::Rising},
        {CommandId::HorizontalProfile, Polarity::Any},
        {CommandId::HorizontalProfile, Polarity::Rising},
        {CommandId::VerticalProfile, Polarity::Falling},
        {CommandId::VerticalProfile, Polarity::Any},
    };
    for (const auto& press : presses) {
        window.Command(press.command);
        EXPECT_EQ(Engine().GetToolPolarity(), press.polarity);
        EXPECT_EQ(checked(CommandId::HorizontalProfile), press.polarity == Polarity::Rising);
        EXPECT_EQ(checked(CommandId::VerticalProfile), press.polarity == Polarity::Falling);
    }
}

// They are offered on the small models, whose arrow is of the second kind.
TEST_F(MainWindow, CrosshairAndCursorAreOneChoice) {
    Start({.model = 1});
    WindowDriver window = Window();
    // Both marks are checked after each command: one value holds the choice, 0 for the crosshair
    // and anything above it for the arrow, so exactly one of the two can be on.
    for (const auto& [command, picker] :
         {std::pair{CommandId::ArrowCursor, 2}, {CommandId::CrosshairCursor, 0}}) {
        window.Command(command);
        app.Commands().Refresh();
        EXPECT_EQ(Settings().vision.measurePicker, picker);
        EXPECT_EQ(app.Commands().ActionOf(CommandId::ArrowCursor).isChecked(), picker > 0);
        EXPECT_EQ(app.Commands().ActionOf(CommandId::CrosshairCursor).isChecked(), picker == 0);
    }
}

// Main hides the toolbar for this run only.
TEST_F(MainWindow, TheMainCommandLeavesTheNextStartToTheSettings) {
    Start({.model = 3000, .typeCode = 10});
    // The toolbar must be showing at first, since the command only toggles and would otherwise
    // bring it up.
    ASSERT_TRUE(Frame().IsMainToolBarShown());
    Window().Command(CommandId::ToggleMainBar);
    EXPECT_FALSE(Frame().IsMainToolBarShown());
    app.Commands().Refresh();
    EXPECT_FALSE(app.Commands().ActionOf(CommandId::ToggleMainBar).isChecked());
    Restart();
    EXPECT_TRUE(Frame().IsMainToolBarShown());
}

TEST_F(MainWindow, TheUnitButtonStepsThroughTheUnitsOnOffer) {
    Start();
    CONTROL_STRUCT& control = Engine().GetControl();
    control.SetUnit(LengthUnit::Inch);
    Settings().system.unitMilUm = 1;
    // With unitMilUm at 1 the factors go round as 25.4, 1000, 25400, 1. Six presses pass the point
    // where the round begins again and stop at 1000. From there, with the setting at 0, the next
    // press has to give the inch.
    for (const double factor : {25.4, 1000.0, 25400.0, 1.0, 25.4, 1000.0}) {
        Command(CommandId::SwitchUnit);
        EXPECT_EQ(control.unitFactor, factor);
        EXPECT_FALSE(app.Commands().ActionOf(CommandId::SwitchUnit).icon().isNull());
    }
    Settings().system.unitMilUm = 0;
    Command(CommandId::SwitchUnit);
    EXPECT_EQ(control.unit, LengthUnit::Inch);
}

TEST_F(MainWindow, AVeryLongProgramIsListedAPageAtATime) {
    Start({.options = {.splash = false, .screen = Size{1024, 768}}});
    auto& bar = *Frame().findChild<QSpinBox*>("ProgramPageBar");
    // Fills the program up to 30000 items, whatever it held at the start. That is the most one
    // page takes: the bar stays hidden at 30000 and appears with item 30001.
    while (Engine().GetTotal() < 30000)
        Engine().GetProgramItems().AddItem(CItem{}, false);
    // The items went straight into the engine's list, so the bar's visibility is settled only when
    // the windows are arranged again.
    Frame().ArrangeWindows();
    EXPECT_TRUE(bar.isHidden());

    Engine().GetProgramItems().AddItem(CItem{}, false);
    Frame().ArrangeWindows();
    EXPECT_FALSE(bar.isHidden());
    // Asks for five pages more, but 30001 items make just two. The page counts from 0, so it has
    // to stop at 1.
    bar.stepBy(5);
    EXPECT_EQ(Settings().programPage, 1);
}

TEST_F(MainWindow, ARefusedCloseLeavesThePictureLiveAndARealOneSavesThePlacements) {
    const auto devices = [] {
        return Devices{std::make_unique<CMotion>(), std::make_unique<CVision>()};
    };
    Start({.options = {.splash = false, .devices = devices}});
    CVision& camera = App().LiveCamera();
    camera.Live(true);
    // A running program refuses to close. The camera must still be live afterwards, so the refusal
    // has to come before anything is shut down.
    Engine().SetMode(WorkMode::Run);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(camera.IsAlive());
    Engine().SetMode(WorkMode::Idle);

    // With the image library in place of the picture, closing leads back to the picture and the
    // main toolbar instead of ending the program. Only the close after that is a real one.
    Doc().SetCollectionMode(true);
    Frame().ShowImageLibrary(true);
    EXPECT_FALSE(Frame().IsViewFrameShown(Pane::Image));
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().IsViewFrameShown(Pane::Image));
    EXPECT_TRUE(Frame().IsMainToolBarShown());

    EXPECT_TRUE(Frame().close());
    EXPECT_FALSE(camera.IsAlive());
    Profile& profile = Installation::Current().Settings();
    // The read-out's placement is saved under the name "DRO". It is compared with the frame
    // itself, which still exists after the window has closed.
    EXPECT_EQ(LoadWindowPlacement(profile, "DRO").value().normal,
              Frame().GetFrame(Pane::ReadOut)->Placement());
    // An entry that breaks off after nine numbers must load as no placement at all, and not as a
    // rectangle pieced together from what is there.
    profile.WriteString("Windows", "Tool", "0,1,-1,-1,-1,-1,10,20,30");
    EXPECT_FALSE(LoadWindowPlacement(profile, "Tool"));
}

/// A machine that is polled needs the watch thread; when none can be made, the read-out takes
/// over its duties.
TEST_F(MainWindow, AWatchThreadThatCannotStartIsReportedOnceAndTheProgramGoesOn) {
    // Makes only the next thread fail to start, so it has to be called right before Start(). The
    // watch thread is the one it hits, and those after it start normally.
    Worker::FailNextStart();
    Start({.model = 3000, .simulated = true, .stage = {.type = 40}});
    ASSERT_TRUE(Settings().watchThread);
    // TakeMessages() hands the messages over and empties the list. The same call near the end must
    // therefore find nothing, which shows that the failure was reported once and not again by the
    // calls in between.
    EXPECT_EQ(desktop.TakeMessages(), std::vector<std::string>{"Fail to create thread"});
    EXPECT_TRUE(Engine().IfRunMoveThread()) << "the threads after it start as ever";

    Stage().JumpTo({3.0_mm, 4.0_mm, 0});
    // The position arrives with the read-out's own polling, so events are served until it does.
    // The comparison allows for rounding, as the axis value is a floating-point number.
    EXPECT_TRUE(ServeUntil([] { return std::abs(Frame().GetAxisPos(kAxisX) - 3.0_mm) < 1e-6; }));
    // These calls address a thread that does not exist. Nothing is compared after them: the test
    // is that they return and the program still works.
    Frame().PauseWatchThread(true);
    Frame().EnableLiveImage(true);
    Frame().EnableToolRepaint(true);
    // The read-out watches the probe on its own, and starting its watch forgets the approach.
    Engine().GetControl().probeRack = true;
    Engine().AddProbePathList(CDPoint{1.0_mm, 2.0_mm, 0});
    Frame().StartProbeWatch();
    EXPECT_EQ(Engine().GetProbePathSize(), 0);
    Frame().StopProbeWatch();
    const double factor = Engine().GetControl().unitFactor;
    Command(CommandId::SwitchUnit);
    EXPECT_NE(Engine().GetControl().unitFactor, factor);
    EXPECT_TRUE(desktop.TakeMessages().empty());
    EXPECT_TRUE(Frame().close());
}

/// On the demo, which measures its picture, a circle taught with the Circle tool ends with the
/// circle's panel and tool, as on a machine with a stage.
class DemoTeach : public ProgramTest {};

TEST_F(DemoTeach, ACircleTaughtLeavesThePanelOnItsTool) {
    // The demo is picked by its place in the table, and the name is checked next, so that a
    // reordered table stops the test instead of running it on another machine.
    const kep::Machine& demo = kMachines[3];
    ASSERT_STREQ(demo.name, "demo");
    const auto spec = demo.DemoSpec(home, KEP_MAKE_DEMO, KEP_SHARE);
    ASSERT_TRUE(spec);
    Start(*spec);
    // The demo brings a program of its own, so only the growth by one step can be checked, not an
    // absolute number.
    const int steps = Engine().GetTotal();
    Command(CommandId::Circle);
    Command(CommandId::CircleTool);
    QApplication::processEvents();
    WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
    // The demo's left hole, where its own Circle1 measures it.
    panel.Type(Id::CenterX, "-125");
    // The two fields are addressed by labels that differ only in case, so the lookup has to tell R
    // from r.
    panel.Type("R", "50");
    panel.Type("r", "25");
    Command(CommandId::EnterTool);
    // The tool must have found points before the step is finished; with none, the outcome of
    // Finish would say nothing about the panel it leaves.
    ASSERT_NE(panel.TextOf(Id::Points), "0");
    Command(CommandId::PanelFinish);
    QApplication::processEvents();
    Window().Screenshot("demo_teach_finished");
    ASSERT_EQ(Engine().GetTotal(), steps + 1);
    auto* frame = dynamic_cast<CToolFrame*>(App().MainFrame().GetFrame(Pane::ToolPanel));
    ASSERT_NE(frame, nullptr);
    // The engine's tool and the frame's panel are checked separately, because one could move on
    // without the other.
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_EQ(frame->GetPanelType(), static_cast<std::uint16_t>(ToolType::Circle));
    // The view is fetched from the pane again, since finishing may have put another one there. The
    // position typed earlier has to be in it still.
    EXPECT_EQ(WindowDriver{Doc().GetView(Pane::ToolPanel)->Widget()}.TextOf(Id::CenterX), "-125");
}

/// The 1600-pixel layouts give the tool panel a pane no higher than the picture leaves: the
/// circle's search settings stand in sight beside its position, and what it found and its options
/// follow below them.
struct CirclePanelScreen {
    int model;
    bool simulated;
};

class CirclePanelAt1600 : public ProgramTest,
                          public testing::WithParamInterface<CirclePanelScreen> {};

TEST_P(CirclePanelAt1600, ShowsItsSearchSettingsBesideItsPosition) {
    const auto [model, simulated] = GetParam();
    constexpr Size kScreen{1600, 1200};
    Start(
        {.model = model, .simulated = simulated, .options = {.splash = false, .screen = kScreen}});
    App().MainFrame().showNormal();
    App().MainFrame().resize(kScreen.width, kScreen.height);
    QApplication::processEvents();
    Engine().EditTool(ToolType::Circle);
    Doc().ShowToolPanel();
    // Laying out a scroll area's contents can ask for further layouts further in or out, which are
    // posted as new events. Three rounds let nested layouts settle, with the layout requests going
    // first each time.
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
    Window().Screenshot(fmt::format("circle_panel_1600_model{}", model));
    auto* pane = qobject_cast<QScrollArea*>(&Doc().GetView(Pane::ToolPanel)->Widget());
    ASSERT_NE(pane, nullptr);
    // The part of the panel in sight without scrolling. Controls are mapped into this viewport's
    // coordinates, so nested group boxes make no difference.
    const QRect seen = pane->viewport()->rect();
    WindowDriver panel{*pane};
    const std::vector<NamedControl> inSight = {Id::CenterX,     Id::Color,    Id::Fixed,
                                               Id::Outlier,     Id::Interval, Id::Polarity,
                                               Id::NoiseFilter, Id::Fit};
    for (const NamedControl& control : inSight) {
        QWidget* widget = panel.Find(control);
        ASSERT_NE(widget, nullptr) << control.name;
        const QRect place{widget->mapTo(pane->viewport(), QPoint{0, 0}), widget->size()};
        // The whole control has to lie in the viewport, not just its top edge. The message gives
        // its first and last row next to the last row in sight, which tells by how many pixels it
        // misses.
        EXPECT_TRUE(seen.contains(place))
            << control.name << " at " << place.top() << " to " << place.bottom()
            << ", the pane shows 0 to " << seen.bottom();
    }
}

// The demo's pane is the layout's 360 x 280; on the simulated machine the picture of the camera's
// shape leaves 213 px, which the search settings fill to their last line.
INSTANTIATE_TEST_SUITE_P(Machines, CirclePanelAt1600,
                         testing::Values(CirclePanelScreen{30, false},
                                         CirclePanelScreen{3000, true}));

}  // namespace
}  // namespace kep
