/*
 * Checks how the engine keeps its program of steps: finding them by name, giving new names,
 * stepping through lines, and storing, undoing and extracting steps. The fixture's helpers add
 * bare steps, so the tests look mainly at names, lines and counts. Names that begin with a dot are
 * looked up in a separate list of teach items. Name counters, the active line, the break line and
 * the undo copies are kept beside the steps, and the tests check that they stay in agreement when
 * steps are removed or restored.
 */
#include "tests/kit/engine/sketch_program.h"

namespace kep {
namespace {

using Program = SketchProgram;

TEST_F(Program, LinesAreFoundByNameOrByPartOfIt) {
    for (const char* name : {"Point1", "Circle12", "Circle1"})
        AddPoint(name);
    EXPECT_EQ(engine.FindItemLine("circle1"), 2);
    EXPECT_EQ(engine.FindItemLine("ir"), 1);
    EXPECT_EQ(engine.FindItemLine("arc"), kNoLine);

    engine.SetActiveLine(7);
    EXPECT_EQ(engine.GetItemLine(), 2);
    EXPECT_EQ(engine.GetActiveLine(), 2);
}

TEST_F(Program, NamesAreFoundInAnyCaseWithinTheLinesAskedAndHitsOnlyAmongTheHits) {
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        AddPoint(name);
    EXPECT_EQ(engine.GetItem("b"), &ws.Item("B"));
    EXPECT_EQ(engine.FindItem("f", 5), 5);
    EXPECT_EQ(engine.FindItem("a", 5), kNoLine);
    EXPECT_EQ(engine.FindItem("c", 0, 2), kNoLine);
    EXPECT_EQ(engine.FindItem("c", 0, 3), 2);
    EXPECT_EQ(engine.FindItem("c", 1, 99), 2);

    // A name with a leading dot is looked for among the teach items, so the same name in the
    // program stays unseen.
    engine.GetProgramItems().AddItem({.m_strName = ".9"});
    EXPECT_EQ(engine.GetItem(".9"), nullptr);
    engine.GetTeachItems().AddItem({.m_strName = ".9"});
    EXPECT_NE(engine.GetItem(".9"), nullptr);
}

TEST_F(Program, ANewStepInheritsFromTheLastOfItsKindOrElseTheLastMeasurement) {
    Add(Sketch(StepKind::MeasurePoint, "Old")).m_arrResult.resize(1);
    Add(Sketch(StepKind::MeasureCircle, "Judged")).m_arrResult.resize(1);
    Add(Sketch(StepKind::MeasureFlatness, "Bare"));
    EXPECT_EQ(engine.GetLatestItem(StepKind::MeasurePoint), &ws.Item("Old"));
    // No MeasurePosition step exists, so the last measurement that has a result is used. Bare
    // comes later but has none and is passed over.
    EXPECT_EQ(engine.GetLatestItem(StepKind::MeasurePosition), &ws.Item("Judged"));

    // Offline, the step Old is no longer offered even for its own kind.
    engine.EnableOffline(true);
    EXPECT_EQ(engine.GetLatestItem(StepKind::MeasureFlatness), &engine.GetWorkingItem());
    EXPECT_EQ(engine.GetLatestItem(StepKind::MeasurePoint), nullptr);
}

TEST(Stepping, RunsEachLineThatItReachesAndStopsAtTheEnds) {
    // Records the lines instead of running them. The using declaration keeps the base class's
    // other Run overloads visible, which the override would hide and the call with a line number
    // needs.
    struct Host : CEngine {
        using CEngine::Run;
        bool Run(RUN_STRUCT& position) override {
            lines.push_back(position.m_nLine);
            return true;
        }
        std::vector<int> lines;
    } engine;
    // Both calls are made, as the second is reached when the first answers false.
    EXPECT_FALSE(engine.StepNext() || engine.StepPrevious());
    for (const char* name : {"A", "B", "C"})
        engine.AddItem({.m_strName = name});

    EXPECT_FALSE(engine.StepNext());
    EXPECT_TRUE(engine.StepPrevious());
    EXPECT_FALSE(engine.StepPrevious());
    EXPECT_FALSE(engine.StepPrevious());
    EXPECT_TRUE(engine.StepNext());
    engine.Run(2);
    EXPECT_THAT(engine.lines, ElementsAre(1, 0, 1, 2));
}

TEST_F(Program, NamesFollowTheNumbering) {
    const std::pair<Numbering, std::vector<std::string>> cases[] = {
        {Numbering::Individual, {"Point1", "Line1", "Point2"}},
        {Numbering::Serial, {"Point1", "Line2", "Point3"}},
        {Numbering::Number, {"1", "2", "3"}},
    };
    for (const auto& [numbering, expected] : cases) {
        ws.Control().numbering = numbering;
        // Without this, the counts of the previous numbering would carry over into the next case.
        engine.ResetNameCounts();
        std::vector<std::string> names;
        for (const NameSlot slot : {NameSlot::Point, NameSlot::Line, NameSlot::Point})
            names.push_back(engine.AssignItemName(slot));
        EXPECT_EQ(names, expected);
    }
}

TEST_F(Program, NamesPassOverThoseInUse) {
    for (const char* name : {"Circle1", "circle2", "1", "3"})
        AddPoint(name);
    EXPECT_EQ(engine.AssignItemName(NameSlot::Circle), "Circle3");
    // Gives back the number just taken, so Circle3 is handed out a second time; the call after it
    // moves on to 4.
    engine.AdjustItemCount(NameSlot::Circle);
    EXPECT_EQ(engine.AssignItemName(NameSlot::Circle), "Circle3");
    EXPECT_EQ(engine.AssignItemName(NameSlot::Circle), "Circle4");
    // Without a slot the name is the lowest free bare number. It is not counted on, so asking
    // again gives 2 until a step takes it. A slot out of range is treated the same way.
    EXPECT_EQ(engine.AssignItemName(NameSlot::None), "2");
    EXPECT_EQ(engine.AssignItemName(NameSlot::None), "2");
    EXPECT_EQ(engine.AssignItemName(NameSlot{500}), "2");
}

TEST_F(Program, CountersAreRecoveredFromTheNames) {
    // The number of the last name is too large for an int and must not become the shared counter,
    // which ends up at 9 from Point9.
    for (const char* name : {"3DCircle5", "Circle2", "Point9", "Line99999999999"})
        AddPoint(name);
    engine.FindMaxNameCount();
    ws.Control().numbering = Numbering::Serial;
    EXPECT_EQ(engine.AssignItemName(NameSlot::Line), "Line9");
    ws.Control().numbering = Numbering::Individual;
    EXPECT_EQ(engine.AssignItemName(NameSlot::Circle), "Circle5");
    EXPECT_EQ(engine.AssignItemName(NameSlot::Point), "Point10");
}

// A slot counts on from the matching step nearest the top of the program; the shared counter
// from the largest number found.
TEST_F(Program, ASlotCountsOnFromItsStepNearestTheTop) {
    for (const char* name : {"Circle2", "Circle7"})
        AddPoint(name);
    engine.FindMaxNameCount();
    ws.Control().numbering = Numbering::Serial;
    // The shared counter hands out the largest number found itself, 7, as Line7 is free; a slot's
    // own counter goes on one past its step, from Circle2 to Circle3.
    EXPECT_EQ(engine.AssignItemName(NameSlot::Line), "Line7");
    ws.Control().numbering = Numbering::Individual;
    EXPECT_EQ(engine.AssignItemName(NameSlot::Circle), "Circle3");
}

TEST_F(Program, InternalNamesTakeTheFirstFreeNumberAndStartAgainWhenNoneAreLeft) {
    EXPECT_EQ(engine.GetTeachName(), ".1");
    // Asking for a name does not reserve it; adding the step does. The gap at 2 is filled before 4
    // is reached.
    engine.AddTeachItem(Sketch(StepKind::Point, ".1"));
    engine.AddTeachItem(Sketch(StepKind::Point, ".3"));
    EXPECT_EQ(engine.GetTeachName(), ".2");
    engine.AddTeachItem(Sketch(StepKind::Point, ".2"));
    EXPECT_EQ(engine.GetTeachName(), ".4");
    engine.GetTeachItems().RemoveAll();
    EXPECT_EQ(engine.GetTeachName(), ".1");
}

TEST_F(Program, ALongProgramStillGetsFreeNamesAfterADeletion) {
    // Ends with 1001 steps, so names are now asked for in a program longer than a thousand.
    while (engine.GetTotal() <= 1000)
        AddPoint(engine.AssignItemName(NameSlot::Line));
    EXPECT_EQ(AddPoint(engine.AssignItemName(NameSlot::Point)).m_strName, "Point1003");
    // The total is 1001 again, just as when Point1003 was named. That name is still in use, so the
    // next point must get another.
    engine.DeleteItem(0);
    EXPECT_EQ(engine.AssignItemName(NameSlot::Point), "Point1004");
}

TEST_F(Program, AStoredProgramComesBackAsOftenAsItIsAsked) {
    AddPoint("A", 4).m_wImage = 2;
    AddFrameStep("F", 1, 2, 3, 4);
    TeachLineByTools();
    // Copied before the changes below, to compare the restored step in full.
    const CItem stored = ws.Item("A");
    ASSERT_TRUE(engine.BackupProgram(3));
    EXPECT_TRUE(engine.IfBackuped());

    // Done twice, since restoring must neither use up the stored program nor let later edits reach
    // it.
    for (int round = 0; round < 2; ++round) {
        ws.Item("A").m_dPoint[0] = 5;
        engine.DeleteItem("Line1");
        engine.DeleteItem("F");
        AddToolStep("Extra");
        ASSERT_TRUE(engine.RestoreProgram(3));
        EXPECT_THAT(ws.StepNames(), ElementsAre("A", "F", "Line1"));
        EXPECT_TRUE(ws.Item("A") == stored);
        EXPECT_NE(engine.GetTool(ws.Item(".2").m_dwTool), nullptr);
        // The line's two tools are back, and nothing of the extra step's tool remains.
        EXPECT_EQ(engine.GetToolTotal(), 2);
        EXPECT_EQ(engine.FindFrame("F"), 1);
    }
    // Valid slots run from 0 to kProgramSlotCount - 1; one past the end and a negative one are
    // both refused.
    EXPECT_FALSE(engine.BackupProgram(kProgramSlotCount) || engine.RestoreProgram(-1));

    engine.AddBkProgramName("KEPMAIN");
    engine.SetBkProgramName(3, "Cover");
    EXPECT_EQ(engine.FindBackupProgram("Cover"), 3);
    EXPECT_EQ(engine.FindBackupProgram("kepmain"), std::nullopt);
    EXPECT_EQ(engine.GetBkProgramName(5), "");
    // Clears the names along with the programs, so Cover is no longer found.
    engine.ClearBackupProgramAll();
    EXPECT_FALSE(engine.IfBackuped() || engine.FindBackupProgram("Cover"));
}

TEST_F(Program, StepsInUseAreNotCopiedForUndo) {
    AddPoint("A");
    AddLine("L", {"A"});
    // L is built on A, so A cannot be copied on its own. The refusal also drops the selection.
    Select({0});
    EXPECT_FALSE(engine.BackupSelectedSteps());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("The item is being used!"));
    EXPECT_EQ(engine.GetSelectionTotal(), 0);
    EXPECT_FALSE(engine.CanUndo());

