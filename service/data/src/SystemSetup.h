// One project's system setup, stored as "SystemSetupB.xml" (class version 2) beside the older
// "SystemSetup.xml", which is read once for migration. The record holds the SNMP communities, so its
// B file is readable by the back-end only.
#pragma once

#include "BSXML.h"
#include "CameraInfoSerialize.h"
#include "SystemSetupDefSerialize.h"
#include <payload/CameraInfo.h>
#include <payload/SystemSetupDef.h>
#include <svcdata/ISystemSetup.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <sys/types.h>

class XMLLoader;

// The four GPI functions of one direction. Stored as a class of its own (version 0) whose body is
// one element "elems" holding the counted array.
struct SystemSetupGPIArray {
    static constexpr unsigned kSize = 4;
    int elems[kSize] = {0, 0, 0, 0};
};

template <class Ar> void serialize(Ar& ar, SystemSetupGPIArray& a, unsigned version) {
    BSXMLCheckVersion<SystemSetupGPIArray>(version);
    ar& boost::serialization::make_nvp("elems", a.elems);
}

class SystemSetup : public ISystemSetup {
public:
    static constexpr int kInputs = 6;
    static constexpr int kOutputs = 4;
    static constexpr int kCameras = 7;
    static constexpr int kResetCameras = 6;
    static constexpr mode_t kFileMode = 0600;

    // Presets the card's time-code generator to the local time of day; the older-file reader asks
    // for it, with the record it read, when the time code follows the local time. The back-end's
    // start-up installs the hardware control's (SystemSetupObjects::setLocalTimeHook); without one
    // the request is logged and skipped.
    static void setLocalTimeHook(std::function<void(const ISystemSetup&)> hook);

