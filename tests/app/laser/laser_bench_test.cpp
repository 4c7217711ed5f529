// The laser on the bench: Scan Line Now across the step and across a through-hole, and the offset
// calibration on the step's edge, with a sensor whose readings stray as a real one's do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_view.h"
#include "app/setup/laser_calibration_dialog.h"
#include "app/shell/main_app.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "sim/sample_part.h"
#include "support/picture/dib_image.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

/// Three standard deviations of the mean of 50 readings, and of one.
constexpr double kMeanWithin = 3 * kBenchLaserNoise / 7 * 1_mm;
constexpr double kReadingWithin = 4 * kBenchLaserNoise * 1_mm;

class LaserOnTheBench : public ProgramTest {
protected:
    void SetUp() override {
        // The view's settings live as long as the program: each test starts from the defaults.
        LaserDisplay() = {};
        Start({.model = 3000,
               .simulated = true,
               .machine = "Laser=simulated\n",
               .part = BenchPart(),
               .laser = SimLaserSpec{.noise = kBenchLaserNoise}});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        view = Doc().FindView<CLaserView>();
        ASSERT_NE(view, nullptr);
        App().MainFrame().ShowPage(Page::Laser);
        ASSERT_TRUE(ServeUntil([&] { return view->isVisible(); }));
    }

    /// Scan Line Now from where the stage stands, `points` points 0.02 mm apart along X.
    const CLaserLine& ScanLineFrom(PartPoint start, int points) {
        Stage().JumpTo({start.x, start.y, 0, 0});
        view->setFocus();
        dialogs.Expect([points](WindowDriver& dialog) {
            dialog.Type(Id::SampleNumber, std::to_string(points));
            dialog.Type(Id::SampleInterval, "0.02");
            dialog.Ok();
        });
        App().SendCommand(CommandId::ScanLineNow);
        EXPECT_GE(Engine().GetLaserLineTotal(), 1);
        return *Engine().GetLaserLine(Engine().GetLaserLineTotal() - 1);
    }

    CLaserView* view = nullptr;
};

double MeanHeight(const CLaserLine& line, double fromX, double toX) {
    std::vector<double> heights;
    for (int i = 0; i < line.GetSize(); ++i) {
        const CPointObj4& point = *line.GetAt(i);
        if (point.x >= fromX && point.x <= toX)
            heights.push_back(point.z);
    }
    EXPECT_GE(heights.size(), 50u) << fromX << " to " << toX;
    return std::accumulate(heights.begin(), heights.end(), 0.0) / double(heights.size());
}

/// Where the heights first pass half the step's height, between two points.
std::optional<double> EdgeOf(const CLaserLine& line) {
    for (int i = 1; i < line.GetSize(); ++i) {
        const CPointObj4& before = *line.GetAt(i - 1);
        const CPointObj4& after = *line.GetAt(i);
        if (before.z < kBenchStepHeight / 2 && after.z >= kBenchStepHeight / 2)
            return (before.x + after.x) / 2;
    }
    return std::nullopt;
}

TEST_F(LaserOnTheBench, AScanAcrossTheStepReadsItsHeight) {
    // 4 mm from 2 mm before the step.
    const CLaserLine& line = ScanLineFrom({kBenchStepX - 2_mm, 0}, 200);
    ASSERT_EQ(line.GetSize(), 200);
    const double low = MeanHeight(line, kBenchStepX - 1.8_mm, kBenchStepX - 0.2_mm);
    const double high = MeanHeight(line, kBenchStepX + 0.2_mm, kBenchStepX + 1.8_mm);
    RecordProperty("step_mm", std::to_string((high - low) * 25.4));
    const std::optional<double> edge = EdgeOf(line);
    ASSERT_TRUE(edge);
    RecordProperty("edge_x_mm", std::to_string(*edge * 25.4));
    EXPECT_NEAR(*edge, kBenchStepX, 0.02_mm) << "within a step of the scan";
    EXPECT_NEAR(low, 0.0, kMeanWithin);
    EXPECT_NEAR(high - low, kBenchStepHeight, 2 * kMeanWithin);
    for (int i = 0; i < line.GetSize(); ++i) {
        const CPointObj4& point = *line.GetAt(i);
        if (std::abs(point.x - kBenchStepX) > 0.2_mm) {
            EXPECT_NEAR(point.z, point.x < kBenchStepX ? 0.0 : kBenchStepHeight, kReadingWithin)
                << i;
        }
    }
}

