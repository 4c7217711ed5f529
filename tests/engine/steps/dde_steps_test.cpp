/*
 * Runs DDE steps first against an engine that records its conversation calls, then against a fake
 * spreadsheet on a private D-Bus session, and last teaches and runs a Copy step. A DDE step's
 * stored address and data are worked out when it runs, put into the entry of a conversation and
 * handed to the engine's connect, poke, execute or request call. The recording engine notes that
 * entry during the call, because a step that borrows a shared link puts the old entry back
 * afterwards.
 */
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/item_bits.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/steps/messages/dde_features.h"
#include "platform/links/conversation.h"
#include "tests/kit/engine/handler_fixture.h"
#include "tests/kit/platform/fake_spreadsheet.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Notes each conversation call with the entry as the call found it.
class ConversingEngine : public CEngine {
public:
    using CEngine::DDEPoke;

    // Each of these calls reports success without touching a bus, so what the tests see depends
    // only on what the handler asks for.
    bool DDEConnection(Conversation c) override { return Note("connect", c, ""); }
    bool DDEDisconnection(Conversation c) override { return Note("disconnect", c, ""); }
    bool DDEExec(Conversation c, std::string_view command) override {
        return Note("exec", c, command);
    }
    // Poke gets no text as an argument, so the note takes it from the entry; the handler must have
    // stored it there before the call.
    bool DDEPoke(Conversation c) override { return Note("poke", c, GetDDEConv(c).data); }
    std::optional<std::string> DDERequest(Conversation c, std::string_view item) override {
        Note("request", c, item);
        return "answer";
    }

    std::vector<std::string> calls;

private:
    // Writes the call, the conversation's number, the entry as service, topic and item, and then
    // the argument, as in "poke 6 [Sheet|Book1|R3C2] 12.345679". An empty argument still leaves
    // the blank before it, which is why some expected lines end in a space.
    bool Note(std::string_view what, Conversation c, std::string_view argument) {
        const CONV_STRUCT& entry = GetDDEConv(c);
        calls.push_back(fmt::format("{} {} [{}|{}|{}] {}", what, static_cast<int>(c), entry.service,
                                    entry.topic, entry.item, argument));
        return true;
    }
};

// Adds the step straight to the program, without teaching, so no set-up hook is called. In the
// tests below link 0 leads to conversation 6 and link 1 to conversation 0.
CItem& AddDdeStep(CEngine& engine, DdeOperation operation, int link = 0, std::string name = "dde") {
    CItem& item = *engine.GetItem(
        engine.AddItem({.m_strName = std::move(name), .m_wKind = StepKind::DdeCommand}));
    DdeCommandStep step{item};
    step.SetOperation(operation);
    step.SetLink(link);
    return item;
}

// A missing handler is reported and gives false instead of a crash, since these fixtures register
// the handler themselves.
bool RunDdeStep(CEngine& engine, CItem& item) {
    RUN_STRUCT run;
    CFeature* handler = engine.GetFeature(item);
    EXPECT_NE(handler, nullptr);
    return handler && handler->Run(item, run);
}

class DdeCommand : public testing::Test {
protected:
    DdeCommand() {
        // Six digits decide how a measured value is sent: 12.3456789 goes out as 12.345679.
        engine.GetControl().resultDigits = 6;
        engine.RegisterFeature(std::make_unique<CDDECommandFeature>(engine));
    }

    CItem& AddStep(DdeOperation operation, int link = 0) {
        return AddDdeStep(engine, operation, link);
    }
    bool RunStep(CItem& item) { return RunDdeStep(engine, item); }

    // Members are built in this order and destroyed in reverse, so the installation and the
    // desktop are there for the engine's whole life.
    TempInstallation installation;
    ScriptedDesktop desktop;
    ConversingEngine engine;
};

