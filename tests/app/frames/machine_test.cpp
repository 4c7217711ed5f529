/*
 * Drives the stage, lights, lenses and cameras of the running program through its main frame, and
 * checks the stage map files by themselves. A Machine test starts the program, with its own
 * devices where it needs them, sends keys, choices or commands, and then reads the stage, the
 * engine or the settings. Moves take time, so a test sleeps between asking for one and reading the
 * position. The StageMapFile tests start no program: they pass text through a temporary file into
 * a CMotion and back out. The map is held in inches, whatever unit the file is in.
 */
#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <numeric>

#include "app/frames/machine/stage_map_file.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/frames/windows/image_readings.h"
#include "app/shell/devices.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/records/result.h"
#include "engine/geometry/frame.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "platform/files/files.h"
#include "sim/literals.h"
#include "tests/kit/app/camera_grey.h"
#include "tests/kit/app/command_table.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

/// Two cameras behind one input switch, each with its own serial and pixel size.
class TwoCameras : public CVision {
public:
    int GetAdjustment(CameraAdjustment adjustment) const override {
        return adjustment == CameraAdjustment::MapsPointsItself ? 1 : 0;
    }
    int GetInputTotal() const override { return 2; }
    // The serial and both sizes follow GetInput(), so switching the input is enough to change all
    // three together.
    std::string GetSerial() const override { return GetInput() == 0 ? "CAM-0417" : "CAM-0952"; }
    double GetScale() const override { return GetInput() == 0 ? 4e-4 : 1e-4; }
    double GetRatio() const override { return GetInput() == 0 ? 5e-4 : 2e-4; }
};

// The fixture does not start the program itself, since the tests need different models, parts and
// devices; each test calls Start or StartAwayFromTheLimits first.
class Machine : public ProgramTest {
protected:
    static CMainFrame& Frame() { return App().MainFrame(); }

    // The key goes to the widget that has the focus in the frame, or to the frame when none has,
    // so an edit field gets its keys before the frame does. Setting repeat marks the event as one
    // made by the keyboard's auto-repeat.
    static void Key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                    bool repeat = false) {
        QKeyEvent event{type, key, modifiers, {}, repeat};
        QApplication::sendEvent(Frame().focusWidget() ? Frame().focusWidget() : &Frame(), &event);
    }

    /// How far X goes in the next second, once what was asked for has taken effect.
    static double SpeedX() {
        // The first second lets a start or a stop take effect, and the second one is measured. The
        // result is signed and is a distance per second, so it can be held against the speeds of
        // the axis configuration.
        Sleep(1s);
        const double from = Stage().TruePosition()[kAxisX];
        Sleep(1s);
        return Stage().TruePosition()[kAxisX] - from;
    }

    /// The first of 1X, 2X and 5X.
    static void OfferLenses(int total) {
        // The three entries are always written, and totalLens says how many are offered. An entry
        // is a name with its pixel size in X and in Y. The list shows the change after
        // FillLensList.
        OpticsSettings& optics = Settings().optics;
        optics.totalLens = total;
        optics.lenses[0] = {"1X", 4e-4, 5e-4};
        optics.lenses[1] = {"2X", 2e-4, 3e-4};
        optics.lenses[2] = {"5X", 8e-5, 9e-5};
        Frame().FillLensList();
    }

    void StartAwayFromTheLimits() {
        Start({.model = 3000, .simulated = true});
        // Several tests build on this position: they expect X at 3 and Z at 1 without setting them
        // again.
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
    }
};

