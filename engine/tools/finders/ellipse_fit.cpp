/*
 * Fits an ellipse in two stages: linear least squares gives a starting shape, and a descent then
 * moves it towards smaller distances from the points. `FitEdgeEllipse` scales and centres the
 * points, `Estimate` solves for the centre and then for the shape about it, `Descend` adjusts the
 * five parameters, and `EllipseOf` turns them into axes and an angle before the mean is added
 * back. A stage that fails ends the fit with none.
 */
#include "engine/tools/finders/edge_fit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numbers>
#include <numeric>

namespace kep {
namespace {

// One more than the five unknowns of the conic in `EstimateCenter`, which five points could meet
// exactly.
constexpr std::size_t kFewestPoints = 6;
constexpr int kDescentSteps = 50;
constexpr int kTrialsPerStep = 5;

template <std::size_t N>
using Vector = std::array<double, N>;

/// The normal equations of a linear least-squares problem in N unknowns.
template <std::size_t N>
class NormalEquations {
public:
    // Adds one equation, basis times unknowns = target, to the sums. The last column holds the
    // right-hand side.
    void Add(const Vector<N>& basis, double target) {
        for (std::size_t row = 0; row < N; ++row) {
            for (std::size_t column = 0; column < N; ++column)
                m_rows[row][column] += basis[row] * basis[column];
            m_rows[row][N] += basis[row] * target;
        }
    }

    /// Gauss-Jordan elimination with full pivoting.
    std::optional<Vector<N>> Solve() && {
        // One flag serves for both row and column, because each pivot row is moved to the index of
        // its unknown. Row i therefore ends up holding the value of unknown i. The elimination
        // destroys the sums, hence the call on an rvalue.
        std::array<bool, N> solved{};
        for (std::size_t pass = 0; pass < N; ++pass) {
            const auto [row, unknown] = FindPivot(solved);
            // A zero pivot means that the equations do not determine the unknowns. An unknown
            // already solved comes back only when no entry compares as a number: `FindPivot` then
            // returns its initial {0, 0}.
            if (solved[unknown] || m_rows[row][unknown] == 0.0)
                return std::nullopt;
            solved[unknown] = true;
            std::swap(m_rows[row], m_rows[unknown]);
            Eliminate(unknown);
        }
        Vector<N> solution{};
        std::ranges::transform(m_rows, solution.begin(), [](const auto& row) { return row[N]; });
        return solution;
    }

private:
    std::pair<std::size_t, std::size_t> FindPivot(const std::array<bool, N>& solved) const {
        std::pair<std::size_t, std::size_t> pivot;
        double largest = 0.0;
        for (std::size_t row = 0; row < N; ++row) {
            for (std::size_t column = 0; column < N; ++column) {
                if (!solved[row] && !solved[column] && std::abs(m_rows[row][column]) >= largest) {
                    largest = std::abs(m_rows[row][column]);
                    pivot = {row, column};
                }
            }
        }
        return pivot;
    }

    void Eliminate(std::size_t unknown) {
        // Copied, because the division below changes the pivot element itself to 1.
        const double pivot = m_rows[unknown][unknown];
        for (double& element : m_rows[unknown])
            element /= pivot;
        for (std::size_t row = 0; row < N; ++row) {
            // The factor is read before the row changes, and is 0 for the pivot row so that it
            // does not cancel itself.
            const double factor = row == unknown ? 0.0 : m_rows[row][unknown];
            for (std::size_t column = 0; column <= N; ++column)
                m_rows[row][column] -= factor * m_rows[unknown][column];
        }
    }

    std::array<Vector<N + 1>, N> m_rows{};
};

/// The centre (x, y), then a, b, c of the triangular factor of the ellipse's quadratic form:
/// (a u + b v)^2 + (c v)^2 = 1, with u and v measured from the centre. Any values give an ellipse.
using Parameters = Vector<5>;

/// A symmetric 2 x 2 matrix.
struct QuadraticForm {
    double uu;
    double uv;
    double vv;

