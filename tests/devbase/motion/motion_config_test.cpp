/*
 * Checks how CMotion keeps its setup, both as a binary record passed through an Archive and as
 * profile keys combined with stage files on disk. The record tests build the bytes by hand with
 * MotionRecord, load them, and compare either single values or the whole record stored again. The
 * profile tests share a temporary installation whose files and keys outlive each CMotion, so a
 * restart is played by restarting the installation and reading into a fresh object. What they pin
 * down is which source wins when the keys, the saved manual.cfg and the delivered motion.cfg
 * disagree or are damaged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "devbase/motion/motion.h"
#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Writes the block of one axis. The filler values are largely different from one another, so a
// reader that skips or swaps a field picks up a number that gives the slip away.
void AppendAxis(HandBytes& file, int version, int channel) {
    file.I32(channel).I32(-1).I32(11).F64(12.5).I32(channel == 1).I32(13).I32(0x40);
    for (const double value :
         {0.14, 0.5, 15.0, 16.0, 50800.0, 1.001, 2.0, 17.0, 0.8, 18.0, 0.1, 19.0})
        file.F64(value);
    // A block older than version 3 ends after the twelve doubles. The polarity of 2 that the load
    // test expects lies in the tail below, so it is covered by the version 11 record alone.
    if (version < 3)
        return;
    file.F64(20).I32(21).I32(2).I32(22).I32(23);
    for (const double value : {24, 25, 26, 27, 28, 29, 30, 31, 32})
        file.F64(value);
}

/// Versions 1 and 11 only.
Bytes MotionRecord(int version, std::uint16_t mapRowSchema = 0) {
    HandBytes file;
    file.Str("basicmotion").U16(version).U16(2);
    for (int axis = 0; axis < kMaxAxes; ++axis)
        AppendAxis(file, version, axis);
    // From the 4 on, the integers equal the index of the setting they land in (4, 5, 6, 7, 9, 10,
    // then 12), which lets the load test compare each setting with its own number.
    file.I32(2).I32(40).I32(41).I32(1).I32(4).F64(0.4).I32(5).I32(6).I32(7).I32(9).I32(10);
    file.I32(11).I32(12);
    // A version 1 record stops before the lights and the error map, so loading one has nothing to
    // put in their place.
    if (version == 1)
        return file.bytes;

    file.I32(1).I32(2).I32(3).I32(0).I32(1).I32(0).I32(1).I32(8).Str("driver");
    // Classes and objects share one running number, as in MFC archives: the row class is 1, the
    // first row 2 and the node class 3. That is why the later rows and nodes refer back to classes
    // 1 and 3. Adding an object between the two new classes would shift these numbers.
    file.U16(2).NewClass("CObArray", mapRowSchema);
    file.U16(1).NewClass("CNode", 1).U16(1).F64(1).F64(0).F64(1.25).F64(0);
    file.KnownClass(1).U16(1).KnownClass(3).U16(1).F64(2).F64(0).F64(2.5).F64(0);
    // The Z nodes follow as a plain counted list, without a row object around them.
    file.U16(1).KnownClass(3).U16(1).F64(3).F64(0).F64(3.75).F64(0);
    return file.I32(71).I32(16).U16(1).Zeros(20).F64(7.5).Zeros(72).bytes;
}

LoadResult Load(CMotion& motion, std::span<const std::uint8_t> bytes) {
    return LoadArchive(bytes, [&](Archive& ar) { motion.Serialize(ar); });
}

Bytes Stored(CMotion& motion) {
    Archive ar = Archive::ForStoring();
    motion.Serialize(ar);
    return ar.Stored();
}

// Comparing the stored bytes with the record also covers the fields that have no getter checked
// below, since a value dropped on loading could not be written back.
TEST(MotionFile, LoadsAndSavesBackByteForByte) {
    CMotion motion;
    ASSERT_EQ(Load(motion, MotionRecord(11)), LoadResult::Loaded);
    EXPECT_EQ(Stored(motion), MotionRecord(11));

    const AXIS_CONFIG& y = motion.GetAxisConfig(kAxisY);
    EXPECT_EQ(
        std::tuple(y.size, y.scale, y.calibration, y.speed, y.highSpeed, y.lowAccel, y.polarity),
        std::tuple(12.5, 0.5, 1.001, 2.0, 0.8, 19.0, 2));
    for (const int number : {4, 5, 6, 7, 9, 10, 12, 16, 71})
        EXPECT_EQ(motion.GetSetting(MotionSetting{number}), number);
    EXPECT_EQ(motion.GetAxes(), 2);
    EXPECT_EQ(std::tuple(motion.GetLightType(), motion.GetLightPort(), motion.IfLightBot()),
              std::tuple(2, 3, true));
    EXPECT_EQ(motion.GetMapNode(0, kMapRowY)->actualX, 2.5);
    EXPECT_EQ(motion.GetMapZNode(0)->actualX, 3.75);
}

// The schema number 7 sits in the row class's tag. Loading ignores it and storing writes 0, so the
// result equals the record built with the default schema, not the one that was read.
TEST(MotionFile, TakesErrorMapRowsOfAnySchemaAndWritesThemWithSchemaZero) {
    CMotion motion;
    ASSERT_EQ(Load(motion, MotionRecord(11, 7)), LoadResult::Loaded);
    EXPECT_EQ(motion.GetMapZNode(0)->actualX, 3.75);
    EXPECT_EQ(Stored(motion), MotionRecord(11));
}

// The map and the light port are set before loading so that there is something to lose. The stage
// size of 12.5 comes from the record and proves that the load did take place.
TEST(MotionFile, OfTheFirstVersionLeavesLightsAndMapsAlone) {
    CMotion motion;
    motion.CreateMap(3, 4, 1.0, 1.0);
    motion.SetLightType(kLightThreeChannel, 6);
    ASSERT_EQ(Load(motion, MotionRecord(1)), LoadResult::Loaded);
    EXPECT_EQ(motion.GetStageSize(kAxisZ), 12.5);
    EXPECT_EQ(motion.GetMapYCount(), 4);
    EXPECT_EQ(motion.GetLightPort(), 6);
}

// One object goes through every failed load, and its stored form is compared at the end. A load
// that assigned fields before the whole record had proved good would leave a trace there.
TEST(MotionFile, ThatIsCutOrImpossibleChangesNothing) {
    CMotion motion;
    const Bytes before = Stored(motion);
    const Bytes whole = MotionRecord(11);
    for (std::size_t size = 0; size < whole.size(); ++size)
        ASSERT_NE(Load(motion, std::span{whole}.first(size)), LoadResult::Loaded) << size;

    // The name takes one length byte and 11 characters, so the version starts at byte 12 and the
    // axis count, two bytes later, at 14. Both are little-endian words, and changing the low byte
    // turns each into 101.
    constexpr int kVersionAt = 12, kAxisCountAt = 14;
    for (const int offset : {kVersionAt, kAxisCountAt}) {
        Bytes wrong = whole;
        wrong[offset] = 101;
        EXPECT_EQ(Load(motion, wrong), LoadResult::Damaged);
    }
    EXPECT_EQ(Stored(motion), before);
}

struct MotionProfileTest : testing::Test {
    // Asks the installation for its settings on every call, so that no reference is kept across a
    // Restart().
    Profile& Keys() { return installation->Settings(); }

    // Expects the profile to read without error. Tests of damaged files therefore restart the
    // installation themselves and build their own CMotion.
    std::unique_ptr<CMotion> Restart(MotionProfile scope = MotionProfile::Saved) {
        installation.Restart();
        auto motion = std::make_unique<CMotion>();
        EXPECT_TRUE(motion->ReadProfile(Keys(), scope));
        return motion;
    }

    TempInstallation installation;
};

TEST_F(MotionProfileTest, SettingsAndErrorMapSurviveARestart) {
    CMotion before;
    AXIS_CONFIG& x = before.GetAxisConfig(kAxisX);
    x.scale = 0.5;
    x.size = 12.25;
    x.sign = -1;
    x.deadBand = 0.0002;
    x.speed = 3.0;
    // Has more decimals than the ten that WriteProfile gives a Scale key, so the exact comparison
    // below needs a source that keeps the full double.
    x.calibration = 1.000123456789012;
    before.SetFootswitchType(1, 4);
    before.SetLightType(kLightThreeChannel, 2);
    before.CreateMap(4, 3, 2.0, 2.0);
    before.SetActual(-1, -1, 2.003, 1.998);
    before.SetActual(-1, -1, 4.001, 4.002);
    before.SetActual(1, kMapRowZ, 10.01, 0.0);
    before.SetSetting(MotionSetting::ErrorMap, 1);
    ASSERT_TRUE(before.WriteProfile(Keys()));

    // Twice, since leaving a session writes back whatever it read.
    ASSERT_TRUE(Restart()->WriteProfile(Keys()));
    const auto after = Restart();
    EXPECT_EQ(after->GetAxisConfig(kAxisX), x);
    // 25400 micrometres to the inch divided by the scale of 0.5 gives 50800.
    EXPECT_EQ(after->GetAxisConfig(kAxisX).countsPerInch, 50800.0);
    EXPECT_EQ(std::pair(after->GetFootswitchPort(), after->GetLightPort()), std::pair(4, 2));

    std::array point{3.0, 3.0, 5.0}, same = point;
    ASSERT_TRUE(before.MapToActual(point));
    ASSERT_TRUE(after->MapToActual(same));
    // Exact equality: the map read back must give the same bits, not merely a close result.
    EXPECT_EQ(same, point);
    EXPECT_NEAR(same[0], 3.001, 1e-12);
    // 5.005 is half of the 10.01 given to Z node 1.
    EXPECT_NEAR(same[2], 5.005, 1e-12);
}

// Writing the profile leaves the Calibration key at its old 1.5 but does write Scale. With Scale
// then removed, both expected values can come only from the saved file, which holds 1.002 and 0.1.
TEST_F(MotionProfileTest, TheSavedFileOutranksAMissingKeyAndAStaleCalibration) {
    CMotion motion;
    Keys().WriteInt("General", "Init", 1);
    Keys().WriteString("YAxis", "Calibration", "1.5");
    motion.GetAxisConfig(kAxisY).calibration = 1.002;
    motion.GetAxisConfig(kAxisY).scale = 0.1;
    ASSERT_TRUE(motion.WriteProfile(Keys()));
    EXPECT_EQ(Keys().GetString("YAxis", "Calibration"), "1.5");
    EXPECT_EQ(Keys().GetString("YAxis", "Scale"), "0.1000000000");
    Keys().Remove("YAxis", "Scale");

    const auto after = Restart();
    EXPECT_EQ(after->GetAxisConfig(kAxisY).calibration, 1.002);
    EXPECT_EQ(after->GetAxisConfig(kAxisY).scale, 0.1);
}

// A size of 50.05 in the keys leaves the file's 8.0 standing, while 60 replaces it. The delivered
// scale of 0.5 does not survive: X has no Scale key and ends at 1.0. The second read finds 70 for
// Y but keeps 60, since the keys are laid over the file a single time.
TEST_F(MotionProfileTest, KeysOverlayTheDeliveredFileOnce) {
    CMotion delivered;
    for (const int axis : {kAxisX, kAxisY}) {
        delivered.GetAxisConfig(axis).size = 8.0;
        delivered.GetAxisConfig(axis).scale = 0.5;
    }
    ASSERT_TRUE(delivered.SaveConfig());
    Keys().WriteString("XAxis", "Size", "50.05");
    Keys().WriteString("YAxis", "Size", "60");
    Keys().WriteString("ZAxis", "Scale", "0.0005");
    Keys().WriteInt("Motion", "Axes", 5);

    const auto motion = Restart(MotionProfile::Delivered);
    Keys().WriteString("YAxis", "Size", "70");
    motion->ReadProfile(Keys(), MotionProfile::Delivered);
    EXPECT_EQ(motion->GetStageSize(kAxisX), 8.0);
    EXPECT_EQ(motion->GetStageSize(kAxisY), 60.0);
    EXPECT_EQ(motion->GetAxisConfig(kAxisX).scale, 1.0);
    // The key's 0.0005 is not used: 25400 counts are those of a scale of 1, where 0.0005 would
    // give 50800000.
    EXPECT_EQ(motion->GetAxisConfig(kAxisZ).countsPerInch, 25400.0);
    EXPECT_EQ(motion->GetAxes(), 3);
}

TEST_F(MotionProfileTest, TheAxisCountIsTwoOrThree) {
    EXPECT_EQ(Restart(MotionProfile::Delivered)->GetAxes(), 3);
    // Stored counts are pulled into the range, 1 up to 2 and 4 down to 3. Without a key the count
    // is 3.
    for (const auto& [stored, axes] : {std::pair{1, 2}, {2, 2}, {3, 3}, {4, 3}}) {
        Keys().WriteInt("Motion", "Axes", stored);
        EXPECT_EQ(Restart(MotionProfile::Delivered)->GetAxes(), axes) << stored;
    }
}

// A saved stage file cut short is copied aside before the exit writes over it, and the stage
// takes the delivered file's settings in its place, not built-in ones; a second damage keeps the
// first copy.
TEST_F(MotionProfileTest, ADamagedSavedFileIsKeptAsideAndTheDeliveredOneStandsIn) {
    CMotion delivered;
    delivered.GetAxisConfig(kAxisX).speed = 3.0;
    ASSERT_TRUE(delivered.SaveConfig({}));
    CMotion saved;
    // Speed 7 marks the saved file and 3 the delivered one, so the speed read later tells which of
    // them was used.
    saved.GetAxisConfig(kAxisX).speed = 7.0;
    ASSERT_TRUE(saved.WriteProfile(Keys()));
    const std::filesystem::path file = installation->SettingsFolder() / "manual.cfg";
    const std::string whole = installation.Read(file);

    // The second cut drops just the last byte, so even a nearly whole file has to count as
    // damaged.
    for (const auto& [cut, aside] : {std::pair{whole.size() / 2, "manual.cfg.damaged"},
                                     std::pair{whole.size() - 1, "manual.cfg.damaged.2"}}) {
        const std::string damaged = whole.substr(0, cut);
        installation.Write(file, damaged);
        installation.Restart();
        CMotion motion;
        EXPECT_FALSE(motion.ReadProfile(Keys()));
        EXPECT_THAT(motion.GetErrorMsg(),
                    testing::AllOf(testing::StartsWith("Fail to open the file: " + file.string()),
                                   testing::HasSubstr(aside), testing::HasSubstr("motion.cfg")));
        EXPECT_EQ(motion.GetAxisConfig(kAxisX).speed, 3.0);
        EXPECT_EQ(installation.Read(file.parent_path() / aside), damaged);
        // Writes a good manual.cfg over the damaged one, as leaving a session does. The copy set
        // aside must already exist by then.
        ASSERT_TRUE(motion.WriteProfile(Keys()));
    }
    EXPECT_EQ(installation.Read("Settings/manual.cfg.damaged"), whole.substr(0, whole.size() / 2));
}

TEST_F(MotionProfileTest, ADamagedFileIsReported) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the b and
    // a of the name are such digits. The last byte is half of the two-byte version, so the file
    // ends inside that word.
    installation.Write("Settings/manual.cfg",
                       "\x0b"
                       "basicmotion\x0b");
    CMotion motion;
    EXPECT_FALSE(motion.ReadProfile(Keys()));
    EXPECT_THAT(motion.GetErrorMsg(), testing::HasSubstr("manual.cfg"));
}

}  // namespace
}  // namespace kep
