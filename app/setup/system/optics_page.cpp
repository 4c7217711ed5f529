/*
 * Edits the lens table and the quick calibration standards, and reads and writes the table as a
 * text file. The page works on copies: Load fills them from the settings and Store puts them back.
 * The fields show one entry at a time, and m_shownEntry says which entry they belong to, while
 * m_entry is what the user has just chosen. Whatever changes the entry, or needs the whole table,
 * must therefore first put the fields into the entry shown.
 */
#include "app/setup/system/optics_page.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

enum QuickType { kSquare = 0, kCircle = 1, kRect = 2 };
constexpr int kLeastShown = 1;

// Removes inner spaces as well as those at the ends: "10 x A" becomes "10xA".
std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

/// The leading number of `text`, 0 when there is none.
double ReadNumber(std::string_view text) {
    return ParseDouble(text).value_or(0.0);
}

// Cuts the next word off the front of `line`: "  0.5  0.25 A" returns "0.5" and leaves "  0.25 A".
// Both are views into the caller's string, which must stay unchanged while they are in use.
std::string_view NextWord(std::string_view& line) {
    const auto start = line.find_first_not_of(" \t");
    if (start == line.npos) {
        // A blank rest gives an empty word, which ReadNumber turns into 0.
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const auto end = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end == line.npos ? line.size() : end);
    return word;
}

