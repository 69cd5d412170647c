// The user titler templates: a template is a folder below the titler-template folder holding the
// titler's "Titler.xml" and one background picture in three sizes. The list is rebuilt from the
// folders at every start; ids are never reused while the process runs.
#pragma once

#include <svcdata/IUserTemplateFileManager.h>

#include <map>
#include <string>

class IPathManagerEx;
class IXMLLoader;
class ImageResizer;

class UserTemplateFileManager : public IUserTemplateFileManager {
public:
    static constexpr int RESIZE_PGM_WIDTH = 1920;
    static constexpr int RESIZE_PGM_HEIGHT = 1080;
    static constexpr int RESIZE_EDIT_WIDTH = 1280;
    static constexpr int RESIZE_EDIT_HEIGHT = 720;
    static constexpr int RESIZE_THUMB_WIDTH = 240;
    static constexpr int RESIZE_THUMB_HEIGHT = 135;
    static constexpr int GREENWICHTIME_YEARSTART = 1900;
    static constexpr int GREENWICHTIME_MONTHSTART = 1;
    static constexpr int DEFAULT_INDEX = 1;
    static constexpr int DONT_OVERWRITE_ID = -1;
    static constexpr int SIZE_DISPLAY_ADJUST = 1000;
    static constexpr wchar_t TITLER_XML[] = L"Titler.xml";
    static constexpr wchar_t TITLER_240[] = L"Titler_240";
    static constexpr wchar_t TITLER_1280[] = L"Titler_source_1280";
    static constexpr wchar_t TITLER_1920[] = L"Titler_source_1920";

    UserTemplateFileManager() = default;
    ~UserTemplateFileManager() override;
    UserTemplateFileManager(const UserTemplateFileManager&) = delete;
    UserTemplateFileManager& operator=(const UserTemplateFileManager&) = delete;

    bool initialize() override;
    FileManagerDefine::_tagFileInfo* importUserTemplate(std::wstring picturePath,
                                                        std::wstring destinationFolder) override;
    std::map<int, FileManagerDefine::_tagFileInfo*>* getUserTemplateDataList() override {
        return &mUserTemplateDataList;
    }
    bool addTitlerTemplateData(std::wstring folderPath) override;
    bool deleteTitlerTemplateData(int id) override;
    bool deleteTitlerTemplateData(std::wstring pathInFolder) override;
    bool renameTitlerTemplateData(int id, std::wstring newName) override;
    bool existTitlerTemplateData(std::wstring pathInFolder) override;
    int getTitlerTemplateDataCount() override { return static_cast<int>(mUserTemplateDataList.size()); }

    bool searchFolderAndMakeFileList(std::wstring root);
    // The folder holds "Titler.xml" and the three pictures with the folder's picture extension.
    bool comfirmUserTemplateFile(std::wstring folder);
    // The extension of the folder's first listed entry that is not "Titler.xml"; empty (logged)
    // when there is none.
    std::wstring getFileExtension(std::wstring folder);
    // Byte sizes of the folder's entries / 1000; throws a file-system error for a sub-folder.
    int getDirectorySize(std::wstring folder);
    bool setTimeInformation(std::wstring path, FileManagerDefine::_tagFileInfo& info);
    // The record of a complete template folder under mNextID (not added); throws like
    // getDirectorySize.
    FileManagerDefine::_tagFileInfo* makeTagFileInfoByFolderPath(std::wstring folder);
    // Id of the first record named name; DONT_OVERWRITE_ID (logged) when there is none.
    int searchID(std::wstring name);
    // A folder's or file's name without its last dot-suffix ("Sea.2" -> "Sea").
    static std::wstring withoutLastSuffix(const std::wstring& name);

private:
    void clearList();
    ImageResizer* resizer();
    std::wstring templateRoot();

    std::map<int, FileManagerDefine::_tagFileInfo*> mUserTemplateDataList;
    int mNextID = DEFAULT_INDEX;
    IPathManagerEx* mPathManager = nullptr;
    ImageResizer* mImageResizer = nullptr;
    IXMLLoader* mXMLLoader = nullptr;
};
