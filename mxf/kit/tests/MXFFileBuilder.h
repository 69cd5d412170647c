// Small MXF files built byte by byte for the reading tests: partition packs, fill items, the
// random index and elements, each framed with a four-byte BER length.
#pragma once

#include <fixtures/mxf/KitTestSupport.h>
#include "MXFStructure.h"
#include "StreamLabels.h"

#include <wtqx/MXFStructureHandler.h>

#include <string>
#include <vector>

namespace kittest {

inline std::string keyBytes(KLVKey const& k) {
    return std::string(reinterpret_cast<char const*>(k.data()), 16);
}

// Four bytes (0x83) while the length fits, eight (0x87) above.
inline std::string ber4(uint64_t n) {
    int const bytes = n < (1u << 24) ? 3 : 7;
    std::string s(1, char(0x80 + bytes));
    for (int i = bytes - 1; i >= 0; --i)
        s += char((n >> (8 * i)) & 0xFF);
    return s;
}

inline std::string klv(KLVKey const& key, std::string const& value) {
    return keyBytes(key) + ber4(value.size()) + value;
}

// A fill item of exactly `total` bytes (at least 20).
inline std::string fillItem(std::size_t total) {
    return klv(labels::FillItemKey, std::string(total - 20, '\0'));
}

inline KLVKey partitionKey(unsigned char kind, unsigned char status = 0x04) {
    KLVKey k = labels::PartitionPackKey;
    k[13] = kind;
    k[14] = status;
    return k;
}

inline std::string partitionPack(unsigned char kind, MXFPartitionValue const& v,
                                 unsigned char status = 0x04) {
    std::vector<unsigned char> bytes;
    codePartitionValue(v, bytes, true);
    return klv(partitionKey(kind, status), std::string(bytes.begin(), bytes.end()));
}

// The random index with its overall length, or `overall` when it is not 0.
inline std::string randomIndexPack(std::vector<MXFRandomIndex::Entry> const& entries, uint32_t overall = 0) {
    std::string value;
    for (auto const& e : entries) {
        for (int i = 3; i >= 0; --i)
            value += char((e.bodySID >> (8 * i)) & 0xFF);
        for (int i = 7; i >= 0; --i)
            value += char((e.byteOffset >> (8 * i)) & 0xFF);
    }
    uint32_t const length = overall ? overall : uint32_t(value.size() + 4 + 16 + 4);
    for (int i = 3; i >= 0; --i)
        value += char((length >> (8 * i)) & 0xFF);
    return klv(labels::RandomIndexPackKey, value);
}

// An empty primer pack: 28 bytes of header metadata.
inline std::string primerPack() {
    return klv(labels::PrimerPackKey, bytesOf("00000000 00000012"));
}

inline KLVKey const PictureKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
inline KLVKey const SoundKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.16.01.01.00");

inline KLVKey const OP1aLabel = key("06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00");

// Structure events as lines.
class RecordingStructure : public MXFStructureHandler {
public:
    std::vector<std::string> events;
    void runIn(unsigned long length) override { events.push_back("runIn " + std::to_string(length)); }
    void startStream() override { events.push_back("startStream"); }
    void endStream(bool aborted) override {
        events.push_back(std::string("endStream ") + (aborted ? "1" : "0"));
    }
    void startPartition(KLVKey const& key, MXFPartitionValue const& value,
                        unsigned long packLength) override {
        events.push_back("startPartition " + std::to_string(key[13]) + " " + std::to_string(packLength) +
                         " " + std::to_string(value.thisPartition));
    }
    void endPartition(KLVKey const& key) override {
        events.push_back("endPartition " + std::to_string(key[13]));
    }
    void randomIndex(MXFRandomIndex const& index) override {
        events.push_back("randomIndex " + std::to_string(index.entries.size()));
    }
};

} // namespace kittest
