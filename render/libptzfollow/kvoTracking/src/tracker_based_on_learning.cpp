// The learning tracker: per frame an integral image, particles moved and weighted by the selected
// features, the estimate judged, samples refreshed, features relearnt and the particles resampled.
#include "kvoTracking.h"

#include <cstdlib>

namespace {
kvoSize2D_s32_t s_image_size = {0, 0};
// Integral image of the current frame, rebuilt in place by Prepare, Start and Execute. Sampling
// and likelihoods read this, not the frame itself.
kvoImage_t* s_integral = nullptr;
Particle_t* s_particles = nullptr;
int s_number_of_particles = 0;
MaxNumbersOfSamples_t s_max_samples = {};
int s_features_in_pool = 600;
int s_selected_features = 30;
// Kept within 0 .. s_selected_features by its setter, and cut down by Initialize when fewer
// features are selected.
int s_new_features_per_frame = 5;
// Number of short-term background refreshes between two long-term ones; 0 turns the long-term ones
// off.
int s_frame_interspace = 15;
int s_changing_longterm_background = 8;
kvoSize2D_s32_t s_outside_distance_positive = {4, 4};
// Widens the zone around the target that background samples must avoid, on top of one target size
// on each side.
kvoSize2D_s32_t s_inside_distance_negative = {0, 0};
LearningSamplesSet_t s_target_set = {};
LearningSamplesSet_t s_background_set = {};
FeaturePool_t* s_pool = nullptr;
// While Execute runs, these two still hold the verdicts of the frame before, which the prediction
// needs.
TRACKING_CONDITION s_tracking_condition = TRACKING_CONDITION_STABLE;
TRACKING_FRAME_CONDITION s_frame_condition = TRACKING_FRAME_CONDITION_SUCCESS;
int s_frames_since_refresh = 0;

const kvoSize2D_s32_t kNormalizedSize = {NORMALIZATION_SAMPLE_SIZE_X, NORMALIZATION_SAMPLE_SIZE_Y};

// The sample array belongs to set->all. The three kinds hold pointers into it, so their structs
// are freed but not their samples. Clearing the set afterwards means that a second call finds null
// pointers and frees nothing.
void freeSet(LearningSamplesSet_t* set) {
    learningSamplesSetStructureFree(set->all);
    std::free(set->initial);
    std::free(set->longterm);
    std::free(set->shortterm);
    std::free(set->using_sample_index);
    *set = LearningSamplesSet_t{};
}

// One buffer for the whole set; the three kinds are views of consecutive parts of it.
bool makeSet(LearningSamplesSet_t* set, int initial, int longterm, int shortterm, int pool_size) {
    const int total = initial + longterm + shortterm;
    // At least one element is requested, so a null pointer means failure and not an empty set.
    set->using_sample_index = static_cast<int32_t*>(std::calloc(total > 0 ? total : 1, sizeof(int32_t)));
    set->all = learningSamplesSetStructureMalloc(total, pool_size);
    set->initial = static_cast<LearningSamples_t*>(std::calloc(1, sizeof(LearningSamples_t)));
    set->longterm = static_cast<LearningSamples_t*>(std::calloc(1, sizeof(LearningSamples_t)));
    set->shortterm = static_cast<LearningSamples_t*>(std::calloc(1, sizeof(LearningSamples_t)));
    // Whatever was allocated stays in the set, and TrackerBasedOnLearningFinalize releases it
    // through freeSet.
    if (!set->using_sample_index || !set->all || !set->initial || !set->longterm || !set->shortterm)
        return false;
    // With 10 initial, 20 long-term and 5 short-term samples the buffer holds 35; long-term starts
    // at 10 and short-term at 30. The offsets turn an index within a kind into an index into
    // set->all.
    set->offset_initial = 0;
    set->offset_longterm = initial;
    set->offset_shortterm = initial + longterm;
    set->initial->samples = set->all->samples;
    set->initial->max_number_of_samples = initial;
    set->longterm->samples = set->all->samples + initial;
    set->longterm->max_number_of_samples = longterm;
    set->shortterm->samples = set->all->samples + initial + longterm;
    set->shortterm->max_number_of_samples = shortterm;
    // Zeroes the counters and fills the index list with -1. It walks set->all and the three views,
    // so those must be in place first.
    updateSampleResetSampleStatus(set);
    return true;
}

void buildIntegral(const kvoImage_t* image) {
    // Writes through s_integral without a check, so Prepare, Start and Execute need a successful
    // Initialize first.
    generateIntegralImage(reinterpret_cast<int32_t*>(s_integral->data), image);
}

// Moves a centre so that a box of the given size lies inside 0 .. extent - 1.
int32_t clampCentre(int32_t centre, int32_t size, int32_t extent) {
    // A centre that has to move gets one pixel of margin. With size 20 and extent 100, 3 becomes
    // 11 (box 1 .. 21) and 95 becomes 88 (box 78 .. 98), while 10 and 89 already fit and stay.
    const int32_t half = size >> 1;
    if (centre - half < 0)
        centre = half + 1;
    if (centre + half >= extent)
        centre = extent - 2 - half;
    return centre;
}
} // namespace

