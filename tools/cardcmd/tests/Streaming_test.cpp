// The streaming tasks in process: the buffering areas and their file threads (edge cases), the ".aud"
// record layout, playout against a scripted output (a refused frame is sent again, batches of at most
// 16, the end after the target), stops that end the tasks while the card delivers nothing, and the
// decode task's stream sniffing.
#include <cardcmd/Buffering.h>
#include <cardcmd/Tasks.h>

#include <fixtures/TempRoot.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Ends the capture that CaptureStdout began and returns its text. Only one stdout capture can be
// open at a time, so a test calls this before it starts another, and also just to drop text it
// doesn't check.
std::string captured() {
    fflush(stdout);
    return GetCapturedStdout();
}

// A file that can't be opened reads as an empty string, the same answer as for an empty file.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary);
    f << data;
}

// Repeatable test data whose blocks differ, so a swapped or repeated block shows up in a
// comparison. The i / 251 term shifts the alphabet once every 251 bytes: byte 0 is 'a', while byte
// 1024 gives (7168 + 4) % 26 = 22, a 'w'.
std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// Polls every 2 ms and gives up after about 30 s. The condition runs once per round and may have
// effects of its own: the playout test passes fire(), so the round that succeeds has also sent a
// sync.
template <typename F> bool waitFor(F condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own TempRootGuard.
// path() only composes a name below that root and creates nothing.
class Buffers : public testing::Test {
protected:
    testing_support::TempRootGuard root;
    std::string path(const char* name) { return (root.root() / name).string(); }
};

// ---------------------------------------------------------------- areas

TEST_F(Buffers, AreasAllocateWholeAlignedBlocksOnly) {
    CaptureStdout();
    {
        // 10000 / 2048 leaves 4 whole blocks, 8192 bytes; the remaining 1808 bytes are not
        // allocated.
        CBufferingArea in(10000, 2048);
        EXPECT_EQ(4u, in.m_BlockNum);
        EXPECT_EQ(8192u, in.m_TotalSize);
        for (std::uint64_t i = 0; i < in.m_BlockNum; ++i)
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(in.m_pBlock[i]) % 2048);
        // 3000 is no multiple of 2048, yet every item buffer must still start on a 2048 boundary.
        // The alignment therefore has to be made per item and can't follow from packing the items
        // one after another.
        COutBufferingArea out(10000, 3000);
        EXPECT_EQ(3, out.m_ItemNum);
        EXPECT_EQ(9000u, out.m_TotalSize);
        for (int i = 0; i < out.m_ItemNum; ++i)
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(out.m_pItem[i].buffer) % 2048);
    }
    // Both areas are destroyed by now, so the text covers their destructors too. The sizes are the
    // ones above in hex: 0x2000 is 8192 and 0x2328 is 9000.
    const std::string out = captured();
    EXPECT_NE(std::string::npos, out.find("AllcateDone 0x00002000 (= 0x00000800 * 4)\n")) << out;
    EXPECT_NE(std::string::npos, out.find("AllcateDone 0x00002328 (= 0x00000BB8 * 3)\n")) << out;
    EXPECT_EQ(std::string::npos, out.find("Warning")) << out;
}

TEST_F(Buffers, ByteRingReservationsStayInsideABlockAndWrap) {
    CaptureStdout();
    CBufferingArea a(4096, 1024);
    captured();
    unsigned char* p = nullptr;
    std::uint64_t n = 0;
    // The calls from here on form one sequence on the same ring; each expected number depends on
    // the commits and cancels before it.
    EXPECT_EQ(-1, a.ReserveRead(&p, &n)); // nothing filled
    EXPECT_EQ(-1, a.CommitWrite(1));      // nothing reserved
    ASSERT_EQ(0, a.ReserveWrite(&p, &n));
    EXPECT_EQ(1024u, n);
    EXPECT_EQ(-1, a.ReserveWrite(&p, &n)); // one fill reservation at a time
    // A commit may be shorter than its reservation. With 1000 of the 1024 bytes used, the next
    // reservation continues in the same block and gets 1024 - 1000 = 24.
    ASSERT_EQ(0, a.CommitWrite(1000));
    ASSERT_EQ(0, a.ReserveWrite(&p, &n));
    EXPECT_EQ(24u, n); // the rest of the block
    // The cancelled 24 bytes must not count as data, so the read reservation below ends at 1000.
    ASSERT_EQ(0, a.CancelWrite());
    ASSERT_EQ(0, a.ReserveRead(&p, &n));
    EXPECT_EQ(1000u, n);
    ASSERT_EQ(0, a.CommitRead(1000));
    EXPECT_EQ(0u, a.m_DataSize);
    // Returns the number of bytes made readable again and puts the read offset back to the block's
    // start.
    EXPECT_EQ(1000u, a.Rewind()); // the drained part is readable again
    EXPECT_EQ(0u, a.m_RdOffset);
}

