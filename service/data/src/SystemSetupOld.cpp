// The older "SystemSetup.xml": nine sections of attributes below a root element of any name, read
// once when the B file cannot be read. Element and attribute names keep the file's own spelling.
#include "OldFormValues.h"
#include "SystemSetup.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/XMLLoader.h>

#include <mutex>

using namespace SystemSetupDef;

namespace {

std::mutex gHookMutex;
std::function<void(const ISystemSetup&)> gLocalTimeHook;

struct tagEnumString_t {
    int value;
    const char* text;
};

// The video formats of inputs and outputs, searched from the start.
const tagEnumString_t kVideoFormats[] = {
    {SYSTEM_AUTO, "SYSTEM_AUTO"},
    {SYSTEM_EDID_1, "SYSTEM_EDID_1"},
    {SYSTEM_EDID_2, "SYSTEM_EDID_2"},
    {SYSTEM_EDID_3, "SYSTEM_EDID_3"},
    {SYSTEM_EDID_4, "SYSTEM_EDID_4"},
    {SYSTEM_EDID_5, "SYSTEM_EDID_5"},
    {SYSTEM_EDID_6, "SYSTEM_EDID_6"},
    {SYSTEM_EDID_7, "SYSTEM_EDID_7"},
    {SYSTEM_EDID_8, "SYSTEM_EDID_8"},
    {SYSTEM_EDID_9, "SYSTEM_EDID_9"},
    {SYSTEM_HD, "SYSTEM_HD"},
    {SYSTEM_SD, "SYSTEM_SD"},
    {VIDEOFORMAT_UNKNOWN, "VIDEOFORMAT_UNKNOWN"},
};

template <class E, size_t N> E lookUp(const tagEnumString_t (&table)[N], const std::string& text, E other) {
    for (const tagEnumString_t& e : table)
        if (text == e.text)
            return static_cast<E>(e.value);
    return other;
}

} // namespace

void SystemSetup::setLocalTimeHook(std::function<void(const ISystemSetup&)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gLocalTimeHook = std::move(hook);
}

// ---------------------------------------------------------------------------------------------
// String tables

emInputLanguageType SystemSetup::stringToInputLanguageType(const std::string& text) {
    static const tagEnumString_t table[] = {{INPUT_GERMAN, "INPUT_GERMAN"},
                                            {INPUT_ENGLISH, "INPUT_ENGLISH"},
                                            {INPUT_SPANISH, "INPUT_SPANISH"},
                                            {INPUT_FRENCH, "INPUT_FRENCH"},
                                            {INPUT_ITALIAN, "INPUT_ITALIAN"}};
    const emInputLanguageType v = lookUp(table, text, INPUT_LANGUAGE_NONE);
    return v != INPUT_LANGUAGE_NONE ? v : checkOthersInStrToInputLanguage(text);
}

emInputLanguageType SystemSetup::checkOthersInStrToInputLanguage(const std::string& text) {
    static const tagEnumString_t table[] = {{INPUT_PORTUGUESE, "INPUT_PORTUGUESE"},
                                            {INPUT_JAPANESE, "INPUT_JAPANESE"},
                                            {INPUT_KOREAN, "INPUT_KOREAN"},
                                            {INPUT_CHINESESIMPLIFIED, "INPUT_CHINESESIMPLIFIED"},
                                            {INPUT_CHINESETRADITIONAL, "INPUT_CHINESETRADITIONAL"}};
    return lookUp(table, text, INPUT_LANGUAGE_NONE);
}

emSystemLanguageType SystemSetup::stringToSystemLanguageType(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_ENGLISH, "SYSTEM_ENGLISH"},
                                            {SYSTEM_CHINESE, "SYSTEM_CHINESE"}};
    return lookUp(table, text, SYSTEM_LANGUAGE_NONE);
}

SystemSetupIPV4ModeEnum SystemSetup::stringInToSystemSetupIPV4ModeType(const std::string& text) {
    static const tagEnumString_t table[] = {
        {IPV4OFF, "IPV4OFF"}, {IPV4MANUAL, "IPV4MANUAL"}, {IPV4DHCP, "IPV4DHCP"}};
    return lookUp(table, text, IPV4MODE_NONE);
}

SystemSetupIPV4DNSModeEnum SystemSetup::stringInToSystemSetupIPV4DNSModeType(const std::string& text) {
    static const tagEnumString_t table[] = {
        {IPV4DNSOFF, "IPV4DNSOFF"}, {IPV4DNSMANUAL, "IPV4DNSMANUAL"}, {IPV4DNSDHCP, "IPV4DNSDHCP"}};
    return lookUp(table, text, IPV4DNSMODE_NONE);
}

