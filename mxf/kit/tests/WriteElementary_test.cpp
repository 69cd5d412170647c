// Files written by the kit from an elementary stream and PCM: partitions, frame-wrapped edit units
// on the KLV grid, the indexer's VBE index in the footer and the random index, checked by the
// independent reader and against ffprobe's view of the same elementary stream; the header metadata,
// the essence and the time code as ffprobe, mediainfo and ffmpeg read them.
#include "ElementaryStream.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFGCIndexer.h"
#include "MXFGCMuxer.h"
#include <wtqx/MXFIndex.h>
#include "MXFReader.h"
#include "MXFWriter.h"
#include "OP1aHeader.h"

#include <wtqx/FileDevice.h>

#include <fixtures/TempRoot.h>

#include <boost/iostreams/stream.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using namespace kittest;

namespace {

// Directory holding the elementary streams, set by the build; each Case names its stream relative
// to it.
std::string const Fixtures = MXFKIT_FIXTURES;

// The three partition keys differ only in the fourteenth byte, 02, 03 and 04. The reader test
// compares that byte, as text, with "04" to recognise the footer.
KLVKey const HeaderKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00");
KLVKey const BodyKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00");
KLVKey const FooterKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.04.04.00");
KLVKey const OP1a = key("06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00");
KLVKey const MPEGFrameWrapped = key("06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.60.01");
KLVKey const AVCFrameWrapped = key("06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.10.60.01");
KLVKey const BWFFrameWrapped = key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.01.00");
KLVKey const PictureElement = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
KLVKey const SoundElement = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.16.01.01.00");
// One grid size serves the partition packs, the essence muxing and the rounding of the header and
// index byte counts, and the reader test checks offsets against it.
unsigned const KAG = 512;

KLVKey const MPEG2MainAtMain = key("06.0E.2B.34.04.01.01.03.04.01.02.02.01.01.11.00");
KLVKey const MPEG2422AtHigh = key("06.0E.2B.34.04.01.01.03.04.01.02.02.01.04.03.00");
KLVKey const AVCHigh = key("06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.40.01");
// The track numbers are the last four bytes of the element keys.
uint32_t trackNumber(KLVKey const& element) {
    return uint32_t(element[12]) << 24 | uint32_t(element[13]) << 16 | uint32_t(element[14]) << 8 |
           element[15];
}

// One stream with the properties the writer cannot learn from it and the values outside readers
// must report. Width and height are those of the full frame, also for interlaced pictures.
// startTimecode is a frame count and has to denote the same instant as timecodeText, because the
// first goes into the header and the second is what the readers are expected to print.
struct Case {
    char const* name;
    char const* es;
    bool avc;
    bool closedOnly; // every I picture starts a closed GOP with a sequence header
    MXFRational editRate;
    unsigned width;
    unsigned height;
    bool interlaced;
    unsigned verticalSubsampling;
    KLVKey coding;
    long startTimecode;
    bool dropFrame;
    char const* timecodeText;
};

// 48 kHz sound per edit unit: 1920 samples at 25 frames a second, the five-frame 1602/1601 sequence at
// 29.97.
std::size_t samplesAt(MXFRational const& rate, std::size_t n) {
    // Any rate other than exactly 25/1 takes the 29.97 sequence. Its five entries add up to 8008
    // samples, which is 5 * 48000 * 1001 / 30000, so sound and picture meet again every five edit
    // units.
    if (rate.numerator == 25 && rate.denominator == 1)
        return 1920;
    static std::size_t const sequence[5] = {1602, 1601, 1602, 1601, 1602};
    return sequence[n % 5];
}

// The elementary stream as OP1a: header, one body with picture and sound per edit unit, the index in
// the footer, the random index.
struct Written {
    // The number of pictures found in the stream, which is also the number of edit units written
    // and the duration given in the header.
    std::size_t frames = 0;
    // Index entries already present when the essence ended, before the AVC indexer was flushed;
    // shows how many entries it was still holding back.
    std::size_t entriesBeforeFlush = 0;
    UMID materialPackageUID;
};

// Turns a Case into the description from which the header metadata is built. The frame count is
// passed in because it is known only once the stream has been split into pictures.
OP1aEssence essenceOf(Case const& c, long frames) {
    OP1aEssence e;
    e.editRate = c.editRate;
    e.frames = frames;
    e.pictureContainer = c.avc ? AVCFrameWrapped : MPEGFrameWrapped;
    e.pictureCoding = c.coding;
    e.pictureTrackNumber = trackNumber(PictureElement);
    e.storedWidth = c.width;
    // An interlaced picture is described by the height of one field: 1080 lines become 540.
    // Readers are still expected to report the full 1080.
    e.storedHeight = c.interlaced ? c.height / 2 : c.height;
    e.interlaced = c.interlaced;
    // Cross-multiplied to stay in integers: 320 * 3 equals 240 * 4 and gives 4:3, while 1920 * 3 =
    // 5760 differs from 1080 * 4 = 4320 and gives 16:9. Every shape that isn't 4:3 is described as
    // 16:9.
    e.aspectRatio = c.width * 3 == c.height * 4 ? MXFRational{4, 3} : MXFRational{16, 9};
    e.verticalSubsampling = c.verticalSubsampling;
    // Other heights keep the line map OP1aEssence starts with.
    if (c.height == 1080)
        e.videoLineMap = c.interlaced ? std::vector<int>{21, 584} : std::vector<int>{42, 0};
    e.soundContainer = BWFFrameWrapped;
    e.soundTrackNumber = trackNumber(SoundElement);
    e.channels = 2;
    e.quantizationBits = 24;
    e.startTimecode = c.startTimecode;
    // Rounds the rate up to whole frames a second: (30000 + 1001 - 1) / 1001 is 30 and (25 + 1 -
    // 1) / 1 is 25.
    e.roundedTimecodeBase = static_cast<unsigned short>((c.editRate.numerator + c.editRate.denominator - 1) /
                                                        c.editRate.denominator);
    e.dropFrame = c.dropFrame;
    // The second test expects ffprobe to return this name and the product name word for word.
    e.companyName = L"Orvanta Test House";
    e.productName = L"Elementary Writer";
    return e;
}

// Writes the whole file in one pass: header partition, body, footer with index, random index.
// Sizes and durations stand ahead of the data they describe, so each is worked out beforehand: the
// pictures are split first, and the metadata and the index are measured before their partitions
// start.
Written writeFile(Case const& c, std::string const& path) {
    std::string const es = Fixtures + "/" + c.es;
    bool const avc = c.avc;
    auto const units = elementaryPictures(readFileBytes(es), avc);
    Written w;
    w.frames = units.size();
    OP1aEssence const description = essenceOf(c, static_cast<long>(units.size()));
    OP1aHeader const model = buildOP1aHeader(description);
    // Kept so that the test can compare it with the identifier ffprobe reads back from the file.
    w.materialPackageUID = model.materialPackageUID;
    wtqx::file_device device;
    device.open(path, std::ios::out, wtqx::file_device::sequentialAccess);
    boost::iostreams::stream<wtqx::file_device> out(device);
    {
        // The writer, muxer and indexer live in this inner block, so they are gone before the
        // stream beneath them is flushed and closed.
        MXFWriter writer(out);
        MXFStructureHandler& structure = *writer.getStructureHandler();
        MXFGCMuxer gc(writer.getEssenceHandler());
        // The indexer fills this segment while the essence is written, and the footer codes it
        // afterwards. It is declared ahead of the indexer and so outlives it. Its body SID 1 and
        // index SID 2 must match those set in the body and footer partitions below.
        MXFIndexTableSegment segment;
        segment.indexEditRate = c.editRate;
        segment.indexSID = 2;
        segment.bodySID = 1;
        std::unique_ptr<MXFGCIndexer> indexer;
        // Non-owning view of the AVC indexer, needed for its flush() call; it stays null for
        // MPEG-2, and the unique_ptr keeps ownership in both cases.
        MXFAVCIndexer* avcIndexer = nullptr;
        if (avc) {
            auto* a = new MXFAVCIndexer(*gc.getStructureHandler(), *gc.getEssenceHandler(), gc.getLocator(),
                                        segment);
            avcIndexer = a;
            indexer.reset(a);
        } else {
            indexer.reset(new MXFMPEGIndexer(*gc.getStructureHandler(), *gc.getEssenceHandler(),
                                             gc.getLocator(), segment));
        }
        // Elements are handed to the indexer, not directly to the muxer, so that it can note where
        // each one falls on the way to the file.
        MXFGCEssenceHandler& essence = *dynamic_cast<MXFGCEssenceHandler*>(indexer.get());

        structure.startStream();
        MXFPartitionValue header;
        header.minorVersion = 3;
        header.kagSize = KAG;
        header.operationalPattern = OP1a;
        header.essenceContainers = {avc ? AVCFrameWrapped : MPEGFrameWrapped, BWFFrameWrapped};
        // The metadata's byte count: coded once aside, with room left for the closing fill.
        header.headerByteCount = (codedOP1aHeaderSize(model, description) + 20 + KAG - 1) / KAG * KAG;
        // The byte count is rounded up to the grid with at least 20 bytes to spare: 5000 coded
        // bytes give (5000 + 20 + 511) / 512 * 512 = 5120, but 5110 give 5632, since 5120 would
        // leave only 10 for the fill.
        structure.startPartition(HeaderKey, header, 0);
        {
            MXFMetadataCoder metadata(*writer.getMetadataHandler());
            codeOP1aHeader(model, description, metadata);
        }
        structure.endPartition(HeaderKey);

        // Copying the header's values keeps the version, grid, operational pattern and essence
        // containers the same in every partition. The header byte count is cleared because the
        // metadata isn't repeated here.
        MXFPartitionValue body = header;
        body.headerByteCount = 0;
        body.bodySID = 1;
        structure.startPartition(BodyKey, body, 0);
        // One constant buffer serves every edit unit. It is sized for the largest count samplesAt
        // returns, 1920 samples or 11520 bytes; the 29.97 units send just the first 1602 or 1601
        // samples of it.
        std::vector<unsigned char> const sound(1920 * 2 * 3, 0x10); // two 24-bit channels
        indexer->startEssence(KAG);
        std::size_t n = 0;
        for (auto const& u : units) {
            // The calls nest: edit unit outside, delta inside, elements innermost. The picture
            // goes first, so its key opens the edit unit; the reader test relies on this when it
            // takes the picture's position as the start of the unit and as the index entry's
            // offset.
            indexer->startEditUnit();
            indexer->startVBEDelta(0);
            essence.pictureElement(PictureElement, reinterpret_cast<unsigned char const*>(u.data()),
                                   u.size());
            // n++ hands over the current unit's number and then advances, so the sequence starts
            // at its first entry. 1602 samples of two 3-byte channels make 9612 bytes.
            essence.soundElement(SoundElement, sound.data(), samplesAt(c.editRate, n++) * 2 * 3);
            indexer->endVBEDelta();
            indexer->endEditUnit();
        }
        indexer->endEssence();
        // Has to be read before the flush, which would hide how many entries were still
        // outstanding.
        w.entriesBeforeFlush = segment.indexEntryArray.size();
        // An AVC picture's entry may wait for later pictures to settle the display order. Flushing
        // before the index is coded puts the remaining entries into the segment; without it the
        // footer could list fewer entries than there are frames.
        if (avcIndexer)
            avcIndexer->flush();
        structure.endPartition(BodyKey);

        // The index's byte count: code it once aside, then leave room for the closing fill.
        std::ostringstream aside;
        {
            // The partition pack carries the index's byte count and is written ahead of the index,
            // so the segment is first coded into memory. The same three calls are repeated on the
            // real writer, with the segment unchanged in between, so the measured size holds.
            GenericKLVWriter asideWriter(aside);
            MXFIndexCoder asideCoder(asideWriter);
            asideCoder.startIndex();
            asideCoder.handle(segment);
            asideCoder.endIndex();
        }
        uint64_t const coded = aside.str().size();
        // Copied from the header and not from the body, so no body SID is carried over; the random
        // index is later expected to list SID 0 for the footer.
        MXFPartitionValue footer = header;
        footer.headerByteCount = 0;
        footer.indexSID = 2;
        // Same rounding as for the metadata: 1010 coded bytes give (1010 + 20 + 511) / 512 * 512 =
        // 1536, because 1024 would leave only 14 bytes for the fill.
        footer.indexByteCount = (coded + 20 + KAG - 1) / KAG * KAG;
        structure.startPartition(FooterKey, footer, 0);
        MXFIndexCoder coder(*writer.getIndexHandler());
        coder.startIndex();
        coder.handle(segment);
        coder.endIndex();
        structure.endPartition(FooterKey);
        // The argument is empty, yet the reader test expects three entries in the file, so the
        // writer has to supply them from the partitions it has started.
        structure.randomIndex(MXFRandomIndex());
        structure.endStream(false);
    }
    // Flushing before the check brings out write errors still hidden by buffering. The expectation
    // isn't fatal, so the result is returned even after a failure.
    out.flush();
    EXPECT_TRUE(out.good());
    out.close();
    return w;
}

// Two parallel vectors: element d describes the picture shown d-th, with its place in coded order
// and its type letter.
struct Probe {
    std::vector<int> coded; // by display position
    std::vector<char> types;
};

Probe probe(std::string const& es) {
    Probe p;
    // Each line is read as type, comma, coded number, so "B,3" yields 'B' and 3. Lines without a
    // comma are skipped for both vectors, which keeps them the same length. std::stoi stops at the
    // first non-digit, so further fields do no harm.
    auto const text = runProgram({MXFKIT_FFPROBE, "-v", "error", "-show_entries",
                                  "frame=coded_picture_number,pict_type", "-of", "csv=p=0", es});
    for (auto const& line : lines(text)) {
        auto const comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        p.types.push_back(line[0]);
        p.coded.push_back(std::stoi(line.substr(comma + 1)));
    }
    return p;
}

// Each test run gets its own temporary directory, so the same output name can be used by both
// tests for every Case.
class WriteElementary : public testing_support::TempRoot, public ::testing::WithParamInterface<Case> {};

} // namespace

