#include <mainpanellists/SceneThumbnail.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    QSaveFile file(name);
    bool ok = file.open(QIODevice::WriteOnly);
    // The format comes from the file name, as the back-end names it.
    ok = ok && image.save(&file, QFileInfo(name).suffix().toLatin1().constData());
    ok = ok && file.flush() && ::fsync(file.handle()) == 0;
    ok = ok && file.commit();
    if (!ok) {
        file.cancelWriting();
        LOG_EVENT(LOG_ERR, "[SceneThumbnail]", 452, "thumbnail %s not written: %s", name.toUtf8().constData(),
                  file.errorString().toUtf8().constData());
    }
    return ok;
}

bool remove(const std::wstring& path) {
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
