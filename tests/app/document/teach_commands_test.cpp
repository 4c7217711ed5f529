// Choosing image tools and teaching features with the window's toolbar and menus.

#include <gmock/gmock.h>

#include <QAction>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/graphics/part_view.h"
#include "app/imageview/image_view.h"
#include "app/toolpanels/tool_panel_table.h"
#include "app/toolpanels/tool_panels.h"
#include "app/toolpanels/tool_wizard_view.h"
#include "app/ui/commands/command_router.h"
#include "app/views/program_view.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item_array.h"
#include "engine/core/step_kind.h"
#include "engine/geometry/frame.h"
#include "engine/steps/messages/user_ext_features.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/offered_user_commands.h"

namespace kep {
namespace {

// Drives the program's window the way an operator would and then reads the engine, the document
// and the toolbar to see what came of it. A fixture starts a machine with a drilled part; a test
// sends commands by id, places an image tool, enters it and ends the teach on the strip, after
// which a step sits in the engine's list. Engine, document and settings are shared by the commands
// of one test, so order matters: modes, flags and selections set by one line decide what the next
// command may do. Answers to dialogs, file choices and questions are queued before the command
// that raises them.
constexpr PartPoint kHole{9.0_mm, 4.0_mm};
constexpr PartPoint kOtherHole{15.0_mm, 12.0_mm};
constexpr double kDiameter = 2.0_mm;
// Compared as a whole with the messages the desktop recorded, so the wording here has to match the
// program's text exactly.
constexpr const char* kSaveQuestion = "Part program has been changed. Do you want to save it?";

// Has no SetUp that starts a machine, unlike TeachCommands: a test on this fixture calls Start
// itself and can go through several models.
class StepCommands : public ProgramTest {};

// Starts each test on a simulated machine of model 3000 whose part has two holes of 2 mm, far
// enough apart that a tool can be aimed at one of them alone.
class TeachCommands : public ProgramTest {
protected:
    void SetUp() override {
        // The holes are built from the same constants the tests aim at and measure against, so
        // moving a hole moves the expectation with it.
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kHole, kDiameter).Hole(kOtherHole, kDiameter)});
    }

    /// A circle step on the hole, taught with the Circle tool.
    void TeachCircle(PartPoint hole) {
        // The tool is chosen before the teach begins, then aimed and entered as the circle's hit,
        // and Finish turns the hit into the step. The engine ends up idle with one more step, so
        // calls can follow one another.
        WindowDriver window = Window();
        window.Command(CommandId::CircleTool);
        window.Command(CommandId::Circle);
        AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, hole);
        window.Command(CommandId::EnterTool);
        Strip().Click(TextId::Finish);
    }

    /// The main viewport's scale once the part's graphic, on the Result page, has drawn itself.
    double ShownScale() {
        // The image is thrown away: grabbing the frame buffer makes the widget paint now, and it
        // is during painting that the graphic settles its scale. Reading the viewport without it
        // could return the scale of an earlier drawing.
        Doc().FindView<CKEView>()->grabFramebuffer();
        return Doc().GetGraphViewport(0).scale;
    }
};

TEST_F(TeachCommands, TheCircleToolTeachesACircleOnTheHole) {
    WindowDriver window = Window();
    // Guards the check two lines below, which would prove nothing if the Circle tool were already
    // active at the start.
    ASSERT_NE(Engine().GetToolID(), ToolType::Circle);
    window.Command(CommandId::CircleTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_EQ(Doc().GetToolPanelClass(), ToolPanelClass(ToolType::Circle, Settings()));
    auto* panel = Doc().FindView<CCircleToolView>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->Widget().isVisible());
    // The check marks belong to the actions and are read only after a refresh, so that they
    // reflect the tool just chosen.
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
    // The entered tool is counted as an input of the running teach. It shows up in the step list
    // only as part of the circle, which is why the total after Finish is 1 and not 2.
    EXPECT_EQ(Engine().GetNameArraySize(), 1);
    EXPECT_TRUE(Doc().IsModified());
    Strip().Click(TextId::Finish);

    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(Engine().GetTotal(), 1) << "the tool's hits belong to the circle";
    const CItem& circle = *Engine().GetItem(0);
    EXPECT_EQ(circle.m_wKind, StepKind::Circle);
    // The measured diameter comes from the simulated picture, so it is compared with a tolerance
    // of 0.01 mm around the 2 mm of the drilled hole.
    EXPECT_NEAR(circle.m_dValue[0], kDiameter, 0.01_mm);
}

// Two holes are a speck on a large stage. With Auto Fit, as installed, the part's graphic fits
// itself to the program once its steps are taught and when it is opened again, and a run keeps
// the fit; without, an opened program stands on the whole stage.
TEST_F(TeachCommands, AutoFitShowsTheTaughtAndTheReopenedProgram) {
    ASSERT_TRUE(Settings().system.graphAutoFit);
    App().MainFrame().ShowPage(Page::Result);
    CKEView& graphic = *Doc().FindView<CKEView>();
    // The page switch need not take effect at once. Events are served until the graphic is
    // visible, because the scales below are read from what it paints.
    ASSERT_TRUE(ServeUntil([&] { return graphic.isVisible(); }));
    const auto shown = [&] { return ShownScale(); };
    // Gives the scale of a full fit as the reference to compare with. It changes the view itself,
    // so the scale under test has to be read and stored before this is called.
    const auto zoomedAll = [&] {
        Command(CommandId::ZoomAll);
        return shown();
    };

    TeachCircle(kHole);
    EXPECT_GT(shown(), 2) << "the first hole alone";
    TeachCircle(kOtherHole);
    // The second hole widens the program, so the scale is read afresh; it is kept in a constant
    // because the next comparison zooms the view.
    const double taught = shown();
    EXPECT_GT(taught, 2);
    // An automatic fit has to give the very scale that Zoom All gives, not merely one that is
    // larger than the whole stage.
    EXPECT_DOUBLE_EQ(taught, zoomedAll());
    ASSERT_TRUE(RunProgram());
    EXPECT_DOUBLE_EQ(shown(), taught);

    const std::filesystem::path file = home / "Program" / "holes.prg";
    // The file choice is queued first, since Save As asks for the file while the command is still
    // being carried out.
    desktop.WillChoose(file);
    Command(CommandId::SaveAs);
    // Both rounds open the same saved file, so the only difference between them is the setting.
    for (const bool autoFit : {true, false}) {
        SCOPED_TRACE(autoFit ? "Auto Fit" : "no Auto Fit");
        Settings().system.graphAutoFit = autoFit;
        Command(CommandId::New);
        // Called for its painting alone: the empty program is drawn once before the file is
        // opened, so the scale read afterwards belongs to the opened program.
        shown();
        desktop.WillChoose(file);
        Command(CommandId::Open);
        // A file that failed to open would leave an empty program, whose scale says nothing about
        // fitting.
        ASSERT_TRUE(Engine().GetTotal() > 0);
        const double opened = shown();
        if (autoFit) {
            EXPECT_GT(opened, 2);
            EXPECT_DOUBLE_EQ(opened, zoomedAll());
        } else {
            // A scale of 1 is the whole stage, the measure against which the fitted views above
            // are expected to exceed 2.
            EXPECT_DOUBLE_EQ(opened, 1);
        }
    }
}

