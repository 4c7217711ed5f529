/*
 * Drives the image view as an operator would and compares two records of the outcome: what the
 * engine says about the tool and what pixels the view has drawn. The layout and border rules are
 * plain functions tested from tables; the other tests start the program, mostly on a generated
 * grey picture, and send it mouse, wheel and command events. Three kinds of coordinates meet here:
 * client points, view points that add the scroll and leave out the picture's margin, and image
 * pixels, which are view points divided by the zoom. Engine or settings changes made directly need
 * a repaint before pixels are read.
 */
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "app/document/context_menus.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_layout.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/core/units.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/outline/outline_shapes.h"
#include "platform/drawing/view_window.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

TEST(ImageLayout, CentresWhatIsSmallerAndScrollsWhatIsLarger) {
    struct Case {
        Size client;
        double zoom;
        bool fit;
        double expectedZoom;
        Point offset;
        Size extent;
    };
    const Size image{640, 480};
    // A side shorter than the client is centred and its extent grows to the client: (580 - 480) /
    // 2 = 50. A longer side starts at 0 and keeps its own extent for scrolling. Fitting takes the
    // smaller ratio and ignores the zoom passed in: 320 / 640 = 0.5 beats 400 / 480, which leaves
    // 240 rows and an offset of (400 - 240) / 2 = 80.
    for (const Case& c : {
             Case{{640, 580}, 1.0, false, 1.0, {0, 50}, {640, 580}},
             Case{{500, 480}, 1.0, false, 1.0, {0, 0}, {640, 480}},
             Case{{700, 500}, 2.0, false, 2.0, {0, 0}, {1280, 960}},
             Case{{320, 400}, 1.0, true, 0.5, {0, 80}, {320, 400}},
             Case{{1000, 480}, 3.0, true, 1.0, {180, 0}, {1000, 480}},
         }) {
        const ImageLayout layout = LayoutImage(c.client, image, c.zoom, c.fit);
        EXPECT_DOUBLE_EQ(layout.zoom, c.expectedZoom);
        EXPECT_EQ(layout.offset, c.offset);
        EXPECT_EQ(layout.extent, c.extent);
    }
    // An empty image has no size to scale, so the zoom falls back to 1 whatever was requested.
    EXPECT_EQ(LayoutImage({300, 200}, {}, 2.0, false).zoom, 1.0);
}

// Copies and saves of the view take what the picture covers, each side cut to a multiple of 8.
TEST(ImageLayout, TheViewIsCopiedInWholeEightsOfThePictureItShows) {
    struct Case {
        Size client;
        Size image;
        double zoom;
        Point scrolled;
        Rect expected;
    };
    // In the second row the margins are (800 - 643) / 2 = 78 and (600 - 483) / 2 = 58, and 643 by
    // 483 is cut to 640 by 480, ending at 718 and 538. In the fourth, 1280 by 960 scrolled by 1000
    // and 700 leaves 280 by 260, cut to 280 by 256. A picture of 5 by 7 is below one unit of 8, so
    // its rectangle is empty but keeps the corner.
    for (const Case& c : {
             Case{{643, 483}, {643, 483}, 1.0, {0, 0}, {0, 0, 640, 480}},
             Case{{800, 600}, {643, 483}, 1.0, {0, 0}, {78, 58, 718, 538}},
             Case{{500, 400}, {1280, 1024}, 1.0, {100, 50}, {0, 0, 496, 400}},
             Case{{700, 500}, {640, 480}, 2.0, {1000, 700}, {0, 0, 280, 256}},
             Case{{300, 200}, {5, 7}, 1.0, {0, 0}, {147, 96, 147, 96}},
         }) {
        const ImageLayout layout = LayoutImage(c.client, c.image, c.zoom, false);
        EXPECT_EQ(OutputRect(layout, c.scrolled, c.client), c.expected)
            << c.client.width << " x " << c.client.height;
    }
}

/// A grey picture, so that only the tools are red.
Picture GreyPart(Size size) {
    Picture picture{size, 24};
    // The grey rises by one level per cell of 8 pixels along x and y, between 40 and 159. At (100,
    // 100) it is 40 + 12 + 12 = 64. A picture shown in the wrong place therefore tends to give a
    // different level.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.SetColor(x, y,
                             Color::Grey(static_cast<std::uint8_t>(40 + (x / 8 + y / 8) % 120)));
    return picture;
}

class ImageViewTest : public ProgramTest {
protected:
    // An ASSERT in here ends only this helper and not the calling test, which then goes on without
    // a started program.
    void StartOn(Size picture) {
        const CLeadImage image{GreyPart(picture)};
        const auto path = home / "part.bmp";
        ASSERT_TRUE(image.Save(path));
        Start({.model = 30, .options = {.splash = false, .image = path}});
        // Drawn at once, so that the view has painted the picture before a test measures anything.
        View().Client().repaint();
    }

    // Looked up afresh at each call and dereferenced unchecked, so the program must be running
    // with an image view open.
    static CImageView& View() { return *Doc().FindView<CImageView>(); }

    static void Paint() {
        // Waiting events go first, because they may still change the layout or the scroll that the
        // repaint is to show.
        QApplication::processEvents();
        View().Client().repaint();
    }