    SystemSetup() = default;
    ~SystemSetup() override;
    SystemSetup(const SystemSetup&) = delete;
    SystemSetup& operator=(const SystemSetup&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;

    SystemSetupDef::emInputLanguageType getInputLanguage() override { return mInputLanguage; }
    void setInputLanguage(SystemSetupDef::emInputLanguageType v) override { mInputLanguage = v; }
    SystemSetupDef::emSystemLanguageType getSystemLanguage() override { return mSystemLanguage; }
    void setSystemLanguage(SystemSetupDef::emSystemLanguageType v) override { mSystemLanguage = v; }

    int getMainBackLight() override { return mMainBackLight; }
    void setMainBackLight(int v) override { mMainBackLight = v; }
    int getSubBackLight() override { return mSubBackLight; }
    void setSubBackLight(int v) override { mSubBackLight = v; }

    std::wstring getGMT() override { return mGMTInfo; }
    void setGMT(std::wstring v) override { mGMTInfo = std::move(v); }
    std::wstring getArea() override { return mArea; }
    void setArea(std::wstring v) override { mArea = std::move(v); }
    std::wstring getRegion() override { return mRegion; }
    void setRegion(std::wstring v) override { mRegion = std::move(v); }

    int getDateTimeYear() override { return mYear; }
    void setDateTimeYear(int v) override { mYear = v; }
    int getDateTimeMonth() override { return mMonth; }
    void setDateTimeMonth(int v) override { mMonth = v; }
    int getDateTimeDay() override { return mDay; }
    void setDateTimeDay(int v) override { mDay = v; }
    int getDateTimeHour() override { return mHour; }
    void setDateTimeHour(int v) override { mHour = v; }
    int getDateTimeMinute() override { return mMinute; }
    void setDateTimeMinute(int v) override { mMinute = v; }
    int getDateTimeSecond() override { return mSecond; }
    void setDateTimeSecond(int v) override { mSecond = v; }

    int getPortNumber(int input) override;
    void setPortNumber(int input, int v) override;
    std::wstring getName(int input) override;
    void setName(int input, std::wstring v) override;
    SystemSetupDef::emSystemConnector getConnector(int input) override;
    void setConnector(int input, SystemSetupDef::emSystemConnector v) override;
    SystemSetupDef::emSystemVideoFormat getVideoFormat(int input) override;
    void setVideoFormat(int input, SystemSetupDef::emSystemVideoFormat v) override;
    SystemSetupDef::emSystemBeddedAudio getEmbeddedAudio(int input) override;
    void setEmbeddedAudio(int input, SystemSetupDef::emSystemBeddedAudio v) override;
    SystemSetupDef::emSystemRemoteControl getRemoteControl(int input) override;
    void setRemoteControl(int input, SystemSetupDef::emSystemRemoteControl v) override;
    int getCAMUUID(int input) override;
    void setCAMUUID(int input, int v) override;
    bool getIsEmbeddedAudio(int input) override;
    void setIsEmbeddedAudio(int input, bool v) override;

    SystemSetupDef::emSystemFormat getSystemFormat() override { return memFormat; }
    void setSystemFormat(SystemSetupDef::emSystemFormat v) override { memFormat = v; }
    SystemSetupDef::emSystemHdcp getSystemHdcp() override { return memHdcp; }
    void setSystemHdcp(SystemSetupDef::emSystemHdcp v) override { memHdcp = v; }

    SystemSetupDef::emSystemOutputType getSystemOutputType(int output) override;
    void setSystemOutputType(int output, SystemSetupDef::emSystemOutputType v) override;
    SystemSetupDef::emSystemVideoSourceType getSystemVideoSourceType(int output) override;
    void setSystemVideoSourceType(int output, SystemSetupDef::emSystemVideoSourceType v) override;
    SystemSetupDef::emSystemAudioSourceType getSystemAudioSourceType(int output) override;
    void setSystemAudioSourceType(int output, SystemSetupDef::emSystemAudioSourceType v) override;
    SystemSetupDef::emSystemVideoFormat getOutPutVideoFormat(int output) override;
    void setOutPutVideoFormat(int output, SystemSetupDef::emSystemVideoFormat v) override;

    SystemSetupDef::emSystemSDInputAspect getSDInputAspect(int input) override;
    void setSDInputAspect(int input, SystemSetupDef::emSystemSDInputAspect v) override;
    void setAutoTracking(int input, SystemSetupDef::emSystemAutoTracking v) override;
    SystemSetupDef::emSystemAutoTracking getAutoTracking(int input) override;
    int getAutoTrackingPortNumber() override;
    SystemSetupDef::emSystemSDOutputAspect getSDOutputAspect(int output) override;
    void setSDOutputAspect(int output, SystemSetupDef::emSystemSDOutputAspect v) override;

    bool getIsVideoSetupIsSelect() override { return mIsSelected; }
    void setIsVideoSetupIsSelect(bool v) override { mIsSelected = v; }
    int getLocalTimeHour() override { return mLocalHour; }
    void setLocalTimeHour(int v) override { mLocalHour = v; }
    int getLocalTimeMinute() override { return mLocalMinute; }
    void setLocalTimeMinute(int v) override { mLocalMinute = v; }
    int getLocalTimeSecond() override { return mLocalSecond; }
    void setLocalTimeSecond(int v) override { mLocalSecond = v; }
    int getFreeRunTimeHour() override { return mFreeRunHour; }
    void setFreeRunTimeHour(int v) override { mFreeRunHour = v; }
    int getFreeRunTimeMinute() override { return mFreeRunMinute; }
    void setFreeRunTimeMinute(int v) override { mFreeRunMinute = v; }
    int getFreeRunTimeSecond() override { return mFreeRunSecond; }
    void setFreeRunTimeSecond(int v) override { mFreeRunSecond = v; }

    bool getIsTitle1On() override { return mTitle1AuxClean; }
    void setIsTitle1On(bool v) override { mTitle1AuxClean = v; }
    bool getIsTitle2On() override { return mTitle2AuxClean; }
    void setIsTitle2On(bool v) override { mTitle2AuxClean = v; }
    bool getIsLogo1On() override { return mLogo1AuxClean; }
    void setIsLogo1On(bool v) override { mLogo1AuxClean = v; }
    bool getIsLogo2On() override { return mLogo2AuxClean; }
    void setIsLogo2On(bool v) override { mLogo2AuxClean = v; }

    bool getIsLocked() override { return mAuxLocked; }
    void setIsLocked(bool v) override { mAuxLocked = v; }
    bool getPowerControlAuto() override { return mPowerControlAuto; }
    void setPowerControlAuto(bool v) override { mPowerControlAuto = v; }

    void setGPIFunctionIn(unsigned index, int v) override;
    int getGPIFunctionIn(unsigned index) override;
    void setGPIFunctionOut(unsigned index, int v) override;
    int getGPIFunctionOut(unsigned index) override;

    void setIsUpper(bool v) override { mIsUpper = v; }
    bool getIsUpper() override { return mIsUpper; }
    void setIsGUITallyEnable(bool v) override { mIsGUITallyEnable = v; }
    bool getIsGUITallyEnable() override { return mIsGUITallyEnable; }

    int getLeftRateFront() override { return mLeftRateFront; }
    void setLeftRateFront(int v) override { mLeftRateFront = v; }
    int getLeftRateBack() override { return mLeftRateBack; }
    void setLeftRateBack(int v) override { mLeftRateBack = v; }
    int getMiddleRateFront() override { return mMiddleRateFront; }
    void setMiddleRateFront(int v) override { mMiddleRateFront = v; }
    int getMiddleRateBack() override { return mMiddleRateBack; }
    void setMiddleRateBack(int v) override { mMiddleRateBack = v; }
    int getRightRateFront() override { return mRightRateFront; }
    void setRightRateFront(int v) override { mRightRateFront = v; }
    int getRightRateBack() override { return mRigthRateBack; }
    void setRightRateBack(int v) override { mRigthRateBack = v; }

    std::wstring getVersion() override { return mVersion; }
    std::wstring getHardwareVersion() override { return mHardWare; }

    std::wstring getHostName() override { return mHostname; }
    void setHostName(std::wstring v) override { mHostname = std::move(v); }
    std::wstring getMACAddress() override { return mMACAddress; }
    void setMACAddress(std::wstring v) override { mMACAddress = std::move(v); }
    SystemSetupDef::SystemSetupIPV4ModeEnum getIPV4Mode() override { return memIPV4Mode; }
    void setIPV4Mode(SystemSetupDef::SystemSetupIPV4ModeEnum v) override { memIPV4Mode = v; }
    std::wstring getIPV4IPAddress() override { return mIPV4IPAddress; }
    void setIPV4IPAddress(std::wstring v) override { mIPV4IPAddress = std::move(v); }
    std::wstring getSubNetWork() override { return mSubNetWork; }
    void setSubNetWork(std::wstring v) override { mSubNetWork = std::move(v); }
    std::wstring getDefaultGateWay() override { return mDefaultGateWay; }
    void setDefaultGateWay(std::wstring v) override { mDefaultGateWay = std::move(v); }
    SystemSetupDef::SystemSetupIPV4DNSModeEnum getDNSMode() override { return memDNSMode; }
    void setDNSMode(SystemSetupDef::SystemSetupIPV4DNSModeEnum v) override { memDNSMode = v; }
    std::wstring getDomainName() override { return mDomainName; }
    void setDomainName(std::wstring v) override { mDomainName = std::move(v); }
    std::wstring getPrimaryDNS() override { return mPrimaryDNS; }
    void setPrimaryDNS(std::wstring v) override { mPrimaryDNS = std::move(v); }
    std::wstring getSecondaryDNS() override { return mSecondaryDNS; }
    void setSecondaryDNS(std::wstring v) override { mSecondaryDNS = std::move(v); }
    SystemSetupDef::SystemSetupIPV6ModeEnum getIPV6Mode() override { return memIPV6Mode; }
    void setIPV6Mode(SystemSetupDef::SystemSetupIPV6ModeEnum v) override { memIPV6Mode = v; }
    std::wstring getIPV6Address() override { return mIPV6IPAddress; }
    void setIPV6Address(std::wstring v) override { mIPV6IPAddress = std::move(v); }
    std::wstring getRouter() override { return mRouter; }
    void setRouter(std::wstring v) override { mRouter = std::move(v); }
    int getPrefixLength() override { return mPrefixLength; }
    void setPrefixLength(int v) override { mPrefixLength = v; }

    bool getSNMPEnable() override { return mSNMPEnable; }
    void setSNMPEnable(bool v) override { mSNMPEnable = v; }
    std::wstring getSysName() override { return mSysName; }
    void setSysName(std::wstring v) override { mSysName = std::move(v); }
    std::wstring getSysContact() override { return mSysContact; }
    void setSysContact(std::wstring v) override { mSysContact = std::move(v); }
    std::wstring getSysLocation() override { return mSysLocation; }
    void setSysLocation(std::wstring v) override { mSysLocation = std::move(v); }
    std::wstring getReadOnlyCommunity() override { return mReadOnlyCommunity; }
    void setReadOnlyCommunity(std::wstring v) override { mReadOnlyCommunity = std::move(v); }
    std::wstring getReadWriteCommunity() override { return mReadWriteCommunity; }
    void setReadWriteCommunity(std::wstring v) override { mReadWriteCommunity = std::move(v); }
    std::wstring getIPAddress1() override { return mIPAddress1; }
    void setIPAddress1(std::wstring v) override { mIPAddress1 = std::move(v); }
    std::wstring getIPAddress2() override { return mIPAddress2; }
    void setIPAddress2(std::wstring v) override { mIPAddress2 = std::move(v); }

    int getTitleSelected(KeyDefine::TITLE_NO_t no) override;
    bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) override;
    void setIsTitleDisplay(KeyDefine::TITLE_NO_t no, bool display) override;
    void setTitleSelected(KeyDefine::TITLE_NO_t no, int id) override;
    void setTitleIsProtected(KeyDefine::TITLE_NO_t no, bool v) override;
    bool getIsTitle1Selected() override { return misTitle1IsSelected; }
    void setIsTitle1Selected(bool v) override { misTitle1IsSelected = v; }
    bool getTitleIsProtected(KeyDefine::TITLE_NO_t no) override;
    void setTitle1IsProtected(bool v) override { misTitle1IsProtected = v; }
    bool getIsTitle2Selected() override { return misTitle2IsSelected; }
    void setIsTitle2Selected(bool v) override { misTitle2IsSelected = v; }
    void setTitle2IsProtected(bool v) override { misTitle2IsProtected = v; }

