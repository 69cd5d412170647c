#include "UserTemplateFileManager.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/RenameNoReplace.h>
#include <imaging/ImageResizer.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;
using FileManagerDefine::_tagFileInfo;

namespace {

constexpr int kInformation = 6;
constexpr int kError = 3;

void log(int code, const std::string& text, int level = kError) {
    LOG_EVENT(std::string("UserTemplate"), code, text, level);
}

std::string narrow(const std::wstring& s) {
    return CommonFunction::wstringToStringType(s);
}
std::wstring wide(const std::string& s) {
    return CommonFunction::stringToWstring(s);
}

// The file name of a path (after its last "/").
std::wstring fileNameOf(const std::wstring& path) {
    const std::wstring::size_type slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
// Everything before the last "/" (empty without one).
std::wstring parentOf(const std::wstring& path) {
    const std::wstring::size_type slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
// The last dot-suffix of a file name, dot included (empty without one).
std::wstring suffixOf(const std::wstring& fileName) {
    const std::wstring::size_type dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : fileName.substr(dot);
}

bool present(const std::wstring& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(narrow(path), ec));
}

// Folders an import builds beside the templates; what a crash leaves of them goes at the next scan.
const char kNewPrefix[] = ".template-new-";
const char kOldPrefix[] = ".template-old-";

// A fresh, uniquely named folder in root; empty on failure.
std::wstring makeWorkFolder(const std::wstring& root, const char* prefix) {
    std::string pattern = narrow(root) + "/" + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return std::wstring();
    chmod(pattern.c_str(), 0755);
    return wide(pattern);
}

} // namespace

UserTemplateFileManager::~UserTemplateFileManager() {
    clearList();
    delete mImageResizer;
}

void UserTemplateFileManager::clearList() {
    for (auto& entry : mUserTemplateDataList)
        delete entry.second;
    mUserTemplateDataList.clear();
}

ImageResizer* UserTemplateFileManager::resizer() {
    if (!mImageResizer)
        mImageResizer = new ImageResizer();
    return mImageResizer;
}

std::wstring UserTemplateFileManager::templateRoot() {
    if (!mPathManager)
        mPathManager = IPathManagerEx::getInstance();
    return mPathManager ? mPathManager->getTitlerTemplatesPath() : std::wstring();
}

std::wstring UserTemplateFileManager::withoutLastSuffix(const std::wstring& name) {
    const std::wstring::size_type dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

bool UserTemplateFileManager::initialize() {
    log(100, "UserTemplateFileManager::initialize Enter", kInformation);
    mPathManager = IPathManagerEx::getInstance();
    if (!mPathManager) {
        log(400, "UserTemplateFileManager::initialize PathManagerEx fail");
        return false;
    }
    mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader) {
        log(401, "UserTemplateFileManager::initialize XMLLoader fail");
        return false;
    }
    resizer();
    if (!searchFolderAndMakeFileList(mPathManager->getTitlerTemplatesPath())) {
        log(402, "UserTemplateFileManager::initialize searchFolderAndMakeFileList fail");
        return false;
    }
    log(101, "UserTemplateFileManager::initialize success", kInformation);
    return true;
}

bool UserTemplateFileManager::searchFolderAndMakeFileList(std::wstring root) {
    const std::string rootPath = narrow(root);
    std::error_code ec;
    if (root.empty() || !fs::exists(rootPath, ec)) {
        fs::create_directories(rootPath, ec);
        if (root.empty() || !fs::exists(rootPath, ec)) {
            log(405, "UserTemplateFileManager::searchFolderAndMakeFileList Can't Make UserTemplate Folder");
            return false;
        }
    }
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(rootPath)) {
            if (!entry.is_directory())
                continue;
            const std::string name = entry.path().filename().string();
            if (name.rfind(kNewPrefix, 0) == 0 || name.rfind(kOldPrefix, 0) == 0) {
                PathGuard::removeTreeWithin(rootPath, entry.path().string());
                continue;
            }
            const std::wstring folder = root + L"/" + wide(name);
            if (wide(name).empty() || !comfirmUserTemplateFile(folder))
                continue;
            _tagFileInfo* info = makeTagFileInfoByFolderPath(folder);
            mUserTemplateDataList[mNextID++] = info;
        }
        return true;
    } catch (...) {
        log(406, "UserTemplateFileManager::searchFolderAndMakeFileList Exception Error");
        return false;
    }
}

std::wstring UserTemplateFileManager::getFileExtension(std::wstring folder) {
    std::error_code ec;
    for (fs::directory_iterator it(narrow(folder), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::wstring name = wide(it->path().filename().string());
        if (name != TITLER_XML)
            return wide(it->path().extension().string());
    }
    log(412, "UserTemplateFileManager::getFileExtension file not found.");
    return std::wstring();
}

bool UserTemplateFileManager::comfirmUserTemplateFile(std::wstring folder) {
    if (!present(folder) || !present(folder + L"/" + TITLER_XML))
        return false;
    const std::wstring ext = getFileExtension(folder);
    return present(folder + L"/" + TITLER_240 + ext) && present(folder + L"/" + TITLER_1280 + ext) &&
           present(folder + L"/" + TITLER_1920 + ext);
}

int UserTemplateFileManager::getDirectorySize(std::wstring folder) {
    uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(narrow(folder)))
        bytes += fs::file_size(entry.path()); // a sub-folder throws: no template holds one
    return static_cast<int>(bytes / SIZE_DISPLAY_ADJUST);
}

