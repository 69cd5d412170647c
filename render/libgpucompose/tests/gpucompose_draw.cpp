// Draws render objects for the Python checks, inverted as the outputs draw them (the first row GL
// writes is the picture's top), and writes the target's RGBA rows. One run, one X server:
//   gpucompose_draw 'obj=texmap,src=/p/a.png,w=640,h=360,out=/p/o.rgba,gain=1,offset=0' ...
// obj: texmap, alpha, border, borderalpha (texture maps), luma, wipe (src and src1), resize
// (rtype 0-3). Settings: gain, offset (video), cut=1 or pattern, trans, angle, soft (wipe),
// aclip, again, aoffset, adensity (alpha key), lclip, lgain, ldensity (luma key), mode, cl, cr, ct,
// cb, csoft, isoft, bw, blum, bsat, bhue (border), locx, locy, scale (placement).
// obj=sample samples the area cx, cy, size of src with the chroma keyer and prints the eleven derived
// values, the seven sums and the window (start X, start Y, number X, number Y); obj=keyover samples
// likewise, then draws src1 as a background and the keyed src over it (blended by source alpha), with
// angle, crop, density of the key (defaults 90, 20, 100) and border mode OFF.
// obj=pgm composes a PGMOutput of w x h: bg, fga, fgb, t1, t2, l1, l2 name the layers' pictures
// (a layer without one is disabled), fgamode, fgbmode, t1mode (key modes), fgbclip, fgbgain, fgbdens
// (luma key of keyer B), l1x, l1y, l2x, l2y (logo locations; scale 1/6), order (six layer numbers
// joined by "."), accent (0 NORMAL, 1 DIM); keyers with border mode OFF. obj=thumb draws src through
// a ThumbnailOutput of w x h with rtype. obj=seven composes the speed benchmark's seven test-pattern
// layers at w x h, plain or (keyed=1) chroma-keyed with the background mixed at mix percent, all
// seven or only the one numbered only (0 the background to 6 the second logo).
// The programs are read from $QV_ROOT$QV_PREFIX/lib64/orvanta/Cg. Exit 77 without a display.
#include <xvfb/GlContext.h>

#include <gpucompose/PGMOutput.h>
#include <gpucompose/RenderObjectKey.h>
#include <gpucompose/RenderObjectLumaKey.h>
#include <gpucompose/RenderObjectResize.h>
#include <gpucompose/RenderObjectTexMap.h>
#include <gpucompose/RenderObjectWipe.h>
#include <gpucompose/ThumbnailOutput.h>

#include "SevenLayers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::string> Job;

