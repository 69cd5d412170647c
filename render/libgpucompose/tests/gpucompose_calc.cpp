// Answers conversion requests of the Python checks, one per line on standard input, one line of
// results each (floats with nine digits):
//   luma <clip> <gain> <offset> <density>       -> converted clip gain offset density
//   wipe <pattern> <trans> <angle> <soft>        -> gainX gainY totalOffset (setters in that order)
//   border <mode> <l> <r> <t> <b> <cropSoft> <innerSoft> <width> <lum> <sat> <hue> -> the 20 values
//   hsl <hue> <sat> <lum> <isSD>                 -> result R G B
//   place <lx> <ly> <lz> <rx> <ry> <rz> <s>      -> the seven converted values
//   matrix <lx> <ly> <lz> <rx> <ry> <rz> <s> <inv> <screen> <x> <y> <z> -> normalised x y
//   crk                                          -> the defaults of a new chroma-key set
#include <gpucompose/Param3DLinear.h>
#include <gpucompose/ParamBorder.h>
#include <gpucompose/ParamCrk.h>
#include <gpucompose/ParamLumaKey.h>
#include <gpucompose/ParamWipe.h>
#include <gpucompose/RenderObject.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Probe : public RenderObject {
public:
    Probe() : RenderObject(1, false, false, 0.5625f) { init(); }
    using RenderObject::updateMatrix;
    const gpucompose::Mat4& mvp() const { return mMVPMatrix; }
};

void out(const std::vector<float>& v) {
    for (size_t i = 0; i < v.size(); ++i)
        std::printf(i ? " %.9g" : "%.9g", static_cast<double>(v[i]));
    std::printf("\n");
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string op;
        in >> op;
        std::vector<float> a;
        float f;
        while (in >> f)
            a.push_back(f);
        auto need = [&](size_t n) { return a.size() >= n; };
        if (op == "luma" && need(4)) {
            ParamLumaKey p;
            p.setClip(a[0]);
            p.setGain(a[1]);
            p.setOffset(a[2]);
            p.setDensity(a[3]);
            out({p.getClip(true), p.getGain(true), p.getOffset(true), p.getDensity(true)});
        } else if (op == "wipe" && need(4)) {
            ParamWipe p;
            p.setWipePattern(static_cast<int>(a[0]));
            p.setTrans(a[1]);
            p.setAngle(a[2]);
            p.setSoft(a[3]);
            out({p.getGainX(), p.getGainY(), p.getTotalOffset()});
        } else if (op == "border" && need(11)) {
            ParamBorder p;
            p.setBorderMode(static_cast<int>(a[0]));
            p.setCropL(a[1]);
            p.setCropR(a[2]);
            p.setCropT(a[3]);
            p.setCropB(a[4]);
            p.setCropSoft(a[5]);
            p.setInnerSoft(a[6]);
            p.setBorderWidth(a[7]);
            p.setBorderLum(a[8]);
            p.setBorderSat(a[9]);
            p.setBorderHue(a[10]);
            ParamBorder::IntParams r;
            p.getIntParams(r);
            const float* v = &r.mCropGainL;
            out(std::vector<float>(v, v + 20));
        } else if (op == "hsl" && need(4)) {
            float r, g, b;
            const int rc = ParamBorder::HSLtoRGB(a[0], a[1], a[2], r, g, b, static_cast<int>(a[3]));
            out({static_cast<float>(rc), r, g, b});
        } else if (op == "place" && need(7)) {
            Param3DLinear p;
            p.setLocX(a[0]);
            p.setLocY(a[1]);
            p.setLocZ(a[2]);
            p.setRotX(a[3]);
            p.setRotY(a[4]);
            p.setRotZ(a[5]);
            p.setScale(a[6]);
            out({p.getLocX(true), p.getLocY(true), p.getLocZ(true), p.getRotX(true), p.getRotY(true),
                 p.getRotZ(true), p.getScale(true)});
        } else if (op == "matrix" && need(12)) {
            Probe o;
            o.setLocX(a[0]);
            o.setLocY(a[1]);
            o.setLocZ(a[2]);
            o.setRotX(a[3]);
            o.setRotY(a[4]);
            o.setRotZ(a[5]);
            o.setScale(a[6]);
            o.setInvVert(a[7] != 0);
            o.setTranslateScrnCoord(a[8] != 0);
            o.updateMatrix();
            const auto p = o.mvp().project(a[9], a[10], a[11]);
            out({p[0], p[1]});
        } else if (op == "crk") {
            ParamCrk c;
            ParamCrk::ParamsPtr p;
            c.copyToParams(p);
            std::vector<float> v = {static_cast<float>(p->mKeyMode),      static_cast<float>(p->mMixMode),
                                    static_cast<float>(p->mKeyInv),       static_cast<float>(p->mColorCancel),
                                    static_cast<float>(p->mYBalance),     static_cast<float>(p->mShadowKey),
                                    static_cast<float>(p->mAutoChromakey)};
#define CALC_PUSH(name) v.push_back(p->m##name);
            PARAMCRK_FLOAT_FIELDS(CALC_PUSH)
#undef CALC_PUSH
            out(v);
        } else {
            std::printf("error %s\n", line.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
