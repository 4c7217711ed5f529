// The set-up of a Camera step, on a camera that keeps what it is given.
#include <gmock/gmock.h>

#include <QSlider>

#include <map>
#include <vector>

#include "app/stepdialogs/camera_setup.h"
#include "devbase/vision/digital_camera.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/steps/imaging/camera_features.h"
#include "reopening_test.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

/// Keeps every adjustment and input it is given; answers 0 for the rest.
class KeepingCamera : public CVision {
public:
    explicit KeepingCamera(int type) : m_type{type} {}

    int GetType() const override { return m_type; }
    bool IsColorImage() const override { return true; }
    // Looks the value up with find, which adds no entry, so reading an adjustment leaves the map
    // as it was. The checks with values.contains rely on this: an entry there was either put in by
    // the test or set through SetAdjustment.
    int GetAdjustment(CameraAdjustment what) const override {
        const auto found = values.find(what);
        return found == values.end() ? 0 : found->second;
    }
    void SetAdjustment(CameraAdjustment what, int value) override { values[what] = value; }
    // Inputs run from 0 to 2, so the step's input 2 is the last one this camera has.
    int GetInputTotal() const override { return 3; }

    // Public so that a test can read what the camera was given, and can overwrite it directly to
    // stand for a camera that was changed since.
    std::map<CameraAdjustment, int> values;

private:
    int m_type;
};

using enum CameraAdjustment;

class CameraSetup : public ReopeningTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    // The engine takes over the camera; the reference returned here stays usable only while the
    // engine keeps it. It is taken before the pointer is moved away, because the pointer is null
    // afterwards.
    KeepingCamera& Fit(int type, std::map<CameraAdjustment, int> values) {
        auto camera = std::make_unique<KeepingCamera>(type);
        KeepingCamera& held = *camera;
        held.values = std::move(values);
        Engine().AssignVision(CameraSlot::Live, std::move(camera));
        return held;
    }

    /// Input 2 (the third), brightness 40, contrast 41, saturation 42, hue 43, sharpness 44.
    static CItem& AddCameraStep() {
        CItem item;
        item.m_wKind = StepKind::Camera;
        item.m_strName = "Camera1";
        // The wrapper writes through to the item it is built on, so the input and settings are
        // already in the item when it is moved into the engine.
        CameraStep step{item};
        step.SetInput(2);
        for (int n = 0; n < 5; ++n)
            step.SetSetting(n, 40 + n);
        return *Engine().GetItem(Engine().AddItem(std::move(item)));
    }

    // True when the dialog was confirmed, false when it was cancelled. The item is the engine's
    // own, so a confirmed change shows in it at once.
    static bool SetUpStep(CItem& item) {
        return Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(item), item);
    }
};

// Setting the value alone would not announce an action on the slider; the SliderMove that follows
// does, as when the operator drags it. A missing slider ends only this function, and the test that
// called it goes on.
void Move(const WindowDriver& window, const char* name, int position) {
    auto* slider = qobject_cast<QSlider*>(window.Find(name));
    ASSERT_TRUE(slider) << name;
    slider->setValue(position);
    slider->triggerAction(QAbstractSlider::SliderMove);
}

// A missing slider reads -1, which no test expects, so the comparison fails instead of a null
// pointer being followed.
int SliderAt(const WindowDriver& window, const char* name) {
    const auto* slider = qobject_cast<QSlider*>(window.Find(name));
    return slider ? slider->value() : -1;
}

// The values 11 to 15 differ from each other and from the 40 to 44 of the step, so a check tells
// whether a value came from the camera or from the step, and whether two were swapped.
const std::map<CameraAdjustment, int> kFactory{
    {Hue, 11}, {Saturation, 12}, {Brightness, 13}, {Contrast, 14}, {Sharpness, 15}};

TEST_F(CameraSetup, ShowsTheStepOnTheCameraAndABareOkChangesNothing) {
    KeepingCamera& camera = Fit(10, kFactory);
    CItem& item = AddCameraStep();
    // A copy, because the set-up works on the item itself and a reference would compare the step
    // with itself.
    const CItem before = item;
    dialogs.Expect([&](WindowDriver& window) {
        EXPECT_EQ(SliderAt(window, "Brightness"), 40);
        EXPECT_EQ(SliderAt(window, "Sharpness"), 44);
        // The list counts inputs from one, so the stored input 2 reads "3".
        EXPECT_EQ(window.TextOf(EngineText::Camera), "3");
        EXPECT_FALSE(window.IsShown(Id::Delay));
        window.Screenshot("setup_camera");
        window.Ok();
    });
    EXPECT_TRUE(SetUpStep(item));
    EXPECT_EQ(item, before);
    // The camera started with contrast 14. Opening the set-up gave it the step's 41, and OK leaves
    // that in place.
    EXPECT_EQ(camera.values.at(Contrast), 41) << "the camera keeps what the step sets";
}