TEST_F(DdeCommand, ReadsTheAddressAsTheSetUpWroteItAndNumbersTheItemByPart) {
    engine.AddItem({.m_strName = "Dist1", .m_wKind = StepKind::Comment, .m_dValue = {12.3456789}});
    CItem& item = AddStep(DdeOperation::Poke);
    DdeCommandStep step{item};
    // The "?" is replaced by the run counter when the step runs, so with the counter at 3 "R?C2"
    // becomes "R3C2". The "#" in the data asks for the measured value of the step named after it.
    step.SetAddress("Sheet", "Book1", "R?C2");
    step.SetData("#Dist1");
    engine.SetRunCounter(3);
    EXPECT_TRUE(RunStep(item));

    // An item that begins with "?" keeps it; "$" sends a step's title and name.
    step.SetAddress("", "Book1", "?A");
    step.SetData("$ Dist1");
    // The title is given after the data was stored and is sent all the same, because the step is
    // looked up by name at each run: "$ Dist1" sends "Gap-Dist1", the blank after "$" being
    // skipped.
    engine.GetItem("Dist1")->m_strTitle = "Gap";
    EXPECT_TRUE(RunStep(item));
    // A name that no step has sends an empty text, and the step still succeeds.
    step.SetData("#Nothing");
    EXPECT_TRUE(RunStep(item));
    EXPECT_THAT(engine.calls, ElementsAre("poke 6 [Sheet|Book1|R3C2] 12.345679",
                                          "poke 6 [|Book1|?A] Gap-Dist1", "poke 6 [|Book1|?A] "));

    // The list shows the data as stored, "#Nothing", and not the empty text that the last run sent
    // for it.
    const auto& described = [&] {
        EXPECT_TRUE(engine.GetFeature(item)->GetSetup(item, 0));
        std::vector<std::string> lines;
        for (int i = 0; i < engine.GetSetupArraySize(); ++i)
            lines.push_back(engine.GetSetupString(i));
        return lines;
    };
    EXPECT_EQ(engine.GetFeature(item)->GetString(0, item), "DDE Command(Poke)");
    EXPECT_THAT(described(),
                ElementsAre("DDE Command", "Poke", "Service :      ", "Topic :        Book1",
                            "Item :         ?A", "Data :         #Nothing"));
}

TEST_F(DdeCommand, BorrowsALinkOnlyForTheOperationAndMayRunOnlyForTheFirstPart) {
    CONV_STRUCT& general = engine.GetDDEConv(Conversation::General);
    // These values mark the entry of the conversation that link 1 borrows. The step has to write
    // its own address there for the call and put these back when it is done.
    general = {.service = "Results", .topic = "Out", .item = "R1C1", .data = "kept"};
    CItem& item = AddStep(DdeOperation::Execute, 1);
    DdeCommandStep step{item};
    step.SetAddress("Stats", "Run", "[CALC]");
    step.SetFirstRunOnly(true);
    // The run counter decides what the first part is: at 1 the command is sent, at 2 the step
    // returns true without a call, so a single exec is noted.
    engine.SetRunCounter(1);
    EXPECT_TRUE(RunStep(item));
    engine.SetRunCounter(2);
    EXPECT_TRUE(RunStep(item));
    EXPECT_THAT(engine.calls, ElementsAre("exec 0 [Stats|Run|[CALC]] [CALC]"));
    EXPECT_EQ(general.service, "Results");
    EXPECT_EQ(general.item, "R1C1");
    EXPECT_EQ(general.data, "kept");

    engine.calls.clear();
    step.SetFirstRunOnly(false);
    step.SetOperation(DdeOperation::Initiate);
    step.SetLink(9);  // Any other link is the step's own.
    EXPECT_TRUE(RunStep(item));
    step.SetOperation(DdeOperation::Request);
    EXPECT_TRUE(RunStep(item));
    // Initiate drops the link before it opens it, so running it again begins a new conversation.
    // The item goes along as an argument only with the request.
    EXPECT_THAT(engine.calls,
                ElementsAre("disconnect 6 [Stats|Run|[CALC]] ", "connect 6 [Stats|Run|[CALC]] ",
                            "request 6 [Stats|Run|[CALC]] [CALC]"));
}

