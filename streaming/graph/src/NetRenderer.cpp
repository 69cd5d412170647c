/*
 * Receives media samples on input pins, queues private copies and writes them to network streams
 * from one video and one audio thread. Receive filters a sample, adjusts its time and queues the
 * copy; the renderer's thread loop calls SendSample, which takes the oldest copy and passes it to
 * sendPacket. Each pin's BaseSender holds the engine stream and the segment clock, and
 * UpdateSender replaces it when the configuration has changed. A flag shared by the pins holds
 * audio back until video has started a segment. The renderer owns the threads, the run state and
 * the network settings the senders are built from.
 */
#include <streaming_graph/NetRenderer.h>

#include <streaming_capture/StreamingHelper.h>
#include <streaming_control/BaseSender.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A video pin takes only samples with this id and an audio pin only those with the next one.
// Receive drops others but answers MC_OK, so the upstream side sees no error.
constexpr uint32_t kInfoVideo = 0xF0001;
constexpr uint32_t kInfoAudio = 0xF0002;

// The renderer's own copy of a received sample: the buffer field is its read position.
class NetSampleCopy : public IMCMediaSample {
public:
    // With null data the copy is empty and its length is 0, whatever length was passed; the length
    // is taken from the bytes really stored.
    NetSampleCopy(const uint8_t* data, uint32_t length, int64_t time, uint32_t type, uint32_t infoId)
        : mBytes(data ? data : nullptr, data ? data + length : nullptr) {
        mProps.data = mBytes.empty() ? nullptr : mBytes.data();
        mProps.buffer = mProps.data;
        mProps.length = static_cast<uint32_t>(mBytes.size());
        mProps.time = time;
        mProps.type = type;
        mProps.infoId = infoId;
    }
    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    int Release() override {
        const int left = mRefCount.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }
    MCRESULT GetInterface(const _MCGUID*, void**) override { return MC_E_NOTIMPL; }
    MCRESULT GetDataPointer(uint8_t*& data, uint32_t& length) override {
        data = mProps.data;
        length = mProps.length;
        return MC_OK;
    }
    uint32_t GetSampleType() override { return mProps.type; }
    MCRESULT GetSampleProps(MCSampleProps*& props) override {
        props = &mProps;
        return MC_OK;
    }
    int GetRefCount() override { return mRefCount.load(); }

private:
    ~NetSampleCopy() override = default;
    // Starts at 1, the creator's reference. Receive hands it on with the queue entry, and whoever
    // pops the entry releases it.
    std::atomic<int> mRefCount{1};
    std::vector<uint8_t> mBytes;
    MCSampleProps mProps;
};

// Segment time plus sample time; an unset segment (the largest value) counts as 0.
int64_t streamTime(int64_t segment, int64_t time) {
    // Adding to the unset value would overflow, hence the test. A segment at 5000 and a sample at
    // 40 give 5040; an unset segment gives 40.
    return segment == INT64_MAX ? time : segment + time;
}

// Accepts exactly the size of T and leaves out untouched on failure. Copying the bytes means data
// needs no particular alignment.
template <class T> bool readValue(const void* data, unsigned size, T& out) {
    if (!data || size != sizeof(T))
        return false;
    std::memcpy(&out, data, sizeof(T));
    return true;
}

} // namespace

// Set by a video pin at its start of segment and consumed by an audio pin. Being static, it is
// shared by every renderer in the process and outlives a single run, which is why Run, Stop and
// the pin's Reset all clear it.
std::atomic<bool> NetRendererPin::mbNewVideoSegment{false};

// ---- pin ----

NetRendererPin::NetRendererPin(NetRenderer* renderer, const _tagMT& mt)
    : BaseInPin(renderer, mt), mRenderer(renderer) {
    for (int32_t sub : {2, 1, 3, 4, 5, 6, 7, 8, 9})
        addAcceptType(makeMediaType(1, sub));
    for (int32_t sub : {16, 17, 18, 19, 20, 21, 24, 22, 23, 25, 26})
        addAcceptType(makeMediaType(2, sub));
    for (int32_t sub : {10, 11, 12, 14, 15})
        addAcceptType(makeMediaType(3, sub));
}

NetRendererPin::~NetRendererPin() {
    // Drops the sender, then releases the queued copies, which the list would not do on its own.
    cleanUp();
    discardAll();
}

std::shared_ptr<BaseSender> NetRendererPin::sender() {
    std::lock_guard<std::mutex> lock(mSenderLock);
    // Returns a shared copy, so the caller can go on using the sender unlocked while UpdateSender
    // or cleanUp replaces the pin's own pointer.
    return mSender;
}

size_t NetRendererPin::queuedSamples() {
    std::lock_guard<std::mutex> lock(mListLock);
    return mNetBuffer.size();
}

void NetRendererPin::discardAll() {
    std::lock_guard<std::mutex> lock(mListLock);
    // Releases each entry as it is popped, since the list's clear would only forget the pointers.
    // The null returned by an empty list ends the loop.
    while (IMCMediaSample* s = mNetBuffer.pop_front())
        s->Release();
}

// Taking and dropping the mutex before the notification matters: SendSample tests the queue and
// starts waiting under that mutex, so a wake-up cannot fall between the two and be lost.
void NetRendererPin::wake() {
    { std::lock_guard<std::mutex> lock(mWakeMutex); }
    mWakeCondition.notify_all();
}

double NetRendererPin::GetRate() {
    return mRenderer ? mRenderer->GetRate() : 1.0;
}

MCRESULT NetRendererPin::SetRate(double rate) {
    return mRenderer ? mRenderer->SetRate(rate) : MC_E_FAIL;
}

MCRESULT NetRendererPin::CompleteConnect(IMCConnection* connection) {
    const MCRESULT r = BaseInPin::CompleteConnect(connection);
    if (r != MC_OK)
        return r;
    // Set once the base class has accepted the connection, because the limit depends on the media
    // type.
    mNetBuffer.setLimitedSize(isVideo() ? kVideoNetBuffer : kOtherNetBuffer);
    if (mRenderer)
        mRenderer->OnCompleteConnect(this);
    // The pin is counted as connected before the sender is built, so a failure here has to take
    // the count back.
    const MCRESULT sender = UpdateSender();
    // A refused connection is no connected pin: counted, it could never end, and the graph would
    // never hear that every pin has.
    if (sender != MC_OK && mRenderer)
        mRenderer->OnConnectRefused(this);
    return sender;
}