// Without Auto Fit only a program of at most two tools is fitted when a step is taught: from the
// third on, a view the operator zoomed stays as it is.
TEST_F(TeachCommands, WithoutAutoFitOnlyTheFirstTwoTaughtToolsFitTheGraphic) {
    Settings().system.graphAutoFit = false;
    App().MainFrame().ShowPage(Page::Result);
    ASSERT_TRUE(ServeUntil([&] { return Doc().FindView<CKEView>()->isVisible(); }));
    TeachCircle(kHole);
    TeachCircle(kOtherHole);
    // The rule counts tools, not steps. Each circle here brings one tool, so two circles stand
    // exactly at the limit and the next one goes beyond it.
    ASSERT_EQ(Engine().GetToolTotal(), 2);
    const double fitted = ShownScale();
    EXPECT_GT(fitted, 2);
    // Zooming in moves the view away from the fitted scale. Only then can the last check tell a
    // view left alone from one that was fitted again.
    Command(CommandId::ZoomIn);
    const double zoomed = ShownScale();
    ASSERT_GT(zoomed, fitted);
    // This is the third tool, laid on the first hole again, so the extent of the program stays the
    // same and only the number of tools grows.
    TeachCircle(kHole);
    EXPECT_DOUBLE_EQ(ShownScale(), zoomed);
}

TEST_F(TeachCommands, ToolCommandsWaitWhileALineRuns) {
    EXPECT_TRUE(IsEnabled(CommandId::EdgeTool));
    // The mode is set directly, without a program running, because only the mode is meant to
    // decide whether the commands are open.
    Engine().SetMode(WorkMode::Run);
    EXPECT_FALSE(IsEnabled(CommandId::EdgeTool));
    EXPECT_FALSE(IsEnabled(CommandId::TestTool));
    EXPECT_FALSE(IsEnabled(CommandId::Circle));
    Engine().SetMode(WorkMode::Idle);
    // The engine is back in idle by now, so the hidden tools are the one remaining reason for the
    // command to be closed.
    Settings().tool.hide = true;
    EXPECT_FALSE(IsEnabled(CommandId::EdgeTool)) << "with the tools hidden";
}

TEST_F(TeachCommands, EnteringTheToolOutsideATeachInsertsAChangedStep) {
    ASSERT_FALSE(Doc().IsModified());
    // No teach is running, so the entered tool has no feature to go to and becomes a step of its
    // own, of kind Tool.
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    Window().Command(CommandId::EnterTool);
    ASSERT_EQ(Engine().GetTotal(), 1);
    EXPECT_EQ(Engine().GetItem(0)->m_wKind, StepKind::Tool);
    EXPECT_TRUE(Doc().IsModified());
}

/// The program as its file would hold it.
std::string ProgramBytes(CEngine& engine, const std::filesystem::path& file) {
    // Saves through the engine and so overwrites the given file on each call. The check is an
    // EXPECT because the ASSERT macros return without a value, which a function returning a string
    // does not allow.
    EXPECT_TRUE(engine.FileSave(file));
    std::ifstream in{file, std::ios::binary};
    // Stream buffer iterators copy the bytes unchanged, white space included. If the file could
    // not be opened the result is an empty string.
    return {std::istreambuf_iterator<char>{in}, {}};
}

// However a teach ends, the program counts as changed when it was changed before or when the
// teach left something in it, and only then.
TEST_F(TeachCommands, ATeachMarksTheProgramChangedOnlyWhenItLeavesSomething) {
    // A first circle gives the saved bytes some content, so a cancelled teach is compared with a
    // real program and not with an empty one.
    TeachCircle(kHole);
    // Finish opens the tolerance dialog before it returns, so the reaction to the dialog has to be
    // registered ahead of the click.
    const auto cancelSetup = [this] {
        dialogs.Expect([](WindowDriver& tolerance) { tolerance.Cancel(); });
        Strip().Click(TextId::Finish);
    };
    const auto confirmSetup = [this] {
        dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
        Strip().Click(TextId::Finish);
    };
    // makesStep is the expected outcome of an ending. The checks on the step count and on the
    // changed mark are both derived from it.
    struct Ending {
        std::string way;
        std::function<void()> end;
        bool makesStep;
    };
    const std::vector<Ending> endings{
        {"Cancel on the strip", [this] { Strip().Click(TextId::Cancel); }, false},
        {"Cancel from the pop-up menu", [this] { Command(CommandId::PanelCancel); }, false},
        {"Finish, its set-up cancelled", cancelSetup, false},
        {"Finish", confirmSetup, true},
    };
    const std::filesystem::path file = home / "teach.prg";
    for (const Ending& ending : endings) {
        // Four endings times two starting states make eight rounds on the same document, each
        // beginning from the program the last one left.
        for (const bool changedBefore : {false, true}) {
            SCOPED_TRACE(ending.way + (changedBefore ? ", changed before" : ", saved before"));
            // Set anew each round, because earlier rounds leave the mark in either state.
            // ProgramBytes saves through the engine afterwards, and the checks below count on that
            // save leaving this mark as it is.
            Doc().SetModifiedFlag(changedBefore);
            // Read in each round because the accepted Finish adds a step: the rounds that end
            // without one see 1 step, the first accepted Finish goes from 1 to 2 and the second
            // from 2 to 3.
            const int steps = Engine().GetTotal();
            const std::string before = ProgramBytes(Engine(), file);
            WindowDriver window = Window();
            window.Command(CommandId::MeasureCircle);
            ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
            AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kOtherHole);
            window.Command(CommandId::EnterTool);
            ASSERT_EQ(Engine().GetNameArraySize(), 1) << "the hit went to the teach";
            // Even a program that was saved counts as changed during the teach, so an ending that
            // leaves nothing has to put the earlier state back.
            EXPECT_TRUE(Doc().IsModified()) << "while the teach runs";

            ending.end();
            ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
            EXPECT_EQ(Engine().GetTotal(), steps + (ending.makesStep ? 1 : 0));
            // Either cause is enough: Cancel on a saved program gives false, Cancel on a changed
            // one stays true, and an accepted Finish gives true in both cases.
            EXPECT_EQ(Doc().IsModified(), changedBefore || ending.makesStep);
            if (!ending.makesStep) {
                // Saves over the same file, which does no harm because the earlier contents are
                // held in memory. Comparing bytes also catches leftovers that do not show in the
                // step count.
                EXPECT_EQ(ProgramBytes(Engine(), file), before) << "nothing of the teach stays";
            }
        }
    }
}

