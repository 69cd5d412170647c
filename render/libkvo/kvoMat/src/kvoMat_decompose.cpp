// Members that choose and run the kernels: determinant, inverses, LU, SVD, symmetric and generalised
// eigenproblems, and the two camera decompositions (ART of a plane homography and of a projection).
#include <kvo/kvoMat.h>

#include "kvoAssert.h"

#include <cmath>
#include <vector>

// Sizes 2 and 3 use closed formulas and larger ones go through LU; a 1x1 matrix is outside the
// asserted range.
float kvoMat::getDeterminant() const {
    KVO_ASSERT(this->m_Width == this->m_Height);
    KVO_ASSERT(2 <= this->m_Width);
    if (m_Width == 2)
        return kvo_getDeterminant_2x2(*this);
    if (m_Width == 3)
        return kvo_getDeterminant_3x3(*this);
    return kvo_getDeterminant_NxN(*this);
}

// Returns false for a singular matrix and then leaves result as it was, since the kernels build
// the inverse in a local matrix and assign it last.
bool kvoMat::getInversedMatrix(kvoMat& result) const {
    KVO_ASSERT(this->m_Width == this->m_Height);
    KVO_ASSERT(2 <= this->m_Width);
    if (m_Width == 2)
        return kvo_getInversedMatrix_2x2(*this, result);
    if (m_Width == 3)
        return kvo_getInversedMatrix_3x3(*this, result);
    return kvo_getInversedMatrix_NxN(*this, result);
}

// A singular matrix gives back the empty 0x0 result, so the size is the only sign of failure in
// this form.
kvoMat kvoMat::getInversedMatrix() const {
    kvoMat result(0, 0, true);
    getInversedMatrix(result);
    return result;
}

bool kvoMat::getInversedMatrix_Pseudo(kvoMat& result) const {
    return kvo_getInversedMatrix_NxM(*this, result);
}

kvoMat kvoMat::getInversedMatrix_Pseudo() const {
    kvoMat result(0, 0, true);
    getInversedMatrix_Pseudo(result);
    return result;
}

// Splits the packed factors into a unit lower L and an upper U. The factorisation exchanges rows
// and the row order is not returned, so L * U equals the matrix with its rows permuted.
bool kvoMat::getDecomposedMatrix_LU(kvoMat& L, kvoMat& U) const {
    KVO_ASSERT(this->m_Width == this->m_Height);
    const int n = m_Width;
    std::vector<int> indx(size_t(n > 0 ? n : 0));
    float d = 1.0f;
    kvoMat lu(*this);
    bool ok = nr_ludcmp(lu, indx.data(), &d);
    L.create(n, n, true);
    L.setDataIdentity(1.0f);
    U.create(n, n, true);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (c < r)
                L[r][c] = lu[r][c];
            else
                U[r][c] = lu[r][c];
        }
    return ok;
}

bool kvoMat::getDecomposedMatrix_SV(kvoMat& U, kvoMat& W, kvoMat& V) const {
    return nr_svdcmp(*this, U, W, V);
}

bool kvoMat::getDecomposedrixMat_QR(kvoMat&, kvoMat&) const {
    return true;
}

bool kvoMat::getEigenValue(kvoMat& values, kvoMat& vectors) {
    // The Jacobi kernel destroys its input, hence the copy. It reads only the diagonal and the
    // upper triangle, so the matrix is taken to be symmetric.
    kvoMat a(*this);
    int nrot = 0;
    // Not converging within the sweep limit is a failure, not a result.
    return nr_jacobi(a, values, vectors, &nrot);
}

// Solves A x = lambda B x, with A this matrix, by reducing it to an ordinary symmetric problem.
// With B = L L', the matrix S = L^-1 A L^-T has the same eigenvalues, and its eigenvectors y give
// x = L^-T y. The values come unsorted, and column i of vectors belongs to row i of values.
bool kvoMat::getGeneralizedEigenValue(kvoMat& B, kvoMat& values, kvoMat& vectors) {
    const int n = m_Width;
    kvoMat l(B);
    // B must be positive definite and the reduced problem must converge; otherwise nothing is solved.
    if (!nr_choldc(l))
        return false;
    kvoMat c = l.getTransposedMatrix();
    kvoMat ci(0, 0, true);
    if (!c.getInversedMatrix(ci))
        return false;
    // Transposing the inverse of L' yields the inverse of L without a second inversion.
    kvoMat li = ci.getTransposedMatrix();
    kvoMat s = li * *this * ci;
    kvoMat y(0, 0, true);
    int nrot = 0;
    if (!nr_jacobi(s, values, y, &nrot))
        return false;
    vectors.create(n, n, true);
    vectors = ci * y;
    return true;
}

