// The generated packing of the recording, streaming and audio records, read back item by item by
// Python's msgpack: the field orders the panels and the recording service rely on.
#include <payload/LAAudioDefine.h>
#include <payload/LAStreamingDefine.h>
#include <payload/RecordingDefine.h>
#include <payload/RecordingServiceDefine.h>

#include "ptc_records_LAAudioDefine.h"
#include "ptc_records_LAStreamingDefine.h"
#include "ptc_records_RecordingDefine.h"
#include "ptc_records_RecordingServiceDefine.h"

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

struct PackCase {
    const char* name;
    std::function<void(simplebuffer*)> pack;
    // A Python literal of the list msgpack (raw=True) must decode.
    const char* expected;
};

LAStreamingDefine::_tagEncodeParam samplePreset() {
    LAStreamingDefine::_tagEncodeParam p;
    p.miEncodeID = 3;
    p.mWstrEncodeName = L"720p \u97f3";
    p.mWstrContainer = L"flv";
    p.miTotalBitRate = 3000;
    p.memVideoCodecType = static_cast<LAStreamingDefine::_emVideoCodecType>(1);
    p.miVideoBitRate = 2500;
    p.miFrameRate = 30;
    p.miFrameSizeWide = 1280;
    p.miFrameSizeHeight = 720;
    p.memAudioCodec = static_cast<LAStreamingDefine::_emAudioCodecType>(1);
    p.miAudioBitRate = 128;
    p.miSampleRate = 48000;
    return p;
}

const PackCase kCases[] = {
    {"DefaultEncodeParam",
     [](simplebuffer* b) {
         ptc_pack_LAStreamingDefine__tagEncodeParam_arg(b, LAStreamingDefine::_tagEncodeParam());
     },
     "[0, b'\\x00', b'\\x00'] + [0] * 9"},
    {"EncodeParamListItem",
     [](simplebuffer* b) { ptc_pack_LAStreamingDefine__tagEncodeParam_list(b, samplePreset()); },
     "[3, '720p \\u97f3\\x00'.encode(), b'flv\\x00', 3000, 1, 2500, 30, 1280, 720, 1, 128, 48000]"},
    {"EncodeParamArgument",
     [](simplebuffer* b) { ptc_pack_LAStreamingDefine__tagEncodeParam_arg(b, samplePreset()); },
     "[3, '720p \\u97f3\\x00'.encode(), b'flv\\x00', 3000, 1, 2500, 30, 1280, 720, 1, 128, 48000]"},
    {"ImportXML",
     [](simplebuffer* b) {
         LAStreamingDefine::_tagImportXML r;
         r.streamingURL = L"rtmp://h/live";
         r.streamingKey = L"k";
         r.result = 1;
         ptc_pack_LAStreamingDefine__tagImportXML_wire(b, r);
     },
     "[b'rtmp://h/live\\x00', b'k\\x00', 1]"},
    {"TimeStruct",
     [](simplebuffer* b) {
         RecordingDefine::_tagTImeStruct t;
         t.iClientID = 7;
         t.hour = 9;
         t.min = 5;
         t.sec = -30;
         ptc_pack_RecordingDefine__tagTImeStruct_wire(b, t);
     },
     "[7, 9, 5, -30]"},
    {"RecordingName",
     [](simplebuffer* b) {
         RecordingDefine::_tagRecordingName r;
         r.iClientID = 2;
         r.fileName = L"CLIP";
         r.fileTail = L"_01";
         ptc_pack_RecordingDefine__tagRecordingName_wire(b, r);
     },
     "[2, b'CLIP\\x00', b'_01\\x00']"},
    {"DefaultRecordingParam",
     [](simplebuffer* b) {
         ptc_pack_RecordingDefine__tagRecordingParam_wire(b, RecordingDefine::_tagRecordingParam());
     },
     "[-1, -1, 0, b'\\x00', b'\\x00', 0, 0]"},
    {"RecordingParam",
     [](simplebuffer* b) {
         RecordingDefine::_tagRecordingParam r;
         r.audioSource = 1;
         r.videoSource = 0;
         r.bitRate = 1;
         r.fileName = L"\u540d\u524d";
         r.fileTail = L"_02";
         r.timeCodeMode = 2;
         r.displayMode = 1;
         ptc_pack_RecordingDefine__tagRecordingParam_wire(b, r);
     },
     "[1, 0, 1, '\\u540d\\u524d\\x00'.encode(), b'_02\\x00', 2, 1]"},
    {"RecordingServiceParam",
     [](simplebuffer* b) {
         RecordingServiceDefine::_tagRecordingServiceParam r;
         r.audioSource = 1;
         r.videoSource = 0;
         r.bitRate = 1;
         r.timeCodeMode = 2;
         r.displayMode = 3;
         r.mxfFileName = L"CLIP_01";
         r.mxfFilePath = L"/m/CLIP_01";
         r.startTimeCode = L"09:05:30";
         r.iClientID = 5;
         r.systemTimeCode = L"10:00:00";
         ptc_pack_RecordingServiceDefine__tagRecordingServiceParam_wire(b, r);
     },
     "[1, 0, 1, 2, 3, b'CLIP_01\\x00', b'/m/CLIP_01\\x00', b'09:05:30\\x00', -1, 5, b'10:00:00\\x00']"},
    {"FaderNames",
     [](simplebuffer* b) {
         LAAudioDefine::_tagFaderNameOfAudioSetup r;
         const wchar_t* names[] = {L"MIC1", L"MIC2", L"", L"MIC4", L"Output", L"Out \u00e9"};
         for (int i = 0; i < 6; ++i)
             r.faderName[i] = names[i];
         ptc_pack_LAAudioDefine__tagFaderNameOfAudioSetup_wire(b, r);
     },
     "[b'MIC1\\x00', b'MIC2\\x00', b'\\x00', b'MIC4\\x00', b'Output\\x00', 'Out \\u00e9\\x00'.encode()]"},
};

class RecordPacking : public testing_support::TempRoot, public testing::WithParamInterface<PackCase> {};

TEST_P(RecordPacking, PythonMsgpackReadsTheFieldsInOrder) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    GetParam().pack(&b);
    const std::string bytes(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);

    const std::string packed = (tempRoot.root() / "packed.bin").string();
    const std::string expected = (tempRoot.root() / "expected.txt").string();
    testing_support::TempRootGuard::writeFile(packed, bytes);
    testing_support::TempRootGuard::writeFile(expected, GetParam().expected);
    const std::string cmd =
        std::string(PYTHON3) +
        " -c 'import msgpack, sys\n"
        "got = list(msgpack.Unpacker(open(sys.argv[1], \"rb\"), raw=True))\n"
        "want = eval(open(sys.argv[2]).read())\n"
        "print(\"same\" if got == want and [type(x) for x in got] == [type(x) for x in want] "
        "else repr(got))' '" +
        packed + "' '" + expected + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, p);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    EXPECT_EQ(0, pclose(p)) << out;
    EXPECT_EQ("same\n", out);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordPacking, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PackCase>& i) { return std::string(i.param.name); });

} // namespace
