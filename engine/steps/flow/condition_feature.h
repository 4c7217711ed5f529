// What If, Elseif and While have in common: a condition on one other step.
#pragma once

#include <string>

#include "engine/steps/flow/condition_step.h"
#include "engine/steps/function_feature.h"

namespace kep {

class CConditionFeature : public CFunctionFeature {
public:
    using CFunctionFeature::CFunctionFeature;

    static OperandCategory GetOperandCategory(const CItem& operand);
    /// What the operand's value is: that of its first result, or a Math step's unit choice.
    static ResultUnit OperandUnit(const CItem& operand);
    /// False also when the operand is gone, or is a measurement without a value from this run.
    bool Evaluate(const CItem& item) const;
    /// " (Dist1 > 2.5000)"; empty for a condition that makes no sense.
    std::string GetConditionText(const CItem& item) const;

protected:
    /// One operand, of any kind that can be tested; `least` may be 0.
    static PickRule OperandRule(std::string_view hint, int least);
    /// Gives a new step the first test that its operand offers.
    void TakeOperand(CItem& item) const;
    /// Evaluates the condition and keeps the outcome in the step.
    bool Decide(CItem& item) const;
    bool Complete(CItem& item, Origin origin) override;
};

}  // namespace kep
