/*
 * Checks how lighting, zoom lenses, fixed lenses and laser focus settings answer to requests made
 * of the engine. The light tests send levels through the slope and intercept held in the control
 * data and read the result at the stage or in the camera picture. The Zoom tests run twice over
 * one body, once with the zoom driven by the motion controller and once by a zoom object of its
 * own, so both fittings must describe the same lenses. The laser focus tests work on the stored
 * profile and need a TempInstallation in place before anything is read or written.
 */
#include "engine/core/machine/camera_settings.h"
#include "engine/devices/video_map.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/workstation.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

// Lens k has pixels of (k + 1) thousandths of an inch.
void FitControllerZoom(Workstation& ws) {
    ws.Stage().SetSetting(MotionSetting::ZoomEnabled, 1);
    for (int lens = 0; lens < kZoomIndexCount; ++lens) {
        for (const auto block : {MotionParameter::LensPixelX, MotionParameter::LensPixelY})
            ws.Stage().SetParameter(LensParameter(block, lens), 0.001 * (lens + 1));
    }
    // An image size of 1000 pixels gives lens k a field of view of k + 1: 1000 * 0.001 * (k + 1).
    // The Zoom tests rest on these round numbers. The pixel sizes and the image size are set
    // before the update and the change to lens 0.
    ws.Stage().SetZoomImageSize(1000);
    ws.Stage().UpdateZoomPixel();
    ws.Stage().ChangeZoomLens(0);
}

// Must give the same lenses as FitControllerZoom, pixel for pixel, since each Zoom test expects
// the same numbers from both. The zoom is made ready in full before the engine takes ownership of
// it.
void FitZoomLens(Workstation& ws) {
    auto zoom = std::make_unique<CZoom>();
    zoom->Initialize(0, kZoomSwitchOn, ZoomDriveKind::Stepper, true);
    for (int lens = 0; lens < kZoomIndexCount; ++lens)
        zoom->SetPixel(lens, 0.001 * (lens + 1), 0.001 * (lens + 1));
    zoom->SetImageSize(1000);
    zoom->Updatelens();
    zoom->MoveToLens(0);
    ws.engine.AssignZoom(std::move(zoom));
}

TEST(Lights, ALevelIsConvertedClampedAndSentOnlyWhenItDiffers) {
    Workstation ws;
    const TimePoint start = Now();
    EXPECT_TRUE(ws.engine.SetLight(kTopLight, 150));
    // The request of 150 was clamped to 100, so asking for 100 now is no change and gives false.
    EXPECT_FALSE(ws.engine.SetLight(kTopLight, 100));
    EXPECT_EQ(ws.Stage().GetLightTop(), 100);
    ws.engine.SetLight(3, 50);
    // Read before the calibration is altered: the three calls together must take exactly 100 ms,
    // so an added or dropped wait shows here.
    EXPECT_EQ(Since(start), 100ms);

    ws.Control().lightSlope = 0.5;
    // The converted level is cut, not rounded: 3 gives 0.5 * 3 + 0.9 = 2.4 and so 2, while 40
    // gives 20.9 and so 20.
    ws.Control().lightIntercept = 0.9;
    ws.engine.SetLight(kBottomLight, 3);
    ws.engine.SetLight(kFirstRingLight + 1, 40);
    ws.engine.SetLightQuad(2, 40);
    EXPECT_EQ(ws.Stage().GetLightBot(), 2);
    EXPECT_EQ(ws.Stage().GetLightQuad(1), 20);
    // What is read back from the engine is the level requested, 40, and not the converted 20 that
    // goes to the controller.
    EXPECT_EQ(ws.engine.GetLight(kFirstRingLight + 2), 40);
}

