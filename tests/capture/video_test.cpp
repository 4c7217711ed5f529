/*
 * Runs the camera class, the capture graph under it and the DirectX-named capture functions
 * against generated GStreamer sources, so no hardware is needed. A device is given as pipeline
 * text, and a semicolon separates the devices of a list. The sources are live and deliver in their
 * own time, so the tests poll with a deadline where they wait for a frame or for the end of a
 * stream. Expected pixels follow from the geometry of the two still pictures below, while a random
 * and a moving picture tell one frame from the next.
 */
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "capture/camera/ext_vision.h"
#include "capture/vidcap/vid_cap.h"
#include "capture/video/capture_graph.h"
#include "platform/bytes.h"
#include "platform/drawing/view_window.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/platform/test_pictures.h"

namespace kep {
namespace {

/// 101 by 60: blue, with red from column 31 and row 20 on.
const std::string kCorner =
    "videotestsrc is-live=true pattern=red ! video/x-raw,format=RGB,width=70,height=40"
    " ! videobox left=-31 top=-20 fill=blue";
/// 101 by 61: black, but for one white pixel at (31, 20).
const std::string kMark =
    "videotestsrc is-live=true pattern=white ! video/x-raw,format=RGB,width=1,height=1"
    " ! videobox left=-31 top=-20 right=-69 bottom=-40 fill=black";
// The noise differs from frame to frame, so two equal rows would mean a stale frame. The width of
// 64 also tells this device from the 101 columns of the others.
const std::string kSnow = "videotestsrc is-live=true pattern=snow ! video/x-raw,width=64,height=48";

class Camera : public testing::Test {
protected:
    // Calling this again in one test destroys the previous camera, so a reference from an earlier
    // call must no longer be used. Initialization is expected to give 3 even when no device can be
    // opened.
    CExtVision& Start(const std::string& devices) {
        m_camera.emplace(devices);
        EXPECT_EQ(m_camera->Initialization(true, 0), 3);
        m_camera->SetWnd(&m_window);
        return *m_camera;
    }

