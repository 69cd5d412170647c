// What follows a library file that the delete job removed (or that the titler deleted): the project
// items that referred to it are marked missing in the current project and in every stored project, the
// scenes, the key selections and NEXT let go of them, media-player entries that played it are removed,
// the managers of the current lists are told, and the service's list and the library drop the item.
// Everything here runs on the port-1000 worker: the delete job posts its notices there.
#include <svcfiles/FileManagerController.h>

#include "FileManagerParts.h"

#include <svcfiles/FileDeleteThread.h>

#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IMPMovieDataManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IVODDataManager.h>
#include <svcdata/LibraryItemReaders.h>
#include <svcdata/ProjectReferences.h>

#include <cmath>
#include <sstream>

using namespace FileManagerDefine;
using fileparts::logLine;
using Family = FileManagerController::ReferenceFamily;
using RefList = FileManagerController::RefList;

namespace {
constexpr int kFirstTitlerFolder = 100000;

void dropEntry(FileManagerController::FileList& list, int id) {
    auto it = list.find(id);
    if (it == list.end())
        return;
    delete it->second;
    list.erase(it);
}

} // namespace

// ---- scenes, selections and NEXT ----

void FileManagerController::clearSceneReferences(Family family, RefList list, bool current, std::wstring key,
                                                 bool wholePath) {
    if (!mRegistry)
        return;
    for (const ListRef& ref : listObjects(list, current)) {
        for (int id : referringIds(family, ref, key, wholePath)) {
            if (!current) {
                static const int kinds[] = {6, 5, 3, 4, 1, 2}; // Aux, Input, Title1, Title2, Logo1, Logo2
                setOtherProjectSceneFileNotFoundFlag(id, ref.project, kinds[static_cast<int>(list)]);
                continue;
            }
            ISystemSetup* setup = mRegistry->getSystemSetupInstance();
            INextSceneManager* next = mRegistry->getNextSceneInstance();
            switch (list) {
            case RefList::Title1:
            case RefList::Title2: {
                const auto layer = list == RefList::Title1 ? KeyDefine::TITLE1 : KeyDefine::TITLE2;
                if (setup && setup->getTitleSelected(layer) == id) {
                    setup->setTitleSelected(layer, -1);
                    if (!setup->save())
                        logLine(3, 437, "FileManagerController: saving the system setup failed");
                }
                if (next && next->getTitleID(layer) == id) {
                    next->deleteTitle(layer);
                    next->save(true);
                }
                if (list == RefList::Title1)
                    setTitle1FileNotFound(id);
                else
                    setTitle2FileNotFound(id);
                break;
            }
            case RefList::Logo1:
            case RefList::Logo2: {
                const auto layer = list == RefList::Logo1 ? KeyDefine::LOGO1 : KeyDefine::LOGO2;
                if (setup && setup->getLogoSelected(layer) == id) {
                    setup->setLogoSelected(layer, -1);
                    if (!setup->save())
                        logLine(3, 437, "FileManagerController: saving the system setup failed");
                }
                if (next && next->getLogoID(layer) == id) {
                    next->deleteLogo(layer);
                    next->save(true);
                }
                if (list == RefList::Logo1)
                    setLogo1FileNotFound(id);
                else
                    setLogo2FileNotFound(id);
                break;
            }
            case RefList::Input:
                setInputFileNotFound(id);
                break;
            case RefList::Aux:
                setAuxFileNotFound(id);
                break;
            }
        }
    }
}

// ---- the sequences ----

void FileManagerController::titleSteps(Family family, const std::wstring& text, bool wholePath,
                                       bool titlerMediaPlayer) {
    // The scene steps first: they find the items by the paths that the marking overwrites.
    for (bool current : {true, false})
        for (RefList l : {RefList::Title1, RefList::Title2, RefList::Input})
            clearSceneReferences(family, l, current, text, wholePath);
    for (bool current : {true, false}) {
        if (titlerMediaPlayer) {
            // An entry plays a title of a folder; a single title's key names no folder.
            if (!wholePath)
                deleteTitleResourceInMediaPlayer(current, text);
        } else {
            updateMediaPlayer(0, current, MediaPlayerAction::Delete, text, L"");
        }
        for (RefList l : {RefList::Title1, RefList::Title2, RefList::Input, RefList::Aux})
            updateReferences(family, l, current, text, text, wholePath);
    }
}

