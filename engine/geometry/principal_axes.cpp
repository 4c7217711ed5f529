#include "engine/geometry/principal_axes.h"

#include "engine/geometry/degeneracy.h"

#include <Eigen/Core>
#include <Eigen/Jacobi>
#include <Eigen/SVD>

#include <cmath>

namespace kep {
namespace {

/// The R of a QR factorisation of the centred points, built a point at a time. It has their
/// singular values and vectors, without the squared condition number of a covariance matrix.
Eigen::Matrix3d TriangularFactor(std::span<const CDPoint> points, const CDPoint& centroid) {
    constexpr Eigen::Index kNewRow = 3;
    Eigen::Matrix<double, 4, 3> rows = Eigen::Matrix<double, 4, 3>::Zero();
    for (const CDPoint& p : points) {
        rows.row(kNewRow) << p.x - centroid.x, p.y - centroid.y, p.z - centroid.z;
        for (Eigen::Index column = 0; column < 3; ++column) {
            Eigen::JacobiRotation<double> rotation;
            rotation.makeGivens(rows(column, column), rows(kNewRow, column));
            rows.applyOnTheLeft(column, kNewRow, rotation.adjoint());
        }
    }
    return rows.topRows<3>();
}

}  // namespace

PrincipalAxes FindPrincipalAxes(std::span<const CDPoint> points) {
    PrincipalAxes found;
    found.centroid = Centroid(points);
    if (!std::isfinite(found.centroid.Length()))
        return found;

    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(TriangularFactor(points, found.centroid),
                                                Eigen::ComputeFullV);
    // Coordinates round in proportion to their size, however small the shape that they describe.
    const double size = found.centroid.Length() * std::sqrt(static_cast<double>(points.size())) +
                        svd.singularValues()(0);
    Eigen::Index column = 0;
    for (CDPoint& axis : found.axis) {
        const auto direction = svd.matrixV().col(column);
        axis = {direction.x(), direction.y(), direction.z()};
        if (svd.singularValues()(column) > kDegenerateRatio * size)
            ++found.rank;
        ++column;
    }
    return found;
}

}  // namespace kep