bool UserTemplateFileManager::setTimeInformation(std::wstring path, _tagFileInfo& info) {
    struct stat st;
    if (stat(narrow(path).c_str(), &st) != 0) {
        log(411, "UserTemplateFileManager::setTimeInformation exception error");
        return false;
    }
    struct tm local;
    if (!localtime_r(&st.st_mtime, &local)) {
        log(410, "UserTemplateFileManager::setTimeInformation Can't got localtime");
        return false;
    }
    info.iYear = local.tm_year + GREENWICHTIME_YEARSTART;
    info.iMonth = local.tm_mon + GREENWICHTIME_MONTHSTART;
    info.iDay = local.tm_mday;
    info.iHour = local.tm_hour;
    info.iMinute = local.tm_min;
    info.iSecond = local.tm_sec;
    return true;
}

_tagFileInfo* UserTemplateFileManager::makeTagFileInfoByFolderPath(std::wstring folder) {
    auto info = std::make_unique<_tagFileInfo>();
    const std::wstring ext = getFileExtension(folder);
    info->iID = mNextID;
    info->iParentID = -1;
    info->wstrName = withoutLastSuffix(fileNameOf(folder));
    info->wstrFilePath = folder + L"/" + TITLER_1920 + ext;
    info->wstrThumbnailPath = folder + L"/" + TITLER_240 + ext;
    info->iSize = getDirectorySize(folder);
    info->bIsFolder = false;
    setTimeInformation(info->wstrFilePath, *info);
    info->iHeight = 0;
    info->iWidth = 0;
    return info.release();
}

int UserTemplateFileManager::searchID(std::wstring name) {
    for (auto& entry : mUserTemplateDataList)
        if (entry.second->wstrName == name)
            return entry.first;
    log(413, "UserTemplateFileManager::searchID TitlerTemplate folder is wrong");
    return DONT_OVERWRITE_ID;
}

bool UserTemplateFileManager::addTitlerTemplateData(std::wstring folderPath) {
    try {
        if (!comfirmUserTemplateFile(folderPath))
            return false;
        _tagFileInfo* info = makeTagFileInfoByFolderPath(folderPath);
        mUserTemplateDataList[mNextID++] = info;
        return true;
    } catch (...) {
        return false;
    }
}

bool UserTemplateFileManager::deleteTitlerTemplateData(int id) {
    const auto it = mUserTemplateDataList.find(id);
    if (it == mUserTemplateDataList.end())
        return false;
    delete it->second;
    mUserTemplateDataList.erase(it);
    return true;
}

bool UserTemplateFileManager::deleteTitlerTemplateData(std::wstring pathInFolder) {
    const std::wstring name = withoutLastSuffix(fileNameOf(parentOf(pathInFolder)));
    for (auto& entry : mUserTemplateDataList)
        if (entry.second->wstrName == name) {
            IUserTemplateFileManager* self = this;
            return self->deleteTitlerTemplateData(entry.first);
        }
    return false;
}

bool UserTemplateFileManager::existTitlerTemplateData(std::wstring pathInFolder) {
    const std::wstring folder = parentOf(pathInFolder);
    return !folder.empty() && present(folder);
}

