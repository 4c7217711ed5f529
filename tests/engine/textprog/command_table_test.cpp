// Every command of the language, with what it makes or does.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/control.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/line.h"
#include "engine/output/link_settings.h"
#include "engine/steps/results/pop_result_feature.h"
#include "engine/textprog/commands/command_process.h"
#include "engine/textprog/modifier.h"
#include "engine/textprog/variable_array.h"
#include "engine/tools/finders/tool.h"
#include "platform/text/text.h"
#include "sim/literals.h"
#include "tests/kit/engine/handler_fixture.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using enum StepKind;

// Holds a small ready-made program that the conversion tests refer to by name. The constructor has
// already added steps, so a test counts from the total it reads at its start and not from zero.
class CommandTable : public HandlerFixture {
protected:
    CommandTable() {
        ws.engine.EnableShowInstruction(true);
        // The three points do not lie on one line, as P1 and P2 share y = 2 while P3 stands at y =
        // 5. The plane, arc and circle lines need that, since collinear points fix none of these.
        AddStep("P1", {KindBit::Point}, {1, 2, 0});
        AddStep("P2", {KindBit::Point}, {3, 2, 0.1});
        AddStep("P3", {KindBit::Point}, {1, 5, 0.2});
        // L1 follows y = x / 4 and L2 follows y = 3 - x / 2, so they meet at (4, 1). Parallel
        // lines would leave the intersection, bisector and angle lines without a proper result.
        AddLine("L1", {0, 0, 0}, {4, 1, 0});
        AddLine("L2", {0, 3, 0}, {4, 1, 0});
        // The 1.5 is the value that the circle and size measurement lines below give as their
        // nominal for C1.
        AddStep("C1", {KindBit::Point, KindBit::Circle}, {2, 3, 0}).m_dValue[0] = 1.5;
        // The MATH line "X = A + 1" names both variables, so they exist before any line is
        // converted.
        ws.engine.GetVariables().AddDouble("X", 1.0);
        ws.engine.GetVariables().AddDouble("A", 2.0);
    }

