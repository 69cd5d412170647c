#include "TitleResourceManager.h"

#include <cmnfw/RenameNoReplace.h>

#include <titlemodel/Archive.h>
#include <titlemodel/IArchiveManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/PathGuard.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kFirstFolderId = 100000;
constexpr int kFolderIdStep = 10000;

std::string narrow(const std::wstring& s) {
    return CommonFunction::wstringToStringType(s);
}

std::wstring wide(const std::string& s) {
    return CommonFunction::stringToWstring(s);
}

} // namespace

TitleResourceManager::~TitleResourceManager() {
    cleanMapTitlerFolderPath();
    cleanMapTitlerFolderData();
    for (auto& entry : mImportPathMap)
        delete entry.second;
    delete mScratchTitle;
}

std::wstring TitleResourceManager::resourcesFolder() const {
    return mPathManager ? mPathManager->getTitleResourcesPath() : std::wstring();
}

void TitleResourceManager::cleanMapTitlerFolderData() {
    for (auto& entry : mTitlerMap)
        delete entry.second;
    mTitlerMap.clear();
}

void TitleResourceManager::cleanMapTitlerFolderPath() {
    for (auto& entry : mFolderMap)
        delete entry.second;
    mFolderMap.clear();
}

bool TitleResourceManager::initialize() {
    mPathManager = IPathManagerEx::getInstance();
    mXMLLoader = IXMLLoader::getInstance();
    if (!mPathManager || !mXMLLoader)
        return false;
    if (!mScratchTitle)
        mScratchTitle = new DataTitle;
    cleanMapTitlerFolderPath();
    for (auto& entry : mImportPathMap)
        delete entry.second;
    mImportPathMap.clear();
    const std::string root = narrow(resourcesFolder());
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec))
        return false;
    fs::directory_iterator it(root, ec);
    if (ec)
        return false;
    int id = kFirstFolderId;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return false;
        const std::string name = it->path().filename().string();
        if (!it->is_directory(ec) || name == ".svn")
            continue;
        setMapTitlerFolderPath(root + "/" + name, name, id);
        id += kFolderIdStep;
    }
    return !ec;
}

void TitleResourceManager::setMapTitlerFolderPath(std::string folderPath, std::string folderName, int id) {
    if (mFolderMap.count(id))
        return;
    tagTitleResourceFolder_t* folder = new tagTitleResourceFolder_t;
    folder->name = wide(folderName);
    folder->path = wide(folderPath);
    readFolderTime(folder);
    mFolderMap[id] = folder;
}

void TitleResourceManager::readFolderTime(tagTitleResourceFolder_t* folder) {
    getDateInformation(folder->path, folder->year, folder->month, folder->day);
    getTimeInformation(folder->path, folder->hour, folder->minute, folder->second);
}

std::map<int, tagTitleResourceFolder_t*>* TitleResourceManager::getFolderList() {
    for (auto& entry : mFolderMap)
        readFolderTime(entry.second);
    return &mFolderMap;
}

std::map<int, DataTitle*>* TitleResourceManager::getTitlerList(int folderId) {
    cleanMapTitlerFolderData();
    auto it = mFolderMap.find(folderId);
    if (it == mFolderMap.end())
        return nullptr;
    std::vector<Archive*> archives;
    getAllTitlerXml(archives, it->second->path);
    insertFolderVector(archives, folderId);
    return &mTitlerMap;
}

void TitleResourceManager::getAllTitlerXml(std::vector<Archive*>& archives, std::wstring folder) {
    IArchiveManager* manager = IArchiveManager::getInstance();
    if (manager)
        archives = manager->getArchivesUnderFolder(narrow(folder));
}

void TitleResourceManager::insertFolderVector(std::vector<Archive*>& archives, int folderId) {
    for (size_t k = 0; k < archives.size(); ++k) {
        DataTitle* title = new DataTitle;
        setProjectData(title, archives[k]);
        mTitlerMap[folderId + 1 + static_cast<int>(k)] = title;
    }
    for (Archive* archive : archives)
        delete archive;
    archives.clear();
}

