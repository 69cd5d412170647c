// The system-setup records and enumerations: what the per-project system setup keeps and stores
// (inputs, outputs), what the system-setup service hands to the panels (date and time, time zone,
// versions, service logs, network and SNMP settings), and the process's last-error values.
//
// Every enumeration is a 32-bit integer with a fixed underlying type: stored files and peers may
// carry any value, and the record keeps it as it came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SystemSetupDef {

enum emInputLanguageType : int32_t {
    INPUT_LANGUAGE_NONE = 0,
    INPUT_GERMAN = 1,
    INPUT_ENGLISH = 2,
    INPUT_SPANISH = 3,
    INPUT_FRENCH = 4,
    INPUT_ITALIAN = 5,
    INPUT_PORTUGUESE = 6,
    INPUT_JAPANESE = 7,
    INPUT_KOREAN = 8,
    INPUT_CHINESESIMPLIFIED = 9,
    INPUT_CHINESETRADITIONAL = 10,
};

enum emSystemLanguageType : int32_t {
    SYSTEM_LANGUAGE_NONE = 0,
    SYSTEM_ENGLISH = 1,
    SYSTEM_CHINESE = 2,
};

enum SystemSetupIPV4ModeEnum : int32_t { IPV4MODE_NONE = 0, IPV4OFF = 1, IPV4MANUAL = 2, IPV4DHCP = 3 };
enum SystemSetupIPV6ModeEnum : int32_t {
    IPV6MODE_NONE = 0,
    IPV6OFF = 1,
    IPV6MANUAL = 2,
    IPV6DHCP = 3,
    IPV6AUTO = 4
};
enum SystemSetupIPV4DNSModeEnum : int32_t {
    IPV4DNSMODE_NONE = 0,
    IPV4DNSOFF = 1,
    IPV4DNSMANUAL = 2,
    IPV4DNSDHCP = 3
};

// Video format of an input, an output or an EDID entry.
enum emSystemVideoFormat : int32_t {
    VIDEOFORMAT_UNKNOWN = -1,
    SYSTEM_AUTO = 0,
    SYSTEM_EDID_1 = 1,
    SYSTEM_EDID_2 = 2,
    SYSTEM_EDID_3 = 3,
    SYSTEM_EDID_4 = 4,
    SYSTEM_EDID_5 = 5,
    SYSTEM_EDID_6 = 6,
    SYSTEM_EDID_7 = 7,
    SYSTEM_EDID_8 = 8,
    SYSTEM_EDID_9 = 9,
    SYSTEM_HD = 10,
    SYSTEM_SD = 11,
};

enum emSystemConnector : int32_t {
    SYSTEM_CONNECTOR_UNKNOWN = -1,
    SYSTEM_CONNECTOR_SDI = 0,
    SYSTEM_CONNECTOR_COMPOSITE = 1,
    SYSTEM_CONNECTOR_RGB = 2,
    SYSTEM_CONNECTOR_HDMI = 3,
};

enum emSystemBeddedAudio : int32_t { SYSTEM_CH_UNKNOWN = -1, SYSTEM_CH_1_2 = 0, SYSTEM_CH_3_4 = 1 };

// Off, or the VISCA address of the camera driven from the input.
enum emSystemRemoteControl : int32_t {
    SYSTEM_REMOTE_CONTROL_UNKNOWN = -1,
    SYSTEM_REMOTE_CONTROL_OFF = 0,
    SYSTEM_VISCA1 = 1,
    SYSTEM_VISCA2 = 2,
    SYSTEM_VISCA3 = 3,
    SYSTEM_VISCA4 = 4,
    SYSTEM_VISCA5 = 5,
    SYSTEM_VISCA6 = 6,
    SYSTEM_VISCA7 = 7,
};

// The camera model on an input's remote-control port, as the camera drive reports it.
enum emSystemSetupCameraType : int32_t {
    CAMERA_TYPE_INVALID = 0,
    CAMERA_TYPE_KMR_2 = 1,
    CAMERA_TYPE_KMR_3 = 2,
    CAMERA_TYPE_KMR_4 = 3,
    CAMERA_TYPE_KMR_1 = 4,
    CAMERA_TYPE_LDX_2 = 5,
    CAMERA_TYPE_LDX_1 = 6,
    CAMERA_TYPE_TVQ_1 = 7,
    CAMERA_TYPE_UNKNOWN = 8,
};

