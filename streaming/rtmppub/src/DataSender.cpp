// The renderer engine and its data senders: units written by the stream senders become FLV tag bodies
// for the RTMP data consumer registered with each.
#include <rtmppub/NetworkStreaming.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace MainConcept {
namespace NetworkStreaming {

namespace {

constexpr uint8_t kTagAudio = 8;
constexpr uint8_t kTagVideo = 9;

// H.264 units in either framing, each appended to out behind a 4-byte big-endian length. Lengths are
// checked against the bytes left. True when an IDR picture was among them.
bool toLengthPrefixed(const uint8_t* data, size_t size, bool lengthPrefixed, unsigned prefix,
                      std::vector<uint8_t>& out) {
    // Set by put for either framing, so it covers just the units that were appended to out.
    bool key = false;
    auto put = [&](const uint8_t* unit, size_t length) {
        if (length == 0)
            return;
        // The low five bits of a unit's first byte are its type, and 5 is an IDR slice: 0x65 gives
        // 5, while 0x41 gives 1.
        if ((unit[0] & 0x1f) == 5)
            key = true;
        const uint32_t n = static_cast<uint32_t>(length);
        const uint8_t be[4] = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
        out.insert(out.end(), be, be + 4);
        out.insert(out.end(), unit, unit + length);
    };
    if (lengthPrefixed) {
        size_t p = 0;
        // The prefix range is tested here because a prefix of 0 would never advance p, and the
        // loop would not end. A prefix outside 1 to 4 appends nothing.
        while (prefix >= 1 && prefix <= 4 && size - p >= prefix) {
            size_t length = 0;
            for (unsigned i = 0; i < prefix; ++i)
                length = (length << 8) | data[p + i];
            p += prefix;
            // A length running past the buffer ends the walk: the units before it stay in out, the
            // cut one is left out.
            if (length > size - p)
                break;
            put(data + p, length);
            p += length;
        }
        return key;
    }
    // Start codes 00 00 01 (a leading zero byte of a 4-byte code ends the unit before it).
    size_t start = SIZE_MAX;
    size_t i = 0;
    while (i + 3 <= size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start != SIZE_MAX) {
                // Zeros before a start code are not part of the unit. For 00 00 00 01 67 42 00 00
                // 01 68 the first unit is 67 42, written as 00 00 00 02 67 42, and the tail
                // becomes 00 00 00 01 68.
                size_t end = i;
                while (end > start && data[end - 1] == 0)
                    --end;
                put(data + start, end - start);
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start != SIZE_MAX && start < size)
        put(data + start, size - start);
    return key;
}

// Turns one input's writes into tags. Configuration pieces collect until Complete converts them,
// and the result waits for the next picture. Media units pass only between Start and Stop with a
// consumer registered. The object begins with one reference, owned by whoever created it, and ends
// through Release.
class DataSender : public IDataSender {
public:
    DataSender(uint32_t mediaType, bool lengthPrefixed, unsigned prefix)
        : mMediaType(mediaType), mLengthPrefixed(lengthPrefixed), mPrefix(prefix) {}

    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    int Release() override {
        const int left = mRefCount.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    int Init(const sSenderParams* params) override {
        if (!params)
            return NwrError;
        std::lock_guard<std::mutex> lock(mMutex);
        // The notifier is a plain pointer without a reference, so it has to outlive the writes
        // that report to it.
        mNotifier = params->notifier;
        mDestPort = params->destinationPort;
        mSrcPort = params->sourcePort;
        return NwrOk;
    }

    int Write(const uint8_t* data, unsigned size, unsigned* taken, int64_t timestamp,
              unsigned flags) override {
        if (taken)
            *taken = 0;
        if (!data || size == 0)
            return kWriteTaken;
        ISenderNotifier* notifier;
        IUniversalDataSender* consumer;
        std::vector<uint8_t> body;
        int64_t tagMs = 0;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Set before the checks below, so a dropped unit also counts as fully taken.
            if (taken)
                *taken = size;
            // Configuration is accepted before Start and without a consumer, since both are tested
            // only afterwards.
            if (!(flags & kWriteMediaUnit)) {
                mConfigPieces.insert(mConfigPieces.end(), data, data + size);
                return kWriteTaken;
            }
            if (!mStarted || !mConsumer)
                return kWriteDropped;
            notifier = mNotifier;
            consumer = mConsumer;
            // This reference keeps the consumer alive after the lock is released, when
            // RegisterConsumer may replace it from another thread.
            consumer->AddRef();
            // A track's tag times only rise: units whose times fall in one millisecond (or come back
            // out of order from a late encoder) would make the peer's demuxer refuse the stream.
            tagMs = timestamp / 10000;
            // Times of 330000 and 335000 both divide to 33, so the second tag goes out at 34. As
            // the last time starts at -1, a negative time becomes 0 or later.
            if (tagMs <= mLastTagMs)
                tagMs = mLastTagMs + 1;
            mLastTagMs = tagMs;
            if (mMediaType == 1) {
                // Inter frame with codec 7 (AVC), packet type 1 and a three-byte composition
                // offset of 0. The first byte turns into 0x17 once the data proves to hold an IDR
                // picture.
                body = {0x27, 0x01, 0x00, 0x00, 0x00};
                bool key = false;
                if (!mInbandConfig.empty()) {
                    body.insert(body.end(), mInbandConfig.begin(), mInbandConfig.end());
                    mInbandConfig.clear();
                }
                key = toLengthPrefixed(data, size, mLengthPrefixed, mPrefix, body);
                if (key)
                    body[0] = 0x17;
                // Only the five header bytes are there, so no unit was found: the empty body skips
                // WriteTag and the result stays kWriteTaken.
                if (body.size() == 5)
                    body.clear();
            } else {
                body = {0xAF, 0x01};
                body.insert(body.end(), data, data + size);
            }
        }
        // The lock is free from here on, because WriteTag can block on the network and would hold
        // up Stop and the other calls.
        int code = kWriteTaken;
        if (!body.empty())
            code = consumer->WriteTag(mMediaType == 1 ? kTagVideo : kTagAudio, tagMs, body.data(),
                                      static_cast<uint32_t>(body.size()));
        consumer->Release();
        // The notifier gets the size of the input and its time in 100 ns units, not those of the
        // tag.
        if (notifier)
            notifier->OnPacketSend(code == kWriteSent, size, static_cast<long>(timestamp), 0);
        return code;
    }

