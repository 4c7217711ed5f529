// How the laser sensor scans. Lengths are inches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/threads/clock.h"

namespace kep {

struct LASER_STRUCT {
    // Kept in the profile
    double timeInterval = 35.0;  ///< Readings a second.
    double maxSpeed = 2.0;
    std::uint16_t averageCount = 1;
    std::uint16_t medianFilter = 5;
    std::uint16_t averageFilter = 5;
    std::uint16_t focus = 0;
    std::uint16_t delay = 0;  ///< Milliseconds.
    std::uint16_t sign = 0;
    std::uint16_t useOffset = 1;
    std::uint16_t pointType = 0;
    std::uint16_t checkLimit = 0;  ///< Readings outside the limits are bridged.
    std::uint16_t zDataType = 1;   ///< 0: a height is the reading plus the stage's Z.
    double offsetX = 0.0;          ///< Of the laser spot from the camera.
    double offsetY = 0.0;
    double offsetZ = 0.0;
    double focusPosition = 0.0;
    double focusRange = 0.0;
    double highLimit = 1.0;
    double lowLimit = -1.0;
    double outlier = 0.0;
    double scanSpeedX = 1.0;
    double scanSpeedY = 1.0;
    double scanSpeedZ = 1.0;
    double scanAccelX = 5.0;
    double scanAccelY = 5.0;
    double scanAccelZ = 5.0;

    // The line to scan, set by the step
    std::array<double, 3> start{};
    std::uint16_t pointCount = 100;
    double angle = 0.0;
    double stepX = 0.01;
    double stepY = 0.0;
    double extraOffsetZ = 0.0;       ///< From a Laser Setting step, for the rest of the run.
    std::uint16_t areaScanMode = 0;  ///< Of the Laser Area step that drives the scans.

    // The steps of a run
    std::string firstPointName;  ///< Of the Laser Point that the others may be relative to.
    bool pointMovesZ = false;    ///< The next Laser Point moves Z as well as X and Y.
    int pointCounter = 0;        ///< The heights that Tool steps have read.
    std::optional<TimePoint> lastPointEnded;  ///< When the last Laser Point took its height.
    bool referenceTaken = false;  ///< The first Laser Point has given the reference reading.
    double referenceReading = 0.0;

    // What the scan found
    std::array<double, 3> meanPosition{};
    double meanReading = 0.0;
};

}  // namespace kep
