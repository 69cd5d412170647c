// Projection-matrix estimation: linear least squares (plain and normalised), Taubin's method with its
// trace on standard output, and RANSAC over six-point least-squares samples with refinement.
#include <kvo/kvoMatEstimator.h>

#include "kvoAssert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Column k holds the matrix entries row by row, so entry (r, c) comes from row r * width + c: for
// a 3x4 target, target[1][2] takes row 6.
void setFromColumn(kvoMat& target, const kvoMat& vectors, int k) {
    for (int r = 0; r < target.m_Height; ++r)
        for (int c = 0; c < target.m_Width; ++c)
            target[r][c] = vectors[r * target.m_Width + c][k];
}

// The solved matrix works between normalised points: T on the right brings an object point into
// that frame and Tinv2 on the left takes the image point back out, so the product cannot be
// reordered. The factor of a projection is free, so rescaling afterwards does not move any
// projected point.
void denormalise(kvoMat& target, const kvoMat& Tinv2, const kvoMat& T) {
    kvoMat m = Tinv2 * target * T;
    target.setData(m);
    target.setDataUnitize();
}

} // namespace

// The object is itself the 3x4 result, and the estimate functions overwrite it in place.
kvoMatEstimatorP::kvoMatEstimatorP() : kvoMat(3, 4, true) {}
kvoMatEstimatorP::~kvoMatEstimatorP() {
    release();
}

// Finds the unit 12-vector p that makes |A p| smallest, where each pair adds two equations linear
// in the entries of P. P has eleven degrees of freedom, so five pairs (ten equations) are too few
// and six (twelve) are enough. On false the matrix keeps its former entries.
bool kvoMatEstimatorP::estimate_byLSM(kvoMatCorrespP& pairs) {
    const int n = pairs.m_Count;
    if (n < 6)
        return false;
    kvoMat A(2 * n, 12, true);
    for (int i = 0; i < n; ++i) {
        float X = pairs.m_ObjX[size_t(i)], Y = pairs.m_ObjY[size_t(i)], Z = pairs.m_ObjZ[size_t(i)];
        float u = pairs.m_ImgX[size_t(i)], v = pairs.m_ImgY[size_t(i)];
        float* r0 = A[2 * i];
        float* r1 = A[2 * i + 1];
        // Row 0 of P times the point, minus u times row 2 of P times the point, must vanish.
        // Entries 4 to 7 are not written and have to be zero from the construction of A.
        r0[0] = X;
        r0[1] = Y;
        r0[2] = Z;
        r0[3] = 1.0f;
        r0[8] = -u * X;
        r0[9] = -u * Y;
        r0[10] = -u * Z;
        r0[11] = -u;
        r1[4] = X;
        r1[5] = Y;
        r1[6] = Z;
        r1[7] = 1.0f;
        r1[8] = -v * X;
        r1[9] = -v * Y;
        r1[10] = -v * Z;
        r1[11] = -v;
    }
    kvoMat U, W, V;
    if (!A.getDecomposedMatrix_SV(U, W, V))
        return false;
    // The singular values come back unsorted, so the smallest has to be searched for; its column
    // of V is the minimiser.
    int k = 0;
    for (int i = 1; i < 12; ++i)
        if (W[i][i] < W[k][k])
            k = i;
    setFromColumn(*this, V, k);
    setDataUnitize();
    return true;
}

bool kvoMatEstimatorP::estimate_byLSM_fine(kvoMatCorrespP& pairs) {
    if (pairs.m_Count < 6)
        return false;
    kvoMatCorrespP normal;
    kvoMat T, Tinv2;
    pairs.normalize(normal, T, Tinv2);
    if (!estimate_byLSM(normal))
        return false;
    denormalise(*this, Tinv2, T);
    return true;
}

