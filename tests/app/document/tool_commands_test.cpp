#include <gtest/gtest.h>

#include "app/toolpanels/tool_panels.h"
#include "app/ui/commands/command_router.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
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

}  // namespace
}  // namespace kep