MCRESULT NetRendererPin::UpdateSender() {
    if (!mRenderer)
        return MC_E_FAIL;
    // Only streaming mode 0 uses the engine; in other modes the senders are created with a null
    // one.
    NS::INetRendererEngine* engine = mRenderer->streamingMode() == 0 ? mRenderer->engine() : nullptr;
    // The cached bytes describe the stream in use so far; clearing them makes getParam ask the
    // stream again.
    mPublicRtpInfo.reset();
    if (mbConfigChanged.load()) {
        std::vector<uint8_t> config;
        {
            std::lock_guard<std::mutex> lock(mListLock);
            // The oldest queued sample supplies the configuration bytes for a video sender, which
            // is why Receive queues its copy before calling here. The bytes are copied under the
            // lock because the sending thread may pop and free the sample afterwards. An empty
            // queue gives no configuration.
            if (IMCMediaSample* front = mNetBuffer.front()) {
                uint8_t* data = nullptr;
                uint32_t length = 0;
                front->GetDataPointer(data, length);
                if (data && length)
                    config.assign(data, data + length);
            }
        }
        // Stands for an unset segment, which streamTime counts as 0.
        int64_t segmentTime = INT64_MAX;
        int64_t wallClock = BaseSender::now();
        {
            std::lock_guard<std::mutex> lock(mSenderLock);
            if (mSender) {
                // Segment and wall clock move from the old sender to the new one, so a rebuild
                // does not restart the timeline. The old sender is let go before its successor
                // exists; if creation fails, the pin has no sender and the change flag stays set
                // for the next attempt.
                segmentTime = mSender->GetNewSegmentTime();
                wallClock = mSender->GetWallClockTime();
                mSender.reset();
            }
        }
        const _tagMT mt = getMediaType();
        BaseSender* created;
        if (mt.majorType == MT_MAJOR_VIDEO)
            created = VideoSender::CreateInstance(
                engine, mt, mRenderer->streamingProtocol(), mRenderer->streamingMode(),
                config.empty() ? nullptr : config.data(), static_cast<unsigned>(config.size()));
        else if (mt.majorType == MT_MAJOR_AUDIO)
            created = AudioSender::CreateInstance(engine, mt, mRenderer->streamingProtocol(),
                                                  mRenderer->streamingMode(), nullptr, 0);
        else
            return MC_E_INVALIDARG;
        if (!created)
            return MC_E_FAIL;
        std::shared_ptr<BaseSender> fresh(created);
        if (NS::IDataSender* stream = fresh->engineStream())
            stream->Start();
        fresh->OnNewSegment(static_cast<long>(segmentTime), static_cast<long>(wallClock));
        fresh->SetBufferingTime(mRenderer->bufferingTime());
        if (mRenderer->streamingMode() == 0 && fresh->engineStream()) {
            if (NS::IUniversalDataSender* consumer = mRenderer->rtmpConsumer()) {
                consumer->SetStreamMetadata(fresh->GetRtmpMetadata());
                fresh->engineStream()->RegisterConsumer(consumer);
                // rtmpConsumer returned its own reference, which is given back here once the
                // registration is done.
                consumer->Release();
            }
        }
        std::string origin, connectionAddress;
        bool rtcp = true;
        int mtu = 1500, ttl = 64;
        mRenderer->networkParams(origin, connectionAddress, rtcp, mtu, ttl);
        // An address set on this pin takes precedence over the renderer's common one.
        const std::string destination = mDestAddress.empty() ? connectionAddress : mDestAddress;
        fresh->SetNetworkParams(origin.c_str(), mSrcPort, destination.c_str(), mDestPort, rtcp, mtu, ttl, 0);
        std::lock_guard<std::mutex> lock(mSenderLock);
        // Published only when fully set up, so other threads see no sender at all or a finished
        // one.
        mSender = std::move(fresh);
    }
    // Normally clears the flag. With sticky reconfiguration it stays set, and every later call
    // builds a new sender.
    mbConfigChanged.store(mbStickyReconfiguration.load());
    return MC_OK;
}

void NetRendererPin::OnNewSegment(int64_t segmentTime, int64_t wallClock) {
    if (std::shared_ptr<BaseSender> s = sender())
        s->OnNewSegment(static_cast<long>(segmentTime), static_cast<long>(wallClock));
}

void NetRendererPin::cleanUp() {
    std::lock_guard<std::mutex> lock(mSenderLock);
    // Drops only the pin's share: a packet being written holds a copy of the pointer, so the
    // sender lives until that write ends.
    mSender.reset();
}

void NetRendererPin::setBufferingTime(unsigned ms) {
    if (std::shared_ptr<BaseSender> s = sender())
        s->SetBufferingTime(ms);
}

MCRESULT NetRendererPin::configChanged() {
    std::lock_guard<std::mutex> lock(mListLock);
    // Only marks the change; the sender is rebuilt at the next UpdateSender.
    mbConfigChanged.store(true);
    return MC_OK;
}

// Reports the bytes since the previous call, as reading sets the count back to 0. With a null out
// the count is discarded.
int NetRendererPin::getTotalVideoBytes(uint64_t* out) {
    std::lock_guard<std::mutex> lock(mListLock);
    if (out)
        *out = mTotalVideoBytes;
    mTotalVideoBytes = 0;
    return 0;
}

float NetRendererPin::getNetBufferUseRate() {
    return mNetBuffer.getLimitedSize() == 0 ? 0.0f : mNetBuffer.getUseRate();
}

int NetRendererPin::getNetBufferUsedSize() {
    return static_cast<int>(mNetBuffer.getUsedSize());
}

void NetRendererPin::clearSampleList() {
    discardAll();
}

