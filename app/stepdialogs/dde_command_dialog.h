// The set-up of a DDE Command step: the partner, the operation, and the service, topic, item and
// data of the conversation. The services, topics and items ever confirmed are remembered in a
// file of the program folder and offered again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class Archive;
class CEngine;
class CFeature;
struct CItem;

/// What the dialog remembers between set-ups, as its file holds it.
struct DdeMemory {
    std::int32_t join = 0;
    std::int32_t operation = 0;
    std::string service;
    std::string topic;
    std::string item;
    std::vector<std::string> services;
    std::vector<std::string> topics;
    std::vector<std::string> items;

    void Serialize(Archive& ar);
    /// Adds the texts of a confirmed set-up to the lists, each once whatever its letter case.
    void Remember(const std::string& newService, const std::string& newTopic,
                  const std::string& newItem);
};

class CDDECommandDlg : public FormDialog {
public:
    /// Reads what `memoryFile` remembers; a file that is missing or damaged gives what it could.
    CDDECommandDlg(const CEngine& engine, std::filesystem::path memoryFile);

    int m_join = 0;  ///< None, General, Spreadsheet, and two statistics programs
    int m_operation = 0;
    bool m_firstRunOnly = false;
    std::string m_service;
    std::string m_topic;
    std::string m_item;
    std::string m_data;

private:
    bool OnApply() override;
    void Clear();

    std::filesystem::path m_memoryFile;
    DdeMemory m_memory;
    std::vector<std::string> m_dataEntries;
};

bool SetupDDECommandStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
