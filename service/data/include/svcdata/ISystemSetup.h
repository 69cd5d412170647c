// One project's system setup: languages, back-lights, date and time, network and SNMP, the video
// setup (six inputs, format and HDCP, four outputs, time code), AUX clean and lock, GPI functions,
// translation rates, versions, embedded audio, the main panel's option-list state and the media
// player. Callers change it through the setters and store it with save().
//
// Indexes: an input is 0 to 5, an output 0 to 3, a GPI 0 to 3, a camera is numbered 1 to 7. A getter
// given an index out of range returns -1 (a number or enumeration), "" (a text) or false (a flag); a
// setter given one does nothing.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SystemSetupDef.h>
#include <svcdata/ISystemSetupLayers.h>

#include <string>

class ISystemSetup : public ISystemSetupLayers {
public:
    ~ISystemSetup() override = default;

    // Reads the B file beside path ("SystemSetup.xml"), or the older file once; true when it loaded.
    virtual bool initialize(std::wstring path) = 0;
    // Rewrites the B file; false (file and record unchanged) when it could not be written.
    bool save() override = 0;

    virtual SystemSetupDef::emInputLanguageType getInputLanguage() = 0;
    virtual void setInputLanguage(SystemSetupDef::emInputLanguageType v) = 0;
    virtual SystemSetupDef::emSystemLanguageType getSystemLanguage() = 0;
    virtual void setSystemLanguage(SystemSetupDef::emSystemLanguageType v) = 0;

    virtual int getMainBackLight() = 0;
    virtual void setMainBackLight(int v) = 0;
    virtual int getSubBackLight() = 0;
    virtual void setSubBackLight(int v) = 0;

    virtual std::wstring getGMT() = 0;
    virtual void setGMT(std::wstring v) = 0;
    virtual std::wstring getArea() = 0;
    virtual void setArea(std::wstring v) = 0;
    virtual std::wstring getRegion() = 0;
    virtual void setRegion(std::wstring v) = 0;

    virtual int getDateTimeYear() = 0;
    virtual void setDateTimeYear(int v) = 0;
    virtual int getDateTimeMonth() = 0;
    virtual void setDateTimeMonth(int v) = 0;
    virtual int getDateTimeDay() = 0;
    virtual void setDateTimeDay(int v) = 0;
    virtual int getDateTimeHour() = 0;
    virtual void setDateTimeHour(int v) = 0;
    virtual int getDateTimeMinute() = 0;
    virtual void setDateTimeMinute(int v) = 0;
    virtual int getDateTimeSecond() = 0;
    virtual void setDateTimeSecond(int v) = 0;

    virtual int getPortNumber(int input) = 0;
    virtual void setPortNumber(int input, int v) = 0;
    virtual std::wstring getName(int input) = 0;
    virtual void setName(int input, std::wstring v) = 0;
    virtual SystemSetupDef::emSystemConnector getConnector(int input) = 0;
    virtual void setConnector(int input, SystemSetupDef::emSystemConnector v) = 0;
    virtual SystemSetupDef::emSystemVideoFormat getVideoFormat(int input) = 0;
    virtual void setVideoFormat(int input, SystemSetupDef::emSystemVideoFormat v) = 0;
    virtual SystemSetupDef::emSystemBeddedAudio getEmbeddedAudio(int input) = 0;
    virtual void setEmbeddedAudio(int input, SystemSetupDef::emSystemBeddedAudio v) = 0;
    virtual SystemSetupDef::emSystemRemoteControl getRemoteControl(int input) = 0;
    virtual void setRemoteControl(int input, SystemSetupDef::emSystemRemoteControl v) = 0;
    virtual int getCAMUUID(int input) = 0;
    virtual void setCAMUUID(int input, int v) = 0;
    virtual bool getIsEmbeddedAudio(int input) = 0;
    virtual void setIsEmbeddedAudio(int input, bool v) = 0;

