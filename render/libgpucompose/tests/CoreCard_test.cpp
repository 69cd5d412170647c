// The renderer core on the in-memory card: channels opened in the card's BGRA and a refused one on its
// test picture, scripted frames travelling from the card through the input textures to the input
// thumbnails (host buffers or pixel buffers, same pictures), a channel without a host buffer, the
// tracker's copy of the tracked input on the pixel-buffer path, and destruction with the card's
// threads stopped first.
#include "CardSupport.h"
#include "GlSupport.h"

#include "../J4IO/CmdIf.h"

#include <gpucompose/GPURenderer.h>

#include <fake_avio/FakeAvio.h>
#include <j4sys_nap.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>

namespace {

using namespace gpucomposetest;
using card_support::countLines;
using card_support::holds;
using card_support::waitFor;
using GPURenderer::CCommandIf;
using Core = GPURenderer::GPURenderer;
using fake_avio::FakeAvio;

constexpr int NUM_CH = 9;
constexpr int AVIO_MOVIE_CH = 8;
struct ChannelRow {
    const char* board;
    int row;
};
const ChannelRow kChannel[NUM_CH] = {{"512", 1}, {"512", 2}, {"511", 1}, {"511", 2}, {"510", 1},
                                     {"510", 2}, {"ZQM", 4}, {"ZQM", 5}, {"ZQM", 6}};

_J4AvioResource zqmRow(uint8_t index, uint32_t capability) {
    _J4AvioResource r{};
    r.deviceId = J4AvioBoardWord(J4AVIO_DEVICE_ZQM52);
    r.index = index;
    r.resourceType = J4RSC_TYPE_VIDEO;
    r.portNumber = 1;
    r.direction = 1;
    r.capability = capability;
    std::snprintf(r.name, sizeof r.name, "ZQM52_IN%d", index);
    return r;
}

int skipNap(const struct timespec*, void*) {
    return 0;
}

// The card's receive workers take a context that shares the test thread's objects, as the main
// panel's I/O callback gives them.
void makeIoContextCurrent(void*) {
    thread_local std::unique_ptr<xvfb::GlContext> context;
    if (!context)
        context = xvfb::GlContext::shared();
    if (context)
        context->makeCurrent();
}

// The core with the pixel-buffer returns counted (a fetch is complete when its buffer is unmapped) and
// the input-texture table reachable.
class CountingCore : public Core {
public:
    using Core::Core;
    ~CountingCore() override = default;
    void unmapPbo(int ch, int id) override {
        Core::unmapPbo(ch, id);
        ++mUnmaps[ch];
    }
    int unmaps(int ch) const { return mUnmaps[ch].load(); }
    void filledBuffer(int ch, int id, bool stored) override {
        Core::filledBuffer(ch, id, stored);
        ++mFilled[ch];
    }
    // Fetches of channel ch handed over to the render thread.
    int filled(int ch) const { return mFilled[ch].load(); }
    std::vector<Texture::Ptr>& io() { return ioTextures(); }

private:
    std::atomic<int> mUnmaps[NUM_CH] = {};
    std::atomic<int> mFilled[NUM_CH] = {};
};

std::vector<uint8_t> readTexture(uint32_t tex, uint32_t w, uint32_t h, GLenum format = GL_RGBA) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

class CoreCard : public GlObjects {
protected:
    void SetUp() override {
        GlObjects::SetUp();
        if (IsSkipped())
            return;
        const auto dst = tempRoot.prefix() / "share/orvanta/test_images";
        std::filesystem::create_directories(dst);
        for (const auto& e : std::filesystem::directory_iterator(GPUCOMPOSE_TEST_IMAGES))
            std::filesystem::copy_file(e.path(), dst / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        card.rows().push_back(zqmRow(4, J4RSC_PGMGUI));
        card.rows().push_back(zqmRow(5, J4RSC_CLEANGUI));
        card.rows().push_back(zqmRow(6, J4RSC_HPSGUI));
        CCommandIf::setLibraryFactory([this](int) { return card.library(); });
        j4sys_set_nap_hook(&skipNap, nullptr);
    }
    void TearDown() override {
        core.reset();
        Core::setForcePBO(false);
        j4sys_set_nap_hook(nullptr, nullptr);
        CCommandIf::setLibraryFactory({});
        GlObjects::TearDown();
    }

    // Builds the core on the card and binds the input thumbnails as the controller does.
    void start(bool pbo) {
        pbo_ = pbo;
        Core::setForcePBO(pbo);
        core = std::make_unique<CountingCore>(2);
        core->setCallbackMakeCurrentIo(&makeIoContextCurrent, nullptr);
        core->init();
        ASSERT_TRUE(core->isIOBoard());
        ASSERT_EQ(pbo, core->isUsePBO());
        ASSERT_TRUE(waitFor([&] { return card.vsyncRegistrations() == 1; }));
        ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 002: BbInOutRx") == 2; }));
        card.scriptPictures(true);
        for (int i = 0; i < 6; ++i)
            core->getThumbnailOutput()[i]->setSrcTexture(core->getInputVideo()[i]->getTexture());
        core->getThumbnailOutput()[6]->setSrcTexture(core->getInputMovie()[0]->getTexture());
        core->getThumbnailOutput()[7]->setSrcTexture(core->getInputPgmClean()[0]->getTexture());
        core->getThumbnailOutput()[8]->setSrcTexture(core->getInputPgmClean()[1]->getTexture());
    }

    // The core on the card as the emulation reports itself: only the movie picture is taken, and the
    // passes keep a pace of their own (no frame sync).
    void startOnEmulation(bool pbo) {
        pbo_ = pbo;
        card.reportEmulation(true);
        Core::setForcePBO(pbo);
        core = std::make_unique<CountingCore>(2);
        core->setCallbackMakeCurrentIo(&makeIoContextCurrent, nullptr);
        core->init();
        ASSERT_FALSE(core->isIOBoard());
        ASSERT_TRUE(waitFor([&] { return card.vsyncRegistrations() == 1; }));
        ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 002: BbInOutRx") == 2; }));
        card.scriptPictures(true);
    }

    // One card frame: the first field wakes the pass, the second field has the opened channels fetch
    // the card's picture of this frame into the next buffer.
    // A fetch has ended when the worker has handed its buffer over (its last call into the core).
    void pass(const std::vector<bool>& open) {
        int calls[NUM_CH], unmaps[NUM_CH], filled[NUM_CH];
        for (int ch = 0; ch < NUM_CH; ++ch) {
            calls[ch] = card.rxDataCalls(kChannel[ch].board, kChannel[ch].row);
            unmaps[ch] = core->unmaps(ch);
            filled[ch] = core->filled(ch);
        }
        card.vsync(false);
        core->render();
        card.vsync(true);
        for (int ch = 0; ch < NUM_CH; ++ch)
            if (open[ch]) {
                EXPECT_TRUE(waitFor([&] {
                    return card.rxDataCalls(kChannel[ch].board, kChannel[ch].row) > calls[ch] &&
                           (!pbo_ || core->unmaps(ch) > unmaps[ch]) && core->filled(ch) > filled[ch];
                })) << "channel "
                    << ch;
            }
    }

    // The newest finished thumbnail of input channel ch.
    std::vector<uint8_t> thumbnail(int ch) {
        std::vector<unsigned> mon, thn;
        core->getTexIdGroups(mon, thn);
        const GPURenderer::ThumbnailEnum which[NUM_CH] = {
            GPURenderer::THN_VIN_1, GPURenderer::THN_VIN_2, GPURenderer::THN_VIN_3,
            GPURenderer::THN_VIN_4, GPURenderer::THN_VIN_5, GPURenderer::THN_VIN_6,
            GPURenderer::THN_PGM,   GPURenderer::THN_CLEAN, GPURenderer::THN_MOVIE_IN_1};
        return readTexture(thn[which[ch]], 214, 120);
    }

    // OpenCV's resize of a scripted card picture against a thumbnail; the exit status.
    int compareWithCard(const std::vector<uint8_t>& rgba, int ch, unsigned frame) {
        const bool clean = ch == 7;
        const auto picture = FakeAvio::scriptedPicture(kChannel[ch].board, kChannel[ch].row, frame, clean);
        const auto ref = tempRoot.root() / "card.bgra";
        const auto raw = tempRoot.root() / "thumbnail.rgba";
        std::ofstream(ref, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()),
                   static_cast<std::streamsize>(picture.size()));
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
        const std::string cmd = std::string(PYTHON3) + " " + GPUCOMPOSE_PY + "/compare_resize.py " +
                                raw.string() + " 214 120 bgra:" + (clean ? "480x270:" : "960x540:") +
                                ref.string() + " area 3";
        FILE* p = popen(cmd.c_str(), "r");
        char out[64] = {};
        const size_t n = std::fread(out, 1, sizeof out - 1, p);
        std::printf("channel %d frame %u: largest difference %.*s", ch, frame, static_cast<int>(n), out);
        return pclose(p);
    }

