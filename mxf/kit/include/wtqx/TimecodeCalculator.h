// Conversions between an edit-unit count from 00:00:00:00 and a time code at one rounded frame
// rate, counting every frame or skipping labels as NTSC drop-frame time code does.
#pragma once

#include <wtqx/Export.h>

#include <cstdint>
#include <memory>

class WTQX_API TimecodeCalculator {
public:
    virtual ~TimecodeCalculator();
    // Hours are not wrapped at 24: normalize positions first. `subFrame` may be null.
    virtual void getTimecode(uint32_t position, unsigned char& hours, unsigned char& minutes,
                             unsigned char& seconds, unsigned char& frames,
                             unsigned char* subFrame) const = 0;
    // "valid timecode" (std::runtime_error) for a label that does not exist at this rate.
    virtual uint32_t getPosition(unsigned char hours, unsigned char minutes, unsigned char seconds,
                                 unsigned char frames, unsigned char subFrame) const = 0;
    virtual bool isValid(unsigned char hours, unsigned char minutes, unsigned char seconds,
                         unsigned char frames, unsigned char subFrame) const = 0;
    virtual bool isInRange(unsigned char hours, unsigned char minutes, unsigned char seconds,
                           unsigned char frames, unsigned char subFrame) const = 0;
    // The position modulo one day, made non-negative.
    virtual uint32_t normalize(int32_t position) const = 0;
    virtual uint32_t getDayLength() const = 0;
};

// Two edit units per frame when fieldBased.
WTQX_API std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(unsigned char roundedRate,
                                                                      bool dropFrame, bool fieldBased);
// An editUnitsPerFrame of 0 counts as 1.
WTQX_API std::shared_ptr<TimecodeCalculator>
createTimecodeCalculator(unsigned char roundedRate, bool dropFrame, unsigned char editUnitsPerFrame);
// 30000/1001 and 60000/1001 count drop frame; other fractional rates round to the nearest whole one.
WTQX_API std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(int numerator, int denominator);
