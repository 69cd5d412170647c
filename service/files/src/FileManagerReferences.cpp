// The project references that follow renamed, replaced and deleted library files: one table of
// reference families (which lists, which key and compare, which item types, first or all matches,
// how a match is rewritten, when the list is saved and the managers are told) drives one scan of the
// current project and one of the other projects; the rename and replace drivers are fixed sequences
// of those scans.
#include "FileManagerParts.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IMPMovieDataManager.h>
#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/LibraryItemReaders.h>
#include <svcdata/ProjectReferences.h>
#include <svcdata/ReferenceMarks.h>

#include <algorithm>

using namespace FileManagerDefine;
using fileparts::logLine;

namespace {

using RefList = FileManagerController::RefList;
using Family = FileManagerController::ReferenceFamily;

enum class Rule { NameAndPath, MoviePath, StrRecPath, Marker, FolderMove, Keep };
enum class When { Never, OnMatch, Always };

struct FamilyRow {
    Family family;
    const char* name;
    bool byPath; // the key field: path, else name
    bool folded; // case-folded compare, else exact
    std::vector<int> auxTypes, inputTypes;
    bool allInMaps; // title and logo lists: every match (else the first)
    Rule rule;
    int modifyKind;
    When message;           // current project
    bool messageFirst;      // the order the managers were once told in; a due save now always runs first
    When saveVector;        // current project, AUX and input
    When saveMap;           // current project, titles and logos
    When otherVector;       // other projects, AUX and input
    When otherMap;          // other projects, titles and logos
    bool mediaPlayerNotify; // clients hear mediaPlayerFileModifyed after the message
    std::vector<int> titleTypes{}; // title list items considered (empty: all)
    bool firstOnly = false;        // the first match in every list
};

const std::vector<int> kTitleAux{4, 5, 8, 9}, kTitleInput{1, 2, 6, 7};
// A deleted or renamed file is looked for only in items of its own kind: a titler folder named like a
// title image's folder is a different file.
const std::vector<int> kImageAux{5, 8}, kImageInput{1, 6}, kImageTitle{2};
const std::vector<int> kTitlerAux{4, 9}, kTitlerInput{2, 7}, kTitlerTitle{3};

// The reference families. A row's current-project rules: the save follows saveVector/saveMap, then
// the message goes out as `message` says (never for a list that holds no match when OnMatch). A list
// whose save fails is read back from its file and its manager is not told.
const FamilyRow kFamilies[] = {
    {Family::TitleImageRename, "TitleImageName", true, true, kTitleAux, kTitleInput, false, Rule::NameAndPath,
     2, When::OnMatch, true, When::Always, When::OnMatch, When::Always, When::Always, false},
    {Family::TitleImageReplace, "TitleImageReplace", true, true, kTitleAux, kTitleInput, false,
     Rule::NameAndPath, 4, When::OnMatch, false, When::Always, When::OnMatch, When::Always, When::OnMatch,
     false},
    {Family::MovieRename,
     "MovieFileName",
     false,
     true,
     {12},
     {10},
     false,
     Rule::MoviePath,
     2,
     When::OnMatch,
     true,
     When::OnMatch,
     When::OnMatch,
     When::Always,
     When::Always,
     false},
    {Family::MovieReplace,
     "MovieName",
     false,
     true,
     {12},
     {10},
     false,
     Rule::MoviePath,
     4,
     When::Never,
     false,
     When::Always,
     When::Always,
     When::Always,
     When::Always,
     false},
    {Family::RecordingRename,
     "RecordingFileName",
     false,
     true,
     {11},
     {9},
     false,
     Rule::StrRecPath,
     2,
     When::OnMatch,
     true,
     When::OnMatch,
     When::OnMatch,
     When::Always,
     When::Always,
     true},
    {Family::StreamingRename,
     "StreamingFileName",
     false,
     true,
     {10},
     {8},
     false,
     Rule::StrRecPath,
     2,
     When::OnMatch,
     true,
     When::OnMatch,
     When::OnMatch,
     When::Always,
     When::Always,
     false},
    {Family::LogoRename,
     "LogoImageName",
     true,
     false,
     {},
     {},
     false,
     Rule::NameAndPath,
     2,
     When::OnMatch,
     true,
     When::OnMatch,
     When::OnMatch,
     When::OnMatch,
     When::OnMatch,
     false},
    {Family::LogoReplace,
     "LogoImageReplace",
     true,
     true,
     {},
     {},
     false,
     Rule::NameAndPath,
     4,
     When::OnMatch,
     false,
     When::OnMatch,
     When::OnMatch,
     When::OnMatch,
     When::OnMatch,
     false},
    // Sends nothing when no logo matched (a delete notice for id 0 names no item).
    {Family::LogoDelete,
     "DeleteLogoImage",
     true,
     false,
     {},
     {},
     true,
     Rule::Marker,
     3,
     When::OnMatch,
     false,
     When::OnMatch,
     When::OnMatch,
     When::OnMatch,
     When::OnMatch,
     false},
    // Every item of the kind that refers to the deleted file is marked; every list is saved and its
    // manager told, with no ids when none matched.
    {Family::TitleDelete, "DeleteTitleImage", true, false, kImageAux, kImageInput, true, Rule::Marker, 3,
     When::Always, false, When::Always, When::Always, When::Always, When::Always, false, kImageTitle},
    {Family::TitlerDelete, "DeleteTitleResource", true, false, kTitlerAux, kTitlerInput, true, Rule::Marker,
     3, When::Always, false, When::Always, When::Always, When::Always, When::Always, false, kTitlerTitle},
    // Clips played by inputs and AUX sources, by name: every match is marked.
    {Family::MovieDelete,
     "DeleteMovieFile",
     false,
     false,
     {12},
     {10},
     true,
     Rule::Marker,
     3,
     When::OnMatch,
     false,
     When::OnMatch,
     When::OnMatch,
     When::Always,
     When::Always,
     false},
    {Family::RecordingDelete,
     "DeleteRecordingFile",
     false,
     false,
     {11},
     {9},
     true,
     Rule::Marker,
     3,
     When::OnMatch,
     false,
     When::OnMatch,
     When::OnMatch,
     When::Always,
     When::Always,
     false},
    {Family::StreamingDelete,
     "DeleteStreamingFile",
     false,
     false,
     {10},
     {8},
     true,
     Rule::Marker,
     3,
     When::OnMatch,
     false,
     When::OnMatch,
     When::OnMatch,
     When::Always,
     When::Always,
     false},
    // A title the titler saved again: the first item that shows it is refreshed; nothing is saved.
    {Family::TitlerRefresh,
     "TitlerTitleSaved",
     true,
     false,
     {4},
     {2},
     false,
     Rule::Keep,
     2,
     When::OnMatch,
     true,
     When::Never,
     When::Never,
     When::Never,
     When::Never,
     false,
     kTitlerTitle,
     true},
    // The current project's lists: each manager is told (with no ids when none moved), then the list
    // is saved.
    {Family::TitlerFolderRename, "TitlerFolder", true, false, kTitlerAux, kTitlerInput, true,
     Rule::FolderMove, 2, When::Always, true, When::Always, When::Always, When::Always, When::Always, false,
     kTitlerTitle},
};

const FamilyRow& rowOf(Family f) {
    for (const FamilyRow& r : kFamilies)
        if (r.family == f)
            return r;
    return kFamilies[0];
}

const char* listName(RefList l) {
    switch (l) {
    case RefList::Aux:
        return "Aux";
    case RefList::Input:
        return "Input";
    case RefList::Title1:
        return "Title1";
    case RefList::Title2:
        return "Title2";
    case RefList::Logo1:
        return "Logo1";
    case RefList::Logo2:
        return "Logo2";
    }
    return "";
}

_emOPTIONLIST_TYPE optionList(RefList l) {
    switch (l) {
    case RefList::Title1:
        return OPTIONLIST_TITLE1;
    case RefList::Title2:
        return OPTIONLIST_TITLE2;
    case RefList::Aux:
        return OPTIONLIST_AUX;
    case RefList::Input:
        return OPTIONLIST_INPUT;
    case RefList::Logo1:
        return OPTIONLIST_LOGO1;
    case RefList::Logo2:
        return OPTIONLIST_LOGO2;
    }
    return OPTIONLIST_NONE;
}

bool isVector(RefList l) {
    return l == RefList::Aux || l == RefList::Input;
}

template <typename T> std::vector<std::pair<int, void*>> projects(std::map<int, T*>* all) {
    std::vector<std::pair<int, void*>> out;
    if (all)
        for (auto& e : *all)
            if (e.second)
                out.push_back({e.first, e.second});
    return out;
}

bool matches(const FamilyRow& row, const std::wstring& field, const std::wstring& key, bool wholePath) {
    if (row.rule == Rule::FolderMove) {
        const size_t slash = field.find_last_of(L'/');
        return slash != std::wstring::npos && field.substr(0, slash) == key;
    }
    if (row.rule == Rule::Marker && !wholePath)
        return FileManagerController::getDeleteTitlerPath(field) == key;
    if (row.folded)
        return CommonFunction::changeFormatUpperToLower(field) ==
               CommonFunction::changeFormatUpperToLower(key);
    return field == key;
}

bool typePasses(const FamilyRow& row, RefList list, int type) {
    if (list == RefList::Title1 || list == RefList::Title2)
        return row.titleTypes.empty() || std::count(row.titleTypes.begin(), row.titleTypes.end(), type) > 0;
    if (list == RefList::Aux)
        return row.auxTypes.empty() || std::count(row.auxTypes.begin(), row.auxTypes.end(), type) > 0;
    if (list == RefList::Input)
        return row.inputTypes.empty() || std::count(row.inputTypes.begin(), row.inputTypes.end(), type) > 0;
    return true;
}

// The item's new name and path by the family's rule; false when it stays as it is.
bool rewrite(const FamilyRow& row, const ProjectReferences::Item& item, const std::wstring& key,
             const std::wstring& value, std::wstring& name, std::wstring& path) {
    name = item.name;
    path = item.path;
    switch (row.rule) {
    case Rule::NameAndPath:
        name = value;
        path = value;
        return true;
    case Rule::MoviePath:
        name = value;
        FileManagerController::updateRenameMoviePath(value, path);
        return true;
    case Rule::StrRecPath:
        name = value;
        FileManagerController::updateRenameStrRecPath(value, path);
        return true;
    case Rule::Marker:
        path = ReferenceMarks::kFileNotFound;
        return true;
    case Rule::Keep:
        return true;
    case Rule::FolderMove: {
        const size_t slash = item.path.find_last_of(L'/');
        if (slash == std::wstring::npos || item.path.substr(0, slash) != key)
            return false;
        path = value + item.path.substr(slash);
        return true;
    }
    }
    return false;
}

} // namespace

