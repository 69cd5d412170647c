// Files for the random-access and rewriting tests: an OP1a file the kit writes from intra-only MPEG-2
// with body partitions of a fixed number of edit units (each with its own index segment, the footer
// with the complete index), a sparse file whose second body partition lies beyond 4 GiB, and what
// the independent reader says about any of them.
#pragma once

#include <wtqx/GenericKLVWriter.h>
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFFileBuilder.h"
#include "MXFGCMuxer.h"
#include <wtqx/MXFIndex.h>
#include "MXFWriter.h"
#include "OP1aHeader.h"

#include <wtqx/FileDevice.h>

#include <boost/iostreams/stream.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace kittest {

// Builds MXF test files on disk and reads their layout back through a separate program, so that a
// reader's answers can be checked against values it did not compute. Both writers first work out
// sizes, stream offsets and index segments in memory, then write packs that state those numbers.
// Index offsets count from the start of the body stream; a partition's body offset ties that count
// to its place in the file, and independentStructure uses this relation to turn stream positions
// into file positions. ElementCollector keeps keys and values in delivery order, so two ways of
// reading can be compared.
inline std::string const RandomFixtures = MXFKIT_FIXTURES;

inline KLVKey const HeaderPartitionKey =
    key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.01.00"); // open incomplete
// Byte 13 of a partition key is the kind (2 header, 3 body, 4 footer) and byte 14 the status. Body
// and footer carry status 04 where the header above has 01, so only the header is left open.
inline KLVKey const BodyPartitionKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00");
inline KLVKey const FooterPartitionKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.04.04.00");
inline KLVKey const MPEGFrameWrappedLabel = key("06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.60.01");
inline KLVKey const BWFFrameWrappedLabel = key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.01.00");
inline KLVKey const MPEG2MainProfileLabel = key("06.0E.2B.34.04.01.01.03.04.01.02.02.01.01.11.00");
inline KLVKey const SystemPackKey = key("06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00");
inline uint64_t const SoundBytes = 1920 * 2 * 3;

// Integer division drops the remainder: 513 on a grid of 512 gives 1024 / 512 * 512 = 1024, while
// 512 gives 1023 / 512 * 512 = 512. `to` must not be zero.
inline uint64_t roundUp(uint64_t n, uint64_t to) {
    return (n + to - 1) / to * to;
}

// Pictures of an intra-only elementary stream, each from its sequence header to the next.
inline std::vector<std::string> intraPictures(std::string const& es) {
    // Bytes before the first sequence header belong to no picture and are dropped; a stream
    // without one gives an empty result.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 3 < es.size(); ++i)
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1 && static_cast<unsigned char>(es[i + 3]) == 0xB3)
            starts.push_back(i);
    std::vector<std::string> out;
    // A picture ends where the next one starts, and the last runs to the end of the stream.
    for (std::size_t k = 0; k < starts.size(); ++k)
        out.push_back(es.substr(starts[k], (k + 1 < starts.size() ? starts[k + 1] : es.size()) - starts[k]));
    return out;
}

inline OP1aEssence intraEssence(long frames) {
    OP1aEssence e;
    e.frames = frames;
    e.pictureContainer = MPEGFrameWrappedLabel;
    e.pictureCoding = MPEG2MainProfileLabel;
    e.pictureTrackNumber = 0x15010500;
    e.storedWidth = 320;
    e.storedHeight = 240;
    e.soundContainer = BWFFrameWrappedLabel;
    e.soundTrackNumber = 0x16010100;
    e.companyName = L"Orvanta Test House";
    e.productName = L"Partitioned Writer";
    return e;
}

// `start` is the number of the first edit unit covered, and `offsets` holds one body stream offset
// for each unit from there on, not file positions. The duration follows from their count, so 25
// offsets from start 25 cover units 25 to 49.
inline MXFIndexTableSegment indexSegment(int64_t start, std::vector<uint64_t> const& offsets) {
    MXFIndexTableSegment s;
    s.indexEditRate = MXFRational{25, 1};
    s.indexStartPosition = start;
    s.indexDuration = static_cast<int64_t>(offsets.size());
    s.indexSID = 2;
    s.bodySID = 1;
    for (uint64_t o : offsets) {
        MXFIndexEntry e;
        e.flags = 0x80;
        e.streamOffset = o;
        s.indexEntryArray.push_back(e);
    }
    return s;
}

