// The condition of an If, an Elseif or a While step: a test of its one source, the operand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/records/step_view.h"

namespace kep {

/// What kind of thing is tested. The values are those of the operand's kind bits.
enum class OperandCategory : std::uint16_t {
    None = 0,
    OnOff = 10,
    EdgeFound = 11,
    TrueFalse = 13,
    Number = 14,
    Measurement = 15,  ///< Its verdict, or its value.
    Integer = 22,
};

/// The first two look at the operand's outcome, the others at its value.
enum class ConditionTest { Holds, Fails, Less, AtMost, Equal, AtLeast, Greater };

class ConditionStep : public StepView {
public:
    using StepView::StepView;

    bool HasOperand() const { return !Item().m_arrName.empty(); }
    std::string Operand() const { return HasOperand() ? Item().m_arrName.front() : ""; }

    OperandCategory Category() const { return OperandCategory{Item().m_wLight[0]}; }
    void SetCategory(OperandCategory category) {
        Edit().m_wLight[0] = static_cast<std::uint16_t>(category);
    }

    /// The test as it is stored: its place among those that the category offers.
    int Operator() const { return State(kOperatorState); }
    void SetOperator(int index) { SetState(kOperatorState, index); }
    /// Nothing for an operator that the category lacks.
    std::optional<ConditionTest> GetTest() const;
    /// False, and no change, for a test that the category lacks.
    bool SetTest(ConditionTest test);

    /// What the operand's value is compared with, in inches or radians.
    double Value() const { return Item().m_dValue[0]; }
    void SetValue(double value) { Edit().m_dValue[0] = value; }
    int Decimals() const { return Item().m_wLight[1]; }
    void SetDecimals(int decimals) { Edit().m_wLight[1] = static_cast<std::uint16_t>(decimals); }
    ResultUnit Unit() const { return ResultUnit{Item().m_wLight[2]}; }
    void SetUnit(ResultUnit unit) { Edit().m_wLight[2] = static_cast<std::uint16_t>(unit); }

private:
    static constexpr int kOperatorState = 1;
};

}  // namespace kep