// ---- path operations ----

std::wstring FileManagerController::getDeleteTitlerPath(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

std::wstring FileManagerController::getNewTitlerResourceFolderPath(const std::wstring& folderPath,
                                                                   const std::wstring& newName) {
    const size_t slash = folderPath.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : folderPath.substr(0, slash) + L"/" + newName;
}

std::wstring FileManagerController::getTitlerFolderName(const std::wstring& folderPath) {
    const size_t slash = folderPath.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : folderPath.substr(slash + 1);
}

void FileManagerController::updateRenameMoviePath(const std::wstring& newName, std::wstring& path) {
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L'/');
    if (dot == std::wstring::npos || slash == std::wstring::npos || dot < slash)
        return;
    path.replace(slash + 1, dot - slash - 1, newName);
}

void FileManagerController::updateRenameStrRecPath(const std::wstring& newName, std::wstring& path) {
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L'/');
    if (dot == std::wstring::npos || slash == std::wstring::npos || slash == 0 || dot < slash)
        return;
    const size_t slash2 = path.find_last_of(L'/', slash - 1);
    if (slash2 == std::wstring::npos)
        return;
    path.replace(slash + 1, dot - slash - 1, newName);
    path.replace(slash2 + 1, slash - slash2 - 1, newName);
}

void FileManagerController::replaceNameBeforePoint(const std::wstring& prefix, std::wstring& image,
                                                   std::wstring& thumbnail, std::wstring& middle) {
    for (std::wstring* p : {&image, &thumbnail, &middle}) {
        const size_t slash = p->find_last_of(L'/');
        if (slash == std::wstring::npos)
            return;
        *p = prefix + p->substr(slash);
    }
}

