// The particle filter of the learning tracker: candidate centres scattered around the last position,
// weighted by the feature likelihood, condensed into one estimate and resampled. Its random numbers come
// from two fixed tables read cyclically, so the same frames always give the same track.
#include "kvoTracking.h"

#include <cstdlib>
#include <cstring>

#define PARTICLE_SOURCE "./kvoTracking/src/particle_controler_fixed_point"

// A sampled normal distribution in units of 1/64 (218 values in -32..32, mean 0, deviation about 12.6),
// in a fixed scrambled order.
const int32_t s_t_grand[GAUSSIAN_TABLE_SIZE] = {
    -1,  4,   2,   12,  -22, 5,   -10, 20,  11,  18,  9,   1,   -29, 1,   -3,  29,  -15, -6,  -8,  4,
    22,  -1,  -17, -8,  10,  13,  -6,  -32, -17, -10, -12, 20,  6,   0,   -3,  -2,  -17, 3,   1,   15,
    -11, -3,  -6,  -2,  -2,  -15, 32,  10,  -14, 17,  7,   -19, 0,   -9,  8,   -7,  10,  -1,  -1,  5,
    23,  6,   -1,  -1,  -14, -5,  1,   3,   -20, -18, 1,   -3,  -16, -13, 5,   -11, -1,  4,   -9,  -8,
    5,   13,  -16, -1,  -4,  -10, 11,  5,   1,   9,   -5,  -4,  5,   4,   12,  -10, -10, 25,  -15, -6,
    -5,  -26, 7,   -7,  17,  -16, 9,   -6,  14,  5,   1,   -7,  -22, -8,  8,   -13, 16,  -20, -14, 10,
    -7,  2,   -5,  25,  -3,  -3,  16,  7,   3,   -3,  18,  -15, 9,   -16, -9,  4,   30,  -19, 6,   12,
    -13, 14,  0,   7,   16,  -11, -2,  11,  5,   7,   -12, 7,   5,   -13, 1,   9,   4,   21,  0,   -1,
    27,  -30, -10, 17,  -8,  15,  7,   -31, 13,  -5,  5,   -13, 5,   11,  -9,  -2,  -13, -17, -6,  15,
    10,  -1,  -11, -9,  -2,  -4,  10,  -11, 5,   3,   11,  -9,  5,   -17, 1,   11,  15,  -3,  -32, 2,
    1,   2,   19,  -17, 16,  5,   -9,  18,  7,   22,  -9,  -2,  32,  8,   -10, -21, 15,  10,
};