    EdgeStruct Times(EdgeStruct p) const { return {uu * p.x + uv * p.y, uv * p.x + vv * p.y}; }
};

double Dot(EdgeStruct a, EdgeStruct b) {
    return a.x * b.x + a.y * b.y;
}

QuadraticForm FormOf(const Parameters& parameters) {
    const auto [x, y, a, b, c] = parameters;
    // Multiplied out, (a u + b v)^2 + (c v)^2 is a^2 u^2 + 2ab uv + (b^2 + c^2) v^2, and a
    // symmetric matrix holds half of the mixed term.
    return {a * a, a * b, b * b + c * c};
}

/// Of the best conic x^2 + A y^2 + B xy + C x + D y + E = 0.
std::optional<EdgeStruct> EstimateCenter(std::span<const EdgeStruct> points) {
    NormalEquations<5> equations;
    for (const auto [x, y] : points)
        equations.Add({y * y, x * y, x, y, 1.0}, -x * x);
    const auto conic = std::move(equations).Solve();
    if (!conic)
        return std::nullopt;
    const auto [a, b, c, d, e] = *conic;
    const double h = b / 2;
    // Zero here marks a parabola, which has no centre, and would divide by zero below.
    if (h * h - a == 0.0)
        return std::nullopt;
    // The centre is where both partial derivatives of the conic vanish. For x^2 + 4y^2 - 2x - 16y
    // + 13 = 0, h is 0, y = -16 / -8 = 2 and x = 2 / 2 = 1.
    const double y = (d - h * c) / (2 * h * h - 2 * a);
    return EdgeStruct{-c / 2 - y * h, y};
}

std::optional<Parameters> Estimate(std::span<const EdgeStruct> points) {
    const auto center = EstimateCenter(points);
    if (!center)
        return std::nullopt;
    NormalEquations<3> equations;
    for (const EdgeStruct point : points) {
        const auto [u, v] = point - *center;
        equations.Add({u * u, u * v, v * v}, 1.0);
    }
    const auto form = std::move(equations).Solve();
    if (!form)
        return std::nullopt;
    const auto [alpha, beta, gamma] = *form;
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(alpha > 0.0))
        return std::nullopt;
    // Splits the form into its triangular factor, which exists only for an ellipse: alpha 0.25,
    // beta 0.2 and gamma 1.04 give a = 0.5, b = 0.2 and c = sqrt(1.04 - 0.04) = 1. Other conics
    // fail one of the two tests.
    const double a = std::sqrt(alpha);
    const double b = beta / 2 / a;
    if (!(gamma - b * b > 0.0))
        return std::nullopt;
    return Parameters{center->x, center->y, a, b, std::sqrt(gamma - b * b)};
}

/// The sum of the squared distances to first order: F^2 / |grad F|^2, with F = p'Qp - 1.
/// Negative when a point lies on the centre, where that is undefined.
double Cost(std::span<const EdgeStruct> points, const Parameters& parameters) {
    const QuadraticForm form = FormOf(parameters);
    double sum = 0.0;
    for (const EdgeStruct point : points) {
        const EdgeStruct p = point - EdgeStruct{parameters[0], parameters[1]};
        const EdgeStruct normal = form.Times(p);
        const double f = Dot(p, normal) - 1.0;
        const double g = Dot(normal, normal);
        if (g == 0.0)
            return -1.0;
        sum += f * f / g;
    }
    // The gradient of F is 2Qp, so its square is 4g; the common 4 is divided out here. For a
    // circle of radius 2 and a point 3 from its centre, f is 1.25 and g 0.5625, giving 0.69, the
    // square of 0.83 where the true distance is 1.
    return sum / 4;
}

Parameters CostGradient(std::span<const EdgeStruct> points, const Parameters& parameters) {
    const auto [x, y, a, b, c] = parameters;
    const QuadraticForm form = FormOf(parameters);
    // The derivatives of `FormOf` by a, b and c, in that order; they change together with it.
    const QuadraticForm formDerivatives[] = {{2 * a, b, 0.0}, {0.0, a, 2 * b}, {0.0, 0.0, 2 * c}};

    Parameters gradient{};
    for (const EdgeStruct point : points) {
        const EdgeStruct p = point - EdgeStruct{x, y};
        const EdgeStruct normal = form.Times(p);
        const double f = Dot(p, normal) - 1.0;
        const double g = Dot(normal, normal);
        const auto derivative = [&](double df, double dg) {
            // The quotient rule for f^2 / (4g). It divides by g without a test, because `Descend`
            // has `Cost` refuse points on the centre first.
            return (2 * f * g * df - f * f * dg) / (4 * g * g);
        };

        const EdgeStruct turned = form.Times(normal);
        // Moving the centre moves p the opposite way, hence the minus signs.
        gradient[0] += derivative(-2 * normal.x, -2 * turned.x);
        gradient[1] += derivative(-2 * normal.y, -2 * turned.y);
        for (std::size_t i = 0; i < std::size(formDerivatives); ++i) {
            const EdgeStruct change = formDerivatives[i].Times(p);
            gradient[2 + i] += derivative(Dot(p, change), 2 * Dot(normal, change));
        }
    }
    return gradient;
}

Parameters Moved(Parameters parameters, double distance, const Parameters& direction) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] += distance * direction[i];
    return parameters;
}

