// Point-pair containers and their Hartley normalisation.
#include <kvo/kvoMatCorresp.h>

#include <cmath>

namespace {

// Collects point pairs in parallel lists and rescales them so that linear estimation is better
// conditioned. Pairs enter through add, which ignores further ones once the limit of 10000 is
// reached. The normalize methods centre both point sets, scale them to a mean distance of the
// square root of 2 from their centre, and append the result to a second container. They also
// return the transform applied to the first set and the inverse of the one applied to the second,
// which the estimator needs to bring a solution back to the original coordinates. One class pairs
// 2D with 2D points, the other 3D with 2D.
const int kMaxPairs = 10000;
const double kSqrt2 = 1.4142135623730951;

// One step of a distance sum: the single-precision sum widened, the root of the single-precision
// squared length added in double precision, the result rounded back.
float addDistance(float sum, float squared) {
    return float(double(sum) + std::sqrt(double(squared)));
}

// Four points with summed distances of 8 lie 2 from the centre on average; the factor 4 * 1.414 /
// 8 = 0.707 brings that to 1.414.
float scaleOf(int n, float distances) {
    return float(double(n) * kSqrt2 / double(distances));
}

} // namespace

kvoMatCorrespH::kvoMatCorrespH() : m_Count(0) {}
kvoMatCorrespH::~kvoMatCorrespH() {}

// The count is raised together with the four lists, so an index below m_Count is valid in each of
// them.
void kvoMatCorrespH::add(float x, float y, float dx, float dy) {
    if (m_Count > kMaxPairs - 1)
        return;
    m_SrcX.push_back(x);
    m_SrcY.push_back(y);
    m_DstX.push_back(dx);
    m_DstY.push_back(dy);
    ++m_Count;
}

// Expects an empty out, separate from this object: the scaling loop below addresses its first n
// pairs as the ones just added. The means divide by n, so at least one pair is needed; the
// estimators check their minimum before calling.
void kvoMatCorrespH::normalize(kvoMatCorrespH& out, kvoMat& T, kvoMat& Tinv2) {
    const int n = m_Count;
    float sx = 0.0f, sy = 0.0f, sdx = 0.0f, sdy = 0.0f;
    for (int i = 0; i < n; ++i) {
        sx += m_SrcX.at(size_t(i));
        sy += m_SrcY.at(size_t(i));
        sdx += m_DstX.at(size_t(i));
        sdy += m_DstY.at(size_t(i));
    }
    float mx = sx / float(n), my = sy / float(n), mdx = sdx / float(n), mdy = sdy / float(n);
    float d1 = 0.0f, d2 = 0.0f;
    for (int i = 0; i < n; ++i) {
        float ax = m_SrcX.at(size_t(i)) - mx, ay = m_SrcY.at(size_t(i)) - my;
        float bx = m_DstX.at(size_t(i)) - mdx, by = m_DstY.at(size_t(i)) - mdy;
        // The centred points are stored unscaled at first, as the scale is known only after all
        // distances are summed.
        out.add(ax, ay, bx, by);
        d1 = addDistance(d1, ax * ax + ay * ay);
        d2 = addDistance(d2, bx * bx + by * by);
    }
    float s1 = scaleOf(n, d1), s2 = scaleOf(n, d2);
    for (int i = 0; i < n; ++i) {
        out.m_SrcX.at(size_t(i)) *= s1;
        out.m_SrcY.at(size_t(i)) *= s1;
        out.m_DstX.at(size_t(i)) *= s2;
        out.m_DstY.at(size_t(i)) *= s2;
    }
    T.create(3, 3, true);
    T[0][0] = s1;
    // Scaling after centring, s * (x - m), is s * x - m * s. With mean 10 and scale 0.5, x = 14
    // gives 7 - 5 = 2, the same as (14 - 10) * 0.5.
    T[0][2] = -mx * s1;
    T[1][1] = s1;
    T[1][2] = -my * s1;
    T[2][2] = 1.0f;
    Tinv2.create(3, 3, true);
    // Undoes the destination scaling: a normalised value is divided by s2 and the mean is added,
    // so the translation is the plain mean without the scale.
    Tinv2[0][0] = 1.0f / s2;
    Tinv2[0][2] = mdx;
    Tinv2[1][1] = 1.0f / s2;
    Tinv2[1][2] = mdy;
    Tinv2[2][2] = 1.0f;
}

kvoMatCorrespP::kvoMatCorrespP() : m_Count(0) {}
kvoMatCorrespP::~kvoMatCorrespP() {}

void kvoMatCorrespP::add(float X, float Y, float Z, float u, float v) {
    if (m_Count > kMaxPairs - 1)
        return;
    m_ObjX.push_back(X);
    m_ObjY.push_back(Y);
    m_ObjZ.push_back(Z);
    m_ImgX.push_back(u);
    m_ImgY.push_back(v);
    ++m_Count;
}

// Same scheme as for the 2D pairs, with the same demands on out and on the number of pairs. The 3D
// points are also brought to a mean distance of the square root of 2.
void kvoMatCorrespP::normalize(kvoMatCorrespP& out, kvoMat& T, kvoMat& Tinv2) {
    const int n = m_Count;
    float sX = 0.0f, sY = 0.0f, sZ = 0.0f, su = 0.0f, sv = 0.0f;
    for (int i = 0; i < n; ++i) {
        sX += m_ObjX.at(size_t(i));
        sY += m_ObjY.at(size_t(i));
        sZ += m_ObjZ.at(size_t(i));
        su += m_ImgX.at(size_t(i));
        sv += m_ImgY.at(size_t(i));
    }
    float mX = sX / float(n), mY = sY / float(n), mZ = sZ / float(n), mu = su / float(n), mv = sv / float(n);
    float d3 = 0.0f, d2 = 0.0f;
    for (int i = 0; i < n; ++i) {
        float dX = m_ObjX.at(size_t(i)) - mX, dY = m_ObjY.at(size_t(i)) - mY, dZ = m_ObjZ.at(size_t(i)) - mZ;
        float du = m_ImgX.at(size_t(i)) - mu, dv = m_ImgY.at(size_t(i)) - mv;
        out.add(dX, dY, dZ, du, dv);
        d3 = addDistance(d3, dX * dX + dY * dY + dZ * dZ);
        d2 = addDistance(d2, du * du + dv * dv);
    }
    float s3 = scaleOf(n, d3), s2 = scaleOf(n, d2);
    for (int i = 0; i < n; ++i) {
        out.m_ObjX.at(size_t(i)) *= s3;
        out.m_ObjY.at(size_t(i)) *= s3;
        out.m_ObjZ.at(size_t(i)) *= s3;
        out.m_ImgX.at(size_t(i)) *= s2;
        out.m_ImgY.at(size_t(i)) *= s2;
    }
    // T acts on homogeneous 3D points and is 4 x 4, while Tinv2 acts on image points and stays 3 x
    // 3.
    T.create(4, 4, true);
    T[0][0] = s3;
    T[0][3] = -mX * s3;
    T[1][1] = s3;
    T[1][3] = -mY * s3;
    T[2][2] = s3;
    T[2][3] = -mZ * s3;
    T[3][3] = 1.0f;
    Tinv2.create(3, 3, true);
    Tinv2[0][0] = 1.0f / s2;
    Tinv2[0][2] = mu;
    Tinv2[1][1] = 1.0f / s2;
    Tinv2[1][2] = mv;
    Tinv2[2][2] = 1.0f;
}
