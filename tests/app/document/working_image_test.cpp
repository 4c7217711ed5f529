// The working image that image steps piece together from camera pictures, and the pictures that
// they save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/shell/devices.h"
#include "engine/core/host/image_hooks.h"
#include "sim/literals.h"
#include "sim/renderer.h"
#include "sim/sim_stage.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

/// Holes that every quarter of the scene cuts through somewhere.
Part Scene() {
    return Part{}
        .Plate({0, 0}, 11.0_mm, 8.0_mm)
        .Hole({-2.0_mm, 1.0_mm}, 3.0_mm)
        .Hole({0.3_mm, -0.4_mm}, 1.5_mm)
        .Slot({2.5_mm, 2.0_mm}, 3.0_mm, 1.0_mm, 0.3);
}

class WorkingImage : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true, .part = Scene()}); }

    static void StandAt(double x, double y) {
        Stage().JumpTo({x, y, 0.0});
        Engine().UpdateFlyMoveThreadPos();
    }
};

TEST_F(WorkingImage, FourCameraPicturesMergedTwoByTwoEqualTheScene) {
    const Optics optics = Camera().GetOptics();
    const Size tile = optics.imageSize;
    const double width = tile.width * optics.pixelWidth;
    const double height = tile.height * optics.pixelHeight;
    ASSERT_TRUE(Engine().CreateImage({2 * tile.width, 2 * tile.height}));
    for (const int row : {0, 1}) {
        for (const int column : {0, 1}) {
            // Machine y points up, image rows down.
            StandAt((column - 0.5) * width, (0.5 - row) * height);
            ASSERT_TRUE(
                Engine().MergeImage(Rect::At({column * tile.width, row * tile.height}, tile)));
        }
    }
    const std::filesystem::path file = home / "Image" / "mosaic.bmp";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(Engine().SaveImage(file.string(), SaveImageMode::WorkingImage));

    CLeadImage mosaic;
    ASSERT_TRUE(mosaic.Open(file, 24));
    Optics whole = optics;
    whole.imageSize = {2 * tile.width, 2 * tile.height};
    const Picture scene{Render(Scene(), whole, Viewpoint{}).View(), 24};
    ASSERT_EQ(mosaic.GetSize(), scene.GetSize());
    int differing = 0;
    for (int y = 0; y < scene.Height(); ++y) {
        for (int x = 0; x < scene.Width(); ++x)
            differing +=
                std::abs(mosaic.GetPicture().ColorAt(x, y).green - scene.ColorAt(x, y).green) > 1;
    }
    EXPECT_EQ(differing, 0);

    EXPECT_TRUE(Engine().ClearImage());
    EXPECT_FALSE(Engine().SaveImage(file.string(), SaveImageMode::WorkingImage))
        << "nothing left to save";
}

TEST_F(WorkingImage, ACameraPictureTakesTheFirstFreeNumber) {
    const std::filesystem::path folder = home / "Pictures";
    std::filesystem::create_directories(folder);
    Settings().vision.imageFilePath = folder.string();
    for (const char* taken : {"Part-1.jpg", "Part-2.jpg"})
        ASSERT_TRUE(CLeadImage{Picture({8, 8}, 24, 0)}.Save(folder / taken));

    ASSERT_TRUE(Engine().SaveImage("Part", SaveImageMode::NumberedCamera));
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(folder / "Part-3.jpg", 24));
    EXPECT_EQ(saved.GetSize(), Camera().GetOptics().imageSize);

    Settings().vision.imageFilePath = (home / "missing" / "folder").string();
    EXPECT_FALSE(Engine().SaveImage("Part", SaveImageMode::NumberedCamera))
        << "a picture that was not written is not reported saved";
}

TEST_F(WorkingImage, AStoredFrameIsShownAsTheStillPicture) {
    constexpr Size kSize{16, 8};
    ASSERT_TRUE(Engine().InitImages(2, kSize.width, kSize.height, 8));
    std::ranges::fill(Engine().GetImages(0), 10);
    std::ranges::fill(Engine().GetImages(1), 200);

    ASSERT_TRUE(Engine().LoadImageA(1, 1, ""));
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    EXPECT_EQ(Settings().system.imageSource, ImageSource::Captured);
    const Picture& shown = App().StillImage().GetImage().GetPicture();
    ASSERT_EQ(shown.GetSize(), kSize) << "one byte a pixel, as the stack keeps it";
    EXPECT_EQ(shown.ColorAt(3, 5).green, 200);

    EXPECT_FALSE(Engine().LoadImageA(1, 2, "")) << "past the stack";
    EXPECT_EQ(App().StillImage().GetImage().GetPicture().ColorAt(3, 5).green, 200);

    Engine().LiveImage(true);
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Live));
    EXPECT_TRUE(Settings().IsLiveSource());
    Engine().LiveImage(false);
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    EXPECT_EQ(App().StillImage().GetImage().GetSize(), Camera().GetOptics().imageSize)
        << "the camera's frame is frozen";
}

/// Remembers the last part of its picture that it was told to show.
class ZoomedCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;

    void SizeChanged(const Rect& view) override {
        shown = view;
        told.push_back(view);
        CSimCamera::SizeChanged(view);
    }

    Rect shown;
    std::vector<Rect> told;
};