void FileManagerController::clipSteps(Family family, int mediaType, const std::wstring& name) {
    for (bool current : {true, false}) {
        updateMediaPlayer(mediaType, current, MediaPlayerAction::Delete, name, L"");
        updateReferences(family, RefList::Input, current, name, name);
        updateReferences(family, RefList::Aux, current, name, name);
    }
}

void FileManagerController::updateLogoData(int id) {
    if (!mRegistry)
        return;
    std::wstring name;
    for (const auto& item : LibraryItemReaders::readLogos(mRegistry->getDataLogoInstance()))
        if (item.id == id) {
            const size_t slash = item.path.find_last_of(L'/');
            if (slash != std::wstring::npos)
                name = item.path.substr(slash + 1);
        }
    // An empty name would match items that hold no logo at all.
    if (!name.empty()) {
        for (bool current : {true, false})
            for (RefList l : {RefList::Logo1, RefList::Logo2})
                clearSceneReferences(Family::LogoDelete, l, current, name, true);
        deleteLogoReferences(name);
    }
    dropEntry(category(INFO_TYPE_LOGO).list, id);
    if (IDataLogoManager* logos = mRegistry->getDataLogoInstance())
        logos->deleteLogo(id);
}

void FileManagerController::updateTitleData(int id) {
    if (!mRegistry)
        return;
    FileList& titles = category(INFO_TYPE_TITLE).list;
    if (id < kFirstTitlerFolder) {
        const std::wstring folder = getTitleImagePath(id);
        if (!folder.empty())
            titleSteps(Family::TitleDelete, folder, false, false);
        if (ITitleImageManager* images = mRegistry->getTitleImageInstance())
            images->deleteTitle(id);
    } else {
        auto it = titles.find(id);
        if (it == titles.end() || !it->second)
            return;
        if (it->second->bIsFolder)
            deleteTitleResourceInAllProjectSerializer(id);
        if (ITitleResourceManager* resources = mRegistry->getTitleResourceInstance())
            resources->deleteFolder(id);
        // The folder's titles went with it.
        for (auto t = titles.begin(); t != titles.end();) {
            if (t->second && t->second->iParentID == id && t->first != id) {
                delete t->second;
                t = titles.erase(t);
            } else {
                ++t;
            }
        }
    }
    dropEntry(titles, id);
}

void FileManagerController::deleteTitleResourceInAllProjectSerializer(int id) {
    ITitleResourceManager* resources = mRegistry ? mRegistry->getTitleResourceInstance() : nullptr;
    auto* folders = resources ? resources->getFolderList() : nullptr;
    if (!folders)
        return;
    auto it = folders->find(id);
    if (it == folders->end() || !it->second)
        return;
    const std::wstring name = it->second->name;
    deleteTitlerNotify(name);
    if (!name.empty())
        titleSteps(Family::TitlerDelete, name, false, true);
}

void FileManagerController::updateTitlerDeleteInCurrentProject(std::wstring key) {
    titleSteps(Family::TitlerDelete, key, true, true);
    _tagChangeFolderNameParam param;
    param.clientID = 0;
    param.wstrOldName = key;
    param.wstrNewName = key;
    sendUpdateFolderNameInCurrentProjectNotify(param);
}

void FileManagerController::updateMovieData(int id) {
    FileList& movies = category(INFO_TYPE_MOVIE).list;
    auto it = movies.find(id);
    const std::wstring name = it != movies.end() && it->second ? it->second->wstrName : std::wstring();
    if (!name.empty())
        clipSteps(Family::MovieDelete, 4, name);
    dropEntry(movies, id);
    if (mRegistry && mRegistry->getMPMovieDataManagerInstance())
        mRegistry->getMPMovieDataManagerInstance()->deleteMPMovieData(id);
}