    int Complete(int code, const uint8_t*, unsigned) override {
        std::lock_guard<std::mutex> lock(mMutex);
        if (code == kCompleteConfig && mMediaType == 1 && !mConfigPieces.empty()) {
            // The parameter sets go in front of the next picture; the audio configuration is already
            // the stream's sequence header.
            mInbandConfig.clear();
            // All pieces are converted together, so a unit split over several writes is whole
            // again. A repeated configuration replaces one still waiting.
            toLengthPrefixed(mConfigPieces.data(), mConfigPieces.size(), mLengthPrefixed, mPrefix,
                             mInbandConfig);
        }
        mConfigPieces.clear();
        return NwrOk;
    }

    int Start() override {
        std::lock_guard<std::mutex> lock(mMutex);
        mStarted = true;
        // Lets a new run begin again at time 0. A converted configuration is kept, so one
        // completed before Start still reaches the first picture.
        mLastTagMs = -1;
        return NwrOk;
    }
    int Stop() override {
        std::lock_guard<std::mutex> lock(mMutex);
        mStarted = false;
        // Only unfinished pieces go; a configuration already converted waits until a picture takes
        // it or Finish clears it.
        mConfigPieces.clear();
        return NwrOk;
    }
    int Finish() override {
        std::lock_guard<std::mutex> lock(mMutex);
        mInbandConfig.clear();
        return NwrOk;
    }
    int RegisterConsumer(IUniversalDataSender* consumer) override {
        // Taken before the old reference is dropped, so registering the same consumer again cannot
        // bring its count to 0. Null just unregisters.
        if (consumer)
            consumer->AddRef();
        IUniversalDataSender* old;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            old = mConsumer;
            mConsumer = consumer;
        }
        // Released outside the lock, as the last reference may destroy the connection and close
        // its socket.
        if (old)
            old->Release();
        return NwrOk;
    }
    int SetInterleavedConsumer(IUniversalDataSender* consumer) override { return RegisterConsumer(consumer); }
    int SetLayers(int kind, unsigned count) override {
        if (kind != 0 && kind != 1)
            return NwrError;
        std::lock_guard<std::mutex> lock(mMutex);
        mLayers[kind] = count;
        return NwrOk;
    }
    unsigned GetDestPort() override {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDestPort;
    }
    unsigned GetSrcPort() override {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSrcPort;
    }
    int GetPublicRtpInfo(uint8_t out[16]) override {
        if (!out)
            return NwrError;
        std::memset(out, 0, 16);
        return NwrOk;
    }

private:
    // Private, so that Release is the way to destroy a sender; with no references left, no lock is
    // needed.
    ~DataSender() override {
        if (mConsumer)
            mConsumer->Release();
    }

    std::atomic<int> mRefCount{1};
    const uint32_t mMediaType;
    const bool mLengthPrefixed;
    const unsigned mPrefix;
    // Guards the mutable members below. It is not held during WriteTag, OnPacketSend or a
    // consumer's Release.
    std::mutex mMutex;
    ISenderNotifier* mNotifier = nullptr;
    IUniversalDataSender* mConsumer = nullptr;
    bool mStarted = false;
    int64_t mLastTagMs = -1; // the last media tag's time, under mMutex
    std::vector<uint8_t> mConfigPieces;
    std::vector<uint8_t> mInbandConfig;
    unsigned mLayers[2] = {0, 0};
    unsigned mDestPort = 0, mSrcPort = 0;
};

// Senders keep no link to the engine, so they may outlive it.
class RendererEngine : public INetRendererEngine {
public:
    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    int Release() override {
        const int left = mRefCount.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    IDataSender* CreateSender(const SenderDescription* d) override {
        if (!d || !d->codecRecord)
            return nullptr;
        // The record is an untyped pointer, so media type and exact size must both match before
        // the cast.
        if (d->mediaType == 1 && d->codecRecordSize == sizeof(AVCStreamRecord)) {
            const auto* avc = static_cast<const AVCStreamRecord*>(d->codecRecord);
            return new (std::nothrow) DataSender(1, avc->lengthPrefixed != 0, avc->prefixSize);
        }
        if (d->mediaType == 0 && d->codecRecordSize == sizeof(AACStreamRecord))
            return new (std::nothrow) DataSender(0, false, 0);
        return nullptr;
    }

private:
    ~RendererEngine() override = default;
    std::atomic<int> mRefCount{1};
};

} // namespace

INetRendererEngine* GetRtmpRendererInterface(int) {
    return new (std::nothrow) RendererEngine();
}

} // namespace NetworkStreaming
} // namespace MainConcept
