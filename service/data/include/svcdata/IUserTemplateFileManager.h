// The user titler templates: one folder per template below the titler-template folder, listed as
// file-list records keyed by ids that are never reused while the process runs.
#pragma once

#include <payload/FileManagerDefine.h>

#include <map>
#include <string>

class IUserTemplateFileManager {
public:
    virtual ~IUserTemplateFileManager() = default;
    virtual bool initialize() = 0;
    // Makes a template folder from one picture. Null when the name is refused or the folder or copy
    // could not be made. A record that is in the list belongs to the list; any other returned record
    // belongs to the caller.
    virtual FileManagerDefine::_tagFileInfo* importUserTemplate(std::wstring picturePath,
                                                                std::wstring destinationFolder) = 0;
    virtual std::map<int, FileManagerDefine::_tagFileInfo*>* getUserTemplateDataList() = 0;
    virtual bool addTitlerTemplateData(std::wstring folderPath) = 0;
    virtual bool deleteTitlerTemplateData(int id) = 0;
    virtual bool deleteTitlerTemplateData(std::wstring pathInFolder) = 0;
    virtual bool renameTitlerTemplateData(int id, std::wstring newName) = 0;
    virtual bool existTitlerTemplateData(std::wstring pathInFolder) = 0;
    virtual int getTitlerTemplateDataCount() = 0;
};