    /// The box round every red pixel of the client area.
    static std::optional<Rect> RedBox() {
        // The first paint after the drawing, whether or not the request to draw again has been
        // served; the window system may hold back a repaint, which rendering does not wait for.
        View().Client().grab();
        const Picture shown = View().Window().Client().ToPicture();
        // Right and bottom are exclusive: a single red pixel gives a box one wide and one high.
        // Without red the result stays empty, which some tests rely on.
        std::optional<Rect> box;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.ColorAt(x, y) == kRed) {
                    const Rect pixel{x, y, x + 1, y + 1};
                    box = box ? Rect{std::min(box->left, x), std::min(box->top, y),
                                     std::max(box->right, x + 1), std::max(box->bottom, y + 1)}
                              : pixel;
                }
        return box;
    }

    static Point ToolOnClient() {
        const Point pos = Engine().GetToolPos();
        return {View().ImageToClientX(pos.x), View().ImageToClientY(pos.y)};
    }

    /// The first client point round the tool at which `hit` holds for its view point.
    static std::optional<Point> FindHandle(const std::function<bool(Point)>& hit) {
        const Point centre = ToolOnClient();
        // The engine's hit tests take view points. A client point is converted by leaving out the
        // picture's margin and adding the scroll: client x 100 with margin 0 and scroll 150 is
        // view x 250.
        const Point origin = View().GetViewOrigin();
        const Point offset{View().GetImageLeft(), View().GetImageTop()};
        // Searches outwards along the left and right sides of growing squares. A point is thus
        // tried only if it lies no farther above or below the tool than beside it, which suits
        // handles reached sideways from the centre.
        for (int r = 0; r < 400; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx : {-r, r}) {
                    const Point client = centre + Point{dx, dy};
                    if (hit(client - offset + origin))
                        return client;
                }
        return std::nullopt;
    }

    static void Drag(Point from, Point to) { DragWithLeftButton(View().Client(), from, to); }

    /// The outline on the screen is where the engine's record says the tool is. The rotate
    /// handle sticks out at the start of the tool's long axis.
    static void ExpectOutlineOnTool(double zoom) {
        constexpr int kHandle = 12;
        const auto box = RedBox();
        ASSERT_TRUE(box.has_value());
        const Point centre = ToolOnClient();
        // One image pixel covers zoom client pixels, so the tolerance for rounding has to grow
        // with the zoom.
        const double slack = 3 + zoom;
        // Directions count eighths of a turn, so 2 and 6 are the upright ones. Both leave 2 after
        // the remainder by 4, and the box's height is then the tool's length.
        const bool across = std::abs(std::fmod(Engine().GetToolDirection(), 4.0) - 2.0) < 0.1;
        const int along = across ? box->Height() : box->Width();
        // The engine keeps half sizes: 40 at zoom 2 is an outline of 2 * 40 * 2 = 160 client
        // pixels.
        const double length = 2 * Engine().GetToolSize().x * zoom;
        EXPECT_GE(along, length - slack);
        EXPECT_LE(along, length + kHandle + slack);
        const Point middle = box->Center();
        EXPECT_NEAR(across ? middle.x : middle.y, across ? centre.x : centre.y, slack);
        // The rotate handle lengthens the box at one end only, which shifts its middle along the
        // axis by up to half the handle, 6 pixels. Across the axis there is no such shift.
        EXPECT_NEAR(across ? middle.y : middle.x, across ? centre.y : centre.x,
                    kHandle / 2 + slack);
    }
};

TEST_F(ImageViewTest, ShowsTheOpenedPictureAtItsZoom) {
    StartOn({1280, 1024});
    // The tool is cleared and hidden so that no outline covers the pixels compared below.
    Engine().ClearTool();
    App().Settings().tool.hide = true;
    const Picture expected = GreyPart({1280, 1024});
    Paint();
    const Surface& shown = View().Window().Client();
    // These points have the distinct levels 64, 104 and 145, so a shifted or wrongly scaled
    // picture does not match at all three.
    for (const Point image : {Point{100, 100}, Point{300, 220}, Point{517, 333}}) {
        const Point client{View().ImageToClientX(image.x), View().ImageToClientY(image.y)};
        EXPECT_EQ(shown.GetPixel(client), expected.ColorAt(image.x, image.y));
    }
}

TEST_F(ImageViewTest, DraggingTheToolKeepsEngineAndOutlineTogether) {
    StartOn({1280, 1024});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));

    struct Setting {
        const char* name;
        std::function<void()> choose;
        Point scrolled;
    };
    // The rows build on each other: the program is not restarted, so a zoom chosen in one row
    // stays until another row changes it. The two first rows run at the starting zoom, and the
    // scroll is set anew in each.
    const Setting settings[] = {
        {"zoom 1", [] {}, {0, 0}},
        {"zoom 1, scrolled", [] {}, {150, 120}},
        {"zoom 2, scrolled",
         [this] {
             Command(CommandId::ImageZoomIn);
             Command(CommandId::ImageZoomIn);
         },
         {700, 500}},
        {"fit", [this] { Command(CommandId::ImageZoomFit); }, {0, 0}},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        setting.choose();
        QApplication::processEvents();
        View().ScrollImageTo(setting.scrolled);
        // Taken from the layout, since fitting yields a zoom that depends on the size of the
        // window.
        const double zoom = View().Layout().zoom;
        // Where the view shows it, whatever the scroll.
        const Point origin = View().GetViewOrigin();
        // The middle of the view as an image pixel. With scroll 700, a client 600 wide and zoom 2
        // it is (700 + 300) / 2 = 500.
        Engine().MoveTool({static_cast<int>((origin.x + View().Client().width() / 2) / zoom),
                           static_cast<int>((origin.y + View().Client().height() / 2) / zoom)});
        Engine().RotateTool(0.0);
        Engine().SizeTool(ToolSize{40, 15});
        // The tool was changed on the engine directly, so the view has to be told that its drawing
        // is out of date.
        View().Invalidate();
        ExpectOutlineOnTool(zoom);

        // Move: the tool follows the pointer.
        const Point before = Engine().GetToolPos();
        const Point grip = ToolOnClient();
        Drag(grip, grip + Point{60, -40});
        // The pointer's 60 client pixels are 60 image pixels at zoom 1 and 30 at zoom 2. Rounding
        // to whole pixels may cost one.
        EXPECT_NEAR(Engine().GetToolPos().x - before.x, 60 / zoom, 1.0);
        EXPECT_NEAR(Engine().GetToolPos().y - before.y, -40 / zoom, 1.0);
        ExpectOutlineOnTool(zoom);

        // Size: the right handle goes outwards.
        const auto right = FindHandle([](Point at) {
            // The order matters: GetToolMoveType takes no point, so it is read only after
            // IfToolSize has tested this one.
            return ProgramTest::Engine().IfToolSize(at) &&
                   ProgramTest::Engine().GetToolMoveType() == HandleType::Right;
        });
        ASSERT_TRUE(right.has_value());
        const int width = Engine().GetToolSize().x;
        Drag(*right, *right + Point{30, 0});
        EXPECT_GT(Engine().GetToolSize().x, width);
        ExpectOutlineOnTool(zoom);

        // Turn: a quarter turn counter-clockwise about the centre.
        const auto handle =
            FindHandle([](Point at) { return ProgramTest::Engine().IfPtInToolRotateRect(at); });
        ASSERT_TRUE(handle.has_value());
        const Point centre = ToolOnClient();
        const Point arm = *handle - centre;
        // Turns the arm by a quarter on a screen whose y grows downwards: (50, 0) becomes (0,
        // -50), from the right to straight up. A quarter turn is 2 of the 8 direction units.
        Drag(*handle, centre + Point{arm.y, -arm.x});
        EXPECT_NEAR(Engine().GetToolDirection(), 2.0, 0.1);
        ExpectOutlineOnTool(zoom);
    }
}

