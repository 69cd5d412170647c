// Crop and border parameters and their conversion into the border programs' ramps and colour.
#include <gpucompose/ParamBorder.h>

#include <cmath>

namespace {

// All arguments after the mode are floats, so a swapped pair still compiles; the edges come in the
// order left, right, top, bottom.
void assign(ParamBorder::Params& p, int mode, float l, float r, float t, float b, float cropSoft,
            float innerSoft, float width, float lum, float sat, float hue) {
    p.mBorderMode = mode;
    p.mCropL = l;
    p.mCropR = r;
    p.mCropT = t;
    p.mCropB = b;
    p.mCropSoft = cropSoft;
    p.mInnerSoft = innerSoft;
    p.mBorderW = width;
    p.mBorderLum = lum;
    p.mBorderSat = sat;
    p.mBorderHue = hue;
}

// Sets the flag when it has to limit a value but does not reset it, so one flag can collect the
// result of several calls. A NaN fails both comparisons and is returned as it is.
float clampUnit(float v, bool& clamped) {
    if (v < 0.0f) {
        clamped = true;
        return 0.0f;
    }
    if (v > 1.0f) {
        clamped = true;
        return 1.0f;
    }
    return v;
}

} // namespace

ParamBorder::ParamBorder() {
    init();
}

ParamBorder::~ParamBorder() = default;

// Fills three blocks: the setters change mParams alone, while the other two hold the fixed values
// that getIntParams puts in for the modes OFF and CROP.
void ParamBorder::init() {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams = std::make_shared<Params>(Params{});
    mParamsOff = std::make_shared<Params>(Params{});
    mParamsCrop = std::make_shared<Params>(Params{});
    assign(*mParams, BORDER, -100, 100, 100, -100, 30, 30, 1, 0, 1, 0);
    assign(*mParamsOff, OFF, -100, 100, 100, -100, 0, 0, 0, 0, 0, 0);
    // Border width -100 moves the inner edges far outside the picture: a crop shows no border.
    assign(*mParamsCrop, CROP, 0, 0, 0, 0, 0, 0, -100, 0, 0, 0);
}

// Stores the value unchecked; nothing is converted until getIntParams is called, so the setters
// may come in any order.
void ParamBorder::setField(float Params::*field, float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    (*mParams).*field = val;
}

float ParamBorder::getField(float Params::*field) {
    std::lock_guard<std::mutex> lock(mMutex);
    return (*mParams).*field;
}

void ParamBorder::setBorderMode(int val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mBorderMode = val;
}

int ParamBorder::getBorderMode() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mParams->mBorderMode;
}

void ParamBorder::setCropL(float val) {
    setField(&Params::mCropL, val);
}
void ParamBorder::setCropR(float val) {
    setField(&Params::mCropR, val);
}
void ParamBorder::setCropT(float val) {
    setField(&Params::mCropT, val);
}
void ParamBorder::setCropB(float val) {
    setField(&Params::mCropB, val);
}
void ParamBorder::setCropSoft(float val) {
    setField(&Params::mCropSoft, val);
}
void ParamBorder::setInnerSoft(float val) {
    setField(&Params::mInnerSoft, val);
}
void ParamBorder::setBorderWidth(float val) {
    setField(&Params::mBorderW, val);
}
void ParamBorder::setBorderLum(float val) {
    setField(&Params::mBorderLum, val);
}
void ParamBorder::setBorderSat(float val) {
    setField(&Params::mBorderSat, val);
}
void ParamBorder::setBorderHue(float val) {
    setField(&Params::mBorderHue, val);
}
float ParamBorder::getCropL() {
    return getField(&Params::mCropL);
}
float ParamBorder::getCropR() {
    return getField(&Params::mCropR);
}
float ParamBorder::getCropT() {
    return getField(&Params::mCropT);
}
float ParamBorder::getCropB() {
    return getField(&Params::mCropB);
}
float ParamBorder::getCropSoft() {
    return getField(&Params::mCropSoft);
}
float ParamBorder::getInnerSoft() {
    return getField(&Params::mInnerSoft);
}
float ParamBorder::getBorderWidth() {
    return getField(&Params::mBorderW);
}
float ParamBorder::getBorderLum() {
    return getField(&Params::mBorderLum);
}
float ParamBorder::getBorderSat() {
    return getField(&Params::mBorderSat);
}
float ParamBorder::getBorderHue() {
    return getField(&Params::mBorderHue);
}