// ---- the scans ----

void FileManagerController::setReferenceLog(std::function<void(const std::string&)> log) {
    mReferenceLog = std::move(log);
}

std::vector<FileManagerController::ListRef> FileManagerController::listObjects(RefList list, bool current) {
    std::vector<ListRef> out;
    if (!mRegistry)
        return out;
    if (current) {
        void* object = nullptr;
        switch (list) {
        case RefList::Aux:
            object = mRegistry->getProjectAuxSerializerInstance();
            break;
        case RefList::Input:
            object = mRegistry->getProjectInputSerializerInstance();
            break;
        case RefList::Title1:
            object = mRegistry->getProjectTitle1ListInstance();
            break;
        case RefList::Title2:
            object = mRegistry->getProjectTitle2ListInstance();
            break;
        case RefList::Logo1:
            object = mRegistry->getProjectLogo1ListInstance();
            break;
        case RefList::Logo2:
            object = mRegistry->getProjectLogo2ListInstance();
            break;
        }
        if (object)
            out.push_back(ListRef{list, object, 0});
        return out;
    }
    std::vector<std::pair<int, void*>> all;
    switch (list) {
    case RefList::Aux:
        all = projects(mRegistry->getOtherProjectAuxList());
        break;
    case RefList::Input:
        all = projects(mRegistry->getOtherProjectInputList());
        break;
    case RefList::Title1:
        all = projects(mRegistry->getOtherProjectTitle1List());
        break;
    case RefList::Title2:
        all = projects(mRegistry->getOtherProjectTitle2List());
        break;
    case RefList::Logo1:
        all = projects(mRegistry->getOtherProjectLogo1List());
        break;
    case RefList::Logo2:
        all = projects(mRegistry->getOtherProjectLogo2List());
        break;
    }
    for (auto& project : all)
        out.push_back(ListRef{list, project.second, project.first});
    return out;
}

