// The encode preset values a new clip's description is filled from, read from
// `LAStreamingDefine::_tagEncodeParam` by position (the record's member order is its wire order), so
// that this library does not depend on the spelling of its member names.
#pragma once

#include <payload/LAStreamingDefine.h>

#include <string>

// Stand-in until the payload library defines the record (it comes with the recording and streaming
// records; their header is the sign that it is there). Delete this block then.
#if !__has_include(<payload/RecordingDefine.h>)
namespace LAStreamingDefine {
struct _tagEncodeParam {
    int iEncodeID = 0;
    std::wstring wstrEncodeName;
    std::wstring wstrContainer;
    int iTotalBitRate = 0;
    _emVideoCodecType emVideoCodecType = VIDEO_CODEC_UNKNOWN;
    int iVideoBitRate = 0;
    int iFrameRate = 0;
    int iFrameSizeWidth = 0;
    int iFrameSizeHeight = 0;
    _emAudioCodecType emAudioCodecType = AUDIO_CODEC_UNKNOWN;
    int iAudioBitRate = 0;
    int iSampleRate = 0;
};
} // namespace LAStreamingDefine
#endif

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
