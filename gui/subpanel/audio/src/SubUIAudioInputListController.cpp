/*
 * Keeps an on/off state and a level for the embedded audio ports, together with solo, fader and
 * page state. Deal operations send a change to the proxy from the factory and then cache it, and
 * return false without a proxy. setInputListData and setInputListSliderLevel unpack raw records
 * into the same cache without sending. Changes to the name, input IDs, direct mode and tab are
 * announced by signal, and the slotGet methods answer queries with a signal carrying the cached
 * value.
 */
#include <subpanelaudio/SubUIAudioInputListController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <algorithm>
#include <cstring>

namespace {
// Sets how many ports get defaults and the most that are read from one raw record.
constexpr int kPorts = 6;
}

// Gives each of the six ports an entry at once, so a query before the first record finds the port
// on, at level 194.
SubUIAudioInputListController::SubUIAudioInputListController() {
    for (int port = 0; port < kPorts; ++port) {
        mStatus.insert(port, true);
        mLevel.insert(port, 194.0f);
    }
}

SubUIAudioInputListController::~SubUIAudioInputListController() {
    if (mClientId != -1 && mProxy)
        mProxy->unregisterCallBack(mClientId);
    mProxy = nullptr; // the factory's
}

void SubUIAudioInputListController::setSubPanelFactory(SubPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    mProxy = mFactory->createStub<IAudioInputListController>(7);
    if (mProxy)
        mProxy->registerCallBack(static_cast<IAudioInputListControllerCallBack*>(this));
}

// The flags and levels are read only as far as the raw holds them and the record's own length says:
// a short record leaves the remaining ports as they were.
void SubUIAudioInputListController::setInputListData(LAAudioDefine::_tagInputListData data) {
    // A negative dataSize counts as 0, since converting it to size_t would give a huge length.
    // With 10 entries held and a dataSize of 4, only ports 0 to 3 are updated.
    const size_t have = std::min<size_t>(data.embeddedAudioAssigned.size(),
                                         data.dataSize > 0 ? static_cast<size_t>(data.dataSize) : 0);
    const size_t n = std::min<size_t>(have, kPorts);
    for (size_t port = 0; port < n; ++port)
        setEmbeddedAudioStatus(static_cast<int>(port), data.embeddedAudioAssigned[port] != 0);
    // Solo does not depend on the length and is taken even when no port was read.
    setSOLOStatus(data.isSolo);
}

void SubUIAudioInputListController::setInputListSliderLevel(LAAudioDefine::_tagInputFaderLevel level) {
    const size_t have = std::min<size_t>(level.embeddedAudioLevel.size(),
                                         level.dataSize > 0 ? static_cast<size_t>(level.dataSize) : 0);
    // A level takes four bytes and an incomplete group is dropped: 14 bytes give 3 levels, and 24
    // or more give 6.
    const size_t n = std::min<size_t>(have / 4, kPorts);
    for (size_t port = 0; port < n; ++port) {
        const auto* b = reinterpret_cast<const unsigned char*>(level.embeddedAudioLevel.data()) + 4 * port;
        // The lowest byte comes first, whatever the byte order of the machine. Reading through
        // unsigned char keeps bytes from 0x80 up from turning negative. The bytes 2C 01 00 00 give
        // 300.
        const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        int32_t v;
        // Copies the bit pattern into a signed number, so four FF bytes become -1.
        std::memcpy(&v, &u, sizeof v);
        setEmbeddedAudioSliderLevel(static_cast<int>(port), static_cast<float>(v));
    }
}

bool SubUIAudioInputListController::dealEmbeddedAudio(int port, bool on) {
    if (!mProxy)
        return false;
    // This record takes the client ID before the port, while the one in dealFaderLevel takes the
    // port first.
    mProxy->setEmbeddedAudio({on, mClientId, port});
    setEmbeddedAudioStatus(port, on);
    return true;
}

bool SubUIAudioInputListController::dealSOLOStatus(bool on) {
    if (!mProxy)
        return false;
    mProxy->setSCENESOLO({on, mClientId});
    setSOLOStatus(on);
    return true;
}

bool SubUIAudioInputListController::dealFaderLevel(int port, float level) {
    if (!mProxy)
        return false;
    mProxy->setFaderLevel({level, port, mClientId});
    // One move updates two values: the single fader level, which is not tied to a port, and the
    // level of this port.
    setFaderLevel(level);
    setEmbeddedAudioSliderLevel(port, level);
    return true;
}

bool SubUIAudioInputListController::setEmbeddedAudioStatus(int port, bool on) {
    mStatus.insert(port, on);
    return true;
}

bool SubUIAudioInputListController::setEmbeddedAudioSliderLevel(int port, float level) {
    mLevel.insert(port, level);
    return true;
}

bool SubUIAudioInputListController::setSOLOStatus(bool on) {
    mSolo = on;
    return true;
}

bool SubUIAudioInputListController::setFaderLevel(float level) {
    mFaderLevel = level;
    return true;
}

// The signal carries no value, so a receiver must read it back from this object; storing comes
// first for that reason.
void SubUIAudioInputListController::setEmbeddedInputName(std::wstring name) {
    mName = std::move(name);
    emit signalEmbeddedName();
}

void SubUIAudioInputListController::setEmbeddedInputId(int id) {
    mEmbeddedInputId = id;
    emit signalEmbeddedInputId();
}

void SubUIAudioInputListController::setEmbeddedPGMInputId(int id) {
    mPGMInputId = id;
    emit signalEmbeddedPGMInputId();
}

void SubUIAudioInputListController::setDirectModeStatus(bool on) {
    mDirectMode = on;
    emit signalIsDirectModeStatus();
}

void SubUIAudioInputListController::setInputTabShowStatus(bool shown) {
    mTabShown = shown;
    emit signalInputTabShow();
}

// The answer travels in a second signal, so whoever asks must be connected to that one to receive
// it.
void SubUIAudioInputListController::slotGetEmbeddedAudioStatus(int32_t portNum) {
    emit signalSetEmbeddedAudioStatus(getEmbeddedAudioStatus(portNum));
}

void SubUIAudioInputListController::slotGetEmbeddedAudioLevel(int32_t portNum) {
    emit signalSetEmbeddedAudioLevel(getEmbeddedAudioSliderLevel(portNum));
}
