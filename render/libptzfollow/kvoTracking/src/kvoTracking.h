// The tracking algorithm beneath the spot API: the object-tracking layer, the learning tracker and its
// condition check, the particle filter, the random colour features with their pool and integral image,
// the learning samples and the feature selection. Process-wide state, one tracker per process, all
// called from the tracker thread. Boxes are kvoRectanglePS_s32_t read as centre (x, y) and size
// (width, height), in processing pixels.
#pragma once

#include <kvoFixedpoint/kvoFixedPoint.h>
#include <ptzfollow/spotTracking.h>

#include <cstdarg>

// ---------------------------------------------------------------------------------------------------
// Conditions.
enum TRACKING_FRAME_CONDITION {
    // The likelihood is close to its running mean, or lies outside both bands but above the mean
    // or the force-success value. It is also returned during the forced-success period.
    TRACKING_FRAME_CONDITION_SUCCESS = 0,
    // The likelihood lies between the stable band and the wider add-sample band. The frame still
    // feeds the mean and variance, and it ends a run of failures just as SUCCESS does.
    TRACKING_FRAME_CONDITION_CHANGING_POSTURE = 1,
    // The likelihood is at or below the result threshold, or well below the mean without passing
    // the force-success value. This is the one frame condition that lengthens the run of failures.
    TRACKING_FRAME_CONDITION_FAILED = 2
};

enum TRACKING_CONDITION {
    // The latest frame did not fail, whatever came before it.
    TRACKING_CONDITION_STABLE = 0,
    // The run of failures is no longer than the unstable threshold.
    TRACKING_CONDITION_UNSTABLE = 1,
    // The run has passed the unstable threshold but not the sum of the unstable and lost
    // thresholds.
    TRACKING_CONDITION_LOST = 2,
    // The run is longer than both thresholds together. A later frame that does not fail still
    // brings the condition back to STABLE.
    TRACKING_CONDITION_FAILURE = 3
};

// NONE is the mode 1 in which the object-tracking layer's learning setters do nothing and its
// getters give 0.
enum KVO_TRACKING_MODE { KVO_TRACKING_MODE_LEARNING = 0, KVO_TRACKING_MODE_NONE = 1 };

// Tells objectTrackingExecute which step to carry out on the image it is given.
enum KVO_TRACKING_EXECUTE_STATUS {
    KVO_TRACKING_EXECUTE_STATUS_START = 0,
    KVO_TRACKING_EXECUTE_STATUS_EXECUTE = 1,
    KVO_TRACKING_EXECUTE_STATUS_PREPARE = 2
};

// The order here is initial, short-term, long-term, while MaxNumbersOfSamples_t and
// objectTrackingInitialize put long-term before short-term. Don't use these values as offsets into
// those.
enum SAMPLE_TYPE { SAMPLE_TYPE_INITIAL = 0, SAMPLE_TYPE_SHORTTERM = 1, SAMPLE_TYPE_LONGTERM = 2 };

// ---------------------------------------------------------------------------------------------------
// Records.
struct Particle_t {
    // The particle's position is used as the centre of the box it is scored on, not as a corner.
    int32_t x;
    int32_t y;
    // Likelihood in Q15, so 1.0 is 32768. The scoring function stores negative likelihoods as 0,
    // and the descending particle sort uses this field as its key.
    int32_t weight_q15;
};

// Each total is a field of its own next to its three parts, and nothing in the type keeps them
// equal. Positional initialisers must follow the order total, initial, long-term, short-term.
struct MaxNumbersOfSamples_t {
    int32_t target_total;
    int32_t target_initial;
    int32_t target_longterm;
    int32_t target_shortterm;
    int32_t background_total;
    int32_t background_initial;
    int32_t background_longterm;
    int32_t background_shortterm;
};