TEST_F(TeachCommands, NewAsksNothingAfterACancelledTeachOfASavedProgram) {
    TeachCircle(kHole);
    // The circle just taught has marked the program as changed. Clearing the mark stands for a
    // save and leaves the cancelled teach as the only possible reason for a question.
    Doc().SetModifiedFlag(false);
    Window().Command(CommandId::Circle);
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kOtherHole);
    Window().Command(CommandId::EnterTool);
    Strip().Click(TextId::Cancel);
    Window().Command(CommandId::New);
    // The message list is taken after New, so an empty list shows that neither the cancelled teach
    // nor New had anything to say.
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(Engine().GetTotal(), 0);
}

// Steps that the tool wizard makes are unsaved work, whether it runs from idle or ends a teach:
// giving the program up asks to save them. A wizard that makes none leaves the mark as it was.
TEST_F(TeachCommands, StepsMadeByTheToolWizardAreKeptForTheSaveQuestion) {
    // Four positions around (320, 240): 300 pixels to the left and right of it and 230 above and
    // below. With these the wizard asks whether to make edge tools, unlike with the two positions
    // that follow.
    const std::vector<Point> beyondThePicture{{20, 240}, {320, 10}, {620, 240}, {320, 470}};
    const std::vector<Point> anEdge{{220, 240}, {420, 240}};
    struct Case {
        std::string way;
        bool duringTeach;
        std::vector<Point> positions;
        // Left empty where the wizard raises no question, so that no answer is queued that nobody
        // would use.
        std::optional<Answer> edgeTools;
        bool makesSteps;
    };
    const Case cases[] = {
        {"edge tools from idle", false, beyondThePicture, Answer::Yes, true},
        {"edge tools declined", false, beyondThePicture, Answer::No, false},
        {"an edge tool placed", false, anEdge, {}, false},
        {"edge tools in a teach", true, beyondThePicture, Answer::Yes, true},
        {"edge tools declined in a teach", true, beyondThePicture, Answer::No, false},
    };
    for (const Case& wizard : cases) {
        for (const bool changedBefore : {false, true}) {
            SCOPED_TRACE(wizard.way + (changedBefore ? ", changed before" : ", saved before"));
            // New empties the program at the end of each round, so each one starts from this
            // single step.
            AddPlainStep("Mine");
            // Comes after the step is added, so that adding it has no say in the state the round
            // is named for.
            Doc().SetModifiedFlag(changedBefore);
            const int steps = Engine().GetTotal();
            WindowDriver window = Window();
            if (wizard.duringTeach) {
                window.Command(CommandId::MeasureCircle);
                ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
            }
            window.Command(CommandId::FindTool);
            // Each position confirmed in the image, which also wakes the strip's Finish.
            for (const Point position : wizard.positions) {
                // The tool is moved first and then confirmed, because confirming takes the
                // position the tool has at that moment.
                Engine().MoveTool(position);
                Doc().TeachActiveFeature();
            }
            // Checked before Finish: a position that was not taken would make the wizard decide on
            // another shape than the case describes.
            ASSERT_EQ(Engine().GetToolWizardTotal(), int(wizard.positions.size()));
            if (wizard.edgeTools)
                desktop.WillAnswer(*wizard.edgeTools);
            // Ends the wizard, and in a teach the teach as well. Its messages are then taken and
            // dropped, so that the list compared after New holds only what New itself asks.
            Strip().Click(TextId::Finish);
            (void)desktop.TakeMessages();
            ASSERT_FALSE(Engine().IfToolWizard());
            ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
            // Only growth is checked, not a number, since a case states whether the wizard makes
            // steps and not how many.
            ASSERT_EQ(Engine().GetTotal() > steps, wizard.makesSteps);
            // The list on screen has to follow the engine, also when several steps arrive at once
            // from the wizard.
            EXPECT_EQ(Doc().FindView<CProgramView>()->Model().rowCount(), Engine().GetTotal());
            // The wizard can set the mark but not clear it: a declined wizard on a changed program
            // still leaves unsaved work, and New has to ask.
            const bool changed = changedBefore || wizard.makesSteps;
            EXPECT_EQ(Doc().IsModified(), changed);

            // Unasked, the answer would be left for the next case's question.
            if (changed)
                desktop.WillAnswer(Answer::No);
            window.Command(CommandId::New);
            // The whole list is compared, so a second question or a question about an unchanged
            // program fails as well.
            EXPECT_EQ(desktop.TakeMessages(), changed ? std::vector<std::string>{kSaveQuestion}
                                                      : std::vector<std::string>{});
            EXPECT_EQ(Engine().GetTotal(), 0);
        }
    }
}

