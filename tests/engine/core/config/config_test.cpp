/*
 * Checks how the engine's settings travel between its members and the files of the settings
 * folder. A test puts texts into the profile, has `OpenConfig` read them into the members and
 * `SaveConfig` write the members back, then looks at the members or at the saved text. The order
 * matters: a text put into the profile has no effect on the engine until it is opened, and a save
 * writes what the members hold. The formats have a file and a pair of calls of their own, and the
 * user function lists are checked without any file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/name_slot.h"
#include "engine/core/records/format.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/text/text.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// `home` is declared before `engine`, so the folder exists when the engine is pointed at it and is
// removed only after the engine is gone. The engine is never started here.
class Config : public testing::Test {
protected:
    Config() { engine.SetPath(home->SettingsFolder()); }

    void Put(std::string_view section, std::string_view key, std::string_view value) {
        home->Settings().WriteString(section, key, value);
    }

    /// What the next start finds under a key.
    std::string Saved(std::string_view section, std::string_view key) {
        // Each call saves first, then reads through a profile object of its own, so the answer
        // comes from the file. A key that was not written gives "absent".
        EXPECT_TRUE(engine.SaveConfig());
        return Profile{home / "Settings/kep.ini"}.GetString(section, key, "absent");
    }

    TempInstallation home;
    CEngine engine;
    CONTROL_STRUCT& control = engine.GetControl();
};

TEST_F(Config, AnEmptyProfileGivesTheDefaults) {
    // A value other than the default is set beforehand, so the 1500 below shows that opening an
    // empty profile sets the member and does not merely leave it alone.
    engine.SetLightDelay(1);
    engine.OpenConfig();
    EXPECT_EQ(control.displayDigits, 4);
    EXPECT_EQ(control.pixelX, 1.0);
    EXPECT_EQ(engine.GetLightDelay(), 1500);
    EXPECT_EQ(engine.GetVideo().exposure, 20);
    EXPECT_EQ(engine.GetDDEConv(Conversation::Sheet).item, "A5");
    EXPECT_EQ(engine.GetFeatureName(NameSlot::Position), "Pos");
    EXPECT_EQ(engine.GetFeatureName(NameSlot::Statistics), "Stat");
}

TEST_F(Config, ValuesAreWrittenBackAsTheirMembersHoldThem) {
    // Texts that are not plain numbers show what the members keep. "abc" becomes zero, a unit
    // behind a number is dropped and PixelX keeps 12 decimals. The 16-bit members wrap: 65537 -
    // 65536 = 1, 70000 - 65536 = 4464, and -1 becomes 65535. An empty row character falls back to
    // "R", while an empty feature name stays empty.
    const struct {
        std::string_view section, key, read, written;
    } cases[] = {
        {"General", "Unit", "7", "7"},
        {"System", "Plus", "abc", "0.000000"},
        {"Optics", "PixelX", "0.0012345678912 in", "0.001234567891"},
        {"Laser", "MaxSpeed", "2.5", "2.5000"},
        {"Laser", "MapLaser", "65537", "1"},
        {"Vision", "Brightness", "70000", "4464"},
        {"Vision", "Hue", "-1", "65535"},
        {"Link", "SheetRowChar", "", "R"},
        {"Lighting", "Delay", "250", "250"},
        {"Program", "FileNaming", "1", "1"},
        {"Result", "OutputFileName", "2", "2"},
        {"FeatureName", "Perpendiculerity", "", ""},
        {"FeatureName", "MBall", "Bump", "Bump"},
    };
    for (const auto& row : cases)
        Put(row.section, row.key, row.read);
    engine.OpenConfig();
    for (const auto& row : cases)
        EXPECT_EQ(Saved(row.section, row.key), row.written) << row.key;
    // Unit 7 was written back unchanged above, yet the text shown for it is that of inches.
    EXPECT_EQ(control.unitText, "in");
    EXPECT_EQ(engine.GetFeatureName(NameSlot::Ball), "Bump");
}

// Two rows that shared a member would both take the changed value.
TEST_F(Config, EachKeyHasAMemberOfItsOwn) {
    // While appending is on, a save rewrites `SheetItem` from the sheet position, so one changed
    // key could alter a second line. It stays off throughout, which is why the loop passes over
    // this key.
    Put("Link", "SheetAppend", "0");
    engine.OpenConfig();
    ASSERT_TRUE(engine.SaveConfig());
    const std::vector<std::string> defaults = SplitLines(home.Read("Settings/kep.ini"));

    std::string section;
    int keys = 0;
    for (const std::string& line : defaults) {
        if (line.starts_with('['))
            section = Trim(line, "[]");
        // Section headings and lines that do not split into exactly a key and a value are passed
        // over.
        const std::vector<std::string> entry = Split(line, '=');
        if (entry.size() != 2 || section == "LaserFocus" || entry[0] == "SheetAppend")
            continue;
        ++keys;
        // The new value must differ from the default: "0" and "0.0086" become "1", while "20" and
        // "Pos" become "0".
        Put(section, entry[0], entry[1] == "0" || entry[1].starts_with("0.") ? "1" : "0");
        engine.OpenConfig();
        ASSERT_TRUE(engine.SaveConfig());
        const std::vector<std::string> saved = SplitLines(home.Read("Settings/kep.ini"));
        // Fatal, because the comparison below walks both lists by the length of the first.
        ASSERT_EQ(saved.size(), defaults.size());
        // Counts the lines that differ. No difference would mean that the key is not kept, and two
        // that another key shares its member.
        EXPECT_EQ(std::inner_product(saved.begin(), saved.end(), defaults.begin(), 0, std::plus{},
                                     std::not_equal_to{}),
                  1)
            << section << '/' << entry[0];
        // The default goes back, so that the next key is again the only one changed.
        Put(section, entry[0], entry[1]);
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(keys, 200);
}

TEST_F(Config, SomeKeysSetASecondMember) {
    Put("General", "Unit", "2");
    Put("System", "DisplayDigit", "6");
    Put("Program", "FileName", "Lot");
    Put("Laser", "Delay", "40");
    engine.OpenConfig();
    EXPECT_EQ(control.unitFactor, 1000.0);
    EXPECT_EQ(control.unitText, "mil");
    EXPECT_EQ(control.displayDigits, 6);
    EXPECT_EQ(control.currentResultFileName, "Lot");
    EXPECT_EQ(engine.GetLaser().delay, 40);
}

TEST_F(Config, AnAppendingSheetGoesOnFromItsLastCell) {
    Put("Link", "SheetMode", "2");
    engine.OpenConfig();
    // Row 12 and column 3 make "C12", the cell that the next session starts from.
    engine.GetSheetPosition() = {.row = 12, .column = 3};
    EXPECT_EQ(Saved("Link", "SheetItem"), "C12");
    EXPECT_EQ(home->Settings().GetInt("Link", "SheetMode"), 2);
    // Saved again later in the same session: the operator's mode and cell style stay.
    EXPECT_EQ(Saved("Link", "SheetMode"), "2");
    EXPECT_EQ(Saved("Link", "SheetType"), "0");
    EXPECT_EQ(engine.GetSheetSettings().mode, 2);

    // With appending off, the position A30 is not saved and the earlier cell stays.
    engine.GetSheetSettings().append = false;
    engine.GetSheetPosition() = {.row = 30, .column = 1};
    EXPECT_EQ(Saved("Link", "SheetItem"), "C12");
}

// A session that wrote nothing to the sheet keeps the start cell the operator set.
TEST_F(Config, AnAppendingSheetThatWroteNothingKeepsItsStartCell) {
    // With input style 1 the cell is read as row and column, so R9C2 is row 9, column 2, and is
    // written back in letters as B9.
    const struct {
        const char *input, *read, *written;
    } cells[] = {{"0", "B7", "B7"}, {"1", "R9C2", "B9"}};
    for (const auto& [input, read, written] : cells) {
        Put("Link", "SheetCellInput", input);
        Put("Link", "SheetItem", read);
        engine.OpenConfig();
        EXPECT_EQ(Saved("Link", "SheetItem"), written) << read;
    }
}

TEST_F(Config, FormatsSurviveAndADamagedFileChangesNothing) {
    // No format file exists yet, so opening reports failure.
    EXPECT_FALSE(engine.OpenFormat());
    // A header at index 3 makes the count 4, as the places 0 to 2 before it are counted too.
    engine.GetFormat(FormatTarget::Dde).AddHeader(3, HeaderItem::Lot);
    const CFormatArray saved = engine.GetFormats();
    ASSERT_TRUE(engine.SaveFormat());
    engine.GetFormats() = {};
    ASSERT_TRUE(engine.OpenFormat());
    EXPECT_EQ(engine.GetFormats(), saved);
    EXPECT_EQ(engine.GetFormat(FormatTarget::Dde).GetHeaderCount(), 4U);

    // Only the first 100 characters remain. The opening must fail without leaving half-read
    // formats behind.
    home.Write("Settings/format.pst", home.Read("Settings/format.pst").substr(0, 100));
    EXPECT_FALSE(engine.OpenFormat());
    EXPECT_EQ(engine.GetFormats(), saved);
}

TEST_F(Config, TheNetworkLinkKeepsItsSettingsWithTheRest) {
    engine.TCPIPGetStruct().port = 9000;
    engine.TCPIPGetStruct().host = "192.0.2.1";
    ASSERT_TRUE(engine.SaveConfig());

    // A second engine starts with members of its own, so the values can reach it only through the
    // file.
    CEngine next;
    next.SetPath(home->SettingsFolder());
    next.OpenConfig();
    EXPECT_EQ(next.TCPIPGetStruct().port, 9000);
    EXPECT_EQ(next.TCPIPGetStruct().host, "192.0.2.1");
}

TEST_F(Config, UserFunctionsAreListedByGroup) {
    const int count = engine.GetUserCount(UserGroup::Features);
    ASSERT_GT(count, 0);
    // Indexes count from 0, so count - 1 is the last name. An index past the list gives an empty
    // name, and an unknown group counts 0.
    EXPECT_NE(engine.GetUserNameA(UserGroup::Features, count - 1), "");
    EXPECT_EQ(engine.GetUserNameA(UserGroup::Features, 1000), "");
    EXPECT_EQ(engine.GetUserCount(UserGroup{5}), 0);
}

}  // namespace
}  // namespace kep
