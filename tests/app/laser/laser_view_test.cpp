// A scan of the simulated laser across a groove, shown as a profile and measured with the markers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_view.h"
#include "app/laser/result_show_dialog.h"
#include "engine/core/handlers/feature.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "sim/literals.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

constexpr double kTop = 1.0_mm;
constexpr double kGrooveDepth = 0.5_mm;
constexpr double kGrooveWidth = 2.0_mm;
constexpr PartPoint kGroove{6.0_mm, -3.0_mm};
constexpr double kStep = 0.05_mm;
constexpr int kPoints = 200;
/// The scan starts this far before the groove's middle.
constexpr double kLeadIn = 5.0_mm;

/// A plate with a groove across it, `depth` deep.
Part GroovedPlate(double depth) {
    return Part{}
        .Plate({5_mm, -3_mm}, 40_mm, 30_mm)
        .AtHeight(kTop)
        .Plate(kGroove, kGrooveWidth, 30_mm)
        .AtHeight(kTop - depth);
}

class LaserView : public ProgramTest {
protected:
    void SetUp() override {
        LaserDisplay() = {};
        Start({.model = 3000,
               .simulated = true,
               .machine = "Laser=simulated\n",
               .part = GroovedPlate(kGrooveDepth)});
        view = Doc().FindView<CLaserView>();
        ASSERT_NE(view, nullptr);
    }

    void ScanAcross() {
        LASER_STRUCT& laser = Engine().GetLaser();
        laser.start = {kGroove.x - kLeadIn, kGroove.y, 0.0};
        laser.pointCount = kPoints;
        laser.stepX = kStep;
        laser.stepY = 0;
        Stage().JumpTo({laser.start[0], laser.start[1], 0, 0});
        ASSERT_TRUE(Engine().DoLineScan(*Engine().GetFeature(StepKind::Probe), laser));
        Doc().UpdateAllViews(Hint::Display);
    }

    /// The line that a scan across the groove reads on a settled stage, of a plate that rises
    /// 0.1 mm from the first point to the last: a point stands in the groove when it lies beyond
    /// half way from the last point of the plateau to the first of the floor.
    static std::unique_ptr<CLaserLine> GroovedProfile(double depth) {
        constexpr double kRise = 0.1_mm / (kPoints - 1);
        auto line = std::make_unique<CLaserLine>();
        line->Create(kPoints, LaserData::Points);
        line->SetSpacing(kStep);
        const double firstWall = (kLeadIn - kGrooveWidth / 2) / kStep - 0.5;
        const double secondWall = (kLeadIn + kGrooveWidth / 2) / kStep - 0.5;
        for (int i = 0; i < kPoints; ++i) {
            const bool inGroove = firstWall < i && i < secondWall;
            const double height = (inGroove ? kTop - depth : kTop) + i * kRise;
            line->Add(kGroove.x - kLeadIn + i * kStep, kGroove.y, height, height);
        }
        return line;
    }

    /// Puts `line` in the engine as its only line, as a new scan does.
    void PlaceScan(std::unique_ptr<CLaserLine> line) {
        Engine().ClearLaserLines();
        Engine().AddLaserLine(std::move(line));
        Doc().UpdateAllViews(Hint::Display);
    }

    /// The spread of the engine's line 0 once levelled.
    double LevelledRange() {
        CLaserLine levelled = *Engine().GetLaserLine(0);
        levelled.TiltRemoval();
        double low = levelled.HeightAt(0);
        double high = low;
        for (int i = 1; i < levelled.GetSize(); ++i) {
            low = std::min(low, levelled.HeightAt(i));
            high = std::max(high, levelled.HeightAt(i));
        }
        return high - low;
    }

    void ShowLaserPage() {
        App().MainFrame().ShowPage(Page::Laser);
        ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->width() > 300; }));
        view->repaint();
    }

    /// Where point i of the current line is drawn as a curve, across.
    int PixelOfPoint(double i) const {
        const ProfilePlot& plot = *view->Plot();
        return static_cast<int>(plot.plot.left + i * plot.pixelsPerPoint);
    }

    CLaserView* view = nullptr;
};

