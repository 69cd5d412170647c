// Dense linear-algebra kernels in single precision: Crout LU with implicit pivoting and its
// back-substitution, the Cholesky factorisation (diagonal kept, upper triangle cleared), the
// Golub-Reinsch singular value decomposition, cyclic Jacobi rotations, determinants and inverses.
#include <kvo/kvoMat.h>

#include "kvoMatInternal.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

// Zero counts as positive, so the result is never 0.
float nr_sign(float x) {
    return x >= 0.0f ? 1.0f : -1.0f;
}

namespace {

// |a| with the sign of b.
inline float withSign(float a, float b) {
    return b >= 0.0f ? std::fabs(a) : -std::fabs(a);
}

} // namespace

// Computes sqrt(a^2 + b^2) without squaring the large value itself. For 3e30 and 4e30 the squares
// would overflow a float, but r = 0.75 gives 4e30 * 1.25 = 5e30.
float nr_pythag(float a, float b) {
    float absa = std::fabs(a), absb = std::fabs(b);
    if (absa > absb) {
        float r = absb / absa;
        return float(double(absa) * std::sqrt(double(1.0f + r * r)));
    }
    // Only reached with b at least as large as a, so a zero here means both are zero; the test
    // avoids 0 / 0.
    if (absb == 0.0f)
        return 0.0f;
    float r = absa / absb;
    return float(double(absb) * std::sqrt(double(1.0f + r * r)));
}

namespace kvo {

// Factors a in place: U on and above the diagonal, the multipliers of L below it, with L's unit
// diagonal implied. indx records the row exchanges and d their parity, as 1 or -1. An all-zero row
// returns false before a or indx has been touched.
bool ludcmp(kvoMat& a, int* indx, float* d, bool* zeroPivot) {
    const int n = a.m_Width;
    *d = 1.0f;
    if (zeroPivot)
        *zeroPivot = false;
    std::vector<float> vv(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        float big = 0.0f;
        for (int j = 0; j < n; ++j)
            big = std::fabs(a[i][j]) > big ? std::fabs(a[i][j]) : big;
        if (big == 0.0f)
            return false;
        // The reciprocal of the largest entry in each row makes the pivot choice independent of
        // how a row is scaled, without changing the matrix itself.
        vv[size_t(i)] = 1.0f / big;
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            float sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        // From the diagonal down, each reduced entry is a pivot candidate, weighed by its row's
        // scale. On a tie the later row wins.
        float big = 0.0f;
        int imax = j;
        for (int i = j; i < n; ++i) {
            float sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            float dum = vv[size_t(i)] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            // The whole row moves, including the multipliers already stored on its left, so that L
            // stays consistent with the new order.
            for (int k = 0; k < n; ++k) {
                float t = a[imax][k];
                a[imax][k] = a[j][k];
                a[j][k] = t;
            }
            *d = -*d;
            // One direction is enough: row j is finished and its scale is not read again.
            vv[size_t(imax)] = vv[size_t(j)];
        }
        // This is the exchange made at step j, not a final permutation, so nr_lubksb has to replay
        // the entries in order.
        indx[j] = imax;
        if (a[j][j] == 0.0f) {
            a[j][j] = 1.0e-40f;
            if (zeroPivot)
                *zeroPivot = true;
        }
        if (j != n - 1) {
            float dum = 1.0f / a[j][j];
            for (int i = j + 1; i < n; ++i)
                a[i][j] *= dum;
        }
    }
    return true;
}

} // namespace kvo

bool nr_ludcmp(kvoMat& a, int* indx, float* d) {
    return kvo::ludcmp(a, indx, d, nullptr);
}

