// Random colour features: a rectangle inside the target box with a model colour and a tolerance. Its
// match is how close the rectangle's average colour (from the integral image, four reads per channel)
// lies to the model colour; its vote weighs the match by the log ratio of how often it matched on target
// and on background samples.
#include "kvoTracking.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#define FEATURE_SOURCE "./kvoTracking/src/random_model_feature_fixed_point"

// Both ends are included, so rand_maxmin(5, 15) can give 5 and 15. b must be at least a: with b
// equal to a - 1 the modulus would be zero.
int rand_maxmin(int a, int b) {
    return a + std::rand() % (b - a + 1);
}

// Each output entry holds, per channel, the sum of the source pixels from the top left corner up
// to and including its own position. Rows are packed at width * 4 entries with no padding, and the
// fourth entry of a pixel is left unwritten. The sums are 32-bit, so 255 * width * height has to
// stay below 2^31.
void generateIntegralImage(int32_t* destination, const kvoImage_t* source) {
    const int width = source->width;
    const int height = source->height;
    const unsigned char* src = source->data;
    for (int y = 0; y < height; ++y) {
        int32_t row[3] = {0, 0, 0};
        const unsigned char* s = src + (size_t)y * width * 4;
        int32_t* d = destination + (size_t)y * width * 4;
        // The first row has no row above it, so its sums are the running row sums alone.
        const int32_t* above = y > 0 ? d - (size_t)width * 4 : nullptr;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                row[c] += s[x * 4 + c];
                d[x * 4 + c] = row[c] + (above ? above[x * 4 + c] : 0);
            }
        }
    }
}

// ln(value / 2^30) in Q23, interpolated linearly between the powers of two.
kvoValue_sq32 linear_interpolation_for_fixed_point_logQ23(kvoValue_sq32 value) {
    // Upper bounds of the segments. Segment 0 covers everything from 1 to 2^16 - 1, and each later
    // one spans a single power of two.
    static const kvoValue_sq32 compare_value[16] = {0,       1 << 16, 1 << 17, 1 << 18, 1 << 19, 1 << 20,
                                                    1 << 21, 1 << 22, 1 << 23, 1 << 24, 1 << 25, 1 << 26,
                                                    1 << 27, 1 << 28, 1 << 29, 1 << 30};
    // Multiples of ln 2 in Q23 (5814540), one step less for each doubling of the value. Entry j +
    // 1 is the offset of segment j.
    static const kvoValue_sq32 sub_value[17] = {732632063,
                                                16 * 5814540,
                                                15 * 5814540,
                                                14 * 5814540,
                                                13 * 5814540,
                                                12 * 5814540,
                                                11 * 5814540,
                                                10 * 5814540,
                                                9 * 5814540,
                                                8 * 5814540,
                                                7 * 5814540,
                                                6 * 5814540,
                                                5 * 5814540,
                                                4 * 5814540,
                                                3 * 5814540,
                                                2 * 5814540,
                                                0};
    // The logarithm has no value here, so a large negative constant stands for it. It lies outside
    // the bounds that logOfProbability asserts.
    if (value <= 0)
        return -732632063;
    for (int j = 0; j < 15; ++j) {
        if (value < compare_value[j + 1]) {
            // Scaling by the segment brings t to between 2^14 and 2^15 from segment 1 on, so one
            // slope serves them all: 22713 / 64 per step adds about ln 2 over 2^14 steps. For
            // value 2^29, j is 14, t is 16384, and the result is 5814528 - 2 * 5814540 = -5814552,
            // about -0.693 or ln(1/2).
            const kvoValue_s64 t = ((kvoValue_s64)value + ((kvoValue_s64)1 << j)) >> (j + 1);
            return (kvoValue_sq32)(((t * 22713 + 32) >> 6) - sub_value[j + 1]);
        }
    }
    // Reached from 2^30 upwards, so a probability of one or more gets logarithm zero.
    return 0;
}

