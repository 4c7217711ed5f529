// The stage error map as text. Indices take five columns and values fifteen, with eight decimals.
//
//     whether the map is applied
//     unit, X count, Y count, [Z count,] whether it is a grid
//     a grid:     column, row, nominal X, nominal Y, actual X, actual Y     X times Y lines
//     otherwise:  index, nominal, actual                                    X lines, then Y lines
//     index, 0, nominal, actual                                             Z lines
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devbase/map/node.h"
#include "engine/core/units.h"

namespace kep {

class CMotion;

struct StageMapShape {
    double unitsPerInch = 1;
    int countX = 0;
    int countY = 0;
    int countZ = 0;
    bool grid = false;
};

/// One node line, in inches; `row` is a grid line or a `MapRow`.
struct StageMapEntry {
    int column;
    int row;
    CNode node;
};

struct StageMapContent {
    StageMapShape shape;
    std::vector<StageMapEntry> entries;
};

/// From the line of the unit and counts on. A map file (`mapFile`) may leave out the Z count and
/// the grid flag, and gives what it holds up to a line that cannot be understood; otherwise such
/// a line rejects the whole. Nothing when the counts cannot be read.
std::optional<StageMapContent> ParseStageMap(std::span<const std::string> lines, bool mapFile);
/// Gives the node of a grid line or a `MapRow`, in inches.
using NodeSource = std::function<std::optional<CNode>(int column, int row)>;
/// The line of the unit and counts and the node lines, in `unit`; the shape's own unit is unused.
std::string StageMapText(const StageMapShape& shape, LengthUnit unit, const NodeSource& nodeAt);

/// A map of the same shape is kept, so a file that ends early leaves the other nodes as they were.
/// False, and no change, when the file is missing or a line cannot be understood.
bool ReadStageMapFile(const std::filesystem::path& file, CMotion& motion);

/// Values are written in `unit`, whose code the file holds. A map without
/// X, Y or Z nodes writes no file and counts as written; false when the file cannot be written.
bool WriteStageMapFile(const std::filesystem::path& file, const CMotion& motion, LengthUnit unit);

}  // namespace kep
