/*
 * Collects measured values into one list per characteristic, derives statistics from them and
 * stores the collection in a file. InitRun picks the run number that AddStat then stamps on each
 * value by default, and ListOf finds or creates the list that receives it. GenerateResults and
 * GenerateString take snapshots of the lists, so values added later show only after another call.
 * The two lookup maps hold positions in m_lists and are not stored, so loading rebuilds them.
 */
#include "engine/output/statistics/stat_collect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "devbase/util/text_helpers.h"
#include "engine/core/lists/indexing.h"
#include "platform/archive/archive_file.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kTag = "STAT";
constexpr std::uint16_t kVersion = 0;
constexpr int kMostDigits = 17;

/// Summed as offsets from the first value: the values of a characteristic share their leading
/// digits, and a plain sum would spend its precision on those.
double MeanOf(std::span<const CStat> values) {
    // The span must not be empty. For 10.001 and 10.003 the offsets are 0 and 0.002, which gives a
    // mean of 10.002.
    const double origin = values.front().value;
    double sum = 0;
    for (const CStat& stat : values)
        sum += stat.value - origin;
    return origin + sum / static_cast<double>(values.size());
}

double SigmaOf(std::span<const CStat> values, double mean) {
    if (values.size() < 2)
        return 0;
    double squares = 0;
    for (const CStat& stat : values)
        squares += (stat.value - mean) * (stat.value - mean);
    // Dividing by one less than the count is why fewer than two values return early: a single
    // value would divide by zero.
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// The null character keeps the two parts apart; without it, \"A\" with \"BC\" and \"AB\" with
// \"C\" would share a key.
std::string PairKey(const std::string& name, const std::string& label) {
    return name + '\0' + label;
}

std::string Fixed(double value, int digits) {
    return fmt::format("{:.{}f}", value, std::clamp(digits, 0, kMostDigits));
}

}  // namespace

// The order of these calls is the layout of the file, so a field that is moved or added makes
// existing files unreadable.
void CStatList::Serialize(Archive& ar) {
    ar.Exchange(kVersion);
    ar(name, label, spare, unit, nominal, plus, minus, failCount);
    ar.As<std::uint16_t>(lastFailed);
    ar.Objects(values);
}

CStatResult CStatList::GetResult() const {
    CStatResult result{.name = name, .label = label, .unit = unit};
    // MeanOf needs a first value, so an empty list keeps its names and unit and leaves its figures
    // at 0.
    if (values.empty())
        return result;
    const auto [least, most] = std::ranges::minmax(values, {}, &CStat::value);
    result.minimum = least.value;
    result.maximum = most.value;
    result.range = most.value - least.value;
    result.mean = MeanOf(values);
    result.sigma = SigmaOf(values, result.mean);
    return result;
}

// Logs numbered 1, 2 and 5 make the next run 6. With no logs, as after Clear, numbering starts
// again at 1.
void CStatCollect::InitRun() {
    m_run = 0;
    for (const CStatLog& log : m_logs)
        m_run = std::max(m_run, log.run);
    AddLog({++m_run, get_date(), get_time(), {}});
}

void CStatCollect::AddStat(const CResult& result, std::optional<std::uint16_t> run) {
    CStatList& list = ListOf(result);
    // The verdict is taken as it stands, so the result has to be judged before it is added.
    list.lastFailed = !result.Passed();
    if (list.lastFailed && list.failCount < std::numeric_limits<std::uint16_t>::max())
        ++list.failCount;
    list.values.push_back({run.value_or(m_run), result.m_dActual});
}

// The returned reference holds only until another list is added, since m_lists may then move its
// elements.
CStatList& CStatCollect::ListOf(const CResult& result) {
    const bool byLabel = m_grouping == StatGrouping::Label;
    const auto& index = byLabel ? m_byLabel : m_byNameAndLabel;
    const auto found =
        index.find(byLabel ? result.m_strTitle : PairKey(result.m_strName, result.m_strTitle));
    if (found != index.end())
        return m_lists[found->second];

    CStatList& list = m_lists.emplace_back();
    list.name = result.m_strName;
    list.label = result.m_strTitle;
    list.unit = result.m_wUnit;
    list.nominal = result.m_dNominal;
    list.plus = result.m_dPlus;
    list.minus = result.m_dMinus;
    // Both maps are filled whatever the grouping, so SetType can switch between them at any time.
    Index(m_lists.size() - 1);
    return list;
}

// An existing key keeps its list. With C1/Dia and C2/Dia in two lists, grouping by label sends
// every further Dia to the first. Positions stay right because lists are only appended or cleared
// together with the maps.
void CStatCollect::Index(std::size_t list) {
    m_byLabel.try_emplace(m_lists[list].label, list);
    m_byNameAndLabel.try_emplace(PairKey(m_lists[list].name, m_lists[list].label), list);
}