    Select({1});
    EXPECT_TRUE(engine.BackupSelectedSteps());
    EXPECT_TRUE(engine.CanUndo());
    // The copies are kept outside the program, so its length does not change.
    EXPECT_EQ(engine.GetTotal(), 2);
}

TEST_F(Program, UndoCopiesLeaveTheProgramAndGoWithIt) {
    AddPoint("A", 2);
    EXPECT_TRUE(engine.BackupSteps(0));
    EXPECT_TRUE(engine.CanUndo());
    EXPECT_THAT(ws.StepNames(), ElementsAre("A"));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());

    // The second copy meets the first one's name. A message is shown, but the call still answers
    // true.
    EXPECT_TRUE(engine.BackupSteps(0));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("The name already exist"));

    // Undo puts the step back in place of the present one and does not add a second A.
    engine.UndoSteps();
    EXPECT_THAT(ws.StepNames(), ElementsAre("A"));
    EXPECT_EQ(ws.Item("A").m_dPoint[0], 2);

    engine.FileNew();
    EXPECT_FALSE(engine.CanUndo());
}

TEST_F(Program, ExtractionLeavesNoStepWithoutItsSources) {
    EXPECT_FALSE(engine.Extractsteps(Extraction::KeepSelected));
    AddPoint("Origin");
    AddFrameStep("F", 1, 1, 2, 2);
    ws.Item("F").m_arrName = {"Origin"};
    AddPoint("A");
    AddLine("L", {"A"});
    AddPoint("B");

    // The lines are Origin 0, F 1, A 2, L 3 and B 4. Taking A away would leave L without its
    // source, so nothing is removed.
    Select({2});
    EXPECT_FALSE(engine.Extractsteps(Extraction::RemoveSelected));
    // F is selected too, yet the frame stays in the program, so removing Origin would leave it
    // without its source.
    Select({0, 1});
    EXPECT_FALSE(engine.Extractsteps(Extraction::RemoveSelected));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("L depends on A", "F depends on Origin"));
    EXPECT_EQ(engine.GetTotal(), 5);

    Select({1, 2, 3});
    engine.SetBreakLine(4);
    EXPECT_TRUE(engine.Extractsteps(Extraction::RemoveSelected));
    EXPECT_THAT(ws.StepNames(), ElementsAre("Origin", "F", "B"));
    EXPECT_EQ(engine.GetBreakLine(), kNoLine);

    // Keeping Origin alone still leaves the frame step F, as the removal above did, while B goes.
    Select({0});
    EXPECT_TRUE(engine.Extractsteps(Extraction::KeepSelected));
    EXPECT_THAT(ws.StepNames(), ElementsAre("Origin", "F"));
}

}  // namespace
}  // namespace kep
