// The player library's factory: players on GStreamer, discoverer and importer on FFmpeg.
#include "Discoverer.h"
#include "Importer.h"
#include "Player.h"

#include <gst/gst.h>

namespace LibPlayCore {

int32_t InterfaceFactory::initialize() {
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
