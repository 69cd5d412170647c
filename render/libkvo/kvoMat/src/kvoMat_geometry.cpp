// Camera-geometry members: rotations in five angle conventions and their read-backs, translation
// and intrinsic matrices, and the homogeneous point mapping through 3x3, 3x4 and 4x4 matrices.
#include <kvo/kvoMat.h>

#include "kvoAssert.h"

#include <climits>
#include <cmath>

namespace {

const float kPi = 3.1415927f;

struct SinCos {
    float s, c;
};

// Takes degrees, so every rotation builder here does too.
SinCos sinCos(float degrees) {
    float r = degrees * kPi / 180.0f;
    SinCos v;
    ::sincosf(r, &v.s, &v.c);
    return v;
}

float toDegrees(float radians) {
    return radians * 180.0f / kPi;
}

// 1 above 1, else the larger of -1 and v (not-a-number passes through).
float clamp1(float v) {
    if (v > 1.0f)
        return 1.0f;
    return v < -1.0f ? -1.0f : v;
}

float atan2f64(float y, float x) {
    return float(std::atan2(double(y), double(x)));
}

// A quotient formed in double precision and rounded to single precision, then clamped.
float clampedQuotient(float a, double b) {
    return clamp1(float(double(a) / b));
}

// The angle whose cosine candidate is u and sine candidate v.
float ang(float u, float v) {
    // The range checks come before acos, which would give not-a-number for a cosine that rounding
    // has pushed just past 1. The sign of v then extends the 0 to 180 degree range of acos to both
    // sides: u = 0 with v = -0.5 gives -90 degrees.
    if (u > 1.0f)
        return std::acos(1.0f);
    if (u < -1.0f)
        return kPi;
    if (v > 1.0f)
        return kPi / 2.0f;
    if (v < -1.0f)
        return -kPi / 2.0f;
    float a = std::acos(u);
    return v < 0.0f ? -a : a;
}

int toInt(float v) {
    // Adds a half and then truncates toward zero: 2.6 becomes 3 and -2.6 becomes -2.
    double d = double(v) + 0.5;
    // Positions that no int holds (infinities and not-a-number included) come out as INT_MIN, as the
    // processor's own conversion gives them, without an undefined conversion.
    if (!(d > double(INT_MIN) - 1.0 && d < double(INT_MAX) + 1.0))
        return INT_MIN;
    return int(d);
}

} // namespace

// Only the non-zero entries are written; create has to leave the others zero. A positive angle
// turns y toward z.
void kvoMat::setDataRotationMatrix_X_3x3(float a) {
    create(3, 3, true);
    SinCos x = sinCos(a);
    kvoMat& m = *this;
    m[0][0] = 1.0f;
    m[1][1] = x.c;
    m[1][2] = -x.s;
    m[2][1] = x.s;
    m[2][2] = x.c;
}

// A positive angle turns z toward x, which is why the minus sign sits below the diagonal here and
// above it in the X and Z versions.
void kvoMat::setDataRotationMatrix_Y_3x3(float a) {
    create(3, 3, true);
    SinCos y = sinCos(a);
    kvoMat& m = *this;
    m[0][0] = y.c;
    m[0][2] = y.s;
    m[1][1] = 1.0f;
    m[2][0] = -y.s;
    m[2][2] = y.c;
}

void kvoMat::setDataRotationMatrix_Z_3x3(float a) {
    create(3, 3, true);
    SinCos z = sinCos(a);
    kvoMat& m = *this;
    m[0][0] = z.c;
    m[0][1] = -z.s;
    m[1][0] = z.s;
    m[1][1] = z.c;
    m[2][2] = 1.0f;
}

