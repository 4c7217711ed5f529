/*
 * Checks CLiveVision with a camera fed by hand: which frame is measured, which is shown, and how
 * marks, reference views and the magnifier are laid over it. Frames reach the window through
 * ShowFrame(), while Snap() fetches the current one for measuring, and HandFedCamera lets a test
 * drive the two apart. What the user would see is read back from a ViewWindow, so the expectations
 * are in window coordinates after scaling and placing. The last tests take the point generators
 * and the Compositor alone, without a camera.
 */
#include "devbase/vision/live_vision.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/view_window.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <limits>
#include <tuple>
#include <utility>

namespace kep {
namespace {

using testing::ElementsAre;
using enum CameraActivity;

// The odd width makes a wrong row length or a wrong scale show up at once.
constexpr Size kFrameSize{401, 300};

// A camera without hardware. Feed() delivers a frame to the stream, Expose() changes only what the
// next Snap() will fetch, and after Stall() there is nothing to fetch.
class HandFedCamera : public CLiveVision {
public:
    // The format is set first so that the frame size is known before any frame arrives.
    HandFedCamera() { SetFrameFormat(kFrameSize, 24); }

    void Feed(Picture picture) {
        m_next = std::make_shared<const Picture>(std::move(picture));
        ShowFrame(m_next);
    }
    void Stall() { m_next.reset(); }
    /// What the sensor sees now, which the stream has not delivered yet.
    void Expose(Picture picture) { m_next = std::make_shared<const Picture>(std::move(picture)); }

    bool streaming = false;

private:
    std::shared_ptr<const Picture> FetchFrame() override { return m_next; }
    void SetStreaming(bool on) override { streaming = on; }

    std::shared_ptr<const Picture> m_next;
};

// Each test begins live, with a plain frame of grey 20 on show. The window is declared before the
// camera, which holds a pointer to it, and so is destroyed after it.
struct LiveVision : testing::Test {
    LiveVision() {
        camera.Initialization(true, 0);
        camera.SetWnd(&window);
        camera.Live(true);
        camera.Feed({kFrameSize, 24, 20});
    }

    Picture Shown() {
        Picture shown;
        // The view handed to the callback is copied into a picture, so that the caller owns what
        // it goes on to inspect.
        window.Show([&](const PictureView& pixels) { shown = {pixels, 24}; });
        return shown;
    }