// The rates 1..1023 (Q10), each once, in a fixed scrambled order.
const int32_t s_t_rand[UNIFORM_TABLE_SIZE] = {
    609,  988, 163,  580,  999, 598, 144,  962, 430,  201, 892,  489,  815, 553,  246, 529,  1014, 318,  85,
    303,  158, 1009, 227,  853, 345, 271,  328, 647,  1,   367,  547,  980, 585,  910, 645,  186,  214,  755,
    309,  880, 320,  1017, 30,  582, 567,  453, 758,  101, 715,  640,  138, 482,  629, 360,  896,  213,  356,
    969,  803, 102,  461,  890, 139, 783,  502, 469,  472, 613,  270,  297, 117,  895, 671,  654,  1018, 788,
    932,  321, 127,  429,  498, 837, 668,  678, 492,  945, 379,  336,  476, 965,  798, 800,  299,  466,  68,
    869,  298, 605,  662,  948, 107, 515,  260, 119,  606, 457,  398,  903, 389,  81,  1002, 202,  775,  278,
    1022, 779, 964,  801,  343, 940, 240,  305, 75,   481, 432,  145,  220, 230,  677, 322,  1008, 43,   817,
    428,  643, 331,  696,  984, 439, 153,  642, 954,  848, 666,  359,  693, 700,  418, 2,    401,  468,  161,
    736,  207, 812,  279,  261, 763, 563,  900, 930,  802, 561,  526,  959, 216,  222, 434,  616,  745,  620,
    524,  132, 39,   493,  164, 823, 832,  148, 451,  286, 743,  520,  27,  1004, 789, 552,  776,  917,  771,
    84,   116, 792,  807,  341, 638, 221,  110, 1011, 380, 410,  175,  443, 249,  898, 531,  713,  60,   521,
    420,  538, 33,   904,  905, 57,  790,  142, 1010, 106, 295,  686,  333, 534,  690, 725,  568,  635,  706,
    173,  415, 648,  1021, 804, 864, 795,  583, 54,   296, 680,  533,  510, 264,  177, 312,  329,  911,  931,
    96,   317, 906,  760,  975, 503, 618,  46,  600,  109, 850,  373,  267, 234,  751, 810,  581,  541,  881,
    594,  293, 126,  631,  421, 388, 550,  748, 569,  62,  283,  112,  528, 596,  325, 681,  10,   811,  537,
    44,   545, 187,  717,  353, 198, 26,   784, 437,  702, 29,   929,  217, 506,  330, 781,  42,   705,  17,
    544,  349, 992,  411,  989, 463, 626,  366, 390,  990, 517,  53,   289, 926,  55,  416,  513,  821,  646,
    51,   522, 634,  473,  839, 258, 288,  762, 627,  265, 69,   483,  364, 602,  480, 601,  327,  659,  45,
    831,  721, 268,  651,  752, 438, 206,  456, 495,  334, 59,   326,  313, 894,  921, 237,  1019, 183,  4,
    226,  449, 131,  845,  223, 151, 716,  118, 189,  285, 179,  1015, 859, 494,  742, 508,  87,   219,  393,
    100,  854, 909,  708,  933, 248, 236,  872, 786,  332, 16,   907,  860, 738,  417, 761,  235,  464,  24,
    281,  58,  559,  820,  946, 408, 218,  986, 757,  532, 870,  805,  363, 912,  808, 728,  991,  63,   826,
    577,  851, 858,  168,  385, 507, 664,  726, 195,  628, 610,  630,  633, 52,   873, 32,   584,  338,  586,
    720,  937, 377,  573,  695, 857, 193,  344, 756,  852, 998,  233,  372, 203,  835, 575,  578,  211,  624,
    924,  133, 406,  501,  840, 340, 162,  842, 818,  519, 269,  765,  409, 622,  504, 392,  262,  141,  232,
    966,  446, 229,  422,  239, 114, 244,  718, 518,  88,  479,  400,  243, 292,  589, 413,  772,  152,  149,
    968,  611, 67,   419,  323, 787, 542,  256, 587,  486, 902,  105,  727, 169,  535, 694,  562,  739,  199,
    942,  960, 882,  111,  184, 973, 868,  719, 70,   210, 361,  426,  374, 365,  339, 957,  970,  405,  637,
    1020, 208, 435,  759,  302, 919, 362,  814, 5,    676, 174,  259,  753, 436,  793, 560,  729,  899,  603,
    76,   92,  71,   958,  192, 543, 773,  993, 974,  255, 444,  300,  319, 378,  324, 925,  165,  342,  314,
    982,  914, 301,  348,  741, 93,  124,  276, 571,  185, 514,  89,   3,   335,  6,   128,  836,  64,   816,
    491,  287, 121,  1012, 215, 799, 212,  886, 558,  825, 160,  8,    440, 879,  877, 576,  685,  901,  156,
    952,  86,  566,  167,  509, 670, 707,  125, 355,  35,  471,  38,   31,  37,   23,  49,   979,  660,  916,
    551,  887, 884,  663,  834, 375, 883,  893, 447,  403, 61,   204,  977, 79,   928, 572,  829,  608,  846,
    809,  841, 137,  712,  224, 791, 656,  497, 178,  155, 368,  746,  866, 159,  591, 730,  455,  1013, 597,
    672,  122, 967,  953,  104, 865, 828,  644, 540,  274, 351,  769,  595, 397,  548, 459,  649,  554,  658,
    794,  41,  549,  308,  120, 918, 488,  767, 73,   838, 579,  935,  72,  231,  485, 564,  22,   166,  77,
    689,  404, 129,  99,   947, 652, 516,  981, 908,  56,  28,   612,  66,  822,  414, 632,  590,  78,   692,
    888,  797, 711,  395,  18,  653, 465,  661, 923,  91,  82,   714,  699, 180,  764, 949,  306,  682,  861,
    188,  424, 944,  636,  238, 171, 824,  874, 290,  740, 920,  950,  943, 723,  191, 242,  384,  941,  657,
    475,  280, 885,  927,  266, 813, 9,    499, 11,   774, 272,  806,  785, 639,  402, 257,  527,  247,  667,
    936,  263, 978,  352,  376, 955, 1023, 724, 956,  337, 291,  994,  484, 615,  782, 688,  47,   197,  157,
    196,  617, 94,   310,  623, 425, 407,  350, 679,  556, 934,  108,  200, 592,  862, 307,  777,  205,  1006,
    251,  83,  913,  346,  245, 369, 938,  399, 604,  74,  154,  674,  250, 13,   284, 442,  722,  294,  863,
    445,  7,   252,  565,  621, 876, 987,  830, 1001, 123, 673,  778,  614, 146,  396, 997,  607,  50,   134,
    275,  15,  768,  734,  103, 961, 1016, 915, 754,  65,  1005, 691,  976, 683,  750, 744,  1003, 20,   433,
    40,   172, 181,  733,  135, 557, 228,  490, 241,  90,  819,  996,  875, 766,  939, 190,  891,  357,  14,
    737,  143, 427,  1007, 650, 48,  732,  867, 523,  574, 182,  684,  780, 273,  12,  391,  477,  315,  21,
    731,  19,  983,  599,  963, 985, 311,  98,  277,  194, 500,  381,  669, 849,  467, 496,  423,  412,  130,
    387,  796, 843,  254,  36,  113, 555,  847, 951,  354, 530,  452,  370, 97,   687, 470,  844,  505,  450,
    709,  478, 827,  282,  704, 115, 871,  570, 665,  176, 431,  539,  698, 347,  462, 619,  770,  701,  225,
    460,  170, 147,  253,  386, 383, 140,  625, 512,  710, 856,  536,  209, 95,   474, 972,  136,  855,  1000,
    588,  546, 34,   655,  749, 641, 458,  593, 833,  316, 382,  525,  394, 80,   304, 922,  25,   703,  747,
    878,  150, 735,  454,  995, 487, 358,  971, 889,  371, 675,  897,  441, 697,  511, 448,
};

