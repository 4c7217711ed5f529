#include "engine/steps/flow/condition_step.h"

namespace kep {
namespace {

/// Each category offers a run of consecutive tests.
struct Offer {
    Offer(ConditionTest from, ConditionTest to)
        : first{static_cast<int>(from)}, last{static_cast<int>(to)} {}

    bool Includes(int test) const { return test >= first && test <= last; }

    int first;
    int last;
};

std::optional<Offer> OfferOf(OperandCategory category) {
    switch (category) {
    case OperandCategory::OnOff:
    case OperandCategory::EdgeFound:
    case OperandCategory::TrueFalse: return Offer{ConditionTest::Holds, ConditionTest::Fails};
    case OperandCategory::Number:
    case OperandCategory::Integer: return Offer{ConditionTest::Less, ConditionTest::Greater};
    case OperandCategory::Measurement: return Offer{ConditionTest::Holds, ConditionTest::Greater};
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<ConditionTest> ConditionStep::GetTest() const {
    const std::optional<Offer> offer = OfferOf(Category());
    if (!offer || !offer->Includes(offer->first + Operator()))
        return std::nullopt;
    return static_cast<ConditionTest>(offer->first + Operator());
}

bool ConditionStep::SetTest(ConditionTest test) {
    const std::optional<Offer> offer = OfferOf(Category());
    if (!offer || !offer->Includes(static_cast<int>(test)))
        return false;
    SetOperator(static_cast<int>(test) - offer->first);
    return true;
}

}  // namespace kep
