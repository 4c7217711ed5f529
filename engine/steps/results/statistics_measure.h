// Reduces the values of its picked items, above all of result buffers, to one statistic within a
// run: mean, minimum, maximum, median, range, standard deviation, Cp or Cpk. The statistic is the
// actual value of its result, toleranced and reported like any measurement.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/records/step_view.h"
#include "engine/measure/measure_bases.h"

namespace kep {

enum class Statistic { Mean = 0, Minimum, Maximum, Median, Range, Sigma, Cp, Cpk };

/// All eight, as of the last calculation.
struct Statistics {
    double mean = 0, minimum = 0, maximum = 0, median = 0;
    double range = 0, sigma = 0, cp = 0, cpk = 0;

    double Of(Statistic statistic) const;
};

/// The nominal and the two tolerances that Cp and Cpk are taken against.
struct CapabilityLimits {
    double nominal = 0, plus = 0, minus = 0;
};

/// At least one value. A standard deviation below 1e-20 counts as 1e-20, so that equal values give
/// very large indices rather than a division by zero.
Statistics Evaluate(std::vector<double> values, const CapabilityLimits& limits);

class StatisticsStep : public StepView {
public:
    using StepView::StepView;

    /// Empty when the choice is none of the eight.
    std::optional<Statistic> Choice() const {
        const int n = State(kChoiceState);
        return n >= 0 && n <= static_cast<int>(Statistic::Cpk) ? std::optional{Statistic(n)}
                                                               : std::nullopt;
    }
    void SetChoice(Statistic statistic) { SetState(kChoiceState, statistic); }

    Statistics Stored() const;
    void Store(const Statistics& statistics);

private:
    static constexpr int kChoiceState = 0;
};

class CStatisticsMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CStatisticsMeasureFeature(CEngine& engine);

    bool GetSetup(CItem& item, int layout) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void InheritSettings(CItem& item) override;
    void TakeNominals(CItem& item, bool asked) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;

    /// The values in pick order: a buffer's entries, a measurement's main value, another item's
    /// first value.
    std::vector<double> Gather(const CItem& item) const;
    CapabilityLimits LimitsOf(const CItem& item) const;

    /// Whether the step being taught found a statistics step to take its tolerances from.
    bool m_inherited = false;
};

}  // namespace kep
