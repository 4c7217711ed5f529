// The live picture during a run: the stage position that a grabbed frame is tied to, and the
// frames shown with the tools over them.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/shell/devices.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "sim/literals.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr Milliseconds kExposure{20};

/// A camera that records video of its own, and takes a while over each frame.
class RecordingCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;

    int GetClearType() const override { return 20; }
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        Sleep(kExposure);
        return CSimCamera::FillBitmap(pixels, area, bits);
    }
};

class DisplayHooks : public ProgramTest {
protected:
    void StartWith(int model, bool recording) {
        StartOptions options{.splash = false};
        options.devices = [recording] {
            auto stage = std::make_unique<SimStage>();
            std::unique_ptr<CVision> camera = recording ? std::make_unique<RecordingCamera>(*stage)
                                                        : std::make_unique<CSimCamera>(*stage);
            return Devices{.motion = std::move(stage), .camera = std::move(camera)};
        };
        Start({.model = model, .simulated = true, .options = std::move(options)});
        Settings().videoOverlayInUse = true;
    }

    /// Sets the stage moving along X at 1 inch a second, from 0.
    static void SweepX() {
        Stage().JumpTo({0, 0, 0});
        Stage().SetSpeed(kAxisX, 1.0);
        Stage().SetAbsPos(kAxisX, 5.0);
        QTest::qWait(0);
    }

    static const Picture* Shown() {
        QCoreApplication::processEvents();
        return Doc().FindView<CImageView>()->LiveFrame();
    }
};

TEST_F(DisplayHooks, AFrameGrabbedInARunIsTiedToThePositionHalfwayThroughTheGrab) {
    StartWith(1000, true);
    Engine().SetMode(WorkMode::Run);
    SweepX();
    const double before = Stage().FlyPos(kAxisX).value();
    ASSERT_TRUE(Engine().ReadCurrentFlyPos(false));
    const double after = Stage().FlyPos(kAxisX).value();
    ASSERT_GT(after - before, 0.01) << "the stage moved during the grab";
    // The grab reads the stage itself as it starts and ends, a little after and before the
    // test does, and by more on a busy machine; the start or end alone would lie half the span
    // from the middle.
    EXPECT_NEAR(Engine().GetCurrentFlyPos(kAxisX), (before + after) / 2, (after - before) / 3);
    EXPECT_NE(Shown(), nullptr) << "the frame is shown";
}

TEST_F(DisplayHooks, WithoutTheOverlayAFrameGrabbedInARunReadsNothing) {
    StartWith(1000, true);
    Settings().videoOverlayInUse = false;
    Engine().SetMode(WorkMode::Run);
    Engine().SetCurrentFlyPos(kAxisX, 7.0);
    SweepX();
    ASSERT_TRUE(Engine().ReadCurrentFlyPos(false));
    EXPECT_EQ(Engine().GetCurrentFlyPos(kAxisX), 7.0);
}

// Below model 1000, outside a run, or with a camera whose picture is shown as it comes, the stage
// is simply read.
TEST_F(DisplayHooks, OtherwiseTheStageIsReadAsItStands) {
    struct Case {
        int model;
        bool recording;
        WorkMode mode;
    };
    for (const Case each : {Case{999, true, WorkMode::Run}, Case{1000, true, WorkMode::Idle},
                            Case{1000, false, WorkMode::Run}}) {
        StartWith(each.model, each.recording);
        Engine().SetMode(each.mode);
        Stage().JumpTo({0.25, 0.5, 0});
        Engine().UpdateFlyMoveThreadPos();
        ASSERT_TRUE(Engine().ReadCurrentFlyPos(true));
        EXPECT_DOUBLE_EQ(Engine().GetCurrentFlyPos(kAxisX), 0.25) << each.model;
        EXPECT_DOUBLE_EQ(Engine().GetCurrentFlyPos(kAxisY), 0.5) << each.model;
        Engine().SetMode(WorkMode::Idle);
        Exit();
    }
}

TEST_F(DisplayHooks, AFreshFrameIsShownWhileAStepRunsUnlessTheDisplayIsHeld) {
    StartWith(1000, false);
    Engine().UpdateDisplay();
    EXPECT_EQ(Shown(), nullptr) << "nothing is taught or run";
    Engine().SetMode(WorkMode::Run);
    Engine().GetControl().displayHold = true;
    Engine().UpdateDisplay();
    EXPECT_EQ(Shown(), nullptr) << "held";
    Engine().GetControl().displayHold = false;
    Engine().UpdateDisplay();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetSize(), App().LiveCamera().GetImageSize());
    Engine().SetMode(WorkMode::Idle);
}

}  // namespace
}  // namespace kep
