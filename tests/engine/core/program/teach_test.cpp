/*
 * Teaches small programs through the engine and checks the steps, picks, frames, tools and
 * statistics that result. A step is usually begun with BeginLine, given its sources by picks or
 * tool hits, and then completed, confirmed or given up. Lines count from 0, so the order in which
 * a test adds its steps fixes the numbers it uses later. Hits are no lines of the program and are
 * read from the engine's teach items.
 */
#include "engine/output/statistics/stat_collect.h"
#include "tests/kit/engine/sketch_program.h"

namespace kep {
namespace {

using Teaching = SketchProgram;

TEST_F(Teaching, PicksCompleteAStep) {
    AddPoint("A", 1);
    AddPoint("B", 2);
    AddLine("NoPoint", {});
    BeginLine();

    // NoPoint is a line of the program, unlike Nobody, yet both are refused: a name must exist and
    // its step must also fit as a source.
    EXPECT_FALSE(engine.AddActiveToTeach("NoPoint"));
    EXPECT_FALSE(engine.AddActiveToTeach("Nobody"));
    EXPECT_TRUE(engine.AddActiveToTeach("A"));
    // Picking A again in another letter case is accepted but adds nothing, so the line still waits
    // for its second source.
    EXPECT_TRUE(engine.AddActiveToTeach("a"));
    EXPECT_THAT(engine.GetPickedNames(), ElementsAre("A"));

    engine.ChangeActiveTo(1);
    EXPECT_TRUE(engine.AddActiveToTeach());
    EXPECT_THAT(ws.Item("Line1").m_arrName, ElementsAre("A", "B"));
    EXPECT_TRUE(ws.Item("Line1").IsValid());
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(engine.GetActiveLine(), 3);
    EXPECT_EQ(engine.GetMaskArraySize(), 0);
}

TEST_F(Teaching, RefusesWhatCannotBeTaughtOrPicked) {
    EXPECT_EQ(engine.Teach(StepKind{125}), TeachResult::Refused);
    EXPECT_EQ(engine.Edit(StepKind{65535}), TeachResult::Refused);
    EXPECT_FALSE(engine.TeachDone());
    BeginLine();
    EXPECT_FALSE(engine.AddActiveToTeach());
    EXPECT_FALSE(engine.TeachRemoveLast());

    AddPoint("Before");
    AddPoint("After");
    AddLine("NoPoint", {});
    // Nothing at or after the insert position can be a source, the first line included.
    for (const int editLine : {1, 0}) {
        engine.SetEditLine(editLine);
        engine.ChangeActiveTo(editLine);
        EXPECT_FALSE(engine.AddActiveToTeach()) << editLine;
    }
    engine.SetEditLine(kNoLine);

    // An item outside the mask ends the picking until the handler allows it again.
    engine.ChangeActiveTo(2);
    engine.ChangeActiveTo(0);
    EXPECT_TRUE(engine.AddActiveToTeach());
    EXPECT_THAT(engine.GetPickedNames(), IsEmpty());
}

// On the next part a step is worked before every line below it, so it cannot be built on any of
// them, whether a line is picked as the active one, by its name or from a selection.
TEST_F(Teaching, AStepInsertedAboveALineIsBuiltOnlyOnTheLinesAboveIt) {
    // The values 1, 2 and 4 give every set of these points its own sum, so a result tells what a
    // step was built on: After and Last make 2 + 4 = 6.
    AddPoint("Before", 1);
    AddPoint("After", 2);
    AddPoint("Last", 4);
    for (const int editLine : {1, 0}) {
        BeginLine();
        engine.SetEditLine(editLine);
        for (const char* later : {"After", "after", "Last"})
            EXPECT_FALSE(engine.AddActiveToTeach(later)) << later << " at edit line " << editLine;
        EXPECT_THAT(engine.GetPickedNames(), IsEmpty());
        engine.TeachCancel();
    }

    BeginLine();
    engine.SetEditLine(1);
    EXPECT_TRUE(engine.AddActiveToTeach("before"));
    ASSERT_EQ(engine.Edit(StepKind::Tool), TeachResult::Completed);
    EXPECT_THAT(ws.StepNames(), ElementsAre("Before", "Line1", "After", "Last"));
    EXPECT_THAT(ws.Item("Line1").m_arrName, ElementsAre("Before", ".1"));

    // Appended again, the new step may take any line.
    BeginLine();
    EXPECT_TRUE(engine.AddActiveToTeach("After"));
    EXPECT_TRUE(engine.AddActiveToTeach("Last"));
    EXPECT_EQ(ws.Item("Line2").m_dPoint[0], 6);

    engine.SetEditLine(1);
    Select({2, 0});
    EXPECT_FALSE(engine.TeachSelection(StepKind::Line));
    EXPECT_EQ(engine.GetTotal(), 5);
}

// The statistics' figures are worked out again after a confirmed step only when statistics are
// collected and grouped.
TEST_F(Teaching, AConfirmedStepRefreshesTheStatisticsOnlyWhenBothSwitchesAreOn) {
    AddPoint("A", 1);
    CResult diameter;
    diameter.m_strName = "C1";
    diameter.m_dActual = 2.5;
    engine.AddStat(diameter);
    const CStatCollect& collection = engine.GetStatCollect();
    for (const auto& [doStat, statMode, figures] :
         {std::tuple{1, 0, 0}, std::tuple{0, 1, 0}, std::tuple{1, 1, 1}}) {
        // Clearing before each step makes the count below tell about this round alone. The
        // collected diameter itself survives, as the mean of 2.5 at the end shows.
        engine.GetStatCollect().ClearResult();
        ws.Control().doStat = doStat;
        ws.Control().statMode = statMode;
        BeginLine();
        ASSERT_TRUE(engine.AddActiveToTeach("A"));
        EXPECT_TRUE(engine.TeachDone());
        EXPECT_EQ(collection.GetResultSize(), figures) << doStat << ", " << statMode;
    }
    ASSERT_NE(collection.GetResult(0), nullptr);
    EXPECT_EQ(collection.GetResult(0)->mean, 2.5);
}

TEST_F(Teaching, ToolHitsBelongToTheirStep) {
    TeachLineByTools();
    // Both hits are sources of Line1 but no lines of the program, which is why the step list omits
    // them and IfItemExist does not find .1.
    EXPECT_THAT(ws.StepNames(), ElementsAre("Line1"));
    EXPECT_THAT(ws.Item("Line1").m_arrName, ElementsAre(".1", ".2"));
    EXPECT_EQ(engine.GetToolTotal(), 2);
    EXPECT_FALSE(engine.IfItemExist(".1"));

    // Deleting the step, here by its name in lower case, takes its hits and their tools along.
    // With no step left, the frames are gone too.
    engine.DeleteItem("line1");
    EXPECT_EQ(engine.GetTeachTotal(), 0);
    EXPECT_EQ(engine.GetToolTotal(), 0);
    EXPECT_EQ(engine.GetFrameTotal(), 0);
}

TEST_F(Teaching, AStepGivenUpLeavesNoHitsAndNoTools) {
    const std::function<void()> waysOut[] = {
        [&] { engine.TeachCancel(); },
        [&] { EXPECT_TRUE(engine.TeachRemoveLast()); },
        [&] { EXPECT_FALSE(engine.TeachDone()); },
    };
    AddPoint("A");
    engine.onSetup = [](CItem&) { return false; };
    for (const auto& giveUp : waysOut) {
        BeginLine();
        engine.Edit(StepKind::Tool);
        ASSERT_THAT(engine.GetPickedNames(), ElementsAre(".1"));
        giveUp();
        EXPECT_THAT(ws.StepNames(), ElementsAre("A"));
        EXPECT_EQ(engine.GetTeachTotal(), 0);
        EXPECT_EQ(engine.GetToolTotal(), 0);
    }

    BeginLine();
    engine.AddActiveToTeach("A");
    // Taking back a picked program step drops just the pick: A stays in the program, while a hit
    // is deleted together with its pick.
    EXPECT_TRUE(engine.TeachRemoveLast());
    EXPECT_THAT(engine.GetPickedNames(), IsEmpty());
    EXPECT_THAT(ws.StepNames(), ElementsAre("A"));
}

TEST_F(Teaching, TheFirstStepAnchorsTheProgramWhereTheStageStands) {
    CItem first = Sketch(StepKind::Tool, "First");
    first.m_dScale = {3.25, -2.0, 0.5};
    // Adding the first step creates the frame MCS at the stage position and turns the step's
    // machine coordinates into frame coordinates. With the origin at x 3.0 and z 0.5, 3.25 becomes
    // 0.25 and 0.5 becomes 0.0.
    const CItem& added = Add(first);

    ASSERT_EQ(engine.GetFrameTotal(), 1);
    EXPECT_EQ(engine.GetFrameStruct(0)->name, "MCS");
    EXPECT_NEAR(engine.GetFrameStruct(0)->origin.y, -2.0, 1e-9);
    EXPECT_NEAR(added.m_dScale[0], 0.25, 1e-9);
    EXPECT_NEAR(added.m_dScale[2], 0.0, 1e-9);
    EXPECT_NE(engine.GetCreationTime(), "");
    EXPECT_EQ(engine.GetModificationTime(), "");

    // The stage is moved before the second step, so an anchor set anew would no longer show -2.0.
    ws.StandAt(5, 5);
    AddPoint("Second");
    EXPECT_NEAR(engine.GetFrameStruct(0)->origin.y, -2.0, 1e-9);
    EXPECT_NE(engine.GetModificationTime(), "");
}

// A program's first step is mostly built on an image tool's hits, which wait in the teach items:
// it is still the step that creates the program, and anchors it no second time.
TEST_F(Teaching, TheFirstStepBuiltOnToolHitsStampsTheCreationTime) {
    CItem hit = Sketch(StepKind::Tool, ".1");
    hit.m_dScale = {3.25, -2.0, 0.5};
    engine.AddTeachItem(std::move(hit));
    ASSERT_EQ(engine.GetFrameTotal(), 1);

    Add(Sketch(StepKind::Line, "Line1", {KindBit::Line}, {".1"}));
    EXPECT_NE(engine.GetCreationTime(), "");
    EXPECT_EQ(engine.GetModificationTime(), "");
    EXPECT_EQ(engine.GetFrameTotal(), 1);
    EXPECT_NE(engine.GetTeachItem(".1"), nullptr) << "the hit stays for the step built on it";
    EXPECT_NEAR(engine.GetFrameStruct(0)->origin.y, -2.0, 1e-9) << "the frame the hit set stays";
}

TEST_F(Teaching, AHitInAnEmptyProgramAnchorsItAndIsDeletedOnlyByItsOwnName) {
    BeginLine();
    ASSERT_EQ(engine.Edit(StepKind::Tool), TeachResult::Continuing);
    ASSERT_EQ(engine.GetFrameTotal(), 1);
    EXPECT_EQ(engine.GetFrameStruct(0)->name, "MCS");
    EXPECT_NEAR(engine.GetFrameStruct(0)->origin.x, 3.0, 1e-9);
    EXPECT_NEAR(engine.GetFrameStruct(0)->origin.z, 0.5, 1e-9);
    ASSERT_EQ(engine.GetTeachTotal(), 1);
    // The hit's machine y of 0 is stored relative to the origin: 0 - (-2.0) = 2.0.
    EXPECT_NEAR(engine.GetTeachItem(0)->m_dScale[1], 2.0, 1e-9)
        << "the machine's zero, seen from MCS";

    EXPECT_TRUE(engine.DeleteTeachItem("Plain")) << "not an internal item: nothing to do";
    EXPECT_FALSE(engine.DeleteTeachItem(".9"));
    EXPECT_EQ(engine.GetTeachTotal(), 1);
    EXPECT_TRUE(engine.DeleteTeachItem(".1"));
    EXPECT_EQ(engine.GetTeachTotal(), 0);
    EXPECT_EQ(engine.GetToolTotal(), 0);
}

TEST_F(Teaching, AnInsertedStepIsTheActiveOneAndMovesTheFramesDown) {
    AddPoint("A");
    AddPoint("B");
    AddFrameStep("F", 1, 1, 2, 2);
    engine.SetEditLine(1);

    EXPECT_EQ(engine.AddItem(Sketch(StepKind::MeasureCircle, "M")), 1);
    EXPECT_EQ(engine.GetActiveLine(), 1);
    EXPECT_EQ(engine.GetWorkingItem().m_strName, "M");
    EXPECT_EQ(engine.GetEditLine(), kNoLine);
    EXPECT_EQ(engine.GetFrameLine(1), 3);

    engine.SetEditLine(1);
    engine.AddItem(Sketch(StepKind::Frame, "G", {KindBit::Frame}));
    // A frame step, unlike M, leaves the edit line set.
    EXPECT_EQ(engine.GetEditLine(), 1);
    EXPECT_THAT(ws.StepNames(), ElementsAre("A", "G", "M", "B", "F"));
}

TEST_F(Teaching, ARefusedStepChangesNeitherLinesNorResults) {
    ws.Control().addFeatureResults = true;
    AddPoint("A");
    CItem circle = Sketch(StepKind::Circle, "C", {KindBit::Point, KindBit::Circle});
    circle.m_dPoint = {1, 2, 3};
    circle.m_dValue = {0.5};
    Add(circle);
    ASSERT_EQ(engine.GetResultTotal(), 2);
    EXPECT_EQ(engine.GetResult(1)->m_wType, ResultType::FeatureOneValue);
    EXPECT_EQ(engine.GetResult(1)->m_dActual, 0.5);
    EXPECT_THAT(engine.GetResult(1)->m_dPos, ElementsAre(1, 2, 3, 0));

    EXPECT_EQ(engine.AddItem(Sketch(StepKind::Point, "")), kNoLine);
    engine.SetEditLine(1);
    // The name clashes with A whatever the letter case. The refusal leaves the edit line, set just
    // before, in place for the next attempt.
    EXPECT_EQ(engine.AddItem(Sketch(StepKind::Point, "a")), kNoLine);
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("No name assigned", "The name already exist"));
    EXPECT_EQ(engine.GetActiveLine(), 1);
    EXPECT_EQ(engine.GetEditLine(), 1);
    EXPECT_EQ(engine.GetResultTotal(), 2);
}

TEST_F(Teaching, ASelectionIsSetUpOnceAndSkipsWhatDoesNotFit) {
    Add(Sketch(StepKind::Point, "C1", {KindBit::Circle}));
    AddPoint("P");
    Add(Sketch(StepKind::Point, "C2", {KindBit::Circle}));
    Select({1, 0});
    EXPECT_FALSE(engine.TeachSelection(StepKind::MeasureCircle));

    Select({0, 1, 2});
    engine.onSetup = [](CItem&) { return false; };
    EXPECT_FALSE(engine.TeachSelection(StepKind::MeasureCircle));
    EXPECT_EQ(engine.GetTotal(), 3);

    int dialogs = 0;
    engine.onSetup = [&](CItem& item) {
        item.m_dData = 7;
        return ++dialogs > 0;
    };
    engine.SetEditLine(1);
    EXPECT_TRUE(engine.TeachSelection(StepKind::MeasureCircle));
    ASSERT_EQ(engine.GetTotal(), 5);
    EXPECT_THAT(engine.GetItem(1)->m_arrName, ElementsAre("C1"));
    EXPECT_THAT(engine.GetItem(4)->m_arrName, ElementsAre("C2"));
    EXPECT_EQ(engine.GetItem(4)->m_dData, 7);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(engine.IfOffline());
}

// A point measurement is made for each selected point and for nothing else.
TEST_F(Teaching, APointMeasurementIsMadeOnlyFromPoints) {
    Add(Sketch(StepKind::Circle, "C", {KindBit::Circle}));
    AddPoint("P1");
    AddPoint("P2");
    Select({0, 1});
    EXPECT_FALSE(engine.TeachSelection(StepKind::MeasurePoint));
    EXPECT_EQ(engine.GetTotal(), 3);

    Select({1, 0, 2});
    EXPECT_TRUE(engine.TeachSelection(StepKind::MeasurePoint));
    ASSERT_EQ(engine.GetTotal(), 5);
    for (const auto& [line, source] : {std::pair{3, "P1"}, std::pair{4, "P2"}}) {
        EXPECT_EQ(engine.GetItem(line)->m_wKind, StepKind::MeasurePoint);
        EXPECT_THAT(engine.GetItem(line)->m_arrName, ElementsAre(source));
    }
}

TEST_F(Teaching, ACopiedStepHasAToolOfItsOwn) {
    ASSERT_EQ(AddToolStep("T").m_dwTool, 1u);
    engine.GetTool(1)->m_wX = 123;
    AddLine("L", {"T"});
    // L is built on T, and a step with sources is not copied. This refusal gives no message, so
    // the three refusals here leave two messages.
    EXPECT_FALSE(engine.CopyItem(1, 0, "HasSources"));
    // Two steps of one name would make every reference to it ambiguous, so the copy is refused
    // as a new step of that name is, and the operator is told why.
    EXPECT_FALSE(engine.CopyItem(0, 0, "l"));
    EXPECT_FALSE(engine.CopyItem(0, 0, ""));
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("The name already exist", "No name assigned"));
    EXPECT_THAT(ws.StepNames(), ElementsAre("T", "L"));

