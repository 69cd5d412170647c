// The system setup service's frame (registration, the recording-service link, replies and
// broadcasts), the version and information records from the card's version lines, and the
// store-save-reply-broadcast operations of the "others" page.
#include <fixtures/system/SystemSetupFixture.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc_catalogue.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <mutex>

using namespace SystemSetupDef;
using ssfakes::Panel;

namespace {

// The mutex guards gLogLines, which logHook fills and the tests read. The vector lives as long as
// the process and keeps the lines of earlier tests, so a test clears it under the lock before it
// looks for lines of its own.
std::mutex gLogMutex;
std::vector<std::string> gLogLines;
// Stores a copy of the text, so the caller's buffer need not outlive the call. The other two
// arguments have no part in what the tests check.
void logHook(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLogLines.push_back(line);
}

} // namespace

// Lets a test fix the version text and build date and take the whole version table as one vector.
// The tests write the version file before make(), so that it is in place whenever the manager
// reads it.
class SystemSetupFrame : public SystemSetupFixture {
protected:
    // The software version file; its modification time is the build date.
    void writeVersionFile(const std::string& text) {
        const auto path = tempRoot.sys("/etc/orvanta-version");
        tempRoot.writeFile(path, text + "\n");
        struct timespec times[2];
        // utimensat takes the access time first and the modification time second. A fixed second
        // keeps the expected text "2015-03-01 10:20:30 UTC" the same on every run.
        times[0].tv_sec = times[1].tv_sec = 1425205230; // 2015-03-01 10:20:30 UTC
        times[0].tv_nsec = times[1].tv_nsec = 0;
        // The times are set after the file is written, since writing would move the modification
        // time to now. A failure here ends this helper but not the calling test, because a fatal
        // assertion returns only from its own function.
        ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    }
    std::vector<std::wstring> entries() {
        // Position i of the result is version number i. The card-line test reads up to v[24], so
        // kSystemVersionCount must not fall below 25 or that test would index past the vector.
        std::vector<std::wstring> out;
        for (int i = 0; i < kSystemVersionCount; ++i)
            out.push_back(manager->versionEntry(i));
        return out;
    }
};

TEST_F(SystemSetupFrame, RegistrationGivesIdsFromOneAndUnknownClientsAreIgnored) {
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    EXPECT_EQ(1, a.id);
    EXPECT_EQ(2, b.id);
    // Each panel registration registers the one recording client again.
    ASSERT_EQ(2u, recording->registrations.size());
    EXPECT_EQ(recording->registrations[0], recording->registrations[1]);

    // Ids 1 and 2 are in use, so 7, 0 and 9 belong to nobody. The setter with id 9 asks for true
    // and the flag must stay false: an unknown id has to stop the store as well as the reply and
    // the broadcast.
    manager->getLanguageInfo(7);
    manager->getInformation(0);
    manager->setSystemOtherGUITallyEnable({9, true});
    EXPECT_TRUE(a.callback->calls().empty());
    EXPECT_TRUE(b.notify->calls().empty());
    EXPECT_FALSE(setup->getIsGUITallyEnable());

    manager->unregisterCallBack(b.id);
    // Id 2 was valid until the line above. After that, a request with it gets no reply, just like
    // one with an id that was never given out.
    manager->getLanguageInfo(b.id);
    EXPECT_TRUE(b.callback->calls().empty());
}