TEST_F(Machine, CursorKeysJogWhileTheyAreHeld) {
    StartAwayFromTheLimits();
    const AXIS_CONFIG& x = Stage().GetAxisConfig(kAxisX);
    // Left without a modifier does not jog. Control gives the low speed and Shift the high one.
    Key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(SpeedX(), 0);

    Key(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    // Auto-repeat sends releases while the key is still down. Such a release must not stop the
    // jog; the one after it, which is not a repeat, must, even though Control is no longer given
    // with it.
    Key(QEvent::KeyRelease, Qt::Key_Left, Qt::ControlModifier, true);
    EXPECT_NEAR(SpeedX(), x.lowSpeed, 0.01);
    Key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(SpeedX(), 0);

    Settings().motion.reverseMoveX = true;
    Key(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(SpeedX(), -x.highSpeed, 0.01);
    // A window that loses the focus does not get the release of a key still held, so the jog has
    // to end with the deactivation itself. No release is sent here.
    QEvent focusLost{QEvent::WindowDeactivate};
    QApplication::sendEvent(&Frame(), &focusLost);
    EXPECT_EQ(SpeedX(), 0);
}

TEST_F(Machine, EachJogKeyDrivesItsAxisItsWayAndOnlyWhileHeld) {
    Start({.model = 3000, .simulated = true, .stage = {.axes = 4}});
    // Stage and engine both count four axes, so Home and End have a rotary axis to drive.
    Engine().GetControl().axes = 4;
    const StagePosition middle{3, 2, 1, 1};
    struct Case {
        Qt::Key key;
        int axis;
        int direction;  ///< Of the axis; 0: the key does not move the stage.
        bool reverseX = false, reverseY = false, keyMoveZ = true;
    };
    // The rows run through the plain directions, then each reversal for its own axis, then both
    // reversals together, which must leave Z as it was, and at last the Z keys switched off.
    const Case cases[] = {
        {Qt::Key_Left, kAxisX, +1},
        {Qt::Key_Right, kAxisX, -1},
        {Qt::Key_Up, kAxisY, -1},
        {Qt::Key_Down, kAxisY, +1},
        {Qt::Key_PageUp, kAxisZ, +1},
        {Qt::Key_PageDown, kAxisZ, -1},
        {Qt::Key_Home, kAxisR, +1},
        {Qt::Key_End, kAxisR, -1},
        {Qt::Key_Left, kAxisX, -1, true},
        {Qt::Key_Right, kAxisX, +1, true},
        {Qt::Key_Up, kAxisY, +1, false, true},
        {Qt::Key_Down, kAxisY, -1, false, true},
        {Qt::Key_PageUp, kAxisZ, +1, true, true},
        {Qt::Key_PageDown, kAxisZ, -1, true, true},
        {Qt::Key_PageUp, kAxisZ, 0, false, false, false},
        {Qt::Key_PageDown, kAxisZ, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence{c.key}.toString().toStdString() +
                     (c.reverseX ? " reversed X" : "") + (c.reverseY ? " reversed Y" : "") +
                     (c.keyMoveZ ? "" : " without Z keys"));
        Settings().motion.reverseMoveX = c.reverseX;
        Settings().motion.reverseMoveY = c.reverseY;
        Settings().motion.keyMoveZ = c.keyMoveZ;
        // Every case starts again from the same point, since the distances below are taken from
        // it.
        Stage().JumpTo(middle);
        Sleep(1s);
        Key(QEvent::KeyPress, c.key, Qt::ShiftModifier);
        Sleep(200ms);
        Key(QEvent::KeyRelease, c.key, Qt::ShiftModifier);
        Sleep(1s);
        // Read a second after the release, when the stage has had time to stop. The reading after
        // one more second must be the same, or the release did not end the jog.
        const StagePosition held = Stage().TruePosition();
        Sleep(1s);
        const StagePosition released = Stage().TruePosition();
        for (int axis = 0; axis < 4; ++axis) {
            // Multiplying by the direction makes a move the right way positive: -0.5 along a
            // direction of -1 gives 0.5. The other axes, and an axis with direction 0, must stay
            // where they were.
            const double moved = held[axis] - middle[axis];
            if (axis == c.axis && c.direction != 0)
                EXPECT_GT(moved * c.direction, 0.01) << "axis " << axis;
            else
                EXPECT_NEAR(moved, 0, 1e-6) << "axis " << axis;
            EXPECT_NEAR(released[axis], held[axis], 1e-6)
                << "axis " << axis << " after the release";
        }
    }
}

// The stage has a fourth drive, which the machine does not count as one of its axes.
TEST_F(Machine, HomeAndEndLeaveAThreeAxisMachineAlone) {
    Start({.model = 3000, .simulated = true, .stage = {.axes = 4}});
    Engine().GetControl().axes = 3;
    Stage().JumpTo({3, 2, 1, 1});
    Sleep(1s);
    // Left stays down through the whole loop, so X is moving while Home and End are pressed and
    // released.
    Key(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        Key(QEvent::KeyPress, key, Qt::ShiftModifier);
        Sleep(500ms);
        EXPECT_NEAR(Stage().TruePosition()[kAxisR], 1, 1e-6);
        Key(QEvent::KeyRelease, key, Qt::ShiftModifier);
    }
    EXPECT_GT(SpeedX(), 0.01) << "a release of Home or End stops no other axis";
    Key(QEvent::KeyRelease, Qt::Key_Left);
}

TEST_F(Machine, AnEditFieldKeepsItsOwnKeys) {
    StartAwayFromTheLimits();
    int entered = 0;
    // The handler does nothing but count, which shows whether a Return got past the focused widget
    // to the command.
    Doc().AddCommand({CommandId::KeyEnter, [&] { ++entered; }});
    QLineEdit field{"12.5", Frame().centralWidget()};
    field.show();
    WindowDriver window = Window();
    // In Qt a disabled action does not answer its shortcut, so the keys are sent once the frame's
    // first action is enabled.
    ASSERT_TRUE(ServeUntil([&] { return Frame().actions().front()->isEnabled(); }));

    field.setFocus();
    window.Press(Qt::Key_Return);
    // With the focus on the frame this key would jog at the high speed. In the field it moves the
    // cursor from the end over one character and selects the "5".
    Key(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(SpeedX(), 0);
    EXPECT_EQ(field.selectedText(), "5");
    EXPECT_EQ(entered, 0);

    Frame().setFocus();
    window.Press(Qt::Key_Return);
    EXPECT_EQ(entered, 1);
}

// Enter finishes what is being taught; picking a lens from the list with Return must not.
TEST_F(Machine, ReturnInAnOpenSelectorListOnlyChooses) {
    Start();
    OfferLenses(2);
    int entered = 0;
    Doc().AddCommand({CommandId::KeyEnter, [&] { ++entered; }});
    WindowDriver window = Window();
    ASSERT_TRUE(ServeUntil([&] { return Frame().actions().front()->isEnabled(); }));

    window.Choose(CommandId::LensSelector, "2X");
    EXPECT_EQ(Engine().GetCurLens(), 1);
    EXPECT_EQ(entered, 0);
    // With the list closed again the same key has to reach the command, which shows that the count
    // of 0 above was not due to a dead handler.
    window.Press(Qt::Key_Return);
    EXPECT_EQ(entered, 1);
}

TEST_F(Machine, GoesBackToAStoredPositionEitherWay) {
    StartAwayFromTheLimits();
    ASSERT_TRUE(Settings().moveThread);
    Command(CommandId::SetPosition2);
    // The position {3, 2, 1, 0} is stored once. Each round jumps away from it and comes back with
    // the other value of moveThread, so both ways are held to the same result.
    for (const bool thread : {true, false}) {
        Stage().JumpTo({1, 1, 0.5, 0});
        Settings().moveThread = thread;
        Command(CommandId::MoveToPosition2);
        Sleep(20s);
        EXPECT_NEAR(Stage().TruePosition()[kAxisX], 3, 1e-3);
        EXPECT_NEAR(Stage().TruePosition()[kAxisZ], 1, 1e-3);
    }
}

TEST_F(Machine, ADoubleClickDrivesToTheResultOfThatRow) {
    StartAwayFromTheLimits();
    for (const double x : {1.0, 2.0, 4.0}) {
        CResult result;
        result.m_dPos = {x, 2, 1, 0};
        Engine().AddFeatureResult(result);
    }
    QStandardItemModel rows{2, 1};
    // Row 1 carries result number 2, the one at X 4. Had the row number been taken for the result
    // number, the stage would go to X 2. Row 0 carries no number at all.
    rows.setData(rows.index(1, 0), 2, kResultIndexRole);
    CResultListCtrl list{Doc()};
    list.setModel(&rows);
    // The signal is emitted directly, since the list is not shown and cannot be clicked. The sleep
    // gives the stage time to arrive, and X is returned.
    const auto doubleClick = [&](int row) {
        list.selectRow(row);
        Q_EMIT list.doubleClicked(rows.index(row, 0));
        Sleep(20s);
        return Stage().TruePosition()[kAxisX];
    };

    EXPECT_NEAR(doubleClick(0), 3, 1e-3) << "a row without a result";
    // In teach mode the double click must be ignored, so X is still 3. The same row drives to 4 as
    // soon as the mode is idle.
    Engine().SetMode(WorkMode::Teach);
    EXPECT_NEAR(doubleClick(1), 3, 1e-3) << "while teaching";
    Engine().SetMode(WorkMode::Idle);
    EXPECT_NEAR(doubleClick(1), 4, 1e-3);
}

TEST_F(Machine, TheLensSelectorSetsThePixelSize) {
    Start();
    OfferLenses(3);
    const CONTROL_STRUCT& control = Engine().GetControl();

    Window().Choose(CommandId::LensSelector, "2X");
    EXPECT_EQ(control.pixelY, 3e-4);
    EXPECT_EQ(Engine().GetCurLens(), 1);

    // These sizes match no entry of the table. The last of the three, 5X, is chosen, and the
    // program's 7e-4 is in force instead of the table's 8e-5.
    Frame().SelectProgramLens(7e-4, 8e-4);
    EXPECT_EQ(Settings().optics.curLens, 2);
    EXPECT_EQ(Window().TextOf(CommandId::LensSelector), "5X");
    EXPECT_EQ(control.pixelX, 7e-4);
    // Brings back the lens that was chosen before the program's, with its size from the table: 2X
    // and 2e-4.
    Frame().RestoreLens(true);
    EXPECT_EQ(Window().TextOf(CommandId::LensSelector), "2X");
    EXPECT_EQ(control.pixelX, 2e-4);
}

// A slot that was never calibrated holds the table's default size, which would change every figure
// by the ratio of that size to the true one: the operator is told, and the slot is still chosen so
// that it can be calibrated.
TEST_F(Machine, ChoosingALensThatWasNeverCalibratedSaysSo) {
    Start({.model = 3000, .simulated = true});
    ASSERT_EQ(Window().TextOf(CommandId::LensSelector), "Lens1");
    const double calibrated = Engine().GetControl().pixelX;

    Window().Choose(CommandId::LensSelector, "Cal2");
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("The lens Cal2 is not calibrated."));
    // The message is a warning and not a refusal: the slot is current all the same.
    EXPECT_EQ(Engine().GetCurLens(), 1);

    Window().Choose(CommandId::LensSelector, "Lens1");
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(Engine().GetControl().pixelX, calibrated);
}

TEST_F(Machine, WithSeveralCamerasTheLensSelectorSwitchesBetweenThemBySerial) {
    // A factory and not a set of devices, so the devices are made when the program asks for them.
    const auto devices = [] {
        return Devices{std::make_unique<CMotion>(), std::make_unique<TwoCameras>()};
    };
    Start({.model = 3000, .options = {.devices = devices}});
    ASSERT_TRUE(Engine().ChangeVision(CameraSlot::Live));
    // The selector is filled again after the live camera has been put in place, because with two
    // inputs it lists serials instead of lenses.
    Frame().FillLensList();
    WindowDriver window = Window();
    EXPECT_THAT(window.EntriesOf(CommandId::LensSelector),
                testing::ElementsAre("CAM-0417", "CAM-0952"));

    window.Choose(CommandId::LensSelector, "CAM-0952");
    EXPECT_EQ(App().Camera().GetInput(), 1);
    EXPECT_EQ(Engine().GetControl().pixelX, 1e-4);
    EXPECT_EQ(Engine().GetControl().pixelY, 2e-4);
    window.Choose(CommandId::LensSelector, "CAM-0417");
    EXPECT_EQ(App().Camera().GetInput(), 0);
    EXPECT_EQ(Engine().GetControl().pixelX, 4e-4);
}

// Offered where only pictures are measured; the choice is the power of two kept in the settings.
TEST_F(Machine, TheAveragingSelectorOffersPowersOfTwoAndKeepsTheChoice) {
    Start({.model = 3000, .typeCode = 10});
    EXPECT_THAT(Window().EntriesOf(CommandId::AveragingSelector),
                testing::ElementsAre("1", "2", "4", "8", "16", "32", "64", "128", "256"));
    Window().Choose(CommandId::AveragingSelector, "8");
    // The exponent is stored, not the number shown: 8 is two to the power of 3. Restarting then
    // shows that the choice was saved.
    EXPECT_EQ(Settings().vision.averageNumber, 3);
    Restart();
    EXPECT_EQ(Window().TextOf(CommandId::AveragingSelector), "8");

    const struct {
        int stored;
        const char* shown;
        int kept;
    } outside[] = {{12, "256", 8}, {-2, "1", 0}};
    // An exponent outside 0 to 8 is brought to the nearer end, and filling the list also writes it
    // back: 12 is shown as 256 and kept as 8, and -2 is shown as 1 and kept as 0.
    for (const auto& c : outside) {
        Settings().vision.averageNumber = c.stored;
        Frame().FillLensList();
        EXPECT_EQ(Window().TextOf(CommandId::AveragingSelector), c.shown) << c.stored;
        EXPECT_EQ(Settings().vision.averageNumber, c.kept);
    }
}

TEST_F(Machine, TheFrameSelectorListsTheFramesAndSetsTheActiveOne) {
    Start({.model = 3000});
    WindowDriver window = Window();
    // Number 0 stands for the machine's own system and is shown as MCS whatever the frame is
    // called.
    const auto active = [] {
        const int number = Engine().GetActiveFrameNumber();
        return number <= 0 ? std::string{"MCS"} : Engine().GetFrameStruct(number)->name;
    };
    EXPECT_THAT(window.EntriesOf(CommandId::FrameSelector), testing::ElementsAre("MCS"));
    for (const char* name : {"Base", "Datum1", "Datum2"}) {
        CFrame frame;
        frame.name = name;
        Engine().AddFrame(frame);
    }
    // "Base" was added first and so has number 0, which the list already offers as MCS. It is not
    // listed by its name, and "Datum1" has number 1.
    EXPECT_THAT(window.EntriesOf(CommandId::FrameSelector),
                testing::ElementsAre("MCS", "Datum1", "Datum2"));
    EXPECT_EQ(window.TextOf(CommandId::FrameSelector), active());

    window.Choose(CommandId::FrameSelector, "Datum1");
    EXPECT_EQ(Engine().GetActiveFrameNumber(), 1);
    window.Choose(CommandId::FrameSelector, "MCS");
    EXPECT_EQ(Engine().GetActiveFrameNumber(), 0);
    // The active frame is the one deleted. The selector must then drop the name and show whatever
    // frame the engine has made active.
    window.Choose(CommandId::FrameSelector, "Datum2");
    Engine().DeleteFrame("Datum2");
    EXPECT_THAT(window.EntriesOf(CommandId::FrameSelector), testing::ElementsAre("MCS", "Datum1"));
    EXPECT_EQ(window.TextOf(CommandId::FrameSelector), active());
}

TEST_F(Machine, ZoomingScalesTheLightsWithTheAreaOfAPixel) {
    StartAwayFromTheLimits();
    CZoom& zoom = App().Zoom();
    zoom.Initialize(0, kZoomSwitchOn, ZoomDriveKind::ByType, false);
    zoom.SetPixel(0, 2e-4, 2e-4);
    zoom.SetPixel(1, 1e-4, 1e-4);
    Frame().FillLensList();
    Frame().OnSelectLens(0);
    // Switched on after lens 0 is chosen, so that choosing it does not already scale the light.
    Engine().GetControl().autoZoomLighting = true;

    // The pixel of lens 1 is half as wide, so its area is a quarter and the light has to be four
    // times as strong: 60 * 4 = 240, capped at 100. Going back to lens 0 divides by four: 60 / 4 =
    // 15. The level is set to 60 anew each time.
    for (const auto& [lens, level] : {std::pair{1, 100}, {0, 15}}) {
        Stage().SetLightTop(60);
        Frame().OnSelectLens(lens);
        EXPECT_EQ(Stage().GetLightTop(), level);
        EXPECT_EQ(Settings().optics.curLens, lens);
    }
}

/// On the simulated zoom the picture dims with the area of a pixel; the automatic light adjustment
/// gives it its brightness back, as long as the light has room to go up.
TEST_F(Machine, TheAutomaticLightsKeepTheSimulatedPictureAsBrightAcrossAZoomChange) {
    constexpr double kHomePixel = 0.01_mm;
    constexpr int kSteps = 11;
    Start({.model = 3000, .simulated = true, .part = Part{}.Lit(30, 110)});
    Stage().SetSetting(MotionSetting::ZoomType, 1);
    Stage().SetSetting(MotionSetting::ZoomEnabled, 1);
    Stage().SetSetting(MotionSetting::ZoomMovesOn, 1);
    // The steps calibrated to the camera's true pixel sizes.
    std::vector<double> magnifications;
    for (int step = 0; step < kSteps; ++step) {
        // Each step is driven to, its magnification is read, and the pixel size that follows from
        // it is stored. A magnification of 2 would give 0.005 mm. The lights are scaled by these
        // sizes, so wrong ones would spoil the brightness.
        Stage().ChangeZoomLens(step);
        magnifications.push_back(Stage().ZoomMagnification());
        const double pixel = kHomePixel / magnifications.back();
        Stage().SetParameter(LensParameter(MotionParameter::LensPixelX, step), pixel);
        Stage().SetParameter(LensParameter(MotionParameter::LensPixelY, step), pixel);
    }
    const auto mean = [] { return CentreGrey(Camera()); };
    Frame().FillLensList();
    Frame().OnSelectLens(0);
    Stage().SetLightBot(15);
    const double atHome = mean();
    // The part's grey of 110 belongs to a light level of 50, and grey goes in proportion to the
    // level: 110 * 15 / 50 = 33.
    EXPECT_NEAR(atHome, 110 * 15 / 50.0, 1.0);

    Frame().OnSelectLens(1);
    // The picture dims with the square of the magnification: at twice the home magnification 33
    // would fall to about 8.
    EXPECT_NEAR(mean(), atHome / std::pow(magnifications[1], 2), 1.0) << "without the adjustment";
    Frame().OnSelectLens(0);
    // The unadjusted changes are over. The light is put back to 15 at the home step before the
    // adjustment is switched on, so the loop starts from a known level.
    Stage().SetLightBot(15);
    Engine().GetControl().autoZoomLighting = true;
    int level = 15;
    for (int step = 1; step < kSteps; ++step) {
        Frame().OnSelectLens(step);
        // The gain is taken from one step to the next and the level is rounded each time, as the
        // light only takes whole levels. The expected level therefore carries the same rounding
        // along: 15 with a gain of 1.5 would be 22.5, rounded to 23.
        const double gain = std::pow(magnifications[step] / magnifications[step - 1], 2);
        level = std::min(static_cast<int>(std::lround(level * gain)), 100);
        ASSERT_EQ(Stage().GetLightBot(), level) << step;
        EXPECT_NEAR(mean(), 110 * level / 50.0 / std::pow(magnifications[step], 2), 1.0) << step;
        // While there is room, the grey stays within 6 percent of the home value. Once the level
        // is held at 100 that can no longer be expected, and the picture darkens.
        if (level < 100) {
            EXPECT_NEAR(mean(), atHome, 0.06 * atHome) << step << ": only the rounding of a level";
        }
    }
    EXPECT_EQ(level, 100) << "the light ran out of room at the last step";
    EXPECT_LT(mean(), 0.8 * atHome);
}

TEST_F(Machine, APushButtonGivesItsCommandOnce) {
    struct Buttons : CMotion {
        // Reports a manual stage with buttons and gives the pressed button as the trigger; other
        // settings come from CMotion.
        int GetSetting(MotionSetting setting) const override {
            if (setting == MotionSetting::ManualStage)
                return kManualWithButtons;
            return setting == MotionSetting::Trigger ? pressed : CMotion::GetSetting(setting);
        }
        // Takes the trigger and drops every other setting. A pressed button stays set until the
        // trigger is set again.
        void SetSetting(MotionSetting setting, int value) override {
            if (setting == MotionSetting::Trigger)
                pressed = value;
        }
        int pressed = 0;
    };
    Start({.options = {.splash = false, .devices = [] {
                           return Devices{std::make_unique<Buttons>(), std::make_unique<CVision>()};
                       }}});
    int runs = 0;
    Doc().AddCommand({CommandId::Run, [&] { ++runs; }});
    // Buttons count from 1 into this list, and 200 lies far beyond the two entries given here.
    // Each button is dispatched twice, so the single run expected covers a repeated dispatch as
    // well as numbers that lead to no command.
    Settings().program.ioCommandIndex = {99, 3};
    for (const int button : {1, 2, 200}) {
        App().Motion().SetSetting(MotionSetting::Trigger, button);
        Frame().DispatchIOCommand();
        Frame().DispatchIOCommand();
    }
    EXPECT_EQ(runs, 1);
}

// A focus button tells the drive when it is pressed and again when it is let go, so that the
// focus moves for as long as the operator holds it.
TEST_F(Machine, AFocusButtonDrivesTheFocusWhileItIsHeld) {
    struct FocusDrive : CMotion {
        int GetSetting(MotionSetting setting) const override {
            if (setting == MotionSetting::OwnJogControl)
                return 0;  // a drive that stops only when told
            return setting == MotionSetting::ManualStage ? kManualWithFocusDrive
                                                         : CMotion::GetSetting(setting);
        }
        // Keeps the codes sent to the focus drive's port in their order. Output to other ports is
        // accepted too but not recorded.
        bool Outport(int port, int line, int) override {
            if (port == kFocusDrivePort)
                codes.push_back(line);
            return true;
        }
        std::vector<int> codes;
    };
    // A plain pointer for looking at the codes. The device itself is handed over to the program,
    // so the pointer is good only while the program keeps it. The factory fills it in during
    // Start, which the assertion below confirms.
    FocusDrive* drive = nullptr;
    Start({.options = {.splash = false, .devices = [&drive] {
                           auto motion = std::make_unique<FocusDrive>();
                           drive = motion.get();
                           return Devices{std::move(motion), std::make_unique<CVision>()};
                       }}});
    ASSERT_TRUE(drive);
    auto* up = App().MainFrame().findChild<QPushButton*>("Up");
    ASSERT_TRUE(up && up->isVisible());
    constexpr int kUp = 6, kStop = 8;
    // The press and the release are sent separately, so the codes can be read in between: the
    // start code alone while the button is down, and the stop code after it on release.
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_EQ(drive->codes, std::vector<int>{kUp}) << "while held";
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_EQ(drive->codes, (std::vector<int>{kUp, kStop}));
}

TEST_F(Machine, TheHistogramCountsEveryPixelAndTheReadoutOnlyThoseThatExist) {
    StartAwayFromTheLimits();
    Camera().Snap();
    const GreyCounts counts = ReadHistogram(Engine());
    const Size size = Camera().GetImageSize();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), size.width * size.height);
    EXPECT_TRUE(ReadPixel(Camera(), {0, 0}));
    // Columns run from 0 to width - 1, so the width itself is the first one outside the picture.
    EXPECT_FALSE(ReadPixel(Camera(), {size.width, 0}));
}