    bool getIsEffectSelected() override { return misEffectIsSelected; }
    void setIsEffectSelected(bool v) override { misEffectIsSelected = v; }
    int getEffectSelected() override { return miEffectSelected; }
    void setEffectSelected(int v) override { miEffectSelected = v; }
    int getEffectBGInputID() override { return mBGInputID; }
    void setEffectBGInputID(int v) override { mBGInputID = v; }
    int getEffectFG1InputID() override { return mFG1InputID; }
    void setEffectFG1InputID(int v) override { mFG1InputID = v; }
    int getEffectFG2InputID() override { return mFG2InputID; }
    void setEffectFG2InputID(int v) override { mFG2InputID = v; }
    SystemSetupDef::emEffectSelect getEffectSelectGround() override { return mEffectSelectedGround; }
    void setEffectSelectGround(SystemSetupDef::emEffectSelect v) override { mEffectSelectedGround = v; }

    int getLogoSelected(KeyDefine::LOGO_NO_t no) override;
    bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) override;
    void setIsLogoDisplay(KeyDefine::LOGO_NO_t no, bool display) override;
    void setLogoSelected(KeyDefine::LOGO_NO_t no, int id) override;
    void setLogoIsProtected(KeyDefine::LOGO_NO_t no, bool v) override;
    bool getIsLogo1Selected() override { return misLogo1IsSelected; }
    void setIsLogo1Selected(bool v) override { misLogo1IsSelected = v; }
    bool getLogoIsProtected(KeyDefine::LOGO_NO_t no) override;
    void setLogo1IsProtected(bool v) override { misLogo1IsProtected = v; }
    bool getIsLogo2Selected() override { return misLogo2IsSelected; }
    void setIsLogo2Selected(bool v) override { misLogo2IsSelected = v; }
    void setLogo2IsProtected(bool v) override { misLogo2IsProtected = v; }

    bool getIsAuxSelected() override { return misAuxIsSelected; }
    void setIsAuxSelected(bool v) override { misAuxIsSelected = v; }
    int getAuxSelected() override { return miAuxSelected; }
    void setAuxSelected(int id) override { miAuxSelected = id; }
    bool getIsTransSelected() override { return misTransIsSelected; }
    void setIsTransSelected(bool v) override { misTransIsSelected = v; }
    int getTransSelected() override { return miTransSelected; }
    void setTransSelected(int v) override { miTransSelected = v; }

    int getCamID(int camera) override;
    void setCamID(int camera, int v) override;
    int getCamSelSnapShot(int camera) override;
    void setCamSelSnapShot(int camera, int v) override;

    void resetOptionListStatus(bool keepAuxAndTransition) override;

    int getMediaPlayerID() override { return mMediaPlayerID; }
    void setMediaPlayerID(int v) override { mMediaPlayerID = v; }

    // Resets the members that older stored versions and the older file do not carry; called at
    // the start of every load.
    void initializeBeforeLoad();
    // Cameras 1 to 6 numbered 1 to 6 with no snapshot selected; camera 7 is left alone.
    void resetCameraForResetOptions();
    // The older "SystemSetup.xml": false (record untouched) when it cannot be loaded.
    bool loadOld(std::string path);

    template <class Ar> void serialize(Ar& ar, unsigned version);