MCRESULT NetRendererPin::Receive(IMCMediaSample* sample) {
    // Held for the whole call, so changeState cannot stop or freeze the sender in the middle of a
    // sample and two samples cannot be queued at once.
    std::lock_guard<std::mutex> state(mStateLock);
    MCSampleProps* props = nullptr;
    if (!sample || sample->GetSampleProps(props) != MC_OK || !props)
        return MC_E_POINTER;
    const bool video = isVideo(), audio = isAudio();
    if ((video && props->infoId != kInfoVideo) || (audio && props->infoId != kInfoAudio))
        return MC_OK;
    const MCRESULT base = BaseInPin::Receive(sample);
    // Only negative results are errors; a positive one lets the sample through.
    if (base < 0) {
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s Error\n", "Receive");
        return base;
    }
    if (IsFlushing())
        return MC_OK;
    // An empty sample of the marker type announces a new segment. It is handled here and never
    // queued.
    if (props->length == 0 && props->type == SAMPLE_TYPE_MARKER) {
        LOG_EVENT(6, kStreamingComponentModule, 201,
                  "NetRendererPin: %s start of segment at %lld, audio phase %d\n", video ? "video" : "audio",
                  static_cast<long long>(props->time), mAudioPhase.load());
        if (mRenderer)
            mRenderer->OnNewSegment(props->time);
        if (video) {
            // Lets an audio pin in phase 0 start with the next sample that has data.
            mbNewVideoSegment.store(true);
            mAudioPhase.store(0);
        } else if (audio && mAudioPhase.load() != 0) {
            // Audio that was already running and gets its own start of segment goes to phase 3,
            // where sample times pass unchanged. The video flag is taken back as no longer needed.
            mAudioPhase.store(3);
            mbNewVideoSegment.store(false);
        }
        // An audio start of segment while the audio still waits for the video's (the capture's sound
        // encoder starting after the live line joined it) changes nothing: the sound keeps waiting for
        // the first picture and then starts at 0 with it, never running ahead of the pictures on its
        // own clock.
        return MC_OK;
    }
    int64_t time = props->time;
    if (audio) {
        MCRESULT r = MC_OK;
        // Phase 0 refuses audio until video has started, phase 1 makes the next sample time 0,
        // phase 2 counts from that sample, and phase 3 leaves times alone. If the sample at 1000
        // ends phase 0, those at 1020 and 1040 are queued with times 0 and 20.
        switch (mAudioPhase.load()) {
        case 0:
            if (mbNewVideoSegment.load() && props->length != 0 && props->type != SAMPLE_TYPE_MARKER) {
                // The first audio after the video's start of segment starts the segment of every
                // pin now; it is not sent itself.
                if (mRenderer)
                    mRenderer->OnNewSegment(0);
                mbNewVideoSegment.store(false);
                mAudioPhase.store(1);
            }
            // Applies to the sample that ends phase 0 as well: the caller gets a failure for it
            // and nothing is queued.
            r = MC_E_FAIL;
            break;
        case 1:
            mFirstAudioTime = time;
            time = 0;
            if (std::shared_ptr<BaseSender> s = sender()) {
                s->mpPayloadConfig = mFormatBuffer;
                s->mPayloadConfigSize = getMediaType().formatLength;
            }
            mAudioPhase.store(2);
            break;
        case 2:
            time -= mFirstAudioTime;
            break;
        default:
            break;
        }
        if (r < 0)
            return r;
    }
    if (mbDiscontinuity.load() || mbConfigPending.load()) {
        if (std::shared_ptr<BaseSender> s = sender()) {
            // The sender judges lateness on the segment's timeline, so the segment time is added
            // to the adjusted sample time first.
            const int64_t at = streamTime(s->GetNewSegmentTime(), time);
            // A late first sound sample is skipped (one, not every sample until one is on time). A
            // picture never is: the first after a start is the key picture every viewer starts from,
            // and each later one is predicted from the one before, so a dropped picture left the stream
            // without a picture to show until the encoder's next key picture, seconds of sound later
            // (a loaded machine's live line whose first picture came a few milliseconds late).
            if (audio && mAudioPhase.load() != 2 && !mbLateSampleSkipped &&
                s->IsPacketLate(static_cast<long>(at))) {
                LOG("NetRendererPin-%s: Skip late initial sample relative=%lld abs=%lld\n", s->mName,
                    static_cast<long long>(time), static_cast<long long>(at));
                // The next sample passes even if it is late too. Phases 0 and 1 never get as far
                // as this test, so in practice only audio in phase 3 can be skipped.
                mbLateSampleSkipped = true;
                return MC_E_FAIL;
            }
            const uint32_t media = s->GetMediaType(), stream = s->GetStreamType();
            if ((media == 1 && stream == 96) || (media == 2 && stream == 119) || (media == 0 && stream == 99))
                s->AppendConfigToPayload(static_cast<long>(at));
            // Reached only when there is a sender; without one the configuration stays pending for
            // a later sample.
            mbConfigPending.store(false);
            mbLateSampleSkipped = false;
        }
    }
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(mListLock);
        // The copy carries the adjusted time rather than the sample's own. If the allocation
        // fails, the sample is lost and the call goes on.
        auto* copy =
            new (std::nothrow) NetSampleCopy(props->data, props->length, time, props->type, props->infoId);
        if (copy) {
            const uint32_t limit = mNetBuffer.getLimitedSize();
            // Repeats the list's own limit test, because push_back drops an oversized entry
            // silently and the copy would then never be released. The lock spans test and push.
            // With a limit of 1000 and 900 in use, a 200-byte sample is dropped.
            if (limit != 0 && static_cast<uint64_t>(mNetBuffer.getUsedSize()) + props->length > limit) {
                copy->Release();
            } else {
                mNetBuffer.push_back(copy);
                queued = true;
            }
        }
    }
    MCRESULT result = MC_OK;
    if (mbDiscontinuity.load()) {
        // Runs after the queueing so that the new sender can read its configuration from the
        // queue. On failure the discontinuity stays raised and the next sample tries again.
        if (UpdateSender() != MC_OK) {
            if (mRenderer)
                mRenderer->OnEOS(this);
            if (queued) {
                std::lock_guard<std::mutex> lock(mListLock);
                // Takes back the copy queued above. The state lock keeps other Receive calls out
                // and the sending thread pops from the front, so the last entry is this copy, or
                // the queue is already empty.
                if (IMCMediaSample* newest = mNetBuffer.pop_back())
                    newest->Release();
            }
            result = MC_E_FAIL;
        } else {
            mbDiscontinuity.store(false);
        }
    }
    { std::lock_guard<std::mutex> lock(mWakeMutex); }
    mWakeCondition.notify_all();
    return result;
}

