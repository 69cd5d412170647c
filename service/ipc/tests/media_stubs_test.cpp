// The media worker's metadata reply on the back-end's generated discoverer callback adapter: the video
// and audio item lists are read only as far as their blocks hold, whatever the counts beside them
// announce (a count beyond them is logged), a count of 0 or less reads no item, and the items are the
// target's own once the call returns (the payload is freed right after it).
#include "MediaDiscovererServiceCallBackAdapter.h"
#include "ptc_catalogue.h"

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
Bytes int32Item(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {0xd2, static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
            static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
}
Bytes int64Item(int64_t v) {
    Bytes out = {0xd3};
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i)));
    return out;
}
// A wide string as it travels: its UTF-8 bytes and the terminating zero in a raw.
Bytes text(const std::string& s) {
    Bytes out;
    const size_t n = s.size() + 1;
    if (n < 32) {
        out.push_back(static_cast<unsigned char>(0xa0 | n));
    } else {
        out = {0xda, static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
    }
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
    return out;
}
Bytes raw(const Bytes& body) {
    Bytes out = {0xda, static_cast<unsigned char>(body.size() >> 8), static_cast<unsigned char>(body.size())};
    append(out, body);
    return out;
}

Bytes videoItem(int width) {
    Bytes v = text("video/x-h264");
    append(v, text("H.264"));
    for (int32_t x : {width, 720, 24, 30000, 1001, 1, 1})
        append(v, int32Item(x));
    v.push_back(0xc2);
    append(v, int32Item(8000000));
    append(v, int32Item(0));
    v.push_back(0xc3);
    return v;
}
Bytes audioItem(int channels) {
    Bytes a = text("audio/mpeg");
    append(a, text("AAC"));
    for (int32_t x : {channels, 48000, 16, 128000, 192000})
        append(a, int32Item(x));
    return a;
}

Bytes metaPayload(const Bytes& videoBlock, int32_t videoCount, const Bytes& audioBlock, int32_t audioCount) {
    Bytes p = int32Item(0);
    append(p, int32Item(0));
    append(p, text("QuickTime"));
    append(p, text("MP4"));
    p.push_back(0x00);
    p.push_back(0x01);
    append(p, int64Item(90000));
    append(p, raw(videoBlock));
    append(p, int32Item(static_cast<int32_t>(videoBlock.size())));
    append(p, int32Item(videoCount));
    append(p, raw(audioBlock));
    append(p, int32Item(static_cast<int32_t>(audioBlock.size())));
    append(p, int32Item(audioCount));
    return p;
}

struct MetaTarget : IMediaDiscovererServiceCallBack {
    std::vector<MediaServiceDefine::_tagMediaMetaInfo> got;
    void setDiscovererClientID(int) override {}
    void initializeDiscovererCallBack(int) override {}
    void openDiscovererCallBack(int) override {}
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) override { got.push_back(meta); }
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo) override {}
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}
};

struct MetaCase {
    const char* name;
    int videoItems; // in the block
    int32_t videoCount;
    int audioItems;
    int32_t audioCount;
    size_t videoRead;
    size_t audioRead;
    bool logged; // a count that differs from what its block holds
};

class MetadataLists : public ::testing::TestWithParam<MetaCase> {
protected:
    void SetUp() override { INIT_LOGGING(L"svcipc_tests"); }
    void TearDown() override { ILogManager::clearUp(); }
    // The log files go under this root, not the host's.
    testing_support::TempRootGuard tempRoot;
};

TEST_P(MetadataLists, AreReadOnlyAsFarAsTheirBlocksHold) {
    const MetaCase& c = GetParam();
    Bytes video, audio;
    for (int i = 0; i < c.videoItems; ++i)
        append(video, videoItem(1280 + i));
    for (int i = 0; i < c.audioItems; ++i)
        append(audio, audioItem(2 + i));
    const Bytes payload = metaPayload(video, c.videoCount, audio, c.audioCount);

    MetaTarget target;
    MediaDiscovererServiceCallBackAdapter adapter(52);
    adapter.setTarget(static_cast<IMediaDiscovererServiceCallBack*>(&target));
    LogCapture log;
    {
        // The payload lives only for the call, as a received frame's does.
        auto* bytes = new unsigned char[payload.size()];
        std::memcpy(bytes, payload.data(), payload.size());
        PTC::Event event(52, PtcCatalogue::IMediaDiscovererServiceCallBack_getMetaDataCallBack, bytes,
                         static_cast<long>(payload.size()), true, false);
        adapter.receive(&event);
        std::memset(bytes, 0xee, payload.size());
        delete[] bytes;
    }
    ASSERT_EQ(target.got.size(), 1u);
    const MediaServiceDefine::_tagMediaMetaInfo& m = target.got[0];
    ASSERT_EQ(m.video.size(), c.videoRead);
    ASSERT_EQ(m.audio.size(), c.audioRead);
    for (size_t i = 0; i < m.video.size(); ++i) {
        EXPECT_EQ(m.video[i].width, static_cast<int>(1280 + i));
        EXPECT_EQ(m.video[i].type, L"H.264");
        EXPECT_FALSE(m.video[i].is_interlaced);
    }
    for (size_t i = 0; i < m.audio.size(); ++i) {
        EXPECT_EQ(m.audio[i].channels, static_cast<int>(2 + i));
        EXPECT_EQ(m.audio[i].mime_type, L"audio/mpeg");
    }
    EXPECT_EQ(m.containerDetail, L"MP4");
    EXPECT_EQ(m.length, 90000);
    EXPECT_EQ(c.logged, log.contains("records announced")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Counts, MetadataLists,
                         ::testing::Values(MetaCase{"AsAnnounced", 1, 1, 2, 2, 1, 2, false},
                                           MetaCase{"NoVideo", 0, 0, 1, 1, 0, 1, false},
                                           MetaCase{"NegativeCountsReadNothing", 1, -1, 1, -5, 0, 0, true},
                                           MetaCase{"VideoCountBeyondItsBlock", 1, 3, 1, 1, 1, 1, true},
                                           MetaCase{"AudioCountBeyondAnEmptyBlock", 1, 1, 0, 4, 1, 0, true},
                                           MetaCase{"FewerThanTheBlockHolds", 2, 1, 2, 1, 1, 1, true}),
                         [](const ::testing::TestParamInfo<MetaCase>& i) {
                             return std::string(i.param.name);
                         });

// A block that ends inside an item: the whole items before it are kept, the cut one is not.
TEST_F(MetadataLists, AnItemCutShortIsLeftOut) {
    Bytes video = videoItem(1920);
    Bytes second = videoItem(640);
    second.resize(second.size() - 3);
    append(video, second);
    const Bytes payload = metaPayload(video, 2, audioItem(2), 1);
    MetaTarget target;
    MediaDiscovererServiceCallBackAdapter adapter(52);
    adapter.setTarget(static_cast<IMediaDiscovererServiceCallBack*>(&target));
    LogCapture log;
    auto* bytes = new unsigned char[payload.size()];
    std::memcpy(bytes, payload.data(), payload.size());
    PTC::Event event(52, PtcCatalogue::IMediaDiscovererServiceCallBack_getMetaDataCallBack, bytes,
                     static_cast<long>(payload.size()), true, false);
    adapter.receive(&event);
    delete[] bytes;
    ASSERT_EQ(target.got.size(), 1u);
    ASSERT_EQ(target.got[0].video.size(), 1u);
    EXPECT_EQ(target.got[0].video[0].width, 1920);
    EXPECT_EQ(target.got[0].audio.size(), 1u);
    EXPECT_TRUE(log.contains("records announced"));
}

} // namespace
