#include <svcmanagers/TitlerManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <titlemodel/IArchiveManager.h>

#include "ptc_records_SceneCommonDefine.h"

namespace {

using SceneCommonDefine::tagTitleItem;

constexpr int kFirstScene = 1;
constexpr int kLastScene = 99;
// Titles above this id are not the scenes' own references and are left in the scenes.
constexpr int kLastSceneTitleID = 3000;
constexpr int kRemovedReference = -2;
// The list that the titler's own operations (its archive path, deletion, edits) work on.
constexpr int kTitlerLayer = 0;

class RegistryTitles : public TitlerManager::Source {
public:
    bool loaded(int layer) override { return list(layer) != nullptr; }
    bool librariesLoaded() override {
        return registry() && registry()->getTitleResourceInstance() && registry()->getTitleImageInstance();
    }
    int total(int layer) override { return list(layer) ? list(layer)->getCount() : 0; }
    std::string order(int layer) override { return list(layer) ? list(layer)->getOrder() : std::string(); }
    bool title(int layer, int id, ListItemReaders::ProjectTitleInfo& out) override {
        return ListItemReaders::readProjectTitle(list(layer), id, out);
    }
    bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        return registry() && ListItemReaders::readTitleImage(registry()->getTitleImageInstance(), path, out);
    }
    bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        return registry() &&
               ListItemReaders::readTitleResource(registry()->getTitleResourceInstance(), path, out);
    }
    std::wstring titleImagesFolder() override { return PathManagerEx::getInstance()->getTitleImagesPath(); }
    std::wstring titleResourcesFolder() override {
        return PathManagerEx::getInstance()->getTitleResourcesPath();
    }
    void rename(int layer, int id, const std::wstring& name) override {
        ListItemReaders::ProjectTitleInfo t;
        if (!ListItemReaders::readProjectTitle(list(layer), id, t))
            return;
        ListItemReaders::renameProjectTitle(list(layer), id, name);
        if (t.type == SceneCommonDefine::TitleType_image)
            ListItemReaders::renameTitleImage(registry()->getTitleImageInstance(), t.path, name);
        else if (t.type == SceneCommonDefine::TitleType_resource)
            ListItemReaders::renameTitleResource(registry()->getTitleResourceInstance(), t.path, name);
        saveLists();
    }
    void renameInList(int layer, int id, const std::wstring& name) override {
        if (ListItemReaders::renameProjectTitle(list(layer), id, name))
            saveLists();
    }
    void remove(int layer, int id) override {
        if (auto* l = list(layer)) {
            l->deleteTitle(id);
            l->save();
        }
    }
    void saveLists() override {
        for (int layer : {0, 1})
            if (auto* l = list(layer))
                l->save();
    }
    void setOrder(int layer, const std::string& text) override {
        if (auto* l = list(layer)) {
            l->setOrder(text);
            l->save();
        }
    }
    bool sceneTitle(int sceneId, int layer, int& t) override {
        return ListItemReaders::readSceneTitle(scenes(), sceneId, layer, t);
    }
    void setSceneTitle(int sceneId, int layer, int t) override {
        ListItemReaders::writeSceneTitle(scenes(), sceneId, layer, t);
    }
    void saveScenes() override {
        if (auto* s = scenes())
            s->saveScene();
    }
    std::vector<TitlerManager::ArchiveInfo> archivesUnder(const std::wstring& folder) override {
        std::vector<TitlerManager::ArchiveInfo> out;
        IArchiveManager* archives = IArchiveManager::getInstance();
        if (!archives)
            return out;
        for (Archive* a : archives->getArchivesUnderFolder(CommonFunction::wstringToStringType(folder))) {
            Archive loaded;
            if (archives->loadArchive(a->getPath(), &loaded))
                out.push_back({CommonFunction::stringToWstring(loaded.getName()),
                               CommonFunction::stringToWstring(a->getPath())});
            delete a;
        }
        return out;
    }

