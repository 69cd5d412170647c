// A 1920 x 1080 programme output composing seven layers from 1920 x 1080 textures against a bare GL
// loop drawing the same layers with the same blending into a framebuffer of the same size, in the same
// run, glFinish after every frame; neither side reads the picture back. The two take turns in slices
// of one frame, the one that starts changing from turn to turn, so that the load of a shared machine
// falls on both; a round of turns gives one ratio of the two frame rates, and each figure is the median
// of its rounds' ratios with their quartiles. Two figures:
// - plain layers (texture maps and alpha keys; goal at least 0.97 of the bare loop's frame rate): the
//   bare loop draws seven textured full-screen quads, blended by source alpha, with a one-line program
//   (it leaves out the borders of our plain keyers);
// - both keyers chroma-keyed and a running mix on the background (goal at least 0.95): the bare loop's
//   background mixes its two textures in one pass by the mix's factor, its two keyer quads compute the
//   key with Y balance and colour cancel in one program of their own from the values our keyers send,
//   and the titles and logos are drawn as in the plain loop.
// Per frame each side clears its target and draws seven full-screen layers reading eight textures with
// keys (seven plain); ours draws the soft edge of a keyer's or title's crop, a few pixels wide, as
// passes of their own. Before the rounds both sides draw the whole composition and each layer alone
// and the pictures are compared, and the fragment-program runs and primitives of a frame of each side
// are counted, all printed. The keyed figure is given only when its pictures agree within 1/255 away
// from the edges (where that soft edge is: the bare loop does not crop).
#include <xvfb/GlContext.h>

#include <gpucompose/PGMOutput.h>
#include <gpucompose/RenderObjectKey.h>

#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>

#include "../tests/SevenLayers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const int W = 1920, H = 1080;
// Slices of one frame and rounds of 36 turns: beside a test suite the frame time of both sides swings
// from one frame to the next with the other programs' load, and a round of a few frames a side (three
// turns of two) caught that load on one side more than the other (round ratios 0.81-1.16). Twelve
// one-frame turns spread it over both but still left rounds at 0.92-0.93 at a load of 20 around a median
// of 1.00; three times as many frames a round narrow the rounds' spread by about the root of three.
const int ROUNDS = 15;
const int TURNS_PER_ROUND = 36;
const int FRAMES_PER_SLICE = 1;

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

GLuint link(const char* fragment) {
    // rows: the first texture row the quad shows (at its bottom) and the part of the height it shows.
    const char* vs =
        "#version 130\nin vec2 p; out vec2 uv; uniform vec2 rows; void main() { uv = vec2(p.x * 0.5 "
        "+ 0.5, rows.x + (p.y * 0.5 + 0.5) * rows.y); gl_Position = vec4(p, 0.0, 1.0); }\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "gpucompose_bench: the bare loop's program does not link\n");
        std::exit(1);
    }
    return program;
}

// The chroma key of the bare loop's keyer quads, from the values a keyer's pass sends: the chroma
// along and across the key hue as dot products of the colour, the cone of the key around the hue, its
// ramp, the Y balance on the partial key, the colour cancel signal added in RGB, and the density.
struct KeyValues {
    float along[3], across[3];
    float angle, coneOffset, rampGain, rampOffset;
    float ybGain, ybLum, ybOffset, density;
    float cancelRgb[3], cancelGain, cancelOffset;

    static KeyValues of(const ParamCrk::Params& t) {
        KeyValues k;
        // Cb and Cr as rows over (r, g, b), turned by the key hue.
        const float cb[3] = {-0.200502f, 2.0f * (0.100251f - 0.4375f), 0.875f};
        const float cr[3] = {0.875f, 2.0f * (0.040116f - 0.4375f), -0.080232f};
        for (int i = 0; i < 3; ++i) {
            k.along[i] = cb[i] * t.mCosHue + cr[i] * t.mSinHue;
            k.across[i] = -cb[i] * t.mSinHue + cr[i] * t.mCosHue;
        }
        k.angle = t.mAngle;
        k.coneOffset = t.mOffsetH;
        k.rampGain = 4.0f * t.mGain;
        k.rampOffset = 1.0f - 4.0f * t.mOffset2Y;
        k.ybGain = t.mYbGain;
        k.ybLum = t.mYbLum;
        k.ybOffset = t.mOffsetY;
        k.density = t.mDensity;
        // The cancel signal (a luminance and the key colour's chroma taken out) back in RGB.
        const float y = 1.16894943f * t.mCcY, cb2 = -t.mCcCb, cr2 = -t.mCcCr;
        k.cancelRgb[0] = y + 0.89988518f * cr2;
        k.cancelRgb[1] = y - 0.10704255f * cb2 - 0.2675001f * cr2;
        k.cancelRgb[2] = y + 1.06034272f * cb2;
        k.cancelGain = t.mCcGain;
        k.cancelOffset = t.mOffset2H - 1.0f;
        return k;
    }
};

