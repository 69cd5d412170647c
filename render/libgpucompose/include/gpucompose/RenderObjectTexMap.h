// One source texture drawn as a plane, optionally keyed on its alpha and optionally cropped with a
// border; every pass carries the video gain and offset and the wipe ramp. Its render pass is the
// standard pass the wipe and luma-key objects repeat.
#pragma once

#include <gpucompose/ParamLumaKey.h>
#include <gpucompose/RenderObject.h>

class RenderObjectTexMap : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectTexMap> Ptr;

    RenderObjectTexMap(int numFB, bool isOwnTexure, bool isBorder, bool isSrcAlpha, float aspect);

    void render(int frameIndex) override;

    void setAlphaKeyClip(float val) { mAlphaKeyParam->setClip(val); }
    void setAlphaKeyGain(float val) { mAlphaKeyParam->setGain(val); }
    void setAlphaKeyOffset(float val) { mAlphaKeyParam->setOffset(val); }
    void setAlphaKeyDensity(float val) { mAlphaKeyParam->setDensity(val); }
    const ParamLumaKey::Ptr& getAlphaKeyParam() const { return mAlphaKeyParam; }
    bool isSrcAlpha() const { return mIsSrcAlpha; }

protected:
    void init() override;
    void updateFShaderParams();
    // The names of the program's #ifdef blocks that the current parameters allow (ALPHA_FULL: the
    // alpha key is its density over the whole alpha range; ALPHA_PASS: the key keeps the source
    // alpha); `interior` for inside the masks.
    std::string fragmentVariant(bool interior) const;
    // An alpha key of constant 1 (ALPHA_ONE), a wipe factor of 1 and no crop mask (or none at all).
    bool opaqueVariant(const std::string& defines) const override;

    ParamLumaKey::Ptr mAlphaKeyParam;
    bool mIsSrcAlpha;
};
