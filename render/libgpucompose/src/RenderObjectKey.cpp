// The chroma keyer: its pass, the CRK box and the automatic chroma key.
#include <gpucompose/RenderObjectKey.h>

#include <fwqor/VertexListPlane.h>
#include <fwqor/VideoTestImage.h>

#include <j4sys.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Draws a picture through a chroma-key program and can derive the key settings from a sampled area
// of it. render() first answers a waiting sampling request, then converts the settings to shader
// constants, picks the program variant from those constants and draws; in automatic mode the
// outline of the sampled box follows. Sampling reads the texture back and leaves sums in
// mCrkParam, from which chromaKeyCalculation derives the hue, clips and gains that the next
// conversion uses. GL work belongs to the thread that built the object: other threads post a
// request and wait for a pass.
constexpr std::chrono::milliseconds RenderObjectKey::SAMPLING_WAIT;

RenderObjectKey::RenderObjectKey(int numFB, bool isOwnTexure)
    : RenderObject(numFB, isOwnTexure, false, 0.5625f) {
    init();
}

void RenderObjectKey::init() {
    RenderObject::init();
    // The constructing thread counts as the render thread. setAutoChromaKeySampleArea compares
    // against this id to decide between sampling at once and waiting for render().
    mRenderThread = std::this_thread::get_id();
    mCrkParam = std::make_shared<ParamCrk>();
    mCrkParam->copyToParams(mCrkParamTmp);
    mCcrEzParam = std::make_shared<ParamCcrEz>();
    mCcrEzParam->copyToParams(mCcrEzParamTmp);
    if (mIsOwnTexture) {
        Texture::TexArgs args;
        ownTextureArgs(args, mIsMipMapped);
        mTexture = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COMBI), args);
    }
    createThruVertexShader();
    createFragmentShader("/TexMap_CRK2_CCREz_f.cg", 1);
    mShaderF->setCgResource(10, "TexSrc");
    // Unconverted settings serve as start values here. updateFShaderParams replaces them with
    // converted ones before each draw.
    const ParamCrk::Params& t = *mCrkParamTmp;
    auto add1 = [this](const char* name, float v) { mShaderF->addCgParam(name, 1, 1, v, 0.0f, 0.0f, 0.0f); };
    add1("KeyInv", mKeyInvF);
    add1("YbLum", t.mYbLum);
    add1("YbGain", t.mYbGain);
    add1("CosHue", t.mCosHue);
    add1("SinHue", t.mSinHue);
    add1("Angle", t.mAngle);
    add1("OffsetY", t.mOffsetY);
    add1("OffsetH", t.mOffsetH);
    add1("Offset2Y", t.mOffset2Y);
    add1("Offset2H", t.mOffset2H);
    add1("Offset3", t.mOffset3);
    add1("Gain", t.mGain);
    add1("CcGain", t.mCcGain);
    add1("CcY", t.mCcY);
    add1("CcCb", t.mCcCb);
    add1("CcCr", t.mCcCr);
    add1("ShdwGain", t.mShdwGain);
    add1("ShdwDens", t.mShdwDens);
    add1("CCREz_Lum", mCcrEzParamTmp->mLum);
    add1("CCREz_Sat", mCcrEzParamTmp->mSat);
    add1("CCREz_Hue", mCcrEzParamTmp->mHue);
    add1("CCREz_Gain", mCcrEzParamTmp->mGain);
    add1("Density", t.mDensity);
    mShaderF->addCgParam("WipeGainOffset", 4, 1, mTmpWipeParam);
    add1("VideoGain", 0.0f);
    add1("VideoOffset", 0.0f);
    mShaderF->addCgParam("CropGain", 4, 1, mCropGain);
    mShaderF->addCgParam("CropOffset", 4, 1, mCropOffset);
    mShaderF->addCgParam("AlongAcross", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("CcRGB", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("KeyRamp", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    // Looks up by name what was registered above, so new parameters have to be added before this
    // call.
    mShaderF->getNamedCgParameterAll();
    // Needs the vertex shader, so it comes after createThruVertexShader.
    mVertexList = std::make_shared<VertexListPlane>(1, 1, 0.5625f, mShaderV.get());
    mWipeParam = std::make_shared<ParamWipe>();

    static const float kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mShaderVBox = std::make_shared<Shader>(Shader::TYPE_VERTEX, mCgPath + "/Color_v.cg", "main");
    mShaderVBox->createCgResource(1);
    mShaderVBox->setCgResource(0, "IN.pos");
    mShaderVBox->addCgParam("ModelViewProjMtx", 14, 1, kIdentityRows);
    mShaderVBox->addCgParam("Color", 4, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    mShaderVBox->getNamedCgParameterAll();
    mShaderFBox = std::make_shared<Shader>(Shader::TYPE_FRAGMENT, mCgPath + "/Color_f.cg", "main");
    mShaderFBox->addCgParam("VideoGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderFBox->addCgParam("VideoOffset", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderFBox->getNamedCgParameterAll();
    mVertexListBox = std::make_shared<VertexListBox>(mShaderVBox.get(), -0.25f, 0.25f, -0.25f, 0.25f);
}

void RenderObjectKey::updateFShaderParams() {
    const float s = mGpuUnity;
    mCcrEzParam->copyToParams(mCcrEzParamTmp);
    // With the correction off, neutral values are sent instead of the stored ones. They are
    // exactly the numbers fragmentVariant compares with for CCR_NONE.
    if (!mCcrEzParamTmp->mCcrEzOn) {
        mCcrEzParamTmp->mLum = 0.0f;
        mCcrEzParamTmp->mSat = 1.0f;
        mCcrEzParamTmp->mHue = 0.0f;
        mCcrEzParamTmp->mGain = 1.0f;
    }
    mShaderF->setCgParamValue("CCREz_Lum", mCcrEzParamTmp->mLum, 0, 0, 0);
    mShaderF->setCgParamValue("CCREz_Sat", mCcrEzParamTmp->mSat, 0, 0, 0);
    mShaderF->setCgParamValue("CCREz_Hue", mCcrEzParamTmp->mHue, 0, 0, 0);
    mShaderF->setCgParamValue("CCREz_Gain", mCcrEzParamTmp->mGain, 0, 0, 0);
    setAccentParams();

    // Fetched anew for each pass because the conversion below works in place; without this a
    // second pass would scale values that are already scaled.
    mCrkParam->copyToParams(mCrkParamTmp);
    ParamCrk::Params& t = *mCrkParamTmp;
    const float hue = t.mCentHue * 2.0f * PI / 360.0f;
    t.mSinHue = std::sin(hue);
    t.mCosHue = std::cos(hue);
    t.mCrop = t.mCrop * 0.5f / 100.0f;
    // A wider angle gives a flatter slope: 180 gives tan(0) = 0 and 90 gives just under 1. The
    // factor 0.4998 keeps an angle of 0 away from the pole of the tangent; its result of about
    // 1591 is then cut to 15.999.
    t.mAngle = std::tan(PI * 0.4998f * (180.0f - t.mAngle) / 180.0f);
    if (t.mAngle >= 15.999f)
        t.mAngle = 15.999f;
    t.mClip = t.mClip * s / 100.0f;
    // The gain setting runs on a curve: -100 gives 0, 0 gives about 1.143 and 100 about 20.1.
    // chromaKeyCalculation uses the inverse of this formula, so both must change together.
    const float e = (t.mGain / 100.0f + 1.0f) * 1.0485874f;
    t.mGain = std::pow(2.0f, e * e) - 1.0f;
    t.mCcY = t.mMixMode == ParamCrk::ADD ? t.mCcLum / 100.0f : 0.0f;
    const float ccHue = t.mCcHue * 2.0f * PI / 360.0f;
    // Hue and saturation become a Cb/Cr pair: saturation 100 at hue 0 gives mCcCb equal to
    // mGpuUnity and mCcCr equal to 0.
    t.mCcCb = t.mCcSat * std::cos(ccHue) * s / 100.0f;
    t.mCcCr = t.mCcSat * std::sin(ccHue) * s / 100.0f;
    if (t.mColorCancel) {
        t.mCcClip = t.mCcClip * s / 100.0f;
        const float g = t.mCcGain / 100.0f * 65536.0f;
        float q = 4095.0f;
        // The test keeps the divisor positive. A setting of 50 gives g = 32768, q of about 2 and a
        // gain of about -1.143; a setting of 100 gives g = 65536 and takes the limit of 4095
        // instead of dividing by -1.
        if (g < 65535.0f)
            q = std::min(65535.0f / (65535.0f - g), 4095.0f);
        t.mCcGain = q * -0.5714286f;
        t.mCcOffset = 1.0f;
    } else {
        // Zero gain and zero offset make mOffset2H zero as well, which fragmentVariant recognises
        // as CC_NONE. The Y balance and shadow branches below zero their values to the same end.
        t.mCcClip = 0.0f;
        t.mCcGain = 0.0f;
        t.mCcOffset = 0.0f;
    }
    if (t.mYBalance) {
        t.mYbLum = t.mYbLum / 100.0f;
        t.mYbClip = t.mYbClip / 100.0f;
    } else {
        t.mYbLum = 0.0f;
        t.mYbClip = 0.0f;
        t.mYbGain = 0.0f;
    }
    if (t.mShadowKey) {
        t.mShdwClip = t.mShdwClip / 100.0f;
        t.mShdwDens = t.mShdwDens / 100.0f;
    } else {
        t.mShdwClip = 0.0f;
        t.mShdwGain = 0.0f;
        t.mShdwDens = 0.0f;
    }
    t.mDensity = t.mDensity / 100.0f;
    mKeyInvF = t.mKeyInv != 0 ? 1.0f : 0.0f;
    // The offsets are products of gains and clips, so they have to follow the conversion of both.
    // They spare the program the multiplication for each pixel.
    t.mOffsetY = -t.mYbGain * t.mYbClip;
    t.mOffsetH = -t.mAngle * t.mCrop;
    t.mOffset2Y = t.mGain * t.mClip;
    t.mOffset2H = t.mCcGain * t.mCcClip + t.mCcOffset;
    t.mOffset3 = (1.0f + t.mShdwClip) * t.mShdwGain;

    auto send = [this](const char* name, float v) { mShaderF->setCgParamValue(name, v, 0, 0, 0); };
    send("KeyInv", mKeyInvF);
    send("YbLum", t.mYbLum);
    send("YbGain", t.mYbGain);
    send("CosHue", t.mCosHue);
    send("SinHue", t.mSinHue);
    send("Angle", t.mAngle);
    send("OffsetY", t.mOffsetY);
    send("OffsetH", t.mOffsetH);
    send("Offset2Y", t.mOffset2Y);
    send("Offset2H", t.mOffset2H);
    send("Offset3", t.mOffset3);
    send("Gain", t.mGain);
    send("CcGain", t.mCcGain);
    send("CcY", t.mCcY);
    send("CcCb", t.mCcCb);
    send("CcCr", t.mCcCr);
    send("ShdwGain", t.mShdwGain);
    send("ShdwDens", t.mShdwDens);
    send("Density", t.mDensity);
    // The chroma along and across the key hue as sums of the colour differences b - g and g - r
    // (Cb = 2 (0.4375 (b - g) + 0.100251 (g - r)), Cr = -2 (0.4375 (g - r) + 0.040116 (b - g))), and
    // the colour cancel's signal through the inverse matrix, for the programs that stay in RGB.
    const float c = t.mCosHue, sn = t.mSinHue;
    // The first two numbers give the chroma along the key hue, the last two the chroma across it.
    // At hue 0 the cosine is 1 and the sine 0, so they reduce to the weights of Cb and Cr
    // themselves.
    mShaderF->setCgParamValue("AlongAcross", 0.875f * c - 0.080232f * sn, 0.200502f * c - 0.875f * sn,
                              -0.875f * sn - 0.080232f * c, -0.200502f * sn - 0.875f * c);
    mShaderF->setCgParamValue("KeyRamp", 4.0f * t.mGain, 1.0f - 4.0f * t.mOffset2Y, t.mOffset2H - 1.0f, 0.0f);
    // The signs are turned so that the chroma of the colour cancel counts against the key colour;
    // the luminance keeps its sign.
    const float y = t.mCcY, cb = -t.mCcCb, cr = -t.mCcCr;
    mShaderF->setCgParamValue("CcRGB", 1.16894943f * y + 0.89988518f * cr,
                              1.16894943f * y - 0.10704255f * cb - 0.2675001f * cr,
                              1.16894943f * y + 1.06034272f * cb, 0.0f);

    ParamBorder::IntParams p;
    mBorderParam->getIntParams(p);
    // Reads eight consecutive floats starting at mCropGainL: four gains, then four offsets. This
    // depends on the member order in IntParams, so members must not be moved or inserted there.
    const float* v = &p.mCropGainL;
    for (int i = 0; i < 4; ++i) {
        mCropGain[i] = v[i];
        mCropOffset[i] = v[4 + i];
    }
    mShaderF->setCgParamValue("CropGain", mCropGain);
    mShaderF->setCgParamValue("CropOffset", mCropOffset);
    setWipeGainOffsetParam();
}

std::string RenderObjectKey::fragmentVariant(bool interior) const {
    // The choice rests on the constants last set, so updateFShaderParams must have run for this
    // pass. Exact comparison with 0 and 1 works because disabled stages are given these literal
    // values.
    std::string d = commonFragmentVariant(true, false, interior);
    if (fragmentValue("KeyInv") == 0.0f)
        d += " KEY_PLAIN";
    // Y balance and colour cancel with no gain and no positive offset send zeros.
    if (fragmentValue("YbGain") == 0.0f && fragmentValue("OffsetY") <= 0.0f)
        d += " YB_NONE";
    // With colour cancel off both values are 0. With it on, the gain is a positive quotient times
    // -0.5714286 and so never 0, and the stage stays in.
    if (fragmentValue("CcGain") == 0.0f && fragmentValue("Offset2H") <= 1.0f)
        d += " CC_NONE";
    if (fragmentValue("ShdwDens") == 0.0f)
        d += " SHADOW_NONE";
    if (fragmentValue("CCREz_Gain") == 1.0f && fragmentValue("CCREz_Lum") == 0.0f &&
        fragmentValue("CCREz_Sat") == 1.0f && fragmentValue("CCREz_Hue") == 0.0f)
        d += " CCR_NONE";
    if (mTargetUnorm)
        d += " TARGET_UNORM";
    return d;
}

void RenderObjectKey::render(int frameIndex) {
    // Comes before the texture check, so a waiting caller gets its answer even when nothing can be
    // drawn. The new settings then already apply to this pass.
    processPendingSampling();
    if (!mTexture || !canDraw())
        return;
    // The parameters first: they choose the program variant that is bound.
    updateFShaderParams();
    // Has to be known before fragmentVariant is called, which reads it for both variant names.
    mTargetUnorm = targetIsUnorm();
    const std::string full = fragmentVariant(false);
    selectFragmentVariant(full);
    mShaderV->enableProfile();
    mShaderF->enableProfile();
    mShaderV->bindProgram();
    mShaderF->bindProgram();
    if (mBlendEnabled) {
        glEnable(GL_BLEND);
        glBlendFunc(mBlendTypeSrc, mBlendTypeDst);
    }
    const uint32_t n = mTexture->getNumBuffers();
    updateMatrix();
    setMVPParam();
    // The mask acts as a remainder only if the number of buffers is a power of two: with 4
    // buffers, frame 6 uses buffer 6 & 3 = 2.
    const uint32_t fid = static_cast<uint32_t>(frameIndex) & (n - 1);
    mShaderV->setCgParamValue("TexOffset", mTexture->getInterlacedTextureOffset(static_cast<int>(fid)), 0, 0,
                              0);
    mTexture->setTextureFilter(fid, mTexture->getIsMipMapped() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR,
                               GL_LINEAR);
    // The second name is the variant for the interior, built from the same constants as the full
    // one.
    drawPlane(fid, full, fragmentVariant(true), false);
    glDisable(GL_BLEND);
    mShaderV->disableProfile();
    mShaderF->disableProfile();
    if (mCrkParam->getAutoChromaKey() == ParamCrk::AUTO)
        renderCrkBox(frameIndex);
}

void RenderObjectKey::renderCrkBox(int) {
    if (!mShaderVBox->getCgProgram() || !mShaderFBox->getCgProgram())
        return;
    mShaderVBox->enableProfile();
    mShaderFBox->enableProfile();
    mShaderVBox->bindProgram();
    mShaderFBox->bindProgram();
    glDisable(GL_BLEND);
    // Uses the matrix that render() has just updated, so the box moves, turns and scales with the
    // keyed picture.
    const auto rows = mMVPMatrix.rowMajor();
    mShaderVBox->setCgParamValue("ModelViewProjMtx", rows.data());
    mShaderVBox->setCgParamAll();
    mShaderFBox->setCgParamValue("VideoGain", mAccentParam->getGain(), 0, 0, 0);
    mShaderFBox->setCgParamValue("VideoOffset", mAccentParam->getLum(), 0, 0, 0);
    mShaderFBox->setCgParamAll();
    {
        // All four edges are taken under one lock, so a box being set meanwhile is drawn either
        // wholly old or wholly new.
        std::lock_guard<std::mutex> lock(mBoxMutex);
        mVertexListBox->setStartX(mBox[0]);
        mVertexListBox->setEndX(mBox[1]);
        mVertexListBox->setStartY(mBox[2]);
        mVertexListBox->setEndY(mBox[3]);
    }
    mVertexListBox->updateVertexData();
    mVertexListBox->render();
    mShaderVBox->disableProfile();
    mShaderFBox->disableProfile();
}

// Converts pixels, with y pointing down, to model space with y pointing up. Both axes are divided
// by the width, which must not be zero, to keep pixels square: in a 1920 by 1080 picture, x = 960
// gives 0 and y = 0 gives 1080 / 1920 = 0.5625.
void RenderObjectKey::setCrkBoxLocation(int width, int height, int startX, int endX, int startY, int endY) {
    const float w = static_cast<float>(width);
    std::lock_guard<std::mutex> lock(mBoxMutex);
    mBox[0] = static_cast<float>(2 * startX - width) / w;
    mBox[1] = static_cast<float>(2 * endX - width) / w;
    mBox[2] = static_cast<float>(height - 2 * startY) / w;
    mBox[3] = static_cast<float>(height - 2 * endY) / w;
}

void RenderObjectKey::getCrkBox(float box[4]) {
    std::lock_guard<std::mutex> lock(mBoxMutex);
    std::copy(mBox, mBox + 4, box);
}

bool RenderObjectKey::chromaKeySamplingVin() {
    if (!mTexture)
        return false;
    const int W = static_cast<int>(mTexture->getWidth());
    const bool interlaced = mTexture->getIsInterlaced();
    // The buffer holds one field of an interlaced texture: the frame is twice as high.
    int H = static_cast<int>(mTexture->getHeight()) * (interlaced ? 2 : 1);
    int sx = static_cast<int>(std::floor(mCrkParam->getStartX()));
    int nx = static_cast<int>(std::floor(mCrkParam->getNumX()));
    int sy = static_cast<int>(std::floor(mCrkParam->getStartY()));
    int ny = static_cast<int>(std::floor(mCrkParam->getNumY()));
    // From here on H counts the lines of one field, which is what the texture holds.
    if (interlaced)
        H /= 2;
    // At least 8 by 8 pixels are asked for, but no more than the picture has. The upper limit
    // keeps x0 from becoming negative below.
    nx = std::min(std::max(nx, 8), W);
    ny = std::min(std::max(ny, 8), H);
    sy = std::max(sy, 0);
    if (interlaced) {
        // Frame lines become field lines, so the least height of 8 turns into 4.
        sy /= 2;
        ny /= 2;
    }
    // An area that reaches past the right edge is shifted, not cut: with W = 1920, sx = 1900 and
    // nx = 100, x1 is 1920 and x0 is 1820. The same holds at the bottom edge, so the number of
    // pixels remains nx * ny.
    const int x1 = std::min(std::max(sx, 0) + nx, W);
    const int x0 = x1 - nx;
    const int y1 = std::min(sy + ny, H);
    const int y0 = std::max(y1 - ny, 0);
    setCrkBoxLocation(W, H, x0, x1, y0, y1);

    // Buffer 0 as drawn: the GL texture, read back, not the host copy the card threads refill.
    mIsBGRA = mTexture->getColFormat() != GL_RGBA;
    // Sized for the whole texture at four bytes per pixel, since glGetTexImage returns the
    // complete level and not just the sampled area.
    std::vector<uint8_t> pixels(static_cast<size_t>(W) * static_cast<size_t>(mTexture->getHeight()) * 4);
    glBindTexture(GL_TEXTURE_2D, mTexture->getGLTexID(0));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, mIsBGRA ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Red and blue change places with the byte order read back; green is byte 1 in both.
    const int ri = mIsBGRA ? 2 : 0;
    const int bi = mIsBGRA ? 0 : 2;
    float sY = 0, sCb = 0, sCr = 0, sYY = 0, sCbCb = 0, sCrCr = 0;
    const int rows = static_cast<int>(mTexture->getHeight());
    for (int y = y0; y < y1 && y < rows; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            const float r = p[ri] / 256.0f, g = p[1] / 256.0f, b = p[bi] / 256.0f;
            const float Y = 0.181873f * r + 0.611831f * g + 0.061765f * b;
            // The colour differences as differences, so that a grey pixel has no chroma at all (the
            // coefficients of each sum to zero; written as a plain sum, rounding leaves a residue
            // whose angle would become the key hue of a grey area).
            const float Cr = 2.0f * (0.4375f * (r - g) + 0.040116f * (g - b));
            const float Cb = 2.0f * (0.4375f * (b - g) + 0.100251f * (g - r));
            // Sums and sums of squares suffice for mean and spread, so no second walk over the
            // pixels is needed.
            sY += Y;
            sCb += Cb;
            sCr += Cr;
            sYY += Y * Y;
            sCbCb += Cb * Cb;
            sCrCr += Cr * Cr;
        }
    }
    // These are sums, not means, despite the names. chromaKeyCalculation divides them by the count
    // stored last.
    mCrkParam->setCentY(sY);
    mCrkParam->setCentCb(sCb);
    mCrkParam->setCentCr(sCr);
    mCrkParam->setCentYY(sYY);
    mCrkParam->setCentCbCb(sCbCb);
    mCrkParam->setCentCrCr(sCrCr);
    mCrkParam->setCentNum(static_cast<float>(nx * ny));
    return true;
}

void RenderObjectKey::chromaKeyCalculation() {
    const float s = mGpuUnity;
    // The divisions below need more than one sample. The least area gives 8 * 8 = 64, or 8 * 4 =
    // 32 for a field, provided the texture itself is at least 8 by 8.
    const float n = mCrkParam->getCentNum();
    const float meanY = mCrkParam->getCentY() / n;
    const float meanU = mCrkParam->getCentCb() / n;
    const float meanV = mCrkParam->getCentCr() / n;
    const float routeSQ = std::sqrt(meanU * meanU + meanV * meanV);
    // Sum of squared deviations, as the sum of squares minus n times the squared mean: 0.2 and 0.4
    // give 0.20 - 2 * 0.09 = 0.02. Rounding can push an even area slightly below zero, and the
    // limit keeps the square root from returning NaN.
    const float dispU = std::max(mCrkParam->getCentCbCb() - meanU * meanU * n, 0.0f);
    const float dispV = std::max(mCrkParam->getCentCrCr() - meanV * meanV * n, 0.0f);
    const float routeDisp = std::sqrt((dispU + dispV) / (n - 1.0f));
    const float dispY = std::max(mCrkParam->getCentYY() - meanY * meanY * n, 0.0f) / (n - 1.0f);
    const float routeDispY = std::sqrt(dispY);

    const float twoPi = 2.0f * PI;
    float a = 0.0f;
    // atan covers just -90 to 90 degrees, so the signs choose the quadrant and the hue ends up
    // between 0 and 360. Means of -0.1 and 0.1 give -45 + 180 = 135 degrees, and 0.1 and -0.1 give
    // -45 + 360 = 315. A zero meanU is handled apart to avoid the division; pure grey gets hue 0.
    if (meanU > 0.0f) {
        a = std::atan(meanV / meanU);
        if (meanV < 0.0f)
            a += twoPi;
    } else if (meanU < 0.0f) {
        a = std::atan(meanV / meanU) + PI;
    } else {
        a = meanV == 0.0f ? 0.0f : (meanV > 0.0f ? PI / 2.0f : 3.0f * PI / 2.0f);
    }
    const float centHue = a * 180.0f / PI;
    mCrkParam->setCentHue(centHue);

    // The clip lies two standard deviations below the mean saturation, so that the noise of the
    // area stays above it. With mGpuUnity at 1, a mean of 0.5 and a deviation of 0.05 give m = 0.4
    // and a clip of 40.
    float m = (routeSQ - 2.0f * routeDisp) / s;
    float clip;
    // Also catches negative results from noisy or nearly grey areas, so that 1 / m below stays
    // finite and positive.
    if (m < 0.0244140625f) {
        m = 0.0244140625f;
        clip = 2.44140625f;
    } else {
        clip = std::min(std::max(100.0f * m, 0.0f), 100.0f);
    }
    mCrkParam->setClip(clip);
    float gain;
    // Inverts the gain curve of updateFShaderParams, so that the converted gain is 1 / m. For m =
    // 0.4 the setting is about 28.2, which converts back to 2.5. Above 20 the setting is fixed at
    // 99.86751, the value that converts back to 20.
    if (1.0f / m > 20.0f)
        gain = 99.86751f;
    else
        gain = std::min(
            std::max((std::sqrt(std::log2(1.0f + 1.0f / m)) / 1.0485874f - 1.0f) * 100.0f, -100.0f), 100.0f);
    mCrkParam->setGain(gain);

    const float k = routeSQ / s;
    float sat;
    if (k < 0.0244140625f)
        sat = 2.44140625f;
    else if (k > 1.0f)
        sat = 100.0f;
    else
        sat = std::min(std::max(100.0f * k, 0.0f), 100.0f);
    mCrkParam->setCcSat(sat);
    mCrkParam->setCcLum(0.0f);
    mCrkParam->setCcHue(centHue);
    mCrkParam->setCcClip(sat);
    // Chosen so that the later conversion yields -1 / routeSQ. A mean of 0.5 gives a setting of
    // about 71.43, then q = 3.5 and 3.5 * -0.5714286 = -2. The factor 65535 / 65536 cancels the
    // scaling by 65536 there.
    mCrkParam->setCcGain(
        std::min(std::max((1.0f - routeSQ / 1.75f) * (65535.0f / 65536.0f) * 100.0f, 0.0f), 100.0f));

    mCrkParam->setYbLum(100.0f * meanY);
    // Three standard deviations of the luminance, in percent: a deviation of 0.001 gives 0.3.
    const float ybClip = 3.0f * 100.0f * routeDispY;
    mCrkParam->setYbClip(ybClip);
    // The limits bound the gain: 1 gives 10 * log2(5), about 23.2, and 0.125 gives 10 * log2(33),
    // about 50.4. An evenly lit area therefore gets the higher gain.
    const float t = std::min(std::max(ybClip, 0.125f), 1.0f);
    mCrkParam->setYbGain(10.0f * std::log2(1.0f + 4.0f / t));
}

void RenderObjectKey::readResult(GPURenderer::AutoChromaKeyParam& result) {
    result.hue = mCrkParam->getCentHue();
    result.clip = mCrkParam->getClip();
    result.gain = mCrkParam->getGain();
    result.ccClip = mCrkParam->getCcClip();
    result.ccGain = mCrkParam->getCcGain();
    result.ccLum = mCrkParam->getCcLum();
    result.ccSat = mCrkParam->getCcSat();
    result.ccHue = mCrkParam->getCcHue();
    result.ybLum = mCrkParam->getYbLum();
    result.ybClip = mCrkParam->getYbClip();
    result.ybGain = mCrkParam->getYbGain();
}

bool RenderObjectKey::sampleNow(const GPURenderer::AutoChromaKeySampleAreaParam& area,
                                GPURenderer::AutoChromaKeyParam& result) {
    if (!mTexture) {
        // Even on failure the caller receives the settings currently in force rather than an
        // unfilled result.
        readResult(result);
        return false;
    }
    const float W = static_cast<float>(mTexture->getWidth());
    const float H = static_cast<float>(mTexture->getHeight() * (mTexture->getIsInterlaced() ? 2u : 1u));
    // The area is given in units of which 32 span the width. At 1920 pixels a unit is 60 pixels,
    // so size 4 gives 240 pixels; centred at 0, it starts at x = 959.5 - 120 = 839.5, which
    // sampling rounds down to 839.
    const float c = W / 32.0f;
    mCrkParam->setStartX((area.centX - area.size / 2.0f) * c + (W / 2.0f - 0.5f));
    // The area's y points up while texture lines count down, so half the size is added to reach
    // the top edge. Interlaced pictures are measured in frame lines here, and sampling halves
    // them.
    mCrkParam->setStartY((H / 2.0f - 0.5f) - (area.centY + area.size / 2.0f) * c);
    mCrkParam->setNumX(area.size * c);
    mCrkParam->setNumY(area.size * c);
    chromaKeySamplingVin();
    chromaKeyCalculation();
    readResult(result);
    return true;
}

void RenderObjectKey::processPendingSampling() {
    // The lock is held during the whole sampling. A caller whose wait runs out meanwhile has to
    // regain it first, and then finds the finished answer instead of a half-written one.
    std::unique_lock<std::mutex> lock(mRequestMutex);
    if (!mRequestPending)
        return;
    mRequestOk = sampleNow(mRequestArea, mRequestResult);
    mRequestPending = false;
    mRequestAnswered = true;
    mRequestDone.notify_all();
}

bool RenderObjectKey::setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam& area,
                                                 GPURenderer::AutoChromaKeyParam& result) {
    // The render thread must not wait here, as it is the one that would have to answer in
    // render().
    if (std::this_thread::get_id() == mRenderThread)
        return sampleNow(area, result);
    // There is room for one request, so further callers queue here until the current one has its
    // answer or gives up. This mutex is taken before mRequestMutex.
    std::lock_guard<std::mutex> one(mCallerMutex);
    std::unique_lock<std::mutex> lock(mRequestMutex);
    mRequestArea = area;
    mRequestPending = true;
    mRequestAnswered = false;
    // Waiting releases mRequestMutex, which lets render() take the request. The predicate ignores
    // spurious wakeups and also recognises an answer that arrived just as the time ran out.
    if (!mRequestDone.wait_for(lock, SAMPLING_WAIT, [this] { return mRequestAnswered; })) {
        // Withdraws the request, so that a later pass does not sample and change the settings for
        // a caller that has gone.
        mRequestPending = false;
        lock.unlock();
        j4sys_syslog(4, "GPUR 470: RenderObjectKey::setAutoChromaKeySampleArea(): no pass within %d ms\n",
                     static_cast<int>(SAMPLING_WAIT.count()));
        readResult(result);
        return false;
    }
    result = mRequestResult;
    return mRequestOk;
}
