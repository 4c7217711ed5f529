// The tolerance page of the form and orientation measurements: one measured value against a zone.
#pragma once

#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

class CMeasZonePage : public TolerancePage {
public:
    CMeasZonePage(CEngine& engine, CFeature& feature, CItem& item);

    /// What OK writes beyond the page's apply: the tolerance type, print choice and routes, the
    /// zone's digits and the frame of an orientation.
    void WriteBack();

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