enum emSystemSDInputAspect : int32_t { SD_INPUT_ASPECT_4_3_CENTER = 0, SD_INPUT_ASPECT_16_9_WIDE_ZOOM = 1 };
enum emSystemSDOutputAspect : int32_t {
    SD_OUTPUT_ASPECT_LETTER_BOX = 0,
    SD_OUTPUT_ASPECT_SQUEEZE = 1,
    SD_OUTPUT_ASPECT_EDGE_CROP = 2,
};
enum emSystemAutoTracking : int32_t { AUTO_TRACKING_OFF = 0, AUTO_TRACKING_ON = 1 };

enum emSystemOutputType : int32_t {
    SYSTEM_OUTPUT_UNKNOWN = -1,
    SYSTEM_RGB = 0,
    SYSTEM_SDIPGM = 1,
    SYSTEM_HDMI = 2,
    SYSTEM_SDI = 3,
};
enum emSystemVideoSourceType : int32_t {
    SYSTEM_VIDEO_UNKNOWN = -1,
    SYSTEM_VIDEO_PGM = 0,
    SYSTEM_VIDEO_AUX = 1
};
enum emSystemAudioSourceType : int32_t {
    SYSTEM_AUDIO_UNKNOWN = -1,
    SYSTEM_AUDIO_PGM = 0,
    SYSTEM_AUDIO_MIX = 1
};

enum emSystemFormat : int32_t { SYSTEM_FORMAT_UNKNOWN = -1, SYSTEM_FORMAT_50 = 0, SYSTEM_FORMAT_60 = 1 };
enum emSystemHdcp : int32_t { SYSTEM_HDCP_OFF = 0, SYSTEM_HDCP_ON = 1 };

// The effect layer being chosen in the main panel's option list.
enum emEffectSelect : int32_t { EFFECT_SELECT_BG = 0, EFFECT_SELECT_FG1 = 1, EFFECT_SELECT_FG2 = 2 };

// Index of a version text (0 the software, up to 24 the last card component).
enum emSystemVersion : int32_t { SYSTEM_VERSION_SOFTWARE = 0, SYSTEM_VERSION_LAST = 24 };
constexpr int kSystemVersionCount = 25;

// Result of a set request handed back to a setup page; 6 to 25 name the network field at fault.
enum emSetAttributeState : int32_t {
    EXCEPTION_UNKNOWN = 0,
    SYSTEMSETUP_SUCCESS = 1,
    SYSTEMSETUP_ERROR = 2,
    SETATTRIBUTE_HOSTNAME = 6,
    SETATTRIBUTE_IPV4_ADDRESS = 7,
    SETATTRIBUTE_IPV4_ADDRESS_RESERVED = 8,
    SETATTRIBUTE_NETMASK = 9,
    SETATTRIBUTE_NETMASK_BITS = 10,
    SETATTRIBUTE_IPV4_GATEWAY = 11,
    SETATTRIBUTE_IPV4_GATEWAY_UNREACHABLE = 12,
    SETATTRIBUTE_IPV4_GATEWAY_RESERVED = 13,
    SETATTRIBUTE_DNS_DOMAIN = 14,
    SETATTRIBUTE_PRIMARY_DNS = 15,
    SETATTRIBUTE_PRIMARY_DNS_UNREACHABLE = 16,
    SETATTRIBUTE_PRIMARY_DNS_RESERVED = 17,
    SETATTRIBUTE_SECONDARY_DNS = 18,
    SETATTRIBUTE_SECONDARY_DNS_UNREACHABLE = 19,
    SETATTRIBUTE_SECONDARY_DNS_RESERVED = 20,
    SETATTRIBUTE_IPV6_ADDRESS = 21,
    SETATTRIBUTE_IPV6_ADDRESS_RESERVED = 22,
    SETATTRIBUTE_IPV6_GATEWAY = 23,
    SETATTRIBUTE_IPV6_GATEWAY_UNREACHABLE = 24,
    SETATTRIBUTE_IPV6_GATEWAY_RESERVED = 25,
};

