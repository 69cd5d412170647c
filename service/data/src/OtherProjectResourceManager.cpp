// The saved projects' lists by project id.
#include "OtherProjectResourceManager.h"

#include "AudioSettingListManager.h"
#include "MediaPlayerManager.h"
#include "ProjectAuxListManager.h"
#include "ProjectCameraSsListManager.h"
#include "ProjectData.h"
#include "ProjectEffectListManager.h"
#include "ProjectInputListManager.h"
#include "ProjectLogoListManager.h"
#include "ProjectSceneListManager.h"
#include "ProjectTitleListManager.h"
#include "ProjectTransListManager.h"
#include "SystemSetup.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>
#include <svcdata/IProjectDataListManager.h>

#include <memory>

namespace {

std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}

template <class I> void cleanUp(std::map<int, I*>& map) {
    for (auto& kv : map)
        delete kv.second;
    map.clear();
}

// Takes the instance into the map unless the id is held already (the first instances stay).
template <class I, class P> void keep(std::map<int, I*>& map, int id, std::unique_ptr<P>& p) {
    if (p && map.emplace(id, p.get()).second)
        p.release();
}

} // namespace

OtherProjectResourceManager::OtherProjectResourceManager() {
    cleanUpAll();
}

OtherProjectResourceManager::~OtherProjectResourceManager() {
    cleanUpAll();
}

void OtherProjectResourceManager::setAllOptionPath(std::wstring folder, _tagOptionPath& paths) {
    paths.scenePath = folder + L"/Scenes/SceneList.xml";
    paths.inputPath = folder + L"/ProjectResource/InputList.xml";
    paths.cameraSsPath = folder + L"/CameraSnapShot/CameraSsList.xml";
    paths.auxPath = folder + L"/ProjectResource/AuxList.xml";
    paths.effectPath = folder + L"/ProjectResource/EffectList.xml";
    paths.logo1Path = folder + L"/ProjectResource/Logo1List.xml";
    paths.logo2Path = folder + L"/ProjectResource/Logo2List.xml";
    paths.title1Path = folder + L"/ProjectResource/Title1List.xml";
    paths.title2Path = folder + L"/ProjectResource/Title2List.xml";
    paths.transPath = folder + L"/ProjectResource/Trans.xml";
    paths.audioPath = folder + L"/ProjectResource/Audio.xml";
    paths.systemSetupPath = folder + L"/ProjectResource/SystemSetup.xml";
    paths.streamingSettingPath = folder + L"/ProjectResource/StreamingSetting.xml";
}

bool OtherProjectResourceManager::initializePartsResources(
    IProjectAuxListManager* aux, IProjectCameraSsListManager* camera, IProjectEffectListManager* effect,
    IProjectInputListManager* input, IProjectSceneListManager* scene, IProjectTransListManager* trans,
    _tagOptionPath paths) {
    return aux->load(mb(paths.auxPath)) && camera->initialize(mb(paths.cameraSsPath)) &&
           effect->load(mb(paths.effectPath)) && input->load(mb(paths.inputPath)) &&
           scene->loadSceneList(paths.scenePath) && trans->load(mb(paths.transPath));
}