    // Adds a line step placed at the midpoint of its two ends, with the line itself stored as a
    // normalised equation a*x + b*y + c = 0. The ends must differ in x or y, otherwise the length
    // is zero and the division yields no usable numbers.
    CItem& AddLine(const std::string& name, const CDPoint& from, const CDPoint& to) {
        CItem& line = AddStep(name, {KindBit::Point, KindBit::Line},
                              {(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
        // (a, b) is the direction of the line turned by a right angle. For L2, from (0, 3) to (4,
        // 1), a = 2 and b = 4.
        const double a = from.y - to.y;
        const double b = to.x - from.x;
        const double length = std::hypot(a, b);
        // Dividing by the length makes (a, b) a unit vector, and c is chosen so that `from`
        // satisfies the equation. For L2 the undivided form is 2x + 4y - 12 = 0, which (0, 3) and
        // (4, 1) both fulfil.
        CDLine{a / length, b / length, -(a * from.x + b * from.y) / length}.SetLine(line);
        return line;
    }

    // Returns whether the line was accepted. Being accepted does not mean that a step was added: a
    // control line or a hidden instruction succeeds and leaves the total as it was. After a
    // refusal the reason is read from Interpreter().GetMessage().
    bool Convert(std::string_view line) { return Interpreter().Convert(ws.engine, line, 0); }
    CCommandProcess& Interpreter() { return ws.engine.GetCommandProcess(); }

    /// Converts a generating circle line of `nominal` off line, the stage commanded over a
    /// plate's hole of `hole` at `centre`.
    bool ConvertCircleOverHole(const PartPoint& centre, double hole, double nominal) {
        ws.Place(Part{}.Plate(centre, 30.0_mm, 30.0_mm).Hole(centre, hole));
        // The circle line itself gives 0,0 as its position, so the place to measure has to come
        // from the commanded position, which is therefore set before the conversion.
        ws.engine.SetCommandPos(0, centre.x);
        ws.engine.SetCommandPos(1, centre.y);
        ws.engine.SetCommandPos(2, 0.0);
        ws.engine.EnableOffline(true);
        ws.engine.EnableToolSimulation(true);
        // The result is kept in a variable so that both modes can be switched off again before
        // returning. The caller's checks then run with the engine out of offline mode and tool
        // simulation.
        const bool converted =
            Convert(fmt::format("C9 = MEASURE.CIRCLE 0,0,0,0,{},0,0,MCS,H#1", nominal));
        ws.engine.EnableOffline(false);
        ws.engine.EnableToolSimulation(false);
        return converted;
    }
};

// A command whose step kind this engine does not have yet fails, and says so.
TEST_F(CommandTable, EachCommandThatMakesAStepMakesItsKind) {
    // Points of a face a little off flat, enough for its flatness.
    const int buffer = ws.engine.CreatePointBuffer();
    // The step carries only the number of its buffer, in m_wLight[0]. The points stay in the
    // engine, so they can be added after the step.
    AddStep("S1", {KindBit::PointBuffer}).m_wLight[0] = static_cast<std::uint16_t>(buffer);
    // Opposite corners share a height, 0 on one diagonal and 0.01 on the other. Both diagonals
    // cross at (2, 1.5), where one would need z = 0 and the other z = 0.01, so no tilted plane
    // passes through all the points and a real deviation remains.
    for (const CDPoint& at : {CDPoint{0, 0, 0}, {4, 0, 0.01}, {4, 3, 0}, {0, 3, 0.01}, {2, 1.5, 0}})
        ws.engine.AddPointBuffer({.x = at.x, .y = at.y, .z = at.z}, buffer, false);
    // A row with `built` set to false expects a refusal: no step is added and the interpreter's
    // message is "Error".
    struct Case {
        const char* line;
        StepKind kind;
        bool built = true;
    };
    // The rows share one program and their order matters. R1 and R2 name the tools T1 and T2, the
    // buffer lines name B1, and M9 gathers M1 and M3, so a row must stay below those that make its
    // sources.
    const Case cases[] = {
        {"T1 = TOOL.CROSSHAIR 0, 1, 2, 10, 20", Tool},
        {"T2 = TOOL.EDGE 1, 0, 2, 0, 0, 60, 20, 90, 0, 5, 10", Tool},
        {"T3 = TOOL.CIRCLE 0, 0, 2, 0, 0, 80, 120, 1, 0, 5, 10", Tool},
        {"T4 = TOOL.ARC 0, 0, 2, 0, 0, 80, 120, 45, 0, 90, 0, 5", Tool},
        {"T5 = TOOL.LINEWIDTH 0, 0, 2, 0, 0, 60, 20, 0, 0, 5, 10", Tool},
        {"T6 = TOOL.FOCUS 0, 25, 2, 0, 0, 60, 60, 0, 1, 2", Tool},
        {"R1 = TOOLREL.CROSSHAIR 0, 0, 1, 0, 0, 1.5, -2, 0, T1", RelativeTool},
        {"R2 = TOOLREL.EDGE 1, 0, 2, 0, 0, 60, 20, 90, 0, 5, 10, 1, 0, 0, T2", RelativeTool},
        {"F1 = FEATURE.POINT 0,0,0,MCS,P1", Point},
        {"F2 = FEATURE.LINE 0,0,0,MCS,P1,P2", StepKind::Line},
        {"F3 = FEATURE.PLANE 0,0,0,MCS,P1,P2,P3", Plane},
        {"F4 = FEATURE.3DLINE 0,0,0,MCS,P1,P2", Line3D},
        {"F5 = FEATURE.ARC 0,0,0,MCS,P1,P2,P3", Arc},
        {"F6 = FEATURE.CIRCLE 0,0,0,MCS,P1,P2,P3", Circle},
        {"B1 = FEATURE.CREATEPOINTBUFFER", CreatePointBuffer},
        {"FEATURE.ADDPOINTBUFFER B1,P1,P2", AddPointBuffer},
        {"B2 = FEATURE.CLEARPOINTBUFFER MCS,B1", ClearPointBuffer},
        {"K1 = CONSTRUCTION.ZERO 0,0,0,MCS,P1", Zero},
        {"K2 = CONSTRUCTION.FRAME 0,0,0,MCS,P1,P2", Frame},
        {"K3 = CONSTRUCTION.BISECT 0,0,0,MCS,P1,P2", Bisect},
        {"K4 = CONSTRUCTION.ROTATE 0,0,0,MCS,P1,P2", Rotate},
        {"K5 = CONSTRUCTION.INTERSECT 0,0,0,MCS,L1,L2", Intersect},
        {"K6 = CONSTRUCTION.MIRROR 0,0,0,MCS,P1,L1", Mirror},
        {"K7 = CONSTRUCTION.OFFSET 0,0,0,MCS,P1,L1", Offset},
        {"K8 = CONSTRUCTION.PARALLEL 0,0,0,MCS,L1,P1", Parallel},
        {"K9 = CONSTRUCTION.PERPENDICULAR 0,0,0,MCS,L1,P1", Perpendicular},
        {"K10 = CONSTRUCTION.PROJECT 0,0,0,MCS,P1,L1", Project},
        {"K11 = CONSTRUCTION.MATH X = A + 1", Math},
        {"M1 = MEASURE.POINT 0,0,0,1,1,0.1,0.1,MCS,P1", MeasurePoint},
        {"M2 = MEASURE.LINE 0,0,0,0,0,0,0,MCS,L1", MeasureLine},
        {"M3 = MEASURE.CIRCLE 0,0,0,0,1.5,0.1,0.1,MCS,C1", MeasureCircle},
        {"M5 = MEASURE.DISTANCE 0,0,1,1,2,0.1,0.1,MCS,P1,P2", MeasureDistance},
        {"M6 = MEASURE.ANGLE 0,0,0,0,30,1,1,MCS,L1,L2", MeasureAngle},
        {"M7 = MEASURE.LINEWIDTH 0,0,0,0,1,0.1,0.1,MCS,L1,L2", MeasureLinewidth},
        {"M8 = MEASURE.HEIGHT 0,0,0,0,0.1,0.1,0.1,MCS,P1,P2", MeasureHeight},
        {"M9 = MEASURE.STAT 0,0,0,0,0,0,0,MCS,M1,M3", MeasureStatistics},
        {"M10 = MEASURE.SIZE 0,0,0,0,1.5,0.1,0.1,MCS,C1", MeasureSize},
        {"M11 = MEASURE.FLATNESS 0,0,0,0,0,0.1,0.1,MCS,S1", MeasureFlatness},
        {"AUXILIARY.IF 0,0,0,MCS,P1", If},
        {"AUXILIARY.ELSEIF 0,0,0,MCS,P2", Elseif},
        {"AUXILIARY.ELSE", Else},
        {"AUXILIARY.ENDIF", Endif},
        {"AUXILIARY.DO", Do},
        {"AUXILIARY.WHILE 5,10,0,0", While},
        {"G1 = AUXILIARY.MOVETO 0,0,0,MCS,P1", MoveToStep},
        {"AUXILIARY.MSGBOX 2,0,0,Reset the counter?,Done", PopResult},
        {"AUXILIARY.COPY 0,0,0,P1", Copy},
        {"AUXILIARY.CAMERA 3,2,1", Camera},
    };
    for (const Case& c : cases) {
        // New steps go to the end, so the total before the conversion is also the index of the
        // step that the line makes.
        const int before = ws.engine.GetTotal();
        EXPECT_EQ(Convert(c.line), c.built) << c.line;
        // Stops the test at a wrong count, because the next check dereferences the item at
        // `before`, and the rows that follow could rest on a step that was not made.
        ASSERT_EQ(ws.engine.GetTotal(), before + (c.built ? 1 : 0)) << c.line;
        if (c.built)
            EXPECT_EQ(ws.engine.GetItem(before)->m_wKind, c.kind) << c.line;
        else
            EXPECT_EQ(Interpreter().GetMessage(), "Error") << c.line;
    }
    ws.desktop.TakeMessages();
}

// The camera command changes one setting of the camera, chosen by its second number.
TEST_F(CommandTable, ACameraLineMakesASingleCameraChange) {
    const int before = ws.engine.GetTotal();
    ASSERT_TRUE(Convert("AUXILIARY.CAMERA 0,3,40"));
    const CItem& item = *ws.engine.GetItem(before);
    EXPECT_EQ(item.m_wKind, Camera);
    // The line's numbers keep their places: 3 is the second and lands at index 1, 40 is the third
    // and lands at index 2.
    EXPECT_EQ(item.m_wLight1[1], 3);
    EXPECT_EQ(item.m_wLight1[2], 40);
    EXPECT_EQ(item.GetState(0), 1) << "a single change, not a whole setting";
}

// An instruction becomes a step only while instructions are shown; a question always does.
TEST_F(CommandTable, AnInstructionBoxIsMadeOnlyWhileInstructionsAreShown) {
    const int before = ws.engine.GetTotal();
    // The fixture switches instructions on, so this test has to switch them off first.
    ws.engine.EnableShowInstruction(false);
    // The first number tells the boxes apart: 1 is an instruction and 2 a question. A hidden
    // instruction is still a valid line, so the conversion returns true although nothing is added.
    ASSERT_TRUE(Convert("AUXILIARY.MSGBOX 1,0,0,Load the part,Setup"));
    EXPECT_EQ(ws.engine.GetTotal(), before);
    ASSERT_TRUE(Convert("AUXILIARY.MSGBOX 2,0,0,Reset counter?"));
    ASSERT_EQ(ws.engine.GetTotal(), before + 1);
    const PopResultStep question{*ws.engine.GetItem(before)};
    EXPECT_EQ(question.Mode(), PopMode::Question);
    EXPECT_EQ(question.Text(), "Reset counter?");
    EXPECT_EQ(question.Answer(), "");

    ws.engine.EnableShowInstruction(true);
    ASSERT_TRUE(Convert("AUXILIARY.MSGBOX 1,0,0,Load the part,Setup"));
    ASSERT_EQ(ws.engine.GetTotal(), before + 2);
    // The hidden instruction took no place in the program, so the question is at `before` and this
    // one directly after it.
    const CItem& item = *ws.engine.GetItem(before + 1);
    EXPECT_EQ(item.m_wKind, PopResult);
    EXPECT_EQ(PopResultStep{item}.Mode(), PopMode::Instruction);
    EXPECT_EQ(PopResultStep{item}.Text(), "Load the part");
    EXPECT_EQ(PopResultStep{item}.Answer(), "Setup");
}

// A While line shifts its body by the three numbers after its count; a Relative Tool line carries
// the three offsets after its tool's numbers. Each lands where the step keeps it in the program.
TEST_F(CommandTable, LoopShiftsAndToolOffsetsAreKeptInTheirPlaces) {
    const int before = ws.engine.GetTotal();
    ASSERT_TRUE(Convert("AUXILIARY.DO"));
    ASSERT_TRUE(Convert("AUXILIARY.WHILE 5,10,-2.5,0.5"));
    // DO took the index `before`, so WHILE is the next one.
    const CItem& loop = *ws.engine.GetItem(before + 1);
    ASSERT_EQ(loop.m_wKind, While);
    // The count goes to an integer field and the shifts to the first three places of m_dPoint,
    // whose fourth stays 0.
    EXPECT_EQ(loop.m_wLight[0], 5);
    EXPECT_EQ(loop.m_dPoint, (std::array<double, 4>{10, -2.5, 0.5, 0}));

    ASSERT_TRUE(Convert("T1 = TOOL.CROSSHAIR 0, 1, 2, 10, 20"));
    ASSERT_TRUE(Convert("R1 = TOOLREL.CROSSHAIR 0, 0, 1, 0, 0, 1.5, -2, 0.25, T1"));
    // DO, WHILE and T1 come first, which puts the relative tool at `before` + 3.
    const CItem& relative = *ws.engine.GetItem(before + 3);
    ASSERT_EQ(relative.m_wKind, RelativeTool);
    EXPECT_EQ(relative.m_arrName, std::vector<std::string>{"T1"});
    // An exact comparison works here because no unit has been set, so the numbers are stored as
    // written. T1, the last argument, is kept apart from them as the name of the source.
    EXPECT_EQ(relative.m_dScale, (std::array<double, 4>{1.5, -2, 0.25, 0}));
}

// The shift and the offsets are lengths, written in the program's unit like its moves: in
// millimetres, 25.4 is an inch and 12.7 half of one.
TEST_F(CommandTable, InAMillimetreProgramLoopShiftsAndToolOffsetsAreMillimetres) {
    const int before = ws.engine.GetTotal();
    // UNIT changes how later lines are read and adds no step, so the indexes below count from DO.
    // It has to come before the lines it should affect.
    ASSERT_TRUE(Convert("UNIT 1"));
    ASSERT_TRUE(Convert("AUXILIARY.DO"));
    ASSERT_TRUE(Convert("AUXILIARY.WHILE 5,25.4,-12.7,0"));
    const CItem& loop = *ws.engine.GetItem(before + 1);
    ASSERT_EQ(loop.m_wKind, While);
    // The count is no length and stays 5, while the shifts beside it are divided by 25.4.
    EXPECT_EQ(loop.m_wLight[0], 5);
    // 25.4 / 25.4 = 1 and -12.7 / 25.4 = -0.5. The tolerance takes up the rounding of the
    // conversion.
    EXPECT_NEAR(loop.m_dPoint[0], 1.0, 1e-12);
    EXPECT_NEAR(loop.m_dPoint[1], -0.5, 1e-12);

    ASSERT_TRUE(Convert("T1 = TOOL.CROSSHAIR 0, 1, 2, 10, 20"));
    ASSERT_TRUE(Convert("R1 = TOOLREL.CROSSHAIR 0, 0, 1, 0, 0, 25.4, -50.8, 6.35, T1"));
    const CItem& relative = *ws.engine.GetItem(before + 3);
    ASSERT_EQ(relative.m_wKind, RelativeTool);
    // The offsets convert in the same way: 25.4 gives 1, -50.8 gives -2 and 6.35 gives 0.25.
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_NEAR(relative.m_dScale.at(n), (std::array{1.0, -2.0, 0.25}).at(n), 1e-12) << n;
}

// A form that cannot be calculated from its sources would pass unmeasured: no step is made.
TEST_F(CommandTable, AFlatnessOfTooFewPointsIsRefused) {
    const int before = ws.engine.GetTotal();
    // P1 is a single point, whereas the flatness line that succeeds in the table above reads the
    // five points in the buffer of S1.
    const std::string line = "M12 = MEASURE.FLATNESS 0,0,0,0,0,0.1,0.1,MCS,P1";
    EXPECT_FALSE(Convert(line));
    EXPECT_EQ(ws.engine.GetTotal(), before);
    // Looking up the name as well as the total shows that no half-made step is left under M12.
    EXPECT_EQ(ws.engine.GetItem("M12"), nullptr);
    EXPECT_THAT(ws.desktop.TakeMessages(),
                testing::ElementsAre("Fail to calculate Measure Flatness"));
}

// These lines act on the engine as soon as they are converted and add no steps. The rows run in
// order on one engine, so each expected state includes what the earlier rows left behind, and
// moving or inserting a row changes the expectations after it.
TEST_F(CommandTable, ControlSystemAndModifyLinesSetWhatTheyName) {
    CVariableArray& variables = ws.engine.GetVariables();
    variables.AddInt("N", 20);
    // The coordinates are stored as plain numbers and read in the program's unit when a line uses
    // them: under UNIT 1 the move to P ends at 1 / 25.4, 2 / 25.4 and 3 / 25.4.
    variables.AddPoint("P", 1, 2, 3);
    variables.AddDouble("GAP", 0.25);
    ASSERT_TRUE(Convert("UNIT 1"));
    // Builds a check to be run later, after its line has been converted. The inner lambda copies
    // x, y and z because the outer call has ended by then. The arguments are millimetres and the
    // engine's positions are inches, hence the division.
    const auto at = [&](double x, double y, double z) {
        return [=, this] {
            return std::abs(ws.engine.GetCommandFlyPos(0) - x / 25.4) < 1e-12 &&
                   std::abs(ws.engine.GetCommandFlyPos(1) - y / 25.4) < 1e-12 &&
                   std::abs(ws.engine.GetCommandFlyPos(2) - z / 25.4) < 1e-12;
        };
    };
    // Works like `at`, for the three light commands. A row that sets one light also proves that
    // the other two kept their values.
    const auto lights = [&](int top, int back, int aux) {
        return [=, this] {
            return ws.engine.GetLightCommand(0) == top && ws.engine.GetLightCommand(1) == back &&
                   ws.engine.GetLightCommand(2) == aux;
        };
    };
    CModifierArray& modifiers = ws.engine.GetModifierArray();
    // The moves build on one another. From (-1, -2, -3), MOVEABS 2 replaces only the third axis
    // with -25.4, MOVEINC 0, 5 takes the first from -1 to 4, and MOVEALLINC 1, 2 gives (5, 0) and
    // leaves the third alone, having no value for it. The GET and SYSTEM rows then must not move
    // anything.
    const struct {
        const char* line;
        std::function<bool()> holds;
    } cases[] = {
        {"CONTROL.MOVEALLABS P", at(1, 2, 3)},
        {"CONTROL.MOVEALLABS -P", at(-1, -2, -3)},
        {"CONTROL.MOVEABS 2, -25.4", at(-1, -2, -25.4)},
        {"CONTROL.MOVEINC 0, 5", at(4, -2, -25.4)},
        {"CONTROL.MOVEALLINC 1, 2", at(5, 0, -25.4)},
        {"CONTROL.LIGHTS 10, N, 30", lights(10, 20, 30)},
        {"CONTROL.LIGHTTOP 40", lights(40, 20, 30)},
        {"CONTROL.LIGHTBACK 50", lights(40, 50, 30)},
        {"CONTROL.LIGHTAUX 60", lights(40, 50, 60)},
        // A quoted text after the values is the line's prompt, not a value, commas and all.
        {"CONTROL.LIGHTTOP 45 \"Ring, then back light\"", lights(45, 50, 60)},
        {"CONTROL.ZOOM 2", [&] { return ws.engine.GetCommandZoom() == 2; }},
        {"CONTROL.MOVETOOL 0", [&] { return !ws.Control().moveTool; }},
        {"CONTROL.MOVETOOL 5", [&] { return ws.Control().moveTool; }},
        {"CONTROL.LOCKAXIS 2", [&] { return ws.engine.IfToolInFocus(); }},
        {"CONTROL.LOCKAXIS 1", [&] { return ws.engine.IfToolInFocus(); }},
        {"CONTROL.UNLOCKAXIS 2", [&] { return !ws.engine.IfToolInFocus(); }},
        {"CONTROL.GETALLINC", at(5, 0, -25.4)},
        {"CONTROL.GETALLABS", at(5, 0, -25.4)},
        {"SYSTEM.POINT 1, 2, MCS", at(5, 0, -25.4)},
        {"MODIFY.VARIABLE GAP, Gap width",
         [&] {
             // GAP is compared with 0.25 itself: unlike a move, a variable offered for change is
             // not divided by 25.4. The row for N afterwards reads integer modifier 0 although GAP
             // was added earlier, so the typed getters count within their own type.
             return modifiers.GetSize() == 1 && modifiers.GetFeature(0) == "Gap width" &&
                    modifiers.GetDoubleModifier(0)->value == 0.25;
         }},
        {"MODIFY.TOOL N, Count", [&] { return modifiers.GetIntModifier(0)->flag == 20; }},
        {"MODIFY.VARIABLE NOTHING, Label", [&] { return modifiers.GetType(2) == 0; }},
    };
    const int steps = ws.engine.GetTotal();
    for (const auto& c : cases) {
        // The line must be converted before its check is called, since the check reads the
        // engine's state at the moment of the call.
        EXPECT_TRUE(Convert(c.line)) << c.line;
        EXPECT_TRUE(c.holds()) << c.line;
    }
    // None of the accepted lines may have become a step.
    EXPECT_EQ(ws.engine.GetTotal(), steps);

    // Written with parentheses, the first blank follows the comma: only "10)" is read.
    for (const auto& [line, message] : {std::pair{"CONTROL.MOVEABS 0", "No enough parameters"},
                                        {"CONTROL.MOVEABS(0, 10)", "No enough parameters"},
                                        {"CONTROL.LIGHTS", "Invalid parameters"},
                                        {"MODIFY.VARIABLE GAP", ""},
                                        {"MODIFY.VARIABLE GAP, a, b", ""}}) {
        EXPECT_FALSE(Convert(line)) << line;
        EXPECT_EQ(Interpreter().GetMessage(), message) << line;
        // The position is still the one the table ended with, so a refused move has not been
        // carried out in part. The second pair of parentheses runs the check that `at` returns.
        EXPECT_TRUE(at(5, 0, -25.4)()) << line;
    }
    ws.desktop.TakeMessages();
}

/// Notes what the executed commands ask of the program and of the spreadsheet.
class RecordingEngine : public CEngine {
public:
    // Keeps the number of each request in order of arrival and reports success, so a test sees
    // which requests got through and nothing is done to an image.
    bool HandleImageCommand(ImageCommand command) override {
        images.push_back(static_cast<int>(command));
        return true;
    }
    bool HandleProgramCommand(ProgramCommand command, const std::string&) override {
        // The comparison adds 1 for Run and 0 for any other command.
        runs += command == ProgramCommand::Run;
        return true;
    }
    bool IfDDEConnected(Conversation) override { return connected; }
    // Notes the topic as it stands when the link is made, then marks the link as up. The
    // assignment in the return statement also supplies the result, true.
    bool DDEConnection(Conversation conversation) override {
        topics.push_back(GetDDEConv(conversation).topic);
        return connected = true;
    }
    // Clears the flag and returns true, the opposite of the value just assigned.
    bool DDEDisconnection(Conversation) override { return !(connected = false); }
    bool IfDDEServiceRunning(Conversation) override { return sheetRunning; }
    // The cells' names are the conversation's business, and are not looked at here.
    std::optional<std::string> DDERequest(Conversation, std::string_view) override {
        ++requests;
        // The blanks around the number are deliberate: the test of the sheet lines expects "12.5"
        // in the variable, so the caller has to trim the answer.
        return "  12.5 ";
    }
    bool DDEPoke(Conversation, std::string_view, std::string_view data) override {
        pokes.emplace_back(data);
        return true;
    }
    // Notes the cell the sheet conversation holds at the moment the start is set, which shows
    // whether an earlier DATACELL line had taken effect by then.
    void InitDDESetPos(SheetRestart) override { starts.push_back(GetDDEConv(kSheet).item); }
    void NewDDESetPos() override { ++records; }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }

    static constexpr Conversation kSheet = Conversation::Sheet;
    std::vector<int> images;
    int runs = 0;
    bool connected = false;
    bool sheetRunning = false;
    std::vector<std::string> topics, pokes, starts, notices;
    int requests = 0;
    int records = 0;
};

// Runs lines at once through CommandExec, where CommandTable converts them into steps. The engine
// is the recording one, so requests to the program and the sheet end up in its lists and counters.
class ExecutedCommands : public testing::Test {
protected:
    ExecutedCommands() {
        // The path is set before CommandInit, so that the engine works inside the temporary
        // installation from the start.
        engine.SetPath(installation / "Settings");
        engine.CommandInit();
    }

    bool Exec(std::string_view line) { return engine.CommandExec(line, 0); }

    // Members are built in this order and destroyed in reverse. The engine comes last, so the
    // folder, clock and desktop exist before it and outlive it.
    TempInstallation installation;
    VirtualClock clock;
    ScriptedDesktop desktop;
    RecordingEngine engine;
};

TEST_F(ExecutedCommands, ProgramLinesSteerTheRun) {
    // Two names differ only in case, at indexes 1 and 2, to show which of them a section line
    // picks.
    for (const char* name : {"Part A", "part b", "Part B"})
        engine.AddItem({.m_strName = name, .m_wKind = StepKind::Section});
    engine.GetVariables().AddString("S", "Part B");
    engine.GetVariables().AddInt("I", 0);
    EXPECT_TRUE(Exec("program.section(s)"));
    // S holds "Part B", which is the exact name at index 2, yet index 1 becomes active: case is
    // ignored and the first match wins.
    EXPECT_EQ(engine.GetActiveSection(), 1);
    engine.GetVariables().ChangeString("S", "Part C");
    // A name that no section has is no error: the line succeeds and the active section stays.
    EXPECT_TRUE(Exec("PROGRAM.SECTION(S)"));
    EXPECT_EQ(engine.GetActiveSection(), 1);
    EXPECT_FALSE(Exec("PROGRAM.SECTION(I)"));

    EXPECT_TRUE(Exec("PROGRAM.END()"));
    // Ending sets the current line to the total, one past the last step, so that no step is left
    // to run.
    EXPECT_EQ(engine.GetRunStruct().m_nLine, engine.GetTotal());
    EXPECT_TRUE(Exec("PROGRAM.RUN()"));
    EXPECT_EQ(engine.runs, 1);

    // Until the other program has made the value there is nothing to read: the run waits.
    EXPECT_FALSE(Exec("PROGRAM.WAITREADMEMMAPFLAG(SHAREIN, 1)"));
    // A false result has two meanings, and this flag separates them: here the line is to be tried
    // again later, while the line below, which lacks its value, is refused and leaves no wait
    // pending.
    EXPECT_TRUE(engine.IfWaitMessage());
    EXPECT_FALSE(Exec("PROGRAM.WAITREADMEMMAPFLAG(SHAREIN)"));
    EXPECT_FALSE(engine.IfWaitMessage());
    EXPECT_TRUE(Exec("PROGRAM.CLOSEREADMEMMAP()"));
    // A shared value whose name holds a keyword is only a name.
    EXPECT_TRUE(Exec("PROGRAM.WRITEMEMMAPFLAG(SECTIONFLAG, 1)"));
    // SECTIONFLAG contains the word SECTION, and still the section chosen before remains active.
    EXPECT_EQ(engine.GetActiveSection(), 1);
    EXPECT_TRUE(Exec("PROGRAM.CLOSEWRITEMEMMAP()"));
    // A name in quotes is the section's own.
    EXPECT_TRUE(Exec("PROGRAM.SECTION(\"PART A\")"));
    EXPECT_EQ(engine.GetActiveSection(), 0);
    // A quotation mark that is not closed makes the line invalid, so the name is not guessed from
    // what is there.
    EXPECT_FALSE(Exec("PROGRAM.SECTION(\"PART A)"));
}

TEST_F(ExecutedCommands, TheSectionLineOfferedToTheOperatorRuns) {
    engine.AddItem({.m_strName = "Part A", .m_wKind = StepKind::Section});
    // The second section stands at index 1. Only a default argument that leads to this name can
    // make index 1 active below.
    engine.AddItem({.m_strName = "section1", .m_wKind = StepKind::Section});
    ASSERT_EQ(engine.CommandGetMethod(0, 0), "Section");
    // Putting the whole line in capitals changes the argument too, so the section is found only
    // because names are compared without regard to case.
    EXPECT_TRUE(Exec(Upper(fmt::format("Program.Section({})", engine.CommandGetDefault(0, 0)))));
    EXPECT_EQ(engine.GetActiveSection(), 1);
}

TEST_F(ExecutedCommands, FeatureAndConstructionLinesAreNotExecuted) {
    // P1 exists, so the refusals below do not come from a missing source. Lines of the same form
    // make steps when they are converted, but CommandExec takes neither.
    engine.AddItem({.m_strName = "P1", .m_wKind = StepKind::Point});
    const int steps = engine.GetTotal();
    EXPECT_FALSE(Exec("F1 = FEATURE.POINT 0,0,0,MCS,P1"));
    EXPECT_FALSE(Exec("K1 = CONSTRUCTION.ZERO 0,0,0,MCS,P1"));
    EXPECT_EQ(engine.GetTotal(), steps);
}

TEST_F(ExecutedCommands, ImageLinesAskTheProgramByTheirMethodAlone) {
    for (const char* line :
         {"IMAGE.CAPTURE()", "Image.CopyToClipboard()", "IMAGE.PASTEFROMCLIPBOARD()",
          "IMAGE.READFROMFILE(C:\\CAPTURE\\PART.BMP)", "IMAGE.SAVE(X)"})
        EXPECT_TRUE(Exec(line)) << line;
    // Five lines were accepted and three requests came through, so an accepted image line does not
    // have to lead to a request.
    EXPECT_THAT(engine.images, testing::ElementsAre(1, 2, 3));
    EXPECT_FALSE(Exec("IMAGE.READFROMFILE"));
}

TEST_F(ExecutedCommands, ExcelLinesTalkToTheLinkedSheet) {
    // GETCELL stores its answer in the variable to the left of the equals sign, so V must exist
    // beforehand.
    engine.GetVariables().AddString("V", "");
    // Without a link there is no sheet to move on in, and the line fails. The same line succeeds
    // further down, once LINK has been executed.
    EXPECT_FALSE(Exec("EXCEL.NEWCELL()"));
    // The start cell may be given before the link exists. It is kept and used when the link is
    // made, as the last check shows with C7.
    EXPECT_TRUE(Exec("EXCEL.DATACELL(C7)"));
    EXPECT_TRUE(Exec("EXCEL.LINK(sheet2)"));
    EXPECT_TRUE(Exec("EXCEL.LINK(SHEET2)"));
    // Two LINK lines left one topic: the second found the link already up and did not connect
    // again. The topic is in capitals although the first line wrote it small.
    EXPECT_THAT(engine.topics, testing::ElementsAre("SHEET2"));
    EXPECT_TRUE(Exec("V = EXCEL.GETCELL(B3)"));
    EXPECT_EQ(engine.requests, 1);
    std::string cell;
    ASSERT_TRUE(engine.GetVariables().GetString("V", cell));
    EXPECT_EQ(cell, "12.5");
    // Without a variable on the left there is nowhere to put the answer.
    EXPECT_FALSE(Exec("EXCEL.GETCELL(B3)"));
    EXPECT_TRUE(Exec("EXCEL.SETCELL(B1, ok)"));
    EXPECT_TRUE(Exec("EXCEL.SETCELL(R2C3, 5)"));
    // Text sent to the sheet is put in capitals like the rest of the line, so "ok" arrives as
    // "OK".
    EXPECT_THAT(engine.pokes, testing::ElementsAre("OK", "5"));
    EXPECT_TRUE(Exec("EXCEL.NEWCELL()"));
    EXPECT_EQ(engine.records, 1);
    EXPECT_THAT(engine.starts, testing::ElementsAre("C7"));
}

/// A program that leaves a mark when it runs, so that a test can see whether it was started.
struct MarkingProgram {
    MarkingProgram(const std::filesystem::path& folder, const std::string& name)
        : file{folder / name}, mark{folder / (name + ".ran")} {
        // The stream is a temporary that closes at the end of the statement. The script is
        // therefore complete on disk before it is made executable and started.
        std::ofstream{file} << "#!/bin/sh\ntouch '" << mark.string() << "'\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    std::string StartLine() const { return "EXCEL.START(" + file.string() + ")"; }
    /// Waits by the real clock: the program runs beside the test's virtual one. A program is
    /// started without waiting for it, so only one that ran later shows that another did not.
    bool Ran() const {
        // Waits at most 500 times 10 ms, about five seconds, and stops as soon as the mark
        // appears. The final check also catches a mark made during the last pause.
        for (int tries = 0; tries < 500 && !std::filesystem::exists(mark); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        return std::filesystem::exists(mark);
    }

    std::filesystem::path file;
    std::filesystem::path mark;
};

// The program's path arrives in capitals; its file is found all the same.
TEST_F(ExecutedCommands, ExcelStartStartsTheSpreadsheetProgramOnlyWhenItIsNotRunning) {
    const MarkingProgram sheet{installation->Home(), "sheetprogram"};
    desktop.WillAnswer(Answer::Yes);

    engine.sheetRunning = true;
    EXPECT_TRUE(Exec(sheet.StartLine()));
    // With the spreadsheet already running there is nothing to start, so neither the waiting time
    // nor a question to the operator arises.
    EXPECT_LT(clock.Elapsed(), 1000ms);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    engine.sheetRunning = false;
    EXPECT_TRUE(Exec(sheet.StartLine()));
    // After a start the line gives the program at least eight seconds to come up. They pass on the
    // virtual clock, so the test does not spend them.
    EXPECT_GE(clock.Elapsed(), 8000ms);
    EXPECT_TRUE(sheet.Ran());
    // Starting the program does not link to it: that takes a LINK line of its own.
    EXPECT_TRUE(engine.topics.empty());

    EXPECT_FALSE(Exec("EXCEL.START(" + (installation / "missing").string() + ")"));
    EXPECT_FALSE(Exec("EXCEL.START"));
}

// A program file may name any executable. The operator is asked once for each, by its full path,
// and the answer holds from then on, also for the next session.
TEST_F(ExecutedCommands, ExcelStartRunsOnlyWhatTheOperatorApprovedAndAsksOnce) {
    const MarkingProgram refused{installation->Home(), "refused"};
    const MarkingProgram approved{installation->Home(), "approved"};
    // The question and the saved settings hold the resolved path, so the expected text has to be
    // resolved in the same way.
    const std::string refusedPath = std::filesystem::canonical(refused.file).string();
    const std::string approvedPath = std::filesystem::canonical(approved.file).string();

    desktop.WillAnswer(Answer::No);
    EXPECT_FALSE(Exec(refused.StartLine()));
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(testing::HasSubstr(refusedPath)));
    EXPECT_FALSE(Exec(refused.StartLine()));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "the answer is remembered";

    desktop.WillAnswer(Answer::Yes);
    EXPECT_TRUE(Exec(approved.StartLine()));
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(testing::HasSubstr(approvedPath)));
    EXPECT_TRUE(approved.Ran());
    EXPECT_FALSE(std::filesystem::exists(refused.mark));
    // Without removing the mark, the second Ran() would be satisfied by the first start.
    std::filesystem::remove(approved.mark);
    EXPECT_TRUE(Exec(approved.StartLine()));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_TRUE(approved.Ran());

    // Saved at once, not only when kep ends.
    const Profile saved{installation->SettingsFolder() / "kep.ini"};
    EXPECT_EQ(saved.GetString("StartPrograms", "Approved"), approvedPath);
    EXPECT_EQ(saved.GetString("StartPrograms", "Refused"), refusedPath);
    // A second engine on the same settings folder stands for the next session. It knows the
    // earlier answers only through OpenConfig, which reads them back from the file.
    RecordingEngine next;
    next.SetPath(installation / "Settings");
    next.OpenConfig();
    next.CommandInit();
    std::filesystem::remove(approved.mark);
    // The desktop would still answer Yes, so the refusal here can only come from the remembered
    // No.
    EXPECT_FALSE(next.CommandExec(refused.StartLine(), 0));
    EXPECT_TRUE(next.CommandExec(approved.StartLine(), 0));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_TRUE(approved.Ran());
    EXPECT_FALSE(std::filesystem::exists(refused.mark));
}

// What was approved is a file, not a name: a link turned to another file, a bare name that only the
// current folder holds, or a path with arguments after it starts nothing unasked.
TEST_F(ExecutedCommands, ExcelStartApprovesTheFileThatWouldRunNotTheNameThatLedToIt) {
    namespace fs = std::filesystem;
    const MarkingProgram sheet{installation->Home(), "sheet"};
    const MarkingProgram other{installation->Home(), "other"};
    const fs::path link = installation->Home() / "link";
    fs::create_symlink(sheet.file, link);
    const std::string linkLine = "EXCEL.START(" + link.string() + ")";

    desktop.WillAnswer(Answer::Yes);
    EXPECT_TRUE(Exec(linkLine));
    // The question names the file behind the link and not the link, and the approval is recorded
    // for that file.
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre(testing::HasSubstr(fs::canonical(sheet.file).string())));
    EXPECT_TRUE(sheet.Ran());

    fs::remove(link);
    fs::create_symlink(other.file, link);
    // The same line now leads to a file nobody has approved. With No as the answer, it starts only
    // if the old approval were wrongly applied to the link's name.
    desktop.WillAnswer(Answer::No);
    EXPECT_FALSE(Exec(linkLine));
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre(testing::HasSubstr(fs::canonical(other.file).string())));
    EXPECT_FALSE(fs::exists(other.mark));