Job parse(const std::string& text) {
    Job kv;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        const auto eq = item.find('=');
        if (eq != std::string::npos)
            kv[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return kv;
}

bool has(const Job& j, const char* k) {
    return j.count(k) != 0;
}
float num(const Job& j, const char* k, float def) {
    return has(j, k) ? std::strtof(j.at(k).c_str(), nullptr) : def;
}

Texture::Ptr load(const std::string& file) {
    Texture::TexArgs a;
    Texture::setDefaultValue(a);
    auto t = std::make_shared<Texture>(file, a);
    if (!t->getIsFromFile())
        return nullptr;
    t->copyHostBufToGLTex(0);
    return t;
}

void common(RenderObject& o, const Job& j) {
    o.setInvVert(true);
    if (has(j, "gain"))
        o.setVideoGain(num(j, "gain", 1));
    if (has(j, "offset"))
        o.setVideoOffset(num(j, "offset", 0));
    if (has(j, "pattern"))
        o.setWipeParam({false, static_cast<int>(num(j, "pattern", 0)), RenderObject::OFF_TO_ON,
                        num(j, "trans", 0), num(j, "angle", 0), num(j, "soft", 0)});
    else
        o.setWipeParam({true, 0, RenderObject::OFF_TO_ON, 100, 0, 0});
    if (has(j, "mode"))
        o.setBorderMode(static_cast<ParamBorder::BorderMode>(static_cast<int>(num(j, "mode", 2))));
    if (has(j, "cl"))
        o.setCropL(num(j, "cl", -100));
    if (has(j, "cr"))
        o.setCropR(num(j, "cr", 100));
    if (has(j, "ct"))
        o.setCropT(num(j, "ct", 100));
    if (has(j, "cb"))
        o.setCropB(num(j, "cb", -100));
    if (has(j, "csoft"))
        o.setCropSoft(num(j, "csoft", 30));
    if (has(j, "isoft"))
        o.setInnerSoft(num(j, "isoft", 30));
    if (has(j, "bw"))
        o.setBorderWidth(num(j, "bw", 1));
    if (has(j, "blum"))
        o.setBorderLum(num(j, "blum", 0));
    if (has(j, "bsat"))
        o.setBorderSat(num(j, "bsat", 1));
    if (has(j, "bhue"))
        o.setBorderHue(num(j, "bhue", 0));
    if (has(j, "locx"))
        o.setLocX(num(j, "locx", 0));
    if (has(j, "locy"))
        o.setLocY(num(j, "locy", 0));
    if (has(j, "scale"))
        o.setScale(num(j, "scale", 1));
}

bool writeSlot(const Texture::Ptr& t, const std::string& out) {
    std::vector<uint8_t> pixels(static_cast<size_t>(t->getWidth()) * t->getHeight() * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t->getFboID(0));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(t->getWidth()), static_cast<GLsizei>(t->getHeight()), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(f);
}

bool composePgm(const Job& j, int w, int h) {
    PGMOutput out("PGM GUI Out", 0, 0, w, h, false, false, 2);
    const char* names[8] = {"bg", "", "fga", "fgb", "t1", "t2", "l1", "l2"};
    const RenderObject::TransArgs cut = {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0};
    for (int l = 0; l < 8; ++l) {
        const auto layer = static_cast<PGMOutput::Layer>(l);
        out.setWipeParam(layer, cut);
        if (l == 1)
            continue;
        Texture::Ptr t = has(j, names[l]) ? load(j.at(names[l])) : nullptr;
        out.setRenderEnable(layer, static_cast<bool>(t));
        if (t)
            out.setSrcTexture(layer, t);
    }
    out.setRenderEnable(PGMOutput::BGB, false);
    out.setBorderMode(PGMOutput::FGA, ParamBorder::OFF);
    out.setBorderMode(PGMOutput::FGB, ParamBorder::OFF);
    out.setKeyMode(PGMOutput::FGA,
                   static_cast<RenderObjectFg::KeyMode>(static_cast<int>(num(j, "fgamode", 0))));
    out.setKeyMode(PGMOutput::FGB,
                   static_cast<RenderObjectFg::KeyMode>(static_cast<int>(num(j, "fgbmode", 0))));
    out.setKeyMode(PGMOutput::TITLE1,
                   static_cast<RenderObjectFg::KeyMode>(static_cast<int>(num(j, "t1mode", 1))));
    out.setLumaKeyParam(PGMOutput::FGB, num(j, "fgbclip", 0), num(j, "fgbgain", 0), num(j, "fgbdens", 100));
    for (auto logo : {PGMOutput::LOGO1, PGMOutput::LOGO2}) {
        const bool one = logo == PGMOutput::LOGO1;
        out.setScale(logo, 0.16666667f);
        out.setLocX(logo, num(j, one ? "l1x" : "l2x", 0));
        out.setLocY(logo, num(j, one ? "l1y" : "l2y", 0));
    }
    if (has(j, "order")) {
        std::stringstream ss(j.at("order"));
        std::string item;
        for (int i = 0; std::getline(ss, item, '.') && i < out.getNumLayer(); ++i)
            out.setLayerPriority(i, static_cast<PGMOutput::Layer>(std::atoi(item.c_str())));
    }
    out.setRenderingAccent(static_cast<GPURenderer::RenderingAccent>(static_cast<int>(num(j, "accent", 0))));
    out.render(0, 0);
    return writeSlot(out.getTgtTexture(), j.at("out"));
}

bool draw(const Job& j) {
    const std::string obj = has(j, "obj") ? j.at("obj") : "";
    const int w = static_cast<int>(num(j, "w", 640));
    const int h = static_cast<int>(num(j, "h", 360));
    if (obj == "pgm")
        return composePgm(j, w, h);
    if (obj == "seven" && has(j, "out")) {
        const bool keyed = num(j, "keyed", 0) != 0;
        auto out = sevenlayers::composer(sevenlayers::patterns(w, h), w, h, keyed);
        if (keyed)
            sevenlayers::setMix(*out, num(j, "mix", 0));
        if (has(j, "only"))
            sevenlayers::only(*out, static_cast<int>(num(j, "only", 0)));
        out->render(0, 0);
        return writeSlot(out->getTgtTexture(), j.at("out"));
    }
    Texture::Ptr src = has(j, "src") ? load(j.at("src")) : nullptr;
    if (!src || (!has(j, "out") && obj != "sample"))
        return false;
    RenderObject::Ptr o;
    if (obj == "texmap" || obj == "alpha" || obj == "border" || obj == "borderalpha") {
        const bool border = obj == "border" || obj == "borderalpha";
        const bool alpha = obj == "alpha" || obj == "borderalpha";
        auto t = std::make_shared<RenderObjectTexMap>(2, false, border, alpha, 0.5625f);
        t->setTexture(src);
        if (has(j, "aclip"))
            t->setAlphaKeyClip(num(j, "aclip", 0));
        if (has(j, "again"))
            t->setAlphaKeyGain(num(j, "again", 0));
        if (has(j, "aoffset"))
            t->setAlphaKeyOffset(num(j, "aoffset", 0));
        if (has(j, "adensity"))
            t->setAlphaKeyDensity(num(j, "adensity", 100));
        common(*t, j);
        o = t;
    } else if (obj == "luma") {
        auto t = std::make_shared<RenderObjectLumaKey>(2, false);
        t->setTexture(src);
        if (has(j, "lclip"))
            t->setLumaKeyClip(num(j, "lclip", 0));
        if (has(j, "lgain"))
            t->setLumaKeyGain(num(j, "lgain", 0));
        if (has(j, "ldensity"))
            t->setLumaKeyDensity(num(j, "ldensity", 100));
        common(*t, j);
        o = t;
    } else if (obj == "wipe") {
        auto t = std::make_shared<RenderObjectWipe>(2, false);
        Texture::Ptr b = has(j, "src1") ? load(j.at("src1")) : nullptr;
        if (!b)
            return false;
        t->setTexture(0, src);
        t->setTexture(1, b);
        common(*t, j);
        o = t;
    } else if (obj == "sample" || obj == "keyover") {
        auto k = std::make_shared<RenderObjectKey>(2, false);
        k->setTexture(src);
        GPURenderer::AutoChromaKeySampleAreaParam area{GPURenderer::LAYER_FGA, num(j, "cx", 0),
                                                       num(j, "cy", 0), num(j, "size", 2)};
        GPURenderer::AutoChromaKeyParam r{};
        if (!k->setAutoChromaKeySampleArea(area, r))
            return false;
        if (obj == "sample") {
            const ParamCrk::Ptr& c = k->getCrkParam();
            std::printf("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g", r.hue, r.clip, r.gain,
                        r.ccClip, r.ccGain, r.ccLum, r.ccSat, r.ccHue, r.ybLum, r.ybClip, r.ybGain);
            std::printf(" %.9g %.9g %.9g %.9g %.9g %.9g %.9g", c->getCentY(), c->getCentCb(), c->getCentCr(),
                        c->getCentYY(), c->getCentCbCb(), c->getCentCrCr(), c->getCentNum());
            std::printf(" %.9g %.9g %.9g %.9g\n", c->getStartX(), c->getStartY(), c->getNumX(), c->getNumY());
            return true;
        }
        Texture::Ptr b = has(j, "src1") ? load(j.at("src1")) : nullptr;
        if (!b)
            return false;
        auto bg = std::make_shared<RenderObjectTexMap>(2, false, false, false, 0.5625f);
        bg->setTexture(b);
        common(*bg, j);
        k->setAngle(num(j, "angle", 90));
        k->setCrop(num(j, "crop", 20));
        k->setDensity(num(j, "density", 100));
        common(*k, j);
        k->setBorderMode(ParamBorder::OFF);
        k->setBlendEnabled(true);
        k->setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        xvfb::GlFbo fbo(w, h);
        fbo.bind();
        fbo.clear(0, 0, 0, 1);
        bg->render(0);
        k->render(0);
        const auto pixels = fbo.read();
        fbo.unbind();
        std::ofstream f(j.at("out"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        return static_cast<bool>(f);
    } else if (obj == "thumb") {
        ThumbnailOutput t("THUMBNAIL Out", 0, 0, w, h, 1,
                          static_cast<RenderObjectResize::ResizeType>(static_cast<int>(num(j, "rtype", 2))));
        t.setSrcTexture(src);
        t.render(0, 0);
        return writeSlot(t.getTgtTexture(), j.at("out"));
    } else if (obj == "resize") {
        auto t = std::make_shared<RenderObjectResize>(
            static_cast<RenderObjectResize::ResizeType>(static_cast<int>(num(j, "rtype", 2))));
        t->setTexture(src);
        o = t;
    } else {
        return false;
    }
    xvfb::GlFbo fbo(w, h);
    fbo.bind();
    fbo.clear(0, 0, 0, 0);
    o->render(0);
    const auto pixels = fbo.read();
    fbo.unbind();
    std::ofstream f(j.at("out"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    xvfb::GlEnvironment env;
    env.SetUp();
    if (!xvfb::GlContext::main()) {
        std::fprintf(stderr, "gpucompose_draw: %s\n", xvfb::XvfbEnvironment::skipReason().c_str());
        env.TearDown();
        return 77;
    }
    int rc = 0;
    for (int i = 1; i < argc; ++i) {
        if (!draw(parse(argv[i]))) {
            std::fprintf(stderr, "gpucompose_draw: cannot do %s\n", argv[i]);
            rc = 1;
        }
    }
    env.TearDown();
    return rc;
}
