#include <svcmanagers/LogoManager.h>

#include <cmnfw/PathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>

#include "ptc_records_SceneCommonDefine.h"

namespace {

using SceneCommonDefine::tagLOGOItem;

constexpr int kFirstScene = 1;
constexpr int kLastScene = 99;
constexpr int kRemovedReference = -2;

class RegistryLogoSource : public LogoManager::Source {
public:
    bool loaded(int layer) override { return list(layer) != nullptr; }
    bool libraryLoaded() override { return library() != nullptr; }
    int total(int layer) override { return list(layer) ? list(layer)->getCount() : 0; }
    std::string order(int layer) override { return list(layer) ? list(layer)->getOrder() : std::string(); }
    bool logo(int layer, int id, ListItemReaders::ProjectLogoInfo& out) override {
        return ListItemReaders::readProjectLogo(list(layer), id, out);
    }
    bool library(const std::wstring& path, ListItemReaders::LibraryLogoInfo& out) override {
        return ListItemReaders::readLibraryLogo(library(), path, out);
    }
    std::wstring logosFolder() override { return PathManagerEx::getInstance()->getLogosPath(); }
    void rename(int layer, int id, const std::wstring& name) override {
        ListItemReaders::ProjectLogoInfo logo;
        if (!ListItemReaders::readProjectLogo(list(layer), id, logo))
            return;
        ListItemReaders::renameProjectLogo(list(layer), id, name);
        list(layer)->save();
        if (ListItemReaders::renameLibraryLogo(library(), logo.path, name))
            library()->save();
    }
    void place(const std::wstring& path, float x, float y) override {
        if (ListItemReaders::placeLibraryLogo(library(), path, x, y))
            library()->save();
    }
    void remove(int layer, int id) override {
        if (auto* l = list(layer)) {
            l->deleteLogo(id);
            l->save();
        }
    }
    void setOrder(int layer, const std::string& text) override {
        if (auto* l = list(layer)) {
            l->setOrder(text);
            l->save();
        }
    }
    bool sceneLogo(int sceneId, int layer, int& logo) override {
        return ListItemReaders::readSceneLogo(scenes(), sceneId, layer, logo);
    }
    void setSceneLogo(int sceneId, int layer, int logo) override {
        ListItemReaders::writeSceneLogo(scenes(), sceneId, layer, logo);
    }
    void saveScenes() override {
        if (auto* s = scenes())
            s->saveScene();
    }

private:
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static IProjectLogoListManager* list(int layer) {
        IDataListManager* r = registry();
        if (!r)
            return nullptr;
        return layer == 0 ? r->getProjectLogo1ListInstance() : r->getProjectLogo2ListInstance();
    }
    static IDataLogoManager* library() { return registry() ? registry()->getDataLogoInstance() : nullptr; }
    static IProjectSceneListManager* scenes() {
        return registry() ? registry()->getProjectSceneSerializerInstance() : nullptr;
    }
};

const svcmanagers::ItemPacker<tagLOGOItem> kPack = &ptc_pack_SceneCommonDefine_tagLOGOItem_list;

} // namespace

LogoManager::LogoManager() : LogoManager(std::make_unique<RegistryLogoSource>()) {
    if (IDataListManager* registry = IDataListManager::getInstance()) {
        registry->initialize();
        registry->registerLogoDataCallBack(this);
    }
}
LogoManager::LogoManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
LogoManager::~LogoManager() = default;

int LogoManager::layerOf(int listNo) {
    return listNo == 1 ? 0 : listNo == 2 ? 1 : -1;
}

bool LogoManager::ready(int layer) {
    return layer >= 0 && mSource->loaded(0) && mSource->loaded(1) && mSource->libraryLoaded();
}

// A logo whose library entry is gone is still listed, with its id and position only.
bool LogoManager::fill(int layer, int id, tagLOGOItem& slot) {
    ListItemReaders::ProjectLogoInfo logo;
    if (!mSource->logo(layer, id, logo))
        return false;
    slot.iLogoID = logo.id;
    slot.fPosX = logo.x;
    slot.fPosY = logo.y;
    ListItemReaders::LibraryLogoInfo entry;
    if (mSource->library(logo.path, entry)) {
        std::wstring folder = mSource->logosFolder() + L"/";
        slot.iYear = entry.year;
        slot.iMonth = entry.month;
        slot.iDay = entry.day;
        slot.iWidth = entry.width;
        slot.iHeight = entry.height;
        slot.wstrName = entry.name;
        slot.wstrMiddlePath = folder + entry.middlePath;
        slot.wstrThumbnailPath = folder + entry.thumbnailPath;
    }
    return true;
}

bool LogoManager::whole(int layer, int clientID, SceneCommonDefine::tagLogoItemParam& reply) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded(layer) || !mSource->libraryLoaded())
        return false;
    int n = mSource->total(layer);
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(layer), n);
    reply = svcmanagers::answerWhole<SceneCommonDefine::tagLogoItemParam>(
        clientID, n, mSlots[layer], kPack,
        [&](int position, tagLOGOItem& slot) { return fill(layer, order[position], slot); });
    return true;
}

bool LogoManager::batch(int layer, const SceneCommonDefine::tagGetLogoList& request,
                        SceneCommonDefine::tagGetLogoList& reply) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded(layer) || !mSource->libraryLoaded())
        return false;
    int n = mSource->total(layer);
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(layer), n);
    reply = svcmanagers::answerBatch(request, n, mSlots[layer], kPack, [&](int position, tagLOGOItem& slot) {
        return fill(layer, order[position], slot);
    });
    return true;
}

