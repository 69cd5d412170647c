// The particle filter: its limits, its fixed tables and its estimate.
#include "TrackingTestSupport.h"

#include <cmath>
#include <set>

namespace {

using PtzParticleFilter = ptztest::TrackingState;

// 512 is the last count accepted, and a negative count is refused with the same code as one too
// many.
TEST_F(PtzParticleFilter, AcceptsAtMost512Particles) {
    EXPECT_EQ(particleFilterInitialize(512), SPOT_RETURN_OK);
    EXPECT_EQ(particleFilterGetNumberOfParticles(), 512);
    EXPECT_EQ(particleFilterInitialize(513), SPOT_RETURN_PARTICLE_COUNT_ERROR);
    EXPECT_EQ(particleFilterInitialize(-1), SPOT_RETURN_PARTICLE_COUNT_ERROR);
    // The spread may go up to 2 to the power of 23 minus 1 in a direction.
    EXPECT_EQ(particleFilterSetPredictionArea(0x7FFFFF, 0), SPOT_RETURN_OK);
    EXPECT_EQ(particleFilterSetPredictionArea(0x800000, 0), SPOT_RETURN_PREDICTION_AREA_ERROR);
    // The refused call left the earlier value in place, so the check comes before the store.
    EXPECT_EQ(s_prediction_area.x, 0x7FFFFF);
    particleFilterFinalize();
}

TEST_F(PtzParticleFilter, AreaZeroMovesNothingAndABlockedParticleStays) {
    ASSERT_EQ(particleFilterInitialize(64), SPOT_RETURN_OK);
    std::vector<Particle_t> particles(64);
    // All 64 particles start on the same point, so any later difference between them comes from
    // the prediction.
    particleFilterReset(particles.data(), 100, 90);
    const kvoSize2D_s32_t image{320, 180};
    ASSERT_EQ(particleFilterSetPredictionArea(0, 0), SPOT_RETURN_OK);
    // The area scales the random step, so an area of zero gives a step of zero even in the lost
    // condition.
    particleFilterPredict(particles.data(), &image, kvoSize2D_s32_t{64, 96}, TRACKING_CONDITION_LOST,
                          TRACKING_FRAME_CONDITION_FAILED);
    for (const auto& p : particles) {
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, 90);
    }
    // A target as high as the image leaves one allowed row; a vertical spread moves nobody off it.
    ASSERT_EQ(particleFilterSetPredictionArea(0, 50), SPOT_RETURN_OK);
    // Half of a height of 180 is 90, so row 90 is the one centre that keeps the target within the
    // picture. A step to any other row is not taken.
    particleFilterPredict(particles.data(), &image, kvoSize2D_s32_t{64, 180}, TRACKING_CONDITION_STABLE,
                          TRACKING_FRAME_CONDITION_SUCCESS);
    for (const auto& p : particles)
        EXPECT_EQ(p.y, 90);
    // With a spread the particles scatter, inside the band.
    ASSERT_EQ(particleFilterSetPredictionArea(16, 2), SPOT_RETURN_OK);
    particleFilterPredict(particles.data(), &image, kvoSize2D_s32_t{64, 96}, TRACKING_CONDITION_STABLE,
                          TRACKING_FRAME_CONDITION_SUCCESS);
    // A set counts distinct columns. The bounds are those of a 64 wide target in a 320 wide
    // picture, 32 to 320 - 32 = 288.
    std::set<int> xs;
    for (const auto& p : particles) {
        xs.insert(p.x);
        EXPECT_GE(p.x, 32);
        EXPECT_LE(p.x, 288);
    }
    EXPECT_GT(xs.size(), 10u);
    particleFilterFinalize();
}

TEST_F(PtzParticleFilter, AllWeightsZeroKeepTheEstimateAndResetTheWeights) {
    ASSERT_EQ(particleFilterInitialize(16), SPOT_RETURN_OK);
    std::vector<Particle_t> particles(16);
    // The particles sit at different places, so an estimate formed from them in spite of the zero
    // weights would differ from 77, 66.
    for (int i = 0; i < 16; ++i)
        particles[i] = Particle_t{10 * i, 5 * i, 0};
    kvoPoint2D_s32_t estimate{77, 66};
    // With a total of zero there is nothing to divide by, so the call returns 0 and leaves the
    // caller's estimate as it was.
    EXPECT_EQ(particleFilterMeasure(particles.data(), &estimate), 0);
    EXPECT_EQ(estimate.x, 77);
    EXPECT_EQ(estimate.y, 66);
    // Every weight returns to 32768, which is 1.0 in Q15, so the next resampling treats the
    // particles alike.
    for (const auto& p : particles)
        EXPECT_EQ(p.weight_q15, 32768);
    particleFilterFinalize();
}

