// The kit's readers and the master metadata read back from a header: ffmpeg's files against ffprobe
// and mediainfo, the kit's own headers against the master metadata they were built from, the random
// reader's lazy scan, and mutated files.
#include "BuilderSupport.h"
#include "DescriptorExtensions.h"
#include "KitRandomReader.h"
#include "KitReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/MetadataSets.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXRandomReader.h>
#include <wtqx/WTQXReader.h>

#include <fixtures/TempRoot.h>

#include <openssl/evp.h>

#include <boost/make_shared.hpp>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

using namespace kittest;

namespace {

std::string fixture(std::string const& name) {
    return std::string(MXFKIT_FIXTURES) + "/" + name;
}

// MD5 as lower-case hex digits, the form ffmpeg prints, so that the two can be compared as text.
std::string md5(unsigned char const* data, unsigned long length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data, length, digest, &size, EVP_md5(), nullptr);
    std::string out;
    for (unsigned i = 0; i < size; ++i)
        out += hexByte(digest[i]);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Element {
    std::uint64_t editUnit;
    char kind; // p s d c
    std::string md5;
};

// Receives elements and edit unit events in one object, so each element can be given the number of
// the edit unit it came in. It keeps the MD5 and not the bytes. To count edit units it has to be
// set both as essence handler and as structure handler.
class Collector : public MXFGCEssenceHandler, public MXFGCStructureHandler {
public:
    // first is the number of the edit unit where the read begins, so elements of a random read
    // carry their numbers in the file.
    explicit Collector(std::uint64_t first = 0) : first_(first) {}
    // Accepts each element, whatever its key, and leaves the buffer argument untouched.
    bool wantsEssence(KLVKey const&, unsigned long, unsigned char*&) override { return true; }
    void pictureElement(KLVKey const&, unsigned char const* d, unsigned long n) override { add('p', d, n); }
    void soundElement(KLVKey const&, unsigned char const* d, unsigned long n) override { add('s', d, n); }
    void dataElement(KLVKey const&, unsigned char const* d, unsigned long n) override { add('d', d, n); }
    void compoundElement(KLVKey const&, unsigned char const* d, unsigned long n) override { add('c', d, n); }
    void changeBERLengthForm(unsigned char) override {}
    void startEssence(unsigned long) override { ++essences; }
    void endEssence() override {}
    void startEditUnit() override { ++editUnits; }
    void endEditUnit() override {}
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}

    std::size_t count(char kind) const {
        std::size_t n = 0;
        for (Element const& e : elements)
            n += e.kind == kind;
        return n;
    }
    std::vector<std::string> md5s(char kind) const {
        std::vector<std::string> out;
        for (Element const& e : elements)
            if (e.kind == kind)
                out.push_back(e.md5);
        return out;
    }

    std::vector<Element> elements;
    int essences = 0;
    std::uint64_t editUnits = 0;

private:
    // The count is raised when an edit unit starts, so its elements belong to count - 1: with
    // first_ 10, elements after the second start get 11. Without structure events the count stays
    // 0 and elements get first_.
    void add(char kind, unsigned char const* d, unsigned long n) {
        elements.push_back({first_ + (editUnits ? editUnits - 1 : 0), kind, md5(d, n)});
    }
    std::uint64_t first_;
};

// Keeps the header models and XML documents it is given, so that a test can derive master metadata
// after the read has ended.
class ModelKeeper : public WTQXMetadataHandler {
public:
    void startMetadata() override {}
    void endMetadata() override {}
    void model(MXFModelObjects const& objects) override { models.push_back(objects); }
    void xmlMetadata(unsigned char const* bytes, unsigned long length) override {
        xml.emplace_back(reinterpret_cast<char const*>(bytes), length);
    }
    std::vector<MXFModelObjects> models;
    std::vector<std::string> xml;
};

// Counts structure events. The tests use it to tell a replay of known structure from a new scan.
class CountingStructure : public MXFStructureHandler {
public:
    void runIn(unsigned long offset) override { runInOffset = offset; }
    void startStream() override { ++streams; }
    void endStream(bool) override {}
    void startPartition(KLVKey const&, MXFPartitionValue const&, unsigned long) override { ++partitions; }
    void endPartition(KLVKey const&) override {}
    void randomIndex(MXFRandomIndex const&) override { ++randomIndexes; }
    unsigned long runInOffset = 0;
    int streams = 0, partitions = 0, randomIndexes = 0;
};

// Views the Collector as one of its two base classes. The aliasing constructor shares ownership
// with c, so the object lives as long as either view does.
template <class T> boost::shared_ptr<T> share(boost::shared_ptr<Collector> const& c) {
    return boost::shared_ptr<T>(c, static_cast<T*>(c.get()));
}

// The handlers of one sequential read. They are shared with the reader, so the results remain when
// the reader is gone.
struct SequentialRead {
    boost::shared_ptr<Collector> essence = boost::make_shared<Collector>();
    boost::shared_ptr<ModelKeeper> metadata = boost::make_shared<ModelKeeper>();
    boost::shared_ptr<RecordingErrorHandler> errors = boost::make_shared<RecordingErrorHandler>();
};

// Reads a stream from its current position to the end. The handlers are set before read() so that
// they see the first event. An exception from read() passes to the caller, who then gets no
// result.
SequentialRead readSequential(boost::shared_ptr<std::istream> in) {
    SequentialRead r;
    auto reader = createWTQXReader(in);
    reader->setErrorHandler(r.errors);
    reader->setStructureHandler(boost::make_shared<DullMXFStructureHandler>());
    reader->setMetadataHandler(r.metadata);
    reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(r.essence));
    reader->setGCStructureHandler(share<MXFGCStructureHandler>(r.essence));
    reader->read();
    return r;
}

SequentialRead readFile(std::string const& path) {
    return readSequential(boost::make_shared<std::ifstream>(path, std::ios::binary));
}

std::string fileBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file goes last, after the options that choose what is printed; -v error keeps other messages
// out of the text.
std::string probe(std::string const& path, std::vector<std::string> args) {
    std::vector<std::string> argv{MXFKIT_FFPROBE, "-v", "error"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(path);
    return runProgram(argv);
}

// ffprobe prints one count for each selected stream. The sum makes "a" cover several sound tracks.
std::size_t packets(std::string const& path, std::string const& select) {
    std::size_t total = 0;
    for (std::string const& l :
         lines(probe(path, {"-select_streams", select, "-count_packets", "-show_entries",
                            "stream=nb_read_packets", "-of", "csv=p=0"})))
        total += std::stoul(l);
    return total;
}

// Packet MD5s of the picture stream in file order, by ffmpeg itself.
std::vector<std::string> packetMD5s(std::string const& path) {
    std::vector<std::string> out;
    for (std::string const& l : lines(runProgram(
             {MXFKIT_FFMPEG, "-v", "quiet", "-i", path, "-map", "0:v", "-c", "copy", "-f", "framemd5", "-"})))
        if (l[0] != '#') {
            // stream, dts, pts, duration, size, hash[, side data]
            std::istringstream fields(l);
            std::string field;
            // After six rounds field holds the sixth column, the hash. Side data in later columns
            // is not read.
            for (int i = 0; i < 6 && std::getline(fields, field, ','); ++i) {
            }
            // The columns are padded with blanks, which would spoil the comparison of hashes.
            out.push_back(field.substr(field.find_first_not_of(' ')));
        }
    return out;
}

// Time code "hh:mm:ss;ff" or "hh:mm:ss:ff" as the frame count since midnight.
std::int64_t timecodeCount(std::string const& tc, unsigned base) {
    // The fields sit at fixed places 0, 3, 6 and 9; the separator at 8 tells drop frame from
    // regular counting.
    unsigned h = std::stoul(tc.substr(0, 2)), m = std::stoul(tc.substr(3, 2)),
             s = std::stoul(tc.substr(6, 2)), f = std::stoul(tc.substr(9, 2));
    std::int64_t frames = ((h * 60 + m) * 60 + s) * std::int64_t(base) + f;
    if (tc[8] == ';') {
        std::int64_t const minutes = h * 60 + m;
        // Two numbers are skipped each minute except every tenth. 01:00:00;02 at base 30 counts
        // 108002 numbers, less 2 * (60 - 6) = 108, which gives frame 107894.
        frames -= 2 * (minutes - minutes / 10);
    }
    return frames;
}

// The filler byte 11 cannot be taken for the start of a key, which begins with 06.
std::string withRunIn(std::string const& bytes, std::size_t n) {
    return std::string(n, '\x11') + bytes;
}

} // namespace

