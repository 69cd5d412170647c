/*
 * Gives views one process-wide access point for disk work: device lists, free space, formatting,
 * mounting and unmounting. Requests go to the shared device and file receivers; their replies come
 * back as signals forwarded under this controller's own names, after which a view fetches the
 * matching record with a getter. Format notices use a third receiver, which is registered only
 * once the device receiver has announced a client id. Before initialize and after unInitialize no
 * request is sent and the record getters return null.
 */
#include <subpanelcommon/SubDiskController.h>

#include <subpanelcommon/FileManagerControllerCallBack.h>
#include <subpanelcommon/RemoteDeviceControllerCallBack.h>
#include <subpanelcommon/RemoteDeviceControllerNotify.h>

#include <cmnfw/Singleton.h>

using namespace FileManagerDefine;

namespace {
LazySingleton<ISubDiskController> gDisk;
} // namespace

ISubDiskController* ISubDiskController::getInstance() {
    return gDisk.get([] { return new SubDiskController(); });
}

ISubDiskController* ISubDiskController::peekInstance() {
    return gDisk.peek();
}

void ISubDiskController::clearInstance() {
    // Uses peek rather than getInstance, so that clearing does not build a controller just to tear
    // it down.
    if (ISubDiskController* disk = gDisk.peek())
        disk->unInitialize();
    gDisk.reset();
}

SubDiskController::~SubDiskController() {
    // Lets the receivers go also when the controller is destroyed without clearInstance.
    unInitialize();
}

void SubDiskController::initialize(SubPanelFactory* factory) {
    // Kept because slotsClientID needs the factory later, when the client id arrives, to create
    // the notice stub.
    mFactory = factory;
    mDevice = RemoteDeviceControllerCallBack::sharedInstance();
    mDevice->initialize(factory);
    mDeviceNotify = RemoteDeviceControllerNotify::sharedInstance();
    mFileManager = FileManagerControllerCallBack::sharedInstance();
    mFileManager->initialize(factory);

    // UniqueConnection refuses a second identical connection, so running initialize again with the
    // same receivers does not deliver a reply twice.
    connect(mFileManager.get(), &FileManagerControllerCallBack::signalsGetLocalDiskRemainInfoOK, this,
            &ISubDiskController::signalsGetLocalDiskRemainInfoOK, Qt::UniqueConnection);
    RemoteDeviceControllerCallBack* d = mDevice.get();
    connect(d, &RemoteDeviceControllerCallBack::signalsGetDeviceDiskListOK, this,
            &ISubDiskController::signalsGetDeviceDiskListOK, Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsGetFormatDeviceDiskListOK, this,
            &ISubDiskController::signalsGetFormatDeviceDiskListOK, Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsGetDeviceDiskRemainInfoOK, this,
            &ISubDiskController::signalsGetDeviceDiskRemainInfoOK, Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsDoCancelOK, this,
            &ISubDiskController::signalsDoCancelOK, Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsDoUnmount, this, &ISubDiskController::signalsDoUnmount,
            Qt::UniqueConnection);
    // A second connection on the same signal. Direct connections run in the order they were made,
    // so views hear of the unmount before the message box is closed.
    connect(d, &RemoteDeviceControllerCallBack::signalsDoUnmount, this, &SubDiskController::slotDoUnmount,
            Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsMountDeviceOK, this,
            &ISubDiskController::signalsMountDeviceOK, Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsGetCurrentMountPathOK, this,
            &ISubDiskController::signalsGetCurrentMountPathOK, Qt::UniqueConnection);
    connect(d, &RemoteDeviceControllerCallBack::signalsClientID, this, &SubDiskController::slotsClientID,
            Qt::UniqueConnection);
    connect(mDeviceNotify.get(), &RemoteDeviceControllerNotify::signalsFormatDeviceDiskNotify, this,
            &ISubDiskController::signalsFormatDeviceDiskNotify, Qt::UniqueConnection);
}

void SubDiskController::unInitialize() {
    // The shared receivers are cleared from the process here; each goes when its last holder lets
    // it go, so no other controller is left with a freed one.
    for (QObject* o : {static_cast<QObject*>(mDevice.get()), static_cast<QObject*>(mDeviceNotify.get()),
                       static_cast<QObject*>(mFileManager.get())}) {
        // Disconnecting comes before the release because a receiver with another holder lives on
        // and would go on signalling this controller.
        if (o)
            disconnect(o, nullptr, this, nullptr);
    }
    RemoteDeviceControllerCallBack::release(mDevice);
    RemoteDeviceControllerNotify::release(mDeviceNotify);
    FileManagerControllerCallBack::release(mFileManager);
    mFactory = nullptr;
}

