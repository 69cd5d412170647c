// Where the thumbnail of a clip lies: one rule for the code that writes clip thumbnails and for the
// lists that show them (media-player sources of the AUX and input lists).
#pragma once

#include <string>

namespace ClipThumbnails {

// A recorded or streamed clip keeps its thumbnail in its own folder: folder + "/thumbnail.bmp";
// empty for an empty folder.
std::wstring inClipFolder(const std::wstring& folder);
// A clip of the clip library keeps its thumbnail beside it under the clip's name with ".rgb" for its
// extension; empty for a path whose last component has no extension.
std::wstring ofMovie(const std::wstring& clipPath);
// The thumbnail a media-player source shows for its clip path, by AUX type: a streaming clip (10)
// that of its folder, a library clip (12) its own; empty when the type has none or the path gives
// none (no folder, no extension).
std::wstring forMediaPlayerSource(int auxType, const std::wstring& clipPath);

} // namespace ClipThumbnails
