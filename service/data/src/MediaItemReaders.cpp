#include <svcdata/MediaItemReaders.h>

#include "DataTitle.h"
#include "EncodePreset.h"
#include "ProjectAux.h"
#include "ProjectInput.h"
#include "RecordingData.h"
#include "VODData.h"

#include <svcdata/IEncodePresetDataManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IVODDataManager.h>

namespace MediaItemReaders {

bool readEncodePreset(IEncodePresetDataManager* presets, int id, LAStreamingDefine::_tagEncodeParam& out) {
    EncodePreset* p = presets ? presets->getEncodeParam(id) : nullptr;
    if (!p)
        return false;
    out.miEncodeID = p->getEncodeID();
    out.mWstrEncodeName = p->getEncodeName();
    out.mWstrContainer = p->getContainer();
    out.miTotalBitRate = p->getTotalBitRate();
    out.memVideoCodecType = p->getVideoCodeType();
    out.miVideoBitRate = p->getVideoBitRate();
    out.miFrameRate = p->getFrameRate();
    out.miFrameSizeWide = p->getFrameSizeWide();
    out.miFrameSizeHeight = p->getFrameSizeHeight();
    out.memAudioCodec = p->getAudioCodecType();
    out.miAudioBitRate = p->getAudioBitRate();
    out.miSampleRate = p->getSampleRate();
    return true;
}

namespace {
template <class Map> std::vector<ClipInfo> clips(Map* list) {
    std::vector<ClipInfo> out;
    if (!list)
        return out;
    for (auto& entry : *list) {
        ClipRecord* c = entry.second;
        if (!c)
            continue;
        ClipInfo i;
        i.id = entry.first;
        i.fileName = c->getF4VName();
        i.folder = c->getFolderPath();
        i.thumbnail = c->getThumbnailPath();
        i.size = c->getSize();
        i.year = c->getYear();
        i.month = c->getMonth();
        i.day = c->getDay();
        i.hour = c->getHour();
        i.minute = c->getMinute();
        i.second = c->getSecond();
        i.frameWide = c->getFrameSizeWide();
        i.frameHeight = c->getFrameSizeHeight();
        out.push_back(i);
    }
    return out;
}

template <class Map> std::vector<TitleInfo> titles(Map* list) {
    std::vector<TitleInfo> out;
    if (!list)
        return out;
    for (auto& entry : *list) {
        DataTitle* t = entry.second;
        if (!t)
            continue;
        TitleInfo i;
        i.id = entry.first;
        i.name = t->getName();
        i.path = t->getPath();
        i.thumbnail = t->getThumbnailPath();
        i.thumbnailAlpha = t->getThumbnailAlphaPath();
        i.size = t->getSize();
        i.imageSize = t->getImageSize();
        i.year = t->getYear();
        i.month = t->getMonth();
        i.day = t->getDay();
        i.hour = t->getHour();
        i.minute = t->getMinute();
        i.second = t->getSecond();
        out.push_back(i);
    }
    return out;
}
} // namespace

std::vector<ClipInfo> recordingClips(IRecordingDataManager* clipLibrary) {
    return clips(clipLibrary ? clipLibrary->getRecordingDataList() : nullptr);
}

std::vector<ClipInfo> vodClips(IVODDataManager* clipLibrary) {
    return clips(clipLibrary ? clipLibrary->getVODDataList() : nullptr);
}

std::vector<TitleInfo> titleImages(ITitleImageManager* images) {
    return titles(images ? images->getTitleImageList() : nullptr);
}

std::vector<TitleInfo> titlesOfFolder(ITitleResourceManager* resources, int folderId) {
    return titles(resources ? resources->getTitlerList(folderId) : nullptr);
}

namespace {
ProjectInput* mediaPlayerInput(IProjectInputListManager* inputs) {
    std::vector<ProjectInput*>* list = inputs ? inputs->getInputList() : nullptr;
    if (list)
        for (ProjectInput* i : *list)
            if (i && i->getType() >= 6 && i->getType() <= 10)
                return i;
    return nullptr;
}

ProjectAux* mediaPlayerAux(IProjectAuxListManager* auxes) {
    std::vector<ProjectAux*>* list = auxes ? auxes->getAuxList() : nullptr;
    if (list)
        for (ProjectAux* a : *list)
            if (a && a->getType() >= 8 && a->getType() <= 12)
                return a;
    return nullptr;
}
} // namespace

bool mediaPlayerInputName(IProjectInputListManager* inputs, std::wstring& name) {
    ProjectInput* i = mediaPlayerInput(inputs);
    if (i)
        name = i->getName();
    return i != nullptr;
}

bool mediaPlayerAuxName(IProjectAuxListManager* auxes, std::wstring& name) {
    ProjectAux* a = mediaPlayerAux(auxes);
    if (a)
        name = a->getName();
    return a != nullptr;
}

bool setMediaPlayerInput(IProjectInputListManager* inputs, const std::wstring& name, int type,
                         const std::wstring& path) {
    ProjectInput* i = mediaPlayerInput(inputs);
    if (!i)
        return false;
    i->setName(name);
    i->setType(static_cast<SceneCommonDefine::emCommonInputType>(type));
    i->setPath(path);
    return inputs->save();
}

bool setMediaPlayerAux(IProjectAuxListManager* auxes, const std::wstring& name, int type,
                       const std::wstring& path) {
    ProjectAux* a = mediaPlayerAux(auxes);
    if (!a)
        return false;
    a->setName(name);
    a->setType(static_cast<SceneCommonDefine::AUXTYPE>(type));
    a->setPath(path);
    return auxes->save();
}

} // namespace MediaItemReaders
