// The proxies' roads: what needs no worker, what a second open does, getImage's private file, and a
// missing worker server.
#include "FakeWorker.h"

#include <playerremote/MediaDiscovererProxy.h>
#include <playerremote/MediaImporterProxy.h>
#include <playerremote/MediaPlayerProxy.h>

#include <j4sys_capture/LogCapture.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

using namespace LibPlayCore;
using playertest::FakeWorker;

namespace {

// Fixture for the tests that talk to a scripted worker. The timing setting is in place before the
// test body builds its FakeWorker or a proxy, and is removed afterwards so that it does not reach
// tests of the other fixture in the same process.
class WorkerProxies : public testing_support::TempRoot {
protected:
    void SetUp() override { setenv("PLAYERREMOTE_TEST_TIMING", "20:100:150", 1); }
    void TearDown() override { unsetenv("PLAYERREMOTE_TEST_TIMING"); }
    std::string journal() const { return (tempRoot.root() / "journal").string(); }
};

// Same temporary root, but without the timing setting: these tests start no FakeWorker.
class ProxyEdges : public testing_support::TempRoot {};

} // namespace

TEST_F(ProxyEdges, NeverOpenedObjectsAnswerWithoutAWorker) {
    LogCapture log;
    std::unique_ptr<MediaPlayer> player(InterfaceFactory::createPlayer(nullptr, 15));
    std::unique_ptr<MediaDiscoverer> discoverer(InterfaceFactory::createDiscoverer());
    std::unique_ptr<MediaImporter> importer(InterfaceFactory::createImporter());
    ASSERT_TRUE(player && discoverer && importer);
    MediaPlayerStatus ps;
    MediaImporterStatus is;
    MediaMetaInfo meta;
    // The calls run while this array is being initialised, in row order, so all of them are done
    // before the first check. On an unopened object the requests for playback, status or data give
    // 1, while close, cancel and generateDotFile give 0.
    const struct {
        const char* name;
        int result, expected;
    } rows[] = {
        {"play", player->play(), 1},
        {"pause", player->pause(), 1},
        {"seek", player->seek(0, 0), 1},
        {"player getStatus", player->getStatus(&ps), 1},
        {"player close", player->close(), 0},
        {"player generateDotFile", player->generateDotFile(L"x.dot"), 0},
        {"getMetadata", discoverer->getMetadata(&meta), 1},
        {"makeImageFile", discoverer->makeImageFile(0, 240, 135, L"x.raw"), 1},
        {"discoverer close", discoverer->close(), 0},
        {"importer getStatus", importer->getStatus(&is), 1},
        {"cancel", importer->cancel(), 0},
        {"importer generateDotFile", importer->generateDotFile(L"x.dot"), 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.result, r.expected) << r.name;
    // Nothing was sent or even connected.
    for (const auto& l : log.lines())
        EXPECT_EQ(l.text.find("libplayerremote 4"), std::string::npos) << l.text;
}

TEST_F(ProxyEdges, SupportedExtensionsNeedNoWorker) {
    MediaDiscovererProxy discoverer;
    MediaExtensionsInfo ext;
    EXPECT_EQ(discoverer.getSupportedExtensions(&ext), 5);
    // The leading and trailing blanks belong to the expected text. The five extensions between
    // them match both the return value and num.
    EXPECT_EQ(ext.data, L".f4v .mov .m2ts .mxf .mp4 ");
    EXPECT_EQ(ext.num, 5);
    PipelineInfo_t info;
    // A marker value: if getElementType filled in the structure despite returning 0, 77 would be
    // lost.
    info.video_width = 77;
    EXPECT_EQ(discoverer.getElementType(info), 0);
    EXPECT_EQ(info.video_width, 77);
}

TEST_F(ProxyEdges, NoWorkerServerFailsAtOnceAndLeavesNothingBehind) {
    LogCapture log;
    setenv("PLAYERREMOTE_TEST_PORT", playertest::deadPort().c_str(), 1);
    MediaPlayerProxy player(nullptr, 15);
    EXPECT_EQ(player.open(L"a.mp4", 2), 1);
    // On Linux errno 111 is ECONNREFUSED, so the attempt is refused at once and does not run into
    // a timeout.
    EXPECT_TRUE(log.contains("libplayerremote 409: ClientSocket : connect() failed. : errno = 111"));
    EXPECT_TRUE(
        log.contains("libplayerremote 402: ProxyBase : MediaPlayerProxy : openConnection() : Failed to "
                     "connect to the server."));
    // The same object is opened again to show that a failed open does not change the next answer.
    // The log covers both attempts, so the check below holds for the pair.
    EXPECT_EQ(player.open(L"a.mp4", 2), 1);
    EXPECT_FALSE(log.contains("libplayerremote 400"));
    MediaImporterProxy importer;
    EXPECT_EQ(importer.import(L"a.mp4", L"b.j4m"), 1);
    // Reached even if a check above fails, because EXPECT carries on. An ASSERT would return early
    // and leave the dead port set for later tests.
    unsetenv("PLAYERREMOTE_TEST_PORT");
}

TEST_F(WorkerProxies, SecondOpenClosesTheFirstWorker) {
    // One script per connection. In each, the open is answered with 0 and the close with -1, yet
    // close() below still returns 0.
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd ack:-1 exit", "pid cmd ack:0 cmd ack:-1 exit"});
    MediaPlayerProxy player(nullptr, 15);
    ASSERT_EQ(player.open(L"first.mp4", 2), 0);
    // No close() comes in between: this open itself has to send the first worker its close
    // command.
    ASSERT_EQ(player.open(L"second.mp4", 3), 0);
    EXPECT_EQ(player.close(), 0);
    // The leading number is the connection, so the order shows worker 1 reading its close before
    // worker 2 reads its open.
    const std::vector<std::string> expected{"1 CmdPlayerOpen first.mp4", "1 CmdPlayerClose",
                                            "2 CmdPlayerOpen second.mp4", "2 CmdPlayerClose"};
    EXPECT_EQ(worker.journal(), expected);
}

TEST_F(WorkerProxies, ImportAndCancelEachRunOneWorker) {
    // There is a single script, so import and cancel must share one connection. An import answered
    // with 4 therefore keeps its worker until the cancel.
    FakeWorker worker(journal(), {"pid cmd ack:4 cmd ack:-1 exit"});
    MediaImporterProxy importer;
    int calls = 0;
    importer.registerNotify([&](MediaImporterNotify&) { ++calls; });
    EXPECT_EQ(importer.import(L"a.mp4", L"a.j4m"), 4); // the player library's code, unchanged
    EXPECT_EQ(importer.cancel(), 0);
    EXPECT_FALSE(importer.isSocketAvailable());
    EXPECT_EQ(worker.journal(), (std::vector<std::string>{"1 CmdImporterImport", "1 CmdImporterCancel"}));
}

TEST_F(WorkerProxies, GetImageWritesAPrivateFileAndLeavesTheBufferAlone) {
    // The three commands are the open, the image request and the close.
    FakeWorker worker(journal(), {"pid cmd ack:0 cmd ack:0 cmd ack:-1 exit"});
    std::string imageFolder;
    {
        MediaDiscovererProxy discoverer;
        ASSERT_EQ(discoverer.open(L"a.mp4"), 0);
        // 240 * 135 * 4 = 129600 bytes of a fill pattern, so that a write into the buffer shows
        // up.
        std::vector<uint8_t> buffer(240 * 135 * 4, 0xAB);
        EXPECT_EQ(discoverer.getImage(1000000000LL, 240, 135, buffer.data()), 0);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xAB; }));
        const std::string file = CmdBase::wstringToStringType(discoverer.imageFile());
        const std::string tmp = (tempRoot.data() / "defaultuser" / "tmp").string() + "/";
        // rfind from position 0 can match only at the start, which makes this a prefix test. The
        // slash ending tmp keeps a sibling such as "tmp2" from passing.
        ASSERT_EQ(file.rfind(tmp, 0), 0u) << file;
        EXPECT_EQ(file.find("/tmp/image"), std::string::npos);
        struct stat st {};
        imageFolder = std::filesystem::path(file).parent_path().string();
        ASSERT_EQ(stat(imageFolder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // Only the group and other bits count: 0600 passes, while 0640 leaves 0040 and fails. The
        // scripted worker just journals the name, so the file found here was created on the
        // proxy's side.
        EXPECT_EQ(st.st_mode & 0077, 0u);
        EXPECT_TRUE(worker.journalHas("1 CmdDiscovererMakeImageFile " + file));
        discoverer.close();
    }
    EXPECT_FALSE(std::filesystem::exists(imageFolder)); // gone with its discoverer
}
