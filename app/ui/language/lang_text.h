// The texts of the operator's language: six tables, filled from the built-in English, from a
// language file (*.lng), or from the plain text that translators work on.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/ui/language/ids.h"

class QMenu;

namespace kep {

class Archive;

/// In the order in which files hold them.
enum class TextTable { Feature, Tip, Menu, Control, Dialog, Text, Reserved };

/// What the tables need of the rest of the program. Set it before selecting a language.
struct LanguageHost {
    /// The Measure menu is called Measure/Form.
    bool formMeasures = false;
    /// Points come from the stage or a probe, so that Enter Tool creates a point.
    bool measuresWithoutImage = false;
    /// Makes the engine speak English again, and returns all its texts in order.
    std::function<std::vector<std::string>()> resetEngineTexts;
    std::function<void(int index, const std::string& text)> setEngineText;
};

class CLangText {
public:
    static constexpr int kLanguageCount = 16;

    CLangText();

    void SetHost(LanguageHost host) { m_host = std::move(host); }

    /// What the language lacks is the program's own English: a language file holds only the
    /// numbers that it was written with. "---" is left for a number that the program has no text
    /// for either.
    std::string GetText(TextId id) const;
    bool Has(TextId id) const { return Find(TextTable::Text, static_cast<std::uint16_t>(id)); }
    std::string GetFeatureText(EngineText id) const;
    /// From the dialog or the control table, whichever the id belongs to.
    std::string GetFormText(Id id) const;
    /// May hold a mnemonic marker and, after a tab, a key hint.
    std::string GetMenuText(CommandId id) const;
    std::string GetMenuText(MenuTitle id) const;
    std::string GetTipText(CommandId id) const;
    /// The tip, cut to what a tool tip shows.
    std::string GetToolTipText(CommandId id) const;
    /// Gives each command of the menu and its submenus the text of the menu table. Submenus of the
    /// top level whose title is that of a known popup, in any case, take its present translation,
    /// which from then on is the title that the popup is known by. It lives with the menus.
    void TranslateMenu(QMenu& menu);

    /// Keeps an entry that is already there, tells the operator so, and returns false.
    bool Add(TextTable table, std::uint16_t id, std::string text);
    void ClearAll();
    void LoadDefaultTexts();
    /// Grows whenever a text may have changed.
    int Revision() const { return m_revision; }

    /// A slot is one of the sixteen languages that kep knows by name; it may have no file.
    const std::string& GetLanguageFile(int slot) const { return m_files.at(slot); }
    void SetLanguageFile(int slot, std::string name) { m_files.at(slot) = std::move(name); }
    void SetLanguageFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    void ScanLanguageFiles(const std::filesystem::path& folder);
    void AssignLanguageFile(std::string_view name);
    /// The languages that have a file, English first. A language index is a position in this list.
    std::vector<std::string> GetLanguageNames() const;
    /// Also sets the engine's texts and the code page. False when it fell back to built-in English.
    bool SelectLanguage(int index);
    int GetLanguageIndex() const { return m_index; }

    /// A load or an import that fails leaves the tables as they were. So does a file of another
    /// kind, which is refused with a message but still counts as loaded, unless the tables are
    /// empty.
    bool LoadLanguageFile(std::string_view name);
    bool SaveLanguageFile(const std::filesystem::path& file) const;
    bool ExportText(const std::filesystem::path& file) const;
    bool ImportText(const std::filesystem::path& file);

private:
    using Entries = std::map<std::uint16_t, std::string>;
    struct Popup {
        std::string title;
        std::variant<MenuTitle, CommandId> id;
    };
    using Tables = std::array<Entries, static_cast<std::size_t>(TextTable::Reserved) + 1>;

    enum class FileLoad { Failed, Loaded, Refused };

    static bool Serialize(Archive& ar, Tables& tables);
    FileLoad ReadLanguageFile(std::string_view name);

    Entries& TableOf(TextTable table) { return m_tables[static_cast<std::size_t>(table)]; }
    const std::string* Find(TextTable table, std::uint32_t id) const;
    std::vector<int> SlotsWithFile() const;
    void FillCommandDefaults();
    void FillFeatureDefaults();
    void TranslateEngine();
    /// The popup's new title when the title is known.
    std::optional<std::string> RetitlePopup(std::string_view title);

    LanguageHost m_host;
    Tables m_tables;
    /// The engine's English, as it last gave it, for the feature texts that a language lacks.
    std::vector<std::string> m_engineEnglish;
    std::vector<Popup> m_popups;
    std::array<std::string, kLanguageCount> m_files;
    std::filesystem::path m_folder;
    int m_index = -1;
    int m_revision = 0;
};

/// The program's one set of tables; empty until a language is selected.
CLangText& Lang();

}  // namespace kep