// Codes the segments into a stream of its own, because a partition pack states its index byte
// count ahead of the index. writeKitFile uses only the size and codes the segment again into the
// file; writeSparseFile writes these bytes as they are.
inline std::string codedIndex(std::vector<MXFIndexTableSegment> const& segments) {
    std::ostringstream aside;
    GenericKLVWriter writer(aside);
    MXFIndexCoder coder(writer);
    coder.startIndex();
    for (auto const& s : segments)
        coder.handle(s);
    coder.endIndex();
    return aside.str();
}

struct KitFile {
    std::size_t frames = 0;
    // Sizes in the body stream, padding included, so their running sum gives the stream offset of
    // each edit unit.
    std::vector<uint64_t> editUnitSizes;
};

// Header open and incomplete without a footer offset (as a recording leaves it), body partitions of
// `perPartition` edit units with their own index segments, every edit unit a picture and a sound
// element padded to the 512-byte grid, the footer with the complete index and the random index.
inline KitFile writeKitFile(std::string const& path, std::size_t frames = 60, std::size_t perPartition = 25) {
    auto pictures = intraPictures(readFileBytes(RandomFixtures + "/intra.m2v"));
    EXPECT_GE(pictures.size(), frames);
    // The expectation above does not stop the function. A shorter stream would be filled up with
    // empty pictures here, which keeps the indexing by frame number within bounds.
    pictures.resize(frames);
    KitFile f;
    f.frames = frames;
    OP1aEssence const description = intraEssence(static_cast<long>(frames));
    OP1aHeader const model = buildOP1aHeader(description);
    std::vector<uint64_t> offsets;
    uint64_t so = 0;
    for (auto const& p : pictures) {
        // The two 20s are the key and length field (16 + 4 bytes) in front of the picture and the
        // sound value.
        uint64_t const w = 20 + p.size() + 20 + SoundBytes;
        // Padding is itself a fill item and needs at least 20 bytes. A picture of 1230 bytes gives
        // w = 12790, only 10 short of 12800, so the unit grows to 13312. A unit already on the
        // grid gets no fill.
        f.editUnitSizes.push_back(w % 512 == 0 ? w : roundUp(w + 20, 512));
        offsets.push_back(so);
        so += f.editUnitSizes.back();
    }
    std::vector<unsigned char> const sound(SoundBytes, 0x10);
    {
        // The inner block ends the life of the muxer, the writer and then the stream, so the file
        // is closed before the function returns and a caller can open it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        MXFWriter writer(out);
        MXFStructureHandler& structure = *writer.getStructureHandler();
        MXFGCMuxer gc(writer.getEssenceHandler());
        structure.startStream();
        MXFPartitionValue header;
        header.minorVersion = 3;
        header.kagSize = 512;
        header.operationalPattern = OP1aLabel;
        header.essenceContainers = {MPEGFrameWrappedLabel, BWFFrameWrappedLabel};
        header.headerByteCount = 8192;
        // The 20 bytes leave room for a fill item between the coded metadata and the declared 8192
        // bytes.
        EXPECT_LE(codedOP1aHeaderSize(model, description) + 20, header.headerByteCount);
        structure.startPartition(HeaderPartitionKey, header, 0);
        {
            MXFMetadataCoder metadata(*writer.getMetadataHandler());
            codeOP1aHeader(model, description, metadata);
        }
        structure.endPartition(HeaderPartitionKey);
        // With 60 frames and 25 per partition this starts at 0, 25 and 50 and writes 25, 25 and 10
        // edit units. `perPartition` must be at least 1 for the loop to advance.
        for (std::size_t first = 0; first < frames; first += perPartition) {
            std::size_t const n = std::min(perPartition, frames - first);
            MXFIndexTableSegment const segment = indexSegment(
                static_cast<int64_t>(first),
                std::vector<uint64_t>(offsets.begin() + long(first), offsets.begin() + long(first + n)));
            // The copy takes over the grid, pattern and container labels; the header byte count
            // has to be cleared because no metadata follows a body pack.
            MXFPartitionValue body = header;
            body.headerByteCount = 0;
            body.indexSID = 2;
            // The count includes at least 20 bytes for a fill item, so coded segments of exactly
            // 512 bytes still declare 1024.
            body.indexByteCount = roundUp(codedIndex({segment}).size() + 20, 512);
            body.bodySID = 1;
            // The body stream runs on through all body partitions, so this is the offset of the
            // first edit unit here, not zero.
            body.bodyOffset = offsets[first];
            structure.startPartition(BodyPartitionKey, body, 0);
            MXFIndexCoder coder(*writer.getIndexHandler());
            coder.startIndex();
            coder.handle(segment);
            coder.endIndex();
            if (first == 0)
                gc.getStructureHandler()->startEssence(512);
            for (std::size_t i = first; i < first + n; ++i) {
                MXFGCStructureHandler& s = *gc.getStructureHandler();
                MXFGCEssenceHandler& e = *gc.getEssenceHandler();
                s.startEditUnit();
                // The size comes from the first pass. It has to be the padded one, since the index
                // offsets already written ahead of the essence were summed from it.
                s.startCBEDelta(static_cast<unsigned long>(f.editUnitSizes[i]));
                e.pictureElement(PictureKey, reinterpret_cast<unsigned char const*>(pictures[i].data()),
                                 pictures[i].size());
                e.soundElement(SoundKey, sound.data(), sound.size());
                s.endCBEDelta();
                s.endEditUnit();
            }
            structure.endPartition(BodyPartitionKey);
        }
        // The essence container stays open across the body partitions and is ended once, before
        // the footer starts.
        gc.getStructureHandler()->endEssence();
        MXFIndexTableSegment const complete = indexSegment(0, offsets);
        // Copied from the header and not from a body value, so no body stream number or body
        // offset set in the loop reaches the footer.
        MXFPartitionValue footer = header;
        footer.headerByteCount = 0;
        footer.indexSID = 2;
        footer.indexByteCount = roundUp(codedIndex({complete}).size() + 20, 512);
        structure.startPartition(FooterPartitionKey, footer, 0);
        MXFIndexCoder coder(*writer.getIndexHandler());
        coder.startIndex();
        coder.handle(complete);
        coder.endIndex();
        structure.endPartition(FooterPartitionKey);
        structure.randomIndex(MXFRandomIndex());
        structure.endStream(false);
        out.flush();
        EXPECT_TRUE(out.good());
    }
    return f;
}

