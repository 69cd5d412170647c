// Data folders by key: the base folder is <data root>/defaultuser/, and its "PathInfo.xml" maps each
// key to a folder relative to it. A folder is created when its key is first resolved.
#pragma once

#include <string>

class IPathManagerEx {
public:
    virtual std::wstring CreateNewFolder(std::wstring parent) = 0;
    virtual std::wstring getDataPath() = 0;
    virtual std::wstring getResourcesPath() = 0;
    virtual std::wstring getTmpPath() = 0;
    virtual std::wstring getTiltesPath() = 0;
    virtual std::wstring getLogosPath() = 0;
    virtual std::wstring getMXFsPath() = 0;
    virtual std::wstring getVODsPath() = 0;
    virtual std::wstring getFontsPath() = 0;
    virtual std::wstring getAudiosPath() = 0;
    virtual std::wstring getSystemSettingPath() = 0;
    virtual std::wstring getProjectsPath() = 0;
    virtual std::wstring getCurrentStatusPath() = 0;
    virtual std::wstring getTemplatesPath() = 0;
    virtual std::wstring getProjectPath() = 0;
    virtual std::wstring getTitlerPath() = 0;
    virtual std::wstring getStreamKeyPath() = 0;
    virtual std::wstring getTitleResourcesPath() = 0;
    virtual std::wstring getTitleImagesPath() = 0;
    virtual std::wstring getMPMoviesPath() = 0;
    virtual std::wstring getTitlerTemplatesPath() = 0;
    virtual ~IPathManagerEx() = default;

    static IPathManagerEx* getInstance();
    static void clearUp();
};
