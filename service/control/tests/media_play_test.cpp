// The media-play controller on the real data registry with the media service's player played by an
// in-process fake; list batches are packed with the generated wire functions and read back by Python's
// msgpack.
#include "ControlRoot.h"

#include <svccontrol/MediaPlayController.h>

#include "ptc_records_MediaPlayDefine.h"
#include <ptc/PTC.h>
#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/MediaItemReaders.h>
#include <svcdata/ISystemSetup.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using controltest::ControlRoot;

std::string n(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}

struct FakePlayer : IMediaPlayerService {
    std::vector<std::string> calls;
    void initializePlayer(int) override { calls.push_back("initializePlayer"); }
    void openPlayer(MediaServiceDefine::_tagFileName f) override {
        calls.push_back("openPlayer " + std::to_string(f.iClientID) + " " + n(f.fileName));
    }
    void closePlayer(int) override { calls.push_back("closePlayer"); }
    void play(int id) override { calls.push_back("play " + std::to_string(id)); }
    void pause(int id) override { calls.push_back("pause " + std::to_string(id)); }
    void seek(MediaServiceDefine::_tagSeekParam s) override {
        calls.push_back("seek " + std::to_string(s.iClientID) + " " + std::to_string(s.seekMode) + " " +
                        std::to_string(s.position));
    }
    void getPlayerStatus(int id) override { calls.push_back("getPlayerStatus " + std::to_string(id)); }
    void powerOffMediaPlayer(int) override { calls.push_back("powerOffMediaPlayer"); }
    void registerCallBack(IMediaPlayerServiceCallBack*) override { calls.push_back("registerCallBack"); }
    void registerNotify(_tagIMediaPlayerServiceNotify) override { calls.push_back("registerNotify"); }
    void unregisterCallBack(int) override { calls.push_back("unregisterCallBack"); }
    void unregisterNotify(int) override { calls.push_back("unregisterNotify"); }
    void setSystemFormat(int f) override { calls.push_back("setSystemFormat " + std::to_string(f)); }
};

struct PlayerFactory : PTC::IInstanceFactory {
    FakePlayer* player;
    bool initialize() override { return true; }
    void createInstance(long id, void** out) override {
        *out = id == 62 ? static_cast<IMediaPlayerService*>(player) : nullptr;
    }
};

struct MediaPanel : IMediaPlayControllerCallBack, IMediaPlayControllerNotify {
    int id = 0;
    int count = -1;
    std::vector<MediaPlayDefine::_tagMediaPlayFileParam> batches;
    std::vector<MediaPlayDefine::_tagMediaPlayFileType> opened;
    MediaPlayDefine::_tagMediaPlayLastDataInfo last;
    void setClientID(int c) override { id = c; }
    void initializeStillListCallBack(int c) override { count = c; }
    void getStillListCallBack(MediaPlayDefine::_tagMediaPlayFileParam b) override { batches.push_back(b); }
    void initializeMovieListCallBack(int c) override { count = c; }
    void getMovieListCallBack(MediaPlayDefine::_tagMediaPlayFileParam b) override { batches.push_back(b); }
    void initializeRecordingListCallBack(int c) override { count = c; }
    void getRecordingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam b) override {
        batches.push_back(b);
    }
    void initializeStreamingListCallBack(int c) override { count = c; }
    void getStreamingListCallBack(MediaPlayDefine::_tagMediaPlayFileParam b) override {
        batches.push_back(b);
    }
    void getLastDataInfoCallBack(MediaPlayDefine::_tagMediaPlayLastDataInfo i) override { last = i; }
    void openFileNotify(MediaPlayDefine::_tagMediaPlayFileType f) override { opened.push_back(f); }
    void playNotify(int) override {}
    void pauseNotify(int) override {}
    void seekNotify(int) override {}
    void getStatusNotify(MediaPlayDefine::_tagMediaPlayStatus) override {}
};

