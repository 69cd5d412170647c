// The render object base: camera, placement, sampler binding, upload paths and the relays shared by
// every drawing object.
#include <gpucompose/CgFolder.h>
#include <gpucompose/RenderObject.h>

#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

using gpucompose::Mat4;

namespace {
// The camera of every perspective object: a plane of half-width 1 at the eye distance fills the view.
const float kObjectSize = 1.0f;
const float kEyeDistance = 3.1f;
const float kNear = 1.0f;
const float kFar = 200.0f;
const float kAspect = 0.5625f;

// The side of the pixel blocks a rasterizer shades together (llvmpipe's 4 x 4; a GPU's 2 x 2 quads
// divide it), and window coordinates rounded to them, up or down.
const int kShadeBlock = 4;
int alignDown(int v) {
    return (v >= 0 ? v : v - (kShadeBlock - 1)) / kShadeBlock * kShadeBlock;
}
int alignUp(int v) {
    return alignDown(v + kShadeBlock - 1);
}
} // namespace

RenderObject::RenderObject(int numFB, bool isOwnTexure, bool isBorder, float aspect)
    : mNumFB(numFB), mBlendTypeSrc(GL_ONE), mBlendTypeDst(GL_ONE), mIsOwnTexture(isOwnTexure),
      mCgPath(gpucompose::cgFolder()), mAspectRatio(aspect), mIsBorder(isBorder) {
    mModelMatrix = Mat4::identity();
    mViewMatrix = Mat4::identity();
    mProjMatrix = Mat4::identity();
    mMVPMatrix = Mat4::identity();
}

RenderObject::~RenderObject() = default;

void RenderObject::render(int) {}

void RenderObject::init() {
    const float halfWidth = kObjectSize / kEyeDistance;
    mEyeZ = kEyeDistance;
    mProjMatrix =
        Mat4::frustum(-halfWidth, halfWidth, -halfWidth * kAspect, halfWidth * kAspect, kNear, kFar);
    mViewMatrix = Mat4::translate(0, 0, kEyeDistance);
    mModelMatrix = Mat4::identity();
    mMVPMatrix = mProjMatrix * mViewMatrix.inverse() * mModelMatrix;
    m3DParam = std::make_shared<Param3DLinear>();
    mBorderParam = std::make_shared<ParamBorder>();
    mAccentParam = std::make_shared<ParamCcrEz>();
}

void RenderObject::updateMatrix() {
    const float lx = m3DParam->getLocX(true);
    float ly = m3DParam->getLocY(true);
    const float lz = m3DParam->getLocZ(true);
    float ax = 2.0f * PI * m3DParam->getRotX(true);
    // An inverted output is drawn upside down in GL (its first row is the picture's top): the half
    // turn about X keeps the layer upright there, and its location turns with it, so that a location
    // below the centre still lands below it on the picture.
    if (mIsInvVert) {
        ax += PI;
        ly = -ly;
    }
    const float ay = 2.0f * PI * m3DParam->getRotY(true);
    const float az = 2.0f * PI * m3DParam->getRotZ(true);
    const float s = m3DParam->getScale(true);

    // X first, then Y, then Z; the scale before the rotation.
    const Mat4 m = Mat4::rotZ(az) * Mat4::rotY(ay) * Mat4::rotX(ax) * Mat4::scale(s);
    if (mIsTranslateScrnCoord) {
        mModelMatrix = m;
        mMVPMatrix =
            Mat4::translate(lx, ly / mAspectRatio, 0) * mProjMatrix * mViewMatrix.inverse() * mModelMatrix;
    } else {
        mModelMatrix = Mat4::translate(lx, ly, lz) * m;
        mMVPMatrix = mProjMatrix * mViewMatrix.inverse() * mModelMatrix;
    }
}

void RenderObject::setWipeParam(TransArgs args) {
    if (args.isCut) {
        mWipeParam->setWipePattern(0);
        mWipeParam->setTrans(100.0f);
        return;
    }
    float trans = args.trans;
    float angleOffset = 0.0f;
    if (args.direction == ON_TO_OFF) {
        trans = 100.0f - args.trans;
        if (args.wipePtn != 0)
            angleOffset = 0.5f;
    }
    mWipeParam->setTrans(trans);
    mWipeParam->setAngle(angleOffset + args.angle);
    mWipeParam->setWipePattern(args.wipePtn);
    mWipeParam->setSoft(args.soft);
}