// File order is reservation order, not the order in which items are completed: "BBBB" is finished
// first but must land behind "AAAA", and the cancelled item must leave no gap before "CC".
TEST_F(Buffers, ItemRingWritesOutOfOrderCommitsInRingOrderAndSkipsCancelled) {
    CaptureStdout();
    CDataOutBuffering out(4 * 1024, 1024, 0);
    ASSERT_EQ(0, out.Open(path("ring.bin").c_str()));
    unsigned char* first = nullptr;
    std::uint64_t capacity = 0;
    ASSERT_EQ(0, out.setDataStart(4, &first, &capacity));
    EXPECT_EQ(1024u, capacity);
    ASSERT_EQ(0, out.setData("BBBB", 4)); // filled while the older reservation is open
    // Asks for writing while the oldest item is still uncommitted. The finished "BBBB" behind it
    // has to wait, or the file would start with it.
    ASSERT_EQ(0, out.RequestWrite());
    memcpy(first, "AAAA", 4);
    // Closes the reservation made by setDataStart, although setData has taken and completed a
    // later item in the meantime.
    ASSERT_EQ(0, out.setDataCommit(4));
    unsigned char* cancelled = nullptr;
    ASSERT_EQ(0, out.setDataStart(4, &cancelled, &capacity));
    memcpy(cancelled, "XXXX", 4);
    ASSERT_EQ(0, out.setDataCancel());
    ASSERT_EQ(0, out.setData("CC", 2));
    ASSERT_EQ(0, out.RequestWrite());
    ASSERT_EQ(0, out.WaitForWrComp(1, 5000));
    EXPECT_EQ(0, out.Close());
    captured();
    EXPECT_EQ("AAAABBBBCC", readFile(path("ring.bin")));
}

// Fills the three items to the last byte, checks that further data is refused with 1, and then
// that completed writes make the whole area free again. The refused pieces must not appear in the
// file, which ends up as the pattern plus one "z".
TEST_F(Buffers, OverFullSetDataCopiesNothingUntilTheWriterReleases) {
    CaptureStdout();
    CDataOutBuffering out(3 * 1024, 1024, 0);
    ASSERT_EQ(0, out.Open(path("full.bin").c_str()));
    const std::string data = pattern(3 * 1024);
    EXPECT_EQ(1, out.setData(pattern(4096).data(), 4096)); // more than the whole area
    ASSERT_EQ(0, out.setData(data.data(), data.size()));
    EXPECT_EQ(0u, out.GetFreeSize());
    EXPECT_EQ(1, out.setData("z", 1));
    unsigned char* p = nullptr;
    std::uint64_t capacity = 0;
    EXPECT_EQ(1, out.setDataStart(1025, &p, &capacity)); // above the block size
    // Full items are not released by waiting alone here: the write is requested first, then the
    // wait with 0 returns once the room is back, and the ring stays usable for the next setData.
    ASSERT_EQ(0, out.RequestWrite());
    ASSERT_EQ(0, out.WaitForWrComp(0, 5000));
    EXPECT_EQ(3u * 1024, out.GetFreeSize());
    EXPECT_EQ(0, out.setData("z", 1));
    // No RequestWrite follows the last setData, so the single byte in its partly filled item has
    // to reach the file through this wait with 1 or through Close.
    ASSERT_EQ(0, out.WaitForWrComp(1, 5000));
    EXPECT_EQ(0, out.Close());
    captured();
    EXPECT_EQ(data + "z", readFile(path("full.bin")));
}

// The wait has no time limit, so a version that really blocked would hang here. The missing " 2
// Close=" trace shows that the call returned without reaching its second trace point. Open accepts
// a null path for output, whereas the input side refuses one.
TEST_F(Buffers, WaitForWrCompWithNothingStoredReturnsAtOnce) {
    CaptureStdout();
    CDataOutBuffering out(2048, 1024, 0);
    ASSERT_EQ(0, out.Open(nullptr));
    EXPECT_EQ(0, out.WaitForWrComp(1, CTB_INFINITE));
    const std::string text = captured();
    EXPECT_NE(std::string::npos,
              text.find("CDataOutBuffering::WaitForWrComp(int, DWORD) 1 Close=1 Store=  0 "));
    EXPECT_EQ(std::string::npos, text.find(" 2 Close="));
}