// Compares three separate accounts of the same pictures: what writeFile counted, what the Python
// reader finds in the file, and what ffprobe says of the source stream. The reader's lines are
// first sorted by their leading letter into vectors, then cross-checked once all of them are
// complete.
TEST_P(WriteElementary, IndependentReaderConfirmsStructureAndIndex) {
    Case const c = GetParam();
    std::string const es = Fixtures + "/" + c.es;
    std::string const path = (tempRoot.root() / "out.mxf").string();
    Written const w = writeFile(c, path);
    Probe const p = probe(es);
    // Fatal, because the loops below index the probe's vectors with frame numbers from the written
    // file.
    ASSERT_EQ(p.coded.size(), w.frames);
    ASSERT_GT(w.frames, 40u);

    // Starts at a failing value, so the status has to be set to 0 by the run to pass.
    int status = -1;
    auto const out = lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "structure", path}, &status));
    ASSERT_EQ(status, 0);
    std::vector<uint64_t> packs, pictures;
    std::vector<std::pair<unsigned, uint64_t>> rip;
    std::vector<std::vector<std::string>> entries;
    uint64_t previous = 0;
    bool riplast = false;
    for (auto const& line : out) {
        std::istringstream f(line);
        std::vector<std::string> t{std::istream_iterator<std::string>(f),
                                   std::istream_iterator<std::string>()};
        // Each partition pack must name its own offset and that of the pack before it, 0 for the
        // first. The blanks around each searched text matter: " this=512 " must not be found in "
        // this=5120 ".
        if (t[0] == "X") {
            uint64_t const at = std::stoull(t[1]);
            EXPECT_NE(line.find(" this=" + t[1] + " "), std::string::npos) << line;
            EXPECT_NE(line.find(" previous=" + std::to_string(previous) + " "), std::string::npos) << line;
            // Only the footer's own offset is checked here; it has to point at itself.
            if (t[2] == "04") {
                EXPECT_NE(line.find(" footer=" + t[1] + " "), std::string::npos) << line;
            }
            previous = at;
            packs.push_back(at);
        } else if (t[0] == "F") {
            EXPECT_EQ((std::stoull(t[2]) - std::stoull(t[1])) % KAG, 0u) << line;
        } else if (t[0] == "G" && t[3] == PictureElement.toString()) {
            // Positions are collected in file order, so element n belongs to the n-th stored
            // picture and can be compared with index entry n.
            pictures.push_back(std::stoull(t[2]));
            EXPECT_EQ(pictures.back() % KAG, 0u); // every edit unit starts on the grid
        } else if (t[0] == "Y") {
            rip.emplace_back(std::stoul(t[1]), std::stoull(t[2]));
        } else if (t[0] == "Z") {
            // riplast stays false unless such a line carries a 1, so a report without the line
            // fails the check below.
            EXPECT_EQ(t[1], t[2]);
            riplast = t[3] == "1";
        } else if (t[0] == "T") {
            EXPECT_NE(line.find(" duration=" + std::to_string(w.frames) + " "), std::string::npos) << line;
        } else if (t[0] == "N") {
            // The fields are kept as text and used by position later: 2 is the temporal offset, 3
            // the key-frame offset, 4 the flags in hexadecimal and 5 the stream offset.
            entries.push_back(t);
        }
    }
    // The size checks are fatal because the loops that follow index these vectors without testing
    // bounds.
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_TRUE(riplast);
    ASSERT_EQ(rip.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the middle partition, the body, carries essence and has SID 1; the header and
        // footer are listed with 0.
        EXPECT_EQ(rip[i].first, i == 1 ? 1u : 0u);
        EXPECT_EQ(rip[i].second, packs[i]);
    }
    ASSERT_EQ(entries.size(), w.frames);
    ASSERT_EQ(pictures.size(), w.frames);
    // Rearranges the types from display order into stored order. Types I B B P with coded numbers
    // 0 2 3 1 become I P B B. A coded number beyond the last frame makes at() throw.
    std::vector<char> storedType(w.frames, '?');
    for (std::size_t d = 0; d < w.frames; ++d)
        storedType.at(static_cast<std::size_t>(p.coded[d])) = p.types[d];
    for (std::size_t n = 0; n < w.frames; ++n) {
        auto const& e = entries[n];
        EXPECT_EQ(std::stoull(e[5]), pictures[n]) << "entry " << n;
        // Entry n serves two orders at once: its temporal offset belongs to the picture displayed
        // n-th, its flags and stream offset to the one stored n-th. With coded numbers 0 2 3 1 the
        // offsets are 0, 1, 1 and -2.
        EXPECT_EQ(std::stoi(e[2]), p.coded[n] - static_cast<int>(n)) << "temporal offset of entry " << n;
        unsigned const flags = static_cast<unsigned>(std::stoul(e[4], nullptr, 16));
        if (storedType[n] == 'I') {
            if (c.closedOnly)
                EXPECT_EQ(flags & 0xF0, 0xC0u) << "entry " << n;
            else
                EXPECT_TRUE((flags & 0xF0) == 0xC0 || (flags & 0xF0) == 0x40) << "entry " << n << " " << e[4];
            EXPECT_EQ(e[3], n == 0 || (flags & 0x80) ? "0" : e[3]);
        } else {
            // Pictures of other types must point back to an earlier entry.
            EXPECT_LT(std::stoi(e[3]), 0) << "key-frame offset of entry " << n;
        }
    }
    // The Case is picked by its name, so renaming it drops this check. At most ReorderWindow
    // entries may still be waiting when the essence ends; the rest must have reached the segment
    // while the stream was running.
    if (std::string(c.name) == "EndlessAVC") {
        EXPECT_GE(w.entriesBeforeFlush, w.frames - MXFAVCIndexer::ReorderWindow);
    }
}