// One colour feature: a rectangle, the colour expected there, and the statistics for its vote. The
// suffix _qN gives the number of fractional bits, so fields with different suffixes must be
// shifted to a common scale before they are compared or added.
struct RandomModelFeature_t {
    // Must agree with the pool's selected_features list. controlFeaturesSetIsSelectedFeature
    // writes this flag alone, while controlFeaturesResetIsSelectedFeature clears flag and list
    // together.
    int32_t is_selected;
    int32_t has_probabilities;
    // The rectangle comes in two versions, this one and the normalised one below. Code that
    // resizes features must not mix up their scales.
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    // Rectangle in the fixed normalised frame, 90 wide and 180 high, which does not depend on the
    // target's current size.
    int32_t normalized_x;
    int32_t normalized_y;
    int32_t normalized_width;
    int32_t normalized_height;
    // In Q22, 1.0 is 4194304.
    int32_t weight_q22;
    // One value for each of the three colour channels, on the same Q10 scale as a sample's average
    // colours, so controlFeaturesUpdatePoolUsingSamples can copy them across unshifted. After a
    // change, the feature has to be recalculated.
    int32_t mean_q10[3];
    int32_t sigma_q10;
    // The finer scale keeps precision for small reciprocals: 1/10 is 52429 in Q19 but only 102 in
    // Q10.
    int32_t inverse_sigma_q19;
    // In Q28, 1.0 is 268435456, and a 32-bit value stays below 8.0. Sums of several probabilities
    // therefore need 64 bits or a shift.
    int32_t positive_probability_q28;
    int32_t negative_probability_q28;
    // Q23 leaves room for values from -256 to just under 256, which logarithms of small
    // probabilities need and Q28 could not hold.
    int32_t positive_log_probability_q23;
    int32_t negative_log_probability_q23;
};

// Owns both arrays. A feature is identified by its index in features, and the same index addresses
// the values stored in every learning sample, so reordering features would break both the
// selection and the samples.
struct FeaturePool_t {
    // Length of features. The arrays inside each learning sample must be sized for the same
    // number.
    int32_t max_number_of_features_in_pool;
    // Only this many leading entries of selected_features are read by the likelihood, so they must
    // be valid indexes. At 0 the likelihood is 0.
    int32_t number_of_selected_features;
    // Capacity of selected_features, not its current fill. The allocation has one entry even when
    // this is 0.
    int32_t max_number_of_selected_features;
    int32_t* selected_features; // max_number_of_selected_features entries, -1 = empty
    RandomModelFeature_t* features;
};

// What one image box looks like to the whole pool. Keeping the values here lets a feature be tried
// against the sample later without the image it came from.
struct LearningSample_t {
    // Addressed by pool index, not by position in the selection. Each value depends on the feature
    // as well as on the image, so it describes the feature as it was when the value was computed.
    int32_t* matching_values_q18; // one per pool feature
    // Channel c of feature k is at k * 3 + c, so feature 4 uses entries 12 to 14.
    int32_t* average_colors_q10;  // three per pool feature
    int32_t lifetime;
    int32_t exists;
    int32_t used;
};

struct LearningSamples_t {
    LearningSample_t* samples;
    int32_t number_of_exist_samples;
    int32_t max_number_of_samples;
    int32_t write_position;
};

// Readers go through using_sample_index: they take an entry below number_of_using_samples and use
// it as an index into all->samples.
struct LearningSamplesSet_t {
    LearningSamples_t* all;
    LearningSamples_t* initial;
    LearningSamples_t* longterm;
    LearningSamples_t* shortterm;
    int32_t* using_sample_index; // indexes into all
    // Zero means the set has nothing to learn from. controlFeaturesUpdatePoolUsingSamples then
    // skips that side instead of drawing a sample.
    int32_t number_of_using_samples;
    int32_t offset_initial;
    int32_t offset_longterm;
    int32_t offset_shortterm;
};

// ---------------------------------------------------------------------------------------------------
// Constants.
constexpr int32_t NORMALIZATION_SAMPLE_SIZE_X = 90;
// With the width of 90, this makes the normalised frame upright, twice as high as wide.
constexpr int32_t NORMALIZATION_SAMPLE_SIZE_Y = 180;
// About 0.0366, since 1.0 in Q18 is 262144.
constexpr int32_t MATCHING_VALUE_MIN_Q18 = 9594;
// The factor 1024 moves the value from 18 to 28 fractional bits, so this is the same 0.0366 as
// MATCHING_VALUE_MIN_Q18. Change the two together.
constexpr int32_t PROBABILITY_FLOOR_Q28 = 9824256; // 9594 x 1024
// About 0.049. Match values are Q18, so a comparison needs a shift of 8 bits: 50 corresponds to
// 12800, which is above the minimum match of 9594.
constexpr int32_t NEGATIVE_THRESHOLD_Q10 = 50;     // the match at z = 2.0
constexpr int32_t PARTICLE_MAX = 512;
constexpr int32_t GAUSSIAN_TABLE_SIZE = 218;
constexpr int32_t UNIFORM_TABLE_SIZE = 1023;

