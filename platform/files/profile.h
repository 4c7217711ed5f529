// A file of [sections] and key=value lines, in UTF-8. Sections and keys are blind to case, and
// lines that nobody asked for, comments too, survive a save.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

class Profile {
public:
    /// A missing or unreadable file gives an empty profile.
    explicit Profile(std::filesystem::path file);

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view whenAbsent = {}) const;
    int GetInt(std::string_view section, std::string_view key, int whenAbsent = 0) const;
    double GetDouble(std::string_view section, std::string_view key, double whenAbsent = 0) const;

    /// Changes stay in memory until Save.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);
    /// With as many digits as it takes to read back the same value.
    void WriteDouble(std::string_view section, std::string_view key, double value);
    void Remove(std::string_view section, std::string_view key);

    bool Save() const;

private:
    struct Line {
        std::string key;   ///< empty for a comment, a blank line or anything else
        std::string text;  ///< the value, or the whole line where there is no key
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    Section& SectionNamed(std::string_view name);

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    std::vector<Section> m_sections{1};  ///< the first, nameless one holds what precedes a header
};

}  // namespace kep
