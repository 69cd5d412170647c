// The setup controllers, the receivers and the others menu with in-process fakes of the system setup,
// project data and update services, on a private X server.
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysOthersMainPanel.h>
#include <subpanelsetup/SysServiceController.h>
#include <subpanelsetup/SystemSetupManagerReceivers.h>

#include <subpanelshell/SubPanelController.h>
#include <subpanelshell/SubPanelFactory.h>

#include "SetupTestSupport.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <vxtoolkit/VXButtons.h>
#include <xvfb/QtEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Registered during static initialisation, ahead of the test run, so the Qt environment is set up
// before the first test body. GoogleTest takes ownership of the object, which is why it is not
// deleted here.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

using namespace SystemSetupDef;

// The system setup service as a journal of "operation client-id" lines (records: the operation and the
// fields a test reads).
class FakeSetup : public ISystemSetupManager {
public:
    // Lines are kept in call order and the tests mostly compare the whole vector, so a new line
    // written by one of the methods, or a changed spelling, breaks expectations in several tests
    // at once.
    std::vector<std::string> journal;
    // Holds the record of the latest setTimeZone call; the journal line carries just the client
    // id, so area and region are checked here.
    tagSetSystemTimeZoneParam zone;
    tagSystemOtherGPI gpi;

    void add(const std::string& s) { journal.push_back(s); }
    // Joins the operation name and one number with a blank: add("setTimeZone", 4) becomes
    // "setTimeZone 4".
    void add(const char* name, int id) { add(std::string(name) + " " + std::to_string(id)); }
// Writes an override for an operation that takes a bare int. The name is stringized, so the
// journal line is spelled exactly like the interface method.
#define ID(name)                                                                                             \
    void name(int id) override {                                                                             \
        add(#name, id);                                                                                      \
    }
// The same for operations that take a record. Just the client id reaches the journal; a test that
// needs another field requires a hand-written override like setTimeZone below.
#define REC(name, type)                                                                                      \
    void name(type p) override {                                                                             \
        add(#name, p.iClientID);                                                                             \
    }
    ID(getLanguageInfo)
    void getDateTimeInfo(tagGetSystemInfoParam p) override {
        // Spells the flag out, so a request for client 4 from the system reads "getDateTimeInfo 4
        // true".
        add("getDateTimeInfo " + std::to_string(p.iClientID) + (p.bFromSystem ? " true" : " false"));
    }
    void getNetworkIPV4(tagGetSystemInfoParam p) override {
        add("getNetworkIPV4", p.iClientID);
    }
    void getNetworkIPV6(tagGetSystemInfoParam p) override {
        add("getNetworkIPV6", p.iClientID);
    }
    void getNetworkSNMP(tagGetSystemInfoParam p) override {
        add("getNetworkSNMP", p.iClientID);
    }
    ID(initializeLogList)
    void getLogList(tagLogsTransNum p) override {
        // Records position and amount instead of the client id, since the paging tests look at how
        // a count is cut up: 40 entries give "getLogList 0 20" and "getLogList 20 20".
        add("getLogList " + std::to_string(p.iTransPos) + " " + std::to_string(p.iTransNum));
    }
    ID(getUsbDeviceList)
    ID(getVideoSetupInput)
    ID(getVideoSetupSystemFormat)
    ID(getVideoSetupOutput)
    ID(getVideoSetupSystemTimeCode)
    ID(getCameraName) ID(getSystemOtherInfo)
        ID(getInformation) void getVersionInfo(tagGetSystemVersionParam p) override {
        // The number in this line is the version type, not the client id. The update test relies
        // on that to see which types are asked for.
        add("getVersionInfo", p.emVersion);
    }
    ID(getBackLightInfo)
    REC(setSystemLanguage, tagSetSystemLanguageParam)
    REC(setInputLanguage, tagSetInputLanguageParam) void setTimeZone(tagSetSystemTimeZoneParam p) override {
        zone = p;
        add("setTimeZone", p.iClientID);
    }
    REC(setDateTime, tagSetSystemDateTimeParam)
    REC(setNetworkIPV4, tagSystemNetworkIPV4)
    REC(setNetworkIPV6, tagSystemNetworkIPV6)
    REC(setNetworkSNMP, tagSystemNetworkSNMP)
    std::wstring exportPath;
    void exportLogFiles(tagLogFileIDList p) override {
        // The path is kept outside the journal so that a test can clear it between two exports and
        // compare it alone.
        exportPath = p.wstrExportPath;
        add("exportLogFiles", p.iClientID);
    }
    ID(exportLogPause) ID(exportLogResume) ID(exportLogStop) ID(exportLogExistErrorOverWriteOne)
        ID(exportLogExistErrorOverWriteAll) ID(exportLogExistErrorSkipOne) ID(exportLogExistErrorSkipAll)
            ID(exportLogDiskFullErrorSkipOne) ID(exportLogDiskFullErrorSkipAll) REC(setVideoSetupInput,
                                                                                    tagSystemInputSettingInfo)
                REC(setVideoSetupInputInfo, tagSystemInputNameAndVISCA) REC(setVideoSetupSystemFormat,
                                                                            tagSystemFormat)
                    REC(setVideoSetupOutput, tagSystemOutputInfo) void setVideoSetupSystemTimeCodeFreeRunTime(
                        tagFreeRunTimeCode p) override {
        // Differs from its neighbours twice: the line is a short word instead of the method name,
        // and the number is iReserved.
        add("freeRun", p.iReserved);
    }
    REC(setVideoSetupSystemTimeCodeSelected, tagSystemTimeCodeSelected)
    REC(setAuxCleanTitle1Status, tagSystemAuxCleanStatus)
    REC(setAuxCleanTitle2Status, tagSystemAuxCleanStatus)
    REC(setAuxCleanLogo1Status, tagSystemAuxCleanStatus)
    REC(setAuxCleanLogo2Status, tagSystemAuxCleanStatus)
    REC(setAuxLockStatus, tagSystemAuxLockStatus)
    REC(setSystemOtherAutoPowerControl, tagSystemSystemOtherAuto)
    void setSystemOtherGPIFunction(tagSystemOtherGPI p) override {
        // Keeps the whole record, because the GPI test checks number, function and direction as
        // they were sent, which the journal line does not show.
        gpi = p;
        add("setSystemOtherGPIFunction", p.iClientID);
    }
    REC(setSystemOtherPGMMonitorPosition, tagSystemOtherPGM)
    REC(setSystemOtherGUITallyEnable, tagSystemOtherGUITally)
    REC(setSystemOtherLeftTransRate, tagSystemOtherTransRate)
    REC(setSystemOtherMiddleTransRate, tagSystemOtherTransRate)
    REC(setSystemOtherAuxRightTransRate, tagSystemOtherTransRate)
    ID(resetCamera)
    ID(setSystemShutdown)
    REC(setMainPanelBackLight, tagSetSystemBackLightParam)
    REC(setSubPanelBackLight, tagSetSystemBackLightParam)
    ID(getLastError) void registerCallBack(ISystemSetupManagerCallBack*) override {
        // The callback pointer is not stored, so this fake answers nothing by itself. Tests play
        // the service's replies by calling SystemSetupManagerCallBack or the controller directly.
        add("registerCallBack");
    }
    void registerNotifyCallBack(_tagSystemSetupManagerNotify r) override {
        add("registerNotifyCallBack", r.clientID);
    }
    ID(unregisterCallBack) ID(unregisterNotifyCallBack)
#undef ID
#undef REC
};

// Journals requests to the project service together with the fields the tests compare, and sends
// no replies. A test answers by calling the controller's callback methods, which lets it choose
// the order, leave out a batch or deliver one late.
class FakeProject : public IProjectDataManager {
public:
    std::vector<std::string> journal;
    void initializeProjectList(int id) override {
        journal.push_back("initializeProjectList " + std::to_string(id));
    }
    void getProjectList(tagSystemProjectParam p) override {
        // Position first, then amount: the second page of a list of 25 reads "getProjectList 20
        // 5".
        journal.push_back("getProjectList " + std::to_string(p.iTransPos) + " " +
                          std::to_string(p.iTransNum));
    }
    void loadDefaultProject(tagSystemSelectedProjectParam p) override {
        // The bool goes through std::to_string, so an ordinary load ends in 0 and a forced one in
        // 1.
        journal.push_back("loadDefaultProject " + std::to_string(p.bForce));
    }
    void loadProject(tagSystemSelectedProjectParam p) override {
        journal.push_back("loadProject " + std::to_string(p.iProjectID) + " " + std::to_string(p.bForce));
    }
    void saveProjectCheck(tagSystemNewProjectParam p) override {
        journal.push_back("saveProjectCheck " + QString::fromStdWString(p.wstrProjectName).toStdString());
    }
    void saveProject(tagSystemNewProjectParam p) override {
        // The client id is added here but not to the check line, so "saveProject Show 8" also
        // proves that the controller filled in the id it was initialized with.
        journal.push_back("saveProject " + QString::fromStdWString(p.wstrProjectName).toStdString() + " " +
                          std::to_string(p.iClientID));
    }
    // Registration leaves no line, so a journal compared right after initialize holds list
    // requests alone.
    void registerCallBack(IProjectDataManagerCallBack*) override {}
    void registerNotifyCallBack(_tagProjectDataManagerNotify) override {}
    void unregisterCallBack(int) override {}
    void unregisterNotifyCallBack(int) override {}
};

// Update service stub that writes operation names into a journal owned by someone else, the
// factory that created it. Parameters are ignored, since the update test is concerned with the
// order of the steps.
class FakeUpdate : public IUpdateManager {
public:
    // Must point to a live vector before the first recorded call, as put() dereferences it without
    // a check.
    std::vector<std::string>* journal = nullptr;
    void put(const char* s) { journal->push_back(s); }
    void getVersion(int) override { put("getVersion"); }
    void prepareUpdate(int) override { put("prepareUpdate"); }
    void unzipUpdateFile(tagSystemUpdateFileParam) override { put("unzipUpdateFile"); }
    void updateStep1(int) override { put("updateStep1"); }
    void updateStep2(int) override { put("updateStep2"); }
    void updateStep3(int) override { put("updateStep3"); }
    void cleanUpdateFile(int) override { put("cleanUpdateFile"); }
    void shutdownSystem(int) override { put("shutdownSystem"); }
    void endUpdate(int) override { put("endUpdate"); }
    void registerCallBack(IUpdateManagerCallBack*) override { put("registerCallBack"); }
    void registerNotify(_tagUpdateManagerNotify) override { put("registerNotify"); }
    // Unregistering is not recorded. A call that comes while TearDown clears the controllers, when
    // the test's local factory is already gone, therefore does not touch its journal.
    void unRegisterCallBack(int) override {}
    void unRegisterNotify(int) override {}
};

// The process factory with the update service's stub replaced (no endpoint is opened).
class UpdateFactory : public SubPanelFactory {
public:
    // Lives in the factory so that the test can read and clear it without holding the stub.
    std::vector<std::string> journal;
    void createInstance(long id, void** stub) override {
        // For another id the caller's pointer stays as it was; 124 is the one id this factory
        // serves.
        if (id != 124)
            return;
        // The journal is attached before the stub is handed out, because the controller registers
        // with the service during its setup. The result leaves as IUpdateManager* behind a void*,
        // so the receiver has to cast it back to exactly that type.
        auto* fake = new FakeUpdate();
        fake->journal = &journal;
        *stub = static_cast<IUpdateManager*>(fake);
    }
};

class SetupUnit : public testing_support::TempRoot {
protected:
    // Every controller a test made goes with the hub, which fetches them all.
    void TearDown() override {
        // Fetching the hub first makes sure there is one to clear, even when the test used single
        // controllers. The controllers are singletons; without this step a test would start with
        // the cached data and client ids of the one before, and checks of default values would
        // depend on test order.
        ISysSetupManagerController::getInstance();
        ISysSetupManagerController::clearInstance();
    }
    // As a fixture member it is destroyed after TearDown has run, so the controllers can hold a
    // pointer to it until they are cleared.
    FakeSetup setup;
};

// ---- date/time, languages, back light --------------------------------------------------------

TEST_F(SetupUnit, DateTimeDefaultsAndTheZoneTable) {
    // The controller is not initialized in this test, so the values read next are its own defaults
    // and not a service reply.
    ISysDateTimeController* c = ISysDateTimeController::getInstance();
    const tagSystemDateTimeParam* d = c->getData();
    EXPECT_EQ(d->wstrArea, L"Asia");
    EXPECT_EQ(d->wstrRegion, L"Shanghai");
    EXPECT_EQ(d->wstrGMT, L"8");
    // Packs the six fields into one vector, so that a failure prints the whole date and time at
    // once.
    EXPECT_EQ(std::vector<int>({d->iYear, d->iMonth, d->iDay, d->iHour, d->iMinute, d->iSecond}),
              std::vector<int>({2012, 12, 12, 12, 12, 12}));
    const QStringList areas = c->GetArea();
    ASSERT_EQ(areas.size(), 11);
    EXPECT_EQ(areas.first(), QStringLiteral("Africa"));
    EXPECT_EQ(areas.last(), QStringLiteral("None of the above"));
    const QStringList america = c->GetRegion(QStringLiteral("America"));
    // This count is checked without looking at the machine's zone files, unlike the Asia entries
    // further down.
    EXPECT_EQ(america.size(), 125);
    // Nested zones are listed with a blank where the zone database has a slash, here
    // America/Indiana/Indianapolis. The next test checks the way back.
    EXPECT_TRUE(america.contains(QStringLiteral("Indiana Indianapolis")));
    // An unknown area yields a list holding one empty string, not an empty list, so a caller that
    // tests for isEmpty() would take it for a known area.
    EXPECT_EQ(c->GetRegion(QStringLiteral("Nowhere")), QStringList{QString()});
    // The expectations inside depend on the zone files of the machine running the test, so they
    // are skipped where the database is not installed.
    if (QFileInfo(QStringLiteral("/usr/share/zoneinfo/Asia/Shanghai")).isFile()) {
        const QStringList asia = c->GetRegion(QStringLiteral("Asia"));
        // Old zones that some systems no longer have. The expected value is worked out from the
        // file's presence, so the test passes on both kinds of machine and still fails if the list
        // ignores the files.
        for (const char* gone : {"Riyadh87", "Riyadh88", "Riyadh89"})
            EXPECT_EQ(asia.contains(QLatin1String(gone)),
                      QFileInfo(QStringLiteral("/usr/share/zoneinfo/Asia/") + QLatin1String(gone)).isFile());
        EXPECT_TRUE(asia.contains(QStringLiteral("Beijing,Shanghai")));
        // The area shown as "Canada time zones" is looked up in the directory Canada, so the
        // display name and the directory name differ.
        EXPECT_EQ(
            c->GetRegion(QStringLiteral("Canada time zones")).contains(QStringLiteral("East-Saskatchewan")),
            QFileInfo(QStringLiteral("/usr/share/zoneinfo/Canada/East-Saskatchewan")).isFile());
    }
}

TEST_F(SetupUnit, TimeZoneBlanksTravelAsSlashesAndEmptyPartsSendNothing) {
    ISysDateTimeController* c = ISysDateTimeController::getInstance();
    c->setTimeZone(QStringLiteral("America"), QStringLiteral("North_Dakota Center"));
    EXPECT_TRUE(setup.journal.empty()) << "nothing without a proxy";
    // Initializing already sends a request of its own, "getDateTimeInfo 4 true", which is why the
    // journal below starts with that line.
    c->initialize(&setup, 4, true);
    c->setTimeZone(QStringLiteral("America"), QStringLiteral("North_Dakota Center"));
    // An empty region, and then an empty area, each stop the request. Of the three calls made
    // after initialize just the first reaches the service.
    c->setTimeZone(QStringLiteral("America"), QString());
    c->setTimeZone(QString(), QStringLiteral("Paris"));
    EXPECT_EQ(setup.journal, (std::vector<std::string>{"getDateTimeInfo 4 true", "setTimeZone 4"}));
    // The blank turns into a slash while the underscore stays: "North_Dakota Center" is sent as
    // "North_Dakota/Center".
    EXPECT_EQ(setup.zone.wstrRegion, L"North_Dakota/Center");
    EXPECT_EQ(setup.zone.wstrArea, L"America");
}

TEST_F(SetupUnit, AnEmptyTimeZoneReplyAsksForTheRecordInForceAndTheDateTimeResultIsPassedOn) {
    ISysDateTimeController* c = ISysDateTimeController::getInstance();
    c->initialize(&setup, 4, true);
    // The spies are created ahead of the replies because QSignalSpy counts from its construction
    // onwards.
    QSignalSpy updated(c, SIGNAL(signalUpdateDateTimeData()));
    QSignalSpy started(c, SIGNAL(signalStartUpdate(int)));
    SystemSetupManagerCallBack* cb = SystemSetupManagerCallBack::getInstance();
    // A default-constructed record plays the empty reply. It must not overwrite the shown data, so
    // there is no update signal and the controller asks for the current record again.
    cb->setTimeZoneCallBack(tagSystemDateTimeParam());
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(setup.journal.back(), "getDateTimeInfo 4 true");
    tagSystemDateTimeParam zone;
    zone.wstrArea = L"Europe";
    zone.wstrRegion = L"Paris";
    // A reply with area and region is stored and announced, and the getter returns the new region
    // straight away.
    cb->setTimeZoneCallBack(zone);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(c->getData()->wstrRegion, L"Paris");
    // The result code is not interpreted on the way: the 2 given here arrives as the signal's
    // argument.
    cb->setDateTimeCallBack(2);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), 2);
}

