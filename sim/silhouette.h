// The outlines that parts are made of, each able to say exactly how much of a pixel it covers.
#pragma once

#include "sim/part_point.h"

#include <memory>
#include <vector>

namespace kep {

/// The corners of a polygon in order, either way round.
using Corners = std::vector<PartPoint>;

double AreaOf(const Corners& polygon);

class Silhouette {
public:
    virtual ~Silhouette() = default;

    /// Negative inside. Its size never exceeds the distance to the outline.
    virtual double Clearance(PartPoint point) const = 0;
    /// The area that it has in common with a convex polygon.
    virtual double AreaWithin(const Corners& cell) const = 0;
};

std::shared_ptr<const Silhouette> MakeHalfPlane(PartPoint through, double angle);
std::shared_ptr<const Silhouette> MakePolygon(Corners corners);
std::shared_ptr<const Silhouette> MakeEllipse(PartPoint center, double length, double width,
                                              double angle);
std::shared_ptr<const Silhouette> MakeSlot(PartPoint center, double length, double width,
                                           double angle);

}  // namespace kep
