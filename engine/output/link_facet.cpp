/*
 * Joins the engine to programs outside it by conversations on a shared bus, a form-fitting link, a
 * network link and a serial port, all held in one State. DDEInit has to succeed before a
 * conversation can connect, and CloseLinks takes the bus and what hangs on it down again. A
 * command given to DDEExecCommand is carried out on the engine by ExecCommand, and its outcome is
 * published on the engine's own service. The network settings pass to and from their file through
 * TCPIPSerialize, and ICPIPLoop hands the texts of network peers to the engine.
 */
#include "engine/output/link_facet.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/automation_link.h"
#include "engine/output/links/com_port.h"
#include "engine/output/links/engine_dde_server.h"
#include "engine/output/links/network_link.h"
#include "engine/output/links/sheet_facet.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_file.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/links/conversation.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::int32_t kNetworkFileVersion = 1;
// Written as the last word of the network file and demanded back on loading, so a different value
// here would make files already saved count as damaged.
constexpr std::uint32_t kNetworkReserved = 0xFFFFFFFF;
constexpr int kPendingSlots = 2;
constexpr auto kComLineCount = 10000;

// The enumerator's value is the place in both the records and the live conversations, so the two
// arrays have to keep the same order.
constexpr std::size_t Index(Conversation conversation) {
    return static_cast<std::size_t>(conversation);
}

}  // namespace

struct LinkFacet::State {
    bool waitingForData = false;
    std::array<CONV_STRUCT, kConversationCount> conversations;
    SheetSettings sheet;
    SheetPosition position;
    TCPIP_STRUCT network;
    std::uint32_t networkReserved = kNetworkReserved;  ///< kept only in the settings file

    // The service outlives the bus, which outlives the conversations held on it.
    CEngineDdeServer server;
    std::array<std::string, kPendingSlots> pendingCommands;
    std::unique_ptr<ConversationBus> bus;
    std::array<std::unique_ptr<LiveConversation>, kConversationCount> live;

    CAutomationLink automation;
    CNetworkLink networkLink;
    // Null until OpenComPort is first called and again after CloseComPort; a port that failed to
    // open still stands here.
    std::unique_ptr<CComPort> comPort;
};

LinkFacet::LinkFacet() = default;

LinkFacet::~LinkFacet() = default;

void LinkFacet::InitConversations() {
    const std::string hello = GetTextEntry(EngineText::Hello);
    // The rows are placed by position, and GetDDEConv finds them by the value of Conversation, so
    // a row moved here would give its settings to another partner. Each row holds the service, the
    // topic, the item, a further text and the data.
    m_state->conversations = {{
        {"Excel", "sheet1", "R1C1", "", hello},
        {"Excel", "sheet1", "A5", "A1", hello},
        {"Excel", "System", "Selection", "A1", hello},
        {"QC32", "RTInspect", "DataLink", "", ""},
        {"QUALSTAR", "Q-DATA", "QCOMM", "", "QDATA"},
        {"SPC", "demofile:genesis:001", "VarData(1,*,1)", "", "1.0"},
    }};
}

// Hands out the record itself, so callers can change it. A new service or topic takes effect only
// at the next DDEConnection, while the item is read afresh by each check and poke.
CONV_STRUCT& LinkFacet::GetDDEConv(Conversation conversation) {
    return m_state->conversations.at(Index(conversation));
}

SheetSettings& LinkFacet::GetSheetSettings() {
    return m_state->sheet;
}

SheetPosition& LinkFacet::GetSheetPosition() {
    return m_state->position;
}

std::string LinkFacet::SetDDEColRow(int column, int row) {
    const SheetSettings& sheet = m_state->sheet;
    // Only the parameters are shifted, not the stored position, so repeated calls do not add up.
    // With offsets of 2 columns and 5 rows, column 1 and row 3 name the cell at column 3, row 8;
    // in another mode, or without append, they stay 1 and 3.
    if (sheet.mode == SheetSettings::kOwnCellMode && sheet.append) {
        column += m_state->position.columnOffset;
        row += m_state->position.rowOffset;
    }
    return CellName(GetDDEConv(Conversation::Sheet), sheet, {column, row});
}

// Conversations

bool LinkFacet::IfDDEConnected(Conversation conversation) {
    return m_state->live.at(Index(conversation)) != nullptr;
}

