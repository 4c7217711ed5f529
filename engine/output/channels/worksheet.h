// The statistics data file: a variable for each characteristic and a case for each part. On disk it
// is a tab-separated table that any spreadsheet opens, with the variables' names in its first row.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

/// Variables and cases count from 0.
class Worksheet {
public:
    /// Names are cut to this many characters.
    static constexpr std::size_t kNameLength = 8;

    /// An empty worksheet when there is no such file. Nothing when there is one that cannot be read
    /// as a worksheet, which must then be left alone.
    static std::optional<Worksheet> Open(const std::filesystem::path& file);
    [[nodiscard]] bool Save(const std::filesystem::path& file) const;

    std::size_t GetVariableCount() const { return m_names.size(); }
    std::size_t GetCaseCount() const { return m_cases.size(); }
    /// The first variable of that name in any letter case; the variable count when there is none.
    std::size_t FindVariable(std::string_view name) const;

    void AddCase() { m_cases.emplace_back(); }
    /// Names the variable, adding it if need be, and sets its value in the last case.
    void SetValue(std::size_t variable, std::string_view name, double value);

private:
    using Case = std::vector<std::optional<double>>;

    std::vector<std::string> m_names;
    std::vector<Case> m_cases;  ///< A case may end before the variables that came after it.
};

}  // namespace kep
