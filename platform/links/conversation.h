// Conversations with other programs of the user's own session, over its message bus. A program
// offers a service of topics, each holding items of text. A partner connects to a service and one
// of its topics, then requests an item, pokes text into one, has a command executed, or asks to
// hear of an item's changes. Every call gives up after five seconds.
//
// On the bus a service is the name ServiceBusName(service) with one object, kConversationPath,
// whose interface kConversationInterface has the methods Connect(topic) -> b, Request(topic,
// item) -> s, Poke(topic, item, data) -> b, Execute(topic, command) -> b, Advise(topic, item) -> b
// and the signal Changed(topic, item, text). Only the user's own programs are answered.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kep {

inline constexpr std::string_view kConversationInterface = "kep.dde.Conversation";
inline constexpr std::string_view kConversationPath = "/";

/// "kep.dde.EXCEL" for "Excel": services are named without regard to case, as topics and items
/// are. Characters that a bus name cannot hold are written as "_" and two hexadecimal digits.
std::string ServiceBusName(std::string_view service);

/// What an offered service answers.
class ConversationHandler {
public:
    virtual ~ConversationHandler() = default;

    virtual bool HasTopic(std::string_view topic) = 0;
    /// Nothing for an item that the topic lacks.
    virtual std::optional<std::string> Request(std::string_view topic, std::string_view item) = 0;
    virtual bool Poke(std::string_view topic, std::string_view item, std::string_view data) = 0;
    virtual bool Execute(std::string_view topic, std::string_view command) = 0;
    /// Whether the item exists. Its changes go out through ConversationBus::Advise.
    virtual bool StartAdvise(std::string_view topic, std::string_view item) = 0;
};

/// Where the transactions that arrive are carried out. The program has them run on its
/// user-interface thread; otherwise they run on the bus's own thread, holding the engine lock.
/// The newest living one is the current one.
class TransactionRunner {
public:
    static TransactionRunner& Current();

    TransactionRunner();
    virtual ~TransactionRunner();
    TransactionRunner(const TransactionRunner&) = delete;
    TransactionRunner& operator=(const TransactionRunner&) = delete;

    /// Returns when the transaction has run, or when it never will.
    virtual void Run(const std::function<void()>& transaction);

private:
    TransactionRunner* m_previous;
};

/// A live conversation with one topic of a service. Each call returns when the partner has
/// answered, refused, or let five seconds pass; the engine lock is given up meanwhile.
class LiveConversation {
public:
    virtual ~LiveConversation() = default;

    virtual std::optional<std::string> Request(std::string_view item) = 0;
    virtual bool Poke(std::string_view item, std::string_view data) = 0;
    virtual bool Execute(std::string_view command) = 0;
    virtual bool Advise(std::string_view item) = 0;
};

/// A value passed to or returned by an automation server.
using AutomationValue = std::variant<bool, double, std::string>;

/// Another program's automation object: the bus name of its programmatic identifier
/// ("FormFit.CommObject"), the object kConversationPath and the interface kAutomationInterface,
/// whose one method Invoke(dispatch identifier, arguments) -> v carries each call.
class AutomationObject {
public:
    virtual ~AutomationObject() = default;

    /// The server's answer; nothing when the call failed or took more than five seconds.
    virtual std::optional<AutomationValue> Invoke(int dispatchId,
                                                  std::span<const AutomationValue> arguments) = 0;
};

inline constexpr std::string_view kAutomationInterface = "kep.automation.Dispatch";

/// The session bus as one program uses it: its own service, and its conversations with others.
/// Conversations must end before it does.
class ConversationBus {
public:
    /// Null when the user has no session bus.
    static std::unique_ptr<ConversationBus> Open();

    ~ConversationBus();
    ConversationBus(const ConversationBus&) = delete;
    ConversationBus& operator=(const ConversationBus&) = delete;

    /// Offers the service, which `handler` answers until Withdraw. While another program offers
    /// it too, that one answers until it ends. False when the bus refuses the name, or the system
    /// cannot make the thread that answers.
    bool Offer(std::string_view service, ConversationHandler& handler);
    /// Returns once no transaction is under way; none begins after it.
    void Withdraw();
    /// Tells the partners that listen of an item's new text. It leaves in the background.
    void Advise(std::string_view topic, std::string_view item, std::string_view text);

    /// Nothing when no program offers the service or it has no such topic. A conversation with
    /// this program's own service calls its handler directly, so that it never waits for itself.
    std::unique_ptr<LiveConversation> Connect(std::string_view service, std::string_view topic);
    /// Whether some program, this one included, offers the service.
    bool IsOffered(std::string_view service);

    /// The running server of that identifier, or with `start` one that the bus starts for it.
    /// Nothing when there is none.
    std::unique_ptr<AutomationObject> ConnectAutomation(std::string_view identifier, bool start);

private:
    struct State;
    explicit ConversationBus(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

}  // namespace kep
