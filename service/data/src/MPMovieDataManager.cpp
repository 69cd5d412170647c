// The clip library.
#include "MPMovieDataManager.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/RenameNoReplace.h>

#include <filesystem>

namespace fs = std::filesystem;

const wchar_t MPMovieDataManager::kClipExtension[] = L".j4m";
const wchar_t MPMovieDataManager::kThumbExtension[] = L".rgb";

namespace {
std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}

// A clip name is one path component, and so is its clip file's name.
bool goodClipName(const std::wstring& name) {
    return PathGuard::checkName(name) && PathGuard::checkName(name + MPMovieDataManager::kClipExtension);
}
} // namespace

// ---- record ----

std::wstring MPMovieData::getClipPath() const {
    return mFilePath + L"/" + mName + MPMovieDataManager::kClipExtension;
}

void MPMovieData::refreshStamp() {
    int32_t h, mi, s, y, mo, d;
    if (!CommonFunction::fileModificationTime(mb(getClipPath()), h, mi, s, y, mo, d))
        return;
    mYear = y;
    mMonth = mo;
    mDay = d;
    mHour = h;
    mMinute = mi;
    mSecond = s;
}

int MPMovieData::getYear() {
    refreshStamp();
    return mYear;
}
int MPMovieData::getMonth() {
    refreshStamp();
    return mMonth;
}
int MPMovieData::getDay() {
    refreshStamp();
    return mDay;
}
int MPMovieData::getHour() {
    refreshStamp();
    return mHour;
}
int MPMovieData::getMinute() {
    refreshStamp();
    return mMinute;
}
int MPMovieData::getSecond() {
    refreshStamp();
    return mSecond;
}
int MPMovieData::getSize() {
    mSize = CommonFunction::getFileSize(getClipPath());
    return mSize;
}

// ---- library ----

MPMovieDataManager::~MPMovieDataManager() {
    cleanMPMovieMap();
}

std::wstring MPMovieDataManager::clipFolder() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    return paths ? paths->getMPMoviesPath() : std::wstring();
}

MPMovieData* MPMovieDataManager::addRecord(int id, const std::wstring& name, const std::wstring& folder) {
    auto* record = new MPMovieData();
    record->setName(name);
    record->setThumbName(name + kThumbExtension);
    record->setFilePath(folder);
    auto placed = mMPMovieMap.emplace(id, record);
    if (!placed.second) {
        delete placed.first->second;
        placed.first->second = record;
    }
    return record;
}

bool MPMovieDataManager::initialize() {
    if (!IPathManagerEx::getInstance())
        return false;
    cleanMPMovieMap();
    return ergodicMPMovieFolder(mb(clipFolder()));
}

bool MPMovieDataManager::ergodicMPMovieFolder(std::string path) {
    try {
        std::error_code ec;
        if (path.empty() || !fs::is_directory(path, ec))
            return false;
        const std::wstring folder = CommonFunction::stringToWstring(path);
        int id = 0;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_directory(typeError))
                continue;
            const std::wstring name = CommonFunction::stringToWstring(it->path().filename().string());
            const std::wstring::size_type dot = name.rfind(L'.');
            if (dot == std::wstring::npos || name.compare(dot, std::wstring::npos, kClipExtension) != 0)
                continue;
            addRecord(++id, name.substr(0, dot), folder);
        }
        return !ec;
    } catch (...) {
        return false;
    }
}

int MPMovieDataManager::getMPMovieNewID() {
    if (mMPMovieMap.empty())
        return 1;
    const int largest = mMPMovieMap.rbegin()->first;
    if (static_cast<size_t>(largest) == mMPMovieMap.size())
        return largest + 1;
    int id = 1;
    while (mMPMovieMap.count(id))
        ++id;
    return id;
}

void MPMovieDataManager::cleanMPMovieMap() {
    for (auto& kv : mMPMovieMap)
        delete kv.second;
    mMPMovieMap.clear();
}

void MPMovieDataManager::import(std::wstring name, std::wstring& folder, int& id, bool& exists) {
    try {
        exists = false;
        if (!goodClipName(name)) {
            id = -1;
            return;
        }
        folder = clipFolder();
        const std::string wanted = CommonFunction::changeFormatUpperToLower(name);
        for (const auto& kv : mMPMovieMap) {
            if (kv.second && CommonFunction::changeFormatUpperToLower(kv.second->getName()) == wanted) {
                id = kv.first;
                exists = true;
                return;
            }
        }
        id = getMPMovieNewID();
        addRecord(id, name, folder);
    } catch (...) {
    }
}

bool MPMovieDataManager::deleteMPMovieData(int id) {
    auto it = mMPMovieMap.find(id);
    if (it == mMPMovieMap.end())
        return false;
    delete it->second;
    mMPMovieMap.erase(it);
    return true;
}

void MPMovieDataManager::renameMPMovieData(int id, std::wstring newName) {
    try {
        MPMovieData* record = getMPMovie(id);
        if (!record || !goodClipName(newName))
            return;
        const std::wstring folder = clipFolder();
        const std::wstring oldName = record->getName();
        if (folder.empty())
            return;
        const std::wstring oldClip = folder + L"/" + oldName + kClipExtension;
        const std::wstring newClip = folder + L"/" + newName + kClipExtension;
        if (renameNoReplace(oldClip, newClip) != 0)
            return;
        if (renameNoReplace(folder + L"/" + oldName + kThumbExtension,
                            folder + L"/" + newName + kThumbExtension) != 0) {
            // The clip goes back under its old name, so the record still names what is on disk.
            renameNoReplace(newClip, oldClip);
            return;
        }
        record->setName(newName);
        record->setThumbName(newName + kThumbExtension);
    } catch (...) {
    }
}

MPMovieData* MPMovieDataManager::getMPMovie(int id) {
    auto it = mMPMovieMap.find(id);
    return it == mMPMovieMap.end() ? nullptr : it->second;
}
