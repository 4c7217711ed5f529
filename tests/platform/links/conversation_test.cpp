/*
 * Drives a conversation service over a private message bus: one ConversationBus offers a handler
 * of named cells, a second one connects to it as a partner, and the gdbus tool plays a foreign
 * program. The fixture sets up both connections afresh for its tests and skips them when no bus
 * can be had. Handler calls can arrive on a bus thread, so the handler guards its cells with a
 * mutex of its own. The tests outside the fixture check how a service name becomes a bus name and
 * what opening does without a bus.
 */
#include "platform/links/conversation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/links/process.h"
#include "platform/text/text.h"
#include "platform/threads/engine_lock.h"
#include "tests/kit/platform/private_bus.h"

namespace kep {
namespace {

// A service of one topic, "Sheet1", whose items are cells.
class Cells : public ConversationHandler {
public:
    bool HasTopic(std::string_view topic) override { return EqualNoCase(topic, "Sheet1"); }
    std::optional<std::string> Request(std::string_view, std::string_view item) override {
        const std::scoped_lock lock{mutex};
        // Poke stores under the upper-cased name and the lookup does the same, so a cell poked as
        // "r1c1" is found as "R1C1".
        const auto cell = cells.find(Upper(item));
        if (cell == cells.end())
            return std::nullopt;
        return cell->second;
    }
    bool Poke(std::string_view, std::string_view item, std::string_view data) override {
        const std::scoped_lock lock{mutex};
        cells[Upper(item)] = data;
        return true;
    }
    bool Execute(std::string_view, std::string_view command) override {
        const std::scoped_lock lock{mutex};
        // Recorded before the verdict, so a refused command is in the list as well.
        executed.emplace_back(command);
        return command != "refuse";
    }
    bool StartAdvise(std::string_view, std::string_view item) override {
        const std::scoped_lock lock{mutex};
        // Only a cell that has been poked can be advised on. Nothing is remembered here; a test
        // sends the change itself through the bus object.
        return cells.contains(Upper(item));
    }

    // Guards both `cells` and `executed`.
    std::mutex mutex;
    std::map<std::string, std::string> cells;
    std::vector<std::string> executed;
};

class ConversationTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests never meet null
        // connections.
        if (!bus)
            GTEST_SKIP() << "no bus daemon";
        offering = ConversationBus::Open();
        partner = ConversationBus::Open();
        if (!offering || !partner)
            GTEST_SKIP() << "no session bus";
        ASSERT_TRUE(offering->Offer(service, cells));
    }

    // Members go in reverse order: both connections are destroyed before the handler that one of
    // them serves, and the bus goes last.
    PrivateBus bus;
    // The process id keeps the names of test processes running at once apart.
    const std::string service = fmt::format("Sheets{}", getpid());
    Cells cells;
    std::unique_ptr<ConversationBus> offering;
    std::unique_ptr<ConversationBus> partner;
};

TEST_F(ConversationTest, APartnerPokesRequestsAndExecutes) {
    EXPECT_FALSE(partner->Connect(service, "Sheet2"));
    EXPECT_FALSE(partner->Connect(service + "x", "Sheet1"));
    // Service and topic are both written in another case than they were offered in.
    std::unique_ptr<LiveConversation> sheet = partner->Connect(Upper(service), "SHEET1");
    ASSERT_TRUE(sheet);

    EXPECT_TRUE(sheet->Poke("r1c1", "12.5 mm \xC2\xB5"));
    EXPECT_EQ(sheet->Request("R1C1"), "12.5 mm \xC2\xB5");
    EXPECT_EQ(sheet->Request("R9C9"), std::nullopt);
    EXPECT_TRUE(sheet->Advise("R1C1"));
    EXPECT_FALSE(sheet->Advise("R9C9"));
    EXPECT_TRUE(sheet->Execute("[SAVE()]"));
    EXPECT_FALSE(sheet->Execute("refuse"));
    EXPECT_EQ(cells.executed, (std::vector<std::string>{"[SAVE()]", "refuse"}));
}

