#include "MXFStructure.h"

#include "StreamLabels.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/KLVCoding.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstring>

using mxfutil::appendBigEndian;
using mxfutil::ByteReader;

MXFStructureHandler::~MXFStructureHandler() = default;
DullMXFStructureHandler::~DullMXFStructureHandler() = default;
void DullMXFStructureHandler::runIn(unsigned long) {}
void DullMXFStructureHandler::startStream() {}
void DullMXFStructureHandler::endStream(bool) {}
void DullMXFStructureHandler::startPartition(KLVKey const&, MXFPartitionValue const&, unsigned long) {}
void DullMXFStructureHandler::endPartition(KLVKey const&) {}
void DullMXFStructureHandler::randomIndex(MXFRandomIndex const&) {}

MXFPartitionValue::MXFPartitionValue(std::vector<unsigned char> const& bytes) {
    parsePartitionValue(bytes, *this);
}

[[gnu::hot]] bool isPartitionPackKey(KLVKey const& key) {
    // The pack key's bytes but 7 (the version), 13 (the kind) and 14 (the status), two words at a
    // time: the random reader asks it of every pack of every edit unit.
    static constexpr unsigned char Mask[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
                                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF};
    KLVKey const& t = labels::PartitionPackKey;
    std::uint64_t k[2], p[2], m[2];
    std::memcpy(k, key.data(), 16);
    std::memcpy(p, t.data(), 16);
    std::memcpy(m, Mask, 16);
    if ((((k[0] ^ p[0]) & m[0]) | ((k[1] ^ p[1]) & m[1])) != 0)
        return false;
    return key[7] != 0 && key[13] >= 2 && key[13] <= 4 && key[14] >= 1 && key[14] <= 4;
}

bool isRandomIndexPackKey(KLVKey const& key) {
    return key == labels::RandomIndexPackKey;
}

void codePartitionValue(MXFPartitionValue const& v, std::vector<unsigned char>& bytes, bool clear) {
    if (clear)
        bytes.clear();
    appendBigEndian(bytes, v.majorVersion, 2);
    appendBigEndian(bytes, v.minorVersion, 2);
    appendBigEndian(bytes, v.kagSize, 4);
    appendBigEndian(bytes, v.thisPartition, 8);
    appendBigEndian(bytes, v.previousPartition, 8);
    appendBigEndian(bytes, v.footerPartition, 8);
    appendBigEndian(bytes, v.headerByteCount, 8);
    appendBigEndian(bytes, v.indexByteCount, 8);
    appendBigEndian(bytes, v.indexSID, 4);
    appendBigEndian(bytes, v.bodyOffset, 8);
    appendBigEndian(bytes, v.bodySID, 4);
    bytes.insert(bytes.end(), v.operationalPattern.data(), v.operationalPattern.data() + 16);
    appendBigEndian(bytes, v.essenceContainers.size(), 4);
    appendBigEndian(bytes, 16, 4);
    for (KLVKey const& label : v.essenceContainers) {
        std::size_t const before = bytes.size();
        bytes.insert(bytes.end(), label.data(), label.data() + 16);
        util::assertion_check(bytes.size() - before == 16, "valid entry externalize()");
    }
}

void parsePartitionValue(std::vector<unsigned char> const& bytes, MXFPartitionValue& v) {
    ByteReader in(bytes);
    v.majorVersion = static_cast<uint16_t>(in.getBigEndian(2));
    v.minorVersion = static_cast<uint16_t>(in.getBigEndian(2));
    v.kagSize = static_cast<uint32_t>(in.getBigEndian(4));
    v.thisPartition = in.getBigEndian(8);
    v.previousPartition = in.getBigEndian(8);
    v.footerPartition = in.getBigEndian(8);
    v.headerByteCount = in.getBigEndian(8);
    v.indexByteCount = in.getBigEndian(8);
    v.indexSID = static_cast<uint32_t>(in.getBigEndian(4));
    v.bodyOffset = in.getBigEndian(8);
    v.bodySID = static_cast<uint32_t>(in.getBigEndian(4));
    in.read(v.operationalPattern.data(), 16);
    uint64_t const count = in.getBigEndian(4);
    uint64_t const size = in.getBigEndian(4);
    util::assertion_check(size >= 16, "valid external length");
    v.essenceContainers.clear();
    // The count comes from the file: room is made only for labels the bytes present can hold.
    v.essenceContainers.reserve(static_cast<std::size_t>(std::min<uint64_t>(count, in.remaining() / size)));
    for (uint64_t i = 0; i < count; ++i) {
        KLVKey label;
        in.read(label.data(), 16);
        in.skip(static_cast<std::size_t>(size - 16));
        v.essenceContainers.push_back(label);
    }
    in.finish();
}

