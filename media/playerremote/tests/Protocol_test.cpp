// The records' defaults, the archive text of the 26 classes read back field by field, the frames and
// their reassembly, and what messages do at the client.
#include <playerremote/Framing.h>
#include <playerremote/MediaDiscovererProxy.h>
#include <playerremote/MediaImporterProxy.h>
#include <playerremote/MediaPlayerProxy.h>
#include <playerremote/PeerStatus.h>
#include <playerremote/WorkerProtocol.h>

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <thread>
#include <typeinfo>
#include <vector>

using namespace LibPlayCore;

namespace {

// Exercises the protocol pieces inside the test process, without a worker. Commands and messages
// are serialised to wide text and read back through a base pointer, which the helpers here turn
// into an owned object of the expected class. The framing tests feed encoded bytes to a
// FrameAssembler in pieces of different sizes and drain it after each piece. Client messages are
// executed directly on proxies that were never opened. The watchdog tests call checkTimeout by
// hand, one call standing for one tick, so their limits are counted in calls and do not depend on
// the clock.
std::unique_ptr<CmdBase> roundTrip(const CmdBase& c) {
    std::wstring text;
    serializeCmd(&c, text);
    CmdBase* back = nullptr;
    deserializeCmd(text, &back);
    return std::unique_ptr<CmdBase>(back);
}

// The typeid check compares the exact dynamic class. The cast alone would also accept a class
// derived from T, so it could not show that the archive restored the right one.
template <class T> std::unique_ptr<T> roundTripAs(const T& c) {
    std::unique_ptr<CmdBase> back = roundTrip(c);
    EXPECT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), typeid(T));
    return std::unique_ptr<T>(dynamic_cast<T*>(back.release()));
}

// Fills the record with values that differ from its defaults, so a field lost on the way shows up:
// is_image is false where the default is true, and the pixel ratio is 4:3 where the default is
// 1:1.
MediaMetaInfo sampleMetadata() {
    MediaMetaInfo m;
    m.system.mime_type = "video/quicktime";
    m.system.type = L"QuickTime \u30e0\u30fc\u30d3\u30fc";
    m.system.playable = true;
    m.system.seekable = true;
    m.system.duration = 12345678901LL;
    m.num_of_video_stream = 1;
    VideoMetaInfo& v = m.video[0];
    v.mime_type = "video/x-h264";
    v.type = L"H.264";
    v.width = 1920;
    v.height = 1080;
    v.depth = 24;
    v.framerate_num = 30000;
    v.framerate_denom = 1001;
    v.par_num = 4;
    v.par_denom = 3;
    v.is_interlaced = true;
    v.bitrate = 8000000;
    v.max_bitrate = 12000000;
    v.is_image = false;
    m.num_of_audio_stream = 2;
    // Fills eight entries although the stream count says 2, so a writer that stopped at the count
    // would be noticed. Entries differ by index: entry 7 has 8 channels and a rate of 48007.
    for (int i = 0; i < 8; ++i) {
        AudioMetaInfo& a = m.audio[i];
        a.mime_type = "audio/mpeg";
        a.type = L"AAC " + std::to_wstring(i);
        a.channels = i + 1;
        a.sample_rate = 48000 + i;
        a.depth = 16;
        a.bitrate = 128000 + i;
        a.max_bitrate = 256000 + i;
    }
    return m;
}