    // The text in the parentheses is taken whole as one path. It is not split into a program and
    // its arguments, so no file answers to it.
    EXPECT_FALSE(Exec("EXCEL.START(" + sheet.file.string() + " --evil)"));
    EXPECT_FALSE(Exec("EXCEL.START(/bin/sh -c " + other.file.string() + ")"));
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back right after the one line
    // that needs it.
    fs::current_path(installation->Home());
    EXPECT_FALSE(Exec("EXCEL.START(other)"));
    fs::current_path(before);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    fs::remove(sheet.mark);
    // The sheet was approved through the link and now starts by its own path, although the desktop
    // would answer No. Running last, it also gives weight to the missing mark of the other
    // program.
    EXPECT_TRUE(Exec(sheet.StartLine()));
    EXPECT_TRUE(sheet.Ran());
    EXPECT_FALSE(fs::exists(other.mark));
}

/// Puts a folder first on the search path for as long as it lives.
class SearchPathFirst {
public:
    explicit SearchPathFirst(const std::filesystem::path& folder) {
        // getenv returns null when the variable is not set, and a string must not be built from
        // null. The value is copied before setenv, which may invalidate the pointer.
        const char* path = std::getenv("PATH");
        m_saved = path ? path : "";
        setenv("PATH", (folder.string() + ":" + m_saved).c_str(), 1);
    }
    ~SearchPathFirst() { setenv("PATH", m_saved.c_str(), 1); }
    // A copy would put the path back a second time, possibly while the original is still meant to
    // be in force.
    SearchPathFirst(const SearchPathFirst&) = delete;
    SearchPathFirst& operator=(const SearchPathFirst&) = delete;

private:
    std::string m_saved;
};

