// The matrix class's own rules (storage, operators, print format, preconditions), the point-pair
// containers' limit and the generator's fixed cases; the numerics are checked against numpy in
// python/test_kvo_mat.py.
#include <kvo/kvoMat.h>
#include <kvo/kvoMatCorresp.h>
#include <kvo/kvoMatEstimator.h>
#include <kvo/kvoMatGeneratorP.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the matrix type, its numeric kernels, the homography helpers, the pair containers and the
// projection generator on cases that can be worked by hand. Literal lists are stored row by row
// and compared in the same order after the shape; a list must not hold more values than the
// matrix, and cells it leaves out stay zero. Failure takes two forms: numeric trouble such as a
// singular input comes back as false or as an unallocated matrix, while a wrong shape stops the
// program with an assertion. Outputs preset to odd values show whether a failing call wrote to
// them.
kvoMat matrix(int h, int w, std::initializer_list<float> values) {
    kvoMat m(h, w, true);
    int i = 0;
    for (float v : values)
        m.m_Data[i++] = v;
    return m;
}

// The shape is asserted first so that no element is read from a matrix of the wrong size. A failed
// ASSERT leaves only this helper, and the calling test goes on. Only the listed elements are
// compared, and the default tolerance of 0 demands equal values.
void expectMatrix(const kvoMat& m, int h, int w, std::initializer_list<float> values,
                  float tolerance = 0.0f) {
    ASSERT_EQ(m.m_Height, h);
    ASSERT_EQ(m.m_Width, w);
    int i = 0;
    for (float v : values) {
        EXPECT_NEAR(m.m_Data[i], v, tolerance) << "element " << i;
        ++i;
    }
}

TEST(KvoMat, EmptyMatricesAndCreate) {
    // One zero dimension empties the whole matrix: the width of 5 is not kept.
    kvoMat a(0, 5, true);
    EXPECT_EQ(a.m_Width, 0);
    EXPECT_EQ(a.m_Height, 0);
    EXPECT_FALSE(a.m_Allocated);
    EXPECT_EQ(a.m_Data, nullptr);
    kvoMat b(2, 2, true);
    // A refused size also drops the 2 x 2 storage the matrix had, so the old contents are gone
    // after a failed create. The object stays usable, as the release and the second create show.
    EXPECT_EQ(b.create(3, -1, false), nullptr);
    EXPECT_FALSE(b.m_Allocated);
    EXPECT_EQ(b.m_Width, 0);
    b.release();
    float* data = b.create(2, 3, true);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(b.m_Height, 2);
    EXPECT_EQ(b.m_Width, 3);
    EXPECT_EQ(b[1][2], 0.0f);
}

TEST(KvoMat, OperatorsOnEmptyAndFilledMatrices) {
    kvoMat empty, m = matrix(2, 2, {1, 2, 3, 4});
    EXPECT_FALSE((empty * m).m_Allocated);
    EXPECT_FALSE((m + empty).m_Allocated);
    EXPECT_FALSE((m | empty).m_Allocated);
    // The comma is an overloaded operator giving the sum of element products. The inner
    // parentheses are needed, or the macro would take the operands as separate arguments.
    EXPECT_EQ((empty, empty), 0.0f);
    kvoMat other(3, 5, true);
    EXPECT_FALSE((empty * other).m_Allocated); // no size check with an empty operand
    expectMatrix(m + 1.0f, 2, 2, {2, 3, 4, 5});
    expectMatrix(m - 1.0f, 2, 2, {0, 1, 2, 3});
    expectMatrix(m * 2.0f, 2, 2, {2, 4, 6, 8});
    expectMatrix(m / 4.0f, 2, 2, {0.25f, 0.5f, 0.75f, 1});
    expectMatrix(m + m, 2, 2, {2, 4, 6, 8});
    expectMatrix(m - m, 2, 2, {0, 0, 0, 0});
    expectMatrix(m * m, 2, 2, {7, 10, 15, 22});
    // The operator sets the right matrix beside the left one row by row, so the heights must match
    // and the widths add up: 2 + 1 = 3.
    expectMatrix(m | matrix(2, 1, {9, 8}), 2, 3, {1, 2, 9, 3, 4, 8});
    EXPECT_EQ((m, m), 30.0f);
    expectMatrix(matrix(2, 3, {1, 2, 3, 4, 5, 6}).getTransposedMatrix(), 3, 2, {1, 4, 2, 5, 3, 6});
    // The expected 5 is sqrt(3 * 3 + 4 * 4); the plain sum of the diagonal would be 7.
    EXPECT_EQ(matrix(2, 2, {3, 0, 0, 4}).getTrace(), 5.0f);
    EXPECT_EQ(matrix(1, 2, {3, 4}).getNorm(), 5.0f);
    EXPECT_EQ(empty.getNorm(), 0.0f);
    m = m; // assigning to itself keeps it
    expectMatrix(m, 2, 2, {1, 2, 3, 4});
}

