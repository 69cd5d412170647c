// The object-tracking layer: chooses the algorithm by mode (0 the learning tracker, 1 none: every call
// does nothing) and keeps the target rectangle between frames.
#include "kvoTracking.h"

namespace {
// Until objectTrackingInitialize accepts a mode, calls are forwarded to the learning tracker.
KVO_TRACKING_MODE s_mode = KVO_TRACKING_MODE_LEARNING;
// x and y are the centre and width and height the full size, as objectTrackingGetTargetROI shows;
// x and y are not the top left corner.
kvoRectanglePS_s32_t s_target = {0, 0, 0, 0};
bool s_success = false;
} // namespace

int objectTrackingInitialize(int width, int height, KVO_TRACKING_MODE mode, int particles, int target_initial,
                             int target_longterm, int target_shortterm, int background_initial,
                             int background_longterm, int background_shortterm, int features_in_pool,
                             int selected_features) {
    // The unsigned cast turns a negative mode into a large number, so one comparison rejects both
    // ends of the range. A rejected mode leaves the stored mode and target unchanged.
    if ((unsigned)mode > KVO_TRACKING_MODE_NONE)
        return SPOT_RETURN_MODE_ERROR;
    s_mode = mode;
    // The centre starts in the middle of the image, (320, 240) for 640 by 480. The target size is
    // not touched and keeps whatever was set before.
    s_target.x = width / 2;
    s_target.y = height / 2;
    // Mode none returns before the tracker is set up, which is why objectTrackingFinalize skips
    // the tracker in that mode.
    if (mode == KVO_TRACKING_MODE_NONE)
        return SPOT_RETURN_OK;
    const kvoSize2D_s32_t size = {width, height};
    // The values are matched to the fields by position: total, initial, long term and short term
    // for the target, then the same four for the background. Target counts of 10, 5 and 5 give 20,
    // 10, 5, 5. Reordering the struct would silently mix them up.
    const MaxNumbersOfSamples_t samples = {target_initial + target_longterm + target_shortterm,
                                           target_initial,
                                           target_longterm,
                                           target_shortterm,
                                           background_initial + background_longterm + background_shortterm,
                                           background_initial,
                                           background_longterm,
                                           background_shortterm};
    return TrackerBasedOnLearningInitialize(&size, particles, &samples, features_in_pool, selected_features);
}

// Returns 1 when the target was started or found. A 0 can mean a failed search, a prepare step, an
// unknown step or mode none, so it is not an error code by itself.
int objectTrackingExecute(const kvoImage_t* image, KVO_TRACKING_EXECUTE_STATUS step) {
    if (s_mode == KVO_TRACKING_MODE_NONE)
        return 0;
    switch (step) {
    case KVO_TRACKING_EXECUTE_STATUS_START: {
        // A separate result rectangle keeps the tracker from writing into the one it is reading as
        // input.
        kvoRectanglePS_s32_t out;
        TrackerBasedOnLearningStart(&out, image, &s_target);
        s_target = out;
        // The start step has no failure path here: the flag is set and 1 returned whatever the
        // tracker did.
        s_success = true;
        return 1;
    }
    case KVO_TRACKING_EXECUTE_STATUS_EXECUTE: {
        kvoRectanglePS_s32_t out;
        s_success = TrackerBasedOnLearningExecute(&out, image, &s_target);
        // The result is stored even when the search failed, so the next frame begins from it. This
        // relies on the tracker filling the rectangle in both cases.
        s_target = out;
        return s_success ? 1 : 0;
    }
    // Preparing leaves the success flag at the outcome of the last start or execute.
    case KVO_TRACKING_EXECUTE_STATUS_PREPARE:
        TrackerBasedOnLearningPrepare(image, &s_target);
        return 0;
    }
    return 0;
}

// The decision uses the current mode, so a running learning tracker has to be finalized before
// initializing with mode none; afterwards this call would skip it.
void objectTrackingFinalize() {
    if (s_mode != KVO_TRACKING_MODE_NONE)
        TrackerBasedOnLearningFinalize();
}

