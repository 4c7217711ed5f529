/*
 * Turns an insert into a plane matrix with a shift, and a height scale with its own shift, then
 * puts points and figures through them. The constructor works out the coefficients once, and
 * Within folds a nested placement into the one around it. Place sends a figure's points through
 * Apply and derives an arc's radius and angles from the matrix itself, since angles can't be
 * shifted like points.
 */
#include "cad/dxf_placement.h"

#include <cmath>
#include <numbers>

namespace kep {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

}  // namespace

// The matrix scales first and turns afterwards. The base point goes through it and is subtracted,
// so that it lands on the insert's point: with scale 2, 90 degrees, base (1, 0) and point (5, 5),
// the shift is (5, 3) and the base comes to (5, 5).
DxfPlacement::DxfPlacement(const Insert& insert) {
    const double c = std::cos(insert.degrees * kDegree);
    const double s = std::sin(insert.degrees * kDegree);
    const auto& [sx, sy, sz] = insert.scale;
    m_linear = {{{c * sx, -s * sy}, {s * sx, c * sy}}};
    // An array's columns and rows run along the block's turned axes.
    const double across = insert.column * insert.columnSpacing;
    const double up = insert.row * insert.rowSpacing;
    const auto& [bx, by, bz] = insert.base;
    // The array's offset is turned but not multiplied by sx or sy.
    m_shift = {insert.at[0] + c * across - s * up - (m_linear[0][0] * bx + m_linear[0][1] * by),
               insert.at[1] + s * across + c * up - (m_linear[1][0] * bx + m_linear[1][1] * by)};
    m_heightScale = sz;
    m_heightShift = insert.at[2] - sz * bz;
}

// This placement acts first and `outer` second, so the factors can't be swapped. Heights 2z + 1
// within 3z + 4 become 6z + 7.
DxfPlacement DxfPlacement::Within(const DxfPlacement& outer) const {
    DxfPlacement both;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            both.m_linear[row][column] = outer.m_linear[row][0] * m_linear[0][column] +
                                         outer.m_linear[row][1] * m_linear[1][column];
        both.m_shift[row] = outer.m_linear[row][0] * m_shift[0] +
                            outer.m_linear[row][1] * m_shift[1] + outer.m_shift[row];
    }
    both.m_heightScale = outer.m_heightScale * m_heightScale;
    both.m_heightShift = outer.m_heightScale * m_heightShift + outer.m_heightShift;
    return both;
}

// Compares exactly: a turn of 360 degrees leaves a tiny sine and takes the general path.
bool DxfPlacement::IsIdentity() const {
    return m_linear == DxfPlacement{}.m_linear && m_shift == DxfPlacement{}.m_shift &&
           m_heightScale == 1 && m_heightShift == 0;
}

Coordinates DxfPlacement::Apply(const Coordinates& point) const {
    const auto& [x, y, z] = point;
    return {m_linear[0][0] * x + m_linear[0][1] * y + m_shift[0],
            m_linear[1][0] * x + m_linear[1][1] * y + m_shift[1],
            m_heightScale * z + m_heightShift};
}

std::optional<CEntity> DxfPlacement::Place(const CEntity& figure) const {
    if (IsIdentity())
        return figure;
    CEntity placed = figure;
    if (figure.m_wType == EntityType::Line) {
        SetCoordinates(placed, kLineStartValue, Apply(CoordinatesAt(figure, kLineStartValue)));
        SetCoordinates(placed, kLineEndValue, Apply(CoordinatesAt(figure, kLineEndValue)));
        return placed;
    }
    SetCoordinates(placed, kCentreValue, Apply(CoordinatesAt(figure, kCentreValue)));
    if (figure.m_wType != EntityType::Circle && figure.m_wType != EntityType::Arc)
        return placed;

    // A circle stays round where both of the block's axes keep their length and stay square.
    const double xLength = std::hypot(m_linear[0][0], m_linear[1][0]);
    const double yLength = std::hypot(m_linear[0][1], m_linear[1][1]);
    const double across = m_linear[0][0] * m_linear[0][1] + m_linear[1][0] * m_linear[1][1];
    constexpr double kRound = 1e-9;
    if (std::abs(xLength - yLength) > kRound * xLength || std::abs(across) > kRound * xLength ||
        !(xLength > 0))
        return std::nullopt;
    placed.m_fValue[kRadiusValue] = Narrow(figure.m_fValue[kRadiusValue] * xLength);
    if (figure.m_wType == EntityType::Circle)
        return placed;

    // Mirrored, the arc runs the other way round: from where its end comes to, as far as before.
    const double start = figure.m_fValue[kStartAngleValue];
    const double end = figure.m_fValue[kEndAngleValue];
    // An arc whose end is below its start passes through zero: 350 to 10 degrees sweeps 20.
    const double sweep = end - start + (end < start ? 2 * std::numbers::pi : 0);
    const bool mirrored = m_linear[0][0] * m_linear[1][1] - m_linear[0][1] * m_linear[1][0] < 0;
    const double from = mirrored ? end : start;
    // Turns the direction only, without the shift. Mirrored in x, an arc from 0 to 90 degrees
    // starts where its end comes to, at 90, and ends at 180.
    const double turned =
        std::atan2(m_linear[1][0] * std::cos(from) + m_linear[1][1] * std::sin(from),
                   m_linear[0][0] * std::cos(from) + m_linear[0][1] * std::sin(from));
    placed.m_fValue[kStartAngleValue] = Narrow(turned);
    placed.m_fValue[kEndAngleValue] = Narrow(turned + sweep);
    return placed;
}

}  // namespace kep
