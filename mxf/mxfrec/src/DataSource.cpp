/*
 * Turns queued picture, sound and ANC buffers into a sequence of edit units for the writer. The
 * metadata has to be set before initialize, which builds the sound elements from the channel count
 * found there. Each nextEditUnit then takes one picture, cuts every channel's sound to the sample
 * count due, shows the ANC buffer and advances the time code. One mutex guards the time code, the
 * count and the stop flag, through which other threads follow progress, wait for the next edit
 * unit or stop the source.
 */
#include "DataSource.h"

#include <wtqx/WTQXPackageMetadata.h>
#include <wtqx/util/assertion.h>
#include <wtqxutil/RepeatableUIDGenerator.h>

#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>

#include <uuid/uuid.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

MXFRational const RATE_50{50, 1};
MXFRational const RATE_59_94{60000, 1001};
MXFRational const RATE_60{60, 1};
MXFRational const UNKNOWN_AUDIO_SAMPLING_RATE{0, 1};

// Compares by cross multiplication in 64 bits, so 50/1 equals 100/2 (50 * 2 = 100 * 1), while
// 60000/1001 and 60/1 differ (60000 against 60060). Two zero denominators count as equal, a single
// one as different.
bool rationalEquals(MXFRational const& a, MXFRational const& b) {
    if (a.denominator == 0 || b.denominator == 0)
        return a.denominator == 0 && b.denominator == 0;
    return static_cast<long long>(a.numerator) * b.denominator ==
           static_cast<long long>(b.numerator) * a.denominator;
}

namespace {

bool isFieldRate(MXFRational const& r) {
    return rationalEquals(r, RATE_50) || rationalEquals(r, RATE_59_94) || rationalEquals(r, RATE_60);
}

double asDouble(MXFRational const& r) {
    return r.denominator == 0 ? 0.0 : static_cast<double>(r.numerator) / r.denominator;
}

// Rounds to the nearest whole rate and halves field rates: 60000/1001 is 59.94, plus 0.5 and
// truncated gives 60, halved 30. 24000/1001 gives 24.
int roundedBase(MXFRational const& r) {
    int base = static_cast<int>(asDouble(r) + 0.5);
    if (isFieldRate(r))
        base >>= 1;
    return base;
}

// tensLimit is exclusive and bounds only the tens digit: 37 with limit 4 packs to 0x37, while 40
// fails the assertion.
unsigned char bcdTens(int value, int tensLimit) {
    util::assertion_check(value / 10 < tensLimit, "valid tens");
    return static_cast<unsigned char>(((value / 10) << 4) | (value % 10));
}

} // namespace

// ---------------------------------------------------------------------------------------------------

MxfSourceAudio::MxfSourceAudio() = default;

MxfSourceAudio::~MxfSourceAudio() {
    delete buffers_[0];
    delete buffers_[1];
}

unsigned char const* MxfSourceAudio::get() const {
    MXfBuffer* b = current();
    return b ? b->data : nullptr;
}

std::size_t MxfSourceAudio::size() const {
    MXfBuffer* b = current();
    return b ? static_cast<std::size_t>(b->length) : 0;
}

// Empties the buffer just used and moves on to the other, where gatherAudio may have left samples
// for this edit unit.
int MxfSourceAudio::changeCurrent() {
    if (MXfBuffer* b = current()) {
        b->length = 0;
        b->itemCount = 0;
    }
    return ++switch_;
}

void MxfSourceAudio::setAlign(int align) {
    align_ = align;
    for (MXfBuffer* b : buffers_)
        if (b)
            b->setAlign(align);
}

void MxfSourceAudio::setDefaultSize(int size) {
    defaultSize_ = size;
    for (MXfBuffer* b : buffers_)
        if (b) {
            b->keepDataResize(size, false);
            b->keepDataResize(0, false);
        }
}

