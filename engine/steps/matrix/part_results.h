// Which results of a matrix run belong to which part.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kep {

class CRunMatrix;

/// Where the results of each selected part lie in the result list.
struct PartResults {
    /// For each selected part in the order of the run, its first result; none for a part not run.
    std::vector<std::optional<int>> first;
    int count = 0;  ///< results a part

    /// The first result and the number of results of selected part `part`; none for a part that
    /// did not run or lies past the list.
    std::pair<int, int> Of(std::size_t part) const;
};

/// A matrix run files the program's results part after part, each part the same steps', so the
/// parts that ran share the `total` results evenly in the order of the run. Where they cannot be
/// shared so (no part ran, or they do not divide evenly), no part is given any: a value put
/// beside another part's name would be worse than none. Leaves the matrix's position at the start.
PartResults ShareResults(CRunMatrix& matrix, int total);

}  // namespace kep
