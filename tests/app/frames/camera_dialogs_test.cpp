#include <gmock/gmock.h>

#include <QLabel>
#include <QSlider>

#include <map>
#include <vector>

#include "app/frames/machine/camera_dialogs.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Keeps whatever it is told, and answers 0 for the rest. Reset goes back to `factory`, and white
/// balance sets the gains to 7, 8 and 9.
class AdjustableCamera : public CVision {
public:
    int GetType() const override { return type; }
    bool IsColorImage() const override { return colour; }
    int GetAdjustment(CameraAdjustment what) const override {
        const auto found = values.find(static_cast<int>(what));
        return found == values.end() ? 0 : found->second;
    }
    void SetAdjustment(CameraAdjustment what, int value) override {
        if (static_cast<int>(what) == 60) {
            values[3] = 7;
            values[4] = 8;
            values[5] = 9;
            return;
        }
        values[static_cast<int>(what)] = value;
    }
    void Reset() override { values = factory; }
    int GetInputTotal() const override { return 3; }

    int type = 10;
    bool colour = true;
    std::map<int, int> values;
    std::map<int, int> factory;
};

QSlider* SliderNamed(const WindowDriver& window, const char* name) {
    return qobject_cast<QSlider*>(window.Find(name));
}

void Move(const WindowDriver& window, const char* name, int position) {
    QSlider* slider = SliderNamed(window, name);
    ASSERT_TRUE(slider) << name;
    slider->setValue(position);
    slider->triggerAction(QAbstractSlider::SliderMove);
}

bool IsShown(const WindowDriver& window, const char* name) {
    for (const QWidget* widget : window.Window().findChildren<QWidget*>(name)) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

bool ShowsLabel(const QWidget& window, const std::string& text) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().toStdString() == text)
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
    LiveSwitch live = [this](bool on) { switched.push_back(on); };
};

TEST_F(CameraDialogs, TheSettingDialogMovesTheCameraAndCancelGivesItsValuesBack) {
    // Hue, saturation, brightness, contrast, sharpness.
    camera.values = {{0, 11}, {1, 12}, {2, 13}, {3, 14}, {6, 15}};
    const std::map<int, int> opened = camera.values;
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
    EXPECT_EQ(video, VIDEO_STRUCT{});

    dialogs.Expect([&](WindowDriver& window) {
        Move(window, "Contrast", 40);
        window.Choose(EngineText::Camera, 0);
        window.Ok();
    });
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
        window.Click(TextId::Capture);
        EXPECT_FALSE(IsShown(window, "Brightness"));
        window.Click(Id::Live);
        EXPECT_TRUE(IsShown(window, "Brightness"));
        window.Cancel();
    });
    CCameraSettingDlg plain{camera, video, live};
    plain.DoModal();
    EXPECT_THAT(switched, ElementsAre(false, true));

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
    EXPECT_EQ(camera.GetAdjustment(CameraAdjustment{0}), 600) << "the camera keeps what moved";
    EXPECT_EQ(video, VIDEO_STRUCT{});

    dialogs.Expect([&](WindowDriver& window) {
        window.Click(TextId::Reset);
        EXPECT_EQ(SliderNamed(window, "Exposure")->value(), 200);
        window.Ok();
    });
    CCameraAdjustDlg kept{camera, video, live};
    EXPECT_TRUE(kept.DoModal());
    EXPECT_EQ(video.exposure, 200);
    EXPECT_EQ(video.gamma, 100);
    EXPECT_EQ(video.redGain, 0);
}

}  // namespace
}  // namespace kep
