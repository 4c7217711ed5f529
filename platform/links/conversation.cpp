#include "platform/links/conversation.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <fmt/format.h>

#include <sdbus-c++/sdbus-c++.h>
#include <atomic>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>

#include "platform/io/descriptor.h"
#include "platform/log.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/worker.h"

namespace kep {
namespace {

constexpr std::string_view kBusPrefix = "kep.dde.";
constexpr std::uint64_t kCallTimeoutUs = 5'000'000;
constexpr std::uint32_t kNameQueued = 0;  // no flags: wait in line while another owns it
constexpr std::uint32_t kNamePrimaryOwner = 1;
constexpr std::uint32_t kNameInQueue = 2;
constexpr std::uint32_t kNameAlreadyOwner = 4;
constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";
constexpr char kRefused[] = "kep.dde.Error.Refused";

const std::string kInterface{kConversationInterface};
const std::string kPath{kConversationPath};

TransactionRunner*& CurrentRunner() {
    static TransactionRunner* current = nullptr;
    return current;
}

bool IsBusNameCharacter(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
}

/// A call to another program, with the engine lock given up while it waits.
template <class... Arguments>
std::optional<sdbus::MethodReply> Call(sdbus::IConnection& connection, std::mutex& mutex,
                                       const std::string& destination, const std::string& path,
                                       const std::string& interface, const std::string& method,
                                       const Arguments&... arguments) {
    const EngineUnlock unlock;
    const std::lock_guard lock{mutex};
    try {
        auto proxy = sdbus::createProxy(connection, destination, path);
        auto call = proxy->createMethodCall(interface, method);
        (call << ... << arguments);
        return proxy->callMethod(call, kCallTimeoutUs);
    } catch (const sdbus::Error&) {
        return std::nullopt;
    }
}

template <class T>
std::optional<T> Answer(std::optional<sdbus::MethodReply> reply) {
    if (!reply)
        return std::nullopt;
    try {
        T value{};
        *reply >> value;
        return value;
    } catch (const sdbus::Error&) {
        return std::nullopt;
    }
}

sdbus::Variant ToVariant(const AutomationValue& value) {
    return std::visit([](const auto& held) { return sdbus::Variant{held}; }, value);
}

std::optional<AutomationValue> FromVariant(const sdbus::Variant& value) {
    if (value.containsValueOfType<bool>())
        return value.get<bool>();
    if (value.containsValueOfType<double>())
        return value.get<double>();
    if (value.containsValueOfType<std::string>())
        return value.get<std::string>();
    return std::nullopt;
}

class LocalConversation : public LiveConversation {
public:
    LocalConversation(ConversationHandler& handler, std::string topic)
        : m_handler{handler}, m_topic{std::move(topic)} {}

    std::optional<std::string> Request(std::string_view item) override {
        return m_handler.Request(m_topic, item);
    }
    bool Poke(std::string_view item, std::string_view data) override {
        return m_handler.Poke(m_topic, item, data);
    }
    bool Execute(std::string_view command) override { return m_handler.Execute(m_topic, command); }
    bool Advise(std::string_view item) override { return m_handler.StartAdvise(m_topic, item); }

private:
    ConversationHandler& m_handler;
    std::string m_topic;
};

}  // namespace

std::string ServiceBusName(std::string_view service) {
    std::string name{kBusPrefix};
    for (const char c : Upper(service)) {
        if (IsBusNameCharacter(c, name.size() == kBusPrefix.size()))
            name += c;
        else
            name += fmt::format("_{:02X}", static_cast<unsigned char>(c));
    }
    if (name.size() == kBusPrefix.size())
        name += "_";
    return name;
}

TransactionRunner& TransactionRunner::Current() {
    if (TransactionRunner* current = CurrentRunner())
        return *current;
    // It makes itself the current one, until a newer one lives.
    static TransactionRunner plain;
    return plain;
}

TransactionRunner::TransactionRunner() : m_previous{std::exchange(CurrentRunner(), this)} {}

TransactionRunner::~TransactionRunner() {
    CurrentRunner() = m_previous;
}

void TransactionRunner::Run(const std::function<void()>& transaction) {
    const EngineLock lock;
    transaction();
}

struct ConversationBus::State {
    std::unique_ptr<sdbus::IConnection> own;       ///< answers for the service, on its thread
    std::unique_ptr<sdbus::IConnection> partners;  ///< the calls this program makes
    std::mutex partnersMutex;
    std::unique_ptr<sdbus::IObject> object;
    Descriptor wake{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    std::atomic<bool> stop = false;
    std::atomic<bool> started = false;  ///< The loop thread runs once the service is offered.
    std::atomic<bool> stopped = false;
    std::atomic<bool> inTransaction = false;
    std::thread loop;

    std::mutex handlerMutex;
    ConversationHandler* handler = nullptr;
    std::atomic<bool> offered = false;  ///< read without the mutex, to pass over the runner
    std::string busName;

    std::string ownName;
    std::mutex jobsMutex;
    std::deque<std::function<void()>> jobs;

    void Wake() const {
        const std::uint64_t one = 1;
        std::ignore = write(wake.Get(), &one, sizeof one);
    }

    void Loop();
    /// False when the system cannot make the thread; nothing is then left waiting for it.
    bool StartLoop();
    /// Runs the jobs handed over so far. `whileTaking` runs under the same lock as they are
    /// taken, so that none is handed over in between.
    void RunJobs(const std::function<void()>& whileTaking = {});
    /// Whatever touches the service's own connection happens on the loop thread.
    void OnLoop(std::function<void()> job, bool wait);
    bool RequestName(const std::string& busName);
    void Register();
    template <class Body>
    void Answer(sdbus::MethodCall& call, Body body);

    class Remote;
    class Automation;
};

class ConversationBus::State::Remote : public LiveConversation {
public:
    Remote(State& bus, std::string busName, std::string topic)
        : m_bus{bus}, m_busName{std::move(busName)}, m_topic{std::move(topic)} {}

