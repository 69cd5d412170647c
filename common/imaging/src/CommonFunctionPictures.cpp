// The picture probes of CommonFunction; they live with the image code so that processes without
// pictures do not link the image library.
#include <cmnfw/CommonFunction.h>
#include <imaging/ImageResizer.h>

#include "PictureIO.h"

#include <filesystem>

bool CommonFunction::getPathIsAvailable(const std::wstring& path) {
    try {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(wstringToStringType(path)), ec))
            return false;
        return ImageResizer().isAvailableImage(path);
    } catch (...) {
        imaging::logCaught("getPathIsAvailable", path);
        return false;
    }
}

void CommonFunction::getPictureSize(const std::wstring& path, int32_t& width, int32_t& height) {
    ImageResizer resizer;
    width = int32_t(resizer.getImageWidth(path));
    height = int32_t(resizer.getImageHeight(path));
}