// Defined outside the unnamed namespace, so it has external linkage, unlike the state below. While
// it is zero, prediction leaves particles in place.
SpotPredictionArea s_prediction_area = {0, 0};

namespace {
// The loops below run to this count, so the caller's particle array must hold at least that many
// entries.
int s_number_of_particles = 0;
// Scratch space for resampling, with the same capacity as the particle count.
Particle_t* s_copy_particles = nullptr;
int32_t* s_accumulated_weight_q15 = nullptr;
// The two read positions advance independently and persist between calls; an added or removed draw
// shifts every later number from that table.
int s_grand_position = 0;
int s_rand_position = 0;

int32_t nextGaussian() {
    const int32_t g = s_t_grand[s_grand_position];
    s_grand_position = (s_grand_position + 1) % GAUSSIAN_TABLE_SIZE;
    return g;
}

// v / 2^shift, rounded half away from zero.
int32_t roundShift(kvoValue_s64 v, int shift) {
    // Negative values are negated before the shift, which makes rounding symmetric: with shift 6,
    // 96 gives 2 and -96 gives -2. Adding the half to -96 directly would give -1 and make the
    // particles drift to one side. The shift must be at least 1.
    const kvoValue_s64 half = (kvoValue_s64)1 << (shift - 1);
    return (int32_t)(v >= 0 ? (v + half) >> shift : -((half - v) >> shift));
}

// A rate is never 0 and stays below 1024, so a scaled weight stays below the full total. The
// resampling search depends on that upper bound.
int32_t nextRate() {
    const int32_t r = s_t_rand[s_rand_position];
    s_rand_position = (s_rand_position + 1) % UNIFORM_TABLE_SIZE;
    return r;
}
} // namespace