// Solves for one right-hand side, overwriting b with the solution. a and indx must come from the
// LU routine and are left unchanged, so one factorisation serves many right-hand sides.
bool nr_lubksb(kvoMat& a, int* indx, float* b) {
    const int n = a.m_Width;
    // ii marks the first non-zero entry of the permuted b. Until it is found the inner sums would
    // be zero and are skipped, which pays off for the unit vectors used when inverting.
    int ii = -1;
    for (int i = 0; i < n; ++i) {
        int ip = indx[i];
        float sum = b[ip];
        // Replays the exchange of step i while the forward substitution runs; the displaced b[i]
        // waits at ip for its turn.
        b[ip] = b[i];
        if (ii >= 0) {
            for (int j = ii; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0f) {
            ii = i;
        }
        b[i] = sum;
    }
    // Back-substitution with U from the last row up, so the x values on the right are already
    // known.
    for (int i = n - 1; i >= 0; --i) {
        float sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
    return true;
}

// Reads only the diagonal and lower triangle and leaves L with a = L L'. The first pass avoids
// roots by keeping squared pivots on the diagonal. For [4 2; 2 3] the pivots are 4 and 3 - 2 * 2 /
// 4 = 2, giving L = [2 0; 1 1.414]. On false a is partly overwritten.
bool nr_choldc(kvoMat& a) {
    const int n = a.m_Width;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            float v = a[i][j];
            for (int k = 0; k < j; ++k)
                v -= a[i][k] * a[j][k] / a[k][k];
            // A zero or negative pivot means the matrix is not positive definite. Not-a-number is
            // let through and spreads into the result instead of returning false.
            if (j == i && !(v > 0.0f) && !std::isnan(v))
                return false;
            a[i][j] = v;
        }
    }
    // The roots must be taken first, since the next loop divides each column by the root of its
    // pivot.
    for (int i = 0; i < n; ++i)
        a[i][i] = std::sqrt(a[i][i]);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j)
            a[i][j] /= a[j][j];
    // Callers transpose and multiply the whole matrix, so leftovers of the input above the
    // diagonal would spoil the product.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            a[i][j] = 0.0f;
    return true;
}

