// The tolerance page of an angle while angles are shown in degrees, minutes and seconds: the
// nominal and both tolerances are typed as three whole numbers each.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

/// An angle typed as degrees, minutes and seconds. It is stored only when one of the three was
/// edited, so that an angle not edited keeps its exact value.
struct TypedDegMinSec {
    std::array<std::string, 3> text;
    std::array<std::string, 3> shown;

    void Show(double radians);
    bool Edited() const { return text != shown; }
    /// A minus on the degrees is the sign of the whole angle. Minutes and seconds may exceed 59.
    double Radians() const;
};

class CMeasAnglePage : public CTolerancePage {
public:
    CMeasAnglePage();

    void Load() override;
    /// The measure and type choices, the print choice, the tolerance mode and the plane.
    void StoreSettings() override;
    /// The limits, type and outputs of result 0, the only one the page edits.
    void StoreRow(int index) override;

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    /// A nominal that was not typed follows the measure chosen.
    void OnMeasureChanged();
    void ShowResults();
    void StoreLimits(CResult& result) const;

    /// Nominal, plus and minus.
    std::array<TypedDegMinSec, 3> m_limits;
    std::string m_actual, m_deviation, m_out, m_verdict;
    bool m_passed = false;
    std::vector<Phrase> m_measures;
    std::vector<Phrase> m_planes;
    int m_measure = -1;
    int m_type = 0;
    int m_plane = -1;
};

/// Edits an angle in degrees, minutes and seconds in its sheet; true after OK.
bool SetupDmsAngleStep(CEngine& engine, CFeature& feature, CItem& item);
/// Edits an angle on the page of the angle unit chosen: the one above for degrees, minutes and
/// seconds, the plus/minus page otherwise; true after OK.
bool SetupAngleStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
