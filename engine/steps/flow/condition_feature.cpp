/*
 * Holds what condition steps share: it sorts the operand into a category, tests it against the
 * step's limit and words the condition for display. TakeOperand gives a new step its starting
 * values; Decide later evaluates the condition and stores the outcome as the step's own success,
 * where the branch steps and their descriptions find it.
 */
#include "engine/steps/flow/condition_feature.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "engine/textprog/steps/math_step.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr int kDefaultDecimals = 4;

// Holds and Fails ask about the operand's outcome; the other tests compare its size with a limit.
bool IsComparison(ConditionTest test) {
    return test != ConditionTest::Holds && test != ConditionTest::Fails;
}

bool Passes(ConditionTest test, const CItem& operand, double limit) {
    const double value = ShapeStep{operand}.Size();
    switch (test) {
    case ConditionTest::Holds: return operand.Succeeded();
    case ConditionTest::Fails: return !operand.Succeeded();
    case ConditionTest::Less: return value < limit;
    case ConditionTest::AtMost: return value <= limit;
    // Equality is exact, without tolerance: 0.50000001 does not equal 0.5, although both read
    // 0.5000 at four decimals.
    case ConditionTest::Equal: return value == limit;
    case ConditionTest::AtLeast: return value >= limit;
    case ConditionTest::Greater: return value > limit;
    }
    return false;
}

std::string_view SignOf(ConditionTest test) {
    switch (test) {
    case ConditionTest::Less: return "<";
    case ConditionTest::AtMost: return "<=";
    case ConditionTest::AtLeast: return ">=";
    case ConditionTest::Greater: return ">";
    // Also serves Holds and Fails, whose text puts an outcome word after the sign, as in "==
    // Pass".
    default: return "==";
    }
}

EngineText OutcomeText(OperandCategory category, bool holds) {
    switch (category) {
    case OperandCategory::OnOff: return holds ? EngineText::On : EngineText::Off;
    case OperandCategory::EdgeFound:
        return holds ? EngineText::EdgeFound : EngineText::EdgeNotFound;
    case OperandCategory::Measurement: return holds ? EngineText::Pass : EngineText::Fail;
    default: return holds ? EngineText::True : EngineText::False;
    }
}

}  // namespace

// The first result decides the unit, even if further results use others.
ResultUnit CConditionFeature::OperandUnit(const CItem& operand) {
    if (!operand.m_arrResult.empty())
        return operand.m_arrResult.front().m_wUnit;
    // A Math step files its results with the engine, not on itself: its unit choice says.
    if (operand.m_wKind == StepKind::Math)
        return MathStep{operand}.ValueType();
    return ResultUnit::Length;
}

OperandCategory CConditionFeature::GetOperandCategory(const CItem& operand) {
    // Math comes first, because a Math operand may also carry the TrueFalse bit and is a number
    // without it.
    if (operand.Has(KindBit::Math))
        return operand.Has(KindBit::TrueFalse) ? OperandCategory::TrueFalse
                                               : OperandCategory::Number;
    // The first matching bit wins, so an operand with both Measurement and TrueFalse counts as a
    // measurement. The cast relies on OperandCategory using the same values as these bits.
    for (const KindBit bit : {KindBit::ImageTool, KindBit::Measurement, KindBit::Value,
                              KindBit::TrueFalse, KindBit::OnOff}) {
        if (operand.Has(bit))
            return static_cast<OperandCategory>(bit);
    }
    return OperandCategory::None;
}

bool CConditionFeature::Evaluate(const CItem& item) const {
    const ConditionStep step{item};
    const CItem* operand = Source(item, 0);
    const std::optional<ConditionTest> test = step.GetTest();
    // A missing operand or test makes the condition false, so its branch is not taken.
    if (!operand || !test)
        return false;
    // An invalid measurement fails every comparison, so "< 1" and ">= 1" are both false then.
    // Holds and Fails are still answered from its outcome.
    const bool isStale = step.Category() == OperandCategory::Measurement && !operand->IsValid();
    return !(isStale && IsComparison(*test)) && Passes(*test, *operand, step.Value());
}

std::string CConditionFeature::GetConditionText(const CItem& item) const {
    const ConditionStep step{item};
    const std::optional<ConditionTest> test = step.GetTest();
    if (!test)
        return {};
    const std::string start = fmt::format(" ({} {} ", step.Operand(), SignOf(*test));
    if (!IsComparison(*test))
        return start + GetTextEntry(OutcomeText(step.Category(), test == ConditionTest::Holds)) +
               ")";
    if (step.Category() == OperandCategory::Integer)
        return start + std::to_string(Truncate(step.Value()));

    // This result only carries the unit to GetUnit. A limit of 1 with a factor of 25.4 and four
    // decimals reads 25.4000.
    CResult like;
    like.m_wUnit = step.Unit();
    return fmt::format("{}{:.{}f})", start, step.Value() * Engine().GetUnit(like), step.Decimals());
}

// These are the kinds that GetOperandCategory can sort, so the two should be extended together.
PickRule CConditionFeature::OperandRule(std::string_view hint, int least) {
    return {hint,
            {KindBit::ImageTool, KindBit::TrueFalse, KindBit::Measurement, KindBit::OnOff,
             KindBit::Math, KindBit::Value},
            least,
            1};
}

// Discards any earlier operator and limit, as they belonged to the previous operand. Without an
// operand the step stays as it was.
void CConditionFeature::TakeOperand(CItem& item) const {
    const CItem* operand = Source(item, 0);
    if (!operand)
        return;
    item.SetSucceeded(operand->Succeeded());
    ConditionStep step{item};
    step.SetCategory(GetOperandCategory(*operand));
    step.SetOperator(0);
    step.SetValue(0);
    step.SetDecimals(kDefaultDecimals);
    step.SetUnit(OperandUnit(*operand));
}

bool CConditionFeature::Decide(CItem& item) const {
    item.SetSucceeded(Evaluate(item));
    return item.Succeeded();
}

bool CConditionFeature::Complete(CItem& item, Origin) {
    // Without an operand the stored outcome is left alone, and the step is still accepted.
    if (ConditionStep{item}.HasOperand())
        Decide(item);
    return true;
}

}  // namespace kep
