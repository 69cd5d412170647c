#include <titler/FolderPickerController.h>

#include <titler/SystemInfo.h>

#include <titlemodel/Archive.h>
#include <titlemodel/IArchiveManager.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {
std::function<bool(const QString&, const QString&)>& copyForTest() {
    static std::function<bool(const QString&, const QString&)> f;
    return f;
}

// rename(2) that never replaces: the name may have been taken since the picker checked it.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
    return ::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) ==
           0;
}
} // namespace

void FolderPickerController::setCopyForTest(std::function<bool(const QString&, const QString&)> copy) {
    copyForTest() = std::move(copy);
}

FolderPickerController::FolderPickerController() : mManager(IArchiveManager::getInstance()) {}

QString FolderPickerController::getTitlerRootFolder() {
    return mManager ? QFile::decodeName(QByteArray::fromStdString(mManager->getTitleRootFolderPath()))
                    : QString();
}

bool FolderPickerController::copyFolderFile(const QDir& from, const QDir& to) {
    const QString source = from.absolutePath();
    const QString target = to.absolutePath();
    if (copyForTest())
        return copyForTest()(source, target);
    // UTF-8 bytes, so a folder named in any script is copied by its own name.
    return SystemInfo::getInstance()->copyFolderFiles(QFile::encodeName(source).toStdString(),
                                                      QFile::encodeName(target).toStdString());
}

bool FolderPickerController::duplicateFolder(const QString& source, const QString& target) {
    const QFileInfo targetInfo(target);
    if (!QFileInfo(source).isDir() || targetInfo.exists())
        return false;
    QTemporaryDir hidden(targetInfo.absolutePath() + "/." + targetInfo.fileName() + ".XXXXXX");
    if (!hidden.isValid())
        return false;
    if (!copyFolderFile(QDir(source), QDir(hidden.path())))
        return false;
    if (!renameNoReplace(QFile::encodeName(hidden.path()), QFile::encodeName(targetInfo.absoluteFilePath())))
        return false;
    hidden.setAutoRemove(false);
    return true;
}

QString FolderPickerController::getThumbnailPath(QString titlePath) {
    if (titlePath.isEmpty() || !mManager)
        return QString();
    Archive archive;
    if (mManager->loadArchive(QFile::encodeName(titlePath).toStdString(), &archive) != 1) {
        qDebug() << "Load XML fail";
        return QString();
    }
    const QString own = QFile::decodeName(QByteArray::fromStdString(archive.getPath()));
    const QString folder = QFileInfo(own.isEmpty() ? titlePath : own).absolutePath();
    return folder + "/" + QFile::decodeName(QByteArray::fromStdString(archive.getThumbnailSmall()));
}
