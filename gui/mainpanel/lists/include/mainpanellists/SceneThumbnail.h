// Writing and removing scene thumbnails. Their paths come with scene records from the back-end, so a
// file is written or removed only when its canonical path lies inside the current project's folder;
// anything else is refused with a log line. A write goes to a temporary file beside the target and
// replaces it only once the picture is on disk whole, so a failed write leaves the old thumbnail.
#pragma once

#include <QImage>

#include <string>

namespace SceneThumbnail {

// The folder thumbnails may live in: the current project's folder under the projects path.
std::wstring projectFolder();
// Test seam (owner: the lists' tests): another folder in place of the project's; empty restores it.
void setProjectFolderForTest(const std::wstring& folder);

// Whether path names a file that may be written or removed.
bool allowed(const std::wstring& path);
// Writes the picture (format from the file name); false, logged, when refused or when a step fails.
bool write(const QImage& image, const std::wstring& path);
// Removes the file when it exists and is allowed; false when refused or when removing failed.
bool remove(const std::wstring& path);
// Whether a file exists at the path (an empty path never does).
bool exists(const std::wstring& path);

} // namespace SceneThumbnail
