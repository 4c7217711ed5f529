/*
 * Issues the commands that choose, lock, teach and show the measuring tools, and reads their
 * effect in the engine, the settings, the panel and the checked or enabled state of the command.
 * Most tests run on one model without a simulated stage; those on the focus tool and the live
 * video start their own. For the tool wizard, positions are collected with the crosshair, and a
 * tool command or a direct run then turns them into a tool and ends the wizard. Questions and
 * failures arrive as messages, which a test takes from the desktop and compares word for word.
 */
#include <gtest/gtest.h>

#include "app/frames/main_frame.h"
#include "app/toolpanels/tool_panel_table.h"
#include "app/toolpanels/tool_panels.h"
#include "app/ui/commands/command_router.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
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
    // The loop ended with the crosshair, so the circle is chosen again to check the class of its
    // panel and that the edge command is no longer marked.
    Window().Command(CommandId::CircleTool);
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Doc().GetView(Pane::ToolPanel)));
    EXPECT_FALSE(app.Commands().IsChecked(CommandId::EdgeTool));
}

TEST_F(ToolCommands, TheNewToolTakesTheOldOnesPlaceWhereTheSettingsAsk) {
    for (const bool keep : {false, true}) {
        Settings().tool.visualToolAtEdit = keep;
        Command(CommandId::EdgeTool);
        // Moves the edge tool away from where it started, so that a place taken over can be told
        // from the new tool's own.
        Engine().MoveTool0({-100, 60});
        const Point there = Engine().GetToolPos();
        Command(CommandId::ArcTool);
        // One comparison serves both rounds: the positions must differ when the setting is off and
        // agree when it is on.
        EXPECT_EQ(Engine().GetToolPos() == there, keep) << "kept: " << keep;
    }
}

TEST_F(ToolCommands, HiddenToolsCannotBeChosen) {
    Settings().tool.hide = true;
    // The enabled state follows the setting at once, with no command in between.
    EXPECT_FALSE(IsEnabled(CommandId::CircleTool));
    Settings().tool.hide = false;
    EXPECT_TRUE(IsEnabled(CommandId::CircleTool));
}

TEST_F(ToolCommands, SwitchesGoOnAndOffAndShowTheirState) {
    // Pairs each command with the address of its setting, so that one loop can set the value,
    // issue the command and read what it wrote.
    const std::pair<CommandId, int*> cases[] = {
        {CommandId::EdgeDetection, &Settings().tool.edgeDetection},
        {CommandId::QuickPick, &Settings().vision.measurePicker},
        {CommandId::ShowMeasurement, &Settings().display.drawMeasure},
    };
    for (const auto& [command, setting] : cases) {
        const std::string name = Phrase{command}.Name();
        *setting = -1;
        // From -1 the first command must give 1. Testing for zero alone would take -1 as on and
        // switch it to 0.
        Command(command);
        EXPECT_EQ(*setting, 1) << name << ": a value below 1 counts as off";
        EXPECT_TRUE(app.Commands().IsChecked(command)) << name;
        Command(command);
        EXPECT_EQ(*setting, 0) << name;
        EXPECT_FALSE(app.Commands().IsChecked(command)) << name;
    }
}

TEST_F(ToolCommands, TheToolMarksAreOneOfTemplateAndBoxOrNone) {
    // A reference into the settings: it shows each value that the commands write. 0 is no marks, 1
    // the template and 2 the box, and going from one kind to the other needs no step through 0.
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
    // The second Y command releases Y, while the lock on X, set in between, must stay.
    Command(CommandId::LockToolY);
    EXPECT_TRUE(Engine().IfToolLock(ToolLock::X));
    EXPECT_FALSE(Engine().IfToolLock(ToolLock::Y));
}

TEST_F(ToolCommands, ShowingAllToolsGivesTheirSettingsBackAfterwards) {
    Command(CommandId::EdgeTool);
    const Point before = Engine().GetToolPos();
    Command(CommandId::ShowAllTools);
    EXPECT_TRUE(Doc().IsShowAllTools());
    // The tool is moved while all tools are shown. The assertion after it makes sure that it
    // really moved, as otherwise the last comparison would pass with nothing restored.
    Engine().MoveTool({before.x + 40, before.y + 30});
    ASSERT_NE(Engine().GetToolPos(), before);
    Command(CommandId::ShowAllTools);
    EXPECT_FALSE(Doc().IsShowAllTools());
    EXPECT_EQ(Engine().GetToolPos(), before);
}

