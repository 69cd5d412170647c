// Pictures the system stores (transition and effect pictures, thumbnails of scenes, inputs, logos, titles
// and templates) read for a view. What lies at a stored picture's name may be anything a bad stick or a
// hand edit left there: only a regular file of a picture's size is read (a pipe would hold the GUI thread
// in its open, a device fill the memory), and one that cannot be shown is said once, with its path, in
// the process's log.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vxtoolkit {

// The largest picture file the system writes (a full-screen PNG is a few MiB).
constexpr qint64 kStoredImageLimit = qint64(64) << 20;

// The picture at path; a null image when there is none (not said: a picture not made yet is no fault)
// or when it cannot be read (said once per path, with instead: what the view shows in its place).
QImage storedImage(const QString& path, const char* instead = "it is shown empty");

// The first `bytes` bytes of a bare picture the system stores as raw pixels (a movie's thumbnail). Empty
// when there is none (not said) or when nothing of it can be read (said once per path, with instead); a
// file of another size is said once too, and what it holds, up to `bytes`, is returned.
QByteArray storedRawPicture(const QString& path, qint64 bytes, const char* instead = "it is shown empty");

} // namespace vxtoolkit