private:
    // Older-file sections, in reading order.
    void loadLanguageXml();
    void loadBackLight();
    void loadDateTimeXml();
    void loadNetWorkXml();
    void loadNetWorkIPV4();
    void loadNetWorkIPV6();
    void loadNetWorkSNMP();
    void loadVideoSetupXml();
    void loadSetupOutputForVideoSetup();
    void loadTimeCodeXmlForVideoSetup();
    void loadOtherXml();
    void loadVersionXml();
    void loadOptions();
    void loadCameraForLoadOptions();
    void loadMediaPlayerXml();
    // Makes the element at the end of path (names below the root) current; false when one is
    // missing.
    bool enterOld(std::initializer_list<const char*> path);
    std::string oldAttr(const char* element, const char* attribute);

public:
    // Older-file string tables: the whole text, case-sensitive; any other text gives the table's
    // value for unlisted text.
    static SystemSetupDef::emInputLanguageType stringToInputLanguageType(const std::string& text);
    static SystemSetupDef::emInputLanguageType checkOthersInStrToInputLanguage(const std::string& text);
    static SystemSetupDef::emSystemLanguageType stringToSystemLanguageType(const std::string& text);
    static SystemSetupDef::SystemSetupIPV4ModeEnum stringInToSystemSetupIPV4ModeType(const std::string& text);
    static SystemSetupDef::SystemSetupIPV4DNSModeEnum
    stringInToSystemSetupIPV4DNSModeType(const std::string& text);
    static SystemSetupDef::SystemSetupIPV6ModeEnum stringInToSystemSetupIPV6ModeType(const std::string& text);
    static SystemSetupDef::emSystemConnector stringIntoemConnector(const std::string& text);
    static SystemSetupDef::emSystemVideoFormat stringIntoemVideoFormat(const std::string& text);
    static SystemSetupDef::emSystemBeddedAudio stringIntoembeddedAudio(const std::string& text);
    static SystemSetupDef::emSystemRemoteControl stringIntoemRemoteControl(const std::string& text);
    static SystemSetupDef::emSystemFormat stringIntoemSystemFormat(const std::string& text);
    static SystemSetupDef::emSystemOutputType stringIntoSystemOutputTypel(const std::string& text);
    static SystemSetupDef::emSystemVideoSourceType stringIntoSystemVideoSourceType(const std::string& text);
    static SystemSetupDef::emSystemAudioSourceType stringIntoSystemAudioSourceTypel(const std::string& text);
    static SystemSetupDef::emEffectSelect stringToEffectSelect(const std::string& text);