void RenderObject::bindSamplerAndTexture(uint32_t fid) const {
    cgGLSetTextureParameter(mShaderF->getCgResourceParam("TexSrc"), mTexture->getGLTexID(fid));
}

void RenderObject::enableTextureParameter(uint32_t) const {
    cgGLEnableTextureParameter(mShaderF->getCgResourceParam("TexSrc"));
}

void RenderObject::disableTextureParameter(uint32_t) const {
    cgGLDisableTextureParameter(mShaderF->getCgResourceParam("TexSrc"));
}

CGparameter RenderObject::getCgResourceParam(uint32_t col) const {
    switch (col) {
    case 0:
        return mShaderF->getCgResourceParam("TexSrcCr");
    case 1:
        return mShaderF->getCgResourceParam("TexSrcY");
    default:
        return mShaderF->getCgResourceParam("TexSrcCb");
    }
}

void RenderObject::copyVideoInBufToPBO(int fidHostBuf, int fidPBO) {
    if (mIsOwnTexture && mTexture)
        mTexture->copyHostBufToPBO(static_cast<uint32_t>(fidHostBuf), static_cast<uint32_t>(fidPBO));
}

void RenderObject::copyVideoInPBOToGLTex(int fidPBO, int fidGLTex) {
    if (mIsOwnTexture && mTexture)
        mTexture->copyPBOToGLTex(static_cast<uint32_t>(fidPBO), static_cast<uint32_t>(fidGLTex));
}

void RenderObject::copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex) {
    if (mIsOwnTexture && mTexture)
        mTexture->copyHostBufToGLTex(static_cast<uint32_t>(fidHostBuf), static_cast<uint32_t>(fidGLTex));
}

void RenderObject::fillPBOAndGLTexFromVideoInBufData() {
    // Objects without a single texture of their own (the wipe object) have nothing to fill.
    if (!mTexture)
        return;
    const int n = static_cast<int>(mTexture->getNumBuffers());
    const bool pbo = mTexture->getIsPBO();
    for (int i = 0; i < n; ++i) {
        if (pbo) {
            copyVideoInBufToPBO(i, i);
            copyVideoInPBOToGLTex(i, i);
        } else {
            copyVideoInBufToGLTex(i, i);
        }
    }
}

bool RenderObject::canDraw() const {
    return mShaderV && mShaderF && mVertexList && mShaderV->getCgProgram() && mShaderF->getCgProgram();
}