// The extern is needed because a const array at namespace scope is otherwise private to its source
// file. The definitions must have exactly these lengths.
extern const int32_t s_t_grand[GAUSSIAN_TABLE_SIZE];
extern const int32_t s_t_rand[UNIFORM_TABLE_SIZE];

// ---------------------------------------------------------------------------------------------------
// Small helpers.
void qsort_descending_order_particle(Particle_t* particles, int count);
// Like the other two qsort functions, it sorts in place and does nothing for a null array or fewer
// than two elements.
void qsort_ascending_order_f32(float* values, int count);
void qsort_ascending_order_q32(int* values, int count);
// Both bounds are inclusive, so a whole array is 0 to count - 1, and a range with last <= first is
// left alone. Unlike the qsort functions, it does not test for null. Particles of equal weight may
// change their relative order.
void quicksort_descending_particle(Particle_t* particles, int first, int last);
void quicksort_core_ascending_f32(float* values, int first, int last);
void quicksort_core_ascending_q32(int* values, int first, int last);
// Discards its arguments and returns 0. They are still evaluated at the call, so they should be
// cheap and free of side effects.
int un_used_func(const char* format, ...);

// Three buffers that are allocated and released together, of 800, 800 and 400 bytes.
struct FeaturePointRecord_t {
    void* points;
    void* scores;
    void* labels;
};
// All or nothing: if one allocation fails, the others are freed and the pointers set to null.
// Existing pointers are overwritten without being freed, so pass a record that holds no buffers.
bool featurePointAllocate(FeaturePointRecord_t* record);
// Accepts null and leaves the pointers null, so calling it twice on the same record does no harm.
void featurePointFree(FeaturePointRecord_t* record);

namespace kvo {
class TimerInterface {
public:
    // Virtual, so that a timer can be deleted through a pointer to this interface.
    virtual ~TimerInterface() = default;
    virtual void push_back(const char* label) = 0;
    virtual void clear() = 0;
    virtual void print() = 0;
    virtual void write(const char* path) = 0;
    virtual int add_frame() = 0;
    virtual float get_framerate() = 0;
};
// Stands in where no timing is wanted: calls have no effect and both numeric results are 0, so a
// caller must not divide by the frame rate.
class TimerDammy : public TimerInterface {
public:
    void push_back(const char*) override {}
    void clear() override {}
    void print() override {}
    void write(const char*) override {}
    int add_frame() override { return 0; }
    float get_framerate() override { return 0; }
};
} // namespace kvo

// ---------------------------------------------------------------------------------------------------
// Particle filter.
int particleFilterInitialize(int count);
void particleFilterFinalize();
int particleFilterSetPredictionArea(int x, int y);
kvoSize2D_s32_t particleFilterGetPredictionAreaSize();
int particleFilterGetNumberOfParticles();
void particleFilterReset(Particle_t* particles, int x, int y);
// Takes both the run-based condition and the condition of the single frame, so
// CheckTrackingCondition's result alone is not enough for a call.
void particleFilterPredict(Particle_t* particles, const kvoSize2D_s32_t* image_size,
                           kvoSize2D_s32_t target_size, TRACKING_CONDITION condition,
                           TRACKING_FRAME_CONDITION frame_condition);
kvoValue_s64 particleFilterMeasure(Particle_t* particles, kvoPoint2D_s32_t* dst_point);
void particleFilterReSample2DPoint(Particle_t* particles, TRACKING_CONDITION condition);
// Table positions back to their start (a new process starts there too).
void particleFilterResetTablePositions();

// ---------------------------------------------------------------------------------------------------
// Features, pool and integral image.
int rand_maxmin(int a, int b);
void generateIntegralImage(int32_t* destination, const kvoImage_t* source);
kvoValue_sq32 linear_interpolation_for_fixed_point_logQ23(kvoValue_sq32 value);
// Takes Q10 colours and returns a Q18 match, the scale of matching_values_q18 and
// MATCHING_VALUE_MIN_Q18.
kvoValue_sq32 randomModelFeatureMatchingValueQ18(const int32_t* colors_q10,
                                                 const RandomModelFeature_t* feature);
void randomModelFeatureAverageColor(int32_t* colors_q10, const kvoImage_t* integral,
                                    const RandomModelFeature_t* feature, const kvoRectanglePS_s32_t* box);

