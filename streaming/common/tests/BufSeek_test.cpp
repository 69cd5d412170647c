// Seek wrapper: an MP4 streamed the way a muxer writes it (first atom, data, header last; the data
// atom's size patched afterwards) comes out with its header right after the first atom, checked by an
// independent box walker and by ffmpeg decoding the same frames as from the original.
#include "StreamingTestSupport.h"

#include <streaming_common/BufFile.h>
#include <streaming_common/BufSeek.h>

#include <mediacodec/auxinfo.h>

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using testing_support::TempRoot;
namespace fs = std::filesystem;

struct Source {
    const char* name;
    const char* file;
};

class BufSeekMp4 : public TempRoot, public ::testing::WithParamInterface<Source> {
protected:
    fs::path dir() { return tempRoot.root(); }

    // Splits the source into the muxer's stream and its atom record.
    void prepare(const std::string& source) {
        int status = -1;
        stest::py("mp4tool.py", "prepare " + stest::quote(source) + " " + stest::quote(dir().string()),
                  &status);
        ASSERT_EQ(status, 0);
        stream = stest::readBytes(dir() / "stream.bin");
        std::istringstream in(stest::readFile(dir() / "atoms.txt"));
        in >> atoms.first.offset >> atoms.first.size >> atoms.moved.offset >> atoms.moved.size >>
            atoms.data.offset >> atoms.data.size;
        ASSERT_EQ(atoms.first.size + atoms.data.size + atoms.moved.size, stream.size());
    }

    // Writes the stream as a muxer would: the first atom copied, the data atom through requests with
    // its size left zero and patched later, the header through requests (still buffered at the close).
    void writeThrough(const std::string& target, int abort) {
        bufstream_tt* file = BufFile::openFileBufWrite(target.c_str(), 0x10000, nullptr);
        ASSERT_NE(file, nullptr);
        bufstream_tt* bs = BufSeek::bSeekOpenFileBuf(file, nullptr);
        ASSERT_NE(bs, nullptr);
        std::vector<uint8_t> bytes = stream;
        uint8_t realSize[4];
        std::memcpy(realSize, &bytes[atoms.data.offset], 4);
        std::memset(&bytes[atoms.data.offset], 0, 4);
        ASSERT_EQ(bs->copybytes(bs, bytes.data(), uint32_t(atoms.first.size)), atoms.first.size);
        size_t at = atoms.first.size;
        uint32_t piece = 1;
        while (at < bytes.size()) {
            const uint32_t n = uint32_t(std::min<size_t>(piece, bytes.size() - at));
            uint8_t* p = bs->request(bs, n);
            ASSERT_NE(p, nullptr);
            std::memcpy(p, &bytes[at], n);
            ASSERT_EQ(bs->confirm(bs, n), n);
            at += n;
            piece = piece * 7 % 0xFFFF + 1;
        }
        mc::PatchRecord patch{atoms.data.offset, realSize, 4};
        bs->auxinfo(bs, 0, mc::AUX_PATCH, &patch, sizeof patch);
        mc::PatchRecord odd{0, realSize, 4};
        bs->auxinfo(bs, 0, mc::AUX_PATCH, &odd, 19); // not a patch record: ignored
        mc::AtomRecord rec = atoms;
        bs->auxinfo(bs, 0, mc::AUX_ATOMS, &rec, sizeof rec);
        // The muxer's close order: the wrapper first, then the file writer.
        BufSeek::bSeekCloseFileBuf(bs, abort);
        BufFile::closeFileBuf(file, 0);
    }

    std::string framemd5(const std::string& file) {
        std::string out = stest::run(std::string(FFMPEG) + " -nostdin -loglevel error -i " +
                                     stest::quote(file) + " -map 0:v -f framemd5 -");
        // Keep the frame lines only (the header names the input).
        std::string frames;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                frames += line + "\n";
        return frames;
    }

    std::vector<uint8_t> stream;
    mc::AtomRecord atoms{};
};