// The process's last system-level error.
enum emLastError : int32_t {
    LAST_ERROR_NONE = 0,
    LAST_ERROR_RESTORED_FROM_BACKUP = 1,
    LAST_ERROR_SYSTEM_FORMAT_MISMATCH = 2,
};

// One video input (six in the system setup). Member names are the stored element names.
struct tagSystemVideoInputSetting {
    int32_t iPortNumber = 0;
    int32_t iCamUuid = 0;
    std::wstring wstrName;
    emSystemConnector emConnnector = SYSTEM_CONNECTOR_UNKNOWN;
    emSystemVideoFormat emVideoFormat = VIDEOFORMAT_UNKNOWN;
    emSystemBeddedAudio emBeddedAudio = SYSTEM_CH_UNKNOWN;
    emSystemRemoteControl emRemoteControl = SYSTEM_REMOTE_CONTROL_OFF;
    emSystemSetupCameraType emCameraType = CAMERA_TYPE_INVALID;
    emSystemSDInputAspect emSDInputAspect = SD_INPUT_ASPECT_4_3_CENTER;
    emSystemAutoTracking emAutoTracking = AUTO_TRACKING_OFF;
};

// One output (four in the system setup).
struct tagSystemOutput {
    emSystemOutputType outputType = SYSTEM_OUTPUT_UNKNOWN;
    emSystemVideoSourceType videoSourceType = SYSTEM_VIDEO_UNKNOWN;
    emSystemAudioSourceType audioSourceType = SYSTEM_AUDIO_UNKNOWN;
    emSystemVideoFormat videoFormat = VIDEOFORMAT_UNKNOWN;
    emSystemSDOutputAspect sdOutputAspect = SD_OUTPUT_ASPECT_LETTER_BOX;
};

// Date, time and time zone reported to a panel.
struct tagSystemDateTimeParam {
    int32_t iClientID = -1;
    std::wstring wstrGMT;
    std::wstring wstrArea;
    std::wstring wstrRegion;
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
    int32_t iHour = 0;
    int32_t iMinute = 0;
    int32_t iSecond = 0;
};

// A panel's request to set the time zone.
struct tagSetSystemTimeZoneParam {
    int32_t iClientID = 0;
    std::wstring wstrArea;
    std::wstring wstrRegion;
};

// The version texts the system-setup service keeps, one per emSystemVersion value.
struct tagSystemVersionParam {
    int32_t iClientID = 0;
    std::wstring wstrVersion[kSystemVersionCount];
};

// One service-log file of the service log list.
struct tagServiceDataInfo {
    int32_t iID = -1;
    int32_t iFileSize = -1;
    std::wstring wstrDate;
    std::wstring wstrPath;
    int32_t iState1 = 0;
    int32_t iState2 = 0;
    int32_t iState3 = 0;
};

// IPv4, DNS and host-name settings exchanged between the setup pages and the back-end.
struct tagSystemNetworkIPV4 {
    int32_t iClientID = -1;
    std::wstring wstrHostname;
    std::wstring wstrMACAddress;
    SystemSetupIPV4ModeEnum emMode = IPV4MODE_NONE;
    std::wstring wstrIPAddress;
    std::wstring wstrSubNetWork;
    std::wstring wstrDefaultGateWay;
    SystemSetupIPV4DNSModeEnum emDNSMode = IPV4DNSMODE_NONE;
    std::wstring wstrDomainName;
    std::wstring wstrPrimaryDNS;
    std::wstring wstrSecondaryDNS;
    int32_t iResult = 0; // in replies: the result of applying the settings
};

struct tagSystemNetworkIPV6 {
    int32_t iClientID = -1;
    SystemSetupIPV6ModeEnum emMode = IPV6MODE_NONE;
    std::wstring wstrIPAddress;
    std::wstring wstrRouter;
    int32_t iPrefixLength = 0;
    SystemSetupIPV4DNSModeEnum emDNSMode = IPV4DNSMODE_NONE;
    std::wstring wstrDomainName;
    std::wstring wstrPrimaryDNS;
    std::wstring wstrSecondaryDNS;
    int32_t iResult = 0;
};