namespace {

// ffprobe's flat output as a map: streams.stream.0.codec_name -> mpeg2video, with the quotes removed.
std::map<std::string, std::string> flat(std::string const& text) {
    std::map<std::string, std::string> out;
    for (auto const& line : lines(text)) {
        // Splits at the first equals sign, so a value may contain further ones. Quotes are removed
        // only as a pair, and a repeated key keeps its last value.
        auto const eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string v = line.substr(eq + 1);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        out[line.substr(0, eq)] = v;
    }
    return out;
}

// Upper-case digits behind "0x", the form in which ffprobe prints the tag; a byte of 10 becomes
// "0A". The loop variable is unsigned, so bytes from 0x80 up aren't sign-extended into longer
// text.
std::string umidText(UMID const& u) {
    std::string out = "0x";
    char b[4];
    for (unsigned char c : u.getBytes()) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

} // namespace

// Writes the file afresh and hands it to readers that share none of the writer's code, after a
// first pass with the kit's own reader.
TEST_P(WriteElementary, OutsideReadersSeeTheHeaderAndTheEssence) {
    Case const c = GetParam();
    std::string const es = Fixtures + "/" + c.es;
    std::string const path = (tempRoot.root() / "out.mxf").string();
    Written const w = writeFile(c, path);

    // The kit's own sequential reader finds nothing to report in what the kit wrote.
    {
        RecordingErrorHandler errors;
        MXFReader reader;
        reader.setErrorHandler(&errors);
        std::ifstream in(path, std::ios::binary);
        EXPECT_NO_THROW(reader.read(in));
        // Comparing the whole list with an empty one makes a failure print the messages
        // themselves.
        EXPECT_EQ(errors.texts(), std::vector<std::string>{});
    }

    std::string const entries =
        "format=duration:format_tags=timecode,company_name,product_name,"
        "material_package_umid:stream=codec_type,codec_name,width,height,nb_read_frames";
    int status = -1;
    // -count_frames makes ffprobe read the stream and count, so nb_read_frames doesn't rest on the
    // header's duration. The map isn't const because operator[] is used on it: a missing key
    // yields an empty text and fails its comparison, whereas at() on the source map throws.
    auto written = flat(runProgram(
        {MXFKIT_FFPROBE, "-v", "error", "-count_frames", "-show_entries", entries, "-of", "flat", path},
        &status));
    ASSERT_EQ(status, 0);
    auto const source = flat(runProgram({MXFKIT_FFPROBE, "-v", "error", "-show_entries",
                                         "stream=codec_name,width,height", "-of", "flat", es}));
    EXPECT_EQ(written["streams.stream.0.codec_type"], "video");
    EXPECT_EQ(written["streams.stream.0.codec_name"], c.avc ? "h264" : "mpeg2video");
    EXPECT_EQ(written["streams.stream.0.codec_name"], source.at("streams.stream.0.codec_name"));
    EXPECT_EQ(written["streams.stream.0.width"], source.at("streams.stream.0.width"));
    EXPECT_EQ(written["streams.stream.0.height"], source.at("streams.stream.0.height"));
    EXPECT_EQ(written["streams.stream.0.height"], std::to_string(c.height));
    EXPECT_EQ(written["streams.stream.0.nb_read_frames"], std::to_string(w.frames));
    EXPECT_EQ(written["streams.stream.1.codec_type"], "audio");
    EXPECT_EQ(written["streams.stream.1.codec_name"], "pcm_s24le");
    // The conversion to double comes first, so nothing is lost to integer division: 60 frames at
    // 30000/1001 last 2.002 seconds.
    double const seconds = double(w.frames) * c.editRate.denominator / c.editRate.numerator;
    EXPECT_NEAR(std::stod(written["format.duration"]), seconds, 0.001);
    EXPECT_EQ(written["format.tags.timecode"], c.timecodeText);
    EXPECT_EQ(written["format.tags.company_name"], "Orvanta Test House");
    EXPECT_EQ(written["format.tags.product_name"], "Elementary Writer");
    EXPECT_EQ(written["format.tags.material_package_umid"], umidText(w.materialPackageUID));

    EXPECT_EQ(runProgram({MXFKIT_MEDIAINFO, "--Inform=General;%Format_Profile%|%Format_Settings%", path}),
              "OP-1a|Closed / Complete\n");
    EXPECT_EQ(runProgram({MXFKIT_MEDIAINFO, "--Inform=Video;%FrameCount%", path}),
              std::to_string(w.frames) + "\n");
    // The doubled backslash leaves "\n" for mediainfo to expand, giving one line per time code
    // track. The material package's line is searched for, as other tracks may be listed too.
    auto const timecodes = lines(
        runProgram({MXFKIT_MEDIAINFO, "--Inform=Other;%TimeCode_Settings%=%TimeCode_FirstFrame%\\n", path}));
    EXPECT_NE(
        std::find(timecodes.begin(), timecodes.end(), std::string("Material Package=") + c.timecodeText),
        timecodes.end());

    // The picture essence copied out is the elementary stream, byte for byte.
    std::string const copy = (tempRoot.root() / (c.avc ? "copy.264" : "copy.m2v")).string();
    // With "-c copy" nothing is re-encoded, so a difference from the source would come from the
    // wrapping or its reading. At "-v error" only errors are printed, and the output must be
    // empty.
    EXPECT_EQ(runProgram({MXFKIT_FFMPEG, "-v", "error", "-nostdin", "-i", path, "-map", "0:v", "-c", "copy",
                          "-f", c.avc ? "h264" : "mpeg2video", copy},
                         &status, true),
              "");
    EXPECT_EQ(status, 0);
    // EXPECT_TRUE on the comparison keeps a failure from printing the contents of both files.
    EXPECT_TRUE(readFileBytes(copy) == readFileBytes(es)) << "the copied essence differs from " << c.es;

    // A full decode finds nothing to complain about.
    EXPECT_EQ(
        runProgram({MXFKIT_FFMPEG, "-v", "error", "-nostdin", "-i", path, "-f", "null", "-"}, &status, true),
        "");
    EXPECT_EQ(status, 0);
}

// Ten hours at 25 frames a second are 900000 frames. OpenGOPAVC adds 25, one second, to get
// 10:00:01:00.
long constexpr TenHours25 = 10L * 3600 * 25;
// 00:59:59;28 as a frame count: 3599 s of 30 frames plus 28, less two frames in each of the 54
// minutes not divisible by ten.
long constexpr DropFrameStart = 3599L * 30 + 28 - 2 * (59 - 5);

// The values are matched to Case's members by position, so adding or moving a member means
// changing every entry; the two booleans after the stream name are avc and closedOnly. The last
// argument makes the Case name part of the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Streams, WriteElementary,
                         ::testing::Values(Case{"OpenGOPMPEG2",
                                                "open.m2v",
                                                false,
                                                false,
                                                {25, 1},
                                                320,
                                                240,
                                                false,
                                                2,
                                                MPEG2MainAtMain,
                                                TenHours25,
                                                false,
                                                "10:00:00:00"},
                                           Case{"ClosedGOPMPEG2",
                                                "closed.m2v",
                                                false,
                                                true,
                                                {25, 1},
                                                320,
                                                240,
                                                false,
                                                2,
                                                MPEG2MainAtMain,
                                                0,
                                                false,
                                                "00:00:00:00"},
                                           Case{"InterlacedDropFrameMPEG2",
                                                "interlaced.m2v",
                                                false,
                                                false,
                                                {30000, 1001},
                                                1920,
                                                1080,
                                                true,
                                                1,
                                                MPEG2422AtHigh,
                                                DropFrameStart,
                                                true,
                                                "00:59:59;28"},
                                           Case{"PyramidAVC",
                                                "pyramid.264",
                                                true,
                                                true,
                                                {25, 1},
                                                320,
                                                240,
                                                false,
                                                2,
                                                AVCHigh,
                                                TenHours25,
                                                false,
                                                "10:00:00:00"},
                                           Case{"OpenGOPAVC",
                                                "opengop.264",
                                                true,
                                                false,
                                                {25, 1},
                                                320,
                                                240,
                                                false,
                                                2,
                                                AVCHigh,
                                                TenHours25 + 25,
                                                false,
                                                "10:00:01:00"},
                                           Case{"HDAVC",
                                                "hd.264",
                                                true,
                                                true,
                                                {25, 1},
                                                1920,
                                                1080,
                                                false,
                                                2,
                                                AVCHigh,
                                                TenHours25,
                                                false,
                                                "10:00:00:00"},
                                           Case{"EndlessAVC",
                                                "endless.264",
                                                true,
                                                true,
                                                {25, 1},
                                                320,
                                                240,
                                                false,
                                                2,
                                                AVCHigh,
                                                TenHours25,
                                                false,
                                                "10:00:00:00"}),
                         [](auto const& info) { return std::string(info.param.name); });