void FileManagerController::updateReferences(Family family, RefList list, bool current, std::wstring key,
                                             std::wstring value, bool wholePath) {
    const FamilyRow& row = rowOf(family);
    if (mReferenceLog)
        mReferenceLog(std::string(current ? "Current" : "Other") + ":" + row.name + ":" + listName(list));
    for (const ListRef& ref : listObjects(list, current))
        scanList(row.family, ref, current, key, value, wholePath);
}

std::vector<int> FileManagerController::referringIds(Family family, const ListRef& list,
                                                     const std::wstring& key, bool wholePath) {
    const FamilyRow& row = rowOf(family);
    std::vector<int> ids;
    for (const ProjectReferences::Item& item : list.read())
        if (typePasses(row, list.kind, item.type) &&
            matches(row, row.byPath ? item.path : item.name, key, wholePath))
            ids.push_back(item.id);
    return ids;
}

bool FileManagerController::saveOrReload(const ListRef& list) {
    if (list.save())
        return true;
    // The file keeps its earlier content; memory goes back to it, so that nothing unsaved is shown
    // as done.
    const bool reloaded = list.reload();
    logLine(3, 437,
            std::string("FileManagerController: saving the ") + listName(list.kind) + " list failed; " +
                (reloaded ? "the list was read again from its file" : "reading it again failed too"));
    return false;
}

void FileManagerController::scanList(Family family, const ListRef& list, bool current,
                                     const std::wstring& key, const std::wstring& value, bool wholePath) {
    const FamilyRow& row = rowOf(family);
    const bool vec = isVector(list.kind);
    const bool all = !row.firstOnly && (vec || row.allInMaps);
    const std::vector<ProjectReferences::Item> items = list.read();
    std::vector<int32_t> ids;
    size_t matched = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ProjectReferences::Item& item = items[i];
        if (!typePasses(row, list.kind, item.type))
            continue;
        if (!matches(row, row.byPath ? item.path : item.name, key, wholePath))
            continue;
        std::wstring name, path;
        if (!rewrite(row, item, key, value, name, path))
            continue;
        if (row.rule != Rule::Keep)
            list.write(i, name, path);
        ++matched;
        if (ids.size() < 99)
            ids.push_back(item.id);
        if (!all)
            break;
    }
    const When save = current ? (vec ? row.saveVector : row.saveMap) : (vec ? row.otherVector : row.otherMap);
    const bool doSave = save == When::Always || (save == When::OnMatch && matched > 0);
    // A list whose changes could not be stored is read back and nobody is told of them.
    const bool saved = !doSave || saveOrReload(list);
    if (!current || !saved)
        return;
    const bool doMessage = row.message == When::Always || (row.message == When::OnMatch && matched > 0);
    if (doMessage) {
        _tagOptionListModifyInfo info;
        info.pItemIDs = ids.data();
        info.iCount = static_cast<int32_t>(ids.size());
        info.emListType = optionList(list.kind);
        info.iModifyType = row.modifyKind;
        mRegistry->updateTitlerMessage(info);
    }
    if (row.mediaPlayerNotify && matched > 0)
        broadcast([](IFileManagerControllerNotify* n) { n->mediaPlayerFileModifyed(); });
}

