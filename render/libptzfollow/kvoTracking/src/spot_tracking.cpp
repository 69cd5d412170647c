// The spot API over the object-tracking layer: the checks and return codes the tracker thread sees.
#include "kvoTracking.h"

#include <atomic>
#include <cstdio>

namespace {
// Read by spotCheckStartPosition from the interface side while the tracker thread runs.
std::atomic<bool> s_is_initialized{false};
// Set once spotSetRunParameter has got through its checks. spotSetTarget and spotExecute refuse to
// work until then, and both spotInitialize and spotFinalize clear it.
bool s_is_run_parameter = false;
// A start is pending: spotSetTarget raises this flag and the next spotExecute that gets past its
// checks consumes it, so the start frame is handled once.
bool s_is_target_set = false;
// Tracking is running, from the start frame until spotReset, spotFinalize or a new spotSetTarget
// clears it.
bool s_is_target_on = false;
kvoSize2D_s32_t s_processing_size = {0, 0};
_SpotInitialParameter s_initial_parameter = {};
// Mirror of the run values. The single setters write it too, so spotGetRunParameter also shows
// changes made after spotSetRunParameter.
_SpotRunParameter s_run_parameter = {};
// Header for the caller's pixels: spotExecute points it at the buffer it is given with each frame.
kvoImage_t* s_frame = nullptr;

// Accepts a box centred on x, y when both sides are at least 6 and its half-extents stay inside
// the processing image. With an image 640 wide and w = 100, x may run from 50 (left edge 0) to 589
// (right edge 639); 590 is refused.
bool judge_target(int x, int y, int w, int h) {
    return w > 5 && h > 5 && x - w / 2 >= 0 && x + w / 2 < s_processing_size.x && y - h / 2 >= 0 &&
           y + h / 2 < s_processing_size.y;
}
} // namespace