// The line comes in capitals, so a bare name finds its program on the search path in any letter
// case. The operator still approves the one file that it found, and a name that two programs
// there answer to, differing only in case, starts neither and asks nothing; the operator is told
// why, as when no program answers to the name.
TEST_F(ExecutedCommands, ExcelStartFindsABareNameOnTheSearchPathWhateverItsCase) {
    namespace fs = std::filesystem;
    const fs::path bin = installation->Home() / "bin";
    fs::create_directory(bin);
    const SearchPathFirst first{bin};
    const MarkingProgram sheet{bin, "sheetcalc"};
    // The two names need a file system that tells capitals from small letters, otherwise both
    // would be one file.
    const MarkingProgram upper{bin, "Twin"};
    const MarkingProgram lower{bin, "twin"};
    const std::string sheetPath = fs::canonical(sheet.file).string();

    desktop.WillAnswer(Answer::Yes);
    EXPECT_TRUE(Exec("EXCEL.START(sheetcalc)"));
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(testing::HasSubstr(sheetPath)));
    EXPECT_TRUE(sheet.Ran());
    EXPECT_EQ(engine.GetSheetSettings().approvals.approved, sheetPath);
    fs::remove(sheet.mark);
    // Another spelling reaches the same file, and since the approval is held by path, no new
    // question is asked.
    EXPECT_TRUE(Exec("EXCEL.START(SheetCalc)"));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "approved before";
    EXPECT_TRUE(sheet.Ran());

    EXPECT_THAT(engine.notices, testing::IsEmpty());
    EXPECT_FALSE(Exec("EXCEL.START(twin)"));
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_THAT(engine.notices,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("more than one program"),
                                                    testing::HasSubstr(bin.string()))));
    EXPECT_FALSE(Exec("EXCEL.START(nosuchsheet)"));
    // The name comes back in capitals inside the notice, so the text is lowered before it is
    // compared.
    EXPECT_THAT(Lower(engine.notices.back()), testing::HasSubstr("no program nosuchsheet was"));
    fs::remove(sheet.mark);
    // The sheet is started once more after the refused names. Once its mark is there, a twin
    // started earlier would have had time to leave one too.
    EXPECT_TRUE(Exec("EXCEL.START(sheetcalc)"));
    EXPECT_TRUE(sheet.Ran());
    EXPECT_FALSE(fs::exists(upper.mark));
    EXPECT_FALSE(fs::exists(lower.mark));
    // Neither twin has been added to the approved programs.
    EXPECT_EQ(engine.GetSheetSettings().approvals.approved, sheetPath);
}

