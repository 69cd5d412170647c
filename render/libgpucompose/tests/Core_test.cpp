// The renderer core on test pictures (no card): the pass, the frame ids, the output ring and the
// texture lists, the thumbnails rendered by composition mode, and the still and logo memories.
// Pictures are checked against OpenCV (py/compare_resize.py).
#include "GlSupport.h"

#include "../J4IO/CmdIf.h"

#include <gpucompose/GPURenderer.h>

#include <j4sys_nap.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

using namespace gpucomposetest;
using GPURenderer::CCommandIf;
using Core = GPURenderer::GPURenderer;

const RenderObject::TransArgs kCut = {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0};

std::atomic<int> gNaps{0};
// The first pause of the pass under way, in nanoseconds (-1: none yet). A pass of the test-picture
// mode starts with its 12 ms pace; the pause that ends it (20 ms less the pass's own time) can be
// 12 ms too, so the pace is told by its place, not by its length.
std::atomic<long long> gFirstNapNs{-1};
int countNap(const struct timespec* d, void*) {
    ++gNaps;
    long long none = -1;
    gFirstNapNs.compare_exchange_strong(none, d->tv_sec * 1000000000LL + d->tv_nsec);
    return 0;
}

// The flat field of a test picture (away from the number drawn in) has the input's colour.
bool fieldColour(const std::vector<uint8_t>& rgba, int w, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t* p = &rgba[(static_cast<size_t>(5) * w + 5) * 4];
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
}

std::vector<uint8_t> readTexture(uint32_t tex, uint32_t w, uint32_t h) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

std::shared_ptr<GPURenderer::ImageWrapper> image(int w, int h, int pitchPix, uint8_t b, uint8_t g, uint8_t r,
                                                 uint8_t a, bool gradient = false) {
    std::shared_ptr<uint32_t[]> px(new uint32_t[static_cast<size_t>(pitchPix) * h]());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t gb = gradient ? static_cast<uint8_t>(x * 255 / (w - 1)) : b;
            const uint8_t gg = gradient ? static_cast<uint8_t>(y * 255 / (h - 1)) : g;
            px[static_cast<size_t>(y) * pitchPix + x] = gb | (gg << 8) | (r << 16) | (uint32_t(a) << 24);
        }
    return std::make_shared<GPURenderer::ImageWrapperDefault>(px, w, h, pitchPix * 4);
}

class CoreGl : public GlObjects {
protected:
    void SetUp() override {
        GlObjects::SetUp();
        const auto dst = tempRoot.prefix() / "share/orvanta/test_images";
        std::filesystem::create_directories(dst);
        for (const auto& e : std::filesystem::directory_iterator(GPUCOMPOSE_TEST_IMAGES))
            std::filesystem::copy_file(e.path(), dst / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // No card library: the core falls back to its test pictures.
        CCommandIf::setLibraryFactory([](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(); });
        gNaps = 0;
        gFirstNapNs = -1;
        j4sys_set_nap_hook(&countNap, nullptr);
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        CCommandIf::setLibraryFactory({});
        GlObjects::TearDown();
    }
    // Writes a read-back and runs the OpenCV comparison; returns its exit status.
    int compare(const std::vector<uint8_t>& rgba, int w, int h, const std::string& ref, const char* interp,
                int tol) {
        const auto raw = tempRoot.root() / "readback.rgba";
        std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(rgba.data()), rgba.size());
        const std::string cmd = std::string(PYTHON3) + " " + GPUCOMPOSE_PY + "/compare_resize.py " +
                                raw.string() + " " + std::to_string(w) + " " + std::to_string(h) + " " + ref +
                                " " + interp + " " + std::to_string(tol);
        FILE* p = popen(cmd.c_str(), "r");
        char out[64] = {};
        const size_t n = std::fread(out, 1, sizeof out - 1, p);
        const int status = pclose(p);
        std::printf("largest difference: %.*s", static_cast<int>(n), out);
        return status;
    }
    std::string imagePath(const char* name) const {
        return (tempRoot.prefix() / "share/orvanta/test_images" / name).string();
    }
};