SystemSetupIPV6ModeEnum SystemSetup::stringInToSystemSetupIPV6ModeType(const std::string& text) {
    static const tagEnumString_t table[] = {
        {IPV6OFF, "IPV6OFF"}, {IPV6MANUAL, "IPV6MANUAL"}, {IPV6DHCP, "IPV6DHCP"}, {IPV6AUTO, "IPV6AUTO"}};
    return lookUp(table, text, IPV6MODE_NONE);
}

emSystemConnector SystemSetup::stringIntoemConnector(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_CONNECTOR_SDI, "SYSTEM_CONNECTOR_SDI"},
                                            {SYSTEM_CONNECTOR_COMPOSITE, "SYSTEM_CONNECTOR_COMPOSITE"},
                                            {SYSTEM_CONNECTOR_RGB, "SYSTEM_CONNECTOR_RGB"},
                                            {SYSTEM_CONNECTOR_HDMI, "SYSTEM_CONNECTOR_HDMI"}};
    return lookUp(table, text, SYSTEM_CONNECTOR_UNKNOWN);
}

emSystemVideoFormat SystemSetup::stringIntoemVideoFormat(const std::string& text) {
    return lookUp(kVideoFormats, text, VIDEOFORMAT_UNKNOWN);
}

emSystemBeddedAudio SystemSetup::stringIntoembeddedAudio(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_CH_1_2, "SYSTEM_CH_1_2"},
                                            {SYSTEM_CH_3_4, "SYSTEM_CH_3_4"}};
    return lookUp(table, text, SYSTEM_CH_UNKNOWN);
}

emSystemRemoteControl SystemSetup::stringIntoemRemoteControl(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_REMOTE_CONTROL_OFF, "SYSTEM_REMOTE_CONTROL_OFF"},
                                            {SYSTEM_VISCA1, "SYSTEM_VISCA1"},
                                            {SYSTEM_VISCA2, "SYSTEM_VISCA2"},
                                            {SYSTEM_VISCA3, "SYSTEM_VISCA3"},
                                            {SYSTEM_VISCA4, "SYSTEM_VISCA4"},
                                            {SYSTEM_VISCA5, "SYSTEM_VISCA5"},
                                            {SYSTEM_VISCA6, "SYSTEM_VISCA6"},
                                            {SYSTEM_VISCA7, "SYSTEM_VISCA7"}};
    return lookUp(table, text, SYSTEM_REMOTE_CONTROL_UNKNOWN);
}

emSystemFormat SystemSetup::stringIntoemSystemFormat(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_FORMAT_50, "SYSTEM_FORMAT_50"},
                                            {SYSTEM_FORMAT_60, "SYSTEM_FORMAT_60"}};
    return lookUp(table, text, SYSTEM_FORMAT_UNKNOWN);
}

emSystemOutputType SystemSetup::stringIntoSystemOutputTypel(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_RGB, "SYSTEM_RGB"},
                                            {SYSTEM_SDIPGM, "SYSTEM_SDIPGM"},
                                            {SYSTEM_HDMI, "SYSTEM_HDMI"},
                                            {SYSTEM_SDI, "SYSTEM_SDI"}};
    return lookUp(table, text, SYSTEM_OUTPUT_UNKNOWN);
}

emSystemVideoSourceType SystemSetup::stringIntoSystemVideoSourceType(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_VIDEO_PGM, "SYSTEM_VIDEO_PGM"},
                                            {SYSTEM_VIDEO_AUX, "SYSTEM_VIDEO_AUX"}};
    return lookUp(table, text, SYSTEM_VIDEO_UNKNOWN);
}

emSystemAudioSourceType SystemSetup::stringIntoSystemAudioSourceTypel(const std::string& text) {
    static const tagEnumString_t table[] = {{SYSTEM_AUDIO_PGM, "SYSTEM_AUDIO_PGM"},
                                            {SYSTEM_AUDIO_MIX, "SYSTEM_AUDIO_MIX"}};
    return lookUp(table, text, SYSTEM_AUDIO_UNKNOWN);
}

emEffectSelect SystemSetup::stringToEffectSelect(const std::string& text) {
    static const tagEnumString_t table[] = {
        {EFFECT_SELECT_BG, "BG"}, {EFFECT_SELECT_FG1, "FG1"}, {EFFECT_SELECT_FG2, "FG2"}};
    return lookUp(table, text, EFFECT_SELECT_BG);
}

// ---------------------------------------------------------------------------------------------
// Reader

bool SystemSetup::enterOld(std::initializer_list<const char*> path) {
    mXMLLoader->selectRootNode();
    for (const char* name : path)
        if (!mXMLLoader->selectNode(name))
            return false;
    return true;
}

