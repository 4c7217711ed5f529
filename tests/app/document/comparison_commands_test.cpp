/*
 * Drives the commands that compare the camera's picture with another one, through the running
 * program, and checks the document's image mode, the camera, the panes and the operator's
 * messages. A test first queues the answers to the file chooser and the dialogs, then sends the
 * command that will use them. Sending the same command again leaves the mode it started. The
 * fixtures differ in the machine behind the commands: the plain simulated one, one whose camera
 * records what it is told, one whose camera answers differently about clearing, and one with a
 * window of known size. The chosen picture carries a single coloured pixel, so a test can follow
 * it from the file to the document, the camera or the screen.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/frames/panes/child_frame.h"
#include "app/shell/devices.h"
#include "app/shell/main_app.h"
#include "app/ui/commands/command_router.h"
#include "app/views/image_library_view.h"
#include "devbase/vision/vision.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// The three channels all differ, so a picture with red and blue exchanged would not pass for the
// right one.
const Color kMark{10, 200, 30};

// Holds the two answers that the comparison commands ask for: which file, and which source. Both
// helpers only queue an answer, so they may be called in either order, but before the command.
class ComparisonCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    /// A small picture with one marked pixel, in a file the operator is about to choose.
    std::filesystem::path PictureFile() {
        // 8 by 4 pixels in 24 bits. A test can tell this picture from a camera frame by its size
        // alone.
        Picture picture{{8, 4}, 24};
        picture.SetColor(2, 1, kMark);
        const std::filesystem::path file = home / "part.bmp";
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // has a path to return.
        EXPECT_TRUE(CLeadImage{picture}.Save(file));
        desktop.WillChoose(file);
        return file;
    }

    /// Answers the picture dialog: from a file, or from the camera.
    void ExpectSource(bool fromFile, const std::string& density = "1", bool changeOffset = false) {
        // The values are captured by copy because the answer is given later, when the command
        // opens its dialog and this method has long returned.
        dialogs.Expect([fromFile, density, changeOffset](WindowDriver& dialog) {
            dialog.Click(fromFile ? Id::FromBitmapFile : Id::FromLiveImage);
            dialog.Type(Id::Density, density);
            dialog.SetChecked(Id::ChangeOffset, changeOffset);
            dialog.Ok();
        });
    }

    static bool OffsetWindowShown() {
        return App().MainFrame().IsToolWindowVisible(ToolWindowKind::OverlayOffset);
    }
};

/// Tells which views of the live picture it was asked for, and shows them as the camera does.
/// Its own way back to the live view, from a stop, is not counted as asked.
class ViewRecordingCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;

    // Two limits on purpose: any view from ViewLive upwards becomes the current one, but only
    // those above ViewLive are recorded. Activities below ViewLive go to the base class without a
    // trace here.
    void Start(CameraActivity activity) override {
        if (activity > CameraActivity::ViewLive)
            started.push_back(activity);
        if (activity >= CameraActivity::ViewLive)
            view = activity;
        CSimCamera::Start(activity);
    }
    void Stop(CameraActivity activity) override {
        // Records the request but leaves the current view alone. That changes only in Start, so a
        // test sees the live view again once Start has been called with ViewLive.
        if (activity >= CameraActivity::ViewLive)
            stopped.push_back(activity);
        CSimCamera::Stop(activity);
    }
    bool SetReferenceImage(const PictureView& picture) override {
        // Keeps a 24-bit picture of its own, so that a test can ask for size and colours after the
        // command is over.
        reference = Picture{picture, 24};
        return CSimCamera::SetReferenceImage(picture);
    }

    // Both lists grow in call order until a test clears them. ViewLive is never in this one.
    std::vector<CameraActivity> started;
    std::vector<CameraActivity> stopped;
    /// What the camera shows now.
    CameraActivity view = CameraActivity::ViewLive;
    Picture reference;
};

/// The comparisons on a simulated machine whose camera is a `CameraType`.
template <class CameraType>
class ComparisonsWith : public ComparisonCommands {
protected:
    void SetUp() override {
        StartOptions options{.splash = false};
        // The stage is made first because the camera's constructor takes a reference to it. Moving
        // the pointer into Devices does not move the stage itself, so that reference stays good.
        // Members are destroyed in reverse order, so the camera goes before the stage.
        options.devices = [] {
            auto stage = std::make_unique<SimStage>();
            auto camera = std::make_unique<CameraType>(*stage);
            return Devices{.motion = std::move(stage), .camera = std::move(camera)};
        };
        Start({.model = 3000, .simulated = true, .options = std::move(options)});
    }
};

// Runs the comparisons with the recording camera, to see what the program asks of a camera that
// shows the comparison itself.
class SelfDrawingCamera : public ComparisonsWith<ViewRecordingCamera> {
protected:
    static ViewRecordingCamera& Camera() {
        // The cast is to a reference, so a camera of another type throws std::bad_cast here
        // instead of giving a null pointer to the test.
        return dynamic_cast<ViewRecordingCamera&>(App().Camera());
    }
};

TEST_F(SelfDrawingCamera, IsToldToOverlayToSubtractAndToShowLiveAgain) {
    ViewRecordingCamera& camera = Camera();
    using enum CameraActivity;

    PictureFile();
    ExpectSource(true, "0", true);
    Command(CommandId::OverlayImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::OverlayImage);
    // The list holds the whole history since the start, so this also shows that no other view was
    // asked for on the way.
    EXPECT_THAT(camera.started, testing::ElementsAre(ViewOverlaid));
    EXPECT_EQ(camera.reference.GetSize(), (Size{8, 4}));
    EXPECT_EQ(camera.reference.ColorAt(2, 1), kMark);
    EXPECT_TRUE(OffsetWindowShown());
    Command(CommandId::OverlayImage);
    // The overlay is ended by a stop of ViewLive, not of ViewOverlaid.
    EXPECT_THAT(camera.stopped, testing::ElementsAre(ViewLive));
    EXPECT_FALSE(OffsetWindowShown());

    ExpectSource(false, "0", true);
    Command(CommandId::SubtractImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Subtract);
    EXPECT_THAT(camera.started, testing::ElementsAre(ViewOverlaid, ViewDifference));
    // With the live image as source, the reference is a full camera frame and not the 8 by 4
    // picture of the overlay before.
    EXPECT_EQ(camera.reference.GetSize(), camera.GetImageSize());
    EXPECT_TRUE(OffsetWindowShown());

    // The comparison takes over from the subtraction, and the camera shows its own picture.
    ExpectSource(true);
    PictureFile();
    Command(CommandId::CompareImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::Compare);
    EXPECT_THAT(camera.stopped, testing::ElementsAre(ViewLive, ViewLive));
    EXPECT_FALSE(OffsetWindowShown());
    Command(CommandId::CompareImage);
    // Leaving the comparison asks nothing more of the camera: the counts stay at the two starts
    // and two stops made by the overlay and the subtraction.
    EXPECT_EQ(camera.started.size(), 2u);
    EXPECT_EQ(camera.stopped.size(), 2u);
}

TEST_F(SelfDrawingCamera, BlinksItsVideoWithTheComparisonPictureUntilTheBlinkEnds) {
    ViewRecordingCamera& camera = Camera();
    using enum CameraActivity;
    PictureFile();
    ExpectSource(true);
    Command(CommandId::OverlayImage);
    ASSERT_EQ(camera.view, ViewOverlaid);
    // A change of comparison that is refused leaves the overlay on the camera.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::SubtractImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::OverlayImage);
    EXPECT_EQ(camera.view, ViewOverlaid);
    Command(CommandId::OverlayImage);
    // Emptied so that the checks below can only be met by what the blink itself sends, the
    // reference picture included.
    camera.reference = {};
    camera.started.clear();
    camera.stopped.clear();

    // With a reference selected, the blink takes the comparison picture left by the overlay and
    // does not ask for a source. The only dialog to answer is the one for the time.
    Doc().SetReferenceSelected(true);
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "0.05");
        input.Ok();
    });
    Command(CommandId::BlinkImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Blink);
    EXPECT_EQ(camera.reference.GetSize(), (Size{8, 4}));
    EXPECT_EQ(camera.reference.ColorAt(2, 1), kMark);
    // The blink begins with the live picture, and the reference comes at a later tick.
    EXPECT_EQ(camera.view, ViewLive);
    // qWaitFor keeps the event loop running, which lets the blink go on, and returns as soon as
    // the condition holds. The 2000 ms are only the limit for a failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera.view == ViewReference; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera.view == ViewLive; }, 2000));
    EXPECT_EQ(camera.started.front(), ViewReference);
    EXPECT_EQ(camera.stopped.front(), ViewLive);

    // Waits for the reference to be on show, so that the command has to bring the live picture
    // back itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera.view == ViewReference; }, 2000));
    Command(CommandId::BlinkImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_EQ(camera.view, ViewLive);
    const std::size_t starts = camera.started.size();
    // 200 ms are four intervals of 0.05 s, enough for a blink still running to add to the count.
    QTest::qWait(200);
    EXPECT_EQ(camera.started.size(), starts) << "the blink went on";
    EXPECT_EQ(camera.view, ViewLive);

    // A mode that is dropped without the blink command, as a capture does, ends the blink at the
    // next tick, with the camera's picture shown.
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "0.05");
        input.Ok();
    });
    Command(CommandId::BlinkImage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera.view == ViewReference; }, 2000));
    Doc().SetImageMode(ImageMode::None);
    EXPECT_TRUE(QTest::qWaitFor([&] { return camera.view == ViewLive; }, 2000));
    const std::size_t startsAfterDrop = camera.started.size();
    QTest::qWait(200);
    EXPECT_EQ(camera.started.size(), startsAfterDrop) << "the blink went on";
}

TEST_F(ComparisonCommands, OverlayLaysTheChosenPictureOverTheCameraAndASecondPressLeavesIt) {
    ASSERT_TRUE(IsEnabled(CommandId::OverlayImage));
    PictureFile();
    ExpectSource(true, "3");
    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::OverlayImage);
    EXPECT_EQ(Doc().GetOverlayLevel(), 3);
    const CLeadImage& comparison = Doc().GetComparisonImage();
    ASSERT_EQ(comparison.GetSize(), (Size{8, 4}));
    EXPECT_EQ(comparison.GetPicture().ColorAt(2, 1), kMark);
    EXPECT_TRUE(IsEnabled(CommandId::OverlayImage));
    EXPECT_FALSE(OffsetWindowShown()) << "the offset was not to be changed";

    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);

    // Refused, it does not start.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);

    // A picture cut short is named, and it does not start either.
    const std::filesystem::path cut = home / "cut.bmp";
    // A BMP file begins with a 14-byte file header and an information header of usually 40 bytes.
    // Forty bytes in all therefore end inside the second header, before any pixel.
    home.Write(cut, home.Read(home / "part.bmp").substr(0, 40));
    // Takes away whatever was reported so far, because the check below accepts exactly one
    // message.
    desktop.TakeMessages();
    desktop.WillChoose(cut);
    ExpectSource(true, "3");
    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre("Fail to open: " + cut.string() +
                                     ": the picture is cut short or damaged"));
}

/// A camera whose frames the main window copies into the view.
class CopiedCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;
    int GetClearType() const override { return 10; }
};

using CopiedCameraComparison = ComparisonsWith<CopiedCamera>;

// A system with a camera blinks against the live picture, never a frozen frame of it.
TEST_F(CopiedCameraComparison, TheBlinkAlternatesWithTheLivePicture) {
    // Checked before the blink as well, so that the same check afterwards shows that the blink
    // left the source alone.
    ASSERT_TRUE(Settings().IsLiveSource());
    PictureFile();
    ExpectSource(true);
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "0.5");
        input.Ok();
    });
    Command(CommandId::BlinkImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Blink);
    EXPECT_TRUE(Settings().IsLiveSource()) << "no frame was captured";
    Command(CommandId::BlinkImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
}

TEST_F(ComparisonCommands, AReferenceServesTheBlinkWithoutAskingAndTheBlinkHasAShortestTime) {
    PictureFile();
    ExpectSource(true);
    Command(CommandId::ReferenceImage);
    ASSERT_TRUE(Doc().IsReferenceSelected());

    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Enter Blinking Time (Seconds)");
        input.Type(Id::Value, "0.01");
        input.Ok();
    });
    Command(CommandId::BlinkImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::Blink);
    // The 0.01 s typed above is below the shortest time, so the document holds 0.03 s instead.
    EXPECT_DOUBLE_EQ(Doc().GetBlinkInterval(), 0.03);
    EXPECT_FALSE(IsEnabled(CommandId::ReferenceImage));

    Command(CommandId::BlinkImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    Command(CommandId::ReferenceImage);
    EXPECT_FALSE(Doc().IsReferenceSelected());
}

TEST_F(ComparisonCommands, SubtractingTheCamerasOwnFrameLeavesNothing) {
    ExpectSource(false);
    Command(CommandId::SubtractImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Subtract);
    const Picture& difference = Doc().GetDifferenceImage().GetPicture();
    // An empty difference would also count no lit pixels, so its presence and its size are settled
    // before counting.
    ASSERT_FALSE(difference.IsEmpty());
    ASSERT_EQ(difference.GetSize(), App().Camera().GetImageSize());
    int lit = 0;
    for (int y = 0; y < difference.Height(); ++y)
        for (int x = 0; x < difference.Width(); ++x)
            lit += difference.ColorAt(x, y) != Color{0, 0, 0} ? 1 : 0;
    EXPECT_EQ(lit, 0);

    // A grey picture cannot be taken from a colour frame.
    Command(CommandId::SubtractImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::None);
    // Puts an 8-bit picture straight into the document and marks it as the reference, so the
    // command finds it without a dialog and meets the camera's colour frame with it.
    Doc().GetComparisonImage().SetPicture(Picture{{8, 4}, 8});
    Doc().SetReferenceSelected(true);
    (void)desktop.TakeMessages();
    Command(CommandId::SubtractImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre("Two image have different color depths."));
}

class CompareMode : public ComparisonCommands {
protected:
    static constexpr Size kScreen{1280, 1024};

    // The window is given its size and the pending events are handled before a test begins, so the
    // placements it reads are those of the finished layout.
    void SetUp() override {
        Start({.model = 3000, .options = {.splash = false, .screen = kScreen}});
        App().MainFrame().showNormal();
        App().MainFrame().resize(kScreen.width, kScreen.height);
        QApplication::processEvents();
    }

    // The parameter type is written with its namespace because this method's name hides the
    // enumeration inside the class. In Pane::Image the name before the colons is looked up among
    // types and namespaces only, so calls can use the short form.
    static const CChildFrame& Pane(kep::Pane pane) { return *App().MainFrame().GetFrame(pane); }
    static Size Client() {
        const QWidget& client = *App().MainFrame().centralWidget();
        return {client.width(), client.height()};
    }
};

TEST_F(CompareMode, ShowsTheCamerasPictureAboveTheChosenOneAndLeavingRestoresTheLayout) {
    const Rect imageBefore = Pane(Pane::Image).Placement();
    ASSERT_FALSE(Pane(Pane::SecondImage).isVisible());
    // Starts from another zoom than the comparison uses, so the 1:1 zoom checked below must have
    // been set by the command.
    Settings().imageZoomIndex = kZoomToFit;
    ASSERT_TRUE(IsEnabled(CommandId::CompareImage));
    PictureFile();
    ExpectSource(true);
    Command(CommandId::CompareImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Compare);
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::CompareImage));

    const auto [width, height] = Client();
    EXPECT_TRUE(Pane(Pane::Image).isVisible());
    EXPECT_TRUE(Pane(Pane::SecondImage).isVisible());
    // The odd row goes to the upper pane's height: a client 901 high gives 451 here, and 450 as
    // the top of the lower pane.
    EXPECT_EQ(Pane(Pane::Image).Placement(), (Rect{0, 0, width, height - height / 2}));
    EXPECT_EQ(Pane(Pane::SecondImage).Placement(), (Rect{0, height / 2, width, height}));
    EXPECT_EQ(Settings().imageZoomIndex, kFullSizeZoom) << "compared at 1:1";
    EXPECT_DOUBLE_EQ(Settings().imageZoom, 1.0);
    EXPECT_FALSE(App().MainFrame().IsPixelDialogVisible());

    // The lower pane shows the chosen picture at its own size from its corner.
    auto& library = *Doc().FindView<CImage1View>();
    const QImage lower = library.widget()->grab().toImage();
    // At 1:1 from the corner, pixel (2, 1) of the picture is pixel (2, 1) of the widget. The black
    // neighbour shows that the mark is one pixel wide and not stretched.
    EXPECT_EQ(lower.pixelColor(2, 1), QColor(kMark.red, kMark.green, kMark.blue));
    EXPECT_EQ(lower.pixelColor(3, 1), QColor(Qt::black));
    Window().Screenshot("compare_mode");

    EXPECT_TRUE(IsEnabled(CommandId::CompareImage));
    Command(CommandId::CompareImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_EQ(Pane(Pane::Image).Placement(), imageBefore);
    EXPECT_FALSE(Pane(Pane::SecondImage).isVisible());

    // Refused, the comparison does not start and nothing moves.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::CompareImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_EQ(Pane(Pane::Image).Placement(), imageBefore);
    // So does a file chooser closed without a file.
    ExpectSource(true);
    // No file was queued this time, so the source dialog is accepted but the chooser after it
    // yields nothing.
    Command(CommandId::CompareImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_FALSE(Pane(Pane::SecondImage).isVisible());
}

TEST_F(ComparisonCommands, EnlargeFreezesTheFrameUnderTheMagnifier) {
    Command(CommandId::EnlargeImage);
    ASSERT_TRUE(Doc().IsEnlargeMode());
    EXPECT_FALSE(Doc().GetEnlargeImage().IsEmpty());
    // The picture under the magnifier is a whole camera frame, not just the part being enlarged.
    EXPECT_EQ(Doc().GetEnlargeImage().GetSize(), App().Camera().GetImageSize());
    EXPECT_TRUE(IsEnabled(CommandId::EnlargeImage));
    Command(CommandId::EnlargeImage);
    EXPECT_FALSE(Doc().IsEnlargeMode());
}

}  // namespace
}  // namespace kep