// ---- the drivers ----

void FileManagerController::updateRenameMovieFileInfo(std::wstring oldName, std::wstring newName) {
    for (bool current : {true, false}) {
        updateMediaPlayer(4, current, MediaPlayerAction::Rename, oldName, newName);
        updateReferences(Family::MovieRename, RefList::Input, current, oldName, newName);
        updateReferences(Family::MovieRename, RefList::Aux, current, oldName, newName);
    }
}

void FileManagerController::updateRenameRecordingFileInfo(std::wstring oldName, std::wstring newName) {
    for (bool current : {true, false}) {
        updateMediaPlayer(3, current, MediaPlayerAction::Rename, oldName, newName);
        updateReferences(Family::RecordingRename, RefList::Input, current, oldName, newName);
        updateReferences(Family::RecordingRename, RefList::Aux, current, oldName, newName);
    }
}

void FileManagerController::updateRenameStreamingFileInfo(std::wstring oldName, std::wstring newName) {
    for (bool current : {true, false}) {
        updateMediaPlayer(2, current, MediaPlayerAction::Rename, oldName, newName);
        updateReferences(Family::StreamingRename, RefList::Input, current, oldName, newName);
        updateReferences(Family::StreamingRename, RefList::Aux, current, oldName, newName);
    }
}

void FileManagerController::updateRenameTitleImage(std::wstring oldName, std::wstring newName) {
    for (bool current : {true, false}) {
        updateMediaPlayer(0, current, MediaPlayerAction::Rename, oldName, newName);
        for (RefList l : {RefList::Title1, RefList::Title2, RefList::Input, RefList::Aux})
            updateReferences(Family::TitleImageRename, l, current, oldName, newName);
    }
}

void FileManagerController::renameLogoNameUpdate(std::wstring oldName, std::wstring newName) {
    for (bool current : {true, false})
        for (RefList l : {RefList::Logo1, RefList::Logo2})
            updateReferences(Family::LogoRename, l, current, oldName, newName);
}

void FileManagerController::updateReplaceTitleImage(int id) {
    const std::wstring folder = getTitleImagePath(id);
    for (bool current : {true, false})
        for (RefList l : {RefList::Title1, RefList::Title2, RefList::Input, RefList::Aux})
            updateReferences(Family::TitleImageReplace, l, current, folder, folder);
}

void FileManagerController::updateReplaceMovie(std::wstring name) {
    for (bool current : {true, false}) {
        updateMediaPlayer(4, current, MediaPlayerAction::Replace, name, name);
        updateReferences(Family::MovieReplace, RefList::Input, current, name, name);
        updateReferences(Family::MovieReplace, RefList::Aux, current, name, name);
    }
}

void FileManagerController::updateReplaceLogo(int id) {
    std::wstring path;
    for (const auto& item :
         LibraryItemReaders::readLogos(mRegistry ? mRegistry->getDataLogoInstance() : nullptr))
        if (item.id == id)
            path = item.path;
    const size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return;
    const std::wstring name = path.substr(slash + 1);
    for (bool current : {true, false})
        for (RefList l : {RefList::Logo1, RefList::Logo2})
            updateReferences(Family::LogoReplace, l, current, name, name);
}

void FileManagerController::deleteLogoReferences(std::wstring name) {
    for (bool current : {true, false})
        for (RefList l : {RefList::Logo1, RefList::Logo2})
            updateReferences(Family::LogoDelete, l, current, name, name);
}

