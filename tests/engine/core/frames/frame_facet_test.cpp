/*
 * Checks conversions between machine coordinates and a chain of frames, first through an engine
 * with a small program, then on FrameTable alone. The frame steps are given in machine
 * coordinates, and a line normally uses the last frame made at or before it. Many expected values
 * are the machine point (6, 12, 2), seen as (3, 14, 1.5) in the base frame, (-8, 4, 2) in A, (10,
 * -5, 2) in B and (-5, -11, 2) in C. Other tests insert, change and delete frames and look at what
 * happens to stored positions and later frames.
 */
#include "engine/core/frames/frame_table.h"
#include "engine/core/records/point_objects.h"
#include "tests/kit/engine/sketch_program.h"

#include <functional>
#include <string>
#include <utility>

namespace kep {
namespace {

MATCHER_P3(IsAt, x, y, z, "") {
    *result_listener << "is at " << arg.x << ", " << arg.y << ", " << arg.z;
    return std::hypot(arg.x - x, arg.y - y, arg.z - z) < 1e-12;
}

// The base frame lies at (3, -2, 0.5), where the stage stands when the first step is added.
class Frames : public SketchProgram {
protected:
    // Lines 1, 3 and 5 make the frames. Their X axes point along (0, 1), (3, 4) and (-1, 0).
    void AddChain() {
        AddPoint("P0");
        AddFrameStep("A", 10, 20, 10, 21);
        AddPoint("P2");
        AddFrameStep("B", -4, 7, -1, 11);
        AddPoint("P4");
        AddFrameStep("C", 1, 1, 0, 1);
        AddPoint("P6");
    }

    // The engine converts the point in place, so this works on its own copy. The type of frame
    // picks the overload: a number is a line, a string a name.
    CDPoint In(auto frame, CDPoint point) {
        engine.GetFrame(frame, point);
        return point;
    }

    // Gives the item the numbers it would hold if taught with the stage at the machine position.
    // StagePositionOf goes the other way, through the frame in force at the line it is given.
    void StoreStagePosition(CItem& item, int line, CDPoint machine) {
        In(line, machine).SetScale(item);
    }