// The figure is recorded in every build; only an optimised one is held to a frame of 60 Hz.
TEST_F(ImageViewTest, ADragStepRepaintsWithinAFrame) {
    StartOn({1280, 1024});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Engine().MoveTool({640, 512});
    Engine().SizeTool(ToolSize{60, 20});
    // Puts the tool into the middle of the view, so that the drag below has room and each step has
    // an outline to redraw.
    View().ScrollImageTo({640 - View().Client().width() / 2, 512 - View().Client().height() / 2});
    Paint();
    QWidget* client = &View().Client();
    Point at = ToolOnClient();
    QTest::mousePress(client, Qt::LeftButton, {}, {at.x, at.y});
    constexpr int kSteps = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) {
        // The x steps cancel in pairs while y grows by one, so each step really moves the tool,
        // yet after 50 steps it is only 50 pixels lower.
        at = at + Point{i % 2 == 0 ? 3 : -3, 1};
        // A move event names no button as its cause and lists the left one as held, which is what
        // makes it a drag.
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), client->mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::LeftButton,      {}};
        QApplication::sendEvent(client, &move);
        QApplication::processEvents();  // the merged request to draw again
        // Painting has to finish inside the timed loop. An update left in the queue would not be
        // counted.
        client->repaint();
    }
    // The mean over all steps, so a single slow frame hardly shows in it.
    const double each =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        kSteps;
    QTest::mouseRelease(client, Qt::LeftButton, {}, {at.x, at.y});
    RecordProperty("DragRepaintMilliseconds", std::to_string(each));
    std::printf("a drag step with its repaint: %.2f ms\n", each);
#ifdef NDEBUG
    EXPECT_LT(each, 16.0);
#endif
}

// One notch a step, whatever its size: a degree, or a tenth of one while the button is held.
TEST_F(ImageViewTest, TheWheelTurnsTheToolByADegree) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Engine().MoveTool({320, 240});
    Engine().RotateTool(0.0);
    Paint();
    QWidget* client = &View().Client();
    const QPointF corner{30, 30};
    // Builds one wheel event with a given angle and held buttons and delivers it directly. The
    // pointer is in a corner, away from the tool, since turning does not depend on hovering over
    // it.
    const auto notch = [&](int delta, Qt::MouseButtons held = Qt::NoButton) {
        QWheelEvent wheel{corner, client->mapToGlobal(corner), {},   {0, delta}, held,
                          {},     Qt::NoScrollPhase,           false};
        QApplication::sendEvent(client, &wheel);
    };
    notch(-120);
    // A degree is 8 / 360 = 1 / 45 of a direction unit. Turning back from 0 wraps to just below 8
    // and does not go negative.
    EXPECT_NEAR(Engine().GetToolDirection(), 8.0 - 1.0 / 45, 1e-9);
    // Deltas of 240 and 15 each count as one degree. From one degree below zero, two steps up end
    // one degree above it.
    notch(240);
    notch(15);
    EXPECT_NEAR(Engine().GetToolDirection(), 1.0 / 45, 1e-9);

    QTest::mousePress(client, Qt::LeftButton, {}, corner.toPoint());
    // A tenth of a degree is 1 / 450. One step up and then two down leave the tool a tenth below
    // the starting degree.
    notch(120, Qt::LeftButton);
    EXPECT_NEAR(Engine().GetToolDirection(), 1.0 / 45 + 1.0 / 450, 1e-9);
    notch(-120, Qt::LeftButton);
    notch(-120, Qt::LeftButton);
    EXPECT_NEAR(Engine().GetToolDirection(), 1.0 / 45 - 1.0 / 450, 1e-9);
    QTest::mouseRelease(client, Qt::LeftButton, {}, corner.toPoint());
}

// Wherever the picture is zoomed and scrolled, the tool moves by the image pixels that the
// pointer crossed, and turns back to where it was after a whole turn round its centre.
TEST_F(ImageViewTest, TheToolFollowsThePointerToThePixelAtEveryZoom) {
    StartOn({1280, 1024});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    // The inverse of ImageToClientX and ImageToClientY, rounded to the nearest image pixel: at
    // zoom 2, view x 301 is 150.5 and becomes 151.
    const auto imageAt = [](Point client) {
        const Point view =
            client - Point{View().GetImageLeft(), View().GetImageTop()} + View().GetViewOrigin();
        const double zoom = View().Layout().zoom;
        return Point{static_cast<int>(std::lround(view.x / zoom)),
                     static_cast<int>(std::lround(view.y / zoom))};
    };
    struct Setting {
        const char* name;
        CommandId zoom;
        int times;
    };
    // The zooms accumulate. Full size resets what fitting chose, two steps in follow, and the last
    // row adds one more to those.
    for (const Setting& setting :
         {Setting{"fit", CommandId::ImageZoomFit, 1}, Setting{"1:1", CommandId::ImageZoomFull, 1},
          Setting{"zoomed in", CommandId::ImageZoomIn, 2},
          Setting{"zoomed in more", CommandId::ImageZoomIn, 1}}) {
        SCOPED_TRACE(setting.name);
        for (int i = 0; i < setting.times; ++i)
            Command(setting.zoom);
        QApplication::processEvents();
        View().ScrollImageTo({130, 90});
        const Point middle{View().Client().width() / 2, View().Client().height() / 2};
        Engine().MoveTool(imageAt(middle));
        Engine().RotateTool(0.0);
        Engine().SizeTool(ToolSize{30, 12});
        Paint();
        for (const Point by : {Point{37, -23}, Point{-61, 45}, Point{3, 1}}) {
            // Gripped a little off the centre, so a tool that jumped to put its centre under the
            // pointer would be noticed.
            const Point grip = ToolOnClient() + Point{2, 1};
            const Point before = Engine().GetToolPos();
            DragWithLeftButton(View().Client(), grip, grip + by, 7);
            // Exact, because both ends are rounded before subtracting. At zoom 2, moving from view
            // x 101 to 104 goes from pixel 51 to 52, one pixel, whereas rounding 3 / 2 by itself
            // would give two.
            EXPECT_EQ(Engine().GetToolPos() - before, imageAt(grip + by) - imageAt(grip))
                << by.x << ", " << by.y << " at zoom " << View().Layout().zoom;
        }

        // A side handle brings the tool's edge to the pixel under the pointer.
        const auto right = FindHandle([](Point at) {
            return ProgramTest::Engine().IfToolSize(at) &&
                   ProgramTest::Engine().GetToolMoveType() == HandleType::Right;
        });
        ASSERT_TRUE(right.has_value());
        DragWithLeftButton(View().Client(), *right, *right + Point{41, 0}, 5);
        // Position plus half width is the right edge, which has to land on the pixel under the
        // released pointer.
        EXPECT_EQ(Engine().GetToolPos().x + Engine().GetToolSize().x,
                  imageAt(*right + Point{41, 0}).x);

        const auto handle =
            FindHandle([](Point at) { return ProgramTest::Engine().IfPtInToolRotateRect(at); });
        ASSERT_TRUE(handle.has_value());
        const Point centre = ToolOnClient();
        const Point arm = *handle - centre;
        const double radius = std::hypot(arm.x, arm.y);
        const double start = std::atan2(arm.y, arm.x);
        QWidget* client = &View().Client();
        QTest::mousePress(client, Qt::LeftButton, {}, {handle->x, handle->y});
        constexpr int kSteps = 24;
        // Walks a circle round the tool in 24 steps of 15 degrees, because the turn is followed
        // from step to step; a single jump back to the start would show no turning.
        for (int i = 1; i <= kSteps; ++i) {
            // Counter-clockwise on the screen, whose rows count downwards.
            const double angle = start - 2 * std::numbers::pi * i / kSteps;
            // The last step uses the handle's own point and not a computed one, so that rounding
            // of sine and cosine cannot leave a remainder in the final direction.
            const Point at =
                i == kSteps
                    ? *handle
                    : centre + Point{static_cast<int>(std::lround(radius * std::cos(angle))),
                                     static_cast<int>(std::lround(radius * std::sin(angle)))};
            QMouseEvent move{
                QEvent::MouseMove, QPointF(at.x, at.y), client->mapToGlobal(QPointF(at.x, at.y)),
                Qt::NoButton,      Qt::LeftButton,      {}};
            QApplication::sendEvent(client, &move);
            const double direction = Engine().GetToolDirection();
            EXPECT_GE(direction, 0.0);
            EXPECT_LT(direction, 8.0);
            // Six of 24 steps are a quarter turn, 2 direction units. It is only near 2 because the
            // points of the circle are rounded to pixels.
            if (i == kSteps / 4) {
                EXPECT_NEAR(direction, 2.0, 0.1);
            }
        }
        QTest::mouseRelease(client, Qt::LeftButton, {}, {handle->x, handle->y});
        // Adding a half before the remainder lets 0 and a value just under 8 count as the same
        // direction: 7.9999999999 + 0.5 wraps to about 0.5, as does 0 + 0.5.
        EXPECT_NEAR(std::fmod(Engine().GetToolDirection() + 0.5, 8.0), 0.5, 1e-9);
    }
}