// ---- ffmpeg's files ----

struct FfmpegCase {
    char const* file;
    // Expected essence format, compared with the one derived from the header.
    std::int32_t format;
    char const* profileAndLevel; // mediainfo's Format_Profile, empty when not checked
    // Compared only when profileAndLevel is not empty.
    std::uint16_t expectedProfileAndLevel;
};

class ReaderOnFfmpegFiles : public testing_support::TempRoot,
                            public ::testing::WithParamInterface<FfmpegCase> {};

// Uses ffprobe and mediainfo as the reference for element counts and master metadata, then reads
// the same bytes behind a run-in and expects the same elements and values.
TEST_P(ReaderOnFfmpegFiles, ElementsAndMasterMetadataAgreeWithFfprobeAndARunInChangesNothing) {
    FfmpegCase const c = GetParam();
    std::string const path = fixture(c.file);
    SequentialRead const r = readFile(path);
    // Warnings and errors are allowed here; a fatal report is not.
    for (Report const& report : r.errors.get()->reports)
        EXPECT_NE(report.kind, 'F') << report.text;

    // DV-DIF elements are compound elements of the generic container.
    std::size_t const pictures = r.essence->count('p') + r.essence->count('c');
    EXPECT_EQ(pictures, packets(path, "v"));
    EXPECT_EQ(r.essence->count('s'), packets(path, "a"));

    // Stops the test here, because front() of an empty vector is undefined.
    ASSERT_FALSE(r.metadata->models.empty());
    auto m = createWTQXMasterMetadata(r.metadata->models.front());
    EXPECT_EQ(m->getEssenceFormat(), c.format);

    std::map<std::string, std::string> video;
    for (std::string const& l :
         lines(probe(path, {"-select_streams", "v:0", "-show_entries",
                            "stream=width,height,r_frame_rate:stream_tags=timecode:format_tags=timecode",
                            "-of", "default=nw=0:nk=0"}))) {
        auto eq = l.find('=');
        // Keys can carry a prefix, as in "TAG:timecode=01:00:00;02". The search for a colon runs
        // backwards from the equals sign, so the key becomes timecode and the colons in the value
        // do not matter.
        if (eq != std::string::npos)
            video[l.substr(0, eq).substr(l.rfind(':', eq) == std::string::npos ? 0 : l.rfind(':', eq) + 1)] =
                l.substr(eq + 1);
    }
    MXFRational const rate = m->getEditRate();
    EXPECT_EQ(std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator), video["r_frame_rate"]);
    unsigned const height = std::stoul(video["height"]);
    EXPECT_EQ(m->getDisplaySize().first, std::stoul(video["width"]));
    // For interlaced pictures the display height is that of one field, so 540 is doubled to match
    // ffprobe's 1080.
    EXPECT_EQ(m->getDisplaySize().second * (m->isProgressive() ? 1 : 2), height);
    // A file without time code is taken to start at zero; the colon at place 8 also makes it count
    // as regular.
    std::string const tc = video.count("timecode") ? video["timecode"] : "00:00:00:00";
    // Rounds to the nearest whole rate: (30000 + 500) / 1001 gives 30.
    unsigned const base = static_cast<unsigned>((rate.numerator + rate.denominator / 2) / rate.denominator);
    EXPECT_EQ(m->getStartTimecode(), timecodeCount(tc, base)) << tc;
    EXPECT_EQ(m->isDropFrame(), tc[8] == ';');

    std::vector<std::string> const audio =
        lines(probe(path, {"-select_streams", "a", "-show_entries", "stream=channels,bits_per_sample", "-of",
                           "csv=p=0"}));
    unsigned channels = 0;
    for (std::string const& l : audio) {
        // One line for each sound stream, "channels,bits". The channels add up over the streams,
        // while the sample size must be the same in each.
        channels += std::stoul(l.substr(0, l.find(',')));
        EXPECT_EQ(m->getQuantizationBits(), std::stoul(l.substr(l.find(',') + 1)));
    }
    EXPECT_EQ(m->getChannelCount(), channels);
    for (std::uint32_t i = 0; i < channels; ++i)
        EXPECT_TRUE(m->getAudioSamplingRate(i) == (MXFRational{48000, 1}));
    if (*c.profileAndLevel) {
        // at(0) throws when mediainfo prints nothing, so a missing answer fails the test.
        EXPECT_EQ(lines(runProgram({MXFKIT_MEDIAINFO, "--Inform=Video;%Format_Profile%", path})).at(0),
                  c.profileAndLevel);
        EXPECT_EQ(m->getProfileAndLevel(), c.expectedProfileAndLevel);
    }

    // A 2048-byte run-in changes nothing the reader delivers.
    auto shifted = boost::make_shared<std::istringstream>(withRunIn(fileBytes(path), 2048));
    SequentialRead const s = readSequential(shifted);
    // The sizes must agree before the loop may index both lists.
    ASSERT_EQ(s.essence->elements.size(), r.essence->elements.size());
    for (std::size_t i = 0; i < s.essence->elements.size(); ++i)
        EXPECT_EQ(s.essence->elements[i].md5, r.essence->elements[i].md5) << i;
    ASSERT_FALSE(s.metadata->models.empty());
    // Both sides are copied through the same constructor, which asks for the values once, so the
    // comparison works on plain stored values.
    WTQXDefaultMetadata a(*m), b(*createWTQXMasterMetadata(s.metadata->models.front()));
    EXPECT_EQ(a.getStartTimecode(), b.getStartTimecode());
    EXPECT_EQ(a.getChannelCount(), b.getChannelCount());
    EXPECT_EQ(a.getDisplaySize(), b.getDisplaySize());
    EXPECT_TRUE(a.getSourcePackageUID() == b.getSourcePackageUID());
}

