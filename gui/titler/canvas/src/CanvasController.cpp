/*
 * Passes the canvas's requests on to the setting and archive managers and turns a save into one
 * result code, logging failures.
 */
#include <titler/CanvasController.h>

#include <titler/FontStyle.h>

#include <titlemodel/ArchiveManager.h>

#include <cmnfw/ILogManager.h>

#include <QDebug>

CanvasController::CanvasController() : mArchiveManager(ArchiveManager::getInstance()) {}

int CanvasController::getTextStyle(FontStyle* style) {
    return mSettingManager.loadLastTextParameter(style);
}

// Returns 1 when saved and 0 when there was no path to save to; the manager's own 0 becomes -1,
// which keeps the two apart.
int CanvasController::saveArchiveChange(QString path, Archive* archive) {
    if (path.isEmpty())
        return 0;
    const int result = mArchiveManager->saveArchive(path.toUtf8().toStdString(), archive);
    if (result == 1) {
        qDebug() << "Save Archive Success !";
        return 1;
    }
    if (result == 0)
        qDebug() << "Path is invalid !";
    else
        qDebug() << "Save Archive failed !";
    LOG_USER_OPERATE(L"Titler", 400, L"Save Archive failed: " + path.toStdWString());
    // A refused path is a failure too: the caller keeps the changes marked.
    return result == 0 ? -1 : result;
}