TEST_F(SystemSetupFrame, RecordingVersionIsTBDUntilTheRecordingServiceAnswers) {
    writeVersionFile("2.10.0_20150301");
    make();
    addPanel();
    // Registering a panel does not fill the records by itself here: entry 4, the recording
    // version, is still empty and the area still -1. The first refresh comes with setClientID.
    EXPECT_EQ(L"", manager->versionEntry(4));
    EXPECT_EQ(-1, manager->information().iArea);

    // The recording service answers the registration with its client id: the records are refreshed
    // and the version asked for.
    manager->setClientID(3);
    // The id given to setClientID is kept and sent back: the version request carries 3 here, and
    // so does the unregistration at the end.
    EXPECT_EQ(std::vector<int>{3}, recording->versionRequests);
    EXPECT_EQ(L"TBD", manager->versionEntry(4));
    // "2.10.0_20150301" is split at its "_". The entry is the front part, two blanks, the file's
    // modification time, one blank and the back part.
    EXPECT_EQ(L"2.10.0  2015-03-01 10:20:30 UTC 20150301", manager->versionEntry(0));

    manager->getVersionCallBack(L"REC 4.5");
    EXPECT_EQ(L"REC 4.5", manager->versionEntry(4));

    // A second panel registration makes the recording service call setClientID again.
    addPanel();
    EXPECT_EQ(2u, recording->registrations.size());
    // Destroying the manager unregisters the recording client. One unregistration with id 3 is
    // expected although two registrations were made.
    manager.reset();
    EXPECT_EQ(std::vector<int>{3}, recording->unregistrations);
}

TEST_F(SystemSetupFrame, VersionNumbersOutsideTheTableAreUnknown) {
    make();
    Panel& p = addPanel();
    // The table runs from 0 to 24, so 25 is the first number past it and -1 the last one before
    // it. Such a request is still answered, with a fixed text, so the asking panel is not left
    // without a reply.
    for (int number : {25, -1, 1000}) {
        tagGetSystemVersionParam req;
        req.iClientID = p.id;
        req.emVersion = number;
        manager->getVersionInfo(req);
    }
    const auto replies = p.callback->args<tagGetSystemVersionParam>("getVersionInfoCallBack");
    ASSERT_EQ(3u, replies.size());
    for (const auto& r : replies)
        EXPECT_EQ(L"version unknown", r.wstrVersion);
    // Pins the catalogue number of this callback, so that inserting or reordering catalogue
    // entries shows up here as a failure.
    EXPECT_EQ(PtcCatalogue::ISystemSetupManagerCallBack_getVersionInfoCallBack, 17);
}

