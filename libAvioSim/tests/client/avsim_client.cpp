// A card user built against the card library's public headers only: lists the resource rows and the
// library's version lines, one per output line.
#include <J4Avio/IJ4AvioLib.h>

#include <cstdio>

int main() {
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib = CreateJ4AvioLib(_VFMT_1920_1080_60I);
    if (!lib) {
        std::printf("no library\n");
        return 1;
    }
    std::vector<_J4AvioResource> rows;
    if (lib->GetResourceList(&rows) != J4_SUCCESS)
        return 1;
    for (const auto& r : rows)
        std::printf("row slot=%u index=%u type=%u device=%08x name=%.32s\n", r.slotNumber, r.index,
                    r.resourceType, r.deviceId, r.name);
    std::vector<std::string> version;
    if (lib->GetVersion(&version) != J4_SUCCESS)
        return 1;
    for (const auto& v : version)
        std::printf("version %s\n", v.c_str());
    return 0;
}
