// What every output draws into and is built on. RenderTarget is a ring of framebuffer textures of
// one size, one slot per frame, cleared to opaque black when selected, with read-back pixel buffers;
// OutputDisplay is the abstract output: name, size, viewport and buffer count, the viewport and render
// hooks. All GL work is on the thread holding the renderer's context.
#pragma once

#include <fwqor/Texture.h>

#include <string>

class RenderTarget {
public:
    typedef std::shared_ptr<RenderTarget> Ptr;

    RenderTarget(int numFB, int width, int height, bool isInterlaced, bool isFp16);

    // Binds slot frameIndex & (numFB - 1) and clears it to opaque black.
    void setFBOAsRenderTarget(int frameIndex);
    void resetRenderTarget();
    const Texture::Ptr& getTexture() const { return mTexture; }

private:
    void init();

    Texture::Ptr mTexture;
    int mNumFB;
    int mWidth;
    int mHeight;
    bool mIsInterlaced;
    bool mIsFp16;
};

class OutputDisplay {
public:
    OutputDisplay(std::string name, int posX, int posY, int width, int height, int numFB, bool isInterlaced);
    OutputDisplay();
    virtual ~OutputDisplay();

    // Applies the stored viewport and draws, while the display is active.
    virtual void onRender(int frameIndex);
    virtual void renderScreenContents(int frameIndex) = 0;
    virtual void onResize(int, int) {}
    virtual void onIdle() {}
    virtual void setModelViewProjMatrix(const float (&)[16], const float (&)[16]) {}

    void setDisplayActive(bool active) { mDisplayActive = active; }
    bool getDisplayActive() const { return mDisplayActive; }
    void setViewPortParam(int ix, int iy, int width, int height);
    void setViewPort(int ix, int iy, int width, int height);
    void setViewPort();

    const std::string& getName() const { return mName; }
    int getWidth() const { return mWinWidth; }
    int getHeight() const { return mWinHeight; }
    void getViewPortParam(int& x, int& y, int& w, int& h) const {
        x = mViewPortX;
        y = mViewPortY;
        w = mViewPortWidth;
        h = mViewPortHeight;
    }
    int getNumFB() const { return mNumFB; }
    bool getIsInterlaced() const { return mIsInterlaced; }

protected:
    std::string mName;
    int mWinX;
    int mWinY;
    int mWinWidth;
    int mWinHeight;
    int mViewPortX = 0;
    int mViewPortY = 0;
    int mViewPortWidth;
    int mViewPortHeight;
    bool mDisplayActive = true;
    int mNumFB;
    bool mIsInterlaced;
};
