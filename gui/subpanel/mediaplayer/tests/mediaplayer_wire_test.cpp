// The media player's controllers on the wire: the back-end (59-61, 7/8) and the media service (51/52,
// 62-64) played by the Python frame peer (mediaplayer_peer.py, decoding with msgpack). The registration
// chain, the start-up re-open and the restore, metadata, state and status notices, the transport, the
// level, closing, and the open dialog's batched lists with their hostile batches.
#include <subpanelmediaplayer/SubMediaPlayerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include "MediaPlayerPeer.h"

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The initializer runs during static initialization, so the environment is registered before main
// can start the tests. googletest takes ownership of the pointer and deletes it, so nothing here
// may delete it; the variable exists just to give the call a place to run.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

using namespace mediaplayertest;

namespace {

// Filled by the hook below as "priority text" and emptied by startPeer, so a test sees the lines
// logged since its own start. Tests that look for one particular line empty it again just before
// the step that should log it.
QStringList gSyslog;
void syslogLine(int priority, const char* line, void*) {
    gSyslog << QString::number(priority) + QLatin1Char(' ') + QString::fromUtf8(line);
}

// Client ids the peer hands out, per service.
constexpr int kAudioId = 11, kPlayControlId = 21, kPlayerId = 31, kDiscovererId = 41;
// Interfaces and their methods (the catalogue's numbers).
constexpr long long kAudioList = 7, kDiscoverer = 51, kDiscovererCb = 52, kPlayControl = 59,
                    kPlayControlCb = 60, kPlayControlNotify = 61, kPlayer = 62, kPlayerNotify = 64;
namespace m59 {
// Method numbers have a meaning only together with their interface, hence one namespace for each:
// pause is 14 here but 5 in m62, and 12 is openFile here but registerCallBack in m62. Pairing a
// number with the wrong interface would wait for a different request.
constexpr long long registerCallBack = 19, registerNotify = 20, initializeStillList = 3, getStillList = 4,
                    setFaderLevel = 11, openFile = 12, play = 13, pause = 14, seek = 15, getStatus = 16,
                    setStatus = 17, getLastDataInfo = 18;
}
namespace m60 {
// Numbers of the replies, which differ from those of the requests: getLastDataInfo goes out as 18
// and its answer comes back as 10. The tests send these replies under the request interface's
// number, kPlayControl, not under kPlayControlCb.
constexpr long long initializeStillListCallBack = 2, getStillListCallBack = 3, getLastDataInfoCallBack = 10;
}
namespace m51 {
constexpr long long initializeDiscoverer = 1, openDiscoverer = 2, closeDiscoverer = 3, getMetadata = 4,
                    registerCallBack = 8;
}
namespace m52 {
// Used like the m60 numbers: sent as a "callback" under kDiscoverer. The numbers differ from the
// requests here too, getMetadata being 4 and its reply 5.
constexpr long long initializeDiscovererCallBack = 2, openDiscovererCallBack = 3, getMetaDataCallBack = 5;
}
namespace m62 {
constexpr long long initializePlayer = 1, closePlayer = 3, pause = 5, registerCallBack = 12,
                    registerNotify = 13;
}

// Each test in a temporary root of its own: the controllers' logs stay in it.
class WireTest : public testing_support::TempRoot {
protected:
    // The ids map a service number to the client id the peer hands out for it. The ASSERT macros
    // return from this function alone, so a failure here is recorded but does not by itself end
    // the SetUp that called it.
    void startPeer(const QJsonObject& ids) {
        // Leaving before entering gives each test a freshly initialized j4sys, whatever the
        // previous one left. The hook is installed after the init and before the logging starts,
        // so lines from the start-up are caught too.
        j4sys_exit();
        j4sys_init();
        gSyslog.clear();
        j4sys_set_log_hook(&syslogLine, nullptr);
        INIT_LOGGING(L"subpanelmediaplayer");
        mBase = fixtures::freeIdentityBase();
        ASSERT_GT(mBase, 0);
        // Both ends must work from the same identity base, so it is set here and also passed to
        // the peer. The factory follows once the peer reports ready, so that its initialization
        // finds the other side already there.
        PTC::setIdentityBase(mBase);
        mPeer = std::make_unique<MediaPlayerPeer>(mBase, ids);
        ASSERT_TRUE(mPeer->ready());
        mFactory = std::make_unique<SubPanelFactory>();
        ASSERT_TRUE(mFactory->initialize());
    }
    void TearDown() override {
        // The reverse of startPeer: the factory goes while the peer still exists, then the hook is
        // removed before logging and j4sys are shut down. A derived fixture must have destroyed
        // its controller before this runs, because the controller was given a raw pointer to the
        // factory.
        mFactory.reset();
        mPeer.reset();
        j4sys_set_log_hook(nullptr, nullptr);
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    // A substring search, so the priority in front of each stored line and any text around the
    // wanted words do not matter.
    bool logged(const QString& text) const {
        for (const QString& line : gSyslog)
            if (line.contains(text))
                return true;
        return false;
    }

    long mBase = 0;
    std::unique_ptr<MediaPlayerPeer> mPeer;
    std::unique_ptr<SubPanelFactory> mFactory;
};

// ---- the tab controller -------------------------------------------------------------------------

class TabControllerTest : public WireTest {
protected:
    // The controller is created but not yet given the factory, so no registration has been
    // started. A test can thus watch the chain from its first request, or work on the controller's
    // own state without any chain.
    void SetUp() override {
        startPeer(
            QJsonObject{{"7", kAudioId}, {"51", kDiscovererId}, {"62", kPlayerId}, {"59", kPlayControlId}});
        mController = std::make_unique<SubMediaPlayerController>();
    }
    void TearDown() override {
        mController.reset();
        WireTest::TearDown();
    }
    // The chain up to the first last-data request.
    void registerAll() {
        // Giving the factory starts the chain, which then halts at the discoverer's
        // initialization. The reply with result 0 lets it go on to the player control. On return
        // one last-data request is open and unanswered, so the first successful lastData a test
        // sends is taken as the start-up re-open.
        mController->setSubPanelFactoryInstance(mFactory.get());
        ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::initializeDiscoverer, 1));
        ASSERT_TRUE(mPeer->waitForCount(kPlayer, m62::initializePlayer, 1));
        mPeer->send("callback", kDiscoverer, m52::initializeDiscovererCallBack, {item("int32", 0)});
        ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getLastDataInfo, 1));
    }
    // A last-data reply: result, file type, name, path, thumbnail, level, position and duration (ns).
    void lastData(int result, int type, const QString& name, const QString& path, float level,
                  double position, double duration) {
        // Position and duration are packed as float although they are nanoseconds, so large values
        // arrive rounded to what a float can hold. Tests that compare them must apply the same
        // rounding. The thumbnail path is derived from the name: "clip" gives "/thumbs/clip".
        mPeer->send("callback", kPlayControl, m60::getLastDataInfoCallBack,
                    {item("int32", -1), item("int32", result), item("int32", 0), item("int", type),
                     item("wstring", name), item("wstring", path), item("wstring", "/thumbs/" + name),
                     item("float", level), item("int", 0), item("int", 0), item("float", position),
                     item("float", duration)});
    }
    // Plays a seekable clip's metadata through: the play record becomes valid.
    void metadata(const char* seekableWord) {
        // The word chooses how the seekable flag is packed, as a real boolean or as the integer 1;
        // both must be understood. The duration is written as a double because that holds whole
        // numbers exactly up to 2^53, far above 90000000000. The second number after each list is
        // its entry count and has to agree with the array.
        mPeer->send("callback", kDiscoverer, m52::getMetaDataCallBack,
                    {item("int32", 0), item("int32", 0), item("wstring", "video/quicktime"),
                     item("wstring", "mp4"), item("int", 1),
                     item(seekableWord, seekableWord == QLatin1String("bool") ? QJsonValue(true) : 1),
                     item("int64", 90000000000.0),
                     item("list:record:MediaServiceDefine::_tagVideoMetaInfo/wire",
                          QJsonArray{QJsonObject{{"mime_type", "video/x-h264"},
                                                 {"type", "H.264"},
                                                 {"width", 1920},
                                                 {"height", 1080},
                                                 {"depth", 24},
                                                 {"framerate_num", 30000},
                                                 {"framerate_denom", 1001},
                                                 {"par_num", 1},
                                                 {"par_denom", 1},
                                                 {"is_interlaced", false},
                                                 {"bitrate", 0},
                                                 {"max_bitrate", 0},
                                                 {"is_image", false}}}),
                     item("int32", 0), item("int32", 1),
                     item("list:record:MediaServiceDefine::_tagAudioMetaInfo/wire",
                          QJsonArray{QJsonObject{{"mime_type", "audio/mpeg"},
                                                 {"type", "AAC"},
                                                 {"channels", 2},
                                                 {"sample_rate", 48000},
                                                 {"depth", 16},
                                                 {"bitrate", 0},
                                                 {"max_bitrate", 0}}}),
                     item("int32", 0), item("int32", 1)});
    }
    void stateChange(int type, int newState) {
        // The controller acts on the type and the new state. In these tests type 64 with state 4
        // turns isPlaying on and with state 3 turns it off, while type 1 reports the end of the
        // stream whatever the state says.
        mPeer->send("notify", kPlayer, 1,
                    {item("int", type), item("int32", 0), item("wstring", ""), item("int", 2),
                     item("int", newState), item("int", 0), item("uint64", 0), item("uint64", 0)});
    }
    void status(double position, double duration) {
        // The parameters are doubles so that callers can write 1.5e9, but they are packed as int64
        // and arrive as exact nanoseconds, unlike the float values of the last data.
        mPeer->send("notify", kPlayControl, 5,
                    {item("int32", 0), item("int32", 0), item("int64", position), item("int64", duration)});
    }
    // A request that travels after the ones before it on the channel to the back-end.
    bool sentinel() {
        // This is what makes it possible to check that something was not sent. Once the extra
        // request has arrived, an earlier one on the same channel would have arrived too, so a
        // count taken afterwards is final. The count is read first because earlier last-data
        // requests may already be recorded.
        const size_t before = mPeer->of(kPlayControl, m59::getLastDataInfo).size();
        mController->getUCSLastData();
        return mPeer->waitForCount(kPlayControl, m59::getLastDataInfo, before + 1);
    }

    // Destroyed in TearDown before the factory whose raw pointer it holds.
    std::unique_ptr<SubMediaPlayerController> mController;
};