RandomModelFeature_t* randomModelFeatureInitialize(int count);
// Must accept null, because controlFeaturesFinalizePool also passes the pointer on when the
// feature allocation itself failed.
void randomModelFeatureFinalize(RandomModelFeature_t* features);
// The pool functions clear the selection before calling this or the random variant. A direct
// caller has to do the same, or old indexes will refer to new features.
void randomModelFeatureGenerateFeaturePoolSemirandomly(RandomModelFeature_t* features, int count,
                                                       const kvoSize2D_s32_t* target_size);
void randomModelFeatureGenerateFeaturePoolRandomly(RandomModelFeature_t* features, int count,
                                                   const kvoSize2D_s32_t* size);
void randomModelFeatureResizeFeaturePool(RandomModelFeature_t* features, int count,
                                         const kvoSize2D_s32_t* target_size,
                                         const kvoSize2D_s32_t* normalized_size);
void randomModelFeatureCalculateMatchingValue(LearningSample_t* sample, const kvoImage_t* integral,
                                              const RandomModelFeature_t* features, int count,
                                              const kvoRectanglePS_s32_t* box);
// Changes scale from a Q18 match to a Q15 vote. In the pool functions, clip is true for
// likelihoods measured on the image and false for votes from stored sample values.
kvoValue_sq32 randomModelFeatureVoteQ15(const RandomModelFeature_t* feature, kvoValue_sq32 matching_q18,
                                        bool clip);
// The index is a pool index, so a caller walking the selection must pass selected_features[k] and
// not k.
kvoValue_sq32 randomModelFeatureCalculateSampleLikelihood(const kvoImage_t* integral,
                                                          const kvoRectanglePS_s32_t* box,
                                                          const RandomModelFeature_t* features, int index,
                                                          bool clip);
// The counts are passed separately from the sets. controlFeaturesUpdateModel passes each set's
// number_of_using_samples.
void randomModelFeatureUpdateProbability(RandomModelFeature_t* features, int count,
                                         const LearningSamplesSet_t* target_samples,
                                         const LearningSamplesSet_t* background_samples, int target_used,
                                         int background_used);
// Call it after changing a feature's mean colour, once all three channels are written.
void randomModelFeatureRecalculate(RandomModelFeature_t* features, int index,
                                   LearningSamplesSet_t* target_samples,
                                   LearningSamplesSet_t* background_samples);
void randomModelFeatureUpdateColor(FeaturePool_t* pool, LearningSamplesSet_t* target_samples,
                                   LearningSamplesSet_t* background_samples, const long long* target_sums,
                                   const long long* background_sums);
void randomModelFeatureUpdateColorUsingPositiveSample(FeaturePool_t* pool,
                                                      LearningSamplesSet_t* target_samples,
                                                      LearningSamplesSet_t* background_samples,
                                                      const long long* target_sums);
void randomModelFeatureUpdateColorUsingNegativeSample(FeaturePool_t* pool,
                                                      LearningSamplesSet_t* target_samples,
                                                      LearningSamplesSet_t* background_samples,
                                                      const long long* background_sums);

FeaturePool_t* controlFeaturesInitializePool(int pool_size, int max_selected);
void controlFeaturesFinalizePool(FeaturePool_t* pool);
// The normalised size is accepted but ignored, since that frame is fixed. Only the target's width
// and height are used, not its position.
void controlFeaturesResetPoolUsingTargetInfomation(FeaturePool_t* pool, const kvoRectanglePS_s32_t* target,
                                                   const kvoSize2D_s32_t* normalized_size);
void controlFeaturesResetPool(FeaturePool_t* pool, const kvoSize2D_s32_t* size);
// Empties the selection without touching the features themselves, so the likelihood is 0 until new
// ones are selected.
void controlFeaturesResetIsSelectedFeature(FeaturePool_t* pool);
void controlFeaturesSetIsSelectedFeature(FeaturePool_t* pool, int index, bool selected);
bool controlFeaturesGetIsSelectedFeature(const FeaturePool_t* pool, int index);
void controlFeaturesResizeFeatureParameter(FeaturePool_t* pool, const kvoSize2D_s32_t* target_size,
                                           const kvoSize2D_s32_t* normalized_size);
