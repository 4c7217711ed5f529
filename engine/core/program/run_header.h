// The entries that the operator fills in before a run and that head its reports.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kep {

enum class HeaderField : std::uint16_t { Text = 0, Date = 1, Time = 2 };

/// Entry i of each list belongs together. There may be fewer values than names.
struct RunHeader {
    static constexpr std::size_t kSize = 20;

    RunHeader() { names.resize(kSize); }

    /// The entries that have both a name and a value.
    std::size_t FilledCount() const { return std::min(names.size(), values.size()); }

    std::vector<std::string> names = {"Operator",      "Part Number", "Lot Number",
                                      "Serial Number", "For",         "By",
                                      "Commant1",      "Comment2",    "Comment3"};
    std::vector<std::string> values;  ///< Stored with the part program.
    std::vector<HeaderField> types = std::vector<HeaderField>(kSize, HeaderField::Text);
};

}  // namespace kep
