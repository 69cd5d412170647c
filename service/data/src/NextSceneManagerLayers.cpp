// The live scene state: title and logo selection, layers protected by the system setup, AUX from the option
// list.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::Guard;
using nextscene::isFirst;

NextSceneManager::Layer NextSceneManager::titleLayer(TITLE_NO_t no, ISystemSetupLayers& setup) {
    return Layer{titleID(no),
                 titleExist(no),
                 titleDisplay(no),
                 setup.getTitleIsProtected(no),
                 [&setup, no] { return setup.getTitleSelected(no); },
                 [&setup, no](int id) { setup.setTitleSelected(no, id); },
                 [&setup, no] { return setup.getIsTitleDisplay(no); },
                 [&setup, no](bool d) { setup.setIsTitleDisplay(no, d); }};
}

NextSceneManager::Layer NextSceneManager::logoLayer(LOGO_NO_t no, ISystemSetupLayers& setup) {
    return Layer{logoID(no),
                 logoExist(no),
                 logoDisplay(no),
                 setup.getLogoIsProtected(no),
                 [&setup, no] { return setup.getLogoSelected(no); },
                 [&setup, no](int id) { setup.setLogoSelected(no, id); },
                 [&setup, no] { return setup.getIsLogoDisplay(no); },
                 [&setup, no](bool d) { setup.setIsLogoDisplay(no, d); }};
}

void NextSceneManager::selectLayer(const Layer& layer, ISystemSetupLayers& setup, int id) {
    if (layer.isProtected) {
        layer.setHeldId(id);
    } else {
        layer.id = id >= 0 ? id : -1;
        layer.exist = id >= 0;
        layer.display = true;
        layer.setHeldId(layer.id);
    }
    layer.setHeldDisplay(true);
    setup.save();
}

void NextSceneManager::protectLayer(const Layer& layer, ISystemSetupLayers& setup) {
    layer.setHeldId(layer.id);
    layer.setHeldDisplay(layer.display);
    setup.save();
    layer.id = -1;
    layer.display = false;
    layer.exist = false;
}

void NextSceneManager::unprotectLayer(const Layer& layer) {
    if (layer.isProtected)
        return;
    const int held = layer.heldId();
    if (held > 0) {
        layer.id = held;
        layer.exist = true;
        layer.display = layer.heldDisplay();
    } else {
        layer.id = -1;
        layer.display = false;
        layer.exist = false;
    }
}

// Items that disappeared keep their id, exist and not shown; no item shows as an empty layer.
void NextSceneManager::layerFromScene(const Layer& layer, ISystemSetupLayers& setup, int id, bool itemExists,
                                      bool sceneDisplay, bool sceneExist) {
    if (id < 0) {
        layer.id = -1;
        layer.display = true;
        layer.exist = false;
    } else if (itemExists) {
        layer.id = id;
        layer.display = sceneDisplay;
        layer.exist = sceneExist;
    } else {
        layer.id = id;
        layer.display = false;
        layer.exist = true;
    }
    layer.setHeldId(layer.id);
    layer.setHeldDisplay(layer.display);
    setup.save();
}

bool NextSceneManager::selectTitle(TITLE_NO_t no, int id) {
    Guard g(mMutex);
    if (ISystemSetupLayers* setup = systemSetup())
        selectLayer(titleLayer(isFirst(no) ? KeyDefine::TITLE1 : KeyDefine::TITLE2, *setup), *setup, id);
    return true;
}

bool NextSceneManager::selectLogo(LOGO_NO_t no, int id) {
    Guard g(mMutex);
    if (ISystemSetupLayers* setup = systemSetup())
        selectLayer(logoLayer(isFirst(no) ? KeyDefine::LOGO1 : KeyDefine::LOGO2, *setup), *setup, id);
    return true;
}

// The caller sets the system setup's protect flag (and saves it) before calling.
void NextSceneManager::settheTitleIsProtect(TITLE_NO_t no, bool protect) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const Layer layer = titleLayer(isFirst(no) ? KeyDefine::TITLE1 : KeyDefine::TITLE2, *setup);
    if (protect)
        protectLayer(layer, *setup);
    else
        unprotectLayer(layer);
}

void NextSceneManager::settheLogoIsProtect(LOGO_NO_t no, bool protect) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const Layer layer = logoLayer(isFirst(no) ? KeyDefine::LOGO1 : KeyDefine::LOGO2, *setup);
    if (protect)
        protectLayer(layer, *setup);
    else
        unprotectLayer(layer);
}

void NextSceneManager::setAuxByMisc(int id, bool display) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (id < 0) {
        miTheAux = -1;
        mbIsAuxExist = false;
        mbIsAuxDisplay = true;
    } else {
        miTheAux = id;
        mbIsAuxExist = true;
        mbIsAuxDisplay = display;
    }
    if (!setup)
        return;
    setup->setAuxSelected(miTheAux);
    setup->save();
}
