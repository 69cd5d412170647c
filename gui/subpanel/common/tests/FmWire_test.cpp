// The file manager and removable-device receivers and the controllers on the wire against the Python
// peer: the batch protocol of the library lists, import batches, notices, the device selection,
// mount paths, and the still and metadata of a clip.
#include <subpaneltest/FmWireSupport.h>

#include <subpanelcommon/FileManagerControllerCallBack.h>
#include <subpanelcommon/RemoteDeviceControllerCallBack.h>
#include <subpanelcommon/SubImportController.h>

#include <j4sys.h>

#include <QSignalSpy>
#include <QTimer>

#include <vxtoolkit/VXTickSource.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace fmtest;
using FileManagerDefine::_tagImportInfo;

namespace {

// QCoreApplication keeps references to argc and argv for as long as it lives, so both have static
// storage instead of being locals of SetUp.
int gArgc = 1;
char gArg0[] = "subpanelcommon_wire_tests";
char* gArgv[] = {gArg0, nullptr};

// Creates the application object before the first test runs, since timers and queued signals need
// one. An instance that already exists is kept, because Qt allows one application object per
// process.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance())
            new QCoreApplication(gArgc, gArgv);
    }
};
// The initialiser runs before main, so the environment is registered by the time the tests start.
// The framework takes ownership of the object and deletes it; the pointer is held here just to
// give the call a place to run.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The num field is passed apart from the list and is not derived from it, so a test can send a
// batch that contradicts itself: batch(0, 5, 0, records(0, 3)) counts five records and carries
// three. The client id 11 is the one the peer hands out at registration.
QJsonObject batch(int pos, int num, int rest, const QJsonArray& list) {
    return QJsonObject{{"clientID", 11},    {"transPos", pos}, {"num", num},
                       {"remainNum", rest}, {"size", 0},       {"fileList", list}};
}

// (transPos, transNum) of the next title batch request.
std::pair<int, int> nextTitleRequest(Peer& peer) {
    // A field that is absent becomes -99, a value no expected pair holds, so a request without its
    // position or count cannot pass for (0, 0).
    const QJsonObject c = peer.call("IFileManagerController", "getTitleList");
    return {c.value("transPos").toInt(-99), c.value("transNum").toInt(-99)};
}

// Only the path is filled in, with the index in the name, so that a test can tell which entry
// opens a batch. For n = 0 the vector is empty and its data() must not be read.
std::vector<_tagImportInfo> entries(int n) {
    std::vector<_tagImportInfo> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)].path = L"/media/usb/title" + std::to_wstring(i) + L".png";
    return v;
}

} // namespace

// The receiver asks for at most 20 records at a time and sends the next request only after a
// reply: 45 splits into (0, 20), (20, 20) and (40, 5), with 25, 5 and 0 records remaining.
TEST_F(FmWireTest, FortyFiveTitlesComeInThreeBatchesAndOneSignal) {
    QSignalSpy done(explorer, &ISubExplorerController::signalsGetTitleResourceOK);
    explorer->getTitleResource();
    EXPECT_EQ(peer.call("IFileManagerController", "initializeTitleList").value("clientID").toInt(), 11);
    peer.reply("fm", "initializeTitleListCallBack", {{"total", 45}});
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(0, 20));
    peer.reply("fm", "getTitleListCallBack", batch(0, 20, 25, records(0, 20)));
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(20, 20));
    peer.reply("fm", "getTitleListCallBack", batch(20, 20, 5, records(20, 20)));
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(40, 5));
    // Forty of the 45 records are in by now. The signal must still be held back, or a view would
    // draw a partial list.
    EXPECT_EQ(done.count(), 0);
    peer.reply("fm", "getTitleListCallBack", batch(40, 5, 0, records(40, 5)));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    FileManagerDefine::_tagFileParam* titles = explorer->getTitleData();
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->num, 45);
    ASSERT_EQ(titles->fileList.size(), 45u);
    // The ids run on through all three batches, so iID == i at every index shows that nothing was
    // lost, doubled or reordered where one batch meets the next, at 19/20 and 39/40.
    for (int i = 0; i < 45; ++i) {
        const auto& r = titles->fileList[static_cast<size_t>(i)];
        EXPECT_EQ(r.iID, i);
        EXPECT_EQ(r.wstrName, L"clip" + std::to_wstring(i));
        // The list form carries the thumbnail path before the file path.
        EXPECT_EQ(r.wstrThumbnailPath, L"/thumb/clip" + std::to_wstring(i));
        EXPECT_EQ(r.wstrFilePath, L"/files/clip" + std::to_wstring(i));
        EXPECT_EQ(r.iSize, i);
        EXPECT_EQ(r.iSecond, 5);
    }
    // Once the remaining count has reached zero, no further request may follow and the signal must
    // not be raised a second time.
    EXPECT_TRUE(peer.noCall("IFileManagerController", "getTitleList"));
    EXPECT_EQ(done.count(), 1);
    // The import controller relays the same list; the export controller has no titles.
    EXPECT_EQ(importer->getTitleData(), titles);
    // Null is how a controller says it does not offer a list at all, as opposed to a list that is
    // merely empty, which gives a record with no entries.
    EXPECT_EQ(exporter->getTitleData(), nullptr);
}

