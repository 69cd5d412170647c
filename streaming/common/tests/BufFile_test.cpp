// Buffered file writer: buffering, copies, numbered continuation files, the name query and the
// navigation fix-up of finished files.
#include "StreamingTestSupport.h"

#include <streaming_common/BufFile.h>

#include <mediacodec/auxinfo.h>

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using testing_support::TempRoot;
namespace fs = std::filesystem;

class BufFileTest : public TempRoot {
protected:
    std::string path(const std::string& name) { return (tempRoot.root() / name).string(); }
};

TEST_F(BufFileTest, ConfirmedBytesWaitInTheBufferCopiedOnesGoStraightThrough) {
    bufstream_tt* bs = BufFile::openFileBufWrite(path("a.bin").c_str(), 16, nullptr);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->chunksize(bs), 16u);
    EXPECT_EQ(bs->request(bs, 17), nullptr) << "larger than the buffer";
    uint8_t* p = bs->request(bs, 4);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abcd", 4);
    EXPECT_EQ(bs->confirm(bs, 4), 4u);
    EXPECT_EQ(bs->usable_bytes(bs), 12u);
    EXPECT_EQ(BufFile::flushBuf(bs), 0);
    EXPECT_EQ(fs::file_size(path("a.bin")), 0u) << "still pending";
    uint8_t more[3] = {'x', 'y', 'z'};
    EXPECT_EQ(bs->copybytes(bs, more, 3), 3u);
    EXPECT_EQ(BufFile::flushBuf(bs), 0);
    EXPECT_EQ(fs::file_size(path("a.bin")), 7u);
    uint64_t count = 0;
    bs->auxinfo(bs, 0, mc::AUX_BYTECOUNT, &count, 8);
    EXPECT_EQ(count, 7u);
    // A request that does not fit behind the pending bytes writes them first.
    p = bs->request(bs, 10);
    std::memcpy(p, "0123456789", 10);
    bs->confirm(bs, 10);
    p = bs->request(bs, 10);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "ABCDEFGHIJ", 10);
    bs->confirm(bs, 10);
    BufFile::closeFileBuf(bs, 0);
    const auto bytes = stest::readBytes(path("a.bin"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdxyz0123456789ABCDEFGHIJ");
}

TEST_F(BufFileTest, SplitsNumberTheContinuationFiles) {
    const struct {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {{"a.mp4", "a001.mp4", "a002.mp4"},
                 {"rec", "rec001", "rec002"},
                 {"v.1.f4v", "v.1001.f4v", "v.1002.f4v"},
                 {"d.x/rec", "d.x/rec001", "d.x/rec002"}};
    std::filesystem::create_directories(tempRoot.root() / "d.x");
    for (const auto& c : cases) {
        bufstream_tt* bs = BufFile::openFileBufWrite(path(c.name).c_str(), 64, nullptr);
        ASSERT_NE(bs, nullptr);
        uint8_t byte = '1';
        bs->copybytes(bs, &byte, 1);
        EXPECT_EQ(bs->split(bs), 0);
        byte = '2';
        bs->copybytes(bs, &byte, 1);
        EXPECT_EQ(bs->auxinfo(bs, 0, mc::AUX_SPLIT, nullptr, 0), 0u);
        uint32_t splits = 0;
        bs->auxinfo(bs, 0, mc::AUX_SPLIT_COUNT, &splits, 4);
        EXPECT_EQ(splits, 2u);
        char name[2048];
        ASSERT_EQ(bs->auxinfo(bs, 0, mc::AUX_FILENAME, name, sizeof name), 0u);
        EXPECT_EQ(std::string(name), path(c.second));
        uint64_t count = 9;
        bs->auxinfo(bs, 0, mc::AUX_BYTECOUNT, &count, 8);
        EXPECT_EQ(count, 0u) << "the count starts again in each file";
        byte = '3';
        bs->copybytes(bs, &byte, 1);
        BufFile::closeFileBuf(bs, 0);
        EXPECT_EQ(stest::readBytes(path(c.name)), std::vector<uint8_t>{'1'}) << c.name;
        EXPECT_EQ(stest::readBytes(path(c.first)), std::vector<uint8_t>{'2'}) << c.name;
        EXPECT_EQ(stest::readBytes(path(c.second)), std::vector<uint8_t>{'3'}) << c.name;
    }
}

TEST_F(BufFileTest, NameQueryNeedsRoomForTheName) {
    const std::string name = path("n.mp4");
    bufstream_tt* bs = BufFile::openFileBufWrite(name.c_str(), 64, nullptr);
    ASSERT_NE(bs, nullptr);
    std::vector<char> buf(name.size() + 1, 'x');
    EXPECT_EQ(bs->auxinfo(bs, 0, mc::AUX_FILENAME, buf.data(), uint32_t(name.size())), 0xFFFFFFFFu);
    EXPECT_EQ(bs->auxinfo(bs, 0, mc::AUX_FILENAME, nullptr, 2048), 0xFFFFFFFFu);
    EXPECT_EQ(bs->auxinfo(bs, 0, mc::AUX_FILENAME, buf.data(), uint32_t(buf.size())), 0u);
    EXPECT_EQ(std::string(buf.data()), name);
    bs->free(bs); // free without done ends the file too
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(BufFile::openFileBufWrite((tempRoot.root() / "missing/x.mp4").c_str(), 64, nullptr), nullptr);
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Three navigation units in one file (sectors 0, 2, 5; 0.5 s each; units 0 and 2 hold video).
TEST_F(BufFileTest, NavigationPacksAreFixedUpWhenDone) {
    const std::string name = path("dvd.vob");
    bufstream_tt* bs = BufFile::openFileBufWrite(name.c_str(), 4096, nullptr);
    ASSERT_NE(bs, nullptr);
    std::vector<uint8_t> zero(6 * 2048, 0);
    bs->copybytes(bs, zero.data(), uint32_t(zero.size()));
    uint32_t unit[3];
    unit[0] = 0, unit[1] = 45000, unit[2] = 1;
    bs->auxinfo(bs, 0, mc::AUX_NAV_UNIT, unit, 12); // ignored: navigation is off
    bs->auxinfo(bs, 0, mc::AUX_NAV_ON, nullptr, 0);
    const uint32_t units[3][3] = {{0, 45000, 1}, {2, 45000, 0}, {5, 45000, 1}};
    for (const auto& u : units) {
        std::memcpy(unit, u, sizeof unit);
        bs->auxinfo(bs, 0, mc::AUX_NAV_UNIT, unit, 12);
    }
    uint32_t end = 0x12345678;
    bs->auxinfo(bs, 0, mc::AUX_NAV_VIDEO_END, &end, 4);
    const uint32_t table = bs->auxinfo(bs, 0, mc::AUX_NAV_AUDIO_TABLE, nullptr, 0);
    EXPECT_EQ(table, 0u);
    for (int32_t v : {5, -3, 0x9000}) {
        uint32_t entry[2] = {table, static_cast<uint32_t>(v)};
        bs->auxinfo(bs, 0, mc::AUX_NAV_AUDIO_ENTRY, entry, 8);
    }
    BufFile::closeFileBuf(bs, 0);
    const auto f = stest::readBytes(name);
    ASSERT_EQ(f.size(), zero.size());
    for (size_t sector : {0, 2, 5})
        EXPECT_EQ(be32(f, sector * 2048 + 1079), 0x12345678u) << sector;
    // Unit 0: next unit 2 sectors on (no video), next video none (unit 1 has none).
    EXPECT_EQ(be32(f, 1345), 2u);
    EXPECT_EQ(be32(f, 1265), 0xBFFFFFFFu);
    EXPECT_EQ(be32(f, 1349), 0x3FFFFFFFu) << "the first unit has no previous";
    EXPECT_EQ(be32(f, 1341), 0x80000000u) << "0.5 s on: unit 0 itself";
    EXPECT_EQ(be32(f, 1337), 2u) << "1 s on: unit 1";
    EXPECT_EQ(be32(f, 1333), 0x80000005u) << "1.5 s on: unit 2, which holds video";
    EXPECT_EQ(be32(f, 1329), 0x3FFFFFFFu) << "2 s: the range ends first";
    // Unit 1: next unit 3 sectors on with video; previous 2 sectors back with video.
    EXPECT_EQ(be32(f, 2 * 2048 + 1345), 0x80000003u);
    EXPECT_EQ(be32(f, 2 * 2048 + 1265), 0x80000003u);
    EXPECT_EQ(be32(f, 2 * 2048 + 1349), 0x80000002u);
    EXPECT_EQ(be32(f, 2 * 2048 + 1429), 0x80000002u);
    // Unit 2 is the last: no next.
    EXPECT_EQ(be32(f, 5 * 2048 + 1345), 0x3FFFFFFFu);
    // Audio synchronisation: 5, then -3 (bit 15 and 3), then 0x9000 out of range (0x7FFF).
    EXPECT_EQ(f[1433] << 8 | f[1434], 5);
    EXPECT_EQ(f[2 * 2048 + 1433] << 8 | f[2 * 2048 + 1434], 0x8003);
    EXPECT_EQ(f[5 * 2048 + 1433] << 8 | f[5 * 2048 + 1434], 0x7FFF);
}

TEST_F(BufFileTest, NavigationFixUpCanBeSkipped) {
    const std::string name = path("skip.vob");
    bufstream_tt* bs = BufFile::openFileBufWrite(name.c_str(), 4096, nullptr);
    std::vector<uint8_t> zero(2048, 0);
    bs->copybytes(bs, zero.data(), 2048);
    bs->auxinfo(bs, 0, mc::AUX_NAV_ON, nullptr, 0);
    uint32_t unit[3] = {0, 45000, 1};
    bs->auxinfo(bs, 0, mc::AUX_NAV_UNIT, unit, 12);
    bs->auxinfo(bs, 0, mc::AUX_NAV_SKIP, nullptr, 0);
    BufFile::closeFileBuf(bs, 0);
    EXPECT_EQ(stest::readBytes(name), zero);
}

} // namespace
