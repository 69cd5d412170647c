// Rounding, the three quicksorts and the inert helpers of the tracking algorithm.
#include "kvoTracking.h"

#include <cstdlib>
#include <utility>

kvoValue_sq32 kvoFixedPointRound(kvoValue_sq32 value, kvoValue_s32 shift_bit) {
    KVO_TRACK_ASSERT(shift_bit >= 1, KVO_FIXEDPOINT_ROUND_SOURCE);
    const kvoValue_s64 half = (kvoValue_s64)1 << (shift_bit - 1);
    if (value >= 0)
        return (kvoValue_sq32)(((kvoValue_s64)value + half) >> shift_bit);
    return (kvoValue_sq32)(-((half - (kvoValue_s64)value) >> shift_bit));
}

// One quicksort for the three: the middle element is the pivot, parked at the end while the elements
// that sort before it gather at the front; equal keys never move ahead of the pivot. The part after the
// pivot recurses, the part before it loops, so the depth stays bounded by the larger half's splits.
namespace {
template <typename T, typename Before> void quicksort(T* a, int first, int last, Before before) {
    while (last > first) {
        const int middle = (first + last) / 2;
        std::swap(a[middle], a[last]);
        int front = first;
        for (int i = first; i < last; ++i) {
            if (before(a[i], a[last])) {
                std::swap(a[i], a[front]);
                ++front;
            }
        }
        std::swap(a[front], a[last]);
        quicksort(a, front + 1, last, before);
        last = front - 1;
    }
}
} // namespace

void quicksort_descending_particle(Particle_t* particles, int first, int last) {
    quicksort(particles, first, last,
              [](const Particle_t& a, const Particle_t& b) { return a.weight_q15 > b.weight_q15; });
}
void quicksort_core_ascending_f32(float* values, int first, int last) {
    quicksort(values, first, last, [](float a, float b) { return a < b; });
}
void quicksort_core_ascending_q32(int* values, int first, int last) {
    quicksort(values, first, last, [](int a, int b) { return a < b; });
}
void qsort_descending_order_particle(Particle_t* particles, int count) {
    if (particles && count > 1)
        quicksort_descending_particle(particles, 0, count - 1);
}
void qsort_ascending_order_f32(float* values, int count) {
    if (values && count > 1)
        quicksort_core_ascending_f32(values, 0, count - 1);
}
void qsort_ascending_order_q32(int* values, int count) {
    if (values && count > 1)
        quicksort_core_ascending_q32(values, 0, count - 1);
}

// The algorithm's trace messages end here unprinted.
int un_used_func(const char*, ...) {
    return 0;
}

bool featurePointAllocate(FeaturePointRecord_t* record) {
    if (!record)
        return false;
    record->points = std::malloc(800);
    record->scores = std::malloc(800);
    record->labels = std::malloc(400);
    if (!record->points || !record->scores || !record->labels) {
        featurePointFree(record);
        return false;
    }
    return true;
}

void featurePointFree(FeaturePointRecord_t* record) {
    if (!record)
        return;
    std::free(record->points);
    std::free(record->scores);
    std::free(record->labels);
    record->points = record->scores = record->labels = nullptr;
}
