// The operation modes, the measuring wizard and the picture across the whole window, through the
// real window's commands.
#include <gmock/gmock.h>

#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <map>

#include "app/frames/main_frame.h"
#include "app/frames/panes/child_frame.h"
#include "app/frames/panes/page_tabs.h"
#include "app/imageview/image_view.h"
#include "app/shell/devices.h"
#include "app/ui/commands/command_router.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/step_kind.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/profile.h"
#include "sim/literals.h"
#include "sim/renderer.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

// Production mode takes a text program like this one. The refusal test compares only its number of
// lines before and after.
constexpr std::string_view kTextProgram = "PROGRAM\r\nDIM WIDTH AS DOUBLE\r\nWIDTH=0.5\r\nEND\r\n";

/// The tick or dot of the command's menu entry.
bool IsMarked(CommandId id) {
    // The marks are brought up to date first, so that the answer is for the state as it is now,
    // even when a test changed it without a command.
    CommandRouter& commands = Application::Instance().Commands();
    commands.Refresh();
    return commands.ActionOf(id).isChecked();
}

class OperationModes : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 5000}); }

    static CMainFrame& Frame() { return App().MainFrame(); }

    // The titles are joined in menu bar order, so a comparison catches a menu that moved as well
    // as one that is missing or extra.
    static std::string Titles() {
        QStringList titles;
        for (const QAction* title : Frame().menuBar()->actions())
            titles << title->text();
        return titles.join(' ').toStdString();
    }

    static Rect PlaceOf(Pane pane) { return Frame().GetFrame(pane)->Placement(); }
};

// Goes from Edit to Production to Matrix and back in one running program. The titles and the image
// placement taken at the start are the reference for the later steps.
TEST_F(OperationModes, EachModeHasItsOwnMenusPanesAndPageTabs) {
    const std::string editTitles = Titles();
    const Rect editImage = PlaceOf(Pane::Image);
    // The program must start in Edit mode, or the titles and placement just taken would not be
    // those of editing.
    ASSERT_TRUE(IsMarked(CommandId::EditMode));

    Command(CommandId::ProductionMode);
    EXPECT_EQ(Settings().general.mode, OperationMode::Production);
    EXPECT_EQ(Titles(), "File Output Control Video Setup Help");
    EXPECT_FALSE(Frame().IsMainToolBarShown()) << "production shows no main toolbar";
    EXPECT_NE(PlaceOf(Pane::Image), editImage);
    EXPECT_TRUE(IsMarked(CommandId::ProductionMode));
    EXPECT_FALSE(IsMarked(CommandId::EditMode));

    Command(CommandId::MatrixMode);
    EXPECT_EQ(Settings().general.mode, OperationMode::Matrix);
    EXPECT_EQ(Settings().system.page, Page::Result);
    // Matrix is entered straight from Production, and its titles differ from those above by the
    // Tool menu alone, so menus left over from the earlier mode would show.
    EXPECT_EQ(Titles(), "File Tool Output Control Video Setup Help");
    EXPECT_EQ(Doc().FindView<CPanelPage>()->count(), 1) << "the results page alone";
    EXPECT_TRUE(IsMarked(CommandId::MatrixMode));

    Command(CommandId::EditMode);
    EXPECT_EQ(Settings().general.mode, OperationMode::Edit);
    EXPECT_EQ(Titles(), editTitles);
    EXPECT_GT(Doc().FindView<CPanelPage>()->count(), 1);

    // Off line no mode is marked, and each can still be chosen.
    Engine().EnableOffline(true);
    EXPECT_FALSE(IsMarked(CommandId::EditMode));
    EXPECT_TRUE(IsEnabled(CommandId::ProductionMode));
}

