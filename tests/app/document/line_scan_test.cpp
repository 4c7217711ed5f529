// The Scan step's sweep of the line camera over the simulated part, read into the still picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/run_struct.h"
#include "engine/core/step_kind.h"
#include "engine/steps/motion/scan_features.h"
#include "sim/literals.h"
#include "sim/sim_camera.h"
#include "sim/sim_line_camera.h"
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
        // A plate with a hole, the hole off the plate's middle. The line camera's line is the
        // middle row of the area camera's 640 x 480 frames, a little blurred and noisy.
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Plate({0, 0}, 3.0_mm, 2.0_mm).Hole({0.6_mm, 0.3_mm}, 0.8_mm),
               .optics = {.blurInFocus = 0.7, .noise = 3.0}});
    }

    static CItem& ScanStepOf(ScanReference reference) {
        CItem given;
        ScanStep step{given};
        step.SetLines(kLines);
        step.SetReference(reference);
        EXPECT_TRUE(Engine().GetFeature(StepKind::Scan)->Create(given));
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }

    /// As the run thread does, which paints no window while it waits.
    static bool RunLine(CItem& item) {
        const ServeWhileWaiting unserved{{}};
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
    // The line lies along X; the stage carries the part across it. A scan with a line late fails,
    // as it must; on a machine busy with other work the sweep is tried again, a few times at most.
    Milliseconds before{};
    bool swept = false;
    for (int sweep = 0; sweep < 3 && !swept; ++sweep) {
        Stage().JumpTo({0, -2.0_mm, 0});
        Stage().SetSpeed(kAxisY, kSweepSpeed);
        Stage().SetAbsPos(kAxisY, 2.0_mm);
        before = clock.Elapsed();
        swept = RunLine(scan);
    }
    ASSERT_TRUE(swept) << "three sweeps, each with a line late";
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

    // Each line shows the part where the stage stood in its millisecond, a pixel on from the last:
    // along the row through the hole (0.6 mm, 60 pixels, off the middle) the plate is 2 mm, 200
    // lines, long and the light comes through the hole for 0.8 mm, 80 lines.
    std::vector<int> dark;
    for (int column = 0; column < kLines; ++column) {
        if (still.ColorAt(column, width / 2 + 60).green < 128)
            dark.push_back(column);
    }
    ASSERT_FALSE(dark.empty());
    const int plate = dark.back() - dark.front() + 1;
    EXPECT_NEAR(plate, 200, 2);
    EXPECT_NEAR(plate - static_cast<int>(dark.size()), 80, 2);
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

/// Keeps the scan waiting before it reads line `late`, and every line after when `everyLine`, as a
/// computer does that is busy elsewhere, or a camera slow to deliver.
class StallingLineCamera : public CSimLineCamera {
public:
    StallingLineCamera(CSimCamera& area, int late, Milliseconds stall, bool everyLine)
        : CSimLineCamera{area}, m_late{late}, m_stall{stall}, m_everyLine{everyLine} {}

    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        if (m_read == m_late || (m_everyLine && m_read > m_late))
            Sleep(m_stall);
        ++m_read;
        return CSimLineCamera::FillBitmap(pixels, area, bits);
    }

private:
    int m_late;
    Milliseconds m_stall;
    bool m_everyLine;
    int m_read = 0;
};

// The stage does not wait for a line that comes late: read then, the line would show the part
// where a later one belongs, and the picture would be stretched with nothing to tell. The scan
// fails instead, and the live picture stays.
TEST_F(LineScan, FailsWhenALineComesAfterItsMillisecond) {
    const struct {
        const char* name;
        int late;
        Milliseconds stall;
        bool everyLine;
    } kCases[] = {
        {"one stall in the middle of the sweep", kLines / 2, 50ms, false},
        {"a stall just long enough to take the next line's time", kLines / 2, 1ms, false},
        {"every line a little slow", 0, 2ms, true},
    };
    CItem& scan = ScanStepOf(ScanReference::Time);
    for (const auto& [name, late, stall, everyLine] : kCases) {
        SCOPED_TRACE(name);
        Engine().AssignVision(CameraSlot::Line, std::make_unique<StallingLineCamera>(
                                                    Camera(), late, stall, everyLine));
        Engine().ChangeVision(CameraSlot::Live);
        Stage().JumpTo({0, -2.0_mm, 0});
        Stage().SetSpeed(kAxisY, kSweepSpeed);
        Stage().SetAbsPos(kAxisY, 2.0_mm);
        EXPECT_FALSE(RunLine(scan));
        EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Live)) << "the live picture stays";
        Stage().WaitMoveDone();
    }
}

/// Counts the lines that the scan reads.
class CountingLineCamera : public CSimLineCamera {
public:
    using CSimLineCamera::CSimLineCamera;

    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        ++reads;
        return CSimLineCamera::FillBitmap(pixels, area, bits);
    }

    int reads = 0;
};

TEST_F(LineScan, ByPositionReadsNoLinesButStillShowsThePicture) {
    CItem& scan = ScanStepOf(ScanReference::Position);
    auto counting = std::make_unique<CountingLineCamera>(Camera());
    const CountingLineCamera& camera = *counting;
    Engine().AssignVision(CameraSlot::Line, std::move(counting));
    Engine().ChangeVision(CameraSlot::Live);
    ASSERT_TRUE(RunLine(scan));
    EXPECT_EQ(camera.reads, 0);
    EXPECT_EQ(Still().GetSize(),
              (Size{kLines, Engine().Vision(CameraSlot::Line)->GetImageWidth()}));
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
}

}  // namespace
}  // namespace kep
