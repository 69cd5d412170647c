// The import and playback services as far as they are built: their interfaces are on the endpoint so
// that clients' frames are taken. The importer serves no request yet; the player registers its clients
// and ends the process on a power-off request, and serves no other request yet.
#pragma once

#include "IMediaImporterService.h"
#include "IMediaPlayerService.h"

#include <ptc/ClientNotify.h>

#include <mutex>
#include <vector>

class MediaImporterService : public IMediaImporterService {
public:
    void initializeImporter(int) override {}
    void import(MediaServiceDefine::_tagImportParam) override {}
    void cancel(int) override {}
    void getImporterStatus(int) override {}
    void registerCallBack(IMediaImporterServiceCallBack* callback) override;
    void registerNotify(_tagIMediaImporterServiceNotify record) override;
    void unregisterCallBack(int) override {}
    void unregisterNotify(int) override {}
};

class MediaPlayerService : public IMediaPlayerService {
public:
    MediaPlayerService() = default;
    ~MediaPlayerService() override;
    void initializePlayer(int) override {}
    void openPlayer(MediaServiceDefine::_tagFileName) override {}
    void closePlayer(int) override {}
    void play(int) override {}
    void pause(int) override {}
    void seek(MediaServiceDefine::_tagSeekParam) override {}
    void getPlayerStatus(int) override {}
    // Tells the event loop to quit, then calls the client back.
    void powerOffMediaPlayer(int clientID) override;
    void registerCallBack(IMediaPlayerServiceCallBack* callback) override;
    void registerNotify(_tagIMediaPlayerServiceNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int) override {}
    void setSystemFormat(int) override {}

private:
    ClientNotify mClients;
    std::mutex mLock;
    // Every proxy ever registered; released with the service.
    std::vector<IMediaPlayerServiceCallBack*> mProxies;
};
