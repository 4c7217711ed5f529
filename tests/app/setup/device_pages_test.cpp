#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QSlider>
#include <filesystem>
#include <map>

#include "app/setup/system/camera_pages.h"
#include "app/setup/system/io_page.h"
#include "app/setup/system/laser_page.h"
#include "app/setup/system/lighting_page.h"
#include "app/setup/system/optics_page.h"
#include "app/setup/system/program_pages.h"
#include "app/setup/system/stage_pages.h"
#include "app/setup/system/tool_page.h"
#include "app/setup/system/view_pages.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/laser_settings.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/setup_pages.h"
#include "tests/kit/ui/shown_labels.h"

namespace kep {
namespace {

/// A camera of a given type and kind that keeps the adjustments it is told and answers 0 for the
/// rest, and counts how often its input is changed.
class AnsweringCamera : public CVision {
public:
    AnsweringCamera(int type, int kind) : m_type{type}, m_kind{kind} {}
    int GetType() const override { return m_type; }
    int GetClearType() const override { return m_kind; }
    // A number that was never set answers 0, which a page can take for a feature the camera lacks.
    // Without 505, for example, the video page hides its CameraOverlay box.
    int GetAdjustment(CameraAdjustment what) const override {
        const auto found = values.find(static_cast<int>(what));
        return found == values.end() ? 0 : found->second;
    }
    void SetAdjustment(CameraAdjustment what, int value) override {
        values[static_cast<int>(what)] = value;
    }
    int GetInputTotal() const override { return inputs; }
    // The base class still has to be called, because GetInput answers from what it keeps.
    void ChangeInput(int input) override {
        ++inputChanges;
        CVision::ChangeInput(input);
    }

    // Keyed by adjustment number and public, so that a test can fill and read it directly.
    std::map<int, int> values;
    int inputs = 1;
    int inputChanges = 0;

private:
    int m_type;
    int m_kind;
};

/// A capture device that lists its devices, formats and a third choice by string modes.
class ListingCamera : public AnsweringCamera {
public:
    ListingCamera() : AnsweringCamera{22, CameraKind::Plain} {}
    // 200 and 110 select a list here and are not stored. GetAdjustment therefore goes on answering
    // what the test put in values for them, whatever the page writes.
    void SetAdjustment(CameraAdjustment what, int value) override {
        const int parameter = static_cast<int>(what);
        if (parameter == 200 || parameter == 110)
            m_mode = value;
        else
            AnsweringCamera::SetAdjustment(what, value);
    }
    // Answers from the list selected last, so the mode must be set before the strings are read. An
    // unknown mode or an index past the end gives an empty string, which lets a caller read on
    // until the list ends.
    std::string GetString(int index) const override {
        const auto found = strings.find(m_mode);
        if (found == strings.end() || index >= std::ssize(found->second))
            return {};
        return found->second[index];
    }

    std::map<int, std::vector<std::string>> strings{
        {0, {"Device", "Format", "Input"}}, {1, {"Cam A", "Cam B"}},
        {2, {"640 x 480", "1280 x 960"}},   {110, {"", "", "Input"}},
        {113, {"Composite", "S-Video"}},
    };

private:
    // No list has this key, so each string is empty until a mode is set.
    int m_mode = -1;
};

class DevicePages : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 30}); }

    /// The page alone in a sheet, filled and, after OK, stored as the system set-up does it.
    template <class Page>
    bool RunPage(SetupContext context) {
        // Some page constructors take the context and others take nothing. The branch that does
        // not fit the page is discarded at compile time, so one helper serves both kinds, and
        // RunSetupPage gets the context either way.
        if constexpr (std::is_constructible_v<Page, const SetupContext&>) {
            Page page{context};
            return RunSetupPage(page, context);
        } else {
            Page page;
            return RunSetupPage(page, context);
        }
    }

    // The factor turns stored inches into the unit shown: 1.0 leaves inches, 25.4 gives
    // millimetres.
    SetupContext Context(CVision& camera, double factor = 1.0) {
        return {Engine(), Settings(), App().Motion(), App().Zoom(), camera, factor};
    }
};

