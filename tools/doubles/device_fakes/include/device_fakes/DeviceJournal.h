// The observation point of the back-end's control services: one ordered journal of every call made
// on the device controllers (switch, audio, camera, frame memory, utility), each line
// "<family>.<operation> <arguments>". Records print as flag strings or value lists, so a test can
// compare the exact sequence a service queued.
#pragma once

#include <payload/AudioDeviceReturn.h>
#include <payload/KeyDefine.h>
#include <svchardware/SwitchCmdMaker.h>

#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace device_fakes {

class DeviceJournal {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    // The lines of one family ("switch", "audio", ...), in order.
    std::vector<std::string> family(const std::string& name) const;
    void clear();

private:
    mutable std::mutex mLock;
    std::vector<std::string> mLines;
};

std::string journalArg(int v);
std::string journalArg(unsigned v);
std::string journalArg(bool v);
std::string journalArg(float v);
std::string journalArg(double v);
std::string journalArg(const std::string& v);
std::string journalArg(const std::wstring& v);
// Keyers in the order title 1, title 2, logo 1, logo 2, foreground 1, foreground 2.
std::string journalArg(const SWITCHER_DEVICE::tagKeyerStatus& v);
// Background, foreground 1, foreground 2, title 1, title 2, priority change.
std::string journalArg(const SWITCHER_DEVICE::tagNextTransitionStatus& v);
// Faders 1 to 5, PGM, MIX.
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagChannelOn& v);
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagChannelLevel& v);
// Channels 1 to 4.
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagPFLStatus& v);
// PGM, MIX.
std::string journalArg(const AUDIO_DEVICE_RETURN::_tagOSCOUTData& v);
std::string journalArg(const KeyDefine::TitleInfo_t& v);

template <typename T> std::string journalArg(T* p) {
    return p ? "set" : "null";
}
template <typename T, typename = std::enable_if_t<std::is_enum<T>::value>> std::string journalArg(T v) {
    return journalArg(static_cast<int>(v));
}
template <typename T, typename = std::enable_if_t<std::is_class<T>::value>, typename = void>
std::string journalArg(const T&) {
    return "{}";
}

} // namespace device_fakes