// A double click teaches the tool's step only well inside the picture.
TEST_F(ImageViewTest, ADoubleClickNearTheBorderTeachesNothing) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Crosshair));
    Paint();
    const Point corner{View().GetImageLeft(), View().GetImageTop()};
    const int steps = Engine().GetTotal();
    // Each point lies less than 20 pixels from at least one side: 630 is 10 from the right edge,
    // 470 is 10 from the bottom, and (19, 19) misses by one pixel on both axes.
    for (const Point near :
         {Point{10, 240}, Point{320, 10}, Point{630, 240}, Point{320, 470}, Point{19, 19}}) {
        const Point at = corner + near;
        QTest::mouseDClick(&View().Client(), Qt::LeftButton, {}, {at.x, at.y});
        EXPECT_EQ(Engine().GetTotal(), steps) << near.x << ", " << near.y;
    }
    // Exactly 20 pixels from the left and, with 480 - 460, from the bottom. The limit itself
    // counts as inside.
    const Point inside = corner + Point{20, 460};
    QTest::mouseDClick(&View().Client(), Qt::LeftButton, {}, {inside.x, inside.y});
    EXPECT_EQ(Engine().GetTotal(), steps + 1);
}

// On the Inspection edition a double click outside a teach records the stage's place as a Move To
// step, named as the first of its kind is named in an empty program, and the next after it.
TEST_F(ImageViewTest, TheInspectionEditionsDoubleClicksNameTheirMoveStepsFromOne) {
    const CLeadImage image{GreyPart({640, 480})};
    ASSERT_TRUE(image.Save(home / "part.bmp"));
    // Started by hand because StartOn does not take a type code.
    Start({.model = 30,
           .typeCode = Edition::Inspection,
           .options = {.splash = false, .image = home / "part.bmp"}});
    Paint();
    ASSERT_EQ(Engine().GetTotal(), 0);
    const Point inside = Point{View().GetImageLeft(), View().GetImageTop()} + Point{320, 240};
    for (const char* name : {"Move1", "Move2"}) {
        QTest::mouseDClick(&View().Client(), Qt::LeftButton, {}, {inside.x, inside.y});
        // The fifth character of the name is its digit, so Move1 expects one step in the program
        // and Move2 expects two.
        ASSERT_EQ(Engine().GetTotal(), name[4] - '0');
        EXPECT_EQ(Engine().GetItem(Engine().GetTotal() - 1)->m_strName, name);
    }
    Window().Screenshot("inspection_move_steps");
}

TEST_F(ImageViewTest, AFailedBallRunKeepsThePixelSize) {
    StartOn({640, 480});
    // The later comparison is exact and not within a tolerance, because a failed run must not
    // write the pixel size at all, not even to nearly the same value.
    const double x = Engine().GetControl().pixelX;
    const double y = Engine().GetControl().pixelY;
    View().CalibrateOnBall(std::nullopt);  // no dialog is expected
    EXPECT_THAT(desktop.TakeMessages(), ::testing::ElementsAre("Run tool failed"));
    EXPECT_EQ(Engine().GetControl().pixelX, x);
    EXPECT_EQ(Engine().GetControl().pixelY, y);
}

TEST_F(ImageViewTest, ABallOfKnownSizeGivesThePixelSize) {
    StartOn({640, 480});
    Engine().GetControl().unitFactor = 25.4;  // millimetres
    // Selects the lens whose entry receives the pixel size too, besides the engine's own control
    // record.
    Settings().optics.curLens = 2;
    // 200 pixels across a ball of 2.54 by 2.032 mm: 0.0005 and 0.0004 inch a pixel.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({Id::Value, 0}, "2.54");
        dialog.Type({Id::Value, 1}, "2.032");
        dialog.Ok();
    });
    // The dialog opens inside this call, so its answers have to be queued beforehand. For x, 2.54
    // / 25.4 = 0.1 inch over 200 pixels is 0.0005; for y, 0.08 inch over 200 is 0.0004.
    View().CalibrateOnBall(200.0);
    EXPECT_NEAR(Engine().GetControl().pixelX, 0.0005, 1e-12);
    EXPECT_NEAR(Engine().GetControl().pixelY, 0.0004, 1e-12);
    EXPECT_NEAR(Settings().optics.lenses[2].pixelX, 0.0005, 1e-12);

    // Cancel, or a size that is not above 0, changes nothing.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    // A diameter of 100 pixels differs from the first run, so an accepted result would be likely
    // to show in the pixel size.
    View().CalibrateOnBall(100.0);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type({Id::Value, 0}, "0");
        dialog.Ok();
    });
    View().CalibrateOnBall(100.0);
    EXPECT_NEAR(Engine().GetControl().pixelX, 0.0005, 1e-12);
}

