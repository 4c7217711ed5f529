// The engine's own service "KEP", through which other programs load and run part programs and
// read back how their command went. Topic "Command" runs the texts that are executed on it or
// poked into its item "Do" and keeps "Status" and "StatusMsg"; topic "Data" holds "Measure";
// topic "System" lists the topics, their items and the one format, text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/links/conversation.h"

namespace kep {

class CEngine;

class CEngineDdeServer : public ConversationHandler {
public:
    static constexpr std::string_view kService = "KEP";
    static constexpr std::string_view kDataTopic = "Data";
    static constexpr std::string_view kCommandTopic = "Command";
    static constexpr std::string_view kSystemTopic = "System";
    static constexpr std::string_view kStatusItem = "Status";
    static constexpr std::string_view kStatusMessageItem = "StatusMsg";
    static constexpr std::string_view kIdleMessage = "Idle";

    CEngineDdeServer();

    /// From now on the engine's changes of an item reach the partners that listen, and what
    /// partners send reaches the engine.
    void Attach(ConversationBus* bus, CEngine* engine) {
        m_bus = bus;
        m_engine = engine;
    }
    /// Stores the text and tells the partners that listen.
    void SetItem(std::string_view topic, std::string_view item, std::string_view text);
    std::optional<std::string> GetItem(std::string_view topic, std::string_view item) const;

    bool HasTopic(std::string_view topic) override;
    std::optional<std::string> Request(std::string_view topic, std::string_view item) override;
    bool Poke(std::string_view topic, std::string_view item, std::string_view data) override;
    bool Execute(std::string_view topic, std::string_view command) override;
    bool StartAdvise(std::string_view topic, std::string_view item) override;

private:
    struct Item {
        std::string topic;
        std::string name;
        std::string text;
    };

    Item* Find(std::string_view topic, std::string_view item);
    const Item* Find(std::string_view topic, std::string_view item) const;
    std::optional<std::string> SystemList(std::string_view item) const;

    CEngine* m_engine = nullptr;
    ConversationBus* m_bus = nullptr;
    std::vector<Item> m_items;
};

}  // namespace kep
