/*
 * Keeps the texts of the current language in one map per table and answers lookups from them, with
 * English as the fallback. LoadDefaultTexts fills the tables with English, while SelectLanguage
 * fills them from a file and returns to the defaults if that fails. Language files are tied to
 * fixed slots, but a language index counts only the slots that have a file, so files have to be
 * assigned before a language other than the first can be chosen. Lang gives the one instance that
 * callers share.
 */
#include "app/ui/language/lang_text.h"

#include <algorithm>
#include <system_error>

#include "app/ui/language/built_in_texts.h"
#include "app/ui/language/file_failure.h"
#include "platform/files/paths.h"
#include "platform/text/code_page.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Shown for an id that has neither a loaded text nor an English one.
constexpr char kMissing[] = "---";
constexpr std::size_t kLongestToolTip = 79;
constexpr CodePage kArabicPage{1256};

struct Slot {
    std::string_view file;  ///< what the upper-cased name of its file contains
    // SelectLanguage makes this page active before it reads the file.
    CodePage page = CodePage::Western;
};

/// By slot number, which is also the TextId of the language's name.
constexpr Slot kSlots[CLangText::kLanguageCount] = {
    {"ENGLISH.lng"},
    {"GERMAN.LNG"},
    {"FRENCH.LNG"},
    {"ITALIAN.LNG"},
    {"DUTCH.LNG"},
    {"POLISH.LNG", CodePage::CentralEuropean},
    {"HUNGRIAN.LNG", CodePage::CentralEuropean},
    {"RUSSIAN.LNG", CodePage::Cyrillic},
    {"SPANISH.LNG"},
    {"CHINESE.LNG"},
    {"KOREAN.LNG"},
    {"JAPANESE.LNG"},
    {"ARABIC.LNG", kArabicPage},
    {"CHINESEB5.LNG"},
    {"CHINESEGB.LNG"},
    {"LOCAL.LNG"},
};

// Indexed by the value of TextTable, so the order has to match that enum.
constexpr std::string_view kTableNames[] = {"feature", "tip",  "menu",    "control",
                                            "dlg",     "text", "reserved"};

template <class Enum>
std::uint16_t Key(Enum id) {
    // Keeps the low 16 bits, which are the key within a table. For an Id this drops
    // kControlTableBit: 0x10005 becomes key 5.
    return static_cast<std::uint16_t>(id);
}

// Has to see the whole Id, because the bit that tells the two tables apart is lost in Key.
TextTable TableFor(Id id) {
    return static_cast<std::uint32_t>(id) & kControlTableBit ? TextTable::Control
                                                             : TextTable::Dialog;
}

template <class Enum>
std::string English(Enum id) {
    const auto* row = FindBuiltIn(id);
    return std::string{row ? row->english : kMissing};
}

}  // namespace

CLangText& Lang() {
    // Made at the first call and kept until the program ends.
    static CLangText tables;
    return tables;
}

CLangText::CLangText()
    : m_popups{{"Graphics", MenuTitle::Graphics},
               {"Effects", MenuTitle::Effects},
               {"Pattern", MenuTitle::Pattern},
               {"Branch", MenuTitle::Branch},
               {"Condition", MenuTitle::Condition},
               {"IO", MenuTitle::Io},
               {"Imaging", CommandId::ImagingCompare},
               {"Command", CommandId::SendCommand},
               {"Image", MenuTitle::Image},
               {"Collection", MenuTitle::Collection},
               {"Print", MenuTitle::Print},
               {"Comparison", MenuTitle::Comparison},
               {"Special Filters", MenuTitle::SpecialFilters},
               {"Result Buffer", MenuTitle::ResultBuffer},
               {"Counting", MenuTitle::Counting},
               {"Analysis", MenuTitle::Analysis}} {
    // AssignLanguageFile starts at slot 1, so slot 0 gets its file here and is listed even before
    // any folder is scanned.
    m_files[0] = kSlots[0].file;
}

// The pointer leads into the table and holds only until that entry is removed or the tables are
// replaced; null means that the language has no such text.
const std::string* CLangText::Find(TextTable table, std::uint32_t id) const {
    const Entries& entries = m_tables[static_cast<std::size_t>(table)];
    const auto entry = entries.find(Key(id));
    return entry == entries.end() ? nullptr : &entry->second;
}

