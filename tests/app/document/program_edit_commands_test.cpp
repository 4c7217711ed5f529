#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "app/frames/machine/stage_control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/lists/buffer_set.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/core/records/item_array.h"
#include "engine/features/collecting/point_buffer_step.h"
#include "engine/geometry/frame.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_array.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ProgramEditing : public ProgramTest {
protected:
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            names.push_back(Engine().GetItem(line)->m_strName);
        return names;
    }

    static void AddSteps(std::initializer_list<const char*> names) {
        for (const char* name : names)
            AddPlainStep(name);
    }

    static void Select(std::initializer_list<int> lines) {
        for (const int line : lines)
            Doc().SelectLine(line);
    }

    static void Saved() { Doc().SetModifiedFlag(false); }
};

TEST_F(ProgramEditing, DeletesTheSelectionByLineNumberWhateverOrderItWasPickedIn) {
    Start();
    AddSteps({"A", "B", "C", "D", "E"});
    Saved();
    Select({3, 1});
    Command(CommandId::DeleteStep);
    EXPECT_THAT(Names(), ElementsAre("A", "C", "E"));
    EXPECT_EQ(Doc().GetSelectionCount(), 0);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ProgramEditing, AStepInUseStopsTheDeletionAndWhatWentStaysGoneAndMarked) {
    Start();
    AddSteps({"P1", "P2"});
    AddPlainStep("L", KindBit::Line, {"P1", "P2"});
    AddSteps({"X"});
    Saved();
    Select({0, 3});
    Command(CommandId::DeleteStep);
    EXPECT_THAT(Names(), ElementsAre("P1", "P2", "L"));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The item is being used!"));
    EXPECT_EQ(Doc().GetSelectionCount(), 0) << "line 3 would now name another step";
    EXPECT_TRUE(Doc().IsModified());

    Saved();
    Engine().ChangeActiveTo(0);
    Command(CommandId::DeleteStep);
    EXPECT_THAT(Names(), ElementsAre("P1", "P2", "L"));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The item is being used!"));
    EXPECT_FALSE(Doc().IsModified()) << "nothing went";
}

TEST_F(ProgramEditing, EveryLineIsCheckedInALongProgram) {
    Start();
    AddSteps({"Used"});
    for (int step = 0; step < 3000; ++step)
        AddPlainStep("S" + std::to_string(step));
    AddPlainStep("L", KindBit::Line, {"Used", "S0"});
    Select({0});
    Command(CommandId::DeleteStep);
    EXPECT_TRUE(Engine().IfItemExist("Used"));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The item is being used!"));
}