// The camera sees the level that the light calibration makes of a request: the picture brightens
// with the level, and half the slope takes twice the request for the same picture.
TEST(Lights, ThePictureFollowsTheCalibratedLevel) {
    Workstation ws{Part{}.Plate({-0.5_mm, 0}, 1.0_mm, 4.0_mm)};
    // With the bottom light out, the top light alone makes the picture, and a request of 0 must
    // leave it nearly black.
    ws.engine.SetLight(kBottomLight, 0);
    const auto seen = [&](double slope, int request) {
        ws.Control().lightSlope = slope;
        ws.engine.SetLight(kTopLight, request);
        return MeanGrey(ws);
    };
    std::vector<double> straight;
    for (const int request : {0, 25, 50, 75, 100})
        straight.push_back(seen(1.0, request));
    EXPECT_LT(straight.front(), 3.0) << "every light off";
    for (std::size_t step = 1; step < straight.size(); ++step)
        EXPECT_GT(straight[step], straight[step - 1] + 5.0) << step;
    // Half of 100 is the level 50, which straight[2] holds for slope 1.
    EXPECT_NEAR(seen(0.5, 100), straight[2], 1.0);
    // The two calls may run in either order, because each sets its own slope before it sets the
    // light. Both end at level 25.
    EXPECT_NEAR(seen(0.5, 50), seen(1.0, 25), 1.0);
}

// Walks through the three values of lightType. With 1 a request is refused and the level stays;
// with 2 the level stored for the current lens replaces the request; with 0 the request itself
// counts, so -5 is clamped to 0.
TEST(Lights, MayBeLeftToTheOperatorOrTakenFromTheLens) {
    Workstation ws;
    ws.engine.SetLight(kBottomLight, 10);
    ws.Control().lightType = 1;
    EXPECT_FALSE(ws.engine.SetLight(kBottomLight, 60));
    EXPECT_EQ(ws.engine.GetLight(kBottomLight), 10);

    FitControllerZoom(ws);
    // The lens is chosen before its light is asked for, since the level of type 2 is looked up
    // under the current lens: 35 for lens 2, whatever was requested.
    ws.engine.SetZoomIndex(2);
    ws.Stage().SetSetting(LensLightSetting(2, kBottomLight), 35);
    ws.Control().lightType = 2;
    ws.engine.SetLight(kBottomLight, 60);
    EXPECT_EQ(ws.engine.GetLight(kBottomLight), 35);
    // The lens's level is sent as it stands (this controller holds no more than 100); the change
    // reported is that of the request against the level before.
    ws.Stage().SetSetting(LensLightSetting(2, kTopLight), 250);
    ws.engine.SetLight(kTopLight, 0);
    EXPECT_EQ(ws.Stage().GetLightTop(), 100);
    EXPECT_TRUE(ws.engine.SetLight(kTopLight, -5));
    EXPECT_EQ(ws.Stage().GetLightTop(), 100);
    ws.Control().lightType = 0;
    EXPECT_TRUE(ws.engine.SetLight(kTopLight, -5));
    EXPECT_EQ(ws.Stage().GetLightTop(), 0);
}

// Fixture whose parameter is the function that fits the zoom. The workstation is a member and so
// is already built when the constructor's body hands it to that function.
class Zoom : public testing::TestWithParam<void (*)(Workstation&)> {
protected:
    Zoom() { GetParam()(ws); }
    Workstation ws;
};

TEST_P(Zoom, PixelSizeAndDistortionMapFollowTheLens) {
    ws.engine.GetVideoMapping().SetMapType(1);
    // Index 12 lies past the last lens and ends at 10, whose pixel is 0.001 * 11 = 0.011.
    ws.engine.SetZoomIndex(12);
    EXPECT_EQ(ws.engine.GetCurZoomIndex(), 10);
    EXPECT_EQ(ws.engine.GetVideoMapIndex(), 10);
    EXPECT_DOUBLE_EQ(ws.PixelSize(), 0.011);

    // A single snap is begun here so that the last check can show that choosing a field of view
    // ends it.
    ws.Camera().StartSingleSnap();
    // A field of 4.2 is nearest to the 4.0 of lens 3; lens 4 has 5.0. Afterwards the engine
    // reports the lens's own field, not the one asked for.
    ws.engine.SetFOV(4.2);
    EXPECT_EQ(ws.engine.GetCurLens(), 3);
    EXPECT_EQ(ws.engine.GetVideoMapIndex(), 3);
    EXPECT_DOUBLE_EQ(ws.Control().pixelY, 0.004);
    EXPECT_DOUBLE_EQ(ws.engine.GetFOV(), 4.0);
    EXPECT_FALSE(ws.Camera().IsSingleSnap());
}