bool kvoMat::getDecomposedMatrix_ART_3x3(kvoMat& A, kvoMat& R, kvoMat& T) const {
    KVO_ASSERT(this->m_Width == 3 && this->m_Height == 3);
    const kvoMat& H = *this;
    A.create(3, 3, true);
    R.create(3, 3, true);
    T.create(3, 1, true);
    // Takes H as A [r1 r2 t] with A = diag(f, f, 1). Demanding equal lengths for r1 and r2 gives x
    // = f squared. It needs H[2][0] and H[2][1] of different magnitude and a positive quotient;
    // the return value does not report otherwise.
    float x = (H[0][0] * H[0][0] + H[1][0] * H[1][0] - (H[0][1] * H[0][1] + H[1][1] * H[1][1])) /
              (H[2][1] * H[2][1] - H[2][0] * H[2][0]);
    float f = std::sqrt(x);
    A[0][0] = f;
    A[1][1] = f;
    A[2][2] = 1.0f;
    // s is the squared reciprocal of |K^-1 h1| and is used as it stands.
    float s = x / (H[2][0] * H[2][0] * x + (H[0][0] * H[0][0] + H[1][0] * H[1][0]));
    for (int c = 0; c < 2; ++c) {
        R[0][c] = H[0][c] * s / f;
        R[1][c] = H[1][c] * s / f;
        R[2][c] = H[2][c] * s;
    }
    // A plane homography carries no third axis, so the third column is the cross product of the
    // first two.
    R[0][2] = R[1][0] * R[2][1] - R[1][1] * R[2][0];
    R[1][2] = R[2][0] * R[0][1] - R[2][1] * R[0][0];
    R[2][2] = R[0][0] * R[1][1] - R[0][1] * R[1][0];
    T[0][0] = H[0][2] * s / f;
    T[1][0] = H[1][2] * s / f;
    T[2][0] = H[2][2] * s;
    return true;
}

// Factors P into A [R | T] with A upper triangular, by orthogonalising the rows of the left 3x3
// block from the bottom up. That block must be invertible, or a norm used as divisor is zero.
bool kvoMat::getDecomposedMatrix_ART_3x4(kvoMat& A, kvoMat& R, kvoMat& T) const {
    KVO_ASSERT(this->m_Width == 4 && this->m_Height == 3);
    A.create(3, 3, true);
    R.create(3, 3, true);
    T.create(3, 1, true);
    kvoMat P(*this);
    // P and -P project alike; this choice of sign makes T[2][0] non-negative. The diagonal of A
    // comes from norms and is positive, so det R takes the sign of the determinant of the left
    // block.
    if (P[2][3] < 0.0f)
        P = P * -1.0f;
    auto dot3 = [](const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto norm3 = [&dot3](const float* a) { return std::sqrt(dot3(a, a)); };
    A[2][2] = norm3(P[2]);
    float s = 1.0f / A[2][2];
    for (int k = 0; k < 3; ++k)
        R[2][k] = s * P[2][k];
    T[2][0] = s * P[2][3];
    A[0][2] = dot3(R[2], P[0]);
    A[1][2] = dot3(R[2], P[1]);
    float v[3], w[3];
    // Removing the part along R[2] leaves a vector orthogonal to it, whose length is the diagonal
    // entry of A and whose direction is the next row of R.
    for (int k = 0; k < 3; ++k)
        v[k] = P[1][k] - A[1][2] * R[2][k];
    A[1][1] = norm3(v);
    for (int k = 0; k < 3; ++k)
        R[1][k] = v[k] / A[1][1];
    A[0][1] = dot3(R[1], P[0]);
    for (int k = 0; k < 3; ++k)
        w[k] = P[0][k] - A[0][1] * R[1][k] - A[0][2] * R[2][k];
    A[0][0] = norm3(w);
    for (int k = 0; k < 3; ++k)
        R[0][k] = w[k] / A[0][0];
    // Back-substitution of A T = last column of P, from the bottom row up.
    T[1][0] = (P[1][3] - A[1][2] * T[2][0]) / A[1][1];
    T[0][0] = (P[0][3] - A[0][1] * T[1][0] - A[0][2] * T[2][0]) / A[0][0];
    // Scaling to A[2][2] = 1 has to come last: the equations for T above hold only for A at the
    // same scale as P.
    A = A * s;
    return true;
}
