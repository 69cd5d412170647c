// The synchronous configuration operations of the hardware control thread: video formats (with the
// HDCP-protected paths), resize modes, embedded audio, time code, versions, input-module formats and
// the frame-memory writes.
#include <svchardware/HardwareControlThread.h>

#include <svchardware/FrameMemoryDeviceController.h>
#include <svchardware/HDCPState.h>
#include <svchardware/SwitchDeviceController.h>

#include <cmnfw/ILogManager.h>
#include <svccommon/SystemUtility.h>

#include <syslog.h>

#include <ctime>
#include <thread>

using namespace SwitchProtocol;

namespace {

std::wstring num(long long v) {
    return std::to_wstring(v);
}
void logSwitch(const std::wstring& text) {
    LOG_EVENT(Module_SWITCH, 103, text, LOG_INFO);
}
void logSend(const wchar_t* prefix, int videoId, int selectId, int portNum) {
    logSwitch(prefix + num(videoId) + L" selectId: " + num(selectId) + L" portNum: " + num(portNum));
}
bool hdcpDone() {
    return HDCPStateManager::GetInstance()->mDone.load();
}

} // namespace

int HardwareControlThread::OneTimeConfigOut::configVideoFormat(
    const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video, int v, int s, int p) {
    std::lock_guard<std::mutex> lock(mutex);
    if (v == videoId && s == selectId && p == portNum) {
        logSwitch(L"HardwareControlThread::configVideoFormatOut NOP!");
        return 0;
    }
    int r = video->ConfigVideoFormat(v, s, p);
    if (r == 0) {
        videoId = v;
        selectId = s;
        portNum = p;
    }
    return r;
}

void HardwareControlThread::configVideoFormatIn(int videoId, int selectId, int portNum, int input) {
    waitThreadIsRunning();
    int result = 0;
    IHardwareSetup* setup = mSetup.load(std::memory_order_acquire);
    const int hdcp = setup ? setup->getSystemHdcp() : 0;
    if (input == 0 || input == 1) {
        if (mVideo512) {
            logSend(L"HardwareControlThread::configVideoFormatIn 512 , send videoId: ", videoId, selectId,
                    portNum);
            result = mVideo512->ConfigVideoFormat(videoId, selectId, portNum);
        }
    } else if (input == 2) {
        logSend(L"HardwareControlThread::configVideoFormatIn 511 , send videoId: ", videoId, selectId,
                portNum);
        if (mVideo511)
            result = mVideo511->ConfigVideoFormat(videoId, selectId, portNum);
    } else if (input == 3) {
        const int port = at(SWITCH_VideoFormatHdcpHdmiIn, hdcp);
        logSend(L"HardwareControlThread::configVideoFormatIn 511 , send videoId: ", videoId, selectId, port);
        if (port >= 0 && !(selectId == 2 && hdcp == 1 && !hdcpDone()) && mVideo511)
            result = mVideo511->ConfigVideoFormat(videoId, selectId, port);
    } else if (input >= 4) {
        if (mVideo510) {
            logSend(L"HardwareControlThread::configVideoFormatIn 510 , send videoId: ", videoId, selectId,
                    portNum);
            result = mVideo510->ConfigVideoFormat(videoId, selectId, portNum);
        }
    }
    logSwitch(L"HardwareControlThread::configVideoFormatIn result : " + num(result));
}

void HardwareControlThread::configVideoFormatOut(int videoId, int selectId, int portNum) {
    waitThreadIsRunning();
    IHardwareSetup* setup = mSetup.load(std::memory_order_acquire);
    const int hdcp = setup ? setup->getSystemHdcp() : 0;
    if (selectId == 3) {
        if (!mVideo511)
            return;
        const int port = at(SWITCH_VideoFormatHdcpHdmiOut, hdcp);
        logSend(L"HardwareControlThread::configVideoFormatOut 511, send videoId: ", videoId, 3, port);
        if (port < 0 || (hdcp == 1 && !hdcpDone()))
            return;
        mOut511.configVideoFormat(mVideo511, videoId, 3, port);
    } else if (selectId == 1) {
        if (!mVideo512)
            return;
        logSend(L"HardwareControlThread::configVideoFormatOut 512, send videoId: ", videoId, 1, portNum);
        mOut512.configVideoFormat(mVideo512, videoId, 1, portNum);
    } else {
        if (!mVideoFM)
            return;
        const int port = at(SWITCH_VideoFormatHdcpSdiOut, hdcp);
        logSend(L"HardwareControlThread::configVideoFormatOut Fm, send videoId: ", videoId, selectId, port);
        if (port < 0 || (selectId == 6 && hdcp == 1 && !hdcpDone()))
            return;
        mOutZqm.configVideoFormat(mVideoFM, videoId, selectId, port);
    }
}

