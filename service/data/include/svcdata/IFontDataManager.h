// The font library: every file of the user font folder, rebuilt from the folder at every start.
#pragma once

#include <map>
#include <string>

class FontData;

class IFontDataManager {
public:
    virtual ~IFontDataManager() = default;
    virtual bool initialize() = 0;
    // Prepares the library for a font file called name that the caller then copies into folder. A
    // listed font of the same name (letters A-Z in any case) takes the new name and keeps its id
    // (exists true); its file is moved aside until completeImport. id -1 when the name is refused.
    virtual void import(std::wstring name, std::wstring& folder, int& id, bool& exists) = 0;
    virtual std::map<int, FontData*>* getFontDataList() = 0;
    virtual FontData* getFont(int id) = 0;
    // Called after the caller's copy for the id import gave: after a successful copy the moved-aside
    // font is removed; after a failed one the partial copy goes and the old font and its record come
    // back (a new record is dropped). False when something could not be put right.
    virtual bool completeImport(int id, bool copied) = 0;
};
