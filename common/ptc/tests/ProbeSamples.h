// Sample values the probe peer sends and the tests expect, covering every wire word.
#pragma once

#include "IPtcProbe.h"
#include "IPtcProbeBlocks.h"

#include <string>
#include <vector>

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

// Blocks, images and batches.
inline SceneCommonDefine::tagSceneItemEffect sampleEffect(int id) {
    SceneCommonDefine::tagSceneItemEffect e;
    e.iID = id;
    e.bIsFGRevPriority = true;
    e.fg1.chromakey.fClip = 0.5f;
    return e;
}

inline std::vector<int> sampleIds() {
    return {7, 9, -1};
}

inline std::vector<ProbeDefine::_tagEntry> sampleEntries() {
    std::vector<ProbeDefine::_tagEntry> v(3);
    for (int i = 0; i < 3; ++i) {
        v[i].ID = 10 + i;
        v[i].name = sampleText(i == 1 ? 2 : 0);
        v[i].isFolder = i == 2;
    }
    return v;
}

inline ProbeDefine::_tagBatch sampleBatch() {
    ProbeDefine::_tagBatch b;
    b.clientID = 4;
    b.transPos = 8;
    b.remainNum = 1;
    b.entries = sampleEntries();
    return b;
}

inline ProbeDefine::_tagLevels sampleLevels() {
    ProbeDefine::_tagLevels l;
    l.clientID = 6;
    for (int i = 0; i < 11; ++i)
        l.values[i] = 0.25f * static_cast<float>(i);
    l.entries[0] = sampleEntries()[0];
    l.entries[1] = sampleEntries()[1];
    return l;
}

} // namespace probe