    std::optional<std::string> Request(std::string_view item) override {
        return kep::Answer<std::string>(Call("Request", std::string{item}));
    }
    bool Poke(std::string_view item, std::string_view data) override {
        return kep::Answer<bool>(Call("Poke", std::string{item}, std::string{data}))
            .value_or(false);
    }
    bool Execute(std::string_view command) override {
        return kep::Answer<bool>(Call("Execute", std::string{command})).value_or(false);
    }
    bool Advise(std::string_view item) override {
        return kep::Answer<bool>(Call("Advise", std::string{item})).value_or(false);
    }

private:
    template <class... Arguments>
    std::optional<sdbus::MethodReply> Call(const std::string& method,
                                           const Arguments&... arguments) {
        return kep::Call(*m_bus.partners, m_bus.partnersMutex, m_busName, kPath, kInterface, method,
                         m_topic, arguments...);
    }

    State& m_bus;
    std::string m_busName;
    std::string m_topic;
};

class ConversationBus::State::Automation : public AutomationObject {
public:
    Automation(State& bus, std::string busName) : m_bus{bus}, m_busName{std::move(busName)} {}

    std::optional<AutomationValue> Invoke(int dispatchId,
                                          std::span<const AutomationValue> arguments) override {
        std::vector<sdbus::Variant> values;
        for (const AutomationValue& argument : arguments)
            values.push_back(ToVariant(argument));
        const std::optional<sdbus::Variant> answer = kep::Answer<sdbus::Variant>(
            Call(*m_bus.partners, m_bus.partnersMutex, m_busName, kPath,
                 std::string{kAutomationInterface}, "Invoke", std::int32_t{dispatchId}, values));
        if (!answer)
            return std::nullopt;
        return FromVariant(*answer);
    }

private:
    State& m_bus;
    std::string m_busName;
};

void ConversationBus::State::Loop() {
    try {
        while (!stop) {
            RunJobs();
            while (own->processPendingRequest()) {
            }
            const sdbus::IConnection::PollData bus = own->getEventLoopPollData();
            pollfd waits[] = {{bus.fd, bus.events, 0}, {wake.Get(), POLLIN, 0}};
            poll(waits, 2, bus.getPollTimeout());
            std::uint64_t count = 0;
            std::ignore = read(wake.Get(), &count, sizeof count);
        }
    } catch (const sdbus::Error& error) {
        Log(fmt::format("The session bus has gone: {}", error.what()));
    }
    RunJobs([this] { stopped = true; });
}

void ConversationBus::State::RunJobs(const std::function<void()>& whileTaking) {
    std::deque<std::function<void()>> pending;
    {
        const std::lock_guard lock{jobsMutex};
        if (whileTaking)
            whileTaking();
        pending.swap(jobs);
    }
    for (const std::function<void()>& job : pending)
        job();
}

// Marked started before the thread exists, so that no job runs here while the loop runs there.
bool ConversationBus::State::StartLoop() {
    started = true;
    try {
        loop = StartUncountedThread([this] { Loop(); });
        return true;
    } catch (const std::system_error& error) {
        Log(fmt::format("The bus cannot be answered: {}", error.what()));
    }
    // Jobs handed over meanwhile would wait for ever: as before the start, they run here.
    RunJobs([this] { started = false; });
    return false;
}

// Before the loop has begun and once it has ended, nobody else touches the connection, and the
// job runs here.
void ConversationBus::State::OnLoop(std::function<void()> job, bool wait) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    {
        const std::lock_guard lock{jobsMutex};
        if (started && !stopped) {
            jobs.emplace_back([job, done] {
                job();
                *done = true;
            });
            job = nullptr;
        }
    }
    if (job) {
        job();
        return;
    }
    Wake();
    // Served like any wait, since the job may first have to let a transaction through.
    if (wait)
        WaitUntil([&] { return done->load(); }, kForever, 1ms);
}

bool ConversationBus::State::RequestName(const std::string& busName) {
    try {
        auto bus = sdbus::createProxy(*own, kBusService, kBusPath);
        auto call = bus->createMethodCall(kBusService, "RequestName");
        call << busName << kNameQueued;
        auto reply = bus->callMethod(call, kCallTimeoutUs);
        std::uint32_t result = 0;
        reply >> result;
        return result == kNamePrimaryOwner || result == kNameInQueue || result == kNameAlreadyOwner;
    } catch (const sdbus::Error& error) {
        Log(fmt::format("The bus refuses the name {}: {}", busName, error.what()));
        return false;
    }
}

// Runs on the loop thread. The handler itself runs where the transaction runner puts it.
template <class Body>
void ConversationBus::State::Answer(sdbus::MethodCall& call, Body body) {
    bool fromUser = false;
    try {
        fromUser = call.getCredsUid() == geteuid();
    } catch (const sdbus::Error&) {
    }
    if (!fromUser)
        throw sdbus::Error(kAccessDenied, "Only the user's own programs are answered");

    auto reply = call.createReply();
    bool answered = false;
    // Either the closing bus sees the transaction, and serves it while it waits, or the
    // transaction sees that the bus is closing.
    inTransaction = true;
    if (stop || !offered) {
        inTransaction = false;
        throw sdbus::Error(kRefused, "The service is closing");
    }
    TransactionRunner::Current().Run([&] {
        const std::lock_guard lock{handlerMutex};
        if (handler)
            answered = body(*handler, reply);
    });
    inTransaction = false;
    if (!answered)
        throw sdbus::Error(kRefused, "The service refuses this");
    reply.send();
}

void ConversationBus::State::Register() {
    object = sdbus::createObject(*own, kPath);
    object->registerMethod(kInterface, "Connect", "s", "b", [this](sdbus::MethodCall call) {
        std::string topic;
        call >> topic;
        Answer(call, [&](ConversationHandler& h, sdbus::MethodReply& reply) {
            reply << h.HasTopic(topic);
            return true;
        });
    });
    object->registerMethod(kInterface, "Request", "ss", "s", [this](sdbus::MethodCall call) {
        std::string topic;
        std::string item;
        call >> topic >> item;
        Answer(call, [&](ConversationHandler& h, sdbus::MethodReply& reply) {
            const std::optional<std::string> text =
                h.HasTopic(topic) ? h.Request(topic, item) : std::nullopt;
            if (text)
                reply << *text;
            return text.has_value();
        });
    });
    object->registerMethod(kInterface, "Poke", "sss", "b", [this](sdbus::MethodCall call) {
        std::string topic;
        std::string item;
        std::string data;
        call >> topic >> item >> data;
        Answer(call, [&](ConversationHandler& h, sdbus::MethodReply& reply) {
            reply << (h.HasTopic(topic) && h.Poke(topic, item, data));
            return true;
        });
    });
    object->registerMethod(kInterface, "Execute", "ss", "b", [this](sdbus::MethodCall call) {
        std::string topic;
        std::string command;
        call >> topic >> command;
        Answer(call, [&](ConversationHandler& h, sdbus::MethodReply& reply) {
            reply << (h.HasTopic(topic) && h.Execute(topic, command));
            return true;
        });
    });
    object->registerMethod(kInterface, "Advise", "ss", "b", [this](sdbus::MethodCall call) {
        std::string topic;
        std::string item;
        call >> topic >> item;
        Answer(call, [&](ConversationHandler& h, sdbus::MethodReply& reply) {
            reply << (h.HasTopic(topic) && h.StartAdvise(topic, item));
            return true;
        });
    });
    object->registerSignal(kInterface, "Changed", "sss");
    object->finishRegistration();
}

std::unique_ptr<ConversationBus> ConversationBus::Open() {
    auto state = std::make_unique<State>();
    try {
        state->own = sdbus::createSessionBusConnection();
        state->partners = sdbus::createSessionBusConnection();
        state->Register();
        state->ownName = state->own->getUniqueName();
    } catch (const sdbus::Error&) {
        return nullptr;
    }
    if (!state->wake)
        return nullptr;
    return std::unique_ptr<ConversationBus>{new ConversationBus{std::move(state)}};
}

ConversationBus::ConversationBus(std::unique_ptr<State> state) : m_state{std::move(state)} {}

ConversationBus::~ConversationBus() {
    State& state = *m_state;
    Withdraw();
    state.stop = true;
    if (!state.started)
        return;
    state.Wake();
    if (state.inTransaction)
        WaitUntil([&state] { return state.stopped.load(); }, kForever, 1ms);
    state.loop.join();
}

bool ConversationBus::Offer(std::string_view service, ConversationHandler& handler) {
    Withdraw();
    State& state = *m_state;
    const std::string busName = ServiceBusName(service);
    bool granted = false;
    state.OnLoop([&] { granted = state.RequestName(busName); }, true);
    if (!granted)
        return false;
    {
        const EngineUnlock unlock;
        const std::lock_guard lock{state.handlerMutex};
        state.handler = &handler;
        state.offered = true;
        state.busName = busName;
    }
    if (!state.started && !state.StartLoop()) {
        Withdraw();
        return false;
    }
    return true;
}

void ConversationBus::Withdraw() {
    State& state = *m_state;
    std::string busName;
    state.offered = false;
    {
        const EngineUnlock unlock;
        const std::lock_guard lock{state.handlerMutex};
        state.handler = nullptr;
        busName = std::exchange(state.busName, {});
    }
    // A running loop keeps the name until the connection closes; partners are refused meanwhile.
    if (!busName.empty() && !state.started) {
        try {
            state.own->releaseName(busName);
        } catch (const sdbus::Error&) {
        }
    }
}

void ConversationBus::Advise(std::string_view topic, std::string_view item, std::string_view text) {
    State& state = *m_state;
    state.OnLoop(
        [&state, topic = std::string{topic}, item = std::string{item}, text = std::string{text}] {
            try {
                auto signal = state.object->createSignal(kInterface, "Changed");
                signal << topic << item << text;
                state.object->emitSignal(signal);
            } catch (const sdbus::Error& error) {
                Log(fmt::format("An advise of {} {} did not leave: {}", topic, item, error.what()));
            }
        },
        false);
}

std::unique_ptr<LiveConversation> ConversationBus::Connect(std::string_view service,
                                                           std::string_view topic) {
    State& state = *m_state;
    const std::string busName = ServiceBusName(service);
    const std::optional<std::string> owner =
        Answer<std::string>(Call(*state.partners, state.partnersMutex, kBusService, kBusPath,
                                 kBusService, "GetNameOwner", busName));
    if (!owner)
        return nullptr;
    if (*owner == state.ownName) {
        ConversationHandler* handler = nullptr;
        {
            const std::lock_guard lock{state.handlerMutex};
            handler = state.handler;
        }
        if (!handler || !handler->HasTopic(topic))
            return nullptr;
        return std::make_unique<LocalConversation>(*handler, std::string{topic});
    }
    auto remote = std::make_unique<State::Remote>(state, busName, std::string{topic});
    const bool accepted = Answer<bool>(Call(*state.partners, state.partnersMutex, busName, kPath,
                                            kInterface, "Connect", std::string{topic}))
                              .value_or(false);
    if (!accepted)
        return nullptr;
    return remote;
}

bool ConversationBus::IsOffered(std::string_view service) {
    State& state = *m_state;
    return Answer<bool>(Call(*state.partners, state.partnersMutex, kBusService, kBusPath,
                             kBusService, "NameHasOwner", ServiceBusName(service)))
        .value_or(false);
}

}  // namespace kep

namespace kep {

std::unique_ptr<AutomationObject> ConversationBus::ConnectAutomation(std::string_view identifier,
                                                                     bool start) {
    State& state = *m_state;
    const std::string busName{identifier};
    const bool running = Answer<bool>(Call(*state.partners, state.partnersMutex, kBusService,
                                           kBusPath, kBusService, "NameHasOwner", busName))
                             .value_or(false);
    if (!running) {
        constexpr std::uint32_t kNoFlags = 0;
        if (!start ||
            !Answer<std::uint32_t>(Call(*state.partners, state.partnersMutex, kBusService, kBusPath,
                                        kBusService, "StartServiceByName", busName, kNoFlags)))
            return nullptr;
    }
    return std::make_unique<State::Automation>(state, busName);
}

}  // namespace kep