// Header, a body partition of 12 pictures ending in a fill item so long that the second body
// partition (12 more pictures) starts beyond 4 GiB, the footer and the random index; the long fill
// is a hole in the file. Every partition closed and complete, kag 1.
inline uint64_t const SparseSecondBody = (uint64_t(9) << 29) + 1000; // 4.5 GiB and a little
inline void writeSparseFile(std::string const& path) {
    auto const pack = [](unsigned char kind, MXFPartitionValue const& v) {
        return partitionPack(kind, v, 0x04);
    };
    MXFPartitionValue base;
    base.minorVersion = 3;
    base.kagSize = 1;
    base.operationalPattern = OP1aLabel;
    base.essenceContainers = {MPEGFrameWrappedLabel};
    // Length and fill letter both depend on the number, so a mixed-up picture shows: picture 12
    // has 1444 bytes of 'M'.
    auto const picture = [](std::size_t i) {
        return klv(PictureKey, std::string(1000 + 37 * i, char('A' + i % 26)));
    };

    std::vector<uint64_t> offsets;
    std::string essence1;
    for (std::size_t i = 0; i < 12; ++i) {
        offsets.push_back(essence1.size());
        essence1 += picture(i);
    }
    std::string const index1 = codedIndex({indexSegment(0, offsets)});
    // Pack sizes are measured on `base` before any offset is known. This relies on a pack's size
    // not changing with its numeric fields; all final values keep the same single container label.
    uint64_t const headerSize = pack(2, base).size();
    uint64_t const p1 = headerSize;
    uint64_t const body1Start = p1 + pack(3, base).size() + index1.size();
    uint64_t const fillStart = body1Start + essence1.size();
    // The 25 bytes are the fill item's 16-byte key and 9-byte length field. The value is whatever
    // is then left up to the second body partition.
    uint64_t const fillValue = SparseSecondBody - fillStart - 25;
    // The fill counts as part of the body stream, so this equals SparseSecondBody - body1Start,
    // and the second index's offsets also need more than 32 bits.
    uint64_t const bodyOffset2 = essence1.size() + 25 + fillValue;
    std::vector<uint64_t> offsets2;
    std::string essence2;
    for (std::size_t i = 12; i < 24; ++i) {
        offsets2.push_back(bodyOffset2 + essence2.size());
        essence2 += picture(i);
    }
    std::string const index2 = codedIndex({indexSegment(12, offsets2)});
    uint64_t const p2 = SparseSecondBody;
    // Worked out before anything is written, because the packs ahead of the footer already name
    // its position.
    uint64_t const footerAt = p2 + pack(3, base).size() + index2.size() + essence2.size();

    MXFPartitionValue h = base;
    h.footerPartition = footerAt;
    MXFPartitionValue b1 = h;
    b1.thisPartition = p1;
    b1.indexSID = 2;
    b1.indexByteCount = index1.size();
    b1.bodySID = 1;
    // Copied from b1 to keep the stream numbers and the footer position; the fields that differ
    // are set below.
    MXFPartitionValue b2 = b1;
    b2.thisPartition = p2;
    b2.previousPartition = p1;
    b2.indexByteCount = index2.size();
    b2.bodyOffset = bodyOffset2;
    MXFPartitionValue ft = h;
    ft.thisPartition = footerAt;
    ft.previousPartition = p2;

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << pack(2, h) << pack(3, b1) << index1 << essence1;
    // 0x88 announces eight length bytes, written most significant first. Four would not hold a
    // value above 4 GiB.
    std::string fill = keyBytes(labels::FillItemKey) + char(0x88);
    for (int i = 7; i >= 0; --i)
        fill += char((fillValue >> (8 * i)) & 0xFF);
    out << fill;
    // Skips the fill's value without writing it. The next write extends the file, and the gap
    // reads as zeros.
    out.seekp(std::streamoff(p2));
    out << pack(3, b2) << index2 << essence2 << pack(4, ft)
        << randomIndexPack({{0, 0}, {1, p1}, {1, p2}, {0, footerAt}});
    EXPECT_TRUE(out.good());
}

