// A measurement that the user extension library defines: it names the kinds of step that it takes
// and how many, may offer its own set-up, and computes a value from the inputs' measured values.
#pragma once

#include <string>

#include "engine/measure/measure_outline.h"

namespace kep {

class CUserMeasurementFeature : public CMeasureOutline {
public:
    explicit CUserMeasurementFeature(CEngine& engine);

    using CMeasureOutline::GetString;
    /// The argument is the extension's measurement, which the picks do not change.
    TeachResult Teach(StepKind kind, int argument) override;
    std::string GetItemName() const override;
    bool CanSetup(const CItem& item) const override;
    /// The kind, in the engine's unit unless the value is unitless, and the first result.
    bool GetSetup(CItem& item, int layout) override;
    /// The extension's own set-up of its parameters; false leaves them as they were.
    bool Setup(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    bool Classify(CItem& item, Origin origin) override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    /// The nominal stays what the template gave: the extension's value is no dimension of the part.
    void TakeNominals(CItem&, bool) override {}

    int m_measurement = 0;
    mutable std::string m_hint;
};

}  // namespace kep