TEST_F(DevicePages, TheVideoPageOffersWhatTheGrabberHas) {
    // Type and kind together decide the choices: type 3 offers NTSC and PAL as kind 1, but NTSC
    // without PAL as kind 6.
    struct Case {
        int type;
        int kind;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {3, 1, {"NTSC", "PAL", "Composite", "S Video", "RS170"}, {"Y/C", "RGB"}},
        {4, 1, {"Composite", "Y/C", "RS170"}, {"S Video"}},
        {5, 1, {"Composite", "S Video"}, {"RS170"}},
        {6, 1, {"Composite"}, {"NTSC", "PAL"}},
        {3, 6, {"NTSC"}, {"PAL"}},
        {7, 1, {"RS170", "RGB", "NTSC"}, {"Composite", "S Video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", kind " << c.kind);
        AnsweringCamera grabber{c.type, c.kind};
        dialogs.Expect([&c](WindowDriver& sheet) {
            for (const std::string& name : c.shown)
                EXPECT_TRUE(sheet.IsShown(name)) << name;
            for (const std::string& name : c.hidden)
                EXPECT_FALSE(sheet.IsShown(name)) << name;
            sheet.Screenshot(fmt::format("video_page_{}_{}", c.type, c.kind));
            // Cancel keeps one row's page from storing anything that the next row would start
            // from.
            sheet.Cancel();
        });
        RunPage<CSysVideoPage>(Context(grabber));
    }
}

TEST_F(DevicePages, TheVideoPageLetsACameraThatDrawsTheToolsDoSo) {
    CONTROL_STRUCT& control = Engine().GetControl();
    control.overlayType = 0;
    AnsweringCamera plain{3, 1};
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsShown("CameraOverlay"));
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysVideoPage>(Context(plain)));
    EXPECT_EQ(control.overlayType, 0);

    AnsweringCamera drawing{3, 1};
    // Any answer but 0 would do to tell this camera from the plain one; 1 makes the page show the
    // box but does not tick it. Ticking it stores 2 in the camera and in overlayType, and clearing
    // it stores 0 in both.
    drawing.values[505] = 1;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsChecked("CameraOverlay"));
        sheet.SetChecked("CameraOverlay");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysVideoPage>(Context(drawing)));
    EXPECT_EQ(control.overlayType, 2);
    EXPECT_EQ(drawing.values[505], 2);

    // The box opens ticked because the run before left 2 behind.
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_TRUE(sheet.IsChecked("CameraOverlay"));
        sheet.SetChecked("CameraOverlay", false);
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysVideoPage>(Context(drawing)));
    EXPECT_EQ(control.overlayType, 0);
    EXPECT_EQ(drawing.values[505], 0);
}

TEST_F(DevicePages, TheVideoPageMovesTheGrabberAtOnceAndCancelPutsItBack) {
    AnsweringCamera grabber{2, 1};
    grabber.inputs = 3;
    grabber.values[2] = 40;
    // Sync on green starts switched off, so RGB first gives format 3 and ticking the box
    // afterwards moves it to 4.
    Settings().vision.greenSync = 0;
    dialogs.Expect([&grabber](WindowDriver& sheet) {
        auto* brightness = qobject_cast<QSlider*>(sheet.Find(Id::Brightness));
        ASSERT_TRUE(brightness);
        brightness->setValue(70);
        // setValue alone emits no actionTriggered signal. Triggering the move action makes the
        // slider report a move as it does when the operator drags it.
        brightness->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_EQ(grabber.values[2], 70);
        sheet.Choose(EngineText::Camera, "2");
        sheet.Choose(EngineText::Camera, "3");
        // The list counts cameras from 1 and the grabber counts inputs from 0, so camera 3 is
        // input 2.
        EXPECT_EQ(grabber.GetInput(), 2);
        sheet.Click("PAL");
        EXPECT_EQ(grabber.GetStandard(), 1);
        sheet.Click("RGB");
        EXPECT_EQ(grabber.GetFormat(), 3);
        sheet.SetChecked(Id::GreenSync);
        EXPECT_EQ(grabber.GetFormat(), 4) << "RGB with sync on green";
        sheet.Cancel();
    });
    EXPECT_FALSE(RunPage<CSysVideoPage>(Context(grabber)));
    // The changes had already reached the grabber, so Cancel has to write the old values back:
    // brightness from 70 to 40, and input, standard and format to 0.
    EXPECT_EQ(grabber.values[2], 40);
    EXPECT_EQ(grabber.GetInput(), 0);
    EXPECT_EQ(grabber.GetStandard(), 0);
    EXPECT_EQ(grabber.GetFormat(), 0);
}