    CDPoint StagePositionOf(std::string_view name, int line) {
        CDPoint position;
        position.GetScale(ws.Item(name));
        engine.GetReverseFrame(line, position);
        return position;
    }
};

TEST_F(Frames, PointsGoIntoAndBackOutOfAChainOfThree) {
    AddChain();
    const CDPoint machine{6, 12, 2, 0.25};
    const struct {
        int line;
        CDPoint expected;
    } cases[] = {{0, {3, 14, 1.5}}, {1, {-8, 4, 2}},   {2, {-8, 4, 2}},
                 {4, {10, -5, 2}},  {6, {-5, -11, 2}}, {kNoLine, {-5, -11, 2}}};
    for (const auto& [line, expected] : cases) {
        CDPoint point = In(line, machine);
        EXPECT_THAT(point, IsAt(expected.x, expected.y, expected.z)) << line;
        engine.GetReverseFrame(line, point);
        EXPECT_THAT(point, IsAt(6, 12, 2)) << line;
        EXPECT_EQ(point.w, 0.25);
    }
}

TEST_F(Frames, FramesGoIntoAndBackOutOfAChainOfThreeWithATiltedLink) {
    AddChain();
    CFrame tilted;
    // The other links turn about Z alone, so their rotations can be applied in any order with the
    // same result. Tilting B makes the order matter.
    ASSERT_TRUE(tilted.Create({-4, 7, 1}, {-1, 11, 3}, {-9, 8, 0}));
    tilted.name = "B";
    engine.ModifyFrame(3, tilted);

    CFrame onMachine;
    ASSERT_TRUE(onMachine.Create({5, -6, 7}, {6, -4, 9}, {4, -5, 7}));
    CFrame frame = onMachine;
    const CDPoint local{0.3, -1.7, 2.9};
    CDPoint expected = local;
    onMachine.InverseTransform(expected);

    // A point of the frame is one and the same point, whichever way it is reached.
    engine.GetFrame(6, frame);
    CDPoint viaChain = local;
    frame.InverseTransform(viaChain);
    // Rules out a conversion that leaves the frame alone, which would pass the round trip below as
    // well.
    EXPECT_GT((viaChain - expected).Length(), 1.0);
    engine.GetReverseFrame(6, viaChain);
    EXPECT_THAT(viaChain, IsAt(expected.x, expected.y, expected.z));

    engine.GetReverseFrame(6, frame);
    EXPECT_THAT(frame.origin, IsAt(5, -6, 7));
    CDPoint direct = local;
    frame.InverseTransform(direct);
    EXPECT_THAT(direct, IsAt(expected.x, expected.y, expected.z));
}

TEST_F(Frames, ANameMeansAFrameOrTheFrameInForceAtAStep) {
    AddChain();
    const CDPoint machine{6, 12, 2};
    // An empty name leaves machine coordinates. "p2" finds the step P2 whatever the case, and A is
    // in force there; a name that matches nothing gives the last frame.
    EXPECT_THAT(In("", machine), IsAt(6, 12, 2));
    EXPECT_THAT(In("MCS", machine), IsAt(3, 14, 1.5));
    EXPECT_THAT(In("B", machine), IsAt(10, -5, 2));
    EXPECT_THAT(In("p2", machine), IsAt(-8, 4, 2));
    EXPECT_THAT(In("unknown", machine), IsAt(-5, -11, 2));

    // The last argument moves one frame on from A, so the point is taken as lying in B.
    CDPoint inB{10, -5, 2};
    engine.GetReverseFrame("A", inB, 1);
    EXPECT_THAT(inB, IsAt(6, 12, 2));

    EXPECT_EQ(engine.GetFrameName(4), "B");
    EXPECT_EQ(engine.GetValidFrameTotal(4), 3);
    engine.SetEditLine(3);
    EXPECT_EQ(engine.GetValidFrameTotal(kNoLine), 2);
}

TEST_F(Frames, AFrameStepAtLineZeroIsInForceThereExceptInARun) {
    EXPECT_EQ(engine.FindFrame(0), -1);
    EXPECT_EQ(engine.GetFrameName(0), "None");
    AddFrameStep("A", 10, 20, 10, 21);
    EXPECT_EQ(engine.FindFrame(0), 1);
    EXPECT_EQ(engine.GetFrameName(0), "MCS");
    engine.SetMode(WorkMode::Run);
    EXPECT_EQ(engine.FindFrame(0), 0);
}

TEST_F(Frames, LaterFramesFollowAModifiedOne) {
    AddChain();
    ws.Item("A").m_dPoint = {11, 20};
    ws.Item("A").m_dValue = {11, 21};
    CFrame moved = FrameStep::FrameOf(ws.Item("A"));
    engine.ModifyFrame(1, moved);
    // A moved by 1 in X, and C, kept relative to the frames before it, went along from (1, 1) to
    // (2, 1). UpdateFrame makes the frames from their steps again, which puts C back at (1, 1).
    EXPECT_THAT(In("C", {2, 1, 0}), IsAt(0, 0, 0));

    engine.UpdateFrame();
    EXPECT_THAT(In("C", {1, 1, 0}), IsAt(0, 0, 0));
}

TEST_F(Frames, StepsKeepTheirMachinePositionsUnderAnInsertedFrame) {
    AddPoint("P0");
    AddFrameStep("A", 10, 20, 10, 21);
    // One teach item used by two lines: its position must be converted once, not once for each
    // use.
    engine.AddTeachItem(Sketch(StepKind::Tool, ".1"));
    AddLine("Line", {".1"});
    AddLine("Again", {".1"});
    Add(Sketch(StepKind::Group, "Group")).m_wGroup = 2;
    engine.RegisterFeature(std::make_unique<CFeature>(engine, StepKind::Group));
    AddToolStep("Before");
    AddFrameStep("C", 1, 1, 0, 1);
    AddToolStep("After");

    StoreStagePosition(ws.Item(".1"), 2, {1, 2, 3});
    StoreStagePosition(ws.Item("Before"), 5, {4, 5, 6});
    StoreStagePosition(ws.Item("After"), 7, {7, 8, 9});
    engine.InitPosObjGroup(2, 1);
    // (-8, 4, 2) in A is the machine point (6, 12, 2), so after the insertion the group must hold
    // (10, -5, 2), the same point in B.
    engine.AddPosObjGroupItem(2, {.m_fFrameX = -8, .m_fFrameY = 4, .m_fFrameZ = 2});

    engine.SetEditLine(2);
    AddFrameStep("B", -4, 7, -1, 11);

    EXPECT_EQ(engine.FindFrame("B"), 2);
    EXPECT_EQ(engine.GetActiveFrameNumber(), 2);
    EXPECT_EQ(engine.GetFrameLine(3), 7);
    EXPECT_EQ(engine.GetEditLine(), kNoLine);
    EXPECT_THAT(StagePositionOf(".1", 3), IsAt(1, 2, 3));
    EXPECT_THAT(StagePositionOf("Before", 6), IsAt(4, 5, 6));
    EXPECT_THAT(StagePositionOf("After", 8), IsAt(7, 8, 9));
    EXPECT_FLOAT_EQ(engine.GetPosObjGroupItem(2, 0)->m_fFrameX, 10);
    EXPECT_FLOAT_EQ(engine.GetPosObjGroupItem(2, 0)->m_fFrameY, -5);
}

TEST_F(Frames, AFrameInsertedDirectlyBeforeAnotherComesBeforeIt) {
    AddChain();
    for (const auto& [name, line] : {std::pair{"BeforeB", 3}, std::pair{"First", 0}}) {
        engine.SetEditLine(line);
        AddFrameStep(name, 2, 2, 3, 3);
    }
    std::vector<std::string> names;
    for (int number = 0; number < engine.GetFrameTotal(); ++number)
        names.push_back(engine.GetFrameStruct(number)->name);
    EXPECT_THAT(names, ElementsAre("MCS", "First", "A", "BeforeB", "B", "C"));
    EXPECT_THAT(In("B", {6, 12, 2}), IsAt(10, -5, 2));
}

TEST_F(Frames, TheActiveFrameStaysInsideTheTable) {
    AddChain();
    // Four frames have the indexes 0 to 3, so 7 is cut to 3. With an empty table the result is -1.
    engine.SetActiveFrameNumber(7);
    EXPECT_EQ(engine.GetActiveFrameNumber(), 3);
    EXPECT_EQ(engine.DeleteFrame("c"), -1);
    EXPECT_EQ(engine.DeleteFrame("C"), 3);
    EXPECT_EQ(engine.GetActiveFrameNumber(), 2);
    engine.ClearFrame();
    engine.SetActiveFrameNumber(0);
    EXPECT_EQ(engine.GetActiveFrameNumber(), -1);
}

TEST_F(Frames, ChangesForNoFrameOfTheirNameLeaveTheTableAsItWas) {
    AddChain();
    const CDPoint machine{6, 12, 2};
    CFrame stranger;
    stranger.Create({0, 0, 0}, {1, 0, 0}, FrameAxis::X, false);
    stranger.name = "a";
    engine.ModifyFrame(6, stranger);
    engine.RemoveFrame("C");
    EXPECT_EQ(engine.GetFrameTotal(), 4);
    EXPECT_THAT(In(kNoLine, machine), IsAt(-5, -11, 2));

    EXPECT_EQ(engine.GetFrameStruct(4), nullptr);
    EXPECT_EQ(engine.GetFrameStruct(-1), nullptr);
    EXPECT_EQ(engine.GetFrameLine(4), kNoLine);
    EXPECT_EQ(engine.GetFrameName(2), "A");
    EXPECT_EQ(engine.GetFrameName(kNoLine), "C");
}

TEST_F(Frames, MovingTheBaseFrameCarriesTheFramesBuiltOnIt) {
    AddChain();
    // The base frame goes from (3, -2, 0.5) to machine zero. The origin of A relative to it is
    // kept, so A shifts from (10, 20, 0) to (7, 22, -0.5) on the machine.
    engine.OffsetFrame(0, 0, 0);
    EXPECT_THAT(In(0, {6, 12, 2}), IsAt(6, 12, 2));
    // Frame A was made at (7, 22, -0.5) from the base frame at (3, -2, 0.5), and stays there.
    EXPECT_THAT(In(1, {7, 22, -0.5}), IsAt(0, 0, 0));
}

// A frame deleted below the active one makes the frame before the deleted one active.
TEST_F(Frames, DeletingAFrameBelowTheActiveOneMakesItsPredecessorActive) {
    AddChain();
    ASSERT_EQ(engine.GetActiveFrameNumber(), 3);
    EXPECT_EQ(engine.DeleteFrame("A"), 1);
    EXPECT_EQ(engine.GetActiveFrameNumber(), 0);

    // A deletion above the active frame leaves the index alone. The first frame has no
    // predecessor, so there the index stays 0 and now means B.
    engine.SetActiveFrameNumber(1);
    EXPECT_EQ(engine.DeleteFrame("C"), 2);
    EXPECT_EQ(engine.GetActiveFrameNumber(), 1);
    engine.SetActiveFrameNumber(0);
    EXPECT_EQ(engine.DeleteFrame("MCS"), 0);
    EXPECT_EQ(engine.GetActiveFrameNumber(), 0);
    EXPECT_EQ(engine.GetFrameStruct(0)->name, "B");
}

TEST_F(Frames, ThePartViewDrawsInAFrameOnlyWhenAskedTo) {
    AddChain();
    const auto drawn = [&](int number, bool force) {
        CDPoint point{6, 12, 2};
        engine.GetDrawFrame(number, point, force);
        return point;
    };
    engine.GetControl().partGraph = 0;
    EXPECT_THAT(drawn(2, false), IsAt(6, 12, 2));
    EXPECT_THAT(drawn(2, true), IsAt(10, -5, 2));
    engine.GetControl().partGraph = 1;
    // An index past the end takes the last frame, C. Index 0 leaves machine coordinates even when
    // forced, not the (3, 14, 1.5) of the base frame.
    EXPECT_THAT(drawn(9, false), IsAt(-5, -11, 2));
    EXPECT_THAT(drawn(0, true), IsAt(6, 12, 2));
}

TEST(FrameTable, InsertingLeavesTheLaterFramesWhereTheyAre) {
    const auto frameAt = [](CDPoint origin, CDPoint towards) {
        CFrame frame;
        frame.Create(origin, towards, FrameAxis::X, false);
        return frame;
    };
    FrameTable table;
    table.InsertAfter(-1, frameAt({10, 20, 0}, {10, 21, 0}));
    table.InsertAfter(0, frameAt({-4, 7, 0}, {-1, 11, 0}));
    // Goes between the two, so the frame given second moves to index 2. The machine point must
    // still become (10, -5, 2) in it, as if nothing had been inserted.
    table.InsertAfter(0, frameAt({1, 1, 5}, {0, 2, 5}));

    CDPoint point{6, 12, 2};
    table.CarryInto(point, 2);
    EXPECT_THAT(point, IsAt(10, -5, 2));
}

// Each conversion goes through what the table keeps of the frames before; whatever changes a frame
// must leave the conversions into every later one as a table built afresh from the same frames
// gives them, and the frame in force at each line as well.
TEST(FrameTable, ConversionsAndLinesFollowAChangeToAnEarlierFrame) {
    const auto frameAt = [](int line, CDPoint origin, CDPoint towards) {
        CFrame frame;
        frame.Create(origin, towards, FrameAxis::X, false);
        frame.line = line;
        frame.name = "F" + std::to_string(line);
        return frame;
    };
    const auto chain = [&] {
        FrameTable table;
        table.InsertAfter(-1, frameAt(0, {3, -2, 0.5}, {4, -2, 0.5}));
        table.InsertAfter(0, frameAt(4, {10, 20, 0}, {10, 21, 0}));
        table.InsertAfter(1, frameAt(8, {-4, 7, 1}, {-1, 11, 1}));
        CFrame tilted;
        EXPECT_TRUE(tilted.Create({5, -6, 7}, {6, -4, 9}, {4, -5, 7}));
        tilted.line = 12;
        tilted.name = "F12";
        table.InsertAfter(2, tilted);
        return table;
    };
    const struct {
        const char* change;
        std::function<void(FrameTable&)> apply;
    } cases[] = {
        {"the base frame moved", [](FrameTable& table) { table.At(0)->origin.x += 1; }},
        {"a middle frame turned", [](FrameTable& table) { table.At(1)->rotation = {}; }},
        {"a frame deleted", [](FrameTable& table) { table.Erase(1); }},
        {"a frame inserted",
         [&](FrameTable& table) {
             table.InsertAfter(0, frameAt(2, {1, 1, 0}, {0, 2, 0}));
         }},
        {"a frame taught at the end",
         [&](FrameTable& table) {
             table.InsertAfter(9, frameAt(14, {1, 1, 0}, {0, 2, 0}));
         }},
        {"a frame of a taken name and an earlier line taught at the end",
         [&](FrameTable& table) {
             CFrame frame = frameAt(1, {1, 1, 0}, {0, 2, 0});
             frame.name = "F4";
             table.InsertAfter(table.Last(), frame);
         }},
        {"the table replaced by another",
         [&](FrameTable& table) {
             FrameTable other = chain();
             other.At(0)->origin.y -= 3;
             table = other;
         }},
        {"a frame's line put after the next one's",
         [](FrameTable& table) { table.At(1)->line = 9; }},
        {"the last frame's line put before the others'",
         [](FrameTable& table) { table.At(3)->line = 2; }},
        {"a frame renamed", [](FrameTable& table) { table.At(2)->name = "F4"; }},
        {"a frame renamed and renamed back",
         [](FrameTable& table) {
             table.At(1)->name = "G";
             // The lookup between the two renamings lets the table take in the name G, which must
             // be unknown again afterwards.
             table.Find("G");
             table.At(1)->name = "F4";
         }},
        {"two lines swapped and put back",
         [](FrameTable& table) {
             std::swap(table.At(1)->line, table.At(2)->line);
             table.LastUpToLine(5);
             std::swap(table.At(1)->line, table.At(2)->line);
         }},
    };
    for (const auto& [change, apply] : cases) {
        FrameTable table = chain();
        // Conversions and lookups are used before the change, so that whatever the table keeps
        // from them is filled and could go stale.
        for (int number = 0; number < table.Size(); ++number) {
            CDPoint point{6, 12, 2};
            table.CarryInto(point, number);
        }
        table.LastUpToLine(6);
        table.Find("F8");
        apply(table);

        const FrameTable fresh{table};
        // The range goes one past each end, where the two tables must agree as well. The points
        // are compared exactly, with no tolerance.
        for (int number = -1; number <= table.Size(); ++number) {
            CDPoint point{6, 12, 2};
            CDPoint expected = point;
            table.CarryInto(point, number);
            fresh.CarryInto(expected, number);
            EXPECT_EQ(point, expected) << change << ", into frame " << number;
            table.CarryBack(point, number);
            fresh.CarryBack(expected, number);
            EXPECT_EQ(point, expected) << change << ", back from frame " << number;
        }
        for (int line = -1; line <= 14; ++line) {
            int expected = fresh.Last();
            while (expected >= 0 && fresh.At(expected)->line > line)
                --expected;
            EXPECT_EQ(table.LastUpToLine(line), expected) << change << ", at line " << line;
        }
        for (const char* name : {"F0", "F2", "F4", "F8", "F12", "G"}) {
            int expected = 0;
            while (expected < fresh.Size() && fresh.At(expected)->name != name)
                ++expected;
            EXPECT_EQ(table.Find(name), expected < fresh.Size() ? expected : -1)
                << change << ", named " << name;
        }
    }
}

}  // namespace
}  // namespace kep
