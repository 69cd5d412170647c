// The PPM reader. Sizes come from outside, so they are checked before anything is sized by them, and
// the raster is read row by row only as far as the file holds it; a read error fails the file.
#include <fwqor/PpmFile.h>

#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include "ReaderSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kMaxSide = 16384;

// A decimal number of 1 to kMaxSide, written with digits only.
bool parseSide(const char* text, size_t len, uint32_t* out) {
    if (len == 0 || len > 5)
        return false;
    uint32_t v = 0;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    if (v < 1 || v > kMaxSide)
        return false;
    *out = v;
    return true;
}

// 0, or 3 when the file is no raw PPM, -1 when a line is missing or the size is out of range.
int readPPMHeader(FILE* fp, PPMHeader* header) {
    header->fp = fp;
    if (getEffectiveLine(fp, header->fmt, "format") != 0)
        return -1;
    if (std::strncmp(header->fmt, "P6", 2) != 0)
        return 3;
    char size[256];
    if (getEffectiveLine(fp, size, "size") != 0)
        return -1;
    const char* space = std::strchr(size, ' ');
    if (!space)
        return -1;
    size_t heightLen = std::strlen(space + 1);
    while (heightLen > 0 && (space[heightLen] == ' ' || space[heightLen] == '\r' || space[heightLen] == '\t'))
        --heightLen;
    if (!parseSide(size, static_cast<size_t>(space - size), &header->width) ||
        !parseSide(space + 1, heightLen, &header->height))
        return -1;
    if (getEffectiveLine(fp, header->bit, "maxval") != 0)
        return -1;
    return 0;
}

uint8_t shifted8(uint8_t v, uint32_t shift) {
    return shift >= 8 ? 0 : static_cast<uint8_t>(v << shift);
}

uint16_t shifted16(uint32_t v, uint32_t shift) {
    return shift >= 8 ? 0 : static_cast<uint16_t>(v << (shift + 8));
}

} // namespace

// Whether host buffer texBufIndex holds four components of 1 or 2 bytes for every row of the texture.
bool textureTakesFileRows(const Texture* tex, uint32_t texBufIndex) {
    if (!tex || !tex->getAddress(texBufIndex) || tex->getNumColours() != 4)
        return false;
    const uint32_t bpc = tex->getBytesPerColour();
    if (bpc != 1 && bpc != 2)
        return false;
    const uint64_t need = uint64_t{tex->getHeight()} * tex->getPitchInPix() * 4 * bpc;
    return tex->getPitchInPix() >= tex->getWidth() && need <= tex->getHostBufSize();
}

int getLine(FILE* fp, char* str, const char* descripter) {
    size_t n = 0;
    for (;;) {
        const int c = std::fgetc(fp);
        if (c == EOF) {
            str[n] = '\0';
            return -1; // the end of the file or a read error: no complete line
        }
        if (c == '\n')
            break;
        if (n < 255)
            str[n++] = static_cast<char>(c);
    }
    str[n] = '\0';
    return 0;
}

int getEffectiveLine(FILE* fp, char* str, const char* descripter) {
    do {
        if (getLine(fp, str, descripter) != 0)
            return -1;
    } while (detComment(str));
    return 0;
}

bool detComment(const char* str) {
    return str[0] == '#';
}

int getWidthHeightFromPpmFile(std::string fname, uint32_t* width, uint32_t* height, uint32_t* bytePerCol) {
    FILE* fp = std::fopen(fname.c_str(), "rb");
    if (!fp)
        return -1;
    PPMHeader h{};
    const int r = readPPMHeader(fp, &h);
    std::fclose(fp);
    if (r != 0)
        return -1;
    *width = h.width;
    *height = h.height;
    *bytePerCol = std::strcmp(h.bit, "65535") == 0 ? 2 : 1;
    return 0;
}

int fillTextureFromPpmFile(std::string filename, Texture* tex, uint32_t texBufIndex, uint32_t fid,
                           uint32_t shift, bool isFp16) {
    if (!textureTakesFileRows(tex, texBufIndex))
        return -1;
    FILE* fp = std::fopen(filename.c_str(), "rb");
    if (!fp)
        return -1;
    PPMHeader h{};
    if (readPPMHeader(fp, &h) != 0 || h.width != tex->getWidth()) {
        std::fclose(fp);
        return -1;
    }
    const uint32_t width = h.width;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> row(rowBytes);
    uint8_t* base = tex->getAddress(texBufIndex);
    const uint32_t bpc = tex->getBytesPerColour();
    const bool fields = tex->getIsInterlaced() && (fid == 0 || fid == 1);
    uint32_t next = 0; // the next image row in the file
    int result = 0;
    for (uint32_t r = 0; r < tex->getHeight(); ++r) {
        const uint32_t wanted = fields ? 2 * r + fid : r;
        bool have = true;
        while (next <= wanted) {
            if (std::fread(row.data(), 1, rowBytes, fp) != rowBytes) {
                have = false;
                break;
            }
            ++next;
        }
        if (!have) {
            if (std::ferror(fp))
                result = -1;
            break; // the file holds no more rows
        }
        const size_t rowStart = static_cast<size_t>(r) * tex->getPitchInPix();
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* s = &row[static_cast<size_t>(x) * 3];
            const size_t at = (rowStart + x) * 4;
            if (bpc == 1) {
                uint8_t* p = base + at;
                p[0] = shifted8(s[0], shift);
                p[1] = shifted8(s[1], shift);
                p[2] = shifted8(s[2], shift);
                p[3] = 255;
            } else {
                uint16_t* p = reinterpret_cast<uint16_t*>(base) + at;
                if (isFp16) {
                    p[0] = VideoTestImage::uint8ToFp16(s[0]);
                    p[1] = VideoTestImage::uint8ToFp16(s[1]);
                    p[2] = VideoTestImage::uint8ToFp16(s[2]);
                    p[3] = VideoTestImage::uint8ToFp16(255);
                } else {
                    p[0] = shifted16(s[0], shift);
                    p[1] = shifted16(s[1], shift);
                    p[2] = shifted16(s[2], shift);
                    p[3] = shifted16(255, shift);
                }
            }
        }
    }
    std::fclose(fp);
    return result;
}