TEST_F(SetupUnit, SettersBeforeRegistration) {
    ISysLanguageController* l = ISysLanguageController::getInstance();
    EXPECT_EQ(l->getSystemLanguage(), SYSTEM_ENGLISH);
    EXPECT_EQ(l->getInputLanguage(), INPUT_ENGLISH);
    // With no service attached the system language is still cached locally, so the getter follows
    // at once. The back light and the AUX lock below behave differently.
    l->setSystemLanguage(SYSTEM_CHINESE);
    EXPECT_EQ(l->getSystemLanguage(), SYSTEM_CHINESE);
    ISysLCDController* lcd = ISysLCDController::getInstance();
    // Without a service the level is not cached: it stays 0 instead of showing a brightness that
    // was not sent.
    lcd->setMainPanelBackLight(5);
    EXPECT_EQ(lcd->getSysBackLightData()->iMainLevel, 0);
    // No assertion follows directly; the point is that the call returns normally with no service
    // attached.
    ISysNetWorkController::getInstance()->tapSNMPApply();
    // Like the back light, the lock stays unset in the cached data while there is no service to
    // send it to.
    ISysOthersController::getInstance()->setSysOthersAuxLock(true);
    EXPECT_FALSE(ISysOthersController::getInstance()->getSysOthersData()->bAuxLocked);
    for (int g = 0; g < kGPICount; ++g)
        EXPECT_EQ(ISysOthersController::getInstance()->getSysOthersData()->iGPIFunctionOut[g], -1);
    ISysServiceController::getInstance()->exportLogStop();
    // None of the controllers was given this fake, so every call above ran in the state that
    // precedes registration.
    EXPECT_TRUE(setup.journal.empty());
}

