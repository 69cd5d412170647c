// Picture files kept for imported logos, title pictures and titler templates, and the conversion
// between picture files and the raw pixel blocks of the card's frame memory.
//
// Every picture file is encoded in memory and then written through the atomic writer, so a reader
// never sees a half-written picture and a failed write leaves the previous file in place.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// Collapses runs of "/" into one ("a//b///c" -> "a/b/c").
std::string trim(const std::string& path);

class ImageResizer {
public:
    ImageResizer();
    ~ImageResizer() = default;

    // Paths of the factory checkerboards drawn under transparent pictures; set by the first
    // construction in the process from the data root.
    static std::string checkerFname_in_title;
    static std::string checkerFname_in_logo;

    bool copyImage(const std::wstring& source, const std::wstring& destination);
    bool createFullSizeLogo(const std::wstring& source, const std::wstring& destination, uint32_t width,
                            uint32_t height);
    bool resizeLogo(const std::wstring& source, const std::wstring& destination, uint32_t width,
                    uint32_t height);
    bool resizeLogoToThumbnail(const std::wstring& source, const std::wstring& destination, uint32_t width,
                               uint32_t height);
    bool createFullSizeImage(const std::wstring& source, const std::wstring& destination, uint32_t width,
                             uint32_t height);
    bool resizeImageForTitlerTemplate(const std::wstring& source, const std::wstring& destination,
                                      uint32_t width, uint32_t height);
    bool resizeImage(const std::wstring& source, const std::wstring& destination, uint32_t width,
                     uint32_t height);
    bool resizeImageToThumbnail(const std::wstring& alphaReference, const std::wstring& quadSource,
                                const std::wstring& blackThumbnail, const std::wstring& checkerThumbnail,
                                uint32_t width, uint32_t height);
    bool resizeImageToThumbnail(const std::wstring& quadSource, const std::wstring& blackThumbnail,
                                const std::wstring& checkerThumbnail, uint32_t width, uint32_t height);
    bool resizeImageToThumbnailForTitlerTemplate(const std::wstring& source, const std::wstring& destination,
                                                 uint32_t width, uint32_t height);

    // Reduces a source of 4*w x 4*h to the w x h target (created by the caller): each target pixel is
    // the mean of the 4 + 4 pixels of the first two rows of its 4 x 4 block, per byte, rounded down.
    static void scaledToQuaterSizeWithAAF(const QImage& source, QImage& target);

    bool checkJPE(const std::wstring& path);
    std::wstring changeJPEToJPEG(const std::wstring& path);

    bool isAvailableImage(const std::wstring& path);
    uint32_t getImageWidth(const std::wstring& path);
    uint32_t getImageHeight(const std::wstring& path);

    // Save family: "opaque" members drop the alpha channel before encoding, the others write the
    // picture in its own format. A destination named .jpe is encoded as JPEG.
    bool resizeToThumbnailWithNotAlphaImage(const std::wstring& destination, const QImage& picture);
    bool resizeToThumbnailWithNotAlphaTitler(const std::wstring& destination, const QImage& picture);
    bool resizeImageToThumbnailImageWithNotAlpha(const std::wstring& destination, const QImage& picture);
    bool resizeImageToThumbnailTitlerWithNotAlpha(const std::wstring& destination, const QImage& picture);
    bool resizeImageToThumbnailImageWithAlpha(const std::wstring& destination, const QImage& picture);
    bool resizeImageToThumbnailTitlerWithAlpha(const std::wstring& destination, const QImage& picture);
    bool resizeImageWithAlpha(const std::wstring& destination, const QImage& picture);
    bool resizeImageWithNotAlpha(const std::wstring& destination, const QImage& picture);
    bool createFullSizeImageWithAlpha(const std::wstring& destination, const QImage& picture);
    bool createFullSizeImageWithNotAlpha(const std::wstring& destination, const QImage& picture);

    // Frame-memory pixel block: width x height x 4 bytes, blue, green, red, straight alpha, rows top
    // to bottom. True only when the picture decoded and length is exactly width x height x 4.
    bool ConvToFmData(const std::wstring& path, unsigned char* block, int length, int width, int height);
    // One row of the block; pixels outside the picture are stored as transparent black.
    int fmWriteLineNoAlphaFf(const QImage& picture, int y, unsigned char* block, int offset, int width);
    int fmWriteLineWithAlpha(const QImage& picture, int y, unsigned char* block, int offset, int width);
    // Raw block file (same layout) to a picture file; false when the file is short or unreadable, or
    // when the picture could not be written.
    bool createImage(const std::wstring& rawPath, const std::wstring& destination, int width, int height);
};
