#include <svcmanagers/EncodeParamManager.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/EncodePresetAccess.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IEncodePresetDataManager.h>
#include <svcdata/ISystemSetup.h>

#include <syslog.h>

namespace {
const char kModule[] = "EncodePreset";
// Preset ids looked up for the list: 1 to 99.
constexpr int kLastListedId = svcmanagers::kStagingSlots;
} // namespace

EncodeParamManager::EncodeParamManager() : EncodeParamManager(IDataListManager::getInstance()) {}

EncodeParamManager::EncodeParamManager(IDataListManager* registry)
    : mRegistry(registry), mStore(registry ? registry->getEncodePresetDataInstance() : nullptr) {}

int EncodeParamManager::listedFrameRate(int systemFormat) {
    switch (systemFormat) {
    case 0:
        return 25;
    case 1:
        return 30;
    case -1:
        return -1;
    default:
        return 0;
    }
}

void EncodeParamManager::getEncodeParamList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mStore)
        return;
    LAStreamingDefine::_tagEncodeParamList reply;
    reply.count = mStore->getEncodeParamCount();
    ISystemSetup* setup = mRegistry ? mRegistry->getSystemSetupInstance() : nullptr;
    const int rate = setup ? listedFrameRate(setup->getSystemFormat()) : 0;
    simplebuffer buffer;
    CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);
    int found = 0;
    for (int id = 1; id <= kLastListedId && found < reply.count; ++id) {
        LAStreamingDefine::_tagEncodeParam preset;
        if (!EncodePresetAccess::read(mStore, id, preset))
            continue;
        ++found;
        preset.miFrameRate = rate;
        // The list travels in one frame: presets that would not fit are left out (the count stays).
        if (buffer.size + svcmanagers::packedSize(&ptc_pack_LAStreamingDefine__tagEncodeParam_list, preset) >
            svcmanagers::kItemBlockLimit)
            break;
        ptc_pack_LAStreamingDefine__tagEncodeParam_list(&buffer, preset);
    }
    reply.encodeParam.assign(reinterpret_cast<const char*>(buffer.data), buffer.size);
    CSimpleBuffer::simplebuffer_destroy(&buffer);
    reply.dataSize = static_cast<int>(reply.encodeParam.size());
    if (IEncodeParamManagerCallBack* cb = mClients.callbackOf(clientID))
        cb->getEncodeParamListCallBack(reply);
}

void EncodeParamManager::deleteEncodeParam(LAStreamingDefine::_tagDeleteEncodePresetParam p) {
    if (!mClients.isRegistered(p.clientID) || !mStore)
        return;
    if (mStore->getEncodeParam(p.encodeID) && !mStore->deleteEncodeParam(p.encodeID))
        LOG_EVENT(LOG_ERR, kModule, 401, "deleteEncodeParam: preset %d stays, the list could not be stored",
                  p.encodeID);
}

void EncodeParamManager::createEncodeParam(LAStreamingDefine::_tagAddSaveEncodePresetParam p) {
    if (!mClients.isRegistered(p.clientID) || !mStore)
        return;
    if (EncodePresetAccess::add(mStore, p.encodeParam) < 0) {
        LOG_EVENT(LOG_ERR, kModule, 402, "createEncodeParam: no preset added, the list could not be stored");
        return;
    }
    mClients.broadcast([](IEncodeParamManagerNotify* n) {
        if (n)
            n->createEncodeParamNOtify();
    });
}

// The reply carries the record as received, found or not; after a failed store it carries the preset
// as it stays.
void EncodeParamManager::saveEncodeParam(LAStreamingDefine::_tagAddSaveEncodePresetParam p) {
    if (!mClients.isRegistered(p.clientID))
        return;
    LAStreamingDefine::_tagEncodeParam reply = p.encodeParam;
    LAStreamingDefine::_tagEncodeParam stored;
    if (EncodePresetAccess::read(mStore, p.encodeParam.miEncodeID, stored) &&
        !EncodePresetAccess::change(mStore, p.encodeParam)) {
        LOG_EVENT(LOG_ERR, kModule, 403, "saveEncodeParam: preset %d unchanged, the list could not be stored",
                  p.encodeParam.miEncodeID);
        reply = stored;
    }
    if (IEncodeParamManagerCallBack* cb = mClients.callbackOf(p.clientID))
        cb->saveEncodeParamCallBack(reply);
}

void EncodeParamManager::registerCallBack(IEncodeParamManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IEncodeParamManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void EncodeParamManager::registerNotify(_tagEncodeParamManagerNotify record) {
    mClients.registerNotify(record.clientID, record.notify);
}

void EncodeParamManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void EncodeParamManager::unregisterNotify(int clientID) {
    mClients.unregisterNotify(clientID);
}