// Editing is refused first and allowed second, with the same text program open, so the two
// outcomes can be told apart by its line count.
TEST_F(OperationModes, EditModeRefusedBySupervisorLeavesModeProgramAndWindowAsTheyWere) {
    Command(CommandId::ProductionMode);
    ASSERT_TRUE(Engine().OpenTextProgram(home.Write("Program/plate.txt", kTextProgram)));
    const int lines = Engine().GetTextProgramTotal();
    // With no lines the later comparison would be 0 with 0 and would prove nothing.
    ASSERT_GT(lines, 0);
    const std::string titles = Titles();
    const Rect image = PlaceOf(Pane::Image);
    // A password alone does not bring up the prompt: it is asked for while supervisorOpen is
    // false, and the second half of the test passes with the same password and no prompt.
    ASSERT_TRUE(Settings().passwords.forSupervisor.Set("BOSS"));
    Settings().passwords.supervisorOpen = false;

    // The answer is queued before the command, because the prompt opens while the command is still
    // running.
    dialogs.Expect([](WindowDriver& prompt) { prompt.Cancel(); });
    Command(CommandId::EditMode);
    EXPECT_EQ(Settings().general.mode, OperationMode::Production);
    EXPECT_EQ(Engine().GetTextProgramTotal(), lines);
    EXPECT_EQ(Titles(), titles);
    EXPECT_EQ(PlaceOf(Pane::Image), image);

    // Let in, editing forgets the text program.
    Settings().passwords.supervisorOpen = true;
    Command(CommandId::EditMode);
    EXPECT_EQ(Settings().general.mode, OperationMode::Edit);
    EXPECT_EQ(Engine().GetTextProgramTotal(), 0);
}

// On the disk as soon as it changes: a kill must not take the operator back to another mode.
TEST_F(OperationModes, TheModeIsOnTheDiskAsSoonAsItChanges) {
    // Opens the file anew at each call, so the value comes from the disk and not from the settings
    // in memory. The -1 is the answer for a missing entry.
    const auto saved = [this] {
        return Profile{home / "Settings/kep.ini"}.GetInt("General", "Mode", -1);
    };
    Command(CommandId::ProductionMode);
    EXPECT_EQ(saved(), static_cast<int>(OperationMode::Production));
    Command(CommandId::MatrixMode);
    EXPECT_EQ(saved(), static_cast<int>(OperationMode::Matrix));
    Command(CommandId::EditMode);
    EXPECT_EQ(saved(), static_cast<int>(OperationMode::Edit));
}

// The holes lie 15 - 9 = 6 mm apart in x and 12 - 4 = 8 mm apart in y, so their middles are 10 mm
// apart.
constexpr PartPoint kHole{9.0_mm, 4.0_mm};
constexpr PartPoint kOtherHole{15.0_mm, 12.0_mm};

class BuildingWizard : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kHole, 2.0_mm).Hole(kOtherHole, 2.0_mm)});
    }

    /// A double click on the Circle tool laid over the hole, in the picture.
    void PickHole(PartPoint hole) {
        Window().Command(CommandId::CircleTool);
        AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, hole);
        CImageView& image = *Doc().FindView<CImageView>();
        // The tool's position is in picture pixels, while a mouse event needs a place in the
        // view's client area. Both coordinates are converted, or the click would miss the tool
        // whenever the picture is scaled or scrolled.
        const Point tool = Engine().GetToolPos();
        QTest::mouseDClick(&image.Client(), Qt::LeftButton, {},
                           {image.ImageToClientX(tool.x), image.ImageToClientY(tool.y)});
    }
};

// The wizard's command is a switch: the first press starts picking, the second ends it even with a
// hole already picked.
TEST_F(BuildingWizard, ASecondPressLeavesTheWizardAndGivesTheStripBack) {
    Command(CommandId::BuildingWizard);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Pick);
    EXPECT_EQ(Engine().GetMaskArraySize(), 5);
    EXPECT_TRUE(Engine().IsInTeachMask(KindBit::Area));
    EXPECT_FALSE(Engine().IsInTeachMask(KindBit::Frame));
    EXPECT_TRUE(Strip().IsShown(TextId::Measure));
    EXPECT_FALSE(Strip().IsEnabled(TextId::Measure)) << "nothing is picked yet";
    EXPECT_TRUE(IsMarked(CommandId::BuildingWizard));

    PickHole(kHole);
    ASSERT_EQ(Engine().GetTotal(), 2) << "the first tool, and the zero point on it";
    // A line is selected on purpose, so that the empty selection found below shows that leaving
    // the wizard clears it.
    Doc().SelectLine(0);
    Command(CommandId::BuildingWizard);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_FALSE(Strip().IsShown(TextId::Measure));
    EXPECT_TRUE(Doc().GetSelectedLines().empty());
    EXPECT_FALSE(IsMarked(CommandId::BuildingWizard));
}