void FileManagerController::updateFolderNameInOtherProject(std::wstring oldFolder, std::wstring newFolder) {
    renameTitleResourceInMediaPlayer(false, oldFolder, newFolder);
    for (RefList l : {RefList::Title1, RefList::Title2, RefList::Aux, RefList::Input})
        updateReferences(Family::TitlerFolderRename, l, false, oldFolder, newFolder);
}

std::wstring FileManagerController::getTitleImagePath(int id) {
    std::wstring path;
    for (const auto& item :
         LibraryItemReaders::readTitleImages(mRegistry ? mRegistry->getTitleImageInstance() : nullptr))
        if (item.id == id)
            path = item.path;
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// ---- renames that own their library step ----

void FileManagerController::renameTitleImage(int id, std::wstring newName) {
    if (!mRegistry || !mPaths || !PathGuard::checkName(newName)) {
        logLine(3, 438, "FileManagerController::renameTitleImage: name refused");
        return;
    }
    const std::wstring root = mPaths->getTitleImagesPath();
    const std::wstring oldName = getTitleImagePath(id);
    if (oldName.empty())
        return;
    // The folder moves first; when it cannot, nothing else changes.
    if (!CommonFunction::renameFolderName(root + L"/" + oldName, root + L"/" + newName)) {
        logLine(3, 439, "FileManagerController::renameTitleImage: the folder could not be renamed");
        return;
    }
    if (ITitleImageManager* titles = mRegistry->getTitleImageInstance())
        titles->rename(id, root + L"/" + newName);
    FileList& list = category(INFO_TYPE_TITLE).list;
    auto it = list.find(id);
    if (it != list.end() && it->second)
        it->second->wstrName = newName;
    updateRenameTitleImage(oldName, newName);
}

void FileManagerController::setMovieName(int id, std::wstring newName) {
    FileList& list = category(INFO_TYPE_MOVIE).list;
    auto it = list.find(id);
    IMPMovieDataManager* movies = mRegistry ? mRegistry->getMPMovieDataManagerInstance() : nullptr;
    if (it == list.end() || !it->second || !movies || !PathGuard::checkName(newName))
        return;
    movies->renameMPMovieData(id, newName);
    // The library keeps the old name when the clip or its thumbnail cannot move (a clip of the new
    // name is there already): the projects then go on naming the clip they play.
    bool renamed = false;
    for (const auto& item : LibraryItemReaders::readMovies(movies))
        if (item.id == id)
            renamed = item.name == newName;
    if (!renamed) {
        logLine(3, 439, "FileManagerController::setMovieName: the clip could not be renamed");
        return;
    }
    const std::wstring oldName = it->second->wstrName;
    it->second->wstrName = newName;
    updateRenameMovieFileInfo(oldName, newName);
}

// ---- titler folder records ----

void FileManagerController::renameTitleResourceFolderName(std::wstring oldName, std::wstring newName) {
    ITitleResourceManager* resources = mRegistry ? mRegistry->getTitleResourceInstance() : nullptr;
    auto* folders = resources ? resources->getFolderList() : nullptr;
    if (!folders || !PathGuard::checkName(newName))
        return;
    for (auto& entry : *folders) {
        tagTitleResourceFolder_t* f = entry.second;
        if (!f || f->name != oldName)
            continue;
        f->name = newName;
        f->path = getNewTitlerResourceFolderPath(f->path, newName);
        const std::string at = CommonFunction::wstringToStringType(f->path);
        getDateInformation(at, f->year, f->month, f->day);
        getTimeInformation(at, f->hour, f->minute, f->second);
        return;
    }
}

int FileManagerController::addFolderToTitleResource(std::wstring folderPath) {
    ITitleResourceManager* resources = mRegistry ? mRegistry->getTitleResourceInstance() : nullptr;
    auto* folders = resources ? resources->getFolderList() : nullptr;
    if (!folders || !mPaths)
        return -1;
    // A titler folder lies inside the title resources folder, one level down.
    const std::wstring root = mPaths->getTitleResourcesPath();
    if (!PathGuard::isWithin(root, folderPath) || !PathGuard::checkName(getTitlerFolderName(folderPath)) ||
        getDeleteTitlerPath(folderPath) != root) {
        logLine(3, 440,
                "FileManagerController::addFolderToTitleResource: folder outside the title resources");
        return -1;
    }
    const int id = folders->empty() ? 100000 : folders->rbegin()->first + 10000;
    auto* record = new tagTitleResourceFolder_t;
    record->name = getTitlerFolderName(folderPath);
    record->path = folderPath;
    const std::string at = CommonFunction::wstringToStringType(folderPath);
    getDateInformation(at, record->year, record->month, record->day);
    getTimeInformation(at, record->hour, record->minute, record->second);
    (*folders)[id] = record;
    return id;
}

// ---- media player lists ----

namespace {
void replaceRange(std::wstring& text, size_t from, size_t to, const std::wstring& with) {
    if (from <= to && to <= text.size())
        text.replace(from, to - from, with);
}

// The folder name range (q + 1 .. p) of a path: p its last "/", q the "/" before; false without both.
bool folderRange(const std::wstring& path, size_t& from, size_t& to) {
    const size_t p = path.find_last_of(L'/');
    if (p == std::wstring::npos || p == 0)
        return false;
    const size_t q = path.find_last_of(L'/', p - 1);
    if (q == std::wstring::npos)
        return false;
    from = q + 1;
    to = p;
    return true;
}
} // namespace

void FileManagerController::resetNameAndPath(const std::wstring& newName,
                                             MediaPlayDefine::_tagMovieStatus& entry) {
    entry.name = newName;
    size_t from = 0, to = 0;
    switch (static_cast<int>(entry.type)) {
    case 0: // title image: the folder that holds the picture and its thumbnail
        if (folderRange(entry.path, from, to)) {
            const std::wstring original = entry.path;
            replaceRange(entry.path, from, to, newName);
            if (entry.thumbnailPath.compare(0, to, original, 0, to) == 0)
                replaceRange(entry.thumbnailPath, from, to, newName);
        }
        break;
    case 2: // streaming file and recording: the folder, then the file's base name
    case 3:
        if (folderRange(entry.path, from, to)) {
            const std::wstring original = entry.path;
            replaceRange(entry.path, from, to, newName);
            if (entry.thumbnailPath.compare(0, to, original, 0, to) == 0)
                replaceRange(entry.thumbnailPath, from, to, newName);
            const size_t d = entry.path.find_last_of(L'.');
            const size_t s = entry.path.find_last_of(L'/');
            if (d != std::wstring::npos && s != std::wstring::npos && d > s)
                replaceRange(entry.path, s + 1, d, newName);
        }
        break;
    case 4: { // movie: the base name of the file and of its thumbnail
        const size_t d = entry.path.find_last_of(L'.');
        const size_t s = entry.path.find_last_of(L'/');
        if (d != std::wstring::npos && s != std::wstring::npos && d > s) {
            const std::wstring original = entry.path;
            replaceRange(entry.path, s + 1, d, newName);
            if (entry.thumbnailPath.compare(0, s + 1, original, 0, s + 1) == 0 &&
                entry.thumbnailPath.size() >= d)
                replaceRange(entry.thumbnailPath, s + 1, d, newName);
        }
        break;
    }
    default:
        break;
    }
}

void FileManagerController::updateMediaPlayer(int entryType, bool current, MediaPlayerAction action,
                                              std::wstring key, std::wstring newName) {
    static const char* const kinds[] = {"TitleImage", "TitlerResource", "Streaming", "Recording", "Movie"};
    static const char* const actions[] = {"Rename", "Replace", "Delete"};
    if (mReferenceLog)
        mReferenceLog(std::string(current ? "Current" : "Other") + ":MediaPlayer" +
                      actions[static_cast<int>(action)] + ":" +
                      (entryType >= 0 && entryType < 5 ? kinds[entryType] : "?"));
    if (!mRegistry)
        return;
    const bool folded = action != MediaPlayerAction::Delete;
    auto scan = [&](IMediaPlayerManager* list) -> bool {
        auto* entries = list ? list->getMovieList() : nullptr;
        if (!entries)
            return false;
        std::vector<std::wstring> removed;
        bool changed = false;
        for (auto& e : *entries) {
            MediaPlayDefine::_tagMovieStatus* entry = e.second;
            if (!entry || static_cast<int>(entry->type) != entryType)
                continue;
            const bool match = folded ? CommonFunction::changeFormatUpperToLower(entry->name) ==
                                            CommonFunction::changeFormatUpperToLower(key)
                                      : entry->name == key;
            if (!match)
                continue;
            changed = true;
            if (action == MediaPlayerAction::Delete) {
                // Every entry that plays the deleted file goes.
                removed.push_back(entry->path);
                continue;
            }
            resetNameAndPath(newName, *entry);
            if (action == MediaPlayerAction::Replace) {
                entry->volume = 0;
                entry->bIsPlay = false;
                entry->position = 0;
                entry->duration = 0;
            }
            break;
        }
        for (const std::wstring& path : removed)
            list->removeMovieStatus(path);
        return changed && saveOrReload(list);
    };
    scanMediaPlayerLists(current, scan);
}

bool FileManagerController::saveOrReload(IMediaPlayerManager* list) {
    if (list->save())
        return true;
    const bool reloaded = list->reload();
    logLine(3, 437,
            std::string("FileManagerController: saving a media player list failed; ") +
                (reloaded ? "the list was read again from its file" : "reading it again failed too"));
    return false;
}

namespace {
// The folder name of a media-player entry: the last directory of its file path.
std::wstring entryFolder(const std::wstring& path) {
    size_t from = 0, to = 0;
    return folderRange(path, from, to) ? path.substr(from, to - from) : std::wstring();
}
} // namespace

void FileManagerController::deleteTitleResourceInMediaPlayer(bool current, std::wstring folder) {
    if (mReferenceLog)
        mReferenceLog(std::string(current ? "Current" : "Other") + ":MediaPlayerDelete:TitlerFolder");
    if (!mRegistry)
        return;
    auto scan = [&](IMediaPlayerManager* list) -> bool {
        auto* entries = list ? list->getMovieList() : nullptr;
        if (!entries)
            return false;
        std::vector<std::wstring> removed;
        for (auto& e : *entries)
            if (e.second && static_cast<int>(e.second->type) == 1 && entryFolder(e.second->path) == folder)
                removed.push_back(e.second->path);
        if (removed.empty())
            return false;
        for (const std::wstring& path : removed)
            list->removeMovieStatus(path);
        return saveOrReload(list);
    };
    scanMediaPlayerLists(current, scan);
}

void FileManagerController::scanMediaPlayerLists(bool current,
                                                 const std::function<bool(IMediaPlayerManager*)>& scan) {
    if (current) {
        if (scan(mRegistry->getMediaPlayerMgrInstance()))
            broadcast([](IFileManagerControllerNotify* n) { n->mediaPlayerFileModifyed(); });
        return;
    }
    if (auto* all = mRegistry->getOtherProjectMediaPlayerList())
        for (auto& project : *all)
            scan(project.second);
}

// A title picture named like the folder is another file: only the entries of the folder's titles move.
void FileManagerController::renameTitleResourceInMediaPlayer(bool current, std::wstring oldFolder,
                                                             std::wstring newFolder) {
    if (mReferenceLog)
        mReferenceLog(std::string(current ? "Current" : "Other") + ":MediaPlayerRename:TitlerFolder");
    if (!mRegistry || oldFolder.empty())
        return;
    auto scan = [&](IMediaPlayerManager* list) -> bool {
        auto* entries = list ? list->getMovieList() : nullptr;
        if (!entries)
            return false;
        bool changed = false;
        for (auto& e : *entries) {
            MediaPlayDefine::_tagMovieStatus* entry = e.second;
            size_t from = 0, to = 0;
            if (!entry || static_cast<int>(entry->type) != 1 || !folderRange(entry->path, from, to) ||
                entry->path.compare(from, to - from, oldFolder) != 0 || to - from != oldFolder.size())
                continue;
            const std::wstring original = entry->path;
            replaceRange(entry->path, from, to, newFolder);
            if (entry->thumbnailPath.compare(0, to, original, 0, to) == 0)
                replaceRange(entry->thumbnailPath, from, to, newFolder);
            changed = true;
        }
        return changed && saveOrReload(list);
    };
    scanMediaPlayerLists(current, scan);
}
