// kvoMat: the dense single-precision matrix of the vision library (row-major, sizes written height
// first), with its arithmetic, decompositions, camera-geometry members and the numerical kernels
// behind them. Broken size preconditions stop the process with a report naming the condition, the
// operation's signature and the source location; numerical failure is a false result.
#pragma once

class kvoMat {
public:
    int m_Width;
    int m_Height;
    bool m_Allocated;
    float* m_Data;

    // (height, width, zero-fill); a non-positive dimension gives the empty matrix.
    kvoMat(int height = 0, int width = 0, bool zero = true);
    kvoMat(const kvoMat& M);
    ~kvoMat();

    float* create(int height, int width, bool zero);
    void resize(int height, int width, bool zero);
    void release();
    kvoMat& operator=(const kvoMat& M);

    // The first element of a row; the column is indexed on the result, without bounds checks.
    float* operator[](int row) const;
    void setData(int y, int x, float value);
    void setData(kvoMat& M);
    void setData(float** rows);
    void setData(float* values);
    void setDataZero();
    void setDataIdentity(float value);
    void setDataUnitize();

    kvoMat operator+(float value) const;
    kvoMat operator-(float value) const;
    kvoMat operator*(float value) const;
    kvoMat operator/(float value) const;
    kvoMat operator+(const kvoMat& M) const;
    kvoMat operator-(const kvoMat& M) const;
    kvoMat operator*(const kvoMat& M) const;
    // Horizontal concatenation.
    kvoMat operator|(const kvoMat& M) const;
    // The sum of the element-wise products.
    float operator,(const kvoMat& M) const;

    bool getTransposedMatrix(kvoMat& result) const;
    kvoMat getTransposedMatrix() const;
    // The root of the summed squared diagonal.
    float getTrace() const;
    float getNorm() const;
    void print(const char* name);

    float getDeterminant() const;
    bool getInversedMatrix(kvoMat& result) const;
    kvoMat getInversedMatrix() const;
    bool getInversedMatrix_Pseudo(kvoMat& result) const;
    kvoMat getInversedMatrix_Pseudo() const;
    bool getDecomposedMatrix_LU(kvoMat& L, kvoMat& U) const;
    bool getDecomposedMatrix_SV(kvoMat& U, kvoMat& W, kvoMat& V) const;
    bool getDecomposedrixMat_QR(kvoMat& Q, kvoMat& R) const;
    bool getEigenValue(kvoMat& values, kvoMat& vectors);
    bool getGeneralizedEigenValue(kvoMat& B, kvoMat& values, kvoMat& vectors);
    bool getDecomposedMatrix_ART_3x3(kvoMat& A, kvoMat& R, kvoMat& T) const;
    bool getDecomposedMatrix_ART_3x4(kvoMat& A, kvoMat& R, kvoMat& T) const;

    // Angles in degrees.
    void setDataRotationMatrix_X_3x3(float a);
    void setDataRotationMatrix_Y_3x3(float a);
    void setDataRotationMatrix_Z_3x3(float a);
    void setDataRotationMatrix_XYZ_3x3(float a, float b, float c);
    void setDataRotationMatrix_ZYX_3x3(float a, float b, float c);
    void setDataRotationMatrix_ZYZ_3x3(float a, float b, float c);
    void setDataRotationMatrix_ZZYZ_3x3(float a, float b, float c);
    void setDataTranslationMatrix_3x1(float x, float y, float z);
    void setDataIntrinsicMatrix_3x3(float fx, float fy, float cx, float cy, float skew);
    bool getAngleFromRotationMatrix_XYZ_3x3(float& a, float& b, float& c);
    bool getAngleFromRotationMatrix_ZYX_3x3(float& a, float& b, float& c);
    bool getAngleFromRotationMatrix_ZZYX_3x3(float& a, float& b, float& c);
    bool getAngleFromRotationMatrix_ZYZ_3x3(float& a, float& b, float& c);

    void cvtPoint(float x, float y, float* ox, float* oy);
    void cvtPoint(float x, float y, float z, float* ox, float* oy);
    void cvtPoint(float x, float y, float z, float* ox, float* oy, float* oz);
    void cvtPoint(int x, int y, int* ox, int* oy);
    void cvtPoint(int x, int y, int z, int* ox, int* oy);
    void cvtPoint(int x, int y, int z, int* ox, int* oy, int* oz);
};

// Numerical kernels (square routines work on the first n = m_Width rows and columns).
float nr_sign(float x);
float nr_pythag(float a, float b);
bool nr_ludcmp(kvoMat& a, int* indx, float* d);
bool nr_lubksb(kvoMat& a, int* indx, float* b);
bool nr_choldc(kvoMat& a);
bool nr_svdcmp(const kvoMat& a, kvoMat& u, kvoMat& w, kvoMat& v);
bool nr_jacobi(kvoMat& a, kvoMat& d, kvoMat& v, int* nrot);
float kvo_getDeterminant_2x2(const kvoMat& M);
float kvo_getDeterminant_3x3(const kvoMat& M);
float kvo_getDeterminant_NxN(const kvoMat& M);
bool kvo_getInversedMatrix_2x2(const kvoMat& M, kvoMat& result);
bool kvo_getInversedMatrix_3x3(const kvoMat& M, kvoMat& result);
bool kvo_getInversedMatrix_NxN(const kvoMat& M, kvoMat& result);
bool kvo_getInversedMatrix_NxM(const kvoMat& M, kvoMat& result);