TEST_F(Machine, ZeroZCountsFromHereOnlyAZWithoutAScaleOfItsOwn) {
    StartAwayFromTheLimits();
    // The flag is changed on the running device, and the command follows it at once. Z stands at 1
    // here, so the 0 read after the command shows that the zero has moved to the present place.
    App().Motion().GetAxisConfig(kAxisZ).hasScale = 1;
    EXPECT_FALSE(IsEnabled(CommandId::ZeroZAxis)) << "a Z with a scale of its own";
    App().Motion().GetAxisConfig(kAxisZ).hasScale = 0;
    Command(CommandId::ZeroZAxis);
    EXPECT_NEAR(App().Motion().FlyPos(kAxisZ).value(), 0, 1e-6);
}

// A hit held for a step that is being taught was taken against the present zero. A new zero of
// any axis would leave the hits after it disagreeing with those before, so Ctrl+Z, the other
// zeroing commands and Home wait until that step is made or given up.
TEST_F(Machine, ZeroingWaitsWhileTheHitsOfATaughtStepAreHeld) {
    // A plate 20 mm wide around X 12 has its right edge at X 22, and 10 mm of height around Y 5
    // reach from 0 to 10. Both hits below, at Y 2 and Y 8, lie on that edge.
    Start({.model = 3000,
           .simulated = true,
           .part = Part{}.Plate({12.0_mm, 5.0_mm}, 20.0_mm, 10.0_mm)});
    Stage().JumpTo({22.0_mm, 2.0_mm, 1.0_mm, 0});
    Sleep(1s);
    CEngine& engine = Engine();
    // Aims the edge tool at the point and then measures, which adds one hit to the step being
    // taught.
    const auto hit = [&](PartPoint onEdge) {
        AimToolAt(engine, Stage(), Camera(), ToolType::Edge, onEdge);
        engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    };
    const CommandId zeroing[] = {CommandId::ZeroX, CommandId::ZeroY, CommandId::ZeroZ,
                                 CommandId::HomeStage};
    engine.SetMode(WorkMode::Teach);
    engine.Teach(StepKind::Line);
    for (const CommandId id : zeroing)
        EXPECT_TRUE(IsEnabled(id)) << static_cast<int>(id) << ": nothing is taken yet";

    hit({22.0_mm, 2.0_mm});
    ASSERT_EQ(engine.GetTeachTotal(), 1);
    CommandRouter& commands = Application::Instance().Commands();
    // The actions take their enabled state from the rules when they are refreshed. Both are
    // checked: the rule through IsEnabled and the greyed action through ActionOf.
    commands.Refresh();
    for (const CommandId id : zeroing) {
        EXPECT_FALSE(IsEnabled(id)) << static_cast<int>(id) << ": a hit is held";
        EXPECT_FALSE(commands.ActionOf(id).isEnabled()) << static_cast<int>(id) << " is greyed";
    }
    // The shortcut has to be refused too. Had it worked, Z would read 0 here instead of 1 mm.
    Window().Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(Stage().FlyPos(kAxisZ).value(), 1.0_mm, 1e-9) << "Z keeps its zero";

    hit({22.0_mm, 8.0_mm});
    ASSERT_EQ(engine.GetTeachTotal(), 2);
    const int before = engine.GetTotal();
    // The answer to the line's window is prepared first, because the window opens within
    // TeachDone.
    dialogs.Expect([](WindowDriver& line) { line.Ok(); });
    ASSERT_TRUE(engine.TeachDone());
    engine.SetMode(WorkMode::Idle);
    ASSERT_EQ(engine.GetTotal(), before + 1);
    // A zero set between the two hits would show as a difference here. The step made from them is
    // at index before, the total before it was added, as items count from 0.
    const double firstZ = engine.GetTeachItem(0)->m_dPoint[kAxisZ];
    EXPECT_NEAR(engine.GetTeachItem(1)->m_dPoint[kAxisZ], firstZ, 1e-9) << "both hits at one Z";
    EXPECT_NEAR(engine.GetItem(before)->m_dPoint[kAxisZ], firstZ, 1e-9) << "the line's Z";
}

