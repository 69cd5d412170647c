// 4 x 4 single-precision matrices for column vectors (p' = M p), stored column by column, as the
// render objects build their cameras and placements.
#pragma once

#include <array>
#include <cstddef>

namespace gpucompose {

struct Mat4 {
    std::array<float, 16> m; // m[col * 4 + row]

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    static Mat4 identity();
    static Mat4 translate(float x, float y, float z);
    static Mat4 scale(float s);
    static Mat4 rotX(float a);
    static Mat4 rotY(float a);
    static Mat4 rotZ(float a);
    static Mat4 frustum(float l, float r, float b, float t, float n, float f);
    static Mat4 ortho(float l, float r, float b, float t, float n, float f);

    Mat4 operator*(const Mat4& o) const;
    // The general inverse (cofactors over the determinant); the identity when singular.
    Mat4 inverse() const;
    // Row by row, as the shader layer's 4 x 4 parameters are given.
    std::array<float, 16> rowMajor() const;
    // M (x, y, z, 1) divided by its w.
    std::array<float, 3> project(float x, float y, float z) const;
};

} // namespace gpucompose
