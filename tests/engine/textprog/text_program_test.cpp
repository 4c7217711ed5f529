#include "engine/core/control.h"
#include "engine/textprog/commands/command_process.h"
#include "engine/textprog/modifier.h"
#include "engine/textprog/variable_array.h"
#include "engine/tools/finders/tool.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "tests/kit/engine/handler_fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TextProgramTest : public HandlerFixture {
protected:
    bool Open(std::string_view text) {
        return ws.engine.OpenTextProgram(ws.installation.Write("part.pxt", text));
    }
    CVariableArray& Variables() { return ws.engine.GetVariables(); }
    CCommandProcess& Interpreter() { return ws.engine.GetCommandProcess(); }
    bool Line(std::string_view line) { return Interpreter().Convert(ws.engine, line, 0); }

    static constexpr double kMm = 1.0 / 25.4;
    /// Points of a millimetre program whose figures are worked by hand: a circle through A1, A2 and
    /// A3 at (25, 10), (20, 15) and (15, 10) has its centre at (20, 10) and a diameter of 10; A1
    /// and A3 are 10 apart; the lines from Q1 at (0, 0) to Q2 at (10, 0) and to Q3 at (10, 10) meet
    /// at 45 degrees.
    void AddWorkedPoints() {
        ws.Control().SetUnit(LengthUnit::Millimetre);
        AddStep("A1", {KindBit::Point}, {25 * kMm, 10 * kMm, 0});
        AddStep("A2", {KindBit::Point}, {20 * kMm, 15 * kMm, 0});
        AddStep("A3", {KindBit::Point}, {15 * kMm, 10 * kMm, 0});
        AddStep("Q1", {KindBit::Point}, {0, 0, 0});
        AddStep("Q2", {KindBit::Point}, {10 * kMm, 0, 0});
        AddStep("Q3", {KindBit::Point}, {10 * kMm, 10 * kMm, 0});
    }
};

TEST_F(TextProgramTest, DeclaresAssignsAndComputesWithTheFixedRules) {
    ASSERT_TRUE(
        Open("UNIT 1\n"
             "DIM BASE AS DOUBLE\n"
             "DIM POINTS AS INTEGER\n"
             "DIM N AS INTEGER\n"
             "BASE=25.4\n"
             "POINTS=-2.5\n"
             "N=3\n"
             "N=N+1\n"
             "BASE=-BASE+BASE\n"));
    double base = -1.0;
    int points = 0;
    int n = 0;
    ASSERT_TRUE(Variables().GetDouble("BASE", base));
    ASSERT_TRUE(Variables().GetInt("POINTS", points));
    ASSERT_TRUE(Variables().GetInt("N", n));
    EXPECT_FALSE(Variables().LookupDouble("B"));
    EXPECT_EQ(points, -2);
    EXPECT_EQ(n, 4);
    EXPECT_DOUBLE_EQ(base, 0.0);
}

