#include <gtest/gtest.h>

#include "app/toolpanels/tool_panels.h"
#include "app/ui/commands/command_router.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/tool_settings_facet.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class ToolCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 30}); }
};

TEST_F(ToolCommands, EachMakesItsToolActiveAndShowsItsPanel) {
    const std::pair<CommandId, ToolType> cases[] = {
        {CommandId::EdgeTool, ToolType::Edge},
        {CommandId::CircleTool, ToolType::Circle},
        {CommandId::ArcTool, ToolType::Arc},
        {CommandId::CrosshairTool, ToolType::Crosshair},
    };
    for (const auto& [command, type] : cases) {
        Window().Command(command);
        EXPECT_EQ(Engine().GetToolID(), type) << Phrase{command}.Name();
        EXPECT_TRUE(app.Commands().IsChecked(command));
    }
    Window().Command(CommandId::CircleTool);
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Doc().GetView(Pane::ToolPanel)));
    EXPECT_FALSE(app.Commands().IsChecked(CommandId::EdgeTool));
}

TEST_F(ToolCommands, TheNewToolTakesTheOldOnesPlaceWhereTheSettingsAsk) {
    for (const bool keep : {false, true}) {
        Settings().tool.visualToolAtEdit = keep;
        Command(CommandId::EdgeTool);
        Engine().MoveTool0({-100, 60});
        const Point there = Engine().GetToolPos();
        Command(CommandId::ArcTool);
        EXPECT_EQ(Engine().GetToolPos() == there, keep) << "kept: " << keep;
    }
}

TEST_F(ToolCommands, HiddenToolsCannotBeChosen) {
    Settings().tool.hide = true;
    EXPECT_FALSE(IsEnabled(CommandId::CircleTool));
    Settings().tool.hide = false;
    EXPECT_TRUE(IsEnabled(CommandId::CircleTool));
}

TEST_F(ToolCommands, SwitchesGoOnAndOffAndShowTheirState) {
    const std::pair<CommandId, int*> cases[] = {
        {CommandId::EdgeDetection, &Settings().tool.edgeDetection},
        {CommandId::QuickPick, &Settings().vision.measurePicker},
        {CommandId::ShowMeasurement, &Settings().display.drawMeasure},
    };
    for (const auto& [command, setting] : cases) {
        const std::string name = Phrase{command}.Name();
        *setting = -1;
        Command(command);
        EXPECT_EQ(*setting, 1) << name << ": a value below 1 counts as off";
        EXPECT_TRUE(app.Commands().IsChecked(command)) << name;
        Command(command);
        EXPECT_EQ(*setting, 0) << name;
        EXPECT_FALSE(app.Commands().IsChecked(command)) << name;
    }
}

TEST_F(ToolCommands, TheToolMarksAreOneOfTemplateAndBoxOrNone) {
    int& marks = Settings().vision.measureTemplate;
    marks = 0;
    Command(CommandId::MeasureTemplate);
    EXPECT_EQ(marks, 1);
    Command(CommandId::MeasureBox);
    EXPECT_EQ(marks, 2);
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::MeasureBox));
    EXPECT_FALSE(app.Commands().IsChecked(CommandId::MeasureTemplate));
    Command(CommandId::MeasureBox);
    EXPECT_EQ(marks, 0) << "chosen twice";
    Command(CommandId::MeasureTemplate);
    Command(CommandId::MeasureTemplate);
    EXPECT_EQ(marks, 0) << "chosen twice";
}

TEST_F(ToolCommands, EachLockHoldsItsOwnAxis) {
    Command(CommandId::LockToolY);
    EXPECT_TRUE(Engine().IfToolLock(ToolLock::Y));
    EXPECT_FALSE(Engine().IfToolLock(ToolLock::X));
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::LockToolY));
    Command(CommandId::LockToolX);
    Command(CommandId::LockToolY);
    EXPECT_TRUE(Engine().IfToolLock(ToolLock::X));
    EXPECT_FALSE(Engine().IfToolLock(ToolLock::Y));
}

TEST_F(ToolCommands, ShowingAllToolsGivesTheirSettingsBackAfterwards) {
    Command(CommandId::EdgeTool);
    const Point before = Engine().GetToolPos();
    Command(CommandId::ShowAllTools);
    EXPECT_TRUE(Doc().IsShowAllTools());
    Engine().MoveTool({before.x + 40, before.y + 30});
    ASSERT_NE(Engine().GetToolPos(), before);
    Command(CommandId::ShowAllTools);
    EXPECT_FALSE(Doc().IsShowAllTools());
    EXPECT_EQ(Engine().GetToolPos(), before);
}

TEST_F(ToolCommands, FindStartsTheToolWizardWithTheCrosshair) {
    Command(CommandId::EdgeTool);
    Command(CommandId::FindTool);
    EXPECT_TRUE(Engine().IfToolWizard());
    EXPECT_EQ(Engine().GetMode(), WorkMode::ToolWizard);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
    EXPECT_FALSE(IsEnabled(CommandId::FindTool)) << "while the wizard is on";
}

TEST_F(ToolCommands, CopyNeedsAStepWithATool) {
    EXPECT_FALSE(IsEnabled(CommandId::CopyTool)) << "an empty program";
    EXPECT_TRUE(IsEnabled(CommandId::ResetTool));
}

}  // namespace
}  // namespace kep