// The test name is the file name up to the dot, because a dot is not allowed in it. Two files
// alone have a profile and level to compare.
INSTANTIATE_TEST_SUITE_P(Files, ReaderOnFfmpegFiles,
                         ::testing::Values(FfmpegCase{"op1a1080i.mxf", ESSENCE_FORMAT_MPEG_ES, "4:2:2@High",
                                                      0x82},
                                           FfmpegCase{"d10.mxf", ESSENCE_FORMAT_D10, "", 0},
                                           FfmpegCase{"dvmono.mxf", ESSENCE_FORMAT_DV, "", 0},
                                           FfmpegCase{"h264.mxf", ESSENCE_FORMAT_AVC, "High@L1.3", 0x640D},
                                           FfmpegCase{"dropframe.mxf", ESSENCE_FORMAT_MPEG_ES, "", 0}),
                         [](::testing::TestParamInfo<FfmpegCase> const& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

// Fixed numbers for one file, so that a mistake shared by the reader and the helpers of the test
// above would still show.
TEST(ReaderOnFfmpegFiles, MasterMetadataOfTheDropFrameFileAsFfprobeAndMediainfoReportIt) {
    std::string const path = fixture("op1a1080i.mxf");
    auto m = createWTQXMasterMetadata(readFile(path).metadata->models.front());
    EXPECT_EQ(m->getEssenceFormat(), ESSENCE_FORMAT_MPEG_ES);
    EXPECT_EQ(m->getStartTimecode(), 107894); // 01:00:00;02
    EXPECT_TRUE(m->isDropFrame());
    EXPECT_FALSE(m->isProgressive());
    // 540 is the height of one field of the interlaced 1080-line picture.
    EXPECT_EQ(m->getDisplaySize(), (std::pair<std::uint32_t, std::uint32_t>{1920, 540}));
    EXPECT_EQ(m->getChannelCount(), 4u);
    EXPECT_EQ(m->getQuantizationBits(), 24u);
    EXPECT_EQ(m->getSubsampling(), (std::pair<std::uint32_t, std::uint32_t>{2, 1}));
    EXPECT_EQ(std::to_string(m->getBitRate()),
              lines(runProgram({MXFKIT_MEDIAINFO, "--Inform=Video;%BitRate%", path})).at(0));
}

// ---- the sequential reader's chain ----

TEST(WTQXReader, WithoutHandlersWalksTheWholeStream) {
    // Without handlers nothing asks for the data, yet the reader must still walk to the end of the
    // stream, which sets eof.
    auto in = boost::make_shared<std::ifstream>(fixture("mpeg2.mxf"), std::ios::binary);
    createWTQXReader(in)->read();
    EXPECT_TRUE(in->eof());
}

TEST(WTQXReader, AnExceptionLeavingReadIsReportedAsFatalAndPassedOnUnchanged) {
    // A Collector whose handling of pictures fails, standing for an application's handler that
    // throws in the middle of a read.
    struct Thrower : Collector {
        void pictureElement(KLVKey const&, unsigned char const*, unsigned long) override {
            throw std::out_of_range("picture refused");
        }
    };
    auto thrower = boost::make_shared<Thrower>();
    auto errors = boost::make_shared<RecordingErrorHandler>();
    auto reader = createWTQXReader(boost::make_shared<std::ifstream>(fixture("mpeg2.mxf"), std::ios::binary));
    reader->setErrorHandler(errors);
    // share() takes a pointer to Collector, so this view of the derived handler is made directly
    // in the same way.
    reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(thrower, thrower.get()));
    // The type is checked as well: the handler's own exception must come out, not another one
    // wrapped around it.
    EXPECT_THROW(reader->read(), std::out_of_range);
    ASSERT_FALSE(errors->reports.empty());
    EXPECT_EQ(errors->reports.back().kind, 'F');
    EXPECT_EQ(errors->reports.back().text, "picture refused");

    // A file cut inside an element: the reader's own failure, reported the same way.
    std::string bytes = fileBytes(fixture("mpeg2.mxf"));
    // Half the file can end inside an element or at the border of one, so both outcomes are
    // accepted below.
    auto cut = boost::make_shared<std::istringstream>(bytes.substr(0, bytes.size() / 2));
    auto cutErrors = boost::make_shared<RecordingErrorHandler>();
    auto cutReader = createWTQXReader(cut);
    cutReader->setErrorHandler(cutErrors);
    auto c = boost::make_shared<Collector>();
    cutReader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
    bool threw = false;
    try {
        cutReader->read();
    } catch (std::exception const& e) {
        threw = true;
        // When read() throws, the last report must be the fatal one and carry the text of the
        // exception.
        ASSERT_FALSE(cutErrors->reports.empty());
        EXPECT_EQ(cutErrors->reports.back().kind, 'F');
        EXPECT_EQ(cutErrors->reports.back().text, e.what());
    }
    // When the cut leaves a stream that ends normally, no fatal report may have been made.
    if (!threw) {
        for (Report const& r : cutErrors->reports)
            EXPECT_NE(r.kind, 'F');
    }
}

TEST(WTQXReader, ASecondReadStartsWhereTheStreamStands) {
    auto in = boost::make_shared<std::ifstream>(fixture("mpeg2.mxf"), std::ios::binary);
    auto reader = createWTQXReader(in);
    auto c = boost::make_shared<Collector>();
    reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
    reader->read();
    std::size_t const first = c->elements.size();
    EXPECT_GT(first, 0u);
    // The first read leaves the stream in a failed state at its end, and seekg does nothing on a
    // failed stream, so the state is cleared first.
    in->clear();
    in->seekg(0);
    reader->read();
    // The same Collector goes on adding, so a complete second read doubles the number of elements.
    EXPECT_EQ(c->elements.size(), 2 * first);
}

// Shows three layers of key recognition: the generic splitter, the private keys the kit's splitter
// adds, and the keys an application's classifier adds.
TEST(WTQXEssenceSplitter, PrivateKeysAndTheClassifier) {
    // Takes one key as a sound element and refuses everything else.
    struct SoundClassifier : EssenceKeyClassifier {
        KLVKey sound;
        bool isEssenceElement(KLVKey const& k) override { return k == sound; }
        bool isPictureElement(KLVKey const&) override { return false; }
        bool isSoundElement(KLVKey const& k) override { return k == sound; }
        bool isDataElement(KLVKey const&) override { return false; }
        bool isCompoundElement(KLVKey const&) override { return false; }
    };
    KLVKey const raw = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x06, 0x0E, 0x06, 0x7F, 0x03, 0x15,
                                0x01, 0x7F, 0x00);
    KLVKey privatePicture = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0E, 0x06, 0x03, 0x01,
                                     0x15, 0x01, 0x40, 0x00);
    KLVKey const privateData = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0E, 0x06, 0x03,
                                        0x01, 0x17, 0x01, 0x40, 0x00);
    KLVKey const other = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0E, 0x77, 0x03, 0x01,
                                  0x16, 0x01, 0x01, 0x00);

    MXFGCSplitter base;
    // A null classifier is allowed and leaves the built-in rules alone in charge.
    WTQXEssenceSplitter plain{boost::shared_ptr<EssenceKeyClassifier>()};
    // The generic splitter does not take this key for a picture; the kit's splitter does.
    EXPECT_FALSE(base.isPictureElement(raw));
    EXPECT_TRUE(plain.isEssenceElement(raw));
    EXPECT_TRUE(plain.isPictureElement(raw));
    // Byte 7 of a key is its version. The key is still recognized with 7F there, so the version is
    // left out of the comparison.
    privatePicture[7] = 0x7F;
    EXPECT_TRUE(plain.isPictureElement(privatePicture));
    EXPECT_TRUE(plain.isDataElement(privateData));
    EXPECT_FALSE(plain.isPictureElement(privateData));
    // This key is unknown to the built-in rules, which is why it can show the effect of the
    // classifier below.
    EXPECT_FALSE(plain.isEssenceElement(other));

    auto classifier = boost::make_shared<SoundClassifier>();
    classifier->sound = other;
    // With the classifier the same key becomes essence of the sound kind and of no other kind
    // asked here.
    WTQXEssenceSplitter classified(classifier);
    EXPECT_TRUE(classified.isEssenceElement(other));
    EXPECT_TRUE(classified.isSoundElement(other));
    EXPECT_FALSE(classified.isPictureElement(other));
}

// ---- random reader ----

class RandomKitReader : public testing_support::TempRoot {};

