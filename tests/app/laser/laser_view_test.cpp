// A scan of the simulated laser across a groove, shown as a profile and measured with the markers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/laser_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_view.h"
#include "app/laser/result_show_dialog.h"
#include "app/shell/main_app.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/machine/device_facet.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "sim/literals.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"
#include "tests/kit/ui/popup_menu.h"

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

    /// The names of the laser bar's commands in order, "|" for a separator.
    std::string BarCommands() const {
        const QToolBar* bar = view->parentWidget()->findChild<QToolBar*>();
        std::string names;
        for (const QAction* action : bar ? bar->actions() : QList<QAction*>{})
            names += action->isSeparator() ? "| " : action->objectName().toStdString() + ' ';
        return names;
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
    Engine().GetControl().tiltRemoval = 1;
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

TEST_F(LaserView, ThreeSegmentsStartInEighthsOfThePlotAndEachMarkerDrags) {
    ScanAcross();
    ShowLaserPage();
    view->setFocus();
    App().SendCommand(CommandId::ThreeSegments);
    (void)view->grabFramebuffer();
    const ProfilePlot& plot = *view->Plot();
    const int W = plot.plot.Width();
    EXPECT_THAT(view->Segments(),
                testing::ElementsAre(W / 8, 2 * W / 8, 5 * W / 8, 3 * W / 8, 6 * W / 8, 7 * W / 8));
    // The middle segment onto the groove's floor, the third's first marker further on.
    const int y = (plot.plot.top + plot.plot.bottom) / 2;
    const auto drag = [&](int marker, double toPoint) {
        const int from = plot.plot.left + static_cast<int>(view->Segments()[marker]);
        DragWithLeftButton(*view, {from, y}, {PixelOfPoint(toPoint), y});
    };
    drag(2, 110);
    drag(3, 90);
    drag(4, 160);
    EXPECT_EQ(view->Segments()[4], PixelOfPoint(160) - plot.plot.left);
    EXPECT_NEAR(view->StepHeight().value_or(0), kGrooveDepth, 0.002_mm);
}

TEST_F(LaserView, AHeightMarkerDraggedAboveThePlotSendsBothBackOnTheNextPaint) {
    ScanAcross();
    ShowLaserPage();
    (void)view->grabFramebuffer();
    const ProfilePlot& plot = *view->Plot();
    const int H = plot.plot.Height();
    std::array<double, 4>& markers = view->WidthHeightMarkers();
    const int x = plot.plot.left + 5;
    DragWithLeftButton(*view, {x, plot.plot.bottom - static_cast<int>(markers[2])},
                       {x, plot.plot.bottom - H / 2});
    EXPECT_EQ(markers[2], H / 2);
    DragWithLeftButton(*view, {x, plot.plot.bottom - static_cast<int>(markers[3])},
                       {x, plot.plot.top - 10});
    (void)view->grabFramebuffer();
    EXPECT_EQ(markers[2], H / 4);
    EXPECT_EQ(markers[3], 3 * H / 4);
}

TEST_F(LaserView, TheHeightMarkersOfAFlatProfileStandOnItsHeightAndReadNone) {
    // Drawn first without scans, the markers stand in the whole plot.
    ShowLaserPage();
    // A line a hundredth of the plot's least range high, then a flat one: the plot above the
    // readings is made up, and no default height there measures the profile.
    for (const double rise : {0.000001, 0.0}) {
        auto line = std::make_unique<CLaserLine>();
        line->Create(kPoints, LaserData::Points);
        line->SetSpacing(kStep);
        for (int i = 0; i < kPoints; ++i) {
            const double height = kTop + (i == kPoints / 2 ? rise : 0.0);
            line->Add(i * kStep, 0, height, height);
        }
        PlaceScan(std::move(line));
        (void)view->grabFramebuffer();
        const std::optional<WidthHeight> readout = view->WidthHeightReadout();
        ASSERT_TRUE(readout.has_value());
        EXPECT_NEAR(readout->height, rise / 2, view->Plot()->unitsPerPixelY) << rise;
    }
    Window().Screenshot("laser_flat_profile");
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

TEST_F(LaserView, TheProfileFillsTheViewSoItsScaleIsOfferedOnlyInTheGraph) {
    LaserDisplay().keepScalingOnZoom = true;
    ShowLaserPage();
    view->setFocus();
    const std::array<double, 4> markers = view->WidthHeightMarkers();
    // Before any scan the plot already takes the view's height less its margins.
    EXPECT_FALSE(IsEnabled(CommandId::IncreaseScale));
    EXPECT_FALSE(App().SendCommand(CommandId::IncreaseScale));
    (void)view->grabFramebuffer();
    EXPECT_EQ(view->WidthHeightMarkers(), markers);

    ScanAcross();
    (void)view->grabFramebuffer();
    const Rect plot = view->Plot()->plot;
    EXPECT_EQ(plot.Height(), view->height() - 40);
    EXPECT_FALSE(IsEnabled(CommandId::IncreaseScale));
    EXPECT_FALSE(IsEnabled(CommandId::DecreaseScale));
    EXPECT_FALSE(App().SendCommand(CommandId::IncreaseScale));
    (void)view->grabFramebuffer();
    EXPECT_EQ(view->Plot()->plot, plot);

    App().SendCommand(CommandId::ShowLaserArea);
    EXPECT_TRUE(IsEnabled(CommandId::IncreaseScale));
    EXPECT_TRUE(IsEnabled(CommandId::DecreaseScale));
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

TEST_F(LaserView, TheGraphicsPageSetsTheEnginesTiltOffsetAndMapping) {
    ShowLaserPage();
    CONTROL_STRUCT& control = Engine().GetControl();
    control.offsetRemoval = 2;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("laser_graphics_page");
        EXPECT_EQ(sheet.TextOf(Id::Offset), "Average");
        sheet.Choose(Id::Offset, "Minimum");
        sheet.Click(Id::TiltRemoval);
        sheet.Click(Id::LaserMapping);
        sheet.Ok();
    });
    view->setFocus();
    App().SendCommand(CommandId::SetupLaserGraphics);
    EXPECT_EQ(control.offsetRemoval, 1);
    EXPECT_EQ(control.tiltRemoval, 1);
    EXPECT_EQ(control.mapLaser, 1);
    // The view's command shows and changes the same setting.
    EXPECT_TRUE(Application::Instance().Commands().IsChecked(CommandId::TiltRemoval));
    App().SendCommand(CommandId::TiltRemoval);
    EXPECT_EQ(control.tiltRemoval, 0);
}

TEST_F(LaserView, TiltRemovalSetInTheViewOutlivesARestart) {
    ShowLaserPage();
    view->setFocus();
    App().SendCommand(CommandId::TiltRemoval);
    ASSERT_EQ(Engine().GetControl().tiltRemoval, 1);
    Restart();
    EXPECT_EQ(Engine().GetControl().tiltRemoval, 1);
}

TEST_F(LaserView, TheLinesOfAnAreaLieTheAreasLineSpacingApart) {
    // 0.005 mm between the points of a line and 0.2 mm between the lines.
    constexpr double kPointStep = 0.005_mm;
    constexpr double kLineStep = 0.2_mm;
    constexpr int kLines = 3;
    Engine().ClearLaserLines();
    Engine().GetLaserArea().SetGrid(kPointStep, kLineStep);
    for (int j = 0; j < kLines; ++j) {
        auto line = std::make_unique<CLaserLine>();
        line->Create(10, LaserData::Values);
        line->SetSpacing(kPointStep);
        for (int i = 0; i < 10; ++i)
            line->Add(static_cast<float>(i % 2));
        Engine().AddLaserLine(std::move(line));
    }
    LaserDisplay().showMode = LaserShowMode::AllScans;
    LaserDisplay().areaStyle = AreaStyle::Lines;
    ShowLaserPage();
    (void)view->grabFramebuffer();
    EXPECT_NEAR(view->Extents()[0], 10 * kPointStep, 1e-12);
    EXPECT_NEAR(view->Extents()[1], (kLines - 1) * kLineStep, 1e-12);
}

TEST(LaserProfileMeasures, SegmentsAndMarkersReadAsTheirPointsAndPixels) {
    // Heights 0, 1, 2 ... 9 at one point per 10 pixels.
    CLaserLine line;
    line.Create(10, LaserData::Values);
    line.SetSpacing(0.1);
    for (int i = 0; i < 10; ++i)
        line.Add(static_cast<float>(i));
    struct Case {
        double m1, m2;
        std::optional<double> mean;
    };
    for (const Case& c : {Case{20, 20, 2.5},   // both on one point: it and the next
                          Case{40, 20, 3.0},   // in either order: points 2 to 4
                          Case{0, 95, 4.5},    // the whole line, stopping at its last point
                          Case{85, 200, 8.5},  // past the end: the last two points
                          Case{100, 120, {}},  // starting beyond the last point: no points
                          Case{-30, 10, 0.5},  // from before the first: only what lies on the line
                          Case{-30, -10, {}}}) {
        EXPECT_EQ(SegmentMean(line, 10, c.m1, c.m2), c.mean) << c.m1 << " " << c.m2;
    }

    ProfilePlot plot;
    plot.plot = Rect{20, 20, 420, 320};
    plot.unitsPerPixelX = 0.01;
    plot.unitsPerPixelY = 0.002;
    const WidthHeight read = MeasureWidthHeight(plot, {250, 50, 10, 110});
    EXPECT_NEAR(read.width, 2.0, 1e-12);
    EXPECT_NEAR(read.height, 0.2, 1e-12);
    // The span's middle stands 50 pixels left of the plot's.
    EXPECT_NEAR(read.offsetX, 0.5, 1e-12);
}

/// Lines of the given count, 0.2 mm apart, each of 20 points 0.05 mm apart that rise 0.01 mm a
/// point.
class LaserGraph : public LaserView {
protected:
    void PlaceRamp(int lines) {
        Engine().ClearLaserLines();
        Engine().GetLaserArea().SetGrid(0.05_mm, 0.2_mm);
        for (int j = 0; j < lines; ++j) {
            auto line = std::make_unique<CLaserLine>();
            line->Create(20, LaserData::Values);
            line->SetSpacing(0.05_mm);
            for (int i = 0; i < 20; ++i)
                line->Add(static_cast<float>(i * 0.01_mm));
            Engine().AddLaserLine(std::move(line));
        }
        Doc().UpdateAllViews(Hint::Display);
    }

    void ShowGraph(AreaStyle style) {
        LaserDisplay().showMode = LaserShowMode::AllScans;
        LaserDisplay().areaStyle = style;
        ShowLaserPage();
    }

    /// Of the picture, those of exactly this colour.
    static int Count(const QImage& picture, const QColor& colour) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixelColor(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    static void ExpectColour(const QColor& shown, int r, int g, int b) {
        EXPECT_NEAR(shown.red(), r, 3);
        EXPECT_NEAR(shown.green(), g, 3);
        EXPECT_NEAR(shown.blue(), b, 3);
    }
};

TEST(LaserSurfaceColour, RunsFromHalfToFourFifthsOfTheRampOverTheHeights) {
    struct Case {
        double g;
        bool coloured;
        std::array<double, 3> rgb;
    };
    // Low -1, high 1: t runs 0.5 to 0.8.
    for (const Case& c :
         {Case{-1, false, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
          Case{0, false, {0.65 * 2 / 3, 0.65 * 2 / 3, 0.65 * 2 / 3}},
          Case{1, false, {0.8 * 2 / 3, 0.8 * 2 / 3, 0.8 * 2 / 3}}, Case{-1, true, {0, 0, 0.5}},
          Case{0, true, {0.5, 0.12, 0.65}}, Case{1, true, {1, 0.24, 0.8}}}) {
        const std::array<double, 3> rgb = CLaserView::SurfaceColour(c.g, -1, 1, c.coloured);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(rgb[k], c.rgb[k], 1e-12) << c.g << " " << c.coloured << " " << k;
    }
    // A flat surface is half way up the grey ramp, and without red or green in colour.
    EXPECT_NEAR(CLaserView::SurfaceColour(0, 0, 0, false)[0], 0.5 * 2 / 3, 1e-12);
    const std::array<double, 3> flat = CLaserView::SurfaceColour(0, 0, 0, true);
    EXPECT_NEAR(flat[0], 0, 1e-12);
    EXPECT_NEAR(flat[1], 0, 1e-12);
    EXPECT_NEAR(flat[2], 0.5, 1e-12);
}

TEST_F(LaserGraph, TheSurfaceIsShadedByHeightInsideARedAxisFrame) {
    PlaceRamp(6);
    ShowGraph(AreaStyle::Surface);
    QImage shown = view->grabFramebuffer();
    Window().Screenshot("laser_surface_grey");
    // The middle of the view shows point 10 of the ramp, 0.1 mm of its 0.19 mm high: t = 0.5 + 0.3
    // x 10/19, and grey t x 2/3.
    const QPoint middle{view->width() / 2, view->height() / 2};
    ExpectColour(shown.pixelColor(middle), 112, 112, 112);
    EXPECT_GT(Count(shown, QColor(255, 0, 0)), 20);

    LaserDisplay().colourSurface = true;
    App().SendCommand(CommandId::ShowLaserAxis);
    shown = view->grabFramebuffer();
    Window().Screenshot("laser_surface_colour");
    // Red 10/19, green (t - 0.5) x 0.8, blue t.
    ExpectColour(shown.pixelColor(middle), 134, 32, 168);
    EXPECT_EQ(Count(shown, QColor(255, 0, 0)), 0);

    // With the frame shown, one line is too few to draw anything.
    App().SendCommand(CommandId::ShowLaserAxis);
    PlaceRamp(1);
    shown = view->grabFramebuffer();
    EXPECT_EQ(Count(shown, QColor(Qt::white)), shown.width() * shown.height());
}

TEST_F(LaserGraph, AClickPicksTheLineUnderTheMouse) {
    PlaceRamp(5);
    ShowGraph(AreaStyle::Lines);
    view->setFocus();
    App().SendCommand(CommandId::ShowLaserAxis);
    LaserDisplay().currentLine = 3;
    const QImage shown = view->grabFramebuffer();
    // Line 3 alone is red; a point in the middle of it.
    std::vector<QPoint> red;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixelColor(x, y) == QColor(255, 0, 0))
                red.emplace_back(x, y);
        }
    }
    ASSERT_FALSE(red.empty());
    const QPoint onLine3 = red[red.size() / 2];
    LaserDisplay().currentLine = 0;
    QTest::mouseClick(view, Qt::LeftButton, {}, onLine3);
    EXPECT_EQ(LaserDisplay().currentLine, 3);
    // Far from every line the current line stays.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint{2, 2});
    EXPECT_EQ(LaserDisplay().currentLine, 3);
    // While the mouse turns the graph, a click picks nothing.
    App().SendCommand(CommandId::RotateLaserView);
    LaserDisplay().currentLine = 0;
    QTest::mouseClick(view, Qt::LeftButton, {}, onLine3);
    EXPECT_EQ(LaserDisplay().currentLine, 0);
}

