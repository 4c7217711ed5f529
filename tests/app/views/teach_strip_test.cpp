// Teaching steps with the buttons of the control strip and the Enter key: a circle from tool
// hits, and the point midway between two taught holes, picked by selecting their lines or clicking
// them in the program list. Then changing them with Modify and Setup, also after a run: every pane
// shows the program as it now stands, and the next run finds the part where it lies.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/graphics/part_view.h"
#include "app/toolpanels/tool_frame.h"
#include "app/views/control_panel.h"
#include "app/views/measure_view.h"
#include "app/views/program_view.h"
#include "app/views/result_view.h"
#include "app/views/step_view.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/core/units.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/geometry/item_geometry.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/ui/paint_counter.h"
#include "tests/kit/ui/window_driver.h"

namespace kep {
namespace {

constexpr PartPoint kHole{9.0_mm, 4.0_mm};
constexpr PartPoint kOtherHole{15.0_mm, 4.0_mm};

class TeachStrip : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Part{}.Hole(kHole, 2.0_mm)});
        ASSERT_TRUE(Doc().TeachStep(StepKind::Circle));
    }
    void HitHole() {
        AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        Doc().UpdateAllViews(Hint::Everything);
    }
};

/// A step for each of two holes.
class TwoHoles : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kHole, 2.0_mm).Hole(kOtherHole, 2.0_mm)});
        TeachCircleToolAt(kHole);
        TeachCircleToolAt(kOtherHole);
    }
};

/// The holes' steps are picked because their lines were selected when the teach began.
class BisectStrip : public TwoHoles {
protected:
    void SetUp() override {
        TwoHoles::SetUp();
        Doc().SelectLine(0);
        Doc().SelectLine(1);
        ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    }
};

TEST_F(BisectStrip, FinishPutsTheStepIntoTheProgramAndHidesTheButtons) {
    WindowDriver window = Strip();
    EXPECT_EQ(Engine().GetPickedNames(),
              (std::vector{Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName}));
    EXPECT_FALSE(Doc().IsLineSelected(0) || Doc().IsLineSelected(1));
    ASSERT_TRUE(window.IsEnabled(TextId::Finish));
    window.Click(TextId::Finish);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(Engine().GetTotal(), 3);
    EXPECT_EQ(Engine().GetItem(2)->m_wKind, StepKind::Bisect);
    EXPECT_FALSE(window.IsShown(TextId::Finish));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(BisectStrip, ContinueFinishesAndTeachesTheSameKindAgain) {
    WindowDriver window = Strip();
    window.Click(TextId::Continue);
    EXPECT_EQ(Engine().GetTotal(), 3);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_TRUE(Engine().GetTeachFeature());
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::Bisect);
    EXPECT_EQ(Engine().GetNameArraySize(), 0);
    EXPECT_TRUE(window.IsShown(TextId::Finish));
}

/// The insert position set at the second hole's step.
class InsertBeforeHole : public TwoHoles {
protected:
    void SetUp() override {
        TwoHoles::SetUp();
        Engine().ChangeActiveTo(1);
        Window().Command(CommandId::InsertStep);
        ASSERT_EQ(Engine().GetEditLine(), 1);
    }
    static void ClickLine(int row) {
        CProgramView& list = *Doc().FindView<CProgramView>();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.Model().index(row)).center());
    }
};

// The inserted step is worked before the second hole on the next part, so neither selecting that
// line before the teach begins nor clicking it in the program list picks it; the first hole's line
// is picked.
TEST_F(InsertBeforeHole, OnlyTheLinesAboveArePickedFromTheSelectionOrTheList) {
    Doc().SelectLine(1);
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    EXPECT_EQ(Engine().GetNameArraySize(), 0) << "selected before the teach";
    ClickLine(1);
    EXPECT_EQ(Engine().GetNameArraySize(), 0) << "clicked in the list";
    ClickLine(0);
    EXPECT_EQ(Engine().GetPickedNames(), std::vector{Engine().GetItem(0)->m_strName});
    ClickLine(1);
    EXPECT_EQ(Engine().GetPickedNames(), std::vector{Engine().GetItem(0)->m_strName});
}

/// A distance between the two holes' steps, with a third step on the first hole to point it to.
class ModifyDistance : public TwoHoles {
protected:
    void SetUp() override {
        TwoHoles::SetUp();
        TeachCircleToolAt(kHole);
        CItem distance;
        distance.m_strName = "Distance";
        distance.m_arrName = {Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName};
        ASSERT_TRUE(Engine().GetFeature(StepKind::MeasureDistance)->Create(std::move(distance)));
        Engine().ChangeActiveTo(3);
        Doc().UpdateAllViews(Hint::ProgramChanged);
    }
    static std::vector<std::string> Sources() { return Engine().GetItem(3)->m_arrName; }
};

