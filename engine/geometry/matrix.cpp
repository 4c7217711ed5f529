/*
 * Multiplies, inverts and applies 3 x 3 rotations, with the transpose standing in for the inverse,
 * so the rows must stay orthonormal.
 */
#include "engine/geometry/matrix.h"

#include "platform/archive/archive.h"

#include <cstddef>

namespace kep {

CMatrix CMatrix::operator*(const CMatrix& right) const {
    CMatrix product = *this;
    // A row times `right` equals the transpose of `right` times that row as a column. The product
    // therefore depends on `Inverse` being a plain transpose.
    for (auto& row : product.m)
        right.InverseMultiply(row[0], row[1], row[2]);  // A row times a matrix.
    return product;
}

CMatrix CMatrix::operator/(const CMatrix& right) const {
    return *this * right.Inverse();
}

CMatrix CMatrix::Inverse() const {
    CMatrix transpose;
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            transpose.m[row][column] = m[column][row];
    return transpose;
}

void CMatrix::Multiply(double& x, double& y, double& z) const {
    // The copy is needed because x is overwritten before y and z are worked out.
    const std::array v{x, y, z};
    x = m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2];
    y = m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2];
    z = m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2];
}

void CMatrix::InverseMultiply(double& x, double& y, double& z) const {
    Inverse().Multiply(x, y, z);
}

void CMatrix::Serialize(Archive& archive) {
    archive(m);
}

}  // namespace kep
