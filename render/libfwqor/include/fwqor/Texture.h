// A ring of N = 2^k equally sized GL 2D textures ("buffers"), each with a host copy, and on request a
// pixel buffer object (upload, or the device/host pair of a read-back texture), a framebuffer object
// and mipmaps. Every buffer index is reduced modulo N, so running frame or field counters select a
// buffer directly. Built from a test pattern or an image file (PNG, PPM); a file that cannot be read
// gives the black colour mat at the argument size. Every GL call needs the creating share group's
// context current; mapping addresses and offsets are guarded by a mutex for threads that fill a
// mapped buffer.
//
// Messages (j4sys_syslog, priority 3): "GPUR 453" host allocation failed, "GPUR 454"-"456" PBO
// transfer on a texture without PBOs, "GPUR 457" mapping failed, "GPUR 458"/"459" unmapping a buffer
// that is not mapped (upload/read-back), "GPUR 460" unmapping failed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Texture {
public:
    typedef std::shared_ptr<Texture> Ptr;

    struct TexArgs {
        bool isMipMapped;
        bool isInterlaced;
        bool isPBO;
        bool isFBO;
        bool isFp16;
        uint32_t width;
        uint32_t height;
        uint32_t pitchInPix;
        uint32_t numColours;
        uint32_t numBytesPerColour;
        uint32_t numBuffers;
        uint32_t bufAlignByte;
        uint32_t pboAlignByte;
        uint32_t pboAccessType; // GL_WRITE_ONLY (35001): upload PBOs; anything else: read-back PBOs
        uint32_t colFormat;     // client format of transfers, GL_RGBA (6408) by default
        // false: the picture is only wanted on the GPU (a still, a logo, a pattern nobody writes from
        // the host): each buffer is filled through a staging buffer, uploaded, and keeps no host copy
        // (getHostBufPtr gives null). true by default.
        bool keepsHostBuffer;
    };

    enum texColourOrder { COL_ARGB = 0, COL_RGBA = 1, COL_ABGR = 2, COL_BARG = 3 };

    static constexpr uint32_t ACCESS_WRITE_ONLY = 35001; // GL_WRITE_ONLY
    static constexpr uint32_t ACCESS_READ_ONLY = 35000;  // GL_READ_ONLY
    static constexpr uint32_t FORMAT_RGBA = 6408;        // GL_RGBA

    Texture(uint32_t testPattern, const TexArgs& args);
    Texture(std::string fileName, const TexArgs& args);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static void setDefaultValue(TexArgs& args);

    void mapPbo(uint32_t buf_num);
    void unmapPbo(uint32_t buf_num);
    void* getPboPtr(uint32_t buf_num);
    void* getAlignedPboPtr(uint32_t buf_num);
    uint32_t getPboOffset(uint32_t buf_num);

    void copyHostBufToGLTex(uint32_t fid);
    void copyHostBufToGLTex(uint32_t fidHostBuf, uint32_t fidGLTex);
    void copyPBOToGLTex(uint32_t fid);
    void copyPBOToGLTex(uint32_t fidPBO, uint32_t fidGLTex);
    void copyHostBufToPBO(uint32_t fid);
    void copyHostBufToPBO(uint32_t fidHostBuf, uint32_t fidPBO);
    void readbackGLTexToPBO(uint32_t fid);
    void readbackGLTexToPBO(uint32_t fidGLTex, uint32_t fidPBO);
    void readbackPBOToHostBuf(uint32_t fid);
    void readbackPBOToHostBuf(uint32_t fidPBO, uint32_t fidHostBuf);

    void setTextureFilter(uint32_t fid, uint32_t min, uint32_t mag);
    void setTextureFilter(uint32_t fid);
    void generateMipMap(uint32_t fid);
    float getInterlacedTextureOffset(int evenOdd) const;
    void setHostBufData(uint32_t bufNum, int locX, int locY, int sizeX, int sizeY, uint8_t r, uint8_t g,
                        uint8_t b, uint8_t a);
    uint32_t getHostBufData(uint32_t bufNum, uint32_t x, uint32_t y) const;

    uint32_t getGLTexID(uint32_t i) const { return mGLTexIDs[i & mMask]; }
    uint32_t getPboID(uint32_t i) const { return mPboIDs[i & mMask]; }
    uint32_t getPboOnDeviceID(uint32_t i) const { return mPboOnDeviceIDs[i & mMask]; }
    uint32_t getFboID(uint32_t i) const { return mFboIDs[i & mMask]; }
    void* getHostBufPtr(uint32_t i) const { return mHostBufPtrs[i & mMask]; }
    uint8_t* getAddress(uint32_t i) const { return static_cast<uint8_t*>(mHostBufPtrs[i & mMask]); }
    void setGLTexID(uint32_t texId) { mGLTexIDs[0] = texId; }

    uint32_t getTestPattern() const { return mTestPattern; }
    const std::string& getFileName() const { return mFileName; }
    bool getIsFromFile() const { return mFromFile; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    uint32_t getPitch() const { return mPitch; }
    uint32_t getPitchInPix() const { return mPitchInPix; }
    uint32_t getBytePerPix() const { return mBytePerPix; }
    uint32_t getBytesPerPixel() const { return mNumColours * mNumBytesPerColour; }
    uint32_t getBytesPerColour() const { return mNumBytesPerColour; }
    uint32_t getNumColours() const { return mNumColours; }
    uint32_t getNumBuffers() const { return mNumBuffers; }
    bool getIsMipMapped() const { return mIsMipMapped; }
    bool getIsPBO() const { return mIsPBO; }
    bool getIsFBO() const { return mIsFBO; }
    bool getIsFp16() const { return mIsFp16; }
    bool getIsInterlaced() const { return mIsInterlaced; }
    uint32_t getColourOrder() const { return mColourOrder; }
    uint32_t getColFormat() const { return mColFormat; }
    void setColFormat(uint32_t fmt) { mColFormat = fmt; }
    // Bytes of each host buffer (the rounded frame size, twice that for a mipmapped texture).
    size_t getHostBufSize() const { return mHostBufSize; }
    void printParams() const {}
    void dumpBuf(void*) const {}

private:
    void setArgsForPattern(const TexArgs& args);
    bool setArgsForFile(const TexArgs& args);
    void takeCommonArgs(const TexArgs& args);
    void createTextures();
    void createGLObjects(uint32_t i);
    bool isUpload() const { return mPboAccessType == ACCESS_WRITE_ONLY; }
    size_t transferSize() const;

    uint32_t mTestPattern;
    std::string mFileName;
    bool mFromFile = false; // filled from mFileName (else from mTestPattern)
    uint32_t mWidth = 0, mHeight = 0;
    uint32_t mPitch = 0;
    uint32_t mPitchInPix = 0;
    uint32_t mNumColours = 4, mNumBytesPerColour = 1;
    uint32_t mBytePerPix = 4;
    uint32_t mNumBuffers = 1;
    uint32_t mMask = 0;
    uint32_t mBufAlignByte = 128, mPboAlignByte = 16;
    bool mIsMipMapped = false, mIsInterlaced = false, mIsPBO = false, mIsFBO = false, mIsFp16 = false;
    bool mKeepsHostBuffer = true;
    uint32_t mColourOrder = COL_RGBA;
    uint32_t mColFormat = FORMAT_RGBA;
    uint32_t mPboAccessType = ACCESS_WRITE_ONLY;
    size_t mHostBufSize = 0;
    std::vector<uint32_t> mGLTexIDs;
    std::vector<void*> mHostBufPtrs;
    std::vector<uint32_t> mPboIDs;
    std::vector<void*> mPboPtrs;
    std::vector<uint32_t> mPboOffsets;
    std::vector<uint32_t> mPboOnDeviceIDs;
    std::vector<uint32_t> mFboIDs;
    std::mutex mPboMutex;
};