// Without anyone at the desktop, nobody can approve: the program is not started, and the result
// file says so.
TEST(ExcelStartUnattended, AnExecutableNotApprovedIsRefusedAndTheResultFileSaysSo) {
    TempInstallation installation;
    VirtualClock clock;
    RecordingEngine engine;
    engine.SetPath(installation / "Settings");
    engine.CommandInit();
    engine.OpenConfig();
    engine.GetControl().outputFile = 0x100;  // results go to the text file
    const MarkingProgram stranger{installation->Home(), "stranger"};
    const MarkingProgram sheet{installation->Home(), "sheet"};
    // Written straight into the settings, as if the operator had approved it earlier. This comes
    // after OpenConfig, which loads the remembered answers.
    engine.GetSheetSettings().approvals.approved = std::filesystem::canonical(sheet.file).string();

    const MarkingProgram banned{installation->Home(), "banned"};
    engine.GetSheetSettings().approvals.refused = std::filesystem::canonical(banned.file).string();

    // Covers the three possible states: never asked, refused before and approved before. The
    // approved program goes last, so that its mark shows the others had time to leave theirs.
    EXPECT_FALSE(engine.CommandExec(stranger.StartLine(), 0));
    EXPECT_FALSE(engine.CommandExec(banned.StartLine(), 0)) << "refused before";
    EXPECT_TRUE(engine.CommandExec(sheet.StartLine(), 0)) << "approved before";
    EXPECT_TRUE(sheet.Ran());
    EXPECT_FALSE(std::filesystem::exists(stranger.mark));
    EXPECT_FALSE(std::filesystem::exists(banned.mark));
    const std::string results = installation.Read(engine.GetResultFolder() / "Result.txt");
    EXPECT_THAT(results, testing::HasSubstr("Not started, not approved: " +
                                            std::filesystem::canonical(stranger.file).string()));
    EXPECT_THAT(results, testing::HasSubstr("Not started, not approved: " +
                                            std::filesystem::canonical(banned.file).string()));
    // Still exactly the one path put in above. The stranger was turned away without being
    // recorded, so an operator can be asked about it later.
    EXPECT_EQ(engine.GetSheetSettings().approvals.refused,
              std::filesystem::canonical(banned.file).string())
        << "nobody answered, so nothing is remembered";
}