// Modify on the strip offers the steps that the reference being modified may name, and the one
// chosen takes its place; Finish keeps it and Cancel puts the old one back.
TEST_F(ModifyDistance, ModifyRepointsTheReferenceAndFinishKeepsIt) {
    const std::string third = Engine().GetItem(2)->m_strName;
    const std::vector<std::string> before = Sources();
    for (const bool finish : {false, true}) {
        Window().Command(CommandId::ModifyStep);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
        WindowDriver window = Strip();
        dialogs.Expect([](WindowDriver& browser) {
            EXPECT_EQ(browser.EntriesOf(Id::Selection).size(), 3U);
            browser.Choose(Id::Selection, 2);
            browser.Ok();
        });
        window.Click(TextId::Modify);
        EXPECT_EQ(Sources(), (std::vector{third, before[1]}));
        window.Click(finish ? TextId::Finish : TextId::Cancel);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        EXPECT_EQ(Sources(), finish ? (std::vector{third, before[1]}) : before) << finish;
    }
}

// Find puts the crosshair in hand to pick where tools are to be made; cancelled, the picture and
// the tool panel go back to the current step's tool, as the program list and the title show it.
TEST_F(TwoHoles, ACancelledFindGivesBackTheCurrentStepsTool) {
    Engine().ChangeActiveTo(0);
    Doc().UpdateAllViews(Hint::ProgramChanged);
    const std::uint32_t stepTool = Engine().GetItem(0)->m_dwTool;
    Window().Command(CommandId::FindTool);
    ASSERT_EQ(Engine().GetMode(), WorkMode::ToolWizard);
    ASSERT_EQ(Engine().GetTool()->m_wType, ToolType::Crosshair);
    Strip().Click(TextId::Cancel);
    Window().Screenshot("find_cancelled");
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_NE(Engine().GetTool(), nullptr);
    EXPECT_EQ(Engine().GetTool()->m_wType, ToolType::Circle);
    EXPECT_EQ(Engine().GetTool()->GetPos(), Engine().GetTool(stepTool)->GetPos());
    const auto* panel =
        dynamic_cast<const CToolFrame*>(App().MainFrame().GetFrame(Pane::ToolPanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPanelType(), static_cast<std::uint16_t>(ToolType::Circle));
}

/// The line through the first two holes, and the distance from it to a third hole; a fourth hole's
/// step to point the line to.
class ModifySourceOfDistance : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}
                           .Hole(kHole, 2.0_mm)
                           .Hole(kOtherHole, 2.0_mm)
                           .Hole(kTop, 2.0_mm)
                           .Hole(kFar, 2.0_mm)});
        for (const PartPoint hole : {kHole, kOtherHole, kTop, kFar})
            TeachCircleToolAt(hole);
        Doc().SelectLine(0);
        Doc().SelectLine(1);
        ASSERT_TRUE(Doc().TeachStep(StepKind::Line));
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        Strip().Click(TextId::Finish);
        CItem distance;
        distance.m_strName = "Distance";
        distance.m_arrName = {Engine().GetItem(4)->m_strName, Engine().GetItem(2)->m_strName};
        ASSERT_TRUE(Engine().GetFeature(StepKind::MeasureDistance)->Create(std::move(distance)));
        ASSERT_EQ(Engine().GetTotal(), 6);
        Doc().UpdateAllViews(Hint::ProgramChanged);
    }
    static constexpr PartPoint kTop{9.0_mm, 10.0_mm};
    static constexpr PartPoint kFar{21.0_mm, 10.0_mm};
};

// A modified step changes the measurements that depend on it: Finish lists them again with their
// new values, so that the result list and the statistics show what the program now measures.
TEST_F(ModifySourceOfDistance, FinishListsTheDependentResultAgain) {
    ASSERT_NEAR(Engine().GetItem(5)->m_arrResult.at(0).m_dActual, 6.0_mm, 0.01_mm);
    const int listed = Engine().GetResultTotal();
    Engine().ChangeActiveTo(4);
    Doc().UpdateAllViews(Hint::ProgramChanged);
    Window().Command(CommandId::ModifyStep);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
    dialogs.Expect([](WindowDriver& browser) {
        browser.Choose(Id::Selection, 3);
        browser.Ok();
    });
    Strip().Click(TextId::Modify);
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);

    // The line from (21, 10) through (15, 4) runs at 45 degrees; (9, 10) lies 12 / sqrt(2) mm off.
    const double moved = 12.0_mm / std::sqrt(2.0);
    EXPECT_NEAR(Engine().GetItem(5)->m_arrResult.at(0).m_dActual, moved, 0.01_mm);
    ASSERT_EQ(Engine().GetResultTotal(), listed + 1);
    const CResult& last = *Engine().GetResult(listed);
    EXPECT_EQ(last.m_strName, "Distance");
    EXPECT_NEAR(last.m_dActual, moved, 0.01_mm);
    EXPECT_EQ(Doc().FindView<CResultView>()->Model().rowCount(), listed + 1);
}

