// Which distance two features have between them, and how long it is.
#pragma once

#include "engine/measure/distance_step.h"

#include <optional>
#include <utility>
#include <vector>

namespace kep {

inline constexpr KindMask kAxisKinds{KindBit::Line3D, KindBit::Cylinder, KindBit::Cone};

/// `second` is null for a feature that is measured from the origin.
DistanceCase ClassifyDistance(const CItem& first, const CItem* second);

/// The sources of a step, without the stage moves picked between the touches of a probe. Null for
/// one that is gone.
std::vector<const CItem*> DistanceSources(const CFeature& handler, const CItem& item);

/// The two features of a distance step, in machine coordinates.
class DistancePair {
public:
    /// None when the step has no source, or one is gone.
    static std::optional<DistancePair> Of(const CFeature& handler, const CItem& item);

    /// For the cases without end points. None when the features have nothing to measure.
    std::optional<double> Length() const;
    /// For the cases that measure a point from a line: that point, and its foot on the line.
    std::optional<std::pair<CDPoint, CDPoint>> Perpendicular() const;
    /// By how much the rotary axis has turned between the two; never negative.
    double Turn() const;
    /// Whether one of them is a frame or its origin, from which a distance has a sign.
    bool IsFromDatum() const;
    /// For the cases with end points: where the distance begins and ends, as
    /// `CFeature::GetTwoDistPoints` finds them.
    bool Ends(CDPoint& from, CDPoint& to) const;

private:
    using Roles = std::pair<const CItem&, const CItem&>;

    DistancePair(const CFeature& handler, const CItem& item, const CItem& first,
                 const CItem* second);

    const CItem& Second() const { return m_second ? *m_second : *m_origin; }
    /// The feature of that sort, then the other.
    Roles WithFirst(KindBit sort) const;
    /// The line, then the feature measured from it. Of two lines, the first is measured from its
    /// position, where it has one, to the second.
    Roles LineAndPoint() const;

    std::optional<double> PointToLine() const;
    std::optional<double> CircleToLine() const;
    std::optional<double> LineToLine() const;
    std::optional<double> BufferToFeature() const;
    std::optional<double> BufferToBuffer() const;

    const CFeature& m_handler;
    DistanceStep m_step;
    const CItem& m_first;
    const CItem* m_second;
    std::optional<CItem> m_origin;  ///< Stands in for a missing second feature.
};

}  // namespace kep