private:
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static IProjectTitleListManager* list(int layer) {
        if (!registry())
            return nullptr;
        return layer == 0 ? registry()->getProjectTitle1ListInstance()
                          : registry()->getProjectTitle2ListInstance();
    }
    static IProjectSceneListManager* scenes() {
        return registry() ? registry()->getProjectSceneSerializerInstance() : nullptr;
    }
};

const svcmanagers::ItemPacker<tagTitleItem> kPack = &ptc_pack_SceneCommonDefine_tagTitleItem_list;

int layerOf(int listNo) {
    return listNo == 1 ? 0 : listNo == 2 ? 1 : -1;
}

} // namespace

TitlerManager::TitlerManager() : TitlerManager(std::make_unique<RegistryTitles>()) {
    if (IDataListManager* registry = IDataListManager::getInstance()) {
        registry->initialize();
        registry->registerTitleDataCallBack(this);
    }
}
TitlerManager::TitlerManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
TitlerManager::~TitlerManager() = default;

bool TitlerManager::ready(int layer) {
    return mSource->loaded(layer) && mSource->librariesLoaded();
}

// Fills a freshly reset slot: input titles from the project title, image and resource titles from
// their library entry (left at the defaults when the entry is gone).
bool TitlerManager::fill(int layer, int id, tagTitleItem& slot) {
    ListItemReaders::ProjectTitleInfo t;
    if (!mSource->title(layer, id, t))
        return false;
    slot.iTitleID = t.id;
    slot.wstrName = t.name;
    slot.iType = t.type;
    ListItemReaders::LibraryTitleInfo d;
    switch (t.type) {
    case SceneCommonDefine::TitleType_input:
        slot.iPortNum = t.port;
        slot.bIsInput = true;
        slot.fClip = t.clip, slot.fGain = t.gain, slot.fDensity = t.density;
        return true;
    case SceneCommonDefine::TitleType_image:
        if (!mSource->titleImage(t.path, d))
            return true;
        slot.wstrMiddleImagePath = mSource->titleImagesFolder() + L"/" + d.middleImagePath;
        slot.wstrThumbnailAlphaPath = mSource->titleImagesFolder() + L"/" + d.thumbnailAlphaPath;
        break;
    case SceneCommonDefine::TitleType_resource:
        if (!mSource->titleResource(t.path, d))
            return true;
        slot.wstrMiddleImagePath = d.middleImagePath;
        slot.wstrThumbnailAlphaPath = d.thumbnailAlphaPath;
        slot.wstrTitlerImagePath = d.middleImagePath;
        slot.wstrXmlPath = d.xmlPath;
        break;
    default:
        return true;
    }
    slot.wstrDetail = d.detail;
    slot.fClip = d.clip, slot.fGain = d.gain, slot.fDensity = d.density;
    slot.iYear = d.year, slot.iMonth = d.month, slot.iDay = d.day, slot.iSize = d.size;
    slot.bIsLocked = d.locked;
    return true;
}

bool TitlerManager::whole(int layer, int clientID, SceneCommonDefine::tagTitleItemParam& reply) {
    if (!mClients.isRegistered(clientID) || !ready(layer))
        return false;
    int n = mSource->total(layer);
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(layer), n);
    reply = svcmanagers::answerWhole<SceneCommonDefine::tagTitleItemParam>(
        clientID, n, mSlots[layer], kPack,
        [&](int position, tagTitleItem& slot) { return fill(layer, order[position], slot); });
    // Unlike the other lists, the title service's whole list names no client; it still goes to the
    // caller alone.
    reply.clientID = 0;
    return true;
}

bool TitlerManager::batch(int layer, const SceneCommonDefine::tagGetTitleList& request,
                          SceneCommonDefine::tagGetTitleList& reply) {
    if (!mClients.isRegistered(request.clientID) || !ready(layer))
        return false;
    int n = mSource->total(layer);
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(layer), n);
    reply = svcmanagers::answerBatch(request, n, mSlots[layer], kPack, [&](int position, tagTitleItem& slot) {
        return fill(layer, order[position], slot);
    });
    return true;
}