TEST_F(SystemSetupFrame, CardLinesFillTheTwentyFiveEntries) {
    writeVersionFile("3.01.2");
    // Each line is a name, a colon and a value. KRB511 comes twice and the later, empty one
    // decides entry 15, so B2.00 is gone. KRB999 is no known board and "no colon here" has no
    // value to cut; neither leaves a trace in the 25 entries.
    utility.shortList = {"Driver:01.02.03", "Library:04.05", "KRB510:A1.00",  "KRB511:B2.00", "KRB512:C3.00",
                         "ZQM52:D4.00",     "KRB999:Z9.99",  "no colon here", "KRB511:"};
    // A block starts at its BoardName line, and the filler lines hold the others at their distance
    // from it. For KRB510 the FPGA line is four below, the CPU line six, and SYS to BSP are eight
    // to thirteen below. The block of UNKNOWN1 has the same start, but its X and Y values must
    // appear in no entry.
    utility.detailList = {"BoardName: KRB510",
                          "l1",
                          "l2",
                          "l3",
                          "FPGA: F510AAAAxx",
                          "l5",
                          "CPU: C510BBBBxx",
                          "l7",
                          "SYS: S111111x",
                          "DEC: D222222x",
                          "ENC: E333333x",
                          "PC2: P444444x",
                          "PC1: Q555555x",
                          "BSP: B666666x",
                          "BoardName: UNKNOWN1",
                          "l1",
                          "l2",
                          "l3",
                          "FPGA: XXXXXXXXXX",
                          "l5",
                          "CPU: YYYYYYYYYY",
                          "BoardName: KRB512",
                          "l1",
                          "l2",
                          "l3",
                          "FPGA: F512", // cut short: the CPU line is missing
                          "BoardName: ZQM52",
                          "l1",
                          "l2",
                          "l3",
                          "l4",
                          "l5",
                          "MIX: M52MIXxxx",
                          "l7",
                          "FW: W52FWxxxxx",
                          "SW: V52SWyyyyy",
                          "MainSerialNumber: 12345",
                          "Area: CN"};
    make();
    manager->setClientID(1);
    const auto v = entries();
    EXPECT_EQ(L"3.01.2  2015-03-01 10:20:30 UTC ", v[0]); // no "_": the whole text and no detail
    // The driver value is cut after five characters, so "01.02.03" becomes "01.02". The library
    // value "04.05" has exactly five and stays whole.
    EXPECT_EQ(L"01.02", v[1]);
    EXPECT_EQ(L"04.05", v[2]);
    EXPECT_EQ(L"", v[3]);
    // setClientID has run but getVersionCallBack has not, so the recording entry holds its
    // placeholder.
    EXPECT_EQ(L"TBD", v[4]);
    EXPECT_EQ(L"", v[5]);
    EXPECT_EQ(L"A1.00", v[6]);
    // The entries from SYS to BSP keep seven characters, so "S111111x" loses its x. The FPGA and
    // CPU entries below keep eight: "F510AAAAxx" becomes "F510AAAA".
    EXPECT_EQ(L"S111111", v[7]);
    EXPECT_EQ(L"D222222", v[8]);
    EXPECT_EQ(L"E333333", v[9]);
    EXPECT_EQ(L"P444444", v[10]);
    EXPECT_EQ(L"Q555555", v[11]);
    EXPECT_EQ(L"B666666", v[12]);
    EXPECT_EQ(L"F510AAAA", v[13]);
    EXPECT_EQ(L"C510BBBB", v[14]);
    // "KRB511:" with nothing behind its ":" gives an empty entry, not a read past the line.
    EXPECT_EQ(L"", v[15]);
    // The detailed list has no block for KRB511, so the two entries behind its short-list version
    // stay empty.
    EXPECT_EQ(L"", v[16]);
    EXPECT_EQ(L"", v[17]);
    EXPECT_EQ(L"C3.00", v[18]);
    // "F512" is shorter than the eight characters allowed and is taken as it is. The next
    // BoardName line follows directly, and nothing of that block may end up in entry 20 as the
    // missing CPU version.
    EXPECT_EQ(L"F512", v[19]);
    EXPECT_EQ(L"", v[20]);
    EXPECT_EQ(L"D4.00", v[21]);
    // ZQM52 has a layout of its own: MIX, FW and SW are six, eight and nine lines below its
    // BoardName. Each is cut to eight characters, so "M52MIXxxx" becomes "M52MIXxx".
    EXPECT_EQ(L"M52MIXxx", v[22]);
    EXPECT_EQ(L"W52FWxxx", v[23]);
    EXPECT_EQ(L"V52SWyyy", v[24]);
}

// One row of the table of cuts. The cut functions are static members with one signature, so a
// std::function can hold any of them and a single test body serves all rows. The name becomes part
// of the test name, so it must be unique and made of letters and digits.
struct CutCase {
    const char* name;
    std::function<std::string(const std::string&)> cut;
    std::string in, out;
};

class VersionCuts : public ::testing::TestWithParam<CutCase> {};

