// Stored form of a media player list entry inside MediaPlayerB.xml: one element per member. Entries
// of class version 0 have no `path`.
#pragma once

#include "BSXML.h"
#include <payload/MediaPlayDefine.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(MediaPlayDefine::_tagMovieStatus, 1)

namespace boost {
namespace serialization {

template <class Ar> void serialize(Ar& ar, MediaPlayDefine::_tagMovieStatus& r, unsigned version) {
    BSXMLCheckVersion<MediaPlayDefine::_tagMovieStatus>(version);
    ar& make_nvp("ID", r.ID);
    ar& make_nvp("name", r.name);
    if (version >= 1)
        ar& make_nvp("path", r.path);
    ar& make_nvp("thumbnailPath", r.thumbnailPath);
    ar& make_nvp("type", r.type);
    ar& make_nvp("volume", r.volume);
    ar& make_nvp("bIsPlay", r.bIsPlay);
    ar& make_nvp("position", r.position);
    ar& make_nvp("duration", r.duration);
    if constexpr (Ar::is_loading::value)
        BSXMLPointeeLoaded(&r);
}

} // namespace serialization
} // namespace boost

BSXML_POINTEE(MediaPlayDefine::_tagMovieStatus)
