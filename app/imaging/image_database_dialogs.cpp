/*
 * Sorts and searches the records of an image database and edits them, one at a time or by
 * browsing. Field numbers in the sort, the search and the field list mean 0 for the record's name
 * and k for its data field k - 1. Record 0 supplies the field titles and is passed over by sorting
 * and searching, which begin at 1. The search dialog writes edits straight into the database as
 * the operator moves between records, and relies on a backup taken at the start to undo them.
 */
#include "app/imaging/image_database_dialogs.h"

#include <algorithm>

#include "app/rundialogs/header_dialogs.h"
#include "platform/drawing/canvas.h"
#include "platform/text/text.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

/// Where the preview of the search dialog draws the picture.
constexpr Size kPreviewSize{180, 135};

// A record may have more fields than the dialogs have boxes, or fewer.
int ShownFields(const CDataI& record) {
    return std::min(record.GetSize(), kShownImageFields);
}

/// Byte by byte as signed characters; an empty key goes after every other one.
bool KeyBefore(const std::string& a, const std::string& b) {
    // Two empty keys are not before each other, as the sort requires of equal keys.
    if (a.empty() || b.empty())
        return !a.empty() && b.empty();
    return std::ranges::lexicographical_compare(a, b, [](char x, char y) {
        // As signed values, bytes from 128 up are negative and sort before the ASCII characters:
        // 0xE9 is -23, ahead of 'A' at 65.
        return static_cast<signed char>(x) < static_cast<signed char>(y);
    });
}

std::vector<int> FieldsToSearch(const CDataI& record, int field) {
    if (field >= 0)
        return {field};
    std::vector<int> fields;
    // The bound is inclusive because 0 is the name: a record with three data fields gives 0, 1, 2
    // and 3.
    for (int k = 0; k <= record.GetSize(); ++k)
        fields.push_back(k);
    return fields;
}

}  // namespace

std::string ImageRecordKey(const CDataI& record, int field) {
    return field == 0 ? record.GetName() : record.GetData(field - 1);
}

// Returns two parallel arrays, the record numbers and their keys as stored. The order comes from a
// trimmed upper-case copy, so " bolt" sorts as "BOLT" but is listed unchanged.
ImageRecordList SortImageRecords(CDataBaseI& database, int field) {
    struct Entry {
        int record;
        std::string key;
        std::string order;
    };
    std::vector<Entry> entries;
    for (int index = 1; index < database.GetSize(); ++index) {
        const CDataI* record = database.GetData(index);
        std::string key = ImageRecordKey(*record, field);
        // Records without a value in the chosen field are left out, but for the name each record
        // is listed, even with an empty one.
        if (field != 0 && key.empty())
            continue;
        // Must be made before `key` is moved into the entry.
        std::string order = Upper(Trim(key));
        entries.push_back({index, std::move(key), std::move(order)});
    }
    // Stable, so records with equal keys stay in database order.
    std::ranges::stable_sort(
        entries, [](const Entry& a, const Entry& b) { return KeyBefore(a.order, b.order); });
    ImageRecordList list;
    for (Entry& entry : entries) {
        list.records.push_back(entry.record);
        list.keys.push_back(std::move(entry.key));
    }
    return list;
}

// Looks through all records for an exact match, ignoring case, before it accepts a partial one: an
// exact hit in record 9 wins over a partial hit in record 2. A negative `field` searches every
// field. `found` is written only on a hit; a miss returns -1.
int FindImageRecord(CDataBaseI& database, const std::string& text, int field, int& found) {
    for (const bool exact : {true, false}) {
        const std::string part = Upper(text);
        for (int index = 1; index < database.GetSize(); ++index) {
            const CDataI& record = *database.GetData(index);
            for (const int k : FieldsToSearch(record, field)) {
                const std::string key = ImageRecordKey(record, k);
                if (exact ? EqualNoCase(key, text) : Contains(Upper(key), part)) {
                    found = k;
                    return index;
                }
            }
        }
    }
    return -1;
}

// One record

CImageInfoDlg::CImageInfoDlg(CDataI& record) : FormDialog{Id::ImageInfo}, m_record{record} {}

void CImageInfoDlg::Show() {
    SetTitle(m_record.GetImagePath());
    for (int i = 0; i < kShownImageFields; ++i)
        m_texts[static_cast<std::size_t>(i)] = m_record.GetData(i);
}

