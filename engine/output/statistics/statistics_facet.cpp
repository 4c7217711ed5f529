/*
 * Collects measured values, turns them into figures on request, and holds the run history beside
 * them. AddStat feeds the collection, CalculateStat copies the result of each list into the
 * figures, and GetStat reads that copy. The figures are therefore a snapshot: values added later
 * show up only after another CalculateStat.
 */
#include "engine/output/statistics/statistics_facet.h"

#include <system_error>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/statistics/history.h"
#include "engine/output/statistics/stat_collect.h"

namespace kep {
namespace {

constexpr int kStatModeByLabel = 1;

// On failure file_size returns the largest possible number, which would pass the size test alone,
// so the error has to be checked after it.
bool HoldsAnything(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::file_size(file, error) > 0 && !error;
}

}  // namespace

struct StatisticsFacet::State {
    CStatCollect collection;
    std::vector<CStatResult> figures;
    CTotalHistory history;
};

StatisticsFacet::StatisticsFacet() = default;

CStatCollect& StatisticsFacet::GetStatCollect() {
    return m_state->collection;
}

int StatisticsFacet::GetStatCollectSize() const {
    return CountOf(m_state->collection.GetLists());
}

const CStatList* StatisticsFacet::GetStatList(int index) const {
    const auto lists = m_state->collection.GetLists();
    return ElementAt(lists, index);
}

void StatisticsFacet::AddStat(const CResult& result) {
    // The grouping is set again for each value, so a changed statMode takes effect with the next
    // one.
    const bool byLabel =
        Engine().Machine().IsCompact() || Engine().GetControl().statMode == kStatModeByLabel;
    m_state->collection.SetType(byLabel ? StatGrouping::Label : StatGrouping::NameAndLabel);
    m_state->collection.AddStat(result, 0);
}

void StatisticsFacet::GenerateStatResults() {
    m_state->collection.GenerateResults();
}

bool StatisticsFacet::OpenStatistics(const std::filesystem::path& file) {
    CStatCollect& collection = m_state->collection;
    if (file == collection.GetFileName())
        return true;
    // Letting go of the old name first means that a failed Open leaves no file in use, not the
    // previous one.
    collection.SetFileName({});
    if (!HoldsAnything(file)) {
        collection.SetFileName(file);
        return true;
    }
    if (collection.Open(file))
        return true;
    ShowFileFailure(file, "the file cannot be read or is damaged");
    return false;
}

void StatisticsFacet::CalculateStat() {
    // Without this, a second call would append the same figures again.
    ClearStatList();
    for (const CStatList& list : m_state->collection.GetLists())
        m_state->figures.push_back(list.GetResult());
}

int StatisticsFacet::GetStatSize() const {
    return CountOf(m_state->figures);
}

const CStatResult* StatisticsFacet::GetStat(int index) const {
    return ElementAt(m_state->figures, index);
}

void StatisticsFacet::ClearStatList() {
    m_state->figures.clear();
}

void StatisticsFacet::ClearStat() {
    ClearStatList();
    m_state->collection.Clear();
}

CTotalHistory& StatisticsFacet::GetHistory() {
    return m_state->history;
}

void StatisticsFacet::UseSimpleStatistics() {
    m_state->collection.SetType(StatGrouping::Label);
}

}  // namespace kep
