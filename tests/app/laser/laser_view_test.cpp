// A scan of the simulated laser across a groove, shown as a profile and measured with the markers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_view.h"
#include "app/laser/result_show_dialog.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/text/text.h"
#include "sim/literals.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "support/picture/lead_image.h"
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
    App().SendCommand(CommandId::ScanAreaNow);
    ASSERT_EQ(Engine().GetLaserLineTotal(), 3);
    EXPECT_EQ(Engine().GetLaserLine(2)->GetSize(), 40);
    EXPECT_NEAR(Engine().GetLaserArea().GetGridY(), 0.2_mm, 1e-12);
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
