#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/document/state/image_state_facet.h"
#include "app/frames/view_modes.h"
#include "app/ui/commands/command_router.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "engine/tools/finders/tool_types.h"
#include "support/annotation/draw_text.h"
#include "tests/kit/app/command_table.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Each state is set on a fresh idle, online machine with its tools shown and a target as the
// active tool (a tool that Teach may always learn).
using State = EnablingState;
using Row = EnablingRow;

class CommandStates : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        Command(CommandId::CrossTarget);
    }

    void Enter(const State& state) {
        Engine().SetMode(WorkMode::Idle);
        Engine().EnableOffline(false);
        Engine().SetRunStatus(RunStatus::None);
        Doc().SetDrawMode(DrawMode::None);
        Doc().SetImageMode(ImageMode::None);
        Doc().SetImageMaximized(false);
        Doc().SetShowAllTools(false);
        Settings().system.imageSource = ImageSource::Camera;
        state.set();
    }

    void ExpectTable(const std::vector<const State*>& states, const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            ASSERT_EQ(row.enabled.size(), states.size()) << Phrase{row.id}.Name();
            for (std::size_t i = 0; i < states.size(); ++i) {
                Enter(*states[i]);
                EXPECT_EQ(IsEnabled(row.id), row.enabled[i])
                    << Phrase{row.id}.Name() << " " << states[i]->name;
            }
        }
    }

    const State idle{"idle", [] {}};
    const State busy{"busy", [] { Doc().SetDrawMode(DrawModeOf(AnnotationKind::Line)); }};
    const State teach{"teach", [] { Engine().SetMode(WorkMode::Teach); }};
    const State offline{"offline", [] { Engine().EnableOffline(true); }};
    const State running{"running", [] {
                            Engine().SetMode(WorkMode::Run);
                            Engine().SetRunStatus(RunStatus::Requested);
                        }};
    const State threaded{"running on its thread", [] {
                             Engine().SetMode(WorkMode::Run);
                             Engine().SetRunStatus(RunStatus::Running);
                         }};
    const State stopped{"stopped in a run", [] {
                            Engine().SetMode(WorkMode::Run);
                            Engine().SetRunStatus(RunStatus::Stopped);
                        }};
};

TEST_F(CommandStates, ToolCommandsAreEnabledInTheStatesTheirRulesName) {
    // idle, busy, teach, offline, running, running on its thread, stopped in a run
    const std::vector<Row> rows = {
        // Test and Reset: at a run's stop too, never while it runs.
        {CommandId::TestTool, {true, false, true, false, false, false, true}},
        {CommandId::ResetTool, {true, false, true, false, false, false, true}},
        // Teach: shown tools, not busy, online, not in a run.
        {CommandId::TeachTool, {true, false, true, false, false, false, false}},
        // Show Edges: idle, not busy, online.
        {CommandId::ShowEdges, {true, false, false, false, false, false, false}},
    };
    ExpectTable({&idle, &busy, &teach, &offline, &running, &threaded, &stopped}, rows);
    Enter(idle);
    Settings().tool.hide = true;
    for (const Row& row : rows)
        EXPECT_EQ(IsEnabled(row.id), row.id == CommandId::ShowEdges)
            << Phrase{row.id}.Name() << " with the tools hidden";
}

// The four image-source commands mark the source in use, one at a time.
TEST_F(CommandStates, TheImageSourceCommandsMarkTheSourceInUse) {
    const std::pair<ImageSource, CommandId> sources[] = {
        {ImageSource::Camera, CommandId::LiveImage},
        {ImageSource::File, CommandId::OpenImage},
        {ImageSource::Acquired, CommandId::ImportImage},
        {ImageSource::Captured, CommandId::CaptureImage},
    };
    for (const auto& [source, marked] : sources) {
        Settings().system.imageSource = source;
        for (const auto& [other, command] : sources)
            EXPECT_EQ(app.Commands().IsChecked(command), command == marked)
                << Phrase{command}.Name() << " with source " << static_cast<int>(source);
    }
}

// A picture from a file is not marked on a machine that keeps no programs.
TEST_F(CommandStates, OpenImageIsNotMarkedOnAMachineThatKeepsNoPrograms) {
    for (const int model : {1, 10}) {
        Start({.model = model});
        Settings().system.imageSource = ImageSource::File;
        EXPECT_FALSE(app.Commands().IsChecked(CommandId::OpenImage)) << model;
        Exit();
    }
}

