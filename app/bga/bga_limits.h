// The limits that the BGA window checks each ball of a row against, and the file that keeps them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tools/finders/edge_struct.h"

namespace kep {

class Archive;

/// Inches. The upper limit of the distance is its plus, of the height its upper allowance.
struct BgaLimits {
    double spacing = 0;  ///< Kept and shown; no part of the check.
    double distance = 0;
    double distancePlus = 0;
    double distanceMinus = 0;
    double height = 0;
    double heightUpper = 0;
    double heightLower = 0;

    void Serialize(Archive& ar);
    bool operator==(const BgaLimits&) const = default;
};

/// All 0 when the file is missing, empty or short.
BgaLimits ReadBgaLimits(const std::filesystem::path& file);
[[nodiscard]] bool WriteBgaLimits(const std::filesystem::path& file, BgaLimits limits);

/// One line of the ball list: a ball's distance or height, and whether it lies outside its limits.
struct BallRow {
    std::string name;
    double value = 0;  ///< inches
    bool fails = false;
};

/// Two rows a ball, its distance and then its height, from the tool's pairs of (distance, height).
/// A value on a limit passes.
std::vector<BallRow> CheckBalls(const std::vector<EdgeStruct>& balls, const BgaLimits& limits);

}  // namespace kep