void controlFeaturesCalculateFeatureModelValue(LearningSample_t* sample, const kvoImage_t* integral,
                                               const FeaturePool_t* pool, const kvoRectanglePS_s32_t* box);
void controlFeaturesUpdateModel(LearningSamplesSet_t* target_samples,
                                LearningSamplesSet_t* background_samples, FeaturePool_t* pool);
void controlFeaturesUpdatePool(FeaturePool_t* pool, LearningSamplesSet_t* target_samples,
                               LearningSamplesSet_t* background_samples, const long long* target_sums,
                               const long long* background_sums);
// The two counts together must not exceed the pool size, which is asserted. Features beyond their
// sum keep their colours.
void controlFeaturesUpdatePoolUsingSamples(FeaturePool_t* pool, LearningSamplesSet_t* target_samples,
                                           LearningSamplesSet_t* background_samples, int target_count,
                                           int background_count);
// Pass a sample's matching_values_q18 as matches. The index selects both the stored match and the
// feature that votes on it.
kvoValue_sq32 controlFeaturesCalculateSampleLikelihoodWithUpdateModelQ15(const int32_t* matches,
                                                                         const FeaturePool_t* pool,
                                                                         int index);
// Width and height must be positive. The result is the average over the selection, not the sum, so
// it stays comparable when the number of selected features changes.
kvoValue_sq32 controlFeaturesCalculateLikelihoodWithClippingImageQ15(const kvoImage_t* integral,
                                                                     const kvoRectanglePS_s32_t* box,
                                                                     const FeaturePool_t* pool);
// Run it before anything that reads or sorts by weight, since it replaces the weights of the first
// count particles and leaves their positions alone.
void controlFeaturesCalculateSampleLikelihoodForParticles(const kvoImage_t* integral,
                                                          kvoSize2D_s32_t box_size, Particle_t* particles,
                                                          int count, const FeaturePool_t* pool);

// ---------------------------------------------------------------------------------------------------
// Learning samples and selection.
LearningSample_t* learningSampleStructureMalloc(int count, int pool_size);
// The count has to be supplied because a plain sample array does not carry its length, and each
// element holds two arrays of its own.
void learningSampleStructureFree(LearningSample_t* samples, int count);
// Returns a single LearningSamples_t, not a LearningSamplesSet_t, despite the name.
LearningSamples_t* learningSamplesSetStructureMalloc(int count, int pool_size);
void learningSamplesSetStructureFree(LearningSamples_t* samples);
void learningSamplesStructureReset(LearningSamples_t* samples);
// Takes the whole set, while learningSamplesStructureReset takes just one of its groups.
void learningSamplesSetStructureReset(LearningSamplesSet_t* set);
void updateSampleResetSampleStatus(LearningSamplesSet_t* set);
// Adds one sample at the write position (internal step shared by every kind).
void updateSampleAddSample(LearningSamples_t* samples, const kvoRectanglePS_s32_t* box,
                           const kvoImage_t* integral, const FeaturePool_t* pool, int lifetime);

void updateSampleFirstUpdateAllInitialTargetSamples(const kvoRectanglePS_s32_t* box,
                                                    const kvoImage_t* integral, LearningSamples_t* initial,
                                                    const FeaturePool_t* pool);
void updateSampleFirstUpdateAllShorttermTargetSamples(const kvoRectanglePS_s32_t* box,
                                                      const kvoImage_t* integral,
                                                      LearningSamples_t* shortterm, const FeaturePool_t* pool,
                                                      const kvoSize2D_s32_t* distance);
void updateSampleUpdateAllLongtermTargetSample(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                                               LearningSamples_t* longterm, const FeaturePool_t* pool,
                                               const kvoSize2D_s32_t* distance);
// Takes the whole set plus a type, whereas the functions above are handed the one group they are
// to fill.
void updateSampleUpdateTargetSample(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                                    LearningSamplesSet_t* set, const FeaturePool_t* pool, SAMPLE_TYPE type);
void updateSampleFirstUpdateAllInitialBackgroundSamples(const kvoRectanglePS_s32_t* box,
                                                        const kvoImage_t* integral,
                                                        LearningSamples_t* initial, const FeaturePool_t* pool,
                                                        const kvoSize2D_s32_t* distance);
void updateSampleUpdateAllShorttermBackgroundSample(const kvoRectanglePS_s32_t* box,
                                                    const kvoImage_t* integral, LearningSamples_t* shortterm,
                                                    const FeaturePool_t* pool,
                                                    const kvoSize2D_s32_t* distance);
