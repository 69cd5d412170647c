// Seeded mutations of a valid PNG and PPM, read a fixed number of times into small textures: no
// crash, no read outside the buffers, and (with ASAN_OPTIONS=max_allocation_size_mb=64 in the
// sanitizer build) no allocation sized by a claimed size the bytes cannot fill.
#include "GlTestSupport.h"
#include "ImageWriters.h"

#include <fwqor/PngFile.h>
#include <fwqor/PpmFile.h>
#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include <random>

namespace {

using namespace fwqortest;

// Damages the bytes of a small valid picture again and again, writes each result to one file, and
// hands that file to the size query and to the fills of two ready-made textures. Both tests share
// run() and differ only in their seed bytes and file name. The generator starts from a fixed
// number, so in the same build a failing round comes back at the same i. Results of the fills are
// not looked at: a refusal is as good an outcome as a picture.
constexpr int kIterations = 1500;

std::string mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    // A cut at position 0 empties the string, and rng() % s.size() would then divide by zero, so
    // the edits end there.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 5) {
        case 0:
            s[at] = static_cast<char>(rng());
            break;
        case 1:
            s[at] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 2:
            s.resize(at);
            break;
        case 3:
            s.insert(at, std::string(1 + rng() % 16, static_cast<char>(rng())));
            break;
        default: {
            // a size field turned into a large number
            const char digits[] = "99999";
            // Overwrites in place, so later bytes keep their offsets. In a 20-byte string position
            // 14 is the last one accepted, as 15 + 5 is not below 20.
            if (at + 5 < s.size())
                s.replace(at, 5, digits);
            break;
        }
        }
    }
    return s;
}

class ReaderFuzz : public GlTest {
protected:
    void run(const std::string& seed, const std::string& name) {
        std::mt19937 rng(20240611u);
        Texture::TexArgs a;
        Texture::setDefaultValue(a);
        a.width = 16;
        a.height = 8;
        a.pitchInPix = 16;
        a.numBuffers = 2;
        Texture progressive(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), a);
        a.isInterlaced = true;
        a.isFp16 = true;
        Texture fields(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), a);
        const std::string file = (tempRoot.root() / name).string();
        for (int i = 0; i < kIterations; ++i) {
            testing_support::TempRootGuard::writeFile(file, mutate(seed, rng));
            uint32_t w = 0, h = 0, bpc = 0;
            if (VideoTestImage::getWidthHeightFromFile(file, &w, &h, &bpc) == 0) {
                ASSERT_GE(w, 1u);
                ASSERT_LE(w, 16384u);
                ASSERT_GE(h, 1u);
                ASSERT_LE(h, 16384u);
            }
            // The fills run even when the size query refused the file, so they have to cope with a
            // bad header on their own.
            VideoTestImage::fillTextureFile(file, &progressive, i, 2, 0, false);
            VideoTestImage::fillTextureFile(file, &fields, i, i & 1, 0, true);
        }
    }
};

TEST_F(ReaderFuzz, MutatedPpmFiles) {
    run(ppmBytes(16, 8, positionPixels(16, 8, 3), "255", true), "fuzz.ppm");
}

TEST_F(ReaderFuzz, MutatedPngFiles) {
    const std::string seed = (tempRoot.root() / "seed.png").string();
    ASSERT_TRUE(writePng(seed, 16, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, positionPixels(16, 8, 4)));
    run(testing_support::TempRootGuard::readFile(seed), "fuzz.png");
}

} // namespace
