// Stored form of the system setup's input and output records inside its B file. Members that an
// older item version lacks are not read: the record sets them to 0 before every load.
#pragma once

#include "BSXML.h"
#include <payload/SystemSetupDef.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(SystemSetupDef::tagSystemVideoInputSetting, 2)
BOOST_CLASS_VERSION(SystemSetupDef::tagSystemOutput, 1)

namespace boost {
namespace serialization {

template <class Ar> void serialize(Ar& ar, SystemSetupDef::tagSystemVideoInputSetting& r, unsigned version) {
    BSXMLCheckVersion<SystemSetupDef::tagSystemVideoInputSetting>(version);
    ar& make_nvp("iPortNumber", r.iPortNumber);
    ar& make_nvp("iCamUuid", r.iCamUuid);
    ar& make_nvp("wstrName", r.wstrName);
    ar& make_nvp("emConnnector", r.emConnnector);
    ar& make_nvp("emVideoFormat", r.emVideoFormat);
    ar& make_nvp("emBeddedAudio", r.emBeddedAudio);
    ar& make_nvp("emRemoteControl", r.emRemoteControl);
    ar& make_nvp("emCameraType", r.emCameraType);
    if (version >= 1)
        ar& make_nvp("emSDInputAspect", r.emSDInputAspect);
    if (version >= 2)
        ar& make_nvp("emAutoTracking", r.emAutoTracking);
}

template <class Ar> void serialize(Ar& ar, SystemSetupDef::tagSystemOutput& r, unsigned version) {
    BSXMLCheckVersion<SystemSetupDef::tagSystemOutput>(version);
    ar& make_nvp("outputType", r.outputType);
    ar& make_nvp("videoSourceType", r.videoSourceType);
    ar& make_nvp("audioSourceType", r.audioSourceType);
    ar& make_nvp("videoFormat", r.videoFormat);
    if (version >= 1)
        ar& make_nvp("sdOutputAspect", r.sdOutputAspect);
}

} // namespace serialization
} // namespace boost
