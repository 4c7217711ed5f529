// The figures that the graphics views draw: one for each program step, and those of a drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devbase/entity.h"
#include "platform/archive/archive.h"

namespace kep {

/// A figure that stands alone, such as one imported from a CAD or a board file.
class CDraw0 {
public:
    static constexpr ArchiveClass kArchiveClass{"CDraw0", 1};

    /// Stores drawing point n, 0 to 3.
    void SetPoint(std::size_t n, double x, double y, double z);
    /// Makes the figure the ellipse of these full axes, the long one turned by `angle` (radians)
    /// from x towards y.
    void SetEllipse(double major, double minor, double angle);
    /// Stores as drawing point n the turns about x, y and z, in degrees, that bring the figure's
    /// own z axis onto the direction (x, y, z), of any length.
    void SetTurnsOnto(std::size_t n, double x, double y, double z);

    /// The second text is not stored.
    void Serialize(Archive& archive);

    bool operator==(const CDraw0&) const = default;

    EntityType m_wType = EntityType::None;
    std::string m_strName;
    std::string m_strText;        ///< the second text of a board file's placement
    double m_dSize = 0.0;         ///< by type: half a line's length, for example
    std::int32_t m_nNumber = -1;  ///< running number in a drawing, or program line
    std::int32_t m_nMode = 0;     ///< by type: an arc's plane, a distance's direction, a group
    float m_fResult = 0.0F;       ///< the value that a dimension shows
    EntityValues m_fValue{};
};

/// The figure of a program step.
class CDraw : public CDraw0 {
public:
    static constexpr ArchiveClass kArchiveClass{"CDraw", 1};

    bool operator==(const CDraw&) const = default;

    std::vector<std::int32_t> m_arrId;  ///< program lines of the step's sources; not stored
};

}  // namespace kep