TEST_F(LaserOnTheBench, AScanAcrossAHoleHasNoPointsOverIt) {
    const PartPoint hole{-kSamplePitch / 2, 0};
    const CLaserLine& line = ScanLineFrom({hole.x - 3_mm, 0}, 300);
    // 6 mm, of which the hole's 3 mm read nothing.
    EXPECT_NEAR(line.GetSize(), 150, 4);
    for (int i = 0; i < line.GetSize(); ++i) {
        const CPointObj4& point = *line.GetAt(i);
        EXPECT_GE(std::abs(point.x - hole.x), kSampleHoleDiameter / 2 - 0.04_mm) << i;
        EXPECT_NEAR(point.z, 0.0, kReadingWithin) << i;
    }
}

// The sensor's spot lies off the camera's view; the calibration on the step's edge finds where.
TEST_F(LaserOnTheBench, TheOffsetCalibrationOnTheStepsEdgeFindsTheSpot) {
    constexpr double kSpotX = 0.3_mm;
    Start({.model = 3000,
           .simulated = true,
           .machine = "Laser=simulated\n",
           .part = BenchPart(),
           .laser = SimLaserSpec{.offset = {kSpotX, 0}, .noise = kBenchLaserNoise}});
    CItem& edge = AddPlainStep("Edge");
    CDPoint{kBenchStepX, 2_mm, 0}.SetPoint(edge);
    Stage().JumpTo({kBenchStepX - 5_mm, 2_mm, 0, 0});
    CLaserCalibrateDlg calibration{Engine()};
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(TextId::Calibrate);
        dialog.Ok();
    });
    ASSERT_TRUE(calibration.DoModal());
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    RecordProperty("offset_x_mm", std::to_string(calibration.m_offsetX * 25.4));
    // Each pass starts where the stage came to rest, so the last finds the edge to within a couple
    // of its 0.002 mm steps.
    EXPECT_NEAR(calibration.m_offsetX, -kSpotX, 0.005_mm);
    EXPECT_EQ(Engine().GetLaser().offsetX, calibration.m_offsetX);

    // With the offsets in use, the next scan across the step finds the edge where it stands.
    Engine().GetLaser().useOffset = 1;
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    view = Doc().FindView<CLaserView>();
    ASSERT_NE(view, nullptr);
    App().MainFrame().ShowPage(Page::Laser);
    ASSERT_TRUE(ServeUntil([&] { return view->isVisible(); }));
    const CLaserLine& line = ScanLineFrom({kBenchStepX - 2_mm, 2_mm}, 200);
    const std::optional<double> found = EdgeOf(line);
    ASSERT_TRUE(found);
    RecordProperty("found_x_mm", std::to_string(*found * 25.4));
    // Within a step of the scan, 0.02 mm.
    EXPECT_NEAR(*found, kBenchStepX, 0.02_mm);
}

// An area across the step, 4 mm along X and 5 lines 0.2 mm apart in Y, shown as the 3-D view shows
// it in each style: the block's top stands higher than the plate, and the plate is flat.
TEST_F(LaserOnTheBench, TheThreeDViewShowsTheStepInEachStyle) {
    Stage().JumpTo({kBenchStepX - 2_mm, 0, 0, 0});
    view->setFocus();
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::XSampleNumber, "200");
        dialog.Type(Id::XSampleInterval, "0.02");
        dialog.Type(Id::YSampleNumber, "5");
        dialog.Type(Id::YSampleInterval, "0.2");
        dialog.Ok();
    });
    dialogs.Expect([](WindowDriver& progress) {
        EXPECT_TRUE(ServeUntil([&] { return !progress.Window().isVisible(); }));
    });
    desktop.TakeMessages();
    App().SendCommand(CommandId::ScanAreaNow);
    ASSERT_EQ(Engine().GetLaserLineTotal(), 5);
    for (int j = 0; j < 5; ++j) {
        const CLaserLine& line = *Engine().GetLaserLine(j);
        const double low = MeanHeight(line, kBenchStepX - 1.8_mm, kBenchStepX - 0.2_mm);
        const double high = MeanHeight(line, kBenchStepX + 0.2_mm, kBenchStepX + 1.8_mm);
        RecordProperty("step_mm_" + std::to_string(j), std::to_string((high - low) * 25.4));
        EXPECT_NEAR(low, 0.0, kMeanWithin) << j;
        EXPECT_NEAR(high - low, kBenchStepHeight, 2 * kMeanWithin) << j;
    }
    LaserDisplay().showMode = LaserShowMode::AllScans;
    const auto shown = [&](AreaStyle style, const char* name) {
        LaserDisplay().areaStyle = style;
        Doc().UpdateAllViews(Hint::Display);
        QTest::qWait(200);
        Window().Screenshot(name);
        return view->grabFramebuffer();
    };
    // The height image: a row a line, red for height. The plate's columns are dark, the block's
    // bright, and each half is one shade across.
    const QImage image = shown(AreaStyle::HeightImage, "bench_step_height_image");
    const QImage heights = view->AreaImage();
    ASSERT_FALSE(heights.isNull());
    for (int row = 0; row < heights.height(); ++row) {
        const int plate = heights.pixelColor(heights.width() / 8, row).red();
        const int block = heights.pixelColor(heights.width() * 7 / 8, row).red();
        EXPECT_LT(plate, 10) << row;
        EXPECT_GT(block, 245) << row;
        EXPECT_NEAR(heights.pixelColor(heights.width() * 3 / 8, row).red(), plate, 3) << row;
        EXPECT_NEAR(heights.pixelColor(heights.width() * 5 / 8, row).red(), block, 3) << row;
    }
    // Lines and surface: the view draws something other than its background on either side.
    for (const auto& [style, name] : {std::pair{AreaStyle::Lines, "bench_step_lines"},
                                      std::pair{AreaStyle::Surface, "bench_step_surface"}}) {
        const QImage picture = shown(style, name);
        EXPECT_NE(picture, image) << name;
    }
}

