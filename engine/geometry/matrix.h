// The rotation of a coordinate frame.
#pragma once

#include <array>

namespace kep {

class Archive;

/// A 3 x 3 rotation whose rows are a frame's axes. Its inverse is its transpose.
class CMatrix {
public:
    using Rows = std::array<std::array<double, 3>, 3>;

    Rows m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    constexpr CMatrix() = default;
    constexpr explicit CMatrix(const Rows& rows) : m(rows) {}

    constexpr bool operator==(const CMatrix&) const = default;
    CMatrix operator*(const CMatrix& right) const;
    /// This times the inverse of `right`.
    CMatrix operator/(const CMatrix& right) const;
    CMatrix Inverse() const;
    void Identity() { *this = {}; }

    void Multiply(double& x, double& y, double& z) const;
    void InverseMultiply(double& x, double& y, double& z) const;

    void Serialize(Archive& archive);
};

}  // namespace kep