TEST_F(LaserGraph, IncreaseScaleStopsAtTenTimesTheLongestSideOverTheHeight) {
    // 1 mm along, 0.8 mm across and 0.19 mm up at scale 1.
    PlaceRamp(5);
    ShowGraph(AreaStyle::Lines);
    view->setFocus();
    (void)view->grabFramebuffer();
    EXPECT_NEAR(view->MostHeightScale(), 1.0 / 0.19 * 10, 1e-3);
    int raised = 0;
    for (; raised < 40 && IsEnabled(CommandId::IncreaseScale); ++raised) {
        App().SendCommand(CommandId::IncreaseScale);
        (void)view->grabFramebuffer();
    }
    // 1.5^3 = 3.375 leaves the box longest along the lines; beyond, the height is the longest
    // side and the ceiling is 10.
    EXPECT_EQ(raised, 6);
    EXPECT_NEAR(LaserDisplay().heightScale, std::pow(1.5, 6), 1e-9);
    EXPECT_NEAR(view->MostHeightScale(), 10, 1e-9);
}

TEST_F(LaserView, TheHeightImageHoldsALineARowInRedForHeight) {
    // Eight points 0.2 mm apart along each line and 0.2 mm between lines: one point a column. Point
    // k stands k mm high, so heights 0 to 7 mm run over 256 steps of 7/256 mm.
    const auto place = [&](int lines) {
        Engine().ClearLaserLines();
        Engine().GetLaserArea().SetGrid(0.2_mm, 0.2_mm);
        for (int j = 0; j < lines; ++j) {
            auto line = std::make_unique<CLaserLine>();
            line->Create(8, LaserData::Points);
            line->SetSpacing(0.2_mm);
            for (int k = 0; k < 8; ++k)
                line->Add(k * 0.2_mm, j * 0.2_mm, k * 1.0_mm, k * 1.0_mm);
            Engine().AddLaserLine(std::move(line));
        }
        Doc().UpdateAllViews(Hint::Display);
    };
    place(5);
    LaserDisplay().showMode = LaserShowMode::AllScans;
    LaserDisplay().areaStyle = AreaStyle::HeightImage;
    ShowLaserPage();
    const QImage shown = view->grabFramebuffer();
    Window().Screenshot("laser_height_image");
    const QImage& image = view->AreaImage();
    // Five lines make four rows, a multiple of four.
    ASSERT_EQ(image.size(), QSize(8, 4));
    EXPECT_EQ(image.pixelColor(0, 3), QColor(0, 0, 0));
    // 1 mm is 36.57 steps; 7 mm is 256, red kept to 255.
    EXPECT_EQ(image.pixelColor(1, 0), QColor(36, 18, 18));
    EXPECT_EQ(image.pixelColor(7, 2), QColor(255, 128, 128));
    // Twice as wide as high, it fills the view's width, centred down it.
    const int shownHeight = 4 * view->width() / 8;
    const int top = (view->height() - shownHeight) / 2;
    EXPECT_EQ(shown.pixelColor(view->width() - 2, top + shownHeight / 2), QColor(255, 128, 128));
    EXPECT_EQ(shown.pixelColor(2, top + shownHeight / 2), QColor(0, 0, 0));

    // A flat area is one height: every pixel at the lowest step.
    place(5);
    for (int j = 0; j < 5; ++j) {
        CLaserLine& line = *Engine().GetLaserLine(j);
        for (int k = 0; k < 8; ++k)
            line.GetAt(k)->z = line.GetAt(k)->value = 1.0_mm;
    }
    Doc().UpdateAllViews(Hint::Display);
    const QImage flat = view->grabFramebuffer();
    Window().Screenshot("laser_height_image_flat");
    ASSERT_EQ(view->AreaImage().size(), QSize(8, 4));
    EXPECT_EQ(view->AreaImage().pixelColor(5, 2), QColor(0, 0, 0));
    EXPECT_EQ(flat.pixelColor(view->width() / 2, view->height() / 2), QColor(0, 0, 0));

    // With four lines there is no image, and nothing is drawn.
    place(4);
    const QImage blank = view->grabFramebuffer();
    EXPECT_TRUE(view->AreaImage().isNull());
    EXPECT_EQ(blank.pixelColor(view->width() / 2, view->height() / 2), QColor(Qt::white));
}

