// Resource tables against compiled stages: vertex inputs at 0 to 3, samplers at 10 and up on their
// texture units.
#include "GlTestSupport.h"

#include <fwqor/VertexListPlane.h>

namespace {

using namespace fwqortest;

// Checks how resource addresses and names lead to the parameters of compiled shaders. A test
// creates a table of fixed size, names its units by address and then looks them up through the
// table or the shader. Vertex inputs use their unit number as the address, while samplers count
// from 10, so 11 is unit 1. The drawing test carries this through to real textures, which must be
// set, enabled after the bind and disabled again.
class CgResourceGl : public GlTest {};

TEST_F(CgResourceGl, SamplerAtTenIsUnitZeroWithAddressTen) {
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("twotex_f.glsl"), "main");
    // One unit is enough for address 10, because 10 - 10 = 0.
    f.createCgResource(1);
    f.setCgResource(10, "TexSrc");
    CgResource::Ptr table = f.getCgResourceTable();
    EXPECT_EQ(table->getCgResourceType("TexSrc"), 10u);
    EXPECT_NE(table->getCgResourceObj(0)->getParam(), nullptr);
    EXPECT_EQ(f.getCgResourceParam("TexSrc"), table->getCgResourceObj(0)->getParam());
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(CgResourceGl, VertexInputsAreAddressedDirectly) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    setUpPlaneVertex(v, identity());
    CgResource::Ptr table = v.getCgResourceTable();
    const char* names[] = {"IN.pos", "IN.color", "IN.uv"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table->getCgResourceObj(i)->getType(), i);
        EXPECT_EQ(table->getCgResourceName(i), names[i]);
        EXPECT_NE(table->getCgResourceParam(i), nullptr) << names[i];
        EXPECT_EQ(table->getCgResourceType(names[i]), i);
    }
    // plane_v has no normal input: the unit is named, its handle null, and nothing is logged
    EXPECT_EQ(table->getCgResourceName(3), "IN.normal");
    EXPECT_EQ(table->getCgResourceParam(3), nullptr);
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(CgResourceGl, DuplicateNamesFindTheLowerUnitAndMissesLogEachTime) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    // The higher unit is named first, so finding unit 1 shows that the lookup goes by unit order
    // and not by the order of the calls.
    v.createCgResource(4);
    v.setCgResource(2, "IN.uv");
    v.setCgResource(1, "IN.uv");
    EXPECT_EQ(v.getCgResourceTable()->getCgResourceType("IN.uv"), 1u);
    EXPECT_EQ(v.getCgResourceParam("IN.uv"), v.getCgResourceTable()->getCgResourceParam(1u));
    EXPECT_EQ(v.getCgResourceParam("IN.nothing"), nullptr);
    EXPECT_EQ(v.getCgResourceParam("IN.nothing"), nullptr);
    // Two failed lookups give two lines: a miss is not remembered.
    EXPECT_EQ(countLines("GPUR 450: CgResource::getCgResourceType(IN.nothing) NOT found!!\n"), 2u);
}

GLuint makeTexture(uint8_t r, uint8_t g) {
    // All four texels are equal, so the result does not depend on the texture coordinates.
    const uint8_t texel[4 * 4] = {r, g, 0, 255, r, g, 0, 255, r, g, 0, 255, r, g, 0, 255};
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The default minification filter needs mipmaps. With only level 0 supplied, the texture would
    // be incomplete and would not sample its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // Leaves nothing bound, so the textures seen in the draw come from the enable calls.
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

TEST_F(CgResourceGl, SamplerAtElevenReadsUnitOne) {
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    // Cancels the 0.5625 given to the plane below, which is 9 / 16, the shape of the framebuffer.
    setUpPlaneVertex(v, scale(1.0f, 1.0f / 0.5625f));
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("twotex_f.glsl"), "main");
    f.createCgResource(2);
    f.setCgResource(10, "TexSrc");
    f.setCgResource(11, "TexSrc2");
    const GLuint a = makeTexture(200, 10);
    const GLuint b = makeTexture(20, 100);
    cgGLSetTextureParameter(f.getCgResourceParam("TexSrc"), a);
    cgGLSetTextureParameter(f.getCgResourceParam("TexSrc2"), b);

    xvfb::GlFbo fbo(16, 9);
    fbo.clear(0, 0, 0, 1);
    VertexListPlane plane(1, 1, 0.5625f, &v);
    v.bindProgram();
    f.bindProgram();
    v.setCgParamAll();
    f.setCgParamAll();
    cgGLEnableTextureParameter(f.getCgResourceParam("TexSrc"));
    cgGLEnableTextureParameter(f.getCgResourceParam("TexSrc2"));
    plane.render();
    cgGLDisableTextureParameter(f.getCgResourceParam("TexSrc"));
    cgGLDisableTextureParameter(f.getCgResourceParam("TexSrc2"));
    v.disableProfile();
    f.disableProfile();
    auto px = fbo.read();
    fbo.unbind();
    // Column 8 of 16 and row 4 of 9, the middle of the picture and away from the plane's edges.
    const uint8_t* p = xvfb::GlFbo::pixel(px, 16, 8, 4);
    // Red 200 exists only in the first texture and green 100 only in the second; swapped units
    // would give 20 and 10.
    EXPECT_EQ(p[0], 200); // TexSrc on unit 0
    EXPECT_EQ(p[1], 100); // TexSrc2 on unit 1
    GLint bound = -1;
    // The binding query answers for the active unit, so unit 1 is selected first and unit 0 is put
    // back for later code.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound, 0); // disabled again
    glDeleteTextures(1, &a);
    glDeleteTextures(1, &b);
}

} // namespace