private:
    template <class Ar> void saveLoadCommon(Ar& ar, unsigned version);
    template <class Ar> void saveLoadCommon_Network(Ar& ar, unsigned version);
    template <class Ar> void saveLoadCommon_VideoSetup(Ar& ar, unsigned version);
    template <class Ar> void saveLoadCommon_Other(Ar& ar, unsigned version);
    template <class Ar> void saveLoadCommon_Options(Ar& ar, unsigned version);

    static bool validInput(int input) { return input >= 0 && input < kInputs; }
    static bool validOutput(int output) { return output >= 0 && output < kOutputs; }
    static bool validCamera(int camera) { return camera >= 1 && camera <= kCameras; }

    XMLLoader* mXMLLoader = nullptr; // owned; reads the older file
    std::string mFilePath;

    SystemSetupDef::emInputLanguageType mInputLanguage = SystemSetupDef::INPUT_LANGUAGE_NONE;
    SystemSetupDef::emSystemLanguageType mSystemLanguage = SystemSetupDef::SYSTEM_LANGUAGE_NONE;
    int mMainBackLight = -1;
    int mSubBackLight = -1;
    std::wstring mGMTInfo;
    std::wstring mArea;
    std::wstring mRegion;
    int mYear = -1;
    int mMonth = -1;
    int mDay = -1;
    int mHour = -1;
    int mMinute = -1;
    int mSecond = -1;

    std::wstring mHostname;
    std::wstring mMACAddress;
    SystemSetupDef::SystemSetupIPV4ModeEnum memIPV4Mode = SystemSetupDef::IPV4MODE_NONE;
    std::wstring mIPV4IPAddress;
    std::wstring mSubNetWork;
    std::wstring mDefaultGateWay;
    SystemSetupDef::SystemSetupIPV4DNSModeEnum memDNSMode = SystemSetupDef::IPV4DNSMODE_NONE;
    std::wstring mDomainName;
    std::wstring mPrimaryDNS;
    std::wstring mSecondaryDNS;
    SystemSetupDef::SystemSetupIPV6ModeEnum memIPV6Mode = SystemSetupDef::IPV6MODE_NONE;
    std::wstring mIPV6IPAddress;
    std::wstring mRouter;
    int mPrefixLength = -1;
    bool mSNMPEnable = false;
    std::wstring mSysName;
    std::wstring mSysContact;
    std::wstring mSysLocation;
    std::wstring mReadOnlyCommunity;
    std::wstring mReadWriteCommunity;
    std::wstring mIPAddress1;
    std::wstring mIPAddress2;

    SystemSetupDef::tagSystemVideoInputSetting mstArraySystemVideoInput[kInputs];
    SystemSetupDef::emSystemFormat memFormat = SystemSetupDef::SYSTEM_FORMAT_UNKNOWN;
    SystemSetupDef::emSystemHdcp memHdcp = SystemSetupDef::SYSTEM_HDCP_OFF;
    SystemSetupDef::tagSystemOutput mstSystemOutput[kOutputs];
    bool mIsSelected = false;
    int mLocalHour = -1;
    int mLocalMinute = -1;
    int mLocalSecond = -1;
    int mFreeRunHour = -1;
    int mFreeRunMinute = -1;
    int mFreeRunSecond = -1;

    bool mTitle1AuxClean = false;
    bool mTitle2AuxClean = false;
    bool mLogo1AuxClean = false;
    bool mLogo2AuxClean = false;
    bool mAuxLocked = false;
    bool mPowerControlAuto = false;
    SystemSetupGPIArray mGPIFunctionIn;
    SystemSetupGPIArray mGPIFunctionOut;
    bool mIsUpper = false;
    bool mIsGUITallyEnable = false;
    int mLeftRateFront = -1;
    int mLeftRateBack = -1;
    int mMiddleRateFront = -1;
    int mMiddleRateBack = -1;
    int mRightRateFront = -1;
    int mRigthRateBack = -1;

    std::wstring mVersion;
    std::wstring mHardWare;
    bool misArraymbeddedAudio[kInputs] = {true, true, true, true, true, true};

    bool misTitle1IsSelected = false;
    int miTitle1Selected = -1;
    bool misTitle1Display = false;
    bool misTitle1IsProtected = false;
    bool misTitle2IsSelected = false;
    int miTitle2Selected = -1;
    bool misTitle2Display = false;
    bool misTitle2IsProtected = false;
    bool misEffectIsSelected = false;
    int miEffectSelected = -1;
    int mBGInputID = -1;
    int mFG1InputID = -1;
    int mFG2InputID = -1;
    SystemSetupDef::emEffectSelect mEffectSelectedGround = SystemSetupDef::EFFECT_SELECT_BG;
    bool misLogo1IsSelected = false;
    int miLogo1Selected = -1;
    bool misLogo1Display = false;
    bool misLogo1IsProtected = false;
    bool misLogo2IsSelected = false;
    int miLogo2Selected = -1;
    bool misLogo2Display = false;
    bool misLogo2IsProtected = false;
    bool misAuxIsSelected = false;
    int miAuxSelected = -1;
    bool misTransIsSelected = false;
    int miTransSelected = -1;
    bool misCamera1Selected = false;
    bool misCamera2Selected = false;
    bool misCamera3Selected = false;
    bool misCamera4Selected = false;
    bool misCamera5Selected = false;
    bool misCamera6Selected = false;
    _tagCameraInfo mCamInfo[kCameras];

    int mMediaPlayerID = 0;
};

