/*
 * Reads pictures from disk, either decoded or as raw bytes, and gives back an empty result when
 * there is nothing usable. Both readers first pass through one check for a regular file, and each
 * complaint goes to the log once per path.
 */
#include <vxtoolkit/VXStoredImage.h>

#include <cmnfw/ILogManager.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <mutex>
#include <set>

namespace vxtoolkit {

namespace {
std::mutex gToldMutex;
std::set<QString> gTold;

void tell(const QString& path, const char* why, const char* instead) {
    {
        std::lock_guard<std::mutex> lock(gToldMutex);
        // A path stays in the set, so a second fault with the same file is not logged, even for
        // another reason. The lock ends before the logging starts.
        if (!gTold.insert(path).second)
            return;
    }
    LOG_EVENT(3, "StoredImage", 300, "%s cannot be shown (%s): %s", QFile::encodeName(path).constData(), why,
              instead);
}

// A regular file at path: nothing there is not said (a picture not made yet is no fault), anything but
// a regular file is.
bool storedFile(const QString& path, const char* instead, QFileInfo& info) {
    if (path.isEmpty())
        return false;
    info = QFileInfo(path);
    // A link whose target is gone does not exist but is still a link, so it goes on and is
    // reported.
    if (!info.exists() && !info.isSymLink())
        return false;
    if (!info.isFile()) {
        tell(path, info.isDir() ? "it is a folder" : "it is not a regular file", instead);
        return false;
    }
    return true;
}
} // namespace

QImage storedImage(const QString& path, const char* instead) {
    QFileInfo info;
    if (!storedFile(path, instead, info))
        return QImage();
    // Checked before decoding, so an oversized file is never read.
    if (info.size() > kStoredImageLimit) {
        tell(path, "it is larger than any picture the system writes", instead);
        return QImage();
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        tell(path, "it is no picture that reads", instead);
    return image;
}

QByteArray storedRawPicture(const QString& path, qint64 bytes, const char* instead) {
    QFileInfo info;
    if (!storedFile(path, instead, info))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(path, "it cannot be opened", instead);
        return QByteArray();
    }
    // Reads at most the wanted length, so the result can be shorter and the caller has to check
    // its size. With 1000 wanted, a file of 600 gives 600 bytes and one of 1500 gives its first
    // 1000.
    const QByteArray held = file.read(bytes);
    if (held.isEmpty()) {
        tell(path, "it is empty", instead);
        return held;
    }
    if (info.size() != bytes) {
        const QByteArray why = QStringLiteral("it holds %1 bytes where a picture has %2")
                                   .arg(info.size())
                                   .arg(bytes)
                                   .toUtf8();
        tell(path, why.constData(),
             info.size() < bytes ? "what it holds is shown, the rest black" : "its first bytes are shown");
    }
    return held;
}

} // namespace vxtoolkit
