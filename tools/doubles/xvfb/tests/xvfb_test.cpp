// The private X server and the GL helper: a display that is not the desktop's, a context on the test
// thread, a shared context on a second thread that sees the test thread's texture, and read-back.
#include <xvfb/GlContext.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::GlEnvironment);

TEST(XvfbEnvironment, DisplayIsPrivateAndSoftwareRendered) {
    XVFB_REQUIRE_GL();
    ASSERT_NE(getenv("DISPLAY"), nullptr);
    EXPECT_EQ(std::string(getenv("DISPLAY")), xvfb::XvfbEnvironment::display());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;
}

// The threads of this process named as llvmpipe names its rasteriser's workers.
int llvmpipeThreads() {
    int n = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (dirent* e = readdir(tasks)) {
        std::string name;
        std::getline(std::ifstream(std::string("/proc/self/task/") + e->d_name + "/comm"), name);
        n += name.rfind("llvmpipe-", 0) == 0;
    }
    closedir(tasks);
    return n;
}

// Under the thread checker the rasteriser draws on the calling thread: its workers hand work over through
// Mesa's own futex locks, which the checker cannot see (its deadlock detector once stopped a GL case with
// a CHECK inside one of them). Elsewhere it draws with as many as the run gives it.
TEST(XvfbEnvironment, TheRasteriserRunsTheThreadsTheRunGivesIt) {
    XVFB_REQUIRE_GL();
    xvfb::GlFbo fbo(8, 4);
    fbo.clear(0.0f, 1.0f, 0.0f, 1.0f);
    fbo.read();
    fbo.unbind();
#if defined(__SANITIZE_THREAD__)
    EXPECT_EQ(llvmpipeThreads(), 0);
#else
    const char* given = getenv("LP_NUM_THREADS");
    if (given)
        EXPECT_EQ(llvmpipeThreads(), atoi(given));
    else
        EXPECT_GT(llvmpipeThreads(), 0);
#endif
}

TEST(XvfbEnvironment, FboClearsAndReadsBack) {
    XVFB_REQUIRE_GL();
    xvfb::GlFbo fbo(8, 4);
    fbo.clear(1.0f, 0.0f, 1.0f, 1.0f);
    auto px = fbo.read();
    fbo.unbind();
    ASSERT_EQ(px.size(), 8u * 4u * 4u);
    const uint8_t* p = xvfb::GlFbo::pixel(px, 8, 7, 3);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255);
}

TEST(XvfbEnvironment, SharedContextOnAnotherThreadSeesTheTexture) {
    XVFB_REQUIRE_GL();
    xvfb::GlFbo fbo(4, 4);
    fbo.clear(0.0f, 1.0f, 0.0f, 1.0f);
    fbo.unbind();
    glFinish();
    const GLuint tex = fbo.texture();
    std::vector<uint8_t> seen;
    std::string why;
    std::thread t([&] {
        auto ctx = xvfb::GlContext::shared(&why);
        if (!ctx || !ctx->makeCurrent())
            return;
        seen.resize(4 * 4 * 4);
        glBindTexture(GL_TEXTURE_2D, tex);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, seen.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        ctx->release();
    });
    t.join();
    ASSERT_EQ(seen.size(), 64u) << why;
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 255);
    EXPECT_EQ(seen[63], 255);
}

} // namespace