class MediaPlay : public ControlRoot {
protected:
    void SetUp() override {
        ControlRoot::SetUp();
        factory.player = &player;
        data = tempRoot.root() / "media";
        fs::create_directories(data / "Movie");
        MediaPlayController::Parts p;
        p.registry = registry();
        p.factory = &factory;
        p.dataFolder = data.wstring();
        media.reset(new MediaPlayController(p));
        media->registerCallBack(&panel);
        _tagMediaPlayNotify r;
        r.notify = &panel;
        r.clientID = panel.id;
        media->registerNotify(r);
        media->setPlayerClientID(3);
        player.calls.clear();
    }
    void TearDown() override {
        media.reset();
        ControlRoot::TearDown();
    }
    void movie(const std::string& name) { std::ofstream(data / "Movie" / name) << "clip"; }
    // The batch as Python's msgpack reads its packed bytes.
    std::string decoded(const MediaPlayDefine::_tagMediaPlayFileParam& batch) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        ptc_pack_MediaPlayDefine__tagMediaPlayFileParam_wire(&b, batch);
        const fs::path file = tempRoot.root() / "batch.bin";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data), long(b.size));
        CSimpleBuffer::simplebuffer_destroy(&b);
        FILE* p = popen((std::string(PYTHON3) + " " + MEDIA_BATCH_CHECK + " " + file.string()).c_str(), "r");
        std::string out;
        char buf[4096];
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        if (p)
            pclose(p);
        return out;
    }
    MediaPlayDefine::_tagMediaPlayDisplayInfo window(int pos, int num) {
        MediaPlayDefine::_tagMediaPlayDisplayInfo w;
        w.clientID = panel.id;
        w.transPos = pos;
        w.transNum = num;
        return w;
    }

    FakePlayer player;
    PlayerFactory factory;
    fs::path data;
    MediaPanel panel;
    std::unique_ptr<MediaPlayController> media;
};

TEST_F(MediaPlay, MovieListTakesTheJ4mFilesWithTheirThumbnails) {
    movie("a.J4M");
    movie("b.j4m");
    movie("c.mov");
    movie("a.rgb");
    media->initializeMovieList(panel.id);
    EXPECT_EQ(2, panel.count);
    media->getMovieList(window(0, 20));
    ASSERT_EQ(1u, panel.batches.size());
    const std::string json = decoded(panel.batches[0]);
    const std::string folder = (data / "Movie").string();
    EXPECT_NE(std::string::npos, json.find("\"transNum\": 2")) << json;
    for (const std::string& want :
         {std::string("\"thumb\": \"") + folder + "/a.rgb\"",
          std::string("\"thumb\": \"") + folder + "/b.rgb\"", std::string("\"id\": 1"),
          std::string("\"id\": 2"), std::string("\"name\": \"a\""),
          std::string("\"path\": \"") + folder + "/a.J4M\""})
        EXPECT_NE(std::string::npos, json.find(want)) << want << " in " << json;
}

TEST_F(MediaPlay, BatchesAreServedWithinTwentyAndAlwaysAnswered) {
    for (int i = 0; i < 25; ++i)
        movie("m" + std::to_string(100 + i) + ".j4m");
    media->initializeMovieList(panel.id);
    ASSERT_EQ(25, panel.count);
    struct Row {
        int pos, num, packed, remain;
    };
    const Row rows[] = {{10, 20, 15, 0}, {0, 21, 20, 5}, {20, 20, 5, 0},
                        {25, 5, 0, 0},   {26, 5, 0, 0},  {0, 0, 0, 25}};
    for (const Row& r : rows) {
        panel.batches.clear();
        media->getMovieList(window(r.pos, r.num));
        ASSERT_EQ(1u, panel.batches.size()) << r.pos << "/" << r.num;
        EXPECT_EQ(r.packed, panel.batches[0].transNum) << r.pos << "/" << r.num;
        EXPECT_EQ(r.remain, panel.batches[0].remainNum) << r.pos << "/" << r.num;
    }
    panel.batches.clear();
    media->getMovieList(window(10, 20));
    const std::string json = decoded(panel.batches.at(0));
    EXPECT_NE(std::string::npos, json.find("\"transNum\": 15")) << json;
    EXPECT_NE(std::string::npos, json.find("\"remainNum\": 0")) << json;
}

TEST_F(MediaPlay, TitleThumbnailPlaysItsFullSizePicture) {
    EXPECT_EQ(L"/t/f/title_1920.png", MediaPlayController::fullSizeTitlePath(L"/t/f/title_240.png"));
    EXPECT_EQ(L"/t/f/title.png", MediaPlayController::fullSizeTitlePath(L"/t/f/title.png"));
    MediaPlayDefine::_tagMediaPlayFileType f;
    f.iClientID = panel.id;
    f.emType = MediaPlayDefine::MEDIA_PLAY_FILE_TITLE;
    f.wstrFilePath = L"/titles/Folder/title.xml";
    f.wstrThumbnailPath = L"/titles/Folder/title_240.png";
    media->openFile(f);
    ASSERT_EQ(1u, panel.opened.size());
    EXPECT_EQ(L"/titles/Folder/title_1920.png", panel.opened[0].wstrFilePath);
    EXPECT_EQ(L"Folder/title.xml", panel.opened[0].wstrName);
    EXPECT_EQ((std::vector<std::string>{"openPlayer 3 /titles/Folder/title.xml"}), player.calls);
}

