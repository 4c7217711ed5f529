#include <gmock/gmock.h>

#include <QTabWidget>
#include <vector>

#include "app/setup/laser_calibration_dialog.h"
#include "engine/devices/laser_settings.h"
#include "engine/geometry/point.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

/// The simulated scan reads the stage as it passes, on the stage's own thread, so on a loaded
/// machine the edge lands up to about a tenth of a millimetre from where it lies; the offsets typed
/// in the tests are two to three tenths out.
constexpr double kScanResolution = 0.1_mm;

/// 1000 heights that rise from 0 to 1 at `rise`.
std::vector<double> StepProfile(int rise, int size = 1000) {
    std::vector<double> profile(static_cast<std::size_t>(size), 0.0);
    for (int k = rise; k < size; ++k)
        profile[static_cast<std::size_t>(k)] = 1.0;
    return profile;
}

TEST(FindProfileEdge, GivesTheSteepestPointFromTheCentre) {
    // The slope 2 f(k+2) + 4 f(k+1) - 4 f(k-1) - 2 f(k-2) is greatest, 6, first one point before
    // the rise.
    EXPECT_EQ(FindProfileEdge(StepProfile(551)), 50);
    EXPECT_EQ(FindProfileEdge(StepProfile(451)), -50);
    EXPECT_EQ(FindProfileEdge(StepProfile(3, 5)), 0);
    EXPECT_EQ(FindProfileEdge(std::vector<double>(1000, 0.7)), std::nullopt) << "flat";
    EXPECT_EQ(FindProfileEdge(StepProfile(2, 4)), std::nullopt) << "too short for a slope";
}

/// A block 1 mm high on a base. The simulated laser's spot lies exactly where the stage stands;
/// the offsets typed are wrong.
class LaserCalibration : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .machine = "Laser=simulated\n",
               .part = Part{}
                           .Plate({0, 0}, 100_mm, 100_mm)
                           .Plate({0, 0}, 40_mm, 30_mm)
                           .AtHeight(1.0_mm)});
    }

    /// A point step standing on an edge of the plate.
    static void AddEdgePoint(const std::string& name, double x, double y) {
        CItem& point = AddPlainStep(name);
        CDPoint{x, y, 0}.SetPoint(point);
    }

    static int Lines() { return Engine().GetLaserLineTotal(); }
};

TEST_F(LaserCalibration, TwoStepsCalibrateXAndYTwiceEach) {
    AddEdgePoint("EdgeX", 20_mm, 2_mm);
    AddEdgePoint("EdgeY", -3_mm, 15_mm);
    const int before = Lines();
    CLaserCalibrateDlg calibration{Engine()};
    calibration.m_offsetX = 0.3_mm;
    calibration.m_offsetY = -0.2_mm;
    calibration.m_offsetZ = 0.5_mm;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Calibration");
        EXPECT_FALSE(dialog.IsShown("Axis X")) << "the steps say which axis";
        dialog.Screenshot("laser_calibration");
        dialog.Click(TextId::Calibrate);
        dialog.Ok();
    });
    ASSERT_TRUE(calibration.DoModal());
    EXPECT_EQ(Lines() - before, 24);
    EXPECT_NEAR(calibration.m_offsetX, 0, kScanResolution);
    EXPECT_NEAR(calibration.m_offsetY, 0, kScanResolution);
    EXPECT_EQ(calibration.m_offsetZ, 0.5_mm);
    EXPECT_EQ(Engine().GetLaser().offsetX, calibration.m_offsetX);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

