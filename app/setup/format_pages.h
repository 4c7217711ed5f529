// The pages on which the operator lays out each output: which header items and result columns
// it writes, in what order, and how the fields are separated and sized. One class serves every
// output; a shape says which of the controls each one has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/form/form_sheet.h"
#include "engine/core/records/format.h"

namespace kep {

struct FormatPageShape {
    Phrase title;
    FormatTarget target;
    /// The first so many result columns are offered.
    int offeredColumns = kOutputColumnCount;
    bool headers = true;
    /// Fixed, length and delimiter.
    bool layout = true;
    bool titles = true;  ///< item title and included statistic
    bool startSection = false;
    bool dataPrefix = false;
    bool fileProperties = false;
    bool separateResults = false;
    /// Where the spreadsheet puts the file's properties, in place of the check box.
    bool propertiesPosition = false;
    bool insert = false;
    bool lineFeed = false;  ///< a third delimiter
    int spinLeast = 0;
    int spinMost = 100;
};

/// Of the full sheet.
FormatPageShape PrintFormatShape();
FormatPageShape ScreenFormatShape();
FormatPageShape FileFormatShape();
FormatPageShape SpreadsheetFormatShape();
/// Of the reduced sheet of the small models.
FormatPageShape ShortFileFormatShape();
FormatPageShape ShortSpreadsheetFormatShape();

class CFormatPage : public FormPage {
public:
    explicit CFormatPage(FormatPageShape shape);

    const FormatPageShape& Shape() const { return m_shape; }
    /// What the reduced sheet copies is less than the full one.
    void Load(const CFormat& format, bool reduced);
    void Store(CFormat& format, bool reduced) const;

    std::vector<HeaderItem> m_headers;
    std::vector<OutputColumn> m_columns;
    bool m_fixed = true;
    int m_length = 10;
    int m_delimiter = -1;
    bool m_itemTitle = false;
    bool m_includeStatistic = false;
    std::string m_startSection;
    std::string m_dataPrefix;
    bool m_fileProperties = false;
    bool m_separateResults = false;
    int m_propertiesPosition = 0;

private:
    Item HeaderLists();
    Item ColumnLists();
    Item Options();

    void AddColumn(bool beforeSelection);

    FormatPageShape m_shape;
    int m_offeredHeader = -1;
    int m_chosenHeader = -1;
    int m_offeredColumn = -1;
    int m_chosenColumn = -1;
};

}  // namespace kep