void CImageInfoDlg::OnInit() {
    // Fills the title and the texts from the record before the form is built on them.
    Show();
    SetLayout(Column{
        Form{Each(kShownImageFields,
                  [this](int i) -> Item {
                      // The title, visibility and editability are read through the record on each
                      // evaluation, so a changed layout shows after a Refresh.
                      return Field([this, i] { return m_record.GetTitle(i); },
                                   m_texts[static_cast<std::size_t>(i)])
                          .Named(Printf("Field%d", i + 1))
                          .Width(30)
                          .ShownIf([this, i] { return i < ShownFields(m_record); })
                          .EnabledIf([this, i] { return m_record.GetType(i) == 0; });
                  })},
        Row{Stretch{}, Button(Id::Customize, [this] { Customize(); })},
    });
}

void CImageInfoDlg::Customize() {
    CCustomizeHeaderDlg dialog;
    const int size = m_record.GetSize();
    for (int i = 0; i < kShownImageFields; ++i) {
        const auto at = static_cast<std::size_t>(i);
        dialog.m_titles[at] = m_record.GetTitle(i);
        dialog.m_types[at] = static_cast<HeaderField>(m_record.GetType(i));
    }
    const int shown = std::min(size, kShownImageFields);
    dialog.m_total = shown;
    dialog.m_maxTotal = kShownImageFields;
    if (!dialog.DoModal())
        return;
    // The dialog holds ten fields at the most: a count left as shown keeps those beyond them.
    if (dialog.m_total != shown) {
        m_record.ChangeSize(dialog.m_total);
        m_layoutChanged = true;
    }
    // Counts the fields again, because ChangeSize may just have altered their number.
    for (int i = 0; i < ShownFields(m_record); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const auto type = static_cast<std::uint16_t>(dialog.m_types[at]);
        // Untouched fields are skipped, so `m_layoutChanged` is set only by a real difference.
        if (type == m_record.GetType(i) && dialog.m_titles[at] == m_record.GetTitle(i))
            continue;
        m_record.SetType(i, type);
        m_record.SetTitle(i, dialog.m_titles[at]);
        m_layoutChanged = true;
    }
    // The count and types may differ now, so the boxes are loaded again before the redraw.
    Show();
    Refresh();
}

// Only fields of type 0 can be edited, so only those are written back.
bool CImageInfoDlg::OnApply() {
    for (int i = 0; i < ShownFields(m_record); ++i)
        if (m_record.GetType(i) == 0)
            m_record.SetData(i, m_texts[static_cast<std::size_t>(i)]);
    return true;
}

// Finding a record

CImageSearchDlg::CImageSearchDlg(CDataBaseI& database, const std::vector<CLeadImage>* library)
    : FormDialog{Id::Search}, m_database{database}, m_library{library} {}

// The positions match the field numbers, name first, so the chosen index can be passed to the sort
// and the search as it is.
std::vector<std::string> CImageSearchDlg::FieldNames() const {
    std::vector<std::string> names{Tr(Id::FileName)};
    if (const CDataI* layout = m_database.GetData(0))
        for (int i = 0; i < layout->GetSize(); ++i)
            names.push_back(layout->GetTitle(i));
    return names;
}

void CImageSearchDlg::OnInit() {
    m_field = 0;
    m_searchText.clear();
    // No field has this number, so the BuildList call below cannot take the list for current and
    // return early.
    m_listField = -2;
    BuildList(0);
    Show(m_current);
    // Copies every record, the layout record included, so that OnCancel can put back what
    // StoreShown overwrites.
    m_backup.clear();
    for (int index = 0; index < m_database.GetSize(); ++index)
        m_backup.push_back(*m_database.GetData(index));

    const auto shown = [this](int i) {
        const CDataI* record = m_database.GetData(m_current);
        // Without a record all boxes are shown, and `editable` likewise leaves them enabled.
        return !record || i < ShownFields(*record);
    };
    const auto editable = [this](int i) {
        const CDataI* record = m_database.GetData(m_current);
        return !record || record->GetType(i) == 0;
    };
    SetLayout(Row{
        Column{
            Choice(Id::Field, m_field, [this] { return FieldNames(); }).OnChange([this] {
                OnField();
            }),
            List(Id::FileName, m_row, [this] { return m_list.keys; })
                .Lines(14)
                .Unlabelled()
                .OnChange([this] { OnRow(); }),
            Field(Id::Search, m_searchText).Named("SearchText").Unlabelled(),
            Row{Button(Id::Search, [this] { OnSearch(false); }),
                Button(Id::SearchAll, [this] { OnSearch(true); })},
        },
        Column{
            Form{Each(kShownImageFields,
                      [this, shown, editable](int i) -> Item {
                          return Field(
                                     [this, i] {
                                         const CDataI* record = m_database.GetData(m_current);
                                         return record ? record->GetTitle(i) : std::string{};
                                     },
                                     m_texts[static_cast<std::size_t>(i)])
                              .Named(Printf("Field%d", i + 1))
                              .Width(24)
                              .ShownIf([shown, i] { return shown(i); })
                              .EnabledIf([editable, i] { return editable(i); });
                      })},
            Painted(Id::Preview, kPreviewSize, [this](Canvas& canvas) { PaintPreview(canvas); }),
        },
    });
}

