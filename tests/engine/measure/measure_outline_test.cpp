/*
 * Checks rules shared by the measurement kinds, from teaching a step through running it to listing
 * its results. The fixture sets out one small scene of named items, and a common table of picks
 * takes three of the tests through the kinds with the same loop. Several tests break something on
 * purpose, such as a source, the geometry or the dialog's answer, and then look at the step's
 * flags, the listed results and the engine's totals. The others cover inherited tolerances, shown
 * results, optional dialogs, and the prompt and mask that follow the picks. Loops that change
 * items of the scene put them back before the next round.
 */
#include "engine/core/machine/machine_model.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/measure_fixture.h"

#include <set>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One way to teach a kind: the items are named in the order they are picked. Order counts, since
// the first pick can decide the form of the measurement; a length from Hole then A wants three
// picks, while A then Hole is already complete with two.
struct Recipe {
    StepKind kind;
    std::vector<std::string> sources;
};

// Each row must be measurable on the items that MeasureOutline sets up, because the tests expect a
// good step from it before they break anything. A kind may have several rows, one for each form it
// can take. The number of rows is also the number of dialogs expected in the cancelling test, so a
// new row is counted there by itself.
const Recipe kEveryKind[] = {
    {StepKind::MeasureDistance, {"A", "B"}},
    {StepKind::MeasureDistance, {"Edge", "C"}},
    {StepKind::MeasureCircle, {"Hole"}},
    {StepKind::MeasureCircle, {"A", "B", "C"}},
    {StepKind::MeasureCircle3D, {"A", "B", "C"}},
    {StepKind::MeasureAngle, {"A", "B", "C"}},
    {StepKind::MeasureLinewidth, {"Edge", "Facing"}},
    {StepKind::MeasurePoint, {"A", "Hole"}},
    {StepKind::MeasurePlane, {"A", "B", "C"}},
    {StepKind::MeasureLine, {"A", "B"}},
    {StepKind::MeasureLine, {"Edge", "C", "D"}},
    {StepKind::MeasureLine3D, {"A", "Apex"}},
    {StepKind::MeasureCylinder, {"Outside", "Inside", "Apex"}},
    {StepKind::MeasureEllipse, {"Outside", "Apex"}},
    {StepKind::MeasureLength, {"A", "B", "Apex"}},
    {StepKind::MeasureSphere, {"A", "B", "C", "D", "Apex"}},
    {StepKind::MeasureArea, {"A", "B", "C"}},
    {StepKind::MeasureSlot, {"A", "B", "C", "D"}},
    {StepKind::MeasureHeight, {"A", "Apex"}},
    {StepKind::MeasureInterval, {"A", "B", "C", "D"}},
    {StepKind::MeasureThickness, {"Inside", "Outside"}},
    {StepKind::MeasureSize, {"Sum"}},
};

// The numbers are chosen so that results can be worked out by hand. A, B, C and D are the corners
// of a 4 by 3 rectangle, so B to C is 5. Apex stands 2.5 above its middle, and each corner is also
// 2.5 from that middle, so the five points lie on a sphere of radius 2.5 about (2, 1.5, 0).
class MeasureOutline : public MeasureFixture {
protected:
    MeasureOutline() {
        GivenPoint("A", {0, 0, 0});
        GivenPoint("B", {4, 0, 0});
        GivenPoint("C", {0, 3, 0});
        GivenCircle("Hole", {1, 1, 0}, 0.5);
        GivenEdge("Edge", {0, 0, 0}, {4, 0, 0});
        GivenEdge("Facing", {0, 1, 0}, {4, 1, 0});
        GivenPoint("D", {4, 3, 0});
        GivenPoint("Apex", {2, 1.5, 2.5});
        WithEdgePoints(Given("Inside", {KindBit::CircleTool}), Ring({}, {0, 0, 1}, 1, 5));
        WithEdgePoints(Given("Outside", {KindBit::CircleTool}), Ring({}, {0, 0, 1}, 2, 5));
        Given("Sum", {KindBit::Math});
    }
};

