// Helpers of the media graph tests: bounded waits, a source the test drives, sinks that count what
// reaches them (optionally keeping samples, or releasing them on a thread of their own), scripted
// encoders on the encoder base, a capture input stand-in and a builder whose graph the test assembles.
#pragma once

#include <streaming_capture/AVStreamItem.h>
#include <streaming_graph/AVSplitter.h>
#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/Capturer.h>
#include <streaming_graph/EncoderCommon.h>
#include <streaming_graph/GraphBuilder.h>
#include <streaming_graph/MediaSample.h>

#include <mediacodec/auxinfo.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gtest_support {

inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A component with one output pin whose samples the test allocates and sends itself.
class TestSource : public BaseComponent {
public:
    explicit TestSource(const _tagMT& mt = makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY)) {
        addPin(new BaseOutPin(this, mt));
    }
    ~TestSource() override { releasePins(); }
    IMCConnection* connection() { return mOutPins[0]->getConnection(); }
    IMCPin* out() { return mOutPins[0]; }
    // Allocates, fills and sends one sample: the send's result (the allocation's on failure).
    MCRESULT send(uint32_t type, const std::vector<uint8_t>& payload, int64_t time = 0, uint32_t infoId = 0) {
        IMCMediaSample* sample = nullptr;
        const MCRESULT a = connection()->AllocSample(sample);
        if (a != MC_OK || !sample)
            return a != MC_OK ? a : MC_E_FAIL;
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        props->type = type;
        props->time = time;
        props->infoId = infoId;
        props->length = static_cast<uint32_t>(payload.size());
        if (!payload.empty())
            std::memcpy(props->data, payload.data(), payload.size());
        const MCRESULT r = connection()->SendSample(sample);
        if (r != MC_OK)
            sample->Release();
        return r;
    }
};

struct SeenSample {
    uint32_t type;
    uint32_t length;
    int64_t time;
    uint32_t infoId;
    std::vector<uint8_t> bytes;
};

// A sink with one input pin accepting every type. It records each sample; in keep mode it holds a
// reference on each (the test releases them), in queue mode a thread of its own releases them.
class CountingSink : public BaseComponent {
public:
    enum Mode { Record, Keep, Queue };

    explicit CountingSink(Mode mode = Record, bool recordBytes = true) : mMode(mode), mRecordBytes(recordBytes) {
        auto* pin = new BaseInPin(this, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
        pin->addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
        addPin(pin);
        if (mode == Queue)
            mThread = std::thread([this] { drain(); });
    }
    ~CountingSink() override {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mExit = true;
        }
        mCond.notify_all();
        if (mThread.joinable())
            mThread.join();
        releaseKept();
        releasePins();
    }

    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin*) override {
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            SeenSample seen{props->type, props->length, props->time, props->infoId, {}};
            if (mRecordBytes && props->data && props->length)
                seen.bytes.assign(props->data, props->data + props->length);
            if (props->type == SAMPLE_TYPE_MARKER)
                ++mMarkers;
            else
                ++mData;
            if (mRecordBytes)
                mSeen.push_back(std::move(seen));
            if (mMode != Record) {
                sample->AddRef();
                mKept.push_back(sample);
            }
        }
        mCond.notify_all();
        if (mOnSample)
            mOnSample(this);
        return MC_OK;
    }

    long markers() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMarkers;
    }
    long data() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mData;
    }
    std::vector<SeenSample> seen() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSeen;
    }
    void releaseKept() {
        std::deque<IMCMediaSample*> kept;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            kept.swap(mKept);
        }
        for (IMCMediaSample* sample : kept)
            sample->Release();
    }
    size_t queued() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mKept.size();
    }
    // Called after each sample on the delivering thread.
    std::function<void(CountingSink*)> mOnSample;

private:
    void drain() {
        std::unique_lock<std::mutex> lock(mMutex);
        while (true) {
            mCond.wait(lock, [this] { return mExit || !mKept.empty(); });
            if (mKept.empty() && mExit)
                return;
            IMCMediaSample* sample = mKept.front();
            mKept.pop_front();
            lock.unlock();
            sample->Release();
            lock.lock();
        }
    }

    Mode mMode;
    bool mRecordBytes;
    std::mutex mMutex;
    std::condition_variable mCond;
    long mMarkers = 0, mData = 0;
    std::vector<SeenSample> mSeen;
    std::deque<IMCMediaSample*> mKept;
    bool mExit = false;
    std::thread mThread;
};

// An "encoder" on the encoder base: for each splitter reference it writes unitSize bytes into the
// output stream and reports them as one access unit (video: an access-unit record, audio: a frame
// record) with the sample's time in 27 MHz ticks.
class ScriptedEncoder : public EncoderCommon {
public:
    ScriptedEncoder(bool video, uint32_t unitSize) : mVideo(video), mUnitSize(unitSize) {
        auto* in = new EncoderCommonInPin(this, makeMediaType(video ? MT_MAJOR_VIDEO : MT_MAJOR_AUDIO, MT_SUBTYPE_ANY));
        in->addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
        addPin(in);
        addPin(new EncoderCommonOutPin(this, video ? makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264, 1, 4)
                                                   : makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC, 1, 4)));
    }
    ~ScriptedEncoder() override {
        ThreadStop(true);
        releasePins();
    }

    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin*) override {
        std::lock_guard<std::mutex> lock(mEncoderLock);
        if (getState() != COMPONENT_STATE_RUNNING || sample->GetSampleType() != SAMPLE_TYPE_DATA)
            return MC_OK;
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        encode(props->time * 27000, mUnitSize);
        return MC_OK;
    }

    // Writes one unit of n bytes (pattern bytes) at the given ticks through the output stream.
    void encode(int64_t ticks, uint32_t n) {
        bufstream_tt* bs = outputStream();
        uint8_t* region = bs->request(bs, n);
        if (!region)
            return;
        for (uint32_t i = 0; i < n; ++i)
            region[i] = static_cast<uint8_t>(i * 7 + 1);
        bs->confirm(bs, n);
        if (mVideo) {
            mc::AccessUnitRecord record{n, 1, 1, 0, ticks, ticks};
            bs->auxinfo(bs, 0, mc::AUX_VIDEO_AU, &record, sizeof record);
        } else {
            mc::AudioFrameRecord record{n, 1024, ticks};
            bs->auxinfo(bs, 0, mc::AUX_AUDIO_AU, &record, sizeof record);
        }
    }

private:
    bool mVideo;
    uint32_t mUnitSize;
};

// The capture input as the capturer drives it, counted.
class CaptureInputDouble : public ICaptureInput {
public:
    int start() override { return ++starts, 0; }
    int stop() override { return ++stops, 0; }
    int setFrameSize() override { return 0; }
    int setAudioSize() override { return 0; }
    std::atomic<int> starts{0}, stops{0};
};

// A builder whose graph the test assembles (buildGraph runs the given function).
class TestBuilder : public BaseGraphBuilder {
public:
    ~TestBuilder() override { stopEventThread(); }
    MCRESULT buildGraph() override {
        ++builds;
        return build ? build() : MC_OK;
    }
    std::function<MCRESULT()> build;
    int builds = 0;
    using BaseGraphBuilder::mConnectionSet;
};

} // namespace gtest_support