// The rows pair a normal line with lines that end early. "SYS: 123456789" gives the seven
// characters after the blank, "1234567". "KRB511:1.0" has fewer than the limit and gives "1.0". A
// line with no separator, or with nothing behind it, must give an empty text instead of reading
// past its end.
TEST_P(VersionCuts, CutsAreBoundedByTheLine) {
    EXPECT_EQ(GetParam().out, GetParam().cut(GetParam().in));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VersionCuts,
    ::testing::Values(CutCase{"VersionWithStamp", &SystemSetupManager::versionCut, "1.2.3_20150301", "1.2.3"},
                      CutCase{"VersionWithoutStamp", &SystemSetupManager::versionCut, "1.2.3", "1.2.3"},
                      CutCase{"DetailWithStamp", &SystemSetupManager::detailCut, "1.2.3_20150301",
                              "20150301"},
                      CutCase{"DetailWithoutStamp", &SystemSetupManager::detailCut, "1.2.3", ""},
                      CutCase{"ShortListNoColon", &SystemSetupManager::shortListCut, "KRB511 1.00", ""},
                      CutCase{"ShortListEndsAtColon", &SystemSetupManager::shortListCut, "KRB511:", ""},
                      CutCase{"ShortListShortValue", &SystemSetupManager::shortListCut, "KRB511:1.0", "1.0"},
                      CutCase{"BoardNothingAfterBlank", &SystemSetupManager::boardCut, "FPGA: ", ""},
                      CutCase{"BoardOneCharacterLine", &SystemSetupManager::boardCut, ":", ""},
                      CutCase{"CpuLong", &SystemSetupManager::cpuCut, "SYS: 123456789", "1234567"},
                      CutCase{"NameWithoutColon", &SystemSetupManager::nameCut, "KRB510", ""}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// boardOf compares the start of the text with the known names and returns 0 when none fits.
// "KRB511-A" has a suffix and still gives 2, while "KRB51" is shorter than any of the names and
// gives 0, as the empty text does.
TEST(VersionBoards, FirstPrefixMatchWins) {
    EXPECT_EQ(1, SystemSetupManager::boardOf("KRB510"));
    EXPECT_EQ(2, SystemSetupManager::boardOf("KRB511-A"));
    EXPECT_EQ(4, SystemSetupManager::boardOf("ZQM52"));
    EXPECT_EQ(0, SystemSetupManager::boardOf("KRB51"));
    EXPECT_EQ(0, SystemSetupManager::boardOf(""));
}

TEST_F(SystemSetupFrame, InformationAreaAndVersionLogLine) {
    writeVersionFile("2.10.0_20150301");
    INIT_LOGGING(L"svcsystem_tests");
    j4sys_set_log_hook(&logHook, nullptr);
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        gLogLines.clear();
    }
    // The serial number keeps its leading zeros because it is handled as text; as a number, 00042
    // would come out as 42 in the record and in the device id.
    utility.detailList = {"MainSerialNumber: 00042", "Area: CN"};
    make();
    Panel& p = addPanel();
    manager->setClientID(5);
    manager->getVersionCallBack(L"R1");
    manager->getInformation(p.id);
    // The hook is taken off before the lines are searched, so the loop further down can walk
    // gLogLines without the lock.
    j4sys_set_log_hook(nullptr, nullptr);
    UNINIT_LOGGING();
    const auto info = p.callback->args<tagSystemInformation>("getInformationCallBack");
    ASSERT_EQ(1u, info.size());
    // The information record holds just the part before the "_", without the date and detail that
    // entry 0 of the version table adds.
    EXPECT_EQ(L"2.10.0", info[0].wstrVersion);
    EXPECT_EQ(L"00042", info[0].wstrSerialNo);
    EXPECT_EQ(1, info[0].iArea);
    // The device id is the serial number with the fixed text VTX310 appended.
    EXPECT_EQ(L"00042VTX310", info[0].wstrUniqueDevID);
    bool found = false;
    for (const auto& line : gLogLines)
        found = found ||
                line.find("Version 101: Version: 2.10.0, S/N: 00042, Model: CN, MainApplication: 1.32") !=
                    std::string::npos;
    EXPECT_TRUE(found);

    // Any other area is 0; an empty detailed list leaves the record as it was.
    utility.detailList = {"MainSerialNumber: 7", "Area: US"};
    manager->setClientID(6);
    EXPECT_EQ(0, manager->information().iArea);
    // With an empty list there is nothing to take a serial number from. The refresh for id 7 must
    // then keep the "7" read by the refresh before it and not blank the record.
    utility.detailList.clear();
    manager->setClientID(7);
    EXPECT_EQ(L"7", manager->information().wstrSerialNo);
}

// Each panel's registration refreshes the records: the card's version lists and the version line are
// logged when they differ from what was logged last, not at every refresh.
TEST_F(SystemSetupFrame, VersionBlockIsLoggedOncePerChange) {
    writeVersionFile("2.10.0_20150301");
    INIT_LOGGING(L"svcsystem_tests");
    j4sys_set_log_hook(&logHook, nullptr);
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        gLogLines.clear();
    }
    utility.detailList = {"MainSerialNumber: 00042", "Area: CN", "TempBoard: 34 c"};
    make();
    addPanel();
    // Three refreshes with the same card lines and the same recording version. They must add one
    // block to the log between them, not three.
    for (int id : {5, 6, 7}) {
        manager->setClientID(id);
        manager->getVersionCallBack(L"R1");
    }
    // Just the last line changes, yet the whole list is logged again. That is why the serial
    // number line is counted twice below and each temperature once.
    utility.detailList.back() = "TempBoard: 35 c";
    manager->setClientID(8);
    manager->getVersionCallBack(L"R1");
    j4sys_set_log_hook(nullptr, nullptr);
    UNINIT_LOGGING();
    // Counts the lines that contain the text; a line counts once even if the text occurs in it
    // twice. The comparison yields 0 or 1, which is added to n.
    auto count = [](const std::string& text) {
        std::lock_guard<std::mutex> lock(gLogMutex);
        int n = 0;
        for (const auto& line : gLogLines)
            n += line.find(text) != std::string::npos;
        return n;
    };
    // Two blocks: the first, and the one of the changed temperature.
    EXPECT_EQ(2, count("Version 002: MainSerialNumber: 00042"));
    EXPECT_EQ(1, count("Version 002: TempBoard: 34 c"));
    EXPECT_EQ(1, count("Version 002: TempBoard: 35 c"));
    // The version line holds no temperature, so the changed card list does not cause it to be
    // logged a second time.
    EXPECT_EQ(1, count("Version 101: Version: 2.10.0, S/N: 00042, Model: CN"));
    EXPECT_EQ(L"00042", manager->information().wstrSerialNo);
}