TEST_F(CoreGl, TestPictureModeRendersTheInputsAndCountsFrames) {
    Core core(2);
    core.init();
    const auto lines = log.lines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const LoggedLine& l) {
                  return l.text.find("GPUR 300") != std::string::npos;
              }));
    EXPECT_TRUE(logged("GPUR 300: GPURenderer::initIO():AVIO board init error! => use still image"));
    EXPECT_FALSE(core.isIOBoard());
    EXPECT_FALSE(core.getProgramCompositionWithHardware());
    for (const auto& t : core.getIoTexture())
        EXPECT_EQ(static_cast<uint32_t>(GL_RGBA), t->getColFormat());

    // The controller's binding: video input 1 as the programme's background, cut on.
    auto& pgm = core.getPGMOutput()[Core::OUTPUT_PGM];
    for (int l = 0; l < 8; ++l)
        pgm->setRenderEnable(static_cast<PGMOutput::Layer>(l), false);
    pgm->setSrcTexture(PGMOutput::BGA, core.getInputVideo()[1]->getTexture());
    pgm->setWipeParam(PGMOutput::BGA, kCut);
    pgm->setRenderEnable(PGMOutput::BGA, true);
    for (int i = 0; i < 7; ++i)
        core.getThumbnailOutput()[i]->setSrcTexture(i < 6 ? core.getInputVideo()[i]->getTexture()
                                                          : core.getInputMovie()[0]->getTexture());

    // Each pass is paced by a 12 ms pause first (through the nap hook: nothing really slept).
    int paced = 0;
    for (int k = 0; k < 257; ++k) {
        ASSERT_EQ(k % 256, core.getFcnt());
        gFirstNapNs = -1;
        core.render();
        if (gFirstNapNs.load() == 12000000)
            ++paced;
    }
    EXPECT_EQ(1, core.getFcnt());
    EXPECT_EQ(257, paced);

    std::vector<unsigned> mon, thn;
    core.getTexIdGroups(mon, thn);
    ASSERT_EQ(5u, mon.size());
    ASSERT_EQ(10u, thn.size());
    EXPECT_EQ(0u, mon[2]);
    const int slot = core.getNextRdTexNum();
    EXPECT_EQ(pgm->getTgtTexture()->getGLTexID(slot), mon[0]);
    EXPECT_EQ(core.getPGMOutput()[Core::OUTPUT_PGM_THU_SIM]->getTgtTexture()->getGLTexID(slot),
              thn[GPURenderer::THN_PGM]);
    EXPECT_EQ(core.getPGMOutput()[Core::OUTPUT_CLN_THU_SIM]->getTgtTexture()->getGLTexID(slot),
              thn[GPURenderer::THN_CLEAN]);
    EXPECT_EQ(core.getPGMOutput()[Core::OUTPUT_NEXT_THU]->getTgtTexture()->getGLTexID(slot),
              thn[GPURenderer::THN_NEXT]);
    EXPECT_EQ(core.getThumbnailOutput()[0]->getTgtTexture()->getGLTexID(slot), thn[GPURenderer::THN_VIN_1]);

    EXPECT_EQ(0,
              compare(readTexture(mon[0], 640, 360), 640, 360, imagePath("IN_2_960x540.ppm"), "linear", 2));
    // Input thumbnail 0 shows video input 1's picture IN_1, thumbnail 5 IN_6.
    EXPECT_TRUE(fieldColour(readTexture(thn[GPURenderer::THN_VIN_1], 214, 120), 214, 200, 40, 40));
    EXPECT_TRUE(fieldColour(readTexture(thn[GPURenderer::THN_VIN_6], 214, 120), 214, 40, 170, 170));
    EXPECT_TRUE(fieldColour(readTexture(thn[GPURenderer::THN_MOVIE_IN_1], 214, 120), 214, 40, 170, 60))
        << "the movie input shows IN_2";
    // The board's two thumbnails were not rendered in GPU composition.
    const auto untouched =
        readTexture(core.getThumbnailOutput()[7]->getTgtTexture()->getGLTexID(slot), 214, 120);
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint8_t v) { return v == 0; }));

    core.setProgramCompositionWithHardware(true);
    core.getThumbnailOutput()[7]->setSrcTexture(core.getInputPgmClean()[0]->getTexture());
    core.render();
    core.getTexIdGroups(mon, thn);
    const int slot2 = core.getNextRdTexNum();
    EXPECT_EQ(core.getThumbnailOutput()[7]->getTgtTexture()->getGLTexID(slot2), thn[GPURenderer::THN_PGM]);
    EXPECT_EQ(core.getThumbnailOutput()[8]->getTgtTexture()->getGLTexID(slot2), thn[GPURenderer::THN_CLEAN]);
    // The programme picture's test image is IN_3.
    EXPECT_TRUE(fieldColour(readTexture(thn[GPURenderer::THN_PGM], 214, 120), 214, 50, 70, 200));
}