TEST_F(TabControllerTest, RegistrationsLeaveInTheChainsOrder) {
    mController->setSubPanelFactoryInstance(mFactory.get());
    ASSERT_TRUE(mPeer->waitForCount(kAudioList, 5, 1));
    ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::initializeDiscoverer, 1));
    ASSERT_TRUE(mPeer->waitForCount(kPlayer, m62::initializePlayer, 1));
    // The media service's channel carries 51 before 62, each registration before its follow-up.
    EXPECT_LT(mPeer->indexOf(kDiscoverer, m51::registerCallBack),
              mPeer->indexOf(kPlayer, m62::registerCallBack));
    // Each registration has to come first because its reply brings the client id that the
    // follow-up request carries.
    EXPECT_LT(mPeer->indexOf(kDiscoverer, m51::registerCallBack),
              mPeer->indexOf(kDiscoverer, m51::initializeDiscoverer));
    // The client can know 41 only from the peer's reply to the registration, so finding it here
    // shows that the initialization waited for that reply instead of being sent with an unset id.
    EXPECT_EQ(mPeer->of(kDiscoverer, m51::initializeDiscoverer).front().i(0), kDiscovererId);
    EXPECT_LT(mPeer->indexOf(kPlayer, m62::registerNotify), mPeer->indexOf(kPlayer, m62::initializePlayer));
    // In a notify registration the client id is the last value, whereas the other requests checked
    // here carry it first.
    EXPECT_EQ(mPeer->of(kPlayer, m62::registerNotify).front().values.last().toInt(), kPlayerId);
    EXPECT_EQ(mPeer->of(kPlayer, m62::initializePlayer).front().i(0), kPlayerId);
    // The player control is reached only once the discoverer knows this client.
    EXPECT_EQ(mPeer->indexOf(kPlayControl, m59::registerCallBack), -1);
    // Result 0 is the event that releases the player control's part of the chain. Before it, the
    // index of -1 above shows that no registration for that interface had arrived.
    mPeer->send("callback", kDiscoverer, m52::initializeDiscovererCallBack, {item("int32", 0)});
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getLastDataInfo, 1));
    EXPECT_LT(mPeer->indexOf(kPlayControl, m59::registerCallBack),
              mPeer->indexOf(kPlayControl, m59::registerNotify));
    EXPECT_LT(mPeer->indexOf(kPlayControl, m59::registerNotify),
              mPeer->indexOf(kPlayControl, m59::getLastDataInfo));
    EXPECT_EQ(mPeer->of(kPlayControl, m59::registerNotify).front().values.last().toInt(), kPlayControlId);
    EXPECT_EQ(mPeer->of(kPlayControl, m59::getLastDataInfo).front().i(0), kPlayControlId);
    // A second factory registers nothing again.
    mController->setSubPanelFactoryInstance(mFactory.get());
    // Without this round trip the count below could be read before a repeated registration had
    // time to arrive.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(mPeer->of(kPlayControl, m59::registerCallBack).size(), 1u);
}

