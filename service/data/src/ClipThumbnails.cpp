#include <svcdata/ClipThumbnails.h>

#include "ClipRecord.h"
#include "MPMovieDataManager.h"

namespace ClipThumbnails {

std::wstring inClipFolder(const std::wstring& folder) {
    if (folder.empty())
        return std::wstring();
    std::string name = ClipRecord::kThumbnailName;
    return folder + L"/" + std::wstring(name.begin(), name.end());
}

std::wstring ofMovie(const std::wstring& clipPath) {
    std::size_t slash = clipPath.rfind(L'/');
    std::size_t dot = clipPath.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return clipPath.substr(0, dot) + MPMovieDataManager::kThumbExtension;
}

std::wstring ofStreamingClip(const std::wstring& clipPath) {
    std::size_t slash = clipPath.rfind(L'/');
    return slash == std::wstring::npos || slash == 0 ? std::wstring()
                                                     : inClipFolder(clipPath.substr(0, slash));
}

} // namespace ClipThumbnails
