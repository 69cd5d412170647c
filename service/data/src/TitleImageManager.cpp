#include "TitleImageManager.h"

#include <cmnfw/RenameNoReplace.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/PathGuard.h>
#include <imaging/ImageResizer.h>
#include <j4sys.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::wstring kRecordFile = L"/DataTitle.xml";
// The prepared pictures in the order of the record's four paths.
const wchar_t* const kPictureNames[] = {L"Hardware", L"Thumbnail", L"GPURender", L"ThumbnailA"};
// New pictures of an import over an existing title are written under this prefix first.
const std::wstring kPendingPrefix = L".import-";

std::string narrow(const std::wstring& s) {
    return CommonFunction::wstringToStringType(s);
}

std::wstring fileNameOf(const std::wstring& path) {
    const std::wstring::size_type slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// From the last "." of the file name on; empty when it has none.
std::wstring extensionOf(const std::wstring& path) {
    const std::wstring name = fileNameOf(path);
    const std::wstring::size_type dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

} // namespace

TitleImageManager::~TitleImageManager() {
    cleanMapImageFolderData();
    delete mImageResizer;
}

std::wstring TitleImageManager::imagesFolder() const {
    return mPathManager ? mPathManager->getTitleImagesPath() : std::wstring();
}

void TitleImageManager::cleanMapImageFolderData() {
    for (auto& entry : mTitleMap)
        delete entry.second;
    mTitleMap.clear();
}

bool TitleImageManager::initialize() {
    mPathManager = IPathManagerEx::getInstance();
    mXMLLoader = IXMLLoader::getInstance();
    if (!mPathManager || !mXMLLoader)
        return false;
    if (!mImageResizer)
        mImageResizer = new ImageResizer;
    cleanMapImageFolderData();
    mPending.reset();
    const std::wstring folder = imagesFolder();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(narrow(folder), ec))
        return false;
    fs::directory_iterator it(narrow(folder), ec);
    if (ec)
        return false;
    int counter = 1;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return false;
        const std::string name = it->path().filename().string();
        if (!it->is_directory(ec) || name == ".svn")
            continue;
        // New pictures of an import a cut left before they were renamed in are no title's pictures.
        j4sys_remove_write_twins(it->path().c_str(), narrow(kPendingPrefix).c_str(), 0);
        // A folder whose record cannot be read keeps its number: no other folder takes it.
        loadTitleXml(folder + L"/" + CommonFunction::stringToWstring(name), counter++);
    }
    return !ec;
}

bool TitleImageManager::loadTitleXml(std::wstring folder, int id) {
    DataTitle* title = new DataTitle;
    if (!title->initialize(folder)) {
        delete title;
        return false;
    }
    title->setID(id);
    mTitleMap[id] = title;
    return true;
}

DataTitle* TitleImageManager::getTitle(int id) {
    for (auto& entry : mTitleMap)
        if (entry.second && entry.second->getID() == id)
            return entry.second;
    return nullptr;
}

void TitleImageManager::save() {
    for (auto& entry : mTitleMap)
        entry.second->save();
}

bool TitleImageManager::deleteTitle(int id) {
    auto it = mTitleMap.find(id);
    if (it == mTitleMap.end())
        return false;
    if (mPending && mPending->id == id)
        mPending.reset();
    delete it->second;
    mTitleMap.erase(it);
    return true;
}

bool TitleImageManager::isExistTitleName(std::wstring name, DataTitle*& found, bool& sameCase) {
    sameCase = true;
    const std::string folded = CommonFunction::changeFormatUpperToLower(name);
    for (auto& entry : mTitleMap) {
        DataTitle* title = entry.second;
        if (title->getName() == name) {
            found = title;
            return true;
        }
        if (CommonFunction::changeFormatUpperToLower(title->getName()) == folded) {
            found = title;
            sameCase = false;
            return true;
        }
    }
    return false;
}