// Sends at most one sample. An empty queue gives MC_OK, because any other result ends the calling
// thread's loop.
MCRESULT NetRendererPin::SendSample() {
    IMCMediaSample* sample = nullptr;
    {
        std::unique_lock<std::mutex> lock(mWakeMutex);
        if (mNetBuffer.empty()) {
            // Waits one second at most, so the thread regularly returns to its loop and notices a
            // stop or a pause.
            mWakeCondition.wait_for(lock, std::chrono::seconds(1));
            if (mNetBuffer.empty())
                return MC_OK;
        }
    }
    {
        // Taken off the buffer first: a clear of the buffer meanwhile cannot free it.
        std::lock_guard<std::mutex> lock(mListLock);
        sample = mNetBuffer.pop_front();
    }
    if (!sample)
        return MC_OK;
    MCSampleProps* props = nullptr;
    sample->GetSampleProps(props);
    MCRESULT r = MC_OK;
    // Entries of other types, or without bytes, are released without being sent.
    if (props && props->length && props->buffer && props->type == SAMPLE_TYPE_DATA) {
        uint32_t skip = 0;
        if (isVideo()) {
            std::lock_guard<std::mutex> lock(mListLock);
            mTotalVideoBytes += props->length;
            // The first 32 bytes of a video sample are not written, though they do count in the
            // byte total: a 200-byte sample adds 200 and sends 168.
            skip = 32;
        }
        r = sendPacket(props, skip);
    }
    sample->Release();
    return r;
}

MCRESULT NetRendererPin::sendPacket(MCSampleProps* props, uint32_t skip) {
    // Nothing is left after the skipped part, which counts as success so that the sending thread
    // goes on.
    if (skip >= props->length)
        return MC_OK;
    props->buffer = props->data + skip;
    const bool audio = isAudio();
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    // One sender is held for the whole sample, so a replacement meanwhile cannot free it between
    // two partial writes.
    std::shared_ptr<BaseSender> s = sender();
    while (true) {
        // Shrinks as the read position advances: with 168 bytes to send and 100 taken by the first
        // write, the next pass offers 68.
        const uint32_t remaining = static_cast<uint32_t>(props->data + props->length - props->buffer);
        if (monitor)
            monitor->onSendPacketLockChanged(audio, true);
        if (monitor && monitor->getStoppingLiveStatus()) {
            // The monitor was told that a write is starting, so this early exit has to tell it the
            // opposite, as the normal path does after the write.
            monitor->onSendPacketLockChanged(audio, false);
            return MC_OK;
        }
        // The result when there is no stream to write to. As taken stays 0, the loop cannot go
        // round again.
        int code = NS::kWriteDropped;
        unsigned taken = 0;
        if (s && s->engineStream())
            code = s->engineStream()->Write(props->buffer, remaining, &taken,
                                            streamTime(s->GetNewSegmentTime(), props->time),
                                            NS::kWriteMediaUnit);
        if (monitor) {
            monitor->onSendPacketLockChanged(audio, false);
            monitor->heartBeat(L"NetRenderer");
        }
        // Bounded so that a count larger than what was offered cannot move the position past the
        // end of the sample.
        props->buffer += std::min(taken, remaining);
        if (code > 2) {
            LOG_EVENT(6, kStreamingComponentModule, 310, "%s, MC sendPacket()  IS_CRITICAL_NET_ERROR :%d\n",
                      "sendPacket", code);
            // The exchange lets only the first failure reach the monitor; Reset re-arms it.
            if (!mbNetworkFailureReported.exchange(true) && monitor)
                monitor->onError(ERROR_SENDER_LIVE, E_ERROR_NETWORK_DISCONNECTED);
            // This failure travels through SendSample and ends the sending thread; a later Run
            // starts a new one.
            return MC_E_FAIL;
        }
        // Gives up the rest of this sample but counts as success, so the thread carries on with
        // the next.
        if (code == 2)
            return MC_OK;
        // A write that took nothing would repeat for ever.
        if (taken == 0 || props->buffer >= props->data + props->length || IsFlushing())
            return MC_OK;
    }
}

MCRESULT NetRendererPin::changeState(_tagComponentState state) {
    // Waits for a Receive in progress, so the sender does not change state in the middle of a
    // sample.
    std::lock_guard<std::mutex> lock(mStateLock);
    std::shared_ptr<BaseSender> s = sender();
    if (!s)
        return MC_OK;
    switch (state) {
    case COMPONENT_STATE_RUNNING:
        s->FreezeClock(false);
        break;
    case COMPONENT_STATE_PAUSED:
        s->FreezeClock(true);
        break;
    case COMPONENT_STATE_STOPPED:
        if (NS::IDataSender* stream = s->engineStream()) {
            stream->Stop();
            stream->Finish();
        }
        // When the last sample was of type one the sender is left as it is, as the pin's Reset
        // still sends what is queued in that case.
        if (!lastSampleWasTypeOne())
            s->Reset();
        break;
    }
    return MC_OK;
}

MCRESULT NetRendererPin::BeginFlush() {
    // The base class goes first, so that the flush is under way when the queue is emptied: Receive
    // and sendPacket both test IsFlushing and stop adding or writing.
    BaseInPin::BeginFlush();
    discardAll();
    if (std::shared_ptr<BaseSender> s = sender()) {
        if (NS::IDataSender* stream = s->engineStream())
            stream->Stop();
        s->Reset();
        if (NS::IDataSender* stream = s->engineStream())
            stream->Start();
    }
    // The first sample after the flush has to bring the stream's configuration again where its
    // type needs that.
    mbConfigPending.store(true);
    return MC_OK;
}

MCRESULT NetRendererPin::EndFlush() {
    return BaseInPin::EndFlush();
}

MCRESULT NetRendererPin::Reset() {
    LOG("NetRendererPin: Reset \n");
    if (lastSampleWasTypeOne()) {
        // Sends what is still queued before the stream is finished. Each turn removes one entry
        // and a failed send ends the loop; discardAll then releases whatever is left.
        while (queuedSamples() > 0)
            if (SendSample() != MC_OK)
                break;
    }
    discardAll();
    if (std::shared_ptr<BaseSender> s = sender()) {
        if (NS::IDataSender* stream = s->engineStream()) {
            stream->Stop();
            stream->Finish();
        }
        s->Reset();
    }
    {
        std::lock_guard<std::mutex> lock(mListLock);
        mTotalVideoBytes = 0;
    }
    // Audio waits for the next video start again.
    mAudioPhase.store(0);
    // A start of the video left unconsumed by a line that stopped must not release the next line's
    // sound before its first picture.
    mbNewVideoSegment.store(false);
    mbNetworkFailureReported.store(false);
    return MC_OK;
}