// Minimises the ratio of p'Mp, the squared algebraic error, to p'Np, the squared gradient of that
// error with respect to the point coordinates. M and N are printed before the solve, so they
// appear even when the call then returns false.
bool kvoMatEstimatorP::estimate_byTaubin(kvoMatCorrespP& pairs) {
    const int n = pairs.m_Count;
    if (n < 6)
        return false;
    kvoMat xi(3 * n, 12, true), D(15 * n, 12, true);
    for (int i = 0; i < n; ++i) {
        float X = pairs.m_ObjX[size_t(i)], Y = pairs.m_ObjY[size_t(i)], Z = pairs.m_ObjZ[size_t(i)];
        float u = pairs.m_ImgX[size_t(i)], v = pairs.m_ImgY[size_t(i)];
        const float p[4] = {X, Y, Z, 1.0f};
        float* x0 = xi[3 * i];
        float* x1 = xi[3 * i + 1];
        float* x2 = xi[3 * i + 2];
        // The three rows are the components of a cross product between the image point and its
        // projection. The third depends on the others: it equals -v times the first minus u times
        // the second.
        for (int k = 0; k < 4; ++k) {
            x0[k] = p[k];
            x0[8 + k] = -u * p[k];
            x1[4 + k] = -p[k];
            x1[8 + k] = v * p[k];
            x2[k] = -v * p[k];
            x2[4 + k] = u * p[k];
        }
        // Five derivative rows per row of xi, by X, Y, Z, u, v.
        float* d = D[15 * i];
        for (int k = 0; k < 3; ++k) { // xi0 by X, Y, Z
            d[12 * k + k] = 1.0f;
            d[12 * k + 8 + k] = -u;
        }
        for (int k = 0; k < 4; ++k) // xi0 by u
            d[12 * 3 + 8 + k] = -p[k];
        d += 12 * 5;
        // The flipped sign has no effect, because D is used only as D'D, where each row is
        // multiplied by itself.
        for (int k = 0; k < 3; ++k) { // xi1 (negated) by X, Y, Z
            d[12 * k + 4 + k] = 1.0f;
            d[12 * k + 8 + k] = -v;
        }
        for (int k = 0; k < 4; ++k) // xi1 (negated) by v
            d[12 * 4 + 8 + k] = -p[k];
        d += 12 * 5;
        for (int k = 0; k < 3; ++k) { // xi2 by X, Y, Z
            d[12 * k + k] = -v;
            d[12 * k + 4 + k] = u;
        }
        for (int k = 0; k < 4; ++k) { // xi2 by u, v
            d[12 * 3 + 4 + k] = p[k];
            d[12 * 4 + k] = -p[k];
        }
    }
    float count = float(n);
    kvoMat M = (xi.getTransposedMatrix() * xi) / count;
    kvoMat N = (D.getTransposedMatrix() * D) / count;
    std::printf("M\n");
    M.print(nullptr);
    std::printf("N\n");
    N.print(nullptr);
    kvoMat values, vectors;
    // Solves N p = lambda M p with M as the matrix that gets factored, so M must be positive
    // definite. Pairs that fit a projection exactly make M singular up to rounding, and the solve
    // can then fail.
    if (!N.getGeneralizedEigenValue(M, values, vectors))
        return false;
    std::printf("eigenvalue\n");
    values.print(nullptr);
    // Here lambda is the inverse of the ratio to be minimised, so the eigenvalue of largest
    // magnitude gives the best p.
    int k = 0;
    for (int i = 1; i < values.m_Height; ++i)
        if (std::fabs(values[i][0]) > std::fabs(values[k][0]))
            k = i;
    setFromColumn(*this, vectors, k);
    setDataUnitize();
    std::printf("result\n");
    print(nullptr);
    return true;
}

bool judgeMatrixP(kvoMat&) {
    return true;
}

