// The encode preset values a new clip's description is filled from, read from
// `LAStreamingDefine::_tagEncodeParam` by position (the record's member order is its wire order), so
// that this library does not depend on the spelling of its member names.
#pragma once

#include <payload/LAStreamingDefine.h>

#include <string>

// What a clip's description keeps of a preset (its id and name are not kept).
struct ClipEncodeValues {
    std::wstring container;
    int totalBitRate = 0;
    int videoCodec = 0;
    int videoBitRate = 0;
    int frameRate = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int audioCodec = 0;
    int audioBitRate = 0;
    int sampleRate = 0;
};

inline ClipEncodeValues clipEncodeValues(const LAStreamingDefine::_tagEncodeParam& p) {
    const auto& [id, name, container, total, vCodec, vRate, fRate, width, height, aCodec, aRate, sRate] = p;
    (void)id;
    (void)name;
    ClipEncodeValues v;
    v.container = container;
    v.totalBitRate = total;
    v.videoCodec = static_cast<int>(vCodec);
    v.videoBitRate = vRate;
    v.frameRate = fRate;
    v.frameWidth = width;
    v.frameHeight = height;
    v.audioCodec = static_cast<int>(aCodec);
    v.audioBitRate = aRate;
    v.sampleRate = sRate;
    return v;
}

// The inverse, for callers that build a preset from plain values (the tests).
inline LAStreamingDefine::_tagEncodeParam makeEncodeParam(const ClipEncodeValues& v) {
    LAStreamingDefine::_tagEncodeParam p;
    auto& [id, name, container, total, vCodec, vRate, fRate, width, height, aCodec, aRate, sRate] = p;
    (void)id;
    (void)name;
    container = v.container;
    total = v.totalBitRate;
    vCodec = static_cast<LAStreamingDefine::_emVideoCodecType>(v.videoCodec);
    vRate = v.videoBitRate;
    fRate = v.frameRate;
    width = v.frameWidth;
    height = v.frameHeight;
    aCodec = static_cast<LAStreamingDefine::_emAudioCodecType>(v.audioCodec);
    aRate = v.audioBitRate;
    sRate = v.sampleRate;
    return p;
}