TEST_F(DevicePages, TheVideoPageNamesEachChannelAndCancelKeepsTheNames) {
    auto& names = Settings().vision.cameras;
    names.at(0) = "Top";
    names.at(1) = "Side";
    AnsweringCamera grabber{3, 1};
    grabber.inputs = 2;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Name), "Top");
        // The next Choose leaves this channel while its name is edited. The page must hold the
        // text without writing it to the settings, since Cancel has to keep both old names.
        sheet.Type(Id::Name, "Above");
        sheet.Choose(EngineText::Camera, "2");
        EXPECT_EQ(sheet.TextOf(Id::Name), "Side");
        sheet.Type(Id::Name, "Beside");
        sheet.Cancel();
    });
    EXPECT_FALSE(RunPage<CSysVideoPage>(Context(grabber)));
    EXPECT_EQ(names.at(0), "Top");
    EXPECT_EQ(names.at(1), "Side");
    EXPECT_EQ(grabber.GetInput(), 0) << "the grabber is given its channel back";

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(Id::Name, "Above");
        sheet.Choose(EngineText::Camera, "2");
        sheet.Type(Id::Name, "Beside");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysVideoPage>(Context(grabber)));
    EXPECT_EQ(names.at(0), "Above");
    EXPECT_EQ(names.at(1), "Beside");
    // The channel shown when OK is pressed becomes the current camera: channel 2 is index 1.
    EXPECT_EQ(Engine().GetVideo().camera, 1);
}

TEST_F(DevicePages, TheCapturePageListsWhatTheDeviceOffersAndAppliesItOnOk) {
    ListingCamera camera;
    // With 200 at 1 the page hides Format and ThirdList. At 3, further down, it shows Format and
    // fills ThirdList.
    camera.values = {{200, 1}, {201, 2}, {202, 2}, {113, 2}, {125, 0}};
    VIDEO_STRUCT& video = Engine().GetVideo();
    // A marker that no choice on the page produces: it must survive an OK that changes the zoom
    // alone, and give way to device 0 once the format changes.
    video.camera = 7;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.EntriesOf("Device"), (std::vector<std::string>{"Cam A", "Cam B"}));
        EXPECT_FALSE(sheet.IsShown("Format"));
        EXPECT_FALSE(sheet.IsShown("ThirdList"));
        EXPECT_EQ(sheet.EntriesOf(Id::Zoom),
                  (std::vector<std::string>{"None", "Top-Left", "Top-Right"}));
        sheet.Choose(Id::Zoom, "Top-Right");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysDShowPage>(Context(camera)));
    EXPECT_EQ(camera.inputChanges, 0) << "the same device";
    // Top-Right is the third entry, index 2, and goes both to the camera and to the stored
    // settings.
    EXPECT_EQ(camera.values[121], 2);
    EXPECT_EQ(video.setting5, 2);
    EXPECT_EQ(video.camera, 7) << "only the zoom changed";

    camera.values[200] = 3;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_TRUE(sheet.IsShown("Format"));
        EXPECT_EQ(sheet.EntriesOf("ThirdList"), (std::vector<std::string>{"Composite", "S-Video"}));
        sheet.Choose("Format", "1280 x 960");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysDShowPage>(Context(camera)));
    // A new format needs the input set again although the device is the same, and once is enough.
    EXPECT_EQ(camera.inputChanges, 1);
    EXPECT_EQ(camera.GetInput(), 0) << "the device as it was";
    EXPECT_EQ(camera.values[125], 1);
    EXPECT_EQ(video.camera, 0);
    EXPECT_EQ(video.input, 1);
}

