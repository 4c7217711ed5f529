/*
 * Turns measured values into verdicts. Values and limits are converted to display units and
 * rounded before they are compared, and the outcome is divided back into inches. One band of
 * limits serves both the plus/minus rule and the bonus of a size; a form error is a band that
 * starts at 0. A position adds that bonus to its own tolerance and compares its offset unrounded.
 * Results are changed in place, and the sign rule can be read back only from a judged result.
 */
#include "engine/core/handlers/pass_fail.h"

#include "devbase/util/numeric.h"
#include "engine/core/records/result.h"
#include "engine/geometry/point.h"

#include <cmath>
#include <limits>

namespace kep {
namespace {

/// A position is compared unrounded. This much, in inches, takes up the floating-point error of one
/// that lies exactly on its limit.
constexpr double kPositionSlack = 1e-12;

/// In display units. Two values that print alike are then the same double, and compare equal.
double Shown(double value, Resolution shown) {
    return round(value * shown.factor, shown.digits);
}

/// The limits of a result, in display units.
struct Band {
    // The sums are rounded again because adding two rounded doubles can miss the double that
    // rounding gives. With factor 25.4 and 3 digits, 1 plus 0.01 gives the limit 25.654, and an
    // actual of 1.01001 (25.654254) meets it.
    Band(const CResult& result, Resolution shown)
        : nominal(Shown(result.m_dNominal, shown)),
          lower(round(nominal - Shown(result.m_dMinus, shown), shown.digits)),
          upper(round(nominal + Shown(result.m_dPlus, shown), shown.digits)) {}

    /// Limits that are not numbers come only from a damaged program, and hold nothing.
    bool IsSound() const { return std::isfinite(lower) && std::isfinite(upper); }
    bool Holds(double value) const { return IsSound() && lower <= value && value <= upper; }

    // Must stay declared before the limits: members are initialised in this order, and both limits
    // are computed from it.
    double nominal;
    double lower;
    double upper;
};

}  // namespace

double Resolution::Rounded(double value) const {
    return Shown(value, *this) / factor;
}

void JudgePlusMinus(CResult& result, Resolution shown, SignRule sign) {
    const bool withSign = sign == SignRule::Always || result.m_dNominal < 0;
    const double actual = Shown(withSign ? result.m_dActual : std::abs(result.m_dActual), shown);
    const Band band{result, shown};
    // The limit that was crossed, so the out-of-tolerance amount is positive above the band and
    // negative below it.
    const double limit = actual > band.upper ? band.upper : band.lower;
    result.SetPassed(band.Holds(actual));
    result.m_dDeviation = (actual - band.nominal) / shown.factor;
    result.m_dOutTol = result.Passed()  ? 0
                       : band.IsSound() ? (actual - limit) / shown.factor
                                        : std::numeric_limits<double>::quiet_NaN();
}

void JudgeZone(CResult& result, Resolution shown) {
    // Set before judging, so that the band runs from 0 to plus. With a nominal of 0 the actual
    // counts by its size.
    result.m_dNominal = 0;
    result.m_dMinus = 0;
    JudgePlusMinus(result, shown);
}

void Judge(ResultType type, CResult& result, Resolution shown, SignRule sign) {
    if (type == ResultType::PlusMinus)
        JudgePlusMinus(result, shown, sign);
    else if (type == ResultType::Zone)
        JudgeZone(result, shown);
}

SignRule SignRuleOf(const CResult& result) {
    const auto misfit = [&](double actual) {
        return std::abs(actual - result.m_dNominal - result.m_dDeviation);
    };
    // The deviation fits the reading that was judged. For nominal 5 and actual -5, a deviation of
    // 0 fits +5 and one of -10 fits -5. A tie, as for any positive actual, follows the nominal.
    const bool judgedWithSign =
        result.m_dNominal < 0 || misfit(result.m_dActual) < misfit(std::abs(result.m_dActual));
    return judgedWithSign ? SignRule::Always : SignRule::FollowNominal;
}

double BonusTolerance(MaterialCondition condition, FeatureOfSize feature, const CResult& size,
                      Resolution shown) {
    const double actual = Shown(std::abs(size.m_dActual), shown);
    const Band band{size, shown};
    if (condition == MaterialCondition::Regardless || !band.Holds(actual))
        return 0;
    // Maximum for a post and least for a hole count from the upper limit, the other two pairs from
    // the lower. A hole of 0.504 within 0.490 to 0.510 earns 0.014 at maximum and 0.006 at least.
    const bool fromUpper =
        (condition == MaterialCondition::Maximum) == (feature == FeatureOfSize::Post);
    return (fromUpper ? band.upper - actual : actual - band.lower) / shown.factor;
}

void JudgePosition(MaterialCondition condition, FeatureOfSize feature, const CDPoint& deviation,
                   const CResult& size, CResult& position, Resolution shown) {
    const double offset = std::hypot(deviation.x, deviation.y);
    position.m_dActual = offset;
    position.m_dDeviation = offset;
    position.m_dOutTol = 0;
    // Failed until proven otherwise, so the early returns below leave a failed position.
    position.SetPassed(false);
    if (feature != FeatureOfSize::Post && feature != FeatureOfSize::Hole)
        return;

    double allowed = shown.Rounded(position.m_dPlus);
    switch (condition) {
    case MaterialCondition::Regardless:
        position.m_dNominal = position.m_dPlus;
        position.m_dMinus = 0;
        break;
    case MaterialCondition::Maximum:
    case MaterialCondition::Least:
        // With a plus of 0.010, a bonus of 0.014 and z of 0, the allowance is 0.024.
        position.m_dMinus = BonusTolerance(condition, feature, size, shown) + deviation.z;
        allowed += position.m_dMinus;
        position.m_dNominal = allowed;
        break;
    default: return;
    }
    // Checked first because an infinite allowance would pass any finite offset.
    if (!std::isfinite(allowed)) {
        position.m_dOutTol = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    position.SetPassed(offset <= allowed + kPositionSlack);
    if (!position.Passed())
        position.m_dOutTol = offset - allowed;
}

}  // namespace kep