// SNMP agent settings; the communities are secrets (never logged).
struct tagSystemNetworkSNMP {
    int32_t iClientID = -1;
    int32_t iSNMPEnable = 0;
    std::wstring wstrSysName;
    std::wstring wstrSysContact;
    std::wstring wstrSysLocation;
    std::wstring wstrReadOnlyCommunity;
    std::wstring wstrReadWriteCommunity;
    std::wstring wstrIPAddress1;
    std::wstring wstrIPAddress2;
};

// Software version text and its release date and time (UTC).
struct tagSystemSoftwareVersionParam {
    std::wstring softwareVersion;
    int32_t releaseYear = 0;
    int32_t releaseMonth = 0;
    int32_t releaseDay = 0;
    int32_t releaseHour = 0;
    int32_t releaseMinute = 0;
    int32_t releaseSecond = 0;
};

// A free-running time code the system-setup manager asks for: a first word the card does not use,
// then hour, minute, second.
struct tagFreeRunTimeCode {
    int32_t iReserved = 0;
    int32_t iHour = 0;
    int32_t iMinute = 0;
    int32_t iSecond = 0;
};

// A format the card detected on an input or set on an output: the format value and its kind (251 and
// -1 until a report fills them).
struct tagVideoFormatAutoType {
    int32_t iValue = 251;
    int32_t iType = -1;
};

// The board's calendar date and time of day, as the system-setup manager hands them to the switcher
// board.
struct tagSystemSystemSetupDate {
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
};
struct tagSystemSystemSetupTime {
    int32_t iHours = 0;
    int32_t iMinutes = 0;
    int32_t iSeconds = 0;
};

// ---- the system setup service's requests, replies and notices ----

// Read the live settings (true) or apply the stored ones (false).
struct tagGetSystemInfoParam {
    int32_t iClientID = -1;
    bool bFromSystem = true;
};

// A batch request of the service-log list.
struct tagLogsTransNum {
    int32_t iClientID = -1;
    int32_t iTransPos = 0;
    int32_t iTransNum = 0;
};

// One service-log entry as the list batch carries it.
struct tagLogInfoParam {
    int32_t iID = 0;
    int32_t iFileSize = 0;
    std::wstring wstrFileName;
    int32_t iReserved1 = 0;
    int32_t iReserved2 = 0;
    int32_t iReserved3 = 0;
};

// One batch of the service-log list.
struct tagLogParam {
    int32_t iClientID = 0;
    int32_t iTransPos = 0;
    int32_t iSendNum = 0;
    int32_t iRemainNum = 0;
    int32_t iByteLength = 0;
    std::vector<tagLogInfoParam> items;
};

// The log entries to export and where to.
struct tagLogFileIDList {
    int32_t iClientID = -1;
    int32_t iCount = -1;
    int32_t iByteLength = -1;
    std::vector<int32_t> ids;
    std::wstring wstrExportPath;
    std::wstring wstrDeviceUUID;
};

struct tagUsbInfoParam {
    std::wstring wstrName;
    std::wstring wstrPath;
    std::wstring wstrUUID;
};

// The USB device list; the back-end always sends it empty.
struct tagUsbParam {
    int32_t iClientID = 0;
    int32_t iCount = 0;
    int32_t iByteLength = 0;
    std::vector<tagUsbInfoParam> items;
};

struct tagGetSystemVersionParam {
    int32_t iClientID = -1;
    int32_t emVersion = -1;
    std::wstring wstrVersion;
};

struct tagSetSystemLanguageParam {
    int32_t iClientID = -1;
    emSystemLanguageType emSystemLanguage = SYSTEM_LANGUAGE_NONE;
};

struct tagSetInputLanguageParam {
    int32_t iClientID = -1;
    emInputLanguageType emInputLanguage = INPUT_LANGUAGE_NONE;
};

struct tagSystemLanguageParam {
    int32_t iClientID = 0;
    emSystemLanguageType emSystemLanguage = SYSTEM_LANGUAGE_NONE;
    emInputLanguageType emInputLanguage = INPUT_LANGUAGE_NONE;
};

// A panel's request to set the clock (local time, the year in four digits, the month 1 to 12).
struct tagSetSystemDateTimeParam {
    int32_t iClientID = -1;
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
    int32_t iHour = 0;
    int32_t iMinute = 0;
    int32_t iSecond = 0;
};