// A new port or address only marks the configuration as changed; it reaches the stream when
// UpdateSender next builds a sender.
MCRESULT NetRendererPin::setParam(const _MCGUID* id, const void* data, unsigned size) {
    if (!id || !data || size == 0)
        return MC_E_POINTER;
    if (*id == MCP_DestPort) {
        uint32_t port = 0;
        // Copies four bytes at most; if fewer are given, the remaining ones stay 0.
        std::memcpy(&port, data, std::min<unsigned>(size, sizeof port));
        mDestPort = port;
        mbConfigChanged.store(true);
        return MC_OK;
    }
    if (*id == MCP_DestAddress) {
        // The text may come without a terminator: copying ends at the first zero byte or after
        // size bytes.
        mDestAddress.assign(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), size));
        mbConfigChanged.store(true);
        return MC_OK;
    }
    if (*id == MCP_NumQLayers || *id == MCP_NumDLayers) {
        std::shared_ptr<BaseSender> s = sender();
        // Layers can be set only on a live stream of type 97, so the sender must already exist.
        if (!s || s->GetStreamType() != 97 || !s->engineStream())
            return MC_E_INVALIDARG;
        uint32_t count = 0;
        std::memcpy(&count, data, std::min<unsigned>(size, sizeof count));
        const bool dependency = *id == MCP_NumDLayers;
        s->engineStream()->SetLayers(dependency ? 1 : 0, count);
        if (dependency) {
            std::printf("\tDLayers Set #%d\n", static_cast<int>(count));
            if (auto* video = dynamic_cast<VideoSender*>(s.get()))
                video->PrintQualityLayersInfo(count);
        }
        return MC_OK;
    }
    return MC_E_INVALIDARG;
}

// The incoming size is not read. The buffer must hold four bytes for a port or track number and 16
// for the RTP information; size is written only on success.
MCRESULT NetRendererPin::getParam(const _MCGUID* id, void* data, unsigned& size) {
    std::shared_ptr<BaseSender> s = sender();
    if (!id || !data || !s || !s->engineStream())
        return MC_E_POINTER;
    NS::IDataSender* stream = s->engineStream();
    if (*id == MCP_DestPort || *id == MCP_SrcPort) {
        const uint32_t port = *id == MCP_DestPort ? stream->GetDestPort() : stream->GetSrcPort();
        std::memcpy(data, &port, sizeof port);
        size = sizeof port;
        return MC_OK;
    }
    if (*id == MCP_PublicRtpInfo) {
        // Asked from the stream once and then answered from the cache until UpdateSender drops it.
        if (!mPublicRtpInfo) {
            mPublicRtpInfo.reset(new uint8_t[16]());
            stream->GetPublicRtpInfo(mPublicRtpInfo.get());
        }
        std::memcpy(data, mPublicRtpInfo.get(), 16);
        size = 16;
        return MC_OK;
    }
    if (*id == MCP_TrackID) {
        IMCConnection* connection = getConnection();
        IMCPin* up = connection ? connection->getPin(PIN_DIRECTION_OUTPUT) : nullptr;
        IMCComponent* component = up ? up->getComponent() : nullptr;
        if (!IsConnected() || !component)
            return MC_E_NOTIMPL;
        // The track number is the one-based position of the connected pin among the upstream
        // component's outputs: the second output gives 2. It stays 0 if the pin is not found.
        uint32_t track = 0;
        for (unsigned i = 0; i < component->getPinCount(PIN_DIRECTION_OUTPUT); ++i) {
            IMCPin* pin = nullptr;
            if (component->getPin(i, PIN_DIRECTION_OUTPUT, pin) == MC_OK && pin == up)
                track = i + 1;
        }
        std::memcpy(data, &track, sizeof track);
        size = sizeof track;
        return MC_OK;
    }
    return MC_E_NOTIMPL;
}

// ---- renderer ----

NetRenderer::NetRenderer() {
    mClassId = CLSID_NetRenderer;
}

NetRenderer* NetRenderer::CreateInstance() {
    auto* renderer = new (std::nothrow) NetRenderer();
    if (!renderer)
        return nullptr;
    // Two pins accept a type still to be settled on connection; the third starts with an empty
    // one. Run leaves the last pin out when it counts changed configurations.
    const _tagMT wildcard = makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY, 1, 4);
    renderer->addPin(new NetRendererPin(renderer, wildcard));
    renderer->addPin(new NetRendererPin(renderer, wildcard));
    renderer->addPin(new NetRendererPin(renderer, _tagMT{}));
    return renderer;
}

NetRenderer::~NetRenderer() {
    // Stop returns at once if the component is already stopped, so the helper thread and the
    // resources are dealt with separately below.
    Stop();
    ThreadStop(true);
    Cleanup();
}

void NetRenderer::Cleanup() {
    // The sending threads use the pins and their senders, so they must end before either goes
    // away. The senders in turn are dropped before the engine they were created with is released.
    joinThreads();
    for (IMCPin* pin : mInPins)
        if (auto* p = dynamic_cast<NetRendererPin*>(pin))
            p->cleanUp();
    releasePins();
    std::lock_guard<std::mutex> lock(mParamMutex);
    if (mEngine)
        mEngine->Release();
    // Pointers are cleared after their release so that a second Cleanup, such as the destructor's
    // after SetDefaultSettings, does not release them again.
    mEngine = nullptr;
    if (mConsumer)
        mConsumer->Release();
    mConsumer = nullptr;
    if (mInterleavedSender)
        mInterleavedSender->Release();
    mInterleavedSender = nullptr;
}

MCRESULT NetRenderer::GetInterface(const _MCGUID* iid, void** out) {
    return BaseComponent::GetInterface(iid, out);
}

NS::INetRendererEngine* NetRenderer::engine() {
    std::lock_guard<std::mutex> lock(mParamMutex);
    // Created on first use and kept until Cleanup. The returned pointer carries no extra
    // reference, so callers do not release it.
    if (!mEngine)
        mEngine = NS::GetRtmpRendererInterface(0);
    return mEngine;
}

void NetRenderer::setEngineForTest(NS::INetRendererEngine* engine) {
    std::lock_guard<std::mutex> lock(mParamMutex);
    // Referenced before the old engine is released, so passing the current engine again is
    // harmless.
    if (engine)
        engine->AddRef();
    if (mEngine)
        mEngine->Release();
    mEngine = engine;
}

NS::IUniversalDataSender* NetRenderer::rtmpConsumer() {
    std::lock_guard<std::mutex> lock(mParamMutex);
    // The returned consumer carries a reference for the caller, who must release it; it thus stays
    // valid if setParam replaces it meanwhile.
    if (mConsumer)
        mConsumer->AddRef();
    return mConsumer;
}

void NetRenderer::networkParams(std::string& origin, std::string& connection, bool& rtcp, int& mtu,
                                int& ttl) {
    // All values are copied under one lock, so they belong to the same moment.
    std::lock_guard<std::mutex> lock(mParamMutex);
    origin = mOriginAddress;
    connection = mConnectionAddress;
    rtcp = mRtcpEnabled != 0;
    mtu = mMtu;
    ttl = mTtl;
}

