/*
 * Checks the engine's working lists: selected lines, picked names, the section stack, setup lines
 * and listed measurements, and what the wizard makes of the picks. The fixture builds on
 * SketchProgram, whose engine and workstation each test fills with steps of its own. Most lists
 * hold line numbers or names rather than the items themselves, so several tests put in entries
 * that match no step. The wizard tests share Pick, which replaces the picked names but leaves
 * earlier items in the program.
 */
#include "tests/kit/engine/sketch_program.h"

namespace kep {
namespace {

class WorkingLists : public SketchProgram {
protected:
    std::vector<int> Selected() const {
        return {engine.GetSelectedLines().begin(), engine.GetSelectedLines().end()};
    }

    // One new item for each letter: c a circle, l a line, p a point, a an area.
    void Pick(std::string_view shapes) {
        engine.ClearNameArray();
        for (const char shape : shapes) {
            // The running total makes the name unique even when Pick is called several times in
            // one test, since old items stay.
            const std::string name = "Item" + std::to_string(engine.GetTotal());
            CItem& item = AddPoint(name);
            // All three bits are written each time, so a letter such as p ends with none of them
            // set.
            item.Set(KindBit::Circle, shape == 'c');
            item.Set(KindBit::Line, shape == 'l');
            item.Set(KindBit::Area, shape == 'a');
            engine.AddNameString(name, true);
        }
    }

