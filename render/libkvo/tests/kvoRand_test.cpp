// The order and number of the library's draws from rand(): this program supplies rand() and srand()
// itself (a recorded, scrambled counter sequence), so every draw the library makes is seen here.
#include <kvo/kvoImage.h>
#include <kvo/kvoMatCorresp.h>
#include <kvo/kvoMatEstimator.h>
#include <kvo/kvoMatGeneratorP.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {
uint32_t state = 1;
std::vector<int> drawn;
} // namespace

extern "C" int rand(void) {
    state += 0x9e3779b9u; // a scrambled counter: every bit of the result is well mixed
    uint32_t z = state;
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    z ^= z >> 16;
    int v = int(z & 0x7fffffff);
    drawn.push_back(v);
    return v;
}

extern "C" void srand(unsigned seed) {
    state = seed;
    drawn.clear();
}

namespace {

// The samples getRandomIndex draws from a recorded sequence: each index is redrawn until it is new.
std::vector<std::vector<int>> samples(const std::vector<int>& values, int n, int size) {
    std::vector<std::vector<int>> out;
    std::vector<int> current;
    for (int v : values) {
        int index = v % n;
        bool seen = false;
        for (int c : current)
            seen = seen || c == index;
        if (seen)
            continue;
        current.push_back(index);
        if (int(current.size()) == size) {
            out.push_back(current);
            current.clear();
        }
    }
    EXPECT_TRUE(current.empty());
    return out;
}

TEST(KvoRandomDraws, HomographySamplingStopsAtFiftyInliers) {
    // 60 pairs of one homography (even indices below 120) and 60 outliers (odd indices).
    kvoMatCorrespH pairs;
    for (int i = 0; i < 120; ++i) {
        float x = float((i * 37) % 300), y = float((i * 53) % 200);
        float w = 2.0e-4f * x - 1.0e-4f * y + 1.0f;
        float u = (1.02f * x + 0.05f * y + 7.0f) / w, v = (-0.03f * x + 0.98f * y - 4.0f) / w;
        if (i % 2)
            pairs.add(x, y, u + 40.0f + float(i % 7) * 9.0f, v - 35.0f - float(i % 5) * 11.0f);
        else
            pairs.add(x, y, u, v);
    }
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        srand(seed);
        kvoMatEstimatorH h;
        int count = -1;
        ASSERT_TRUE(h.estimate_byRANSAC_fine(pairs, 2.0f, &count));
        EXPECT_EQ(count, 60);
        std::vector<std::vector<int>> drawnSamples = samples(drawn, 120, 4);
        ASSERT_FALSE(drawnSamples.empty());
        size_t firstClean = drawnSamples.size();
        for (size_t s = 0; s < drawnSamples.size() && firstClean == drawnSamples.size(); ++s) {
            bool clean = true;
            for (int index : drawnSamples[s])
                clean = clean && index % 2 == 0;
            if (clean)
                firstClean = s;
        }
        // The first sample of four true pairs finds all sixty and ends the search.
        EXPECT_EQ(firstClean + 1, drawnSamples.size()) << "seed " << seed;
    }
}

TEST(KvoRandomDraws, TwelveExactProjectionPairsNeedOneSample) {
    kvoMatGeneratorP gen;
    gen.setMatView(800);
    gen.setMatCamera(3, -4, 2, 10, -5, -50);
    kvoMat P;
    gen.getMat(P);
    kvoMatCorrespP pairs;
    for (int i = 0; i < 12; ++i) {
        // spread in space: no four of them on a line or a plane
        float X = 200.0f * std::sin(1.3f * float(i)), Y = 150.0f * std::cos(2.1f * float(i)),
              Z = 100.0f * std::sin(0.7f * float(i) + 1.0f);
        float u = 0, v = 0;
        P.cvtPoint(X, Y, Z, &u, &v);
        pairs.add(X, Y, Z, u, v);
    }
    srand(5);
    kvoMatEstimatorP p;
    ASSERT_TRUE(p.estimate_byRANSAC_fine(pairs, 2.0f));
    EXPECT_EQ(samples(drawn, 12, 6).size(), 1u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(p[r][c], P[r][c] / P[2][3], 1e-3f * std::fabs(P[r][c] / P[2][3]) + 1e-4f);
}

TEST(KvoRandomDraws, GeneratorDrawsInRangeOrder) {
    kvoMatGeneratorP gen;
    srand(9);
    gen.setMatCameraRandom(0, 10, 20, 30, 40, 50, 100, 200, 300, 400, 500, 600);
    ASSERT_EQ(drawn.size(), 6u);
    const float low[6] = {0, 20, 40, 100, 300, 500};
    float v[6];
    for (int k = 0; k < 6; ++k)
        v[k] = (10.0f * float(drawn[size_t(k)])) * 4.656613e-10f + low[k];
    for (int k = 3; k < 6; ++k)
        v[k] = (100.0f * float(drawn[size_t(k)])) * 4.656613e-10f + low[k];
    kvoMat expected(4, 4, true);
    expected.setDataRotationMatrix_XYZ_3x3(v[0], v[1], v[2]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(gen.m_Camera[r][c], expected[r][c]);
    EXPECT_EQ(gen.m_Camera[0][3], v[3]);
    EXPECT_EQ(gen.m_Camera[1][3], v[4]);
    EXPECT_EQ(gen.m_Camera[2][3], v[5]);
}

TEST(KvoRandomDraws, NoiseDrawsOncePerPixelInRowOrder) {
    kvoImage_t* src = createKvoImage(5, 3, 0);
    kvoImage_t* dst = createKvoImage(5, 3, 0);
    for (int i = 0; i < src->size; ++i)
        src->data[i] = 100;
    srand(3);
    applyKvoFilterNoise(dst, src, 4);
    ASSERT_EQ(drawn.size(), 15u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst->data[y * dst->step + x], 100 + drawn[size_t(y * 5 + x)] % 9 - 4);
    releaseKvoImage(&src);
    releaseKvoImage(&dst);
}

} // namespace
