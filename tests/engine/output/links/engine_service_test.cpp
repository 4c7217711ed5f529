/*
 * Tests the service through which other programs load and run measuring programs and read the
 * status. Requests come in from a separate gdbus process, from a second connection in this
 * process, or by direct calls to the engine. The engine answers on a bus thread, so state changed
 * there is read under the engine lock. Further tests cover a missing bus, a refused service name
 * and a thread that cannot start, which differ in what the operator is told.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/links/conversation.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/worker.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Replaces the two ways of running a program with ones that record the request and report success,
// so nothing is measured.
class ServedEngine : public CEngine {
public:
    bool HandleProgramCommand(ProgramCommand command, const std::string&) override {
        // The comparison adds 1 for Run and 0 for other commands.
        runs += command == ProgramCommand::Run;
        return true;
    }
    bool Run(std::string_view section) override {
        sections.emplace_back(section);
        return true;
    }

    int runs = 0;
    std::vector<std::string> sections;
};

class EngineService : public testing::Test {
protected:
    EngineService() {
        engine.SetPath(installation->SettingsFolder());
        // A separate engine writes the one-step program, so the engine under test starts with no
        // steps and a total of 1 proves a load.
        CEngine maker;
        CItem step;
        step.m_strName = "Point1";
        maker.GetProgramItems().AddItem(std::move(step));
        EXPECT_TRUE(maker.FileSave(installation->ProgramFolder() / "part.prg"));
    }

    ~EngineService() override {
        // Its bus thread ends before the engine is taken apart.
        const EngineLock lock;
        engine.CloseLinks();
    }

    std::string Status() { return *engine.GetServiceItem("Command", "Status"); }
    /// What the bus thread changed, as any other thread reads it: under the engine lock.
    template <class Read>
    auto Locked(Read read) {
        // The result is returned by value, so it is copied while the lock is still held.
        const EngineLock lock;
        return read();
    }
    /// The engine must go before its bus.
    bool StartBus(std::string_view refusedName = {}) {
        // The bus is made late but declared ahead of the engine, so it is still destroyed after
        // it. False means that no daemon could be started.
        bus.emplace(refusedName);
        return static_cast<bool>(*bus);
    }

    TempInstallation installation;
    ScriptedDesktop desktop;
    std::optional<PrivateBus> bus;
    ServedEngine engine;
};

TEST_F(EngineService, AnotherProgramLoadsAndRunsAProgramAndReadsTheStatus) {
    if (!StartBus())
        GTEST_SKIP() << "no bus daemon";
    ASSERT_TRUE(engine.DDEInit());
    const auto call = [&](std::string method, std::string topic, std::string text) {
        // gdbus prints a reply as a tuple, so the text 0 comes back as ('0',).
        return bus->Gdbus({"call", "--session", "--dest", "kep.dde.KEP", "--object-path", "/",
                           "--method", "kep.dde.Conversation." + method, topic, text});
    };
    EXPECT_EQ(call("Request", "Command", "StatusMsg"), "('Idle',)");
    EXPECT_EQ(call("Request", "Command", "Status"), "('1',)");

    EXPECT_EQ(call("Execute", "Command", "cld part.prg"), "(true,)");
    EXPECT_EQ(Locked([&] { return engine.GetTotal(); }), 1);
    // Status tells how the last command went, 0 for success and 1 for failure. It is also 1 before
    // the first command.
    EXPECT_EQ(call("Request", "Command", "Status"), "('0',)");

    EXPECT_EQ(call("Execute", "Command", "CRN"), "(true,)");
    EXPECT_EQ(Locked([&] { return engine.runs; }), 1);
    EXPECT_EQ(call("Request", "command", "status"), "('0',)");

    // The bus call returns true although the program does not exist. It confirms that the command
    // was delivered, and the failure shows in Status.
    EXPECT_EQ(call("Execute", "Command", "CLD other.prg"), "(true,)");
    EXPECT_EQ(call("Request", "Command", "Status"), "('1',)");
    // gdbus prints a tab as a backslash and a t, so the topics are separated by tabs.
    EXPECT_EQ(call("Request", "System", "Topics"), "('Data\\tCommand\\tSystem',)");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(EngineService, TellsTheStatusMessageToAPartnerThatListens) {
    if (!StartBus())
        GTEST_SKIP() << "no bus daemon";
    ASSERT_TRUE(engine.DDEInit());
    std::optional<ChildProcess> monitor = ChildProcess::Start(
        "gdbus", std::array<std::string, 4>{"monitor", "--session", "--dest", "kep.dde.KEP"});
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitUntil([&] { return !monitor->Output().empty(); }, 10s));
    // Said again until heard: the monitor announces itself a moment before it listens.
    EXPECT_TRUE(WaitUntil(
        [&] {
            engine.DDESetCommandMsg("Measuring");
            return monitor->Output().find("('Command', 'StatusMsg', 'Measuring')") !=
                   std::string::npos;
        },
        10s, 100ms))
        << monitor->Output();
}

TEST_F(EngineService, RunsTheFourCommandsAndRefusesTheRest) {
    using enum WorkMode;
    struct Case {
        std::string_view command;
        int status;
    };
    // The same load that succeeds below is refused in this mode, and no step is loaded.
    engine.SetMode(Run);
    EXPECT_EQ(engine.ExecCommand("CLD part.prg"), 1) << "not while a program runs";
    EXPECT_EQ(engine.GetTotal(), 0);
    engine.SetMode(Idle);
    // Outer blanks and letter case do not matter, not even in the file name: "  cld  PART.PRG "
    // loads part.prg. A name that is not found, an unknown word and an empty text give 1.
    for (const Case& test :
         {Case{"  cld  PART.PRG ", 0}, Case{"CLD missing.prg", 1}, Case{"crs 3", 0}, Case{"CRN", 0},
          Case{"CCS  next ", 0}, Case{"XYZ 1", 1}, Case{"CR", 1}, Case{"", 1}}) {
        EXPECT_EQ(engine.ExecCommand(test.command), test.status) << test.command;
    }
    // The failed load of missing.prg came after the good one and left its step in place.
    EXPECT_EQ(engine.GetTotal(), 1);
    EXPECT_THAT(engine.sections, ElementsAre("3"));
    EXPECT_EQ(engine.runs, 1);
    EXPECT_EQ(engine.GetCommand(0), "NEXT");
    // Blanks alone after CCS are accepted and leave an empty command in place of "NEXT".
    EXPECT_EQ(engine.ExecCommand("CCS    "), 0);
    EXPECT_EQ(engine.GetCommand(0), "");
    engine.DDEExecCommand("nothing");
    EXPECT_EQ(Status(), "1");
}

TEST_F(EngineService, APokeIntoDoBecomesThePendingCommand) {
    if (!StartBus())
        GTEST_SKIP() << "no bus daemon";
    ASSERT_TRUE(engine.DDEInit());
    std::unique_ptr<ConversationBus> partner = ConversationBus::Open();
    ASSERT_TRUE(partner);
    // The service name and the topic are matched without regard to case.
    std::unique_ptr<LiveConversation> command = partner->Connect("kep", "COMMAND");
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->Poke("Do", "CRN"));
    EXPECT_EQ(engine.DDEGetPokeCommand(), "CRN");
    // The poked text is kept apart from the commands that CCS sets, and it is not run: "CRN" sent
    // as a command would have raised the count of runs.
    EXPECT_EQ(engine.GetCommand(1), "");
    EXPECT_EQ(engine.runs, 0);
    EXPECT_EQ(command->Request("Do"), "CRN");
    EXPECT_FALSE(partner->Connect("KEP", "Elsewhere"));
}

TEST_F(EngineService, WithoutASessionBusThereIsNoServiceAndNoMessage) {
    const TempFolder nowhere;
    // The path lies in a new, empty folder, so there is no socket to connect to.
    const std::string address = fmt::format("unix:path={}", (nowhere / "bus").string());
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = previous ? previous : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    EXPECT_FALSE(engine.DDEInit());
    // Puts the environment back for later tests in this process. The check above is an EXPECT, so
    // a failure there still gets here.
    if (previous)
        setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_FALSE(engine.DDEConnection(Conversation::Sheet));
}

TEST_F(EngineService, ABusThatRefusesTheServiceIsReported) {
    if (!StartBus("kep.dde.KEP"))
        GTEST_SKIP() << "no bus daemon";
    // Here a bus exists but denies the name, which the operator is told about, while a missing bus
    // passes in silence.
    EXPECT_FALSE(engine.DDEInit());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to initialize DDE client"));
}

/// On a system out of threads the service cannot be answered: the operator is told, no link is
/// left half made, and a later start offers it whole.
TEST_F(EngineService, ABusWhoseThreadCannotStartIsReportedAndLeavesNoService) {
    if (!StartBus())
        GTEST_SKIP() << "no bus daemon";
    FailNextUncountedStart();
    EXPECT_FALSE(engine.DDEInit());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to initialize DDE client"));
    EXPECT_FALSE(engine.DDEConnection(Conversation::Sheet));
    // Asks the bus itself who owns the name, as the engine's own view would not show a name left
    // behind.
    EXPECT_EQ(bus->Gdbus({"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                          "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                          "kep.dde.KEP"}),
              "(false,)");

    // The failure applied to one start, so this one succeeds on the same engine and the service
    // answers again.
    ASSERT_TRUE(engine.DDEInit());
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_EQ(bus->Gdbus({"call", "--session", "--dest", "kep.dde.KEP", "--object-path", "/",
                          "--method", "kep.dde.Conversation.Request", "Command", "Status"}),
              "('1',)");
}

}  // namespace
}  // namespace kep
