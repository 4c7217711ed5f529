// Profile settings as tables. A row names a key, the member that holds it and its default, once,
// for reading and writing alike:
//
//     const SettingsSection tool{"Tool", {
//         {"Averaging", control.averaging, 1},
//         {"PixelX", control.pixelX, 1.0, Decimals{10}},
//     }};
//     tool.Read(profile);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/files/profile.h"

namespace kep {

/// How many decimals of a number are written.
struct Decimals {
    int count = 6;
};

/// One key. It borrows its member and its texts.
class Setting {
public:
    /// A whole number, a switch or a choice. A narrower member keeps the low bits.
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> Setting(std::string_view key, T& member,
                                                                std::type_identity_t<T> whenAbsent)
        : m_read([=, &member](const Profile& profile, std::string_view section) {
              member = static_cast<T>(profile.GetInt(section, key, static_cast<int>(whenAbsent)));
          }),
          m_write([=, &member](Profile& profile, std::string_view section) {
              profile.WriteInt(section, key, static_cast<int>(member));
          }) {}

    Setting(std::string_view key, double& member, double whenAbsent, Decimals decimals = {});
    Setting(std::string_view key, std::string& member, std::string_view whenAbsent);
    /// A whole number that its owner keeps behind accessors.
    Setting(std::string_view key, std::function<int()> get, std::function<void(int)> set,
            int whenAbsent);

private:
    friend struct SettingsSection;

    std::function<void(const Profile&, std::string_view section)> m_read;
    std::function<void(Profile&, std::string_view section)> m_write;
};

struct SettingsSection {
    void Read(const Profile& profile) const;
    void Write(Profile& profile) const;

    std::string_view name;
    std::vector<Setting> settings;
};

}  // namespace kep