// The product Rz(c) * Ry(b) * Rx(a), so a column vector is turned about X first. The entry m[2][0]
// = -sin b depends on b alone, which is what the matching read-back starts from.
void kvoMat::setDataRotationMatrix_XYZ_3x3(float a, float b, float c) {
    create(3, 3, true);
    SinCos A = sinCos(a), B = sinCos(b), C = sinCos(c);
    float ca = A.c, sa = A.s, cb = B.c, sb = B.s, cc = C.c, sc = C.s;
    kvoMat& m = *this;
    m[0][0] = cb * cc;
    m[0][1] = cc * sa * sb - ca * sc;
    m[0][2] = ca * cc * sb + sa * sc;
    m[1][0] = cb * sc;
    m[1][1] = ca * cc + sa * sb * sc;
    m[1][2] = ca * sb * sc - cc * sa;
    m[2][0] = -sb;
    m[2][1] = cb * sa;
    m[2][2] = ca * cb;
}

// The product Rx(a) * Ry(b) * Rz(c), the reverse order of the XYZ version; here m[0][2] = sin b is
// the entry that isolates b.
void kvoMat::setDataRotationMatrix_ZYX_3x3(float a, float b, float c) {
    create(3, 3, true);
    SinCos A = sinCos(a), B = sinCos(b), C = sinCos(c);
    float ca = A.c, sa = A.s, cb = B.c, sb = B.s, cc = C.c, sc = C.s;
    kvoMat& m = *this;
    m[0][0] = cb * cc;
    m[0][1] = -cb * sc;
    m[0][2] = sb;
    m[1][0] = ca * sc + cc * sa * sb;
    m[1][1] = ca * cc - sa * sb * sc;
    m[1][2] = -cb * sa;
    m[2][0] = sa * sc - ca * cc * sb;
    m[2][1] = ca * sb * sc + cc * sa;
    m[2][2] = ca * cb;
}

// The product Rz(c) * Ry(a) * Rz(b): the first parameter is the tilt about Y, the second the turn
// applied first and the third the turn applied last.
void kvoMat::setDataRotationMatrix_ZYZ_3x3(float a, float b, float c) {
    create(3, 3, true);
    SinCos A = sinCos(a), B = sinCos(b), C = sinCos(c);
    float ca = A.c, sa = A.s, cb = B.c, sb = B.s, cc = C.c, sc = C.s;
    kvoMat& m = *this;
    m[0][0] = ca * cb * cc - sb * sc;
    m[0][1] = -ca * cc * sb - cb * sc;
    m[0][2] = cc * sa;
    m[1][0] = ca * cb * sc + cc * sb;
    m[1][1] = cb * cc - ca * sb * sc;
    m[1][2] = sa * sc;
    m[2][0] = -cb * sa;
    m[2][1] = sa * sb;
    m[2][2] = ca;
}

// The product Rz(b) * Ry(a) * Rz(c - b): a spin by c, then a tilt by a in the direction given by
// b. With a = 0 the b terms cancel and plain Rz(c) remains.
void kvoMat::setDataRotationMatrix_ZZYZ_3x3(float a, float b, float c) {
    create(3, 3, true);
    SinCos A = sinCos(a), B = sinCos(b), C = sinCos(c);
    float ca = A.c, sa = A.s, cb = B.c, sb = B.s, cc = C.c, sc = C.s;
    kvoMat& m = *this;
    m[0][0] = ca * cb * cb * cc + ca * cb * sb * sc - cb * sb * sc + cc * sb * sb;
    m[0][1] = ca * cb * cc * sb - ca * cb * cb * sc - cb * cc * sb - sb * sb * sc;
    m[0][2] = cb * sa;
    m[1][0] = ca * cb * cc * sb + ca * sb * sb * sc + cb * cb * sc - cb * cc * sb;
    m[1][1] = ca * cc * sb * sb - ca * cb * sb * sc + cb * cb * cc + cb * sb * sc;
    m[1][2] = sa * sb;
    m[2][0] = -sa * (cb * cc + sb * sc);
    m[2][1] = sa * (cb * sc - cc * sb);
    m[2][2] = ca;
}

void kvoMat::setDataTranslationMatrix_3x1(float x, float y, float z) {
    create(3, 1, true);
    kvoMat& m = *this;
    m[0][0] = x;
    m[1][0] = y;
    m[2][0] = z;
}