// Drops the former state, then builds the image, particles, sample sets, pool and learner in that
// order. An error returns at once with the parts built so far still held; the next Finalize, which
// also runs at the top of this function, releases them.
int TrackerBasedOnLearningInitialize(const kvoSize2D_s32_t* size, int particles,
                                     const MaxNumbersOfSamples_t* samples, int features_in_pool,
                                     int selected_features) {
    TrackerBasedOnLearningFinalize();
    if (size->x < 0 || size->y < 0)
        return SPOT_RETURN_IMAGE_SIZE_ERROR;
    s_image_size = *size;
    s_integral = createKvoImage(size->x, size->y, KVO_PIXEL_TYPE_U8RGBA + 5);
    if (!s_integral)
        return SPOT_RETURN_MEMORY_ERROR;
    if (particles < 0)
        return SPOT_RETURN_PARTICLE_COUNT_ERROR;
    if (particles > PARTICLE_MAX)
        return SPOT_RETURN_PARTICLE_COUNT_ERROR;
    s_particles = static_cast<Particle_t*>(std::calloc(particles > 0 ? particles : 1, sizeof(Particle_t)));
    if (!s_particles)
        return SPOT_RETURN_MEMORY_ERROR;
    const int code = particleFilterInitialize(particles);
    if (code != SPOT_RETURN_OK)
        return code;
    // Stored after the filter has accepted the count, so a call that fails before this point
    // reports 0 particles.
    s_number_of_particles = particles;
    if (samples->target_total < 1)
        return SPOT_RETURN_SAMPLE_COUNT_ERROR;
    s_max_samples = *samples;
    if (features_in_pool < 0 || samples->background_total < 1 || selected_features < 0)
        return SPOT_RETURN_FEATURE_COUNT_ERROR;
    s_features_in_pool = features_in_pool;
    s_selected_features = selected_features;
    // If the target set fails, the background set is not attempted and stays empty, which freeSet
    // copes with.
    if (!makeSet(&s_target_set, samples->target_initial, samples->target_longterm, samples->target_shortterm,
                 features_in_pool) ||
        !makeSet(&s_background_set, samples->background_initial, samples->background_longterm,
                 samples->background_shortterm, features_in_pool))
        return SPOT_RETURN_MEMORY_ERROR;
    s_pool = controlFeaturesInitializePool(features_in_pool, selected_features);
    if (!s_pool)
        return SPOT_RETURN_MEMORY_ERROR;
    // The limit may predate this call: the default of 5 with 3 selected features becomes 3. It is
    // not raised again by a later Initialize, just by its setter.
    if (s_new_features_per_frame > selected_features)
        s_new_features_per_frame = selected_features;
    return learningForTrackingInitialize(samples->target_total, samples->background_total, s_pool,
                                         s_new_features_per_frame);
}