void updateSampleUpdateAllLongtermBackgroundSample(const kvoRectanglePS_s32_t* box,
                                                   const kvoImage_t* integral, LearningSamples_t* longterm,
                                                   const FeaturePool_t* pool,
                                                   const kvoSize2D_s32_t* distance);
void updateSampleUpdateBackgroundSample(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                                        LearningSamplesSet_t* set, const FeaturePool_t* pool,
                                        int change_count, const kvoSize2D_s32_t* distance, SAMPLE_TYPE type);
void updateSampleUpdateBackgroundPreGetInitialSample(const kvoRectanglePS_s32_t* box,
                                                     const kvoImage_t* integral, LearningSamples_t* samples,
                                                     const FeaturePool_t* pool);
void updateSampleSetUsingSampleAtLearning(LearningSamplesSet_t* target_set,
                                          LearningSamplesSet_t* background_set, bool with_initial);

int learningForTrackingInitialize(int max_positive, int max_negative, FeaturePool_t* pool, int max_new);
void learningForTrackingLearning(LearningSamplesSet_t* target_set, LearningSamplesSet_t* background_set,
                                 FeaturePool_t* pool, bool update_colour);
void learningForTrackingFinalize(FeaturePool_t* pool);
int learningForTrackingSetMaxNumberOfNewSelectFeatures(int max_new);
int learningForTrackingGetNumberOfNewFeatures();

// ---------------------------------------------------------------------------------------------------
// Tracking-condition check.
TRACKING_FRAME_CONDITION CheckEstimatePositionStatus(const kvoImage_t* integral,
                                                     kvoRectanglePS_s32_t estimate, FeaturePool_t* pool);
// The classification of one likelihood (Q15), as CheckEstimatePositionStatus applies it.
TRACKING_FRAME_CONDITION CheckEstimatePositionStatusOfLikelihood(kvoValue_sq32 likelihood_q15);
TRACKING_CONDITION CheckTrackingCondition(TRACKING_FRAME_CONDITION frame_condition);
// False for FAILURE alone, so it does not tell whether the target is currently being found.
bool isCheckTrackingSuccess(TRACKING_CONDITION condition);
void CheckTrackingConditionReset();
// Raising this also delays FAILURE, because LOST begins where UNSTABLE ends.
void CheckTrackingSetThFrameOfUnstable(int n);
void CheckTrackingSetThFrameOfLost(int n);
// At 0 no success is forced, and the first frame is already judged by its likelihood.
void CheckTrackingSetThFrameOfForceStable(int n);
// Larger values make the mean and variance follow more slowly: 4 gives a new frame a weight of
// 1/16. The same setting fixes how long the variance is plainly averaged, 2^n frames.
void CheckTrackingSetShiftBitForBlendLikelihood(int n);
// Keep this below the add-sample gain. If it is equal or larger, the stable test catches
// everything first and CHANGING_POSTURE is not returned.
void CheckTrackingSetSigmaGainForStable(int n);
void CheckTrackingSetSigmaGainForAddSample(int n);
// Matters only for a frame that falls below the mean and outside both bands: above this value it
// still succeeds.
void CheckTrackingSetForceSuccessLikelihood(float value);
// Caps the running mean. When the cap applies, the frame's squared distance is replaced by the
// minimum variance, so it does not widen the band.
void CheckTrackingSetMaxMeanLikelihood(float value);
// A larger floor tolerates more fluctuation around the mean once the likelihood has settled.
void CheckTrackingSetMinVarLikelihood(float value);
int CheckTrackingGetThFrameOfUnstable();
int CheckTrackingGetThFrameOfLost();
int CheckTrackingGetThFrameOfForceStable();
int CheckTrackingGetShiftBitForBlendLikelihood();
int CheckTrackingGetSigmaGainForStable();
int CheckTrackingGetSigmaGainForAddSample();
// The float getters convert the stored Q10 value back, so a result can differ slightly from what
// was set: 0.05 returns as 51/1024, about 0.0498.
float CheckTrackingGetForceSuccessLikelihood();
float CheckTrackingGetMaxMeanLikelihood();
float CheckTrackingGetMinVarLikelihood();
// Stops at the sum of the two thresholds plus one, 121 by default, so it does not show how long a
// failure has lasted.
int CheckTrackingGetFailedFrameCount();
// Leaves out frames rejected at the result threshold, so it can lag behind the number of images
// processed.
int CheckTrackingGetFrameCount();
// Raw Q10, unlike the float getters above: divide by 1024 to get the likelihood.
kvoValue_sq32 CheckTrackingGetMeanQ10();
kvoValue_sq32 CheckTrackingGetVarianceQ10();
// Every check value back to its initial value (a new process starts there).
void CheckTrackingRestoreDefaults();

