#include <streaming_control/BaseSender.h>

#include <streaming_capture/StreamingHelper.h>

#include <cmnfw/ILogManager.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

const char kModule[] = "StreamingController";

// A pacing sleep never lasts longer than this: a time stamp far ahead (a broken stream) would
// otherwise hold the sending thread, and with it a stop of the renderer, for as long.
constexpr int64_t kLongestNap = 1000;

std::mutex gHookMutex;
std::function<int64_t()> gClockHook;
std::function<void(int64_t)> gNapHook;

char* copyText(const char* text) {
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

} // namespace

void BaseSender::setClockForTest(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gClockHook = std::move(clock);
}

void BaseSender::setNapForTest(std::function<void(int64_t)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gNapHook = std::move(hook);
}

int64_t BaseSender::now() {
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        if (gClockHook)
            return gClockHook();
    }
    return GetCurrentTimeInMilliseconds();
}

void BaseSender::nap(int64_t ms) {
    if (ms > kLongestNap)
        ms = kLongestNap;
    std::function<void(int64_t)> hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gNapHook;
    }
    if (hook)
        hook(ms);
    else
        SleepMilli(static_cast<int>(ms));
}

BaseSender::BaseSender() = default;

BaseSender::~BaseSender() {
    if (mpSender)
        mpSender->Release();
    mpSender = nullptr;
}

int64_t BaseSender::dueTime(int64_t t) const {
    const int64_t wallClock = mWallClock.load();
    if (wallClock == kClockUnset)
        return kClockUnset;
    return wallClock + (t - mSegmentStart.load()) / 10000;
}

bool BaseSender::IsPacketLate(long timestamp) {
    const int64_t due = dueTime(timestamp);
    if (due == kClockUnset)
        return false;
    return due - now() < -5;
}

void BaseSender::OnPacketSend(bool sent, unsigned, long timestamp, unsigned) {
    if (!sent)
        return;
    const int64_t due = dueTime(timestamp);
    if (due == kClockUnset)
        return;
    const int64_t wait = due - now();
    if (wait <= 0)
        return;
    if (mStreamingMode != 0) {
        nap(wait);
        return;
    }
    // RTMP: the first buffering time of a segment goes out as fast as it comes, then packets run at
    // most the buffering time ahead of real time.
    const int64_t elapsed = (static_cast<int64_t>(timestamp) - mSegmentStart.load()) / 10000;
    const int64_t buffering = mBufferingTime.load();
    if (elapsed >= buffering && wait > buffering)
        nap(wait - buffering);
}

void BaseSender::Reset() {
    mWallClock.store(kClockUnset);
    mFrozenAt.store(kClockUnset);
}

void BaseSender::FreezeClock(bool freeze) {
    const int64_t t = now();
    if (mWallClock.load() == kClockUnset) {
        if (!freeze) {
            mWallClock.store(t);
            mFrozenAt.store(t);
        }
        return;
    }
    if (freeze) {
        mFrozenAt.store(t);
    } else {
        mWallClock.store(t + mWallClock.load() - mFrozenAt.load());
        mFrozenAt.store(mWallClock.load());
    }
}

void BaseSender::OnNewSegment(long segmentStart, long wallClock) {
    mSegmentStart.store(segmentStart);
    mWallClock.store(wallClock);
    mFrozenAt.store(wallClock);
}

int BaseSender::SetInterleavedMediaDataConsumer(NS::IUniversalDataSender* consumer) {
    if (!mpSender || mpSender->SetInterleavedConsumer(consumer) != 0)
        return static_cast<int>(MC_E_FAIL);
    return 0;
}

int BaseSender::SetNetworkParams(const char* originAddress, unsigned sourcePort, const char* destAddress,
                                 unsigned destPort, bool, int mtu, int ttl, unsigned last) {
    if (sourcePort == 0) {
        sourcePort = (NS::GetNewSessionVersion() & 0x7fff) + 0x4000;
        if (mProtocol == 0 && (sourcePort & 1))
            ++sourcePort;
    }
    NS::sSenderParams params;
    std::memset(&params, 0, sizeof params);
    params.notifier = this;
    params.payloadType = mPayloadType;
    char* origin = copyText(originAddress);
    char* destination = copyText(destAddress);
    params.originAddress = origin;
    params.destinationAddress = destination;
    params.destinationPort = destPort;
    params.sourcePort = sourcePort;
    params.transport = mProtocol == 2 ? 6 : 17;
    params.mtu = static_cast<uint32_t>(mtu);
    params.ttl = static_cast<uint32_t>(ttl);
    params.scalable = (mStreamType == 102 || mStreamType == 103 || mStreamType == 33) && mProtocol != 0;
    params.last = last;
    int result = 0;
    if (!mpSender) {
        LOG_EVENT(6, kModule, 320, "BaseSender::%s, mpSender = NULL!\n", "SetNetworkParams");
        result = static_cast<int>(MC_E_FAIL);
    } else if (mpSender->Init(&params) != NS::NwrOk) {
        LOG_EVENT(6, kModule, 310, "BaseSender::%s, call  Init(&sSenderParams) ret != NwrOk\n",
                  "SetNetworkParams");
        result = static_cast<int>(MC_E_INVALIDARG);
    }
    std::free(origin);
    std::free(destination);
    return result;
}

void BaseSender::AppendConfigToPayload(long timestamp) {
    if (!mpSender) {
        if (IsConfigShouldBeSentWithPayload())
            LOG_EVENT(6, kModule, 320, "void BaseSender::%s, NULL == mpSender\n", "AppendConfigToPayload");
        return;
    }
    if (IsConfigShouldBeSentWithPayload()) {
        const uint8_t* data = mpPayloadConfig;
        unsigned remaining = mPayloadConfigSize;
        while (remaining > 0) {
            unsigned taken = 0;
            mpSender->Write(data, remaining, &taken, timestamp, 0);
            // A data sender that takes nothing would keep this loop going for ever.
            if (taken == 0 || taken > remaining)
                break;
            data += taken;
            remaining -= taken;
        }
    }
    mpSender->Complete(NS::kCompleteConfig, mpPayloadConfig, mPayloadConfigSize);
}