/// The two holes' steps and a circle from one hit on the first hole.
class ModifyTool : public TwoHoles {
protected:
    void SetUp() override {
        TwoHoles::SetUp();
        ASSERT_TRUE(Doc().TeachStep(StepKind::Circle));
        AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        Strip().Click(TextId::Finish);
        ASSERT_EQ(Engine().GetTotal(), 3);
    }
    /// Opens the step on `line` for a modify twice, each time redraws the tool larger and presses
    /// Modify: the tool numbered `number` is then the drawn one, Finish keeps it and Cancel puts
    /// the taught one back. Either way the active tool, which the tool panel and the picture
    /// show, is then that tool as the program holds it.
    static void ExpectModifyTakesTheDrawnTool(int line, std::uint32_t number) {
        Engine().ChangeActiveTo(line);
        const auto sizeOf = [](const CTool* tool) {
            return ToolSize{tool->m_wSizeX, tool->m_wSizeY};
        };
        const ToolSize taught = sizeOf(Engine().GetTool(number));
        for (const bool finish : {false, true}) {
            Window().Command(CommandId::ModifyStep);
            ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
            WindowDriver window = Strip();
            ASSERT_TRUE(Engine().PlaceTool(
                {Engine().GetImageCenter(), ToolSize{taught.x + 4, taught.y + 6}}));
            const ToolSize drawn = sizeOf(Engine().GetTool());
            ASSERT_NE(drawn, taught);
            window.Click(TextId::Modify);
            EXPECT_EQ(sizeOf(Engine().GetTool(number)), drawn);
            window.Click(finish ? TextId::Finish : TextId::Cancel);
            EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
            EXPECT_EQ(sizeOf(Engine().GetTool(number)), finish ? drawn : taught) << finish;
            EXPECT_EQ(sizeOf(Engine().GetTool()), finish ? drawn : taught) << finish;
        }
    }
};

TEST_F(ModifyTool, OnAToolsStep) {
    ExpectModifyTakesTheDrawnTool(0, Engine().GetItem(0)->m_dwTool);
}

// The circle's hit is changed with it.
TEST_F(ModifyTool, OnACircleFromAHit) {
    const CItem* hit = Engine().GetItem(Engine().GetItem(2)->m_arrName.at(0));
    ASSERT_TRUE(hit);
    ExpectModifyTakesTheDrawnTool(2, hit->m_dwTool);
}

constexpr PartPoint kThirdHole{9.0_mm, 10.0_mm};

/// A frame through the first two of three holes' steps, taught as the operator picks them, and a
/// step on the second hole taught in that frame.
class ModifyFrame : public ProgramTest {
protected:
    static Part Holes() {
        return Part{}.Hole(kHole, 2.0_mm).Hole(kOtherHole, 2.0_mm).Hole(kThirdHole, 2.0_mm);
    }

    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Holes()});
        for (const PartPoint hole : {kHole, kOtherHole, kThirdHole})
            TeachCircleToolAt(hole);
        ASSERT_TRUE(Doc().TeachStep(StepKind::Frame));
        Engine().AddActiveToTeach(Engine().GetItem(0)->m_strName);
        Engine().AddActiveToTeach(Engine().GetItem(1)->m_strName);
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        ASSERT_TRUE(Doc().FinishTeach());
        TeachCircleToolAt(kOtherHole);
        ASSERT_EQ(Engine().GetTotal(), 5);
        Engine().ChangeActiveTo(3);
        Doc().UpdateAllViews(Hint::ProgramChanged);
    }
    /// Where a hole's centre lies in the frame.
    static CDPoint InFrame(PartPoint hole) {
        CDPoint point{hole.x, hole.y, 0.0};
        Engine().GetFrame(Engine().GetItem(3)->m_strName, point);
        return point;
    }
    /// Points the frame's first source to the step on `line` with the strip's Modify.
    void RepointFirstSourceTo(int line) {
        Window().Command(CommandId::ModifyStep);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
        dialogs.Expect([line](WindowDriver& browser) {
            browser.Choose(Id::Selection, line);
            browser.Ok();
        });
        Strip().Click(TextId::Modify);
    }
};