// Takes away the sources one at a time, in both report forms, and demands that a run then lists
// nothing. Joining the flags with "and" for the good state and with "or" inside EXPECT_FALSE for
// the bad one means that both flags must change, not just one.
TEST_F(MeasureOutline, AfterASourceFailsNothingOfTheEarlierPartIsReported) {
    for (const bool cmm : {false, true}) {
        for (const auto& [kind, sources] : kEveryKind) {
            UseCmmForm(cmm);
            CItem* step = Teach(kind, sources);
            ASSERT_TRUE(step) << ItemNameOf(kind);
            for (const std::string& failing : sources) {
                SCOPED_TRACE(step->m_strName + " without " + failing);
                // The good run comes first in each round for two reasons: it leaves results that a
                // failing run could wrongly report again, and it shows that the step has recovered
                // from the source that failed in the round before.
                EXPECT_FALSE(Run(*step).empty());
                EXPECT_TRUE(step->IsValid() && step->Succeeded());

                ws.Item(failing).SetValid(false);
                EXPECT_THAT(Run(*step), IsEmpty());
                EXPECT_FALSE(step->IsValid() || step->Succeeded());
                ws.Item(failing).SetValid(true);
            }
            // A last good run makes the step valid again, so that the invalid state checked below
            // can come only from the missing name. The name is not put back, as the step is not
            // used after this.
            Run(*step);
            step->m_arrName.back() = "Gone";
            // The handler is called directly here, so the check covers the calculation itself when
            // a source name matches no item, without the rest of a run.
            HandlerOf(*step).Calculation(*step, false);
            EXPECT_FALSE(step->IsValid()) << step->m_strName;
        }
    }
}

// Here the sources stay valid and only their geometry or edge points become unusable, so the
// failure has to be found by the calculation and not by looking at the sources' flags.
TEST_F(MeasureOutline, AMeasurementThatFailsOnGoodSourcesReportsNothingOfTheEarlierPart) {
    // With A at x = 0 and B at x = 4 on the same axis, C at (2, 0, 0) puts all three points on one
    // line, which fixes neither a circle nor a plane.
    const auto onTheLineOfAAndB = [&] { Move("C", {2, 0, 0}); };
    // This is a copy, not a reference, so it survives the clearing of the tool's own points and
    // can be put back after each case.
    const auto edges = ws.engine.GetTool(ws.Item("Inside").m_dwTool)->m_pEdge;
    // Comb belongs to this test alone. Its four edge points are just enough for an interval, as
    // the picks tests also expect, so cutting them to three in the last case makes the measurement
    // fail.
    const CItem& comb =
        WithEdgePoints(Given("Comb", {KindBit::EdgeTool}), Ring({}, {0, 0, 1}, 1, 4));
    const auto withoutEdgePoints = [&] {
        ws.engine.GetTool(ws.Item("Inside").m_dwTool)->m_pEdge.clear();
    };
    // Each case is a set of picks that can be measured, with one change that spoils it while the
    // sources themselves still count as good. For the 3D line, Apex is moved to the origin, where
    // A already lies, and two equal points give no direction.
    const struct {
        StepKind kind;
        Names sources;
        std::function<void()> spoil;
    } cases[] = {
        {StepKind::MeasureCircle, {"A", "B", "C"}, onTheLineOfAAndB},
        {StepKind::MeasureCircle3D, {"A", "B", "C"}, onTheLineOfAAndB},
        {StepKind::MeasureAngle,
         {"A", "B", "C"},
         [&] {
             // C lands on B, so two of the three points of the angle coincide.
             Move("C", {4, 0, 0});
         }},
        {StepKind::MeasurePlane, {"A", "B", "C"}, onTheLineOfAAndB},
        {StepKind::MeasureLine3D, {"A", "Apex"}, [&] { Move("Apex", {}); }},
        {StepKind::MeasureSphere,
         {"A", "B", "C", "D", "Apex"},
         [&] {
             // Apex drops into the plane z = 0, where the other four points already lie, and five
             // points in one plane do not fix a sphere here.
             Move("Apex", {1, 1, 0});
         }},
        {StepKind::MeasureSlot,
         {"A", "B", "C", "D"},
         [&] {
             // A, C and D now stand in a row at x = 0, with y = 0, 3 and 6, so the four points no
             // longer outline a slot.
             Move("D", {0, 6, 0});
         }},
        {StepKind::MeasureThickness, {"Inside", "Outside"}, withoutEdgePoints},
        {StepKind::MeasureInterval,
         {"Comb"},
         [&] { ws.engine.GetTool(comb.m_dwTool)->m_pEdge.resize(3); }},
    };
    for (const bool cmm : {false, true}) {
        UseCmmForm(cmm);
        for (const auto& c : cases) {
            CItem* step = Teach(c.kind, c.sources);
            ASSERT_TRUE(step) << ItemNameOf(c.kind);
            SCOPED_TRACE(step->m_strName);
            // Proves that the case is measurable before it is spoiled. Without this, a recipe that
            // never worked would pass the checks below for the wrong reason.
            EXPECT_FALSE(Run(*step).empty());
            ASSERT_TRUE(step->IsValid() && step->Succeeded());

            c.spoil();
            // First the calculation alone: it must both return false and clear the valid flag,
            // since callers could look at either.
            EXPECT_FALSE(HandlerOf(*step).Calculation(*step, false));
            EXPECT_FALSE(step->IsValid());
            // The flag is set back by hand so that the run below starts from a step that claims to
            // be good. The run must then find the failure again by itself and cannot lean on the
            // flag left by the direct call.
            step->SetValid(true);
            EXPECT_THAT(Run(*step), IsEmpty());
            EXPECT_FALSE(step->IsValid() || step->Succeeded());
            ws.desktop.TakeMessages();
            // Everything that some case may have changed is put back, whichever case has just run,
            // because the next step is taught on the same items. A new way to spoil a source needs
            // its own line here.
            Move("C", {0, 3, 0});
            Move("D", {4, 3, 0});
            Move("Apex", {2, 1.5, 2.5});
            ws.engine.GetTool(ws.Item("Inside").m_dwTool)->m_pEdge = edges;
            WithEdgePoints(ws.Item("Comb"), Ring({}, {0, 0, 1}, 1, 4));
        }
    }
}

