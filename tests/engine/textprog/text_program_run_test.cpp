// Text programs on their whole way: written, converted, run on a part in the simulated machine,
// and written back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/item.h"
#include "engine/textprog/modifier.h"
#include "engine/textprog/variable_array.h"
#include "engine/tools/finders/tool.h"
#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

/// A plate from x = 10 to 30 mm and y = 10 to 20 mm, with holes of 3 and 2 mm 8 mm apart.
Part Plate() {
    return Part{}
        .Plate({20.0_mm, 15.0_mm}, 20.0_mm, 10.0_mm)
        .Hole({16.0_mm, 15.0_mm}, 3.0_mm)
        .Hole({24.0_mm, 15.0_mm}, 2.0_mm);
}

/// Names that hold keywords of the language, a prompt that names a group, and a variable in a
/// tool's values: the second hole's tool reaches out to RING pixels.
constexpr std::string_view kPlateProgram =
    "; two holes in a plate, in millimetres\r\n"
    "PROGRAM\r\n"
    "UNIT 1\r\n"
    "RESULTFORMAT 1\r\n"
    "DIM RING AS INTEGER\r\n"
    "DIM PITCH AS DOUBLE\r\n"
    "DIM POINTS AS INTEGER\r\n"
    "RING=125\r\n"
    "PITCH=0\r\n"
    "MODIFY.VARIABLE RING, Ring width\r\n"
    "CONTROL.LIGHTS 0, 60, 0\r\n"
    "CONTROL.MOVEALLABS 16, 15, 0\r\n"
    "EDGE1 = TOOL.CIRCLE 0, 0, 2, 0, 0, 125, 175, 0, 0, 1, 0\r\n"
    "CONTROL.MOVEINC 0, 8\r\n"
    "H2 = TOOL.CIRCLE 0, 0, 2, 0, 0, 75, RING, 0, 0, 1, 0\r\n"
    "CONTROL.MOVEALLABS 10, 13, 0\r\n"
    "END1 = TOOL.EDGE 0, 0, 2, 0, 0, 60, 20, 0, 0, 1, 0 \"Focus the image. UPDATE.\"\r\n"
    "CONTROL.MOVEABS 1, 17\r\n"
    "E2 = TOOL.EDGE 0, 0, 2, 0, 0, 60, 20, 0, 0, 1, 0\r\n"
    "A.POINTS = FEATURE.LINE 0,0,0,MCS,END1,E2\r\n"
    "F1 = CONSTRUCTION.FRAME 0,0,0,MCS,EDGE1,H2\r\n"
    "D1 = MEASURE.DISTANCE 0,0,3,1,8,0.05,0.05,F1,EDGE1,H2\r\n"
    "P2 = MEASURE.POINT 0,0,0,1,8,0.01,0.01,F1,H2\r\n"
    "G1 = CONSTRUCTION.MATH PITCH = D1 - 5\r\n"
    "C1 = MEASURE.CIRCLE 0,0,0,1,3,0.02,0.02,F1,EDGE1\r\n"
    "END\r\n";

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream{line};
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

class TextProgramRun : public testing::Test {
protected:
    TextProgramRun() {
        ws.Control().SetUnit(LengthUnit::Millimetre);
        ws.Control().displayDigits = 3;
        ws.StandAt(1.0, 1.0);
    }

    std::filesystem::path Write(std::string_view text) {
        return ws.installation.Write("Program/plate.pxt", text);
    }

    std::vector<std::string> Lines() const { return Read("Program/plate.pxt"); }
    std::vector<std::string> Read(const std::string& file) const {
        return ReadLines(ws.installation / file).value_or(std::vector<std::string>{});
    }

    /// The part lies a little off and turned, so that nothing is found where it was written.
    void MovePart() {
        ws.Place(Plate().Moved({0.1_mm, -0.05_mm}).Turned(1.0_deg, {20.1_mm, 14.95_mm}));
    }

    Workstation ws{Plate()};
};