void kvoMat::setDataIntrinsicMatrix_3x3(float fx, float fy, float cx, float cy, float skew) {
    create(3, 3, true);
    kvoMat& m = *this;
    m[0][0] = fx;
    m[0][1] = skew;
    m[0][2] = cx;
    m[1][1] = fy;
    m[1][2] = cy;
    m[2][2] = 1.0f;
}

bool kvoMat::getAngleFromRotationMatrix_XYZ_3x3(float& a, float& b, float& c) {
    KVO_ASSERT(this->m_Width == 3 && this->m_Height == 3);
    const kvoMat& R = *this;
    // The root equals |cos b|, so b always lands between -90 and 90 degrees; it is capped at 1
    // because rounding can push it slightly above.
    float root = std::sqrt(R[2][1] * R[2][1] + R[2][2] * R[2][2]);
    float fb = atan2f64(clamp1(-R[2][0]), root < 1.0f ? root : 1.0f);
    double cb = std::cos(double(fb));
    float fa, fc;
    // Dividing by the positive cos b keeps the ratio of each pair, and so the angle from atan2.
    if (cb > double(1e-6f)) {
        fa = atan2f64(clampedQuotient(R[2][1], cb), clampedQuotient(R[2][2], cb));
        fc = atan2f64(clampedQuotient(R[1][0], cb), clampedQuotient(R[0][0], cb));
    } else {
        // With b at 90 or -90 degrees, a and c turn about the same axis and only their combination
        // is defined, so c is set to 0 and a takes the whole turn. With b = 90, a = 30 and c = 10,
        // the result is about a = 20, c = 0.
        fa = atan2f64(clamp1(-R[1][2]), clamp1(R[1][1]));
        fc = 0.0f;
    }
    a = toDegrees(fa);
    b = toDegrees(fb);
    c = toDegrees(fc);
    return true;
}

// Inverts Rx(a) * Ry(b) * Rz(c) in the same manner as the XYZ read-back. At b = 90 the two
// remaining turns add up, so a = 30 and c = 10 read back as about a = 40, c = 0.
bool kvoMat::getAngleFromRotationMatrix_ZYX_3x3(float& a, float& b, float& c) {
    KVO_ASSERT(this->m_Width == 3 && this->m_Height == 3);
    const kvoMat& R = *this;
    float root = std::sqrt(R[0][0] * R[0][0] + R[0][1] * R[0][1]);
    float fb = atan2f64(clamp1(R[0][2]), root < 1.0f ? root : 1.0f);
    double cb = std::cos(double(fb));
    float fa, fc;
    if (cb > double(1e-6f)) {
        fa = atan2f64(clampedQuotient(-R[1][2], cb), clampedQuotient(R[2][2], cb));
        fc = atan2f64(clampedQuotient(-R[0][1], cb), clampedQuotient(R[0][0], cb));
    } else {
        fa = atan2f64(clamp1(R[2][1]), clamp1(R[1][1]));
        fc = 0.0f;
    }
    a = toDegrees(fa);
    b = toDegrees(fb);
    c = toDegrees(fc);
    return true;
}

// Recovers the angles of setDataRotationMatrix_ZZYZ_3x3. The tilt a comes from acos and so lies
// between 0 and 180 degrees.
bool kvoMat::getAngleFromRotationMatrix_ZZYX_3x3(float& a, float& b, float& c) {
    KVO_ASSERT(this->m_Width == 3 && this->m_Height == 3);
    const kvoMat& R = *this;
    float fa = 0.0f, fb = 0.0f, fc = 0.0f, sa = 0.0f;
    bool degenerate = false;
    if (R[2][2] > 1.0f) {
        degenerate = true;
    } else if (R[2][2] < -1.0f) {
        fa = kPi;
        sa = -8.742278e-8f;
    } else {
        fa = std::acos(R[2][2]);
        sa = std::sin(fa);
        degenerate = std::fabs(double(fa)) < 1e-6;
    }
    // Without tilt the direction b has no meaning and sin a cannot serve as a divisor. The matrix
    // is then a plain Z rotation, and c is read from its first column.
    if (degenerate) {
        fa = 0.0f;
        fb = 0.0f;
        fc = ang(R[0][0], R[1][0]);
    } else {
        fb = ang(R[0][2] / sa, R[1][2] / sa);
        // The last row holds the turn c - b and the last column holds b. Combining them by the
        // angle-sum formulas gives the cosine and sine of c, with sin a squared as the divisor.
        fc = ang(-(R[0][2] * R[2][0] + R[1][2] * R[2][1]) / (R[1][2] * R[1][2] + R[0][2] * R[0][2]),
                 (R[2][1] * R[0][2] - R[2][0] * R[1][2]) / (R[0][2] * R[0][2] + R[1][2] * R[1][2]));
    }
    a = toDegrees(fa);
    b = toDegrees(fb);
    c = toDegrees(fc);
    return true;
}

