// Uniform sends, read back from the linked program with glGetUniformfv.
#include "GlTestSupport.h"

#include <fwqor/VertexListPlane.h>

#include <vector>

namespace {

using namespace fwqortest;

// Follows values from a shader's parameter table into the linked GL program. Each test registers
// units with addCgParam, looks up their handles with getNamedCgParameterAll, sends them and reads
// the uniforms back. SetUp builds a new vertex and fragment pair for each test, so no table
// carries over. sendAll does a full bind, send and release and returns the program; tests about a
// single send or an unbound stage make those calls themselves.
class CgParamGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop too,
        // or the shaders would be built without a context.
        if (IsSkipped())
            return;
        v.reset(new Shader(Shader::TYPE_VERTEX, shaderPath("uniforms_v.glsl"), "main"));
        f.reset(new Shader(Shader::TYPE_FRAGMENT, shaderPath("solid_f.glsl"), "main"));
        ASSERT_NE(v->getCgProgram(), nullptr);
    }
    void TearDown() override {
        // The shaders go first, so a GL error raised by their release is still seen by the
        // glGetError check in the base TearDown.
        v.reset();
        f.reset();
        GlTest::TearDown();
    }
    // Binds the pair as a draw does, sends both tables and gives the program that received them.
    GLuint sendAll() {
        v->enableProfile();
        f->enableProfile();
        v->bindProgram();
        f->bindProgram();
        v->setCgParamAll();
        f->setCgParamAll();
        GLint prog = 0;
        // Read while both profiles are still enabled, so this is the program the sends went to.
        // Uniform values belong to the program object, so callers can read them after it stops
        // being current.
        glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
        v->disableProfile();
        f->disableProfile();
        return static_cast<GLuint>(prog);
    }
    static std::vector<float> uniform(GLuint prog, const char* name, size_t n) {
        // glGetUniformfv writes as many floats as the uniform has, whatever n says, so there is
        // room for a 4 x 4 matrix. The -99 fill shows up when the name has no location, because GL
        // then writes nothing.
        std::vector<float> out(16, -99.0f);
        glGetUniformfv(prog, glGetUniformLocation(prog, name), out.data());
        out.resize(n);
        return out;
    }
    std::unique_ptr<Shader> v;
    std::unique_ptr<Shader> f;
};

struct CodeCase {
    const char* name;
    uint32_t type;
    std::vector<float> given;
    std::vector<float> readBack; // as glGetUniformfv gives it (matrices column by column)
};

TEST_F(CgParamGl, EachTypeCodeArrivesWithItsWidth) {
    const std::vector<float> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The transpose of rows: the 5 that starts the second row is element 4 in the table and
    // element 1 when read back.
    const std::vector<float> columns = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    const CodeCase cases[] = {
        {"U0", 0, {0.5f}, {0.5f}},
        {"U1", 1, {0.25f}, {0.25f}},
        {"U2", 2, {1.5f, -2.0f}, {1.5f, -2.0f}},
        {"U3", 3, {3.0f, 4.0f, 5.0f}, {3.0f, 4.0f, 5.0f}},
        {"U4", 4, {0.25f, 0.0f, 0.0f, 1.0f}, {0.25f, 0.0f, 0.0f, 1.0f}},
        {"U14", 14, rows, columns},
    };
    for (const auto& c : cases)
        v->addCgParam(c.name, c.type, 1, c.given.data());
    v->getNamedCgParameterAll();
    for (const auto& c : cases)
        EXPECT_NE(v->getCgParamTable().getCgParamParam(c.name), nullptr) << c.name;
    const GLuint prog = sendAll();
    ASSERT_NE(prog, 0u);
    for (const auto& c : cases)
        EXPECT_EQ(uniform(prog, c.name, c.readBack.size()), c.readBack) << c.name;
}

TEST_F(CgParamGl, ArraysAreKeptButNeverSent) {
    const float two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Type code 4 with a count of 2 makes a unit of eight floats, so index 7 below is its last
    // one.
    v->addCgParam("Arr", 4, 2, two);
    v->addCgParam("U1", 1, 1, 0.5f, 0, 0, 0); // one unit that is sent makes the program current
    v->getNamedCgParameterAll();
    EXPECT_NE(v->getCgParamTable().getCgParamParam("Arr"), nullptr);
    const GLuint prog = sendAll();
    // Linked uniforms start at zero, so zeros here mean that the values 1 to 8 never left the
    // table.
    EXPECT_EQ(uniform(prog, "Arr[0]", 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(uniform(prog, "Arr[1]", 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(v->getCgParamTable().getCgParamValue("Arr")[7], 8.0f);
}

TEST_F(CgParamGl, RegistrationAndStoringRules) {
    v->addCgParam("First", 4, 1, 1, 2, 3, 4);
    v->addCgParam("First", 1, 1, 5, 6, 7, 8); // keeps code 4, stores four floats
    // Code 1 is one float wide, so 0.75 is stored and the three nines are dropped.
    v->addCgParam("One", 1, 1, 0.75f, 9, 9, 9);
    v->addCgParam("Absent", 4, 1, 1, 1, 1, 1);
    v->getNamedCgParameterAll();
    EXPECT_EQ(v->getCgParamTable().getCgParamType("First"), 4u);
    EXPECT_EQ(v->getCgParamTable().getCgParamParam("Absent"), nullptr);
    EXPECT_EQ(log.size(), 0u); // a name the program lacks is silent
    const GLuint prog = sendAll();
    EXPECT_EQ(uniform(prog, "First", 4), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(uniform(prog, "One", 1), (std::vector<float>{0.75f}));
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(CgParamGl, ValueStoredBeforeTheBindGoesOutWithTheNextSend) {
    v->addCgParam("U4", 4, 1, 0, 0, 0, 0);
    v->getNamedCgParameterAll();
    GLuint prog = sendAll();
    EXPECT_EQ(uniform(prog, "U4", 4), std::vector<float>(4, 0.0f));
    v->setCgParamValue("U4", 0.25f, 0, 0, 0);
    EXPECT_EQ(uniform(prog, "U4", 4), std::vector<float>(4, 0.0f)); // stored only
    prog = sendAll();
    EXPECT_EQ(uniform(prog, "U4", 4), (std::vector<float>{0.25f, 0, 0, 0}));
}

TEST_F(CgParamGl, SetCgParamSendsOneUnitAtOnce) {
    v->addCgParam("U1", 1, 1, 0, 0, 0, 0);
    v->addCgParam("U2", 2, 1, 0, 0, 0, 0);
    v->getNamedCgParameterAll();
    v->bindProgram();
    f->bindProgram();
    // Stores the value and sends it in one call; no setCgParamAll follows. Both stages are bound
    // beforehand, since a send without a bound stage has no effect.
    v->setCgParam("U1", 2.5f, 0, 0, 0);
    GLint prog = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
    v->disableProfile();
    f->disableProfile();
    EXPECT_EQ(uniform(static_cast<GLuint>(prog), "U1", 1), (std::vector<float>{2.5f}));
    EXPECT_EQ(uniform(static_cast<GLuint>(prog), "U2", 2), (std::vector<float>{0, 0}));
}

TEST_F(CgParamGl, SendWithoutABoundStageDoesNothing) {
    v->addCgParam("U1", 1, 1, 4, 0, 0, 0);
    v->getNamedCgParameterAll();
    // The value 4 has to stay in the table, because the sendAll below delivers it without another
    // store.
    v->setCgParamAll(); // nothing bound on this thread
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const GLuint prog = sendAll();
    EXPECT_EQ(uniform(prog, "U1", 1), (std::vector<float>{4}));
}

} // namespace
