// The render object base: camera, placement, sampler binding, upload paths and the relays shared by
// every drawing object.
#include <gpucompose/CgFolder.h>
#include <gpucompose/RenderObject.h>

#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

using gpucompose::Mat4;

namespace {
// The camera of every perspective object: a plane of half-width 1 at the eye distance fills the view.
const float kObjectSize = 1.0f;
const float kEyeDistance = 3.1f;
const float kNear = 1.0f;
const float kFar = 200.0f;
const float kAspect = 0.5625f;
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
