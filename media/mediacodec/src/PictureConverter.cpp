#include <mediacodec/PictureConverter.h>
#include <mediacodec/frame.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <utility>
#include <vector>

namespace mc {

namespace {

constexpr int kMaxSide = 8192;

struct Format {
    uint32_t code;
    AVPixelFormat pix;
    bool planar420;
    bool swapChroma; // YV12's planes, VYUY's bytes: U and V change places
    bool rgb;
    int bytesPerPixel; // packed formats
};

const Format kFormats[] = {
    {fourcc("UYVY"), AV_PIX_FMT_UYVY422, false, false, false, 2},
    {fourcc("VYUY"), AV_PIX_FMT_UYVY422, false, true, false, 2},
    {fourcc("I420"), AV_PIX_FMT_YUV420P, true, false, false, 0},
    {fourcc("YV12"), AV_PIX_FMT_YUV420P, true, true, false, 0},
    {fourcc("BGRA"), AV_PIX_FMT_BGRA, false, false, true, 4},
    {fourcc("ARGB"), AV_PIX_FMT_ARGB, false, false, true, 4},
    {fourcc("RGB3"), AV_PIX_FMT_RGB24, false, false, true, 3},
    {fourcc("BGR3"), AV_PIX_FMT_BGR24, false, false, true, 3},
};

const Format* lookup(uint32_t code) {
    for (const Format& f : kFormats)
        if (f.code == code)
            return &f;
    return nullptr;
}

bool sizeFits(const Format& f, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return false;
    // Chroma is shared by pixel pairs (and line pairs for 4:2:0): odd sizes have no layout.
    if (!f.rgb && (w % 2) != 0)
        return false;
    return !(f.planar420 && (h % 2) != 0);
}

// Plane pointers and strides of a whole picture at buf.
void layout(const Format& f, int w, int h, uint8_t* buf, uint8_t* planes[4], int strides[4]) {
    for (int i = 0; i < 4; ++i) {
        planes[i] = nullptr;
        strides[i] = 0;
    }
    if (f.planar420) {
        planes[0] = buf;
        planes[1] = buf + size_t(w) * h;
        planes[2] = planes[1] + size_t(w / 2) * (h / 2);
        strides[0] = w;
        strides[1] = strides[2] = w / 2;
        if (f.swapChroma)
            std::swap(planes[1], planes[2]);
    } else {
        planes[0] = buf;
        strides[0] = w * f.bytesPerPixel;
    }
}

// VYUY and UYVY differ only in the order of the two chroma bytes of each group.
void swapPackedChroma(const uint8_t* in, uint8_t* out, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        const uint8_t a = in[i], b = in[i + 1], c = in[i + 2], d = in[i + 3];
        out[i] = c;
        out[i + 1] = b;
        out[i + 2] = a;
        out[i + 3] = d;
    }
}

} // namespace

struct PictureConverter::Impl {
    const Format* src = nullptr;
    const Format* dst = nullptr;
    int sw = 0, sh = 0, dw = 0, dh = 0;
    SwsContext* ctx = nullptr;
    std::vector<uint8_t> scratch; // VYUY input in UYVY order
};

PictureConverter::PictureConverter(uint32_t srcFourcc, int srcWidth, int srcHeight, uint32_t dstFourcc,
                                   int dstWidth, int dstHeight)
    : mImpl(new Impl) {
    Impl& m = *mImpl;
    m.src = lookup(srcFourcc);
    m.dst = lookup(dstFourcc);
    if (!m.src || !m.dst || !sizeFits(*m.src, srcWidth, srcHeight) || !sizeFits(*m.dst, dstWidth, dstHeight))
        return;
    m.sw = srcWidth;
    m.sh = srcHeight;
    m.dw = dstWidth;
    m.dh = dstHeight;
    const bool scaling = srcWidth != dstWidth || srcHeight != dstHeight;
    // RGB input: the chroma of each 4:2:2 pixel pair comes from that pair alone (no wider filter), so
    // a picture made from UYVY converts back to the same bytes within rounding. RGB output: chroma is
    // interpolated per pixel, which keeps the full-range ends (video-range white is 255, not 253).
    int flags = (scaling ? SWS_BICUBIC : SWS_POINT) | SWS_ACCURATE_RND | SWS_BITEXACT;
    if (m.dst->rgb)
        flags |= SWS_FULL_CHR_H_INT;
    m.ctx = sws_getContext(srcWidth, srcHeight, m.src->pix, dstWidth, dstHeight, m.dst->pix, flags, nullptr,
                           nullptr, nullptr);
    if (!m.ctx)
        return;
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(m.ctx, bt601, m.src->rgb ? 1 : 0, bt601, m.dst->rgb ? 1 : 0, 0, 1 << 16,
                             1 << 16);
    if (m.src->code == fourcc("VYUY"))
        m.scratch.resize(frameBytes(m.src->code, srcWidth, srcHeight));
}

PictureConverter::~PictureConverter() {
    if (mImpl->ctx)
        sws_freeContext(mImpl->ctx);
}

bool PictureConverter::valid() const {
    return mImpl->ctx != nullptr;
}

bool PictureConverter::convert(const uint8_t* src, uint8_t* dst) {
    Impl& m = *mImpl;
    if (!m.ctx || !src || !dst)
        return false;
    if (!m.scratch.empty()) {
        swapPackedChroma(src, m.scratch.data(), m.scratch.size());
        src = m.scratch.data();
    }
    uint8_t* sp[4];
    int ss[4];
    uint8_t* dp[4];
    int ds[4];
    layout(*m.src, m.sw, m.sh, const_cast<uint8_t*>(src), sp, ss);
    layout(*m.dst, m.dw, m.dh, dst, dp, ds);
    const int lines = sws_scale(m.ctx, sp, ss, 0, m.sh, dp, ds);
    if (lines != m.dh)
        return false;
    if (m.dst->code == fourcc("VYUY"))
        swapPackedChroma(dst, dst, frameBytes(m.dst->code, m.dw, m.dh));
    return true;
}

bool PictureConverter::supported(uint32_t code) {
    return lookup(code) != nullptr;
}

size_t PictureConverter::frameBytes(uint32_t code, int w, int h) {
    const Format* f = lookup(code);
    if (!f || !sizeFits(*f, w, h))
        return 0;
    if (f->planar420)
        return size_t(w) * h + 2 * size_t(w / 2) * (h / 2);
    return size_t(w) * h * f->bytesPerPixel;
}

} // namespace mc
