// Base of every layer the renderer draws with its own pair of programs: geometry, the vertex and
// fragment programs, the source texture, the camera and placement matrices, blending, the position,
// border, accent and wipe parameter sets and the backing arrays of the common fragment parameters.
// Subclasses build their programs in init and draw in render; the base draws nothing.
//
// Everything here runs on the thread that owns the GL context, except the parameter sets, which lock
// themselves and may be written from any thread. A pass without a source texture, or whose programs
// did not build ("GPUR 451"), draws nothing and leaves the GL state as it was.
#pragma once

#include <gpucompose/Mat4.h>
#include <gpucompose/Param3DLinear.h>
#include <gpucompose/ParamBorder.h>
#include <gpucompose/ParamCcrEz.h>
#include <gpucompose/ParamWipe.h>

#include <fwqor/CgGL.h>
#include <fwqor/Shader.h>
#include <fwqor/Texture.h>
#include <fwqor/VertexList.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RenderObject {
public:
    typedef std::shared_ptr<RenderObject> Ptr;
    enum TransDirection : int { OFF_TO_ON = 0, ON_TO_OFF = 1 };
    struct TransArgs {
        bool isCut;
        int wipePtn;
        TransDirection direction;
        float trans;
        float angle;
        float soft;
    };

    RenderObject(int numFB, bool isOwnTexure, bool isBorder, float aspect);
    virtual ~RenderObject();
    RenderObject(const RenderObject&) = delete;
    RenderObject& operator=(const RenderObject&) = delete;

    virtual void render(int frameIndex);
    virtual void fillPBOAndGLTexFromVideoInBufData();
    virtual void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);
    virtual void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    virtual void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);

    void setTexture(const Texture::Ptr& tex) { mTexture = tex; }
    const Texture::Ptr& getTexture() const { return mTexture; }
    void setBlendEnabled(bool val) { mBlendEnabled = val; }
    void setBlendType(uint32_t src, uint32_t dst) {
        mBlendTypeSrc = src;
        mBlendTypeDst = dst;
    }
    void setInvVert(bool val) { mIsInvVert = val; }
    void setTranslateScrnCoord(bool val) { mIsTranslateScrnCoord = val; }

    void setLocX(float val) { m3DParam->setLocX(val); }
    void setLocY(float val) { m3DParam->setLocY(val); }
    void setLocZ(float val) { m3DParam->setLocZ(val); }
    void setRotX(float val) { m3DParam->setRotX(val); }
    void setRotY(float val) { m3DParam->setRotY(val); }
    void setRotZ(float val) { m3DParam->setRotZ(val); }
    void setScale(float val) { m3DParam->setScale(val); }
    void setVideoGain(float val) { mAccentParam->setGain(val); }
    void setVideoOffset(float val) { mAccentParam->setLum(val); }
    void setBorderMode(ParamBorder::BorderMode val) { mBorderParam->setBorderMode(static_cast<int>(val)); }
    void setCropL(float val) { mBorderParam->setCropL(val); }
    void setCropR(float val) { mBorderParam->setCropR(val); }
    void setCropT(float val) { mBorderParam->setCropT(val); }
    void setCropB(float val) { mBorderParam->setCropB(val); }
    void setCropSoft(float val) { mBorderParam->setCropSoft(val); }
    void setInnerSoft(float val) { mBorderParam->setInnerSoft(val); }
    void setBorderWidth(float val) { mBorderParam->setBorderWidth(val); }
    void setBorderLum(float val) { mBorderParam->setBorderLum(val); }
    void setBorderSat(float val) { mBorderParam->setBorderSat(val); }
    void setBorderHue(float val) { mBorderParam->setBorderHue(val); }
    void setWipeParam(TransArgs args);

    // Whether the objects draw with the reduced program variants their parameters allow (the
    // default) or always with the full programs, for comparing the two; process-wide.
    static void setReducedPrograms(bool on);
    static bool reducedPrograms();
    // The #ifdef names of the variants this object has built so far.
    std::vector<std::string> builtVariants() const;

    // The parameter sets, for the layers and composers that read them back.
    const Param3DLinear::Ptr& get3DParam() const { return m3DParam; }
    const ParamBorder::Ptr& getBorderParam() const { return mBorderParam; }
    const ParamCcrEz::Ptr& getAccentParam() const { return mAccentParam; }
    const ParamWipe::Ptr& getWipeParam() const { return mWipeParam; }
    const std::string& getCgPath() const { return mCgPath; }