// Reads edit units in random order and compares their pictures with ffmpeg's packets, with and
// without a run-in, first with a new handler for each request and then with one kept handler.
TEST_F(RandomKitReader, SeededEditUnitsHaveFfmpegsPacketMD5s) {
    for (char const* name :
         {"mpeg2.mxf", "op1a1080i.mxf", "intra.mxf", "h264.mxf", "d10long.mxf", "dvmono.mxf"}) {
        // DV-DIF frames are compound elements of the generic container.
        char const kind = std::string(name) == "dvmono.mxf" ? 'c' : 'p';
        std::string const path = fixture(name);
        // Indexed by edit unit below, so this relies on the packets coming in file order, one for
        // each edit unit.
        std::vector<std::string> const expected = packetMD5s(path);
        ASSERT_FALSE(expected.empty()) << name;
        for (std::size_t runIn : {std::size_t(0), std::size_t(2048)}) {
            boost::shared_ptr<std::istream> in;
            // The run-in variant comes from memory and the plain one from the kit's file source.
            // The difference matters for the count of plain reads further down.
            if (runIn)
                in = boost::make_shared<std::istringstream>(withRunIn(fileBytes(path), runIn));
            else
                in = boost::make_shared<velmo::fam_istream>(velmo::fam_source(path));
            auto reader = createWTQXRandomReader(in);
            // The counters are not part of the public interface, so the test reaches for the
            // implementation.
            auto* impl = dynamic_cast<WTQXRandomReaderImpl*>(reader.get());
            ASSERT_NE(impl, nullptr);
            // A fixed seed, so that a failing edit unit comes up again in the next run.
            std::mt19937 random(50);
            for (int i = 0; i < 50; ++i) {
                std::uint64_t const unit = random() % expected.size();
                // A new Collector for each request holds the elements of that request alone,
                // numbered from the unit asked for.
                auto c = boost::make_shared<Collector>(unit);
                reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
                reader->readEditUnit(0, unit);
                // Exactly one picture may arrive: neither a neighbour's nor none. It also makes
                // sure that index 0 exists.
                ASSERT_EQ(c->md5s(kind).size(), 1u) << name << " " << unit;
                EXPECT_EQ(c->md5s(kind)[0], expected[unit])
                    << name << " edit unit " << unit << " run-in " << runIn;
            }
            // With one handler kept for every request, as a player keeps it, the reader serves them
            // from one pass, and reads those it can plain.
            auto kept = boost::make_shared<Collector>();
            reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(kept));
            // The requests above may have raised the counter already, so the difference is what
            // counts.
            std::uint64_t const plainBefore = impl->plainReadCount();
            for (int i = 0; i < 50; ++i) {
                std::uint64_t const unit = random() % expected.size();
                // The Collector is kept, so the elements of the previous request have to go before
                // the next one.
                kept->elements.clear();
                reader->readEditUnit(0, unit);
                ASSERT_EQ(kept->md5s(kind).size(), 1u) << name << " " << unit;
                EXPECT_EQ(kept->md5s(kind)[0], expected[unit])
                    << name << " edit unit " << unit << " run-in " << runIn << ", one handler";
            }
            // (D-10's and DV's edit units are left to the events; a stream without positional reads
            // is read through the stream.)
            std::string const n = name;
            if (runIn == 0 && n != "d10long.mxf" && n != "dvmono.mxf") {
                // More than half of the 50 requests must have taken the plain path.
                EXPECT_GT(impl->plainReadCount() - plainBefore, 25u) << name;
            }
            // The hundred requests above share the structure and index found by the first scan.
            EXPECT_EQ(impl->scanCount(), 1u) << "one scan serves every read";
        }
    }
}

TEST_F(RandomKitReader, EveryEditUnitAsTheSequentialReaderInOneStreamPerRequest) {
    // Counts stream starts and ends, and fails on an end that is marked as aborted.
    struct StreamCounter : DullKLVHandler {
        int starts = 0, ends = 0;
        void startStream(bool) override { ++starts; }
        void endStream(bool aborted) override {
            ++ends;
            EXPECT_FALSE(aborted);
        }
    } counter;
    // The filter makes one stream of many. The first start passes and later ones are swallowed,
    // ends are held back, and finish() sends the single end. A second finish() does nothing, and
    // the aborted end in between does not reach the handler.
    WTQXEssenceStreamFilter filter(&counter);
    filter.startStream(true);
    filter.endStream(false);
    filter.startStream(true);
    filter.endStream(true);
    filter.finish();
    filter.finish();
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.ends, 1);

    for (char const* name : {"mpeg2.mxf", "d10long.mxf", "op1a1080i.mxf"}) {
        std::string const path = fixture(name);
        SequentialRead const all = readFile(path);
        auto reader = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
        auto c = boost::make_shared<Collector>();
        reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
        reader->setGCStructureHandler(share<MXFGCStructureHandler>(c));
        // One argument asks for the whole essence from its first edit unit, so the result can be
        // held against a full sequential read.
        reader->readEditUnits(0);
        ASSERT_EQ(c->elements.size(), all.essence->elements.size()) << name;
        for (std::size_t i = 0; i < c->elements.size(); ++i)
            EXPECT_EQ(c->elements[i].md5, all.essence->elements[i].md5) << name << " " << i;
        // The elements may come from several partitions, but the handler must see them as one
        // essence.
        EXPECT_EQ(c->essences, 1) << name;
    }
}

TEST_F(RandomKitReader, ACutFileAndOneWithoutRandomIndexGiveTheSequentialEditUnits) {
    std::string const bytes = fileBytes(fixture("mpeg2.mxf"));
    SequentialRead const all = readFile(fixture("mpeg2.mxf"));
    // Without the random index pack (the last KLV: its length is in the file's last four bytes).
    std::size_t const ripLength = (std::size_t(static_cast<unsigned char>(bytes[bytes.size() - 4])) << 24) |
                                  (std::size_t(static_cast<unsigned char>(bytes[bytes.size() - 3])) << 16) |
                                  (std::size_t(static_cast<unsigned char>(bytes[bytes.size() - 2])) << 8) |
                                  std::size_t(static_cast<unsigned char>(bytes[bytes.size() - 1]));
    // A length larger than the file would make the subtraction below wrap around.
    ASSERT_LT(ripLength, bytes.size());
    std::string const noRip = bytes.substr(0, bytes.size() - ripLength);
    auto reader = createWTQXRandomReader(boost::make_shared<std::istringstream>(noRip));
    auto c = boost::make_shared<Collector>();
    reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
    // Starts at edit unit 0; the count -1 means up to the end, as the comparison with the
    // sequential read shows.
    reader->readEditUnits(0, 0, -1);
    ASSERT_EQ(c->elements.size(), all.essence->elements.size());
    for (std::size_t i = 0; i < c->elements.size(); ++i)
        EXPECT_EQ(c->elements[i].md5, all.essence->elements[i].md5) << i;

    // Cut before the footer: a deep scan finds the partitions and the index in front of it (ffmpeg's
    // D-10 keeps its index with the essence; its MPEG-2 files keep it in the footer alone).
    std::string const d10 = fileBytes(fixture("d10long.mxf"));
    SequentialRead const allD10 = readFile(fixture("d10long.mxf"));
    std::string const structure =
        runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "structure", fixture("d10long.mxf")});
    std::uint64_t footer = 0;
    // Looks for the line "X offset 04" in the listing, the footer partition, and remembers where
    // it starts.
    for (std::string const& l : lines(structure)) {
        std::istringstream f(l);
        std::string letter, kind;
        std::uint64_t offset = 0;
        if (f >> letter >> offset >> kind && letter == "X" && kind == "04")
            footer = offset;
    }
    // Without a footer there is nothing to cut off, so the test is skipped and not failed.
    if (footer == 0)
        GTEST_SKIP() << "st377 listed no footer: " << structure.substr(0, 200);
    auto cutReader = createWTQXRandomReader(boost::make_shared<std::istringstream>(d10.substr(0, footer)));
    auto d = boost::make_shared<Collector>();
    cutReader->setGCEssenceHandler(share<MXFGCEssenceHandler>(d));
    // The deep scan has to be asked for before reading, because the cut also took away the random
    // index at the end of the file.
    cutReader->initialize(true);
    cutReader->readEditUnits(0);
    ASSERT_EQ(d->elements.size(), allD10.essence->elements.size());
    for (std::size_t i = 0; i < d->elements.size(); ++i)
        EXPECT_EQ(d->elements[i].md5, allD10.essence->elements[i].md5) << i;
}