// The arguments are not interchangeable: the first is the record read back, the second the one
// that was sent.
void expectEqual(const MediaMetaInfo& a, const MediaMetaInfo& b) {
    // The sample sets its MIME types, yet they are expected to be empty after the trip: the
    // archive does not carry them. The same holds for the video and audio entries below.
    EXPECT_EQ(a.system.mime_type, "");
    EXPECT_EQ(a.system.type, b.system.type);
    EXPECT_EQ(a.system.playable, b.system.playable);
    EXPECT_EQ(a.system.seekable, b.system.seekable);
    EXPECT_EQ(a.system.duration, b.system.duration);
    EXPECT_EQ(a.num_of_video_stream, b.num_of_video_stream);
    const VideoMetaInfo &v = a.video[0], &w = b.video[0];
    EXPECT_EQ(v.mime_type, "");
    EXPECT_EQ(v.type, w.type);
    EXPECT_EQ(v.width, w.width);
    EXPECT_EQ(v.height, w.height);
    EXPECT_EQ(v.depth, w.depth);
    EXPECT_EQ(v.framerate_num, w.framerate_num);
    EXPECT_EQ(v.framerate_denom, w.framerate_denom);
    EXPECT_EQ(v.par_num, w.par_num);
    EXPECT_EQ(v.par_denom, w.par_denom);
    EXPECT_EQ(v.is_interlaced, w.is_interlaced);
    EXPECT_EQ(v.bitrate, w.bitrate);
    EXPECT_EQ(v.max_bitrate, w.max_bitrate);
    EXPECT_EQ(v.is_image, w.is_image);
    EXPECT_EQ(a.num_of_audio_stream, b.num_of_audio_stream);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const AudioMetaInfo &x = a.audio[i], &y = b.audio[i];
        EXPECT_EQ(x.mime_type, "");
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.channels, y.channels);
        EXPECT_EQ(x.sample_rate, y.sample_rate);
        EXPECT_EQ(x.depth, y.depth);
        EXPECT_EQ(x.bitrate, y.bitrate);
        EXPECT_EQ(x.max_bitrate, y.max_bitrate);
    }
}

// Builds the expected bytes by shifting, independent of the host's byte order. For example U+6620
// becomes 20 66 00 00.
std::vector<uint8_t> utf32le(const std::wstring& s) {
    std::vector<uint8_t> out;
    for (wchar_t c : s)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c) >> (8 * k)));
    return out;
}

} // namespace

TEST(PlayerRecords, DefaultsAreThePlayerLibrarys) {
    const VideoMetaInfo v;
    EXPECT_TRUE(v.is_image);
    EXPECT_EQ(v.framerate_num, 0);
    EXPECT_EQ(v.framerate_denom, 1);
    EXPECT_EQ(v.par_num, 1);
    EXPECT_EQ(v.par_denom, 1);
    const MediaMetaInfo m;
    EXPECT_EQ(m.num_of_video_stream, 0);
    EXPECT_EQ(m.num_of_audio_stream, 0);
    // The array sizes are part of what is tested: the records have fixed room for one video and
    // eight audio entries, whatever the stream counts say.
    EXPECT_EQ(sizeof m.video / sizeof m.video[0], 1u);
    EXPECT_EQ(sizeof m.audio / sizeof m.audio[0], 8u);
    EXPECT_TRUE(m.video[0].is_image);
    for (const AudioMetaInfo& a : m.audio) {
        EXPECT_EQ(a.channels, 0);
        EXPECT_EQ(a.sample_rate, 0);
    }
    const MediaPlayerNotify n;
    EXPECT_EQ(n.type, MessageUnknown);
    EXPECT_EQ(n.new_state, StateVoidPending);
    const MediaExtensionsInfo e;
    EXPECT_TRUE(e.data.empty());
    EXPECT_EQ(e.num, 0);
}

// Message types are single bits, so they can be combined into a mask: 64 is bit 6, 2097152 bit 21
// and 16777216 bit 24, while MessageAny is -1, every bit set. The states are plain consecutive
// numbers.
TEST(PlayerRecords, EnumerationValuesAreGStreamers) {
    const struct {
        int32_t value, expected;
    } rows[] = {{MessageUnknown, 0},    {MessageEos, 1},           {MessageError, 2},
                {MessageWarning, 4},    {MessageStateChanged, 64}, {MessageAsyncDone, 2097152},
                {MessageQos, 16777216}, {MessageAny, -1},          {StateVoidPending, 0},
                {StateNull, 1},         {StatePaused, 3},          {StatePlaying, 4}};
    for (const auto& r : rows)
        EXPECT_EQ(r.value, r.expected);
}

