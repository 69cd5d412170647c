#include <svchardware/SwitchDeviceController.h>

#include <svchardware/AudioCmdMaker.h>
#include <svchardware/AudioDeviceController.h>
#include <svchardware/HardwareReceivers.h>
#include <svchardware/IHardwareControlThread.h>
#include <svchardware/ZQMCmdMaker.h>

#include "ISwitchCommandReceiver.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <cmath>
#include <cstring>
#include <string>
#include <syslog.h>

using namespace KeyDefine;

namespace SwitchProtocol {
const unsigned char SWITCH_VideoFormatHighId[13] = {0xFD, 0xA0, 0xA3, 0xA4, 0xA8, 0xA6, 0xA5,
                                                    0xA7, 0x20, 0x02, 0x02, 0x00, 0x0A};
const unsigned char SWITCH_VideoFormatLowId[13] = {0xFD, 0xA0, 0xA3, 0xA4, 0xA8, 0xA6, 0xA5,
                                                   0xA7, 0x20, 0x02, 0x03, 0x01, 0x0B};
const unsigned char SWITCH_VideoFormatOutLowId[13] = {0xFD, 0xA0, 0xA3, 0xA4, 0xA8, 0xA6, 0xA5,
                                                      0xA7, 0x23, 0x03, 0x03, 0x01, 0x0B};
const unsigned char SWITCH_VideoOutSelect[4] = {0x01, 0x06, 0x03, 0x06};
const unsigned char SWITCH_VideoInSelect[4] = {0x05, 0x04, 0x00, 0x02};
const unsigned char SWITCH_SDOutputAspect[3] = {0xF0, 0x20, 0x30};
const unsigned char SWITCH_SDInputAspect[2] = {0xF0, 0x10};
const unsigned char SWITCH_VideoFormatHdcpSdiOut[2] = {0, 16};
const unsigned char SWITCH_VideoFormatHdcpHdmiOut[2] = {0, 16};
const unsigned char SWITCH_VideoFormatHdcpHdmiIn[2] = {1, 17};
} // namespace SwitchProtocol

using namespace SwitchProtocol;

// ---- commands and the queue ----

void SwitchControlCommand::execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) {
    if (!mData || !control)
        return;
    LOG_EVENT(Module_SWITCH, 103,
              L"SSP ->" + CommonFunction::commandToWstring(reinterpret_cast<unsigned char*>(mData) + 9,
                                                           static_cast<int>(mDataSize) - 11),
              LOG_INFO);
    // The card library reorders the packet's bytes in place; the copy restores it for a resend.
    _MCSCommonProtocol copy;
    std::memcpy(&copy, mData, sizeof copy);
    control->SetVideoControl(mData, static_cast<int>(mDataSize));
    std::memcpy(mData, &copy, sizeof copy);
}

SwitchControlCommand* SwitchCommandMaker::createCommand(SwitchCommandType type, _MCSCommonProtocol* packet,
                                                        int length) {
    auto* c = new SwitchControlCommand;
    c->mType = type;
    c->mData = packet;
    c->mDataSize = length > 0 ? static_cast<uint32_t>(length) : 0;
    return c;
}

bool SwitchCommandInvoke::executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field) {
    if (mHold.load(std::memory_order_acquire))
        return false;
    HardwareControlCommand* front = getFront();
    if (!front)
        return true;
    if (mWait.load(std::memory_order_acquire))
        return false;
    switch (front->mType) {
    case SWITCH_COMMAND_TAKE_FINISH:
    case SWITCH_COMMAND_DELAYED:
        return false;
    case SWITCH_COMMAND_WAIT_1ST_FIELD:
        if (field) {
            mWait.store(true, std::memory_order_release);
            return false;
        }
        return true;
    case SWITCH_COMMAND_WAIT_2ND_FIELD:
        if (!field) {
            mWait.store(true, std::memory_order_release);
            return false;
        }
        return true;
    default:
        break;
    }
    if (!front->mData) {
        mWait.store(true, std::memory_order_release);
        return true;
    }
    front->execute(control);
    return front->mType != SWITCH_COMMAND_AUTO_TRANSITION;
}