extern "C" {

// The argument checks come before anything is torn down, so a null pointer or a bad size leaves a
// running session as it was. Past them, an earlier session is gone even if this call then fails.
int spotInitialize(const _SpotInitialParameter* parameter) {
    if (!parameter)
        return SPOT_RETURN_NULL_ARGUMENT;
    if (parameter->processing_image_size_x < 0 || parameter->processing_image_size_x > 1920 ||
        parameter->processing_image_size_y < 0 || parameter->processing_image_size_y > 1080)
        return SPOT_RETURN_IMAGE_SIZE_ERROR;
    // A second initialisation replaces the first instead of leaking it.
    if (s_is_initialized || s_frame)
        spotFinalize();
    s_frame = createKvoImageHeader(parameter->processing_image_size_x, parameter->processing_image_size_y,
                                   KVO_PIXEL_TYPE_U8RGBA);
    if (!s_frame)
        return SPOT_RETURN_MEMORY_ERROR;
    s_processing_size = {parameter->processing_image_size_x, parameter->processing_image_size_y};
    const int code = objectTrackingInitialize(
        parameter->processing_image_size_x, parameter->processing_image_size_y, KVO_TRACKING_MODE_LEARNING,
        parameter->max_number_of_particles, parameter->max_number_of_target_initial_samples,
        parameter->max_number_of_target_longterm_samples, parameter->max_number_of_target_shortterm_samples,
        parameter->max_number_of_background_initial_samples,
        parameter->max_number_of_background_longterm_samples,
        parameter->max_number_of_background_shortterm_samples, parameter->max_number_of_feature_in_pool,
        parameter->max_number_of_selected_features);
    if (code != SPOT_RETURN_OK) {
        // Undoes whatever part of the tracking layer was set up. s_is_initialized is still false
        // here, so after a failure the guarded calls keep returning SPOT_RETURN_NOT_INITIALIZED.
        objectTrackingFinalize();
        releaseKvoImageHeader(&s_frame);
        return code;
    }
    // Puts the centre in the middle of the image, 320, 240 for 640 by 480. spotSetTargetSize
    // judges a size against the current centre, so a stale centre could make spotSetRunParameter
    // fail.
    spotReset(parameter->processing_image_size_x / 2, parameter->processing_image_size_y / 2);
    // Run parameters belong to one session and have to be given again after each initialisation.
    s_is_run_parameter = false;
    s_initial_parameter = *parameter;
    // Set last, since the guarded entry points take this flag as proof that the header and the
    // tracking layer exist.
    s_is_initialized = true;
    return SPOT_RETURN_OK;
}

// Applies the parameters through the single setters. The three that can fail go first and end the
// call at the first error. Values applied before that error stay in force, and s_is_run_parameter
// keeps its former value.
int spotSetRunParameter(const _SpotRunParameter* parameter) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!parameter)
        return SPOT_RETURN_NULL_ARGUMENT;
    int code = spotSetPredictionArea(parameter->prediction_area_x, parameter->prediction_area_y);
    if (code != SPOT_RETURN_OK)
        return code;
    // Judged against the current centre, which is the image middle after spotInitialize or
    // wherever the target has moved since. In an image 640 wide, a width of 200 fits at x = 320
    // but not at x = 60.
    code = spotSetTargetSize(parameter->target_size_x, parameter->target_size_y);
    if (code != SPOT_RETURN_OK)
        return code;
    code = spotSetMaxNumberOfNewSelectedFeatures(parameter->max_number_of_new_select_features_per_frame);
    if (code != SPOT_RETURN_OK)
        return code;
    // The setters from here on come from SPOT_SETTER and return SPOT_RETURN_OK in every case, so
    // there is no code to look at.
    spotSetThFrameOfUnstable(parameter->th_frame_of_unstable);
    spotSetThFrameOfLost(parameter->th_frame_of_lost);
    spotSetThFrameOfForceStable(parameter->th_initial_frame_of_forcestable);
    spotSetShiftBitForBlendLikelihood(parameter->shift_bit_for_blend_likelihood);
    spotSetSigmaGainForStable(parameter->sigma_gain_for_stable);
    spotSetSigmaGainForAddSample(parameter->sigma_gain_for_add_sample);
    spotSetNumberOfChangingLontermBackgroundSamples(
        parameter->number_of_changing_longterm_background_samples);
    spotSetNumberOfFrameInterspace(parameter->number_of_frame_interspace_for_longterm_background);
    s_is_run_parameter = true;
    s_run_parameter = *parameter;
    return SPOT_RETURN_OK;
}

// Records a new target, which the tracker sees as a start at the next spotExecute. The size is the
// one set earlier, so it has to be right before this call. A refused position leaves a running
// track untouched.
int spotSetTarget(int x, int y) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!s_is_run_parameter)
        return SPOT_RETURN_NO_RUN_PARAMETER;
    int w = 0, h = 0;
    objectTrackingGetTargetSize(&w, &h);
    std::printf("center_x ,y:%d %d\n", x, y);
    std::printf("size_x ,y:%d %d\n", w, h);
    if (!judge_target(x, y, w, h))
        return SPOT_RETURN_TARGET_POSITION_ERROR;
    // Raising one flag and dropping the other ends an old track: the next frame goes in as a start
    // instead of continuing it.
    s_is_target_set = true;
    s_is_target_on = false;
    objectTrackingSetTargetCenterPosition(x, y);
    return SPOT_RETURN_OK;
}

// Has no initialised check: spotInitialize calls it before s_is_initialized is set, and a check
// would skip the centring there. It drops a pending start and a running track, so spotExecute
// reports SPOT_STATUS_READY until the next spotSetTarget.
int spotReset(int x, int y) {
    s_is_target_set = false;
    s_is_target_on = false;
    objectTrackingSetTargetCenterPosition(x, y);
    return SPOT_RETURN_OK;
}