TEST_F(BuildingWizard, TwoHolesPickedInThePictureGiveTheirDistance) {
    Command(CommandId::BuildingWizard);
    PickHole(kHole);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Pick) << "the wizard goes on picking";
    PickHole(kOtherHole);
    // Each picked hole is kept as a name until a measurement uses it. Two names are enough for a
    // distance but not for a slot.
    ASSERT_EQ(Engine().GetNameArraySize(), 2);
    EXPECT_TRUE(Strip().IsEnabled(TextId::Measure));
    EXPECT_TRUE(IsEnabled(CommandId::MeasureDistance));
    EXPECT_FALSE(IsEnabled(CommandId::MeasureSlot)) << "a slot needs four";

    // Counted here instead of written out, because the first pick adds the zero point besides its
    // own tool step.
    const int before = Engine().GetTotal();
    dialogs.Expect([](WindowDriver& setup) {
        EXPECT_EQ(setup.Title(), "Measure Distance");
        setup.Ok();
    });
    Command(CommandId::MeasureDistance);
    ASSERT_EQ(Engine().GetTotal(), before + 1);
    const CItem& distance = *Engine().GetItem(Engine().GetTotal() - 1);
    EXPECT_EQ(distance.m_wKind, StepKind::MeasureDistance);
    // The expected value is the hypotenuse of 6 and 8 mm, that is 10 mm. The margin of 0.02 mm
    // leaves room for finding the circles in pixels.
    EXPECT_NEAR(distance.m_dValue[0], std::hypot(6.0_mm, 8.0_mm), 0.02_mm);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Pick) << "and goes on for the next step";
    // The measurement has used up both names, so the next one starts from an empty list.
    EXPECT_EQ(Engine().GetNameArraySize(), 0);
}

// Has no SetUp of its own, because one test needs a still picture from a file and the other a live
// camera.
class MaximizedImage : public ProgramTest {};

TEST_F(MaximizedImage, TheStillPictureTakesTheWindowAndGivesItBack) {
    Start({.model = 30});
    const std::filesystem::path file = home / "Image" / "hole.bmp";
    std::filesystem::create_directories(file.parent_path());
    // A rendered hole is written as a real file, so that the picture comes in through the Open
    // command and its file dialog.
    ASSERT_TRUE(CLeadImage{Render(Part{}.Hole({}, 2.0_mm), Optics{}, Viewpoint{})}.Save(file));
    desktop.WillChoose(file);
    Command(CommandId::OpenImage);
    // A live source would put the command under the conditions tested further down, so the still
    // picture must really be in use.
    ASSERT_FALSE(Settings().IsLiveSource());
    CMainFrame& frame = App().MainFrame();
    const Rect normal = frame.GetFrame(Pane::Image)->Placement();
    ASSERT_TRUE(frame.IsViewFrameShown(Pane::Program));

    Command(CommandId::MaximizeImage);
    EXPECT_TRUE(Doc().IsImageMaximized());
    const Rect maximized = frame.GetFrame(Pane::Image)->Placement();
    EXPECT_GT(maximized.Width(), normal.Width());
    EXPECT_GT(maximized.Height(), normal.Height());
    // The width must match the window's central area exactly, while the height is only required to
    // grow.
    EXPECT_EQ(maximized.Width(), frame.centralWidget()->width());
    EXPECT_FALSE(frame.IsViewFrameShown(Pane::Program));
    EXPECT_TRUE(IsMarked(CommandId::MaximizeImage));

    Command(CommandId::MaximizeImage);
    EXPECT_FALSE(Doc().IsImageMaximized());
    EXPECT_EQ(frame.GetFrame(Pane::Image)->Placement(), normal);
    EXPECT_TRUE(frame.IsViewFrameShown(Pane::Program));
}

TEST_F(MaximizedImage, ALiveCameraMustScaleItsPicture) {
    Start({.model = 3000, .simulated = true});
    ASSERT_TRUE(Settings().IsLiveSource());
    EXPECT_TRUE(IsEnabled(CommandId::MaximizeImage)) << "the simulated camera draws itself";
    // The camera stays the same and only the image mode changes, so the mode alone turns the
    // command off.
    Doc().SetImageMode(ImageMode::OverlayImage);
    EXPECT_FALSE(IsEnabled(CommandId::MaximizeImage));
}

