#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QTabBar>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/measpages/rect_calibration.h"
#include "app/measpages/zoom_calibration_page.h"
#include "app/measpages/zoom_offset_page.h"
#include "app/measpages/zoom_steps.h"
#include "app/shell/system_settings.h"
#include "app/ui/form/form_sheet.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/vision/digital_camera.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "sim/sensor_settings.h"
#include "sim/sim_camera.h"
#include "tests/kit/app/camera_grey.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::chrono_literals;

/// The simulated camera sees 0.01 mm a pixel with the zoom at home.
constexpr double kHomePixel = 0.01_mm;
/// Small enough to stay clear of the border at the last step, which magnifies about five times.
constexpr double kDisc = 0.6_mm;

TEST(PixelRatio, WarnsWhenTheSidesDifferByMoreThanTheLimitInPercentOfTheirMean) {
    OpticsSettings optics{};
    optics.calRatioWarning = true;
    optics.calRatio = 5;
    EXPECT_TRUE(PixelRatioExceedsLimit(optics, 0.00100, 0.00106)) << "5.8 %";
    EXPECT_TRUE(PixelRatioExceedsLimit(optics, 0.00106, 0.00100)) << "5.8 %";
    EXPECT_FALSE(PixelRatioExceedsLimit(optics, 0.00100, 0.00104)) << "3.9 %";
    optics.calRatioWarning = false;
    EXPECT_FALSE(PixelRatioExceedsLimit(optics, 0.00100, 0.00106));
}

/// A simulated stage whose controller drives the zoom, with a disc under the camera.
class ZoomCalibration : public ProgramTest {
protected:
    void StartWith(int typeCode, Part part = Part{}.Disc({0, 0}, kDisc), SimStageSpec stage = {}) {
        Start({.model = 3000,
               .typeCode = typeCode,
               .simulated = true,
               .part = std::move(part),
               .stage = std::move(stage)});
        Stage().SetSetting(MotionSetting::ZoomType, 1);
        Stage().SetSetting(MotionSetting::ZoomEnabled, 1);
        Stage().SetSetting(MotionSetting::ZoomMovesOn, 1);
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    }

    /// Lights the step as an operator does who sees the picture dim as the zoom magnifies: the back
    /// light goes up with the square of the magnification, once it is full the exposure, and once
    /// that is at its longest the gain.
    static void LightTheStep() {
        using namespace digital_camera;
        constexpr int kLongestExposure = 100;
        const double wanted = std::pow(Stage().ZoomMagnification(), 2);
        const double back = std::min(wanted * SimStage::kWorkingBackLight, 100.0);
        Stage().SetLightBot(static_cast<int>(std::lround(back)));
        const double exposure =
            SensorSettings::kStandardExposure * wanted * SimStage::kWorkingBackLight / back;
        const int given = std::min(static_cast<int>(std::lround(exposure)), kLongestExposure);
        Camera().SetAdjustment(CameraAdjustment{kExposure}, given);
        const double gain = 200.0 * std::log10(exposure / given);  // in tenths of a decibel
        for (const int colour : {kRedGain, kGreenGain, kBlueGain})
            Camera().SetAdjustment(CameraAdjustment{colour}, static_cast<int>(std::lround(gain)));
    }

    static double PixelOfStep(int step) {
        return Stage().GetParameter(LensParameter(MotionParameter::LensPixelX, step));
    }

    /// The camera's pixel size at each step, the zoom left at home.
    static std::vector<double> TruePixels() {
        std::vector<double> pixels;
        for (int step = 0; step < kZoomIndexCount; ++step) {
            Stage().ChangeZoomLens(step);
            pixels.push_back(kHomePixel / Stage().ZoomMagnification());
        }
        Stage().ChangeZoomLens(0);
        return pixels;
    }

    /// Auto, then Cancel without saving once the last step has been measured.
    void RunAutomaticPass() {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Click(Id::Auto);
            // The last step is measured once the zoom has got there.
            EXPECT_TRUE(ServeUntil([] { return PixelOfStep(kZoomIndexCount - 1) < 0.5; }));
            sheet.Cancel();
        });
        desktop.WillAnswer(Answer::No);
        Command(CommandId::VideoCalibration);
    }
};

