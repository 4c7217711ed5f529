#include "app/views/statistics_list_model.h"

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/document/result_texts.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"

namespace kep {
namespace {

enum Column { Number, Name, Average, Minimum, Maximum, Range, Sigma, Capability };

}  // namespace

int CStatisticsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CStatisticsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    return ToQt(Cell(index.row(), index.column()));
}

QVariant CStatisticsListModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number: return QStringLiteral("N");
    case Name: return ToQt(Tr(Id::NameColumn));
    case Average: return ToQt(Tr(TextId::Average));
    case Minimum: return ToQt(Tr(TextId::Min));
    case Maximum: return ToQt(Tr(TextId::Max));
    case Range: return ToQt(Tr(TextId::Range));
    case Sigma: return ToQt(Tr(TextId::Sigma));
    case Capability: return ToQt(Tr(TextId::Cpk));
    default: return {};
    }
}

// During a run the list keeps what it showed, so that the run is not slowed by it.
void CStatisticsListModel::Refresh() {
    CEngine& engine = m_document.Engine();
    if (engine.GetControl().doStat <= 0 || engine.GetMode() == WorkMode::Run)
        return;
    SetRowCount(engine.GetStatCollect().GetResultSize());
}

std::string CStatisticsListModel::Cell(int row, int column) const {
    CEngine& engine = m_document.Engine();
    const CStatResult* stat = engine.GetStatCollect().GetResult(row);
    if (!stat)
        return {};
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
