// The switch command family: switcher packets and take markers, the switch queue (hold while a frame
// memory is written, the wait-once and field markers) and the switch device controller, the back-end's
// one entry to the video switcher of the switcher board.
#pragma once

#include <svchardware/HardwareControlCommand.h>
#include <svchardware/HardwarePeers.h>
#include <svchardware/SwitchCmdMaker.h>

#include <payload/KeyDefine.h>

#include <atomic>

class ISwitchCommandReceiver;

enum SwitchCommandType : int {
    SWITCH_COMMAND_NEXT_VIEW = 1,
    SWITCH_COMMAND_TAKE_FINISH = 6,
    SWITCH_COMMAND_PACKET = 7,
    SWITCH_COMMAND_AUTO_TRANSITION = 8,
    SWITCH_COMMAND_DELAYED = 9,
    SWITCH_COMMAND_WAIT_1ST_FIELD = 10,
    SWITCH_COMMAND_WAIT_2ND_FIELD = 11,
};

namespace SwitchProtocol {
extern const unsigned char SWITCH_VideoFormatHighId[13];
extern const unsigned char SWITCH_VideoFormatLowId[13];
extern const unsigned char SWITCH_VideoFormatOutLowId[13];
extern const unsigned char SWITCH_VideoOutSelect[4];
extern const unsigned char SWITCH_VideoInSelect[4];
extern const unsigned char SWITCH_SDOutputAspect[3];
extern const unsigned char SWITCH_SDInputAspect[2];
extern const unsigned char SWITCH_VideoFormatHdcpSdiOut[2];
extern const unsigned char SWITCH_VideoFormatHdcpHdmiOut[2];
extern const unsigned char SWITCH_VideoFormatHdcpHdmiIn[2];
// Entry index of a table, or -1 when the index is outside it.
template <size_t N> int at(const unsigned char (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : -1;
}
} // namespace SwitchProtocol

class SwitchControlCommand : public HardwareControlCommand {
public:
    void execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) override;
};

class SwitchCommandMaker {
public:
    static SwitchControlCommand* createCommand(SwitchCommandType type, _MCSCommonProtocol* packet,
                                               int length);
};

class SwitchCommandInvoke : public CommandInvoke {
public:
    void resetCommandStatus() override { mHold.store(false, std::memory_order_release); }
    void waitVsyncSignal() override { mHold.store(true, std::memory_order_release); }
    void resetWaitVsyncSignal() override;
    bool getWaitVsyncSignal() override { return mWait.load(std::memory_order_acquire); }
    bool executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field) override;
    void filterCommand(HardwareControlCommand*) override {}
    bool held() const { return mHold.load(std::memory_order_acquire); }

private:
    std::atomic<bool> mHold{false};
    std::atomic<bool> mWait{false};
};

class ISwitchDeviceController {
public:
    static ISwitchDeviceController* getInstance();
    static void cleanUp();
    // Test hook: getInstance returns this one while set (nullptr restores the real controller).
    static void setInstanceForTest(ISwitchDeviceController* replacement);

    virtual ~ISwitchDeviceController() = default;
    virtual bool initialize() = 0;
    virtual bool selectLOGOXpt(int logo, int xpid, int area) = 0;
    virtual bool setLOGOPosition(int logo, float x, float y, int area) = 0;
    virtual bool setKeyerOn(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) = 0;
    virtual bool setKeyerOff(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) = 0;
    virtual bool copyKeyer(int keyer) = 0;
    virtual bool selectTitle(int title, int xpid, int area) = 0;
    virtual bool setTitleInfo(int title, KeyDefine::TitleInfo_t info, int area) = 0;
    virtual bool setNextTransition(SWITCHER_DEVICE::tagNextTransitionStatus status) = 0;
    virtual bool setTransitionType(int keyer, int type) = 0;
    virtual bool autoTransitionStart(int keyer, int rate) = 0;
    virtual bool setTransWipePattern(int pattern) = 0;
    virtual bool selectAux(int xpid) = 0;
    virtual bool selectBGXpt(int xpid, int area, bool take) = 0;
    virtual bool selectFGXpt(int fg, int xpid, int area) = 0;
    virtual bool setOnInitialize() = 0;
    virtual bool setFGPropSwitch(int area, int fg, int id, bool on) = 0;
    virtual bool setFGPropAnalog(int area, int fg, int id, float x) = 0;
    virtual bool setFGPropAnalogDensity(int area, int fg, float x, bool root) = 0;
    virtual bool setKeyTypeIsChromakey(int area, int fg, bool on) = 0;
    virtual bool setFrameMemoryOutput(int a, int b) = 0;
    virtual bool needWaitOnceVsync() = 0;
    virtual bool needWait1stField() = 0;
    virtual bool needWait2ndField() = 0;
    virtual bool takeFinish() = 0;
    virtual void onTakeFinish() = 0;
    virtual bool setInputVideoFormat(int input, int connector, int format, int rate) = 0;
    virtual bool setEmbeddedAudioChannel(int input, int audio, int area) = 0;
    virtual bool setSystemFormat(int format) = 0;
    virtual bool setSystemHdcp(int hdcp) = 0;
    virtual bool setVideoSource(int outFixed, int source) = 0;
    virtual bool setAudioSource(int output, int source, int area) = 0;
    virtual bool setOutputVideoFormat(int output, int format, int rate) = 0;
    virtual bool setSDInputAspect(int input, int aspect) = 0;
    virtual bool setSDOutputAspect(int aspect) = 0;
    virtual bool setAuxClean(int area, int keyer, bool on) = 0;
    virtual bool setAuxAssign(int auxType) = 0;
    virtual bool registerTakeStopNotify(ITakeStopReceiver* receiver) = 0;
    virtual bool setKRBBoardFormat(int format) = 0;
};

