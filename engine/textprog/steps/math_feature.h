// The Math step: a program variable takes the value of an assignment each time the step runs, and
// once more when its set-up is confirmed. It can file that value as a result.
//
// Operands are variables, numbers and the names of steps, which give their value. Numbers are
// lengths in the unit shown, and are turned into inches where they meet other operands.
#pragma once

#include <string>
#include <vector>

#include "engine/steps/function_feature.h"
#include "engine/textprog/assignment.h"
#include "engine/textprog/variable.h"

namespace kep {

class CMathFeature : public CFunctionFeature {
public:
    using Elements = std::vector<std::string>;
    using Operators = std::vector<MathOperator>;

    explicit CMathFeature(CEngine& engine);

    bool CanRename() const override { return true; }
    bool Edit(StepKind kind, int argument) override;
    /// A step that a text program gives: no dialog, and nothing evaluated yet.
    bool Create(CItem item) override;
    bool Setup(CItem& item) override;
    /// Evaluates the assignment, but only while the run flag is set.
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;

    // The evaluation, by the kind of the variable on the left. Each fails when the elements and
    // operators do not make one expression, or when a step that an element names has failed.

    struct Operand {
        double value = 0.0;
        double unitFactor = 1.0;  ///< What the value is divided by where it meets another.
        bool literal = false;
    };
    /// One operand for each element.
    bool ResolveOperands(const Elements& elements, VariableKind kind,
                         std::vector<Operand>& operands) const;
    /// Products and quotients first, then from left to right; rounded to the nearest integer.
    bool EvaluateInt(const Elements& elements, Operators operators, int& result) const;
    bool EvaluateDouble(const Elements& elements, Operators operators, double& result) const;
    /// Bitwise, strictly from left to right.
    bool EvaluateBool(const Elements& elements, Operators operators, int& result) const;
    /// The first element alone: a point variable, or the position of a step.
    bool EvaluatePoint(const Elements& elements, CItem& step) const;

private:
    void Prepare(CItem& item);
    void AddResult(const CItem& item);
    bool Evaluate(CItem& item);
    bool Combine(const Elements& elements, Operators operators, VariableKind kind,
                 double& result) const;
    /// The step of that name in the program, if any; false when it has no valid data.
    bool StepNamed(const std::string& name, const CItem*& step) const;
};

}  // namespace kep