void SwitchCommandInvoke::resetWaitVsyncSignal() {
    if (mWait.load(std::memory_order_acquire))
        LOG_EVENT(Module_SWITCH, 273, L"SwitchCommandInvoke::resetWaitVsyncSignal, wait once", LOG_INFO);
    mWait.store(false, std::memory_order_release);
}

// ---- the controller ----

namespace {
LazySingleton<SwitchDeviceController> gSwitch;
std::atomic<ISwitchDeviceController*> gSwitchReplacement{nullptr};

template <class Make> bool queue(SwitchCommandType type, Make make) {
    unsigned char body[30] = {};
    int n = 0;
    if (!make(body, n))
        return false;
    return SwitchDeviceController::makeCmdPackage(body, n, type);
}

int keyerOfFg(int fg) {
    return fg == 0 ? 1 : 2;
}
int keyerOfTitle(int title) {
    return title == 0 ? 3 : 4;
}
IHardwareControlThread* hwc() {
    return IHardwareControlThread::getInstance();
}
std::wstring num(int v) {
    return std::to_wstring(v);
}
} // namespace

ISwitchDeviceController* ISwitchDeviceController::getInstance() {
    if (ISwitchDeviceController* r = gSwitchReplacement.load(std::memory_order_acquire))
        return r;
    return SwitchDeviceController::getInstance();
}
void ISwitchDeviceController::cleanUp() {
    SwitchDeviceController::cleanUp();
}
void ISwitchDeviceController::setInstanceForTest(ISwitchDeviceController* replacement) {
    gSwitchReplacement.store(replacement, std::memory_order_release);
}
SwitchDeviceController* SwitchDeviceController::getInstance() {
    return gSwitch.get([] { return new SwitchDeviceController(); });
}
void SwitchDeviceController::cleanUp() {
    gSwitch.reset();
}

SwitchDeviceController::~SwitchDeviceController() {
    if (mReceiver) {
        mReceiver->unregisterReceiver();
        delete mReceiver;
    }
}

bool SwitchDeviceController::initialize() {
    if (mInitialized)
        return true;
    mInitialized = true;
    void* out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kSwitchReceiverId, &out);
    mReceiver = static_cast<ISwitchCommandReceiver*>(out);
    if (mReceiver)
        mReceiver->registerReceiver(this);
    return true;
}

bool SwitchDeviceController::makeCmdPackage(const unsigned char* body, int n, SwitchCommandType type) {
    auto* packet = new _MCSCommonProtocol();
    int length = 0;
    if (!ZQMCmdMaker::makeSwitchCmd(packet, length, body, n)) {
        delete packet;
        return false;
    }
    SwitchControlCommand* command = SwitchCommandMaker::createCommand(type, packet, length);
    if (IHardwareControlThread* t = hwc())
        t->addSwitchCommand(command);
    else
        delete command;
    return true;
}

bool SwitchDeviceController::marker(SwitchCommandType type) {
    SwitchControlCommand* command = SwitchCommandMaker::createCommand(type, nullptr, 0);
    if (IHardwareControlThread* t = hwc())
        t->addSwitchCommand(command);
    else
        delete command;
    return true;
}

bool SwitchDeviceController::registerTakeStopNotify(ITakeStopReceiver* receiver) {
    if (receiver)
        mTakeStop.store(receiver, std::memory_order_release);
    return true;
}

void SwitchDeviceController::onTakeFinish() {
    if (ITakeStopReceiver* r = mTakeStop.load(std::memory_order_acquire))
        r->takeStop();
}