class SwitchDeviceController : public ISwitchDeviceController {
public:
    static SwitchDeviceController* getInstance();
    static void cleanUp();
    ~SwitchDeviceController() override;

    bool initialize() override;
    bool selectLOGOXpt(int, int, int) override { return true; }
    bool setLOGOPosition(int logo, float x, float y, int area) override;
    bool setKeyerOn(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) override;
    bool setKeyerOff(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) override;
    bool copyKeyer(int keyer) override;
    bool selectTitle(int title, int xpid, int area) override;
    bool setTitleInfo(int title, KeyDefine::TitleInfo_t info, int area) override;
    bool setNextTransition(SWITCHER_DEVICE::tagNextTransitionStatus status) override;
    bool setTransitionType(int keyer, int type) override;
    bool autoTransitionStart(int keyer, int rate) override;
    bool setTransWipePattern(int pattern) override;
    bool selectAux(int xpid) override;
    bool selectBGXpt(int xpid, int area, bool take) override;
    bool selectFGXpt(int fg, int xpid, int area) override;
    bool setOnInitialize() override;
    bool setFGPropSwitch(int area, int fg, int id, bool on) override;
    bool setFGPropAnalog(int area, int fg, int id, float x) override;
    bool setFGPropAnalogDensity(int area, int fg, float x, bool root) override;
    bool setKeyTypeIsChromakey(int area, int fg, bool on) override;
    bool setFrameMemoryOutput(int a, int b) override;
    bool needWaitOnceVsync() override { return marker(SWITCH_COMMAND_PACKET); }
    bool needWait1stField() override { return marker(SWITCH_COMMAND_WAIT_1ST_FIELD); }
    bool needWait2ndField() override { return marker(SWITCH_COMMAND_WAIT_2ND_FIELD); }
    bool takeFinish() override { return marker(SWITCH_COMMAND_TAKE_FINISH); }
    void onTakeFinish() override;
    bool setInputVideoFormat(int input, int connector, int format, int rate) override;
    bool setEmbeddedAudioChannel(int input, int audio, int area) override;
    bool setSystemFormat(int format) override;
    bool setSystemHdcp(int hdcp) override;
    bool setVideoSource(int outFixed, int source) override;
    bool setAudioSource(int output, int source, int area) override;
    bool setOutputVideoFormat(int output, int format, int rate) override;
    bool setSDInputAspect(int input, int aspect) override;
    bool setSDOutputAspect(int aspect) override;
    bool setAuxClean(int area, int keyer, bool on) override;
    bool setAuxAssign(int auxType) override;
    bool registerTakeStopNotify(ITakeStopReceiver* receiver) override;
    bool setKRBBoardFormat(int format) override;

    static bool makeCmdPackage(const unsigned char* body, int n, SwitchCommandType type);

private:
    SwitchDeviceController() = default;
    static bool marker(SwitchCommandType type);
    bool keyAnalog(int area, int keyer, int id, int value);

    ISwitchCommandReceiver* mReceiver = nullptr;
    std::atomic<ITakeStopReceiver*> mTakeStop{nullptr};
    bool mInitialized = false;
    std::atomic<bool> mHdcpConfigured{false};
};
