// Exact shapes, placed far from the origin, to fit and to compare with.
#pragma once

#include "devbase/util/constants.h"
#include "engine/geometry/point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kep {

inline constexpr CDPoint kFarAway{812.5, -640.25, 307.75};

inline testing::AssertionResult IsAt(const CDPoint& p, const CDPoint& expected,
                                     double tolerance = 1e-12) {
    if ((p - expected).Length() <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ", " << p.z << ") is off by " << (p - expected).Length();
}

/// `count` points of a circle about `axis`, over `sweep` radians from `start`.
inline std::vector<CDPoint> Ring(const CDPoint& centre, const CDPoint& axis, double radius,
                                 int count, double start = 0, double sweep = kTwoPi) {
    const CDPoint u = Normalized(Cross(axis, {0.3, -0.8, 0.52}));
    const CDPoint v = Cross(Normalized(axis), u);
    std::vector<CDPoint> points;
    for (int i = 0; i < count; ++i) {
        const double angle = start + sweep * i / count;
        points.push_back(centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle)));
    }
    return points;
}

}  // namespace kep
