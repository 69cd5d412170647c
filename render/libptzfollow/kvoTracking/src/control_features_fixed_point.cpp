// The feature pool of the learning tracker: generation around a target, rescaling to the target's
// current size, the sample and particle likelihoods, and the pool-wide probability and colour updates.
#include "kvoTracking.h"

#include <cstdlib>

#define CONTROL_SOURCE "./kvoTracking/src/control_features_fixed_point"

// Returns null if any allocation fails. Otherwise the caller owns the pool and releases it with
// controlFeaturesFinalizePool.
FeaturePool_t* controlFeaturesInitializePool(int pool_size, int max_selected) {
    // Zeroed memory leaves both array pointers null until they are assigned.
    FeaturePool_t* pool = static_cast<FeaturePool_t*>(std::calloc(1, sizeof(FeaturePool_t)));
    if (!pool)
        return nullptr;
    pool->max_number_of_features_in_pool = pool_size;
    pool->max_number_of_selected_features = max_selected;
    pool->number_of_selected_features = 0;
    // At least one entry is requested because malloc(0) may return null, which the test below
    // would read as a failure.
    pool->selected_features =
        static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (max_selected > 0 ? max_selected : 1)));
    pool->features = randomModelFeatureInitialize(pool_size);
    if (!pool->selected_features || !pool->features) {
        controlFeaturesFinalizePool(pool);
        return nullptr;
    }
    for (int i = 0; i < max_selected; ++i)
        pool->selected_features[i] = -1;
    return pool;
}

// Also used to undo a partly built pool, so either array may be null here.
void controlFeaturesFinalizePool(FeaturePool_t* pool) {
    if (!pool)
        return;
    std::free(pool->selected_features);
    randomModelFeatureFinalize(pool->features);
    std::free(pool);
}

// The selection is held twice, as a flag on each feature and as a list of indexes. Both are
// cleared together so that they agree.
void controlFeaturesResetIsSelectedFeature(FeaturePool_t* pool) {
    for (int i = 0; i < pool->max_number_of_features_in_pool; ++i)
        pool->features[i].is_selected = 0;
    for (int i = 0; i < pool->max_number_of_selected_features; ++i)
        pool->selected_features[i] = -1;
    pool->number_of_selected_features = 0;
}

// Changes the flag only. The index list and its count, which the likelihood reads, are left to the
// caller, and the index is not range-checked.
void controlFeaturesSetIsSelectedFeature(FeaturePool_t* pool, int index, bool selected) {
    pool->features[index].is_selected = selected ? 1 : 0;
}

bool controlFeaturesGetIsSelectedFeature(const FeaturePool_t* pool, int index) {
    return pool->features[index].is_selected != 0;
}

void controlFeaturesResetPoolUsingTargetInfomation(FeaturePool_t* pool, const kvoRectanglePS_s32_t* target,
                                                   const kvoSize2D_s32_t* normalized_size) {
    (void)normalized_size; // the normalised frame is fixed (90 x 180)
    // The selection goes first, because its indexes would otherwise point at newly generated
    // features that were never chosen.
    controlFeaturesResetIsSelectedFeature(pool);
    const kvoSize2D_s32_t size{target->width, target->height};
    randomModelFeatureGenerateFeaturePoolSemirandomly(pool->features, pool->max_number_of_features_in_pool,
                                                      &size);
}

void controlFeaturesResetPool(FeaturePool_t* pool, const kvoSize2D_s32_t* size) {
    controlFeaturesResetIsSelectedFeature(pool);
    randomModelFeatureGenerateFeaturePoolRandomly(pool->features, pool->max_number_of_features_in_pool, size);
}

void controlFeaturesResizeFeatureParameter(FeaturePool_t* pool, const kvoSize2D_s32_t* target_size,
                                           const kvoSize2D_s32_t* normalized_size) {
    randomModelFeatureResizeFeaturePool(pool->features, pool->max_number_of_features_in_pool, target_size,
                                        normalized_size);
}

// Works on the whole pool, not just the selection, because a sample keeps its values by pool
// index.
void controlFeaturesCalculateFeatureModelValue(LearningSample_t* sample, const kvoImage_t* integral,
                                               const FeaturePool_t* pool, const kvoRectanglePS_s32_t* box) {
    randomModelFeatureCalculateMatchingValue(sample, integral, pool->features,
                                             pool->max_number_of_features_in_pool, box);
}

// The sample counts come from the two sets, so their lists of samples in use must be filled before
// this call.
void controlFeaturesUpdateModel(LearningSamplesSet_t* target_samples,
                                LearningSamplesSet_t* background_samples, FeaturePool_t* pool) {
    randomModelFeatureUpdateProbability(pool->features, pool->max_number_of_features_in_pool, target_samples,
                                        background_samples, target_samples->number_of_using_samples,
                                        background_samples->number_of_using_samples);
}

