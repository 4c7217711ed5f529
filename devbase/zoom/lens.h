// One step of the zoom lens, with all that was calibrated for it. Lengths are inches.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kep {

class Archive;

struct CLens {
    static constexpr int kTableSize = 25;

    /// A place in the image and the pixel size found there.
    struct Point {
        std::uint16_t x = 320;
        std::uint16_t y = 480;
        double valueX = 0.001;
        double valueY = 0.001;
        bool operator==(const Point&) const = default;
    };

    void Serialize(Archive& ar);
    bool operator==(const CLens&) const = default;

    std::string name;
    std::int32_t counts = -1;  ///< Where the motor stands at this step.
    double fov = 1.0;          ///< Across the image.
    double magnification = 1.0;
    double pixelX = 1.0;
    double pixelY = 1.0;

    // The calibration standard: its type, its size, and where it lies on the stage.
    std::int32_t setting = 1;
    double factorX = 1.0;
    double factorY = 1.0;
    std::array<double, 3> target{};

    std::array<double, 3> offset{};  ///< X, Y and Z against the reference lens.

    std::uint16_t pointMode = 0;
    std::uint16_t pointCount = 9;
    std::array<Point, kTableSize> points{};

    std::array<std::uint16_t, kTableSize> lightLevels{};
};

}  // namespace kep
