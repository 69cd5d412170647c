// The capture side of a recording: opens the card's MPEG-2 encoder, starts and stops it, and runs
// the capture thread that moves every encoded picture with its audio and metadata side data into the
// video queue, the per-channel audio queues and the ANC queue.
#pragma once

#include "MXfBuffer.h"

#include <J4Avio/IJ4AvioLib.h>
#include <mxfrec/MxfRecRecords.h>

#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A block of at least `size` bytes (rounded up to a multiple of 1024, written back) aligned to 1024
// bytes for the card's DMA; null for 0 or when memory runs out. Released with free().
void* DmaAlignedAlloc(std::size_t& size);

// Counts events signalled by the card's callback; one successful wait consumes all signalled so far.
class PxdEvent {
public:
    void prepEvent();
    void signal();
    void terminate();
    // 0 when one or more events arrived, 1 when none came within about twice ms (no limit below 0),
    // -1 once terminated.
    int waitEvent(int ms);

private:
    boost::mutex mutex_;
    boost::condition_variable condition_;
    int counter_ = 0;
    int seen_ = 0;
    bool terminated_ = false;
};

class PxdEnc {
public:
    static constexpr std::size_t AudioSideSize = 131072;
    static constexpr std::size_t MetaSideSize = 12288;
    static constexpr int EmptyPictureSize = 262144;

    // The card library to open (tests); the default is CreateJ4AvioLib of the library the host loaded.
    using CardLibraryFactory = std::function<boost::shared_ptr<J4Avio::IJ4AvioLib>(int videoFormat)>;
    static void setCardLibraryFactory(CardLibraryFactory factory);

    PxdEnc(int deviceIndex, int videoFormat);
    PxdEnc(PxdEnc const&) = delete;
    PxdEnc& operator=(PxdEnc const&) = delete;
    virtual ~PxdEnc();

    int setBuffers(boost::shared_ptr<MXfBufferControl> video, boost::shared_ptr<MXfBufferControlArray> audio,
                   boost::shared_ptr<MXfBufferControl> anc);
    int setSettings(MxfRec::MxfWrapInfo* settings);
    int getSettings(MxfRec::MxfWrapInfo* settings);
    void setLog(MxfRecLog* log) { log_ = log; }
    void setPresetMode(int mode) { presetMode_ = mode; }

    int initialize();
    int start(cmn::timecode& tc);
    int stop(bool abort);
    int waitCompletion(int timeoutMs, int* state);
    int deinitialize();
    int getMaxGop();
    int getSystemTime(cmn::timecode* tc);
    int setFsync(int (*fn)(CallBackParam*), CallBackParam* param, int n);
    static int callbackEnc(CallBackParam* param);

    int state() const { return state_; }
    int captureState();

    // Repacks one audio side block into one buffer per channel (null: the end). Whether further
    // blocks are wanted.
    bool audioData(unsigned char* block, bool last);
    // Repacks one metadata side block into one ANC frame buffer (null: the end).
    bool metaData(unsigned char* block, bool last);

private:
    int prepareDev();
    void threadPic();
    void finish(MXfBuffer* held, bool audioOn, bool metaOn);
    void terminateQueues();
    int joinThread(int timeoutMs);
    void readStreamToItsEnd();
    void record(int level, int code, std::string const& text);
    bool payOwed(int channel, int timeoutMs);
    bool payOwedAnc(int timeoutMs);

    std::mutex stateLock_;
    boost::shared_ptr<J4Avio::IJ4AvioCodec> codec_;
    std::unique_ptr<boost::thread> thread_;
    int channel_ = 1;
    std::atomic<int> state_{0};
    int captureState_ = 0; // under the state lock
    int audioChannels_ = 0;
    int presetMode_ = 1;
    int deviceIndex_;
    std::atomic<bool> started_{false};
    bool ancEnabled_ = false;
    std::atomic<bool> stopRequest_{false};
    // From a successful StartEncode until a read of the card delivered the picture marked as the end:
    // the card keeps its encoder slot open (a new InitialiseEncoder is refused) while this is set.
    std::atomic<bool> streamOpen_{false};
    boost::shared_ptr<MXfBufferControl> video_;
    boost::shared_ptr<MXfBufferControlArray> audio_;
    boost::shared_ptr<MXfBufferControl> anc_;
    PxdEvent event_;
    MxfRecLog* log_ = nullptr;
    unsigned char* audioSide_ = nullptr;
    unsigned char* metaSide_ = nullptr;
    CallBackParam callbackParam_{};
    int videoFormat_;
    EncParam params_{};
    // Pictures whose side data found no free buffer in time: one empty buffer each is still owed to
    // the queue, handed over before the next picture's so that the streams stay in step.
    std::vector<int> owedAudio_;
    int owedAnc_ = 0;
};