    virtual SystemSetupDef::emSystemFormat getSystemFormat() = 0;
    virtual void setSystemFormat(SystemSetupDef::emSystemFormat v) = 0;
    virtual SystemSetupDef::emSystemHdcp getSystemHdcp() = 0;
    virtual void setSystemHdcp(SystemSetupDef::emSystemHdcp v) = 0;

    virtual SystemSetupDef::emSystemOutputType getSystemOutputType(int output) = 0;
    virtual void setSystemOutputType(int output, SystemSetupDef::emSystemOutputType v) = 0;
    virtual SystemSetupDef::emSystemVideoSourceType getSystemVideoSourceType(int output) = 0;
    virtual void setSystemVideoSourceType(int output, SystemSetupDef::emSystemVideoSourceType v) = 0;
    virtual SystemSetupDef::emSystemAudioSourceType getSystemAudioSourceType(int output) = 0;
    virtual void setSystemAudioSourceType(int output, SystemSetupDef::emSystemAudioSourceType v) = 0;
    virtual SystemSetupDef::emSystemVideoFormat getOutPutVideoFormat(int output) = 0;
    virtual void setOutPutVideoFormat(int output, SystemSetupDef::emSystemVideoFormat v) = 0;

    virtual SystemSetupDef::emSystemSDInputAspect getSDInputAspect(int input) = 0;
    virtual void setSDInputAspect(int input, SystemSetupDef::emSystemSDInputAspect v) = 0;
    // Value 1 (on) also turns auto tracking off on the other five inputs.
    virtual void setAutoTracking(int input, SystemSetupDef::emSystemAutoTracking v) = 0;
    virtual SystemSetupDef::emSystemAutoTracking getAutoTracking(int input) = 0;
    // Port number of the lowest input with auto tracking on; -1 when none.
    virtual int getAutoTrackingPortNumber() = 0;
    virtual SystemSetupDef::emSystemSDOutputAspect getSDOutputAspect(int output) = 0;
    virtual void setSDOutputAspect(int output, SystemSetupDef::emSystemSDOutputAspect v) = 0;

    // System time code: true = follows the local time, false = runs free from the preset.
    virtual bool getIsVideoSetupIsSelect() = 0;
    virtual void setIsVideoSetupIsSelect(bool v) = 0;
    virtual int getLocalTimeHour() = 0;
    virtual void setLocalTimeHour(int v) = 0;
    virtual int getLocalTimeMinute() = 0;
    virtual void setLocalTimeMinute(int v) = 0;
    virtual int getLocalTimeSecond() = 0;
    virtual void setLocalTimeSecond(int v) = 0;
    virtual int getFreeRunTimeHour() = 0;
    virtual void setFreeRunTimeHour(int v) = 0;
    virtual int getFreeRunTimeMinute() = 0;
    virtual void setFreeRunTimeMinute(int v) = 0;
    virtual int getFreeRunTimeSecond() = 0;
    virtual void setFreeRunTimeSecond(int v) = 0;

    // AUX clean of title 1, title 2, logo 1, logo 2.
    virtual bool getIsTitle1On() = 0;
    virtual void setIsTitle1On(bool v) = 0;
    virtual bool getIsTitle2On() = 0;
    virtual void setIsTitle2On(bool v) = 0;
    virtual bool getIsLogo1On() = 0;
    virtual void setIsLogo1On(bool v) = 0;
    virtual bool getIsLogo2On() = 0;
    virtual void setIsLogo2On(bool v) = 0;

    bool getIsLocked() override = 0;
    virtual void setIsLocked(bool v) = 0;
    virtual bool getPowerControlAuto() = 0;
    virtual void setPowerControlAuto(bool v) = 0;

    virtual void setGPIFunctionIn(unsigned index, int v) = 0;
    virtual int getGPIFunctionIn(unsigned index) = 0;
    virtual void setGPIFunctionOut(unsigned index, int v) = 0;
    virtual int getGPIFunctionOut(unsigned index) = 0;

    virtual void setIsUpper(bool v) = 0;
    virtual bool getIsUpper() = 0;
    virtual void setIsGUITallyEnable(bool v) = 0;
    virtual bool getIsGUITallyEnable() = 0;