// A new picture is taken only into the plain image view of a machine that is online.
TEST_F(CommandStates, ThePictureIsChangedOnlyOnlineAndWithoutAComparison) {
    Start({.model = 3000, .simulated = true});
    const State overlay{"overlay", [] { Doc().SetImageMode(ImageMode::OverlayImage); }};
    const State maximised{"maximised", [] { Doc().SetImageMaximized(true); }};
    // idle, teach, offline, overlay, maximised
    const std::vector<Row> rows = {
        {CommandId::OpenImage, {true, true, false, false, false}},
        {CommandId::LiveImage, {true, false, false, false, true}},
        {CommandId::CaptureImage, {true, true, true, false, true}},
        {CommandId::MergeImage, {true, true, false, false, false}},
    };
    ExpectTable({&idle, &teach, &offline, &overlay, &maximised}, rows);
}

// Settings, records and printing wait for an idle engine; those that show the picture or its
// settings also for an image view that compares nothing.
TEST_F(CommandStates, SettingsRecordsAndPrintingWaitForAnIdleEngine) {
    const State overlay{"overlay", [] { Doc().SetImageMode(ImageMode::OverlayImage); }};
    // idle, running, overlay
    const std::vector<Row> rows = {
        {CommandId::StartSpcRecord, {true, false, true}},
        {CommandId::ViewSpcRecord, {true, false, true}},
        {CommandId::SetupRs232, {true, false, true}},
        {CommandId::Link, {true, false, true}},
        {CommandId::CreateVariable, {true, false, true}},
        {CommandId::ScanSetting, {true, false, true}},
        {CommandId::SystemSetup, {true, false, false}},
        {CommandId::Print, {true, false, false}},
        {CommandId::PrintPreview, {true, false, false}},
        {CommandId::PageSetup, {true, false, false}},
    };
    ExpectTable({&idle, &running, &overlay}, rows);
}

TEST_F(CommandStates, TheBufferListsOpenOnlyOnceABufferIsMade) {
    EXPECT_FALSE(IsEnabled(CommandId::PointBuffer));
    EXPECT_FALSE(IsEnabled(CommandId::ResultBuffers));
    Engine().CreatePointBuffer();
    EXPECT_TRUE(IsEnabled(CommandId::PointBuffer));
    EXPECT_FALSE(IsEnabled(CommandId::ResultBuffers));
    Engine().CreateMeasBuffer();
    EXPECT_TRUE(IsEnabled(CommandId::ResultBuffers));
}

TEST_F(CommandStates, TheProgramsCommandsNeedStepsAndGrayScaleAnEmptyProgram) {
    const CommandId needSteps[] = {CommandId::SelectAll, CommandId::PrintFeatures,
                                   CommandId::PrintProgram, CommandId::FindStep};
    for (const CommandId id : needSteps)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " of an empty program";
    EXPECT_TRUE(IsEnabled(CommandId::ShowGrayScale));

    AddPlainStep("P1");
    for (const CommandId id : needSteps)
        EXPECT_TRUE(IsEnabled(id)) << Phrase{id}.Name();
    EXPECT_FALSE(IsEnabled(CommandId::ShowGrayScale));

    Enter(running);
    EXPECT_FALSE(IsEnabled(CommandId::SelectAll));
    EXPECT_FALSE(IsEnabled(CommandId::PrintFeatures));
    EXPECT_TRUE(IsEnabled(CommandId::PrintProgram)) << "whatever the engine does";
    EXPECT_TRUE(IsEnabled(CommandId::FindStep));
}

TEST_F(CommandStates, TheDrawingIsClearedOrSavedOnlyWhenThereIsOne) {
    EXPECT_FALSE(IsEnabled(CommandId::ClearDrawing));
    EXPECT_FALSE(IsEnabled(CommandId::SaveDrawing));
    Doc().GetDrawList().Add(CDraw{});
    EXPECT_TRUE(IsEnabled(CommandId::ClearDrawing));
    EXPECT_TRUE(IsEnabled(CommandId::SaveDrawing));
}

TEST_F(CommandStates, ProbeCalibrationNeedsAFreeMachine) {
    const State* states[] = {&idle, &busy, &teach, &offline, &running};
    for (const State* state : states) {
        Enter(*state);
        EXPECT_EQ(IsEnabled(CommandId::ProbeCalibration), state == &idle) << state->name;
    }
}

// While all the program's tools are shown, nothing that edits or adds a tool or a step is open.
TEST_F(CommandStates, ShowingAllToolsHoldsTheToolAndStepCommands) {
    const CommandId held[] = {CommandId::Circle, CommandId::Comment, CommandId::CircleTool,
                              CommandId::TestTool, CommandId::ShowEdges};
    for (const CommandId id : held)
        ASSERT_TRUE(IsEnabled(id)) << Phrase{id}.Name();
    Command(CommandId::ShowAllTools);
    ASSERT_TRUE(Doc().IsShowAllTools());
    for (const CommandId id : held)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " with all tools shown";
    EXPECT_TRUE(IsEnabled(CommandId::ShowAllTools)) << "to leave it again";
    Command(CommandId::ShowAllTools);
    for (const CommandId id : held)
        EXPECT_TRUE(IsEnabled(id)) << Phrase{id}.Name();
}

