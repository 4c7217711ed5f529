/*
 * Checks how an assignment such as "A = B + C * 2" is cut into operands and operators, and how a
 * Math step evaluates one, stores the value in its variable and files a result. The first tests
 * use the parser and the variable array alone. The others go through a fixture that declares a
 * fixed set of variables, adds steps to the engine of a simulated workstation and runs them one at
 * a time through the Math handler. Variables keep their values between the steps of one test, so
 * the order of the steps matters there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/control.h"
#include "engine/textprog/steps/math_feature.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/textprog/variable_array.h"
#include "platform/text/text.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using enum MathOperator;

struct Parsed {
    bool wellFormed;
    std::vector<std::string> elements;
    std::vector<MathOperator> operators;
};

// The lists are read after the parse and copied into the result, so they outlive the local
// assignment.
Parsed Parse(std::string text) {
    Assignment assignment;
    assignment.SetText(std::move(text));
    const bool wellFormed = assignment.Parse();
    return {wellFormed, assignment.Elements(), assignment.Operators()};
}

TEST(Assignment, CutsTheRightSideIntoOperandsAndOperators) {
    const Parsed sum = Parse("A = B + C * 2");
    EXPECT_TRUE(sum.wellFormed);
    EXPECT_THAT(sum.elements, ElementsAre("B", "C", "2"));
    EXPECT_THAT(sum.operators, ElementsAre(Plus, Times));
    // Operators come out in the order of the text; the parse does no grouping by precedence.
    EXPECT_THAT(Parse("F = G | H & 1").operators, ElementsAre(Or, And));
    // A trailing operator leaves an empty operand, which reads as 0.
    EXPECT_THAT(Parse("A = B +").elements, ElementsAre("B", ""));

    const Parsed root = Parse("A=SQRT(B)");
    EXPECT_TRUE(root.wellFormed);
    EXPECT_THAT(root.elements, ElementsAre("B"));
    EXPECT_THAT(root.operators, ElementsAre(SquareRoot));
    EXPECT_THAT(Parse("A = POW3 ( B )").operators, ElementsAre(Cube));
    // Names that merely contain a function's name are operands.
    EXPECT_THAT(Parse("A = XSQRT + POW2B").elements, ElementsAre("XSQRT", "POW2B"));
    // Function names count only in capitals: the lower-case call stays one operand, brackets
    // included.
    EXPECT_THAT(Parse("A = sqrt(B)").elements, ElementsAre("sqrt(B)"));

    // A minus sign is accepted only between two operands, never as a sign, and a function must be
    // the whole right side.
    for (const char* bad : {"A = -5", "A = -B", "A = B = C", "A = B + -C", "A = X + SQRT(B)",
                            "A = SQRT(B) + 1", "A = SQRT B", "no equals", ""}) {
        const Parsed parsed = Parse(bad);
        EXPECT_FALSE(parsed.wellFormed) << bad;
        // A rejected text leaves both lists empty, even where its first operands could be read.
        EXPECT_TRUE(parsed.elements.empty() && parsed.operators.empty()) << bad;
    }
}

TEST(Assignment, NamesTheVariableOnTheLeft) {
    CVariableArray variables;
    variables.AddBool("OK", 0);
    variables.SetAssignment("  OK = A & B");
    EXPECT_TRUE(variables.EqualSign());
    EXPECT_EQ(variables.GetLeft(), "OK");
    EXPECT_TRUE(variables.ValidLeft());
    EXPECT_EQ(variables.KindOfLeft(), VariableKind::Logical);
    // An equals sign with no name before it does not count, and the "OK" of the assignment before
    // must not linger as the left side.
    variables.SetAssignment("=OK");
    EXPECT_FALSE(variables.EqualSign());
    EXPECT_FALSE(variables.ValidLeft());
}

class MathStepTest : public HandlerFixture {
protected:
    MathStepTest() {
        Variables().AddInt("I", 0);
        Variables().AddDouble("X", 0.0);
        Variables().AddDouble("B", 2.0);
        Variables().AddDouble("NEG", -4.0);
        Variables().AddBool("F", 0);
        Variables().AddPoint("P", 1.0, 2.0, 3.0);
        Variables().AddPoint("Q", 0.0, 0.0, 0.0);
    }

    CVariableArray& Variables() { return ws.engine.GetVariables(); }
    // The cast is unchecked: it holds only while the feature registered for this kind is a
    // CMathFeature.
    CMathFeature& Handler() { return *static_cast<CMathFeature*>(ws.engine.GetFeature(kMath)); }

    /// A Math step at the end of the program, as a text program gives it.
    CItem& AddMath(std::string assignment, VariableKind kind, bool result = false) {
        CItem item;
        // The running total gives each step a name of its own, so one assignment can be added
        // twice.
        item.m_strName = "M" + std::to_string(ws.engine.GetTotal());
        MathStep step{item};
        step.SetAssignment(assignment);
        step.SetVariable(Trim(assignment.substr(0, assignment.find('='))));
        // The kind is given apart from the variable's declared type, so that a test can make the
        // two disagree.
        step.SetKind(kind);
        // Creation succeeds for malformed assignments too; they fail only when the step runs.
        EXPECT_TRUE(Handler().Create(std::move(item)));
        // The local item has been moved from, so the stored step is fetched again; a new step is
        // the last one.
        CItem& added = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
        MathStep{added}.SetMakesResult(result);
        return added;
    }

    bool RunStep(CItem& item) {
        RUN_STRUCT run;
        return Handler().Run(item, run);
    }

    double Double(std::string_view name) {
        double value = -1.0;
        EXPECT_TRUE(Variables().GetDouble(name, value)) << name;
        return value;
    }

    static constexpr StepKind kMath = StepKind::Math;
};

TEST_F(MathStepTest, EachKindOfVariableTakesTheValueOfItsAssignment) {
    AddStep("CIR1", {KindBit::Value}).m_dData1 = 0.25;
    CItem& gauge = AddStep("HOLE", {KindBit::Measurement});
    // A measurement is read from its result slot marked as shown, here 0.5, and not from this 9.0.
    // That makes CIR1 + HOLE 0.25 + 0.5 = 0.75.
    gauge.m_dData1 = 9.0;
    gauge.m_arrResult.resize(2);
    gauge.m_arrResult[1].m_dActual = 0.5;
    gauge.m_arrResult[1].SetOutput(OutputFlag::Shown);
    AddStep("P7", {KindBit::Point}, {7, 8, 9}).m_wStatus = 1;
    const struct {
        const char* assignment;
        VariableKind kind;
        double expected;
    } cases[] = {
        {"X = 2 + 3 * 4", VariableKind::Double, 14},
        {"X = 8 / 2 / 2", VariableKind::Double, 2},
        {"X = 2 * 3 + 4 * 5", VariableKind::Double, 26},
        {"X = CIR1 + HOLE", VariableKind::Double, 0.75},
        {"X = B / 0", VariableKind::Double, 2},
        {"X = B & NEG", VariableKind::Double, 2},
        {"X = NOTHING + 1", VariableKind::Double, 1},
        {"X = SQRT(B)", VariableKind::Double, std::sqrt(2.0)},
        {"X = POW3(B)", VariableKind::Double, 8},
        {"I = 7 / 2", VariableKind::Integer, 4},
        {"I = 2.5 + 1", VariableKind::Integer, 3},
        {"F = 1 | 0 & 0", VariableKind::Logical, 0},
        {"F = P7 & 1", VariableKind::Logical, 1},
    };
    // The less obvious figures: dividing by 0 leaves the left operand, so B / 0 is 2; an unknown
    // name reads as 0. For an integer, 2.5 becomes 2 before 1 is added, giving 3, while 7 / 2 =
    // 3.5 becomes 4. Logical operators go strictly left to right: (1 | 0) & 0 is 0, where binding
    // & first would give 1.
    for (const auto& c : cases) {
        CItem& step = AddMath(c.assignment, c.kind);
        ASSERT_TRUE(RunStep(step)) << c.assignment;
        EXPECT_TRUE(step.IsValid());
        if (c.kind == VariableKind::Logical) {
            int value = -1;
            ASSERT_TRUE(Variables().GetBool("F", value));
            EXPECT_EQ(value, c.expected) << c.assignment;
            // A logical step carries its value as its status, where the numeric kinds use the
            // output.
            EXPECT_EQ(step.m_wStatus, c.expected) << c.assignment;
            continue;
        }
        const double value =
            c.kind == VariableKind::Double ? Double("X") : Variables().GetInt("I")->integer;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.assignment;
        EXPECT_DOUBLE_EQ(MathStep{step}.Output(), c.expected) << c.assignment;
    }

    CItem& point = AddMath("Q = P", VariableKind::Point);
    ASSERT_TRUE(RunStep(point));
    EXPECT_DOUBLE_EQ(Variables().GetPoint("Q")->z, 3.0);
    CItem& position = AddMath("Q = P7", VariableKind::Point);
    ASSERT_TRUE(RunStep(position));
    EXPECT_DOUBLE_EQ(Variables().GetPoint("Q")->y, 8.0);
}

// In millimetres a written number is a length in millimetres, and only that: a sum is kept in
// inches and not divided again, and a factor that is a variable is no length.
TEST_F(MathStepTest, WrittenNumbersAreLengthsInTheUnitShown) {
    ws.Control().SetUnit(LengthUnit::Millimetre);
    const struct {
        const char* assignment;
        double inches;
    } cases[] = {
        {"X = 1 + 2 + 3", 6 / 25.4},      {"X = 5", 5 / 25.4},       {"X = 2 * 3", 6 / 25.4},
        {"X = 2 * 3 + 4 * 5", 26 / 25.4}, {"X = B * 2 + 25.4", 5.0}, {"X = 25.4 - B", -1.0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RunStep(AddMath(c.assignment, VariableKind::Double))) << c.assignment;
        // B * 2 + 25.4 is 2 in times a plain 2, plus 25.4 mm = 1 in, so 5. In 2 * 3 just one
        // factor is converted; converting both would divide by 25.4 twice.
        EXPECT_NEAR(Double("X"), c.inches, 1e-12) << c.assignment;
    }
}

TEST_F(MathStepTest, ACountCountsEveryEvaluation) {
    CItem& count = AddMath("I = I + 1", VariableKind::Integer);
    for (int run = 0; run < 3; ++run)
        ASSERT_TRUE(RunStep(count));
    EXPECT_EQ(Variables().GetInt("I")->integer, 3);
    EXPECT_DOUBLE_EQ(MathStep{count}.Value(), 3.0);
    ws.engine.Update(0);
    EXPECT_EQ(Variables().GetInt("I")->integer, 4);
}

TEST_F(MathStepTest, AStepThatCannotEvaluateFailsAndLeavesItsVariable) {
    Variables().ChangeDouble("X", 1.5);
    // A step that exists but is not valid fails the evaluation, unlike a name that nothing bears,
    // which reads as 0.
    AddStep("GONE", {KindBit::Value}).SetValid(false);
    // Two malformed texts, one operand without a valid value, and two steps whose kind differs
    // from the type of their variable.
    for (const auto& [assignment, kind] : {std::pair{"X = -B", VariableKind::Double},
                                           {"X = X + SQRT(B)", VariableKind::Double},
                                           {"X = GONE + 1", VariableKind::Double},
                                           {"I = X + 1", VariableKind::Double},
                                           {"X = 1", VariableKind::Integer}}) {
        CItem& step = AddMath(assignment, kind);
        EXPECT_FALSE(RunStep(step)) << assignment;
        EXPECT_FALSE(step.IsValid()) << assignment;
        EXPECT_DOUBLE_EQ(Double("X"), 1.5) << assignment;
    }
    Variables().Delete("X");
    EXPECT_FALSE(RunStep(AddMath("X = 1", VariableKind::Double)));
}

TEST_F(MathStepTest, ARunFilesTheValueWhenAskedAlsoAfterAFailure) {
    Variables().ChangeDouble("X", 0.5);
    RunStep(AddMath("X = X * 2", VariableKind::Double, true));
    // The sign before 1 makes this malformed, so X stays at the 1.0 that the first step gave it
    // (0.5 * 2).
    RunStep(AddMath("X = X + -1", VariableKind::Double, true));
    // This sets X to 3 without filing anything; the two results already filed keep their 1.0.
    RunStep(AddMath("X = 3", VariableKind::Double, false));
    ASSERT_EQ(ws.engine.GetResultTotal(), 2);
    EXPECT_DOUBLE_EQ(ws.engine.GetResult(0)->m_dActual, 1.0);
    EXPECT_EQ(ws.engine.GetResult(0)->m_strTitle, "Math");
    // The failed step files the value that it read.
    EXPECT_DOUBLE_EQ(ws.engine.GetResult(1)->m_dActual, 1.0);
}

TEST_F(MathStepTest, TheOperatorSetsItUpInItsDialog) {
    // Stands in for the operator's dialog: true accepts the step, false cancels it. It leaves the
    // variable's name unset, so the "X" expected below has to come from the assignment.
    ws.engine.onSetup = [](CItem& item) {
        MathStep step{item};
        step.SetAssignment("X = B * 3");
        step.SetKind(VariableKind::Double);
        return true;
    };
    ws.Control().outputAtTeach = true;
    ASSERT_NE(ws.engine.Edit(kMath), TeachResult::Refused);
    CItem& step = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    EXPECT_EQ(MathStep{step}.Variable(), "X");
    EXPECT_TRUE(step.Has(KindBit::Value) && step.Has(KindBit::Math));
    // Accepting the dialog evaluates the step at once: 2 * 3 = 6.
    EXPECT_DOUBLE_EQ(Double("X"), 6.0);
    EXPECT_EQ(ws.engine.GetResultTotal(), 1);

    ws.engine.onSetup = [](CItem&) { return false; };
    const int total = ws.engine.GetTotal();
    EXPECT_EQ(ws.engine.Edit(kMath), TeachResult::Refused);
    // A cancelled dialog must leave no half-made step in the program.
    EXPECT_EQ(ws.engine.GetTotal(), total);
}

TEST_F(MathStepTest, TheSetUpListShowsTheValueInItsUnit) {
    ws.Control().SetUnit(LengthUnit::Millimetre);
    Variables().ChangeDouble("X", 0.5);
    CItem& length = AddMath("X = X", VariableKind::Double);
    ASSERT_TRUE(Handler().GetSetup(length, 0));
    // 0.5 in is 12.7 mm, written with four decimals.
    EXPECT_THAT(SetupLines(), ElementsAre(length.m_strName, "X = X", "X = 12.7000"));

    CItem& angle = AddMath("X = X", VariableKind::Double);
    MathStep{angle}.SetValueType(ResultUnit::Angle);
    // Angles are kept in radians and shown in degrees whatever the length unit: 1 rad is 57.2958.
    MathStep{angle}.SetOutput(1.0);
    Handler().GetSetup(angle, 0);
    EXPECT_EQ(SetupLines().back(), "X = 57.2958");

    CItem& truth = AddMath("F = 1", VariableKind::Logical);
    Handler().GetSetup(truth, 0);
    EXPECT_EQ(SetupLines().back(), "F = PASS");

    // With line detail on, the step's line carries the assignment after its name.
    ws.Control().lineDetail = true;
    EXPECT_EQ(Handler().GetString(0, truth), truth.m_strName + " : F = 1");
}

}  // namespace
}  // namespace kep