TEST_F(LaserView, SavesItsPictureInWholeGroupsOfEightPixels) {
    ScanAcross();
    ShowLaserPage();
    const std::filesystem::path file = home / "laser.png";
    desktop.WillChoose(file);
    view->setFocus();
    App().SendCommand(CommandId::SaveLaserGraphics);
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(file));
    EXPECT_EQ(saved.GetSize(), (Size{view->width() / 8 * 8, view->height() / 8 * 8}));
}

TEST_F(LaserView, ConvertToImageMakesTheProfileAPictureThatMeasuresTheGroove) {
    ScanAcross();
    ShowLaserPage();
    view->setFocus();
    // Only a profile of a line is converted.
    LaserDisplay().showMode = LaserShowMode::AllScans;
    EXPECT_FALSE(IsEnabled(CommandId::ConvertToImage));
    LaserDisplay().showMode = LaserShowMode::Profile;
    ASSERT_TRUE(IsEnabled(CommandId::ConvertToImage));
    (void)view->grabFramebuffer();
    const ProfilePlot plot = *view->Plot();
    App().SendCommand(CommandId::ConvertToImage);

    EXPECT_EQ(Settings().system.imageSource, ImageSource::File);
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    const QImage picture = ToQt(App().StillImage().GetImage().GetPicture().View()).copy();
    Window().Screenshot("laser_converted");
    ASSERT_EQ(picture.size(), QSize(view->width(), view->height()));
    // The pixel size is the profile's length per pixel, along and up.
    const CONTROL_STRUCT& control = Engine().GetControl();
    EXPECT_NEAR(control.pixelX, plot.unitsPerPixelX, 1e-12);
    EXPECT_NEAR(control.pixelY, plot.unitsPerPixelY, 1e-12);

    // A black frame around white, and grey under the profile down to the bottom.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));
    const int plateau = plot.plot.left + 10;
    EXPECT_EQ(picture.pixelColor(plateau, picture.height() - 3), QColor(128, 128, 128));
    EXPECT_EQ(picture.pixelColor(plateau, plot.plot.top - 5), QColor(Qt::white));
    // Half way down the groove, the white gap across is the groove's width.
    const ProfilePlot& p = plot;
    const int y = p.At(0, kTop - kGrooveDepth / 2, false, false).y;
    int gap = 0;
    for (int x = plot.plot.left; x < plot.plot.right; ++x)
        gap += picture.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_NEAR(gap * control.pixelX, kGrooveWidth, 2 * control.pixelX);
    // No text and no markers: grey, white and the black frame only.
    for (int yy = 1; yy < picture.height() - 1; ++yy) {
        for (int x = 1; x < picture.width() - 1; ++x) {
            const QColor c = picture.pixelColor(x, yy);
            ASSERT_TRUE(c == QColor(Qt::white) || c == QColor(128, 128, 128)) << x << " " << yy;
        }
    }
}

