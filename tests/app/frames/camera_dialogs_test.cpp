/*
 * Drives the windows that adjust a camera and checks what reaches the camera, what is stored in
 * the video settings and what a cancel undoes. Most tests use a fake camera that keeps its
 * settings in a map under their plain numbers, so a test can prepare or inspect any of them
 * directly. One fixture builds the modal dialogs itself, while another puts the fake into the
 * engine's live slot and goes through the program's commands. What a modal dialog is to be put
 * through is queued with dialogs.Expect before the call that opens it. The last test uses the
 * simulated camera instead and measures the grey of its picture.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QSlider>

#include <map>
#include <vector>

#include "app/frames/machine/camera_dialogs.h"
#include "app/frames/main_frame.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "sim/sim_camera.h"
#include "tests/kit/app/camera_grey.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/shown_labels.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Keeps whatever it is told, and answers 0 for the rest. Reset goes back to `factory`, and white
/// balance sets the gains to 7, 8 and 9.
class AdjustableCamera : public CVision {
public:
    int GetType() const override { return type; }
    int GetClearType() const override { return kind; }
    bool IsColorImage() const override { return colour; }
    // A number that was never set reads as 0, so a test turns on a feature such as 65, 67 or 205
    // by storing it and leaves the others off by saying nothing.
    int GetAdjustment(CameraAdjustment what) const override {
        const auto found = values.find(static_cast<int>(what));
        return found == values.end() ? 0 : found->second;
    }
    void SetAdjustment(CameraAdjustment what, int value) override {
        // Number 60 acts as a trigger and not as a value: it overwrites the three gains under 3, 4
        // and 5 and leaves no entry of its own in the map.
        if (static_cast<int>(what) == 60) {
            values[3] = 7;
            values[4] = 8;
            values[5] = 9;
            return;
        }
        values[static_cast<int>(what)] = value;
    }
    // The whole map is replaced, not merged, so a setting that `factory` leaves out reads 0 after
    // a reset.
    void Reset() override { values = factory; }
    int GetInputTotal() const override { return 3; }

    int type = 10;
    int kind = CameraKind::Plain;
    bool colour = true;
    std::map<int, int> values;
    std::map<int, int> factory;
};

// Gives null when no widget has that name or when it is not a slider. Callers that use the result
// directly rely on the slider being there.
QSlider* SliderNamed(const WindowDriver& window, const char* name) {
    return qobject_cast<QSlider*>(window.Find(name));
}

// Setting the value alone does not count as a user's action in Qt, so the slider action is
// triggered after it to reach handlers that listen for either. The slider clamps the position to
// its range. A failed assertion here leaves only this helper, and the calling test goes on.
void Move(const WindowDriver& window, const char* name, int position) {
    QSlider* slider = SliderNamed(window, name);
    ASSERT_TRUE(slider) << name;
    slider->setValue(position);
    slider->triggerAction(QAbstractSlider::SliderMove);
}

// One visible widget of that name is enough, even if others that share it are hidden. A name that
// no widget has also gives false, so a negative check does not tell a hidden row from one that was
// never made.
bool IsShown(const WindowDriver& window, const char* name) {
    for (const QWidget* widget : window.Window().findChildren<QWidget*>(name)) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

/// A started program, for the language tables that the captions come from.
class CameraDialogs : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 30}); }

    AdjustableCamera camera;
    VIDEO_STRUCT video;
    std::vector<bool> switched;
    // Records the requests in order and does nothing else, so a test can compare the exact
    // sequence of live and frozen.
    LiveSwitch live = [this](bool on) { switched.push_back(on); };
};

TEST_F(CameraDialogs, TheSettingDialogMovesTheCameraAndCancelGivesItsValuesBack) {
    // Hue, saturation, brightness, contrast, sharpness.
    camera.values = {{0, 11}, {1, 12}, {2, 13}, {3, 14}, {6, 15}};
    // A copy, because the dialog changes the camera's own map while it is open.
    const std::map<int, int> opened = camera.values;
    // Starts from input 1 so that the later choice of 2, and its return to 1 on cancel, can both
    // be seen.
    camera.ChangeInput(1);
    dialogs.Expect([&](WindowDriver& window) {
        EXPECT_EQ(SliderNamed(window, "Brightness")->value(), 13);
        EXPECT_EQ(SliderNamed(window, "Brightness")->maximum(), 100);
        Move(window, "Brightness", 70);
        Move(window, "Hue", 5);
        EXPECT_EQ(camera.GetAdjustment(CameraAdjustment::Brightness), 70) << "at once";
        EXPECT_TRUE(ShowsLabel(window.Window(), "70"));
        window.Choose(EngineText::Camera, 2);
        EXPECT_EQ(camera.GetInput(), 2);
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("camera_setting_dialog");
        window.Cancel();
    });
    CCameraSettingDlg cancelled{camera, video, live};
    EXPECT_FALSE(cancelled.DoModal());
    EXPECT_EQ(camera.values, opened);
    EXPECT_EQ(camera.GetInput(), 1);
    // Cancel must leave the stored settings at their defaults, though the camera was moved in
    // between.
    EXPECT_EQ(video, VIDEO_STRUCT{});

    dialogs.Expect([&](WindowDriver& window) {
        Move(window, "Contrast", 40);
        window.Choose(EngineText::Camera, 0);
        window.Ok();
    });
    // The camera has its first values again, so only contrast and input differ now. Ok stores
    // every row and not just the moved one: brightness comes out as 13, not as the 70 of the
    // cancelled run.
    CCameraSettingDlg kept{camera, video, live};
    EXPECT_TRUE(kept.DoModal());
    EXPECT_EQ(video.input, 0);
    EXPECT_EQ(video.contrast, 40);
    EXPECT_EQ(video.brightness, 13);
    EXPECT_EQ(video.hue, 11);
    EXPECT_EQ(video.saturation, 12);
    EXPECT_EQ(video.sharpness, 15);
}

TEST_F(CameraDialogs, TheSettingDialogShowsOnlyTheRowsThatTheCameraHas) {
    camera.type = 4;
    dialogs.Expect([&](WindowDriver& window) {
        EXPECT_TRUE(IsShown(window, "Brightness"));
        EXPECT_FALSE(IsShown(window, "Sharpness"));
        // Freezing the picture hides the sliders and going live brings them back. These two clicks
        // give the false and true that are checked after the dialog closes.
        window.Click(TextId::Capture);
        EXPECT_FALSE(IsShown(window, "Brightness"));
        window.Click(Id::Live);
        EXPECT_TRUE(IsShown(window, "Brightness"));
        window.Cancel();
    });
    CCameraSettingDlg plain{camera, video, live};
    plain.DoModal();
    EXPECT_THAT(switched, ElementsAre(false, true));

    // With a nonzero value under 67 the dialog offers a delay field in place of the sliders.
    camera.values[67] = 1;
    dialogs.Expect([&](WindowDriver& window) {
        EXPECT_FALSE(IsShown(window, "Brightness"));
        EXPECT_EQ(window.TextOf(Id::Delay), "0");
        window.Click(TextId::Capture);
        EXPECT_TRUE(window.IsShown(EngineText::Camera)) << "the input is all it takes";
        window.Cancel();
    });
    CCameraSettingDlg delayed{camera, video, live};
    delayed.DoModal();
}

// Here the numbers mean other settings than in the setting dialog: 0 is exposure instead of hue,
// and 3 is red instead of contrast. The lowest value lies 10 above a setting's number and the
// highest 20 above, so exposure finds 100 under 10 and 900 under 20.
TEST_F(CameraDialogs, TheAdjustmentDialogTakesItsRangesFromTheCamera) {
    camera.type = 30;
    // Exposure 0 in 10 to 20, gamma 30 in 40 to 50, red 3 in 13 to 23.
    camera.values = {{0, 500},  {10, 100}, {20, 900}, {30, 150}, {40, 50},
                     {50, 300}, {3, 4},    {13, 0},   {23, 255}};
    camera.factory = {{0, 200}, {30, 100}};
    dialogs.Expect([&](WindowDriver& window) {
        QSlider* exposure = SliderNamed(window, "Exposure");
        EXPECT_EQ(exposure->minimum(), 100);
        EXPECT_EQ(exposure->maximum(), 900);
        EXPECT_EQ(exposure->value(), 500);
        EXPECT_TRUE(ShowsLabel(window.Window(), "1.50")) << "gamma in hundredths";
        EXPECT_FALSE(SliderNamed(window, "Mono")->isEnabled()) << "of a colour camera";
        EXPECT_TRUE(SliderNamed(window, "Red")->isEnabled());
        Move(window, "Exposure", 600);
        EXPECT_EQ(camera.GetAdjustment(CameraAdjustment{0}), 600);
        // The camera itself changes its gains to 7, 8 and 9, so the dialog has to read them back
        // for the red slider to show 7.
        window.Click("AWB");
        EXPECT_EQ(SliderNamed(window, "Red")->value(), 7);
        window.Click(TextId::Capture);
        EXPECT_FALSE(SliderNamed(window, "Red")->isEnabled());
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("camera_adjustment_dialog");
        window.Cancel();
    });
    CCameraAdjustDlg cancelled{camera, video, live};
    EXPECT_FALSE(cancelled.DoModal());
    // Unlike the setting dialog, a cancel here does not put the camera back. It only keeps the
    // values out of the stored settings.
    EXPECT_EQ(camera.GetAdjustment(CameraAdjustment{0}), 600) << "the camera keeps what moved";
    EXPECT_EQ(video, VIDEO_STRUCT{});

    dialogs.Expect([&](WindowDriver& window) {
        // The factory values hold no limits, yet exposure must still show 200, so the slider
        // cannot depend on finding its range in the camera after the reset.
        window.Click(TextId::Reset);
        EXPECT_EQ(SliderNamed(window, "Exposure")->value(), 200);
        window.Ok();
    });
    CCameraAdjustDlg kept{camera, video, live};
    EXPECT_TRUE(kept.DoModal());
    EXPECT_EQ(video.exposure, 200);
    EXPECT_EQ(video.gamma, 100);
    // Red was 4, but the factory values have no entry for it, so the reset makes it read 0.
    EXPECT_EQ(video.redGain, 0);
}

/// The engine's live camera is one that keeps its settings.
class AdjustmentCommand : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        auto owned = std::make_unique<AdjustableCamera>();
        // The engine takes ownership, and this pointer is kept only to reach the fake afterwards.
        // A test that assigns another camera to the live slot must use its own reference instead.
        camera = owned.get();
        Engine().AssignVision(CameraSlot::Live, std::move(owned));
        // The program's current camera depends on the image source, and the assertion below makes
        // sure that the commands will act on the fake.
        Settings().system.imageSource = ImageSource::Camera;
        ASSERT_EQ(&App().Camera(), camera);
    }

    // This window is not modal, so it is looked up among the application's windows instead of
    // being scripted in advance. A hidden one does not count, which lets a null result stand for
    // closed.
    static QWidget* AdjustmentWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == "Adjustment")
                return window;
        }
        return nullptr;
    }

    AdjustableCamera* camera = nullptr;
};

TEST_F(AdjustmentCommand, TheWindowsSlidersMoveTheGrabberAndFollowItsSettings) {
    // Hue, saturation, brightness, contrast, sharpness.
    camera->values = {{0, 11}, {1, 12}, {2, 13}, {3, 14}, {6, 15}};
    camera->factory = {{0, 50}, {1, 50}, {2, 50}, {3, 50}, {6, 50}};
    Command(CommandId::CameraAdjustment);
    QWidget* shown = AdjustmentWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsEnabled(CommandId::CameraAdjustment));
    EXPECT_TRUE(App().MainFrame().IsAdjustmentVisible());
    WindowDriver window{*shown};
    EXPECT_EQ(SliderNamed(window, "Hue")->value(), 11);
    EXPECT_EQ(SliderNamed(window, "Sharpness")->value(), 15);

    Move(window, "Brightness", 70);
    Move(window, "Saturation", 30);
    EXPECT_EQ(camera->GetAdjustment(CameraAdjustment::Brightness), 70) << "at once";
    EXPECT_EQ(camera->GetAdjustment(CameraAdjustment::Saturation), 30);
    EXPECT_EQ(camera->GetAdjustment(CameraAdjustment::Hue), 11) << "untouched";
    EXPECT_TRUE(ShowsLabel(*shown, "70"));

    // A change made elsewhere shows when the window is told of it.
    camera->values[3] = 88;
    // The value was written straight into the map, past the window, so the slider can only learn
    // of it through this call.
    App().MainFrame().RefreshAdjustmentDialog();
    EXPECT_EQ(SliderNamed(window, "Contrast")->value(), 88);
    EXPECT_TRUE(ShowsLabel(*shown, "88"));

    window.Click(TextId::Reset);
    EXPECT_EQ(SliderNamed(window, "Brightness")->value(), 50);
    EXPECT_EQ(camera->GetAdjustment(CameraAdjustment::Brightness), 50);
    EXPECT_THAT(LayoutFaults(*shown), IsEmpty());
    window.Screenshot("video_adjust_window");

    // The same command that opened the window closes it when it is already showing.
    Command(CommandId::CameraAdjustment);
    EXPECT_FALSE(App().MainFrame().IsAdjustmentVisible()) << "the command puts it away again";
    EXPECT_EQ(AdjustmentWindow(), nullptr);
}

TEST_F(AdjustmentCommand, TheWindowHasNoSharpnessForAGrabberWithoutIt) {
    // With type 10 and the plain kind the window does have a sharpness row. Type 4 loses it, and
    // so does type 10 once its kind is 10, so both values have to be looked at.
    for (const auto& [type, kind] : {std::pair{4, 1}, std::pair{10, 10}}) {
        camera->type = type;
        camera->kind = kind;
        App().MainFrame().ShowAdjustmentDialog(true);
        WindowDriver window{*AdjustmentWindow()};
        EXPECT_TRUE(IsShown(window, "Brightness"));
        EXPECT_FALSE(IsShown(window, "Sharpness")) << "type " << type << ", kind " << kind;
        App().MainFrame().ShowAdjustmentDialog(false);
    }
}

// The value under 65 decides what the one command opens: 1 gives the sheet, 2 leaves it to the
// camera, and 0 goes on to the type, where 22 gets the digital camera's dialog. Nothing is queued
// for the second case because no dialog of the program should appear.
TEST_F(AdjustmentCommand, OtherCamerasGetTheirOwnAdjustment) {
    // The capture device's page, in a sheet of its own.
    camera->values[65] = 1;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "Adjustment");
        sheet.Cancel();
    });
    Command(CommandId::CameraAdjustment);
    EXPECT_EQ(camera->GetAdjustment(CameraAdjustment::ShowsSetup), 1);

    // The camera shows its own.
    camera->values[65] = 2;
    Command(CommandId::CameraAdjustment);
    EXPECT_EQ(camera->GetAdjustment(CameraAdjustment::ShowsSetup), 2);

    // A digital camera's dialog.
    camera->values[65] = 0;
    camera->type = 22;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Camera");
        EXPECT_NE(dialog.Find("Exposure"), nullptr);
        dialog.Cancel();
    });
    Command(CommandId::CameraAdjustment);
    EXPECT_EQ(AdjustmentWindow(), nullptr);
}

/// A capture device with two controls of its own.
class PagedCamera : public AdjustableCamera, public DevicePropertyPages {
public:
    // Each property gives its name, lowest, highest and present value. Pages other than the
    // device's come back empty.
    std::vector<DeviceProperty> GetProperties(PropertyPage page) const override {
        if (page != PropertyPage::Device)
            return {};
        return {{"Gain", 0, 64, gain}, {"Exposure Time", -13, -1, exposure}};
    }
    // Any name but Gain sets the exposure, and the page is ignored, so a misspelt name would not
    // be noticed here.
    bool SetProperty(PropertyPage, const std::string& name, int value) override {
        (name == "Gain" ? gain : exposure) = value;
        return true;
    }

    int gain = 16;
    int exposure = -6;
};

TEST_F(AdjustmentCommand, ACaptureDeviceShowsItsOwnSettingsAndCancelGivesThemBack) {
    auto owned = std::make_unique<PagedCamera>();
    PagedCamera& paged = *owned;
    Engine().AssignVision(CameraSlot::Live, std::move(owned));
    paged.values[65] = 1;
    dialogs.Expect([&](WindowDriver& window) {
        EXPECT_EQ(window.Title(), "Properties");
        QSlider* exposure = SliderNamed(window, "Exposure Time");
        ASSERT_NE(exposure, nullptr);
        EXPECT_EQ(exposure->minimum(), -13);
        EXPECT_EQ(exposure->value(), -6);
        Move(window, "Gain", 40);
        EXPECT_EQ(paged.gain, 40) << "at once";
        EXPECT_TRUE(ShowsLabel(window.Window(), "40"));
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("device_properties");
        window.Cancel();
    });
    Command(CommandId::CameraSetting);
    // The slider had already moved the device to 40, so cancel has to write the opening value back
    // to it.
    EXPECT_EQ(paged.gain, 16);

    dialogs.Expect([&](WindowDriver& window) {
        Move(window, "Exposure Time", -3);
        window.Ok();
    });
    Command(CommandId::CameraSetting);
    EXPECT_EQ(paged.exposure, -3);
    EXPECT_TRUE(desktop.TakeMessages().empty());
}

TEST_F(AdjustmentCommand, TheCaptureSetUpOpensOnlyThePagesThatTheDeviceOffers) {
    auto owned = std::make_unique<PagedCamera>();
    PagedCamera& paged = *owned;
    Engine().AssignVision(CameraSlot::Live, std::move(owned));
    // Only 205 is set beside 65, so the capture filter is offered while the pin and the crossbar,
    // whose entries read 0, are not.
    paged.values = {{65, 1}, {205, 1}};
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "Adjustment");
        EXPECT_TRUE(IsShown(sheet, "Capture Filter"));
        EXPECT_FALSE(IsShown(sheet, "Capture Pin"));
        EXPECT_FALSE(IsShown(sheet, "Crossbar"));
        sheet.Click("Capture Filter");
        sheet.Cancel();
    });
    // Clicking the filter button in the sheet opens this second dialog, so its script must be
    // queued before the command runs as well.
    dialogs.Expect([&](WindowDriver& pages) {
        EXPECT_EQ(pages.Title(), "Properties");
        Move(pages, "Gain", 3);
        pages.Ok();
    });
    Command(CommandId::CameraAdjustment);
    EXPECT_EQ(paged.gain, 3) << "the device's page acts at once, whatever the sheet does";
}

TEST_F(AdjustmentCommand, ACameraWithoutPagesOfItsOwnSaysSo) {
    // The fake claims a capture device but does not implement the property pages, so the command
    // must answer with a message instead of a dialog.
    camera->values[65] = 1;
    Command(CommandId::CameraSetting);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::NoDeviceSettings)));
}

/// The simulated machine's camera is a digital one: its dialog offers the camera's own settings
/// within the limits it reports, and the picture follows the sliders.
using SimulatedCamera = ProgramTest;

TEST_F(SimulatedCamera, ItsPictureFollowsTheSlidersOfItsDialog) {
    Start({.model = 3000, .simulated = true, .part = Part{}.Lit(30, 110)});
    Settings().system.imageSource = ImageSource::Camera;
    // Measures the picture anew at each call, so it shows the effect of a slider while the dialog
    // is still open.
    const auto mean = [] { return CentreGrey(Camera()); };
    EXPECT_NEAR(mean(), 110.0, 1.0);
    dialogs.Expect([&](WindowDriver& dialog) {
        struct Row {
            const char* name;
            int lowest, highest, value;
        };
        for (const Row& row :
             {Row{"Exposure", 1, 100, 20}, Row{"Gamma", 40, 250, 100},
              Row{"Saturation", 0, 100, 50}, Row{"Green", 0, 240, 0}, Row{"Red", 0, 240, 0}}) {
            const QSlider* slider = SliderNamed(dialog, row.name);
            ASSERT_TRUE(slider) << row.name;
            EXPECT_EQ(slider->minimum(), row.lowest) << row.name;
            EXPECT_EQ(slider->maximum(), row.highest) << row.name;
            EXPECT_EQ(slider->value(), row.value) << row.name;
        }
        EXPECT_TRUE(ShowsLabel(dialog.Window(), "1.00")) << "gamma";
        // Half the exposure, 10 instead of 20, halves the grey from 110 to 55.
        Move(dialog, "Exposure", 10);
        EXPECT_NEAR(mean(), 55.0, 1.0);
        // Gain counts in tenths of a decibel: 60 is 6 dB, a factor of 10^(6/20) = 1.9953, which
        // brings 55 back to about 109.7.
        Move(dialog, "Green", 60);
        EXPECT_NEAR(mean(), 55.0 * 1.9953, 1.0) << "6 dB";
        // Green stands at 60 while red and blue are at 0. On a grey scene the balance has to raise
        // those two to match green.
        dialog.Click("AWB");
        EXPECT_EQ(SliderNamed(dialog, "Red")->value(), 60) << "the grey scene balanced";
        EXPECT_EQ(SliderNamed(dialog, "Blue")->value(), 60);
        EXPECT_THAT(LayoutFaults(dialog.Window()), IsEmpty());
        dialog.Screenshot("simulated_camera_dialog");
        dialog.Ok();
    });
    Command(CommandId::CameraAdjustment);
    EXPECT_EQ(Engine().GetVideo().exposure, 10);
    EXPECT_EQ(Engine().GetVideo().greenGain, 60);
}

}  // namespace
}  // namespace kep