    virtual int getLeftRateFront() = 0;
    virtual void setLeftRateFront(int v) = 0;
    virtual int getLeftRateBack() = 0;
    virtual void setLeftRateBack(int v) = 0;
    virtual int getMiddleRateFront() = 0;
    virtual void setMiddleRateFront(int v) = 0;
    virtual int getMiddleRateBack() = 0;
    virtual void setMiddleRateBack(int v) = 0;
    virtual int getRightRateFront() = 0;
    virtual void setRightRateFront(int v) = 0;
    virtual int getRightRateBack() = 0;
    virtual void setRightRateBack(int v) = 0;

    virtual std::wstring getVersion() = 0;
    virtual std::wstring getHardwareVersion() = 0;

    virtual std::wstring getHostName() = 0;
    virtual void setHostName(std::wstring v) = 0;
    virtual std::wstring getMACAddress() = 0;
    virtual void setMACAddress(std::wstring v) = 0;
    virtual SystemSetupDef::SystemSetupIPV4ModeEnum getIPV4Mode() = 0;
    virtual void setIPV4Mode(SystemSetupDef::SystemSetupIPV4ModeEnum v) = 0;
    virtual std::wstring getIPV4IPAddress() = 0;
    virtual void setIPV4IPAddress(std::wstring v) = 0;
    virtual std::wstring getSubNetWork() = 0;
    virtual void setSubNetWork(std::wstring v) = 0;
    virtual std::wstring getDefaultGateWay() = 0;
    virtual void setDefaultGateWay(std::wstring v) = 0;
    virtual SystemSetupDef::SystemSetupIPV4DNSModeEnum getDNSMode() = 0;
    virtual void setDNSMode(SystemSetupDef::SystemSetupIPV4DNSModeEnum v) = 0;
    virtual std::wstring getDomainName() = 0;
    virtual void setDomainName(std::wstring v) = 0;
    virtual std::wstring getPrimaryDNS() = 0;
    virtual void setPrimaryDNS(std::wstring v) = 0;
    virtual std::wstring getSecondaryDNS() = 0;
    virtual void setSecondaryDNS(std::wstring v) = 0;
    virtual SystemSetupDef::SystemSetupIPV6ModeEnum getIPV6Mode() = 0;
    virtual void setIPV6Mode(SystemSetupDef::SystemSetupIPV6ModeEnum v) = 0;
    virtual std::wstring getIPV6Address() = 0;
    virtual void setIPV6Address(std::wstring v) = 0;
    virtual std::wstring getRouter() = 0;
    virtual void setRouter(std::wstring v) = 0;
    virtual int getPrefixLength() = 0;
    virtual void setPrefixLength(int v) = 0;

    virtual bool getSNMPEnable() = 0;
    virtual void setSNMPEnable(bool v) = 0;
    virtual std::wstring getSysName() = 0;
    virtual void setSysName(std::wstring v) = 0;
    virtual std::wstring getSysContact() = 0;
    virtual void setSysContact(std::wstring v) = 0;
    virtual std::wstring getSysLocation() = 0;
    virtual void setSysLocation(std::wstring v) = 0;
    virtual std::wstring getReadOnlyCommunity() = 0;
    virtual void setReadOnlyCommunity(std::wstring v) = 0;
    virtual std::wstring getReadWriteCommunity() = 0;
    virtual void setReadWriteCommunity(std::wstring v) = 0;
    virtual std::wstring getIPAddress1() = 0;
    virtual void setIPAddress1(std::wstring v) = 0;
    virtual std::wstring getIPAddress2() = 0;
    virtual void setIPAddress2(std::wstring v) = 0;

