// The per-process data-folder resolver behind IPathManagerEx.
#pragma once

#include <cmnfw/IPathManagerEx.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class PathManagerEx : public IPathManagerEx {
public:
    static PathManagerEx* getInstance();
    static void clearUp();
    ~PathManagerEx() override;

    std::wstring CreateNewFolder(std::wstring parent) override;
    std::wstring getDataPath() override;
    std::wstring getResourcesPath() override;
    std::wstring getTmpPath() override;
    std::wstring getTiltesPath() override;
    std::wstring getLogosPath() override;
    std::wstring getMXFsPath() override;
    std::wstring getVODsPath() override;
    std::wstring getFontsPath() override;
    std::wstring getAudiosPath() override;
    std::wstring getSystemSettingPath() override;
    std::wstring getProjectsPath() override;
    std::wstring getCurrentStatusPath() override;
    std::wstring getTemplatesPath() override;
    std::wstring getProjectPath() override;
    std::wstring getTitlerPath() override;
    std::wstring getStreamKeyPath() override;
    std::wstring getTitleResourcesPath() override;
    std::wstring getTitleImagesPath() override;
    std::wstring getMPMoviesPath() override;
    std::wstring getTitlerTemplatesPath() override;
    std::wstring getMoviesPath();

    // The full folder of a key (created when missing), or empty when the key does not resolve.
    std::wstring getFolderPath(const std::string& key);
    // The base folder, ending with "/", and the path of "PathInfo.xml" in it.
    std::wstring getBasePath() const { return mBasePath; }
    std::wstring getPathInfoFile() const { return mPathInfoFile; }

    // A folder map read whole: each key with the folder it names, relative to the base folder (the first
    // child element of the root by that name, its "path" attribute; none reads as empty, the base folder
    // itself). True only for a regular file of a document's size holding a well-formed document whose
    // every folder is a plain relative path (names of valid UTF-8 joined by "/", none of them "." or ".."
    // or holding a control character); otherwise false and why, in words fit for a log line.
    static bool readFolderMap(const std::string& file, std::map<std::string, std::string>& folders,
                              std::string& reason);

    static std::string get_uuid();
    static std::string char_to_string(unsigned char byte);
    static std::wstring stringToWstring(const std::string& text);
    static std::string wstringToStringType(const std::wstring& text);

private:
    PathManagerEx();
    PathManagerEx(const PathManagerEx&) = delete;
    PathManagerEx& operator=(const PathManagerEx&) = delete;
    void getDefaultPath();
    std::wstring cached(std::wstring& cache, const char* key);

    std::wstring mBasePath;
    std::wstring mPathInfoFile;
    std::wstring mResult;
    std::wstring mData, mTitle, mLogo, mMXF, mVOD, mFont, mAudio, mMovies, mTitleResources, mTitleImages,
        mMPMovies, mTitlerTemplates, mResources, mSystemSetting, mCurrentStatus, mProjects, mTemplates,
        mStreamKey, mTmp, mProject, mTitler;
    // Resolutions and the caches are shared by all threads of the process.
    std::mutex mMutex;
};