TEST_F(DevicePages, TheCameraPageNamesTheSizesTheCameraHas) {
    struct Case {
        const char* name;
        std::map<int, int> values;
        int inputs;
        // With 99 set, the names are built from widths at 100 onwards and heights at 110 onwards,
        // one pair for each input: 101 and 111 give 1280 x 1024. Without it, a single input is
        // called Video if 67 is set and Fit if not.
        std::vector<std::string> sizes;
    } cases[] = {
        {"one video input", {{67, 1}}, 1, {"Video"}},
        {"one input that fits", {}, 1, {"Fit"}},
        {"a list of sizes",
         {{99, 1}, {100, 640}, {110, 480}, {101, 1280}, {111, 1024}},
         2,
         {"640 x 480", "1280 x 1024"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringCamera camera{22, CameraKind::Plain};
        camera.values = c.values;
        camera.inputs = c.inputs;
        dialogs.Expect([&c](WindowDriver& sheet) {
            EXPECT_EQ(sheet.EntriesOf(Id::Size), c.sizes);
            sheet.Ok();
        });
        ASSERT_TRUE(RunPage<CSysCameraPage>(Context(camera)));
        EXPECT_EQ(camera.inputChanges, 0) << "the same size again";
    }
}

TEST_F(DevicePages, TheCameraPageMovesTheCameraAtOnceAndStoresOnlyOnOk) {
    AnsweringCamera camera{20, CameraKind::Plain};
    camera.values = {{80, 1}, {83, 1}, {30, 150}, {40, 50}, {50, 300}};
    VIDEO_STRUCT& video = Engine().GetVideo();
    video.setting2 = 0;
    video.setting4 = 0;
    video.remember = 0;
    // The box for this limit is hidden for this camera, so the later OK must leave the 37 as it
    // is.
    Engine().GetControl().maxRefresh = 37;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsShown(Id::MaxRate)) << "the camera has no frame-rate limit";
        EXPECT_TRUE(ShowsLabel(sheet.Window(), "1.50")) << "gamma in hundredths";
        sheet.Choose(Id::Clocking, "12 Mhz");
        sheet.Choose(Id::Lighting, "Halogen");
        sheet.SetChecked(Id::Flip);
        sheet.Cancel();
    });
    EXPECT_FALSE(RunPage<CSysCameraPage>(Context(camera)));
    // Cancel does not take these three back from the camera; it keeps them out of the stored video
    // settings, which are checked next. Both lists store an index: 12 Mhz is 2 and Halogen is 3.
    EXPECT_EQ(camera.values[64], 2) << "clocking";
    EXPECT_EQ(camera.values[73], 3) << "lighting";
    EXPECT_EQ(camera.values[62], 1) << "flip";
    EXPECT_EQ(video.setting2, 0);
    EXPECT_EQ(video.setting4, 0);
    EXPECT_EQ(video.remember, 0);

    // The second run opens with mixed sources: clocking is read from the camera, which still has
    // 2, while lighting comes from the stored 0 although the camera is at 3.
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Clocking), "12 Mhz") << "as the camera has it";
        EXPECT_EQ(sheet.TextOf(Id::Lighting), "Daylight") << "as stored";
        sheet.Choose(Id::Lighting, "Halogen");
        sheet.SetChecked(Id::Flip);
        sheet.SetChecked("AWB");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysCameraPage>(Context(camera)));
    EXPECT_EQ(video.setting2, 2);
    EXPECT_EQ(video.setting4, 3);
    EXPECT_EQ(video.remember, 2) << "flip";
    EXPECT_EQ(video.setting3, 1) << "automatic white balance";
    EXPECT_EQ(video.gamma, 150);
    EXPECT_EQ(Engine().GetControl().maxRefresh, 37);
}

