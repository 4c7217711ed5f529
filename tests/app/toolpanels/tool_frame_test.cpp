/*
 * Runs the program on different models and checks which panel the tool frame shows, which replaced
 * panel the document still holds, and what the controls display and store. A test activates a
 * tool, or changes the tool or the page setting and then calls ShowToolPanel, which brings the
 * panel into line with them. Panel() and Driver() are asked again after a switch, because what
 * they gave before belongs to the earlier panel. The later fixtures start models with panels of
 * their own, where the page rather than the tool can decide what is shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/frames/main_frame.h"
#include "app/graphics/pixel_panel.h"
#include "app/imageview/image_view.h"
#include "panel_test.h"
#include "support/picture/lead_image.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

class ToolFrame : public PanelTest {
protected:
    // Hidden panels count too, since the document's list of views is searched and not what is on
    // the screen.
    static int LivePanels() {
        return static_cast<int>(std::ranges::count_if(Doc().Views(), [](const View* view) {
            return dynamic_cast<const CToolPanel*>(view) != nullptr;
        }));
    }
    template <class Kind>
    static bool IsLive() {
        return Doc().FindView<Kind>() != nullptr;
    }
    // Null when the frame has no such bar, so tests assert it before use.
    static QWidget* Bar() { return Frame().findChild<CToolFrameBar*>(); }
};

TEST_F(ToolFrame, KeepsThePanelThatItReplacedUntilTheNextSwitch) {
    Activate(ToolType::Circle);
    Activate(ToolType::Area);
    Activate(ToolType::Corner);
    EXPECT_EQ(Frame().GetPanelType(), 7);
    EXPECT_TRUE(dynamic_cast<CCornerToolView*>(Panel()));
    // The two are the corner panel on show and the area panel it replaced. The circle panel went
    // when the corner panel came, one switch later.
    EXPECT_EQ(LivePanels(), 2);
    EXPECT_TRUE(IsLive<CAreaToolView>());
    EXPECT_FALSE(Doc().FindView<CAreaToolView>()->Widget().isVisible());
    EXPECT_FALSE(IsLive<CCircleToolView>());
}

TEST_F(ToolFrame, LeavesThePanelForTheTypeShownOrATypeWithoutOne) {
    Activate(ToolType::Circle);
    const View* shown = Panel();
    // Type 2 is the circle panel already on show. The other numbers bring up no panel, so both the
    // panel object and the type reported must stay as they were.
    for (const int type : {2, 15, 16, 17, 19, 20}) {
        SCOPED_TRACE(type);
        Frame().SelectToolView(static_cast<std::uint16_t>(type));
        EXPECT_EQ(Panel(), shown);
        EXPECT_EQ(Frame().GetPanelType(), 2);
    }
}

TEST_F(ToolFrame, LetsAPanelReplaceItselfFromItsOwnControl) {
    Activate(ToolType::Corner);
    // The corner tool is never listed, so the list names it while none of its entries is chosen.
    const auto* tools = qobject_cast<QComboBox*>(Driver().Find(EngineText::ToolTitle));
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->currentIndex(), -1);
    EXPECT_EQ(tools->placeholderText(), "Corner");
    EXPECT_EQ(tools->count(), Doc().GetToolListCount());
    // The list has an order of its own, so a tool type has to be turned into a list position
    // before it can be chosen.
    const int circle = Doc().ListIndexFromToolType(ToolType::Circle);
    // The list used here is part of the panel that the choice replaces. That panel has to outlive
    // the switch it starts, which is why it is checked to be live afterwards.
    Driver().Choose(EngineText::ToolTitle, circle);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Panel()));
    EXPECT_TRUE(IsLive<CCornerToolView>());
    // A fresh driver is taken here, so the typing goes to the circle panel and not to the corner
    // panel that was left.
    Driver().Type(Id::CenterX, "12");
    EXPECT_EQ(Engine().GetToolPos0().x, 12);
}

TEST_F(ToolFrame, HidesItsBarOnTheImagePageAndHidesItselfOnClose) {
    Activate(ToolType::Circle);
    ASSERT_TRUE(Bar());
    const QSize size = Frame().size();
    Settings().system.page = Page::Image;
    // Writing the setting tells the frame nothing by itself; the resize makes it look at the page
    // again. The 10 extra pixels matter, because Qt sends no resize event for an unchanged size.
    Frame().resize(size + QSize{0, 10});
    // isHidden asks about the bar's own state, whereas isVisible would also depend on the windows
    // around it.
    EXPECT_TRUE(Bar()->isHidden());
    Settings().system.page = Page::Measure;
    Frame().resize(size);
    EXPECT_FALSE(Bar()->isHidden());

    ASSERT_TRUE(Frame().isVisible());
    WindowDriver{Frame()}.Command(CommandId::CloseToolFrame);
    EXPECT_FALSE(Frame().isVisible());
    // Closing only hides the frame: its panel is still there for the next time it is shown.
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Panel()));
}

/// Counts the layout requests that reach a widget.
class LayoutRequests : public QObject {
public:
    // Qt drops the filter by itself when this object is destroyed, so counting ends with the
    // scope.
    explicit LayoutRequests(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        // False lets the event travel on, so the widget lays itself out just as it would
        // unwatched.
        return false;
    }
};

TEST_F(ToolFrame, ItsBarOverThePanelsCornerLetsTheWindowIdle) {
    Activate(ToolType::Circle);
    ASSERT_TRUE(Bar());
    // Too narrow for the bar beside the panel: it stands over the panel's top right corner.
    Frame().setFixedWidth(Content().sizeHint().width() / 2);
    // The requests caused by the new width have to run out before counting starts, or they would
    // be taken for a loop.
    QTest::qWait(100);
    ASSERT_EQ(qobject_cast<QToolBar*>(Bar())->orientation(), Qt::Horizontal)
        << "the bar stands over the corner";
    const LayoutRequests requests{*Bar()};
    // If placing the bar asked for a layout, that layout would place the bar again, and so on
    // without end. In an idle window 300 ms pass without a single request.
    QTest::qWait(300);
    EXPECT_EQ(requests.count, 0) << "placing the bar asks for its layout again";
}

TEST_F(ToolFrame, TheWheelChangesNoControlOfAPanelAndScrollsIt) {
    Activate(ToolType::Circle);
    Engine().SetToolPolarity(Polarity::Rising);
    // The polarity was set on the engine directly, so the panel is told to refresh before its text
    // is compared below.
    Panel()->Invalidate();
    WindowDriver panel = Driver();
    for (const NamedControl& control :
         {NamedControl{Id::Polarity}, NamedControl{Id::Fixed}, NamedControl{Id::CenterX}}) {
        QWidget* widget = panel.Find(control);
        ASSERT_TRUE(widget);
        // Even a control that has the focus, which a form would let the wheel turn.
        widget->setFocus();
        const QPointF at = QPointF(widget->rect().center());
        // One usual wheel step is 120, sent here in both directions.
        for (const int delta : {120, -120}) {
            QWheelEvent wheel{at,
                              widget->mapToGlobal(at),
                              {},
                              {0, delta},
                              Qt::NoButton,
                              Qt::NoModifier,
                              Qt::NoScrollPhase,
                              false};
            // sendEvent delivers the event at once, so the checks after the loop need no wait.
            QApplication::sendEvent(widget, &wheel);
        }
    }
    EXPECT_EQ(Engine().GetToolPolarity(), Polarity::Rising);
    EXPECT_EQ(panel.TextOf(Id::Polarity), "B-W");
    EXPECT_EQ(Engine().GetToolPos0(), (Point{0, 0}));

    // In a pane lower than the panel, the wheel scrolls the panel instead.
    Frame().resize(Frame().width(), Content().sizeHint().height() / 2);
    QApplication::processEvents();
    auto& pane = dynamic_cast<QScrollArea&>(Panel()->Widget());
    // Without a scroll range the bar could not leave 0, and the last check would fail for the
    // wrong reason.
    ASSERT_GT(pane.verticalScrollBar()->maximum(), 0);
    QWidget* fixed = panel.Find(Id::Fixed);
    const QPointF at = QPointF(fixed->rect().center());
    // The event goes to a control inside the panel, not to the pane. It must pass through the
    // control unused to move the scroll bar, and a negative delta scrolls down.
    QWheelEvent down{at,
                     fixed->mapToGlobal(at),
                     {},
                     {0, -120},
                     Qt::NoButton,
                     Qt::NoModifier,
                     Qt::NoScrollPhase,
                     false};
    QApplication::sendEvent(fixed, &down);
    EXPECT_GT(pane.verticalScrollBar()->value(), 0);
}

class SmallModelPanels : public PanelTest {
protected:
    void SetUp() override { Start({.model = 5}); }
};

TEST_F(SmallModelPanels, ShowTheirOwnCrosshairPanelAndFindItAgain) {
    // This panel is on show right after the start, before a tool has been activated.
    EXPECT_TRUE(dynamic_cast<CCrosshairToolView10*>(Panel()));
    Activate(ToolType::Circle);
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Panel()));
    // Going away and back must lead to the same kind of panel, not to the crosshair panel of the
    // larger models.
    Activate(ToolType::Crosshair);
    EXPECT_TRUE(dynamic_cast<CCrosshairToolView10*>(Panel()));
}

class ImageOnlyPanels : public PanelTest {
protected:
    void SetUp() override {
        // The averaging setting is an index into a list. The 12 lies beyond its end on purpose,
        // for the tests of out-of-range values below.
        Start({.model = 10, .typeCode = 10, .profile = "[Vision]\nAverageNumber=12\n"});
    }
};

TEST_F(ImageOnlyPanels, AreChosenByThePageNotByTheTool) {
    EXPECT_TRUE(dynamic_cast<CCrosshairToolView10*>(Panel()));
    // EditTool changes the active tool only; the panel is chosen when ShowToolPanel runs.
    Engine().EditTool(ToolType::Circle);
    Doc().ShowToolPanel();
    EXPECT_TRUE(dynamic_cast<CCrosshairToolView10*>(Panel()));
    Settings().system.page = Page::Image;
    Doc().ShowToolPanel();
    EXPECT_TRUE(dynamic_cast<CPanelPixel*>(Panel()));
    // The 3-D render controls are not built: the panel shown stays.
    Settings().system.page = Page::Render3D;
    Doc().ShowToolPanel();
    EXPECT_TRUE(dynamic_cast<CPanelPixel*>(Panel()));
    // Even a direct request for type 3 leaves the frame reporting panel type 1 on this model.
    Frame().SelectToolView(3);
    EXPECT_EQ(Frame().GetPanelType(), 1);
}

// The one panel edits whatever tool is active, and its title says which.
TEST_F(ImageOnlyPanels, TheCrosshairPanelIsTitledByTheActiveTool) {
    // The panel is looked up on each call, so the title is read from whichever panel is on show.
    // An empty string means that no label ends in " Tool".
    const auto title = [] {
        for (const QLabel* label : Panel()->Widget().findChildren<QLabel*>()) {
            if (label->text().endsWith(" Tool"))
                return label->text().toStdString();
        }
        return std::string{};
    };
    EXPECT_EQ(title(), "Crosshair Tool");
    for (const auto& [type, expected] : {std::pair{ToolType::Circle, "Circle Tool"},
                                         {ToolType::Edge, "Edge Tool"},
                                         {ToolType::Crosshair, "Crosshair Tool"}}) {
        Engine().EditTool(type);
        Doc().ShowToolPanel();
        // Gives the panel the chance to refresh its title before it is read.
        QApplication::processEvents();
        EXPECT_EQ(title(), expected);
    }
}

TEST_F(ImageOnlyPanels, TheCrosshairPanelOffersTheCamerasAveragingAndAdjustments) {
    WindowDriver panel = Driver();
    // An index beyond the list opens as its last entry.
    EXPECT_EQ(panel.TextOf(TextId::Average), "256");
    panel.Choose(TextId::Average, 2);
    // What is stored is the position in the list, not the number of pictures that the entry names.
    EXPECT_EQ(Settings().vision.averageNumber, 2);
    EXPECT_TRUE(panel.IsShown(Id::Brightness));
    EXPECT_TRUE(panel.IsShown(Id::Contrast));
    EXPECT_THAT(LayoutFaults(Content()), testing::IsEmpty());
    WindowDriver{Content()}.Screenshot("panel_whole_crosshair10_image_only");
}

TEST_F(ImageOnlyPanels, ThePixelPanelReadsOutThePixelUnderThePointer) {
    Settings().system.page = Page::Image;
    Doc().ShowToolPanel();
    ASSERT_TRUE(dynamic_cast<CPanelPixel*>(Panel()));
    WindowDriver panel = Driver();
    // A stored index beyond the list is brought back to its last entry, and stored so.
    EXPECT_EQ(panel.TextOf(TextId::Average), "256");
    // The 12 from the profile becomes 8, the position of the last entry, "256".
    EXPECT_EQ(Settings().vision.averageNumber, 8);
    panel.Choose(TextId::Average, 3);
    EXPECT_EQ(Settings().vision.averageNumber, 3);

    App().MainFrame().UpdatePixelReadout(12, 34);
    EXPECT_EQ(panel.TextOf("X"), "12");
    EXPECT_EQ(panel.TextOf("Y"), "34");
    // The colour depends on the picture loaded, so all that is asked here is that there is one.
    EXPECT_FALSE(panel.TextOf("R").empty());
    EXPECT_THAT(LayoutFaults(Content()), testing::IsEmpty());
    WindowDriver{Content()}.Screenshot("panel_pixel_image_only");
    // One coordinate outside the picture is enough to empty all five fields, although row 34 by
    // itself is valid.
    App().MainFrame().UpdatePixelReadout(-5, 34);
    for (const char* value : {"X", "Y", "R", "G", "B"})
        EXPECT_EQ(panel.TextOf(value), "") << value;
}

// The frame's bar leaves the image page, where the panel has the least room, and comes back.
TEST_F(ImageOnlyPanels, TheImagePageGivesThePixelPanelTheWholeColumn) {
    auto* bar = Frame().findChild<CToolFrameBar*>();
    ASSERT_NE(bar, nullptr);
    // ShowPage performs the whole page change, so no separate call for the panel is needed as
    // after writing the setting directly.
    App().MainFrame().ShowPage(Page::Image);
    QApplication::processEvents();
    ASSERT_TRUE(dynamic_cast<CPanelPixel*>(Panel()));
    EXPECT_FALSE(bar->isVisible());
    const auto& pane = dynamic_cast<QScrollArea&>(Panel()->Widget());
    // A horizontal scroll bar would mean that the form is wider than its column.
    EXPECT_FALSE(pane.horizontalScrollBar()->isVisible()) << "the form is cut off";
    WindowDriver{Frame()}.Screenshot("panel_pixel_in_its_column");

    App().MainFrame().ShowPage(Page::Measure);
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
}

// The pointer over the picture of the image page gives the position and the colour of the pixel
// under it, as the picture holds them.
TEST_F(ImageOnlyPanels, ThePointerOverThePictureReadsOutItsPixel) {
    // The colour tells the position: x / 4 reaches at most 159 and y / 2 at most 239, so both fit
    // a byte. The constant blue shows up swapped channels.
    Picture picture{{640, 480}, 24};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture.SetColor(
                x, y,
                Color{static_cast<std::uint8_t>(x / 4), static_cast<std::uint8_t>(y / 2), 77});
    const auto path = home / "ramp.bmp";
    ASSERT_TRUE(CLeadImage{picture}.Save(path));
    // The fixture has already started the program without this picture, so it is started again
    // with the file to open.
    Start({.model = 10, .typeCode = 10, .options = {.splash = false, .image = path}});
    Settings().system.page = Page::Image;
    Doc().ShowToolPanel();
    ASSERT_TRUE(dynamic_cast<CPanelPixel*>(Panel()));
    WindowDriver panel = Driver();
    CImageView& view = *Doc().FindView<CImageView>();
    QWidget& client = view.Client();
    // Sends a move without buttons straight to the picture's window, so the real pointer plays no
    // part.
    const auto pointAt = [&](Point at) {
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), client.mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::NoButton,        {}};
        QApplication::sendEvent(&client, &move);
    };

    for (const Point pixel : {Point{101, 37}, Point{600, 450}}) {
        // The pixel is converted to window coordinates, and the view has to find the way back.
        // Pixel (101, 37) must read red 101 / 4 = 25 and green 37 / 2 = 18.
        pointAt({view.ImageToClientX(pixel.x), view.ImageToClientY(pixel.y)});
        EXPECT_EQ(panel.TextOf("X"), std::to_string(pixel.x));
        EXPECT_EQ(panel.TextOf("Y"), std::to_string(pixel.y));
        EXPECT_EQ(panel.TextOf("R"), std::to_string(pixel.x / 4));
        EXPECT_EQ(panel.TextOf("G"), std::to_string(pixel.y / 2));
        EXPECT_EQ(panel.TextOf("B"), "77");
    }
    // Columns run from 0 to 639, so 640 is the first beyond the right edge. The 5 extra window
    // pixels keep the point clear of rounding at the border.
    pointAt({view.ImageToClientX(640) + 5, view.ImageToClientY(100)});
    for (const char* value : {"X", "Y", "R", "G", "B"})
        EXPECT_EQ(panel.TextOf(value), "") << value << " beyond the picture";
}

TEST_F(ImageOnlyPanels, ThePixelPanelBringsAnIndexBelowTheListToItsFirstEntry) {
    // A new start replaces the fixture's profile. The -3 is raised to 0, the first entry, both on
    // show and in the settings.
    Start({.model = 10, .typeCode = 10, .profile = "[Vision]\nAverageNumber=-3\n"});
    Settings().system.page = Page::Image;
    Doc().ShowToolPanel();
    ASSERT_TRUE(dynamic_cast<CPanelPixel*>(Panel()));
    EXPECT_EQ(Driver().TextOf(TextId::Average), "1");
    EXPECT_EQ(Settings().vision.averageNumber, 0);
}

}  // namespace
}  // namespace kep
