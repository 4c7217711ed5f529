// A place or a displacement in the plane of a simulated part.
#pragma once

#include <cmath>

namespace kep {

struct PartPoint {
    double x = 0.0;
    double y = 0.0;

    double Length() const { return std::sqrt(x * x + y * y); }
    double Dot(PartPoint other) const { return x * other.x + y * other.y; }
    double Cross(PartPoint other) const { return x * other.y - y * other.x; }
    /// About the origin, from x towards y.
    PartPoint Turned(double angle) const {
        const double cos = std::cos(angle);
        const double sin = std::sin(angle);
        return {x * cos - y * sin, x * sin + y * cos};
    }

    friend bool operator==(PartPoint, PartPoint) = default;
    friend PartPoint operator+(PartPoint a, PartPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend PartPoint operator-(PartPoint a, PartPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend PartPoint operator*(PartPoint a, double factor) { return {a.x * factor, a.y * factor}; }
};

}  // namespace kep
