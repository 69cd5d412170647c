// The data library's public face as a user sees it (the GUIs, the titler): every data interface
// compiles and links without a Boost archive, and the library's private headers are out of reach.
#include "svcdata_face_all.h"

#include <gtest/gtest.h>

#if defined(BOOST_SERIALIZATION_NVP) || defined(BOOST_SERIALIZATION_SERIALIZATION_HPP) ||                   \
    defined(BOOST_SERIALIZATION_ACCESS_HPP) || defined(BOOST_SERIALIZATION_VERSION_HPP) ||                   \
    defined(BOOST_ARCHIVE_BASIC_ARCHIVE_HPP) || defined(BOOST_ARCHIVE_ARCHIVE_EXCEPTION_HPP)
#error "a public data interface pulls in Boost.Serialization"
#endif

#if __has_include("BSXML.h") || __has_include(<svcdata/BSXML.h>) || __has_include("NextSceneManager.h")
#error "the data library's private headers are on its users' include path"
#endif

TEST(SvcdataFace, InterfacesLinkWithoutAnArchive) {
    INextSceneLinks* before = getNextSceneLinks();
    setNextSceneLinks(nullptr);
    EXPECT_EQ(getNextSceneLinks(), nullptr);
    setNextSceneLinks(before);
}
