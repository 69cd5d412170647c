/*
 * Runs an MPEG-2 encoder on a codec card and moves its stream into buffer queues for video, sound
 * per channel and ANC data. initialize opens the card, applies the preset and starts the capture
 * thread; start then lets the card encode. For each picture the card's callback signals event_,
 * which wakes threadPic; it reads the picture and its side blocks, and audioData and metaData
 * unpack those into their queues. stop ends the encoding, and deinitialize joins the thread and
 * reads whatever the card still holds. The queues and settings are used by the capture thread
 * without a lock, so they belong before initialize; captureState_ is guarded by stateLock_.
 */
#include "PxdEnc.h"

#include <j4sys.h>
#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The card library is whichever the host process loaded (the card's, or its emulation).
boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib(int videoFormat) __attribute__((weak));

namespace {

// GetEs returns this when no picture is ready. The readers take it as a reason to wait again, not
// as an error.
constexpr J4_RESULT NoPicture = static_cast<J4_RESULT>(0x90000010);
// InitialiseBoard may return this nonzero code and the board is still used.
constexpr J4_RESULT BoardUsable = static_cast<J4_RESULT>(0x08000004);
constexpr int FreeVideoWaitMs = 3000;
constexpr int FreeSideWaitMs = 1000;
constexpr int EventWaitMs = 1500;
constexpr int MaxAudioChannels = 16;
// The ANC side block starts with a 256-byte area for the count and entry table; payload slots of
// 320 bytes follow. The division drops a partial slot at the end.
constexpr int MetaTableEnd = 256;
constexpr int MetaSlotSize = 320;
constexpr int MetaSlots = (PxdEnc::MetaSideSize - MetaTableEnd) / MetaSlotSize; // 37

// Guards gFactory. prepareDev copies the factory under this lock and calls it after releasing it,
// so a slow card library does not block setCardLibraryFactory.
std::mutex gFactoryMutex;
PxdEnc::CardLibraryFactory gFactory;

unsigned le16(unsigned char const* p) {
    return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
}

// Writes the high byte first, while le16 reads the card's side blocks low byte first.
void be16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void be32(std::vector<unsigned char>& out, unsigned v) {
    be16(out, v >> 16);
    be16(out, v & 0xFFFF);
}

} // namespace

// Rounds size up to whole 1024-byte blocks and writes the result back: 1 becomes 1024, 1025
// becomes 2048. On failure size is unchanged. The caller releases the memory with std::free.
void* DmaAlignedAlloc(std::size_t& size) {
    if (size == 0)
        return nullptr;
    std::size_t const rounded = (size + 1023) / 1024 * 1024;
    void* p = nullptr;
    if (posix_memalign(&p, 1024, rounded) != 0)
        return nullptr;
    size = rounded;
    return p;
}

// ---------------------------------------------------------------------------------------------------

void PxdEvent::prepEvent() {
    // Drops signals not yet consumed and lifts an earlier terminate, so that the event can be
    // waited on again for a new run.
    boost::lock_guard<boost::mutex> lock(mutex_);
    counter_ = 0;
    seen_ = 0;
    terminated_ = false;
}

void PxdEvent::signal() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    ++counter_;
    condition_.notify_one();
}

void PxdEvent::terminate() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    terminated_ = true;
    condition_.notify_all();
}