TEST_F(LaserView, AScanOfTheSimulatedLaserShowsAsAProfile) {
    ScanAcross();
    ShowLaserPage();
    ASSERT_TRUE(view->Plot().has_value());
    const ProfilePlot& plot = *view->Plot();
    EXPECT_NEAR(plot.maximum - plot.minimum, kGrooveDepth, 1e-9);
    EXPECT_NEAR(plot.xStep, kStep, 1e-9);
    const QImage shown = view->grabFramebuffer();
    Window().Screenshot("laser_profile");
    // The dots of the plateau stand at the plot's top, those of the groove's floor at its bottom.
    const auto redAt = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy) {
            const QColor c = shown.pixelColor(x, y + dy);
            if (c.red() > 200 && c.green() < 80)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(redAt(PixelOfPoint(21), plot.plot.top));
    EXPECT_TRUE(redAt(PixelOfPoint(101), plot.plot.bottom));
    EXPECT_FALSE(redAt(PixelOfPoint(101), plot.plot.top));
}

TEST_F(LaserView, TwoSegmentsGiveTheDepthOfTheGroove) {
    ScanAcross();
    LaserDisplay().measuring = LaserMeasuring::TwoSegments;
    ShowLaserPage();
    // Segment one on the plateau before the groove, segment two on its floor.
    std::array<double, 6>& segments = view->Segments();
    const ProfilePlot& plot = *view->Plot();
    segments[0] = 20 * plot.pixelsPerPoint;
    segments[1] = 60 * plot.pixelsPerPoint;
    segments[2] = 90 * plot.pixelsPerPoint;
    segments[3] = 110 * plot.pixelsPerPoint;
    const std::optional<double> height = view->StepHeight();
    ASSERT_TRUE(height.has_value());
    EXPECT_NEAR(*height, kGrooveDepth, 1e-9);

    LaserDisplay().measuring = LaserMeasuring::ThreeSegments;
    segments[4] = 150 * plot.pixelsPerPoint;
    segments[5] = 190 * plot.pixelsPerPoint;
    EXPECT_NEAR(view->StepHeight().value_or(0), kGrooveDepth, 1e-9);
    // A segment that starts beyond the last point holds nothing to measure.
    segments[4] = 250 * plot.pixelsPerPoint;
    segments[5] = 260 * plot.pixelsPerPoint;
    EXPECT_FALSE(view->StepHeight().has_value());
}

TEST_F(LaserView, WithTiltRemovalOnARescanIsShownAndMeasuredAnew) {
    // The plate lies tilted under the laser, which tilt removal takes out of the profile. The lines
    // are given as a scan on a settled stage reads them, since how a moving stage's samples fall
    // depends on how busy the machine is.
    PlaceScan(GroovedProfile(kGrooveDepth));
    LaserDisplay().measuring = LaserMeasuring::TwoSegments;
    LaserDisplay().tiltRemoval = true;
    ShowLaserPage();
    const double pixelsPerPoint = view->Plot()->pixelsPerPoint;
    // The plateau before the groove, and the groove's floor.
    view->Segments() = {20 * pixelsPerPoint,
                        60 * pixelsPerPoint,
                        90 * pixelsPerPoint,
                        110 * pixelsPerPoint,
                        -1,
                        -1};
    // The least-squares line through a grooved profile leans a little towards the groove, so the
    // levelled profile keeps a trace of the tilt: 0.0003 mm and 0.0008 mm here, against 0.3 mm
    // between the two grooves below. What is shown is the engine's line levelled, to the digit.
    constexpr double kTiltLeft = 0.002_mm;
    EXPECT_NEAR(view->Plot()->maximum - view->Plot()->minimum, LevelledRange(), 1e-12);
    EXPECT_NEAR(view->Plot()->maximum - view->Plot()->minimum, kGrooveDepth, kTiltLeft);
    EXPECT_NEAR(view->StepHeight().value_or(0), kGrooveDepth, kTiltLeft);

    // The next part's groove is deeper; the program's run scans it again as line 0.
    constexpr double kDeeper = 0.8_mm;
    PlaceScan(GroovedProfile(kDeeper));
    (void)view->grabFramebuffer();  // paints now, where a repaint may wait for the window
    ASSERT_EQ(Engine().GetLaserLineTotal(), 1);
    EXPECT_NEAR(view->Plot()->maximum - view->Plot()->minimum, LevelledRange(), 1e-12);
    EXPECT_NEAR(view->Plot()->maximum - view->Plot()->minimum, kDeeper, kTiltLeft);
    EXPECT_NEAR(view->StepHeight().value_or(0), kDeeper, kTiltLeft);
}

