// The Yape key-point detector (extrema of the sparse Laplacian, scored on the smoothed image and
// refined to sub-pixel positions), the two integer random helpers and the exported colour tables.
#include <kvo/kvoImage.h>

#include "kvoAssert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Finds key points in a smoothed image and its Laplacian, and also supplies two random helpers and
// two constant colour tables. The detector scans the Laplacian inside a 9-pixel margin, keeps
// strict 3 x 3 extrema, scores them on the smoothed image and then moves each one to a sub-pixel
// position. Results go into the caller's array up to its capacity. The colour tables are computed
// at compile time into one constant object and copied row by row into the exported arrays through
// macros. The random helpers draw from std::rand, so they share its global sequence and seed.
struct Tables {
    unsigned char safe[216][3];
    unsigned char pseudo[64][3];
};

constexpr double absd(double v) {
    return v < 0 ? -v : v;
}
// A trapezoid around 0: 1 up to a distance of 0.5, falling in a straight line to 0 at 1.5, so
// ramp(1.0) is 0.5.
constexpr double ramp(double u) {
    double v = 1.5 - absd(u);
    return v > 1.0 ? 1.0 : v < 0.0 ? 0.0 : v;
}
// Rounded to nearest with halves up (every value is at least 0).
constexpr unsigned char byteOf(double v) {
    return static_cast<unsigned char>(int(v * 255.0 + 0.5));
}

// Has to stay usable in a constant expression, because kTables is initialised from it at compile
// time.
constexpr Tables makeTables() {
    Tables t{};
    for (int k = 0; k < 216; ++k) {
        // The index is read as three base-6 digits, each scaled by 51 to span 0 to 255. The lowest
        // digit feeds channel 1 and the middle one channel 2: k = 47 has digits 1, 1, 5 and gives
        // 51, 255, 51.
        t.safe[k][0] = static_cast<unsigned char>(51 * (k / 36));
        t.safe[k][1] = static_cast<unsigned char>(51 * (k % 6));
        t.safe[k][2] = static_cast<unsigned char>(51 * ((k / 6) % 6));
    }
    for (int i = 0; i < 64; ++i) {
        // The three ramps peak at x = 0.75, 0.5 and 0.25, so the strongest channel passes from 2
        // over 1 to 0 as i grows. Entry 0 is 0, 0, 128, because ramp(-1.0) is 0.5.
        double x = double(i) / 63.0;
        t.pseudo[i][0] = byteOf(ramp(4.0 * x - 3.0));
        t.pseudo[i][1] = byteOf(ramp(4.0 * x - 2.0));
        t.pseudo[i][2] = byteOf(ramp(4.0 * x - 1.0));
    }
    return t;
}

constexpr Tables kTables = makeTables();

} // namespace