TEST(PlayerLibrary, VersionIsOneReferenceForEveryThread) {
    std::vector<const std::wstring*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is already at full size, so no lock is
    // needed; the results are read after the joins.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &InterfaceFactory::getLibraryVersion(); });
    for (auto& t : threads)
        t.join();
    // Addresses are compared, not contents: a separate string per thread would hold the same text
    // and still fail.
    for (const std::wstring* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(*seen[0], L"2.04");
    EXPECT_EQ(InterfaceFactory::initialize(), 0);
}

TEST(WorkerArchive, CommandsComeBackFieldByField) {
    CmdDiscovererOpen open(L"/data/movie \u6620\u753b.mp4");
    open.setSequenceNo(77);
    auto o = roundTripAs(open);
    EXPECT_EQ(o->getFileName(), open.getFileName());
    EXPECT_EQ(o->getSequenceNo(), 77u);

    // The position is negative and lies outside the 32-bit range, so losing either the sign or the
    // upper half would change it.
    auto mk = roundTripAs(CmdDiscovererMakeImageFile(-5000000000LL, 240, 135, L"/data/thumb.raw"));
    EXPECT_EQ(mk->getPosition(), -5000000000LL);
    EXPECT_EQ(mk->getWidth(), 240);
    EXPECT_EQ(mk->getHeight(), 135);
    EXPECT_EQ(mk->getFileName(), L"/data/thumb.raw");

    // The mask has its top bit set, which shows that it comes back as the same unsigned value.
    auto po = roundTripAs(CmdPlayerOpen(L"clip.mxf", 3, 0xFFFFFFF0u));
    EXPECT_EQ(po->getFileName(), L"clip.mxf");
    EXPECT_EQ(po->getVideoFormat(), 3);
    EXPECT_EQ(po->getMask(), 0xFFFFFFF0u);

    auto seek = roundTripAs(CmdPlayerSeek(INT64_MAX, -2));
    EXPECT_EQ(seek->getPosition(), INT64_MAX);
    EXPECT_EQ(seek->getWhence(), -2);

    auto imp = roundTripAs(CmdImporterImport(L"src.mp4", L"dst.j4m"));
    EXPECT_EQ(imp->getSrcFile(), L"src.mp4");
    EXPECT_EQ(imp->getDstFile(), L"dst.j4m");

    // The commands without fields keep their class and sequence number.
    const std::vector<std::shared_ptr<CmdBase>> bare{std::make_shared<CmdBase>(),
                                                     std::make_shared<CmdDiscovererClose>(),
                                                     std::make_shared<CmdDiscovererGetMetadata>(),
                                                     std::make_shared<CmdDiscovererGetSupportedExtensions>(),
                                                     std::make_shared<CmdPlayerClose>(),
                                                     std::make_shared<CmdPlayerPlay>(),
                                                     std::make_shared<CmdPlayerPause>(),
                                                     std::make_shared<CmdPlayerGetStatus>(),
                                                     std::make_shared<CmdImporterCancel>(),
                                                     std::make_shared<CmdImporterGetStatus>(),
                                                     std::make_shared<MsgHeartBeat>()};
    // Every command gets a different sequence number, so a default or a leftover from the previous
    // round cannot pass for the right one.
    uint32_t n = 1;
    for (const auto& c : bare) {
        SCOPED_TRACE(typeid(*c).name());
        c->setSequenceNo(n);
        std::unique_ptr<CmdBase> back = roundTrip(*c);
        ASSERT_NE(back, nullptr);
        // With no fields to compare, the dynamic class is what tells these commands apart.
        EXPECT_EQ(typeid(*back), typeid(*c));
        EXPECT_EQ(back->getSequenceNo(), n);
        ++n;
    }
}

TEST(WorkerArchive, MessagesComeBackFieldByField) {
    // A negative code must keep its sign, because executing the acknowledgement derives its result
    // from that sign.
    EXPECT_EQ(roundTripAs(MsgAckBase(-1))->getCode(), -1);
    auto pid = roundTripAs(MsgWorkerPID(4, 31337));
    EXPECT_EQ(pid->getCode(), 4);
    EXPECT_EQ(pid->getPID(), 31337);

    const MediaMetaInfo meta = sampleMetadata();
    auto md = roundTripAs(MsgDiscovererMetadata(9, meta));
    EXPECT_EQ(md->getCode(), 9);
    expectEqual(md->getMetaInfo(), meta);

    MediaExtensionsInfo ext;
    ext.data = L".mp4 .mov ";
    ext.num = 2;
    auto se = roundTripAs(MsgDiscovererSupportedExtensions(6, ext));
    EXPECT_EQ(se->getCode(), 6); // the code travels with this one
    EXPECT_EQ(se->getExtensionsInfo().data, ext.data);
    EXPECT_EQ(se->getExtensionsInfo().num, 2);

    MediaBaseStatus bs;
    bs.position = 11;
    bs.duration = 22;
    auto base = roundTripAs(MsgBaseStatus(8, bs));
    EXPECT_EQ(base->getCode(), 0); // written without its code
    EXPECT_EQ(base->getStatus().position, 11);
    EXPECT_EQ(base->getStatus().duration, 22);

    // The duration of 9000000000 needs more than 32 bits, so a narrowed field would not compare
    // equal.
    MediaPlayerStatus ps;
    ps.position = 1000000000LL;
    ps.duration = 9000000000LL;
    auto p = roundTripAs(MsgPlayerStatus(3, ps));
    EXPECT_EQ(p->getCode(), 3);
    EXPECT_EQ(p->getStatus().position, ps.position);
    EXPECT_EQ(p->getStatus().duration, ps.duration);

    MediaImporterStatus is;
    is.position = 5;
    is.duration = 6;
    auto i = roundTripAs(MsgImporterStatus(2, is));
    EXPECT_EQ(i->getCode(), 2);
    EXPECT_EQ(i->getStatus().position, 5);
    EXPECT_EQ(i->getStatus().duration, 6);

    MediaBaseNotify bn;
    bn.type = MessageWarning;
    bn.error_code = 7;
    bn.error_string = L"warn \u00e9";
    auto b = roundTripAs(MsgBaseNotify(bn));
    EXPECT_EQ(b->getNotify().type, MessageWarning);
    EXPECT_EQ(b->getNotify().error_code, 7);
    EXPECT_EQ(b->getNotify().error_string, bn.error_string);

    MediaPlayerNotify pn;
    pn.type = MessageStateChanged;
    pn.error_code = -3;
    pn.error_string = L"x";
    pn.old_state = StatePaused;
    pn.new_state = StatePlaying;
    pn.pending_state = StateVoidPending;
    // The largest unsigned 64-bit value checks that the counter keeps its full width.
    pn.dropped = UINT64_MAX;
    pn.processed = 123456789012345ULL;
    auto pnb = roundTripAs(MsgPlayerNotify(pn));
    const MediaPlayerNotify& r = pnb->getNotify();
    EXPECT_EQ(r.type, pn.type);
    EXPECT_EQ(r.error_code, pn.error_code);
    EXPECT_EQ(r.error_string, pn.error_string);
    EXPECT_EQ(r.old_state, pn.old_state);
    EXPECT_EQ(r.new_state, pn.new_state);
    EXPECT_EQ(r.pending_state, pn.pending_state);
    EXPECT_EQ(r.dropped, pn.dropped);
    EXPECT_EQ(r.processed, pn.processed);

    MediaImporterNotify in;
    in.type = MessageError;
    in.error_code = 100;
    in.error_string = L"codec";
    in.result = 42;
    auto inb = roundTripAs(MsgImporterNotify(in));
    EXPECT_EQ(inb->getNotify().type, MessageError);
    EXPECT_EQ(inb->getNotify().error_code, 100);
    EXPECT_EQ(inb->getNotify().error_string, L"codec");
    EXPECT_EQ(inb->getNotify().result, 42);
}

TEST(WorkerArchive, TextIsAWideArchiveWithClassNumbersInRegistrationOrder) {
    std::wstring heartbeat, ack;
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer
    // stays valid for the whole call.
    serializeCmd(std::make_unique<MsgHeartBeat>().get(), heartbeat);
    serializeCmd(std::make_unique<MsgAckBase>(5).get(), ack);
    // The leading 22 is the length of the signature that follows it, 13 + 2 + 7 characters for
    // "serialization::archive". It is not the class number of the heartbeat, which happens to be
    // the same.
    EXPECT_EQ(heartbeat.rfind(L"22 serialization::archive ", 0), 0u)
        << std::string(heartbeat.begin(), heartbeat.end());
    // The class number of MsgHeartBeat (22) and MsgAckBase (15) follow the header and the pointer's
    // class information; they differ, and neither name appears in the text.
    EXPECT_NE(heartbeat, ack);
    EXPECT_EQ(ack.find(L"MsgAckBase"), std::wstring::npos);
}

TEST(WorkerArchive, UnreadableTextThrows) {
    // Three stages of failure: no text at all, text without an archive signature, and a good
    // signature whose content breaks off after a few numbers.
    for (const std::wstring& text :
         {std::wstring(), std::wstring(L"garbage"), std::wstring(L"22 serialization::archive 18 0 1 99")}) {
        // Starts as null so that the delete below has nothing to do when reading throws before an
        // object is handed out.
        CmdBase* p = nullptr;
        EXPECT_ANY_THROW(deserializeCmd(text, &p));
        delete p;
    }
}

// A string length read from outside is bounded by the text that carries it: a few bytes claiming 900
// million characters are refused before anything is allocated (the child's address space is capped).
TEST(WorkerArchive, StringLongerThanItsTextIsRefusedWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the cap";
#else
    std::wstring text;
    serializeCmd(std::make_unique<CmdPlayerOpen>(L"abc", 2, 15).get(), text);
    // The archive writes a string as its length, a space and its characters, so the file name
    // appears as " 3 abc". The search gives the place where the length can be replaced.
    const size_t at = text.find(L" 3 abc");
    ASSERT_NE(at, std::wstring::npos);
    // Everything before the length stays genuine, so reading gets as far as the string. At four
    // bytes a character, 900000000 characters would need 3.6 GB, well over the child's cap of 1
    // GiB.
    const std::wstring hostile = text.substr(0, at) + L" 900000000 abc 2 15";
    // The limit on address space applies to a whole process, so it is set in a child and the other
    // tests keep theirs.
    const pid_t child = fork();
    if (child == 0) {
        rlimit cap{1u << 30, 1u << 30};
        setrlimit(RLIMIT_AS, &cap);
        CmdBase* p = nullptr;
        try {
            // The exit code carries the outcome to the parent: 1 if memory was asked for and
            // denied, 0 if the text was refused with another exception, 2 if it was accepted.
            // _exit leaves without running the exit handlers copied from the parent.
            deserializeCmd(hostile, &p);
        } catch (const std::bad_alloc&) {
            _exit(1);
        } catch (...) {
            _exit(0);
        }
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST(WorkerFrames, HeaderCountsTheTextAndItsNul) {
    EXPECT_EQ(frameHeader(1), L"00000001 : ");
    // 300 is 12c in hexadecimal, padded to eight lowercase digits.
    EXPECT_EQ(frameHeader(300), L"0000012c : ");
    // The largest value used here is 7fffffff, still eight digits, so the header keeps its fixed
    // length of 8 + 3 = 11 characters.
    EXPECT_EQ(frameHeader(2147483647u).size(), kFrameHeaderChars);
    // Two characters and the terminating NUL make a count of 3.
    const std::vector<uint8_t> msg = encodeMessageFrame(L"ab");
    EXPECT_EQ(msg, utf32le(std::wstring(L"00000003 : ab") + L'\0'));
    // A command frame has no header: the character's four bytes are followed directly by the four
    // zero bytes of the NUL, which is what ends it.
    const std::vector<uint8_t> cmd = encodeCommandFrame(L"\u6620");
    EXPECT_EQ(cmd, (std::vector<uint8_t>{0x20, 0x66, 0, 0, 0, 0, 0, 0}));
}

// Python reads the frame as UTF-32LE text: an eight-digit lowercase hexadecimal count, " : ", and that
// many characters, the last of them the NUL.
TEST(WorkerFrames, PythonReadsTheMessageFrame) {
    testing_support::TempRootGuard root;
    std::wstring text;
    MediaPlayerNotify n;
    n.error_string = L"\u30a8\u30e9\u30fc";
    serializeCmd(std::make_unique<MsgPlayerNotify>(n).get(), text);
    const std::vector<uint8_t> frame = encodeMessageFrame(text);
    const std::string path = (root.root() / "frame.bin").string();
    testing_support::TempRootGuard::writeFile(path, std::string(frame.begin(), frame.end()));
    // The doubled backslashes leave single ones for Python, which resolves the escapes itself. A
    // failed assert ends Python with a nonzero status, which pclose reports below.
    const std::string script =
        "import re,sys\n"
        "t=open(sys.argv[1],'rb').read().decode('utf-32-le')\n"
        "m=re.fullmatch(r'([0-9a-f]{8}) : (.*)',t,re.S)\n"
        "n=int(m.group(1),16)\n"
        "assert n==len(m.group(2)) and m.group(2)[-1]=='\\0' and '\\0' not in m.group(2)[:-1], t\n"
        "assert '\\u30a8\\u30e9\\u30fc' in t\n"
        "print(n)\n";
    // The shell sees the script inside double quotes, so the script must keep to single quotes and
    // must not contain a dollar sign or a backquote.
    const std::string cmd = "/usr/bin/python3 -c \"" + script + "\" " + path;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char out[64] = {};
    const size_t got = fread(out, 1, sizeof out - 1, p);
    EXPECT_EQ(pclose(p), 0);
    // The expected count is the text plus its NUL; the newline comes from print.
    EXPECT_EQ(std::string(out, got), std::to_string(text.size() + 1) + "\n");
}

TEST(WorkerFrames, SplitAndMergedFramesComeOutOnceEach) {
    std::vector<uint8_t> stream = encodeMessageFrame(L"first");
    const std::vector<uint8_t> second = encodeMessageFrame(std::wstring(100000, L'y'));
    stream.insert(stream.end(), second.begin(), second.end());
    const struct {
        const char* name;
        size_t piece;
    } rows[] = {{"one byte at a time", 1}, {"odd pieces", 7}, {"everything at once", stream.size()}};
    // The piece of 7 bytes is not a multiple of the four bytes of a character, so cuts fall inside
    // characters as well as inside headers. The last row delivers both frames in a single append.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FrameAssembler frames;
        std::vector<std::wstring> out;
        for (size_t at = 0; at < stream.size(); at += row.piece) {
            // The last piece may be shorter: the stream has 68 + 400048 = 400116 bytes, which 7
            // does not divide.
            frames.append(stream.data() + at, std::min(row.piece, stream.size() - at));
            std::wstring text;
            FrameAssembler::Result r;
            // One append can complete more than one frame, so the assembler is drained until it
            // stops returning frames. The final result must be NeedMore; a BadHeader would also
            // end the loop but means the stream lost its place.
            while ((r = frames.nextMessage(text)) == FrameAssembler::Result::Frame)
                out.push_back(text);
            ASSERT_EQ(r, FrameAssembler::Result::NeedMore);
        }
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0], L"first");
        EXPECT_EQ(out[1], std::wstring(100000, L'y'));
        // Nothing may stay behind, or the next frame on the connection would start in the wrong
        // place.
        EXPECT_EQ(frames.buffered(), 0u);
    }
}

