// The playback service (interface 62): requests arrive on the event receiver's thread, are checked and
// handed to the controller on the main thread as queued signals; the player's notifications are sent
// to every notify client in increasing client id, and the status to the client that asked last.
#pragma once

#include "IMediaPlayerService.h"
#include "MediaPlayerController.h"

#include <ptc/ClientNotify.h>

#include <QObject>

#include <atomic>
#include <mutex>
#include <vector>

class MediaPlayerService : public QObject, public IMediaPlayerService {
    Q_OBJECT
public:
    MediaPlayerService();
    ~MediaPlayerService() override;

    void initializePlayer(int iClientID) override;
    void openPlayer(MediaServiceDefine::_tagFileName file) override;
    void closePlayer(int iClientID) override;
    void play(int iClientID) override;
    void pause(int iClientID) override;
    void seek(MediaServiceDefine::_tagSeekParam seek) override;
    void getPlayerStatus(int iClientID) override;
    // Tells the event loop to quit, then calls the client back.
    void powerOffMediaPlayer(int iClientID) override;
    void registerCallBack(IMediaPlayerServiceCallBack* callback) override;
    void registerNotify(_tagIMediaPlayerServiceNotify record) override;
    void unregisterCallBack(int iClientID) override;
    void unregisterNotify(int iClientID) override;
    // 0 is 1080/50i (code 3), anything else 1080/59.94i (code 2); used at the next open.
    void setSystemFormat(int format) override;

signals:
    void initialize_signal();
    void open_signal();
    void close_signal();
    void play_signal();
    void pause_signal();
    void seek_signal();
    void getStatus_signal();

public slots:
    void openNotify(const MediaServiceDefine::_tagMediaPlayerNotify& notice);
    void retPlayerStatus();

private:
    IMediaPlayerServiceCallBack* callbackOf(int iClientID);
    bool accepted(int iClientID) { return mClients.isEnableID(iClientID) && mpMediaPlayerController; }

    ClientNotify mClients;
    MediaPlayerController* mpMediaPlayerController = nullptr;
    std::atomic<bool> mOpened{false};
    std::atomic<int> mSystemFormat{2};
    std::mutex mLock;
    // Every proxy ever registered; released only with the service (a reply may still be on its way).
    std::vector<IMediaPlayerServiceCallBack*> mCallbacks;
    std::vector<IMediaPlayerServiceNotify*> mNotifies;
};
