// The commands of the part graphics, carried out by the document and shown by the real view.
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <vector>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "part_view_fixture.h"
#include "platform/drawing/color.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

using enum CommandId;

// Events are processed before returning, so that whatever the drag queued is done when the caller
// checks the view.
void DragWithButton(CKEView* view, QPoint from, QPoint to) {
    DragWithLeftButton(*view, {from.x(), from.y()}, {to.x(), to.y()});
    QApplication::processEvents();
}

class GraphicsCommands : public PartView {
protected:
    // This refers to the live viewport. A test that compares with an earlier state has to copy it
    // first, as the constants named before do.
    static const ViewportView& Shown() { return Doc().GetGraphViewport(0); }
    // In pixels, from the image size that the last Grab() recorded.
    QPointF Middle() const { return {projection.width / 2.0, projection.height / 2.0}; }

    /// A point at some distance from the middle of the view, so that a zoom moves it.
    CDPoint AddOffCentrePoint() {
        // Pixels are turned into drawing units by the projection of the last grab. As drawing y
        // points up, -40 lies 40 pixels below the middle when the viewport has no offset.
        const CDPoint at{projection.Units(60), projection.Units(-40), 0};
        AddPoint("P", at);
        // The new step can change the viewport, so the projection is taken again before a test
        // works out pixels from it.
        Grab();
        return at;
    }
};

TEST_F(GraphicsCommands, ZoomInMagnifiesAboutTheMiddleAndZoomPreviousBringsTheViewBack) {
    const CDPoint at = AddOffCentrePoint();
    const ViewportView before = Shown();
    const QPointF was = projection.Pixel(at) - Middle();

    Command(ZoomIn);
    // Pixel() works with the scale that Grab() stored, so without a new grab the position below
    // would still be the one before the zoom.
    QImage image = Grab();
    EXPECT_DOUBLE_EQ(Shown().scale, before.scale * 1.5);
    EXPECT_EQ(Shown().offset, before.offset);
    const QPointF now = projection.Pixel(at) - Middle();
    // With the offset unchanged, only the distance from the middle grows: a point 60 pixels to the
    // right of it moves to 90.
    EXPECT_NEAR(now.x(), 1.5 * was.x(), 1e-6);
    EXPECT_NEAR(now.y(), 1.5 * was.y(), 1e-6);
    // The probe lies 6 pixels to the right of the point, on an arm of its plus sign. Units() uses
    // the new projection, so it stays 6 pixels at any zoom.
    EXPECT_TRUE(InkNear(image, at + CDPoint{projection.Units(6), 0, 0}));

    Command(ZoomPrevious);
    EXPECT_EQ(Shown(), before);
    image = Grab();
    EXPECT_EQ(Shown(), before) << "the view keeps what was brought back";
    EXPECT_TRUE(InkNear(image, at + CDPoint{projection.Units(6), 0, 0}));
    // One zoom left one view to go back to, and that is now used up.
    EXPECT_FALSE(IsEnabled(ZoomPrevious));

    Command(ZoomOut);
    Grab();
    // Zooming out divides by the same 1.5 that zooming in multiplies by.
    EXPECT_DOUBLE_EQ(Shown().scale, before.scale * 2 / 3);
}

