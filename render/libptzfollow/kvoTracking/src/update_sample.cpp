// The learning samples: boxes on the target (positive) and in the background (negative), of three kinds
// each (initial, long-term, short-term), with their placement, ageing and use for learning.
#include "kvoTracking.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#define SAMPLE_SOURCE "./kvoTracking/src/update_sample"

// Gives each sample two arrays of its own, sized by the pool: one matching value and three colour
// values per feature, so 600 and 1800 integers for a pool of 600. A count of zero still allocates
// one element, so null means failure.
LearningSample_t* learningSampleStructureMalloc(int count, int pool_size) {
    LearningSample_t* samples =
        static_cast<LearningSample_t*>(std::calloc(count > 0 ? count : 1, sizeof(LearningSample_t)));
    if (!samples)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        samples[i].matching_values_q18 =
            static_cast<int32_t*>(std::calloc(pool_size > 0 ? pool_size : 1, sizeof(int32_t)));
        // The cast widens the size before it is multiplied by 3, so the product is not limited to
        // the range of int.
        samples[i].average_colors_q10 =
            static_cast<int32_t*>(std::calloc(pool_size > 0 ? 3 * (size_t)pool_size : 1, sizeof(int32_t)));
        if (!samples[i].matching_values_q18 || !samples[i].average_colors_q10) {
            // Includes sample i itself, which may have got one of its two arrays; freeing the null
            // one does nothing.
            learningSampleStructureFree(samples, i + 1);
            return nullptr;
        }
    }
    return samples;
}

// count must be the number used at allocation: a smaller one leaks arrays and a larger one reads
// past the end.
void learningSampleStructureFree(LearningSample_t* samples, int count) {
    if (!samples)
        return;
    for (int i = 0; i < count; ++i) {
        std::free(samples[i].matching_values_q18);
        std::free(samples[i].average_colors_q10);
    }
    std::free(samples);
}

// The result owns its samples. The views that makeSet builds for the three kinds do not, and must
// not go through learningSamplesSetStructureFree.
LearningSamples_t* learningSamplesSetStructureMalloc(int count, int pool_size) {
    LearningSamples_t* samples = static_cast<LearningSamples_t*>(std::calloc(1, sizeof(LearningSamples_t)));
    if (!samples)
        return nullptr;
    samples->samples = learningSampleStructureMalloc(count, pool_size);
    if (!samples->samples) {
        std::free(samples);
        return nullptr;
    }
    samples->max_number_of_samples = count;
    return samples;
}

void learningSamplesSetStructureFree(LearningSamples_t* samples) {
    if (!samples)
        return;
    // Relies on max_number_of_samples still being the allocated count.
    learningSampleStructureFree(samples->samples, samples->max_number_of_samples);
    std::free(samples);
}

// Empties one kind through its flags and counters. The buffers stay allocated, and old
// measurements remain in them until overwritten.
void learningSamplesStructureReset(LearningSamples_t* samples) {
    for (int i = 0; i < samples->max_number_of_samples; ++i) {
        samples->samples[i].exists = 0;
        samples->samples[i].used = 0;
        samples->samples[i].lifetime = 0;
    }
    samples->number_of_exist_samples = 0;
    samples->write_position = 0;
}

// Clears the flags in the shared storage, and so for the three kinds at once, but not the counters
// that each kind keeps for itself.
void learningSamplesSetStructureReset(LearningSamplesSet_t* set) {
    for (int i = 0; i < set->all->max_number_of_samples; ++i) {
        set->all->samples[i].exists = 0;
        set->all->samples[i].used = 0;
        set->using_sample_index[i] = -1;
    }
    set->number_of_using_samples = 0;
    set->all->number_of_exist_samples = 0;
}

// Zeroes the counters of each kind and then the shared flags, so that counts, write positions and
// flags agree again. Resetting one side alone would leave counts for samples that no longer exist.
void updateSampleResetSampleStatus(LearningSamplesSet_t* set) {
    for (LearningSamples_t* kind : {set->initial, set->longterm, set->shortterm}) {
        kind->number_of_exist_samples = 0;
        kind->write_position = 0;
    }
    learningSamplesSetStructureReset(set);
}

