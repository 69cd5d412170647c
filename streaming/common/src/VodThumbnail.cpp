#include <streaming_common/VodThumbnail.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const char* const PIC_TAIL = ".bmp";

namespace {

constexpr uint32_t kHeader = 54;
// Pictures beyond this are not a capture size; refusing them keeps the sizes below in 32 bits.
constexpr unsigned kMaxSide = 16384;

uint32_t rowBytes(unsigned width) {
    return (width * 3 + 3) / 4 * 4;
}

void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

int channel(double value) {
    int v = static_cast<int>(value); // towards zero
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return (v * 220) >> 8;
}

} // namespace

uint32_t VodThumbnail::convertYuvToRgbPixel(int y, int u, int v) {
    const int d = u - 128, e = v - 128;
    const int r = channel(y + 1.370705 * e);
    const int g = channel(y - 0.698001 * e - 0.337633 * d);
    const int b = channel(y + 1.732446 * d);
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

int VodThumbnail::yuvToBGR(unsigned char* frame, unsigned char* out, unsigned int width,
                           unsigned int height) {
    if (!frame || !out)
        return 0;
    const uint32_t stride = rowBytes(width);
    for (unsigned row = 0; row < height; ++row) {
        const unsigned char* in = frame + size_t(row) * width * 2;
        unsigned char* o = out + size_t(row) * stride;
        for (unsigned x = 0; x < width; x += 2) {
            // An odd width ends in half a group: its pixel has no V byte in the row, so grey chroma.
            const bool pair = x + 1 < width;
            const int u = in[2 * x], y0 = in[2 * x + 1];
            const int v = pair ? in[2 * x + 2] : 128, y1 = pair ? in[2 * x + 3] : 0;
            const uint32_t p0 = convertYuvToRgbPixel(y0, u, v);
            o[3 * x] = uint8_t(p0 >> 16);
            o[3 * x + 1] = uint8_t(p0 >> 8);
            o[3 * x + 2] = uint8_t(p0);
            if (pair) {
                const uint32_t p1 = convertYuvToRgbPixel(y1, u, v);
                o[3 * x + 3] = uint8_t(p1 >> 16);
                o[3 * x + 4] = uint8_t(p1 >> 8);
                o[3 * x + 5] = uint8_t(p1);
            }
        }
        std::memset(o + size_t(width) * 3, 0, stride - width * 3);
    }
    return 1;
}

int VodThumbnail::yuvToBmp(unsigned char* frame, const char* path, unsigned int width, unsigned int height) {
    if (!frame || !path || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    const uint32_t stride = rowBytes(width);
    const uint32_t pixels = stride * height;
    std::vector<uint8_t> file(kHeader + size_t(pixels), 0);
    uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, pixels + kHeader);
    put32(h + 10, kHeader);
    put32(h + 14, 40);
    put32(h + 18, width);
    put32(h + 22, static_cast<uint32_t>(-static_cast<int32_t>(height)));
    put16(h + 26, 1);
    put16(h + 28, 24);
    put32(h + 34, pixels);
    put32(h + 38, 2834);
    put32(h + 42, 2834);
    yuvToBGR(frame, h + kHeader, width, height);
    if (writeFileAtomic(std::string(path), file.data(), file.size()) != 0) {
        std::fprintf(stderr, "Can't wite %s!\n", path);
        return 0;
    }
    return 1;
}

int VodThumbnail::createThumbnail(unsigned char* frame, const char* name, unsigned int width,
                                  unsigned int height) {
    if (!frame || !name || width == 0 || height == 0)
        return 0;
    const std::string text(name);
    if (text.empty()) {
        LOG_EVENT(6, "StreamingComponent", 340, "%s ThumbnailName Err\n", "createThumbnail");
        return 0;
    }
    if (text.size() == 1) {
        LOG_EVENT(6, "StreamingComponent", 310, "%s  ThumbnailName Err\n", "createThumbnail");
        return 0;
    }
    // The extension is searched in the last path component only: a dot in a folder name would
    // otherwise cut the path there and put the thumbnail beside the folder, outside it.
    const size_t slash = text.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = std::string::npos;
    for (size_t i = text.size() - 1; i-- > nameStart;) {
        if (text[i] == '.') {
            dot = i;
            break;
        }
    }
    const std::string path =
        (dot == std::string::npos || dot == nameStart) ? text + PIC_TAIL : text.substr(0, dot) + PIC_TAIL;
    return yuvToBmp(frame, path.c_str(), width, height);
}