std::string SystemSetup::oldAttr(const char* element, const char* attribute) {
    return mXMLLoader->getAttribute(element, attribute);
}

bool SystemSetup::loadOld(std::string path) {
    if (!mXMLLoader)
        mXMLLoader = new XMLLoader;
    if (!mXMLLoader->load(path))
        return false;
    initializeBeforeLoad();
    mXMLLoader->selectRootNode();
    loadLanguageXml();
    loadBackLight();
    loadDateTimeXml();
    loadNetWorkXml();
    loadVideoSetupXml();
    loadOtherXml();
    loadVersionXml();
    loadOptions();
    loadMediaPlayerXml();
    if (mIsSelected) {
        std::function<void(const ISystemSetup&)> hook;
        {
            std::lock_guard<std::mutex> lock(gHookMutex);
            hook = gLocalTimeHook;
        }
        if (hook)
            hook(*this);
        else
            LOG_EVENT(std::string("SystemSetup::loadOld"), 101,
                      std::string("no hardware control: the time code is not preset to the local time"), 6);
    }
    return true;
}

void SystemSetup::loadLanguageXml() {
    enterOld({});
    mInputLanguage = stringToInputLanguageType(oldAttr("Lauguage", "InputLanguage"));
    mSystemLanguage = stringToSystemLanguageType(oldAttr("Lauguage", "SystemLanguage"));
}

void SystemSetup::loadBackLight() {
    enterOld({});
    mMainBackLight = oldform::toInt(oldAttr("BackLight", "Main"));
    mSubBackLight = oldform::toInt(oldAttr("BackLight", "Sub"));
}

void SystemSetup::loadDateTimeXml() {
    enterOld({});
    mGMTInfo = oldform::toText(oldAttr("DataTime", "GMTInformation"));
    mArea = oldform::toText(oldAttr("DataTime", "Area"));
    mRegion = oldform::toText(oldAttr("DataTime", "Region"));
    mYear = oldform::toInt(oldAttr("DataTime", "Year"));
    mMonth = oldform::toInt(oldAttr("DataTime", "Month"));
    mDay = oldform::toInt(oldAttr("DataTime", "Day"));
    mHour = oldform::toInt(oldAttr("DataTime", "Hour"));
    mMinute = oldform::toInt(oldAttr("DataTime", "Minute"));
    mSecond = oldform::toInt(oldAttr("DataTime", "Second"));
}

void SystemSetup::loadNetWorkXml() {
    if (!enterOld({"NetWork"}))
        return;
    loadNetWorkIPV4();
    loadNetWorkIPV6();
    loadNetWorkSNMP();
}

void SystemSetup::loadNetWorkIPV4() {
    if (!enterOld({"NetWork", "IPV4"}))
        return;
    mHostname = oldform::toText(oldAttr("HostName", "Name"));
    mMACAddress = oldform::toText(oldAttr("MACAddress", "Address"));
    memIPV4Mode = stringInToSystemSetupIPV4ModeType(oldAttr("Mode", "Type"));
    mIPV4IPAddress = oldform::toText(oldAttr("Mode", "IPAddress"));
    mSubNetWork = oldform::toText(oldAttr("Mode", "SubNetMask"));
    mDefaultGateWay = oldform::toText(oldAttr("Mode", "DefaultGateWay"));
    memDNSMode = stringInToSystemSetupIPV4DNSModeType(oldAttr("DNSMode", "Type"));
    mDomainName = oldform::toText(oldAttr("DNSMode", "DomainName"));
    mPrimaryDNS = oldform::toText(oldAttr("DNSMode", "PrimaryDNS"));
    mSecondaryDNS = oldform::toText(oldAttr("DNSMode", "SecondaryDNS"));
}

void SystemSetup::loadNetWorkIPV6() {
    if (!enterOld({"NetWork", "IPV6"}))
        return;
    memIPV6Mode = stringInToSystemSetupIPV6ModeType(oldAttr("Mode", "Type"));
    mIPV6IPAddress = oldform::toText(oldAttr("IPAddress", "Address"));
    mRouter = oldform::toText(oldAttr("Router", "RouterValue"));
    mPrefixLength = oldform::toInt(oldAttr("PrefixLength", "Length"));
}

