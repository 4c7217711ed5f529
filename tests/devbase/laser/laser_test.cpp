/*
 * Checks how CLaser loads and saves its settings through laser.pst in a temporary folder, with the
 * bytes built by hand so that the file layout itself is pinned down.
 */
#include "devbase/laser/laser.h"

#include <gtest/gtest.h>

#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

struct LaserSettings : testing::Test {
    LaserSettings() { laser.SetWorkingPath(folder.Path()); }

    // Complete as a version 1 file; version 2 must carry further fields after these.
    static HandBytes Head(int version) {
        return HandBytes{}.U16(version).I32(-1).F64(2.5).F64(0.25).I32(20).I32(3).I32(800);
    }
    bool Open(const HandBytes& file) {
        folder.Write("laser.pst", AsCharacters(file.bytes));
        return laser.OpenSetting();
    }

    TempFolder folder;
    CLaser laser;
};

TEST_F(LaserSettings, LoadAndSaveBackByteForByteWithoutTheRate) {
    HandBytes file = Head(2).I32(2).I32(1).I32(2).I32(3).I32(4).I32(5).I32(13);
    for (int i = 0; i < 10; ++i)
        file.I32(i);
    for (int i = 0; i < 10; ++i)
        file.F64(25.0 * i);
    // Set before the load, so reading 75 afterwards shows that loading leaves the rate alone.
    laser.Set(LaserInteger::Rate, 75);
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(laser.Get(LaserInteger::Frequency), 800);
    EXPECT_EQ(laser.Get(LaserInteger::Option), 13);
    EXPECT_EQ(laser.Get(LaserReal::Bias), 0.25);
    EXPECT_EQ(laser.GetActiveLensIndex(), 2);
    EXPECT_EQ(laser.GetRate(), 75);
    EXPECT_FALSE(laser.Get(LaserInteger{8}));

    // Overwritten first, so the comparison can pass only on bytes that SaveSetting wrote.
    folder.Write("laser.pst", "");
    ASSERT_TRUE(laser.SaveSetting());
    EXPECT_EQ(folder.Read("laser.pst"), AsCharacters(file.bytes));
}

TEST_F(LaserSettings, OldOnesLoadAndCutOnesChangeNothing) {
    EXPECT_FALSE(laser.OpenSetting());
    EXPECT_FALSE(Open(Head(2)));
    // Still 1.0 although the cut file held 2.5 in full: a failed load applies nothing.
    EXPECT_EQ(laser.Get(LaserReal::Scale), 1.0);
    EXPECT_TRUE(Open(Head(1)));
    EXPECT_EQ(laser.Get(LaserReal::Scale), 2.5);
    EXPECT_EQ(laser.Get(LaserInteger::Sign), -1);
}

}  // namespace
}  // namespace kep