    std::vector<StepKind> Offered() const {
        std::vector<StepKind> kinds;
        // Kinds come out in the order of AllStepKinds, and once each even if several of the
        // questions say yes. Expected lists must follow that order.
        for (const StepKind kind : AllStepKinds()) {
            if (engine.CanDoWizardMeas(kind) || engine.CanDoWizardFeature(kind) ||
                engine.CanDoWizardContruct(kind) || engine.CanDoWizardCoordinate(kind))
                kinds.push_back(kind);
        }
        return kinds;
    }
};

TEST_F(WorkingLists, SelectAllAddsTheLinesThatPassTheTeachMask) {
    AddPoint("P0");
    AddLine("L1", {});
    AddPoint("P2");
    Select({2, 2});
    engine.AddTeachMask(KindBit::Circle);
    engine.AddTeachMask(KindBit::Point);
    engine.SelectAll();
    EXPECT_THAT(Selected(), ElementsAre(2, 0));
    // No step stands at 77. The number is kept in the selection but does not spoil the check of
    // kinds.
    engine.AddSelection(77);
    EXPECT_TRUE(engine.IfSelectRightKind(KindBit::Point));

    engine.ClearMaskArray();
    engine.SelectAll();
    EXPECT_THAT(Selected(), ElementsAre(2, 0, 77, 1));
    EXPECT_FALSE(engine.IfSelectRightKind(KindBit::Point));
    EXPECT_FALSE(engine.IfSelected1(2));
}

TEST_F(WorkingLists, APickedToolCountsAsItsEdgePoints) {
    engine.GetTool(AddToolStep("Edge").m_dwTool)->m_pEdge.resize(12);
    AddToolStep("Crosshair");
    // Tool 999 does not exist, so this step counts 0. The crosshair, which was given no edge
    // points, counts 1, and the second pick of "Edge" adds nothing to its 12.
    AddToolStep("Lost").m_dwTool = 999;
    AddPoint("Point");
    for (const char* name : {"Edge", "Crosshair", "Lost", "Point", "Edge"})
        engine.AddNameString(name, true);
    EXPECT_EQ(engine.GetTeachPointCount(), 12 + 1 + 0 + 1);
}

TEST_F(WorkingLists, MovesBetweenTouchesAreNoSourcesOnAMachineWithAProbe) {
    Pick("ppp");
    ws.Item("Item0").Set(KindBit::MoveTo);
    EXPECT_EQ(engine.GetValidNameArraySize(), 3);
    // From here on the move, Item0, is skipped, so index 0 means Item1. An index past the end
    // gives the last valid name, Item2.
    ws.Control().probeRack = true;
    EXPECT_EQ(engine.GetValidNameArraySize(), 2);
    EXPECT_EQ(engine.GetValidNameString(0), "Item1");
    EXPECT_EQ(engine.GetValidNameString(5), "Item2");
}

TEST_F(WorkingLists, TheSectionStackHoldsEachLineOnce) {
    AddPoint("P0");
    Add(Sketch(StepKind::Section, "S1"));
    engine.FindAllSections();
    engine.PushSection(70'000);
    engine.PushSection(1);
    EXPECT_EQ(engine.PopSection(), 70'000);
    EXPECT_EQ(engine.PopSection(), 1);
    EXPECT_EQ(engine.PopSection(), kNoLine);
}

TEST_F(WorkingLists, ASetupLineInsertedBeyondTheEndLeavesEmptyOnesBeforeIt) {
    engine.AddSetupString("a");
    // Index 3 with one line held gives "a", "", "", "d". Inserting at 0 then shifts all four,
    // leaving "a" at 1 and "d" at 4.
    engine.InsertSetupString(3, "d");
    engine.InsertSetupString(0, "first");
    ASSERT_EQ(engine.GetSetupArraySize(), 5);
    EXPECT_EQ(engine.GetSetupString(1), "a");
    EXPECT_EQ(engine.GetSetupString(4), "d");
}

TEST_F(WorkingLists, ListedMeasurementsChangeTheirStepsOnlyWhenWrittenBack) {
    Add(Sketch(StepKind::MeasureCircle, "Bore"));
    Add(Sketch(StepKind::MeasureAngle, "Taper"));
    Select({0, 1});
    engine.ListSelectedMeas();
    EXPECT_EQ(engine.GetListMeasCount(StepKind::MeasureAngle), 0);
    engine.ClearListMeas();
    engine.ListAllMeas();

    engine.GetListMeas(StepKind::MeasureAngle, 0)->m_dData = 7;
    // The list holds copies, so neither change reaches a step at once. Writing back carries the
    // value 7 over to Taper, but the new name does not rename Bore.
    engine.GetListMeas(StepKind::MeasureCircle, 0)->m_strName = "Gone";
    EXPECT_EQ(ws.Item("Taper").m_dData, 0);
    engine.UpdateListMeas();
    EXPECT_EQ(ws.Item("Taper").m_dData, 7);
    EXPECT_THAT(ws.StepNames(), ElementsAre("Bore", "Taper"));
}

TEST_F(WorkingLists, ListingAllMeasurementsAgainListsEachTwice) {
    Add(Sketch(StepKind::MeasureCircle, "Bore"));
    Add(Sketch(StepKind::MeasureAngle, "Taper"));
    Add(Sketch(StepKind::MeasureCircle, "Hole"));
    engine.ListAllMeas();
    // The second call appends without looking for entries already there, so the two circles become
    // four, in program order twice over. ClearListMeas has to come first for a fresh list.
    engine.ListAllMeas();
    ASSERT_EQ(engine.GetListMeasCount(StepKind::MeasureCircle), 4);
    EXPECT_EQ(engine.GetListMeasCount(StepKind::MeasureAngle), 2);
    std::vector<std::string> circles;
    for (int i = 0; i < 4; ++i)
        circles.push_back(engine.GetListMeas(StepKind::MeasureCircle, i)->m_strName);
    EXPECT_THAT(circles, ElementsAre("Bore", "Hole", "Bore", "Hole"));
    engine.ClearListMeas();
    EXPECT_EQ(engine.GetListMeasCount(StepKind::MeasureCircle), 0);
}

TEST_F(WorkingLists, TheWizardOffersWhatThePicksCanMake) {
    using enum StepKind;
    const struct {
        std::string_view picks;
        std::vector<StepKind> offered;
    } cases[] = {
        {"c",
         {RelativeTool, Point, Circle, Arc, CreatePointBuffer, Zero, Offset, MeasureCircle,
          MeasurePosition, MeasureCircularity}},
        {"cc",
         {Point, Line, Frame, Alignment, Offset, Intersect, Rotate, Bisect, MeasureDistance,
          MeasureStraightness, MeasureConcentricity, MeasureParallelism, MeasurePerpendicularity,
          MeasureAngularity}},
        {"cl",
         {Frame, Intersect, Rotate, Parallel, Mirror, Perpendicular, Project, MeasureDistance}},
        {"pl", {Frame, Rotate, Parallel, Mirror, Perpendicular, Project, MeasureDistance}},
        {"ll", {Frame, Intersect, Bisect, Mirror, MeasureAngle}},
        {"llll", {Slot, MeasureSlot}},
    };
    for (const auto& [picks, offered] : cases) {
        Pick(picks);
        EXPECT_EQ(Offered(), offered) << picks;
    }
    // No item has this name. Added to the four lines left from the last case, it takes away even
    // the slot they offered.
    engine.AddNameString("Deleted", true);
    EXPECT_THAT(Offered(), IsEmpty());
}

TEST_F(WorkingLists, TheWizardBuildsTheLikeliestMeasurement) {
    using enum StepKind;
    for (const StepKind kind : {MeasureDistance, MeasurePosition, MeasureArea, MeasureSlot})
        engine.RegisterFeature(std::make_unique<SumStep>(engine, kind, NameSlot::Circle));
    // The wizard is not bound to the offers tested above: two lines build a distance here, though
    // that table gives them an angle.
    const std::pair<std::string_view, StepKind> cases[] = {
        {"c", MeasureCircle},    {"a", MeasureArea},     {"p", MeasurePosition},
        {"ll", MeasureDistance}, {"ppp", MeasureCircle}, {"pppp", MeasureSlot}};
    for (const auto& [picks, kind] : cases) {
        Pick(picks);
        ASSERT_TRUE(engine.DoMeasWizard(None)) << picks;
        // The new step is appended, so it is the last item, behind those made by Pick.
        EXPECT_EQ(engine.GetItem(engine.GetTotal() - 1)->m_wKind, kind) << picks;
    }
}

}  // namespace
}  // namespace kep
