// Seeded mutations of every fixture through the demuxers: flipped bytes, overwritten size fields and
// cut files, each opened, described, demuxed to the end, seeked and demuxed again. A damaged file may
// fail any step; none may crash, hang or allocate what its bytes do not justify (the sanitizer build
// caps single allocations at 64 MiB).
#include <fixtures/media/MediaSupport.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace mediatest;

struct FuzzCase {
    const char* name;
    Family family;
    const char* file;
};

const FuzzCase fuzzCases[] = {
    {"H264AacMp4", Family::Mp4, "h264aac.mp4"}, {"Mpeg4AacMp4", Family::Mp4, "mpeg4aac.mp4"},
    {"TwosMov", Family::Mp4, "twos.mov"},       {"Mpeg2Ac3Ts", Family::Mp2, "mpeg2ac3.ts"},
    {"Mpeg2PcmMxf", Family::Mxf, "mpeg2pcm.mxf"},
};

constexpr int Iterations = 64;

std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, std::mt19937& random) {
    const int kind = int(random() % 4);
    const size_t head = std::min<size_t>(bytes.size(), 65536); // the headers and indexes live near the start
    if (kind == 0 || kind == 3) {
        const int flips = 1 + int(random() % 32);
        for (int i = 0; i < flips; ++i)
            bytes[random() % (i % 2 ? bytes.size() : head)] ^= uint8_t(1 + random() % 255);
    }
    if (kind == 1) {
        // A size or count field made huge.
        const int fields = 1 + int(random() % 8);
        for (int i = 0; i < fields; ++i) {
            const size_t at = random() % (head - 4);
            const uint8_t fill = random() % 2 ? 0xFF : 0x7F;
            std::fill(bytes.begin() + long(at), bytes.begin() + long(at) + 4, fill);
        }
    }
    if (kind == 2 || kind == 3)
        bytes.resize(random() % bytes.size());
    return bytes;
}

class DemuxFuzz : public testing_support::TempRoot, public ::testing::WithParamInterface<FuzzCase> {};

TEST_P(DemuxFuzz, MutatedFilesNeverCrash) {
    const std::vector<uint8_t> original = readFile(Fixtures + "/" + GetParam().file);
    ASSERT_FALSE(original.empty());
    std::mt19937 random(1978);
    const std::string path = (tempRoot.root() / "tmp" / "mutated").string();
    int opened = 0;
    for (int iteration = 0; iteration < Iterations; ++iteration) {
        const std::vector<uint8_t> bytes = mutate(original, random);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        AnyDemuxer d(GetParam().family);
        if (d.open(path) != 0)
            continue;
        ++opened;
        std::vector<int> ids;
        for (size_t i = 0; i < d.streams.size() && i < 32; ++i)
            ids.push_back(int(i));
        std::vector<std::unique_ptr<Collector>> out;
        if (ids.empty() || d.prepare(ids, out) != 0)
            continue;
        for (auto& c : out)
            c->keep = false;
        d.pushAll(5000);
        if (d.streams[0].video.avg_time_per_frame > 0 && d.seekNs(1000000000) >= 0)
            d.pushAll(200);
    }
    // The mutations leave enough files readable that the later steps run too.
    EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DemuxFuzz, ::testing::ValuesIn(fuzzCases),
                         [](const ::testing::TestParamInfo<FuzzCase>& i) { return std::string(i.param.name); });

} // namespace
