/*
 * Writes a lens table to a calibration file and reads it back, then gives the reader files that
 * are too long, too short, malformed or absent. Each test has a temporary folder of its own.
 * Filled names every entry Keep0, Keep1 and so on, so that an entry the reader left alone can be
 * told from one it replaced.
 */
#include <gmock/gmock.h>

#include "app/setup/system/optics_page.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using Table = std::array<LensCalibration, kLensTableSize>;

Table Filled() {
    Table table;
    for (int n = 0; n < kLensTableSize; ++n)
        table[n] = {"Keep" + std::to_string(n), 0.5, 0.25};
    return table;
}

TEST(CalibrationFile, HoldsEveryEntryInInchesAPixel) {
    TempFolder folder;
    Table table = Filled();
    table[0] = {"Lens 5x", 0.0002, 0.00021};
    ASSERT_TRUE(WriteCalibrationFile(folder / "a.cal", table));
    const std::string text = folder.Read("a.cal");
    // The name comes last on its line, after both pixel sizes, which is what lets it hold blanks.
    EXPECT_TRUE(text.starts_with("50  0\r\n0.000200000000  0.000210000000  Lens 5x\r\n")) << text;
    // One header line and 50 entries.
    EXPECT_EQ(std::ranges::count(text, '\n'), 51);

    Table back{};
    ASSERT_TRUE(ReadCalibrationFile(folder / "a.cal", back));
    for (int n = 0; n < kLensTableSize; ++n) {
        EXPECT_EQ(back[n].name, table[n].name) << "a name keeps its inner blanks";
        EXPECT_DOUBLE_EQ(back[n].pixelX, table[n].pixelX);
        EXPECT_DOUBLE_EQ(back[n].pixelY, table[n].pixelY);
    }
}

TEST(CalibrationFile, ReadsNoMoreThanTheTableHoldsAndKeepsTheRest) {
    TempFolder folder;
    std::string sixty = "60  3\n";
    for (int n = 0; n < 60; ++n)
        sixty += "0.1  0.2  New\n";
    struct Case {
        const char* name;
        std::string text;
        int read;  ///< entries that the file changes
    } cases[] = {
        {"count above the table", sixty, 50},
        {"short file", "3  0\n0.1  0.2  A\n0.3 0.4 B C\n", 2},
        {"first line without a blank", "3\n0.1  0.2  A\n", 0},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        Table table = Filled();
        // Even the malformed and the empty file count as read; the missing file below is the one
        // that returns false.
        ASSERT_TRUE(ReadCalibrationFile(folder.Write("c.cal", c.text), table)) << c.name;
        for (int n = 0; n < c.read; ++n)
            EXPECT_NE(table[n].name, "Keep" + std::to_string(n)) << c.name << " entry " << n;
        // For the short file this covers entries 2 to 49.
        for (int n = c.read; n < kLensTableSize; ++n)
            EXPECT_EQ(table[n].name, "Keep" + std::to_string(n)) << c.name << " entry " << n;
        if (c.read == 2) {
            EXPECT_EQ(table[1].name, "B C");
            EXPECT_DOUBLE_EQ(table[1].pixelY, 0.4);
        }
    }
    Table table = Filled();
    EXPECT_FALSE(ReadCalibrationFile(folder / "missing.cal", table));
}

}  // namespace
}  // namespace kep