// Each header has its full 11 characters, so the answer has to be a refusal and not a request for
// more bytes. Zero is refused because the count includes the NUL and is therefore at least 1. The
// leading blank and the sign matter because the C library's strtoul family would accept both.
TEST(WorkerFrames, HeadersThatDoNotParseAreRefused) {
    const struct {
        const char* name;
        std::wstring header;
    } rows[] = {{"letter", L"0000z001 : "},
                {"no colon", L"00000001 ; "},
                {"zero", L"00000000 : "},
                {"blank inside", L" 0000001 : "},
                {"sign", L"-0000001 : "}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FrameAssembler frames;
        const std::vector<uint8_t> bytes = utf32le(row.header + L"abc");
        frames.append(bytes.data(), bytes.size());
        std::wstring text;
        EXPECT_EQ(frames.nextMessage(text), FrameAssembler::Result::BadHeader);
    }
}

TEST(WorkerFrames, CommandsEndAtTheirNul) {
    std::vector<uint8_t> stream = encodeCommandFrame(std::wstring(10000, L'c'));
    const std::vector<uint8_t> b = encodeCommandFrame(L"next");
    stream.insert(stream.end(), b.begin(), b.end());
    FrameAssembler frames;
    std::vector<std::wstring> out;
    // Byte by byte, the end must be found on a character boundary. The last 'c' is 63 00 00 00, so
    // the first byte of the NUL already makes four zero bytes in a row; taking those as the end
    // would cut the frame three bytes early.
    for (uint8_t byte : stream) {
        frames.append(&byte, 1);
        std::wstring text;
        while (frames.nextCommand(text) == FrameAssembler::Result::Frame)
            out.push_back(text);
    }
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 10000u);
    EXPECT_EQ(out[1], L"next");
}