// The names of the steps and the number of tools are taken before anything is picked. After each
// attempt both must be the same again, with no teach item and no result left over.
TEST_F(MeasureOutline, AStepThatIsCancelledOrCannotBeMeasuredLeavesNothingBehind) {
    const Names steps = ws.StepNames();
    const int tools = ws.engine.GetToolTotal();
    // Picks the sources, with the last one swapped for a temporary teach item, and expects
    // teaching to end without a step. The swap makes sure that items created during teaching are
    // cleared away too. The names are passed by value, so the shared table keeps its own.
    const auto giveUp = [&](StepKind kind, Names sources) {
        CItem hit = ws.Item(sources.back());
        // The copy is taken under the old name just before, and only then do the copy and the pick
        // both become ".1". It keeps the position of its original, so picking A and then A again
        // gives two different items at the same place.
        hit.m_strName = sources.back() = ".1";
        std::vector<CDPoint> found;
        if (hit.Has(KindBit::ImageTool))
            for (const EdgeStruct edge : ws.engine.GetTool(hit.m_dwTool)->m_pEdge)
                found.push_back(CDPoint{edge.x, edge.y, 0} - kAt);
        WithEdgePoints(hit, found);
        // The temporary item has to be in the engine before the picking starts, since it is picked
        // by its name.
        ws.engine.AddTeachItem(std::move(hit));
        Pick(kind, sources);
        EXPECT_FALSE(ws.engine.TeachDone()) << ItemNameOf(kind);
        EXPECT_EQ(ws.StepNames(), steps);
        EXPECT_EQ(ws.engine.GetTeachTotal(), 0);
        EXPECT_EQ(ws.engine.GetToolTotal(), tools);
        EXPECT_EQ(ws.engine.GetResultTotal(), 0);
    };

    std::size_t dialogs = 0;
    // Answers each setup dialog with false, as an operator who cancels would, and counts how often
    // one was opened.
    ws.engine.onSetup = [&](CItem&) {
        ++dialogs;
        return false;
    };
    for (const auto& [kind, sources] : kEveryKind)
        giveUp(kind, sources);
    // One dialog for each row shows that these attempts got as far as the dialog and were given up
    // there, not refused earlier.
    EXPECT_EQ(dialogs, std::size(kEveryKind));

    // From here on the picks themselves are at fault: too few of them, two at the same place, or a
    // fifth sphere point in the plane of the other four. They must be refused before any dialog,
    // which the unchanged count at the end confirms.
    giveUp(StepKind::MeasureCircle, {"A", "B"});
    giveUp(StepKind::MeasureCircle3D, {"A", "B", "A"});
    giveUp(StepKind::MeasureAngle, {"A", "B"});
    giveUp(StepKind::MeasureLinewidth, {"A", "B", "C"});
    giveUp(StepKind::MeasurePlane, {"A", "B", "A"});
    giveUp(StepKind::MeasureLine3D, {"A", "A"});
    giveUp(StepKind::MeasureSphere, {"A", "B", "C", "D", "Hole"});
    giveUp(StepKind::MeasureArea, {"A", "B"});
    giveUp(StepKind::MeasureSlot, {"A", "B", "C", "A"});
    giveUp(StepKind::MeasureInterval, {"Edge"});
    giveUp(StepKind::MeasureThickness, {"Inside", "Edge"});
    // The next two attempts have enough good picks, but A has failed. The messages of the earlier
    // attempts are taken away before the last one, so that the list compared below holds only what
    // the length reports.
    ws.Item("A").SetValid(false);
    giveUp(StepKind::MeasureDistance, {"A", "B"});
    ws.desktop.TakeMessages();
    giveUp(StepKind::MeasureLength, {"A", "B"});
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Invalid selection"));
    EXPECT_EQ(dialogs, std::size(kEveryKind));
}

