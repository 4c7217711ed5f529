/*
 * Runs the stage's move commands on a simulated stage and compares its true position with the
 * place worked out by hand. The base fixture puts the stage at a known start of (3, 2, 1), and its
 * helpers answer the move dialog, wait for the stage and check three axes. Several tests repeat
 * their moves with the move thread on and off, because both ways must end at the same place. The
 * derived fixtures start other controller types, which differ in what is waited for, in device
 * switching or in which Z is driven. Positions are in inches, while the dialogs are typed in
 * millimetres.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/frames/main_frame.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/language/lang_text.h"
#include "devbase/laser/laser.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/devices/laser_settings.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// One millimetre in inches, about 0.03937, for turning typed distances into stage positions.
constexpr double kMillimetre = 1 / 25.4;

class StageMoves : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        // The fourth value is drive 3, which serves as the second Z axis in the last fixture.
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
    }

    /// Runs the command, typing X and Y in its dialog, and lets the stage get there.
    void MoveWithDialog(CommandId command, const char* x, const char* y) {
        // The answer is set up before the command that opens the dialog. It holds x and y by
        // reference, so it has to run before this method returns. Z is not typed: a relative move
        // then leaves Z alone, and an absolute one takes it to 0.
        dialogs.Expect([&](WindowDriver& dialog) {
            dialog.Screenshot("move_to");
            dialog.Type("X", x);
            dialog.Type("Y", y);
            dialog.Ok();
        });
        Command(command);
        Sleep(20s);
    }

    static void ExpectStageAt(double x, double y, double z) {
        EXPECT_NEAR(Stage().TruePosition()[kAxisX], x, 1e-4);
        EXPECT_NEAR(Stage().TruePosition()[kAxisY], y, 1e-4);
        EXPECT_NEAR(Stage().TruePosition()[kAxisZ], z, 1e-4);
    }

    /// The moves between camera and laser need a laser to go to.
    static void FitLaser() { Engine().AssignLaser(std::make_unique<CLaser>()); }
};

TEST_F(StageMoves, GoToATypedPlaceInTheDisplayUnitEitherWay) {
    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "move thread" : "controller");
        Settings().moveThread = thread;
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
        // From (3, 2), 1 mm and -2 mm lead to about (3.0394, 1.9213), with Z still at 1.
        MoveWithDialog(CommandId::MoveRelative, "1", "-2");
        ExpectStageAt(3 + kMillimetre, 2 - 2 * kMillimetre, 1);
        // 25.4 mm and 12.7 mm are 1 and 0.5 inches, whatever place the stage is leaving.
        MoveWithDialog(CommandId::MoveAbsolute, "25.4", "12.7");
        ExpectStageAt(1, 0.5, 0);
    }
}

TEST_F(StageMoves, TheOriginOfTheMachineFrameIsItsZero) {
    Command(CommandId::MoveToOrigin);
    Sleep(20s);
    ExpectStageAt(0, 0, 0);
}

TEST_F(StageMoves, TheLaserOffsetTakesTheStageToTheLaserAndBack) {
    FitLaser();
    LASER_STRUCT& laser = Engine().GetLaser();
    laser.offsetX = 0.5;
    laser.offsetY = -0.25;
    laser.offsetZ = 0.125;
    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "move thread" : "controller");
        Settings().moveThread = thread;
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
        // The offset is added to the present place: 3 + 0.5, 2 - 0.25 and 1 + 0.125.
        Command(CommandId::MoveToLaser);
        Sleep(20s);
        ExpectStageAt(3.5, 1.75, 1.125);
        Command(CommandId::MoveToVideo);
        Sleep(20s);
        ExpectStageAt(3, 2, 1);
        // The camera looks where the laser was, wherever that is.
        Command(CommandId::MoveToVideo);
        // The command subtracts the offset each time and does not check that the stage is at the
        // laser, so a second one goes on from (3, 2, 1) to 3 - 0.5, 2 + 0.25 and 1 - 0.125.
        Sleep(20s);
        ExpectStageAt(2.5, 2.25, 0.875);
    }
}

// The larger models offer the laser's commands whether or not a laser is fitted; without one
// each says so, and the stage stays where it is whatever offset the settings hold.
TEST_F(StageMoves, WithoutALaserTheLaserCommandsSaySoAndMoveNothing) {
    for (const int model : {3000, 5000}) {
        SCOPED_TRACE(model);
        // Starts the program anew for each model, in place of the one that SetUp started.
        Start({.model = model, .simulated = true});
        ASSERT_EQ(Engine().Laser(), nullptr);
        // A nonzero offset makes a wrong move visible: X would end at 3.5 or 2.5 instead of 3.
        Engine().GetLaser().offsetX = 0.5;
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
        for (const CommandId command :
             {CommandId::MoveToLaser, CommandId::MoveToVideo, CommandId::LaserSetup}) {
            SCOPED_TRACE(Phrase{command}.Name());
            Window().Command(command);
            Sleep(5s);
            // Exactly one message is expected for each command, and taking it here lets the next
            // command be judged by its own.
            EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("No laser is fitted."));
            ExpectStageAt(3, 2, 1);
        }
        // The graphics setup is the exception: it opens without a laser and gives no message. The
        // flag proves that the dialog was really met.
        bool opened = false;
        dialogs.Expect([&](WindowDriver& dialog) {
            opened = true;
            dialog.Screenshot(fmt::format("nolaser_graphics_{}", model));
            dialog.Cancel();
        });
        Window().Command(CommandId::SetupLaserGraphics);
        Sleep(2s);
        EXPECT_TRUE(opened);
        EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
        Window().Screenshot(fmt::format("nolaser_{}", model));
    }
}

TEST_F(StageMoves, ARunningProgramKeepsTheStageMovesToItself) {
    constexpr CommandId kMoves[] = {CommandId::MoveToLaser, CommandId::MoveToVideo,
                                    CommandId::MoveToOrigin};
    // Teaching leaves the moves enabled just as idling does; Run alone disables them.
    for (const WorkMode mode : {WorkMode::Idle, WorkMode::Teach, WorkMode::Run}) {
        Engine().SetMode(mode);
        for (const CommandId move : kMoves)
            EXPECT_EQ(IsEnabled(move), mode != WorkMode::Run)
                << static_cast<int>(move) << " in mode " << static_cast<int>(mode);
    }
    // Puts the mode back, so that the fixture is not torn down in Run.
    Engine().SetMode(WorkMode::Idle);
}

// A step's position group and a kept result name places from the program's file; one that the
// stage cannot reach is refused, whichever would drive the stage.
TEST_F(StageMoves, AStoredPlaceBeyondTheTravelIsRefused) {
    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "move thread" : "controller");
        Settings().moveThread = thread;
        // 1e308 is still a finite double, but ten times as much would overflow to infinity, so the
        // check has to hold for extreme figures too. X alone is out of reach, yet the whole move
        // is refused. The call goes straight to the frame, without a dialog.
        App().MainFrame().MoveStageTo({1e308, 2, 1, 0});
        Sleep(5s);
        ExpectStageAt(3, 2, 1);
        EXPECT_THAT(desktop.TakeMessages(),
                    testing::ElementsAre(testing::HasSubstr("outside the travel")));
    }
}

TEST_F(StageMoves, CancelMovesNothing) {
    dialogs.Expect([](WindowDriver& dialog) {
        // Without the cancel, this would move X by 5 mm, about 0.2 inches, well above the
        // tolerance of 1e-4.
        dialog.Type("X", "5");
        dialog.Cancel();
    });
    Command(CommandId::MoveRelative);
    Sleep(5s);
    ExpectStageAt(3, 2, 1);
}

TEST_F(StageMoves, StoredPositionsAreKeptBetweenStartsAndGoneBackTo) {
    // Picks an entry of the list that both commands show, and confirms or cancels it. The inner
    // lambda refers to this one's parameters, so the dialog must be answered before the call
    // returns.
    const auto chooseEntry = [&](CommandId command, const char* entry, bool ok = true) {
        dialogs.Expect([&](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), command == CommandId::SetPosition ? "Set Pos" : "Move To");
            dialog.Choose(Id::Selection, entry);
            ok ? dialog.Ok() : dialog.Cancel();
        });
        Command(command);
        Sleep(20s);
    };
    // Entries 1 and 6 both take the start place (3, 2, 1); entry 2 takes the place jumped to next.
    // Entry 7 is cancelled and so stays unset.
    Command(CommandId::SetPosition1);
    chooseEntry(CommandId::SetPosition, "6");
    Stage().JumpTo({-1, 0.5, 0.25, 0});
    Sleep(1s);
    Command(CommandId::SetPosition2);
    chooseEntry(CommandId::SetPosition, "7", false);
    Restart();

    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "move thread" : "controller");
        Settings().moveThread = thread;
        Stage().JumpTo({1, 1, 0.5, 0});
        Sleep(1s);
        // An entry that was not stored stands for (0, 0, 0), and choosing it moves the stage
        // there.
        chooseEntry(CommandId::MoveToPosition, "7");
        ExpectStageAt(0, 0, 0);
        chooseEntry(CommandId::MoveToPosition, "6");
        ExpectStageAt(3, 2, 1);
        chooseEntry(CommandId::MoveToPosition, "1", false);
        ExpectStageAt(3, 2, 1);
        Command(CommandId::MoveToPosition2);
        Sleep(20s);
        ExpectStageAt(-1, 0.5, 0.25);
        Command(CommandId::MoveToPosition1);
        Sleep(20s);
        ExpectStageAt(3, 2, 1);
    }
}

// Such a controller is sent the origin or the distance and finishes the move by itself; the other
// moves are waited for as on any controller.
class SelfFinishingController : public StageMoves {
protected:
    // Replaces the base SetUp instead of extending it, so the unit and the start place are set
    // again here. The move thread is off, so the controller itself drives the moves.
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .stage = {.type = 11}});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Settings().moveThread = false;
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
    }
};

TEST_F(SelfFinishingController, MovesToTheOriginAndByADistanceAreNotWaitedFor) {
    // The stick is switched off first, so that its state after each command tells whether the
    // program waited: a move that is waited for ends with the stick on again.
    Stage().StickOff();
    Command(CommandId::MoveToOrigin);
    // Checked straight after the command, before any sleep: the command has returned while the
    // stage is still on its way.
    EXPECT_FALSE(Stage().IfMoveDone());
    EXPECT_FALSE(Stage().IfStickOn());
    Sleep(20s);
    ExpectStageAt(0, 0, 0);

    dialogs.Expect([&](WindowDriver& dialog) {
        // 50.8 mm is 2 inches, counted from the origin just reached.
        dialog.Type("X", "50.8");
        dialog.Ok();
    });
    Command(CommandId::MoveRelative);
    EXPECT_FALSE(Stage().IfMoveDone());
    EXPECT_FALSE(Stage().IfStickOn());
    Sleep(20s);
    ExpectStageAt(2, 0, 0);

    FitLaser();
    Engine().GetLaser().offsetX = 0.5;
    Command(CommandId::MoveToLaser);
    // The move to the laser has ended when the command returns, so the position 2 + 0.5 holds
    // without a sleep.
    EXPECT_TRUE(Stage().IfMoveDone());
    EXPECT_TRUE(Stage().IfStickOn());
    ExpectStageAt(2.5, 0, 0);
}

// Such a controller takes the stage to the device's place before it switches the device on.
class DevicePlacingController : public StageMoves {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .stage = {.type = 21, .deviceSwitch = true}});
    }
};

TEST_F(DevicePlacingController, DeviceOnGoesToTheDevicesPlaceFirstEitherWay) {
    const double place[] = {1.5, 0.5, 0.25};
    // The place differs from the start on all three axes, so an axis left out of the move would
    // show.
    for (int axis = 0; axis < 3; ++axis)
        Stage().GetAxisConfig(axis).devicePosition = place[axis];
    for (const bool moveThread : {true, false}) {
        SCOPED_TRACE(moveThread ? "with the move thread" : "without the move thread");
        Settings().moveThread = moveThread;
        Stage().JumpTo({3, 2, 1, 0});
        Sleep(1s);
        // No sleep follows, so the stage must have reached the place by the time the command
        // returns.
        Command(CommandId::DeviceOn);
        ExpectStageAt(place[0], place[1], place[2]);
    }
}

// The menu shows which way the controller has switched the device.
TEST_F(DevicePlacingController, DeviceOnAndOffSwitchTheDeviceAndAreCheckedByWhatItReports) {
    // Gives the check marks of DeviceOn and DeviceOff, in that order. One of the two is checked at
    // each step, starting with DeviceOff.
    const auto checked = [&] {
        return std::pair{app.Commands().IsChecked(CommandId::DeviceOn),
                         app.Commands().IsChecked(CommandId::DeviceOff)};
    };
    EXPECT_EQ(checked(), std::pair(false, true));
    Command(CommandId::DeviceOn);
    EXPECT_TRUE(Stage().IsDeviceOn());
    EXPECT_EQ(checked(), std::pair(true, false));
    Command(CommandId::DeviceOff);
    EXPECT_FALSE(Stage().IsDeviceOn());
    EXPECT_EQ(checked(), std::pair(false, true));
}

// The camera focuses on a second Z axis, drive 3, and Z reads from it; the first Z stays put. The
// controller is one that the program drives without its move thread.
class SecondZStageMoves : public StageMoves {
protected:
    static constexpr int kSecondZ = 3;

    void SetUp() override {
        Start({.model = 3000, .simulated = true, .stage = {.secondZAxis = kSecondZ, .type = 10}});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().EnableTwainZ(true);
        // The tests below do not set the choice themselves, so this stops them if the program
        // starts with the move thread on.
        ASSERT_FALSE(Settings().moveThread);
        Stage().JumpTo({3, 2, 1, 0.5});
        Sleep(1s);
    }

    // Hides the base method of the same name: the third figure is now the second Z, while the
    // first Z must still be at its starting 1 after each move.
    static void ExpectStageAt(double x, double y, double secondZ) {
        StageMoves::ExpectStageAt(x, y, 1);
        EXPECT_NEAR(Stage().TruePosition()[kSecondZ], secondZ, 1e-4);
    }
};

TEST_F(SecondZStageMoves, EveryMoveDrivesTheZThatIsRead) {
    FitLaser();
    LASER_STRUCT& laser = Engine().GetLaser();
    laser.offsetX = 0.5;
    laser.offsetY = -0.25;
    laser.offsetZ = 0.125;
    Command(CommandId::MoveToLaser);
    Sleep(20s);
    // The Z offset goes to drive 3: 0.5 + 0.125 = 0.625.
    ExpectStageAt(3.5, 1.75, 0.625);
    Command(CommandId::MoveToVideo);
    Sleep(20s);
    ExpectStageAt(3, 2, 0.5);

    dialogs.Expect([&](WindowDriver& dialog) {
        dialog.Type("X", "1");
        // -2.54 mm is -0.1 inch, taking the second Z from 0.5 to 0.4. Y is not typed and stays at
        // 2.
        dialog.Type("Z", "-2.54");
        dialog.Ok();
    });
    Command(CommandId::MoveRelative);
    Sleep(20s);
    ExpectStageAt(3 + kMillimetre, 2, 0.4);

    MoveWithDialog(CommandId::MoveAbsolute, "25.4", "12.7");
    ExpectStageAt(1, 0.5, 0);

    // The absolute move has left the second Z at 0, so it is raised again to give the move to the
    // origin a distance to cover.
    Stage().JumpTo({3, 2, 1, 0.5});
    Command(CommandId::MoveToOrigin);
    Sleep(20s);
    ExpectStageAt(0, 0, 0);
}

}  // namespace
}  // namespace kep