bool LinkFacet::DDEConnection(Conversation conversation) {
    const CONV_STRUCT& record = GetDDEConv(conversation);
    if (record.topic.empty()) {
        EngineMessageBox(GetTextEntry(EngineText::TopicNeeded));
        return false;
    }
    if (!m_state->bus)
        return false;
    auto& live = m_state->live.at(Index(conversation));
    // The result replaces whatever conversation was held here, so a failed attempt also ends an
    // earlier one and leaves the place null, which IfDDEConnected reports as not connected.
    live = m_state->bus->Connect(record.service, record.topic);
    return live != nullptr;
}

// True even when nothing was connected, since resetting an empty place does nothing.
bool LinkFacet::DDEDisconnection(Conversation conversation) {
    m_state->live.at(Index(conversation)).reset();
    return true;
}

bool LinkFacet::IfDDEServiceRunning(Conversation conversation) {
    return m_state->bus && m_state->bus->IsOffered(GetDDEConv(conversation).service);
}

bool LinkFacet::DDECheck(Conversation conversation) {
    CONV_STRUCT& record = GetDDEConv(conversation);
    // A record that names no item has nothing to ask for, and passes even without a live
    // conversation.
    if (record.item.empty())
        return true;
    LiveConversation* live = m_state->live.at(Index(conversation)).get();
    if (!live)
        return false;
    std::optional<std::string> answer = live->Request(record.item);
    if (!answer || answer->empty())
        return false;
    // The answer overwrites the record's data, so a later DDEPoke without a text of its own sends
    // this answer back. An empty answer has already failed above and leaves the data as it was.
    record.data = std::move(*answer);
    // Asks to be told of later changes to the item; the outcome of this call does not alter the
    // result of the check.
    live->Advise(record.item);
    return true;
}

bool LinkFacet::DDEExec(Conversation conversation, std::string_view command) {
    LiveConversation* live = m_state->live.at(Index(conversation)).get();
    return live && live->Execute(command);
}

// This form and the next refuse empty data for every conversation, so a sheet's cell can be
// cleared only through the form that names its item.
bool LinkFacet::DDEPoke(Conversation conversation) {
    const CONV_STRUCT& record = GetDDEConv(conversation);
    return !record.data.empty() && DDEPoke(conversation, record.item, record.data);
}

bool LinkFacet::DDEPoke(Conversation conversation, std::string_view data) {
    return !data.empty() && DDEPoke(conversation, GetDDEConv(conversation).item, data);
}

bool LinkFacet::DDEPoke(Conversation conversation, std::string_view item, std::string_view data) {
    LiveConversation* live = m_state->live.at(Index(conversation)).get();
    // An empty text named to a cell clears it, or a sheet used again would keep the old labels
    // and values where this output leaves a blank.
    const bool clearsCell = conversation == Conversation::Sheet;
    return live && !item.empty() && (clearsCell || !data.empty()) && live->Poke(item, data);
}

std::optional<std::string> LinkFacet::DDERequest(Conversation conversation, std::string_view item) {
    LiveConversation* live = m_state->live.at(Index(conversation)).get();
    if (!live || item.empty())
        return std::nullopt;
    std::optional<std::string> answer = live->Request(item);
    // An empty answer is reported like a failed request, so a caller that gets a text can rely on
    // its having at least one character.
    if (!answer || answer->empty())
        return std::nullopt;
    return answer;
}

// The engine's own service

bool LinkFacet::DDEInit() {
    State& state = *m_state;
    // A second call changes nothing, so callers need not know whether the service is already up.
    if (state.bus)
        return true;
    state.bus = ConversationBus::Open();
    if (!state.bus)
        return false;
    // Attached before it is offered: a partner may call the moment the service is on the bus.
    state.server.Attach(state.bus.get(), &Engine());
    if (!state.bus->Offer(CEngineDdeServer::kService, state.server)) {
        // The server lets go of the bus before the bus is destroyed. Dropping the bus also matters
        // for the next call, which would otherwise take the test at the top for success.
        state.server.Attach(nullptr, &Engine());
        state.bus.reset();
        EngineMessageBox(GetTextEntry(EngineText::DdeClientFailed));
        return false;
    }
    return true;
}

