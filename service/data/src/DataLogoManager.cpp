#include "DataLogoManager.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/RenameNoReplace.h>
#include <imaging/ImageResizer.h>
#include <j4sys.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string narrow(const std::wstring& s) {
    return CommonFunction::wstringToStringType(s);
}

// File name of a path (after its last "/"), split at its last ".": name and extension with its dot.
void splitFileName(const std::wstring& path, std::wstring& name, std::wstring& extension) {
    const std::wstring::size_type slash = path.rfind(L'/');
    const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring::size_type dot = file.rfind(L'.');
    name = dot == std::wstring::npos ? file : file.substr(0, dot);
    extension = dot == std::wstring::npos ? std::wstring() : file.substr(dot);
}

const wchar_t* const kPictureBases[] = {L"/original", L"/Hardware", L"/GPURender", L"/Thumbnail"};
// A logo's new pictures are written whole under this prefix and renamed in once all four exist.
const char kNewPrefix[] = ".new.";

bool removeIfPresent(const std::wstring& path) {
    std::error_code ec;
    fs::remove(narrow(path), ec);
    return !ec;
}

} // namespace

DataLogoManager::DataLogoManager() : mImageResizer(new ImageResizer()) {}

DataLogoManager::~DataLogoManager() {
    clearLogoMap();
    delete mImageResizer;
}

void DataLogoManager::clearLogoMap() {
    for (auto& entry : mLogoMap)
        delete entry.second;
    mLogoMap.clear();
}

bool DataLogoManager::initialize(std::wstring logosFolder) {
    clearLogoMap();
    mPending.clear();
    mLogosFolder = std::move(logosFolder);
    try {
        const fs::path root(narrow(mLogosFolder));
        std::error_code ec;
        if (mLogosFolder.empty() || !fs::exists(root, ec))
            return false;
        fs::directory_iterator it(root, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string entryName = it->path().filename().string();
            // Version-control folders of the factory data are no logos.
            if (entryName.find(".svn") != std::string::npos)
                continue;
            std::error_code typeError;
            if (!it->is_directory(typeError))
                continue;
            const std::wstring wideName = CommonFunction::stringToWstring(entryName);
            if (wideName.empty())
                continue; // a name that is not UTF-8 cannot be handed to the panels
            // New pictures a cut left before they were renamed in are no logo's pictures.
            j4sys_remove_write_twins(it->path().c_str(), kNewPrefix, 0);
            DataLogo* logo = new DataLogo();
            logo->load(mLogosFolder + L"/" + wideName);
            add(logo);
        }
        return !ec;
    } catch (...) {
        return false;
    }
}

void DataLogoManager::add(DataLogo* logo) {
    if (!logo)
        return;
    const int id = mLogoMap.empty() ? 1 : mLogoMap.rbegin()->first + 1;
    mLogoMap[id] = logo;
}

int DataLogoManager::newID() const {
    int id = 1;
    while (mLogoMap.count(id))
        ++id;
    return id;
}

DataLogo* DataLogoManager::get(int id) {
    const auto it = mLogoMap.find(id);
    return it == mLogoMap.end() ? nullptr : it->second;
}

DataLogo* DataLogoManager::get(std::wstring folderName) {
    try {
        const fs::path wanted(narrow(mLogosFolder + L"/" + folderName));
        std::error_code ec;
        if (!fs::exists(wanted, ec))
            return nullptr;
        for (auto& entry : mLogoMap) {
            std::error_code same;
            if (fs::equivalent(wanted, fs::path(narrow(entry.second->getPath())), same) && !same)
                return entry.second;
        }
    } catch (...) {
    }
    return nullptr;
}

bool DataLogoManager::checkJPEG(std::wstring extension) {
    const std::string lower = CommonFunction::changeFormatUpperToLower(extension);
    return lower == ".jpeg" || lower == ".jpg" || lower == ".jpe" || lower == ".jfif";
}

std::wstring DataLogoManager::pictureExtension(const std::wstring& extension) {
    return checkJPEG(extension) ? std::wstring(L".png") : extension;
}

int DataLogoManager::isExistLogoName(std::wstring name, std::wstring /*folder*/) {
    // The old pictures of a match stay until the new ones are in place (resizeImages).
    const std::string wanted = CommonFunction::changeFormatUpperToLower(name);
    for (auto& entry : mLogoMap)
        if (CommonFunction::changeFormatUpperToLower(entry.second->getName()) == wanted)
            return entry.first;
    return -1;
}

bool DataLogoManager::setAttribute(DataLogo* logo, std::wstring name, std::wstring folderName,
                                   std::wstring extension) {
    const std::wstring ext = pictureExtension(extension);
    logo->setName(name);
    logo->setImagePath(folderName + L"/Hardware" + ext);
    logo->setMiddlePath(folderName + L"/GPURender" + ext);
    logo->setThumbnailPath(folderName + L"/Thumbnail" + ext);
    logo->setPosX(kDefaultPosX);
    logo->setPosY(kDefaultPosY);
    logo->setWidth(kFullSize);
    logo->setHeight(kFullSize);
    return logo->save();
}

