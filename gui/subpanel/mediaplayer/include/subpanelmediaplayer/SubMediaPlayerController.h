// The media player tab's controller and the open dialog's controller.
//
// SubMediaPlayerController is the sub panel's model of the clip on the media player input: it opens
// clips through the back-end's media play controller (59), reads their streams from the media
// service's discoverer (51), follows the shared player's state from the media service (62/64) and sets
// the player's level on the back-end (59) and on the audio input list (7).
//
// SubMediaPlayerDialogController fetches the open dialog's four clip lists from the back-end (59) in
// batches of 20 and reads one movie's metadata for the dialog (51).
//
// Both are singletons of the sub panel process, used on the GUI thread only; the stubs' adapters
// re-post every incoming call to it.
#pragma once

#include <subpanelcommon/IController.h>

#include <IAudioInputListController.h>
#include <IMediaDiscovererService.h>
#include <IMediaPlayController.h>
#include <IMediaPlayerService.h>

#include <payload/FileManagerDefine.h>
#include <payload/MediaPlayDefine.h>
#include <payload/MediaServiceDefine.h>

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class SubPanelFactory;

// The clip as the tab shows it.
struct _tagMediaFileInfo {
    bool isOpen = false;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnailPath;
    int fileType = MediaPlayDefine::MEDIA_PLAY_FILE_STILL;
    int64_t duration = 0;
    bool hasVideo = false;
    std::wstring videoCodec;
    std::wstring frameRate;
    std::wstring frameSize;
    bool hasAudio = false;
    std::wstring audioCodec;
    std::wstring sampleRate;
};

// The transport: positions in nanoseconds, remaining = duration - position.
struct _tagMediaPlayInfo {
    bool isValid = false;
    bool isPlaying = false;
    int64_t duration = 0;
    int64_t position = 0;
    int64_t remaining = 0;
};

// A clip's metadata condensed for the open dialog.
struct _tagMediaPlayerFileInfo {
    int32_t status = -1; // 0 read, 1 failed, -1 none or refused
    int32_t errorCode = 0;
    bool isValid = false;
    std::wstring fileName;
    std::wstring filePath;
    std::wstring thumbnailPath;
    int32_t fileType = 0;
    int64_t duration = 0;
    bool hasVideo = false;
    std::wstring videoCodec;
    std::wstring frameRate;
    std::wstring frameSize;
    bool hasAudio = false;
    std::wstring audioCodec;
    std::wstring sampleRate;
};

enum _emMediaPlayExec { MEDIA_PLAY_EXEC_PLAY = 0, MEDIA_PLAY_EXEC_PAUSE = 1, MEDIA_PLAY_EXEC_TOGGLE = 2 };

// The media play input of the input-list audio.
constexpr int kMediaPlayerInputId = 8;

class ISubMediaPlayerController : public QObject, public IController {
    Q_OBJECT
public:
    ~ISubMediaPlayerController() override = default;
    static ISubMediaPlayerController* getInstance();
    // The singleton when it exists, without making it.
    static ISubMediaPlayerController* peekInstance();
    static void clearInstance();

    virtual void setSubPanelFactoryInstance(SubPanelFactory* factory) = 0;
    virtual void getUCSLastData() = 0;
    virtual void getUCSPlayStatus() = 0;
    virtual const _tagMediaFileInfo* getMediaFileInfo() = 0;
    virtual const _tagMediaPlayInfo* getMediaPlayInfo() = 0;
    // True when the clip the operator opened cannot be played because the project has no media
    // player input (the back-end gives no last data for it): the tab says so.
    virtual bool lacksPlayerInput() const { return false; }
    virtual float getAudioFaderValue() = 0;
    virtual void setAudioFaderValue(float value) = 0;
    virtual void deleteFile(FileManagerDefine::_emINFO_TYPE type, std::wstring name, bool isFolder) = 0;
    virtual void execOpen(FileManagerDefine::_tagFileInfo* row,
                          MediaPlayDefine::_emMediaPlayFileType type) = 0;
    virtual void execClose() = 0;
    // One of _emMediaPlayExec.
    virtual void execPlay(int exec) = 0;
    virtual void execSeek(long position) = 0;
    virtual void execAudioFader(int level) = 0;
    virtual void setEmbeddedPGMInputId(int id) = 0;
    virtual bool isEmbeddedPGMInputId_MediaPlayer() = 0;
    virtual void setOpenRequest(bool request) = 0;

signals:
    void signalMediaFileUpdate();
    void signalMediaPlayUpdate();
    void signalAudioFaderUpdate();
    void signalMediaFileOpened(int faderValue);
};