// The box is given by its centre, the feature by its offset from the box's top left corner.
// integral->data must hold the 32-bit sums made by generateIntegralImage, not pixels, and
// weight_q22 must match the feature's current width and height.
void randomModelFeatureAverageColor(int32_t* colors_q10, const kvoImage_t* integral,
                                    const RandomModelFeature_t* feature, const kvoRectanglePS_s32_t* box) {
    const int W = integral->width;
    const int H = integral->height;
    const int32_t left = box->x - (box->width >> 1);
    const int32_t top = box->y - (box->height >> 1);
    // A box that starts left of the image is treated as starting at column 0. The same is done for
    // rows below.
    int32_t x0 = left < 0 ? feature->x : feature->x + left;
    int32_t x1 = x0 + feature->width;
    // A rectangle that would pass the right or bottom edge is moved inside, keeping its size.
    if (x1 >= W) {
        // The feature's offset is now counted from the right edge. With W = 320, x = 10, width =
        // 20 and left = 290, x1 would be 320, so the rectangle becomes x0 = 289, x1 = 309.
        x0 = W - feature->width - feature->x - 1;
        x1 = W - feature->x - 1;
    }
    int32_t y0 = top < 0 ? feature->y : feature->y + top;
    int32_t y1 = y0 + feature->height;
    if (y1 >= H) {
        y0 = H - feature->height - feature->y - 1;
        y1 = H - feature->y - 1;
    }
    // All four corners are read as array indices, so x1 and y1 must be strictly inside the image.
    KVO_TRACK_ASSERT(x0 >= 0 && y0 >= 0 && x1 < W && y1 < H, FEATURE_SOURCE);
    const int32_t* I = reinterpret_cast<const int32_t*>(integral->data);
    const int32_t* p11 = I + ((size_t)y1 * W + x1) * 4;
    const int32_t* p00 = I + ((size_t)y0 * W + x0) * 4;
    const int32_t* p10 = I + ((size_t)y0 * W + x1) * 4;
    const int32_t* p01 = I + ((size_t)y1 * W + x0) * 4;
    for (int c = 0; c < 3; ++c) {
        // Because the sums include their own pixel, this covers columns x0 + 1 to x1 and rows y0 +
        // 1 to y1, which is exactly width * height pixels without needing a zero border. The
        // 64-bit type keeps the additions from overflowing before the subtractions.
        const kvoValue_s64 sum = (kvoValue_s64)p11[c] + p00[c] - p10[c] - p01[c];
        // Q22 weight times a whole sum, shifted by 12, gives Q10. For a 10 by 10 rectangle of
        // value 200 the weight is 41943 and the sum 20000, which yields 204800, or 200 * 1024.
        const int32_t average_colors_q10 = (int32_t)(((kvoValue_s64)feature->weight_q22 * sum + 2048) >> 12);
        // clang-format off
        KVO_TRACK_ASSERT(average_colors_q10 < (1<<(10+8))-1, FEATURE_SOURCE);
        // clang-format on
        colors_q10[c] = average_colors_q10;
    }
}

