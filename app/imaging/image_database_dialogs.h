// The records that the image database keeps of stored pictures: one dialog edits the fields of a
// record and their layout, the other lists the records by one field, finds one and edits it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "engine/core/records/image_records.h"

namespace kep {

class CLeadImage;

/// The dialogs show the first ten fields of a record.
inline constexpr int kShownImageFields = 10;

/// Field 0 is the file name, field k the record's data field k - 1.
std::string ImageRecordKey(const CDataI& record, int field);

/// The records from index 1 on (the first is the layout), in ascending order of a field's key:
/// blanks at either end and letter case do not count, a key that begins another comes first, an
/// empty key comes last, and equal keys keep the database's order. Sorted by a data field, the
/// records that leave it empty are not listed.
struct ImageRecordList {
    std::vector<int> records;
    std::vector<std::string> keys;
};
ImageRecordList SortImageRecords(CDataBaseI& database, int field);

/// The first record from index 1 on whose key equals the text in any letter case, else the
/// first whose key holds it. With `field` -1, the file name and every data field are searched,
/// and `found` is the field that matched. -1 when none does.
int FindImageRecord(CDataBaseI& database, const std::string& text, int field, int& found);

/// The data fields of one record, and their layout.
class CImageInfoDlg : public FormDialog {
public:
    explicit CImageInfoDlg(CDataI& record);

    /// The operator changed the number, the types or the titles of the fields.
    bool m_layoutChanged = false;

private:
    void OnInit() override;
    bool OnApply() override;
    void Customize();
    void Show();

    CDataI& m_record;
    std::array<std::string, kShownImageFields> m_texts;
};

/// Lists the records of a database by a field, finds one by its text and edits its fields. Cancel
/// puts back every record as it was when the dialog opened.
class CImageSearchDlg : public FormDialog {
public:
    /// `library`, when given, holds the pictures whose paths the records name.
    CImageSearchDlg(CDataBaseI& database, const std::vector<CLeadImage>* library = nullptr);

    /// The record shown: set by the opener, and chosen by the operator.
    int m_current = 0;

    /// What the buttons do, for the field chosen or for every field.
    void OnSearch(bool everyField);
    void OnField();
    void OnRow();

    int m_field = 0;
    std::string m_searchText;
    int m_row = -1;

private:
    void OnInit() override;
    bool OnApply() override;
    bool OnCancel() override;
    void BuildList(int field);
    void Show(int record);
    void StoreShown();
    void SelectCurrentRow();
    void PaintPreview(Canvas& canvas) const;
    std::vector<std::string> FieldNames() const;

    CDataBaseI& m_database;
    const std::vector<CLeadImage>* m_library;
    int m_listField = -2;
    ImageRecordList m_list;
    std::vector<CDataI> m_backup;
    std::array<std::string, kShownImageFields> m_texts;
};

}  // namespace kep