class SubMediaPlayerController : public ISubMediaPlayerController,
                                 public IMediaPlayControllerCallBack,
                                 public IMediaPlayControllerNotify,
                                 public IAudioInputListControllerCallBack,
                                 public IMediaDiscovererServiceCallBack,
                                 public IMediaPlayerServiceCallBack,
                                 public IMediaPlayerServiceNotify {
    Q_OBJECT
public:
    SubMediaPlayerController();
    ~SubMediaPlayerController() override;

    void setSubPanelFactoryInstance(SubPanelFactory* factory) override;
    void getUCSLastData() override;
    void getUCSPlayStatus() override;
    const _tagMediaFileInfo* getMediaFileInfo() override { return &mFile; }
    const _tagMediaPlayInfo* getMediaPlayInfo() override { return &mPlay; }
    bool lacksPlayerInput() const override { return mNoPlayerInput; }
    float getAudioFaderValue() override { return mFaderLevel; }
    void setAudioFaderValue(float value) override;
    void deleteFile(FileManagerDefine::_emINFO_TYPE type, std::wstring name, bool isFolder) override;
    void execOpen(FileManagerDefine::_tagFileInfo* row, MediaPlayDefine::_emMediaPlayFileType type) override;
    void execClose() override;
    void execPlay(int exec) override;
    void execSeek(long position) override;
    void execAudioFader(int level) override;
    void setEmbeddedPGMInputId(int id) override;
    bool isEmbeddedPGMInputId_MediaPlayer() override { return mEmbeddedPGMInputId == kMediaPlayerInputId; }
    void setOpenRequest(bool request) override { mOpenRequest = request; }

    // IMediaPlayControllerCallBack
    void setClientID(int clientID) override;
    void initializeStillListCallBack(int) override {}
    void getStillListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void initializeMovieListCallBack(int) override {}
    void getMovieListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void initializeRecordingListCallBack(int) override {}
    void getRecordingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void initializeStreamingListCallBack(int) override {}
    void getStreamingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam) override {}
    void getLastDataInfoCallBack(MediaPlayDefine::_tagMediaPlayLastDataInfo info) override;
    // IMediaPlayControllerNotify
    void openFileNotify(MediaPlayDefine::_tagMediaPlayFileType file) override;
    void playNotify(int) override {}
    void pauseNotify(int) override {}
    void seekNotify(int) override {}
    void getStatusNotify(MediaPlayDefine::_tagMediaPlayStatus status) override;
    // IAudioInputListControllerCallBack
    void getClientID(int clientID) override { mAudioClientId = clientID; }
    // IMediaDiscovererServiceCallBack
    void setDiscovererClientID(int clientID) override;
    void initializeDiscovererCallBack(int result) override;
    void openDiscovererCallBack(int result) override;
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) override;
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo) override {}
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}
    // IMediaPlayerServiceCallBack
    void setPlayerClientID(int clientID) override;
    void initializePlayerCallBack(int) override {}
    void openPlayerCallBack(int) override {}
    void closePlayerCallBack(int) override {}
    void playCallBack(int) override {}
    void pauseCallBack(int) override {}
    void seekCallBack(int) override {}
    void getPlayerStatusCallBack(MediaServiceDefine::_tagMediaPlayerStatus) override {}
    void powerOffMediaPlayerCallBack() override {}
    // IMediaPlayerServiceNotify
    void mediaPlayerNotify(MediaServiceDefine::_tagMediaPlayerNotify notice) override;

private:
    void resetFile();
    void resetPlay();

    SubPanelFactory* mFactory = nullptr;
    _tagMediaFileInfo mFile;
    _tagMediaPlayInfo mPlay;
    float mFaderLevel = 194.0f;
    int mEmbeddedPGMInputId = -1;
    bool mOpenRequest = true;
    bool mPauseSeen = false;
    bool mEnded = false; // the clip played to its end: the next play starts it again from the beginning
    bool mNoPlayerInput = false;
    int mClientId = -1;
    int mAudioClientId = -1;
    int mDiscovererClientId = -1;
    int mPlayerClientId = -1;
    // The stubs the factory made for this controller (each one the caller's).
    std::unique_ptr<IMediaPlayController> mPlayControl;
    std::unique_ptr<IAudioInputListController> mAudioInputList;
    std::unique_ptr<IMediaDiscovererService> mDiscoverer;
    std::unique_ptr<IMediaPlayerService> mPlayer;
};

class ISubMediaPlayerDialogController : public QObject, public IController {
    Q_OBJECT
public:
    ~ISubMediaPlayerDialogController() override = default;
    static ISubMediaPlayerDialogController* getInstance();
    static ISubMediaPlayerDialogController* peekInstance();
    static void clearInstance();

    virtual void setSubPanelFactoryInstance(SubPanelFactory* factory) = 0;
    virtual void getUCSLastData() = 0;
    virtual void getUCSPlayStatus() = 0;
    virtual const _tagMediaPlayerFileInfo* getMediaFileInfo() = 0;
    virtual void deleteFile(FileManagerDefine::_emINFO_TYPE type, std::wstring path) = 0;
    virtual void getTitleResource() = 0;
    virtual void getMovieResource() = 0;
    virtual void getRecodingResource() = 0;
    virtual void getStreamingResource() = 0;
    virtual FileManagerDefine::_tagFileParam* getTitleData() = 0;
    virtual FileManagerDefine::_tagFileParam* getMovieData() = 0;
    virtual FileManagerDefine::_tagFileParam* getRecodingData() = 0;
    virtual FileManagerDefine::_tagFileParam* getStreamingData() = 0;
    virtual void getMetaData(std::wstring path) = 0;
    virtual const _tagMediaPlayerFileInfo* getExplorerFileInfo() = 0;

signals:
    void signalsGetTitleResourceOK();
    void signalsGetMovieResourceOK();
    void signalsGetRecodingResourceOK();
    void signalsGetStreamingResourceOK();
    void signalGetMetaData();
};