    FakeAvio card;
    std::unique_ptr<CountingCore> core;
    bool pbo_ = false;
};

// The flat field of a test picture (away from the number drawn in) has the input's colour.
bool fieldColour(const std::vector<uint8_t>& rgba, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t* p = &rgba[(static_cast<size_t>(5) * 214 + 5) * 4];
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
}

class CoreCardPaths : public CoreCard, public ::testing::WithParamInterface<bool> {};

TEST_P(CoreCardPaths, ScriptedFramesReachTheirThumbnailsOnePassAfterTheUpload) {
    // KRB-512's second port refuses HDMI: channel 1 stays on its test picture.
    for (auto& r : card.rows())
        if ((r.deviceId & 0xFFFF) == J4AVIO_DEVICE_KRB512 && r.portNumber == 2)
            r.capability = J4RSC_SDI;
    start(GetParam());
    EXPECT_FALSE(logged("GPUR 300"));
    EXPECT_TRUE(core->getProgramCompositionWithHardware()) << "the board composes the programme";
    for (int ch = 0; ch < NUM_CH; ++ch)
        EXPECT_EQ(ch == 1 ? static_cast<uint32_t>(GL_RGBA) : static_cast<uint32_t>(GL_BGRA),
                  core->getIoTexture()[ch]->getColFormat())
            << ch;

    std::vector<bool> open(NUM_CH, true);
    open[1] = false;
    // Pass p uploads the frame fetched after pass p - 1 (frame p - 1) and draws what pass p - 1
    // uploaded (frame p - 2).
    for (int p = 0; p < 4; ++p) {
        pass(open);
        ASSERT_EQ(p, core->getFcnt());
    }
    // After pass 3: input 1's texture buffer 1 holds frame 2, its thumbnail shows frame 1.
    const uint32_t tex = core->getInputVideo()[0]->getTexture()->getGLTexID(3);
    EXPECT_TRUE(holds(readTexture(tex, 960, 540, GL_BGRA), FakeAvio::scriptedPicture("512", 1, 2, false)));
    for (int ch : {0, 4, 7, 8})
        EXPECT_EQ(0, compareWithCard(thumbnail(ch), ch, 1)) << ch;
    pass(open);
    for (int ch : {0, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(0, compareWithCard(thumbnail(ch), ch, 2)) << ch;
    // The refused channel shows video input 2's test picture IN_2.
    EXPECT_TRUE(fieldColour(thumbnail(1), 40, 170, 60));
    EXPECT_TRUE(logged("GPUR 438"));
    EXPECT_EQ(0, countLines(log, "GPUR 40"));
}

INSTANTIATE_TEST_SUITE_P(UploadPaths, CoreCardPaths, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "PixelBuffers" : "HostBuffers");
                         });

// The movie picture's frame in the texture the last pass uploaded: the card's frame number, -1 for the
// test picture of the start, -2 for anything else (a torn or mixed picture).
int uploadedFrame(Core& core, int newest) {
    const auto& t = core.getInputMovie()[0]->getTexture();
    const auto p = readTexture(t->getGLTexID(static_cast<uint32_t>(core.getFcnt() - 1)), 960, 540, GL_BGRA);
    for (int f = newest; f >= 0; --f)
        if (holds(p, FakeAvio::scriptedPicture("ZQM", 6, static_cast<unsigned>(f), false)))
            return f;
    return std::equal(p.begin(), p.end(), t->getAddress(0)) ? -1 : -2;
}

// On the card emulation the passes keep their own pace, here two passes to a card frame: each pass
// uploads the newest picture the card's worker finished, and never one older than the pass before
// (with the frame ids' buffers a pass of the other parity would upload the buffer a frame older).
TEST_P(CoreCardPaths, ARendererOfItsOwnPaceUploadsTheNewestFinishedPicture) {
    startOnEmulation(GetParam());
    const std::vector<int> expected = {-1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    std::vector<int> seen;
    core->render();
    seen.push_back(uploadedFrame(*core, -1));
    core->render();
    seen.push_back(uploadedFrame(*core, -1));
    for (int k = 0; k < 6; ++k) {
        const int filled = core->filled(AVIO_MOVIE_CH);
        card.vsync(false);
        card.vsync(true);
        ASSERT_TRUE(waitFor([&] { return core->filled(AVIO_MOVIE_CH) > filled; })) << "frame " << k;
        for (int p = 0; p < 2; ++p) {
            core->render();
            seen.push_back(uploadedFrame(*core, k));
        }
    }
    EXPECT_EQ(expected, seen);
}

TEST_F(CoreCard, AChannelWithoutAHostBufferSkipsItsFrameAndTheRestGoesOn) {
    start(false);
    // A texture whose host buffers could not be made stands in for channel 3.
    Texture::TexArgs a;
    Texture::setDefaultValue(a);
    a.width = 960;
    a.height = 540;
    a.pitchInPix = 960;
    a.numBuffers = 2;
    a.bufAlignByte = 3;
    core->io()[3] = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), a);
    std::vector<bool> open(NUM_CH, true);
    open[3] = false;
    for (int p = 0; p < 3; ++p)
        pass(open);
    ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 406") >= 3; }));
    EXPECT_TRUE(logged("GPUR 406:GPURenderer::getInBufAddr: Error, ptr=(nil)"));
    EXPECT_EQ(0, card.rxDataCalls("511", 2)) << "the channel fetched nothing";
    // Still here: the other channels go on.
    pass(open);
    EXPECT_EQ(0, compareWithCard(thumbnail(0), 0, 1));
}

