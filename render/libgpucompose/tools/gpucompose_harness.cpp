// gpucompose-harness: a test host of the renderer, playing the main panel's part. It starts its own
// X server, keeps its own GL context on the main thread and gives the render thread (and the card's
// threads) contexts that share it, through the make-current callbacks. A script drives the renderer
// between frames; the render thread is held in the image-processed callback after every frame until
// the harness has read that frame back, so every trace line and picture belongs to one frame.
//
//   gpucompose-harness [--card] <script> <output folder>
//
// --card: the card emulation (libAvioSim, its "EMULATION" line hidden) as the card library; without it
// the renderer runs on its test pictures. Script lines (# starts a comment):
//   next|nextthumb|pgm <file>   an 828-byte scene record (setNextScene, setNextThumbnailScene,
//                               setProgramScene)
//   still|logo <id> <file>      raw BGRA pixels, 960 x 540 or 160 x 160 (setStillImage, setLogoImage)
//   cut | take | mix <frames> | wipe <frames> <pattern>
//   mask <bits>                 disableComponentsInClean
//   hw 0|1                      setProgramCompositionWithHardware
//   dump 0|1                    write the pictures of the following frames
//   frames <n>                  let n frames render
// Output: log.txt, every log line of the run ("<priority> <line>", none goes to the system log);
// trace.txt, one line per frame ("frame=N state=S cur=C dur=D progress=P request=R type=T
// hw=H"), and with dump on f<NNNN>_<name>.rgba for pgm and next (640 x 360) and thn_pgm, thn_next,
// thn_clean, thn_vin1 (214 x 120), RGBA rows from the picture's top. Exit 0, 1 on a script error, 77
// without a display.
#include <gpucompose/GPURendererMain.h>

#include "../J4IO/CmdIf.h"

#include <avio_noemu/NoEmulation.h>
#include <xvfb/GlContext.h>

#include <j4sys.h>
#include <j4sys_nap.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace GPURenderer;

// The render thread waits here after each frame until the host has read it.
struct LockStep {
    std::mutex m;
    std::condition_variable cv;
    bool frameDone = false;
    bool go = false;
    bool quitting = false;
};
LockStep gStep;

void imageProcessed(void*) {
    std::unique_lock<std::mutex> lock(gStep.m);
    gStep.frameDone = true;
    gStep.cv.notify_all();
    gStep.cv.wait(lock, [] { return gStep.go || gStep.quitting; });
    gStep.go = false;
}

bool waitFrame() {
    std::unique_lock<std::mutex> lock(gStep.m);
    const bool ok = gStep.cv.wait_for(lock, std::chrono::seconds(30), [] { return gStep.frameDone; });
    gStep.frameDone = false;
    return ok;
}

void release() {
    std::lock_guard<std::mutex> lock(gStep.m);
    gStep.go = true;
    gStep.cv.notify_all();
}

void quit() {
    std::lock_guard<std::mutex> lock(gStep.m);
    gStep.quitting = true;
    gStep.cv.notify_all();
}

