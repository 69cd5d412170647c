// Writer filters over the kit's writer: the footer offset back-filled into every partition pack, a
// stream that starts at an offset, the pass-through filter, a stream failing while packs are
// patched. And the frame-sync thread of the recorder, driven without a card.
#include "Control.h"

#include "DataSource.h"
#include "MxfWrapper.h"

#include <mxfrec/WTQXWriterFilter.h>
#include <mxfrec/XMLPoker.h>
#include <wtqx/KitLabels.h>
#include <wtqx/util/assertion.h>

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <filesystem>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

std::string run(std::string const& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    if (p)
        pclose(p);
    return out;
}

// Seeks to a position at or beyond the limit fail.
class LimitedSeekBuf : public std::stringbuf {
public:
    // Negative means no limit, so the buffer behaves like a plain string buffer until a test sets
    // this.
    std::streampos limit = -1;

protected:
    // Absolute seeks come through here, and returning -1 makes seekp set the stream's fail bit.
    // Relative seeks and position queries use seekoff and are not limited.
    pos_type seekpos(pos_type sp, std::ios_base::openmode which) override {
        if (limit >= 0 && sp >= limit)
            return pos_type(off_type(-1));
        return std::stringbuf::seekpos(sp, which);
    }
};

std::uint64_t be64(std::string const& bytes, std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// Header, two body partitions and the footer, each pack through `writer`.
void writeStream(WTQXWriter& writer) {
    MXFStructureHandler& s = writer.getStructureHandler();
    s.startStream();
    MXFPartitionValue v;
    v.kagSize = 1;
    s.startPartition(CLOSED_COMPLETE_HEADER_PARTITION, v, 0);
    s.endPartition(CLOSED_COMPLETE_HEADER_PARTITION);
    // Both body packs carry stream ID 2, and it goes back to 0 for the footer. Keeping v between
    // the calls is what makes the second body pack match the first.
    v.bodySID = 2;
    s.startPartition(CLOSED_COMPLETE_BODY_PARTITION, v, 0);
    s.endPartition(CLOSED_COMPLETE_BODY_PARTITION);
    s.startPartition(CLOSED_COMPLETE_BODY_PARTITION, v, 0);
    s.endPartition(CLOSED_COMPLETE_BODY_PARTITION);
    v.bodySID = 0;
    s.startPartition(COMPLETE_FOOTER_PARTITION, v, 0);
    s.endPartition(COMPLETE_FOOTER_PARTITION);
    s.randomIndex(MXFRandomIndex());
    s.endStream(false);
}

struct Case {
    char const* name;
    std::size_t lead; // bytes in the stream before startStream
};

class FooterOffset : public ::testing::TestWithParam<Case> {};

TEST_P(FooterOffset, EveryPackCarriesTheFooterOffset) {
    // The lead is written before the writer is created, so the MXF stream begins at a position
    // other than 0 in the second case.
    auto stream = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    *stream << std::string(GetParam().lead, 'r');
    auto kit = createWTQXWriter(stream);
    WTQXFooterPartitionOffsetRewriter filter(kit, stream);
    writeStream(filter);
    std::string const bytes = stream->str();
    auto const& packs = filter.partitions();
    ASSERT_EQ(packs.size(), 4u);
    std::uint64_t const footer = packs.back().byteOffset;
    EXPECT_EQ(packs[1].bodySID, 2u);
    for (auto const& p : packs) {
        // The recorded offsets count from where the MXF stream started, not from the start of the
        // underlying stream. With a lead of 1234 the header pack has offset 0 but stands at byte
        // 1234.
        std::size_t const at = GetParam().lead + static_cast<std::size_t>(p.byteOffset);
        ASSERT_EQ(bytes.substr(at, 4), std::string("\x06\x0E\x2B\x34", 4)) << p.byteOffset;
        EXPECT_EQ(static_cast<unsigned char>(bytes[at + 16]), 0x83);
        // The key takes 16 bytes and the length 4, as 0x83 announces three more length bytes. The
        // value starts at 20; after 2 + 2 + 4 bytes comes this partition at 28, then the previous
        // partition at 36 and the footer offset at 44.
        EXPECT_EQ(be64(bytes, at + 44), footer) << p.byteOffset;
        // this-partition field: the filter's offsets are the packs' own.
        EXPECT_EQ(be64(bytes, at + 28), p.byteOffset);
    }
    // The patching must not have touched the bytes that were there before the stream.
    EXPECT_EQ(bytes.substr(0, GetParam().lead), std::string(GetParam().lead, 'r'));
}

INSTANTIATE_TEST_SUITE_P(Streams, FooterOffset,
                         ::testing::Values(Case{"AtZero", 0}, Case{"AfterALead", 1234}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(WriterFilters, PassThroughIsByteForByteAndNoPartitionWritesNothing) {
    auto alone = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    auto through = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    // The same stream is written once directly and once through the filter, so any byte the filter
    // changed would show.
    writeStream(*createWTQXWriter(alone));
    WTQXDefaultWriterFilter filter(createWTQXWriter(through));
    writeStream(filter);
    EXPECT_EQ(alone->str(), through->str());
    EXPECT_FALSE(alone->str().empty());
    // A delegate replaced takes effect at the next call.
    auto other = createWTQXWriter(alone);
    filter.setWriterDelegate(other);
    EXPECT_EQ(filter.getWriterDelegate(), other);

    auto empty = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    // A stream without packs has no footer offset to fill in, so ending it must neither fail nor
    // write anything.
    WTQXFooterPartitionOffsetRewriter rewriter(createWTQXWriter(empty), empty);
    rewriter.getStructureHandler().startStream();
    rewriter.getStructureHandler().endStream(false);
    EXPECT_TRUE(rewriter.partitions().empty());
    EXPECT_TRUE(empty->str().empty());
    // A second stream on the same filter starts a new list.
    writeStream(rewriter);
    EXPECT_EQ(rewriter.partitions().size(), 4u);
    // The count stays at 4 and does not become 8, which shows that startStream clears the list.
    writeStream(rewriter);
    EXPECT_EQ(rewriter.partitions().size(), 4u);
}

TEST(WriterFilters, AFailingSeekStopsThePatchWithTheEarlierPacksDone) {
    LimitedSeekBuf buf;
    auto stream = boost::make_shared<std::iostream>(&buf);
    auto kit = createWTQXWriter(stream);
    WTQXFooterPartitionOffsetRewriter filter(kit, stream);
    // Learn where the packs go, then fail the seek into the second body pack.
    {
        auto probe = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
        WTQXFooterPartitionOffsetRewriter learn(createWTQXWriter(probe), probe);
        writeStream(learn);
        // The offset of the second body pack, learned from a run on another stream. Seeks to the
        // header and the first body pack stay below it and succeed.
        buf.limit = static_cast<std::streamoff>(learn.partitions()[2].byteOffset);
    }
    // Stays empty if nothing is thrown, so the comparison below also fails when the error goes
    // unreported.
    std::string text;
    try {
        writeStream(filter);
    } catch (util::assertion_failure const& e) {
        text = e.what();
    }
    EXPECT_EQ(text, "assertion failure: successful seekp()");
    std::string const bytes = buf.str();
    auto const& packs = filter.partitions();
    // All four packs were written and listed before the patching failed; only the back-filling is
    // incomplete.
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_EQ(be64(bytes, static_cast<std::size_t>(packs[0].byteOffset) + 44), packs[3].byteOffset);
    EXPECT_EQ(be64(bytes, static_cast<std::size_t>(packs[1].byteOffset) + 44), packs[3].byteOffset);
    // The pack whose seek failed keeps the 0 it was first written with.
    EXPECT_EQ(be64(bytes, static_cast<std::size_t>(packs[2].byteOffset) + 44), 0u);
}

// ---------------------------------------------------------------------------------------------------
// The XML filter

class DocumentSource : public DataSource {
public:
    // Returned by value at each call, so a test can change it between two metadata blocks and the
    // next block uses the new content.
    std::vector<unsigned char> document;
    std::vector<unsigned char> getXMLMetadata() override { return document; }
};

// Keeps what reaches it; the other handlers are a kit writer's.
class EventLog : public WTQXDefaultWriterFilter, public MXFStructureHandler, public WTQXMetadataHandler {
public:
    // The base class needs a delegate, so it gets a kit writer over a stream that nobody reads.
    EventLog() : WTQXDefaultWriterFilter(createWTQXWriter(boost::make_shared<std::stringstream>())) {}
    // Returning itself for both handlers brings the pack and metadata calls here instead of to the
    // kit writer.
    MXFStructureHandler& getStructureHandler() override { return *this; }
    WTQXMetadataHandler& getMetadataHandler() override { return *this; }
    void runIn(unsigned long) override {}
    void startStream() override {}
    void endStream(bool) override {}
    void startPartition(KLVKey const&, MXFPartitionValue const& v, unsigned long) override {
        packs.push_back(v);
    }
    void endPartition(KLVKey const&) override {}
    void randomIndex(MXFRandomIndex const&) override {}
    void startMetadata() override {}
    void endMetadata() override { events.push_back("end"); }
    void model(MXFModelObjects const&) override {}
    void xmlMetadata(unsigned char const*, unsigned long length) override {
        // The length alone is kept; it is enough to tell the source's document from the one sent
        // in from upstream.
        events.push_back("xml " + std::to_string(length));
    }
    std::vector<MXFPartitionValue> packs;
    std::vector<std::string> events;
};

TEST(XMLPoker, DocumentSpaceAtTheKAG) {
    struct Case {
        std::uint64_t n;
        std::uint32_t kag;
        std::uint64_t g;
    };
    // The space is the document plus 20 bytes of key and length, brought up to a multiple of the
    // grid. Any gap is closed by a fill item, which itself needs at least 20 bytes. 492 + 20 is
    // exactly 512, and 472 + 20 leaves a gap of 20, which just fits. 1000 + 20 leaves only 4 bytes
    // before 1024, so it goes on to 1536. A grid of 0 or 1 adds nothing.
    for (Case const& c : {Case{1000, 512, 1536}, Case{492, 512, 512}, Case{1000, 1, 1020},
                          Case{1000, 0, 1020}, Case{472, 512, 512}, Case{0, 0, 20}})
        EXPECT_EQ(XMLPoker::documentSpace(c.n, c.kag), c.g) << c.n << " at " << c.kag;
}

TEST(XMLPoker, PacksCorrectedForTheDocuments) {
    // The input values are what the writer upstream announces without knowing of the document.
    struct Pack {
        KLVKey key;
        std::uint64_t footer, header;
        std::uint32_t kag;
        std::uint64_t footerOut, headerOut; // as the delegate receives it
    };
    struct Case {
        char const* name;
        std::size_t document;
        std::vector<Pack> packs;
    };
    // A header or footer pack adds its own document to the header byte count: 4000 + 1020 = 5020.
    // A body pack does not, even with a non-zero count. A footer offset of 0 stays 0; otherwise it
    // grows by the documents lying before the footer. After the first header that makes 9000 +
    // 1020 = 10020 for the body pack, and 2040 is added once a second header has followed.
    std::vector<Case> const cases = {
        {"empty document: unchanged",
         0,
         {{OPEN_INCOMPLETE_HEADER_PARTITION, 0, 4000, 512, 0, 4000},
          {COMPLETE_FOOTER_PARTITION, 9000, 4000, 512, 9000, 4000}}},
        {"header with footer 0 at KAG 1, later packs",
         1000,
         {{OPEN_INCOMPLETE_HEADER_PARTITION, 0, 4000, 1, 0, 5020},
          {CLOSED_COMPLETE_BODY_PARTITION, 9000, 0, 1, 10020, 0},
          // a closed header repeated in a later non-footer pack grows by its own document too
          {CLOSED_COMPLETE_HEADER_PARTITION, 9000, 100, 1, 9000 + 1020 + 1020, 1120},
          // the footer: only the documents before it
          {COMPLETE_FOOTER_PARTITION, 9000, 4000, 1, 9000 + 2040, 5020}}},
        {"1000 bytes at KAG 512",
         1000,
         {{CLOSED_COMPLETE_HEADER_PARTITION, 9000, 4096, 512, 9000 + 1536, 4096 + 1536}}},
        {"a body pack with header metadata: only the footer correction",
         1000,
         {{CLOSED_COMPLETE_HEADER_PARTITION, 0, 10, 1, 0, 1030},
          {CLOSED_COMPLETE_BODY_PARTITION, 500, 10, 1, 1520, 10}}},
    };
    for (Case const& c : cases) {
        auto source = boost::make_shared<DocumentSource>();
        source->document.assign(c.document, 'x');
        auto log = boost::make_shared<EventLog>();
        XMLPoker poker(source, log);
        // Sets the running total of added bytes to 0, on which the footer corrections of the later
        // packs depend.
        poker.getStructureHandler().startStream();
        for (Pack const& p : c.packs) {
            MXFPartitionValue v;
            v.footerPartition = p.footer;
            v.headerByteCount = p.header;
            v.kagSize = p.kag;
            poker.getStructureHandler().startPartition(p.key, v, 0);
        }
        // Has to be an ASSERT, because the loop below indexes the received packs by the expected
        // count.
        ASSERT_EQ(log->packs.size(), c.packs.size()) << c.name;
        for (std::size_t i = 0; i < c.packs.size(); ++i) {
            EXPECT_EQ(log->packs[i].footerPartition, c.packs[i].footerOut) << c.name << " pack " << i;
            EXPECT_EQ(log->packs[i].headerByteCount, c.packs[i].headerOut) << c.name << " pack " << i;
        }
        // A second stream counts from 0 again.
        poker.getStructureHandler().startStream();
        EXPECT_EQ(poker.addedBytes(), 0u);
    }
}

TEST(XMLPoker, OnlyTheSourcesDocumentReachesTheDelegate) {
    auto source = boost::make_shared<DocumentSource>();
    auto log = boost::make_shared<EventLog>();
    XMLPoker poker(source, log);
    WTQXMetadataHandler& m = poker.getMetadataHandler();
    // Stands for a document sent in by the writer upstream, which must never be passed on, whether
    // or not the source has one of its own.
    unsigned char const upstream[3] = {1, 2, 3};
    m.startMetadata();
    m.xmlMetadata(upstream, 3);
    m.endMetadata();
    source->document.assign(57, 'd');
    m.startMetadata();
    m.xmlMetadata(upstream, 3);
    m.endMetadata();
    // The first block has an empty source and gives only its end. In the second the 57 bytes come
    // before the end, so the document is sent while the metadata block is still open at the
    // delegate.
    EXPECT_EQ(log->events, (std::vector<std::string>{"end", "xml 57", "end"}));
}

// Through the kit's writer: the document lands as its own item after the header metadata and the
// header byte count covers it; the independent reader finds the item and xmllint reads it.
TEST(XMLPoker, TheKitWritesTheDocumentWhereThePackSaysItIs) {
    testing_support::TempRootGuard root;
    std::string const xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonRealTimeMeta><Duration value=\"304\"/>"
        "<Comment>" +
        std::string(900, 'c') + "</Comment></NonRealTimeMeta>\n";
    auto source = boost::make_shared<DocumentSource>();
    source->document.assign(xml.begin(), xml.end());
    std::string const path = root.sys("/doc.mxf").string();
    // Opening for both reading and writing does not create a missing file; trunc makes the stream
    // do so.
    auto file = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary |
                                                           std::ios::trunc);
    auto kit = createWTQXWriter(file);
    XMLPoker poker(source, kit);
    MXFStructureHandler& s = poker.getStructureHandler();
    s.startStream();
    MXFPartitionValue v;
    v.kagSize = 512;
    v.headerByteCount = 512; // a primer-sized block the test stands in for
    s.startPartition(CLOSED_COMPLETE_HEADER_PARTITION, v, 0);
    // No xmlMetadata call is made between these two, so the document in the file can only have
    // come from the source.
    poker.getMetadataHandler().startMetadata();
    poker.getMetadataHandler().endMetadata();
    s.endPartition(CLOSED_COMPLETE_HEADER_PARTITION);
    s.endStream(false);
    // Flushes the file before the reader, a separate process, opens it.
    file->close();
    // One header pack was written, so the total is the space of a single document at a grid of
    // 512.
    EXPECT_EQ(poker.addedBytes(), XMLPoker::documentSpace(xml.size(), 512));
    std::string const dump = run(std::string(PYTHON3) + " " + ST377_PY + " dump '" + path + "'");
    std::string const key = "06.0E.2B.34.01.01.01.05.03.01.02.20.01.00.00.00";
    std::size_t const at = dump.find(key);
    ASSERT_NE(at, std::string::npos) << dump;
    // Goes back from the key to the start of its line. If the key is on the first line, rfind
    // finds nothing and adding 1 to npos gives 0, which is right as well.
    std::istringstream line(dump.substr(dump.rfind('\n', at) + 1));
    std::string tag, offset, k, form;
    long length = 0;
    line >> tag >> offset >> k >> form >> length;
    EXPECT_EQ(length, static_cast<long>(xml.size()));
    std::ifstream in(path, std::ios::binary);
    // Skips the 16-byte key and the 4-byte length to reach the document's first byte.
    in.seekg(std::stol(offset) + 20);
    std::string body(static_cast<std::size_t>(length), '\0');
    in.read(&body[0], length);
    std::string const out = root.sys("/doc.xml").string();
    std::ofstream(out, std::ios::binary) << body;
    // The error output is included, so any complaint from xmllint makes the text differ from the
    // bare ok.
    EXPECT_EQ(run("xmllint --noout '" + out + "' 2>&1 && echo ok"), "ok\n");
}

// ---------------------------------------------------------------------------------------------------
// The shared library as the host loads it

TEST(Library, ExportsItsEntryPointsAndNeedsOnlyWhatItDeclares) {
    std::string const needed = run("readelf -d '" + std::string(LIBJ4MXFREC) + "' | grep NEEDED");
    for (char const* lib : {"libstdc++.so", "libboost_thread.so", "libuuid.so", "libc.so"})
        EXPECT_NE(needed.find(lib), std::string::npos) << lib;
    // The kit, the card library and libj4sys come from the host.
    for (char const* lib : {"WTQX", "j4sys", "J4Avio", "AvioSim"})
        EXPECT_EQ(needed.find(lib), std::string::npos) << lib;
    std::string const exported = run("nm -D --defined-only '" + std::string(LIBJ4MXFREC) + "'");
    // T marks a function the library defines and exports. The blank before and the line end after
    // make the match cover the whole name, so a C++ mangled or longer name would not pass.
    for (char const* symbol : {" T createInstance\n", " T printMxfRecLibVersionKeywordChar\n"})
        EXPECT_NE(exported.find(symbol), std::string::npos) << symbol;
    testing::internal::CaptureStdout();
    printMxfRecLibVersionKeywordChar();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "libJ4MxfRec_Version[01.16]\n");
}

// ---------------------------------------------------------------------------------------------------
// The writer side alone

class WriterRun : public testing_support::TempRoot {};

TEST_F(WriterRun, StopBeforeStartLeavesAnEmptyClosedFileLockedUntilThen) {
    MxfRecLog log;
    MxfWrapper w;
    w.setLog(&log);
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    w.setBuffers(video, nullptr, nullptr);
    std::string const path = tempRoot.sys("/clip.mxf").string();
    ASSERT_EQ(w.initialize(path), 0);
    // Held under an exclusive lock while the recording may write.
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A flock belongs to the opened file, not to the process, so a second open in this same
    // process meets the writer's lock. LOCK_NB makes the call fail at once instead of waiting for
    // the recording to end.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(w.stop(false), 0);
    int state = -1;
    EXPECT_EQ(w.waitCompletion(-1, &state), 0);
    EXPECT_EQ(state, 5);
    // The same descriptor gets the lock now, so the writer had let go of the file by the time
    // completion was reported.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    // No start was accepted, so not even a header was written.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    cmn::timecode tc;
    // A stopped writer cannot be started again; it needs deinitialize and a new initialize with
    // another name.
    EXPECT_EQ(w.start(tc), -4);
    std::string message;
    int code = 0;
    log.get(nullptr, &code, &message);
    EXPECT_EQ(code, -4);
    EXPECT_EQ(message, "Start failed. Already stopped.");
    EXPECT_EQ(w.deinitialize(), 0);
    EXPECT_EQ(w.state(), 0);
    // The same name again: the clip exists and is not replaced.
    EXPECT_EQ(w.initialize(path), -10);
    EXPECT_EQ(w.state(), 6);
    EXPECT_EQ(w.initialize(""), -10);
}

TEST_F(WriterRun, DeinitializeWhileWaitingAndAStartRightAfterInitialize) {
    MxfWrapper w;
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    w.setBuffers(video, nullptr, nullptr);
    ASSERT_EQ(w.initialize(tempRoot.sys("/a.mxf").string()), 0);
    auto const t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(w.deinitialize(), 0);
    // The writer thread is waiting for a start that never comes, so deinitialize has to wake it.
    // The bound of 2 s separates that from waiting out a long timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_EQ(w.state(), 0);

    // A start at once after initialize is never lost; the end marker ends an empty recording.
    MXfBuffer* end = video->getFree(0);
    end->length = 0;
    end->tag = -1;
    end->isLast = true;
    video->setReady(end);
    std::string const path = tempRoot.sys("/b.mxf").string();
    ASSERT_EQ(w.initialize(path), 0);
    cmn::timecode tc;
    ASSERT_EQ(w.start(tc), 0);
    int state = -1;
    EXPECT_EQ(w.waitCompletion(5000, &state), 0);
    EXPECT_EQ(state, 5);
    // An accepted start gives a real file even without pictures, in contrast to the empty one left
    // by a stop before any start.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::string const sets = run(std::string(PYTHON3) + " " + ST377_PY + " sets '" + path + "'");
    // The duration in the finished file must be the number of pictures written, which is none, and
    // the second search makes sure that no track still holds the other value.
    EXPECT_NE(sets.find("V Component.duration 0"), std::string::npos);
    EXPECT_EQ(sets.find("V Component.duration 648000"), std::string::npos);
    EXPECT_EQ(w.deinitialize(), 0);
}

// A start and then a stop that both overtake the writer thread (held before it first looks at the
// state): the start was accepted, so the recording is written, empty but whole and closed, before the
// state says 5. An immediate stop ends the source the run makes only after the stop.
struct OvertakenStart {
    char const* name;
    // Passed to stop: true ends the run at once, false lets it read up to the end marker.
    bool immediate;
    bool endMarker; // the capture side's last picture is queued (a graceful stop waits for it)
};
// Found by gtest through the argument's namespace, so a failing case is shown by name and not as
// raw bytes.
void PrintTo(OvertakenStart const& c, std::ostream* os) {
    *os << c.name;
}

class OvertakenWriter : public WriterRun, public testing::WithParamInterface<OvertakenStart> {};

TEST_P(OvertakenWriter, StartAndStopBeforeTheThreadLooksStillWriteAWholeFile) {
    OvertakenStart const& c = GetParam();
    MxfWrapper w;
    auto video = boost::make_shared<MXfBufferControl>();
    video->initialize();
    if (c.endMarker) {
        MXfBuffer* end = video->getFree(0);
        end->length = 0;
        end->tag = -1;
        end->isLast = true;
        video->setReady(end);
    }
    w.setBuffers(video, nullptr, nullptr);
    // Two handshakes in opposite directions: entered tells the test that the thread has reached
    // the hook, release lets it go on. The shared future can be copied into the hook, which then
    // holds its own.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    // Installed before initialize, because that call starts the thread which runs the hook.
    w.setThreadEntryHook([&entered, released] {
        entered.set_value();
        released.wait();
    });
    std::string const path = tempRoot.sys("/overtaken.mxf").string();
    ASSERT_EQ(w.initialize(path), 0);
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the writer thread never reached its entry";
    cmn::timecode tc;
    EXPECT_EQ(w.start(tc), 0);
    // Both calls return while the thread is still held, so when it first looks at the state the
    // stop is already there as well. Releasing it earlier would make the order a matter of chance.
    EXPECT_EQ(w.stop(c.immediate), 0);
    release.set_value();
    int state = -1;
    ASSERT_EQ(w.waitCompletion(30000, &state), 0) << "the run did not end; state " << state;
    EXPECT_EQ(state, 5);
    // Closed and let go of when state 5 is seen.
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    std::string const check =
        run(std::string(PYTHON3) + " " + ST377_PY + " check '" + path + "' 2>&1; echo rc=$?");
    // The error output is joined in and the exit code appended, so this holds only if the checker
    // printed nothing and returned 0.
    EXPECT_EQ(check, "rc=0\n") << "file of " << std::filesystem::file_size(path) << " bytes";
    std::string const sets = run(std::string(PYTHON3) + " " + ST377_PY + " sets '" + path + "'");
    EXPECT_NE(sets.find("V Component.duration 0"), std::string::npos);
    EXPECT_EQ(sets.find("V Component.duration 648000"), std::string::npos);
    EXPECT_EQ(run("mediainfo --Inform='General;%Format_Settings%' '" + path + "'"), "Closed / Complete\n");
    EXPECT_EQ(w.deinitialize(), 0);
}

// The graceful stop gets an end marker because it reads the queue up to one. The immediate stop
// gets none, which shows that it does not wait for the queue.
INSTANTIATE_TEST_SUITE_P(Stops, OvertakenWriter,
                         testing::Values(OvertakenStart{"graceful", false, true},
                                         OvertakenStart{"immediate", true, false}),
                         [](testing::TestParamInfo<OvertakenStart> const& i) { return i.param.name; });

// ---------------------------------------------------------------------------------------------------
// Frame syncs, without a card: the test signals them.

std::atomic<int> g_syncCalls{0};

int onSync(boost::shared_ptr<MxfRec::_RecCallBackParam>) {
    ++g_syncCalls;
    return 0;
}

class FrameSync : public testing_support::TempRoot {};

// The recorder's log lines: created, each thread's start, destroyed.
TEST_F(FrameSync, TheRecordersLogLines) {
    // Created before the recorder, so that the version line written at its creation is caught.
    LogCapture log;
    auto control = createInstance(-1, 2);
    ASSERT_EQ(control->setCallback(&onSync, boost::make_shared<MxfRec::_RecCallBackParam>()), 0);
    ASSERT_EQ(control->setFrameSync(&onSync, boost::make_shared<MxfRec::_RecCallBackParam>()), 0);
    // Gives both threads time to write their start lines before the recorder is taken down.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Destroys the recorder, which writes the closing 999 line, so this has to come before the
    // checks.
    control.reset();
    EXPECT_TRUE(log.contains("MxfRec 001:Version=01.16 Revision=12603"));
    EXPECT_TRUE(log.contains("MxfRec 002:Thread start Control::callerThread"));
    EXPECT_TRUE(log.contains("MxfRec 002:Thread start Control::fsyncThread"));
    EXPECT_TRUE(log.contains("MxfRec 999:"));
    for (LoggedLine const& l : log.lines()) {
        // Other lines caught in the same period are passed over; the recorder's own must all have
        // priority 6.
        if (l.text.rfind("MxfRec 0", 0) == 0 || l.text.rfind("MxfRec 9", 0) == 0) {
            EXPECT_EQ(l.priority, 6) << l.text;
        }
    }
}

// Without a card the thread keeps trying to register and calls nothing, signalled or not.
TEST_F(FrameSync, NoCardNoCalls) {
    auto control = createInstance(-1, 2);
    // The test calls fsyncNotify on the concrete class, standing in for the card's signal.
    auto* rec = dynamic_cast<MxfRec::Control*>(control.get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(MxfRec::Control::fsyncCallback(nullptr), -1);
    // A parameter block with all fields zero names no recorder to notify, and must be refused like
    // a null pointer.
    CallBackParam empty{};
    EXPECT_EQ(MxfRec::Control::fsyncCallback(&empty), -1);
    // The counter is shared with the test above, so it starts from 0 here.
    g_syncCalls = 0;
    ASSERT_EQ(control->setFrameSync(&onSync, boost::make_shared<MxfRec::_RecCallBackParam>()), 0);
    rec->fsyncNotify();
    // Leaves time for a wrong call to happen, as the absence of calls can only be checked over a
    // period.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(g_syncCalls.load(), 0);
    control.reset(); // the thread still trying to register ends with the recorder
}

} // namespace