void SystemSetup::loadNetWorkSNMP() {
    if (!enterOld({"NetWork", "SNMP"}))
        return;
    mSNMPEnable = oldform::toBool(oldAttr("AgentService", "isAble"));
    mSysName = oldform::toText(oldAttr("MIB_2Variables", "sysName"));
    mSysContact = oldform::toText(oldAttr("MIB_2Variables", "sysContact"));
    mSysLocation = oldform::toText(oldAttr("MIB_2Variables", "sysLocation"));
    mReadOnlyCommunity = oldform::toText(oldAttr("CommunityName", "Read_OnlyCommunity"));
    mReadWriteCommunity = oldform::toText(oldAttr("CommunityName", "Read_writeCommunity"));
    mIPAddress1 = oldform::toText(oldAttr("CommunityHosts", "IPAddress1"));
    mIPAddress2 = oldform::toText(oldAttr("CommunityHosts", "IPAddress2"));
}

void SystemSetup::loadVideoSetupXml() {
    if (!enterOld({"VideoSetup", "Input"}))
        return;
    // Input 1 from the first "InputData" (all attributes missing when there is none), then each
    // following sibling up to input 6; the walk stops at the first missing one.
    const auto readInput = [this](int n, const std::function<std::string(const char*)>& attr) {
        tagSystemVideoInputSetting& in = mstArraySystemVideoInput[n];
        in.wstrName = oldform::toText(attr("Name"));
        in.iPortNumber = oldform::toInt(attr("PortNumber"));
        in.iCamUuid = oldform::toInt(attr("CAMUUID"));
        in.emConnnector = stringIntoemConnector(attr("Connector"));
        in.emVideoFormat = stringIntoemVideoFormat(attr("VideoFormat"));
        in.emBeddedAudio = stringIntoembeddedAudio(attr("EmbeddedAudio"));
        in.emRemoteControl = stringIntoemRemoteControl(attr("RemoteControl"));
        misArraymbeddedAudio[n] = oldform::toBool(attr("isEmbeddedAudio"));
    };
    readInput(0, [this](const char* a) { return oldAttr("InputData", a); });
    for (int n = 1; n < kInputs && mXMLLoader->getNextNode("InputData"); ++n)
        readInput(n, [this](const char* a) { return mXMLLoader->getNextNodeAttribute(a); });

    enterOld({"VideoSetup"});
    memFormat = stringIntoemSystemFormat(oldAttr("SystemFormat", "Format"));
    loadSetupOutputForVideoSetup();
    loadTimeCodeXmlForVideoSetup();
}

void SystemSetup::loadSetupOutputForVideoSetup() {
    if (!enterOld({"VideoSetup", "Output"}))
        return;
    const auto readOutput = [this](int n, const std::function<std::string(const char*)>& attr) {
        tagSystemOutput& out = mstSystemOutput[n];
        out.outputType = stringIntoSystemOutputTypel(attr("Type"));
        out.videoSourceType = stringIntoSystemVideoSourceType(attr("VideoSource"));
        out.audioSourceType = stringIntoSystemAudioSourceTypel(attr("AudioSource"));
        out.videoFormat = stringIntoemVideoFormat(attr("VideoFormat"));
    };
    readOutput(0, [this](const char* a) { return oldAttr("OutputData", a); });
    for (int n = 1; n < kOutputs && mXMLLoader->getNextNode("OutputData"); ++n)
        readOutput(n, [this](const char* a) { return mXMLLoader->getNextNodeAttribute(a); });
}

void SystemSetup::loadTimeCodeXmlForVideoSetup() {
    enterOld({"VideoSetup"});
    mIsSelected = oldform::toBool(oldAttr("SystemTimeCode", "IsSelect"));
    mLocalHour = oldform::toInt(oldAttr("SystemTimeCode", "LocalHour"));
    mLocalMinute = oldform::toInt(oldAttr("SystemTimeCode", "LocalMinute"));
    // The older file has no local second of its own; it is not a copy of the minute.
    mLocalSecond = oldform::toInt(std::string());
    mFreeRunHour = oldform::toInt(oldAttr("SystemTimeCode", "FreeRunHour"));
    mFreeRunMinute = oldform::toInt(oldAttr("SystemTimeCode", "FreeRunMinute"));
    mFreeRunSecond = oldform::toInt(oldAttr("SystemTimeCode", "FreeRunSecond"));
}

