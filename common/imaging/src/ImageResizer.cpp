// Resizing, thumbnails and the save procedure of the picture libraries.
#include <imaging/ImageResizer.h>

#include "PictureIO.h"

#include <j4sys.h>

#include <QFile>

#include <cwctype>
#include <exception>
#include <mutex>

using namespace imaging;

std::string ImageResizer::checkerFname_in_title;
std::string ImageResizer::checkerFname_in_logo;

namespace {

// Largest side we accept; QPainter works with int coordinates and the library never asks for more.
constexpr uint32_t kMaxSide = 32767;

bool usableSize(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

QImage loadNarrow(const std::string& path) {
    if (path.empty())
        return QImage();
    return decodePicture(QFile::decodeName(QByteArray::fromStdString(path)).toStdWString());
}

// Top-left width x height of a checker picture on a transparent canvas; a missing checker leaves
// the canvas transparent, so the thumbnail simply has no checkerboard.
QImage checkerPart(const std::string& checkerPath, int width, int height) {
    QImage base = makeCanvas(width, height, QImage::Format_ARGB32, 0);
    drawOver(base, 0, 0, loadNarrow(checkerPath));
    return base;
}

// The file name's extension, from its last "." on (dot included); empty without a dot.
std::wstring::size_type extensionStart(const std::wstring& path) {
    const std::wstring::size_type slash = path.find_last_of(L'/');
    const std::wstring::size_type nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const std::wstring::size_type dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || dot < nameStart)
        return std::wstring::npos;
    return dot;
}

QImage opaque(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_RGB32);
}

// To the height first, then that result to the width: exact for square pictures, otherwise the
// height follows the aspect ratio.
QImage heightThenWidth(const QImage& picture, uint32_t width, uint32_t height) {
    return picture.scaledToHeight(int(height), Qt::SmoothTransformation)
        .scaledToWidth(int(width), Qt::SmoothTransformation);
}

} // namespace

std::string trim(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    return out;
}

ImageResizer::ImageResizer() {
    static std::once_flag once;
    std::call_once(once, [] {
        char buf[1024] = {0};
        std::string base;
        if (j4sys_getenv_qv_data(buf, sizeof buf) >= 0)
            base = trim(buf);
        checkerFname_in_title = base + "/defaultuser/resources/Templates/checker_240x135.png";
        checkerFname_in_logo = base + "/defaultuser/resources/Templates/checker_135x135.png";
    });
}

bool ImageResizer::checkJPE(const std::wstring& path) {
    const std::wstring::size_type dot = extensionStart(path);
    if (dot == std::wstring::npos)
        return false;
    const std::wstring ext = path.substr(dot);
    if (ext.size() != 4)
        return false;
    return ext[0] == L'.' && std::towlower(ext[1]) == L'j' && std::towlower(ext[2]) == L'p' &&
           std::towlower(ext[3]) == L'e';
}

std::wstring ImageResizer::changeJPEToJPEG(const std::wstring& path) {
    try {
        const std::wstring::size_type dot = extensionStart(path);
        return (dot == std::wstring::npos ? path : path.substr(0, dot)) + L".jpeg";
    } catch (...) {
        logCaught("changeJPEToJPEG", path);
        return std::wstring();
    }
}

namespace {

// The save procedure: a destination named .jpe is a JPEG whose ".jpeg" twin must not survive beside
// it; the picture itself is encoded in memory and replaces the destination in one rename.
bool savePicture(ImageResizer& r, const std::wstring& destination, const QImage& picture, bool dropAlpha) {
    const QImage out = dropAlpha ? opaque(picture) : picture;
    if (r.checkJPE(destination)) {
        const std::wstring twin = r.changeJPEToJPEG(destination);
        if (twin.empty() || !removeFile(twin))
            return false;
    }
    return writePicture(destination, out);
}

} // namespace