// The peer: the layers as textured full-screen quads, the first opaque, the rest blended by source
// alpha. A plain quad draws its texture with a one-line program; with keys the background mixes two
// textures by a factor and the keyer quads key theirs.
struct BareLoop {
    enum Kind { TEXTURE, MIX, KEY };
    struct Layer {
        Kind kind;
        GLuint texture;
        GLuint second = 0;            // MIX: the texture mixed in
        KeyValues key{};              // KEY
        bool blend = true;            // over what is drawn, by source alpha (else opaque)
        float rows[2] = {0.0f, 1.0f}; // the texture rows shown: first, and how many of the height
    };
    GLuint textureProgram = 0, mixProgram = 0, keyProgram = 0;
    GLint rows[3] = {-1, -1, -1};
    GLint mixWeight = -1;
    GLint keyAlong = -1, keyAcross = -1, keyCone = -1, keyBalance = -1, keyCancel = -1, keyCancelRamp = -1;
    xvfb::GlFbo fbo{W, H};

    BareLoop() {
        textureProgram = link("#version 130\nin vec2 uv; uniform sampler2D t; void main() { gl_FragColor = "
                              "texture(t, uv); }\n");
        mixProgram = link(
            "#version 130\nin vec2 uv; uniform sampler2D t; uniform sampler2D u; uniform float f;\n"
            "void main() { gl_FragColor = vec4(mix(texture(t, uv).rgb, texture(u, uv).rgb, f), 1.0); }\n");
        keyProgram =
            link("#version 130\nin vec2 uv; uniform sampler2D t;\n"
                 "uniform vec3 along; uniform vec3 across;\n"
                 "uniform vec4 cone;    // angle, offset, ramp gain, ramp offset\n"
                 "uniform vec4 balance; // Y balance gain, luminance, offset; density\n"
                 "uniform vec3 cancel; uniform vec2 cancelRamp;\n"
                 "void main() {\n"
                 "  vec3 c = texture(t, uv).rgb;\n"
                 "  float a = dot(c, along);\n"
                 "  float k = clamp(cone.z * (a - max(cone.x * abs(dot(c, across)) + cone.y, 0.0)) + cone.w, "
                 "0.0, 1.0);\n"
                 "  float partial = 1.0 - abs(2.0 * k - 1.0);\n"
                 "  float y = dot(c, vec3(0.181873, 0.611831, 0.061765));\n"
                 "  k *= 1.0 - clamp(balance.x * abs(y - balance.y) + balance.z, 0.0, 1.0) * partial;\n"
                 "  float cc = clamp(cancelRamp.y - cancelRamp.x * a, 0.0, 1.0) * partial;\n"
                 "  gl_FragColor = vec4(c + cc * cancel, 1.0 - k * balance.w);\n"
                 "}\n");
        const GLuint programs[3] = {textureProgram, mixProgram, keyProgram};
        for (int k = 0; k < 3; ++k) {
            glUseProgram(programs[k]);
            glUniform1i(glGetUniformLocation(programs[k], "t"), 0);
            rows[k] = glGetUniformLocation(programs[k], "rows");
        }
        glUseProgram(mixProgram);
        glUniform1i(glGetUniformLocation(mixProgram, "u"), 1);
        mixWeight = glGetUniformLocation(mixProgram, "f");
        keyAlong = glGetUniformLocation(keyProgram, "along");
        keyAcross = glGetUniformLocation(keyProgram, "across");
        keyCone = glGetUniformLocation(keyProgram, "cone");
        keyBalance = glGetUniformLocation(keyProgram, "balance");
        keyCancel = glGetUniformLocation(keyProgram, "cancel");
        keyCancelRamp = glGetUniformLocation(keyProgram, "cancelRamp");
        glUseProgram(0);
    }