/// A live camera that answers the adjustments it is given, and records what it is told to save.
class AnsweringCamera : public CVision {
public:
    explicit AnsweringCamera(std::map<int, int> answers) : answers{std::move(answers)} {}

    int GetType() const override { return CameraType::Capture; }
    int GetAdjustment(CameraAdjustment what) const override {
        // An adjustment that is not in the map answers 0, so a camera started with an empty map
        // claims none of the abilities asked about.
        const auto answer = answers.find(static_cast<int>(what));
        return answer == answers.end() ? 0 : answer->second;
    }
    // Writes no file. It reports success and keeps the name and seconds for the test to compare.
    bool SaveFile(const std::filesystem::path& file, int seconds) override {
        saved.emplace_back(file, seconds);
        return true;
    }

    // Open to the tests, which change it while the program runs. Each question is looked up
    // afresh, so a change counts from the next one.
    std::map<int, int> answers;
    std::vector<std::pair<std::filesystem::path, int>> saved;
};

/// Starts the program on that camera alone.
class OnOwnCamera : public ProgramTest {
protected:
    AnsweringCamera& StartWith(std::map<int, int> answers) {
        // The program owns the camera, so the test keeps only a plain pointer, valid as long as
        // the program holds its devices. The lambda captures local variables by reference and
        // therefore has to run before Start returns.
        AnsweringCamera* camera = nullptr;
        Start({.options = {.splash = false, .devices = [&] {
                               auto made = std::make_unique<AnsweringCamera>(std::move(answers));
                               // Taken before the move below, which leaves the unique_ptr empty.
                               camera = made.get();
                               return Devices{std::make_unique<CMotion>(), std::move(made)};
                           }}});
        // Makes sure that the answers a test changes are those of the camera the program asks.
        EXPECT_EQ(&App().Camera(), camera);
        return *camera;
    }
};

// The adjustments as plain numbers, since the answers map is keyed by int.
constexpr int kRecords = static_cast<int>(CameraAdjustment::RecordsVideo);
constexpr int kRecording = static_cast<int>(CameraAdjustment::SwitchesInputOnly);
constexpr int kScaledByView = static_cast<int>(CameraAdjustment::ScaledByView);
constexpr int kKeepsInPlace = static_cast<int>(CameraAdjustment::KeepsLivePictureInPlace);

// Stop needs three things at once: a live camera, kRecording and kRecords. Each is taken away in
// turn while the other two hold, so each refusal has a single cause.
TEST_F(OnOwnCamera, StopEndsTheLiveCamerasRecordingWithAnEmptyName) {
    AnsweringCamera& camera = StartWith({{kRecords, 1}, {kRecording, 1}});
    camera.Live(false);
    EXPECT_FALSE(IsEnabled(CommandId::StopVideo)) << "nothing records while not live";
    camera.Live(true);
    camera.answers[kRecording] = 0;
    EXPECT_FALSE(IsEnabled(CommandId::StopVideo));
    camera.answers[kRecording] = 1;
    camera.answers[kRecords] = 0;
    EXPECT_FALSE(IsEnabled(CommandId::StopVideo)) << "a camera that cannot record";
    camera.answers[kRecords] = 1;
    Command(CommandId::StopVideo);
    // Exactly one call is expected, with an empty path and -1 seconds, which is how the program
    // tells the camera to stop.
    EXPECT_THAT(camera.saved, testing::ElementsAre(std::pair{std::filesystem::path{}, -1}));
}

// Goes through three states: neither answer set refuses, kScaledByView alone allows, and
// kKeepsInPlace added to it refuses again, so the last one outweighs the scaling.
TEST_F(OnOwnCamera, ALivePictureFillsTheWindowOnlyWhenTheViewScalesIt) {
    AnsweringCamera& camera = StartWith({});
    ASSERT_TRUE(Settings().IsLiveSource());
    EXPECT_FALSE(IsEnabled(CommandId::MaximizeImage)) << "a plain camera's picture is not scaled";
    camera.answers[kScaledByView] = 1;
    EXPECT_TRUE(IsEnabled(CommandId::MaximizeImage));
    camera.answers[kKeepsInPlace] = 1;
    EXPECT_FALSE(IsEnabled(CommandId::MaximizeImage)) << "the camera keeps its picture in place";
}

}  // namespace
}  // namespace kep