void LinkFacet::CloseLinks() {
    State& state = *m_state;
    // The form-fitting link was given a plain pointer to the bus by ConnectAutomation, so it has
    // to let go while the bus still exists. The same holds for the conversations reset next.
    state.automation.Release();
    for (auto& live : state.live)
        live.reset();
    // The bus goes first, so that no partner's call finds the server half detached.
    state.bus.reset();
    state.server.Attach(nullptr, nullptr);
    state.networkLink.Release();
}

// Returns 0 when the command was done and 1 when it was not; DDEExecCommand publishes that number
// as the status.
int LinkFacet::ExecCommand(std::string_view command) {
    constexpr int kDone = 0;
    constexpr int kNotDone = 1;
    // For " cld part1" the text becomes "CLD PART1", the code "CLD" and the argument "PART1". The
    // blank after the code is optional, as "CLDPART1" gives the same two parts, and a text of
    // three characters or fewer has an empty argument.
    const std::string text = TrimLeft(Upper(command));
    const std::string code = text.substr(0, 3);
    const std::string argument = text.size() > 3 ? Trim(std::string_view{text}.substr(3)) : "";
    CEngine& engine = Engine();
    // The peer reads why in the status message, and the operator on the status line.
    const auto answer = [&](bool done, const std::string& refusal) {
        // A reason left from an earlier command must not stand for this one.
        DDESetCommandMsg(done || refusal.empty() ? std::string{CEngineDdeServer::kIdleMessage}
                                                 : refusal);
        // A refusal shown for an earlier command must not stand beside what this one did.
        if (done)
            engine.ShowNotice({});
        else if (!refusal.empty())
            engine.ShowNotice(refusal);
        // A command not done and without a reason puts the message back to idle but leaves the
        // notice on the status line as it was.
        return done ? kDone : kNotDone;
    };
    // A load or a run in the middle of a run, a teach or the operator's dialog would pull the
    // program from under it, and a run starts only where the operator's would.
    if (code == "CLD") {
        // Asked before the file is looked up, so a busy engine refuses the load whatever the name
        // is.
        if (const std::string busy = engine.RefusalForPeer(); !busy.empty())
            return answer(false, busy);
    }
    if (code == "CRN" || code == "CRS") {
        if (const std::string refusal = engine.RunRefusalForPeer(); !refusal.empty())
            return answer(false, refusal);
    }
    // The name arrives in capitals, and is matched to the file without regard to case.
    if (code == "CLD") {
        // The program folder is the base against which the argument is resolved.
        const std::filesystem::path file =
            RealPath(argument, Installation::Current().ProgramFolder());
        std::string refusal;
        if (!engine.LoadProgramForPeer(file, refusal)) {
            // The reason for a failed load goes to the status message alone; answer would put it
            // on the status line as well.
            DDESetCommandMsg(refusal);
            return kNotDone;
        }
        engine.UpdateDisplay();
        return answer(true, {});
    }
    if (code == "CRN") {
        const bool started = engine.HandleProgramCommand(ProgramCommand::Run, {});
        // The first question was answered before the attempt, so the reason is asked for again
        // once the run has failed to start. If there is still none, the message goes to idle and
        // the status alone tells of the failure.
        return answer(started, started ? std::string{} : engine.RunRefusalForPeer());
    }
    if (code == "CRS")
        return answer(engine.Run(std::string_view{argument}), {});
    if (code == "CCS") {
        // Nothing is run here: the argument waits in slot 0 until DDEGetPokeCommand reads it, and
        // replaces one still waiting. It is kept in capitals, unlike a text stored by
        // DDEPokeCommand.
        SetCommand(0, argument);
        return kDone;
    }
    return kNotDone;
}

void LinkFacet::DDEExecCommand(std::string_view command) {
    // ExecCommand sets its message while it runs, so the message is already in place when the
    // status changes.
    DDESetCommandStatus(ExecCommand(command));
}

void LinkFacet::DDESetCommandStatus(int status) {
    m_state->server.SetItem(CEngineDdeServer::kCommandTopic, CEngineDdeServer::kStatusItem,
                            fmt::format("{}", status));
}

void LinkFacet::DDESetCommandMsg(std::string_view message) {
    m_state->server.SetItem(CEngineDdeServer::kCommandTopic, CEngineDdeServer::kStatusMessageItem,
                            message);
}

void LinkFacet::DDEPokeCommand(std::string_view command) {
    SetCommand(0, command);
}

std::string LinkFacet::DDEGetPokeCommand() {
    // Reading gives a copy and leaves the command waiting; only ResetCommand or a new command
    // removes it.
    return GetCommand(0);
}