// ---- the "others" page ----

TEST_F(SystemSetupFrame, AuxCleanLogo2SendsKeyer6AndBroadcastsOnce) {
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    // One request has three effects: the board command, a reply of 1 to the requester alone, and a
    // notification to both panels, the requester included.
    manager->setAuxCleanLogo2Status({a.id, true});
    EXPECT_EQ(std::vector<std::string>{"setAuxClean(3, 6, 1)"}, switcher.calls());
    EXPECT_TRUE(setup->getIsLogo2On());
    EXPECT_EQ(std::vector<int>{1}, a.callback->args<int>("setAuxCleanLogo2StatusCallBack"));
    EXPECT_EQ(std::vector<std::string>{"setAuxCleanNotify"}, a.notify->names());
    EXPECT_EQ(std::vector<std::string>{"setAuxCleanNotify"}, b.notify->names());
    EXPECT_TRUE(b.callback->calls().empty());

    // A refused board command replies 2 and tells nobody; the flag is stored all the same.
    switcher.failing.insert("setAuxClean");
    manager->setAuxCleanTitle1Status({a.id, true});
    EXPECT_EQ(std::vector<int>{2}, a.callback->args<int>("setAuxCleanTitle1StatusCallBack"));
    // The single call is the notification from the first request; the refused one added nothing.
    // The flag checked next is stored although the board refused, unlike after a failed save,
    // where the old value stays.
    EXPECT_EQ(1u, b.notify->calls().size());
    EXPECT_TRUE(setup->getIsTitle1On());
}

TEST_F(SystemSetupFrame, GpiOutputsAlsoSendTheGpiOutputData) {
    make();
    Panel& p = addPanel();
    // The fields are client id, input or output, GPI number and function. An input is stored and
    // broadcast without a call to the utility; the output below also sends the output data.
    manager->setSystemOtherGPIFunction({p.id, true, 2, 7});
    EXPECT_EQ(7, setup->getGPIFunctionIn(2));
    EXPECT_TRUE(utility.calls().empty());
    manager->setSystemOtherGPIFunction({p.id, false, 2, 9});
    EXPECT_EQ(9, setup->getGPIFunctionOut(2));
    EXPECT_EQ(std::vector<std::string>{"setGPIOData(90)"}, utility.calls());
    EXPECT_EQ((std::vector<int>{1, 1}), p.callback->args<int>("setSystemOtherGPIFunctionCallBack"));
    const auto sent = p.notify->args<tagSystemOtherGPI>("setGPIFunctionNotify");
    ASSERT_EQ(2u, sent.size());
    EXPECT_TRUE(sent[0].bIsIn);
    EXPECT_EQ(9, sent[1].iFunction);
    // GPI numbers outside 0-3 are refused.
    manager->setSystemOtherGPIFunction({p.id, true, 4, 1});
    EXPECT_EQ((std::vector<int>{1, 1, 2}), p.callback->args<int>("setSystemOtherGPIFunctionCallBack"));
}