// The image view's own commands: the annotation tools, the CAD overlay, the camera's properties,
// mail, video and the drawn figure's editor, asked through the menus' own actions.
TEST_F(CommandStates, TheImageViewsCommandsFollowThePictureAndTheToolInHand) {
    const State text{"text tool", [] { Doc().SetDrawMode(DrawModeOf(AnnotationKind::Text)); }};
    const State cad{"CAD overlay", [] { Doc().SetImageMode(ImageMode::CadOverlay); }};
    const State file{"picture from a file",
                     [] { Settings().system.imageSource = ImageSource::File; }};
    const State allShown{"all tools shown", [] { Doc().SetShowAllTools(true); }};
    const std::vector<const State*> states = {&idle,    &busy, &text, &teach,
                                              &offline, &cad,  &file, &allShown};
    // idle, line tool, text tool, teach, offline, CAD overlay, picture from a file, all shown
    const std::vector<Row> rows = {
        // Any drawing tool may be taken while one is in hand: that puts it down. All of them
        // draw over all the program's tools.
        {CommandId::DrawText, {true, true, true, false, true, false, true, true}},
        {CommandId::DrawLine, {true, true, true, false, true, false, true, true}},
        {CommandId::DrawArrow, {true, true, true, false, true, false, true, true}},
        // Only over the camera's picture, with the view free or the overlay on to take it off.
        {CommandId::CadOverlay, {true, false, false, false, false, true, false, false}},
        {CommandId::ImageProperties, {true, true, true, true, true, true, true, true}},
        {CommandId::MeasureBall, {true, true, true, false, true, true, true, true}},
        {CommandId::BallCalibration, {true, true, true, false, true, true, true, true}},
        // No mail option and no camera that records video.
        {CommandId::MailImage, {false, false, false, false, false, false, false, false}},
        {CommandId::SaveVideo, {false, false, false, false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(row.enabled.size(), states.size()) << Phrase{row.id}.Name();
        for (std::size_t i = 0; i < states.size(); ++i) {
            Enter(*states[i]);
            app.Commands().Refresh();
            EXPECT_EQ(app.Commands().ActionOf(row.id).isEnabled(), row.enabled[i])
                << Phrase{row.id}.Name() << " " << states[i]->name;
        }
    }
    Enter(idle);
    app.Commands().Refresh();

    // Marks: the text tool in hand, the overlay on, a camera there.
    EXPECT_TRUE(app.Commands().ActionOf(CommandId::ImageProperties).isChecked());
    Enter(text);
    app.Commands().Refresh();
    EXPECT_TRUE(app.Commands().ActionOf(CommandId::DrawText).isChecked());
    EXPECT_FALSE(app.Commands().ActionOf(CommandId::DrawLine).isChecked());
    Enter(cad);
    app.Commands().Refresh();
    EXPECT_TRUE(app.Commands().ActionOf(CommandId::CadOverlay).isChecked());
}

// Delete, Edit and Move act on annotations already drawn; Edit Drawing on a drawn point, line,
// arc or circle that is selected.
TEST_F(CommandStates, TheAnnotationAndDrawingEditorsNeedSomethingToEdit) {
    const CommandId onAnnotations[] = {CommandId::DeleteAnnotation, CommandId::EditAnnotation,
                                       CommandId::MoveAnnotation};
    for (const CommandId id : onAnnotations)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name();
    CDrawText annotation;
    annotation.text = "A1";
    Doc().GetAnnotations().AddTail(annotation);
    for (const CommandId id : onAnnotations)
        EXPECT_TRUE(IsEnabled(id)) << Phrase{id}.Name();
    Enter(teach);
    for (const CommandId id : onAnnotations)
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " in a teach";

    Enter(idle);
    EXPECT_FALSE(IsEnabled(CommandId::EditDrawing)) << "nothing selected";
    for (const EntityType type : {EntityType::Tool, EntityType::Point, EntityType::Line,
                                  EntityType::Arc, EntityType::Circle, EntityType::Ellipse}) {
        Doc().GetDrawList().Clear();
        CDraw figure;
        figure.m_wType = type;
        Doc().GetDrawList().Add(figure);
        Doc().SetSelectedDrawing(0);
        const auto code = static_cast<int>(type);
        EXPECT_EQ(IsEnabled(CommandId::EditDrawing), code >= 4 && code <= 7) << code;
    }
    Doc().SetSelectedDrawing(1);
    EXPECT_FALSE(IsEnabled(CommandId::EditDrawing)) << "beyond the drawing";
}

}  // namespace
}  // namespace kep
