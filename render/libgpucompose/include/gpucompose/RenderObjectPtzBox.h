// The PTZ tracking marks of a background: one box with a border around the tracked target and the
// corner marks of a second rectangle, set together from a list of two parameters and drawn together.
#pragma once

#include <gpucompose/RenderObjectBox.h>

#include <vector>

class RenderObjectPtzBox {
public:
    typedef std::shared_ptr<RenderObjectPtzBox> Ptr;

    RenderObjectPtzBox();

    // Entry 0 to the box, entry 1 to the corner marks; a list of fewer than two entries does nothing.
    void setBoxParams(const std::vector<RenderObjectBox::BoxParam>& boxParams);
    void render(int frameIndex);

    void setLocX(float val);
    void setLocY(float val);
    void setLocZ(float val);
    void setRotX(float val);
    void setRotY(float val);
    void setRotZ(float val);
    void setScale(float val);
    void setVideoGain(float val);
    void setVideoOffset(float val);
    void setBlendEnabled(bool blendEnabled);
    void setBlendType(uint32_t blendTypeSrc, uint32_t blendTypeDst);
    void setInvVert(bool vert);

    const RenderObjectBox::Ptr& getBox() const { return mRenderObjBox; }
    const RenderObjectCorner::Ptr& getCorner() const { return mRenderObjCorner; }
    float getCornerSize() const { return mCornerSize; }
    float getWindowSize() const { return mWindowSize; }

private:
    void createAreaBox();

    RenderObjectBox::Ptr mRenderObjBox;
    RenderObjectCorner::Ptr mRenderObjCorner;
    float mCornerSize = 0.0f;
    float mWindowSize = 0.0f;
};