TEST_F(LaserView, ItsResultMenuSavesTheLaserPictureWhereverTheFocusIs) {
    ScanAcross();
    ShowLaserPage();
    // The focus in another pane of the page.
    View* other = nullptr;
    for (QWidget* widget : App().MainFrame().findChildren<QWidget*>()) {
        auto* frame = dynamic_cast<CChildFrame*>(widget);
        if (frame && frame->isVisible() && frame->GetView() &&
            frame->GetView()->Widget().focusPolicy() != Qt::NoFocus &&
            !dynamic_cast<CLaserFrame*>(frame))
            other = frame->GetView();
    }
    ASSERT_NE(other, nullptr);
    QApplication::setActiveWindow(&App().MainFrame());
    other->Widget().setFocus();
    ASSERT_TRUE(ServeUntil([&] { return other->Widget().hasFocus(); }));
    const std::filesystem::path file = home / "from_menu.png";
    desktop.WillChoose(file);
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction& save = Application::Instance().Commands().ActionOf(CommandId::SaveLaserGraphics);
        ASSERT_TRUE(menu->actions().contains(&save));
        EXPECT_TRUE(save.isEnabled());
        menu->close();
        save.trigger();
    });
    ShowContextMenu(ContextMenu::ResultLaser, {10, 10});
    QApplication::processEvents();
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(file));
    EXPECT_EQ(saved.GetSize(), (Size{view->width() / 8 * 8, view->height() / 8 * 8}));
}