// ---- network --------------------------------------------------------------------------------

TEST_F(SetupUnit, IPv4AndIPv6ReachTheTabsOnlyAsAPair) {
    ISysNetWorkController* n = ISysNetWorkController::getInstance();
    n->initialize(&setup, 2, true);
    // All three handlers write to one vector, so the order between different signals can be
    // checked, which separate spies would not show.
    std::vector<std::string> order;
    QObject::connect(n, &ISysNetWorkController::signalUpdateNetWorkIPV4Data, [&] { order.push_back("v4"); });
    QObject::connect(n, &ISysNetWorkController::signalUpdateNetWorkIPV6Data, [&] { order.push_back("v6"); });
    QObject::connect(n, &ISysNetWorkController::signalUpdateNetWorkSNMPData,
                     [&] { order.push_back("snmp"); });
    tagSystemNetworkIPV4 first, second;
    first.wstrHostname = L"one";
    second.wstrHostname = L"two";
    // An IPv4 record alone is held back. The SNMP record that follows is independent of the pair
    // and goes out at once, and the second IPv4 record replaces the first while waiting.
    n->initNetWorkIPV4Data(first);
    n->initNetWorkSNMPData(tagSystemNetworkSNMP());
    n->initNetWorkIPV4Data(second);
    EXPECT_EQ(order, std::vector<std::string>{"snmp"});
    // The IPv6 record completes the pair, and both signals follow with IPv4 ahead of IPv6. The
    // host name is then "two", from the later of the two waiting records.
    n->initNetWorkIPV6Data(tagSystemNetworkIPV6());
    EXPECT_EQ(order, (std::vector<std::string>{"snmp", "v4", "v6"}));
    EXPECT_EQ(n->getNetWorkIPV4Data()->wstrHostname, L"two");
    // Delivering the pair uses up both halves, so this IPv6 record starts a new wait and the count
    // stays at three.
    n->initNetWorkIPV6Data(tagSystemNetworkIPV6());
    EXPECT_EQ(order.size(), 3u) << "a lone IPv6 waits for its partner";
}