/// Each step is calibrated where the zoom stands at it, and its pixel size is the camera's.
TEST_F(ZoomCalibration, GivesEveryStepThePixelSizeOfTheSimulatedOptics) {
    StartWith(7);
    std::vector<double> truePixels;
    dialogs.Expect([&](WindowDriver& sheet) {
        EXPECT_TRUE(sheet.IsShown(Id::Auto));
        for (int step = 0; step < kZoomIndexCount; ++step) {
            Stage().ChangeZoomLens(step);
            truePixels.push_back(kHomePixel / Stage().ZoomMagnification());
            sheet.Choose(TextId::Step, step);
            sheet.Choose(Id::Type, CCalibrateZoomPage::kCircle);
            sheet.Type(EngineText::Diameter, "0.6");
            sheet.Click(TextId::Calibrate);
            EXPECT_EQ(sheet.TextOf(Id::New), FixedText(PixelOfStep(step) * 25.4, 10));
        }
        EXPECT_THAT(LayoutFaults(sheet.Window()), IsEmpty());
        sheet.Screenshot("zoom_calibration");
        sheet.OpenPage(TextId::Offset);
        sheet.Screenshot("zoom_offset_calibration");
        desktop.WillAnswer(Answer::Yes);
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::AskSaveSetting)));
    for (int step = 0; step < kZoomIndexCount; ++step) {
        SCOPED_TRACE(step);
        std::printf("step %2d: true %.7f mm, calibrated %.7f mm\n", step, truePixels[step] * 25.4,
                    PixelOfStep(step) * 25.4);
        EXPECT_THAT(PixelOfStep(step), DoubleNear(truePixels[step], truePixels[step] * 0.003));
    }
    // Settings 101 and 102, the standards of steps 1 and 2, are also questions that the simulated
    // controller answers itself.
    for (int step : {0, 3, 10})
        EXPECT_EQ(Stage().GetSetting(LensTypeSetting(step)), CCalibrateZoomPage::kCircle);
    // The engine measures on at the step where the zoom stands, the last.
    EXPECT_EQ(Engine().GetControl().pixelX, PixelOfStep(kZoomIndexCount - 1));

    // What was saved is in the zoom file.
    CZoom saved;
    saved.SetWorkingPath(Engine().GetPath());
    ASSERT_TRUE(saved.OpenCfg(Stage().GetString(MotionString::ZoomFileName)));
    EXPECT_EQ(saved.GetPixelX(4), PixelOfStep(4));
}

/// A plate of 0.6 by 0.4 mm taken for a square of 0.6 mm gives sides a half apart: the step keeps
/// the pixel size it had.
TEST_F(ZoomCalibration, AStepWhosePixelSizesFailTheRatioCheckKeepsItsOwn) {
    StartWith(7, Part{}.Plate({0, 0}, 0.6_mm, 0.4_mm));
    const double before = PixelOfStep(0);
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Choose(TextId::Step, 0);
        sheet.Choose(Id::Type, CCalibrateZoomPage::kSquare);
        sheet.Type(Id::Size, "0.6");
        sheet.Click(TextId::Calibrate);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::PixelRatioExceedsLimit)));
        EXPECT_EQ(PixelOfStep(0), before);
        sheet.Cancel();
    });
    desktop.WillAnswer(Answer::No);
    Command(CommandId::VideoCalibration);
    EXPECT_EQ(PixelOfStep(0), before);
}

