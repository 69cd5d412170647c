// The tracking-condition check: the likelihood at the estimate against its running mean and variance
// gives the frame's condition; runs of failed frames give the tracking condition.
#include "kvoTracking.h"

#include <cstdlib>

namespace {
// Run lengths of consecutive failed frames. With 60 and 60, failures 1 to 60 give UNSTABLE, 61 to
// 120 give LOST, and the 121st gives FAILURE.
int s_th_frame_of_unstable = 60;
int s_th_frame_of_lost = 60;
int s_th_frame_of_force_stable = 60;
// Weight of a new frame in the running mean: 3 gives it 1/8. A value below 1 stops learning.
int s_shift_bit = 3;
int s_sigma_gain_for_stable = 1;
// The squares are cached because the check compares a squared distance with the variance, so each
// must change together with its gain.
int s_sigma_gain_for_stable_square = 1;
int s_sigma_gain_for_add_sample = 2;
int s_sigma_gain_for_add_sample_square = 4;
kvoValue_sq32 s_result_threshold_q15 = 0;
// Q10 values: 20480 is 20.0, 102400 is 100.0, and 51 and 92 are about 0.05 and 0.09.
kvoValue_sq32 s_force_success_likelihood_q10 = 20480;
kvoValue_sq32 s_max_mean_likelihood_q10 = 102400;
kvoValue_sq32 s_min_var_likelihood_q10 = 51;
kvoValue_sq32 s_mean_q10 = 0;
kvoValue_sq32 s_var_q10 = 92;
int s_frame_count = 0;
int s_failed_frame_count = 0;

// Adding 0.5 before the truncating cast rounds non-negative values to nearest: 0.05 becomes 51.7,
// stored as 51.
kvoValue_sq32 toQ10(float value) {
    return (kvoValue_sq32)(value * 1024.0f + 0.5f);
}
} // namespace

void CheckTrackingRestoreDefaults() {
    s_th_frame_of_unstable = 60;
    s_th_frame_of_lost = 60;
    s_th_frame_of_force_stable = 60;
    s_shift_bit = 3;
    // Going through the setters keeps the cached squares in step with the gains.
    CheckTrackingSetSigmaGainForStable(1);
    CheckTrackingSetSigmaGainForAddSample(2);
    s_result_threshold_q15 = 0;
    s_force_success_likelihood_q10 = 20480;
    s_max_mean_likelihood_q10 = 102400;
    s_min_var_likelihood_q10 = 51;
    CheckTrackingConditionReset();
}

// Clears only what was learned and leaves the tuning values alone. A zero frame count also starts
// the forced-success period again.
void CheckTrackingConditionReset() {
    s_failed_frame_count = 0;
    s_frame_count = 0;
    s_mean_q10 = 0;
    s_var_q10 = 92;
}

TRACKING_FRAME_CONDITION CheckEstimatePositionStatus(const kvoImage_t* integral,
                                                     kvoRectanglePS_s32_t estimate, FeaturePool_t* pool) {
    return CheckEstimatePositionStatusOfLikelihood(
        controlFeaturesCalculateLikelihoodWithClippingImageQ15(integral, &estimate, pool));
}

TRACKING_FRAME_CONDITION CheckEstimatePositionStatusOfLikelihood(kvoValue_sq32 likelihood_q15) {
    // This return comes before any state changes, so such a frame is not counted and stays FAILED
    // even during the forced-success period.
    if (likelihood_q15 <= s_result_threshold_q15) {
        un_used_func("PtzTrackerCondition::%s():TRACKING_FRAME_CONDITION_FAILED\n", __func__);
        return TRACKING_FRAME_CONDITION_FAILED;
    }
    // Q15 to Q10 with rounding: 65536 (2.0) becomes 2048.
    const kvoValue_sq32 m = (likelihood_q15 + 16) >> 5;
    const kvoValue_sq32 diff = m - s_mean_q10;
    // The distance is reduced to Q5 so that its square is Q10, the scale of the variance. With
    // mean 0 and m 2048, this gives 64 and d is 4096, or 4.0.
    const kvoValue_s64 half_diff = (std::abs(diff) + 16) >> 5;
    kvoValue_s64 d = half_diff * half_diff;
    TRACKING_FRAME_CONDITION condition;
    if (d < (kvoValue_s64)s_var_q10 * s_sigma_gain_for_stable_square)
        condition = TRACKING_FRAME_CONDITION_SUCCESS;
    else if (d < (kvoValue_s64)s_var_q10 * s_sigma_gain_for_add_sample_square)
        condition = TRACKING_FRAME_CONDITION_CHANGING_POSTURE;
    else if (diff > 0 || m > s_force_success_likelihood_q10)
        condition = TRACKING_FRAME_CONDITION_SUCCESS;
    else
        condition = TRACKING_FRAME_CONDITION_FAILED;
    // Tests the real classification, before the override below, so a failed frame does not pull
    // the mean down. The shift test also keeps the rounding term's shift count from going
    // negative.
    if (condition != TRACKING_FRAME_CONDITION_FAILED && s_shift_bit >= 1) {
        const kvoValue_s64 s = s_shift_bit;
        // With shift 3 this is (7 * mean + 4 + m) / 8: mean 0 and m 2048 give 256.
        kvoValue_s64 mean = ((kvoValue_s64)s_mean_q10 * ((1 << s) - 1) + (1 << (s - 1)) + m) >> s;
        if (mean > s_max_mean_likelihood_q10) {
            mean = s_max_mean_likelihood_q10;
            d = s_min_var_likelihood_q10;
        }
        kvoValue_s64 var;
        // Early frames use a plain average, so frame 0 replaces the starting variance outright. If
        // d is 4096 and then 3136, the variance becomes 4096 and then 3616. Later frames use the
        // same blend as the mean.
        if (s_frame_count < (1 << s))
            var = (d + (kvoValue_s64)s_var_q10 * s_frame_count) / (s_frame_count + 1);
        else
            var = ((kvoValue_s64)s_var_q10 * ((1 << s) - 1) + (1 << (s - 1)) + d) >> s;
        // The floor keeps the acceptance band open when the likelihood hardly varies.
        if (var < s_min_var_likelihood_q10)
            var = s_min_var_likelihood_q10;
        s_mean_q10 = (kvoValue_sq32)mean;
        s_var_q10 = (kvoValue_sq32)(var > 0x7FFFFFFF ? 0x7FFFFFFF : var);
    }
    // Applied after learning, so the override changes only the returned value.
    if (s_frame_count < s_th_frame_of_force_stable)
        condition = TRACKING_FRAME_CONDITION_SUCCESS;
    ++s_frame_count;
    return condition;
}