// The moves that a dialog asks for wait while a program runs; Home waits for an empty program, so
// that no step's positions lose their zero.
TEST_F(Machine, StageCommandsAreEnabledInTheStatesTheirRulesName) {
    StartAwayFromTheLimits();
    // The state with a step comes last: the reset given below only restores the mode, so the step
    // would stay in the program and change what Home is allowed in any state after it.
    const EnablingState states[] = {
        {"idle", [] {}},
        {"teach", [] { Engine().SetMode(WorkMode::Teach); }},
        {"run", [] { Engine().SetMode(WorkMode::Run); }},
        {"modify", [] { Engine().SetMode(WorkMode::Modify); }},
        {"idle with a step", [] { AddPlainStep("P1"); }},
    };
    // idle, teach, run, modify, idle with a step
    const EnablingRow rows[] = {
        {CommandId::MoveAbsolute, {true, true, false, false, true}},
        {CommandId::MoveRelative, {true, true, false, false, true}},
        {CommandId::MoveToOrigin, {true, true, false, true, true}},
        {CommandId::HomeStage, {true, true, true, true, false}},
    };
    // The last argument leads back to idle between the states, so that none starts from the mode
    // of the one before.
    ExpectCommandTable(states, rows, [] { Engine().SetMode(WorkMode::Idle); });
}

