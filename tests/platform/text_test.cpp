/*
 * Checks conversion between code pages and UTF-8, slicing and formatting that count characters,
 * and number handling that must not follow the C locale. The inputs are literals compared with
 * exact results. The locale test changes state of the whole process and puts it back through a
 * scope guard.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "platform/files/profile.h"
#include "platform/scope_exit.h"
#include "platform/text/code_page.h"
#include "platform/text/numbers.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

TEST(CodePage, EveryByteSurvivesARoundTrip) {
    std::string bytes(256, 0);
    std::iota(bytes.begin(), bytes.end(), 0);
    // Some pages leave byte values unassigned, such as 0x81 in 1252, and those must come back
    // unchanged as well.
    for (const int page : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 99999})
        EXPECT_EQ(Encode(Decode(bytes, CodePage{page}), CodePage{page}), bytes) << page;
}

TEST(CodePage, MapsLettersAndUpperCasesWithinThePage) {
    EXPECT_EQ(Decode("\x80\xB0"), "€°");
    EXPECT_EQ(Decode("\xC4\xE0", CodePage::Cyrillic), "Да");
    // The Cyrillic letter is not in the default page and the lone 0xE2 is an incomplete UTF-8
    // sequence; each becomes a question mark.
    EXPECT_EQ(Encode("Дa\xE2"), "?a?");
    // ß and µ stay as they are, since the page has no single capital for them, while ÿ has one.
    EXPECT_EQ(UpperInCodePage("éßµÿa"), "ÉßµŸA");
    EXPECT_EQ(UpperInCodePage("да", CodePage::Cyrillic), "ДА");
}

TEST(Text, CountsCharactersNotBytes) {
    EXPECT_EQ(Left("Ø12°", 2), "Ø1");
    EXPECT_EQ(Right("Ø12°", 2), "2°");
    // Positions count from 0, so 3 is the fourth character; a start past the end gives an empty
    // text.
    EXPECT_EQ(Mid("Ø12°", 3), "°");
    EXPECT_EQ(Mid("Ø12°", 9), "");
    EXPECT_EQ(PadLeft("°", 3), "  °");
    // The width counts characters: "°" gets two blanks, though it takes two bytes.
    EXPECT_EQ(Printf("%-3s|%5.2f", "°", 1.0), "°  | 1.00");
}

TEST(Text, APatternThatDoesNotFitIsShownAsItStands) {
    EXPECT_EQ(Printf("%s of %d", "one"), "%s of %d");
}

// A figure that rounds to zero at its decimals is zero, whatever side of it the value lay; the
// width of a right-aligned figure is kept.
TEST(Numbers, AFigureThatRoundsToZeroHasNoSign) {
    // In "  -0.000" the sign turns into a blank and the 8 columns stay; "-0" has no padding and
    // just loses it. Any digit other than zero, as in "-0.0001", keeps the sign.
    for (const auto& [written, shown] : {std::pair{"-0.0000", "0.0000"},
                                         {"  -0.000", "   0.000"},
                                         {"-0", "0"},
                                         {"-0.00 um", "0.00 um"},
                                         {"-0.0001", "-0.0001"},
                                         {"-10.0000", "-10.0000"},
                                         {"0.0000", "0.0000"},
                                         {"-1e-05", "-1e-05"},
                                         {"", ""}})
        EXPECT_EQ(WithoutNegativeZero(written), shown) << written;
}

TEST(Numbers, AreReadAsTheCLibraryReadsThem) {
    // Reading stops at the first character that does not fit: 1.5e2 gives 150 and "mm" is ignored.
    EXPECT_EQ(ToDouble(" +1.5e2mm"), 150);
    EXPECT_EQ(ToDouble("-.5,3"), -0.5);
    EXPECT_EQ(ToInt("12.9"), 12);
    // A value out of range is held at the limit.
    EXPECT_EQ(ToInt("-99999999999"), std::numeric_limits<int>::min());
    for (const char* none : {"", "x1", "+-1", "inf", "nan", "1e999"})
        EXPECT_EQ(ToDouble(none), 0) << none;
    // The Parse functions want the whole text to be a number, blanks around it aside.
    EXPECT_EQ(ParseDouble(" 2.5 "), 2.5);
    EXPECT_EQ(ParseDouble("2.5mm"), std::nullopt);
    EXPECT_EQ(ParseInt("2.5"), std::nullopt);
}

TEST(Numbers, IgnoreADecimalCommaLocale) {
    const TempFolder folder;
    const std::string compile = "localedef -i de_DE -f ISO-8859-1 " + (folder / "de_DE").string();
    ASSERT_EQ(std::system(compile.c_str()), 0);
    // Must be set before setlocale, which looks here for the locale just built.
    setenv("LOCPATH", folder.Path().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE"), nullptr);
    // Runs even when an assertion leaves the test early; otherwise later tests would inherit the
    // decimal comma.
    const ScopeExit restore{[] {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }};
    // Proves that the comma is in force, without which the checks below would show nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(ToDouble("1.25"), 1.25);
    EXPECT_EQ(Printf("%.2f %g", 1.25, 0.5), "1.25 0.5");
    Profile profile{folder / "kep.ini"};
    profile.WriteDouble("Optics", "Pixel", 0.1);
    EXPECT_EQ(profile.GetString("Optics", "Pixel"), "0.1");
}

}  // namespace
}  // namespace kep