// Returns 0 for a signal, 1 for a timeout and -1 after terminate or an interruption. A signal that
// came before terminate is still reported first. A negative ms waits without limit.
int PxdEvent::waitEvent(int ms) {
    try {
        boost::unique_lock<boost::mutex> lock(mutex_);
        int timeouts = 0;
        while (counter_ == seen_) {
            if (terminated_)
                return -1;
            if (ms < 0) {
                condition_.wait(lock);
            } else if (condition_.wait_for(lock, boost::chrono::milliseconds(ms)) ==
                       boost::cv_status::timeout) {
                // The wait gives up at the second expiry, so 1500 ms means about 3 seconds in all.
                if (++timeouts >= 2)
                    break;
            }
        }
        // The counters are compared again because a signal may arrive together with the last
        // expiry.
        int const result = counter_ == seen_ ? 1 : 0;
        // All signals so far are consumed at once: three signals before a wait give a single 0.
        // The capture thread therefore relies on the card's pending value to read further
        // pictures.
        seen_ = counter_;
        return result;
    } catch (boost::thread_interrupted const&) {
        // Boost's condition waits are interruption points, so the interrupt from joinThread
        // arrives here and becomes an ordinary -1.
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------------

void PxdEnc::setCardLibraryFactory(CardLibraryFactory factory) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    gFactory = std::move(factory);
}

PxdEnc::PxdEnc(int deviceIndex, int videoFormat) : deviceIndex_(deviceIndex), videoFormat_(videoFormat) {
    // The card hands this pointer back to callbackEnc, so the object must stay at its address
    // while the encoder can call.
    callbackParam_.parameter = this;
}

PxdEnc::~PxdEnc() {
    // The capture thread writes into the side blocks, so it has to be joined before they are
    // freed.
    deinitialize();
    std::free(audioSide_);
    std::free(metaSide_);
    event_.terminate();
}

void PxdEnc::record(int level, int code, std::string const& text) {
    if (log_)
        log_->set(level, code, text);
}

int PxdEnc::captureState() {
    std::lock_guard<std::mutex> lock(stateLock_);
    return captureState_;
}

int PxdEnc::setBuffers(boost::shared_ptr<MXfBufferControl> video,
                       boost::shared_ptr<MXfBufferControlArray> audio,
                       boost::shared_ptr<MXfBufferControl> anc) {
    video_ = std::move(video);
    audio_ = std::move(audio);
    anc_ = std::move(anc);
    return 0;
}

int PxdEnc::setSettings(MxfRec::MxfWrapInfo* settings) {
    if (settings == nullptr)
        return -1;
    ancEnabled_ = settings->hasANCData;
    audioChannels_ = settings->channelCount;
    return 0;
}

// Opens the codec once; later calls return 0 at once. A factory that was set takes precedence over
// the weak CreateJ4AvioLib, whose address is null when the host process provides none.
int PxdEnc::prepareDev() {
    if (codec_)
        return 0;
    CardLibraryFactory factory;
    {
        std::lock_guard<std::mutex> lock(gFactoryMutex);
        factory = gFactory;
    }
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib;
    if (factory)
        lib = factory(videoFormat_);
    else if (CreateJ4AvioLib)
        lib = CreateJ4AvioLib(videoFormat_);
    if (lib) {
        std::vector<_J4AvioResource> list;
        lib->GetResourceList(&list);
        for (_J4AvioResource r : list) {
            if (r.resourceType != J4RSC_TYPE_CODEC)
                continue;
            // A negative index accepts the first codec in the list; the slot found is then stored,
            // so later calls stay with that card.
            if (deviceIndex_ >= 0 && r.slotNumber != deviceIndex_)
                continue;
            // The masks keep the wanted bits that the resource itself reports, so the request
            // never asks for a port, direction or format the resource did not list.
            r.portNumber &= J4RSC_PORT_1;
            r.direction &= J4RSC_DIR_ENCODE;
            r.capability &= J4RSC_MPEG2;
            codec_ = lib->OpenCodecResource(&r);
            deviceIndex_ = r.slotNumber;
            break;
        }
    }
    lib.reset(); // the codec resource stays usable
    if (!codec_) {
        record(3, -20, "Cannot get device resource");
        return -20;
    }
    return 0;
}

// If the card cannot be opened, s is left untouched. If it opens but reports no input format, s
// gets usable defaults and the card's nonzero code is still returned.
int PxdEnc::getSettings(MxfRec::MxfWrapInfo* s) {
    if (s == nullptr)
        return -1;
    if (int r = prepareDev())
        return r;
    VideoInformation info{};
    J4_RESULT const r = codec_->GetVideoInformation(&info);
    if (r == 0) {
        s->displayWidth = info.width;
        s->displayHeight = info.height;
        s->editRateNumerator = info.numerator;
        s->editRateDenominator = info.denominator;
        // fieldFrame is the card's scan column: 0 for the interlaced formats (1080i reports 0).
        s->progressive = info.fieldFrame != 0;
        s->dropFrame = info.dropFrame != 0;
        return 0;
    }
    s->displayWidth = 1920;
    s->displayHeight = 1080;
    // This is a field rate: MxfWrapper::setSettings turns 60000/1001 with progressive false into
    // the frame rate 30000/1001.
    s->editRateNumerator = 60000;
    s->editRateDenominator = 1001;
    // Without an input format: 1080 lines at the field rate 59.94 (the frame rate 29.97), interlaced,
    // as the recorder's own default and the presets' 1080-line pictures are.
    s->progressive = false;
    s->dropFrame = true;
    return r;
}

int PxdEnc::initialize() {
    if (thread_) {
        // A capture thread still exists: only deinitialize ends it.
        record(1, -4, "Initialize failed. Capture running.");
        return -4;
    }
    state_ = 1;
    stopRequest_ = false;
    {
        std::lock_guard<std::mutex> lock(stateLock_);
        captureState_ = 0;
    }
    started_ = false;
    // One debt counter per channel, with the count clamped to 0 to 16; payOwed settles these
    // debts.
    owedAudio_.assign(static_cast<std::size_t>(std::max(0, std::min(audioChannels_, MaxAudioChannels))), 0);
    owedAnc_ = 0;

    int code = prepareDev();
    if (code == 0) {
        J4_RESULT r = codec_->InitialiseBoard(0, videoFormat_, 0);
        if (r != 0 && r != BoardUsable) {
            record(2, -21, "InitialiseBoard error " + std::to_string(r));
            code = r;
        }
    }
    if (code == 0) {
        EncOption option{};
        option.set_option = ENC_OPT_PRESET;
        option.preset = presetMode_ == 0 ? 18 : presetMode_ == 2 ? 16 : 33;
        params_.set_param = 0; // the board applies the preset and writes its parameters back
        // The event is reset before the callback is registered, since a reset afterwards could
        // drop a signal the card had already sent.
        event_.prepEvent();
        J4_RESULT r =
            codec_->InitialiseEncoder(&PxdEnc::callbackEnc, &callbackParam_, &option, &params_, 0, &channel_);
        if (r != 0) {
            record(2, -25, "InitialiseEncoder(preset) error " + std::to_string(r));
            code = r;
        }
    }
    if (code == 0) {
        // The thread runs from here on, before encoding starts. It waits for signals, and silence
        // does not count as an encode timeout while captureState_ is 0.
        thread_.reset(new boost::thread([this] { threadPic(); }));
        VideoSetting setting{};
        setting.option_size = 32;
        setting.set_option = 0x1000;
        setting.sdi_tx_src = static_cast<std::uint8_t>(channel_ + 15);
        setting.filter[0] = presetMode_ == 0 ? 1 : 0;
        J4_RESULT r = codec_->ConfigVideoMode(&setting, -1, -1);
        if (r == 0) {
            state_ = 2;
            return 0;
        }
        record(2, -22, "Video mode error " + std::to_string(r));
        code = r;
    }
    // If the video mode failed, the thread is already running; this request makes it finish at its
    // next unsuccessful wait. thread_ stays set, so another initialize is refused until the thread
    // has been joined.
    stopRequest_ = true;
    state_ = 9;
    return code;
}

int PxdEnc::start(cmn::timecode& tc) {
    if (codec_ && state_ == 2) {
        J4_RESULT r = codec_->StartEncode(nullptr, &callbackParam_, tc, nullptr, 0, -1, -1);
        if (r != 0) {
            record(3, -25, "StartEncode error " + std::to_string(r));
            return r;
        }
        started_ = true;
        streamOpen_ = true;
        state_ = 3;
        std::lock_guard<std::mutex> lock(stateLock_);
        // From state 3 on, silence from the card counts as a timeout in threadPic.
        captureState_ = 3;
        return 0;
    }
    if (state_ > 2) {
        record(1, -3, "Start failed. Already started.");
        return -3;
    }
    record(1, -2, "Start failed. Not ready.");
    return -2;
}

void PxdEnc::terminateQueues() {
    if (video_)
        video_->terminate();
    if (audio_)
        audio_->terminate();
    if (anc_)
        anc_->terminate();
}

// Without abort the capture thread goes on delivering pictures until the card reports the end of
// the stream. With abort the queues end at once and the remaining pictures are discarded.
int PxdEnc::stop(bool abort) {
    if (abort) {
        terminateQueues();
        std::lock_guard<std::mutex> lock(stateLock_);
        stopRequest_ = true;
    }
    if (started_) {
        // Cleared before the call, so a second stop does not end the encoder again.
        started_ = false;
        if (codec_)
            codec_->TerminateEncoder(0, 1, 0, -1, -1);
    } else {
        std::lock_guard<std::mutex> lock(stateLock_);
        // Nothing was started, so no end of stream will come; state 5 lets the capture thread give
        // up after repeated silent waits.
        captureState_ = 5;
    }
    int expected = 3;
    // Moves on from 3 alone, so the 7 set by deinitialize or the 9 of a failed initialize is kept.
    state_.compare_exchange_strong(expected, 5);
    return 0;
}

// Returns -1 when the thread overran the time limit, even though it has ended by then. The caller
// must not hold stateLock_, which the thread takes in finish.
int PxdEnc::joinThread(int timeoutMs) {
    if (!thread_)
        return 0;
    // Two tries share the limit: 5000 ms gives two waits of 2500 ms, each followed by a stop
    // request and an interrupt if it expires.
    int const half = timeoutMs / 2;
    for (int attempt = 0; attempt < 2 && thread_->joinable(); ++attempt) {
        if (thread_->try_join_for(boost::chrono::milliseconds(half)))
            break;
        stopRequest_ = true;
        thread_->interrupt();
    }
    bool const running = thread_->joinable();
    if (running) {
        // The thread may still be inside a wait on the card, the event or a queue. Ending every wait
        // it can be in lets it finish, so that it never touches this object after we return.
        terminateQueues();
        event_.terminate();
        thread_->join();
    }
    thread_.reset();
    return running ? -1 : 0;
}

int PxdEnc::waitCompletion(int timeoutMs, int* state) {
    // Zero becomes 1 ms, whose half is 0, so both tries return at once. A negative value becomes
    // the largest int, about 24 days. An expired wait also stops the capture, because joinThread
    // then interrupts the thread and ends the queues.
    int const t = timeoutMs == 0 ? 1 : timeoutMs < 0 ? 0x7FFFFFFF : timeoutMs;
    int const result = joinThread(t);
    if (state)
        *state = state_;
    return result;
}

// codec_ is kept, so a later initialize reuses the open card.
int PxdEnc::deinitialize() {
    // Set before stop, whose change from 3 to 5 then has no effect.
    state_ = 7;
    stop(true);
    event_.terminate();
    joinThread(5000);
    // Must follow the join: the capture thread uses the same event and reads the same stream, and
    // two readers would take pictures from each other.
    readStreamToItsEnd();
    boost::this_thread::sleep_for(boost::chrono::milliseconds(2));
    state_ = 8;
    return 0;
}

// A capture that ended before the card had sent its last picture (queues terminated by an abort, the
// event terminated by this deinitialize while the card was still finishing its stream) leaves the rest
// of the stream in the card, and the card keeps the encoder slot open until the end has been read: the
// next recording's InitialiseEncoder would be refused. The rest is read here and discarded, as long as
// pictures keep coming (each wait as the capture thread's) and within a bound.
void PxdEnc::readStreamToItsEnd() {
    if (!codec_ || !streamOpen_)
        return;
    // deinitialize has just terminated the event; without this reset every wait below would return
    // -1 at once. Signals lost here do no harm, because the loop asks the card before it first
    // waits.
    event_.prepEvent();
    // The limit is checked between reads, so a wait already begun may run past it.
    auto const deadline = boost::chrono::steady_clock::now() + boost::chrono::seconds(10);
    std::unique_ptr<void, decltype(&std::free)> block(nullptr, &std::free);
    std::size_t capacity = 0;
    int discarded = 0;
    J4_RESULT r = 0;
    while (streamOpen_ && boost::chrono::steady_clock::now() < deadline) {
        int size = 0, end = 0, pending = 0;
        r = codec_->GetEs(nullptr, &size, &end, nullptr, nullptr, 0);
        if (r == NoPicture) {
            if (event_.waitEvent(EventWaitMs) != 0)
                break;
            continue;
        }
        if (r != 0)
            break;
        // An empty picture must be read as well to get past it, so it still needs a block.
        std::size_t want = size > 0 ? static_cast<std::size_t>(size) : EmptyPictureSize;
        if (want > capacity) {
            // DmaAlignedAlloc rounds want up, and capacity records the rounded size, so the block
            // is replaced only for a larger picture.
            block.reset(DmaAlignedAlloc(want));
            capacity = block ? want : 0;
            if (!block)
                break;
        }
        r = codec_->GetEs(static_cast<unsigned char*>(block.get()), &size, &end, &pending, nullptr, 0);
        if (r != 0)
            break;
        ++discarded;
        if (end)
            streamOpen_ = false;
    }
    event_.terminate();
    if (streamOpen_)
        j4sys_syslog(
            4, "MxfRec 006:The encoder's stream did not end (%d pictures read after the capture, card %d)",
            discarded, static_cast<int>(r));
    else
        j4sys_syslog(6, "MxfRec 005:The encoder's stream read to its end after the capture (%d pictures)",
                     discarded);
}

// The board writes n_para back when initialize applies the preset. Before that the answer is 15,
// the same as the default maxGOP in MxfWrapper.
int PxdEnc::getMaxGop() {
    if (!codec_ || params_.n_para == 0)
        return 15;
    return params_.n_para;
}

int PxdEnc::getSystemTime(cmn::timecode* tc) {
    if (tc == nullptr)
        return -1;
    if (int r = prepareDev())
        return r;
    return codec_->GetTimeCode(tc);
}

// Unlike getSystemTime this does not open the card itself: it returns -2 until getSettings,
// getSystemTime or initialize has done so.
int PxdEnc::setFsync(int (*fn)(CallBackParam*), CallBackParam* param, int n) {
    if (fn == nullptr || param == nullptr)
        return -1;
    if (!codec_)
        return -2;
    return codec_->SetFsync(fn, param, n);
}

int PxdEnc::callbackEnc(CallBackParam* param) {
    if (param == nullptr || param->parameter == nullptr)
        return -1;
    // Just signals, leaving the reading to the capture thread, so the card's callback returns
    // quickly.
    static_cast<PxdEnc*>(param->parameter)->event_.signal();
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// The capture thread

void PxdEnc::finish(MXfBuffer* held, bool audioOn, bool metaOn) {
    // Without a buffer there is nothing to carry an end marker, so the queues are terminated
    // instead. With one, sound and ANC get their own end markers, unless their flag is already
    // false because the last picture carried the end.
    if (held == nullptr) {
        terminateQueues();
    } else {
        // The end marker.
        held->tag = -1;
        held->isLast = true;
        held->length = 0;
        video_->setReady(held);
        if (audioOn)
            audioData(nullptr, true);
        if (metaOn)
            metaData(nullptr, true);
    }
    std::lock_guard<std::mutex> lock(stateLock_);
    captureState_ = 6;
}

void PxdEnc::threadPic() {
    j4sys_syslog(6, "MxfRec 002:Thread start %s", "PxdEnc::threadPic");
    // The side blocks are allocated on the first run and reused by later ones. If an allocation
    // fails, its flag below stays false and the video goes on without that data.
    if (audioSide_ == nullptr) {
        std::size_t s = AudioSideSize;
        audioSide_ = static_cast<unsigned char*>(DmaAlignedAlloc(s));
    }
    if (metaSide_ == nullptr) {
        std::size_t s = MetaSideSize;
        metaSide_ = static_cast<unsigned char*>(DmaAlignedAlloc(s));
    }
    EncEsInfo info{};
    bool audioOn = audioSide_ != nullptr;
    bool metaOn = metaSide_ != nullptr;
    int empty = 0;
    int timeouts = 0;
    int pictures = 0;
    int pending = 0;
    MXfBuffer* held = nullptr;
    try {
        for (;;) {
            int size = 0;
            int end = 0;
            // A buffer stays held across every continue until a picture fills it, so silent waits
            // and discarded pictures take no further buffers from the queue.
            if (held == nullptr) {
                if (!video_) {
                    finish(nullptr, audioOn, metaOn);
                    return;
                }
                held = video_->getFree(FreeVideoWaitMs);
                if (held == nullptr) {
                    // The timeout is recorded only if neither a terminated queue nor a stop
                    // request explains the missing buffer.
                    if (!video_->isTerminated() && !stopRequest_)
                        record(2, -27, "Video buffer timeout");
                    finish(nullptr, audioOn, metaOn);
                    return;
                }
            }
            // A nonzero pending value from the last read skips the wait, since the signals of
            // several pictures may have been consumed together.
            if (pending == 0) {
                if (event_.waitEvent(EventWaitMs) != 0) {
                    if (video_->isTerminated()) {
                        finish(held, audioOn, metaOn);
                        return;
                    }
                    bool timedOut = false;
                    {
                        std::lock_guard<std::mutex> lock(stateLock_);
                        // Counted from zero, the third silent wait in a row ends the capture:
                        // three waits of two 1500 ms expiries are about 9 seconds.
                        timedOut = captureState_ >= 3 && captureState_ <= 5 && timeouts > 1;
                    }
                    if (timedOut) {
                        record(2, -26, "Encode timeout");
                        finish(held, audioOn, metaOn);
                        return;
                    }
                    if (stopRequest_) {
                        finish(held, audioOn, metaOn);
                        return;
                    }
                    ++timeouts;
                    continue;
                }
                timeouts = 0;
            }
            pending = 0;
            // Without a data pointer this call just asks for the size, so that the buffer can be
            // enlarged before the picture is read.
            J4_RESULT r = codec_->GetEs(nullptr, &size, &end, nullptr, nullptr, 0);
            if (r == NoPicture)
                continue;
            if (r != 0) {
                record(2, r, "Encode error");
                finish(held, audioOn, metaOn);
                return;
            }
            if (size <= 0) {
                // Five empty pictures in a row are read like others; the sixth ends the capture.
                // Any picture with data resets the count.
                if (++empty > 5) {
                    finish(held, audioOn, metaOn);
                    return;
                }
                size = EmptyPictureSize;
            } else {
                empty = 0;
            }
            // The card writes whole 1024-byte blocks.
            if (size > 0x7FFFFC00 || held->keepDataResize((size + 1023) / 1024 * 1024, false) < 0) {
                // The size limit is the largest multiple of 1024 an int can hold, so rounding up
                // cannot overflow: 1500 bytes become 2048.
                record(2, -28, "Video buffer allocation failed");
                finish(held, audioOn, metaOn);
                return;
            }
            // Taken before the read, which overwrites size; the length handed on is capped at this
            // room.
            int const room = held->length;
            // The first byte of each side block is its count. Clearing it keeps the previous
            // picture's data from being delivered again when the card fills nothing.
            if (audioSide_)
                audioSide_[0] = 0;
            if (metaSide_)
                metaSide_[0] = 0;
            info.metaData = metaSide_;
            info.audioData = audioSide_;
            r = codec_->GetEs(held->data, &size, &end, &pending, &info, 0);
            // Cleared before any branch below, so that readStreamToItsEnd finds nothing left to do
            // once the end was read.
            if (r == 0 && end)
                streamOpen_ = false;
            // After a stop request the stream is still read to its end, into the same held buffer,
            // so that the card can close its encoder slot.
            if (stopRequest_) {
                if (r == NoPicture) {
                    pending = 0;
                    continue;
                }
                if (r != 0) {
                    record(2, r, "Encode error");
                    finish(held, audioOn, metaOn);
                    return;
                }
                if (end) {
                    finish(held, audioOn, metaOn);
                    return;
                }
                continue; // read after a stop request: discarded
            }
            if (r == NoPicture) {
                pending = 0;
                continue;
            }
            if (r != 0) {
                record(2, r, "Encode error");
                finish(held, audioOn, metaOn);
                return;
            }
            if (pictures == 0) {
                std::lock_guard<std::mutex> lock(stateLock_);
                // Only 3 moves on to 4, so a state set by another call meanwhile is not
                // overwritten.
                if (captureState_ == 3)
                    captureState_ = 4;
            }
            // For a picture without data the buffer stays held for the next one, while its sound
            // and ANC are still delivered below.
            if (size != 0) {
                held->length = std::min(std::max(size, 0), room);
                held->tag = info.encTc;
                held->isLast = end != 0;
                video_->setReady(held);
                ++pictures;
                held = nullptr;
            }
            // Every picture gets its sound and ANC buffers, empty when the card filled no side
            // data, so that the writer never waits for a buffer that does not come.
            if (audioOn)
                audioOn = audioData(audioSide_, end != 0);
            if (metaOn)
                metaOn = metaData(metaSide_, end != 0);
            if (end == 0)
                continue;
            // After a last picture with data, held is null and finish terminates the queues. If
            // the last picture was empty, the held buffer becomes the end marker.
            finish(held, audioOn, metaOn);
            return;
        }
    } catch (...) {
        // Interrupted while asked to stop, or a failure of the card library: the streams end here.
        finish(held, audioOn, metaOn);
    }
}

// ---------------------------------------------------------------------------------------------------
// Side data packing

bool PxdEnc::payOwed(int channel, int timeoutMs) {
    // Each debt is a picture for which this channel got no buffer. Empty buffers are handed over
    // for those first, so the n-th buffer of a channel still belongs to the n-th picture. If the
    // wait fails, the rest of the debt remains.
    int& owed = owedAudio_[static_cast<std::size_t>(channel)];
    while (owed > 0) {
        MXfBuffer* b = audio_->getFree(channel, timeoutMs);
        if (b == nullptr)
            return false;
        b->keepDataResize(0, false);
        audio_->setReady(channel, b);
        --owed;
    }
    return true;
}

// Hands one buffer to each channel and returns whether the stream goes on. A null block means the
// end marker. A refused block still gives every channel a buffer, but an empty one.
bool PxdEnc::audioData(unsigned char* block, bool last) {
    int const channels = std::min(audioChannels_, MaxAudioChannels);
    if (channels <= 0 || !audio_)
        return false;
    if (static_cast<int>(owedAudio_.size()) < channels)
        owedAudio_.resize(static_cast<std::size_t>(channels), 0);

    // The side block's counts are checked before anything is copied from it.
    bool valid = block != nullptr;
    int present = 0;
    int stride = 32768;
    if (block != nullptr) {
        present = block[0];
        // Byte 16 selects the distance between channels. With 6144, channel 2 starts at 256 + 2 *
        // 6144 = 12544.
        stride = block[16] == 0x11 ? 6144 : 32768;
        valid = present <= MaxAudioChannels;
        for (int i = 0; valid && i < std::min(present, channels); ++i) {
            int const count = static_cast<int>(le16(block + 22 + 8 * i));
            long long const endOffset = 256LL + static_cast<long long>(i) * stride + count;
            // Samples take 3 bytes each, so a count must divide by 3; it must also fit its
            // channel's area and the whole block.
            valid = count % 3 == 0 && count <= stride && endOffset <= static_cast<long long>(AudioSideSize);
        }
        if (!valid)
            record(2, -30, "Audio side block refused");
    }

    bool waitedOut = false;
    for (int i = 0; i < channels; ++i) {
        // Once one channel has waited in vain, the others are tried without waiting; otherwise 16
        // channels could each hold up the picture for a second or more.
        int const wait = waitedOut ? 0 : FreeSideWaitMs;
        MXfBuffer* b = payOwed(i, wait) ? audio_->getFree(i, wait) : nullptr;
        if (b == nullptr) {
            waitedOut = true;
            if (audio_->isTerminated())
                return false;
            record(2, -29, "Audio buffer timeout");
            if (last || block == nullptr) {
                // Its end cannot be handed over: the writer must not wait for it.
                MXfBufferControl* q = nullptr;
                if (audio_->getControl(i, &q) == 0 && q)
                    q->terminate();
            } else {
                // More pictures will come, so the missing buffer is noted as a debt and paid
                // before this channel's next one.
                ++owedAudio_[static_cast<std::size_t>(i)];
            }
            continue;
        }
        b->keepDataResize(0, false);
        // Channels beyond those present in the block get an empty buffer.
        if (block != nullptr && valid && i < present) {
            int const count = static_cast<int>(le16(block + 22 + 8 * i));
            b->append(block + 256 + static_cast<std::size_t>(i) * static_cast<std::size_t>(stride), count);
            // 4800 bytes give 1600 samples.
            b->itemCount = count / 3;
        }
        b->isLast = block == nullptr ? true : last;
        audio_->setReady(i, b);
    }
    return block != nullptr && !last;
}

// The same debt as in payOwed, for the single ANC queue.
bool PxdEnc::payOwedAnc(int timeoutMs) {
    while (owedAnc_ > 0) {
        MXfBuffer* b = anc_->getFree(timeoutMs);
        if (b == nullptr)
            return false;
        b->keepDataResize(0, false);
        anc_->setReady(b);
        --owedAnc_;
    }
    return true;
}

// Turns the side block into one frame of ANC packets: a 16-bit packet count, then a 14-byte header
// and padded payload for each packet. Returns whether the stream goes on, so false also when ANC
// is switched off.
bool PxdEnc::metaData(unsigned char* block, bool last) {
    if (!ancEnabled_ || !anc_)
        return false;
    MXfBuffer* b = payOwedAnc(FreeSideWaitMs) ? anc_->getFree(FreeSideWaitMs) : nullptr;
    if (b == nullptr) {
        if (anc_->isTerminated())
            return false;
        record(2, -29, "ANC buffer timeout");
        if (last || block == nullptr) {
            // No later picture could pay this debt, so the queue is ended to release the writer.
            anc_->terminate();
            return false;
        }
        ++owedAnc_;
        return true;
    }
    b->keepDataResize(0, false);
    if (block == nullptr) {
        b->isLast = true;
        anc_->setReady(b);
        return false;
    }

    int const entries = block[0];
    std::vector<unsigned char> frame;
    // 30 entries give 16 + 240 = 256 and fit; 31 are refused.
    bool valid = 16 + 8 * entries <= MetaTableEnd; // every entry (at 20 + 8i, 4 bytes) inside the table
    unsigned packets = 0;
    if (valid) {
        frame.reserve(2 + static_cast<std::size_t>(entries) * (14 + MetaSlotSize));
        be16(frame, 0); // the count, filled in below
        int slot = 0;
        for (int i = 0; valid && i < entries; ++i) {
            unsigned const line = le16(block + 20 + 8 * i);
            unsigned const count = le16(block + 22 + 8 * i);
            // A skipped entry uses no payload slot: with counts 0 and 50, the second entry's data
            // is in slot 0.
            if (count <= 2)
                continue;
            if (count > static_cast<unsigned>(MetaSlotSize) || slot >= MetaSlots) {
                valid = false;
                break;
            }
            // Payloads are padded with zeros to a multiple of 4: 50 bytes become 52, while the
            // header keeps 50 as the sample count next to the padded length.
            unsigned const elements = (count + 3) / 4 * 4;
            be16(frame, line);
            frame.push_back(1); // VANC frame
            frame.push_back(4); // 8-bit luma samples
            be16(frame, count);
            be32(frame, elements);
            be32(frame, 1);
            unsigned char const* payload =
                block + MetaTableEnd +
                static_cast<std::size_t>(slot) * static_cast<std::size_t>(MetaSlotSize);
            frame.insert(frame.end(), payload, payload + count);
            frame.insert(frame.end(), elements - count, 0);
            ++slot;
            ++packets;
        }
    }
    if (!valid) {
        // The frame built so far is dropped, but the empty buffer still goes out below to keep one
        // per picture.
        record(2, -31, "Metadata side block refused");
    } else if (packets > 0) {
        try {
            util::assertion_check(packets <= 65535, "valid number of ANC Packets");
            // The count was unknown when its two bytes were reserved, since skipped entries are
            // not counted. A picture without packets leaves the buffer empty instead of sending a
            // count of 0.
            frame[0] = static_cast<unsigned char>(packets >> 8);
            frame[1] = static_cast<unsigned char>(packets);
            b->append(frame.data(), static_cast<int>(frame.size()));
        } catch (std::exception const&) {
            b->keepDataResize(0, false);
        }
    }
    b->isLast = last;
    anc_->setReady(b);
    return !last;
}
