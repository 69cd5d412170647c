#include "StreamLabels.h"

#include <cstdio>
#include <ostream>

namespace labels {

MXFPrimer const& formatPrimer() {
    static MXFPrimer const primer = [] {
        MXFPrimer p;
        p.reserve(HeaderMetadataTagCount);
        for (TagKey const& e : HeaderMetadataTags)
            p.emplace_back(e.tag, e.key);
        return p;
    }();
    return primer;
}

std::map<unsigned short, KLVKey> const& formatTagToKey() {
    // emplace keeps the first entry of a repeated tag, as the table's order asks.
    static std::map<unsigned short, KLVKey> const map = [] {
        std::map<unsigned short, KLVKey> m;
        for (TagKey const& e : HeaderMetadataTags)
            m.emplace(e.tag, e.key);
        return m;
    }();
    return map;
}

std::map<KLVKey, unsigned short> const& formatKeyToTag() {
    static std::map<KLVKey, unsigned short> const map = [] {
        std::map<KLVKey, unsigned short> m;
        for (TagKey const& e : HeaderMetadataTags)
            m.emplace(e.key, e.tag);
        return m;
    }();
    return map;
}

std::map<unsigned short, KLVKey> const& indexSegmentTagToKey() {
    static std::map<unsigned short, KLVKey> const map = [] {
        std::map<unsigned short, KLVKey> m;
        for (TagKey const& e : IndexSegmentTags)
            m.emplace(e.tag, e.key);
        return m;
    }();
    return map;
}

void printPrimerEntry(std::ostream& out, unsigned short tag, KLVKey const& key) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X.%02X", tag >> 8, tag & 0xFF);
    out << "{ " << text << ", " << key.toString() << " }";
}

namespace {
// Builds the tables when the library is loaded, so no later reader pays for them; the accessors
// above stay safe to call from any static initialiser that runs earlier.
struct Registrar {
    Registrar() {
        formatPrimer();
        formatTagToKey();
        formatKeyToTag();
        indexSegmentTagToKey();
    }
} const registrar;
} // namespace

} // namespace labels