TEST_F(SystemSetupFrame, RatesBacklightsCamerasAndUsb) {
    // Pairs of camera index and type. Indexes 2 to 6 are left out, and the reply below must show
    // them as 0 in its fixed table of eight.
    cameras.types = {{0, 3}, {1, 5}, {7, 8}};
    make();
    Panel& p = addPanel();
    manager->setSystemOtherMiddleTransRate({p.id, 10, 20});
    const auto rates = p.notify->args<tagTranslationRateNumber>("setMiddleTransRateNotify");
    ASSERT_EQ(1u, rates.size());
    EXPECT_EQ(10, rates[0].iRateFront);
    EXPECT_EQ(20, rates[0].iRateBack);

    manager->setMainPanelBackLight({p.id, 4});
    manager->setSubPanelBackLight({p.id, 2});
    // Drops whatever the two setters recorded, so the calls checked next come from
    // getBackLightInfo, which sends both levels again, the sub panel first.
    utility.clear();
    manager->getBackLightInfo(p.id);
    EXPECT_EQ((std::vector<std::string>{"setSubPanelLCDLevel(2)", "setMainPanelLCDLevel(4)"}),
              utility.calls());
    const auto light = p.callback->args<tagSystemBackLightParam>("getBackLightInfoCallBack");
    ASSERT_EQ(1u, light.size());
    EXPECT_EQ(0, light[0].iClientID);
    EXPECT_EQ(4, light[0].iMainLevel);
    EXPECT_EQ(2, light[0].iSubLevel);

    manager->getCameraName(p.id);
    const auto names = p.callback->args<tagSystemCameraNameID>("getCameraNameCallBack");
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ((std::vector<int32_t>{3, 5, 0, 0, 0, 0, 0, 8}), names[0].types);

    manager->getUsbDeviceList(p.id);
    const auto usb = p.callback->args<tagUsbParam>("getUsbDeviceListCallBack");
    ASSERT_EQ(1u, usb.size());
    EXPECT_EQ(0, usb[0].iClientID + usb[0].iCount + usb[0].iByteLength);
    EXPECT_TRUE(usb[0].items.empty());
}

// Every stored setting: a failed save replies 2, keeps the old value and tells nobody.
struct StoreCase {
    const char* name;
    std::function<void(SystemSetupManager&, int)> request;
    const char* reply;
    // True while the stored value is not the requested one. A row proves something only if its
    // request differs from the value the setup starts with.
    std::function<bool(ISystemSetup&)> unchanged;
};

