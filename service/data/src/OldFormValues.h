// Value forms of the older attribute files: a missing element or attribute reads as the empty
// text and is converted like any other text.
#pragma once

#include <cmnfw/CommonFunction.h>

#include <climits>
#include <cstdint>
#include <string>

namespace oldform {

// Leading white space, optional sign, decimal digits; 0 when there are none; out-of-range values
// saturate at the int limits.
inline int toInt(const std::string& text) {
    const int64_t v = CommonFunction::stringToInt64(text);
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

inline bool toBool(const std::string& text) {
    return CommonFunction::stringToBoolType(text);
}
inline float toFloat(const std::string& text) {
    return CommonFunction::stringToFloatType(text);
}
inline std::wstring toText(const std::string& text) {
    return CommonFunction::stringToWstring(text);
}

} // namespace oldform
