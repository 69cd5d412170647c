/*
 * Records audio and video samples into an MP4 file without making the delivering thread wait for
 * the disk. OnSampleReceived copies each sample into a bounded queue, and the worker in fnRoutine
 * takes entries off and writes them through mp4MuxingAux. mQueueLock guards the queue and
 * mWriterLock the file. mp4Init has to open the file before entries can be written, and mp4Done
 * finishes it; waitQueueEmpty lets a caller drain the queue first. Disk trouble or a failed writer
 * puts the component in the stopped state.
 */
#include <streaming_graph/MP4Muxer.h>

#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/DiskMonitor.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <mediacodec/auxinfo.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

MP4MuxerInPin::MP4MuxerInPin(IMCComponent* component, const _tagMT& mt) : BaseInPin(component, mt) {
    addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
}

// Reports MC_OK whatever the base class returns, so a refused sample does not reach the sender as
// an error.
MCRESULT MP4MuxerInPin::Receive(IMCMediaSample* sample) {
    BaseInPin::Receive(sample);
    return MC_OK;
}

MP4Muxer::MP4Muxer() {
    mClassId = CLSID_MP4Muxer;
}

MP4Muxer* MP4Muxer::CreateInstance() {
    auto* muxer = new (std::nothrow) MP4Muxer();
    if (!muxer)
        return nullptr;
    muxer->addPin(new MP4MuxerInPin(muxer, makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC, 1, 4)));
    _tagMT video = makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY, 1, 4);
    if (StreamingConfig* config = StreamingConfig::getInstance()) {
        video.width = config->getRawVideoWidthSize();
        video.height = config->getRawVideoHeightSize();
    }
    muxer->addPin(new MP4MuxerInPin(muxer, video));
    return muxer;
}

MP4Muxer::~MP4Muxer() {
    // The worker uses the queue and the writer, so it is stopped before anything is torn down.
    ThreadStop(true);
    clearQueue();
    releasePins();
}

int MP4Muxer::mp4Init(const char* path) {
    if (!path) {
        LOG_EVENT(6, kStreamingComponentModule, 340, "%s Invalid OutFileName\n", "mp4Init");
        return -1;
    }
    bool ok;
    {
        std::lock_guard<std::mutex> lock(mWriterLock);
        int width = 0, height = 0;
        IMCPin* video = nullptr;
        // Index 1 is the video pin because CreateInstance adds the audio pin first. If it cannot
        // be fetched the size stays 0 by 0.
        if (getPin(1, PIN_DIRECTION_INPUT, video) == MC_OK && video) {
            width = video->getMediaType().width;
            height = video->getMediaType().height;
        }
        ok = mWriter.open(path, width, height);
        if (!ok && !mWriter.isOpen())
            std::printf("\nCould not open %s for writing.\n\n", path);
    }
    // Lets the new recording report its own stop, once.
    mbStopReported.store(false);
    if (DiskMonitor* disk = DiskMonitor::getInstance())
        disk->setVodStartTime(boost::posix_time::microsec_clock::universal_time());
    return ok ? 0 : -1;
}

void MP4Muxer::mp4Done() {
    std::lock_guard<std::mutex> lock(mWriterLock);
    mWriter.finish();
}

MCRESULT MP4Muxer::Run() {
    // Returning early keeps a repeated Run from moving the start time of a recording in progress.
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    if (!IsValidParams())
        return MC_E_FAIL;
    mStartTime.store(GetCurrentTimeInMilliseconds());
    return EncoderCommon::Run();
}

// Finishes the file before clearing the queue, so entries still waiting are discarded; drain with
// waitQueueEmpty first if they matter.
MCRESULT MP4Muxer::Reset() {
    mp4Done();
    mStartTime.store(GetCurrentTimeInMilliseconds());
    mbWarningReported.store(false);
    clearQueue();
    return EncoderCommon::Reset();
}

void MP4Muxer::clearQueue() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.clear();
    mQueueBytes = 0;
}

size_t MP4Muxer::queuedBytes() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    return mQueueBytes;
}

bool MP4Muxer::waitQueueEmpty(std::chrono::milliseconds guard) {
    std::unique_lock<std::mutex> lock(mQueueLock);
    // An empty queue is not enough, as the entry taken off last may still be on its way to the
    // file, which mWriting shows. A false result means the guard time ran out.
    return mQueueCondition.wait_for(lock, guard, [this] { return mQueue.empty() && !mWriting; });
}

