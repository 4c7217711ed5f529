// The axes of the stage and what is configured for each.
#pragma once

#include "devbase/util/constants.h"

#include <array>
#include <cstdint>

namespace kep {

/// Axes are counted and looped over, so operations take them as `int`.
enum StageAxis : int { kAllAxes = -1, kAxisX, kAxisY, kAxisZ, kAxisR };

inline constexpr int kMaxAxes = 4;

/// X, Y and Z in inches, the rotary axis in radians.
using StagePosition = std::array<double, kMaxAxes>;

/// Lengths are inches, and times seconds. The `driver` fields are kept for whichever controller is
/// fitted; kep only stores them.
struct AXIS_CONFIG {
    static constexpr std::int32_t kPositiveZ = 0x40;  ///< In `flags`: Z counts upward.

    std::int32_t channel = 0;   ///< The counter that the scale is wired to.
    std::int32_t sign = 1;      ///< +1 or -1.
    std::int32_t hasScale = 0;  ///< Non-zero when the axis has a scale of its own.
    std::int32_t flags = 0;
    std::int32_t polarity = 1;

    double size = 50.0;                      ///< The travel.
    double scale = 1.0;                      ///< Micrometres per count.
    double countsPerInch = kMicronsPerInch;  ///< Follows `scale` at `CMotion::Update`.
    double pitch = 10.0;
    double calibration = 1.0;  ///< Actual over nominal length.
    double deadBand = 0.01;    ///< An axis nearer than this to its target is not moved.

    double speed = 0.5;  ///< Of programmed moves.
    double accel = 80.0;
    double highSpeed = 0.2;  ///< Of fast jogging.
    double highAccel = 60.0;
    double lowSpeed = 0.05;  ///< Of slow jogging.
    double lowAccel = 30.0;

    double devicePosition = 0.0;  ///< Where the axis goes when the device is switched on.

    std::array<std::int32_t, 5> driverWords{1, 0, 0, 0, 0};
    std::array<double, 11> driverValues{0.1, 200.0, 1.0, 0.2, 0.05, 20.0,
                                        0.1, 256.0, 1.0, 0.1, 0.1};
    std::array<double, 10> driverTable{};

    bool operator==(const AXIS_CONFIG&) const = default;
};

}  // namespace kep
