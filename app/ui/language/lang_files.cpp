// The two file forms of the language tables: the archive that kep loads, and the translator's text.

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/ui/language/file_failure.h"
#include "app/ui/language/lang_text.h"
#include "platform/archive/archive_file.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr char kFileTag[] = "KEP LANG";

struct CText {
    static constexpr ArchiveClass kArchiveClass{"CText", 1};
    void Serialize(Archive& ar) { ar(id, text); }

    // Repeats the key that is stored before the entry; on loading, the key decides and this id is
    // not used.
    std::uint16_t id = 0;
    std::string text;
};

struct Section {
    // The line that ExportText puts ahead of the texts of this section.
    std::string_view written;
    std::string_view sought;  ///< anywhere in a line of the section before
};

/// In the order of TextTable; the reserved table is not exported.
constexpr Section kSections[] = {
    {"11111", ""},      {"22222", "22222"}, {"33333", "33333"},
    {"44444", "44444"}, {"55555", "55555"}, {"66666", "6666"},
};

// Serves both directions. When saving, the entries are copies and the last loop puts the same
// texts back; when loading, the caller passes an empty table, which fills from the entries read.
// If a key occurs twice, the later text stays.
void SerializeTable(Archive& ar, std::map<std::uint16_t, std::string>& table) {
    std::vector<std::pair<std::uint16_t, CText>> entries;
    for (const auto& [id, text] : table)
        entries.emplace_back(id, CText{id, text});
    ar.Sequence(entries, [&](auto& entry) {
        // Key first, then the object: this order is the file's format, so a change would make
        // existing files unreadable.
        ar(entry.first);
        ar.Object(entry.second);
    });
    for (auto& [key, entry] : entries)
        table[key] = std::move(entry.text);
}

}  // namespace

bool CLangText::Serialize(Archive& ar, Tables& tables) {
    const std::string tag = ar.Exchange(std::string{kFileTag});
    ar.Skip(sizeof(std::uint16_t));
    // A wrong tag ends the work before any table is touched.
    if (tag != kFileTag)
        return false;
    for (Entries& table : tables)
        SerializeTable(ar, table);
    return true;
}

CLangText::FileLoad CLangText::ReadLanguageFile(std::string_view name) {
    // Reading into a local set leaves the current tables whole if the file breaks off half way.
    Tables loaded;
    bool tagged = false;
    const auto read = [&](Archive& ar) { tagged = Serialize(ar, loaded); };
    if (LoadArchive(RealPath(name, m_folder), read) != LoadResult::Loaded)
        return FileLoad::Failed;
    if (!tagged) {
        ShowMessage("Invalidate language file!");
        // Keeping empty tables would blank every text of the window.
        const bool empty =
            std::ranges::all_of(m_tables, [](const Entries& table) { return table.empty(); });
        // Failed makes SelectLanguage go back to the built-in English, while Refused lets it carry
        // on with the tables in use.
        return empty ? FileLoad::Failed : FileLoad::Refused;
    }
    m_tables = std::move(loaded);
    ++m_revision;
    return FileLoad::Loaded;
}

// Also true for a file with a wrong tag, as long as older texts were there to keep.
bool CLangText::LoadLanguageFile(std::string_view name) {
    return ReadLanguageFile(name) != FileLoad::Failed;
}

bool CLangText::SaveLanguageFile(const std::filesystem::path& file) const {
    // Serialize also loads and so needs tables that it may change; the copy lets this method stay
    // const.
    Tables stored = m_tables;
    if (SaveArchive(file, [&](Archive& ar) { Serialize(ar, stored); }))
        return true;
    // errno has to be read first, since building and showing the message could overwrite it.
    const std::string cause = FileErrorText(errno);
    ShowMessage("CLangText:" + GetText(TextId::FailToSave) + ": " + file.string() + ": " + cause);
    return false;
}

bool CLangText::ExportText(const std::filesystem::path& file) const {
    std::string content;
    for (std::size_t section = 0; section < std::size(kSections); ++section) {
        content += fmt::format("{}\n", kSections[section].written);
        for (const auto& [id, text] : m_tables[section])
            content += fmt::format("{} {}\n", id, text);
    }
    return SaveText(file, content);
}

bool CLangText::ImportText(const std::filesystem::path& file) {
    const auto lines = ReadLines(file);
    if (!lines)
        return false;

    // Done only after the file was read, so a file that can't be read leaves the tables as they
    // are.
    ClearAll();
    std::size_t section = 0;
    for (const std::string& line : *lines) {
        const std::size_t blank = line.find(' ');
        // Sections only move forward, and just the next marker is looked for. The first line,
        // 11111, is never sought: it has no blank, so it is passed over, and section 0 is current
        // from the start.
        if (section + 1 < std::size(kSections) && Contains(line, kSections[section + 1].sought)) {
            ++section;
        } else if (blank != 0 && blank != std::string::npos) {
            // Only the first blank separates, so "12 Open file" gives id 12 and the text "Open
            // file". A line that starts with a blank or has none is skipped. For a repeated id,
            // Add shows a message and keeps the earlier text.
            Add(static_cast<TextTable>(section),
                static_cast<std::uint16_t>(ToInt(line.substr(0, blank))), Trim(line.substr(blank)));
        }
    }
    return true;
}

}  // namespace kep