TEST_F(CoreGl, TheFirstTextureListsNameRingBufferZero) {
    Core core(3);
    core.init();
    std::vector<unsigned> mon, thn;
    core.getTexIdGroups(mon, thn);
    EXPECT_EQ(core.getPGMOutput()[Core::OUTPUT_PGM]->getTgtTexture()->getGLTexID(0), mon[0]);
    EXPECT_EQ(core.getPGMOutput()[Core::OUTPUT_NEXT]->getTgtTexture()->getGLTexID(0), mon[1]);
    EXPECT_EQ(0, core.getIndexFromMonitorEnum(GPURenderer::MON_INVALID));
    EXPECT_EQ(-1, core.getIndexFromThumbnailEnum(static_cast<GPURenderer::ThumbnailEnum>(10)));
    EXPECT_EQ(9, core.getIndexFromThumbnailEnum(GPURenderer::THN_VIN_6));
    EXPECT_STREQ("12603", getLibGPUComposeVersion());
}

// At the start each still, logo and signal generator picture is on the GPU only (the card's inputs keep
// their host buffers, which the card and the tracker use): the stills and logos hold their files'
// pictures as OpenCV reads them, in both physical images of each memory.
TEST_F(CoreGl, StartPicturesOfStillsAndLogosAreOnTheGpuOnly) {
    Core core(2);
    core.init();
    const struct {
        const char* what;
        std::vector<InputImage::Ptr>& list;
        size_t count;
        uint32_t size[2];
        std::vector<const char*> files; // picture i shows files[(i / 2) % files.size()]
    } lists[] = {{"still", core.getInputStill(), 16, {960, 540},
                  {"lower-third-halvern-1_960x540.png", "lower-third-halvern-2_960x540.png",
                   "lower-third-tokyo_960x540.png"}},
                 {"logo", core.getInputLogo(), 8, {160, 160}, {"logo_160x160.png", "logo_160x160-1.png"}}};
    for (const auto& l : lists) {
        ASSERT_EQ(l.count, l.list.size()) << l.what;
        for (size_t i = 0; i < l.list.size(); ++i) {
            const auto& t = l.list[i]->getTexture();
            const int w = static_cast<int>(l.size[0]), h = static_cast<int>(l.size[1]);
            EXPECT_EQ(nullptr, t->getHostBufPtr(0)) << l.what << " " << i;
            EXPECT_EQ(0, compare(readTexture(t->getGLTexID(0), l.size[0], l.size[1]), w, h,
                                 imagePath(l.files[(i / 2) % l.files.size()]), "area", 0))
                << l.what << " " << i;
        }
    }
    for (const auto& in : core.getInputSG())
        EXPECT_EQ(nullptr, in->getTexture()->getHostBufPtr(0));
    for (const auto& in : core.getInputVideo())
        for (uint32_t b = 0; b < in->getTexture()->getNumBuffers(); ++b)
            EXPECT_NE(nullptr, in->getTexture()->getHostBufPtr(b));
}

