// Decoding, encoding and atomic writing of picture files, shared by the operations of ImageResizer.
#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace imaging {

QString toQString(const std::wstring& path);
QImage decodePicture(const std::wstring& path);
bool fileExists(const std::wstring& path);
// Removes a file; true when it is gone afterwards (also when it never existed).
bool removeFile(const std::wstring& path);
// Encodes with the encoder named by the file's extension (a ".jpe" name is JPEG) at its default
// quality and replaces the file atomically. False when the encoder or any step of the write fails.
bool writePicture(const std::wstring& path, const QImage& picture);
// A blank 32-bit ARGB canvas of the given size filled with one colour (0 when the size is unusable).
QImage makeCanvas(int width, int height, QImage::Format format, QRgb fill);
// Draws src over dst at a whole-pixel position with source-over blending, unscaled.
void drawOver(QImage& dst, int x, int y, const QImage& src);
// Called inside a catch block: logs once which operation failed on which file(s) and why (the
// exception's text). The operation still reports its failure to the caller.
void logCaught(const char* operation, const std::wstring& file, const std::wstring& second = std::wstring());

} // namespace imaging