extern "C" {

// An array cannot be initialised from another array, so these macros spell out every element; each
// level repeats the one below it eight times.
#define KVO_ROW3(t, i)                                                                                       \
    { t[i][0], t[i][1], t[i][2] }
#define KVO_ROWS8(t, i)                                                                                      \
    KVO_ROW3(t, i), KVO_ROW3(t, i + 1), KVO_ROW3(t, i + 2), KVO_ROW3(t, i + 3), KVO_ROW3(t, i + 4),          \
        KVO_ROW3(t, i + 5), KVO_ROW3(t, i + 6), KVO_ROW3(t, i + 7)
#define KVO_ROWS64(t, i)                                                                                     \
    KVO_ROWS8(t, i), KVO_ROWS8(t, i + 8), KVO_ROWS8(t, i + 16), KVO_ROWS8(t, i + 24), KVO_ROWS8(t, i + 32),  \
        KVO_ROWS8(t, i + 40), KVO_ROWS8(t, i + 48), KVO_ROWS8(t, i + 56)

// Three blocks of 64 and three of 8 make the 216 rows. The explicit extern is needed because a
// const object at namespace scope otherwise has internal linkage in C++.
extern const unsigned char KVO_COLOR_TABLE_SAFE[216][3] = {
    KVO_ROWS64(kTables.safe, 0),  KVO_ROWS64(kTables.safe, 64), KVO_ROWS64(kTables.safe, 128),
    KVO_ROWS8(kTables.safe, 192), KVO_ROWS8(kTables.safe, 200), KVO_ROWS8(kTables.safe, 208)};
extern const unsigned char KVO_COLOR_TABLE_PSEUDO[64][3] = {KVO_ROWS64(kTables.pseudo, 0)};

#undef KVO_ROWS64
#undef KVO_ROWS8
#undef KVO_ROW3

// Gives a value from 0 to x - 1, so x must be at least 1.
int KVO_RAND(int x) {
    // clang-format off
    KVO_ASSERT(0<x);
    // clang-format on
    return std::rand() % x;
}

// Adds twelve uniform draws from 0 to x and subtracts their mean 6 * x, which approximates a
// normal distribution around 0. For x = 10 the sum lies in 0 to 120 and the result in -60 to 60,
// with a standard deviation of about 11.
int KVO_RAND_NORMAL(int x) {
    // A negative spread has no distribution (and -1 would take a remainder by 0).
    if (x < 0)
        return 0;
    // Widened before adding 1, so that the largest int does not wrap to a negative span.
    long long span = (long long)x + 1, sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += std::rand() % span;
    return int(sum - 6LL * x);
}

// Returns the number of points written. Once capacity is reached the scan goes on, but later
// points are dropped, so the array holds the first ones in row order and not the best scored.
kvoValue_s32 applyKvoDetectorKeypointYape(kvoKeypoint2DF32_t* points, kvoValue_s32 capacity,
                                          const kvoImage_t* gaussian, const kvoImage_t* laplacian) {
    KVO_ASSERT(gaussian->width == laplacian->width && gaussian->height == laplacian->height);
    // The Laplacian is read as 16-bit values: any other format would be read past its end.
    if (gaussian->type != KVO_PIXEL_TYPE_U8G || laplacian->type != KVO_PIXEL_TYPE_S16G ||
        gaussian->height < 1)
        return 0;
    const int W = gaussian->width, H = gaussian->height;
    auto G = [gaussian](int x, int y) { return int(gaussian->data[size_t(y) * gaussian->step + x]); };
    const int16_t* lap = reinterpret_cast<const int16_t*>(laplacian->data);
    // The step counts elements, so it is applied to the 16-bit pointer without a factor of 2.
    auto L = [lap, laplacian](int x, int y) { return int(lap[size_t(y) * laplacian->step + x]); };
    kvoValue_s32 count = 0;
    // The margin keeps the samples 5 pixels away and the 3 x 3 neighbourhoods inside the image. An
    // image 18 pixels or less in width or height yields no points.
    for (int y = 9; y < H - 9; ++y) {
        int x = 9;
        while (x < W - 9) {
            int l = L(x, y);
            // A weak response also skips the next column unread, which makes the scan sparse.
            // Magnitudes from 20 to 30 are rejected too, but advance by one column only.
            if (l >= -19 && l <= 19) {
                x += 2;
                continue;
            }
            // The column advances before the tests, so each continue below already moves on.
            int cx = x++;
            if (l >= -30 && l <= 30)
                continue;
            bool extremum = true;
            for (int j = -1; j <= 1 && extremum; ++j)
                for (int i = -1; i <= 1 && extremum; ++i) {
                    if (i == 0 && j == 0)
                        continue;
                    int n = L(cx + i, y + j);
                    // The comparison is strict, so a plateau of equal values yields no point. The
                    // sign of l selects maximum or minimum, as |l| is above 30 here.
                    extremum = l > 30 ? l > n : l < n;
                }
            if (!extremum)
                continue;
            // Here a is the horizontal minus the vertical second difference, and b the difference
            // between the two diagonals. Their combination s grows with elongated structures such
            // as edges.
            int a = G(cx + 5, y) + G(cx - 5, y) - G(cx, y - 5) - G(cx, y + 5);
            int b = G(cx - 3, y - 3) + G(cx + 3, y + 3) - G(cx + 3, y - 3) - G(cx - 3, y + 3);
            int s = int(std::floor(std::sqrt(double(a * a + 4 * b * b))));
            int d1 = std::abs(l - s), d2 = std::abs(l + s);
            // As s is not negative, this equals the distance between |l| and s: l = -60 with s =
            // 20 gives 80 and 40, so the score is 40. An edge, where s comes close to |l|, falls
            // under the limit.
            int score = d1 < d2 ? d1 : d2;
            if (score <= 25)
                continue;
            // Sub-pixel refinement on the Laplacian: at most five offsets, moving between them.
            int px = cx, py = y;
            float ox = 0.0f, oy = 0.0f;
            bool gaveUp = false;
            for (int step = 0; step < 5; ++step) {
                float dx = float(L(px + 1, py) - L(px - 1, py)) * 0.5f;
                float dy = float(L(px, py + 1) - L(px, py - 1)) * 0.5f;
                float dxx = float(L(px - 1, py) + L(px + 1, py) - 2 * L(px, py));
                float dyy = float(L(px, py - 1) + L(px, py + 1) - 2 * L(px, py));
                float dxy =
                    float(L(px + 1, py + 1) - L(px - 1, py + 1) - L(px + 1, py - 1) + L(px - 1, py - 1)) *
                    0.25f;
                float det = dxx * dyy - dxy * dxy;
                // A zero determinant gives a zero offset, which passes the half-pixel test below
                // and ends the loop at the current pixel.
                float k = det == 0.0f ? 0.0f : -1.0f / det;
                // One Newton step: the offset is minus the inverse of the second-derivative matrix
                // times the gradient.
                ox = (dyy * dx - dxy * dy) * k;
                oy = (dxx * dy - dxy * dx) * k;
                if (std::fabs(ox) < 0.5f && std::fabs(oy) < 0.5f)
                    break;
                // The last pass must not move, because ox and oy were measured from the present px
                // and py.
                if (step == 4)
                    break;
                // The move is tested as a float so that no offset, however large, reaches an integer
                // conversion outside the image.
                float nx = float(px) + std::trunc(ox), ny = float(py) + std::trunc(oy);
                // Written as a negated condition so that a NaN offset also gives up. A pixel that
                // passes keeps its neighbours inside the image for the next pass.
                if (!(nx > 9.0f && ny > 9.0f && nx < float(W - 9) && ny < float(H - 9))) {
                    gaveUp = true;
                    break;
                }
                px = int(nx);
                py = int(ny);
            }
            float fx = float(px) + ox, fy = float(py) + oy;
            // A failed refinement does not lose the point: it is reported at the whole-pixel
            // extremum.
            if (gaveUp || !(fx > 9.0f && fx < float(W - 9) && fy > 9.0f && fy < float(H - 9))) {
                fx = float(cx);
                fy = float(y);
            }
            if (count < capacity) {
                points[count].x = fx;
                points[count].y = fy;
                points[count].score = score;
                points[count].label = -1;
                ++count;
            }
        }
    }
    return count;
}

} // extern "C"
