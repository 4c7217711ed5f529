// Judges and reports a value that the operator supplies.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CInputMeasureFeature : public CToleranceBaseFeature {
public:
    explicit CInputMeasureFeature(CEngine& engine);

    /// There is nothing to pick: the step is made at once.
    bool Edit(StepKind kind, int argument) override;
    TeachResult Teach(StepKind, int) override { return TeachResult::Refused; }
    bool EndTeach(bool) override { return true; }
    bool GetSetup(CItem& item, int layout) override;

private:
    MeasurePickRule NextPick(const Picks&) const override { return {}; }
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
};

}  // namespace kep