TEST_F(DevicePages, TheToolPageStoresASignOfZeroAsMinusOneAndAnAveragingAsTyped) {
    CONTROL_STRUCT& control = Engine().GetControl();
    control.signX = 0;
    control.signY = 1;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::SignX), "-1");
        EXPECT_EQ(sheet.TextOf(Id::SignY), "+1");
        sheet.Type(TextId::Averaging, "40");
        sheet.Ok();
    });
    // A context cannot be made without a camera, so the bare base class fills the place for a page
    // whose settings belong to the engine.
    CVision camera;
    ASSERT_TRUE(RunPage<CSysToolPage>(Context(camera)));
    EXPECT_EQ(control.signX, -1);
    EXPECT_EQ(control.signY, 1);
    EXPECT_EQ(control.averaging, 40) << "the spin's 32 binds only its arrows";
}

TEST_F(DevicePages, TheLightingPageRewritesTheControllerFileOnlyWhenTheControllerChanged) {
    const auto file = home / "Settings/manual.cfg";
    // With the file gone beforehand, finding it after a run proves that the page wrote it.
    std::filesystem::remove(file);
    CMotion& motion = App().Motion();
    // The controller needs a type other than 0, because type None disables the boxes that the
    // second run has to tick.
    motion.SetLightType(1, 0);
    motion.EnableLightTop(true);
    Engine().GetControl().lightSlope = 1.0;
    Engine().GetControl().lightIntercept = 0.0;
    CVision camera;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf("x"), "1.00");
        EXPECT_EQ(sheet.TextOf("+"), "0.00");
        sheet.Type("CoaxisLightName", "Ring");
        sheet.Type(Id::Scaling, "150");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysLightingPage>(Context(camera)));
    EXPECT_EQ(Settings().lighting.sources.at(0), "Ring");
    EXPECT_EQ(Settings().lighting.scale, 150) << "the spin's 100 binds only its arrows";
    EXPECT_FALSE(std::filesystem::exists(file)) << "a name is not the controller's";

    // The back light is the controller's own setting, so this OK must reach the motion object and
    // write the file.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::BackLight);
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysLightingPage>(Context(camera)));
    EXPECT_TRUE(motion.IfLightBot());
    EXPECT_TRUE(std::filesystem::exists(file));

    dialogs.Expect([](WindowDriver& sheet) {
        // Without a controller there is no port or light to set up, so those boxes and the light's
        // name are disabled at once, before OK.
        sheet.Choose(Id::Type, "None");
        for (const Id id : {Id::Comport, Id::CoaxisLight, Id::BackLight, Id::SurfaceLight})
            EXPECT_FALSE(sheet.IsEnabled(id)) << static_cast<int>(id);
        EXPECT_FALSE(sheet.IsEnabled("CoaxisLightName"));
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysLightingPage>(Context(camera)));
    EXPECT_EQ(motion.GetLightType(), 0);
}

TEST_F(DevicePages, TheLaserPageTakesLengthsInTheUnitAndStoresThemInInches) {
    // The page needs a laser in the engine, so the program is started again on a machine that has
    // a simulated one.
    Start({.model = 3000, .simulated = true, .machine = "Laser=simulated\n"});
    ASSERT_NE(Engine().Laser(), nullptr);
    LASER_STRUCT& laser = Engine().GetLaser();
    // An offset of 0.1 inch shows as 2.5400 mm. The other way, 1.27 mm typed for Y is stored as
    // 0.05 inch, and a speed of 50.8 as 2.0.
    laser.offsetX = 0.1;
    laser.maxSpeed = 1.0;
    laser.zDataType = 5;
    laser.focusPosition = 0.05;
    Engine().GetControl().displayDigits = 4;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf("X"), "2.5400");
        EXPECT_EQ(sheet.TextOf(Id::LaserMaxSpeed), "25.40");
        EXPECT_EQ(sheet.TextOf(Id::SampleRate), "35");
        EXPECT_EQ(sheet.TextOf("POS"), "1.270000");
        EXPECT_TRUE(sheet.IsChecked(Id::LaserHeightOnly));
        EXPECT_FALSE(sheet.IsShown(Id::Power)) << "a sensor without power settings";
        sheet.Type("Y", "1.27");
        sheet.Type(Id::LaserMaxSpeed, "50.8");
        sheet.Choose(Id::Sign, "-1");
        sheet.Ok();
    });
    CVision camera;
    ASSERT_TRUE(RunPage<CSysLaserPage>(Context(camera, 25.4)));
    // X was shown but never typed, and keeps its value through OK.
    EXPECT_DOUBLE_EQ(laser.offsetX, 0.1);
    EXPECT_DOUBLE_EQ(laser.offsetY, 0.05);
    EXPECT_DOUBLE_EQ(laser.maxSpeed, 2.0);
    EXPECT_EQ(laser.sign, 1) << "the list's index";
    EXPECT_EQ(laser.zDataType, 1) << "ticked is stored as 1";
}