// Measures the box into the slot at write_position and moves on in a ring: with a capacity of 3
// the slots run 0, 1, 2, 0. Writing into a full ring replaces a sample and leaves the count at the
// capacity. lifetime is the number of ageing steps after which the sample expires.
void updateSampleAddSample(LearningSamples_t* samples, const kvoRectanglePS_s32_t* box,
                           const kvoImage_t* integral, const FeaturePool_t* pool, int lifetime) {
    // A capacity of zero has no slot to write, and would make the modulo below divide by zero.
    if (samples->max_number_of_samples <= 0)
        return;
    LearningSample_t* sample = &samples->samples[samples->write_position];
    controlFeaturesCalculateFeatureModelValue(sample, integral, pool, box);
    sample->exists = 1;
    sample->lifetime = lifetime;
    if (samples->number_of_exist_samples < samples->max_number_of_samples)
        ++samples->number_of_exist_samples;
    KVO_TRACK_ASSERT(samples->number_of_exist_samples <= samples->max_number_of_samples, SAMPLE_SOURCE);
    samples->write_position = (samples->write_position + 1) % samples->max_number_of_samples;
}

namespace {
// Lifetime - 1 for every existing sample; a sample that reaches 0 stops existing.
void ageSamples(LearningSamples_t* samples) {
    for (int i = 0; i < samples->max_number_of_samples; ++i) {
        LearningSample_t* s = &samples->samples[i];
        if (!s->exists)
            continue;
        // A lifetime of 1 ends at the next ageing step. Samples written with lifetimes 1, 2, 3
        // therefore expire one per step instead of together.
        if (--s->lifetime <= 0) {
            s->exists = 0;
            if (samples->number_of_exist_samples > 0)
                --samples->number_of_exist_samples;
        }
    }
}

// Also true for a capacity of zero. The update functions ask this before adding, so that a full
// kind is left as it is.
bool everySampleExists(const LearningSamples_t* samples) {
    for (int i = 0; i < samples->max_number_of_samples; ++i)
        if (!samples->samples[i].exists)
            return false;
    return true;
}

// Rectangle of candidate centres. One whose end lies before its start is empty: it counts 0 and
// contains nothing.
struct Range {
    int x0, x1, y0, y1; // inclusive
    // Widened to long long before the multiplication. The range 0 .. 9 by 0 .. 4 gives 10 * 5 =
    // 50.
    long long count() const { return (x1 < x0 || y1 < y0) ? 0 : (long long)(x1 - x0 + 1) * (y1 - y0 + 1); }
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Centres at which a box of the target's size lies inside the image.
Range validCentres(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral) {
    // For a box 50 wide in an image 640 wide, x runs from 25 to 614, whose right edge is 639. A
    // box larger than the image gives an empty range.
    return Range{box->width / 2, integral->width - box->width / 2 - 1, box->height / 2,
                 integral->height - box->height / 2 - 1};
}

// Centres too near the target for a background sample.
Range exclusionZone(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                    const kvoSize2D_s32_t* distance) {
    // Two boxes of the same size whose centres are more than a full width or height apart do not
    // overlap, hence the whole width and height here. A target at x = 320 with width 50 and no
    // distance blocks 270 .. 370. Clipping to the valid centres lets refillBackground subtract the
    // two counts.
    const Range v = validCentres(box, integral);
    Range e{box->x - box->width - distance->x, box->x + box->width + distance->x,
            box->y - box->height - distance->y, box->y + box->height + distance->y};
    e.x0 = e.x0 > v.x0 ? e.x0 : v.x0;
    e.x1 = e.x1 < v.x1 ? e.x1 : v.x1;
    e.y0 = e.y0 > v.y0 ? e.y0 : v.y0;
    e.y1 = e.y1 < v.y1 ? e.y1 : v.y1;
    return e;
}

// Yields lo .. hi - 1. When hi is not above lo it returns lo, which also keeps the modulo from
// dividing by zero.
int drawIn(int lo, int hi) {
    return hi > lo ? lo + std::rand() % (hi - lo) : lo;
}

// Background samples at random centres outside the exclusion zone, or at every such centre when there
// are too few of them.
void refillBackground(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral, LearningSamples_t* samples,
                      const FeaturePool_t* pool, const kvoSize2D_s32_t* distance) {
    // The kind is emptied first, so it ends up empty when the box does not fit into the image.
    learningSamplesStructureReset(samples);
    const int max = samples->max_number_of_samples;
    if (max <= 0)
        return;
    const Range v = validCentres(box, integral);
    const Range e = exclusionZone(box, integral, distance);
    if (v.count() <= 0)
        return;
    int sequence = 0;
    // A 50 by 40 target at 320, 240 in a 640 by 480 image has 590 * 440 = 259600 valid centres, of
    // which 101 * 81 = 8181 are blocked. That leaves 251419, ample for random drawing.
    if (v.count() - e.count() >= max) {
        // Counted over the whole refill, not in a row. The 101st rejection ends it, possibly below
        // capacity, which bounds the loop when the target covers much of the image.
        int rejections = 0;
        while (samples->number_of_exist_samples < max) {
            const int x = drawIn(v.x0, v.x1);
            const int y = drawIn(v.y0, v.y1);
            if (e.contains(x, y)) {
                if (++rejections > 100)
                    break;
                continue;
            }
            const kvoRectanglePS_s32_t at{x, y, box->width, box->height};
            // Lifetimes rise 1, 2, 3 in order of placing. Two draws may hit the same centre;
            // repeats are not filtered out.
            updateSampleAddSample(samples, &at, integral, pool, ++sequence);
        }
    } else {
        // With fewer free centres than slots, a row-by-row walk takes each free centre once and
        // leaves the remaining slots empty.
        for (int y = v.y0; y <= v.y1 && samples->number_of_exist_samples < max; ++y)
            for (int x = v.x0; x <= v.x1 && samples->number_of_exist_samples < max; ++x) {
                if (e.contains(x, y))
                    continue;
                const kvoRectanglePS_s32_t at{x, y, box->width, box->height};
                updateSampleAddSample(samples, &at, integral, pool, ++sequence);
            }
    }
}

// Target samples at the box, then on a grid within the distance around it.
void refillTargetGrid(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral, LearningSamples_t* samples,
                      const FeaturePool_t* pool, const kvoSize2D_s32_t* distance) {
    learningSamplesStructureReset(samples);
    const int n = samples->max_number_of_samples;
    if (n <= 0)
        return;
    Range v = validCentres(box, integral);
    // Narrows the valid centres to those within the distance of the box, so the grid stays inside
    // the image near an edge.
    v.x0 = v.x0 > box->x - distance->x ? v.x0 : box->x - distance->x;
    v.x1 = v.x1 < box->x + distance->x ? v.x1 : box->x + distance->x;
    v.y0 = v.y0 > box->y - distance->y ? v.y0 : box->y - distance->y;
    v.y1 = v.y1 < box->y + distance->y ? v.y1 : box->y + distance->y;
    int sequence = 0;
    // The exact box goes in first and with lifetime 1, so it is also the first to expire.
    updateSampleAddSample(samples, box, integral, pool, ++sequence);
    // Also keeps the divisor n - 1 below from being zero.
    if (n <= 1)
        return;
    const double area = (double)(2 * distance->y + 1) * (2 * distance->x + 1);
    // Spreads the n - 1 remaining samples over the area. With a distance of 4, 4 and n = 10,
    // sqrt(81 / 9) + 1.5 = 4.5 gives a step of 4, hence offsets -4, 0, 4 on both axes and 9 grid
    // samples. The 1.5 keeps the step at 1 or more, without which the loops would not advance.
    const int step = (int)(std::sqrt(area / (n - 1)) + 1.5);
    // sequence counts the box too, so the grid stops at n samples and does not wrap round the ring
    // onto the first one.
    for (int y = v.y0; y <= v.y1 && sequence < n; y += step)
        for (int x = v.x0; x <= v.x1 && sequence < n; x += step) {
            const kvoRectanglePS_s32_t at{x, y, box->width, box->height};
            updateSampleAddSample(samples, &at, integral, pool, ++sequence);
        }
}
} // namespace

void updateSampleFirstUpdateAllInitialTargetSamples(const kvoRectanglePS_s32_t* box,
                                                    const kvoImage_t* integral, LearningSamples_t* initial,
                                                    const FeaturePool_t* pool) {
    // Measures the box once and copies the result into the other slots, since the same box would
    // give the same values each time. The update functions age long-term and short-term samples
    // alone, so these stay until the next reset.
    learningSamplesStructureReset(initial);
    const int n = initial->max_number_of_samples;
    if (n <= 0)
        return;
    updateSampleAddSample(initial, box, integral, pool, 1);
    const LearningSample_t* first = &initial->samples[0];
    for (int i = 1; i < n; ++i) {
        LearningSample_t* s = &initial->samples[i];
        // Copied value by value because each sample owns its arrays; assigning the struct would
        // share the pointers and free them twice.
        for (int k = 0; k < pool->max_number_of_features_in_pool; ++k) {
            s->matching_values_q18[k] = first->matching_values_q18[k];
            s->average_colors_q10[3 * k] = first->average_colors_q10[3 * k];
            s->average_colors_q10[3 * k + 1] = first->average_colors_q10[3 * k + 1];
            s->average_colors_q10[3 * k + 2] = first->average_colors_q10[3 * k + 2];
        }
        s->exists = 1;
        s->lifetime = 1;
    }
    // The copies bypass updateSampleAddSample, so the counters are set by hand to what n additions
    // would have left.
    initial->number_of_exist_samples = n;
    initial->write_position = 0;
}

void updateSampleFirstUpdateAllShorttermTargetSamples(const kvoRectanglePS_s32_t* box,
                                                      const kvoImage_t* integral,
                                                      LearningSamples_t* shortterm, const FeaturePool_t* pool,
                                                      const kvoSize2D_s32_t* distance) {
    // The grid's lifetimes of 1 .. n let updateSampleUpdateTargetSample replace these samples one
    // at a time.
    refillTargetGrid(box, integral, shortterm, pool, distance);
}

void updateSampleUpdateAllLongtermTargetSample(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                                               LearningSamples_t* longterm, const FeaturePool_t* pool,
                                               const kvoSize2D_s32_t* distance) {
    refillTargetGrid(box, integral, longterm, pool, distance);
}

// Adds the current box as one new sample after ageing the chosen kind. With 5 slots filled with
// lifetimes 1 .. 5, a call expires one sample and writes one with lifetime 5 in its place, so the
// kind stays full while its samples rotate.
void updateSampleUpdateTargetSample(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                                    LearningSamplesSet_t* set, const FeaturePool_t* pool,
                                    SAMPLE_TYPE sample_type) {
    KVO_TRACK_ASSERT(sample_type != SAMPLE_TYPE_INITIAL, SAMPLE_SOURCE);
    // Without long-term capacity, a long-term request goes to the short-term kind instead of being
    // lost.
    LearningSamples_t* kind =
        (sample_type == SAMPLE_TYPE_LONGTERM && set->longterm->max_number_of_samples > 0) ? set->longterm
                                                                                          : set->shortterm;
    if (kind->max_number_of_samples <= 0)
        return;
    // Must come before the test for a free slot, as ageing is what frees one. Just the chosen kind
    // ages, so long-term samples grow older by long-term updates, not by frames.
    ageSamples(kind);
    if (everySampleExists(kind))
        return;
    updateSampleAddSample(kind, box, integral, pool, kind->max_number_of_samples);
}

void updateSampleFirstUpdateAllInitialBackgroundSamples(const kvoRectanglePS_s32_t* box,
                                                        const kvoImage_t* integral,
                                                        LearningSamples_t* initial, const FeaturePool_t* pool,
                                                        const kvoSize2D_s32_t* distance) {
    refillBackground(box, integral, initial, pool, distance);
}

void updateSampleUpdateAllShorttermBackgroundSample(const kvoRectanglePS_s32_t* box,
                                                    const kvoImage_t* integral, LearningSamples_t* shortterm,
                                                    const FeaturePool_t* pool,
                                                    const kvoSize2D_s32_t* distance) {
    // Replaces the whole short-term background at each call, so nothing from earlier frames
    // survives in it.
    refillBackground(box, integral, shortterm, pool, distance);
}

void updateSampleUpdateAllLongtermBackgroundSample(const kvoRectanglePS_s32_t* box,
                                                   const kvoImage_t* integral, LearningSamples_t* longterm,
                                                   const FeaturePool_t* pool,
                                                   const kvoSize2D_s32_t* distance) {
    refillBackground(box, integral, longterm, pool, distance);
}

// Renews part of a kind instead of the whole, with boxes to the left and right of the target at
// about its height. Slots come free through ageing, and once the kind is full further boxes are
// dropped.
void updateSampleUpdateBackgroundSample(const kvoRectanglePS_s32_t* box, const kvoImage_t* integral,
                                        LearningSamplesSet_t* set, const FeaturePool_t* pool,
                                        int change_count, const kvoSize2D_s32_t* distance,
                                        SAMPLE_TYPE sample_type) {
    KVO_TRACK_ASSERT(sample_type != SAMPLE_TYPE_INITIAL, SAMPLE_SOURCE);
    LearningSamples_t* kind =
        (sample_type == SAMPLE_TYPE_LONGTERM && set->longterm->max_number_of_samples > 0) ? set->longterm
                                                                                          : set->shortterm;
    if (kind->max_number_of_samples <= 0 || change_count <= 0)
        return;
    // Rounded up, so that a sample lasts until the others have had their turn: 50 slots with 8
    // changes per call give (50 + 7) / 8 = 7 calls, enough for 56 samples. The unit is calls for
    // this kind, not frames.
    const int lifetime = (kind->max_number_of_samples + change_count - 1) / change_count;
    ageSamples(kind);
    // Half for each side of the target; an odd count rounds down, so 9 gives 4 per side.
    const int per_side = change_count / 2;
    if (per_side <= 0)
        return;
    const int W = integral->width;
    const int H = integral->height;
    const int w = box->width;
    const int h = box->height;
    const Range e = exclusionZone(box, integral, distance);
    auto place = [&](int x) {
        // Shifts the box slightly up or down so that the samples differ in height: h = 64 gives
        // rand % 5 - 2, which is -2 .. 2. Below h = 16 there is no shift.
        int y = box->y + std::rand() % (h / 16 + 1) - h / 32;
        y = y < h / 2 ? h / 2 : (y > H - h / 2 ? H - h / 2 : y);
        if (everySampleExists(kind))
            return;
        const kvoRectanglePS_s32_t at{x, y, w, h};
        updateSampleAddSample(kind, &at, integral, pool, lifetime);
    };
    // Spreads the boxes over the strip left of the blocked zone. With w = 50, the zone starting at
    // 270 and 4 per side, the step is (270 - 25) / 4 = 61 and the centres are 25, 86, 147 and 208.
    int step = (e.x0 - w / 2) / per_side;
    // At least 1, so that a narrow strip gives different columns instead of the same one repeated.
    step = step > 1 ? step : 1;
    int placed = 0;
    for (int x = w / 2; x < e.x0 && placed < per_side; x += step, ++placed)
        place(x);
    // The same for the right side: in an image 640 wide with the zone ending at 370, the step is
    // 270 / 4 = 67 and the centres are 395, 462, 529 and 596.
    step = (W - e.x1) / per_side;
    step = step > 1 ? step : 1;
    placed = 0;
    for (int x = e.x1 + w / 2; x < W - w / 2 && placed < per_side; x += step, ++placed)
        place(x);
}

void updateSampleUpdateBackgroundPreGetInitialSample(const kvoRectanglePS_s32_t*, const kvoImage_t*,
                                                     LearningSamples_t*, const FeaturePool_t*) {}

// Rebuilds the used flags and the index list of both sets from the samples that exist now. It has
// to run again after samples are added, aged or reset, or learning would work from an outdated
// list.
void updateSampleSetUsingSampleAtLearning(LearningSamplesSet_t* target_set,
                                          LearningSamplesSet_t* background_set, bool with_initial) {
    for (LearningSamplesSet_t* samples_set : {target_set, background_set}) {
        samples_set->number_of_using_samples = 0;
        const struct {
            LearningSamples_t* kind;
            int offset;
            bool use;
        } kinds[3] = {{samples_set->initial, samples_set->offset_initial, with_initial},
                      {samples_set->longterm, samples_set->offset_longterm, true},
                      {samples_set->shortterm, samples_set->offset_shortterm, true}};
        for (const auto& k : kinds) {
            int count_of_using_sample = 0;
            for (int i = 0; i < k.kind->max_number_of_samples; ++i) {
                LearningSample_t* s = &k.kind->samples[i];
                // Written for unused samples too, which clears flags left from the previous round,
                // for instance when with_initial is false.
                s->used = k.use && s->exists;
                if (s->used)
                    ++count_of_using_sample;
            }
            const int number_of_selected_samples = samples_set->number_of_using_samples;
            // The index list has one entry for each slot of the set, so the loop below may append
            // this many without running past its end.
            KVO_TRACK_ASSERT(number_of_selected_samples + count_of_using_sample <=
                                 samples_set->all->max_number_of_samples,
                             SAMPLE_SOURCE);
            // The list holds positions in set->all, not within the kind: with a short-term offset
            // of 30, its slot 2 is entered as 32.
            for (int i = 0; i < k.kind->max_number_of_samples; ++i)
                if (k.kind->samples[i].used)
                    samples_set->using_sample_index[samples_set->number_of_using_samples++] = k.offset + i;
        }
        // Additions and ageing change just the counter of their own kind, so the total for the
        // shared storage is summed up again here.
        samples_set->all->number_of_exist_samples = samples_set->initial->number_of_exist_samples +
                                                    samples_set->longterm->number_of_exist_samples +
                                                    samples_set->shortterm->number_of_exist_samples;
    }
}