// A frame is modified as a feature is, one source at a time: the source is pointed to another
// step and the frame follows it; Finish keeps that frame and Cancel puts the old one back.
TEST_F(ModifyFrame, ModifyRepointsASourceAndTheFrameFollows) {
    const std::vector<std::string> before = Engine().GetItem(3)->m_arrName;
    const std::string third = Engine().GetItem(2)->m_strName;
    constexpr double kNear = 0.02_mm;
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "Finish" : "Cancel");
        Window().Command(CommandId::ModifyStep);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
        WindowDriver window = Strip();
        for (const TextId button : {TextId::Modify, TextId::Cancel, TextId::Next})
            EXPECT_TRUE(window.IsShown(button) && window.IsEnabled(button));
        dialogs.Expect([](WindowDriver& browser) {
            EXPECT_EQ(browser.EntriesOf(Id::Selection).size(), 3U);
            browser.Choose(Id::Selection, 2);
            browser.Ok();
        });
        window.Click(TextId::Modify);
        EXPECT_EQ(Engine().GetItem(3)->m_arrName, (std::vector{third, before[1]}));
        // The origin lies on the first source.
        EXPECT_NEAR(InFrame(kThirdHole).x, 0.0, kNear);
        EXPECT_NEAR(InFrame(kThirdHole).y, 0.0, kNear);
        window.Click(finish ? TextId::Finish : TextId::Cancel);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        const PartPoint origin = finish ? kThirdHole : kHole;
        EXPECT_NEAR(InFrame(origin).x, 0.0, kNear);
        EXPECT_NEAR(InFrame(origin).y, 0.0, kNear);
        if (!finish) {
            EXPECT_EQ(Engine().GetItem(3)->m_arrName, before);
        }
    }
}

// The part lies where it lay: a frame changed by a modify, or put back by its Cancel, leaves the
// later step's tool where it is on the machine, and the next run finds the hole there.
TEST_F(ModifyFrame, TheLaterStepsKeepTheirPlacesOnTheMachine) {
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "Finish" : "Cancel");
        RepointFirstSourceTo(2);
        Strip().Click(finish ? TextId::Finish : TextId::Cancel);
        ASSERT_TRUE(RunProgram());
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
        const CDPoint found = PointOf(*Engine().GetItem(4));
        EXPECT_NEAR(found.x, kOtherHole.x, 0.02_mm);
        EXPECT_NEAR(found.y, kOtherHole.y, 0.02_mm);
        Engine().ChangeActiveTo(3);
    }
}

// A source that gives no frame, as when both name the same hole, is refused: the frame keeps its
// sources and the operator is told.
TEST_F(ModifyFrame, ASourceThatGivesNoFrameIsRefused) {
    const std::vector<std::string> before = Engine().GetItem(3)->m_arrName;
    RepointFirstSourceTo(1);
    EXPECT_EQ(desktop.TakeMessages(),
              std::vector<std::string>{GetTextEntry(EngineText::FitFailed)});
    EXPECT_EQ(Engine().GetItem(3)->m_arrName, before);
    Strip().Click(TextId::Finish);
    EXPECT_NEAR(InFrame(kHole).x, 0.0, 0.02_mm);
    EXPECT_NEAR(InFrame(kHole).y, 0.0, 0.02_mm);
}

// An alignment turns its frame by as much as the part has turned since it was taught. Pointed to
// another hole, it is the frame that teaching it on that hole gives: the part has not turned.
TEST_F(ModifyFrame, ARepointedAlignmentIsTheOneTaughtOnItsNewSources) {
    MakeStep(StepKind::Alignment, "Alignment", [](CItem& item) {
        item.m_arrName = {Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName};
    });
    Engine().ChangeActiveTo(5);
    Doc().UpdateAllViews(Hint::ProgramChanged);
    RepointFirstSourceTo(2);
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetItem(5)->m_arrName.at(0), Engine().GetItem(2)->m_strName);
    CDPoint point{kOtherHole.x, kOtherHole.y, 0.0};
    Engine().GetFrame("Alignment", point);
    EXPECT_NEAR(point.x, kOtherHole.x - kThirdHole.x, 0.02_mm);
    EXPECT_NEAR(point.y, kOtherHole.y - kThirdHole.y, 0.02_mm);
}

/// The frame's program with the distance of the first two holes, 6 mm +-0.01 mm, after it, run
/// once.
class ModifyAfterRun : public ModifyFrame {
protected:
    static constexpr int kFrameLine = 3;
    static constexpr int kLaterLine = 4;
    static constexpr int kDistanceLine = 5;
    static constexpr double kNear = 0.02_mm;

    void SetUp() override {
        ModifyFrame::SetUp();
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = 3;
        Engine().GetControl().resultScope = ResultScope::Measurements;
        using enum OutputColumn;
        Engine().GetFormat(FormatTarget::Screen).m_arrOutput = {Name, Actual, PassFail};
        CItem& distance = MakeStep(StepKind::MeasureDistance, "Distance", [](CItem& item) {
            item.m_arrName = {Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName};
        });
        MeasureStep{distance}.SetToleranceMode(MeasureStep::kPlusMinus);
        CResult& result = distance.m_arrResult.at(0);
        result.m_wType = ResultType::PlusMinus;
        result.m_dNominal = 6.0_mm;
        result.m_dPlus = result.m_dMinus = 0.01_mm;
        ASSERT_EQ(Engine().GetTotal(), 6);
        ASSERT_TRUE(RunProgram());
        ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    }