class LaserLineList : public LaserView {
protected:
    void SetUp() override {
        LaserView::SetUp();
        results = Doc().FindView<CResultView>();
        ASSERT_NE(results, nullptr);
    }

    CLaserLineListCtrl& List() const { return results->LaserList(); }
    std::string Cell(int row, int column) const {
        return List().model()->index(row, column).data().toString().toStdString();
    }

    /// The pop-up menu of a right click on the list: its commands, and the one chosen run.
    std::vector<CommandId> RightClick(std::optional<CommandId> choose = {}) {
        CommandRouter& commands = Application::Instance().Commands();
        const std::vector<QAction*> actions = ActionsOfNextPopup(
            [&] {
                const QPoint at = List().visualRect(List().model()->index(3, 1)).center();
                QWidget& viewport = *List().viewport();
                QContextMenuEvent event{QContextMenuEvent::Mouse, at, viewport.mapToGlobal(at)};
                QApplication::sendEvent(&viewport, &event);
            },
            [&] {
                if (choose)
                    commands.ActionOf(*choose).trigger();
            });
        std::vector<CommandId> offered;
        for (const CommandId id : {CommandId::SaveLaserData, CommandId::SaveLaserGraphics,
                                   CommandId::PrintLaserGraphics, CommandId::ShowMeasurements})
            if (std::ranges::count(actions, &commands.ActionOf(id)) > 0)
                offered.push_back(id);
        return offered;
    }

    void ClickTitle(int column) {
        QHeaderView& titles = *List().horizontalHeader();
        const QPoint at{titles.sectionViewportPosition(column) + titles.sectionSize(column) / 2,
                        titles.height() / 2};
        QTest::mouseClick(titles.viewport(), Qt::LeftButton, {}, at);
    }

    CResultView* results = nullptr;
};

