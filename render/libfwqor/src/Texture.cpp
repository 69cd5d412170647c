// The texture ring: host buffers, GL textures, PBOs, FBOs and the transfers between them.
#include <fwqor/Texture.h>

#include <fwqor/VideoTestImage.h>

#include <j4sys.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The alignment must be a power of two, since the mask clears the low bits: 1000 with alignment
// 128 gives 1127, cut to 1024. The sum is formed in 64 bits, but the result has to fit in 32.
uint32_t roundUp(uint64_t x, uint32_t a) {
    return static_cast<uint32_t>((x + a - 1) & ~static_cast<uint64_t>(a - 1));
}

// The buffer count as a power of two, so that an AND selects a buffer.
uint32_t powerOfTwo(uint32_t n) {
    // Rounds up: 3 gives 4, 4 stays 4, and 0 gives 1. The upper bound matters because one more
    // shift would turn p into 0 and the loop would never end.
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

} // namespace

// A caller that changes width has to set pitchInPix too, because a pattern texture takes both as
// given. A texture read from a file takes its size and pitch from the picture instead.
void Texture::setDefaultValue(TexArgs& a) {
    a.isMipMapped = false;
    a.isInterlaced = false;
    a.isPBO = false;
    a.isFBO = false;
    a.isFp16 = false;
    a.width = 1920;
    a.height = 1080;
    a.pitchInPix = 1920;
    a.numColours = 4;
    a.numBytesPerColour = 1;
    a.numBuffers = 1;
    a.bufAlignByte = 128;
    a.pboAlignByte = 16;
    a.pboAccessType = ACCESS_WRITE_ONLY;
    a.colFormat = FORMAT_RGBA;
    a.keepsHostBuffer = true;
}

// The arguments come first, as createTextures() sizes everything from them. It also makes GL
// objects, so a GL context must be current on the constructing thread.
Texture::Texture(uint32_t testPattern, const TexArgs& args) : mTestPattern(testPattern) {
    setArgsForPattern(args);
    createTextures();
}

Texture::Texture(std::string fileName, const TexArgs& args)
    : mTestPattern(VideoTestImage::COLOUR_MAT_BLACK), mFileName(std::move(fileName)) {
    mFromFile = setArgsForFile(args);
    if (!mFromFile) {
        // An unreadable file gives the black mat at the size asked for.
        setArgsForPattern(args);
    }
    createTextures();
}

void Texture::takeCommonArgs(const TexArgs& a) {
    mIsMipMapped = a.isMipMapped;
    mIsInterlaced = a.isInterlaced;
    mIsPBO = a.isPBO;
    mIsFBO = a.isFBO;
    mIsFp16 = a.isFp16;
    mNumColours = a.numColours;
    // Half floats take two bytes whatever the caller asked for, so four colours make 8 bytes per
    // pixel instead of 4.
    mNumBytesPerColour = a.isFp16 ? 2 : a.numBytesPerColour;
    mNumBuffers = powerOfTwo(a.numBuffers);
    if (mNumBuffers != a.numBuffers)
        j4sys_syslog(3, "Texture: %u buffers asked for, %u made (a power of two)\n", a.numBuffers,
                     mNumBuffers);
    // Every method that takes a frame or buffer number ANDs it with this mask, so callers can pass
    // a running count: with 4 buffers the mask is 3 and frame 5 uses buffer 1.
    mMask = mNumBuffers - 1;
    mPboAccessType = a.pboAccessType;
    mBufAlignByte = a.bufAlignByte;
    mPboAlignByte = a.pboAlignByte;
    mColFormat = a.colFormat;
    mKeepsHostBuffer = a.keepsHostBuffer;
    mColourOrder = COL_RGBA;
    mBytePerPix = mNumColours * mNumBytesPerColour;
}

void Texture::setArgsForPattern(const TexArgs& a) {
    takeCommonArgs(a);
    mWidth = a.width;
    // An interlaced texture holds one field per buffer, hence half the lines: 1080 becomes 540.
    mHeight = a.isInterlaced ? a.height / 2 : a.height;
    mPitchInPix = a.pitchInPix;
    mPitch = mBytePerPix * mPitchInPix;
}

