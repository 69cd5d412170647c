// The import service (interface 56): requests arrive on the event receiver's thread, are checked
// (client registered, controller present) and handed to the controller on the main thread as queued
// signals. Status replies go to the client that asked last; notifications go to every notify client.
#pragma once

#include "IMediaImporterService.h"
#include "MediaImporterController.h"

#include <ptc/ClientNotify.h>

#include <QObject>

#include <mutex>
#include <vector>

class MediaImporterService : public QObject, public IMediaImporterService {
    Q_OBJECT
public:
    MediaImporterService();
    ~MediaImporterService() override;

    void initializeImporter(int iClientID) override;
    void import(MediaServiceDefine::_tagImportParam param) override;
    void cancel(int iClientID) override;
    void getImporterStatus(int iClientID) override;
    void registerCallBack(IMediaImporterServiceCallBack* callback) override;
    void registerNotify(_tagIMediaImporterServiceNotify record) override;
    void unregisterCallBack(int iClientID) override;
    void unregisterNotify(int iClientID) override;

signals:
    void initialize_signal();
    void import_signal();
    void cancel_signal();
    void getStatus_signal();

public slots:
    void importNotify(const MediaServiceDefine::_tagMediaImporterNotify& notice);
    void retImporterStatus();

private:
    IMediaImporterServiceCallBack* callbackOf(int iClientID);
    // The refusal's record when the request cannot be taken, nothing otherwise; true when taken.
    bool accepted(const char* operation, int iClientID, int codeUnknown, int codeNoController, int level);
    void keep(void* proxy);

    ClientNotify mClients;
    MediaImporterController* mpMediaImporterController = nullptr;
    std::mutex mLock;
    // Every proxy ever registered: replies already on their way may still use them, so they are
    // released only with the service.
    std::vector<IMediaImporterServiceCallBack*> mCallbacks;
    std::vector<IMediaImporterServiceNotify*> mNotifies;
};