void TitleResourceManager::setProjectData(DataTitle* title, Archive* archive) {
    if (!title || !archive)
        return;
    std::string order = archive->getOrder();
    if (order.size() < 2)
        order = "0" + order;
    title->setName(wide(order));
    title->setDetail(wide(getTitleDetail(archive)));
    const std::wstring root = resourcesFolder() + L"/";
    const std::string path = archive->getPath();
    title->setPath(root + wide(getPath(path, archive->getThumbnailBig())));
    title->setThumbnailPath(root + wide(getPath(path, archive->getThumbnailBlack())));
    title->setMiddleImagePath(root + wide(getPath(path, archive->getThumbnailMiddle())));
    title->setThumbnailAlphaPath(root + wide(getPath(path, archive->getThumbnailSmall())));
    title->setClip(CommonFunction::stringToFloatType(archive->getClip()));
    title->setGain(CommonFunction::stringToFloatType(archive->getGain()));
    title->setDensity(CommonFunction::stringToFloatType(archive->getDensity()));
    title->setSize(getTitleSize(title->getPath(), title->getThumbnailPath(), title->getMiddleImagePath(),
                                title->getThumbnailAlphaPath()));
    setTitleTime(title, title->getThumbnailAlphaPath());
    title->setXmlPath(wide(path));
}

std::string TitleResourceManager::getTitleDetail(Archive* archive) {
    std::string detail;
    if (!archive)
        return detail;
    const std::vector<TText*> texts = archive->getText();
    for (int id = 1; id <= 4; ++id) {
        for (const TText* text : texts) {
            if (text->getTextObjectID() == id) {
                detail += filterEnterInDetail(text->getText()) + "\n";
                break;
            }
        }
    }
    return detail;
}

std::string TitleResourceManager::filterEnterInDetail(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

std::string TitleResourceManager::getPath(std::string archivePath, std::string pictureName) {
    if (pictureName.empty())
        return std::string();
    const std::string::size_type slash = archivePath.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    const std::string full = archivePath.substr(0, slash + 1) + pictureName;
    const size_t drop = narrow(resourcesFolder()).size() + 1;
    return full.size() > drop ? full.substr(drop) : std::string();
}

int TitleResourceManager::getTitleSize(std::wstring a, std::wstring b, std::wstring c, std::wstring d) {
    return CommonFunction::getFileSize(a) + CommonFunction::getFileSize(b) + CommonFunction::getFileSize(c) +
           CommonFunction::getFileSize(d);
}

void TitleResourceManager::setTitleTime(DataTitle* title, std::wstring path) {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    getDateInformation(path, year, month, day);
    getTimeInformation(path, hour, minute, second);
    title->setYear(year);
    title->setMonth(month);
    title->setDay(day);
    title->setHour(hour);
    title->setMinute(minute);
    title->setSecond(second);
}

void TitleResourceManager::getDateInformation(std::wstring path, int& year, int& month, int& day) {
    int32_t h, mi, s, y, mo, d;
    if (!CommonFunction::fileModificationTime(narrow(path), h, mi, s, y, mo, d))
        return;
    year = y;
    month = mo;
    day = d;
}

void TitleResourceManager::getTimeInformation(std::wstring path, int& hour, int& minute, int& second) {
    int32_t h, mi, s, y, mo, d;
    if (!CommonFunction::fileModificationTime(narrow(path), h, mi, s, y, mo, d))
        return;
    hour = h;
    minute = mi;
    second = s;
}

int TitleResourceManager::getArchive(Archive* archive, std::string path) {
    IArchiveManager* manager = IArchiveManager::getInstance();
    return manager ? manager->loadArchive(path, archive) : 0;
}

DataTitle* TitleResourceManager::getTitle(std::wstring relativePath) {
    if (!mScratchTitle)
        return nullptr;
    Archive archive;
    if (getArchive(&archive, narrow(resourcesFolder() + L"/" + relativePath)) == 0)
        return nullptr;
    setProjectData(mScratchTitle, &archive);
    return mScratchTitle;
}

bool TitleResourceManager::creatTitlerFolder(std::wstring, _tagCreatFolderInfo& info) {
    info.iResult = 1;
    return true;
}

bool TitleResourceManager::rename(int folderId, std::wstring newName) {
    auto it = mFolderMap.find(folderId);
    if (it == mFolderMap.end() || !PathGuard::checkName(newName))
        return false;
    tagTitleResourceFolder_t* folder = it->second;
    const std::wstring::size_type slash = folder->path.rfind(L'/');
    if (slash == std::wstring::npos)
        return false;
    const std::wstring newPath = folder->path.substr(0, slash) + L"/" + newName;
    if (renameNoReplace(narrow(folder->path), narrow(newPath)) != 0)
        return false;
    folder->path = newPath;
    folder->name = newName;
    readFolderTime(folder);
    return true;
}

bool TitleResourceManager::deleteFolder(int folderId) {
    auto it = mFolderMap.find(folderId);
    if (it == mFolderMap.end())
        return false;
    delete it->second;
    mFolderMap.erase(it);
    return true;
}
