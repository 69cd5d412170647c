#include "EmEncoder.h"

#include "EmLog.h"
#include "EmPaths.h"
#include "TestStreams.h"
#include <avsim/EmVSync.h>

#include <J4Avio/J4AvioDef.h>

#include <cstring>

namespace avsim {

namespace {

constexpr std::size_t AUDIO_BLOCK = J4AVIO_AREA_HEADER_SIZE + 2 * J4AVIO_AUDIO_STRIDE_24BIT;

int modeCode(int videoFormat) {
    return videoFormat == 3 ? cmn::FRAME_MODE_25 : cmn::FRAME_MODE_29D;
}

int toBcd(const cmn::frame_mode& mode, int frame) {
    if (!mode.mode || frame < 0)
        return -1;
    return mode.mode->frame_to_tc(mode.mode->normalize(frame)).value;
}

// The encoder stamps its pictures in 9-pin BCD (drop-frame flag in bit 6 of the frames byte).
int toBcd9pin(const cmn::frame_mode& mode, int frame) {
    if (!mode.mode || frame < 0)
        return -1;
    return mode.mode->frame_to_tc9pin(mode.mode->normalize(frame)).value;
}

} // namespace

EmEncoder::EmEncoder(boost::shared_ptr<EmVSync> vsync, int videoFormat)
    : vsync_(std::move(vsync)), videoFormat_(videoFormat), format_(EncFormat::fromCode(videoFormat)),
      setup_(format_), mode_(modeCode(videoFormat)) {}

EmEncoder::~EmEncoder() {
    {
        std::lock_guard<std::mutex> lock(m_);
        terminate_ = true;
    }
    cv_.notify_all();
    joinThread();
}

void EmEncoder::joinThread() {
    if (thread_) {
        thread_->join();
        thread_.reset();
    }
}

cmn::timecode EmEncoder::systemTimeCode() const {
    cmn::timecode tc{cmn::frame_mode(modeCode(videoFormat_))};
    tc.set_frame(static_cast<int>(vsync_->clock().counter() / 2));
    return tc;
}

J4_RESULT EmEncoder::initialise(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option, EncParam* params,
                                int index, int* channel) {
    if (index < 0 || index > 15)
        return ERR_BAD_INDEX;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (state_ == State::Encoding && !finished_)
            return ERR_BUSY;
    }
    joinThread();

    EncoderSetup setup(format_);
    EncOption defaultOption{};
    defaultOption.option_size = sizeof(EncOption);
    defaultOption.set_option = ENC_OPT_PRESET;
    defaultOption.preset = 33;
    setup.applyOption(option ? option : &defaultOption);
    setup.applyParam(params);
    // Only the MPEG-2 encoder is emulated.
    if (!setup.isMpeg2())
        return EncoderSetup::ERR_PRESET;
    if (option)
        setup.getOption(*option);
    if (params)
        setup.getParam(*params);
    if (channel)
        *channel = index == 0 ? 1 : index == 1 ? 2 : -1;

    std::lock_guard<std::mutex> lock(m_);
    setup_ = setup;
    cb_ = func;
    cbParam_ = param;
    index_ = index;
    queue_.clear();
    state_ = State::Initialised;
    return J4_SUCCESS;
}

J4_RESULT EmEncoder::start(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc, int index) {
    Mpeg2Settings s;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (state_ != State::Initialised || index != index_)
            return ERR_NOT_INITIALISED;
        if (func) {
            cb_ = func;
            cbParam_ = param;
        }
        s = settingsOf(setup_, format_);
    }
    std::unique_ptr<Mpeg2Encoder> encoder(new Mpeg2Encoder);
    std::string error;
    if (!encoder->open(s, &error)) {
        emLog("Em 251: StartEncode: %s", error.c_str());
        return J4_REFUSED;
    }
    encoder_ = std::move(encoder);
    held_.reset();
    unitsQueued_ = 0;
    handedOut_ = 0;
    if (tc.frame >= 0 && tc.mode.mode) {
        baseFrame_ = tc.frame;
        mode_ = tc.mode;
    } else {
        cmn::timecode now = systemTimeCode();
        baseFrame_ = now.frame;
        mode_ = now.mode;
    }
    std::string videoPath = testDataPath(VIDEO_FILE_NAME);
    video_ = std::fopen(videoPath.c_str(), "rb");
    if (!video_)
        printf("Video File open Failed. Path : %s\n ", videoPath.c_str());
    std::string audioPath = testDataPath(AUDIO_FILE_NAME);
    audio_ = std::fopen(audioPath.c_str(), "rb");
    if (!audio_)
        printf("Audio File open Failed. Path : %s\n ", audioPath.c_str());
    std::fflush(stdout);

    {
        std::lock_guard<std::mutex> lock(m_);
        framesDue_ = 0;
        terminate_ = false;
        stopAfter_ = 0;
        seqEnd_ = false;
        finished_ = false;
        state_ = State::Encoding;
    }
    // One picture per frame: the second field of every frame of the vsync clock makes one due.
    observer_ = vsync_->clock().addObserver([this](unsigned n) {
        if (n & 1u) {
            std::lock_guard<std::mutex> lock(m_);
            ++framesDue_;
            cv_.notify_all();
        }
    });
    thread_.reset(new boost::thread([this] { run(); }));
    return J4_SUCCESS;
}

