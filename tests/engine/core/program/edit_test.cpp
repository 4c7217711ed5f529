/*
 * Checks what editing a program does to the steps around the edited one: deleting, renaming,
 * changing a source, spreading tolerances, and restoring lights and tool places. The programs are
 * built from sketched steps, and most checks read the stored items without running them. The
 * fixture's helpers convert between machine coordinates and the frame a step is stored in, and
 * rename a step by way of the active line. Lines shift when a step goes, so the helpers look steps
 * up by name.
 */
#include "tests/kit/engine/sketch_program.h"

namespace kep {
namespace {

class Editing : public SketchProgram {
protected:
    // Turns a machine position into the frame that holds at the given line and stores it in the
    // item. The position is passed by value, so the caller's point is unchanged.
    void PlaceOnMachine(CItem& item, int line, CDPoint position) {
        engine.GetFrame(line, position);
        position.SetScale(item);
    }

    // The way back from PlaceOnMachine. The owner is the step whose line decides the frame: an
    // internal hit such as ".2" has no line, so the step that uses it is named.
    void ExpectOnMachine(std::string_view name, std::string_view owner, const CDPoint& expected) {
        CDPoint position;
        position.GetScale(ws.Item(name));
        engine.GetReverseFrame(engine.FindItem(owner), position);
        EXPECT_NEAR(position.Distance(expected, ProjectionPlane::Space), 0.0, 1e-12) << name;
    }

    void FileResult(std::string name) {
        CResult result;
        result.m_strName = std::move(name);
        engine.AddFeatureResult(result);
    }

