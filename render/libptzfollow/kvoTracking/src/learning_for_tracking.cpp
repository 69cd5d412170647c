// Feature selection: a greedy choice of the pool features whose votes best separate the used target
// samples from the used background samples, keeping earlier choices that still separate them.
#include "kvoTracking.h"

#include <cstdlib>
#include <cstring>

#define LEARNING_SOURCE "./kvoTracking/src/learning_for_tracking"

namespace {
int s_max_number_of_positive_sample = 0;
int s_max_number_of_negative_sample = 0;
int s_max_number_of_new_select_features = 0;
int s_number_of_new_features = 0;
int s_pool_size = 0;
// Each row is as long as the sample maximum given at initialization, so sample j of feature i sits
// at i * maximum + j however many samples are in use.
int32_t* s_positive_votes_q15 = nullptr; // [feature][sample]
int32_t* s_negative_votes_q15 = nullptr;
// The totals stay unclipped in 64 bits; clipping is applied to a temporary when a candidate is
// scored.
long long* s_positive_sums_q15 = nullptr; // per sample, votes of the features selected so far
long long* s_negative_sums_q15 = nullptr;
bool* s_flagged = nullptr;

constexpr kvoValue_sq32 UNCLASSIFIABLE_THRESHOLD_Q10 = 256; // 0.25
constexpr kvoValue_sq32 VOTE_CLIP_Q15 = 165166;
kvoValue_sq32 s_unclassifiable_log_threshold_q10 = 0;

// The argument is cut to 32 bits before rounding, so accumulated totals have to go through
// clipVote first. Single votes already fit.
kvoValue_sq32 q15ToQ10(kvoValue_s64 v) {
    return kvoFixedPointRound((kvoValue_sq32)v, 5);
}

// Limits the influence of one sample, so one that is already clearly decided adds nothing more to
// a score: a total of 160000 plus a vote of 10000 counts as 165166.
kvoValue_sq32 clipVote(kvoValue_s64 v) {
    return (kvoValue_sq32)(v > VOTE_CLIP_Q15 ? VOTE_CLIP_Q15 : (v < -VOTE_CLIP_Q15 ? -VOTE_CLIP_Q15 : v));
}

// round(sum / count); `empty` when there is nothing to average.
kvoValue_sq32 meanOf(kvoValue_s64 sum, int count, kvoValue_sq32 empty) {
    if (count <= 0)
        return empty;
    // The sum is narrowed to 32 bits for the division. With clipped votes of about 5161 in Q10,
    // the limit lies near 208000 samples.
    KVO_TRACK_ASSERT(sum <= 0x3FFFFFFF && sum >= -0x3FFFFFFF, LEARNING_SOURCE);
    return kvoFixedPointDivision((kvoValue_sq32)sum, count, 0);
}
} // namespace

int learningForTrackingInitialize(int max_positive, int max_negative, FeaturePool_t* pool, int max_new) {
    s_max_number_of_positive_sample = max_positive;
    s_max_number_of_negative_sample = max_negative;
    s_max_number_of_new_select_features = max_new;
    KVO_TRACK_ASSERT(s_max_number_of_positive_sample > 0, LEARNING_SOURCE);
    KVO_TRACK_ASSERT(s_max_number_of_negative_sample > 0, LEARNING_SOURCE);
    KVO_TRACK_ASSERT(s_max_number_of_new_select_features >= 0, LEARNING_SOURCE);
    // Releasing first lets a repeated initialization replace the buffers without leaking. On the
    // first call the pointers are null, which free ignores.
    learningForTrackingFinalize(pool);
    s_pool_size = pool->max_number_of_features_in_pool;
    // At least one row is requested, because calloc with size zero may return null and that would
    // look like a memory error below.
    const size_t n = s_pool_size > 0 ? s_pool_size : 1;
    s_positive_votes_q15 = static_cast<int32_t*>(std::calloc(n * max_positive, sizeof(int32_t)));
    s_negative_votes_q15 = static_cast<int32_t*>(std::calloc(n * max_negative, sizeof(int32_t)));
    s_positive_sums_q15 = static_cast<long long*>(std::calloc(max_positive, sizeof(long long)));
    s_negative_sums_q15 = static_cast<long long*>(std::calloc(max_negative, sizeof(long long)));
    s_flagged = static_cast<bool*>(std::calloc(n, sizeof(bool)));
    if (!s_positive_votes_q15 || !s_negative_votes_q15 || !s_positive_sums_q15 || !s_negative_sums_q15 ||
        !s_flagged) {
        learningForTrackingFinalize(pool);
        return SPOT_RETURN_MEMORY_ERROR;
    }
    // ln(2^28 / 2^30) = ln 0.25 in Q23, to Q10 rounding toward minus infinity.
    s_unclassifiable_log_threshold_q10 = linear_interpolation_for_fixed_point_logQ23(1 << 28) >> 13;
    return SPOT_RETURN_OK;
}