int64_t NetRenderer::GetWallclockTime() {
    // Time since the base, scaled by the rate: base 1000, now 3000 and rate 2 give 4000.
    return static_cast<int64_t>(static_cast<double>(BaseSender::now() - mTimeBase.load()) * mRate.load());
}

MCRESULT NetRenderer::SetRate(double rate) {
    // A rate of zero or less is ignored, yet the call still succeeds.
    if (rate > 0)
        mRate.store(rate);
    return MC_OK;
}

void NetRenderer::OnCompleteConnect(IMCPin* pin) {
    if (!pin)
        return;
    // Two separate counts: the first is what fnRoutine waits on and Reset clears, the second is
    // what OnEOS compares with.
    mPinCounter.fetch_add(1);
    mConnectedPins.fetch_add(1);
}

void NetRenderer::OnConnectRefused(IMCPin* pin) {
    if (!pin)
        return;
    mPinCounter.fetch_sub(1);
    mConnectedPins.fetch_sub(1);
}

void NetRenderer::OnEOS(IMCPin*) {
    // The test for equality posts the event only on the call that reaches the number of connected
    // pins: with two pins the first end does nothing and the second posts. Pause and Stop set the
    // count back.
    if (mEosCount.fetch_add(1) + 1 == mConnectedPins.load())
        if (IMCGraphManager* graph = GetFilterGraph())
            graph->PostEvent(GRAPH_EVENT_ALL_ENDED, 0);
}

void NetRenderer::OnNewSegment(int64_t time) {
    // Read once, so that all pins start the segment against the same wall clock and stay aligned.
    const int64_t now = BaseSender::now();
    for (IMCPin* pin : mInPins)
        if (pin->IsConnected())
            if (auto* p = dynamic_cast<NetRendererPin*>(pin))
                p->OnNewSegment(time, now);
}

bool NetRenderer::IsValidParams() {
    if (mStreamingMode.load() == 0)
        return true;
    // Nothing in the system sets the SDP mode up: there is no description to check.
    std::printf("NetRender incorrect SDP.\n");
    return false;
}

int NetRenderer::fnRoutine() {
    if (mPinCounter.load() == 0)
        return 0;
    // Waits while pins are counted, but for no more than 31 turns of 100 ms, about 3.1 seconds. It
    // ends sooner if the count drops to 0 or an exit is requested.
    for (int step = 0; step < 31 && mPinCounter.load() != 0; ++step) {
        if (CheckIfShouldExit())
            return 0;
        SleepMilli(100);
    }
    return 0;
}

int NetRenderer::sendingThreads() {
    return mRunningThreads.load();
}

// Body of the video and audio threads. It sends one sample per turn and ends on an exit request, a
// stopped state or a failed send, which is why Run may find a thread that has ended on its own.
void NetRenderer::sendSample(NetRendererPin* pin, std::atomic<bool>* alive) {
    mRunningThreads.fetch_add(1);
    while (true) {
        WaitForThreadToActivate();
        // Tested right after the wait, because the wait may have been ended by a stop rather than
        // a start.
        if (CheckIfShouldExit())
            break;
        const _tagComponentState state = getState();
        if (state == COMPONENT_STATE_STOPPED)
            break;
        if (state == COMPONENT_STATE_PAUSED) {
            // Held at the next turn once the pause has cleared the activation.
            SleepMilli(10);
            continue;
        }
        if (pin->SendSample() != MC_OK)
            break;
    }
    mRunningThreads.fetch_sub(1);
    // Cleared last: it tells Run that this thread has left its loop and can be joined and
    // replaced.
    alive->store(false);
}

// The caller must already have made the threads' loops end, as Stop does through the state;
// otherwise the join waits for them. The mutex keeps Run from starting a thread meanwhile.
void NetRenderer::joinThreads() {
    std::lock_guard<std::mutex> lock(mThreadMutex);
    // Wakes threads waiting for a sample, so that the join need not sit out their one-second wait.
    for (IMCPin* pin : mInPins)
        if (auto* p = dynamic_cast<NetRendererPin*>(pin))
            p->wake();
    if (mVideoThread.joinable())
        mVideoThread.join();
    if (mAudioThread.joinable())
        mAudioThread.join();
}

MCRESULT NetRenderer::Run() {
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    if (!IsValidParams()) {
        BaseComponent::changeState(COMPONENT_STATE_STOPPED);
        return MC_E_FAIL;
    }
    if (getState() == COMPONENT_STATE_STOPPED) {
        // Nothing of this start has arrived yet: a start of the pictures still marked was left by the
        // line before (one that came in while that line stopped; see Stop).
        NetRendererPin::mbNewVideoSegment.store(false);
        // The bound leaves out the last pin. Each pin with a changed configuration raises the
        // count that fnRoutine waits on.
        for (size_t i = 0; i + 1 < mInPins.size(); ++i)
            if (auto* p = dynamic_cast<NetRendererPin*>(mInPins[i]))
                if (p->configChangedFlag())
                    mPinCounter.fetch_add(1);
    }
    // Moves the base forward by the length of the pause, so the pause does not show in the clock.
    // With base 1000, a pause at 5000 and a restart at 8000, the base becomes 4000 and the clock
    // resumes at 4000, as at the pause.
    mTimeBase.fetch_add(BaseSender::now() - mLastPauseTime.load());
    MCRESULT r = BaseComponent::Run();
    const int helper = ThreadRun();
    // A helper thread that did not start is treated like a failed base start: the failure is
    // posted and no sending thread is created.
    if (r != MC_OK || helper != 0) {
        postFailure();
        if (r == MC_OK)
            r = MC_E_FAIL;
    }
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance()) {
        monitor->resetAllHeartBeat();
        monitor->setTimerRun();
    }
    if (r != MC_OK)
        return r;
    try {
        std::lock_guard<std::mutex> lock(mThreadMutex);
        for (IMCPin* pin : mInPins) {
            auto* p = dynamic_cast<NetRendererPin*>(pin);
            if (!p)
                return MC_E_FAIL;
            const int32_t major = p->getMediaType().majorType;
            const bool audio = major == MT_MAJOR_AUDIO;
            // Pins whose type is neither audio nor video get no thread.
            if (!audio && major != MT_MAJOR_VIDEO)
                continue;
            std::thread& slot = audio ? mAudioThread : mVideoThread;
            std::atomic<bool>& alive = audio ? mAudioAlive : mVideoAlive;
            // A thread held by a pause goes on by itself; one that ended (a failed network write, or a
            // pause seen between two turns) is joined and started again.
            if (slot.joinable() && alive.load())
                continue;
            // The ended thread has to be joined first, because assigning to a std::thread that is
            // still joinable terminates the program.
            if (slot.joinable())
                slot.join();
            // Set before the thread starts; if the thread set it itself, another Run could take it
            // for ended and wait to join it.
            alive.store(true);
            slot = std::thread(&NetRenderer::sendSample, this, p, &alive);
        }
    } catch (...) {
        // Thread creation reports failure by throwing; callers expect a result code.
        return MC_E_FAIL;
    }
    return MC_OK;
}