// ---------------------------------------------------------------------------------------------------
// Learning tracker.
int TrackerBasedOnLearningInitialize(const kvoSize2D_s32_t* size, int particles,
                                     const MaxNumbersOfSamples_t* samples, int features_in_pool,
                                     int selected_features);
void TrackerBasedOnLearningStart(kvoRectanglePS_s32_t* out, const kvoImage_t* image,
                                 const kvoRectanglePS_s32_t* target);
bool TrackerBasedOnLearningExecute(kvoRectanglePS_s32_t* out, const kvoImage_t* image,
                                   const kvoRectanglePS_s32_t* previous);
bool TrackerBasedOnLearningPrepare(const kvoImage_t* image, const kvoRectanglePS_s32_t* target);
void TrackerBasedOnLearningResetParticlePosition(const kvoPoint2D_s32_t* point);
void TrackerBasedOnLearningFinalize();
int TrackerBasedOnLearningSetOutSideDistanceForPositiveSample(kvoSize2D_s32_t distance);
int TrackerBasedOnLearningSetInsideDistanceForNegativeSample(kvoSize2D_s32_t distance);
int TrackerBasedOnLearningSetMaxNumberOfNewSelectFeatures(int n);
void TrackerBasedOnLearningSetNumberOfChangingLontermBackgroundSamples(int n);
void TrackerBasedOnLearningSetNumberOfFrameInterspace(int n);
int TrackerBasedOnLearningSetPredictonArea(int x, int y);
void TrackerBasedOnLearningSetThFrameOfUnstable(int n);
void TrackerBasedOnLearningSetThFrameOfLost(int n);
void TrackerBasedOnLearningSetThFrameOfForceStable(int n);
void TrackerBasedOnLearningSetShiftBitForBlendLikelihood(int n);
void TrackerBasedOnLearningSetSigmaGainForStable(int n);
void TrackerBasedOnLearningSetSigmaGainForAddSample(int n);
void TrackerBasedOnLearningSetForceSuccessLikelihood(float value);
void TrackerBasedOnLearningSetMaxMeanLikelihood(float value);
void TrackerBasedOnLearningSetMinVarLikelihood(float value);
kvoSize2D_s32_t TrackerBasedOnLearningGetOutSideDistanceForPositiveSample();
kvoSize2D_s32_t TrackerBasedOnLearningGetInsideDistanceForNegativeSample();
int TrackerBasedOnLearningGetMaxNumberOfNewSelectFeatures();
int TrackerBasedOnLearningGetNumberOfChangingLontermBackgroundSamples();
int TrackerBasedOnLearningGetNumberOfFrameInterspace();
kvoSize2D_s32_t TrackerBasedOnLearningGetPredictonArea();
int TrackerBasedOnLearningGetThFrameOfUnstable();
int TrackerBasedOnLearningGetThFrameOfLost();
int TrackerBasedOnLearningGetThFrameOfForceStable();
int TrackerBasedOnLearningGetShiftBitForBlendLikelihood();
int TrackerBasedOnLearningGetSigmaGainForStable();
int TrackerBasedOnLearningGetSigmaGainForAddSample();
float TrackerBasedOnLearningGetForceSuccessLikelihood();
float TrackerBasedOnLearningGetMaxMeanLikelihood();
float TrackerBasedOnLearningGetMinVarLikelihood();
kvoSize2D_s32_t TrackerBasedOnLearningGetProcessingImageSize();
MaxNumbersOfSamples_t TrackerBasedOnLearningGetMaxNumberOfSamples();
int TrackerBasedOnLearningGetMaxNumberOfFeatureInPool();
int TrackerBasedOnLearningGetMaxNumberOfSelectedFeatures();
int TrackerBasedOnLearningGetNumberOfParticles();
TRACKING_CONDITION TrackerBasedOnLearningGetTracingCondition();
TRACKING_FRAME_CONDITION TrackerBasedOnLearningGetEstiamtePositionStatus(TRACKING_FRAME_CONDITION* condition);
Particle_t* DebugTrackerBasedOnLearningGetAddressParticles();
// For tests: the integral image, the pool and the two sample sets of the running tracker.
const kvoImage_t* DebugTrackerBasedOnLearningGetIntegralImage();
FeaturePool_t* DebugTrackerBasedOnLearningGetFeaturePool();
LearningSamplesSet_t* DebugTrackerBasedOnLearningGetSampleSet(bool target);