// Factors a as u * w * v', with u shaped like a and w and v both n x n. The singular values on the
// diagonal of w end up non-negative but in no particular order. False means that a value did not
// settle in 30 passes; u, w and v then hold intermediate data.
bool nr_svdcmp(const kvoMat& a, kvoMat& u, kvoMat& w, kvoMat& v) {
    const int m = a.m_Height, n = a.m_Width;
    u = a;
    w.create(n, n, true);
    v.create(n, n, true);
    if (n <= 0)
        return true;
    std::vector<float> rv1(size_t(n), 0.0f);
    auto W = [&w](int i) -> float& { return w[i][i]; };
    float g = 0.0f, scale = 0.0f, anorm = 0.0f;
    int l = 0;
    // Householder reduction to bidiagonal form.
    for (int i = 0; i < n; ++i) {
        l = i + 1;
        // Stores the off-diagonal element made by the previous pass's row step. For i = 0 both
        // factors are still zero, so rv1[0] is 0, and the scan for small elements further down
        // depends on that.
        rv1[size_t(i)] = scale * g;
        g = 0.0f;
        float s = 0.0f;
        scale = 0.0f;
        if (i < m) {
            for (int k = i; k < m; ++k)
                scale += std::fabs(u[k][i]);
            // Dividing by the sum of magnitudes keeps the squares from overflowing or
            // underflowing. A column that is already zero needs no reflection.
            if (scale != 0.0f) {
                for (int k = i; k < m; ++k) {
                    u[k][i] /= scale;
                    s += u[k][i] * u[k][i];
                }
                float f = u[i][i];
                // Giving g the sign opposite to f makes f - g an addition of magnitudes, so
                // nothing cancels. For a column (3, 4), scaling aside, g = -5, h = -40 and the
                // reflector is (8, 4), which maps the column to (-5, 0).
                g = -withSign(std::sqrt(s), f);
                float h = f * g - s;
                u[i][i] = f - g;
                for (int j = l; j < n; ++j) {
                    float sum = 0.0f;
                    for (int k = i; k < m; ++k)
                        sum += u[k][i] * u[k][j];
                    float ff = sum / h;
                    for (int k = i; k < m; ++k)
                        u[k][j] += ff * u[k][i];
                }
                // The reflector stays in u at its original scale, because the left-hand
                // accumulation below reads it again.
                for (int k = i; k < m; ++k)
                    u[k][i] *= scale;
            }
        }
        W(i) = scale * g;
        g = 0.0f;
        s = 0.0f;
        scale = 0.0f;
        // The same reflection for row i, right of the diagonal; the last column has nothing to its
        // right.
        if (i < m && i != n - 1) {
            for (int k = l; k < n; ++k)
                scale += std::fabs(u[i][k]);
            if (scale != 0.0f) {
                for (int k = l; k < n; ++k) {
                    u[i][k] /= scale;
                    s += u[i][k] * u[i][k];
                }
                float f = u[i][l];
                g = -withSign(std::sqrt(s), f);
                float h = f * g - s;
                u[i][l] = f - g;
                // The tail of rv1 is only scratch space here; each entry gets its real value when
                // the outer loop reaches its index.
                for (int k = l; k < n; ++k)
                    rv1[size_t(k)] = u[i][k] / h;
                for (int j = l; j < m; ++j) {
                    float sum = 0.0f;
                    for (int k = l; k < n; ++k)
                        sum += u[j][k] * u[i][k];
                    for (int k = l; k < n; ++k)
                        u[j][k] += sum * rv1[size_t(k)];
                }
                for (int k = l; k < n; ++k)
                    u[i][k] *= scale;
            }
        }
        // The largest sum of a diagonal element and its neighbour is the yardstick for what counts
        // as negligible later.
        float span = std::fabs(W(i)) + std::fabs(rv1[size_t(i)]);
        anorm = span > anorm ? span : anorm;
    }
    // Right-hand transformations.
    for (int i = n - 1; i >= 0; --i) {
        // Accumulates the row reflectors into v, from the last to the first. This has to precede
        // the left-hand loop, which clears the part of u where they are stored.
        if (i < n - 1) {
            if (g != 0.0f) {
                for (int j = l; j < n; ++j) // two divisions keep a tiny element from underflowing
                    v[j][i] = (u[i][j] / u[i][l]) / g;
                for (int j = l; j < n; ++j) {
                    float sum = 0.0f;
                    for (int k = l; k < n; ++k)
                        sum += u[i][k] * v[k][j];
                    for (int k = l; k < n; ++k)
                        v[k][j] += sum * v[k][i];
                }
            }
            for (int j = l; j < n; ++j)
                v[i][j] = v[j][i] = 0.0f;
        }
        v[i][i] = 1.0f;
        // Carries over to the next pass, where g is the off-diagonal element at i + 1 and l equals
        // i + 1.
        g = rv1[size_t(i)];
        l = i;
    }
    // Left-hand transformations.
    for (int i = (m < n ? m : n) - 1; i >= 0; --i) {
        l = i + 1;
        g = W(i);
        // The row reflector kept here has been used for v, so its place can now take the entries
        // of u.
        for (int j = l; j < n; ++j)
            u[i][j] = 0.0f;
        if (g != 0.0f) {
            g = 1.0f / g;
            for (int j = l; j < n; ++j) {
                float sum = 0.0f;
                for (int k = l; k < m; ++k)
                    sum += u[k][i] * u[k][j];
                // Dividing by the pivot and by the diagonal value separately replaces the h of the
                // reduction, which was not stored.
                float f = (sum / u[i][i]) * g;
                for (int k = i; k < m; ++k)
                    u[k][j] += f * u[k][i];
            }
            for (int j = i; j < m; ++j)
                u[j][i] *= g;
        } else {
            // A zero diagonal value means there was no reflection; with the 1 added below, the
            // column becomes a unit vector.
            for (int j = i; j < m; ++j)
                u[j][i] = 0.0f;
        }
        u[i][i] += 1.0f;
    }
    // Diagonalisation of the bidiagonal form: at most 30 passes per singular value.
    auto negligible = [&anorm](float x) {
        // x is negligible when adding it to anorm changes nothing in single precision: with anorm
        // = 1, 1e-8 vanishes. The volatile store forces the sum to be rounded to float even where
        // registers hold more digits.
        volatile float sum = std::fabs(x) + anorm;
        return sum == anorm;
    };
    // Settles the singular values from the last to the first; each pass works on the block l to k
    // that small elements separate from the rest.
    for (int k = n - 1; k >= 0; --k) {
        for (int its = 1; its <= 30; ++its) {
            bool flag = true;
            int nm = 0;
            for (l = k; l >= 0; --l) {
                nm = l - 1;
                // Because rv1[0] is zero, this test stops the scan at l = 0 at the latest, before
                // nm = -1 could be used as an index.
                if (negligible(rv1[size_t(l)])) {
                    flag = false;
                    break;
                }
                if (negligible(W(nm)))
                    break;
            }
            if (flag) {
                // Entered when the diagonal value at l - 1 is negligible but rv1[l] is not.
                // Rotations of column l - 1 of u with columns l to k remove rv1[l], so that the
                // block stands alone.
                float c = 0.0f, s = 1.0f;
                for (int i = l; i <= k; ++i) {
                    float f = s * rv1[size_t(i)];
                    rv1[size_t(i)] = c * rv1[size_t(i)];
                    if (negligible(f))
                        break;
                    g = W(i);
                    float h = nr_pythag(f, g);
                    W(i) = h;
                    h = 1.0f / h;
                    c = g * h;
                    s = -f * h;
                    for (int j = 0; j < m; ++j) {
                        float y = u[j][nm], z = u[j][i];
                        u[j][nm] = y * c + z * s;
                        u[j][i] = z * c - y * s;
                    }
                }
            }
            float z = W(k);
            // A block of one element has converged. A negative value is turned positive together
            // with its column of v, which leaves the product u * w * v' unchanged.
            if (l == k) {
                if (z < 0.0f) {
                    W(k) = -z;
                    for (int j = 0; j < n; ++j)
                        v[j][k] = -v[j][k];
                }
                break;
            }
            if (its == 30)
                return false;
            float x = W(l);
            nm = k - 1;
            float y = W(nm);
            g = rv1[size_t(nm)];
            float h = rv1[size_t(k)];
            // Derives the shift from the bottom 2x2 corner of the block, which speeds up the decay
            // of the last off-diagonal element.
            float f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0f * h * y);
            g = nr_pythag(f, 1.0f);
            f = ((x - z) * (x + z) + h * ((y / (f + withSign(g, f))) - h)) / x;
            float c = 1.0f, s = 1.0f;
            // One implicit QR sweep: each step applies a rotation from the right, collected in v,
            // and one from the left, collected in u, pushing the unwanted element down until it
            // leaves the block.
            for (int j = l; j <= nm; ++j) {
                int i = j + 1;
                g = rv1[size_t(i)];
                y = W(i);
                h = s * g;
                g = c * g;
                z = nr_pythag(f, h);
                rv1[size_t(j)] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int jj = 0; jj < n; ++jj) {
                    float xv = v[jj][j], zv = v[jj][i];
                    v[jj][j] = xv * c + zv * s;
                    v[jj][i] = zv * c - xv * s;
                }
                z = nr_pythag(f, h);
                W(j) = z;
                // If z is zero any rotation will do, so c and s keep their values from the first
                // rotation and the division is avoided.
                if (z != 0.0f) {
                    z = 1.0f / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 0; jj < m; ++jj) {
                    float yu = u[jj][j], zu = u[jj][i];
                    u[jj][j] = yu * c + zu * s;
                    u[jj][i] = zu * c - yu * s;
                }
            }
            rv1[size_t(l)] = 0.0f;
            rv1[size_t(k)] = f;
            W(k) = x;
        }
    }
    return true;
}