// What st377.py says about a file's structure.
struct IndependentStructure {
    struct Partition {
        uint64_t offset = 0;
        unsigned kind = 0;
        uint32_t bodySID = 0;
        // Distance from the pack's first byte to the position given on the following F line.
        uint64_t packLength = 0;
        uint64_t bodyOffset = 0;
        // File position of the first body byte, after the header metadata and index bytes.
        uint64_t bodyStart = 0;
    };
    std::vector<Partition> partitions;
    // Every element of every body: file position and key.
    std::vector<std::pair<uint64_t, std::string>> bodyElements;
};

inline IndependentStructure independentStructure(std::string const& path) {
    IndependentStructure s;
    int status = -1;
    auto const out = lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "structure", path}, &status));
    EXPECT_EQ(status, 0) << path;
    // Kept across lines: a name missing from an X line would keep the value of the partition
    // before, so each X line has to carry the names read below.
    std::map<std::string, uint64_t> fields;
    for (auto const& line : out) {
        std::istringstream in(line);
        std::vector<std::string> t{std::istream_iterator<std::string>(in),
                                   std::istream_iterator<std::string>()};
        if (t[0] == "X") {
            IndependentStructure::Partition p;
            p.offset = std::stoull(t[1]);
            p.kind = static_cast<unsigned>(std::stoul(t[2], nullptr, 16));
            for (auto const& field : t) {
                auto const eq = field.find('=');
                // Names starting with "op" are skipped. Any other name=value must hold a decimal
                // number, since stoull throws on text without one.
                if (eq != std::string::npos && field.compare(0, 2, "op") != 0)
                    fields[field.substr(0, eq)] = std::stoull(field.substr(eq + 1));
            }
            p.bodySID = static_cast<uint32_t>(fields["bodySID"]);
            p.bodyOffset = fields["bodyOffset"];
            // Only the byte counts so far; the F line adds the position they count from. With
            // header 0, index 1024 and position 1536 the body starts at 2560.
            p.bodyStart = fields["header"] + fields["index"];
            s.partitions.push_back(p);
        } else if (t[0] == "F") {
            // F and G lines belong to the latest X line, so the order of the output matters.
            auto& p = s.partitions.back();
            p.packLength = std::stoull(t[2]) - p.offset;
            p.bodyStart += std::stoull(t[2]);
        } else if (t[0] == "G") {
            auto const& p = s.partitions.back();
            // Turns a stream position into a file position: 300512 with body offset 300000 and
            // body start 310000 gives 310512.
            s.bodyElements.emplace_back(std::stoull(t[2]) - p.bodyOffset + p.bodyStart, t[3]);
        }
    }
    return s;
}

// Collects the non-fill elements a reader delivers, with the number of streams they came in.
class ElementCollector : public DullKLVHandler {
public:
    std::vector<std::pair<std::string, std::string>> elements;
    int streams = 0;
    void startStream(bool) override { ++streams; }
    bool startIndividualItem(KLVKey const& key, uint64_t, char*&) override {
        if (key == labels::FillItemKey)
            return false;
        // The value starts empty; value() appends to the last element, so one delivered in several
        // pieces is joined.
        elements.emplace_back(key.toString(), std::string());
        return true;
    }
    void value(char const* data, uint64_t size) override { elements.back().second.append(data, size); }
};

} // namespace kittest
