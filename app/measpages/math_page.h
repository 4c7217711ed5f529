// The tolerance page of a measurement whose value comes from elsewhere: a Math step's value, or
// one the operator typed. The page judges the value against the limits as they are typed.
#pragma once

#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

class CMathPage : public CTolerancePage {
public:
    CMathPage();

    void Load() override;
    /// The print choice and the tolerance mode; the step's name and frame stay.
    void StoreSettings() override;
    /// The limits, type, digits and outputs of result 0, the only one the page edits.
    void StoreRow(int index) override;

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    void ShowResults();

    ToleranceRow m_row;
    RowUnits m_units;
    /// The step's word shares its bits with the unit type, so any value but 0 is plus/minus,
    /// and kept as it was while plus/minus stays chosen.
    int m_storedMode = 0;
};

/// A Size step in its sheet; true after OK.
bool SetupSizeStep(CEngine& engine, CFeature& feature, CItem& item);
/// An Input step: its plus/minus or zone sheet, and then this one, whose answer counts.
bool SetupInputMeasureStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
