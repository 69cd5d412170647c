#include <svcmanagers/ProjectPaths.h>
#include <svcmanagers/TransManager.h>

#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectTransListManager.h>
#include <svcdata/ListItemReaders.h>

#include "ptc_records_SceneCommonDefine.h"

namespace {

using SceneCommonDefine::tagTransItem;

// Transition ids are looked up from 0 to 99: the whole list has always begun at 0 and the ranges
// have always reached id 99, so a catalogue numbered either way is served whole.
constexpr int kFirstTransID = 0;
constexpr int kLastTransID = 99;

// The registry's list, looked up at every request: it exists only once a project is loaded.
class RegistryTransSource : public TransManager::Source {
public:
    bool loaded() override { return list() != nullptr; }
    int total() override { return list() ? list()->getTransCount() : 0; }
    bool item(int id, tagTransItem& out) override {
        ListItemReaders::TransInfo info;
        if (!ListItemReaders::readTrans(list(), id, info))
            return false;
        out.transID = info.id;
        out.thumbnailPath = svcmanagers::currentProjectFile(info.thumbnail);
        out.name = info.name;
        out.detail = info.detail;
        return true;
    }
    // The transitions are the switcher's fixed catalogue, and nothing in the system can add one back:
    // a removal keeps every transition and stores the list as it stands.
    void remove(int) override {
        if (auto* l = list())
            l->save();
    }

private:
    static IProjectTransListManager* list() {
        IDataListManager* registry = IDataListManager::getInstance();
        return registry ? registry->getProjectTransSerializerInstance() : nullptr;
    }
};

const svcmanagers::ItemPacker<tagTransItem> kPack = &ptc_pack_SceneCommonDefine_tagTransItem_list;

} // namespace

TransManager::TransManager() : TransManager(std::make_unique<RegistryTransSource>()) {}
TransManager::TransManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
TransManager::~TransManager() = default;

std::vector<int> TransManager::ids() {
    return svcmanagers::existingIds(kFirstTransID, kLastTransID, mSource->total(), [this](int id) {
        tagTransItem probe;
        return mSource->item(id, probe);
    });
}

void TransManager::getTransList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    std::vector<int> found = ids();
    auto reply = svcmanagers::answerWhole<SceneCommonDefine::tagTransItemParam>(
        clientID, static_cast<int>(found.size()), mSlots, kPack,
        [&](int position, tagTransItem& slot) { return mSource->item(found[position], slot); });
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTransListCallBack(reply);
}

void TransManager::registerCallBack(ITransManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](ITransManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void TransManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void TransManager::removeTrans(SceneCommonDefine::tagRemoveOption option) {
    if (!mClients.isRegistered(option.clientID) || !mSource->loaded())
        return;
    mSource->remove(option.itemID);
}

void TransManager::getTotalOfTransList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    int total = mSource->total();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfTransListCallBack(total);
}

void TransManager::getTransListBatched(SceneCommonDefine::tagGetTransList request) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded())
        return;
    std::vector<int> found = ids();
    auto reply = svcmanagers::answerBatch(
        request, static_cast<int>(found.size()), mSlots, kPack,
        [&](int position, tagTransItem& slot) { return mSource->item(found[position], slot); });
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getTransListBatchedCallBack(reply);
}