bool OtherProjectResourceManager::initialize(int id, std::wstring folder) {
    std::unique_ptr<IProjectAuxListManager> aux(new ProjectAuxListManager);
    std::unique_ptr<IProjectCameraSsListManager> camera(new ProjectCameraSsListManager);
    std::unique_ptr<IProjectEffectListManager> effect(new ProjectEffectListManager);
    std::unique_ptr<IProjectInputListManager> input(new ProjectInputListManager);
    std::unique_ptr<IProjectSceneListManager> scene(new ProjectSceneListManager);
    std::unique_ptr<IProjectTransListManager> trans(new ProjectTransListManager);
    std::unique_ptr<IProjectLogoListManager> logo1(new ProjectLogoListManager);
    std::unique_ptr<IProjectLogoListManager> logo2(new ProjectLogoListManager);
    std::unique_ptr<IProjectTitleListManager> title1(new ProjectTitleListManager);
    std::unique_ptr<IProjectTitleListManager> title2(new ProjectTitleListManager);
    std::unique_ptr<ISystemSetup> systemSetup(new SystemSetup);
    std::unique_ptr<AudioSettingListManager> audio(new AudioSettingListManager);
    std::unique_ptr<MediaPlayerManager> mediaPlayer(new MediaPlayerManager);

    _tagOptionPath paths;
    setAllOptionPath(folder, paths);
    bool ok = initializePartsResources(aux.get(), camera.get(), effect.get(), input.get(), scene.get(),
                                       trans.get(), paths) &&
              logo1->initialize(paths.logo1Path) && logo2->initialize(paths.logo2Path) &&
              title1->initialize(paths.title1Path) && title2->initialize(paths.title2Path) &&
              audio->initialize(mb(paths.audioPath)) && systemSetup->initialize(paths.systemSetupPath);
    ok = mediaPlayer->initialize(folder + L"/ProjectResource/MediaPlayer.xml") && ok;
    if (!ok)
        return false; // every instance is freed here: a half-read project is never kept

    keep(mAuxMap, id, aux);
    keep(mCameraSsMap, id, camera);
    keep(mEffectMap, id, effect);
    keep(mInputMap, id, input);
    keep(mSceneMap, id, scene);
    keep(mTransMap, id, trans);
    keep(mLogo1Map, id, logo1);
    keep(mLogo2Map, id, logo2);
    keep(mTitle1Map, id, title1);
    keep(mTitle2Map, id, title2);
    keep(mAudioMap, id, audio);
    keep(mSystemSetupMap, id, systemSetup);
    keep(mMediaPlayerMap, id, mediaPlayer);
    return true;
}

std::vector<OtherProjectResourceManager::Saved>
OtherProjectResourceManager::savedProjects(IProjectDataListManager& projects,
                                           const std::wstring& projectsFolder) {
    std::vector<Saved> saved;
    if (std::map<int, ProjectData*>* list = projects.getProjectList())
        for (auto& kv : *list)
            if (kv.second)
                saved.push_back({kv.second->getID(), projectsFolder + L"/" + kv.second->getProjectPath()});
    return saved;
}

std::vector<int> OtherProjectResourceManager::initializeAll(IProjectDataListManager& projects,
                                                            const std::wstring& projectsFolder) {
    return initializeAll(savedProjects(projects, projectsFolder));
}

std::vector<int> OtherProjectResourceManager::initializeAll(const std::vector<Saved>& projects) {
    std::vector<int> broken;
    for (const Saved& p : projects) {
        if (initialize(p.id, p.folder))
            continue;
        broken.push_back(p.id);
        LOG_EVENT(std::string("OtherProjectResourceManager::initializeAll"), 102,
                  "project " + std::to_string(p.id) + " (" + utf8::ws2sOrReplace(p.folder) +
                      ") could not be loaded",
                  3);
    }
    return broken;
}

void OtherProjectResourceManager::cleanUpAux() {
    cleanUp(mAuxMap);
}
void OtherProjectResourceManager::cleanUpCamera() {
    cleanUp(mCameraSsMap);
}
void OtherProjectResourceManager::cleanUpEffect() {
    cleanUp(mEffectMap);
}
void OtherProjectResourceManager::cleanUpInput() {
    cleanUp(mInputMap);
}
void OtherProjectResourceManager::cleanUpScene() {
    cleanUp(mSceneMap);
}
void OtherProjectResourceManager::cleanUpTrans() {
    cleanUp(mTransMap);
}
void OtherProjectResourceManager::cleanUpLogo1() {
    cleanUp(mLogo1Map);
}
void OtherProjectResourceManager::cleanUpLogo2() {
    cleanUp(mLogo2Map);
}
void OtherProjectResourceManager::cleanUpTitle1() {
    cleanUp(mTitle1Map);
}
void OtherProjectResourceManager::cleanUpTitle2() {
    cleanUp(mTitle2Map);
}
void OtherProjectResourceManager::cleanUpAudio() {
    cleanUp(mAudioMap);
}
void OtherProjectResourceManager::cleanUpSystemSetup() {
    cleanUp(mSystemSetupMap);
}
void OtherProjectResourceManager::cleanUpMediaPlayerManager() {
    cleanUp(mMediaPlayerMap);
}

void OtherProjectResourceManager::cleanUpAll() {
    cleanUpAux();
    cleanUpCamera();
    cleanUpEffect();
    cleanUpInput();
    cleanUpScene();
    cleanUpTrans();
    cleanUpLogo1();
    cleanUpLogo2();
    cleanUpTitle1();
    cleanUpTitle2();
    cleanUpAudio();
    cleanUpSystemSetup();
    cleanUpMediaPlayerManager();
}
