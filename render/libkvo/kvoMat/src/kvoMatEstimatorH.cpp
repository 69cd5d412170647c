// Homography estimation: exact four-point map through the unit square, linear least squares (plain
// and normalised), Taubin's method and RANSAC over four-point samples with least-squares refinement.
#include <kvo/kvoMatEstimator.h>

#include "kvoAssert.h"

#include <cmath>
#include <cstdlib>

namespace {

// The design matrix of the linear problem: two rows per pair.
kvoMat linearSystem(kvoMatCorrespH& pairs) {
    const int n = pairs.m_Count;
    // Must start zeroed: the loop does not write columns 0 to 2 of the first row of a pair, nor
    // columns 3 to 5 of the second.
    kvoMat A(2 * n, 9, true);
    for (int i = 0; i < n; ++i) {
        float x = pairs.m_SrcX[size_t(i)], y = pairs.m_SrcY[size_t(i)];
        float xd = pairs.m_DstX[size_t(i)], yd = pairs.m_DstY[size_t(i)];
        float* r0 = A[2 * i];
        float* r1 = A[2 * i + 1];
        // Each row times the nine elements of H is 0 for an exact pair. This row states yd * (h6 x
        // + h7 y + h8) = h3 x + h4 y + h5, and the next does the same for xd with h0 to h2.
        r0[3] = -x;
        r0[4] = -y;
        r0[5] = -1.0f;
        r0[6] = yd * x;
        r0[7] = yd * y;
        r0[8] = yd;
        r1[0] = x;
        r1[1] = y;
        r1[2] = 1.0f;
        r1[6] = -xd * x;
        r1[7] = -xd * y;
        r1[8] = -xd;
    }
    return A;
}

// Reads column k from top to bottom into target row by row; for a 3 x 3 target, entry 5 lands in
// [1][2].
void setFromColumn(kvoMat& target, const kvoMat& vectors, int k) {
    for (int r = 0; r < target.m_Height; ++r)
        for (int c = 0; c < target.m_Width; ++c)
            target[r][c] = vectors[r * target.m_Width + c][k];
}

// target = Tinv2 * target * T, scaled to a last element of 1.
void denormalise(kvoMat& target, const kvoMat& Tinv2, const kvoMat& T) {
    // The product goes to a temporary because target is one of its factors.
    kvoMat m = Tinv2 * target * T;
    target.setData(m);
    target.setDataUnitize();
}

} // namespace

kvoMatEstimatorH::kvoMatEstimatorH() : kvoMat(3, 3, true) {}
kvoMatEstimatorH::~kvoMatEstimatorH() {
    release();
}

// Writes eight elements; the ninth is understood to be 1 and is set by the caller.
void UnitSquareProjection(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                          float* h) {
    // (0, 0) -> corner 0, (0, 1) -> corner 1, (1, 1) -> corner 2, (1, 0) -> corner 3: the
    // perspective terms solve the (1, 1) corner, the rest follow from the edges through corner 0.
    float sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    float dx1 = x3 - x2, dx2 = x1 - x2, dy1 = y3 - y2, dy2 = y1 - y2;
    // The reciprocal of dx1 * dy2 - dx2 * dy1 written out. That determinant is 0 when corners 1, 2
    // and 3 lie on one line.
    float den = 1.0f / (y1 * x3 - y2 * x3 - x2 * y1 + x2 * y3 - y3 * x1 + y2 * x1);
    // For a parallelogram sx and sy are 0, so both perspective terms vanish and the map is affine.
    float g = (sx * dy2 - dx2 * sy) * den;
    float k = (dx1 * sy - sx * dy1) * den;
    h[0] = x3 * (g + 1.0f) - x0;
    h[1] = x1 * (k + 1.0f) - x0;
    h[2] = x0;
    h[3] = y3 * (g + 1.0f) - y0;
    h[4] = y1 * (k + 1.0f) - y0;
    h[5] = y0;
    h[6] = g;
    h[7] = k;
}