/// Calibrate hands the engine the pixel size of the step it calibrated; once the sheet closes,
/// by OK or by Cancel, the engine measures on with the step where the zoom stands.
TEST_F(ZoomCalibration, TheEngineMeasuresOnWithThePixelSizeOfTheStepWhereTheZoomStands) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK, saved" : "Cancel, not saved");
        StartWith(7);
        desktop.TakeMessages();  // only what the calibration says counts
        constexpr int kStanding = 2, kOther = 5;
        Stage().ChangeZoomLens(kStanding);
        double calibrated = 0;
        dialogs.Expect([&](WindowDriver& sheet) {
            sheet.Choose(TextId::Step, kStanding);
            sheet.Choose(Id::Type, CCalibrateZoomPage::kCircle);
            sheet.Type(EngineText::Diameter, "0.6");
            sheet.Click(TextId::Calibrate);
            calibrated = PixelOfStep(kStanding);
            // The same disc taken for one half as large gives the other step half the size.
            sheet.Choose(TextId::Step, kOther);
            sheet.Choose(Id::Type, CCalibrateZoomPage::kCircle);
            sheet.Type(EngineText::Diameter, "0.3");
            sheet.Click(TextId::Calibrate);
            EXPECT_DOUBLE_EQ(Engine().GetControl().pixelX, PixelOfStep(kOther));
            desktop.WillAnswer(ok ? Answer::Yes : Answer::No);
            ok ? sheet.Ok() : sheet.Cancel();
        });
        Command(CommandId::VideoCalibration);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::AskSaveSetting)));
        ASSERT_GT(calibrated, 0);
        EXPECT_THAT(PixelOfStep(kOther), DoubleNear(calibrated / 2, calibrated * 0.01));
        EXPECT_DOUBLE_EQ(Engine().GetControl().pixelX, calibrated);
        EXPECT_DOUBLE_EQ(Engine().GetControl().pixelY, PixelOfStep(kStanding));
        EXPECT_THAT(Engine().GetControl().pixelY, DoubleNear(calibrated, calibrated * 0.01));
    }
}

/// The automatic pass brings each step into view, and measures it on its own standard.
TEST_F(ZoomCalibration, TheAutomaticPassCalibratesEveryStepAtItsOwnMagnification) {
    StartWith(30);
    for (int step = 0; step < kZoomIndexCount; ++step) {
        Stage().SetSetting(LensTypeSetting(step), CCalibrateZoomPage::kCircle);
        Stage().SetParameter(LensParameter(MotionParameter::LensFactorX, step), kDisc);
    }
    const std::vector<double> truePixels = TruePixels();
    RunAutomaticPass();
    // The simulated controller reads the standards of steps 1 and 2 as squares: see above.
    for (int step : {0, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(step);
        EXPECT_THAT(PixelOfStep(step), DoubleNear(truePixels[step], truePixels[step] * 0.003));
    }
}

/// A step is measured on its own standard whatever the step shown: a rectangle's height gives the
/// pixel size in Y even while the page shows a square.
TEST_F(ZoomCalibration, TheAutomaticPassTakesEachRectanglesHeightForY) {
    constexpr double kLength = 0.8_mm;
    constexpr double kWidth = 0.4_mm;
    StartWith(30, Part{}.Plate({0, 0}, kLength, kWidth));
    Settings().optics.curLens = 0;
    for (int step = 0; step < kZoomIndexCount; ++step) {
        Stage().SetSetting(LensTypeSetting(step), step == 0 ? CCalibrateZoomPage::kSquare
                                                            : CCalibrateZoomPage::kRectangle);
        Stage().SetParameter(LensParameter(MotionParameter::LensFactorX, step), kLength);
        Stage().SetParameter(LensParameter(MotionParameter::LensFactorY, step), kWidth);
    }
    const std::vector<double> truePixels = TruePixels();
    RunAutomaticPass();
    // Steps 1 and 2 are read as squares by the simulated controller: see above.
    for (int step : {3, 6, 10}) {
        SCOPED_TRACE(step);
        const double pixelY =
            Stage().GetParameter(LensParameter(MotionParameter::LensPixelY, step));
        EXPECT_THAT(PixelOfStep(step), DoubleNear(truePixels[step], truePixels[step] * 0.005));
        EXPECT_THAT(pixelY, DoubleNear(truePixels[step], truePixels[step] * 0.005));
    }
}

/// A zoom whose lens is still travelling when the stage has arrived.
class TravellingZoom : public ZoomSteps {
public:
    explicit TravellingZoom(std::unique_ptr<ZoomSteps> steps) : m_steps{std::move(steps)} {}
    int Count() const override { return m_steps->Count(); }
    std::optional<ZoomStep> Get(int step) const override { return m_steps->Get(step); }
    void Set(int step, const ZoomStep& values) override { m_steps->Set(step, values); }
    void SetPixel(int step, double x, double y) override { m_steps->SetPixel(step, x, y); }
    void MoveTo(int step) override {
        travelling = true;
        m_steps->MoveTo(step);
    }
    bool IsMoveDone() override { return !travelling; }
    bool DrivesEngine() const override { return m_steps->DrivesEngine(); }
    double Offset(int step, int axis) const override { return m_steps->Offset(step, axis); }
    void SetOffset(int step, int axis, double value) override {
        m_steps->SetOffset(step, axis, value);
    }
    int Reference() const override { return m_steps->Reference(); }
    void SetReference(int step) override { m_steps->SetReference(step); }
    bool Save() override { return m_steps->Save(); }
    std::filesystem::path File() const override { return m_steps->File(); }

    bool travelling = false;

private:
    std::unique_ptr<ZoomSteps> m_steps;
};

TEST_F(ZoomCalibration, TheAutomaticPassMeasuresNoStepBeforeTheZoomHasStopped) {
    StartWith(30);
    for (int step = 0; step < kZoomIndexCount; ++step) {
        Stage().SetSetting(LensTypeSetting(step), CCalibrateZoomPage::kCircle);
        Stage().SetParameter(LensParameter(MotionParameter::LensFactorX, step), kDisc);
        Stage().SetParameter(LensParameter(MotionParameter::LensPixelX, step), 1.0);
    }
    TravellingZoom zoom{ZoomSteps::Of(Stage(), App().Zoom(), Settings().optics)};
    LensOffsetCalibration lens;
    CCalibrateZoomPage page{Engine(), Stage(), zoom, lens};
    CKESheet sheet{EngineText::Calibration};
    sheet.AddPage(page);
    // The page looks ten times a second.
    const auto measuredWithin = [](int step, std::chrono::milliseconds time) {
        QElapsedTimer elapsed;
        elapsed.start();
        ServeUntil([&] {
            return PixelOfStep(step) < 0.5 || std::chrono::milliseconds{elapsed.elapsed()} > time;
        });
        return PixelOfStep(step) < 0.5;
    };
    dialogs.Expect([&](WindowDriver& window) {
        window.Click(Id::Auto);
        for (int step : {0, 1}) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(zoom.travelling);
            EXPECT_FALSE(measuredWithin(step, 700ms)) << "the stage is there, the lens is not";
            zoom.travelling = false;
            EXPECT_TRUE(measuredWithin(step, 3s));
        }
        window.Cancel();
    });
    desktop.WillAnswer(Answer::No);
    sheet.DoModal();
}