protected:
    virtual void init();
    virtual void updateMatrix();
    virtual void bindSamplerAndTexture(uint32_t fid) const;
    virtual void enableTextureParameter(uint32_t fid) const;
    virtual void disableTextureParameter(uint32_t fid) const;
    virtual CGparameter getCgResourceParam(uint32_t col) const;
    // Whether the fragment variant's alpha is the constant 1, so that blending by source alpha into a
    // fixed-point target gives the source itself and drawPlane draws with blending off (the target's
    // colour has a weight of 0); none of the base's.
    virtual bool opaqueVariant(const std::string& defines) const;

    // Both programs built and linked into GL objects, and geometry to draw.
    bool canDraw() const;
    // The pass-through vertex stage shared by every object ("/Thru_v.cg").
    void createThruVertexShader();
    // A fragment stage from the program folder with its sampler table.
    void createFragmentShader(const std::string& file, int numSamplers);
    // Makes mShaderF the fragment stage for this draw: the full program for no names, else its
    // variant with those #ifdef names defined (space-separated, in a fixed order), built on first use
    // and kept, and given the values set so far. A variant that does not build leaves the full one.
    void selectFragmentVariant(const std::string& defines);
    // Whether the bound draw framebuffer's first colour attachment is fixed-point, so that GL clamps
    // the fragment colour to 0..1 before blending and storing it (the default framebuffer: false).
    static bool targetIsUnorm();
    // One float of a parameter of the current fragment stage (0 for a name it lacks).
    float fragmentValue(const char* name, int index = 0) const;
    // The names every fragment program offers for parameters that make its shared steps identities:
    // ACCENT_UNITY (gain 1, offset 0), WIPE_FLAT (no gain across the layer; WIPE_ONE and WIPE_ZERO
    // where its offset makes the factor 1 or 0 everywhere), and CROP_NONE and
    // INNER_NONE where those masks are 1 over the whole layer.
    // With `interior`, CROP_NONE and INNER_NONE are named for the inside of the masks (drawPlane).
    std::string commonFragmentVariant(bool crop, bool inner, bool interior = false) const;
    // Draws the plane from buffer fid with the fragment variant `full`. Where the plane lies flat on
    // the screen (axis-aligned, at one depth), the pixels whose layer coordinates make the crop mask
    // (and with `inner` the inner mask) 1 are drawn with the variant `interior` instead, which leaves
    // the masks out; the rest with `full`. Both are scissored to disjoint boxes within the current
    // scissor (or viewport), so every pixel is drawn once, and the scissor state is restored. The
    // interior box's sides lie on whole 4 x 4 pixel blocks of the target, so that no block the
    // rasterizer shades is shared by the two. With a `band` variant (and `inner`), the pixels between
    // the crop mask's inside and the inner mask's outside, where the crop mask is 1 and the inner
    // mask 0 (a solid border), are drawn with `band`, which leaves out the masks and the picture's
    // colour.
    void drawPlane(uint32_t fid, const std::string& full, const std::string& interior, bool inner,
                   const std::string& band = std::string());
    // The pixel box (x, y, width, height) of the viewport inside which those masks are 1, one pixel
    // in from where the ramps reach 1; false when the plane is not flat on the screen or none is.
    bool maskInterior(bool inner, const int viewport[4], int box[4]) const;
    // The pixel box outside which the inner mask is 0, one pixel out from where its ramps leave 0;
    // false when the plane is not flat on the screen or the mask is 0 nowhere.
    bool innerOutside(const int viewport[4], int box[4]) const;
    // Where the plane's u = 0, v = 0 corner lies in window coordinates and how far u and v run in x and
    // y; false when the plane is not flat on the screen (behind the eye, tilted, turned or too small).
    bool windowAxes(const int viewport[4], float& x0, float& y0, float& du, float& dv) const;
    // Whether clamp(gain t + offset) is 1 for every t in 0..1 (the ramp is linear in t).
    static bool rampFull(float gain, float offset) { return offset >= 1.0f && gain + offset >= 1.0f; }
    // "ModelViewProjMtx" (row by row) from mMVPMatrix.
    void setMVPParam();
    // "WipeGainOffset" from the wipe set, with PI in the fourth place.
    void setWipeGainOffsetParam();
    // "VideoGain" and "VideoOffset" from the accent set.
    void setAccentParams();
    // Texture arguments of an object's own video texture (two interlaced buffers, upload PBOs).
    static void ownTextureArgs(Texture::TexArgs& args, bool isMipMapped);

    const float PI = 3.1415927f;
    std::shared_ptr<VertexList> mVertexList;
    std::shared_ptr<Shader> mShaderV;
    std::shared_ptr<Shader> mShaderF;
    std::shared_ptr<Shader> mShaderFFull; // the program without names, set by the first selection
    std::map<std::string, std::shared_ptr<Shader>> mShaderFVariants;
    Texture::Ptr mTexture;
    gpucompose::Mat4 mModelMatrix;
    gpucompose::Mat4 mViewMatrix;
    gpucompose::Mat4 mProjMatrix;
    gpucompose::Mat4 mMVPMatrix;
    float mEyeZ = 10.0f;
    int mNumFB;
    bool mBlendEnabled = false;
    uint32_t mBlendTypeSrc;
    uint32_t mBlendTypeDst;
    Param3DLinear::Ptr m3DParam;
    ParamBorder::Ptr mBorderParam;
    ParamCcrEz::Ptr mAccentParam;
    ParamWipe::Ptr mWipeParam;
    bool mIsOwnTexture;
    bool mIsMipMapped = false;
    bool mIsInvVert = false;
    bool mIsTranslateScrnCoord = false;
    std::string mCgPath;
    float mAspectRatio;
    bool mIsCopy = true;
    int mCopyCnt = 0;
    bool mIsBorder;
    float mCropGain[4] = {0, 0, 0, 0};
    float mCropOffset[4] = {0, 0, 0, 0};
    float mInnerGain[4] = {0, 0, 0, 0};
    float mInnerOffset[4] = {0, 0, 0, 0};
    float mBorderColour[4] = {0, 0, 0, 0};
    float mTmpWipeParam[4] = {0, 0, 0, 0};
};
