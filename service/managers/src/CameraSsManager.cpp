#include <svcmanagers/CameraSsManager.h>

#include <cmnfw/PathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectCameraSsListManager.h>
#include <svcdata/ListItemReaders.h>

#include "ptc_records_CameraCtrl.h"

namespace {

using CameraCtrl::tagCameraSsData;

// A camera holds the snapshots 1 to 16.
constexpr int kSnapshotsPerCamera = 16;

class RegistryCameraSsSource : public CameraSsManager::Source {
public:
    bool loaded() override { return list() != nullptr; }
    int total() override { return list() ? list()->getSnapShotCount() : 0; }
    bool byCamera(int camera, int number, tagCameraSsData& out) override {
        ListItemReaders::CameraSsInfo info;
        return ListItemReaders::readCameraSs(list(), camera, number, info) && copy(info, out);
    }
    int size() override { return ListItemReaders::cameraSsListSize(list()); }
    bool at(int index, tagCameraSsData& out) override {
        ListItemReaders::CameraSsInfo info;
        return ListItemReaders::readCameraSsAt(list(), index, info) && copy(info, out);
    }

private:
    static IProjectCameraSsListManager* list() {
        IDataListManager* registry = IDataListManager::getInstance();
        return registry ? registry->getProjectCameraSerializerInstance() : nullptr;
    }
    static bool copy(const ListItemReaders::CameraSsInfo& info, tagCameraSsData& out) {
        out.iSsID = info.id;
        out.iSsUUID = info.uuid;
        out.wstrSsName = info.name;
        out.wstrThumbnailPath = PathManagerEx::getInstance()->getResourcesPath() +
                                L"/Projects/CurrentProject/CameraSnapShot/" + info.thumbnail;
        out.bIsEmpty = info.isEmpty;
        return true;
    }
};

const svcmanagers::ItemPacker<tagCameraSsData> kPack = &ptc_pack_CameraCtrl_tagCameraSsData_wire;

} // namespace

CameraSsManager::CameraSsManager() : CameraSsManager(std::make_unique<RegistryCameraSsSource>()) {}
CameraSsManager::CameraSsManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
CameraSsManager::~CameraSsManager() = default;

void CameraSsManager::getCameraSsList(CameraCtrl::tagCameraListParam request) {
    if (!mClients.isRegistered(request.clientID))
        return;
    CameraCtrl::tagSnapShotItemParam reply;
    reply.clientID = request.clientID;
    reply.cameraNo = request.cameraNo;
    // A registered client is answered also while no list is loaded: with no snapshots.
    if (mSource->loaded()) {
        int k = 0;
        for (int n = 1; n <= kSnapshotsPerCamera; ++n) {
            tagCameraSsData* slot = mSlots.fresh(k);
            if (slot && mSource->byCamera(request.cameraNo, n, *slot)) {
                reply.items.push_back(*slot);
                ++k;
            }
        }
    }
    reply.count = static_cast<int>(reply.items.size());
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getCameraSsListCallBack(reply);
}

void CameraSsManager::initialize(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    int total = mSource->total();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->initializeCallBack(total);
}

void CameraSsManager::getCameraSnapshotsList(CameraCtrl::tagCameraSsParam request) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded())
        return;
    CameraCtrl::tagSnapShotParam reply;
    reply.start = request.start;
    // Every snapshot of the range is built fresh (the whole list can hold more than the slots), and
    // the range ends where the next one would take the reply past one frame.
    std::size_t bytes = 0;
    int size = mSource->size();
    for (int k = 0; k < request.count && request.start >= 0 && request.start + k < size; ++k) {
        tagCameraSsData item;
        if (!mSource->at(request.start + k, item))
            continue;
        item.iClientID = request.clientID;
        std::size_t n = svcmanagers::packedSize(kPack, item);
        if (bytes + n > svcmanagers::kItemBlockLimit)
            break;
        bytes += n;
        reply.items.push_back(item);
    }
    reply.count = static_cast<int>(reply.items.size());
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getCameraSnapshotListListCallBack(reply);
}

void CameraSsManager::registerCallBack(ICameraSsManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](ICameraSsManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void CameraSsManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
