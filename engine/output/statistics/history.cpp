/*
 * Groups runs by program name and exchanges them with an archive. A run is recorded in two steps:
 * AddHistory opens it at the end of its program's group, and SetEnd fills in the counts and the
 * duration. m_running ties the two together as an index, because the groups can move in memory
 * when m_files grows. The group counts are worked out apart from this and stay as they were until
 * Process runs again or the history is cleared.
 */
#include "engine/output/statistics/history.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "devbase/util/text_helpers.h"
#include "engine/core/lists/indexing.h"
#include "platform/archive/archive_file.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr std::uint16_t kSpare = 0;

/// Milliseconds. It wraps after 49 days, which leaves a difference right.
std::uint32_t Ticks() {
    return static_cast<std::uint32_t>(Since(TimePoint{}).count());
}

std::uint16_t StoredCount(int count) {
    constexpr int kMost = std::numeric_limits<std::uint16_t>::max();
    return static_cast<std::uint16_t>(std::clamp(count, 0, kMost));
}

}  // namespace

void CHistory::Serialize(Archive& ar) {
    ar.Exchange(kSpare);
    ar(file, date, time, spare, results, fails, runTime, day);
}

void CFileHistory::Serialize(Archive& ar) {
    ar.Exchange(kSpare);
    ar(file, days);
    ar.Objects(runs);
}

int CFileHistory::GetDaysCount(int day) const {
    return static_cast<int>(std::ranges::count(runs, day, &CHistory::day));
}

// n goes down only on runs of the wanted day, because the day is compared first. The pointer holds
// until runs changes.
const CHistory* CFileHistory::GetDaysHistory(int day, int n) const {
    for (const CHistory& run : runs) {
        if (run.day == day && n-- == 0)
            return &run;
    }
    return nullptr;
}

void CTotalHistory::AddHistory(const std::string& file) {
    m_running = std::ranges::find(m_files, file, &CFileHistory::file) - m_files.begin();
    // A name that was not found leaves m_running one past the end, which is where the new group
    // goes.
    if (m_running == m_files.size())
        m_files.emplace_back().file = file;

    CHistory& run = m_files[*m_running].runs.emplace_back();
    run.file = file;
    run.date = get_date();
    run.time = get_time();
    run.runTime = Ticks();
}

void CTotalHistory::SetEnd(int results, int fails) {
    if (!m_running)
        return;
    CHistory& run = m_files[*m_running].runs.back();
    run.results = StoredCount(results);
    run.fails = StoredCount(fails);
    // Unsigned subtraction survives a wrap: from 4294967290 to 10 is 16 milliseconds.
    run.runTime = Ticks() - run.runTime;
    m_running.reset();
}

void CTotalHistory::Clear() {
    *this = {};
}

const CFileHistory* CTotalHistory::GetFileHistory(std::string_view file) const {
    const auto found = std::ranges::find(m_files, file, &CFileHistory::file);
    return found != m_files.end() ? &*found : nullptr;
}

void CTotalHistory::Process() {
    m_groupCounts.clear();
    // The keys are views into m_files, which must not change during the loop. Groups named A, B, A
    // give the counts 2 and 1.
    std::unordered_map<std::string_view, std::size_t> places;
    for (const CFileHistory& group : m_files) {
        const auto [entry, isNew] = places.try_emplace(group.file, m_groupCounts.size());
        if (isNew)
            m_groupCounts.push_back(0);
        ++m_groupCounts[entry->second];
    }
}

int CTotalHistory::GetFileRunCount(int index) const {
    return ValueAt(m_groupCounts, index);
}

bool CTotalHistory::Open(const std::filesystem::path& file) {
    return LoadRecord(file, *this) == LoadResult::Loaded;
}

bool CTotalHistory::Save(const std::filesystem::path& file) {
    return !file.empty() && SaveRecord(file, *this);
}

void CTotalHistory::Serialize(Archive& ar) {
    // This also forgets an open run, so a later SetEnd cannot alter a loaded record.
    if (ar.IsLoading())
        Clear();
    ar.Exchange(kSpare);
    ar.Objects(m_files);
}

}  // namespace kep