MCRESULT MP4Muxer::OnSampleReceived(IMCMediaSample* sample, IMCPin* pin) {
    if (getState() != COMPONENT_STATE_RUNNING || !sample || !pin)
        return MC_OK;
    MCSampleProps* props = nullptr;
    if (sample->GetSampleProps(props) != MC_OK || !props)
        return MC_OK;
    Entry entry;
    // The bytes are copied because the entry outlives this call and holds no reference on the
    // sample.
    if (props->data && props->length)
        entry.data.assign(props->data, props->data + props->length);
    entry.time = props->time;
    entry.type = props->type;
    entry.infoId = props->infoId;
    entry.major = pin->getMediaType().majorType;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        // When full, the incoming sample is dropped and the older ones stay. Filling the queue to
        // exactly kQueueLimit is still allowed. The log line shows the running total, at most once
        // a second.
        if (mQueueBytes + entry.data.size() > kQueueLimit) {
            mDropped.fetch_add(1);
            const auto now = Clock::get().now();
            if (now - mLastDropLog >= std::chrono::seconds(1)) {
                mLastDropLog = now;
                LOG_EVENT(6, kStreamingComponentModule, 310, "%s queue full, %ld samples dropped\n",
                          getNarrowName().c_str(), mDropped.load());
            }
            return MC_OK;
        }
        mQueueBytes += entry.data.size();
        mQueue.push_back(std::move(entry));
    }
    mQueueCondition.notify_all();
    return MC_OK;
}

int MP4Muxer::fnRoutine() {
    while (true) {
        if (!WaitForThreadToActivate() || CheckIfShouldExit())
            return 0;
        Entry entry;
        {
            std::unique_lock<std::mutex> lock(mQueueLock);
            if (mQueue.empty()) {
                // The timeout brings the loop back to the exit check about every 100 ms even when
                // no samples arrive. A spurious wake-up only causes another round.
                mQueueCondition.wait_for(lock, std::chrono::milliseconds(100));
                continue;
            }
            entry = std::move(mQueue.front());
            mQueue.pop_front();
            mQueueBytes -= entry.data.size();
            // Set under the same lock as the pop, so waitQueueEmpty cannot see an empty queue and
            // an idle writer while this entry is pending.
            mWriting = true;
        }
        // Written without the queue lock: the capturer's thread keeps queueing meanwhile.
        if (entry.major == MT_MAJOR_VIDEO || entry.major == MT_MAJOR_AUDIO)
            mp4MuxingAux(entry);
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            mWriting = false;
        }
        // Wakes waitQueueEmpty, whose condition may have just come true.
        mQueueCondition.notify_all();
    }
}

int MP4Muxer::mp4MuxingAux(const Entry& entry) {
    std::lock_guard<std::mutex> lock(mWriterLock);
    if (!mWriter.isOpen())
        return -1;
    if (DiskMonitor* disk = DiskMonitor::getInstance())
        broadcastErrorCode(disk->monitor());
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->heartBeat(getName());
    if (entry.type != SAMPLE_TYPE_DATA && entry.type != SAMPLE_TYPE_MARKER)
        return 0;
    bool ok = true;
    if (entry.major == MT_MAJOR_AUDIO && entry.infoId == mc::AUX_AUDIO_AU && !entry.data.empty()) {
        // Multiplying first keeps the fraction: a time of 5 gives 135 / 10 = 13, while dividing 27
        // by 10 first would give 10.
        ok = mWriter.addAudio(entry.data.data(), static_cast<uint32_t>(entry.data.size()), entry.time * 27 / 10);
    } else if (entry.major == MT_MAJOR_VIDEO && entry.infoId == mc::AUX_VIDEO_AU && entry.data.size() > 32) {
        // The first 32 bytes of a video entry are the record and the rest is the picture data, so
        // 1032 bytes leave 1000 to write. The size test above ensures at least one byte.
        // Timestamps come from the record, not from entry.time.
        mc::AccessUnitRecord record;
        std::memcpy(&record, entry.data.data(), sizeof record);
        const uint32_t length = static_cast<uint32_t>(entry.data.size() - 32);
        ok = mWriter.addVideo(entry.data.data() + 32, length, record.dts, record.pts, record.keyFrame != 0);
    } else {
        return 0; // configuration records and empty units: the parameter sets come in-band
    }
    if (ok) {
        mWritten.fetch_add(1);
    } else if (mWriter.failed() && !mbStopReported.exchange(true)) {
        // Reached only when the writer itself has failed; a unit refused without that just returns
        // -1. The exchange lets the first failure through and holds back the rest until the next
        // mp4Init.
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s the recording file refused a write\n",
                  getNarrowName().c_str());
        changeState(COMPONENT_STATE_STOPPED);
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->onError(ERROR_SENDER_VOD, kWriteFailed);
    }
    return ok ? 0 : -1;
}

void MP4Muxer::broadcastErrorCode(int code) {
    // Code 0 returns here, while 0x40000001 or a negative code goes on to be reported.
    if (code >= 0 && !(code & 0x40000000))
        return;
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    if (code == DiskMonitor::STATUS_REMAIN_TIME_WARNING) {
        // The warning leaves the recording running and is reported once until Reset clears the
        // flag.
        if (!mbWarningReported.exchange(true) && monitor)
            monitor->onError(ERROR_SENDER_VOD, code);
        return;
    }
    // The samples already queued are still written after the stop, and each asks the disk again: the
    // recording is told stopped once, not once for each of them.
    changeState(COMPONENT_STATE_STOPPED);
    if (!mbStopReported.exchange(true) && monitor)
        monitor->onError(ERROR_SENDER_VOD, code);
}