// Where the installation fits no stage, no dialog offers to move one, in either edition.
TEST_F(Machine, WithoutAStageNoMoveDialogIsOffered) {
    for (const int type : {int(Edition::Video), int(Edition::Inspection)}) {
        Start({.model = 30, .typeCode = type});
        EXPECT_FALSE(IsEnabled(CommandId::MoveAbsolute)) << type;
        EXPECT_FALSE(IsEnabled(CommandId::MoveRelative)) << type;
        // The program has to end here because the next round starts it again with another edition.
        Exit();
    }
}

// Below model 1000 an incremental read-out is homed by counting from where the stage stands,
// whatever the program holds.
TEST_F(Machine, AnIncrementalReadOutHomesWithAProgramOnSmallerModels) {
    for (const int model : {300, 3000}) {
        Start({.model = model, .simulated = true});
        Settings().display.droType = 1;
        AddPlainStep("P1");
        // Neither a held step nor run mode may keep the smaller model from homing. For 3000 the
        // step in the program is enough to refuse it.
        Engine().SetMode(WorkMode::Run);
        EXPECT_EQ(IsEnabled(CommandId::HomeStage), model < 1000) << model;
        Engine().SetMode(WorkMode::Idle);
        Exit();
    }
}

TEST_F(Machine, TheStageMapIsLoadedAtStartUpAndADamagedOneIsReported) {
    Start({.model = 3000});
    const auto file = home / "Settings/stagemap.pst";
    // The first line switches the error map on. The second gives the unit, 0 for inches, then 5
    // nodes in X, 3 in Y, none in Z, and 1 for a full grid. The map is read at start-up, hence the
    // restart.
    ASSERT_TRUE(SaveText(file, "1\n0 5 3 0 1\n"));
    Restart();
    EXPECT_EQ(App().Motion().GetMapXCount(), 5);

    ASSERT_TRUE(SaveText(file, "1\nnonsense\n"));
    Restart();
    EXPECT_EQ(desktop.TakeMessages(), std::vector{"Fail to load mapping data! " + file.string()});
}

