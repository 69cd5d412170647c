// The back-end's read-only view of the titler's folders: folders with ids from 100000 in steps of
// 10000, the titles of one folder as records (folder id + 1, + 2, ... in the folder's order), and
// one title by its path relative to the title resources folder.
#pragma once

#include "DataTitle.h"

#include <svcdata/INextSceneLinks.h>
#include <svcdata/ITitleResourceManager.h>

#include <map>
#include <string>
#include <vector>

class Archive;
class IPathManagerEx;
class IXMLLoader;

class TitleResourceManager : public ITitleResourceManager, public ITitleLibrary {
public:
    TitleResourceManager() = default;
    ~TitleResourceManager() override;
    TitleResourceManager(const TitleResourceManager&) = delete;
    TitleResourceManager& operator=(const TitleResourceManager&) = delete;

    bool initialize() override;
    std::map<int, tagTitleResourceFolder_t*>* getFolderList() override;
    std::map<int, DataTitle*>* getTitlerList(int folderId) override;
    bool checkImportTitlerFolder(std::wstring) override { return true; }
    int getImportTitlerCount(std::wstring) override { return 0; }
    std::map<int, _tagTitlerFilePath*>* getImportTitlerSourcePath(std::wstring) override {
        return &mImportPathMap;
    }
    bool creatTitlerFolder(std::wstring name, _tagCreatFolderInfo& info) override;
    DataTitle* getTitle(std::wstring relativePath) override;
    bool rename(int folderId, std::wstring newName) override;
    bool deleteFolder(int folderId) override;

    void setMapTitlerFolderPath(std::string folderPath, std::string folderName, int id);
    void getAllTitlerXml(std::vector<Archive*>& archives, std::wstring folder);
    void insertFolderVector(std::vector<Archive*>& archives, int folderId);
    void setProjectData(DataTitle* title, Archive* archive);
    std::string getTitleDetail(Archive* archive);
    std::string filterEnterInDetail(std::string text);
    int getTitleSize(std::wstring a, std::wstring b, std::wstring c, std::wstring d);
    void setTitleTime(DataTitle* title, std::wstring path);
    int getArchive(Archive* archive, std::string path);
    std::string getPath(std::string archivePath, std::string pictureName);
    void getDateInformation(std::wstring path, int& year, int& month, int& day);
    void getTimeInformation(std::wstring path, int& hour, int& minute, int& second);
    void cleanMapTitlerFolderData();
    void cleanMapTitlerFolderPath();

private:
    std::wstring resourcesFolder() const;
    void readFolderTime(tagTitleResourceFolder_t* folder);

    IPathManagerEx* mPathManager = nullptr;
    IXMLLoader* mXMLLoader = nullptr;
    std::map<int, tagTitleResourceFolder_t*> mFolderMap;
    std::map<int, _tagTitlerFilePath*> mImportPathMap;
    std::map<int, DataTitle*> mTitlerMap;
    DataTitle* mScratchTitle = nullptr;
};