    ViewWindow window{{500, 400}};
    HandFedCamera camera;
};

TEST_F(LiveVision, MeasuresTheSnappedFrameAndNeverAStaleOne) {
    camera.Feed(MarkedPicture(kFrameSize, 24, {399, 2}));
    camera.StartSingleSnap();
    const FrameView pinned = camera.PinFrame();
    camera.Stall();
    // Between StartSingleSnap() and StopSingleSnap() a snap keeps the frame already held, so the
    // stalled camera does no harm here.
    camera.Snap();
    EXPECT_EQ(camera.GetPixel(399, 2), kMarkColor.green);
    // In a buffer of 401 columns, (-2, 3) is the address of (399, 2), where the mark is. It must
    // read as outside, not as the mark.
    EXPECT_EQ(camera.GetPixel(399 - 401, 3), 0);

    camera.StopSingleSnap();
    // Now the snap does ask the camera and gets nothing. The old frame must not be measured again:
    // pixels read 0 and FillBitmap() fails, while the image size stays known.
    camera.Snap();
    EXPECT_EQ(camera.GetPixel(399, 2), 0);
    EXPECT_EQ(camera.GetImageSize(), kFrameSize);
    // The pinned view keeps its frame alive after the camera has let go of it.
    EXPECT_EQ(pinned.At(399, 2), kMarkColor.green);
    std::array<std::uint8_t, 1> pixel{};
    EXPECT_FALSE(camera.FillBitmap(pixel, {0, 0, 1, 1}, 8));
}

// The stream lags the stage: the frame last shown is from before the stage arrived, and the marks
// of what is found in the snapped one must not be drawn over it.
TEST_F(LiveVision, ShowsTheFrameSnappedForMeasuringOverTheOneStreamedBefore) {
    // At a scale of 1, window and frame coordinates are the same.
    camera.SizeChanged(Rect::At({0, 0}, kFrameSize));
    camera.Feed(MarkedPicture(kFrameSize, 24, {108, 40}));
    camera.Expose(MarkedPicture(kFrameSize, 24, {120, 40}));
    camera.Snap();
    EXPECT_THAT(BrightPixels(Shown()), ElementsAre(Point{120, 40}));
    EXPECT_EQ(camera.GetPixel(120, 40), kMarkColor.green);

    // A camera that is not live leaves the picture in the window as it is.
    camera.Live(false);
    camera.Expose(MarkedPicture(kFrameSize, 24, {200, 40}));
    camera.Snap();
    EXPECT_EQ(camera.GetPixel(200, 40), kMarkColor.green);
    EXPECT_THAT(BrightPixels(Shown()), testing::Not(testing::Contains(Point{200, 40})));
}

TEST_F(LiveVision, ReadsNothingOutsideTheFrame) {
    camera.Feed({kFrameSize, 24, 200});
    camera.Snap();
    ASSERT_EQ(camera.GetPixel(400, 299), 200);
    // Each lies beside a row end, or above or below the frame, where a read would wrap or overrun.
    for (const Point outside :
         {Point{-1, 0}, {401, 0}, {401, 298}, {-1, 299}, {0, -1}, {400, 300}}) {
        const auto [x, y] = outside;
        // Start at 1 so that an output left unwritten fails the check as well.
        std::uint8_t blue = 1, green = 1, red = 1;
        const std::uint8_t grey = camera.GetPixel(x, y, blue, green, red);
        EXPECT_THAT((std::array{grey, blue, green, red, camera.GetPixel(x, y), camera.GetRed(x, y),
                                camera.GetGreen(x, y), camera.GetBlue(x, y)}),
                    testing::Each(0))
            << x << ", " << y;
    }
}

TEST_F(LiveVision, ShowsScaledMarksOverTheFrameUntilTheyAreWiped) {
    // The scale comes from the width alone, 802 / 401 = 2, and the height of 10 plays no part. The
    // width of 99 that follows is not taken over, as the mark at twice its coordinates shows.
    camera.SizeChanged({0, 0, 802, 10});
    camera.SizeChanged({0, 0, 99, 10});
    camera.Start(DrawTool);
    camera.DrawPixel(101, 33);
    camera.Stop(DrawTool);
    EXPECT_THAT(BrightPixels(Shown()), ElementsAre(Point{202, 66}));
    EXPECT_EQ(Shown().ColorAt(499, 399), Color::Grey(20));

    camera.Start(DrawAllTools);
    camera.SetColor(ToolColor::Black);
    camera.DrawPixel(5, 5);
    // With false this does not wipe the mark just drawn, and neither does starting the inner
    // drawing.
    camera.ClearGraph(false);
    camera.Start(DrawTool);
    camera.Stop(DrawAllTools);
    // Black means transparent in the overlay, so a black mark is shown as grey 1. The earlier red
    // mark went when the new drawing began.
    EXPECT_EQ(Shown().ColorAt(10, 10), Color::Grey(1));
    EXPECT_EQ(Shown().ColorAt(202, 66), Color::Grey(20));

    // The reset shows in the window with the next frame.
    camera.Stop(ResetMarks);
    camera.Feed({kFrameSize, 24, 30});
    EXPECT_EQ(Shown().ColorAt(10, 10), Color::Grey(30));
}

TEST_F(LiveVision, ShowsTheFrameAndItsMarksWhereTheViewPlacesThePicture) {
    // A view wider and taller than the picture centres it.
    camera.SizeChanged(Rect::At({49, 50}, kFrameSize));
    camera.Start(DrawTool);
    camera.DrawPixel(10, 5);
    // Frame point (10, 5) moves by the placement (49, 50) to (59, 55).
    camera.Stop(DrawTool);
    const Picture shown = Shown();
    EXPECT_THAT(BrightPixels(shown), ElementsAre(Point{59, 55}));
    EXPECT_EQ(shown.ColorAt(49, 50), Color::Grey(20));
    // The last pixel of the frame, at 49 + 400 and 50 + 299; the points checked below lie just
    // beyond its four sides.
    EXPECT_EQ(shown.ColorAt(449, 349), Color::Grey(20));
    for (const Point outside : {Point{48, 100}, Point{100, 49}, Point{450, 100}, Point{100, 350}})
        EXPECT_EQ(shown.ColorAt(outside.x, outside.y), kBlack) << outside.x << ", " << outside.y;
}

TEST_F(LiveVision, ScalesPointsButNotTextsAndWipesTextsOnlyWithThePoints) {
    // 200 of the picture's 401 columns, as 640 of 1280 would be.
    camera.SizeChanged({0, 0, 200, 10});
    camera.Start(DrawTool);
    camera.DrawPixel(101, 33);
    camera.DrawString(120, 60, kGreen, "8");
    camera.Stop(DrawTool);
    // Counts green pixels in an area, since the exact shape of the drawn digit depends on the
    // font.
    const auto greenIn = [](const Picture& shown, const Rect& area) {
        int green = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                green += shown.ColorAt(x, y) == kGreen;
        }
        return green;
    };
    for (int painting = 0; painting < 2; ++painting) {
        const Picture shown = Shown();
        // 200 / 401 of (101, 33) is (50.4, 16.5), cut to (50, 16).
        EXPECT_EQ(shown.ColorAt(50, 16), kRed);
        EXPECT_GT(greenIn(shown, {120, 60, 150, 100}), 0) << "a redrawing of the points keeps it";
        EXPECT_EQ(greenIn(shown, {0, 0, 110, 149}), 0) << "where it would be if scaled";
        // Changing an adjustment repaints the marks, so the second round looks at a redrawn
        // overlay.
        camera.SetAdjustment(CameraAdjustment::ShowOverlay, 1);
    }

