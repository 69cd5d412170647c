// Point pairs for the estimators: plane to plane (kvoMatCorrespH) and object point to image point
// (kvoMatCorrespP), at most 10000 each, with Hartley normalisation (centroid at the origin, mean
// distance sqrt(2)) giving the normalising matrix of the first set and the de-normalising matrix of
// the second.
#pragma once

#include <kvo/kvoMat.h>

#include <vector>

class kvoMatCorrespH {
public:
    int m_Count;
    std::vector<float> m_SrcX, m_SrcY;
    std::vector<float> m_DstX, m_DstY;

    kvoMatCorrespH();
    ~kvoMatCorrespH();
    // (x, y, x', y'); pairs beyond the 10000th are dropped.
    void add(float x, float y, float dx, float dy);
    // out is expected empty; T normalises the first points, Tinv2 de-normalises the second.
    void normalize(kvoMatCorrespH& out, kvoMat& T, kvoMat& Tinv2);
};

class kvoMatCorrespP {
public:
    int m_Count;
    std::vector<float> m_ObjX, m_ObjY, m_ObjZ;
    std::vector<float> m_ImgX, m_ImgY;

    kvoMatCorrespP();
    ~kvoMatCorrespP();
    // (X, Y, Z, u, v); pairs beyond the 10000th are dropped.
    void add(float X, float Y, float Z, float u, float v);
    // T (4x4) normalises the object points, Tinv2 (3x3) de-normalises the image points.
    void normalize(kvoMatCorrespP& out, kvoMat& T, kvoMat& Tinv2);
};
