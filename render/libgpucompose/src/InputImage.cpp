// Input rings and the interlaced-to-progressive converter.
#include <gpucompose/CgFolder.h>
#include <gpucompose/InputImage.h>

#include <fwqor/CgGL.h>
#include <fwqor/VideoTestImage.h>

#include <epoxy/gl.h>

using gpucompose::Mat4;

namespace {

// Describes a ring that is filled from host memory. Pitch equals width, so rows carry no padding
// pixels.
void ringArgs(Texture::TexArgs& a, bool isMipMap, bool isInterlaced, bool isFp16, bool isPBO, uint32_t numBuf,
              uint32_t width, uint32_t height, bool keepsHostBuffer = true) {
    // Defaults go in first: fields not named below keep them, and a later call would wipe the
    // values set here.
    Texture::setDefaultValue(a);
    a.isMipMapped = isMipMap;
    a.isPBO = isPBO;
    a.isInterlaced = isInterlaced;
    a.numBuffers = numBuf;
    a.pboAlignByte = 1024;
    a.bufAlignByte = 1024;
    a.isFp16 = isFp16;
    a.width = width;
    a.pitchInPix = width;
    a.height = height;
    a.keepsHostBuffer = keepsHostBuffer;
}

// isTestPattern decides which Texture constructor runs; the argument for the other kind of source
// is ignored.
Texture::Ptr makeRing(bool isTestPattern, const std::string& fileName, uint32_t testPattern,
                      const Texture::TexArgs& a) {
    if (isTestPattern)
        return std::make_shared<Texture>(testPattern, a);
    return std::make_shared<Texture>(fileName, a);
}

// Loads the whole ring, using the same index on both sides so that each texture gets the host
// buffer of its own slot.
void fillRing(Texture& t) {
    for (uint32_t i = 0; i < t.getNumBuffers(); ++i) {
        if (t.getIsPBO()) {
            // The order matters: the texture is loaded from the PBO, so the PBO must already hold
            // this slot's picture.
            t.copyHostBufToPBO(i, i);
            t.copyPBOToGLTex(i, i);
        } else {
            t.copyHostBufToGLTex(i, i);
        }
    }
}

} // namespace

MipMap::MipMap(std::string fileName, bool isMipMap, bool isInterlaced, bool isFp16, bool isPBO,
               uint32_t numBuf, uint32_t width, uint32_t height, bool keepsHostBuffer)
    : mIsTestPattern(false), mFileName(std::move(fileName)), mTestPattern(0), mIsMipMap(isMipMap),
      mIsInterlaced(isInterlaced), mIsFp16(isFp16), mIsPBO(isPBO), mNumBuf(numBuf), mWidth(width),
      mHeight(height), mKeepsHostBuffer(keepsHostBuffer) {
    // Runs in the body because init reads the members that the initializer list has just set.
    init();
}

MipMap::MipMap(uint32_t testPattern, bool isMipMap, bool isInterlaced, bool isFp16, bool isPBO,
               uint32_t numBuf, uint32_t width, uint32_t height, bool keepsHostBuffer)
    : mIsTestPattern(true), mTestPattern(testPattern), mIsMipMap(isMipMap), mIsInterlaced(isInterlaced),
      mIsFp16(isFp16), mIsPBO(isPBO), mNumBuf(numBuf), mWidth(width), mHeight(height),
      mKeepsHostBuffer(keepsHostBuffer) {
    init();
}

MipMap::~MipMap() = default;

void MipMap::init() {
    Texture::TexArgs a;
    ringArgs(a, mIsMipMap, mIsInterlaced, mIsFp16, mIsPBO, mNumBuf, mWidth, mHeight, mKeepsHostBuffer);
    mTexture = makeRing(mIsTestPattern, mFileName, mTestPattern, a);
}

void MipMap::render(int frameIndex) {
    // The mask stands in for a modulo and needs a power-of-two buffer count. With 4 buffers, frame
    // 6 gives 6 & 3 = 2; with 3 buffers the mask would be 2 and slot 1 would never be reached.
    if (mIsMipMap)
        mTexture->generateMipMap(static_cast<uint32_t>(frameIndex) & (mTexture->getNumBuffers() - 1));
}

void MipMap::fillPBOAndGLTexFromVideoInBufData() {
    fillRing(*mTexture);
}

// The indices are passed on unmasked, unlike in render, so the caller must keep them within the
// ring; a negative one turns into a huge unsigned number.
void MipMap::copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex) {
    mTexture->copyHostBufToGLTex(static_cast<uint32_t>(fidHostBuf), static_cast<uint32_t>(fidGLTex));
}