#define SAVE_MEMBER(name, dropAlpha)                                                                         \
    bool ImageResizer::name(const std::wstring& destination, const QImage& picture) {                        \
        return savePicture(*this, destination, picture, dropAlpha);                                          \
    }
SAVE_MEMBER(resizeToThumbnailWithNotAlphaImage, true)
SAVE_MEMBER(resizeToThumbnailWithNotAlphaTitler, true)
SAVE_MEMBER(resizeImageToThumbnailImageWithNotAlpha, true)
SAVE_MEMBER(resizeImageToThumbnailTitlerWithNotAlpha, true)
SAVE_MEMBER(resizeImageToThumbnailImageWithAlpha, true)
SAVE_MEMBER(resizeImageToThumbnailTitlerWithAlpha, false)
SAVE_MEMBER(resizeImageWithAlpha, false)
SAVE_MEMBER(resizeImageWithNotAlpha, false)
SAVE_MEMBER(createFullSizeImageWithAlpha, false)
SAVE_MEMBER(createFullSizeImageWithNotAlpha, true)
#undef SAVE_MEMBER

bool ImageResizer::copyImage(const std::wstring& source, const std::wstring& destination) {
    // The old destination stays until the new copy has been written over it: a missing or broken
    // source must not cost the existing picture.
    try {
        if (!fileExists(source))
            return false;
        const QImage picture = decodePicture(source);
        if (picture.isNull())
            return false;
        return savePicture(*this, destination, picture, false);
    } catch (...) {
        logCaught("copyImage", source, destination);
        return false;
    }
}

bool ImageResizer::createFullSizeLogo(const std::wstring& source, const std::wstring& destination,
                                      uint32_t width, uint32_t height) {
    try {
        if (!usableSize(width, height))
            return false;
        QImage canvas = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0);
        drawOver(canvas, 0, 0, decodePicture(source));
        return savePicture(*this, destination, canvas, false);
    } catch (...) {
        logCaught("createFullSizeLogo", source, destination);
        return false;
    }
}

bool ImageResizer::resizeLogo(const std::wstring& source, const std::wstring& destination, uint32_t width,
                              uint32_t height) {
    try {
        if (!usableSize(width, height))
            return false;
        const QImage picture = decodePicture(source);
        if (picture.isNull())
            return false;
        const QImage scaled = heightThenWidth(picture, width, height);
        return savePicture(*this, destination, scaled, false);
    } catch (...) {
        logCaught("resizeLogo", source, destination);
        return false;
    }
}

bool ImageResizer::resizeLogoToThumbnail(const std::wstring& source, const std::wstring& destination,
                                         uint32_t width, uint32_t height) {
    constexpr int kLogoSide = 320;
    constexpr int kThumbSide = 135;
    try {
        if (!usableSize(width, height))
            return false;
        QImage logo = makeCanvas(kLogoSide, kLogoSide, QImage::Format_ARGB32, 0);
        drawOver(logo, 0, 0, decodePicture(source));
        const QImage small = logo.scaledToHeight(kThumbSide, Qt::SmoothTransformation);

        QImage square = checkerPart(checkerFname_in_logo, kThumbSide, kThumbSide);
        drawOver(square, 0, 0, small);

        QImage thumb = makeCanvas(int(width), int(height), QImage::Format_RGB32, 0xff000000);
        drawOver(thumb, (int(width) - kThumbSide) / 2, 0, square);
        return savePicture(*this, destination, thumb, false);
    } catch (...) {
        logCaught("resizeLogoToThumbnail", source, destination);
        return false;
    }
}

namespace {

// Scales to the canvas height and centres horizontally around centreWidth / 2.
QImage centredOnCanvas(const QImage& picture, int width, int height, int centreWidth) {
    QImage canvas = makeCanvas(width, height, QImage::Format_ARGB32, 0);
    if (!picture.isNull()) {
        const QImage scaled = picture.scaledToHeight(height, Qt::SmoothTransformation);
        drawOver(canvas, (centreWidth - scaled.width()) / 2, 0, scaled);
    }
    return canvas;
}

} // namespace