int particleFilterInitialize(int count) {
    // Checked before anything is released, so a rejected count leaves the existing buffers usable.
    // Zero is accepted.
    if (count < 0 || count > PARTICLE_MAX)
        return SPOT_RETURN_PARTICLE_COUNT_ERROR;
    // Frees the buffers of an earlier initialization, which would otherwise leak when the pointers
    // are overwritten.
    particleFilterFinalize();
    // One entry is allocated even for zero particles, because calloc may answer a zero size with
    // null, which is treated as a failure below.
    const size_t n = count > 0 ? count : 1;
    s_copy_particles = static_cast<Particle_t*>(std::calloc(n, sizeof(Particle_t)));
    s_accumulated_weight_q15 = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
    if (!s_copy_particles || !s_accumulated_weight_q15) {
        particleFilterFinalize();
        return SPOT_RETURN_MEMORY_ERROR;
    }
    s_number_of_particles = count;
    return SPOT_RETURN_OK;
}

// Clearing the pointers makes repeated calls harmless. The caller's particles are not owned here
// and are not freed.
void particleFilterFinalize() {
    std::free(s_copy_particles);
    std::free(s_accumulated_weight_q15);
    s_copy_particles = nullptr;
    s_accumulated_weight_q15 = nullptr;
}

int particleFilterSetPredictionArea(int x, int y) {
    // The upper bound leaves room for the widest scatter: 6 * 0x7FFFFF is 50331642, which fits in
    // 32 bits. Both values are checked before either is stored, so a rejected pair changes
    // nothing.
    if (x < 0 || x > 0x7FFFFF || y < 0 || y > 0x7FFFFF)
        return SPOT_RETURN_PREDICTION_AREA_ERROR;
    s_prediction_area.x = x;
    s_prediction_area.y = y;
    return SPOT_RETURN_OK;
}

kvoSize2D_s32_t particleFilterGetPredictionAreaSize() {
    return kvoSize2D_s32_t{s_prediction_area.x, s_prediction_area.y};
}

int particleFilterGetNumberOfParticles() {
    return s_number_of_particles;
}

// Initialization and particleFilterReset do not rewind the tables, so a run that must repeat
// exactly has to call this first.
void particleFilterResetTablePositions() {
    s_grand_position = 0;
    s_rand_position = 0;
}

// Puts the whole set on one point with weight 1.0 in Q15; the next particleFilterPredict spreads
// it out again.
void particleFilterReset(Particle_t* particles, int x, int y) {
    KVO_TRACK_ASSERT(particles != NULL, PARTICLE_SOURCE);
    for (int i = 0; i < s_number_of_particles; ++i) {
        particles[i].x = x;
        particles[i].y = y;
        particles[i].weight_q15 = 1 << 15;
    }
}

