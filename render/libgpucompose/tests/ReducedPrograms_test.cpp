// The reduced program variants against the full programs: the composer's seven layers, each drawn
// alone, in settings that take the reduced variants, that split a layer into its mask interior and
// frame, and that need the full programs, must give the same pictures within 1/255.
#include "GlSupport.h"
#include "SevenLayers.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace gpucomposetest;

const int W = 320, H = 180;

class ReducedProgramsGl : public GlObjects {
protected:
    void TearDown() override {
        RenderObject::setReducedPrograms(true);
        GlObjects::TearDown();
    }
};

struct Case {
    const char* name;
    bool keyed;
    std::function<void(PGMOutput&)> setUp;
};

// Each of the seven layers alone, as RGBA bytes of the composer's target.
std::vector<std::vector<uint8_t>> drawLayers(const std::vector<Texture::Ptr>& t, const Case& c,
                                             bool reduced) {
    RenderObject::setReducedPrograms(reduced);
    auto out = sevenlayers::composer(t, W, H, c.keyed);
    if (c.keyed)
        sevenlayers::setMix(*out, 35);
    c.setUp(*out);
    std::vector<std::vector<uint8_t>> layers;
    for (int layer = 0; layer < 7; ++layer) {
        sevenlayers::only(*out, layer);
        out->render(0, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(W) * H * 4);
        glBindTexture(GL_TEXTURE_2D, out->getTgtTexture()->getGLTexID(0));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        layers.push_back(std::move(pixels));
    }
    return layers;
}

void crops(PGMOutput& o, PGMOutput::Layer l, ParamBorder::BorderMode mode, float soft) {
    o.setBorderMode(l, mode);
    o.setCropL(l, -60);
    o.setCropR(l, 70);
    o.setCropT(l, 50);
    o.setCropB(l, -40);
    o.setCropSoft(l, soft);
    o.setBorderWidth(l, 3);
    o.setInnerSoft(l, soft);
}

