// The pass/fail rules. Values are compared as they are shown, in display units and rounded to the
// shown digits, so that a value printed on its limit passes. What is stored stays in inches.
#pragma once

#include <cstdint>

namespace kep {

class CDPoint;
class CResult;
enum class ResultType : std::uint16_t;

/// How a result is shown.
struct Resolution {
    double factor = 1;  ///< Display units per internal unit.
    int digits = 0;

    /// `value` as it is shown, in internal units again.
    double Rounded(double value) const;
};

/// When the sign of an actual value counts.
enum class SignRule {
    /// Only against a negative nominal: a distance of -5 meets a nominal of 5.
    FollowNominal,
    Always,
};

/// The units digit of a position's tolerance mode.
enum class MaterialCondition : std::uint8_t { Regardless = 2, Maximum = 3, Least = 4 };

/// The tens digit, 1 or 2, concerns the datum and is dropped.
constexpr MaterialCondition ConditionOfMode(int toleranceMode) {
    const int datumPart = toleranceMode >= 20 ? 20 : toleranceMode >= 10 ? 10 : 0;
    return static_cast<MaterialCondition>(toleranceMode - datumPart);
}

/// A post has most material at its upper size limit, a hole at its lower.
enum class FeatureOfSize : std::uint8_t { Post = 0, Hole = 1 };

// Each of these sets the deviation, the out-of-tolerance amount and the verdict. A value that is
// not a number fails.

/// Within nominal - minus and nominal + plus.
void JudgePlusMinus(CResult& result, Resolution shown, SignRule sign = SignRule::FollowNominal);

/// A form error of at most `plus`. The nominal and the minus tolerance become 0.
void JudgeZone(CResult& result, Resolution shown);

/// By the rule of that type. The other types are left as they are.
void Judge(ResultType type, CResult& result, Resolution shown,
           SignRule sign = SignRule::FollowNominal);

/// The rule by which the result was judged, which its deviation gives away. Judged or printed by
/// another, an angle that has wrapped to -1 would read as +1, and a failed -5 as a perfect 5.
SignRule SignRuleOf(const CResult& result);

/// A position off by x and y of `deviation`, against its plus tolerance, the bonus that `size`
/// earns, and z of `deviation` as a further bonus. The position's nominal becomes the whole
/// allowance and its minus tolerance the bonus. An unknown condition or feature fails.
void JudgePosition(MaterialCondition condition, FeatureOfSize feature, const CDPoint& deviation,
                   const CResult& size, CResult& position, Resolution shown);

/// How far `size` has departed from the limit that the condition names; 0 outside its limits.
double BonusTolerance(MaterialCondition condition, FeatureOfSize feature, const CResult& size,
                      Resolution shown);

}  // namespace kep
