/*
 * Converts between a position, counted in edit units from the start of a day, and a label of
 * hours, minutes, seconds, frames and sub-frame. One class counts frames straight through; the
 * other leaves out frame labels at the start of nine minutes in ten. Both share the day length and
 * the wrap of signed positions. The factory overloads for a field flag and for a fraction end in
 * the one taking edit units per frame, which checks the ranges the arithmetic relies on.
 * getTimecode does not wrap its position, so a position beyond the day goes through normalize
 * first.
 */
#include <wtqx/TimecodeCalculator.h>

#include <stdexcept>

TimecodeCalculator::~TimecodeCalculator() = default;

namespace {

// The text names the condition that was expected to hold, and becomes the message of a
// std::runtime_error.
void require(bool condition, char const* text) {
    if (!condition)
        throw std::runtime_error(text);
}

// What both counting rules share: the day and the wrap of a signed position into it.
class CalculatorBase : public TimecodeCalculator {
public:
    // Zero edit units count as 1, which keeps the later divisions by editUnits_ defined.
    // dayLength_ reads editUnits_, so the two fields must stay declared in this order. The 32-bit
    // product fits because the factory has checked it.
    CalculatorBase(unsigned editUnits, uint32_t framesPerDay)
        : editUnits_(editUnits ? editUnits : 1), dayLength_(editUnits_ * framesPerDay) {}

    uint32_t normalize(int32_t position) const override {
        int64_t const day = dayLength_;
        int64_t result = int64_t(position) % day;
        // The C++ remainder takes the sign of the dividend. With a day of 2160000 (25 frames a
        // second, one edit unit each), -1 gives -1 here and then 2159999, the last position of the
        // day.
        if (result < 0)
            result += day;
        if (result < 0)
            throw std::logic_error("positive result");
        return uint32_t(result);
    }
    uint32_t getDayLength() const override { return dayLength_; }

protected:
    uint32_t editUnits_;
    uint32_t dayLength_;
};

class RegularTimecodeCalculator : public CalculatorBase {
public:
    RegularTimecodeCalculator(unsigned rate, unsigned editUnits)
        : CalculatorBase(editUnits, 86400u * rate), rate_(rate) {}

    void getTimecode(uint32_t position, unsigned char& hours, unsigned char& minutes, unsigned char& seconds,
                     unsigned char& frames, unsigned char* subFrame) const override {
        // The sub-frame part is cut off first, so the rest counts whole frames. At 25 frames a
        // second, frame 90061 gives hour 1 with 61 frames left: minute 0, second 2, frame 11.
        uint32_t const f = position / editUnits_;
        hours = static_cast<unsigned char>(f / (3600u * rate_));
        minutes = static_cast<unsigned char>((f % (3600u * rate_)) / (60u * rate_));
        seconds = static_cast<unsigned char>((f % (60u * rate_)) / rate_);
        frames = static_cast<unsigned char>(f % rate_);
        if (subFrame)
            *subFrame = static_cast<unsigned char>(position % editUnits_);
    }
    uint32_t getPosition(unsigned char h, unsigned char m, unsigned char s, unsigned char f,
                         unsigned char sub) const override {
        require(isValid(h, m, s, f, sub), "valid timecode");
        // The range check above bounds the result by the day length less one. The sub-frame is
        // added after the scaling because it already counts edit units.
        return (f + 3600u * rate_ * h + 60u * rate_ * m + rate_ * s) * editUnits_ + sub;
    }
    bool isValid(unsigned char h, unsigned char m, unsigned char s, unsigned char f,
                 unsigned char sub) const override {
        return isInRange(h, m, s, f, sub);
    }
    bool isInRange(unsigned char h, unsigned char m, unsigned char s, unsigned char f,
                   unsigned char sub) const override {
        return h <= 23 && m <= 59 && s <= 59 && f < rate_ && sub < editUnits_;
    }

private:
    uint32_t rate_;
};

class NTSCDropFrameCalculator : public CalculatorBase {
public:
    // A day is 144 blocks of ten minutes, each short of nine drops. At rate 30 the drop is 2, a
    // minute 1798 frames, a block 17982 and a day 2589408. Each field is computed from the ones
    // declared before it, so their order matters.
    NTSCDropFrameCalculator(unsigned rate, unsigned editUnits)
        : CalculatorBase(editUnits, 144u * (600u * rate - 9u * dropCount(rate))), rate_(rate),
          drop_(dropCount(rate)), minute_(60 * rate_ - drop_), tenMinutes_(10 * minute_ + drop_) {}