TEST_F(Machine, DeviceAdjustmentAsksTheControllerOnce) {
    StartAwayFromTheLimits();
    Command(CommandId::DeviceAdjustment);
    // The controller counts its triggers by number from kFirstControl, so the setting is turned
    // into such a number first.
    EXPECT_EQ(
        Stage().ControlTriggers(static_cast<int>(MotionSetting::DeviceAdjustment) - kFirstControl),
        1);
}

class StageMapFile : public testing::Test {
protected:
    // A failed save is reported by itself and not mistaken for a refusal by the reader. The motion
    // is kept between calls, so a second read meets the map left by the first.
    bool Read(std::string_view text) {
        EXPECT_TRUE(SaveText(folder / "map.pst", text));
        return ReadStageMapFile(folder / "map.pst", motion);
    }

    TempFolder folder;
    CMotion motion;
};

TEST_F(StageMapFile, ReadsAGridInMicrometresWhoseFieldsTouch) {
    // Unit 3 is micrometres, so lengths are divided by 25400: 101600 gives 4 and 101625.4 gives
    // 4.001. The node has two fields of 5 characters and four of 15, and they may touch: split at
    // blanks, the second index and the first length would run together as 1101600.
    ASSERT_TRUE(
        Read("1\n    3    3    3    0    1\n"
             "    2    1101600.00000000-25400.00000000101625.40000000 -2540.00000000\n"));
    EXPECT_EQ(motion.GetSetting(MotionSetting::ErrorMap), 1);
    const CNode node = motion.GetMapNode(2, 1).value();
    EXPECT_DOUBLE_EQ(node.nominalX, 4);
    EXPECT_DOUBLE_EQ(node.nominalY, -1);
    EXPECT_DOUBLE_EQ(node.actualX, 4.001);
    EXPECT_DOUBLE_EQ(node.actualY, -0.1);
    // A node missing from the file keeps its place on an even grid with a spacing of 0.5: 1 * 0.5
    // and 2 * 0.5.
    EXPECT_EQ(motion.GetMapNode(1, 2), CNode(0.5, 1.0)) << "a node that the file does not reach";
}

