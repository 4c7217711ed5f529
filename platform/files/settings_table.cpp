/*
 * Makes each row of a settings table into a pair of functions, one that fills the member from the
 * profile and one that puts it back. SettingsSection runs them in table order under its own name.
 * Write changes only the profile in memory, so the caller still has to save it.
 */
#include "platform/files/settings_table.h"

#include <fmt/format.h>

#include "platform/text/numbers.h"

namespace kep {

Setting::Setting(std::string_view key, double& member, double whenAbsent, Decimals decimals)
    : m_read([=, &member](const Profile& profile, std::string_view section) {
          const auto text = profile.Find(section, key);
          member = text ? ToDouble(*text) : whenAbsent;
          if (text && !ParseDouble(*text))
              profile.NoteUnread(section, key, *text, fmt::to_string(member));
      }),
      m_write([=, &member](Profile& profile, std::string_view section) {
          // The value is rounded to the row's decimals: with three of them 1.23456 is stored as
          // 1.235, and that is what the next Read gives.
          profile.WriteString(section, key, fmt::format("{:.{}f}", member, decimals.count));
      }) {}

Setting::Setting(std::string_view key, std::string& member, std::string_view whenAbsent)
    : m_read([=, &member](const Profile& profile, std::string_view section) {
          member = profile.GetString(section, key, whenAbsent);
      }),
      m_write([=, &member](Profile& profile, std::string_view section) {
          profile.WriteString(section, key, member);
      }) {}

Setting::Setting(std::string_view key, std::function<int()> get, std::function<void(int)> set,
                 int whenAbsent)
    : m_read([=](const Profile& profile, std::string_view section) {
          set(profile.GetInt(section, key, whenAbsent));
      }),
      m_write([=](Profile& profile, std::string_view section) {
          profile.WriteInt(section, key, get());
      }) {}

void SettingsSection::Read(const Profile& profile) const {
    for (const Setting& setting : settings)
        setting.m_read(profile, name);
}

void SettingsSection::Write(Profile& profile) const {
    for (const Setting& setting : settings)
        setting.m_write(profile, name);
}

}  // namespace kep