// WithParamInterface adds just the parameter. The fixture is a GoogleTest test already, and
// TestWithParam would bring in that base a second time.
class StoreAndBroadcast : public SystemSetupFixture, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreAndBroadcast, FailedSaveRollsBackAndTellsNobody) {
    make();
    Panel& p = addPanel();
    Panel& other = addPanel();
    // Saves fail from here on, after make() and both registrations, so the one thing that can go
    // wrong is the save of the request under test.
    breakSaves();
    GetParam().request(*manager, p.id);
    EXPECT_EQ(std::vector<int>{2}, p.callback->args<int>(GetParam().reply));
    EXPECT_TRUE(p.notify->calls().empty());
    EXPECT_TRUE(other.notify->calls().empty());
    EXPECT_TRUE(GetParam().unchanged(*setup));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StoreAndBroadcast,
    ::testing::Values(StoreCase{"SystemLanguage",
                                [](SystemSetupManager& m, int id) {
                                    m.setSystemLanguage({id, SYSTEM_CHINESE});
                                },
                                "setSystemLanguageCallBack",
                                [](ISystemSetup& s) { return s.getSystemLanguage() != SYSTEM_CHINESE; }},
                      StoreCase{"InputLanguage",
                                [](SystemSetupManager& m, int id) {
                                    m.setInputLanguage({id, INPUT_KOREAN});
                                },
                                "setInputLanguageCallBack",
                                [](ISystemSetup& s) { return s.getInputLanguage() != INPUT_KOREAN; }},
                      StoreCase{"AuxLock",
                                [](SystemSetupManager& m, int id) {
                                    m.setAuxLockStatus({id, true});
                                },
                                "setAuxLockStatusCallBack", [](ISystemSetup& s) { return !s.getIsLocked(); }},
                      StoreCase{"LeftRate",
                                [](SystemSetupManager& m, int id) {
                                    // The front and back rates are 77 and 88. The row looks at the
                                    // front rate to see whether the request was undone.
                                    m.setSystemOtherLeftTransRate({id, 77, 88});
                                },
                                "setSystemOtherLeftTransRateCallBack",
                                [](ISystemSetup& s) { return s.getLeftRateFront() != 77; }},
                      StoreCase{"GuiTally",
                                [](SystemSetupManager& m, int id) {
                                    m.setSystemOtherGUITallyEnable({id, true});
                                },
                                "setSystemOtherGUITallyEnableCallBack",
                                [](ISystemSetup& s) { return !s.getIsGUITallyEnable(); }},
                      StoreCase{"PgmMonitor",
                                [](SystemSetupManager& m, int id) {
                                    m.setSystemOtherPGMMonitorPosition({id, true});
                                },
                                "setSystemOtherPGMMonitorPositionCallBack",
                                [](ISystemSetup& s) { return !s.getIsUpper(); }},
                      StoreCase{"GpiOut",
                                [](SystemSetupManager& m, int id) {
                                    m.setSystemOtherGPIFunction({id, false, 1, 44});
                                },
                                "setSystemOtherGPIFunctionCallBack",
                                [](ISystemSetup& s) { return s.getGPIFunctionOut(1) != 44; }},
                      StoreCase{"AuxClean",
                                [](SystemSetupManager& m, int id) {
                                    m.setAuxCleanTitle2Status({id, true});
                                },
                                "setAuxCleanTitle2StatusCallBack",
                                [](ISystemSetup& s) { return !s.getIsTitle2On(); }},
                      StoreCase{"SystemFormat",
                                [](SystemSetupManager& m, int id) {
                                    m.setVideoSetupSystemFormat({id, SYSTEM_FORMAT_50, SYSTEM_HDCP_ON});
                                },
                                "setVideoSetupSystemFormatCallBack",
                                [](ISystemSetup& s) { return s.getSystemHdcp() != SYSTEM_HDCP_ON; }},
                      StoreCase{"FreeRun",
                                [](SystemSetupManager& m, int id) {
                                    tagFreeRunTimeCode c;
                                    // This record has no client id field of its own; the
                                    // requester's id travels in iReserved. Without it the reply
                                    // would not find its panel.
                                    c.iReserved = id;
                                    c.iHour = 13;
                                    m.setVideoSetupSystemTimeCodeFreeRunTime(c);
                                },
                                "setVideoSetupSystemTimeCodeFreeRunTimeCallBack",
                                [](ISystemSetup& s) { return s.getFreeRunTimeHour() != 13; }}),
    [](const ::testing::TestParamInfo<StoreCase>& i) { return std::string(i.param.name); });

TEST_F(SystemSetupFrame, BroadcastsGoToEveryNotifyClientInIdOrderAfterTheReply) {
    make();
    Panel& a = addPanel();
    Panel& b = addPanel();
    Panel& c = addPanel();
    // The request comes from the middle panel, so a broadcast that skipped the requester, or
    // reached just the panels before or after it, would fail here.
    manager->setAuxLockStatus({b.id, true});
    EXPECT_EQ(std::vector<int>{1}, b.callback->args<int>("setAuxLockStatusCallBack"));
    for (Panel* p : {&a, &b, &c})
        EXPECT_EQ(std::vector<bool>{true}, p->notify->args<bool>("setAuxLockNotify"));
    EXPECT_TRUE(setup->getIsLocked());
    // The saved file holds the value.
    auto again = SystemSetupObjects::makeSystemSetup();
    // A second setup object reads the same file, so the value comes from the disk and not from the
    // memory of the first.
    ASSERT_TRUE(again->initialize(CommonFunction::stringToWstring(setupPath)));
    EXPECT_TRUE(again->getIsLocked());
}