/// The typed values and the light level go with the step that was shown, not the next one; a
/// Cancel after Save asks nothing.
TEST_F(ZoomCalibration, KeepsWhatWasTypedForTheStepShownBefore) {
    StartWith(30);
    Settings().optics.curLens = 3;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsShown(Id::Enable));
        EXPECT_EQ(sheet.TextOf(TextId::Step), "3");
        sheet.Choose(Id::Type, CCalibrateZoomPage::kRectangle);
        sheet.Type(Id::SizeX, "2");
        sheet.Type(Id::SizeY, "1.5");
        sheet.Type(Id::Intensity, "77");
        sheet.Choose(TextId::Step, 5);
        EXPECT_EQ(sheet.TextOf(Id::Intensity), "0");
        sheet.Click(TextId::Save);
        sheet.Cancel();
    });
    Command(CommandId::VideoCalibration);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_EQ(Stage().GetSetting(LensTypeSetting(3)), CCalibrateZoomPage::kRectangle);
    EXPECT_DOUBLE_EQ(Stage().GetParameter(LensParameter(MotionParameter::LensFactorX, 3)), 2_mm);
    EXPECT_DOUBLE_EQ(Stage().GetParameter(LensParameter(MotionParameter::LensFactorY, 3)), 1.5_mm);
    EXPECT_EQ(Stage().GetSetting(LensLightSetting(3, 0)), 77);
    EXPECT_EQ(Stage().GetSetting(LensLightSetting(5, 0)), 0);
}