TEST_F(DevicePages, TheOpticsPageKeepsEachEntryAndTheFileHoldsInchesAPixel) {
    OpticsSettings& optics = Settings().optics;
    // Pixel sizes are inches a pixel: 0.0001 shows as 0.00254 mm, and 0.00508 mm typed below is
    // stored as 0.0002.
    optics.lenses.at(0) = {"Lens1", 0.0001, 0.0001};
    optics.lenses.at(1) = {"Lens2", 0.0003, 0.0003};
    optics.curLens = 0;
    const auto file = home / "Program/lenses.cal";
    CVision camera;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::PixelX), "0.0025400000");
        sheet.Type(Id::Name, "Ring light 5x");
        EXPECT_EQ(sheet.TextOf(Id::Name), "Ring light") << "at most 10 characters";
        sheet.Type(Id::PixelX, "0.00508");
        // Changing the entry has to put the edited fields aside first, or the new name and size of
        // Cal1 would be lost when Cal2 fills the boxes.
        sheet.Choose(Id::EntryNumber, "Cal2");
        EXPECT_EQ(sheet.TextOf(Id::PixelY), "0.0076200000");
        sheet.Choose(Id::EntryNumber, "Cal1");
        EXPECT_EQ(sheet.TextOf(Id::PixelX), "0.0050800000") << "the edit left behind is kept";
        sheet.Choose(Id::Type, "Circle");
        sheet.Type(Id::SizeX, "2.0");
        // 60 is more than the table's 50 entries, and OK stores 50.
        sheet.Type(Id::Show, "60");
        sheet.Ok();
    });
    ASSERT_TRUE(RunPage<CSysOpticsPage>(Context(camera, 25.4)));
    // The box held Ring light with its blank; the stored name has none.
    EXPECT_EQ(optics.lenses.at(0).name, "Ringlight");
    EXPECT_DOUBLE_EQ(optics.lenses.at(0).pixelX, 0.0002);
    EXPECT_DOUBLE_EQ(Engine().GetControl().pixelX, 0.0002) << "the entry shown is the current";
    EXPECT_EQ(optics.totalLens, 50);
    EXPECT_EQ(optics.quickCalibrations.at(0).type, 1);
    EXPECT_DOUBLE_EQ(optics.quickCalibrations.at(0).sizeX, 2.0 / 25.4);
    EXPECT_DOUBLE_EQ(optics.quickCalibrations.at(0).sizeY, 2.0 / 25.4) << "a circle is round";

    // Saved in millimetres, the file holds inches: it reads back the same in inches.
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(TextId::Save);
        // Save writes the file at once, so cancelling the page afterwards does not undo it.
        sheet.Cancel();
    });
    EXPECT_FALSE(RunPage<CSysOpticsPage>(Context(camera, 25.4)));
    // Spoils two entries, so that the values found at the end can come only from the file.
    optics.lenses.at(1).pixelX = 0.9;
    optics.lenses.at(2).name = "Changed";
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(Id::Open);
        sheet.Ok();
    });
    // The factor is 1.0 here and was 25.4 at the save; equal sizes show that the file does not
    // depend on the unit shown.
    ASSERT_TRUE(RunPage<CSysOpticsPage>(Context(camera, 1.0)));
    EXPECT_DOUBLE_EQ(optics.lenses.at(1).pixelX, 0.0003);
    EXPECT_EQ(optics.lenses.at(2).name, "Cal3");
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(DevicePages, TheViewPageShowsTheDefaultToleranceToTheDigitsInTheUnit) {
    // Type code 15 is the one without the edge point choice; the tolerances must behave the same
    // under both.
    for (const int typeCode : {7, 15}) {
        SCOPED_TRACE(typeCode);
        Start({.model = 30, .typeCode = typeCode});
        CONTROL_STRUCT& control = Engine().GetControl();
        control.resultDigits = 4;
        // 0.001 inch times 25.4 is 0.0254 mm, shown to the four result digits. Minus is typed as
        // 0.0508 and stored as 0.002, while the untouched plus must stay 0.001.
        control.defaultPlus = control.defaultMinus = 0.001;
        const bool edges = typeCode != 15;
        dialogs.Expect([edges](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::Plus), "0.0254");
            EXPECT_EQ(sheet.IsShown("EdgePointType"), edges);
            sheet.Type(Id::Minus, "0.0508");
            sheet.Ok();
        });
        CVision camera;
        ASSERT_TRUE(RunPage<CSysViewPage>(Context(camera, 25.4)));
        EXPECT_DOUBLE_EQ(control.defaultPlus, 0.001);
        EXPECT_DOUBLE_EQ(control.defaultMinus, 0.002);
    }
}