TEST_F(ProgramEditing, TheLastLineGoesAsRemoveLastAndAnEmptiedProgramKeepsNothing) {
    Start();
    AddSteps({"P1", "P2"});
    AddPlainStep("L", KindBit::Line, {"P1", "P2"});
    Saved();
    Engine().ChangeActiveTo(2);
    Command(CommandId::DeleteStep);
    EXPECT_THAT(Names(), ElementsAre("P1", "P2"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Engine().GetItemLine(), 1);

    Command(CommandId::RemoveLast);
    Command(CommandId::RemoveLast);
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_EQ(Engine().GetToolTotal(), 0);
    EXPECT_FALSE(IsEnabled(CommandId::RemoveLast));
    EXPECT_FALSE(IsEnabled(CommandId::DeleteStep));
}

TEST_F(ProgramEditing, RemoveLastGivesTheRemovedStepsNameToTheNextOfItsKind) {
    Start();
    for (int step = 0; step < 2; ++step)
        AddPlainStep(Engine().AssignItemName(NameSlot::Circle)).m_wNameIndex = NameSlot::Circle;
    AddPlainStep(Engine().AssignItemName(NameSlot::Distance)).m_wNameIndex = NameSlot::Distance;
    ASSERT_THAT(Names(), ElementsAre("Circle1", "Circle2", "Dist1"));

    Command(CommandId::RemoveLast);
    EXPECT_EQ(Engine().AssignItemName(NameSlot::Distance), "Dist1");
}

TEST_F(ProgramEditing, RenameMarksTheProgramAndRefusesATakenName) {
    Start();
    AddSteps({"A", "B"});
    Saved();
    Engine().ChangeActiveTo(1);
    for (const auto& [typed, names, message] :
         {std::tuple{"A", std::vector<std::string>{"A", "B"}, "Invalid item name!"},
          {"C", {"A", "C"}, ""}}) {
        dialogs.Expect([typed](WindowDriver& dialog) {
            dialog.Type(Id::NewName, typed);
            dialog.Ok();
        });
        Command(CommandId::RenameStep);
        EXPECT_EQ(Names(), names);
        const auto messages = desktop.TakeMessages();
        if (*message)
            EXPECT_THAT(messages, ElementsAre(message));
        else
            EXPECT_THAT(messages, IsEmpty());
    }
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ProgramEditing, ExtractKeepsTheSelectedStepsAndRefusesToOrphanOne) {
    Start();
    AddSteps({"P1", "P2", "Q"});
    AddPlainStep("L", KindBit::Line, {"P1", "P2"});
    Saved();
    Select({3});
    Command(CommandId::ExtractSteps);
    EXPECT_THAT(Names(), ElementsAre("P1", "P2", "Q", "L")) << "L needs P1 and P2";
    EXPECT_THAT(desktop.TakeMessages(), testing::SizeIs(1));
    EXPECT_FALSE(Doc().IsModified());

    Doc().ClearSelection();
    Select({3, 0, 1});
    Command(CommandId::ExtractSteps);
    EXPECT_THAT(Names(), ElementsAre("P1", "P2", "L"));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ProgramEditing, FindTakesALineNumberOrANameWithAStar) {
    Start();
    AddSteps({"ABC", "XABC", "Other"});
    const struct {
        const char* typed;
        int line;
    } cases[] = {{"*ab", 1}, {"AB*", 0}, {"other", 2}, {"#2", 1}};
    for (const auto& each : cases) {
        Engine().ChangeActiveTo((each.line + 1) % 3);
        dialogs.Expect([&](WindowDriver& dialog) {
            dialog.Type(Id::Value, each.typed);
            dialog.Ok();
        });
        Command(CommandId::FindStep);
        EXPECT_EQ(Engine().GetActiveLine(), each.line) << each.typed;
    }
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Value, "ABX");
        dialog.Ok();
    });
    Command(CommandId::FindStep);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Can not find the step!"));
}

TEST_F(ProgramEditing, SelectAllTakesTheCheckedKindsOrEveryStep) {
    Start();
    AddSteps({"P1", "P2"});
    AddPlainStep("L", KindBit::Line, {"P1", "P2"});
    AddPlainStep("C", KindBit::Circle);
    const struct {
        std::vector<const char*> checks;
        std::vector<int> lines;
    } cases[] = {{{"Line", "Circle"}, {2, 3}}, {{}, {0, 1, 2, 3}}};
    for (const auto& each : cases) {
        Doc().ClearSelection();
        dialogs.Expect([&](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), "Select Feature");
            if (!each.checks.empty())
                dialog.SetChecked(TextId::All, false);
            for (const char* check : each.checks)
                dialog.SetChecked(check);
            dialog.Ok();
        });
        Command(CommandId::SelectAll);
        EXPECT_EQ(Doc().GetSelectedLines(), each.lines);
    }
    EXPECT_EQ(Engine().GetMaskArraySize(), 0) << "picking afterwards is not held to those kinds";
}

TEST_F(ProgramEditing, DuplicateHandsTheSelectedStepsToTheStrip) {
    Start();
    AddSteps({"A", "B", "C"});
    Select({2, 0});
    Command(CommandId::DuplicateSteps);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Duplicate);
    EXPECT_THAT(Engine().GetSelectedLines(), testing::UnorderedElementsAre(0, 2));
    EXPECT_FALSE(IsEnabled(CommandId::DuplicateSteps)) << "while duplicating";
}

