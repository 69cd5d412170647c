// The render object base without GL: camera and placement matrices, the wipe relay and the program
// folder.
#include <gpucompose/CgFolder.h>
#include <gpucompose/RenderObject.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gpucompose::Mat4;

// Opens the matrices of the base object to the cases. It creates the wipe parameters itself,
// because the relay case reads and presets them through getWipeParam(). The 0.5625 is 9 / 16, the
// half height of a picture whose half width is 1.
class Probe : public RenderObject {
public:
    Probe() : RenderObject(2, false, false, 0.5625f) {
        init();
        mWipeParam = std::make_shared<ParamWipe>();
    }
    using RenderObject::updateMatrix;
    const Mat4& mvp() const { return mMVPMatrix; }
    const Mat4& proj() const { return mProjMatrix; }
};

class RenderMatrix : public testing_support::TempRoot {};

// Compares x and y after the perspective division, where -1 and 1 are the edges of the view; depth
// is not checked.
void expectPoint(const Mat4& m, float x, float y, float z, float ex, float ey, const char* what) {
    const auto p = m.project(x, y, z);
    EXPECT_NEAR(p[0], ex, 1e-5) << what;
    EXPECT_NEAR(p[1], ey, 1e-5) << what;
}

TEST_F(RenderMatrix, CameraOfEveryPerspectiveObject) {
    Probe o;
    const Mat4& p = o.proj();
    // The first two terms are 3.1 and 3.1 / 0.5625. The depth terms are those of a standard
    // perspective with near 1 and far 200: -201 / 199 and -400 / 199.
    EXPECT_FLOAT_EQ(p.at(0, 0), 3.1f);
    EXPECT_FLOAT_EQ(p.at(1, 1), 5.5111108f);
    EXPECT_FLOAT_EQ(p.at(2, 2), -1.0100503f);
    EXPECT_FLOAT_EQ(p.at(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(p.at(2, 3), -2.0100503f);
    o.updateMatrix();
    // Moving the plane 3.1 away makes the divisor 3.1, which cancels the 3.1 in the projection. A
    // model x of 1 therefore lands exactly on the right edge, and a y of 0.5625 on the top edge.
    const Mat4 expect = p * Mat4::translate(0, 0, -3.1f);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(o.mvp().m[i], expect.m[i], 1e-5) << i;
    expectPoint(o.mvp(), 1, 0.5625f, 0, 1, 1, "top right corner");
    expectPoint(o.mvp(), -1, -0.5625f, 0, -1, -1, "bottom left corner");
}

TEST_F(RenderMatrix, PlacementRows) {
    struct Row {
        const char* name;
        float locX, locY, rotX, rotZ, scale;
        bool inv, screen;
        float px, py; // model point
        float ex, ey; // normalised coordinates
    };
    // Locations count in sixteenths, so 16 is half the width and 9 half the height; rotations
    // count in turns. Scale comes before location: 1 * 0.5 + 8 / 16 = 1. Inversion flips the layer
    // about its own centre and turns the sign of location Y: at 4 the centre lies at 0.4444 and
    // the layer's top edge at 0.4444 - 1 = -0.5556.
    const Row rows[] = {
        {"location X 16 puts the centre on the right edge", 16, 0, 0, 0, 1, false, false, 0, 0, 1, 0},
        {"location Y 9 moves down by half the height", 0, 9, 0, 0, 1, false, false, 0, 0, 0, -1},
        {"screen mode: location Y 9 on the bottom edge", 0, 9, 0, 0, 1, false, true, 0, 0, 0, -1},
        {"screen mode: location X 16 on the right edge", 16, 0, 0, 0, 1, false, true, 0, 0, 1, 0},
        {"inversion puts the top edge at the bottom", 0, 0, 0, 0, 1, true, false, 0, 0.5625f, 0, -1},
        // Inverted, GL's top row is the picture's bottom: a location down the picture goes up in GL.
        {"inverted: location Y 9 moves down the picture", 0, 9, 0, 0, 1, true, false, 0, 0, 0, 1},
        {"inverted: location Y -9 moves up the picture", 0, -9, 0, 0, 1, true, false, 0, 0, 0, -1},
        {"inverted: location X 16 stays on the right edge", 16, 0, 0, 0, 1, true, false, 0, 0, 1, 0},
        {"inverted screen mode: location Y 9 down the picture", 0, 9, 0, 0, 1, true, true, 0, 0, 0, 1},
        {"inverted: the layer's top edge stays above its centre", 0, 4, 0, 0, 1, true, false, 0, 0.5625f, 0,
         4 / 16.0f / 0.5625f - 1},
        {"scale one half", 0, 0, 0, 0, 0.5f, false, false, 1, 0.5625f, 0.5f, 0.5f},
        {"a quarter turn about Z is counter-clockwise", 0, 0, 0, 0.25f, 1, false, false, 0.5625f, 0, 0, 1},
        {"a full turn is no turn", 0, 0, 1.0f, 1.0f, 1, false, false, 1, 0.5625f, 1, 1},
        {"scale before location", 8, 0, 0, 0, 0.5f, false, false, 1, 0, 1, 0},
    };
    for (const Row& r : rows) {
        // A new object for each row keeps one row's placement out of the next.
        Probe o;
        o.setLocX(r.locX);
        o.setLocY(r.locY);
        o.setRotX(r.rotX);
        o.setRotZ(r.rotZ);
        o.setScale(r.scale);
        o.setInvVert(r.inv);
        o.setTranslateScrnCoord(r.screen);
        o.updateMatrix();
        expectPoint(o.mvp(), r.px, r.py, 0, r.ex, r.ey, r.name);
    }
}

TEST_F(RenderMatrix, RotationOrderIsXThenYThenZ) {
    // A point on the X axis turned a quarter about Y goes behind the plane; about X first it stays
    // put, so only the order X, Y, Z keeps it on the Y axis after the Z quarter turn.
    Probe o;
    o.setRotX(0.25f);
    o.setRotZ(0.25f);
    o.updateMatrix();
    // The turn about X leaves this point alone and the turn about Z carries it to y = 0.5, which
    // is 0.8889 of the half height. In the opposite order X would swing it into depth and it would
    // project to the centre.
    expectPoint(o.mvp(), 0.5f, 0, 0, 0, 0.5f / 0.5625f, "X then Z");
}

TEST_F(RenderMatrix, WipeRelayRows) {
    struct Row {
        const char* name;
        RenderObject::TransArgs args;
        int pattern;
        float trans, angle, soft;
    };
    // A cut forces pattern 0 and trans 100 but keeps the angle and softness set before. Going on
    // to off reverses the progress, 100 - 30 = 70, and a pattern other than 0 also gains half a
    // turn, 0.1 + 0.5 = 0.6.
    const Row rows[] = {
        {"cut", {true, 3, RenderObject::ON_TO_OFF, 20, 0.1f, 7}, 0, 100, 0.3f, 5},
        {"off to on", {false, 2, RenderObject::OFF_TO_ON, 30, 0.1f, 7}, 2, 30, 0.1f, 7},
        {"on to off mix", {false, 0, RenderObject::ON_TO_OFF, 30, 0.1f, 7}, 0, 70, 0.1f, 7},
        {"on to off wipe turns half", {false, 5, RenderObject::ON_TO_OFF, 30, 0.1f, 7}, 5, 70, 0.6f, 7},
    };
    for (const Row& r : rows) {
        Probe o;
        // These presets differ from the values in the rows, so a kept value can be told from a
        // relayed one.
        o.getWipeParam()->setAngle(0.3f);
        o.getWipeParam()->setSoft(5);
        o.getWipeParam()->setWipePattern(4);
        o.setWipeParam(r.args);
        EXPECT_EQ(o.getWipeParam()->getWipePattern(), r.pattern) << r.name;
        EXPECT_FLOAT_EQ(o.getWipeParam()->getTrans(), r.trans) << r.name;
        EXPECT_FLOAT_EQ(o.getWipeParam()->getAngle(), r.angle) << r.name;
        EXPECT_FLOAT_EQ(o.getWipeParam()->getSoft(), r.soft) << r.name;
    }
}

TEST_F(RenderMatrix, ProgramFolderJoinsRootAndPrefixOnce) {
    struct Row {
        const char* root;
        const char* prefix;
        const char* folder;
    };
    const Row rows[] = {
        {"/r", "/usr", "/r/usr/lib64/orvanta/Cg"}, {"/r/", "/usr", "/r/usr/lib64/orvanta/Cg"},
        {"/r/", "usr", "/r/usr/lib64/orvanta/Cg"}, {"/r", "usr", "/r/usr/lib64/orvanta/Cg"},
        {"", "/usr", "/usr/lib64/orvanta/Cg"},     {"/r", "", "/r/lib64/orvanta/Cg"},
        {nullptr, nullptr, "/lib64/orvanta/Cg"},   {"/r", "/usr/", "/r/usr/lib64/orvanta/Cg"},
    };
    for (const Row& r : rows) {
        // An unset variable counts as empty. The folder has to follow each change, so a value
        // cached from an earlier row would fail here.
        r.root ? setenv("QV_ROOT", r.root, 1) : unsetenv("QV_ROOT");
        r.prefix ? setenv("QV_PREFIX", r.prefix, 1) : unsetenv("QV_PREFIX");
        EXPECT_EQ(gpucompose::cgFolder(), r.folder)
            << (r.root ? r.root : "(unset)") << " + " << (r.prefix ? r.prefix : "(unset)");
        Probe o;
        EXPECT_EQ(o.getCgPath(), r.folder);
    }
    // This still runs under the last row's environment, where the prefix ends in a slash and the
    // path begins with one.
    EXPECT_EQ(gpucompose::prefixPath("/share/orvanta/test_images/CarRace1_1920x1080.ppm").find("//"),
              std::string::npos);
}

TEST_F(RenderMatrix, SharedTextureObjectsFillNothing) {
    Probe o; // no texture: the fill walks nothing and touches no GL
    // There is nothing to compare: the case passes if all four calls return without a GL context.
    o.fillPBOAndGLTexFromVideoInBufData();
    o.copyVideoInBufToGLTex(0, 0);
    o.copyVideoInBufToPBO(0, 0);
    o.copyVideoInPBOToGLTex(0, 0);
}

} // namespace