// Works on a local copy, so a mode that overrides values does not lose the stored ones: switching
// back to BORDER brings them back. The lock is held to the end, which is fine as HSLtoRGB takes
// none.
void ParamBorder::getIntParams(IntParams& params) {
    std::lock_guard<std::mutex> lock(mMutex);
    Params p;
    switch (mParams->mBorderMode) {
    case OFF:
        // OFF ignores every stored value and leaves the edges at the picture's border with the
        // hardest ramps.
        p = *mParamsOff;
        break;
    case CROP:
        // CROP keeps the stored crop edges and crop softness and replaces only what belongs to the
        // inner edge and the colour.
        p = *mParams;
        p.mInnerSoft = mParamsCrop->mInnerSoft;
        p.mBorderW = mParamsCrop->mBorderW;
        p.mBorderLum = mParamsCrop->mBorderLum;
        p.mBorderSat = mParamsCrop->mBorderSat;
        p.mBorderHue = mParamsCrop->mBorderHue;
        break;
    // Takes BORDER and also any unknown number, since setBorderMode does not check its value.
    default:
        p = *mParams;
        break;
    }

    // Every 10 units of softness halve the gain: 0 gives 1280, 10 gives 640, and 30 gives 160, a
    // ramp over 1/160 of the width. The vertical gains are 9/16 of it, so that on a 16:9 picture
    // the soft edge is equally long in both directions.
    const float g = 1280.0f * std::pow(2.0f, p.mCropSoft / -10.0f);
    params.mCropGainL = g;
    params.mCropGainR = -g;
    params.mCropGainT = 0.5625f * g;
    params.mCropGainB = -0.5625f * g;
    // Each offset places the point where gain * t + offset is 0.5, with t from 0 to 1 across the
    // picture. A left edge of -100 gives the offset 0.5 and so t = 0; a left edge of 0 gives 0.5 -
    // g / 2 and so t = 0.5. The right ramp falls: an edge of 100 gives g + 0.5 and so t = 1.
    params.mCropOffsetL = (p.mCropL * 0.5f / -100.0f - 0.5f) * g + 0.5f;
    params.mCropOffsetR = (p.mCropR * 0.5f / -100.0f - 0.5f) * (-g) + 0.5f;
    // The divisor is positive here because the edge values grow upwards while t grows downwards: a
    // top of 100 lies at t = 0, a bottom of -100 at t = 1.
    params.mCropOffsetT = (p.mCropT * 0.5f / 100.0f - 0.5f) * (0.5625f * g) + 0.5f;
    params.mCropOffsetB = (p.mCropB * 0.5f / 100.0f - 0.5f) * (-0.5625f * g) + 0.5f;

    const float h = 1280.0f * std::pow(2.0f, p.mInnerSoft / -10.0f);
    params.mInnerGainL = h;
    params.mInnerGainR = -h;
    params.mInnerGainT = 0.5625f * h;
    params.mInnerGainB = -0.5625f * h;
    // The edges span 200 units on either axis, so a width of 1 is 6.25 units across and about
    // 11.11 down: 1/32 of the width and 1/18 of the height, the same thickness on a 16:9 picture.
    const float wX = p.mBorderW * 0.0625f * 100.0f;
    const float wY = p.mBorderW / 9.0f * 100.0f;
    // A positive width moves all four inner edges towards the centre, a negative one outwards. In
    // CROP mode with the left edge at -100, wX is -625 and the offset 4000.5, so this ramp stays
    // far above 1 over the whole picture.
    params.mInnerOffsetL = ((p.mCropL + wX) * 0.5f / -100.0f - 0.5f) * h + 0.5f;
    params.mInnerOffsetR = ((p.mCropR - wX) * 0.5f / -100.0f - 0.5f) * (-h) + 0.5f;
    params.mInnerOffsetT = ((p.mCropT - wY) * 0.5f / 100.0f - 0.5f) * (0.5625f * h) + 0.5f;
    params.mInnerOffsetB = ((p.mCropB + wY) * 0.5f / 100.0f - 0.5f) * (-0.5625f * h) + 0.5f;

    float r = 0, gr = 0, b = 0;
    // The last argument 0 selects the HD coefficients. The result code is not used: a limited
    // colour is taken as it comes.
    HSLtoRGB(p.mBorderHue, p.mBorderSat, p.mBorderLum, r, gr, b, 0);
    params.mBorderColourR = r;
    params.mBorderColourG = gr;
    params.mBorderColourB = b;
    params.mBorderColourA = 1.0f;
}