void MipMap::copyVideoInPBOToGLTex(int fidPBO, int fidGLTex) {
    mTexture->copyPBOToGLTex(static_cast<uint32_t>(fidPBO), static_cast<uint32_t>(fidGLTex));
}

void MipMap::copyVideoInBufToPBO(int fidHostBuf, int fidPBO) {
    mTexture->copyHostBufToPBO(static_cast<uint32_t>(fidHostBuf), static_cast<uint32_t>(fidPBO));
}

IpConvMipMap::IpConvMipMap(std::string fileName, bool isMipMap, bool isFp16, bool isPBO, uint32_t numBuf,
                           uint32_t width, uint32_t height)
    : mIsTestPattern(false), mFileName(std::move(fileName)), mTestPattern(0), mIsMipMap(isMipMap),
      mIsFp16(isFp16), mIsPBO(isPBO), mNumBuf(numBuf), mWidth(width), mHeight(height) {
    init();
}

IpConvMipMap::IpConvMipMap(uint32_t testPattern, bool isMipMap, bool isFp16, bool isPBO, uint32_t numBuf,
                           uint32_t width, uint32_t height)
    : mIsTestPattern(true), mTestPattern(testPattern), mIsMipMap(isMipMap), mIsFp16(isFp16), mIsPBO(isPBO),
      mNumBuf(numBuf), mWidth(width), mHeight(height) {
    init();
}

IpConvMipMap::~IpConvMipMap() = default;