// The worked points; besides, A1 and A3 have their middle at (20, 10).
TEST_F(TextProgramTest, AMillimetreProgramGivesTheFiguresOfAHandCalculation) {
    AddWorkedPoints();
    // The steps that the points stand for are in the program already, so the lines are given one by
    // one as a conversion reads them. Lengths and angles are kept in inches and radians.
    for (const char* line :
         {"UNIT 1", "C1 = FEATURE.CIRCLE 0,0,0,MCS,A1,A2,A3", "K1 = FEATURE.LINE 0,0,0,MCS,Q1,Q2",
          "K2 = FEATURE.LINE 0,0,0,MCS,Q1,Q3", "M1 = MEASURE.CIRCLE 0,0,0,0,10,0.01,0.01,MCS,C1",
          "D1 = MEASURE.DISTANCE 0,0,0,0,9.95,0.05,0.05,MCS,A1,A3",
          "N1 = MEASURE.ANGLE 0,0,0,0,45,0.5,0.5,MCS,K1,K2", "K3 = FEATURE.LINE 0,0,0,MCS,A1,A2",
          "X1 = CONSTRUCTION.INTERSECT 0,0,0,MCS,K1,K3",
          "X2 = CONSTRUCTION.BISECT 0,0,0,MCS,A1,A3"})
        ASSERT_TRUE(Line(line)) << line << testing::PrintToString(ws.desktop.TakeMessages());
    const CItem& circle = ws.Item("C1");
    EXPECT_NEAR(circle.m_dPoint[0], 20 * kMm, 1e-12);
    EXPECT_NEAR(circle.m_dPoint[1], 10 * kMm, 1e-12);
    // The line through (25, 10) and (20, 15) is y = 35 - x.
    EXPECT_NEAR(ws.Item("X1").m_dPoint[0], 35 * kMm, 1e-12);
    EXPECT_NEAR(ws.Item("X1").m_dPoint[1], 0, 1e-12);
    EXPECT_NEAR(ws.Item("X2").m_dPoint[0], 20 * kMm, 1e-12);
    EXPECT_NEAR(ws.Item("X2").m_dPoint[1], 10 * kMm, 1e-12);

    const auto slot = [&](const CItem& item) -> const CResult& {
        const auto shown = std::ranges::find_if(
            item.m_arrResult, [](const CResult& r) { return r.GetOutput(OutputFlag::Shown); });
        EXPECT_NE(shown, item.m_arrResult.end()) << item.m_strName;
        return *shown;
    };
    const CResult& diameter = slot(ws.Item("M1"));
    EXPECT_NEAR(diameter.m_dActual, 10 * kMm, 1e-12);
    EXPECT_NEAR(diameter.m_dNominal, 10 * kMm, 1e-12);
    EXPECT_NEAR(diameter.m_dPlus, 0.01 * kMm, 1e-12);

    const CResult& distance = slot(ws.Item("D1"));
    EXPECT_NEAR(distance.m_dActual, 10 * kMm, 1e-12);
    EXPECT_NEAR(distance.m_dNominal, 9.95 * kMm, 1e-12);
    EXPECT_NEAR(distance.m_dMinus, 0.05 * kMm, 1e-12);

    const CItem* angle = nullptr;
    for (int n = 0; n < ws.engine.GetTotal(); ++n)
        if (ws.engine.GetItem(n)->m_wKind == StepKind::MeasureAngle)
            angle = ws.engine.GetItem(n);
    ASSERT_NE(angle, nullptr);
    const CResult& degrees = slot(*angle);
    EXPECT_NEAR(degrees.m_dActual, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(degrees.m_dNominal, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(degrees.m_dPlus, 0.5 * std::numbers::pi / 180, 1e-12);
}

// A step is judged against the tolerances of its line as soon as the line is read, so that the
// program does not show a verdict before the part is measured that its first run would not give.
// On the worked points, each verdict holds at its limit and fails a thousandth beyond it.
TEST_F(TextProgramTest, AMeasureLineJudgesItsStepAgainstItsOwnTolerances) {
    AddWorkedPoints();
    ws.Control().displayDigits = 3;
    for (const char* line :
         {"UNIT 1", "K1 = FEATURE.LINE 0,0,0,MCS,Q1,Q2", "K2 = FEATURE.LINE 0,0,0,MCS,Q1,Q3"})
        ASSERT_TRUE(Line(line)) << line;
    const struct {
        const char* line;
        bool passes;
    } cases[] = {
        {"D1 = MEASURE.DISTANCE 0,0,0,1,9.95,0.05,0.05,MCS,A1,A3", true},
        {"D2 = MEASURE.DISTANCE 0,0,0,1,9.949,0.05,0.05,MCS,A1,A3", false},
        {"D3 = MEASURE.DISTANCE 0,0,0,1,10.05,0.05,0.05,MCS,A1,A3", true},
        {"D4 = MEASURE.DISTANCE 0,0,0,1,10.051,0.05,0.05,MCS,A1,A3", false},
        {"N1 = MEASURE.ANGLE 0,0,0,1,45.5,0.5,0.5,MCS,K1,K2", true},
        {"N2 = MEASURE.ANGLE 0,0,0,1,45.501,0.5,0.5,MCS,K1,K2", false},
    };
    for (const auto& [line, passes] : cases) {
        ASSERT_TRUE(Line(line)) << line;
        // The angle takes a name of its own: the step is the last one.
        const CItem& step = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
        EXPECT_EQ(step.Succeeded(), passes) << line;
    }
    // A line that names a measurement already there judges it again against its new tolerances.
    ASSERT_TRUE(Line("D1 = MEASURE.DISTANCE 0,0,0,10.2,0.1,0.1,0,MCS,A1,A3"));
    EXPECT_FALSE(ws.Item("D1").Succeeded());
    ASSERT_TRUE(Line("D1 = MEASURE.DISTANCE 0,0,0,10.1,0.1,0.1,0,MCS,A1,A3"));
    EXPECT_TRUE(ws.Item("D1").Succeeded());
}

TEST_F(TextProgramTest, TheProgramsOwnLinesSetTheResultFileAndDeclareVariables) {
    CONTROL_STRUCT& control = ws.Control();
    ASSERT_TRUE(Line("ResultFormat 1"));
    EXPECT_EQ(control.resultFormat, 1);
    // A new name restarts the count of runs; the same name again does not.
    for (const char* line : {"RESULTNAME Shaft A", "RESULTPATH /parts/shaft"}) {
        ws.engine.SetRunCounter(7);
        ASSERT_TRUE(Line(line));
        EXPECT_EQ(ws.engine.GetRunCounter(), 1) << line;
        ws.engine.SetRunCounter(7);
        ASSERT_TRUE(Line(line));
        EXPECT_EQ(ws.engine.GetRunCounter(), 7) << line;
    }
    // For this text program's runs only; the operator's own stay for the next program.
    const CONTROL_STRUCT standing;
    EXPECT_EQ(control.textProgramResultName, "Shaft A");
    EXPECT_EQ(ws.engine.GetResultFolder(), "/parts/shaft");
    EXPECT_EQ(control.resultFileName, standing.resultFileName);
    EXPECT_EQ(control.resultFolder, standing.resultFolder);
    ws.engine.FileNew();
    EXPECT_EQ(
        std::filesystem::weakly_canonical(ws.engine.GetResultFolder()),
        std::filesystem::weakly_canonical(RealPath(standing.resultFolder, ws.engine.GetPath())));

    // An unknown type fails a conversion; a line executed at once declares nothing and goes on.
    EXPECT_FALSE(Line("DIM WIDTH AS FLOAT"));
    EXPECT_TRUE(Interpreter().Exec(ws.engine, "DIM WIDTH AS FLOAT", 0));
    EXPECT_EQ(Variables().LookUp("WIDTH"), VariableKind::None);
    EXPECT_FALSE(Line("DIM WIDTH DOUBLE"));
    EXPECT_FALSE(Interpreter().Exec(ws.engine, "DIM WIDTH DOUBLE", 0));
    // Executed, the name is taken in capitals.
    ASSERT_TRUE(Interpreter().Exec(ws.engine, "  dim gap as double", 0));
    EXPECT_EQ(Variables().LookUp("GAP"), VariableKind::Double);
    ASSERT_TRUE(Line("DIM Ok AS BOOL"));
    EXPECT_EQ(Variables().LookUp("Ok"), VariableKind::Logical);
}

// A light level is written back only when it changed and names a channel of the four.
TEST_F(TextProgramTest, AnUpdateLineWritesALightLevelBackOnlyWhenItChanged) {
    ASSERT_TRUE(Open("DIM BACK AS INTEGER\nBACK=0\nUPDATE.VARIABLE BACK=GETLIGHT T1,1\n"));
    CItem& tool = AddStep("T1", {KindBit::Point});
    tool.m_wKind = StepKind::Tool;
    tool.m_wLight[1] = 45;
    for (const char* bad :
         {"UPDATE.VARIABLE BACK=GETLIGHT T1,4", "UPDATE.VARIABLE BACK=GETLIGHT T1,-1",
          "UPDATE.VARIABLE BACK=GETLIGHT NOWHERE,1", "UPDATE.VARIABLE LOST=GETLIGHT T1,1"})
        EXPECT_FALSE(Interpreter().Update(ws.engine, bad, 2)) << bad;
    const char* line = "UPDATE.VARIABLE BACK=GETLIGHT T1,1";
    ASSERT_TRUE(Interpreter().Update(ws.engine, line, 2));
    EXPECT_EQ(Variables().GetInt("BACK")->integer, 45);
    EXPECT_EQ(ws.engine.GetTextProgramLine(1), "BACK=45");
    EXPECT_FALSE(Interpreter().Update(ws.engine, line, 2)) << "the level is the same";
}

TEST_F(TextProgramTest, AssignmentsTakeLengthsInTheUnitOfTheProgram) {
    Variables().AddDouble("D", 7.0);
    Variables().AddInt("N", 0);
    Variables().AddPoint("P", 0.0, 0.0, 3.0);
    ASSERT_TRUE(Line("UNIT 1"));
    ASSERT_TRUE(Line("D=25.4"));
    ASSERT_TRUE(Line("N=25.4"));
    ASSERT_TRUE(Line("P=25.4,50.8"));
    double d = 0;
    ASSERT_TRUE(Variables().GetDouble("D", d));
    EXPECT_DOUBLE_EQ(d, 1.0);
    EXPECT_EQ(Variables().GetInt("N")->integer, 25);
    const auto* p = Variables().GetPoint("P");
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->x, 1.0);
    EXPECT_DOUBLE_EQ(p->y, 2.0);
    EXPECT_DOUBLE_EQ(p->z, 3.0) << "a coordinate not given stays";

    // A quotient by 0 leaves the variable; a first operand with a minus sign fails the line.
    ASSERT_TRUE(Line("MATH D=D/0"));
    ASSERT_TRUE(Variables().GetDouble("D", d));
    EXPECT_DOUBLE_EQ(d, 1.0);
    EXPECT_FALSE(Line("MATH D=-D+1"));
    ASSERT_TRUE(Variables().GetDouble("D", d));
    EXPECT_DOUBLE_EQ(d, 1.0);
    ASSERT_TRUE(Line("N=-2.5"));
    EXPECT_EQ(Variables().GetInt("N")->integer, -2);
    ws.desktop.TakeMessages();
}

TEST_F(TextProgramTest, TheUnitBelongsToEachConversion) {
    ASSERT_TRUE(Open("UNIT 1\n"));
    EXPECT_DOUBLE_EQ(Interpreter().GetUnit(), 25.4);
    ASSERT_TRUE(Open("DIM X AS DOUBLE\nX=2\n"));
    double x = 0.0;
    ASSERT_TRUE(Variables().GetDouble("X", x));
    EXPECT_DOUBLE_EQ(x, 2.0);
}

// The lines stay loaded, and so do the steps of the lines before the bad one. The bad line is
// named once, counted from 1 as an editor counts it.
TEST_F(TextProgramTest, ABadLineIsReportedOnceWithItsNumberAndTheOpenFails) {
    EXPECT_FALSE(
        Open("; a comment\n"
             "B1 = FEATURE.CREATEPOINTBUFFER\n"
             "\n"
             "  FEATURE.POINT 0,0,0,MCS,NOWHERE\n"
             "B2 = FEATURE.CREATEPOINTBUFFER\n"));
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("Error at line 4:   FEATURE.POINT 0,0,0,MCS,NOWHERE"));
    EXPECT_EQ(Interpreter().GetMessage(), "Feature does not exist!");
    EXPECT_EQ(ws.engine.GetTextProgramTotal(), 5);
    EXPECT_EQ(ws.StepNames(), std::vector<std::string>{"B1"});
    EXPECT_FALSE(ws.engine.IfOffline());

    EXPECT_FALSE(Open("FEATURE.POINT 0,0,0,MCS,NOWHERE\n"));
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("Error at line 1: FEATURE.POINT 0,0,0,MCS,NOWHERE"));
}

