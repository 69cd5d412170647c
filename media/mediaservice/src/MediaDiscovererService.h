// The discovery service (interface 51): requests arrive one after another on the event receiver's
// thread, are checked (client registered, controller present, client owns a slot) and handed to the
// controller on the main thread as queued signals; the controller's results come back on the main
// thread and are sent to the slot's owner. Each registered client gets the lowest free of ten slots.
#pragma once

#include "IMediaDiscovererService.h"
#include "MediaDiscovererController.h"

#include <ptc/ClientNotify.h>

#include <QObject>

#include <map>
#include <mutex>
#include <string>
#include <vector>

class MediaDiscovererService : public QObject, public IMediaDiscovererService {
    Q_OBJECT
public:
    MediaDiscovererService();
    ~MediaDiscovererService() override;

    void initializeDiscoverer(int iClientID) override;
    void openDiscoverer(MediaServiceDefine::_tagFileName file) override;
    void closeDiscoverer(int iClientID) override;
    void getMetadata(int iClientID) override;
    void getImage(MediaServiceDefine::_tagImageParam image) override;
    void getSupportedExtensions(int iClientID) override;
    void registerCallBack(IMediaDiscovererServiceCallBack* callback) override;
    void unregisterCallBack(int iClientID) override;

    // The client's slot, or -1.
    int getMediaDiscovererId(int iClientID);
    void setMediaDiscovererIdList(int iClientID);
    void resetMediaDiscovererIdList(int iClientID);

signals:
    void initialize_signal(int slot);
    void open_signal(int slot, const QString& name);
    void close_signal(int slot);
    void getMetadata_signal(int slot);
    void getImage_signal(int slot, const MediaServiceDefine::_tagImageParam& request);
    void getExtensions_signal(int slot);

public slots:
    void retOpen(int result, int slot);
    void retMetadata(int slot);
    void retImage(int slot);
    void retSupportedExtensions(int slot);

private:
    // Runs the checks in their order with their records; the slot when they pass, else -1.
    int check(const char* operation, int iClientID, bool needController);
    IMediaDiscovererServiceCallBack* callbackOf(int iClientID);
    int ownerOf(int slot);
    static void log(const std::string& text);
    static void writeNotice(const std::wstring& path);

    ClientNotify mClients;
    MediaDiscovererController* mpMediaDiscovererController = nullptr;
    std::mutex mLock; // the slot map and the owners
    std::map<int, int> mSlotOfClient;
    int mOwners[MediaDiscovererController::kSlots] = {};
    // Every proxy ever registered, also those of clients that left or are gone: replies already on
    // their way may still use them, so they are released only with the service.
    std::vector<IMediaDiscovererServiceCallBack*> mProxies;
};