// The strip's Finish runs the wizard once it holds a position, however the position came: from
// the image or from the wizard panel's own Add.
TEST_F(TeachCommands, PositionsAddedOnTheWizardPanelWakeTheStripsFinish) {
    for (const bool duringTeach : {false, true}) {
        SCOPED_TRACE(duringTeach ? "in a teach" : "from idle");
        WindowDriver window = Window();
        if (duringTeach)
            window.Command(CommandId::MeasureCircle);
        window.Command(CommandId::FindTool);
        ASSERT_TRUE(Engine().IfToolWizard());
        // The wizard has just opened and holds no position yet, so there is nothing to finish.
        EXPECT_FALSE(Strip().IsEnabled(TextId::Finish));
        WindowDriver panel{Doc().FindView<CToolWizardView>()->Widget()};
        for (const Point position : {Point{220, 240}, Point{420, 240}}) {
            // The panel's Add takes the place where the tool stands, so the tool is moved before
            // each click. Finish has to be awake after the first position already and stay so
            // after the second.
            Engine().MoveTool(position);
            panel.Click(TextId::Add);
            EXPECT_TRUE(Strip().IsEnabled(TextId::Finish));
        }
        Window().Screenshot(duringTeach ? "wizard_added_in_a_teach" : "wizard_added");
        // Two removals undo the two additions above. Back at no position, Finish has to go to
        // sleep again.
        panel.Click(TextId::Remove);
        panel.Click(TextId::Remove);
        EXPECT_FALSE(Strip().IsEnabled(TextId::Finish));

        // One position is enough to run the wizard. The tool is not moved again, and the wizard
        // ends with an Edge tool active and, if it came from a teach, with that teach closed too.
        panel.Click(TextId::Add);
        Strip().Click(TextId::Finish);
        (void)desktop.TakeMessages();
        EXPECT_FALSE(Engine().IfToolWizard());
        EXPECT_EQ(Engine().GetToolID(), ToolType::Edge);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    }
}

// A teach that the tool wizard interrupts is over however the wizard ends. When it ends without
// steps, later changes to the program are still unsaved work after a wizard that makes nothing.
TEST_F(TeachCommands, AWizardEndedWithoutStepsLeavesNoTeachBehind) {
    const std::vector<Point> beyondThePicture{{20, 240}, {320, 10}, {620, 240}, {320, 470}};
    struct Ending {
        std::string way;
        // The panel is passed in because a new driver is made for it in each round. The strip's
        // ending has no use for it and leaves the parameter unnamed.
        std::function<void(WindowDriver& panel)> end;
    };
    const Ending endings[] = {
        {"the panel's OK", [](WindowDriver& panel) { panel.Click(TextId::Ok); }},
        {"the panel's Cancel", [](WindowDriver& panel) { panel.Click(TextId::Cancel); }},
        {"the strip's Cancel", [this](WindowDriver&) { Strip().Click(TextId::Cancel); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.way);
        AddPlainStep("Mine");
        // Clears the mark that adding the step may have set, so the check after the wizard sees
        // only what the wizard and the interrupted teach did.
        Doc().SetModifiedFlag(false);
        const int steps = Engine().GetTotal();
        WindowDriver window = Window();
        // The teach is begun first and the wizard opened on top of it, which is the situation
        // where a teach could be left half open.
        window.Command(CommandId::MeasureCircle);
        window.Command(CommandId::FindTool);
        WindowDriver panel{Doc().FindView<CToolWizardView>()->Widget()};
        panel.Click(TextId::Add);
        ending.end(panel);
        (void)desktop.TakeMessages();
        ASSERT_FALSE(Engine().IfToolWizard());
        ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
        // The total must be unchanged: a wizard that made steps would rightly mark the program,
        // and the next check would then fail for another reason.
        ASSERT_EQ(Engine().GetTotal(), steps);
        EXPECT_FALSE(Doc().IsModified());

        // An edit, then edge tools declined from idle.
        Doc().MarkProgramChanged();
        // The second wizard starts from idle. If anything of the first teach were still
        // remembered, ending this one could put back the old unchanged state and lose the edit's
        // mark.
        window.Command(CommandId::FindTool);
        for (const Point position : beyondThePicture) {
            Engine().MoveTool(position);
            Doc().TeachActiveFeature();
        }
        // This answer is for the wizard's question about edge tools. The one queued further down
        // is for the save question, and each is used up before the next is given.
        desktop.WillAnswer(Answer::No);
        Strip().Click(TextId::Finish);
        (void)desktop.TakeMessages();
        ASSERT_EQ(Engine().GetTotal(), steps);
        EXPECT_TRUE(Doc().IsModified());

        desktop.WillAnswer(Answer::No);
        window.Command(CommandId::New);
        EXPECT_EQ(desktop.TakeMessages(), std::vector<std::string>{kSaveQuestion});
    }
}

TEST_F(TeachCommands, TheCirclePanelShowsWhereOnThePartTheToolFoundItsCentre) {
    // The panel's texts are read back as plain numbers below, so the unit has to be fixed to make
    // them millimetres.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Window().Command(CommandId::CircleTool);
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kOtherHole);
    // Runs the tool once on the current picture. The panel shows the found centre, and there is
    // none before the tool has run.
    ASSERT_TRUE(Engine().ProcessTool());
    auto* panel = Doc().FindView<CCircleToolView>();
    ASSERT_TRUE(panel);
    // The update is called directly with the overlay hint, so the readouts are fresh without
    // waiting for the window to pass one on.
    panel->OnUpdate(Hint::Overlay, std::nullopt);
    const WindowDriver readouts{panel->Widget()};
    // Dividing by 1.0_mm turns the length into a bare number of millimetres, so the texts should
    // read about 15 for X and 12 for Y.
    EXPECT_NEAR(std::stod(readouts.TextOf("X")), kOtherHole.x / 1.0_mm, 0.01);
    EXPECT_NEAR(std::stod(readouts.TextOf("Y")), kOtherHole.y / 1.0_mm, 0.01);
}

// Each family of step: the command begins teaching a step of its kind.
TEST_F(TeachCommands, EachStepCommandTeachesItsKind) {
    for (const auto& [command, kind] : {
             std::pair{CommandId::DatumFrame, StepKind::Frame},
             std::pair{CommandId::ZeroPoint, StepKind::Zero},
             std::pair{CommandId::Intersect, StepKind::Intersect},
             std::pair{CommandId::MeasureDistance, StepKind::MeasureDistance},
             std::pair{CommandId::MeasureAngle, StepKind::MeasureAngle},
             std::pair{CommandId::MeasureCircle, StepKind::MeasureCircle},
             std::pair{CommandId::CreatePattern, StepKind::PatternLoad},
             std::pair{CommandId::MatchPattern, StepKind::PatternMatch},
         }) {
        SCOPED_TRACE(ItemNameOf(kind));
        ASSERT_TRUE(IsEnabled(command));
        Window().Command(command);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
        ASSERT_TRUE(Engine().GetTeachFeature());
        EXPECT_EQ(Engine().GetTeachFeature()->IsA(), kind);
        // This command is not among those listed above, so in each round it is closed because of
        // the running teach and not because it was the one chosen.
        EXPECT_FALSE(IsEnabled(CommandId::MeasureSlot)) << "a measurement while one is taught";
        // The teach has to end here: the next round first requires its own command to be open, and
        // a running teach closes other commands.
        Doc().CancelTeach();
    }
}

