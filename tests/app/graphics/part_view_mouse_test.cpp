// The part graphics' marks, mouse and commands, in the real window.
#include <gmock/gmock.h>

#include <QDialog>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/document/context_menus.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/views/control_panel.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/records/item_array.h"
#include "part_view_fixture.h"
#include "platform/drawing/pdf_printer.h"
#include "sim/sim_stage.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

using testing::ElementsAreArray;

/// Drawn over white, an inverting mark is black.
constexpr QRgb kInverted = 0x000000;

// The bounds check comes first, since a pixel can only be read inside the image. The mask drops
// the alpha byte, so an opaque black of 0xFF000000 compares equal to 0x000000. A point outside the
// image counts as not inverted. Any black ink passes too, so callers should sample places where
// only the mark can be.
bool IsInverted(const QImage& image, QPoint p) {
    return image.valid(p) && (image.pixel(p) & 0xFFFFFF) == kInverted;
}

// Events are served after the press, so that whatever the view posted in answer has run before the
// caller looks at it.
void Press(CKEView* view, QPoint at) {
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

void Release(CKEView* view, QPoint at) {
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// The event is built by hand to say which button is held: NoButton as the cause, since a move is
// caused by none, and LeftButton in the set of those down. Without the latter the view would see a
// hover and not a drag.
void MoveWithButton(CKEView* view, QPoint to) {
    QMouseEvent move{QEvent::MouseMove, QPointF(to),    view->mapToGlobal(QPointF(to)),
                     Qt::NoButton,      Qt::LeftButton, Qt::NoModifier};
    QApplication::sendEvent(view, &move);
    QApplication::processEvents();
}

TEST_F(PartView, FollowsTheStageWithACrossThatInvertsThePicture) {
    // The assertion ends the test when there is no mark, so the dereferences below it are never
    // reached with an empty value.
    ASSERT_TRUE(view->StageMarkAt());
    EXPECT_NEAR(view->StageMarkAt()->x, PixelOf({0, 0, 0}).x(), 1);
    EXPECT_NEAR(view->StageMarkAt()->y, PixelOf({0, 0, 0}).y(), 1);

    const CDPoint there{projection.Units(90), projection.Units(-60), 0};
    Stage().JumpTo({there.x, there.y, 0});
    Sleep(2100ms);  // the view takes no notice in its first two seconds
    view->OnTimerTick();
    // The picture is grabbed before PixelOf is asked, because a grab also takes the view's present
    // scale and offset into the projection.
    const QImage image = Grab();
    const QPoint at = PixelOf(there);
    ASSERT_TRUE(view->StageMarkAt());
    const QPoint mark{view->StageMarkAt()->x, view->StageMarkAt()->y};
    EXPECT_NEAR(mark.x(), at.x(), 1);
    EXPECT_NEAR(mark.y(), at.y(), 1);
    // One point on each of the four arms, 15 pixels from the centre.
    for (const QPoint arm : {QPoint{15, 0}, QPoint{-15, 0}, QPoint{0, 15}, QPoint{0, -15}})
        EXPECT_TRUE(IsInverted(image, mark + arm)) << arm.x() << ", " << arm.y();
    // The diagonal must be blank. Together with the four arms this tells an upright cross from a
    // tilted one or a filled square.
    EXPECT_FALSE(IsInverted(image, mark + QPoint{15, 15}));
}

class ManualStage : public PartView {
protected:
    ProgramSpec Machine() const override { return {.model = 300, .simulated = true}; }
};

TEST_F(ManualStage, TheStatusLineSendsTheOperatorToTheTargetInDisplayUnits) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 3;
    // The target is set in inches and read back in the display unit: 1.0 inch is 25.400 mm and
    // -0.5 inch is -12.700 mm, with the three digits chosen above. The expected text stops after
    // Y, so Z is left unchecked.
    Engine().SetTargetPoint({1.0, -0.5, 0});  // inches
    Engine().EnableWaitManualMove(true);
    const std::string text = Doc().FindView<CFeatureView>()->StatusText();
    EXPECT_THAT(text, testing::HasSubstr("(25.400, -12.700")) << text;
    Engine().EnableWaitManualMove(false);
}

TEST_F(ManualStage, BlinksTheTargetAndTiltsTheStageMarkWhileWaitingForTheOperator) {
    const CDPoint target{projection.Units(-80), projection.Units(50), 0};
    Engine().SetTargetPoint(target);
    // The wait is what brings up the target mark and tilts the stage mark; setting the target
    // comes first so the mark has its place from the first tick.
    Engine().EnableWaitManualMove(true);
    Sleep(2100ms);
    view->OnTimerTick();
    EXPECT_TRUE(view->IsTargetMarkShown());
    view->OnTimerTick();  // too soon: the mark stays
    EXPECT_TRUE(view->IsTargetMarkShown());

    const QImage image = Grab();
    const QPoint at = PixelOf(target);
    EXPECT_TRUE(IsInverted(image, at + QPoint{7, 0}));
    // Either of two neighbouring pixels will do, which leaves room for rounding at the end of the
    // mark.
    EXPECT_TRUE(IsInverted(image, at + QPoint{0, 10}) || IsInverted(image, at + QPoint{0, 9}));
    const Point stage = *view->StageMarkAt();
    // The tilted mark is the reverse of the upright one: ink on the diagonal at (12, 12), none
    // straight to the right at (12, 0).
    EXPECT_TRUE(IsInverted(image, {stage.x + 12, stage.y + 12}));
    EXPECT_FALSE(IsInverted(image, {stage.x + 12, stage.y}));

    // This wait is longer than one blink, so the next tick hides the mark that the early tick had
    // to leave alone.
    Sleep(300ms);
    view->OnTimerTick();
    EXPECT_FALSE(view->IsTargetMarkShown());
    EXPECT_FALSE(IsInverted(Grab(), at + QPoint{7, 0}));

    Engine().EnableWaitManualMove(false);
    // The mark was hidden at the last tick and another blink is now due. If the blinking went on
    // after the wait had ended, this tick would show the mark again.
    Sleep(300ms);
    view->OnTimerTick();
    EXPECT_FALSE(view->IsTargetMarkShown());
}

TEST_F(PartView, ZoomsIntoTheRubberBandAndCentresWhatItHeld) {
    const CDPoint inside{projection.Units(60), projection.Units(40), 0};
    AddPoint("P", inside);
    // The first grab lets the view settle its fit, so the scale read next is the one that the zoom
    // starts from.
    Grab();
    const double scale = Doc().GetGraphViewport(0).scale;

    Doc().SetZoomWindow(true);
    // The band is 60 by 40 pixels with the point at its centre. The sizes 60 and 40 in the
    // expected scale below come from here.
    const QPoint from = PixelOf(inside) - QPoint{30, 20};
    const QPoint to = PixelOf(inside) + QPoint{30, 20};
    Press(view, from);
    MoveWithButton(view, to);
    QImage image = Grab();
    // One sample on the top side and one on the right side, each 10 pixels from a corner, while
    // the button is still down.
    EXPECT_TRUE(IsInverted(image, {from.x() + 10, from.y()}));
    EXPECT_TRUE(IsInverted(image, {to.x(), from.y() + 10}));
    Release(view, to);

    EXPECT_FALSE(Doc().IsZoomWindow());
    const double w = view->ViewportRect(0).Width();
    const double h = view->ViewportRect(0).Height();
    // The smaller ratio wins, so the whole band stays in view. In a pane of 600 by 300 the ratios
    // are 10 and 7.5, and the scale grows 7.5 times.
    EXPECT_DOUBLE_EQ(Doc().GetGraphViewport(0).scale, scale * std::min(w / 60, h / 40));
    image = Grab();
    // The band's centre was a whole pixel, so the point may be half a pixel, zoomed, from it.
    const double slack = std::min(w / 60, h / 40) / 2 + 1;
    EXPECT_NEAR(PixelOf(inside).x(), w / 2, slack);
    EXPECT_NEAR(PixelOf(inside).y(), h / 2, slack);
    // Units is taken after the grab and so at the new scale: 6 pixels right of the point is still
    // on its plus sign, whose size on the screen does not grow with the zoom.
    EXPECT_TRUE(InkNear(image, inside + CDPoint{projection.Units(6), 0, 0}));

    // A band without width changes nothing but is given up.
    const double zoomed = Doc().GetGraphViewport(0).scale;
    Doc().SetZoomWindow(true);
    Press(view, {50, 50});
    Release(view, {50, 90});
    EXPECT_FALSE(Doc().IsZoomWindow());
    // Exact equality is meant, as a band given up must leave the scale untouched and not merely
    // close.
    EXPECT_EQ(Doc().GetGraphViewport(0).scale, zoomed);
}

TEST_F(PartView, PansWithTheMouseAndAgainstItWhenFlipped) {
    AddPoint("P", {});
    Grab();
    Doc().SetPanMode(true);
    // Drags horizontally by dx pixels and returns how far the viewport's X offset moved, in
    // drawing units. Pan mode outlasts a drag, so the second use needs no new SetPanMode.
    const auto drag = [&](int dx) {
        const double before = Doc().GetGraphViewport(0).offset[0];
        Press(view, {100, 100});
        MoveWithButton(view, {100 + dx, 100});
        Release(view, {100 + dx, 100});
        return Doc().GetGraphViewport(0).offset[0] - before;
    };
    EXPECT_NEAR(drag(20), projection.Units(20), 1e-9);
    // Despite the Y in its name, this setting turns the sign of the horizontal pan, which is what
    // the second drag measures.
    Settings().display.flipGraphicsY = true;
    Grab();
    EXPECT_NEAR(drag(20), -projection.Units(20), 1e-9);
}

TEST_F(PartView, TurnsTheViewByHalfADegreeAPixel) {
    Doc().SetRotateMode(true);
    Press(view, {100, 100});
    MoveWithButton(view, {130, 90});
    Release(view, {130, 90});
    // The 30 pixels to the right become 15 degrees in the second angle, and the 10 pixels up,
    // counted as -10, become -5 degrees in the first.
    EXPECT_DOUBLE_EQ(Doc().GetGraphViewport(0).angles[1], 15);
    EXPECT_DOUBLE_EQ(Doc().GetGraphViewport(0).angles[0], -5);
}

/// A camera whose picture never lies in the image view.
class WindowlessCamera : public CVision {
public:
    int GetType() const override { return 100; }
};

TEST_F(PartView, MovesTheToolWhenDraggedOnAMachineWithoutAPicture) {
    // The slot takes ownership of the camera through the unique_ptr. Assigning does not select it,
    // hence the ChangeVision that follows.
    Engine().AssignVision(CameraSlot::Spare, std::make_unique<WindowlessCamera>());
    ASSERT_TRUE(Engine().ChangeVision(CameraSlot::Spare));
    const Point before = Engine().GetToolPos();
    Press(view, {100, 100});
    MoveWithButton(view, {112, 105});
    Release(view, {112, 105});
    // The tool moves by the drag itself, pixel for pixel: 112 - 100 = 12 across and 105 - 100 = 5
    // down.
    EXPECT_EQ(Engine().GetToolPos(), (before + Point{12, 5}));
    Grab();
    EXPECT_FALSE(view->StageMarkAt());  // nor is the stage marked
    Engine().ChangeVision(CameraSlot::Live);
}

TEST_F(PartView, TestsTheActiveStepOnADoubleClickAndHandsTheJoystickBack) {
    AddPoint("P", {});
    // The joystick is switched on first, so that finding it off afterwards can only be the work of
    // the double click.
    Engine().Motion()->StickOn();
    QTest::mouseDClick(view, Qt::LeftButton, {}, {40, 40});
    QApplication::processEvents();
    EXPECT_FALSE(Engine().Motion()->IfStickOn());

    // Not while a step is being taught.
    Engine().Motion()->StickOn();
    Engine().SetMode(WorkMode::Teach);
    QTest::mouseDClick(view, Qt::LeftButton, {}, {40, 40});
    // The mode goes back before the check, which still sees what the double click did in Teach
    // mode: nothing, so the joystick stays on.
    Engine().SetMode(WorkMode::Idle);
    EXPECT_TRUE(Engine().Motion()->IfStickOn());
}

TEST_F(PartView, ColoursTheActiveStepAndTheStepUnderTheMouse) {
    const double d = projection.Units(80);
    AddPoint("A", {-d, 0, 0});
    AddPoint("B", {d, 0, 0});
    Engine().SetActiveLine(1);
    // The colour is sought 6 pixels right of each point, on an arm of its plus sign.
    const CDPoint onA{-d + projection.Units(6), 0, 0};
    const CDPoint onB{d + projection.Units(6), 0, 0};
    QImage image = Grab();
    EXPECT_TRUE(ColourNear(image, onA, 0xFF0000));  // the highlight
    EXPECT_FALSE(ColourNear(image, onB, 0xFF0000));

    QTest::mouseMove(view, PixelOf({d, 0, 0}));
    QApplication::processEvents();
    EXPECT_EQ(view->HoverLine(), 2);
    image = Grab();
    EXPECT_TRUE(ColourNear(image, onB, 0x00FF00));  // under the mouse
}

TEST_F(PartView, FollowsARunInYellow) {
    const double d = projection.Units(80);
    // The row stands 40 pixels above the origin, so the samples keep clear of the coloured axes
    // drawn there.
    for (const auto& [name, x] : {std::pair{"A", -d}, {"B", 0.0}, {"C", d}})
        AddPoint(name, {x, projection.Units(40), 0});
    Engine().SetMode(WorkMode::Run);
    Engine().SetRunLine(2);
    // The picture must be taken while the mode is Run. Once it is held, the mode can go back
    // before the colours are compared.
    const QImage image = Grab();
    Engine().SetMode(WorkMode::Idle);
    const auto onCross = [&](double x) {
        return CDPoint{x + projection.Units(6), projection.Units(40), 0};
    };
    EXPECT_TRUE(ColourNear(image, onCross(-d), 0xFFFF00));  // done
    EXPECT_FALSE(ColourNear(image, onCross(d), 0xFFFF00));  // still to come
}

TEST_F(PartView, SwitchesItsLabelsByCommand) {
    // Known starting values: names off, written exactly where asked and to the right of the point,
    // so that the place sampled below is blank until the command switches the names on.
    Settings().windows.viewLabel = false;
    Settings().display.options = 0;
    Settings().windows.viewTextPos = 1;
    const CDPoint at{projection.Units(-60), projection.Units(30), 0};
    AddPoint("Hole", at);
    // The name starts a few pixels to the right of the point.
    const CDPoint name{at.x + projection.Units(12), at.y + projection.Units(5), 0};
    EXPECT_FALSE(InkNear(Grab(), name, 3));
    Command(CommandId::ShowLabel);
    EXPECT_TRUE(Settings().windows.viewLabel);
    EXPECT_TRUE(Application::Instance().Commands().IsChecked(CommandId::ShowLabel));
    EXPECT_TRUE(InkNear(Grab(), name, 3));
    Command(CommandId::ShowGraphicsLineNumber);
    Command(CommandId::ShowValues);
    EXPECT_TRUE(Settings().windows.viewNumber);
    EXPECT_TRUE(Settings().windows.viewValue);
}

TEST_F(PartView, FillsTheWindowAtMaximumViewAndGoesBack) {
    QWidget* frame = view->parentWidget();
    const QRect arranged = frame->geometry();
    Command(CommandId::MaximumView);
    // A geometry is given in the parent's coordinates, so filling the parent means being equal to
    // its rect, which starts at (0, 0).
    EXPECT_EQ(frame->geometry(), frame->parentWidget()->rect());
    EXPECT_TRUE(Application::Instance().Commands().IsChecked(CommandId::MaximumView));
    Command(CommandId::MaximumView);
    EXPECT_EQ(frame->geometry(), arranged);
}

TEST_F(PartView, SavesItsPictureLessItsRightAndBottomEdges) {
    const std::filesystem::path file = home / "part.png";
    // The answer to the file dialog is laid ready beforehand, because the command asks for the
    // name before it returns.
    desktop.WillChoose(file);
    Command(CommandId::SaveGraphics);
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(file));
    // The saved picture leaves out 15 columns and 28 rows: a view of 600 by 400 gives a file of
    // 585 by 372.
    EXPECT_EQ(saved.GetSize(), (Size{view->width() - 15, view->height() - 28}));
}