    /// Opens the step on `line` for a modify and points its first reference to the step on
    /// `target` with the strip's Modify.
    void RepointFirstReference(int line, int target) {
        OpenForModify(line);
        PointFirstReferenceTo(line, target);
    }
    static void OpenForModify(int line) {
        Engine().ChangeActiveTo(line);
        Window().Command(CommandId::ModifyStep);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
    }
    void PointFirstReferenceTo(int line, int target) {
        dialogs.Expect([target](WindowDriver& browser) {
            browser.Choose(Id::Selection, target);
            browser.Ok();
        });
        Strip().Click(TextId::Modify);
        ASSERT_EQ(Engine().GetItem(line)->m_arrName.at(0), Engine().GetItem(target)->m_strName);
    }

    /// The texts of the result list's last row, under its column headings.
    static std::map<std::string, std::string> LastRow() {
        CResultListCtrl& list = Doc().FindView<CResultView>()->List();
        const QAbstractItemModel& model = *list.model();
        std::map<std::string, std::string> shown;
        const int row = model.rowCount() - 1;
        for (int column = 0; row >= 0 && column < model.columnCount(); ++column)
            shown[model.headerData(column, Qt::Horizontal).toString().toStdString()] =
                model.index(row, column).data().toString().toStdString();
        return shown;
    }
    static int ListedRows() { return Doc().FindView<CResultView>()->Model().rowCount(); }
};

// The run listed the distance at 6 mm. Pointed from the first hole to the third, it is
// 6 mm x sqrt 2: Finish lists it so, as a set-up does, and the list then agrees with the step.
// Cancel puts the old distance back, and a Finish that changed nothing keeps it: neither lists.
TEST_F(ModifyAfterRun, FinishListsTheModifiedDistance) {
    ASSERT_EQ(LastRow().at("Name"), "Distance");
    EXPECT_EQ(LastRow().at("Actual"), "6.000");
    const int rows = ListedRows();

    RepointFirstReference(kDistanceLine, 2);
    Strip().Click(TextId::Cancel);
    EXPECT_EQ(ListedRows(), rows);
    EXPECT_EQ(LastRow().at("Actual"), "6.000");
    OpenForModify(kDistanceLine);
    Strip().Click(TextId::Finish);
    EXPECT_EQ(ListedRows(), rows);

    RepointFirstReference(kDistanceLine, 2);
    Strip().Click(TextId::Finish);
    const CResult& step = Engine().GetItem(kDistanceLine)->m_arrResult.at(0);
    EXPECT_NEAR(step.m_dActual, 6.0_mm * std::sqrt(2.0), kNear);
    ASSERT_EQ(ListedRows(), rows + 1);
    EXPECT_EQ(LastRow().at("Name"), "Distance");
    EXPECT_EQ(LastRow().at("Actual"), "8.485");
    EXPECT_EQ(LastRow().at("P/F"), "FAIL");
    Window().Screenshot("modified_distance_listed");
}

// Turned to lie along Y, the frame carries the later step's place with it: the part has not moved,
// so the step keeps its place on the machine and the next run finds its hole there.
TEST_F(ModifyAfterRun, AFramesSetUpKeepsTheLaterStepsOnTheMachine) {
    Engine().ChangeActiveTo(kFrameLine);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::ParallelToY);
        dialog.Ok();
    });
    Window().Command(CommandId::SetupStep);
    ASSERT_EQ(FrameStep{*Engine().GetItem(kFrameLine)}.Axis(), FrameAxis::Y);
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    const CDPoint found = PointOf(*Engine().GetItem(kLaterLine));
    EXPECT_NEAR(found.x, kOtherHole.x, kNear);
    EXPECT_NEAR(found.y, kOtherHole.y, kNear);
}

// The last run found the part turned by 5 degrees. A modify points the frame from the first hole
// to the third: the angle it keeps as taught is that of the third hole to the second on the part
// as it was taught, so that a part lying as taught is found unturned on the next run.
TEST_F(ModifyAfterRun, AModifyAfterATurnedPartKeepsTheTaughtAngle) {
    Camera().Place(Holes().Turned(5_deg, kHole));
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    RepointFirstReference(kFrameLine, 2);
    Strip().Click(TextId::Finish);
    const double taught = std::atan2(kOtherHole.y - kThirdHole.y, kOtherHole.x - kThirdHole.x);
    EXPECT_NEAR(FrameStep{*Engine().GetItem(kFrameLine)}.TaughtAngle(), taught, 0.1_deg);

    Camera().Place(Holes());
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    EXPECT_NEAR(Engine().GetPartAngle(), 0.0, 0.1_deg);
    const CDPoint found = PointOf(*Engine().GetItem(kLaterLine));
    EXPECT_NEAR(found.x, kOtherHole.x, kNear);
    EXPECT_NEAR(found.y, kOtherHole.y, kNear);
}

