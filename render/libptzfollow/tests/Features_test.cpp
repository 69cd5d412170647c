// Random colour features, the feature pool and the learning samples.
#include "TrackingTestSupport.h"

#include <random>

namespace {

using PtzFeatures = ptztest::TrackingState;

// An RGBA image whose channels code the position, with its integral image.
struct CodedImage {
    int w, h;
    std::vector<unsigned char> rgba;
    std::vector<int32_t> integral;
    kvoImage_t* header = nullptr;
    kvoImage_t* integralHeader = nullptr;
    CodedImage(int width, int height, bool random = false) : w(width), h(height), rgba((size_t)w * h * 4) {
        std::mt19937 rng(19106);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                p[0] = random ? rng() % 256 : x % 256;
                p[1] = random ? rng() % 256 : y % 256;
                p[2] = random ? rng() % 256 : (x + y) % 256;
                p[3] = 255;
            }
        header = createKvoImageHeader(w, h, KVO_PIXEL_TYPE_U8RGBA);
        header->data = rgba.data();
        integralHeader = createKvoImage(w, h, KVO_PIXEL_TYPE_U8RGBA + 5);
        generateIntegralImage(reinterpret_cast<int32_t*>(integralHeader->data), header);
    }
    ~CodedImage() {
        releaseKvoImageHeader(&header);
        releaseKvoImage(&integralHeader);
    }
    // The sum of channel c over columns x0+1..x1 and rows y0+1..y1, counted pixel by pixel.
    long long sum(int c, int x0, int y0, int x1, int y1) const {
        long long s = 0;
        for (int y = y0 + 1; y <= y1; ++y)
            for (int x = x0 + 1; x <= x1; ++x)
                s += rgba[((size_t)y * w + x) * 4 + c];
        return s;
    }
};

TEST_F(PtzFeatures, SemirandomSizesSpanTheirRanges) {
    struct {
        int w, h, minW, maxW, minH, maxH;
    } const cases[] = {{40, 80, 5, 39, 5, 79}, {48, 96, 6, 47, 5, 95}, {64, 192, 8, 63, 6, 191}};
    std::vector<RandomModelFeature_t> features(3000);
    for (const auto& c : cases) {
        const kvoSize2D_s32_t size{c.w, c.h};
        randomModelFeatureGenerateFeaturePoolSemirandomly(features.data(), (int)features.size(), &size);
        int minW = 1 << 30, maxW = 0, minH = 1 << 30, maxH = 0;
        for (const auto& f : features) {
            minW = std::min(minW, f.width);
            maxW = std::max(maxW, f.width);
            minH = std::min(minH, f.height);
            maxH = std::max(maxH, f.height);
            // Inside the target box, and the normalised frame is 90 x 180.
            EXPECT_GE(f.x, 0);
            EXPECT_LE(f.x + f.width, c.w);
            EXPECT_LE(f.y + f.height, c.h);
            EXPECT_EQ(f.normalized_width, (int)std::lround(f.width * 90.0 / c.w));
            EXPECT_GE(f.sigma_q10, 5 * 1024);
            EXPECT_LE(f.sigma_q10, 15 * 1024);
            EXPECT_EQ(f.mean_q10[0] % 1024, 0);
        }
        EXPECT_EQ(minW, c.minW) << c.w;
        EXPECT_EQ(maxW, c.maxW) << c.w;
        EXPECT_EQ(minH, c.minH) << c.h;
        EXPECT_EQ(maxH, c.maxH) << c.h;
    }
}