/// The scene under a camera of that kind in place of the plain simulated one.
template <class SimulatedCamera>
class WorkingImageUnder : public ProgramTest {
protected:
    void SetUp() override {
        StartOptions options{.splash = false};
        options.devices = [] {
            auto stage = std::make_unique<SimStage>();
            auto camera = std::make_unique<SimulatedCamera>(*stage, Scene());
            return Devices{.motion = std::move(stage), .camera = std::move(camera)};
        };
        Start({.model = 3000, .simulated = true, .options = std::move(options)});
    }
};

class ZoomedWorkingImage : public WorkingImageUnder<ZoomedCamera> {};

TEST_F(ZoomedWorkingImage, ACameraShowingAZoomedPartIsSetBackToItsWholePictureBeforeAMerge) {
    auto& camera = dynamic_cast<ZoomedCamera&>(App().LiveCamera());
    const Size size = camera.GetImageSize();
    ASSERT_TRUE(Engine().CreateImage(size));
    camera.EnableScaled(true);
    Settings().imageZoom = 2.0;
    camera.shown = Rect::Of({10, 10});
    ASSERT_TRUE(Engine().MergeImage(Rect::Of(size)));
    EXPECT_EQ(camera.shown, Rect::Of(size));
    EXPECT_TRUE(camera.IsAlive());

    Settings().imageZoom = 1.0;
    camera.shown = Rect::Of({10, 10});
    ASSERT_TRUE(Engine().MergeImage(Rect::Of(size)));
    EXPECT_EQ(camera.shown, Rect::Of({10, 10})) << "not zoomed in";
}

// A pattern or the characters are looked for in the whole picture, as the steps were taught.
TEST_F(ZoomedWorkingImage, ASearchTakesTheWholePictureAndGivesTheViewBackItsPart) {
    auto& camera = dynamic_cast<ZoomedCamera&>(App().LiveCamera());
    const Size size = camera.GetImageSize();
    camera.EnableScaled(true);
    Settings().imageZoom = 2.0;
    camera.told.clear();
    Engine().IPCaptureImage();
    EXPECT_EQ(camera.told, (std::vector{Rect::Of(size), Doc().GetImageRoi()}));
    EXPECT_EQ(Engine().GetAnalysisImage().GetImage().GetSize(), size);

    Settings().imageZoom = 1.0;
    camera.told.clear();
    Engine().IPCaptureImage();
    EXPECT_THAT(camera.told, testing::IsEmpty()) << "not zoomed in";
}

// A frozen frame holds the whole picture, which the view then zooms as it did the live one.
TEST_F(ZoomedWorkingImage, AFrozenFrameIsTheWholePictureAndTheViewGetsBackItsPart) {
    auto& camera = dynamic_cast<ZoomedCamera&>(App().LiveCamera());
    const Size size = camera.GetImageSize();
    camera.EnableScaled(true);
    Settings().imageZoom = 2.0;
    const Rect view = Doc().GetImageRoi();
    camera.told.clear();
    Doc().CaptureStillImage();
    // The window's arranging tells it its part again after.
    ASSERT_GE(camera.told.size(), 2u);
    EXPECT_EQ(camera.told[0], Rect::Of(size));
    EXPECT_EQ(camera.told[1], view);
    EXPECT_EQ(App().StillImage().GetImage().GetSize(), size);
}

/// A camera whose frames the window copies into the view, counting the frames it gives. When it
/// is slow, a frame that the test's own thread takes lasts a while, and the frames that others
/// take meanwhile are counted apart.
class CopiedCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;

    int GetClearType() const override { return 10; }
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        ++filled;
        if (slow && std::this_thread::get_id() == grabber) {
            grabbing = true;
            Sleep(500ms);  // as a camera waits for its frame, letting others go on
            grabbing = false;
        } else if (grabbing) {
            ++takenDuringAGrab;
        }
        return CSimCamera::FillBitmap(pixels, area, bits);
    }

    std::atomic<int> filled = 0;
    std::atomic<bool> slow = false;
    std::atomic<bool> grabbing = false;
    std::atomic<int> takenDuringAGrab = 0;
    const std::thread::id grabber = std::this_thread::get_id();
};

class CopiedWorkingImage : public WorkingImageUnder<CopiedCamera> {
protected:
    /// Whether the window takes more frames from the camera within the next few seconds.
    static bool FramesAreCopied(const CopiedCamera& camera) {
        const int before = camera.filled;
        return WaitUntil([&] { return camera.filled > before + 2; }, 5s);
    }
};

// The window copies no frame of its own while a search takes its picture, and goes on after.
TEST_F(CopiedWorkingImage, ASearchTakesItsPictureWhileTheWindowCopiesNoFrame) {
    auto& camera = dynamic_cast<CopiedCamera&>(App().LiveCamera());
    ASSERT_TRUE(FramesAreCopied(camera));
    camera.slow = true;
    Engine().IPCaptureImage();
    camera.slow = false;
    EXPECT_EQ(camera.takenDuringAGrab, 0);
    EXPECT_EQ(Engine().GetAnalysisImage().GetImage().GetSize(), camera.GetImageSize());
    EXPECT_TRUE(FramesAreCopied(camera));
}

TEST_F(CopiedWorkingImage, TheLivePictureGoesOnAfterAMerge) {
    auto& camera = dynamic_cast<CopiedCamera&>(App().LiveCamera());
    ASSERT_TRUE(FramesAreCopied(camera));
    const Size size = camera.GetImageSize();
    ASSERT_TRUE(Engine().CreateImage(size));
    ASSERT_TRUE(Engine().MergeImage(Rect::Of(size)));
    EXPECT_TRUE(FramesAreCopied(camera));
}

}  // namespace
}  // namespace kep