bool ImageResizer::createFullSizeImage(const std::wstring& source, const std::wstring& destination,
                                       uint32_t width, uint32_t height) {
    // Centred on the 1920-pixel frame whatever the canvas width: the frame memory is always full HD.
    constexpr int kFrameWidth = 1920;
    try {
        if (!usableSize(width, height))
            return false;
        const QImage picture = decodePicture(source);
        const QImage canvas = centredOnCanvas(picture, int(width), int(height), kFrameWidth);
        return picture.hasAlphaChannel() ? createFullSizeImageWithAlpha(destination, canvas)
                                         : createFullSizeImageWithNotAlpha(destination, canvas);
    } catch (...) {
        logCaught("createFullSizeImage", source, destination);
        return false;
    }
}

bool ImageResizer::resizeImageForTitlerTemplate(const std::wstring& source, const std::wstring& destination,
                                                uint32_t width, uint32_t height) {
    try {
        if (!usableSize(width, height))
            return false;
        const QImage picture = decodePicture(source);
        const QImage canvas = centredOnCanvas(picture, int(width), int(height), int(width));
        return picture.hasAlphaChannel() ? createFullSizeImageWithAlpha(destination, canvas)
                                         : createFullSizeImageWithNotAlpha(destination, canvas);
    } catch (...) {
        logCaught("resizeImageForTitlerTemplate", source, destination);
        return false;
    }
}

bool ImageResizer::resizeImage(const std::wstring& source, const std::wstring& destination, uint32_t width,
                               uint32_t height) {
    try {
        if (!usableSize(width, height))
            return false;
        const QImage picture = decodePicture(source);
        if (picture.isNull())
            return false;
        const QImage scaled = heightThenWidth(picture, width, height);
        return picture.hasAlphaChannel() ? resizeImageWithAlpha(destination, scaled)
                                         : resizeImageWithNotAlpha(destination, scaled);
    } catch (...) {
        logCaught("resizeImage", source, destination);
        return false;
    }
}

void ImageResizer::scaledToQuaterSizeWithAAF(const QImage& source, QImage& target) {
    if (source.isNull() || target.isNull())
        return;
    const bool sourceIs32 =
        source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32;
    const QImage src = sourceIs32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    if (target.format() != QImage::Format_ARGB32 && target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_ARGB32);

    // Only whole blocks whose first two rows lie inside the source are read.
    for (int ty = 0; ty < target.height(); ++ty) {
        const int sy = ty * 4;
        if (sy + 1 >= src.height())
            break;
        const uchar* row0 = src.constScanLine(sy);
        const uchar* row1 = src.constScanLine(sy + 1);
        uchar* out = target.scanLine(ty);
        for (int tx = 0; tx < target.width(); ++tx) {
            const int sx = tx * 4;
            if (sx + 3 >= src.width())
                break;
            for (int byte = 0; byte < 4; ++byte) {
                unsigned sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += row0[(sx + k) * 4 + byte] + row1[(sx + k) * 4 + byte];
                out[tx * 4 + byte] = uchar(sum >> 3);
            }
        }
    }
}

bool ImageResizer::resizeImageToThumbnail(const std::wstring& alphaReference, const std::wstring& quadSource,
                                          const std::wstring& blackThumbnail,
                                          const std::wstring& checkerThumbnail, uint32_t width,
                                          uint32_t height) {
    try {
        if (!usableSize(width, height))
            return false;
        const bool alpha = decodePicture(alphaReference).hasAlphaChannel();
        const QImage quad = decodePicture(quadSource);
        QImage thumb = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0);
        scaledToQuaterSizeWithAAF(quad, thumb);

        if (alpha) {
            QImage checker = checkerPart(checkerFname_in_title, int(width), int(height));
            drawOver(checker, 0, 0, thumb);
            const bool checkerOk = writePicture(checkerThumbnail, opaque(checker));

            QImage black = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0xff000000);
            drawOver(black, 0, 0, thumb);
            const bool blackOk = writePicture(blackThumbnail, opaque(black));
            return checkerOk && blackOk;
        }
        const bool blackOk = resizeToThumbnailWithNotAlphaImage(blackThumbnail, thumb);
        const bool checkerOk = resizeToThumbnailWithNotAlphaTitler(checkerThumbnail, thumb);
        return blackOk && checkerOk;
    } catch (...) {
        logCaught("resizeImageToThumbnail", quadSource, blackThumbnail);
        return false;
    }
}

