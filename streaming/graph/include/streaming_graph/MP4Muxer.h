// The sink of the recording graph: the AAC and H.264 samples from the recording connector are copied
// into a queue and written on the muxer's own thread into the F4V file. Every sample written asks the
// disk monitor first (a warning is reported once per recording; a full disk or an overlong recording
// stops the muxer) and beats the heart of "MP4Muxer".
//
// The capturer's thread, which carries the live stream too, must never wait on the disk: the queue is
// bounded (32 MiB of copies; beyond it the newest sample is dropped and counted, with one log line a
// second) and its lock is not held while a sample is written. A write the file refuses (ENOSPC, EIO,
// EFBIG) stops the muxer and is reported to the monitor as a failed VOD status, which ends the
// recording like a full disk.
#pragma once

#include <streaming_graph/EncoderCommon.h>
#include <streaming_graph/F4VWriter.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

constexpr _MCGUID CLSID_MP4Muxer = {0xaaaaaaaa, 0x9d7f, 0x4910, {0x85, 0x8b, 0x5c, 0xd1, 0x73, 0xee, 0xd0, 0x05}};

class MP4MuxerInPin : public BaseInPin {
public:
    MP4MuxerInPin(IMCComponent* component, const _tagMT& mt);
    MCRESULT Receive(IMCMediaSample* sample) override;
    double GetRate() override { return 0.0; }
    MCRESULT SetRate(double) override { return MC_OK; }
};

class MP4Muxer : public EncoderCommon {
public:
    static constexpr size_t kQueueLimit = 32u * 1024 * 1024;
    // The status a refused write is reported with (kind 2).
    static constexpr int kWriteFailed = static_cast<int>(0x80000001u);

    static MP4Muxer* CreateInstance();
    ~MP4Muxer() override;

    int mp4Init(const char* path);
    void mp4Done();
    MCRESULT Run() override;
    MCRESULT Reset() override;
    MCRESULT OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) override;
    int fnRoutine() override;
    void broadcastErrorCode(int code);

    long droppedSamples() const { return mDropped.load(); }
    long writtenSamples() const { return mWritten.load(); }
    size_t queuedBytes();
    // Waits (real time, up to the guard) until the queue is empty and nothing is being written.
    bool waitQueueEmpty(std::chrono::milliseconds guard);

private:
    struct Entry {
        std::vector<uint8_t> data;
        int64_t time;
        uint32_t type;
        uint32_t infoId;
        int32_t major;
    };

    MP4Muxer();
    int mp4MuxingAux(const Entry& entry);
    void clearQueue();

    std::mutex mWriterLock; // the file writer (muxer thread, mp4Init, Reset)
    F4VWriter mWriter;
    std::mutex mQueueLock;
    std::condition_variable mQueueCondition;
    std::deque<Entry> mQueue;
    size_t mQueueBytes = 0;
    bool mWriting = false;
    std::atomic<long> mDropped{0}, mWritten{0};
    std::chrono::steady_clock::time_point mLastDropLog{};
    std::atomic<bool> mbWarningReported{false};
    // One stopping status a recording: a full disk, an over-long recording or a refused write.
    std::atomic<bool> mbStopReported{false};
    std::atomic<long long> mStartTime{0};
};