TEST_F(TextProgramTest, ALineTheLanguageDoesNotHaveIsNamedWhereOneCarriedOutAtTheRunIsPassedOver) {
    // Lines of the groups carried out at the run make no step.
    EXPECT_TRUE(Open("Program.End()\nExcel.NewCell()\nImage.Capture()\n"));
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_TRUE(ws.StepNames().empty());

    for (const char* line : {"Program.Bogus()", "Excel.MoveTo(1, 2)", "MsgBox(\"hello\")"}) {
        EXPECT_FALSE(Open(std::string{"Program.End()\n"} + line + "\n")) << line;
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    ElementsAre(fmt::format("Error at line 2: {}", line)));
    }
}

TEST_F(TextProgramTest, KeywordsCountOnlyInTheCommandWord) {
    AddStep("P1", {KindBit::Point});
    AddStep("P2", {KindBit::Point}, {1, 0, 0});
    // A name with another group's match text, with ".POINT", with "END" or "UPDATE.".
    EXPECT_TRUE(Line("MEASURE.P = FEATURE.LINE 0,0,0,MCS,P1,P2"));
    EXPECT_TRUE(Line("END1 = FEATURE.LINE 0,0,0,MCS,P1,P2"));
    EXPECT_TRUE(Line("A.POINTS = FEATURE.LINE 0,0,0,MCS,P1,P2"));
    EXPECT_FALSE(ws.engine.IfNeedUpdateTextProgram());
    for (const char* name : {"MEASURE.P", "END1", "A.POINTS"})
        EXPECT_EQ(ws.Item(name).m_wKind, StepKind::Line) << name;
}