// The difference is a weighted mean over the channels in which the middle one counts double. It is
// rounded to whole colour levels and divided by the tolerance through inverse_sigma_q19. The
// result runs from MATCHING_VALUE_MIN_Q18 to 2^18, which is a perfect match.
kvoValue_sq32 randomModelFeatureMatchingValueQ18(const int32_t* colors_q10,
                                                 const RandomModelFeature_t* feature) {
    const int32_t* mean_q10 = feature->mean_q10;
    const int32_t diff_q10 =
        (std::abs(colors_q10[0] - mean_q10[0]) + 2 * std::abs(colors_q10[1] - mean_q10[1]) +
         std::abs(colors_q10[2] - mean_q10[2]) + 2) >>
        2;
    // clang-format off
    KVO_TRACK_ASSERT(diff_q10 < (1<<(10+8+2))-1, FEATURE_SOURCE);
    // clang-format on
    const kvoValue_s64 z_q19 = (kvoValue_s64)((diff_q10 + 512) >> 10) * feature->inverse_sigma_q19;
    // The curve has two straight pieces and a zero tail. Up to z = 1.9 (996147 in Q19) it is 1 - z
    // / 2. From there a shallow line falls from about 0.05 to zero at z = 6 (0x300000). A
    // difference of 10 levels with tolerance 10 has z = 1 and matches at about one half.
    kvoValue_s64 f_q19;
    if (z_q19 < 996147)
        f_q19 = (1 << 19) - kvoFixedPointRound((kvoValue_sq32)z_q19, 1);
    else if (z_q19 < 0x300000)
        f_q19 = kvoFixedPointRound(-1598 * kvoFixedPointRound((kvoValue_sq32)z_q19, 9), 8) + 38352;
    else
        f_q19 = 0;
    int32_t matching_values_q18 = kvoFixedPointRound((kvoValue_sq32)f_q19, 1);
    // updateSide relies on this floor: a sum equal to used times the minimum tells it that no
    // sample matched above the floor.
    if (matching_values_q18 < MATCHING_VALUE_MIN_Q18)
        matching_values_q18 = MATCHING_VALUE_MIN_Q18;
    KVO_TRACK_ASSERT(matching_values_q18 <= 1 << 18, FEATURE_SOURCE);
    return matching_values_q18;
}

// The features come back zeroed and belong to the caller, who releases them with
// randomModelFeatureFinalize. A count of zero still allocates one element, so null means only that
// the allocation failed.
RandomModelFeature_t* randomModelFeatureInitialize(int count) {
    return static_cast<RandomModelFeature_t*>(
        std::calloc(count > 0 ? count : 1, sizeof(RandomModelFeature_t)));
}

void randomModelFeatureFinalize(RandomModelFeature_t* features) {
    std::free(features);
}

namespace {
// The reciprocal of the area, so that averaging a rectangle needs no division. It has to be
// recomputed whenever width or height changes, and neither may be zero.
void setWeight(RandomModelFeature_t* f) {
    f->weight_q22 = (int32_t)std::lround((double)(1 << 22) / ((double)f->width * f->height));
}

// Model colour, tolerance and probabilities of a freshly placed feature.
void setModel(RandomModelFeature_t* f) {
    setWeight(f);
    for (int c = 0; c < 3; ++c)
        f->mean_q10[c] = rand_maxmin(0, 255) * 1024;
    f->sigma_q10 = rand_maxmin(5, 15) * 1024;
    // The Q10 scale of sigma cancels against 2^29 and leaves Q19: a tolerance of 8 is 8192 in Q10
    // and gives 65536, which is 2^19 / 8.
    f->inverse_sigma_q19 = (int32_t)std::lround((double)(1 << 29) / f->sigma_q10);
    f->is_selected = 0;
    // Makes the first probability update take its measured mean as it is, instead of averaging it
    // with the zeros set below.
    f->has_probabilities = 0;
    f->positive_probability_q28 = 0;
    f->negative_probability_q28 = 0;
    f->positive_log_probability_q23 = 0;
    f->negative_log_probability_q23 = 0;
}
} // namespace