/// The features of the program are offered for every step; the Enable box is the engine's
/// switch, taken back on OK.
TEST_F(ZoomCalibration, OffersTheProgramsCirclesAndTakesTheSwitchBackOnOk) {
    StartWith(7);
    for (const char* name : {"Circle1", "Line1", "Circle2"}) {
        CItem item;
        item.m_strName = name;
        if (name[0] == 'C')
            item.Set(KindMask{KindBit::Circle});
        Engine().AddItem(item);
    }
    Engine().GetControl().zoomOffset = false;
    Engine().GetControl().displayDigits = 4;
    Stage().SetParameter(LensParameter(MotionParameter::LensOffsetX, 3), 0.001);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Offset);
        EXPECT_THAT(sheet.EntriesOf("Feature 4"), ElementsAre("Circle1", "Circle2"));
        sheet.Choose(Id::Zoom, 3);
        EXPECT_EQ(sheet.TextOf("X"), "0.0254");
        sheet.Type("Y", "0.127");
        sheet.Choose(Id::Zoom, 0);
        sheet.SetChecked(Id::Enable);
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    EXPECT_TRUE(Engine().GetControl().zoomOffset);
    EXPECT_DOUBLE_EQ(Stage().GetParameter(LensParameter(MotionParameter::LensOffsetY, 3)), 0.005);
}

/// Calibrate takes each step's offset from the circle measured at it against the reference
/// step's, shows them, and Save writes them to the zoom file.
// A folder where the zoom file stands: Save says which file and why.
TEST_F(ZoomCalibration, SaveNamesTheZoomFileThatCannotBeWrittenAndWhy) {
    StartWith(30);
    const std::filesystem::path file = Stage().ZoomFilePath();
    std::filesystem::remove(file);
    ASSERT_TRUE(std::filesystem::create_directories(file / "inside"));
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(TextId::Save);
        sheet.Cancel();
    });
    Command(CommandId::VideoCalibration);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to save: " + file.string() + ": Is a directory"));
}

TEST_F(ZoomCalibration, CalibrateShowsTheOffsetsThatSaveWrites) {
    StartWith(7);
    Engine().GetControl().displayDigits = 4;
    const auto circle = [](const char* name, std::array<double, 4> centre) {
        CItem item;
        item.m_strName = name;
        item.Set(KindMask{KindBit::Circle});
        item.m_dPoint = centre;
        Engine().AddItem(item);
    };
    circle("AtHome", {1.0, 2.0, 0.5, 0});
    circle("AtStep2", {1.002, 1.997, 0.501, 0});
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Offset);
        sheet.Choose("Feature 2", 1);
        sheet.Choose(Id::Zoom, 2);
        sheet.Click(TextId::Calibrate);
        EXPECT_EQ(sheet.TextOf("X"), "-0.0508");
        EXPECT_EQ(sheet.TextOf("Y"), "0.0762");
        EXPECT_EQ(sheet.TextOf("Z"), "-0.0254");
        sheet.Click(TextId::Save);
        EXPECT_EQ(sheet.TextOf("X"), "-0.0508") << "Save keeps what Calibrate found";
        sheet.Ok();
    });
    desktop.WillAnswer(Answer::No);
    Command(CommandId::VideoCalibration);
    desktop.TakeMessages();
    EXPECT_NEAR(Stage().GetParameter(LensParameter(MotionParameter::LensOffsetY, 2)), 0.003, 1e-12);

    CZoom saved;
    saved.SetWorkingPath(Engine().GetPath());
    ASSERT_TRUE(saved.OpenCfg(Stage().GetString(MotionString::ZoomFileName)));
    EXPECT_NEAR(saved.GetOffset(2, kAxisX), -0.002, 1e-12);
    EXPECT_NEAR(saved.GetOffset(2, kAxisZ), -0.001, 1e-12);
}