TEST(KvoMat, SettersAndResize) {
    kvoMat u = matrix(2, 2, {2, 4, 6, 2});
    // Everything is divided by 2, the value that both the first and the last element hold here.
    u.setDataUnitize();
    expectMatrix(u, 2, 2, {1, 2, 3, 1});
    kvoMat r = matrix(2, 2, {1, 2, 3, 4});
    r.resize(3, 3, true);
    // Elements keep their row and column, not their position in the flat array: 3 stays at the
    // start of row 1, and the new cells are zero.
    expectMatrix(r, 3, 3, {1, 2, 0, 3, 4, 0, 0, 0, 0});
    r.resize(1, 1, true);
    expectMatrix(r, 1, 1, {1});
    // Created without zeroing, so setDataIdentity has to write the off-diagonal cells as well as
    // the 2s.
    kvoMat i(2, 3, false);
    i.setDataIdentity(2);
    expectMatrix(i, 2, 3, {2, 0, 0, 0, 2, 0});
    float rows0[] = {1, 2, 3}, rows1[] = {4, 5, 6};
    float* rows[] = {rows0, rows1};
    i.setData(rows);
    expectMatrix(i, 2, 3, {1, 2, 3, 4, 5, 6});
    kvoMat small = matrix(1, 2, {9, 9});
    i.setData(small);
    // A smaller source overwrites only the top left cells; the shape and the other values stay.
    expectMatrix(i, 2, 3, {9, 9, 3, 4, 5, 6});
    // The row comes first and the column second. The other way round, 2 would be out of range for
    // a height of 2.
    i.setData(1, 2, -1.0f);
    EXPECT_EQ(i[1][2], -1.0f);
    i.setDataZero();
    expectMatrix(i, 2, 3, {0, 0, 0, 0, 0, 0});
}

