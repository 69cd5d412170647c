// The per-process data-folder resolver behind IPathManagerEx.
#pragma once

#include <cmnfw/IPathManagerEx.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class XMLLoader;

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

    // A loader of its own: resolving a key must not move the shared loader away from the document
    // another caller is working on.
    std::unique_ptr<XMLLoader> mpXmlLoader;
    std::wstring mBasePath;
    std::wstring mPathInfoFile;
    std::wstring mResult;
    std::wstring mData, mTitle, mLogo, mMXF, mVOD, mFont, mAudio, mMovies, mTitleResources, mTitleImages,
        mMPMovies, mTitlerTemplates, mResources, mSystemSetting, mCurrentStatus, mProjects, mTemplates,
        mStreamKey, mTmp, mProject, mTitler;
    // Resolutions and the caches are shared by all threads of the process.
    std::mutex mMutex;
};