    bool Rename(std::string_view from, const std::string& to) {
        // DoRename works on the active line, so the step has to be made active first.
        engine.SetActiveLine(engine.FindItem(from));
        return engine.DoRename(to);
    }
};

TEST_F(Editing, ToolsStayWhereTheyAreOnTheMachineWhenStepsBeforeThemGo) {
    AddPoint("Start");
    AddPoint("Spare");
    AddFrameStep("F1", 1, 2, 2, 3);
    PlaceOnMachine(AddToolStep("Between"), 3, {4, 1, 0.25});
    AddFrameStep("F2", -3, 1, -4, 3);
    PlaceOnMachine(AddToolStep("After"), 5, {-1, 5, 0.5});
    TeachLineByTools();
    PlaceOnMachine(ws.Item(".2"), 6, {2, -7, 1});

    // Deleting "Spare" just shifts the lines, while deleting a frame step changes the frame of the
    // tools behind it, whose stored points must then be converted.
    for (const char* doomed : {"Spare", "F1", "F2"}) {
        SCOPED_TRACE(doomed);
        ASSERT_TRUE(engine.DeleteItem(doomed));
        ExpectOnMachine("Between", "Between", {4, 1, 0.25});
        ExpectOnMachine("After", "After", {-1, 5, 0.5});
        ExpectOnMachine(".2", "Line1", {2, -7, 1});
    }
    // Both frame steps are gone; the one frame left is the base frame.
    EXPECT_EQ(engine.GetFrameTotal(), 1);
}

TEST_F(Editing, DeletingAStepTakesItsResultsAndItsGroupAlong) {
    AddPoint("A");
    Add(Sketch(StepKind::Group, "G")).m_wGroup = 2;
    engine.InitPosObjGroup(2, 5);
    // Steps are found regardless of case, results are not: deleting "g" removes the step "G" and
    // its two results, but the result filed as "g" stays.
    for (const char* name : {"G", "g", "G", "A"})
        FileResult(name);

    EXPECT_FALSE(engine.DeleteItem(2));
    EXPECT_FALSE(engine.DeleteItem("Nobody"));
    EXPECT_TRUE(engine.DeleteItem("g"));
    EXPECT_EQ(engine.GetPosObjGroupLimit(2), 0);
    ASSERT_EQ(engine.GetResultTotal(), 2);
    EXPECT_EQ(engine.GetResult(0)->m_strName, "g");
}

TEST_F(Editing, DependantsAreFoundInProgramsOfAnyLength) {
    for (int i = 0; i < 1200; ++i)
        AddPoint("P" + std::to_string(i));
    AddLine("L", {"P7"});
    EXPECT_TRUE(engine.CheckDependence(0, "P7"));
    EXPECT_FALSE(engine.CheckDependence(0, "P8"));
    EXPECT_FALSE(engine.CheckDependence(1201, "P7"));
}

TEST_F(Editing, RenamingMendsEveryReference) {
    AddPoint("A");
    AddFrameStep("F", 1, 1, 2, 1);
    // Names one source twice, which shows that renaming does not stop at the first match.
    AddLine("Twice", {"A", "A"});
    CItem& measured = Add(Sketch(StepKind::MeasureCircle, "M", {}, {"Twice"}));
    measured.m_strRefName = "F";
    measured.m_arrResult.resize(2);
    FileResult("M");
    engine.SetModifyItem(&measured);

    ASSERT_TRUE(Rename("A", "Origin") && Rename("F", "Datum") && Rename("M", "Bore"));
    EXPECT_THAT(ws.StepNames(), ElementsAre("Origin", "Datum", "Twice", "Bore"));
    EXPECT_THAT(ws.Item("Twice").m_arrName, ElementsAre("Origin", "Origin"));
    const CItem& bore = ws.Item("Bore");
    EXPECT_EQ(bore.m_strRefName, "Datum");
    EXPECT_EQ(engine.FindFrame("Datum"), 1);
    EXPECT_EQ(bore.m_Draw.m_strName, "Bore");
    EXPECT_EQ(bore.m_arrResult[1].m_strName, "Bore");
    EXPECT_EQ(engine.GetResult(0)->m_strName, "Bore");
    EXPECT_EQ(engine.GetModifyItem(), &bore);
}

TEST_F(Editing, ANameThatCouldNotBeFoundAgainIsRefused) {
    AddPoint("A");
    AddLine("L", {"A"});
    // An empty name, one in the form of an internal hit, and two that clash when case is ignored.
    // "a" clashes with the step's own name, yet keeping "A" exactly as it is succeeds.
    for (const char* name : {"", ".1", "l", "a"})
        EXPECT_FALSE(Rename("A", name)) << name;
    EXPECT_TRUE(Rename("A", "A"));
    EXPECT_THAT(ws.Item("L").m_arrName, ElementsAre("A"));
}

TEST_F(Editing, ANewSourceReachesLaterStepsAndCancellingTakesItBack) {
    AddPoint("A", 1);
    AddPoint("B", 10);
    AddPoint("C", 100);
    AddLine("L", {"A", "B"});
    AddLine("Later", {"L"});
    // Stands in for the operator's choice by putting "C" in place of the source being changed.
    engine.onModify = [](CItem& item, int index) {
        item.m_arrName.at(index) = "C";
        return true;
    };

    engine.ChangeActiveTo(3);
    // The saved step is what cancelling goes back to, so it has to be saved before the source
    // changes.
    engine.SaveItem();
    engine.SetMode(WorkMode::Modify);
    engine.SetModifyIndex(1);
    EXPECT_TRUE(engine.Modify(true));
    // The values add up along the chain: 1 + 10 makes 11 with "B" and 1 + 100 makes 101 with "C",
    // and "Later" follows "L" both times.
    EXPECT_EQ(ws.Item("Later").m_dPoint[0], 101);

    engine.EndModify(false);
    EXPECT_EQ(ws.Item("Later").m_dPoint[0], 11);
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);