BOOST_CLASS_VERSION(SystemSetup, 2)

inline bool BSXMLReadOldForm(SystemSetup& setup, const std::string& oldPath) {
    return setup.loadOld(oldPath);
}
inline mode_t BSXMLFileMode(const SystemSetup&) {
    return SystemSetup::kFileMode;
}

// Saving writes class version 2; loading resets the members older versions lack, then reads what
// the stored version holds. Every stored array refuses a count above its size.
template <class Ar> void SystemSetup::serialize(Ar& ar, unsigned version) {
    BSXMLCheckVersion<SystemSetup>(version);
    if constexpr (Ar::is_loading::value)
        initializeBeforeLoad();
    saveLoadCommon(ar, version);
}

template <class Ar> void SystemSetup::saveLoadCommon(Ar& ar, unsigned version) {
    ar& BOOST_SERIALIZATION_NVP(mInputLanguage);
    ar& BOOST_SERIALIZATION_NVP(mSystemLanguage);
    ar& BOOST_SERIALIZATION_NVP(mMainBackLight);
    ar& BOOST_SERIALIZATION_NVP(mSubBackLight);
    ar& BOOST_SERIALIZATION_NVP(mGMTInfo);
    ar& BOOST_SERIALIZATION_NVP(mArea);
    ar& BOOST_SERIALIZATION_NVP(mRegion);
    ar& BOOST_SERIALIZATION_NVP(mYear);
    ar& BOOST_SERIALIZATION_NVP(mMonth);
    ar& BOOST_SERIALIZATION_NVP(mDay);
    ar& BOOST_SERIALIZATION_NVP(mHour);
    ar& BOOST_SERIALIZATION_NVP(mMinute);
    ar& BOOST_SERIALIZATION_NVP(mSecond);
    saveLoadCommon_Network(ar, version);
    saveLoadCommon_VideoSetup(ar, version);
    saveLoadCommon_Other(ar, version);
    ar& BOOST_SERIALIZATION_NVP(mVersion);
    ar& BOOST_SERIALIZATION_NVP(mHardWare);
    ar& BOOST_SERIALIZATION_NVP(misArraymbeddedAudio);
    saveLoadCommon_Options(ar, version);
    ar& BOOST_SERIALIZATION_NVP(mMediaPlayerID);
}