void SubDiskController::slotsClientID(int32_t id) {
    // Once registered, the notice receiver ignores further ids, since its pending flag is cleared.
    if (mDeviceNotify)
        mDeviceNotify->initialize(mFactory, id);
}

void SubDiskController::slotDoUnmount() {
    closeMsgBox();
}

void SubDiskController::getLocalDiskRemainInfo() {
    if (mFileManager)
        mFileManager->getLocalDiskRemainInfo();
}

_tagLocalDiskParam* SubDiskController::getLocalDiskRemainData() {
    return mFileManager ? mFileManager->getLocalDiskRemainData() : nullptr;
}

void SubDiskController::getDeviceDiskList() {
    if (mDevice)
        mDevice->getDeviceDiskList();
}

_tagDevicesParam* SubDiskController::getDeviceDiskData() {
    return mDevice ? mDevice->getDeviceDiskData() : nullptr;
}

void SubDiskController::getFormatDeviceDiskList() {
    if (mDevice)
        mDevice->getFormatDeviceDiskList();
}

_tagDevicesParam* SubDiskController::getFormatDeviceDiskInfo() {
    // Returns the list asked for by getFormatDeviceDiskList. The similarly named
    // getFormatDeviceDiskData returns something else: the last format notice, held by the notice
    // receiver.
    return mDevice ? mDevice->getFormatDeviceDiskData() : nullptr;
}

void SubDiskController::getDeviceDiskRemainInfo(std::wstring& deviceUUID) {
    if (mDevice)
        mDevice->getDeviceDiskRemainInfo(deviceUUID);
}

_tagDeviceDiskOutParam* SubDiskController::getDeviceDiskRemainData() {
    return mDevice ? mDevice->getDeviceDiskRemainData() : nullptr;
}

void SubDiskController::formatDeviceDisk(_emFORMAT_TYPE type, std::wstring& deviceUUID) {
    // The request leaves through the device receiver, while format notices come back through
    // mDeviceNotify, so they depend on the client id step having been completed.
    if (mDevice)
        mDevice->formatDeviceDisk(type, deviceUUID);
}

_tagDeviceFormatNotify* SubDiskController::getFormatDeviceDiskData() {
    return mDeviceNotify ? mDeviceNotify->getFormatDeviceDiskData() : nullptr;
}

void SubDiskController::doCancel() {
    if (mDevice)
        mDevice->doCancel();
}

_tagCancelCallbackInfo* SubDiskController::getDoCancelData() {
    return mDevice ? mDevice->getDoCancelData() : nullptr;
}

void SubDiskController::Unmount(std::wstring& mountPath, _Unmount_TYPE type, std::wstring identity) {
    // Stored here because the receiver's Unmount takes no identity; getTagDeviceUnmountCallBack
    // puts it into the reply. One value is kept, so a later call replaces it.
    mUnmountIdentity = identity;
    if (mDevice)
        mDevice->Unmount(mountPath, type);
}

_tagDeviceUnmountCallBack* SubDiskController::getTagDeviceUnmountCallBack() {
    if (!mDevice)
        return nullptr;
    // The view learns from the path which device the reply concerns (empty when it passed none).
    _tagDeviceUnmountCallBack* record = mDevice->getTagDeviceUnmountCallBack();
    // Writes into the receiver's own record, not a copy. After Unmount(mountPath, type, L"A"), a
    // reader gets path "A" here, whatever the receiver had stored in that field.
    if (record)
        record->path = mUnmountIdentity;
    return record;
}

void SubDiskController::mountUFD(std::wstring deviceUUID, bool readWrite, _Unmount_TYPE type) {
    if (mDevice)
        mDevice->mountUFD(deviceUUID, readWrite, type);
}

_tagDeviceMountCallBack* SubDiskController::getMountDeviceData() {
    return mDevice ? mDevice->getMountDeviceData() : nullptr;
}

void SubDiskController::getCurrentMountPath() {
    if (mDevice)
        mDevice->getCurrentMountPath();
}

_tagCurrentMountPathCallBack* SubDiskController::getCurrentMountPathInfo() {
    return mDevice ? mDevice->getCurrentMountPathInfo() : nullptr;
}
