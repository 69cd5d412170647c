// The resize object: a flat, flipped plane under an orthographic camera, filtered by the resize
// program of its type.
#include <gpucompose/RenderObjectResize.h>

#include <fwqor/VertexListPlane.h>

#include <epoxy/gl.h>

using gpucompose::Mat4;

// Draws a texture on a fixed, flipped plane through a horizontal, vertical or two-axis resize
// program. The constructors differ in the source, which is a file, a test pattern or a texture
// supplied from outside, and all of them end in init(). The camera never changes after that, so
// init() computes the combined matrix once and render() just uploads it, together with the texel
// size that the filter steps by.
RenderObjectResize::RenderObjectResize(std::string fileName, ResizeType resizeType)
    : RenderObject(1, true, false, 0.5625f), mResizeType(resizeType), mIsTestPattern(false), mTestPattern(0),
      mFileName(std::move(fileName)) {
    init();
}

RenderObjectResize::RenderObjectResize(uint32_t testPattern, ResizeType resizeType)
    : RenderObject(1, true, false, 0.5625f), mResizeType(resizeType), mIsTestPattern(true),
      mTestPattern(testPattern) {
    init();
}

// Ownership is false here, so init() creates no texture and render() draws nothing until one is
// set.
RenderObjectResize::RenderObjectResize(ResizeType resizeType)
    : RenderObject(1, false, false, 0.5625f), mResizeType(resizeType), mIsTestPattern(false),
      mTestPattern(0) {
    init();
}

void RenderObjectResize::init() {
    if (mIsOwnTexture) {
        Texture::TexArgs args;
        Texture::setDefaultValue(args);
        args.isInterlaced = true;
        args.isPBO = true;
        // With one buffer the mask in render() is 0, so each frame index selects buffer 0.
        args.numBuffers = 1;
        if (mIsTestPattern)
            mTexture = std::make_shared<Texture>(mTestPattern, args);
        else
            mTexture = std::make_shared<Texture>(mFileName, args);
    }
    createThruVertexShader();
    // Types other than RESIZE_X and RESIZE_Y share the two-axis program; render() tells them apart
    // through the third value of param0.
    const char* file = mResizeType == RESIZE_X   ? "/ResizeHorizontal_f.cg"
                       : mResizeType == RESIZE_Y ? "/ResizeVertical_f.cg"
                                                 : "/ResizeHV_f.cg";
    createFragmentShader(file, 1);
    mShaderF->setCgResource(10, "TexSrc");
    mShaderF->addCgParam("param0", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->getNamedCgParameterAll();
    mVertexList = std::make_shared<VertexListPlane>(1, 1, 0.5625f, mShaderV.get());

    mIsInvVert = true;
    mEyeZ = 10.0f;
    // The view is 2 by 1.125 units, a 16:9 shape that matches the plane's 0.5625 aspect. The eye
    // at z = 10 keeps a plane at z = 0 within the depth range of 1 to 200.
    mProjMatrix = Mat4::ortho(-1.0f, 1.0f, -0.5625f, 0.5625f, 1.0f, 200.0f);
    mViewMatrix = Mat4::translate(0, 0, mEyeZ);
    mModelMatrix = Mat4::rotX(PI);
    // mViewMatrix holds the position of the camera, so its inverse is what moves the world in
    // front of it.
    mMVPMatrix = mProjMatrix * mViewMatrix.inverse() * mModelMatrix;
}

void RenderObjectResize::render(int frameIndex) {
    if (!mTexture || !canDraw())
        return;
    mShaderV->enableProfile();
    mShaderF->enableProfile();
    mShaderV->bindProgram();
    mShaderF->bindProgram();
    const uint32_t n = mTexture->getNumBuffers();
    setMVPParam();
    const uint32_t fid = static_cast<uint32_t>(frameIndex) & (n - 1);
    mShaderV->setCgParamValue("TexOffset", mTexture->getInterlacedTextureOffset(static_cast<int>(fid)), 0, 0,
                              0);
    // One texel in normalised coordinates: a width of 1920 gives a step of about 0.00052.
    const float w = 1.0f / static_cast<float>(mTexture->getWidth());
    const float h = 1.0f / static_cast<float>(mTexture->getHeight());
    switch (mResizeType) {
    case RESIZE_X:
        mParam0[0] = w, mParam0[1] = 0, mParam0[2] = 0;
        break;
    // A single-axis program takes its step from the first slot, so the height goes there and not
    // into the second.
    case RESIZE_Y:
        mParam0[0] = h, mParam0[1] = 0, mParam0[2] = 0;
        break;
    case RESIZE_XY_2x1:
        mParam0[0] = w, mParam0[1] = h, mParam0[2] = 1;
        break;
    default:
        mParam0[0] = w, mParam0[1] = h, mParam0[2] = 0;
        break;
    }
    mParam0[3] = 0;
    mShaderF->setCgParamValue("param0", mParam0);
    mShaderV->setCgParamAll();
    mShaderF->setCgParamAll();
    bindSamplerAndTexture(fid);
    mTexture->setTextureFilter(fid, GL_LINEAR, GL_LINEAR);
    // The texture parameter is enabled just for the draw, and the disable after it must use the
    // same buffer index.
    enableTextureParameter(fid);
    mVertexList->render();
    disableTextureParameter(fid);
    glDisable(GL_BLEND);
    mShaderV->disableProfile();
    mShaderF->disableProfile();
}
