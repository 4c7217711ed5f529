// The assignment of a Math step, as the operator types it:
//
//     LEN = CIR1 + 2.5 * W     a variable, "=", operands joined by + - * / & |
//     R = SQRT(AREA)           or one function of one operand: SQRT, POW2, POW3
//
// The parse cuts the right side into its operands (elements) and the codes of its operators,
// which the Math step then resolves into numbers and combines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

/// Stored with nothing, but fixed: the set-up dialog lists them by these numbers.
enum class MathOperator : std::uint16_t {
    Plus = 0,
    Minus = 1,
    Times = 2,
    Divide = 3,
    And = 4,  ///< bitwise, of logical values
    Or = 5,
    SquareRoot = 100,
    Square = 101,
    Cube = 102,
};

constexpr bool IsFunction(MathOperator op) {
    return op >= MathOperator::SquareRoot;
}

class Assignment {
public:
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& Text() const { return m_text; }

    /// Cuts the right side afresh. False for a text that is not one assignment; the lists are
    /// then empty, so that nothing can be evaluated from them.
    bool Parse();
    /// Whether the text has an "=" after its first character.
    bool HasEqualSign() const;
    /// The text before the first "=", or all of it, without the blanks around it.
    std::string Left() const;

    void Clear();
    const std::vector<std::string>& Elements() const { return m_elements; }
    const std::vector<MathOperator>& Operators() const { return m_operators; }

    struct Function {
        std::string_view name;  ///< letter case counts
        MathOperator code;
    };

private:
    /// The first function, in the order SQRT, POW2, POW3, that the text names anywhere.
    static const Function* CalledFunction(std::string_view right);
    bool ParseCall(std::string_view right, const Function& function);
    bool ParseArithmetic(std::string_view right);

    std::string m_text;
    std::vector<std::string> m_elements;
    std::vector<MathOperator> m_operators;
};

}  // namespace kep