TEST_F(GraphicsCommands, TheHistoryKeepsTheNewestTenViews) {
    AddOffCentrePoint();
    std::vector<double> scales;
    // Each scale is noted before its zoom, so scales[0] is the starting view and scales[10] the
    // one before the last zoom. Eleven views are left behind, one more than the history holds.
    for (int i = 0; i < 11; ++i) {
        scales.push_back(Shown().scale);
        Command(ZoomOut);
        Grab();
    }
    // The way back ends at scales[1], because the eleventh zoom pushed scales[0] out of the
    // history.
    for (int i = 10; i >= 1; --i) {
        Command(ZoomPrevious);
        EXPECT_DOUBLE_EQ(Shown().scale, scales[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(IsEnabled(ZoomPrevious));
    // A disabled command is refused when sent directly too, and the view stays where it was.
    EXPECT_FALSE(App().SendCommand(ZoomPrevious));
    EXPECT_DOUBLE_EQ(Shown().scale, scales[1]);
}

TEST_F(GraphicsCommands, ZoomAllFitsAgainAndZoomViewShowsTheFrameUnzoomed) {
    const CDPoint at = AddOffCentrePoint();
    Command(ZoomAll);
    Grab();
    const ViewportView fitted = Shown();
    Command(ZoomIn);
    Grab();
    // Scale and offset are both disturbed, so the second zoom all has to restore each of them to
    // match the first.
    Doc().GetGraphViewport(0).offset[0] += projection.Units(30);
    Command(ZoomAll);
    Grab();
    EXPECT_DOUBLE_EQ(Shown().scale, fitted.scale);
    EXPECT_DOUBLE_EQ(Shown().offset[0], fitted.offset[0]);
    // The one step lies in the middle of the stage's box, so zoom all centres it.
    EXPECT_NEAR(projection.Pixel(at).x(), Middle().x(), 1);

    Command(ZoomView);
    Grab();
    EXPECT_DOUBLE_EQ(Shown().scale, 1);
    EXPECT_DOUBLE_EQ(Shown().offset[0], 0);
    EXPECT_DOUBLE_EQ(Shown().offset[1], 0);
}

TEST_F(GraphicsCommands, AZoomWindowDraggedWithTheMouseShowsWhatItHeld) {
    const CDPoint at = AddOffCentrePoint();
    const ViewportView before = Shown();
    // The command only starts the mode. The zoom itself waits for the drag, and until then zooming
    // in is disabled while zooming out is not.
    Command(ZoomWindow);
    EXPECT_TRUE(Doc().IsZoomWindow());
    EXPECT_FALSE(IsEnabled(ZoomIn));
    EXPECT_FALSE(IsEnabled(ZoomWindow));
    EXPECT_TRUE(IsEnabled(ZoomOut));

    const QPoint centre = PixelOf(at);
    // The window measures 80 by 60 pixels with the point at its centre, so the point must end up
    // near the middle of the view. The mouse moves in whole pixels and the zoom magnifies that
    // rounding, hence the tolerance of 4.
    DragWithButton(view, centre - QPoint{40, 30}, centre + QPoint{40, 30});
    EXPECT_FALSE(Doc().IsZoomWindow());
    const QImage image = Grab();
    EXPECT_GT(Shown().scale, before.scale * 2);
    EXPECT_NEAR(PixelOf(at).x(), Middle().x(), 4);
    EXPECT_NEAR(PixelOf(at).y(), Middle().y(), 4);
    EXPECT_TRUE(InkNear(image, at + CDPoint{projection.Units(6), 0, 0}));

    // The whole window zoom counts as one step of the history.
    Command(ZoomPrevious);
    EXPECT_EQ(Shown(), before);
}

TEST_F(GraphicsCommands, PanAndRotatePutEachOtherDownAndTheMouseDoesWhatIsChecked) {
    AddOffCentrePoint();
    auto& commands = Application::Instance().Commands();
    Command(RotateView);
    EXPECT_TRUE(commands.IsChecked(RotateView));
    Command(PanView);
    EXPECT_TRUE(commands.IsChecked(PanView));
    EXPECT_FALSE(commands.IsChecked(RotateView));

    const double x = Shown().offset[0];
    DragWithButton(view, {100, 100}, {125, 100});
    // The drawing follows the mouse: 25 pixels to the right add the length of 25 pixels to the
    // offset, and the angles stay.
    EXPECT_NEAR(Shown().offset[0] - x, projection.Units(25), 1e-9);
    EXPECT_DOUBLE_EQ(Shown().angles[1], 0);

    Command(RotateView);
    EXPECT_FALSE(Doc().IsPanMode());
    DragWithButton(view, {100, 100}, {120, 100});
    // A horizontal drag turns by half its length in pixels, so 20 pixels give 10.
    EXPECT_DOUBLE_EQ(Shown().angles[1], 10);

    // Choosing the checked command again switches its mode off, with no other mode taking over.
    Command(RotateView);
    EXPECT_FALSE(commands.IsChecked(RotateView));
    EXPECT_FALSE(Doc().IsRotateMode());
}

TEST_F(GraphicsCommands, AutoFitIsASwitch) {
    auto& commands = Application::Instance().Commands();
    const bool was = Settings().system.graphAutoFit;
    Command(AutoFit);
    EXPECT_EQ(Settings().system.graphAutoFit, !was);
    EXPECT_EQ(commands.IsChecked(AutoFit), !was);
    Command(AutoFit);
    EXPECT_EQ(Settings().system.graphAutoFit, was);
}

TEST_F(GraphicsCommands, NeedAProgramShownInTheGraphics) {
    const CommandId zooms[] = {ZoomAll, ZoomIn, ZoomOut, ZoomView, ZoomWindow};
    for (const CommandId id : zooms)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " without steps";
    EXPECT_FALSE(IsEnabled(PanView));
    EXPECT_FALSE(IsEnabled(RotateView));
    EXPECT_FALSE(IsEnabled(ZoomPrevious));
    EXPECT_TRUE(IsEnabled(AutoFit));
    EXPECT_TRUE(IsEnabled(BackgroundColor));

    AddOffCentrePoint();
    for (const CommandId id : zooms)
        EXPECT_TRUE(IsEnabled(id)) << Phrase{id}.Name();
    EXPECT_TRUE(IsEnabled(PanView));

    Settings().system.page = Page::Image;  // where no graphics are shown
    for (const CommandId id : zooms)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " on the image page";
    Settings().system.page = Page::Result;

    Doc().SetDrawMode(DrawMode::Move);  // the image view holds the mouse
    EXPECT_FALSE(IsEnabled(ZoomAll));
    Doc().SetDrawMode(DrawMode::None);
}

TEST_F(GraphicsCommands, AMagentaBackgroundShowsALittleDarker) {
    const auto willPick = [this](Color expectedStart, Color picked) {
        // The handler runs only when the dialog opens, after this lambda has returned, so it
        // captures the colours by value. It must be queued before the command is sent.
        dialogs.Expect([=](WindowDriver& picker) {
            auto& dialog = dynamic_cast<QColorDialog&>(picker.Window());
            EXPECT_EQ(dialog.currentColor(),
                      (QColor{expectedStart.red, expectedStart.green, expectedStart.blue}));
            dialog.setCurrentColor(QColor{picked.red, picked.green, picked.blue});
            dialog.accept();
        });
    };
    Settings().display.partBkColor = Color{255, 255, 255}.Stored();
    // The setting was written directly, so the view has to be told to read it.
    view->TakeColors();
    willPick({255, 255, 255}, {255, 0, 255});
    Command(BackgroundColor);
    // The setting keeps the colour as picked; only the shown one is darkened.
    EXPECT_EQ(Settings().display.partBkColor, (Color{255, 0, 255}.Stored()));
    EXPECT_FLOAT_EQ(view->Background().r, 0.9F);
    EXPECT_FLOAT_EQ(view->Background().g, 0);
    EXPECT_FLOAT_EQ(view->Background().b, 0.9F);
    Grab();
    // 0.9 times 255 is 229.5, which is drawn as 230, or E6 in hexadecimal, while the next dialog
    // starts at 229.
    EXPECT_EQ(background & 0xFFFFFF, 0xE600E6U) << "0.9 of 255, rounded as it is drawn";

    // The next choice starts at what is shown; any other colour shows as it is.
    willPick({229, 0, 229}, {10, 20, 30});
    Command(BackgroundColor);
    EXPECT_FLOAT_EQ(view->Background().r, 10 / 255.0F);
    EXPECT_FLOAT_EQ(view->Background().b, 30 / 255.0F);
}

/// A machine of the second series, whose graphics offer turning and the background colour.
class SecondSeriesGraphics : public GraphicsCommands {
protected:
    ProgramSpec Machine() const override { return {.model = 2000, .simulated = true}; }
};

TEST_F(SecondSeriesGraphics, ThePopUpMenuOffersTheCommandsAndCarriesThemOut) {
    AddOffCentrePoint();
    const double scale = Shown().scale;
    std::vector<const QAction*> enabled;
    // This is set before the event is sent, because sending it may not return until the menu
    // closes. The callback then runs from the event loop with the menu open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failure here leaves only the callback; the checks after the event still run, on an
        // empty list.
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions())
            if (action->isEnabled())
                enabled.push_back(action);
        menu->setActiveAction(&app.Commands().ActionOf(ZoomIn));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at{100, 100};
    QContextMenuEvent event{QContextMenuEvent::Mouse, at, view->mapToGlobal(at)};
    QApplication::sendEvent(view, &event);
    QApplication::processEvents();

    // The menu must hold the router's own actions, compared by address. A count of 1 rules out a
    // missing, disabled or repeated entry.
    for (const CommandId id : {AutoFit, ZoomIn, ZoomOut, ZoomWindow, ZoomAll, ZoomView,
                               BackgroundColor, PanView, RotateView})
        EXPECT_EQ(std::ranges::count(enabled, &app.Commands().ActionOf(id)), 1)
            << Phrase{id}.Name();
    EXPECT_DOUBLE_EQ(Shown().scale, scale * 1.5);
}

}  // namespace
}  // namespace kep