// Builds both ends of the conversion: an interlaced ring that takes the uploads, and a render
// target of twice its height that takes the progressive picture. The shaders, plane and matrices
// for the pass between them are also made once here.
void IpConvMipMap::init() {
    Texture::TexArgs a;
    // The source ring gets no mipmaps whatever mIsMipMap says; that flag applies to the converted
    // target below.
    ringArgs(a, false, true, mIsFp16, mIsPBO, mNumBuf, mWidth, mHeight);
    mSrcTexture = makeRing(mIsTestPattern, mFileName, mTestPattern, a);

    Texture::TexArgs t;
    Texture::setDefaultValue(t);
    t.isFBO = true;
    t.isMipMapped = mIsMipMap;
    // The size is read back from the source texture, so the target follows what that texture
    // reports. A source of 540 lines gives a target of 1080. The buffer count is left at its
    // default, which is why render masks with the target's own count and not with mNumBuf.
    t.width = mSrcTexture->getWidth();
    t.pitchInPix = mSrcTexture->getWidth();
    t.height = mSrcTexture->getHeight() * 2;
    t.numColours = 4;
    t.isFp16 = mIsFp16;
    mTgtTexture = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::NO_TEST_PATTERN), t);

    const std::string folder = gpucompose::cgFolder();
    static const float kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mShaderV = std::make_shared<Shader>(Shader::TYPE_VERTEX, folder + "/Thru_v.cg", "main");
    mShaderV->createCgResource(4);
    mShaderV->setCgResource(0, "IN.pos");
    mShaderV->setCgResource(1, "IN.color");
    mShaderV->setCgResource(2, "IN.uv");
    mShaderV->setCgResource(3, "IN.normal");
    // The identity is only a starting value; each draw sets the real matrix.
    mShaderV->addCgParam("ModelViewProjMtx", 14, 1, kIdentityRows);
    mShaderV->addCgParam("TexOffset", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderV->getNamedCgParameterAll();
    mShaderF = std::make_shared<Shader>(Shader::TYPE_FRAGMENT, folder + "/IpConv_f.cg", "main");
    mShaderF->createCgResource(3);
    mShaderF->setCgResource(10, "TexSrcCurFi");
    mShaderF->setCgResource(11, "TexSrcPrvFi");
    mShaderF->setCgResource(12, "TexSrcPrvFr");
    mShaderF->addCgParam("param0", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->addCgParam("param1", 4, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    mShaderF->getNamedCgParameterAll();
    mVertexList = std::make_shared<VertexListPlane>(1, 1, 0.5625f, mShaderV.get());

    // Half a turn about X maps (x, y) to (x, -y), which flips the picture vertically.
    mModelMatrix = Mat4::rotX(PI);
    mViewMatrix = Mat4::translate(0, 0, mEyeZ);
    // The view is 2 wide and 1.125 high, a 16:9 shape. Its 0.5625 matches the value given to the
    // plane above, so the two must change together.
    mProjMatrix = Mat4::ortho(-1.0f, 1.0f, -0.5625f, 0.5625f, 1.0f, 200.0f);
    // Applied from right to left: model, then view, then projection. mViewMatrix places the eye,
    // so its inverse is what brings the scene into eye space.
    mMVPMatrix = mProjMatrix * mViewMatrix.inverse() * mModelMatrix;
}

// Needs a current GL context. It draws into one target slot and leaves framebuffer 0 bound, not
// the one that was bound before.
void IpConvMipMap::render(int frameIndex) {
    const uint32_t slot = static_cast<uint32_t>(frameIndex) & (mTgtTexture->getNumBuffers() - 1);
    glBindFramebuffer(GL_FRAMEBUFFER, mTgtTexture->getFboID(slot));
    // This blue is what remains in the target when a shader program is missing, because
    // renderScreenContents then returns without drawing.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLsizei w = static_cast<GLsizei>(mTgtTexture->getWidth());
    const GLsizei h = static_cast<GLsizei>(mTgtTexture->getHeight());
    // Viewport and scissor box are context state and are not restored, so a later pass of another
    // size must set its own.
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    renderScreenContents(frameIndex);
    // Stills and logos are drawn on the uploading thread's context and sampled on the render thread's.
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Expects render to have bound the target and set the viewport.
void IpConvMipMap::renderScreenContents(int frameIndex) {
    // Leaves before a profile is enabled, so there is nothing to undo on this path.
    if (!mShaderV->getCgProgram() || !mShaderF->getCgProgram())
        return;
    mShaderV->enableProfile();
    mShaderF->enableProfile();
    mShaderV->bindProgram();
    mShaderF->bindProgram();
    // This mask belongs to the source ring and also needs a power-of-two count. In a ring of even
    // size the slot keeps the parity of the frame number: frame 7 in a ring of 4 is slot 3, both
    // odd.
    const uint32_t mask = mNumBuf - 1;
    const uint32_t fid = static_cast<uint32_t>(frameIndex) & mask;
    const auto rows = mMVPMatrix.rowMajor();
    mShaderV->setCgParamValue("ModelViewProjMtx", rows.data());
    mShaderV->setCgParamValue("TexOffset", mSrcTexture->getInterlacedTextureOffset(static_cast<int>(fid)), 0,
                              0, 0);
    const float H = static_cast<float>(mTgtTexture->getHeight());
    // The shader gets the slot, the target height and the height of one line in texture
    // coordinates, for example 1/1080.
    mShaderF->setCgParamValue("param0", static_cast<float>(fid), H, 1.0f / H, 0.21709336f);
    mShaderF->setCgParamValue("param1", 2.964048f, 0, 0, 0);
    mShaderV->setCgParamAll();
    mShaderF->setCgParamAll();
    // Current slot, one back and two back. The unsigned subtraction wraps and the mask brings it
    // into range: with 4 slots and fid 0 the set is 0, 3, 2. With only 2 slots the third entry
    // would be the current slot again, so three different fields take at least 4. The uploads must
    // leave the two older slots intact until this draw.
    mLastBuffers[0] = fid;
    mLastBuffers[1] = (fid - 1) & mask;
    mLastBuffers[2] = (fid - 2) & mask;
    // The order must match mLastBuffers, since the loop pairs them by index.
    const char* names[3] = {"TexSrcCurFi", "TexSrcPrvFi", "TexSrcPrvFr"};
    for (int i = 0; i < 3; ++i)
        cgGLSetTextureParameter(mShaderF->getCgResourceParam(names[i]),
                                mSrcTexture->getGLTexID(mLastBuffers[i]));
    mSrcTexture->setTextureFilter(fid, GL_LINEAR, GL_LINEAR);
    for (const char* n : names)
        cgGLEnableTextureParameter(mShaderF->getCgResourceParam(n));
    mVertexList->render();
    for (const char* n : names)
        cgGLDisableTextureParameter(mShaderF->getCgResourceParam(n));
    glDisable(GL_BLEND);
    mShaderV->disableProfile();
    mShaderF->disableProfile();
    // Comes after the draw because the smaller levels are derived from the picture just rendered.
    // The mask is the one render used, so it hits the same slot.
    if (mIsMipMap)
        mTgtTexture->generateMipMap(static_cast<uint32_t>(frameIndex) & (mTgtTexture->getNumBuffers() - 1));
}

// This and the copy methods below touch only the source ring; the converted picture changes when
// render is next run.
void IpConvMipMap::fillPBOAndGLTexFromVideoInBufData() {
    fillRing(*mSrcTexture);
}

void IpConvMipMap::copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex) {
    mSrcTexture->copyHostBufToGLTex(static_cast<uint32_t>(fidHostBuf), static_cast<uint32_t>(fidGLTex));
}

void IpConvMipMap::copyVideoInPBOToGLTex(int fidPBO, int fidGLTex) {
    mSrcTexture->copyPBOToGLTex(static_cast<uint32_t>(fidPBO), static_cast<uint32_t>(fidGLTex));
}

void IpConvMipMap::copyVideoInBufToPBO(int fidHostBuf, int fidPBO) {
    mSrcTexture->copyHostBufToPBO(static_cast<uint32_t>(fidHostBuf), static_cast<uint32_t>(fidPBO));
}

InputImage::InputImage(std::string fileName, bool isMipMap, bool isInterlaced, bool isFp16, bool isIpConv,
                       bool isPBO, uint32_t numBuf, uint32_t width, uint32_t height, bool keepsHostBuffer)
    : mIsTestPattern(false), mFileName(std::move(fileName)), mTestPattern(0), mIsMipMap(isMipMap),
      mIsInterlaced(isInterlaced), mIsFp16(isFp16), mIsIpConv(isIpConv), mIsPBO(isPBO), mNumBuf(numBuf),
      mWidth(width), mHeight(height), mKeepsHostBuffer(keepsHostBuffer) {
    init();
}

InputImage::InputImage(uint32_t testPattern, bool isMipMap, bool isInterlaced, bool isFp16, bool isIpConv,
                       bool isPBO, uint32_t numBuf, uint32_t width, uint32_t height, bool keepsHostBuffer)
    : mIsTestPattern(true), mTestPattern(testPattern), mIsMipMap(isMipMap), mIsInterlaced(isInterlaced),
      mIsFp16(isFp16), mIsIpConv(isIpConv), mIsPBO(isPBO), mNumBuf(numBuf), mWidth(width), mHeight(height),
      mKeepsHostBuffer(keepsHostBuffer) {
    init();
}

InputImage::~InputImage() = default;

// Creates just one of the two back ends and leaves the other pointer null, so every access has to
// test mIsIpConv first. The converting path takes neither mIsInterlaced nor mKeepsHostBuffer: its
// source is interlaced by definition.
void InputImage::init() {
    if (mIsIpConv) {
        mIpConvMipMap = mIsTestPattern ? std::make_shared<IpConvMipMap>(mTestPattern, mIsMipMap, mIsFp16,
                                                                        mIsPBO, mNumBuf, mWidth, mHeight)
                                       : std::make_shared<IpConvMipMap>(mFileName, mIsMipMap, mIsFp16, mIsPBO,
                                                                        mNumBuf, mWidth, mHeight);
    } else {
        mMipMap = mIsTestPattern ? std::make_shared<MipMap>(mTestPattern, mIsMipMap, mIsInterlaced, mIsFp16,
                                                            mIsPBO, mNumBuf, mWidth, mHeight, mKeepsHostBuffer)
                                 : std::make_shared<MipMap>(mFileName, mIsMipMap, mIsInterlaced, mIsFp16,
                                                            mIsPBO, mNumBuf, mWidth, mHeight, mKeepsHostBuffer);
    }
}

// The expansion brings its own semicolons, so it is used without one, as the whole body of a
// method.
#define INPUT_FORWARD(call)                                                                                  \
    if (mIsIpConv)                                                                                           \
        mIpConvMipMap->call;                                                                                 \
    else                                                                                                     \
        mMipMap->call;

// With conversion this draws the progressive picture; without it, it only rebuilds mipmaps, or
// does nothing if there are none.
void InputImage::render(int frameIndex) {
    INPUT_FORWARD(render(frameIndex))
}
void InputImage::fillPBOAndGLTexFromVideoInBufData() {
    INPUT_FORWARD(fillPBOAndGLTexFromVideoInBufData())
}
void InputImage::copyVideoInBufToGLTex(int h, int g) {
    INPUT_FORWARD(copyVideoInBufToGLTex(h, g))
}
void InputImage::copyVideoInPBOToGLTex(int p, int g) {
    INPUT_FORWARD(copyVideoInPBOToGLTex(p, g))
}
void InputImage::copyVideoInBufToPBO(int h, int p) {
    INPUT_FORWARD(copyVideoInBufToPBO(h, p))
}
#undef INPUT_FORWARD

// Returns a reference, so a caller that needs the texture beyond the life of this object must copy
// the pointer.
const Texture::Ptr& InputImage::getTexture() const {
    return mIsIpConv ? mIpConvMipMap->getTexture() : mMipMap->getTexture();
}