TEST_F(DevicePages, TheIOControlPageAssignsACommandToEachPushButton) {
    auto& assigned = Settings().program.ioCommandIndex;
    // The list has eight commands, so 12 matches none and the box is blank. OK must leave such an
    // index alone and not replace it with the index of an empty choice.
    assigned.at(0) = 12;
    assigned.at(1) = 0;
    Engine().GetControl().adConversionValue = 1.0;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_THAT(
            sheet.EntriesOf("Button2"),
            testing::ElementsAre("Live Video", "Capture Image", "Quick Save Image", "Run Program",
                                 "Zoom In", "Zoom Out", "Zoom to Fit", "Save Image"));
        EXPECT_EQ(sheet.TextOf("Button1"), "") << "an index beyond the list";
        EXPECT_EQ(sheet.TextOf("ConversionValue"), "1.000000");
        sheet.Choose("Button2", "Run Program");
        sheet.Type("ConversionValue", "2.5");
        sheet.Ok();
    });
    CVision camera;
    ASSERT_TRUE(RunPage<CSysIOControlPage>(Context(camera)));
    EXPECT_EQ(assigned.at(0), 12) << "left as it was";
    // Run Program is the fourth command, index 3.
    EXPECT_EQ(assigned.at(1), 3);
    EXPECT_DOUBLE_EQ(Engine().GetControl().adConversionValue, 2.5);
}

TEST_F(DevicePages, TheTypeCode1ProgramPageKeepsEachOffsetAndAtLeastAMinuteOfBackup) {
    // This page edits the lens table from index 30 on: its entry 1 is lens 30 and entry 2 is lens
    // 31. The offsets X and Y are held in pixelX and pixelY in inches, so 0.5 shows as 12.7000 mm,
    // and 25.4 typed becomes 1.0.
    Settings().optics.lenses.at(30) = {"Board", 0.5, 0.25};
    Engine().GetControl().inspectSpeed = 0.2;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Name), "Board");
        EXPECT_EQ(sheet.TextOf("X"), "12.7000");
        EXPECT_EQ(sheet.TextOf(Id::ScanSpeed), "5.08");
        sheet.Type("X", "25.4");
        sheet.Choose(Id::EntryNumber, "2");
        sheet.Type(Id::Name, "Second");
        sheet.Type("Y", "2.54");
        // Going back to entry 1 shows that its edit was put aside, and leaves entry 2 with unsaved
        // edits that OK must store as well.
        sheet.Choose(Id::EntryNumber, "1");
        EXPECT_EQ(sheet.TextOf("X"), "25.4000") << "the edit left behind is kept";
        sheet.SetChecked(Id::Enable);
        // 0 is below the least interval, and OK stores 1.
        sheet.Type(Id::TimeInterval, "0");
        sheet.Type(Id::PauseTime, "1.5");
        sheet.Ok();
    });
    CVision camera;
    ASSERT_TRUE(RunPage<CSysProgramPage1000>(Context(camera, 25.4)));
    const auto& lenses = Settings().optics.lenses;
    EXPECT_DOUBLE_EQ(lenses.at(30).pixelX, 1.0);
    EXPECT_DOUBLE_EQ(lenses.at(30).pixelY, 0.25);
    EXPECT_EQ(lenses.at(31).name, "Second");
    EXPECT_DOUBLE_EQ(lenses.at(31).pixelY, 0.1);
    EXPECT_EQ(Settings().program.backupTime, 1);
    EXPECT_DOUBLE_EQ(Settings().program.delay, 1.5);
    EXPECT_DOUBLE_EQ(Engine().GetControl().inspectSpeed, 0.2) << "shown rounded, kept";
}

