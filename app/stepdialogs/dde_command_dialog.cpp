#include "app/stepdialogs/dde_command_dialog.h"

#include <algorithm>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/main_app.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/steps/messages/dde_features.h"
#include "platform/archive/archive_file.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr const char* kMemoryFileName = "ddecomm.pst";
constexpr std::uint16_t kMemoryVersion = 1;

void RememberIn(std::vector<std::string>& list, const std::string& text) {
    const std::string entry = Trim(text);
    if (entry.empty())
        return;
    if (std::ranges::none_of(list,
                             [&](const std::string& known) { return EqualNoCase(known, entry); }))
        list.push_back(entry);
}

/// As a sorted drop-down list shows them.
std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::ranges::stable_sort(
        texts, [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    return texts;
}

/// The measurements' names and values, as a Poke sends them.
std::vector<std::string> MeasurementData(const CEngine& engine) {
    std::vector<std::string> entries;
    for (int line = 0; line < engine.GetTotal(); ++line) {
        const CItem* item = engine.GetItem(line);
        const CFeature* feature = item ? engine.GetFeature(*item) : nullptr;
        if (!feature || feature->IsKind() != StepCategory::Measurement)
            continue;
        entries.push_back("$" + item->m_strName);
        entries.push_back("#" + item->m_strName);
    }
    return entries;
}

std::filesystem::path MemoryFile() {
    const std::filesystem::path earlier =
        App().HasDocument() ? App().Document().GetProgramFolder() : std::filesystem::path{};
    return MoveIntoSettings(earlier, kMemoryFileName);
}

}  // namespace

void DdeMemory::Serialize(Archive& ar) {
    ar.Exchange(kMemoryVersion);
    ar(join, operation, service, topic, item, services, topics, items);
}

void DdeMemory::Remember(const std::string& newService, const std::string& newTopic,
                         const std::string& newItem) {
    RememberIn(services, newService);
    RememberIn(topics, newTopic);
    RememberIn(items, newItem);
}

CDDECommandDlg::CDDECommandDlg(const CEngine& engine, std::filesystem::path memoryFile)
    : FormDialog{Id::DdeCommand},
      m_memoryFile{std::move(memoryFile)},
      m_dataEntries{MeasurementData(engine)} {
    // A damaged file still gives what was read before the damage.
    LoadArchive(m_memoryFile, [this](Archive& ar) { m_memory.Serialize(ar); });
    m_join = m_memory.join;
    m_operation = m_memory.operation;
    m_service = m_memory.service;
    m_topic = m_memory.topic;
    m_item = m_memory.item;

    const auto remembered = [this](const std::vector<std::string>& list) {
        return form::Entries{[&list] { return Sorted(list); }};
    };
    SetLayout(Column{
        Form{
            Choice(Id::Join, m_join,
                   {TextId::None, TextId::General, TextId::Spreadsheet, "ANSTAT", "ICAMP"}),
            Choice(Id::Command, m_operation, {TextId::Initiate, Id::Execute, TextId::Poke}),
            Choice(Id::Service, m_service, remembered(m_memory.services)).Editable(),
            Choice(Id::Topic, m_topic, remembered(m_memory.topics)).Editable(),
            Choice(Id::Item, m_item, remembered(m_memory.items)).Editable().EnabledIf([this] {
                return m_operation > 0;
            }),
            Choice(Id::Data, m_data, [this] { return m_dataEntries; }).Editable().EnabledIf([this] {
                return m_operation > 1;
            }),
        },
        Row{
            Check(Id::ExecuteAtFirstRunOnly, m_firstRunOnly),
            Stretch{},
            Button(Id::Clear, [this] { Clear(); }),
        },
    });
}

void CDDECommandDlg::Clear() {
    if (ShowMessage(Tr(TextId::AskClearContent), Buttons::YesNo) != Answer::Yes)
        return;
    m_memory.services.clear();
    m_memory.topics.clear();
    m_memory.items.clear();
}

bool CDDECommandDlg::OnApply() {
    DdeMemory kept = m_memory;
    kept.join = m_join;
    kept.operation = m_operation;
    kept.service = m_service;
    kept.topic = m_topic;
    kept.item = m_item;
    kept.Remember(m_service, m_topic, m_item);
    // A file that cannot be written only forgets this set-up's texts.
    if (SaveArchive(m_memoryFile, [&kept](Archive& ar) { kept.Serialize(ar); }))
        m_memory = std::move(kept);
    return true;
}

bool SetupDDECommandStep(CEngine& engine, CFeature&, CItem& item) {
    DdeCommandStep step{item};
    CDDECommandDlg dialog{engine, MemoryFile()};
    dialog.m_join = step.Link();
    dialog.m_operation = static_cast<int>(step.Operation());
    dialog.m_firstRunOnly = step.FirstRunOnly();
    // A new step offers the service and topic last confirmed anywhere.
    const DdeAddress address = step.Parts();
    if (!address.service.empty())
        dialog.m_service = address.service;
    if (!address.topic.empty())
        dialog.m_topic = address.topic;
    dialog.m_item = address.item;
    dialog.m_data = step.Data();
    if (!dialog.DoModal())
        return false;
    step.SetLink(dialog.m_join);
    step.SetOperation(static_cast<DdeOperation>(dialog.m_operation));
    step.SetFirstRunOnly(dialog.m_firstRunOnly);
    step.SetAddress(dialog.m_service, dialog.m_topic, dialog.m_item);
    step.SetData(dialog.m_data);
    return true;
}

}  // namespace kep
