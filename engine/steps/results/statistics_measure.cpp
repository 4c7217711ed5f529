/*
 * Computes eight statistics from the values of the picked items and reports the chosen one as the
 * step's actual value. Measure drives the work: Gather collects the values, LimitsOf finds the
 * nominal and tolerances for Cp and Cpk, and Evaluate does the arithmetic. All eight figures are
 * stored in the item, so another statistics step can take them over without calculating again. A
 * missing first source or an empty set of values gives no reading.
 */
#include "engine/steps/results/statistics_measure.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/engine.h"
#include "engine/steps/results/result_buffer_features.h"

namespace kep {
namespace {

constexpr MeasureKind kStatistics{
    .kind = StepKind::MeasureStatistics,
    .slot = NameSlot::Statistics,
    .gives = {KindBit::Statistics},
    .creation = Creation::Named,
    .takesSelection = false,
    .listsOneResult = true,
};

constexpr double kLeastSigma = 1e-20;

// No choice gives an empty label, which the result row, the title and the detail text then share.
std::string Label(std::optional<Statistic> statistic) {
    if (!statistic)
        return {};
    switch (*statistic) {
    case Statistic::Mean: return GetTextEntry(EngineText::Average);
    case Statistic::Minimum: return GetTextEntry(EngineText::Min);
    case Statistic::Maximum: return GetTextEntry(EngineText::Max);
    case Statistic::Median: return GetTextEntry(EngineText::Median);
    case Statistic::Range: return GetTextEntry(EngineText::Range);
    case Statistic::Sigma: return GetTextEntry(EngineText::Sigma);
    case Statistic::Cp: return "CP";
    case Statistic::Cpk: return "CPK";
    }
    return {};
}

}  // namespace

double Statistics::Of(Statistic statistic) const {
    switch (statistic) {
    case Statistic::Mean: return mean;
    case Statistic::Minimum: return minimum;
    case Statistic::Maximum: return maximum;
    case Statistic::Median: return median;
    case Statistic::Range: return range;
    case Statistic::Sigma: return sigma;
    case Statistic::Cp: return cp;
    case Statistic::Cpk: return cpk;
    }
    return 0;
}

// The values must not be empty, as the extremes are read without a check; Measure returns before
// calling it with none. The vector is a copy, so sorting it for the median leaves the caller's
// order alone.
Statistics Evaluate(std::vector<double> values, const CapabilityLimits& limits) {
    Statistics s;
    const auto n = static_cast<double>(values.size());
    const auto [low, high] = std::ranges::minmax_element(values);
    s.minimum = *low;
    s.maximum = *high;
    s.range = s.maximum - s.minimum;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0;
    for (const double v : values)
        squares += (v - s.mean) * (v - s.mean);
    // Divides by n - 1, as for a sample: 2, 4 and 6 have mean 4 and squares 8, so sigma is 2. A
    // single value has no spread and gets the least sigma, which keeps the divisions below finite.
    s.sigma = std::max(values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0, kLeastSigma);

    // Cpk takes the nearer limit, while Cp ignores where the mean lies. With nominal 10, both
    // tolerances 0.3, mean 10.1 and sigma 0.1, upper is 0.67 and lower 1.33, so Cpk is 0.67 and Cp
    // is 1.
    const double upper = (limits.nominal + limits.plus - s.mean) / (3 * s.sigma);
    const double lower = (s.mean - limits.nominal + limits.minus) / (3 * s.sigma);
    s.cpk = std::min(upper, lower);
    s.cp = (std::abs(limits.plus) + std::abs(limits.minus)) / (6 * s.sigma);

    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    // An even count takes the mean of the two middle values: 1, 2, 3 and 10 give 2.5.
    s.median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return s;
}

Statistics StatisticsStep::Stored() const {
    const auto& v = Item().m_dValue;
    const auto& k = Item().m_dScale;
    // The order must match both the members of Statistics, which are filled by position, and the
    // two arrays written by Store.
    return {v[0], v[1], v[2], v[3], k[0], k[1], k[2], k[3]};
}

void StatisticsStep::Store(const Statistics& s) {
    Edit().m_dValue = {s.mean, s.minimum, s.maximum, s.median};
    Edit().m_dScale = {s.range, s.sigma, s.cp, s.cpk};
}

CStatisticsMeasureFeature::CStatisticsMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kStatistics) {}

MeasurePickRule CStatisticsMeasureFeature::NextPick(const Picks& picks) const {
    return {{KindBit::Measurement, KindBit::Value, KindBit::ResultBuffer},
            FinishIf(picks.count >= 1),
            " (> 0",
            true};
}

std::vector<ResultRow> CStatisticsMeasureFeature::ResultRows(const CItem& item, Origin) const {
    return {{Label(StatisticsStep{item}.Choice())}};
}

void CStatisticsMeasureFeature::InheritSettings(CItem& item) {
    const CItem* latest = Engine().GetLatestItem(item.m_wKind);
    // Remembered for TakeNominals, which has to leave the nominal alone when an earlier statistics
    // step exists. It therefore has to be set for the same item first.
    m_inherited = latest && latest->m_wKind == item.m_wKind;
    GetDefaultTolerance(item);
}