TEST_F(TabControllerTest, TheFirstLastDataReopensTheClipAndTheSecondFillsTheDisplay) {
    registerAll();
    // The spy is set before the first reply so that a premature display update would be counted.
    QSignalSpy files(mController.get(), &ISubMediaPlayerController::signalMediaFileUpdate);
    lastData(0, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, "clip", "/data/Movie/clip.j4m", 180.f, 45e9, 90e9);
    // The first reply does not fill the display. It sends the saved type, path, name and thumbnail
    // back as an open request, so that the back-end opens the clip again.
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::openFile, 1));
    const Frame open = mPeer->of(kPlayControl, m59::openFile).front();
    EXPECT_EQ(open.i(0), kPlayControlId);
    EXPECT_EQ(open.i(1), MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    EXPECT_EQ(open.s(2), "/data/Movie/clip.j4m");
    EXPECT_EQ(open.s(3), "clip");
    EXPECT_EQ(open.s(4), "/thumbs/clip");
    // The open request has already gone out at this point, yet no signal was sent and the file is
    // not marked open. The display waits for the second reply.
    EXPECT_EQ(files.count(), 0);
    EXPECT_FALSE(mController->getMediaFileInfo()->isOpen);

    // The back-end's open notice asks again; that reply restores.
    mPeer->send("notify", kPlayControl, 1,
                {item("int32", 0), item("int", 4), item("wstring", "/data/Movie/clip.j4m"),
                 item("wstring", "clip"), item("wstring", "")});
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getLastDataInfo, 2));
    lastData(0, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, "clip", "/data/Movie/clip.j4m", 180.f, 45e9, 90e9);
    ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::openDiscoverer, 1));
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::seek, 1));
    // Still one open request: the re-open happens once, after the first reply. If the second reply
    // opened the clip again, the next open notice would ask for last data again and the two sides
    // would go round without end.
    EXPECT_EQ(mPeer->of(kPlayControl, m59::openFile).size(), 1u);
    const _tagMediaFileInfo* file = mController->getMediaFileInfo();
    EXPECT_TRUE(file->isOpen);
    EXPECT_EQ(file->name, L"clip");
    EXPECT_EQ(file->fileType, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    EXPECT_FLOAT_EQ(mController->getAudioFaderValue(), 180.f);
    // The discoverer is opened with the path from the last data, under its own client id of 41 and
    // not the player control's 21.
    const Frame discover = mPeer->of(kDiscoverer, m51::openDiscoverer).front();
    EXPECT_EQ(discover.i(0), kDiscovererId);
    EXPECT_EQ(discover.s(1), "/data/Movie/clip.j4m");
}

// A clip the operator opens without a media player input in the project gets no last data from the
// back-end: the controller says the input is missing.
TEST_F(TabControllerTest, AnOpenedClipWithoutLastDataLacksThePlayerInput) {
    registerAll();
    // The flag is checked before anything is opened, because an absent last data alone must not
    // raise it. It needs a clip opened by the operator together with a reply that has none.
    EXPECT_FALSE(mController->lacksPlayerInput());
    FileManagerDefine::_tagFileInfo row;
    row.wstrName = L"clip";
    row.wstrFilePath = L"/data/Movie/clip.j4m";
    mController->execOpen(&row, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::openFile, 1));
    // Set up after the open request has arrived, so signals sent while opening are not counted and
    // those found below come from the reply.
    QSignalSpy plays(mController.get(), &ISubMediaPlayerController::signalMediaPlayUpdate);
    // Result 1 means there is no last data. The other fields are then empty or zero and the play
    // record has to stay invalid.
    lastData(1, 0, "", "", 0.f, 0, 0);
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->lacksPlayerInput(); }));
    EXPECT_GE(plays.count(), 1);
    EXPECT_FALSE(mController->getMediaPlayInfo()->isValid);
    // Once the project has the input, the next last data restores and the note's reason is gone.
    lastData(0, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, "clip", "/data/Movie/clip.j4m", 180.f, 0, 90e9);
    ASSERT_TRUE(mPeer->waitFor([&] { return !mController->lacksPlayerInput(); }));
}