void FileManagerController::updateRecordingData(int id) {
    FileList& list = category(INFO_TYPE_RECORDING).list;
    auto it = list.find(id);
    std::wstring base;
    if (it != list.end() && it->second && fileparts::cutBeforePoint(it->second->wstrName, base))
        clipSteps(Family::RecordingDelete, 3, base);
}

void FileManagerController::updateStreamingData(int id) {
    FileList& list = category(INFO_TYPE_STREAMING).list;
    auto it = list.find(id);
    std::wstring base;
    if (it != list.end() && it->second && fileparts::cutBeforePoint(it->second->wstrName, base))
        clipSteps(Family::StreamingDelete, 2, base);
}

// ---- the delete job's notices ----

void FileManagerController::deleteInfoNotify(_tagDeleteNotify notice) {
    deleteInfoNotify(notice, nullptr);
}

void FileManagerController::deleteInfoNotify(_tagDeleteNotify notice, const FileDeleteThread* job) {
    runOnWorker([this, notice, job] { onDeleteNotice(notice, job); });
}

void FileManagerController::onDeleteNotice(const _tagDeleteNotify& notice, const FileDeleteThread* job) {
    {
        std::ostringstream text;
        text << "FileManagerController::deleteInfoNotify Enter, deleteNotify.ID = " << notice.ID
             << ", deleteNotify.fileType = " << notice.fileType
             << ", deleteNotify.msgType = " << notice.msgType
             << ", deleteNotify.percent = " << CommonFunction::floatToStringType(notice.percent)
             << ", deleteNotify.remainDiskSize = "
             << CommonFunction::floatToStringType(static_cast<float>(notice.remainDiskSize))
             << ", deleteNotify.usedDiskPercent = "
             << CommonFunction::floatToStringType(notice.usedDiskPercent);
        logLine(6, 154, text.str());
    }
    // An item the job could not remove keeps its records and its references.
    if (notice.msgType == MSG_TYPE_NORMAL && mRegistry) {
        const int id = notice.ID;
        switch (notice.fileType) {
        case INFO_TYPE_LOGO:
            updateLogoData(id);
            break;
        case INFO_TYPE_TITLE:
            updateTitleData(id);
            break;
        case INFO_TYPE_RECORDING:
            updateRecordingData(id);
            dropEntry(category(INFO_TYPE_RECORDING).list, id);
            if (mRegistry->getRecordingDataManager())
                mRegistry->getRecordingDataManager()->deleteRecording(id);
            break;
        case INFO_TYPE_STREAMING:
            updateStreamingData(id);
            dropEntry(category(INFO_TYPE_STREAMING).list, id);
            if (mRegistry->getVODDataManager())
                mRegistry->getVODDataManager()->deleteVOD(id);
            break;
        case INFO_TYPE_PROJECT:
            dropEntry(category(INFO_TYPE_PROJECT).list, id);
            if (IProjectDataListManager* projects = mRegistry->getProjectDataInstance()) {
                projects->deleteProject(id);
                if (!projects->save())
                    logLine(3, 437, "FileManagerController: saving the project list failed");
            }
            // The stored projects are read again, so later passes no longer see the deleted one.
            if (!mRegistry->initializeOtherProject())
                logLine(3, 437, "FileManagerController: reloading the stored projects failed");
            break;
        case INFO_TYPE_FONT:
            dropEntry(category(INFO_TYPE_FONT).list, id);
            break;
        case INFO_TYPE_MOVIE:
            updateMovieData(id);
            break;
        case INFO_TYPE_TITLER_TEMPLATE:
            updateTitlerTemplateData(id);
            break;
        default:
            break;
        }
    }
    broadcast([&](IFileManagerControllerNotify* n) { n->deleteNotify(notice); });
    // The job's last notice lets go of the job; a newer job's handle stays.
    if (mDeleteThread && 1.0f - notice.percent < 0.000001f && (!job || mDeleteThread.get() == job))
        mDeleteThread.reset();
    logLine(6, 155, "FileManagerController::deleteInfoNotify Leave, Success.");
}