TEST_F(CoreGl, StillMemoriesUploadIntoTheOtherPhysicalImage) {
    Core core(2);
    core.init();
    EXPECT_EQ(0, core.getStillImagePhysicalId(0));
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        core.setStillImage(0, image(960, 540, 960, 10, 20, 30, 255));
        core.render();
        seen.push_back(core.getStillImagePhysicalId(0));
    }
    EXPECT_EQ((std::vector<int>{1, 0, 1}), seen);

    // Two images before a pass: only the second is uploaded.
    auto first = image(960, 540, 960, 200, 0, 0, 255);
    std::weak_ptr<GPURenderer::ImageWrapper> firstWeak = first;
    core.setStillImage(2, first);
    first.reset();
    core.setStillImage(2, image(960, 540, 960, 0, 0, 200, 255, true));
    EXPECT_TRUE(firstWeak.expired()) << "the first image went with the caller's pointer";
    core.render();
    const int phy = core.getStillImagePhysicalId(2);
    EXPECT_EQ(5, phy);
    const auto tex = readTexture(core.getInputStill()[phy]->getTexture()->getGLTexID(0), 960, 540);
    EXPECT_EQ(200, tex[0]) << "red of the second image (read back as red, green, blue, alpha)";
    // Its thumbnail was drawn again (INTER_AREA of the gradient, within 3).
    const auto raw = tempRoot.root() / "still.bgra";
    {
        auto again = image(960, 540, 960, 0, 0, 200, 255, true);
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(again->getImagePtr()), 960 * 540 * 4);
    }
    EXPECT_EQ(
        0, compare(readTexture(core.getStillThumbnailOutput()[phy]->getTgtTexture()->getGLTexID(0), 214, 120),
                   214, 120, "bgra:960x540:" + raw.string(), "area", 3));

    // Refused: a pitch of 3844, memory 8, an empty pointer.
    core.setStillImage(1, image(960, 540, 961, 1, 2, 3, 255));
    core.setStillImage(8, image(960, 540, 960, 1, 2, 3, 255));
    core.setStillImage(1, nullptr);
    gNaps = 0;
    EXPECT_TRUE(core.waitStillAndLogoReady());
    EXPECT_EQ(0, gNaps.load()) << "ready at once: no pause";

    EXPECT_EQ(-1, core.getStillImagePhysicalId(8));
    EXPECT_EQ(-1, core.updateStillImagePhysicalId(-1));
    EXPECT_EQ(-1, core.getLogoImagePhysicalId(4));
    EXPECT_EQ(-1, core.updateLogoImagePhysicalId(4));
    EXPECT_TRUE(logged("GPUR 404: GPURenderer::getStillImagePhysicalId(): Error!: logicId=8 out of range"));
    EXPECT_TRUE(
        logged("GPUR 402: GPURenderer::updateStillImagePhysicalId(): Error!: logicId=-1 out of range"));
    EXPECT_TRUE(logged("GPUR 405: GPURenderer::getLogoImagePhysicalId(): Error!: logicId=4 out of range"));
    EXPECT_TRUE(logged("GPUR 403: GPURenderer::updateLogoImagePhysicalId(): Error!: logicId=4 out of range"));
}