const std::string& LinkFacet::GetCommand(int slot) const {
    // Slot 0 is the first text and every other number the second, so slot 5 or -1 also reads index
    // 1. SetCommand and ResetCommand choose in the same way.
    return m_state->pendingCommands[slot == 0 ? 0 : 1];
}

void LinkFacet::SetCommand(int slot, std::string_view command) {
    m_state->pendingCommands[slot == 0 ? 0 : 1] = command;
}

void LinkFacet::ResetCommand(int slot) {
    m_state->pendingCommands[slot == 0 ? 0 : 1].clear();
}

std::optional<std::string> LinkFacet::GetServiceItem(std::string_view topic,
                                                     std::string_view item) const {
    return m_state->server.GetItem(topic, item);
}

// The form-fitting program

CAutomationLink& LinkFacet::GetAutomationLink() {
    return m_state->automation;
}

bool LinkFacet::ConnectAutomation() {
    // The bus is lent, not handed over, and the pointer is null until DDEInit has succeeded.
    return m_state->automation.Connect(m_state->bus.get());
}

int LinkFacet::AutomationCommandTotal() {
    return m_state->automation.IsConnected() ? kFormFitCommandCount : 0;
}

bool LinkFacet::AutomationExecCommand(double x, double y, double z) {
    return m_state->automation.SendPoint(x, y, z);
}

bool LinkFacet::AutomationExecCommand(int command, std::string_view text, double value) {
    // The unit is read from the engine's control at each call, so a change of unit applies from
    // the next command on.
    return m_state->automation.SendCommand(FormFitCommand{command}, text, value,
                                           Engine().GetControl().unit);
}

// The network

TCPIP_STRUCT& LinkFacet::TCPIPGetStruct() {
    return m_state->network;
}

TcpRole LinkFacet::TCPIPGetType() const {
    return m_state->network.type;
}

// Serves loading and saving alike, so the order of the exchanges is the file's layout. Loading
// writes the port, the channel count and the texts straight into the live settings before the
// checks below, which is why TCPIPOpen keeps a copy to put back.
void LinkFacet::TCPIPSerialize(Archive& archive) {
    TCPIP_STRUCT& network = m_state->network;
    archive.Exchange(kNetworkFileVersion);
    // The role and the switch travel as 16-bit numbers. The role read stays in this local until
    // its range is checked, so that a number outside the enumeration does not reach the settings.
    std::uint16_t type = static_cast<std::uint16_t>(network.type);
    std::uint16_t autoConnect = network.autoConnect ? 1 : 0;
    archive(type, network.port, network.channelCount, autoConnect, network.host, network.greeting,
            m_state->networkReserved);
    if (archive.IsLoading()) {
        // What the file itself lets be checked: the role is one of three, a host name holds no
        // control character, the reserved word has every bit set, and nothing follows it.
        Archive::Require(type <= static_cast<std::uint16_t>(TcpRole::Server),
                         "the link type is none of off, client and server");
        // The characters are compared as unsigned, so a byte such as 0xE9 counts as 233 and
        // passes; as a signed char it could be negative and be refused as a control character.
        Archive::Require(std::ranges::all_of(
                             network.host, [](unsigned char c) { return c >= 0x20 && c != 0x7F; }),
                         "the host name holds a control character");
        Archive::Require(m_state->networkReserved == kNetworkReserved,
                         "the file's last word is not the one that every network file ends in");
        Archive::Require(archive.BytesLeft() == 0, "the file goes on after its last setting");
        network.type = TcpRole{type};
        network.autoConnect = autoConnect != 0;
    }
}

bool LinkFacet::TCPIPOpen(const std::filesystem::path& folder) {
    std::string problem;
    return TCPIPOpen(folder, problem);
}

bool LinkFacet::TCPIPOpen(const std::filesystem::path& folder, std::string& problem) {
    // Despite its name, this is the copy of the settings from before the load, put back below
    // unless the load succeeds.
    TCPIP_STRUCT loaded = m_state->network;
    std::uint32_t reserved = m_state->networkReserved;
    const LoadResult result = LoadArchive(
        folder / kNetworkFile, [this](Archive& archive) { TCPIPSerialize(archive); }, problem);
    // The problem text is kept only for a damaged file. A false result with an empty text
    // therefore means that the load failed in some other way.
    if (result != LoadResult::Damaged)
        problem.clear();
    if (result != LoadResult::Loaded) {
        m_state->network = std::move(loaded);
        m_state->networkReserved = reserved;
    }
    return result == LoadResult::Loaded;
}

