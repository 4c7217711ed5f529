/*
 * Keeps image records as three parallel lists of types, titles and texts, and a database that owns
 * such records through pointers. Field access goes through one bounds check against the list of
 * types, so whatever adds, removes or loads fields must keep the three lists the same length. In
 * the database, record 0 is the template: adding by name copies it, and Customerize spreads one
 * record's layout over the others. Loading and saving both run through the Serialize methods, and
 * loading a database fills a temporary one first. The change flag follows additions, deletions and
 * layout changes, and a successful load or save resets it.
 */
#include "engine/core/records/image_records.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "devbase/util/text_helpers.h"
#include "platform/archive/archive_file.h"
#include "platform/text/text.h"

namespace kep {

namespace {

constexpr std::uint16_t kRecordVersion = 1;

// The index must already be checked: a negative one would turn into a huge unsigned position.
std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

/// The file name and extension of a path written with either kind of separator, or a drive.
std::string_view FileNameOf(std::string_view path) {
    // The colon covers a drive without a separator: "C:a.bmp" gives "a.bmp", as does
    // "C:\img\a.bmp". A path that ends in a separator gives an empty name.
    const std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

CDataI::CDataI(std::string name, std::string imagePath)
    : m_imagePath(std::move(imagePath)), m_name(std::move(name)) {}

void CDataI::Clear() {
    m_titles.clear();
    m_data.clear();
    m_types.clear();
}

void CDataI::Add(std::uint16_t type, std::string title, std::string data) {
    m_types.push_back(type);
    m_titles.push_back(std::move(title));
    m_data.push_back(std::move(data));
}

void CDataI::ChangeSize(int count) {
    // A negative count empties the record. Going from 6 fields to 4 deletes field 5, then field 4,
    // together with their texts; the size is read again on each pass, which ends the loops.
    count = std::max(count, 0);
    while (GetSize() < count)
        Add(static_cast<std::uint16_t>(ImageFieldType::Text), {}, {});
    while (GetSize() > count)
        Delete(GetSize() - 1);
}

bool CDataI::Delete(int index) {
    if (!Holds(index))
        return false;
    // The same position goes from all three lists, or later titles and texts would slide onto the
    // wrong types.
    m_types.erase(m_types.begin() + index);
    m_titles.erase(m_titles.begin() + index);
    m_data.erase(m_data.begin() + index);
    return true;
}

std::uint16_t CDataI::GetType(int index) const {
    return Holds(index) ? m_types[At(index)] : 0;
}

std::string CDataI::GetTitle(int index) const {
    return Holds(index) ? m_titles[At(index)] : std::string{};
}

std::string CDataI::GetData(int index) const {
    return Holds(index) ? m_data[At(index)] : std::string{};
}

void CDataI::SetType(int index, std::uint16_t type) {
    if (Holds(index))
        m_types[At(index)] = type;
}

void CDataI::SetTitle(int index, std::string title) {
    if (Holds(index))
        m_titles[At(index)] = std::move(title);
}

void CDataI::SetData(int index, std::string data) {
    if (Holds(index))
        m_data[At(index)] = std::move(data);
}

void CDataI::SetDateTime() {
    // Both are read once before the loop, so that all date fields of the record agree, and all
    // time fields too.
    const std::string date = get_date();
    const std::string time = get_time();
    for (int n = 0; n < GetSize(); ++n) {
        const auto type = static_cast<ImageFieldType>(m_types[At(n)]);
        if (type == ImageFieldType::Date)
            m_data[At(n)] = date;
        else if (type == ImageFieldType::Time)
            m_data[At(n)] = time;
    }
}

bool CDataI::Open(const std::filesystem::path& path) {
    return LoadRecord(path, *this) == LoadResult::Loaded;
}

bool CDataI::Save(const std::filesystem::path& path) {
    return SaveRecord(path, *this);
}

// The order of the exchanges is the layout of the file, for reading as well as writing. The length
// check matters because Holds looks at m_types alone: with a shorter title or text list, an index
// it accepts could lie past that list's end.
void CDataI::Serialize(Archive& archive) {
    archive.Exchange(kRecordVersion);
    archive(m_imagePath, m_name, m_titles, m_data, m_types);
    // The three lists describe the same fields; a file in which they disagree is damaged.
    Archive::Require(m_titles.size() == m_data.size() && m_types.size() == m_data.size(),
                     "the fields of an image record disagree");
}

CDataBaseI::CDataBaseI() {
    auto header = std::make_unique<CDataI>();
    constexpr auto kText = static_cast<std::uint16_t>(ImageFieldType::Text);
    header->Add(kText, "User", {});
    header->Add(static_cast<std::uint16_t>(ImageFieldType::Date), "Date", {});
    header->Add(static_cast<std::uint16_t>(ImageFieldType::Time), "Time", {});
    header->Add(kText, "Part #.", {});
    header->Add(kText, "Serial #", {});
    header->Add(kText, "Comment", {});
    // Put in directly rather than through Add, so that a new database does not count as changed.
    m_records.push_back(std::move(header));
}

void CDataBaseI::Clear() {
    m_records.clear();
}

void CDataBaseI::Add(std::unique_ptr<CDataI> record) {
    if (!record)
        return;
    m_records.push_back(std::move(record));
    m_changed = true;
}

void CDataBaseI::Add(std::string name, std::string imagePath) {
    auto record = std::make_unique<CDataI>();
    // After Clear there is no header to copy, so the new record has no fields and itself becomes
    // record 0. The name and path are set after the copy, which would otherwise overwrite them
    // with the header's.
    if (const CDataI* header = GetData(0))
        *record = *header;
    record->SetName(std::move(name));
    record->SetImagePath(std::move(imagePath));
    Add(std::move(record));
}

bool CDataBaseI::Delete(int index) {
    if (!GetData(index))
        return false;
    // Deleting record 0 makes the next record the header, and later additions copy its fields.
    m_records.erase(m_records.begin() + index);
    m_changed = true;
    return true;
}

void CDataBaseI::Customerize(int reference) {
    const CDataI* model = GetData(reference);
    if (!model)
        return;
    for (const auto& record : m_records) {
        if (!record || record.get() == model)
            continue;
        // Fields are matched by position, not by title: text 2 stays text 2 even if its title
        // changes. Texts beyond the model's size are lost, and added fields start empty.
        record->ChangeSize(model->GetSize());
        for (int n = 0; n < model->GetSize(); ++n) {
            record->SetType(n, model->GetType(n));
            record->SetTitle(n, model->GetTitle(n));
        }
    }
    m_changed = true;
}

CDataI* CDataBaseI::GetData(int index) {
    return index >= 0 && index < GetSize() ? m_records[At(index)].get() : nullptr;
}

CDataI* CDataBaseI::GetLastData() {
    // An empty list asks for index -1, which gives null.
    return GetData(GetSize() - 1);
}

bool CDataBaseI::SearchName(std::string_view fileName, int& index) const {
    for (int n = 0; n < GetSize(); ++n) {
        const CDataI* record = m_records[At(n)].get();
        // Only the stored path is cut down to its file name; the argument must already be a bare
        // name. The search starts at the header, record 0.
        if (record && EqualNoCase(FileNameOf(record->GetImagePath()), fileName)) {
            index = n;
            return true;
        }
    }
    return false;
}

bool CDataBaseI::SearchPathA(std::string_view path, int& index) const {
    for (int n = 0; n < GetSize(); ++n) {
        const CDataI* record = m_records[At(n)].get();
        if (record && EqualNoCase(record->GetImagePath(), path)) {
            index = n;
            return true;
        }
    }
    return false;
}

bool CDataBaseI::Open(const std::filesystem::path& path) {
    m_path = path;
    // Reading into a separate database keeps the present records intact if the file turns out
    // damaged halfway.
    CDataBaseI loaded;
    if (LoadArchive(path, [&loaded](Archive& ar) { loaded.Serialize(ar); }) != LoadResult::Loaded)
        return false;
    m_records = std::move(loaded.m_records);
    m_changed = false;
    return true;
}

bool CDataBaseI::Save(const std::filesystem::path& path) {
    // A failed save leaves the change flag as it was, so unsaved changes still show.
    if (!SaveArchive(path, [this](Archive& ar) { Serialize(ar); }))
        return false;
    m_changed = false;
    return true;
}

void CDataBaseI::Serialize(Archive& archive) {
    archive.Exchange(kRecordVersion);
    archive.Objects(m_records);
}

}  // namespace kep