// Handles one frame: start, continue or idle by the two target flags, then reads the geometry back
// from the tracking layer and maps its conditions to a status. The return code tells of setup and
// argument errors alone; a lost target still returns SPOT_RETURN_OK and shows in result->status.
int spotExecute(_SpotResult* result, unsigned char* frame) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!s_is_run_parameter)
        return SPOT_RETURN_NO_RUN_PARAMETER;
    if (!result || !frame)
        return SPOT_RETURN_NULL_ARGUMENT;
    // Borrowed, not copied: the buffer must have the size and RGBA layout fixed in spotInitialize
    // and stay valid during the call.
    s_frame->data = frame;
    const bool starting = s_is_target_set;
    // The frame after spotSetTarget goes in as START, later ones as EXECUTE. With neither flag set
    // the tracker is not run, yet the result still carries the current centre and size.
    if (s_is_target_set) {
        objectTrackingExecute(s_frame, KVO_TRACKING_EXECUTE_STATUS_START);
        s_is_target_on = true;
    } else if (s_is_target_on) {
        objectTrackingExecute(s_frame, KVO_TRACKING_EXECUTE_STATUS_EXECUTE);
    }
    int x, y, w, h;
    objectTrackingGetTargetCenterPosition(&x, &y);
    objectTrackingGetTargetSize(&w, &h);
    result->x = x;
    result->y = y;
    result->size_x = w;
    result->size_y = h;
    // The edges use integer halves: x = 100 with a width of 50 or of 51 gives left 75 and right
    // 125 both times.
    result->left = x - w / 2;
    result->right = x + w / 2;
    result->top = y - h / 2;
    result->bottom = y + h / 2;
    // The start frame reports SPOT_STATUS_SET_TARGET without asking for the tracking condition.
    // Clearing the flag here sends the next call down the EXECUTE branch.
    if (starting) {
        result->status = SPOT_STATUS_SET_TARGET;
        s_is_target_set = false;
    } else if (s_is_target_on) {
        switch (objectTrackingGetTrackingCondition()) {
        case TRACKING_CONDITION_UNSTABLE:
        case TRACKING_CONDITION_LOST:
            result->status = SPOT_STATUS_RUNNING_LOST;
            break;
        case TRACKING_CONDITION_FAILURE:
            result->status = SPOT_STATUS_RUNNING_FAILURE;
            break;
        default:
            // A posture change comes from the frame condition and is looked at when the tracking
            // condition is none of the three cases above, so those take precedence over it.
            result->status = objectTrackingGetFrameCondition() == TRACKING_FRAME_CONDITION_CHANGING_POSTURE
                                 ? SPOT_STATUS_RUNNING_CHANGING_POSTURE
                                 : SPOT_STATUS_RUNNING;
            break;
        }
    } else {
        result->status = SPOT_STATUS_READY;
    }
    return SPOT_RETURN_OK;
}

int spotGetTargetSize(int* x, int* y) {
    if (!x || !y)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetTargetSize(x, y);
    return SPOT_RETURN_OK;
}

// Works from its arguments alone, apart from the atomic flag, so it reads no tracker state that
// the other thread may be changing. The edge rule is that of judge_target, but without a minimum
// size.
int spotCheckStartPosition(bool* inside, int x, int y, int sizeX, int sizeY, int imageWidth,
                           int imageHeight) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!inside)
        return SPOT_RETURN_NULL_ARGUMENT;
    *inside =
        x + sizeX / 2 < imageWidth && x - sizeX / 2 >= 0 && y + sizeY / 2 < imageHeight && y - sizeY / 2 >= 0;
    return SPOT_RETURN_OK;
}

// Runs its releases without asking whether spotInitialize succeeded. The stored parameter structs
// keep their contents, but the cleared flags stop the parameter getters from handing them out.
int spotFinalize(void) {
    releaseKvoImageHeader(&s_frame);
    objectTrackingFinalize();
    s_is_target_set = false;
    s_is_target_on = false;
    s_is_run_parameter = false;
    s_is_initialized = false;
    return SPOT_RETURN_OK;
}