/// A zoom that keeps its own lens table: the step calibrated there is written to the zoom's file
/// on Yes to the question of OK, and the engine then measures with the step where the zoom stands.
TEST_F(ZoomCalibration, TheZoomsOwnTableIsSavedOnOkAndGivesTheEngineItsStandingStep) {
    Start({.model = 3000, .simulated = true, .part = Part{}.Disc({0, 0}, kDisc)});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    constexpr int kStanding = 2;
    constexpr double kWrong = 0.02_mm;
    CZoom& zoom = App().Zoom();
    zoom.Initialize(0, kZoomSwitchOn, ZoomDriveKind::ByType, false);
    zoom.SetLensTotal(4);
    for (int step = 0; step < zoom.GetTotalLens(); ++step)
        zoom.SetPixel(step, kWrong, kWrong);
    App().MainFrame().FillLensList();
    App().MainFrame().OnSelectLens(kStanding);
    ASSERT_EQ(zoom.GetCurLensIndex(), kStanding);

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Choose(TextId::Step, kStanding);
        sheet.Choose(Id::Type, CCalibrateZoomPage::kCircle);
        sheet.Type(EngineText::Diameter, "0.6");
        sheet.Click(TextId::Calibrate);
        EXPECT_EQ(sheet.TextOf(Id::New), FixedText(App().Zoom().GetPixelX(kStanding) * 25.4, 10));
        sheet.Ok();
    });
    desktop.WillAnswer(Answer::Yes);
    Command(CommandId::VideoCalibration);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::AskSaveSetting)));
    // The simulated camera sees 0.01 mm a pixel at every step of this zoom: it has no optics of
    // its own.
    EXPECT_THAT(zoom.GetPixelX(kStanding), DoubleNear(kHomePixel, kHomePixel * 0.003));
    EXPECT_EQ(zoom.GetPixelX(0), kWrong);
    EXPECT_EQ(Engine().GetControl().pixelX, zoom.GetPixelX(kStanding));
    EXPECT_EQ(Engine().GetControl().pixelY, zoom.GetPixelY(kStanding));

    CZoom saved;
    saved.SetWorkingPath(Engine().GetPath());
    const OpticsSettings& optics = Settings().optics;
    ASSERT_TRUE(saved.OpenCfg(optics.objectives[optics.curObjective]));
    EXPECT_EQ(saved.GetPixelX(kStanding), zoom.GetPixelX(kStanding));
    EXPECT_EQ(saved.GetPixelX(0), kWrong);
}

/// The simulated lens moves its optical axis as it zooms; the offsets that the circles measured
/// at step 0 and at step 10 give are those of the lens, and are there after a restart.
TEST_F(ZoomCalibration, FindsTheOffsetOfTheSimulatedLensAndKeepsItAcrossARestart) {
    const PartPoint hole{2.0_mm, 1.0_mm};
    StartWith(7, Part{}.Hole(hole, 0.5_mm), {.zoomAxisShift = {0.04_mm, -0.03_mm, 0}});
    Engine().GetControl().displayDigits = 4;
    for (const int step : {0, 10}) {
        Stage().ChangeZoomLens(step);
        LightTheStep();
        Engine().GetControl().pixelX = Engine().GetControl().pixelY =
            kHomePixel / Stage().ZoomMagnification();
        TeachCircleToolAt(hole);
    }
    const std::array<double, 3> shift = Stage().ZoomAxisShift();
    ASSERT_GT(std::abs(shift[kAxisX]), 0.03_mm);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Offset);
        sheet.Click("0");
        sheet.Choose("Feature 0", 0);
        sheet.Choose("Feature 10", 1);
        sheet.Choose(Id::Zoom, 10);
        sheet.Click(TextId::Calibrate);
        sheet.Click(TextId::Save);
        sheet.Ok();
    });
    desktop.WillAnswer(Answer::No);
    Command(CommandId::VideoCalibration);
    desktop.TakeMessages();
    const auto found = [](int axis) {
        return Stage().GetParameter(LensParameter(MotionParameter::LensOffsetX, 10, axis));
    };
    std::printf("lens offset at step 10: true %.5f %.5f mm, found %.5f %.5f mm\n",
                shift[kAxisX] * 25.4, shift[kAxisY] * 25.4, found(kAxisX) * 25.4,
                found(kAxisY) * 25.4);
    // Within a tenth of a pixel at step 10.
    const double within = 0.1 * kHomePixel / Stage().ZoomMagnification();
    EXPECT_THAT(found(kAxisX), DoubleNear(shift[kAxisX], within));
    EXPECT_THAT(found(kAxisY), DoubleNear(shift[kAxisY], within));

    Restart();
    CZoom saved;
    saved.SetWorkingPath(Engine().GetPath());
    ASSERT_TRUE(saved.OpenCfg(Stage().GetString(MotionString::ZoomFileName)));
    EXPECT_THAT(saved.GetOffset(10, kAxisX), DoubleNear(shift[kAxisX], within));
    EXPECT_THAT(saved.GetOffset(10, kAxisY), DoubleNear(shift[kAxisY], within));
}