TEST(EdgeJog, JogsTowardsTheBorderThatIsPressed) {
    const Size image{640, 480};
    struct Case {
        Point at;
        Point jog;
    };
    // The first component is -1 at the left edge and 1 at the right. The second is 1 at the top
    // and -1 at the bottom, opposite to the image rows. A corner sets both, and the point (20,
    // 460), 20 pixels from two sides, already sets neither.
    for (const Case& c : {
             Case{{5, 5}, {-1, 1}},
             Case{{5, 470}, {-1, -1}},
             Case{{5, 240}, {-1, 0}},
             Case{{630, 5}, {1, 1}},
             Case{{630, 470}, {1, -1}},
             Case{{320, 5}, {0, 1}},
             Case{{630, 240}, {1, 0}},
             Case{{320, 470}, {0, -1}},
             Case{{320, 240}, {0, 0}},
             Case{{20, 460}, {0, 0}},
         }) {
        EXPECT_EQ(EdgeJogDirections(c.at, image), c.jog) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(ImageViewTest, TheToolsHandlesShowOurOwnCursors) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Engine().MoveTool({320, 240});
    Engine().RotateTool(0.0);
    Paint();
    QWidget* client = &View().Client();
    // A move without a held button is mere hovering. The cursor is read straight after, as the
    // event is handled before sendEvent returns.
    const auto cursorOver = [client](Point at) {
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), client->mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::NoButton,        {}};
        QApplication::sendEvent(client, &move);
        return client->cursor();
    };
    const QCursor body = cursorOver(ToolOnClient());
    EXPECT_EQ(body.shape(), Qt::BitmapCursor);
    EXPECT_EQ(body.hotSpot(), QPoint(16, 16));
    const auto turn =
        FindHandle([](Point at) { return ProgramTest::Engine().IfPtInToolRotateRect(at); });
    ASSERT_TRUE(turn.has_value());
    const QCursor rotate = cursorOver(*turn);
    EXPECT_EQ(rotate.shape(), Qt::BitmapCursor);
    // Both cursors report the shape BitmapCursor, so only their pictures can tell them apart.
    EXPECT_NE(rotate.pixmap().toImage(), body.pixmap().toImage());
    EXPECT_EQ(cursorOver({5, 5}).shape(), Qt::ArrowCursor);
}

TEST_F(ImageViewTest, PreviewsADistanceBetweenTheToolsOfItsSources) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    // Adds a step to the program, with a tool of its own if a place is given. AddTool stores the
    // active tool as it stands, so the tool has to be moved first. The distance step passes no
    // place and depends on its named sources alone.
    const auto step = [](std::string name, StepKind kind, std::vector<std::string> sources,
                         std::optional<Point> tool) {
        CItem item;
        item.m_strName = std::move(name);
        item.m_wKind = kind;
        item.m_arrName = std::move(sources);
        if (tool) {
            Engine().MoveTool(*tool);
            item.m_dwTool = Engine().AddTool();
        }
        Engine().AddItem(std::move(item));
    };
    step("A", StepKind::Point, {}, Point{200, 240});
    step("B", StepKind::Point, {}, Point{440, 240});
    step("D", StepKind::MeasureDistance, {"A", "B"}, std::nullopt);
    Settings().tool.hide = true;
    const auto shownAt = [](Point image) {
        View().Invalidate();
        Paint();
        return View().Window().Client().GetPixel(
            {View().ImageToClientX(image.x), View().ImageToClientY(image.y)});
    };
    // The midpoint of the two tools, (200 + 440) / 2 = 320, lies on the connecting line. It is
    // checked first with the preview off, so that blue found later comes from the setting.
    EXPECT_NE(shownAt({320, 240}), kBlue);

    Settings().display.drawMeasure = 1;
    EXPECT_EQ(shownAt({320, 240}), kBlue);
    // Three rows off the connecting line at y 240, so that the line's blue does not cover the
    // cross.
    EXPECT_EQ(shownAt({200, 243}), kRed);  // the cross on a source's tool
    EXPECT_EQ(shownAt({440, 237}), kRed);
}

// A circle is drawn through the tools of at least three sources; with two only their crosses show.
TEST_F(ImageViewTest, PreviewsACircleOnlyThroughThreeTools) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    // The three points lie on a circle about (320, 240) with radius 120, whose lowest point is
    // therefore (320, 360).
    for (const auto& [name, at] : {std::pair{"A", Point{200, 240}}, std::pair{"B", Point{440, 240}},
                                   std::pair{"E", Point{320, 120}}}) {
        CItem item;
        item.m_strName = name;
        item.m_wKind = StepKind::Point;
        Engine().MoveTool(at);
        item.m_dwTool = Engine().AddTool();
        Engine().AddItem(std::move(item));
    }
    CItem circle;
    circle.m_strName = "C";
    circle.m_wKind = StepKind::MeasureCircle;
    Engine().AddItem(std::move(circle));
    Settings().tool.hide = true;
    Settings().display.drawMeasure = 1;
    const auto blueBelowTheMiddle = [] {
        View().Invalidate();
        Paint();
        int blue = 0;
        // Looks through eleven rows round the expected 360, which leaves room for rounding of the
        // fitted circle.
        for (int y = 355; y <= 365; ++y)
            blue += View().Window().Client().GetPixel(
                        {View().ImageToClientX(320), View().ImageToClientY(y)}) == kBlue;
        return blue;
    };
    // Points at the item inside the program, so changing its sources here is enough for the next
    // drawing to use them.
    CItem& fitted = *Engine().GetItem(Engine().GetTotal() - 1);
    fitted.m_arrName = {"A", "B", "E"};
    EXPECT_GT(blueBelowTheMiddle(), 0) << "the circle's foot at (320, 360)";
    fitted.m_arrName = {"A", "B"};
    EXPECT_EQ(blueBelowTheMiddle(), 0);
    EXPECT_EQ(
        View().Window().Client().GetPixel({View().ImageToClientX(200), View().ImageToClientY(243)}),
        kRed);
}