std::string_view WithoutLineEnd(std::string_view line) {
    // The file is opened in binary mode and getline drops just the line feed, so the carriage
    // return would otherwise end up in the entry's name.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

bool ReadCalibrationFile(const std::filesystem::path& file,
                         std::array<LensCalibration, kLensTableSize>& table) {
    std::ifstream in{file, std::ios::binary};
    std::string line;
    // A file that can't be opened has failed without reaching its end, which gives false. An empty
    // file has reached its end, which gives true and leaves the table as it was.
    if (!in || !std::getline(in, line))
        return in.good() || in.eof();
    std::string_view head = WithoutLineEnd(line);
    head.remove_prefix(std::min(head.find_first_not_of(" \t"), head.size()));
    // The first line counts as a header only if a space follows its first word. "50  0" gives a
    // count of 50, whereas "50" alone gives 0 and no entry is read.
    const bool hasSpace = head.find(' ') != head.npos;
    const int count =
        hasSpace ? std::clamp(static_cast<int>(ReadNumber(NextWord(head))), 0, kLensTableSize) : 0;
    // A file with fewer lines than its header promises ends the loop early, and the remaining
    // entries keep their values.
    for (int n = 0; n < count && std::getline(in, line); ++n) {
        std::string_view rest = WithoutLineEnd(line);
        LensCalibration& entry = table.at(n);
        entry.pixelX = ReadNumber(NextWord(rest));
        entry.pixelY = ReadNumber(NextWord(rest));
        // What follows the two numbers is the name, inner spaces included. On a line without a
        // name find_first_not_of returns npos, which min cuts to the length, so the name becomes
        // empty.
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        entry.name = std::string{rest};
    }
    return true;
}

bool WriteCalibrationFile(const std::filesystem::path& file,
                          const std::array<LensCalibration, kLensTableSize>& table) {
    // The second word puts a space after the count, without which ReadCalibrationFile would take
    // the count as 0.
    std::string text = fmt::format("{}  {}\r\n", kLensTableSize, 0);
    for (const LensCalibration& entry : table)
        text += fmt::format("{:.12f}  {:.12f}  {}\r\n", entry.pixelX, entry.pixelY, entry.name);
    return SaveFile(file,
                    std::span{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

CSysOpticsPage::CSysOpticsPage(const SetupContext& context)
    : CSetupPage{TextId::Optics},
      m_factor{context.factor},
      m_folder{Installation::Current().ProgramFolder()} {
    std::vector<std::string> entries;
    for (int n = 1; n <= kLensTableSize; ++n)
        entries.push_back(fmt::format("Cal{}", n));
    // A square or circle has a single size, so the label of the first size field follows the type,
    // and the field for Y appears for a rectangle alone.
    const auto sizeLabel = [this] {
        switch (m_quickShown.type) {
        case kCircle: return Tr(EngineText::Diameter);
        case kRect: return Tr(Id::SizeX);
        default: return Tr(Id::Size);
        }
    };
    SetLayout(Row{
        Column{
            Group{EngineText::Calibration,
                  Form{
                      Choice(Id::EntryNumber, m_entry, entries).OnChange([this] { ShowEntry(); }),
                      Field(Id::Name, m_name).MaxLength(10),
                      Field(Id::PixelX, m_pixelX).Scale(m_factor).Digits(10),
                      Field(Id::PixelY, m_pixelY).Scale(m_factor).Digits(10),
                      Field(Id::Show, m_shownCount).Spin(1, kLensTableSize),
                  }},
            Row{Button(Id::Open, [this] { Open(); }), Button(TextId::Save, [this] { Save(); })},
            Stretch(),
        },
        Column{
            Group{
                Id::QuickCalibration,
                Form{
                    Choice(Id::EntryNumber, m_quick, Entries::Numbers(1, 4))
                        .Named(Phrase("QuickEntry"))
                        .OnChange([this] { ShowQuick(); }),
                    Choice(Id::Type, m_quickShown.type,
                           {TextId::Square, EngineText::Circle, TextId::Rect}),
                    Field(sizeLabel, m_quickShown.sizeX)
                        .Scale(m_factor)
                        .Digits(10)
                        .Named(Phrase(Id::SizeX)),
                    Field(Id::SizeY, m_quickShown.sizeY).Scale(m_factor).Digits(10).ShownIf([this] {
                        return m_quickShown.type == kRect;
                    }),
                }},
            Row{Check(Id::WarnPixelRatio, m_ratioWarning),
                Field("CalRatio", m_ratio).Digits(2).Unit("%").Unlabelled()},
            Stretch(),
        },
    });
}

// Writes to m_shownEntry because m_entry may already name the entry chosen next.
void CSysOpticsPage::KeepEntry() {
    LensCalibration& entry = m_table.at(m_shownEntry);
    entry.name = WithoutSpaces(m_name);
    entry.pixelX = m_pixelX;
    entry.pixelY = m_pixelY;
}

void CSysOpticsPage::ShowEntry() {
    if (m_entry < 0 || m_entry >= kLensTableSize)
        return;
    // Must come before m_shownEntry moves. On a change from entry 2 to 5 m_entry is already 5, but
    // the fields still hold entry 2 and go there first.
    KeepEntry();
    m_shownEntry = m_entry;
    const LensCalibration& entry = m_table.at(m_entry);
    m_name = entry.name;
    m_pixelX = entry.pixelX;
    m_pixelY = entry.pixelY;
}

void CSysOpticsPage::ShowQuick() {
    ShowChosen(m_quickTable, m_shownQuick, m_quick, m_quickShown);
}

// Adds the fields to a copy of the table, so that Store, which is const, includes an edit that
// KeepEntry has not yet taken.
std::array<LensCalibration, kLensTableSize> CSysOpticsPage::Table() const {
    auto table = m_table;
    table.at(m_shownEntry) = {WithoutSpaces(m_name), m_pixelX, m_pixelY};
    return table;
}

void CSysOpticsPage::Open() {
    const auto file = Desktop::Current().ChooseFile(
        {.purpose = FileRequest::Purpose::Open, .filter = "*.cal|*.cal||", .folder = m_folder});
    if (!file)
        return;
    // Reading into a copy keeps the page unchanged if the file fails, and lets entries beyond the
    // file's end keep the current edits.
    auto table = Table();
    if (file->empty() || !ReadCalibrationFile(*file, table)) {
        ShowMessage(Tr(TextId::InvalidFileName));
        return;
    }
    m_table = table;
    // The fields must follow the loaded table, or the next KeepEntry would write their old values
    // over the loaded entry.
    const LensCalibration& entry = m_table.at(m_shownEntry);
    m_name = entry.name;
    m_pixelX = entry.pixelX;
    m_pixelY = entry.pixelY;
}

void CSysOpticsPage::Save() {
    const auto file = Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Save,
                                                     .filter = "*.cal|*.cal||",
                                                     .defaultExtension = "cal",
                                                     .folder = m_folder});
    if (!file)
        return;
    // Puts the fields into the table first, so that the file holds the entry being edited.
    KeepEntry();
    if (file->empty() || !WriteCalibrationFile(*file, m_table))
        ShowMessage(Tr(TextId::InvalidFileName));
}

void CSysOpticsPage::Load(const SetupContext& context) {
    const OpticsSettings& optics = context.settings.optics;
    m_table = optics.lenses;
    m_entry = m_shownEntry = std::clamp(optics.curLens, 0, kLensTableSize - 1);
    m_name = m_table.at(m_entry).name;
    m_pixelX = m_table.at(m_entry).pixelX;
    m_pixelY = m_table.at(m_entry).pixelY;
    m_shownCount = optics.totalLens;
    m_quickTable = optics.quickCalibrations;
    m_quick = m_shownQuick = 0;
    m_quickShown = m_quickTable.front();
    m_ratioWarning = optics.calRatioWarning;
    m_ratio = optics.calRatio;
}

void CSysOpticsPage::Store(SetupContext& context) const {
    OpticsSettings& optics = context.settings.optics;
    optics.lenses = Table();
    // The count is limited first because it bounds the current lens: with 10 lenses shown, a
    // current index of 11 is stored as 9. A count of at least 1 keeps that upper bound from
    // falling below 0.
    optics.totalLens = std::clamp(m_shownCount, kLeastShown, kLensTableSize);
    optics.curLens = std::clamp(m_shownEntry, 0, optics.totalLens - 1);
    auto quick = m_quickTable;
    quick.at(m_shownQuick) = m_quickShown;
    // The Y size is hidden for squares and circles and may be left over from a rectangle: a circle
    // with X 0.5 and Y 0.2 is stored as 0.5 by 0.5.
    for (QuickCalibration& target : quick)
        if (target.type == kSquare || target.type == kCircle)
            target.sizeY = target.sizeX;
    optics.quickCalibrations = quick;
    optics.calRatioWarning = m_ratioWarning;
    optics.calRatio = m_ratio;
    CONTROL_STRUCT& control = context.engine.GetControl();
    control.pixelX = m_pixelX;
    control.pixelY = m_pixelY;
}

}  // namespace kep
