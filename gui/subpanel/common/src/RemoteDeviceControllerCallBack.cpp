#include <subpanelcommon/RemoteDeviceControllerCallBack.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/SystemPath.h>
#include <cmnfw/Utf8.h>

#include <mutex>

using namespace FileManagerDefine;

namespace {
constexpr int kShown = 4;
const wchar_t kMediaRoot[] = L"/media";

std::mutex gInstanceMutex;
std::shared_ptr<RemoteDeviceControllerCallBack> gInstance;

// The wire carries mountable as an int32 of which the low byte counts.
bool isMountable(const _tagDeviceInfo& device) {
    return (device.mountable & 0xff) != 0;
}
} // namespace

RemoteDeviceControllerCallBack* RemoteDeviceControllerCallBack::getInstance() {
    return sharedInstance().get();
}

std::shared_ptr<RemoteDeviceControllerCallBack> RemoteDeviceControllerCallBack::sharedInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance)
        gInstance = std::make_shared<RemoteDeviceControllerCallBack>();
    return gInstance;
}

void RemoteDeviceControllerCallBack::clearInstance() {
    std::shared_ptr<RemoteDeviceControllerCallBack> last;
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    last.swap(gInstance);
}

void RemoteDeviceControllerCallBack::release(std::shared_ptr<RemoteDeviceControllerCallBack>& held) {
    std::shared_ptr<RemoteDeviceControllerCallBack> last;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        if (gInstance == held)
            last.swap(gInstance);
    }
    held.reset();
}

RemoteDeviceControllerCallBack::RemoteDeviceControllerCallBack()
    : mDevices(std::make_unique<_tagDevicesParam>()), mFormatDevices(std::make_unique<_tagDevicesParam>()),
      mRemain(std::make_unique<_tagDeviceDiskOutParam>()),
      mCancel(std::make_unique<_tagCancelCallbackInfo>()),
      mUnmount(std::make_unique<_tagDeviceUnmountCallBack>()),
      mMount(std::make_unique<_tagDeviceMountCallBack>()) {}

RemoteDeviceControllerCallBack::~RemoteDeviceControllerCallBack() {
    unregisterRemoteDevice();
    clearDevices();
}

void RemoteDeviceControllerCallBack::initialize(SubPanelFactory* factory) {
    if (!mRegistrationPending || !factory)
        return;
    initializeWithStub(factory->createStub<IRemoteDeviceController>(87));
}

void RemoteDeviceControllerCallBack::initializeWithStub(IRemoteDeviceController* stub) {
    if (!mRegistrationPending || !stub)
        return;
    mStub.reset(stub);
    mStub->registerCallBack(this);
    mRegistrationPending = false;
}

void RemoteDeviceControllerCallBack::unregisterRemoteDevice() {
    if (mClientID != -1 && mStub)
        mStub->unregisterCallBack(mClientID);
    mStub.reset();
}

std::wstring RemoteDeviceControllerCallBack::systemMountPath(const std::wstring& wirePath) {
    const std::wstring root = kMediaRoot;
    const bool below = wirePath.size() > root.size() && wirePath.compare(0, root.size(), root) == 0 &&
                       wirePath[root.size()] == L'/';
    if (wirePath != root && !below)
        return wirePath;
    std::string narrow;
    if (!utf8::ws2s(wirePath, narrow))
        return wirePath;
    const std::string system = sysPath(narrow);
    std::wstring wide;
    return !system.empty() && utf8::s2ws(system, wide) ? wide : wirePath;
}

// ---- requests ----

void RemoteDeviceControllerCallBack::getDeviceDiskList() {
    if (mClientID != -1 && mStub)
        mStub->getDeviceList(mClientID);
}

void RemoteDeviceControllerCallBack::getFormatDeviceDiskList() {
    if (mClientID != -1 && mStub)
        mStub->getFormatDeviceList(mClientID);
}

void RemoteDeviceControllerCallBack::getDeviceDiskRemainInfo(std::wstring& deviceUUID) {
    if (mClientID == -1 || !mStub)
        return;
    mStub->getDeviceRemainDisk(_tagDeviceDiskInParam{mClientID, deviceUUID});
}

void RemoteDeviceControllerCallBack::formatDeviceDisk(int format, std::wstring& deviceUUID) {
    if (mClientID == -1 || !mStub)
        return;
    mStub->deviceFormat(_tagDeviceFormat{mClientID, deviceUUID, format});
}

void RemoteDeviceControllerCallBack::Unmount(std::wstring& mountPath, int type) {
    if (mClientID == -1 || !mStub)
        return;
    mStub->unmount(_tagDeviceUnmount{mClientID, type, mountPath});
}

