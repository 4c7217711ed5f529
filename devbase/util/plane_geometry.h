// The little plane geometry that drawing and the devices need.
#pragma once

#include <optional>

namespace kep {

struct DPOINT {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// Turns (x, y) about (cx, cy) by `angle` radians, then divides the Y offset by the pixel aspect
/// `ratio`. The integer form truncates the offsets toward the centre.
void transform(int& x, int& y, int cx, int cy, double angle, double ratio);
void transform(double& x, double& y, double cx, double cy, double angle, double ratio);

/// Where the lines a x + b y + c = 0 cross; nothing when they are parallel.
std::optional<DPOINT> line_intersect_point(double a1, double b1, double c1, double a2, double b2,
                                           double c2);

/// The turn at `vertex` from the ray through `from` to the ray through `to`, between -2 pi and
/// 2 pi. Nothing when either ray has no extent in X.
std::optional<double> three_point_angle(const DPOINT& from, const DPOINT& vertex, const DPOINT& to);

}  // namespace kep
