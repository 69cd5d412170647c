// The writer side of a recording: it owns the output file and a writer thread that, once started,
// runs the kit's driver over the capture-fed source through the footer-offset filter into the file,
// then patches duration, start time code and drop-frame flag into the header in place. It also keeps
// the recording's master metadata: the recorder's defaults and product identification, the three
// presets, the settings record exchanged with the recording service and fresh package UMIDs for
// every recording.
#pragma once

#include "MXfBuffer.h"

#include <cmn/timecode.h>
#include <mxfrec/MxfRecRecords.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

class DataSource;

class MxfWrapper {
public:
    MxfWrapper();
    MxfWrapper(MxfWrapper const&) = delete;
    MxfWrapper& operator=(MxfWrapper const&) = delete;
    virtual ~MxfWrapper();

    // Writer states.
    enum { Idle = 0, Initialising = 1, Opened = 2, Waiting = 3, Started = 4, Finished = 5, Failed = 6 };

    int setBuffers(boost::shared_ptr<MXfBufferControl> video, boost::shared_ptr<MXfBufferControlArray> audio,
                   boost::shared_ptr<MXfBufferControl> anc);
    // Creates the file (an existing one is never replaced: -10) and starts the writer thread.
    int initialize(std::string const& path);
    int start(cmn::timecode const& timecode);
    int stop(bool terminateSource);
    int waitCompletion(int timeoutMs, int* state);
    int deinitialize();
    int getCurrentTime(cmn::timecode& timecode);
    int waitFrame(cmn::timecode& timecode, int& value);
    void setLog(MxfRecLog* log) { log_ = log; }
    int state() const { return state_; }
    // Test seam (owner: the writer-side tests): runs on the writer thread before it first takes the
    // lock, so that a test can hold the thread where a start and a stop can both overtake it. Set
    // before initialize.
    void setThreadEntryHook(std::function<void()> hook) { threadEntryHook_ = std::move(hook); }
    std::string const& fullPath() const { return fullPath_; }

    // 0 and 2 select those presets, anything else preset 1; the preset in force. A change falls back
    // to the new preset's default channel count.
    int setPresetMode(int mode);
    int getPresetMode() const { return presetMode_; }
    // Writes the current preset's values; requestedChannels outside 0 to 16 takes its default count.
    void setPresetMeta(int requestedChannels);
    // Makes the per-channel lists (48 kHz rates, AES3 status blocks) match the channel count.
    void setAudioChannelsMeta();
    int setSettings(MxfRec::MxfWrapInfo* record);
    int getSettings(MxfRec::MxfWrapInfo* record);
    void setMaxGop(int gop);
    // New material and source package UMIDs; nothing else changes.
    void reCreateUMID();

    // The master metadata as configured. A recording works on its own copy (recordingMeta), so that
    // changes made while it runs apply from the next recording on.
    boost::shared_ptr<WTQXDefaultMetadata> const& meta() const { return meta_; }
    // Fresh UMIDs, then a copy of the configured master metadata for one recording.
    boost::shared_ptr<WTQXDefaultMetadata> recordingMeta();

    // The version string of the product identification, from the first line of the version file
    // ("1.00" when it gives none).
    static std::wstring readVersionString(std::string const& path);

protected:
    void createDefaultMeta();
    void threadWrt();
    void worker();
    void record(int level, int code, std::string const& text);
    void closeFile(); // under the lock
    boost::shared_ptr<DataSource> source();

    boost::shared_ptr<MXfBufferControl> video_;
    boost::shared_ptr<MXfBufferControlArray> audio_;
    boost::shared_ptr<MXfBufferControl> anc_;
    boost::shared_ptr<std::fstream> file_;
    int lockFd_ = -1; // holds the exclusive flock while the file is written
    boost::mutex sourceLock_;
    boost::shared_ptr<DataSource> source_; // under the source lock
    boost::mutex lock_;
    boost::condition_variable completion_;
    boost::condition_variable startCondition_;
    std::string fullPath_;
    bool stopRequest_ = false;
    bool terminateRequest_ = false; // a stop told the source to end
    std::unique_ptr<boost::thread> thread_;
    std::atomic<int> state_{Idle};
    cmn::timecode startTimecode_;
    // The run's own master metadata, made by start (which the controller serialises with the
    // preset and settings changes), under the lock.
    boost::shared_ptr<WTQXDefaultMetadata> runMeta_;
    MxfRecLog* log_ = nullptr;
    std::function<void()> threadEntryHook_;

    boost::shared_ptr<WTQXDefaultMetadata> meta_;
    std::atomic<int> presetMode_{1};
};