// Structure and index can be handed to a random reader from outside, which saves it the scan. The
// first reader plays the source, and the second must then read edit units without scanning.
TEST_F(RandomKitReader, InitializingHandlersReplaceTheScanAndReadStructureReplays) {
    std::string const path = fixture("mpeg2.mxf");
    auto source = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
    auto target = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
    auto* targetImpl = dynamic_cast<WTQXRandomReaderImpl*>(target.get());
    // The first reader's scan feeds the second reader's initializing handlers.
    MXFStructureHandler* init = target->getInitializingStructureHandler();
    // Asking twice gives the same handler, so a caller need not keep it.
    EXPECT_EQ(init, target->getInitializingStructureHandler());
    // The empty owner makes a shared pointer that does not own the handler: it belongs to target,
    // and source must not delete it.
    source->setStructureHandler(boost::shared_ptr<MXFStructureHandler>(boost::shared_ptr<void>(), init));
    source->setIndexHandler(
        boost::shared_ptr<MXFIndexHandler>(boost::shared_ptr<void>(), target->getInitializingIndexHandler()));
    // Two calls feed the two handlers: the scan delivers the structure, and readIndex the index.
    source->initialize(false);
    source->readIndex(0, false);

    auto c = boost::make_shared<Collector>();
    target->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
    // Asks for four edit units beginning with number 3, hence the four pictures.
    target->readEditUnits(0, 3, 4);
    EXPECT_EQ(c->count('p'), 4u);
    // Still zero scans: what the handlers received was enough to find the edit units.
    EXPECT_EQ(targetImpl->scanCount(), 0u);

    auto structure = boost::make_shared<CountingStructure>();
    target->setStructureHandler(structure);
    // Replays the known partitions to the new handler without going back to the file for a scan.
    target->readStructure();
    EXPECT_EQ(targetImpl->scanCount(), 0u);
    EXPECT_EQ(structure->streams, 1);
    // At least the header and the footer partition.
    EXPECT_GE(structure->partitions, 2);
    target->initialize(false);
    EXPECT_EQ(targetImpl->scanCount(), 1u) << "initialize always scans";
    // The scan reports to the handler as well, which makes a second stream after the replay.
    EXPECT_EQ(structure->streams, 2);

    // The header metadata of the partition the reader chooses.
    auto keeper = boost::make_shared<ModelKeeper>();
    target->setMetadataHandler(keeper);
    target->readMetadata(-1);
    // One partition is chosen, so the handler gets one model and not one for each partition with
    // metadata.
    ASSERT_EQ(keeper->models.size(), 1u);
    EXPECT_EQ(createWTQXMasterMetadata(keeper->models[0])->getEssenceFormat(), ESSENCE_FORMAT_MPEG_ES);
}

TEST_F(RandomKitReader, IndexWithFileOffsetsPointsAtTheIndependentReadersElements) {
    // Collects the stream offsets of the index entries over all segments it is handed.
    struct Positions : MXFIndexHandler {
        std::vector<std::uint64_t> offsets;
        void startIndex() override {}
        void endIndex() override {}
        void handle(MXFIndexTableSegment const& s) override {
            for (auto const& e : s.indexEntryArray)
                offsets.push_back(e.streamOffset);
        }
    };
    std::string const path = fixture("mpeg2.mxf");
    auto reader = createWTQXRandomReader(boost::make_shared<velmo::fam_istream>(velmo::fam_source(path)));
    auto positions = boost::make_shared<Positions>();
    reader->setIndexHandler(positions);
    // With true the offsets count from the start of the file and not from the start of the
    // essence, so they can be compared with positions in st377's listing.
    reader->readIndex(0, true);
    ASSERT_FALSE(positions->offsets.empty());
    // Every absolute position is where one of the file's top-level elements starts in st377's listing.
    std::set<std::uint64_t> elements;
    for (std::string const& l : lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "dump", path})))
        if (l.rfind("E ", 0) == 0)
            elements.insert(std::stoull(l.substr(2, l.find(' ', 2) - 2)));
    ASSERT_FALSE(elements.empty());
    for (std::uint64_t offset : positions->offsets)
        EXPECT_EQ(elements.count(offset), 1u) << offset;
}

TEST_F(RandomKitReader, TheKitsFileSourceOpensAJapanesePathUnderTheCLocale) {
    std::filesystem::path const target = tempRoot.root() / "\xE6\x98\xA0\xE5\x83\x8F.mxf";
    std::filesystem::copy_file(fixture("mpeg2.mxf"), target);
    // Copied at once, because the text setlocale returns may be overwritten by the next call.
    std::string const previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    std::wstring const wide = (tempRoot.root() / "").wstring() + L"\u6620\u50CF.mxf";
    std::setlocale(LC_ALL, previous.c_str());
    // The file is opened under the C locale to show that the wide name is turned into bytes
    // without help from the locale.
    std::setlocale(LC_ALL, "C");
    auto in = boost::make_shared<velmo::fam_istream>(velmo::fam_source(wide));
    std::setlocale(LC_ALL, previous.c_str());
    auto reader = createWTQXRandomReader(in);
    auto c = boost::make_shared<Collector>();
    reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
    reader->readEditUnit(0, 0);
    EXPECT_EQ(c->count('p'), 1u);
    // The device is set to small reads for the scan, and the hint must be gone when edit units are
    // read.
    EXPECT_EQ((*in)->device().hints() & wtqx::file_device::smallReads, 0)
        << "small reads only while scanning";
    // D800 is half of a surrogate pair and has no UTF-8 form on its own, so the name is refused
    // with an exception.
    EXPECT_THROW(velmo::fam_source(std::wstring(1, wchar_t(0xD800))), std::ios_base::failure);
}

// ---- master metadata from the kit's own headers ----

namespace {

// Builds the header model, codes it to bytes, parses those and derives the master metadata again,
// so a loss at any of these steps shows as a difference.
boost::shared_ptr<WTQXMasterMetadata> roundTrip(boost::shared_ptr<WTQXDefaultMetadata> const& m) {
    ParsedModel const parsed = parseHeaderMetadata(codeHeaderMetadata(createWTQXMetadataModel(m)));
    return createWTQXMasterMetadata(parsed.objects);
}

} // namespace