// The kinds differ when a source has already failed: a distance is still created, though without
// valid data, while for an angle no step comes back at all.
TEST_F(MeasureOutline, AStepCreatedOnAFailedSourceHoldsNoData) {
    ws.Item("A").SetValid(false);
    const CItem* step = Create(StepKind::MeasureDistance, {"A", "B"});
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->IsValid() || step->Succeeded());
    EXPECT_FALSE(Create(StepKind::MeasureAngle, {"A", "B", "C"}));
}

// The first step gets its tolerance and adjustment in the dialog. The second is taught between
// other points with no dialog, so whatever it holds of these can only have come from the first.
TEST_F(MeasureOutline, ANewStepInheritsTolerancesAndAdjustmentButNotTheNominal) {
    Teach(StepKind::MeasureDistance, {"A", "B"}, [](CItem& item) {
        CResult& length = item.m_arrResult[0];
        length.m_dPlus = 0.25;
        length.m_dFactor = 2;
        length.m_dOffset = 0.5;
    });
    ws.Control().tolerancing = false;
    // Empties the list so that the total checked at the end tells only about the second step.
    ws.engine.ClearResults();
    const CItem& step = *Teach(StepKind::MeasureDistance, {"B", "C"},
                               [](CItem&) { ADD_FAILURE() << "a dialog was opened"; });

    EXPECT_EQ(step.m_arrResult[0].m_dPlus, 0.25);
    // B to C measures 5, and the inherited factor and offset turn it into 5 * 2 + 0.5 = 10.5. A
    // nominal carried over from the first step would rest on A to B, which is 4. The raw 5 stays
    // in m_dData1.
    EXPECT_EQ(step.m_arrResult[0].m_dNominal, 10.5);
    EXPECT_EQ(step.m_dData1, 5);
    EXPECT_TRUE(step.Succeeded());
    EXPECT_EQ(ws.engine.GetResultTotal(), 0);
}

// Hole moves by 0.5 along x but keeps its size. While the diameter is the only result shown, the
// step passes; once all six are shown, the fourth fails and takes the step with it.
TEST_F(MeasureOutline, OnlyShownResultsAreListedAndJudgeTheStep) {
    UseCmmForm();
    CItem& step = *Teach(StepKind::MeasureCircle, {"Hole"});
    Move("Hole", {1.5, 1, 0});
    EXPECT_THAT(Each(Run(step), &CResult::m_strTitle), ElementsAre("Diameter"));
    EXPECT_TRUE(step.Succeeded());

    ShowAllResults(step);
    EXPECT_THAT(Each(Run(step), &CResult::m_wPass), ElementsAre(1, 1, 1, 0, 1, 1));
    EXPECT_FALSE(step.Succeeded());
}