TEST_F(ToolCommands, FindStartsTheToolWizardWithTheCrosshair) {
    // Starting from the edge tool makes the change to the crosshair, and that of the panel,
    // visible.
    Command(CommandId::EdgeTool);
    Command(CommandId::FindTool);
    EXPECT_TRUE(Engine().IfToolWizard());
    EXPECT_EQ(Engine().GetMode(), WorkMode::ToolWizard);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
    // The panel follows: the edge tool's would edit a tool that is no longer there.
    EXPECT_EQ(Doc().GetToolPanelClass(), ToolPanelClass(ToolType::Crosshair, Settings()));
    EXPECT_TRUE(dynamic_cast<CCrosshairToolView*>(Doc().GetView(Pane::ToolPanel)));
    EXPECT_FALSE(IsEnabled(CommandId::FindTool)) << "while the wizard is on";
}

TEST_F(ToolCommands, WithTheWizardOnAToolCommandBuildsItsToolFromThePositions) {
    struct Case {
        CommandId command;
        std::vector<Point> positions;
        ToolType built;
    };
    // Left, top, right and bottom of a circle around (320, 240) with a radius of 100 pixels.
    const std::vector<Point> round{{220, 240}, {320, 140}, {420, 240}, {320, 340}};
    // The teach command picks the kind of tool from the positions: two give an edge, these four a
    // circle. The circle command names the kind itself and gets by with three, the fewest that fix
    // a circle.
    const Case cases[] = {
        {CommandId::TeachTool, {{220, 240}, {420, 240}}, ToolType::Edge},
        {CommandId::TeachTool, round, ToolType::Circle},
        {CommandId::CircleTool, {round.begin(), round.begin() + 3}, ToolType::Circle},
    };
    for (const auto& [command, positions, built] : cases) {
        SCOPED_TRACE(Phrase{command}.Name());
        // Each case starts the wizard anew. That works because the case before must have left it
        // off and without positions, as checked at the end of the loop.
        Command(CommandId::FindTool);
        for (const Point position : positions) {
            // A position enters the wizard in two steps: the tool is moved there, then its place
            // is added.
            Engine().MoveTool(position);
            Engine().AddToolWizard();
        }
        Command(command);
        EXPECT_EQ(Engine().GetToolID(), built);
        EXPECT_FALSE(Engine().IfToolWizard());
        EXPECT_EQ(Engine().GetToolWizardTotal(), 0);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        EXPECT_TRUE(desktop.TakeMessages().empty());
    }
}

TEST_F(ToolCommands, AWizardRunThatBuildsNothingSaysSoAndStillEnds) {
    Command(CommandId::FindTool);
    // No position was added, so the run returns false with a message, but it must not leave the
    // wizard on.
    EXPECT_FALSE(Doc().RunToolWizard());
    EXPECT_EQ(desktop.TakeMessages(), std::vector<std::string>{"Fail to run tool wizard"});
    EXPECT_FALSE(Engine().IfToolWizard());
}

TEST_F(ToolCommands, ACircleLargerThanThePictureIsOnlySaidToLieOutOfViewOnASmallMachine) {
    Command(CommandId::FindTool);
    // These positions lie 300 pixels to the sides of (320, 240) and 230 above and below it.
    for (const Point position :
         {Point{20, 240}, Point{320, 10}, Point{620, 240}, Point{320, 470}}) {
        Engine().MoveTool(position);
        Engine().AddToolWizard();
    }
    ASSERT_TRUE(Engine().IfToolWizardLargeCircle());
    // The run returns true although no tool is built: this case ends with its own message and not
    // as a failed run.
    EXPECT_TRUE(Doc().RunToolWizard());
    EXPECT_EQ(desktop.TakeMessages(),
              std::vector<std::string>{"The feature is out of field of view"});
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair) << "no tool was built";
    EXPECT_FALSE(Engine().IfToolWizard());
}

TEST_F(ToolCommands, EdgesAndGrayValuesAreShownOrNot) {
    Command(CommandId::ShowEdges);
    EXPECT_TRUE(Doc().IsShowEdges());
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::ShowEdges));
    Command(CommandId::ShowEdges);
    EXPECT_FALSE(Doc().IsShowEdges());

    int& gray = Settings().system.showGrayScale;
    // Any value above 0 counts as shown, so 3 is switched to 0, and the next command gives 1 and
    // not the earlier 3.
    gray = 3;
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::ShowGrayScale));
    Command(CommandId::ShowGrayScale);
    EXPECT_EQ(gray, 0);
    Command(CommandId::ShowGrayScale);
    EXPECT_EQ(gray, 1) << "at the tool";
}

