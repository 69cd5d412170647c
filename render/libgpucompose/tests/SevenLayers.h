// The seven-layer programme composition that the speed benchmark times and the picture check keeps:
// seven test patterns of w x h on the background, both keyers, both titles and both logos (the logos
// at full size, so that every layer covers the picture), the background's second source an eighth.
// Plain: keyer A opaque (INT), keyer B on its alpha. Keyed: both keyers chroma-keyed with colour
// cancel and Y balance, the background mixing by a transition that the caller moves.
#pragma once

#include <gpucompose/PGMOutput.h>

#include <fwqor/VideoTestImage.h>

#include <memory>
#include <vector>

namespace sevenlayers {

inline std::vector<Texture::Ptr> patterns(int w, int h) {
    const uint32_t kinds[7] = {VideoTestImage::COLOUR_BAR_75, VideoTestImage::COMBI,   VideoTestImage::H_RAMP,
                               VideoTestImage::CIRCLE,        VideoTestImage::H_SWEEP, VideoTestImage::V_RAMP,
                               VideoTestImage::COLOUR_MATS};
    std::vector<Texture::Ptr> out;
    for (uint32_t k : kinds) {
        Texture::TexArgs a;
        Texture::setDefaultValue(a);
        a.width = static_cast<uint32_t>(w);
        a.pitchInPix = static_cast<uint32_t>(w);
        a.height = static_cast<uint32_t>(h);
        auto t = std::make_shared<Texture>(k, a);
        t->copyHostBufToGLTex(0);
        out.push_back(t);
    }
    return out;
}

// The background's mix at trans percent (keyed composition only).
inline void setMix(PGMOutput& out, float trans) {
    out.setWipeParam(PGMOutput::BGA, {false, 0, RenderObject::OFF_TO_ON, trans, 0, 0});
}

// Only layer k of the seven drawn (0 the background, then the keyers, titles and logos), over the
// target's black: the full composition shows little more than its opaque top layer.
inline void only(PGMOutput& out, int k) {
    const PGMOutput::Layer layers[7] = {PGMOutput::BGA,    PGMOutput::FGA,    PGMOutput::FGB,
                                        PGMOutput::TITLE1, PGMOutput::TITLE2, PGMOutput::LOGO1,
                                        PGMOutput::LOGO2};
    out.setRenderEnable(PGMOutput::BGB, false);
    for (int i = 0; i < 7; ++i)
        out.setRenderEnable(layers[i], i == k);
}

inline std::unique_ptr<PGMOutput> composer(const std::vector<Texture::Ptr>& t, int w, int h, bool keyed) {
    std::unique_ptr<PGMOutput> out(new PGMOutput("PGM GUI Out", 0, 0, w, h, false, false, 2));
    const PGMOutput::Layer layers[7] = {PGMOutput::BGA,    PGMOutput::FGA,    PGMOutput::FGB,
                                        PGMOutput::TITLE1, PGMOutput::TITLE2, PGMOutput::LOGO1,
                                        PGMOutput::LOGO2};
    for (size_t i = 0; i < 7; ++i) {
        out->setSrcTexture(layers[i], t[i]);
        out->setWipeParam(layers[i], {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0});
    }
    out->setSrcTexture(PGMOutput::BGB, t[6]);
    out->setRenderEnable(PGMOutput::FGB, true);
    out->setScale(PGMOutput::LOGO1, 1.0f);
    out->setScale(PGMOutput::LOGO2, 1.0f);
    out->setKeyMode(PGMOutput::FGA, keyed ? RenderObjectFg::CHROMA : RenderObjectFg::INT);
    out->setKeyMode(PGMOutput::FGB, keyed ? RenderObjectFg::CHROMA : RenderObjectFg::ALPHA);
    if (keyed) {
        for (auto l : {PGMOutput::FGA, PGMOutput::FGB}) {
            out->setDensity(l, 100);
            out->setColorCancel(l, 1);
            out->setYBalance(l, 1);
        }
        out->setBgType(RenderObjectBg::MIX);
    }
    return out;
}

} // namespace sevenlayers