    // An empty result means that FillBitmap failed, so the area asked for must not be empty
    // itself. Right and bottom are exclusive: {30, 19, 32, 21} is 2 by 2 pixels, 12 bytes.
    static Bytes Take(CExtVision& camera, const Rect& area) {
        Bytes pixels(area.Width() * area.Height() * 3);
        return camera.FillBitmap(pixels, area, 24) ? pixels : Bytes{};
    }

private:
    // Declared before the camera, so it is destroyed after it and the pointer given to SetWnd
    // stays valid for the camera's whole life.
    ViewWindow m_window{{200, 200}};
    std::optional<CExtVision> m_camera;
};

TEST_F(Camera, GivesTheRectangleAskedForBottomRowFirst) {
    CExtVision& camera = Start(kCorner);
    EXPECT_EQ(camera.GetImageWidth(), 101);
    // Bytes run blue, green, red. Row 20 comes first, with column 30 still blue and column 31 red;
    // row 19 above it is blue in both columns.
    EXPECT_EQ(Take(camera, {30, 19, 32, 21}), (Bytes{255, 0, 0, 0, 0, 255, 255, 0, 0, 255, 0, 0}));
}

TEST_F(Camera, FillsEveryDepthWithTheMarkWhereItIs) {
    CExtVision& camera = Start(kMark);
    ASSERT_EQ(camera.GetImageSize(), (Size{101, 61}));
    for (const int bits : {8, 16, 24}) {
        // The mark is given relative to the area: 31 - 28 = 3 and 20 - 18 = 2. The last area
        // starts two columns left of the image and ends before row 20, so it holds no mark, which
        // Point{} stands for.
        for (const auto& [area, mark] : {std::pair{Rect{0, 0, 101, 61}, Point{31, 20}},
                                         {Rect{28, 18, 33, 25}, Point{3, 2}},
                                         {Rect{-2, 15, 35, 19}, Point{}}}) {
            // The picture starts out at 99, above the 50 used in the search, so pixels that
            // FillBitmap left alone would show up as bright, those outside the image included.
            Picture filled{area.GetSize(), bits, 99};
            ASSERT_TRUE(camera.FillBitmap(filled.Bytes(), area, bits));
            const std::vector<Point> bright = BrightPixels(filled, 50);
            EXPECT_EQ(bright, mark == Point{} ? std::vector<Point>{} : std::vector{mark}) << bits;
        }
    }
}

TEST_F(Camera, ItsPropertyPageMovesTheControlsThatTheDeviceHas) {
    CExtVision& camera = Start(
        "videotestsrc is-live=true pattern=white ! video/x-raw,width=64,height=48"
        " ! videobalance;" +
        kSnow);
    const std::vector<DeviceProperty> controls = camera.GetProperties(PropertyPage::Device);
    std::vector<std::string> names;
    for (const DeviceProperty& control : controls)
        names.push_back(control.name);
    // In the driver's order.
    ASSERT_EQ(names, (std::vector<std::string>{"HUE", "SATURATION", "BRIGHTNESS", "CONTRAST"}));
    // An index into the order asserted above; that assertion ends the test before a shorter list
    // could be indexed.
    constexpr int kBrightness = 2;
    EXPECT_EQ(controls[kBrightness].minimum, -1000);
    EXPECT_EQ(controls[kBrightness].maximum, 1000);
    EXPECT_TRUE(camera.GetProperties(PropertyPage::Stream).empty());

    camera.Snap();
    EXPECT_EQ(camera.GetPixel(5, 5), 255);
    EXPECT_TRUE(camera.SetProperty(PropertyPage::Device, "BRIGHTNESS", -5000)) << "clamped";
    EXPECT_EQ(camera.GetProperties(PropertyPage::Device)[kBrightness].value, -1000);
    // GetPixel reads the frame of the last Snap, so the new brightness shows only after another
    // one.
    camera.Snap();
    EXPECT_LT(camera.GetPixel(5, 5), 20) << "all the brightness is taken away";
    EXPECT_FALSE(camera.SetProperty(PropertyPage::Device, "FOCUS", 3));

    camera.ChangeInput(1);
    EXPECT_TRUE(camera.GetProperties(PropertyPage::Device).empty()) << "a source without controls";
    EXPECT_FALSE(camera.SetProperty(PropertyPage::Device, "BRIGHTNESS", 0));
}

TEST_F(Camera, EverySnapIsAFreshFrameOfTheChosenDevice) {
    CExtVision& camera = Start(kCorner + ";" + kSnow);
    camera.ChangeInput(1);
    // With 1 here GetString lists the devices; with 2, as a later test does, it lists the
    // resolutions.
    camera.SetAdjustment(CameraAdjustment{200}, 1);
    EXPECT_EQ(camera.GetString(1), kSnow);
    const auto snap = [&] {
        camera.Snap();
        std::vector<int> row;
        for (int x = 0; x < camera.GetImageWidth(); ++x)
            row.push_back(camera.GetPixel(x, 5));
        return row;
    };
    EXPECT_EQ(snap().size(), 64U);
    EXPECT_NE(snap(), snap());
}

TEST_F(Camera, AStalledSourceFailsAfterItsTimeOutAndLeavesNoOldFrame) {
    CExtVision& camera = Start(
        "videotestsrc is-live=true pattern=white num-buffers=30 ! video/x-raw,width=64,height=48");
    camera.Snap();
    EXPECT_GT(camera.GetPixel(5, 5), 200);
    // Frames already queued can still arrive after the source has ended, so this drains them until
    // a request fails.
    ASSERT_TRUE(WaitUntil([&] { return Take(camera, {0, 0, 4, 4}).empty(); }, 60s));
    const TimePoint start = Now();
    camera.Snap();
    // At a hundredth of a millisecond a pixel, 64 x 48 pixels would give only about 31 ms, so the
    // lower bound of one second applies.
    EXPECT_GE(Since(start), 1s) << "the shortest time-out";
    EXPECT_EQ(camera.GetPixel(5, 5), 0);
}

TEST(CaptureGraph, GivesUpOnAStalledSourceAfterAHundredthOfAMillisecondAPixel) {
    const auto graph = CCaptureGraph::Build(
        {"stalls", "videotestsrc is-live=true num-buffers=3 ! video/x-raw,width=640,height=480"},
        std::nullopt, {});
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->RunGraph());
    // The timed call below must start with nothing queued, or it would return a frame at once.
    ASSERT_TRUE(WaitUntil([&] { return graph->FetchFrame() == nullptr; }, 60s));
    const TimePoint start = Now();
    EXPECT_EQ(graph->FetchFrame(), nullptr);
    // 640 x 480 = 307200 pixels, at 0.01 ms each, make 3072 ms. The upper bound leaves room for a
    // slow machine.
    EXPECT_GE(Since(start), 3072ms);
    EXPECT_LT(Since(start), 4500ms);
}

TEST_F(Camera, WithoutADeviceItStartsAndGivesNoFrame) {
    for (const char* devices : {"", "/dev/video-none", "no such ! element"}) {
        CExtVision& camera = Start(devices);
        EXPECT_EQ(camera.GetType(), 22);
        // The width falls back to 1280 without a device, so a plausible size does not prove that
        // frames will come.
        EXPECT_EQ(camera.GetImageWidth(), 1280);
        EXPECT_TRUE(Take(camera, {0, 0, 4, 4}).empty());
    }
}

TEST_F(Camera, AnswersForItsOneResolutionAndReadsTheGreenOfAPixel) {
    CExtVision& camera = Start(kMark);
    EXPECT_EQ(camera.GetAdjustment(CameraAdjustment{202}), 1);
    EXPECT_EQ(camera.GetAdjustment(CameraAdjustment{101}), 0) << "only the first entry is filled";
    EXPECT_EQ(camera.GetAdjustment(CameraAdjustment{111}), 0);
    camera.SetAdjustment(CameraAdjustment{200}, 2);
    EXPECT_EQ(camera.GetString(0), "101 x 61");
    // Success is reported while the camera is open although no file is written; after Close the
    // same call fails.
    EXPECT_TRUE(camera.SaveFile("never-written.bmp", 0));
    EXPECT_FALSE(std::filesystem::exists("never-written.bmp"));
    camera.Snap();
    // Rows count from the top here, unlike in FillBitmap's buffer. Read upside down, the mark
    // would be in row 40 of 61.
    EXPECT_EQ(camera.GetPixel(31, 20), 255);
    EXPECT_EQ(camera.GetPixel(32, 20), 0);
    camera.Close();
    EXPECT_FALSE(camera.SaveFile("never-written.bmp", 0));

    // Red 0x20, green 0x40, blue 0x80.
    CExtVision& tinted = Start(
        "videotestsrc is-live=true pattern=solid-color foreground-color=0xff204080"
        " ! video/x-raw,format=RGB,width=8,height=6");
    tinted.Snap();
    // Three different channels show which one is read: red would give 32, blue 128 and the plain
    // average 74.
    EXPECT_EQ(tinted.GetPixel(3, 2), 0x40);
}

TEST(CaptureGraph, OffersTheLargestWidthAndTheLargestHeightOfTheDevice) {
    const auto offering = [](const char* sizes) {
        return CaptureDevice{
            sizes, fmt::format("videotestsrc is-live=true ! capsfilter caps=\"{}\"", sizes)};
    };
    // The second case offers 1280 x 720 and 1024 x 768, and the answer joins the larger of each
    // into a size that neither entry has.
    for (const auto& [sizes, largest] :
         {std::pair{"video/x-raw,width=640,height=480;video/x-raw,width=800,height=600",
                    Size{800, 600}},
          {"video/x-raw,width=1280,height=720;video/x-raw,width=1024,height=768", {1280, 768}}}) {
        const auto graph = CCaptureGraph::Build(offering(sizes), std::nullopt, {});
        ASSERT_TRUE(graph) << sizes;
        EXPECT_EQ(graph->GetResolution(), largest) << sizes;
    }
}

/// Each frame moves the picture one column to the right, so the column of the black pixel in the
/// top row counts the frames.
TEST(CameraView, AViewerThatFallsBehindIsShownTheNewestFrameAndNoSnapWaitsForIt) {
    const auto count = [](const PictureView& picture) {
        for (int x = 0; x < picture.size.width; ++x) {
            if (picture.ColorAt(x, 0) == Color{})
                return x;
        }
        return -1;
    };
    // Atomic because the count is raised from the window's callback while the test polls it;
    // declared first so that it outlives the window and the camera.
    std::atomic<int> asked = 0;
    ViewWindow window{{640, 4}, {.show = [&] { ++asked; }}};
    CExtVision camera{
        "videotestsrc is-live=true pattern=colors horizontal-speed=-1"
        " ! video/x-raw,format=RGB,width=640,height=4,framerate=30/1"};
    ASSERT_EQ(camera.Initialization(true, 0), 3);
    camera.SetWnd(&window);
    ASSERT_TRUE(WaitUntil([&] { return asked > 0; }, 60s));

    // Nothing is painted meanwhile.
    Sleep(300ms);
    std::vector<int> snapped;
    for (int snap = 0; snap < 3; ++snap) {
        Bytes row(640 * 3);
        const TimePoint start = Now();
        ASSERT_TRUE(camera.FillBitmap(row, {0, 0, 640, 1}, 24));
        EXPECT_LT(Since(start), 500ms);
        snapped.push_back(count(PictureView::BottomUp(row, {640, 1}, 24)));
    }
    EXPECT_EQ(asked, 1) << "one request to paint, however many frames came";
    EXPECT_LT(snapped[0], snapped[1]) << "no frame is handed twice";
    EXPECT_LT(snapped[1], snapped[2]);

    // The delayed paint may show a frame newer than the last snap, hence "at least" and not
    // "equal".
    int shown = -1;
    window.Show([&](const PictureView& client) { shown = count(client); });
    EXPECT_GE(shown, snapped[2]) << "the frames that came while nobody painted are dropped";
    camera.Close();
}

TEST(VidCap, DeliversFramesOfTheChosenDeviceAndRestarts) {
    const TempInstallation home{"[Machine]\nCamera=" + kSnow + ";" + kCorner};
    ScriptedDesktop desktop;
    desktop.WillAnswer(Answer::No);
    desktop.WillAnswer(Answer::Yes);
    // No device has this name, so the chooser asks: the first answer declines the 64-wide device,
    // the second accepts the 101-wide one.
    ASSERT_EQ(DirectXInitSelectedDeviceGraph(nullptr, nullptr, "none of them"), 0);
    ASSERT_EQ(DirectXGetCapBufferWidth(), 101);

    Bytes frame(101 * 60 * 3);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(DirectXStartLiveVideo(), 0);
        EXPECT_TRUE(
            WaitUntil([&] { return DirectXGetImageDuringLiveVideo(frame.data()) == 0; }, 60s));
        // The red byte of column 50 in the first row stored. That is the bottom row, where columns
        // from 31 on are red; the top row would be blue and give 0.
        EXPECT_EQ(frame[50 * 3 + 2], 255);
        EXPECT_EQ(DirectXStopDevice(), 0);
        EXPECT_EQ(DirectXGetImageDuringLiveVideo(frame.data()), -1);
    }