// So with an alignment on the machine's frame, which turns its frame by as much as the part has
// turned since it was taught: pointed to the third hole after a run on the turned part, it turns
// no frame on a part that lies as taught.
TEST_F(ModifyAfterRun, AModifiedAlignmentAfterATurnedPartTurnsNoFrameOnTheTaughtPart) {
    ASSERT_TRUE(Engine().DeleteItem(kFrameLine));
    MakeStep(StepKind::Alignment, "Alignment", [](CItem& item) {
        item.m_arrName = {Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName};
    });
    const int alignment = Engine().GetTotal() - 1;
    Camera().Place(Holes().Turned(5_deg, kHole));
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    RepointFirstReference(alignment, 2);
    Strip().Click(TextId::Finish);

    Camera().Place(Holes());
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    CDPoint point{kOtherHole.x, kOtherHole.y, 0.0};
    Engine().GetFrame("Alignment", point);
    EXPECT_NEAR(point.x, kOtherHole.x - kThirdHole.x, kNear);
    EXPECT_NEAR(point.y, kOtherHole.y - kThirdHole.y, kNear);
}

// Two modifies in a row after a run on a part that lay turned and shifted: the frame, pointed from
// the third hole to the first, keeps the angle of that direction on the part as taught. A part
// lying as taught is then found unturned, and the turned part turned as it lies.
TEST_F(ModifyAfterRun, TwoModifiesAfterATurnedAndShiftedPartKeepTheTaughtAngle) {
    constexpr double kTurn = 5_deg;
    constexpr PartPoint kShift{0.3_mm, -0.2_mm};
    const Part turned = Holes().Turned(kTurn, kHole).Moved(kShift);
    Camera().Place(turned);
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    RepointFirstReference(kFrameLine, 2);
    Strip().Click(TextId::Finish);
    OpenForModify(kFrameLine);
    Strip().Click(TextId::Next);
    dialogs.Expect([](WindowDriver& browser) {
        browser.Choose(Id::Selection, 0);
        browser.Ok();
    });
    Strip().Click(TextId::Modify);
    Strip().Click(TextId::Finish);
    const CItem& frame = *Engine().GetItem(kFrameLine);
    ASSERT_EQ(frame.m_arrName,
              (std::vector{Engine().GetItem(2)->m_strName, Engine().GetItem(0)->m_strName}));
    const double taught = std::atan2(kHole.y - kThirdHole.y, kHole.x - kThirdHole.x);
    EXPECT_NEAR(FrameStep{frame}.TaughtAngle(), taught, 0.1_deg);

    const double c = std::cos(kTurn);
    const double s = std::sin(kTurn);
    const CDPoint fromHole{kOtherHole.x - kHole.x, kOtherHole.y - kHole.y, 0};
    const CDPoint onTurned{kHole.x + kShift.x + c * fromHole.x - s * fromHole.y,
                           kHole.y + kShift.y + s * fromHole.x + c * fromHole.y, 0};
    for (const bool asTaught : {true, false}) {
        SCOPED_TRACE(asTaught ? "the part as taught" : "the part turned and shifted");
        Camera().Place(asTaught ? Holes() : turned);
        ASSERT_TRUE(RunProgram());
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
        EXPECT_NEAR(Engine().GetPartAngle(), asTaught ? 0.0 : kTurn, 0.1_deg);
        const CDPoint found = PointOf(*Engine().GetItem(kLaterLine));
        EXPECT_NEAR(found.x, asTaught ? kOtherHole.x : onTurned.x, kNear);
        EXPECT_NEAR(found.y, asTaught ? kOtherHole.y : onTurned.y, kNear);
    }
}

// After a modify the tool panel and the picture take up the step's tool as the program now holds
// it, as when the step is made current: the frame pointed to the third hole shows that hole's tool.
TEST_F(ModifyAfterRun, AfterAModifyThePanelShowsTheToolOfTheStepAsItNowStands) {
    // Where each tool found its hole on the run, which the panel shows.
    const auto foundBy = [](int line) {
        return Engine().GetTool(Engine().GetItem(line)->m_dwTool)->m_seenFrom;
    };
    ASSERT_TRUE(foundBy(2));
    ASSERT_NE(foundBy(2), foundBy(0));
    RepointFirstReference(kFrameLine, 2);
    Strip().Click(TextId::Finish);
    ASSERT_TRUE(Engine().GetTool());
    EXPECT_EQ(Engine().GetTool()->m_seenFrom, foundBy(2));
}