// One file read through a 4096-byte area of 1024-byte blocks, in two pieces. A secondResult of 0
// means the second piece was delivered and 1 that it was refused; secondStart counts only for 0.
struct ReadCase {
    const char* name;
    size_t fileSize;
    // repeat starts the file over at its end, so the end is never reached. once keeps the loaded
    // bytes, and a read that finds too few left starts again at the beginning of the memory.
    bool repeat, once;
    size_t first;       // bytes taken first (0: none)
    size_t second;      // then asked for
    int secondResult;   // getData's answer
    size_t secondStart; // where in the file the second piece starts, when it was given
};

class Reads : public Buffers, public testing::WithParamInterface<ReadCase> {};

TEST_P(Reads, GetDataAnswersByWhatIsReadable) {
    const ReadCase& c = GetParam();
    const std::string file = pattern(c.fileSize);
    writeFile(path("in.bin"), file);
    CaptureStdout();
    CDataInBuffering in(4096, 1024, 0);
    std::uint64_t size = 0;
    ASSERT_EQ(0, in.Open(path("in.bin").c_str(), c.repeat, c.once, &size));
    EXPECT_EQ(c.fileSize, size);
    // The read has to be requested before the wait; without a request nothing completes and the
    // wait can't succeed.
    ASSERT_EQ(0, in.RequestRead());
    bool end = false;
    ASSERT_EQ(0, in.WaitForRdComp(CTB_INFINITE, &end)); // at the end of the file it returns with room left
    // The two ends are separate answers: the wait also reports an end when once is set, while
    // IsEnd() depends on repeat alone.
    EXPECT_EQ(!c.repeat || c.once, end);
    EXPECT_EQ(!c.repeat, in.IsEnd());
    std::string got(c.first, '\0');
    // Moves the read position to where the second piece is asked for. A size of 0 skips the call.
    if (c.first) {
        ASSERT_EQ(0, in.getData(&got[0], c.first, true));
    }
    const std::uint64_t before = in.GetDataSize();
    std::string second(c.second, '\0');
    EXPECT_EQ(c.secondResult, in.getData(&second[0], c.second, true));
    if (c.secondResult == 0) {
        // Lays copies of the file end to end until they cover the second piece. For
        // RepeatNeverEnds that takes 1500 + 2500 = 4000 bytes, four copies of the 1000-byte file,
        // and the piece starts in the middle of the second copy.
        std::string expected;
        while (expected.size() < c.secondStart + c.second)
            expected += file;
        EXPECT_EQ(expected.substr(c.secondStart, c.second), second);
    } else if (!c.once) {
        // Left out for once, where a read that finds too little may rewind the memory and so
        // change the readable count.
        EXPECT_EQ(before, in.GetDataSize()); // a refused read consumes nothing
    }
    EXPECT_EQ(0, in.Close());
    captured();
}