TEST_F(TextProgramTest, AMathLineNamesItsStepAndAssignsItsVariable) {
    Variables().AddInt("N", 0);
    ASSERT_TRUE(Line("R1 = CONSTRUCTION.MATH N = N + 1"));
    const CItem& step = ws.Item("R1");
    EXPECT_EQ(step.m_strText, "N = N + 1");
    EXPECT_EQ(step.m_strTitle, "N");
    EXPECT_EQ(step.m_strRefName, "MCS");
    ASSERT_TRUE(Line("CONSTRUCTION.MATH N = 2"));
    EXPECT_EQ(ws.Item("CONSTRUCTION.MATH N").m_strText, "N = 2");
    // No "=": the line fails, and leaves the error of the line before.
    EXPECT_FALSE(Line("CONSTRUCTION.BISECT 0,0,0,MCS,NOWHERE,N"));
    EXPECT_FALSE(Line("CONSTRUCTION.MATH N + 1"));
    EXPECT_EQ(Interpreter().GetMessage(), "Feature does not exist!");
    ws.desktop.TakeMessages();
}

TEST_F(TextProgramTest, AToolLineSetsUpTheToolOfItsStepAsWritten) {
    Variables().AddInt("W", 60);
    ASSERT_TRUE(Line("T1 = TOOL.EDGE 1, 5, 2, 120, -40, W, 20, -90, 1, 5, 10, 3 \"Look here\""));
    const CTool& tool = *ws.engine.GetTool(ws.Item("T1").m_dwTool);
    const Point centre = ws.engine.GetImageCenter();
    EXPECT_EQ(tool.m_wType, ToolType::Edge);
    EXPECT_EQ(tool.GetPos(), (Point{centre.x + 120, centre.y + 40}));
    // The step keeps the tool where it was placed.
    EXPECT_EQ(tool.GetCenter(), ToEdge(tool.GetPos()));
    EXPECT_EQ(tool.m_wSizeX, 60);
    EXPECT_EQ(tool.m_wSizeY, 20);
    // -90 degrees, a quarter turn clockwise, and not a command to turn by a step.
    EXPECT_DOUBLE_EQ(tool.m_dDirection, 6.0);
    EXPECT_EQ(tool.GetRank(), (BytePair{3, 7}));
    EXPECT_EQ(tool.m_wInterval, 5);
    EXPECT_DOUBLE_EQ(tool.m_dOutlier, 10.0);

    EXPECT_FALSE(Line("T2 = TOOL.CROSSHAIR 0, 1, 2, 10"));
    EXPECT_EQ(Interpreter().GetMessage(), "No enough parameters");
    EXPECT_FALSE(Line("TOOL.CROSSHAIR 0, 1, 2, 10, 20"));
    EXPECT_EQ(Interpreter().GetMessage(), "No name assign");
    ws.desktop.TakeMessages();
}