void makeCurrentShared(void*) {
    thread_local std::unique_ptr<xvfb::GlContext> context = xvfb::GlContext::shared();
    if (context)
        context->makeCurrent();
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Harness {
public:
    Harness(std::shared_ptr<IGPURenderer> r, std::string out)
        : mRenderer(std::move(r)), mVideo(std::dynamic_pointer_cast<IVideoControllerGPU>(mRenderer)),
          mOut(std::move(out)), mTrace(mOut + "/trace.txt") {
        glGenFramebuffers(1, &mFbo);
    }
    ~Harness() { glDeleteFramebuffers(1, &mFbo); }

    // The frame just finished: its trace line and, when asked for, its pictures.
    void record() {
        auto ctrl = std::dynamic_pointer_cast<GPURendererMain>(mRenderer)->controller();
        const GPURendererCtrl::TakeTrace t = ctrl->getTakeTrace();
        char line[256];
        std::snprintf(line, sizeof line,
                      "frame=%d state=%d cur=%d dur=%d progress=%.4f request=%d type=%d hw=%d\n", mFrame,
                      static_cast<int>(t.state), t.curTime, t.duration, t.progress, t.request ? 1 : 0,
                      static_cast<int>(t.type), mVideo->getProgramCompositionWithHardware() ? 1 : 0);
        mTrace << line;
        mTrace.flush();
        if (mDump) {
            std::vector<uint32_t> mon, thn;
            mRenderer->getTexIdGroups(mon, thn);
            write("pgm", mon[mRenderer->getIndexFromMonitorEnum(MON_PGM)], 640, 360);
            write("next", mon[mRenderer->getIndexFromMonitorEnum(MON_NEXT)], 640, 360);
            write("thn_pgm", thn[mRenderer->getIndexFromThumbnailEnum(THN_PGM)], 214, 120);
            write("thn_next", thn[mRenderer->getIndexFromThumbnailEnum(THN_NEXT)], 214, 120);
            write("thn_clean", thn[mRenderer->getIndexFromThumbnailEnum(THN_CLEAN)], 214, 120);
            write("thn_vin1", thn[mRenderer->getIndexFromThumbnailEnum(THN_VIN_1)], 214, 120);
        }
        ++mFrame;
    }

    // One script line; false on an error (said on standard error).
    bool run(const std::string& text) {
        std::istringstream in(text);
        std::string cmd;
        if (!(in >> cmd) || cmd[0] == '#')
            return true;
        if (cmd == "next" || cmd == "nextthumb" || cmd == "pgm") {
            std::string file;
            in >> file;
            const auto bytes = readFile(file);
            SceneDesc desc;
            if (!readImage(bytes.data(), bytes.size(), desc))
                return fail("a scene record is 828 bytes: " + file);
            if (cmd == "next")
                mVideo->setNextScene(desc);
            else if (cmd == "nextthumb")
                mVideo->setNextThumbnailScene(desc);
            else
                mVideo->setProgramScene(desc);
        } else if (cmd == "still" || cmd == "logo") {
            int id = -1;
            std::string file;
            in >> id >> file;
            const int w = cmd == "still" ? 960 : 160, h = cmd == "still" ? 540 : 160;
            const auto bytes = readFile(file);
            if (bytes.size() != static_cast<size_t>(w) * h * 4)
                return fail("wrong picture size: " + file);
            std::shared_ptr<uint32_t[]> px(new uint32_t[static_cast<size_t>(w) * h]);
            std::memcpy(px.get(), bytes.data(), bytes.size());
            auto image = std::make_shared<ImageWrapperDefault>(px, w, h, w * 4);
            if (cmd == "still")
                mVideo->setStillImage(id, image);
            else
                mVideo->setLogoImage(id, image);
        } else if (cmd == "cut") {
            mVideo->takeCut();
        } else if (cmd == "take") {
            mVideo->take();
        } else if (cmd == "mix") {
            int n = 0;
            in >> n;
            mVideo->takeMix(n);
        } else if (cmd == "wipe") {
            int n = 0, pattern = 1;
            in >> n >> pattern;
            mVideo->takeWipe(n, {static_cast<WipePattern>(pattern)});
        } else if (cmd == "mask") {
            unsigned bits = 0;
            in >> bits;
            mVideo->disableComponentsInClean(bits);
        } else if (cmd == "hw") {
            int on = 0;
            in >> on;
            mVideo->setProgramCompositionWithHardware(on != 0);
        } else if (cmd == "dump") {
            int on = 0;
            in >> on;
            mDump = on != 0;
        } else if (cmd == "frames") {
            int n = 0;
            in >> n;
            for (int i = 0; i < n; ++i) {
                release();
                if (!waitFrame())
                    return fail("no frame within 30 s");
                record();
            }
        } else {
            return fail("unknown command: " + cmd);
        }
        return true;
    }

private:
    bool fail(const std::string& why) {
        std::fprintf(stderr, "gpucompose-harness: %s\n", why.c_str());
        return false;
    }
    void write(const char* name, uint32_t tex, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        char path[64];
        std::snprintf(path, sizeof path, "/f%04d_%s.rgba", mFrame, name);
        std::ofstream(mOut + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(px.data()), static_cast<std::streamsize>(px.size()));
    }

    std::shared_ptr<IGPURenderer> mRenderer;
    std::shared_ptr<IVideoControllerGPU> mVideo;
    std::string mOut;
    std::ofstream mTrace;
    GLuint mFbo = 0;
    int mFrame = 0;
    bool mDump = false;
};

// Every log line of the run into the output folder.
std::mutex gLogMutex;
FILE* gLog = nullptr;
void logLine(int priority, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (!gLog)
        return;
    const size_t n = std::strlen(line);
    std::fprintf(gLog, "%d %s%s", priority, line, n && line[n - 1] == '\n' ? "" : "\n");
    std::fflush(gLog);
}

// The pauses of the renderer (init's two seconds, the test-picture pacing) are not slept: the
// lock-step paces the frames.
int skipNap(const struct timespec*, void*) {
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool card = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--card") == 0) {
        card = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: gpucompose-harness [--card] <script> <output folder>\n");
        return 1;
    }
    gLog = std::fopen((std::string(argv[first + 1]) + "/log.txt").c_str(), "w");
    j4sys_set_log_hook(&logLine, nullptr);
    xvfb::GlEnvironment env;
    env.SetUp();
    if (!xvfb::GlContext::main()) {
        std::fprintf(stderr, "gpucompose-harness: %s\n", xvfb::XvfbEnvironment::skipReason().c_str());
        env.TearDown();
        return 77;
    }
    if (card)
        CCommandIf::setLibraryFactory(avio_noemu::createCardLibrary);
    else
        CCommandIf::setLibraryFactory([](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(); });
    j4sys_set_nap_hook(&skipNap, nullptr);

    int rc = 0;
    {
        auto renderer = IGPURenderer::createInstance();
        renderer->setCallbackMakeCurrent(&makeCurrentShared, nullptr);
        renderer->setCallbackMakeCurrentIo(&makeCurrentShared, nullptr);
        renderer->setCallbackImageProcessed(&imageProcessed, nullptr);
        renderer->init(2);
        {
            Harness h(renderer, argv[first + 1]);
            if (!waitFrame()) {
                std::fprintf(stderr, "gpucompose-harness: no first frame\n");
                rc = 1;
            } else {
                h.record();
                std::ifstream script(argv[first]);
                std::string line;
                while (rc == 0 && std::getline(script, line))
                    if (!h.run(line))
                        rc = 1;
            }
        }
        quit();
        renderer->shutdown();
    }
    j4sys_set_nap_hook(nullptr, nullptr);
    env.TearDown();
    j4sys_set_log_hook(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        if (gLog)
            std::fclose(gLog);
        gLog = nullptr;
    }
    return rc;
}