// One input's settings as a panel sets them.
struct tagSystemInputSettingInfo {
    int32_t iClientID = -1;
    tagSystemVideoInputSetting setting;
};

struct tagSystemInputNameAndVISCA {
    int32_t iClientID = -1;
    int32_t iPortNumber = -1;
    std::wstring wstrName;
    emSystemRemoteControl emRemoteControl = SYSTEM_REMOTE_CONTROL_UNKNOWN;
};

// The six inputs' settings (byte length before the count).
struct tagSystemInputSettingList {
    int32_t iClientID = 0;
    int32_t iByteLength = 0;
    int32_t iCount = 0;
    std::vector<tagSystemVideoInputSetting> items;
};

struct tagSystemFormat {
    int32_t iClientID = 0;
    emSystemFormat emFormat = SYSTEM_FORMAT_UNKNOWN;
    emSystemHdcp emHdcp = SYSTEM_HDCP_OFF;
};

struct tagSystemOutputInfo {
    int32_t iClientID = -1;
    tagSystemOutput output;
};

// The four outputs' settings.
struct tagSystemOutputList {
    int32_t iClientID = 0;
    int32_t iByteLength = 0;
    int32_t iCount = 0;
    std::vector<tagSystemOutput> items;
};

struct tagSystemTimeCodeSelected {
    int32_t iClientID = 0;
    bool bLocalTime = false;
    int32_t iHour = 0;
    int32_t iMinute = 0;
    int32_t iSecond = 0;
};

struct tagSystemTimeCode {
    int32_t iClientID = 0;
    bool bLocalTime = false;
    int32_t iLocalHour = 0;
    int32_t iLocalMinute = 0;
    int32_t iLocalSecond = 0;
    int32_t iFreeRunHour = 0;
    int32_t iFreeRunMinute = 0;
    int32_t iFreeRunSecond = 0;
};

// The camera type of camera ports 0 to 7.
constexpr int kCameraNameCount = 8;
struct tagSystemCameraNameID {
    int32_t iClientID = 0;
    std::vector<int32_t> types;
    int32_t iByteLength = 0;
    int32_t iCount = 0;
};

struct tagSystemAuxCleanStatus {
    int32_t iClientID = -1;
    bool bAuxClean = false;
};
struct tagSystemAuxLockStatus {
    int32_t iClientID = -1;
    bool bAuxLocked = false;
};
struct tagSystemSystemOtherAuto {
    int32_t iClientID = 0;
    bool bPowerControlAuto = false;
};
struct tagSystemOtherPGM {
    int32_t iClientID = 0;
    bool bIsUpper = false;
};
struct tagSystemOtherGUITally {
    int32_t iClientID = 0;
    bool bIsGUITallyEnable = false;
};
struct tagSystemOtherGPI {
    int32_t iClientID = 0;
    bool bIsIn = false;
    int32_t iGPINo = 0;
    int32_t iFunction = -1;
};
struct tagSystemOtherTransRate {
    int32_t iClientID = 0;
    int32_t iRateFront = 0;
    int32_t iRateBack = 0;
};
struct tagTranslationRateNumber {
    int32_t iRateFront = 0;
    int32_t iRateBack = 0;
};
struct tagSetSystemBackLightParam {
    int32_t iClientID = 0;
    int32_t iLevel = 0;
};
struct tagSystemBackLightParam {
    int32_t iClientID = 0;
    int32_t iMainLevel = 0;
    int32_t iSubLevel = 0;
};

// Everything of the "others" page.
constexpr int kGPICount = 4;
struct tagSystemOtherParam {
    int32_t iClientID = 0;
    bool bTitle1AuxClean = false;
    bool bTitle2AuxClean = false;
    bool bLogo1AuxClean = false;
    bool bLogo2AuxClean = false;
    bool bAuxLocked = false;
    bool bPowerControlAuto = false;
    int32_t iGPIFunctionIn[kGPICount] = {-1, -1, -1, -1};
    int32_t iGPIFunctionOut[kGPICount] = {-1, -1, -1, -1};
    bool bIsUpper = false;
    bool bIsGUITallyEnable = false;
    int32_t iLeftRateFront = 0;
    int32_t iLeftRateBack = 0;
    int32_t iMiddleRateFront = 0;
    int32_t iMiddleRateBack = 0;
    int32_t iRightRateFront = 0;
    int32_t iRightRateBack = 0;
};

