#include <svcmanagers/AuxManager.h>

#include <cmnfw/PathManagerEx.h>
#include <svcdata/ClipThumbnails.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectSceneListManager.h>

#include "ptc_records_SceneCommonDefine.h"

namespace {

using SceneCommonDefine::tagAuxItem;

constexpr int kFirstScene = 1;
constexpr int kLastScene = 99;
// Sources above this id are not the scenes' own AUX references and are left in the scenes.
constexpr int kLastSceneAuxID = 2000;
constexpr int kRemovedReference = -2;

// The registry's objects, looked up at every call: they exist only once a project is loaded.
class RegistryAuxSource : public AuxManager::Source {
public:
    bool loaded() override { return aux() != nullptr; }
    bool librariesLoaded() override {
        IDataListManager* r = IDataListManager::getInstance();
        return r && r->getTitleResourceInstance() && r->getTitleImageInstance();
    }
    int total() override { return aux() ? aux()->getAuxCount() : 0; }
    std::string order() override { return aux() ? aux()->getAuxOrder() : std::string(); }
    bool item(int id, ListItemReaders::AuxItemInfo& out) override {
        return ListItemReaders::readAuxItem(aux(), id, out);
    }
    bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        IDataListManager* r = IDataListManager::getInstance();
        return r && ListItemReaders::readTitleResource(r->getTitleResourceInstance(), path, out);
    }
    bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        IDataListManager* r = IDataListManager::getInstance();
        return r && ListItemReaders::readTitleImage(r->getTitleImageInstance(), path, out);
    }
    std::wstring titleImagesFolder() override { return PathManagerEx::getInstance()->getTitleImagesPath(); }
    void remove(int id) override {
        if (auto* l = aux()) {
            l->deleteAux(id);
            l->save();
        }
    }
    void setOrder(const std::string& text) override {
        if (auto* l = aux()) {
            l->setAuxOrder(text);
            l->save();
        }
    }
    bool sceneAux(int sceneId, int& value) override {
        return ListItemReaders::readSceneAux(scenes(), sceneId, value);
    }
    void setSceneAux(int sceneId, int value) override {
        ListItemReaders::writeSceneAux(scenes(), sceneId, value);
    }
    void saveScenes() override {
        if (auto* s = scenes())
            s->saveScene();
    }

private:
    static IProjectAuxListManager* aux() {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getProjectAuxSerializerInstance() : nullptr;
    }
    static IProjectSceneListManager* scenes() {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getProjectSceneSerializerInstance() : nullptr;
    }
};

const svcmanagers::ItemPacker<tagAuxItem> kPack = &ptc_pack_SceneCommonDefine_tagAuxItem_list;

bool isTitleSource(int type) {
    return type == SceneCommonDefine::AUX_TITLERESOURCE || type == SceneCommonDefine::AUX_TITLEIMAGE ||
           type == SceneCommonDefine::AUX_MEDIAPLAYER_STILL_IMAGE ||
           type == SceneCommonDefine::AUX_MEDIAPLAYER_STILL_RESOURCE;
}

} // namespace

AuxManager::AuxManager() : AuxManager(std::make_unique<RegistryAuxSource>()) {
    if (IDataListManager* registry = IDataListManager::getInstance()) {
        registry->initialize();
        registry->registerAuxDataCallBack(this);
    }
}
AuxManager::AuxManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
AuxManager::~AuxManager() = default;

// Fills a freshly reset slot from source id; title sources take their picture, thumbnail and key
// values from their library, media-player clips their thumbnail from the clip.
bool AuxManager::fill(int id, tagAuxItem& slot) {
    ListItemReaders::AuxItemInfo aux;
    if (!mSource->item(id, aux))
        return false;
    slot.iAuxID = aux.id;
    slot.iType = aux.type;
    slot.wstrName = aux.name;
    slot.bIsLock = aux.locked;
    slot.wstrPath = aux.path;
    slot.wstrThumbnailPath = aux.thumbnail;
    if (isTitleSource(aux.type)) {
        slot.iInputID = -1;
        slot.bIsAnimate = false;
        ListItemReaders::LibraryTitleInfo title;
        bool resource = aux.type == SceneCommonDefine::AUX_TITLERESOURCE ||
                        aux.type == SceneCommonDefine::AUX_MEDIAPLAYER_STILL_RESOURCE;
        if (resource ? !mSource->titleResource(aux.path, title) : !mSource->titleImage(aux.path, title))
            return true;
        if (resource) {
            slot.wstrPath = title.middleImagePath;
            slot.wstrXmlPath = title.xmlPath;
            slot.wstrThumbnailPath = title.thumbnailPath;
        } else {
            std::wstring folder = mSource->titleImagesFolder();
            slot.wstrPath = folder + L"/" + title.middleImagePath;
            slot.wstrThumbnailPath = folder + L"/" + title.thumbnailPath;
        }
        slot.wstrTitleName = title.name;
        slot.bTitleFlag = false;
        slot.fClip = title.clip;
        slot.fGain = title.gain;
        slot.fDensity = title.density;
        slot.wstrDetail = title.detail;
        return true;
    }
    slot.iInputID = aux.inputId;
    slot.bIsAnimate = true;
    std::wstring clipThumbnail;
    if (aux.type == SceneCommonDefine::AUX_MEDIAPLAYER_STREAMING)
        clipThumbnail = ClipThumbnails::ofStreamingClip(aux.path);
    else if (aux.type == SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE)
        clipThumbnail = ClipThumbnails::ofMovie(aux.path);
    if (!clipThumbnail.empty())
        slot.wstrThumbnailPath = clipThumbnail;
    return true;
}