// The peer announces 45, then 30 while the first batch is still unanswered. The restarted transfer
// must run (0, 20) and (20, 10) and end with 30 records, not with a mixture of both rounds.
TEST_F(FmWireTest, ASecondTotalDuringTheTransferRestartsItWithOneSignalAtTheEnd) {
    QSignalSpy done(explorer, &ISubExplorerController::signalsGetTitleResourceOK);
    explorer->getTitleResource();
    peer.call("IFileManagerController", "initializeTitleList");
    peer.reply("fm", "initializeTitleListCallBack", {{"total", 45}});
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(0, 20));
    // This total overtakes the reply to the request just read. The batch sent next therefore
    // belongs to the abandoned transfer of 45, as its remaining count of 25 shows.
    peer.reply("fm", "initializeTitleListCallBack", {{"total", 30}});
    peer.reply("fm", "getTitleListCallBack", batch(0, 20, 25, records(0, 20)));
    // Position 0 again, not 20: the late batch did not move the new transfer forward.
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(0, 20));
    // Ids from 100 on mark the second round. Had any record of the late batch been kept, the id at
    // index 0 below would be 0 instead of 100.
    peer.reply("fm", "getTitleListCallBack", batch(0, 20, 10, records(100, 20)));
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(20, 10));
    peer.reply("fm", "getTitleListCallBack", batch(20, 10, 0, records(120, 10)));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    ASSERT_EQ(explorer->getTitleData()->fileList.size(), 30u);
    EXPECT_EQ(explorer->getTitleData()->fileList[0].iID, 100);
    EXPECT_EQ(explorer->getTitleData()->fileList[29].iID, 129);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "getTitleList"));
    EXPECT_EQ(done.count(), 1);
}

// A total of zero does not end the transfer by itself. One request for position 0 and count 0
// still goes out, and the signal comes with the reply to it.
TEST_F(FmWireTest, AnEmptyListAsksOnceForNothingAndSignals) {
    QSignalSpy done(exporter, &ISubExportController::signalsGetRecodingResourceOK);
    exporter->getRecodingResource();
    peer.call("IFileManagerController", "initializeRecodingList");
    peer.reply("fm", "initializeRecodingListCallBack", {{"total", 0}});
    const QJsonObject c = peer.call("IFileManagerController", "getRecodingList");
    // The default of -1 keeps a missing field from being taken for the expected zero.
    EXPECT_EQ(c.value("transPos").toInt(-1), 0);
    EXPECT_EQ(c.value("transNum").toInt(-1), 0);
    peer.reply("fm", "getRecodingListCallBack", batch(0, 0, 0, {}));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    // An empty list still has its record, so a view may read fileList without treating zero
    // entries as a special case.
    ASSERT_NE(exporter->getRecodingData(), nullptr);
    EXPECT_TRUE(exporter->getRecodingData()->fileList.empty());
}

// Batches that do not agree with the announced total, or whose records fall short of their count,
// are dropped with a log line (by the adapter or by the receiver); nothing is written past the cache,
// the transfer ends within its bound and the list is asked for once more, which then runs to its
// signal.
TEST_F(FmWireTest, HostileBatchesAreDroppedAndTheListIsAskedForAgain) {
    struct Case {
        const char* name;
        QJsonObject reply;
    };
    // Each reply is measured against an announced total of 5: ten records exceed it, position 3
    // plus five records ends at 8, three records fall short of the five counted, -1 lies before
    // the start, and an empty batch with five to come would never make progress.
    const Case cases[] = {
        {"past the total", batch(0, 10, 0, records(0, 10))},
        {"past the end", batch(3, 5, 0, records(0, 5))},
        {"fewer records than counted", batch(0, 5, 0, records(0, 3))},
        {"negative position", batch(-1, 5, 1, records(0, 5))},
        {"nothing but more to come", batch(0, 0, 5, {})},
    };
    // Time for the receiver's bound is advanced by hand through this source, so a bound of 10000
    // passes without the test really waiting for it.
    VXTickSource ticks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy is made anew and the log cleared for each row, so that the counts below belong
        // to this row alone.
        QSignalSpy done(explorer, &ISubExplorerController::signalsGetLogoResourceOK);
        clearLog();
        explorer->getLogoResource();
        peer.call("IFileManagerController", "initializeLogoList");
        peer.reply("fm", "initializeLogoListCallBack", {{"total", 5}});
        peer.call("IFileManagerController", "getLogoList");
        peer.reply("fm", "getLogoListCallBack", c.reply);
        // A batch the adapter refused never arrives: the bound ends the transfer.
        EXPECT_FALSE(waitFor([&] { return done.count() > 0; }, 200));
        // The real wait above gives the bad batch time to cross the wire. Only then is the bound
        // made to pass, which ends a transfer still waiting for a usable batch.
        ticks.advance(10000);
        // An answer holding "missing" stands for a call that did not come in time. The assertion
        // stops here because the replies below make sense only if the list was asked for again.
        ASSERT_FALSE(peer.call("IFileManagerController", "initializeLogoList").contains("missing"))
            << peer.pending() << allLog();
        EXPECT_GE(logLinesWith("logo list: "), 1) << allLog();
        EXPECT_EQ(done.count(), 0);
        // The second round announces 2 instead of 5, so it succeeds only if the receiver takes the
        // new total and has dropped what it held of the first round.
        peer.reply("fm", "initializeLogoListCallBack", {{"total", 2}});
        peer.call("IFileManagerController", "getLogoList");
        peer.reply("fm", "getLogoListCallBack", batch(0, 2, 0, records(7, 2)));
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
        ASSERT_EQ(explorer->getLogoData()->fileList.size(), 2u);
        // records(7, 2) carries the ids 7 and 8, so index 1 must hold 8, a record of the second
        // round.
        EXPECT_EQ(explorer->getLogoData()->fileList[1].iID, 8);
    }
    // A payload cut inside a record is dropped by the adapter: no signal, no crash.
    QSignalSpy done(explorer, &ISubExplorerController::signalsGetLogoResourceOK);
    // The payload is given as raw bytes, past the peer's own packing, because packing from fields
    // could not produce a record that breaks off.
    peer.send(
        QJsonObject{{"to", "fm"}, {"method", "getLogoListCallBack"}, {"payload_hex", "d20000000bd2000000"}});
    // Waits until the peer reports the bytes as sent, so that the 300 below is spent on the
    // receiver and not on the peer's own delay.
    peer.line("sent getLogoListCallBack");
    EXPECT_FALSE(waitFor([&] { return done.count() > 0; }, 300));
}