std::string CLangText::GetText(TextId id) const {
    const std::string* text = Find(TextTable::Text, Key(id));
    return text ? *text : English(id);
}

std::string CLangText::GetFeatureText(EngineText id) const {
    if (const std::string* text = Find(TextTable::Feature, Key(id)))
        return *text;
    // Numbers that have no English are the ones that only a language fills.
    const auto index = static_cast<std::size_t>(id);
    // A negative id has become a huge index by now and fails the size test. An empty English text
    // counts as missing.
    if (index < m_engineEnglish.size() && !m_engineEnglish[index].empty())
        return m_engineEnglish[index];
    return kMissing;
}

std::string CLangText::GetFormText(Id id) const {
    const std::string* text = Find(TableFor(id), Key(id));
    return text ? *text : English(id);
}

std::string CLangText::GetMenuText(MenuTitle id) const {
    const std::string* text = Find(TextTable::Menu, Key(id));
    return text ? *text : English(id);
}

std::string CLangText::GetMenuText(CommandId id) const {
    if (const std::string* text = Find(TextTable::Menu, Key(id)))
        return *text;
    const BuiltInCommand* command = FindBuiltIn(id);
    if (!command)
        return kMissing;
    // A command that is only a toolbar button has no menu text, so its tip stands in.
    return command->text ? command->text : GetTipText(id);
}

std::string CLangText::GetTipText(CommandId id) const {
    if (const std::string* tip = Find(TextTable::Tip, Key(id)))
        return *tip;
    const BuiltInCommand* command = FindBuiltIn(id);
    if (!command)
        return kMissing;
    // A known command without a tip gives an empty text, whereas an unknown one gives dashes.
    return command->tip ? command->tip : "";
}

std::string CLangText::GetToolTipText(CommandId id) const {
    // Only the tool tip is cut short; GetTipText gives the whole text.
    return Left(GetTipText(id), kLongestToolTip);
}

std::optional<std::string> CLangText::RetitlePopup(std::string_view title) {
    for (Popup& popup : m_popups) {
        if (EqualNoCase(popup.title, title)) {
            // The type of the id picks the overload, as some popups take their text from a
            // command. The new title is stored, so after the next change of language the popup is
            // found by the title that it then shows.
            popup.title = std::visit([this](auto id) { return GetMenuText(id); }, popup.id);
            return popup.title;
        }
    }
    return std::nullopt;
}

bool CLangText::Add(TextTable table, std::uint16_t id, std::string text) {
    // The first text for an id stays; a second one is reported and dropped, and the revision does
    // not move.
    if (TableOf(table).contains(id)) {
        ShowMessage(fmt::format("Same {} ID for {}", kTableNames[Key(table)], text));
        return false;
    }
    TableOf(table).emplace(id, std::move(text));
    ++m_revision;
    return true;
}

void CLangText::ClearAll() {
    m_tables = {};
    ++m_revision;
}

void CLangText::LoadDefaultTexts() {
    ClearAll();
    FillCommandDefaults();
    FillFeatureDefaults();
    for (const auto& row : BuiltInFormTexts())
        Add(TableFor(row.id), Key(row.id), std::string{row.english});
    for (const auto& row : BuiltInTexts())
        Add(TextTable::Text, Key(row.id), std::string{row.english});

    Entries& menu = TableOf(TextTable::Menu);
    // Written straight into the table, because Add would refuse an id that the defaults already
    // hold. The text table has to be full by now, as GetText reads from it.
    if (!m_host.formMeasures)
        menu[Key(MenuTitle::MeasureForm)] = GetText(TextId::Measure);
    if (m_host.measuresWithoutImage)
        menu[Key(CommandId::EnterTool)] = "Create Point";
}

void CLangText::FillCommandDefaults() {
    for (const auto& title : BuiltInMenuTitles())
        Add(TextTable::Menu, Key(title.id), std::string{title.english});
    for (const BuiltInCommand& command : BuiltInCommands()) {
        // A command left out here still has its text: GetMenuText falls back to the built-in row.
        if (command.textListed && command.text)
            Add(TextTable::Menu, Key(command.id), command.text);
        if (command.tipListed && command.tip)
            Add(TextTable::Tip, Key(command.id), command.tip);
    }
}