void CStatisticsMeasureFeature::TakeNominals(CItem& item, bool) {
    if (!m_inherited)
        SetNominal(item);
}

std::optional<std::string> CStatisticsMeasureFeature::MainTitle(const CItem& item) const {
    return Label(StatisticsStep{item}.Choice());
}

std::string CStatisticsMeasureFeature::Detail(const CItem& item) const {
    return Label(StatisticsStep{item}.Choice());
}

std::vector<double> CStatisticsMeasureFeature::Gather(const CItem& item) const {
    CEngine& engine = Engine();
    // The first pass only counts, so that the vector is allocated once; it treats missing items
    // and buffers as the second pass does.
    std::size_t count = 0;
    for (const std::string& name : item.m_arrName)
        if (const CItem* source = engine.GetItem(name))
            count += source->Has(KindBit::ResultBuffer)
                         ? static_cast<std::size_t>(
                               engine.GetMeasBufferSize(ResultBufferStep{*source}.Buffer()))
                         : 1;
    std::vector<double> values;
    values.reserve(count);
    for (const std::string& name : item.m_arrName) {
        const CItem* source = engine.GetItem(name);
        if (!source)
            continue;
        // Every buffer entry weighs as much as a single measurement: a buffer of ten entries and
        // one measurement give eleven values, not the mean of two means.
        if (source->Has(KindBit::ResultBuffer)) {
            for (const CBufferMeas& entry :
                 engine.GetMeasBufferEntries(ResultBufferStep{*source}.Buffer()))
                values.push_back(entry.m_dValue);
        } else {
            values.push_back(source->Has(KindBit::Measurement) ? source->m_dData1
                                                               : source->m_dValue[0]);
        }
    }
    return values;
}

/// Those of the measurement that gave the first value, or the step's own.
CapabilityLimits CStatisticsMeasureFeature::LimitsOf(const CItem& item) const {
    CEngine& engine = Engine();
    const CItem* first = Source(item, 0);
    const CItem* measured = first;
    if (first && first->Has(KindBit::ResultBuffer)) {
        const auto entries = engine.GetMeasBufferEntries(ResultBufferStep{*first}.Buffer());
        // The first entry holds the name of the measurement it came from. That item may be gone or
        // the buffer empty, and the step's own result then supplies the limits.
        measured = entries.empty() ? nullptr : engine.GetItem(entries.front().m_strName);
    }
    const CItem& limited =
        measured && measured->Has(KindBit::Measurement) && !measured->m_arrResult.empty()
            ? *measured
            : item;
    // Without any result the limits are all zero, so Cp is 0 and Cpk turns negative for a mean
    // other than zero: mean 6 and sigma 1 give -2.
    if (limited.m_arrResult.empty())
        return {};
    const CResult& result = limited.m_arrResult.front();
    return {result.m_dNominal, result.m_dPlus, result.m_dMinus};
}

std::optional<Readings> CStatisticsMeasureFeature::Measure(CItem& item, bool) {
    StatisticsStep step{item};
    const CItem* first = Source(item, 0);
    if (!first)
        return std::nullopt;
    // Only the first source counts here: its eight figures are copied and further picks are
    // ignored. One step can so report the mean and a second, picking it, the Cpk of the same
    // values.
    if (first->Has(KindBit::Statistics)) {
        step.Store(StatisticsStep{*first}.Stored());
    } else {
        const std::vector<double> values = Gather(item);
        if (values.empty())
            return std::nullopt;
        step.Store(Evaluate(values, LimitsOf(item)));
    }
    const auto choice = step.Choice();
    // With no valid choice the actual value stays as it was, although the stored figures are
    // already new.
    if (!choice)
        return Readings{item.m_dData1};
    return Readings{step.Stored().Of(*choice)};
}

bool CStatisticsMeasureFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    if (engine.GetMode() == WorkMode::Modify) {  // Names the source that is being replaced.
        const int index = engine.GetModifyIndex();
        std::string source = fmt::format("{} {}", GetItemName(), index + 1);
        // The index counts from zero and is shown from one. It is checked before the cast, since a
        // negative one would become a huge position; out of range, or for an internal item, only
        // the number is shown.
        if (index >= 0 && index < std::ssize(item.m_arrName) &&
            !is_internal_item(item.m_arrName[static_cast<std::size_t>(index)]))
            source += ": " + item.m_arrName[static_cast<std::size_t>(index)];
        engine.AddSetupString(item.m_strName);
        engine.AddSetupString(source);
        return true;
    }
    engine.AddSetupString(
        fmt::format("{} {}", GetItemName(), item.Has(ItemFlag::Metric) ? "mm" : "in"));
    if (item.m_arrResult.empty())
        return true;
    const CResult& result = item.m_arrResult.front();
    engine.AddSetupString(engine.GetResultString(ResultLine::Actual, result));
    // Nominal, tolerances and verdict mean something only for a toleranced step; otherwise the
    // actual value stands alone.
    if (MeasureStep{item}.IsToleranced()) {
        for (const ResultLine line :
             {ResultLine::Nominal, ResultLine::Tolerances, ResultLine::DeviationAndVerdict})
            engine.AddSetupString(engine.GetResultString(line, result));
    }
    return true;
}

}  // namespace kep
