// The codec resource's encoder channel: options and presets as the card applies them, then one
// interlaced MPEG-2 picture per frame of the vsync clock, coded on the encoder's own thread from the
// test frames, queued with its audio and metadata side blocks for GetEs, a callback per picture.
#pragma once

#include "EncoderSetup.h"
#include "Mpeg2Encoder.h"

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace avsim {

class EmVSync;

class EmEncoder {
public:
    static constexpr J4_RESULT ERR_BAD_INDEX = static_cast<J4_RESULT>(0x90000005);
    static constexpr J4_RESULT ERR_NOT_INITIALISED = static_cast<J4_RESULT>(0x9000000B);
    static constexpr J4_RESULT ERR_BUSY = static_cast<J4_RESULT>(0x8A000001);

    EmEncoder(boost::shared_ptr<EmVSync> vsync, int videoFormat);
    ~EmEncoder();
    EmEncoder(const EmEncoder&) = delete;
    EmEncoder& operator=(const EmEncoder&) = delete;

    J4_RESULT initialise(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option, EncParam* params,
                         int index, int* channel);
    J4_RESULT start(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc, int index);
    J4_RESULT terminate(int count, int addSeqEnd, int index);
    J4_RESULT getEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info, int index);

    // The system time code: frames of the vsync clock since it started, in the format's mode.
    cmn::timecode systemTimeCode() const;

private:
    enum class State { Idle, Initialised, Encoding };
    struct Unit {
        EsPicture picture;
        bool isEnd = false;
        int encTc = 0;
        int sysTc = 0;
        int timeInfo = 0;
        std::vector<unsigned char> audio; // the audio side block
    };

    void run();
    void emit(EsPicture picture, bool isEnd);
    void readVideo(std::vector<std::uint8_t>& frame, bool& have);
    void fillAudio(Unit& unit);
    void joinThread();

    boost::shared_ptr<EmVSync> vsync_;
    const int videoFormat_;
    const EncFormat format_;

    mutable std::mutex m_;
    std::condition_variable cv_;
    State state_ = State::Idle;
    int index_ = -1;
    CALLBACKFUNC cb_ = nullptr;
    PCALLBACKPARAM cbParam_ = nullptr;
    int callbacksRunning_ = 0; // callbacks called and not yet returned
    std::condition_variable cbReturned_;
    boost::thread::id runner_; // the encoder thread, which calls the callbacks
    EncoderSetup setup_;
    unsigned framesDue_ = 0;
    bool terminate_ = false;
    int stopAfter_ = 0;
    bool seqEnd_ = false;
    bool finished_ = false; // the encoder thread has queued the end
    std::deque<Unit> queue_;

    // Owned by the encoder thread while it runs.
    std::unique_ptr<Mpeg2Encoder> encoder_;
    std::unique_ptr<EsPicture> held_; // newest picture, queued when the next comes or at the end
    FILE* video_ = nullptr;
    FILE* audio_ = nullptr;
    long long unitsQueued_ = 0;
    long long handedOut_ = 0; // pictures read by GetEs since the start
    int baseFrame_ = 0;
    cmn::frame_mode mode_;

    std::unique_ptr<boost::thread> thread_;
    int observer_ = 0;
};

} // namespace avsim