TEST_F(ProgramEditing, SetOriginPutsTheCurrentStepWhereTheStageIs) {
    Start({.model = 3000, .simulated = true});
    CItem& step = AddPlainStep("P1");
    step.m_dPoint = {1.0, 2.0, 0.5, 0};
    Engine().ChangeActiveTo(0);
    Stage().JumpTo({3.0, 5.0, 1.5, 0});
    Sleep(1s);
    ASSERT_TRUE(IsEnabled(CommandId::SetOrigin));
    Command(CommandId::SetOrigin);
    const CDPoint& origin = Engine().GetFrameStruct(0)->origin;
    EXPECT_NEAR(origin.x + step.m_dPoint[0], GetAxisFlyPos(0), 1e-9);
    EXPECT_NEAR(origin.y + step.m_dPoint[1], GetAxisFlyPos(1), 1e-9);
    EXPECT_NEAR(origin.z + step.m_dPoint[2], GetAxisFlyPos(2), 1e-9);
    EXPECT_NEAR(GetAxisFlyPos(0), 3.0, 1e-3) << "the stage went where it was sent";
}

TEST_F(ProgramEditing, SmallModelsNeverCountAnEditAsAChange) {
    Start({.model = 1});
    AddSteps({"A", "B", "C"});
    Select({0});
    Command(CommandId::DeleteStep);
    Command(CommandId::RemoveLast);
    EXPECT_THAT(Names(), ElementsAre("B"));
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// A point at (1, 2) inches, as its kind's handler makes it.
void MakePoint(const std::string& name) {
    CItem item;
    item.m_strName = name;
    item.m_dScale = {1, 2, 0, 0};
    ASSERT_TRUE(App().Engine().GetFeature(StepKind::Point)->Create(std::move(item)));
}

class GridCommand : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        MakePoint("P");
        Engine().ChangeActiveTo(0);
        Doc().SetModifiedFlag(false);
    }

    static double XOf(int line) { return Engine().GetItem(line)->m_dPoint[0]; }
};

TEST_F(GridCommand, CopiesTheCurrentStepAlongARowAndKeepsTheEngineOnline) {
    dialogs.Expect([](WindowDriver& grid) {
        grid.Screenshot("grid");
        grid.Choose(Id::Pattern, 1);
        EXPECT_FALSE(grid.IsShown(Id::Row));
        EXPECT_FALSE(grid.IsShown(Id::OffsetY));
        grid.Choose(Id::Pattern, 0);
        EXPECT_TRUE(grid.IsShown(Id::Row));
        grid.Choose(Id::Name, 2);
        grid.Type(Id::Column, "3");
        grid.Type(Id::OffsetX, "25.4");
        grid.Ok();
    });
    Command(CommandId::DuplicateOnGrid);
    ASSERT_EQ(Engine().GetTotal(), 3);
    EXPECT_DOUBLE_EQ(XOf(1) - XOf(0), 1);
    EXPECT_DOUBLE_EQ(XOf(2) - XOf(0), 2);
    EXPECT_FALSE(Engine().IfOffline());
    EXPECT_EQ(Engine().GetControl().gridName, 2);
    EXPECT_TRUE(Doc().IsModified());
}

// The selected lines are used up by the copies: the list highlights none of them afterwards, and
// the last copy is current.
TEST_F(GridCommand, CopiesTheSelectedStepsAndLeavesNothingSelected) {
    Doc().SelectLine(0);
    dialogs.Expect([](WindowDriver& grid) {
        grid.Type(Id::Column, "3");
        grid.Type(Id::OffsetX, "1");
        grid.Ok();
    });
    Command(CommandId::DuplicateOnGrid);
    ASSERT_EQ(Engine().GetTotal(), 3);
    EXPECT_EQ(Doc().GetSelectionCount(), 0);
    EXPECT_EQ(Engine().GetItemLine(), 2);
}

