#include "devbase/map/grid_cell.h"

#include "devbase/util/constants.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

/// The nominal distances from the first corner: along its sides, and to the opposite corner.
struct Spans {
    explicit Spans(const GridCell& cell)
        : x{cell.n10.nominalX - cell.n00.nominalX},
          y{cell.n01.nominalY - cell.n00.nominalY},
          acrossX{cell.n11.nominalX - cell.n00.nominalX},
          acrossY{cell.n11.nominalY - cell.n00.nominalY} {}

    double x, y, acrossX, acrossY;
};

double Interpolate(const GridCell& cell, double (CNode::*error)() const, double x, double y) {
    const Spans span{cell};
    const double e00 = (cell.n00.*error)();
    const double e10 = (cell.n10.*error)();
    const double e01 = (cell.n01.*error)();
    const double e11 = (cell.n11.*error)();
    const double u = x - cell.n00.nominalX;
    const double v = y - cell.n00.nominalY;
    const double twist = (e11 + e00 - e10 - e01) * u / (span.acrossX * span.acrossY);
    return e00 + (e10 - e00) * u / span.x + ((e01 - e00) / span.y + twist) * v;
}

}  // namespace

bool GridCell::IsDegenerate() const {
    const Spans span{*this};
    return std::min({std::abs(span.x), std::abs(span.y), std::abs(span.acrossX),
                     std::abs(span.acrossY)}) < kNearZero;
}

double GridCell::ErrorX(double x, double y) const {
    return Interpolate(*this, &CNode::ErrorX, x, y);
}

double GridCell::ErrorY(double x, double y) const {
    return Interpolate(*this, &CNode::ErrorY, x, y);
}

}  // namespace kep
