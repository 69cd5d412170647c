// Crop and border of a layer. getIntParams turns the edges, softness, width and colour into the
// ramps (gain x t + offset, 0.5 on the edge) and the RGB colour the border programs take; the mode
// only picks the record it starts from, so switching modes loses no setting.
#pragma once

#include <memory>
#include <mutex>

class ParamBorder {
public:
    typedef std::shared_ptr<ParamBorder> Ptr;
    enum BorderMode : int { OFF = 0, CROP = 1, BORDER = 2 };
    struct Params {
        int mBorderMode;
        float mCropL;
        float mCropR;
        float mCropT;
        float mCropB;
        float mCropSoft;
        float mInnerSoft;
        float mBorderW;
        float mBorderLum;
        float mBorderSat;
        float mBorderHue;
    };
    typedef std::shared_ptr<Params> ParamsPtr;
    struct IntParams {
        float mCropGainL, mCropGainR, mCropGainT, mCropGainB;
        float mCropOffsetL, mCropOffsetR, mCropOffsetT, mCropOffsetB;
        float mInnerGainL, mInnerGainR, mInnerGainT, mInnerGainB;
        float mInnerOffsetL, mInnerOffsetR, mInnerOffsetT, mInnerOffsetB;
        float mBorderColourR, mBorderColourG, mBorderColourB, mBorderColourA;
    };

    ParamBorder();
    ~ParamBorder();
    ParamBorder(const ParamBorder&) = delete;
    ParamBorder& operator=(const ParamBorder&) = delete;

    void init();
    void printParams() const {}
    void printParams(const ParamsPtr&) const {}

    void setBorderMode(int val);
    void setCropL(float val);
    void setCropR(float val);
    void setCropT(float val);
    void setCropB(float val);
    void setCropSoft(float val);
    void setInnerSoft(float val);
    void setBorderWidth(float val);
    void setBorderLum(float val);
    void setBorderSat(float val);
    void setBorderHue(float val);
    int getBorderMode();
    float getCropL();
    float getCropR();
    float getCropT();
    float getCropB();
    float getCropSoft();
    float getInnerSoft();
    float getBorderWidth();
    float getBorderLum();
    float getBorderSat();
    float getBorderHue();

    // The twenty values of the border programs, from one consistent state of the set.
    void getIntParams(IntParams& params);
    // Hue (degrees), saturation and lightness (0 to 1) to RGB in 0 to 1, HD (isSD 0) or SD
    // coefficients; -1 when a component had to be clamped, else 0.
    static int HSLtoRGB(float Hue, float Sat, float Lum, float& R, float& G, float& B, int isSD);

private:
    void setField(float Params::*field, float val);
    float getField(float Params::*field);

    std::mutex mMutex;
    ParamsPtr mParams;
    ParamsPtr mParamsOff;
    ParamsPtr mParamsCrop;
};
