#include <svcmanagers/SceneManager.h>

#include <cmnfw/CommonFunction.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/ListItemReaders.h>
#include <svcdata/SceneItemReaders.h>

#include "ptc_records_SceneCommonDefine.h"

#include <cmath>

namespace {

using SceneCommonDefine::tagSceneItem;

constexpr int kFirstScene = 1;
constexpr int kLastScene = 99;
constexpr int kRemovedReference = -2;

class RegistrySceneSource : public SceneManager::Source {
public:
    bool loaded() override { return scenes() != nullptr; }
    bool previewLoaded() override { return next() != nullptr; }
    int count() override { return scenes() ? scenes()->getSceneCount() : 0; }
    std::string order() override { return scenes() ? scenes()->getSceneOrder() : std::string(); }
    bool scene(int id, tagSceneItem& out) override { return SceneListEditing::readScene(scenes(), id, out); }
    bool logoPosition(int layer, int logoId, float& x, float& y) override {
        IDataListManager* r = registry();
        if (!r || !r->getDataLogoInstance())
            return false;
        ListItemReaders::ProjectLogoInfo logo;
        auto* list = layer == 0 ? r->getProjectLogo1ListInstance() : r->getProjectLogo2ListInstance();
        if (!ListItemReaders::readProjectLogo(list, logoId, logo))
            return false;
        x = logo.x, y = logo.y;
        return true;
    }
    long freeKB() override {
        std::wstring data;
        SystemUtility* system = SystemUtility::getInstance();
        if (!system || !system->getSyetemQvDataPath(data))
            return -1;
        return system->getDiskRemainSize(data);
    }
    bool createFromPreview(tagSceneItem& out) override {
        mPending = SceneListEditing::createFromState(scenes(), next());
        if (!mPending)
            return false;
        out = SceneListEditing::itemOf(*mPending);
        mPendingId = out.iSceneID;
        return true;
    }
    bool finishCreate(const SceneListEditing::Derived& derived) override {
        if (!mPending)
            return false;
        SceneListEditing::apply(*mPending, derived);
        const int id = mPendingId;
        if (!SceneListEditing::add(scenes(), std::move(mPending)))
            return false;
        // The new scene stands last in the order until its panel places it.
        std::vector<int> order = SceneListEditing::orderIds(scenes()->getSceneOrder());
        order.push_back(id);
        SceneListEditing::storeCompleteOrder(scenes(), order);
        return scenes()->saveScene();
    }
    bool overwriteFromPreview(int id, tagSceneItem& out) override {
        return SceneListEditing::overwriteFromState(scenes(), id, next()) &&
               SceneListEditing::readScene(scenes(), id, out);
    }
    void finishOverwrite(int id, const SceneListEditing::Derived& derived) override {
        if (SceneListEditing::applyTo(scenes(), id, derived))
            scenes()->saveScene();
    }
    int lastSnapshot() override { return next() ? next()->getLastSs() : -1; }
    bool effectSelection(int& selected, int& ground) override {
        ISystemSetup* setup = registry() ? registry()->getSystemSetupInstance() : nullptr;
        if (!setup)
            return false;
        selected = setup->getEffectSelected();
        ground = static_cast<int>(setup->getEffectSelectGround());
        return true;
    }
    int inputType(int id) override {
        SceneItemReaders::InputInfo input;
        auto* inputs = registry() ? registry()->getProjectInputSerializerInstance() : nullptr;
        return SceneItemReaders::readInput(inputs, id, input) ? input.type : -1;
    }
    void remove(int id) override {
        if (scenes() && scenes()->deleteScene(id))
            scenes()->saveScene();
    }
    void rename(int id, const std::wstring& name) override {
        if (SceneListEditing::rename(scenes(), id, name))
            scenes()->saveScene();
    }
    void setOrder(const std::vector<int>& ids) override {
        if (auto* s = scenes()) {
            SceneListEditing::storeCompleteOrder(s, ids);
            s->saveScene();
        }
    }
    void setFileWarning(const std::vector<int>& ids, bool on) override {
        auto* s = scenes();
        if (!s)
            return;
        std::vector<int> copy(ids);
        int n = static_cast<int>(copy.size());
        on ? s->setFileWarning(copy.data(), n) : s->resetFileWarning(copy.data(), n);
    }

private:
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static IProjectSceneListManager* scenes() {
        return registry() ? registry()->getProjectSceneSerializerInstance() : nullptr;
    }
    static INextSceneManager* next() { return registry() ? registry()->getNextSceneInstance() : nullptr; }

    SceneListEditing::OwnedScene mPending;
    int mPendingId = -1;
};

const svcmanagers::ItemPacker<tagSceneItem> kPack = &ptc_pack_SceneCommonDefine_tagSceneItem_list;

int shownId(int id) {
    return id == kRemovedReference ? -1 : id;
}

} // namespace