bool TitlerManager::titlerFolder(const std::wstring& folder) {
    if (PathGuard::isWithin(mSource->titleResourcesFolder(), folder))
        return true;
    LOG_EVENT(3, "TitlerManager", 401, "titler folder %s is outside the title resources; refused",
              CommonFunction::wstringToStringType(folder).c_str());
    return false;
}

void TitlerManager::getTitle1List(int clientID) {
    SceneCommonDefine::tagTitleItemParam reply;
    if (whole(0, clientID, reply))
        if (auto* callback = mClients.callbackOf(clientID))
            callback->getTitle1ListCallBack(reply);
}

void TitlerManager::getTitle2List(int clientID) {
    SceneCommonDefine::tagTitleItemParam reply;
    if (whole(1, clientID, reply))
        if (auto* callback = mClients.callbackOf(clientID))
            callback->getTitle2ListCallBack(reply);
}

void TitlerManager::getTotalOfTitle1List(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded(0))
        return;
    int n = mSource->total(0);
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfTitle1ListCallBack(n);
}

void TitlerManager::getTotalOfTitle2List(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded(1))
        return;
    int n = mSource->total(1);
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfTitle2ListCallBack(n);
}

void TitlerManager::getTitle1ListBatched(SceneCommonDefine::tagGetTitleList request) {
    SceneCommonDefine::tagGetTitleList reply;
    if (batch(0, request, reply))
        if (auto* callback = mClients.callbackOf(request.clientID))
            callback->getTitle1ListBatchedCallBack(reply);
}

void TitlerManager::getTitle2ListBatched(SceneCommonDefine::tagGetTitleList request) {
    SceneCommonDefine::tagGetTitleList reply;
    if (batch(1, request, reply))
        if (auto* callback = mClients.callbackOf(request.clientID))
            callback->getTitle2ListBatchedCallBack(reply);
}