TEST_F(ConversationTest, ACallToTheOwnServiceDoesNotWaitForItself) {
    const EngineLock lock;
    // The service is offered on the same bus object that calls it, while this thread holds the
    // engine lock. The time limit catches a call that gets its answer only after a long wait.
    const TimePoint start = Now();
    std::unique_ptr<LiveConversation> own = offering->Connect(service, "Sheet1");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->Poke("A1", "1"));
    EXPECT_EQ(own->Request("A1"), "1");
    EXPECT_LT(Since(start), 2s);
}

TEST_F(ConversationTest, AWithdrawnServiceAnswersNoMore) {
    std::unique_ptr<LiveConversation> sheet = partner->Connect(service, "Sheet1");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(partner->IsOffered(Upper(service)));
    // The conversation opened above is still held, so this covers both an existing conversation
    // and a new one.
    offering->Withdraw();
    EXPECT_FALSE(sheet->Poke("A1", "1"));
    EXPECT_FALSE(partner->Connect(service, "Sheet1"));
    EXPECT_FALSE(partner->IsOffered(service + "x"));
}

// gdbus is a peer that shares no code with ours.
TEST_F(ConversationTest, AnswersAndAdvisesAnotherProgramOnTheBus) {
    const std::string name = ServiceBusName(service);
    const std::string interface { kConversationInterface };
    const auto call = [&](std::string method, std::vector<std::string> arguments) {
        std::vector<std::string> all{
            "call",          "--session", "--dest",   name,
            "--object-path", "/",         "--method", interface + "." + method};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::optional<ChildProcess> gdbus = ChildProcess::Start("gdbus", all);
        EXPECT_TRUE(gdbus);
        EXPECT_TRUE(gdbus->Wait(10s));
        return Trim(gdbus->Output());
    };
    // gdbus prints the reply as a tuple, and a tuple of one value has a trailing comma.
    EXPECT_EQ(call("Poke", {"Sheet1", "B2", "from outside"}), "(true,)");
    {
        // The bus thread wrote it, under the handler's own lock.
        const std::scoped_lock lock{cells.mutex};
        EXPECT_EQ(cells.cells["B2"], "from outside");
    }
    EXPECT_EQ(call("Request", {"sheet1", "b2"}), "('from outside',)");
    EXPECT_EQ(call("Connect", {"Sheet9"}), "(false,)");

    std::optional<ChildProcess> monitor = ChildProcess::Start(
        "gdbus", std::array<std::string, 4>{"monitor", "--session", "--dest", name});
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitUntil([&] { return !monitor->Output().empty(); }, 10s));
    // Said again until heard: the monitor announces itself a moment before it listens.
    EXPECT_TRUE(WaitUntil(
        [&] {
            offering->Advise("Sheet1", "B2", "changed");
            return monitor->Output().find("('Sheet1', 'B2', 'changed')") != std::string::npos;
        },
        10s, 100ms))
        << monitor->Output();
}

TEST(ServiceBusName, HoldsAnyServiceInOneElementWithoutRegardToCase) {
    EXPECT_EQ(ServiceBusName("Excel"), "kep.dde.EXCEL");
    EXPECT_EQ(ServiceBusName("QC32"), "kep.dde.QC32");
    // Escapes are an underscore and two hex digits: "1" gives _31, "-" gives _2D and the blank
    // _20. The 2 stays, as only the first character of an element may not be a digit.
    EXPECT_EQ(ServiceBusName("1-2 x"), "kep.dde._31_2D2_20X");
    // An element of a bus name may not be empty, so an empty service still yields an underscore.
    EXPECT_EQ(ServiceBusName(""), "kep.dde._");
}

TEST(ConversationBus, IsNotThereWithoutASessionBus) {
    // Copied into strings, because later changes to the environment can invalidate what getenv
    // returned; an unset variable becomes an empty string.
    const std::string address = getenv("DBUS_SESSION_BUS_ADDRESS") ?: "";
    const std::string runtime = getenv("XDG_RUNTIME_DIR") ?: "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    // Removed too, so that a bus socket in the runtime directory cannot be found in place of the
    // address.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ConversationBus::Open(), nullptr);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    if (!runtime.empty())
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
}  // namespace kep