// RestTooShort and OnceRewindsTheMemory ask for the same bytes: after 2000 of 3000 are taken, 1000
// remain for a request of 2000. Plain reading refuses; once goes back and delivers from offset 0.
// Rewinding can't help OnceLargerThanTheFile, since 3500 exceeds the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reads,
    testing::Values(ReadCase{"MoreThanReadable", 3000, false, false, 0, 4000, 1, 0},
                    ReadCase{"RestTooShort", 3000, false, false, 2000, 2000, 1, 0},
                    ReadCase{"OnceRewindsTheMemory", 3000, false, true, 2000, 2000, 0, 0},
                    ReadCase{"OnceLargerThanTheFile", 3000, false, true, 0, 3500, 1, 0},
                    ReadCase{"RepeatNeverEnds", 1000, true, false, 1500, 2500, 0, 1500}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// getDataStart hands out a pointer into a block, so a piece must be contiguous. Of the 3000 bytes,
// 4000 are not there (1), 1500 are there but exceed a 1024-byte block (2), and 1000 fit (0).
TEST_F(Buffers, GetDataStartRefusesWhatAPieceCannotHold) {
    writeFile(path("in.bin"), pattern(3000));
    CaptureStdout();
    CDataInBuffering in(4096, 1024, 0);
    ASSERT_EQ(0, in.Open(path("in.bin").c_str(), false, false, nullptr));
    ASSERT_EQ(0, in.RequestRead());
    ASSERT_EQ(0, in.WaitForRdComp(CTB_INFINITE, nullptr));
    unsigned char* p = nullptr;
    std::uint64_t n = 0;
    EXPECT_EQ(1, in.getDataStart(4000, &p, &n));
    EXPECT_EQ(2, in.getDataStart(1500, &p, &n)); // readable, but not in one block
    EXPECT_EQ(nullptr, p);
    ASSERT_EQ(0, in.getDataStart(1000, &p, &n));
    // The size returned is the whole readable run at the pointer, not the 1000 asked for.
    EXPECT_EQ(1024u, n);
    EXPECT_EQ(0, in.getDataCancel());
    // A cancelled reservation consumes nothing, so all 3000 bytes are still readable.
    EXPECT_EQ(3000u, in.GetDataSize());
    captured();
}

TEST_F(Buffers, AWaitWithoutAnswerTimesOutWithAnEmptyMask) {
    writeFile(path("in.bin"), pattern(8000));
    CaptureStdout();
    CDataInBuffering in(4096, 1024, 0);
    ASSERT_EQ(0, in.Open(path("in.bin").c_str(), false, false, nullptr));
    // The file is open and has data, but without RequestRead no event is set, so the 50 ms run
    // out.
    EXPECT_EQ(-1, in.WaitForRdComp(50, nullptr)); // no read was asked for
    const std::string text = captured();
    EXPECT_NE(
        std::string::npos,
        text.find(
            "virtual int CDataInBuffering::WaitForRdComp(DWORD, BOOL*): Failed to WaitEvents (00000000) 0\n"))
        << text;
}

TEST_F(Buffers, AMissingFileIsRefused) {
    CaptureStdout();
    CDataInBuffering in(4096, 1024, 0);
    EXPECT_EQ(-1, in.Open(path("none.bin").c_str(), false, false, nullptr));
    EXPECT_EQ(-1, in.Open(nullptr, false, false, nullptr));
    CDataOutBuffering out(4096, 1024, 0);
    EXPECT_EQ(-1, out.Open(path("no/such/folder.bin").c_str()));
    const std::string text = captured();
    // 0x00000002 is the Win32 code for a file that was not found.
    EXPECT_NE(std::string::npos, text.find("Failed: CreateFile() : [GetLastError]=0x00000002\n")) << text;
}

// ---------------------------------------------------------------- audio records

TEST(AudioRecords, AnEmptyRecordIs16BytesAndAFullOneUnpacksToTheSameAreas) {
    // The two areas together are 0x20000 bytes. Unpacking puts the metadata at offset 0 of the
    // work buffer and the audio right behind it, at 0x3000.
    std::vector<unsigned char> meta(0x3000), audio(0x1D000), record(0x20000);
    EXPECT_EQ(16u, PackAudioRecord(meta.data(), audio.data(), record.data(), 0x20000));
    EXPECT_EQ(16u, record[4]);
    // Layout used here: a count in byte 0, 8-byte descriptors from byte 16 with the length in
    // their bytes 6 and 7, low byte first, and the data from byte 256.
    meta[0] = 1;
    meta[16] = 0x51;
    meta[16 + 6] = 40; // a 40-byte packet, padded to 64
    for (int i = 0; i < 40; ++i)
        meta[256 + i] = static_cast<unsigned char>(i + 1);
    // Two blocks, with descriptors at 16 and 24 and data 6144 bytes apart, at 256 and 6400. The
    // length bytes C0 12 read as 0x12C0 = 4800.
    audio[0] = 2;
    for (int c = 0; c < 2; ++c) {
        audio[16 + 8 * c] = 0x11;
        audio[16 + 8 * c + 6] = 0xC0; // 4800 bytes
        audio[16 + 8 * c + 7] = 0x12;
        for (int i = 0; i < 4800; ++i)
            audio[256 + c * 6144 + i] = static_cast<unsigned char>(c * 100 + i);
    }
    const std::uint32_t length = PackAudioRecord(meta.data(), audio.data(), record.data(), 0x20000);
    // The parts are the 16-byte record header, 16 + 64 for the metadata and 16 + 2 * 5120 for the
    // audio, each 4800-byte block being padded to 5120: 10352 bytes in all.
    EXPECT_EQ(16u + (16 + 64) + (16 + 2 * 5120), length);
    // Filled with 0xEE so that bytes the unpacking should set to zero, but leaves alone, fail the
    // comparison.
    std::vector<unsigned char> work(0x40000, 0xEE);
    ASSERT_TRUE(UnpackAudioRecord(record.data(), length, work.data()));
    EXPECT_TRUE(std::equal(meta.begin(), meta.end(), work.begin()));
    // Stops at offset 0x1D000 of the work buffer. Both audio blocks lie well inside the compared
    // range, the second ending at audio offset 256 + 6144 + 4800 = 11200.
    EXPECT_TRUE(std::equal(audio.begin(), audio.begin() + 0x1D000 - 0x3000, work.begin() + 0x3000));
    record[8] = 0xFF; // a metadata length beyond the record
    EXPECT_FALSE(UnpackAudioRecord(record.data(), length, work.data()));
    audio[16 + 6] = 0xFF;
    audio[16 + 7] = 0xFF; // a block longer than its step
    // 0 signals refusal and can't be mistaken for an empty record, which is 16 bytes long.
    EXPECT_EQ(0u, PackAudioRecord(meta.data(), audio.data(), record.data(), 0x20000));
}

// ---------------------------------------------------------------- scripted card

class FakeVideo : public J4Avio::IJ4AvioVideo {
public:
    // Guards the offer log and the receive callback, which are written from the tasks' calls. The
    // tests set refuse before Start and read sent after Stop, and do so without the lock.
    std::mutex lock;
    std::vector<int> sent;   // first byte of every frame offered
    std::vector<int> refuse; // answers 0x83000004 at these offers (by offer number)
    int offers = 0;
    // Reported after every offer, refused ones included. It never shrinks by itself, so the card
    // always seems to have room for 16 frames.
    int rest = 16;
    bool deliver = false; // receive: a frame on each notification
    CALLBACKFUNC rxFunc = nullptr;
    PCALLBACKPARAM rxParam = nullptr;

    // Logs the frame before deciding on the answer, so a refused frame stands in sent as well and
    // its repetition shows as a second entry. Offer numbers start at 0. The first byte is enough
    // to tell frames apart because Playout::frames fills each one with its own number.
    J4_RESULT SetFrameMemoryData(unsigned char* data, int, int* restNum, int) override {
        std::lock_guard<std::mutex> g(lock);
        const int n = offers++;
        sent.push_back(data[0]);
        if (restNum)
            *restNum = rest;
        for (int r : refuse)
            if (r == n)
                return static_cast<J4_RESULT>(0x83000004);
        return 0;
    }
    J4_RESULT GetResourceInfo(_J4AvioResource* r) override {
        if (r)
            *r = _J4AvioResource{};
        return 0;
    }
    J4_RESULT ConfigVideoFormat(int, int, int) override { return 0; }
    J4_RESULT StartBasebandRx(CALLBACKFUNC f, PCALLBACKPARAM p, int& ticket, int, int, int, int, int,
                              int) override {
        std::lock_guard<std::mutex> g(lock);
        rxFunc = f;
        rxParam = p;
        ticket = 1;
        return 0;
    }
    J4_RESULT StopBasebandRx(int, int, int) override { return 0; }
    // No frame ever arrives: every call answers 0x9000000E with nothing left over. The stop test
    // relies on this silence.
    J4_RESULT GetRxData(int, RxDataInfo*, int*, int* restNum) override {
        if (restNum)
            *restNum = 0;
        return static_cast<J4_RESULT>(0x9000000E);
    }
    J4_RESULT StartBasebandTx(CALLBACKFUNC, PCALLBACKPARAM, CALLBACKFUNC, PCALLBACKPARAM, int, int) override {
        return 0;
    }
    J4_RESULT StopBasebandTx(int, int, int) override { return 0; }
    J4_RESULT ConfigFrameMemorySetting(int, int, int, int, int, int) override { return 0; }
    J4_RESULT SetScanFrameMemory(int, int) override { return 0; }
    J4_RESULT ConfigLOGOSetting(int, int, int, int, int, int) override { return 0; }
    J4_RESULT SetLOGOData(unsigned char*, int, int*, int) override { return 0; }
    J4_RESULT SetScanLOGO(int, int) override { return 0; }
    J4_RESULT SetMediaFrame(unsigned char*, int, int*, unsigned char*, unsigned char*) override { return 0; }
    J4_RESULT GetTimeCode(cmn::timecode*) override { return 0; }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }
    J4_RESULT ConfigBasebandFormat(int, int, int, int, int, int) override { return 0; }
    J4_RESULT ConfigRxMetaAudioMode(int, int) override { return 0; }
    J4_RESULT ConfigTxMetaAudioMode(int, int, int) override { return 0; }
    J4_RESULT ConfigVideoMode(VideoSetting*, int, int) override { return 0; }
    J4_RESULT ConfigResizeMode(int, int, int, int, int) override { return 0; }
    J4_RESULT SetFrame(unsigned char*, int, int, int*, int, int, unsigned char*, unsigned char*) override {
        return 0;
    }
    J4_RESULT SetMetaAudio(unsigned char*, unsigned char*, int, int, int*, int) override { return 0; }
};