// Moves each particle by a random step from its own position, not from a common centre, so
// clusters left by resampling survive. The scatter grows as the tracking condition worsens.
void particleFilterPredict(Particle_t* particles, const kvoSize2D_s32_t* image_size,
                           kvoSize2D_s32_t target_size, TRACKING_CONDITION condition,
                           TRACKING_FRAME_CONDITION frame_condition) {
    KVO_TRACK_ASSERT(particles != NULL, PARTICLE_SOURCE);
    KVO_TRACK_ASSERT(image_size != NULL, PARTICLE_SOURCE);
    int32_t sx = s_prediction_area.x;
    int32_t sy = s_prediction_area.y;
    // The condition outranks the frame result. An area of (10, 8) becomes (30, 24) when unstable
    // and (30, 48) in any other condition but stable; a stable track with an unsuccessful frame
    // gets (20, 16).
    if (condition != TRACKING_CONDITION_STABLE) {
        sx = 3 * s_prediction_area.x;
        sy = (condition == TRACKING_CONDITION_UNSTABLE ? 3 : 6) * s_prediction_area.y;
    } else if (frame_condition != TRACKING_FRAME_CONDITION_SUCCESS) {
        sx = 2 * s_prediction_area.x;
        sy = 2 * s_prediction_area.y;
    }
    // Half the target size is kept free at each border, so a target centred on an accepted point
    // lies within the image.
    const int32_t half_w = target_size.x >> 1;
    const int32_t half_h = target_size.y >> 1;
    for (int i = 0; i < s_number_of_particles; ++i) {
        // A particle that finds no valid place in 100 tries stays where it was. The limit also
        // ends the loop when the target is larger than the image, where no position can pass.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The table is in 1/64 units and reaches 32, so a step is at most half the scatter
            // value. With sx 10, a draw of 12 gives 120 / 64, rounded to 2, and a draw of 32 gives
            // 5.
            const int32_t nx = particles[i].x + roundShift((kvoValue_s64)sx * nextGaussian(), 6);
            // A bad x retries before y is drawn, so a failed try uses one or two table entries.
            // Swapping the tests or drawing both first would change the whole following sequence.
            if (nx < half_w || nx > image_size->x - half_w)
                continue;
            const int32_t ny = particles[i].y + roundShift((kvoValue_s64)sy * nextGaussian(), 6);
            if (ny < half_h || ny > image_size->y - half_h)
                continue;
            // Written after both coordinates pass, so each retry starts from the old position and
            // not from a half-moved one.
            particles[i].x = nx;
            particles[i].y = ny;
            break;
        }
    }
}

// Estimates the position from the heaviest particles that together hold more than half of the
// weight, so light outliers do not pull it away. The caller's array is left sorted by falling
// weight.
kvoValue_s64 particleFilterMeasure(Particle_t* particles, kvoPoint2D_s32_t* dst_point) {
    KVO_TRACK_ASSERT(particles != NULL, PARTICLE_SOURCE);
    KVO_TRACK_ASSERT(dst_point != NULL, PARTICLE_SOURCE);
    kvoValue_s64 total = 0;
    for (int i = 0; i < s_number_of_particles; ++i)
        total += particles[i].weight_q15;
    // The total has to be known before the loop, which runs until the taken weight exceeds this
    // half. Weights 50, 30 and 20 give a half of 50; the first particle reaches but does not
    // exceed it, so the second is taken too, making 80.
    const kvoValue_s64 half = total >> 1;
    // Sorting first means that the fewest and heaviest particles make up the half.
    qsort_descending_order_particle(particles, s_number_of_particles);
    kvoValue_s64 taken = 0, sum_x = 0, sum_y = 0;
    for (int i = 0; i < s_number_of_particles && taken <= half; ++i) {
        taken += particles[i].weight_q15;
        sum_x += (kvoValue_s64)particles[i].weight_q15 * particles[i].x;
        sum_y += (kvoValue_s64)particles[i].weight_q15 * particles[i].y;
    }
    // Zero total weight or zero particles would mean a division by zero, so the estimate is
    // skipped and dst_point stays unwritten. The caller must check the returned weight before
    // using the point.
    if (taken >= 1) {
        // Dividing four times the sum keeps two fraction bits for rounding to the nearest pixel. A
        // sum of 107 over weight 10 gives 428 / 10 = 42, and (42 + 2) >> 2 = 11, where plain
        // division would give 10.
        dst_point->x = (int32_t)(((4 * sum_x) / taken + 2) >> 2);
        dst_point->y = (int32_t)(((4 * sum_y) / taken + 2) >> 2);
    } else {
        // Equal weights replace the useless ones; with a zero total, resampling would copy the
        // first particle into every place.
        for (int i = 0; i < s_number_of_particles; ++i)
            particles[i].weight_q15 = 1 << 15;
    }
    return taken;
}

