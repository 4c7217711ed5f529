// Crout's LU decomposition with implicit partial pivoting, and what it solves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "grx/api/numerics.h"
#include "grx/core/boundary.h"

using namespace kep::grx;

namespace {

// A row's scale is one over its largest absolute value: {2, -8, 4} gives 0.125. Pivots are
// compared after scaling, so a row multiplied by a large factor gains nothing by it.
std::vector<float> RowScales(float** a, int n) {
    std::vector<float> scales;
    for (int i = 0; i < n; ++i) {
        const float largest = std::abs(
            *std::ranges::max_element(a[i], a[i] + n, {}, [](float v) { return std::abs(v); }));
        Require(largest > kTiny, GRX_SINGULAR_MATRIX);
        scales.push_back(1 / largest);
    }
    return scales;
}

/// Returns the parity of the row exchanges.
float Decompose(float** a, int n, int* pivots) {
    std::vector<float> scales = RowScales(a, n);
    float parity = 1;
    // Works in place, column by column. Afterwards U lies on and above the diagonal and L below
    // it, with L's diagonal of ones not stored.
    for (int j = 0; j < n; ++j) {
        int pivot = j;
        for (int i = 0; i < n; ++i) {
            // Rows must be taken from the top down, as each uses the finished elements above it in
            // this column.
            for (int k = 0; k < std::min(i, j); ++k)
                a[i][j] -= a[i][k] * a[k][j];
            // Row j is already reduced when the first row below it gets here, so final values are
            // compared. A tie goes to the lower row.
            if (i > j && scales[i] * std::abs(a[i][j]) >= scales[pivot] * std::abs(a[pivot][j]))
                pivot = i;
        }
        if (pivot != j) {
            // Contents are exchanged, not row pointers, and the multipliers of L move along with
            // their row.
            std::swap_ranges(a[j], a[j] + n, a[pivot]);
            // One direction is enough, as later columns do not read scales[j].
            scales[pivot] = scales[j];
            parity = -parity;
        }
        // This records an exchange, not a permutation, so BackSubstitute has to replay the
        // exchanges in the same order.
        pivots[j] = pivot;
        Require(std::abs(a[j][j]) > kTiny, GRX_SINGULAR_MATRIX);
        for (int i = j + 1; i < n; ++i)
            a[i][j] /= a[j][j];
    }
    return parity;
}

// Solves with L from the top, then with U from the bottom, and leaves the answer in `b`. {{0, 2},
// {4, 6}} decomposes into {{4, 6}, {0, 2}} with pivots {1, 1}; b = {2, 10} is exchanged to {10,
// 2}, then b[1] = 2 / 2 = 1 and b[0] = (10 - 6 * 1) / 4 = 1.
void BackSubstitute(const float* const* a, int n, const int* pivots, float* b) {
    for (int i = 0; i < n; ++i) {
        std::swap(b[i], b[pivots[i]]);
        for (int j = 0; j < i; ++j)
            b[i] -= a[i][j] * b[j];
    }
    for (int i = n - 1; i >= 0; --i) {
        for (int j = i + 1; j < n; ++j)
            b[i] -= a[i][j] * b[j];
        // Also reached with a decomposition from the caller, which need not have passed the same
        // test in Decompose.
        Require(std::abs(a[i][i]) > kTiny, GRX_SINGULAR_DECOMPOSITION);
        b[i] /= a[i][i];
    }
}

/// Of a copy of the matrix.
class Decomposition {
public:
    Decomposition(float** matrix, int n) : m_n{n}, m_elements(n), m_pivots(n) {
        for (int i = 0; i < n; ++i) {
            m_elements[i].assign(matrix[i], matrix[i] + n);
            m_rows.push_back(m_elements[i].data());
        }
        m_parity = Decompose(m_rows.data(), n, m_pivots.data());
    }

    void Solve(float* b) const { BackSubstitute(m_rows.data(), m_n, m_pivots.data(), b); }

    float Determinant() const {
        // The parity makes up for the sign that each exchange flips: {{0, 2}, {4, 6}} gives -1 * 4
        // * 2 = -8.
        float product = m_parity;
        for (int i = 0; i < m_n; ++i)
            product *= m_rows[i][i];
        return product;
    }

private:
    int m_n;
    std::vector<std::vector<float>> m_elements;
    // Points into this object's own m_elements, which therefore must not be resized; a copied
    // object would still point into the first one.
    std::vector<float*> m_rows;
    std::vector<int> m_pivots;
    float m_parity;
};

/// False once the correction is too small to be worth another round.
bool Improve(float** a, const Decomposition& lu, const std::vector<float>& b, float* x) {
    const int n = static_cast<int>(b.size());
    std::vector<float> residual(n);
    for (int i = 0; i < n; ++i) {
        // Summed in double, because the residual is a small difference between large terms, whose
        // digits float would lose.
        double sum = -b[i];
        for (int j = 0; j < n; ++j)
            sum += double{a[i][j]} * x[j];
        residual[i] = static_cast<float>(sum);
    }
    lu.Solve(residual.data());
    float correction = 0;
    float size = 0;
    for (int i = 0; i < n; ++i) {
        x[i] -= residual[i];
        correction += std::abs(residual[i]);
        size += std::abs(x[i]);
    }
    // If the solution adds up to 2, a correction of 0.001 is above 0.00002 and asks for another
    // round. The correction has been applied either way.
    return size > kTiny && correction > 1e-5F * size;
}

}  // namespace

int GRX_LU_DecomposeMatrix(float** matrix, int n, int* pivots, float* parity) {
    return Run([&] { Deref(parity) = Decompose(matrix, n, pivots); });
}

int GRX_LU_BackSubstitute(float** decomposed, int n, int* pivots, float* b) {
    return Run([&] { BackSubstitute(decomposed, n, pivots, b); });
}

int GRX_LU_ComputeMatrixDeterminant(float** matrix, int n, float* determinant) {
    // A singular matrix ends in GRX_SINGULAR_MATRIX, not in a determinant of 0, and leaves
    // *determinant as it was.
    return Run([&] { Deref(determinant) = Decomposition{matrix, n}.Determinant(); });
}

int GRX_LU_InvertMatrix(float** matrix, int n) {
    return Run([&] {
        // Holds a copy, so the inverse can overwrite the matrix column by column. A singular
        // matrix is refused before anything is written.
        const Decomposition lu{matrix, n};
        for (int j = 0; j < n; ++j) {
            std::vector<float> column(n);
            column[j] = 1;
            lu.Solve(column.data());
            for (int i = 0; i < n; ++i)
                matrix[i][j] = column[i];
        }
    });
}

int GRX_LU_SolveSetOfLinearAlgebraicEquations(float** a, float* b, int n, int refine) {
    return Run([&] {
        constexpr int kMostRounds = 3;
        const Decomposition lu{a, n};
        // Solve overwrites `b`, while Improve measures the error against the right-hand side as it
        // was given.
        const std::vector<float> given(b, b + n);
        lu.Solve(b);
        for (int round = 0; refine && round < kMostRounds; ++round)
            refine = Improve(a, lu, given, b);
    });
}