TEST_P(Zoom, TheCommandedFieldOfViewIsFoundWithoutMoving) {
    ws.engine.SetZoomIndex(6);
    ws.engine.SetCommandZoom(1);
    // The clock and the magnification are taken after both zoom calls, so what follows covers only
    // the query. It must answer for lens 1, with 1000 * 0.002 = 2.0, while lens 6 stays current.
    const TimePoint start = Now();
    const double magnification = ws.Stage().ZoomMagnification();
    EXPECT_DOUBLE_EQ(ws.engine.GetCommandZoomFOV(), 2.0);
    EXPECT_EQ(ws.engine.GetCurZoomIndex(), 6);
    EXPECT_EQ(ws.Stage().ZoomMagnification(), magnification);
    EXPECT_EQ(Now(), start);
}

TEST_P(Zoom, CalibratedOffsetsBringEveryLensOntoTheReference) {
    // One mark: the reference lens 2 sees it at (3, -2), and lens 7 sees it elsewhere.
    ws.engine.AddItem({.m_strName = "At2", .m_dPoint = {3, -2}});
    ws.engine.AddItem({.m_strName = "At7", .m_dPoint = {3.25, -2.5}});
    std::array<int, kZoomIndexCount> lines;
    // Each entry holds the row of the item measured through that lens, and kNoLine marks a lens
    // without one. Only lenses 2 and 7 have a row, so lens 3 cannot serve as the reference.
    lines.fill(kNoLine);
    lines[2] = 0;
    lines[7] = 1;
    EXPECT_FALSE(ws.engine.CalibrateZoomOffset(lines, 3));
    ASSERT_TRUE(ws.engine.CalibrateZoomOffset(lines, 2));

    ws.engine.SetZoomIndex(7);
    ws.StandAt(3.25, -2.5);
    EXPECT_EQ(ws.engine.GetPos(kAxisX), 3.25);
    // The offset of lens 7 against lens 2 is (0.25, -0.5). Taken from the position (3.25, -2.5) it
    // leaves (3, -2). These values are exact in binary, which lets the checks compare for
    // equality.
    ws.Control().zoomOffset = true;
    EXPECT_EQ(ws.engine.GetPos(kAxisX), 3);
    EXPECT_EQ(ws.engine.GetPos(kAxisY), -2);
}

TEST_P(Zoom, AnIndexBelowTheFirstIsLensZeroAndTheCurrentOneChangesNothing) {
    ws.engine.GetVideoMapping().SetMapType(1);
    ws.engine.SetZoomIndex(3);
    // Sets the map apart from the lens on purpose: if choosing lens 3 again did any work, the map
    // index would go back from 5 to 3.
    ws.engine.SetVideoMapIndex(5);
    ws.engine.SetZoomIndex(3);
    EXPECT_EQ(ws.engine.GetVideoMapIndex(), 5);
    ws.engine.SetZoomIndex(-1);
    EXPECT_EQ(ws.engine.GetCurZoomIndex(), 0);
    EXPECT_EQ(ws.engine.GetVideoMapIndex(), 0);
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.001);
}

// The camera is 320 pixels wide, but the field is reckoned from 640: 640 * 0.01 = 6.4 rather than
// 3.2. Without a zoom, choosing an index still moves the distortion map but leaves the pixel size
// alone.
TEST(NoZoom, TheFieldOfViewIsTheImageWidthOfAtLeast640PixelsAndTheIndexIsKept) {
    Workstation ws{{}, {.optics = {.imageSize = {320, 240}}}};
    ws.Control().pixelX = 0.01;
    EXPECT_DOUBLE_EQ(ws.engine.GetFOV(), 6.4);
    EXPECT_DOUBLE_EQ(ws.engine.GetCommandZoomFOV(), 6.4);
    ws.engine.GetVideoMapping().SetMapType(1);
    ws.engine.SetZoomIndex(4);
    EXPECT_EQ(ws.engine.GetCurZoomIndex(), 4);
    EXPECT_EQ(ws.engine.GetVideoMapIndex(), 4);
    EXPECT_DOUBLE_EQ(ws.Control().pixelX, 0.01);
}

// The names go by position, so the order of the two functions must match the lambda. A third
// function would also be named "Itself", and GoogleTest demands unique names.
INSTANTIATE_TEST_SUITE_P(DrivenBy, Zoom, testing::Values(FitControllerZoom, FitZoomLens),
                         [](const auto& drive) { return drive.index ? "Itself" : "Controller"; });