void CImageSearchDlg::BuildList(int field) {
    // Asking again for the field already listed keeps the list and the row as they are.
    if (field == m_listField)
        return;
    m_listField = field;
    m_list = SortImageRecords(m_database, field);
    // A record that the list leaves out stays shown; only one outside the database is dropped.
    if (m_current < 0 || m_current >= m_database.GetSize())
        m_current = 0;
    SelectCurrentRow();
}

void CImageSearchDlg::SelectCurrentRow() {
    const auto at = std::ranges::find(m_list.records, m_current);
    // If the list lacks the current record, the first row is marked, or none (-1) in an empty
    // list; `m_current` does not follow.
    m_row = at == m_list.records.end() ? (m_list.records.empty() ? -1 : 0)
                                       : static_cast<int>(at - m_list.records.begin());
}

void CImageSearchDlg::Show(int record) {
    const CDataI* shown = m_database.GetData(record);
    if (!shown)
        return;
    for (int i = 0; i < kShownImageFields; ++i)
        m_texts[static_cast<std::size_t>(i)] = shown->GetData(i);
}

// Writes the boxes into record `m_current`. It has to run before `m_current` changes or Show
// refills the boxes, or the texts would land in another record or be lost.
void CImageSearchDlg::StoreShown() {
    CDataI* record = m_database.GetData(m_current);
    if (!record)
        return;
    for (int i = 0; i < ShownFields(*record); ++i)
        record->SetData(i, m_texts[static_cast<std::size_t>(i)]);
}

void CImageSearchDlg::OnRow() {
    // A row of -1 means that nothing is selected.
    if (m_row < 0 || m_row >= std::ssize(m_list.records))
        return;
    StoreShown();
    m_current = m_list.records[static_cast<std::size_t>(m_row)];
    Show(m_current);
}

void CImageSearchDlg::OnField() {
    // Stored first, so that the new list is sorted by the texts as edited.
    StoreShown();
    BuildList(m_field);
}

void CImageSearchDlg::OnSearch(bool everyField) {
    int field = m_field;
    const int found = FindImageRecord(m_database, m_searchText, everyField ? -1 : m_field, field);
    // A miss leaves the boxes, the row and the current record alone.
    if (found < 0)
        return;
    StoreShown();
    if (everyField) {
        // The hit may be in another field than the chosen one, so the list changes to the field
        // where it was found. BuildList marks the row of the old record, which is corrected below.
        m_field = field;
        BuildList(field);
    }
    m_current = found;
    Show(found);
    const auto at = std::ranges::find(m_list.records, found);
    // An empty search text can find a record whose field is empty, and the list leaves such
    // records out; the row then stays.
    if (at != m_list.records.end())
        m_row = static_cast<int>(at - m_list.records.begin());
    Refresh();
}

void CImageSearchDlg::PaintPreview(Canvas& canvas) const {
    const CDataI* record = m_database.GetData(m_current);
    if (!m_library || !record)
        return;
    // The picture is found by its path, ignoring case, and the first match is drawn. Without a
    // match nothing is painted.
    for (const CLeadImage& image : *m_library)
        if (EqualNoCase(image.GetPath().string(), record->GetImagePath())) {
            image.Draw(canvas, Rect::At({0, 0}, canvas.DeviceSize()));
            return;
        }
}

bool CImageSearchDlg::OnApply() {
    // Earlier records were stored when the operator left them; only the one on show is still
    // pending.
    StoreShown();
    m_backup.clear();
    return true;
}

bool CImageSearchDlg::OnCancel() {
    // Records are restored by position, so this relies on their order staying the same while the
    // dialog is open. The double bound covers a database whose size differs from the backup's.
    for (int index = 0; index < std::ssize(m_backup) && index < m_database.GetSize(); ++index)
        *m_database.GetData(index) = m_backup[static_cast<std::size_t>(index)];
    m_backup.clear();
    return true;
}

}  // namespace kep