// The items are put together by hand and given straight to ShowResult, so that kinds without a
// recipe in the table can be checked as well. MeasureCircle is the counterexample that lists all
// three results.
TEST_F(MeasureOutline, SomeKindsListTheirFirstResultAloneInEitherForm) {
    UseCmmForm();
    ws.Control().outputNoTolerance = true;
    const auto listed = [&](StepKind kind) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = "Step";
        for (const char* title : {"First", "Second", "Third"}) {
            CResult result;
            result.m_strTitle = title;
            result.SetOutput(OutputFlag::Shown, true);
            item.m_arrResult.push_back(result);
        }
        // The list is emptied for each kind, since the titles are read back from the engine's
        // whole result list.
        ws.engine.ClearResults();
        HandlerOf(item).ShowResult(item);
        std::vector<std::string> titles;
        for (int i = 0; i < ws.engine.GetResultTotal(); ++i)
            titles.push_back(ws.engine.GetResult(i)->m_strTitle);
        return titles;
    };
    using enum StepKind;
    for (const StepKind kind :
         {MeasureEllipse, MeasureProfile, MeasureLength, MeasureCustom, MeasureRgb})
        EXPECT_THAT(listed(kind), ElementsAre("First")) << static_cast<int>(kind);
    EXPECT_THAT(listed(MeasureCircle), ElementsAre("First", "Second", "Third"));
}

TEST_F(MeasureOutline, TheSimplestModelsShowADialogOnlyOnRequest) {
    using enum StepKind;
    // For these kinds the dialog depends on the toleranceDialog setting. Any other kind in the
    // table must open it even when the setting is off, which is what the condition at the end of
    // the loop says.
    const std::set optional{MeasureDistance,  MeasureCircle, MeasureAngle,
                            MeasureLinewidth, MeasureArea,   MeasureThickness};
    ws.engine.SetSystem(100);
    for (const bool wanted : {false, true}) {
        ws.Control().toleranceDialog = wanted;
        for (const auto& [kind, sources] : kEveryKind) {
            bool shown = false;
            EXPECT_TRUE(Teach(kind, sources, [&](CItem&) { shown = true; }));
            EXPECT_EQ(shown, wanted || !optional.contains(kind)) << ItemNameOf(kind);
        }
    }
}

// Without its dialog a distance takes its own figure as the nominal. Where no program keeps the
// step that would pass every part, so it judges nothing; a program's step keeps the nominal taught
// on the good part, and its runs judge the next parts against it.
TEST_F(MeasureOutline, TheSimplestModelsJudgeAStepWithoutADialogOnlyWhereAProgramKeepsIt) {
    ws.Control().toleranceDialog = false;
    for (const int type : {int(Edition::Video), int(Edition::Inspection)}) {
        // The machine has to be set before teaching, because the edition decides whether the new
        // step gets a tolerance type at all.
        ws.engine.SetMachine(MachineModel{1, type});
        ws.engine.ClearResults();
        CItem& step = *Teach(StepKind::MeasureDistance, {"A", "B"},
                             [](CItem&) { ADD_FAILURE() << "a dialog was opened"; });
        const bool kept = type == Edition::Inspection;
        EXPECT_EQ(step.m_arrResult[0].m_wType != ResultType::None, kept) << type;
        if (kept) {
            // The distance grows from the taught 4 to 25. It can fail only if the nominal stayed
            // at 4 and did not follow the new measurement.
            Move("B", {25, 0, 0});
            EXPECT_THAT(Each(Run(step), &CResult::m_wPass), ElementsAre(0)) << "the bad part";
            Move("B", {4, 0, 0});
        }
    }
}

