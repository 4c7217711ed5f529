#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/tools/base/tool_painter.h"
#include "platform/drawing/view_window.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

// A result's edge points go on the display pixel that rounding the scaled point gives, halves
// going up, on either side of zero and at any size.
TEST(ToolPainter, PutsAScaledPointOnThePixelThatRoundingGives) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double aboveHalf = std::nextafter(0.5, 1.0);
    const double belowHalf = std::nextafter(0.5, 0.0);
    const double values[] = {
        0.0,           -0.0,       0.5,     belowHalf,    aboveHalf,     -0.5,
        -belowHalf,    -aboveHalf, 2.5,     -2.5,         -2.6,          311.49999999999994,
        -311.5,        640.25,     -1e-300, 1073741823.5, -1073741824.5, 2147483646.5,
        -2147483647.5, 3e9,        -3e9,    kInfinity,    -kInfinity,    std::nan("")};
    for (const double scale : {1.0, 0.5, 0.75, 1.6, 2.0, 1e-9}) {
        for (const double value : values)
            EXPECT_EQ(ScaledPixel(scale, value), round_to_int(scale * value))
                << value << " at a scale of " << scale;
    }

    // Sub-pixel edge points of a picture, a hair either side of each half, at a zoom between.
    std::mt19937_64 draw{20261230};
    std::uniform_real_distribution<double> within{-2000.0, 2000.0};
    for (int point = 0; point < 20'000; ++point) {
        const double half = std::floor(within(draw)) + 0.5;
        for (const double value : {within(draw), half, std::nextafter(half, -kInfinity),
                                   std::nextafter(half, kInfinity)}) {
            for (const double scale : {1.0, 0.8, 1.25})
                ASSERT_EQ(ScaledPixel(scale, value), round_to_int(scale * value))
                    << value << " at a scale of " << scale;
        }
    }
}

// Each edge point of a found circle shows in the edge colour on the pixel nearest it at the view's
// scale, as that one pixel or as a small cross about it, and the tool's own marks never take that
// colour.
TEST(ToolPainter, ShowsEachEdgePointOnTheNearestPixelAtEveryZoom) {
    using Pixels = std::set<std::pair<int, int>>;
    Workstation ws;
    ws.StandAt(12.0_mm, -7.0_mm);
    ws.Place(Part{}.Disc(SeenThere(ws, {300.3, 250.7}), 2 * 70.4 * ws.PixelSize()));
    ws.engine.SetDrawEdgeColor(kGreen);
    const struct {
        int edgeType;
        std::vector<Point> reach;  ///< Where about its pixel a point's mark may lie.
    } kinds[] = {
        {0, {{0, 0}}},
        {1, {{0, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {0, -2}, {0, -1}, {0, 1}, {0, 2}}},
    };
    for (const auto& [edgeType, reach] : kinds) {
        ws.engine.SetDrawEdgeType(edgeType);
        for (const double scale : {1.0, 0.5, 0.75, 1.25, 1.6, 2.0}) {
            SCOPED_TRACE(testing::Message() << "edge type " << edgeType << ", scale " << scale);
            ToolScreen screen{ws, scale};
            CImageToolFeature& tool = PlaceTool(ws, ToolType::Circle, {{300, 250}, {40, 100}});
            ASSERT_TRUE(tool.Process());
            ASSERT_GT(tool.GetEdgeTotal(), 100);
            Pixels nearest;
            Pixels reached;
            for (int index = 0; index < tool.GetEdgeTotal(); ++index) {
                const EdgeStruct point = *tool.GetEdge(index);
                const int x = static_cast<int>(std::floor(scale * point.x + 0.5));
                const int y = static_cast<int>(std::floor(scale * point.y + 0.5));
                nearest.insert({x, y});
                for (const Point offset : reach)
                    reached.insert({x + offset.x, y + offset.y});
            }

            screen.Wipe();
            tool.Show();
            Pixels shown;
            for (const Point pixel : screen.PixelsOf(kGreen))
                shown.insert({pixel.x, pixel.y});
            Pixels missed;
            std::ranges::set_difference(nearest, shown, std::inserter(missed, missed.end()));
            Pixels astray;
            std::ranges::set_difference(shown, reached, std::inserter(astray, astray.end()));
            EXPECT_THAT(missed, testing::IsEmpty());
            EXPECT_THAT(astray, testing::IsEmpty());
        }
    }
}

/// A circle tool over a disc in a still picture, taken from what the camera saw, and shown on a
/// window that keeps what is drawn on it.
struct ToolOnAStillPicture : testing::Test {
    void SetUp() override {
        ws.StandAt(12.0_mm, -7.0_mm);
        ws.Place(Part{}.Disc(SeenThere(ws, {320.0, 240.0}), 2 * 80.0 * ws.PixelSize()));
        CVision& live = *ws.engine.Vision();
        live.Snap();
        still.GetImage().Create(live.GetImageSize(), 24);
        ASSERT_TRUE(
            live.FillBitmap(still.GetImage().AccessBitmap(), Rect::Of(live.GetImageSize()), 24));
        ws.Place(Part{});
        ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(still));
        ASSERT_TRUE(ws.engine.ChangeVision(CameraSlot::Still));
        camera = ws.engine.Vision();
        camera->SetWnd(&window);
        tool = &PlaceTool(ws, ToolType::Circle, {{320, 240}, {50, 110}});
    }
    void TearDown() override {
        if (camera)
            camera->SetWnd(nullptr);
    }

    Workstation ws;
    CDibImage still;
    ViewWindow window{ws.engine.GetCameraImageSize(), {.show = [] {}, .redraw = [] {}}};
    CVision* camera = nullptr;
    CImageToolFeature* tool = nullptr;
};

