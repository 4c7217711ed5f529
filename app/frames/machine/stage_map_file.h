// The stage error map as text. Indices take five columns and values fifteen, with eight decimals.
//
//     whether the map is applied
//     unit, X count, Y count, [Z count,] whether it is a grid
//     a grid:     column, row, nominal X, nominal Y, actual X, actual Y     X times Y lines
//     otherwise:  index, nominal, actual                                    X lines, then Y lines
//     index, 0, nominal, actual                                             Z lines
#pragma once

#include <filesystem>

#include "engine/core/units.h"

namespace kep {

class CMotion;

/// A map of the same shape is kept, so a file that ends early leaves the other nodes as they were.
/// False, and no change, when the file is missing or a line cannot be understood.
bool ReadStageMapFile(const std::filesystem::path& file, CMotion& motion);

/// Values are written in `unit`, whose code the file holds. A map without
/// X, Y or Z nodes writes no file and counts as written; false when the file cannot be written.
bool WriteStageMapFile(const std::filesystem::path& file, const CMotion& motion, LengthUnit unit);

}  // namespace kep
