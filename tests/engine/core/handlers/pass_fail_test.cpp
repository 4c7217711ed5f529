/*
 * Checks the functions that turn a reading and its limits into a verdict, without any engine or
 * fixture. Test values are given in display units and stored in inches; the judging call gets the
 * same Resolution, so it can compare figures as they are shown. The judge writes its verdict, the
 * amount out of tolerance and, for zones and positions, new nominal and minus values into the
 * result it is given.
 */
#include "engine/core/handlers/pass_fail.h"

#include "engine/core/records/result.h"
#include "engine/geometry/point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kep {
namespace {

constexpr Resolution kMillimetres{25.4, 3};

/// A result as the operator types it, in display units.
CResult Typed(Resolution shown, double actual, double nominal, double plus, double minus) {
    // Dividing by the factor leaves small binary errors in all four figures, which the judge has
    // to absorb: a value typed exactly on a limit must still pass.
    CResult result;
    result.m_dActual = actual / shown.factor;
    result.m_dNominal = nominal / shown.factor;
    result.m_dPlus = plus / shown.factor;
    result.m_dMinus = minus / shown.factor;
    return result;
}

// All values are whole numbers of the last shown digit, so the verdicts follow from integers.
TEST(PassFail, PassesOnBothLimitsAndFailsOneDigitBeyondThem) {
    for (const Resolution shown :
         {Resolution{1, 4}, {25.4, 3}, {25.4, 1}, {25400, 1}, {25400, 5}}) {
        const double digit = std::pow(10, -shown.digits);
        // The step avoids round numbers and covers both signs. The nominals nearest zero are -204
        // and 793, and offsets run from -101 to 201, so a reading never has the opposite sign to
        // its nominal and the sign rule stays out of this test.
        for (int nominal = -400'001; nominal <= 400'001; nominal += 997)
            for (const int tolerance : {1, 7, 100})
                for (const int beyond : {0, 1})
                    for (const int side : {1, -1}) {
                        const int plus = 2 * tolerance;
                        // With tolerance 7 the plus limit is 14. One digit beyond it gives an
                        // offset of 15 and an out-of-tolerance figure of 1; one digit beyond the
                        // minus limit gives -8 and -1. On the limit the figure is 0.
                        const int off = side * ((side > 0 ? plus : tolerance) + beyond);
                        CResult result = Typed(shown, (nominal + off) * digit, nominal * digit,
                                               plus * digit, tolerance * digit);
                        JudgePlusMinus(result, shown);
                        ASSERT_EQ(result.Passed(), beyond == 0) << nominal << " " << off;
                        ASSERT_NEAR(result.m_dOutTol * shown.factor / digit, side * beyond, 1e-6);
                        ASSERT_NEAR(result.m_dDeviation * shown.factor / digit, off, 1e-6);
                    }
    }
}

// Readings are rounded to three decimals before they are judged: 10.1004 counts as 10.100 and
// passes, 10.1006 as 10.101 and fails. With a positive nominal the reading's sign is ignored
// unless SignRule::Always is given, so -10.05 passes against 10. A negative nominal does heed it,
// and 10 fails against -10.
TEST(PassFail, JudgesWhatIsShownAndHeedsTheSignOfANegativeNominal) {
    const struct {
        double actual, nominal;
        bool passes;
        SignRule sign = SignRule::FollowNominal;
    } cases[] = {{0.8, 0.7, true},
                 {10.1004, 10, true},
                 {10.1006, 10, false},
                 {9.8994, 10, false},
                 {-10.1004, -10, true},
                 {-10.1006, -10, false},
                 {10, -10, false},
                 {-10.05, 10, true},
                 {-10.05, 10, false, SignRule::Always},
                 {std::numeric_limits<double>::quiet_NaN(), 0, false}};
    for (const auto& [actual, nominal, passes, sign] : cases) {
        CResult result = Typed(kMillimetres, actual, nominal, 0.1, 0.1);
        JudgePlusMinus(result, kMillimetres, sign);
        EXPECT_EQ(result.Passed(), passes) << actual << " against " << nominal;
    }
}

// Only a damaged program holds a limit that is not a number: no part passes against it, and no
// figure says by how much it fails.
TEST(PassFail, ALimitThatIsNotANumberPassesNoPart) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // An infinite plus tolerance is the treacherous case, since a bare comparison would let every
    // larger reading pass.
    const struct {
        double nominal, plus, minus;
    } cases[] = {{kInfinity, 0.1, 0.1}, {-kInfinity, 0.1, 0.1}, {kNaN, 0.1, 0.1},
                 {10, kInfinity, 0.1},  {10, 0.1, kInfinity},   {10, kInfinity, kInfinity},
                 {10, -kInfinity, 0.1}, {10, kNaN, 0.1},        {10, 0.1, kNaN}};
    for (const auto& [nominal, plus, minus] : cases) {
        SCOPED_TRACE(testing::Message() << nominal << " +" << plus << " -" << minus);
        CResult result = Typed(kMillimetres, 10, nominal, plus, minus);
        JudgePlusMinus(result, kMillimetres);
        EXPECT_FALSE(result.Passed());
        EXPECT_TRUE(std::isnan(result.m_dOutTol));
    }
    for (const double plus : {kInfinity, kNaN}) {
        // The true position is off by only 0.001, which an infinite tolerance would otherwise
        // accept.
        CResult position = Typed(kMillimetres, 0, 0, plus, 0);
        JudgePosition(MaterialCondition::Regardless, FeatureOfSize::Hole, {0.001, 0, 0}, {},
                      position, kMillimetres);
        EXPECT_FALSE(position.Passed()) << plus;
        EXPECT_TRUE(std::isnan(position.m_dOutTol)) << plus;
    }
}