void CLangText::FillFeatureDefaults() {
    // Without an engine to ask, the feature table stays empty.
    if (!m_host.resetEngineTexts)
        return;
    m_engineEnglish = m_host.resetEngineTexts();
    std::uint16_t index = 0;
    // The position in the list is the id, so the third text gets id 2.
    for (const std::string& text : m_engineEnglish)
        Add(TextTable::Feature, index++, text);
}

void CLangText::TranslateEngine() {
    if (!m_host.resetEngineTexts || !m_host.setEngineText)
        return;
    // The fresh list gives the number of texts to set, and also the English that GetFeatureText
    // uses where the language has none.
    m_engineEnglish = m_host.resetEngineTexts();
    const int total = static_cast<int>(m_engineEnglish.size());
    for (int index = 0; index < total; ++index)
        m_host.setEngineText(index, GetFeatureText(static_cast<EngineText>(index)));
}

void CLangText::ScanLanguageFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // With an error code, a folder that can't be read ends the loop instead of throwing, and the
    // slots keep what they had.
    for (std::filesystem::directory_iterator file{folder, error}, end; file != end;
         file.increment(error)) {
        const std::string name = file->path().filename();
        if (EndsWithNoCase(name, ".lng"))
            AssignLanguageFile(name);
    }
}

void CLangText::AssignLanguageFile(std::string_view name) {
    const std::string upper = Upper(name);
    for (int slot = 1; slot < kLanguageCount; ++slot) {
        // The slot's name may stand anywhere in the file name, so kep_german.lng fits slot 1. The
        // first slot that fits takes the file, and a file that fits none is ignored.
        if (Contains(upper, kSlots[slot].file))
            return SetLanguageFile(slot, upper);
    }
}

// A position in this list is the index that SelectLanguage takes: with files in slots 0, 2 and 5,
// index 1 means slot 2. Assigning another file can therefore shift the indexes.
std::vector<int> CLangText::SlotsWithFile() const {
    std::vector<int> slots;
    for (int slot = 0; slot < kLanguageCount; ++slot) {
        if (!m_files[slot].empty())
            slots.push_back(slot);
    }
    return slots;
}

std::vector<std::string> CLangText::GetLanguageNames() const {
    std::vector<std::string> names;
    // Names come in the same order as the slots, so a position in this list can go to
    // SelectLanguage as it is.
    for (const int slot : SlotsWithFile())
        names.push_back(GetText(static_cast<TextId>(slot)));
    return names;
}

bool CLangText::SelectLanguage(int index) {
    // A negative index never counts as the current language and goes on to the English fallback.
    if (index == m_index && index >= 0)
        return true;

    const std::vector<int> slots = SlotsWithFile();
    const bool listed = index >= 0 && index < std::ssize(slots);
    if (listed) {
        const CodePage before = ActiveCodePage();
        // Has to come before the read, because the texts are read in the active page; the page
        // before is kept in case the file is refused.
        SetActiveCodePage(kSlots[slots[index]].page);
        const FileLoad load = ReadLanguageFile(m_files[slots[index]]);
        if (load != FileLoad::Failed) {
            // Tables that were kept stay in the code page that they were read in.
            if (load == FileLoad::Refused)
                SetActiveCodePage(before);
            m_index = index;
            // The engine holds its own copies of its texts, so they are set again from the new
            // tables.
            TranslateEngine();
            return true;
        }
    }

    // Reached for an index that is not listed and for a file that failed. English becomes the
    // language in either case, and the result is false even though the texts are usable.
    m_index = 0;
    SetActiveCodePage(CodePage::Western);
    LoadDefaultTexts();
    // An index that is not listed has no file to name, and for index 0 the defaults come without a
    // message. The defaults are loaded first, so the message itself is in English.
    if (listed && index != 0)
        ShowMessage(GetText(TextId::FailToOpen) + ": " + m_files[slots[index]] + ": " +
                    OpenFailureCause(RealPath(m_files[slots[index]], m_folder),
                                     "it is not a whole language file"));
    return false;
}

}  // namespace kep
