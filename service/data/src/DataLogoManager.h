// The logo library: one DataLogo per folder below the logos folder, and the import of a picture
// into a logo folder with its prepared pictures.
#pragma once

#include "DataLogo.h"
#include <svcdata/IDataLogoManager.h>
#include <svcdata/INextSceneLinks.h>

#include <map>
#include <string>

class ImageResizer;

class DataLogoManager : public IDataLogoManager, public ILogoLibrary {
public:
    DataLogoManager();
    ~DataLogoManager() override;
    DataLogoManager(const DataLogoManager&) = delete;
    DataLogoManager& operator=(const DataLogoManager&) = delete;

    bool initialize(std::wstring logosFolder) override;
    DataLogo* get(int id) override;
    // Also the live scene state's lookup of a logo by its folder name.
    DataLogo* get(std::wstring folderName) override;
    void import(std::wstring source, std::wstring& folder, int& id, bool& overwritten) override;
    bool resizeImages(std::wstring source, std::wstring folder) override;
    int getCount() override { return static_cast<int>(mLogoMap.size()); }
    bool deleteLogo(int id) override;
    bool save() override;
    std::map<int, DataLogo*>* getDataLogoList() override { return &mLogoMap; }

    // Takes ownership and gives the highest id in use plus one.
    void add(DataLogo* logo);
    // Name, default position and size, and the three picture paths below folderName; then saves.
    bool setAttribute(DataLogo* logo, std::wstring name, std::wstring folderName, std::wstring extension);
    // Id of the first logo (in id order) whose name equals name in any letter case; -1 for none.
    int isExistLogoName(std::wstring name, std::wstring folder);
    // ".jpeg", ".jpg", ".jpe" or ".jfif" in any letter case.
    bool checkJPEG(std::wstring extension);
    void clearLogoMap();

    static constexpr float kDefaultPosX = 13.325f;
    static constexpr float kDefaultPosY = 6.32494f;
    static constexpr int kFullSize = 320;
    static constexpr int kMiddleSize = 160;
    static constexpr int kThumbnailWidth = 240;
    static constexpr int kThumbnailHeight = 135;

private:
    // An import over an existing logo, carried out by resizeImages once every new picture exists.
    struct PendingImport {
        int id = -1;
        std::wstring oldFolder;
        std::wstring name;
        std::wstring extension;
    };
    // The picture extension of a source extension: ".png" for JPEG files.
    std::wstring pictureExtension(const std::wstring& extension);
    int newID() const;

    std::map<int, DataLogo*> mLogoMap;
    ImageResizer* mImageResizer = nullptr;
    std::wstring mLogosFolder;
    // By the folder import handed out.
    std::map<std::wstring, PendingImport> mPending;
};