/// Stored addresses whose service left fewer than five blanks before the topic read as they stand.
TEST_F(DdeCommand, AStoredServiceWithoutItsGapRunsIntoItsTopic) {
    CItem& item = AddStep(DdeOperation::Execute);
    // Each part has a column of 50: 47 + 3 characters, 5 + 45, then the item. Three blanks are too
    // few to end the service, so it runs on through "Topic" to the next long gap; "Item" is then
    // read as the topic and nothing is left for the item, which is also why the executed command
    // is empty.
    item.m_strTitle =
        std::string(47, 'S') + "   Topic" + std::string(45, ' ') + "Item" + std::string(48, ' ');
    EXPECT_TRUE(RunStep(item));
    EXPECT_THAT(engine.calls,
                ElementsAre(fmt::format("exec 6 [{}   Topic|Item|] ", std::string(47, 'S'))));
}

TEST_F(DdeCommand, ALongServiceOrTopicKeepsTheGapThatEndsIt) {
    CItem& item = AddStep(DdeOperation::Execute);
    DdeCommandStep step{item};
    // In columns of 50 a service of 47 characters would leave three blanks and a topic of 50 none.
    // The parts come back whole only if SetAddress widens the gap and lets the later parts move to
    // the right.
    step.SetAddress(std::string(47, 'S'), std::string(50, 'T'), "Item");
    const DdeAddress parts = step.Parts();
    EXPECT_EQ(parts.service, std::string(47, 'S'));
    EXPECT_EQ(parts.topic, std::string(50, 'T'));
    EXPECT_EQ(parts.item, "Item");
    // Five letters and 45 blanks fill the first 50 columns, so the topic begins at column 50 and
    // the first 55 characters hold exactly both.
    step.SetAddress("Sheet", "Book1", "R1C1");
    EXPECT_EQ(step.Address().substr(0, 55), "Sheet" + std::string(45, ' ') + "Book1")
        << "short parts keep their columns";
}

// Through a spreadsheet on the bus: the step connects, pokes the measured value into the cell of
// this part and reads it back. Without the bus every operation does nothing and the run goes on;
// a missing topic is said.
TEST(DdeCommandOnTheBus, PokesTheSpreadsheetWhenThereIsOneAndGoesOnWhenThereIsNot) {
    // The private bus has to outlive both passes, since the spreadsheet stays offered on it
    // throughout. Where no daemon can be started, the test is skipped rather than failed.
    const PrivateBus bus;
    if (!bus) {
        GTEST_SKIP() << "no bus daemon";
    }
    const TempInstallation installation;
    ScriptedDesktop desktop;
    FakeSpreadsheet spreadsheet;
    const std::unique_ptr<ConversationBus> program = ConversationBus::Open();
    ASSERT_TRUE(program && program->Offer("Excel", spreadsheet));
    for (const bool onTheBus : {true, false}) {
        SCOPED_TRACE(onTheBus ? "on the bus" : "no bus");
        // Each pass has an engine of its own, so a conversation opened on the bus cannot carry
        // over into the pass without one.
        CEngine engine;
        engine.GetControl().resultDigits = 6;
        engine.RegisterFeature(std::make_unique<CDDECommandFeature>(engine));
        if (onTheBus) {
            ASSERT_TRUE(engine.DDEInit());
        } else {
            // The address is copied into a string first, because setenv may invalidate the text
            // that getenv returned. Only DDEInit sees the path on which nothing listens; the real
            // address is put back right after it.
            const std::string address = getenv("DBUS_SESSION_BUS_ADDRESS");
            const std::string nowhere = "unix:path=" + (installation / "no-bus").string();
            setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
            EXPECT_FALSE(engine.DDEInit());
            setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        }
        engine.AddItem(
            {.m_strName = "Dist1", .m_wKind = StepKind::Comment, .m_dValue = {12.3456789}});
        engine.SetRunCounter(3);
        // The order matters: Initiate opens the conversation that Poke and Request then use. The
        // operation's number in the name keeps the three steps apart.
        for (const DdeOperation operation :
             {DdeOperation::Initiate, DdeOperation::Poke, DdeOperation::Request}) {
            CItem& item =
                AddDdeStep(engine, operation, 0, fmt::format("dde{}", static_cast<int>(operation)));
            DdeCommandStep step{item};
            step.SetAddress("Excel", "Sheet1", "R?C2");
            step.SetData("#Dist1");
            EXPECT_TRUE(RunDdeStep(engine, item));
        }
        EXPECT_EQ(engine.IfDDEConnected(Conversation::Command), onTheBus);
        // The spreadsheet sees topic and item joined as "Sheet1!R3C2", the 3 coming from the run
        // counter. The list can be empty in the second pass only because TakePokes also clears
        // what it returns.
        const FakeSpreadsheet::Pokes poked =
            onTheBus ? FakeSpreadsheet::Pokes{{"Sheet1!R3C2", "12.345679"}}
                     : FakeSpreadsheet::Pokes{};
        EXPECT_EQ(spreadsheet.TakePokes(), poked);
        EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

        // The missing topic is reported in both passes, so the check does not depend on a
        // connection, and the step returns true even then.
        CItem& untitled = AddDdeStep(engine, DdeOperation::Initiate, 0, "untitled");
        DdeCommandStep{untitled}.SetAddress("Excel", "", "");
        EXPECT_TRUE(RunDdeStep(engine, untitled));
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Need a topic"));
    }
}

