/*
 * Runs one laser area step on a simulated stage and laser, once to its end and once cancelled from
 * its progress dialog. SetUp fills the step by hand, Scan passes it to its feature, and the
 * outcome is read from the engine's laser lines, the step's valid flag and the stage. The dialog's
 * handler works while Scan is still running, so it is queued before.
 */
#include <gmock/gmock.h>

#include "devbase/motion/motion.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/run_struct.h"
#include "engine/devices/laser_line.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr double kStep = 0.05_mm;
constexpr int kPoints = 20;
constexpr double kLineSpacing = 0.5_mm;
constexpr int kLines = 4;
constexpr double kStartX = 2.0_mm;
constexpr double kStartY = -1.0_mm;

/// A laser area scan of a plate, from where the stage stands, under the progress dialog.
class AreaScan : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .machine = "Laser=simulated\n",
               .part = Part{}.Plate({0, 0}, 40_mm, 30_mm).AtHeight(1.0_mm)});
        Stage().JumpTo({kStartX, kStartY, 0, 0});
        Sleep(1s);
        m_area.m_wKind = StepKind::LaserArea;
        m_area.Set({KindBit::LaserArea, KindBit::Plane});  // as the step is taught
        m_area.m_strName = "Area";
        m_area.m_dA = kStep;
        m_area.m_dB = kPoints;
        m_area.m_dC = kLineSpacing;
        m_area.m_dD = kLines;
        // The feature comes from the engine, so this has to follow Start.
        m_area.m_pFeature = Engine().GetFeature(StepKind::LaserArea);
    }

    bool Scan() {
        RUN_STRUCT run;
        return m_area.m_pFeature->Run(m_area, run);
    }

    // Being static, it can be called from the dialog handlers, which capture nothing.
    static int Lines() { return Engine().GetLaserLineTotal(); }

    CItem m_area;
};

TEST_F(AreaScan, EachLineStartsOneLineSpacingFurtherOn) {
    dialogs.Expect([](WindowDriver& progress) {
        EXPECT_EQ(progress.Title(), "Progress");
        progress.Screenshot("area_scan_progress");
        EXPECT_TRUE(ServeUntil([&] { return !progress.Window().isVisible(); }));
    });
    ASSERT_TRUE(Scan());
    ASSERT_EQ(Lines(), kLines);
    // With a spacing of 0.5 mm the four lines start at Y -1.0, -0.5, 0.0 and 0.5 mm, all at the
    // same X.
    for (int line = 0; line < kLines; ++line) {
        SCOPED_TRACE(line);
        const CPointObj4& first = *Engine().GetLaserLine(line)->GetAt(0);
        EXPECT_NEAR(first.x, kStartX, 1e-4);
        EXPECT_NEAR(first.y, kStartY + line * kLineSpacing, 1e-4);
    }
    EXPECT_TRUE(m_area.IsValid());
    EXPECT_EQ(Stage().GetSetting(MotionSetting::ScanMove), 0);
}

TEST_F(AreaScan, CancelStopsBetweenLinesAndKeepsWhatWasScanned) {
    dialogs.Expect([](WindowDriver& progress) {
        ASSERT_TRUE(ServeUntil([] { return Lines() >= 2; }));
        progress.Cancel();
    });
    EXPECT_FALSE(Scan());
    EXPECT_GE(Lines(), 2);
    // The count is a range because a line under way when Cancel is pressed may still be finished;
    // a scan that ignored Cancel would reach four.
    EXPECT_LT(Lines(), kLines);
    EXPECT_FALSE(m_area.IsValid());
}

}  // namespace
}  // namespace kep