// A teach command chosen again while its teach runs starts no second teach: it is only kept for
// when this one ends, and cannot be chosen a third time.
TEST_F(TeachCommands, ATeachCommandDuringItsTeachIsKeptForLater) {
    WindowDriver window = Window();
    window.Command(CommandId::DatumFrame);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    // The first click only starts the teach. Nothing is kept for later until the command is chosen
    // a second time.
    EXPECT_FALSE(Doc().PendingTeachKind());
    window.Command(CommandId::DatumFrame);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    EXPECT_EQ(Doc().PendingTeachKind(), StepKind::Frame);
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::Frame);
    EXPECT_FALSE(IsEnabled(CommandId::DatumFrame));
    // Cancelling ends the running teach and also drops the kept kind, so no new teach follows by
    // itself.
    Doc().CancelTeach();
    EXPECT_FALSE(Doc().PendingTeachKind());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
}

// Ctrl held on the click both starts the teach and keeps the kind for when it ends.
TEST_F(TeachCommands, ACommandClickedWithCtrlHeldIsAlsoKeptForLater) {
    WindowDriver window = Window();
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "with Ctrl" : "without Ctrl");
        window.Command(CommandId::Circle, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
        EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::Circle);
        // Both rounds start the same teach, and the modifier decides only whether the kind is
        // kept. Without Ctrl the comparison is with an empty optional.
        EXPECT_EQ(Doc().PendingTeachKind(), ctrl ? std::optional{StepKind::Circle} : std::nullopt);
        Doc().CancelTeach();
    }
}

// A step inserted by its command lands at the line chosen for inserting, once; the next one is
// appended.
TEST_F(TeachCommands, AnInsertedStepLandsAtTheInsertLineOnce) {
    for (const char* name : {"A", "B", "C"})
        AddPlainStep(name);
    // Lines count from 0, so the first insert goes between A and B and gives A, InitVariable, B,
    // C. The insert line is then used up and the second goes to the end: A, InitVariable, B, C,
    // InitVariable.
    Engine().SetEditLine(1);
    for (int i = 0; i < 2; ++i) {
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        Window().Command(CommandId::InitVariable);
    }
    ASSERT_EQ(Engine().GetTotal(), 5);
    EXPECT_EQ(Engine().GetItem(0)->m_strName, "A");
    EXPECT_EQ(Engine().GetItem(1)->m_wKind, StepKind::InitVariable);
    EXPECT_EQ(Engine().GetItem(2)->m_strName, "B");
    EXPECT_EQ(Engine().GetItem(4)->m_wKind, StepKind::InitVariable);
    // A value of -1 means that no insert line is set, which is what makes the next step go to the
    // end.
    EXPECT_EQ(Engine().GetEditLine(), -1);
}

// An inserted step is complete once its set-up dialog is accepted.
TEST_F(TeachCommands, InsertCommandsAddTheirStepAfterItsSetUp) {
    for (const auto& [command, kind] : {
             std::pair{CommandId::SetCalibration, StepKind::SetCalibration},
             std::pair{CommandId::InitVariable, StepKind::InitVariable},
         }) {
        SCOPED_TRACE(ItemNameOf(kind));
        // No insert line is set here, so the new step is appended and its index equals the total
        // before the command.
        const int before = Engine().GetTotal();
        ASSERT_TRUE(IsEnabled(command));
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        Window().Command(command);
        ASSERT_EQ(Engine().GetTotal(), before + 1);
        EXPECT_EQ(Engine().GetItem(before)->m_wKind, kind);
        EXPECT_TRUE(Doc().IsModified());
    }
}

TEST_F(TeachCommands, ADefinedFeatureIsBuiltOnAFrame) {
    // The engine has no frame yet, and a defined feature needs one to stand on. Adding a single
    // frame is what opens the command.
    EXPECT_FALSE(IsEnabled(CommandId::DefineFeature));
    CFrame base;
    base.name = "Base";
    Engine().AddFrame(base);
    ASSERT_TRUE(IsEnabled(CommandId::DefineFeature));
    Window().Command(CommandId::DefineFeature);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::DefineFeature);
}

// While a circle is taught and nothing is picked yet, only Circle of the feature commands stays
// open: the operator may choose it again, and nothing else.
TEST_F(TeachCommands, TeachingACircleLeavesOnlyCircleOfTheFeatureCommands) {
    Window().Command(CommandId::Circle);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    // The state described holds only before the first pick, so this is required before the
    // commands are looked at.
    ASSERT_EQ(Engine().GetNameArraySize(), 0);
    EXPECT_TRUE(IsEnabled(CommandId::Circle));
    for (const CommandId other :
         {CommandId::Point, CommandId::Line, CommandId::Arc, CommandId::Ellipse, CommandId::Slot,
          CommandId::Intersect, CommandId::DatumFrame, CommandId::MeasureDistance})
        EXPECT_FALSE(IsEnabled(other)) << Phrase{other}.Name();
}

TEST_F(TeachCommands, TranslationNeedsASecondFrame) {
    for (const char* name : {"Base", "Second"}) {
        // Checked before each frame is added, so it covers the totals 0 and 1. After the loop
        // there are two frames and the command opens.
        EXPECT_FALSE(IsEnabled(CommandId::TranslateFrame)) << Engine().GetFrameTotal();
        CFrame frame;
        frame.name = name;
        Engine().AddFrame(frame);
    }
    EXPECT_TRUE(IsEnabled(CommandId::TranslateFrame));
}

// With the tools hidden a small machine still inserts and measures, as it picks points by hand;
// what needs a tool or a feature is closed on every machine.
TEST_F(StepCommands, HiddenToolsCloseFeaturesOnEveryModelAndTheRestOnLargerOnes) {
    for (const int model : {1, 30}) {
        SCOPED_TRACE(model);
        Start({.model = model});
        // Set after Start, so that it applies to the settings of the machine just started.
        Settings().tool.hide = true;
        const bool small = model == 1;
        // The expectation is the model itself: with the tools hidden, Comment and the distance are
        // open on model 1 and closed on model 30.
        EXPECT_EQ(IsEnabled(CommandId::Comment), small);
        EXPECT_EQ(IsEnabled(CommandId::MeasureDistance), small);
        for (const CommandId closed : {CommandId::Circle, CommandId::DatumFrame,
                                       CommandId::Intersect, CommandId::CircleTool})
            EXPECT_FALSE(IsEnabled(closed)) << Phrase{closed}.Name();
        // The same machine with its tools shown again opens both commands, which proves that the
        // setting closed them and not the model.
        Settings().tool.hide = false;
        EXPECT_TRUE(IsEnabled(CommandId::Comment));
        EXPECT_TRUE(IsEnabled(CommandId::Circle));
        // Each round starts its own machine, so this one is shut down before the next Start.
        Exit();
    }
}

