// The hub, its receivers and the setup controllers in-process on the sub panel's endpoint with the real
// process factory, against the back-end's identity played by the Python frame peer
// (setup_backend_peer.py): what leaves the sub panel, in which order, and what the replies do.
#include "SetupTestSupport.h"

#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SystemSetupManagerReceivers.h>

#include <subpanelshell/SubPanelFactory.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// gtest takes ownership of the environment, so nothing here deletes it. The variable exists only
// to make the call run during static initialisation, before any test starts.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

using setuptest::Frame;

// These ids are compared with Frame::object. They are long long so that a loop over {kProject,
// 124LL} deduces a single element type.
constexpr long long kSetup = 114;
constexpr long long kProject = 76;

// (method, values) of a frame, the values as numbers.
std::vector<long long> numbers(const Frame& f) {
    // Keeps one number per value, so positions match f.values. Bools become 1 or 0, and a text
    // that is not a number becomes 0, so names have to be read with Frame::text instead.
    std::vector<long long> out;
    for (const QJsonValue& v : f.values)
        out.push_back(v.isBool() ? (v.toBool() ? 1 : 0) : v.toVariant().toLongLong());
    return out;
}

// Gives each test a hub already past its start-up traffic. SetUp returns only once the initial
// requests have reached the peer, so a test can take mark(), act, and treat later frames as the
// result of its action.
class SetupWire : public testing_support::TempRoot {
protected:
    void SetUp() override {
        // TearDown does not shut j4sys down. The exit here ends what a previous test started,
        // before the new init.
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"subpanelsetup");
        // The peer and the sub panel must share one identity base. It is therefore chosen and set
        // before either the peer or the factory is built.
        const long base = fixtures::freeIdentityBase();
        ASSERT_GT(base, 0);
        PTC::setIdentityBase(base);
        // The ids differ so that a request carrying another service's id is noticed: 5 comes back
        // as the first value of the requests to 114, and 7 as the first value of the batch
        // requests to 76.
        mPeer = std::make_unique<setuptest::BackEndPeer>(base, 5, 7, 9);
        // A failed ASSERT here leaves SetUp and skips the test body, but TearDown still runs. It
        // must therefore cope with members that were never filled.
        ASSERT_TRUE(mPeer->ready());
        mFactory = new SubPanelFactory();
        ASSERT_TRUE(mFactory->initialize());
        mHub = ISysSetupManagerController::getInstance();
        ASSERT_NE(mHub, nullptr);
        // The spies are attached before initialize(), so a signal raised during start-up is
        // counted too. The order of this list is the index printed when a first-data check fails:
        // 0 is the language, 12 the back light.
        for (const char* s :
             {SIGNAL(signalsLanguageCallBack()), SIGNAL(signalsDateTimeCallBack()),
              SIGNAL(signalsIPv4CallBack()), SIGNAL(signalsIPv6CallBack()), SIGNAL(signalsSNMPCallBack()),
              SIGNAL(signalsVideoInputCallBack()), SIGNAL(signalsVideoFormatCallBack()),
              SIGNAL(signalsVideoOutputCallBack()), SIGNAL(signalsVideoTimeCodeCallBack()),
              SIGNAL(signalsOthersCallBack()), SIGNAL(signalsServiceCallBack()),
              SIGNAL(signalsVersionCallBack()), SIGNAL(signalsBackLightCallBack())})
            mFirst.push_back(std::make_unique<QSignalSpy>(mHub, s));
        mProjectReady = std::make_unique<QSignalSpy>(mHub, SIGNAL(signalSetSysProjectController()));
        mHub->initialize(mFactory);
        // Registered with all three services, and the last initial request has left.
        ASSERT_TRUE(mPeer->waitFor([](const std::vector<Frame>& fs) {
            // The three conditions are collected over all frames, so the services may answer in
            // any relative order. Method 12 is the last row of the request list expected in the
            // first test. Without this wait, late start-up frames could land behind a test's
            // mark().
            bool video = false, projectNotify = false, update = false;
            for (const Frame& f : fs) {
                video = video || (f.object == kSetup && f.method == 12);
                projectNotify = projectNotify || (f.object == kProject && f.method == 10);
                update = update || (f.object == 124 && f.method == 1);
            }
            return video && projectNotify && update;
        }));
        ASSERT_TRUE(setuptest::settle([&] { return mProjectReady->count() == 1; }));
    }
    void TearDown() override {
        // The hub was initialised with the factory, so it is cleared while the factory still
        // exists. Keep the delete below this call.
        ISysSetupManagerController::clearInstance();
        // The export test installs a provider that returns a disk local to its body. That disk is
        // gone by now, so the provider must not stay for the next test.
        servicedisk::setProvider(nullptr);
        mPeer.reset();
        delete mFactory;
        mFactory = nullptr;
        UNINIT_LOGGING();
        ILogManager::clearUp();
    }

    // The system-setup requests after the registrations (the frames to 114 other than 60 and 61).
    std::vector<Frame> setupRequests(size_t from = 0) {
        std::vector<Frame> out;
        for (const Frame& f : mPeer->framesTo(kSetup, from))
            if (f.method != 60 && f.method != 61)
                out.push_back(f);
        return out;
    }
    // The number of frames recorded so far, to be passed as the start for framesTo() or
    // setupRequests(). Take it before the action under test, or its first frames are missed.
    size_t mark() { return mPeer->frames().size(); }

    std::unique_ptr<setuptest::BackEndPeer> mPeer;
    SubPanelFactory* mFactory = nullptr;
    ISysSetupManagerController* mHub = nullptr;
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into a
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> mFirst;
    std::unique_ptr<QSignalSpy> mProjectReady;
};