TEST_F(ImageViewTest, TheMeasuringTemplateIsDraggedAloneAndFilesWhatItMeasures) {
    StartOn({640, 480});
    Settings().vision.measureTemplate = CMeasTemplate::kLine;
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().pixelX = Engine().GetControl().pixelY = 0.001;
    // The values are those of the last drawing, which a grab makes sure of.
    const auto drawn = [] {
        Paint();
        View().Client().grab();
    };
    drawn();
    // A reference to the view's own template, so its handles and values reflect the latest drawing
    // without being fetched again.
    const CMeasTemplate& measure = View().MeasuringTemplate();
    const auto onClient = [](Point image) {
        return Point{View().ImageToClientX(image.x), View().ImageToClientY(image.y)};
    };
    const Point tool = Engine().GetToolPos();
    const Point second = measure.GetSecondHandle();
    // The press below is off the handle by (2, 1), but this target is not. The handle is thus
    // expected at the pointer itself and does not keep the offset of the grip.
    const Point released = onClient(second) + Point{62, -99};
    Drag(onClient(second) + Point{2, 1}, released);
    drawn();
    const Point shown = onClient(measure.GetSecondHandle());
    EXPECT_NEAR(shown.x, released.x, 1) << "the handle comes to the pointer";
    EXPECT_NEAR(shown.y, released.y, 1);
    EXPECT_EQ(Engine().GetToolPos(), tool) << "the tool under the handle stays";

    const Point first = measure.GetFirstHandle();
    const Point along = measure.GetSecondHandle() - first;
    // Image pixels times 0.001 inch. The template shows this times 25.4, while the filed result
    // keeps the inches.
    const double length = std::hypot(along.x, along.y) * 0.001;
    EXPECT_NEAR(measure.GetValue(2), length * 25.4, 1e-9) << "shown in millimetres";
    ASSERT_TRUE(IsEnabled(CommandId::AddTemplateResult));
    EXPECT_THAT(OfferedCommands(ContextMenuEntries(ContextMenu::SecondImage)),
                testing::Contains(CommandId::AddTemplateResult));
    // The count before filing is also the index of the result that is about to be added.
    const int before = Engine().GetResultTotal();
    Command(CommandId::AddTemplateResult);
    ASSERT_EQ(Engine().GetResultTotal(), before + 1);
    const CResult& filed = *Engine().GetResult(before);
    EXPECT_EQ(filed.m_strName, "Template");
    EXPECT_EQ(filed.m_strTitle, "L");
    EXPECT_NEAR(filed.m_dActual, length, 1e-9) << "kept in inches";

    Settings().vision.measureTemplate = CMeasTemplate::kBox;
    drawn();
    Command(CommandId::AddTemplateResult);
    const CResult& ratio = *Engine().GetResult(before + 1);
    EXPECT_EQ(ratio.m_strTitle, "Ratio");
    // The box is spanned by the same two handles, whose places outlast the change of template. Its
    // ratio is height over width, and the factor 1.0 keeps the division from being done in
    // integers.
    EXPECT_NEAR(ratio.m_dActual, std::abs(along.y * 1.0 / along.x), 1e-9);

    Settings().vision.measureTemplate = 0;
    // Zero selects no template: the command is disabled, it leaves the context menu, and the
    // handles no longer react to a drag.
    EXPECT_FALSE(IsEnabled(CommandId::AddTemplateResult));
    EXPECT_THAT(OfferedCommands(ContextMenuEntries(ContextMenu::SecondImage)),
                testing::Not(testing::Contains(CommandId::AddTemplateResult)));
    Drag(onClient(first), onClient(first) + Point{30, 30});
    EXPECT_EQ(measure.GetFirstHandle(), first) << "switched off, it keeps its place";
}

TEST_F(ImageViewTest, WithoutACameraTellsWhereAPictureComesFrom) {
    Start({.model = 30});
    Settings().system.imageSource = ImageSource::Camera;  // Live, with no camera fitted
    View().Invalidate();
    Paint();
    const Surface& shown = View().Window().Client();
    const Point corner{View().GetImageLeft(), View().GetImageTop()};
    // A point near the corner lies outside the text and shows the plain background.
    EXPECT_EQ(shown.GetPixel(corner + Point{5, 5}), kMagenta);
    int written = 0;
    // Counts black pixels in the band that holds the text. A low threshold suffices, since the
    // exact number depends on the font.
    for (int y = 230; y < 260; ++y)
        for (int x = 10; x < 300; ++x)
            written += shown.GetPixel(corner + Point{x, y}) == kBlack;
    EXPECT_GT(written, 50);
}

TEST_F(ImageViewTest, BringsAToolThatLeftTheViewBackToItsMiddle) {
    StartOn({1280, 1024});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Command(CommandId::ImageZoomIn);
    Command(CommandId::ImageZoomIn);
    QApplication::processEvents();
    View().ScrollImageTo({0, 0});
    // With the view scrolled to its origin and zoomed in, this place is far beyond the right and
    // lower edges.
    Engine().MoveTool({1200, 1000});
    View().OnUpdate(Hint::Everything, {});
    EXPECT_FALSE(View().IsToolVisible());  // only when asked for

    // The same update now also moves the tool, since this setting asks for it. The tool is moved
    // and not the scroll, so it ends in the middle of what was already shown.
    Settings().tool.visualToolAtEdit = 1;
    View().OnUpdate(Hint::Everything, {});
    EXPECT_TRUE(View().IsToolVisible());
    const Point middle{View().Client().width() / 2, View().Client().height() / 2};
    EXPECT_NEAR(ToolOnClient().x, middle.x, 1);
    EXPECT_NEAR(ToolOnClient().y, middle.y, 1);
}

TEST_F(ImageViewTest, DropsLiveFramesWithinTheRefreshInterval) {
    StartOn({64, 48});
    Settings().vision.refreshInterval = 0.5;
    const auto frameOf = [](std::uint8_t level) {
        return std::make_shared<const Picture>(Size{64, 48}, 24, level);
    };
    // The test frames are of one level throughout, so the first byte identifies the frame on show.
    const auto shownLevel = [] { return View().LiveFrame()->Bytes()[0]; };
    View().ShowFrame(frameOf(50));
    EXPECT_EQ(shownLevel(), 50);
    // The second frame comes 0.2 seconds after the first, inside the interval of 0.5, and is
    // dropped. After 0.4 more the interval is over. The frame is then handed in again, as a
    // dropped one is not kept for later.
    Sleep(200ms);
    View().ShowFrame(frameOf(90));
    EXPECT_EQ(shownLevel(), 50);
    Sleep(400ms);
    View().ShowFrame(frameOf(90));
    EXPECT_EQ(shownLevel(), 90);
}

TEST_F(ImageViewTest, ZoomingKeepsThePointInTheMiddleOfTheView) {
    StartOn({1280, 1024});
    Command(CommandId::ImageZoomIn);
    Command(CommandId::ImageZoomIn);
    QApplication::processEvents();
    const Size client{View().Client().width(), View().Client().height()};
    View().ScrollImageTo({400, 300});
    // The image point in the middle of the client. With scroll 400, half a client width of 300, no
    // margin and zoom 2 it is 700 / 2 = 350.
    const auto middleOfView = [&] {
        const Point view = View().GetViewOrigin() + Point{client.width / 2, client.height / 2} -
                           Point{View().GetImageLeft(), View().GetImageTop()};
        return std::pair{view.x / View().Layout().zoom, view.y / View().Layout().zoom};
    };
    const auto [x, y] = middleOfView();
    Command(CommandId::ImageZoomIn);
    QApplication::processEvents();
    const auto [zoomedX, zoomedY] = middleOfView();
    // The scroll is in whole view pixels, so the middle can be off by a fraction of an image
    // pixel.
    EXPECT_NEAR(zoomedX, x, 1.0);
    EXPECT_NEAR(zoomedY, y, 1.0);
}

