// An input of the renderer (card input, clip player, still, logo, test picture) as a ring of GL
// textures: MipMap is the ring itself (optionally with mipmaps), IpConvMipMap a ring of interlaced
// fields with a converter that draws each field's progressive frame into a texture of its own.
// Buffers and pixel buffers are aligned to 1024 bytes; buffer counts are powers of two.
#pragma once

#include <gpucompose/Mat4.h>

#include <fwqor/Shader.h>
#include <fwqor/Texture.h>
#include <fwqor/VertexListPlane.h>

#include <string>

class MipMap {
public:
    typedef std::shared_ptr<MipMap> Ptr;

    // keepsHostBuffer false: the ring's pictures are only wanted on the GPU (Texture::TexArgs).
    MipMap(std::string fileName, bool isMipMap, bool isInterlaced, bool isFp16, bool isPBO, uint32_t numBuf,
           uint32_t width, uint32_t height, bool keepsHostBuffer = true);
    MipMap(uint32_t testPattern, bool isMipMap, bool isInterlaced, bool isFp16, bool isPBO, uint32_t numBuf,
           uint32_t width, uint32_t height, bool keepsHostBuffer = true);
    virtual ~MipMap();

    const Texture::Ptr& getTexture() const { return mTexture; }
    void render(int frameIndex);
    void fillPBOAndGLTexFromVideoInBufData();
    void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);
    void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);

private:
    void init();

    Texture::Ptr mTexture;
    bool mIsTestPattern;
    std::string mFileName;
    uint32_t mTestPattern;
    bool mIsMipMap;
    bool mIsInterlaced;
    bool mIsFp16;
    bool mIsPBO;
    uint32_t mNumBuf;
    uint32_t mWidth;
    uint32_t mHeight;
    bool mKeepsHostBuffer;
};

class IpConvMipMap {
public:
    typedef std::shared_ptr<IpConvMipMap> Ptr;

    IpConvMipMap(std::string fileName, bool isMipMap, bool isFp16, bool isPBO, uint32_t numBuf,
                 uint32_t width, uint32_t height);
    IpConvMipMap(uint32_t testPattern, bool isMipMap, bool isFp16, bool isPBO, uint32_t numBuf,
                 uint32_t width, uint32_t height);
    virtual ~IpConvMipMap();

    // The progressive result (what outputs draw), not the field ring.
    const Texture::Ptr& getTexture() const { return mTgtTexture; }
    const Texture::Ptr& getSrcTexture() const { return mSrcTexture; }
    // Converts field frameIndex & (numBuf - 1) into the result.
    void render(int frameIndex);
    void fillPBOAndGLTexFromVideoInBufData();
    void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);
    void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);

    // The ring buffers the last conversion read: current field, previous field, the field before.
    void getLastSamplerBuffers(uint32_t& cur, uint32_t& prvFi, uint32_t& prvFr) const {
        cur = mLastBuffers[0];
        prvFi = mLastBuffers[1];
        prvFr = mLastBuffers[2];
    }

private:
    void init();
    void renderScreenContents(int frameIndex);

    std::shared_ptr<VertexListPlane> mVertexList;
    std::shared_ptr<Shader> mShaderV;
    std::shared_ptr<Shader> mShaderF;
    Texture::Ptr mSrcTexture;
    Texture::Ptr mTgtTexture;
    gpucompose::Mat4 mModelMatrix;
    gpucompose::Mat4 mViewMatrix;
    gpucompose::Mat4 mProjMatrix;
    gpucompose::Mat4 mMVPMatrix;
    float mEyeZ = 10.0f;
    const float PI = 3.14159274f;
    bool mIsTestPattern;
    std::string mFileName;
    uint32_t mTestPattern;
    bool mIsMipMap;
    bool mIsFp16;
    bool mIsPBO;
    uint32_t mNumBuf;
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mLastBuffers[3] = {0, 0, 0};
};

class InputImage {
public:
    typedef std::shared_ptr<InputImage> Ptr;

    // keepsHostBuffer false (not for an interlaced-to-progressive ring): the pictures are only wanted
    // on the GPU, nothing writes them from the host (Texture::TexArgs).
    InputImage(std::string fileName, bool isMipMap, bool isInterlaced, bool isFp16, bool isIpConv, bool isPBO,
               uint32_t numBuf, uint32_t width, uint32_t height, bool keepsHostBuffer = true);
    InputImage(uint32_t testPattern, bool isMipMap, bool isInterlaced, bool isFp16, bool isIpConv, bool isPBO,
               uint32_t numBuf, uint32_t width, uint32_t height, bool keepsHostBuffer = true);
    virtual ~InputImage();

    void render(int frameIndex);
    const Texture::Ptr& getTexture() const;
    void fillPBOAndGLTexFromVideoInBufData();
    void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);
    void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);

    const MipMap::Ptr& getMipMap() const { return mMipMap; }
    const IpConvMipMap::Ptr& getIpConvMipMap() const { return mIpConvMipMap; }

private:
    void init();

    MipMap::Ptr mMipMap;
    IpConvMipMap::Ptr mIpConvMipMap;
    bool mIsTestPattern;
    std::string mFileName;
    uint32_t mTestPattern;
    bool mIsMipMap;
    bool mIsInterlaced;
    bool mIsFp16;
    bool mIsIpConv;
    bool mIsPBO;
    uint32_t mNumBuf;
    uint32_t mWidth;
    uint32_t mHeight;
    bool mKeepsHostBuffer;
};
