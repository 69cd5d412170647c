// The title image library: imported pictures keyed as titles, one folder each below the title images
// folder. An import is import() with the picture file, then resizeImages() with the same file and the
// folder import() gave; the record is then getTitle(id).
#pragma once

#include <map>
#include <string>

class DataTitle;

class ITitleImageManager {
public:
    virtual ~ITitleImageManager() = default;
    virtual bool initialize() = 0;
    // The library itself, keyed by id.
    virtual std::map<int, DataTitle*>* getTitleImageList() = 0;
    virtual DataTitle* getTitle(int id) = 0;
    virtual void save() = 0;
    virtual int getCount() = 0;
    // Only the file name of source is used. A name that cannot be a folder name gives id -1 and an
    // empty folder.
    virtual void import(std::wstring source, std::wstring& folder, int& id, bool& overwritten) = 0;
    virtual bool deleteTitle(int id) = 0;
    virtual bool resizeImages(std::wstring source, std::wstring folder) = 0;
    // The title whose record file is the same file as <title images>/name/DataTitle.xml.
    virtual DataTitle* getTitle(std::wstring name) = 0;
    // The folder was renamed on disk already: the record follows it.
    virtual bool rename(int id, std::wstring newFolder) = 0;
};
