/*
 * Offers small numerical helpers: angles, the vertex of a parabola, matrix and vector products,
 * and sorting. The products come down to Dot, and a product of two vectors is run as an array with
 * a single row. The sorts share two templates, one for keys alone and one that carries a companion
 * array along. The typed exports for products and sorts just pick the element types.
 */
#include "grx/core/numerics.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <span>
#include <utility>
#include <vector>

#include "grx/api/numerics.h"
#include "grx/core/boundary.h"

namespace kep::grx {
namespace {

/// Integers wrap on overflow.
template <class T, class Element>
T Dot(const T* p, Element q, int n) {
    using Sum = std::conditional_t<std::is_integral_v<T>, unsigned, T>;
    // Unsigned sums make the wrap well defined, which signed overflow is not. `q` is a function
    // from index to element, so that a column of a table serves as well as a vector. With n of 0
    // or less the result is 0.
    Sum sum = 0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<Sum>(p[i]) * static_cast<Sum>(q(i));
    return static_cast<T>(sum);
}

template <class T>
int ArrayByArray(T** a, T** b, T** product, int rows, int n) {
    return Run([&] {
        // `a` is rows by n and `b` is n by n. The product needs storage of its own, as both are
        // still read after its first element is written.
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < n; ++column)
                product[row][column] = Dot(
                    a[row], [&](int i) { return b[i][column]; }, n);
        }
    });
}

template <class T>
int ArrayByVector(T** a, const T* v, T* product, int rows, int n) {
    return Run([&] {
        for (int row = 0; row < rows; ++row)
            product[row] = Dot(
                a[row], [&](int i) { return v[i]; }, n);
    });
}

// A total order, so that a key that is not a number cannot lead the sort out of its array.
constexpr auto kAscending = [](auto a, auto b) { return std::strong_order(a, b) < 0; };

template <class Key>
int Sort(int n, Key* keys) {
    // A negative n would put the end before the beginning, so it counts as 0. Among float keys, -0
    // sorts before +0.
    return Run([&] { std::sort(keys, keys + std::max(n, 0), kAscending); });
}

template <class Key, class Companion>
int Sort(int n, Key* keys, Companion* companions) {
    return Run([&] {
        // The pairs are sorted apart from the caller's arrays, so running out of memory here
        // leaves those unchanged.
        std::vector<std::pair<Key, Companion>> pairs;
        for (int i = 0; i < n; ++i)
            pairs.emplace_back(keys[i], companions[i]);
        // Stable, so companions of equal keys keep their order: keys 3, 1, 3 with 10, 20, 30
        // become 1, 3, 3 with 20, 10, 30.
        std::ranges::stable_sort(pairs, kAscending, &std::pair<Key, Companion>::first);
        for (int i = 0; i < n; ++i)
            std::tie(keys[i], companions[i]) = pairs[i];
    });
}

}  // namespace

float NormalizeAngle2Pi(float angle) {
    // Both ends are kept, so 2 pi stays 2 pi, while 4 pi goes on to fmod and comes out near 0.
    if (angle >= 0 && angle <= 2 * kPi)
        return angle;
    angle = std::fmod(angle, 2 * kPi);
    // fmod keeps the sign of its first argument, so -pi / 2 is still negative here and one full
    // turn makes it 3 pi / 2.
    return angle < 0 ? angle + 2 * kPi : angle;
}

float NormalizeAnglePi(float angle) {
    angle = NormalizeAngle2Pi(angle);
    // Directions half a turn apart become one: 3 pi / 2 gives pi / 2. One subtraction is enough
    // after the call above, and an input of 2 pi ends up as pi, not 0.
    return angle >= kPi ? angle - kPi : angle;
}

// By divided differences, which unlike the 3 by 3 system keep their digits far from x = 0.
std::optional<float> Vertex(GRX_POINT a, GRX_POINT b, GRX_POINT c) {
    // Two points with the same x would make a slope or the curvature divide by zero.
    Require(a.x != b.x && b.x != c.x && a.x != c.x, GRX_SINGULAR_MATRIX);
    const auto slope = [](GRX_POINT from, GRX_POINT to) {
        return (double{to.y} - from.y) / (double{to.x} - from.x);
    };
    const double curvature = (slope(b, c) - slope(a, b)) / (double{c.x} - a.x);
    // Points on a straight line, or very nearly, have no vertex.
    if (std::abs(curvature) < kTiny)
        return std::nullopt;
    // With s the first slope and c the curvature, the parabola is a.y + s(x - a.x) + c(x - a.x)(x
    // - b.x), and its derivative is zero here. Through (0, 0), (1, 3) and (2, 4), s = 3 and c =
    // -1, so x = (0 + 1 + 3) / 2 = 2. The sign of c is not looked at, so a lowest point is
    // returned in the same way.
    return static_cast<float>((double{a.x} + b.x - slope(a, b) / curvature) / 2);
}

}  // namespace kep::grx

using namespace kep::grx;

int GRX_ConvertDegreesToRadians(float degrees, float* radians) {
    return Run([&] { Deref(radians) = degrees * kRadiansPerDegree; });
}

int GRX_ConvertRadiansToDegrees(float radians, float* degrees) {
    return Run([&] { Deref(degrees) = radians * 57.295776F; });
}

float GRX_FindMaxOf2DFunctUsingQuadInterpol(float x1, float f1, float x2, float f2, float x3,
                                            float f3, int* error) {
    std::optional<float> vertex;
    const int code = Run([&] { vertex = Vertex({x1, f1}, {x2, f2}, {x3, f3}); });
    // A straight line is not a failure but has no answer: 0 is returned and the caller's error
    // variable stays as it was.
    if (code != GRX_OK || vertex)
        Report(error, code);
    return vertex.value_or(0.0F);
}

int GRX_MultiplyFloatArrayByArray(float** a, float** b, float** product, int rows, int n) {
    return ArrayByArray(a, b, product, rows, n);
}

int GRX_MultiplyIntArrayByArray(int** a, int** b, int** product, int rows, int n) {
    return ArrayByArray(a, b, product, rows, n);
}

int GRX_MultiplyFloatArrayByVector(float** a, float* v, float* product, int rows, int n) {
    return ArrayByVector(a, v, product, rows, n);
}

int GRX_MultiplyIntArrayByVector(int** a, int* v, int* product, int rows, int n) {
    return ArrayByVector(a, v, product, rows, n);
}

int GRX_MultiplyFloatVectorByVector(float* p, float* q, float* product, int n) {
    // The address of `p` serves as a table of one row, so `product` receives a single value.
    return ArrayByVector(&p, q, product, 1, n);
}

int GRX_MultiplyIntVectorByVector(int* p, int* q, int* product, int n) {
    return ArrayByVector(&p, q, product, 1, n);
}

int GRX_QuickSortF(int n, float* keys) {
    return Sort(n, keys);
}

int GRX_QuickSortI(int n, int* keys) {
    return Sort(n, keys);
}

int GRX_QuickSortFF(int n, float* keys, float* companions) {
    return Sort(n, keys, companions);
}

int GRX_QuickSortFI(int n, float* keys, int* companions) {
    return Sort(n, keys, companions);
}

int GRX_QuickSortIF(int n, int* keys, float* companions) {
    return Sort(n, keys, companions);
}

int GRX_QuickSortII(int n, int* keys, int* companions) {
    return Sort(n, keys, companions);
}
