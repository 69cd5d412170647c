// Two sources, A (channel 0) and B (channel 1), combined in one pass by the wipe ramp of the base's
// wipe parameters: a mix for pattern 0, a directional wipe for patterns 1 to 4.
#pragma once

#include <gpucompose/RenderObject.h>

class RenderObjectWipe : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectWipe> Ptr;

    RenderObjectWipe(int numFB, bool isOwnTexture);

    void render(int frameIndex) override;
    // Channel 1 sets B; any other channel sets A.
    void setTexture(uint32_t ch, const Texture::Ptr& tex);
    const Texture::Ptr& getTextureA() const { return mTextureA; }
    const Texture::Ptr& getTextureB() const { return mTextureB; }

protected:
    void init() override;
    void bindSamplerAndTexture(uint32_t fid) const override;
    void enableTextureParameter(uint32_t fid) const override;
    void disableTextureParameter(uint32_t fid) const override;

    Texture::Ptr mTextureA;
    Texture::Ptr mTextureB;
    bool mIsMipMappedA = false;
    bool mIsMipMappedB = false;
};