/// Calibrated on a circle with the operator's tool, the reference step keeps where the circle lies
/// and has no offset; step 10 has the offset by which the lens has moved the circle since.
TEST_F(ZoomCalibration, CalculateOffsetFindsHowFarTheLensMovedTheCircleFromTheReferenceStep) {
    const PartPoint hole{2.0_mm, 1.0_mm};
    StartWith(7, Part{}.Hole(hole, 0.5_mm), {.zoomAxisShift = {0.04_mm, -0.03_mm, 0}});
    Engine().GetControl().zoomOffset = true;
    std::array<double, 3> shift{};
    std::array<std::array<std::string, 2>, 2> offsetTexts;  // at steps 0 and 10
    dialogs.Expect([this, hole, &shift, &offsetTexts](WindowDriver& sheet) {
        sheet.SetChecked(Id::CalculateOffset);
        for (const int step : {0, 10}) {
            SCOPED_TRACE(step);
            Stage().ChangeZoomLens(step);
            LightTheStep();
            AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, hole);
            sheet.Choose(TextId::Step, step);
            sheet.Choose(Id::Type, CCalibrateZoomPage::kCircle);
            sheet.Type(EngineText::Diameter, "0.5");
            ASSERT_TRUE(sheet.IsEnabled(Id::CalibrateSelectedArea));
            sheet.SetChecked(Id::CalibrateSelectedArea);
            sheet.Click(TextId::Calibrate);
            offsetTexts[step == 0 ? 0 : 1] = {sheet.TextOf(Id::OffsetX), sheet.TextOf(Id::OffsetY)};
        }
        shift = Stage().ZoomAxisShift();
        desktop.WillAnswer(Answer::Yes);
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    ASSERT_GT(std::abs(shift[kAxisX]), 0.03_mm);
    // Within a tenth of a pixel at step 10.
    const double within = 0.1 * kHomePixel / Stage().ZoomMagnification();
    for (const int axis : {kAxisX, kAxisY}) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(Stage().GetParameter(LensParameter(MotionParameter::LensOffsetX, 0, axis)), 0);
        const double stored =
            Stage().GetParameter(LensParameter(MotionParameter::LensOffsetX, 10, axis));
        EXPECT_THAT(stored, DoubleNear(shift[axis], within));
        // Six decimals are shown after Calibrate; what is stored keeps every digit.
        EXPECT_EQ(offsetTexts[0][axis], "0.000000");
        EXPECT_EQ(offsetTexts[1][axis], FixedText(stored * 25.4, 6));
        EXPECT_NE(FixedText(stored * 25.4, 10), offsetTexts[1][axis] + "0000");
    }
    EXPECT_TRUE(Engine().GetControl().zoomOffset) << "the switch is put back";
}

TEST_F(ZoomCalibration, CalibrateWithoutAReferenceFeatureSaysSo) {
    StartWith(7);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::Offset);
        sheet.Click(TextId::Calibrate);
        sheet.Cancel();
    });
    desktop.WillAnswer(Answer::No);
    Command(CommandId::VideoCalibration);
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(Tr(TextId::CalibrationFails)));
}

/// A zoom machine that keeps no offsets per step calibrates only its pixel sizes, and keeps the
/// offset switch as it was.
TEST_F(ZoomCalibration, AMachineWithoutStepOffsetsShowsOnlyTheZoomPage) {
    StartWith(8);
    Engine().GetControl().zoomOffset = true;
    dialogs.Expect([](WindowDriver& sheet) {
        const auto* tabs = sheet.Window().findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0).toStdString(), "Zoom");
        EXPECT_TRUE(sheet.IsShown(Id::Auto));
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    EXPECT_TRUE(Engine().GetControl().zoomOffset);
}

