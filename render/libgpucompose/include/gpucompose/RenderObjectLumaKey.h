// One source texture keyed on its luminance (clip, gain, density) and cropped by the crop part of the
// border parameters; the standard pass of the texture map.
#pragma once

#include <gpucompose/ParamLumaKey.h>
#include <gpucompose/RenderObject.h>

class RenderObjectLumaKey : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectLumaKey> Ptr;

    RenderObjectLumaKey(int numFB, bool isOwnTexture);

    void render(int frameIndex) override;

    void setLumaKeyClip(float val) { mLumaKeyParam->setClip(val); }
    void setLumaKeyGain(float val) { mLumaKeyParam->setGain(val); }
    void setLumaKeyDensity(float val) { mLumaKeyParam->setDensity(val); }
    const ParamLumaKey::Ptr& getLumaKeyParam() const { return mLumaKeyParam; }

protected:
    void init() override;
    void updateFShaderParams();

    ParamLumaKey::Ptr mLumaKeyParam;
};