    camera.Start(DrawTool);
    camera.SetColor(7);
    camera.DrawPixel(10, 20);
    camera.Stop(DrawTool);
    const Picture shown = Shown();
    // The new drawing takes away the text together with the earlier point.
    EXPECT_EQ(greenIn(shown, {120, 60, 150, 100}), 0);
    EXPECT_EQ(shown.ColorAt(50, 16), Color::Grey(20));
    EXPECT_EQ(shown.ColorAt(4, 9), kRed) << "an index beyond white is red";
}

TEST_F(LiveVision, MarksDrawnInAColourOfTheirOwnKeepItAndTheToolsKeepTheirs) {
    camera.SizeChanged(Rect::At({0, 0}, kFrameSize));
    camera.Start(DrawAllTools);
    // ToolColor ties a mark to the tools' colour, which is looked up when painting. A plain Color,
    // as for the line and the next point, stays with the mark.
    camera.SetColor(ToolColor::Blue);
    camera.DrawPixel(10, 10);
    camera.SetColor(Color{0, 255, 0});
    camera.DrawLine(20, 20, 22, 20);
    camera.DrawPixel(30, 30);
    // Going back to a ToolColor ends the use of the separate colour for the marks that follow.
    camera.SetColor(ToolColor::Blue);
    camera.DrawPixel(40, 40);
    camera.Stop(DrawAllTools);
    const auto coloursShown = [&] {
        const Picture shown = Shown();
        std::vector<Color> colours;
        // The line from 20 to 22 is checked at 20 and 21 only, because a line leaves out its end
        // point.
        for (const Point at : {Point{10, 10}, {20, 20}, {21, 20}, {30, 30}, {40, 40}})
            colours.push_back(shown.ColorAt(at.x, at.y));
        return colours;
    };
    EXPECT_THAT(coloursShown(), ElementsAre(kBlue, kGreen, kGreen, kGreen, kBlue));

    // The tools' colour changes on the next painting; the drawing's does not.
    camera.SetColor(ToolColor::White);
    // Ending a drawing triggers the painting that picks up the new tool colour.
    camera.Stop(DrawTool);
    EXPECT_THAT(coloursShown(), ElementsAre(kWhite, kGreen, kGreen, kGreen, kWhite));
}

TEST_F(LiveVision, DrawsACircleWhoseEndsMeetWhole) {
    const auto drawn = [&](double start, double end) {
        // Clears the earlier circle first, so that each count is of one circle alone.
        camera.Stop(ResetMarks);
        camera.Feed({kFrameSize, 24, 20});
        camera.Start(DrawTool);
        camera.DrawCircle(200, 150, 40, 30, start, end);
        camera.Stop(DrawTool);
        return BrightPixels(Shown());
    };
    const auto whole = drawn(0, 360);
    ASSERT_GT(whole.size(), 100U);
    EXPECT_LT(drawn(0, 90).size(), whole.size() / 2);
    // Ends that coincide, or lie 0.3 degrees apart, mean a full circle and not an empty or tiny
    // arc.
    for (const auto& [start, end] : {std::pair{0.0, 0.0}, {90.0, 90.0}, {200.0, 200.3}})
        EXPECT_EQ(drawn(start, end), whole) << start << " to " << end;
}

TEST_F(LiveVision, DropsMarksBeyondItsLimit) {
    // Leaves room for a single point. Repeated points count toward the limit, though all of these
    // lie on one pixel.
    camera.DrawPixels(std::vector<Point>(CLiveVision::kMaxOverlayPoints - 1, {1, 1}));
    camera.SetColor(kGreen);
    camera.DrawLine(5, 5, 9, 5);
    camera.SetColor(ToolColor::Red);
    camera.DrawPixel(7, 7);
    camera.SetAdjustment(CameraAdjustment::ShowOverlay, 1);
    // The line gets its first point in and loses the rest, and the later point is dropped
    // entirely.
    EXPECT_THAT(BrightPixels(Shown()), ElementsAre(Point{1, 1}, Point{5, 5}));
}

TEST_F(LiveVision, LeavesTheWindowAloneOnceItIsNoLongerLive) {
    EXPECT_TRUE(camera.streaming);
    // Also has to stop the stream, as the flag shows.
    camera.Live(false);
    // A frame that still arrives afterwards must not reach the window, which has gone black.
    camera.Feed({kFrameSize, 24, 200});
    EXPECT_FALSE(camera.streaming);
    EXPECT_EQ(Shown().ColorAt(5, 5), kBlack);
}

TEST_F(LiveVision, ComparesAndMagnifiesOnlyWhatIsShown) {
    ASSERT_TRUE(camera.SetReferenceImage(Picture{kFrameSize, 8, 50}.View()));
    // The difference is the still picture's: how far apart the two are, whichever is darker.
    const std::pair<CameraActivity, Color> views[] = {{ViewOverlaid, {20, 50, 50}},
                                                      {ViewDifference, Color::Grey(30)},
                                                      {ViewReference, Color::Grey(50)}};
    for (const auto& [view, color] : views) {
        camera.Start(view);
        camera.Feed({kFrameSize, 24, 20});
        EXPECT_EQ(Shown().ColorAt(9, 9), color);
    }
    camera.Stop(ViewOverlaid);

    camera.SetAdjustment(CameraAdjustment::MagnifierCorner, Magnifier::BottomRight);
    camera.SetAdjustment(CameraAdjustment::MagnifierX, 17);
    camera.SetAdjustment(CameraAdjustment::MagnifierY, 20);
    camera.Feed(MarkedPicture(kFrameSize, 24, {1, 6}));
    // The inset is 288 by 252 and shows 32 by 28 pixels at nine times their size, in the corner of
    // the frame.
    const Point inset{401 - 288, 300 - 252};
    // Centred on (17, 20), the magnifier starts at (17 - 16, 20 - 14) = (1, 6), the marked pixel.
    // It fills the first block of 9 by 9, whose last pixel is (8, 8).
    EXPECT_EQ(Shown().ColorAt(inset.x + 8, inset.y + 8), kMarkColor);
    // A red line marks the centre column, 16 pixels of nine in from the left.
    EXPECT_EQ(Shown().ColorAt(inset.x + 16 * 9, inset.y), kRed);
    camera.Snap();
    // The magnifier is drawn on the picture shown, not into the frame that is measured, which
    // still has its grey 20 here.
    EXPECT_EQ(camera.GetPixel(inset.x + 8, inset.y + 8), 20);
}

TEST_F(LiveVision, OverlaysTheReferenceInBlueAndGreenAndKeepsTheTopRowLive) {
    // The reference brightens by one a column, from 50, so that a pixel taken from the wrong column
    // shows.
    Picture reference{kFrameSize, 8, 0};
    for (int y = 0; y < kFrameSize.height; ++y) {
        for (int x = 0; x < kFrameSize.width; ++x)
            reference.SetColor(x, y, Color::Grey(50 + x % 200));
    }
    ASSERT_TRUE(camera.SetReferenceImage(reference.View()));
    camera.Start(ViewOverlaid);
    camera.Feed({kFrameSize, 24, 20});
    const Picture shown = Shown();
    // Red is always live; blue comes from the reference but in the last column, green but in the
    // first, and the top row stays as it came.
    for (const auto& [x, y, color] : {std::tuple{9, 9, Color{20, 59, 59}},
                                      {0, 9, Color{20, 20, 50}},
                                      {400, 9, Color{20, 50, 20}},
                                      {399, 9, Color{20, 249, 249}},
                                      {9, 299, Color{20, 59, 59}},
                                      {9, 0, Color::Grey(20)},
                                      {400, 0, Color::Grey(20)}})
        EXPECT_EQ(shown.ColorAt(x, y), color) << x << ", " << y;
    camera.Stop(ViewReference);
    camera.Feed({kFrameSize, 24, 20});
    EXPECT_EQ(Shown().ColorAt(9, 9), Color::Grey(20)) << "any view's stop goes back to live";
}

// The magnified area runs from 16 left to 16 right of the centre and 14 above to 14 below. It has
// to start at 1 or later and end within the frame: 17 - 16 = 1 and 384 + 16 = 400 are drawn, 16
// and 385 are not.
TEST_F(LiveVision, DrawsTheMagnifierOnlyWhollyInsideTheFrame) {
    camera.SetAdjustment(CameraAdjustment::MagnifierCorner, Magnifier::TopLeft);
    for (const auto& [x, y, drawn] : {std::tuple{16, 100, false},
                                      {17, 100, true},
                                      {384, 100, true},
                                      {385, 100, false},
                                      {100, 14, false},
                                      {100, 15, true},
                                      {100, 285, true},
                                      {100, 286, false}}) {
        camera.SetAdjustment(CameraAdjustment::MagnifierX, x);
        camera.SetAdjustment(CameraAdjustment::MagnifierY, y);
        camera.Feed({kFrameSize, 24, 20});
        // In the top left corner the inset starts at (0, 0), so its red centre line tells whether
        // it was drawn.
        EXPECT_EQ(Shown().ColorAt(16 * 9, 0) == kRed, drawn) << x << ", " << y;
    }
}

TEST(OverlayMarks, OutlinesStayOnTheirCurvesAndWithinTheirAngles) {
    // The line is 5 long and gives five points, each cut to whole pixels: the second is (0.6,
    // 0.8), cut to (0, 0), and the last (2.4, 3.2). The end point (3, 4) is not among them.
    EXPECT_THAT(LinePoints({0, 0}, {3, 4}),
                ElementsAre(Point{0, 0}, Point{0, 0}, Point{1, 1}, Point{1, 2}, Point{2, 3}));

    const auto ellipse = ArcPoints({}, 50, 20, 0, 360);
    // Right and bottom lie one past the last point, so a radius of 50 ends at 51.
    EXPECT_EQ(BoundsOf(ellipse), (Rect{-50, -20, 51, 21}));
    for (const auto [x, y] : ellipse)
        EXPECT_NEAR(std::hypot(x / 50.0, y / 20.0), 1.0, 0.03);
    // Angles start at the right and turn upward on the screen, so the first quarter has y from -20
    // to 0.
    EXPECT_EQ(BoundsOf(ArcPoints({}, 50, 20, 0, 90)), (Rect{0, -20, 51, 1}));
    // A range whose start is above its end runs through 0 instead of being empty.
    EXPECT_EQ(BoundsOf(ArcPoints({}, 100, 100, 350, 10)), (Rect{98, -19, 101, 20}));
    // Taking every fourth step leaves about a quarter of the points; the tolerance allows for each
    // region starting its count afresh.
    EXPECT_NEAR(OvalPoints({}, 4, 4, 50, 20).size(), ellipse.size() / 4, 8);

    // A whole turn takes the very points, in their order, of a range that each angle falls in.
    const double justPastZero = std::numeric_limits<double>::denorm_min();
    for (const auto& [radiusX, radiusY] : {std::pair{50, 20}, {100, 100}, {7, 93}})
        EXPECT_EQ(ArcPoints({3, -4}, radiusX, radiusY, 0, 360),
                  ArcPoints({3, -4}, radiusX, radiusY, justPastZero, 360));
}

TEST(OverlayMarks, ADottedOvalTakesEveryStepOfEachRegionOfItsWalk) {
    // The walk worked by hand: the flat region, where the curve falls by less than it runs, then
    // the steep one down to the major axis. Each visit stands for its four mirror images.
    struct Walk {
        int radiusX;
        int radiusY;
        std::vector<Point> flat;
        std::vector<Point> steep;
    };
    const Walk walks[] = {
        {3, 3, {{0, 3}, {1, 3}}, {{2, 2}, {3, 1}, {3, 0}}},
        {4, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 1}}, {{4, 0}}},
    };
    const auto everyStep = [](const std::vector<Point>& visits, int step,
                              std::vector<Point>& points) {
        // Counting restarts in each region, so the first visit of both is taken whatever the step.
        // With a step of 4, a walk of 3 by 3 gives (0, 3) and (2, 2) alone.
        for (std::size_t k = 0; k < visits.size(); k += static_cast<std::size_t>(step)) {
            const auto [i, j] = visits[k];
            // A visit on an axis yields the same point twice, and these doubles are expected: the
            // comparison below ignores order but not how often a point occurs.
            for (const Point mirror : {Point{i, j}, Point{i, -j}, Point{-i, j}, Point{-i, -j}})
                points.push_back(Point{10, 20} + mirror);
        }
    };
    for (const Walk& walk : walks) {
        for (const auto& [flatStep, steepStep] :
             {std::pair{1, 1}, {2, 1}, {1, 2}, {3, 3}, {4, 4}}) {
            SCOPED_TRACE(testing::Message() << walk.radiusX << " x " << walk.radiusY << ", steps "
                                            << flatStep << " and " << steepStep);
            std::vector<Point> expected;
            everyStep(walk.flat, flatStep, expected);
            everyStep(walk.steep, steepStep, expected);
            EXPECT_THAT(OvalPoints({10, 20}, flatStep, steepStep, walk.radiusX, walk.radiusY),
                        testing::UnorderedElementsAreArray(expected));
        }
    }
    // Nothing unless both radii and both steps are above 0.
    for (const auto& [flatStep, steepStep, radiusX, radiusY] :
         {std::tuple{0, 1, 3, 3}, {1, 0, 3, 3}, {1, 1, 0, 3}, {1, 1, 3, 0}})
        EXPECT_TRUE(OvalPoints({}, flatStep, steepStep, radiusX, radiusY).empty());
}

