// The instant-start fader level.
#pragma once

#include "BSXML.h"
#include <svcdata/IAudioInstantStartData.h>

#include <boost/serialization/nvp.hpp>

class AudioInstantStartData : public IAudioInstantStartData {
public:
    float getInstantLevel() const override { return m_fInstantLevel; }
    bool setInstantLevel(float level) override {
        m_fInstantLevel = level;
        return true;
    }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AudioInstantStartData>(version);
        ar& BOOST_SERIALIZATION_NVP(m_fInstantLevel);
    }

private:
    float m_fInstantLevel = 15;
};