// The pointers are cleared after freeing, so a second call, or a call after a partly failed
// initialization, does no harm.
void learningForTrackingFinalize(FeaturePool_t*) {
    std::free(s_positive_votes_q15);
    std::free(s_negative_votes_q15);
    std::free(s_positive_sums_q15);
    std::free(s_negative_sums_q15);
    std::free(s_flagged);
    s_positive_votes_q15 = s_negative_votes_q15 = nullptr;
    s_positive_sums_q15 = s_negative_sums_q15 = nullptr;
    s_flagged = nullptr;
}

// No buffer is sized by this limit, so it can change between learning passes and applies from the
// next one.
int learningForTrackingSetMaxNumberOfNewSelectFeatures(int max_new) {
    s_max_number_of_new_select_features = max_new;
    return SPOT_RETURN_OK;
}

int learningForTrackingGetNumberOfNewFeatures() {
    return s_number_of_new_features;
}

// Builds both vote tables, clears the old selection marks, then fills the selection slot by slot.
// A slot keeps its previous feature if that still separates the samples, otherwise it takes the
// best remaining one.
void learningForTrackingLearning(LearningSamplesSet_t* target_set, LearningSamplesSet_t* background_set,
                                 FeaturePool_t* pool, bool update_colour) {
    const int P = target_set->number_of_using_samples;
    const int N = background_set->number_of_using_samples;
    const int F = pool->max_number_of_features_in_pool;
    // More samples than the maximum would spill into the next feature's row.
    KVO_TRACK_ASSERT(P <= s_max_number_of_positive_sample && N <= s_max_number_of_negative_sample,
                     LEARNING_SOURCE);
    std::memset(s_positive_sums_q15, 0, sizeof(long long) * s_max_number_of_positive_sample);
    std::memset(s_negative_sums_q15, 0, sizeof(long long) * s_max_number_of_negative_sample);
    // Votes are computed for the whole pool up front, since the slot loop below reads them again
    // for every greedy search.
    for (int j = 0; j < P; ++j) {
        const LearningSample_t* s = &target_set->all->samples[target_set->using_sample_index[j]];
        for (int i = 0; i < F; ++i)
            s_positive_votes_q15[(size_t)i * s_max_number_of_positive_sample + j] =
                controlFeaturesCalculateSampleLikelihoodWithUpdateModelQ15(s->matching_values_q18, pool, i);
    }
    for (int j = 0; j < N; ++j) {
        const LearningSample_t* s = &background_set->all->samples[background_set->using_sample_index[j]];
        for (int i = 0; i < F; ++i)
            s_negative_votes_q15[(size_t)i * s_max_number_of_negative_sample + j] =
                controlFeaturesCalculateSampleLikelihoodWithUpdateModelQ15(s->matching_values_q18, pool, i);
    }
    // The old count must be read before it is overwritten at the end. Entries of -1 are unused
    // slots and are skipped.
    const int previous_count = pool->number_of_selected_features;
    for (int k = 0; k < previous_count; ++k)
        if (pool->selected_features[k] >= 0)
            pool->features[pool->selected_features[k]].is_selected = 0;
    for (int i = 0; i < F; ++i)
        s_flagged[i] = false;

    s_number_of_new_features = 0;
    int filled = 0;
    const int max_selected = pool->max_number_of_selected_features;
    for (int k = 0; k < max_selected; ++k) {
        int chosen = -1;
        if (k < previous_count) {
            const int f = pool->selected_features[k];
            // An earlier slot may already have taken this feature in its greedy search, so the
            // flag test prevents a duplicate selection.
            if (f >= 0 && f < F && !s_flagged[f]) {
                kvoValue_s64 positive = 0, negative = 0;
                for (int j = 0; j < P; ++j)
                    positive +=
                        q15ToQ10(s_positive_votes_q15[(size_t)f * s_max_number_of_positive_sample + j]);
                for (int j = 0; j < N; ++j)
                    negative +=
                        q15ToQ10(s_negative_votes_q15[(size_t)f * s_max_number_of_negative_sample + j]);
                // The feature is judged by its own unclipped votes, apart from the others. Means
                // of 700 and 400 differ by 300 and keep it; 600 and 400 differ by 200 and send the
                // slot to the search. An empty sample set counts as a mean of 1.0.
                if (meanOf(positive, P, 1024) - meanOf(negative, N, 1024) > UNCLASSIFIABLE_THRESHOLD_Q10)
                    chosen = f;
            }
        }
        if (chosen < 0) {
            kvoValue_s64 best = 0;
            for (int i = 0; i < F; ++i) {
                if (s_flagged[i])
                    continue;
                kvoValue_s64 positive = 0, negative = 0;
                const int32_t* vp = &s_positive_votes_q15[(size_t)i * s_max_number_of_positive_sample];
                const int32_t* vn = &s_negative_votes_q15[(size_t)i * s_max_number_of_negative_sample];
                // A candidate is scored together with the features chosen so far, which favours
                // one that helps on samples the others leave undecided.
                for (int j = 0; j < P; ++j)
                    positive += q15ToQ10(clipVote(s_positive_sums_q15[j] + vp[j]));
                for (int j = 0; j < N; ++j)
                    negative += q15ToQ10(clipVote(s_negative_sums_q15[j] + vn[j]));
                const kvoValue_s64 score = (kvoValue_s64)meanOf(positive, P, 0) - meanOf(negative, N, 0);
                // The first unflagged feature is accepted whatever its score, so best needs no
                // special start value. The strict comparison gives ties to the lowest index.
                if (chosen < 0 || score > best) {
                    best = score;
                    chosen = i;
                }
            }
            // Stops when the pool is used up or the best score is below about -1420, which is ln
            // 0.25 in Q10. A slightly negative score is therefore still accepted.
            if (chosen < 0 || best < s_unclassifiable_log_threshold_q10)
                break;
            ++s_number_of_new_features;
        }
        pool->selected_features[k] = chosen;
        filled = k + 1;
        s_flagged[chosen] = true;
        pool->features[chosen].is_selected = 1;
        // Kept features are added too, so later searches build on them as well as on new choices.
        for (int j = 0; j < P; ++j)
            s_positive_sums_q15[j] +=
                s_positive_votes_q15[(size_t)chosen * s_max_number_of_positive_sample + j];
        for (int j = 0; j < N; ++j)
            s_negative_sums_q15[j] +=
                s_negative_votes_q15[(size_t)chosen * s_max_number_of_negative_sample + j];
        // Reaching the limit of new features ends the selection, and old choices in later slots
        // are dropped. With a limit of 2, one kept feature followed by two new ones leaves three
        // filled slots.
        if (!(s_number_of_new_features < s_max_number_of_new_select_features && k + 1 < max_selected))
            break;
    }
    pool->number_of_selected_features = filled;
    // The -1 marks are what the next call tests before it clears is_selected.
    for (int k = filled; k < max_selected; ++k)
        pool->selected_features[k] = -1;
    un_used_func("number of feature = %d\n", filled);
    un_used_func("number of new feature = %d\n", s_number_of_new_features);
    // This runs last because it is handed the finished selection and the vote totals that belong
    // to it.
    if (update_colour)
        controlFeaturesUpdatePool(pool, target_set, background_set, s_positive_sums_q15, s_negative_sums_q15);
}