// Five clips are restored one after another on the same controller, so each case also shows that
// nothing of the previous clip leaks into it. The counters run across the cases because the peer
// keeps all frames since the start.
TEST_F(TabControllerTest, RestoreSeeksTheSavedPositionOrTheStartForAClipSavedAtItsEnd) {
    struct Case {
        const char* what;
        int type;
        double position, duration;
        bool discovers;
        float level;
    } cases[] = {
        {"movie in the middle", MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, 45e9, 90e9, true, 180.f},
        {"movie at its end", MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, 90e9, 90e9, true, 180.f},
        {"recording", MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING, 1.5e9, 7e9, true, 150.f},
        {"still", MediaPlayDefine::MEDIA_PLAY_FILE_STILL, 3e9, 0, false, 0.f},
        {"titler title", MediaPlayDefine::MEDIA_PLAY_FILE_TITLE, 3e9, 0, false, 0.f},
    };
    registerAll();
    // A first reply without a clip only ends the start-up re-open.
    lastData(1, 0, "", "", 0.f, 0, 0);
    ASSERT_TRUE(sentinel());
    size_t seeks = 0, discovers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy opened(mController.get(), &ISubMediaPlayerController::signalMediaFileOpened);
        // A still and a title are sent with level 180 but are expected to end at 0. They have no
        // sound, so the received level must be dropped, and a value equal to the expectation would
        // not show that.
        lastData(0, c.type, "c", "/x/c", c.discovers ? c.level : 180.f, c.position, c.duration);
        ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::seek, ++seeks));
        // The expected value repeats the trip through float. 45e9 lies where floats are 4096
        // apart, so it becomes 44999999488, and adding 0.5 before cutting gives that same whole
        // number. Comparing with 45000000000 would fail. 1.5e9 fits a float exactly and stays
        // 1500000000.
        const float p = static_cast<float>(c.position), d = static_cast<float>(c.duration);
        const long long expected = c.position == c.duration || !c.discovers
                                       ? 0
                                       : static_cast<long long>(static_cast<double>(p) + 0.5);
        const Frame seek = mPeer->of(kPlayControl, m59::seek).back();
        EXPECT_EQ(seek.i(0), kPlayControlId);
        EXPECT_EQ(seek.i(1), expected);
        EXPECT_EQ(seek.i(2), 0);
        // Clips that need the discoverer raise the expected count, while for a still or a title it
        // stays where it was, so an unwanted request would make the comparison below fail.
        if (c.discovers)
            ++discovers;
        ASSERT_TRUE(sentinel());
        ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::openDiscoverer, discovers));
        EXPECT_EQ(mPeer->of(kDiscoverer, m51::openDiscoverer).size(), discovers);
        EXPECT_FLOAT_EQ(mController->getAudioFaderValue(), c.level);
        // Restoring does not make the transport usable. For a movie or a recording that takes the
        // metadata, which is not sent in this test.
        EXPECT_FALSE(mController->getMediaPlayInfo()->isValid);
        // The duration went through float as well: 90e9 is stored as 89999998976 until the
        // metadata brings the exact value.
        EXPECT_EQ(mController->getMediaPlayInfo()->duration,
                  static_cast<long long>(static_cast<double>(d) + 0.5));
        // With no metadata to wait for, a still or a title is reported as opened straight away,
        // with 0 as the signal's argument.
        if (!c.discovers) {
            ASSERT_EQ(opened.count(), 1);
            EXPECT_EQ(opened.front().front().toInt(), 0);
        }
    }
    EXPECT_EQ(mPeer->of(kPlayControl, m59::openFile).size(), 0u);
}

TEST_F(TabControllerTest, MetadataFillsTheTextsAndMakesTheTransportValidWithSeekableAsIntOrBool) {
    // Both passes use one controller, so registration happens in the first pass alone and the
    // second has to cope with texts that are already filled.
    for (const char* word : {"int", "bool"}) {
        SCOPED_TRACE(word);
        if (!mPeer->of(kPlayControl, m59::getLastDataInfo).size())
            registerAll();
        mPeer->send("callback", kDiscoverer, m52::openDiscovererCallBack, {item("int32", 0)});
        // The number of earlier requests, 0 in the first pass and 1 in the second. The requests to
        // close the discoverer grow in step, so the same number serves for both waits.
        const size_t asked = mPeer->of(kDiscoverer, m51::getMetadata).size();
        ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::getMetadata, asked + 1));
        EXPECT_EQ(mPeer->of(kDiscoverer, m51::getMetadata).back().i(0), kDiscovererId);
        QSignalSpy opened(mController.get(), &ISubMediaPlayerController::signalMediaFileOpened);
        metadata(word);
        ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::closeDiscoverer, asked + 1));
        // The signal may already have come while waiting for the close request. QSignalSpy::wait
        // waits for a new signal, so calling it then would run into the timeout; hence the count
        // is looked at first.
        ASSERT_TRUE(opened.count() == 1 || opened.wait(10000));
        const _tagMediaFileInfo* file = mController->getMediaFileInfo();
        EXPECT_TRUE(file->hasVideo);
        EXPECT_EQ(file->videoCodec, L"H.264");
        // 30000 divided by 1001 is 29.970..., shown with two decimals.
        EXPECT_EQ(file->frameRate, L"29.97 fps");
        EXPECT_EQ(file->frameSize, L"1920x1080");
        EXPECT_TRUE(file->hasAudio);
        EXPECT_EQ(file->audioCodec, L"AAC");
        EXPECT_EQ(file->sampleRate, L"48000Hz");
        // The metadata's int64 duration arrives exactly, unlike the one taken from the last data.
        EXPECT_EQ(file->duration, 90000000000LL);
        EXPECT_TRUE(mController->getMediaPlayInfo()->isValid);
        EXPECT_EQ(opened.front().front().toInt(), 194);
    }
    // A failed reply closes the discoverer and keeps the texts.
    mPeer->send("callback", kDiscoverer, m52::getMetaDataCallBack,
                {item("int32", 1), item("int32", 5), item("wstring", ""), item("wstring", ""), item("int", 0),
                 item("int", 0), item("int64", 0),
                 item("list:record:MediaServiceDefine::_tagVideoMetaInfo/wire", QJsonArray()),
                 item("int32", 0), item("int32", 0),
                 item("list:record:MediaServiceDefine::_tagAudioMetaInfo/wire", QJsonArray()),
                 item("int32", 0), item("int32", 0)});
    // The third close, after one in each pass: a failed reply must release the discoverer just as
    // a successful one does. The frame rate read afterwards is still the one from the last good
    // reply.
    ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::closeDiscoverer, 3));
    EXPECT_EQ(mController->getMediaFileInfo()->frameRate, L"29.97 fps");
}