// Places rectangles of random size with a preference for the middle of the target. Both target
// sides must be at least 6, otherwise the lower size limit of 5 exceeds the upper limit of side -
// 1.
void randomModelFeatureGenerateFeaturePoolSemirandomly(RandomModelFeature_t* features, int count,
                                                       const kvoSize2D_s32_t* target_size) {
    const int w = target_size->x;
    const int h = target_size->y;
    for (int i = 0; i < count; ++i) {
        RandomModelFeature_t* f = &features[i];
        f->width = rand_maxmin(w / 8 > 5 ? w / 8 : 5, w - 1);
        f->height = rand_maxmin(h / 32 > 5 ? h / 32 : 5, h - 1);
        // Two normal deviates by Box-Muller, kept within six deviations.
        const double u1 = std::rand() * (1.0 / 2147483648.0);
        const double u2 = std::rand() * (1.0 / 2147483648.0);
        // Using 1 - u1 keeps the logarithm away from zero, since u1 can be 0 but stays below 1
        // when RAND_MAX is 2^31 - 1.
        const double r = std::sqrt(-2.0 * std::log(1.0 - u1));
        double z1 = r * std::cos(2.0 * M_PI * u2);
        double z2 = r * std::sin(2.0 * M_PI * u2);
        z1 = z1 < -6 ? -6 : (z1 > 6 ? 6 : z1);
        z2 = z2 < -6 ? -6 : (z2 > 6 ? 6 : z2);
        // Maps -6..6 onto the free room 0..w - width, with 0 in the centre. For w = 40, width = 16
        // and z1 = 1.5 this is 24 * 0.5 * 1.25 = 15.
        f->x = (int32_t)((w - f->width) * 0.5 * (z1 / 6 + 1));
        f->y = (int32_t)((h - f->height) * 0.5 * (z2 / 6 + 1));
        // The normalized copy of the rectangle is what randomModelFeatureResizeFeaturePool later
        // scales from.
        f->normalized_x = (int32_t)std::lround((double)f->x * NORMALIZATION_SAMPLE_SIZE_X / w);
        f->normalized_width = (int32_t)std::lround((double)f->width * NORMALIZATION_SAMPLE_SIZE_X / w);
        f->normalized_y = (int32_t)std::lround((double)f->y * NORMALIZATION_SAMPLE_SIZE_Y / h);
        f->normalized_height = (int32_t)std::lround((double)f->height * NORMALIZATION_SAMPLE_SIZE_Y / h);
        setModel(f);
    }
}

// Uniform placement over the whole area, with no preference for the centre. The given size also
// serves as the normalized size, so both sets of coordinates are equal. Each side must be at least
// 2, and x + width stays at or below w - 1.
void randomModelFeatureGenerateFeaturePoolRandomly(RandomModelFeature_t* features, int count,
                                                   const kvoSize2D_s32_t* size) {
    const int w = size->x;
    const int h = size->y;
    for (int i = 0; i < count; ++i) {
        RandomModelFeature_t* f = &features[i];
        f->width = rand_maxmin(1, w - 1);
        f->height = rand_maxmin(1, h - 1);
        f->x = rand_maxmin(0, w - f->width - 1);
        f->y = rand_maxmin(0, h - f->height - 1);
        f->normalized_x = f->x;
        f->normalized_y = f->y;
        f->normalized_width = f->width;
        f->normalized_height = f->height;
        setModel(f);
    }
}

// Positions are derived from the normalized values on each call, not from the previous x, y, width
// and height, so rounding errors do not build up over repeated resizes. Both target sides must be
// at least 2 for the limits below to work.
void randomModelFeatureResizeFeaturePool(RandomModelFeature_t* features, int count,
                                         const kvoSize2D_s32_t* target_size,
                                         const kvoSize2D_s32_t* normalized_size) {
    if (target_size->x == normalized_size->x && target_size->y == normalized_size->y)
        return;
    const int W = target_size->x;
    const int H = target_size->y;
    // Scale factors in Q14. Going from 40 to 60 gives 24576, and a normalized_x of 5 becomes
    // (122880 + 8192) >> 14 = 8, which is 7.5 rounded up.
    const kvoValue_s64 kx = ((kvoValue_s64)W << 14) / normalized_size->x;
    const kvoValue_s64 ky = ((kvoValue_s64)H << 14) / normalized_size->y;
    for (int i = 0; i < count; ++i) {
        RandomModelFeature_t* f = &features[i];
        f->x = (int32_t)((f->normalized_x * kx + 8192) >> 14);
        f->y = (int32_t)((f->normalized_y * ky + 8192) >> 14);
        f->width = (int32_t)((f->normalized_width * kx + 8192) >> 14);
        f->height = (int32_t)((f->normalized_height * ky + 8192) >> 14);
        // The position is limited before the size. With x at most W - 2, cutting the width to W -
        // x - 1 still leaves at least 1. For W = 20, x = 19 and width = 3 become x = 18 and width
        // = 1.
        if (f->x >= W - 1)
            f->x = W - 2;
        if (f->y >= H - 1)
            f->y = H - 2;
        if (f->width <= 0)
            f->width = 1;
        if (f->height <= 0)
            f->height = 1;
        if (f->x + f->width >= W)
            f->width = W - f->x - 1;
        if (f->y + f->height >= H)
            f->height = H - f->y - 1;
        setWeight(f);
    }
}