void SystemSetup::loadOtherXml() {
    if (!enterOld({"Other"}))
        return;
    mPowerControlAuto = oldform::toBool(oldAttr("RemoteCamera", "AutoPowerControl"));
    mIsUpper = oldform::toBool(oldAttr("PGMPosition", "isUpper"));
    mLeftRateFront = oldform::toInt(oldAttr("TransLation", "LeftRateFront"));
    mLeftRateBack = oldform::toInt(oldAttr("TransLation", "LeftRateBack"));
    mMiddleRateFront = oldform::toInt(oldAttr("TransLation", "MiddleRateFront"));
    mMiddleRateBack = oldform::toInt(oldAttr("TransLation", "MiddleRateBack"));
    mRightRateFront = oldform::toInt(oldAttr("TransLation", "RightRateFront"));
    mRigthRateBack = oldform::toInt(oldAttr("TransLation", "RightRateBack"));
    if (!enterOld({"Other", "AUX"}))
        return;
    mTitle1AuxClean = oldform::toBool(oldAttr("AUXClean", "Title1"));
    mTitle2AuxClean = oldform::toBool(oldAttr("AUXClean", "Title2"));
    mLogo1AuxClean = oldform::toBool(oldAttr("AUXClean", "Logo1"));
    mLogo2AuxClean = oldform::toBool(oldAttr("AUXClean", "Logo2"));
    mAuxLocked = oldform::toBool(oldAttr("AUXLock", "isLocked"));
}

void SystemSetup::loadVersionXml() {
    enterOld({});
    mVersion = oldform::toText(oldAttr("Version", "Software"));
    mHardWare = oldform::toText(oldAttr("Version", "HardwareModule1"));
}

void SystemSetup::loadOptions() {
    if (!enterOld({"options"}))
        return;
    misTitle1IsSelected = oldform::toBool(oldAttr("title1", "isSelected"));
    miTitle1Selected = oldform::toInt(oldAttr("title1", "selected"));
    misTitle1Display = oldform::toBool(oldAttr("title1", "isDisplay"));
    misTitle1IsProtected = oldform::toBool(oldAttr("title1", "isProtected"));
    misTitle2IsSelected = oldform::toBool(oldAttr("title2", "isSelected"));
    miTitle2Selected = oldform::toInt(oldAttr("title2", "selected"));
    misTitle2Display = oldform::toBool(oldAttr("title2", "isDisplay"));
    misTitle2IsProtected = oldform::toBool(oldAttr("title2", "isProtected"));
    misEffectIsSelected = oldform::toBool(oldAttr("effect", "isSelected"));
    miEffectSelected = oldform::toInt(oldAttr("effect", "selected"));
    mBGInputID = oldform::toInt(oldAttr("effect", "BGInputID"));
    mFG1InputID = oldform::toInt(oldAttr("effect", "FG1InputID"));
    mFG2InputID = oldform::toInt(oldAttr("effect", "FG2InputID"));
    mEffectSelectedGround = stringToEffectSelect(oldAttr("effect", "currentSelect"));
    misLogo1IsSelected = oldform::toBool(oldAttr("logo1", "isSelected"));
    miLogo1Selected = oldform::toInt(oldAttr("logo1", "selected"));
    misLogo1Display = oldform::toBool(oldAttr("logo1", "isDisplay"));
    misLogo1IsProtected = oldform::toBool(oldAttr("logo1", "isProtected"));
    misLogo2IsSelected = oldform::toBool(oldAttr("logo2", "isSelected"));
    miLogo2Selected = oldform::toInt(oldAttr("logo2", "selected"));
    misLogo2Display = oldform::toBool(oldAttr("logo2", "isDisplay"));
    misLogo2IsProtected = oldform::toBool(oldAttr("logo2", "isProtected"));
    misAuxIsSelected = oldform::toBool(oldAttr("aux", "isSelected"));
    miAuxSelected = oldform::toInt(oldAttr("aux", "selected"));
    misTransIsSelected = oldform::toBool(oldAttr("trans", "isSelected"));
    miTransSelected = oldform::toInt(oldAttr("trans", "selected"));
    loadCameraForLoadOptions();
}

void SystemSetup::loadCameraForLoadOptions() {
    bool* const selected[] = {&misCamera1Selected, &misCamera2Selected, &misCamera3Selected,
                              &misCamera4Selected, &misCamera5Selected, &misCamera6Selected};
    for (int n = 1; n <= kResetCameras; ++n)
        *selected[n - 1] = oldform::toBool(oldAttr(("camera" + std::to_string(n)).c_str(), "isSelected"));
    for (int n = 1; n <= kCameras; ++n) {
        const std::string element = "camera" + std::to_string(n);
        mCamInfo[n - 1].iCameraID = oldform::toInt(oldAttr(element.c_str(), "id"));
        mCamInfo[n - 1].iSnapshotID = oldform::toInt(oldAttr(element.c_str(), "selectedSnapshot"));
    }
}

void SystemSetup::loadMediaPlayerXml() {
    if (!enterOld({"MediaPlayer"}))
        return;
    mMediaPlayerID = oldform::toInt(oldAttr("MediaPlayerInfo", "id"));
}
