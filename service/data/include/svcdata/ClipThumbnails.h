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
// The thumbnail of a streamed clip named by its file path: that of its folder; empty for a path
// without a folder.
std::wstring ofStreamingClip(const std::wstring& clipPath);

} // namespace ClipThumbnails
