/*
 * Formats controller arguments as text and collects the resulting lines in one mutex-guarded list,
 * in the order they arrive. A caller builds a line from journalArg pieces and hands it to add; a
 * test later takes a copy of the list, whole or filtered by prefix. The installer at the end
 * builds five fakes around one journal, registers each with its controller interface, and clears
 * those registrations before the fakes are destroyed.
 */
#include <device_fakes/DeviceJournal.h>

#include "DeviceFakes.h"

#include <device_fakes/InstalledDeviceFakes.h>

#include <cstdio>

namespace device_fakes {

void DeviceJournal::add(std::string line) {
    std::lock_guard<std::mutex> lock(mLock);
    mLines.push_back(std::move(line));
}

// Returns a copy, so the caller can iterate without the lock while other threads go on adding
// lines.
std::vector<std::string> DeviceJournal::lines() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mLines;
}

// Takes no lock of its own, because lines() takes the same non-recursive mutex. The dot is part of
// the compared prefix, so "audio" matches "audio.x" but not "audio2.x".
std::vector<std::string> DeviceJournal::family(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& l : lines())
        if (l.compare(0, name.size() + 1, name + ".") == 0)
            out.push_back(l);
    return out;
}

void DeviceJournal::clear() {
    std::lock_guard<std::mutex> lock(mLock);
    mLines.clear();
}

std::string journalArg(int v) {
    return std::to_string(v);
}
std::string journalArg(unsigned v) {
    return std::to_string(v);
}
std::string journalArg(bool v) {
    return v ? "1" : "0";
}
// Six significant digits at most, without trailing zeros: 0.5 gives "0.5" and 1000000 gives
// "1e+06".
std::string journalArg(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
std::string journalArg(float v) {
    return journalArg(static_cast<double>(v));
}
std::string journalArg(const std::string& v) {
    return v;
}
std::string journalArg(const std::wstring& v) {
    std::string s;
    // Anything beyond ASCII becomes one question mark per wchar_t, so different non-ASCII titles
    // of equal length print alike.
    for (wchar_t c : v)
        s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

namespace {
std::string flags(std::initializer_list<bool> bits) {
    std::string s;
    for (bool b : bits)
        s += b ? '1' : '0';
    return s;
}
} // namespace

std::string journalArg(const SWITCHER_DEVICE::tagKeyerStatus& v) {
    return flags({v.bTitle1, v.bTitle2, v.bLogo1, v.bLogo2, v.bKey1, v.bKey2});
}
std::string journalArg(const SWITCHER_DEVICE::tagNextTransitionStatus& v) {
    return flags({v.flags[0], v.flags[1], v.flags[2], v.flags[3], v.flags[4], v.flags[5]});
}
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagChannelOn& v) {
    return flags({v.bFader1, v.bFader2, v.bFader3, v.bFader4, v.bFader5, v.bPGM, v.bMIX});
}
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagChannelLevel& v) {
    std::string s;
    // The comma goes in front of each value but the first, for example "1,2,3,4,5,6,7".
    for (int x : {v.iFader1, v.iFader2, v.iFader3, v.iFader4, v.iFader5, v.iPGM, v.iMIX})
        s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
}
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagPFLStatus& v) {
    return flags({v.bPFL1, v.bPFL2, v.bPFL3, v.bPFL4});
}
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagOSCOUTData& v) {
    return flags({v.bOut1, v.bOut2});
}
std::string journalArg(const KeyDefine::TitleInfo_t& v) {
    return journalArg(v.fClip) + "/" + journalArg(v.fGain) + "/" + journalArg(v.fDensity);
}

// The journal is declared before the fakes, so it is constructed before they receive it and
// destroyed after them.
InstalledDeviceFakes::InstalledDeviceFakes()
    : mSwitch(new FakeSwitchDeviceController(journal)), mAudio(new FakeAudioDeviceController(journal)),
      mUtility(new FakeUtilityDeviceController(journal)),
      mFrameMemory(new FakeFrameMemoryDeviceController(journal)),
      mCamera(new FakeCameraDevicesController(journal)) {
    ISwitchDeviceController::setInstanceForTest(mSwitch.get());
    IAudioDeviceController::setInstanceForTest(mAudio.get());
    IUtilityDeviceController::setInstanceForTest(mUtility.get());
    IFrameMemoryDeviceController::setInstanceForTest(mFrameMemory.get());
    ICameraDevicesController::setInstanceForTest(mCamera.get());
}

// This body runs before the unique_ptr members are released, so no interface is left registered
// with a deleted fake.
InstalledDeviceFakes::~InstalledDeviceFakes() {
    ISwitchDeviceController::setInstanceForTest(nullptr);
    IAudioDeviceController::setInstanceForTest(nullptr);
    IUtilityDeviceController::setInstanceForTest(nullptr);
    IFrameMemoryDeviceController::setInstanceForTest(nullptr);
    ICameraDevicesController::setInstanceForTest(nullptr);
}

} // namespace device_fakes
