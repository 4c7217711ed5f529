/*
 * Answers partner programs from a small table of texts and passes their commands to the engine.
 * Requests read the table; pokes write it through SetItem, which also notifies the bus. Attach has
 * to come first for the rest: until then texts are stored without notice to anyone, and commands
 * executed on the command topic are refused.
 */
#include "engine/output/links/engine_dde_server.h"

#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kMeasureItem = "Measure";
constexpr std::string_view kDoItem = "Do";
constexpr std::string_view kTextFormat = "TEXT";
constexpr char kListSeparator = '\t';

std::string Join(const std::vector<std::string_view>& names) {
    std::string list;
    for (const std::string_view name : names) {
        if (!list.empty())
            list += kListSeparator;
        list += name;
    }
    return list;
}

}  // namespace

// The table is complete from here on and never grows, so the pointers that Find returns stay
// valid. The system topic has no entries, as its lists are built on request.
CEngineDdeServer::CEngineDdeServer()
    : m_items{{std::string{kDataTopic}, std::string{kMeasureItem}, ""},
              {std::string{kCommandTopic}, std::string{kDoItem}, ""},
              {std::string{kCommandTopic}, std::string{kStatusItem}, "1"},
              {std::string{kCommandTopic}, std::string{kStatusMessageItem},
               std::string{kIdleMessage}}} {}

CEngineDdeServer::Item* CEngineDdeServer::Find(std::string_view topic, std::string_view item) {
    for (Item& entry : m_items) {
        if (EqualNoCase(entry.topic, topic) && EqualNoCase(entry.name, item))
            return &entry;
    }
    return nullptr;
}

const CEngineDdeServer::Item* CEngineDdeServer::Find(std::string_view topic,
                                                     std::string_view item) const {
    // Casting const away is only to share the search, which changes nothing; the result is handed
    // back as const.
    return const_cast<CEngineDdeServer*>(this)->Find(topic, item);
}

void CEngineDdeServer::SetItem(std::string_view topic, std::string_view item,
                               std::string_view text) {
    Item* entry = Find(topic, item);
    if (!entry)
        return;
    entry->text = text;
    // Partners get the table's own spelling of topic and item, not the caller's, which may differ
    // in case.
    if (m_bus)
        m_bus->Advise(entry->topic, entry->name, entry->text);
}

std::optional<std::string> CEngineDdeServer::GetItem(std::string_view topic,
                                                     std::string_view item) const {
    const Item* entry = Find(topic, item);
    // No value means that the item does not exist; an item without text yields an empty string.
    if (!entry)
        return std::nullopt;
    return entry->text;
}

bool CEngineDdeServer::HasTopic(std::string_view topic) {
    return EqualNoCase(topic, kDataTopic) || EqualNoCase(topic, kCommandTopic) ||
           EqualNoCase(topic, kSystemTopic);
}

// The lists of the system topic, separated by tabs.
std::optional<std::string> CEngineDdeServer::SystemList(std::string_view item) const {
    if (EqualNoCase(item, "Topics"))
        return Join({kDataTopic, kCommandTopic, kSystemTopic});
    // Both names give the same list, for example "Topics", "SysItems", "TopicItemList" and
    // "Formats" with a tab between each.
    if (EqualNoCase(item, "SysItems") || EqualNoCase(item, "TopicItemList"))
        return Join({"Topics", "SysItems", "TopicItemList", "Formats"});
    if (EqualNoCase(item, "Formats"))
        return std::string{kTextFormat};
    return std::nullopt;
}

std::optional<std::string> CEngineDdeServer::Request(std::string_view topic,
                                                     std::string_view item) {
    if (EqualNoCase(topic, kSystemTopic))
        return SystemList(item);
    return GetItem(topic, item);
}

bool CEngineDdeServer::Poke(std::string_view topic, std::string_view item, std::string_view data) {
    Item* entry = Find(topic, item);
    if (!entry)
        return false;
    // Stored and announced before the engine sees the command, so a request for the item already
    // finds the new text.
    SetItem(topic, item, data);
    // The item's name alone is enough here: the pair was found above, and no name occurs under two
    // topics.
    if (EqualNoCase(item, kMeasureItem))
        EngineMessageBox("Poke");
    else if (EqualNoCase(item, kDoItem) && m_engine)
        m_engine->DDEPokeCommand(data);
    return true;
}

bool CEngineDdeServer::Execute(std::string_view topic, std::string_view command) {
    if (EqualNoCase(topic, kDataTopic)) {
        EngineMessageBox(std::string{command});
        return true;
    }
    if (!EqualNoCase(topic, kCommandTopic) || !m_engine)
        return false;
    // True tells the partner that the command was handed over, not that it worked; the outcome is
    // left in the status item.
    m_engine->DDEExecCommand(command);
    return true;
}

bool CEngineDdeServer::StartAdvise(std::string_view topic, std::string_view item) {
    // The system topic's lists cannot be listened to, because they are not in the table.
    return Find(topic, item) != nullptr;
}

}  // namespace kep
