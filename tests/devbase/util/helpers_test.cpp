/*
 * Checks the small free functions for rounding, bit masks, angles, trace filters, plane geometry,
 * text and port access. Each group stands alone and shares no state; the port test alone works on
 * a file, in a temporary folder. Many expectations are exact on purpose, because callers depend on
 * which way a half rounds, how a remainder is cut, and what the ends of a trace become.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "devbase/util/constants.h"
#include "devbase/util/filters.h"
#include "devbase/util/numeric.h"
#include "devbase/util/plane_geometry.h"
#include "devbase/util/port_io.h"
#include "devbase/util/text_helpers.h"
#include "platform/io/io_ports.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace testing;
using Values = std::vector<double>;

// The rule is floor(value x scale + 0.5) / scale. So -1.25 to one digit is floor(-12.0) / 10 =
// -1.2, and -0.00006 to four digits is floor(-0.1) / 10000 = -0.0001.
TEST(Rounding, TakesHalvesUpOnBothSidesOfZeroAndAtAnySize) {
    EXPECT_EQ(round(2.5, 0), 3.0);
    EXPECT_EQ(round(-1.25, 1), -1.2);
    EXPECT_EQ(round(-1.0, 4), -1.0);
    EXPECT_EQ(round(-0.00006, 4), -0.0001);
    EXPECT_EQ(round(300000.123456, 5), 300000.12346);
    EXPECT_EQ(round_to_int(-2.5), -2);
    EXPECT_EQ(round_to_int(-2.6), -3);
}

// Digits of any count give what scaling by the power of ten that the C library computes gives,
// to the last bit, so that no judged figure moves.
TEST(Rounding, ScalesByTheLibrarysPowerOfTenForAnyDigits) {
    // Negative counts round to tens, hundreds and so on. The comparison is exact, so a table of
    // powers or a repeated multiplication that differs in the last bit would fail.
    for (int digits = -4; digits <= 26; ++digits) {
        const double scale = std::pow(10.0, digits);
        for (const double value : {0.1234567890123, -987.654321, 2.5e-7, 1.0 / 3.0, 31415.9265})
            EXPECT_EQ(round(value, digits), std::floor(value * scale + 0.5) / scale)
                << value << " to " << digits << " digits";
    }
}

TEST(Bits, AreFoundInEitherWordOfAKindMask) {
    // Kinds from 32 up live in the second word: 40 is bit 8 there, which is 0x100. The same mask
    // in the first word stands for kind 8.
    EXPECT_TRUE(check_valid_kind(0, 0x100, 40));
    EXPECT_FALSE(check_valid_kind(0x100, 0, 40));
    EXPECT_TRUE(check_valid_kind(0x80000000, 0, 31));
}

TEST(DegreesMinutesSeconds, TruncateAndKeepTheSignBelowOneDegree) {
    // 0.5127 degrees are 30.762 minutes, and 0.762 minutes are 45.72 seconds, cut to 45.
    EXPECT_THAT(degree_to_second(10.5127), FieldsAre(false, 10, 30, 45));
    // A degree field of 0 cannot carry a minus, so the sign has a field of its own, and
    // DegreesText() uses it to print "-0".
    EXPECT_THAT(degree_to_second(-0.5), FieldsAre(true, 0, 30, 0));
    EXPECT_EQ(degree_to_second(-0.5).DegreesText(), "-0");
    EXPECT_EQ(degree_to_second(-12.25).DegreesText(), "-12");
    // Nothing is left of this value after cutting, so the sign is dropped as well.
    EXPECT_EQ(degree_to_second(-1e-12).DegreesText(), "0");
}

TEST(DegreesMinutesSeconds, AWholeSecondTurnedFromRadiansStaysWhole) {
    // Each comes back from radians a hair below its value.
    EXPECT_THAT(degree_to_second(std::numbers::pi / 6 * kDegreesPerRadian),
                FieldsAre(false, 30, 0, 0));
    EXPECT_THAT(degree_to_second(std::numbers::pi / 3 * kDegreesPerRadian),
                FieldsAre(false, 60, 0, 0));
    EXPECT_THAT(degree_to_second(-2 * std::numbers::pi / 3 * kDegreesPerRadian),
                FieldsAre(true, -120, 0, 0));
    // 45°30'15" and 10°0'1", each a hair below.
    EXPECT_THAT(degree_to_second(std::nextafter(45.50416666666667, 0.0)),
                FieldsAre(false, 45, 30, 15));
    // An error of 1e-13 degrees is forgiven, but a thousandth of a second, as in the next check,
    // is not. Any tolerance has to stay between the two.
    EXPECT_THAT(degree_to_second(10.0 + 1.0 / 3600 - 1e-13), FieldsAre(false, 10, 0, 1));
    // What truly falls short of a second is still cut.
    EXPECT_THAT(degree_to_second(10.0 + 0.999 / 3600), FieldsAre(false, 10, 0, 0));
    EXPECT_THAT(degree_to_second(29.0 + 3599.9 / 3600), FieldsAre(false, 29, 59, 59));
}

TEST(Filters, MirrorTheHeadAndRepeatTheTail) {
    // The head is mirrored about the first value, giving (2 + 1 + 2) / 3 = 5/3. The tail repeats
    // the last one, giving (4 + 5 + 5) / 3 = 14/3.
    EXPECT_THAT(average_filter(Values{1, 2, 3, 4, 5}, 3),
                Pointwise(DoubleEq(), Values{5.0 / 3, 2, 3, 4, 14.0 / 3}));
    EXPECT_THAT(median_filter(Values{5, 1, 9, 2}, 3), ElementsAre(1, 5, 2, 2));
    // An even window of 2 covers the value before and the value itself, and the larger one is
    // taken as the median.
    EXPECT_THAT(median_filter(Values{5, 1, 9, 2}, 2), ElementsAre(5, 5, 9, 9));
}

TEST(Filters, StayInsideATraceShorterThanTheirWindow) {
    EXPECT_THAT(median_filter(Values{4, 4}, 9), ElementsAre(4, 4));
    EXPECT_THAT(average_filter(Values{}, 5), IsEmpty());
    EXPECT_THAT(GaussianFilter(Values{1, 2, 3}, 3), ElementsAre(1, 2, 3));
    EXPECT_THAT(GaussianFilter(std::vector<float>{1, 2, 3}, 3, 0), ElementsAre(1, 2, 3));
}

// A width of 1 is raised to 7. Of the eight values only the fourth and fifth have three neighbours
// on both sides: they become 7 / 7 = 1 and 14 / 7 = 2, and the rest stay as they were.
TEST(Filters, BoxMeanIsAtLeastSevenWideAndLeavesTheEnds) {
    EXPECT_THAT(GaussianFilter(Values{7, 0, 0, 0, 0, 0, 0, 14}, 1),
                ElementsAre(7, 0, 0, 1, 2, 0, 0, 14));
}

TEST(Filters, EightBoxMeansSpreadAnImpulseByTheTrinomialWeights) {
    std::vector<float> impulse(61);
    // With 3^8 as the impulse, each of eight means over three values divides without a remainder,
    // so the float results can be compared exactly.
    impulse[30] = 6561.0F;  // 3^8
    const auto smooth = GaussianFilter(impulse, 1, 12);
    // The slice starts one place before the spread begins, at 30 - 8 = 22, and ends one place past
    // the peak of 1107.
    EXPECT_THAT(std::span{smooth}.subspan(21, 11),
                ElementsAre(0, 1, 8, 36, 112, 266, 504, 784, 1016, 1107, 1016));
}

TEST(PlaneGeometry, TurnsAboutACentreAndTruncatesTowardIt) {
    int x = 110, y = 50;
    transform(x, y, 100, 50, -kPi / 3.0 - 0.01, 2.0);  // offsets 4.91 and -8.71 / 2
    // The offset is cut, not the final coordinate: 50 - 4.355 is 45.645, yet the result is 50 - 4
    // = 46.
    EXPECT_EQ(std::pair(x, y), std::pair(104, 46));
}

TEST(PlaneGeometry, CrossesLinesAndMeasuresTurns) {
    // The lines are given as a, b, c of ax + by + c = 0: x + y = 5 and x - y = 1 meet at (3, 2).
    // Parallel lines give no result.
    EXPECT_THAT(line_intersect_point(1, 1, -5, 1, -1, -1), Optional(FieldsAre(3, 2, 0)));
    EXPECT_FALSE(line_intersect_point(1, 2, 3, 2, 4, 1));
    EXPECT_THAT(three_point_angle({3, 1}, {1, 1}, {0, 2}), Optional(DoubleEq(0.75 * kPi)));
    // A first leg that runs straight up gives no angle.
    EXPECT_FALSE(three_point_angle({1, 5}, {1, 1}, {0, 2}));
}

TEST(TextHelpers, CountDecimalsSplitAndPad) {
    EXPECT_EQ(get_dynamic_digit("1.25 ", "3.5", "2"), 2);
    EXPECT_EQ(get_dynamic_digit("1.5", "", "100"), 3);
    EXPECT_THAT(separate_string("a"), ElementsAre("a"));
    // At most three parts come back, so the last one keeps any further separators.
    EXPECT_THAT(separate_string("==b==c==d"), ElementsAre("", "b", "c==d"));
    std::string text = "5°";
    append_space(text, 4);
    // The width counts characters, not bytes: the degree sign takes two bytes in UTF-8, yet two
    // spaces are added.
    EXPECT_EQ(text, "5°  ");
    EXPECT_THAT(get_date_time(),
                MatchesRegex("[1-9][0-9]?/[1-9][0-9]?/[0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}"));
}

TEST(PortIo, ChangesOneBitOfOnePort) {
    const TempFolder folder;
    IoPorts ports{folder.Write("ports", "\x11\x22\x81")};
    EXPECT_THAT(pio_input(ports, 1, 1, 7), Optional(true));
    EXPECT_TRUE(pio_output(ports, 1, 1, 7, false));
    EXPECT_TRUE(pio_output(ports, 1, 1, 2, true));
    // Clearing bit 7 of 0x81 leaves 0x01, and setting bit 2 makes it 0x05. The two neighbouring
    // bytes must not change.
    EXPECT_EQ(folder.Read("ports"), "\x11\x22\x05");

    IoPorts forbidden{folder / "none"};
    // A port that cannot be opened gives no value at all, which differs from reading a bit as
    // false.
    EXPECT_FALSE(pio_input(forbidden, 0, 0, 0).has_value());
    EXPECT_FALSE(pio_output(forbidden, 0, 0, 0, true));
}

}  // namespace
}  // namespace kep