template <class Ar> void SystemSetup::saveLoadCommon_Network(Ar& ar, unsigned) {
    ar& BOOST_SERIALIZATION_NVP(mHostname);
    ar& BOOST_SERIALIZATION_NVP(mMACAddress);
    ar& BOOST_SERIALIZATION_NVP(memIPV4Mode);
    ar& BOOST_SERIALIZATION_NVP(mIPV4IPAddress);
    ar& BOOST_SERIALIZATION_NVP(mSubNetWork);
    ar& BOOST_SERIALIZATION_NVP(mDefaultGateWay);
    ar& BOOST_SERIALIZATION_NVP(memDNSMode);
    ar& BOOST_SERIALIZATION_NVP(mDomainName);
    ar& BOOST_SERIALIZATION_NVP(mPrimaryDNS);
    ar& BOOST_SERIALIZATION_NVP(mSecondaryDNS);
    ar& BOOST_SERIALIZATION_NVP(memIPV6Mode);
    ar& BOOST_SERIALIZATION_NVP(mIPV6IPAddress);
    ar& BOOST_SERIALIZATION_NVP(mRouter);
    ar& BOOST_SERIALIZATION_NVP(mPrefixLength);
    ar& BOOST_SERIALIZATION_NVP(mSNMPEnable);
    ar& BOOST_SERIALIZATION_NVP(mSysName);
    ar& BOOST_SERIALIZATION_NVP(mSysContact);
    ar& BOOST_SERIALIZATION_NVP(mSysLocation);
    ar& BOOST_SERIALIZATION_NVP(mReadOnlyCommunity);
    ar& BOOST_SERIALIZATION_NVP(mReadWriteCommunity);
    ar& BOOST_SERIALIZATION_NVP(mIPAddress1);
    ar& BOOST_SERIALIZATION_NVP(mIPAddress2);
}

template <class Ar> void SystemSetup::saveLoadCommon_VideoSetup(Ar& ar, unsigned version) {
    ar& BOOST_SERIALIZATION_NVP(mstArraySystemVideoInput);
    ar& BOOST_SERIALIZATION_NVP(memFormat);
    if (version >= 2)
        ar& BOOST_SERIALIZATION_NVP(memHdcp);
    ar& BOOST_SERIALIZATION_NVP(mstSystemOutput);
    ar& BOOST_SERIALIZATION_NVP(mIsSelected);
    ar& BOOST_SERIALIZATION_NVP(mLocalHour);
    ar& BOOST_SERIALIZATION_NVP(mLocalMinute);
    ar& BOOST_SERIALIZATION_NVP(mLocalSecond);
    ar& BOOST_SERIALIZATION_NVP(mFreeRunHour);
    ar& BOOST_SERIALIZATION_NVP(mFreeRunMinute);
    ar& BOOST_SERIALIZATION_NVP(mFreeRunSecond);
}

