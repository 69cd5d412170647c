// The folder picker's companion for the title library: the title root folder, whole-folder copies for
// Duplicate and the small thumbnail of a title.
#pragma once

#include <QDir>
#include <QString>

#include <functional>

class IArchiveManager;

class FolderPickerController {
public:
    FolderPickerController();

    QString getTitlerRootFolder();
    // Copies every file and sub-folder of from into to; false when any step failed.
    bool copyFolderFile(const QDir& from, const QDir& to);
    // Makes target as a copy of source. The copy is made in a hidden sibling of target (a "." name no
    // listing shows) and renamed into place only when whole, never over an existing folder; on any
    // failure nothing is left under target's name nor in the hidden sibling. True when target is whole.
    bool duplicateFolder(const QString& source, const QString& target);
    // The title's small thumbnail (its folder + "/" + the thumbnail's name); empty when unreadable.
    QString getThumbnailPath(QString titlePath);

    // Tests only: the copy step answered by the function (true = copied); empty restores the real one.
    static void setCopyForTest(std::function<bool(const QString&, const QString&)> copy);

private:
    IArchiveManager* mManager;
};
