// Stored form of the recording time record: class version 0, the members under their own names.
#pragma once

#include "BSXML.h"
#include <payload/RecordingDefine.h>

#include <boost/serialization/nvp.hpp>

namespace boost {
namespace serialization {

template <class Ar> void serialize(Ar& ar, RecordingDefine::_tagTImeStruct& t, unsigned version) {
    BSXMLCheckVersion<RecordingDefine::_tagTImeStruct>(version);
    ar& make_nvp("iClientID", t.iClientID);
    ar& make_nvp("hour", t.hour);
    ar& make_nvp("min", t.min);
    ar& make_nvp("sec", t.sec);
}

} // namespace serialization
} // namespace boost