TEST_F(TextProgramRun, AMillimetreProgramMeasuresThePartAndWritesItsTable) {
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(kPlateProgram)));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    EXPECT_THAT(ws.StepNames(),
                ElementsAre("EDGE1", "H2", "END1", "E2", "A.POINTS", "F1", "D1", "P2", "G1", "C1"));
    EXPECT_EQ(ws.engine.GetTool(ws.Item("EDGE1").m_dwTool)->m_wType, ToolType::Circle);
    EXPECT_EQ(ws.Item("A.POINTS").m_wKind, StepKind::Line);
    EXPECT_FALSE(ws.engine.IfNeedUpdateTextProgram());

    MovePart();
    ASSERT_TRUE(ws.Run());
    const std::vector<std::string> table = Read("Result/result.txt");
    ASSERT_EQ(table.size(), 3U);
    EXPECT_THAT(Words(table[1]), ElementsAre("D1", "P2", "G1", "C1"));
    // The holes' distance, the second one's x in the frame through both, that less 5 mm, and the
    // first one's diameter.
    EXPECT_THAT(Words(table[2]), ElementsAre("8.000", "8.000", "3.000", "3.000"));
    for (int n = 0; n < ws.engine.GetResultTotal(); ++n)
        EXPECT_TRUE(ws.engine.GetResult(n)->Passed()) << ws.engine.GetResult(n)->m_strName;
    double pitch = 0.0;
    ASSERT_TRUE(ws.engine.GetVariables().GetDouble("PITCH", pitch));
    EXPECT_NEAR(pitch, 3.0_mm, 0.1 * ws.PixelSize());
}

// Each verdict holds at its limit and fails a thousandth beyond it, in the unit of the program: the
// holes stand 8 mm apart, and the plate's edge is square to the line through them. Written as a
// program writes them, the lines give no source case ("0,0,0"): the sources decide it.
TEST_F(TextProgramRun, MeasureLinesAreJudgedAtTheirLimitsOnEveryRun) {
    std::string text{kPlateProgram};
    text.insert(text.find("END\r\n"),
                "D2 = MEASURE.DISTANCE 0,0,3,1,7.95,0.05,0.05,F1,EDGE1,H2\r\n"
                "D3 = MEASURE.DISTANCE 0,0,3,1,8.05,0.05,0.049,F1,EDGE1,H2\r\n"
                "Q1 = FEATURE.POINT 0,0,0,MCS,EDGE1\r\n"
                "Q2 = FEATURE.POINT 0,0,0,MCS,H2\r\n"
                "D4 = MEASURE.DISTANCE 0,0,0,1,8,0.001,0.001,MCS,Q1,Q2\r\n"
                "K1 = FEATURE.LINE 0,0,0,MCS,EDGE1,H2\r\n"
                "N1 = MEASURE.ANGLE 0,0,0,1,89.9,0.1,0.1,MCS,A.POINTS,K1\r\n"
                "N2 = MEASURE.ANGLE 0,0,0,1,90.2,0.1,0.1,MCS,A.POINTS,K1\r\n");
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(text)));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    for (int run = 0; run < 2; ++run) {
        MovePart();
        ASSERT_TRUE(ws.Run());
        const std::vector<std::string> table = Read("Result/result.txt");
        ASSERT_EQ(table.size(), 3U + run);
        EXPECT_THAT(Words(table[1]),
                    ElementsAre("D1", "P2", "G1", "C1", "D2", "D3", "D4", "Angle1", "Angle2"));
        const std::vector<std::string> values = Words(table.back());
        ASSERT_EQ(values.size(), 9U);
        EXPECT_THAT(std::vector(values.begin(), values.begin() + 7),
                    ElementsAre("8.000", "8.000", "3.000", "3.000", "8.000", "8.000", "8.000"));
        // The acute angle, clockwise from the edge to the line through the holes.
        for (const std::string& angle : {values[7], values[8]})
            EXPECT_NEAR(std::abs(ToDouble(angle)), 90.0, 0.01) << angle;
        std::vector<bool> passed;
        for (int n = 0; n < ws.engine.GetResultTotal(); ++n)
            passed.push_back(ws.engine.GetResult(n)->Passed());
        EXPECT_THAT(passed, ElementsAre(true, true, true, true, true, false, true, true, false));
    }
}

// A relative tool's offset is a length in the program's unit: in this millimetre program the
// tool stands 8 mm along X from where the first hole (3 mm) is found, on the moved part, and so
// finds the second (2 mm).
TEST_F(TextProgramRun, AMillimetreRelativeToolFindsTheHoleItsOffsetNames) {
    std::string text{kPlateProgram};
    text.insert(text.find("END\r\n"),
                "R2 = TOOLREL.CIRCLE 0, 0, 2, 0, 0, 75, 125, 0, 0, 1, 0, 8, 0, 0, EDGE1\r\n");
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(text)));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    ASSERT_EQ(ws.Item("R2").m_wKind, StepKind::RelativeTool);
    MovePart();
    ASSERT_TRUE(ws.Run());
    EXPECT_TRUE(ws.Item("R2").IsValid());
    const CTool& found = *ws.engine.GetTool(ws.Item("R2").m_dwTool);
    EXPECT_NEAR(found.m_dCenterZ, 2.0_mm, 0.01_mm);
}