TEST_F(SetupWire, TheClientIdBringsTheRequestsInTheirOrderAndAProjectLoadAllButServiceVersionAndProject) {
    // registerCallBack, then with client id 5 the notify registration, then every controller's requests.
    const std::vector<Frame> all = mPeer->framesTo(kSetup);
    // An ASSERT, since the next lines index the first two frames.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].method, 60);
    EXPECT_EQ(all[1].method, 61);
    EXPECT_EQ(numbers(all[1]).at(2), 5) << "notify registered under the client id";
    // Each row is the method followed by its values: {2, 5, 1} is method 2 with client id 5 and
    // flag 1. Rows of two numbers carry the client id alone. The comparison covers order as well
    // as content.
    const std::vector<std::vector<long long>> expected = {{2, 5, 1}, {1, 5},  {17, 5}, {3, 5, 1}, {4, 5, 1},
                                                          {5, 5, 1}, {14, 5}, {6, 5},  {8, 5},    {9, 5},
                                                          {10, 5},   {11, 5}, {12, 5}};
    std::vector<std::vector<long long>> seen;
    for (const Frame& f : setupRequests()) {
        std::vector<long long> row{f.method};
        for (long long v : numbers(f))
            row.push_back(v);
        seen.push_back(row);
    }
    EXPECT_EQ(seen, expected);

    const size_t before = mark();
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 2})"));
    // Eleven rows against thirteen before: methods 6 and 8 are gone, and the flag of methods 2, 3,
    // 4 and 5 is now 0.
    const std::vector<std::vector<long long>> again = {{2, 5, 0}, {1, 5},    {17, 5}, {3, 5, 0},
                                                       {4, 5, 0}, {5, 5, 0}, {14, 5}, {9, 5},
                                                       {10, 5},   {11, 5},   {12, 5}};
    std::vector<std::vector<long long>> reloaded;
    // The predicate runs repeatedly, so the rows are rebuilt from scratch each time. It waits for
    // at least the expected number, which lets a surplus request show up in the comparison below.
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) {
        reloaded.clear();
        for (const Frame& f : setupRequests(before)) {
            std::vector<long long> row{f.method};
            for (long long v : numbers(f))
                row.push_back(v);
            reloaded.push_back(row);
        }
        return reloaded.size() >= again.size();
    }));
    EXPECT_EQ(reloaded, again) << "after a load: the flag false, no log list, no version or project requests";
    for (long long other : {kProject, 124LL})
        for (const Frame& f : mPeer->framesTo(other, before))
            ADD_FAILURE() << "after a load: " << f.object << "/" << f.method;
}

