#include <titlemodel/ArchiveManager.h>
#include <titlemodel/LastSettingParser.h>
#include <titlemodel/TitleParser.h>
#include <titlemodel/TitleParserUtility.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <iostream>
#include <memory>

const std::string ArchiveManager::TEMP_LASTFOLDER = "lastfolder";
const std::string ArchiveManager::TEMP_LASTARCHIVE = "lastarchive";
const std::string ArchiveManager::TEMP_PATH = "path";

namespace {
ArchiveManager* gInstance = nullptr;
}

IArchiveManager* ArchiveManager::getInstance() {
    if (!gInstance)
        gInstance = new ArchiveManager;
    return gInstance;
}

void ArchiveManager::cleanUp() {
    delete gInstance;
    gInstance = nullptr;
}

IArchiveManager* IArchiveManager::getInstance() {
    return ArchiveManager::getInstance();
}

void IArchiveManager::cleanUp() {
    ArchiveManager::cleanUp();
}

std::string ArchiveManager::getTitleRootFolderPath() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    mTitleRootFolderPath = paths ? TitleParserUtility::wstring2String(paths->getTitleResourcesPath()) : "";
    return mTitleRootFolderPath;
}

std::vector<std::string> ArchiveManager::getArchiveFolderList() {
    if (mTitleRootFolderPath.empty()) {
        IArchiveManager* self = this;
        self->getTitleRootFolderPath();
        if (!mTitleRootFolderPath.empty())
            std::cout << "mTitleRootFolderPath = " << mTitleRootFolderPath << std::endl;
    }
    return TitleParserUtility::queryChildFolders(mTitleRootFolderPath);
}

std::vector<Archive*> ArchiveManager::getAllArchives() {
    std::vector<Archive*> out;
    IArchiveManager* self = this;
    for (const std::string& folder : self->getArchiveFolderList()) {
        std::vector<Archive*> titles = self->getArchivesUnderFolder(folder);
        out.insert(out.end(), titles.begin(), titles.end());
    }
    return out;
}

std::vector<Archive*> ArchiveManager::getArchivesUnderFolder(std::string folder) {
    // A folder without an order file lists nothing (the titler gives such folders an order when it
    // starts); one whose order file cannot be read is rebuilt from its titles first.
    bool readable = false;
    for (ArchiveOrder* entry : TitleParser().readFileOrderInFolder(folder, readable))
        delete entry;
    struct stat st;
    const std::string order = folder + "/" + TitleParser::ORDER_FILEPATH;
    IArchiveManager* self = this;
    if (readable || ::lstat(order.c_str(), &st) != 0 || self->rebuildUnreadableOrder(folder) == 1)
        return TitleParser().getFilsByOrderInFolder(folder);
    // No order could be written: the titles present are listed as a rebuilt order would list them,
    // so that a later rewrite of the order from the list keeps every one of them.
    std::vector<Archive*> out;
    int k = 0;
    for (const ArchiveOrder& entry : titleFilesOf(folder)) {
        ++k;
        const std::string file = entry.getArchivePath();
        std::unique_ptr<Archive> archive(new Archive);
        archive->setName(file.substr(0, file.size() - 4));
        archive->setOrder(std::to_string(k));
        if (TitleParser().readOneTitle(folder + "/" + file, archive.get()) == 1)
            out.push_back(archive.release());
    }
    return out;
}

std::vector<std::string> ArchiveManager::getFileListUnderFolder(std::string folder) {
    return TitleParserUtility::queryFilesInFolder(folder);
}

std::vector<ArchiveOrder*> ArchiveManager::getArchivesSortUnderFolder(std::string folder) {
    return TitleParser().readFileOrderInFolder(folder);
}

std::vector<ArchiveOrder*> ArchiveManager::readArchivesSortUnderFolder(std::string folder, bool& readable) {
    return TitleParser().readFileOrderInFolder(folder, readable);
}

int ArchiveManager::setArchivesSortUnderFolder(std::string folder, std::vector<ArchiveOrder> orders) {
    if (folder.empty())
        return 0;
    return TitleParser().writeFileOrderInFolder(folder, orders);
}

int ArchiveManager::saveArchive(std::string path, Archive* archive) {
    if (path.empty() || !archive)
        return 0;
    return TitleParser().writeOneTitle(archive);
}

int ArchiveManager::saveArchive(Archive* archive) {
    if (!archive || archive->getPath().empty())
        return 0;
    return TitleParser().writeOneTitle(archive);
}

int ArchiveManager::loadArchive(std::string path, Archive* archive) {
    if (!archive)
        return 0;
    TitleParser parser;
    const int read = parser.readOneTitle(path, archive);
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return read;
    const std::string file = path.substr(slash + 1);
    std::vector<ArchiveOrder*> orders = parser.readFileOrderInFolder(path.substr(0, slash));
    for (size_t k = 0; k < orders.size(); ++k) {
        if (orders[k]->getArchivePath() == file) {
            archive->setOrder(std::to_string(k + 1));
            break;
        }
    }
    for (ArchiveOrder* order : orders)
        delete order;
    return read;
}

