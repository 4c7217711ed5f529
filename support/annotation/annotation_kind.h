// The shapes of the annotations that the operator draws over the image.
#pragma once

#include <cstdint>

namespace kep {

/// The shape of an annotation; the values are the image view's drawing tools.
enum class AnnotationKind : std::uint16_t {
    None,
    Text,
    Line,
    Rectangle,
    FilledRectangle,
    Circle,
    FilledCircle,
    Ellipse,
    FilledEllipse,
    Polygon,
    FilledPolygon,
    Curve,
    Arrow,
};

/// Drawn through a point for each press, and closed by a double click, in place of by a drag.
constexpr bool CollectsPoints(AnnotationKind kind) {
    return kind == AnnotationKind::Polygon || kind == AnnotationKind::FilledPolygon ||
           kind == AnnotationKind::Curve;
}

}  // namespace kep