// Separates two kinds of signal: the hub's first-data signals must stay at one over two rounds,
// while the controllers' update signals must follow every delivery.
TEST_F(SetupWire, EachFirstDataSignalComesOnceOverTwoDeliveries) {
    QSignalSpy language(mHub, SIGNAL(signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType)));
    QSignalSpy others(ISysOthersController::getInstance(), SIGNAL(signalUpdateOthersData()));
    QSignalSpy light(ISysLCDController::getInstance(), SIGNAL(signalUpdateLCDData()));
    for (int round = 0; round < 2; ++round) {
        // The two languages get different values, so the later check on the system language would
        // notice if the input language were taken for it.
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLanguageInfoCallBack",
                                R"({"emSystemLanguage": 2, "emInputLanguage": 9})"));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getDateTimeInfoCallBack",
                                R"({"wstrArea": "Europe", "wstrRegion": "Paris", "iYear": 2026})"));
        for (const char* m : {"getNetworkIPV4CallBack", "getNetworkIPV6CallBack", "getNetworkSNMPCallBack",
                              "getVideoSetupInputCallBack", "getVideoSetupSystemFormatCallBack",
                              "getVideoSetupOutputCallBack", "getVideoSetupSystemTimeCodeCallBack",
                              "getSystemOtherInfoCallBack", "getBackLightInfoCallBack"})
            ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", m));
        // No batch follows the count of 0, yet the service signal among the first-data spies must
        // still come, so an empty list counts as data.
        ASSERT_TRUE(
            mPeer->send("ISystemSetupManagerCallBack", "initializeLogListCallBack", R"({"count": 0})"));
    }
    ASSERT_TRUE(setuptest::settle([&] { return others.count() == 2 && light.count() == 2; }));
    for (size_t i = 0; i < mFirst.size(); ++i)
        EXPECT_EQ(mFirst[i]->count(), 1) << "first-data signal " << i;
    EXPECT_EQ(language.count(), 2) << "every language delivery tells the pages";
    EXPECT_EQ(ISysLanguageController::getInstance()->getSystemLanguage(), SystemSetupDef::SYSTEM_CHINESE);
    EXPECT_EQ(ISysDateTimeController::getInstance()->getData()->wstrRegion, L"Paris");
}

// The 45 entries of a list from position start on, as the peer packs them.
QByteArray logBatch(int start, int count, int remain) {
    // Each iID equals its position in the whole list, which lets the test check the final order.
    // logBatch(20, 20, 5) gives ids 20 to 39 with 5 still to come, as 45 - 40 = 5. The numbers are
    // packed unchecked, so a batch past the end can be built on purpose.
    QByteArray items;
    for (int i = start; i < start + count; ++i)
        items += QByteArray(items.isEmpty() ? "" : ",") + "{\"iID\": " + QByteArray::number(i) +
                 ", \"iFileSize\": 3, \"wstrFileName\": \"log" + QByteArray::number(i) + "\"}";
    return "{\"iClientID\": 5, \"iTransPos\": " + QByteArray::number(start) +
           ", \"iSendNum\": " + QByteArray::number(count) +
           ", \"iRemainNum\": " + QByteArray::number(remain) + ", \"iByteLength\": 0, \"items\": [" + items +
           "]}";
}

// Ids start at 100, so an id cannot pass for a position; the names carry the position instead.
// iRemainNum is 0 in every batch, so it cannot tell the receiver which one completes the list.
QByteArray projectBatch(int start, int count) {
    QByteArray items;
    for (int i = start; i < start + count; ++i)
        items += QByteArray(items.isEmpty() ? "" : ",") + "{\"iProjectID\": " + QByteArray::number(100 + i) +
                 ", \"wstrProjectName\": \"P" + QByteArray::number(i) + "\", \"iYear\": 2026}";
    return "{\"iTransPos\": " + QByteArray::number(start) + ", \"iSendNum\": " + QByteArray::number(count) +
           ", \"iByteLength\": 0, \"iRemainNum\": 0, \"items\": [" + items + "]}";
}

TEST_F(SetupWire, FortyFiveLogsAreAskedForInThreeBatchesAtOnceAndABatchPastTheCountIsDropped) {
    ISysServiceController* service = ISysServiceController::getInstance();
    QSignalSpy done(service, SIGNAL(signalUpdateServiceLogData()));
    const size_t before = mark();
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "initializeLogListCallBack", R"({"count": 45})"));
    std::vector<std::vector<long long>> asked;
    // No batch has been delivered yet, so all three requests must leave on the count alone rather
    // than one after each reply.
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) {
        asked.clear();
        for (const Frame& f : setupRequests(before))
            if (f.method == 7)
                asked.push_back(numbers(f));
        return asked.size() >= 3;
    }));
    // Client id, start and size: 45 entries split into 20 + 20 + 5, the last batch starting at 40.
    EXPECT_EQ(asked, (std::vector<std::vector<long long>>{{5, 0, 20}, {5, 20, 20}, {5, 40, 5}}));

    // Covers positions 40 to 49 of a list of 45. The whole batch must be ignored, including 40 to
    // 44, which would fit, and its remaining number of 0 must not end the list.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLogListCallBack", logBatch(40, 10, 0)));
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLogListCallBack", logBatch(0, 20, 25)));
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLogListCallBack", logBatch(20, 20, 5)));
    // The batch past the count was dropped: the list is not yet complete.
    EXPECT_FALSE(setuptest::settle([&] { return done.count() > 0; }, 300));
    // The proper last batch brings 20 + 20 + 5 = 45 entries, and only now may the finished signal
    // come.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getLogListCallBack", logBatch(40, 5, 0)));
    ASSERT_TRUE(setuptest::settle([&] { return done.count() == 1; }));
    const ISysServiceController::LogList* logs = service->getServiceLogData();
    ASSERT_EQ(logs->size(), 45);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(logs->at(i)->iID, i);
}

