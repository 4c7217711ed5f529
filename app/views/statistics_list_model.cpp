/*
 * Supplies the headings and cells of the statistics table straight from the engine's collection.
 * No figures are kept here: Refresh sets only the number of rows, and a cell's text is looked up
 * whenever it is asked for.
 */
#include "app/views/result_lists.h"

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/document/result_texts.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"

namespace kep {
namespace {

// The order is the order on the screen, and the count must match kColumns. The printed table
// starts from column 1 and so relies on the number standing first.
enum Column { Number, Name, Average, Minimum, Maximum, Range, Sigma, Capability };

}  // namespace

std::string CStatisticsListModel::Heading(int column) const {
    switch (column) {
    case Number: return "N";
    case Name: return Tr(Id::NameColumn);
    case Average: return Tr(TextId::Average);
    case Minimum: return Tr(TextId::Min);
    case Maximum: return Tr(TextId::Max);
    case Range: return Tr(TextId::Range);
    case Sigma: return Tr(TextId::Sigma);
    case Capability: return Tr(TextId::Cpk);
    default: return {};
    }
}

// During a run the list keeps what it showed, so that the run is not slowed by it.
void CStatisticsListModel::Refresh() {
    CEngine& engine = Document().Engine();
    // With collecting switched off the row count is left as it was, not set to zero.
    if (engine.GetControl().doStat <= 0 || engine.GetMode() == WorkMode::Run)
        return;
    SetRowCount(engine.GetStatCollect().GetResultSize());
}

std::string CStatisticsListModel::Cell(int row, int column) const {
    CEngine& engine = Document().Engine();
    const CStatResult* stat = engine.GetStatCollect().GetResult(row);
    // A row without a result gives empty text.
    if (!stat)
        return {};
    // Each characteristic brings its own unit, so figures in one column may be written differently
    // from row to row.
    const auto value = [&](double figure) { return ListedValueText(engine, stat->unit, figure); };
    switch (column) {
    case Number: return fmt::format("{}", row + 1);
    case Name: return stat->name;
    case Average: return value(stat->mean);
    case Minimum: return value(stat->minimum);
    case Maximum: return value(stat->maximum);
    case Range: return value(stat->range);
    case Sigma: return value(stat->sigma);
    // The capability is not worked out; a figure nobody measured is not shown.
    default: return {};
    }
}

}  // namespace kep
