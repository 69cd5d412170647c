/* The spot tracking API: the tracking algorithm as the tracker thread drives it. Initialise for a
 * processing size and capacities, set the run parameters, place a target, then execute once per
 * processing image (four 8-bit channels per pixel, rows of the processing width) and read the result.
 * Positions and sizes are processing pixels, origin top left, y downward. One tracker per process:
 * the state is process-wide and the calls are not thread-safe (only spotCheckStartPosition may come
 * from another thread). */
#ifndef PTZFOLLOW_SPOTTRACKING_H
#define PTZFOLLOW_SPOTTRACKING_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#define PTZFOLLOW_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef enum SpotReturnCode_ {
    SPOT_RETURN_OK = 0,
    SPOT_RETURN_NULL_ARGUMENT = 1,
    SPOT_RETURN_IMAGE_SIZE_ERROR = 3,
    SPOT_RETURN_PARTICLE_COUNT_ERROR = 4,
    SPOT_RETURN_PREDICTION_AREA_ERROR = 5,
    SPOT_RETURN_MEMORY_ERROR = 8,
    SPOT_RETURN_MODE_ERROR = 9,
    SPOT_RETURN_DISTANCE_ERROR = 10,
    SPOT_RETURN_FEATURE_COUNT_ERROR = 11,
    SPOT_RETURN_SAMPLE_COUNT_ERROR = 12,
    SPOT_RETURN_NOT_INITIALIZED = 256,
    SPOT_RETURN_NO_RUN_PARAMETER = 512,
    SPOT_RETURN_TARGET_SIZE_ERROR = 768,
    SPOT_RETURN_TARGET_POSITION_ERROR = 1024
} SpotReturnCode;

/* The statuses of a result (the tracker's PtzTrackerStatus values). */
enum {
    SPOT_STATUS_READY = 0,
    SPOT_STATUS_SET_TARGET = 1,
    SPOT_STATUS_RUNNING = 2,
    SPOT_STATUS_RUNNING_CHANGING_POSTURE = 3,
    SPOT_STATUS_RUNNING_LOST = 4,
    SPOT_STATUS_RUNNING_FAILURE = 5
};

/* In the order of AutoTrackingInitParameter. */
typedef struct _SpotInitialParameter {
    int32_t processing_image_size_x;
    int32_t processing_image_size_y;
    int32_t max_number_of_particles;
    int32_t max_number_of_target_initial_samples;
    int32_t max_number_of_target_longterm_samples;
    int32_t max_number_of_target_shortterm_samples;
    int32_t max_number_of_background_initial_samples;
    int32_t max_number_of_background_longterm_samples;
    int32_t max_number_of_background_shortterm_samples;
    int32_t max_number_of_feature_in_pool;
    int32_t max_number_of_selected_features;
} _SpotInitialParameter;

typedef struct _SpotRunParameter {
    int32_t target_size_x;
    int32_t target_size_y;
    int32_t prediction_area_x;
    int32_t prediction_area_y;
    int32_t max_number_of_new_select_features_per_frame;
    int32_t th_frame_of_unstable;
    int32_t th_frame_of_lost;
    int32_t th_initial_frame_of_forcestable;
    int32_t shift_bit_for_blend_likelihood;
    int32_t sigma_gain_for_stable;
    int32_t sigma_gain_for_add_sample;
    int32_t number_of_changing_longterm_background_samples;
    int32_t number_of_frame_interspace_for_longterm_background;
} _SpotRunParameter;

typedef struct _SpotParameter {
    int32_t reserved0; /* not filled by this API */
    int32_t reserved1;
    _SpotInitialParameter initial;
    _SpotRunParameter run;
} _SpotParameter;

typedef struct _SpotResult {
    int32_t status;
    int32_t x;
    int32_t y;
    int32_t size_x;
    int32_t size_y;
    int32_t left;   /* x - size_x / 2 */
    int32_t right;  /* x + size_x / 2 */
    int32_t top;    /* y - size_y / 2 */
    int32_t bottom; /* y + size_y / 2 */
} _SpotResult;

/* The particles' spread per frame in processing pixels (x, y). */
typedef struct SpotPredictionArea_ {
    int32_t x;
    int32_t y;
} SpotPredictionArea;
PTZFOLLOW_API extern SpotPredictionArea s_prediction_area;

