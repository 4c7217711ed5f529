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

/// What reading a damaged file could not take in. The lines that could not be read are left out
/// of the profile, so a save writes what was read and no more.
struct ProfileDamage {
    /// Far larger than any settings file: nothing of it was read.
    bool tooLarge = false;
    /// "line N" of each line that is no text.
    std::vector<std::string> lost;
    /// "Section/Key", or "line N", of a last line without its end. Such a line is read as it
    /// stands: a file written by hand may well end so, though the end of a cut one does too.
    std::optional<std::string> unended;

    bool Any() const { return tooLarge || !lost.empty() || unended; }
};

/// A number of the file that is none, or out of range, as it stands, and what was taken in its
/// place.
struct UnreadValue {
    std::string key;   ///< "Section/Key"
    std::string text;  ///< as the file holds it
    std::string used;
};

class Profile {
public:
    /// Larger by far than any file of settings that kep writes.
    static constexpr std::size_t kLargestFile = std::size_t{16} << 20;

    /// A missing or unreadable file gives an empty profile, and so does one beyond kLargestFile.
    explicit Profile(std::filesystem::path file);

    const std::filesystem::path& File() const { return m_file; }
    const ProfileDamage& Damage() const { return m_damage; }

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view whenAbsent = {}) const;
    /// The number that the text begins with, as far as it goes, or `whenAbsent` where it begins
    /// with none. A text that is not wholly a whole number is noted.
    int GetInt(std::string_view section, std::string_view key, int whenAbsent = 0) const;
    double GetDouble(std::string_view section, std::string_view key, double whenAbsent = 0) const;

    /// Changes stay in memory until Save.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);
    /// With as many digits as it takes to read back the same value.
    void WriteDouble(std::string_view section, std::string_view key, double value);
    void Remove(std::string_view section, std::string_view key);

    bool Save() const;

    /// Notes that the value of `key` was not a number, or out of range, as it stands, and `used`
    /// was taken for it; the first note of a key stands.
    void NoteUnread(std::string_view section, std::string_view key, std::string_view text,
                    std::string used) const;
    std::vector<UnreadValue> UnreadValues() const;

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

    void Parse(std::string_view text);

    std::filesystem::path m_file;
    ProfileDamage m_damage;
    mutable std::mutex m_mutex;
    mutable std::vector<UnreadValue> m_unread;
    std::vector<Section> m_sections{1};  ///< the first, nameless one holds what precedes a header
};

}  // namespace kep