// A motion controller that answers 1 for FixedLenses and 0 for every other setting, so the engine
// takes the path of lenses switched through an output port.
class LensTurret : public CMotion {
public:
    int GetSetting(MotionSetting setting) const override {
        return setting == MotionSetting::FixedLenses;
    }
    MOCK_METHOD(bool, Outport, (int, int, int), (override));
};

TEST(FixedLenses, TheNearestIsChosenAndTheFirstOfTwoEquallyNear) {
    // Declared before the engine, so it is destroyed after the engine and the camera built on it.
    SimStage stage;
    CEngine engine;
    auto turret = std::make_unique<LensTurret>();
    // Set while the test still holds the turret, as the engine owns it afterwards. Having no count
    // of its own, it demands exactly one call, so the second SetFOV below must not switch the port
    // again.
    EXPECT_CALL(*turret, Outport(kLensPort, 2, 1));
    engine.AssignMotion(std::move(turret));
    engine.AssignVision(CameraSlot::Live, std::make_unique<CSimCamera>(stage, Part{}, Optics{}));
    engine.GetLens(2).pixelX = 0.25;
    engine.GetLens(4).pixelX = 0.75;

    // Half the image width lies midway between the fields of lens 2 (0.25 * width) and lens 4
    // (0.75 * width). The tie goes to lens 2, whose field is half of what was asked.
    const double field = 0.5 * engine.GetCameraImageSize().width;
    engine.SetFOV(field);
    engine.SetFOV(field);
    EXPECT_EQ(engine.GetCurLens(), 2);
    EXPECT_EQ(engine.GetFOV(), field / 2);
}

TEST(LaserFocus, SettingsSurviveARestartAndMissingOnesTakeTheirDefaults) {
    TempInstallation installation;
    LaserFocusFacet focus;
    focus.SetLaserFocusPos(3, 123.4);
    focus.SetLaserFocusAngle(10, 45);
    focus.SetLaserFocusDirection(-1);
    focus.WriteLaserFocusPosProfile();
    focus.WriteLaserFocusAngleProfile();
    EXPECT_EQ(installation->Settings().GetString("LaserFocus", "POS3"), "123.400000");
    installation->Settings().Remove("LaserFocus", "MaxRange");
    installation.Restart();

    LaserFocusFacet read;
    // A value unlike the default, to show that reading a missing entry puts 0.25 in place and does
    // not keep what the object held.
    read.SetLaserFocusMaxRange(9);
    read.ReadLaserFocusPosProfile();
    read.ReadLaserFocusAngleProfile();
    EXPECT_EQ(read.GetLaserFocusPos(3), 123.4);
    EXPECT_EQ(read.GetLaserFocusAngle(10), 45);
    EXPECT_EQ(read.GetLaserFocusMaxRange(), 0.25);

    // Puts the positions back to 320 but leaves the direction that was read, -1.
    read.InitLaserFocus();
    EXPECT_EQ(read.GetLaserFocusPos(3), 320);
    EXPECT_EQ(read.GetLaserFocusDirection(), -1);
}

TEST(LaserFocus, AnEmptyProfileGivesTheDefaultsAndAWordForTheRangeGivesNone) {
    TempInstallation installation;
    LaserFocusFacet focus;
    focus.ReadLaserFocusPosProfile();
    focus.ReadLaserFocusAngleProfile();
    for (const int lens : {0, 10}) {
        EXPECT_EQ(focus.GetLaserFocusPos(lens), 320) << lens;
        EXPECT_EQ(focus.GetLaserFocusAngle(lens), 30) << lens;
    }
    EXPECT_EQ(focus.GetLaserFocusDelay(), 500);
    EXPECT_FALSE(focus.GetLaserMessageBox());
    EXPECT_EQ(focus.GetLaserFocusDirection(), 1);
    EXPECT_FALSE(focus.GetLaserFocusDebug());
    EXPECT_EQ(focus.GetLaserFocusMaxRange(), 0.25);

    // An entry that is present but not a number reads as 0.0; the default of 0.25 is only for a
    // missing one.
    installation->Settings().WriteString("LaserFocus", "MaxRange", "wide");
    focus.ReadLaserFocusPosProfile();
    EXPECT_EQ(focus.GetLaserFocusMaxRange(), 0.0);
}

}  // namespace
}  // namespace kep
