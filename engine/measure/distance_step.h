// The fields of a distance measurement.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// What the two sources are. With one source, the other is the origin of the step's frame. The
/// numbers are stored, and agree with `SourcePair`.
enum class DistanceCase {
    None = 0,
    TwoPoints = 1,
    PointCircle = 2,
    TwoCircles = 3,
    LinePoint = 4,
    AxisPoint = 5,  ///< A line in space, a cylinder or a cone.
    LineCircle = 6,
    PointPlane = 7,
    TwoAxes = 8,
    BufferFeature = 9,
    TwoBuffers = 10,
    TwoLines = 11,
};

/// These cases join two points, so they have components and a direction.
constexpr bool HasEndPoints(DistanceCase pair) {
    return pair >= DistanceCase::TwoPoints && pair <= DistanceCase::TwoCircles;
}

/// What the first result reports. A polar step reads the same numbers in its own way.
enum class DistanceComponent {
    Length = 0,
    X = 1,
    Y = 2,
    Z = 3,
    Direction = 1,  ///< Polar.
    Height = 2,     ///< Polar.
};

/// Which of many distances is reported, between two lines or from a point buffer.
enum class DistanceExtreme {
    Typical = 0,  ///< A buffer's mean; for two lines, from the first one's own point.
    Least = 1,
    Greatest = 2,
};

class DistanceStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// In the plain form a step has two results: the chosen component, and the direction. In the
    /// coordinate-measuring form X and Y stand between them.
    static constexpr std::size_t kPlainResults = 2;
    static constexpr std::size_t kXResult = 1;
    static constexpr std::size_t kYResult = 2;

    DistanceCase Case() const { return State<DistanceCase>(kSourcePairState); }
    void SetCase(DistanceCase pair) { SetState(kSourcePairState, pair); }

    DistanceComponent Component() const { return State<DistanceComponent>(kComponentState); }
    void SetComponent(DistanceComponent component) { SetState(kComponentState, component); }

    // One field says from where the distance is taken. Its meaning follows the case.

    /// Where a circle is touched.
    Contact CircleContact() const { return State<Contact>(kContactState); }
    void SetCircleContact(Contact contact) { SetState(kContactState, contact); }
    DistanceExtreme Extreme() const { return State<DistanceExtreme>(kContactState); }
    void SetExtreme(DistanceExtreme extreme) { SetState(kContactState, extreme); }
    /// From a line: to the farthest edge point of the other source's tool.
    bool ToFarthestEdgePoint() const { return State(kContactState) == 1; }
    void SetToFarthestEdgePoint(bool farthest) { SetState(kContactState, farthest); }

    /// In the projection plane; the components are in the step's frame.
    double Length() const { return Item().m_dValue[0]; }
    double DeltaX() const { return Item().m_dValue[1]; }
    double DeltaY() const { return Item().m_dValue[2]; }
    /// Never negative. With a rotary axis, the arc that it has turned through.
    double DeltaZ() const { return Item().m_dValue[3]; }
    void SetSpan(double length, const CDPoint& delta = {}) {
        Edit().m_dValue = {length, delta.x, delta.y, delta.z};
    }

    /// The length of arc for one unit of the rotary axis.
    double ArcRadius() const { return Item().m_dData; }
    void SetArcRadius(double radius) { Edit().m_dData = radius; }

    /// Whether the plain form lists the direction after the distance.
    bool ListsDirection() const {
        return !Item().m_arrResult.empty() && Item().m_arrResult[0].GetOutput(kDirectionFlag);
    }
    void SetListsDirection(bool listed) {
        Edit().m_arrResult.at(0).SetOutput(kDirectionFlag, listed);
    }

private:
    static constexpr int kComponentState = 0;
    static constexpr OutputFlag kDirectionFlag = OutputFlag::Bonus;
};

}  // namespace kep