bool SwitchDeviceController::selectBGXpt(int xpid, int area, bool take) {
    return queue(take ? SWITCH_COMMAND_PACKET : SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeXptCmd(b, n, 0, xpid, area); });
}
bool SwitchDeviceController::selectFGXpt(int fg, int xpid, int area) {
    const int k = keyerOfFg(fg);
    return queue(SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) {
                     return SwitchCmdMaker::makeXptFGSrcCmd(b, n, k, 14, area);
                 }) &&
           queue(SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeXptCmd(b, n, k, xpid, area); });
}
bool SwitchDeviceController::selectTitle(int title, int xpid, int area) {
    return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeXptCmd(b, n, keyerOfTitle(title), xpid, area);
    });
}
bool SwitchDeviceController::selectAux(int xpid) {
    return queue(SWITCH_COMMAND_PACKET,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeAuxXptCmd(b, n, xpid); });
}
bool SwitchDeviceController::setKeyerOn(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) {
    return queue(take ? SWITCH_COMMAND_DELAYED : SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeKeyerOnOffCmd(b, n, true, status, area);
    });
}
bool SwitchDeviceController::setKeyerOff(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) {
    return queue(take ? SWITCH_COMMAND_PACKET : SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeKeyerOnOffCmd(b, n, false, status, area);
    });
}
bool SwitchDeviceController::copyKeyer(int keyer) {
    return queue(SWITCH_COMMAND_PACKET,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeCopyKeyerCmd(b, n, keyer); });
}
bool SwitchDeviceController::setTransitionType(int keyer, int type) {
    return queue(SWITCH_COMMAND_PACKET, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeTransitionTypeCmd(b, n, keyer, type);
    });
}
bool SwitchDeviceController::setNextTransition(SWITCHER_DEVICE::tagNextTransitionStatus status) {
    return queue(SWITCH_COMMAND_PACKET, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeNextTransitionCmd(b, n, status);
    });
}
bool SwitchDeviceController::autoTransitionStart(int keyer, int rate) {
    const int half = rate / 2;
    const SwitchCommandType type =
        keyer == 0 && half != 0 ? SWITCH_COMMAND_AUTO_TRANSITION : SWITCH_COMMAND_PACKET;
    return queue(type, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeAutoTransitionCmd(b, n, keyer, half);
    });
}
bool SwitchDeviceController::setTransWipePattern(int pattern) {
    return queue(SWITCH_COMMAND_PACKET,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeWipePatternCmd(b, n, pattern); });
}
bool SwitchDeviceController::setFrameMemoryOutput(int a, int c) {
    return queue(SWITCH_COMMAND_PACKET,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeFrameMemoryCmd(b, n, a, c); });
}
bool SwitchDeviceController::setAuxAssign(int auxType) {
    return queue(SWITCH_COMMAND_PACKET,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeAuxAssignCmd(b, n, auxType); });
}
bool SwitchDeviceController::setAuxClean(int, int keyer, bool on) {
    return queue(SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeKeySetup(b, n, on, keyer); });
}
bool SwitchDeviceController::setVideoSource(int outFixed, int source) {
    return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeSwitcherOutFixedCmd(b, n, source, outFixed);
    });
}
bool SwitchDeviceController::setSystemFormat(int format) {
    return queue(SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeVideoFormatCmd(b, n, format); });
}

bool SwitchDeviceController::keyAnalog(int area, int keyer, int id, int value) {
    return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeKeyAnalogCmd(b, n, value, id, keyer, area);
    });
}

bool SwitchDeviceController::setKeyTypeIsChromakey(int area, int fg, bool on) {
    const int k = keyerOfFg(fg);
    return queue(
               SWITCH_COMMAND_NEXT_VIEW,
               [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeKeyTypeCmd(b, n, on, k, area); }) &&
           queue(SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) {
                     return SwitchCmdMaker::makeChromakeyActiveCmd(b, n, on, k, area);
                 }) &&
           queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
               return SwitchCmdMaker::makeChromakeyWindowCmd(b, n, on, k, area);
           });
}

