// A card library with one scripted encoder: the test queues pictures (their size, end flag, result,
// stamped time code and side blocks) and fires the picture callback; results of the set-up calls are
// chosen per test; every call is recorded. As the card, the encoder slot stays open from a started
// encode until a read has delivered the picture marked as the end, and refuses InitialiseEncoder
// meanwhile.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace scripted {

// By default a picture of 4096 bytes that is read without error and is not the last; a test
// changes only the fields it is about.
struct Picture {
    int size = 4096;
    bool end = false;
    J4_RESULT sizeResult = 0; // of the size query
    J4_RESULT readResult = 0; // of the read
    int encTc = 0;
    // Copied whole, without a length check, so the caller's buffer must be at least as large as
    // the block the test queues.
    std::vector<unsigned char> audio; // side blocks copied into the caller's buffers
    std::vector<unsigned char> meta;
    unsigned char fill = 0x5A;
};

// The mutex covers the queue, the slot and the recorded calls, since a test may push pictures
// while another thread reads them. The public result fields are read as they are and are best set
// before the encoder is used.
class Codec : public J4Avio::IJ4AvioCodec {
public:
    static constexpr J4_RESULT SlotBusy = static_cast<J4_RESULT>(0x8A000001);
    // Each value is returned by the set-up call it is named after; zero lets that call succeed.
    J4_RESULT initialiseBoard = 0, initialiseEncoder = 0, configVideoMode = 0, startEncode = 0;
    J4_RESULT videoInformation = 0; // non-zero: no input format, nothing filled
    int nPara = 15;
    // Stays -1 until the library hands out this codec, then holds the slot number of the row it
    // was opened with.
    int slotSeen = -1;

    // Queues a picture and fires the callback, as the card does when a picture is ready.
    void push(Picture p, bool notify = true) {
        // The callback and its parameter are copied under the lock but called after its release. A
        // callback that fetches the picture at once enters GetEs, which takes the same
        // non-recursive mutex and would otherwise block forever.
        CALLBACKFUNC f;
        PCALLBACKPARAM param;
        {
            std::lock_guard<std::mutex> lock(m_);
            pictures_.push_back(std::move(p));
            f = callback_;
            param = param_;
        }
        // Until InitialiseEncoder has succeeded there is no callback, and the picture just waits
        // in the queue. notify = false gives the same silence on purpose.
        if (notify && f)
            f(param);
    }
    // Fires the callback without a picture.
    void notifyOnly() {
        std::lock_guard<std::mutex> lock(m_);
        if (callback_)
            callback_(param_);
    }
    // Returns a copy, so the caller can go through it while other threads add calls.
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(m_);
        return calls_;
    }
    EncOption option() {
        std::lock_guard<std::mutex> lock(m_);
        return option_;
    }
    VideoSetting setting() {
        std::lock_guard<std::mutex> lock(m_);
        return setting_;
    }
    std::size_t queued() {
        std::lock_guard<std::mutex> lock(m_);
        return pictures_.size();
    }

    J4_RESULT GetResourceInfo(_J4AvioResource*) override { return 0; }
    J4_RESULT GetVideoInformation(VideoInformation* info) override {
        // Returns before info is touched, so the caller sees its own values unchanged after a
        // failure.
        if (videoInformation != 0)
            return videoInformation;
        info->width = 1920;
        info->height = 1080;
        info->numerator = 60000;
        info->denominator = 1001;
        info->fieldFrame = 1;
        info->dropFrame = 1;
        return 0;
    }
    // The attempt is recorded even when it is refused. A result chosen by the test takes
    // precedence over the busy slot, and the callback, option and outputs are touched only on
    // success, so a refused call leaves the earlier callback in place.
    J4_RESULT InitialiseEncoder(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option, EncParam* params,
                                int index, int* channel) override {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back("InitialiseEncoder " + std::to_string(index));
        if (initialiseEncoder != 0)
            return initialiseEncoder;
        if (slotOpen_)
            return SlotBusy;
        callback_ = func;
        param_ = param;
        if (option)
            option_ = *option;
        // n_para is narrowed to eight bits, so nPara should stay within 0 to 255.
        if (params)
            params->n_para = static_cast<std::uint8_t>(nPara);
        if (channel)
            *channel = index == 0 ? 1 : 2;
        return 0;
    }
    // The callback passed here is ignored; the one from InitialiseEncoder stays in use. A start
    // that fails leaves the slot as it was.
    J4_RESULT StartEncode(CALLBACKFUNC, PCALLBACKPARAM, cmn::timecode& tc, EncStartOption*, int index, int,
                          int) override {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back("StartEncode " + std::to_string(index) + " " + std::to_string(tc.get_frame()));
        if (startEncode == 0)
            slotOpen_ = true;
        return startEncode;
    }
    // Only records the request. It neither ends the queue nor frees the slot: the test has to push
    // a picture marked as the end, and that has to be read.
    J4_RESULT TerminateEncoder(int count, int addSeqEnd, int index, int, int) override {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back("TerminateEncoder " + std::to_string(count) + " " + std::to_string(addSeqEnd) + " " +
                         std::to_string(index));
        return 0;
    }
    // Works in two steps. With data null it reports the front picture's size and end flag and
    // leaves it queued; with a buffer it delivers that picture and removes it. A picture of 4096
    // bytes thus takes one call for the size and a second for the bytes.
    J4_RESULT GetEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info, int) override {
        std::lock_guard<std::mutex> lock(m_);
        if (pictures_.empty())
            return J4_ES_NONE_QUEUED;
        Picture& p = pictures_.front();
        if (data == nullptr) {
            // A failed size query also removes the picture, so the next call meets the one behind
            // it instead of the same error again.
            if (p.sizeResult != 0) {
                J4_RESULT r = p.sizeResult;
                pictures_.pop_front();
                return r;
            }
            *size = p.size;
            if (isEnd)
                *isEnd = p.end;
            return 0;
        }
        J4_RESULT const r = p.readResult;
        // Only a successful read frees the slot. If the read of the end picture fails, the picture
        // is gone and the slot stays open.
        if (r == 0 && p.end)
            slotOpen_ = false;
        if (r == 0) {
            // A size of zero or less writes nothing but is still reported as it stands; converted
            // to size_t unchecked, a negative one would become a huge length.
            std::memset(data, p.fill, static_cast<std::size_t>(p.size > 0 ? p.size : 0));
            *size = p.size;
            *isEnd = p.end;
            if (info) {
                info->encTc = p.encTc;
                info->isEnd = p.end;
                if (info->audioData && !p.audio.empty())
                    std::memcpy(info->audioData, p.audio.data(), p.audio.size());
                if (info->metaData && !p.meta.empty())
                    std::memcpy(info->metaData, p.meta.data(), p.meta.size());
            }
        }
        // Happens for failed reads too, and before the count below: with three pictures queued, a
        // read reports 2 pending.
        pictures_.pop_front();
        if (pending)
            *pending = static_cast<int>(pictures_.size());
        return r;
    }
    // The decoder and baseband calls only satisfy the interface: they succeed, fill nothing and
    // are not recorded.
    J4_RESULT InitialiseDecoder(CALLBACKFUNC, PCALLBACKPARAM, int, int, int*) override { return 0; }
    J4_RESULT StartDecode(CALLBACKFUNC, PCALLBACKPARAM, int*, int, int, int) override { return 0; }
    J4_RESULT TerminateDecoder(int, int, int) override { return 0; }
    J4_RESULT SetEs(unsigned char*, int, int, int, int, int) override { return 0; }
    J4_RESULT StartBasebandRx(CALLBACKFUNC, PCALLBACKPARAM, int&, int, int, int, int, int, int) override {
        return 0;
    }
    J4_RESULT StopBasebandRx(int, int, int) override { return 0; }
    J4_RESULT ConfigRxMetaAudioMode(int, int) override { return 0; }
    J4_RESULT InitialiseBoard(int, int videoFormat, int) override {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back("InitialiseBoard " + std::to_string(videoFormat));
        return initialiseBoard;
    }
    // The setting is kept even when the chosen result is an error, so a test can look at what was
    // asked for.
    J4_RESULT ConfigVideoMode(VideoSetting* setting, int, int) override {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back("ConfigVideoMode");
        if (setting)
            setting_ = *setting;
        return configVideoMode;
    }
    J4_RESULT GetRxData(int, RxDataInfo*, int*, int*) override { return 0; }
    J4_RESULT GetBoardStatus(BOARDSTATUSINFO*) override { return 0; }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }
    // Always frame 1234, a fixed value that a test can recognise; a null pointer gets an error
    // result instead.
    J4_RESULT GetTimeCode(cmn::timecode* tc) override {
        if (!tc)
            return static_cast<J4_RESULT>(0xC0000001);
        tc->set_frame(1234);
        return 0;
    }