// Stores the average colours next to the matches, three per feature. randomModelFeatureRecalculate
// needs them to match a sample again after a model colour has changed, when the image is no longer
// at hand.
void randomModelFeatureCalculateMatchingValue(LearningSample_t* sample, const kvoImage_t* integral,
                                              const RandomModelFeature_t* features, int count,
                                              const kvoRectanglePS_s32_t* box) {
    for (int i = 0; i < count; ++i) {
        int32_t* colors = &sample->average_colors_q10[i * 3];
        randomModelFeatureAverageColor(colors, integral, &features[i], box);
        sample->matching_values_q18[i] = randomModelFeatureMatchingValueQ18(colors, &features[i]);
    }
}

kvoValue_sq32 randomModelFeatureVoteQ15(const RandomModelFeature_t* feature, kvoValue_sq32 matching_q18,
                                        bool clip) {
    // The difference of the two logarithms is the log ratio, reduced from Q23 to Q13. Times the
    // Q10 match and shifted by 8 it becomes Q15. Probabilities 0.5 and 0.25 with a full match give
    // 5678 * 1024 / 256 = 22712, about 0.693.
    const kvoValue_sq32 a_q13 =
        kvoFixedPointRound(feature->positive_log_probability_q23 - feature->negative_log_probability_q23, 10);
    const kvoValue_sq32 b_q10 = (matching_q18 + 128) >> 8;
    // Clipping drops weak matches only for features that speak for the target. Votes against it
    // are still counted in full.
    if (clip && a_q13 > 0 && b_q10 < NEGATIVE_THRESHOLD_Q10)
        return 0;
    const kvoValue_sq32 likelihood_q15 = kvoFixedPointMultiplicationRound(a_q13, b_q10, 8);
    KVO_TRACK_ASSERT(likelihood_q15 < 524287 && likelihood_q15 > -524287, FEATURE_SOURCE);
    return likelihood_q15;
}

// Scores one feature on one box straight from the integral image, without storing colours or
// matches in a LearningSample_t.
kvoValue_sq32 randomModelFeatureCalculateSampleLikelihood(const kvoImage_t* integral,
                                                          const kvoRectanglePS_s32_t* box,
                                                          const RandomModelFeature_t* features, int index,
                                                          bool clip) {
    int32_t colors[3];
    randomModelFeatureAverageColor(colors, integral, &features[index], box);
    return randomModelFeatureVoteQ15(&features[index],
                                     randomModelFeatureMatchingValueQ18(colors, &features[index]), clip);
}