TEST_F(StageMapFile, ReadsRowsAlongEachAxis) {
    // The last 0 of the header means a row of nodes along each axis instead of a grid. Two X nodes
    // come first, then two for Y, then one for Z with two leading indices. Unit 1 is millimetres,
    // so 50.8, 76.2 and 101.6 become 2, 3 and 4.
    ASSERT_TRUE(Read("0\n1 2 2 1 0\n0 0 0\n1 25.4 50.8\n0 0 0\n1 25.4 76.2\n0 0 25.4 101.6\n"));
    EXPECT_DOUBLE_EQ(motion.GetMapNode(1, kMapRowX)->actualX, 2);
    EXPECT_DOUBLE_EQ(motion.GetMapNode(1, kMapRowY)->actualX, 3);
    EXPECT_DOUBLE_EQ(motion.GetMapZNode(0)->actualX, 4);

    // With four fields in the header the Z count is the one left out: unit 0, 3 by 3 nodes, and 1
    // for a grid.
    ASSERT_TRUE(Read("0\n0 3 3 1\n")) << "without a Z count";
    EXPECT_EQ(motion.GetMapYCount(), 3);
    EXPECT_EQ(motion.GetMapZCount(), 0);
}

TEST_F(StageMapFile, ADamagedFileChangesNothing) {
    motion.CreateMap(4, 4, 1, 1);
    // In the last text the header and the first node are good and the second node holds a word.
    // The reader must therefore take in the whole file before it changes the motion. The 1 in the
    // first line would also have switched the error map on.
    for (const char* text : {"", "1\n", "1\n0 3\n", "1\n0 90000 90000 0 1\n", "1\n0 -3 3 0 1\n",
                             "1\n0 3 3 0 1\n0 0 1 1 1 1\n1 0 2 two 2 2\n"}) {
        EXPECT_FALSE(Read(text)) << text;
        EXPECT_EQ(motion.GetMapXCount(), 4);
        EXPECT_EQ(motion.GetSetting(MotionSetting::ErrorMap), 0);
    }
}