MCRESULT NetRenderer::Pause() {
    // Cleared even if the renderer is already paused, so ends counted before a pause do not add to
    // later ones.
    mEosCount.store(0);
    if (getState() == COMPONENT_STATE_PAUSED)
        return MC_OK;
    BaseComponent::Pause();
    ThreadPause();
    // Run uses this moment to take the pause out of the clock.
    mLastPauseTime.store(BaseSender::now());
    return MC_OK;
}

MCRESULT NetRenderer::Stop() {
    if (getState() == COMPONENT_STATE_STOPPED)
        return MC_OK;
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->setTimerStop();
    // The state changes before the threads are joined, since a stopped state is one of the things
    // that end their loops.
    BaseComponent::Stop();
    ThreadStop(false);
    ThreadStop(true);
    joinThreads();
    // The live line stops its renderer and drops it without a reset, so the stop forgets a start of
    // the pictures that no sound has taken up, as a reset does. Left marked, it would release the next
    // line's sound before that line's first picture: the sound would start the segment of both pins
    // on its own, the pictures' start would then restart the clock with no sound left to restart it
    // again, and pictures running behind that clock would be skipped as late while the line runs.
    NetRendererPin::mbNewVideoSegment.store(false);
    for (IMCPin* pin : mInPins)
        if (pin->IsConnected())
            if (auto* p = dynamic_cast<NetRendererPin*>(pin))
                p->raiseDiscontinuity();
    mEosCount.store(0);
    mTimeBase.store(0);
    return MC_OK;
}

MCRESULT NetRenderer::Reset() {
    // A count of zero also ends the wait in fnRoutine at its next check.
    mPinCounter.store(0);
    mTimeBase.store(0);
    return BaseComponent::Reset();
}

void NetRenderer::SetDefaultSettings() {
    // Must come before the lock, because Cleanup locks the same non-recursive mutex. It also
    // releases the pins, the engine and the consumer, so this call does more than restore texts.
    Cleanup();
    std::lock_guard<std::mutex> lock(mParamMutex);
    mOriginAddress = "127.0.0.1";
    mConnectionAddress = "234.5.5.5";
    mSessionName = L"Default session name";
    mCreatorName = L"Anonymous";
    mSdpInfo = L"Default session info";
    mUri = L"orvanta.invalid";
    mEmail = "nobody@orvanta.invalid";
    mPhone = "+0 000 000 0000";
    mBandwidth = 4000;
    mTtl = 64;
}

