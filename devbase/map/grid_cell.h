// Bilinear interpolation of the error between four nodes of a calibration grid.
#pragma once

#include "devbase/map/node.h"

namespace kep {

struct GridCell {
    CNode n00;  ///< The corner with the lowest indices; the digits are the column and the row.
    CNode n10;
    CNode n01;
    CNode n11;

    /// A cell without width or height interpolates nothing.
    bool IsDegenerate() const;

    /// Nominal minus actual at (x, y), which may lie outside the cell.
    double ErrorX(double x, double y) const;
    double ErrorY(double x, double y) const;
};

}  // namespace kep
