// The placement file of a board: a header line, then a line of comma-separated fields for each
// placed part, its name in fields 1, 3 and 5 and its position in millimetres in fields 8 and 9.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/output/draw.h"

namespace kep {

/// A point for each placed part, moved by the board's offset (inches) and at height `z`. The
/// header is not a part, and a line with a field missing gives none.
std::vector<CDraw0> BoardPoints(std::span<const std::string> lines, double offsetX, double offsetY,
                                double z);

}  // namespace kep