TEST_F(PtzFeatures, MatchIsFullAtNoDifferenceAndTheFloorFromSixSigma) {
    RandomModelFeature_t f{};
    f.mean_q10[0] = f.mean_q10[1] = f.mean_q10[2] = 100 * 1024;
    f.sigma_q10 = 10 * 1024;
    f.inverse_sigma_q19 = (1 << 29) / f.sigma_q10 + 1; // round(2^29 / 10240)
    const int32_t same[3] = {100 * 1024, 100 * 1024, 100 * 1024};
    EXPECT_EQ(randomModelFeatureMatchingValueQ18(same, &f), 1 << 18);
    const int32_t sixSigma[3] = {160 * 1024, 160 * 1024, 160 * 1024};
    EXPECT_EQ(randomModelFeatureMatchingValueQ18(sixSigma, &f), 9594);
    const int32_t far[3] = {255 * 1024, 0, 255 * 1024};
    EXPECT_EQ(randomModelFeatureMatchingValueQ18(far, &f), 9594);
    // One sigma: 1 - 1/2 in Q19, halved into Q18.
    const int32_t oneSigma[3] = {110 * 1024, 110 * 1024, 110 * 1024};
    EXPECT_NEAR(randomModelFeatureMatchingValueQ18(oneSigma, &f), 1 << 17, 4);
    // Between 1.9 and 6 sigma the match falls along the straight line to 0.
    const int32_t twoSigma[3] = {120 * 1024, 120 * 1024, 120 * 1024};
    const int32_t m2 = randomModelFeatureMatchingValueQ18(twoSigma, &f);
    EXPECT_NEAR(m2, 12790, 8); // (0.05 - 0.1 x 0.05 / 4.1) / 2 in Q18
}

TEST_F(PtzFeatures, AverageColourOfARectanglePastTheRightEdgeIsMovedNotCut) {
    CodedImage image(320, 180);
    RandomModelFeature_t f{};
    f.x = 50;
    f.y = 60;
    f.width = 20;
    f.height = 30;
    f.weight_q22 = (int32_t)std::lround((double)(1 << 22) / (20 * 30));
    struct {
        const char* name;
        kvoRectanglePS_s32_t box;
        int x0, y0;
    } const cases[] = {
        {"inside", {160, 90, 64, 96}, 128 + 50, 42 + 60},
        {"past the right edge", {300, 90, 64, 96}, 320 - 20 - 50 - 1, 42 + 60},
        {"past the bottom edge", {160, 170, 64, 96}, 128 + 50, 180 - 30 - 60 - 1},
        {"left of the image", {20, 90, 64, 96}, 50, 42 + 60},
    };
    for (const auto& c : cases) {
        int32_t colors[3];
        randomModelFeatureAverageColor(colors, image.integralHeader, &f, &c.box);
        for (int ch = 0; ch < 3; ++ch) {
            const long long s = image.sum(ch, c.x0, c.y0, c.x0 + 20, c.y0 + 30);
            EXPECT_EQ(colors[ch], (int32_t)(((long long)f.weight_q22 * s + 2048) >> 12))
                << c.name << " " << ch;
        }
    }
}

TEST_F(PtzFeatures, NoSelectionGivesLikelihoodZero) {
    CodedImage image(320, 180, true);
    FeaturePool_t* pool = controlFeaturesInitializePool(50, 10);
    ASSERT_NE(pool, nullptr);
    const kvoRectanglePS_s32_t box{160, 90, 64, 96};
    const kvoSize2D_s32_t normalized{90, 180};
    controlFeaturesResetPoolUsingTargetInfomation(pool, &box, &normalized);
    EXPECT_EQ(pool->number_of_selected_features, 0);
    EXPECT_EQ(controlFeaturesCalculateLikelihoodWithClippingImageQ15(image.integralHeader, &box, pool), 0);
    std::vector<Particle_t> particles{{160, 90, 1}, {100, 60, 1}};
    controlFeaturesCalculateSampleLikelihoodForParticles(image.integralHeader, kvoSize2D_s32_t{64, 96},
                                                         particles.data(), 2, pool);
    EXPECT_EQ(particles[0].weight_q15, 0);
    EXPECT_EQ(particles[1].weight_q15, 0);
    controlFeaturesFinalizePool(pool);
}

// The features of a pool rescaled from the normalised frame stay inside the target box.
TEST_F(PtzFeatures, ResizedFeaturesStayInsideTheTarget) {
    std::vector<RandomModelFeature_t> features(600);
    const kvoSize2D_s32_t target{64, 96}, normalized{90, 180};
    randomModelFeatureGenerateFeaturePoolSemirandomly(features.data(), 600, &target);
    const kvoSize2D_s32_t smaller{20, 30};
    randomModelFeatureResizeFeaturePool(features.data(), 600, &smaller, &normalized);
    for (const auto& f : features) {
        EXPECT_GE(f.width, 1);
        EXPECT_LT(f.x + f.width, 20);
        EXPECT_LT(f.y + f.height, 30);
        EXPECT_EQ(f.weight_q22, (int32_t)std::lround((double)(1 << 22) / (f.width * f.height)));
    }
}

