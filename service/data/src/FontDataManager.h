// The font library: every file of the user font folder. A font that an import replaces is moved
// into the folder's ".replaced" sub-folder until the caller's copy of the new file has ended.
#pragma once

#include "FontData.h"
#include <svcdata/IFontDataManager.h>

#include <map>
#include <string>

class FontDataManager : public IFontDataManager {
public:
    FontDataManager() = default;
    ~FontDataManager() override { cleanFontMap(); }
    FontDataManager(const FontDataManager&) = delete;
    FontDataManager& operator=(const FontDataManager&) = delete;

    bool initialize() override;
    void import(std::wstring name, std::wstring& folder, int& id, bool& exists) override;
    std::map<int, FontData*>* getFontDataList() override { return &mFontMap; }
    FontData* getFont(int id) override;
    bool completeImport(int id, bool copied) override;

    // The folder scan: every entry that is not a folder, ids from 1 in listing order.
    bool ergodicFontFolder(std::string path);
    int getFontNewID();
    void cleanFontMap();

    // Where replaced fonts wait for the end of the copy; the scan skips it as a folder.
    static constexpr char kAsideFolder[] = ".replaced";

private:
    // What an import changed, to be kept or undone by completeImport.
    struct Undo {
        bool added = false;   // the import made a new record
        std::wstring oldName; // the replaced record's name and file
        std::wstring oldPath;
        std::wstring movedTo; // where the replaced file waits; empty when it was not moved
    };
    std::wstring fontFolder();

    std::map<int, FontData*> mFontMap;
    std::wstring mFontFolder;
    std::map<int, Undo> mUndo;
};