bool LogoManager::total(int layer, int clientID, int& n) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded(layer))
        return false;
    n = mSource->total(layer);
    return true;
}

void LogoManager::takeOut(int layer, int id) {
    mSource->remove(layer, id);
    for (int scene = kFirstScene; scene <= kLastScene; ++scene) {
        int logo = 0;
        if (mSource->sceneLogo(scene, layer, logo) && logo == id)
            mSource->setSceneLogo(scene, layer, kRemovedReference);
    }
    mSource->saveScenes();
}

// The new name reaches the files at once: the list and the library are saved.
void LogoManager::rename(SceneCommonDefine::tagrenameLogo request) {
    int layer = layerOf(request.listNo);
    if (!mClients.isRegistered(request.clientID) || !ready(layer))
        return;
    mSource->rename(layer, request.logoID, request.name);
}

// A deleted logo leaves the scenes as a removed one does, and the change is saved.
void LogoManager::deleteLogo(SceneCommonDefine::tagdeleteLogo request) {
    int layer = layerOf(request.listNo);
    if (!mClients.isRegistered(request.clientID) || layer < 0 || !mSource->loaded(0) || !mSource->loaded(1))
        return;
    takeOut(layer, request.logoID);
}

void LogoManager::removeLogo(SceneCommonDefine::tagRemoveOption option) {
    int layer = layerOf(option.listNo);
    if (!mClients.isRegistered(option.clientID) || !ready(layer))
        return;
    ListItemReaders::ProjectLogoInfo logo;
    if (mSource->logo(layer, option.itemID, logo))
        mSource->place(logo.path, kParkedX, kParkedY);
    takeOut(layer, option.itemID);
}

void LogoManager::getLogo1List(int clientID) {
    SceneCommonDefine::tagLogoItemParam reply;
    if (whole(0, clientID, reply))
        if (auto* callback = mClients.callbackOf(clientID))
            callback->getLogo1ListCallBack(reply);
}

void LogoManager::getLogo2List(int clientID) {
    SceneCommonDefine::tagLogoItemParam reply;
    if (whole(1, clientID, reply))
        if (auto* callback = mClients.callbackOf(clientID))
            callback->getLogo2ListCallBack(reply);
}

void LogoManager::getTotalOfLogo1List(int clientID) {
    int n = 0;
    if (total(0, clientID, n))
        if (auto* callback = mClients.callbackOf(clientID))
            callback->getTotalOfLogo1ListCallBack(n);
}

void LogoManager::getTotalOfLogo2List(int clientID) {
    int n = 0;
    if (total(1, clientID, n))
        if (auto* callback = mClients.callbackOf(clientID))
            callback->getTotalOfLogo2ListCallBack(n);
}

void LogoManager::getLogo1ListBatched(SceneCommonDefine::tagGetLogoList request) {
    SceneCommonDefine::tagGetLogoList reply;
    if (batch(0, request, reply))
        if (auto* callback = mClients.callbackOf(request.clientID))
            callback->getLogo1ListBatchedCallBack(reply);
}

void LogoManager::getLogo2ListBatched(SceneCommonDefine::tagGetLogoList request) {
    SceneCommonDefine::tagGetLogoList reply;
    if (batch(1, request, reply))
        if (auto* callback = mClients.callbackOf(request.clientID))
            callback->getLogo2ListBatchedCallBack(reply);
}

// Any panel may reorder a list: the order is not tied to a client.
void LogoManager::setLogo1Order(SceneCommonDefine::tagOptionSortList order) {
    if (mSource->loaded(0))
        mSource->setOrder(0, svcmanagers::orderText(order.itemIDs));
}

void LogoManager::setLogo2Order(SceneCommonDefine::tagOptionSortList order) {
    if (mSource->loaded(1))
        mSource->setOrder(1, svcmanagers::orderText(order.itemIDs));
}

void LogoManager::registerCallBack(ILogoManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](ILogoManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void LogoManager::registerNotifyCallBack(_tagLogoManagerNotify record) {
    mClients.registerNotify(record.clientID, record.notify);
}

void LogoManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void LogoManager::unregisterNotifyCallBack(int clientID) {
    mClients.unregisterNotify(clientID);
}

void LogoManager::logo1IsUpdate() {
    mClients.broadcast([](ILogoManagerNotify* n) { n->onUpdateLogo1(); });
}

void LogoManager::logo2IsUpdate() {
    mClients.broadcast([](ILogoManagerNotify* n) { n->onUpdateLogo2(); });
}

#define LOGO_RELAY(Op)                                                                                       \
    void LogoManager::Op(std::vector<int> itemIDs, int count, int dataSize) {                                \
        mClients.broadcast([&](ILogoManagerNotify* n) { n->Op##Notify(itemIDs, count, dataSize); });         \
    }                                                                                                        \
    void LogoManager::Op(SceneCommonDefine::tagCreateNewEditInfo info) {                                     \
        Op(svcmanagers::editIds(info), info.count, info.dataSize);                                           \
    }

LOGO_RELAY(updateLogo1Edit)
LOGO_RELAY(updateLogo2Edit)
LOGO_RELAY(updateLogo1Delete)
LOGO_RELAY(updateLogo2Delete)
LOGO_RELAY(updateLogo1Replace)
LOGO_RELAY(updateLogo2Replace)

#undef LOGO_RELAY