TEST_F(PtzParticleFilter, EstimateIsTheWeightedMeanOfTheHeavierHalf) {
    ASSERT_EQ(particleFilterInitialize(4), SPOT_RETURN_OK);
    // Total 100, half 50: the heaviest (60 at x 10) alone is above half.
    std::vector<Particle_t> particles{{0, 0, 10}, {10, 20, 60}, {30, 30, 20}, {50, 50, 10}};
    kvoPoint2D_s32_t estimate{0, 0};
    // The return value is the weight that was taken, not the total. The heaviest particle is
    // second in the array, so the result does not depend on the order of the input.
    EXPECT_EQ(particleFilterMeasure(particles.data(), &estimate), 60);
    EXPECT_EQ(estimate.x, 10);
    EXPECT_EQ(estimate.y, 20);
    // Equal halves: the taking goes on while the weight taken is not above half.
    particles = {{0, 0, 25}, {12, 0, 25}, {100, 0, 25}, {200, 0, 25}};
    // 25 and 50 are not above the half of 50, so a third particle is taken and the sum is 75.
    // Which three are taken depends on how equal weights are ordered, so the position is left out.
    EXPECT_EQ(particleFilterMeasure(particles.data(), &estimate), 75);
    particleFilterFinalize();
}

TEST_F(PtzParticleFilter, ResamplingFollowsTheWeightsOnlyWhenStable) {
    ASSERT_EQ(particleFilterInitialize(8), SPOT_RETURN_OK);
    std::vector<Particle_t> particles(8);
    // Particle 5 holds the whole weight, so a draw by weight can pick no other.
    for (int i = 0; i < 8; ++i)
        particles[i] = Particle_t{i, i, i == 5 ? 32768 : 0};
    // Resampling works in place, so the lost case gets a copy and the stable case still finds the
    // original weights.
    std::vector<Particle_t> kept = particles;
    // In the lost condition the positions stay where they are and just the weights are made equal
    // again.
    particleFilterReSample2DPoint(kept.data(), TRACKING_CONDITION_LOST);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kept[i].x, i);
        EXPECT_EQ(kept[i].weight_q15, 32768);
    }
    // In the stable condition the heavy particle replaces the rest, and the copies also start
    // again with equal weights.
    particleFilterReSample2DPoint(particles.data(), TRACKING_CONDITION_STABLE);
    for (const auto& p : particles) {
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.weight_q15, 32768);
    }
    particleFilterFinalize();
}

// Tracks can be repeated just as long as these tables keep their contents and order, so the first
// 16 entries are compared one by one and the rest through its statistics.
TEST(PtzParticleTables, HaveTheirStatedForm) {
    const int grandHead[] = {-1, 4, 2, 12, -22, 5, -10, 20, 11, 18, 9, 1, -29, 1, -3, 29};
    const int randHead[] = {609, 988, 163, 580, 999, 598, 144, 962, 430, 201, 892, 489, 815, 553, 246, 529};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s_t_grand[i], grandHead[i]);
        EXPECT_EQ(s_t_rand[i], randHead[i]);
    }
    double sum = 0, squares = 0;
    for (int i = 0; i < GAUSSIAN_TABLE_SIZE; ++i) {
        EXPECT_GE(s_t_grand[i], -32);
        EXPECT_LE(s_t_grand[i], 32);
        sum += s_t_grand[i];
        squares += (double)s_t_grand[i] * s_t_grand[i];
    }
    // The entries add up to exactly zero, so one pass over the whole table gives the particles no
    // drift. Integers of this size are exact in a double, which allows the plain comparison.
    EXPECT_EQ(sum, 0);
    // As the mean is zero, the root of the mean square is the standard deviation.
    EXPECT_NEAR(std::sqrt(squares / GAUSSIAN_TABLE_SIZE), 12.6, 0.5);
    // 1023 distinct values between 1 and 1023 leave no gap: each of them occurs in the table and 0
    // does not.
    std::set<int> rates(s_t_rand, s_t_rand + UNIFORM_TABLE_SIZE);
    EXPECT_EQ(rates.size(), 1023u);
    EXPECT_EQ(*rates.begin(), 1);
    EXPECT_EQ(*rates.rbegin(), 1023);
}

} // namespace