// Returns false when the picture's size cannot be read; the size members are then not set, and the
// constructor falls back to setArgsForPattern(). The pitch equals the picture's width, so file
// rows lie without padding. The file's own sample depth does not change the texture's, which comes
// from the arguments.
bool Texture::setArgsForFile(const TexArgs& a) {
    takeCommonArgs(a);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytePerCol = 0;
    if (VideoTestImage::getWidthHeightFromFile(mFileName, &width, &height, &bytePerCol) != 0)
        return false;
    mWidth = width;
    mHeight = mIsInterlaced ? height / 2 : height;
    mPitchInPix = width;
    mPitch = mBytePerPix * mPitchInPix;
    return true;
}

// Takes each buffer through allocation, filling and GL object creation in turn. A buffer that
// keeps its host copy is not uploaded here: its texture has storage but no defined picture until
// one of the copy methods runs. A failed allocation leaves that host pointer null, while the GL
// objects are still made.
void Texture::createTextures() {
    mGLTexIDs.assign(mNumBuffers, 0);
    mHostBufPtrs.assign(mNumBuffers, nullptr);
    mPboIDs.assign(mNumBuffers, 0);
    mPboPtrs.assign(mNumBuffers, nullptr);
    mPboOffsets.assign(mNumBuffers, 0);
    mPboOnDeviceIDs.assign(mNumBuffers, 0);
    mFboIDs.assign(mNumBuffers, 0);
    // posix_memalign() needs a power of two that is a multiple of the pointer size, and roundUp()
    // needs a power of two. Any other alignment gives size 0, which leads to the logged failure
    // below.
    const bool alignOk = mBufAlignByte >= sizeof(void*) && (mBufAlignByte & (mBufAlignByte - 1)) == 0;
    mHostBufSize = alignOk ? roundUp(static_cast<uint64_t>(mHeight) * mPitch, mBufAlignByte) : 0;
    if (mIsMipMapped)
        mHostBufSize *= 2;
    for (uint32_t i = 0; i < mNumBuffers; ++i) {
        // A buffer without a host copy is filled in the decode scope's staging buffer where there is
        // one (its pages written once for every such picture of the scope), else in one of its own.
        void* const staging = !mKeepsHostBuffer && alignOk && mHostBufSize != 0
                                  ? VideoTestImage::DecodeOnce::staging(mHostBufSize, mBufAlignByte)
                                  : nullptr;
        void* p = staging;
        if (!p && (!alignOk || mHostBufSize == 0 || posix_memalign(&p, mBufAlignByte, mHostBufSize) != 0)) {
            j4sys_syslog(3,
                         "GPUR 453: Texture::createTexture():: bufNum=%d, Cannot allocate texture memory\n",
                         static_cast<int>(i));
            // posix_memalign() does not promise a null pointer on failure, so it is set here for
            // the tests that follow.
            p = nullptr;
        }
        // Stored before filling, because the fillers are given the texture and an index rather
        // than the pointer, and the file readers refuse a buffer whose address is null.
        mHostBufPtrs[i] = p;
        if (p) {
            // 0 and 1 choose a field, so even buffers get the even picture rows and odd buffers
            // the odd ones: with 1, buffer row 3 comes from picture row 7. The value 2 means whole
            // pictures, row for row.
            const uint32_t fid = mIsInterlaced ? (i & 1) : 2;
            if (mFromFile)
                VideoTestImage::fillTextureFile(mFileName, this, i, fid, 0, mIsFp16);
            else if (mTestPattern != VideoTestImage::NO_TEST_PATTERN)
                VideoTestImage::fillTexturePattern(this, mTestPattern, i, fid, mIsFp16);
        }
        createGLObjects(i);
        if (!mKeepsHostBuffer) {
            if (p) {
                // The upload reads mHostBufPtrs[i], so it must come before the pointer is cleared.
                // Staging memory belongs to the decode scope and is not freed here.
                copyHostBufToGLTex(i, i);
                if (p != staging)
                    std::free(p);
            }
            // Cleared so that the destructor does not free it again and later host copies find
            // nothing to do.
            mHostBufPtrs[i] = nullptr;
        }
    }
}