TEST_F(PartView, PrintsItsPictureOnOnePage) {
    PdfPrinter printer;
    // Declared after the printer and so destroyed before it, which means the installed printer
    // never outlives the object it refers to.
    const ScopedPrinter installed{printer};
    // Registered before the command, since the dialog opens and must be accepted while the command
    // is still running.
    dialogs.Expect([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    Command(CommandId::PrintGraphics);
    // An assertion, as front() below must not be called on an empty list.
    ASSERT_EQ(printer.Documents().size(), 1U);
    EXPECT_EQ(printer.Documents().front().name, "Part");
}

// The side that limits the picture takes 90 % of the page and the other follows its shape. A
// picture of 400 by 200 becomes 900 by 450 on a page of 1000 by 1000, so it starts at 50 across
// and at (1000 - 450) / 2 = 275 down.
TEST(PrintedCapture, FillsNineTenthsOfThePageOneWay) {
    // Wider than the page: across it, 5 % in, centred down it.
    EXPECT_EQ(PrintedCaptureRect({400, 200}, {1000, 1000}), (Rect{50, 275, 950, 725}));
    // Taller: down it, 5 % from the top, centred across.
    EXPECT_EQ(PrintedCaptureRect({200, 400}, {1000, 1000}), (Rect{275, 50, 725, 950}));
    // An empty picture has no proportions to scale by and gives an empty rectangle.
    EXPECT_EQ(PrintedCaptureRect({}, {1000, 1000}), Rect{});
}

TEST(GraphMenus, OfferTurningFromTheSecondAndModifyOnlyInTheThird) {
    using enum CommandId;
    // Keeps the commands of a menu in their order and drops entries of other kinds, so the lists
    // below fix the order of the commands but not where they are divided.
    const auto commands = [](ContextMenu menu) {
        std::vector<CommandId> ids;
        for (const MenuEntry& entry : ContextMenuEntries(menu))
            if (entry.kind == MenuEntry::Kind::Command)
                ids.push_back(entry.id);
        return ids;
    };
    // The five commands that end all three menus.
    const std::vector<CommandId> tail = {ShowLabel, ShowGraphicsLineNumber, ShowValues,
                                         PrintGraphics, SaveGraphics};
    std::vector<CommandId> graph = {AutoFit,  ZoomIn,       ZoomOut, ZoomWindow,        ZoomAll,
                                    ZoomView, ZoomPrevious, PanView, GraphicsPreference};
    graph.insert(graph.end(), tail.begin(), tail.end());
    EXPECT_THAT(commands(ContextMenu::Graph), ElementsAreArray(graph));

    std::vector<CommandId> turning = {AutoFit,      ZoomIn,          ZoomOut,
                                      ZoomWindow,   ZoomAll,         ZoomView,
                                      ZoomPrevious, BackgroundColor, GraphicsPreference,
                                      PanView,      RotateView};
    turning.insert(turning.end(), tail.begin(), tail.end());
    EXPECT_THAT(commands(ContextMenu::Graph2D), ElementsAreArray(turning));

    std::vector<CommandId> solid = {
        ModifyStep, AutoFit,    ZoomIn,       ZoomOut,         ZoomWindow,
        ZoomAll,    ZoomView,   ZoomPrevious, BackgroundColor, GraphicsPreference,
        PanView,    RotateView, Graph3D};
    solid.insert(solid.end(), tail.begin(), tail.end());
    EXPECT_THAT(commands(ContextMenu::Graph3D), ElementsAreArray(solid));
}

TEST_F(PartView, PaintsWithoutAskingAMachineWithoutALaserForItsLines) {
    ASSERT_EQ(Engine().Laser(), nullptr);
    // The capture starts after the assertion above, which could otherwise leave the test with
    // stderr still captured. GetCapturedStderr ends it.
    testing::internal::CaptureStderr();
    Grab();
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::Not(testing::HasSubstr("laser lines")));
}

/// The corner button's grey face, where the part's white background would be.
bool ShowsCornerButton(CKEView* view, const QImage& image) {
    const Rect corner = view->CornerButton();
    // In a view 800 wide the button is {786, -1, 801, 13}, one pixel over the top and right edges.
    // The pixel is read only once the place is right, so a view that offers no button is not
    // sampled at a meaningless spot.
    return corner == Rect{view->width() - 14, -1, view->width() + 1, 13} &&
           (image.pixel(corner.left + 1, 6) & 0xFFFFFF) == 0xD4D0C8U;
}

QPoint OnCorner(CKEView* view) {
    return {view->CornerButton().left + 6, 5};
}

void ClickCorner(CKEView* view) {
    Press(view, OnCorner(view));
    Release(view, OnCorner(view));
}

/// The four-way arrow that a large machine shows over the button.
bool PointsAtCornerButton(CKEView* view) {
    const QPoint at = OnCorner(view);
    // No button is held here, unlike in MoveWithButton: the cursor must change on a mere hover.
    QMouseEvent move{QEvent::MouseMove, QPointF(at),  view->mapToGlobal(QPointF(at)),
                     Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
    QApplication::sendEvent(view, &move);
    return view->cursor().shape() == Qt::SizeAllCursor;
}

// Beside the picture on a wide screen the layout keeps the graphics maximised on no page that
// shows them, so no corner button is offered there, and the corner does nothing.
TEST_F(PartView, OffersNoCornerButtonWhereTheGraphicsCannotBeMaximised) {
    EXPECT_FALSE(ShowsCornerButton(view, Grab()));
    EXPECT_FALSE(PointsAtCornerButton(view));
}

// A screen of 1280 by 1024, less wide for its height than the one described above, and the Measure
// page. Together they give a layout in which the graphics can be maximised.
class SquareScreen : public PartView {
protected:
    ProgramSpec Machine() const override {
        return {.model = 3000,
                .simulated = true,
                .options = {.splash = false, .screen = Size{1280, 1024}}};
    }
    Page GraphicsPage() const override { return Page::Measure; }
};

TEST_F(SquareScreen, TheCornerButtonMaximisesTheGraphicsAndPutsThemBack) {
    ASSERT_TRUE(ShowsCornerButton(view, Grab()));
    EXPECT_TRUE(PointsAtCornerButton(view));
    const int height = view->height();
    ClickCorner(view);
    ASSERT_TRUE(App().MainFrame().IsGraphMaximized());
    // The flag changes with the click, but the new size arrives through later events, so the
    // height is waited for.
    ASSERT_TRUE(ServeUntil([&] { return view->height() > height; }));
    EXPECT_TRUE(ShowsCornerButton(view, Grab())) << "the button that puts them back";
    // ClickCorner asks the view for the button's place anew, which matters now that the view has
    // another size.
    ClickCorner(view);
    EXPECT_FALSE(App().MainFrame().IsGraphMaximized());
    EXPECT_TRUE(ServeUntil([&] { return view->height() == height; }));
}

TEST_F(PartView, WritesItsAnglesInYellowWhenMaximised) {
    // Counts pure yellow pixels in a strip at the top, from 20 to 149 across and 0 to 19 down,
    // where the angles are written.
    const auto yellowAtTheTop = [&] {
        const QImage image = Grab();
        int yellow = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 150; ++x)
                yellow += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFF00;
        return yellow;
    };
    Settings().windows.showScrollBar = true;
    EXPECT_EQ(yellowAtTheTop(), 0);
    App().MainFrame().SetGraphMaximized(true);
    Doc().GetGraphViewport(0).angles = {12.5, -30, 0};
    // A threshold above zero asks for real text and not a stray pixel, without tying the test to a
    // font.
    EXPECT_GT(yellowAtTheTop(), 20);
    App().MainFrame().SetGraphMaximized(false);
}

TEST_F(PartView, RepaintsAndPicksAThousandSteps) {
    CDraw circle;
    circle.m_wType = EntityType::Circle;
    for (int i = 0; i < 999; ++i) {
        // The circles fill a grid of 37 columns, 5 pixels apart, and 27 rows, 4 pixels apart.
        // Integer division gives the row: circle 38 is in column 1 of row 1, at (-85, -46). With a
        // radius of 6 pixels, neighbours overlap, which makes picking work hard.
        SetPoint(circle, 1,
                 {projection.Units(i % 37 * 5 - 90), projection.Units(i / 37 * 4 - 50), 0});
        SetPoint(circle, 2, {projection.Units(6), 0, 0});
        AddFigure("C" + std::to_string(i), circle);
    }
    // One paint before the clock starts, so the cost of the first one is not counted.
    Grab();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 10;
    for (int i = 0; i < kRounds; ++i) {
        Grab();
        view->PickLine(100 + i, 100);
    }
    const double each =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        kRounds;
    // The time is only printed, so a slow machine cannot fail the test.
    std::printf("a repaint and a pick of 1000 steps: %.1f ms\n", each);
    // Aims at the rightmost point of the first circle. PickLine counts y up from the bottom of the
    // view and PixelOf counts it down from the top, hence the subtraction from the height.
    EXPECT_TRUE(view->PickLine(
        PixelOf({projection.Units(-90 + 6), projection.Units(-50), 0}).x(),
        view->height() - PixelOf({projection.Units(-90 + 6), projection.Units(-50), 0}).y()));
}

class SmallViewports : public PartView {
protected:
    ProgramSpec Machine() const override {
        // The profile text asks for two small viewports beside the main one.
        return {.model = 3000, .simulated = true, .profile = "[Windows]\nMultipleViewport=2\n"};
    }
};

TEST_F(SmallViewports, StandInTheLeftThirdOneAboveTheOther) {
    const int w = view->width();
    const int h = view->height();
    // The main view takes what the integer third leaves: in a view 901 wide it runs from 300 to
    // 901.
    EXPECT_EQ(view->ViewportRect(0), (Rect{w / 3, 0, w, h}));
    EXPECT_EQ(view->ViewportRect(1), (Rect{0, 0, w / 3, h / 2}));
    // Both small views are h / 2 high, so with an odd height the last row belongs to neither: 601
    // gives 0 to 300 and 300 to 600.
    EXPECT_EQ(view->ViewportRect(2), (Rect{0, h / 2, w / 3, 2 * (h / 2)}));
    // Only two small viewports were asked for, so the third has an empty rectangle.
    EXPECT_EQ(view->ViewportRect(3), Rect{});
}

class SecondSeries : public PartView {
protected:
    ProgramSpec Machine() const override {
        return {.model = 2000, .simulated = true, .profile = "[Windows]\nMultipleViewport=2\n"};
    }
};

TEST_F(SecondSeries, HasNoSmallViewports) {
    // The profile asks for the same two viewports as above, but on this model the setting reads
    // back as 0 and the main view keeps the full width.
    EXPECT_EQ(Settings().windows.multipleViewport, 0);
    EXPECT_EQ(view->ViewportRect(0), (Rect{0, 0, view->width(), view->height()}));
}

}  // namespace
}  // namespace kep
