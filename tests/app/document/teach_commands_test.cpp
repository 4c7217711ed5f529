// Choosing image tools and teaching features with the window's toolbar and menus.

#include <gtest/gtest.h>

#include <QAction>

#include "app/toolpanels/tool_panel_table.h"
#include "app/toolpanels/tool_panels.h"
#include "app/ui/commands/command_router.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/step_kind.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kHole{9.0_mm, 4.0_mm};
constexpr double kDiameter = 2.0_mm;

class TeachCommands : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Part{}.Hole(kHole, kDiameter)});
    }
};

TEST_F(TeachCommands, TheCircleToolTeachesACircleOnTheHole) {
    WindowDriver window = Window();
    ASSERT_NE(Engine().GetToolID(), ToolType::Circle);
    window.Command(CommandId::CircleTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_EQ(Doc().GetToolPanelClass(), ToolPanelClass(ToolType::Circle, Settings()));
    auto* panel = Doc().FindView<CCircleToolView>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->Widget().isVisible());
    app.Commands().Refresh();
    EXPECT_TRUE(app.Commands().ActionOf(CommandId::CircleTool).isChecked());
    EXPECT_FALSE(app.Commands().ActionOf(CommandId::EdgeTool).isChecked());

    window.Command(CommandId::Circle);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_TRUE(Engine().GetTeachFeature());
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::Circle);
    EXPECT_FALSE(IsEnabled(CommandId::Line)) << "another feature while the circle is taught";

    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    window.Command(CommandId::EnterTool);
    EXPECT_EQ(Engine().GetNameArraySize(), 1);
    EXPECT_TRUE(Doc().IsModified());
    Strip().Click(TextId::Finish);

    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(Engine().GetTotal(), 1) << "the tool's hits belong to the circle";
    const CItem& circle = *Engine().GetItem(0);
    EXPECT_EQ(circle.m_wKind, StepKind::Circle);
    EXPECT_NEAR(circle.m_dValue[0], kDiameter, 0.01_mm);
}

TEST_F(TeachCommands, ToolCommandsWaitWhileALineRuns) {
    EXPECT_TRUE(IsEnabled(CommandId::EdgeTool));
    Engine().SetMode(WorkMode::Run);
    EXPECT_FALSE(IsEnabled(CommandId::EdgeTool));
    EXPECT_FALSE(IsEnabled(CommandId::TestTool));
    EXPECT_FALSE(IsEnabled(CommandId::Circle));
    Engine().SetMode(WorkMode::Idle);
    Settings().tool.hide = true;
    EXPECT_FALSE(IsEnabled(CommandId::EdgeTool)) << "with the tools hidden";
}

TEST_F(TeachCommands, EnteringTheToolOutsideATeachInsertsAChangedStep) {
    ASSERT_FALSE(Doc().IsModified());
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    Window().Command(CommandId::EnterTool);
    ASSERT_EQ(Engine().GetTotal(), 1);
    EXPECT_EQ(Engine().GetItem(0)->m_wKind, StepKind::Tool);
    EXPECT_TRUE(Doc().IsModified());
}

using SmallModel = ProgramTest;

TEST_F(SmallModel, NeverAsksToSaveAnInsertedStep) {
    Start({.model = 5, .simulated = true, .part = Part{}.Hole(kHole, kDiameter)});
    ASSERT_TRUE(Settings().IsSmallModel());
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    ASSERT_TRUE(Doc().InsertStep(StepKind::Tool, 1));
    EXPECT_EQ(Engine().GetTotal(), 1);
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
}  // namespace kep