// Goes through the kit's formats and compares what comes back with what went in. Values that a
// format's descriptors do not carry are excepted or left out.
TEST(MasterMetadataFromHeader, TheKitsHeadersGiveBackTheirMasterMetadata) {
    for (char const* name :
         {"D10", "DV", "MPEG2", "AVCHD", "AVCUHD", "STUDIO", "STUDIO_RGB", "STUDIO_XYZ", "RAW", "PROXY"}) {
        auto m = metadataFor(name);
        auto back = roundTrip(m);
        SCOPED_TRACE(name);
        EXPECT_EQ(back->getVersion(), m->version);
        EXPECT_EQ(back->getEssenceFormat(), m->essenceFormat);
        EXPECT_TRUE(back->getMaterialPackageUID() == m->materialPackageUID);
        EXPECT_TRUE(back->getSourcePackageUID() == m->sourcePackageUID);
        EXPECT_EQ(back->getSourcePackageName(), m->sourcePackageName);
        EXPECT_TRUE(back->getEditRate() == m->editRate);
        // The AVC HD picture descriptor carries neither the bit rate nor the GOP: the level derived
        // from the coding label and the picture size is then 0.
        bool const avcHD = m->essenceFormat == ESSENCE_FORMAT_AVC && m->displaySize.first == 1920;
        EXPECT_EQ(back->getBitRate(), avcHD ? 0u : m->bitRate);
        EXPECT_EQ(back->isProgressive(), m->progressive);
        EXPECT_EQ(back->getChannelCount(), m->channelCount);
        EXPECT_EQ(back->getQuantizationBits(), m->quantizationBits);
        EXPECT_EQ(back->isDropFrame(), m->dropFrame);
        EXPECT_EQ(back->getStartTimecode(), m->startTimecode);
        EXPECT_EQ(back->getDuration(), m->duration);
        EXPECT_EQ(back->getIndexSID(), m->indexSID);
        EXPECT_EQ(back->getBodySID(), m->bodySID);
        EXPECT_EQ(back->getNRTDescriptiveMetadata(), m->nrtDescriptiveMetadata);
        EXPECT_TRUE(back->getCreationDate() == m->creationDate);
        EXPECT_TRUE(back->getLastModifiedDate() == m->lastModifiedDate);
        WTQXProductIdentification const id = back->getProductIdentification();
        EXPECT_EQ(id.companyName, m->productIdentification.companyName);
        EXPECT_EQ(id.productName, m->productIdentification.productName);
        EXPECT_TRUE(id.productVersion == m->productIdentification.productVersion);
        EXPECT_EQ(id.versionString, m->productIdentification.versionString);
        if (avcHD) {
            // The high byte is the profile and the low byte the level, so 0x6E28 would come back
            // as 0x6E00.
            EXPECT_EQ(back->getProfileAndLevel(), m->profileAndLevel & 0xFF00);
        } else if (m->essenceFormat == ESSENCE_FORMAT_MPEG_ES || m->essenceFormat == ESSENCE_FORMAT_AVC) {
            EXPECT_EQ(back->getProfileAndLevel(), m->profileAndLevel);
            EXPECT_EQ(back->getMaxGOP(), m->maxGOP);
            EXPECT_EQ(back->getBPictureCount(), m->bPictureCount);
        }
        // Width 0 means that no size was set, so there is nothing to compare; the depth below is
        // treated alike.
        if (m->displaySize.first) {
            EXPECT_EQ(back->getDisplaySize(), m->displaySize);
        }
        EXPECT_EQ(back->hasANCData(), m->ancData);
        EXPECT_EQ(back->isRGBPictureEssence(), m->rgbPictureEssence);
        EXPECT_EQ(back->isXYZPictureEssence(), m->xyzPictureEssence);
        if (m->componentDepth) {
            EXPECT_EQ(back->getComponentDepth(), m->componentDepth);
        }
        if (m->essenceFormat == ESSENCE_FORMAT_MPEG_ES) {
            EXPECT_EQ(back->isMPEG4StudioProfile(), m->mpeg4StudioProfile);
        }
        if (m->essenceFormat == ESSENCE_FORMAT_Z83RAW) {
            EXPECT_EQ(back->getProfileAndLevel(), m->profileAndLevel);
        }
    }
}

namespace {

// A kit header to change before deriving.
struct Header : KitHeader {
    using KitHeader::KitHeader;
    // Starts from the preface as it stands, so changes made to the model beforehand take effect.
    boost::shared_ptr<WTQXMasterMetadata> derive() const { return createWTQXMasterMetadata(preface); }
    // Text of the refusal, or empty when the metadata could be derived.
    std::string failure() const {
        return assertionText([&] { derive(); });
    }
};

} // namespace

// Each block builds its own header and changes one thing in it, so the cases do not affect one
// another.
TEST(MasterMetadataFromHeader, EdgeCasesOfThePart) {
    {
        Header h("D10");
        auto pd = h.sub<PictureDescriptor>();
        KLVKey label = pd->getEssenceContainer();
        // Byte 14 of the D-10 label selects the bit rate, and 03 stands for 40 Mbit/s at 25
        // frames. Byte 15 is set to an unusual value to show that it does not hinder recognition.
        label[14] = 0x03;
        label[15] = 0x7F;
        pd->setEssenceContainer(label);
        auto m = h.derive();
        EXPECT_EQ(m->getEssenceFormat(), ESSENCE_FORMAT_D10);
        EXPECT_EQ(m->getBitRate(), 40000000u);
        // The D-10 values end at 06, so 07 is no longer a known container.
        label[14] = 0x07;
        pd->setEssenceContainer(label);
        EXPECT_EQ(h.failure(), "assertion failure: recognized essence container");
    }
    {
        Header h("DV");
        auto pd = h.sub<PictureDescriptor>();
        KLVKey label = pd->getEssenceContainer();
        // The label is still recognized as DV, so the failure names the bit rate and not the
        // container.
        label[14] = 0x3F;
        pd->setEssenceContainer(label);
        EXPECT_EQ(h.failure(), "assertion failure: defined DV bit rate");
    }
    {
        // Without essence container data: stream ids 0 and the first source package.
        Header h("MPEG2");
        h.preface->getContentStorage()->removeEssenceContainerData();
        auto m = h.derive();
        EXPECT_EQ(m->getIndexSID(), 0u);
        EXPECT_EQ(m->getBodySID(), 0u);
        EXPECT_TRUE(m->getSourcePackageUID() == h.master->sourcePackageUID);
    }
    {
        // A file package whose UID is not the linked one is still found and reported.
        Header h("MPEG2");
        UMID other(std::vector<unsigned char>(32, 0x42));
        // The package identifier now differs from the one the essence container data refers to.
        h.source()->setPackageUID(other);
        EXPECT_TRUE(h.derive()->getSourcePackageUID() == other);
    }
    {
        // A sound-only file package: format -1, one channel.
        Header h("MPEG2");
        auto sound = h.sub<AES3AudioDescriptor>();
        h.multiple()->removeSubDescriptorAt(0);
        // Runs from the last index down so that a removal does not move the entries still to be
        // visited. The test comes before the decrement: with three entries i takes 2, 1 and 0, and
        // the unsigned counter does not run below zero inside the loop.
        for (unsigned long i = h.multiple()->getSubDescriptorCount(); i-- > 0;)
            if (h.multiple()->getSubDescriptorAt(i) == sound)
                h.multiple()->removeSubDescriptorAt(i);
        // The sound descriptor takes the place of the multiple descriptor, as in a file with a
        // single track.
        h.source()->setDescriptor(sound);
        auto m = h.derive();
        EXPECT_EQ(m->getEssenceFormat(), ESSENCE_FORMAT_UNSET);
        EXPECT_EQ(m->getChannelCount(), 1u);
        EXPECT_TRUE(m->getAudioSamplingRate(0) == (MXFRational{48000, 1}));
    }
    {
        // Two sound descriptors under a D-10 picture.
        Header h("D10");
        // The header already has a sound descriptor for D-10, whose channels share one descriptor,
        // so a second is refused instead of being added up.
        auto second = SoundDescriptor::create();
        second->setChannelCount(4);
        h.multiple()->addSubDescriptor(second);
        EXPECT_EQ(h.failure(), "assertion failure: SoundDescriptor not already found");
    }
    {
        // Without the text-based scheme no descriptive-metadata track is needed.
        Header h("AVCUHD");
        // An empty list of schemes; the derived text is then empty and no failure arises.
        h.preface->setDMSchemes({});
        EXPECT_EQ(h.derive()->getNRTDescriptiveMetadata(), "");
    }
}

TEST(MasterMetadataFromHeader, AVCLevelFromTheCodingLabelAndThePictureSize) {
    Header h("MPEG2");
    // Replace the picture by an MPEG descriptor of AVC without bit rate, profile and level.
    auto old = h.sub<PictureDescriptor>();
    auto pd = MPEGVideoDescriptor::create();
    pd->setEssenceContainer(kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01,
                                     0x02, 0x10, 0x60, 0x01));
    pd->setPictureEssenceCoding(kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x04, 0x01, 0x02,
                                         0x02, 0x01, 0x32, 0x21, 0x07));
    // Layout 1 means separate fields, so the heights below are those of one field, 540 for a
    // 1080-line picture.
    pd->setFrameLayout(1);
    pd->setStoredWidth(1920);
    pd->setStoredHeight(540);
    pd->setDisplayWidth(1920);
    pd->setDisplayHeight(540);
    pd->setAspectRatio(MXFRational{16, 9});
    pd->setComponentDepth(8);
    pd->setHorizontalSubsampling(2);
    // The new descriptor goes in at the old one's place, so the order of the tracks' descriptors
    // stays as it was.
    for (unsigned long i = 0; i < h.multiple()->getSubDescriptorCount(); ++i)
        if (h.multiple()->getSubDescriptorAt(i) == old) {
            h.multiple()->removeSubDescriptorAt(i);
            h.multiple()->insertSubDescriptorAt(i, pd);
            break;
        }
    auto m = h.derive();
    EXPECT_EQ(m->getEssenceFormat(), ESSENCE_FORMAT_AVC);
    // The descriptor has no bit rate of its own, so this value comes from the coding label.
    EXPECT_EQ(m->getBitRate(), 50000000u);
    EXPECT_EQ(m->getProfileConstraint(), 0x10);
    // The high byte 6E is 110, the H.264 number of the High 10 profile, and the low byte 28 is 40,
    // level 4.0. Neither was set on the descriptor.
    EXPECT_EQ(m->getProfileAndLevel(), 0x6E28);

    // Differs from the label above in byte 13 alone, 33 in place of 32, and is refused with a
    // named failure.
    pd->setPictureEssenceCoding(kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x04, 0x01, 0x02,
                                         0x02, 0x01, 0x33, 0x21, 0x07));
    EXPECT_EQ(h.failure(), "assertion failure: supported AVC picture essence coding");
}

