// Shared pieces of the append tool parts' tests: a temporary folder for dat files and the files they
// name, WAVE files made by Python's wave module, and the text of a failure.
#pragma once

#include <fixtures/mxf/KitTestSupport.h>

#include <mxfsplice/DataSource.h>

#include <fixtures/TempRoot.h>

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace splicetest {

using kittest::runProgram;

std::string const Fixtures = MXFSPLICE_FIXTURES;
std::string const Python = MXFSPLICE_PYTHON;

// The text a call fails with, or "" when it does not fail.
template <class F> std::string failureOf(F&& f) {
    try {
        f();
    } catch (std::exception const& e) {
        return e.what();
    }
    return "";
}

inline std::string assertion(std::string const& condition) {
    return "assertion failure: " + condition;
}

// A folder of its own under the test's temporary root.
class Workspace {
public:
    Workspace() : dir_((root_.root() / "work").string()) { std::filesystem::create_directories(dir_); }

    std::string path(std::string const& name) const { return dir_ + "/" + name; }
    std::string const& dir() const { return dir_; }

    std::string write(std::string const& name, std::string const& bytes) const {
        testing_support::TempRootGuard::writeFile(path(name), bytes);
        return path(name);
    }
    std::string read(std::string const& name) const {
        return testing_support::TempRootGuard::readFile(path(name));
    }

    // A PCM WAVE file written by Python's wave module; the samples count up from 0 as little-endian
    // numbers of the given width, so what a test reads back can be told apart.
    std::string wave(std::string const& name, int channels, int bytesPerSample, int rate, int frames) const {
        std::string const script = "import sys, wave\n"
                                   "w = wave.open(sys.argv[1], 'wb')\n"
                                   "w.setnchannels(int(sys.argv[2])); w.setsampwidth(int(sys.argv[3]))\n"
                                   "w.setframerate(int(sys.argv[4]))\n"
                                   "n = int(sys.argv[5]) * int(sys.argv[2]); s = int(sys.argv[3])\n"
                                   "w.writeframes(b''.join((i % 65536).to_bytes(2, 'little') + bytes(s - 2)"
                                   " if s >= 2 else bytes([i % 256]) for i in range(n)))\n"
                                   "w.close()\n";
        int status = -1;
        runProgram({Python, "-c", script, path(name), std::to_string(channels),
                    std::to_string(bytesPerSample), std::to_string(rate), std::to_string(frames)},
                   &status, true);
        EXPECT_EQ(status, 0) << "python wave " << name;
        return path(name);
    }

    // A mono 16-bit 48 kHz sine WAVE file written by Python's wave module.
    std::string sine(std::string const& name, int frequency, int frames) const {
        std::string const script =
            "import math, struct, sys, wave\n"
            "w = wave.open(sys.argv[1], 'wb')\n"
            "w.setnchannels(1); w.setsampwidth(2); w.setframerate(48000)\n"
            "f = int(sys.argv[2])\n"
            "w.writeframes(b''.join(struct.pack('<h', int(12000 * math.sin(2 * math.pi * f"
            " * i / 48000))) for i in range(int(sys.argv[3]))))\n"
            "w.close()\n";
        int status = -1;
        runProgram({Python, "-c", script, path(name), std::to_string(frequency), std::to_string(frames)},
                   &status, true);
        EXPECT_EQ(status, 0) << "python sine " << name;
        return path(name);
    }

    boost::shared_ptr<DataSource> source(std::string const& dat, bool verbose = false) const {
        WTQXProductIdentification id;
        id.productName = L"tests";
        return boost::make_shared<DataSource>(id, true, path(dat), verbose, false);
    }

private:
    testing_support::TempRootGuard root_;
    std::string dir_;
};

} // namespace splicetest