// Checks the new size around the current centre, then changes the tracker and the mirror together.
// At y = 240 in an image 480 high, a height of 479 passes (240 + 239 = 479) while 480 fails (240 +
// 240 = 480).
int spotSetTargetSize(int x, int y) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    int cx, cy;
    objectTrackingGetTargetCenterPosition(&cx, &cy);
    if (!judge_target(cx, cy, x, y))
        return SPOT_RETURN_TARGET_SIZE_ERROR;
    objectTrackingSetTargetSize(x, y);
    s_run_parameter.target_size_x = x;
    s_run_parameter.target_size_y = y;
    return SPOT_RETURN_OK;
}

// The return code is the particle filter's own, and spotSetRunParameter passes it on to its
// caller.
int spotSetPredictionArea(int x, int y) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    s_run_parameter.prediction_area_x = x;
    s_run_parameter.prediction_area_y = y;
    return particleFilterSetPredictionArea(x, y);
}

int spotSetMaxNumberOfNewSelectedFeatures(int n) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    s_run_parameter.max_number_of_new_select_features_per_frame = n;
    return objectTrackingSetMaxNumberOfNewSelectFeatures(n);
}

int spotSetInsideDistanceForNegativeSample(int x, int y) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    return objectTrackingSetInsideDistanceForNegativeSample(x, y);
}

int spotSetOutSideDistanceForPositiveSample(int x, int y) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    return objectTrackingSetOutSideDistanceForPositiveSample(x, y);
}

// Body shared by the plain setters: write the mirror, forward the value, return OK. There is no
// initialised check and no range check, so the range is the caller's concern.
#define SPOT_SETTER(name, field, forward)                                                                    \
    int name(int n) {                                                                                        \
        s_run_parameter.field = n;                                                                           \
        forward(n);                                                                                          \
        return SPOT_RETURN_OK;                                                                               \
    }
SPOT_SETTER(spotSetThFrameOfUnstable, th_frame_of_unstable, objectTrackingSetThFrameOfUnstable)
SPOT_SETTER(spotSetThFrameOfLost, th_frame_of_lost, objectTrackingSetThFrameOfLost)
SPOT_SETTER(spotSetThFrameOfForceStable, th_initial_frame_of_forcestable,
            objectTrackingSetThFrameOfForceStable)
SPOT_SETTER(spotSetShiftBitForBlendLikelihood, shift_bit_for_blend_likelihood,
            objectTrackingSetShiftBitForBlendLikelihood)
SPOT_SETTER(spotSetSigmaGainForStable, sigma_gain_for_stable, objectTrackingSetSigmaGainForStable)
SPOT_SETTER(spotSetSigmaGainForAddSample, sigma_gain_for_add_sample, objectTrackingSetSigmaGainForAddSample)
SPOT_SETTER(spotSetNumberOfChangingLontermBackgroundSamples, number_of_changing_longterm_background_samples,
            objectTrackingSetNumberOfChangingLontermBackgroundSamples)
SPOT_SETTER(spotSetNumberOfFrameInterspace, number_of_frame_interspace_for_longterm_background,
            objectTrackingSetNumberOfFrameInterspace)
#undef SPOT_SETTER

int spotRsetPosition(int x, int y) {
    // Leaves both target flags alone, so a running track goes on with the next frame, whereas
    // spotReset ends it.
    objectTrackingResetParticlePosition(x, y);
    return SPOT_RETURN_OK;
}

// Needs both setup stages, because half of the answer is the run parameters. Between
// spotInitialize and spotSetRunParameter, spotGetInitialParameter is the call that works.
int spotGetParameter(_SpotParameter* parameter) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!s_is_run_parameter)
        return SPOT_RETURN_NO_RUN_PARAMETER;
    if (!parameter)
        return SPOT_RETURN_NULL_ARGUMENT;
    parameter->initial = s_initial_parameter;
    parameter->run = s_run_parameter;
    return SPOT_RETURN_OK;
}

int spotGetRunParameter(_SpotRunParameter* parameter) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!s_is_run_parameter)
        return SPOT_RETURN_NO_RUN_PARAMETER;
    if (!parameter)
        return SPOT_RETURN_NULL_ARGUMENT;
    *parameter = s_run_parameter;
    return SPOT_RETURN_OK;
}