class CopySteps : public HandlerFixture {};

TEST_F(CopySteps, IsTaughtFromOneFamilyAndCopiesOnlyWhenMadeToCopy) {
    AddStep("T1", {KindBit::ImageTool});
    AddStep("T2", {KindBit::ImageTool});
    AddStep("M1", {KindBit::Measurement});
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::Copy), TeachResult::Continuing);
    // The title gives the picks needed and the picks made. Two are needed here, so the teaching
    // cannot be finished with T1 alone.
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Copy (= 2 : 0) : ");
    ASSERT_TRUE(ws.engine.AddActiveToTeach("T1"));
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    // The first pick fixes the family: after the image tool T1 the measurement M1 is refused,
    // while T2 is taken.
    EXPECT_FALSE(ws.engine.AddActiveToTeach("M1"));
    ASSERT_TRUE(ws.engine.AddActiveToTeach("T2"));
    ASSERT_TRUE(ws.engine.CanFinishTeach() && ws.engine.TeachDone());
    CItem& copy = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    EXPECT_EQ(copy.m_arrName, (std::vector<std::string>{"T1", "T2"}));
    CFeature& handler = *ws.engine.GetFeature(copy);
    EXPECT_EQ(handler.GetString(1, copy), "Copy");

    ws.engine.SetMode(WorkMode::Idle);
    ws.engine.SetLight(0, 40);
    ws.engine.SetLight(1, 50);
    ws.engine.SetLight(2, 60);
    // The levels are read back from the engine, since what it holds is what must arrive in the
    // steps. The first must not be 0, or the check below that nothing was copied would hold even
    // if something had been.
    const int lights[] = {ws.engine.GetLight(0), ws.engine.GetLight(1), ws.engine.GetLight(2)};
    ASSERT_NE(lights[0], 0);
    RUN_STRUCT run;
    EXPECT_TRUE(handler.Run(copy, run));
    EXPECT_EQ(ws.Item("T1").GetLight(0), 0) << "a taught step copies nothing";
    CopyStep{copy}.SetCopies(true);
    // A name without a step is passed over: the run succeeds and both real steps still get all
    // three channels.
    copy.m_arrName.push_back("gone");
    EXPECT_TRUE(handler.Run(copy, run));
    for (const std::string_view name : {"T1", "T2"}) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(ws.Item(name).GetLight(channel), lights[channel]) << name;
    }
}

}  // namespace
}  // namespace kep
