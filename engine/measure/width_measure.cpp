/*
 * Turns the widths that a derived class finds into readings and result rows, with Measure calling
 * FindWidths first and then reading the item.
 */
#include "engine/measure/width_measure.h"

#include <algorithm>

namespace kep {

std::vector<ResultRow> CWidthMeasureFeature::ResultRows(const CItem& item, Origin origin) const {
    // A created step gets a single row under its own title unless results are reported as a CMM
    // does.
    if (origin == Origin::Created && !ReportsAsCmm())
        return {{item.m_strTitle}};
    return {{GetTextEntry(EngineText::Average)},
            {GetTextEntry(EngineText::Min)},
            {GetTextEntry(EngineText::Max)}};
}

std::optional<Readings> CWidthMeasureFeature::Measure(CItem& item, bool) {
    if (!FindWidths(item))
        return std::nullopt;
    const WidthStep step{item};
    return Readings{step.Width(), step.LeastWidth(), step.GreatestWidth()};
}

/// That of the step's last result.
double CWidthMeasureFeature::MainValue(const CItem& item, const Readings& readings) const {
    // One result selects the average and three select the greatest. An empty list counts as one,
    // so the index cannot wrap below zero.
    return readings[std::clamp<std::size_t>(item.m_arrResult.size(), 1, readings.size()) - 1];
}

}  // namespace kep