// Flags and counts the pairs whose projected object point lies closer to the image point than
// threshold. The vector is grown when too short but never shrunk, and its first n flags are all
// rewritten.
int judgeInliers(kvoMat& P, kvoMatCorrespP& pairs, std::vector<bool>& inliers, float threshold) {
    const int n = pairs.m_Count;
    if (inliers.size() < size_t(n))
        inliers.resize(size_t(n), false);
    float t2 = threshold * threshold;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        float mu = 0.0f, mv = 0.0f;
        P.cvtPoint(pairs.m_ObjX[size_t(i)], pairs.m_ObjY[size_t(i)], pairs.m_ObjZ[size_t(i)], &mu, &mv);
        float eu = pairs.m_ImgX[size_t(i)] - mu, ev = pairs.m_ImgY[size_t(i)] - mv;
        // The comparison is strict, so an error equal to the threshold is out; a not-a-number
        // error from a degenerate projection also compares false and is out.
        bool in = t2 > eu * eu + ev * ev;
        inliers[size_t(i)] = in;
        count += in ? 1 : 0;
    }
    return count;
}

void getRandomIndex(int n, int& a, int& b, int& c, int& d, int& e, int& f) {
    // Fewer than six indices cannot be drawn distinct: the draw would never end.
    KVO_ASSERT(6 <= n);
    int* out[6] = {&a, &b, &c, &d, &e, &f};
    // Each index is redrawn until it differs from the ones before it; with n = 6 the result is a
    // permutation of 0 to 5.
    for (int k = 0; k < 6; ++k) {
        bool again = true;
        while (again) {
            *out[k] = std::rand() % n;
            again = false;
            for (int j = 0; j < k; ++j)
                again = again || *out[j] == *out[k];
        }
    }
}

// Samples are solved in the normalised frame but judged on the original pairs, so threshold is in
// the units of the given image coordinates. The object doubles as the trial matrix: when the
// refinement fails, it is left holding a trial.
bool kvoMatEstimatorP::estimate_byRANSAC_fine(kvoMatCorrespP& pairs, float threshold) {
    const int n = pairs.m_Count;
    if (n <= 5)
        return false;
    kvoMatCorrespP normal;
    kvoMat T, Tinv2;
    pairs.normalize(normal, T, Tinv2);
    std::vector<bool> best(size_t(n), false), current(size_t(n), false);
    int limit = 1500, bestCount = 0;
    auto addNormal = [&normal](kvoMatCorrespP& to, int i) {
        to.add(normal.m_ObjX[size_t(i)], normal.m_ObjY[size_t(i)], normal.m_ObjZ[size_t(i)],
               normal.m_ImgX[size_t(i)], normal.m_ImgY[size_t(i)]);
    };
    for (int i = 0;;) {
        int idx[6];
        getRandomIndex(n, idx[0], idx[1], idx[2], idx[3], idx[4], idx[5]);
        kvoMatCorrespP sample;
        for (int k = 0; k < 6; ++k)
            addNormal(sample, idx[k]);
        estimate_byLSM(sample);
        denormalise(*this, Tinv2, T);
        if (judgeMatrixP(*this)) {
            int found = judgeInliers(*this, pairs, current, threshold);
            if (found > bestCount) {
                // Number of samples after which an all-inlier sample has been drawn with 99%
                // probability, given inlier share w. With w = 0.5, w^6 is 0.015625 and N about
                // 292; with w = 1 the logarithm is minus infinity, N is 0 and the search ends.
                double w = double(found) / double(n);
                double N = -4.605170185988091 / std::log(1.0 - std::pow(w, 6.0));
                if (N < double(limit))
                    limit = int(N);
                bestCount = found;
                best = current;
            }
        }
        ++i;
        if (!(bestCount < 400 && i < limit))
            break;
    }
    // Refits to all inliers and judges again while the count strictly grows; the count cannot
    // exceed n, so this ends. The matrix of the last refit is kept even when its count did not
    // grow. Fewer than six inliers make the solve fail and return false.
    for (;;) {
        kvoMatCorrespP inliers;
        for (int i = 0; i < n; ++i)
            if (best[size_t(i)])
                addNormal(inliers, i);
        if (!estimate_byLSM(inliers))
            return false;
        denormalise(*this, Tinv2, T);
        judgeMatrixP(*this);
        int found = judgeInliers(*this, pairs, best, threshold);
        if (found > bestCount)
            bestCount = found;
        else
            break;
    }
    return true;
}