bool ImageResizer::resizeImageToThumbnail(const std::wstring& quadSource, const std::wstring& blackThumbnail,
                                          const std::wstring& checkerThumbnail, uint32_t width,
                                          uint32_t height) {
    try {
        if (!usableSize(width, height))
            return false;
        const QImage quad = decodePicture(quadSource);
        const bool alpha = quad.hasAlphaChannel();
        QImage thumb = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0);
        scaledToQuaterSizeWithAAF(quad, thumb);

        if (alpha) {
            const bool blackOk = resizeImageToThumbnailImageWithAlpha(blackThumbnail, thumb);
            QImage checker = loadNarrow(checkerFname_in_title);
            if (checker.isNull())
                checker = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0);
            else
                checker = checker.convertToFormat(QImage::Format_ARGB32);
            drawOver(checker, 0, 0, thumb);
            const bool checkerOk = resizeImageToThumbnailTitlerWithAlpha(checkerThumbnail, checker);
            return blackOk && checkerOk;
        }
        const bool blackOk = resizeImageToThumbnailImageWithNotAlpha(blackThumbnail, thumb);
        const bool checkerOk = resizeImageToThumbnailTitlerWithNotAlpha(checkerThumbnail, thumb);
        return blackOk && checkerOk;
    } catch (...) {
        logCaught("resizeImageToThumbnail", quadSource, blackThumbnail);
        return false;
    }
}

bool ImageResizer::resizeImageToThumbnailForTitlerTemplate(const std::wstring& source,
                                                           const std::wstring& destination, uint32_t width,
                                                           uint32_t height) {
    try {
        if (!usableSize(width, height) || width > kMaxSide / 4 || height > kMaxSide / 4)
            return false;
        const QImage picture = decodePicture(source);
        const bool alpha = picture.hasAlphaChannel();
        const int qw = int(width) * 4;
        const int qh = int(height) * 4;
        const QImage quad = centredOnCanvas(picture, qw, qh, qw);
        QImage thumb = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0);
        scaledToQuaterSizeWithAAF(quad, thumb);

        if (alpha) {
            QImage checker = checkerPart(checkerFname_in_title, int(width), int(height));
            drawOver(checker, 0, 0, thumb);
            QImage out = makeCanvas(int(width), int(height), QImage::Format_ARGB32, 0);
            drawOver(out, 0, 0, checker);
            drawOver(out, 0, 0, thumb);
            return writePicture(destination, out);
        }
        return resizeToThumbnailWithNotAlphaImage(destination, thumb);
    } catch (...) {
        logCaught("resizeImageToThumbnailForTitlerTemplate", source, destination);
        return false;
    }
}

bool ImageResizer::isAvailableImage(const std::wstring& path) {
    try {
        return decodePicture(path).format() != QImage::Format_Invalid;
    } catch (...) {
        logCaught("isAvailableImage", path);
        return false;
    }
}

uint32_t ImageResizer::getImageWidth(const std::wstring& path) {
    try {
        return uint32_t(std::max(0, decodePicture(path).width()));
    } catch (...) {
        logCaught("getImageWidth", path);
        return 0;
    }
}

uint32_t ImageResizer::getImageHeight(const std::wstring& path) {
    try {
        return uint32_t(std::max(0, decodePicture(path).height()));
    } catch (...) {
        logCaught("getImageHeight", path);
        return 0;
    }
}
