#include <playerremote/MediaDiscovererProxy.h>
#include <playerremote/MediaImporterProxy.h>
#include <playerremote/MediaPlayerProxy.h>

#include <new>

namespace LibPlayCore {

int32_t InterfaceFactory::initialize() {
    return 0;
}

const std::wstring& InterfaceFactory::getLibraryVersion() {
    // Built once, on the first call, for every thread; the reference stays valid for the process.
    static const std::wstring version = [] {
        const char* narrow = "2.04";
        std::wstring wide;
        for (const char* p = narrow; *p; ++p)
            wide.push_back(static_cast<wchar_t>(*p));
        return wide;
    }();
    return version;
}

MediaDiscoverer* InterfaceFactory::createDiscoverer() {
    try {
        return new MediaDiscovererProxy();
    } catch (...) {
        return nullptr;
    }
}

MediaImporter* InterfaceFactory::createImporter() {
    try {
        return new MediaImporterProxy();
    } catch (...) {
        return nullptr;
    }
}

MediaPlayer* InterfaceFactory::createPlayer(void* sink, uint32_t mask) {
    try {
        return new MediaPlayerProxy(sink, mask);
    } catch (...) {
        return nullptr;
    }
}

} // namespace LibPlayCore