// Kept as bare values, a line has no positions: each place over the hole keeps its row, without a
// reading, so that the plate beyond it stays where it lies. The list leaves those rows blank and
// the profile draws nothing over the hole.
TEST_F(LaserOnTheBench, ALineOfValuesAcrossAHoleKeepsEachPlaceAndShowsNoHeightOverIt) {
    Engine().GetControl().scanDataFormat = 0;
    Engine().GetControl().resultDigits = 4;
    LaserDisplay().profileStyle = ProfileStyle::Curve;
    const PartPoint hole{-kSamplePitch / 2, 0};
    const CLaserLine& line = ScanLineFrom({hole.x - 3_mm, 0}, 300);
    ASSERT_EQ(line.GetDataType(), LaserData::Values);
    ASSERT_EQ(line.GetSize(), 300);
    auto* results = Doc().FindView<CResultView>();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(ServeUntil([&] { return results->LaserList().isVisible(); }));
    const QAbstractItemModel& list = *results->LaserList().model();
    ASSERT_EQ(list.rowCount(), 300);
    int blind = 0;
    for (int i = 0; i < line.GetSize(); ++i) {
        const double from = std::abs(hole.x - 3_mm + i * 0.02_mm - hole.x);
        const std::string cell = list.index(i, 1).data().toString().toStdString();
        if (from < kSampleHoleDiameter / 2 - 0.06_mm) {
            ++blind;
            EXPECT_FALSE(line.HasReading(i)) << i;
            EXPECT_EQ(cell, "") << i;
        } else if (from > kSampleHoleDiameter / 2 + 0.06_mm) {
            ASSERT_TRUE(line.HasReading(i)) << i;
            EXPECT_NEAR(line.HeightAt(i), 0.0, kReadingWithin) << i;
            EXPECT_NE(cell, "") << i;
        }
    }
    EXPECT_GT(blind, 130);
    Doc().UpdateAllViews(Hint::Display);
    QTest::qWait(200);
    Window().Screenshot("bench_values_over_the_hole");
    const QImage profile = view->grabFramebuffer();
    // The curve is red; down the middle of the plot, over the hole, there is none.
    const auto redIn = [&](int column) {
        int red = 0;
        for (int y = 0; y < profile.height(); ++y)
            red += profile.pixelColor(column, y) == QColor(Qt::red) ? 1 : 0;
        return red;
    };
    EXPECT_GT(redIn(profile.width() / 8), 0);
    EXPECT_EQ(redIn(profile.width() / 2), 0);

    // Made a picture for the image tools, the profile's silhouette stands over the plate and
    // leaves the hole open down to the picture's bottom.
    view->setFocus();
    App().SendCommand(CommandId::ConvertToImage);
    const QImage picture = ToQt(App().StillImage().GetImage().GetPicture().View()).copy();
    Window().Screenshot("bench_values_over_the_hole_as_a_picture");
    const auto greyIn = [&](int column) {
        int grey = 0;
        for (int y = 0; y < picture.height(); ++y)
            grey += picture.pixelColor(column, y) == QColor(128, 128, 128) ? 1 : 0;
        return grey;
    };
    EXPECT_GT(greyIn(picture.width() / 8), 0);
    EXPECT_EQ(greyIn(picture.width() / 2), 0);
}

}  // namespace
}  // namespace kep