void CStatCollect::Clear() {
    m_lists.clear();
    m_byLabel.clear();
    m_byNameAndLabel.clear();
    m_summary.clear();
    ClearResult();
    ClearLog();
}

const CStatLog* CStatCollect::GetLog(int index) const {
    return ElementAt(m_logs, index);
}

int CStatCollect::GetLogSize() const {
    return CountOf(m_logs);
}

void CStatCollect::AddLog(CStatLog log) {
    m_logs.push_back(std::move(log));
}

// Results follow the order of the lists, so the same index fits both until a result is added or
// deleted by hand.
void CStatCollect::GenerateResults() {
    ClearResult();
    for (const CStatList& list : m_lists)
        AddResult(list.GetResult());
}

const CStatResult* CStatCollect::GetResult(int index) const {
    return ElementAt(m_results, index);
}

int CStatCollect::GetResultSize() const {
    return CountOf(m_results);
}

void CStatCollect::AddResult(CStatResult result) {
    m_results.push_back(std::move(result));
}

void CStatCollect::DeleteResult(int index) {
    // GetResult serves as the range check, so an index outside the list erases nothing. Later
    // results move down by one.
    if (GetResult(index))
        m_results.erase(m_results.begin() + index);
}

std::string CStatCollect::GetResultString(int index, int width, int digits, double factor) const {
    const CStatResult* result = GetResult(index);
    if (!result)
        return {};
    const std::size_t column = std::max(width, 0);
    // A text as wide as its column or wider still gets a blank, so that no two run together.
    const auto cell = [column](std::string_view text) {
        // At a width of 8, \"12.700\" gets two blanks, while a name of 8 characters takes 9
        // columns and shifts the rest of its row.
        return Length(text) < column ? PadRight(text, column) : std::string{text} + ' ';
    };
    std::string line = cell(result->name);
    for (const double value : {result->mean, result->minimum, result->maximum, result->range,
                               result->sigma, result->capability})
        line += cell(Fixed(value * factor, digits));
    return line;
}

void CStatCollect::GenerateString() {
    // Cleared before the lookup, so an active index without a list leaves no summary of an earlier
    // one.
    m_summary.clear();
    const CStatList* list = ElementAt(m_lists, m_active);
    if (!list)
        return;
    const auto line = [this](std::string_view left, double a, std::string_view right, double b) {
        // The fields add up to 47 columns as long as each figure fits in 10. The figures stay in
        // inches or radians.
        return fmt::format("{:7}{:>10}{:13}{:7}{:>10}", left, Fixed(a, m_digits), "", right,
                           Fixed(b, m_digits));
    };
    const CStatResult result = list->GetResult();
    m_summary = {result.name, line("AVG:", result.mean, "RANGE:", result.range),
                 line("MIN:", result.minimum, "MAX:", result.maximum),
                 line("SIGMA:", result.sigma, "CPK  :", result.capability)};
}

int CStatCollect::GetStringCount() const {
    return CountOf(m_summary);
}

std::string CStatCollect::GetString(int index) const {
    return ValueAt(m_summary, index);
}

bool CStatCollect::Open(const std::filesystem::path& file) {
    // Two empty paths also compare equal, so a call without a path gets past this only when a file
    // name is set.
    if (EqualNoCase(file.string(), m_file.string()))
        return false;
    const std::filesystem::path chosen = file.empty() ? m_file : file;
    if (LoadRecord(chosen, *this) != LoadResult::Loaded)
        return false;
    m_file = chosen;
    // The file holds values but no results, so these are worked out anew.
    GenerateResults();
    return true;
}

bool CStatCollect::Save(const std::filesystem::path& file) {
    // Set before writing, because Serialize puts this name into the file. It stays set even if the
    // writing fails.
    if (!file.empty())
        m_file = file;
    return !m_file.empty() && SaveRecord(m_file, *this);
}

void CStatCollect::Serialize(Archive& ar) {
    if (ar.IsLoading())
        Clear();
    ar.Exchange(kVersion);
    Archive::Require(Contains(ar.Exchange(std::string{kTag}), kTag), "not a statistics file");
    ar(m_run);
    // On loading, the stored name is read past and dropped; Open sets m_file from the path it
    // used.
    ar.Exchange(m_file.string());
    ar(m_digits, m_unit);
    ar.Objects(m_logs);
    ar.Objects(m_lists);

    for (std::size_t list = 0; ar.IsLoading() && list < m_lists.size(); ++list) {
        // A list stored without values is kept but not indexed, so the next matching result starts
        // a new list with its own nominal and tolerances.
        if (!m_lists[list].values.empty())
            Index(list);
    }
}

}  // namespace kep