/// Lengthens a step that lowers the cost, or shortens one that does not, while that helps.
Parameters SearchAlong(std::span<const EdgeStruct> points, const Parameters& from, double cost,
                       const Parameters& step) {
    double previous = Cost(points, Moved(from, 1.0, step));
    // Thirds are tried if the full step does not lower the cost, fivefold lengths if it does. When
    // lengths 5 and 25 each improve and 125 does not, 25 is used.
    const double factor = previous >= cost ? 0.3333 : 5.0;
    double best = 1.0;
    double length = 1.0;
    for (int trial = 0; trial < kTrialsPerStep; ++trial) {
        best = length;
        length *= factor;
        const double tried = Cost(points, Moved(from, length, step));
        if (!(tried < previous))
            break;
        previous = tried;
    }
    return Moved(from, best, step);
}

std::optional<Parameters> Descend(std::span<const EdgeStruct> points, Parameters parameters) {
    for (int i = 1; i <= kDescentSteps; ++i) {
        const double cost = Cost(points, parameters);
        // Refuses both the -1 of `Cost` and a cost that is not a number.
        if (!(cost >= 0.0))
            return std::nullopt;
        const Parameters gradient = CostGradient(points, parameters);
        const double slope =
            std::inner_product(gradient.begin(), gradient.end(), gradient.begin(), 0.0);
        // Moving against the gradient by cost / slope would remove the whole cost if it fell
        // linearly; the share takes a small part of that, from 0.0001 at the first step to
        // 0.000051 at the last, and `SearchAlong` stretches it. The 0.1 keeps the division finite
        // where the gradient vanishes.
        const double share = (i + 1.0) / i / 20000;
        const Parameters step = Moved({}, -cost * share / (slope + 0.1), gradient);
        parameters = SearchAlong(points, parameters, cost, step);
    }
    return parameters;
}

EdgeEllipse EllipseOf(const Parameters& parameters) {
    const auto [a, b, c] = FormOf(parameters);
    // The eigenvalues of the form are (a + c - r) / 2 and (a + c + r) / 2, and each half axis is
    // one over the root of its eigenvalue, so the smaller one gives the major axis. With 0.25, 0
    // and 1, r is 0.75 and the half axes are 2 and 1.
    const double r = std::sqrt((a - c) * (a - c) + 4 * b * b);
    double angle = 0.0;
    // Each branch adds r to a difference that is not negative, so nothing cancels. For a = c = 0.5
    // and b = -0.3, r is 0.6, the arc tangent of -1 is -pi/4 and the angle 3 pi/4. A circle gets
    // 0.
    if (a > c)
        angle = std::numbers::pi / 2 - std::atan(2 * b / (a - c + r));
    else if (b != 0.0)
        angle = std::numbers::pi / 2 - std::atan((c - a + r) / (2 * b));
    return {.center = {parameters[0], parameters[1]},
            .major = 1 / std::sqrt((a + c - r) / 2),
            .minor = 1 / std::sqrt((a + c + r) / 2),
            .angle = angle};
}

}  // namespace

std::optional<EdgeEllipse> FitEdgeEllipse(std::span<const EdgeStruct> points, double ratio) {
    // What admits no circle lies in a row, and leaves only rounding errors to pivot on.
    if (points.size() < kFewestPoints || !FitEdgeCircle(points, ratio))
        return std::nullopt;

    // The normal equations hold fourth powers: far from the origin they would lose the shape.
    std::vector<EdgeStruct> centered(points.begin(), points.end());
    // Scaling comes before the mean is taken, so that the mean added back at the end is in the
    // same units as the centre.
    for (EdgeStruct& point : centered)
        point.y *= ratio;
    const EdgeStruct mean = MeanOf(centered);
    for (EdgeStruct& point : centered)
        point = point - mean;

    const auto estimate = Estimate(centered);
    const auto refined = estimate ? Descend(centered, *estimate) : std::nullopt;
    if (!refined)
        return std::nullopt;
    EdgeEllipse ellipse = EllipseOf(*refined);
    ellipse.center += mean;
    // An eigenvalue of zero, or one that rounding makes negative, leaves no finite major axis.
    return std::isfinite(ellipse.major) ? std::optional{ellipse} : std::nullopt;
}

}  // namespace kep