J4_RESULT EmEncoder::terminate(int count, int addSeqEnd, int index) {
    std::lock_guard<std::mutex> lock(m_);
    if (state_ == State::Idle || index != index_)
        return ERR_NOT_INITIALISED;
    if (state_ == State::Initialised) {
        state_ = State::Idle;
        return J4_SUCCESS;
    }
    seqEnd_ = addSeqEnd != 0;
    if (count > 0)
        stopAfter_ = count;
    else
        terminate_ = true;
    cv_.notify_all();
    return J4_SUCCESS;
}

void EmEncoder::readVideo(std::vector<std::uint8_t>& frame, bool& have) {
    frame.resize(Mpeg2Encoder::SOURCE_FRAME);
    have = video_ && readRound(video_, frame.data(), frame.size());
}

void EmEncoder::fillAudio(Unit& unit) {
    // Samples of this picture: the 48 kHz clock cut at frame boundaries in the card's cadence.
    const int samples = audioSamplesOfFrame(unitsQueued_, format_.rateNum, format_.rateDen);
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(samples) * 4, 0);
    if (audio_ && !readRound(audio_, pcm.data(), pcm.size()))
        std::fill(pcm.begin(), pcm.end(), 0);
    unit.audio.assign(AUDIO_BLOCK, 0);
    const std::size_t length = static_cast<std::size_t>(samples) * 3;
    unit.audio[0] = 2;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        unsigned char* desc = unit.audio.data() + J4AVIO_AREA_DESC_OFFSET + J4AVIO_AREA_DESC_SIZE * ch;
        desc[0] = J4AVIO_AUDIO_FMT_24BIT;
        desc[J4AVIO_AREA_DESC_LENGTH] = static_cast<unsigned char>(length & 0xFF);
        desc[J4AVIO_AREA_DESC_LENGTH + 1] = static_cast<unsigned char>(length >> 8);
        unsigned char* block = unit.audio.data() + J4AVIO_AREA_HEADER_SIZE + J4AVIO_AUDIO_STRIDE_24BIT * ch;
        for (int i = 0; i < samples; ++i) {
            block[3 * i] = 0;
            block[3 * i + 1] = pcm[4 * i + 2 * ch];
            block[3 * i + 2] = pcm[4 * i + 2 * ch + 1];
        }
    }
}

void EmEncoder::emit(EsPicture picture, bool isEnd) {
    bool seqEnd;
    {
        std::lock_guard<std::mutex> lock(m_);
        seqEnd = seqEnd_;
    }
    Unit unit;
    unit.isEnd = isEnd;
    unit.encTc = toBcd9pin(mode_, baseFrame_ + static_cast<int>(picture.pts));
    cmn::timecode now = systemTimeCode();
    unit.sysTc = toBcd(now.mode, now.frame);
    unit.timeInfo = static_cast<int>(picture.pts);
    fillAudio(unit);
    ++unitsQueued_;
    if (isEnd && seqEnd)
        picture.data.insert(picture.data.end(), Mpeg2Encoder::SEQUENCE_END, Mpeg2Encoder::SEQUENCE_END + 4);
    unit.picture = std::move(picture);
    CALLBACKFUNC cb;
    PCALLBACKPARAM param;
    {
        std::lock_guard<std::mutex> lock(m_);
        queue_.push_back(std::move(unit));
        cb = cb_;
        param = cbParam_;
        if (cb)
            ++callbacksRunning_;
    }
    if (!cb)
        return;
    cb(param);
    std::lock_guard<std::mutex> lock(m_);
    --callbacksRunning_;
    cbReturned_.notify_all();
}