TEST_F(SetupUnit, AnApplyResultReachesTheTabBeforeTheRecordsAreAskedAgain) {
    ISysNetWorkController* n = ISysNetWorkController::getInstance();
    n->initialize(&setup, 2, true);
    // Drops the requests made by initialize, so the journal compared at the end holds what the
    // result alone caused.
    setup.journal.clear();
    std::vector<std::string> seen;
    QObject::connect(n, &ISysNetWorkController::signalSNMPCallBack,
                     [&](emSetAttributeState s) { seen.push_back("result " + std::to_string(s)); });
    // Plays the service's answer to an SNMP apply. One result makes the controller read all three
    // network records again, IPv6 first, and not just the SNMP one.
    SystemSetupManagerCallBack::getInstance()->setNetworkSNMPCallBack(2);
    EXPECT_EQ(seen, std::vector<std::string>{"result 2"});
    EXPECT_EQ(setup.journal,
              (std::vector<std::string>{"getNetworkIPV6 2", "getNetworkIPV4 2", "getNetworkSNMP 2"}));
}

// ---- video ----------------------------------------------------------------------------------

TEST_F(SetupUnit, CameraNamesTimeCodeAndLists) {
    ISysVideoController* v = ISysVideoController::getInstance();
    // Defaults before a service is attached: client 0, an unknown format and no camera names.
    EXPECT_EQ(v->getVideoSysFormatData()->iClientID, 0);
    EXPECT_EQ(v->getVideoSysFormatData()->emFormat, SYSTEM_FORMAT_UNKNOWN);
    EXPECT_TRUE(v->getCameraAllName()->isEmpty());
    QSignalSpy names(v, SIGNAL(signalUpdateCameraName()));
    tagSystemCameraNameID block;
    // Each position is one camera and each number a type code. The codes are deliberately out of
    // order, so a name table indexed by position would fail: code 4 gives "KMR-1", code 1 "KMR-2"
    // and code 7 "TVQ-1". Codes 0 and 9 give an empty name, while 8 gives the word "Unknown".
    block.types = {4, 1, 0, 8, 9, 5, 6, 7};
    block.iCount = 8;
    // Despite its name this method takes data in: it translates the block into names, stores them
    // and raises the signal once for the whole block.
    v->getCameraViscaName(block);
    EXPECT_EQ(names.count(), 1);
    QStringList got;
    for (int i = 0; i < 8; ++i)
        got << v->getCameraAllName()->value(i);
    EXPECT_EQ(got, (QStringList{"KMR-1", "KMR-2", "", "Unknown", "", "LDX-2", "LDX-1", "TVQ-1"}));

    QSignalSpy timeCode(v, SIGNAL(signalUpdateVideoTimeCodeData()));
    tagSystemTimeCode code;
    code.bLocalTime = true;
    code.iFreeRunHour = 3;
    // One time code record feeds two getters, the free-run time and the selected source, but
    // raises a single signal.
    SystemSetupManagerCallBack::getInstance()->getVideoSetupSystemTimeCodeCallBack(code);
    EXPECT_EQ(timeCode.count(), 1);
    EXPECT_EQ(v->getVideoSysFreeRunTimeData()->iHour, 3);
    EXPECT_TRUE(v->getVideoSysTimeCodeSelected()->bLocalTime);

    // Both items carry port 2. The inputs are keyed by port number, so the later item replaces the
    // earlier one and a single entry named "second" remains.
    tagSystemInputSettingList inputs;
    inputs.items.resize(2);
    inputs.items[0].iPortNumber = 2;
    inputs.items[0].wstrName = L"first";
    inputs.items[1].iPortNumber = 2;
    inputs.items[1].wstrName = L"second";
    v->initVideoSetupInputData(inputs);
    ASSERT_EQ(v->getVideoSetupInputData()->size(), 1);
    EXPECT_EQ(v->getVideoSetupInputData()->value(2)->wstrName, L"second");

    // From here on a service is attached. The requests sent by initialize are cleared so that the
    // setters can be checked alone.
    v->initialize(&setup, 6);
    setup.journal.clear();
    tagSystemFormat refused;
    // A record with client id -1 is cached but not sent: the format getter changes to 60, yet no
    // setVideoSetupSystemFormat line shows up in the journal below.
    refused.iClientID = -1;
    refused.emFormat = SYSTEM_FORMAT_60;
    v->setVideoSysFormatData(&refused);
    EXPECT_EQ(v->getVideoSysFormatData()->emFormat, SYSTEM_FORMAT_60);
    tagSystemOutput out;
    out.outputType = static_cast<emSystemOutputType>(1);
    // The record sets no client id; the 6 in the journal is the controller's own, taken from
    // initialize.
    v->setVideoSysOutputData(&out);
    EXPECT_EQ(setup.journal, std::vector<std::string>{"setVideoSetupOutput 6"});
    EXPECT_TRUE(v->getVideoSysOutputData()->isEmpty()) << "the output list changes only with the next list";
}

// ---- others ---------------------------------------------------------------------------------

TEST_F(SetupUnit, GpiNumbersOutsideTheFourSendFunctionMinusOneAndCacheNothing) {
    ISysOthersController* o = ISysOthersController::getInstance();
    o->initialize(&setup, 3);
    // Number 5 lies outside the four outputs. The request still goes out with that number, but its
    // function 3 is replaced by -1, and the loop below shows that no cached entry was touched.
    o->setSysOthersGPIOut(5, 3);
    EXPECT_EQ(setup.gpi.iGPINo, 5);
    EXPECT_EQ(setup.gpi.iFunction, -1);
    EXPECT_FALSE(setup.gpi.bIsIn);
    for (int g = 0; g < kGPICount; ++g)
        EXPECT_EQ(o->getSysOthersData()->iGPIFunctionOut[g], -1);
    // A number within range is cached under its own index in the separate array for inputs, and
    // the direction flag is set in what is sent.
    o->setSysOthersGPIIn(1, 7);
    EXPECT_TRUE(setup.gpi.bIsIn);
    EXPECT_EQ(o->getSysOthersData()->iGPIFunctionIn[1], 7);
    QSignalSpy fromMain(o, SIGNAL(signalSetOtherAuxLockFromMain(bool)));
    // This path just raises a signal. The cached lock stays false until the page that receives the
    // signal stores it.
    o->setSysOthersAuxLockFromMain(true);
    EXPECT_EQ(fromMain.count(), 1);
    EXPECT_FALSE(o->getSysOthersData()->bAuxLocked) << "only the AUX page stores the main panel's lock";
}

// ---- service --------------------------------------------------------------------------------

