// The tolerance page of the form and orientation measurements: one measured value against a zone.
#pragma once

#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

class CMeasZonePage : public CTolerancePage {
public:
    CMeasZonePage();

    void Load() override;
    /// The flatness method, the print choice, the tolerance type and the basic angle.
    void StoreSettings() override;
    /// The zone, its type and digits, and the outputs; the zone page edits result 0 alone.
    void StoreRow(int index) override;
    bool EditsFrame() const override { return HasDatum(); }

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    bool HasDatum() const;
    void StoreAngle();
    void ShowResults();

    ToleranceRow m_zone;
    TypedNumber m_basicAngle;  ///< degrees
    int m_method = -1;         ///< of flatness
};

/// Edits a form or orientation measurement in its sheet; true after OK.
bool SetupFormStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
