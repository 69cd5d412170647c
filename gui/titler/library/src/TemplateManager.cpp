#include <titler/TemplateManager.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>
#include <cmnfw/StoredDocument.h>
#include <titlemodel/ArchiveManager.h>
#include <titlemodel/ArchiveOrder.h>
#include <titlemodel/LastSettingParser.h>
#include <titlemodel/TitleParser.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <iostream>

#include <dirent.h>
#include <sys/stat.h>

namespace {
const char TEMP_LAST_TEMPLATE[] = "last-template";
const char TEMP_PATH[] = "path";
const std::string XML_EXTENSION = ".xml";
const std::string TITLE_STEM = "Titler";
const std::string THUMBNAIL_SMALL = "_240";
const std::string BG_SOURCE = "_source_1280";
const std::string BG_SOURCE_BIG = "_source_1920";

std::string narrow(const std::wstring& path) {
    return QFile::encodeName(QString::fromStdWString(path)).toStdString();
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A real directory, not a link to one.
bool isOwnDirectory(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TemplateManager* gPresets = nullptr;
UserTemplateManager* gUsers = nullptr;
} // namespace

ITemplateManager* ITemplateManager::getInstance() {
    return TemplateManager::getInstance();
}

void ITemplateManager::cleanUp() {
    TemplateManager::cleanUp();
}

TemplateManager* TemplateManager::getInstance() {
    if (!gPresets)
        gPresets = new TemplateManager();
    return gPresets;
}

void TemplateManager::cleanUp() {
    delete gPresets;
    gPresets = nullptr;
}

std::vector<Archive*> TemplateManager::getTemplates(emTemplateLanguage language) {
    if (mTemplateRootFolder.empty()) {
        mTemplateRootFolder = narrow(PathManagerEx::getInstance()->getTemplatesPath());
        std::cout << "mTemplateRootFolder = " << mTemplateRootFolder << std::endl;
    }
    mLanguageFolder = mTemplateRootFolder + (language != 0 ? TEMPLATE_RES_CHS : TEMPLATE_RES_EN);
    return TitleParser().getFilsByOrderInFolder(mLanguageFolder);
}

std::string TemplateManager::loadLastTemplatePath() {
    return LastSettingParser(mLanguageFolder).getTempAttribute(TEMP_LAST_TEMPLATE, TEMP_PATH);
}

int TemplateManager::saveLastTemplatePath(std::string path) {
    return LastSettingParser(mLanguageFolder).editTempFile(TEMP_LAST_TEMPLATE, TEMP_PATH, path);
}

UserTemplateManager::UserTemplateManager() {
    mFolder = narrow(PathManagerEx::getInstance()->getTitlerTemplatesPath());
    mRecordFolder = mFolder;
}

UserTemplateManager* UserTemplateManager::getInstance() {
    if (!gUsers) {
        gUsers = new UserTemplateManager();
        gUsers->reCreateNewOrderXml();
    }
    return gUsers;
}

void UserTemplateManager::cleanUp() {
    delete gUsers;
    gUsers = nullptr;
}

bool UserTemplateManager::isTemplateName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::vector<Archive*> UserTemplateManager::getTemplates(emTemplateLanguage) {
    return TitleParser().getFilsByOrderInFolder(mFolder);
}

std::string UserTemplateManager::loadLastTemplatePath() {
    return LastSettingParser(mRecordFolder).getTempAttribute(TEMP_LAST_TEMPLATE, TEMP_PATH);
}

int UserTemplateManager::saveLastTemplatePath(std::string path) {
    return LastSettingParser(mRecordFolder).editTempFile(TEMP_LAST_TEMPLATE, TEMP_PATH, path);
}

int UserTemplateManager::makeFolderList() {
    mFolderList.clear();
    if (mFolder.empty() || !isDirectory(mFolder)) {
        std::cout << "S16 folderPath not a directory." << mFolder << std::endl;
        return 0;
    }
    DIR* dir = ::opendir(mFolder.c_str());
    if (!dir) {
        std::cout << "S16 folderPath not a directory." << mFolder << std::endl;
        return 0;
    }
    std::vector<std::pair<uint64_t, std::string>> keyed;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string sub = mFolder + "/" + name;
        if (!isDirectory(sub))
            continue;
        const std::string titler = sub + "/" + TITLE_STEM + XML_EXTENSION;
        if (!exists(sub + "/" + name + XML_EXTENSION) && !exists(titler))
            continue;
        struct stat st;
        if (::stat(titler.c_str(), &st) != 0) {
            std::cout << "ERROR ERROR." << std::endl;
            continue;
        }
        const uint64_t key = (uint64_t(uint32_t(st.st_mtim.tv_sec)) << 32) | uint32_t(st.st_mtim.tv_nsec);
        keyed.emplace_back(key, name);
    }
    ::closedir(dir);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& k : keyed)
        mFolderList.push_back(k.second);
    return 1;
}

