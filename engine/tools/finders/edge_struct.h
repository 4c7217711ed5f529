// An edge point, and the two ways in which a coordinate becomes a whole pixel.
#pragma once

#include "platform/drawing/rect.h"

#include <cmath>
#include <span>

namespace kep {

/// Sub-pixel image coordinates (y downwards), or lengths once a record has been converted.
struct EdgeStruct {
    double x = 0.0;
    double y = 0.0;

    friend constexpr bool operator==(EdgeStruct, EdgeStruct) = default;
    friend constexpr EdgeStruct operator+(EdgeStruct a, EdgeStruct b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr EdgeStruct operator-(EdgeStruct a, EdgeStruct b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr EdgeStruct operator*(double k, EdgeStruct a) { return {k * a.x, k * a.y}; }
    friend constexpr EdgeStruct operator/(EdgeStruct a, double k) { return {a.x / k, a.y / k}; }
    constexpr EdgeStruct& operator+=(EdgeStruct other) { return *this = *this + other; }
};

constexpr EdgeStruct ToEdge(Point pixel) {
    return {static_cast<double>(pixel.x), static_cast<double>(pixel.y)};
}

inline double Distance(EdgeStruct a, EdgeStruct b) {
    const EdgeStruct d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

/// There must be at least one point.
constexpr EdgeStruct MeanOf(std::span<const EdgeStruct> points) {
    EdgeStruct sum;
    for (const EdgeStruct point : points)
        sum += point;
    return sum / static_cast<double>(points.size());
}

/// Towards zero. What is absurdly large or no number at all lands far outside every image.
constexpr int TruncateToPixel(double value) {
    constexpr int kFarOutside = 1 << 28;
    return value > -kFarOutside && value < kFarOutside ? static_cast<int>(value) : -kFarOutside;
}

/// To the nearest; halves go down, so 2.5 gives 2 and -2.5 gives -3.
constexpr int RoundToPixel(double value) {
    const int whole = TruncateToPixel(value);
    const double rest = value - whole;
    return whole + (rest > 0.5) - (rest <= -0.5);
}

constexpr Point TruncateToPixel(EdgeStruct point) {
    return {TruncateToPixel(point.x), TruncateToPixel(point.y)};
}

constexpr Point RoundToPixel(EdgeStruct point) {
    return {RoundToPixel(point.x), RoundToPixel(point.y)};
}

}  // namespace kep
