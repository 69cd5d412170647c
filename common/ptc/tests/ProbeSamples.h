// Sample values the probe peer sends and the tests expect, covering every wire word.
#pragma once

#include "IPtcProbe.h"

#include <string>

namespace probe {

inline ProbeDefine::_tagScalars sampleScalars() {
    ProbeDefine::_tagScalars s;
    s.i32 = -40000;
    s.iShort = 200;
    s.u32 = 4000000000u;
    s.u8 = 255;
    s.u64 = 9223372036854775813ull;
    s.flag = true;
    s.flagAsInt = true;
    s.i64 = -1099511627776ll;
    s.f = 1.5f;
    s.d = -2.25;
    return s;
}

inline bool sameScalars(const ProbeDefine::_tagScalars& a, const ProbeDefine::_tagScalars& b) {
    return a.i32 == b.i32 && a.iShort == b.iShort && a.u32 == b.u32 && a.u8 == b.u8 && a.u64 == b.u64 &&
           a.flag == b.flag && a.flagAsInt == b.flagAsInt && a.i64 == b.i64 && a.f == b.f && a.d == b.d;
}

// Texts: the golden ones, a non-ASCII one, and one whose raw needs the 16-bit length form.
inline std::wstring sampleText(int i) {
    switch (i) {
    case 0:
        return L"abc";
    case 1:
        return L"";
    case 2:
        return L"Sc\u00e8ne \u30b7\u30fc\u30f3 \u573a\u666f \U0001F600";
    default:
        return std::wstring(100, L'x');
    }
}
constexpr int kTexts = 4;

inline std::string sampleBlock() {
    std::string b;
    for (int i = 0; i < 300; ++i)
        b.push_back(static_cast<char>(i & 0xff));
    return b;
}

} // namespace probe