int UserTemplateManager::createNewOrderXml() {
    std::vector<ArchiveOrder> orders;
    for (size_t i = 0; i < mFolderList.size(); ++i) {
        ArchiveOrder o;
        o.setArchiveIndex(int(i));
        o.setArchivePath(mFolderList[i] + "/" + TITLE_STEM + XML_EXTENSION);
        orders.push_back(o);
    }
    return TitleParser().writeFileOrderInFolder(mFolder, orders);
}

int UserTemplateManager::reCreateNewOrderXml() {
    makeFolderList();
    // The order is written again from the template folders, so a damaged one costs no template; what
    // was found in its place is still said, once. (One that cannot be replaced is said by its reader.)
    const std::string order = mFolder + "/" + TitleParser::ORDER_FILEPATH;
    TiXmlDocument doc;
    std::string reason;
    bool missing = false;
    const bool unreadable = !mFolder.empty() && !loadStoredDocument(doc, order, reason, &missing) && !missing;
    const int written = createNewOrderXml();
    if (unreadable && written == 1 && !mToldUnreadableOrder) {
        mToldUnreadableOrder = true;
        LOG_EVENT(3, "Titler", 400, "%s cannot be read (%s): written again from the template folders",
                  order.c_str(), reason.c_str());
    }
    return written;
}

int UserTemplateManager::renameInOrderXml(std::string oldName, std::string newName) {
    if (!isTemplateName(oldName) || !isTemplateName(newName))
        return 0;
    auto it = std::find(mFolderList.begin(), mFolderList.end(), oldName);
    if (it == mFolderList.end())
        return 0;
    *it = newName;
    return createNewOrderXml();
}

int UserTemplateManager::addNewTemplateToLastInOrderXml(std::string name) {
    mFolderList.erase(std::remove(mFolderList.begin(), mFolderList.end(), name), mFolderList.end());
    mFolderList.push_back(name);
    createNewOrderXml();
    return 1;
}

int UserTemplateManager::loadTemplate(std::string name, Archive* archive) {
    if (!archive || !isTemplateName(name))
        return 0;
    const int read = ArchiveManager::getInstance()->loadArchive(
        mFolder + "/" + name + "/" + TITLE_STEM + XML_EXTENSION, archive);
    archive->setName(name);
    return read;
}

int UserTemplateManager::createNewTemplateXml(std::string name, Archive* archive) {
    if (!archive || !isTemplateName(name))
        return 0;
    const std::string folder = mFolder + "/" + name;
    if (!exists(folder)) {
        std::cout << "S16 folderPath not found. " << folder << std::endl;
        return 0;
    }
    if (!isOwnDirectory(folder)) {
        std::cout << "S16 folderPath not a directory. " << folder << std::endl;
        return 0;
    }
    const std::string titlePath = folder + "/" + TITLE_STEM + XML_EXTENSION;
    if (exists(titlePath))
        std::cout << "S16 File is already exist. " << folder << std::endl;

    std::string extension;
    if (DIR* dir = ::opendir(folder.c_str())) {
        static const char* const kPictures[] = {".png", ".jpg", ".jpe", ".jpeg", ".tiff", ".tif"};
        while (dirent* e = ::readdir(dir)) {
            const std::string file = e->d_name;
            const std::string::size_type dot = file.rfind('.');
            if (dot == std::string::npos)
                continue;
            const std::string ext = file.substr(dot);
            if (std::any_of(std::begin(kPictures), std::end(kPictures),
                            [&](const char* p) { return lowered(ext) == p; })) {
                extension = ext;
                break;
            }
        }
        ::closedir(dir);
    }
    archive->setName(name);
    archive->setPath(titlePath);
    archive->setThumbnailSmall(TITLE_STEM + THUMBNAIL_SMALL + extension);
    archive->setBgResource(TITLE_STEM + BG_SOURCE + extension);
    archive->setBgResourceBig(TITLE_STEM + BG_SOURCE_BIG + extension);
    return ArchiveManager::getInstance()->saveArchive(titlePath, archive) ? 1 : 0;
}

int UserTemplateManager::deleteTemplatePath(std::string path) {
    // Only a title file directly in a template's own sub-folder: a notice naming any other path
    // (the user-template folder itself, a title folder, "..") removes nothing.
    const std::string prefix = mFolder + "/";
    if (mFolder.empty() || path.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string rest = path.substr(prefix.size());
    const std::string::size_type slash = rest.find('/');
    if (slash == std::string::npos)
        return 0;
    const std::string name = rest.substr(0, slash);
    const std::string file = rest.substr(slash + 1);
    if (!isTemplateName(name) || !isTemplateName(file) || !isOwnDirectory(prefix + name))
        return 0;
    const int removed = ArchiveManager::getInstance()->deleteArchive(path);
    const int tree = PathGuard::removeTreeWithin(mFolder, prefix + name);
    if (tree != 0)
        std::cout << "S16 template folder not removed. " << prefix + name << std::endl;
    reCreateNewOrderXml();
    return removed;
}