TEST_F(LaserView, MarkersDraggedToTheGroovesEdgesReadItsWidth) {
    ScanAcross();
    LaserDisplay().profileStyle = ProfileStyle::Curve;
    ShowLaserPage();
    const ProfilePlot& plot = *view->Plot();
    const std::array<double, 4>& markers = view->WidthHeightMarkers();
    // The walls stand half way between the last point of one level and the first of the other.
    const double firstWall = (kLeadIn - kGrooveWidth / 2) / kStep - 0.5;
    const double secondWall = (kLeadIn + kGrooveWidth / 2) / kStep - 0.5;
    const int y = (plot.plot.top + plot.plot.bottom) / 2;
    DragWithLeftButton(*view, {plot.plot.left + static_cast<int>(markers[0]), y},
                       {PixelOfPoint(firstWall), y});
    DragWithLeftButton(*view, {plot.plot.left + static_cast<int>(markers[1]), y},
                       {PixelOfPoint(secondWall), y});
    // And the height markers from the floor to the plateau.
    const int x = plot.plot.left + 5;
    DragWithLeftButton(*view, {x, plot.plot.bottom - static_cast<int>(markers[2])},
                       {x, plot.plot.bottom});
    DragWithLeftButton(*view, {x, plot.plot.bottom - static_cast<int>(markers[3])},
                       {x, plot.plot.top});
    const std::optional<WidthHeight> readout = view->WidthHeightReadout();
    ASSERT_TRUE(readout.has_value());
    // A marker lands on a whole pixel.
    EXPECT_NEAR(readout->width, kGrooveWidth, plot.unitsPerPixelX);
    EXPECT_NEAR(readout->height, kGrooveDepth, plot.unitsPerPixelY);
    Window().Screenshot("laser_width_height");
}

TEST_F(LaserView, WithoutScansTheMarkersAreDrawnButNothingIsRead) {
    ShowLaserPage();
    EXPECT_FALSE(view->Plot().has_value());
    EXPECT_FALSE(view->WidthHeightReadout().has_value());
    // The markers took their places in a quarter and three quarters of the plot when first drawn.
    const std::array<double, 4>& markers = view->WidthHeightMarkers();
    EXPECT_GT(markers[0], 0);
    EXPECT_NEAR(markers[1], 3 * markers[0], 3);
}

TEST_F(LaserView, TheGraphicsPageSetsTheMeasuringAndTheLimits) {
    ShowLaserPage();
    LaserDisplay().measuring = LaserMeasuring::TwoSegments;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Measurement), "2 Segment Height");
        sheet.Choose(Id::Measurement, "3 Segement Height");
        sheet.Type("+", "-.");  // no number
        sheet.Type("_", "-0.25");
        sheet.Ok();
    });
    view->setFocus();
    App().SendCommand(CommandId::SetupLaserGraphics);
    EXPECT_EQ(LaserDisplay().measuring, LaserMeasuring::ThreeSegments);
    EXPECT_EQ(Engine().GetLaser().highLimit, 0.0);
    EXPECT_EQ(Engine().GetLaser().lowLimit, -0.25);
}

TEST_F(LaserView, TheResultsOfALineListItsHeightAndKeepTheCutOffLastEvaluated) {
    ScanAcross();
    ShowLaserPage();
    CResultShowDlg results{Engine(), false, Engine().GetLaserLine(0)};
    ASSERT_EQ(results.Entries().size(), 8u);
    EXPECT_EQ(results.Entries()[0].name, "Height");
    EXPECT_NEAR(results.Entries()[0].value, kGrooveDepth, 1e-6);
    const std::vector<std::string> lines = results.ListLines();
    EXPECT_EQ(lines[1].substr(0, 12), "Straightness");
    EXPECT_EQ(lines[1].find_first_not_of(' ', 12), 20u) << lines[1];

    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::CutoffFilterLength), "0.080");
        dialog.Type(Id::CutoffFilterLength, "0.25");
        dialog.Click(TextId::Apply);
        dialog.Type(Id::CutoffFilterLength, "0.8");  // typed, not evaluated
        dialog.Ok();
    });
    view->setFocus();
    App().SendCommand(CommandId::MeasureLaserLine);
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::CutoffFilterLength), "0.25");
        dialog.Cancel();
    });
    App().SendCommand(CommandId::MeasureLaserLine);
}

TEST_F(LaserView, WithoutALineTheResultsListNothingAndOkKeepsTheCutOffOffered) {
    const std::string offered = CResultShowDlg{Engine(), false, nullptr}.m_cutOff;
    CResultShowDlg results{Engine(), false, nullptr};
    EXPECT_THAT(results.Entries(), testing::IsEmpty());
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    EXPECT_TRUE(results.DoModal());
    EXPECT_EQ(CResultShowDlg(Engine(), false, nullptr).m_cutOff, offered);
    EXPECT_FALSE(offered.empty());
}

}  // namespace
}  // namespace kep
