// The back-end's recording controller (interface 81): the MXF recording settings the panels edit, the
// clip names with serial tails, the free-space check, the start and stop of a recording in the
// recording service (interface 84) and the relay of that service's notices, and the thumbnail of a
// finished clip through the media service's discoverer (interface 51).
//
// Panel requests and the worker services' calls arrive on the port-1000 worker; the card's time code
// is read with its retries on a worker thread of its own, which replies through the panel's callback.
#pragma once

#include "IMediaDiscovererService.h"
#include "IRecordingController.h"
#include "IRecordingService.h"

#include <cmnfw/ControlWorker.h>
#include <svccontrol/WorkerRegistration.h>

#include <ptc/ClientNotify.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace cmn {
struct timecode;
}
namespace PTC {
class IInstanceFactory;
}
class IDataListManager;
class IRecordingDataManager;
class IRecordingSetting;
class ISystemSetup;

class RecordingController : public IRecordingController,
                            public IRecordingServiceCallBack,
                            public IRecordingServiceNotify,
                            public IMediaDiscovererServiceCallBack {
public:
    // The free space below which (inclusive) no recording starts, in kilobytes.
    static constexpr long kReserveKb = 200000;

    // What the controller works on; empty members take the process's objects.
    struct Parts {
        IDataListManager* registry = nullptr;
        PTC::IInstanceFactory* factory = nullptr; // makes the worker-service proxies (84, 51)
        std::wstring mxfFolder;                   // empty: the path resolver's MXF folder
        std::function<long(const std::wstring&)> freeSpaceKb;
        std::function<bool(cmn::timecode&)> readTimeCode; // the card's time code
        std::function<void()> retryPause;                 // between time-code reads (10 ms)
        // Connections made to each worker so far (a restart adds one); empty: read from the proxies.
        std::function<unsigned()> serviceConnections;
        std::function<unsigned()> discovererConnections;
    };
    explicit RecordingController(const Parts& parts);
    ~RecordingController() override;
    RecordingController(const RecordingController&) = delete;
    RecordingController& operator=(const RecordingController&) = delete;

    // --- IRecordingController
    void setVideoSource(RecordingDefine::_tagVideoSource source) override;
    void setAudioSource(RecordingDefine::_tagAudioSource source) override;
    void setBitRate(RecordingDefine::_tagBitRateParam param) override;
    void getRecordingParam(int clientID) override;
    void setFileName(RecordingDefine::_tagSetFileName name) override;
    void getRemainTimes(int clientID) override;
    void setTimeCodeMode(RecordingDefine::_tagSetTImeCode mode) override;
    void getSystemTimeCodes(int clientID) override;
    void setStartTimePreset(RecordingDefine::_tagTImeStruct time) override;
    void getStartTimePreset(int clientID) override;
    void setDisplayMode(RecordingDefine::_tagSetDisMode mode) override;
    void rec(int clientID) override;
    void recStop(int clientID) override;
    void registerCallBack(IRecordingControllerCallBack* callback) override;
    void registerNotify(_tagRecordingNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
    void timeCodeNotify(RecordingDefine::_tagTImeStruct time) override;
    void remainTimeNotify(int remainTime) override;
    void setSystemTimeCode(RecordingDefine::_tagTImeStruct time) override;

    // --- IRecordingServiceCallBack
    void setClientID(int clientID) override;
    void getRecordingParamCallBack(RecordingServiceDefine::_tagRecordingServiceParam) override {}
    void getSystemTimeCodesCallBack(RecordingServiceDefine::_tagTImeStruct time) override;
    void getRemainTimeCallBack(RecordingServiceDefine::_tagTImeStruct time) override;
    void getVersionCallBack(RecordingServiceDefine::tagVersion_t) override {}
    void powerOffRecordingCallBack() override {}

    // --- IRecordingServiceNotify
    void getRemainingTimeNotify(int remainTime) override;
    void recStartNotify(int code) override;
    void recStopNotify(int code) override;
    void recDisplayTimeNotify(RecordingServiceDefine::_tagTImeStruct time) override;
    void createThumbnailNotify(RecordingServiceDefine::tagCreateThumbnailParam_t thumbnail) override;

    // --- IMediaDiscovererServiceCallBack
    void setDiscovererClientID(int clientID) override;
    void initializeDiscovererCallBack(int) override {}
    void openDiscovererCallBack(int) override {}
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo) override {}
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo image) override;
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}

    // The time-code reads run on this worker; tests wait for it.
    ControlWorker& worker() { return *mWorker; }
    int serviceClientID() const { return mServiceClientID.load(); }

private:
    IRecordingControllerCallBack* callbackOf(int clientID);
    template <class F> void eachNotify(F f);
    // Chooses the next clip name for the client and tells it; false when no tail is free.
    bool createName(int clientID, bool createFolder, std::wstring& clipName);
    bool configureRecording(int clientID);
    bool readSystemTimeCode(bool fifty, int& hour, int& minute, int& second);
    void registerAtServices();
    static void trace(const std::string& line);

    ClientNotify mClients;
    IDataListManager* mRegistry = nullptr;
    ISystemSetup* mSetup = nullptr;
    IRecordingDataManager* mClips = nullptr;
    IRecordingSetting* mSettings = nullptr;
    std::wstring mMxfFolder;
    IRecordingService* mService = nullptr;
    IMediaDiscovererService* mDiscoverer = nullptr;
    std::atomic<int> mServiceClientID{0};
    int mDiscovererClientID = -1;
    WorkerRegistration mServiceRegistration;
    WorkerRegistration mDiscovererRegistration;
    // A thumbnail asked of the discoverer (or waiting its turn). The discoverer writes its raw picture
    // into a temporary beside the clips' folders, not into the clip's folder: the operator may rename
    // (or delete) the clip before the answer comes, and the picture is then made in the folder the clip
    // file is in by that time, found by its file identity.
    struct PendingThumbnail {
        std::string raw;    // the discoverer's raw picture
        std::string clip;   // the clip file as it was named when asked for
        std::wstring input; // the same, as the recording service named it
        std::string name;   // the picture's name in the clip's folder
        unsigned long long device = 0, inode = 0;
        int width = 0, height = 0;
        int64_t position = 0;
        bool beside = false; // the raw picture is a temporary of its own (false: written in place)
        bool again = false;  // asked once more after its recording ended
    };
    // At most this many clips' thumbnails are kept, the one asked among them; beyond, the oldest waiting
    // goes.
    static constexpr size_t kWaitingThumbnails = 8;
    std::string folderOfClip(const PendingThumbnail& thumbnail) const;
    void queueThumbnail(const PendingThumbnail& pending);
    void askThumbnail();
    // The recording in progress is over (its stop notice, or its service started again): the thumbnails
    // that waited for its end are asked.
    void recordingEnded();
    // The front one is asked of the discoverer; the others wait in turn.
    std::deque<PendingThumbnail> mThumbnails;
    // The clip being recorded, as its thumbnail request named it (empty when none is), and the
    // thumbnails of it that failed while it was written, asked again when its recording ends.
    std::string mRecordingClip;
    std::deque<PendingThumbnail> mAfterRecording;
    std::function<long(const std::wstring&)> mFreeSpaceKb;
    std::function<bool(cmn::timecode&)> mReadTimeCode;
    std::function<void()> mRetryPause;
    std::unique_ptr<ControlWorker> mWorker;
};