TEST_F(GridCommand, AnOfflineEngineStaysOfflineAndCancelCopiesNothing) {
    Engine().EnableOffline(true);
    dialogs.Expect([](WindowDriver& grid) {
        EXPECT_EQ(grid.TextOf(Id::Column), "1");
        grid.Ok();
    });
    Command(CommandId::DuplicateOnGrid);
    EXPECT_EQ(Engine().GetTotal(), 2);
    EXPECT_TRUE(Engine().IfOffline());

    Doc().SetModifiedFlag(false);
    dialogs.Expect([](WindowDriver& grid) {
        grid.Type(Id::Column, "4");
        grid.Cancel();
    });
    Command(CommandId::DuplicateOnGrid);
    EXPECT_EQ(Engine().GetTotal(), 2);
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// A program taught on the simulated machine: a circle measured with the Circle tool, whose tool
/// rides on a picked hit; a Tool step of the Circle tool over the second hole, which holds its own
/// tool; a distance between them; and a frame through both.
class RemovingTaughtSteps : public ProgramEditing {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kLeft, 1.0_mm).Hole(kRight, 1.0_mm)});
        Stage().JumpTo({kLeft.x, kLeft.y, 0.0});
        Engine().UpdateFlyMoveThreadPos();
        ASSERT_TRUE(Doc().TeachStep(StepKind::Circle));
        Engine().EditTool(ToolType::Circle);
        ASSERT_TRUE(Engine().PlaceTool({Engine().GetImageCenter(), ToolSize{35, 65}}));
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        ASSERT_TRUE(Doc().FinishTeach());
        TeachCircleToolAt(kRight);
        TeachFrom(StepKind::MeasureDistance);
        TeachFrom(StepKind::Frame);
        ASSERT_EQ(Names(), (std::vector<std::string>{"Circle1", "Circle2", "Dist1", "Frame1"}));
    }

    /// Picked from the two circles, as clicks in the program list pick them.
    void TeachFrom(StepKind kind) {
        ASSERT_TRUE(Doc().TeachStep(kind));
        Engine().AddActiveToTeach("Circle1");
        Engine().AddActiveToTeach("Circle2");
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        ASSERT_TRUE(Doc().FinishTeach());
    }

    /// The tool records of the program, and those that its steps and their hits hold.
    static std::set<std::uint32_t> ToolsKept() {
        std::set<std::uint32_t> numbers;
        for (const auto& [number, tool] : Engine().GetProgramTools())
            numbers.insert(number);
        return numbers;
    }
    static std::set<std::uint32_t> ToolsHeld() {
        std::set<std::uint32_t> numbers;
        const auto hold = [&](const CItem& step) {
            if (step.Has(KindBit::ImageTool))
                numbers.insert(step.m_dwTool);
        };
        for (int line = 0; line < Engine().GetTotal(); ++line)
            hold(*Engine().GetItem(line));
        const CItemArray& hits = Engine().GetTeachItems();
        for (int line = 0; line < hits.GetCount(); ++line)
            hold(*hits.GetItem(line));
        return numbers;
    }
    /// The hits that the program's steps name.
    static std::set<std::string> HitsNamed() {
        std::set<std::string> names;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            for (const std::string& source : Engine().GetItem(line)->m_arrName) {
                if (Engine().GetTeachItem(source))
                    names.insert(source);
            }
        }
        return names;
    }
    static std::set<std::string> HitsKept() {
        std::set<std::string> names;
        const CItemArray& hits = Engine().GetTeachItems();
        for (int line = 0; line < hits.GetCount(); ++line)
            names.insert(hits.GetItem(line)->m_strName);
        return names;
    }
    static std::vector<std::string> Frames() {
        std::vector<std::string> names;
        for (int number = 1; number < Engine().GetFrameTotal(); ++number)
            names.push_back(Engine().GetFrameStruct(number)->name);
        return names;
    }

    static constexpr PartPoint kLeft{12.0_mm, 7.0_mm};
    static constexpr PartPoint kRight{15.0_mm, 7.0_mm};
};