// Maps the unit square to the source points (A) and to the destination points (B), then forms H =
// B * A^-1. It returns true even for degenerate points, whose elements may not be finite, so the
// caller has to judge the matrix. The last element is not scaled to 1 here; denormalise does that
// for the RANSAC loop.
bool kvoMatEstimatorH::estimate_by4P(float ax, float ay, float adx, float ady, float bx, float by, float bdx,
                                     float bdy, float cx, float cy, float cdx, float cdy, float dx, float dy,
                                     float ddx, float ddy) {
    float p[8], q[8];
    UnitSquareProjection(ax, ay, bx, by, cx, cy, dx, dy, p);
    UnitSquareProjection(adx, ady, bdx, bdy, cdx, cdy, ddx, ddy, q);
    kvoMat A(3, 3, false), B(3, 3, false);
    // Both arrays list the corners in the same order a, b, c, d, so that each source point passes
    // through the square to its own destination.
    for (int i = 0; i < 8; ++i) {
        A.m_Data[i] = p[i];
        B.m_Data[i] = q[i];
    }
    A.m_Data[8] = 1.0f;
    B.m_Data[8] = 1.0f;
    // A^-1 from the adjugate and the reciprocal determinant.
    float det = kvo_getDeterminant_3x3(A);
    float k = 1.0f / det;
    kvoMat Ai(3, 3, false);
    Ai[0][0] = (A[1][1] * A[2][2] - A[1][2] * A[2][1]) * k;
    Ai[0][1] = (A[2][1] * A[0][2] - A[2][2] * A[0][1]) * k;
    Ai[0][2] = (A[0][1] * A[1][2] - A[0][2] * A[1][1]) * k;
    Ai[1][0] = (A[1][2] * A[2][0] - A[1][0] * A[2][2]) * k;
    Ai[1][1] = (A[2][2] * A[0][0] - A[2][0] * A[0][2]) * k;
    Ai[1][2] = (A[0][2] * A[1][0] - A[0][0] * A[1][2]) * k;
    Ai[2][0] = (A[1][0] * A[2][1] - A[1][1] * A[2][0]) * k;
    Ai[2][1] = (A[2][0] * A[0][1] - A[2][1] * A[0][0]) * k;
    Ai[2][2] = (A[0][0] * A[1][1] - A[0][1] * A[1][0]) * k;
    kvoMat H = B * Ai;
    setData(H);
    return true;
}

bool kvoMatEstimatorH::estimate_byLSM(kvoMatCorrespH& pairs) {
    // Five pairs give ten equations for nine elements; four would give only eight rows.
    if (pairs.m_Count < 5)
        return false;
    kvoMat A = linearSystem(pairs);
    kvoMat U, W, V;
    // A decomposition that did not converge gives no estimate.
    if (!A.getDecomposedMatrix_SV(U, W, V))
        return false;
    // The column of V with the smallest singular value minimises the length of A * h among unit
    // vectors h. It is searched for, so no order of the values in W is assumed.
    int k = 0;
    for (int i = 1; i < 9; ++i)
        if (W[i][i] < W[k][k])
            k = i;
    setFromColumn(*this, V, k);
    setDataUnitize();
    return true;
}

// Solves in normalised coordinates and then converts. The result of estimate_byLSM is already in
// this matrix, so denormalise works on it in place.
bool kvoMatEstimatorH::estimate_byLSM_fine(kvoMatCorrespH& pairs) {
    if (pairs.m_Count < 5)
        return false;
    kvoMatCorrespH normal;
    kvoMat T, Tinv2;
    pairs.normalize(normal, T, Tinv2);
    if (!estimate_byLSM(normal))
        return false;
    denormalise(*this, Tinv2, T);
    return true;
}