struct SampleBench {
    CodedImage image{320, 180, true};
    FeaturePool_t* pool = controlFeaturesInitializePool(40, 10);
    SampleBench(const kvoRectanglePS_s32_t& box) {
        const kvoSize2D_s32_t normalized{90, 180};
        controlFeaturesResetPoolUsingTargetInfomation(pool, &box, &normalized);
    }
    ~SampleBench() { controlFeaturesFinalizePool(pool); }
};

TEST_F(PtzFeatures, ShortTermTargetGridOfThirteenAtFourByFourIsTen) {
    const kvoRectanglePS_s32_t box{160, 90, 64, 96};
    SampleBench bench(box);
    LearningSamples_t* samples = learningSamplesSetStructureMalloc(13, 40);
    ASSERT_NE(samples, nullptr);
    const kvoSize2D_s32_t distance{4, 4};
    updateSampleFirstUpdateAllShorttermTargetSamples(&box, bench.image.integralHeader, samples, bench.pool,
                                                     &distance);
    EXPECT_EQ(samples->number_of_exist_samples, 10);
    // The box itself, then the grid row by row from the smallest corner, lifetimes by sequence.
    std::vector<kvoRectanglePS_s32_t> expected{box};
    for (int y = 86; y <= 94; y += 4)
        for (int x = 156; x <= 164; x += 4)
            expected.push_back(kvoRectanglePS_s32_t{x, y, 64, 96});
    LearningSample_t* probe = learningSampleStructureMalloc(1, 40);
    for (int i = 0; i < 10; ++i) {
        controlFeaturesCalculateFeatureModelValue(probe, bench.image.integralHeader, bench.pool,
                                                  &expected[i]);
        EXPECT_EQ(samples->samples[i].exists, 1);
        EXPECT_EQ(samples->samples[i].lifetime, i + 1);
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(samples->samples[i].average_colors_q10[3 * k], probe->average_colors_q10[3 * k]) << i;
    }
    EXPECT_EQ(samples->samples[10].exists, 0);
    learningSampleStructureFree(probe, 1);

    // An update while samples are missing adds one with the kind's full lifetime; ageing removes them.
    LearningSamplesSet_t set{};
    LearningSamples_t empty{};
    set.initial = &empty;
    set.longterm = &empty;
    set.shortterm = samples;
    set.all = samples;
    updateSampleUpdateTargetSample(&box, bench.image.integralHeader, &set, bench.pool, SAMPLE_TYPE_LONGTERM);
    EXPECT_EQ(samples->samples[10].exists, 1);
    EXPECT_EQ(samples->samples[10].lifetime, 13);
    EXPECT_EQ(samples->samples[0].exists, 0); // lifetime 1 aged to 0
    learningSamplesSetStructureFree(samples);
}

TEST_F(PtzFeatures, BackgroundRefillTakesWhatThereIs) {
    struct {
        const char* name;
        kvoRectanglePS_s32_t box;
        int max;
        int expected; // -1: the maximum
    } const cases[] = {
        {"room for all", {160, 90, 64, 96}, 25, -1},
        {"target filling the image", {160, 90, 300, 170}, 25, 0},
        {"a strip of centres, every one taken", {100, 90, 64, 176}, 1000, (256 - 129) * 4},
    };
    for (const auto& c : cases) {
        SampleBench bench(c.box);
        LearningSamples_t* samples = learningSamplesSetStructureMalloc(c.max, 40);
        const kvoSize2D_s32_t none{0, 0};
        updateSampleUpdateAllShorttermBackgroundSample(&c.box, bench.image.integralHeader, samples,
                                                       bench.pool, &none);
        EXPECT_EQ(samples->number_of_exist_samples, c.expected < 0 ? c.max : c.expected) << c.name;
        learningSamplesSetStructureFree(samples);
    }
}

} // namespace
