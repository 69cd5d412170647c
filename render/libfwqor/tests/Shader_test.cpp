// Shader stages on GLSL: profiles, compile and link failures (logged, never an exit after start-up),
// named entry functions, and the debug font that draws nothing.
#include "GlTestSupport.h"

#include <fwqor/FWDebugFont.h>
#include <fwqor/VertexListPlane.h>

#include <filesystem>

namespace {

using namespace fwqortest;

// Builds vertex and fragment stages from shader files, draws a plane with them into a small
// off-screen target and judges the result by the pixels and by the log. A stage or pair that fails
// must leave the target at its clear colour, which is pure blue, so isClearColour() tells "nothing
// drawn" from "something drawn". The vertex stage has to be given its scale through
// setUpPlaneVertex() before drawPlane() is called. Several tests also check the exact number of
// log lines, so an extra message anywhere along the way fails them.
class ShaderGl : public GlTest {
protected:
    // Draws the full-frame plane with the pair into a cleared 32 x 18 target; the pixels read back.
    std::vector<uint8_t> drawPlane(Shader& v, Shader& f) {
        xvfb::GlFbo fbo(32, 18);
        fbo.clear(0.0f, 0.0f, 1.0f, 1.0f);
        // The plane is 0.5625 high for a width of 1, which is 18 / 32 of the target. The tests
        // scale y by 1 / 0.5625, so the height comes out as 1 again and the plane covers the whole
        // target.
        VertexListPlane plane(1, 1, 0.5625f, &v);
        drawWith(v, f, plane);
        auto px = fbo.read();
        fbo.unbind();
        return px;
    }
    static bool isClearColour(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 255; }
};

TEST_F(ShaderGl, StagesTakeTheirStageProfile) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("color_f.glsl"), "main");
    EXPECT_EQ(v.getCgProfile(), CG_PROFILE_GLSLV);
    EXPECT_EQ(f.getCgProfile(), CG_PROFILE_GLSLF);
    EXPECT_NE(v.getCgProgram(), nullptr);
    EXPECT_NE(f.getCgProgram(), nullptr);
    EXPECT_NE(Shader::getCgContext(), nullptr);
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(ShaderGl, DefaultShaderNamesItsFileAndEntry) {
    Shader s;
    EXPECT_EQ(s.getType(), Shader::TYPE_VERTEX);
    EXPECT_EQ(s.getProgramName(), "Cg/vertex.cg");
    EXPECT_EQ(s.getProgramEntryName(), "Cg_Main");
    EXPECT_EQ(s.getCgProgram(), nullptr); // no such file beside the test
    EXPECT_EQ(countLines("GPUR 451: Shader::initCg(): Program Err. \n"), 1u);
}

TEST_F(ShaderGl, MissingFileLogsOnceAndDrawsNothingWhileOtherPairsDraw) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    setUpPlaneVertex(v, scale(1.0f, 1.0f / 0.5625f));
    Shader missing(Shader::TYPE_FRAGMENT, shaderPath("no_such_f.glsl"), "main");
    // This count is taken again at the end: neither the parameter calls nor the draws with the
    // failed stage may add a second line.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "GPUR 451: Shader::initCg(): Program Err. \n");
    EXPECT_EQ(log.lines()[0].priority, 3);
    EXPECT_EQ(missing.getCgProgram(), nullptr);

    // Parameter calls on a stage without a program have to be harmless. The name is looked up
    // afterwards and has no parameter handle.
    missing.addCgParam("Colour", 4, 1, 1, 1, 1, 1);
    missing.getNamedCgParameterAll();
    EXPECT_EQ(missing.getCgParamTable().getCgParamParam("Colour"), nullptr);
    auto px = drawPlane(v, missing);
    for (size_t i = 0; i < px.size(); i += 4)
        ASSERT_TRUE(isClearColour(&px[i])) << "pixel " << i / 4;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The same vertex stage now draws with a working partner, which shows that the failed pair
    // left nothing behind that blocks later draws.
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("color_f.glsl"), "main");
    px = drawPlane(v, f);
    EXPECT_FALSE(isClearColour(&px[0]));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ShaderGl, CompileErrorLogsTheCompilerListing) {
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("broken_f.glsl"), "main");
    EXPECT_EQ(f.getCgProgram(), nullptr);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind() with position 0 finds the text only at the very start of the line, so this is a
    // "begins with" check.
    EXPECT_EQ(lines[0].text.rfind("GPUR 452: ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("undeclared_value"), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[1].text, "GPUR 451: Shader::initCg(): Program Err. \n");
}

TEST_F(ShaderGl, PairThatCannotLinkLogsOnceAndDrawsNothing) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    setUpPlaneVertex(v, scale(1.0f, 1.0f / 0.5625f));
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("mismatch_f.glsl"), "main");
    // The fragment stage compiles by itself, so it has a program and the log is still empty. The
    // failure appears only once the two stages are joined for drawing.
    ASSERT_NE(f.getCgProgram(), nullptr);
    EXPECT_EQ(log.size(), 0u);
    // The second round shows that a failed pair is not reported again at each draw: the counts
    // below are 1 after two draws.
    for (int round = 0; round < 2; ++round) {
        auto px = drawPlane(v, f);
        for (size_t i = 0; i < px.size(); i += 4)
            ASSERT_TRUE(isClearColour(&px[i])) << "pixel " << i / 4;
    }
    EXPECT_EQ(countLines("GPUR 452: "), 1u);
    EXPECT_EQ(countLines("GPUR 451: Shader::initCg(): Program Err. \n"), 1u);
}