    void frame(const std::vector<Layer>& layers, float mix) {
        static const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        fbo.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        for (size_t i = 0; i < layers.size(); ++i) {
            const Layer& l = layers[i];
            if (l.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            switch (l.kind) {
            case TEXTURE:
                glUseProgram(textureProgram);
                break;
            case MIX:
                glUseProgram(mixProgram);
                glUniform1f(mixWeight, mix);
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, l.second);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glActiveTexture(GL_TEXTURE0);
                break;
            case KEY:
                glUseProgram(keyProgram);
                glUniform3fv(keyAlong, 1, l.key.along);
                glUniform3fv(keyAcross, 1, l.key.across);
                glUniform4f(keyCone, l.key.angle, l.key.coneOffset, l.key.rampGain, l.key.rampOffset);
                glUniform4f(keyBalance, l.key.ybGain, l.key.ybLum, l.key.ybOffset, l.key.density);
                glUniform3fv(keyCancel, 1, l.key.cancelRgb);
                glUniform2f(keyCancelRamp, l.key.cancelGain, l.key.cancelOffset);
                break;
            }
            glUniform2fv(rows[l.kind], 1, l.rows);
            glBindTexture(GL_TEXTURE_2D, l.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glDisable(GL_BLEND);
        glDisableVertexAttribArray(0);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        fbo.unbind();
        glFinish();
    }
};

std::unique_ptr<PGMOutput> composer(bool chroma) {
    return sevenlayers::composer(gTextures, W, H, chroma);
}

// The bare loop's layers for our composition: the background, the keyers, titles and logos in the
// composer's order, each from the texture our layer draws; keyed, the background mixes in the eighth
// and the keyers key with the values of our keyers' last pass.
std::vector<BareLoop::Layer> bareLayers(bool keyed, PGMOutput& ours) {
    std::vector<BareLoop::Layer> layers;
    for (size_t i = 0; i < 7; ++i)
        layers.push_back({BareLoop::TEXTURE, gTextures[i]->getGLTexID(0), 0, {}, i > 0});
    // The logos are square planes on the 16:9 picture: it shows the middle 9/16 of their rows.
    for (size_t i = 5; i < 7; ++i) {
        layers[i].rows[0] = 0.5f - 0.5f * 0.5625f;
        layers[i].rows[1] = 0.5625f;
    }
    if (keyed) {
        layers[0].kind = BareLoop::MIX;
        layers[0].second = gTextures[6]->getGLTexID(0);
        const PGMOutput::Layer keyers[2] = {PGMOutput::FGA, PGMOutput::FGB};
        for (int k = 0; k < 2; ++k) {
            layers[1 + k].kind = BareLoop::KEY;
            layers[1 + k].key = KeyValues::of(*ours.getFg(keyers[k])->getChromaKey()->getCrkParamTmp());
        }
    }
    return layers;
}

// The background's mix in percent at a frame (0 to 95, in steps of 5).
float mixPercent(int frame) {
    return static_cast<float>(frame * 5 % 100);
}

std::vector<uint8_t> readTexture(GLuint texture) {
    std::vector<uint8_t> pixels(static_cast<size_t>(W) * H * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// Fragment-program runs and primitives of one frame of a side.
struct Work {
    unsigned long long fragments = 0, primitives = 0;
};

Work count(const std::function<void()>& frame) {
    GLuint q[2];
    glGenQueries(2, q);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, q[0]);
    frame();
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glBeginQuery(GL_PRIMITIVES_SUBMITTED_ARB, q[1]);
    frame();
    glEndQuery(GL_PRIMITIVES_SUBMITTED_ARB);
    GLuint64 f = 0, p = 0;
    glGetQueryObjectui64v(q[0], GL_QUERY_RESULT, &f);
    glGetQueryObjectui64v(q[1], GL_QUERY_RESULT, &p);
    glDeleteQueries(2, q);
    return {static_cast<unsigned long long>(f), static_cast<unsigned long long>(p)};
}

// The largest difference of two w x h RGBA pictures, in any of the four channels, MARGIN pixels or
// more in from every edge (margin 0: everywhere).
const int MARGIN = 8;

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int margin) {
    int largest = 0;
    for (int y = margin; y < H - margin; ++y)
        for (int x = margin; x < W - margin; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t i =
                    (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c);
                largest = std::max(largest, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
            }
    return largest;
}

// Both sides draw the whole composition and each layer alone (the keyed background at a mix of 35
// percent), and their pictures are compared: everywhere, and MARGIN pixels in from the edges, where
// the soft edges of our keyers' and titles' crop end (the bare loop does not crop). Prints the
// differences and what each side runs per frame; true when every picture agrees within 1/255 inside
// the margin.
bool sameWork(bool keyed) {
    const char* name = keyed ? "keyed" : "plain";
    const float mix = 35.0f;
    BareLoop bare;
    bool same = true;
    for (int k = -1; k < 7; ++k) {
        auto ours = composer(keyed);
        if (keyed)
            sevenlayers::setMix(*ours, mix);
        if (k >= 0)
            sevenlayers::only(*ours, k);
        ours->render(0, 0);
        glFinish();
        std::vector<BareLoop::Layer> layers = bareLayers(keyed, *ours);
        if (k >= 0)
            layers = {layers[static_cast<size_t>(k)]};
        bare.frame(layers, mix / 100.0f);
        const std::vector<uint8_t> a = readTexture(ours->getTgtTexture()->getGLTexID(0));
        const std::vector<uint8_t> b = bare.fbo.read();
        const int everywhere = largestDifference(a, b, 0);
        const int inside = largestDifference(a, b, MARGIN);
        same = same && inside <= 1;
        if (k < 0) {
            const Work w = count([&] {
                ours->render(0, 0);
                glFinish();
            });
            const Work v = count([&] { bare.frame(layers, mix / 100.0f); });
            std::printf("%s: ours %.3f screens of fragment-program runs and %llu primitives a frame, bare "
                        "loop %.3f screens and %llu primitives; largest difference %d/255, %d/255 inside\n",
                        name, static_cast<double>(w.fragments) / (W * H), w.primitives,
                        static_cast<double>(v.fragments) / (W * H), v.primitives, everywhere, inside);
        } else {
            std::printf("%s, layer %d alone: largest difference %d/255, %d/255 inside\n", name, k, everywhere,
                        inside);
        }
    }
    return same;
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
        auto plain = composer(false);
        auto keyed = composer(true);
        // Our first frames set the keyers' values that the bare loop keys with.
        plain->render(0, 0);
        sevenlayers::setMix(*keyed, mixPercent(0));
        keyed->render(0, 0);
        glFinish();
        BareLoop bare;
        const std::vector<BareLoop::Layer> plainLayers = bareLayers(false, *plain);
        const std::vector<BareLoop::Layer> keyedLayers = bareLayers(true, *keyed);
        benchfigure::RatioRounds plainFigure(benchfigure::Goal::atLeast(0.97));
        benchfigure::RatioRounds keyedFigure(benchfigure::Goal::atLeast(0.95));
        alternate([&](int) { bare.frame(plainLayers, 0.0f); },
                  [&](int i) {
                      plain->render(i, i);
                      glFinish();
                  },
                  plainFigure);
        alternate([&](int i) { bare.frame(keyedLayers, mixPercent(i) / 100.0f); },
                  [&](int i) {
                      sevenlayers::setMix(*keyed, mixPercent(i));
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
            "GL loop of the same mix, keys and blended quads)",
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
    // The keyed figure's sides must draw the same pictures for their speeds to be compared. The plain
    // loop leaves out the borders of our plain keyers (the picture differs there: bands 66 pixels wide
    // in the border colour, which ours draws with a program of their own, without the masks); its
    // differences are shown.
    sameWork(false);
    if (!sameWork(true)) {
        std::fprintf(stderr, "gpucompose_bench: the bare loop does not draw our keyed pictures\n");
        gTextures.clear();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        env.TearDown();
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gTextures.clear();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    env.TearDown();
    return 0;
}