class FakeVSync : public J4Avio::IJ4AvioVSync {
public:
    std::mutex lock;
    CALLBACKFUNC func = nullptr;
    PCALLBACKPARAM param = nullptr;
    J4_RESULT GetResourceInfo(_J4AvioResource*) override { return 0; }
    // A mode of 0 unregisters. From then on fire() returns false, which is how a test notices that
    // the playout has ended.
    J4_RESULT SetFsync(CALLBACKFUNC f, PCALLBACKPARAM p, int mode) override {
        std::lock_guard<std::mutex> g(lock);
        func = mode ? f : nullptr;
        param = mode ? p : nullptr;
        return 0;
    }
    // One first field; false while nobody is registered.
    bool fire() {
        // Held during the callback, so an unregistering SetFsync from another thread returns only
        // when no callback is running. The mutex is not recursive: a callback that called SetFsync
        // itself would deadlock.
        std::lock_guard<std::mutex> g(lock);
        if (!func)
            return false;
        // The registered parameter belongs to the task, so the field is set in a copy.
        CallBackParam copy = *param;
        copy.field = 1;
        func(&copy);
        return true;
    }
};

class Playout : public Buffers {
protected:
    // A file of n frames of 1024 bytes, frame i filled with the byte i.
    std::string frames(int n) {
        // One byte numbers the frame, so the numbers stay distinct up to 256 frames.
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string(1024, static_cast<char>(i));
        const std::string p = path("frames.bin");
        writeFile(p, s);
        return p;
    }
};