TEST_F(TextProgramTest, UpdatingModifiersRewritesOnlyTheirLines) {
    ASSERT_TRUE(
        Open("DIM GAP AS DOUBLE\n"
             "DIM N AS INTEGER\n"
             "   \n"
             "  ; the count of teeth\n"
             "GAP=0.25\n"
             "N=7\n"
             "MODIFY.VARIABLE GAP, Gap width\n"
             "MODIFY.VARIABLE N, Count\n"));
    CModifierArray& modifiers = ws.engine.GetModifierArray();
    ASSERT_EQ(modifiers.GetSize(), 2);
    EXPECT_EQ(modifiers.GetDoubleModifier(0)->feature, "Gap width");
    modifiers.SetValue(0, 1.5);
    modifiers.SetFlag(1, 9);
    ASSERT_TRUE(ws.engine.UpdateModifier(false));
    const auto lines = ReadLines(ws.installation / "part.pxt");
    ASSERT_TRUE(lines);
    EXPECT_THAT(*lines, ElementsAre("DIM GAP AS DOUBLE", "DIM N AS INTEGER", "   ",
                                    "  ; the count of teeth", "GAP=1.50000", "N=9",
                                    "MODIFY.VARIABLE GAP, Gap width", "MODIFY.VARIABLE N, Count"));
    // Read with bare line feeds, written with carriage return and line feed.
    const auto bytes = ReadFile(ws.installation / "part.pxt");
    ASSERT_TRUE(bytes);
    const std::string written(bytes->begin(), bytes->end());
    EXPECT_TRUE(written.starts_with("DIM GAP AS DOUBLE\r\nDIM N AS INTEGER\r\n   \r\n")) << written;
}

