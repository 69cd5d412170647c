// PGM and MIX master fader levels and monitor numbers. The master levels are never taken from a
// stored file: every load leaves them at 0, while the monitor numbers keep what was stored.
#pragma once

#include "BSXML.h"
#include <svcdata/IAudioMixerData.h>

#include <boost/serialization/nvp.hpp>

class AudioMixerData : public IAudioMixerData {
public:
    int initializeBeforeLoad() override {
        m_fPGMFaderLevel = 0;
        m_fMIXFaderLevel = 0;
        m_iMonitorNumberL = 0;
        m_iMonitorNumberR = 0;
        return 0;
    }
    float getPGMFaderLevel() const override { return m_fPGMFaderLevel; }
    float getMIXFaderLevel() const override { return m_fMIXFaderLevel; }
    int getMonitorNumberL() const override { return m_iMonitorNumberL; }
    int getMonitorNumberR() const override { return m_iMonitorNumberR; }
    bool setPGMFaderLevel(float level) override {
        m_fPGMFaderLevel = level;
        return true;
    }
    bool setMIXFaderLevel(float level) override {
        m_fMIXFaderLevel = level;
        return true;
    }
    bool setMonitorNumberL(int number) override {
        m_iMonitorNumberL = number;
        return true;
    }
    bool setMonitorNumberR(int number) override {
        m_iMonitorNumberR = number;
        return true;
    }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AudioMixerData>(version);
        if constexpr (Ar::is_loading::value) {
            initializeBeforeLoad();
            try {
                members(ar);
            } catch (...) {
                clearMasterLevels(); // a half-read file must not leave a stored master level either
                throw;
            }
            clearMasterLevels();
        } else {
            members(ar);
        }
    }

private:
    template <class Ar> void members(Ar& ar) {
        ar& BOOST_SERIALIZATION_NVP(m_fPGMFaderLevel);
        ar& BOOST_SERIALIZATION_NVP(m_fMIXFaderLevel);
        ar& BOOST_SERIALIZATION_NVP(m_iMonitorNumberL);
        ar& BOOST_SERIALIZATION_NVP(m_iMonitorNumberR);
    }
    void clearMasterLevels() {
        m_fPGMFaderLevel = 0;
        m_fMIXFaderLevel = 0;
    }

    float m_fPGMFaderLevel = 0;
    float m_fMIXFaderLevel = 0;
    int m_iMonitorNumberL = 0;
    int m_iMonitorNumberR = 0;
};