TEST(ClientMessages, AcknowledgementResultFollowsTheCodesSign) {
    // The code itself is not passed on, just its sign: 5 and 0 give 0, -7 and -1 give -1. The
    // message needs neither a proxy nor a peer for this, hence the null arguments.
    const struct { int32_t code, result; } rows[] = {{-1, -1}, {5, 0}, {0, 0}, {-7, -1}};
    for (const auto& r : rows) {
        MsgAckBase ack(r.code);
        EXPECT_EQ(ack.execute(nullptr, nullptr), r.result) << r.code;
    }
}

TEST(ClientMessages, QosNotificationsNeverReachTheCallback) {
    MediaPlayerProxy player(nullptr, 15);
    std::vector<MessageType> seen;
    player.registerNotify([&](MediaPlayerNotify& n) { seen.push_back(n.type); });
    MediaPlayerNotify n;
    n.type = MessageQos;
    MsgPlayerNotify qos(n);
    // A report that is held back still counts as handled, so the result is 0 and not an error.
    EXPECT_EQ(qos.execute(static_cast<ProxyBase*>(&player), nullptr), 0);
    n.type = MessageEos;
    MsgPlayerNotify eos(n);
    EXPECT_EQ(eos.execute(static_cast<ProxyBase*>(&player), nullptr), 0);
    // The end-of-stream message is the control: it proves that the callback is connected, so the
    // missing first entry means the report was filtered.
    EXPECT_EQ(seen, std::vector<MessageType>{MessageEos});
}