// A column for each line, headed by its number; a row for each reading, in the line's own unit.
TEST_F(LaserLineList, OnTheLaserPageTheResultViewListsTheScannedLinesAReadingARow) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().resultDigits = 4;
    ScanAcross();
    ShowLaserPage();
    ASSERT_TRUE(ServeUntil([&] { return List().isVisible(); }));
    EXPECT_FALSE(results->List().isVisible());
    const QAbstractItemModel& model = *List().model();
    ASSERT_EQ(model.columnCount(), 20);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "N");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "1");
    EXPECT_EQ(model.headerData(19, Qt::Horizontal).toString(), "19");
    EXPECT_EQ(List().columnWidth(0), 40);
    EXPECT_EQ(List().columnWidth(1), 60);
    EXPECT_EQ(List().columnWidth(19), 60);
    EXPECT_EQ(model.index(5, 1).data(Qt::TextAlignmentRole).toInt(), int{Qt::AlignCenter});
    ASSERT_EQ(model.rowCount(), kPoints) << "the scan's readings";
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(kPoints - 1, 0), "200");
    EXPECT_EQ(Cell(0, 2), "") << "one line only";

    // A known line: 1 mm high, its floor half a millimetre down and rising 0.1 mm across.
    PlaceScan(GroovedProfile(kGrooveDepth));
    EXPECT_EQ(Cell(0, 1), "0.0394") << "inches, as read, though millimetres are shown";
    EXPECT_EQ(Cell(100, 1), "0.0217");
    // The next scan under the same number shows its own readings.
    PlaceScan(GroovedProfile(0.2_mm));
    EXPECT_EQ(Cell(100, 1), "0.0335");
    // Two lines of different lengths: as many rows as the longer has.
    auto shorter = GroovedProfile(kGrooveDepth);
    shorter->Create(50, LaserData::Values);
    for (int i = 0; i < 50; ++i)
        shorter->Add(static_cast<float>(0.01 * i));
    Engine().AddLaserLine(std::move(shorter));
    Doc().UpdateAllViews(Hint::Display);
    EXPECT_EQ(model.rowCount(), kPoints);
    EXPECT_EQ(Cell(49, 2), "0.4900") << "a line of values lists the value";
    EXPECT_EQ(Cell(50, 2), "");
    EXPECT_EQ(Cell(199, 1), "0.0433");

    // Elsewhere the results.
    App().MainFrame().ShowPage(Page::Measure);
    Doc().UpdateAllViews(Hint::Overlay);
    EXPECT_TRUE(results->List().isVisibleTo(results));
    EXPECT_FALSE(List().isVisibleTo(results));
}

// A column's title shows its line in the laser view; beyond the last line, the last.
TEST_F(LaserLineList, ALineTitleChoosesTheLineThatTheLaserViewShows) {
    PlaceScan(GroovedProfile(kGrooveDepth));
    Engine().AddLaserLine(GroovedProfile(0.2_mm));
    Doc().UpdateAllViews(Hint::Display);
    ShowLaserPage();
    ASSERT_TRUE(ServeUntil([&] { return List().isVisible(); }));
    const auto shownRange = [&] {
        (void)view->grabFramebuffer();  // paints now
        return view->Plot()->maximum - view->Plot()->minimum;
    };
    const double first = shownRange();
    ClickTitle(2);
    EXPECT_EQ(LaserDisplay().currentLine, 1);
    ClickTitle(0);
    EXPECT_EQ(LaserDisplay().currentLine, 1) << "the number column chooses none";
    ClickTitle(1);
    EXPECT_EQ(LaserDisplay().currentLine, 0);
    ClickTitle(7);
    EXPECT_EQ(LaserDisplay().currentLine, 1);
    // The laser view draws the chosen line: its floor 0.2 mm down in place of 0.5.
    EXPECT_NEAR(shownRange(), first - 0.3_mm, 1e-9);
}