TEST_F(TabControllerTest, StateAndStatusNoticesDriveTheTransportAndAPauseIsStoredOnTheBackEnd) {
    registerAll();
    FileManagerDefine::_tagFileInfo row;
    row.wstrName = L"clip";
    row.wstrFilePath = L"/data/Movie/clip.j4m";
    // The thumbnail path has no effect until the pause, when it must be sent back together with
    // the clip's path.
    row.wstrThumbnailPath = L"/data/Movie/clip.thm";
    mController->execOpen(&row, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::openFile, 1));
    // The transport stays unusable until the metadata says the clip is seekable: no status asked.
    mController->getUCSPlayStatus();
    // The sentinel follows the status request that should have been suppressed, so the zero count
    // below is not just a matter of timing.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(mPeer->of(kPlayControl, m59::getStatus).size(), 0u);
    mPeer->send("callback", kDiscoverer, m52::openDiscovererCallBack, {item("int32", 0)});
    metadata("int");
    ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::closeDiscoverer, 1));
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->isValid; }));
    mController->getUCSPlayStatus();
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStatus, 1));

    QSignalSpy plays(mController.get(), &ISubMediaPlayerController::signalMediaPlayUpdate);
    stateChange(2, 4);  // another message type: ignored
    stateChange(64, 2); // ready: ignored
    stateChange(64, 4);
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->isPlaying; }));
    // Three notices were sent but one signal came: the two ignored ones must not even cause a
    // redraw.
    EXPECT_EQ(plays.count(), 1);
    status(1.5e9, 90e9);
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->position == 1500000000LL; }));
    // The remaining time is duration minus position: 90000000000 - 1500000000 = 88500000000.
    EXPECT_EQ(mController->getMediaPlayInfo()->remaining, 88500000000LL);
    // Negative values are refused.
    status(-1, 90e9);
    stateChange(64, 3);
    ASSERT_TRUE(mPeer->waitFor([&] { return !mController->getMediaPlayInfo()->isPlaying; }));
    EXPECT_EQ(mController->getMediaPlayInfo()->position, 1500000000LL);
    // The pause notice carries no position, so going from playing to paused just marks that one is
    // to be stored. The next status notice supplies the 2000000000 and sets off the request.
    status(2e9, 90e9);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::setStatus, 1));
    const Frame stored = mPeer->of(kPlayControl, m59::setStatus).front();
    EXPECT_EQ(stored.i(0), kPlayControlId);
    EXPECT_EQ(stored.s(1), "/data/Movie/clip.j4m");
    EXPECT_EQ(stored.s(2), "/data/Movie/clip.thm");
    EXPECT_EQ(stored.i(3), MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    EXPECT_EQ(stored.i(4), 2000000000LL);
    EXPECT_EQ(stored.i(5), 90000000000LL);
    // A pause while already paused marks nothing: the next status stores nothing.
    stateChange(64, 3);
    status(2.5e9, 90e9);
    // Waiting for the new position shows that the status was handled. The sentinel then shows that
    // handling it sent no second store request.
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->position == 2500000000LL; }));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(mPeer->of(kPlayControl, m59::setStatus).size(), 1u);
}

// At its end the clip offers play again (the button shows play, not pause), and play then starts it from
// the beginning: a seek to 0 travels before the play.
TEST_F(TabControllerTest, AtItsEndTheClipOffersPlayAndStartsAgainFromTheBeginning) {
    registerAll();
    // No metadata was sent, so the play record is still invalid here. The state notices and the
    // toggle work without it.
    stateChange(64, 4);
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->isPlaying; }));
    QSignalSpy plays(mController.get(), &ISubMediaPlayerController::signalMediaPlayUpdate);
    stateChange(1, 0); // the end of the stream
    ASSERT_TRUE(mPeer->waitFor([&] { return !mController->getMediaPlayInfo()->isPlaying; }));
    EXPECT_EQ(plays.count(), 1);
    // The end of the stream set isPlaying to false, so the toggle chooses play. Had the flag
    // stayed on, it would have sent a pause to a clip that has already finished.
    mController->execPlay(MEDIA_PLAY_EXEC_TOGGLE);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::play, 1));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(mPeer->of(kPlayControl, m59::pause).size(), 0u);
    ASSERT_EQ(mPeer->of(kPlayControl, m59::seek).size(), 1u);
    EXPECT_EQ(mPeer->of(kPlayControl, m59::seek).front().i(1), 0);
    // The order matters because a play sent first would start at the end of the stream.
    EXPECT_LT(mPeer->indexOf(kPlayControl, m59::seek), mPeer->indexOf(kPlayControl, m59::play));
    // Playing again from the start: a later play (after a pause) seeks nowhere.
    stateChange(64, 4);
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->isPlaying; }));
    stateChange(64, 3);
    ASSERT_TRUE(mPeer->waitFor([&] { return !mController->getMediaPlayInfo()->isPlaying; }));
    mController->execPlay(MEDIA_PLAY_EXEC_TOGGLE);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::play, 2));
    ASSERT_TRUE(sentinel());
    // Playing again has cleared the mark left by the end of the stream. If it stayed set, resuming
    // after an ordinary pause would jump back to the beginning.
    EXPECT_EQ(mPeer->of(kPlayControl, m59::seek).size(), 1u);
}