TEST(ClientMessages, MessagesActOnlyOnProxiesOfTheirKind) {
    MediaPlayerProxy player(nullptr, 15);
    MediaImporterProxy importer;
    MediaDiscovererProxy discoverer;
    int importerCalls = 0;
    importer.registerNotify([&](MediaImporterNotify&) { ++importerCalls; });
    MediaImporterNotify in;
    MsgImporterNotify msg(in);
    msg.execute(static_cast<ProxyBase*>(&player), nullptr);
    msg.execute(static_cast<ProxyBase*>(&discoverer), nullptr);
    // Checked before the importer gets the same message, so a call caused by one of the other two
    // proxies cannot be mistaken for the right one.
    EXPECT_EQ(importerCalls, 0);
    msg.execute(static_cast<ProxyBase*>(&importer), nullptr);
    EXPECT_EQ(importerCalls, 1);
    // Metadata sent to a player is dropped, to a discoverer stored.
    MediaMetaInfo meta = sampleMetadata();
    // Neither a proxy of another kind nor a missing proxy is an error: the result is 0 in both
    // cases.
    MsgDiscovererMetadata md(0, meta);
    EXPECT_EQ(md.execute(static_cast<ProxyBase*>(&player), nullptr), 0);
    EXPECT_EQ(md.execute(nullptr, nullptr), 0);
}

