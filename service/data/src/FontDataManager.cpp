#include "FontDataManager.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/RenameNoReplace.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string narrow(const std::wstring& s) {
    return CommonFunction::wstringToStringType(s);
}

// Fonts of the system's own font folder are never moved or removed.
const wchar_t kSystemFonts[] = L"/usr/share/fonts";

} // namespace

void FontDataManager::cleanFontMap() {
    for (auto& entry : mFontMap)
        delete entry.second;
    mFontMap.clear();
    mUndo.clear();
}

std::wstring FontDataManager::fontFolder() {
    if (mFontFolder.empty())
        if (IPathManagerEx* paths = IPathManagerEx::getInstance())
            mFontFolder = paths->getFontsPath();
    return mFontFolder;
}

bool FontDataManager::initialize() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    if (!paths)
        return false;
    mFontFolder = paths->getFontsPath();
    return ergodicFontFolder(narrow(mFontFolder));
}

bool FontDataManager::ergodicFontFolder(std::string path) {
    cleanFontMap();
    try {
        std::error_code ec;
        if (path.empty() || !fs::exists(path, ec))
            return false;
        // Fonts left aside by an import that never ended go back when nothing took their place.
        const fs::path aside = fs::path(path) / kAsideFolder;
        for (fs::directory_iterator it(aside, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path back = fs::path(path) / it->path().filename();
            std::error_code there;
            if (!fs::exists(fs::symlink_status(back, there)))
                renameNoReplace(it->path().string(), back.string());
        }
        ec.clear();
        int id = 1;
        fs::directory_iterator it(path, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            if (it->is_directory(typeError))
                continue;
            if (typeError)
                return false;
            const std::wstring name = CommonFunction::stringToWstring(it->path().filename().string());
            if (name.empty())
                continue; // not UTF-8: no name the panels could show
            FontData* font = new FontData();
            font->setName(name);
            font->setFilePath(CommonFunction::stringToWstring(path) + L"/" + name);
            mFontMap[id++] = font;
        }
        return !ec;
    } catch (...) {
        return false;
    }
}

FontData* FontDataManager::getFont(int id) {
    const auto it = mFontMap.find(id);
    return it == mFontMap.end() ? nullptr : it->second;
}

int FontDataManager::getFontNewID() {
    if (mFontMap.empty())
        return 1;
    const int largest = mFontMap.rbegin()->first;
    if (static_cast<int>(mFontMap.size()) == largest)
        return largest + 1;
    int id = 1;
    while (mFontMap.count(id))
        ++id;
    return id;
}

void FontDataManager::import(std::wstring name, std::wstring& folder, int& id, bool& exists) {
    folder = fontFolder();
    id = -1;
    exists = false;
    if (!PathGuard::checkName(name) || name == CommonFunction::stringToWstring(kAsideFolder)) {
        LOG_EVENT(std::string("import"), 104, std::string("Font name refused"), 3);
        return;
    }
    const std::string wanted = CommonFunction::changeFormatUpperToLower(name);
    for (auto& entry : mFontMap) {
        FontData* font = entry.second;
        if (CommonFunction::changeFormatUpperToLower(font->getName()) != wanted)
            continue;
        Undo undo;
        undo.oldName = font->getName();
        undo.oldPath = font->getFilePath();
        if (undo.oldPath.compare(0, sizeof kSystemFonts / sizeof kSystemFonts[0] - 1, kSystemFonts) != 0) {
            // The old font waits beside the folder's files until the new one has been copied.
            const std::wstring asideFolder = folder + L"/" + CommonFunction::stringToWstring(kAsideFolder);
            const std::wstring::size_type slash = undo.oldPath.rfind(L'/');
            const std::wstring target = asideFolder + L"/" + undo.oldPath.substr(slash + 1);
            std::error_code ec;
            fs::create_directory(narrow(asideFolder), ec);
            fs::remove(narrow(target), ec); // a font left there by an earlier import that never ended
            if (renameNoReplace(narrow(undo.oldPath), narrow(target)) == 0)
                undo.movedTo = target;
            else
                LOG_EVENT(std::string("import"), 102, std::string("Boost Remove Error"), 3);
        }
        id = entry.first;
        exists = true;
        font->setName(name);
        font->setFilePath(folder + L"/" + name);
        mUndo[id] = undo;
        return;
    }
    FontData* font = new FontData();
    font->setName(name);
    font->setFilePath(folder + L"/" + name);
    id = getFontNewID();
    mFontMap[id] = font;
    Undo undo;
    undo.added = true;
    mUndo[id] = undo;
}

bool FontDataManager::completeImport(int id, bool copied) {
    const auto u = mUndo.find(id);
    if (u == mUndo.end())
        return false;
    const Undo undo = u->second;
    mUndo.erase(u);
    std::error_code ec;
    if (copied) {
        if (!undo.movedTo.empty() && !fs::remove(narrow(undo.movedTo), ec)) {
            LOG_EVENT(std::string("import"), 102, std::string("Boost Remove Error"), 3);
            return false;
        }
        return true;
    }
    FontData* font = getFont(id);
    if (!font)
        return false;
    bool ok = true;
    // What the failed copy left goes, unless it is the old font itself that could not be moved.
    const std::wstring newPath = font->getFilePath();
    if (undo.added || !undo.movedTo.empty() || newPath != undo.oldPath) {
        fs::remove(narrow(newPath), ec);
        ok = !ec;
    }
    if (!undo.movedTo.empty() && renameNoReplace(narrow(undo.movedTo), narrow(undo.oldPath)) != 0) {
        LOG_EVENT(std::string("import"), 105, "Font not put back: " + narrow(undo.movedTo), 3);
        ok = false;
    }
    if (undo.added) {
        delete font;
        mFontMap.erase(id);
    } else {
        font->setName(undo.oldName);
        font->setFilePath(undo.oldPath);
    }
    return ok;
}
