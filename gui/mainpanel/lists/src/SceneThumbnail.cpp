/*
 * Reads, writes and removes the thumbnail files of scenes, but changes a file only inside the
 * current project's folder. Both write and remove ask allowed, which compares the path with
 * projectFolder, and they report failure by returning false and logging it.
 */
#include <mainpanellists/SceneThumbnail.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <syslog.h>
#include <unistd.h>

namespace SceneThumbnail {
namespace {
std::wstring gFolderForTest;

QString qs(const std::wstring& s) {
    return QString::fromStdWString(s);
}
} // namespace

std::wstring projectFolder() {
    // A folder set for a test takes precedence. Without a path manager the result is empty, and
    // allowed then refuses all paths.
    if (!gFolderForTest.empty())
        return gFolderForTest;
    PathManagerEx* paths = PathManagerEx::getInstance();
    return paths ? paths->getProjectsPath() + L"/CurrentProject" : std::wstring();
}

void setProjectFolderForTest(const std::wstring& folder) {
    gFolderForTest = folder;
}

bool allowed(const std::wstring& path) {
    const std::wstring root = projectFolder();
    if (path.empty() || root.empty())
        return false;
    if (PathGuard::isWithin(root, path))
        return true;
    LOG_EVENT(LOG_ERR, "[SceneThumbnail]", 451, "thumbnail %s lies outside the project; nothing touched",
              qs(path).toUtf8().constData());
    return false;
}

bool exists(const std::wstring& path) {
    return !path.empty() && QFileInfo(qs(path)).isFile();
}

bool write(const QImage& image, const std::wstring& path) {
    if (!allowed(path))
        return false;
    const QString name = qs(path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The format comes from the file name, as the back-end names it. Written whole and synced, the
    // folder after the rename, by the writer every stored file goes through.
    bool ok = buffer.open(QIODevice::WriteOnly) &&
              image.save(&buffer, QFileInfo(name).suffix().toLatin1().constData());
    // An image that could not be encoded is reported as -EINVAL, the same negative form the
    // writer's errors have, so one strerror(-written) serves both.
    const int written =
        ok ? writeFileAtomic(path, std::string(bytes.constData(), size_t(bytes.size()))) : -EINVAL;
    if (written != 0) {
        LOG_EVENT(LOG_ERR, "[SceneThumbnail]", 452, "thumbnail %s not written: %s", name.toUtf8().constData(),
                  std::strerror(-written));
        return false;
    }
    return true;
}

bool remove(const std::wstring& path) {
    // A file that is already gone counts as removed. This is tested before allowed, so a missing
    // file outside the project logs no error.
    if (!exists(path))
        return true;
    if (!allowed(path))
        return false;
    if (QFile::remove(qs(path)))
        return true;
    LOG_EVENT(LOG_ERR, "[SceneThumbnail]", 453, "thumbnail %s not removed", qs(path).toUtf8().constData());
    return false;
}

} // namespace SceneThumbnail