TEST_F(ToolCommands, TeachLearnsATargetAlwaysAndAnotherToolOnlyWhatItIsToLearn) {
    TeachSwitches none;
    // With no switch set there is nothing an edge tool could learn, so teaching is disabled for
    // it, while the cross target is taught regardless of the switches.
    Engine().SetToolTeach(TeachRow::Manual, none);
    Command(CommandId::EdgeTool);
    EXPECT_FALSE(IsEnabled(CommandId::TeachTool)) << "nothing to learn";
    Command(CommandId::CrossTarget);
    EXPECT_TRUE(IsEnabled(CommandId::TeachTool));
    Command(CommandId::TeachTool);
    EXPECT_TRUE(desktop.TakeMessages().empty()) << "a target is not tried";

    TeachSwitches threshold;
    // One switch is enough to enable the command.
    threshold.threshold = true;
    Engine().SetToolTeach(TeachRow::Manual, threshold);
    Command(CommandId::EdgeTool);
    ASSERT_TRUE(IsEnabled(CommandId::TeachTool));
    Command(CommandId::TeachTool);
    EXPECT_EQ(desktop.TakeMessages(), std::vector<std::string>{"Run tool failed"})
        << "an edge tool is tried at once, and finds no edge in an empty picture";
    // Hiding the tools disables teaching even though the threshold switch is still set.
    Settings().tool.hide = true;
    EXPECT_FALSE(IsEnabled(CommandId::TeachTool));
}

TEST_F(ToolCommands, ClearDrawingAsksFirst) {
    // The list needs an entry, since the test tells a declined question from an accepted one by
    // whether the list is empty.
    Doc().GetDrawList().Add(CDraw0{});
    // No answer is queued for this first question, and the drawing stays; the second time Yes is
    // queued and the list is emptied.
    Command(CommandId::ClearDrawing);
    EXPECT_EQ(desktop.TakeMessages(),
              std::vector<std::string>{"Do you really want to clear all content?"});
    EXPECT_FALSE(Doc().GetDrawList().empty()) << "declined";
    desktop.WillAnswer(Answer::Yes);
    Command(CommandId::ClearDrawing);
    EXPECT_TRUE(Doc().GetDrawList().empty());
}

// Has no SetUp of its own, because its tests start the application with different models.
class FocusToolCommand : public ProgramTest {};

TEST_F(FocusToolCommand, AFocusWindowOnlyModelKeepsItsToolAndTheOthersTakeTheFocusTool) {
    struct Case {
        ProgramSpec spec;
        ToolType tool;
        bool focusWindow;
    };
    // Model 1 opens the focus window and keeps its tool, model 30 opens the window and takes the
    // focus tool, and the simulated 3000 takes the tool without a window.
    const Case cases[] = {
        {{.model = 1}, ToolType::Crosshair, true},
        {{.model = 30}, ToolType::Focus, true},
        {{.model = 3000, .simulated = true}, ToolType::Focus, false},
    };
    for (const auto& [spec, tool, focusWindow] : cases) {
        SCOPED_TRACE(spec.model);
        Start(spec);
        // From the crosshair, a kept tool and a change to the focus tool give different results.
        Engine().EditTool(ToolType::Crosshair);
        Command(CommandId::FocusTool);
        EXPECT_EQ(Engine().GetToolID(), tool);
        EXPECT_EQ(App().MainFrame().IsToolWindowVisible(ToolWindowKind::Focus), focusWindow);
        // Ends this application before the next round starts one with another model.
        Exit();
    }
}

TEST_F(FocusToolCommand, FreezeStopsTheLiveVideoOfTheCameraOnly) {
    Start({.model = 3000, .simulated = true});
    // Freeze depends on the image source: with a file as the source it is disabled, as the end of
    // the test shows.
    Settings().system.imageSource = ImageSource::Camera;
    CVision& camera = *Engine().Vision();
    camera.Live(true);
    Command(CommandId::Freeze);
    // The class name in the call picks CVision's own answer, which tells whether the stream runs.
    // A plain call could reach an override that counts a connected camera as alive.
    EXPECT_FALSE(camera.CVision::IsAlive()) << "the stream stops";
    EXPECT_FALSE(app.Commands().IsChecked(CommandId::Freeze))
        << "a streaming camera counts as alive while it is connected";
    Settings().system.imageSource = ImageSource::File;
    EXPECT_FALSE(IsEnabled(CommandId::Freeze)) << "a picture from a file";
}

TEST_F(ToolCommands, CopyNeedsAStepWithATool) {
    // Copying takes the tool from a program step, and there is none yet; resetting the tool works
    // without one.
    EXPECT_FALSE(IsEnabled(CommandId::CopyTool)) << "an empty program";
    EXPECT_TRUE(IsEnabled(CommandId::ResetTool));
}

}  // namespace
}  // namespace kep
