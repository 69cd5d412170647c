// Estimators of a plane homography (kvoMatEstimatorH, 3x3) and of a camera projection matrix
// (kvoMatEstimatorP, 3x4) from point pairs: exact four-point (homography only), linear least squares
// (plain and normalised), Taubin's method and RANSAC with refinement. Every estimate but the
// four-point one is scaled to a last element of 1. Random samples come from the process's rand().
#pragma once

#include <kvo/kvoMat.h>
#include <kvo/kvoMatCorresp.h>

#include <vector>

class kvoMatEstimatorH : public kvoMat {
public:
    kvoMatEstimatorH();
    ~kvoMatEstimatorH();
    // Four pairs (x, y, x', y') a, b, c, d.
    bool estimate_by4P(float ax, float ay, float adx, float ady, float bx, float by, float bdx, float bdy,
                       float cx, float cy, float cdx, float cdy, float dx, float dy, float ddx, float ddy);
    bool estimate_byLSM(kvoMatCorrespH& pairs);
    bool estimate_byLSM_fine(kvoMatCorrespH& pairs);
    bool estimate_byTaubin(kvoMatCorrespH& pairs);
    // count (when not null) receives the final number of inliers.
    bool estimate_byRANSAC_fine(kvoMatCorrespH& pairs, float threshold, int* count);
};

class kvoMatEstimatorP : public kvoMat {
public:
    kvoMatEstimatorP();
    ~kvoMatEstimatorP();
    bool estimate_byLSM(kvoMatCorrespP& pairs);
    bool estimate_byLSM_fine(kvoMatCorrespP& pairs);
    // Writes its working matrices to standard output.
    bool estimate_byTaubin(kvoMatCorrespP& pairs);
    bool estimate_byRANSAC_fine(kvoMatCorrespP& pairs, float threshold);
};

// The map of the unit square onto a quadrilateral: (0, 0), (0, 1), (1, 1), (1, 0) go to the four
// corners in turn; h receives its eight coefficients.
void UnitSquareProjection(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                          float* h);
bool judgeHomography(kvoMat& H);
int judgeInliers(kvoMat& H, kvoMatCorrespH& pairs, std::vector<bool>& inliers, float threshold);
void getRandomIndex(int& a, int& b, int& c, int& d, int n);

bool judgeMatrixP(kvoMat& P);
int judgeInliers(kvoMat& P, kvoMatCorrespP& pairs, std::vector<bool>& inliers, float threshold);
void getRandomIndex(int n, int& a, int& b, int& c, int& d, int& e, int& f);