void codeRandomIndex(std::vector<MXFRandomIndex::Entry> const& entries, unsigned char form,
                     std::vector<unsigned char>& bytes) {
    for (auto const& e : entries) {
        std::size_t const before = bytes.size();
        appendBigEndian(bytes, e.bodySID, 4);
        appendBigEndian(bytes, e.byteOffset, 8);
        util::assertion_check(bytes.size() - before == 12, "valid entry externalize()");
    }
    uint64_t const overall = 16 + getBERLengthSize(form) + 12 * uint64_t(entries.size()) + 4;
    appendBigEndian(bytes, overall, 4);
}

void parseRandomIndex(std::vector<unsigned char> const& bytes, std::vector<MXFRandomIndex::Entry>& entries,
                      unsigned char form) {
    util::assertion_check(bytes.size() >= 4 && (bytes.size() - 4) % 12 == 0, "valid external length");
    ByteReader in(bytes);
    std::size_t const count = (bytes.size() - 4) / 12;
    std::vector<MXFRandomIndex::Entry> read;
    read.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        MXFRandomIndex::Entry e;
        e.bodySID = static_cast<uint32_t>(in.getBigEndian(4));
        e.byteOffset = in.getBigEndian(8);
        read.push_back(e);
    }
    uint64_t const overall = in.getBigEndian(4);
    if (form != 0)
        util::assertion_check(overall == bytes.size() + 16 + getBERLengthSize(form),
                              "correct overall length");
    entries.swap(read);
}

MXFStructureCoder::MXFStructureCoder(KLVMonitor& target, KLVStreamPadder& headerPadder,
                                     KLVStreamPadder& indexPadder)
    : filler_(&target), locator_(target.getLocator()), headerPadder_(headerPadder),
      indexPadder_(indexPadder) {}

MXFStructureCoder::~MXFStructureCoder() = default;

void MXFStructureCoder::runIn(unsigned long) {}

void MXFStructureCoder::startStream() {
    filler_.setLocator(locator_);
    filler_.startStream(true);
}

void MXFStructureCoder::endStream(bool aborted) {
    filler_.endStream(aborted);
}

void MXFStructureCoder::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                       unsigned long packLength) {
    MXFPartitionValue v = value;
    if (v.kagSize != 0) {
        util::assertion_check(v.headerByteCount % v.kagSize == 0,
                              "header byte count is a multiple of KAG size");
        util::assertion_check(v.indexByteCount % v.kagSize == 0,
                              "index byte count is a multiple of KAG size");
    }
    v.previousPartition = entries_.empty() ? 0 : entries_.back().byteOffset;
    v.thisPartition = static_cast<uint64_t>(std::streamoff(locator_.getPosition()));
    util::assertion_check(isPartitionPackKey(key), "valid partition key");
    if (partitionKind(key) == FooterPartitionKind) {
        util::assertion_check(value.footerPartition == 0 || value.footerPartition == v.thisPartition,
                              "valid footer partition offset");
        v.footerPartition = v.thisPartition;
    } else {
        util::assertion_check(value.footerPartition == 0 || value.footerPartition > v.thisPartition,
                              "valid footer partition offset");
    }
    // Every check is done before the first byte: a refused partition leaves nothing behind.
    filler_.setPadding(packLength != 0 ? PadToLength : PadToAlignment, v.kagSize, packLength);
    headerPadder_.setLocator(filler_.getLocator());
    indexPadder_.setLocator(filler_.getLocator());
    headerPadder_.setPadding(PadToLength, v.kagSize, v.headerByteCount);
    indexPadder_.setPadding(PadToLength, v.kagSize, v.indexByteCount);
    entries_.push_back(MXFRandomIndex::Entry{v.bodySID, v.thisPartition});

    filler_.startFilledItem();
    filler_.changeBERLengthForm(0x83);
    std::vector<unsigned char> bytes;
    codePartitionValue(v, bytes, true);
    writeFixedLengthPack(filler_, key, bytes);
    filler_.endFilledItem();
}

void MXFStructureCoder::endPartition(KLVKey const&) {}

void MXFStructureCoder::randomIndex(MXFRandomIndex const&) {
    filler_.changeBERLengthForm(0x83);
    std::vector<unsigned char> bytes;
    codeRandomIndex(entries_, 0x83, bytes);
    writeFixedLengthPack(filler_, labels::RandomIndexPackKey, bytes);
}