TEST_F(CoreGl, LogosAndAFailedUploadKeepsThePhysicalImage) {
    Core core(2);
    core.init();
    core.setLogoImage(3, image(160, 160, 160, 1, 2, 3, 128));
    core.render();
    EXPECT_EQ(7, core.getLogoImagePhysicalId(3));
    // A picture of the wrong size reaching the upload: logged, the memory stays where it was.
    core.copyStillImageToGLTex(4, image(480, 270, 480, 1, 2, 3, 255));
    EXPECT_TRUE(logged("GPUR 400: GPURenderer::copyStillImageToGLTex: buffer dimension error! width=960, "
                       "height=540, pitch=3840 => Not supported!"));
    EXPECT_EQ(8, core.getStillImagePhysicalId(4));
    core.copyLogoImageToGLTex(0, image(80, 80, 80, 1, 2, 3, 255));
    EXPECT_TRUE(logged("GPUR 401: GPURenderer::copyLogoImageToGLTex"));
    EXPECT_EQ(0, core.getLogoImagePhysicalId(0));
}

TEST_F(CoreGl, WaitingForPendingImagesGivesUpAfterAHundredAndOnePauses) {
    Core core(2);
    core.init();
    auto black = core.getBlackTransparentStill();
    EXPECT_EQ(black, core.getBlackTransparentStill()) << "one shared black image";
    EXPECT_EQ(0, black->getImagePtr()[0]);
    core.setLogoImage(0, image(160, 160, 160, 1, 2, 3, 4));
    gNaps = 0;
    EXPECT_FALSE(core.waitStillAndLogoReady());
    EXPECT_EQ(101, gNaps.load());
}

TEST_F(CoreGl, SourceIndexMinusOneAfterTheWrapPicksTheBufferOf255) {
    Core core(2);
    core.init();
    // Video input 1's second buffer gets its own colour: odd source indexes show it.
    const auto& tex = core.getInputVideo()[1]->getTexture();
    for (uint32_t y = 0; y < 540; ++y) {
        uint8_t* row = tex->getAddress(1) + static_cast<size_t>(y) * tex->getPitch();
        for (uint32_t x = 0; x < 960; ++x) {
            row[x * 4] = 250, row[x * 4 + 1] = 250, row[x * 4 + 2] = 0, row[x * 4 + 3] = 255;
        }
    }
    auto& pgm = core.getPGMOutput()[Core::OUTPUT_PGM];
    for (int l = 0; l < 8; ++l)
        pgm->setRenderEnable(static_cast<PGMOutput::Layer>(l), false);
    pgm->setSrcTexture(PGMOutput::BGA, tex);
    pgm->setWipeParam(PGMOutput::BGA, kCut);
    pgm->setRenderEnable(PGMOutput::BGA, true);
    auto shown = [&] {
        std::vector<unsigned> mon, thn;
        core.getTexIdGroups(mon, thn);
        return readTexture(mon[0], 640, 360);
    };
    const auto isMarked = [](const std::vector<uint8_t>& p) { return fieldColour(p, 640, 250, 250, 0); };
    const auto isIn2 = [](const std::vector<uint8_t>& p) { return fieldColour(p, 640, 40, 170, 60); };
    // Pass p draws source index p - 1 (frame ids 0 .. 255, then 0 again); the marked host buffer reaches
    // its texture with the upload of pass 1.
    for (int p = 0; p < 258; ++p) {
        core.render();
        if (p == 256) {
            EXPECT_TRUE(isMarked(shown())) << "pass " << p << ": index -1 is buffer 1, as 255";
        } else if (p == 255 || p == 257 || p == 1) {
            EXPECT_TRUE(isIn2(shown())) << "pass " << p;
        } else if (p == 2) {
            EXPECT_TRUE(isMarked(shown())) << "pass " << p;
        }
    }
}

TEST_F(CoreGl, AReaderThreadNeverGetsTheSlotBeingRendered) {
    Core core(2);
    core.init();
    std::atomic<bool> done{false};
    std::atomic<long> reads{0}, clashes{0};
    std::thread reader([&] {
        std::vector<unsigned> mon, thn;
        const auto& target = core.getPGMOutput()[Core::OUTPUT_PGM]->getTgtTexture();
        while (!done.load()) {
            core.getTexIdGroups(mon, thn);
            int slot = -1;
            for (uint32_t i = 0; i < 4; ++i)
                if (target->getGLTexID(i) == mon[0])
                    slot = static_cast<int>(i);
            // While the reader holds its slot, no pass renders into it.
            for (int k = 0; k < 50; ++k)
                if (core.getRenderingSlot() == slot)
                    ++clashes;
            ++reads;
        }
    });
#if defined(__SANITIZE_THREAD__)
    const int passes = 1000; // ten times slower under the thread sanitizer: fewer passes, same check
#else
    const int passes = 10000;
#endif
    for (int p = 0; p < passes; ++p)
        core.render();
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(0, clashes.load());
    EXPECT_EQ(-1, core.getRenderingSlot());
}

