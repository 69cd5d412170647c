// Pictures to and from the card's frame-memory pixel layout: 4 bytes per pixel in the order blue,
// green, red, alpha (straight), rows top to bottom, no header.
#include <imaging/ImageResizer.h>

#include "PictureIO.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace imaging;

namespace {

// Pixels outside the picture (a picture smaller than the block) are left transparent black rather
// than taken from anywhere else.
int writeLine(const QImage& picture, int y, unsigned char* block, int offset, int width, bool keepAlpha) {
    if (width <= 0)
        return offset;
    unsigned char* out = block + offset;
    const bool rowInside = !picture.isNull() && y >= 0 && y < picture.height();
    const QRgb* line = rowInside ? reinterpret_cast<const QRgb*>(picture.constScanLine(y)) : nullptr;
    const int inside = rowInside ? std::min(width, picture.width()) : 0;
    for (int x = 0; x < inside; ++x) {
        const QRgb px = line[x];
        out[4 * x + 0] = uchar(qBlue(px));
        out[4 * x + 1] = uchar(qGreen(px));
        out[4 * x + 2] = uchar(qRed(px));
        out[4 * x + 3] = keepAlpha ? uchar(qAlpha(px)) : 0xFF;
    }
    if (inside < width)
        std::memset(out + 4 * inside, 0, size_t(width - inside) * 4);
    return offset + 4 * width;
}

} // namespace

int ImageResizer::fmWriteLineNoAlphaFf(const QImage& picture, int y, unsigned char* block, int offset,
                                       int width) {
    return writeLine(picture, y, block, offset, width, false);
}

int ImageResizer::fmWriteLineWithAlpha(const QImage& picture, int y, unsigned char* block, int offset,
                                       int width) {
    return writeLine(picture, y, block, offset, width, true);
}

bool ImageResizer::ConvToFmData(const std::wstring& path, unsigned char* block, int length, int width,
                                int height) {
    try {
        if (!block || width <= 0 || height <= 0 || length < 0)
            return false;
        const long long needed = 4LL * width * height;
        if (needed > length)
            return false;

        QImage picture = decodePicture(path);
        const bool alpha = picture.hasAlphaChannel();
        if (!picture.isNull() && picture.format() != QImage::Format_ARGB32)
            picture = picture.convertToFormat(QImage::Format_ARGB32);

        int offset = 0;
        for (int y = 0; y < height; ++y)
            offset = alpha ? fmWriteLineWithAlpha(picture, y, block, offset, width)
                           : fmWriteLineNoAlphaFf(picture, y, block, offset, width);
        // A file that does not decode leaves a transparent block and is reported, so that the card
        // never shows a black frame as if the picture had been converted.
        return !picture.isNull() && offset == length;
    } catch (...) {
        logCaught("ConvToFmData", path);
        return false;
    }
}

bool ImageResizer::createImage(const std::wstring& rawPath, const std::wstring& destination, int width,
                               int height) {
    try {
        if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
            return false;
        const size_t needed = size_t(width) * size_t(height) * 4;
        const QByteArray name = QFile::encodeName(toQString(rawPath));
        FILE* raw = std::fopen(name.constData(), "rb");
        if (!raw)
            return false;
        std::vector<unsigned char> bytes(needed);
        const size_t got = std::fread(bytes.data(), 1, needed, raw);
        std::fclose(raw);
        if (got != needed)
            return false;
        const QImage picture(bytes.data(), width, height, width * 4, QImage::Format_ARGB32);
        return writePicture(destination, picture);
    } catch (...) {
        logCaught("createImage", rawPath, destination);
        return false;
    }
}