namespace {
// Multiplying by 4 turns Q28 into the Q30 that the logarithm expects, so a probability of one
// (2^28) gives zero.
kvoValue_sq32 logOfProbability(int32_t probability_q28) {
    const kvoValue_sq32 log_probability_q23 =
        linear_interpolation_for_fixed_point_logQ23((kvoValue_sq32)((kvoValue_s64)probability_q28 * 4));
    // clang-format off
    KVO_TRACK_ASSERT(log_probability_q23 < (1<<28) && log_probability_q23 > -(1<<28), FEATURE_SOURCE);
    // clang-format on
    return log_probability_q23;
}

// One side's probabilities (mean match over the used samples, Q28) and their logarithms.
void updateSide(RandomModelFeature_t* features, int count, const LearningSamplesSet_t* set, int used,
                bool positive) {
    for (int i = 0; i < count; ++i) {
        RandomModelFeature_t* f = &features[i];
        // Without used samples the probability drops to the floor, and the earlier value is not
        // averaged in.
        int32_t p = PROBABILITY_FLOOR_Q28;
        if (used > 0) {
            kvoValue_s64 s = 0;
            for (int k = 0; k < used; ++k)
                s += set->all->samples[set->using_sample_index[k]].matching_values_q18[i];
            if (s != (kvoValue_s64)used * MATCHING_VALUE_MIN_Q18) {
                // 1024 / used both divides by the sample count and lifts Q18 to Q28. Four samples
                // whose matches add up to 2.0 (524288) give 256 * 524288 = 2^27, which is 0.5.
                const kvoValue_s64 value = (kvoValue_s64)std::lround(1024.0 / used) * s;
                p = (int32_t)(value > 0x7FFFFFFF ? 0x7FFFFFFF : value);
            }
            // Averaging with the stored value halves the influence of older updates each time.
            if (f->has_probabilities) {
                const int32_t old = positive ? f->positive_probability_q28 : f->negative_probability_q28;
                p = (int32_t)(((kvoValue_s64)p + old + 1) >> 1);
            }
        }
        if (p < PROBABILITY_FLOOR_Q28)
            p = PROBABILITY_FLOOR_Q28;
        if (positive) {
            f->positive_probability_q28 = p;
            f->positive_log_probability_q23 = logOfProbability(p);
        } else {
            f->negative_probability_q28 = p;
            f->negative_log_probability_q23 = logOfProbability(p);
        }
    }
}
} // namespace

void randomModelFeatureUpdateProbability(RandomModelFeature_t* features, int count,
                                         const LearningSamplesSet_t* target_samples,
                                         const LearningSamplesSet_t* background_samples, int target_used,
                                         int background_used) {
    updateSide(features, count, target_samples, target_used, true);
    updateSide(features, count, background_samples, background_used, false);
    // The flag is set after both sides are done because updateSide reads it. Set earlier, it would
    // make the background side average its first result with an initial value.
    for (int i = 0; i < count; ++i)
        features[i].has_probabilities = 1;
}

// Must follow each change of a model colour, since the stored matches and probabilities belong to
// the old one. It works from the stored average colours and covers every existing sample in both
// sets, not just those in use.
void randomModelFeatureRecalculate(RandomModelFeature_t* features, int index,
                                   LearningSamplesSet_t* target_samples,
                                   LearningSamplesSet_t* background_samples) {
    RandomModelFeature_t* f = &features[index];
    for (LearningSamplesSet_t* set : {target_samples, background_samples}) {
        LearningSamples_t* all = set->all;
        for (int k = 0; k < all->max_number_of_samples; ++k) {
            LearningSample_t* sample = &all->samples[k];
            if (sample->exists)
                sample->matching_values_q18[index] =
                    randomModelFeatureMatchingValueQ18(&sample->average_colors_q10[index * 3], f);
        }
    }
    // Equal probabilities make the log ratio zero, so the feature casts no vote until the next
    // randomModelFeatureUpdateProbability, which then starts afresh instead of averaging with the
    // floor.
    f->positive_probability_q28 = PROBABILITY_FLOOR_Q28;
    f->negative_probability_q28 = PROBABILITY_FLOOR_Q28;
    f->positive_log_probability_q23 = logOfProbability(PROBABILITY_FLOOR_Q28);
    f->negative_log_probability_q23 = f->positive_log_probability_q23;
    f->has_probabilities = 0;
}