void TitleImageManager::import(std::wstring source, std::wstring& folder, int& id, bool& overwritten) {
    const std::wstring file = fileNameOf(source);
    const std::wstring::size_type dot = file.rfind(L'.');
    const std::wstring name = dot == std::wstring::npos ? file : file.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : file.substr(dot);
    overwritten = false;
    id = -1;
    folder.clear();
    mPending.reset();
    // The folder is named after the file: ".png" or "..png" would name no folder, or the parent.
    if (!PathGuard::checkName(name) || !mPathManager) {
        LOG_EVENT("TitleImageManager", 103, "import refused: " + narrow(file), 3);
        return;
    }
    DataTitle* existing = nullptr;
    bool sameCase = true;
    if (!isExistTitleName(name, existing, sameCase)) {
        folder = imagesFolder() + L"/" + name;
        CommonFunction::createDirectory(folder);
        id = insertMapImage(name, extension, folder, folder + kRecordFile);
        return;
    }
    overwritten = true;
    const std::wstring old = existing->getFolderPath();
    const std::wstring::size_type slash = old.rfind(L'/');
    if (slash == std::wstring::npos)
        return;
    PendingImport pending;
    pending.id = existing->getID();
    pending.oldFolder = old;
    pending.newFolder = old.substr(0, slash) + L"/" + name;
    pending.name = name;
    mPending = pending;
    id = pending.id;
    folder = pending.newFolder;
}

int TitleImageManager::insertMapImage(std::wstring name, std::wstring extension, std::wstring folder,
                                      std::wstring xmlPath) {
    int id = 1;
    while (mTitleMap.count(id))
        ++id;
    DataTitle* title = new DataTitle;
    title->setID(id);
    title->setName(name);
    title->setFolderPath(folder);
    title->setXmlPath(xmlPath);
    const std::wstring images = imagesFolder();
    title->setPath(name + L"/" + kPictureNames[0] + extension);
    title->setThumbnailPath(name + L"/" + kPictureNames[1] + extension);
    title->setMiddleImagePath(name + L"/" + kPictureNames[2] + extension);
    title->setThumbnailAlphaPath(name + L"/" + kPictureNames[3] + extension);
    title->setTempImagePath(folder + L"/" + kPictureNames[0] + extension);
    title->setTempThumbnailPath(folder + L"/" + kPictureNames[1] + extension);
    title->setTempMiddleImagePath(folder + L"/" + kPictureNames[2] + extension);
    title->setTempThumbnailAlphaPath(folder + L"/" + kPictureNames[3] + extension);
    mTitleMap[id] = title;
    title->save();
    return id;
}

void TitleImageManager::setTitlePath(DataTitle* title, std::wstring extension, std::wstring name) {
    const std::wstring images = imagesFolder();
    const std::wstring relative[] = {
        name + L"/" + kPictureNames[0] + extension, name + L"/" + kPictureNames[1] + extension,
        name + L"/" + kPictureNames[2] + extension, name + L"/" + kPictureNames[3] + extension};
    title->setPath(relative[0]);
    title->setThumbnailPath(relative[1]);
    title->setMiddleImagePath(relative[2]);
    title->setThumbnailAlphaPath(relative[3]);
    title->setTempImagePath(images + L"/" + relative[0]);
    title->setTempThumbnailPath(images + L"/" + relative[1]);
    title->setTempMiddleImagePath(images + L"/" + relative[2]);
    title->setTempThumbnailAlphaPath(images + L"/" + relative[3]);
    title->setYear(-1);
    title->setMonth(-1);
    title->setDay(-1);
    title->setHour(-1);
    title->setMinute(-1);
    title->setSecond(-1);
    title->setSize(-1);
}

bool TitleImageManager::updateTitleData(DataTitle* title, std::wstring extension, std::wstring name) {
    title->initialize(title->getXmlPath());
    title->setName(name);
    setTitlePath(title, extension, name);
    return title->save();
}

void TitleImageManager::deletePicture(DataTitle* title) {
    for (const std::wstring& path : {title->getTempImagePath(), title->getTempThumbnailPath(),
                                     title->getTempMiddleImagePath(), title->getTempThumbnailAlphaPath()}) {
        std::error_code ec;
        fs::remove(narrow(path), ec);
        if (ec) {
            LOG_EVENT(L"deletePicture", 102, L"Boost Remove Error", 3);
            return;
        }
    }
}

bool TitleImageManager::writePictures(const std::wstring& source, const std::wstring& folder,
                                      const std::wstring& prefix, const std::wstring& ext) {
    if (!mImageResizer)
        return false;
    const std::wstring copy = folder + L"/" + prefix + L"Original" + ext;
    std::wstring full = folder + L"/" + prefix + L"Hardware" + ext;
    std::wstring middle = folder + L"/" + prefix + L"GPURender" + ext;
    std::wstring thumb = folder + L"/" + prefix + L"Thumbnail" + ext;
    std::wstring thumbA = folder + L"/" + prefix + L"ThumbnailA" + ext;
    if (!mImageResizer->copyImage(source, copy))
        return false;
    const bool fullOk = mImageResizer->createFullSizeImage(copy, full, 1920, 1080);
    const bool middleOk = mImageResizer->resizeImage(full, middle, 960, 540);
    const bool thumbOk = mImageResizer->resizeImageToThumbnail(copy, middle, thumb, thumbA, 240, 135);
    return fullOk && middleOk && thumbOk;
}

