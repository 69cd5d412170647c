// Synthetic 3x4 projection matrices from a pinhole model: view (focal length, scale, image shift),
// camera pose, object pose, scale and shift, each set directly or drawn within ranges from the
// process's rand().
#pragma once

#include <kvo/kvoMat.h>

class kvoMatGeneratorP {
public:
    kvoMat m_View;
    kvoMat m_ViewScale;
    kvoMat m_ViewShift;
    kvoMat m_Camera;
    kvoMat m_CameraInv;
    kvoMat m_Object;
    kvoMat m_ObjectScale;
    kvoMat m_ObjectShift;

    kvoMatGeneratorP();
    ~kvoMatGeneratorP();
    void setMatView(float focal);
    void setMatViewScale(float scale);
    void setMatViewShift(float x, float y);
    // (rx, ry, rz in degrees, tx, ty, tz)
    void setMatCamera(float rx, float ry, float rz, float tx, float ty, float tz);
    void setMatObject(float rx, float ry, float rz, float tx, float ty, float tz);
    void setMatObjectScale(float scale);
    void setMatObjectShift(float x, float y, float z);
    void setMatViewRandom(float low, float high);
    // Six (low, high) ranges for rx, ry, rz, tx, ty, tz, drawn in that order.
    void setMatCameraRandom(float rx0, float rx1, float ry0, float ry1, float rz0, float rz1, float tx0,
                            float tx1, float ty0, float ty1, float tz0, float tz1);
    void setMatObjectRandom(float rx0, float rx1, float ry0, float ry1, float rz0, float rz1, float tx0,
                            float tx1, float ty0, float ty1, float tz0, float tz1);
    void getMat(kvoMat& P);
};