/// Each step removed from the end takes with it all it owns (its tool record, the hits it was
/// taught from, its frame), so that the program saved and opened again holds nothing of it.
TEST_F(RemovingTaughtSteps, LeavesNothingOfTheRemovedStepInTheSavedProgram) {
    ASSERT_EQ(Frames(), std::vector<std::string>{"Frame1"});
    ASSERT_EQ(ToolsKept().size(), 2U);
    const std::filesystem::path file = home / "Program/removed.prg";
    for (const std::string removed : {"Frame1", "Dist1", "Circle2", "Circle1"}) {
        Command(CommandId::RemoveLast);
        desktop.WillChoose(file);
        Command(CommandId::SaveAs);
        desktop.WillChoose(file);
        Command(CommandId::Open);
        EXPECT_FALSE(Engine().IfItemExist(removed)) << removed;
        EXPECT_EQ(ToolsKept(), ToolsHeld()) << "after removing " << removed;
        EXPECT_EQ(HitsKept(), HitsNamed()) << "after removing " << removed;
        EXPECT_THAT(Frames(), IsEmpty()) << "after removing " << removed;
    }
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_THAT(ToolsKept(), IsEmpty());
    EXPECT_THAT(HitsKept(), IsEmpty());
}

/// Remove Last and Delete on the last line are one command; in memory too, the removed step
/// leaves no tool record, hit, frame or result behind, and its tool number is free again.
TEST_F(RemovingTaughtSteps, FromTheEndLeavesNothingInMemoryEitherWay) {
    for (const CommandId command : {CommandId::RemoveLast, CommandId::DeleteStep}) {
        SCOPED_TRACE(command == CommandId::RemoveLast ? "Remove Last" : "Delete on the last line");
        if (Engine().GetTotal() == 0)
            SetUp();
        for (const std::string removed : {"Frame1", "Dist1", "Circle2", "Circle1"}) {
            Engine().ChangeActiveTo(Engine().GetTotal() - 1);
            Command(command);
            EXPECT_FALSE(Engine().IfItemExist(removed)) << removed;
            EXPECT_EQ(ToolsKept(), ToolsHeld()) << "after removing " << removed;
            EXPECT_EQ(HitsKept(), HitsNamed()) << "after removing " << removed;
            EXPECT_THAT(Frames(), IsEmpty()) << "after removing " << removed;
            for (int i = 0; i < Engine().GetResultTotal(); ++i)
                EXPECT_NE(Engine().GetResult(i)->m_strName, removed);
        }
        EXPECT_EQ(Engine().GetToolNumber(), 1U);
    }
}

/// A step deleted inside the program takes its hits and results with it; the frame after it is
/// built again over the steps that are left.
TEST_F(RemovingTaughtSteps, DeletedInsideLeavesNothingOfItself) {
    ASSERT_GT(Engine().GetResultTotal(), 0);
    Engine().ChangeActiveTo(2);
    Command(CommandId::DeleteStep);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Circle1", "Circle2", "Frame1"}));
    EXPECT_EQ(ToolsKept(), ToolsHeld());
    EXPECT_EQ(HitsKept(), HitsNamed());
    EXPECT_EQ(Frames(), std::vector<std::string>{"Frame1"});
    for (int i = 0; i < Engine().GetResultTotal(); ++i)
        EXPECT_NE(Engine().GetResult(i)->m_strName, "Dist1");
}

/// Deleting a buffer's step gives the later buffers' steps their numbers one lower, once: the
/// buffers and the steps that name them stay paired, whichever way the step goes.
TEST_F(ProgramEditing, DeletingABufferStepKeepsTheOthersPairedWithTheirBuffers) {
    const auto numbers = [] {
        std::vector<int> found;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            found.push_back(PointBufferStep{*Engine().GetItem(line)}.Buffer());
        return found;
    };
    const struct {
        const char* way;
        CommandId command;
        int line;
    } ways[] = {{"Remove Last", CommandId::RemoveLast, 2},
                {"Delete on the last line", CommandId::DeleteStep, 2},
                {"Delete inside", CommandId::DeleteStep, 0}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Start();
        for (int i = 0; i < 3; ++i)
            Engine().Edit(StepKind::CreatePointBuffer);
        ASSERT_EQ(numbers(), (std::vector<int>{0, 1, 2}));
        CBufferPoint last;
        last.m_strName = "Last";
        Engine().AddPointBuffer(last, 2, false);
        Engine().ChangeActiveTo(way.line);
        Command(way.command);
        EXPECT_EQ(numbers(), (std::vector<int>{0, 1}));
        EXPECT_EQ(Engine().GetPointBuffers().Size(-1), 2);
        EXPECT_EQ(Engine().GetPointBufferSize(1), way.line == 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace kep