int HardwareControlThread::hdmiOutVideoId(int output, int systemFormat) {
    IHardwareSetup* setup = mSetup.load(std::memory_order_acquire);
    if (!setup)
        return -1;
    const int f = setup->getOutPutVideoFormat(output);
    if (systemFormat == 1)
        return at(SWITCH_VideoFormatHighId, f);
    if (setup->getSystemOutputType(output) == 2)
        return at(SWITCH_VideoFormatOutLowId, f);
    return at(SWITCH_VideoFormatLowId, f);
}

void HardwareControlThread::configVideoFormatHdcpHdmiIn(int pos) {
    waitThreadIsRunning();
    mHdcpPortIndex.store(pos);
    int result = 0;
    const int port = at(SWITCH_VideoFormatHdcpHdmiIn, pos);
    if (mVideo511 && port >= 0) {
        logSend(L"HardwareControlThread::configVideoFormatHdcpHdmiIn 511 , send videoId: ", 253, 2, port);
        result = mVideo511->ConfigVideoFormat(253, 2, port);
    }
    logSwitch(L"HardwareControlThread::configVideoFormatHdcpHdmiIn result : " + num(result));
}

void HardwareControlThread::configVideoFormatHdcpHdmiOut(int pos) {
    waitThreadIsRunning();
    IHardwareSetup* setup = mSetup.load(std::memory_order_acquire);
    const int format = setup ? setup->getSystemFormat() : 0;
    int result = 0;
    const int port = at(SWITCH_VideoFormatHdcpHdmiOut, pos);
    const int videoId = hdmiOutVideoId(2, format);
    if (mVideo511 && port >= 0 && videoId >= 0) {
        logSend(L"HardwareControlThread::configVideoFormatHdcpHdmiOut 511, send videoId: ", videoId, 3, port);
        result = mVideo511->ConfigVideoFormat(videoId, 3, port);
    }
    logSwitch(L"HardwareControlThread::configVideoFormatHdcpHdmiOut result : " + num(result));
}

void HardwareControlThread::configVideoFormatHdcpZqm(int pos) {
    waitThreadIsRunning();
    IHardwareSetup* setup = mSetup.load(std::memory_order_acquire);
    const int format = setup ? setup->getSystemFormat() : 0;
    int result = 0;
    const int port = at(SWITCH_VideoFormatHdcpSdiOut, pos);
    const int videoId = hdmiOutVideoId(1, format);
    if (mVideoFM && port >= 0 && videoId >= 0) {
        logSend(L"HardwareControlThread::configVideoFormatHdcpZqm ZQM, send videoId: ", videoId, 6, port);
        result = mVideoFM->ConfigVideoFormat(videoId, 6, port);
    }
    logSwitch(L"HardwareControlThread::configVideoFormatHdcpZqm result : " + num(result));
}

void HardwareControlThread::configResizeModeInput(int input, int a, int b, int c, int d, int e) {
    waitThreadIsRunning();
    boost::shared_ptr<J4Avio::IJ4AvioVideo> v = input == 0   ? mIn512_1
                                                : input == 2 ? mIn511_1
                                                : input == 4 ? mIn510_1
                                                : input == 5 ? mIn510_2
                                                             : nullptr;
    int result = v ? v->ConfigResizeMode(a, b, c, d, e) : 0;
    logSwitch(L"HardwareControlThread::configResizeModeInput result : " + num(result));
}

void HardwareControlThread::configResizeModeOutput(int a, int b, int c, int d, int e) {
    waitThreadIsRunning();
    int result = mVideoFM ? mVideoFM->ConfigResizeMode(a, b, c, d, e) : 0;
    logSwitch(L"HardwareControlThread::configResizeMode result : " + num(result));
}

void HardwareControlThread::configVideoAudioChannel(int input, int mode) {
    waitThreadIsRunning();
    boost::shared_ptr<J4Avio::IJ4AvioVideo> v = input == 0   ? mIn512_1
                                                : input == 1 ? mIn512_2
                                                : input == 2 ? mIn511_1
                                                : input == 3 ? mIn511_2
                                                : input == 4 ? mIn510_1
                                                             : mIn510_2;
    if (v)
        v->ConfigRxMetaAudioMode(mode, 0);
}