// Can run on an empty or part-built tracker. Distances, intervals and feature counts keep their
// values, so settings made through the setters outlast it.
void TrackerBasedOnLearningFinalize() {
    std::free(s_particles);
    s_particles = nullptr;
    s_number_of_particles = 0;
    particleFilterFinalize();
    if (s_pool) {
        // The learner's clean-up takes the pool as its argument, so it has to come before the pool
        // is released.
        learningForTrackingFinalize(s_pool);
        controlFeaturesFinalizePool(s_pool);
        s_pool = nullptr;
    }
    freeSet(&s_target_set);
    freeSet(&s_background_set);
    releaseKvoImage(&s_integral);
}

// Refreshes the integral image and nothing else; the target box is ignored.
bool TrackerBasedOnLearningPrepare(const kvoImage_t* image, const kvoRectanglePS_s32_t*) {
    buildIntegral(image);
    return true;
}

// Begins a new track from the given box. The integral image comes first because the sampling reads
// it. Old samples and verdicts are dropped, particles and pool are reset to the target, samples
// are measured with the pool's features, and a first model is learnt. The long-term sets are left
// empty here and fill during Execute.
void TrackerBasedOnLearningStart(kvoRectanglePS_s32_t* out, const kvoImage_t* image,
                                 const kvoRectanglePS_s32_t* target) {
    buildIntegral(image);
    updateSampleResetSampleStatus(&s_target_set);
    updateSampleResetSampleStatus(&s_background_set);
    s_tracking_condition = TRACKING_CONDITION_STABLE;
    s_frame_condition = TRACKING_FRAME_CONDITION_SUCCESS;
    CheckTrackingConditionReset();
    particleFilterReset(s_particles, target->x, target->y);
    controlFeaturesResetPoolUsingTargetInfomation(s_pool, target, &kNormalizedSize);

    // No extra distance: background centres just have to be more than one target width or one
    // target height away from the target's centre.
    const kvoSize2D_s32_t none = {0, 0};
    updateSampleFirstUpdateAllInitialTargetSamples(target, s_integral, s_target_set.initial, s_pool);
    updateSampleFirstUpdateAllInitialBackgroundSamples(target, s_integral, s_background_set.initial, s_pool,
                                                       &none);
    // Unlike the initial set, which repeats one measurement, this one gathers shifted boxes around
    // the target, with the outside distance as their reach.
    updateSampleFirstUpdateAllShorttermTargetSamples(target, s_integral, s_target_set.shortterm, s_pool,
                                                     &s_outside_distance_positive);
    updateSampleUpdateAllShorttermBackgroundSample(target, s_integral, s_background_set.shortterm, s_pool,
                                                   &none);

    // Chooses the samples that count and lists their indices, so it must follow the sampling and
    // precede the calls that take both sets.
    updateSampleSetUsingSampleAtLearning(&s_target_set, &s_background_set, true);
    // Half of the pool, 300 for a pool of 600, is passed for both counts.
    const int half = s_pool->max_number_of_features_in_pool / 2;
    controlFeaturesUpdatePoolUsingSamples(s_pool, &s_target_set, &s_background_set, half, half);
    controlFeaturesUpdateModel(&s_target_set, &s_background_set, s_pool);
    learningForTrackingLearning(&s_target_set, &s_background_set, s_pool, true);
    s_frames_since_refresh = 0;
    *out = *target;
}