    void getTimecode(uint32_t position, unsigned char& hours, unsigned char& minutes, unsigned char& seconds,
                     unsigned char& frames, unsigned char* subFrame) const override {
        // Signed on purpose: rest - drop_ goes below zero for the first frames of a block.
        int64_t const f = position / editUnits_;
        int64_t const blocks = f / tenMinutes_;
        int64_t const rest = f % tenMinutes_;
        // Truncating division: the first frames of a block (rest < drop) stay in its minute 0.
        int64_t const m = (rest - drop_) / minute_;
        // This remainder may be negative too, and adding drop_ brings it back to a frame number
        // within the minute. Frame 0 gives -2, then 0. Frame 1800 gives minute 1 and remainder 0,
        // then 2, so its label is 00:01:00 frame 02.
        int64_t const l = (rest - drop_) % minute_;
        int64_t const o = l + drop_;
        hours = static_cast<unsigned char>(blocks / 6);
        minutes = static_cast<unsigned char>(10 * (blocks % 6) + m);
        seconds = static_cast<unsigned char>(o / rate_);
        frames = static_cast<unsigned char>(o % rate_);
        if (subFrame)
            *subFrame = static_cast<unsigned char>(position % editUnits_);
    }
    uint32_t getPosition(unsigned char h, unsigned char m, unsigned char s, unsigned char f,
                         unsigned char sub) const override {
        // Checks the range and not isValid, so a dropped label is accepted here and moved by the
        // correction below.
        require(isInRange(h, m, s, f, sub), "valid timecode");
        uint32_t const m10 = m / 10u;
        uint32_t const m1 = m % 10u;
        // A dropped label stands for the first frame that exists in its minute.
        uint32_t const c = (s == 0 && m1 != 0 && f < drop_) ? drop_ - f : 0;
        // At rate 30, minute 1 second 0 with frame 0, 1 or 2 gives 1800 each time: 0 + 1798 + 2, 1
        // + 1798 + 1 and 2 + 1798 + 0.
        return (f + (6u * h + m10) * tenMinutes_ + s * rate_ + m1 * minute_ + c) * editUnits_ + sub;
    }
    bool isValid(unsigned char h, unsigned char m, unsigned char s, unsigned char f,
                 unsigned char sub) const override {
        // Stricter than isInRange: the first drop_ labels of a minute do not exist unless the
        // minute is a multiple of ten.
        return isInRange(h, m, s, f, sub) && (m % 10 == 0 || s != 0 || f >= drop_);
    }
    bool isInRange(unsigned char h, unsigned char m, unsigned char s, unsigned char f,
                   unsigned char sub) const override {
        return h <= 23 && m <= 59 && s <= 59 && f < rate_ && sub < editUnits_;
    }

private:
    // Two labels for each 30 frames of rate: 30 gives 2, 60 gives 4.
    static unsigned dropCount(unsigned rate) { return (rate / 15u) & ~1u; }

    uint32_t rate_;
    uint32_t drop_;
    uint32_t minute_;
    uint32_t tenMinutes_;
};

} // namespace

std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(unsigned char roundedRate, bool dropFrame,
                                                             bool fieldBased) {
    return createTimecodeCalculator(roundedRate, dropFrame, static_cast<unsigned char>(fieldBased ? 2 : 1));
}

std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(unsigned char roundedRate, bool dropFrame,
                                                             unsigned char editUnitsPerFrame) {
    // A zero rate must stop here, since the calculators divide by the rate.
    require(roundedRate != 0, "non-zero frame rate");
    unsigned const editUnits = editUnitsPerFrame ? editUnitsPerFrame : 1;
    // Positions are 32 bits: a day of 255 frames a second at 255 edit units a frame would not fit.
    require(uint64_t(86400u) * roundedRate * editUnits <= 0xFFFFFFFFull, "representable day length");
    if (dropFrame) {
        require(roundedRate % 30 == 0, "valid drop frame rate");
        return std::make_shared<NTSCDropFrameCalculator>(roundedRate, editUnits);
    }
    return std::make_shared<RegularTimecodeCalculator>(roundedRate, editUnits);
}

std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(int numerator, int denominator) {
    require(denominator != 0, "non-zero frame rate denominator");
    require(numerator != 0, "non-zero frame rate");
    // Two negative numbers make a positive rate and pass; the signs are turned below.
    require((numerator > 0) == (denominator > 0), "positive frame rate");
    // Widened before the negation, because the lowest int has no positive counterpart in 32 bits.
    int64_t num = numerator;
    int64_t den = denominator;
    if (num < 0) {
        num = -num;
        den = -den;
    }
    auto rounded = [](int64_t rate) {
        // The rounded rate is a byte; a faster rate has no time code (0 fails as a zero rate).
        require(rate <= 255, "valid frame rate");
        return static_cast<unsigned char>(rate);
    };
    if (num % den == 0)
        return createTimecodeCalculator(rounded(num / den), false, static_cast<unsigned char>(1));
    // Matches multiples of 30000/1001 and gives them drop-frame counting: 30000/1001 becomes 30
    // and 60000/1001 becomes 60. 24000/1001 does not match, as 24000 is no multiple of 30000.
    if (num % 30000 == 0 && den % 1001 == 0 && (num / 30000) % (den / 1001) == 0)
        return createTimecodeCalculator(rounded(num * 1001 / (den * 1000)), true,
                                        static_cast<unsigned char>(1));
    // Adding half the denominator rounds to the nearest rate: 24000/1001 gives 24500 / 1001 = 24,
    // counted without drops.
    return createTimecodeCalculator(rounded((num + den / 2) / den), false, static_cast<unsigned char>(1));
}
