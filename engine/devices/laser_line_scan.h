// The laser line scan: the stage moves along a straight line while the sensor measures, and the
// readings become one new laser line of the engine.
#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "platform/threads/clock.h"

namespace kep {

class CEngine;
struct LASER_STRUCT;

/// Where a sensor that streams on a thread of its own leaves a burst. Made once, so that the
/// sensor's thread never allocates.
struct ScanCapture {
    static constexpr int kCapacity = 10000;

    ScanCapture() : x(kCapacity), y(kCapacity), reading(kCapacity) {}

    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> reading;
    std::atomic<int> expected = 0;
    std::atomic<int> received = 0;
    std::atomic<bool> positionsCaptured = false;
};

/// How fast the stage runs a line scan and how long the scan may take.
struct LineScanPace {
    double speedX = 0;
    double speedY = 0;
    Milliseconds limit{};        ///< Polled: the time limit. Streamed: the burst's whole time.
    Milliseconds interval{};     ///< Streamed: the time between two readings.
    Milliseconds streamLimit{};  ///< Streamed: when the wait for the burst's end gives up.
};

/// The pace of a scan that polls the stage, with one speed for X and Y together when `commonSpeed`.
LineScanPace PolledLineScanPace(const LASER_STRUCT& laser, bool commonSpeed);
/// The pace of a scan whose sensor streams a burst by itself.
LineScanPace StreamedLineScanPace(const LASER_STRUCT& laser, bool commonSpeed);

/// Where a line scan of `points` points from `start` leaves the stage: a little beyond the last.
std::array<double, 3> LineScanEnd(const std::array<double, 3>& start, double stepX, double stepY,
                                  double points);

/// Always succeeds; a scan that runs out of time keeps what it took. The engine's laser settings
/// get the mean position and reading.
bool ScanLaserLine(CEngine& engine, LASER_STRUCT& laser, ScanCapture& capture);

}  // namespace kep