TEST_F(TabControllerTest, TransportLevelAndCloseReachTheirServers) {
    registerAll();
    // Paused: pause sends nothing, play and toggle send play.
    mController->execPlay(MEDIA_PLAY_EXEC_PAUSE);
    // Sending play does not itself change isPlaying, which follows the player's notices. The
    // toggle right after it therefore still sees a paused clip and sends a second play, which
    // gives two requests from three calls.
    mController->execPlay(MEDIA_PLAY_EXEC_PLAY);
    mController->execPlay(MEDIA_PLAY_EXEC_TOGGLE);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::play, 2));
    stateChange(64, 4);
    ASSERT_TRUE(mPeer->waitFor([&] { return mController->getMediaPlayInfo()->isPlaying; }));
    // The mirror image while playing: play sends nothing, toggle and pause each send a pause,
    // again without the flag changing in between.
    mController->execPlay(MEDIA_PLAY_EXEC_PLAY);
    mController->execPlay(MEDIA_PLAY_EXEC_TOGGLE);
    mController->execPlay(MEDIA_PLAY_EXEC_PAUSE);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::pause, 2));
    ASSERT_TRUE(sentinel());
    EXPECT_EQ(mPeer->of(kPlayControl, m59::play).size(), 2u);
    EXPECT_EQ(mPeer->of(kPlayControl, m59::pause).size(), 2u);
    EXPECT_EQ(mPeer->of(kPlayControl, m59::pause).front().i(0), kPlayControlId);

    // The tab's fader reaches the input list (input 8) and the player control, without a signal; the
    // mixer's reaches the player control only, with one.
    QSignalSpy faders(mController.get(), &ISubMediaPlayerController::signalAudioFaderUpdate);
    // One movement of the tab's fader goes to two services, each with that service's own client
    // id: 11 for the input list and 21 for the player control.
    mController->execAudioFader(200);
    ASSERT_TRUE(mPeer->waitForCount(kAudioList, 3, 1));
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::setFaderLevel, 1));
    const Frame input = mPeer->of(kAudioList, 3).front();
    EXPECT_DOUBLE_EQ(input.d(0), 200.0);
    EXPECT_EQ(input.i(1), 8);
    EXPECT_EQ(input.i(2), kAudioId);
    EXPECT_EQ(mPeer->of(kPlayControl, m59::setFaderLevel).front().i(0), kPlayControlId);
    EXPECT_DOUBLE_EQ(mPeer->of(kPlayControl, m59::setFaderLevel).front().d(1), 200.0);
    EXPECT_EQ(faders.count(), 0);
    mController->setAudioFaderValue(100.f);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::setFaderLevel, 2));
    EXPECT_EQ(faders.count(), 1);
    // Still the one request from the tab's fader. A level that comes from the mixer must not be
    // sent back to the input list.
    EXPECT_EQ(mPeer->of(kAudioList, 3).size(), 1u);

    // Closing goes straight to the media service's player.
    mController->execSeek(45000000000L);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::seek, 1));
    // A seek asked for by the user travels as a whole number and arrives exactly, while a restored
    // position of 45e9 comes out as 44999999488.
    EXPECT_EQ(mPeer->of(kPlayControl, m59::seek).front().i(1), 45000000000LL);
    // Frames recorded from here on belong to the close, so the loop below can ignore the play,
    // pause and fader requests made earlier.
    const size_t before = mPeer->frames().size();
    mController->execClose();
    ASSERT_TRUE(mPeer->waitForCount(kPlayer, m62::closePlayer, 1));
    EXPECT_LT(mPeer->indexOf(kPlayer, m62::pause), mPeer->indexOf(kPlayer, m62::closePlayer));
    EXPECT_EQ(mPeer->of(kPlayer, m62::closePlayer).front().i(0), kPlayerId);
    ASSERT_TRUE(sentinel());
    // The sentinel's own last-data request is the one thing allowed on the player control. A pause
    // or seek sent there would mean that closing also went through the back-end.
    for (size_t i = before; i < mPeer->frames().size(); ++i) {
        if (mPeer->frames()[i].object == kPlayControl) {
            EXPECT_EQ(mPeer->frames()[i].method, m59::getLastDataInfo);
        }
    }
}

// The chain is not started in this test: opening and deleting are checked on the controller's own
// record of the clip, with no peer traffic to wait for.
TEST_F(TabControllerTest, ADeletedFileClosesTheClipOnlyWhenNameAndKindMatch) {
    struct Case {
        const char* what;
        int type;
        const wchar_t* path;
        FileManagerDefine::_emINFO_TYPE kind;
        const wchar_t* name;
        bool folder;
        bool closes;
    } cases[] = {
        {"movie", 4, L"/m/clip.j4m", FileManagerDefine::INFO_TYPE_MOVIE, L"clip", false, true},
        {"movie from the recordings", 4, L"/m/clip.j4m", FileManagerDefine::INFO_TYPE_RECORDING, L"clip",
         false, false},
        {"recording", 3, L"/r/clip.mxf", FileManagerDefine::INFO_TYPE_RECORDING, L"clip", false, true},
        {"streaming", 2, L"/s/clip.f4v", FileManagerDefine::INFO_TYPE_STREAMING, L"clip", false, true},
        {"still", 0, L"/t/clip.png", FileManagerDefine::INFO_TYPE_TITLE, L"clip", false, true},
        {"title by name", 1, L"/a/Title/TitleResources/News.tit/clip.png", FileManagerDefine::INFO_TYPE_TITLE,
         L"clip", false, false},
        {"title's folder", 1, L"/a/Title/TitleResources/News.tit/one.png", FileManagerDefine::INFO_TYPE_TITLE,
         L"News", true, true},
        {"title's folder named with its dot", 1, L"/a/Title/TitleResources/News.tit/one.png",
         FileManagerDefine::INFO_TYPE_TITLE, L"News.tit", true, false},
        {"another name", 4, L"/m/clip.j4m", FileManagerDefine::INFO_TYPE_MOVIE, L"other", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileManagerDefine::_tagFileInfo row;
        row.wstrName = L"clip";
        row.wstrFilePath = c.path;
        // Opening replaces the record of the previous case, so it does not matter whether that one
        // ended open or closed.
        mController->execOpen(&row, static_cast<MediaPlayDefine::_emMediaPlayFileType>(c.type));
        // For a title the folder that holds the picture counts, without its extension:
        // ".../News.tit/one.png" belongs to "News". Deleting the folder "News" closes it, while
        // "News.tit" matches nothing. In the other rows the clip's name and the kind must both
        // agree, so "clip" deleted from the recordings leaves the movie open.
        mController->deleteFile(c.kind, c.name, c.folder);
        EXPECT_EQ(mController->getMediaFileInfo()->isOpen, !c.closes);
    }
}

// ---- the open dialog's controller ---------------------------------------------------------------

class DialogControllerTest : public WireTest {
protected:
    // Unlike the tab's chain, this one reaches the player control's last-data request without a
    // reply to the discoverer's initialization. Both waits are needed, since the tests use both
    // services straight away.
    void SetUp() override {
        startPeer(QJsonObject{{"51", kDiscovererId}, {"59", kPlayControlId}});
        mController = std::make_unique<SubMediaPlayerDialogController>();
        mController->setSubPanelFactoryInstance(mFactory.get());
        ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getLastDataInfo, 1));
        ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::initializeDiscoverer, 1));
    }
    void TearDown() override {
        mController.reset();
        WireTest::TearDown();
    }
    // Name, path and thumbnail are built from the id, so an entry that ends up in the wrong place
    // shows in its texts as well as in its number.
    static QJsonObject entry(int id) {
        return QJsonObject{{"ID", id},
                           {"parentID", -1},
                           {"name", QString("still%1.png").arg(id)},
                           {"path", QString("/t/still%1.png").arg(id)},
                           {"thumbnailPath", QString("/t/still%1.thm").arg(id)},
                           {"size", 10},
                           {"isFolder", false},
                           {"year", 2026},
                           {"month", 12},
                           {"day", 19},
                           {"frameSizeHeight", 1080},
                           {"frameSizeWide", 1920},
                           {"hour", 21},
                           {"minute", 30},
                           {"second", 0}};
    }
    // The caller gives what remains after this batch, which should be the total minus start and
    // count: with 45 entries, the batch at 0 of 20 leaves 25. The id of the first entry is
    // separate from the start, so two transfers can be told apart.
    void batch(int start, int count, int remain, int firstId) {
        QJsonArray entries;
        for (int i = 0; i < count; ++i)
            entries.append(entry(firstId + i));
        mPeer->send("callback", kPlayControl, m60::getStillListCallBack,
                    {item("int32", kPlayControlId), item("int32", 0), item("int32", 0), item("int32", start),
                     item("int32", count), item("int32", remain), item("int32:size-of-next", 0),
                     item("list:record:MediaPlayDefine::_tagMediaPlayFileInfo/wire", entries)});
    }
    // The announced size starts the transfer; the controller answers it with its first request for
    // entries.
    void announce(int size) {
        mPeer->send("callback", kPlayControl, m60::initializeStillListCallBack, {item("int32", size)});
    }
    // The last list request as (start, count).
    std::pair<long long, long long> lastRequest() {
        // back() needs at least one recorded request, so callers wait for theirs first. The check
        // is an EXPECT because the ASSERT macros cannot be used in a function that returns a
        // value.
        const Frame f = mPeer->of(kPlayControl, m59::getStillList).back();
        EXPECT_EQ(f.i(0), kPlayControlId);
        return {f.i(1), f.i(2)};
    }

    std::unique_ptr<SubMediaPlayerDialogController> mController;
};