    ASSERT_TRUE(engine.CopyItem(0, 1, "Copy"));
    EXPECT_THAT(ws.StepNames(), ElementsAre("T", "Copy", "L"));
    // With the original deleted, the copy's tool must still be found and hold the 123 set before
    // copying. A shared tool would have gone with T.
    engine.DeleteItem("T");
    const CTool* tool = engine.GetTool(ws.Item("Copy").m_dwTool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->m_wX, 123);
    EXPECT_EQ(tool->m_dwNumber, ws.Item("Copy").m_dwTool);
}

TEST_F(Teaching, TheWizardSummarisesItsPicks) {
    const auto summary = [&] { return engine.GetFeatureString(FeatureString::Title); };
    AddPoint("Circle1");
    engine.SetMode(WorkMode::Pick);
    EXPECT_EQ(summary(), "Building Wizard");
    engine.AddActiveToTeach("Circle1");
    EXPECT_EQ(summary(), "Building Wizard (Circle1)");
    // In Pick mode a hit is accepted without completing a step. The title gives the hits as a
    // count, (2), ahead of the named pick.
    EXPECT_EQ(engine.Edit(StepKind::Tool), TeachResult::Accepted);
    engine.Edit(StepKind::Tool);
    EXPECT_EQ(summary(), "Building Wizard ((2), Circle1)");
}

}  // namespace
}  // namespace kep