MCRESULT NetRenderer::setParam(const _MCGUID* id, const void* data, unsigned size) {
    if (!id)
        return MC_E_POINTER;
    // Shared by the narrow text settings: copies up to the first zero byte or size bytes, under
    // the lock that networkParams reads with.
    const auto text = [&](std::string& out) {
        if (!data || size < 1)
            return MC_E_POINTER;
        std::lock_guard<std::mutex> lock(mParamMutex);
        out.assign(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), size));
        return MC_OK;
    };
    const auto wide = [&](std::wstring& out) {
        if (!data || size < 1)
            return MC_E_POINTER;
        std::lock_guard<std::mutex> lock(mParamMutex);
        const auto* w = static_cast<const wchar_t*>(data);
        size_t n = 0;
        // Here size counts wide characters, not bytes; text without a terminator must have that
        // many.
        while (n < size && w[n])
            ++n;
        out.assign(w, n);
        return MC_OK;
    };
    if (*id == MCNR_ConnectionAddress)
        return text(mConnectionAddress);
    if (*id == MCNR_OriginAddress) {
        if (!data)
            return 1;
        // An empty origin is allowed and stored as the all-zero address; the text helper would
        // refuse it because of its size.
        if (size == 0) {
            std::lock_guard<std::mutex> lock(mParamMutex);
            mOriginAddress = "0.0.0.0";
            return MC_OK;
        }
        return text(mOriginAddress);
    }
    if (*id == MCNR_CreatorName)
        return wide(mCreatorName);
    if (*id == MCNR_SessionInfo)
        return wide(mSdpInfo);
    if (*id == MCNR_SessionName)
        return wide(mSessionName);
    if (*id == MCNR_Uri)
        return wide(mUri);
    if (*id == MCNR_EMail)
        return text(mEmail);
    if (*id == MCNR_PhoneNumber)
        return text(mPhone);
    if (*id == MCNR_Bandwidth || *id == MCNR_MaxTransferUnit || *id == MCNR_StreamingProtocol) {
        int32_t value = 0;
        // These settings are four-byte integers, and any other size is refused.
        if (!readValue(data, size, value))
            return MC_E_POINTER;
        std::lock_guard<std::mutex> lock(mParamMutex);
        if (*id == MCNR_Bandwidth)
            mBandwidth = value;
        else if (*id == MCNR_MaxTransferUnit)
            mMtu = value;
        else
            mStreamingProtocol.store(value);
        return MC_OK;
    }
    if (*id == MCNR_Ttl || *id == MCNR_EnableRTCP || *id == MCNR_ContinuousRtpOnEos) {
        // These settings are passed as a single byte.
        uint8_t value = 0;
        if (!readValue(data, size, value))
            return MC_E_POINTER;
        std::lock_guard<std::mutex> lock(mParamMutex);
        (*id == MCNR_Ttl ? mTtl : *id == MCNR_EnableRTCP ? mRtcpEnabled : mContinuousRtpOnEos) = value;
        return MC_OK;
    }
    if (*id == MCNR_NumQLayers || *id == MCNR_NumDLayers) {
        IMCPin* pin = nullptr;
        // Goes to the first input pin only, and only if its type is 1 with subtype 2. In all other
        // cases the call succeeds without effect, and the pin's own result is not passed on.
        if (getPin(0, PIN_DIRECTION_INPUT, pin) == MC_OK && pin) {
            const _tagMT mt = pin->getMediaType();
            if (mt.majorType == 1 && mt.subType == 2)
                if (auto* p = dynamic_cast<NetRendererPin*>(pin))
                    p->setParam(*id == MCNR_NumQLayers ? &MCP_NumQLayers : &MCP_NumDLayers, data, size);
        }
        return MC_OK;
    }
    if (*id == MCNR_SetStreamingMode) {
        int32_t mode = 0;
        if (!readValue(data, size, mode))
            return MC_E_POINTER;
        // Setting the current mode again must do nothing, since a real change to a non-zero mode
        // drops the pins and the engine.
        if (mode == mStreamingMode.load())
            return MC_OK;
        mStreamingMode.store(mode);
        if (mode != 0)
            SetDefaultSettings();
        else
            Reset();
        return MC_OK;
    }
    if (*id == MCNR_NetworkPinDstPort) {
        if (!data || size != 8)
            return MC_E_POINTER;
        int32_t index = 0;
        uint32_t port = 0;
        // The eight bytes are the pin index followed by the port, four bytes each.
        std::memcpy(&index, data, 4);
        std::memcpy(&port, static_cast<const uint8_t*>(data) + 4, 4);
        IMCPin* pin = nullptr;
        // A negative index is caught before the cast, which would turn it into a very large one.
        if (index < 0 || getPin(static_cast<unsigned>(index), PIN_DIRECTION_INPUT, pin) != MC_OK || !pin)
            return MC_E_POINTER;
        auto* p = dynamic_cast<NetRendererPin*>(pin);
        if (!p || p->setParam(&MCP_DestPort, &port, sizeof port) != MC_OK)
            return MC_E_POINTER;
        p->configChanged();
        // Builds the new sender at once instead of waiting for the next discontinuity, so the port
        // applies from here on.
        p->UpdateSender();
        return MC_OK;
    }
    if (*id == MCNR_InterleavedMode) {
        uint8_t value = 0;
        if (!readValue(data, size, value))
            return MC_E_POINTER;
        // Only switching the mode off has an effect: it releases the interleaved sender. Other
        // values are accepted and change nothing.
        if (value == 0) {
            std::lock_guard<std::mutex> lock(mParamMutex);
            if (mInterleavedSender)
                mInterleavedSender->Release();
            mInterleavedSender = nullptr;
        }
        return MC_OK;
    }
    if (*id == MCNR_InterleavedSender) {
        if (!data || size != 8)
            return MC_E_POINTER;
        // Here data is the object itself, not the address of a pointer to it; the size of 8 is
        // that of a pointer. The new object is referenced before the old one is released, so the
        // same object can be set again.
        auto* object = static_cast<IRefCounted*>(const_cast<void*>(data));
        object->AddRef();
        std::lock_guard<std::mutex> lock(mParamMutex);
        if (mInterleavedSender)
            mInterleavedSender->Release();
        mInterleavedSender = object;
        return MC_OK;
    }
    if (*id == MCNR_SetSDPDurationAttribute)
        return MC_OK; // no SDP object: nothing to change
    if (*id == MCNR_RtmpDataConsumer) {
        if (!data || size != 8)
            return MC_E_POINTER;
        // As above, data is the consumer itself. The reference taken here is held until the
        // consumer is replaced or Cleanup runs; senders built later pick it up in UpdateSender.
        auto* consumer = static_cast<NS::IUniversalDataSender*>(const_cast<void*>(data));
        consumer->AddRef();
        std::lock_guard<std::mutex> lock(mParamMutex);
        if (mConsumer)
            mConsumer->Release();
        mConsumer = consumer;
        return MC_OK;
    }
    if (*id == MCNR_RtmpBufferingTime) {
        uint32_t ms = 0;
        if (!readValue(data, size, ms))
            return MC_E_POINTER;
        // Stored for senders built later and then passed to those that exist now.
        mRtmpBufferingTime.store(ms);
        for (IMCPin* pin : mInPins)
            if (pin->IsConnected())
                if (auto* p = dynamic_cast<NetRendererPin*>(pin))
                    p->setBufferingTime(ms);
        return MC_OK;
    }
    return MC_E_INVALIDARG;
}

MCRESULT NetRenderer::getParam(const _MCGUID* id, void* data, unsigned& size) {
    if (!id || !data)
        return MC_E_POINTER;
    if (*id == MCNR_GetSdpDecoder)
        return MC_E_POINTER; // no SDP object
    if (*id == MCNR_NetworkPinsInfo) {
        // At least two input pins are needed for an answer, whether or not they are connected.
        if (mInPins.size() <= 1)
            return MC_E_POINTER;
        std::vector<NetworkPinInfo> entries;
        for (IMCPin* pin : mInPins) {
            auto* p = dynamic_cast<NetRendererPin*>(pin);
            if (!p || !p->IsConnected())
                continue;
            // Starts as zeros, so a value the pin cannot supply, for instance because it has no
            // stream yet, is reported as 0.
            NetworkPinInfo e{};
            unsigned n = 0;
            uint32_t value = 0;
            if (p->getParam(&MCP_TrackID, &value, n) == MC_OK)
                e.trackId = value;
            if (p->getParam(&MCP_SrcPort, &value, n) == MC_OK)
                e.sourcePort = static_cast<uint16_t>(value);
            if (p->getParam(&MCP_DestPort, &value, n) == MC_OK)
                e.destinationPort = static_cast<uint16_t>(value);
            uint8_t rtp[16] = {};
            if (p->getParam(&MCP_PublicRtpInfo, rtp, n) == MC_OK) {
                // Only the first ten of the 16 bytes are passed on: four, four and two.
                std::memcpy(&e.rtpA, rtp, 4);
                std::memcpy(&e.rtpB, rtp + 4, 4);
                std::memcpy(&e.rtpC, rtp + 8, 2);
            }
            entries.push_back(e);
        }
        // Owned by the caller: delete[] the entries, then delete the record.
        auto* record = new NetworkPinsInfo{static_cast<uint32_t>(entries.size()),
                                           new NetworkPinInfo[entries.size() + 1]};
        // The array has one entry more than the count in the record, so callers must go by the
        // count.
        std::copy(entries.begin(), entries.end(), record->pins);
        // What the caller receives is the pointer to the record, so data must have room for eight
        // bytes.
        std::memcpy(data, &record, sizeof record);
        size = 8;
        return MC_OK;
    }
    return MC_E_NOTIMPL;
}