int ArchiveManager::deleteArchive(std::string path) {
    Archive archive;
    IArchiveManager* self = this;
    if (self->loadArchive(path, &archive) == 0)
        return 0;
    const bool removed = ::unlink(path.c_str()) == 0;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The picture names come from the file: only a plain file name in the title's own folder is
    // removed. Preset backgrounds (absolute paths), names that climb out ("../x") and empty names are
    // not the title's files; neither is the folder's order file.
    const std::string pictures[] = {archive.getThumbnailBig(),    archive.getThumbnailSmall(),
                                    archive.getThumbnailMiddle(), archive.getThumbnailBlack(),
                                    archive.getBgResource(),      archive.getBgResourceBig()};
    for (const std::string& name : pictures) {
        if (name.empty() || name[0] == '/') // no picture, or a preset one
            continue;
        if (!PathGuard::checkName(name) || strcasecmp(name.c_str(), TitleParser::ORDER_FILEPATH.c_str()) == 0)
            continue;
        ::unlink((folder + name).c_str());
    }
    return removed ? 1 : 0;
}

std::vector<ArchiveOrder> ArchiveManager::titleFilesOf(const std::string& folder) {
    std::vector<ArchiveOrder> orders;
    int index = 0;
    for (const std::string& path : TitleParserUtility::queryFilesInFolder(folder)) {
        const std::string::size_type slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string::size_type dot = name.rfind('.');
        if (dot == std::string::npos || strcasecmp(name.c_str() + dot + 1, "xml") != 0)
            continue;
        if (strcasecmp(name.c_str(), TitleParser::ORDER_FILEPATH.c_str()) == 0)
            continue;
        ArchiveOrder order;
        order.setArchiveIndex(index++);
        order.setArchivePath(name);
        orders.push_back(order);
    }
    return orders;
}

int ArchiveManager::createNewOrderXML(std::string folder) {
    IArchiveManager* self = this;
    return self->setArchivesSortUnderFolder(folder, titleFilesOf(folder));
}

int ArchiveManager::rebuildUnreadableOrder(std::string folder) {
    bool readable = false;
    for (ArchiveOrder* entry : TitleParser().readFileOrderInFolder(folder, readable))
        delete entry;
    const std::string order = folder + "/" + TitleParser::ORDER_FILEPATH;
    struct stat st;
    const bool present = ::lstat(order.c_str(), &st) == 0;
    if (readable || (!present && titleFilesOf(folder).empty()))
        return 1;
    // An order that cannot be read lists nothing: left as it is, the folder would show no titles,
    // and the next order written from that empty list would leave every title unlisted (and so
    // deleted by the titler's clean-up). The titles themselves are intact. (A folder without titles
    // gets its empty order back the same way: the damaged file is said and kept aside.)
    if (present) {
        char stamp[32] = {0};
        const time_t now = ::time(nullptr);
        struct tm utc;
        ::gmtime_r(&now, &utc);
        ::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
        std::string aside = order + ".broken-" + stamp;
        for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
            aside = order + ".broken-" + stamp + "-" + std::to_string(n);
        if (::rename(order.c_str(), aside.c_str()) != 0) {
            LOG_EVENT(3, "ArchiveManager", 302, "unreadable order file %s not kept aside (%s): not rebuilt",
                      order.c_str(), std::strerror(errno));
            return 0;
        }
        LOG_EVENT(3, "ArchiveManager", 303, "unreadable order file kept aside as %s; rebuilt from the titles",
                  aside.c_str());
    } else {
        LOG_EVENT(4, "ArchiveManager", 304, "no order file in %s: rebuilt from the titles", folder.c_str());
    }
    IArchiveManager* self = this;
    if (self->createNewOrderXML(folder) != 1) {
        LOG_EVENT(3, "ArchiveManager", 305, "order file of %s could not be rebuilt", folder.c_str());
        return 0;
    }
    return 1;
}

std::string ArchiveManager::loadLastArchive() {
    return LastSettingParser("").getTempAttribute(TEMP_LASTARCHIVE, TEMP_PATH);
}

int ArchiveManager::saveLastArchive(std::string path) {
    return LastSettingParser("").editTempFile(TEMP_LASTARCHIVE, TEMP_PATH, path);
}

std::string ArchiveManager::loadLastFolder() {
    return LastSettingParser("").getTempAttribute(TEMP_LASTFOLDER, TEMP_PATH);
}

int ArchiveManager::saveLastFolder(std::string path) {
    return LastSettingParser("").editTempFile(TEMP_LASTFOLDER, TEMP_PATH, path);
}

int ArchiveManager::modifyClip(std::string path, std::string value) {
    return TitleParser().modifyClip(path, value);
}

int ArchiveManager::modifyGain(std::string path, std::string value) {
    return TitleParser().modifyGain(path, value);
}

int ArchiveManager::modifyDensity(std::string path, std::string value) {
    return TitleParser().modifyDensity(path, value);
}

int ArchiveManager::modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string path, std::string value) {
    return TitleParser().modifyProp(id, path, value);
}