void controlFeaturesUpdatePool(FeaturePool_t* pool, LearningSamplesSet_t* target_samples,
                               LearningSamplesSet_t* background_samples, const long long* target_sums,
                               const long long* background_sums) {
    randomModelFeatureUpdateColor(pool, target_samples, background_samples, target_sums, background_sums);
}

// Gives the first features of the pool new mean colours taken from randomly drawn samples. With
// target_count 3 and background_count 2, features 0 to 2 take target colours and 3 to 4 background
// colours. Their previous means are overwritten.
void controlFeaturesUpdatePoolUsingSamples(FeaturePool_t* pool, LearningSamplesSet_t* target_samples,
                                           LearningSamplesSet_t* background_samples, int target_count,
                                           int background_count) {
    const int number_of_update_target_feature = target_count;
    const int number_of_update_background_feature = background_count;
    FeaturePool_t* feature_pool = pool;
    KVO_TRACK_ASSERT(number_of_update_target_feature + number_of_update_background_feature <=
                         feature_pool->max_number_of_features_in_pool,
                     CONTROL_SOURCE);
    for (int k = 0; k < target_count + background_count; ++k) {
        LearningSamplesSet_t* from = k < target_count ? target_samples : background_samples;
        // An empty set leaves its features unchanged, and the test also protects the modulo below
        // from a zero divisor.
        if (from->number_of_using_samples <= 0)
            continue;
        // The draw picks a position in the list of samples in use, and the entry there is the
        // index into all. A sample may be drawn more than once.
        const int j = from->using_sample_index[std::rand() % from->number_of_using_samples];
        const LearningSample_t* sample = &from->all->samples[j];
        for (int c = 0; c < 3; ++c)
            pool->features[k].mean_q10[c] = sample->average_colors_q10[k * 3 + c];
        // Done after all three channels are replaced, so the recalculation sees a complete colour.
        randomModelFeatureRecalculate(pool->features, k, target_samples, background_samples);
    }
}

// Votes from a match value already stored with a sample, so the image is not read again. Unlike
// the image likelihood below, it asks for an unclipped vote.
kvoValue_sq32 controlFeaturesCalculateSampleLikelihoodWithUpdateModelQ15(const int32_t* matches,
                                                                         const FeaturePool_t* pool,
                                                                         int index) {
    return randomModelFeatureVoteQ15(&pool->features[index], matches[index], false);
}

// The likelihood is the mean vote of the selected features at the box, each computed from the
// integral image with clipping on.
kvoValue_sq32 controlFeaturesCalculateLikelihoodWithClippingImageQ15(const kvoImage_t* integral,
                                                                     const kvoRectanglePS_s32_t* box,
                                                                     const FeaturePool_t* pool) {
    const kvoRectanglePS_s32_t* point_info = box;
    // clang-format off
    KVO_TRACK_ASSERT(point_info->width >0, CONTROL_SOURCE);
    // clang-format on
    // clang-format off
    KVO_TRACK_ASSERT(point_info->height >0, CONTROL_SOURCE);
    // clang-format on
    const int count = pool->number_of_selected_features;
    // Avoids dividing by zero when nothing is selected. With the default threshold of 0, the
    // condition check classes this result as FAILED.
    if (count <= 0)
        return 0;
    // Summed in 64 bits, so that many Q15 votes cannot overflow before the division.
    kvoValue_s64 sum = 0;
    for (int k = 0; k < count; ++k)
        sum += randomModelFeatureCalculateSampleLikelihood(integral, box, pool->features,
                                                           pool->selected_features[k], true);
    const kvoValue_s64 likelihood_q15 = sum / count;
    // The upper bound is just under 16.0 in Q15, since 16 * 32768 is 524288.
    KVO_TRACK_ASSERT(likelihood_q15 < 524287 && likelihood_q15 > -514287, CONTROL_SOURCE);
    return (kvoValue_sq32)likelihood_q15;
}

// Scores each particle as the centre of a box of one common size and writes only its weight. The
// box size must be positive, as the likelihood asserts.
void controlFeaturesCalculateSampleLikelihoodForParticles(const kvoImage_t* integral,
                                                          kvoSize2D_s32_t box_size, Particle_t* particles,
                                                          int count, const FeaturePool_t* pool) {
    for (int i = 0; i < count; ++i) {
        const kvoRectanglePS_s32_t box{particles[i].x, particles[i].y, box_size.x, box_size.y};
        const kvoValue_sq32 likelihood =
            controlFeaturesCalculateLikelihoodWithClippingImageQ15(integral, &box, pool);
        // Votes can average below zero, but a weight may not, so such particles get 0.
        particles[i].weight_q15 = likelihood > 0 ? likelihood : 0;
    }
}
