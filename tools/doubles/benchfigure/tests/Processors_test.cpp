// The processors a benchmark is held on are among those it may use, however many it asks for.
#include <benchfigure/Processors.h>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <thread>

namespace {

std::vector<int> allowedNow() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set))
            cpus.push_back(c);
    return cpus;
}

TEST(Processors, OnlyThoseTheProcessMayUseAreChosenAndHeld) {
    // In a thread of its own, so that the affinity it sets does not stay with the test program.
    std::thread([] {
        const std::vector<int> all = allowedNow();
        ASSERT_FALSE(all.empty());
        const std::vector<int> two(all.begin(), all.begin() + std::min<size_t>(2, all.size()));
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c : two)
            CPU_SET(c, &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        std::vector<int> chosen = benchfigure::quietProcessors(8, 0.05);
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, two);
        const std::string line = benchfigure::holdOnQuietProcessors(1);
        const std::vector<int> held = allowedNow();
        ASSERT_EQ(held.size(), 1u) << line;
        EXPECT_NE(std::find(two.begin(), two.end(), held[0]), two.end());
        EXPECT_NE(line.find("held on " + std::to_string(held[0]) + " "), std::string::npos) << line;
    }).join();
}

} // namespace