// Only the size of the reading counts, so -0.051 is 0.001 beyond a zone of 0.05. The nominal 3 and
// minus tolerance 0.02 are put in so that the test can see them reset to zero.
TEST(PassFail, AZoneRunsFromZeroToThePlusTolerance) {
    for (const auto& [actual, beyond] : {std::pair{0.0, 0.0}, {0.05, 0}, {-0.051, 0.001}}) {
        CResult result = Typed(kMillimetres, actual, 3, 0.05, 0.02);
        JudgeZone(result, kMillimetres);
        EXPECT_EQ(result.Passed(), beyond == 0);
        EXPECT_NEAR(result.m_dOutTol * 25.4, beyond, 1e-12);
        EXPECT_EQ(result.m_dNominal, 0);
        EXPECT_EQ(result.m_dMinus, 0);
    }
}

// The allowance is 0.05 plus a bonus. In mode 3 a hole of 0.65 earns its distance from the lower
// limit, 0.05, and a post its distance from the upper one, 0.15; mode 4 swaps the two. Mode 23
// adds the datum bonus as well: 0.05 + 0.05 + 0.3 = 0.40. Modes 2 and 12 earn nothing, and neither
// does a size of 0.81, which is out of its own limits.
TEST(PassFail, APositionEarnsItsBonusFromTheLimitThatTheConditionNames) {
    using enum FeatureOfSize;
    const Resolution shown{25.4, 2};
    const struct {
        int mode;
        FeatureOfSize feature;
        double size, datumBonus, allowed;  // Millimetres; the size may be 0.6 to 0.8.
    } cases[] = {
        {2, Hole, 0.65, 0, 0.05},    {12, Hole, 0.65, 0.3, 0.05}, {3, Hole, 0.65, 0, 0.10},
        {3, Post, 0.65, 0, 0.20},    {4, Hole, 0.65, 0, 0.20},    {4, Post, 0.65, 0, 0.10},
        {23, Hole, 0.65, 0.3, 0.40}, {3, Hole, 0.8, 0, 0.25},     {3, Hole, 0.81, 0, 0.05}};
    for (const auto& [mode, feature, size, datumBonus, allowed] : cases)
        for (const double beyond : {0.0, 0.001}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", allowed " << allowed);
            // The offsets 0.6 and -0.8 make a distance of exactly this length, and the datum bonus
            // travels as the third coordinate. An excess of 0.001 has to fail although only two
            // decimals are shown.
            const double off = allowed + beyond;
            CResult position = Typed(shown, 0, 0, 0.05, 0);
            JudgePosition(ConditionOfMode(mode), feature,
                          CDPoint{0.6 * off, -0.8 * off, datumBonus} * (1 / 25.4),
                          Typed(shown, size, 0.7, 0.1, 0.1), position, shown);
            EXPECT_EQ(position.Passed(), beyond == 0);
            EXPECT_NEAR(position.m_dOutTol * 25.4, beyond, 1e-12);
            // After judging, the nominal holds the whole allowance and the minus tolerance the
            // bonus part of it.
            EXPECT_NEAR(position.m_dNominal * 25.4, allowed, 1e-12);
            EXPECT_NEAR(position.m_dMinus * 25.4, allowed - 0.05, 1e-12);
        }

    // Starts from a pass, so the test shows that the call withdraws an earlier verdict in mode 1.
    CResult position;
    position.SetPassed(true);
    JudgePosition(ConditionOfMode(1), Hole, {}, {}, position, shown);
    EXPECT_FALSE(position.Passed());
}

}  // namespace
}  // namespace kep