void Texture::createGLObjects(uint32_t i) {
    const GLenum type = mIsFp16 ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
    const GLint internal = mIsFp16 ? GL_RGBA16F : GL_RGBA;
    glGenTextures(1, &mGLTexIDs[i]);
    glBindTexture(GL_TEXTURE_2D, mGLTexIDs[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer only reserves storage, which the framebuffer attachment below needs. This
    // holds as long as no unpack buffer is bound; with one bound, null would mean offset 0 in it.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0,
                 mColFormat, type, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (mIsPBO) {
        // The spare bytes leave room to move the data up to an aligned address inside the mapping.
        // At 1920 x 1080 with 4 bytes per pixel and alignment 16 this is 8294400 + 16 bytes.
        const GLsizeiptr s = static_cast<GLsizeiptr>(transferSize() + mPboAlignByte);
        if (isUpload()) {
            glGenBuffers(1, &mPboIDs[i]);
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, mPboIDs[i]);
            glBufferData(GL_PIXEL_UNPACK_BUFFER, s, nullptr, GL_STREAM_DRAW);
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        } else {
            // Reading back uses two buffers: glReadPixels() fills this one, and its contents are
            // then copied into the mPboIDs buffer, the one the host maps.
            glGenBuffers(1, &mPboOnDeviceIDs[i]);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, mPboOnDeviceIDs[i]);
            glBufferData(GL_PIXEL_PACK_BUFFER, s, nullptr, GL_STATIC_COPY);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            glGenBuffers(1, &mPboIDs[i]);
            glBindBuffer(GL_COPY_WRITE_BUFFER, mPboIDs[i]);
            glBufferData(GL_COPY_WRITE_BUFFER, s, nullptr, GL_STREAM_READ);
            glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        }
        // Mapped once, so that the address and alignment offset are known before the first frame.
        mapPbo(i);
        unmapPbo(i);
    }
    if (mIsFBO) {
        glGenFramebuffers(1, &mFboIDs[i]);
        // Framebuffer i draws into texture i. Binding 0 afterwards selects the default
        // framebuffer, not the one the caller may have had bound.
        glBindFramebuffer(GL_FRAMEBUFFER, mFboIDs[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mGLTexIDs[i], 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (mIsMipMapped)
        generateMipMap(i);
}

// Needs the GL context current, as the names are deleted here. Each host address is forgotten by
// DecodeOnce before it is freed, while it still belongs to this texture; null pointers of dropped
// or failed buffers pass through free() without effect.
Texture::~Texture() {
    for (uint32_t i = 0; i < mNumBuffers; ++i) {
        VideoTestImage::DecodeOnce::forget(mHostBufPtrs[i]);
        std::free(mHostBufPtrs[i]);
        if (mGLTexIDs[i])
            glDeleteTextures(1, &mGLTexIDs[i]);
        if (mIsPBO) {
            if (mPboIDs[i])
                glDeleteBuffers(1, &mPboIDs[i]);
            if (mPboOnDeviceIDs[i])
                glDeleteBuffers(1, &mPboOnDeviceIDs[i]);
        }
        if (mIsFBO && mFboIDs[i])
            glDeleteFramebuffers(1, &mFboIDs[i]);
    }
}

// Counts the picture's width, not the pitch, so it is the size of tightly packed rows. The first
// factor is widened so that the product is formed as size_t.
size_t Texture::transferSize() const {
    return static_cast<size_t>(mWidth) * mHeight * mBytePerPix;
}

// Maps the buffer for writing or reading, as the access type says, and records its address and
// alignment offset under mPboMutex, which the getters also take. Callers must not hold that mutex.
// A failure stores null, which getAlignedPboPtr() and unmapPbo() test for.
void Texture::mapPbo(uint32_t buf_num) {
    const uint32_t i = buf_num & mMask;
    if (!mIsPBO) {
        // Nothing to map: a GL call on buffer 0 would only leave an error behind.
        j4sys_syslog(3, "GPUR 457: Texture::%s : glMapBuffer() failed\n", "mapPbo");
        std::lock_guard<std::mutex> lock(mPboMutex);
        mPboPtrs[i] = nullptr;
        return;
    }
    const GLenum target = isUpload() ? GL_PIXEL_UNPACK_BUFFER : GL_PIXEL_PACK_BUFFER;
    glBindBuffer(target, mPboIDs[i]);
    glPixelStorei(isUpload() ? GL_UNPACK_ALIGNMENT : GL_PACK_ALIGNMENT, 4);
    void* p;
    {
        std::lock_guard<std::mutex> lock(mPboMutex);
        p = glMapBuffer(target, isUpload() ? GL_WRITE_ONLY : GL_READ_ONLY);
        mPboPtrs[i] = p;
        const uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
        const uint32_t a = mPboAlignByte;
        // The distance to the next aligned address: 0x1004 with alignment 16 rounds up to 0x1010
        // and gives 12. The alignment must be a power of two; the low 32 bits of the address are
        // then enough, and a wrap in the sum cancels out in the subtraction.
        mPboOffsets[i] = p ? ((low + a - 1) & ~(a - 1)) - low : 0;
    }
    if (!p) {
        j4sys_syslog(3, "GPUR 457: Texture::%s : glMapBuffer() failed\n", "mapPbo");
        std::fflush(stdout);
        return;
    }
    glBindBuffer(target, 0);
}

void Texture::unmapPbo(uint32_t buf_num) {
    const uint32_t i = buf_num & mMask;
    std::lock_guard<std::mutex> lock(mPboMutex);
    if (!mPboPtrs[i]) {
        if (isUpload())
            j4sys_syslog(3, "GPUR 458: Texture::unmapPbo(): mPboPtrs[%d] = NULL\n", static_cast<int>(i));
        else
            j4sys_syslog(3, "GPUR 459: Texture::unmapPbo(): mPboPtrs[%d] = NULL\n", static_cast<int>(i));
        return;
    }
    const GLenum target = isUpload() ? GL_PIXEL_UNPACK_BUFFER : GL_PIXEL_PACK_BUFFER;
    glBindBuffer(target, mPboIDs[i]);
    // GL_FALSE can mean that the contents were lost while the buffer was mapped, so the data just
    // written or read cannot be relied on.
    if (glUnmapBuffer(target) != GL_TRUE) {
        j4sys_syslog(3, "GPUR 460: Texture::%s : glUnmapBuffer() failed\n", "unmapPbo");
        std::fflush(stdout);
        return;
    }
    glBindBuffer(target, 0);
}

void* Texture::getPboPtr(uint32_t buf_num) {
    std::lock_guard<std::mutex> lock(mPboMutex);
    return mPboPtrs[buf_num & mMask];
}

// The address may be used only between mapPbo() and unmapPbo(). It reads the members itself
// because calling getPboPtr() here would lock the same mutex twice.
void* Texture::getAlignedPboPtr(uint32_t buf_num) {
    std::lock_guard<std::mutex> lock(mPboMutex);
    const uint32_t i = buf_num & mMask;
    return mPboPtrs[i] ? static_cast<uint8_t*>(mPboPtrs[i]) + mPboOffsets[i] : nullptr;
}

uint32_t Texture::getPboOffset(uint32_t buf_num) {
    std::lock_guard<std::mutex> lock(mPboMutex);
    return mPboOffsets[buf_num & mMask];
}

void Texture::copyHostBufToGLTex(uint32_t fid) {
    copyHostBufToGLTex(fid, fid);
}

// Replaces the whole base level from a host buffer, which may have another index than the texture.
// Without a host buffer it returns and the texture keeps what it had.
void Texture::copyHostBufToGLTex(uint32_t fidHostBuf, uint32_t fidGLTex) {
    const uint32_t h = fidHostBuf & mMask;
    if (!mHostBufPtrs[h])
        return;
    glBindTexture(GL_TEXTURE_2D, mGLTexIDs[fidGLTex & mMask]);
    // Host rows lie a pitch apart, which may be wider than the picture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(mPitchInPix));
    glTexImage2D(GL_TEXTURE_2D, 0, mIsFp16 ? GL_RGBA16F : GL_RGBA, static_cast<GLsizei>(mWidth),
                 static_cast<GLsizei>(mHeight), 0, mColFormat, mIsFp16 ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                 mHostBufPtrs[h]);
    // Row length is context state. Left set, it would make copyPBOToGLTex() read its tightly
    // packed rows with the wrong stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::copyPBOToGLTex(uint32_t fid) {
    if (!mIsPBO) {
        j4sys_syslog(3, "GPUR 456: Texture::copyPBOToGLTex: ERROR No PBO in this texture\n");
        return;
    }
    copyPBOToGLTex(fid, fid);
}

// The buffer has to be unmapped by now, since GL refuses to read from a mapped one.
void Texture::copyPBOToGLTex(uint32_t fidPBO, uint32_t fidGLTex) {
    if (!mIsPBO) {
        j4sys_syslog(3, "GPUR 454: Texture::copyPBOToGLTex: ERROR No PBO in this texture\n");
        return;
    }
    const uint32_t p = fidPBO & mMask;
    uint32_t offset;
    {
        std::lock_guard<std::mutex> lock(mPboMutex);
        offset = mPboOffsets[p];
    }
    glBindTexture(GL_TEXTURE_2D, mGLTexIDs[fidGLTex & mMask]);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, mPboIDs[p]);
    // With an unpack buffer bound, the last argument is an offset into it and not an address. It
    // has to be the offset copyHostBufToPBO() wrote at, which mapPbo() recorded.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight),
                    mColFormat, mIsFp16 ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                    reinterpret_cast<const void*>(uintptr_t{offset}));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Unlike the two-index form it does not test for a PBO first: mapPbo() then logs and stores null,
// so nothing is copied. The size is limited to the host buffer's, so the copy does not read past
// its end.
void Texture::copyHostBufToPBO(uint32_t fid) {
    const uint32_t i = fid & mMask;
    mapPbo(i);
    if (void* dst = getAlignedPboPtr(i)) {
        if (mHostBufPtrs[i])
            std::memcpy(dst, mHostBufPtrs[i], std::min(transferSize(), mHostBufSize));
    }
    unmapPbo(i);
}

void Texture::copyHostBufToPBO(uint32_t fidHostBuf, uint32_t fidPBO) {
    if (!mIsPBO) {
        j4sys_syslog(3, "GPUR 455: Texture::copyHostBufToPBO: ERROR No PBO in this texture\n");
        return;
    }
    const uint32_t p = fidPBO & mMask;
    const uint32_t h = fidHostBuf & mMask;
    mapPbo(p);
    if (void* dst = getAlignedPboPtr(p)) {
        if (mHostBufPtrs[h])
            std::memcpy(dst, mHostBufPtrs[h], std::min(transferSize(), mHostBufSize));
    }
    unmapPbo(p);
}

void Texture::readbackGLTexToPBO(uint32_t fid) {
    readbackGLTexToPBO(fid, fid);
}

// The first half of a read-back; readbackPBOToHostBuf() does the second. glReadPixels() into a
// bound pack buffer can return before the pixels have arrived, so the wait falls on the later
// mapping.
void Texture::readbackGLTexToPBO(uint32_t fidGLTex, uint32_t fidPBO) {
    const uint32_t p = fidPBO & mMask;
    // Without the read-back pair and an FBO a read would land in client memory at address 0.
    if (!mIsPBO || !mIsFBO || !mPboOnDeviceIDs[p]) {
        j4sys_syslog(3, "Texture::readbackGLTexToPBO: ERROR no read-back PBO or FBO in this texture\n");
        return;
    }
    const GLsizeiptr size = static_cast<GLsizeiptr>(transferSize());
    glBindFramebuffer(GL_FRAMEBUFFER, mFboIDs[fidGLTex & mMask]);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, mPboOnDeviceIDs[p]);
    glReadPixels(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), mColFormat,
                 mIsFp16 ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_COPY_WRITE_BUFFER, mPboIDs[p]);
    // The data starts at offset 0 in both buffers, without the alignment shift that uploads use.
    glCopyBufferSubData(GL_PIXEL_PACK_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, size);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Texture::readbackPBOToHostBuf(uint32_t fid) {
    readbackPBOToHostBuf(fid, fid);
}

void Texture::readbackPBOToHostBuf(uint32_t fidPBO, uint32_t fidHostBuf) {
    const uint32_t p = fidPBO & mMask;
    const uint32_t h = fidHostBuf & mMask;
    mapPbo(p);
    // Takes the plain address, not the aligned one, because the read-back wrote from the start of
    // the buffer.
    if (void* src = getPboPtr(p)) {
        if (mHostBufPtrs[h])
            std::memcpy(mHostBufPtrs[h], src, std::min(transferSize(), mHostBufSize));
    }
    unmapPbo(p);
}

// Takes GL filter values. Textures start with GL_LINEAR, which reads only the base level, so
// mipmap levels have no effect until a mipmap filter is set here.
void Texture::setTextureFilter(uint32_t fid, uint32_t min, uint32_t mag) {
    glBindTexture(GL_TEXTURE_2D, mGLTexIDs[fid & mMask]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag));
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::setTextureFilter(uint32_t fid) {
    setTextureFilter(fid, GL_LINEAR, GL_LINEAR);
}

// Builds the levels from the present base level. An upload replaces only that level, so this has
// to run again after it.
void Texture::generateMipMap(uint32_t fid) {
    glBindTexture(GL_TEXTURE_2D, mGLTexIDs[fid & mMask]);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Shifts a field by half a line of the full picture, in texture coordinates, down or up by its
// parity. For fields of 540 lines it is 0.5 / 1080, about 0.00046, negative for odd fields.
float Texture::getInterlacedTextureOffset(int evenOdd) const {
    if (!mIsInterlaced)
        return 0.0f;
    const float d = 0.5f / static_cast<float>(2 * mHeight);
    return (evenOdd & 1) ? -d : d;
}

// Fills a rectangle in the host buffer only; it shows after a copy to the texture. The rectangle
// is clipped to the picture: locX -10 with sizeX 30 fills columns 0 to 19. The bytes are stored in
// the order b, g, r, a.
void Texture::setHostBufData(uint32_t bufNum, int locX, int locY, int sizeX, int sizeY, uint8_t r, uint8_t g,
                             uint8_t b, uint8_t a) {
    uint8_t* buf = getAddress(bufNum);
    if (!buf || mBytePerPix < 4)
        return;
    const long xEnd = std::min<long>(static_cast<long>(locX) + sizeX, mWidth);
    const long yEnd = std::min<long>(static_cast<long>(locY) + sizeY, mHeight);
    for (long y = std::max(locY, 0); y < yEnd; ++y) {
        for (long x = std::max(locX, 0); x < xEnd; ++x) {
            uint8_t* p = buf + (static_cast<size_t>(y) * mPitchInPix + static_cast<size_t>(x)) * mBytePerPix;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = a;
        }
    }
}

// Returns four raw bytes in the machine's byte order: b 0x33, g 0x22, r 0x11, a 0x44 read as
// 0x44112233 on a little-endian host. A missing buffer or a place past its end gives 0, which a
// pixel can also hold.
uint32_t Texture::getHostBufData(uint32_t bufNum, uint32_t x, uint32_t y) const {
    const uint8_t* buf = getAddress(bufNum);
    const size_t at = (static_cast<size_t>(y) * mPitchInPix + x) * 4;
    if (!buf || at + 4 > mHostBufSize)
        return 0;
    uint32_t v;
    std::memcpy(&v, buf + at, 4);
    return v;
}