TEST_F(SetupWire, FortyFiveProjectsCompleteWithTheLastBatchInAnyOrder) {
    ISysProjectController* project = ISysProjectController::getInstance();
    QSignalSpy done(project, SIGNAL(signalsGetProjectResourceOK()));
    const size_t before = mark();
    ASSERT_TRUE(
        mPeer->send("IProjectDataManagerCallBack", "initializeProjectListCallBack", R"({"count": 45})"));
    std::vector<std::vector<long long>> asked;
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) {
        asked.clear();
        for (const Frame& f : mPeer->framesTo(kProject, before))
            if (f.method == 2)
                asked.push_back(numbers(f));
        return asked.size() >= 3;
    }));
    EXPECT_EQ(asked, (std::vector<std::vector<long long>>{{7, 0, 20}, {7, 20, 20}, {7, 40, 5}}));

    // The last batch arrives first, so reaching the end of the list must not be taken for
    // completeness.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "getProjectListCallBack", projectBatch(40, 5)));
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "getProjectListCallBack", projectBatch(0, 20)));
    // Positions 30 to 49 run past 45, so this batch must not fill the gap from 30 to 39.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "getProjectListCallBack", projectBatch(30, 20)));
    // A repeat of the first batch. Adding up received entries would give 5 + 20 + 20 = 45 here
    // although 20 to 39 are still missing, so completeness has to depend on which positions have
    // arrived.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "getProjectListCallBack", projectBatch(0, 20)));
    EXPECT_FALSE(setuptest::settle([&] { return done.count() > 0; }, 300))
        << "neither a batch past the count nor a repeated batch completes the list";
    EXPECT_EQ(project->getProjectData(), nullptr) << "nothing in force before the list is complete";
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "getProjectListCallBack", projectBatch(20, 20)));
    ASSERT_TRUE(setuptest::settle([&] { return done.count() == 1; }));
    const SystemSetupDef::tagSystemProjectListParam* list = project->getProjectData();
    ASSERT_NE(list, nullptr);
    // In the assembled list iSendNum is the total of 45, not the size of one batch.
    ASSERT_EQ(list->iSendNum, 45);
    // The batches came as 40, 0, 20, so matching names prove that entries are placed by position
    // and not by arrival.
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(list->items[static_cast<size_t>(i)].wstrProjectName, L"P" + std::to_wstring(i));
}

TEST_F(SetupWire, FormatAndOutputResultsHaveTheirOwnFinishAndARefusedOthersChangeAsksAgain) {
    ISysVideoController* video = ISysVideoController::getInstance();
    QSignalSpy input(video, SIGNAL(signalSetVideoInputFinish()));
    QSignalSpy format(video, SIGNAL(signalSetVideoFormatFinish()));
    QSignalSpy output(video, SIGNAL(signalSetVideoOutputFinish()));
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerCallBack", "setVideoSetupSystemFormatCallBack", R"({"result": 1})"));
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerCallBack", "setVideoSetupOutputCallBack", R"({"result": 2})"));
    // The input result is sent last and waited for, so that the two earlier results have been
    // handled by the time their counts are read.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "setVideoSetupInputCallBack", R"({"result": 1})"));
    ASSERT_TRUE(setuptest::settle([&] { return input.count() == 1; }));
    EXPECT_EQ(format.count(), 1);
    EXPECT_EQ(output.count(), 1);

    const size_t before = mark();
    // Two results for the others page, one with 1 and one with 2. Exactly one of them may lead to
    // a new request.
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerCallBack", "setSystemOtherGPIFunctionCallBack", R"({"result": 1})"));
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "setAuxLockStatusCallBack", R"({"result": 2})"));
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !setupRequests(before).empty(); }));
    const std::vector<Frame> asked = setupRequests(before);
    ASSERT_EQ(asked.size(), 1u) << "only the refused change asks again";
    EXPECT_EQ(asked[0].method, 14);
    // Method 14 carries only the client id, the same request as the one sent at start-up.
    EXPECT_EQ(numbers(asked[0]), (std::vector<long long>{5}));
}

