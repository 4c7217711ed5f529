// The profile keys of the settings record, with their defaults.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/system_settings.h"
#include "platform/files/settings_table.h"

namespace kep {

/// Borrows the record. The lens table, whose entries hold three values each, is not among them.
class SettingsKeys {
public:
    explicit SettingsKeys(CSystemSettings& settings);
    SettingsKeys(const SettingsKeys&) = delete;
    SettingsKeys& operator=(const SettingsKeys&) = delete;

    void Read(const Profile& profile) const;
    void Write(Profile& profile) const;
    void WriteLinearMaps(Profile& profile) const;

private:
    void AddNumberedKeys(CSystemSettings& settings);
    void Add(std::string_view section, Setting setting);
    /// A text that lasts as long as the table.
    std::string_view Keep(std::string text);

    std::deque<std::string> m_texts;
    std::vector<SettingsSection> m_sections;
    std::vector<SettingsSection> m_linearMaps;
};

}  // namespace kep