int spotGetInitialParameter(_SpotInitialParameter* parameter) {
    if (!s_is_initialized)
        return SPOT_RETURN_NOT_INITIALIZED;
    if (!parameter)
        return SPOT_RETURN_NULL_ARGUMENT;
    *parameter = s_initial_parameter;
    return SPOT_RETURN_OK;
}

// The getters from here on ask the tracking layer directly instead of reading s_run_parameter, and
// they do not look at s_is_initialized.
bool spotGetSuccessFlag(void) {
    return objectTrackingGetSuccessFlag();
}

int spotGetTargetROI(int* left, int* top, int* right, int* bottom) {
    if (!left || !top || !right || !bottom)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetTargetROI(left, top, right, bottom);
    return SPOT_RETURN_OK;
}

int spotGetTargetCenterPosition(int* x, int* y) {
    if (!x || !y)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetTargetCenterPosition(x, y);
    return SPOT_RETURN_OK;
}

int spotGetFrameCondition(void) {
    return objectTrackingGetFrameCondition();
}
int spotGetTrackingCondition(void) {
    return objectTrackingGetTrackingCondition();
}
int spotGetTrackingMode(void) {
    return objectTrackingGetTrackingMode();
}

int spotGetProcessingImageSize(int* x, int* y) {
    if (!x || !y)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetProcessingImageSize(x, y);
    return SPOT_RETURN_OK;
}

int spotGetNumberOfParticles(void) {
    return objectTrackingGetNumberOfParticles();
}

int spotGetPredictonArea(int* x, int* y) {
    if (!x || !y)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetPredictionArea(x, y);
    return SPOT_RETURN_OK;
}

int spotGetMaxNumberOfFeatureInPool(void) {
    return objectTrackingGetMaxNumberOfFeatureInPool();
}
int spotGetMaxNumberOfSelectedFeatures(void) {
    return objectTrackingGetMaxNumberOfSelectedFeatures();
}
int spotGetMaxNumberOfNewSelectFeatures(void) {
    return objectTrackingGetMaxNumberOfNewSelectFeatures();
}

int spotGetInsideDistanceForNegativeSample(int* x, int* y) {
    if (!x || !y)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetInsideDistanceForNegativeSample(x, y);
    return SPOT_RETURN_OK;
}

int spotGetOutSideDistanceForPositiveSample(int* x, int* y) {
    if (!x || !y)
        return SPOT_RETURN_NULL_ARGUMENT;
    objectTrackingGetOutSideDistanceForPositiveSample(x, y);
    return SPOT_RETURN_OK;
}

int spotGetThFrameOfUnstable(void) {
    return objectTrackingGetThFrameOfUnstable();
}
int spotGetThFrameOfLost(void) {
    return objectTrackingGetThFrameOfLost();
}
int spotGetThFrameOfForceStable(void) {
    return objectTrackingGetThFrameOfForceStable();
}
int spotGetShiftBitForBlendLikelihood(void) {
    return objectTrackingGetShiftBitForBlendLikelihood();
}
int spotGetSigmaGainForStable(void) {
    return objectTrackingGetSigmaGainForStable();
}
int spotGetSigmaGainForAddSample(void) {
    return objectTrackingGetSigmaGainForAddSample();
}
int spotGetNumberOfChangingLontermBackgroundSamples(void) {
    return objectTrackingGetNumberOfChangingLontermBackgroundSamples();
}
int spotGetNumberOfFrameInterspace(void) {
    return objectTrackingGetNumberOfFrameInterspace();
}

// The pointers are handed on without a null test here, and the return code is the tracking layer's
// own.
int spotGetMaxNumberOfSamples(int* targetInitial, int* targetLongterm, int* targetShortterm,
                              int* backgroundInitial, int* backgroundLongterm, int* backgroundShortterm) {
    return objectTrackingGetMaxNumberOfSamples(targetInitial, targetLongterm, targetShortterm,
                                               backgroundInitial, backgroundLongterm, backgroundShortterm);
}

} // extern "C"