bool LinkFacet::TCPIPSave(const std::filesystem::path& folder) {
    return SaveArchive(folder / kNetworkFile,
                       [this](Archive& archive) { TCPIPSerialize(archive); });
}

bool LinkFacet::TCPIPConnect() {
    return m_state->networkLink.Connect(m_state->network);
}

bool LinkFacet::ICPIPIfConnected() {
    return m_state->networkLink.IfConnected();
}

bool LinkFacet::ICPIPWaitConnect() {
    return m_state->networkLink.WaitConnect();
}

bool LinkFacet::ICPIPWaitData() {
    return m_state->networkLink.WaitData();
}

std::optional<std::string> LinkFacet::ICPIPGetData() {
    return m_state->networkLink.GetData();
}

bool LinkFacet::ICPIPDataContinues() const {
    return m_state->networkLink.DataContinues();
}

std::optional<std::string> LinkFacet::ICPIPGetMoreData() {
    return m_state->networkLink.GetMoreData();
}

bool LinkFacet::ICPIPPutData(std::string_view text) {
    return m_state->networkLink.PutData(text);
}

void LinkFacet::ICPIPNoAnswer() {
    m_state->networkLink.NoAnswerDue();
}

bool LinkFacet::ICPIPPrecessCommand(std::string_view text) {
    return Engine().CommandExec(text, 0);
}

// One turn of the network's work, to be called again and again: it takes in a new peer or carries
// out at most one text. If the count goes from 1 to 2, the turn ends there, and waiting data is
// left for the next call.
void LinkFacet::ICPIPLoop() {
    CNetworkLink& link = m_state->networkLink;
    if (link.WaitConnect()) {
        const int before = link.ConnectionCount();
        if (!link.AcceptPeer()) {
            EngineMessageBox("Fail connected!");
            return;
        }
        if (link.ConnectionCount() != before)
            return;  // A peer taken; one left waiting for a place lets the others be read.
    }
    if (const std::optional<std::string> text = ICPIPGetData()) {
        ICPIPPrecessCommand(*text);
        ICPIPNoAnswer();  // a command is carried out, not answered
    }
}

void LinkFacet::ICPIPRelease() {
    m_state->networkLink.Release();
}

void LinkFacet::TCPIPEnableWaitData(bool waiting) {
    // Kept here as well as passed to the link, because TCPIPIfWaitData answers from this flag and
    // does not ask the link.
    m_state->waitingForData = waiting;
    m_state->networkLink.SetReading(waiting);
}

bool LinkFacet::TCPIPIfWaitData() const {
    return m_state->waitingForData;
}

// The serial port

bool LinkFacet::OpenComPort(int number) {
    // The assignment destroys an earlier port before Open is called, so the new one does not
    // compete with it for the same number. When Open fails the object remains, so test
    // IfComPortOpened and not merely whether GetComPort is null.
    m_state->comPort = std::make_unique<CComPort>();
    return m_state->comPort->Open(number);
}

void LinkFacet::CloseComPort() {
    m_state->comPort.reset();
}

bool LinkFacet::IfComPortOpened() {
    return m_state->comPort && m_state->comPort->IsOpened();
}

bool LinkFacet::SendComString(std::string_view text) {
    // The test comes first because the port pointer may be null; with no open port the text is not
    // sent and the result is false.
    return IfComPortOpened() && m_state->comPort->Send(text);
}

bool LinkFacet::GetComString(std::string& line) {
    return IfComPortOpened() && m_state->comPort->Read(line, kComLineCount);
}

CComPort* LinkFacet::GetComPort() {
    return m_state->comPort.get();
}

bool LinkFacet::SetupComPort() {
    CComPort* port = m_state->comPort.get();
    if (!port || !port->IsOpened())
        return false;
    // The operator edits a copy. The port gets it only when the edit returns true, so otherwise
    // the line keeps its settings; false also covers a port that does not accept the new ones.
    LineSettings settings = port->GetLineSettings();
    return Engine().EditLineSettings(port->GetName(), settings) && port->SetLineSettings(settings);
}

void LinkFacet::StartComThread() {}

void LinkFacet::StopComThread() {}

}  // namespace kep
