// The timing recorder on its own: step rows for every mark (read back as plain CSV), an index beyond
// the 16 columns recording nothing, the rows after switching on starting from the last marks, the
// file made only when recording is first switched on,
// and the field waits of the benchmark threads.
#include <cardcmd/Benchmark.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Row = std::vector<unsigned long long>;

std::vector<Row> rows(const std::string& path) {
    std::vector<Row> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_EQ(", ", line.substr(line.size() - 2)) << "every field ends with a comma and a blank";
        Row r;
        std::stringstream fields(line);
        std::string f;
        while (std::getline(fields, f, ','))
            if (f.find_first_not_of(' ') != std::string::npos)
                r.push_back(std::stoull(f));
        out.push_back(r);
    }
    return out;
}

Row marks(std::initializer_list<std::pair<int, int>> set) {
    Row r(16, 0);
    for (auto& s : set)
        r[static_cast<size_t>(s.first)] = static_cast<unsigned long long>(s.second);
    return r;
}

Row tail(const Row& r) {
    return Row(r.begin() + 1, r.end());
}

class Recorder : public testing_support::TempRoot {
protected:
    std::string file() const { return (tempRoot.root() / "rec.csv").string(); }
};

TEST_F(Recorder, MarksBecomeStepRows) {
    {
        CBenchmark b(file().c_str());
        EXPECT_FALSE(std::filesystem::exists(file())) << "no file before recording is switched on";
        b.SetEnable(true);
        EXPECT_EQ(0, b.Mark(4, 1));
        EXPECT_EQ(0, b.Mark(4, 0));
        EXPECT_EQ(-1, b.Mark(16, 1));
        EXPECT_EQ(0, b.Mark(15, 300)); // eight bits of the value are kept
    }
    const auto r = rows(file());
    ASSERT_EQ(6u, r.size());
    for (const auto& row : r)
        ASSERT_EQ(17u, row.size());
    EXPECT_EQ(0u, r[0][0]);
    EXPECT_EQ(1u, r[1][0]);
    EXPECT_EQ(marks({}), tail(r[0]));
    EXPECT_EQ(marks({{4, 1}}), tail(r[1]));
    EXPECT_EQ(marks({{4, 1}}), tail(r[2]));
    EXPECT_EQ(marks({}), tail(r[3]));
    EXPECT_EQ(marks({}), tail(r[4]));
    EXPECT_EQ(marks({{15, 300 & 255}}), tail(r[5]));
    for (size_t i = 1; i < r.size(); i += 2)
        EXPECT_EQ(r[i - 1][0] + 1, r[i][0]);
}

TEST_F(Recorder, RowsAfterSwitchingOnStartFromTheLastMarks) {
    {
        CBenchmark b(file().c_str());
        b.Mark(5, 1);
        b.Mark(6, 1);
        b.SetEnable(true);
        b.Mark(7, 1);
    }
    const auto r = rows(file());
    ASSERT_LE(2u, r.size());
    // The last record is written as a step from the marks before it, whatever was written of those.
    EXPECT_EQ(marks({{5, 1}, {6, 1}}), tail(r[r.size() - 2]));
    EXPECT_EQ(marks({{5, 1}, {6, 1}, {7, 1}}), tail(r.back()));
}

TEST_F(Recorder, FieldWaitsEndWithASyncOfTheirParityOrWhenRecordingStops) {
    CBenchmark b(file().c_str());
    b.SetEnable(true);
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        EXPECT_FALSE(b.WaitField(1));
        done = true;
    });
    // The count the waiter started from is not known here: second fields go on until it is woken.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < guard) {
        b.CountField(3);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_TRUE(done);
    std::thread stopped([&] { EXPECT_TRUE(b.WaitField(0)); });
    b.SetEnable(false);
    stopped.join();
}

} // namespace