// Changes just the stored rectangle, in either mode. The tracker sees the new centre when the next
// step passes the rectangle on; moving the particles takes objectTrackingResetParticlePosition.
void objectTrackingSetTargetCenterPosition(int x, int y) {
    s_target.x = x;
    s_target.y = y;
}
void objectTrackingGetTargetCenterPosition(int* x, int* y) {
    *x = s_target.x;
    *y = s_target.y;
}
// Takes the full width and height, not halves, and stores them without a range check. Set them
// before the start step, which passes them to the tracker.
void objectTrackingSetTargetSize(int x, int y) {
    s_target.width = x;
    s_target.height = y;
}
void objectTrackingGetTargetSize(int* x, int* y) {
    *x = s_target.width;
    *y = s_target.height;
}
// Each half is an integer division, so an odd size loses one pixel: width 101 at x 200 gives 150
// to 250. The edges are not clamped to the image; x 10 with width 40 gives a left edge of -10.
void objectTrackingGetTargetROI(int* left, int* top, int* right, int* bottom) {
    *left = s_target.x - s_target.width / 2;
    *right = s_target.x + s_target.width / 2;
    *top = s_target.y - s_target.height / 2;
    *bottom = s_target.y + s_target.height / 2;
}
// The stored target centre stays as it is; a caller that wants both moved must also call
// objectTrackingSetTargetCenterPosition.
void objectTrackingResetParticlePosition(int x, int y) {
    if (s_mode == KVO_TRACKING_MODE_NONE)
        return;
    const kvoPoint2D_s32_t p = {x, y};
    TrackerBasedOnLearningResetParticlePosition(&p);
}
int objectTrackingGetTrackingCondition() {
    return s_mode == KVO_TRACKING_MODE_NONE ? 0 : TrackerBasedOnLearningGetTracingCondition();
}
// The pointer argument is null because just the returned status is wanted here.
int objectTrackingGetFrameCondition() {
    return s_mode == KVO_TRACKING_MODE_NONE ? 0 : TrackerBasedOnLearningGetEstiamtePositionStatus(nullptr);
}
int objectTrackingGetNumberOfParticles() {
    return s_mode == KVO_TRACKING_MODE_NONE ? 0 : TrackerBasedOnLearningGetNumberOfParticles();
}
int objectTrackingSetPredictionArea(int x, int y) {
    return s_mode == KVO_TRACKING_MODE_NONE ? 0 : TrackerBasedOnLearningSetPredictonArea(x, y);
}
// Null in mode none, so the caller has to check before reading through it.
Particle_t* DebugGetAddressParticles() {
    return s_mode == KVO_TRACKING_MODE_NONE ? nullptr : DebugTrackerBasedOnLearningGetAddressParticles();
}
int objectTrackingGetTrackingMode() {
    return s_mode;
}
// Initialization does not reset this flag, so it keeps the last outcome until the next start or
// execute.
bool objectTrackingGetSuccessFlag() {
    return s_success;
}
// Each output pointer may be null to skip that value. Unlike the getters around it, this one asks
// the tracker in mode none too. The two totals are not handed out, but they are the sums of the
// three parts.
int objectTrackingGetMaxNumberOfSamples(int* target_initial, int* target_longterm, int* target_shortterm,
                                        int* background_initial, int* background_longterm,
                                        int* background_shortterm) {
    const MaxNumbersOfSamples_t m = TrackerBasedOnLearningGetMaxNumberOfSamples();
    if (target_initial)
        *target_initial = m.target_initial;
    if (target_longterm)
        *target_longterm = m.target_longterm;
    if (target_shortterm)
        *target_shortterm = m.target_shortterm;
    if (background_initial)
        *background_initial = m.background_initial;
    if (background_longterm)
        *background_longterm = m.background_longterm;
    if (background_shortterm)
        *background_shortterm = m.background_shortterm;
    return SPOT_RETURN_OK;
}

// ---- the learning tracker's values ----

namespace {
bool learning() {
    return s_mode != KVO_TRACKING_MODE_NONE;
}
// Shared by the size getters: either pointer may be null, and mode none yields zeros. The size is
// an argument, so the tracker's getter has already run by the time the mode is tested.
void pair(kvoSize2D_s32_t s, int* x, int* y) {
    const bool on = learning();
    if (x)
        *x = on ? s.x : 0;
    if (y)
        *y = on ? s.y : 0;
}
} // namespace

// This setter and the two after it pass the tracker's return value on, while the macro-made ones
// below return 0 regardless.
int objectTrackingSetOutSideDistanceForPositiveSample(int x, int y) {
    return learning() ? TrackerBasedOnLearningSetOutSideDistanceForPositiveSample(kvoSize2D_s32_t{x, y}) : 0;
}
int objectTrackingSetInsideDistanceForNegativeSample(int x, int y) {
    return learning() ? TrackerBasedOnLearningSetInsideDistanceForNegativeSample(kvoSize2D_s32_t{x, y}) : 0;
}
int objectTrackingSetMaxNumberOfNewSelectFeatures(int n) {
    return learning() ? TrackerBasedOnLearningSetMaxNumberOfNewSelectFeatures(n) : 0;
}

// Defines a setter that forwards its value in learning mode. In mode none the value is dropped,
// not remembered, so it has to be set again after switching to the learning tracker.
#define OBJECT_TRACKING_SETTER(name, type, forward)                                                          \
    int name(type value) {                                                                                   \
        if (learning())                                                                                      \
            forward(value);                                                                                  \
        return 0;                                                                                            \
    }
// The type given here becomes the parameter type: int for counts, thresholds, shifts and gains,
// float for the three likelihood values.
OBJECT_TRACKING_SETTER(objectTrackingSetNumberOfChangingLontermBackgroundSamples, int,
                       TrackerBasedOnLearningSetNumberOfChangingLontermBackgroundSamples)
OBJECT_TRACKING_SETTER(objectTrackingSetNumberOfFrameInterspace, int,
                       TrackerBasedOnLearningSetNumberOfFrameInterspace)
