// The matrix class: storage, setters, arithmetic, transposition, measures and the text dump.
#include <kvo/kvoMat.h>

#include "kvoAssert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Holds a dense float matrix stored row by row in one array that the object owns. Storage is
// obtained in create, which first releases the old array, so constructors, assignment and resizing
// share one path. An empty matrix has null data and zero sizes, which turns the element loops into
// no-ops. Arithmetic builds a new matrix and leaves its operands alone; sum, difference, product
// and joining return an empty matrix if either operand is empty. Shape mismatches there are caught
// by assertions, not by a return value.
kvoMat::kvoMat(int height, int width, bool zero)
    : m_Width(0), m_Height(0), m_Allocated(false), m_Data(nullptr) {
    create(height, width, zero);
}

// The members are nulled first because create calls release, which would otherwise delete an
// indeterminate pointer. Copying an empty matrix gives an empty one.
kvoMat::kvoMat(const kvoMat& M) : m_Width(0), m_Height(0), m_Allocated(false), m_Data(nullptr) {
    if (create(M.m_Height, M.m_Width, false))
        std::memcpy(m_Data, M.m_Data, sizeof(float) * size_t(m_Width) * size_t(m_Height));
}

kvoMat::~kvoMat() {
    release();
}

// The old contents are lost even when the new size is refused or the allocation fails; the result
// is then null and the matrix empty. Without zero the new elements are uninitialised.
float* kvoMat::create(int height, int width, bool zero) {
    release();
    if (width <= 0 || height <= 0)
        return nullptr;
    size_t count = size_t(width) * size_t(height);
    // An allocation that cannot be made leaves the matrix empty, as a non-positive size does.
    m_Data = new (std::nothrow) float[count];
    if (!m_Data)
        return nullptr;
    // The sizes are set only once the array exists, so non-zero sizes imply valid data.
    m_Width = width;
    m_Height = height;
    m_Allocated = true;
    if (zero)
        std::memset(m_Data, 0, sizeof(float) * count);
    return m_Data;
}

// Keeps the top-left block common to both shapes. Going from 3 x 3 to 2 x 4 keeps 2 x 3 elements,
// and the fourth column is zero or, without the flag, uninitialised.
void kvoMat::resize(int height, int width, bool zero) {
    kvoMat saved(*this);
    create(height, width, zero);
    setData(saved);
}

// May be called repeatedly, since deleting null does nothing. kvoMatEstimatorH relies on this: its
// destructor calls release and the base destructor does so again.
void kvoMat::release() {
    delete[] m_Data;
    m_Data = nullptr;
    m_Width = 0;
    m_Height = 0;
    m_Allocated = false;
}

kvoMat& kvoMat::operator=(const kvoMat& M) {
    // Needed for correctness, not only speed: create would free the very array that is about to be
    // copied.
    if (this == &M)
        return *this;
    if (create(M.m_Height, M.m_Width, false))
        std::memcpy(m_Data, M.m_Data, sizeof(float) * size_t(m_Width) * size_t(m_Height));
    return *this;
}

// Returns a pointer to the start of a row, so that M[r][c] works. Neither index is checked, and
// the elements are writable even through a const matrix.
float* kvoMat::operator[](int row) const {
    return m_Data + size_t(row) * size_t(m_Width);
}

void kvoMat::setData(int y, int x, float value) {
    // clang-format off
    KVO_ASSERT(0<=x && x<this->m_Width && 0<=y && y<this->m_Height);
    // clang-format on
    m_Data[size_t(y) * m_Width + x] = value;
}

// Copies the top-left block common to both matrices. This one keeps its size, and its elements
// outside the block keep their values.
void kvoMat::setData(kvoMat& M) {
    int h = m_Height < M.m_Height ? m_Height : M.m_Height;
    int w = m_Width < M.m_Width ? m_Width : M.m_Width;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            (*this)[r][c] = M[r][c];
}

void kvoMat::setData(float** rows) {
    for (int r = 0; r < m_Height; ++r)
        for (int c = 0; c < m_Width; ++c)
            (*this)[r][c] = rows[r][c];
}

// Expects width * height floats in row order; an empty matrix ignores the call.
void kvoMat::setData(float* values) {
    if (m_Data)
        std::memcpy(m_Data, values, sizeof(float) * size_t(m_Width) * size_t(m_Height));
}

void kvoMat::setDataZero() {
    if (m_Data)
        std::memset(m_Data, 0, sizeof(float) * size_t(m_Width) * size_t(m_Height));
}

// A non-square matrix is accepted as well; value then fills the diagonal as far as the shorter
// side reaches.
void kvoMat::setDataIdentity(float value) {
    for (int r = 0; r < m_Height; ++r)
        for (int c = 0; c < m_Width; ++c)
            (*this)[r][c] = r == c ? value : 0.0f;
}

void kvoMat::setDataUnitize() {
    size_t count = size_t(m_Width) * size_t(m_Height);
    if (count == 0)
        return;
    // The factor is taken before the loop, as the last element is itself rescaled. Elements 2 and
    // 4 become 0.5 and 1. A last element of 0 leaves infinities or NaNs, which judgeHomography
    // later turns down.
    float k = 1.0f / m_Data[count - 1];
    for (size_t i = 0; i < count; ++i)
        m_Data[i] *= k;
}