    // Title and logo selectors: 0 addresses layer 1, any other value layer 2.
    int getTitleSelected(KeyDefine::TITLE_NO_t no) override = 0;
    bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) override = 0;
    void setIsTitleDisplay(KeyDefine::TITLE_NO_t no, bool display) override = 0;
    void setTitleSelected(KeyDefine::TITLE_NO_t no, int id) override = 0;
    virtual void setTitleIsProtected(KeyDefine::TITLE_NO_t no, bool v) = 0;
    virtual bool getIsTitle1Selected() = 0;
    virtual void setIsTitle1Selected(bool v) = 0;
    bool getTitleIsProtected(KeyDefine::TITLE_NO_t no) override = 0;
    virtual void setTitle1IsProtected(bool v) = 0;
    virtual bool getIsTitle2Selected() = 0;
    virtual void setIsTitle2Selected(bool v) = 0;
    virtual void setTitle2IsProtected(bool v) = 0;

    virtual bool getIsEffectSelected() = 0;
    virtual void setIsEffectSelected(bool v) = 0;
    virtual int getEffectSelected() = 0;
    virtual void setEffectSelected(int v) = 0;
    virtual int getEffectBGInputID() = 0;
    virtual void setEffectBGInputID(int v) = 0;
    virtual int getEffectFG1InputID() = 0;
    virtual void setEffectFG1InputID(int v) = 0;
    virtual int getEffectFG2InputID() = 0;
    virtual void setEffectFG2InputID(int v) = 0;
    virtual SystemSetupDef::emEffectSelect getEffectSelectGround() = 0;
    virtual void setEffectSelectGround(SystemSetupDef::emEffectSelect v) = 0;

    int getLogoSelected(KeyDefine::LOGO_NO_t no) override = 0;
    bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) override = 0;
    void setIsLogoDisplay(KeyDefine::LOGO_NO_t no, bool display) override = 0;
    void setLogoSelected(KeyDefine::LOGO_NO_t no, int id) override = 0;
    virtual void setLogoIsProtected(KeyDefine::LOGO_NO_t no, bool v) = 0;
    virtual bool getIsLogo1Selected() = 0;
    virtual void setIsLogo1Selected(bool v) = 0;
    bool getLogoIsProtected(KeyDefine::LOGO_NO_t no) override = 0;
    virtual void setLogo1IsProtected(bool v) = 0;
    virtual bool getIsLogo2Selected() = 0;
    virtual void setIsLogo2Selected(bool v) = 0;
    virtual void setLogo2IsProtected(bool v) = 0;

    virtual bool getIsAuxSelected() = 0;
    virtual void setIsAuxSelected(bool v) = 0;
    virtual int getAuxSelected() = 0;
    void setAuxSelected(int id) override = 0;
    virtual bool getIsTransSelected() = 0;
    virtual void setIsTransSelected(bool v) = 0;
    virtual int getTransSelected() = 0;
    virtual void setTransSelected(int v) = 0;

    virtual int getCamID(int camera) = 0;
    virtual void setCamID(int camera, int v) = 0;
    virtual int getCamSelSnapShot(int camera) = 0;
    virtual void setCamSelSnapShot(int camera, int v) = 0;

    // Clears the option lists' selections when a project is loaded (the caller saves): true keeps
    // AUX 1 and transition 2 selected, false clears the AUX selection only.
    virtual void resetOptionListStatus(bool keepAuxAndTransition) = 0;

    virtual int getMediaPlayerID() = 0;
    virtual void setMediaPlayerID(int v) = 0;
};

namespace svcdata {
// One transition rate as the panels show it and a take runs it: whole seconds and tenths.
struct TransRate {
    int whole = 0;
    int tenths = 0;
    double seconds() const { return whole + tenths / 10.0; }
};
// The rate of list entry 0 (left), 1 (middle) or 2 (right). A rate that was never set (the data
// model's -1, -1, as factory data holds it) or that no picker can give (a negative part, tenths past
// 9) is the entry's factory rate, 1.0, 1.5 or 2.0 s: the value the main panel's list shows before the
// back-end tells it any, so every panel and the take agree on one rate. An entry out of range reads
// as the left one.
TransRate transRate(ISystemSetup& setup, int entry);
} // namespace svcdata
