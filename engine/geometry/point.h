// The point in space through which every measured, fitted or constructed position passes.
#pragma once

#include "engine/geometry/projection_plane.h"

#include <cstdint>
#include <span>

namespace kep {

class CD3Line;
class CDCircle;
class CDLine;
class CDPlane;
struct CBufferPoint;
struct CItem;

/// One of the two points in which a circle is crossed. Stored with the step that chooses it.
enum class Crossing : std::uint8_t { First = 0, Second = 1 };

/// Where a connection touches a circle. Stored with the step that chooses it. Left and right are
/// seen looking towards the circle from where its tangents meet; between circles of equal size,
/// the outer tangents are seen from the first.
enum class Contact : std::uint8_t {
    Centre = 0,
    Nearest = 1,
    Farthest = 2,
    TangentLeft = 3,  ///< Between two circles, this and the next are the tangents that cross.
    TangentRight = 4,
    OuterTangentRight = 5,  ///< This and those below join two circles only.
    OuterTangentLeft = 6,
    NearestToFarthest = 7,
    FarthestToNearest = 8,
};

enum class Vicinity : std::uint8_t { Square = 0, Disc = 1 };

enum class SortOrder : std::uint8_t { Descending = 0, Ascending = 1 };

struct PolarPoint {
    double radius = 0;
    double degrees = 0;  ///< From the X axis, -180 to 180.
    double height = 0;
};

/// A position or a vector, in inches; angles are radians. A construction writes its result into
/// the point it is called on, and leaves the point alone when it fails unless it says otherwise.
class CDPoint {
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;  ///< The rotary axis, or a value carried along. No length or rotation uses it.

    constexpr CDPoint() = default;
    constexpr CDPoint(double atX, double atY, double atZ, double atW = 0)
        : x(atX), y(atY), z(atZ), w(atW) {}

    /// The number of coordinates in use.
    constexpr int GetDim() const { return m_dimension; }
    constexpr void SetDim(int dimension) { m_dimension = dimension; }

    constexpr CDPoint(const CDPoint&) = default;
    /// Takes the four values; the dimension stays this point's own.
    constexpr CDPoint& operator=(const CDPoint& p) {
        MoveTo(p);
        w = p.w;
        return *this;
    }

    /// Compares the four values, not the dimension.
    constexpr bool operator==(const CDPoint& p) const {
        return x == p.x && y == p.y && z == p.z && w == p.w;
    }
    constexpr CDPoint operator+(const CDPoint& p) const {
        return {x + p.x, y + p.y, z + p.z, w + p.w};
    }
    constexpr CDPoint operator-(const CDPoint& p) const {
        return {x - p.x, y - p.y, z - p.z, w - p.w};
    }
    /// Scales the vector; the result has no fourth value.
    constexpr CDPoint operator*(double k) const { return {k * x, k * y, k * z}; }
    /// The cross product.
    constexpr CDPoint operator*(const CDPoint& p) const {
        return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
    }
    /// The dot product. It binds weakly, so formulas read better with `Dot`.
    constexpr double operator^(const CDPoint& p) const { return x * p.x + y * p.y + z * p.z; }

    constexpr PlanePoint In(ProjectionPlane plane) const {
        switch (plane) {
        case ProjectionPlane::YZ: return {y, z};
        case ProjectionPlane::ZX: return {z, x};
        default: return {x, y};
        }
    }
    /// Sets the two coordinates of `plane` and keeps the third.
    void SetIn(ProjectionPlane plane, PlanePoint to);

    // Measures

    double Length() const;
    /// In space for `ProjectionPlane::Space`, and in XY for *every* other plane.
    double Distance(const CDPoint& p, ProjectionPlane mode) const;
    double Distance(const CDLine& line) const;
    double Distance(const CD3Line& line) const;
    /// Signed, as `CDPlane::Distance`.
    double Distance(const CDPlane& plane) const;
    /// In space, to the centre.
    double Distance(const CDCircle& circle) const;
    /// Two points enclose no angle. See `FullAngle` for the direction between them.
    double Angle(const CDPoint&) const { return 0; }
    /// The direction to `p` in XY, counter-clockwise from the X axis, 0 to 2 pi.
    double FullAngle(const CDPoint& p) const;
    PolarPoint GetPolar() const;
    /// Whether `p` lies within `reach` of this point in XY, the border included.
    bool PtInArea(const CDPoint& p, double reach, Vicinity shape) const;
    /// Whether this point lies in the XY rectangle between two corners, the border included.
    bool PtInArea(const CDPoint& corner, const CDPoint& opposite) const;

