#include "sim/sim_camera.h"
#include "devbase/vision/digital_camera.h"
#include "platform/drawing/view_window.h"
#include "sim/sim_stage.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>
#include <semaphore>
#include <utility>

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

// The stream runs on while the engine snaps: a frame it fetched before the stage arrived must not
// replace the snapped one in the window.
TEST_F(SimCamera, ShowsTheSnappedFrameWhileStreaming) {
    camera.SetWnd(&window);
    camera.Live(true);
    ASSERT_TRUE(showRequests.try_acquire_for(std::chrono::seconds{30}));
    const std::array<std::pair<StagePosition, Point>, 2> stops{
        {{{7_mm, -4_mm}, {70, 20}}, {{7.3_mm, -3.85_mm}, {40, 35}}}};
    for (int snap = 0; snap < 40; ++snap) {
        const auto& [at, seen] = stops[snap % 2];
        stage.JumpTo(at);
        camera.Snap();
        window.Show([&](const PictureView& shown) {
            EXPECT_THAT(BrightPixels(Picture{shown, 24}), ElementsAre(seen)) << "snap " << snap;
        });
    }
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

/// Like a back light and the lights from above: each brightens the picture with its level, the
/// back light through the openings and the others off the material, up to full white.
TEST(SimCameraLights, TheMeanGreyRisesWithEachLightsLevel) {
    SimStage stage;
    stage.JumpTo({3_mm, 2_mm});
    // Material over the left half of the view, an opening over the right.
    const Part part = Part{}.Plate({3_mm - 0.25_mm, 2_mm}, 0.5_mm, 1_mm);
    CSimCamera camera{stage, part, {.imageSize = {100, 60}, .noise = 3.0}};
    const auto mean = [&](const Rect& area) {
        camera.Snap();
        double sum = 0.0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                sum += camera.GetPixel(x, y);
        return sum / (area.Width() * area.Height());
    };
    const Rect whole{0, 0, 100, 60};
    const Rect material{5, 5, 45, 55};
    const Rect opening{55, 5, 95, 55};

    EXPECT_NEAR(mean(material), 30.0, 1.0) << "the back light at power-up shows the part as given";
    EXPECT_NEAR(mean(opening), 220.0, 1.0);

    const std::function<void(int)> lights[] = {[&](int level) { stage.SetLightTop(level); },
                                               [&](int level) { stage.SetLightBot(level); },
                                               [&](int level) { stage.SetLightAux(level); },
                                               [&](int level) {
                                                   for (int quadrant = 0; quadrant < 4; ++quadrant)
                                                       stage.SetLightQuad(quadrant, level);
                                               }};
    for (std::size_t light = 0; light < std::size(lights); ++light) {
        stage.SetLightTop(0);
        stage.SetLightBot(0);
        stage.SetLightAux(0);
        lights[3](0);
        EXPECT_LT(mean(whole), 3.0) << "light " << light << ": all dark, noise floored at 0";
        double last = mean(whole);
        for (const int level : {20, 40, 60, 80, 100}) {
            lights[light](level);
            const double now = mean(whole);
            EXPECT_GT(now, last + 2.0) << "light " << light << " at " << level;
            last = now;
        }
        if (light == 1) {
            EXPECT_EQ(mean(opening), 255.0) << "a full back light saturates the openings";
            EXPECT_LT(mean(material), 80.0) << "and leaves the material dark";
        } else {
            EXPECT_GT(mean(material), mean(opening)) << "light " << light << " lights the material";
        }
    }
}

/// A camera over a plain opening: each pixel shows the back light through it, 110 at the
/// working level, with noise.
struct PlainField : testing::Test {
    PlainField() {
        stage.JumpTo({3_mm, 2_mm});
        stage.SetLightBot(SimStage::kWorkingBackLight);
    }

    /// Of the green channel, which is what is measured, or of another.
    double Mean(const Rect& area, int channel = 1) {
        camera.Snap();
        Picture frame{area.GetSize(), 24};
        EXPECT_TRUE(camera.FillBitmap(frame.Bytes(), area, 24));
        double sum = 0.0;
        for (int y = 0; y < frame.Height(); ++y)
            for (std::size_t x = 0; x < static_cast<std::size_t>(frame.Width()); ++x)
                sum += frame.Row(y)[3 * x + static_cast<std::size_t>(channel)];
        return sum / (area.Width() * area.Height());
    }
    double Spread(const Rect& area) {
        const double mean = Mean(area);
        double sum = 0.0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                sum += std::pow(camera.GetPixel(x, y) - mean, 2);
        return std::sqrt(sum / (area.Width() * area.Height()));
    }
    int Adjustment(int code) { return camera.GetAdjustment(static_cast<CameraAdjustment>(code)); }
    void Adjust(int code, int value) {
        camera.SetAdjustment(static_cast<CameraAdjustment>(code), value);
    }

    static constexpr Rect kCentre{40, 20, 60, 40};
    SimStage stage;
    CSimCamera camera{stage, Part{}.Lit(30, 110), {.imageSize = {100, 60}, .noise = 2.0}};
};

/// The camera reports the limits of each picture setting and keeps a setting within them; a
/// reset puts every one back to the standard, under which the part shows in its own greys.
TEST_F(PlainField, ReportsItsPictureSettingsAndTheirLimits) {
    using namespace digital_camera;
    struct Row {
        int code, lowest, highest, standard;
    };
    for (const Row& row :
         {Row{kExposure, 1, 100, 20}, Row{kRedGain, 0, 240, 0}, Row{kGreenGain, 0, 240, 0},
          Row{kBlueGain, 0, 240, 0}, Row{kMonoGain, 0, 240, 0}, Row{kGamma, 40, 250, 100}}) {
        EXPECT_EQ(Adjustment(row.code + kLowestOffset), row.lowest) << row.code;
        EXPECT_EQ(Adjustment(row.code + kHighestOffset), row.highest) << row.code;
        EXPECT_EQ(Adjustment(row.code), row.standard) << row.code;
        Adjust(row.code, row.highest + 1);
        EXPECT_EQ(Adjustment(row.code), row.highest) << row.code;
        Adjust(row.code, row.lowest - 1);
        EXPECT_EQ(Adjustment(row.code), row.lowest) << row.code;
    }
    EXPECT_EQ(Adjustment(static_cast<int>(CameraAdjustment::Brightness)), 0) << "not a setting";
    camera.Reset();
    EXPECT_EQ(Adjustment(kExposure), 20);
    EXPECT_EQ(Adjustment(kGamma), 100);
    EXPECT_NEAR(Mean(kCentre), 110.0, 1.0);
}

/// Exposure gathers more light, gain amplifies the signal with its noise, gamma bends the levels
/// between black and white; all is clipped to the sensor's 0 to 255.
TEST_F(PlainField, ItsPictureAnswersEachSetting) {
    using namespace digital_camera;
    const double noise = Spread(kCentre);
    EXPECT_NEAR(noise, 2.0, 0.4);
    struct Case {
        int code, value;
        double mean;
    };
    for (const Case& c :
         {Case{kExposure, 10, 55.0}, Case{kExposure, 40, 220.0}, Case{kExposure, 100, 255.0},
          Case{kMonoGain, 60, 110 * 1.9953}, Case{kGreenGain, 120, 255.0},
          Case{kGamma, 200, 255 * 0.65678}, Case{kGamma, 50, 255 * 0.18605}}) {
        camera.Reset();
        Adjust(c.code, c.value);
        EXPECT_NEAR(Mean(kCentre), c.mean, 1.0) << c.code << " at " << c.value;
    }
    camera.Reset();
    Adjust(kExposure, 10);
    EXPECT_NEAR(Spread(kCentre), noise, 0.4) << "exposure leaves the sensor's noise as it is";
    camera.Reset();
    Adjust(kMonoGain, 60);
    EXPECT_NEAR(Spread(kCentre), 2 * noise, 0.8) << "6 dB of gain doubles the noise too";

    camera.Reset();
    Adjust(kRedGain, 60);
    EXPECT_NEAR(Mean(kCentre, 2), 219.5, 1.5) << "red";
    EXPECT_NEAR(Mean(kCentre, 1), 110.0, 1.0) << "green, which is measured, stays";
    EXPECT_NEAR(Mean(kCentre, 0), 110.0, 1.0) << "blue";

    // A white balance of the grey scene gives red and blue the green gain.
    Adjust(kGreenGain, 30);
    Adjust(kWhiteBalanceNow, 1);
    for (const int code : {kRedGain, kGreenGain, kBlueGain})
        EXPECT_EQ(Adjustment(code), 30) << code;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(Mean(kCentre, channel), 110 * 1.4125, 1.0) << channel;
    Adjust(kGreenGain, 0);
    Adjust(kWhiteBalanceNow, 0);
    EXPECT_EQ(Adjustment(kRedGain), 30) << "only 1 balances";
}

/// One automatic exposure, asked with the level to aim at, sets the exposure under which the
/// picture's mean grey comes nearest that level, from a picture too dark or too bright, and
/// leaves the gains as they are. Each millisecond of exposure adds 5.5 greys here (110 at 20).
TEST_F(PlainField, OneAutomaticExposureBringsThePictureToTheLevelAimedAt) {
    using namespace digital_camera;
    const Rect whole{0, 0, 100, 60};
    struct Case {
        const char* picture;
        int exposure, gain, level;
        double stepGrey;
    };
    for (const Case& c :
         {Case{"too dark", 1, 0, 80, 5.5}, Case{"too bright", 100, 0, 80, 5.5},
          Case{"brighter aim", 1, 0, 200, 5.5}, Case{"with 6 dB", 100, 60, 80, 11.0}}) {
        camera.Reset();
        Adjust(kExposure, c.exposure);
        Adjust(kGreenGain, c.gain);
        const double before = Mean(whole);
        Adjust(kExposureNow, c.level);
        const double after = Mean(whole);
        EXPECT_NEAR(after, c.level, c.stepGrey / 2 + 0.5)
            << c.picture << ": " << before << " to " << after << " at " << Adjustment(kExposure);
        EXPECT_GT(std::abs(before - c.level), c.stepGrey) << c.picture;
        EXPECT_EQ(Adjustment(kGreenGain), c.gain) << c.picture;
    }

    // Nothing to aim with, or no exposure reaches the level: the nearest it can.
    camera.Reset();
    Adjust(kExposureNow, 0);
    EXPECT_EQ(Adjustment(kExposure), 20);
    Adjust(kExposureNow, 255 * 2);
    EXPECT_EQ(Adjustment(kExposure), 100);
    stage.SetLightBot(1);
    Adjust(kExposureNow, 80);
    EXPECT_EQ(Adjustment(kExposure), 100);
    EXPECT_EQ(Adjustment(kLacksExposureNow), 0) << "the camera offers it";
}

/// A pixel gathers the light of its area on the part: at twice the magnification a quarter.
TEST_F(PlainField, DimsAsTheZoomMagnifies) {
    for (const double magnification : {1.0, 2.0, 4.0}) {
        stage.MoveZoomAbs(SimStage::kZoomTravel * std::log(magnification) / std::log(6.0));
        ASSERT_NEAR(stage.ZoomMagnification(), magnification, 1e-6);
        EXPECT_NEAR(Mean(kCentre), 110.0 / (magnification * magnification), 1.0) << magnification;
    }
}

/// At the end of the zoom, 36 times dimmer, the full back light (twice the working level), the
/// longest exposure (5 times the standard) and 11.1 dB of gain (3.6 times) light the part again.
TEST_F(PlainField, TheLongestExposureAndGainLightThePartAtTheEndOfTheZoom) {
    using namespace digital_camera;
    stage.MoveZoomAbs(SimStage::kZoomTravel);
    ASSERT_NEAR(stage.ZoomMagnification(), 6.0, 1e-9);
    stage.SetLightBot(100);
    Adjust(kExposure, 100);
    EXPECT_NEAR(Mean(kCentre), 110.0 * 2 * 5 / 36, 1.0);
    Adjust(kGreenGain, 111);
    EXPECT_NEAR(Mean(kCentre), 110.0, 1.5);
}

/// The ring light is brightest on the optical axis and falls off across a wide field; the lights
/// on the axis light it evenly.
TEST(SimCameraRing, FallsOffTowardsTheEdgeOfTheField) {
    SimStage stage;
    stage.SetLightBot(0);
    // 40 um pixels: the corners lie 16 mm from the axis.
    CSimCamera camera{stage,
                      Part{}.Plate({0, 0}, 100_mm, 100_mm),
                      {.imageSize = {640, 480}, .pixelWidth = 40_um, .pixelHeight = 40_um}};
    const auto grey = [&](int x, int y) {
        camera.Snap();
        return camera.GetPixel(x, y);
    };
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        stage.SetLightQuad(quadrant, 100);
    EXPECT_EQ(grey(320, 240), 100) << "the ring's full share on the material";
    // exp(-(12.8^2 + 9.6^2) / (2 * 20^2)) = 0.7261
    EXPECT_EQ(grey(0, 0), 73);
    EXPECT_EQ(grey(0, 240), 81) << "exp(-12.8^2 / 800) = 0.8149";
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        stage.SetLightQuad(quadrant, 0);
    stage.SetLightTop(50);
    EXPECT_EQ(grey(0, 0), grey(320, 240)) << "the coaxial light";

    stage.MoveZoomAbs(SimStage::kZoomTravel);
    stage.SetLightTop(0);
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        stage.SetLightQuad(quadrant, 100);
    EXPECT_EQ(grey(0, 0), grey(320, 240)) << "a field 6 times smaller is lit nearly evenly";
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