// Moves and weighs the particles, takes their estimate and judges it. The verdict decides which
// centre is kept and which samples are renewed. Learning then uses the renewed samples, and
// resampling readies the particles for the next frame. The box size is carried over from previous;
// just the centre can change.
bool TrackerBasedOnLearningExecute(kvoRectanglePS_s32_t* out, const kvoImage_t* image,
                                   const kvoRectanglePS_s32_t* previous) {
    buildIntegral(image);
    const kvoSize2D_s32_t target_size = {previous->width, previous->height};
    // Must run before the stored conditions are replaced at the end, since it works from the
    // verdicts of the previous frame.
    particleFilterPredict(s_particles, &s_image_size, target_size, s_tracking_condition, s_frame_condition);
    controlFeaturesCalculateSampleLikelihoodForParticles(s_integral, target_size, s_particles,
                                                         s_number_of_particles, s_pool);
    kvoPoint2D_s32_t estimate = {previous->x, previous->y};
    // A result of zero or less is treated as no usable estimate, and the previous centre is put
    // back in case the call has changed it.
    if (particleFilterMeasure(s_particles, &estimate) <= 0) {
        estimate.x = previous->x;
        estimate.y = previous->y;
    }
    kvoRectanglePS_s32_t box = {estimate.x, estimate.y, previous->width, previous->height};
    const TRACKING_FRAME_CONDITION frame_condition = CheckEstimatePositionStatus(s_integral, box, s_pool);
    const TRACKING_CONDITION condition = CheckTrackingCondition(frame_condition);
    // An unstable or lost track holds its previous centre instead of following a doubtful
    // estimate.
    if (condition == TRACKING_CONDITION_UNSTABLE || condition == TRACKING_CONDITION_LOST) {
        box.x = previous->x;
        box.y = previous->y;
    }
    // Samples are cut from this box further down, so it is brought inside the image first.
    box.x = clampCentre(box.x, box.width, s_image_size.x);
    box.y = clampCentre(box.y, box.height, s_image_size.y);
    controlFeaturesResizeFeatureParameter(s_pool, &target_size, &kNormalizedSize);

    // A good frame renews a short-term target sample and a posture change a long-term one. With
    // other verdicts no target sample is added, so a doubtful box does not enter the model.
    if (frame_condition == TRACKING_FRAME_CONDITION_SUCCESS)
        updateSampleUpdateTargetSample(&box, s_integral, &s_target_set, s_pool, SAMPLE_TYPE_SHORTTERM);
    else if (frame_condition == TRACKING_FRAME_CONDITION_CHANGING_POSTURE)
        updateSampleUpdateTargetSample(&box, s_integral, &s_target_set, s_pool, SAMPLE_TYPE_LONGTERM);

    // With an interspace of 15, the first 15 frames after a start refill the short-term background
    // and count up to 15; the 16th renews part of the long-term one instead and starts the count
    // again.
    if (s_frame_interspace != 0 && s_frames_since_refresh >= s_frame_interspace) {
        updateSampleUpdateBackgroundSample(&box, s_integral, &s_background_set, s_pool,
                                           s_changing_longterm_background, &s_inside_distance_negative,
                                           SAMPLE_TYPE_LONGTERM);
        s_frames_since_refresh = 0;
    } else {
        updateSampleUpdateAllShorttermBackgroundSample(&box, s_integral, s_background_set.shortterm, s_pool,
                                                       &s_inside_distance_negative);
        ++s_frames_since_refresh;
    }

    updateSampleSetUsingSampleAtLearning(&s_target_set, &s_background_set, true);
    controlFeaturesUpdateModel(&s_target_set, &s_background_set, s_pool);
    // The last argument is false for a failed frame alone; Start passes true.
    learningForTrackingLearning(&s_target_set, &s_background_set, s_pool,
                                frame_condition != TRACKING_FRAME_CONDITION_FAILED);
    // Takes the condition of this frame, not the stored one, and comes after the likelihoods and
    // the estimate have been taken from the particles.
    particleFilterReSample2DPoint(s_particles, condition);

    s_tracking_condition = condition;
    s_frame_condition = frame_condition;
    *out = box;
    return isCheckTrackingSuccess(condition);
}