TEST(PeerStatusWatchdog, WaitingBeforeActivationFailsAtOnce) {
    LogCapture log;
    PeerStatus peer;
    // Without activation the call must return the failure value 1 and log the misuse instead of
    // waiting for an acknowledgement.
    EXPECT_EQ(peer.waitAck(600), 1);
    EXPECT_TRUE(
        log.contains("libplayerremote 322: PeerStatus : waitAck() is being called though PeerStatus has "
                     "not been activated. A program error."));
}

TEST(PeerStatusWatchdog, AcknowledgementRecordedEarlySatisfiesTheNextWait) {
    PeerStatus peer(5, 10);
    peer.activate();
    // The acknowledgement is recorded while nobody waits, so its code has to be stored: a mere
    // wake-up would be lost. The next wait then returns 7.
    peer.notifyAck(7);
    EXPECT_EQ(peer.waitAck(5), 7);
    EXPECT_EQ(peer.getAckLimit(), 5u);
}

// A caller that found its acknowledgement already recorded waits no more: the silent ticks after it,
// between the worker's heartbeats, count no acknowledgement limit.
TEST(PeerStatusWatchdog, AnAcknowledgementBeforeTheWaitLeavesNobodyWaiting) {
    LogCapture log;
    // The first argument is the acknowledgement limit, the second the heartbeat limit.
    PeerStatus peer(5, 3);
    peer.activate();
    peer.notifyAck(0);
    ASSERT_EQ(peer.waitAck(5), 0);
    // Twenty ticks are four times the acknowledgement limit of 5, while a heartbeat on every third
    // tick keeps the heartbeat limit from being reached. A timeout here could therefore come only
    // from a wait that was not marked as finished.
    for (int tick = 1; tick <= 20; ++tick) {
        if (tick % 3 == 0)
            peer.notifyHeartBeat();
        ASSERT_FALSE(peer.checkTimeout()) << "gave up at silent tick " << tick;
    }
    EXPECT_FALSE(log.contains("libplayerremote 305"));
}

