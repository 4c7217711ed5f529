// What peers send: commands of the exchange link, lines of the command language over the network
// link, and the messages that a waiting Get Msg step takes from its peer.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/run_struct.h"
#include "engine/output/link_settings.h"
#include "engine/steps/messages/message_features.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/bytes.h"
#include "platform/links/tcp.h"

namespace kep::fuzz {
namespace {

/// A peer's conversation is cut into this many messages at most.
constexpr int kMostMessages = 64;
/// Each message crosses a real connection and waits for the step's answer.
constexpr int kMostStepMessages = 16;
/// A message that has not arrived by then never will: the link is broken.
constexpr auto kArrival = std::chrono::seconds{2};

void ExecuteLines(Workstation& machine, Input input, bool network) {
    std::vector<std::string> lines;
    CEngine::CommandParse(AsCharacters(input), lines);
    if (lines.size() > kMostMessages)
        lines.resize(kMostMessages);
    for (const std::string& line : lines) {
        if (network)
            machine.engine.ICPIPPrecessCommand(line);
        else
            machine.engine.ExecCommand(line);
    }
}

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "the Get Msg peer cannot work: %s\n", what);
    std::abort();
}

/// A port that nothing listens on now.
std::uint16_t FreePort() {
    int error = 0;
    const std::optional<TcpListener> probe = TcpListener::Listen("127.0.0.1", 0, error);
    if (!probe)
        Broken("no loopback on this machine");
    return probe->Port();
}

/// The program at the other end of the machine's network link, with kep as the server. The link
/// and its connection outlive the inputs, as they outlive a run; one that a peer's command has
/// closed or moved is made again.
TcpStream& Peer(Workstation& machine) {
    static std::optional<TcpStream> peer;
    if (peer && !peer->IsClosed() && machine.engine.ICPIPIfConnected())
        return *peer;
    peer.reset();
    int error = 0;
    const std::uint16_t port = FreePort();
    TCPIP_STRUCT& settings = machine.engine.TCPIPGetStruct();
    settings.type = TcpRole::Server;
    settings.port = port;
    settings.greeting.clear();
    if (!machine.engine.TCPIPConnect())
        Broken("kep does not listen");
    peer = TcpStream::Connect("127.0.0.1", settings.port, error);
    if (!peer)
        Broken("the peer cannot connect");
    const auto deadline = std::chrono::steady_clock::now() + kArrival;
    while (!machine.engine.ICPIPIfConnected()) {
        if (std::chrono::steady_clock::now() > deadline)
            Broken("kep does not take the peer");
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return *peer;
}

/// The step's answers are read and dropped, so that they never fill the connection.
void DrainAnswers(TcpStream& peer) {
    while (peer.IsReadable()) {
        const std::optional<std::string> bytes = peer.Read(4096);
        if (!bytes || bytes->empty())
            break;
    }
}

bool Arrived(Workstation& machine) {
    const auto deadline = std::chrono::steady_clock::now() + kArrival;
    while (!machine.engine.ICPIPWaitData()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds{200});
    }
    return true;
}

/// Each line of the input is one message to a Get Msg step that waits in a run, as the peer
/// sends it; what comes after a message's answer is for the step again, as when the run panel
/// runs the line once more.
void SendToWaitingStep(Workstation& machine, Input input) {
    TcpStream& peer = Peer(machine);
    CEngine& engine = machine.engine;
    if (engine.Edit(StepKind::GetMsg) != TeachResult::Accepted || engine.GetTotal() != 1)
        Broken("no Get Msg step can be taught");
    CItem& item = *engine.GetItem(0);
    CFeature& step = *engine.GetFeature(item);
    engine.SetMode(WorkMode::Run);
    RUN_STRUCT run;
    std::string_view rest = AsCharacters(input);
    for (int sent = 0; sent < kMostStepMessages && !rest.empty(); ++sent) {
        const std::size_t end = rest.find('\n');
        const std::string_view message = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        engine.SetRunLine(0);
        run.m_nLine = 0;
        // A step that finds the wait ended by someone else begins it on the next run.
        for (int tries = 0; tries < 2 && !engine.TCPIPIfWaitData(); ++tries)
            step.Run(item, run);
        if (message.empty() || !peer.Write(message))
            continue;
        if (!Arrived(machine))
            break;  // kep has let the peer go

        step.Run(item, run);
        DrainAnswers(peer);
    }
    engine.TCPIPEnableWaitData(false);
    engine.EnableWaitTime(false);
    engine.SetMode(WorkMode::Idle);
    // What is still on its way belongs to this input, not the next.
    while (engine.ICPIPWaitData())
        (void)engine.ICPIPGetData();
    DrainAnswers(peer);
}

}  // namespace

void ReadRemoteCommands(Input input) {
    const auto [reader, rest] = Choose(input, 3);
    Workstation& machine = Machine();
    switch (reader) {
    case 0: ExecuteLines(machine, rest, false); break;
    case 1: ExecuteLines(machine, rest, true); break;
    default: SendToWaitingStep(machine, rest); break;
    }
    // A peer may have started a run.
    if (machine.engine.GetMode() == WorkMode::Run)
        machine.stepper.Cancel();
}

}  // namespace kep::fuzz
