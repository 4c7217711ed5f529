// The vocabulary of the image tools. Part programs and the presets file store these values.
#pragma once

#include <cstdint>
#include <numbers>

namespace kep {

enum class ToolType : std::uint16_t {
    Crosshair = 0,
    Edge = 1,
    Circle = 2,
    Arc = 3,
    Linewidth = 4,
    Area = 5,
    Slot = 6,
    Corner = 7,
    Focus = 8,
    CrossTarget = 9,
    RectTarget = 10,
    CircleTarget = 11,
    Ellipse = 12,
    Scan = 13,
    BgaSide = 14,
    SingleBall = 15,
    BallGrid = 16,
    BallCalibration = 17,
    Ball = 18,
    Edge2 = 19,
};

inline constexpr int kToolTypeCount = 20;

/// Bit numbers in a tool record's flag word.
enum class ToolFlag {
    Valid = 0,
    Pause = 1,
    Outlier = 2,
    Export = 3,
    Convolution = 4,
    ScanSign = Convolution,  ///< Round tools and the slot scan outwards when it is set.
    MultipEdge = 6,
    Expected = 7,
    Centroid = 8,
    Focus = 9,
    InView = 10,
};

/// How the grey value changes across an edge, along the scan direction.
enum class Polarity { Any = 0, Rising = 1, Falling = 2 };

enum class NoiseFilter { None = 0, Median3 = 1, Median5 = 2, Mean7 = 3 };

enum class CircleFit {
    LeastSquares = 0,
    Inner = 1,
    Outer = 2,
    TwoStage = 3,  ///< Least squares, in a narrow band about the radius of an averaged profile.
};

/// The search of a straight tool. Other tools give the same three bits a meaning of their own.
enum class EdgeType {
    Mean = 0,      ///< One point a scan line; the result is their mean.
    Nearest = 1,   ///< The point nearest the start of its scan line.
    Farthest = 2,  ///< The point farthest from the start of its scan line.
    Trace = 3,     ///< Follows the contour beyond the tool.
    Ranked = 4,    ///< One of several parallel edges, chosen by rank.
    Averaged = 5,  ///< The edge of the mean profile of all scan lines.
    TwoStage = 6,  ///< Short scan lines about the edge of the mean profile.
    Last = 7,      ///< One point a scan line; the result is the last of them.
};

/// What the area tool keeps in the edge type's bits.
enum class AreaShape { Rectangle = 0, Disc = 1, Ring = 2 };

enum class FocusType { Edge = 0, Area = 1, Circle = 2, Laser = 3 };

/// Which settings an automatic teach may take from the image.
struct TeachSwitches {
    bool threshold = false;
    bool polarity = false;
    bool position = false;
    bool direction = false;
    bool size = false;
};

// Tool directions count in eighths of a turn, counter-clockwise on the screen.
inline constexpr double kQuarterTurn = 2.0;
inline constexpr double kHalfTurn = 4.0;
inline constexpr double kFullTurn = 8.0;
inline constexpr double kDegreesPerDirection = 45.0;
inline constexpr double kRadiansPerDirection = std::numbers::pi / 4;
inline constexpr int kDegreesPerTurn = 360;

/// In radians. The order of the arithmetic decides on which pixel a ray along an axis starts.
constexpr double WholeDegrees(int degrees) {
    return kRadiansPerDirection * degrees / kDegreesPerDirection;
}

constexpr double DirectionToRadians(double direction) {
    return direction * kRadiansPerDirection;
}

constexpr double RadiansToDirection(double radians) {
    return radians / kRadiansPerDirection;
}

}  // namespace kep
