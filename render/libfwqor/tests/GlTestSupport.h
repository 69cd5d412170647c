// What the framework's GL tests share: a test root, the log, a current context on the private
// display, the test shaders and a draw of one vertex/fragment pair in the order the renderer uses.
#pragma once

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <xvfb/GlContext.h>

#include <fwqor/Shader.h>
#include <fwqor/VertexList.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace fwqortest {

inline std::string shaderPath(const std::string& name) {
    return std::string(FWQOR_TEST_SHADERS) + "/" + name;
}

typedef std::array<float, 16> Mat4; // row by row

inline Mat4 identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

inline Mat4 scale(float sx, float sy) {
    return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

class GlTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        XVFB_REQUIRE_GL();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (xvfb::GlContext::main()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }

    size_t countLines(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& l : log.lines())
            if (l.text.find(fragment) != std::string::npos)
                ++n;
        return n;
    }

    LogCapture log;
};

// One draw of the list with a vertex and a fragment shader, as the renderer draws.
inline void drawWith(Shader& v, Shader& f, VertexList& list) {
    v.enableProfile();
    f.enableProfile();
    v.bindProgram();
    f.bindProgram();
    v.setCgParamAll();
    f.setCgParamAll();
    list.render();
    v.disableProfile();
    f.disableProfile();
}

// A vertex stage from plane_v.glsl with its inputs named and the matrix registered.
inline void setUpPlaneVertex(Shader& v, const Mat4& m) {
    v.createCgResource(4);
    v.setCgResource(0, "IN.pos");
    v.setCgResource(1, "IN.color");
    v.setCgResource(2, "IN.uv");
    v.setCgResource(3, "IN.normal");
    v.addCgParam("ModelViewProjMtx", 14, 1, m.data());
    v.getNamedCgParameterAll();
}

} // namespace fwqortest
