#include "engine/textprog/assignment.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kOperatorCharacters = "+-/*|&";

constexpr std::array kFunctions{
    Assignment::Function{"SQRT", MathOperator::SquareRoot},
    Assignment::Function{"POW2", MathOperator::Square},
    Assignment::Function{"POW3", MathOperator::Cube},
};

MathOperator OperatorOf(char character) {
    switch (character) {
    case '+': return MathOperator::Plus;
    case '-': return MathOperator::Minus;
    case '*': return MathOperator::Times;
    case '/': return MathOperator::Divide;
    case '&': return MathOperator::And;
    default: return MathOperator::Or;
    }
}

bool IsNameCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

/// Where the name stands as a word of its own, not as a part of a longer name.
std::size_t FindFunction(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(name); at != std::string_view::npos;
         at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        const bool before = at > 0 && IsNameCharacter(text[at - 1]);
        const bool after = end < text.size() && IsNameCharacter(text[end]);
        if (!before && !after)
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

const Assignment::Function* Assignment::CalledFunction(std::string_view right) {
    for (const Function& function : kFunctions) {
        if (FindFunction(right, function.name) != std::string_view::npos)
            return &function;
    }
    return nullptr;
}

void Assignment::Clear() {
    m_elements.clear();
    m_operators.clear();
}

bool Assignment::HasEqualSign() const {
    const std::size_t equals = m_text.find('=');
    return equals != std::string::npos && equals > 0;
}

std::string Assignment::Left() const {
    return Trim(std::string_view{m_text}.substr(0, m_text.find('=')));
}

bool Assignment::Parse() {
    Clear();
    const std::size_t equals = m_text.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string right = Trim(std::string_view{m_text}.substr(equals + 1));
    bool parsed = false;
    if (Contains(right, "="))
        parsed = false;
    else if (const Function* function = CalledFunction(right))
        parsed = ParseCall(right, *function);
    else
        parsed = ParseArithmetic(right);
    if (!parsed)
        Clear();
    return parsed;
}

/// Only a call that is the whole right side: in "A = X + SQRT(B)" the X would be lost.
bool Assignment::ParseCall(std::string_view right, const Function& function) {
    if (FindFunction(right, function.name) != 0 ||
        !Trim(right.substr(function.name.size())).starts_with('('))
        return false;
    const std::string_view call = right.substr(right.find('(') + 1);
    const std::size_t close = call.find(')');
    if (close != std::string_view::npos && !Trim(call.substr(close + 1)).empty())
        return false;
    m_operators.push_back(function.code);
    m_elements.push_back(Trim(call.substr(0, close)));
    return true;
}

bool Assignment::ParseArithmetic(std::string_view right) {
    std::string rest{right};
    for (std::size_t at = rest.find_first_of(kOperatorCharacters); at != std::string::npos;
         at = rest.find_first_of(kOperatorCharacters)) {
        // A leading operator, as in a negative number, has no operand before it.
        if (at == 0)
            return false;
        m_elements.push_back(Trim(std::string_view{rest}.substr(0, at)));
        m_operators.push_back(OperatorOf(rest[at]));
        rest = Trim(std::string_view{rest}.substr(at + 1));
    }
    m_elements.push_back(std::move(rest));
    return true;
}

}  // namespace kep