template <class Ar> void SystemSetup::saveLoadCommon_Other(Ar& ar, unsigned version) {
    ar& BOOST_SERIALIZATION_NVP(mTitle1AuxClean);
    ar& BOOST_SERIALIZATION_NVP(mTitle2AuxClean);
    ar& BOOST_SERIALIZATION_NVP(mLogo1AuxClean);
    ar& BOOST_SERIALIZATION_NVP(mLogo2AuxClean);
    ar& BOOST_SERIALIZATION_NVP(mAuxLocked);
    ar& BOOST_SERIALIZATION_NVP(mPowerControlAuto);
    if (version >= 1) {
        ar& BOOST_SERIALIZATION_NVP(mGPIFunctionIn);
        ar& BOOST_SERIALIZATION_NVP(mGPIFunctionOut);
    }
    ar& BOOST_SERIALIZATION_NVP(mIsUpper);
    if (version >= 1)
        ar& BOOST_SERIALIZATION_NVP(mIsGUITallyEnable);
    ar& BOOST_SERIALIZATION_NVP(mLeftRateFront);
    ar& BOOST_SERIALIZATION_NVP(mLeftRateBack);
    ar& BOOST_SERIALIZATION_NVP(mMiddleRateFront);
    ar& BOOST_SERIALIZATION_NVP(mMiddleRateBack);
    ar& BOOST_SERIALIZATION_NVP(mRightRateFront);
    ar& BOOST_SERIALIZATION_NVP(mRigthRateBack);
}

template <class Ar> void SystemSetup::saveLoadCommon_Options(Ar& ar, unsigned) {
    ar& BOOST_SERIALIZATION_NVP(misTitle1IsSelected);
    ar& BOOST_SERIALIZATION_NVP(miTitle1Selected);
    ar& BOOST_SERIALIZATION_NVP(misTitle1Display);
    ar& BOOST_SERIALIZATION_NVP(misTitle1IsProtected);
    ar& BOOST_SERIALIZATION_NVP(misTitle2IsSelected);
    ar& BOOST_SERIALIZATION_NVP(miTitle2Selected);
    ar& BOOST_SERIALIZATION_NVP(misTitle2Display);
    ar& BOOST_SERIALIZATION_NVP(misTitle2IsProtected);
    ar& BOOST_SERIALIZATION_NVP(misEffectIsSelected);
    ar& BOOST_SERIALIZATION_NVP(miEffectSelected);
    ar& BOOST_SERIALIZATION_NVP(mBGInputID);
    ar& BOOST_SERIALIZATION_NVP(mFG1InputID);
    ar& BOOST_SERIALIZATION_NVP(mFG2InputID);
    ar& BOOST_SERIALIZATION_NVP(mEffectSelectedGround);
    ar& BOOST_SERIALIZATION_NVP(misLogo1IsSelected);
    ar& BOOST_SERIALIZATION_NVP(miLogo1Selected);
    ar& BOOST_SERIALIZATION_NVP(misLogo1Display);
    ar& BOOST_SERIALIZATION_NVP(misLogo1IsProtected);
    ar& BOOST_SERIALIZATION_NVP(misLogo2IsSelected);
    ar& BOOST_SERIALIZATION_NVP(miLogo2Selected);
    ar& BOOST_SERIALIZATION_NVP(misLogo2Display);
    ar& BOOST_SERIALIZATION_NVP(misLogo2IsProtected);
    ar& BOOST_SERIALIZATION_NVP(misAuxIsSelected);
    ar& BOOST_SERIALIZATION_NVP(miAuxSelected);
    ar& BOOST_SERIALIZATION_NVP(misTransIsSelected);
    ar& BOOST_SERIALIZATION_NVP(miTransSelected);
    ar& BOOST_SERIALIZATION_NVP(misCamera1Selected);
    ar& BOOST_SERIALIZATION_NVP(misCamera2Selected);
    ar& BOOST_SERIALIZATION_NVP(misCamera3Selected);
    ar& BOOST_SERIALIZATION_NVP(misCamera4Selected);
    ar& BOOST_SERIALIZATION_NVP(misCamera5Selected);
    ar& BOOST_SERIALIZATION_NVP(misCamera6Selected);
    ar& BOOST_SERIALIZATION_NVP(mCamInfo);
}