// A program's run scans the line again under its number: the list on the screen shows the new
// readings, not the last part's.
TEST_F(LaserLineList, ARescanUnderTheSameNumberIsShownOnTheScreen) {
    Engine().GetControl().resultDigits = 4;
    PlaceScan(GroovedProfile(kGrooveDepth));
    ShowLaserPage();
    ASSERT_TRUE(ServeUntil([&] { return List().isVisible(); }));
    const QModelIndex floor = List().model()->index(100, 1);
    List().scrollTo(floor);
    QWidget& cells = *List().viewport();
    const QRect cell = List().visualRect(floor);
    // What the X server holds, which only a repaint changes.
    const auto onScreen = [&] {
        QApplication::processEvents();
        const QPoint at = cells.mapToGlobal(cell.topLeft());
        return QApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), cell.width(), cell.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [&] {
        return cells.grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(ServeUntil([&] { return onScreen() == drawn(); }));
    ASSERT_EQ(Cell(100, 1), "0.0217");
    const QImage before = onScreen();

    PlaceScan(GroovedProfile(0.2_mm));
    ASSERT_EQ(Cell(100, 1), "0.0335");
    EXPECT_TRUE(ServeUntil([&] { return onScreen() != before; })) << "the old reading stays shown";
    EXPECT_EQ(onScreen(), drawn());
}

// The right button gives the laser's menu, and each of its commands acts on the scanned lines.
TEST_F(LaserLineList, ItsMenuSavesTheDataSavesAndPrintsThePicture) {
    ScanAcross();
    ShowLaserPage();
    ASSERT_TRUE(ServeUntil([&] { return List().isVisible(); }));
    EXPECT_THAT(RightClick(),
                testing::ElementsAre(CommandId::SaveLaserData, CommandId::SaveLaserGraphics,
                                     CommandId::PrintLaserGraphics));

    const std::filesystem::path data = home / "lines.xyz";
    desktop.WillChoose(data);
    RightClick(CommandId::SaveLaserData);
    const std::filesystem::path expected = home / "expected.xyz";
    Engine().GetLaserArea().SaveArea(expected.string(), LaserFileFormat::Text,
                                     LaserTextLayout::PointCloud);
    ASSERT_TRUE(ReadFile(data).has_value());
    EXPECT_EQ(ReadFile(data), ReadFile(expected));
    EXPECT_GT(ReadFile(data)->size(), 200U * 3);

    const std::filesystem::path picture = home / "lines.png";
    desktop.WillChoose(picture);
    RightClick(CommandId::SaveLaserGraphics);
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(picture));
    EXPECT_EQ(saved.GetSize(), (Size{view->width() / 8 * 8, view->height() / 8 * 8}));

    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    dialogs.Expect([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    RightClick(CommandId::PrintLaserGraphics);
    ASSERT_EQ(printer.Documents().size(), 1U);
    EXPECT_EQ(printer.Documents().front().name, "Laser");

    Settings().typeCode = Edition::Inspection;
    EXPECT_THAT(RightClick(), testing::IsEmpty()) << "the inspection edition shows no menu";
}

// On a laptop's screen the laser pane is narrow and low: its bar still shows every command, and
// the markers, placed while the pane was higher, stand inside it.
TEST_F(LaserView, OnASmallScreenTheBarShowsEveryCommandAndTheMarkersStayInThePane) {
    Start({.model = 3000,
           .simulated = true,
           .machine = "Laser=simulated\n",
           .part = GroovedPlate(kGrooveDepth),
           .options = {.splash = false, .screen = Size{1366, 768}}});
    view = Doc().FindView<CLaserView>();
    CMainFrame& frame = Doc().MainFrame();
    frame.showNormal();
    frame.resize(1366, 768);
    ShowLaserPage();
    std::array<double, 4>& markers = view->WidthHeightMarkers();
    markers = {100, 300, 100, 3.0 * view->height()};
    (void)view->grabFramebuffer();
    const QToolBar* bar = view->parentWidget()->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
        const QWidget* button = bar->widgetForAction(action);
        EXPECT_TRUE(button && button->isVisible() && button->geometry().right() < bar->width())
            << action->objectName().toStdString();
    }
    const int plotHeight = view->height() - 40;
    EXPECT_LE(markers[2], plotHeight);
    EXPECT_LE(markers[3], plotHeight);
    Window().Screenshot("laser_small_screen");
}

TEST_F(LaserView, ClosingItsFrameHidesItAndShowsTheImageScreen) {
    ShowLaserPage();
    QWidget* frame = view->parentWidget();
    while (frame && !dynamic_cast<CLaserFrame*>(frame))
        frame = frame->parentWidget();
    ASSERT_NE(frame, nullptr);
    const QPointer<QWidget> kept{frame};
    EXPECT_FALSE(frame->close());
    QApplication::processEvents();
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Doc().Settings().system.page, Page::Measure);
    // And the laser page shows it again.
    App().MainFrame().ShowPage(Page::Laser);
    EXPECT_TRUE(ServeUntil([&] { return frame->isVisible() && view->isVisible(); }));
}

TEST_F(LaserView, PrintsItsPictureOnOnePage) {
    ScanAcross();
    ShowLaserPage();
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    dialogs.Expect([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    view->setFocus();
    App().SendCommand(CommandId::PrintLaserGraphics);
    ASSERT_EQ(printer.Documents().size(), 1U);
    EXPECT_EQ(printer.Documents().front().name, "Laser");
}

TEST_F(LaserView, SendsNothingWithoutASpreadsheetLink) {
    ScanAcross();
    ShowLaserPage();
    view->setFocus();
    Application::Instance().Commands().Refresh();
    EXPECT_FALSE(Application::Instance().Commands().IsEnabled(CommandId::SendLaserData));
}

TEST_F(LaserView, ScanLineScansFromTheStageAndBringsItBack) {
    ShowLaserPage();
    const PartPoint start{kGroove.x - kLeadIn, kGroove.y};
    Stage().JumpTo({start.x, start.y, 0, 0});
    const StagePosition before = Stage().TruePosition();
    view->setFocus();
    // Cancelled, nothing is scanned and the stage stays.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    App().SendCommand(CommandId::ScanLineNow);
    EXPECT_EQ(Engine().GetLaserLineTotal(), 0);

    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::SampleNumber), "1000");
        dialog.Type(Id::SampleNumber, "200");
        dialog.Ok();
    });
    App().SendCommand(CommandId::ScanLineNow);
    ASSERT_EQ(Engine().GetLaserLineTotal(), 1);
    const CLaserLine& line = *Engine().GetLaserLine(0);
    EXPECT_EQ(line.GetSize(), 200);
    EXPECT_NEAR(line.GetSpacing(), 0.005_mm, 1e-12);
    // The way back may go through the move thread, which takes its time.
    EXPECT_TRUE(ServeUntil([&] {
        const StagePosition after = Stage().TruePosition();
        return std::abs(after[0] - before[0]) < 1e-6 && std::abs(after[1] - before[1]) < 1e-6;
    })) << Stage().TruePosition()[0]
        << " from " << before[0];
}

