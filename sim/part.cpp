/*
 * A part is a list of shapes in its own coordinates plus a placement on the machine. Each builder
 * returns a changed copy and leaves the original alone, so calls can be chained. AtHeight, Shaded
 * and Inverted change the shape added last and so must follow it directly. Lookups turn a machine
 * point into the part's own coordinates and let later shapes cover earlier ones.
 */
#include "sim/part.h"

#include "sim/silhouette.h"

#include <cmath>
#include <ranges>
#include <utility>

namespace kep {
namespace {

// Goes round the outline without crossing it: length 4 and width 2 about the origin, unturned,
// give (-2,-1), (2,-1), (2,1), (-2,1).
Corners RectangleCorners(PartPoint center, double length, double width, double angle) {
    const PartPoint along = PartPoint{length / 2, 0}.Turned(angle);
    const PartPoint across = PartPoint{0, width / 2}.Turned(angle);
    return {center - along - across, center + along - across, center + along + across,
            center - along + across};
}

}  // namespace

Part Part::With(std::shared_ptr<const Silhouette> silhouette, bool isMaterial) const {
    Part part = *this;
    part.m_shapes.push_back({std::move(silhouette), isMaterial});
    return part;
}

// Without shapes the copy comes back unchanged.
template <class Change>
Part Part::WithLast(Change change) const {
    Part part = *this;
    if (!part.m_shapes.empty())
        change(part.m_shapes.back());
    return part;
}

Part Part::Disc(PartPoint center, double diameter) const {
    return Hole(center, diameter).Inverted();
}

Part Part::Ball(PartPoint center, double diameter) const {
    // The dome shares the disc's centre and radius, so its rise falls to nothing at the rim.
    return Disc(center, diameter).WithLast([=](Shape& shape) {
        shape.domeRadius = diameter / 2;
        shape.domeCentre = center;
    });
}

Part Part::Plate(PartPoint center, double length, double width, double angle) const {
    return Polygon(RectangleCorners(center, length, width, angle));
}

Part Part::Polygon(std::vector<PartPoint> corners) const {
    return With(MakePolygon(std::move(corners)), true);
}

Part Part::Edge(PartPoint through, double angle) const {
    return With(MakeHalfPlane(through, angle), true);
}

Part Part::Hole(PartPoint center, double diameter) const {
    return Ellipse(center, diameter, diameter);
}

Part Part::Slot(PartPoint center, double length, double width, double angle) const {
    return With(MakeSlot(center, length, width, angle), false);
}

Part Part::Ellipse(PartPoint center, double length, double width, double angle) const {
    return With(MakeEllipse(center, length, width, angle), false);
}

Part Part::Window(PartPoint center, double length, double width, double angle) const {
    return Plate(center, length, width, angle).Inverted();
}

Part Part::Inverted() const {
    return WithLast([](Shape& shape) { shape.isMaterial = !shape.isMaterial; });
}

Part Part::AtHeight(double height) const {
    return WithLast([=](Shape& shape) { shape.height = height; });
}

Part Part::Shaded(double grey) const {
    return WithLast([=](Shape& shape) { shape.grey = grey; });
}

Part Part::Moved(PartPoint by, double up) const {
    Part part = *this;
    // The shift is along the machine's axes, however far the part is already turned.
    part.m_origin = m_origin + by;
    part.m_lift += up;
    return part;
}

Part Part::Turned(double angle, PartPoint about) const {
    Part part = *this;
    // The origin swings round `about` while the angle grows by as much, so the part turns as one
    // rigid piece.
    part.m_origin = about + (m_origin - about).Turned(angle);
    part.m_angle += angle;
    return part;
}

Part Part::Lit(double materialGrey, double openingGrey) const {
    Part part = *this;
    part.m_materialGrey = materialGrey;
    part.m_openingGrey = openingGrey;
    return part;
}

Part Part::Relit(double gain, double onMaterial, double onOpenings) const {
    Part part = *this;
    part.m_materialGrey = m_materialGrey * gain + onMaterial;
    part.m_openingGrey = m_openingGrey * gain + onOpenings;
    for (Shape& shape : part.m_shapes) {
        // Only greys set by Shaded need this; other shapes follow the two part-wide greys. With a
        // gain of 0.5 and 10 on material, a material grey of 100 becomes 60.
        if (shape.grey)
            shape.grey = *shape.grey * gain + (shape.isMaterial ? onMaterial : onOpenings);
    }
    return part;
}

double Part::GreyOf(const Shape& shape) const {
    return shape.grey.value_or(shape.isMaterial ? m_materialGrey : m_openingGrey);
}

double Part::BackgroundGrey() const {
    return IsEndless() ? m_materialGrey : m_openingGrey;
}

PartPoint Part::FromMachine(PartPoint machine) const {
    // Undoes ToMachine in reverse order: the shift comes off before the turn.
    return (machine - m_origin).Turned(-m_angle);
}

PartPoint Part::ToMachine(PartPoint own) const {
    return m_origin + own.Turned(m_angle);
}

std::optional<double> Part::HeightAt(PartPoint machine) const {
    const PartPoint own = FromMachine(machine);
    // Newest first, and the first shape that holds the point decides.
    for (const Shape& shape : m_shapes | std::views::reverse) {
        // A clearance of exactly 0 still belongs to the shape.
        if (shape.silhouette->Clearance(own) > 0)
            continue;
        // An opening ends the search, so material added earlier does not show through it.
        if (!shape.isMaterial)
            return std::nullopt;
        const double fromCentre = (own - shape.domeCentre).Length();
        // The height of a sphere above its middle: with radius 5 and 3 from the centre it is 4. At
        // or beyond the radius it is 0, which keeps the root from going negative.
        const double rise = shape.domeRadius > fromCentre
                                ? std::sqrt(std::pow(shape.domeRadius, 2) - fromCentre * fromCentre)
                                : 0.0;
        return HeightOf(shape) + rise;
    }
    // Reads the first shape, so an endless part must have at least one.
    return IsEndless() ? std::optional{HeightOf(m_shapes.front())} : std::nullopt;
}

}  // namespace kep
