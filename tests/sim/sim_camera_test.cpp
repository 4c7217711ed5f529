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

}  // namespace
}  // namespace kep
