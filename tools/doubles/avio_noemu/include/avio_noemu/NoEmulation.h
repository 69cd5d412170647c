// The card library with its "EMULATION" version lines hidden: every other call goes through as it is.
//
//     CCommandIf::setLibraryFactory(avio_noemu::createCardLibrary);   // libAvioSim, seen as a card
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

namespace avio_noemu {

// The given library object behind a wrapper that drops every version line containing "EMULATION"
// (null stays null).
boost::shared_ptr<J4Avio::IJ4AvioLib> hideEmulation(boost::shared_ptr<J4Avio::IJ4AvioLib> lib);
// CreateJ4AvioLib of the card emulation, wrapped.
boost::shared_ptr<J4Avio::IJ4AvioLib> createCardLibrary(int videoFormat);

} // namespace avio_noemu
