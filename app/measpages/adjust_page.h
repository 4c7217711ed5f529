// The page behind every measurement's tolerance page, on which each result gets a scale factor,
// an additive offset and the spreadsheet cell that it is sent to.
#pragma once

#include <array>
#include <string>

#include "app/measpages/ke_property_page.h"
#include "app/measpages/result_rows.h"

namespace kep {

class CMeasAdjustPage : public CKEPropertyPage {
public:
    static constexpr int kRows = 7;

    CMeasAdjustPage();

    /// Fills row `row` from result `index` of the item, row `index` when none is given; rows
    /// beyond the page do nothing.
    void LoadResult(const CItem& item, int index, int row = -1);
    /// Writes row `row` back into the result it was filled from; an unedited value stays exactly
    /// as it was.
    void SaveResult(CItem& item, int row) const;

    /// Rows that show a scale and an offset, and rows that show a cell.
    int m_rowCount = 0;
    int m_cellRowCount = 1;

    struct ResultRow {
        std::string label;
        double scale = 1.0;
        double offset = 0.0;  ///< in inches or radians
        std::string cell;
        int digits = 0;
        double factor = 1.0;  ///< display units per stored unit
        int result = -1;      ///< none until the row is filled
    };
    std::array<ResultRow, kRows> m_rows;

private:
    bool OnApply() override;
    void OnActivate() override;
    void Print() override {}
    void Send() override {}
};

}  // namespace kep