SceneManager::SceneManager() : SceneManager(std::make_unique<RegistrySceneSource>()) {
    if (IDataListManager* registry = IDataListManager::getInstance())
        registry->initialize();
}
SceneManager::SceneManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
SceneManager::~SceneManager() = default;

// A stored scene as the lists show it: its logos at their whole-number positions.
bool SceneManager::fill(int id, tagSceneItem& slot) {
    if (!mSource->scene(id, slot))
        return false;
    float x = 0, y = 0;
    bool shown = mSource->logoPosition(0, slot.iLogo1, x, y);
    slot.fLogo1PosX = shown ? std::trunc(x) : 0.0f;
    slot.fLogo1PosY = shown ? std::trunc(y) : 0.0f;
    shown = mSource->logoPosition(1, slot.iLogo2, x, y);
    slot.fLogo2PosX = shown ? std::trunc(x) : 0.0f;
    slot.fLogo2PosY = shown ? std::trunc(y) : 0.0f;
    return true;
}

// What a stored scene carries besides the preview's composition: whether it animates, the camera
// snapshot it last used and which ground of its effect is selected.
SceneListEditing::Derived SceneManager::derive(const tagSceneItem& scene) {
    SceneListEditing::Derived d;
    int type = mSource->inputType(scene.iInput);
    bool titleBackground = type == SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE ||
                           type == SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE;
    bool keyed = scene.bIsLogo1Exist || scene.bIsLogo2Exist || scene.bIsTitle1Exist || scene.bIsTitle2Exist;
    d.animate =
        type >= 0 && !titleBackground && !keyed && !scene.bIsEffectExist && !scene.BGSnapShot.bIsExist;
    bool sharedInput = scene.iInput == scene.iFGInput1 || scene.iInput == scene.iFGInput2 ||
                       scene.iFGInput1 == scene.iFGInput2;
    d.lastSnapshot = sharedInput ? mSource->lastSnapshot() : -1;
    int selected = 0, ground = 0;
    if (!mSource->effectSelection(selected, ground))
        d.effectSelect = scene.wstrEffectCurrentSelect;
    else if (selected == -1)
        d.effectSelect = L"BG";
    else
        d.effectSelect = ground == 0 ? L"BG" : ground == 1 ? L"FG1" : ground == 2 ? L"FG2" : L"";
    return d;
}

void SceneManager::initialize(int clientID) {
    if (IDataListManager* registry = IDataListManager::getInstance())
        registry->initialize();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->initializeCallBack(true);
}

void SceneManager::getSceneCount(int clientID) {
    if (!mSource->loaded())
        return;
    int n = mSource->count();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getSceneCountCallBack(n);
}

void SceneManager::getSceneList(int clientID) {
    if (!mClients.isRegistered(clientID))
        return;
    std::vector<int> ids;
    if (mSource->loaded())
        ids = svcmanagers::existingIds(kFirstScene, kLastScene, kLastScene, [this](int id) {
            tagSceneItem probe;
            return mSource->scene(id, probe);
        });
    auto reply = svcmanagers::answerWhole<SceneCommonDefine::tagSceneList>(
        clientID, static_cast<int>(ids.size()), mSlots, kPack,
        [&](int position, tagSceneItem& slot) { return fill(ids[position], slot); });
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getSceneListCallBack(reply);
}

void SceneManager::removeScene(SceneCommonDefine::tagRemoveScene request) {
    if (mClients.isRegistered(request.clientID) && mSource->loaded()) {
        mSource->remove(request.sceneID);
        tellOthers(request.clientID);
    }
}

void SceneManager::createScene(int clientID) {
    auto* callback = mClients.callbackOf(clientID);
    if (!callback || !mSource->loaded() || !mSource->previewLoaded())
        return;
    SceneCommonDefine::tagCreateSceneParam reply;
    long free = mSource->freeKB();
    if (free < kSceneReserveKB) {
        reply.isDiskFull = 1;
        callback->CreateSceneCallBack(reply);
        return;
    }
    tagSceneItem& item = reply.item;
    if (!mSource->createFromPreview(item))
        return; // the list holds 99 scenes
    SceneListEditing::Derived derived = derive(item);
    // The new scene as the panel shows it: references marked removed show as none, positions and
    // the file mark start afresh, and the first foreground's chroma key starts manual.
    for (int* id : {&item.iLogo1, &item.iLogo2, &item.iTitle1, &item.iTitle2, &item.iFGInput1,
                    &item.iFGInput2, &item.iBGInput})
        *id = shownId(*id);
    item.fLogo1PosX = item.fLogo1PosY = item.fLogo2PosX = item.fLogo2PosY = 0.0f;
    item.iTitle1PosX = item.iTitle1PosY = item.iTitle2PosX = item.iTitle2PosY = 0;
    item.bIsTransExist = true;
    item.bIsFileWarningExist = false;
    item.sceneItemEffect.fg1.chromakey.eMode = SceneCommonDefine::CHROMAKEY_MODE_MANUAL;
    item.sceneItemEffect.fg1.chromakey.bDisableOthers = false;
    item.bIsAnimate = derived.animate;
    item.iLastSnapShotID = derived.lastSnapshot;
    item.wstrEffectCurrentSelect = derived.effectSelect;
    if (!mSource->finishCreate(derived))
        return;
    if ((callback = mClients.callbackOf(clientID)))
        callback->CreateSceneCallBack(reply);
    tellOthers(clientID);
}

