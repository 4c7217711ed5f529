#include <gmock/gmock.h>

#include <cstdio>
#include <string>

#include "app/measpages/zoom_calibration_page.h"
#include "app/measpages/zoom_offset_page.h"
#include "app/measpages/zoom_steps.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

/// The simulated camera sees 0.01 mm a pixel with the zoom at home.
constexpr double kHomePixel = 0.01_mm;
/// Small enough to stay clear of the border at the last step, which magnifies about five times.
constexpr double kDisc = 0.6_mm;

/// A simulated stage whose controller drives the zoom, with a disc under the camera.
class ZoomCalibration : public ProgramTest {
protected:
    void StartWith(int typeCode) {
        Start({.model = 3000,
               .typeCode = typeCode,
               .simulated = true,
               .part = Part{}.Disc({0, 0}, kDisc)});
        Stage().SetSetting(MotionSetting::ZoomType, 1);
        Stage().SetSetting(MotionSetting::ZoomEnabled, 1);
        Stage().SetSetting(MotionSetting::ZoomMovesOn, 1);
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    }

    static double PixelOfStep(int step) {
        return Stage().GetParameter(LensParameter(MotionParameter::LensPixelX, step));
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

/// The automatic pass brings each step into view, and measures it on its own standard.
TEST_F(ZoomCalibration, TheAutomaticPassCalibratesEveryStepAtItsOwnMagnification) {
    StartWith(30);
    for (int step = 0; step < kZoomIndexCount; ++step) {
        Stage().SetSetting(LensTypeSetting(step), CCalibrateZoomPage::kCircle);
        Stage().SetParameter(LensParameter(MotionParameter::LensFactorX, step), kDisc);
    }
    std::vector<double> truePixels;
    for (int step = 0; step < kZoomIndexCount; ++step) {
        Stage().ChangeZoomLens(step);
        truePixels.push_back(kHomePixel / Stage().ZoomMagnification());
    }
    Stage().ChangeZoomLens(0);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(Id::Auto);
        EXPECT_TRUE(ServeUntil([] { return Stage().GetZoomCurLens() == kZoomIndexCount - 1; }));
        // The last step is measured on the tick after the zoom got there.
        EXPECT_TRUE(ServeUntil([] {
            return Stage().GetParameter(LensParameter(MotionParameter::LensPixelX, 10)) < 0.5;
        }));
        sheet.Cancel();
    });
    desktop.WillAnswer(Answer::No);
    Command(CommandId::VideoCalibration);
    // The simulated controller reads the standards of steps 1 and 2 as squares: see above.
    for (int step : {0, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(step);
        EXPECT_THAT(PixelOfStep(step), DoubleNear(truePixels[step], truePixels[step] * 0.003));
    }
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
    Stage().SetParameter(LensParameter(MotionParameter::ZoomOffsetX, 3), 0.001);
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
    EXPECT_DOUBLE_EQ(Stage().GetParameter(LensParameter(MotionParameter::ZoomOffsetY, 3)), 0.005);
}

}  // namespace
}  // namespace kep
