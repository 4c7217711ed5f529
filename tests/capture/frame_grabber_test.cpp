#include <gtest/gtest.h>

#include "fake_driver.h"
#include "grx/grx.h"
#include "platform/drawing/view_window.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

struct Type {
    int number;
    const char* driver;
    int codes;
    Size size;
};

class FrameGrabber : public testing::TestWithParam<Type> {};

TEST_P(FrameGrabber, GrabsAndRunsLiveTheRightWayUp) {
    const auto [type, name, codes, size] = GetParam();
    GRX_Initialize();
    EXPECT_EQ(GRX_AcquisitionInitializeFramegrabber(type), codes + 1);
    const auto driver = FakeDriver(name);
    ASSERT_EQ(GRX_AcquisitionInitializeFramegrabber(type), 0);
    const bool byFile = type == 1 || type == 2;
    EXPECT_EQ(GRX_AcquisitionGrabSingleImage(nullptr, type), byFile ? 106 : 103);
    EXPECT_EQ(GRX_AcquisitionLoadCamFile(type, "a.cam"), byFile ? 0 : 105);
    EXPECT_EQ(GRX_AcquisitionSetVideoInputFormatAndChannel(type, 2, 0, 0), byFile      ? 105
                                                                           : type == 3 ? 305
                                                                                       : codes + 7);
    GRX_AcquisitionSetVideoInputFormatAndChannel(type, 1, 0, 0);

    GRX_IMAGE* image = GRX_AcquisitionCreateCompatibleImageBuffer(type, nullptr);
    ASSERT_EQ((Size{image->width, image->height}), size);
    const auto takeMark = [&] {
        const int red = GRX_GetPixelColor(image, 5, image->height - 1, nullptr).red;
        GRX_BlackOutImage(image);
        return red == 255;
    };
    EXPECT_EQ(GRX_AcquisitionGrabSingleImage(image, type), 0);
    EXPECT_TRUE(takeMark());

    ViewWindow window{{320, 240}};
    if (type == 3) {
        EXPECT_EQ(GRX_AcquisitionStartDisplayLiveVideo(&window, 0, 0, type), 0);
        EXPECT_EQ(GRX_AcquisitionStopDisplayLiveVideo(image, type), 0);
    } else {
        EXPECT_EQ(GRX_AcquisitionStartCaptureAndDisplayLiveVideo(&window, image, 10, 20, type), 0);
        EXPECT_EQ(GRX_AcquisitionGrabSingleImage(image, type), 107);
        EXPECT_TRUE(WaitUntil([&] { return window.Client().GetPixel({15, 20}) == kRed; }, 60s));
        EXPECT_EQ(GRX_AcquisitionStopCaptureAndDisplayLiveVideo(type), 0);
    }
    EXPECT_TRUE(takeMark());
    EXPECT_EQ(GRX_AcquisitionGetImageDuringLiveVideo(image, type), 104);
    GRX_DestroyImageBuffer(image);
    EXPECT_EQ(GRX_AcquisitionShutdownFramegrabber(type), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , FrameGrabber,
    testing::Values(Type{0, "GRABBER0", 200, {760, 570}}, Type{1, "GRABBER1", 400, {322, 240}},
                    Type{2, "GRABBER1", 500, {322, 120}}, Type{3, "GRABBER3", 300, {760, 570}},
                    Type{4, "GRABBER4", 600, {760, 570}}, Type{5, "GRABBER5", 700, {760, 570}}));

TEST(FrameGrabberDriver, OneThatLacksAnEntryPointIsRefused) {
    GRX_Initialize();
    const auto driver = FakeDriver("MISFIT");
    EXPECT_EQ(GRX_AcquisitionInitializeFramegrabber(5), 703);
    EXPECT_EQ(GRX_AcquisitionInitializeFramegrabber(6), 100);
}

TEST(FrameGrabberDriver, RefusesWhatItsTypeOrStateDoesNotAllow) {
    GRX_Shutdown();
    int error = -5;
    EXPECT_EQ(GRX_AcquisitionGetFramegrabberImageWidth(0, &error), 0);
    EXPECT_EQ(error, 1) << "not initialised";
    GRX_Initialize();
    EXPECT_EQ(GRX_AcquisitionInitializeFramegrabber(1), 401) << "no driver library";
    EXPECT_EQ(GRX_AcquisitionInitializeFramegrabber(2), 501);
    EXPECT_EQ(GRX_AcquisitionInitializeFramegrabber(5), 701);

    ViewWindow window{{320, 240}};
    EXPECT_EQ(GRX_AcquisitionLoadCamFile(6, "a.cam"), 100);
    EXPECT_EQ(GRX_AcquisitionStartLiveVideo(6), 100);
    EXPECT_EQ(GRX_AcquisitionStartDisplayLiveVideo(&window, 0, 0, 6), 100);

    const auto grabber0 = FakeDriver("GRABBER0");
    const auto grabber1 = FakeDriver("GRABBER1");
    ASSERT_EQ(GRX_AcquisitionInitializeFramegrabber(0), 0);
    ASSERT_EQ(GRX_AcquisitionInitializeFramegrabber(1), 0);
    ASSERT_EQ(GRX_AcquisitionInitializeFramegrabber(2), 0) << "beside type 1";
    EXPECT_EQ(GRX_AcquisitionStartDisplayLiveVideo(&window, 0, 0, 2), 105);
    EXPECT_EQ(GRX_AcquisitionStopCaptureLiveVideo(0), 104) << "none running";

    EXPECT_EQ(GRX_AcquisitionSetVideoInputFormatAndChannel(0, 0, 0, 0), 0);
    error = -5;
    EXPECT_EQ(GRX_AcquisitionGetFramegrabberImageWidth(0, &error), 640);
    EXPECT_EQ(GRX_AcquisitionGetFramegrabberImageHeight(0, &error), 480);
    EXPECT_EQ(GRX_AcquisitionSetVideoInputFormatAndChannel(0, 2, 0, 0), 207);
    EXPECT_EQ(GRX_AcquisitionGetFramegrabberImageWidth(0, &error), 640) << "the former format";
    EXPECT_EQ(error, 0);

    GRX_IMAGE* other = GRX_CreateImageBuffer(100, 80, nullptr);
    EXPECT_EQ(GRX_AcquisitionStartCaptureLiveVideo(other, 0), 21);
    EXPECT_EQ(GRX_AcquisitionStopCaptureLiveVideo(0), 104) << "nothing was started";
    GRX_DestroyImageBuffer(other);
    for (const int type : {0, 1, 2})
        EXPECT_EQ(GRX_AcquisitionShutdownFramegrabber(type), 0) << type;
}

}  // namespace
}  // namespace kep