TEST_F(TeachCommands, SetCalibrationNeedsTheMachine) {
    // Offline there is no machine whose calibration could be set. Going online again has to open
    // the command without anything else being done.
    Engine().EnableOffline(true);
    EXPECT_FALSE(IsEnabled(CommandId::SetCalibration));
    Engine().EnableOffline(false);
    EXPECT_TRUE(IsEnabled(CommandId::SetCalibration));
}

// The operations are the controller's own; without any there is nothing to insert.
TEST_F(TeachCommands, ControlInsertsTheOperationChosenFromTheControllersList) {
    EXPECT_FALSE(IsEnabled(CommandId::Control));
    Stage().FitControls({"Clamp", "Air blow", "Unclamp"});
    ASSERT_TRUE(IsEnabled(CommandId::Control));

    const int line = Engine().GetTotal();
    // The checks on the dialog run inside the handler, because it is open only while the command
    // is being carried out.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Control");
        EXPECT_EQ(dialog.EntriesOf(Id::Selection),
                  (std::vector<std::string>{"Clamp", "Air blow", "Unclamp"}));
        // Entries count from 0, so 2 is "Unclamp". The step stores this same index as its first
        // light value.
        dialog.Choose(Id::Selection, 2);
        dialog.Screenshot("control_step");
        dialog.Ok();
    });
    Command(CommandId::Control);
    ASSERT_EQ(Engine().GetTotal(), line + 1);
    CItem& step = *Engine().GetItem(line);
    EXPECT_EQ(step.m_wKind, StepKind::Control);
    EXPECT_EQ(step.m_wLight[0], 2);
    // The operation is also carried out once while the step is being inserted, not only when the
    // program runs later.
    EXPECT_EQ(Stage().ControlTriggers(2), 1);

    // A bare OK keeps the chosen operation.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Selection), "Unclamp");
        dialog.Ok();
    });
    // Opens the set-up for this one step without a command. The dialog has to show the stored
    // operation, or a bare OK would replace it with another.
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(step), step));
    EXPECT_EQ(step.m_wLight[0], 2);
}

TEST_F(TeachCommands, TheDistanceCommandMeasuresBetweenTwoTaughtCircles) {
    TeachCircle(kHole);
    TeachCircle(kOtherHole);
    ASSERT_EQ(Engine().GetTotal(), 2);

    Window().Command(CommandId::MeasureDistance);
    // The two circles are given to the teach by their line numbers, in place of clicks in the
    // program list. The engine then has both points when Finish asks for the tolerance.
    Doc().AddStepToTeach(0);
    Doc().AddStepToTeach(1);
    dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetTotal(), 3);
    const CItem& distance = *Engine().GetItem(2);
    EXPECT_EQ(distance.m_wKind, StepKind::MeasureDistance);
    // The holes lie 15 - 9 = 6 mm apart in x and 12 - 4 = 8 mm in y, so the distance is the square
    // root of 36 + 64, which is 10 mm.
    EXPECT_NEAR(distance.m_dValue[0], std::hypot(6.0_mm, 8.0_mm), 0.01_mm);
}

TEST_F(TeachCommands, SelectedCirclesBecomeACircleMeasurementAtOnce) {
    TeachCircle(kHole);
    // The selection is made before the command. It supplies the circle the measurement needs, so
    // the tolerance dialog comes up at once and no Finish is needed.
    Doc().SelectLine(0);
    dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
    Window().Command(CommandId::MeasureCircle);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "nothing left to pick";
    ASSERT_EQ(Engine().GetTotal(), 2);
    EXPECT_EQ(Engine().GetItem(1)->m_wKind, StepKind::MeasureCircle);
    EXPECT_EQ(Engine().GetItemLine(), 1) << "the new step is current";
    EXPECT_EQ(Doc().GetSelectionCount(), 0) << "the circle's line is used up";
}

TEST_F(TeachCommands, CopyMakesTheStepsToolTheActiveOne) {
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    Window().Command(CommandId::EnterTool);
    ASSERT_EQ(Engine().GetTotal(), 1);
    // A text of its own on the step lets the last check show that the prompt came from this step.
    Engine().GetItem(0)->m_strText = "Centre hole";
    // Another tool is made active first, since otherwise the Circle tool would be active whether
    // or not the copy worked.
    Command(CommandId::EdgeTool);
    ASSERT_EQ(Engine().GetToolID(), ToolType::Edge);

    Command(CommandId::CopyTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_EQ(Doc().GetToolPanelClass(), ToolPanelClass(ToolType::Circle, Settings()));
    EXPECT_EQ(Engine().GetToolPromptString(), "Centre hole");
}

// What the operator types into the tool's panel is what the step's tool keeps, in the saved
// program too, and the panel shows it again once the step's tool is the active one.
TEST_F(TeachCommands, WhatThePanelSetsIsSavedWithTheStepsTool) {
    WindowDriver window = Window();
    window.Command(CommandId::CircleTool);
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    // Read before anything is typed, because the new radius is made from it. Adding 3 guarantees a
    // value that differs from the one the tool had.
    const ToolSize size = Engine().GetToolSize();
    {
        WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
        panel.Type(Id::Fixed, "17");
        panel.Type(Id::Relative, "33");
        panel.Type(Id::Outlier, "12");
        // This field sets the second part of the tool's size. The first part is left alone, and
        // the check after reopening expects it unchanged.
        panel.Type("R", std::to_string(size.y + 3));
    }
    window.Command(CommandId::EnterTool);
    ASSERT_EQ(Engine().GetTotal(), 1);
    // The step must refer to a stored tool, which a value of 0 would deny. The settings checked
    // later travel with that tool.
    ASSERT_NE(Engine().GetItem(0)->m_dwTool, 0U);

    const std::filesystem::path file = home / "Program" / "panel.prg";
    desktop.WillChoose(file);
    Command(CommandId::SaveAs);
    // Empties the program, so what is read after Open can only have come from the file.
    Command(CommandId::New);
    ASSERT_EQ(Engine().GetTotal(), 0);
    desktop.WillChoose(file);
    Command(CommandId::Open);
    ASSERT_EQ(Engine().GetTotal(), 1);

    Command(CommandId::EdgeTool);
    Engine().SetActiveLine(0);
    Command(CommandId::CopyTool);
    ASSERT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_EQ(Engine().GetToolFixThreshold(), 17);
    EXPECT_EQ(Engine().GetToolRelThreshold(), 33);
    EXPECT_EQ(Engine().GetToolOutlier(), 12.0);
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{size.x, size.y + 3}));
    // A new driver is made because the tool changed to Edge and back, and the panel has to be
    // looked up again as it is now.
    const WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
    EXPECT_EQ(panel.TextOf(Id::Fixed), "17");
    EXPECT_EQ(panel.TextOf(Id::Relative), "33");
    EXPECT_EQ(panel.TextOf(Id::Outlier), "12");
    EXPECT_EQ(panel.TextOf("R"), std::to_string(size.y + 3));
}

