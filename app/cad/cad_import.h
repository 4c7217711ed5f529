// How the figures of an imported drawing become the document's: scaled into inches, numbered in
// the order they are written, and, when asked, visited in bands of distance from the first hole.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "engine/output/draw.h"

namespace kep {

struct CadImportState;

/// Which of the converter's figures are written, and in what shape.
enum class CircleForm {
    Everything,     ///< every figure as it is
    Circles,        ///< circles alone
    ScaledCircles,  ///< circles alone, as ellipses of the two scalings
};

struct ImportRule {
    double divisor = 1;  ///< drawing units per inch
    double scaleX = 1;
    double scaleY = 1;
    CircleForm form = CircleForm::Everything;
    bool sorted = false;
};

/// Drawing units per inch of the unit choice: inches, millimetres, mils, micrometres.
double UnitDivisor(int unit);

/// The form of the circles: with circle-only on, ellipses when the scalings differ from 1 but
/// less than 0.5 from each other, plain circles otherwise.
CircleForm CircleFormOf(bool circleOnly, double scaleX, double scaleY);

/// The band of each figure by its distance |dx| + |dy| from the circle nearest the origin in
/// X + Y: that circle 0, the others 1 to 11. Empty when there is no circle.
std::vector<int> DistanceGroups(std::span<const CEntity> figures);

/// The figures in the order they are written, numbered from 1. Each circle written tells
/// `takeSize` its first radius and its place in the order, and widens the extents.
std::vector<CEntity> ImportFigures(std::span<const CEntity> figures, const ImportRule& rule,
                                   CadImportState& state,
                                   const std::function<void(double, int)>& takeSize);

/// The figure of the drawing list that an imported figure becomes.
CDraw0 DrawingOf(const CEntity& figure);

}  // namespace kep
