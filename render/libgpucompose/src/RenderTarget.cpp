// Render targets and the output base.
#include <gpucompose/RenderTarget.h>

#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

RenderTarget::RenderTarget(int numFB, int width, int height, bool isInterlaced, bool isFp16)
    : mNumFB(numFB), mWidth(width), mHeight(height), mIsInterlaced(isInterlaced), mIsFp16(isFp16) {
    init();
}

void RenderTarget::init() {
    Texture::TexArgs a;
    // Defaults come first, since only some of the fields are set below.
    Texture::setDefaultValue(a);
    a.isInterlaced = mIsInterlaced;
    a.isPBO = true;
    a.isFBO = true;
    a.isFp16 = mIsFp16;
    a.width = static_cast<uint32_t>(mWidth);
    a.pitchInPix = static_cast<uint32_t>(mWidth);
    a.height = static_cast<uint32_t>(mHeight);
    a.numColours = 4;
    a.numBuffers = static_cast<uint32_t>(mNumFB);
    a.pboAccessType = Texture::ACCESS_READ_ONLY;
    // No pattern: the buffers are allocated and left unfilled.
    mTexture = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::NO_TEST_PATTERN), a);
}

void RenderTarget::setFBOAsRenderTarget(int frameIndex) {
    // The mask needs a power-of-two mNumFB: with 2 buffers frame 5 selects buffer 1, but with 3
    // the mask is 2 and buffer 1 would never be chosen.
    glBindFramebuffer(GL_FRAMEBUFFER, mTexture->getFboID(static_cast<uint32_t>(frameIndex & (mNumFB - 1))));
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // With the scissor test on, this clears only the scissor box, so the box has to cover the
    // target beforehand.
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTarget::resetRenderTarget() {
    // The target's draws go out together, so that another context of the share group sees them.
    glFlush();
    // The default framebuffer is bound, not the one bound earlier, so targets cannot be nested.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// An interlaced output starts with a viewport of half the height, 540 for 1080, while the window
// keeps the full height.
OutputDisplay::OutputDisplay(std::string name, int posX, int posY, int width, int height, int numFB,
                             bool isInterlaced)
    : mName(std::move(name)), mWinX(posX), mWinY(posY), mWinWidth(width), mWinHeight(height),
      mViewPortWidth(width), mViewPortHeight(isInterlaced ? height / 2 : height), mNumFB(numFB),
      mIsInterlaced(isInterlaced) {}

OutputDisplay::OutputDisplay() : OutputDisplay("", 0, 0, 1920, 540, 2, false) {}

OutputDisplay::~OutputDisplay() = default;

void OutputDisplay::onRender(int frameIndex) {
    if (!mDisplayActive)
        return;
    setViewPort();
    renderScreenContents(frameIndex);
}

// Only stores the rectangle; GL sees it at the next setViewPort() without arguments, which
// onRender() calls.
void OutputDisplay::setViewPortParam(int ix, int iy, int width, int height) {
    mViewPortX = ix;
    mViewPortY = iy;
    mViewPortWidth = width;
    mViewPortHeight = height;
}

// The scissor box follows the viewport because the viewport alone does not limit glClear().
void OutputDisplay::setViewPort(int ix, int iy, int width, int height) {
    glViewport(ix, iy, width, height);
    glScissor(ix, iy, width, height);
}

void OutputDisplay::setViewPort() {
    setViewPort(mViewPortX, mViewPortY, mViewPortWidth, mViewPortHeight);
}
