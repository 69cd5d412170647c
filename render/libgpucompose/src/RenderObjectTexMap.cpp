// The texture-map object and the standard render pass.
#include <gpucompose/RenderObjectTexMap.h>

#include <fwqor/VertexListPlane.h>
#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

// Draws a textured plane with optional border and source-alpha key, using one of four fragment
// programs. The two flags are fixed at construction and decide which parameters are registered and
// later updated. For each frame render() uploads the parameters, then turns their values into a
// string of variant names, so that work with a known result can be left out of the program. The
// plane is drawn with up to three such variants: the full one, one for the interior and one for
// the band.
RenderObjectTexMap::RenderObjectTexMap(int numFB, bool isOwnTexure, bool isBorder, bool isSrcAlpha,
                                       float aspect)
    : RenderObject(numFB, isOwnTexure, isBorder, aspect), mIsSrcAlpha(isSrcAlpha) {
    init();
}

void RenderObjectTexMap::init() {
    RenderObject::init();
    if (mIsOwnTexture) {
        Texture::TexArgs args;
        ownTextureArgs(args, mIsMipMapped);
        mTexture = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COMBI), args);
    }
    createThruVertexShader();

    const char* file = mIsBorder ? (mIsSrcAlpha ? "/TexMap_Border_Alpha_f.cg" : "/TexMap_Border_f.cg")
                                 : (mIsSrcAlpha ? "/TexMap_Alpha_f.cg" : "/TexMap_f.cg");
    createFragmentShader(file, 1);
    mShaderF->setCgResource(10, "TexSrc");
    // updateFShaderParams() tests the same two flags, so a parameter added under one of them here
    // must be set under the same one there.
    if (mIsBorder) {
        mShaderF->addCgParam("CropGain", 4, 1, mCropGain);
        mShaderF->addCgParam("CropOffset", 4, 1, mCropOffset);
        mShaderF->addCgParam("InnerGain", 4, 1, mInnerGain);
        mShaderF->addCgParam("InnerOffset", 4, 1, mInnerOffset);
        mShaderF->addCgParam("BorderColour", 4, 1, mBorderColour);
    }
    mShaderF->addCgParam("VideoGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("VideoOffset", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    if (mIsSrcAlpha) {
        mShaderF->addCgParam("AlphaKeyClip", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
        mShaderF->addCgParam("AlphaKeyGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
        mShaderF->addCgParam("AlphaKeyOffset", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
        mShaderF->addCgParam("AlphaKeyDensity", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    mShaderF->addCgParam("WipeGainOffset", 4, 1, mTmpWipeParam);
    mShaderF->getNamedCgParameterAll();

    mVertexList = std::make_shared<VertexListPlane>(1, 1, mAspectRatio, mShaderV.get());
    // This object is created even without source alpha, but updateFShaderParams() reads it only
    // when mIsSrcAlpha is set.
    mAlphaKeyParam = std::make_shared<ParamLumaKey>();
    mWipeParam = std::make_shared<ParamWipe>();
}

void RenderObjectTexMap::updateFShaderParams() {
    if (mIsBorder) {
        ParamBorder::IntParams p;
        mBorderParam->getIntParams(p);
        // Twenty consecutive floats are read from here, in groups of four: crop gain, crop offset,
        // inner gain, inner offset and border colour. For i = 2 that means v[2], v[6], v[10],
        // v[14] and v[18], so the field order must match.
        const float* v = &p.mCropGainL;
        for (int i = 0; i < 4; ++i) {
            mCropGain[i] = v[i];
            mCropOffset[i] = v[4 + i];
            mInnerGain[i] = v[8 + i];
            mInnerOffset[i] = v[12 + i];
            mBorderColour[i] = v[16 + i];
        }
        mShaderF->setCgParamValue("CropGain", mCropGain);
        mShaderF->setCgParamValue("CropOffset", mCropOffset);
        mShaderF->setCgParamValue("InnerGain", mInnerGain);
        mShaderF->setCgParamValue("InnerOffset", mInnerOffset);
        mShaderF->setCgParamValue("BorderColour", mBorderColour);
    }
    if (mIsSrcAlpha) {
        mShaderF->setCgParamValue("AlphaKeyClip", mAlphaKeyParam->getClip(true), 0, 0, 0);
        mShaderF->setCgParamValue("AlphaKeyGain", mAlphaKeyParam->getGain(true), 0, 0, 0);
        mShaderF->setCgParamValue("AlphaKeyOffset", mAlphaKeyParam->getOffset(true), 0, 0, 0);
        mShaderF->setCgParamValue("AlphaKeyDensity", mAlphaKeyParam->getDensity(true), 0, 0, 0);
    }
    setAccentParams();
    setWipeGainOffsetParam();
}

// Builds the names from the current shader values, which is why updateFShaderParams() has to run
// before it. A value that meets no special case adds no name, and the program then computes that
// part in full.
std::string RenderObjectTexMap::fragmentVariant(bool interior) const {
    std::string d = commonFragmentVariant(mIsBorder, mIsBorder, interior);
    // Without a border the inner edges are the crop's: the program computes that mask once.
    if (mIsBorder && d.find(" INNER_NONE") == std::string::npos) {
        // The comparison is exact on all four edges, so the slightest difference keeps the
        // separate inner mask.
        bool same = true;
        for (int i = 0; i < 4; ++i)
            same = same && fragmentValue("InnerGain", i) == fragmentValue("CropGain", i) &&
                   fragmentValue("InnerOffset", i) == fragmentValue("CropOffset", i);
        if (same)
            d += " INNER_CROP";
    }
    // At most one of the three alpha names is added, and the full ramp is tested first.
    if (mIsSrcAlpha) {
        // A key whose ramp is full for both ends of the alpha range is full for all of it.
        const float clip = fragmentValue("AlphaKeyClip");
        // The uploaded gain carries a factor of 1.1696174, removed here to get the slope for the
        // ramp test. That test takes a slope and a constant: (a - clip) * gain + offset equals a *
        // gain + (offset - clip * gain). With gain 2, clip 0.25 and offset 1 the constant is 0.5.
        // The pass-through test further down compares the undivided value, where 1.1696174 stands
        // for a slope of 1.
        const float gain = fragmentValue("AlphaKeyGain") / 1.1696174f;
        const float offset = fragmentValue("AlphaKeyOffset");
        // A full ramp at a density of 1 keys the layer opaque: the alpha is the constant 1.
        if (rampFull(gain, offset - clip * gain))
            d += fragmentValue("AlphaKeyDensity") == 1.0f ? " ALPHA_ONE" : " ALPHA_FULL";
        else if (clip == 0.0f && offset == 0.0f && fragmentValue("AlphaKeyGain") == 1.1696174f &&
                 fragmentValue("AlphaKeyDensity") == 1.0f)
            d += " ALPHA_PASS";
    }
    return d;
}

// Reports a variant as opaque only if no factor can lower the alpha: the key and the wipe must
// both be constant 1 and, with a border, the crop must be absent. An object without source alpha
// is never reported as opaque.
bool RenderObjectTexMap::opaqueVariant(const std::string& defines) const {
    auto named = [&defines](const char* name) { return defines.find(name) != std::string::npos; };
    return mIsSrcAlpha && named(" ALPHA_ONE") && named(" WIPE_ONE") && (!mIsBorder || named(" CROP_NONE"));
}

void RenderObjectTexMap::render(int frameIndex) {
    if (!mTexture || !canDraw())
        return;
    // The parameters first: they choose the program variant that is bound.
    updateFShaderParams();
    const std::string full = fragmentVariant(false);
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
    // Wraps by mask, so the buffer count must be a power of two: frame 13 with 8 buffers uses
    // buffer 5.
    const uint32_t fid = static_cast<uint32_t>(frameIndex) & (n - 1);
    mShaderV->setCgParamValue("TexOffset", mTexture->getInterlacedTextureOffset(static_cast<int>(fid)), 0, 0,
                              0);
    mTexture->setTextureFilter(fid, mTexture->getIsMipMapped() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR,
                               GL_LINEAR);
    std::string band;
    if (mIsBorder) {
        // The interior's names but for the inner mask, which is 0 over the band.
        band = fragmentVariant(true);
        // Both names are 11 characters long, the length passed to replace(). If the interior lacks
        // the name, band is cleared and drawPlane() gets no band variant.
        const auto at = band.find(" INNER_NONE");
        if (at != std::string::npos)
            band.replace(at, 11, " INNER_ZERO");
        else
            band.clear();
    }
    // Without a border there is no separate interior, so the full variant serves for both.
    drawPlane(fid, full, mIsBorder ? fragmentVariant(true) : full, true, band);
    glDisable(GL_BLEND);
    mShaderV->disableProfile();
    mShaderF->disableProfile();
}
