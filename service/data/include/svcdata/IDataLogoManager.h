// The logo library: one record per logo folder below the logos folder, keyed by an id given at
// every start in listing order.
#pragma once

#include <map>
#include <string>

class DataLogo;

class IDataLogoManager {
public:
    virtual ~IDataLogoManager() = default;
    // False when the folder does not exist or could not be listed.
    virtual bool initialize(std::wstring logosFolder) = 0;
    virtual DataLogo* get(int id) = 0;
    // The logo whose folder is the same file-system object as logos folder + "/" + folderName.
    virtual DataLogo* get(std::wstring folderName) = 0;
    // First half of an import: finds or makes the logo of the source's file name. folder receives
    // the logo folder to hand to resizeImages; id -1 and an empty folder when the name is refused.
    virtual void import(std::wstring source, std::wstring& folder, int& id, bool& overwritten) = 0;
    // Second half: writes the copy and the three prepared pictures; true when all four were written.
    virtual bool resizeImages(std::wstring source, std::wstring folder) = 0;
    virtual int getCount() = 0;
    // Drops the record; no file is removed.
    virtual bool deleteLogo(int id) = 0;
    // Saves every record; false when one of them could not be saved.
    virtual bool save() = 0;
    virtual std::map<int, DataLogo*>* getDataLogoList() = 0;
};