// Follows each offer by its number. Offers 0 to 2 carry frames 0 to 2, offer 3 is refused and
// offer 4 brings frame 3 again. Offer 17 then carries frame 16, is refused, and offer 18 repeats
// it. The last frame, 19, goes out with offer 21, which makes 22 offers for 20 frames.
TEST_F(Playout, ARefusedFrameIsSentAgainAtTheNextSyncAndNoneIsLost) {
    auto video = boost::make_shared<FakeVideo>();
    auto vsync = boost::make_shared<FakeVSync>();
    video->refuse = {3, 17};
    const std::string file = frames(30);
    CaptureStdout();
    {
        CBbOut task(video, vsync);
        task.SetDebugLevel(0);
        task.SetBbParam(16, 32, 0, 0, 0); // 16 x 32 x 2 = 1024 bytes a frame
        // The 20 is the target. The file holds 30 frames, so the playout ends by its target and
        // not by the end of the file.
        ASSERT_EQ(0, task.Init(file.c_str(), nullptr, 0, 20, 2, 8 * 1024, nullptr, nullptr, true));
        ASSERT_EQ(0, task.Start(-1, -1, false, 0));
        // The sync may not be registered yet when Start returns. The call that succeeds here also
        // sends the first sync.
        ASSERT_TRUE(waitFor([&] { return vsync->fire(); }));
        // Syncs until the playout ended by itself (it then unregisters).
        while (vsync->fire())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(0, task.Stop(-1, -1, false, 1000));
        // Counts accepted frames only, so the two refused offers are not in it.
        EXPECT_EQ(20, task.SentCount());
        EXPECT_LE(task.m_LargestBatch, 16);
        // More than one frame must go out per sync at least once; otherwise the upper limit of 16
        // would be met without any batching.
        EXPECT_GT(task.m_LargestBatch, 1);
    }
    captured();
    // Removes the two refused offers by their position. What remains must be frames 0 to 19, in
    // order and without gaps or doubles.
    std::vector<int> accepted;
    for (size_t i = 0; i < video->sent.size(); ++i)
        if (i != 3 && i != 17)
            accepted.push_back(video->sent[i]);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(i);
    EXPECT_EQ(expected, accepted);
    EXPECT_EQ(video->sent[3], video->sent[4]); // the refused frame came first again
    EXPECT_EQ(22u, video->sent.size());
}

// The missing sync shows only at Start: Init succeeds without it, Start answers 16, and Stop may
// still be called after the failed start and returns 0.
TEST_F(Playout, WithoutAVsyncTheStartFails) {
    auto video = boost::make_shared<FakeVideo>();
    const std::string file = frames(4);
    CaptureStdout();
    CBbOut task(video, boost::shared_ptr<J4Avio::IJ4AvioVSync>());
    task.SetBbParam(16, 32, 0, 0, 0);
    ASSERT_EQ(0, task.Init(file.c_str(), nullptr, 0, 0, 2, 8 * 1024, nullptr, nullptr, true));
    EXPECT_EQ(16, task.Start(-1, -1, false, 0));
    EXPECT_EQ(0, task.Stop(-1, -1, false, 1000));
    captured();
    EXPECT_TRUE(video->sent.empty());
}