namespace {
// A random feature that is not selected; -1 when every feature is selected.
int randomUnselectedFeature(const FeaturePool_t* pool) {
    // The loop below ends only if some feature is unselected, so number_of_selected_features has
    // to agree with the is_selected flags.
    if (pool->number_of_selected_features >= pool->max_number_of_features_in_pool)
        return -1;
    for (;;) {
        const int k = std::rand() % pool->max_number_of_features_in_pool;
        if (!pool->features[k].is_selected)
            return k;
    }
}

// For each weakly classified sample in use, one random unselected feature takes over that sample's
// colour. sums is indexed like using_sample_index, and from is one of the two other sets. The same
// feature can be drawn more than once, in which case the last sample wins.
void giveSampleColours(FeaturePool_t* pool, LearningSamplesSet_t* from, LearningSamplesSet_t* target_samples,
                       LearningSamplesSet_t* background_samples, const long long* sums, bool positive) {
    for (int j = 0; j < from->number_of_using_samples; ++j) {
        // A target sample is weak with a sum below 1, a background sample with a sum of 0 or more,
        // so a sum of exactly 0 counts as weak on either side.
        const bool weak = positive ? sums[j] < 1 : sums[j] >= 0;
        if (!weak)
            continue;
        const int k = randomUnselectedFeature(pool);
        if (k < 0)
            return;
        const LearningSample_t* sample = &from->all->samples[from->using_sample_index[j]];
        RandomModelFeature_t* random_model_features = pool->features;
        const int index_of_feature = k;
        for (int i = 0; i < 3; ++i) {
            // The colour was measured in feature k's own rectangle, so the feature now matches
            // this sample perfectly. Its rectangle and tolerance stay as they are.
            random_model_features[index_of_feature].mean_q10[i] = sample->average_colors_q10[k * 3 + i];
            KVO_TRACK_ASSERT(random_model_features[index_of_feature].mean_q10[i] >= 0, FEATURE_SOURCE);
        }
        randomModelFeatureRecalculate(pool->features, k, target_samples, background_samples);
    }
}
} // namespace

void randomModelFeatureUpdateColorUsingPositiveSample(FeaturePool_t* pool,
                                                      LearningSamplesSet_t* target_samples,
                                                      LearningSamplesSet_t* background_samples,
                                                      const long long* target_sums) {
    giveSampleColours(pool, target_samples, target_samples, background_samples, target_sums, true);
}

void randomModelFeatureUpdateColorUsingNegativeSample(FeaturePool_t* pool,
                                                      LearningSamplesSet_t* target_samples,
                                                      LearningSamplesSet_t* background_samples,
                                                      const long long* background_sums) {
    giveSampleColours(pool, background_samples, target_samples, background_samples, background_sums, false);
}

// The random redraw has to come before the sample colours. A feature that has just taken a
// sample's colour has equal probabilities, so in the opposite order the loop would count it as
// useless and overwrite it.
void randomModelFeatureUpdateColor(FeaturePool_t* pool, LearningSamplesSet_t* target_samples,
                                   LearningSamplesSet_t* background_samples, const long long* target_sums,
                                   const long long* background_sums) {
    // Features that do not separate target from background get new colours.
    for (int k = 0; k < pool->max_number_of_features_in_pool; ++k) {
        RandomModelFeature_t* f = &pool->features[k];
        // Selected features keep their colours, because a change would also alter the votes they
        // cast.
        if (f->is_selected)
            continue;
        // The probability on target must exceed the one on background by more than the floor.
        // Features that match background more often are redrawn too.
        if ((kvoValue_s64)f->positive_probability_q28 - f->negative_probability_q28 > PROBABILITY_FLOOR_Q28)
            continue;
        RandomModelFeature_t* src_feature_pool = f;
        for (int c = 0; c < 3; ++c)
            f->mean_q10[c] = rand_maxmin(0, 255) * 1024;
        // clang-format off
        KVO_TRACK_ASSERT((src_feature_pool->mean_q10)[0] < (1<<(10+8))-1, FEATURE_SOURCE);
        // clang-format on
        // clang-format off
        KVO_TRACK_ASSERT((src_feature_pool->mean_q10)[1] < (1<<(10+8))-1, FEATURE_SOURCE);
        // clang-format on
        // clang-format off
        KVO_TRACK_ASSERT((src_feature_pool->mean_q10)[2] < (1<<(10+8))-1, FEATURE_SOURCE);
        // clang-format on
        randomModelFeatureRecalculate(pool->features, k, target_samples, background_samples);
    }
    randomModelFeatureUpdateColorUsingPositiveSample(pool, target_samples, background_samples, target_sums);
    randomModelFeatureUpdateColorUsingNegativeSample(pool, target_samples, background_samples,
                                                     background_sums);
}