    engine.RestoreItem(0);
    EXPECT_EQ(engine.GetItem(0)->m_strName, "A");
    engine.DeleteItem("Later");
    engine.DeleteItem("L");
    EXPECT_FALSE(engine.Modify(false));
}

TEST_F(Editing, SteppingThroughTheSourcesRunsTheToolHits) {
    AddPoint("A");
    BeginLine();
    engine.AddActiveToTeach("A");
    engine.Edit(StepKind::Tool);
    engine.SetModifyItem(&ws.Item("Line1"));
    // Held by reference, so it also shows runs made after this line.
    const auto& runs = static_cast<HitStep*>(engine.GetFeature(StepKind::Tool))->runs;

    EXPECT_FALSE(engine.ModifyNext());
    const RUN_STRUCT expected{.m_bMove = true, .m_bProcess = true, .m_nLine = 1, .m_nSubIndex = -1};
    EXPECT_THAT(runs, ElementsAre(testing::Pair(".1", expected)));
    EXPECT_EQ(engine.IsKindofFeature(), StepCategory::Tool);

    EXPECT_FALSE(engine.ModifyPrevious());
    // The second step back finds index 0 already reached and stays there. Going back to the point
    // "A" adds no run.
    EXPECT_FALSE(engine.ModifyPrevious());
    EXPECT_EQ(engine.GetModifyIndex(), 0);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(engine.IsKindofFeature(), StepCategory::Geometry);
}

TEST_F(Editing, WhatMayBeEdited) {
    EXPECT_FALSE(engine.CanModify() || engine.CanDelete(0) || engine.Setup());
    AddToolStep("T");
    AddFrameStep("F", 0, 0, 1, 1);
    Add(Sketch(StepKind{125}, "Unknown"));
    AddLine("L", {});

    EXPECT_TRUE(engine.CanModify() && engine.CanRename() && engine.CanSetup() && engine.Setup());
    EXPECT_FALSE(engine.CanRename(2) || engine.CanRename(4));
    EXPECT_TRUE(engine.CanDelete(0) && engine.CanDelete(2));
    EXPECT_FALSE(engine.CanDelete(1));
    engine.ChangeActiveTo(0);
    EXPECT_FALSE(engine.Setup());

    engine.UseProgramType(ProgramType::Text);
    EXPECT_FALSE(engine.CanModify(3) || engine.CanDelete(3));
}

TEST_F(Editing, TolerancesSpreadToSelectedStepsOfAsManyResults) {
    for (const auto& [name, results] : {std::pair{"Same", 1}, {"More", 2}, {"Unselected", 1}})
        Add(Sketch(StepKind::MeasureCircle, name)).m_arrResult.resize(results);
    ws.Item("Same").m_arrResult[0].m_dActual = 4;
    CItem edited;
    edited.m_strRefName = "Datum";
    // The actual value of 9 must not spread: a step keeps what it measured, and takes over the
    // nominal value of 5 and the tolerances.
    edited.m_arrResult = {{ResultType::PlusMinus, ResultUnit::Length, 0, 9, 5, 0.2, 0.3}};

    Select({0, 1});
    engine.UpdateEditMeasurement(edited);
    const CResult& same = ws.Item("Same").m_arrResult[0];
    EXPECT_THAT((std::array{same.m_dActual, same.m_dNominal, same.m_dPlus, same.m_dMinus}),
                ElementsAre(4, 5, 0.2, 0.3));
    EXPECT_EQ(ws.Item("More").m_strRefName, "Datum");
    // "More" has two results against the one edited, so it takes the reference name but no
    // tolerances.
    EXPECT_EQ(ws.Item("More").m_arrResult[0].m_dNominal, 0);
    EXPECT_EQ(ws.Item("Unselected").m_strRefName, "");
}

TEST_F(Editing, TheFirstToolStepLightsEverySegmentOfTheRing) {
    AddPoint("A").SetLight(kTopLight, 99);
    CItem& tool = AddToolStep("T");
    // Each channel gets a level of its own, 10 plus its number, so a mix-up shows. The point
    // before and the tool step after carry 99 and 98, which must not turn up.
    for (const int channel : {0, 1, 4, 5, 6, 7})
        tool.SetLight(channel, 10 + channel);
    AddToolStep("Later").SetLight(kTopLight, 98);

    ws.Stage().SetLightType(kLightQuadrant, 0);
    engine.RunFirstToolItemSetting({.lights = true});
    EXPECT_EQ(ws.Stage().Lighting().top, 10);
    EXPECT_EQ(ws.Stage().Lighting().bottom, 11);
    for (int segment = 0; segment < 4; ++segment)
        EXPECT_EQ(ws.Stage().GetLightQuad(segment), 14 + segment);
}

TEST_F(Editing, StoredToolsKeepTheirPlaceFromTheImageCentre) {
    CTool& tool = *engine.GetTool(AddToolStep("T").m_dwTool);
    tool.m_wX = 330;
    tool.m_wY = 220;
    // Stores the place relative to the centre of a 640 by 480 image, at 320, 240: 10 to the right
    // and 20 up. In the new size the centre is 384, 288, so the tool belongs at 394, 268.
    tool.UpdateOffsets({640, 480});
    ws.Camera().SetOptics({.imageSize{768, 576}});

    engine.ChangeImageSize();
    EXPECT_EQ(tool.m_wX, 330 + 64);
    EXPECT_EQ(tool.m_wY, 220 + 48);
    EXPECT_EQ(engine.GetImageSize(), (Size{768, 576}));
}

}  // namespace
}  // namespace kep
