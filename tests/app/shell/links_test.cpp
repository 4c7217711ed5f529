#include <gmock/gmock.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/document/files/result_database_facet.h"
#include "engine/output/links/result_set.h"
#include "platform/links/odbc.h"
#include "platform/links/process.h"
#include "platform/text/text.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/private_bus.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name{name} {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

class Links : public ProgramTest {
protected:
    /// gdbus is answered while the window goes on working, so its wait is one of real time.
    std::string Call(const std::string& method, const std::string& topic, const std::string& text) {
        std::optional<ChildProcess> gdbus = ChildProcess::Start(
            "gdbus", std::vector<std::string>{"call", "--session", "--dest", "kep.dde.KEP",
                                              "--object-path", "/", "--method",
                                              "kep.dde.Conversation." + method, topic, text});
        EXPECT_TRUE(gdbus);
        const auto start = std::chrono::steady_clock::now();
        while (!gdbus->Wait(0ms) && std::chrono::steady_clock::now() - start < 20s) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(2ms);
        }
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

}  // namespace
}  // namespace kep
