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
        if (!gTold.insert(path).second)
            return;
    }
    LOG_EVENT(3, "StoredImage", 300, "%s cannot be shown (%s): %s", QFile::encodeName(path).constData(), why,
              instead);
}
} // namespace

QImage storedImage(const QString& path, const char* instead) {
    if (path.isEmpty())
        return QImage();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QImage();
    if (!info.isFile()) {
        tell(path, info.isDir() ? "it is a folder" : "it is not a regular file", instead);
        return QImage();
    }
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

} // namespace vxtoolkit
