#include "engine/geometry/solids.h"

#include "engine/geometry/principal_axes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kep {
namespace {

constexpr std::size_t kPointsPerSection = 3;
constexpr std::size_t kFewestSections = 2;
constexpr std::size_t kMostSections = 5;

/// A normal with more than this along Y is too close to Y to take a direction from it.
constexpr double kNearlyAlongY = 0.9;

/// Two unit vectors that span a plane, a quarter turn apart.
struct RimDirections {
    CDPoint x;
    CDPoint y;
};

/// The machine axis that the first rim direction of a circle with this normal is square to. With
/// Y, the directions are the X and Y axes of a frame created on the circle's plane.
CDPoint RimReference(const CDPoint& normal) {
    return std::abs(normal.y) < kNearlyAlongY ? CDPoint{0, 1, 0} : CDPoint{0, 0, 1};
}

RimDirections RimDirectionsOf(const CDPoint& normal, const CDPoint& reference) {
    const CDPoint x = Normalized(Cross(reference, normal));
    return {x, Cross(normal, x)};
}

/// A circle in space.
struct Section {
    CDPoint centre;
    CDPoint normal;
    double radius = 0;
    double circularity = 0;
};

std::optional<Section> FitSection(std::span<const CDPoint> points) {
    const PrincipalAxes axes = FindPrincipalAxes(points);
    if (axes.rank < 2)
        return std::nullopt;

    std::vector<CDPoint> flat;
    flat.reserve(points.size());
    for (const CDPoint& p : points)
        flat.emplace_back(Dot(p - axes.centroid, axes.axis[0]),
                          Dot(p - axes.centroid, axes.axis[1]), 0);
    CDCircle circle;
    if (!circle.Fit(flat))
        return std::nullopt;
    circle.Circularity(flat);
    return Section{axes.centroid + axes.axis[0] * circle.centre.x + axes.axis[1] * circle.centre.y,
                   axes.UpwardNormal(), circle.radius, circle.circularity};
}

/// The sections of a cylinder or cone, and the line through their centres.
struct Stack {
    std::vector<Section> sections;
    CD3Line axis;
};

std::optional<Stack> FitStack(std::span<const CDPoint> points) {
    const std::size_t count = std::min(points.size() / kPointsPerSection, kMostSections);
    if (count < kFewestSections)
        return std::nullopt;

    Stack stack;
    std::vector<CDPoint> centres;
    for (std::size_t i = 0; i < count; ++i) {
        const auto section = FitSection(points.subspan(i * kPointsPerSection, kPointsPerSection));
        if (!section)
            return std::nullopt;
        stack.sections.push_back(*section);
        centres.push_back(section->centre);
    }
    if (!stack.axis.FitLine3(centres))
        return std::nullopt;
    return stack;
}

}  // namespace

bool CD3DCircle::FitCircle3(std::span<const CDPoint> points) {
    CDPoint rimX;
    CDPoint rimY;
    return FitCircle3(points, rimX, rimY);
}

bool CD3DCircle::FitCircle3(std::span<const CDPoint> points, CDPoint& rimX, CDPoint& rimY) {
    const auto section = FitSection(points);
    if (!section)
        return false;
    centre.MoveTo(section->centre);
    radius = section->radius;
    circularity = section->circularity;
    const RimDirections rim = RimDirectionsOf(section->normal, RimReference(section->normal));
    rimX = section->centre + rim.x * radius;
    rimY = section->centre + rim.y * radius;
    return true;
}

// Minimises the sum of (|q|^2 - 2 q.c - k)^2, with q measured from the centroid. Along the
// principal axes the moment matrix is diagonal, so each coordinate of c is a single quotient.
bool CDSphere::FitSphere(std::span<const CDPoint> points) {
    const PrincipalAxes axes = FindPrincipalAxes(points);
    if (axes.rank < 3)
        return false;

    CDPoint offCentroid;
    double spread = 0;
    for (const CDPoint& axis : axes.axis) {
        double second = 0;
        double third = 0;
        for (const CDPoint& p : points) {
            const CDPoint q = p - axes.centroid;
            const double along = Dot(q, axis);
            second += along * along;
            third += along * Dot(q, q);
        }
        offCentroid = offCentroid + axis * (third / (2 * second));
        spread += second;
    }
    centre.MoveTo(axes.centroid + offCentroid);
    radius = std::sqrt(Dot(offCentroid, offCentroid) + spread / static_cast<double>(points.size()));
    return true;
}

bool CDCylinder::FitCylinder(std::span<const CDPoint> points) {
    const auto stack = FitStack(points);
    if (!stack)
        return false;
    double radii = 0;
    for (const Section& section : stack->sections)
        radii += section.radius;
    radius = radii / static_cast<double>(stack->sections.size());
    direction = stack->axis.direction;
    point = stack->axis.point;
    centre = point;  // The fitted axis passes through the mean of the section centres.
    return true;
}

// The same rim direction of every section gives one generating line. The plane through two such
// lines meets the axis in the apex.
bool CDCone::FitCone(std::span<const CDPoint> points) {
    const auto stack = FitStack(points);
    if (!stack)
        return false;

    const CDPoint facing = stack->sections.front().normal;
    std::vector<CDPoint> firstGenerator;
    std::vector<CDPoint> bothGenerators;
    for (const Section& section : stack->sections) {
        // "Up" does not decide which way the upright sections of a lying cone face.
        const CDPoint normal = section.normal * (Dot(section.normal, facing) < 0 ? -1 : 1);
        const RimDirections rim = RimDirectionsOf(normal, RimReference(facing));
        firstGenerator.push_back(section.centre + rim.x * section.radius);
        bothGenerators.push_back(firstGenerator.back());
        bothGenerators.push_back(section.centre + rim.y * section.radius);
    }

    const PrincipalAxes flank = FindPrincipalAxes(bothGenerators);
    CD3Line generator;
    if (flank.rank < 2 || !generator.FitLine3(firstGenerator) ||
        !stack->axis.Intersect(flank.centroid, flank.UpwardNormal(), apex))
        return false;
    direction = stack->axis.direction;
    point = stack->axis.point;
    angle = 2 * stack->axis.Angle(generator);
    return true;
}

}  // namespace kep