TEST(KvoMat, PrintFormat) {
    kvoMat m = matrix(1, 2, {1, -2.5f});
    testing::internal::CaptureStdout();
    m.print("A");
    m.print(nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // Each number takes eight characters with three decimals and is followed by a space, also at
    // the end of the row. A null name drops the attribute.
    EXPECT_EQ(out, "<mat name=\"A\">\n   1.000   -2.500 \n</mat>\n<mat>\n   1.000   -2.500 \n</mat>\n");
}

TEST(KvoMat, KernelEdgeValues) {
    EXPECT_EQ(nr_pythag(3, 4), 5.0f);
    EXPECT_EQ(nr_pythag(0, 0), 0.0f);
    // Negative zero compares equal to zero and so counts as non-negative; a test of the sign bit
    // would give -1.
    EXPECT_EQ(nr_sign(-0.0f), 1.0f);
    EXPECT_EQ(nr_sign(-2.0f), -1.0f);
    kvoMat zeroRow = matrix(2, 2, {0, 0, 1, 2});
    int indx[2] = {-5, -5};
    float d = 7.0f;
    // The all-zero row is detected before any elimination: d has already been set to 1, but the
    // pivot indices and the matrix are as they were.
    EXPECT_FALSE(nr_ludcmp(zeroRow, indx, &d));
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(indx[0], -5);
    expectMatrix(zeroRow, 2, 2, {0, 0, 1, 2});
    kvoMat four(4, 4, true);
    for (int k = 0; k < 4; ++k) {
        four[0][k] = float(k + 1);
        four[2][k] = float(2 * k - 1);
        four[3][k] = float(k * k);
    }
    EXPECT_EQ(kvo_getDeterminant_NxN(four), 0.0f); // row 1 is all zero
    kvoMat result = matrix(1, 1, {-7});
    // The determinant is 1 * 4 - 2 * 2 = 0. The result matrix keeps even its 1 x 1 shape, so a
    // caller that ignores the return value goes on with old data.
    EXPECT_FALSE(kvo_getInversedMatrix_2x2(matrix(2, 2, {1, 2, 2, 4}), result));
    expectMatrix(result, 1, 1, {-7});
    // Symmetric but not positive definite: the second pivot is 1 - 2 * 2 = -3, which has no real
    // square root.
    kvoMat bad = matrix(2, 2, {1, 2, 2, 1});
    EXPECT_FALSE(nr_choldc(bad));
    kvoMat diag = matrix(3, 3, {5, 0, 0, 0, -2, 0, 0, 0, 7}), values, vectors;
    int nrot = -1;
    EXPECT_TRUE(nr_jacobi(diag, values, vectors, &nrot));
    // The input is already diagonal, so no rotation is made and the count goes from -1 to 0. The
    // eigenvalues come as a column in diagonal order, not sorted.
    EXPECT_EQ(nrot, 0);
    expectMatrix(values, 3, 1, {5, -2, 7});
    expectMatrix(vectors, 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    kvoMat q = matrix(2, 2, {1, 2, 3, 4}), Q = matrix(1, 1, {5}), R = matrix(1, 1, {6});
    EXPECT_TRUE(q.getDecomposedrixMat_QR(Q, R));
    expectMatrix(Q, 1, 1, {5});
    expectMatrix(R, 1, 1, {6});
    // The 3x3 matrix with determinant exactly 0: false, result untouched; the value form is empty.
    kvoMat singular = matrix(3, 3, {1, 2, 3, 2, 4, 6, 0, 0, 1});
    EXPECT_FALSE(singular.getInversedMatrix(result));
    expectMatrix(result, 1, 1, {-7});
    EXPECT_FALSE(singular.getInversedMatrix().m_Allocated);
}

TEST(KvoMat, FailingKernelsAreReportedByTheMembers) {
    // B not positive definite: the generalised problem fails instead of answering.
    kvoMat a = matrix(2, 2, {2, 1, 1, 3}), b = matrix(2, 2, {1, 2, 2, 1}), values, vectors;
    EXPECT_FALSE(a.getGeneralizedEigenValue(b, values, vectors));
    // A matrix holding not-a-number values never converges.
    kvoMat nan = matrix(2, 2, {1, NAN, NAN, 1});
    EXPECT_FALSE(nan.getEigenValue(values, vectors));
}

TEST(KvoMatDeath, PreconditionsNameConditionSignatureAndPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kvoMat m(2, 2, true), n(3, 2, true), one(1, 1, true);
    // The pattern fixes the file name, the signature and the condition text, so renaming a
    // parameter or rewording an assertion breaks it. Index 2 is just past the end of a 2 x 2
    // matrix.
    EXPECT_DEATH(m.setData(0, 2, 1.0f),
                 "kvoMat.cpp:[0-9]+: void kvoMat::setData\\(int, int, float\\): Assertion `0<=x && "
                 "x<this->m_Width && 0<=y && y<this->m_Height' failed");
    EXPECT_DEATH(m + n,
                 "kvoMat::operator\\+\\(const kvoMat&\\) const: Assertion `this->m_Width == M.m_Width && "
                 "this->m_Height == M.m_Height' failed");
    EXPECT_DEATH(m * n, "`this->m_Width == M.m_Height'");
    EXPECT_DEATH(m | n, "`this->m_Height == M.m_Height'");
    EXPECT_DEATH((void)(m, n), "`this->m_Width == M.m_Width && this->m_Height == M.m_Height'");
    EXPECT_DEATH(n.getTrace(), "`this->m_Height == this->m_Width'");
    EXPECT_DEATH(one.getDeterminant(), "`2 <= this->m_Width'");
    EXPECT_DEATH(one.getInversedMatrix(), "`2 <= this->m_Width'");
    EXPECT_DEATH(n.getDeterminant(), "`this->m_Width == this->m_Height'");
    kvoMat A, R, T;
    EXPECT_DEATH(m.getDecomposedMatrix_ART_3x3(A, R, T), "`this->m_Width == 3 && this->m_Height == 3'");
    EXPECT_DEATH(m.getDecomposedMatrix_ART_3x4(A, R, T), "`this->m_Width == 4 && this->m_Height == 3'");
    float x = 0, y = 0;
    EXPECT_DEATH(m.cvtPoint(1.0f, 2.0f, &x, &y), "`this->m_Width == 3 && this->m_Height == 3'");
    EXPECT_DEATH(m.getAngleFromRotationMatrix_XYZ_3x3(x, y, y),
                 "`this->m_Width == 3 && this->m_Height == 3'");
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_DEATH(getRandomIndex(a, b, c, d, 3), "`4 <= n'");
    // The read-back that has no code checks nothing and writes nothing.
    float p = 1, q = 2, r = 3;
    EXPECT_TRUE(m.getAngleFromRotationMatrix_ZYZ_3x3(p, q, r));
    EXPECT_EQ(p + q + r, 6.0f);
}

TEST(KvoMatEstimator, UnitSquareCornersMapOntoTheQuadrilateral) {
    float q[8];
    UnitSquareProjection(10, 20, 110, 25, 120, 130, 5, 115, q);
    const float corners[4][4] = {{0, 0, 10, 20}, {0, 1, 110, 25}, {1, 1, 120, 130}, {1, 0, 5, 115}};
    for (const auto& c : corners) {
        // The eight coefficients are a 3 x 3 homography whose last entry is fixed at 1. At corner
        // (0, 0) the divisor is 1, so q[2] and q[5] are the first point itself, 10 and 20.
        float s = c[0], t = c[1], w = q[6] * s + q[7] * t + 1.0f;
        EXPECT_NEAR((q[0] * s + q[1] * t + q[2]) / w, c[2], 1e-3f);
        EXPECT_NEAR((q[3] * s + q[4] * t + q[5]) / w, c[3], 1e-3f);
    }
}

TEST(KvoMatEstimator, AShortFlagArrayGrowsToThePairs) {
    kvoMatCorrespH pairs;
    for (int i = 0; i < 5; ++i)
        pairs.add(float(i), 0, float(i) + (i == 3 ? 5.0f : 0.5f), 0);
    kvoMat identity(3, 3, true);
    identity.setDataIdentity(1);
    std::vector<bool> flags(2, false);
    EXPECT_EQ(judgeInliers(identity, pairs, flags, 1.0f), 4);
    ASSERT_EQ(flags.size(), 5u);
    EXPECT_FALSE(flags[3]);
    EXPECT_TRUE(flags[4]);
}

TEST(KvoMatCorresp, TheTenThousandAndFirstPairIsDropped) {
    kvoMatCorrespH h;
    kvoMatCorrespP p;
    for (int i = 0; i < 10001; ++i) {
        h.add(float(i), 0, 0, 0);
        p.add(float(i), 0, 0, 0, 0);
    }
    EXPECT_EQ(h.m_Count, 10000);
    EXPECT_EQ(p.m_Count, 10000);
    EXPECT_EQ(h.m_SrcX.size(), 10000u);
    EXPECT_EQ(p.m_ImgY.size(), 10000u);
    // The limit drops later pairs and does not replace earlier ones: the last x kept is 9999, from
    // the ten-thousandth call.
    EXPECT_EQ(h.m_SrcX.back(), 9999.0f);
    // No pairs: the matrices are made and hold not-a-number values.
    kvoMatCorrespH none, out;
    kvoMat T, Tinv2;
    none.normalize(out, T, Tinv2);
    EXPECT_EQ(out.m_Count, 0);
    EXPECT_TRUE(std::isnan(T[0][0]));
}

TEST(KvoMatGenerator, FixedCases) {
    kvoMatGeneratorP gen;
    kvoMat P;
    gen.getMat(P);
    expectMatrix(P, 3, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // This one setter is enough to make the product non-zero, so the scale and camera need not be
    // set first.
    gen.setMatView(1000);
    gen.getMat(P);
    expectMatrix(P, 3, 4, {1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 1, 3000});
    gen.setMatObjectScale(2);
    // The reciprocal is stored, 1 / 2 = 0.5 on the first three diagonal cells, with the last cell
    // left at 1.
    expectMatrix(gen.m_ObjectScale, 4, 4, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1});
    gen.setMatCamera(0, 0, 0, 10, 0, 0);
    // The stored matrix undoes the camera's placement, so the 10 appears as -10 in the last
    // column.
    expectMatrix(gen.m_CameraInv, 4, 4, {1, 0, 0, -10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // A range given high first draws within [low, high); the draws follow rand() in order.
    for (unsigned seed = 1; seed < 40; ++seed) {
        std::srand(seed);
        gen.setMatViewRandom(5, 1);
        float f = gen.m_View[0][0];
        EXPECT_GE(f, 1.0f);
        // The upper bound is inclusive because a draw close to RAND_MAX can round up when turned
        // into a float.
        EXPECT_LE(f, 5.0f);
        // Seeding again replays the same first draw, so this value must use the first rand() call
        // inside setMatViewRandom. The factor is about 1 / 2^31, and the comparison is exact, so
        // regrouping the arithmetic could change the last bit.
        std::srand(seed);
        float expected = ((5.0f - 1.0f) * float(std::rand())) * 4.656613e-10f + 1.0f;
        EXPECT_EQ(f, expected);
    }
}

} // namespace