void RemoteDeviceControllerCallBack::mountUFD(std::wstring deviceUUID, bool readWrite, int type) {
    if (mClientID == -1 || !mStub)
        return;
    mStub->mountUFD(_tagDeviceMount{mClientID, deviceUUID, readWrite, type});
}

void RemoteDeviceControllerCallBack::getCurrentMountPath() {
    if (mClientID != -1 && mStub)
        mStub->getCurrentMountPath(mClientID);
}

void RemoteDeviceControllerCallBack::doCancel() {
    if (mClientID != -1 && mStub)
        mStub->cancelOption(mClientID);
}

// ---- device lists ----

void RemoteDeviceControllerCallBack::saveDeviceList(QList<QString> names, int count) {
    if (count <= kShown) {
        mRemembered = names;
        return;
    }
    for (int i = mRemembered.size() - 1; i >= 0; --i) {
        if (!names.contains(mRemembered.at(i)))
            mRemembered.removeAt(i);
    }
    for (const QString& name : names) {
        if (mRemembered.size() >= kShown)
            break;
        if (!mRemembered.contains(name))
            mRemembered.append(name);
    }
}

_tagDeviceInfo* RemoteDeviceControllerCallBack::setDeviceInfo(int count, _tagDeviceInfo* devices) {
    auto* shown = new _tagDeviceInfo[kShown];
    int placed = 0;
    int slack = kShown - mRemembered.size();
    for (int i = 0; i < count && devices && placed < kShown; ++i) {
        const _tagDeviceInfo& device = devices[i];
        // Unmountable devices fill the places the remembered devices leave free.
        if (mRemembered.size() <= 3 && slack > 0 && !isMountable(device)) {
            shown[placed++] = device;
            --slack;
        }
        if (placed < kShown && mRemembered.contains(QString::fromStdWString(device.devicePath)))
            shown[placed++] = device;
    }
    return shown;
}

void RemoteDeviceControllerCallBack::rebuild(_tagDevicesParam* record, const _tagDevicesParam& reply) {
    std::vector<_tagDeviceInfo> devices = reply.deviceList; // as many as decoded, whatever num said
    QList<QString> names;
    for (_tagDeviceInfo& device : devices) {
        device.mountPath = systemMountPath(device.mountPath);
        if (isMountable(device))
            names.append(QString::fromStdWString(device.devicePath));
    }
    const int num = static_cast<int>(devices.size());
    saveDeviceList(names, num);
    record->clientID = mClientID;
    record->num = num;
    record->size = reply.size;
    if (num <= kShown) {
        record->deviceList = std::move(devices);
    } else {
        std::unique_ptr<_tagDeviceInfo[]> shown(setDeviceInfo(num, devices.data()));
        record->deviceList.assign(shown.get(), shown.get() + kShown);
        record->num = kShown;
    }
}

void RemoteDeviceControllerCallBack::getDeviceListCallBack(_tagDevicesParam param) {
    if (mClientID == -1 || !mDevices)
        return;
    rebuild(mDevices.get(), param);
    emit signalsGetDeviceDiskListOK();
}

void RemoteDeviceControllerCallBack::getFormatDeviceListCallBack(_tagDevicesParam param) {
    if (mClientID == -1 || !mFormatDevices)
        return;
    rebuild(mFormatDevices.get(), param);
    emit signalsGetFormatDeviceDiskListOK();
}

void RemoteDeviceControllerCallBack::clearDevices() {
    mDevices.reset();
    mFormatDevices.reset();
}

// ---- other replies ----

void RemoteDeviceControllerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    emit signalsClientID(clientID);
}

void RemoteDeviceControllerCallBack::getDeviceRemainDiskCallBack(_tagDeviceDiskOutParam param) {
    *mRemain = param;
    emit signalsGetDeviceDiskRemainInfoOK();
}

void RemoteDeviceControllerCallBack::cancelOptionCallBack(_tagCancelCallbackInfo param) {
    *mCancel = param;
    emit signalsDoCancelOK();
}

void RemoteDeviceControllerCallBack::umountDeviceCallback(_tagDeviceUnmountCallBack param) {
    param.path = systemMountPath(param.path);
    *mUnmount = param;
    emit signalsDoUnmount();
}

void RemoteDeviceControllerCallBack::mountDeviceCallback(_tagDeviceMountCallBack param) {
    param.mountPath = systemMountPath(param.mountPath);
    *mMount = param;
    emit signalsMountDeviceOK();
}

void RemoteDeviceControllerCallBack::getCurrentMountPathCallback(_tagCurrentMountPathCallBack param) {
    param.mountPath = systemMountPath(param.mountPath);
    mCurrentMountPath = param;
    emit signalsGetCurrentMountPathOK();
}