// Diagonalises a symmetric matrix by plane rotations: d receives the eigenvalues as an n x 1
// column, unsorted, and the columns of v the eigenvectors. Only the diagonal and upper triangle of
// a are read, and the upper triangle is destroyed.
bool nr_jacobi(kvoMat& a, kvoMat& d, kvoMat& v, int* nrot) {
    const int n = a.m_Width;
    d.create(n, 1, true);
    v.create(n, n, true);
    v.setDataIdentity(1.0f);
    // b holds the diagonal as of the start of a sweep and z the sum of its changes since then.
    // Rebuilding d from them after each sweep limits the build-up of rounding errors.
    kvoMat b(n, 1, true), z(n, 1, true);
    for (int p = 0; p < n; ++p)
        b[p][0] = d[p][0] = a[p][p];
    *nrot = 0;
    auto rotate = [](kvoMat& m, int i, int j, int k, int l, float s, float tau) {
        float g = m[i][j], h = m[k][l];
        m[i][j] = g - s * (h + g * tau);
        m[k][l] = h + s * (g - h * tau);
    };
    for (int sweep = 0; sweep < 50; ++sweep) {
        float sm = 0.0f;
        for (int p = 0; p < n - 1; ++p)
            for (int q = p + 1; q < n; ++q)
                sm += std::fabs(a[p][q]);
        // Waits for an exact zero, which is reached because rotated elements are set to zero
        // outright and very small ones are dropped in later sweeps.
        if (sm == 0.0f)
            return true;
        // The first four sweeps skip small elements and spend rotations on the large ones: with n
        // = 3 and sm = 9 the limit is 0.2.
        float tresh = sweep < 4 ? 0.2f * sm / float(n * n) : 0.0f;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                float g = 100.0f * std::fabs(a[p][q]);
                double dp = std::fabs(d[p][0]), dq = std::fabs(d[q][0]);
                // From the sixth sweep on, an element that does not alter either diagonal value
                // even at a hundred times its size is dropped without a rotation.
                if (sweep > 4 && dp + g == dp && dq + g == dq) {
                    a[p][q] = 0.0f;
                } else if (std::fabs(a[p][q]) > tresh) {
                    float h = d[q][0] - d[p][0];
                    float t;
                    double ah = std::fabs(h);
                    // When the diagonal gap dwarfs the element, t is simply the quotient, and
                    // squaring a huge theta is avoided.
                    if (ah + g == ah) {
                        t = a[p][q] / h;
                    } else {
                        // Takes the smaller root for the tangent, so no rotation exceeds 45
                        // degrees. For [2 1; 1 2], theta = 0, t = 1 and h = 1, which gives the
                        // eigenvalues 1 and 3.
                        float theta = 0.5f * h / a[p][q];
                        t = 1.0f / (std::fabs(theta) + std::sqrt(1.0f + theta * theta));
                        if (theta < 0.0f)
                            t = -t;
                    }
                    float c = 1.0f / std::sqrt(1.0f + t * t), s = t * c, tau = s / (1.0f + c);
                    h = t * a[p][q];
                    z[p][0] -= h;
                    z[q][0] += h;
                    d[p][0] -= h;
                    d[q][0] += h;
                    a[p][q] = 0.0f;
                    // Three loops cover the indices before p, between p and q and after q, so that
                    // each access stays in the upper triangle.
                    for (int j = 0; j < p; ++j)
                        rotate(a, j, p, j, q, s, tau);
                    for (int j = p + 1; j < q; ++j)
                        rotate(a, p, j, j, q, s, tau);
                    for (int j = q + 1; j < n; ++j)
                        rotate(a, p, j, q, j, s, tau);
                    for (int j = 0; j < n; ++j)
                        rotate(v, j, p, j, q, s, tau);
                    ++*nrot;
                }
            }
        }
        for (int p = 0; p < n; ++p) {
            b[p][0] += z[p][0];
            d[p][0] = b[p][0];
            z[p][0] = 0.0f;
        }
    }
    return false;
}