_tagFileInfo* UserTemplateFileManager::importUserTemplate(std::wstring picturePath,
                                                          std::wstring destinationFolder) {
    const std::wstring root = destinationFolder.empty() ? templateRoot() : destinationFolder;
    const std::wstring fileName = fileNameOf(picturePath);
    const std::wstring name = withoutLastSuffix(fileName);
    const std::wstring ext = suffixOf(fileName);
    // The name becomes a folder beside the other templates and the extension part of its picture
    // names: ".png" would name the template root itself.
    if (root.empty() || !PathGuard::checkName(name) || !PathGuard::checkName(fileName) ||
        !PathGuard::checkName(std::wstring(TITLER_1920) + ext)) {
        log(414, "UserTemplateFileManager::importUserTemplate name refused");
        return nullptr;
    }
    const std::wstring folder = root + L"/" + name;
    std::wstring work;
    try {
        const int noted = present(folder) ? searchID(name) : DONT_OVERWRITE_ID;

        // The new template is built beside the old one and swapped in only when complete.
        work = makeWorkFolder(root, kNewPrefix);
        if (work.empty()) {
            log(404, "UserTemplateFileManager::importUserTemplate Can't make destination folder");
            return nullptr;
        }
        auto dropWork = [&] {
            if (!work.empty())
                PathGuard::removeTreeWithin(root, work);
        };
        const std::wstring copied = work + L"/" + fileName;
        std::error_code ec;
        if (!fs::copy_file(narrow(picturePath), narrow(copied), fs::copy_options::none, ec) || ec) {
            log(409, "UserTemplateFileManager::fileCopy copy_file exception");
            log(403, "UserTemplateFileManager::importUserTemplate Couldn't copy file");
            dropWork();
            return nullptr;
        }
        std::unique_ptr<_tagFileInfo> info(new _tagFileInfo());
        if (!setTimeInformation(copied, *info)) {
            log(402, "UserTemplateFileManager::importUserTemplate setTimeInformation fail");
            dropWork();
            return info.release();
        }
        info->wstrName = name;
        // A picture that cannot be decoded renders nothing (the resizer would draw an empty canvas).
        const bool decodable = resizer()->isAvailableImage(copied);
        const bool pgm =
            decodable && resizer()->resizeImageForTitlerTemplate(copied, work + L"/" + TITLER_1920 + ext,
                                                                 RESIZE_PGM_WIDTH, RESIZE_PGM_HEIGHT);
        if (!pgm)
            log(407, "UserTemplateFileManager::resizeImageWithCopy resizeImage fail");
        const bool edit =
            decodable && resizer()->resizeImageForTitlerTemplate(copied, work + L"/" + TITLER_1280 + ext,
                                                                 RESIZE_EDIT_WIDTH, RESIZE_EDIT_HEIGHT);
        if (!edit)
            log(407, "UserTemplateFileManager::resizeImageWithCopy resizeImage fail");
        const bool thumb =
            decodable && resizer()->resizeImageToThumbnailForTitlerTemplate(
                             copied, work + L"/" + TITLER_240 + ext, RESIZE_THUMB_WIDTH, RESIZE_THUMB_HEIGHT);
        if (!thumb)
            log(408, "UserTemplateFileManager::resizeImageToThumbnailWithCopy resizeImage fail");
        info->bIsFolder = false;
        if (!(pgm && edit && thumb)) {
            // Incomplete: the old template (if any) stays; the record is the caller's, with no paths.
            dropWork();
            return info.release();
        }
        info->iSize = getDirectorySize(work);

        std::wstring aside;
        if (present(folder)) {
            aside = makeWorkFolder(root, kOldPrefix);
            if (aside.empty() || renameNoReplace(narrow(folder), narrow(aside + L"/old")) != 0) {
                log(404, "UserTemplateFileManager::importUserTemplate Can't make destination folder");
                if (!aside.empty())
                    PathGuard::removeTreeWithin(root, aside);
                dropWork();
                return nullptr;
            }
        }
        if (renameNoReplace(narrow(work), narrow(folder)) != 0) {
            log(404, "UserTemplateFileManager::importUserTemplate Can't make destination folder");
            if (!aside.empty()) {
                renameNoReplace(narrow(aside + L"/old"), narrow(folder));
                PathGuard::removeTreeWithin(root, aside);
            }
            dropWork();
            return nullptr;
        }
        work.clear();
        if (!aside.empty())
            PathGuard::removeTreeWithin(root, aside);

        info->wstrFilePath = folder + L"/" + TITLER_1920 + ext;
        info->wstrThumbnailPath = folder + L"/" + TITLER_240 + ext;
        if (noted == DONT_OVERWRITE_ID) {
            info->iID = mNextID;
            mUserTemplateDataList[mNextID++] = info.get();
        } else {
            info->iID = noted; // the list keeps its earlier record of the template
        }
        return info.release();
    } catch (...) {
        log(406, "UserTemplateFileManager::importUserTemplate Exception Error");
        if (!work.empty())
            PathGuard::removeTreeWithin(root, work);
        return nullptr;
    }
}

bool UserTemplateFileManager::renameTitlerTemplateData(int id, std::wstring newName) {
    const auto it = mUserTemplateDataList.find(id);
    if (it == mUserTemplateDataList.end())
        return false;
    _tagFileInfo* info = it->second;
    try {
        const std::wstring ext = suffixOf(fileNameOf(info->wstrFilePath));
        if (!PathGuard::checkName(newName) || !PathGuard::checkName(newName + ext)) {
            log(414, "UserTemplateFileManager::renameTitlerTemplateData name refused");
            return false;
        }
        const std::wstring folder = parentOf(info->wstrFilePath);
        const std::wstring parent = parentOf(folder);
        if (folder.empty() || parent.empty())
            return false;
        const std::wstring oldName = withoutLastSuffix(fileNameOf(folder));
        const std::wstring newFolder = parent + L"/" + newName;

        const std::wstring picture = folder + L"/" + oldName + ext;
        const std::wstring renamedPicture = folder + L"/" + newName + ext;
        const bool hasPicture = present(picture);
        if (hasPicture && renameNoReplace(narrow(picture), narrow(renamedPicture)) != 0)
            return false;
        if (renameNoReplace(narrow(folder), narrow(newFolder)) != 0) {
            if (hasPicture)
                renameNoReplace(narrow(renamedPicture), narrow(picture));
            return false;
        }
        info->wstrName = newName;
        info->wstrFilePath = newFolder + L"/" + fileNameOf(info->wstrFilePath);
        info->wstrThumbnailPath = newFolder + L"/" + fileNameOf(info->wstrThumbnailPath);
        return true;
    } catch (...) {
        return false;
    }
}
