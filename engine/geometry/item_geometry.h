// The geometry that a program step holds, read as values. To store one, use its Set... member.
#pragma once

#include "engine/geometry/circle.h"
#include "engine/geometry/line.h"
#include "engine/geometry/line3d.h"
#include "engine/geometry/plane.h"
#include "engine/geometry/point.h"

namespace kep {

CDPoint PointOf(const CItem& item);
CDLine LineOf(const CItem& item);
CDCircle CircleOf(const CItem& item);
CDPlane PlaneOf(const CItem& item);
/// A line in space, or the axis of a cylinder or cone.
CD3Line AxisOf(const CItem& item);

/// The plane that a line, an arc or a measurement is worked in.
ProjectionPlane ProjectionPlaneOf(const CItem& item);
void SetProjectionPlane(CItem& item, ProjectionPlane plane);

}  // namespace kep