bool HardwareControlThread::getTimeCode(cmn::timecode& tc) {
    return mSystemControl && mSystemControl->GetTimeCode(&tc) == 0;
}

bool HardwareControlThread::setTimeCode(cmn::timecode tc) {
    return mLib && mLib->SetTimeCode(tc) == 0;
}

void HardwareControlThread::setTimeCode(SystemSetupDef::tagFreeRunTimeCode t) {
    cmn::timecode tc(cmn::frame_mode(30, false, 1000));
    if (!getTimeCode(tc))
        return;
    bool valid = false;
    for (int i = 0; i < 10 && !valid; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!getTimeCode(tc))
            return;
        const cmn::timecode_mode* mode = tc.mode.mode;
        if (tc.frame != -1 && mode) {
            cmn::bcd_tc b = mode->frame_to_tc(tc.frame);
            valid = b.value != -1 && mode->is_valid_tc(b);
        }
    }
    if (!valid || !tc.mode.mode)
        return;
    const int rate = tc.mode.mode->fps;
    const cmn::timecode_mode* chosen = cmn::frame_mode::select_mode(rate, rate == 60);
    if (!chosen)
        return;
    const cmn::bcd_tc bcd(t.iHour, t.iMinute, t.iSecond, 0);
    cmn::frame_mode mode(rate, rate == 60, tc.mode.scale);
    cmn::timecode out(mode);
    out.frame = chosen->tc_to_frame(bcd);
    setTimeCode(out);
}

void HardwareControlThread::setLocalTime() {
    struct tm* now = nullptr;
    SystemUtility* u = SystemUtility::getInstance();
    if (!u || !u->getSystemTime(&now) || !now)
        return;
    SystemSetupDef::tagFreeRunTimeCode t;
    t.iHour = now->tm_hour;
    t.iMinute = now->tm_min;
    t.iSecond = now->tm_sec;
    setTimeCode(t);
}

bool HardwareControlThread::getVersion(std::vector<std::string>* list) {
    return mLib && mLib->GetVersion(list) == 0;
}

bool HardwareControlThread::getVersion2(std::vector<std::string>* list) {
    return mLib && mLib->GetVersion2(list) == 0;
}

void HardwareControlThread::setKRBSystemFormat(int format) {
    for (auto* s : {&mSystemControl510, &mSystemControl511, &mSystemControl512})
        if (*s)
            (*s)->InitialiseBoard(0, format, 1);
}

void HardwareControlThread::addSwitchFMResource(std::wstring path, int memory) {
    if (!mFmServConvData)
        return;
    unsigned char* raster = mFmServConvData->GetFmDataInHWCThread(path, mStillBuffer);
    if (!raster)
        return;
    if (mSwitchQueue)
        mSwitchQueue->waitVsyncSignal();
    if (mVideoFM) {
        LOG_EVENT(Module_SWITCH, 103,
                  L"HardwareControlThread::addSwitchFMResource , send " + path + L", ibufferID = " +
                      num(memory),
                  LOG_INFO);
        int status = 0;
        mVideoFM->SetFrameMemoryData(raster, FrameMemoryServConvData::kStillSize, &status, memory);
    }
    if (mSwitchQueue)
        mSwitchQueue->resetCommandStatus();
    mFmServConvData->ReleaseFmData(raster);
}

void HardwareControlThread::addSwitchLOGOResource(std::wstring path, int memory) {
    if (!mFmServConvData)
        return;
    unsigned char* raster = mFmServConvData->GetLogoDataInHWCThread(path, mLogoBuffer);
    if (!raster)
        return;
    if (mSwitchQueue)
        mSwitchQueue->waitVsyncSignal();
    if (mVideoFM) {
        LOG_EVENT(Module_SWITCH, 103,
                  L"HardwareControlThread::addSwitchLOGOResource , send " + path + L", ibufferID = " +
                      num(memory),
                  LOG_INFO);
        int status = 0;
        mVideoFM->SetLOGOData(raster, FrameMemoryServConvData::kLogoSize, &status, memory);
    }
    if (mSwitchQueue)
        mSwitchQueue->resetCommandStatus();
    mFmServConvData->ReleaseLogoData(raster);
}