// The component depth of an RGBA descriptor has two sources. In the order G B R the layout gives
// it; in the order R G B it follows from the highest reference level, or is 0 when that is
// missing.
TEST(MasterMetadataFromHeader, RGBADepthFromTheLayoutOrTheReferenceLevel) {
    struct Row {
        // The component letters as character codes: 47 is G, 42 is B and 52 is R.
        unsigned char codes[3];
        unsigned char depth;
        bool hasLevel;
        unsigned level;
        // White lies at 940 with 10 bits and at 940 * 4 = 3760 with 12 bits, so the level tells
        // the depth. The last row shows that it wins over the 10 in the layout.
        unsigned expected;
    } const rows[] = {
        {{0x47, 0x42, 0x52}, 10, false, 0, 10},  // G B R 10: the layout decides
        {{0x52, 0x47, 0x42}, 10, true, 940, 10}, // R G B: the reference level
        {{0x52, 0x47, 0x42}, 10, false, 0, 0},
        {{0x52, 0x47, 0x42}, 10, true, 3760, 12},
    };
    for (Row const& row : rows) {
        Header h("MPEG2");
        auto old = h.sub<PictureDescriptor>();
        auto rgba = RGBAPictureDescriptor::create();
        // Both labels are taken from the old descriptor, so the format is still recognized and
        // only the kind of descriptor changes.
        rgba->setEssenceContainer(old->getEssenceContainer());
        rgba->setPictureEssenceCoding(old->getPictureEssenceCoding());
        rgba->setAspectRatio(MXFRational{16, 9});
        RGBALayout layout;
        for (int i = 0; i < 3; ++i)
            layout.components[i] = RGBAComponent{row.codes[i], row.depth};
        rgba->setPixelLayout(layout);
        if (row.hasLevel)
            rgba->setComponentMaxReferenceLevel(row.level);
        auto mpeg4 = MPEG4VideoSubDescriptor::create();
        rgba->addGenericSubDescriptor(mpeg4);
        for (unsigned long i = 0; i < h.multiple()->getSubDescriptorCount(); ++i)
            if (h.multiple()->getSubDescriptorAt(i) == old) {
                h.multiple()->removeSubDescriptorAt(i);
                h.multiple()->insertSubDescriptorAt(i, rgba);
                break;
            }
        auto m = h.derive();
        EXPECT_EQ(m->getComponentDepth(), row.expected) << int(row.codes[0]) << " " << row.level;
        // RGB carries its three components at full resolution, hence 1 and 1.
        EXPECT_EQ(m->getSubsampling(), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
        EXPECT_TRUE(m->isRGBPictureEssence());
    }
}

// A null entry stands for a reference that could not be resolved. In the lists of packages, tracks
// and sub-descriptors it is passed over; for essence container data and identifications it is a
// failure.
TEST(MasterMetadataFromHeader, UnresolvedListEntriesArePassedOverNeverFollowed) {
    Header h("MPEG2");
    auto storage = h.preface->getContentStorage();
    storage->insertPackageAt(0, boost::shared_ptr<GenericPackage>());
    // The null package was put in front, so the material package has moved to index 1.
    auto material = boost::dynamic_pointer_cast<MaterialPackage>(storage->getPackageAt(1));
    ASSERT_TRUE(material);
    material->insertTrackAt(0, boost::shared_ptr<Track>());
    h.multiple()->insertSubDescriptorAt(0, boost::shared_ptr<FileDescriptor>());
    auto m = h.derive();
    EXPECT_EQ(m->getEssenceFormat(), ESSENCE_FORMAT_MPEG_ES);
    EXPECT_EQ(m->getChannelCount(), h.master->channelCount);

    // An unresolved essence container data entry or identification is a named failure.
    Header e("MPEG2");
    e.preface->getContentStorage()->insertEssenceContainerDataAt(0,
                                                                 boost::shared_ptr<EssenceContainerData>());
    EXPECT_EQ(e.failure(), "assertion failure: model has valid EssenceContainerData");
    Header i("MPEG2");
    i.preface->addIdentification(boost::shared_ptr<Identification>());
    EXPECT_EQ(i.failure(), "assertion failure: model has an Identification");
    // An empty model has no object to start from, which is reported by name as well.
    EXPECT_EQ(assertionText([] { createWTQXMasterMetadata(MXFModelObjects{}); }),
              "assertion failure: model starts with Preface");
}

// ---- mxfkit-read ----

TEST(MxfkitRead, PrintsFindingsMasterMetadataAndElementMD5s) {
    std::string const path = fixture("op1a1080i.mxf");
    int status = -1;
    std::vector<std::string> const out = lines(runProgram({MXFKIT_READ, path}, &status));
    EXPECT_EQ(status, 0);
    // Compares whole lines, so "channelCount 4" does not match "channelCount 40".
    auto has = [&](std::string const& line) { return std::find(out.begin(), out.end(), line) != out.end(); };
    EXPECT_TRUE(has("essenceFormat 2"));
    EXPECT_TRUE(has("startTimecode 107894"));
    EXPECT_TRUE(has("dropFrame 1"));
    EXPECT_TRUE(has("channelCount 4"));
    EXPECT_TRUE(has("pictures " + std::to_string(packets(path, "v"))));
    EXPECT_TRUE(has("sounds " + std::to_string(packets(path, "a"))));
    // A finding starts with W, E or F and a blank, followed by its report code, and the kit's
    // codes begin with 4C.
    for (std::string const& l : out)
        if (l.size() > 2 && (l[0] == 'W' || l[0] == 'E' || l[0] == 'F') && l[1] == ' ') {
            EXPECT_EQ(l.substr(2, 2), "4C") << l;
        }

    std::vector<std::string> const md5s = packetMD5s(path);
    // Asks for three edit units beginning with number 2.
    std::vector<std::string> const random =
        lines(runProgram({MXFKIT_READ, "--random", "2", "3", path}, &status));
    EXPECT_EQ(status, 0);
    std::vector<std::string> pictures;
    for (std::string const& l : random)
        if (l.find(" picture ") != std::string::npos)
            pictures.push_back(l);
    ASSERT_EQ(pictures.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // A picture line starts with its edit unit and ends with its MD5. The packets are indexed
        // from 0, so line i belongs to packet 2 + i.
        EXPECT_EQ(pictures[i].substr(0, pictures[i].find(' ')), std::to_string(2 + i));
        EXPECT_EQ(pictures[i].substr(pictures[i].rfind(' ') + 1), md5s[2 + i]);
    }

    runProgram({MXFKIT_READ, "/nonexistent.mxf"}, &status);
    // Status 2 means that the file could not be opened; a file refused while reading gives 1, as a
    // test below expects.
    EXPECT_EQ(status, 2);
}

class MxfkitReadDamaged : public testing_support::TempRoot {};

// One damaged primer tag makes every set that uses it report the same findings: each is printed once,
// with its count.
TEST_F(MxfkitReadDamaged, RepeatedFindingPrintedOnceWithItsCount) {
    std::string bytes = readFileBytes(fixture("op1a1080i.mxf"));
    // The length is given because the key ends in a zero byte, where a plain C string would stop.
    std::string const primer("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x05\x01\x00", 16);
    std::size_t const at = bytes.find(primer);
    ASSERT_NE(at, std::string::npos);
    // The first entry's local tag, after the key, a four-byte length and the batch header.
    bytes[at + 16 + 4 + 8] = static_cast<char>(bytes[at + 16 + 4 + 8] ^ 0xFF);
    std::string const path = (tempRoot.root() / "primer.mxf").string();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the tool opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    int status = -1;
    std::vector<std::string> const out = lines(runProgram({MXFKIT_READ, path}, &status));
    std::set<std::string> findings;
    bool counted = false;
    for (std::string const& l : out) {
        if (l.size() < 2 || (l[0] != 'W' && l[0] != 'E' && l[0] != 'F') || l[1] != ' ')
            continue;
        // insert() reports false for a line already seen, so a finding that is printed twice fails
        // here.
        EXPECT_TRUE(findings.insert(l).second) << l;
        counted = counted || (l.find("tag missing in primer") != std::string::npos && l.back() == ')' &&
                              l.find(" times)") != std::string::npos);
    }
    EXPECT_TRUE(counted);
    // A bound on the whole output: repeated findings must not flood it.
    EXPECT_LT(out.size(), 100u);
}

// A header partition pack whose header or index byte count reaches past the next partition or the
// end of the file: the random reader refuses the file at once (those counts place every edit unit).
TEST_F(MxfkitReadDamaged, PartitionByteCountsPastTheFileAreRefusedByTheRandomReader) {
    // One damaged count: which field of the partition pack is overwritten, and with what. The
    // values go from 2^40, far past the end of these files, to the largest 64-bit number.
    struct Count {
        char const* name;
        unsigned field; // offset in the pack's value: 32 HeaderByteCount, 40 IndexByteCount
        std::uint64_t value;
    } const counts[] = {{"index 2^63", 40, std::uint64_t(1) << 63},
                        {"index all ones", 40, ~std::uint64_t(0)},
                        {"index 2^40", 40, std::uint64_t(1) << 40},
                        {"header 2^63", 32, std::uint64_t(1) << 63}};
    for (char const* name : {"d10.mxf", "intra.mxf"}) {
        std::string const original = readFileBytes(fixture(name));
        // The file must begin with a key, because the offsets below count from its first byte.
        ASSERT_EQ(original.compare(0, 4, "\x06\x0E\x2B\x34"), 0);
        unsigned char const l = static_cast<unsigned char>(original[16]);
        // The length field follows the 16 key bytes. In the long form its low seven bits say how
        // many bytes come after it: with 83 the value begins at 17 + 3 = 20, and with a short
        // length at 17.
        std::size_t const value = 17 + (l & 0x80 ? (l & 0x7F) : 0);
        for (Count const& c : counts) {
            SCOPED_TRACE(std::string(name) + ", " + c.name);
            std::string bytes = original;
            // Writes the number with the high byte first. For 2^40 the byte at index 2 becomes 1
            // and the rest 0.
            for (int i = 0; i < 8; ++i)
                bytes[value + c.field + i] = static_cast<char>(c.value >> (8 * (7 - i)));
            std::string const path = (tempRoot.root() / "counts.mxf").string();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            int status = -1;
            // The guard only turns a reader that never ends into a failure (status 124).
            runProgram({"/usr/bin/timeout", "20", MXFKIT_READ, "--random", "0", "5", path}, &status);
            EXPECT_NE(status, 124);
            EXPECT_EQ(status, 1); // the tool's failure, with the reason on its error output
        }
    }
}

// ---- mutated files (S15): a clear error or a normal end, never a crash ----

namespace {

// Sixty seeded mutations of one file, each read whole with validators, its master metadata derived,
// and three edit units read at random.
void mutateAndRead(std::string const& name, std::string const& original) {
    // Seeded anew for each file, so a round named in a failure can be repeated exactly.
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = original;
        // The three kinds take turns, so each gets twenty of the sixty rounds.
        switch (round % 3) {
        case 0: // bit flips in the first 64 KiB, where partition packs and header metadata lie
            for (int i = 0; i < 8; ++i)
                bytes[random() % std::min<std::size_t>(bytes.size(), 65536)] ^= char(1 << (random() % 8));
            break;
        case 1: // a cut
            // The remainder is smaller than the size, so at least one byte is cut off; an empty
            // file is possible.
            bytes.resize(random() % bytes.size());
            break;
        default: { // a huge length or count
            // Leaves room behind the place for the four bytes written there.
            std::size_t const at = random() % std::min<std::size_t>(bytes.size() - 8, 65536);
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = '\xFF';
            break;
        }
        }
        SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
        // An exception derived from std::exception is an accepted end, and its text does not
        // matter. Other exceptions would leave the function and fail the test.
        try {
            SequentialRead const r = readSequential(boost::make_shared<std::istringstream>(bytes));
            if (!r.metadata->models.empty())
                createWTQXMasterMetadata(r.metadata->models.front());
        } catch (std::exception const&) {
        }
        // Stands in its own block so that the random reader gets the same bytes even when the
        // sequential one has refused them.
        try {
            auto reader = createWTQXRandomReader(boost::make_shared<std::istringstream>(bytes));
            auto c = boost::make_shared<Collector>();
            reader->setGCEssenceHandler(share<MXFGCEssenceHandler>(c));
            reader->setErrorHandler(boost::make_shared<RecordingErrorHandler>());
            reader->readEditUnits(0, 1, 3);
        } catch (std::exception const&) {
        }
    }
}

} // namespace