TEST_F(ImageViewTest, ShowAllDrawsTheTaughtToolsEvenWithTheToolHidden) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Engine().MoveTool({160, 120});
    Engine().RotateTool(0.0);
    Engine().SizeTool(ToolSize{30, 10});
    ASSERT_NE(Engine().AddTool(), 0u);
    // The stored tool stays at (160, 120) while the active one moves away, so the place of any red
    // tells which of the two was drawn.
    Engine().MoveTool({480, 360});
    Settings().tool.hide = true;
    View().Invalidate();
    EXPECT_FALSE(RedBox().has_value());

    Doc().SetShowAllTools(true);
    View().Invalidate();
    const auto box = RedBox();
    ASSERT_TRUE(box.has_value());
    const Point stored{View().ImageToClientX(160), View().ImageToClientY(120)};
    // With the active tool hidden, the red box has to surround the stored tool and leave out the
    // active one's place.
    EXPECT_TRUE(box->Contains(stored));
    EXPECT_FALSE(box->Contains({View().ImageToClientX(480), View().ImageToClientY(360)}));
}

// A live camera keeps the marks of the tools drawn over its video: Show All puts every taught
// tool there beside the active one, not each in place of the one before. A maximised picture
// shows the active tool alone, and no mark where it stood before it moved; once Show All is off
// the taught tools go again and the active tool is back where it stood.
TEST_F(ImageViewTest, ShowAllOverTheLiveVideoKeepsEveryTaughtToolAndTheActiveOne) {
    Start({.model = 3000, .simulated = true});
    ASSERT_TRUE(Settings().IsLiveSource());
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Engine().RotateTool(0.0);
    Engine().SizeTool(ToolSize{30, 10});
    const Point taught[] = {{160, 120}, {480, 120}};
    for (const Point at : taught) {
        Engine().MoveTool(at);
        ASSERT_NE(Engine().AddTool(), 0u);
    }
    const Point active{320, 360};
    Engine().MoveTool(active);
    // Looks for red within 20 pixels of an image point, skipping what falls outside the surface.
    // The places used below are far enough apart for their windows not to overlap at full size.
    const auto redNear = [](Point at) {
        const Picture shown = View().Window().Client().ToPicture();
        const Point centre{View().ImageToClientX(at.x), View().ImageToClientY(at.y)};
        for (int y = centre.y - 20; y <= centre.y + 20; ++y)
            for (int x = centre.x - 20; x <= centre.x + 20; ++x)
                if (x >= 0 && y >= 0 && x < shown.Width() && y < shown.Height() &&
                    shown.ColorAt(x, y) == kRed)
                    return true;
        return false;
    };
    const auto shows = [&](std::initializer_list<Point> present,
                           std::initializer_list<Point> absent) {
        // Live video and its marks are drawn as frames arrive, so the view is painted repeatedly
        // until the wanted and the unwanted marks agree in the same picture, or the waiting ends
        // without success.
        return ServeUntil([&] {
            Paint();
            return std::ranges::all_of(present, redNear) && std::ranges::none_of(absent, redNear);
        });
    };
    ASSERT_TRUE(shows({active}, {taught[0], taught[1]}));

    Command(CommandId::ShowAllTools);
    EXPECT_TRUE(shows({active, taught[0], taught[1]}, {}));

    Command(CommandId::MaximizeImage);
    ASSERT_TRUE(Doc().IsImageMaximized());
    EXPECT_TRUE(shows({active}, {taught[0], taught[1]}));
    // Between the two taught tools and 160 pixels from each, so a mark here cannot be mistaken for
    // one of theirs.
    const Point moved{active.x, 120};
    Engine().MoveTool(moved);
    EXPECT_TRUE(shows({moved}, {active}));
    Command(CommandId::MaximizeImage);
    EXPECT_TRUE(shows({moved, taught[0], taught[1]}, {active}));

    // Switching off gives the tools back their settings from before, the active one its place.
    Command(CommandId::ShowAllTools);
    EXPECT_TRUE(shows({active}, {taught[0], taught[1], moved}));
}

// Rising shows the levels along the crosshair's row, rising from the picture's foot; Falling those
// along its column, from the picture's left edge; both at half scale and unzoomed.
TEST_F(ImageViewTest, TheCrosshairShowsTheGreyProfileOfItsRowOrColumn) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Crosshair));
    Engine().MoveTool({320, 200});
    Settings().tool.hide = true;
    const Picture picture = GreyPart({640, 480});
    for (const Polarity polarity : {Polarity::Rising, Polarity::Falling}) {
        Engine().SetToolPolarity(polarity);
        View().Invalidate();
        Paint();
        const Surface& shown = View().Window().Client();
        const Point corner =
            Point{View().GetImageLeft(), View().GetImageTop()} - View().GetViewOrigin();
        // For the row at x 17 the level is 40 + 2 + 25 = 67, and 67 / 2 = 33 puts the point at y
        // 480 - 33 = 447. For the column at y 17 it is 40 + 40 + 2 = 82, so the point is at x 41.
        for (const int along : {17, 250, 401}) {
            const bool row = polarity == Polarity::Rising;
            const int level = (row ? picture.ColorAt(along, 200) : picture.ColorAt(320, along)).red;
            const Point at = row ? Point{along, 480 - level / 2} : Point{level / 2, along};
            EXPECT_EQ(shown.GetPixel(corner + at), kRed) << (row ? "row " : "column ") << along;
        }
    }
}

