// The values of every measured characteristic across runs, and the file (*.sta) that keeps them
// beside a part program. Values are in inches and radians.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/records/result.h"
#include "platform/archive/archive.h"

namespace kep {

/// One value.
struct CStat {
    static constexpr ArchiveClass kArchiveClass{"CStat", 1};
    void Serialize(Archive& ar) { ar(run, value); }

    std::uint16_t run = 0;
    double value = 0;
};

/// One run.
struct CStatLog {
    static constexpr ArchiveClass kArchiveClass{"CStatLog", 1};
    void Serialize(Archive& ar) { ar(run, date, time, spare); }

    std::uint16_t run = 0;
    std::string date;
    std::string time;
    std::string spare;
};

/// The figures of one characteristic.
struct CStatResult {
    std::string name;
    std::string label;
    ResultUnit unit = ResultUnit::Length;
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    double range = 0;
    double sigma = 0;       ///< The sample standard deviation; 0 for a single value.
    double capability = 0;  ///< Has its place in the reports, but is never calculated.
};

/// The values of one characteristic, in the order in which they were measured.
struct CStatList {
    static constexpr ArchiveClass kArchiveClass{"CStatList", 1};
    void Serialize(Archive& ar);

    int GetCount() const { return static_cast<int>(values.size()); }
    CStatResult GetResult() const;

    // These are taken from the first result.
    std::string name;
    std::string label;
    std::uint16_t spare = 0;
    ResultUnit unit = ResultUnit::Length;
    double nominal = 0;
    double plus = 0;
    double minus = 0;

    std::uint16_t failCount = 0;  ///< Stays at its highest value.
    bool lastFailed = false;
    std::vector<CStat> values;
};

/// What makes two results values of the same characteristic.
enum class StatGrouping { NameAndLabel = 0, Label = 1 };

class CStatCollect {
public:
    /// Starts the log of a run, numbered after the highest so far.
    void InitRun();
    int GetRunIndex() const { return m_run; }
    /// Without a run number, the value belongs to the current run.
    void AddStat(const CResult& result, std::optional<std::uint16_t> run = {});
    void SetType(StatGrouping grouping) { m_grouping = grouping; }
    /// Forgets the values, the results, the summary and the logs, but not the file.
    void Clear();

    std::span<const CStatList> GetLists() const { return m_lists; }

    // An index outside these lists gives null, or an empty text.
    const CStatLog* GetLog(int index) const;
    int GetLogSize() const;
    void AddLog(CStatLog log);
    void ClearLog() { m_logs.clear(); }

    /// Works out one result for each list.
    void GenerateResults();
    const CStatResult* GetResult(int index) const;
    int GetResultSize() const;
    void AddResult(CStatResult result);
    void DeleteResult(int index);
    void ClearResult() { m_results.clear(); }
    /// A row of a table: name, mean, minimum, maximum, range, sigma and capability.
    std::string GetResultString(int index, int width, int digits, double factor) const;

    /// The list that the summary describes.
    int GetActive() const { return m_active; }
    void SetActive(int index) { m_active = index; }
    void SetDigit(int digits) { m_digits = digits; }
    /// Is stored with the collection, and changes no value.
    void SetUnit(int unit) { m_unit = unit; }
    /// Writes the summary of the active list.
    void GenerateString();
    int GetStringCount() const;
    std::string GetString(int index) const;

    // Single runs and names can be neither found nor removed.
    int FindLogByRun(int) const { return 0; }
    void DeleteLog(int) {}
    void DeleteLogByRun(int) {}
    void DeleteResultByName(const std::string&) {}

    /// An empty path stands for the file last used. False, with nothing changed, for a file that
    /// cannot be read and for the name of the one already in use.
    bool Open(const std::filesystem::path& file = {});
    bool Save(const std::filesystem::path& file = {});
    const std::filesystem::path& GetFileName() const { return m_file; }
    void SetFileName(std::filesystem::path file) { m_file = std::move(file); }

    void Serialize(Archive& ar);

private:
    CStatList& ListOf(const CResult& result);
    void Index(std::size_t list);

    std::vector<CStatList> m_lists;
    /// The first list of each label, and of each pair of name and label.
    std::unordered_map<std::string, std::size_t> m_byLabel;
    std::unordered_map<std::string, std::size_t> m_byNameAndLabel;
    StatGrouping m_grouping = StatGrouping::NameAndLabel;

    std::uint16_t m_run = 0;
    std::vector<CStatLog> m_logs;
    std::vector<CStatResult> m_results;

    int m_active = 0;
    std::int32_t m_digits = 4;
    std::int32_t m_unit = 0;
    std::vector<std::string> m_summary;
    std::filesystem::path m_file;
};

}  // namespace kep
