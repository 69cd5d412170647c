// Fixed point, sorts and the assertion reports of the helpers.
#include "TrackingTestSupport.h"

#include <algorithm>
#include <random>

namespace {

// One row of the rounding table: value is divided by two to the power of shift and compared with
// expected. The name is printed when a row fails.
struct RoundCase {
    const char* name;
    int value, shift, expected;
};

// Rounding goes to the nearest integer, and a tie moves away from zero on both sides: -3 / 2 =
// -1.5 gives -2, while -5 / 4 = -1.25 is no tie and gives -1. A bare arithmetic right shift would
// round down instead and turn -5 / 4 into -2.
TEST(PtzFixedPointRound, HalvesGoAwayFromZero) {
    const RoundCase cases[] = {
        {"minus three by two", -3, 1, -2},    {"three by two", 3, 1, 2},
        {"minus one by two", -1, 1, -1},      {"one by two", 1, 1, 1},
        {"minus five by four", -5, 2, -1},    {"six by four", 6, 2, 2},
        {"minus six by four", -6, 2, -2},     {"zero", 0, 5, 0},
        {"large", 0x7FFFFFFF, 1, 0x40000000}, {"most negative", -0x7FFFFFFF, 1, -0x40000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvoFixedPointRound(c.value, c.shift), c.expected) << c.name;
}

// The product is formed first and then rounded by the shift as in the table above, so 3 * 1 / 2 =
// 1.5 gives 2 and the sign of either factor gives the mirrored result.
TEST(PtzFixedPointMultiplication, RoundsAndWorksUpToItsRange) {
    EXPECT_EQ(kvoFixedPointMultiplicationRound(3, 1, 1), 2);
    EXPECT_EQ(kvoFixedPointMultiplicationRound(-3, 1, 1), -2);
    EXPECT_EQ(kvoFixedPointMultiplicationRound(3, -1, 1), -2);
    EXPECT_EQ(kvoFixedPointMultiplicationRound(-3, -1, 1), 2);
    // The largest and smallest products allowed.
    EXPECT_EQ(kvoFixedPointMultiplicationRound(0x7FFFFFFE, 1, 1), 0x3FFFFFFF);
    // Half of -2147483647 is -1073741823.5, a tie, so it moves away from zero to -1073741824.
    EXPECT_EQ(kvoFixedPointMultiplicationRound(-0x7FFFFFFF, 1, 1), -0x40000000);
    // 46340 is the largest integer whose square fits in 31 bits. The quotient is 8388264.0625, so
    // the remainder of 16 is rounded off.
    EXPECT_EQ(kvoFixedPointMultiplicationRound(46340, 46340, 8), 8388264); // 2147395600 / 256
}

// The dividend is scaled up by the shift before the division, and the quotient is rounded to the
// nearest: 1 * 1024 / 3 = 341.33 gives 341, and 5 / -3 = -1.67 gives -2.
TEST(PtzFixedPointDivision, RoundsAndWorksUpToItsRange) {
    EXPECT_EQ(kvoFixedPointDivision(7, 2, 0), 4);
    EXPECT_EQ(kvoFixedPointDivision(-7, 2, 0), -4);
    EXPECT_EQ(kvoFixedPointDivision(5, -3, 0), -2);
    EXPECT_EQ(kvoFixedPointDivision(1, 3, 10), 341);
    // The dividend may be at most 0x7FFFFFFF >> (shift + 1). At shift 10 that is 1048575, which
    // scales to 1073740800 and still fits in an int.
    EXPECT_EQ(kvoFixedPointDivision(0x7FFFFFFF >> 11, 1, 10), (0x7FFFFFFF >> 11) << 10);
    // At shift 0 the bound is 1073741823. The negative end is tested at the same magnitude.
    EXPECT_EQ(kvoFixedPointDivision(-(0x7FFFFFFF >> 1), 1, 0), -(0x7FFFFFFF >> 1));
}

using PtzFixedPointDeathTest = ::testing::Test;

// Each statement runs in a child process that has to die, and the pattern is matched against what
// the child wrote to stderr. The patterns quote the asserted conditions word for word, so
// rewording a condition in a helper breaks this test.
TEST(PtzFixedPointDeathTest, BrokenRangesStopWithTheConditionAndItsSource) {
    EXPECT_DEATH(kvoFixedPointRound(5, 0),
                 "kvoFixedpoint/include/kvoFixedPointRound:[0-9]+: .*Assertion `shift_bit >= 1' failed");
    // The upper bound is strict: a product of 0x7FFFFFFF already stops, which makes 0x7FFFFFFE the
    // largest one allowed.
    EXPECT_DEATH(kvoFixedPointMultiplicationRound(0x7FFFFFFF, 1, 1),
                 "kvoFixedPointMultiplication:[0-9]+: .*Assertion `\\(kvoValue_s64\\)src1 \\* "
                 "\\(kvoValue_s64\\)src2 < 0x7fffffff' failed");
    // -65536 * 32768 is exactly -2147483648, and the lower bound is strict too, so the smallest
    // allowed product is -2147483647.
    EXPECT_DEATH(kvoFixedPointMultiplicationRound(-65536, 32768, 1),
                 "Assertion `\\(kvoValue_s64\\)src1 \\* \\(kvoValue_s64\\)src2 > "
                 "-\\(\\(kvoValue_s64\\)0x80000000\\)' failed");
    EXPECT_DEATH(kvoFixedPointDivision(1, 0, 4),
                 "kvoFixedPointDivision:[0-9]+: .*Assertion `src2!=0' failed");
    // 1048576 is one above the largest dividend allowed at shift 10.
    EXPECT_DEATH(kvoFixedPointDivision((0x7FFFFFFF >> 11) + 1, 1, 10),
                 "Assertion `src1 <= \\(0x7FFFFFFF >> \\(shift_bit\\+1\\)\\)' failed");
    // The checks stay in force in release builds.
    EXPECT_DEATH(particleFilterReset(nullptr, 0, 0),
                 "particle_controler_fixed_point:[0-9]+: .*Assertion `particles != __null' failed");
}

TEST(PtzQuicksort, ParticlesOfEqualWeightAreAllKeptAndShortArraysLeftAlone) {
    std::vector<Particle_t> equal;
    // Every particle has its own x and the matching y = -x, so a lost, doubled or half-copied
    // record shows up although all the weights are equal.
    for (int i = 0; i < 100; ++i)
        equal.push_back(Particle_t{i, -i, 32768});
    std::vector<Particle_t> sorted = equal;
    qsort_descending_order_particle(sorted.data(), (int)sorted.size());
    std::vector<int> xs;
    for (const auto& p : sorted) {
        EXPECT_EQ(p.weight_q15, 32768);
        EXPECT_EQ(p.y, -p.x);
        xs.push_back(p.x);
    }
    // The order among equal weights is not fixed, so the x values are sorted first. Finding
    // exactly 0 to 99 then proves that the result is a permutation of the input.
    std::sort(xs.begin(), xs.end());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(xs[i], i);

    // Counts of one and zero must return without touching the data. With a count of zero even a
    // null pointer is accepted.
    Particle_t one{7, 8, 9};
    qsort_descending_order_particle(&one, 1);
    EXPECT_EQ(one.x, 7);
    EXPECT_EQ(one.weight_q15, 9);
    qsort_descending_order_particle(nullptr, 0);
    int none = 5;
    qsort_ascending_order_q32(&none, 0);
    EXPECT_EQ(none, 5);
}

TEST(PtzQuicksort, OrdersLikeTheStandardSort) {
    // The seed is fixed and the standard defines the output of mt19937, so each run sorts the same
    // numbers.
    std::mt19937 rng(19108);
    std::vector<Particle_t> particles;
    std::vector<int> ints;
    std::vector<float> floats;
    // 511 particles share 40 possible weights, so many ties are certain and the partitioning has
    // to cope with runs of equal keys.
    for (int i = 0; i < 511; ++i) {
        particles.push_back(Particle_t{i, i, (int)(rng() % 40)});
        // The cast comes before the subtraction. The generator's values are unsigned, and
        // subtracting 500 from them directly could wrap around instead of giving -500 to 499.
        ints.push_back((int)(rng() % 1000) - 500);
        floats.push_back((float)(rng() % 1000) / 7.0f);
    }
    qsort_descending_order_particle(particles.data(), (int)particles.size());
    qsort_ascending_order_q32(ints.data(), (int)ints.size());
    qsort_ascending_order_f32(floats.data(), (int)floats.size());
    // The comparison is strict, so equal neighbours count as sorted and the check fails just where
    // a heavier particle follows a lighter one.
    EXPECT_TRUE(
        std::is_sorted(particles.begin(), particles.end(),
                       [](const Particle_t& a, const Particle_t& b) { return a.weight_q15 > b.weight_q15; }));
    EXPECT_TRUE(std::is_sorted(ints.begin(), ints.end()));
    EXPECT_TRUE(std::is_sorted(floats.begin(), floats.end()));
}

// These helpers keep the interface of a timer and a print function without an effect, so what can
// be checked is their return values, which are zero.
TEST(PtzInertHelpers, DoNothing) {
    kvo::TimerDammy timer;
    timer.push_back("a");
    timer.clear();
    timer.print();
    timer.write("/nonexistent/never-written");
    EXPECT_EQ(timer.add_frame(), 0);
    EXPECT_EQ(timer.get_framerate(), 0.0f);
    EXPECT_EQ(un_used_func("number of feature = %d\n", 3), 0);
    FeaturePointRecord_t record{};
    // Allocation and release form a pair: the release also clears the pointer in the record, so a
    // stale address is not left behind.
    ASSERT_TRUE(featurePointAllocate(&record));
    featurePointFree(&record);
    EXPECT_EQ(record.points, nullptr);
}

} // namespace
