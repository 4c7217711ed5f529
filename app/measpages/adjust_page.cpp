/*
 * Copies results of a measurement item into the rows of a form and writes the edited scale, offset
 * and cell back. Each row remembers the index of the result it was loaded from, so rows and
 * results need not share an order. The rows hold stored units, and a display factor is applied
 * only by the offset field.
 */
#include "app/measpages/adjust_page.h"

#include <cmath>

#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// Rows below this are written on Apply; the rest only after OK.
constexpr int kAppliedRows = 4;

}  // namespace

CMeasAdjustPage::CMeasAdjustPage() : CKEPropertyPage{TextId::Special} {
    const auto row = [this](int r) {
        // The callbacks keep a reference to this element, so m_rows must stay a fixed array inside
        // the page. The row counts are read on each call and may be set after construction.
        ResultRow& shown = m_rows[r];
        const auto hasValues = [this, r] { return r < m_rowCount; };
        return Row{
            Label([&shown] { return shown.label; }).Width(12),
            Label("x").ShownIf(hasValues),
            Field(Id::Scale, shown.scale)
                .Digits([&shown] { return DigitsToShow(shown.scale, shown.digits); })
                .Unlabelled()
                .ShownIf(hasValues),
            Label("+").ShownIf(hasValues),
            Field(TextId::Offset, shown.offset)
                .Scale([&shown] { return shown.factor; })
                .Digits(
                    [&shown] { return DigitsToShow(shown.offset * shown.factor, shown.digits); })
                .Unlabelled()
                .ShownIf(hasValues),
            Field(Id::SpreadsheetCell, shown.cell).Unlabelled().ShownIf([this, r] {
                return r < m_cellRowCount;
            }),
        };
    };
    SetLayout(Column{
        Row{Stretch{}, Label(Id::SpreadsheetCell).ShownIf([this] { return m_cellRowCount >= 1; })},
        Each(kRows, row),
        Stretch{},
    });
}

void CMeasAdjustPage::LoadResult(const CItem& item, int index, int rowIndex) {
    if (rowIndex < 0)
        rowIndex = index;
    // With no row given, result 2 goes to row 2, and result 7 is dropped because the rows end at
    // 6.
    if (index < 0 || rowIndex >= kRows || index >= std::ssize(item.m_arrResult))
        return;
    const CResult& result = item.m_arrResult[index];
    ResultRow& row = m_rows[rowIndex];
    row.result = index;
    row.label = result.m_strTitle;
    row.cell = result.m_strCell;
    row.scale = result.m_dFactor;
    row.offset = result.m_dOffset;
    row.digits = result.GetDigit();
    // Without an engine the offset is shown in its stored unit.
    row.factor = m_engine ? m_engine->GetUnit(result) : 1.0;
}

void CMeasAdjustPage::SaveResult(CItem& item, int rowIndex) const {
    if (rowIndex < 0 || rowIndex >= kRows)
        return;
    const ResultRow& row = m_rows[rowIndex];
    // A row never filled still has -1, and the item may hold fewer results than when the row was
    // loaded.
    if (row.result < 0 || row.result >= std::ssize(item.m_arrResult))
        return;
    CResult& result = item.m_arrResult[row.result];
    result.m_strCell = row.cell;
    result.m_dFactor = row.scale;
    result.m_dOffset = row.offset;
}

bool CMeasAdjustPage::OnApply() {
    if (m_item) {
        for (int r = 0; r < kAppliedRows && r < m_rowCount; ++r)
            SaveResult(*m_item, r);
    }
    // When another page than the first is active, the first is applied too and its outcome becomes
    // this page's.
    if (Sheet() && Sheet()->GetActiveIndex() != 0)
        return Sheet()->GetPage(0).Apply();
    return true;
}

void CMeasAdjustPage::OnActivate() {
    // The cast gives null without a sheet or for another kind of sheet, and the loaded label then
    // stays.
    if (const auto* sheet = dynamic_cast<const CMeasSheet*>(Sheet()))
        m_rows[0].label = sheet->m_sheetText;
}

}  // namespace kep