// Adds items whose kind bits matter for picking, then compares the prompt and the engine's three
// answers after each set of picks.
TEST_F(MeasureOutline, ThePromptAndTheMaskFollowThePicks) {
    GivenPlane("Top", 0, 0, 0);
    GivenAxis("Bore", KindBit::Line3D, {}, {0, 0, 1});
    Given("Line", {KindBit::Line});
    Given("Stripe", {KindBit::Point, KindBit::Linewidth});
    Given("Oval", {KindBit::Point, KindBit::Ellipse});
    Given("Blob", {KindBit::Point, KindBit::Area});
    Given("Groove", {KindBit::Point, KindBit::Slot});
    GivenBuffer("Cloud", {});
    WithEdgePoints(Given("Comb", {KindBit::Point, KindBit::EdgeTool}), Ring({}, {0, 0, 1}, 1, 4));
    using enum StepKind;
    // In the prompt, the rule before the colon is how many picks are needed and the number after
    // it is how many count so far. A height also names its picks. Another pick can take away the
    // right to finish: an angle on Oval alone is complete with one, but Oval and A need a third.
    const struct {
        StepKind kind;
        Names picks;
        std::string_view prompt;
        bool canAdd, canFinish, admitsLine;
    } cases[] = {
        {MeasureDistance, {"A"}, "Measure Distance (= 2 : 1) : ", true, false, true},
        {MeasureDistance, {"Top"}, "Measure Distance (= 2 : 1) : ", true, false, false},
        {MeasureDistance, {"A", "B"}, "Measure Distance (= 2 : 2) : ", false, true, true},
        {MeasureCircle, {"Hole"}, "Measure Circle (>= 3 : 1) : ", true, true, false},
        {MeasureCircle, {"A", "B"}, "Measure Circle (>= 3 : 2) : ", true, false, false},
        {MeasureCircle3D, {"A", "B", "C"}, "Measure 3D Circle (>= 3 : 3) : ", true, true, false},
        {MeasureAngle, {}, "Measure Angle (>= 2 : 0) : ", true, false, true},
        {MeasureAngle, {"Oval"}, "Measure Angle (= 1 : 1) : ", true, true, true},
        {MeasureAngle, {"Top"}, "Measure Angle (= 1, 2 : 1) : ", true, true, false},
        {MeasureAngle, {"Bore"}, "Measure Angle (= 2 : 1) : ", true, false, false},
        {MeasureAngle, {"Line"}, "Measure Angle (>= 2 : 1) : ", true, false, true},
        {MeasureAngle, {"Edge", "Facing"}, "Measure Angle (>= 3 : 2) : ", false, true, true},
        {MeasureAngle, {"A", "B"}, "Measure Angle (>= 3 : 2) : ", true, false, false},
        {MeasureAngle, {"A", "B", "C"}, "Measure Angle (>= 3 : 3) : ", true, true, false},
        {MeasureAngle, {"Oval", "A"}, "Measure Angle (>= 3 : 2) : ", true, false, false},
        {MeasureAngle, {"Oval", "A", "B"}, "Measure Angle (>= 3 : 3) : ", true, true, false},
        {MeasureAngle, {"Bore", "Top"}, "Measure Angle (>= 3 : 2) : ", false, true, true},
        {MeasureLinewidth, {"Stripe"}, "Measure Linewidth (= 1 : 1) : ", false, true, true},
        {MeasureLinewidth, {"Edge", "Facing"}, "Measure Linewidth (= 2 : 2) : ", false, true, true},
        {MeasureLinewidth, {"Edge", "A"}, "Measure Linewidth (= 4 : 2) : ", true, false, false},
        {MeasureLinewidth, {"Edge", "A", "B"}, "Measure Linewidth (= 4 : 3) : ", true, false, true},
        {MeasureLinewidth,
         {"Edge", "A", "B", "C"},
         "Measure Linewidth (= 4 : 4) : ",
         false,
         true,
         true},
        {MeasurePoint, {"A"}, "Measure Point (> 0 : 1) : ", true, true, false},
        {MeasurePlane, {"Top"}, "Measure Plane (>= 2 : 1) : ", false, true, false},
        {MeasurePlane, {"A", "B"}, "Measure Plane (>= 2 : 2) : ", true, false, false},
        {MeasureLine3D, {"A", "B"}, "Measure 3D Line (>= 2 : 2) : ", true, true, false},
        {MeasureSphere, {"A", "B", "C", "D"}, "Measure Sphere (>= 5 : 4) : ", true, false, false},
        {MeasureSphere,
         {"A", "B", "C", "D", "Apex"},
         "Measure Sphere (>= 5 : 5) : ",
         true,
         true,
         false},
        {MeasureArea, {"Blob"}, "Measure Area (= 1 : 1) : ", false, true, true},
        {MeasureArea, {"A", "B"}, "Measure Area (>= 3 : 2) : ", true, false, false},
        {MeasureArea, {"A", "B", "C"}, "Measure Area (>= 3 : 3) : ", true, true, false},
        {MeasureSlot, {"Groove"}, "Measure Slot (= 4 : 1) : ", true, true, false},
        {MeasureSlot, {"A"}, "Measure Slot (= 4 : 1) : ", true, false, false},
        {MeasureSlot, {"A", "B", "C"}, "Measure Slot (= 4 : 3) : ", true, false, false},
        {MeasureSlot, {"A", "B", "C", "D"}, "Measure Slot (= 4 : 4) : ", false, true, false},
        {MeasureHeight, {"Top"}, "Measure Height (= 2 : 1) : Top", true, false, false},
        {MeasureHeight, {"Cloud"}, "Measure Height (= 2 : 1) : Cloud", true, true, false},
        {MeasureHeight, {"A"}, "Measure Height (= 2 : 1) : A", true, true, false},
        {MeasureHeight, {"A", "Top"}, "Measure Height (= 2 : 2) : A, Top", false, true, true},
        {MeasureInterval, {"Edge"}, "Measure Interval (> 1 : 1) : ", true, false, false},
        {MeasureInterval, {"Comb"}, "Measure Interval (> 1 : 1) : ", true, true, false},
        {MeasureInterval, {"A", "B", "C"}, "Measure Interval (> 1 : 3) : ", true, false, true},
        {MeasureInterval, {"A", "B", "C", "D"}, "Measure Interval (> 1 : 4) : ", true, true, true},
        {MeasureThickness, {"Inside"}, "Measure Thickness (= 2 : 1) : ", true, false, false},
        {MeasureThickness,
         {"Inside", "Outside"},
         "Measure Thickness (= 2 : 2) : ",
         false,
         true,
         false},
        {MeasureSize, {"Sum"}, "Measure Size (= 1 : 1) : ", false, true, false},
        {MeasureLength, {"A"}, "Measure Length (>= 2 : 1) : ", true, false, false},
        {MeasureLength, {"A", "Hole"}, "Measure Length (>= 2 : 2) : ", true, true, false},
        {MeasureLength, {"Hole"}, "Measure Length (= 3 : 1) : ", true, false, false},
        {MeasureLength, {"Hole", "A"}, "Measure Length (= 3 : 2) : ", true, false, false},
        {MeasureLength, {"Hole", "A", "B"}, "Measure Length (= 3 : 3) : ", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string{c.prompt} + testing::PrintToString(c.picks));
        Pick(c.kind, c.picks);
        EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), c.prompt);
        EXPECT_EQ(ws.engine.CanAddTeachItem(), c.canAdd);
        EXPECT_EQ(ws.engine.CanFinishTeach(), c.canFinish);
        // The mask is checked apart from CanAddTeachItem, as the two can differ. After A and B a
        // distance takes no further pick, yet its mask still admits a line.
        EXPECT_EQ(ws.engine.IsInTeachMask(KindBit::Line), c.admitsLine);
    }

    // A length round an arc goes from its circle to two points; a circle picked later is a corner.
    Pick(MeasureLength, {"Hole"});
    EXPECT_TRUE(ws.engine.IsInTeachMask(KindBit::Point));
    EXPECT_FALSE(ws.engine.IsInTeachMask(KindBit::Circle));
    Pick(MeasureLength, {"A"});
    EXPECT_TRUE(ws.engine.IsInTeachMask(KindBit::Circle));

    // What may follow a line, or a plane or an axis, in a distance.
    using B = KindBit;
    const std::pair<std::string, KindMask> follows[] = {
        {"Line", {B::Point, B::Probe, B::Line, B::Circle, B::PointBuffer}},
        {"Top", {B::Point, B::Probe, B::Circle, B::Circle3D, B::Sphere, B::PointBuffer}},
        {"Bore", {B::Point, B::Probe, B::Circle, B::Circle3D, B::Sphere, B::PointBuffer}},
    };
    // The loop also asks about kinds that are not in the allowed set, so a mask that is too wide
    // fails just as one that is too narrow.
    for (const auto& [first, allowed] : follows) {
        Pick(MeasureDistance, {first});
        for (const KindBit bit : {B::Point, B::Probe, B::Line, B::Circle, B::Plane, B::Sphere,
                                  B::PointBuffer, B::Line3D, B::Circle3D, B::Cylinder, B::Cone})
            EXPECT_EQ(ws.engine.IsInTeachMask(bit), allowed.Has(bit))
                << first << " " << static_cast<int>(bit);
    }

    // The datum must come after the table above, where a distance from A alone cannot be finished.
    // With the datum in place, the same single pick is enough.
    GivenFrame("Datum", {}, {1, 1, 0});
    Pick(MeasureDistance, {"A"});
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Measure Distance (>= 1 : 1) : ");
    // With this teach type the prompt counts points instead of picks: three edge points of Edge
    // and the one of A make 4, which is enough for a circle.
    ws.engine.SetTeachType(true);
    Pick(MeasureCircle, {"Edge", "A"});
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Measure Circle (>= 3 : 4) : ");
    EXPECT_TRUE(ws.engine.CanFinishTeach());
}

}  // namespace
}  // namespace kep