namespace {

// Works on a copy and takes the count from that copy, so an empty matrix, or a copy that could not
// be allocated, is passed over.
template <typename Op> kvoMat eachElement(const kvoMat& M, Op op) {
    kvoMat result(M);
    size_t count = size_t(result.m_Width) * size_t(result.m_Height);
    for (size_t i = 0; i < count; ++i)
        result.m_Data[i] = op(result.m_Data[i]);
    return result;
}

} // namespace

kvoMat kvoMat::operator+(float value) const {
    return eachElement(*this, [value](float v) { return v + value; });
}
kvoMat kvoMat::operator-(float value) const {
    return eachElement(*this, [value](float v) { return v - value; });
}
kvoMat kvoMat::operator*(float value) const {
    return eachElement(*this, [value](float v) { return v * value; });
}
kvoMat kvoMat::operator/(float value) const {
    // One division and then products; the last bit can differ from dividing each element.
    float k = 1.0f / value;
    return eachElement(*this, [k](float v) { return v * k; });
}

kvoMat kvoMat::operator+(const kvoMat& M) const {
    if (!m_Allocated || !M.m_Allocated)
        return kvoMat(0, 0, true);
    KVO_ASSERT(this->m_Width == M.m_Width && this->m_Height == M.m_Height);
    kvoMat result(*this);
    size_t count = size_t(m_Width) * size_t(m_Height);
    for (size_t i = 0; i < count; ++i)
        result.m_Data[i] += M.m_Data[i];
    return result;
}

kvoMat kvoMat::operator-(const kvoMat& M) const {
    if (!m_Allocated || !M.m_Allocated)
        return kvoMat(0, 0, true);
    KVO_ASSERT(this->m_Width == M.m_Width && this->m_Height == M.m_Height);
    kvoMat result(*this);
    size_t count = size_t(m_Width) * size_t(m_Height);
    for (size_t i = 0; i < count; ++i)
        result.m_Data[i] -= M.m_Data[i];
    return result;
}

// A 2 x 3 matrix times a 3 x 4 one gives 2 x 4. The result can start uninitialised because every
// element is assigned below.
kvoMat kvoMat::operator*(const kvoMat& M) const {
    if (!m_Allocated || !M.m_Allocated)
        return kvoMat(0, 0, true);
    KVO_ASSERT(this->m_Width == M.m_Height);
    kvoMat result(m_Height, M.m_Width, false);
    for (int r = 0; r < m_Height; ++r)
        for (int c = 0; c < M.m_Width; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < m_Width; ++k)
                sum += (*this)[r][k] * M[k][c];
            result[r][c] = sum;
        }
    return result;
}

// Places M to the right of this matrix, so the heights must match: 3 x 2 joined with 3 x 1 gives 3
// x 3.
kvoMat kvoMat::operator|(const kvoMat& M) const {
    if (!m_Allocated || !M.m_Allocated)
        return kvoMat(0, 0, true);
    KVO_ASSERT(this->m_Height == M.m_Height);
    kvoMat result(m_Height, m_Width + M.m_Width, false);
    for (int r = 0; r < m_Height; ++r) {
        for (int c = 0; c < m_Width; ++c)
            result[r][c] = (*this)[r][c];
        for (int c = 0; c < M.m_Width; ++c)
            result[r][m_Width + c] = M[r][c];
    }
    return result;
}

// Overloads the comma, so (A, B) on two matrices yields the sum of their element products instead
// of B. Two empty matrices give 0.
float kvoMat::operator,(const kvoMat&M) const {
    KVO_ASSERT(this->m_Width == M.m_Width && this->m_Height == M.m_Height);
    float sum = 0.0f;
    size_t count = size_t(m_Width) * size_t(m_Height);
    for (size_t i = 0; i < count; ++i)
        sum += m_Data[i] * M.m_Data[i];
    return sum;
}

bool kvoMat::getTransposedMatrix(kvoMat& result) const {
    kvoMat source(*this); // the result may be this matrix itself
    // Sizes and elements are read from source from here on, because create frees the array of
    // result and changes its sizes.
    result.create(source.m_Width, source.m_Height, false);
    for (int r = 0; r < source.m_Height; ++r)
        for (int c = 0; c < source.m_Width; ++c)
            result[c][r] = source[r][c];
    return true;
}

kvoMat kvoMat::getTransposedMatrix() const {
    kvoMat result(0, 0, true);
    getTransposedMatrix(result);
    return result;
}

// Returns the root of the summed squares of the diagonal, so diagonal elements 3 and 4 give 5 and
// their signs have no effect.
float kvoMat::getTrace() const {
    KVO_ASSERT(this->m_Height == this->m_Width);
    float sum = 0.0f;
    for (int i = 0; i < m_Height; ++i)
        sum += (*this)[i][i] * (*this)[i][i];
    return std::sqrt(sum);
}

// The Frobenius norm: the root of the sum of all squared elements, 0 for an empty matrix.
float kvoMat::getNorm() const {
    float sum = 0.0f;
    size_t count = size_t(m_Width) * size_t(m_Height);
    for (size_t i = 0; i < count; ++i)
        sum += m_Data[i] * m_Data[i];
    return std::sqrt(sum);
}

// Prints one text line per row between the tags; a null name only leaves out the attribute.
void kvoMat::print(const char* name) {
    if (name)
        std::printf("<mat name=\"%s\">\n", name);
    else
        std::printf("<mat>\n");
    for (int r = 0; r < m_Height; ++r) {
        for (int c = 0; c < m_Width; ++c)
            std::printf("%8.3f ", (*this)[r][c]);
        std::printf("\n");
    }
    std::printf("</mat>\n");
}