// A circle too large for the view is measured on four edge tools around the commanded position.
TEST_F(CommandTable, AMeasuredCircleWithAHashGeneratesItsStepsAtTheCommandedPosition) {
    const int before = ws.engine.GetTotal();
    EXPECT_TRUE(ConvertCircleOverHole({23.0_mm, -20.0_mm}, 10.0_mm, 10.0_mm));

    // Six steps: four tools at `before` to `before` + 3, then the circle made from them, then its
    // measurement.
    ASSERT_EQ(ws.engine.GetTotal(), before + 6);
    for (int line = before; line < before + 4; ++line)
        EXPECT_EQ(ws.engine.GetItem(line)->m_wKind, Tool);
    EXPECT_EQ(ws.engine.GetItem(before + 4)->m_wKind, Circle);
    EXPECT_EQ(ws.engine.GetItem(before + 5)->m_wKind, MeasureCircle);
    // The name written to the left of the equals sign is not found among the program's items
    // afterwards.
    EXPECT_EQ(ws.engine.GetProgramItems().GetItem("C9"), nullptr);
    // The first and third tools sit on opposite edges of the circle, so their x positions differ
    // by the full diameter of 10 mm.
    EXPECT_NEAR(ws.engine.GetItem(before + 2)->m_dScale[0] - ws.engine.GetItem(before)->m_dScale[0],
                10.0_mm, 1e-6);
}

