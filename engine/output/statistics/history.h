// Which part programs have been run, when, for how long and with how many failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/archive.h"

namespace kep {

/// One run.
struct CHistory {
    static constexpr ArchiveClass kArchiveClass{"CHistory", 1, true};
    void Serialize(Archive& ar);

    std::string file;
    std::string date;
    std::string time;
    std::string spare;
    std::uint16_t results = 0;
    std::uint16_t fails = 0;
    /// In milliseconds. Until the run ends, it holds the clock's reading at the start.
    std::uint32_t runTime = 0;
    std::uint16_t day = 0;  ///< Only ever set by a file.
};

/// The runs of one program, in the order in which they started.
struct CFileHistory {
    static constexpr ArchiveClass kArchiveClass{"CFileHistory", 1, true};
    void Serialize(Archive& ar);

    int GetDays() const { return days; }
    int GetDaysCount(int day) const;
    /// The n-th run of that day, from 0; null when there are not that many.
    const CHistory* GetDaysHistory(int day, int n) const;
    void Clear() { runs.clear(); }

    std::string file;
    std::uint16_t days = 0;
    std::vector<CHistory> runs;
};

class CTotalHistory {
public:
    /// Starts the record of a run.
    void AddHistory(const std::string& file);
    /// Ends that record, if there is one. Counts beyond 65535 are kept as 65535.
    void SetEnd(int results, int fails);
    void Clear();

    /// In the order of their first runs.
    std::span<const CFileHistory> GetFiles() const { return m_files; }
    /// Null when no program of exactly that name has run.
    const CFileHistory* GetFileHistory(std::string_view file) const;

    /// Counts the groups of each name, which GetFileRunCount gives in the order of the names.
    void Process();
    int GetFileRunCount(int index) const;

    /// False, with the history unchanged, when the file cannot be read.
    bool Open(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file);
    void Serialize(Archive& ar);

private:
    std::vector<CFileHistory> m_files;
    std::optional<std::size_t> m_running;  ///< The group whose last record is still open.
    std::vector<int> m_groupCounts;
};

}  // namespace kep