// Opening the dialog already changes the camera to the step's values, so Cancel has two things to
// undo: the edits made in the dialog and the step's own settings shown on the camera.
TEST_F(CameraSetup, CancelAfterEditsGivesBackTheStepAndTheCamera) {
    KeepingCamera& camera = Fit(10, kFactory);
    // Input 1 is neither the step's 2 nor the 0 chosen in the dialog, so finding 1 at the end
    // proves that the camera's earlier input was restored.
    camera.ChangeInput(1);
    CItem& item = AddCameraStep();
    const CItem before = item;
    dialogs.Expect([&](WindowDriver& window) {
        Move(window, "Brightness", 70);
        window.Choose(EngineText::Camera, 0);
        // Checked while the dialog is still open: a moved slider reaches the camera without
        // waiting for OK.
        EXPECT_EQ(camera.values.at(Brightness), 70) << "at once";
        window.Click(TextId::Capture);
        window.Cancel();
    });
    EXPECT_FALSE(SetUpStep(item));
    EXPECT_EQ(item, before);
    for (const auto& [adjustment, value] : kFactory)
        EXPECT_EQ(camera.values.at(adjustment), value) << static_cast<int>(adjustment);
    EXPECT_EQ(camera.GetInput(), 1);
}

// Two sliders and the input are changed and the rest left alone, so the file must hold a mix:
// setting 0 stays 40, setting 1 becomes 55, setting 3 becomes 3 and the input becomes 0.
TEST_F(CameraSetup, KeepsWhatTheCameraHasOnOkThroughSaveAndOpen) {
    Fit(10, kFactory);
    CItem& item = AddCameraStep();
    dialogs.Expect([](WindowDriver& window) {
        Move(window, "Contrast", 55);
        Move(window, "Hue", 3);
        window.Choose(EngineText::Camera, 0);
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(item));

    const CameraStep reopened{SaveAndReopen("Camera1")};
    EXPECT_EQ(reopened.Input(), 0);
    EXPECT_EQ(reopened.Setting(0), 40);
    EXPECT_EQ(reopened.Setting(1), 55);
    EXPECT_EQ(reopened.Setting(3), 3);
    EXPECT_FALSE(reopened.Freezes());

    // Looked up again by name, because the earlier reference belongs to the program as it was
    // before reopening.
    CItem& again = *Engine().GetItem("Camera1");
    dialogs.Expect([](WindowDriver& window) {
        // The first set-up was confirmed without this click and left Freezes false; one click on
        // Capture turns it on and must not disturb the settings.
        window.Click(TextId::Capture);
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(again));
    EXPECT_TRUE(CameraStep{again}.Freezes());
    EXPECT_EQ(CameraStep{again}.Setting(1), 55) << "nothing else changes";
}

// With no step to start from, the new one is filled from the camera: brightness stays at the
// factory 13, saturation takes the 60 moved to, and the input is the camera's 1.
TEST_F(CameraSetup, TheCameraCommandMakesAStepOfWhatTheCameraHas) {
    KeepingCamera& camera = Fit(10, kFactory);
    camera.ChangeInput(1);
    dialogs.Expect([](WindowDriver& window) {
        Move(window, "Saturation", 60);
        window.Ok();
    });
    Command(CommandId::Camera);
    ASSERT_EQ(Engine().GetTotal(), 1);
    const CameraStep step{*Engine().GetItem(0)};
    EXPECT_EQ(step.Input(), 1);
    EXPECT_EQ(step.Setting(0), 13);
    EXPECT_EQ(step.Setting(2), 60);

    dialogs.Expect([](WindowDriver& window) { window.Cancel(); });
    Command(CommandId::Camera);
    EXPECT_EQ(Engine().GetTotal(), 1) << "a cancelled step is not added";
}

// What the dialog set is what the camera is given when the program runs, whatever it had since.
TEST_F(CameraSetup, ARunGivesTheCameraWhatTheDialogSet) {
    KeepingCamera& camera = Fit(10, kFactory);
    CItem& item = AddCameraStep();
    dialogs.Expect([](WindowDriver& window) {
        Move(window, "Brightness", 66);
        Move(window, "Hue", 7);
        window.Choose(EngineText::Camera, 1);
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(item));
    // Puts the camera back to other values and another input after the set-up. Without this the
    // checks below would pass even if the run gave the camera nothing, as the dialog had left the
    // right values there.
    camera.values = kFactory;
    camera.ChangeInput(0);

    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(camera.GetInput(), 1);
    EXPECT_EQ(camera.values.at(Brightness), 66);
    EXPECT_EQ(camera.values.at(Contrast), 41);
    EXPECT_EQ(camera.values.at(Saturation), 42);
    EXPECT_EQ(camera.values.at(Hue), 7);
    EXPECT_EQ(camera.values.at(Sharpness), 44);
}

/// The delay shares its word with two of the settings, which such a camera has no use for.
TEST_F(CameraSetup, ACameraThatOnlySwitchesInputsKeepsTheTypedDelay) {
    // The map holds this one entry and no picture settings, so a Brightness entry found at the end
    // could only have come from the set-up.
    KeepingCamera& camera = Fit(10, {{SwitchesInputOnly, 1}});
    CItem& item = AddCameraStep();
    CameraStep{item}.SetSwitchDelay(500);
    const CItem before = item;
    dialogs.Expect([](WindowDriver& window) {
        EXPECT_EQ(window.TextOf(Id::Delay), "500");
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(item));
    EXPECT_EQ(item, before);
    // A bare OK leaves the step alone but still switches the camera to the step's input.
    EXPECT_EQ(camera.GetInput(), 2);

    dialogs.Expect([](WindowDriver& window) {
        window.Type(Id::Delay, "750");
        window.Choose(EngineText::Camera, 0);
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(item));
    EXPECT_EQ(CameraStep{item}.Input(), 0);
    // Reads the raw word from the reopened step as well as the accessor below, so the place of the
    // delay in the file is fixed too, and not just that it can be read back.
    EXPECT_EQ(SaveAndReopen("Camera1").m_wLight[1], 750);
    EXPECT_EQ(CameraStep{*Engine().GetItem("Camera1")}.SwitchDelay(), 750);
    EXPECT_FALSE(camera.values.contains(Brightness)) << "no picture settings are given";
}

// A digital camera's step keeps exposure, saturation, the four gains and gamma as its settings 1 to
// 7, and a run gives them back whatever the camera had since.
TEST_F(CameraSetup, ADigitalCameraKeepsAllSevenSlidersAndARunGivesThemBack) {
    using namespace digital_camera;
    // A digital camera reads the range of adjustment n as n + 10 and n + 20, gamma's as 40 and 50.
    std::map<CameraAdjustment, int> factory;
    // Six of the adjustments start at 5 with 255 as their highest. Their lowest is not entered, so
    // the camera answers 0 for it.
    for (const int n : {kExposure, kSaturation, kRedGain, kGreenGain, kBlueGain, kMonoGain}) {
        factory[CameraAdjustment{n}] = 5;
        factory[CameraAdjustment{n + kHighestOffset}] = 255;
    }
    // Gamma is counted in hundredths: 100 is 1.00, and the range of 10 to 400 is 0.10 to 4.00.
    factory[CameraAdjustment{kGamma}] = 100;
    factory[CameraAdjustment{kGammaLowest}] = 10;
    factory[CameraAdjustment{kGammaHighest}] = 400;
    KeepingCamera& camera = Fit(20, factory);
    CItem& item = AddCameraStep();
    // Indexes count from 0 here, so the settings become 40 for exposure, 41 for saturation, 42 to
    // 45 for the red, green, blue and mono gains, and 46 for gamma.
    for (int n = 0; n < 7; ++n)
        CameraStep{item}.SetSetting(n, 40 + n);
    const CItem before = item;
    dialogs.Expect([&camera](WindowDriver& window) {
        EXPECT_TRUE(window.Window().findChild<QSlider*>("Exposure"));
        EXPECT_FALSE(window.Window().findChild<QSlider*>("Brightness"));
        EXPECT_EQ(SliderAt(window, "Green"), 43) << "the step's fourth setting";
        EXPECT_EQ(camera.values.at(CameraAdjustment{kGamma}), 46) << "its seventh";
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(item));
    EXPECT_EQ(item, before) << "what the step replays is what it had";

    dialogs.Expect([&camera](WindowDriver& window) {
        Move(window, "Saturation", 77);
        Move(window, "Green", 90);
        Move(window, "Blue", 91);
        EXPECT_EQ(camera.values.at(CameraAdjustment{kGreenGain}), 90) << "at once";
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(item));
    // Changed after OK and before saving. The step must still hold 46, which shows that saving
    // writes the step and does not read the camera again.
    camera.values[CameraAdjustment{kGamma}] = 180;
    const CameraStep kept{SaveAndReopen("Camera1")};
    const std::vector<int> settings{kept.Setting(0), kept.Setting(1), kept.Setting(2),
                                    kept.Setting(3), kept.Setting(4), kept.Setting(5),
                                    kept.Setting(6)};
    // Only saturation, green and blue were moved, to 77, 90 and 91; the other four keep their 40,
    // 42, 45 and 46.
    EXPECT_THAT(settings, testing::ElementsAre(40, 77, 42, 90, 91, 45, 46));

    camera.values = factory;
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(camera.values.at(CameraAdjustment{kExposure}), 40);
    EXPECT_EQ(camera.values.at(CameraAdjustment{kSaturation}), 77);
    EXPECT_EQ(camera.values.at(CameraAdjustment{kGreenGain}), 90);
    EXPECT_EQ(camera.values.at(CameraAdjustment{kBlueGain}), 91);
    EXPECT_EQ(camera.values.at(CameraAdjustment{kGamma}), 46);
    EXPECT_FALSE(camera.values.contains(Brightness)) << "a frame grabber's slider";

    dialogs.Expect([](WindowDriver& window) {
        // The slider's range reaches 400, but the step keeps at most 255 for a setting. Cut to
        // eight bits, 300 would become 300 - 256 = 44, so the value has to be limited before it is
        // stored.
        Move(window, "Gamma", 300);
        window.Ok();
    });
    ASSERT_TRUE(SetUpStep(*Engine().GetItem("Camera1")));
    EXPECT_EQ(CameraStep{*Engine().GetItem("Camera1")}.Setting(6), 255)
        << "a gamma of 3.00 is kept as 2.55, not wrapped to 0.44";

    CItem& again = *Engine().GetItem("Camera1");
    const CItem unchanged = again;
    dialogs.Expect([&camera](WindowDriver& window) {
        Move(window, "Green", 20);
        Move(window, "Saturation", 21);
        EXPECT_EQ(camera.values.at(CameraAdjustment{kGreenGain}), 20) << "at once";
        window.Cancel();
    });
    EXPECT_FALSE(SetUpStep(again));
    EXPECT_EQ(again, unchanged);
    // The 90 and 77 are what the camera had when this dialog opened, left there by the run and the
    // set-up after it.
    EXPECT_EQ(camera.values.at(CameraAdjustment{kGreenGain}), 90) << "given back";
    EXPECT_EQ(camera.values.at(CameraAdjustment{kSaturation}), 77);
}

// An engine whose camera is gone, as after the devices are closed, has nothing to set a step up
// from: the set-up fails and the step stays as it was.
TEST(CameraStepWithoutCamera, FailsAndLeavesTheStep) {
    // The camera is taken away before the engine starts, so the set-up meets a null Vision() from
    // the beginning.
    Workstation ws{Part{}, {.beforeStart = [](CEngine& engine) {
                       engine.AssignVision(CameraSlot::Live, nullptr);
                   }}};
    ASSERT_EQ(ws.engine.Vision(), nullptr);
    CItem given;
    given.m_wKind = StepKind::Camera;
    given.m_strName = "Camera1";
    CameraStep{given}.SetInput(2);
    CItem& item = *ws.engine.GetItem(ws.engine.AddItem(std::move(given)));
    const CItem before = item;
    // Called directly, with no dialog script prepared: the set-up has to give up before it opens a
    // window.
    EXPECT_FALSE(SetupCameraStep(ws.engine, *ws.engine.GetFeature(item), item));
    EXPECT_EQ(item, before);
}

}  // namespace
}  // namespace kep