float kvo_getDeterminant_2x2(const kvoMat& M) {
    return M[0][0] * M[1][1] - M[0][1] * M[1][0];
}

// Cofactor expansion along the last column.
float kvo_getDeterminant_3x3(const kvoMat& M) {
    float det = (M[1][0] * M[2][1] - M[1][1] * M[2][0]) * M[0][2];
    det += (M[2][0] * M[0][1] - M[2][1] * M[0][0]) * M[1][2];
    det += (M[0][0] * M[1][1] - M[0][1] * M[1][0]) * M[2][2];
    return det;
}

float kvo_getDeterminant_NxN(const kvoMat& M) {
    kvoMat lu(M);
    const int n = M.m_Width;
    std::vector<int> indx(size_t(n > 0 ? n : 0));
    float d = 1.0f;
    nr_ludcmp(lu, indx.data(), &d);
    // The determinant is the product of the pivots times the parity of the row exchanges already
    // in d. If the factorisation stops at an all-zero row, lu is still the input, whose diagonal
    // has a zero in that row, so the product is 0 for finite entries.
    for (int i = 0; i < n; ++i)
        d *= lu[i][i];
    return d;
}

bool kvo_getInversedMatrix_2x2(const kvoMat& M, kvoMat& result) {
    float det = M.getDeterminant();
    // Only an exact zero is rejected; a nearly singular matrix passes and gives very large
    // entries.
    if (det == 0.0f)
        return false;
    kvoMat r(2, 2, false);
    r[0][0] = M[1][1] / det;
    r[0][1] = -M[0][1] / det;
    r[1][0] = -M[1][0] / det;
    r[1][1] = M[0][0] / det;
    result = r;
    return true;
}

