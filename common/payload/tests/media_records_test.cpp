// The media records' wire forms read back by Python's msgpack, and their copies.
#include <payload/MediaPlayDefine.h>
#include <payload/MediaServiceDefine.h>
#include <ptc_records_MediaPlayDefine.h>
#include <ptc_records_MediaServiceDefine.h>

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

class MediaRecordsPython : public testing_support::TempRoot {
protected:
    // Packs with fill, then prints what Python's msgpack (raw=True) decodes from the bytes, passed
    // through expr (the decoded values are bound to v).
    std::string decode(const std::function<void(simplebuffer*)>& fill, const std::string& expr = "v") {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        fill(&b);
        const auto bin = tempRoot.root() / "bytes.bin";
        tempRoot.writeFile(bin, std::string(reinterpret_cast<const char*>(b.data), b.size));
        CSimpleBuffer::simplebuffer_destroy(&b);
        const auto script = tempRoot.root() / "read.py";
        tempRoot.writeFile(script,
                           "import io, msgpack\nd = open('" + bin.string() +
                               "', 'rb').read()\nv = list(msgpack.Unpacker(io.BytesIO(d), raw=True))\n"
                               "print(" +
                               expr + ")\n");
        std::string out;
        FILE* p = popen(("/usr/bin/python3 '" + script.string() + "' 2>&1").c_str(), "r");
        char buf[512];
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        if (p)
            pclose(p);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

MediaServiceDefine::_tagVideoMetaInfo sampleVideo() {
    MediaServiceDefine::_tagVideoMetaInfo v;
    v.mime_type = L"video/x-h264";
    v.type = L"H.264";
    v.width = 1920;
    v.height = 1080;
    v.depth = 24;
    v.framerate_num = 30000;
    v.framerate_denom = 1001;
    v.par_num = 1;
    v.par_denom = 1;
    v.is_interlaced = true;
    v.bitrate = 8000000;
    v.max_bitrate = 12000000;
    v.is_image = true;
    return v;
}

} // namespace

TEST_F(MediaRecordsPython, OpenRequestIsTwoIntegersThenPathNameAndThumbnail) {
    MediaPlayDefine::_tagMediaPlayFileType def;
    EXPECT_EQ(decode([&](simplebuffer* b) { ptc_pack_MediaPlayDefine__tagMediaPlayFileType_wire(b, def); }),
              "[-1, 0, b'\\x00', b'\\x00', b'\\x00']");
    MediaPlayDefine::_tagMediaPlayFileType r;
    r.iClientID = 7;
    r.emType = MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING;
    r.wstrFilePath = L"/d/MXF/Show/Show.mxf";
    r.wstrName = L"Show.mxf";
    r.wstrThumbnailPath = L"/d/MXF/Show/thumbnail.bmp";
    EXPECT_EQ(decode([&](simplebuffer* b) { ptc_pack_MediaPlayDefine__tagMediaPlayFileType_wire(b, r); }),
              "[7, 3, b'/d/MXF/Show/Show.mxf\\x00', b'Show.mxf\\x00', b'/d/MXF/Show/thumbnail.bmp\\x00']");
}

TEST_F(MediaRecordsPython, VideoStreamHasThirteenFieldsWithFlagsAtTenAndThirteen) {
    const MediaServiceDefine::_tagVideoMetaInfo v = sampleVideo();
    const MediaServiceDefine::_tagVideoMetaInfo copy = v;
    const std::string kinds = "([type(x).__name__ for x in v], v)";
    const std::string expected =
        "(['bytes', 'bytes', 'int', 'int', 'int', 'int', 'int', 'int', 'int', 'bool', "
        "'int', 'int', 'bool'], [b'video/x-h264\\x00', b'H.264\\x00', 1920, 1080, 24, "
        "30000, 1001, 1, 1, True, 8000000, 12000000, True])";
    EXPECT_EQ(
        decode([&](simplebuffer* b) { ptc_pack_MediaServiceDefine__tagVideoMetaInfo_wire(b, v); }, kinds),
        expected);
    // A copy carries every field, both flags included.
    EXPECT_EQ(
        decode([&](simplebuffer* b) { ptc_pack_MediaServiceDefine__tagVideoMetaInfo_wire(b, copy); }, kinds),
        expected);
}

TEST_F(MediaRecordsPython, ImportRequestAndAudioStreamInFieldOrder) {
    MediaServiceDefine::_tagImportParam p;
    p.iClientID = 4;
    p.wstrSourcePath = L"/media/usb/a.mp4";
    p.wstrDestinationPath = L"/d/Movie/a.j4m";
    EXPECT_EQ(decode([&](simplebuffer* b) { ptc_pack_MediaServiceDefine__tagImportParam_wire(b, p); }),
              "[4, b'/media/usb/a.mp4\\x00', b'/d/Movie/a.j4m\\x00']");
    MediaServiceDefine::_tagAudioMetaInfo a;
    a.mime_type = L"audio/mpeg";
    a.type = L"AAC";
    a.channels = 2;
    a.sample_rate = 48000;
    a.depth = 16;
    a.bitrate = 128000;
    a.max_bitrate = 160000;
    EXPECT_EQ(decode([&](simplebuffer* b) { ptc_pack_MediaServiceDefine__tagAudioMetaInfo_wire(b, a); }),
              "[b'audio/mpeg\\x00', b'AAC\\x00', 2, 48000, 16, 128000, 160000]");
}

TEST(MediaRecords, PackedRecordsReadBackThroughTheBoundedReader) {
    const MediaServiceDefine::_tagVideoMetaInfo v = sampleVideo();
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_MediaServiceDefine__tagVideoMetaInfo_wire(&b, v);
    const std::string bytes(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    PTC::PayloadReader reader(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<long>(bytes.size()));
    MediaServiceDefine::_tagVideoMetaInfo back;
    ASSERT_TRUE(ptc_unpack_MediaServiceDefine__tagVideoMetaInfo_wire(reader, back));
    EXPECT_EQ(back.type, L"H.264");
    EXPECT_EQ(back.framerate_denom, 1001);
    EXPECT_TRUE(back.is_interlaced);
    EXPECT_TRUE(back.is_image);
    // Cut short by one byte: refused.
    PTC::PayloadReader cut(reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<long>(bytes.size() - 1));
    MediaServiceDefine::_tagVideoMetaInfo partial;
    EXPECT_FALSE(ptc_unpack_MediaServiceDefine__tagVideoMetaInfo_wire(cut, partial));
}