TEST_F(ReducedProgramsGl, EveryLayerDrawsAsTheFullProgramsDraw) {
    const auto t = sevenlayers::patterns(W, H);
    const Case cases[] = {
        {"plain", false, [](PGMOutput&) {}},
        {"keyed", true, [](PGMOutput&) {}},
        {"hard and soft borders", false,
         [](PGMOutput& o) {
             crops(o, PGMOutput::FGA, ParamBorder::BORDER, 0);
             crops(o, PGMOutput::FGB, ParamBorder::BORDER, 50);
         }},
        {"crops keyed", true,
         [](PGMOutput& o) {
             crops(o, PGMOutput::FGA, ParamBorder::CROP, 10);
             crops(o, PGMOutput::FGB, ParamBorder::CROP, 0);
         }},
        {"moved and scaled", false,
         [](PGMOutput& o) {
             o.setLocX(PGMOutput::FGA, 0.3f);
             o.setLocY(PGMOutput::FGA, -0.2f);
             o.setScale(PGMOutput::FGB, 0.5f);
             o.setScale(PGMOutput::TITLE1, 0.7f);
             o.setLocX(PGMOutput::LOGO1, -0.25f);
             o.setLocY(PGMOutput::BGA, 0.1f);
         }},
        {"turned keyed", true,
         [](PGMOutput& o) {
             o.setRotZ(PGMOutput::FGA, 0.05f);
             o.setRotY(PGMOutput::FGB, 0.1f);
             o.setRotX(PGMOutput::TITLE1, 0.08f);
             o.setRotZ(PGMOutput::LOGO2, 0.02f);
         }},
        {"dimmed keyed", true, [](PGMOutput& o) { o.setRenderingAccent(GPURenderer::DIM); }},
        {"shadow, inversion and colour correction", true,
         [](PGMOutput& o) {
             o.setShadowKey(PGMOutput::FGA, 1);
             o.setShdwDens(PGMOutput::FGA, 60);
             o.setShdwClip(PGMOutput::FGA, 40);
             o.setColorCancel(PGMOutput::FGA, 0);
             o.setKeyInv(PGMOutput::FGB, 1);
             o.setYBalance(PGMOutput::FGB, 0);
             const auto& ccr = o.getFg(PGMOutput::FGB)->getChromaKey()->getCcrEzParam();
             ccr->setCcrEzOn(true);
             ccr->setHue(30);
             ccr->setSat(0.8f);
             ccr->setGain(1.1f);
         }},
        {"wipes", false,
         [](PGMOutput& o) {
             o.setWipeParam(PGMOutput::LOGO1, {false, 1, RenderObject::OFF_TO_ON, 40, 0.1f, 5});
             o.setWipeParam(PGMOutput::TITLE1, {false, 0, RenderObject::OFF_TO_ON, 0, 0, 0});
             o.setWipeParam(PGMOutput::FGA, {false, 0, RenderObject::OFF_TO_ON, 60, 0, 0});
         }},
        {"mix at its ends", true, [](PGMOutput& o) { sevenlayers::setMix(o, 100); }},
        {"luma and alpha keys", false,
         [](PGMOutput& o) {
             o.setKeyMode(PGMOutput::TITLE1, RenderObjectFg::LUMA);
             o.setLumaKeyParam(PGMOutput::TITLE1, 20, 30, 80);
             o.setKeyMode(PGMOutput::FGA, RenderObjectFg::LUMA);
             o.setLumaKeyParam(PGMOutput::FGA, 10, -20, 100);
             o.setLumaKeyParam(PGMOutput::TITLE2, 30, 10, 70);
             o.setLumaKeyParam(PGMOutput::FGB, 0, 0, 60);
         }},
        {"translucent opaque key", false, [](PGMOutput& o) { o.setLumaKeyParam(PGMOutput::FGA, 0, 0, 60); }},
    };
    for (const Case& c : cases) {
        const auto fullLayers = drawLayers(t, c, false);
        const auto reducedLayers = drawLayers(t, c, true);
        for (int layer = 0; layer < 7; ++layer) {
            const auto& full = fullLayers[static_cast<size_t>(layer)];
            const auto& reduced = reducedLayers[static_cast<size_t>(layer)];
            int worst = 0;
            size_t differ = 0;
            for (size_t i = 0; i < full.size(); ++i) {
                const int d = std::abs(static_cast<int>(full[i]) - static_cast<int>(reduced[i]));
                worst = std::max(worst, d);
                differ += d != 0;
            }
            EXPECT_LE(worst, 1) << c.name << ", layer " << layer << ": " << differ << " colours differ";
            EXPECT_TRUE(std::any_of(full.begin(), full.end(), [](uint8_t v) { return v != 0; }))
                << c.name << ", layer " << layer << " drew nothing";
        }
    }
}

