// The titles under the title root folder as one process sees them: title folders, the titles of a
// folder in display order, single titles, order files, key parameters and the titler's last-used
// paths. Results marked int are 1 for success and 0 for failure.
#pragma once

#include <titlemodel/Archive.h>
#include <titlemodel/ArchiveOrder.h>

#include <payload/KeyDefine.h>

#include <string>
#include <vector>

class IArchiveManager {
public:
    // The process's manager, created on the first call (before other threads use it).
    static IArchiveManager* getInstance();
    // Destroys it; a later getInstance creates a new one.
    static void cleanUp();

    virtual std::vector<std::string> getArchiveFolderList() = 0;
    // New objects owned by the caller.
    virtual std::vector<Archive*> getAllArchives() = 0;
    virtual std::vector<Archive*> getArchivesUnderFolder(std::string folder) = 0;
    virtual std::vector<std::string> getFileListUnderFolder(std::string folder) = 0;
    virtual std::vector<ArchiveOrder*> getArchivesSortUnderFolder(std::string folder) = 0;
    // The same entries; readable is false when the order file is missing or not readable, so that a
    // caller can tell that from an order without entries.
    virtual std::vector<ArchiveOrder*> readArchivesSortUnderFolder(std::string folder, bool& readable) = 0;
    virtual int setArchivesSortUnderFolder(std::string folder, std::vector<ArchiveOrder> orders) = 0;
    virtual int saveArchive(std::string path, Archive* archive) = 0;
    virtual int loadArchive(std::string path, Archive* archive) = 0;
    virtual int deleteArchive(std::string path) = 0;
    virtual std::string loadLastArchive() = 0;
    virtual int saveLastArchive(std::string path) = 0;
    virtual std::string loadLastFolder() = 0;
    virtual int saveLastFolder(std::string path) = 0;
    virtual int modifyClip(std::string path, std::string value) = 0;
    virtual int modifyGain(std::string path, std::string value) = 0;
    virtual int modifyDensity(std::string path, std::string value) = 0;
    virtual int modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string path, std::string value) = 0;
    virtual std::string getTitleRootFolderPath() = 0;
    virtual int createNewOrderXML(std::string folder) = 0;
    // A folder whose order file is missing or unreadable while it holds titles gets an order built
    // from those titles; an unreadable order file is first kept aside beside it
    // (".order.xml.broken-<UTC time>"). 1 when the folder then has a readable order (or holds no
    // title), 0 when it could not be written.
    virtual int rebuildUnreadableOrder(std::string folder) = 0;
    virtual ~IArchiveManager() = default;
};
