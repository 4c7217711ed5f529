/*
 * Checks the motorised zoom, the conversion between counts, inches and motor steps, and the
 * numbered settings of CMotion. The zoom tests replace the two motor calls with a log, so each
 * lens change can be read as a string of homings and target counts. Numbered values are written
 * through one object, saved to a zoom file, and read back both by CZoom and by a second
 * controller. The conversion test depends on order: Update() has to run after a scale changes,
 * before its count is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "devbase/motion/motion.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Stands in for the motor: homing and absolute moves append to the log and do nothing else, so
// what is tested is CMotion's own choice of when to home and where to go.
struct ZoomMotor : CMotion {
    bool HomeZoom() override {
        log += "home ";
        return true;
    }
    void MoveZoomAbs(double count) override { log += std::to_string(static_cast<int>(count)); }

    std::string Change(int lens) {
        ChangeZoomLens(lens);
        // Hands over the log and empties it, so each call reports its own moves alone.
        return std::exchange(log, {});
    }

    std::string log;
};

TEST(ControllerZoom, HomesFirstAndBeforeEveryMoveDown) {
    ZoomMotor motion;
    // The counts are 627 a lens: 1254 for lens 2, 1881 for 3, 2508 for 4 and 3135 for 5. The first
    // move homes because no position is known yet.
    EXPECT_EQ(motion.Change(2), "home 1254");
    EXPECT_EQ(motion.Change(4), "2508");
    EXPECT_EQ(motion.Change(3), "home 1881");
    // With this setting at 7 a move upward, from lens 3 to 5, homes as well.
    motion.SetSetting(MotionSetting::ZoomHoming, 7);
    EXPECT_EQ(motion.Change(5), "home 3135");
}

TEST(ControllerZoom, LookingAtALensWithTheMotorOffDoesNotCountAsAMove) {
    ZoomMotor motion;
    motion.Change(6);
    motion.SetSetting(MotionSetting::ZoomMovesOff, 0);
    EXPECT_EQ(motion.Change(1), "");
    EXPECT_EQ(motion.GetZoomCurLens(), 1);
    motion.SetSetting(MotionSetting::ZoomMovesOn, 1);
    // The motor still stands at lens 6, so going to 2 is a move down and homes. Had the look at
    // lens 1 counted as a move, this would be a step up without homing.
    EXPECT_EQ(motion.Change(2), "home 1254");
}

TEST(ControllerZoom, NumberedValuesAreTheLensTableAndGoIntoItsFile) {
    const TempInstallation installation;
    CMotion motion;
    motion.SetString(MotionString::ZoomFileName, "zoom3.cfg");
    motion.SetSetting(MotionSetting::ZoomEnabled, 1);
    motion.SetParameter(MotionParameter{304}, 0.001);
    motion.SetParameter(MotionParameter{229}, -0.02);
    motion.SetParameter(MotionParameter{179}, 9.0);
    // Lens 4 keeps 0x37 of this value as its light level; the higher bits do not reach the file.
    motion.SetSetting(MotionSetting{1102}, 0x10037);
    motion.SetSetting(MotionSetting{104}, 3);
    motion.SetZoomImageSize(640);
    motion.UpdateZoomPixel();
    ASSERT_TRUE(motion.WriteZoomLogFile());

    CZoom zoom;
    ASSERT_TRUE(zoom.OpenCfg("zoom3.cfg"));
    EXPECT_EQ(zoom.GetOffset(4, kAxisY), -0.02);
    EXPECT_EQ(zoom.GetLens(4)->lightLevels[2], 0x37);
    EXPECT_EQ(zoom.GetLens(4)->setting, 3);

    ZoomMotor next;
    next.SetString(MotionString::ZoomFileName, "zoom3.cfg");
    ASSERT_TRUE(next.ReadZoomCalFile());
    EXPECT_TRUE(next.IfZoomEnabled());
    next.ChangeZoomFov(0.6);
    // 2508 is the count of lens 4, so a field of 0.6 selects the lens whose values were set above.
    EXPECT_EQ(next.log, "home 2508");
    EXPECT_EQ(next.GetParameter(LensParameter(MotionParameter::LensOffsetX, 4, kAxisY)), -0.02);
    // Parameter 179 was 9.0 in the first controller but is not part of the file, so the second one
    // still has 0.
    EXPECT_EQ(next.GetParameter(MotionParameter{179}), 0.0);
}

TEST(ControllerZoom, InitialisingAnswersTheOppositeOfTheRequest) {
    CMotion motion;
    EXPECT_TRUE(motion.InitZoom(false));
    EXPECT_FALSE(motion.InitZoom(true));
}

TEST(ControllerZoom, ALensSettingIsNoFourthAxis) {
    const CMotion motion;
    // The lens setting has to be 1 for the next check to mean anything: a lens value in use must
    // not raise the axis count.
    ASSERT_EQ(motion.GetSetting(LensTypeSetting(2)), 1);
    EXPECT_EQ(motion.GetAxes(), 3);
}

// Counts to inches by the scale's micrometres and the calibration; inches to motor steps by the
// pitch and 200 steps a turn, after a calibration below 0.9 has been taken back to 1.
TEST(ControllerScales, ConvertCountsAndStepsAsTheAxisRecordSays) {
    struct Converting : CMotion {
        using CMotion::ConvertToPos;
        using CMotion::ConvertToScale;
    } motion;
    AXIS_CONFIG& x = motion.GetAxisConfig(kAxisX);
    x.scale = 0.5;
    x.sign = -1;
    x.calibration = 1.0001;
    motion.Update();
    EXPECT_EQ(x.countsPerInch, 50800.0);
    // 25400 / 50800 is 0.5 inch, times the calibration 1.0001 and the sign -1.
    EXPECT_DOUBLE_EQ(motion.ConvertToPos(kAxisX, 25400), -0.50005);

    x.calibration = 0.5;
    EXPECT_EQ(motion.ConvertToScale(kAxisX, 0.12345), 246);  // 10 / 1 x 200 x 0.12345 = 246.9
    // The conversion itself writes the corrected calibration back into the axis record.
    EXPECT_EQ(x.calibration, 1.0);
    // Steps are cut toward zero, -246.9 to -246, and do not take on the axis's sign of -1, whereas
    // positions do.
    EXPECT_EQ(motion.ConvertToScale(kAxisX, -0.12345), -246);
    EXPECT_DOUBLE_EQ(motion.ConvertToPos(kAxisX, 5080), -0.1);

    // A scale of 0 cannot be divided by, so Update() keeps the last good count.
    x.scale = 0.0;
    motion.Update();
    EXPECT_EQ(x.countsPerInch, 50800.0);
}

TEST(ControllerSettings, UnlistedIndicesAreZeroAndNumberedStringsGrow) {
    CMotion motion;
    EXPECT_EQ(motion.GetSetting(MotionSetting{11}), 0);
    EXPECT_EQ(motion.GetSetting(MotionSetting{150}), 0);
    const int word0 = motion.GetSetting(MotionSetting{0});
    motion.SetSetting(MotionSetting{0}, word0 + 5);
    // Word 0 can be read but not changed: the write is dropped without an error.
    EXPECT_EQ(motion.GetSetting(MotionSetting{0}), word0);
    motion.SetSetting(MotionSetting{19}, 7);
    // Index 19 takes the write but reads back as 1, not as the 7 given.
    EXPECT_EQ(motion.GetSetting(MotionSetting{19}), 1);
    EXPECT_EQ(motion.GetSetting(MotionSetting{18}), 2);
    EXPECT_EQ(motion.GetSetting(MotionSetting{32}), 32);

    EXPECT_EQ(motion.GetParameter(MotionParameter{4}), 0.1);
    EXPECT_EQ(motion.GetParameter(MotionParameter{180}), 0.0);
    motion.SetParameter(MotionParameter{180}, 3.0);
    EXPECT_EQ(motion.GetParameter(MotionParameter{180}), 0.0);
    motion.SetParameter(MotionParameter{303}, 0.00025);
    EXPECT_EQ(motion.GetParameter(MotionParameter{303}), 0.00025);

    EXPECT_EQ(motion.GetString(MotionString{501}), "");
    motion.SetString(MotionString{503}, "Clamp");
    // Writing string 503 makes the list long enough to hold 501 too, which must still read as
    // empty.
    EXPECT_EQ(motion.GetString(MotionString{501}), "");
    EXPECT_EQ(motion.GetString(MotionString{503}), "Clamp");
    EXPECT_EQ(motion.GetString(MotionString{2}), "");
}

}  // namespace
}  // namespace kep