bool kvo_getInversedMatrix_3x3(const kvoMat& M, kvoMat& result) {
    float det = M.getDeterminant();
    if (det == 0.0f)
        return false;
    kvoMat r(3, 3, false);
    // Each entry is the cofactor of the transposed position divided by the determinant.
    r[0][0] = (M[1][1] * M[2][2] - M[1][2] * M[2][1]) / det;
    r[0][1] = (M[2][1] * M[0][2] - M[2][2] * M[0][1]) / det;
    r[0][2] = (M[0][1] * M[1][2] - M[0][2] * M[1][1]) / det;
    r[1][0] = (M[1][2] * M[2][0] - M[1][0] * M[2][2]) / det;
    r[1][1] = (M[2][2] * M[0][0] - M[2][0] * M[0][2]) / det;
    r[1][2] = (M[0][2] * M[1][0] - M[0][0] * M[1][2]) / det;
    r[2][0] = (M[1][0] * M[2][1] - M[1][1] * M[2][0]) / det;
    r[2][1] = (M[2][0] * M[0][1] - M[2][1] * M[0][0]) / det;
    r[2][2] = (M[0][0] * M[1][1] - M[0][1] * M[1][0]) / det;
    result = r;
    return true;
}

bool kvo_getInversedMatrix_NxN(const kvoMat& M, kvoMat& result) {
    kvoMat lu(M);
    const int n = M.m_Width;
    std::vector<int> indx(size_t(n > 0 ? n : 0));
    float d = 1.0f;
    bool zeroPivot = false;
    // A pivot that was exactly zero means the matrix is singular: the factorisation goes on with a
    // tiny stand-in, but no inverse is made from it.
    if (!kvo::ludcmp(lu, indx.data(), &d, &zeroPivot) || zeroPivot)
        return false;
    kvoMat r(n, n, false);
    std::vector<float> col(static_cast<size_t>(n));
    // Solves for one column of the unit matrix at a time; the solution is the same column of the
    // inverse.
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i)
            col[size_t(i)] = i == j ? 1.0f : 0.0f;
        nr_lubksb(lu, indx.data(), col.data());
        for (int i = 0; i < n; ++i)
            r[i][j] = col[size_t(i)];
    }
    result = r;
    return true;
}

// Forms (M'M)^-1 M', the least-squares inverse of a matrix with at least as many rows as columns.
// The columns, two or more, must be independent, or M'M is singular; the call then returns false
// and result is not written.
bool kvo_getInversedMatrix_NxM(const kvoMat& M, kvoMat& result) {
    kvoMat t = M.getTransposedMatrix();
    kvoMat p = t * M;
    kvoMat pi(0, 0, true);
    if (!p.getInversedMatrix(pi))
        return false;
    result = pi * t;
    return true;
}
