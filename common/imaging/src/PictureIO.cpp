#include "PictureIO.h"

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

namespace imaging {

void logCaught(const char* operation, const std::wstring& file, const std::wstring& second) {
    std::string why = "unknown exception";
    try {
        if (std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    std::string text = std::string(operation) + " failed: file:" + utf8::ws2sOrReplace(file);
    if (!second.empty())
        text += " -> " + utf8::ws2sOrReplace(second);
    LOG_EVENT(std::string("ImageResizer"), 446, text + " caught exception: " + why, 3);
}

QString toQString(const std::wstring& path) {
    return QString::fromStdWString(path);
}

QImage decodePicture(const std::wstring& path) {
    QImageReader reader(toQString(path));
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    return picture;
}

bool fileExists(const std::wstring& path) {
    QFileInfo info(toQString(path));
    return info.exists() || info.isSymLink();
}

bool removeFile(const std::wstring& path) {
    const QByteArray name = QFile::encodeName(toQString(path));
    if (std::remove(name.constData()) == 0)
        return true;
    return errno == ENOENT;
}

static QByteArray encoderFor(const QString& path) {
    QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "jpe" || suffix == "jpg")
        suffix = "jpeg";
    else if (suffix == "tif")
        suffix = "tiff";
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return QByteArray();
    return suffix;
}

bool writePicture(const std::wstring& path, const QImage& picture) {
    const QString qpath = toQString(path);
    const QByteArray format = encoderFor(qpath);
    if (format.isEmpty() || picture.isNull())
        return false;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        return false;
    buffer.close();
    const QByteArray name = QFile::encodeName(qpath);
    return writeFileAtomic(name.toStdString(), encoded.constData(), size_t(encoded.size()), 0644) == 0;
}

QImage makeCanvas(int width, int height, QImage::Format format, QRgb fill) {
    if (width <= 0 || height <= 0)
        return QImage();
    QImage canvas(width, height, format);
    if (canvas.isNull())
        return canvas;
    canvas.fill(fill);
    return canvas;
}

void drawOver(QImage& dst, int x, int y, const QImage& src) {
    if (dst.isNull() || src.isNull())
        return;
    QPainter painter(&dst);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), src);
}

} // namespace imaging