int MxfSourceAudio::initialize() {
    // b is a reference, so a new buffer lands in buffers_ and the destructor frees it even when a
    // later step fails. Buffers that already exist are kept.
    for (MXfBuffer*& b : buffers_) {
        if (b)
            continue;
        b = new (std::nothrow) MXfBuffer;
        if (b == nullptr)
            return -1;
        b->align = static_cast<unsigned int>(std::max(align_, 0));
        if (b->keepDataResize(defaultSize_, false) < 0)
            return -1;
        b->keepDataResize(0, false);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------

DataSource::DataSource()
    : picture_(boost::make_shared<MxfSourceBuffer>()), ancElement_(boost::make_shared<MxfSourceBuffer>()),
      current_(cmn::frame_mode(cmn::FRAME_MODE_30)) {
    std::vector<unsigned char> bytes{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01,
                                     0x05, 0x01, 0x01, 0x0F, 0x23, 0x13};
    bytes.resize(16, 0);
    util::assertion_check(bytes.size() == 16, "valid instance number");
    uuid_t material;
    uuid_generate(material);
    bytes.insert(bytes.end(), material, material + 16);
    umid_ = UMID(bytes);
}

DataSource::~DataSource() = default;

int DataSource::setBuffers(boost::shared_ptr<MXfBufferControl> video,
                           boost::shared_ptr<MXfBufferControlArray> audio,
                           boost::shared_ptr<MXfBufferControl> anc) {
    boost::lock_guard<boost::mutex> lock(tcLock_);
    video_ = std::move(video);
    audio_ = std::move(audio);
    anc_ = std::move(anc);
    return 0;
}

// md must not be null. It is kept and written to later, as nextEditUnit and endOfStream update its
// duration.
int DataSource::setMasterMetadata(boost::shared_ptr<WTQXDefaultMetadata> md) {
    meta_ = std::move(md);
    meta_->duration = 648000;
    uidGenerator_ = createRepeatableInstanceUIDGenerator(meta_->getMaterialPackageUID(),
                                                         util::minstd_engine::signed_seed);
    MXFRational const rate = meta_->getEditRate();
    fieldRate_ = isFieldRate(rate);
    tcBase_ = roundedBase(rate);
    calculator_ =
        createTimecodeCalculator(static_cast<unsigned char>(tcBase_), meta_->isDropFrame(), fieldRate_);
    dropBit_ = meta_->isDropFrame();
    // Whole rates divide exactly and can be compared with ==; the 1001 rates are caught by range,
    // so 30000/1001 = 29.97 falls between 29 and 30. The drop flag matters only for 29.97 and
    // 59.94. A rate that fits nowhere gets code 0.
    double const r = asDouble(rate);
    bool const drop = meta_->isDropFrame();
    if (r == 60)
        modeCode_ = cmn::FRAME_MODE_60;
    else if (r == 50)
        modeCode_ = cmn::FRAME_MODE_50;
    else if (r == 30)
        modeCode_ = cmn::FRAME_MODE_30;
    else if (r == 25)
        modeCode_ = cmn::FRAME_MODE_25;
    else if (r == 24)
        modeCode_ = cmn::FRAME_MODE_24;
    else if (r > 23 && r < 24)
        modeCode_ = cmn::FRAME_MODE_23;
    else if (r > 29 && r < 30)
        modeCode_ = drop ? cmn::FRAME_MODE_29D : cmn::FRAME_MODE_29;
    else if (r > 59 && r < 60)
        modeCode_ = drop ? cmn::FRAME_MODE_59D : cmn::FRAME_MODE_59;
    else
        modeCode_ = 0;
    {
        boost::lock_guard<boost::mutex> lock(tcLock_);
        current_ = cmn::timecode(cmn::frame_mode(modeCode_));
    }
    std::vector<unsigned char> bytes = meta_->getMaterialPackageUID().getBytes();
    // An extended UMID has 64 bytes, and byte 12 counts those that follow it: 64 - 13 = 51 = 0x33.
    // A zero there is left alone.
    bytes.resize(64, 0);
    if (bytes[12] != 0)
        bytes[12] = 0x33;
    umid_ = UMID(bytes);
    channelCount_ = static_cast<int>(std::min<std::uint32_t>(meta_->getChannelCount(), 16));
    if (meta_->getChannelCount() > 16)
        meta_->channelCount = 16;
    // Rounds bits up to whole bytes: 16 gives 2, 20 and 24 give 3. Zero bits give 0 and switch
    // sound off through hasAudio_.
    bytesPerSample_ = static_cast<int>(static_cast<std::uint16_t>((meta_->getQuantizationBits() + 7) / 8));
    hasAudio_ = channelCount_ != 0 && bytesPerSample_ != 0;
    hasANC_ = meta_->hasANCData();
    return 0;
}

int DataSource::initialize() {
    // -1 marks the source as not ready. It becomes 0 only once the sound elements exist, and
    // nextEditUnit refuses to run below 0.
    counter_ = -1;
    written_ = 0;
    endPending_ = false;
    {
        boost::lock_guard<boost::mutex> lock(tcLock_);
        produced_ = 0;
    }
    sound_.clear();
    for (int ch = 0; ch < channelCount_; ++ch) {
        auto a = boost::make_shared<MxfSourceAudio>();
        a->setAlign(0);
        a->setDefaultSize(6144);
        a->initialize();
        sound_.push_back(a);
    }
    counter_ = 0;
    boost::lock_guard<boost::mutex> lock(tcLock_);
    stopped_ = false;
    return 0;
}

boost::shared_ptr<WTQXSourceBuffer> DataSource::getAES3SoundElement(unsigned int channel) {
    if (channel >= sound_.size())
        return {};
    return sound_[channel];
}

WTQXUserStamp DataSource::getUserStamp() {
    WTQXUserStamp stamp{};
    stamp[0] = 0x81;
    boost::lock_guard<boost::mutex> lock(tcLock_);
    std::copy(userStamp_.begin(), userStamp_.end(), stamp.begin() + 1);
    return stamp;
}

WTQXMetadataItems DataSource::getPackageMetadata() {
    return createWTQXPackageMetadata(umid_, {});
}

// Packs frames as the SMPTE 12M BCD user stamp; throws when the timecode cannot be formed.
void DataSource::packUserStamp(int frames) {
    // Call with tcLock_ held. For 10:20:30:15 drop frame at base 30 the bytes start 0x55 (0x15 |
    // 0x40), 0x30, 0x20, 0x10; a nonzero sub turns the seconds into 0xB0. At base 25 that flag
    // sits in the hours byte instead. userStamp_ is written last, so a throw leaves its old value.
    util::assertion_check(calculator_ != nullptr, "valid timecode calculator");
    unsigned char h, m, s, f, sub = 0;
    calculator_->getTimecode(calculator_->normalize(frames), h, m, s, f, &sub);
    int const base = roundedBase(meta_->getEditRate());
    util::assertion_check(base == 24 || base == 25 || base == 30, "valid rounded timecode base");
    std::array<unsigned char, 8> bytes{};
    bytes[0] = static_cast<unsigned char>(bcdTens(f, 4) | (dropBit_ ? 0x40 : 0));
    bytes[1] = bcdTens(s, 8);
    bytes[2] = bcdTens(m, 8);
    bytes[3] = bcdTens(h, 3);
    if (base == 25)
        bytes[3] = static_cast<unsigned char>(bytes[3] | (sub != 0 ? 0x80 : 0));
    else
        bytes[1] = static_cast<unsigned char>(bytes[1] | (sub != 0 ? 0x80 : 0));
    userStamp_ = bytes;
}

MXfBuffer* DataSource::takeReady(boost::shared_ptr<MXfBufferControl> const& q) {
    return q ? q->getReady(-1) : nullptr;
}

bool DataSource::endOfStream() {
    // The duration is what the driver wrote, none included; the provisional value never survives.
    if (meta_ && counter_ >= 0)
        meta_->duration = written_;
    if (meta_ && counter_ >= meta_->getOrigin())
        std::printf("DataSource::nextEditUnit() : EOF duration = %lld\n",
                    static_cast<long long>(meta_->duration));
    // Makes a further nextEditUnit fail its first check and return false again.
    counter_ = -1;
    return false;
}

// Fills the channel's current buffer with the samples of this edit unit.
void DataSource::gatherAudio(int ch) {
    MXFRational rate = meta_->getAudioSamplingRate(static_cast<std::uint32_t>(ch));
    if (rationalEquals(rate, UNKNOWN_AUDIO_SAMPLING_RATE) || rate.denominator == 0)
        rate = MXFRational{48000, 1};
    MXFRational const edit = meta_->getEditRate();
    long long const A = static_cast<long long>(rate.numerator) * edit.denominator;
    long long const B = static_cast<long long>(rate.denominator) * edit.numerator;
    // The count is the difference of two rounded running totals, so rounding errors do not add up.
    // At 48000 Hz and 30000/1001, A/B is 1601.6: the totals 0, 1602, 3203, 4805, 6406, 8008 give
    // 1602, 1601, 1602, 1601 and 1602 samples, exactly 8008 for five edit units.
    long long const n = counter_;
    int const want =
        B == 0 ? 0 : static_cast<int>(((((n + 1) * A + B / 2) / B) - ((n * A + B / 2) / B)) % 65536);
    MxfSourceAudio& element = *sound_[static_cast<std::size_t>(ch)];
    element.changeCurrent();
    MXfBuffer* cur = element.current();
    MXfBuffer* other = element.other();
    int const width = bytesPerSample_;
    // The buffer that became current may already hold samples carried over from the previous edit
    // unit, so only the difference is fetched.
    int need = want - cur->itemCount;
    // The carry-over alone covers this edit unit, and the excess moves on once more. With 5000
    // queued samples and 1600 wanted, 3400 are carried; the next edit unit keeps 1600 and passes
    // on 1800, the one after passes on 200, and the fourth fetches 1400.
    if (need < 0) {
        int const surplus = -need;
        other->keepDataResize(0, false);
        // Copied before cur is cut, or the tail would be lost.
        other->append(cur->data + static_cast<std::size_t>(want) * width, surplus * width);
        other->itemCount = surplus;
        // An excess of more than 300 edit units is cut down to two: with 1600 wanted, more than
        // 480000 samples shrink to 3200.
        if (surplus > 300 * want) {
            std::printf("Too large audio buffer %d) %d %d\n", ch, surplus, want);
            other->keepDataResize(2 * want * width, true);
            other->itemCount = 2 * want;
        }
        cur->keepDataResize(want * width, true);
        cur->itemCount = want;
        return;
    }
    MXfBufferControl* q = nullptr;
    if (audio_)
        audio_->getControl(ch, &q);
    while (need > 0) {
        MXfBuffer* b = q ? q->getReady(-1) : nullptr;
        // Without a buffer the missing samples are still counted in, so the edit unit keeps its
        // length and the recording goes on.
        if (b == nullptr) {
            std::printf("%s: failed to get sound %d) %d\n", "nextEditUnit", ch, need);
            cur->append(nullptr, need * width);
            cur->itemCount += need;
            break;
        }
        // Has to come before the division by itemCount below.
        if (b->itemCount <= 0) {
            cur->append(nullptr, need * width);
            cur->itemCount += need;
            break;
        }
        int const sourceWidth = b->length / b->itemCount;
        if (b->itemCount > need) {
            cur->append(b->data, sourceWidth, width, need);
            cur->itemCount += need;
            int const rest = b->itemCount - need;
            other->keepDataResize(0, false);
            other->append(b->data + static_cast<std::size_t>(need) * sourceWidth, sourceWidth, width, rest);
            other->itemCount = rest;
            break;
        }
        cur->append(b->data, sourceWidth, width, b->itemCount);
        cur->itemCount += b->itemCount;
        need -= b->itemCount;
    }
}

// Returns true with one edit unit ready in the picture, sound and ANC elements, and false at the
// end. An exception that reaches the outer handler also ends the stream, since counter_ drops to
// -1.
bool DataSource::nextEditUnit() {
    try {
        util::assertion_check(counter_ >= 0, "is initialized");
        if (endPending_)
            return endOfStream();
        if (!video_) {
            picture_->show(nullptr);
            std::printf("%s: failed to get buffer %p %d\n", "nextEditUnit", static_cast<void*>(nullptr), 0);
            return endOfStream();
        }
        MXfBuffer* pic = video_->getReady(-1);
        picture_->show(pic);
        if (pic == nullptr) {
            std::printf("%s: failed to get buffer %p %d\n", "nextEditUnit", static_cast<void*>(video_.get()),
                        video_->isTerminated() ? 1 : 0);
            return endOfStream();
        }
        // The synthetic end marker carries no picture.
        if (pic->isLast && (pic->tag == -1 || pic->length == 0))
            return endOfStream();
        {
            // Edit units follow each other without gaps: the stamp of edit unit n is the first
            // picture's time code plus n (pictures come in coded order, their own stamps do not).
            boost::lock_guard<boost::mutex> lock(tcLock_);
            // Stays -1 when the stamp is unreadable. That is logged but does not stop the
            // recording: only the first picture's stamp sets first_, with the metadata's start
            // time code as its substitute.
            int frames = -1;
            try {
                cmn::frame_mode const mode(modeCode_);
                util::assertion_check(mode.mode != nullptr, "valid timecode mode");
                cmn::bcd_tc const tc(pic->tag);
                util::assertion_check(pic->tag != -1 && mode.mode->is_valid_tc(mode.mode->tc9pin_to_tc(tc)),
                                      "valid picture timecode");
                frames = mode.mode->tc9pin_to_frame(tc);
            } catch (...) {
                if (log_)
                    log_->set(1, -13, "Picture timecode not readable");
            }
            if (produced_ == 0)
                first_ = frames >= 0 ? frames : static_cast<int>(meta_->startTimecode);
            // With first_ at 100, the third edit unit (produced_ is 2) gets 102, whatever its own
            // picture says.
            int const position = first_ + produced_;
            current_.frame = calculator_ ? static_cast<int>(calculator_->normalize(position)) : position;
            try {
                packUserStamp(current_.frame);
            } catch (...) {
                userStamp_ = {};
            }
        }
        // The pictures decide where the material ends: sound and ANC marked last (their share may be
        // taken one edit unit early, with the carry-over) never drop a picture that came.
        if (hasAudio_ && audio_)
            for (int ch = 0; ch < channelCount_; ++ch)
                gatherAudio(ch);
        if (hasANC_ && anc_) {
            MXfBuffer* a = anc_->getReady(-1);
            ancElement_->show(a);
        } else {
            ancElement_->show(nullptr);
        }
        // Comes after gatherAudio, which needs the zero-based number of this edit unit in
        // counter_.
        ++counter_;
        ++written_;
        meta_->duration = counter_ - meta_->getOrigin();
        {
            boost::lock_guard<boost::mutex> lock(tcLock_);
            // The first edit unit fixes the start time code in the metadata. The count changes
            // under the lock that waitFrame tests it with, so a waiter cannot miss the
            // notification.
            if (produced_ == 0)
                meta_->startTimecode = current_.frame;
            ++produced_;
            frameCondition_.notify_one();
        }
        // A last picture that carries data is written; the stream ends at the next call.
        endPending_ = pic->isLast;
        return true;
    } catch (...) {
        std::printf("DataSource::nextEditUnit() : Exception\n");
        counter_ = -1;
        return false;
    }
}

void DataSource::terminate() {
    // Called from the thread that stops the recording: the queues are read under the lock that
    // guards their hand-over.
    boost::shared_ptr<MXfBufferControl> video, anc;
    boost::shared_ptr<MXfBufferControlArray> audio;
    {
        boost::lock_guard<boost::mutex> lock(tcLock_);
        video = video_;
        audio = audio_;
        anc = anc_;
    }
    if (video)
        video->terminate();
    if (audio)
        audio->terminate();
    if (anc)
        anc->terminate();
    boost::lock_guard<boost::mutex> lock(tcLock_);
    stopped_ = true;
    frameCondition_.notify_all();
}

int DataSource::getCurrentTime(cmn::timecode& tc) {
    boost::lock_guard<boost::mutex> lock(tcLock_);
    if (stopped_)
        return -1;
    tc = current_;
    return produced_;
}

// tc and count go in as the position the caller saw last. 0 means something new was stored in
// them, -1 that nothing new came, the source has ended or an exception was caught.
int DataSource::waitFrame(cmn::timecode& tc, int& count) {
    try {
        boost::unique_lock<boost::mutex> lock(tcLock_);
        // Folds a frame number into half a day either side of 0, so that numbers a whole day apart
        // compare as equal. With a day of 2592000 frames, -1 and 2591999 both give -1, and 2592005
        // gives 5.
        auto normalise = [this](int f) {
            cmn::timecode_mode const* m = current_.mode.mode;
            if (m == nullptr || m->get_day() <= 0)
                return f;
            int n = f % m->get_day();
            if (n < 0)
                n += m->get_day();
            if (n >= m->get_half_day())
                n -= m->get_day();
            return n;
        };
        auto isNew = [&] {
            // A changed time code counts only once an edit unit exists, because setMasterMetadata
            // changes current_ too. With the same time code the count decides.
            int const a = normalise(current_.frame), b = normalise(tc.frame);
            return a != b ? produced_ > 0 : produced_ != count;
        };
        bool timedOutOnce = false;
        while (!isNew()) {
            if (stopped_)
                return -1;
            // Each pass sets a new deadline and the second timeout gives up, so a call without any
            // wake-up lasts about one second.
            auto const deadline = boost::chrono::steady_clock::now() + boost::chrono::milliseconds(500);
            if (frameCondition_.wait_until(lock, deadline) == boost::cv_status::timeout) {
                if (timedOutOnce)
                    break;
                timedOutOnce = true;
            }
        }
        // Edit units that came before the end are still reported once after it, so that the caller
        // learns the final count; then the ended source answers -1.
        int const result = isNew() ? 0 : -1;
        tc = current_;
        count = produced_;
        return result;
    } catch (...) {
        return -1;
    }
}
