/*
 * Works out which stretch of a matrix run's result list belongs to each selected part, by walking
 * the matrix's selection and dividing the total among the parts that ran.
 */
#include "engine/steps/matrix/part_results.h"

#include <algorithm>

#include "engine/steps/matrix/run_matrix.h"

namespace kep {

std::pair<int, int> PartResults::Of(std::size_t part) const {
    if (part >= first.size() || !first[part])
        return {0, 0};
    return {*first[part], count};
}

PartResults ShareResults(CRunMatrix& matrix, int total) {
    std::vector<bool> ran;
    matrix.ResetIndex();
    for (bool more = matrix.SetFirstPart(); more; more = matrix.SetNextPart())
        ran.push_back(matrix.GetActivePart()->GetRunFlag());
    matrix.ResetIndex();
    const auto runs = static_cast<int>(std::ranges::count(ran, true));
    PartResults shares;
    if (runs > 0 && total % runs == 0)
        shares.count = total / runs;
    int next = 0;
    // With run flags yes, no, yes and 6 results, count is 3 and first becomes 0, none, 3.
    for (const bool part : ran) {
        shares.first.push_back(part && shares.count > 0 ? std::optional{next} : std::nullopt);
        next += part ? shares.count : 0;
    }
    return shares;
}

}  // namespace kep