class SubMediaPlayerDialogController : public ISubMediaPlayerDialogController,
                                       public IMediaPlayControllerCallBack,
                                       public IMediaPlayControllerNotify,
                                       public IMediaDiscovererServiceCallBack {
    Q_OBJECT
public:
    // The four lists, in the order of their tables.
    enum Category { Still = 0, Movie = 1, Recording = 2, Streaming = 3, CategoryCount = 4 };

    SubMediaPlayerDialogController() = default;
    ~SubMediaPlayerDialogController() override;

    void setSubPanelFactoryInstance(SubPanelFactory* factory) override;
    void getUCSLastData() override;
    // The dialog holds no open clip, so there is never a status to ask for.
    void getUCSPlayStatus() override {}
    const _tagMediaPlayerFileInfo* getMediaFileInfo() override { return &mMediaFile; }
    // The dialog's lists offer no deletion: nothing to close.
    void deleteFile(FileManagerDefine::_emINFO_TYPE, std::wstring) override {}
    void getTitleResource() override { startList(Still); }
    void getMovieResource() override { startList(Movie); }
    void getRecodingResource() override { startList(Recording); }
    void getStreamingResource() override { startList(Streaming); }
    FileManagerDefine::_tagFileParam* getTitleData() override { return mLists[Still].get(); }
    FileManagerDefine::_tagFileParam* getMovieData() override { return mLists[Movie].get(); }
    FileManagerDefine::_tagFileParam* getRecodingData() override { return mLists[Recording].get(); }
    FileManagerDefine::_tagFileParam* getStreamingData() override { return mLists[Streaming].get(); }
    void getMetaData(std::wstring path) override;
    const _tagMediaPlayerFileInfo* getExplorerFileInfo() override { return &mExplorerFile; }

    // IMediaPlayControllerCallBack
    void setClientID(int clientID) override;
    void initializeStillListCallBack(int size) override { announced(Still, size); }
    void getStillListCallBack(MediaPlayDefine::_tagMediaPlayFileParam batch) override {
        received(Still, batch);
    }
    void initializeMovieListCallBack(int size) override { announced(Movie, size); }
    void getMovieListCallBack(MediaPlayDefine::_tagMediaPlayFileParam batch) override {
        received(Movie, batch);
    }
    void initializeRecordingListCallBack(int size) override { announced(Recording, size); }
    void getRecordingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam batch) override {
        received(Recording, batch);
    }
    void initializeStreamingListCallBack(int size) override { announced(Streaming, size); }
    void getStreamingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam batch) override {
        received(Streaming, batch);
    }
    void getLastDataInfoCallBack(MediaPlayDefine::_tagMediaPlayLastDataInfo) override {}
    // IMediaPlayControllerNotify
    void openFileNotify(MediaPlayDefine::_tagMediaPlayFileType) override {}
    void playNotify(int) override {}
    void pauseNotify(int) override {}
    void seekNotify(int) override {}
    void getStatusNotify(MediaPlayDefine::_tagMediaPlayStatus) override {}
    // IMediaDiscovererServiceCallBack
    void setDiscovererClientID(int clientID) override;
    void initializeDiscovererCallBack(int) override {}
    void openDiscovererCallBack(int) override {}
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) override;
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo) override {}
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}

    // Whether a transfer of the category is running (for tests and the dialog's diagnostics).
    static bool isUpdating(Category category);

private:
    void startList(Category category);
    void announced(Category category, int size);
    void received(Category category, const MediaPlayDefine::_tagMediaPlayFileParam& batch);
    void getList(Category category, int start, int count);
    void initializetagFileInfoParam(Category category, int size);
    // Copies the batch's entries into the container's array; false (nothing written) when the batch
    // does not fit the announced list or holds fewer entries than it counts.
    bool deserializeData(Category category, const MediaPlayDefine::_tagMediaPlayFileParam& batch);

    SubPanelFactory* mFactory = nullptr;
    _tagMediaPlayerFileInfo mMediaFile;
    _tagMediaPlayerFileInfo mExplorerFile;
    int mClientId = -1;
    int mDiscovererClientId = -1;
    std::unique_ptr<IMediaPlayController> mPlayControl;
    std::unique_ptr<IMediaDiscovererService> mDiscoverer;
    std::unique_ptr<FileManagerDefine::_tagFileParam> mLists[CategoryCount];
    // The size each list's transfer was announced with; the list holds the entries that came so far.
    int mAnnounced[CategoryCount] = {};
};

// The stream texts both controllers show: "29.97 fps" ("Not Recognize" for a zero denominator),
// width and height joined by the given separator, "48000Hz".
std::wstring mediaFrameRateText(int numerator, int denominator);
std::wstring mediaFrameSizeText(int width, int height, const char* separator);
std::wstring mediaSampleRateText(int rate);
