// How the Math step turns the elements of its assignment into numbers and combines them.
#include <algorithm>
#include <cmath>

#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/textprog/steps/math_feature.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/textprog/variable_array.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

using enum MathOperator;

/// "2.5", ".5" and "" are numbers written in the unit shown; "CIR1" and "-X" are not.
bool IsWrittenLength(std::string_view element) {
    return element.empty() || Contains("0123456789.", element.substr(0, 1));
}

/// What a step gives as an operand: its value, or that of the result it shows.
double ValueOf(const CItem& step) {
    const auto shown = std::ranges::find_if(step.m_arrResult, [](const CResult& result) {
        return result.GetOutput(OutputFlag::Shown);
    });
    // With no shown result the step's m_dData1 counts, which is where a Math step puts its output.
    return shown != step.m_arrResult.end() ? shown->m_dActual : step.m_dData1;
}

/// The operator that applies next: the first product or quotient, else the first of all.
std::size_t NextOperator(const CMathFeature::Operators& operators) {
    // Taking the first match keeps equal operators in order: 1 + 2 * 3 / 4 gives index 1, then 1 +
    // 6 / 4 gives index 1 again, and 1 + 1.5 gives 0. The caller must not pass an empty list, for
    // which 0 is no valid index.
    const auto first = std::ranges::find_if(
        operators, [](MathOperator op) { return op == Times || op == Divide; });
    return first == operators.end() ? 0 : static_cast<std::size_t>(first - operators.begin());
}

}  // namespace

// There are three outcomes: true with a step, true with null when nothing has that name, and false
// for a step that is not valid. Callers take the second as leave to read the text as a number, so
// they must test the pointer as well.
bool CMathFeature::StepNamed(const std::string& name, const CItem*& step) const {
    const int line = Engine().FindItem(name);
    step = line == kNoLine ? nullptr : Engine().GetItem(line);
    // A failed step still holds the values of the part before.
    return !step || step->IsValid();
}

bool CMathFeature::ResolveOperands(const Elements& elements, VariableKind kind,
                                   std::vector<Operand>& operands) const {
    const CVariableArray& variables = Engine().GetVariables();
    const double shownPerInch = Engine().GetControl().unitFactor;
    operands.clear();
    for (const std::string& element : elements) {
        Operand operand;
        const CItem* step = nullptr;
        int integer = 0;
        switch (kind) {
        case VariableKind::Integer:
            // Variables come before numbers, and step names are not looked up for this kind.
            operand.value = variables.GetInt(element, integer) ? integer : ToInt(element);
            break;
        case VariableKind::Logical:
            if (variables.GetBool(element, integer))
                operand.value = integer;
            else if (!StepNamed(element, step))
                return false;
            else
                operand.value = step ? step->m_wStatus : ToInt(element);
            break;
        default:
            // A variable's value needs no conversion, so the operand keeps its factor of 1.0 and
            // does not count as literal.
            if (variables.GetDouble(element, operand.value))
                break;
            // This test comes before the search for a step, so a step whose name starts with a
            // digit or a point cannot be an operand here.
            if (IsWrittenLength(element))
                operand = {ToDouble(element), shownPerInch, true};
            else if (!StepNamed(element, step))
                return false;
            else
                operand.value = step ? ValueOf(*step) : ToDouble(element);
            break;
        }
        operands.push_back(operand);
    }
    return true;
}