TEST_F(CoreGl, TheTrackerGetsTheInputBuffersAndItsResultsReachTheNextOutput) {
    Core core(2);
    testing::internal::CaptureStdout();
    core.init();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("called 000\ncalled 001\ncalled 002\n"));
    EXPECT_FALSE(logged("PBO is not supported for PTZTracker"));

    const auto& param = core.getPTZTrackerInitParam();
    EXPECT_EQ(960, param.width);
    EXPECT_EQ(540, param.height);
    EXPECT_EQ(3840, param.pitch);
    EXPECT_EQ(4, param.bytePerPix);
    const auto& io = core.getIoTexture();
    ASSERT_EQ((std::vector<void*>{io[5]->getAddress(0), io[5]->getAddress(1)}), param.inBuf);
    ASSERT_EQ(6u, param.inBufArry.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ((std::vector<void*>{io[i]->getAddress(0), io[i]->getAddress(1)}), param.inBufArry[i]) << i;

    // Until the tracker runs no result reaches the box.
    const auto box = [&] {
        return core.getPGMOutput()[Core::OUTPUT_NEXT]->getBg()->getPtzBox()->getBox()->getBoxParam();
    };
    const auto grey = [](const RenderObjectBox::BoxParam& p) {
        return std::abs(p.line.r - 0.7019608f) < 1e-6f && p.border.lineWidth == 4.0f;
    };
    for (int k = 0; k < 3; ++k)
        core.render();
    EXPECT_FALSE(box().enable);
    EXPECT_FALSE(grey(box()));

    // With the tracker's thread running each pass's frame comes back as a result: the target box of the
    // NEXT output gets the ready status's grey and its black border.
    auto tracking = PtzTracker::IAutoTracking::createInstance();
    ASSERT_TRUE(tracking->initSetOffThread());
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!grey(box()) && std::chrono::steady_clock::now() < guard)
        core.render();
    const auto b = box();
    EXPECT_TRUE(grey(b));
    EXPECT_TRUE(b.isBorder);
    EXPECT_FALSE(b.enable) << "the ready tracker shows nothing";
    EXPECT_TRUE(tracking->shutdown());
}

TEST_F(CoreGl, ForcedPixelBuffersShowTheSameTestPictures) {
    Core::setForcePBO(true);
    Core core(2);
    core.init();
    Core::setForcePBO(false);
    EXPECT_TRUE(core.isUsePBO());
    EXPECT_TRUE(logged("GPURenderer::initPTZTracker():PBO is not supported for PTZTracker input buffer!"));
    auto& pgm = core.getPGMOutput()[Core::OUTPUT_PGM];
    for (int l = 0; l < 8; ++l)
        pgm->setRenderEnable(static_cast<PGMOutput::Layer>(l), false);
    pgm->setSrcTexture(PGMOutput::BGA, core.getInputVideo()[1]->getTexture());
    pgm->setWipeParam(PGMOutput::BGA, kCut);
    pgm->setRenderEnable(PGMOutput::BGA, true);
    for (int k = 0; k < 3; ++k)
        core.render();
    std::vector<unsigned> mon, thn;
    core.getTexIdGroups(mon, thn);
    EXPECT_EQ(0,
              compare(readTexture(mon[0], 640, 360), 640, 360, imagePath("IN_2_960x540.ppm"), "linear", 2));
}

} // namespace
