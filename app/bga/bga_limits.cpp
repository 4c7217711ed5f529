/*
 * Keeps the ball limits in a small versioned record and judges measured balls against them. One
 * Serialize describes the record for both ReadBgaLimits and WriteBgaLimits, while CheckBalls works
 * on plain values and touches no file.
 */
#include "app/bga/bga_limits.h"

#include <fmt/format.h>

#include "platform/archive/archive_file.h"

namespace kep {
namespace {

constexpr std::uint16_t kVersion = 1;

// Both allowances are distances from the nominal, the lower one too: 0.020 with 0.002 above and
// 0.001 below passes 0.0215 and fails 0.0185.
bool Outside(double value, double nominal, double above, double below) {
    return value > nominal + above || value < nominal - below;
}

}  // namespace

void BgaLimits::Serialize(Archive& ar) {
    (void)ar.Exchange(kVersion);
    // The order of the values is the layout of the file; changing it would make files already
    // written read into the wrong fields.
    ar(spacing, distance, distancePlus, distanceMinus, height, heightUpper, heightLower);
}

BgaLimits ReadBgaLimits(const std::filesystem::path& file) {
    BgaLimits limits;
    (void)LoadRecord(file, limits);
    return limits;
}

bool WriteBgaLimits(const std::filesystem::path& file, BgaLimits limits) {
    return SaveRecord(file, limits);
}

// Ball j, counted from 0, fills rows 2j and 2j + 1 but is named from 1, so the third ball gives
// rows 4 and 5, "Distance3" and "Height3". With limits of all 0, a value other than 0 fails.
std::vector<BallRow> CheckBalls(const std::vector<EdgeStruct>& balls, const BgaLimits& limits) {
    std::vector<BallRow> rows;
    rows.reserve(2 * balls.size());
    for (std::size_t j = 0; j < balls.size(); ++j) {
        const auto [distance, height] = balls[j];
        rows.push_back(
            {fmt::format("Distance{}", j + 1), distance,
             Outside(distance, limits.distance, limits.distancePlus, limits.distanceMinus)});
        rows.push_back({fmt::format("Height{}", j + 1), height,
                        Outside(height, limits.height, limits.heightUpper, limits.heightLower)});
    }
    return rows;
}

}  // namespace kep
