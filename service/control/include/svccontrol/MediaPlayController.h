// The back-end's media-play controller (interface 59): the four lists the panels' clip player
// browses in batches (stills and titles, movie clips, MXF recordings, VOD recordings), the opening of
// a file in the media service's player (interface 62) with the routing of the media-player input and
// AUX source, play, pause, seek and status, the player's audio level on the switcher board, and the
// per-file volume, position and duration of the media-player list. Used on the port-1000 worker.
#pragma once

#include "IMediaPlayController.h"
#include "IMediaPlayerService.h"

#include <svccontrol/WorkerRegistration.h>

#include <ptc/ClientNotify.h>

#include <functional>
#include <map>
#include <string>

namespace PTC {
class IInstanceFactory;
}
class IAudioDeviceController;
class IDataListManager;

class MediaPlayController : public IMediaPlayController, public IMediaPlayerServiceCallBack {
public:
    // At most this many entries per batch, and never more bytes than one frame holds.
    static constexpr int kBatchMax = 20;
    // Volume of a file opened for the first time.
    static constexpr int kNewFileVolume = 194;

    struct Parts {
        IDataListManager* registry = nullptr;
        PTC::IInstanceFactory* factory = nullptr;    // makes the player proxy (62)
        IAudioDeviceController* audio = nullptr;     // null: the process's audio device controller
        std::wstring dataFolder;                     // its "Movie" folder holds the clips; empty: the
                                                     // path resolver's "Movie" folder
        std::function<unsigned()> playerConnections; // empty: read from the proxy
    };
    explicit MediaPlayController(const Parts& parts);
    ~MediaPlayController() override = default;
    MediaPlayController(const MediaPlayController&) = delete;
    MediaPlayController& operator=(const MediaPlayController&) = delete;

    // --- IMediaPlayController
    void registerCallBack(IMediaPlayControllerCallBack* callback) override;
    void registerNotify(_tagMediaPlayNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
    void initializeStillList(int clientID) override;
    void getStillList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) override;
    void initializeMovieList(int clientID) override;
    void getMovieList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) override;
    void initializeRecordingList(int clientID) override;
    void getRecordingList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) override;
    void initializeStreamingList(int clientID) override;
    void getStreamingList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) override;
    void setFaderLevel(MediaPlayDefine::_tagMediaPlayFaderInfo fader) override;
    void openFile(MediaPlayDefine::_tagMediaPlayFileType file) override;
    void play(int clientID) override;
    void pause(int clientID) override;
    void seek(MediaPlayDefine::_tagMediaPlaySeekInfo seek) override;
    void getStatus(int clientID) override;
    void setStatus(MediaPlayDefine::_tagMediaPlayerStatusInfo status) override;
    void getLastDataInfo(int clientID) override;

    // --- IMediaPlayerServiceCallBack
    void setPlayerClientID(int clientID) override;
    void initializePlayerCallBack(int) override {}
    void openPlayerCallBack(int) override {}
    void closePlayerCallBack(int) override {}
    void playCallBack(int result) override;
    void pauseCallBack(int result) override;
    void seekCallBack(int result) override;
    void getPlayerStatusCallBack(MediaServiceDefine::_tagMediaPlayerStatus status) override;
    void powerOffMediaPlayerCallBack() override {}
    void generateDotFileCallBack(int) {}

    // The full-size picture of a title thumbnail: the text between its last "_" and last "."
    // becomes "1920".
    static std::wstring fullSizeTitlePath(const std::wstring& thumbnail);

private:
    using List = std::map<int, MediaPlayDefine::_tagMediaPlayFileInfo>;
    IMediaPlayControllerCallBack* callbackOf(int clientID);
    template <class F> void eachNotify(F f);
    void sendBatch(const List& list, int total, const MediaPlayDefine::_tagMediaPlayDisplayInfo& info,
                   void (IMediaPlayControllerCallBack::*reply)(MediaPlayDefine::_tagMediaPlayFileParam));
    void applyVolume(int volume);

    ClientNotify mClients;
    IDataListManager* mRegistry = nullptr;
    IAudioDeviceController* mAudio = nullptr;
    std::wstring mDataFolder;
    std::wstring mMovieFolder;
    IMediaPlayerService* mPlayer = nullptr;
    WorkerRegistration mRegistration;
    void registerAtPlayer();
    int mPlayerID = 0;
    int mCurrentEntry = -1;
    List mStills, mMovies, mRecordings, mStreamings;
    int mStillCount = 0, mMovieCount = 0, mRecordingCount = 0, mStreamingCount = 0;
};