void DataLogoManager::import(std::wstring source, std::wstring& folder, int& id, bool& overwritten) {
    folder.clear();
    id = -1;
    overwritten = false;
    try {
        std::wstring name, extension;
        splitFileName(source, name, extension);
        // The name becomes a folder and the extension part of four file names: each must be one
        // path component (".png" would name the logos folder itself).
        if (!PathGuard::checkName(name) || !PathGuard::checkName(L"Thumbnail" + extension)) {
            LOG_EVENT(std::string("import"), 104, std::string("Logo name refused"), 3);
            return;
        }
        const int existing = isExistLogoName(name, mLogosFolder);
        if (existing < 0) {
            folder = mLogosFolder + L"/" + name;
            CommonFunction::createDirectory(folder);
            if (IXMLLoader* loader = IXMLLoader::getInstance())
                loader->createEmptyXML(narrow(folder + L"/DataLogo.xml"));
            DataLogo* logo = new DataLogo();
            logo->load(folder);
            id = newID();
            mLogoMap[id] = logo;
            setAttribute(logo, name, name, extension);
            return;
        }
        overwritten = true;
        id = existing;
        const std::wstring oldFolder = mLogoMap[existing]->getPath();
        const std::wstring::size_type slash = oldFolder.rfind(L'/');
        if (slash == std::wstring::npos)
            return;
        // The folder takes the letter case of the new file. Nothing changes on disk or in the record
        // before resizeImages has every new picture: a source that cannot be read keeps the old logo.
        folder = oldFolder.substr(0, slash + 1) + name;
        PendingImport pending;
        pending.id = existing;
        pending.oldFolder = oldFolder;
        pending.name = name;
        pending.extension = extension;
        mPending[folder] = pending;
    } catch (...) {
    }
}

bool DataLogoManager::resizeImages(std::wstring source, std::wstring folder) {
    std::optional<PendingImport> pending;
    const auto p = mPending.find(folder);
    if (p != mPending.end()) {
        pending = p->second;
        mPending.erase(p);
        if (!mLogoMap.count(pending->id))
            return false; // the logo was deleted in between
    }
    const std::wstring work = pending ? pending->oldFolder : folder;
    // Only a logo folder receives pictures (a refused import hands out an empty folder).
    const std::wstring::size_type last = work.rfind(L'/');
    if (last == std::wstring::npos || work.substr(0, last) != mLogosFolder ||
        !PathGuard::checkName(work.substr(last + 1)))
        return false;
    std::wstring name, extension;
    splitFileName(source, name, extension);
    const std::wstring ext = pictureExtension(extension);

    // Every picture is written under a temporary name beside its final one and moved into place
    // only when all four exist.
    std::wstring finals[4], temps[4];
    for (int i = 0; i < 4; ++i) {
        finals[i] = work + kPictureBases[i] + ext;
        temps[i] = work + L"/" + CommonFunction::stringToWstring(kNewPrefix) + (kPictureBases[i] + 1) + ext;
    }
    auto dropTemps = [&] {
        for (const auto& t : temps)
            removeIfPresent(t);
    };
    bool ok = mImageResizer->copyImage(source, temps[0]);
    if (!ok) {
        dropTemps();
        return false;
    }
    ok = mImageResizer->createFullSizeLogo(temps[0], temps[1], kFullSize, kFullSize) && ok;
    ok = mImageResizer->resizeLogo(temps[1], temps[2], kMiddleSize, kMiddleSize) && ok;
    ok = mImageResizer->resizeLogoToThumbnail(temps[0], temps[3], kThumbnailWidth, kThumbnailHeight) && ok;
    if (!ok) {
        dropTemps();
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (std::rename(narrow(temps[i]).c_str(), narrow(finals[i]).c_str()) != 0) {
            dropTemps();
            LOG_EVENT(std::string("resizeImages"), 103, "rename failed: " + narrow(finals[i]), 3);
            return false;
        }
    }
    // The new names as durable as the pictures, before the old pictures of another extension go.
    j4sys_sync_folder(narrow(work).c_str());
    if (!pending)
        return true;

    DataLogo* logo = mLogoMap[pending->id];
    // The previous pictures of another extension go now that the new ones are in place.
    const std::wstring oldImage = logo->getImagePath();
    const std::wstring::size_type slash = oldImage.rfind(L'/');
    const std::wstring oldFile = slash == std::wstring::npos ? oldImage : oldImage.substr(slash + 1);
    const std::wstring hardware = L"Hardware";
    if (oldFile.compare(0, hardware.size(), hardware) == 0) {
        const std::wstring oldExt = oldFile.substr(hardware.size());
        if (oldExt != ext && oldExt.find(L'/') == std::wstring::npos) {
            for (const wchar_t* base : kPictureBases) {
                if (!removeIfPresent(work + base + oldExt)) {
                    LOG_EVENT(std::string("resizeImages"), 102, std::string("Boost Remove Error"), 3);
                    break;
                }
            }
        }
    }
    // Letter case of the new name; a folder of exactly that name (the same name, or another logo's
    // folder) is never replaced, and the logo then keeps its folder.
    std::wstring actual = work;
    if (folder != work && renameNoReplace(narrow(work), narrow(folder)) == 0)
        actual = folder;
    const std::wstring::size_type cut = actual.rfind(L'/');
    logo->setPath(actual);
    return setAttribute(logo, pending->name, actual.substr(cut + 1), pending->extension);
}

bool DataLogoManager::deleteLogo(int id) {
    const auto it = mLogoMap.find(id);
    if (it == mLogoMap.end())
        return false;
    delete it->second;
    mLogoMap.erase(it);
    return true;
}

bool DataLogoManager::save() {
    bool ok = true;
    for (auto& entry : mLogoMap)
        ok = entry.second->save() && ok;
    return ok;
}