TEST_F(CoreCard, ThePixelBufferPathCopiesTheTrackedInputForTheTracker) {
    start(true);
    EXPECT_TRUE(logged("GPURenderer::initPTZTracker():PBO is not supported for PTZTracker input buffer!"));
    auto tracking = PtzTracker::IAutoTracking::createInstance();
    ASSERT_TRUE(tracking->initSetOffThread());
    ASSERT_TRUE(tracking->setInputId(PtzTracker::AUTO_TRACKING_INPUT_SOURCE_4));
    const std::vector<bool> open(NUM_CH, true);
    const auto& tracked = core->getIoTexture()[4];
    const auto& untracked = core->getIoTexture()[2];
    const std::vector<uint8_t> untrackedBefore(untracked->getAddress(1),
                                               untracked->getAddress(1) + 960 * 540 * 4);
    for (int p = 0; p < 4; ++p)
        pass(open);
    // Pass 3 told the tracker of frame id 3: its host buffer 1 holds the card's frame 2, the picture the
    // input texture got in that pass and the outputs draw from the next pass on.
    const uint8_t* host = tracked->getAddress(3);
    const std::vector<uint8_t> seen(host, host + 960 * 540 * 4);
    EXPECT_TRUE(holds(seen, FakeAvio::scriptedPicture("510", 1, 2, false)));
    EXPECT_TRUE(seen ==
                readTexture(core->getInputVideo()[4]->getTexture()->getGLTexID(1), 960, 540, GL_BGRA));
    pass(open);
    EXPECT_EQ(0, compareWithCard(thumbnail(4), 4, 2));
    EXPECT_TRUE(std::equal(untrackedBefore.begin(), untrackedBefore.end(), untracked->getAddress(1)))
        << "only the tracked input is copied";
    EXPECT_TRUE(tracking->shutdown());
}

TEST_F(CoreCard, DestructionStopsTheCardThreadsFirst) {
    start(false);
    const std::vector<bool> open(NUM_CH, true);
    for (int p = 0; p < 2; ++p)
        pass(open);
    std::weak_ptr<Texture> texture = core->getIoTexture()[0];
    core.reset();
    EXPECT_TRUE(texture.expired());
    EXPECT_EQ(0, card.vsyncRegistrations());
    std::map<std::string, int> stops;
    for (const auto& c : card.videoCalls())
        if (c.op == "StopBasebandRx")
            ++stops[c.board + ":" + std::to_string(c.resource)];
    EXPECT_EQ(9u, stops.size());
    for (const auto& s : stops)
        EXPECT_EQ(1, s.second) << s.first;
    // A sync after the core went reaches nothing.
    const int calls = card.rxDataCalls("510", 1);
    card.vsync(false);
    card.vsync(true);
    EXPECT_EQ(calls, card.rxDataCalls("510", 1));
}

} // namespace