// A modify changes the step at once: the part graphic, which draws the frame from the frame table
// and the distance from its ends, and the step's texts are painted again then, not only at
// Finish, so that they show what the program list names.
TEST_F(ModifyAfterRun, ThePanesOfTheStepArePaintedAgainAfterAModify) {
    App().MainFrame().ShowPage(Page::Result);
    CKEView& graphic = *Doc().FindView<CKEView>();
    ASSERT_TRUE(ServeUntil([&] { return graphic.isVisible() && graphic.height() > 100; }));
    Doc().GetGraphViewport(0).frame = Engine().FindFrame(Engine().GetItem(kFrameLine)->m_strName);
    std::vector<QWidget*> panes{&graphic};
    for (QWidget* texts : {static_cast<QWidget*>(Doc().FindView<CStepView>()),
                           static_cast<QWidget*>(Doc().FindView<CMeasView>())}) {
        if (texts && texts->isVisible())
            panes.push_back(texts);
    }
    ASSERT_GT(panes.size(), 1U) << "no pane shows the step's texts";
    for (const int line : {kFrameLine, kDistanceLine}) {
        SCOPED_TRACE(Engine().GetItem(line)->m_strName);
        OpenForModify(line);
        QApplication::processEvents();
        std::vector<PaintCounter> counters(panes.size());
        for (std::size_t i = 0; i < panes.size(); ++i)
            panes[i]->installEventFilter(&counters[i]);
        PointFirstReferenceTo(line, 2);
        QApplication::processEvents();
        for (std::size_t i = 0; i < panes.size(); ++i) {
            EXPECT_GT(counters[i].paints, 0) << "pane " << i << " of " << panes.size();
            panes[i]->removeEventFilter(&counters[i]);
        }
        Strip().Click(TextId::Finish);
    }
}

/// A frame step whose set-up moves or turns the frame. A typed frame is made through its dialog,
/// with `make`; any other is made on the third hole's step.
struct FrameSetUp {
    StepKind kind;
    std::function<void(WindowDriver&)> make;
    /// What the operator changes in the set-up.
    std::function<void(WindowDriver&)> change;
};

/// The steps on the first and the third hole, a frame step after them, and a step on the second
/// hole taught in that frame, run once. The first step lays the machine's frame.
class FrameSetUpAfterRun : public ProgramTest, public testing::WithParamInterface<FrameSetUp> {
protected:
    static constexpr int kFrameLine = 2;

    void SetUp() override {
        Start(
            {.model = 3000,
             .simulated = true,
             .part = Part{}.Hole(kHole, 2.0_mm).Hole(kOtherHole, 2.0_mm).Hole(kThirdHole, 2.0_mm)});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        TeachCircleToolAt(kHole);
        TeachCircleToolAt(kThirdHole);
        const FrameSetUp& setUp = GetParam();
        if (setUp.make) {
            dialogs.Expect([&setUp](WindowDriver& dialog) {
                setUp.make(dialog);
                dialog.Ok();
            });
            ASSERT_EQ(Engine().Edit(setUp.kind), TeachResult::Accepted);
        } else {
            MakeStep(setUp.kind, "Frame",
                     [](CItem& item) { item.m_arrName = {Engine().GetItem(1)->m_strName}; });
        }
        TeachCircleToolAt(kOtherHole);
        ASSERT_EQ(Engine().GetTotal(), 4);
        ASSERT_TRUE(RunProgram());
        ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    }
};

// A set-up that moves the frame's origin or turns the frame changes the coordinates, not the part:
// the step after it keeps its place on the machine, the next run finds its hole there, and the
// tools are not turned.
TEST_P(FrameSetUpAfterRun, KeepsTheLaterStepOnTheMachine) {
    // Where the second hole lies in the step's frame.
    const auto inFrame = [] {
        CDPoint point{kOtherHole.x, kOtherHole.y, 0.0};
        Engine().GetFrame(Engine().GetItem(kFrameLine)->m_strName, point);
        return point;
    };
    const CDPoint before = inFrame();
    Engine().ChangeActiveTo(kFrameLine);
    dialogs.Expect([](WindowDriver& dialog) {
        GetParam().change(dialog);
        dialog.Ok();
    });
    Window().Command(CommandId::SetupStep);
    ASSERT_GT(before.Distance(inFrame(), ProjectionPlane::XY), 1.0_mm)
        << "the frame did not change";
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    EXPECT_NEAR(Engine().GetPartAngle(), 0.0, 0.1_deg)
        << "the tools turn with a part that lies still";
    const CDPoint found = PointOf(*Engine().GetItem(kFrameLine + 1));
    EXPECT_NEAR(found.x, kOtherHole.x, 0.02_mm);
    EXPECT_NEAR(found.y, kOtherHole.y, 0.02_mm);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FrameSetUpAfterRun,
    testing::Values(
        // The origin on the third hole in X and Y, then in X only.
        FrameSetUp{
            StepKind::Zero, {}, [](WindowDriver& dialog) { dialog.SetChecked(Id::ShiftY, false); }},
        FrameSetUp{StepKind::TranslateFrame, [](WindowDriver& dialog) { dialog.Type("X", "2"); },
                   [](WindowDriver& dialog) { dialog.Type("X", "7"); }},
        FrameSetUp{StepKind::RotateFrame,
                   [](WindowDriver& dialog) { dialog.Type(Id::Value, "10"); },
                   [](WindowDriver& dialog) { dialog.Type(Id::Value, "30"); }}),
    [](const testing::TestParamInfo<FrameSetUp>& info) {
        switch (info.param.kind) {
        case StepKind::Zero: return "Zero";
        case StepKind::TranslateFrame: return "TranslateFrame";
        default: return "RotateFrame";
        }
    });