TEST_F(SetupUnit, LogListEdges) {
    ISysServiceController* s = ISysServiceController::getInstance();
    QSignalSpy done(s, SIGNAL(signalUpdateServiceLogData()));
    s->initialize(&setup, 1);
    setup.journal.clear();
    // Forty entries are fetched in pages of 20, at positions 0 and 20. An exact multiple must not
    // lead to a third, empty request. Both pages are asked for at once, without waiting for the
    // first batch.
    s->initServiceLogDataCount(40);
    EXPECT_EQ(setup.journal, (std::vector<std::string>{"getLogList 0 20", "getLogList 20 20"}));
    setup.journal.clear();
    // An empty log neither asks for a page nor reports completion. The project list differs here:
    // a count of 0 raises its ready signal.
    s->initServiceLogDataCount(0);
    EXPECT_TRUE(setup.journal.empty());
    EXPECT_EQ(done.count(), 0);
    // Fewer than announced: a batch with nothing after it completes the list.
    s->initServiceLogDataCount(30);
    tagLogParam batch;
    // Position 0 with 12 items and nothing remaining ends a list announced with 30, so completion
    // depends on the remaining number and not just on the announced count.
    batch.iTransPos = 0;
    batch.iRemainNum = 0;
    batch.items.resize(12);
    s->initServiceLogData(batch);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(s->getServiceLogData()->size(), 12);
}

// A count beyond any log rotation (a peer's 2^31 - 1) asks for nothing and leaves the list in force.
TEST_F(SetupUnit, AHugeLogCountIsRefusedAndTheListInForceStays) {
    ISysServiceController* s = ISysServiceController::getInstance();
    QSignalSpy done(s, SIGNAL(signalUpdateServiceLogData()));
    s->initialize(&setup, 1);
    // Loads a short list first, so that there is something the refused counts could damage.
    s->initServiceLogDataCount(2);
    tagLogParam batch;
    batch.items.resize(2);
    s->initServiceLogData(batch);
    ASSERT_EQ(done.count(), 1);
    setup.journal.clear();
    // Tries the largest 32-bit int and the first value past the bound, so both a plain overflow
    // and an off-by-one in the limit would show.
    for (int count : {2147483647, SubSysServiceController::kMaxServiceLogs + 1})
        s->initServiceLogDataCount(count);
    EXPECT_TRUE(setup.journal.empty());
    EXPECT_EQ(s->getServiceLogData()->size(), 2);
    // The list goes on taking the service's batches.
    s->initServiceLogDataCount(3);
    // The batch is resized to match the newly announced count, so the list is complete with this
    // one delivery.
    batch.items.resize(3);
    s->initServiceLogData(batch);
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(s->getServiceLogData()->size(), 3);
}

