#include <svcmanagers/EffectManager.h>
#include <svcmanagers/ProjectPaths.h>

#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/ListItemReaders.h>

#include "ptc_records_SceneCommonDefine.h"

namespace {

using SceneCommonDefine::tagEffectItem;

constexpr int kFirstPattern = 1;
constexpr int kLastPattern = 99;

class RegistryEffectSource : public EffectManager::Source {
public:
    bool loaded() override { return list() != nullptr; }
    int total() override { return list() ? list()->getEffectCount() : 0; }
    bool item(int number, tagEffectItem& out) override {
        SceneCommonDefine::tagEffectPattern_t pattern;
        if (!ListItemReaders::readEffectPattern(list(), number, pattern))
            return false;
        out.effect = pattern.effect;
        out.name = pattern.info.name;
        out.detail = pattern.info.detail;
        out.thumbnailPath = svcmanagers::currentProjectFile(pattern.info.thumbnailPath);
        return true;
    }

private:
    static IProjectEffectPatternListManager* list() {
        IDataListManager* registry = IDataListManager::getInstance();
        return registry ? registry->getProjectEffectPatternListInstance() : nullptr;
    }
};

const svcmanagers::ItemPacker<tagEffectItem> kPack = &ptc_pack_SceneCommonDefine_tagEffectItem_list;

} // namespace

EffectManager::EffectManager() : EffectManager(std::make_unique<RegistryEffectSource>()) {}
EffectManager::EffectManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
EffectManager::~EffectManager() = default;

std::vector<int> EffectManager::ids() {
    return svcmanagers::existingIds(kFirstPattern, kLastPattern, mSource->total(), [this](int n) {
        tagEffectItem probe;
        return mSource->item(n, probe);
    });
}

void EffectManager::getEffectList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    std::vector<int> found = ids();
    auto reply = svcmanagers::answerWhole<SceneCommonDefine::tagEffectItemParam>(
        clientID, static_cast<int>(found.size()), mSlots, kPack,
        [&](int position, tagEffectItem& slot) { return mSource->item(found[position], slot); });
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getEffectListCallBack(reply);
}

void EffectManager::getTotalOfEffectList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    int total = mSource->total();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfEffectListCallBack(total);
}

void EffectManager::getEffectListBatched(SceneCommonDefine::tagGetEffectList request) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded())
        return;
    std::vector<int> found = ids();
    auto reply = svcmanagers::answerBatch(
        request, static_cast<int>(found.size()), mSlots, kPack,
        [&](int position, tagEffectItem& slot) { return mSource->item(found[position], slot); });
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getEffectListBatchedCallBack(reply);
}

void EffectManager::registerCallBack(IEffectManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IEffectManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void EffectManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