TEST(PeerStatusWatchdog, HeartbeatLimitCountsOnlySilentTicks) {
    LogCapture log;
    PeerStatus peer(5, 3);
    peer.activate();
    // Six checks pass in these rounds, twice the limit of 3, but never more than two between
    // heartbeats, so the count must start again each time.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(peer.checkTimeout());
        EXPECT_FALSE(peer.checkTimeout());
        peer.notifyHeartBeat();
    }
    // After the last heartbeat three checks still pass and the fourth reports the timeout.
    EXPECT_FALSE(peer.checkTimeout());
    EXPECT_FALSE(peer.checkTimeout());
    EXPECT_FALSE(peer.checkTimeout());
    EXPECT_TRUE(peer.checkTimeout());
    EXPECT_TRUE(log.contains("libplayerremote 305: PeerStatus : Heart beat timeout"));
    // No process id known: nobody to terminate.
    EXPECT_FALSE(log.contains("libplayerremote 308"));
}

TEST(PeerStatusWatchdog, ForcedTimeoutKillsNobody) {
    LogCapture log;
    PeerStatus peer;
    peer.activate();
    // The test's own process id is given as the peer, so the watchdog does know a process it could
    // signal. The absence of message 308 then shows that a forced timeout skips the termination,
    // not that the id was unknown.
    peer.setPeerPID(getpid());
    peer.forceTimeout();
    // The first check already reports it: a forced timeout does not wait for silent ticks to add
    // up.
    EXPECT_TRUE(peer.checkTimeout());
    EXPECT_TRUE(log.contains("libplayerremote 305: PeerStatus : Timeout forced by another error."));
    EXPECT_FALSE(log.contains("libplayerremote 308"));
}
