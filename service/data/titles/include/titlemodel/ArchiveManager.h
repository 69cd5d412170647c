// The title archive manager of one process (back-end or titler). Both processes work on the same
// folders without locking: the last save of a file wins.
#pragma once

#include <titlemodel/IArchiveManager.h>

#include <string>
#include <vector>

class ArchiveManager : public IArchiveManager {
public:
    static const std::string TEMP_LASTFOLDER;
    static const std::string TEMP_LASTARCHIVE;
    static const std::string TEMP_PATH;

    static IArchiveManager* getInstance();
    static void cleanUp();

    std::vector<std::string> getArchiveFolderList() override;
    std::vector<Archive*> getAllArchives() override;
    // The titles of the folder's order file; a folder whose order file cannot be read is first given
    // an order built from its titles (rebuildUnreadableOrder), so that no title of it goes unlisted.
    std::vector<Archive*> getArchivesUnderFolder(std::string folder) override;
    std::vector<std::string> getFileListUnderFolder(std::string folder) override;
    std::vector<ArchiveOrder*> getArchivesSortUnderFolder(std::string folder) override;
    std::vector<ArchiveOrder*> readArchivesSortUnderFolder(std::string folder, bool& readable) override;
    int setArchivesSortUnderFolder(std::string folder, std::vector<ArchiveOrder> orders) override;
    // Writes to the archive's own path; path only has to be non-empty.
    int saveArchive(std::string path, Archive* archive) override;
    int saveArchive(Archive* archive);
    int loadArchive(std::string path, Archive* archive) override;
    // Removes the title file and those of its pictures that are plain file names in its folder.
    int deleteArchive(std::string path) override;
    std::string loadLastArchive() override;
    int saveLastArchive(std::string path) override;
    std::string loadLastFolder() override;
    int saveLastFolder(std::string path) override;
    int modifyClip(std::string path, std::string value) override;
    int modifyGain(std::string path, std::string value) override;
    int modifyDensity(std::string path, std::string value) override;
    int modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string path, std::string value) override;
    std::string getTitleRootFolderPath() override;
    // Rebuilds the order file from the folder's title files in listing order; 1 when it was written.
    int createNewOrderXML(std::string folder) override;
    int rebuildUnreadableOrder(std::string folder) override;

private:
    ArchiveManager() = default;
    // The folder's title files, as an order lists them: file names in listing order.
    static std::vector<ArchiveOrder> titleFilesOf(const std::string& folder);
    friend class IArchiveManager;

    std::string mTitleRootFolderPath;
};