// The composition the speed figures are measured on takes the reduced programs on every layer:
// masks left out inside the keyers' borders and the titles' edges and over the plain keyers' border
// bands, the accent and wipe everywhere.
TEST_F(ReducedProgramsGl, TheSevenLayersTakeTheReducedPrograms) {
    // At the figures' own size: the border bands are a few 4 x 4 blocks wide there, and fill none at
    // the size above.
    const int w = 1920, h = 1080;
    const auto t = sevenlayers::patterns(w, h);
    for (bool keyed : {false, true}) {
        auto out = sevenlayers::composer(t, w, h, keyed);
        if (keyed)
            sevenlayers::setMix(*out, 35);
        out->render(0, 0);
        // Whether a variant built names every one of the space-separated names.
        auto has = [](const RenderObject& o, const std::string& names) {
            for (const auto& v : o.builtVariants()) {
                bool all = true;
                for (size_t at = 0; at < names.size();) {
                    const size_t end = std::min(names.find(' ', at), names.size());
                    all = all && v.find(names.substr(at, end - at)) != std::string::npos;
                    at = end + 1;
                }
                if (all)
                    return true;
            }
            return false;
        };
        const RenderObject& keyer =
            keyed ? static_cast<const RenderObject&>(*out->getFg(PGMOutput::FGA)->getChromaKey())
                  : *out->getFg(PGMOutput::FGA)->getTexMap();
        EXPECT_TRUE(has(keyer, "CROP_NONE")) << "keyed " << keyed;
        // The plain keyers' border bands (inside the crop, outside the inner edge) without the masks
        // and the picture.
        if (!keyed) {
            EXPECT_TRUE(has(keyer, "INNER_ZERO"));
            EXPECT_TRUE(has(*out->getFg(PGMOutput::FGB)->getTexMapAlpha(), "INNER_ZERO"));
            // Their frames with one mask each: the crop's soft edge over the border colour, the
            // picture's soft edge into the border inside the crop.
            for (const RenderObject* o :
                 {static_cast<const RenderObject*>(&keyer),
                  static_cast<const RenderObject*>(out->getFg(PGMOutput::FGB)->getTexMapAlpha().get())}) {
                bool cropEdge = false, innerEdge = false;
                for (const auto& v : o->builtVariants()) {
                    const bool crop = v.find("CROP_NONE") != std::string::npos;
                    const bool inner = v.find("INNER_") != std::string::npos;
                    cropEdge = cropEdge || (!crop && v.find("INNER_ZERO") != std::string::npos);
                    innerEdge = innerEdge || (crop && !inner);
                }
                EXPECT_TRUE(cropEdge) << "a plain keyer's crop edge";
                EXPECT_TRUE(innerEdge) << "a plain keyer's inner edge";
                // The rings' strips above and below the masks' interiors with their vertical ramps.
                EXPECT_TRUE(has(*o, "CROP_V"));
                EXPECT_TRUE(has(*o, "INNER_V"));
            }
            // Keyer A is opaque (INT): its alpha is the constant 1.
            EXPECT_TRUE(has(keyer, "ALPHA_ONE"));
            // And the keyers drawn so, alone, as the full programs draw them.
            for (int layer : {1, 2}) {
                std::vector<uint8_t> pictures[2];
                for (bool reduced : {false, true}) {
                    RenderObject::setReducedPrograms(reduced);
                    auto one = sevenlayers::composer(t, w, h, false);
                    sevenlayers::only(*one, layer);
                    one->render(0, 0);
                    auto& pixels = pictures[reduced ? 1 : 0];
                    pixels.resize(static_cast<size_t>(w) * h * 4);
                    glBindTexture(GL_TEXTURE_2D, one->getTgtTexture()->getGLTexID(0));
                    glPixelStorei(GL_PACK_ALIGNMENT, 1);
                    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                    glBindTexture(GL_TEXTURE_2D, 0);
                }
                RenderObject::setReducedPrograms(true);
                int worst = 0;
                for (size_t i = 0; i < pictures[0].size(); ++i)
                    worst = std::max(
                        worst, std::abs(static_cast<int>(pictures[0][i]) - static_cast<int>(pictures[1][i])));
                EXPECT_LE(worst, 1) << "plain keyer layer " << layer;
            }
        }
        EXPECT_TRUE(has(keyer, "ACCENT_UNITY")) << "keyed " << keyed;
        EXPECT_TRUE(has(*out->getTitle(PGMOutput::TITLE1)->getTexMapAlpha(), "INNER_NONE"))
            << "keyed " << keyed;
        // The titles' frames (no border: one mask for crop and inner edges), above and below with the
        // vertical ramps alone; the chroma keyers' frames so too.
        EXPECT_TRUE(has(*out->getTitle(PGMOutput::TITLE1)->getTexMapAlpha(), "INNER_CROP CROP_V INNER_V"))
            << "keyed " << keyed;
        if (keyed) {
            EXPECT_TRUE(has(keyer, "CROP_V"));
        }
        EXPECT_TRUE(has(*out->getLogo(PGMOutput::LOGO1), "WIPE_ONE")) << "keyed " << keyed;
    }
}

} // namespace
