// The synthetic projection generator: P = view shift . view . view scale . camera^-1 . object pose .
// object scale . object shift.
#include <kvo/kvoMatGeneratorP.h>

#include <cstdlib>

namespace {

// A value in [low, high) from the process's rand(); the bounds may come in either order.
float rand(float first, float second) {
    // The factor is about 1 / 2^31, so a draw of 2^30 lands halfway: bounds 10 and 2 give about 6.
    // Equal bounds return that value but still use up a draw.
    float low = first, high = second;
    if (first > second) {
        low = second;
        high = first;
    }
    float r = float(std::rand());
    return ((high - low) * r) * 4.656613e-10f + low;
}

// Builds the rigid transform [R t; 0 1] from angles in degrees. The caller must pass a matrix that
// is already 4x4.
void setPose(kvoMat& m, float rx, float ry, float rz, float tx, float ty, float tz) {
    kvoMat R;
    R.setDataRotationMatrix_XYZ_3x3(rx, ry, rz);
    m.setDataZero();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = R[r][c];
    m[0][3] = tx;
    m[1][3] = ty;
    m[2][3] = tz;
    m[3][3] = 1.0f;
}

} // namespace

// The focal length gets no default, so setMatView or setMatViewRandom has to run before getMat
// gives a usable projection. The object starts 3000 along z because at 0 its origin would coincide
// with the camera centre and have no depth to divide by.
kvoMatGeneratorP::kvoMatGeneratorP()
    : m_View(3, 4, true), m_ViewScale(4, 4, true), m_ViewShift(3, 3, true), m_Camera(4, 4, true),
      m_CameraInv(4, 4, true), m_Object(4, 4, true), m_ObjectScale(4, 4, true), m_ObjectShift(4, 4, true) {
    setMatViewScale(1.0f);
    setMatViewShift(0.0f, 0.0f);
    setMatCamera(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    setMatObject(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3000.0f);
    setMatObjectScale(1.0f);
    setMatObjectShift(0.0f, 0.0f, 0.0f);
}

kvoMatGeneratorP::~kvoMatGeneratorP() {
    m_View.release();
    m_ViewScale.release();
    m_ViewShift.release();
    m_Camera.release();
    m_CameraInv.release();
    m_Object.release();
    m_ObjectScale.release();
    m_ObjectShift.release();
}

// The last column stays zero, so the third homogeneous coordinate is the depth and a point
// projects to focal * x / z, focal * y / z.
void kvoMatGeneratorP::setMatView(float focal) {
    m_View.setDataZero();
    m_View[0][0] = focal;
    m_View[1][1] = focal;
    m_View[2][2] = 1.0f;
}

// Since the last column of m_View is zero, this scale multiplies the whole of P and leaves
// projected points where they are.
void kvoMatGeneratorP::setMatViewScale(float scale) {
    m_ViewScale.setDataIdentity(scale);
    m_ViewScale[3][3] = 1.0f;
}

void kvoMatGeneratorP::setMatViewShift(float x, float y) {
    m_ViewShift.setDataIdentity(1.0f);
    m_ViewShift[0][2] = x;
    m_ViewShift[1][2] = y;
}

// m_Camera is the pose of the camera in the world, while getMat needs world to camera. Both are
// updated together here; a change to m_Camera alone would leave the projection on the old pose.
void kvoMatGeneratorP::setMatCamera(float rx, float ry, float rz, float tx, float ty, float tz) {
    setPose(m_Camera, rx, ry, rz, tx, ty, tz);
    m_CameraInv = m_Camera.getInversedMatrix();
}

void kvoMatGeneratorP::setMatObject(float rx, float ry, float rz, float tx, float ty, float tz) {
    setPose(m_Object, rx, ry, rz, tx, ty, tz);
}

// Object coordinates are divided by scale, which must not be zero: scale 10 turns a length of 50
// into 5.
void kvoMatGeneratorP::setMatObjectScale(float scale) {
    float k = 1.0f / scale;
    m_ObjectScale.setDataIdentity(k);
    m_ObjectScale[3][3] = 1.0f;
}

// getMat applies this to a point before the object scale, so the shift is in unscaled object
// units.
void kvoMatGeneratorP::setMatObjectShift(float x, float y, float z) {
    m_ObjectShift.setDataIdentity(1.0f);
    m_ObjectShift[0][3] = x;
    m_ObjectShift[1][3] = y;
    m_ObjectShift[2][3] = z;
}

void kvoMatGeneratorP::setMatViewRandom(float low, float high) {
    setMatView(rand(low, high));
}

void kvoMatGeneratorP::setMatCameraRandom(float rx0, float rx1, float ry0, float ry1, float rz0, float rz1,
                                          float tx0, float tx1, float ty0, float ty1, float tz0, float tz1) {
    // Separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in any order, and a seeded sequence would no longer reproduce the same pose.
    float rx = rand(rx0, rx1);
    float ry = rand(ry0, ry1);
    float rz = rand(rz0, rz1);
    float tx = rand(tx0, tx1);
    float ty = rand(ty0, ty1);
    float tz = rand(tz0, tz1);
    setMatCamera(rx, ry, rz, tx, ty, tz);
}

void kvoMatGeneratorP::setMatObjectRandom(float rx0, float rx1, float ry0, float ry1, float rz0, float rz1,
                                          float tx0, float tx1, float ty0, float ty1, float tz0, float tz1) {
    float rx = rand(rx0, rx1);
    float ry = rand(ry0, ry1);
    float rz = rand(rz0, rz1);
    float tx = rand(tx0, tx1);
    float ty = rand(ty0, ty1);
    float tz = rand(tz0, tz1);
    setMatObject(rx, ry, rz, tx, ty, tz);
}

void kvoMatGeneratorP::getMat(kvoMat& P) {
    // The rightmost factor acts on a point first. The product is formed anew on each call, so the
    // setters may run in any order beforehand.
    P = m_ViewShift * m_View * m_ViewScale * m_CameraInv * m_Object * m_ObjectScale * m_ObjectShift;
}