private:
    std::mutex m_;
    std::deque<Picture> pictures_;
    bool slotOpen_ = false;
    CALLBACKFUNC callback_ = nullptr;
    PCALLBACKPARAM param_ = nullptr;
    std::vector<std::string> calls_;
    EncOption option_{};
    VideoSetting setting_{};
};

// A library whose resource list holds the given rows; codec rows open the one scripted codec.
class Library : public J4Avio::IJ4AvioLib {
public:
    // The codec is shared with the test, which keeps its own pointer to script pictures and read
    // the recorded calls.
    Library(boost::shared_ptr<Codec> codec, std::vector<_J4AvioResource> rows)
        : codec_(std::move(codec)), rows_(std::move(rows)) {}

    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* list) override {
        *list = rows_;
        return 0;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> OpenSystemResource(_J4AvioResource*) override { return {}; }
    boost::shared_ptr<J4Avio::IJ4AvioVSync> OpenVSyncResource(_J4AvioResource*) override { return {}; }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> OpenVideoResource(_J4AvioResource*) override { return {}; }
    // Every codec row yields the same object, so slotSeen tells which row was opened last. Other
    // rows and a null item give an empty pointer.
    boost::shared_ptr<J4Avio::IJ4AvioCodec> OpenCodecResource(_J4AvioResource* item) override {
        if (item && item->resourceType == J4RSC_TYPE_CODEC) {
            codec_->slotSeen = item->slotNumber;
            return codec_;
        }
        return {};
    }
    boost::shared_ptr<J4Avio::IJ4AvioControl> OpenControlResource(_J4AvioResource*) override { return {}; }
    J4_RESULT ResetBoard(int) override { return 0; }
    J4_RESULT SetTimeCode(cmn::timecode) override { return 0; }
    J4_RESULT GetVersion(std::vector<std::string>*) override { return 0; }
    J4_RESULT GetVersion2(std::vector<std::string>*) override { return 0; }

private:
    boost::shared_ptr<Codec> codec_;
    std::vector<_J4AvioResource> rows_;
};

// Only type and slot vary; the other fields set here are the same in each row, and the rest are
// zero from the initialisation.
inline _J4AvioResource row(std::uint8_t type, std::uint8_t slot) {
    _J4AvioResource r{};
    r.resourceType = type;
    r.slotNumber = slot;
    r.portNumber = 0x03;
    r.direction = 0x30;
    r.capability = 0x3;
    std::strcpy(r.name, "codec");
    return r;
}

} // namespace scripted
