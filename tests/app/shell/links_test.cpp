#include <gmock/gmock.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/document/files/result_database_facet.h"
#include "app/views/control_panel.h"
#include "app/views/program_view.h"
#include "engine/output/links/result_set.h"
#include "platform/links/odbc.h"
#include "platform/links/process.h"
#include "platform/scope_exit.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/scoped_environment.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Links : public ProgramTest {
protected:
    /// Saves a program of one step, Other1, as Other.prg for the peer to load, and starts a new
    /// one.
    void SaveOtherAndStartAnew() {
        AddPlainStep("Other1");
        ASSERT_TRUE(Engine().FileSave(home / "Program/Other.prg"));
        desktop.WillAnswer(Answer::No);
        ASSERT_TRUE(Doc().NewProgram());
        (void)desktop.TakeMessages();
    }

    /// As that, and then saves a program of one step, Point1, as Part.prg, which stays open.
    void SaveOtherAndPart() {
        SaveOtherAndStartAnew();
        AddPlainStep("Point1");
        Doc().UpdateAllViews(Hint::ProgramChanged);
        desktop.WillChoose(home / "Program/Part.prg");
        Command(CommandId::SaveAs);
        ASSERT_FALSE(Doc().IsModified());
    }

    /// gdbus is answered while the window goes on working, so its wait is one of real time.
    std::string Call(const std::string& method, const std::string& topic, const std::string& text) {
        return CallServedBy(method, topic, text, [] {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(2ms);
        });
    }

    /// The call answered while the window waits, as it does for the machine in a line.
    std::string CallDuringWait(const std::string& method, const std::string& topic,
                               const std::string& text) {
        return CallServedBy(method, topic, text, [] { WaitUntil([] { return false; }, 10ms); });
    }

private:
    std::string CallServedBy(const std::string& method, const std::string& topic,
                             const std::string& text, const std::function<void()>& serve) {
        std::optional<ChildProcess> gdbus = ChildProcess::Start(
            "gdbus", std::vector<std::string>{"call", "--session", "--dest", "kep.dde.KEP",
                                              "--object-path", "/", "--method",
                                              "kep.dde.Conversation." + method, topic, text});
        EXPECT_TRUE(gdbus);
        const auto start = std::chrono::steady_clock::now();
        while (!gdbus->Wait(0ms) && std::chrono::steady_clock::now() - start < 20s)
            serve();
        return Trim(gdbus->Output());
    }
};