// Without steps the edge is the image tool's, and here the tool has none; the steps stand on the
// block's flat top. Each time the laser scans no edge.
TEST_F(LaserCalibration, AScanWithoutAnEdgeNamesTheAxisAndLeavesStageOffsetsAndScansAsTheyWere) {
    for (const int steps : {0, 1, 2}) {
        SCOPED_TRACE(steps);
        if (steps == 1)
            AddEdgePoint("Inside", 1_mm, 1_mm);
        if (steps == 2)
            AddEdgePoint("Also", 0, 0);
        Stage().JumpTo({3_mm, 2_mm, 0, 0});
        Engine().GetLaser().offsetX = 0.1_mm;
        const int before = Lines();
        CLaserCalibrateDlg calibration{Engine()};
        calibration.m_offsetX = 0.3_mm;
        dialogs.Expect([](WindowDriver& dialog) {
            dialog.Click(TextId::Calibrate);
            dialog.Ok();
        });
        ASSERT_TRUE(calibration.DoModal());
        EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Calibration X failed!"));
        EXPECT_EQ(calibration.m_offsetX, 0.3_mm);
        EXPECT_EQ(Engine().GetLaser().offsetX, 0.1_mm);
        EXPECT_EQ(Lines(), before);
        EXPECT_NEAR(*Stage().FlyPos(kAxisX), 3_mm, 1e-6);
        EXPECT_NEAR(*Stage().FlyPos(kAxisY), 2_mm, 1e-6);
    }
}

TEST_F(LaserCalibration, TheLaserPageTakesTheOffsetOnlyFromAnAcceptedCalibration) {
    AddEdgePoint("EdgeY", -3_mm, 15_mm);
    Engine().GetLaser().offsetY = 0.2_mm;
    const auto calibrateOnTheLaserPage = [this](bool accept) {
        dialogs.Expect([this, accept](WindowDriver& sheet) {
            auto* tabs = sheet.Window().findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            tabs->setCurrentIndex(tabs->count() - 1);
            QApplication::processEvents();
            dialogs.Expect([accept](WindowDriver& calibration) {
                calibration.Click("Axis Y");
                calibration.Click(TextId::Calibrate);
                accept ? calibration.Ok() : calibration.Cancel();
            });
            sheet.Click(TextId::Calibrate);
            sheet.Screenshot("laser_page");
            sheet.Ok();
        });
        Command(CommandId::SystemSetup);
    };
    // The scan moved the engine's offset, but the page stores what it shows.
    calibrateOnTheLaserPage(false);
    EXPECT_EQ(Engine().GetLaser().offsetY, 0.2_mm);
    calibrateOnTheLaserPage(true);
    EXPECT_NEAR(Engine().GetLaser().offsetY, 0, kScanResolution);
    EXPECT_TRUE(std::filesystem::exists(home / "Settings" / "laser.pst"));
    EXPECT_FALSE(std::filesystem::exists("laser.pst")) << "written where the test runs";
}

/// The spot of this laser lies off the camera's view; the page has to find where.
TEST_F(LaserCalibration, FindsTheOffsetOfTheSimulatedLaserAndKeepsItAcrossARestart) {
    constexpr double kSpotX = 0.45_mm;
    constexpr double kSpotY = -0.35_mm;
    Start(
        {.model = 3000,
         .simulated = true,
         .machine = "Laser=simulated\n",
         .part = Part{}.Plate({0, 0}, 100_mm, 100_mm).Plate({0, 0}, 40_mm, 30_mm).AtHeight(1.0_mm),
         .laser = SimLaserSpec{.offset = {kSpotX, kSpotY}}});
    AddEdgePoint("EdgeX", 20_mm, 2_mm);
    AddEdgePoint("EdgeY", -3_mm, 15_mm);
    ASSERT_EQ(Engine().GetLaser().offsetX, 0);
    dialogs.Expect([this](WindowDriver& sheet) {
        auto* tabs = sheet.Window().findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(tabs->count() - 1);
        QApplication::processEvents();
        dialogs.Expect([](WindowDriver& calibration) {
            calibration.Click(TextId::Calibrate);
            calibration.Ok();
        });
        sheet.Click(TextId::Calibrate);
        sheet.Ok();
    });
    Command(CommandId::SystemSetup);
    // The spot lies on the edge when the stage stands at the edge plus the offset.
    const double foundX = Engine().GetLaser().offsetX;
    const double foundY = Engine().GetLaser().offsetY;
    EXPECT_NEAR(foundX, -kSpotX, kScanResolution);
    EXPECT_NEAR(foundY, -kSpotY, kScanResolution);

    Restart();
    EXPECT_NEAR(Engine().GetLaser().offsetX, foundX, 1e-6);
    EXPECT_NEAR(Engine().GetLaser().offsetY, foundY, 1e-6);
}

}  // namespace
}  // namespace kep
