/*
 * Builds datum frames from points, lines and planes, and carries coordinates into and out of them.
 * The rows of `rotation` are the frame's axes in parent coordinates, so going in subtracts the
 * origin and then multiplies, and going out undoes this in reverse order. Frames turned about Z
 * pass through `PlaceTurned`; tilted ones end in the three-point `Create`. `angles` stays apart
 * from both until `CalMatrix` replaces the rotation with one made from it.
 */
#include "engine/geometry/frame.h"

#include "devbase/util/constants.h"
#include "engine/geometry/degeneracy.h"
#include "engine/geometry/line.h"
#include "engine/geometry/plane.h"
#include "platform/archive/archive.h"

#include <cmath>

namespace kep {
namespace {

/// The oldest layout has the program line where later ones have this marker and their number.
constexpr std::uint16_t kLayoutMarker = 999;
// From this layout on the line number has its full width; before it, 16 bits.
constexpr std::uint16_t kWideLineLayout = 2;

CMatrix WithAxes(const CDPoint& x, const CDPoint& y, const CDPoint& z) {
    return CMatrix{{{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}}};
}

CMatrix TurnAboutX(double angle) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return WithAxes({1, 0, 0}, {0, cos, -sin}, {0, sin, cos});
}

CMatrix TurnAboutZ(double angle) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return WithAxes({cos, -sin, 0}, {sin, cos, 0}, {0, 0, 1});
}

}  // namespace

void CFrame::PlaceTurned(const CDPoint& at, double direction, FrameAxis axis, bool reverse) {
    // `direction` is that of the chosen axis, while the matrix needs X, a quarter turn behind Y: Y
    // at 90 degrees puts X at 0.
    if (axis == FrameAxis::Y)
        direction -= kHalfPi;
    if (reverse)
        direction += kPi;
    origin.MoveTo(at);
    rotation.m[0][0] = rotation.m[1][1] = std::cos(direction);
    rotation.m[0][1] = std::sin(direction);
    rotation.m[1][0] = 0 - std::sin(direction);  // Not a negative zero in an unrotated frame.
}

void CFrame::Create(const CDPoint& at) {
    PlaceTurned(at, 0, FrameAxis::X, false);
}

void CFrame::Create(const CDPoint& at, const CDPoint& towards, FrameAxis axis, bool reverse) {
    PlaceTurned(at, std::atan2(towards.y - at.y, towards.x - at.x), axis, reverse);
}

bool CFrame::Create(const CDPoint& at, const CDLine& along, FrameAxis axis, bool reverse) {
    if (!along.IsValid() || along.plane == ProjectionPlane::YZ ||
        along.plane == ProjectionPlane::ZX)
        return false;
    const double slope = along.GetSlope();
    // A steep valid line has a nonzero `a`, so the division holds: x = 5, with a = 1 and b = 0,
    // gives 90 degrees.
    const double direction =
        std::abs(slope) < 1 ? std::atan(slope) : std::atan2(1, -along.b / along.a);
    PlaceTurned(at, direction, axis, reverse);
    return true;
}

bool CFrame::Create(const CDLine& along, const CDLine& across, FrameAxis axis, bool reverse) {
    CDPoint crossing;
    return crossing.Intersect(along, across) && Create(crossing, along, axis, reverse);
}

bool CFrame::Create(const CDPoint& at, const CDPoint& towards, const CDPoint& inPlane,
                    FrameAxis axis) {
    if ((axis != FrameAxis::X && axis != FrameAxis::Y) ||
        !((towards - at).Length() >= kShortestDirection))
        return false;
    const CDPoint datum = Normalized(towards - at);
    const CDPoint normal =
        axis == FrameAxis::X ? Cross(datum, inPlane - at) : Cross(inPlane - at, datum);
    if (!(normal.Length() >= kShortestDirection))
        return false;

    // Z is flipped upwards first and the remaining axis derived from it, which keeps the frame
    // right-handed; after a flip `inPlane` lies on that axis's negative side.
    const CDPoint up = Normalized(normal) * (normal.z > 0 ? 1 : -1);
    origin.MoveTo(at);
    rotation = axis == FrameAxis::X ? WithAxes(datum, Cross(up, datum), up)
                                    : WithAxes(Cross(datum, up), datum, up);
    return true;
}

bool CFrame::Create(const CDPlane& plane) {
    // `c` is the height of the plane z = ax + by + c at x = y = 0.
    return Create({0, 0, plane.c}, plane);
}

bool CFrame::Create(const CDPoint& at, const CDPlane& plane) {
    // Both directions lie in the plane, and their cross product has a positive z, so Z needs no
    // flip.
    if (!Create(CDPoint{}, CDPoint{1, 0, plane.a}, CDPoint{0, 1, plane.b}))
        return false;
    Translate(at);
    return true;
}

bool CFrame::Create(std::span<const CDPoint> points, FrameAxis axis, bool reverse) {
    if (points.size() == 2) {
        Create(points[0], points[1], axis, reverse);
        return true;
    }
    CDPlane plane;
    return plane.Fit(points) && Create(plane);
}

void CFrame::CalMatrix() {
    rotation = TurnAboutZ(angles[1]) * TurnAboutX(angles[0]) * TurnAboutZ(angles[2]);
}

void CFrame::Rotate(int which, double delta) {
    angles[which == 1 || which == 2 ? static_cast<std::size_t>(which) : 0] += delta;
}

void CFrame::Translate(const CDPoint& by) {
    Translate(by.x, by.y, by.z);
}

void CFrame::Translate(double dx, double dy, double dz, double dw) {
    origin = origin + CDPoint{dx, dy, dz, dw};
}

void CFrame::Transform(double& x, double& y, double& z) const {
    x -= origin.x;
    y -= origin.y;
    z -= origin.z;
    // With the origin at (10, 0) and X turned to 90 degrees, parent point (10, 5) becomes (0, 5)
    // and then (5, 0).
    rotation.Multiply(x, y, z);
}

void CFrame::Transform(double& x, double& y, double& z, double& w) const {
    Transform(x, y, z);
    w -= origin.w;
}

void CFrame::Transform(CFrame& frame) const {
    Transform(frame.origin.x, frame.origin.y, frame.origin.z, frame.origin.w);
    // Both rotations start from the parent; dividing takes this one out and leaves the turn
    // between the two frames.
    frame.rotation = frame.rotation / rotation;
}

void CFrame::InverseTransform(double& x, double& y, double& z) const {
    rotation.InverseMultiply(x, y, z);
    x += origin.x;
    y += origin.y;
    z += origin.z;
}

void CFrame::InverseTransform(double& x, double& y, double& z, double& w) const {
    InverseTransform(x, y, z);
    w += origin.w;
}

void CFrame::InverseTransform(CFrame& frame) const {
    InverseTransform(frame.origin.x, frame.origin.y, frame.origin.z, frame.origin.w);
    frame.rotation = frame.rotation * rotation;
}

void CFrame::Serialize(Archive& archive) {
    archive(name);
    const std::uint16_t lineOrMarker = archive.Exchange(kLayoutMarker);
    const bool marked = lineOrMarker >= kLayoutMarker;
    if (!marked)
        line = lineOrMarker;
    else if (archive.Exchange(kWideLineLayout) < kWideLineLayout)
        archive.As<std::uint16_t>(line);
    else
        archive(line);

    archive(type, origin.x, origin.y, origin.z);
    if (marked)
        archive(origin.w);
    archive(angles, rotation);
}

}  // namespace kep