void RenderObject::createThruVertexShader() {
    static const float kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mShaderV = std::make_shared<Shader>(Shader::TYPE_VERTEX, mCgPath + "/Thru_v.cg", "main");
    mShaderV->createCgResource(4);
    mShaderV->setCgResource(0, "IN.pos");
    mShaderV->setCgResource(1, "IN.color");
    mShaderV->setCgResource(2, "IN.uv");
    mShaderV->setCgResource(3, "IN.normal");
    mShaderV->addCgParam("ModelViewProjMtx", 14, 1, kIdentityRows);
    mShaderV->addCgParam("TexOffset", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderV->getNamedCgParameterAll();
}

void RenderObject::createFragmentShader(const std::string& file, int numSamplers) {
    mShaderF = std::make_shared<Shader>(Shader::TYPE_FRAGMENT, mCgPath + file, "main");
    mShaderF->createCgResource(numSamplers);
}

namespace {
std::atomic<bool> gReducedPrograms{true};
} // namespace

void RenderObject::setReducedPrograms(bool on) {
    gReducedPrograms = on;
}

bool RenderObject::reducedPrograms() {
    return gReducedPrograms;
}

std::vector<std::string> RenderObject::builtVariants() const {
    std::vector<std::string> names;
    for (const auto& v : mShaderFVariants)
        names.push_back(v.first);
    return names;
}

void RenderObject::selectFragmentVariant(const std::string& defines) {
    if (!mShaderFFull)
        mShaderFFull = mShaderF;
    if (!mShaderFFull || !mShaderFFull->getCgProgram())
        return;
    std::shared_ptr<Shader> next = mShaderFFull;
    if (!defines.empty() && gReducedPrograms) {
        auto& v = mShaderFVariants[defines];
        if (!v)
            v = mShaderFFull->makeVariant(defines);
        if (v->getCgProgram())
            next = v;
    }
    if (next != mShaderF) {
        next->copyCgParamValuesFrom(*mShaderF);
        mShaderF = next;
    }
}

bool RenderObject::targetIsUnorm() {
    GLint fbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    if (fbo == 0)
        return false;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    return type == GL_UNSIGNED_NORMALIZED;
}

float RenderObject::fragmentValue(const char* name, int index) const {
    const float* v = mShaderF ? mShaderF->getCgParamTable().getCgParamValue(name) : nullptr;
    return v ? v[index] : 0.0f;
}

std::string RenderObject::commonFragmentVariant(bool crop, bool inner, bool interior) const {
    std::string d;
    if (fragmentValue("VideoGain") == 1.0f && fragmentValue("VideoOffset") == 0.0f)
        d += " ACCENT_UNITY";
    if (fragmentValue("WipeGainOffset", 0) == 0.0f && fragmentValue("WipeGainOffset", 1) == 0.0f) {
        const float z = fragmentValue("WipeGainOffset", 2);
        d += z >= 1.0f ? " WIPE_ONE" : z <= 0.0f ? " WIPE_ZERO" : " WIPE_FLAT";
    }
    auto full = [this](const char* gain, const char* offset) {
        for (int i = 0; i < 4; ++i)
            if (!rampFull(fragmentValue(gain, i), fragmentValue(offset, i)))
                return false;
        return true;
    };
    if (crop && (interior || full("CropGain", "CropOffset")))
        d += " CROP_NONE";
    if (inner && (interior || full("InnerGain", "InnerOffset")))
        d += " INNER_NONE";
    return d;
}

bool RenderObject::windowAxes(const int viewport[4], float& x0, float& y0, float& du, float& dv) const {
    // The plane's corners (u, v) = (0, 0), (1, 0), (0, 1) in window coordinates.
    const float a = mAspectRatio;
    const float corners[3][2] = {{-1.0f, a}, {1.0f, a}, {-1.0f, -a}};
    float wx[3], wy[3], w0 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float c[4];
        for (int r = 0; r < 4; ++r)
            c[r] = mMVPMatrix.at(r, 0) * corners[i][0] + mMVPMatrix.at(r, 1) * corners[i][1] +
                   mMVPMatrix.at(r, 3);
        if (i == 0)
            w0 = c[3];
        if (!(c[3] > 0.0f) || std::fabs(c[3] - w0) > 1e-5f * w0)
            return false; // behind the eye or tilted: the layer coordinates are not affine on screen
        wx[i] =
            static_cast<float>(viewport[0]) + (c[0] / c[3] + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
        wy[i] =
            static_cast<float>(viewport[1]) + (c[1] / c[3] + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
    }
    // u must run along x only and v along y only.
    x0 = wx[0];
    y0 = wy[0];
    du = wx[1] - wx[0];
    dv = wy[2] - wy[0];
    return std::fabs(wy[1] - wy[0]) <= 1e-3f && std::fabs(wx[2] - wx[0]) <= 1e-3f && std::fabs(du) >= 1.0f &&
           std::fabs(dv) >= 1.0f;
}

bool RenderObject::maskInterior(bool inner, const int viewport[4], int box[4]) const {
    float x0w, y0w, du, dv;
    if (!windowAxes(viewport, x0w, y0w, du, dv))
        return false;
    // The range of t over which every ramp (gain t + offset) of one axis is at least 1.
    auto range = [this, inner](int i0, float& lo, float& hi) {
        lo = -1e30f;
        hi = 1e30f;
        for (int k = 0; k < (inner ? 2 : 1); ++k) {
            const char* gains = k == 0 ? "CropGain" : "InnerGain";
            const char* offsets = k == 0 ? "CropOffset" : "InnerOffset";
            for (int i = i0; i < i0 + 2; ++i) {
                const float g = fragmentValue(gains, i), o = fragmentValue(offsets, i);
                if (g > 0.0f)
                    lo = std::max(lo, (1.0f - o) / g);
                else if (g < 0.0f)
                    hi = std::min(hi, (1.0f - o) / g);
                else if (o < 1.0f)
                    return false;
            }
        }
        return lo < hi;
    };
    float u0, u1, v0, v1;
    if (!range(0, u0, u1) || !range(2, v0, v1))
        return false;
    // Pixels whose centres lie inside, one pixel in from each side.
    auto pixels = [](float origin, float span, float t0, float t1, int lo, int hi, int& first, int& end) {
        t0 = std::max(t0, -4.0f);
        t1 = std::min(t1, 5.0f);
        const float p0 = origin + span * t0, p1 = origin + span * t1;
        first = std::max(lo, static_cast<int>(std::ceil(std::min(p0, p1) - 0.5f)) + 1);
        end = std::min(hi, static_cast<int>(std::floor(std::max(p0, p1) - 0.5f)));
        return first < end;
    };
    int x0, x1, y0, y1;
    if (!pixels(x0w, du, u0, u1, viewport[0], viewport[0] + viewport[2], x0, x1) ||
        !pixels(y0w, dv, v0, v1, viewport[1], viewport[1] + viewport[3], y0, y1))
        return false;
    box[0] = x0;
    box[1] = y0;
    box[2] = x1 - x0;
    box[3] = y1 - y0;
    return true;
}

bool RenderObject::innerOutside(const int viewport[4], int box[4]) const {
    float x0w, y0w, du, dv;
    if (!windowAxes(viewport, x0w, y0w, du, dv))
        return false;
    // The range of t over which both inner ramps of one axis are above 0 (outside it one is 0).
    auto range = [this](int i0, float& lo, float& hi) {
        lo = -1e30f;
        hi = 1e30f;
        for (int i = i0; i < i0 + 2; ++i) {
            const float g = fragmentValue("InnerGain", i), o = fragmentValue("InnerOffset", i);
            if (g > 0.0f)
                lo = std::max(lo, -o / g);
            else if (g < 0.0f)
                hi = std::min(hi, -o / g);
            else if (o <= 0.0f)
                return false;
        }
        return lo < hi;
    };
    float u0, u1, v0, v1;
    if (!range(0, u0, u1) || !range(2, v0, v1))
        return false;
    // Every pixel whose centre may lie inside, and one more on each side.
    auto pixels = [](float origin, float span, float t0, float t1, int& first, int& end) {
        t0 = std::max(t0, -4.0f);
        t1 = std::min(t1, 5.0f);
        const float p0 = origin + span * t0, p1 = origin + span * t1;
        first = static_cast<int>(std::floor(std::min(p0, p1) - 0.5f)) - 1;
        end = static_cast<int>(std::ceil(std::max(p0, p1) - 0.5f)) + 2;
        return first < end;
    };
    int x0, x1, y0, y1;
    if (!pixels(x0w, du, u0, u1, x0, x1) || !pixels(y0w, dv, v0, v1, y0, y1))
        return false;
    box[0] = x0;
    box[1] = y0;
    box[2] = x1 - x0;
    box[3] = y1 - y0;
    return true;
}

bool RenderObject::opaqueVariant(const std::string&) const {
    return false;
}

void RenderObject::drawPlane(uint32_t fid, const std::string& full, const std::string& interior, bool inner,
                             const std::string& band) {
    // Source alpha over a fixed-point target at an alpha of exactly 1 stores the source (the target's
    // weight is 0): such a pass is drawn without blending, the same bytes without reading the target.
    // (The full programs only, for comparison, blend as set.)
    const bool blendBySourceAlpha = gReducedPrograms && glIsEnabled(GL_BLEND) == GL_TRUE &&
                                    mBlendTypeSrc == GL_SRC_ALPHA &&
                                    mBlendTypeDst == GL_ONE_MINUS_SRC_ALPHA && targetIsUnorm();
    auto pass = [this, fid, blendBySourceAlpha](const std::string& defines,
                                                const std::vector<std::array<int, 4>>& boxes) {
        const bool opaque = blendBySourceAlpha && opaqueVariant(defines);
        if (opaque)
            glDisable(GL_BLEND);
        selectFragmentVariant(defines);
        mShaderF->bindProgram();
        // The vertex stage's values go to the pair just linked as well.
        mShaderV->setCgParamAll();
        mShaderF->setCgParamAll();
        bindSamplerAndTexture(fid);
        enableTextureParameter(fid);
        if (boxes.empty())
            mVertexList->render();
        for (const auto& b : boxes) {
            glScissor(b[0], b[1], b[2], b[3]);
            mVertexList->render();
        }
        disableTextureParameter(fid);
        if (opaque)
            glEnable(GL_BLEND);
    };
    int base[4], box[4];
    const bool scissorOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint saved[4];
    glGetIntegerv(GL_SCISSOR_BOX, saved);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i)
        base[i] = scissorOn ? saved[i] : viewport[i];
    if (interior == full || !gReducedPrograms || !maskInterior(inner, viewport, box)) {
        pass(full, {});
        return;
    }
    // The interior box within the base box, and the frame around it.
    const int bx0 = base[0], by0 = base[1], bx1 = base[0] + base[2], by1 = base[1] + base[3];
    // Its sides are moved in to multiples of kShadeBlock pixels from the target's origin: the
    // rasterizer shades whole blocks of pixels, and a block cut by the line between the two passes
    // would be shaded by both. The pixels moved into the frame are drawn by the full variant, whose
    // masks are 1 there as well.
    const int ix0 = alignUp(std::max(box[0], bx0)), iy0 = alignUp(std::max(box[1], by0));
    const int ix1 = alignDown(std::min(box[0] + box[2], bx1)),
              iy1 = alignDown(std::min(box[1] + box[3], by1));
    if (ix0 >= ix1 || iy0 >= iy1) {
        pass(full, {});
        return;
    }
    using Boxes = std::vector<std::array<int, 4>>;
    auto add = [](Boxes& to, int x0, int y0, int x1, int y1) {
        if (x0 < x1 && y0 < y1)
            to.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    // The boxes of the ring between an outer and an inner box (the inner one inside the outer).
    auto ring = [&add](Boxes& to, const int o[4], const int i[4]) {
        add(to, o[0], o[1], o[2], i[1]);
        add(to, o[0], i[3], o[2], o[3]);
        add(to, o[0], i[1], i[0], i[3]);
        add(to, i[2], i[1], o[2], i[3]);
    };
    // The same ring as the strips above and below the inner box over its columns, where the left and
    // right ramps of a mask that is 1 inside the inner box are 1 as well, so that those strips take a
    // variant with the vertical ramps alone, and the strips beside it over the outer box's height (in
    // the plain composition's rings, of 4 to 16 pixels, a variant with the horizontal ramps alone
    // beside and the corners with all four took more than they saved).
    struct Ring {
        Boxes across, beside;
    };
    auto split = [&add](Ring& r, const int o[4], const int i[4]) {
        add(r.across, i[0], o[1], i[2], i[1]);
        add(r.across, i[0], i[3], i[2], o[3]);
        add(r.beside, o[0], o[1], i[0], o[3]);
        add(r.beside, i[2], o[1], o[2], o[3]);
    };
    // A variant's name with the vertical ramps alone for the masks it computes.
    auto vertical = [inner](const std::string& v) {
        std::string d = v;
        if (d.find(" CROP_NONE") == std::string::npos)
            d += " CROP_V";
        if (inner && d.find(" INNER_NONE") == std::string::npos && d.find(" INNER_ZERO") == std::string::npos)
            d += " INNER_V";
        return d;
    };
    auto passRing = [&](const std::string& variant, const Ring& r) {
        if (!r.across.empty())
            pass(vertical(variant), r.across);
        if (!r.beside.empty())
            pass(variant, r.beside);
    };
    // Boxes as x0, y0, x1, y1 from here on.
    const int outer[4] = {bx0, by0, bx1, by1}, in[4] = {ix0, iy0, ix1, iy1};
    Boxes frame, solid;
    Ring frameRing;
    // A solid border: inside the crop mask's interior (all crop ramps 1) and outside the inner mask
    // (one of its ramps 0), the full variant gives the border colour at the wipe factor's alpha, with
    // the picture left out; the band's sides move away from it onto whole blocks, as the interior's.
    int crop[4], hole[4];
    bool banded =
        !band.empty() && inner && maskInterior(false, viewport, crop) && innerOutside(viewport, hole);
    int c[4], h[4];
    if (banded) {
        c[0] = alignUp(std::max(crop[0], bx0));
        c[1] = alignUp(std::max(crop[1], by0));
        c[2] = alignDown(std::min(crop[0] + crop[2], bx1));
        c[3] = alignDown(std::min(crop[1] + crop[3], by1));
        h[0] = alignDown(hole[0]);
        h[1] = alignDown(hole[1]);
        h[2] = alignUp(hole[0] + hole[2]);
        h[3] = alignUp(hole[1] + hole[3]);
        // The interior inside the hole, the hole inside the crop's interior, with a band between.
        banded = c[0] <= h[0] && c[1] <= h[1] && h[2] <= c[2] && h[3] <= c[3] && h[0] <= ix0 && h[1] <= iy0 &&
                 ix1 <= h[2] && iy1 <= h[3] && (c[0] < h[0] || c[1] < h[1] || h[2] < c[2] || h[3] < c[3]);
    }
    // The frame of a banded plane is two rings, each with one mask known: outside the crop's interior
    // it is also outside the inner mask (border colour under the crop's soft edge), inside the hole
    // the crop mask is 1 (the picture's soft edge into the border). The full program's two masks and
    // mix cost over twice the interior's per pixel; the rings are 7 to 10 percent of a keyer's plane.
    Ring cropEdge, innerEdge;
    std::string cropEdgeVariant, innerEdgeVariant;
    if (banded && full.find(" INNER_") == std::string::npos) {
        cropEdgeVariant = full + " INNER_ZERO";
        innerEdgeVariant = full.find(" CROP_NONE") == std::string::npos ? full + " CROP_NONE" : full;
    }
    if (banded && !cropEdgeVariant.empty()) {
        // The crop's interior holds c's columns, the inner mask's (with the crop's) in's.
        split(cropEdge, outer, c);
        ring(solid, c, h);
        split(innerEdge, h, in);
    } else if (banded) {
        ring(frame, outer, c);
        ring(solid, c, h);
        ring(frame, h, in);
    } else {
        split(frameRing, outer, in);
    }
    glEnable(GL_SCISSOR_TEST);
    pass(interior, {{ix0, iy0, ix1 - ix0, iy1 - iy0}});
    if (!solid.empty())
        pass(band, solid);
    passRing(innerEdgeVariant, innerEdge);
    passRing(cropEdgeVariant, cropEdge);
    passRing(full, frameRing);
    if (!frame.empty())
        pass(full, frame);
    glScissor(saved[0], saved[1], saved[2], saved[3]);
    if (!scissorOn)
        glDisable(GL_SCISSOR_TEST);
}

void RenderObject::setMVPParam() {
    const auto rows = mMVPMatrix.rowMajor();
    mShaderV->setCgParamValue("ModelViewProjMtx", rows.data());
}

void RenderObject::setWipeGainOffsetParam() {
    mTmpWipeParam[0] = mWipeParam->getGainX();
    mTmpWipeParam[1] = mWipeParam->getGainY();
    mTmpWipeParam[2] = mWipeParam->getTotalOffset();
    mTmpWipeParam[3] = PI;
    mShaderF->setCgParamValue("WipeGainOffset", mTmpWipeParam);
}

void RenderObject::setAccentParams() {
    mShaderF->setCgParamValue("VideoGain", mAccentParam->getGain(), 0, 0, 0);
    mShaderF->setCgParamValue("VideoOffset", mAccentParam->getLum(), 0, 0, 0);
}

void RenderObject::ownTextureArgs(Texture::TexArgs& args, bool isMipMapped) {
    Texture::setDefaultValue(args);
    args.isPBO = true;
    args.isInterlaced = true;
    args.numColours = 4;
    args.numBuffers = 2;
    args.isMipMapped = isMipMapped;
}
