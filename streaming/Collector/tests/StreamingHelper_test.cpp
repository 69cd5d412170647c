// Streaming helpers: names and extensions, file validators, the recording name check (hostile
// paths too), the network verdicts, and the small folder and time helpers.
#include "CaptureTestSupport.h"

#include <streaming_capture/StreamingHelper.h>

#include <cmnfw/IPathManagerEx.h>
#include <netanalyzer/INetworkAnalyzer.h>

namespace {

namespace fs = std::filesystem;

// Gives the tests that need files, folders or configuration their helpers. The pure name tests do
// without it.
class HelperTest : public ctest::CaptureTest {
protected:
    void TearDown() override {
        // The analyser factory and the path manager are shared by the whole process, so both are
        // reset here. Otherwise a later test would get a scripted analyser or the folders of this
        // one.
        StreamingHelper::setAnalyzerFactory(nullptr);
        IPathManagerEx::clearUp();
        ctest::CaptureTest::TearDown();
    }
    // A data root whose VOD folder is <data>/defaultuser/VOD.
    fs::path vodFolder() {
        const fs::path base = tempRoot.data() / "defaultuser";
        // The paths in the XML are relative, and VOD ends up below the folder that holds the file.
        tempRoot.writeFile(
            base / "PathInfo.xml",
            "<?xml version=\"1.0\"?><PathInfo><VOD path=\"VOD\"/><tmp path=\"tmp\"/></PathInfo>");
        // Also creates VOD itself. The sub folder is for the recording name that lies one level
        // deeper.
        fs::create_directories(base / "VOD" / "sub");
        return base / "VOD";
    }
    std::string file(const std::string& name, size_t bytes) {
        const fs::path p = tempRoot.root() / name;
        // Every byte is 1, so such a file can pass a check of its size but has no valid header of
        // any format.
        ctest::writeBytes(p, std::vector<uint8_t>(bytes, 1));
        return p.string();
    }
};

TEST(StreamingHelperNames, SourceTypesOfInputNames) {
    // Each name is looked up once as video and once as audio; 14 means that it offers no source of
    // that kind. Names and extensions match in either case. In the last entry the dot belongs to
    // the folder, so the file has no extension.
    const struct {
        const wchar_t* name;
        int video, audio;
    } cases[] = {
        {L"ZQM", 0, 6},
        {L"zqm", 0, 6},
        {L"PXD304", 1, 7},
        {L"VINPUT", 14, 13},
        {L"vinput", 14, 13},
        {L"/d/test.bgr", 2, 14},
        {L"/d/a.RGB", 2, 14},
        {L"/d/a.yuv", 3, 14},
        {L"/d/a.bmp", 4, 14},
        {L"/d/clip.flv", 5, 12},
        {L"/d/clip.F4V", 5, 12},
        {L"/d/a.pcm", 14, 8},
        {L"/d/a.ext", 14, 8},
        {L"/d/a.aac", 14, 9},
        {L"/d/a.mp3", 14, 10},
        {L"/d/music.wav", 14, 11},
        {L"/d/notes.txt", 14, 14},
        {L"/d/noext", 14, 14},
        {L"/d/dot.", 14, 14},
        {L"/d.yuv/noext", 14, 14},
    };
    for (const auto& c : cases) {
        // The names are plain ASCII, so copying them character by character gives a readable
        // message.
        EXPECT_EQ(StreamingHelper::wstring2VideoSourceType(c.name), c.video)
            << std::string(c.name, c.name + wcslen(c.name));
        EXPECT_EQ(StreamingHelper::wstring2AudioSourceType(c.name), c.audio)
            << std::string(c.name, c.name + wcslen(c.name));
    }
    // The extension comes back with its dot and in upper case, and dots in folder names do not
    // count.
    EXPECT_EQ(StreamingHelper::getFileExt("/a.b/c.mp4"), ".MP4");
    EXPECT_EQ(StreamingHelper::getFileExt("/a.b/c"), "");
    EXPECT_EQ(StreamingHelper::videoCodec2WString(StreamingServiceDefine::_emVideoCodecType(0)), L"H264");
    EXPECT_EQ(StreamingHelper::videoCodec2WString(StreamingServiceDefine::_emVideoCodecType(1)), L"H263");
    // A value outside the known codecs gives a fixed name instead of failing.
    EXPECT_EQ(StreamingHelper::videoCodec2WString(StreamingServiceDefine::_emVideoCodecType(5)),
              L"UNKNOWNTYPE");
    EXPECT_EQ(StreamingHelper::audioCodec2WString(StreamingServiceDefine::_emAudioCodecType(1)), L"MP3");
    EXPECT_EQ(StreamingHelper::RESULT2ErrorList(0x80010004u), 0x80010004u);
}

TEST_F(HelperTest, FileValidators) {
    // 0 is a multiple of the frame size too, so the empty file has to be refused separately.
    EXPECT_FALSE(StreamingHelper::isValidYuv(file("empty.yuv", 0)));
    EXPECT_TRUE(StreamingHelper::isValidYuv(file("two.yuv", 2 * 1036800)));
    // One byte more than a frame: only whole frames of 1036800 bytes are accepted.
    EXPECT_FALSE(StreamingHelper::isValidYuv(file("odd.yuv", 1036801)));
    // An RGB frame has 3 bytes per pixel: 960 x 540 x 3 = 1555200.
    EXPECT_TRUE(StreamingHelper::isValidRgb(file("one.rgb", 1555200)));
    EXPECT_FALSE(StreamingHelper::isValidRgb(file("short.rgb", 1555199)));
    // PCM has no header or frame size to check, so four bytes are enough and only an empty or
    // absent file fails.
    EXPECT_TRUE(StreamingHelper::isValidPcm(file("a.pcm", 4)));
    EXPECT_FALSE(StreamingHelper::isValidPcm(file("b.pcm", 0)));
    EXPECT_FALSE(StreamingHelper::isValidPcm("/no/such/file"));
    EXPECT_TRUE(StreamingHelper::isValidWav(ctest::data("tone.wav")));
    // As long as a WAV header, but without its marks.
    EXPECT_FALSE(StreamingHelper::isValidWav(file("x.wav", 44)));
    EXPECT_TRUE(StreamingHelper::isValidBmp(ctest::data("pic960.bmp")));
    EXPECT_TRUE(StreamingHelper::isValidBmp(ctest::data("pic1080.bmp")));
    EXPECT_FALSE(StreamingHelper::isValidBmp(ctest::data("pic240.bmp"))) << "smaller than the capture size";
    EXPECT_FALSE(StreamingHelper::isValidBmp(ctest::data("tone.wav")));
    EXPECT_TRUE(StreamingHelper::isValidF4v(ctest::data("clip960.f4v")));
    // A file without a video track is still a valid F4V.
    EXPECT_TRUE(StreamingHelper::isValidF4v(ctest::data("audioonly.f4v")));
    EXPECT_FALSE(StreamingHelper::isValidF4v(ctest::data("tone.wav")));
    EXPECT_FALSE(StreamingHelper::isValidF4v("/no/such.f4v"));
    EXPECT_TRUE(StreamingHelper::isValidAac(ctest::data("tone.aac")));
    EXPECT_FALSE(StreamingHelper::isValidAac(ctest::data("tone.wav")));
    EXPECT_FALSE(StreamingHelper::isValidAac("/no/such.aac"));
    EXPECT_TRUE(StreamingHelper::fileExists(ctest::data("tone.wav")));
    EXPECT_FALSE(StreamingHelper::fileExists("/no/such/file"));
}

TEST_F(HelperTest, RecordingNamesStayInTheVodFolder) {
    const fs::path vod = vodFolder();
    // A link inside the VOD folder that leads out of it. A name below it begins with the right
    // folder, so comparing the text alone would accept it.
    fs::create_symlink("/etc", vod / "out");
    const std::string v = vod.string();
    // The recording itself need not exist yet, but its folder must: clip.MP4 was never created and
    // passes, while missing/clip.mp4 fails. sub/../clip.mp4 is refused although it leads back into
    // the VOD folder, so the dots themselves are not accepted. The asterisk and the equals sign
    // are refused within the file name.
    const struct {
        std::string path;
        bool valid;
    } cases[] = {
        {v + "/clip.MP4", true},
        {v + "/sub/clip.f4v", true},
        {v + "/clip.flv", true},
        {v + "/missing/clip.mp4", false},
        {v + "/clip.mov", false},
        {v + "/cl*ip.mp4", false},
        {v + "/a=b.mp4", false},
        {"clip.mp4", false},
        {"/clip.f4v", false},
        {"/etc/x.f4v", false},
        {"/data/../x.f4v", false},
        {v + "/../x.f4v", false},
        {v + "/sub/../clip.mp4", false},
        {v + "/out/x.f4v", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StreamingHelper::checkVodFileNameValidity(c.path), c.valid) << c.path;
}

// Returns a verdict fixed in advance, so the translation into error codes can be tested without a
// network.
class ScriptedAnalyzer : public INetworkAnalyzer {
public:
    explicit ScriptedAnalyzer(int verdict) : mVerdict(verdict) {}
    bool isUstream(std::string) override { return false; }
    int netWorkAnalyzer(std::string) override { return mVerdict; }
    bool parseURL(std::string, std::string&, std::string&, std::string&, bool&) override { return false; }

private:
    int mVerdict;
};

TEST_F(HelperTest, NetworkVerdicts) {
    // Has to run before setURL, because it checks the state in which no URL is configured.
    EXPECT_EQ(StreamingHelper::analyzeNetwork(), 0x80010014u) << "no URL: no analyser";
    StreamingServiceDefine::_tagStreamingURL url;
    // The host is from a range reserved for documentation, so it names no real server.
    url.streamingURL = L"rtmp://192.0.2.1/live/key";
    ASSERT_TRUE(cfg->setURL(url));
    // The index is the analyser's verdict. 5, 6 and 12 all become the general error 0x80010001.
    // The last digits are counted as if decimal, so 0x80010009 is followed by 0x80010010.
    const uint32_t expected[] = {0,           0x80010002u, 0x80010003u, 0x80010004u, 0x80010005u,
                                 0x80010001u, 0x80010001u, 0x80010008u, 0x80010009u, 0x80010010u,
                                 0x80010011u, 0x80010012u, 0x80010001u};
    for (int verdict = 0; verdict <= 12; ++verdict) {
        // Installed anew for each verdict, since the lambda carries the value to be returned.
        StreamingHelper::setAnalyzerFactory([verdict] { return new ScriptedAnalyzer(verdict); });
        EXPECT_EQ(StreamingHelper::analyzeNetwork(), expected[verdict]) << verdict;
    }
    // A factory that yields no analyser gives the general error, not the 0x80010014 of the missing
    // URL.
    StreamingHelper::setAnalyzerFactory([] { return nullptr; });
    EXPECT_EQ(StreamingHelper::analyzeNetwork(), 0x80010001u);
}

TEST_F(HelperTest, FoldersAndTime) {
    // Called for its side effect: the PathInfo.xml it writes also names the tmp folder used below.
    vodFolder();
    const std::string tmp = GetJ4TempStreamingPath();
    ASSERT_FALSE(tmp.empty());
    // vodFolder creates only the VOD folders, so this one must have come into being during the
    // call above.
    EXPECT_TRUE(fs::is_directory(tmp));
    EXPECT_EQ(fs::path(tmp).filename(), "Streaming");
    EXPECT_FALSE(GetModulePath().empty());
    const long long before = GetCurrentTimeInMilliseconds();
    SleepMilli(0);
    // A negative time must return at once; read as an unsigned number it would be a very long
    // wait.
    SleepMilli(-5);
    // Equality is allowed, as both sleeps may pass within the same millisecond.
    EXPECT_GE(GetCurrentTimeInMilliseconds(), before);
    // The text changes with the clock, so only its fixed length is checked.
    EXPECT_EQ(GetCurrentTimeString().size(), 23u);
}

} // namespace