TEST_F(MediaPlay, NewFileGetsVolume194AndAReopenedOneItsStoredVolume) {
    IMediaPlayerManager* players = registry()->getMediaPlayerMgrInstance();
    ASSERT_NE(nullptr, players);
    media->getLastDataInfo(panel.id);
    EXPECT_EQ(1, panel.last.result); // the project has no media-player input or AUX source yet
    addInput(6, -1, L"player");
    MediaPlayDefine::_tagMediaPlayFileType f;
    f.iClientID = panel.id;
    f.emType = MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING;
    f.wstrFilePath = L"/mxf/CLIP/CLIP.mxf";
    f.wstrName = L"CLIP.mxf";
    media->openFile(f);
    ASSERT_EQ(1u, panel.opened.size());
    EXPECT_EQ(L"CLIP", panel.opened[0].wstrName);
    MediaPlayDefine::_tagMovieStatus s;
    s.path = f.wstrFilePath;
    ASSERT_TRUE(players->getMovieStatus(s));
    EXPECT_EQ(MediaPlayController::kNewFileVolume, s.volume);
    EXPECT_EQ(s.ID, setup()->getMediaPlayerID());

    MediaPlayDefine::_tagMediaPlayFaderInfo fader;
    fader.clientID = panel.id;
    fader.level = 120.7f;
    media->setFaderLevel(fader);
    media->openFile(f);
    MediaPlayDefine::_tagMovieStatus again;
    again.path = f.wstrFilePath;
    ASSERT_TRUE(players->getMovieStatus(again));
    EXPECT_EQ(s.ID, again.ID);
    EXPECT_EQ(120, again.volume);

    media->getLastDataInfo(panel.id);
    EXPECT_EQ(0, panel.last.result);
    EXPECT_EQ(L"CLIP.mxf", panel.last.name);
    EXPECT_EQ(120.0f, panel.last.volume);
}

// The file kind becomes the type of the project's media-player input and AUX source; a kind outside
// the five would leave the project without a player input, so such a request changes nothing.
TEST_F(MediaPlay, AnOpenOfAnUnknownFileKindKeepsTheProjectsPlayerInputAndAux) {
    IMediaPlayerManager* players = registry()->getMediaPlayerMgrInstance();
    ASSERT_NE(nullptr, players);
    const int input = addInput(SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE, -1, L"player");
    addAux(SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE, input);
    for (int kind : {-1, 5, 7, 100}) {
        SCOPED_TRACE(kind);
        MediaPlayDefine::_tagMediaPlayFileType f;
        f.iClientID = panel.id;
        f.emType = static_cast<MediaPlayDefine::_emMediaPlayFileType>(kind);
        f.wstrFilePath = L"/clips/odd.bin";
        f.wstrName = L"odd";
        media->openFile(f);
        std::wstring name;
        EXPECT_TRUE(MediaItemReaders::mediaPlayerInputName(registry()->getProjectInputSerializerInstance(), name));
        EXPECT_EQ(L"player", name);
        name.clear();
        EXPECT_TRUE(MediaItemReaders::mediaPlayerAuxName(registry()->getProjectAuxSerializerInstance(), name));
        MediaPlayDefine::_tagMovieStatus s;
        s.path = f.wstrFilePath;
        EXPECT_FALSE(players->getMovieStatus(s));
    }
    EXPECT_TRUE(panel.opened.empty());
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(MediaPlay, PlaySendsPauseThenPlayAndRegistersOnce) {
    media->play(panel.id);
    media->pause(panel.id);
    MediaPlayDefine::_tagMediaPlaySeekInfo seek;
    seek.clientID = panel.id;
    seek.position = 5000;
    seek.seekMode = 2;
    media->seek(seek);
    media->play(99); // not registered
    EXPECT_EQ((std::vector<std::string>{"pause 3", "play 3", "pause 3", "seek 3 2 5000"}), player.calls);
    MediaPanel second;
    player.calls.clear();
    media->registerCallBack(&second);
    EXPECT_TRUE(player.calls.empty());
}

} // namespace