    Bytes delivered(frame.size());
    // One run of 100 ms may end before a frame arrives, so the whole start and stop is repeated.
    // The device is stopped before the comparison, and the picture is still, so a delivered frame
    // must equal the one fetched earlier.
    const auto deliveredAFrame = [&] {
        DirectXStartCaptureLiveVideo(delivered.data());
        Sleep(100ms);
        return DirectXStopDevice() == 0 && delivered == frame;
    };
    EXPECT_TRUE(WaitUntil(deliveredAFrame, 60s));
    EXPECT_EQ(DirectXShutdownDevice(), 0);
    EXPECT_EQ(DirectXStartLiveVideo(), -1);
}

TEST(VidCap, SaysSoWhenNoDeviceOpens) {
    const TempInstallation home{"[Machine]\nCamera=/dev/video-none"};
    EXPECT_EQ(DirectXInitDefaultDeviceGraph(), 813);
}

TEST(VidCap, OpensTheDeviceNamedExactlyOnceAndElseAsks) {
    std::string shouted = kCorner;
    std::ranges::transform(shouted, shouted.begin(),
                           [](unsigned char c) { return std::toupper(c); });
    // Listing the same device twice makes its name ambiguous, so asking for it by name still
    // brings up the chooser.
    const TempInstallation home{"[Machine]\nCamera=" + kSnow + ";" + kSnow + ";" + kCorner};
    ScriptedDesktop desktop;
    char name[255] = "";
    // Unanswered, the chooser is cancelled at once, which takes the first device.
    const struct {
        const char* requested;
        std::vector<Answer> answers;
        std::size_t asked;
        int width;
    } cases[] = {
        {kCorner.c_str(), {}, 0, 101},
        {kSnow.c_str(), {}, 1, 64},                                      // two alike
        {shouted.c_str(), {}, 1, 64},                                    // letter case counts
        {shouted.c_str(), {Answer::No, Answer::No, Answer::No}, 3, 64},  // all declined
        {nullptr, {Answer::No, Answer::No, Answer::Yes}, 3, 101},
    };
    for (const auto& c : cases) {
        // Each case must use up its own answers, or a leftover one would decide the next case.
        for (const Answer answer : c.answers)
            desktop.WillAnswer(answer);
        ASSERT_EQ(DirectXInitSelectedDeviceGraph(nullptr, nullptr, c.requested), 0);
        EXPECT_EQ(desktop.TakeMessages().size(), c.asked) << (c.requested ? c.requested : "none");
        EXPECT_EQ(DirectXGetCapBufferWidth(), c.width);
        ASSERT_EQ(DirectXGetCurrentDeviceName(name), 0);
        EXPECT_EQ(name, c.width == 101 ? kCorner : kSnow);
    }
    // Frames handed into the caller's buffer are not kept for a later look.
    Bytes frame(101 * 60 * 3);
    // The last case left the 101-wide device open, which is what the buffer is sized for.
    ASSERT_EQ(DirectXStartCaptureLiveVideo(frame.data()), 0);
    Sleep(100ms);
    EXPECT_EQ(DirectXGetImageDuringLiveVideo(frame.data()), -1);
    EXPECT_EQ(DirectXShutdownDevice(), 0);
}

}  // namespace
}  // namespace kep