// A list in the tool's panel sets the tool and nothing else: its keys do not reach the window's
// shortcuts, which would test the tool or teach a step.
TEST_F(TeachCommands, ChoosingFromThePanelsListsTeachesNoStep) {
    WindowDriver window = Window();
    window.Command(CommandId::CircleTool);
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
    panel.Type(Id::Fixed, "17");
    // Entries count from 0 while the interval counts from 1, so entry 2 gives an interval of 3.
    // For the polarity, entry 1 is Rising.
    panel.Choose(Id::Interval, 2);
    panel.Choose(Id::Polarity, 1);
    EXPECT_EQ(Engine().GetToolInterval(), 3);
    EXPECT_EQ(Engine().GetToolPolarity(), Polarity::Rising);
    // A key that reached the window and entered the tool would have left a step here.
    EXPECT_EQ(Engine().GetTotal(), 0);
}

TEST_F(TeachCommands, SettingUpSelectedStepsHandsTheSelectionToTheEngine) {
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    Window().Command(CommandId::EnterTool);
    Window().Command(CommandId::EnterTool);
    ASSERT_EQ(Engine().GetTotal(), 2);
    Doc().SelectLine(1);
    dialogs.Expect([](WindowDriver& sheet) {
        // The sheet is cancelled because its contents do not matter here: the selection has to
        // reach the engine before the sheet opens and is still there after Cancel.
        EXPECT_EQ(sheet.Title(), "Edit Tool");
        sheet.Cancel();
    });
    Command(CommandId::SetupStep);
    ASSERT_EQ(Engine().GetSelectionTotal(), 1);
    EXPECT_EQ(Engine().GetSelection(0), 1);
}

// For models that work in a single camera view: the tools are laid by pixel about the image
// centre, and an inserted step does not mark the program as changed.
class SmallModel : public ProgramTest {
protected:
    /// Two holes in the one view of a machine without a stage to move.
    static constexpr PartPoint kLeft{-1.5_mm, -1.0_mm};
    // Opposite the left hole about the origin, 3 mm away in x and 2 mm in y. Both offsets differ,
    // so mixing up the axes would show.
    static constexpr PartPoint kRight{1.5_mm, 1.0_mm};

    void StartWithTwoHoles(int model) {
        Start({.model = model,
               .simulated = true,
               .part = Part{}.Hole(kLeft, 1.0_mm).Hole(kRight, 1.0_mm)});
    }

    /// Lays the Circle tool about the hole where the view shows it.
    static void LayCircleToolOver(PartPoint hole) {
        // Turns millimetres into pixels from the image centre, with y negated because image rows
        // count downwards. If a pixel were 0.01 mm, the left hole at (-1.5, -1.0) would lie 150
        // pixels left of the centre and 100 below it.
        const double pixel = Engine().GetControl().pixelX;
        const Point centre{Camera().GetImageWidth() / 2, Camera().GetImageHeight() / 2};
        // On failure this leaves only the helper, with the failure recorded, and the calling test
        // goes on.
        ASSERT_TRUE(Engine().EditTool(ToolType::Circle));
        Engine().MoveTool(centre + Point{static_cast<int>(std::lround(hole.x / pixel)),
                                         static_cast<int>(std::lround(-hole.y / pixel))});
        // The holes here have a radius of 0.5 mm, so the sizes of 0.3 mm and 0.7 mm lie on either
        // side of the rim. The casts round down to whole pixels.
        Engine().SizeTool(
            ToolSize{static_cast<int>(0.3_mm / pixel), static_cast<int>(0.7_mm / pixel)});
    }
};

TEST_F(SmallModel, NeverAsksToSaveAnInsertedStep) {
    Start({.model = 5, .simulated = true, .part = Part{}.Hole(kHole, kDiameter)});
    // The model number alone does not say that the machine counts as small, so the test makes sure
    // of it.
    ASSERT_TRUE(Settings().IsSmallModel());
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    ASSERT_TRUE(Doc().InsertStep(StepKind::Tool, 1));
    EXPECT_EQ(Engine().GetTotal(), 1);
    EXPECT_FALSE(Doc().IsModified());
}

// With the settings asking for it, the first tool entered becomes the zero point and the second
// turns the frame.
TEST_F(SmallModel, TheFirstToolsMakeTheZeroPointAndTheAlignment) {
    StartWithTwoHoles(5);
    Settings().program.autoZero = true;
    Settings().program.autoAlign = true;
    // Lists the kinds in program order, so the comparisons below also fail when a step is in the
    // wrong place or there is one too many.
    const auto kinds = [] {
        std::vector<StepKind> all;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            all.push_back(Engine().GetItem(line)->m_wKind);
        return all;
    };
    // As a double click in the image enters them.
    LayCircleToolOver(kLeft);
    Doc().TeachActiveFeature();
    EXPECT_EQ(kinds(), (std::vector{StepKind::Tool, StepKind::Zero}));
    // The zero point exists by now, so this tool adds itself and then the frame, where the first
    // one added itself and the zero point.
    LayCircleToolOver(kRight);
    Doc().TeachActiveFeature();
    EXPECT_EQ(kinds(),
              (std::vector{StepKind::Tool, StepKind::Zero, StepKind::Tool, StepKind::Frame}));
}

