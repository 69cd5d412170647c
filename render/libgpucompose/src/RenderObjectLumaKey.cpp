// The luma-key object: the standard pass with the luma key and the crop ramps.
#include <gpucompose/RenderObjectLumaKey.h>

#include <fwqor/VertexListPlane.h>
#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

// Draws a textured plane through the luma-key fragment program, with crop ramps and a wipe.
// Construction builds the shaders, the plane and the parameter objects, plus a test texture if the
// object owns one. On each frame render() first writes the current parameters to the shader, then
// derives the fragment variant from them, binds both programs and draws. The names registered in
// init() are the ones updateFShaderParams() later sets, so the two lists have to stay in step.
RenderObjectLumaKey::RenderObjectLumaKey(int numFB, bool isOwnTexture)
    : RenderObject(numFB, isOwnTexture, false, 0.5625f) {
    init();
}

void RenderObjectLumaKey::init() {
    RenderObject::init();
    // Without an owned texture init() leaves mTexture alone, and render() returns early for as
    // long as it is null.
    if (mIsOwnTexture) {
        Texture::TexArgs args;
        ownTextureArgs(args, mIsMipMapped);
        mTexture = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COMBI), args);
    }
    createThruVertexShader();
    createFragmentShader("/TexMap_LumaKey_f.cg", 1);
    mShaderF->setCgResource(10, "TexSrc");
    mShaderF->addCgParam("LumaKeyClip", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("LumaKeyGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("LumaKeyDensity", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("CropGain", 4, 1, mCropGain);
    mShaderF->addCgParam("CropOffset", 4, 1, mCropOffset);
    mShaderF->addCgParam("WipeGainOffset", 4, 1, mTmpWipeParam);
    mShaderF->addCgParam("VideoGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("VideoOffset", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->getNamedCgParameterAll();
    mVertexList = std::make_shared<VertexListPlane>(1, 1, 0.5625f, mShaderV.get());
    mWipeParam = std::make_shared<ParamWipe>();
    mLumaKeyParam = std::make_shared<ParamLumaKey>();
}

void RenderObjectLumaKey::updateFShaderParams() {
    ParamBorder::IntParams p;
    mBorderParam->getIntParams(p);
    // The fields from mCropGainL on are read as a flat float array: entries 0 to 3 are gains and 4
    // to 7 offsets, so the second edge takes v[1] and v[5]. Reordering those fields would mix them
    // up.
    const float* v = &p.mCropGainL;
    for (int i = 0; i < 4; ++i) {
        mCropGain[i] = v[i];
        mCropOffset[i] = v[4 + i];
    }
    mShaderF->setCgParamValue("CropGain", mCropGain);
    mShaderF->setCgParamValue("CropOffset", mCropOffset);
    setAccentParams();
    mShaderF->setCgParamValue("LumaKeyClip", mLumaKeyParam->getClip(true), 0, 0, 0);
    mShaderF->setCgParamValue("LumaKeyGain", mLumaKeyParam->getGain(true), 0, 0, 0);
    mShaderF->setCgParamValue("LumaKeyDensity", mLumaKeyParam->getDensity(true), 0, 0, 0);
    setWipeGainOffsetParam();
}

void RenderObjectLumaKey::render(int frameIndex) {
    if (!mTexture || !canDraw())
        return;
    // The parameters first: they choose the program variant that is bound.
    updateFShaderParams();
    const std::string full = commonFragmentVariant(true, false);
    selectFragmentVariant(full);
    mShaderV->enableProfile();
    mShaderF->enableProfile();
    mShaderV->bindProgram();
    mShaderF->bindProgram();
    if (mBlendEnabled) {
        glEnable(GL_BLEND);
        glBlendFunc(mBlendTypeSrc, mBlendTypeDst);
    }
    const uint32_t n = mTexture->getNumBuffers();
    updateMatrix();
    setMVPParam();
    // The mask wraps the frame index and needs a power-of-two buffer count: with 4 buffers, frame
    // 6 gives 6 & 3 = 2.
    const uint32_t fid = static_cast<uint32_t>(frameIndex) & (n - 1);
    mShaderV->setCgParamValue("TexOffset", mTexture->getInterlacedTextureOffset(static_cast<int>(fid)), 0, 0,
                              0);
    mTexture->setTextureFilter(fid, mTexture->getIsMipMapped() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR,
                               GL_LINEAR);
    drawPlane(fid, full, commonFragmentVariant(true, false, true), false);
    // Blending is switched off even if it was not enabled above, so the next object starts without
    // it.
    glDisable(GL_BLEND);
    mShaderV->disableProfile();
    mShaderF->disableProfile();
}