bool SwitchDeviceController::setLOGOPosition(int logo, float x, float y, int area) {
    const int h = static_cast<int>(std::trunc((static_cast<double>(x) * 1.2 + 16) * 25));
    const int v = static_cast<int>(
        std::trunc((static_cast<double>(y) * (-1.4210526315789473) + 9) * 21.11111111111111));
    if (!queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeLogoPosition(b, n, logo, h, 0, area);
        }))
        return false;
    return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
        return SwitchCmdMaker::makeLogoPosition(b, n, logo, v, 1, area);
    });
}

bool SwitchDeviceController::setTitleInfo(int title, TitleInfo_t info, int area) {
    const int k = keyerOfTitle(title);
    const int h = static_cast<int>(std::trunc(static_cast<double>(info.fClip) / 100 * 56064 + 4096));
    const int d = static_cast<int>(std::trunc(static_cast<double>(info.fDensity) / 100 * 65535));
    const int v = static_cast<int>(std::trunc((100 + info.fGain) / 200 * 65535.0f));
    return keyAnalog(area, k, 0, h) && keyAnalog(area, k, 2, d) && keyAnalog(area, k, 1, v) &&
           queue(SWITCH_COMMAND_NEXT_VIEW,
                 [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeKeyTypeCmd(b, n, 0, k, area); });
}

bool SwitchDeviceController::setFGPropAnalogDensity(int area, int fg, float x, bool root) {
    double a = static_cast<double>(x) / 100;
    if (root)
        a = std::sqrt(a);
    return keyAnalog(area, keyerOfFg(fg), 2, static_cast<int>(std::trunc(a * 65535)));
}

bool SwitchDeviceController::setFGPropSwitch(int area, int fg, int id, bool on) {
    const int k = keyerOfFg(fg);
    auto one = [&](auto make) { return queue(SWITCH_COMMAND_NEXT_VIEW, make); };
    auto priority = [&](bool select) {
        return one([&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeKeyPriorityCmd(b, n, select, on ? 0x4B : 0x4E, 0);
        });
    };
    auto push = [&](int button) {
        return one([&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeImaproRszPushButtonCmd(b, n, on, button, k, area);
        });
    };
    switch (id) {
    case SW_CRK_IS_CC_ON:
        return one([&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeChromakeyColorCancelCmd(b, n, on, k, area);
        });
    case SW_CRK_IS_MASK_ON:
        return one(
            [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeKeyMaskCmd(b, n, on, k, area); });
    case SW_DENSITY_IS_REV_PRI:
        return priority(false) && (area != 0 || priority(true));
    case SW_IS_RESIZER_ON:
        return push(0);
    case SW_CROP_IS_ON:
        return push(1);
    case SW_BORDER_IS_ON:
        return push(2);
    case SW_TFORM_ROT_IS_ROT_V:
        return one([&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeImaproRszStatusCmd(b, n, on ? 2 : 1, k, area);
        });
    default:
        return true;
    }
}