TEST_F(DialogControllerTest, FortyFiveEntriesArriveInThreeBatchesWithOneSignal) {
    QSignalSpy done(mController.get(), &ISubMediaPlayerDialogController::signalsGetTitleResourceOK);
    mController->getTitleResource();
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::initializeStillList, 1));
    EXPECT_EQ(mPeer->of(kPlayControl, m59::initializeStillList).front().i(0), kPlayControlId);
    announce(45);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 1));
    // A request asks for at most 20 entries, so 45 are fetched as 20, 20 and 5, each batch setting
    // off the request for the next.
    EXPECT_EQ(lastRequest(), std::make_pair(0LL, 20LL));
    batch(0, 20, 25, 0);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 2));
    EXPECT_EQ(lastRequest(), std::make_pair(20LL, 20LL));
    batch(20, 20, 5, 20);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 3));
    EXPECT_EQ(lastRequest(), std::make_pair(40LL, 5LL));
    // No signal while entries are outstanding, or the dialog would show an incomplete list.
    EXPECT_EQ(done.count(), 0);
    batch(40, 5, 0, 40);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.count(), 1);
    FileManagerDefine::_tagFileParam* list = mController->getTitleData();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->num, 45);
    ASSERT_EQ(list->fileList.size(), 45u);
    // Checking each position proves that the second and third batch were placed at their own
    // start, 20 and 40, and not over the first.
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(list->fileList[i].iID, i);
        EXPECT_EQ(list->fileList[i].wstrName, L"still" + std::to_wstring(i) + L".png");
        EXPECT_EQ(list->fileList[i].wstrThumbnailPath, L"/t/still" + std::to_wstring(i) + L".thm");
    }
    // The flag is asked of the class and not of this controller, so one left set would outlast the
    // transfer and the object.
    EXPECT_FALSE(SubMediaPlayerDialogController::isUpdating(SubMediaPlayerDialogController::Still));
}

TEST_F(DialogControllerTest, ANewTotalDuringATransferRestartsItWithOneSignal) {
    QSignalSpy done(mController.get(), &ISubMediaPlayerDialogController::signalsGetTitleResourceOK);
    mController->getTitleResource();
    announce(45);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 1));
    // The size changes while the first request is still unanswered, so the batch that follows
    // belongs to the old list of 45. Keeping it would mix entries of two lists.
    announce(50);
    batch(0, 20, 25, 0); // dropped: the list restarts at 0 with 50
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 2));
    EXPECT_EQ(lastRequest(), std::make_pair(0LL, 20LL));
    // Nothing is held for the entries before they come.
    EXPECT_EQ(mController->getTitleData()->fileList.capacity(), 0u);
    EXPECT_EQ(mController->getTitleData()->num, 0);
    // Ids from 100 mark the new list. Had the dropped batch been kept, the first entry would have
    // id 0 instead of 100.
    batch(0, 20, 30, 100);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 3));
    batch(20, 20, 10, 120);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 4));
    // The last request uses the new total: 50 - 40 = 10, where the old one would have given 5.
    EXPECT_EQ(lastRequest(), std::make_pair(40LL, 10LL));
    batch(40, 10, 0, 140);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(mController->getTitleData()->num, 50);
    EXPECT_EQ(mController->getTitleData()->fileList[0].iID, 100);
    EXPECT_EQ(mController->getTitleData()->fileList[49].iID, 149);
    // An empty list ends with a request for nothing and its reply.
    announce(0);
    // The empty list follows the same path as a full one, and the signal comes with the reply to
    // the (0, 0) request. A dialog waiting for the signal is thus served for an empty list as
    // well.
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 5));
    EXPECT_EQ(lastRequest(), std::make_pair(0LL, 0LL));
    batch(0, 0, 0, 0);
    ASSERT_TRUE(mPeer->waitFor([&] { return done.count() == 2; }));
    EXPECT_TRUE(mController->getTitleData()->fileList.empty());
}

TEST_F(DialogControllerTest, BatchesThatDoNotFitTheAnnouncedListAreDroppedWithALogLine) {
    // On the wire, the adapter already refuses a batch past the announced size.
    QSignalSpy done(mController.get(), &ISubMediaPlayerDialogController::signalsGetTitleResourceOK);
    mController->getTitleResource();
    announce(5);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 1));
    // Start 3 plus count 5 is 8, past the announced 5, so it is refused. The batch after it fits
    // exactly and completes the list, which shows that the refusal did not end the transfer.
    batch(3, 5, 0, 0);
    batch(0, 5, 0, 0);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(mController->getTitleData()->num, 5);
    // At the controller itself (the adapter's announcement may differ from the controller's): a batch
    // past the array, one with a negative start, and one shorter than its count.
    struct Case {
        const char* what;
        int start, count, entries;
    } cases[] = {{"past the end", 3, 5, 5}, {"negative start", -1, 2, 2}, {"short of its count", 0, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSyslog.clear();
        // Each case starts a new transfer of five entries by a direct call, since the previous
        // case ended its own.
        mController->initializeStillListCallBack(5);
        MediaPlayDefine::_tagMediaPlayFileParam b;
        b.clientID = kPlayControlId;
        b.transPos = c.start;
        b.transNum = c.count;
        b.remainNum = 0;
        // The array's real length is set apart from the stated count. In the last case four
        // entries are announced and two are present, so copying by the count would read past the
        // end.
        b.fileInfo.resize(static_cast<size_t>(c.entries));
        const int before = done.count();
        mController->getStillListCallBack(b);
        // A dropped batch still sends the signal once, because otherwise the dialog would wait for
        // a list that is not coming. The list it then finds is empty, not half filled.
        EXPECT_EQ(done.count(), before + 1);
        EXPECT_TRUE(logged("still list batch dropped")) << gSyslog.join("\n").toStdString();
        EXPECT_TRUE(mController->getTitleData()->fileList.empty());
        EXPECT_EQ(mController->getTitleData()->num, 0);
    }
}

