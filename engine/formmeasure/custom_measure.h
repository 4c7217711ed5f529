// Custom heights and tilts: one of six fixed quantities of four heights, taken in the step's
// frame or from a reference plane, or the angle between two planes. See `CustomQuantity`.
#pragma once

#include "engine/formmeasure/form_steps.h"
#include "engine/measure/measure_bases.h"

namespace kep {

class CCustomMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CCustomMeasureFeature(CEngine& engine);

    /// The step is added even if the quantity first chosen cannot be calculated from the picks.
    bool EndTeach(bool confirmed) override;
    /// A step that cannot be calculated stops the run.
    bool Run(CItem& item, RUN_STRUCT& run) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void Prepare(CItem& item, Origin origin) override;
    void BeforeSetup(CItem& item) override;
    std::string Detail(const CItem& item) const override;

    std::optional<double> Compute(const CItem& item, bool showMessages) const;
};

/// "LBT", "DH", "LBT1", "LBT2", "Sag2" and "Delta2"; empty for an unknown quantity.
std::string_view QuantityName(CustomQuantity quantity);

}  // namespace kep