// A circle that fits the view is measured on one circle tool, which holds the nominal diameter
// until the part is measured: before any run the new measurement reads 2 mm, not 0, and not the
// 2.4 mm hole at the commanded position.
TEST_F(CommandTable, AMeasuredCircleThatFitsTheViewReadsItsNominalBeforeAnyRun) {
    const int before = ws.engine.GetTotal();
    // The hole is made larger than the nominal on purpose: with equal sizes, a value taken from
    // the part could not be told from the nominal.
    EXPECT_TRUE(ConvertCircleOverHole({23.0_mm, -20.0_mm}, 2.4_mm, 2.0_mm));

    // Two steps are enough here, one tool and its measurement, against six for the circle of 10
    // mm.
    ASSERT_EQ(ws.engine.GetTotal(), before + 2);
    EXPECT_EQ(ws.engine.GetItem(before)->m_wKind, Tool);
    EXPECT_NEAR(ws.engine.GetItem(before)->m_dValue[0], 2.0_mm, 1e-6);
    const CItem& measured = *ws.engine.GetItem(before + 1);
    ASSERT_EQ(measured.m_wKind, MeasureCircle);
    EXPECT_NEAR(measured.m_dValue[0], 2.0_mm, 1e-6);
}

}  // namespace
}  // namespace kep
