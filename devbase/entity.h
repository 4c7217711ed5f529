// The plain figure in which the CAD converters deliver a drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kep {

/// What a figure shows. The converters make points, lines, arcs and circles; the rest are drawings
/// of program steps. Drawing files store these numbers.
enum class EntityType : std::uint16_t {
    None = 0,
    Axes = 1,
    Tool = 3,
    Point = 4,
    Line = 5,
    Arc = 6,
    Circle = 7,
    Ellipse = 8,
    Frame = 9,
    Angle = 10,
    Distance = 11,
    Radius = 12,
    Diameter = 13,
    Slot = 14,
    Plane = 16,
    Sphere = 17,
    Cylinder = 18,
    Cone = 19,
    Circle3D = 21,
    LoopStart = 23,  ///< a drawing's mark where repeated steps begin
    LoopEnd = 24,
    Group = 25,
};

/// One more than the highest type: the size of a table indexed by type.
inline constexpr int kEntityTypeLimit = 26;

/// The bits of an import filter, one for each class of entity.
enum EntityFilter : std::uint16_t {
    kFilterPoints = 1,
    kFilterVertices = 2,
    kFilterCircles = 4,
    kFilterArcs = 8,
    kFilterLines = 16,
};

/// Four points of x, y and z, whose meaning follows the type. A point is the first. A line runs
/// from the second to the third. A circle or an arc has its centre in the first, and then its
/// radius and its angles.
using EntityValues = std::array<float, 12>;

class CEntity {
public:
    bool operator==(const CEntity&) const = default;

    EntityType m_wType = EntityType::None;
    std::uint16_t m_wKind = 0;  ///< the entity's EntityFilter bit
    std::string m_strName;
    std::int32_t m_nNumber = -1;
    std::int32_t m_nSpare = 0;
    EntityValues m_fValue{};
};

}  // namespace kep