TEST_F(StageMapFile, WritesInTheReadOutUnitAndReadsBackInInches) {
    motion.SetSetting(MotionSetting::ErrorMap, 1);
    motion.CreateMap(3, 3, 0.5, 0.5);
    CNode node{1.0, -0.5};
    node.actualX = 1.002;
    node.actualY = -0.499;
    motion.SetMapNode(2, 1, node);
    motion.CreateMapZ(2, 0.25);
    for (const LengthUnit unit :
         {LengthUnit::Inch, LengthUnit::Millimetre, LengthUnit::Mil, LengthUnit::Micrometre}) {
        SCOPED_TRACE(static_cast<int>(unit));
        ASSERT_TRUE(WriteStageMapFile(folder / "map.pst", motion, unit));
        // A fresh motion for each unit, so that nothing can be right merely because it was there
        // before.
        CMotion read;
        ASSERT_TRUE(ReadStageMapFile(folder / "map.pst", read));
        EXPECT_EQ(read.GetSetting(MotionSetting::ErrorMap), 1);
        EXPECT_EQ(read.GetMapXCount(), 3);
        EXPECT_EQ(read.GetMapYCount(), 3);
        EXPECT_EQ(read.GetMapZCount(), 2);
        const CNode back = read.GetMapNode(2, 1).value();
        EXPECT_NEAR(back.nominalX, 1.0, 1e-9);
        EXPECT_NEAR(back.nominalY, -0.5, 1e-9);
        EXPECT_NEAR(back.actualX, 1.002, 1e-9);
        EXPECT_NEAR(back.actualY, -0.499, 1e-9);
        EXPECT_NEAR(read.GetMapZNode(1)->nominalX, motion.GetMapZNode(1)->nominalX, 1e-9);
    }

    ASSERT_TRUE(WriteStageMapFile(folder / "map.pst", motion, LengthUnit::Millimetre));
    const auto lines = ReadLines(folder / "map.pst").value();
    // Two header lines, nine nodes of the 3 by 3 grid and two Z nodes.
    ASSERT_EQ(lines.size(), 2u + 9 + 2);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "    1    3    3    2    1");
    // X runs fastest, so node (2, 1) is number 1 * 3 + 2 = 5 after the two header lines. Its
    // inches are written in millimetres: 1.002 * 25.4 = 25.4508 and -0.499 * 25.4 = -12.6746.
    EXPECT_EQ(lines[7], "    2    1    25.40000000   -12.70000000    25.45080000   -12.67460000");
}

TEST_F(StageMapFile, WritesRowsAlongEachAxis) {
    motion.CreateMap(2, kMapRowX, 1, 1);
    motion.CreateMap(3, kMapRowY, 1, 1);
    motion.CreateMapZ(1, 1);
    // A node of a row has one coordinate, which is kept in the X members even along Y.
    CNode node{2.0, 0};
    node.actualX = 2.01;
    motion.SetMapNode(2, kMapRowY, node);
    ASSERT_TRUE(WriteStageMapFile(folder / "map.pst", motion, LengthUnit::Inch));
    const auto lines = ReadLines(folder / "map.pst").value();
    ASSERT_EQ(lines.size(), 2u + 2 + 3 + 1);
    EXPECT_EQ(lines[1], "    0    2    3    1    0");
    // After two header lines and two X nodes, index 2 of the Y row is at 2 + 2 + 2 = 6. A row node
    // is written with one index and two lengths, not four.
    EXPECT_EQ(lines[6], "    2     2.00000000     2.01000000");
    EXPECT_EQ(lines[7].substr(0, 10), "    0    0");
}

TEST_F(StageMapFile, AMapWithoutZNodesKeepsItsPlaneAndOneWithoutAPlaneWritesNothing) {
    motion.CreateMap(3, 3, 1, 1);
    CNode node{2.0, 1.0};
    node.actualX = 2.003;
    motion.SetMapNode(2, 1, node);
    // Takes away the Z nodes alone. The header must then give a Z count of 0 and still describe
    // the 3 by 3 plane.
    motion.ClearMapZ();
    ASSERT_TRUE(WriteStageMapFile(folder / "map.pst", motion, LengthUnit::Inch));
    EXPECT_EQ(ReadLines(folder / "map.pst").value().at(1), "    0    3    3    0    1");
    CMotion read;
    ASSERT_TRUE(ReadStageMapFile(folder / "map.pst", read));
    EXPECT_EQ(read.GetMapZCount(), 0);
    EXPECT_NEAR(read.GetMapNode(2, 1).value().actualX, 2.003, 1e-9);

    // The file of the first half is removed, so that finding one afterwards could only mean that
    // the empty map had been written.
    std::filesystem::remove(folder / "map.pst");
    CMotion empty;
    // Having no plane to write counts as success and leaves no file behind.
    EXPECT_TRUE(WriteStageMapFile(folder / "map.pst", empty, LengthUnit::Inch)) << "no plane";
    EXPECT_FALSE(FileExists(folder / "map.pst"));

    // The path names a directory, which cannot be opened as a file for writing, so the failure has
    // to come back as false.
    EXPECT_FALSE(WriteStageMapFile(folder.Path(), motion, LengthUnit::Inch)) << "a folder";
}

}  // namespace
}  // namespace kep