// Draws a new set in which heavy particles tend to appear several times and light ones vanish.
// This happens in the stable condition; otherwise the particles keep their positions and just have
// their weights reset.
void particleFilterReSample2DPoint(Particle_t* particles, TRACKING_CONDITION condition) {
    KVO_TRACK_ASSERT(particles != NULL, PARTICLE_SOURCE);
    if (condition == TRACKING_CONDITION_STABLE && s_number_of_particles > 0) {
        // The draws overwrite the caller's array from the front while later draws still need the
        // old entries, so they read from this copy.
        std::memcpy(s_copy_particles, particles, sizeof(Particle_t) * s_number_of_particles);
        int32_t* accumulated_weight_q15 = s_accumulated_weight_q15;
        // clang-format off
        KVO_TRACK_ASSERT(particles[0].weight_q15 < (1<<19), PARTICLE_SOURCE);
        // clang-format on
        KVO_TRACK_ASSERT(particles[0].weight_q15 >= 0, PARTICLE_SOURCE);
        // Running totals turn the weights into adjoining intervals: weights 3, 5 and 2 become 3, 8
        // and 10, and a draw selects the particle whose interval it falls into.
        accumulated_weight_q15[0] = particles[0].weight_q15;
        for (int count_of_particles = 1; count_of_particles < s_number_of_particles; ++count_of_particles) {
            // clang-format off
            KVO_TRACK_ASSERT(particles[count_of_particles].weight_q15 < (1<<19), PARTICLE_SOURCE);
            // clang-format on
            KVO_TRACK_ASSERT(particles[count_of_particles].weight_q15 >= 0, PARTICLE_SOURCE);
            // Keeping the total below 2^28 also bounds the scaled draw: 2^28 * 1023 / 2^7 is below
            // 2^31, as asserted in the next loop.
            accumulated_weight_q15[count_of_particles] =
                accumulated_weight_q15[count_of_particles - 1] + particles[count_of_particles].weight_q15;
            // clang-format off
            KVO_TRACK_ASSERT(accumulated_weight_q15[count_of_particles] < (1<<28), PARTICLE_SOURCE);
            // clang-format on
            KVO_TRACK_ASSERT(accumulated_weight_q15[count_of_particles] >= 0, PARTICLE_SOURCE);
        }
        const int last = s_number_of_particles - 1;
        for (int i = 0; i < s_number_of_particles; ++i) {
            // One rate is consumed per particle. Q15 times Q10 gives Q25, and the shift by 7
            // brings the product to Q18.
            const kvoValue_s32 rate_q10 = nextRate();
            // clang-format off
            KVO_TRACK_ASSERT((kvoValue_f32)accumulated_weight_q15[s_number_of_particles-1]*(kvoValue_f32)rate_q10 / (float)(1<<7) < (((long long)1)<<38),
                             PARTICLE_SOURCE);
            // clang-format on
            const kvoValue_s64 rand_weight_q18 = ((kvoValue_s64)accumulated_weight_q15[last] * rate_q10) >> 7;
            // clang-format off
            KVO_TRACK_ASSERT((kvoValue_u32)rand_weight_q18 < (((kvoValue_u32)1)<<31), PARTICLE_SOURCE);
            // clang-format on
            int j = 0;
            // The factor 8 lifts the Q15 totals to Q18. For totals 3, 8, 10 and rate 512 the draw
            // is 10 * 512 >> 7 = 40: 24 is below it, 64 is not, so the second particle is chosen.
            // A zero-weight particle after the first repeats its predecessor's total and is passed
            // over.
            while (j < last && 8 * (kvoValue_s64)accumulated_weight_q15[j] < rand_weight_q18)
                ++j;
            // Several places may receive the same particle; the random steps of the next
            // particleFilterPredict separate such copies.
            particles[i] = s_copy_particles[j];
        }
    }
    // After resampling, a particle's importance lies in its number of copies, so keeping the old
    // weights would count it twice.
    for (int i = 0; i < s_number_of_particles; ++i)
        particles[i].weight_q15 = 1 << 15;
}