    // Moves

    void Offset(double dx, double dy, double dz);
    /// Counter-clockwise in XY.
    void Rotate(const CDPoint& centre, double angle);

    // Constructions with lines and planes. A flat line moves only the coordinates of its plane.

    [[nodiscard]] bool Mirror(const CDLine& line);
    [[nodiscard]] bool Project(const CDLine& line);
    void Project(const CDPlane& plane);
    /// Fails for parallel lines and for lines of different projection planes.
    [[nodiscard]] bool Intersect(const CDLine& first, const CDLine& second);
    /// A flat line has no third coordinate, so it is taken to lie at this point's.
    [[nodiscard]] bool Intersect(const CDLine& line, const CDPlane& plane);

    // Constructions with circles. Crossings and tangents are worked in XY.

    /// `First` has the smaller y; on a horizontal line, the larger x.
    [[nodiscard]] bool Intersect(Crossing which, const CDLine& line, const CDCircle& circle);
    /// `First` lies left of the way from the first centre to the second. Circles that do not cross
    /// leave the point midway between their centres.
    [[nodiscard]] bool Intersect(Crossing which, const CDCircle& first, const CDCircle& second);
    /// Becomes the contact on `circle` as seen from `from`, at the circle's height.
    [[nodiscard]] bool Connect(Contact contact, const CDPoint& from, const CDCircle& circle);
    /// As above, seen from `foot`, which becomes the point of the line nearest to the centre.
    [[nodiscard]] bool Connect(Contact contact, const CDLine& line, const CDCircle& circle,
                               CDPoint& foot);
    /// Becomes the contact on `first`, and `onSecond` the contact on `second`.
    [[nodiscard]] bool Connect(Contact contact, const CDCircle& first, const CDCircle& second,
                               CDPoint& onSecond);

    // Records. Get... reads the record into this point and Set... writes this point to the record;
    // item_geometry.h has the same readings as values.

    void GetPoint(const CItem& item);
    void SetPoint(CItem& item) const;
    void GetScale(const CItem& item);
    void SetScale(CItem& item) const;
    void GetValue(const CItem& item);
    void SetValue(CItem& item) const;
    void GetPoint(const CBufferPoint& entry);
    void SetPoint(CBufferPoint& entry) const;
    /// The centre, without the fourth value.
    void GetPoint(const CDCircle& circle);
    void SetPoint(CDCircle& circle) const;
    /// Drawing point `number` (1 to 4; anything else is 1), without the fourth value.
    void GetDraw(int number, const CItem& item);
    void SetDraw(int number, CItem& item) const;

    /// Takes x, y and z from `p` and keeps the fourth value.
    constexpr void MoveTo(const CDPoint& p) {
        x = p.x;
        y = p.y;
        z = p.z;
    }

    static void Sort(std::span<double> values, SortOrder order);
    static void Sort(std::span<std::uint16_t> values, SortOrder order);

private:
    int m_dimension = 3;
};

constexpr double Dot(const CDPoint& p, const CDPoint& q) {
    return p ^ q;
}

constexpr CDPoint Cross(const CDPoint& p, const CDPoint& q) {
    return p * q;
}

constexpr CDPoint Midpoint(const CDPoint& p, const CDPoint& q) {
    return (p + q) * 0.5;
}

/// `vector` at length 1. It must not be zero.
CDPoint Normalized(const CDPoint& vector);

/// Between two vectors, 0 to pi, accurate at both ends of that range.
double AngleBetween(const CDPoint& p, const CDPoint& q);

/// The mean of x, y and z; the origin when there are no points.
CDPoint Centroid(std::span<const CDPoint> points);

}  // namespace kep