TEST(KitReaderMutations, ReadersAndMasterMetadataFailCleanly) {
    for (char const* name : {"mpeg2.mxf", "op1a1080i.mxf", "d10.mxf"})
        mutateAndRead(name, fileBytes(fixture(name)));
}

class KitFileMutations : public testing_support::TempRoot {};

// The kit's own small files: their headers pass every validator, so mutations reach the deeper checks.
TEST_F(KitFileMutations, ReadersAndMasterMetadataFailCleanly) {
    std::string const fixtures = MXFKIT_FIXTURES;
    // Added to each case below, so the D-10 and DV files get four sound inputs and the AVC file
    // two.
    std::vector<std::string> const wav{"--wav", fixtures + "/sine0.wav", "--wav", fixtures + "/sine1.wav"};
    struct Case {
        char const* name;
        std::vector<std::string> args;
    };
    // One file for each of three formats, so that different descriptors and ways of indexing are
    // met.
    Case const cases[] = {
        {"d10",
         {"--format", "d10", "--es", fixtures + "/d10.m2v", "--rate", "25/1", "--wav",
          fixtures + "/sine2.wav", "--wav", fixtures + "/sine3.wav"}},
        {"avc",
         {"--format", "avc", "--es", fixtures + "/pyramid.264", "--progressive", "--max-gop", "25", "--rate",
          "25/1", "--anc"}},
        {"dv",
         {"--format", "dv", "--es", fixtures + "/dv25.dv", "--size", "720x576", "--rate", "25/1", "--wav",
          fixtures + "/sine2.wav", "--wav", fixtures + "/sine3.wav"}},
    };
    for (Case const& c : cases) {
        std::string const path = (tempRoot.root() / (std::string(c.name) + ".mxf")).string();
        std::vector<std::string> argv{MXFKIT_WRITE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.insert(argv.end(), wav.begin(), wav.end());
        argv.push_back(path);
        int status = -1;
        std::string const text = runProgram(argv, &status, true);
        // A file that could not be written would make the mutations meaningless, so the test stops
        // with the tool's output.
        ASSERT_EQ(status, 0) << c.name << ": " << text;
        mutateAndRead(c.name, fileBytes(path));
    }
}