// The focus tool's scores along its last sweep stand over a red axis 20 pixels above the view's
// foot, two pixels a sample, the largest 100 pixels high, with a mark at the sharpest sample.
TEST_F(ImageViewTest, TheFocusToolShowsItsCurveAtTheFootOfTheView) {
    const auto path = home / "part.bmp";
    ASSERT_TRUE(CLeadImage{GreyPart({640, 480})}.Save(path));
    Start({.model = 3000, .simulated = true, .options = {.splash = false, .image = path}});
    ASSERT_GT(Engine().GetAxes(), 2);
    ASSERT_TRUE(Engine().EditTool(ToolType::Focus));
    Settings().tool.hide = true;
    // Fills the tool with 60 samples as a finished sweep would leave them: a tent with its top at
    // sample 25, falling to half at sample 0. The peak is set separately, so that it can be left
    // out.
    const auto sweep = [](double top, int peak) {
        CTool& tool = *Engine().GetTool();
        tool.m_pEdge.clear();
        for (int i = 0; i < 60; ++i)
            tool.m_pEdge.push_back({top * (1 - std::abs(i - 25) / 50.0), 0.1 * i});
        FocusToolResult{tool}.SetPeak(peak);
        View().Invalidate();
        Paint();
        return View().Window().Client().ToPicture();
    };
    const Picture shown = sweep(8.0, 25);
    // Sample i stands at x 20 + 2 * i. The 60 samples take 120 pixels, so the axis ends near 140,
    // and sample 25 is at 70.
    const int foot = shown.Height() - 20;
    for (const int x : {20, 80, 139})
        EXPECT_EQ(shown.ColorAt(x, foot), kRed) << "the axis at " << x;
    EXPECT_NE(shown.ColorAt(141, foot), kRed) << "the axis ends with the samples";
    EXPECT_EQ(shown.ColorAt(70, foot - 100), kGreen) << "the sharpest sample, 100 high";
    EXPECT_EQ(shown.ColorAt(20, foot - 50), kGreen) << "the first, half as sharp";
    // Forty pixels up at x 70 is between the axis and the curve's top at 100, so red here can only
    // belong to the mark.
    EXPECT_EQ(shown.ColorAt(70, foot - 40), kRed) << "the mark at the sharpest sample";

    EXPECT_NE(sweep(8.0, -1).ColorAt(70, foot - 40), kRed) << "no mark without a peak";
    const Picture flat = sweep(0.0009, 25);
    EXPECT_NE(flat.ColorAt(80, foot), kRed) << "nothing for a curve below 0.001";
}

TEST_F(ImageViewTest, APressOnTheBorderJogsTheStageUntilTheRelease) {
    Start({.model = 3000, .simulated = true});
    Settings().motion.moveOnImage = 1;
    QApplication::processEvents();
    QWidget* client = &View().Client();
    // Five pixels inside the upper left corner, where both axes jog: x downwards and y upwards, as
    // in the table for EdgeJogDirections.
    const QPoint corner{View().GetImageLeft() + 5, View().GetImageTop() + 5};
    const StagePosition start = *Stage().FlyPos();
    QTest::mousePress(client, Qt::LeftButton, {}, corner);
    // The button stays down meanwhile, as the motion lasts only until the release.
    Sleep(300ms);
    const StagePosition moving = *Stage().FlyPos();
    EXPECT_LT(moving[0], start[0]);
    EXPECT_GT(moving[1], start[1]);
    QTest::mouseRelease(client, Qt::LeftButton, {}, corner);
    // Gives the axes time to come to rest. Two equal readings half a second apart then show that
    // the stage has stopped.
    Sleep(500ms);
    const StagePosition stopped = *Stage().FlyPos();
    Sleep(500ms);
    EXPECT_EQ(*Stage().FlyPos(), stopped);
}

// The comparison page's box is sized by the screen, not by the picture: where the picture at the
// chosen zoom would not fit it, the whole picture is shown smaller, in its own shape, and the
// zoom chosen for the other pages stays.
TEST_F(ImageViewTest, TheComparisonPageShowsTheWholePictureOnASmallScreen) {
    const CLeadImage image{GreyPart({640, 480})};
    const auto path = home / "part.bmp";
    ASSERT_TRUE(image.Save(path));
    Start({.model = 30, .options = {.splash = false, .image = path, .screen = Size{1366, 768}}});
    CMainFrame& frame = Doc().MainFrame();
    // Restored before resizing, because a maximised window need not take the requested size.
    frame.showNormal();
    frame.resize(1366, 768);
    const auto shownOn = [&frame](Page page) {
        frame.ShowPage(page);
        Paint();
        return View().Layout();
    };

    const ImageLayout comparison = shownOn(Page::Comparison);
    const Size client{View().Client().width(), View().Client().height()};
    // The test means something only if the picture does not fit at full size, so this is settled
    // first.
    ASSERT_LT(client.height, 480) << "the box is smaller than the picture on this screen";
    EXPECT_LE(comparison.shown.width, client.width);
    EXPECT_LE(comparison.shown.height, client.height);
    EXPECT_NEAR(comparison.shown.width * 3.0 / 4.0, comparison.shown.height, 1.0);
    // At least one side has to reach the client to within a pixel. In a client of 500 by 300 the
    // picture becomes 400 by 300: the differences are -100 and 0, and the larger one passes.
    EXPECT_GE(
        std::max(comparison.shown.width - client.width, comparison.shown.height - client.height),
        -1)
        << "as large as fits";
    EXPECT_EQ(Settings().imageZoomIndex, kFullSizeZoom);

    EXPECT_EQ(shownOn(Page::Measure).zoom, 1.0);
    // Bars that a smaller pane needed on the way go once the picture fits again: the room that
    // they take does not keep them.
    const auto bars = View().findChildren<QScrollBar*>();
    EXPECT_TRUE(std::none_of(bars.begin(), bars.end(),
                             [](const QScrollBar* bar) { return bar->isVisible(); }));
    EXPECT_EQ(View().Layout().shown, (Size{640, 480}));
    // An extent equal to the client means there is nothing to scroll.
    EXPECT_EQ(View().Layout().extent, (Size{View().Client().width(), View().Client().height()}));

    // From the comparison box to the whole width, where the picture fits at 1:1: the bars shown
    // on the way, while the pane still had the box's size, go again, and none is left painted
    // where the layout no longer puts it.
    shownOn(Page::Comparison);
    ASSERT_EQ(shownOn(Page::Image).zoom, 1.0);
    EXPECT_EQ(View().Layout().extent, (Size{View().Client().width(), View().Client().height()}))
        << "the picture is centred in the client, not in the client and the bars";
    for (const QScrollBar* bar : View().findChildren<QScrollBar*>()) {
        EXPECT_FALSE(bar->isVisible()) << bar->orientation();
        // isHidden tells what was set on the bar itself, while isVisible also depends on its
        // parents. Their agreement shows that the bar was really hidden and is not just waiting to
        // be shown.
        EXPECT_EQ(bar->isVisible(), !bar->isHidden()) << bar->orientation();
    }
}

TEST_F(ImageViewTest, QuickPickPlacesTheCrosshairWhereTheOperatorClicks) {
    StartOn({640, 480});
    ASSERT_TRUE(Engine().EditTool(ToolType::Crosshair));
    Engine().SetMode(WorkMode::Teach);
    Settings().vision.measurePicker = 1;
    Paint();
    const Point image{150, 330};
    // The click is aimed through the view's own conversion, so the margin round the picture is
    // accounted for, and the crosshair may differ from the image point by one pixel.
    const Point at{View().ImageToClientX(image.x), View().ImageToClientY(image.y)};
    QTest::mouseClick(&View().Client(), Qt::LeftButton, {}, {at.x, at.y});
    EXPECT_NEAR(Engine().GetToolPos().x, image.x, 1);
    EXPECT_NEAR(Engine().GetToolPos().y, image.y, 1);
    Engine().SetMode(WorkMode::Idle);
}

}  // namespace
}  // namespace kep
