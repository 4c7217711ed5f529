// The Scan step's sweep of the line camera over the simulated part, read into the still picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/run_struct.h"
#include "engine/core/step_kind.h"
#include "engine/steps/motion/scan_features.h"
#include "sim/literals.h"
#include "sim/sim_stage.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr int kLines = 400;
/// At 10 mm a second the stage moves one pixel of 0.01 mm each millisecond, one line's time.
constexpr double kSweepSpeed = 10.0_mm;

class LineScan : public ProgramTest {
protected:
    void SetUp() override {
        // A plate with a hole, the hole off the plate's middle.
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Plate({0, 0}, 3.0_mm, 2.0_mm).Hole({0.6_mm, 0.3_mm}, 0.8_mm)});
    }

    static CItem& ScanStepOf(ScanReference reference) {
        CItem given;
        ScanStep step{given};
        step.SetLines(kLines);
        step.SetReference(reference);
        EXPECT_TRUE(Engine().GetFeature(StepKind::Scan)->Create(given));
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }

    static bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return Engine().GetFeature(item)->Run(item, run);
    }

    static const Picture& Still() { return App().StillImage().GetImage().GetPicture(); }

    /// For a developer's eyes: writes `<name>.png` into $KEP_TEST_PICTURES, when that is set.
    static void Keep(const char* name) {
        if (const char* folder = std::getenv("KEP_TEST_PICTURES"))
            CLeadImage{Still()}.Save(std::filesystem::path{folder} / (std::string{name} + ".png"));
    }
};

TEST_F(LineScan, SweepsThePartUnderTheLineCameraIntoTheStillPicture) {
    CItem& scan = ScanStepOf(ScanReference::Time);
    const int width = Engine().Vision(CameraSlot::Line)->GetImageWidth();
    // The line lies along X; the stage carries the part across it.
    Stage().JumpTo({0, -2.0_mm, 0});
    Stage().SetSpeed(kAxisY, kSweepSpeed);
    Stage().SetAbsPos(kAxisY, 2.0_mm);
    const Milliseconds before = clock.Elapsed();
    ASSERT_TRUE(RunLine(scan));
    EXPECT_GE(clock.Elapsed() - before, Milliseconds{kLines}) << "one line a millisecond";
    Keep("line_scan");

    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    EXPECT_EQ(Settings().system.imageSource, ImageSource::Captured);
    const Picture& still = Still();
    ASSERT_EQ(still.GetSize(), (Size{kLines, width})) << "turned, so that the sweep runs across";
    EXPECT_EQ(still.Bits(), 8);
    // Down the middle column (the line camera's middle pixel), the sweep crosses the bare
    // stage, the plate and the hole in it.
    int darkest = 255, brightest = 0;
    for (int column = 0; column < kLines; ++column) {
        const int grey = still.ColorAt(column, width / 2).green;
        darkest = std::min(darkest, grey);
        brightest = std::max(brightest, grey);
    }
    EXPECT_GT(brightest - darkest, 100);
}

TEST_F(LineScan, FailsWhenTheLineCameraDeliversNoLine) {
    CItem& scan = ScanStepOf(ScanReference::Time);
    // A camera that is given becomes the active one.
    Engine().AssignVision(CameraSlot::Line, std::make_unique<CVision>());
    Engine().ChangeVision(CameraSlot::Live);
    EXPECT_FALSE(RunLine(scan));
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Live)) << "the live picture stays";
    Engine().AssignVision(CameraSlot::Line, nullptr);
    Engine().ChangeVision(CameraSlot::Live);
    EXPECT_FALSE(RunLine(scan));
}

TEST_F(LineScan, ByPositionReadsNoLinesButStillShowsThePicture) {
    CItem& scan = ScanStepOf(ScanReference::Position);
    const Milliseconds before = clock.Elapsed();
    ASSERT_TRUE(RunLine(scan));
    EXPECT_LT(clock.Elapsed() - before, Milliseconds{kLines});
    EXPECT_EQ(Still().GetSize(),
              (Size{kLines, Engine().Vision(CameraSlot::Line)->GetImageWidth()}));
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
}

}  // namespace
}  // namespace kep