// A total beyond what any disk holds (2^31 - 1 as a hostile peer sends it) is refused with a log line and
// leaves the list free for the next transfer; a total within the bound allocates nothing before its
// records come.
TEST_F(FmWireTest, AHugeTotalIsRefusedAndATotalAllocatesNoRecordsAhead) {
    QSignalSpy done(explorer, &ISubExplorerController::signalsGetTitleResourceOK);
    clearLog();
    explorer->getTitleResource();
    peer.call("IFileManagerController", "initializeTitleList");
    // Two totals beyond the bound: the largest int, and the first value above the limit, which
    // catches a comparison that is off by one. The limit itself is accepted further down.
    for (int total : {2147483647, FileManagerDefine::kMaxListedFiles + 1})
        peer.reply("fm", "initializeTitleListCallBack", {{"total", total}});
    // One line for each refused total. Waiting for both also makes sure they have been handled
    // before the absence of a list request is checked.
    ASSERT_TRUE(waitFor([&] { return logLinesWith("records refused") == 2; })) << allLog();
    EXPECT_TRUE(peer.noCall("IFileManagerController", "getTitleList"));
    // The list is free for the next total, which runs to its signal.
    peer.reply("fm", "initializeTitleListCallBack", {{"total", 2}});
    EXPECT_EQ(nextTitleRequest(peer), std::make_pair(0, 2));
    peer.reply("fm", "getTitleListCallBack", batch(0, 2, 0, records(5, 2)));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    ASSERT_EQ(explorer->getTitleData()->fileList.size(), 2u);
    EXPECT_EQ(explorer->getTitleData()->fileList[1].iID, 6);

    // The greatest total takes room only for the records that came.
    const int most = FileManagerDefine::kMaxListedFiles;
    explorer->getMovieResource();
    peer.call("IFileManagerController", "initializeMovieList");
    peer.reply("fm", "initializeMovieListCallBack", {{"total", most}});
    QJsonObject asked = peer.call("IFileManagerController", "getMovieList");
    EXPECT_EQ(asked.value("transNum").toInt(-1), 20);
    ASSERT_NE(explorer->getMovieData(), nullptr);
    // Capacity is tested instead of size, since a reserve() for the announced total would leave
    // the size at zero and go unnoticed.
    EXPECT_EQ(explorer->getMovieData()->fileList.capacity(), 0u);
    // The remaining count has to agree with the total, here the limit less the 20 records
    // delivered. The next request then starts at 20, and the list holds just those 20.
    peer.reply("fm", "getMovieListCallBack", batch(0, 20, most - 20, records(0, 20)));
    asked = peer.call("IFileManagerController", "getMovieList");
    EXPECT_EQ(asked.value("transPos").toInt(-1), 20);
    EXPECT_EQ(explorer->getMovieData()->fileList.size(), 20u);
}

// A batch reply that never comes ends the list within its bound, once asked again, then for good.
TEST_F(FmWireTest, ALostBatchEndsTheListWithoutWedgingIt) {
    VXTickSource ticks;
    explorer->getFontResource();
    peer.call("IFileManagerController", "initializeFontList");
    peer.reply("fm", "initializeFontListCallBack", {{"total", 3}});
    peer.call("IFileManagerController", "getFontList");
    // One short of the bound nothing may happen yet; the single step after the check brings it to
    // exactly 10000 and sets off the repeated request.
    ticks.advance(9999);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeFontList"));
    ticks.advance(1);
    peer.call("IFileManagerController", "initializeFontList");
    peer.reply("fm", "initializeFontListCallBack", {{"total", 3}});
    peer.call("IFileManagerController", "getFontList");
    // The repeated transfer runs into the same bound. This time nothing is asked again, so a
    // service that has stopped answering does not cause an endless round of requests.
    ticks.advance(10000);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeFontList"));
    // One line for the first transfer and one for its repetition, both of which ended at the
    // bound.
    EXPECT_EQ(logLinesWith("font list: no batch reply within the bound; ended"), 2);
    // The view's next request starts afresh.
    QSignalSpy done(importer, &ISubImportController::signalsGetFontResourceOK);
    // Asked through the import controller although the explorer began the lost transfer. The two
    // share the receiver's list, so this also shows that the earlier failure does not block
    // another view.
    importer->getFontResource();
    peer.call("IFileManagerController", "initializeFontList");
    peer.reply("fm", "initializeFontListCallBack", {{"total", 1}});
    peer.call("IFileManagerController", "getFontList");
    peer.reply("fm", "getFontListCallBack", batch(0, 1, 0, records(3, 1)));
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
}

