// One streaming encode preset: id, name, container, bit rates, codecs, frame rate and size, sample
// rate. The numbers are stored and handed on as they are.
#pragma once

#include "BSXML.h"
#include <payload/LAStreamingDefine.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class EncodePreset {
public:
    int getEncodeID() const { return miEncodeID; }
    void setEncodeID(int v) { miEncodeID = v; }
    std::wstring getEncodeName() const { return mWstrEncodeName; }
    void setEncodeName(std::wstring v) { mWstrEncodeName = std::move(v); }
    std::wstring getContainer() const { return mWstrContainer; }
    void setContainer(std::wstring v) { mWstrContainer = std::move(v); }
    int getTotalBitRate() const { return miTotalBitRate; }
    void setTotalBitRate(int v) { miTotalBitRate = v; }
    LAStreamingDefine::_emVideoCodecType getVideoCodeType() const { return memVideoCodecType; }
    void setVideoCodeType(LAStreamingDefine::_emVideoCodecType v) { memVideoCodecType = v; }
    int getVideoBitRate() const { return miVideoBitRate; }
    void setVideoBitRate(int v) { miVideoBitRate = v; }
    int getFrameRate() const { return miFrameRate; }
    void setFrameRate(int v) { miFrameRate = v; }
    int getFrameSizeWide() const { return miFrameSizeWide; }
    void setFrameSizeWide(int v) { miFrameSizeWide = v; }
    int getFrameSizeHeight() const { return miFrameSizeHeight; }
    void setFrameSizeHeight(int v) { miFrameSizeHeight = v; }
    LAStreamingDefine::_emAudioCodecType getAudioCodecType() const { return memAudioCodec; }
    void setAudioCodecType(LAStreamingDefine::_emAudioCodecType v) { memAudioCodec = v; }
    int getAudioBitRate() const { return miAudioBitRate; }
    void setAudioBitRate(int v) { miAudioBitRate = v; }
    int getSampleRate() const { return miSampleRate; }
    void setSampleRate(int v) { miSampleRate = v; }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<EncodePreset>(version);
        ar& BOOST_SERIALIZATION_NVP(miEncodeID);
        ar& BOOST_SERIALIZATION_NVP(mWstrEncodeName);
        ar& BOOST_SERIALIZATION_NVP(mWstrContainer);
        ar& BOOST_SERIALIZATION_NVP(miTotalBitRate);
        ar& BOOST_SERIALIZATION_NVP(memVideoCodecType);
        ar& BOOST_SERIALIZATION_NVP(miVideoBitRate);
        ar& BOOST_SERIALIZATION_NVP(miFrameRate);
        ar& BOOST_SERIALIZATION_NVP(miFrameSizeWide);
        ar& BOOST_SERIALIZATION_NVP(miFrameSizeHeight);
        ar& BOOST_SERIALIZATION_NVP(memAudioCodec);
        ar& BOOST_SERIALIZATION_NVP(miAudioBitRate);
        ar& BOOST_SERIALIZATION_NVP(miSampleRate);
        if constexpr (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int miEncodeID = 0;
    std::wstring mWstrEncodeName;
    std::wstring mWstrContainer;
    int miTotalBitRate = 0;
    LAStreamingDefine::_emVideoCodecType memVideoCodecType = LAStreamingDefine::VIDEO_CODEC_UNKNOWN;
    int miVideoBitRate = 0;
    int miFrameRate = 0;
    int miFrameSizeWide = 0;
    int miFrameSizeHeight = 0;
    LAStreamingDefine::_emAudioCodecType memAudioCodec = LAStreamingDefine::AUDIO_CODEC_UNKNOWN;
    int miAudioBitRate = 0;
    int miSampleRate = 0;
};

BSXML_POINTEE(EncodePreset)