// Gathers the particles at a point and calls the track stable again, without touching samples,
// features or the last frame verdict. Without particles, just the condition is set.
void TrackerBasedOnLearningResetParticlePosition(const kvoPoint2D_s32_t* point) {
    if (s_particles)
        particleFilterReset(s_particles, point->x, point->y);
    s_tracking_condition = TRACKING_CONDITION_STABLE;
}

// A negative distance is refused and the old value stays; zero is allowed. The new value takes
// effect at the next Start, which samples with it.
int TrackerBasedOnLearningSetOutSideDistanceForPositiveSample(kvoSize2D_s32_t distance) {
    if (distance.x < 0 || distance.y < 0)
        return SPOT_RETURN_DISTANCE_ERROR;
    s_outside_distance_positive = distance;
    return SPOT_RETURN_OK;
}

// Read by Execute when it renews background samples, so a change works from the next frame on.
int TrackerBasedOnLearningSetInsideDistanceForNegativeSample(kvoSize2D_s32_t distance) {
    if (distance.x < 0 || distance.y < 0)
        return SPOT_RETURN_DISTANCE_ERROR;
    s_inside_distance_negative = distance;
    return SPOT_RETURN_OK;
}

// With 30 selected features, 31 is refused and the former value stays. The learner is told as
// well, since it otherwise gets this number just once, at Initialize.
int TrackerBasedOnLearningSetMaxNumberOfNewSelectFeatures(int n) {
    if (n < 0 || n > s_selected_features)
        return SPOT_RETURN_FEATURE_COUNT_ERROR;
    s_new_features_per_frame = n;
    learningForTrackingSetMaxNumberOfNewSelectFeatures(n);
    return SPOT_RETURN_OK;
}

