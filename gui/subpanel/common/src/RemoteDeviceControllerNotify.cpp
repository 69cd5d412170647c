/*
 * Keeps one process-wide receiver for device format notices. Holders take it as a shared pointer;
 * the first client id that comes with a stub registers it with the remote service, and its
 * destructor unregisters it. An arriving notice is stored first and then announced by a signal, so
 * a slot that reads the record finds the new values.
 */
#include <subpanelcommon/RemoteDeviceControllerNotify.h>

#include <subpanelshell/SubPanelFactory.h>

#include <mutex>

namespace {
std::mutex gInstanceMutex;
std::shared_ptr<RemoteDeviceControllerNotify> gInstance;
} // namespace

RemoteDeviceControllerNotify* RemoteDeviceControllerNotify::getInstance() {
    return sharedInstance().get();
}

std::shared_ptr<RemoteDeviceControllerNotify> RemoteDeviceControllerNotify::sharedInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance)
        gInstance = std::make_shared<RemoteDeviceControllerNotify>();
    return gInstance;
}

void RemoteDeviceControllerNotify::clearInstance() {
    // Declared before the lock, so it is destroyed after the unlock: if this was the last
    // reference, the destructor calls the stub without holding the mutex.
    std::shared_ptr<RemoteDeviceControllerNotify> last;
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    last.swap(gInstance);
}

void RemoteDeviceControllerNotify::release(std::shared_ptr<RemoteDeviceControllerNotify>& held) {
    std::shared_ptr<RemoteDeviceControllerNotify> last;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        // A null held matches only an empty global, so releasing twice changes nothing.
        if (gInstance == held)
            last.swap(gInstance);
    }
    held.reset();
}

RemoteDeviceControllerNotify::~RemoteDeviceControllerNotify() {
    if (mClientID != -1 && mStub)
        mStub->unregisterNotify(mClientID);
}

void RemoteDeviceControllerNotify::initialize(SubPanelFactory* factory, int clientId) {
    if (!mRegistrationPending || !factory)
        return;
    initializeWithStub(factory->createStub<IRemoteDeviceController>(87), clientId);
}

void RemoteDeviceControllerNotify::initializeWithStub(IRemoteDeviceController* stub, int clientId) {
    if (!mRegistrationPending)
        return;
    mClientID = clientId;
    // With no stub the pending flag stays set, so a later client id can try again.
    if (!stub)
        return;
    mStub.reset(stub);
    mStub->registerNotify(_tagRemoteDeviceNotify{this, clientId});
    mRegistrationPending = false;
}

void RemoteDeviceControllerNotify::deviceFormatNotify(FileManagerDefine::_tagDeviceFormatNotify param) {
    mFormat = param;
    emit signalsFormatDeviceDiskNotify();
}