// Weighs the squared residuals against the size of their derivatives by the point coordinates,
// instead of only minimising the residuals as estimate_byLSM does.
bool kvoMatEstimatorH::estimate_byTaubin(kvoMatCorrespH& pairs) {
    const int n = pairs.m_Count;
    if (n < 5)
        return false;
    kvoMat xi = linearSystem(pairs);
    // Eight rows per pair: for each of the two equations, its derivatives by x, y, x' and y'. Rows
    // 2 and 7 of each group are not written and depend on the zero fill.
    kvoMat D(8 * n, 9, true);
    for (int i = 0; i < n; ++i) {
        float x = pairs.m_SrcX[size_t(i)], y = pairs.m_SrcY[size_t(i)];
        float xd = pairs.m_DstX[size_t(i)], yd = pairs.m_DstY[size_t(i)];
        float* r = D[8 * i];
        // first row of the pair: by x, y, x' (zero), y'
        r[3] = -1.0f;
        r[6] = yd;
        r += 9;
        r[4] = -1.0f;
        r[7] = yd;
        // Two rows further, past the derivative by x', which is zero for this equation.
        r += 18;
        r[6] = x;
        r[7] = y;
        r[8] = 1.0f;
        // second row: by x, y, x', y' (zero)
        r += 9;
        r[0] = 1.0f;
        r[6] = -xd;
        r += 9;
        r[1] = 1.0f;
        r[7] = -xd;
        r += 9;
        r[6] = -x;
        r[7] = -y;
        r[8] = -1.0f;
    }
    // Both products are 9 x 9 whatever the number of pairs: M gathers the residual rows, N their
    // derivatives.
    kvoMat M = xi.getTransposedMatrix() * xi;
    kvoMat N = D.getTransposedMatrix() * D;
    kvoMat values, vectors;
    if (!N.getGeneralizedEigenValue(M, values, vectors))
        return false;
    // Here the largest value decides, the reverse of the search in estimate_byLSM. The matrix
    // order in the call above and this comparison belong together.
    int k = 0;
    for (int i = 1; i < values.m_Height; ++i)
        if (values[i][0] > values[k][0])
            k = i;
    setFromColumn(*this, vectors, k);
    setDataUnitize();
    return true;
}

// Accepts only matrices that act like a moderate change of view. The limits are in units of the
// original coordinates, so a matrix must be denormalised and scaled to a last element of 1 first.
bool judgeHomography(kvoMat& H) {
    // Not-a-number elements pass every comparison below; such a matrix is no homography.
    for (int i = 0; i < H.m_Width * H.m_Height; ++i)
        if (std::isnan(H.m_Data[i]))
            return false;
    // A negative determinant of the upper-left 2 x 2 part means a mirrored image; exactly 0 passes
    // this test.
    if (H[0][0] * H[1][1] - H[1][0] * H[0][1] < 0.0f)
        return false;
    // The column length tells how far a unit step in x is stretched, leaving perspective aside. A
    // rotation with scale 2 gives 2; below 0.1 or above 4 is refused. The second column does the
    // same for y.
    float c1 = std::sqrt(H[0][0] * H[0][0] + H[1][0] * H[1][0]);
    if (c1 > 4.0f || double(c1) < 0.1)
        return false;
    float c2 = std::sqrt(H[0][1] * H[0][1] + H[1][1] * H[1][1]);
    if (c2 > 4.0f || double(c2) < 0.1)
        return false;
    // Bounds the perspective terms: at 0.002, a point 500 units away along their direction already
    // changes the divisor by 1.
    float p = std::sqrt(H[2][0] * H[2][0] + H[2][1] * H[2][1]);
    return !(double(p) > 0.002);
}

// Rewrites the flags of all n pairs and returns how many are set, so old contents of the array do
// not matter.
int judgeInliers(kvoMat& H, kvoMatCorrespH& pairs, std::vector<bool>& inliers, float threshold) {
    const int n = pairs.m_Count;
    // A flag array shorter than the pairs grows rather than being written past its end.
    if (inliers.size() < size_t(n))
        inliers.resize(size_t(n), false);
    float t2 = threshold * threshold;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        float mx = 0.0f, my = 0.0f;
        H.cvtPoint(pairs.m_SrcX[size_t(i)], pairs.m_SrcY[size_t(i)], &mx, &my);
        float ex = pairs.m_DstX[size_t(i)] - mx, ey = pairs.m_DstY[size_t(i)] - my;
        // Squares are compared to avoid a root, and strictly: with threshold 3, an error of (2, 2)
        // gives 8 and counts, while (3, 0) gives 9 and does not. A NaN error is not an inlier.
        bool in = t2 > ex * ex + ey * ey;
        inliers[size_t(i)] = in;
        count += in ? 1 : 0;
    }
    return count;
}