// A stored picture is drawn anew, the active tool with it, before its window next shows: a tool
// drawn over it meanwhile is never seen, and draws nothing, but its result counts as shown, so
// that the picture after the redraw is the one that the drawing would have left.
TEST_F(ToolOnAStillPicture, DrawsNothingOverAPictureAboutToBeDrawnAnew) {
    // What the window shows after the tool is drawn on a wiped picture.
    const auto shown = [&] {
        window.Client().Clear(kBlack);
        tool->Show();
        return window.Client().ToPicture();
    };
    const auto marked = [](const Picture& picture) {
        return std::ranges::any_of(picture.Bytes(), [](std::uint8_t byte) { return byte != 0; });
    };

    ASSERT_TRUE(tool->Process());
    const Picture withResult = shown();
    const Picture spent = shown();
    ASSERT_TRUE(marked(spent));
    ASSERT_FALSE(std::ranges::equal(withResult.Bytes(), spent.Bytes()))
        << "a fresh result shows more than the tool";

    ASSERT_TRUE(tool->Process());
    // The run asks for the redraw as it places each tool.
    ws.engine.RepaintTool();
    ASSERT_TRUE(window.IsRedrawAsked());
    EXPECT_FALSE(marked(shown()));
    EXPECT_TRUE(window.TakeRedraw());
    EXPECT_TRUE(std::ranges::equal(shown().Bytes(), spent.Bytes()));
}

// A run draws the active tool at every tick over the picture that shows it already. Whether such a
// drawing is recognised as changing nothing or not, the window shows the same at every step: the
// fresh result, the ticks after it, the picture drawn anew with the tool, the ticks after that, and
// a search again over the tool as it shows, and the tool moved a little.
TEST_F(ToolOnAStillPicture, TicksThatDrawTheToolAgainShowWhatDrawingItShows) {
    ws.engine.SetDrawEdgeColor(kGreen);
    ws.engine.SetDrawEdgeType(1);

    const auto run = [&](bool drawnEveryTime) {
        std::vector<Picture> shown;
        const auto show = [&] {
            if (drawnEveryTime)
                window.Client().ForgetFigure();
            tool->Show();
            shown.push_back(window.Client().ToPicture());
        };
        window.Client().Clear(kBlack);
        EXPECT_TRUE(tool->Process());
        shown.push_back(window.Client().ToPicture());
        for (int tick = 0; tick < 3; ++tick)
            show();
        ws.engine.RepaintTool();
        EXPECT_TRUE(window.TakeRedraw());
        window.Client().Clear(kBlack);
        for (int tick = 0; tick < 3; ++tick)
            show();
        // Searched again over the tool that the window shows.
        EXPECT_TRUE(tool->Process());
        shown.push_back(window.Client().ToPicture());
        for (int tick = 0; tick < 2; ++tick)
            show();
        // Moved a little, the tool is drawn where it now lies.
        EXPECT_TRUE(ws.engine.PlaceTool({{322, 241}, {50, 110}}));
        for (int tick = 0; tick < 2; ++tick)
            show();
        EXPECT_TRUE(ws.engine.PlaceTool({{320, 240}, {50, 110}}));
        return shown;
    };
    const std::vector<Picture> plain = run(true);
    const std::vector<Picture> recognised = run(false);
    ASSERT_EQ(plain.size(), recognised.size());
    for (std::size_t step = 0; step < plain.size(); ++step) {
        EXPECT_TRUE(std::ranges::equal(plain[step].Bytes(), recognised[step].Bytes()))
            << "step " << step;
    }
    EXPECT_FALSE(std::ranges::equal(plain.front().Bytes(), plain.back().Bytes()))
        << "the fresh result shows more than the tool";
}

}  // namespace
}  // namespace kep