// ---------------------------------------------------------------------------------------------------
// Object-tracking layer.
int objectTrackingInitialize(int width, int height, KVO_TRACKING_MODE mode, int particles, int target_initial,
                             int target_longterm, int target_shortterm, int background_initial,
                             int background_longterm, int background_shortterm, int features_in_pool,
                             int selected_features);
int objectTrackingExecute(const kvoImage_t* image, KVO_TRACKING_EXECUTE_STATUS step);
void objectTrackingFinalize();
void objectTrackingSetTargetCenterPosition(int x, int y);
void objectTrackingGetTargetCenterPosition(int* x, int* y);
void objectTrackingSetTargetSize(int x, int y);
void objectTrackingGetTargetSize(int* x, int* y);
// Gives the box by its edges, whereas the position and size functions above describe it by its
// centre and extent.
void objectTrackingGetTargetROI(int* left, int* top, int* right, int* bottom);
void objectTrackingResetParticlePosition(int x, int y);
int objectTrackingGetTrackingCondition();
int objectTrackingGetFrameCondition();
int objectTrackingGetNumberOfParticles();
int objectTrackingSetPredictionArea(int x, int y);
Particle_t* DebugGetAddressParticles();
int objectTrackingGetTrackingMode();
bool objectTrackingGetSuccessFlag();
// The order matches the sample counts in objectTrackingInitialize, and the totals of
// MaxNumbersOfSamples_t have no output here.
int objectTrackingGetMaxNumberOfSamples(int* target_initial, int* target_longterm, int* target_shortterm,
                                        int* background_initial, int* background_longterm,
                                        int* background_shortterm);
// The learning tracker's values through the layer: in mode 1 each setter does nothing and returns 0,
// each getter gives 0.
int objectTrackingSetOutSideDistanceForPositiveSample(int x, int y);
int objectTrackingSetInsideDistanceForNegativeSample(int x, int y);
int objectTrackingSetMaxNumberOfNewSelectFeatures(int n);
int objectTrackingSetNumberOfChangingLontermBackgroundSamples(int n);
int objectTrackingSetNumberOfFrameInterspace(int n);
int objectTrackingSetThFrameOfUnstable(int n);
int objectTrackingSetThFrameOfLost(int n);
int objectTrackingSetThFrameOfForceStable(int n);
int objectTrackingSetShiftBitForBlendLikelihood(int n);
int objectTrackingSetSigmaGainForStable(int n);
int objectTrackingSetSigmaGainForAddSample(int n);
int objectTrackingSetForceSuccessLikelihood(float value);
int objectTrackingSetMaxMeanLikelihood(float value);
int objectTrackingSetMinVarLikelihood(float value);
// The layer passes pairs as two ints, where the learning tracker below it uses kvoSize2D_s32_t.
void objectTrackingGetOutSideDistanceForPositiveSample(int* x, int* y);
void objectTrackingGetInsideDistanceForNegativeSample(int* x, int* y);
void objectTrackingGetPredictionArea(int* x, int* y);
void objectTrackingGetProcessingImageSize(int* x, int* y);
int objectTrackingGetMaxNumberOfNewSelectFeatures();
int objectTrackingGetNumberOfChangingLontermBackgroundSamples();
int objectTrackingGetNumberOfFrameInterspace();
int objectTrackingGetThFrameOfUnstable();
int objectTrackingGetThFrameOfLost();
int objectTrackingGetThFrameOfForceStable();
int objectTrackingGetShiftBitForBlendLikelihood();
int objectTrackingGetSigmaGainForStable();
int objectTrackingGetSigmaGainForAddSample();
int objectTrackingGetMaxNumberOfFeatureInPool();
int objectTrackingGetMaxNumberOfSelectedFeatures();
float objectTrackingGetForceSuccessLikelihood();
float objectTrackingGetMaxMeanLikelihood();
float objectTrackingGetMinVarLikelihood();