TEST_F(FmWireTest, ImportsGoInBatchesOfFortyAndOnlyTheLastFinishes) {
    struct Case {
        int count;
        std::vector<std::pair<int, bool>> frames; // entries, isSendFinish
    };
    // With 41 entries the first frame carries 40 and is not final, and the second carries one and
    // is. Exactly 40 must go as one final frame with no empty frame behind it, and zero entries
    // send nothing at all.
    const Case cases[] = {{41, {{40, false}, {1, true}}}, {40, {{40, true}}}, {1, {{1, true}}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto list = entries(c.count);
        importer->importTitles(list.data(), c.count);
        // Index of the entry that should open the next frame. For 41 entries it is 0 and then 40,
        // so the second frame must begin with title40.png and not repeat title0.png.
        int first = 0;
        for (const auto& f : c.frames) {
            const QJsonObject call = peer.call("IFileManagerController", "importTitles");
            EXPECT_EQ(call.value("clientID").toInt(), 11);
            EXPECT_EQ(call.value("num").toInt(), f.first);
            EXPECT_EQ(call.value("isSendFinish").toInt(-1), f.second ? 1 : 0);
            const QJsonArray got = call.value("importList").toArray();
            // This has to be an assertion that stops the test, since first() on the next line
            // needs an array that is not empty.
            ASSERT_EQ(got.size(), f.first);
            EXPECT_EQ(got.first().toObject().value("path").toString(),
                      QStringLiteral("/media/usb/title%1.png").arg(first));
            first += f.first;
        }
        // No frame may follow the final one; for zero entries this is the only check of the row.
        EXPECT_TRUE(peer.noCall("IFileManagerController", "importTitles"));
    }
}

TEST_F(FmWireTest, ChoicesAndRenameCarryTheClientId) {
    // The import controller has no recordings: nothing is asked for, and the getter gives nothing.
    importer->getRecodingResource();
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeRecodingList"));
    EXPECT_EQ(importer->getRecodingData(), nullptr);
    importer->importExistErrorSkipAll();
    EXPECT_EQ(peer.call("IFileManagerController", "importExistErrorSkipAll").value("clientID").toInt(), 11);
    exporter->exportDiskFullErrorSkipOne();
    EXPECT_EQ(peer.call("IFileManagerController", "exportDiskFullErrorSkipOne").value("clientID").toInt(),
              11);
    std::wstring name = L"Renamed";
    // The type is cast from a plain 9 to show that its number reaches the wire field reNameType
    // unchanged.
    explorer->doRename(static_cast<FileManagerDefine::_emINFO_TYPE>(9), 4, name);
    const QJsonObject rename = peer.call("IFileManagerController", "setName");
    EXPECT_EQ(rename.value("reNameType").toInt(), 9);
    EXPECT_EQ(rename.value("ID").toInt(), 4);
    EXPECT_EQ(rename.value("name").toString(), "Renamed");
}

TEST_F(FmWireTest, NoticesAreKeptAndReEmittedByCategory) {
    // The four export notices below raise three signals on these spies and the four import notices
    // raise two, so some notices are kept without a signal of their category here.
    QSignalSpy recordings(exporter, &ISubExportController::signalsExportRecordingNotify);
    QSignalSpy streams(exporter, &ISubExportController::signalsExportStreamingNotify);
    QSignalSpy logos(importer, &ISubImportController::signalsImportLogosNotify);
    QSignalSpy movies(importer, &ISubImportController::signalsImportMoviesNotify);
    for (int type : {3, 4, 5, 3}) {
        // The id is derived from the type, so the last export notice, of type 3, carries 43. That
        // is the value the kept record must show at the end.
        peer.reply("fmnotify", "exportNotify", {{"ID", 40 + type}, {"fileType", type}, {"percent", 0.5}});
    }
    for (int type : {1, 3, 7, 9}) {
        peer.reply("fmnotify", "importNotify",
                   {{"fileType", type}, {"remainDiskSize", 1234567.5}, {"path", "/media/usb/a.mov"}});
    }
    ASSERT_TRUE(waitFor([&] { return recordings.count() == 2 && movies.count() == 1; }));
    EXPECT_EQ(streams.count(), 1);
    EXPECT_EQ(logos.count(), 1);
    // The last notice of each kind is kept whatever its category.
    EXPECT_TRUE(waitFor([&] { return importer->getImportMoviesData()->fileType == 9; }));
    EXPECT_EQ(exporter->getExportRecordingData()->fileType, 3);
    EXPECT_EQ(exporter->getExportRecordingData()->ID, 43);
    EXPECT_DOUBLE_EQ(importer->getImportLogosData()->remainDiskSize, 1234567.5);
    EXPECT_EQ(importer->getImportLogosData()->path, L"/media/usb/a.mov");
}

// The five cases of more than four devices, and four or fewer, as one sequence of replies per row.
TEST_F(FmWireTest, TheShownDevicesFollowTheRememberedList) {
    // The path is built from the id and the name is the id itself. The shown entries are compared
    // by name further down and the remembered ones by path.
    auto dev = [](const char* id, bool mountable) {
        return QJsonObject{{"devicePath", QStringLiteral("/dev/disk/by-id/usb-%1").arg(id)},
                           {"deviceName", id},
                           {"fsType", "vfat"},
                           {"mountable", mountable ? 1 : 0}};
    };
    // One device list reply and the state expected after it. The steps of a row build on each
    // other, because the remembered list is carried from one to the next.
    struct Step {
        std::vector<std::pair<const char*, bool>> reply;
        std::vector<const char*> shown;      // the record's entries ("" an empty one)
        std::vector<const char*> remembered; // afterwards
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // At most four devices are shown, in reply order, and mountable ones take precedence. In X A Y
    // Z B the mountable A and B are both kept and the two places left go to the first others, X
    // and Y, so Z is dropped. Only mountable devices are remembered. When B goes in the second
    // row, E takes the free place and F goes on waiting.
    const Case cases[] = {
        {"five mountable, none remembered",
         {{{{"A", true}, {"B", true}, {"C", true}, {"D", true}, {"E", true}},
           {"A", "B", "C", "D"},
           {"A", "B", "C", "D"}}}},
        {"a shown one goes while two others wait",
         {{{{"A", true}, {"B", true}, {"C", true}, {"D", true}, {"E", true}, {"F", true}},
           {"A", "B", "C", "D"},
           {"A", "B", "C", "D"}},
          {{{"A", true}, {"C", true}, {"D", true}, {"E", true}, {"F", true}},
           {"A", "C", "D", "E"},
           {"A", "C", "D", "E"}}}},
        {"six with four mountable",
         {{{{"X", false}, {"A", true}, {"B", true}, {"Y", false}, {"C", true}, {"D", true}},
           {"A", "B", "C", "D"},
           {"A", "B", "C", "D"}}}},
        {"X A Y Z B, only A and B mountable",
         {{{{"X", false}, {"A", true}, {"Y", false}, {"Z", false}, {"B", true}},
           {"X", "A", "Y", "B"},
           {"A", "B"}}}},
        {"four or fewer", {{{{"X", false}, {"A", true}, {"B", true}}, {"X", "A", "B"}, {"A", "B"}}}},
    };
    // The receiver is shared by the whole process, so the list it remembers outlives a row and has
    // to be cleared by hand.
    auto* receiver = RemoteDeviceControllerCallBack::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty remembered list.
        receiver->saveDeviceList({}, 0);
        for (const Step& s : c.steps) {
            // A new spy for each step, so that a count of 1 means this step's reply and not an
            // earlier one.
            QSignalSpy listed(disk, &ISubDiskController::signalsGetDeviceDiskListOK);
            disk->getDeviceDiskList();
            peer.call("IRemoteDeviceController", "getDeviceList");
            QJsonArray list;
            for (const auto& d : s.reply)
                list.append(dev(d.first, d.second));
            peer.reply("dev", "getDeviceListCallBack",
                       {{"clientID", 12}, {"num", list.size()}, {"size", 0}, {"deviceList", list}});
            ASSERT_TRUE(waitFor([&] { return listed.count() == 1; }));
            const FileManagerDefine::_tagDevicesParam* record = disk->getDeviceDiskData();
            ASSERT_NE(record, nullptr);
            // The record counts what is shown, not what the service sent: a reply with five or six
            // devices must give num 4.
            ASSERT_EQ(record->num, static_cast<int>(s.shown.size()));
            // Checked with an assertion before the loop, which indexes deviceList by the expected
            // size.
            ASSERT_EQ(record->deviceList.size(), s.shown.size());
            for (size_t i = 0; i < s.shown.size(); ++i)
                EXPECT_EQ(record->deviceList[i].deviceName, QString(s.shown[i]).toStdWString()) << i;
            QStringList remembered;
            for (const char* r : s.remembered)
                remembered << QStringLiteral("/dev/disk/by-id/usb-%1").arg(r);
            EXPECT_EQ(receiver->rememberedDevices(), remembered);
        }
    }
}

TEST_F(FmWireTest, DeviceRepliesKeepTheServiceResultsAndTheSystemMountPath) {
    QSignalSpy mounted(disk, &ISubDiskController::signalsMountDeviceOK);
    QSignalSpy unmounted(disk, &ISubDiskController::signalsDoUnmount);
    QSignalSpy formatted(disk, &ISubDiskController::signalsFormatDeviceDiskNotify);
    QSignalSpy current(disk, &ISubDiskController::signalsGetCurrentMountPathOK);
    // The service speaks of "/media", while the record must hold that folder below the test's own
    // root. The expected paths are therefore built by putting the root in front.
    const std::string media = root.root().string() + "/media";
    disk->mountUFD(L"/dev/disk/by-id/usb-A", false, FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER);
    const QJsonObject mount = peer.call("IRemoteDeviceController", "mountUFD");
    EXPECT_EQ(mount.value("writable").toInt(-1), 0);
    EXPECT_EQ(mount.value("unmountType").toInt(), 2);
    peer.reply(
        "dev", "mountDeviceCallback",
        {{"clientID", 12}, {"deviceUUID", "/dev/disk/by-id/usb-A"}, {"mountPath", "/media"}, {"result", 15}});
    ASSERT_TRUE(waitFor([&] { return mounted.count() == 1; }));
    // The result 15 is handed on as received, and a nonzero result raises the signal all the same,
    // so a view has to read the result to know how the mount went.
    EXPECT_EQ(disk->getMountDeviceData()->result, 15);
    EXPECT_EQ(disk->getMountDeviceData()->mountPath, QString::fromStdString(media).toStdWString());

    disk->getCurrentMountPath();
    peer.call("IRemoteDeviceController", "getCurrentMountPath");
    peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", "/media/sdb1"}});
    ASSERT_TRUE(waitFor([&] { return current.count() == 1; }));
    // The part behind the mount folder is kept: "/media/sdb1" becomes the root followed by
    // "/media/sdb1".
    EXPECT_EQ(disk->getCurrentMountPathInfo()->mountPath,
              QString::fromStdString(media + "/sdb1").toStdWString());

    // The path sent back is the one the record holds; the reply read with an empty identity names none.
    std::wstring path = disk->getCurrentMountPathInfo()->mountPath;
    disk->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_EXPORT, L"");
    EXPECT_EQ(peer.call("IRemoteDeviceController", "unmount").value("path").toString().toStdWString(), path);
    peer.reply("dev", "umountDeviceCallback",
               {{"clientID", 12}, {"unmountType", 4}, {"path", "/media"}, {"result", 0}});
    ASSERT_TRUE(waitFor([&] { return unmounted.count() == 1; }));
    EXPECT_EQ(disk->getTagDeviceUnmountCallBack()->unmountType, 4);
    // The reply did carry "/media", yet the record's path stays empty. A view cannot learn from it
    // which device was unmounted.
    EXPECT_TRUE(disk->getTagDeviceUnmountCallBack()->path.empty());

    peer.reply("devnotify", "deviceFormatNotify", {{"wstrName", "usb-A"}, {"msgType", 3}, {"progress", 1.0}});
    ASSERT_TRUE(waitFor([&] { return formatted.count() == 1; }));
    EXPECT_EQ(disk->getFormatDeviceDiskData()->msgType, 3);
    EXPECT_FLOAT_EQ(disk->getFormatDeviceDiskData()->progress, 1.0f);
}