void TitlerManager::registerCallBack(ITitlerManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](ITitlerManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void TitlerManager::registerNotifyCallBack(_tagTitleManagerNotify record) {
    mClients.registerNotify(record.clientID, record.notify);
}

void TitlerManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void TitlerManager::unregisterNotifyCallBack(int clientID) {
    mClients.unregisterNotify(clientID);
}

void TitlerManager::renameTitle(SceneCommonDefine::tagRenameTitle request) {
    int layer = layerOf(request.listNo);
    if (!mClients.isRegistered(request.clientID) || layer < 0 || !mSource->loaded(0) || !mSource->loaded(1))
        return;
    mSource->rename(layer, request.titleID, request.name);
}

// Deletion of a titler title: the title leaves list 1 and the scenes as a removed one does, and the
// change is saved.
void TitlerManager::deleteTitle(SceneCommonDefine::tagdeleteTItle request) {
    if (!mSource->loaded(0) || !mSource->loaded(1))
        return;
    takeOut(kTitlerLayer, request.titleID, true);
    mSource->saveLists();
}

void TitlerManager::removeTitle(SceneCommonDefine::tagRemoveOption option) {
    int layer = option.listNo == 1 ? 0 : 1;
    if (!mClients.isRegistered(option.clientID) || !mSource->loaded(layer))
        return;
    takeOut(layer, option.itemID, option.listNo == 1 || option.listNo == 2);
}

void TitlerManager::takeOut(int layer, int id, bool markScenes) {
    mSource->remove(layer, id);
    if (markScenes && id <= kLastSceneTitleID)
        for (int scene = kFirstScene; scene <= kLastScene; ++scene) {
            int title = 0;
            if (mSource->sceneTitle(scene, layer, title) && title == id)
                mSource->setSceneTitle(scene, layer, kRemovedReference);
        }
    mSource->saveScenes();
}

void TitlerManager::title1IsUpdate() {
    mClients.broadcast([](ITitlerManagerNotify* n) { n->onUpdateTitle1(); });
}

void TitlerManager::title2IsUpdate() {
    mClients.broadcast([](ITitlerManagerNotify* n) { n->onUpdateTitle2(); });
}

#define TITLE_RELAY(Op)                                                                                      \
    void TitlerManager::Op(std::vector<int> itemIDs, int count, int dataSize) {                              \
        mClients.broadcast([&](ITitlerManagerNotify* n) { n->Op##Notify(itemIDs, count, dataSize); });       \
    }                                                                                                        \
    void TitlerManager::Op(SceneCommonDefine::tagCreateNewEditInfo info) {                                   \
        Op(svcmanagers::editIds(info), info.count, info.dataSize);                                           \
    }

TITLE_RELAY(updateTitle1Edit)
TITLE_RELAY(updateTitle2Edit)
TITLE_RELAY(updateTitle1Delete)
TITLE_RELAY(updateTitle2Delete)
TITLE_RELAY(updateTitle1Replace)
TITLE_RELAY(updateTitle2Replace)

#undef TITLE_RELAY

void TitlerManager::updateInputNameInTitle1(SceneCommonDefine::tagSystemModifyInputName info) {
    mClients.broadcast([&](ITitlerManagerNotify* n) { n->updateInputNameInTitle1Notify(info); });
}

void TitlerManager::updateInputNameInTitle2(SceneCommonDefine::tagSystemModifyInputName info) {
    mClients.broadcast([&](ITitlerManagerNotify* n) { n->updateInputNameInTitle2Notify(info); });
}

void TitlerManager::creatNewTitler(SceneCommonDefine::tagTitlerCreatNew request) {
    if (!mClients.isRegistered(request.clientID) || !titlerFolder(request.folderPath))
        return;
    mSource->archivesUnder(request.folderPath);
    if (request.listNo == 1)
        title1IsUpdate();
    else if (request.listNo == 2)
        title2IsUpdate();
}

// The archive of a titler title of list 1; an empty path for any other title.
void TitlerManager::getTitlerPath(SceneCommonDefine::tagTitlerGetPath request) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback)
        return;
    std::wstring path;
    ListItemReaders::ProjectTitleInfo t;
    ListItemReaders::LibraryTitleInfo d;
    if (mSource->title(kTitlerLayer, request.titleID, t) && t.type == SceneCommonDefine::TitleType_resource &&
        mSource->titleResource(t.path, d))
        path = d.xmlPath;
    callback->getTitlerPathCallBack(path);
}

// The titler edited archives: the titles of list 1 made from them take the archives' names.
void TitlerManager::editTitler(SceneCommonDefine::tagTitlerEdit request) {
    if (!mClients.isRegistered(request.clientID) || !titlerFolder(request.folderPath))
        return;
    std::vector<ArchiveInfo> archives = mSource->archivesUnder(request.folderPath);
    int n = mSource->total(kTitlerLayer);
    for (int id : svcmanagers::orderedIds(mSource->order(kTitlerLayer), n)) {
        ListItemReaders::ProjectTitleInfo t;
        ListItemReaders::LibraryTitleInfo d;
        if (!mSource->title(kTitlerLayer, id, t) || t.type != SceneCommonDefine::TitleType_resource ||
            !mSource->titleResource(t.path, d))
            continue;
        for (const ArchiveInfo& a : archives)
            if (a.path == d.xmlPath && a.name != t.name)
                mSource->renameInList(kTitlerLayer, id, a.name);
    }
    title1IsUpdate();
    title2IsUpdate();
}

// Any panel may reorder a list: the order is not tied to a client.
void TitlerManager::setTitle1Order(SceneCommonDefine::tagOptionSortList order) {
    if (mSource->loaded(0))
        mSource->setOrder(0, svcmanagers::orderText(order.itemIDs));
}

void TitlerManager::setTitle2Order(SceneCommonDefine::tagOptionSortList order) {
    if (mSource->loaded(1))
        mSource->setOrder(1, svcmanagers::orderText(order.itemIDs));
}
