// The title image library: one folder per imported picture below the title images folder, holding
// the picture, its four prepared pictures and its record. Ids are given at every scan.
#pragma once

#include "DataTitle.h"

#include <svcdata/INextSceneLinks.h>
#include <svcdata/ITitleImageManager.h>

#include <map>
#include <optional>
#include <string>

class IPathManagerEx;
class IXMLLoader;
class ImageResizer;

class TitleImageManager : public ITitleImageManager, public ITitleLibrary {
public:
    TitleImageManager() = default;
    ~TitleImageManager() override;
    TitleImageManager(const TitleImageManager&) = delete;
    TitleImageManager& operator=(const TitleImageManager&) = delete;

    bool initialize() override;
    std::map<int, DataTitle*>* getTitleImageList() override { return &mTitleMap; }
    DataTitle* getTitle(int id) override;
    void save() override;
    int getCount() override { return static_cast<int>(mTitleMap.size()); }
    // A picture whose name clashes with a title is only planned here: the old title (pictures,
    // record, folder) stays as it is until resizeImages has written every new picture.
    void import(std::wstring source, std::wstring& folder, int& id, bool& overwritten) override;
    bool deleteTitle(int id) override;
    bool resizeImages(std::wstring source, std::wstring folder) override;
    DataTitle* getTitle(std::wstring name) override;
    bool rename(int id, std::wstring newFolder) override;

    bool loadTitleXml(std::wstring folder, int id);
    bool isExistTitleName(std::wstring name, DataTitle*& found, bool& sameCase);
    int insertMapImage(std::wstring name, std::wstring extension, std::wstring folder, std::wstring xmlPath);
    bool updateTitleData(DataTitle* title, std::wstring extension, std::wstring name);
    void setTitlePath(DataTitle* title, std::wstring extension, std::wstring name);
    void deletePicture(DataTitle* title);
    void cleanMapImageFolderData();

private:
    // An import over an existing title, waiting for its pictures.
    struct PendingImport {
        int id = -1;
        std::wstring oldFolder;
        std::wstring newFolder;
        std::wstring name;
    };

    std::wstring imagesFolder() const;
    bool writePictures(const std::wstring& source, const std::wstring& folder, const std::wstring& prefix,
                       const std::wstring& ext);
    bool replaceTitle(const PendingImport& pending, const std::wstring& source, const std::wstring& ext);

    std::map<int, DataTitle*> mTitleMap;
    IPathManagerEx* mPathManager = nullptr;
    IXMLLoader* mXMLLoader = nullptr;
    ImageResizer* mImageResizer = nullptr;
    std::optional<PendingImport> mPending;
};
