// The back-end's streaming controller (interface 99): prepares and drives the streaming service's
// two jobs (interface 107), live streaming to an RTMP destination and VOD recording: the destination
// URL from the operator's URL and stream key, the destination check before a live start, the encoder
// configuration from the chosen encode preset, VOD clip names with serial tails, the relay of the
// service's notices, and the import of destination settings from XML files.
//
// Requests and the service's calls arrive on the port-1000 worker. The destination check (name
// lookup, TCP, RTMP, ping) runs on a worker thread of its own and ends through the notices and the
// service's requests, so that a slow or silent destination never holds up other panels.
#pragma once

#include "IStreamingController.h"
#include "IStreamingService.h"

#include <cmnfw/ControlWorker.h>
#include <svccontrol/WorkerRegistration.h>

#include <ptc/ClientNotify.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PTC {
class IInstanceFactory;
}
class IDataListManager;
class IEncodePresetDataManager;
class INetworkAnalyzer;
class IStreamingSetting;
class ISystemSetup;
class IVODDataManager;

class StreamingController : public IStreamingController,
                            public IStreamingServiceCallBack,
                            public IStreamingServiceNotify {
public:
    static constexpr long kReserveKb = 200000;

    struct Parts {
        IDataListManager* registry = nullptr;
        PTC::IInstanceFactory* factory = nullptr; // makes the streaming-service proxy (107)
        std::wstring vodFolder;                   // empty: the path resolver's VOD folder
        std::wstring settingFolder;               // empty: the path resolver's "StreamKey" folder
        std::function<long(const std::wstring&)> freeSpaceKb;
        std::function<INetworkAnalyzer*()> makeAnalyzer;
        std::function<unsigned()> serviceConnections; // empty: read from the proxy
    };
    explicit StreamingController(const Parts& parts);
    ~StreamingController() override;
    StreamingController(const StreamingController&) = delete;
    StreamingController& operator=(const StreamingController&) = delete;

    // --- IStreamingController
    void setStreamingName(LAStreamingDefine::_tagSetStreamingName name) override;
    void setStreamingInfo(LAStreamingDefine::_tagSetStreamingInfo info) override;
    void startStreaming(int clientID) override;
    void stopStreaming(int clientID) override;
    void startVODRecord(int clientID) override;
    void stopVODRecord(int clientID) override;
    void import(int clientID) override;
    void importXMLID(LAStreamingDefine::_tagImportXMLIDParam param) override;
    void registerCallBack(IStreamingControllerCallBack* callback) override;
    void registerNotify(_tagStreamingNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

    // --- IStreamingServiceCallBack
    void getClientIDCallBack(int clientID) override { mServiceClientID = clientID; }
    void configFlashCallBack(int) override {}
    void powerOffCallBack() override {}

    // --- IStreamingServiceNotify
    void throughputStatusNotify(int throughput) override;
    void startStreamingNotify(int code) override;
    void startVODRecordNotify(int code) override;
    void stopStreamingNotify(int code) override;
    void stopVODRecordNotify(int code) override;
    void liveStatusNotify(int code) override;
    void vodStatusNotify(int code) override;

    // The destination URL as setStreamingInfo joined it (URL and key, wide spaces made plain).
    std::string destinationURL();
    // URL and key joined as setStreamingInfo does.
    static std::string joinURL(const std::string& url, const std::string& key);
    // The notice code of a destination-check result.
    static int checkResultCode(int result);
    // The destination checks run on this worker; tests wait for it.
    ControlWorker& worker() { return *mWorker; }

private:
    IStreamingControllerCallBack* callbackOf(int clientID);
    template <class F> void eachNotify(F f);
    // Chooses the VOD tail for name; on success stores name and tail.
    bool nameVOD(int clientID, const std::wstring& name, LAStreamingDefine::_tagStreamingName& reply);
    LAStreamingDefine::_tagEncodeParam presetParam(int presetId);
    void checkAndStart(std::string url);

    ClientNotify mClients;
    IStreamingControllerCallBack* mLastCallBack = nullptr;
    IDataListManager* mRegistry = nullptr;
    IEncodePresetDataManager* mPresets = nullptr;
    ISystemSetup* mSetup = nullptr;
    IStreamingSetting* mSettings = nullptr;
    IVODDataManager* mVODs = nullptr;
    std::wstring mVodFolder;
    std::wstring mSettingFolder;
    IStreamingService* mService = nullptr;
    std::atomic<int> mServiceClientID{0};
    WorkerRegistration mRegistration;
    void registerAtService();
    std::vector<LAStreamingDefine::_tagXMLInfo> mXMLList;
    std::mutex mUrlLock;
    std::string mDestinationURL;
    bool mIsFull = false;
    std::function<long(const std::wstring&)> mFreeSpaceKb;
    std::function<INetworkAnalyzer*()> mMakeAnalyzer;
    std::unique_ptr<ControlWorker> mWorker;
};
