// Shared helpers of the emulation's tests: test data staged under a test's own root, bounded waits,
// running an outside reader.
#pragma once

#include <fixtures/TempRoot.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace avsim_test {

// Links the build's test data into <root>/usr/share/orvanta/TestData/, where the emulation looks.
inline std::filesystem::path stageTestData(const testing_support::TempRootGuard& root) {
    std::filesystem::path dir = root.sys("/usr/share/orvanta/TestData");
    std::filesystem::create_directories(dir);
    for (const char* name : {"VideoData.yuv", "AudioData.pcm"})
        std::filesystem::create_symlink(std::filesystem::path(AVSIM_TESTDATA_DIR) / name, dir / name);
    return dir;
}

// Waits for a condition with a generous guard; false only when the guard ran out.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::vector<unsigned char> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a command line (fixed program paths and test-made file names only) and returns its output.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

// Keeps the working directory for the test's duration (the data files are read from it).
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

} // namespace avsim_test