/* Used by the tracker thread. */
PTZFOLLOW_API int spotInitialize(const _SpotInitialParameter* parameter);
PTZFOLLOW_API int spotSetRunParameter(const _SpotRunParameter* parameter);
PTZFOLLOW_API int spotSetTarget(int x, int y);
PTZFOLLOW_API int spotReset(int x, int y);
PTZFOLLOW_API int spotExecute(_SpotResult* result, unsigned char* frame);
PTZFOLLOW_API int spotGetTargetSize(int* x, int* y);
PTZFOLLOW_API int spotCheckStartPosition(bool* inside, int x, int y, int sizeX, int sizeY, int imageWidth,
                                         int imageHeight);
PTZFOLLOW_API int spotFinalize(void);

/* Further setters and getters. */
PTZFOLLOW_API int spotSetTargetSize(int x, int y);
PTZFOLLOW_API int spotSetPredictionArea(int x, int y);
PTZFOLLOW_API int spotSetMaxNumberOfNewSelectedFeatures(int n);
PTZFOLLOW_API int spotSetInsideDistanceForNegativeSample(int x, int y);
PTZFOLLOW_API int spotSetOutSideDistanceForPositiveSample(int x, int y);
PTZFOLLOW_API int spotSetThFrameOfUnstable(int n);
PTZFOLLOW_API int spotSetThFrameOfLost(int n);
PTZFOLLOW_API int spotSetThFrameOfForceStable(int n);
PTZFOLLOW_API int spotSetShiftBitForBlendLikelihood(int n);
PTZFOLLOW_API int spotSetSigmaGainForStable(int n);
PTZFOLLOW_API int spotSetSigmaGainForAddSample(int n);
PTZFOLLOW_API int spotSetNumberOfChangingLontermBackgroundSamples(int n);
PTZFOLLOW_API int spotSetNumberOfFrameInterspace(int n);
PTZFOLLOW_API int spotRsetPosition(int x, int y);
PTZFOLLOW_API int spotGetParameter(_SpotParameter* parameter);
PTZFOLLOW_API int spotGetRunParameter(_SpotRunParameter* parameter);
PTZFOLLOW_API int spotGetInitialParameter(_SpotInitialParameter* parameter);
PTZFOLLOW_API bool spotGetSuccessFlag(void);
PTZFOLLOW_API int spotGetTargetROI(int* left, int* top, int* right, int* bottom);
PTZFOLLOW_API int spotGetTargetCenterPosition(int* x, int* y);
PTZFOLLOW_API int spotGetFrameCondition(void);
PTZFOLLOW_API int spotGetTrackingCondition(void);
PTZFOLLOW_API int spotGetTrackingMode(void);
PTZFOLLOW_API int spotGetProcessingImageSize(int* x, int* y);
PTZFOLLOW_API int spotGetNumberOfParticles(void);
PTZFOLLOW_API int spotGetPredictonArea(int* x, int* y);
PTZFOLLOW_API int spotGetMaxNumberOfFeatureInPool(void);
PTZFOLLOW_API int spotGetMaxNumberOfSelectedFeatures(void);
PTZFOLLOW_API int spotGetMaxNumberOfNewSelectFeatures(void);
PTZFOLLOW_API int spotGetInsideDistanceForNegativeSample(int* x, int* y);
PTZFOLLOW_API int spotGetOutSideDistanceForPositiveSample(int* x, int* y);
PTZFOLLOW_API int spotGetThFrameOfUnstable(void);
PTZFOLLOW_API int spotGetThFrameOfLost(void);
PTZFOLLOW_API int spotGetThFrameOfForceStable(void);
PTZFOLLOW_API int spotGetShiftBitForBlendLikelihood(void);
PTZFOLLOW_API int spotGetSigmaGainForStable(void);
PTZFOLLOW_API int spotGetSigmaGainForAddSample(void);
PTZFOLLOW_API int spotGetNumberOfChangingLontermBackgroundSamples(void);
PTZFOLLOW_API int spotGetNumberOfFrameInterspace(void);
/* Target initial, long-term, short-term, then background initial, long-term, short-term. */
PTZFOLLOW_API int spotGetMaxNumberOfSamples(int* targetInitial, int* targetLongterm, int* targetShortterm,
                                            int* backgroundInitial, int* backgroundLongterm,
                                            int* backgroundShortterm);

#ifdef __cplusplus
}
#endif

#endif
