#include <benchfigure/Processors.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace benchfigure {

namespace {

// Idle ticks (idle and waiting for I/O) of every processor /proc/stat lists.
std::map<int, unsigned long long> idleTicks() {
    std::map<int, unsigned long long> idle;
    std::ifstream in("/proc/stat");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        std::istringstream words(line.substr(3));
        int cpu = -1;
        unsigned long long user = 0, nice = 0, system = 0, idleT = 0, iowait = 0;
        if (words >> cpu >> user >> nice >> system >> idleT >> iowait)
            idle[cpu] = idleT + iowait;
    }
    return idle;
}

} // namespace

std::vector<int> quietProcessors(int n, double seconds) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return {};
    const auto before = idleTicks();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = idleTicks();
    std::vector<std::pair<unsigned long long, int>> byIdle;
    for (const auto& [cpu, ticks] : after) {
        auto was = before.find(cpu);
        if (cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed) && was != before.end())
            byIdle.emplace_back(ticks - was->second, cpu);
    }
    // Most idle first; among equals the lower number.
    std::sort(byIdle.begin(), byIdle.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<int> chosen;
    for (const auto& entry : byIdle)
        if (static_cast<int>(chosen.size()) < n)
            chosen.push_back(entry.second);
    return chosen;
}

std::string holdOnQuietProcessors(int n) {
    const std::vector<int> cpus = quietProcessors(n);
    if (cpus.empty())
        return "processors: the machine's list could not be read; the run is not held on any";
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string names;
    for (int cpu : cpus) {
        CPU_SET(cpu, &set);
        names += (names.empty() ? "" : ",") + std::to_string(cpu);
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        return "processors: holding the run on " + names + " was refused; the run is not held on any";
    char over[32];
    std::snprintf(over, sizeof over, "%.1f", kLookSeconds);
    return "processors: every process of the run held on " + names + " (the least busy over " + over + " s)";
}

} // namespace benchfigure
