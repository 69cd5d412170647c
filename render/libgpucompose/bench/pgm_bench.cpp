// A 1920 x 1080 programme output composing seven layers from 1920 x 1080 textures against a bare GL
// loop drawing the same textures as seven blended full-screen quads with a one-line program into a
// framebuffer of the same size, in the same run, glFinish after every frame. Two figures: plain layers
// (texture maps and alpha keys; goal: at least 0.8 of the bare loop's frame rate) and with both keyers
// chroma-keyed and a running mix on the background (reported).
#include <xvfb/GlContext.h>

#include <gpucompose/PGMOutput.h>

#include <fwqor/VideoTestImage.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int W = 1920, H = 1080;
const int FRAMES = 20;

std::vector<Texture::Ptr> gTextures;

void makeTextures() {
    const uint32_t patterns[7] = {VideoTestImage::COLOUR_BAR_75, VideoTestImage::COMBI,
                                  VideoTestImage::H_RAMP,        VideoTestImage::CIRCLE,
                                  VideoTestImage::H_SWEEP,       VideoTestImage::V_RAMP,
                                  VideoTestImage::COLOUR_MATS};
    for (uint32_t p : patterns) {
        Texture::TexArgs a;
        Texture::setDefaultValue(a);
        auto t = std::make_shared<Texture>(p, a);
        t->copyHostBufToGLTex(0);
        gTextures.push_back(t);
    }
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
    std::unique_ptr<PGMOutput> out(new PGMOutput("PGM GUI Out", 0, 0, W, H, false, false, 2));
    const PGMOutput::Layer layers[7] = {PGMOutput::BGA,    PGMOutput::FGA,    PGMOutput::FGB,
                                        PGMOutput::TITLE1, PGMOutput::TITLE2, PGMOutput::LOGO1,
                                        PGMOutput::LOGO2};
    for (int i = 0; i < 7; ++i) {
        out->setSrcTexture(layers[i], gTextures[static_cast<size_t>(i)]);
        out->setWipeParam(layers[i], {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0});
    }
    out->setSrcTexture(PGMOutput::BGB, gTextures[6]);
    out->setRenderEnable(PGMOutput::FGB, true);
    // Full-size logos, so that every layer covers the picture as the peer's quads do.
    out->setScale(PGMOutput::LOGO1, 1.0f);
    out->setScale(PGMOutput::LOGO2, 1.0f);
    out->setKeyMode(PGMOutput::FGA, chroma ? RenderObjectFg::CHROMA : RenderObjectFg::INT);
    out->setKeyMode(PGMOutput::FGB, chroma ? RenderObjectFg::CHROMA : RenderObjectFg::ALPHA);
    if (chroma) {
        for (auto l : {PGMOutput::FGA, PGMOutput::FGB}) {
            out->setDensity(l, 100);
            out->setColorCancel(l, 1);
            out->setYBalance(l, 1);
        }
        out->setBgType(RenderObjectBg::MIX);
    }
    return out;
}

double framesPerSecond(const std::function<void(int)>& frame) {
    frame(0); // programs linked, textures resident
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= FRAMES; ++i)
        frame(i);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return FRAMES / s;
}

void figure(const char* what, double ours, double peer, const char* goal, bool met) {
    std::printf("%s: %.2f frames/s, bare loop %.2f frames/s, ratio %.2f\n", what, ours, peer, ours / peer);
    std::printf(
        "figure\t%s, frames/s (peer: bare GL loop of seven blended quads)\t%.2f\t%.2f\t%.2f\t%s\t%s\n", what,
        ours, peer, ours / peer, goal, goal[0] == '-' ? "-" : (met ? "met" : "MISSED"));
}

void BM_ComposerAgainstBareLoop(benchmark::State& state) {
    for (auto _ : state) {
        BareLoop bare;
        auto plain = composer(false);
        const double peer = framesPerSecond([&](int) { bare.frame(); });
        const double ours = framesPerSecond([&](int i) {
            plain->render(i, i);
            glFinish();
        });
        auto keyed = composer(true);
        const double peer2 = framesPerSecond([&](int) { bare.frame(); });
        const double ours2 = framesPerSecond([&](int i) {
            keyed->setWipeParam(PGMOutput::BGA,
                                {false, 0, RenderObject::OFF_TO_ON, static_cast<float>(i * 5 % 100), 0, 0});
            keyed->render(i, i);
            glFinish();
        });
        state.counters["plain_ratio"] = ours / peer;
        state.counters["keyed_ratio"] = ours2 / peer2;
        figure("1920 x 1080 composition of seven plain layers", ours, peer, ">= 0.80", ours / peer >= 0.8);
        figure("1920 x 1080 composition with two chroma keys and a running mix", ours2, peer2, "-", true);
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