// Any panel may store the preview into a scene: the request is not tied to a client.
void SceneManager::saveScene(SceneCommonDefine::tagSaveScene request) {
    if (!mSource->loaded() || !mSource->previewLoaded())
        return;
    tagSceneItem scene;
    if (mSource->overwriteFromPreview(request.sceneID, scene))
        mSource->finishOverwrite(request.sceneID, derive(scene));
}

void SceneManager::renameScene(SceneCommonDefine::tagRenameSceneStruct request) {
    if (mSource->loaded())
        mSource->rename(request.sceneID, request.name);
}

void SceneManager::setDefualtThumbnail(SceneCommonDefine::tagsceneIDandClientID) {}

void SceneManager::setTopSceneID(SceneCommonDefine::tagsceneIDandClientID) {}

void SceneManager::getTopSceneIDPCI(int) {}

// An order from any client is the one kept, whatever the client knew of the list: completed with the
// scenes it did not name, it never drops one from the list's order.
void SceneManager::setSceneOrder(SceneCommonDefine::tagSceneSortList order) {
    if (!mSource->loaded())
        return;
    const std::vector<int> wanted(order.sceneIDs.begin(), order.sceneIDs.end());
    mSource->setOrder(wanted);
    tellOthers(order.clientID);
    // The client itself learns the order too when it is not the one it sent.
    SceneCommonDefine::tagSceneSortList stored = storedOrder(order.clientID);
    if (std::vector<int>(stored.sceneIDs.begin(), stored.sceneIDs.end()) != wanted)
        if (auto* callback = mClients.callbackOf(order.clientID))
            callback->getSceneSortListCallBack(stored);
}

SceneCommonDefine::tagSceneSortList SceneManager::storedOrder(int clientID) {
    std::vector<int32_t> ids(kLastScene, 0);
    int n = CommonFunction::stringArrayIntoIntArray(mSource->order(), ids.data(), ids.size());
    SceneCommonDefine::tagSceneSortList reply;
    reply.clientID = clientID;
    reply.sceneIDs.assign(ids.begin(), ids.begin() + std::max(n, 0));
    reply.dataSize = 4 * static_cast<int>(reply.sceneIDs.size());
    return reply;
}

void SceneManager::tellOthers(int changer) {
    mClients.eachCallBack([&](int id, ISceneManagerCallBack* callback) {
        if (id != changer && callback)
            callback->getSceneSortListCallBack(storedOrder(id));
    });
}

void SceneManager::getSceneOrder(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    SceneCommonDefine::tagSceneSortList reply = storedOrder(clientID);
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getSceneSortListCallBack(reply);
}

void SceneManager::registerCallBack(ISceneManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](ISceneManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void SceneManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void SceneManager::getTotalOfSceneList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    int n = mSource->count();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfSceneListCallBack(n);
}

void SceneManager::getSceneListBatch(SceneCommonDefine::tagGetSceneList request) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded())
        return;
    getSceneCount(request.clientID);
    int n = mSource->count();
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(), n);
    auto reply = svcmanagers::answerBatch(request, n, mSlots, kPack, [&](int position, tagSceneItem& slot) {
        return fill(order[position], slot);
    });
    // Unlike the other lists, a batch of scenes names no client; it still goes to the caller alone.
    reply.clientID = 0;
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getSceneListBatchCallBack(reply);
}

void SceneManager::setSceneFileWarning(SceneCommonDefine::tagSceneFileWarning warning) {
    if (mClients.isRegistered(warning.clientID) && mSource->loaded())
        mSource->setFileWarning(warning.sceneIDs, true);
}

void SceneManager::resetSceneFileWarning(SceneCommonDefine::tagSceneFileWarning warning) {
    if (mClients.isRegistered(warning.clientID) && mSource->loaded())
        mSource->setFileWarning(warning.sceneIDs, false);
}

void SceneManager::save(int) {}