// Call once per frame, since each failed call lengthens the run. A single frame that has not
// failed ends it.
TRACKING_CONDITION CheckTrackingCondition(TRACKING_FRAME_CONDITION frame_condition) {
    if (frame_condition != TRACKING_FRAME_CONDITION_FAILED) {
        s_failed_frame_count = 0;
        return TRACKING_CONDITION_STABLE;
    }
    ++s_failed_frame_count;
    if (s_failed_frame_count <= s_th_frame_of_unstable)
        return TRACKING_CONDITION_UNSTABLE;
    if (s_failed_frame_count <= s_th_frame_of_unstable + s_th_frame_of_lost)
        return TRACKING_CONDITION_LOST;
    // Holding the count one past the limit keeps FAILURE in force without letting the counter
    // grow.
    s_failed_frame_count = s_th_frame_of_unstable + s_th_frame_of_lost + 1;
    return TRACKING_CONDITION_FAILURE;
}

// UNSTABLE and LOST still count as success here.
bool isCheckTrackingSuccess(TRACKING_CONDITION condition) {
    return condition != TRACKING_CONDITION_FAILURE;
}

void CheckTrackingSetThFrameOfUnstable(int n) {
    s_th_frame_of_unstable = n;
}
void CheckTrackingSetThFrameOfLost(int n) {
    s_th_frame_of_lost = n;
}
void CheckTrackingSetThFrameOfForceStable(int n) {
    s_th_frame_of_force_stable = n;
}
void CheckTrackingSetShiftBitForBlendLikelihood(int n) {
    s_shift_bit = n;
}
void CheckTrackingSetSigmaGainForStable(int n) {
    s_sigma_gain_for_stable = n;
    s_sigma_gain_for_stable_square = n * n;
}
void CheckTrackingSetSigmaGainForAddSample(int n) {
    s_sigma_gain_for_add_sample = n;
    s_sigma_gain_for_add_sample_square = n * n;
}
void CheckTrackingSetForceSuccessLikelihood(float value) {
    s_force_success_likelihood_q10 = toQ10(value);
}
void CheckTrackingSetMaxMeanLikelihood(float value) {
    s_max_mean_likelihood_q10 = toQ10(value);
}
void CheckTrackingSetMinVarLikelihood(float value) {
    s_min_var_likelihood_q10 = toQ10(value);
}
int CheckTrackingGetThFrameOfUnstable() {
    return s_th_frame_of_unstable;
}
int CheckTrackingGetThFrameOfLost() {
    return s_th_frame_of_lost;
}
int CheckTrackingGetThFrameOfForceStable() {
    return s_th_frame_of_force_stable;
}
int CheckTrackingGetShiftBitForBlendLikelihood() {
    return s_shift_bit;
}
int CheckTrackingGetSigmaGainForStable() {
    return s_sigma_gain_for_stable;
}
int CheckTrackingGetSigmaGainForAddSample() {
    return s_sigma_gain_for_add_sample;
}
float CheckTrackingGetForceSuccessLikelihood() {
    return s_force_success_likelihood_q10 / 1024.0f;
}
float CheckTrackingGetMaxMeanLikelihood() {
    return s_max_mean_likelihood_q10 / 1024.0f;
}
float CheckTrackingGetMinVarLikelihood() {
    return s_min_var_likelihood_q10 / 1024.0f;
}
int CheckTrackingGetFailedFrameCount() {
    return s_failed_frame_count;
}
int CheckTrackingGetFrameCount() {
    return s_frame_count;
}
kvoValue_sq32 CheckTrackingGetMeanQ10() {
    return s_mean_q10;
}
kvoValue_sq32 CheckTrackingGetVarianceQ10() {
    return s_var_q10;
}