// A loop's shift is a length in the program's unit too: in millimetres, the second pass of a
// loop shifted 8 mm along X measures the second hole, so the diameters add up to 3 + 2 mm.
TEST_F(TextProgramRun, AMillimetreLoopShiftsEachPassByItsMillimetres) {
    ASSERT_TRUE(
        ws.engine.OpenTextProgram(Write("PROGRAM\r\n"
                                        "UNIT 1\r\n"
                                        "DIM SUM AS DOUBLE\r\n"
                                        "SUM=0\r\n"
                                        "CONTROL.LIGHTS 0, 60, 0\r\n"
                                        "CONTROL.MOVEALLABS 16, 15, 0\r\n"
                                        "AUXILIARY.DO\r\n"
                                        "H1 = TOOL.CIRCLE 0, 0, 2, 0, 0, 75, 175, 0, 0, 1, 0\r\n"
                                        "C1 = MEASURE.CIRCLE 0,0,0,1,2.5,0.6,0.6,MCS,H1\r\n"
                                        "G1 = CONSTRUCTION.MATH SUM = SUM + C1\r\n"
                                        "AUXILIARY.WHILE 2,8,0,0\r\n"
                                        "END\r\n")));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    MovePart();
    ASSERT_TRUE(ws.Run());
    double sum = 0.0;
    ASSERT_TRUE(ws.engine.GetVariables().GetDouble("SUM", sum));
    EXPECT_NEAR(sum, 5.0_mm, 0.01_mm);
}

// A size takes the value of a Math step and is judged against its line's tolerances like any
// other measurement: the pitch less 5 mm is 3 mm, which passes at its upper limit and fails a
// thousandth past its lower one.
TEST_F(TextProgramRun, ASizeLineIsJudgedAgainstItsTolerances) {
    std::string text{kPlateProgram};
    text.insert(text.find("END\r\n"),
                "S1 = MEASURE.SIZE 0,0,0,1,2.95,0.05,0.05,MCS,G1\r\n"
                "S2 = MEASURE.SIZE 0,0,0,1,3.05,0.05,0.049,MCS,G1\r\n");
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(text)));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    for (const std::string_view name : {"S1", "S2"}) {
        const CItem& size = ws.Item(name);
        ASSERT_EQ(size.m_wKind, StepKind::MeasureSize) << name;
        ASSERT_EQ(size.m_arrResult.size(), 1U) << name;
        EXPECT_TRUE(MeasureStep{size}.IsToleranced()) << name;
        EXPECT_NEAR(size.m_arrResult[0].m_dPlus, 0.05_mm, 1e-12) << name;
    }
    EXPECT_NEAR(ws.Item("S1").m_arrResult[0].m_dNominal, 2.95_mm, 1e-12);
    EXPECT_NEAR(ws.Item("S2").m_arrResult[0].m_dMinus, 0.049_mm, 1e-12);
    for (int run = 0; run < 2; ++run) {
        MovePart();
        ASSERT_TRUE(ws.Run());
        std::vector<std::pair<std::string, bool>> verdicts;
        for (int n = 0; n < ws.engine.GetResultTotal(); ++n)
            verdicts.emplace_back(ws.engine.GetResult(n)->m_strName,
                                  ws.engine.GetResult(n)->Passed());
        EXPECT_THAT(verdicts, testing::IsSupersetOf({std::pair<std::string, bool>{"S1", true},
                                                     std::pair<std::string, bool>{"S2", false}}));
        EXPECT_FALSE(ws.Item("S2").Succeeded());
    }
}

// A branch on a measurement is taken when it passed: the holes' distance passes, and a distance
// judged against 8.05 mm fails.
TEST_F(TextProgramRun, AnIfLineBranchesOnTheVerdictOfTheRun) {
    std::string text{kPlateProgram};
    text.insert(text.find("RING=125"), "DIM A AS DOUBLE\r\nDIM B AS DOUBLE\r\n");
    text.insert(text.find("END\r\n"),
                "D3 = MEASURE.DISTANCE 0,0,3,1,8.05,0.01,0.01,F1,EDGE1,H2\r\n"
                "AUXILIARY.IF 0,0,0,MCS,D1\r\n"
                "G2 = CONSTRUCTION.MATH A = 1\r\n"
                "AUXILIARY.ELSE\r\n"
                "G3 = CONSTRUCTION.MATH A = 2\r\n"
                "AUXILIARY.ENDIF\r\n"
                "AUXILIARY.IF 0,0,0,MCS,D3\r\n"
                "G4 = CONSTRUCTION.MATH B = 1\r\n"
                "AUXILIARY.ELSE\r\n"
                "G5 = CONSTRUCTION.MATH B = 2\r\n"
                "AUXILIARY.ENDIF\r\n");
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(text)));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    MovePart();
    ASSERT_TRUE(ws.Run());
    double a = 0;
    double b = 0;
    ASSERT_TRUE(ws.engine.GetVariables().GetDouble("A", a));
    ASSERT_TRUE(ws.engine.GetVariables().GetDouble("B", b));
    // Written numbers are lengths in the unit of the program.
    EXPECT_NEAR(a, 1.0_mm, 1e-12);
    EXPECT_NEAR(b, 2.0_mm, 1e-12);
}