// Reduces the expression one operator at a time: the result replaces the left operand, and the
// operator and right operand are removed. The operators are taken by value because the loop uses
// them up. The result is written only at the end, so a failure leaves the caller's number alone.
bool CMathFeature::Combine(const Elements& elements, Operators operators, VariableKind kind,
                           double& result) const {
    std::vector<Operand> operands;
    // Each operator joins two neighbours, so n operators need n + 1 operands; this keeps
    // operands[i + 1] in range throughout the loop.
    if (operators.size() + 1 != elements.size() || !ResolveOperands(elements, kind, operands))
        return false;
    const bool inUnits = kind == VariableKind::Double;
    while (!operators.empty()) {
        const std::size_t i = NextOperator(operators);
        Operand& a = operands[i];
        const Operand& b = operands[i + 1];
        // A product or quotient stays literal only if both sides are. With 25.4 shown units to the
        // inch, 2 * 3 stays 6 with factor 25.4 and is converted later, while in CIR1 * 2 the 2 is
        // a plain multiplier and is not converted.
        const bool literal = a.literal && b.literal;
        switch (operators[i]) {
        case Plus:
        case Minus: {
            // Each in inches; the sum is in inches, and is not divided again.
            const bool scale = inUnits && a.unitFactor > 0 && b.unitFactor > 0;
            // For example, 50.8 + 25.4 at 25.4 units to the inch becomes 2 + 1 = 3 inches. A
            // variable or step has factor 1.0, so the division leaves it unchanged.
            const double first = scale ? a.value / a.unitFactor : a.value;
            const double second = scale ? b.value / b.unitFactor : b.value;
            // Factor 1.0 and literal off mark the sum as inches already, so neither a later
            // operator nor the final step converts it a second time.
            a = {operators[i] == Plus ? first + second : first - second, 1.0, false};
            break;
        }
        case Times: a = {a.value * b.value, literal ? a.unitFactor : 1.0, literal}; break;
        case Divide:
            if (b.value != 0)
                a = {a.value / b.value, literal ? a.unitFactor : 1.0, literal};
            break;
        default: break;
        }
        // The references a and b must not be used after these erasures, which move or remove the
        // elements behind them.
        operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
        operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    // What is left of written numbers alone is a length as written, as "X = 5" is 5 mm.
    const Operand& last = operands.front();
    // Only an expression made of written numbers and products or quotients is still literal here:
    // 2 * 3 at 25.4 units to the inch ends as 6 / 25.4 inches.
    result =
        inUnits && last.literal && last.unitFactor > 0 ? last.value / last.unitFactor : last.value;
    return true;
}

bool CMathFeature::EvaluateInt(const Elements& elements, Operators operators, int& result) const {
    double value = 0.0;
    if (!Combine(elements, std::move(operators), VariableKind::Integer, value))
        return false;
    // Rounding happens once, at the end: 5 / 3 * 3 gives 5, whereas rounding the quotient to 2
    // first would give 6.
    result = round_to_int(value);
    return true;
}

bool CMathFeature::EvaluateDouble(const Elements& elements, Operators operators,
                                  double& result) const {
    // A function has one operator for one operand, which the count check in Combine would turn
    // down, so it is handled before that.
    if (operators.size() == 1 && IsFunction(operators.front())) {
        std::vector<Operand> operands;
        if (!ResolveOperands(elements, VariableKind::Double, operands) || operands.empty())
            return false;
        const double x = operands.front().value;
        result = operators.front() == SquareRoot ? std::sqrt(x)
                 : operators.front() == Square   ? x * x
                                                 : x * x * x;
        return true;
    }
    return Combine(elements, std::move(operators), VariableKind::Double, result);
}

bool CMathFeature::EvaluateBool(const Elements& elements, Operators operators, int& result) const {
    std::vector<Operand> operands;
    if (operators.size() + 1 != elements.size() ||
        !ResolveOperands(elements, VariableKind::Logical, operands))
        return false;
    // And has no precedence over Or: 1 Or 0 And 0 is worked out as (1 | 0) & 0 = 0. As the
    // operators are bitwise, 2 And 1 is 0 although neither side is zero.
    int value = Truncate(operands.front().value);
    for (std::size_t i = 0; i < operators.size(); ++i) {
        const int next = Truncate(operands[i + 1].value);
        if (operators[i] == And)
            value &= next;
        else if (operators[i] == Or)
            value |= next;
    }
    result = value;
    return true;
}

bool CMathFeature::EvaluatePoint(const Elements& elements, CItem& step) const {
    if (elements.empty())
        return false;
    MathStep math{step};
    // Starts from the step's own coordinates, which GetPoint then takes by reference to fill in.
    CDPoint point = math.Point();
    const bool known =
        Engine().GetVariables().GetPoint(elements.front(), point.x, point.y, point.z);
    math.SetPoint(point);
    if (known)
        return true;
    const CItem* named = nullptr;
    if (!StepNamed(elements.front(), named))
        return false;
    // Copies x, y and z only, so the step's fourth point value stays.
    if (named)
        std::copy_n(named->m_dPoint.begin(), 3, step.m_dPoint.begin());
    return true;
}

}  // namespace kep
