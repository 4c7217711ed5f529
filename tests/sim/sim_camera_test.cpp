#include "sim/sim_camera.h"
#include "platform/drawing/view_window.h"
#include "sim/sim_stage.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <semaphore>

namespace kep {
namespace {

using testing::ElementsAre;

struct SimCamera : testing::Test {
    SimCamera() { stage.JumpTo({7_mm, -4_mm}); }

    std::vector<Point> BrightIn(const Rect& area, int bits) {
        Picture filled{area.GetSize(), bits};
        EXPECT_TRUE(camera.FillBitmap(filled.Bytes(), area, bits));
        return BrightPixels(filled);
    }

    SimStage stage;
    ViewWindow window{{101, 61}, {.show = [this] { showRequests.release(); }}};
    std::counting_semaphore<> showRequests{0};
    // One pixel's worth of opening, 20 pixels right of the centre and 10 above it.
    CSimCamera camera{
        stage, Part{}.Window({7.2_mm, -3.9_mm}, 10_um, 10_um), {.imageSize = {101, 61}}};
};

TEST_F(SimCamera, SeesThePartFromWhereTheStageStands) {
    for (const int bits : {8, 24})
        EXPECT_THAT(BrightIn({60, 15, 75, 28}, bits), ElementsAre(Point{10, 5}));

    camera.Snap();
    stage.JumpTo({7.3_mm, -3.85_mm});
    EXPECT_EQ(camera.GetPixel(70, 20), 220) << "until the next snap";
    camera.Snap();
    EXPECT_EQ(camera.GetPixel(40, 35), 220);

    camera.Place(camera.GetPart().Moved({0.05_mm, 0}));
    EXPECT_THAT(BrightIn({0, 0, 101, 61}, 8), ElementsAre(Point{45, 35}));
    stage.JumpTo({7.3_mm, -3.85_mm, 0.1_mm});
    EXPECT_THAT(BrightIn({0, 0, 101, 61}, 8), testing::IsEmpty()) << "out of focus";
}

TEST_F(SimCamera, StreamsIntoItsWindowWhileLive) {
    camera.SetWnd(&window);
    camera.Live(true);
    ASSERT_TRUE(showRequests.try_acquire_for(std::chrono::seconds{30}));
    camera.DrawPixel(3, 4);
    camera.Stop(CameraActivity::DrawTool);
    window.Show([](const PictureView& shown) {
        EXPECT_THAT(BrightPixels(Picture{shown, 24}), ElementsAre(Point{3, 4}, Point{70, 20}));
    });
}

/// Stands still: the picture is shown once, and the stage, the lights, the zoom or the part moving
/// show it again.
TEST_F(SimCamera, ShowsANewFrameOnlyWhenTheSceneChanges) {
    // The window asks to be shown once for all that was posted since it was last shown.
    const auto shown = [&](std::chrono::milliseconds within) {
        const bool asked = showRequests.try_acquire_for(within);
        window.Show([](const PictureView&) {});
        return asked;
    };
    camera.SetWnd(&window);
    camera.Live(true);
    ASSERT_TRUE(shown(std::chrono::seconds{30}));
    // Five frame periods.
    EXPECT_FALSE(shown(std::chrono::milliseconds{200})) << "at rest";

    stage.JumpTo({7.1_mm, -4_mm});
    EXPECT_TRUE(shown(std::chrono::seconds{30})) << "the stage moved";
    stage.SetLightTop(40);
    EXPECT_TRUE(shown(std::chrono::seconds{30})) << "a light changed";
    stage.MoveZoomAbs(SimStage::kZoomTravel / 2);
    EXPECT_TRUE(shown(std::chrono::seconds{30})) << "the zoom moved";
    camera.Place(camera.GetPart().Moved({0.05_mm, 0}));
    EXPECT_TRUE(shown(std::chrono::seconds{30})) << "another part";
    EXPECT_FALSE(shown(std::chrono::milliseconds{200})) << "at rest again";
}

/// Noise differs from frame to frame; at rest a few frames serve in turn.
TEST_F(SimCamera, AtRestItCyclesAFewNoisyFrames) {
    Optics noisy = camera.GetOptics();
    noisy.noise = 8.0;
    camera.SetOptics(noisy);
    const Rect whole{0, 0, 101, 61};
    const auto snap = [&] {
        Picture frame{whole.GetSize(), 8};
        EXPECT_TRUE(camera.FillBitmap(frame.Bytes(), whole, 8));
        return std::vector<std::uint8_t>(frame.Bytes().begin(), frame.Bytes().end());
    };
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::size_t i = 0; i < 2 * StillFrames::kFrames; ++i)
        frames.push_back(snap());
    for (std::size_t i = 1; i < StillFrames::kFrames; ++i)
        EXPECT_NE(frames[i], frames[0]) << "frame " << i << " has its own noise";
    for (std::size_t i = StillFrames::kFrames; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - StillFrames::kFrames]) << "frame " << i;

    stage.JumpTo({7.1_mm, -4_mm});
    const auto moved = snap();
    for (std::size_t i = 0; i < StillFrames::kFrames; ++i)
        EXPECT_NE(moved, frames[i]);
}

TEST(StillFrames, RendersAFewFramesOfAScene) {
    StillFrames frames;
    int renders = 0;
    const auto render = [&] {
        ++renders;
        return std::make_shared<const Picture>(Size{1, 1}, 8);
    };
    const CameraScene scene{.at = {1.0, 2.0, 0.0}};
    std::vector<std::shared_ptr<const Picture>> given;
    for (int i = 0; i < 9; ++i)
        given.push_back(frames.Next(scene, render));
    EXPECT_EQ(renders, 4);
    EXPECT_EQ(given[8], given[4]);
    EXPECT_EQ(given[4], given[0]);
    EXPECT_NE(given[1], given[0]);

    for (const CameraScene& other :
         {CameraScene{.at = {1.0, 2.0, 0.001}},
          CameraScene{.at = {1.0, 2.0, 0.001}, .magnification = 2},
          CameraScene{.at = {1.0, 2.0, 0.001}, .magnification = 2, .lights = {.top = 10}},
          CameraScene{
              .at = {1.0, 2.0, 0.001}, .magnification = 2, .lights = {.top = 10}, .part = 1}}) {
        renders = 0;
        frames.Next(other, render);
        EXPECT_EQ(renders, 1) << "a change renders at once";
    }
    renders = 0;
    const CameraScene noiseless{.part = 2};
    for (int i = 0; i < 5; ++i)
        frames.Next(noiseless, render, 1);
    EXPECT_EQ(renders, 1) << "without noise one frame serves";
}

}  // namespace
}  // namespace kep
