// A new step is named by a prefix and a number, "Dist3". The name slot chooses the prefix and the
// counter. It says what the step yields rather than its kind: an edge tool, a construction and a
// fitted feature that all give a line are all named in NameSlot::Line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kep {

enum class NameSlot : std::uint16_t {
    None = 0,  ///< no prefix: program functions are named by a number alone
    Tool = 1,
    Point = 2,
    Line = 3,
    Arc = 4,
    Circle = 5,
    Zero = 6,
    Frame = 7,
    Width = 8,
    Distance = 9,
    Angle = 10,
    Roundness = 11,
    Concentricity = 12,
    Straightness = 13,
    Position = 14,
    Angularity = 15,
    Parallelism = 16,
    Perpendicularity = 17,
    Section = 18,
    Label = 19,
    InPort = 20,
    OutPort = 21,
    GetCommand = 22,
    PointBuffer = 23,
    ResultBuffer = 24,
    Slot = 26,
    Interval = 27,
    Alignment = 28,
    Area = 29,
    Size = 31,
    Statistics = 32,
    Histogram = 33,
    Math = 35,
    Count = 36,
    CalibrateX = 37,
    CalibrateY = 38,
    Calibration = 39,
    Plane = 40,
    Sphere = 41,
    Ellipse = 42,
    Height = 43,
    Major = 44,
    Minor = 45,
    Length = 46,
    Flatness = 47,
    CircularRunout = 48,
    TotalRunout = 49,
    LaserLine = 50,
    LaserArea = 51,
    MoveTo = 58,
    ScanTo = 59,
    LaserPoint = 61,
    Cone = 63,
    Cylinder = 64,
    PrimaryPlane = 65,
    SecondaryLine = 66,
    Circle3D = 67,
    Line3D = 68,
    PatternLoad = 69,
    PatternMatch = 70,
    BallTool = 71,
    Ball = 72,
    BallGrid = 73,
    Group = 74,
    CountSum = 76,
    Measure = 77,
    Curve = 78,
    Profile = 79,
    Check = 80,
    Trace = 81,
    Custom = 83,
    Rgb = 84,
    ZeroPlane = 85,
    Thickness = 90,
};

inline constexpr std::size_t kNameSlotCount = 91;

/// False for a number, read from a file, that lies outside the tables of prefixes and counters.
constexpr bool IsNameSlot(NameSlot slot) {
    return static_cast<std::size_t>(slot) < kNameSlotCount;
}

}  // namespace kep
