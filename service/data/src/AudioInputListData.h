// Audio of the input list: embedded-audio switch, SOLO switch, input-list fader level.
#pragma once

#include "BSXML.h"
#include <svcdata/IAudioInputListData.h>

#include <boost/serialization/nvp.hpp>

class AudioInputListData : public IAudioInputListData {
public:
    bool getEmbeddedAudioStatus() const override { return m_bEmbeddedAudioStatus; }
    bool getSOLOStatus() const override { return m_bSOLOStatus; }
    float getFaderLevel() const override { return m_fFaderLevel; }
    bool setEmbeddedAudioStatus(bool on) override {
        m_bEmbeddedAudioStatus = on;
        return true;
    }
    bool setSOLOStatus(bool on) override {
        m_bSOLOStatus = on;
        return true;
    }
    bool setFaderLevel(float level) override {
        m_fFaderLevel = level;
        return true;
    }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AudioInputListData>(version);
        ar& BOOST_SERIALIZATION_NVP(m_bEmbeddedAudioStatus);
        ar& BOOST_SERIALIZATION_NVP(m_bSOLOStatus);
        ar& BOOST_SERIALIZATION_NVP(m_fFaderLevel);
    }

private:
    bool m_bEmbeddedAudioStatus = false;
    bool m_bSOLOStatus = false;
    float m_fFaderLevel = 194;
};