// Treats hue as an angle in degrees in the colour difference plane and saturation as the distance
// from grey, then adds the differences to the luminance. Returns -1 if the last clamp had to
// change a component, otherwise 0.
int ParamBorder::HSLtoRGB(float Hue, float Sat, float Lum, float& R, float& G, float& B, int isSD) {
    // These are half the usual BT.601 and BT.709 factors (1.402 / 2 = 0.701, 1.5748 / 2 = 0.7874),
    // because U and V run from -1 to 1 here and not from -0.5 to 0.5.
    const float cr2r = isSD ? 0.701f : 0.7874f;
    const float cb2b = isSD ? 0.886f : 0.9278f;
    const float cb2g = isSD ? -0.17206815f : -0.09366213f;
    const float cr2g = isSD ? -0.35706815f : -0.23406214f;
    const float cmax = isSD ? 1.0677738f : 1.1913178f;

    const float hue = Hue >= 180.0f ? Hue - 360.0f : Hue;
    const float lum = Lum < 0.0f ? 0.0f : (Lum > 1.0f ? 1.0f : Lum);
    float sat = Sat * cmax;
    const float angle = 3.1415927f * hue / 180.0f;
    const float s = std::sin(angle);
    const float c = std::cos(angle);

    // Each step limits the saturation so that one component stays in range, using what the step
    // before left; the final clamp catches what a later step undid.
    const float b = lum + sat * cb2b * c;
    // The divisor cannot be 0 in either branch: with lum within 0 to 1, b only leaves the range if
    // c is not 0. The default border (luminance 0, saturation 1, hue 0) first has its saturation
    // cut to about 1.078 here and then to 0 by the green step, which gives black.
    if (b < 0.0f)
        sat = (0.0f - lum) / (c * cb2b);
    else if (b > 1.0f)
        sat = (1.0f - lum) / (c * cb2b);
    const float r = lum + sat * cr2r * s;
    if (r < 0.0f)
        sat = (0.0f - lum) / (s * cr2r);
    else if (r > 1.0f)
        sat = (1.0f - lum) / (s * cr2r);
    const float g = lum + sat * cr2g * s + sat * cb2g * c;
    if (g < 0.0f)
        sat = lum / (-cr2g * s - cb2g * c);
    else if (g > 1.0f)
        sat = (lum - 1.0f) / (-cr2g * s - cb2g * c);

    float U = sat * c;
    float V = sat * s;
    U = U < -1.0f ? -1.0f : (U > 1.0f ? 1.0f : U);
    V = V < -1.0f ? -1.0f : (V > 1.0f ? 1.0f : V);

    bool clamped = false;
    R = clampUnit(lum + cr2r * V, clamped);
    G = clampUnit(lum + cb2g * U + cr2g * V, clamped);
    B = clampUnit(lum + cb2b * U, clamped);
    return clamped ? -1 : 0;
}
