// Date and time-of-day records of files and folders (local time).
#pragma once

#include <cstdint>

namespace AddSourceDef {

struct _tagDate {
    int32_t year = 0;  // with century
    int32_t month = 0; // 1 to 12
    int32_t day = 0;   // 1 to 31
};

struct _tagTime {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

} // namespace AddSourceDef