TEST_F(FmWireTest, MetadataTextsOfTheExplorer) {
    struct Case {
        const char* name;
        int flag, num, den;
        bool boolFlags;
        int result;
        const wchar_t* frameRate;
    };
    // 30000 / 1001 is about 29.970, shown with two decimals as 29.97. A denominator of zero gives
    // a fixed text in place of a division. The flags 0 and 1 are stored as they come, and any
    // other, here 2, becomes -1.
    const Case cases[] = {
        {"NTSC", 0, 30000, 1001, false, 0, L"29.97 fps"},         {"PAL", 0, 25, 1, true, 0, L"25.00 fps"},
        {"no denominator", 0, 25, 0, false, 0, L"Not Recognize"}, {"failed", 1, 25, 1, true, 1, L"25.00 fps"},
        {"unknown flag", 2, 25, 1, false, -1, L"25.00 fps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy meta(explorer, &ISubExplorerController::signalGetMetaData);
        explorer->getMetaData(L"/clips/a.mov");
        EXPECT_EQ(peer.call("IMediaDiscovererService", "openDiscoverer").value("fileName").toString(),
                  "/clips/a.mov");
        peer.call("IMediaDiscovererService", "getMetadata");
        // Open, query and close have all been read before the metadata reply is sent, so the
        // explorer does not hold the discoverer open until the answer arrives.
        peer.call("IMediaDiscovererService", "closeDiscoverer");
        const QJsonObject video{{"type", "h264"},
                                {"width", 1920},
                                {"height", 1080},
                                {"framerate_num", c.num},
                                {"framerate_denom", c.den}};
        const QJsonObject audio{{"type", "aac"}, {"sample_rate", 48000}};
        // Tells the peer which wire type to use for a field, overriding its choice by value. Left
        // empty, the flags travel as ints.
        QJsonObject words;
        if (c.boolFlags) // the server packs playable and seekable as int; a bool is read the same
            words = QJsonObject{{"flag1", "bool"}, {"flag2", "bool"}};
        // The explorer registered with the discoverer first, the import controller after it.
        peer.reply("disc@0", "getMetaDataCallBack",
                   {{"result", c.flag},
                    {"error_code", c.flag ? -7 : 0},
                    {"flag1", c.boolFlags ? QJsonValue(true) : QJsonValue(1)},
                    {"flag2", c.boolFlags ? QJsonValue(false) : QJsonValue(0)},
                    {"length", 123456789},
                    {"video", QJsonArray{video}},
                    {"videoCount", 1},
                    {"audio", QJsonArray{audio}},
                    {"audioCount", 1}},
                   words);
        ASSERT_TRUE(waitFor([&] { return meta.count() == 1; }));
        const ExplorerFileInfo* info = explorer->getExplorerFileInfo();
        // A failed or unknown result still brings the signal, and the texts are filled from
        // whatever streams came with it, so these checks apply to every row.
        EXPECT_EQ(info->result, c.result);
        EXPECT_EQ(info->errorCode, c.flag ? -7 : 0);
        EXPECT_EQ(info->duration, 123456789);
        EXPECT_EQ(info->frameRate, c.frameRate);
        EXPECT_EQ(info->resolution, L"1920 x 1080");
        EXPECT_EQ(info->samplingRate, L"48000Hz");
        EXPECT_EQ(info->videoType, L"h264");
    }
    // Without streams the texts stay empty.
    QSignalSpy meta(explorer, &ISubExplorerController::signalGetMetaData);
    explorer->getMetaData(L"/clips/b.wav");
    peer.call("IMediaDiscovererService", "closeDiscoverer");
    // A count of 3 with no video entries: hasVideo has to follow the streams that really arrived,
    // not the number announced.
    peer.reply("disc@0", "getMetaDataCallBack", {{"result", 0}, {"videoCount", 3}});
    ASSERT_TRUE(waitFor([&] { return meta.count() == 1; }));
    EXPECT_FALSE(explorer->getExplorerFileInfo()->hasVideo);
    EXPECT_TRUE(explorer->getExplorerFileInfo()->resolution.empty());
    EXPECT_TRUE(explorer->getExplorerFileInfo()->samplingRate.empty());
}

// Adds a clip that exists on disk, because the still request ignores folders and paths that do not
// exist. Its content does not matter, as the peer plays the discoverer and nothing here decodes
// the file.
class StillTest : public FmWireTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first: hiding its SetUp without this call would leave
        // the peer and the controllers unprepared.
        FmWireTest::SetUp();
        clip = root.data() / "clip.mov";
        std::ofstream(clip) << "not a movie";
    }
    // Names found in /tmp, taken before and after a still to show that nothing was left there.
    // With the error code a folder that cannot be opened gives an empty set instead of an
    // exception.
    std::set<std::string> hostTmp() const {
        std::set<std::string> names;
        std::error_code ec;
        // Test programs running beside this one capture their output in /tmp for a moment, and a
        // compiler at work beside the tests keeps its temporary files there ("cc...").
        for (const auto& e : std::filesystem::directory_iterator("/tmp", ec)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start of the name, so comparing with 0
            // is a test for the prefix.
            if (name.rfind("gtest_captured_stream", 0) != 0 && name.rfind("cc", 0) != 0)
                names.insert(name);
        }
        return names;
    }
    std::filesystem::path clip;
};