TEST(Compositor, GraphicsLieOverToolsAndBlackIsTransparent) {
    Compositor compositor{{3, 1}};
    // A frame of one pixel, stretched over all three columns by the placement that follows.
    compositor.SetLiveFrame(std::make_shared<const Picture>(Size{1, 1}, 8, 99));
    compositor.PlaceLiveFrame({0, 0, 3, 1});
    // Red covers columns 1 and 2, blue only column 2, so each column shows a different stack of
    // layers. The rest of both surfaces stays black and lets the frame through.
    Canvas{compositor.Tools()}.Fill({1, 0, 3, 1}, kRed);
    Canvas{compositor.Graphics()}.Fill({2, 0, 3, 1}, kBlue);
    const auto composed = [&](Compositor::Layers layers) {
        Surface screen{{3, 1}};
        compositor.Compose(screen, layers);
        return std::array{screen.GetPixel({0, 0}), screen.GetPixel({1, 0}),
                          screen.GetPixel({2, 0})};
    };
    constexpr Color kLive = Color::Grey(99);
    EXPECT_THAT(composed({.graphics = true}), ElementsAre(kLive, kRed, kBlue));
    // Tools are shown unless switched off, whereas graphics have to be asked for.
    EXPECT_THAT(composed({}), ElementsAre(kLive, kRed, kRed));
    EXPECT_THAT(composed({.tools = false, .graphics = true}), ElementsAre(kLive, kLive, kBlue));
}

}  // namespace
}  // namespace kep
