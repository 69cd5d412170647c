// The back-end's system setup service (interface 114): languages, date, time and time zone, the
// IPv4/IPv6/SNMP settings, the service-log list and its export, the video inputs, outputs, system
// format and time code, the "others" page, back lights, cameras, information and versions, the last
// error and shutdown. Every persistent value lives in the system setup data object; this object
// reads, changes and saves it, replies through the caller's callback and broadcasts changes to every
// panel registered for notices, in ascending client id order, after a successful save only.
#pragma once

#include "ISystemSetupManager.h"
#include <svcsystem/NetworkQueries.h>
#include <svcsystem/SystemSetupLinks.h>
#include <svcsystem/SystemSetupServiceExportThread.h>

#include <ptc/ClientNotify.h>
#include <svchardware/HardwarePeers.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ICameraDevicesController;
class IAudioDeviceController;
class ISwitchDeviceController;
class IUtilityDeviceController;
class ISystemSetup;
class IServiceDataListManager;
class SystemUtility;

class SystemSetupManager : public ISystemSetupManager,
                           public IRecordingVersionReceiver,
                           public IVideoTypeReceiver,
                           public IExportReceiver {
public:
    // The version text of the main application.
    static constexpr const char* j4app_version = "1.32";
    // Key of the network page's service code in the system configuration file, and its default.
    static constexpr const char* kServiceCodeKey = "networkServiceCode";
    static constexpr const char* kServiceCodeDefault = "*#248pomelo";

    SystemSetupManager();
    explicit SystemSetupManager(SystemSetupLinks links);
    ~SystemSetupManager() override;
    SystemSetupManager(const SystemSetupManager&) = delete;
    SystemSetupManager& operator=(const SystemSetupManager&) = delete;

    // ---- ISystemSetupManager ----
    void getLanguageInfo(int iClientID) override;
    void getDateTimeInfo(SystemSetupDef::tagGetSystemInfoParam param) override;
    void getNetworkIPV4(SystemSetupDef::tagGetSystemInfoParam param) override;
    void getNetworkIPV6(SystemSetupDef::tagGetSystemInfoParam param) override;
    void getNetworkSNMP(SystemSetupDef::tagGetSystemInfoParam param) override;
    void initializeLogList(int iClientID) override;
    void getLogList(SystemSetupDef::tagLogsTransNum param) override;
    void getUsbDeviceList(int iClientID) override;
    void getVideoSetupInput(int iClientID) override;
    void getVideoSetupSystemFormat(int iClientID) override;
    void getVideoSetupOutput(int iClientID) override;
    void getVideoSetupSystemTimeCode(int iClientID) override;
    void getCameraName(int iClientID) override;
    void getSystemOtherInfo(int iClientID) override;
    void getInformation(int iClientID) override;
    void getVersionInfo(SystemSetupDef::tagGetSystemVersionParam param) override;
    void getBackLightInfo(int iClientID) override;
    void setSystemLanguage(SystemSetupDef::tagSetSystemLanguageParam param) override;
    void setInputLanguage(SystemSetupDef::tagSetInputLanguageParam param) override;
    void setTimeZone(SystemSetupDef::tagSetSystemTimeZoneParam param) override;
    void setDateTime(SystemSetupDef::tagSetSystemDateTimeParam param) override;
    void setNetworkIPV4(SystemSetupDef::tagSystemNetworkIPV4 param) override;
    void setNetworkIPV6(SystemSetupDef::tagSystemNetworkIPV6 param) override;
    void setNetworkSNMP(SystemSetupDef::tagSystemNetworkSNMP param) override;
    void exportLogFiles(SystemSetupDef::tagLogFileIDList param) override;
    void exportLogPause(int iClientID) override;
    void exportLogResume(int iClientID) override;
    void exportLogStop(int iClientID) override;
    void exportLogExistErrorOverWriteOne(int iClientID) override;
    void exportLogExistErrorOverWriteAll(int iClientID) override;
    void exportLogExistErrorSkipOne(int iClientID) override;
    void exportLogExistErrorSkipAll(int iClientID) override;
    void exportLogDiskFullErrorSkipOne(int iClientID) override;
    void exportLogDiskFullErrorSkipAll(int iClientID) override;
    void setVideoSetupInput(SystemSetupDef::tagSystemInputSettingInfo param) override;
    void setVideoSetupInputInfo(SystemSetupDef::tagSystemInputNameAndVISCA param) override;
    void setVideoSetupSystemFormat(SystemSetupDef::tagSystemFormat param) override;
    void setVideoSetupOutput(SystemSetupDef::tagSystemOutputInfo param) override;
    void setVideoSetupSystemTimeCodeFreeRunTime(SystemSetupDef::tagFreeRunTimeCode param) override;
    void setVideoSetupSystemTimeCodeSelected(SystemSetupDef::tagSystemTimeCodeSelected param) override;
    void setAuxCleanTitle1Status(SystemSetupDef::tagSystemAuxCleanStatus param) override;
    void setAuxCleanTitle2Status(SystemSetupDef::tagSystemAuxCleanStatus param) override;
    void setAuxCleanLogo1Status(SystemSetupDef::tagSystemAuxCleanStatus param) override;
    void setAuxCleanLogo2Status(SystemSetupDef::tagSystemAuxCleanStatus param) override;
    void setAuxLockStatus(SystemSetupDef::tagSystemAuxLockStatus param) override;
    void setSystemOtherAutoPowerControl(SystemSetupDef::tagSystemSystemOtherAuto param) override;
    void setSystemOtherGPIFunction(SystemSetupDef::tagSystemOtherGPI param) override;
    void setSystemOtherPGMMonitorPosition(SystemSetupDef::tagSystemOtherPGM param) override;
    void setSystemOtherGUITallyEnable(SystemSetupDef::tagSystemOtherGUITally param) override;
    void setSystemOtherLeftTransRate(SystemSetupDef::tagSystemOtherTransRate param) override;
    void setSystemOtherMiddleTransRate(SystemSetupDef::tagSystemOtherTransRate param) override;
    void setSystemOtherAuxRightTransRate(SystemSetupDef::tagSystemOtherTransRate param) override;
    void resetCamera(int iClientID) override;
    void setSystemShutdown(int iClientID) override;
    void setMainPanelBackLight(SystemSetupDef::tagSetSystemBackLightParam param) override;
    void setSubPanelBackLight(SystemSetupDef::tagSetSystemBackLightParam param) override;
    void getLastError(int iClientID) override;
    void registerCallBack(ISystemSetupManagerCallBack* callback) override;
    void registerNotifyCallBack(_tagSystemSetupManagerNotify record) override;
    void unregisterCallBack(int iClientID) override;
    void unregisterNotifyCallBack(int iClientID) override;

    // ---- the recording service's answers ----
    void setClientID(int id) override;
    void getVersionCallBack(std::wstring version) override;

    // ---- the hardware control thread's report of a detected input format ----
    void GetVideoType(SystemSetupDef::tagVideoFormatAutoType type) override;

    // ---- the export thread's reports ----
    void exportProcessNotify(SystemSetupDef::tagSystemLogExportProcessParam param) override;
    void getLogExportError(SystemSetupDef::tagServiceLogErrorMsgParam param, int clientID) override;

    std::wstring getExportPath(int) { return std::wstring(); }

    // ---- the version and information records (also read by tests) ----
    bool saveVersionInfo();
    bool saveInformation();
    void initLog();
    std::wstring versionEntry(int number) const;
    SystemSetupDef::tagSystemInformation information() const;
    int recordingClientID() const { return mRecordingClientID; }
    // Waits until every network read started so far has ended and been answered (tests).
    void drainNetworkQueries();
    // The export thread object, null when none.
    SystemSetupServiceExportThread* exportThread() const { return mServiceExportThread.get(); }

    // Time-zone areas between the operating system's form and the form the setup page shows.
    static void timeZoneConvertToDisplayUse(std::wstring& area);
    static void timeZoneConvertToAPIUse(std::wstring& area);

    // The version cuts, on narrow card and software texts.
    static std::string versionCut(const std::string& text);
    static std::string detailCut(const std::string& text);
    static std::string shortListCut(const std::string& line);
    static std::string boardCut(const std::string& line);
    static std::string cpuCut(const std::string& line);
    static std::string nameCut(const std::string& line);
    // Board class of a name: 1 "KRB510", 2 "KRB511", 3 "KRB512", 4 "ZQM52", 0 any other.
    static int boardOf(const std::string& name);

private:
    void broadcast(const std::function<void(ISystemSetupManagerNotify*)>& f);
    ISystemSetupManagerCallBack* callbackOf(int clientID);
    bool registered(int clientID) { return mClientNotify.isEnableID(clientID); }

    std::wstring serviceCode() const;
    std::wstring defaultHostName();
    NetifState netif();
    // Runs read on the network worker of its kind; answer(true) follows it on the owner thread, or
    // answer(false) at the bound (applyBound when apply, else readBound); late() when the read ends
    // after that.
    void networkQuery(NetworkQueries::Kind kind, int clientID, bool apply, std::function<void()> read,
                      std::function<void(bool inTime)> answer, std::function<void()> late);

    bool configVideoSetupInput(int input, int connector, int format, int embeddedAudio);
    void configSDInputAspect(int input, int aspect);
    int formatFlag();
    void renameInput(int input, const std::wstring& name);
    void setEmbeddedPGMStatus(int newConnector, int input);
    void setInputMtx(int oldConnector, int input);
    void setCameraTallyStatus(int input, int oldCamera, int newCamera);
    // Stores the camera of an input, tells the registry and moves the tally.
    void changeCamera(int input, int oldCamera, int newCamera);
    void sendCameraTallyCommand(int camera, bool on);
    int cameraTypeOf(int camera);
    bool setSourceToHardWare(int type, int video, int audio, int format);
    bool setSDOutputAspectToHardWare(int type, int aspect);
    void sendGPIOut();
    void auxClean(const SystemSetupDef::tagSystemAuxCleanStatus& param, int keyer,
                  void (ISystemSetupManagerCallBack::*reply)(int));
    void backLight(const SystemSetupDef::tagSetSystemBackLightParam& param, bool main);
    void clearLogResources();
    void releaseExportThread();
    void fillDateTime(SystemSetupDef::tagSystemDateTimeParam& out, bool timeRead, struct tm* now,
                      std::wstring area, const std::wstring& region);
    void saveShortList(const std::vector<std::string>& lines);
    void saveDetailedList(const std::vector<std::string>& lines);

    ClientNotify mClientNotify;
    std::unique_ptr<IServiceDataListManager> mServiceDataListManager;
    std::map<int, SystemSetupDef::tagServiceDataInfo> mLogMap;
    int mLogCount = 0;
    SystemSetupLinks mLinks;
    ISystemSetup* mSystemSetup = nullptr;
    std::unique_ptr<ISystemSetup> mOwnSystemSetup; // when the registry has none
    SystemUtility* mSystemUtility = nullptr;
    bool mClockFaultTold = false; // a clock file that names no zone has been said
    std::unique_ptr<SystemSetupServiceExportThread> mServiceExportThread;
    ISwitchDeviceController* mSwitchDeviceController = nullptr;
    IUtilityDeviceController* mUtilityDeviceController = nullptr;
    std::shared_ptr<IRecordingLink> mRecordingLink;
    int mRecordingClientID = -1;
    std::wstring mRecordingLibVersion = L"TBD";
    // The records are written on the receiver thread and read by tests.
    mutable std::mutex mRecordsMutex;
    SystemSetupDef::tagSystemVersionParam mVersionParam;
    SystemSetupDef::tagSystemInformation mSystemInformation;
    // What the event log last got of the card's version lists and of the version line: each registration
    // of a panel refreshes the records, and a refresh that finds them as they were logs nothing again.
    std::vector<std::string> mLoggedShortList;
    std::vector<std::string> mLoggedDetailList;
    std::wstring mLoggedVersionLine;
    // What the boards were last given of each input (by its port): a get of the input list applies the
    // stored setup only where it differs, as every panel asks for the list at its start.
    struct AppliedInput {
        int connector, format, embeddedAudio, formatFlag;
        bool operator==(const AppliedInput& o) const {
            return connector == o.connector && format == o.format && embeddedAudio == o.embeddedAudio &&
                   formatFlag == o.formatFlag;
        }
    };
    std::map<int, AppliedInput> mAppliedInputs;
    std::map<int, int> mAppliedAspects;
    // The formats the card detected last, by connector type: the card reports them when it is
    // configured, so a panel that asks for the input list after that gets them from here.
    std::mutex mDetectedMutex;
    std::map<int, SystemSetupDef::tagVideoFormatAutoType> mDetectedTypes;
    // Last: its threads end before anything they use goes.
    std::unique_ptr<NetworkQueries> mNetworkQueries;
};