TEST_F(StillTest, TheSignalFollowsBothTheMetadataAndTheStillOnPrivateFiles) {
    VXTickSource ticks;
    const auto before = hostTmp();
    QSignalSpy meta(importer, &ISubImportController::signalGetMetaData);
    // The caller suggests a file in /tmp, but the still goes to the controller's own folder. The
    // end of the test checks that the suggested file was never made.
    importer->getThumbnailImage(clip.wstring(), L"/tmp/thumbnail0.rgb");
    peer.call("IMediaDiscovererService", "openDiscoverer");
    peer.call("IMediaDiscovererService", "getMetadata");
    const QJsonObject image = peer.call("IMediaDiscovererService", "getImage");
    EXPECT_EQ(image.value("width").toInt(), 240);
    EXPECT_EQ(image.value("height").toInt(), 135);
    // The position does not fit into 32 bits, so it is read as a 64-bit number through the variant
    // instead of with toInt().
    EXPECT_EQ(image.value("position").toVariant().toLongLong(), 10000000000LL);
    const std::string imageFile = image.value("dstfile_name").toString().toStdString();
    const std::string noticeFile = image.value("auxName").toString().toStdString();
    const std::string folder = QString::fromStdWString(importer->stillFolder()).toStdString();
    // Both files are private: in the controller's own 0700 folder under the data root's tmp.
    EXPECT_EQ(std::filesystem::path(imageFile).parent_path().string(), folder);
    EXPECT_EQ(std::filesystem::path(noticeFile).parent_path().string(), folder);
    // The slash after the data root matters: without it a sibling folder whose name merely begins
    // the same way would pass as well.
    EXPECT_EQ(folder.rfind(root.data().string() + "/", 0), 0u) << folder;
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also holds, leaving the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(importer->getImportFileInfo()->thumbnailFile, QString::fromStdString(imageFile).toStdWString());

    peer.reply("disc", "getMetaDataCallBack",
               {{"result", 0},
                {"video", QJsonArray{QJsonObject{{"width", 1280}, {"height", 720}, {"framerate_denom", 1}}}},
                {"videoCount", 1}});
    // The question is put to the concrete class, as it is not part of the interface the fixture
    // hands out. The metadata alone must not end the wait.
    EXPECT_TRUE(static_cast<SubImportController*>(importer)->isWaitingForStill());
    // Three polls of 200 pass without a still. Pending events are then processed, so that a signal
    // raised too early would be seen.
    ticks.advance(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(meta.count(), 0) << "the metadata signal came before the still";
    peer.send(QJsonObject{{"cmd", "still"}});
    // The peer confirms that the still is written before time moves on, so the single poll that
    // follows must find it.
    ASSERT_FALSE(peer.line("still written").isEmpty());
    ticks.advance(200);
    ASSERT_TRUE(waitFor([&] { return meta.count() == 1; }));
    EXPECT_EQ(importer->getImportFileInfo()->resolution, L"1280 x 720");
    // 240 x 135 pixels of four bytes each make 129600 bytes, so the whole picture has to be there
    // when the signal arrives.
    EXPECT_EQ(std::filesystem::file_size(imageFile), 240u * 135u * 4u);
    // The notice file only announces the still and is removed once it has been seen, while the
    // image stays for the view to load.
    EXPECT_FALSE(std::filesystem::exists(noticeFile));
    peer.call("IMediaDiscovererService", "closeDiscoverer");
    EXPECT_FALSE(std::filesystem::exists("/tmp/thumbnail0.rgb"));
    EXPECT_EQ(hostTmp(), before);

    // The same clip again sends nothing.
    importer->getThumbnailImage(clip.wstring(), L"");
    EXPECT_TRUE(peer.noCall("IMediaDiscovererService", "openDiscoverer"));
}

TEST_F(StillTest, WithoutANoticeTheWaitEndsAfterAHundredTicksWhileTheLoopRuns) {
    VXTickSource ticks;
    QSignalSpy meta(importer, &ISubImportController::signalGetMetaData);
    int fired = 0;
    QTimer gui;
    QObject::connect(&gui, &QTimer::timeout, [&] { ++fired; });
    // This timer runs on real time, apart from the hand-driven ticks. If the request blocked the
    // thread, it could not fire.
    gui.start(1);
    importer->getThumbnailImage(clip.wstring(), L"");
    peer.call("IMediaDiscovererService", "getImage");
    peer.reply("disc", "getMetaDataCallBack", {{"result", 1}, {"error_code", -3}});
    // The request returned at once: the GUI thread's own timer keeps firing meanwhile.
    ASSERT_TRUE(waitFor([&] { return fired >= 3; }));
    // 99 polls of 200, or 19800, are still within the wait. The next 200 make the hundredth poll
    // at 20000, where the wait is given up.
    ticks.advance(99 * 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(logLinesWith(" Timeout"), 0);
    EXPECT_EQ(meta.count(), 0);
    ticks.advance(200);
    EXPECT_EQ(logLinesWith("[SubImportController][getThumbnailImage]"), 1);
    EXPECT_EQ(logLinesWith(" Timeout"), 1);
    ASSERT_TRUE(waitFor([&] { return meta.count() == 1; }));
    // Giving up on the still does not replace the metadata's own outcome: result 1 and error -3
    // are those of the reply.
    EXPECT_EQ(importer->getImportFileInfo()->result, 1);
    EXPECT_EQ(importer->getImportFileInfo()->errorCode, -3);
    // The discoverer is closed after a timeout too, and the controller no longer counts as
    // waiting.
    peer.call("IMediaDiscovererService", "closeDiscoverer");
    EXPECT_FALSE(static_cast<SubImportController*>(importer)->isWaitingForStill());
}

// A folder and a path that does not exist are both turned down before the discoverer is opened.
TEST_F(StillTest, FoldersMissingPathsAndTheSameClipSendNothing) {
    importer->getThumbnailImage(root.data().wstring(), L"");
    importer->getThumbnailImage(L"/no/such/clip.mov", L"");
    EXPECT_TRUE(peer.noCall("IMediaDiscovererService", "openDiscoverer"));
}

TEST_F(FmWireTest, SupportedExtensionsAreCopied) {
    peer.reply("disc", "getSupportedExtensionsCallBack",
               {{"extensions", ".mov .mp4 "}, {"result", 0}, {"count", 2}});
    // The reply is sent without a request from the test, so the copied count serves as the sign
    // that it has arrived.
    ASSERT_TRUE(waitFor([&] { return importer->getSupportedExtensionsInfo()->extensionCount == 2; }));
    EXPECT_EQ(importer->getSupportedExtensionsInfo()->extensions, L".mov .mp4 ");
}

// Before the service has answered the registration: a choice goes out with client id -1, a list
// request is dropped.
TEST_F(FmWireTest, BeforeTheClientIdChoicesSendMinusOneAndListsNothing) {
    // A receiver of its own, whose registration is still unanswered: the answer can be handled
    // only when events are processed, and both calls are made before that happens.
    FileManagerControllerCallBack fresh;
    fresh.initialize(factory.get());
    fresh.importPause();
    fresh.getTitleList();
    EXPECT_EQ(peer.call("IFileManagerController", "importPause").value("clientID").toInt(), -1);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeTitleList"));
    // The registration goes through afterwards, so the early calls have not disturbed it.
    ASSERT_TRUE(waitFor([&] { return fresh.clientID() == 11; }));
}

// The free space asked for before the registration is answered goes out once the client id has come
// (the import page asks at its start, before the service has answered).
TEST_F(FmWireTest, TheFreeSpaceAskedBeforeTheClientIdIsAskedOnceItComes) {
    FileManagerControllerCallBack fresh;
    fresh.initialize(factory.get());
    // Unlike a choice, which leaves at once with -1, this question is held back, so the call read
    // below must carry 11.
    fresh.getLocalDiskRemainInfo();
    ASSERT_TRUE(waitFor([&] { return fresh.clientID() == 11; }));
    EXPECT_EQ(peer.call("IFileManagerController", "getRemainDisk").value("clientID").toInt(), 11);
}

// The file manager's pages ask for the free space as each list arrives: the questions asked while one is
// out are answered by its reply, and a question after the reply goes out again.
TEST_F(FmWireTest, FreeSpaceAskedWhileAQuestionIsOutGoesOutOnce) {
    // Eight questions with no reply in between must lead to a single call, as the check for a
    // second one shows.
    for (int n = 0; n < 8; ++n)
        disk->getLocalDiskRemainInfo();
    EXPECT_EQ(peer.call("IFileManagerController", "getRemainDisk").value("clientID").toInt(), 11);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "getRemainDisk"));
    peer.reply("fm", "getRemainDiskCallBack", {{"clientID", 11}, {"remainDiskSize", 5000}, {"usedDiskPercent", 0.5}});
    // The stored size is the sign that the reply has been handled. A question asked any earlier
    // would still be merged into the one that is out.
    ASSERT_TRUE(waitFor([&] { return disk->getLocalDiskRemainData()->remainDiskSize == 5000; }));
    disk->getLocalDiskRemainInfo();
    EXPECT_EQ(peer.call("IFileManagerController", "getRemainDisk").value("clientID").toInt(), 11);
}