TEST_F(ShaderGl, EntryFunctionIsTheNamedOne) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    setUpPlaneVertex(v, scale(1.0f, 1.0f / 0.5625f));
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("entry_f.glsl"), "Cg_Main");
    ASSERT_NE(f.getCgProgram(), nullptr) << (log.size() ? log.lines()[0].text : "");
    f.addCgParam("Colour", 4, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    f.getNamedCgParameterAll();
    auto px = drawPlane(v, f);
    // Column 16, row 9 is in the middle of the 32 x 18 target, well away from the plane's edges.
    const uint8_t* p = xvfb::GlFbo::pixel(px, 32, 16, 9);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

// A variant is the same file with names defined ahead of it: it keeps the stage's parameters with
// their values, and draws what its #ifdef blocks say, beside the stage itself.
TEST_F(ShaderGl, VariantsDefineTheirNamesAndKeepTheTables) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    setUpPlaneVertex(v, scale(1.0f, 1.0f / 0.5625f));
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("variant_f.glsl"), "main");
    f.addCgParam("Colour", 4, 1, 1.0f, 1.0f, 0.0f, 1.0f);
    f.getNamedCgParameterAll();
    // The third case has spaces around and between its names: both names must take effect, while
    // getDefines() gives the string back with its spaces.
    const struct {
        const char* defines;
        uint8_t r, g, b;
    } cases[] = {{"", 255, 0, 0},
                 {"HALF_RED", 128, 255, 0},
                 {"  HALF_RED BLUE ", 128, 255, 255},
                 {"BLUE", 255, 0, 255}};
    for (const auto& c : cases) {
        auto variant = f.makeVariant(c.defines);
        ASSERT_NE(variant->getCgProgram(), nullptr) << c.defines;
        EXPECT_EQ(variant->getDefines(), c.defines);
        ASSERT_NE(variant->getCgParamTable().getCgParamValue("Colour"), nullptr);
        EXPECT_EQ(variant->getCgParamTable().getCgParamValue("Colour")[1], 1.0f);
        auto px = drawPlane(v, *variant);
        const uint8_t* p = xvfb::GlFbo::pixel(px, 32, 16, 9);
        // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1 for
        // red only.
        EXPECT_NEAR(p[0], c.r, 1) << c.defines;
        EXPECT_EQ(p[1], c.g) << c.defines;
        EXPECT_EQ(p[2], c.b) << c.defines;
    }
    // Values set on one stage are taken over by another of the same names.
    auto other = f.makeVariant("BLUE");
    // The variant was made while red was 1.0, so reading 0.0 from it below shows that the copy
    // brought the new value over.
    f.setCgParamValue("Colour", 0.0f, 1.0f, 0.0f, 1.0f);
    other->copyCgParamValuesFrom(f);
    EXPECT_EQ(other->getCgParamTable().getCgParamValue("Colour")[0], 0.0f);
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(ShaderGl, SetUpWithoutContextEndsTheProcess) {
    // In this style the child process starts the test binary again and runs this test from its
    // beginning, rather than going on from a fork of a process that already uses GL. The child
    // therefore has a fixture and test root of its own to clear away.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // the child ends without destructors: its test root goes first
            std::filesystem::remove_all(tempRoot.root());
            xvfb::GlContext::main()->release();
            Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(ShaderGl, DebugFontPrintsNothingAndSetsTheColour) {
    xvfb::GlFbo fbo(8, 8);
    fbo.clear(0.25f, 0.5f, 0.75f, 1.0f);
    auto before = fbo.read();
    FWDebugFont::setPosition(10.0f, 20.0f);
    FWDebugFont::setScreenRes(1920.0f, 1080.0f);
    FWDebugFont::printf("frame %d", 12);
    EXPECT_EQ(fbo.read(), before);
    EXPECT_EQ(FWDebugFont::getPosX(), 10.0f);
    EXPECT_EQ(FWDebugFont::getResY(), 1080.0f);
    FWDebugFont::setColor(0.5f, 0.25f, 1.0f, 0.75f);
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[0], 0.5f);
    EXPECT_FLOAT_EQ(c[1], 0.25f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    EXPECT_FLOAT_EQ(c[3], 0.75f);
    // The current colour is state of the context, not of the framebuffer, so it would outlast this
    // test. White is GL's initial value.
    FWDebugFont::setColor(1, 1, 1, 1);
    fbo.unbind();
}

} // namespace