bool SwitchDeviceController::setFGPropAnalog(int area, int fg, int id, float x) {
    const int k = keyerOfFg(fg);
    const double d = x;
    const int C = static_cast<int>(std::trunc(d / 100 * 65535));
    const int G = static_cast<int>(std::trunc((d + 100) / 200 * 65535));
    const int H = static_cast<int>(std::trunc((d - 180) / 360 * (-65535)));
    const int L = static_cast<int>(std::trunc(d / 100 * 32767));
    auto chroma = [&](int cid, int v) {
        return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeChromakeyAnalogCmd(b, n, v, cid, k, area);
        });
    };
    auto rsz = [&](int aid, int v) {
        return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeImaproRszAnalogCmd(b, n, v, aid, k, area);
        });
    };
    auto matte = [&](int mid, int v) {
        return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeImaproRszMatteCmd(b, n, v, mid, k, area);
        });
    };
    auto joy = [&](int jid, float v) {
        return queue(SWITCH_COMMAND_NEXT_VIEW, [&](unsigned char* b, int& n) {
            return SwitchCmdMaker::makeImaproRszJoystickCmd(b, n, v, jid, k, area);
        });
    };
    switch (id) {
    case AN_CRK_CLIP:
        return chroma(0, C);
    case AN_CRK_GAIN:
        return chroma(1, G);
    case AN_CRK_HUE:
        return chroma(2, H);
    case AN_CRK_DENSITY:
        return chroma(3, C);
    case AN_CRK_CC_LUM:
        return chroma(4, L);
    case AN_CRK_CC_SAT:
        return chroma(5, L);
    case AN_CRK_CC_HUE:
        return chroma(6, H);
    case AN_CRK_WIN_CROP:
        return chroma(7, C);
    case AN_CRK_WIN_ANGLE:
        return chroma(8, static_cast<int>(std::trunc(d / 180 * 65535)));
    case AN_CRK_MASK_LEFT:
        return keyAnalog(area, k, 5, G);
    case AN_CRK_MASK_RIGHT:
        return keyAnalog(area, k, 6, G);
    case AN_CRK_MASK_TOP:
        return keyAnalog(area, k, 3, G);
    case AN_CRK_MASK_BOTTOM:
        return keyAnalog(area, k, 4, G);
    case AN_CROP_LEFT:
        return rsz(0, static_cast<int>(std::trunc(d / 100 * 16383)));
    case AN_CROP_RIGHT:
        return rsz(1, static_cast<int>(std::trunc(d / 100 * 16383)));
    case AN_CROP_TOP:
        return rsz(2, static_cast<int>(std::trunc(d / 100 * 9215)));
    case AN_CROP_BOTTOM:
        return rsz(3, static_cast<int>(std::trunc(d / 100 * 9215)));
    case AN_BORDER_WIDTH: {
        const float w = static_cast<float>(d / 100 * 16383 * 64);
        const float h = static_cast<float>(d / 100 * 9215 * 64);
        return rsz(4, static_cast<int>(std::trunc(w / 960))) && rsz(5, static_cast<int>(std::trunc(h / 540)));
    }
    case AN_BORDER_LUM:
        return matte(0, L);
    case AN_BORDER_SAT:
        return matte(1, L);
    case AN_BORDER_HUE:
        return matte(2, H);
    case AN_TFORM_SIZE:
        return joy(0, x / 100);
    case AN_TFORM_POS_X:
        return joy(1, x);
    case AN_TFORM_POS_Y:
        return joy(2, x);
    case AN_TFORM_ROT_ANGLE:
        return joy(3, x / 360) && joy(4, x / 360);
    default:
        return true;
    }
}

bool SwitchDeviceController::setOnInitialize() {
    bool ok =
        queue(SWITCH_COMMAND_NEXT_VIEW,
              [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeXptFGSrcCmd(b, n, 1, 14, 1); }) &&
        queue(SWITCH_COMMAND_NEXT_VIEW,
              [&](unsigned char* b, int& n) { return SwitchCmdMaker::makeXptFGSrcCmd(b, n, 2, 14, 1); });
    return ok && setFGPropSwitch(1, 0, SW_IS_RESIZER_ON, true) &&
           setFGPropSwitch(1, 1, SW_IS_RESIZER_ON, true) &&
           setFGPropSwitch(1, 0, SW_TFORM_ROT_IS_ROT_V, false) &&
           setFGPropSwitch(1, 1, SW_TFORM_ROT_IS_ROT_V, false);
}

// ---- configuration through the hardware control thread ----

bool SwitchDeviceController::setOutputVideoFormat(int output, int format, int rate) {
    LOG_EVENT(Module_SWITCH, 200,
              L"SwitchDeviceController::setOutputVideoFormat Enter, emSystemOutputType: " + num(output) +
                  L", videoFormat = " + num(format) + L", formatHz = " + num(rate),
              LOG_INFO);
    if (output == 3)
        return false;
    int videoId, selectId;
    if (rate != 0 && output == 2) {
        videoId = at(SWITCH_VideoFormatOutLowId, format);
        selectId = 3;
    } else {
        videoId = at(rate != 0 ? SWITCH_VideoFormatLowId : SWITCH_VideoFormatHighId, format);
        selectId = at(SWITCH_VideoOutSelect, output);
    }
    if (videoId < 0 || selectId < 0)
        return false;
    if (IHardwareControlThread* t = hwc())
        t->configVideoFormatOut(videoId, selectId, 0);
    return true;
}

