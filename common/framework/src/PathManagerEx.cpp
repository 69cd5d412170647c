// Data-folder resolver: keys of "PathInfo.xml" to folders under <data root>/defaultuser/.
#include <cmnfw/PathManagerEx.h>

#include <cmnfw/Singleton.h>
#include <cmnfw/StoredDocument.h>
#include <cmnfw/Utf8.h>
#include <j4sys.h>
#include <tinyxml.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <uuid/uuid.h>

namespace {
LazySingleton<PathManagerEx> gPathManager;

// A root of any length, as the library reports it; empty when the library has none.
std::string libraryRoot(ssize_t (*get)(char*, size_t)) {
    ssize_t n = get(nullptr, 0);
    if (n <= 0)
        return std::string();
    std::string value(static_cast<size_t>(n) + 1, '\0');
    if (get(&value[0], value.size()) != n)
        return std::string();
    value.resize(static_cast<size_t>(n));
    return value;
}
} // namespace

PathManagerEx::PathManagerEx() {
    getDefaultPath();
}
PathManagerEx::~PathManagerEx() = default;

PathManagerEx* PathManagerEx::getInstance() {
    return gPathManager.get([] { return new PathManagerEx(); });
}

void PathManagerEx::clearUp() {
    gPathManager.reset();
}

IPathManagerEx* IPathManagerEx::getInstance() {
    return PathManagerEx::getInstance();
}
void IPathManagerEx::clearUp() {
    PathManagerEx::clearUp();
}

void PathManagerEx::getDefaultPath() {
    std::string data = libraryRoot(j4sys_getenv_qv_data);
    std::string root = libraryRoot(j4sys_getenv_qv_root);
    // With the installation root "/" the data root reads "//orvanta".
    if (root.size() == 1 && !data.empty())
        data.erase(0, 1);
    mBasePath = stringToWstring(data) + L"/" + L"defaultuser" + L"/";
    mPathInfoFile = mBasePath + L"PathInfo.xml";
}

namespace {
// A folder the map may name: empty (the base folder), or names joined by "/", each valid UTF-8 without a
// control character and neither "." nor "..".
bool plainRelative(const std::string& folder) {
    std::wstring wide;
    if (!utf8::s2ws(folder, wide))
        return false;
    if (folder.empty())
        return true;
    size_t from = 0;
    for (;;) {
        const size_t slash = folder.find('/', from);
        const std::string name =
            folder.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (name.empty() || name == "." || name == "..")
            return false;
        for (unsigned char c : name)
            if (c < 0x20 || c == 0x7f)
                return false;
        if (slash == std::string::npos)
            return true;
        from = slash + 1;
    }
}
} // namespace

bool PathManagerEx::readFolderMap(const std::string& file, std::map<std::string, std::string>& folders,
                                  std::string& reason) {
    folders.clear();
    TiXmlDocument doc;
    if (!loadStoredDocument(doc, file, reason))
        return false;
    const TiXmlElement* root = doc.FirstChildElement();
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* path = e->Attribute("path");
        const std::string folder = path ? path : "";
        if (!plainRelative(folder)) {
            reason = "the folder of " + e->ValueStr() + " is not a plain relative path";
            folders.clear();
            return false;
        }
        folders.emplace(e->ValueStr(), folder); // of several elements of a name, the first counts
    }
    return true;
}

std::wstring PathManagerEx::getFolderPath(const std::string& key) {
    mResult.clear();
    try {
        // Read whole at every resolution: a map that does not read (damaged, or not yet put in place by
        // the back-end's start) resolves nothing, and is read again at the next call.
        std::string file, reason;
        std::map<std::string, std::string> folders;
        if (!utf8::ws2s(mPathInfoFile, file) || !readFolderMap(file, folders, reason))
            return mResult;
        const auto found = folders.find(key);
        if (found == folders.end())
            return mResult;
        std::wstring relative;
        if (!utf8::s2ws(found->second, relative))
            return mResult;
        mResult = mBasePath + relative;
        std::string folder;
        if (utf8::ws2s(mResult, folder)) {
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(folder, ec)))
                std::filesystem::create_directories(folder, ec);
        }
    } catch (...) {
    }
    return mResult;
}

std::wstring PathManagerEx::cached(std::wstring& cache, const char* key) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (cache.empty())
        cache = getFolderPath(key);
    return cache;
}

std::wstring PathManagerEx::getDataPath() {
    return cached(mData, "Data");
}
std::wstring PathManagerEx::getResourcesPath() {
    return cached(mResources, "Resource");
}
std::wstring PathManagerEx::getTmpPath() {
    return cached(mTmp, "tmp");
}
std::wstring PathManagerEx::getTiltesPath() {
    return cached(mTitle, "Title");
}
std::wstring PathManagerEx::getLogosPath() {
    return cached(mLogo, "Logo");
}
std::wstring PathManagerEx::getMXFsPath() {
    return cached(mMXF, "MXF");
}
std::wstring PathManagerEx::getVODsPath() {
    return cached(mVOD, "VOD");
}
std::wstring PathManagerEx::getFontsPath() {
    return cached(mFont, "Font");
}
std::wstring PathManagerEx::getAudiosPath() {
    return cached(mAudio, "Audio");
}
std::wstring PathManagerEx::getSystemSettingPath() {
    return cached(mSystemSetting, "SystemSetting");
}
std::wstring PathManagerEx::getProjectsPath() {
    return cached(mProjects, "Projects");
}
std::wstring PathManagerEx::getCurrentStatusPath() {
    return cached(mCurrentStatus, "CurrentStatus");
}
std::wstring PathManagerEx::getTemplatesPath() {
    return cached(mTemplates, "Template");
}
std::wstring PathManagerEx::getProjectPath() {
    return cached(mProject, "Project");
}
std::wstring PathManagerEx::getTitlerPath() {
    return cached(mTitler, "Titler");
}
std::wstring PathManagerEx::getStreamKeyPath() {
    return cached(mStreamKey, "StreamKey");
}
std::wstring PathManagerEx::getTitleResourcesPath() {
    return cached(mTitleResources, "TitleResource");
}
std::wstring PathManagerEx::getTitleImagesPath() {
    return cached(mTitleImages, "TitleImage");
}
std::wstring PathManagerEx::getMPMoviesPath() {
    return cached(mMPMovies, "Movie");
}
std::wstring PathManagerEx::getTitlerTemplatesPath() {
    return cached(mTitlerTemplates, "TitlerTemplate");
}
std::wstring PathManagerEx::getMoviesPath() {
    return cached(mMovies, "Movie");
}

std::wstring PathManagerEx::CreateNewFolder(std::wstring parent) {
    std::wstring name = stringToWstring(get_uuid());
    if (parent.empty())
        return std::wstring();
    if (parent.back() != L'/')
        parent += L'/';
    std::string folder;
    if (!utf8::ws2s(parent + name, folder))
        return std::wstring();
    if (mkdir(folder.c_str(), 0777) != 0)
        return std::wstring();
    return name;
}

std::string PathManagerEx::char_to_string(unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[byte >> 4], digits[byte & 0x0F]};
}

std::string PathManagerEx::get_uuid() {
    uuid_t id;
    uuid_generate(id);
    std::string out;
    for (unsigned char b : id)
        out += char_to_string(b);
    return out;
}

std::wstring PathManagerEx::stringToWstring(const std::string& text) {
    return utf8::s2wsOrReplace(text);
}
std::string PathManagerEx::wstringToStringType(const std::wstring& text) {
    return utf8::ws2sOrReplace(text);
}