TEST_F(SetupWire, ASecondSaveBeforeTheCheckReplyIsRefused) {
    ISysProjectController* project = ISysProjectController::getInstance();
    const size_t before = mark();
    // Both calls come before any reply, so the second meets a check that is still open. Had it
    // been accepted, a frame with the name Other would appear among those sent.
    project->saveProject(L"Concert");
    project->saveProject(L"Other");
    ASSERT_TRUE(mPeer->waitFor(
        [&](const std::vector<Frame>&) { return !mPeer->framesTo(kProject, before).empty(); }));
    // A result of 0 lets the pending save go on: method 5 asks for the check, and method 6 then
    // saves without a further call from the page.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "saveProjectCheckCallBack", R"({"result": 0})"));
    ASSERT_TRUE(mPeer->waitFor(
        [&](const std::vector<Frame>&) { return mPeer->framesTo(kProject, before).size() >= 2; }));
    const std::vector<Frame> sent = mPeer->framesTo(kProject, before);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, 5);
    EXPECT_EQ(sent[0].text(1), QStringLiteral("Concert"));
    EXPECT_EQ(sent[1].method, 6);
    EXPECT_EQ(sent[1].text(1), QStringLiteral("Concert")) << "the checked name is the saved name";
}

TEST_F(SetupWire, TheLogExportLeavesOnlyAfterTheDriveMounted) {
    // Declared before the provider that hands out its address, and it must live as long as the
    // service may use the drive in this test.
    setuptest::FakeDisk disk;
    servicedisk::setProvider([&] { return &disk; });
    ISysServiceController* service = ISysServiceController::getInstance();
    QSignalSpy listed(service, SIGNAL(signalUpdateServiceDeviceFileList(bool)));
    service->getDeviceData();
    service->selectFileID(QStringLiteral("usb-1"));
    // Answers the mount that belongs to selecting the drive. The export below asks for a mount of
    // its own and needs a separate reply.
    disk.replyMount(0, L"/media/usb1");

    QList<int> ids{3, 1};
    // Taken once for both export attempts, so the final loop also sees any export frame left over
    // from the refused one.
    const size_t before = mark();
    service->tapToExport(&ids, QString());
    disk.replyMount(16, L"");
    // The spy has counted since before getDeviceData(), so the 2 includes the listing signal from
    // opening the drive.
    EXPECT_TRUE(setuptest::settle([&] { return listed.count() == 2; })) << "the drive side is reset";
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getBackLightInfoCallBack"));
    for (const Frame& f : setupRequests(before))
        EXPECT_NE(f.method, 25) << "no export after a mount reply 16";
    // The refused mount also drops the current path, which is why the drive is selected again
    // before the second attempt.
    EXPECT_TRUE(service->getCurrentPath().isEmpty());

    service->selectFileID(QStringLiteral("usb-1"));
    disk.replyMount(0, L"/media/usb1");
    service->tapToExport(&ids, QString());
    // The export frame is expected only after this second reply of 0; the one before it merely
    // completes the selection.
    disk.replyMount(0, L"/media/usb1");
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) {
        for (const Frame& f : setupRequests(before))
            if (f.method == 25)
                return true;
        return false;
    }));
    // The wait above guarantees at least one frame of method 25, so the checks in this loop do
    // run.
    for (const Frame& f : setupRequests(before)) {
        if (f.method != 25)
            continue;
        EXPECT_EQ(f.number(0), 5);
        // The number of ids handed to tapToExport, here 3 and 1.
        EXPECT_EQ(f.number(1), 2);
        EXPECT_EQ(f.number(2), 8);
        // Only the end of the path is compared, so a prefix in front of the mount point is
        // accepted.
        EXPECT_TRUE(f.text(4).endsWith(QStringLiteral("/media/usb1"))) << f.text(4).toStdString();
        EXPECT_EQ(f.text(5), QStringLiteral("usb-1"));
    }
}

} // namespace