void AuxManager::getAUXList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded() || !mSource->librariesLoaded())
        return;
    int total = mSource->total();
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(), total);
    auto reply = svcmanagers::answerWhole<SceneCommonDefine::tagAUXItemParam>(
        clientID, total, mSlots, kPack,
        [&](int position, tagAuxItem& slot) { return fill(order[position], slot); });
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getAUXListCallBack(reply);
}

void AuxManager::registerCallBack(IAuxManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IAuxManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void AuxManager::registerNotifyCallBack(_tagIAuxManagerNotify record) {
    mClients.registerNotify(record.clientID, record.notify);
}

void AuxManager::AuxIsUpdate() {
    mClients.broadcast([](IAuxManagerNotify* n) { n->onUpdateAux(); });
}

void AuxManager::updateAuxEdit(std::vector<int> itemIDs, int count, int dataSize) {
    mClients.broadcast([&](IAuxManagerNotify* n) { n->updateAuxEditNotify(itemIDs, count, dataSize); });
}

void AuxManager::updateAuxDelete(std::vector<int> itemIDs, int count, int dataSize) {
    mClients.broadcast([&](IAuxManagerNotify* n) { n->updateAuxDeleteNotify(itemIDs, count, dataSize); });
}

void AuxManager::updateAuxReplace(std::vector<int> itemIDs, int count, int dataSize) {
    mClients.broadcast([&](IAuxManagerNotify* n) { n->updateAuxReplaceNotify(itemIDs, count, dataSize); });
}

void AuxManager::updateInputName(SceneCommonDefine::tagSystemModifyInputName info) {
    mClients.broadcast([&](IAuxManagerNotify* n) { n->updateInputNameNotify(info); });
}

void AuxManager::updateAuxEdit(SceneCommonDefine::tagCreateNewEditInfo info) {
    updateAuxEdit(svcmanagers::editIds(info), info.count, info.dataSize);
}

void AuxManager::updateAuxDelete(SceneCommonDefine::tagCreateNewEditInfo info) {
    updateAuxDelete(svcmanagers::editIds(info), info.count, info.dataSize);
}

void AuxManager::updateAuxReplace(SceneCommonDefine::tagCreateNewEditInfo info) {
    updateAuxReplace(svcmanagers::editIds(info), info.count, info.dataSize);
}

void AuxManager::removeAux(SceneCommonDefine::tagRemoveOption option) {
    if (!mClients.isRegistered(option.clientID) || !mSource->loaded())
        return;
    mSource->remove(option.itemID);
    for (int scene = kFirstScene; scene <= kLastScene; ++scene) {
        int aux = 0;
        if (mSource->sceneAux(scene, aux) && aux == option.itemID && option.itemID <= kLastSceneAuxID)
            mSource->setSceneAux(scene, kRemovedReference);
    }
    mSource->saveScenes();
}

void AuxManager::getTotalOfAUXList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    int total = mSource->total();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfAUXListCallBack(total);
}

void AuxManager::getAUXListBatched(SceneCommonDefine::tagGetAuxList request) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded())
        return;
    int total = mSource->total();
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(), total);
    auto reply = svcmanagers::answerBatch(request, total, mSlots, kPack, [&](int position, tagAuxItem& slot) {
        return fill(order[position], slot);
    });
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getAUXListBatchedCallBack(reply);
}

// Any panel may reorder the list: the order is not tied to a client.
void AuxManager::setAuxOrder(SceneCommonDefine::tagOptionSortList order) {
    if (!mSource->loaded())
        return;
    mSource->setOrder(svcmanagers::orderText(order.itemIDs));
}

void AuxManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void AuxManager::unregisterNotifyCallBack(int clientID) {
    mClients.unregisterNotify(clientID);
}