OBJECT_TRACKING_SETTER(objectTrackingSetThFrameOfUnstable, int, TrackerBasedOnLearningSetThFrameOfUnstable)
OBJECT_TRACKING_SETTER(objectTrackingSetThFrameOfLost, int, TrackerBasedOnLearningSetThFrameOfLost)
OBJECT_TRACKING_SETTER(objectTrackingSetThFrameOfForceStable, int,
                       TrackerBasedOnLearningSetThFrameOfForceStable)
OBJECT_TRACKING_SETTER(objectTrackingSetShiftBitForBlendLikelihood, int,
                       TrackerBasedOnLearningSetShiftBitForBlendLikelihood)
OBJECT_TRACKING_SETTER(objectTrackingSetSigmaGainForStable, int, TrackerBasedOnLearningSetSigmaGainForStable)
OBJECT_TRACKING_SETTER(objectTrackingSetSigmaGainForAddSample, int,
                       TrackerBasedOnLearningSetSigmaGainForAddSample)
OBJECT_TRACKING_SETTER(objectTrackingSetForceSuccessLikelihood, float,
                       TrackerBasedOnLearningSetForceSuccessLikelihood)
OBJECT_TRACKING_SETTER(objectTrackingSetMaxMeanLikelihood, float, TrackerBasedOnLearningSetMaxMeanLikelihood)
OBJECT_TRACKING_SETTER(objectTrackingSetMinVarLikelihood, float, TrackerBasedOnLearningSetMinVarLikelihood)
#undef OBJECT_TRACKING_SETTER

void objectTrackingGetOutSideDistanceForPositiveSample(int* x, int* y) {
    pair(TrackerBasedOnLearningGetOutSideDistanceForPositiveSample(), x, y);
}
void objectTrackingGetInsideDistanceForNegativeSample(int* x, int* y) {
    pair(TrackerBasedOnLearningGetInsideDistanceForNegativeSample(), x, y);
}
void objectTrackingGetPredictionArea(int* x, int* y) {
    pair(TrackerBasedOnLearningGetPredictonArea(), x, y);
}
void objectTrackingGetProcessingImageSize(int* x, int* y) {
    pair(TrackerBasedOnLearningGetProcessingImageSize(), x, y);
}

// The forwarded getter runs in learning mode only, unlike the size getters that go through pair.
// Writing type(0) gives the zero the right type for both int and float entries.
#define OBJECT_TRACKING_GETTER(name, type, forward)                                                          \
    type name() {                                                                                            \
        return learning() ? forward() : type(0);                                                             \
    }
// The pool size and the selected feature count have getters here but no setter above, as they are
// given to objectTrackingInitialize.
OBJECT_TRACKING_GETTER(objectTrackingGetMaxNumberOfNewSelectFeatures, int,
                       TrackerBasedOnLearningGetMaxNumberOfNewSelectFeatures)
OBJECT_TRACKING_GETTER(objectTrackingGetNumberOfChangingLontermBackgroundSamples, int,
                       TrackerBasedOnLearningGetNumberOfChangingLontermBackgroundSamples)
OBJECT_TRACKING_GETTER(objectTrackingGetNumberOfFrameInterspace, int,
                       TrackerBasedOnLearningGetNumberOfFrameInterspace)
OBJECT_TRACKING_GETTER(objectTrackingGetThFrameOfUnstable, int, TrackerBasedOnLearningGetThFrameOfUnstable)
OBJECT_TRACKING_GETTER(objectTrackingGetThFrameOfLost, int, TrackerBasedOnLearningGetThFrameOfLost)
OBJECT_TRACKING_GETTER(objectTrackingGetThFrameOfForceStable, int,
                       TrackerBasedOnLearningGetThFrameOfForceStable)
OBJECT_TRACKING_GETTER(objectTrackingGetShiftBitForBlendLikelihood, int,
                       TrackerBasedOnLearningGetShiftBitForBlendLikelihood)
OBJECT_TRACKING_GETTER(objectTrackingGetSigmaGainForStable, int, TrackerBasedOnLearningGetSigmaGainForStable)
OBJECT_TRACKING_GETTER(objectTrackingGetSigmaGainForAddSample, int,
                       TrackerBasedOnLearningGetSigmaGainForAddSample)
OBJECT_TRACKING_GETTER(objectTrackingGetMaxNumberOfFeatureInPool, int,
                       TrackerBasedOnLearningGetMaxNumberOfFeatureInPool)
OBJECT_TRACKING_GETTER(objectTrackingGetMaxNumberOfSelectedFeatures, int,
                       TrackerBasedOnLearningGetMaxNumberOfSelectedFeatures)
OBJECT_TRACKING_GETTER(objectTrackingGetForceSuccessLikelihood, float,
                       TrackerBasedOnLearningGetForceSuccessLikelihood)
OBJECT_TRACKING_GETTER(objectTrackingGetMaxMeanLikelihood, float, TrackerBasedOnLearningGetMaxMeanLikelihood)
OBJECT_TRACKING_GETTER(objectTrackingGetMinVarLikelihood, float, TrackerBasedOnLearningGetMinVarLikelihood)
#undef OBJECT_TRACKING_GETTER
