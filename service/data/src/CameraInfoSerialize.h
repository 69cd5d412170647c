// Stored form of the camera record (camera id and selected snapshot), class version 0: the panel
// status record's camera calls and the system setup's option lists keep it. A stored item of
// another version has its body skipped, which leaves its elements unread, so the read fails.
#pragma once

#include <payload/CameraInfo.h>

#include <boost/serialization/nvp.hpp>

namespace boost {
namespace serialization {

template <class Ar> void serialize(Ar& ar, _tagCameraInfo& r, unsigned version) {
    if (version != 0)
        return;
    ar& make_nvp("iCameraID", r.iCameraID);
    ar& make_nvp("iSnapshotID", r.iSnapshotID);
}

} // namespace serialization
} // namespace boost