// A modifier's value goes back into its line as the program's own unit writes it: reals with five
// decimals, rounded, times the inch factor of a millimetre program; whole numbers and yes/no as
// they are. A modifier without a line of its own leaves the text alone.
TEST_F(TextProgramTest, ModifiersWriteTheirValuesRoundedAndInTheProgramsUnit) {
    ASSERT_TRUE(
        Open("UNIT 1\n"
             "DIM GAP AS DOUBLE\n"
             "DIM FINE AS DOUBLE\n"
             "DIM ON AS BOOLEAN\n"
             "DIM OFF AS BOOLEAN\n"
             "DIM LOOSE AS DOUBLE\n"
             "GAP=2\n"
             "FINE=1\n"
             "ON=0\n"
             "OFF=1\n"
             "MODIFY.VARIABLE GAP, Gap\n"
             "MODIFY.VARIABLE FINE, Fine\n"
             "MODIFY.VARIABLE ON, On\n"
             "MODIFY.VARIABLE OFF, Off\n"
             "MODIFY.VARIABLE LOOSE, Never assigned\n"));
    const std::size_t steps = ws.StepNames().size();
    CModifierArray& modifiers = ws.engine.GetModifierArray();
    ASSERT_EQ(ws.engine.GetModifierArraySize(), 5);
    EXPECT_EQ(ws.engine.GetModifier(-1), nullptr);
    EXPECT_EQ(ws.engine.GetModifier(5), nullptr);
    // Read in millimetres, kept in inches.
    EXPECT_DOUBLE_EQ(modifiers.GetModifier(0)->value, 2.0 / 25.4);
    EXPECT_EQ(modifiers.GetModifier(4)->index, -1);

    modifiers.SetValue(0, 0.1);               // 2.54 mm
    modifiers.SetValue(1, 1.2345678 / 25.4);  // 1.2345678 mm, rounded to 1.23457
    modifiers.SetFlag(2, 1);
    modifiers.SetFlag(3, 0);
    modifiers.SetValue(4, 9.0);
    ASSERT_TRUE(ws.engine.UpdateModifier(false));
    const auto lines = ReadLines(ws.installation / "part.pxt");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 15U);
    EXPECT_THAT(std::vector(lines->begin() + 6, lines->begin() + 10),
                ElementsAre("GAP=2.54000", "FINE=1.23457", "ON=1", "OFF=0"));
    EXPECT_EQ((*lines)[5], "DIM LOOSE AS DOUBLE");
    EXPECT_EQ(ws.StepNames().size(), steps);

    // A line number outside the text changes nothing.
    for (const int index : {-1, 15, 99}) {
        modifiers.SetIndex(0, index);
        modifiers.SetValue(0, 1.0);
        ASSERT_TRUE(ws.engine.UpdateModifier(false));
        EXPECT_EQ(ReadLines(ws.installation / "part.pxt"), lines) << index;
    }
}

}  // namespace
}  // namespace kep