bool SwitchDeviceController::setInputVideoFormat(int input, int connector, int format, int rate) {
    LOG_EVENT(Module_SWITCH, 200,
              L"SwitchDeviceController::setInputVideoFormat Enter, SystemConnector: " + num(connector) +
                  L", videoFormat = " + num(format) + L", formatHz = " + num(rate),
              LOG_INFO);
    const int s = at(SWITCH_VideoInSelect, connector);
    const int videoId = at(rate ? SWITCH_VideoFormatLowId : SWITCH_VideoFormatHighId, format);
    if (s < 0 || videoId < 0)
        return false;
    int flag;
    if (input == 4)
        flag = 0;
    else if (input == 5)
        flag = 1;
    else
        flag = (s == 4 || s == 5) ? 0 : 1;
    if (IHardwareControlThread* t = hwc())
        t->configVideoFormatIn(videoId, s, flag, input);
    return true;
}

bool SwitchDeviceController::setSDOutputAspect(int aspect) {
    LOG_EVENT(Module_SWITCH, 200,
              L"SwitchDeviceController::setSDOutputAspect Enter, sdOutputAspect: " + num(aspect), LOG_INFO);
    const int a = at(SWITCH_SDOutputAspect, aspect);
    if (a < 0)
        return false;
    if (IHardwareControlThread* t = hwc())
        t->configResizeModeOutput(a, 0, 0, 16, -1);
    return true;
}

bool SwitchDeviceController::setSDInputAspect(int input, int aspect) {
    LOG_EVENT(Module_SWITCH, 200,
              L"SwitchDeviceController::setSDInputAspect Enter, sdInputAspect: " + num(aspect), LOG_INFO);
    const int a = at(SWITCH_SDInputAspect, aspect);
    if (a < 0)
        return false;
    if (IHardwareControlThread* t = hwc())
        t->configResizeModeInput(input, a, 0, 0, 16, -1);
    return true;
}

bool SwitchDeviceController::setSystemHdcp(int hdcp) {
    LOG_EVENT(Module_SWITCH, 200, L"SwitchDeviceController::setSystemHdcp Enter, emParameter: " + num(hdcp),
              LOG_INFO);
    if (hdcp == 1 && !mHdcpConfigured.exchange(true)) {
        if (IHardwareControlThread* t = hwc())
            t->configVideoFormatHdcp(1);
    }
    return true;
}

bool SwitchDeviceController::setEmbeddedAudioChannel(int input, int audio, int) {
    LOG_EVENT(Module_SWITCH, 200,
              L"SwitchDeviceController::setEmbeddedAudioChannel Enter, audioChannel = " + num(audio),
              LOG_INFO);
    if (audio != 0 && audio != 1)
        return true;
    if (IHardwareControlThread* t = hwc())
        t->configVideoAudioChannel(input, audio == 0 ? 0x01 : 0x11);
    return true;
}

bool SwitchDeviceController::setKRBBoardFormat(int format) {
    if (IHardwareControlThread* t = hwc())
        t->setKRBSystemFormat(format != 0 ? 3 : 2);
    return true;
}

bool SwitchDeviceController::setAudioSource(int output, int source, int) {
    if (source != 0 && source != 1)
        return false;
    auto audio = [&](int type, int value) {
        unsigned char body[30] = {};
        int n = 0;
        if (!AudioCmdMaker::makeAudioSourceCmd(body, n, type, value))
            return false;
        return AudioDeviceController::makeCmdPackage(AUDIO_COMMAND_PACKET, body, n);
    };
    if (!audio(2 * output, source == 0 ? 13 : 15))
        return false;
    return audio(2 * output + 1, source == 0 ? 14 : 16);
}