void EmEncoder::run() {
    {
        std::lock_guard<std::mutex> lock(m_);
        runner_ = boost::this_thread::get_id();
    }
    std::vector<std::uint8_t> frame;
    std::vector<EsPicture> out;
    unsigned done = 0;
    auto code = [&]() {
        bool have = false;
        readVideo(frame, have);
        out.clear();
        encoder_->encode(have ? frame.data() : nullptr, out);
        ++done;
        for (auto& pic : out) {
            if (held_)
                emit(std::move(*held_), false);
            held_.reset(new EsPicture(std::move(pic)));
        }
    };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [&] { return terminate_ || done < framesDue_; });
            if (terminate_ || (stopAfter_ > 0 && done >= static_cast<unsigned>(stopAfter_)))
                break;
        }
        code();
        std::lock_guard<std::mutex> lock(m_);
        if (stopAfter_ > 0 && done >= static_cast<unsigned>(stopAfter_))
            break;
    }
    vsync_->clock().removeObserver(observer_);
    // The stream always ends with a picture carrying the end flag.
    if (done == 0)
        code();
    out.clear();
    encoder_->flush(out);
    // The encoder (its pictures, tables and threads) and the picture file go before the stream's end is
    // queued: a recording that has read its end finds everything its encoding held freed. The sound file
    // stays open for the pictures still to be queued: each carries its samples.
    encoder_.reset();
    if (video_)
        std::fclose(video_);
    video_ = nullptr;
    for (auto& pic : out) {
        if (held_)
            emit(std::move(*held_), false);
        held_.reset(new EsPicture(std::move(pic)));
    }
    if (held_)
        emit(std::move(*held_), true);
    held_.reset();
    if (audio_)
        std::fclose(audio_);
    audio_ = nullptr;
    std::lock_guard<std::mutex> lock(m_);
    finished_ = true;
}

J4_RESULT EmEncoder::getEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info,
                           int index) {
    std::unique_lock<std::mutex> lock(m_);
    if (state_ == State::Idle || index != index_)
        return ERR_NOT_INITIALISED;
    if (queue_.empty()) {
        if (pending)
            *pending = 0;
        return J4_ES_NONE_QUEUED;
    }
    Unit& u = queue_.front();
    const int unitSize = static_cast<int>(u.picture.data.size());
    if (!data) {
        if (size)
            *size = unitSize;
        if (isEnd)
            *isEnd = u.isEnd ? 1 : 0;
        if (pending)
            *pending = static_cast<int>(queue_.size());
        return J4_SUCCESS;
    }
    if (!size)
        return J4_ERR_INVALID_ARGUMENT;
    std::memcpy(data, u.picture.data.data(), u.picture.data.size());
    *size = unitSize;
    if (isEnd)
        *isEnd = u.isEnd ? 1 : 0;
    if (pending)
        *pending = static_cast<int>(queue_.size()) - 1;
    if (info) {
        info->size = unitSize;
        info->pictStruct = 3;
        info->pictType = u.picture.pictType;
        info->vbvOccupancy = 0;
        info->timeCode = u.encTc;
        info->timeInfo = u.timeInfo;
        info->isEnd = u.isEnd ? 1 : 0;
        info->sysTc = u.sysTc;
        info->encTc = u.encTc;
        if (info->metaData && info->audioData) {
            std::memcpy(info->audioData, u.audio.data(), u.audio.size());
            std::memset(info->metaData, 0, J4AVIO_AREA_HEADER_SIZE);
        }
    }
    const bool end = u.isEnd;
    queue_.pop_front();
    ++handedOut_;
    // The end of the stream releases the channel.
    if (end) {
        state_ = State::Idle;
        std::printf("TerminateEncoder: %lld pictures handed out\n", handedOut_);
        std::fflush(stdout);
        // A client that has read the end may free what its callback reaches (its events, itself): the
        // end's own callback, which the encoder thread calls after queuing it, returns first. A read made
        // from inside a callback does not wait for itself.
        cbReturned_.wait(lock,
                         [&] { return callbacksRunning_ == 0 || boost::this_thread::get_id() == runner_; });
    }
    return J4_SUCCESS;
}

} // namespace avsim