TEST_F(LaserView, ScanAreaScansItsLinesFromTheStage) {
    ShowLaserPage();
    Stage().JumpTo({kGroove.x - kLeadIn, kGroove.y, 0, 0});
    view->setFocus();
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Screenshot("laser_area_scan");
        EXPECT_EQ(dialog.TextOf(Id::XSampleNumber), "1000");
        EXPECT_EQ(dialog.TextOf(Id::YSampleNumber), "25");
        dialog.Type(Id::XSampleNumber, "40");
        dialog.Type(Id::YSampleNumber, "3");
        dialog.Ok();
    });
    dialogs.Expect([](WindowDriver& progress) {
        EXPECT_TRUE(ServeUntil([&] { return !progress.Window().isVisible(); }));
    });
    desktop.TakeMessages();
    App().SendCommand(CommandId::ScanAreaNow);
    ASSERT_EQ(Engine().GetLaserLineTotal(), 3);
    EXPECT_EQ(Engine().GetLaserLine(2)->GetSize(), 40);
    EXPECT_NEAR(Engine().GetLaserArea().GetGridY(), 0.2_mm, 1e-12);
    // 120 points of a flat plate make a plane.
    EXPECT_THAT(desktop.TakeMessages(), ::testing::IsEmpty());
}

TEST_F(LaserView, MeasureListsTheAreaInTheAllScansMode) {
    // Five scans across the groove make an area.
    for (int j = 0; j < 5; ++j)
        ScanAcross();
    ShowLaserPage();
    const auto savedList = [&](LaserShowMode mode, const char* name) {
        LaserDisplay().showMode = mode;
        const std::filesystem::path file = home / name;
        desktop.WillChoose(file);
        dialogs.Expect([](WindowDriver& dialog) {
            dialog.Click(TextId::Save);
            dialog.Ok();
        });
        view->setFocus();
        App().SendCommand(CommandId::MeasureLaserLine);
        return SplitLines(home.Read(name));
    };
    const std::vector<std::string> line = savedList(LaserShowMode::Profile, "line.txt");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line[0].substr(0, 8), "Height  ");
    // The area lists its peak to valley first, then each measure with its spread.
    const std::vector<std::string> area = savedList(LaserShowMode::AllScans, "area.txt");
    ASSERT_FALSE(area.empty());
    EXPECT_EQ(area[0].substr(0, 9), "Height = ");
    EXPECT_NE(
        std::ranges::find_if(area, [](const std::string& l) { return l.starts_with("Sigma"); }),
        area.end());
}

TEST_F(LaserView, ItsFrameCarriesTheLaserBar) {
    ShowLaserPage();
    EXPECT_EQ(BarCommands(),
              "LaserPoint LaserLineScan LaserAreaScan OpenLaserData SaveLaserData "
              "SetupLaserGraphics SendLaserData MeasureLaserLine ShowLaserLine ShowLaserGrid "
              "ConvertToImage IncreaseScale DecreaseScale FirstLaserLine PreviousLaserLine "
              "NextLaserLine LastLaserLine ShowLaserArea RotateLaserView LaserZoomIn LaserZoomOut "
              "ShowLaserAxis ScanLineNow ScanAreaNow | TwoSegments ThreeSegments TiltRemoval "
              "ShowDots ShowCurve ");
    // The one button whose tip is empty says what it does all the same.
    const QAction& send = Application::Instance().Commands().ActionOf(CommandId::SendLaserData);
    EXPECT_EQ(send.toolTip().toStdString(), "Send Data");
    EXPECT_FALSE(send.icon().isNull());
}

TEST_F(LaserView, TheLaserOnlyEditionsBarLeavesOutTheScanSteps) {
    Start({.model = 3000, .typeCode = 14, .simulated = true, .machine = "Laser=simulated\n"});
    view = Doc().FindView<CLaserView>();
    ASSERT_NE(view, nullptr);
    ShowLaserPage();
    EXPECT_EQ(BarCommands(),
              "SaveLaserData SetupLaserGraphics SendLaserData MeasureLaserLine ShowLaserLine "
              "ShowLaserGrid ConvertToImage IncreaseScale DecreaseScale PreviousLaserLine "
              "NextLaserLine LastLaserLine ShowLaserArea RotateLaserView LaserZoomIn LaserZoomOut "
              "ShowLaserAxis ScanLineNow ScanAreaNow | TwoSegments ThreeSegments TiltRemoval "
              "ShowDots ShowCurve ");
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
