// The figure of an Arc tool: a band between two concentric arcs. Pixels are taken as square.
#pragma once

#include <array>
#include <optional>

#include "engine/tools/base/tool_parameters.h"

namespace kep {

struct ArcBand {
    explicit ArcBand(const CTool& arc);

    double Middle() const { return (angles.start + angles.end) / 2; }
    Point At(int radius, double direction) const;
    std::array<Point, 4> Corners() const;
    /// Generous: it may take in up to ten degrees beyond the end.
    Rect Bounds() const;
    /// Whether a point lies between the two circles, and within the bounds.
    bool Contains(Point point) const;
    /// The first border that the bounds cross.
    ImageBorder CrossedBorder(Size image) const;

    Point center;
    int inner;
    int outer;
    ToolAngles angles;
};

/// The extent, counter-clockwise about `center`, that runs from one end to the other through `via`.
ToolAngles ExtentThrough(EdgeStruct center, Point oneEnd, Point via, Point otherEnd);

}  // namespace kep