TEST_F(DevicePages, TheMeasurePageSetsTheVoidPercentageOnlyForImageOnlyMachines) {
    // Type code 10 shows the void percentage boxes and 7 hides them. With the boxes hidden, OK
    // must not write their contents over the stored 1 and 50.
    for (const int typeCode : {7, 10}) {
        SCOPED_TRACE(typeCode);
        Start({.model = 5, .typeCode = typeCode});
        CONTROL_STRUCT& control = Engine().GetControl();
        control.voidPercentageType = 1;
        control.voidPercentageThreshold = 50;
        const bool shown = typeCode == 10;
        dialogs.Expect([shown](WindowDriver& sheet) {
            EXPECT_EQ(sheet.IsShown(TextId::User), shown);
            EXPECT_EQ(sheet.IsShown(Id::Threshold), shown);
            if (shown) {
                sheet.Click(TextId::User);
                sheet.Type(Id::Threshold, "70");
            }
            sheet.Ok();
        });
        CVision camera;
        ASSERT_TRUE(RunPage<CSysMeasurePage1>(Context(camera)));
        // User is stored as 3.
        EXPECT_EQ(control.voidPercentageType, shown ? 3 : 1);
        EXPECT_EQ(control.voidPercentageThreshold, shown ? 70 : 50);
    }
}

TEST_F(DevicePages, TheControllerStagePageShowsEachLengthInTheUnitToItsDigits) {
    AXIS_CONFIG& x = App().Motion().GetAxisConfig(kAxisX);
    x.size = 10.0;
    x.speed = 1.0;
    // The page shows this as 80. OK must not store the rounded text back, so 80.4 has to be there
    // unchanged at the end, while the typed 75 replaces highAccel.
    x.accel = 80.4;
    x.highAccel = 60.0;
    // These two checks fix the units the texts below depend on: speeds are scaled by 25.4 like
    // lengths, and slopes are not scaled at all.
    ASSERT_LT(App().Motion().GetSetting(MotionSetting::SpeedUnit), 2) << "speeds in lengths";
    ASSERT_GE(App().Motion().GetSetting(MotionSetting::AccelUnit), 2) << "slopes raw";
    // With a nominal length of 1.0, the axis calibration stored on OK equals the actual length,
    // 1.0005.
    Settings().motion.linearMaps.at(kAxisX) = {.nominal = 1.0, .actual = 1.0005};
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Size), "254.00");
        EXPECT_EQ(sheet.TextOf(Id::Speed), "25.4000");
        EXPECT_EQ(sheet.TextOf(Id::Acceleration), "80") << "raw, whatever the unit";
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "1.0000000000");
        EXPECT_EQ(sheet.TextOf(Id::Actual), "1.0005000000");
        sheet.Screenshot("controller_stage_page_mm");
        // 127 mm is 5 inches, the size expected after OK.
        sheet.Type(Id::Size, "127");
        sheet.Type(Id::JogHighAccel, "75");
        sheet.Ok();
    });
    CVision camera;
    ASSERT_TRUE(RunPage<CSysStagePage1000>(Context(camera, 25.4)));
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).size, 5.0);
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).highAccel, 75.0);
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).accel, 80.4) << "shown rounded, kept";
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).calibration, 1.0005);
}

}  // namespace
}  // namespace kep
