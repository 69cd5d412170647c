// The wipe object: two sources in one pass, steered by the wipe ramp.
#include <gpucompose/CgFolder.h>
#include <gpucompose/RenderObjectWipe.h>

#include <fwqor/VertexListPlane.h>
#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

RenderObjectWipe::RenderObjectWipe(int numFB, bool isOwnTexture)
    : RenderObject(numFB, isOwnTexture, false, 0.5625f) {
    // Called from the constructor, so this class's init() runs even if a derived class has its
    // own.
    init();
}

void RenderObjectWipe::init() {
    RenderObject::init();
    // Without own textures nothing is loaded here, and render() returns early for as long as
    // either texture pointer is null.
    if (mIsOwnTexture) {
        Texture::TexArgs args;
        ownTextureArgs(args, mIsMipMappedA);
        mTextureA = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COMBI), args);
        // B reuses A's arguments with only the mip-map flag changed, so the flag must be switched
        // after A is built.
        args.isMipMapped = mIsMipMappedB;
        mTextureB = std::make_shared<Texture>(
            gpucompose::prefixPath("/share/orvanta/test_images/CarRace1_1920x1080.ppm"), args);
    }
    createThruVertexShader();
    createFragmentShader("/TexMap_Wipe_f.cg", 2);
    // bindSamplerAndTexture() and the enable and disable methods look these two parameters up by
    // the same names, so a rename has to be made in all of them.
    mShaderF->setCgResource(10, "TexSrc0");
    mShaderF->setCgResource(11, "TexSrc1");
    mShaderF->addCgParam("WipeGainOffset", 4, 1, mTmpWipeParam);
    mShaderF->addCgParam("VideoGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("VideoOffset", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->getNamedCgParameterAll();
    mVertexList = std::make_shared<VertexListPlane>(1, 1, 0.5625f, mShaderV.get());
    mWipeParam = std::make_shared<ParamWipe>();
}

// Channel 1 replaces texture B; every other number, 2 included, replaces A. A null tex makes
// render() skip its draw.
void RenderObjectWipe::setTexture(uint32_t ch, const Texture::Ptr& tex) {
    if (ch == 1)
        mTextureB = tex;
    else
        mTextureA = tex;
}

void RenderObjectWipe::bindSamplerAndTexture(uint32_t fid) const {
    cgGLSetTextureParameter(mShaderF->getCgResourceParam("TexSrc0"), mTextureA->getGLTexID(fid));
    cgGLSetTextureParameter(mShaderF->getCgResourceParam("TexSrc1"), mTextureB->getGLTexID(fid));
}

void RenderObjectWipe::enableTextureParameter(uint32_t) const {
    cgGLEnableTextureParameter(mShaderF->getCgResourceParam("TexSrc0"));
    cgGLEnableTextureParameter(mShaderF->getCgResourceParam("TexSrc1"));
}

void RenderObjectWipe::disableTextureParameter(uint32_t) const {
    cgGLDisableTextureParameter(mShaderF->getCgResourceParam("TexSrc0"));
    cgGLDisableTextureParameter(mShaderF->getCgResourceParam("TexSrc1"));
}

void RenderObjectWipe::render(int frameIndex) {
    if (!mTextureA || !mTextureB || !canDraw())
        return;
    // The parameters first: they choose the program variant that is bound.
    setWipeGainOffsetParam();
    setAccentParams();
    selectFragmentVariant(commonFragmentVariant(false, false));
    mShaderV->enableProfile();
    mShaderF->enableProfile();
    mShaderV->bindProgram();
    mShaderF->bindProgram();
    if (mBlendEnabled) {
        glEnable(GL_BLEND);
        glBlendFunc(mBlendTypeSrc, mBlendTypeDst);
    }
    // The mask stands in for a modulo and needs a power-of-two buffer count: frame 6 gives index 2
    // with four buffers and 0 with two.
    const uint32_t fidA = static_cast<uint32_t>(frameIndex) & (mTextureA->getNumBuffers() - 1);
    const uint32_t fidB = static_cast<uint32_t>(frameIndex) & (mTextureB->getNumBuffers() - 1);
    updateMatrix();
    setMVPParam();
    mShaderV->setCgParamValue("TexOffset", mTextureA->getInterlacedTextureOffset(static_cast<int>(fidA)), 0,
                              0, 0);
    mShaderV->setCgParamAll();
    mShaderF->setCgParamAll();
    // Each texture masks the frame index by its own buffer count.
    bindSamplerAndTexture(static_cast<uint32_t>(frameIndex));
    // A mip-mapping minification filter needs a full mip chain, or GL treats the texture as
    // incomplete, so it is chosen only for mip-mapped textures. Magnification has no such filter.
    mTextureA->setTextureFilter(fidA, mTextureA->getIsMipMapped() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR,
                                GL_LINEAR);
    mTextureB->setTextureFilter(fidB, mTextureB->getIsMipMapped() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR,
                                GL_LINEAR);
    enableTextureParameter(static_cast<uint32_t>(frameIndex));
    mVertexList->render();
    disableTextureParameter(static_cast<uint32_t>(frameIndex));
    // Blending goes off whether or not this pass enabled it, so a caller's own GL_BLEND does not
    // survive the draw.
    glDisable(GL_BLEND);
    mShaderV->disableProfile();
    mShaderF->disableProfile();
}
