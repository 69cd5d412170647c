#include <svcdata/SceneItemReaders.h>

#include "CurrentStatus.h"
#include "DataTitle.h"
#include "ProjectAux.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>

namespace SceneItemReaders {

bool readInput(IProjectInputListManager* list, int id, InputInfo& out) {
    ProjectInput* input = list ? list->getInput(id) : nullptr;
    if (!input)
        return false;
    out.type = input->getType();
    out.port = input->getPortNum();
    out.path = input->getPath();
    return true;
}

bool readTitle(IProjectTitleListManager* list, int id, TitleInfo& out) {
    ProjectTitle* title = list ? list->getTitle(id) : nullptr;
    if (!title)
        return false;
    out.type = title->getType();
    out.port = title->getPortNum();
    out.path = title->getPath();
    title->getTitleInfo(out.info);
    return true;
}

bool readLogo(IProjectLogoListManager* list, int id, LogoInfo& out) {
    ProjectLogo* logo = list ? list->getLogo(id) : nullptr;
    if (!logo)
        return false;
    out.x = logo->getPosX();
    out.y = logo->getPosY();
    out.path = logo->getPath();
    return true;
}

bool readAux(IProjectAuxListManager* list, int id, AuxInfo& out) {
    ProjectAux* aux = list ? list->getAux(id) : nullptr;
    if (!aux)
        return false;
    out.type = aux->getType();
    out.inputId = aux->getInputID();
    out.path = aux->getPath();
    return true;
}

bool readSceneItem(const INextSceneManager* state, SceneCommonDefine::tagSceneItem& out) {
    if (!state)
        return false;
    ProjectScene scene;
    if (!state->setCurrentScene(scene))
        return false;
    out = scene.toSceneItem();
    return true;
}

bool readStoredScene(IProjectSceneListManager* list, int id, SceneCommonDefine::tagSceneItem& out) {
    ProjectScene* scene = list ? list->getScene(id) : nullptr;
    if (!scene)
        return false;
    out = scene->toSceneItem();
    return true;
}

namespace {
CurrentStatus* statusOf(ICurrentStatusListManager* store) {
    return store ? store->getCurrentStatus() : nullptr;
}
} // namespace

bool hasStatus(ICurrentStatusListManager* store) {
    return statusOf(store) != nullptr;
}

bool embeddedAudioAssigned(ICurrentStatusListManager* store, int source) {
    CurrentStatus* s = statusOf(store);
    return s ? s->getEmbeddedAudioAssigned(source) : false;
}

int embeddedAudioLevel(ICurrentStatusListManager* store, int source) {
    CurrentStatus* s = statusOf(store);
    return s ? s->getEmbeddedAudioLevel(source) : 0;
}

bool faderAssigned(ICurrentStatusListManager* store, int fader) {
    CurrentStatus* s = statusOf(store);
    if (!s)
        return false;
    switch (fader) {
    case 0:
        return s->getFader1Assigned();
    case 1:
        return s->getFader2Assigned();
    case 2:
        return s->getFader3Assigned();
    case 3:
        return s->getFader4Assigned();
    default:
        return false;
    }
}

int faderLevel(ICurrentStatusListManager* store, int fader) {
    CurrentStatus* s = statusOf(store);
    if (!s)
        return 0;
    switch (fader) {
    case 0:
        return s->getFader1Level();
    case 1:
        return s->getFader2Level();
    case 2:
        return s->getFader3Level();
    case 3:
        return s->getFader4Level();
    default:
        return 0;
    }
}

void setFader5Level(ICurrentStatusListManager* store, int level) {
    if (CurrentStatus* s = statusOf(store))
        s->setFader5Level(level);
}

void setEmbeddedAudio(ICurrentStatusListManager* store, int source, bool assigned, int level) {
    if (CurrentStatus* s = statusOf(store)) {
        s->setEmbeddedAudioAssigned(source, assigned);
        s->setEmbeddedAudioLevel(source, level);
    }
}

bool mediaPlayerVolume(IMediaPlayerManager* list, int id, int& volume) {
    auto* movies = list ? list->getMovieList() : nullptr;
    if (!movies)
        return false;
    auto it = movies->find(id);
    if (it == movies->end() || !it->second)
        return false;
    volume = it->second->volume;
    return true;
}

namespace {
void filesOf(DataTitle* title, TitleFiles& out) {
    out.path = title->getPath();
    out.middle = title->getMiddleImagePath();
    out.thumbnail = title->getThumbnailPath();
    out.thumbnailAlpha = title->getThumbnailAlphaPath();
    out.xml = title->getXmlPath();
}
} // namespace

bool readImageTitleFiles(ITitleImageManager* library, const std::wstring& name, TitleFiles& out) {
    DataTitle* title = library ? library->getTitle(name) : nullptr;
    if (!title)
        return false;
    filesOf(title, out);
    return true;
}

bool readTitlerTitleFiles(ITitleResourceManager* library, const std::wstring& path, TitleFiles& out) {
    DataTitle* title = library ? library->getTitle(path) : nullptr;
    if (!title)
        return false;
    filesOf(title, out);
    return true;
}

} // namespace SceneItemReaders