bool TitleImageManager::resizeImages(std::wstring source, std::wstring folder) {
    if (folder.empty())
        return false;
    const std::wstring ext = extensionOf(source);
    if (mPending && mPending->newFolder == folder) {
        const PendingImport pending = *mPending;
        mPending.reset();
        return replaceTitle(pending, source, ext);
    }
    return writePictures(source, folder, L"", ext);
}

// The new pictures are written beside the old ones under temporary names; only when all of them
// exist do they take the final names, and only then do the old pictures, the folder's name and the
// record change. A source that cannot be read leaves the old title as it was.
bool TitleImageManager::replaceTitle(const PendingImport& pending, const std::wstring& source,
                                     const std::wstring& ext) {
    DataTitle* title = getTitle(pending.id);
    if (!title)
        return false;
    const std::wstring& folder = pending.oldFolder;
    const wchar_t* const files[] = {L"Original", L"Hardware", L"GPURender", L"Thumbnail", L"ThumbnailA"};
    auto removeTemporaries = [&] {
        for (const wchar_t* f : files) {
            std::error_code ec;
            fs::remove(narrow(folder + L"/" + kPendingPrefix + f + ext), ec);
        }
    };
    if (!writePictures(source, folder, kPendingPrefix, ext)) {
        removeTemporaries();
        return false;
    }
    std::vector<std::string> finals;
    for (const wchar_t* f : files) {
        const std::string target = narrow(folder + L"/" + f + ext);
        if (std::rename(narrow(folder + L"/" + kPendingPrefix + f + ext).c_str(), target.c_str()) != 0) {
            removeTemporaries();
            return false;
        }
        finals.push_back(target);
    }
    // The new names as durable as the pictures before the old pictures of another extension go.
    j4sys_sync_folder(narrow(folder).c_str());
    // The old prepared pictures that the new ones did not replace (another extension) go now.
    for (const std::wstring& old : {title->getTempImagePath(), title->getTempThumbnailPath(),
                                    title->getTempMiddleImagePath(), title->getTempThumbnailAlphaPath()}) {
        const std::string path = narrow(old);
        bool replaced = false;
        for (const std::string& f : finals)
            replaced = replaced || f == path;
        std::error_code ec;
        if (!replaced && !path.empty() && fs::remove(path, ec) == false && ec) {
            LOG_EVENT(L"deletePicture", 102, L"Boost Remove Error", 3);
            break;
        }
    }
    // The folder takes the letter case of the new file. When another folder already has that name the
    // title stays in its own folder under its old name.
    std::wstring newFolder = pending.newFolder;
    std::wstring name = pending.name;
    if (pending.oldFolder != pending.newFolder &&
        renameNoReplace(narrow(pending.oldFolder), narrow(pending.newFolder)) != 0) {
        newFolder = pending.oldFolder;
        name = title->getName();
    }
    title->setFolderPath(newFolder);
    title->setName(name);
    title->setXmlPath(newFolder + kRecordFile);
    return updateTitleData(title, ext, name);
}

DataTitle* TitleImageManager::getTitle(std::wstring name) {
    const std::string target = narrow(imagesFolder() + L"/" + name + kRecordFile);
    std::error_code ec;
    if (target.empty() || !fs::exists(target, ec))
        return nullptr;
    for (auto& entry : mTitleMap) {
        std::error_code same;
        if (fs::equivalent(target, CommonFunction::wstringToStringType(entry.second->getXmlPath()), same) &&
            !same)
            return entry.second;
    }
    return nullptr;
}

bool TitleImageManager::rename(int id, std::wstring newFolder) {
    DataTitle* title = getTitle(id);
    if (!title)
        return false;
    const std::wstring::size_type slash = newFolder.rfind(L'/');
    const std::wstring newName = slash == std::wstring::npos ? std::wstring() : newFolder.substr(slash + 1);
    if (slash != std::wstring::npos && !PathGuard::checkName(newName))
        return false;
    title->setFolderPath(newFolder);
    title->setXmlPath(newFolder + kRecordFile);
    if (slash == std::wstring::npos)
        return false;
    const std::wstring ext = extensionOf(title->getPath());
    if (ext.empty())
        return false;
    setTitlePath(title, ext, newName);
    title->setName(newName);
    return title->save();
}