TEST_F(SetupUnit, TheChosenDriveIsMountedListedForZipFilesAndFoldersAndUnmountedWithTypeFive) {
    j4sys_exit();
    j4sys_init();
    // The real directory is created below the test's temporary root, while the fake disk reports
    // the mount as plain "/media/usb1". The controller has to bring the two together to find the
    // files.
    const QString mounted = QString::fromStdString(tempRoot.sys("/media/usb1").string());
    ASSERT_TRUE(QDir().mkpath(mounted + "/older"));
    // One archive, one file of another kind and one archive with an upper-case extension, to show
    // that the filter goes by extension and ignores case.
    for (const char* name : {"20260101_20260102.zip", "notes.txt", "UPPER.ZIP"}) {
        QFile f(mounted + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    setuptest::FakeDisk disk;
    // The provider hands out the address of a local object, so it is reset at the end of the test
    // before the disk goes out of scope.
    servicedisk::setProvider([&] { return &disk; });
    ISysServiceController* s = ISysServiceController::getInstance();
    s->initialize(&setup, 1);
    QSignalSpy devices(s, SIGNAL(signalUpdateServiceDeviceData()));
    QSignalSpy listed(s, SIGNAL(signalUpdateServiceDeviceFileList(bool)));
    QSignalSpy locked(s, SIGNAL(signalDeviceIsLock()));
    QSignalSpy unmounted(s, SIGNAL(signalExportUnmountFinish()));
    // Before the disk has answered there is no list at all, so callers have to expect a null
    // pointer.
    EXPECT_EQ(s->getDeviceList(), nullptr);
    s->getDeviceData();
    emit disk.signalsGetDeviceDiskListOK();
    EXPECT_EQ(devices.count(), 1);
    // The getter returns the address of the disk's own list, not a copy, so its contents change
    // whenever the disk changes them.
    EXPECT_EQ(s->getDeviceList(), &disk.devices);

    // Selecting a drive just asks for the mount. Listing starts when the mount reply arrives,
    // which the next line plays with state 3, write-protected.
    s->selectFileID(QStringLiteral("usb-1"));
    disk.replyMount(3, L"/media/usb1");
    EXPECT_EQ(locked.count(), 1) << "a write-protected drive is listed all the same";
    ASSERT_EQ(listed.count(), 1);
    EXPECT_TRUE(listed.at(0).at(0).toBool());
    std::vector<std::string> names;
    // A slash is added to folder names so that one string comparison covers order, name and kind.
    for (const auto& f : *s->getDeviceFileData())
        names.push_back(QString::fromStdWString(f.name).toStdString() + (f.isFolder ? "/" : ""));
    // Folders come ahead of files, and notes.txt has been filtered out.
    EXPECT_EQ(names, (std::vector<std::string>{"older/", "20260101_20260102.zip", "UPPER.ZIP"}));
    // The drive is released as soon as it has been read: the unmount follows the listing without a
    // call from the page. The 5 in the mount and unmount lines marks them as this page's.
    EXPECT_EQ(disk.journal,
              (std::vector<std::string>{"list", "mount usb-1 5", "remain usb-1", "unmount /media/usb1 5"}));
    // The disk's unmount signal carries no argument, so the controller has to read the type from
    // the disk's record. Type 2 is ignored; type 5, reported after tapUnmount, raises the finish
    // signal.
    disk.unmount.unmountType = 2;
    emit disk.signalsDoUnmount();
    EXPECT_EQ(unmounted.count(), 0) << "another page's unmount";
    s->tapUnmount();
    disk.unmount.unmountType = 5;
    emit disk.signalsDoUnmount();
    EXPECT_EQ(unmounted.count(), 1);

    // A folder that is gone lists nothing and says so.
    disk.journal.clear();
    // Reading a folder mounts the drive again, hence the second mount reply. The listing signal
    // still comes, with false, and the files of the earlier listing are dropped.
    s->loadFileList(QStringLiteral("/media/usb1/gone"), false);
    disk.replyMount(0, L"/media/usb1");
    ASSERT_EQ(listed.count(), 2);
    EXPECT_FALSE(listed.at(1).at(0).toBool());
    EXPECT_TRUE(s->getDeviceFileData()->empty());
    servicedisk::setProvider(nullptr);
}

// The disk controller's records hold mount paths with the root in front, a test's fake disk may give the
// wire form "/media/..."; either way the drive is read, and the export sent, with the root in front once.
TEST_F(SetupUnit, MountPathsOfEitherFormAreReadAndSentWithTheRootOnce) {
    j4sys_exit();
    j4sys_init();
    const QString mounted = QString::fromStdString(tempRoot.sys("/media/usb1").string());
    ASSERT_TRUE(QDir().mkpath(mounted + "/older"));
    QFile archive(mounted + "/20260101_20260102.zip");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    setuptest::FakeDisk disk;
    servicedisk::setProvider([&] { return &disk; });
    ISysServiceController* s = ISysServiceController::getInstance();
    s->initialize(&setup, 1);
    s->getDeviceData();
    emit disk.signalsGetDeviceDiskListOK();
    // The first round reports the short form, the second the full path under the temporary root.
    // Putting the root in front without a check would double it in the second round, and leaving
    // it out would fail the first.
    for (const std::wstring& reported : {std::wstring(L"/media/usb1"), mounted.toStdWString()}) {
        const std::string form = QString::fromStdWString(reported).toStdString();
        s->selectFileID(QStringLiteral("usb-1"));
        disk.replyMount(0, reported);
        std::vector<std::string> names;
        for (const auto& f : *s->getDeviceFileData())
            names.push_back(QString::fromStdWString(f.name).toStdString() + (f.isFolder ? "/" : ""));
        EXPECT_EQ(names, (std::vector<std::string>{"older/", "20260101_20260102.zip"})) << form;
        QList<int> ids{1};
        // Cleared in each round, otherwise the second could pass on the path left by the first.
        setup.exportPath.clear();
        // The export also needs a mounted drive, so the request to the service goes out after the
        // mount reply in the next line and not from this call.
        s->tapToExport(&ids, QString());
        disk.replyMount(0, reported);
        EXPECT_EQ(QString::fromStdWString(setup.exportPath), mounted) << form;
    }
    servicedisk::setProvider(nullptr);
}

// ---- project --------------------------------------------------------------------------------

TEST_F(SetupUnit, ProjectListSavesAndLoads) {
    FakeProject fake;
    ISysProjectController* p = ISysProjectController::getInstance();
    QSignalSpy ok(p, SIGNAL(signalsGetProjectResourceOK()));
    p->initialize(&fake, 8);
    // An empty library is a finished list: the ready signal comes at once and the data pointer is
    // set, with a send number of 0.
    p->initializeProjectListCallBack(0);
    EXPECT_EQ(ok.count(), 1);
    ASSERT_NE(p->getProjectData(), nullptr);
    EXPECT_EQ(p->getProjectData()->iSendNum, 0);
    // A count of 40 is split into two pages of 20. The count of 7 that follows starts a new list
    // from position 0, although no batch of the previous one has come.
    p->initializeProjectListCallBack(40);
    p->initializeProjectListCallBack(7);
    EXPECT_EQ(fake.journal, (std::vector<std::string>{"getProjectList 0 20", "getProjectList 20 20",
                                                      "getProjectList 0 7"}));
    fake.journal.clear();

    QSignalSpy exists(p, SIGNAL(signalProjectNameExist()));
    // Saving takes two steps: the name is checked first, and if it exists the controller raises a
    // signal and waits for overwriteExitProject.
    p->saveProject(L"Show");
    p->saveProjectCheckCallBack(SAVE_PROJECT_NAME_EXISTS);
    EXPECT_EQ(exists.count(), 1);
    // The first confirmation sends the save and uses up the waiting name, so the repeated one
    // sends nothing. Answering false for "Other" drops that name without a save.
    p->overwriteExitProject(true);
    p->overwriteExitProject(true);
    p->saveProject(L"Other");
    p->saveProjectCheckCallBack(SAVE_PROJECT_NAME_EXISTS);
    p->overwriteExitProject(false);
    EXPECT_EQ(fake.journal, (std::vector<std::string>{"saveProjectCheck Show", "saveProject Show 8",
                                                      "saveProjectCheck Other"}));
    fake.journal.clear();

    // The controller remembers the latest load. When the system format changes it repeats that
    // load with the force flag set: first the default project, then project 7.
    p->loadDefaultProject();
    p->loadProjectWhenSystemFormatChanged();
    p->loadProject(7);
    p->loadProjectWhenSystemFormatChanged();
    EXPECT_EQ(fake.journal, (std::vector<std::string>{"loadDefaultProject 0", "loadDefaultProject 1",
                                                      "loadProject 7 0", "loadProject 7 1"}));
    fake.journal.clear();
    QSignalSpy deleted(p, SIGNAL(signalProjectFiledeleted(std::wstring)));
    // Type 3 is ignored entirely. Type 5 asks for the project list again and passes the deletion
    // on, so the spy counts one signal for the two calls.
    p->getProjectResourceWhenDelete(static_cast<FileManagerDefine::_emINFO_TYPE>(3), L"x");
    EXPECT_TRUE(fake.journal.empty());
    p->getProjectResourceWhenDelete(static_cast<FileManagerDefine::_emINFO_TYPE>(5), L"x");
    EXPECT_EQ(fake.journal, std::vector<std::string>{"initializeProjectList 8"});
    EXPECT_EQ(deleted.count(), 1);
}

TEST_F(SetupUnit, AListWhoseBatchesStopIsAskedForOnceMoreThenGivenUp) {
    // Replaces waiting with a clock the test moves by hand, so the timeouts below can be stepped
    // through without real delays.
    VXTickSource ticks;
    FakeProject fake;
    ISysProjectController* p = ISysProjectController::getInstance();
    QSignalSpy ok(p, SIGNAL(signalsGetProjectResourceOK()));
    p->initialize(&fake, 8);
    p->initializeProjectListCallBack(25);
    tagSystemProjectListParam batch;
    batch.iTransPos = 0;
    batch.iSendNum = 20;
    batch.items.resize(20);
    // The limit is 10000 without a batch. The batch arriving at 9000 restarts the wait, so at
    // 18000 in total there is still no new request; a further 1000 makes the silence 10000 and
    // triggers it.
    ticks.advance(9000);
    p->getProjectListCallBack(batch);
    ticks.advance(9000);
    EXPECT_EQ(fake.journal, (std::vector<std::string>{"getProjectList 0 20", "getProjectList 20 5"}))
        << "each batch gives the next one its full time";
    ticks.advance(1000);
    EXPECT_EQ(fake.journal.back(), "initializeProjectList 8");
    p->getProjectListCallBack(batch);
    EXPECT_EQ(ok.count(), 0) << "the abandoned load takes no more batches";
    // The retry gets its count but no batches. After another 10000 the last journal line is still
    // a page request, which shows that the list is not asked for a third time.
    p->initializeProjectListCallBack(25);
    ticks.advance(10000);
    EXPECT_EQ(fake.journal.back(), "getProjectList 20 5") << "given up after the second silence";
    // Giving up must leave the controller ready for the next announcement: one project announced
    // and one delivered complete the list.
    p->initializeProjectListCallBack(1);
    batch.iSendNum = 1;
    batch.items.resize(1);
    p->getProjectListCallBack(batch);
    EXPECT_EQ(ok.count(), 1) << "a later list is not wedged";

    // The service log follows the same rule. The first silence asks for the list again with
    // "initializeLogList 1", and after the second the last line remains the page request.
    ISysServiceController* s = ISysServiceController::getInstance();
    s->initialize(&setup, 1);
    s->initServiceLogDataCount(3);
    ticks.advance(10000);
    EXPECT_EQ(setup.journal.back(), "initializeLogList 1");
    s->initServiceLogDataCount(3);
    ticks.advance(10000);
    EXPECT_EQ(setup.journal.back(), "getLogList 0 3");
}

// A count beyond any library asks for nothing; a list within the bound takes room only for the projects
// that came.
TEST_F(SetupUnit, AHugeProjectCountAsksForNothing) {
    FakeProject fake;
    ISysProjectController* p = ISysProjectController::getInstance();
    QSignalSpy ok(p, SIGNAL(signalsGetProjectResourceOK()));
    p->initialize(&fake, 8);
    // Both values are over the bound, one by far and one by a single project. Neither may lead to
    // a page request.
    for (int count : {2147483647, FileManagerDefine::kMaxListedFiles + 1})
        p->initializeProjectListCallBack(count);
    EXPECT_TRUE(fake.journal.empty());
    // A small list afterwards shows that the refused counts left the controller usable.
    p->initializeProjectListCallBack(2);
    tagSystemProjectListParam batch;
    batch.iTransPos = 0;
    batch.items.resize(2);
    p->getProjectListCallBack(batch);
    EXPECT_EQ(ok.count(), 1);
    ASSERT_NE(p->getProjectData(), nullptr);
    EXPECT_EQ(p->getProjectData()->items.size(), 2u);
}

TEST_F(SetupUnit, TheMainPanelsProjectLoadReportReachesTheProjectController) {
    // Fetching the project controller here creates it before the report is sent, so the spy is
    // already connected.
    QSignalSpy finished(ISysProjectController::getInstance(), SIGNAL(signalMainProjectLoadFinish()));
    SubPanelController::getInstance()->projectLoadFinish();
    // This singleton belongs to the shell and not to the setup hub, so TearDown does not release
    // it and the test has to.
    SubPanelController::releaseInstance();
    EXPECT_EQ(finished.count(), 1);
}

// ---- version and update ---------------------------------------------------------------------

TEST_F(SetupUnit, VersionRequestsAndTheUpdateChain) {
    UpdateFactory factory;
    ISysVersionController* v = ISysVersionController::getInstance();
    // The replies of the update service and setClientID are called on the concrete class, through
    // which the test plays the service's part.
    auto* c = static_cast<SubSysVersionController*>(v);
    QSignalSpy ready(v, SIGNAL(signalSetController()));
    v->initialize(&factory, &setup, 5);
    EXPECT_EQ(ready.count(), 1);
    // This id does not replace the one given to initialize: the requests to the setup service
    // below still carry 5.
    c->setClientID(9);
    EXPECT_EQ(factory.journal,
              (std::vector<std::string>{"registerCallBack", "registerNotify", "getVersion"}));

    v->iniData();
    std::vector<std::string> asked(setup.journal.begin(), setup.journal.end());
    std::vector<std::string> expected{"getInformation 5"};
    // Types 0 to 24 are requested in ascending order except 3 and 5, which makes 23 version
    // requests after the one getInformation line.
    for (int t = 0; t <= 24; ++t)
        if (t != 3 && t != 5)
            expected.push_back("getVersionInfo " + std::to_string(t));
    EXPECT_EQ(asked, expected);
    QSignalSpy versions(v, SIGNAL(signalUpdateVersionData()));
    // A reply for type 3 raises the signal but its text is not stored, whereas type 4 is stored
    // under its own index. Hence two signals and one filled entry.
    v->initVersionData({5, 3, L"renderer"});
    v->initVersionData({5, 4, L"rec 1.2"});
    EXPECT_EQ(versions.count(), 2);
    EXPECT_TRUE(v->getVersionData()->wstrVersion[3].empty());
    EXPECT_EQ(v->getVersionData()->wstrVersion[4], L"rec 1.2");

    QSignalSpy firstError(v, SIGNAL(signalIsFirstError()));
    QSignalSpy secondError(v, SIGNAL(signalIsScendError()));
    QSignalSpy finished(v, SIGNAL(signalUpdateFinish()));
    factory.journal.clear();
    // Each success reply starts the next operation: prepare leads to unzip, and step 1 to step 2.
    // After unzipping the chain waits for confirmUpdate before it installs anything.
    v->tapUpdateStart(QStringLiteral("/media/usb/VTX-310_1_update_package.zip"));
    c->prepareUpdateCallBack(UPDATE_PREPARE_SUCCESS);
    c->unzipUpdateFileCallBack(UPDATE_UNZIP_SUCCESS);
    v->confirmUpdate(true);
    c->updateStep1CallBack(UPDATE_STEP1_SUCCESS);
    c->updateStep2CallBack(UPDATE_STEP2_FAILED);
    EXPECT_EQ(firstError.count(), 1);
    EXPECT_EQ(secondError.count(), 0);
    // Confirming after a first failure repeats the installation from step 1; the package is not
    // prepared or unzipped again, as the journal below shows.
    v->confirmUpdate(true);
    // The second failure in the same run raises the other error signal and requests the clean-up
    // instead of offering another try. The clean-up reply then leads to endUpdate, without a
    // finish signal.
    c->updateStep1CallBack(UPDATE_STEP1_FAILED);
    EXPECT_EQ(secondError.count(), 1);
    c->cleanUpdateFileCallBack(UPDATE_CLEAN_SUCCESS);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(factory.journal,
              (std::vector<std::string>{"prepareUpdate", "unzipUpdateFile", "updateStep1", "updateStep2",
                                        "updateStep1", "cleanUpdateFile", "endUpdate"}));
    factory.journal.clear();
    v->tapUpdateStart(QStringLiteral("p"));
    c->prepareUpdateCallBack(UPDATE_PREPARE_SUCCESS);
    c->unzipUpdateFileCallBack(UPDATE_UNZIP_SUCCESS);
    v->confirmUpdate(true);
    c->updateStep1CallBack(UPDATE_STEP1_SUCCESS);
    c->updateStep2CallBack(UPDATE_STEP2_SUCCESS);
    c->updateStep3CallBack(UPDATE_STEP3_FAILED);
    EXPECT_EQ(firstError.count(), 2) << "a new start makes the next failure a first one";
    // Declining the retry abandons the update. After the clean-up reply it closes with endUpdate,
    // and the finish count stays 0.
    v->confirmUpdate(false);
    // Files that could not be removed end the update all the same.
    c->cleanUpdateFileCallBack(UPDATE_CLEAN_FAILED);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(factory.journal.back(), "endUpdate");
    // A new start installed through its three steps.
    auto installed = [&] {
        // Cleared on every run, so the checks on the last journal line after each call concern
        // that run alone.
        factory.journal.clear();
        v->tapUpdateStart(QStringLiteral("p"));
        c->prepareUpdateCallBack(UPDATE_PREPARE_SUCCESS);
        c->unzipUpdateFileCallBack(UPDATE_UNZIP_SUCCESS);
        v->confirmUpdate(true);
        c->updateStep1CallBack(UPDATE_STEP1_SUCCESS);
        c->updateStep2CallBack(UPDATE_STEP2_SUCCESS);
        c->updateStep3CallBack(UPDATE_STEP3_SUCCESS);
    };
    installed();
    c->cleanUpdateFileCallBack(UPDATE_CLEAN_SUCCESS);
    EXPECT_EQ(finished.count(), 1);
    // After a successful installation endUpdate is not sent; that request closes failed or
    // declined updates.
    EXPECT_NE(factory.journal.back(), "endUpdate");
    // An installed update whose files could not be removed is finished too: the page takes its
    // "do not turn the power off" down.
    installed();
    c->cleanUpdateFileCallBack(UPDATE_CLEAN_FAILED);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(factory.journal.back(), "cleanUpdateFile");
}

// ---- receivers --------------------------------------------------------------------------------

TEST_F(SetupUnit, CameraCountersAndNotices) {
    SystemSetupManagerNotify* n = SystemSetupManagerNotify::getInstance();
    QSignalSpy names(n, SIGNAL(signalUpdateCameraControlName()));
    QSignalSpy timer(n, SIGNAL(signalsSystemTimerChanged()));
    // Sends eight reports for cameras 1 to 7 and then 1 again. The seventh completes the round,
    // raises the name signal and resets the counter, so the eighth leaves it at 1.
    for (int i = 0; i < 8; ++i)
        n->sendCamInitStatusNotify({0, 1 + i % 7, false, 1, 0});
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(n->finishedCameraInitialisations(), 1) << "the eighth starts a new count";
    // Camera numbers 8 and 0 fall outside the range used above and raise no name signal.
    n->sendCamConnectionNotify({0, 8, 0});
    n->sendCamConnectionNotify({0, 0, 0});
    EXPECT_EQ(names.count(), 1);
    // Two identical notices for camera 3 raise the name signal once between them.
    n->sendCamConnectionNotify({0, 3, 1});
    n->sendCamConnectionNotify({0, 3, 1});
    EXPECT_EQ(names.count(), 2);
    // The argument decides: false passes silently, true raises the timer signal.
    n->setSystemDateTimeNotify(false);
    EXPECT_EQ(timer.count(), 0);
    n->setSystemDateTimeNotify(true);
    EXPECT_EQ(timer.count(), 1);

    ISysLanguageController* languages = ISysLanguageController::getInstance();
    languages->initialize(&setup, 4);
    // Removes what initialize sent, so that an empty journal at the end proves the notices went
    // into the cache without a request to the service.
    setup.journal.clear();
    n->setInputLanguageNotify(INPUT_JAPANESE);
    n->setSystemLanguageNotify(SYSTEM_CHINESE);
    EXPECT_EQ(languages->getInputLanguage(), INPUT_JAPANESE);
    EXPECT_EQ(languages->getSystemLanguage(), SYSTEM_CHINESE);
    EXPECT_TRUE(setup.journal.empty()) << "a notice is not sent back";
}

TEST_F(SetupUnit, AResultTraceOfAnUnknownStateIsOnlyTheHeadLine) {
    // The trace goes to stderr, so it is captured around the two calls. GetCapturedStderr also
    // ends the capture.
    testing::internal::CaptureStderr();
    SystemSetupManagerCallBack::getInstance()->setVideoSetupSystemTimeCodeFreeRunTimeCallBack(3);
    SystemSetupManagerCallBack::getInstance()->setVideoSetupOutputCallBack(2);
    // The first two head lines belong to one call each. State 3 adds nothing to its head line,
    // while state 2 of the output result adds the error line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "COME TO CALLBACK\nCOME TO CALLBACK\nOutput SYSTEMSETUP_ERROR\n");
}

TEST_F(SetupUnit, HubGettersBeforeRegistrationAndClearTwice) {
    ISysSetupManagerController* hub = ISysSetupManagerController::getInstance();
    // The hub hands out the same singletons as the static getters, so data set through one way is
    // seen through the other.
    EXPECT_EQ(hub->getSysVideoController(), ISysVideoController::getInstance());
    EXPECT_EQ(hub->getSysBackLightController(), ISysLCDController::getInstance());
    hub->getSysOthersController()->getSystemOtherInfo();
    EXPECT_TRUE(setup.journal.empty());
    QSignalSpy gui(hub->getSysVersionController(), SIGNAL(signalUpdateGUI(QString)));
    // The names run against the direction of the data: GetVersion stores the string it is given
    // and SetGUIData returns it.
    hub->GetVersion(QStringLiteral("2.1"));
    EXPECT_EQ(hub->getSysVersionController()->SetGUIData(), QStringLiteral("2.1"));
    ISysSetupManagerController::clearInstance();
    // Clearing again without a hub must be harmless. TearDown then creates a new one and clears
    // that too.
    ISysSetupManagerController::clearInstance();
}

// ---- the others menu --------------------------------------------------------------------------

TEST_F(SetupUnit, OthersMenuButtonsPagesAndReturn) {
    XVFB_REQUIRE_DISPLAY();
    // Declared ahead of the menu, which receives its address, so the font is destroyed after the
    // menu.
    QFont font;
    SysOthersMainPanel menu(&font, nullptr);
    EXPECT_EQ(menu.size(), QSize(1264, 702));
    EXPECT_TRUE(menu.menuButton(0)->isSelected());
    EXPECT_EQ(menu.menuButton(0)->getButtonState(), BUTTON_STATE_SELECTED);
    menu.show();
    // Child widgets report isVisible() as false until their window is shown, so the page checks
    // have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 30000));
    EXPECT_TRUE(menu.page(0)->isVisible());
    // The button's signal is emitted directly instead of simulating the mouse. Its argument tells
    // whether the release was outside the button: false selects the page, true is ignored.
    emit static_cast<VidodEventButton*>(menu.menuButton(1))->signalReleased(false);
    EXPECT_TRUE(menu.menuButton(1)->isSelected());
    EXPECT_FALSE(menu.menuButton(0)->isSelected());
    EXPECT_TRUE(menu.page(1)->isVisible());
    EXPECT_FALSE(menu.page(0)->isVisible());
    emit static_cast<VidodEventButton*>(menu.menuButton(2))->signalReleased(true);
    EXPECT_EQ(menu.selectedPage(), 1) << "a release outside changes nothing";
    EXPECT_EQ(menu.menuButton(2)->getButtonState(), BUTTON_STATE_REST);

    QSignalSpy back(&menu, SIGNAL(signalReturnTopMenuWidget()));
    emit menu.returnArea()->signalReleased(true);
    EXPECT_EQ(back.count(), 0);
    emit menu.returnArea()->signalReleased(false);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(menu.selectedPage(), 1) << "the menu opens on the same page next time";

    // Button 3 changes its caption when the language texts are applied again, so the label from
    // construction and the one afterwards differ.
    EXPECT_EQ(menu.menuButton(3)->text(), QStringLiteral("PGM/NEXT Position"));
    menu.changeSystemLanguage();
    EXPECT_EQ(menu.menuButton(3)->text(), QStringLiteral("Customize GUI"));

    ISysOthersController* others = ISysOthersController::getInstance();
    menu.setOthersController(others);
    // One call on the menu has to reach all of its pages, otherwise a page would work without a
    // controller.
    for (int i = 0; i < SysOthersMainPanel::kPageCount; ++i)
        EXPECT_EQ(menu.page(i)->controller(), others);
    menu.setVideoInputController(ISysVideoController::getInstance());
    // The cast relies on the GPI view being page 1; changing the order of the pages means changing
    // this index too.
    EXPECT_EQ(static_cast<SysOthersGPIView*>(menu.page(1))->videoController(),
              ISysVideoController::getInstance());
    // A picture of the menu is saved when the variable names a directory; an ordinary run writes
    // no file.
    if (const char* dir = getenv("VX_SCREENSHOT_DIR"))
        menu.grab().save(QStringLiteral("%1/others_menu.png").arg(QString::fromLocal8Bit(dir)));
}

} // namespace