// A size beyond any library (a peer's 2^31 - 1) is refused with a log line and the transfer does not
// start; the list is free for the next announcement.
TEST_F(DialogControllerTest, AHugeAnnouncedSizeIsRefused) {
    QSignalSpy done(mController.get(), &ISubMediaPlayerDialogController::signalsGetTitleResourceOK);
    mController->getTitleResource();
    gSyslog.clear();
    // The second size is one above the limit and so tests the boundary itself, while the first is
    // the largest value an int32 can carry.
    for (int size : {2147483647, FileManagerDefine::kMaxListedFiles + 1})
        mController->initializeStillListCallBack(size);
    EXPECT_TRUE(logged("still list of 2147483647 entries refused")) << gSyslog.join("\n").toStdString();
    // A refusal must leave the flag clear, or the announcement of two entries below would be
    // treated as arriving during a transfer.
    EXPECT_FALSE(SubMediaPlayerDialogController::isUpdating(SubMediaPlayerDialogController::Still));
    announce(2);
    ASSERT_TRUE(mPeer->waitForCount(kPlayControl, m59::getStillList, 1));
    EXPECT_EQ(lastRequest(), std::make_pair(0LL, 2LL));
    batch(0, 2, 0, 7);
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(mController->getTitleData()->fileList.size(), 2u);
    EXPECT_EQ(mController->getTitleData()->fileList[1].iID, 8);
}

TEST_F(DialogControllerTest, MetadataOfAMovieIsAskedInOrderAndCondensed) {
    struct Case {
        const char* what;
        int result;
        int num, denom, width, height;
        int status;
        const wchar_t* rate;
        const wchar_t* size;
    } cases[] = {
        {"a clip", 0, 30000, 1001, 1440, 1080, 0, L"29.97 fps", L"1440 x 1080"},
        {"no denominator", 0, 25, 0, 1920, 1080, 0, L"Not Recognize", L"1920 x 1080"},
        {"failure", 1, 0, 0, 0, 0, 1, L"", L""},
        {"refused", -1, 0, 0, 0, 0, -1, L"", L""},
    };
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy got(mController.get(), &ISubMediaPlayerDialogController::signalGetMetaData);
        mController->getMetaData(L"/data/Movie/clip.j4m");
        ++asked;
        // The close request is awaited before any reply is sent: the dialog sends open, metadata
        // request and close in a row. The tab's controller instead waits for each reply before its
        // next step.
        ASSERT_TRUE(mPeer->waitForCount(kDiscoverer, m51::closeDiscoverer, asked));
        const int open = mPeer->indexOf(kDiscoverer, m51::openDiscoverer);
        EXPECT_LT(open, mPeer->indexOf(kDiscoverer, m51::getMetadata));
        EXPECT_EQ(mPeer->of(kDiscoverer, m51::openDiscoverer).back().s(1), "/data/Movie/clip.j4m");
        QJsonArray videos;
        // A failed request brings no video entry, so both texts stay empty. An entry with
        // denominator 0 is different: the size is still shown, but the rate cannot be divided and
        // becomes "Not Recognize".
        if (c.result == 0)
            videos.append(QJsonObject{{"mime_type", "video/mpeg"},
                                      {"type", "MPEG-2"},
                                      {"width", c.width},
                                      {"height", c.height},
                                      {"depth", 24},
                                      {"framerate_num", c.num},
                                      {"framerate_denom", c.denom},
                                      {"par_num", 1},
                                      {"par_denom", 1},
                                      {"is_interlaced", true},
                                      {"bitrate", 0},
                                      {"max_bitrate", 0},
                                      {"is_image", false}});
        mPeer->send("callback", kDiscoverer, m52::getMetaDataCallBack,
                    {item("int32", c.result), item("int32", 7), item("wstring", ""), item("wstring", ""),
                     item("int", 1), item("int", 1), item("int64", 1e9),
                     item("list:record:MediaServiceDefine::_tagVideoMetaInfo/wire", videos), item("int32", 0),
                     item("int32", videos.size()),
                     item("list:record:MediaServiceDefine::_tagAudioMetaInfo/wire", QJsonArray()),
                     item("int32", 0), item("int32", 0)});
        ASSERT_TRUE(got.wait(10000));
        const _tagMediaPlayerFileInfo* info = mController->getExplorerFileInfo();
        EXPECT_EQ(info->status, c.status);
        // The error code is taken over from every reply, also from the successful ones, so the
        // outcome has to be read from the status.
        EXPECT_EQ(info->errorCode, 7);
        EXPECT_EQ(info->fileName, L"/data/Movie/clip.j4m");
        EXPECT_EQ(info->frameRate, c.rate);
        // The dialog writes the size with spaces, "1440 x 1080", where the tab writes "1920x1080".
        EXPECT_EQ(info->frameSize, c.size);
    }
}

TEST_F(DialogControllerTest, RequestsBeforeTheClientIdAreSkipped) {
    // A controller whose back-end never answers the registration.
    auto quiet = std::make_unique<SubMediaPlayerDialogController>();
    // This controller is not given a factory, so it has no client id to send with. Both calls must
    // return without starting a transfer, and the null list shows that the announced five entries
    // were not prepared for either.
    quiet->getTitleResource();
    quiet->initializeStillListCallBack(5);
    EXPECT_EQ(quiet->getTitleData(), nullptr);
}

} // namespace
