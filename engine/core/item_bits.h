// The bits of a program item that mean the same for every step kind.
#pragma once

#include <cstdint>

#include "engine/core/bit_set.h"

namespace kep {

/// What an item is, or can give to the steps that are built on it. A step says which sources it
/// accepts in these terms, so a circle tool, a fitted circle and a gauge ball all serve as a
/// circle.
enum class KindBit : std::uint16_t {
    Point = 0,  ///< m_dPoint is a position
    Line = 1,
    Circle = 2,
    Slot = 3,
    Plane = 4,
    Sphere = 5,
    Ellipse = 6,
    Linewidth = 7,
    Area = 8,
    Frame = 9,
    OnOff = 10,      ///< a condition can test m_wStatus as on or off
    ImageTool = 11,  ///< m_dwTool selects the tool whose edge points are the item's points
    EdgeTool = 12,
    TrueFalse = 13,  ///< a condition can test m_wStatus as true or false
    Value = 14,      ///< a condition can compare the item's value
    Measurement = 15,
    PointBuffer = 16,  ///< light word 0 is the buffer's number
    ResultBuffer = 17,
    Fitted = 18,  ///< fitted through the points of several sources, not copied from one
    Statistics = 20,
    Histogram = 21,
    Math = 22,
    UserMeasurement = 23,
    Count = 24,
    LaserLine = 25,
    LaserArea = 26,
    AreaTool = 27,
    Line3D = 28,
    Circle3D = 29,
    Cylinder = 30,
    Cone = 31,
    Pattern = 32,
    Ball = 34,
    BallGrid = 35,
    CircleTool = 36,  ///< a circle or an arc tool
    MoveTo = 37,
    Probe = 38,
    Group = 39,  ///< a taught group of positions or a trace
};

using KindMask = BitSet<KindBit, std::uint64_t>;

enum class ItemFlag {
    Polar = 0,         ///< the position is shown as radius and angle
    Metric = 1,        ///< taught in another unit than the inch
    Enabled = 2,       ///< set on every new step; a measurement inherits it from the one before
    Taught = 6,        ///< set on every new step
    Valid = 8,         ///< the item holds data from this run; a step refuses a source without it
    ChoiceLocked = 9,  ///< the first set-up is over, and what is measured can no longer be changed
    OwnFit = 10,       ///< cleared when a measurement copies its shape from its only source
};

using ItemFlags = BitSet<ItemFlag, std::uint32_t>;

}  // namespace kep