// ---------------------------------------------------------------- stops on a silent card

class FakeCodec : public J4Avio::IJ4AvioCodec {
public:
    J4_RESULT GetResourceInfo(_J4AvioResource*) override { return 0; }
    J4_RESULT GetVideoInformation(VideoInformation*) override { return 0; }
    J4_RESULT InitialiseEncoder(CALLBACKFUNC, PCALLBACKPARAM, EncOption*, EncParam*, int, int*) override {
        return 0;
    }
    J4_RESULT StartEncode(CALLBACKFUNC, PCALLBACKPARAM, cmn::timecode&, EncStartOption*, int, int,
                          int) override {
        return 0;
    }
    J4_RESULT TerminateEncoder(int, int, int, int, int) override { return 0; }
    // Stands for an encoder that has started but produces nothing, so the encode task has no data
    // to write before it is stopped.
    J4_RESULT GetEs(unsigned char*, int*, int*, int* pending, EncEsInfo*, int) override {
        if (pending)
            *pending = 0;
        return static_cast<J4_RESULT>(0x90000010); // never a unit
    }
    J4_RESULT InitialiseDecoder(CALLBACKFUNC, PCALLBACKPARAM, int, int, int*) override { return 0; }
    J4_RESULT StartDecode(CALLBACKFUNC, PCALLBACKPARAM, int*, int, int, int) override { return 0; }
    J4_RESULT TerminateDecoder(int, int, int) override { return 0; }
    J4_RESULT SetEs(unsigned char*, int, int, int, int, int) override { return 0; }
    J4_RESULT StartBasebandRx(CALLBACKFUNC, PCALLBACKPARAM, int&, int, int, int, int, int, int) override {
        return 0;
    }
    J4_RESULT StopBasebandRx(int, int, int) override { return 0; }
    J4_RESULT ConfigRxMetaAudioMode(int, int) override { return 0; }
    J4_RESULT InitialiseBoard(int, int, int) override { return 0; }
    J4_RESULT ConfigVideoMode(VideoSetting*, int, int) override { return 0; }
    J4_RESULT GetRxData(int, RxDataInfo*, int*, int*) override { return 0; }
    J4_RESULT GetBoardStatus(BOARDSTATUSINFO*) override { return 0; }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }
    J4_RESULT GetTimeCode(cmn::timecode*) override { return 0; }
};

// Each task is stopped right after its start, while its fake card reports success for everything
// but hands over no data. Stop must still return 0 within its time limit and leave the task
// inactive.
TEST_F(Buffers, StopsEndTheTasksWhenTheCardDeliversNothing) {
    auto video = boost::make_shared<FakeVideo>();
    auto codec = boost::make_shared<FakeCodec>();
    // The baseband loop writes its test.wav in the current folder: the test's own, for the test's time.
    struct Cwd {
        // Saved when cwd is constructed, which is before the folder is changed below. The
        // destructor also runs when an ASSERT leaves the test early, and before the fixture's root
        // is destroyed, so that folder is no longer the current one by then.
        std::filesystem::path before = std::filesystem::current_path();
        ~Cwd() { std::filesystem::current_path(before); }
    } cwd;
    std::filesystem::current_path(root.root());
    CaptureStdout();
    {
        CRsIn capture(video);
        capture.SetBbParam(1920, 1080, 0, 0, 3, 0x1010);
        // 2073600 is 1920 x 1080, the size given to SetBbParam.
        ASSERT_EQ(0, capture.Init(path("rs.bin").c_str(), 0, 256, 0, 2, 4 * 2073600, nullptr, nullptr, true));
        ASSERT_EQ(0, capture.Start(-1, -1, false, 0));
        EXPECT_EQ(0, capture.Stop(-1, -1, false, 6000));
        EXPECT_FALSE(capture.IsTaskActive());
        EXPECT_EQ(0u, capture.Count());
    }
    {
        // The same fake serves as input and output of the loop.
        CBbInOut loop(video, video);
        loop.SetBbParam(64, 32, 0, 0, 3, 0);
        ASSERT_EQ(0, loop.Init(0, 0, 64 * 32 * 4 * 2, nullptr, nullptr, true));
        ASSERT_EQ(0, loop.Start(-1, -1, false, 0));
        EXPECT_EQ(0, loop.Stop(-1, -1, false, 1000));
        EXPECT_FALSE(loop.IsTaskActive());
    }
    {
        CEncProc encode(codec, 0);
        ASSERT_EQ(0, encode.Init(path("es.bin").c_str(), 0, 0, 0, nullptr, 0, 0, 0, 0, true));
        ASSERT_EQ(0, encode.Start(-1, -1, false, 0));
        EXPECT_EQ(0, encode.Stop(-1, -1, false, 1000));
        EXPECT_FALSE(encode.IsTaskActive());
        // The first Stop ended the task, so a second one answers 4 and not 0.
        EXPECT_EQ(4, encode.Stop(-1, -1, false, 1000)); // already ended
    }
    const std::string text = captured();
    // The counters in the traces confirm that no frame was received or sent.
    EXPECT_NE(std::string::npos, text.find("Target=0 Rx(10)=0 00000000")) << text;
    EXPECT_NE(std::string::npos, text.find("Target=0 Rx(10)=0 Cx=0 Tx(04)=0 Err=00000000")) << text;
    EXPECT_EQ("", readFile(path("rs.bin")));
    EXPECT_EQ("", readFile(path("es.bin")));
    EXPECT_EQ("", readFile(path("rs.bin.aud")));
    // The header is written even when no audio comes, so the file is 654 bytes long rather than
    // empty.
    EXPECT_EQ(654u, readFile(path("test.wav")).size()); // the header alone
}

