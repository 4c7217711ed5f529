// The places to which a loop over a coordinate file or a pattern takes its passes. They are offsets
// from where the loop was taught, which is where its first pass runs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/loops/loop_pass.h"

namespace kep {

/// The most that a pattern may have, lest a damaged step fill the memory.
inline constexpr int kMostPatternPositions = 1'000'000;

struct LoopPositions {
    int passes = 1;
    std::vector<LoopOffset> points{};
};

/// The first line gives the number of positions and, if wanted, their unit (1 mm, 2 mil, 3 micron);
/// each further line "x y" or "x y z". The first position stands for the taught one. Nothing, and
/// `problem` says why, when the first line gives no number, a position is missing, or one after
/// the taught one holds no x and y: each pass after it would go to the wrong place or not at all.
std::optional<LoopPositions> ParseCoordinateFile(std::span<const std::string> lines,
                                                 std::string& problem);

/// Column by column, beginning with the taught position. `pitch` holds the two pitches and the
/// height.
LoopPositions RectanglePattern(int columns, int rows, const LoopOffset& pitch);

/// How many pitches fit across a circle.
int PitchesAcross(double diameter, double pitch);
/// The cells of a grid that lie within a circle whose leftmost point is the taught position.
LoopPositions CirclePattern(int columns, int rows, const LoopOffset& pitch, double diameter);

}  // namespace kep
