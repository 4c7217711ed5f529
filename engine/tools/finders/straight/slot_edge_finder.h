// Finds the four sides of an upright rectangular slot.
//
// The record's sizes are half the slot's extents along x and y. Its pole is half the length of the
// scan lines, which run inwards, or outwards with the scan sign.
#pragma once

#include <optional>
#include <vector>

#include "engine/tools/finders/straight/line_edge_finder.h"

namespace kep {

class CSlotEdgeFinder : public CLineEdgeFinder {
public:
    using CLineEdgeFinder::CLineEdgeFinder;

    /// The record gets the points of all sides, the corners, their mean as its centre, and as its
    /// results the width along x, the width along y and the area. False when a side is missing.
    bool FindEdges();

private:
    struct Side {
        EdgeLine line;
        EdgeStruct center;
    };

    /// Adds the side's points to `points`.
    std::optional<Side> FindSide(Point center, int halfSide, double outwards,
                                 std::vector<EdgeStruct>& points);
};

}  // namespace kep