TEST_P(BufSeekMp4, HeaderMovesBeforeTheDataAndTheFramesDecodeAsBefore) {
    const std::string source = std::string(TEST_DATA) + "/" + GetParam().file;
    ASSERT_NO_FATAL_FAILURE(prepare(source));
    const std::string target = (dir() / "out.mp4").string();
    ASSERT_NO_FATAL_FAILURE(writeThrough(target, 0));
    EXPECT_EQ(fs::file_size(target), stream.size());
    EXPECT_EQ(stest::trim(stest::py("mp4tool.py", "walk " + stest::quote(target))), "ftyp moov mdat");
    const std::string expected = framemd5(source);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(framemd5(target), expected);
}

TEST_P(BufSeekMp4, AbortedCloseWritesNoPatchButStillMovesTheHeader) {
    const std::string source = std::string(TEST_DATA) + "/" + GetParam().file;
    ASSERT_NO_FATAL_FAILURE(prepare(source));
    const std::string target = (dir() / "aborted.mp4").string();
    ASSERT_NO_FATAL_FAILURE(writeThrough(target, 1));
    const auto out = stest::readBytes(target);
    ASSERT_EQ(out.size(), stream.size());
    // The data atom now follows the header; its size field was never patched.
    const size_t mdat = atoms.first.size + atoms.moved.size;
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + mdat, out.begin() + mdat + 4), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(std::string(out.begin() + mdat + 4, out.begin() + mdat + 8), "mdat");
    EXPECT_EQ(std::string(out.begin() + atoms.first.size + 4, out.begin() + atoms.first.size + 8), "moov");
}

INSTANTIATE_TEST_SUITE_P(Sources, BufSeekMp4,
                         ::testing::Values(Source{"DataOverSeveralBlocks", "big.mp4"},
                                           Source{"HeaderInsideTheFirstMiB", "mid.mp4"},
                                           Source{"AtomsUnder5120Bytes", "small.mp4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BufSeekSources, TheThreeSizesAreWhatTheyStandFor) {
    EXPECT_GT(fs::file_size(std::string(TEST_DATA) + "/big.mp4"), 3u * BufSeek::kMoveBlock);
    EXPECT_LT(fs::file_size(std::string(TEST_DATA) + "/mid.mp4"), BufSeek::kMoveBlock);
    EXPECT_GT(fs::file_size(std::string(TEST_DATA) + "/mid.mp4"), 5120u);
    EXPECT_LE(fs::file_size(std::string(TEST_DATA) + "/small.mp4"), 5120u);
}

class BufSeekOpen : public TempRoot {};

TEST_F(BufSeekOpen, NeedsAWriterThatNamesItsFile) {
    EXPECT_EQ(BufSeek::bSeekOpenFileBuf(nullptr, nullptr), nullptr);
    bufstream_tt nameless{};
    nameless.auxinfo = [](bufstream_tt*, uint32_t, uint32_t, void*, uint32_t) -> uint32_t {
        return 0xFFFFFFFFu;
    };
    EXPECT_EQ(BufSeek::bSeekOpenFileBuf(&nameless, nullptr), nullptr);
    // Other aux info goes through to the writer; the wrapper answers 0 whatever the writer says.
    const std::string name = (tempRoot.root() / "w.bin").string();
    bufstream_tt* file = BufFile::openFileBufWrite(name.c_str(), 64, nullptr);
    bufstream_tt* bs = BufSeek::bSeekOpenFileBuf(file, nullptr);
    ASSERT_NE(bs, nullptr);
    uint8_t b = 1;
    bs->copybytes(bs, &b, 1);
    uint64_t count = 0;
    EXPECT_EQ(bs->auxinfo(bs, 0, mc::AUX_BYTECOUNT, &count, 8), 0u);
    EXPECT_EQ(count, 1u);
    char small[2];
    EXPECT_EQ(bs->auxinfo(bs, 0, mc::AUX_FILENAME, small, 2), 0u);
    BufSeek::bSeekCloseFileBuf(bs, 0);
    BufFile::closeFileBuf(file, 0);
    EXPECT_EQ(stest::readBytes(name), std::vector<uint8_t>{1});
}

} // namespace