/// Get Light keeps the levels that the operator lit each step with. With the lights taken from the
/// zoom's steps, each step comes back with its own, and the simulated picture, which dims as the
/// zoom magnifies, is as bright at the step that was given more light.
TEST_F(ZoomCalibration, EachStepComesBackWithTheLightsGotForIt) {
    StartWith(7, Part{}.Lit(30, 110));
    constexpr int kHomeLevel = 20;
    constexpr int kStep = 4;
    Stage().ChangeZoomLens(kStep);
    const double magnification = Stage().ZoomMagnification();
    const int stepLevel = static_cast<int>(std::lround(kHomeLevel * magnification * magnification));
    ASSERT_LT(stepLevel, 100);
    const auto mean = [] { return CentreGrey(Camera()); };
    dialogs.Expect([&](WindowDriver& sheet) {
        for (const auto& [step, level] : {std::pair{0, kHomeLevel}, {kStep, stepLevel}}) {
            Stage().ChangeZoomLens(step);
            sheet.Choose(TextId::Step, step);
            Stage().SetLightBot(level);
            sheet.Choose(Id::Lighting, 1);
            sheet.Click(Id::GetLight);
            EXPECT_EQ(sheet.TextOf(Id::Intensity), std::to_string(level));
        }
        sheet.Click(TextId::Save);
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);

    Engine().GetControl().lightType = 2;  // from the zoom's steps
    Engine().GetControl().autoZoomLighting = true;
    App().MainFrame().FillLensList();
    App().MainFrame().OnSelectLens(0);
    EXPECT_EQ(Stage().GetLightBot(), kHomeLevel);
    const double atHome = mean();
    EXPECT_NEAR(atHome, 110.0 * kHomeLevel / SimStage::kWorkingBackLight, 1.0);
    App().MainFrame().OnSelectLens(kStep);
    EXPECT_EQ(Stage().GetLightBot(), stepLevel);
    EXPECT_NEAR(mean(), atHome, 0.03 * atHome);
    App().MainFrame().OnSelectLens(0);
    EXPECT_EQ(Stage().GetLightBot(), kHomeLevel);
}

/// Calibrated on the disc at two steps and saved, the zoom at each of them measures the disc as
/// large as it is.
TEST_F(ZoomCalibration, ACircleMeasuredAtACalibratedStepIsAsLargeAsTheStandard) {
    StartWith(7);
    constexpr std::array kSteps{2, 5};
    dialogs.Expect([&](WindowDriver& sheet) {
        for (const int step : kSteps) {
            Stage().ChangeZoomLens(step);
            LightTheStep();
            sheet.Choose(TextId::Step, step);
            sheet.Choose(Id::Type, CCalibrateZoomPage::kCircle);
            sheet.Type(EngineText::Diameter, "0.6");
            sheet.Click(TextId::Calibrate);
            RecordProperty("step_" + std::to_string(step) + "_true_pixel_mm",
                           std::to_string(kHomePixel / Stage().ZoomMagnification() * 25.4));
        }
        desktop.WillAnswer(Answer::Yes);
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    for (const int step : kSteps) {
        SCOPED_TRACE(step);
        // As the operator chooses the step in the lens list.
        App().MainFrame().FillLensList();
        App().MainFrame().OnSelectLens(step);
        ASSERT_TRUE(ServeUntil([&] { return Engine().GetControl().pixelX == PixelOfStep(step); }));
        LightTheStep();
        const CItem& circle = TeachCircleToolAt({0, 0});
        const double diameter = circle.m_dValue[0];
        RecordProperty("step_" + std::to_string(step) + "_pixel_mm",
                       std::to_string(PixelOfStep(step) * 25.4));
        RecordProperty("step_" + std::to_string(step) + "_d_mm", std::to_string(diameter * 25.4));
        EXPECT_THAT(diameter, DoubleNear(kDisc, PixelOfStep(step) / 10));
    }
}

}  // namespace
}  // namespace kep