// The smallest model, without a stage to move, finishes a distance by itself once both points
// are picked, each with a double click on the tool in the image.
TEST_F(SmallModel, TwoPickedPointsGiveADistance) {
    StartWithTwoHoles(1);
    // The distance finishes by itself only with this setting, and no Finish is clicked in this
    // test.
    ASSERT_TRUE(Settings().system.autoMeasure);
    Window().Command(CommandId::MeasureDistance);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    const auto pick = [](PartPoint hole) {
        LayCircleToolOver(hole);
        CImageView& image = *Doc().FindView<CImageView>();
        // The tool's position is taken from the engine and converted to the view's own
        // coordinates, so the double click lands on the tool whatever the zoom of the picture.
        const Point tool = Engine().GetToolPos();
        QTest::mouseDClick(&image.Client(), Qt::LeftButton, {},
                           {image.ImageToClientX(tool.x), image.ImageToClientY(tool.y)});
    };
    pick(kLeft);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach) << "one point is not enough";
    // The second point completes the pair, so the double click itself ends the teach and makes the
    // step.
    pick(kRight);

    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(Engine().GetTotal(), 1) << "the picked tools belong to the distance";
    const CItem& distance = *Engine().GetItem(0);
    EXPECT_EQ(distance.m_wKind, StepKind::MeasureDistance);
    // The holes are 3 mm and 2 mm apart along the axes, so the distance is the square root of 13,
    // about 3.61 mm.
    EXPECT_NEAR(distance.m_dValue[0], std::hypot(3.0_mm, 2.0_mm), 0.02_mm);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(TeachCommands, UserFeatureTeachesTheExtensionsFeatureChosenByName) {
    // Cancelling the list comes first, to show that the command alone starts nothing. The teach
    // begins only when a name is accepted.
    dialogs.Expect([](WindowDriver& list) { list.Cancel(); });
    Command(CommandId::UserFeature);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);

    dialogs.Expect([](WindowDriver& list) {
        EXPECT_EQ(list.Title(), "User Feature");
        EXPECT_THAT(list.EntriesOf(Id::Selection), testing::ElementsAre("Average Point"));
        list.Choose(Id::Selection, 0);
        list.Ok();
    });
    Command(CommandId::UserFeature);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_NE(Engine().GetTeachFeature(), nullptr);
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::UserFeature);
}

TEST_F(TeachCommands, UserMeasureTeachesTheExtensionsMeasurementChosenByName) {
    dialogs.Expect([](WindowDriver& list) {
        EXPECT_EQ(list.Title(), "User Measurement");
        // The list must hold exactly this one name, so the extension's features do not turn up
        // among its measurements.
        EXPECT_THAT(list.EntriesOf(Id::Selection), testing::ElementsAre("Dist"));
        list.Choose(Id::Selection, 0);
        list.Ok();
    });
    Command(CommandId::UserMeasure);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_NE(Engine().GetTeachFeature(), nullptr);
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::UserMeasurement);
    EXPECT_FALSE(IsEnabled(CommandId::UserMeasure)) << "while its own teaching is pending";
}

TEST_F(TeachCommands, EachUserCommandNeedsAFunctionOfItsOwnFamily) {
    using enum CommandId;
    // The order matches the list of offers further down. The loops compare by position, so both
    // have to be changed together.
    constexpr CommandId kCommands[] = {UserGetCommand, UserSendCommand, UserResult};
    for (const CommandId id : kCommands)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << ": the delivered extension has none";
    const OfferedUserCommands::Counts alone[] = {
        {.getCommands = 1}, {.sendCommands = 1}, {.outputs = 1}};
    for (std::size_t family = 0; family < std::size(alone); ++family) {
        // Made anew in each round and ended with it, so only one family has a function at a time.
        const OfferedUserCommands offered{alone[family]};
        // Nine checks in all: in each round the command at the same position is open and the other
        // two are closed.
        for (std::size_t each = 0; each < std::size(kCommands); ++each)
            EXPECT_EQ(IsEnabled(kCommands[each]), each == family)
                << Phrase{kCommands[each]}.Name() << " with family " << family;
    }
}

TEST_F(TeachCommands, UserCommandsMakeAStepOfTheFunctionChosenByName) {
    // Two functions of the first family let the test choose the second one, so a step that always
    // took the first would be found out.
    const OfferedUserCommands offered{{.getCommands = 2, .sendCommands = 1, .outputs = 1}};
    // chosen is the position in the offered names and also the number the step must store. taught
    // tells the command that goes through a teach and a Finish from those that add their step at
    // once.
    const struct {
        CommandId id;
        std::string title;
        std::vector<std::string> names;
        int chosen;
        StepKind kind;
        bool taught;
        std::vector<std::string> messages;
    } cases[] = {
        {CommandId::UserGetCommand,
         "Get User Command",
         {"User Get Command1", "User Get Command2"},
         1,
         StepKind::GetUserCommand,
         false,
         {"Get your command here"}},
        {CommandId::UserSendCommand,
         "Send User Command",
         {"User Send Command"},
         0,
         StepKind::SendUserCommand,
         true,
         {"Send your command here"}},
        {CommandId::UserResult, "User Output", {"Output"}, 0, StepKind::UserOutput, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.Expect([](WindowDriver& list) { list.Cancel(); });
        // Read in each round because the steps of the earlier cases stay in the program, so the
        // totals before the three cases are 0, 1 and 2.
        const int before = Engine().GetTotal();
        Command(c.id);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        EXPECT_EQ(Engine().GetTotal(), before) << "Cancel adds nothing";

        dialogs.Expect([&c](WindowDriver& list) {
            EXPECT_EQ(list.Title(), c.title);
            EXPECT_EQ(list.EntriesOf(Id::Selection), c.names);
            list.Choose(Id::Selection, c.chosen);
            list.Ok();
        });
        Command(c.id);
        if (c.taught) {
            ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
            ASSERT_NE(Engine().GetTeachFeature(), nullptr);
            EXPECT_EQ(Engine().GetTeachFeature()->IsA(), c.kind);
            // Nothing is picked for this step: Finish is clicked straight after the teach begins,
            // and the step is still made.
            Strip().Click(TextId::Finish);
        }
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        ASSERT_EQ(Engine().GetTotal(), before + 1);
        const CItem& step = *Engine().GetItem(before);
        EXPECT_EQ(step.m_wKind, c.kind);
        // Reads the stored function number back through the step's own accessor. For the first
        // case it is 1, the second name in the list.
        EXPECT_EQ(UserFunctionStep{step}.Number(), c.chosen);
        EXPECT_EQ(desktop.TakeMessages(), c.messages) << "the function is called once when added";
    }
}

}  // namespace
}  // namespace kep
