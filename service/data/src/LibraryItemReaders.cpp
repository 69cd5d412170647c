#include <svcdata/LibraryItemReaders.h>

#include "DataLogo.h"
#include "DataTitle.h"
#include "FontData.h"
#include "MPMovieData.h"
#include "ProjectData.h"
#include "ProjectInput.h"
#include "ProjectScene.h"
#include "RecordingData.h"
#include "VODData.h"
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IFontDataManager.h>
#include <svcdata/IMPMovieDataManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IVODDataManager.h>

namespace LibraryItemReaders {

namespace {

template <class R> void stamp(R& record, LibraryItem& item) {
    item.year = record.getYear();
    item.month = record.getMonth();
    item.day = record.getDay();
    item.hour = record.getHour();
    item.minute = record.getMinute();
    item.second = record.getSecond();
}

template <class R, class Fill> std::vector<LibraryItem> walk(std::map<int, R*>* list, Fill fill) {
    std::vector<LibraryItem> out;
    if (!list)
        return out;
    for (auto& entry : *list) {
        if (!entry.second)
            continue;
        LibraryItem item;
        item.id = entry.first;
        fill(*entry.second, item);
        out.push_back(std::move(item));
    }
    return out;
}

void title(DataTitle& t, LibraryItem& item) {
    item.name = t.getName();
    item.path = t.getPath();
    item.folderPath = t.getFolderPath();
    item.thumbnailPath = t.getThumbnailPath();
    item.thumbnailAlphaPath = t.getThumbnailAlphaPath();
    stamp(t, item);
}

template <class Clip> void clip(Clip& c, LibraryItem& item) {
    item.name = c.getF4VName();
    item.fileName = c.getF4VName();
    item.folderPath = c.getFolderPath();
    item.thumbnailPath = c.getThumbnailPath();
    item.size = c.getSize();
    stamp(c, item);
}

} // namespace

std::vector<LibraryItem> readLogos(IDataLogoManager* library) {
    return walk(library ? library->getDataLogoList() : nullptr, [](DataLogo& l, LibraryItem& item) {
        item.name = l.getName();
        item.path = l.getPath();
        item.imagePath = l.getImagePath();
        item.thumbnailPath = l.getThumbnailPath();
        item.middlePath = l.getMiddlePath();
        item.size = l.getImageSize();
        stamp(l, item);
    });
}

bool writeLogo(IDataLogoManager* library, int id, const LibraryItem& values) {
    auto* logos = library ? library->getDataLogoList() : nullptr;
    if (!logos || !logos->count(id) || !logos->at(id))
        return false;
    DataLogo& l = *logos->at(id);
    l.setPath(values.path);
    l.setName(values.name);
    l.setImagePath(values.imagePath);
    l.setThumbnailPath(values.thumbnailPath);
    l.setMiddlePath(values.middlePath);
    return l.save();
}

std::vector<LibraryItem> readTitleImages(ITitleImageManager* library) {
    return walk(library ? library->getTitleImageList() : nullptr, [](DataTitle& t, LibraryItem& item) {
        title(t, item);
        item.size = t.getImageSize();
    });
}

std::vector<LibraryItem> readTitlerItems(ITitleResourceManager* library, int folderId) {
    return walk(library ? library->getTitlerList(folderId) : nullptr, [](DataTitle& t, LibraryItem& item) {
        title(t, item);
        item.size = t.getSize();
    });
}

std::vector<LibraryItem> readRecordings(IRecordingDataManager* library) {
    return walk(library ? library->getRecordingDataList() : nullptr, [](RecordingData& r, LibraryItem& item) {
        clip(r, item);
        item.modifying = r.getIsModifying();
    });
}

std::vector<LibraryItem> readStreamingFiles(IVODDataManager* library) {
    return walk(library ? library->getVODDataList() : nullptr, [](VODData& v, LibraryItem& item) {
        clip(v, item);
        item.frameWidth = v.getFrameSizeWide();
        item.frameHeight = v.getFrameSizeHeight();
    });
}

std::vector<LibraryItem> readProjects(IProjectDataListManager* list) {
    return walk(list ? list->getProjectList() : nullptr, [list](ProjectData& p, LibraryItem& item) {
        item.name = p.getProjectName();
        item.path = p.getProjectPath();
        item.year = list->getYear(item.id);
        item.month = list->getMonth(item.id);
        item.day = list->getDay(item.id);
        item.hour = list->getHour(item.id);
        item.minute = list->getMinute(item.id);
        item.second = list->getSecond(item.id);
    });
}

std::vector<LibraryItem> readFonts(IFontDataManager* library) {
    return walk(library ? library->getFontDataList() : nullptr, [](FontData& f, LibraryItem& item) {
        item.name = f.getName();
        item.folderPath = f.getFilePath();
        item.size = f.getSize();
        stamp(f, item);
    });
}

std::vector<LibraryItem> readMovies(IMPMovieDataManager* library) {
    return walk(library ? library->getMPMovieDataList() : nullptr, [](MPMovieData& m, LibraryItem& item) {
        item.name = m.getName();
        item.folderPath = m.getFilePath();
        item.thumbnailPath = m.getThumbName();
        item.size = m.getSize();
        stamp(m, item);
    });
}

bool markMissingInScenes(IProjectSceneListManager* scenes, SceneReference kind, int id) {
    if (!scenes)
        return false;
    for (int n = 1; n <= 99; ++n) {
        ProjectScene* scene = scenes->getScene(n);
        if (!scene)
            continue;
        switch (kind) {
        case SceneReference::Logo1:
        case SceneReference::Logo2: {
            auto layer = kind == SceneReference::Logo1 ? KeyDefine::LOGO1 : KeyDefine::LOGO2;
            if (scene->getLogo(layer) == id)
                scene->setLogo(layer, -2);
            break;
        }
        case SceneReference::Title1:
        case SceneReference::Title2: {
            auto layer = kind == SceneReference::Title1 ? KeyDefine::TITLE1 : KeyDefine::TITLE2;
            if (scene->getTitle(layer) == id)
                scene->setTitle(layer, -2);
            break;
        }
        case SceneReference::Input:
            if (scene->getInput() == id)
                scene->setInput(-2);
            break;
        case SceneReference::Aux:
            if (scene->getAux() == id)
                scene->setAux(-2);
            break;
        }
    }
    scenes->saveScene();
    return true;
}

int sceneReference(IProjectSceneListManager* scenes, SceneReference kind, int sceneId) {
    ProjectScene* scene = scenes ? scenes->getScene(sceneId) : nullptr;
    if (!scene)
        return -1;
    switch (kind) {
    case SceneReference::Logo1:
        return scene->getLogo(KeyDefine::LOGO1);
    case SceneReference::Logo2:
        return scene->getLogo(KeyDefine::LOGO2);
    case SceneReference::Title1:
        return scene->getTitle(KeyDefine::TITLE1);
    case SceneReference::Title2:
        return scene->getTitle(KeyDefine::TITLE2);
    case SceneReference::Input:
        return scene->getInput();
    case SceneReference::Aux:
        return scene->getAux();
    }
    return -1;
}

int markRecordingInputMissing(IProjectInputListManager* inputs, const std::wstring& name) {
    if (!inputs || !inputs->getInputList())
        return -1;
    for (ProjectInput* input : *inputs->getInputList()) {
        if (input && input->getName() == name &&
            input->getType() == SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_RECORDING) {
            input->setPath(L".FileNotFound");
            inputs->save();
            return input->getID();
        }
    }
    return -1;
}

} // namespace LibraryItemReaders