// ---------------------------------------------------------------- encode timecode

TEST(EncodeTimecode, TheAddedCountIsTakenModuloADayOfItsMode) {
    // A day has 30 * 86400 = 2592000 frames in mode 0. Mode 0x11 skips 2 frame numbers a minute
    // except in every tenth minute, 108 an hour or 2592 a day, which leaves 2589408. The same
    // count of 2592000 therefore gives 0 in mode 0 but 2592 in mode 0x11. A frame of -1 marks that
    // no timecode is added.
    struct Case {
        long long frames;
        int tcmode;
        int frame;
        bool drop;
    } cases[] = {
        {-1, 0, -1, false}, // none added
        {0, 0, 0, false},   //
        {30LL * 86400 - 1, 0, 30 * 86400 - 1, false},
        {30LL * 86400, 0, 0, false}, // a whole day at 30 frames
        {30LL * 86400 * 3 + 7, 0, 7, false},
        {2589408, 0x11, 0, true}, // a day of 29.97 drop frame
        {2589408 + 12, 0x11, 12, true},
        {30LL * 86400, 0x11, 30 * 86400 - 2589408, true},
    };
    for (const Case& c : cases) {
        const cmn::timecode tc = EncAddTimecode(c.frames, c.tcmode);
        EXPECT_EQ(c.frame, tc.frame) << c.frames << " " << c.tcmode;
        // The drop flag is compared only when there is a timecode to add.
        if (c.frame >= 0) {
            EXPECT_EQ(c.drop, tc.mode.get_drop()) << c.frames;
        }
    }
}

// ---------------------------------------------------------------- decode task

struct SniffCase {
    const char* name;
    std::string head;
    int codec;
    int result;
    int type;
};

class Sniff : public Buffers, public testing::WithParamInterface<SniffCase> {};

TEST_P(Sniff, TheStreamsFirstBytesChooseTheCodec) {
    // A head under four bytes is written without padding, since padding would make it long enough
    // to be examined.
    const SniffCase& c = GetParam();
    // Padded, so that the looping reader fills its blocks in few reads.
    writeFile(path("es.bin"), c.head.size() < 4 ? c.head : c.head + std::string(65536, 'p'));
    CaptureStdout();
    CDecProc dec(0, 0);
    EXPECT_EQ(c.result, dec.Init(path("es.bin").c_str(), nullptr, 0, c.codec, 2, 0x100000, true));
    if (c.result == 0) {
        EXPECT_EQ(c.type, dec.CodecType());
    }
    captured();
}

// ExplicitAvc has the same first four bytes as Mpeg2 but yields type 0, so a named codec outranks
// the content, and ExplicitMpeg2 is accepted with bytes that look like neither stream. The strings
// are built with their lengths because they contain zero bytes, at which a plain C string would
// end.
INSTANTIATE_TEST_SUITE_P(
    Streams, Sniff,
    testing::Values(SniffCase{"Mpeg2", std::string("\0\0\1\xB3rest", 8), -1, 0, 1},
                    SniffCase{"Avc", std::string("\0\0\0\1\x09\x10", 6), -1, 0, 0},
                    SniffCase{"ExplicitAvc", std::string("\0\0\1\xB3", 4), 0, 0, 0},
                    SniffCase{"ExplicitMpeg2", std::string("abcd", 4), 1, 0, 1},
                    SniffCase{"ShorterThanFourBytes", std::string("\0\0\1", 3), -1, 4, 0}),
    [](const testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.name); });

} // namespace