bool kvoMat::getAngleFromRotationMatrix_ZYZ_3x3(float&, float&, float&) {
    return true;
}

void kvoMat::cvtPoint(float x, float y, float* ox, float* oy) {
    KVO_ASSERT(this->m_Width == 3 && this->m_Height == 3);
    const kvoMat& M = *this;
    // The denominator is not tested, so a point it maps to zero yields infinite or not-a-number
    // outputs.
    float w = 1.0f / (x * M[2][0] + y * M[2][1] + M[2][2]);
    *ox = (x * M[0][0] + y * M[0][1] + M[0][2]) * w;
    *oy = (x * M[1][0] + y * M[1][1] + M[1][2]) * w;
}

// Divides by the third homogeneous coordinate. judgeInliers calls this for each pair and relies on
// degenerate points coming out non-finite, so that they fail its distance test.
void kvoMat::cvtPoint(float x, float y, float z, float* ox, float* oy) {
    KVO_ASSERT(this->m_Width == 4 && this->m_Height == 3);
    const kvoMat& M = *this;
    float w = 1.0f / (x * M[2][0] + y * M[2][1] + z * M[2][2] + M[2][3]);
    *ox = (x * M[0][0] + y * M[0][1] + z * M[0][2] + M[0][3]) * w;
    *oy = (x * M[1][0] + y * M[1][1] + z * M[1][2] + M[1][3]) * w;
}

void kvoMat::cvtPoint(float x, float y, float z, float* ox, float* oy, float* oz) {
    KVO_ASSERT(this->m_Width == 4 && this->m_Height == 4);
    const kvoMat& M = *this;
    float w = 1.0f / (x * M[3][0] + y * M[3][1] + z * M[3][2] + M[3][3]);
    *ox = (x * M[0][0] + y * M[0][1] + z * M[0][2] + M[0][3]) * w;
    *oy = (x * M[1][0] + y * M[1][1] + z * M[1][2] + M[1][3]) * w;
    *oz = (x * M[2][0] + y * M[2][1] + z * M[2][2] + M[2][3]) * w;
}

// Goes through the single-precision overload, so coordinates beyond 2^24 in magnitude may already
// be rounded on the way in. Results that no int can hold arrive as INT_MIN.
void kvoMat::cvtPoint(int x, int y, int* ox, int* oy) {
    float fx = 0.0f, fy = 0.0f;
    cvtPoint(float(x), float(y), &fx, &fy);
    *ox = toInt(fx);
    *oy = toInt(fy);
}

void kvoMat::cvtPoint(int x, int y, int z, int* ox, int* oy) {
    float fx = 0.0f, fy = 0.0f;
    cvtPoint(float(x), float(y), float(z), &fx, &fy);
    *ox = toInt(fx);
    *oy = toInt(fy);
}

void kvoMat::cvtPoint(int x, int y, int z, int* ox, int* oy, int* oz) {
    float fx = 0.0f, fy = 0.0f, fz = 0.0f;
    cvtPoint(float(x), float(y), float(z), &fx, &fy, &fz);
    *ox = toInt(fx);
    *oy = toInt(fy);
    *oz = toInt(fz);
}
