// The client of the back-end's media play controller (interface 59): the one notification the main
// panel follows is a clip opened in the sub panel's player.
#pragma once

#include <mainpanelcontrollers/IMainMediaPlayerNotify.h>

#include <IMediaPlayController.h>

// The class listens to the media play controller both for notifications and for callbacks, and
// leaves most of them with empty bodies. Opening a file is the notification handled outside this
// header, in openFileNotify(). The client id can come in through either of two entry points, which
// end in the same setter.
class MainMediaPlayerNotify : public IMainMediaPlayerNotify,
                              public IMediaPlayControllerNotify,
                              public IMediaPlayControllerCallBack {
    Q_OBJECT
public:
    static MainMediaPlayerNotify* getInstance();
    static void clearInstance();
    ~MainMediaPlayerNotify() override;

    int clientId() const { return mClientID; }

    void initialize(MainPanelFactory* factory) override;
    // Forwarding keeps a single place where the id is taken in: getClientID(5) has the same effect
    // as setClientID(5).
    void getClientID(int clientID) { setClientID(clientID); }

    void openFileNotify(MediaPlayDefine::_tagMediaPlayFileType file) override;
    // Play, pause, seek and status notifications are dropped, so nothing here tracks the playback
    // state.
    void playNotify(int) override {}
    void pauseNotify(int) override {}
    void seekNotify(int) override {}
    void getStatusNotify(MediaPlayDefine::_tagMediaPlayStatus) override {}
    void setClientID(int clientID) override;
    void initializeStillListCallBack(int) override {}
    void getStillListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void initializeMovieListCallBack(int) override {}
    void getMovieListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void initializeRecordingListCallBack(int) override {}
    void getRecordingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void initializeStreamingListCallBack(int) override {}
    void getStreamingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void getLastDataInfoCallBack(MediaPlayDefine::_tagMediaPlayLastDataInfo) override {}

private:
    MainMediaPlayerNotify() = default;

    IMediaPlayController* mService = nullptr;
    int mClientID = -1;
};
