// ramp's pictures on memory framebuffers of the layouts the unit has, compared with a numpy rendering
// of the same pictures within the device's size; the program's own device errors and command line.
#include "DiagTest.h"
#include "RampDraw.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// One framebuffer format. Each colour is given as offset, length and msb_right, so red {11, 5, 0}
// fills bits 11 to 15 of a 16-bit pixel.
struct Layout {
    const char* name;
    unsigned bits, xres, yres;
    fb_bitfield r, g, b;
};

const Layout kLayouts[] = {
    {"32 bits 1920x1080", 32, 1920, 1080, {16, 8, 0}, {8, 8, 0}, {0, 8, 0}},
    {"16 bits 1920x1080", 16, 1920, 1080, {11, 5, 0}, {5, 6, 0}, {0, 5, 0}},
    {"32 bits 1280x768", 32, 1280, 768, {16, 8, 0}, {8, 8, 0}, {0, 8, 0}},
};

// Each name goes both to pattern_of and to the reference script, so a new one must be known to
// both.
const char* const kPatterns[] = {"ramp", "cb", "white", "black", "ok", "ng"};

class RampPicture : public testing_support::TempRoot {};

TEST_F(RampPicture, EqualsTheReferenceWithinTheDevice) {
    for (const auto& l : kLayouts) {
        for (const char* name : kPatterns) {
            SCOPED_TRACE(std::string(l.name) + " " + name);
            fb_var_screeninfo var{};
            var.bits_per_pixel = l.bits;
            // The virtual size equals the visible one, so there is no hidden area to the side or
            // below.
            var.xres = var.xres_virtual = l.xres;
            var.yres = var.yres_virtual = l.yres;
            var.red = l.r;
            var.green = l.g;
            var.blue = l.b;
            fb_fix_screeninfo fix{};
            // Rows are packed: 1920 * 1080 * 4 = 8294400 bytes for the first layout.
            // fix.line_length stays zero, while the reference is told a row of xres times the
            // bytes per pixel, 7680 here.
            fix.smem_len = l.xres * l.yres * (l.bits / 8);
            // Exactly the mapping's length: the sanitizer build sees any write past it.
            std::unique_ptr<uint8_t[]> mem(new uint8_t[fix.smem_len]);
            // A fill that is neither black nor white. On zeroed memory a black picture would match
            // even if nothing had been drawn.
            memset(mem.get(), 0xA5, fix.smem_len);
            ramp::Pattern p;
            ASSERT_TRUE(ramp::pattern_of(name, &p));
            ramp::draw(ramp::frame_of(mem.get(), fix, var), p);
            auto file = tempRoot.root() / "fb.raw";
            // The stream is a temporary, closed at the end of this statement, so the whole picture
            // is on disk before the script reads it.
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(mem.get()), fix.smem_len);
            std::string out;
            // The script takes its arguments by position: pattern, bytes per pixel, width, height,
            // bytes per row, total bytes, then offset and length of red, green and blue, and the
            // file last.
            int st = diagtest::run({PYTHON3, RAMP_REFERENCE, name, std::to_string(l.bits / 8),
                                    std::to_string(l.xres), std::to_string(l.yres),
                                    std::to_string(l.xres * (l.bits / 8)), std::to_string(fix.smem_len),
                                    std::to_string(l.r.offset), std::to_string(l.r.length),
                                    std::to_string(l.g.offset), std::to_string(l.g.length),
                                    std::to_string(l.b.offset), std::to_string(l.b.length), file.string()},
                                   &out);
            EXPECT_EQ(0, st) << out;
        }
    }
}

TEST(RampPatterns, Names) {
    ramp::Pattern p;
    EXPECT_TRUE(ramp::pattern_of("ok", &p));
    EXPECT_EQ(ramp::Pattern::Ok, p);
    // Names are matched with their case, and an empty one is no pattern.
    EXPECT_FALSE(ramp::pattern_of("OK", &p));
    EXPECT_FALSE(ramp::pattern_of("", &p));
}

class RampProgram : public testing_support::TempRoot {
protected:
    // The programs started by the tests inherit this variable, which makes them look for dev/fb0
    // under the temporary root. It belongs to the whole process, so TearDown must remove it before
    // other tests run.
    void SetUp() override { setenv("J4SYS_LIVE_ROOT", tempRoot.root().c_str(), 1); }
    void TearDown() override { unsetenv("J4SYS_LIVE_ROOT"); }
};

TEST_F(RampProgram, MissingDevice) {
    std::string out;
    EXPECT_EQ(1, diagtest::run({RAMP_EXE, "-p", "cb"}, &out));
    EXPECT_EQ("# cannot open " + (tempRoot.root() / "dev/fb0").string() + "\n", out);
}

TEST_F(RampProgram, FileThatIsNoFramebuffer) {
    // An ordinary file can be opened but does not answer framebuffer requests, so the run gets
    // past the open and fails at the next stage.
    testing_support::TempRootGuard::writeFile(tempRoot.root() / "dev/fb0", std::string(64, '\0'));
    std::string out;
    EXPECT_EQ(1, diagtest::run({RAMP_EXE}, &out));
    EXPECT_EQ("# cannot get fix screnninfo\n", out);
}

TEST_F(RampProgram, CommandLine) {
    // An unknown option with a value, an unknown pattern, an unknown option alone and a stray
    // word.
    const std::vector<std::vector<std::string>> bad = {{"-t", "5"}, {"-p", "bars"}, {"-x"}, {"extra"}};
    for (const auto& args : bad) {
        std::vector<std::string> argv = {RAMP_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string out;
        EXPECT_EQ(1, diagtest::run(argv, &out)) << args[0];
        // The whole output is compared. This root has no dev/fb0, so opening the device before
        // checking the arguments would show a different message.
        EXPECT_EQ(
            "usage: ramp [-d <device>] [-ramp] [-color]\n       -ramp  ramp\n       -color 75 color bar\n",
            out);
    }
}

} // namespace