TEST_F(Links, AnotherProgramLoadsAndRunsAProgramInTheRunningKep) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    int runs = 0;
    Doc().AddCommand({CommandId::Run, [&] { ++runs; }});
    AddPlainStep("Point1");
    AddPlainStep("Point2");
    ASSERT_TRUE(Engine().FileSave(home / "Program/Part.prg"));
    desktop.WillAnswer(Answer::No);
    ASSERT_TRUE(Doc().NewProgram());
    ASSERT_EQ(Engine().GetTotal(), 0);

    EXPECT_EQ(Call("Request", "Command", "StatusMsg"), "('Idle',)");
    EXPECT_EQ(Call("Execute", "Command", "CLD part.prg"), "(true,)");
    EXPECT_EQ(Engine().GetTotal(), 2);
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_EQ(Call("Execute", "Command", "CRN"), "(true,)");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_EQ(Call("Execute", "Command", "CLD nothing.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
    EXPECT_EQ(Engine().GetTotal(), 2);
}

/// What the program list shows, a row a line.
std::vector<std::string> ListedSteps() {
    const CProgramModel& list = App().Document().FindView<CProgramView>()->Model();
    std::vector<std::string> rows;
    for (int line = 0; line < list.rowCount(); ++line)
        rows.push_back(list.LineText(line));
    return rows;
}

TEST_F(Links, APeersLoadLeavesUnsavedChangesAloneAndShowsWhatItLoads) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    AddPlainStep("Other1");
    AddPlainStep("Other2");
    ASSERT_TRUE(Engine().FileSave(home / "Program/Sample.prg"));
    desktop.WillAnswer(Answer::No);
    ASSERT_TRUE(Doc().NewProgram());
    AddPlainStep("Mine");
    Doc().UpdateAllViews(Hint::ProgramChanged);
    desktop.TakeMessages();

    EXPECT_EQ(Call("Execute", "Command", "CLD sample.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
    EXPECT_THAT(Call("Request", "Command", "StatusMsg"), HasSubstr("unsaved changes"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "nobody may be there to answer";
    EXPECT_THAT(Doc().FindView<CFeatureView>()->StatusText(), HasSubstr("unsaved changes"));
    EXPECT_TRUE(Engine().IfItemExist("Mine"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Mine")));

    desktop.WillChoose(home / "Program/Mine.prg");
    Command(CommandId::SaveAs);
    EXPECT_EQ(Call("Execute", "Command", "CLD sample.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_EQ(Call("Request", "Command", "StatusMsg"), "('Idle',)");
    EXPECT_EQ(Doc().GetPathName(), home / "Program/Sample.prg");
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1"), HasSubstr("Other2")));

    // A file that does not load says which and why, to the peer and on the status line.
    home.Write(home / "Program/Cut.prg", home.Read(home / "Program/Sample.prg").substr(0, 40));
    EXPECT_EQ(Call("Execute", "Command", "CLD cut.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
    EXPECT_THAT(Call("Request", "Command", "StatusMsg"), HasSubstr("Cut.prg"));
    EXPECT_THAT(Doc().FindView<CFeatureView>()->StatusText(), HasSubstr("Cut.prg"));
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1"), HasSubstr("Other2")));

    // Nor may a file that is no program at all hold the call on a message that nobody answers.
    std::string notes;
    for (int line = 1; line <= 9; ++line)
        notes += fmt::format("Bore {}: measure it twice, at the top and at the bottom.\r\n", line);
    home.Write(home / "Program/Notes.prg", notes);
    EXPECT_EQ(Call("Execute", "Command", "CLD notes.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
    EXPECT_THAT(Call("Request", "Command", "StatusMsg"), HasSubstr("Notes.prg"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1"), HasSubstr("Other2")));
}

// A peer's load or run while the operator teaches would pull the program from under the teach,
// whether the teach has only picked steps or has taken a hit already: the peer is refused and told
// why, and the teach goes on over the program it began with.
TEST_F(Links, APeerNeitherReplacesNorRunsTheProgramThatIsBeingTaught) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    constexpr PartPoint kHole{9.0_mm, 4.0_mm};
    Start({.model = 3000, .simulated = true, .part = Part{}.Hole(kHole, 2.0_mm)});
    SaveOtherAndStartAnew();
    AddPlainStep("Point1");
    AddPlainStep("Point2");
    Doc().UpdateAllViews(Hint::ProgramChanged);
    desktop.WillChoose(home / "Program/Part.prg");
    Command(CommandId::SaveAs);
    ASSERT_FALSE(Doc().IsModified());

    std::vector<std::string> taught;
    const auto refusedDuringTheTeach = [&](const std::string& command) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Call("Execute", "Command", command), "(true,)");
        EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
        EXPECT_THAT(Call("Request", "Command", "StatusMsg"), HasSubstr("being taught"));
        EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
        EXPECT_EQ(Doc().GetPathName(), home / "Program/Part.prg");
        EXPECT_EQ(ListedSteps(), taught);
    };
    const std::vector<std::string> replacingOrRunning{"CLD other.prg", "CRN", "CRS 1"};

    taught = ListedSteps();
    Window().Command(CommandId::MeasureDistance);
    Doc().AddStepToTeach(0);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_FALSE(Doc().IsModified()) << "a pick alone changes nothing";
    for (const std::string& command : replacingOrRunning)
        refusedDuringTheTeach(command);
    Doc().AddStepToTeach(1);
    dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
    Strip().Click(TextId::Finish);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(Engine().GetTotal(), 3) << "the teach ends on the program it began with";
    EXPECT_EQ(Engine().GetItem(2)->m_arrName, (std::vector<std::string>{"Point1", "Point2"}));

    Command(CommandId::Save);
    taught = ListedSteps();
    Window().Command(CommandId::CircleTool);
    Window().Command(CommandId::Circle);
    AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
    Window().Command(CommandId::EnterTool);
    ASSERT_EQ(Engine().GetNameArraySize(), 1);
    for (const std::string& command : replacingOrRunning) {
        refusedDuringTheTeach(command);
        EXPECT_EQ(Engine().GetNameArraySize(), 1) << "the hit is kept";
    }
    Strip().Click(TextId::Cancel);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    Command(CommandId::Save);

    // Once the teach is over the peer's load is carried out.
    EXPECT_EQ(Call("Execute", "Command", "CLD other.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_EQ(Call("Request", "Command", "StatusMsg"), "('Idle',)");
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1")));
}

// The question whether to save comes only for a program with steps. A program without any, whose
// only change is a tool record that it keeps, is given up without a question to the operator and
// without a refusal to the peer.
TEST_F(Links, AProgramWithoutStepsIsGivenUpLikeAnUnchangedOne) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    SaveOtherAndStartAnew();
    const auto keepATool = [&] {
        Engine().AddTool();
        Doc().MarkProgramChanged();
        ASSERT_EQ(Engine().GetTotal(), 0);
        ASSERT_TRUE(Doc().IsModified());
    };

    keepATool();
    Command(CommandId::New);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_EQ(Engine().GetToolTotal(), 0);

    keepATool();
    EXPECT_EQ(Call("Execute", "Command", "CLD other.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1")));
}

// While a run is under way, paused or waiting for the stage, a peer's load or run is refused and
// told why; once the run is over the load is carried out.
TEST_F(Links, APeerNeitherReplacesNorRestartsTheProgramThatRuns) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    SaveOtherAndPart();

    for (const WorkMode running : {WorkMode::Run, WorkMode::ManualRun}) {
        Engine().SetMode(running);
        for (const char* command : {"CLD other.prg", "CRN", "CRS 1"}) {
            SCOPED_TRACE(command);
            EXPECT_EQ(Call("Execute", "Command", command), "(true,)");
            EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
            EXPECT_EQ(Call("Request", "Command", "StatusMsg"),
                      "('Not done: the program is running',)");
            EXPECT_EQ(Engine().GetMode(), running);
            EXPECT_EQ(Doc().GetPathName(), home / "Program/Part.prg");
        }
    }
    Engine().SetMode(WorkMode::Idle);
    EXPECT_EQ(Call("Execute", "Command", "CLD other.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_EQ(Call("Request", "Command", "StatusMsg"), "('Idle',)");
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1")));
}

// Whatever holds the program in the operator's hands, be it a step's set-up dialog, a modify or a
// command that waits for the machine, holds off a peer's load and runs: the peer is refused and
// told why, and the program stays.
TEST_F(Links, APeerWaitsForTheOperatorsDialogModifyOrCommand) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    SaveOtherAndPart();

    struct Held {
        const char* state;
        const char* reason;
        std::function<void(const std::function<void()>&)> whileHeld;
    };
    bool duringWait = false;
    const Held states[] = {
        {"a step's set-up dialog is open", "dialog is open",
         [&](const std::function<void()>& peer) {
             Engine().SetActiveLine(0);
             dialogs.Expect([&](WindowDriver& setup) {
                 peer();
                 setup.Cancel();
             });
             Command(CommandId::SetupStep);
         }},
        {"a step is modified", "being taught or edited",
         [&](const std::function<void()>& peer) {
             Engine().SetMode(WorkMode::Modify);
             peer();
             Engine().SetMode(WorkMode::Idle);
         }},
        {"a command waits for the machine", "busy with a command",
         [&](const std::function<void()>& peer) {
             const ScopedValue waiting{duringWait, true};
             peer();
         }},
    };
    for (const Held& held : states) {
        for (const char* command : {"CLD other.prg", "CRN", "CRS 1"}) {
            SCOPED_TRACE(std::string{held.state} + ": " + command);
            WorkMode modeWhileHeld = WorkMode::Idle;
            held.whileHeld([&] {
                modeWhileHeld = Engine().GetMode();
                EXPECT_EQ(duringWait ? CallDuringWait("Execute", "Command", command)
                                     : Call("Execute", "Command", command),
                          "(true,)");
                EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
                EXPECT_THAT(Call("Request", "Command", "StatusMsg"), HasSubstr(held.reason));
                EXPECT_EQ(Engine().GetMode(), modeWhileHeld) << "nothing started";
                EXPECT_EQ(Doc().GetPathName(), home / "Program/Part.prg");
                EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Point1")));
            });
            EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        }
    }
    EXPECT_EQ(Call("Execute", "Command", "CLD other.prg"), "(true,)");
    EXPECT_EQ(Call("Request", "Command", "Status"), "('0',)");
    EXPECT_THAT(ListedSteps(), ElementsAre(HasSubstr("Other1")));
    EXPECT_THAT(Doc().FindView<CFeatureView>()->StatusText(), Not(HasSubstr("Not done")))
        << "the refusal is over once the load is carried out";
}

// A peer's run, of the program or of a section, is refused where the operator's Run is: while the
// picture is being worked on, offline and without steps. The peer and the operator read why.
TEST_F(Links, APeersRunIsRefusedWhereTheOperatorsRunIs) {
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    AddPlainStep("Point1");
    struct Refused {
        const char* state;
        const char* reason;
        std::function<void()> enter;
        std::function<void()> leave;
    };
    const Refused states[] = {
        {"the picture is being worked on", "picture is being worked on",
         [&] { Doc().SetImageMode(ImageMode::OverlayImage); },
         [&] { Doc().SetImageMode(ImageMode::None); }},
        {"offline", "offline", [&] { Engine().EnableOffline(true); },
         [&] { Engine().EnableOffline(false); }},
        {"a program without steps", "no steps",
         [&] {
             desktop.WillAnswer(Answer::No);
             ASSERT_TRUE(Doc().NewProgram());
         },
         [] {}},
    };
    for (const Refused& refused : states) {
        refused.enter();
        for (const char* command : {"CRN", "CRS 1"}) {
            SCOPED_TRACE(std::string{refused.state} + ": " + command);
            EXPECT_FALSE(IsEnabled(CommandId::Run));
            EXPECT_FALSE(IsEnabled(CommandId::RunSection));
            EXPECT_EQ(Call("Execute", "Command", command), "(true,)");
            EXPECT_EQ(Call("Request", "Command", "Status"), "('1',)");
            EXPECT_THAT(Call("Request", "Command", "StatusMsg"), HasSubstr(refused.reason));
            EXPECT_THAT(Doc().FindView<CFeatureView>()->StatusText(), HasSubstr(refused.reason));
            EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "nothing started";
        }
        refused.leave();
    }
}

// Enter must not start what a program file names; a start refused once is refused without asking,
// and the operator reads that on the status line.
TEST_F(Links, AProgramStartThatAProgramFileAsksForIsNotTheDefault) {
    Start({.model = 3000});
    const std::filesystem::path script = home.Write("tool.sh", "#!/bin/sh\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string line = "EXCEL.START(" + script.string() + ")";

    EXPECT_FALSE(Engine().CommandExec(line, 0));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(HasSubstr("asks to start")));
    EXPECT_EQ(desktop.LastDefault(), Answer::No);

    EXPECT_FALSE(Engine().CommandExec(line, 0));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_THAT(
        Doc().FindView<CFeatureView>()->StatusText(),
        HasSubstr("Not started, not approved: " + std::filesystem::canonical(script).string()));
}

TEST_F(Links, WithoutASessionBusKepStartsWithoutAMessage) {
    const ScopedEnvironment noBus{"DBUS_SESSION_BUS_ADDRESS",
                                  "unix:path=" + (home / "no-bus").string()};
    Start({.model = 3000});
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(Links, AMissingResultDatabaseIsReportedAndAPresentOneHeld) {
    const ScopedEnvironment sources{
        "ODBCINI", home.Write("odbc.ini", fmt::format("[KEP Measurement]\nDriver=SQLite3\n"
                                                      "Database={}\nNoCreat=1\n",
                                                      (home / "results.db").string()))
                       .string()};
    const std::string enabled = "[General]\nEnableDatabase=1\n";
    Start({.model = 3000, .profile = enabled});
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to open database"));
    EXPECT_EQ(Doc().GetResultSet(), nullptr);
    Exit();

    std::string error;
    {
        std::unique_ptr<OdbcDatabase> database = OdbcDatabase::Connect(
            fmt::format("Driver=SQLite3;Database={}", (home / "results.db").string()), error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(database->Query("CREATE TABLE Other (ID INTEGER)", error)) << error;
    }
    // A database without the table of results is given up, and the program goes on.
    Restart();
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to open result set"));
    EXPECT_EQ(Doc().GetResultSet(), nullptr);
    EXPECT_TRUE(IsEnabled(CommandId::New));
    {
        std::unique_ptr<OdbcDatabase> database = OdbcDatabase::Connect(
            fmt::format("Driver=SQLite3;Database={}", (home / "results.db").string()), error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(
            database->Query("CREATE TABLE Main (ID INTEGER, PartNumber TEXT, "
                            "LotNumber TEXT, SerialNumber TEXT, Date TEXT, Time TEXT, "
                            "Operator TEXT, Program TEXT, Name TEXT, Type TEXT, "
                            "Reference TEXT, [Pass/Fail] TEXT, Actual REAL, Minus REAL, "
                            "Nominal REAL, Plus REAL)",
                            error));
        ASSERT_TRUE(
            database->Query("INSERT INTO Main (ID, Name, Actual) VALUES (7, 'C1', 4.05)", error));
    }
    Restart();
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ASSERT_NE(Doc().GetResultSet(), nullptr);
    EXPECT_EQ(Doc().GetResultSet()->m_ID, 7);
    EXPECT_EQ(Doc().GetResultSet()->m_Name, "C1");
}

// Another program that holds the database must not hold up the window: it comes up, says that the
// database is busy, closes at once, and takes the database once it is free. The driver would wait
// eight seconds.
TEST_F(Links, ALockedResultDatabaseDoesNotHoldUpTheWindow) {
    const std::string database = (home / "results.db").string();
    const ScopedEnvironment sources{
        "ODBCINI",
        home.Write("odbc.ini", fmt::format("[KEP Measurement]\nDriver=SQLite3\nDatabase={}\n"
                                           "Timeout=8000\n",
                                           database))
            .string()};
    std::string error;
    std::unique_ptr<OdbcDatabase> other =
        OdbcDatabase::Connect(fmt::format("Driver=SQLite3;Database={};Timeout=0", database), error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(
        other->Query("CREATE TABLE Main (ID INTEGER, PartNumber TEXT, LotNumber TEXT, "
                     "SerialNumber TEXT, Date TEXT, Time TEXT, Operator TEXT, "
                     "Program TEXT, Name TEXT, Type TEXT, Reference TEXT, "
                     "[Pass/Fail] TEXT, Actual REAL, Minus REAL, Nominal REAL, Plus REAL)",
                     error));
    ASSERT_TRUE(other->Query("INSERT INTO Main (ID, Name, Actual) VALUES (7, 'C1', 4.05)", error));
    ASSERT_TRUE(other->Query("BEGIN EXCLUSIVE", error)) << error;

    const auto begun = std::chrono::steady_clock::now();
    Start({.model = 3000, .profile = "[General]\nEnableDatabase=1\n"});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
    RecordProperty("SecondsUntilTheWindowIsUp", std::to_string(took.count()));
    EXPECT_LT(took, 5s);
    EXPECT_TRUE(IsEnabled(CommandId::New));
    EXPECT_EQ(Doc().GetResultSet(), nullptr);
    const auto statusLine = [] { return Doc().FindView<CFeatureView>()->StatusText(); };
    const auto waitFor = [](const std::function<bool()>& condition) {
        const auto start = std::chrono::steady_clock::now();
        while (!condition() && std::chrono::steady_clock::now() - start < 20s) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(5ms);
        }
        return condition();
    };
    EXPECT_TRUE(waitFor([&] { return statusLine().find("busy") != std::string::npos; }));

    // Nor does it hold up closing.
    const auto closing = std::chrono::steady_clock::now();
    Exit();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 2s);
    Restart();
    EXPECT_TRUE(waitFor([&] { return statusLine().find("busy") != std::string::npos; }));

    other.reset();  // its transaction ends with it
    ASSERT_TRUE(waitFor([] { return Doc().GetResultSet() != nullptr; }));
    EXPECT_EQ(Doc().GetResultSet()->m_ID, 7);
    EXPECT_THAT(statusLine(), testing::Not(HasSubstr("busy")));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

}  // namespace
}  // namespace kep