void getRandomIndex(int& a, int& b, int& c, int& d, int n) {
    // Fewer than four indices cannot be drawn distinct: the draw would never end.
    KVO_ASSERT(4 <= n);
    // Each later index is redrawn until it differs from those before it, so the four are distinct
    // but in no particular order.
    a = std::rand() % n;
    do
        b = std::rand() % n;
    while (b == a);
    do
        c = std::rand() % n;
    while (c == a || c == b);
    do
        d = std::rand() % n;
    while (d == a || d == b || d == c);
}

// Fits random four-pair samples, keeps the flags of the one with most support, then refits to that
// support by least squares. Fits use normalised points, while judging uses the original ones. A
// failure returns false, leaves count unwritten and may leave a rejected matrix in this object.
bool kvoMatEstimatorH::estimate_byRANSAC_fine(kvoMatCorrespH& pairs, float threshold, int* count) {
    const int n = pairs.m_Count;
    // Four pairs are enough to draw a sample, but the refit below needs five inliers, so a set of
    // exactly four still ends in false.
    if (n <= 3)
        return false;
    kvoMatCorrespH normal;
    kvoMat T, Tinv2;
    pairs.normalize(normal, T, Tinv2);
    std::vector<bool> best(size_t(n), false), current(size_t(n), false);
    int limit = 1500, bestCount = 0;
    const std::vector<float>&x = normal.m_SrcX, &y = normal.m_SrcY, &xd = normal.m_DstX, &yd = normal.m_DstY;
    for (int i = 0;;) {
        int a = 0, b = 0, c = 0, d = 0;
        getRandomIndex(a, b, c, d, n);
        estimate_by4P(x[size_t(a)], y[size_t(a)], xd[size_t(a)], yd[size_t(a)], x[size_t(b)], y[size_t(b)],
                      xd[size_t(b)], yd[size_t(b)], x[size_t(c)], y[size_t(c)], xd[size_t(c)], yd[size_t(c)],
                      x[size_t(d)], y[size_t(d)], xd[size_t(d)], yd[size_t(d)]);
        // Back to original coordinates before judging, as threshold and the limits of
        // judgeHomography refer to those.
        denormalise(*this, Tinv2, T);
        if (judgeHomography(*this)) {
            int found = judgeInliers(*this, pairs, current, threshold);
            if (found > bestCount) {
                double w = double(found) / double(n);
                // Estimates how many draws are enough for inlier share w, as w^4 is the chance
                // that all four pairs are inliers. For w = 0.5 this is -4.605 / log(0.9375), about
                // 71. For w = 1 the logarithm is minus infinity and N is 0, which ends the search.
                double N = -4.605170185988091 / std::log(1.0 - w * w * w * w);
                if (N <= 1500.0) {
                    int bound = int(N + 0.5);
                    // The limit can only fall; estimates above 1500 are ignored.
                    limit = bound < limit ? bound : limit;
                }
                best = current;
                bestCount = found;
            }
        }
        // Fifty supporting pairs end the search early, whatever share of n they are.
        if (bestCount >= 50)
            break;
        // Rejected samples count as well, so the loop ends even if no matrix is ever accepted.
        ++i;
        if (!(i < limit))
            break;
    }
    int found = 0;
    // Refits and reselects inliers as long as their number grows. It cannot exceed n, so the loop
    // ends.
    for (;;) {
        kvoMatCorrespH inliers;
        for (int i = 0; i < n; ++i)
            if (best[size_t(i)])
                inliers.add(x[size_t(i)], y[size_t(i)], xd[size_t(i)], yd[size_t(i)]);
        // Also covers the case where no sample was accepted: best is then all false, the list is
        // empty, and fewer than five pairs give false.
        if (!estimate_byLSM(inliers))
            return false;
        denormalise(*this, Tinv2, T);
        if (!judgeHomography(*this))
            return false;
        // Overwrites best, so the next pass fits the new selection. On leaving the loop, found
        // belongs to the matrix now held, even if an earlier pass had more inliers.
        found = judgeInliers(*this, pairs, best, threshold);
        if (found > bestCount)
            bestCount = found;
        else
            break;
    }
    if (count)
        *count = found;
    return true;
}