// Not checked here; updateSampleUpdateBackgroundSample returns without a change for zero or less.
void TrackerBasedOnLearningSetNumberOfChangingLontermBackgroundSamples(int n) {
    s_changing_longterm_background = n;
}
// Compared with the running count at the next Execute, so a smaller value can bring the long-term
// refresh forward at once.
void TrackerBasedOnLearningSetNumberOfFrameInterspace(int n) {
    s_frame_interspace = n;
}
int TrackerBasedOnLearningSetPredictonArea(int x, int y) {
    return particleFilterSetPredictionArea(x, y);
}
// The thresholds and gains from here on are passed to the tracking check, and this layer keeps no
// copy; the matching getters ask the check again.
void TrackerBasedOnLearningSetThFrameOfUnstable(int n) {
    CheckTrackingSetThFrameOfUnstable(n);
}
void TrackerBasedOnLearningSetThFrameOfLost(int n) {
    CheckTrackingSetThFrameOfLost(n);
}
void TrackerBasedOnLearningSetThFrameOfForceStable(int n) {
    CheckTrackingSetThFrameOfForceStable(n);
}
void TrackerBasedOnLearningSetShiftBitForBlendLikelihood(int n) {
    CheckTrackingSetShiftBitForBlendLikelihood(n);
}
void TrackerBasedOnLearningSetSigmaGainForStable(int n) {
    CheckTrackingSetSigmaGainForStable(n);
}
void TrackerBasedOnLearningSetSigmaGainForAddSample(int n) {
    CheckTrackingSetSigmaGainForAddSample(n);
}
void TrackerBasedOnLearningSetForceSuccessLikelihood(float v) {
    CheckTrackingSetForceSuccessLikelihood(v);
}
void TrackerBasedOnLearningSetMaxMeanLikelihood(float v) {
    CheckTrackingSetMaxMeanLikelihood(v);
}
void TrackerBasedOnLearningSetMinVarLikelihood(float v) {
    CheckTrackingSetMinVarLikelihood(v);
}
kvoSize2D_s32_t TrackerBasedOnLearningGetOutSideDistanceForPositiveSample() {
    return s_outside_distance_positive;
}
kvoSize2D_s32_t TrackerBasedOnLearningGetInsideDistanceForNegativeSample() {
    return s_inside_distance_negative;
}
// May be lower than the value last set, as Initialize cuts it to the number of selected features.
int TrackerBasedOnLearningGetMaxNumberOfNewSelectFeatures() {
    return s_new_features_per_frame;
}
int TrackerBasedOnLearningGetNumberOfChangingLontermBackgroundSamples() {
    return s_changing_longterm_background;
}
int TrackerBasedOnLearningGetNumberOfFrameInterspace() {
    return s_frame_interspace;
}
kvoSize2D_s32_t TrackerBasedOnLearningGetPredictonArea() {
    return particleFilterGetPredictionAreaSize();
}
int TrackerBasedOnLearningGetThFrameOfUnstable() {
    return CheckTrackingGetThFrameOfUnstable();
}
int TrackerBasedOnLearningGetThFrameOfLost() {
    return CheckTrackingGetThFrameOfLost();
}
int TrackerBasedOnLearningGetThFrameOfForceStable() {
    return CheckTrackingGetThFrameOfForceStable();
}
int TrackerBasedOnLearningGetShiftBitForBlendLikelihood() {
    return CheckTrackingGetShiftBitForBlendLikelihood();
}
int TrackerBasedOnLearningGetSigmaGainForStable() {
    return CheckTrackingGetSigmaGainForStable();
}
int TrackerBasedOnLearningGetSigmaGainForAddSample() {
    return CheckTrackingGetSigmaGainForAddSample();
}
float TrackerBasedOnLearningGetForceSuccessLikelihood() {
    return CheckTrackingGetForceSuccessLikelihood();
}
float TrackerBasedOnLearningGetMaxMeanLikelihood() {
    return CheckTrackingGetMaxMeanLikelihood();
}
float TrackerBasedOnLearningGetMinVarLikelihood() {
    return CheckTrackingGetMinVarLikelihood();
}
kvoSize2D_s32_t TrackerBasedOnLearningGetProcessingImageSize() {
    return s_image_size;
}
MaxNumbersOfSamples_t TrackerBasedOnLearningGetMaxNumberOfSamples() {
    return s_max_samples;
}
int TrackerBasedOnLearningGetMaxNumberOfFeatureInPool() {
    return s_features_in_pool;
}
int TrackerBasedOnLearningGetMaxNumberOfSelectedFeatures() {
    return s_selected_features;
}
// 0 before Initialize and after Finalize, unlike the feature counts above, which keep their last
// values.
int TrackerBasedOnLearningGetNumberOfParticles() {
    return s_number_of_particles;
}
TRACKING_CONDITION TrackerBasedOnLearningGetTracingCondition() {
    return s_tracking_condition;
}
// Gives the same value as result and through the pointer; null is accepted when the result is
// enough.
TRACKING_FRAME_CONDITION
TrackerBasedOnLearningGetEstiamtePositionStatus(TRACKING_FRAME_CONDITION* condition) {
    if (condition)
        *condition = s_frame_condition;
    return s_frame_condition;
}
// The debug accessors hand out live state, not copies. The particle, image and pool pointers go
// stale at Finalize, and so at a repeated Initialize too.
Particle_t* DebugTrackerBasedOnLearningGetAddressParticles() {
    return s_particles;
}
const kvoImage_t* DebugTrackerBasedOnLearningGetIntegralImage() {
    return s_integral;
}
FeaturePool_t* DebugTrackerBasedOnLearningGetFeaturePool() {
    return s_pool;
}
// The set itself is static and stays at its address, but the buffers it points to are replaced by
// Initialize.
LearningSamplesSet_t* DebugTrackerBasedOnLearningGetSampleSet(bool target) {
    return target ? &s_target_set : &s_background_set;
}
