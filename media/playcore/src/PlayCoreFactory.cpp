// The player library's factory: players on GStreamer, discoverer and importer on FFmpeg.
#include "Discoverer.h"
#include "Importer.h"
#include "Player.h"

#include <gst/gst.h>

#include <cstdlib>

namespace LibPlayCore {

int32_t InterfaceFactory::initialize() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The system's plug-in scanner is an unchecked program: it cannot load plug-ins built with a
    // sanitizer, as this build's own are, and dies on each, which then stays out of the registry. A
    // sanitized build scans them in its own process (GST_REGISTRY_FORK, when set, still decides). Told
    // to the library, not put in the environment: the caller's threads (the toolkit's X reader) may be
    // reading the environment by now, and a change under them can crash them.
    if (!std::getenv("GST_REGISTRY_FORK"))
        gst_registry_fork_set_enabled(FALSE);
#endif
    gst_init(nullptr, nullptr);
    return 0;
}

const std::wstring& InterfaceFactory::getLibraryVersion() {
    static const std::wstring version = L"2.04";
    return version;
}

MediaDiscoverer* InterfaceFactory::createDiscoverer() {
    try {
        return new playcore::Discoverer();
    } catch (...) {
        return nullptr;
    }
}

MediaImporter* InterfaceFactory::createImporter() {
    try {
        return new playcore::Importer();
    } catch (...) {
        return nullptr;
    }
}

MediaPlayer* InterfaceFactory::createPlayer(void*, uint32_t mask) {
    try {
        return new playcore::Player(mask);
    } catch (...) {
        return nullptr;
    }
}

} // namespace LibPlayCore
