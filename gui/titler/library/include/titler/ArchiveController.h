// The titler's access layer to the title library on disk: title folders, the titles of a folder, its
// order file, the last used folder and title, and the user-template folder. Paths cross between Qt
// and the archive manager as UTF-8 bytes (QFile::encodeName / decodeName), so a path read from the
// disk goes back to it unchanged. Each user makes its own controller; they share the manager.
#pragma once

#include <titlemodel/Archive.h>
#include <titlemodel/ArchiveOrder.h>

#include <QList>
#include <QString>

#include <string>
#include <vector>

class IArchiveManager;

class ArchiveController {
public:
    ArchiveController();
    ~ArchiveController();
    ArchiveController(const ArchiveController&) = delete;
    ArchiveController& operator=(const ArchiveController&) = delete;

    QList<std::string> getFolderList();
    // Owned by the caller.
    QList<Archive*> getArchiveList(QString folder);
    // The entries stay the controller's until its next getFileOrder call.
    std::vector<ArchiveOrder*> getFileOrder(QString folder);
    bool saveArchiveListOrder(QString folder, QList<ArchiveOrder*> entries);
    bool saveNewArchive(QString path, Archive* title);
    bool deleteArchive(QString path);
    bool getOneArchive(QString path, Archive* title);
    QString getLastFolderPath();
    QString getLastArchivePath();
    void setLastFolderPath(QString path);
    void setLastArchivePath(QString path);
    // True when every picture that exists was copied (a missing source is no failure).
    bool copyArchiveThumbnail(Archive* from, Archive* to);
    bool copyArchiveBg(Archive* from, Archive* to);
    // "UserTemplate_" and the first number 1-999 that neither the folder's order nor one of its
    // sub-folders uses; empty only when all are taken.
    QString getFreeNameInUserTemplate(QString folder);
    bool createNewOrderAccordingToFilesUnderFolder(QString folder);
    QList<std::string> reCreateOrderXml();
    // Deletes the titles of the folder that its order no longer lists. A missing or unreadable order
    // deletes nothing; only a readable order without entries leaves every title unlisted.
    void deleteUnusefulArchives(QString folder);
    std::vector<std::string> getTargetFileList(std::vector<ArchiveOrder*> entries, std::string folder);
    std::vector<std::string> getDeletedFileList(std::vector<std::string> files,
                                                std::vector<std::string> kept);

    static std::string toPath(const QString& path);
    static QString fromPath(const std::string& path);

private:
    void releaseOrder();

    IArchiveManager* mManager;
    std::vector<ArchiveOrder*> mLastOrder;
};
