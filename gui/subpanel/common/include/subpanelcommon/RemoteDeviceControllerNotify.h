// The sub panel's notice receiver of the removable-device service (interface 89): it keeps the last
// format-progress notice and re-emits it. GUI thread only.
#pragma once

#include <IRemoteDeviceController.h>

#include <QObject>

#include <memory>

class SubPanelFactory;

class RemoteDeviceControllerNotify : public QObject, public IRemoteDeviceControllerNotify {
    Q_OBJECT
public:
    static RemoteDeviceControllerNotify* getInstance();
    static std::shared_ptr<RemoteDeviceControllerNotify> sharedInstance();
    static void clearInstance();
    // A holder's release: clears the process's instance when it is the held one, then lets it go.
    static void release(std::shared_ptr<RemoteDeviceControllerNotify>& held);

    ~RemoteDeviceControllerNotify() override;

    void initialize(SubPanelFactory* factory, int clientId);
    // Test seam: the stub to use (the receiver owns it).
    void initializeWithStub(IRemoteDeviceController* stub, int clientId);

    FileManagerDefine::_tagDeviceFormatNotify* getFormatDeviceDiskData() { return &mFormat; }

    void deviceFormatNotify(FileManagerDefine::_tagDeviceFormatNotify param) override;

signals:
    void signalsFormatDeviceDiskNotify();

private:
    bool mRegistrationPending = true;
    std::unique_ptr<IRemoteDeviceController> mStub;
    FileManagerDefine::_tagDeviceFormatNotify mFormat;
    int mClientID = -1;
};
