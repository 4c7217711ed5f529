/*
 * Runs the sheet in which a step's tolerances and adjustments are edited. EditMeasurement fills
 * both pages from the item, shows the sheet and, after OK, writes name, settings, frame and
 * results back in a fixed order. The caller's page supplies the measurement's own part through
 * Load, StoreSettings and StoreRow.
 */
#include "app/measpages/measurement_edit.h"

#include <algorithm>

#include "app/measpages/adjust_page.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// DoRename works on the current line, and the edited step need not be on it.
void Rename(CEngine& engine, CItem& item, const std::string& name) {
    const int line = engine.FindItem(item.m_strName, 0, -1);
    // A step that is not in the engine's list has no line to rename, so the item just takes the
    // name.
    if (line == kNoLine) {
        item.m_strName = name;
        return;
    }
    if (name == item.m_strName)
        return;
    // The current line is put back afterwards, so the operator's place in the program stays.
    const int current = engine.GetActiveLine();
    engine.SetActiveLine(line);
    engine.DoRename(name);
    engine.SetActiveLine(current);
}

void FillAdjustPage(CMeasAdjustPage& adjust, CMeasSheet& sheet, CEngine& engine, CFeature& feature,
                    CItem& item, const AdjustRows& rows) {
    // An empty rows.results means every result in order; otherwise it maps rows to results, so {2,
    // 0} shows result 2 in row 0 and result 0 in row 1.
    const int results =
        rows.results.empty() ? static_cast<int>(item.m_arrResult.size()) : std::ssize(rows.results);
    adjust.SetEngine(engine);
    adjust.SetStep(feature, item);
    // A negative count stands for as many rows as there are results.
    adjust.m_rowCount = rows.rows < 0 ? results : rows.rows;
    adjust.m_cellRowCount = rows.cellRows < 0 ? results : rows.cellRows;
    if (!item.m_arrResult.empty()) {
        const CResult& first = item.m_arrResult.front();
        sheet.m_sheetText = rows.captionFromLabel ? first.m_strTitle : first.m_strName;
    }
    for (int row = 0; row < results; ++row)
        adjust.LoadResult(item, rows.results.empty() ? row : rows.results[row], row);
}

}  // namespace

bool EditMeasurement(CEngine& engine, CFeature& feature, CItem& item, CTolerancePage& page,
                     AdjustRows adjust) {
    page.SetTitle(TextId::Tolerance);
    page.SetEngine(engine);
    page.SetStep(feature, item);
    page.m_name = item.m_strName;
    page.m_frameIndex = FrameIndexOf(engine, item.m_strRefName);
    if (!item.m_arrResult.empty()) {
        const CResult& first = item.m_arrResult.front();
        page.m_outputs = OutputSwitches::Of(first);
        page.m_pauseOnFail = first.GetOutput(OutputFlag::PauseOnFail);
    }
    // Load comes after the fields above because it may read the engine and step just set.
    page.Load();

    CMeasSheet sheet{feature.GetItemName(), page};
    CMeasAdjustPage adjustPage;
    FillAdjustPage(adjustPage, sheet, engine, feature, item, adjust);
    sheet.AddPage(adjustPage);
    if (!sheet.DoModal())
        return false;

    Rename(engine, item, page.m_name);
    // The results take the item's name, so this has to follow Rename.
    for (CResult& result : item.m_arrResult)
        result.m_strName = item.m_strName;
    page.StoreSettings();
    if (page.EditsFrame())
        item.m_strRefName = FrameNameAt(engine, page.m_frameIndex);
    for (int i = 0; i < std::ssize(item.m_arrResult); ++i)
        page.StoreRow(i);
    // The adjust page saves after the tolerance page, so its values stand where both write the
    // same field.
    for (int row = 0; row < CMeasAdjustPage::kRows; ++row)
        adjustPage.SaveResult(item, row);
    // Done once both pages have stored, so that the engine gets the final values.
    if (!item.m_arrResult.empty())
        engine.SaveTempResult(item.m_arrResult.front());
    if (engine.GetControl().outputAtSetup && engine.GetMode() == WorkMode::Idle)
        feature.ShowResult(item);
    return true;
}

}  // namespace kep
