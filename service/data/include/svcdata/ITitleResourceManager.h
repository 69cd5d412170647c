// The back-end's read-only view of the titler's folders below the title resources folder: folders
// with ids and dates, the titles of one folder as title records, one title by its path.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class DataTitle;

// One titler folder; date and time of its last change, -1 when they cannot be read.
struct tagTitleResourceFolder_t {
    std::wstring name;
    std::wstring path;
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
    int32_t hour = -1;
    int32_t minute = -1;
    int32_t second = -1;
};

// Titler folder creation and import requests: the back-end answers them with fixed results.
struct _tagCreatFolderInfo {
    int32_t iResult = 0;
    std::wstring wstrName;
};

struct _tagTitlerFilePath {
    std::wstring wstrPath;
};

class ITitleResourceManager {
public:
    virtual ~ITitleResourceManager() = default;
    virtual bool initialize() = 0;
    // The manager's own map, dates read again.
    virtual std::map<int, tagTitleResourceFolder_t*>* getFolderList() = 0;
    // The manager's own map, refilled on every call (the previous records are deleted); null for an
    // unknown folder id.
    virtual std::map<int, DataTitle*>* getTitlerList(int folderId) = 0;
    virtual bool checkImportTitlerFolder(std::wstring path) = 0;
    virtual int getImportTitlerCount(std::wstring path) = 0;
    virtual std::map<int, _tagTitlerFilePath*>* getImportTitlerSourcePath(std::wstring path) = 0;
    virtual bool creatTitlerFolder(std::wstring name, _tagCreatFolderInfo& info) = 0;
    // One record, reused by every call; null when the title file cannot be read.
    virtual DataTitle* getTitle(std::wstring relativePath) = 0;
    // False when the id is unknown, the name is refused or nothing was renamed.
    virtual bool rename(int folderId, std::wstring newName) = 0;
    // Forgets the folder; removes no file.
    virtual bool deleteFolder(int folderId) = 0;
};