TEST_F(TextProgramRun, AfterARunTheUpdateLinesRewriteOnlyTheLinesOfTheirVariables) {
    std::string text{kPlateProgram};
    text.insert(text.find("END\r\n"),
                "UPDATE.VARIABLE BACK=GETLIGHT H2,1\r\n"
                "UPDATE.VARIABLE STEP=GETALLINC EDGE1,H2\r\n");
    text.insert(text.find("RING=125"),
                "DIM BACK AS INTEGER\r\nDIM STEP AS POINT\r\n"
                "BACK=0\r\nSTEP=0,0,0\r\n");
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(text)));
    EXPECT_TRUE(ws.engine.IfNeedUpdateTextProgram());
    const std::vector<std::string> before = Lines();
    MovePart();
    ASSERT_TRUE(ws.Run());

    const std::vector<std::string> after = Lines();
    ASSERT_EQ(after.size(), before.size());
    const auto back = std::ranges::find(before, "BACK=0") - before.begin();
    const auto step = std::ranges::find(before, "STEP=0,0,0") - before.begin();
    for (long n = 0; n < std::ssize(before); ++n) {
        if (n != back && n != step) {
            EXPECT_EQ(after[n], before[n]);
        }
    }
    EXPECT_EQ(after[back], "BACK=60");
    // The second hole stands 8 mm along the part, which is turned by a degree.
    ASSERT_TRUE(after[step].starts_with("STEP="));
    std::string_view values = std::string_view{after[step]}.substr(5);
    const double x = TakeDouble(values).value_or(0);
    EXPECT_NEAR(x, 8.0 * std::cos(1.0_deg), 0.002);
    EXPECT_TRUE(values.starts_with(','));
}

TEST_F(TextProgramRun, ModifiersRewriteTheirLinesAndTheStepsAreMadeAgain) {
    ASSERT_TRUE(ws.engine.OpenTextProgram(Write(kPlateProgram)));
    const std::vector<std::string> before = Lines();
    CModifierArray& modifiers = ws.engine.GetModifierArray();
    ASSERT_EQ(modifiers.GetIntCount(), 1);
    EXPECT_EQ(modifiers.GetFeature(0), "Ring width");
    modifiers.GetIntModifier(0)->flag = 140;

    ASSERT_TRUE(ws.engine.UpdateModifier(true));
    std::vector<std::string> expected = before;
    *std::ranges::find(expected, "RING=125") = "RING=140";
    EXPECT_THAT(Lines(), ElementsAreArray(expected));
    EXPECT_EQ(ws.StepNames().size(), 10U);
    EXPECT_EQ(ws.engine.GetModifierArraySize(), 1);
    EXPECT_EQ(ws.engine.GetTool(ws.Item("H2").m_dwTool)->m_wSizeY, 140);
    MovePart();
    EXPECT_TRUE(ws.Run());
}

// A text program may name any position; one that the stage cannot reach fails its step at the run,
// and the stage stays where it was.
TEST_F(TextProgramRun, AMoveBeyondTheTravelIsRefusedAtTheRun) {
    for (const std::string_view move :
         {"CONTROL.MOVEALLABS 1000000, 15, 0\r\n", "CONTROL.MOVEABS 1, 1000000\r\n",
          "CONTROL.MOVEINC 0, -1000000\r\n"}) {
        SCOPED_TRACE(move);
        std::string text{kPlateProgram};
        text.insert(text.find("EDGE1 ="), move);
        ASSERT_TRUE(ws.engine.OpenTextProgram(Write(text)));
        ws.desktop.TakeMessages();
        ws.StandAt(1.0, 1.0);

        EXPECT_FALSE(ws.Run());
        const StagePosition stage = ws.Stage().FlyPos().value();
        EXPECT_NEAR(stage[kAxisX], 1.0, 1e-9);
        EXPECT_NEAR(stage[kAxisY], 1.0, 1e-9);
        EXPECT_THAT(ws.desktop.TakeMessages(), Contains(HasSubstr("outside the travel")));
        ws.engine.SetRunFlag(false);
    }
}

}  // namespace
}  // namespace kep