// The software version, serial number, destination area (0 "ZJ" or other, 1 "CN") and device id.
struct tagSystemInformation {
    std::wstring wstrVersion;
    std::wstring wstrSerialNo;
    int32_t iArea = -1;
    std::wstring wstrUniqueDevID;
};

struct tagServiceLogErrorMsgParam {
    std::wstring wstrFileName;
    int32_t iErrorType = 0;
};

struct tagSystemLogExportProcessParam {
    int32_t iPercent = 0;
    std::wstring wstrFileName;
};

struct tagGetLastError {
    int32_t iClientID = 0;
    int32_t emLastError = LAST_ERROR_NONE; // an emLastError value
};

struct tagSystemInputName {
    int32_t iPortNumber = 0;
    std::wstring wstrName;
};
struct tagSystemVideoInputName {
    int32_t iPortNumber = 0;
    std::wstring wstrName;
};

struct tagSystemAutoTrackEnableParam {
    int32_t iClientID = 0;
    int32_t iPortNumber = 0;
    bool bAutoTracking = false;
};

// ---- software update (steps run one request after another) ----

// Status values of the update steps; 5 is never sent.
enum emSystemSetupUpdateStatus : int32_t {
    UPDATE_START = 0,
    UPDATE_PREPARE_SUCCESS = 1,
    UPDATE_PREPARE_FAILED = 2,
    UPDATE_UNZIP_SUCCESS = 3,
    UPDATE_UNZIP_FAILED = 4,
    UPDATE_STEP1_SUCCESS = 6,
    UPDATE_STEP1_FAILED = 7,
    UPDATE_STEP2_SUCCESS = 8,
    UPDATE_STEP2_FAILED = 9,
    UPDATE_STEP3_SUCCESS = 10,
    UPDATE_STEP3_FAILED = 11,
    UPDATE_CLEAN_SUCCESS = 12,
    UPDATE_CLEAN_FAILED = 13,
    UPDATE_SHUTDOWN_SUCCESS = 14,
    UPDATE_SHUTDOWN_FAILED = 15,
    UPDATE_END = 18,
};

struct tagSystemUpdateFileParam {
    int32_t iClientID = -1;
    std::wstring wstrFilePath; // the update package
};

// ---- project list ----

enum emSaveProjectCheckResult : int32_t {
    SAVE_PROJECT_OK = 0,
    SAVE_PROJECT_NAME_EMPTY = 1,
    SAVE_PROJECT_NAME_EXISTS = 2,
    SAVE_PROJECT_DISK_FULL = 3,
    SAVE_PROJECT_TOO_MANY = 4,
};

enum emLoadProjectState : int32_t {
    LOAD_PROJECT_START = 0,
    LOAD_PROJECT_DEFAULT_DONE = 1,
    LOAD_PROJECT_DONE = 2,
    LOAD_PROJECT_FAILED = 3,
    LOAD_PROJECT_SYSTEM_FORMAT_DIFFERS = 6,
    LOAD_PROJECT_SDI_FORMAT_DIFFERS = 7,
};

// A window of the project list: the first wanted position and the number wanted.
struct tagSystemProjectParam {
    int32_t iClientID = 0;
    int32_t iTransPos = 0;
    int32_t iTransNum = 0;
};

// One project as the list sends it; the date is the project folder's.
struct tagSystemProjectInfoParam {
    int32_t iProjectID = 0;
    std::wstring wstrProjectName;
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
};

// One batch of the project list; the byte length comes before the remaining count on the wire.
struct tagSystemProjectListParam {
    int32_t iTransPos = 0;
    int32_t iSendNum = 0;
    int32_t iByteLength = 0;
    int32_t iRemainNum = 0;
    std::vector<tagSystemProjectInfoParam> items;
};

struct tagSystemNewProjectParam {
    int32_t iClientID = 0;
    std::wstring wstrProjectName;
};

// bForce false: the load stops when the project's formats differ from the running ones.
struct tagSystemSelectedProjectParam {
    int32_t iClientID = 0;
    int32_t iProjectID = 0;
    bool bForce = false;
};

} // namespace SystemSetupDef
