// A 1920 x 1080 programme output composing seven layers from 1920 x 1080 textures against a bare GL
// loop drawing the same textures as seven blended full-screen quads with a one-line program into a
// framebuffer of the same size, in the same run, glFinish after every frame. The two take turns in
// slices of two frames, the one that starts changing from turn to turn, so that the load of a shared
// machine falls on both; a round of turns gives one ratio of the two frame rates, and each figure is
// the median of its rounds' ratios with their quartiles. Two figures: plain layers (texture maps and
// alpha keys; goal at least 0.80 of the bare loop's frame rate) and with both keyers chroma-keyed and a
// running mix on the background (goal at least 0.95).
#include <xvfb/GlContext.h>

#include <gpucompose/PGMOutput.h>

#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>

#include "../tests/SevenLayers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int W = 1920, H = 1080;
const int ROUNDS = 11;
const int TURNS_PER_ROUND = 3;
const int FRAMES_PER_SLICE = 2;

std::vector<Texture::Ptr> gTextures;

void makeTextures() {
    gTextures = sevenlayers::patterns(W, H);
}

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The peer: seven textured full-screen quads, blended, with a one-line fragment program.
struct BareLoop {
    GLuint program = 0;
    xvfb::GlFbo fbo{W, H};
    BareLoop() {
        const char* vs = "#version 130\nin vec2 p; out vec2 uv; void main() { uv = p * 0.5 + 0.5; "
                         "gl_Position = vec4(p, 0.0, 1.0); }\n";
        const char* fs = "#version 130\nin vec2 uv; uniform sampler2D t; void main() { gl_FragColor = "
                         "texture(t, uv); }\n";
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
    }
    void frame() {
        static const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        fbo.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "t"), 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        for (size_t i = 0; i < gTextures.size(); ++i) {
            if (i == 0)
                glDisable(GL_BLEND);
            else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            glBindTexture(GL_TEXTURE_2D, gTextures[i]->getGLTexID(0));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glDisable(GL_BLEND);
        glDisableVertexAttribArray(0);
        glUseProgram(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        fbo.unbind();
        glFinish();
    }
};

std::unique_ptr<PGMOutput> composer(bool chroma) {
    return sevenlayers::composer(gTextures, W, H, chroma);
}

// Rounds of the peer's and our frame functions in turns, after one frame each (programs linked,
// textures resident); each round's frame rates go into the figure.
void alternate(const std::function<void(int)>& peer, const std::function<void(int)>& ours,
               benchfigure::RatioRounds& figure) {
    peer(0);
    ours(0);
    int frame = 1;
    auto slice = [&](const std::function<void(int)>& f) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES_PER_SLICE; ++i)
            f(frame++);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const std::vector<benchfigure::Turns::Slice> sides = {[&] { return slice(ours); },
                                                          [&] { return slice(peer); }};
    for (int r = 0; r < ROUNDS; ++r) {
        const std::vector<double> seconds = benchfigure::Turns::run(sides, TURNS_PER_ROUND);
        const double frames = TURNS_PER_ROUND * FRAMES_PER_SLICE;
        figure.add(frames / seconds[0], frames / seconds[1]);
        std::printf("round %d: %.2f frames/s, bare loop %.2f frames/s, ratio %.2f\n", r + 1,
                    frames / seconds[0], frames / seconds[1], seconds[1] / seconds[0]);
    }
}

void BM_ComposerAgainstBareLoop(benchmark::State& state) {
    for (auto _ : state) {
        BareLoop bare;
        auto plain = composer(false);
        auto keyed = composer(true);
        benchfigure::RatioRounds plainFigure(benchfigure::Goal::atLeast(0.80));
        benchfigure::RatioRounds keyedFigure(benchfigure::Goal::atLeast(0.95));
        alternate([&](int) { bare.frame(); },
                  [&](int i) {
                      plain->render(i, i);
                      glFinish();
                  },
                  plainFigure);
        alternate([&](int) { bare.frame(); },
                  [&](int i) {
                      sevenlayers::setMix(*keyed, static_cast<float>(i * 5 % 100));
                      keyed->render(i, i);
                      glFinish();
                  },
                  keyedFigure);
        state.counters["plain_ratio"] = plainFigure.ratio().median;
        state.counters["keyed_ratio"] = keyedFigure.ratio().median;
        plainFigure.print(
            "1920 x 1080 composition of seven plain layers, frames/s (peer: bare GL loop of seven "
            "blended quads)",
            2);
        keyedFigure.print(
            "1920 x 1080 composition with two chroma keys and a running mix, frames/s (peer: bare "
            "GL loop of seven blended quads)",
            2);
    }
}

BENCHMARK(BM_ComposerAgainstBareLoop)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    xvfb::GlEnvironment env;
    env.SetUp();
    if (!xvfb::GlContext::main()) {
        std::fprintf(stderr, "gpucompose_bench: %s\n", xvfb::XvfbEnvironment::skipReason().c_str());
        env.TearDown();
        return 0;
    }
    // The programs where the render objects look for them, in a root of our own.
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/gpucompose-bench.XXXXXX";
    if (!mkdtemp(root.data())) {
        env.TearDown();
        return 1;
    }
    const auto cg = std::filesystem::path(root) / "usr/lib64/orvanta/Cg";
    std::filesystem::create_directories(cg);
    for (const auto& e : std::filesystem::directory_iterator(GPUCOMPOSE_PROGRAMS))
        if (e.path().extension() == ".cg")
            std::filesystem::copy_file(e.path(), cg / e.path().filename());
    setenv("QV_ROOT", root.c_str(), 1);
    setenv("QV_PREFIX", "/usr", 1);
    makeTextures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gTextures.clear();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    env.TearDown();
    return 0;
}
