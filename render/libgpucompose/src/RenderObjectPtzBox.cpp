// The PTZ tracking marks: a bordered box and corner marks with arms of 1536 / 746 overlay units.
#include <gpucompose/RenderObjectPtzBox.h>

// Treats a box and a set of corner marks as one drawable. Both parts are built at construction,
// and placement, video and blend settings are passed on to each of them so that they move and look
// alike. Only the box parameters differ between the two.
RenderObjectPtzBox::RenderObjectPtzBox() {
    createAreaBox();
}

void RenderObjectPtzBox::createAreaBox() {
    mRenderObjBox = std::make_shared<RenderObjectBox>(true);
    mWindowSize = 746.0f;
    // The arm length is a ratio to the window size: 1536 / 746 is about 2.059.
    mCornerSize = 1536.0f / mWindowSize;
    mRenderObjCorner = std::make_shared<RenderObjectCorner>();
}

void RenderObjectPtzBox::setBoxParams(const std::vector<RenderObjectBox::BoxParam>& boxParams) {
    // Entry 0 goes to the box and entry 1 to the corners. A shorter list changes neither part, and
    // further entries are ignored.
    if (boxParams.size() < 2)
        return;
    mRenderObjBox->setBoxParam(boxParams[0]);
    mRenderObjCorner->setBoxParam(boxParams[1], mCornerSize);
}

void RenderObjectPtzBox::render(int frameIndex) {
    mRenderObjBox->render(frameIndex);
    mRenderObjCorner->render(frameIndex);
}

// Each use defines one setter that hands the same value to both parts.
#define PTZBOX_RELAY(name, type)                                                                             \
    void RenderObjectPtzBox::name(type val) {                                                                \
        mRenderObjBox->name(val);                                                                            \
        mRenderObjCorner->name(val);                                                                         \
    }
PTZBOX_RELAY(setLocX, float)
PTZBOX_RELAY(setLocY, float)
PTZBOX_RELAY(setLocZ, float)
PTZBOX_RELAY(setRotX, float)
PTZBOX_RELAY(setRotY, float)
PTZBOX_RELAY(setRotZ, float)
PTZBOX_RELAY(setScale, float)
PTZBOX_RELAY(setVideoGain, float)
PTZBOX_RELAY(setVideoOffset, float)
PTZBOX_RELAY(setBlendEnabled, bool)
PTZBOX_RELAY(setInvVert, bool)
#undef PTZBOX_RELAY

void RenderObjectPtzBox::setBlendType(uint32_t blendTypeSrc, uint32_t blendTypeDst) {
    mRenderObjBox->setBlendType(blendTypeSrc, blendTypeDst);
    mRenderObjCorner->setBlendType(blendTypeSrc, blendTypeDst);
}