// While a distance is taught the status line says how many features it wants and how many are
// picked, and once one is picked it names the picks instead.
TEST_F(TwoHoles, TheDistancesStatusLineCountsThenNamesThePicks) {
    const CFeatureView& panel = *Doc().FindView<CFeatureView>();
    CProgramView& list = *Doc().FindView<CProgramView>();
    const std::string first = Engine().GetItem(0)->m_strName;
    const std::string second = Engine().GetItem(1)->m_strName;
    ASSERT_TRUE(Doc().TeachStep(StepKind::MeasureDistance));
    EXPECT_EQ(panel.StatusText(), "Measure Distance (= 2 : 0) : ");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.Model().index(0)).center());
    EXPECT_EQ(panel.StatusText(), first);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.Model().index(1)).center());
    EXPECT_EQ(panel.StatusText(), first + ", " + second);
    Strip().Screenshot("distance_status_line");
}

TEST_F(TeachStrip, RemoveTakesBackTheLastHitAndCancelDropsTheTeach) {
    WindowDriver window = Strip();
    HitHole();
    ASSERT_EQ(Engine().GetNameArraySize(), 1);
    window.Click(TextId::Remove);
    EXPECT_EQ(Engine().GetNameArraySize(), 0);
    EXPECT_FALSE(window.IsEnabled(TextId::Remove));

    HitHole();
    window.Click(TextId::Cancel);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_FALSE(window.IsShown(TextId::Cancel));
}

TEST_F(TeachStrip, EnterGivesTheToolsHitsToTheFeature) {
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    Doc().FindView<CProgramView>()->setFocus();
    Window().Press(Qt::Key_Return);
    EXPECT_EQ(Engine().GetNameArraySize(), 1);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    EXPECT_TRUE(Strip().IsEnabled(TextId::Finish));
}

class TypedPositions : public ProgramTest {
protected:
    /// The captions of the strip's shown buttons, from left to right.
    static std::vector<std::string> ShownButtons() {
        std::vector<const QPushButton*> shown;
        for (const QPushButton* button : Strip().Window().findChildren<QPushButton*>()) {
            if (button->isVisible())
                shown.push_back(button);
        }
        std::ranges::sort(shown, {}, [](const QPushButton* button) { return button->x(); });
        std::vector<std::string> captions;
        for (const QPushButton* button : shown)
            captions.push_back(button->text().remove('&').toStdString());
        return captions;
    }
};

TEST_F(TypedPositions, TheTeachGroupOffersPosOnlyWithAPlainController) {
    // Model 150 with the plain controller, whose type is 0: POS leads the group.
    Start({.model = 150});
    ASSERT_TRUE(Doc().TeachStep(StepKind::Circle));
    EXPECT_EQ(ShownButtons(),
              (std::vector<std::string>{"POS", "Cancel", "Remove", "Finish", "Continue"}));
    Strip().Screenshot("teach_strip_pos");

    // The typed position is asked for with the Add Point box, whose state is kept.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsChecked(Id::AddPoint));
        dialog.Type("X", "1.5");
        dialog.SetChecked(Id::AddPoint, false);
        dialog.Ok();
    });
    Strip().Click(NamedControl{"POS"});
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.SetChecked(Id::AddPoint);
        dialog.Cancel();
    });
    Strip().Click(NamedControl{"POS"});
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsChecked(Id::AddPoint));  // Cancel kept nothing
        dialog.Cancel();
    });
    Strip().Click(NamedControl{"POS"});
}

TEST_F(TypedPositions, AnotherControllerOrModelHasNoPos) {
    struct Case {
        int model;
        bool simulated;  // the simulated stage's controller is not of type 0
    };
    for (const Case c : {Case{150, true}, Case{1000, false}, Case{99, false}}) {
        SCOPED_TRACE(c.model);
        Start({.model = c.model, .simulated = c.simulated});
        ASSERT_TRUE(Doc().TeachStep(StepKind::Circle));
        const std::vector<std::string> shown = ShownButtons();
        EXPECT_EQ(std::ranges::count(shown, "POS"), 0);
        EXPECT_EQ(shown.size(), 4U);
        Exit();
    }
}

}  // namespace
}  // namespace kep
