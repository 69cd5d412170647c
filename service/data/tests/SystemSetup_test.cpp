// The per-project system setup: accessors and the option-list reset, the B file (member rows read
// by xmllint, older class versions, refused files, mode 0600, failed writes) and the older layout.
#include "DataTestSupport.h"
#include "NextSceneFakes.h"
#include "NextSceneManager.h"
#include "SystemSetup.h"

#include <j4sys.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace SystemSetupDef;
using datatest::xpath;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// ---------------------------------------------------------------------------------------------
// Accessors, auto tracking, layer selectors and the reset

struct AccessorCase {
    const char* name;
    std::function<void(SystemSetup&)> check;
};

void PrintTo(const AccessorCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemSetupAccessors : public testing::TestWithParam<AccessorCase> {};

TEST_P(SystemSetupAccessors, Behaves) {
    SystemSetup s;
    GetParam().check(s);
}

const AccessorCase kAccessorCases[] = {
    {"PortNumberOutsideTheInputsReadsMinusOne",
     [](SystemSetup& s) {
         s.setPortNumber(5, 77);
         EXPECT_EQ(77, s.getPortNumber(5));
         EXPECT_EQ(-1, s.getPortNumber(6));
         EXPECT_EQ(-1, s.getPortNumber(-1));
         s.setPortNumber(6, 9);
         s.setPortNumber(-1, 9);
         for (int i = 0; i < 5; ++i)
             EXPECT_EQ(0, s.getPortNumber(i));
     }},
    {"NameOutsideTheInputsIsEmptyAndNotStored",
     [](SystemSetup& s) {
         s.setName(0, L"cam");
         s.setName(6, L"x");
         EXPECT_EQ(L"cam", s.getName(0));
         for (int i = 1; i < 6; ++i)
             EXPECT_EQ(L"", s.getName(i));
         EXPECT_EQ(L"", s.getName(9));
     }},
    {"EmbeddedAudioIsOnForEveryInputOfANewRecord",
     [](SystemSetup& s) {
         for (int i = 0; i < 6; ++i)
             EXPECT_TRUE(s.getIsEmbeddedAudio(i)) << i;
         EXPECT_FALSE(s.getIsEmbeddedAudio(6));
         EXPECT_FALSE(s.getIsEmbeddedAudio(-1));
         s.setIsEmbeddedAudio(6, false);
         s.setIsEmbeddedAudio(3, false);
         EXPECT_FALSE(s.getIsEmbeddedAudio(3));
     }},
    {"EnumerationsOutsideTheirRangeReadMinusOne",
     [](SystemSetup& s) {
         EXPECT_EQ(-1, s.getConnector(6));
         EXPECT_EQ(-1, s.getVideoFormat(-1));
         EXPECT_EQ(-1, s.getEmbeddedAudio(6));
         EXPECT_EQ(-1, s.getRemoteControl(6));
         EXPECT_EQ(-1, s.getSDInputAspect(6));
         EXPECT_EQ(-1, s.getAutoTracking(-1));
         EXPECT_EQ(-1, s.getCAMUUID(6));
         EXPECT_EQ(-1, s.getSystemOutputType(4));
         EXPECT_EQ(-1, s.getSystemVideoSourceType(-1));
         EXPECT_EQ(-1, s.getSystemAudioSourceType(4));
         EXPECT_EQ(-1, s.getOutPutVideoFormat(4));
         EXPECT_EQ(-1, s.getSDOutputAspect(4));
         s.setSystemOutputType(3, SYSTEM_SDI);
         s.setSystemOutputType(4, SYSTEM_HDMI);
         EXPECT_EQ(SYSTEM_SDI, s.getSystemOutputType(3));
         EXPECT_EQ(0, s.getRemoteControl(0));
         EXPECT_EQ(0, s.getSDOutputAspect(0));
     }},
    {"GPIFunctionsOutsideFourAreRefused",
     [](SystemSetup& s) {
         s.setGPIFunctionIn(3, 12);
         s.setGPIFunctionIn(4, 13);
         s.setGPIFunctionOut(4, 14);
         EXPECT_EQ(12, s.getGPIFunctionIn(3));
         EXPECT_EQ(-1, s.getGPIFunctionIn(4));
         EXPECT_EQ(-1, s.getGPIFunctionOut(4));
         EXPECT_EQ(0, s.getGPIFunctionOut(3));
     }},
    {"CameraNumbersOneToSeven",
     [](SystemSetup& s) {
         EXPECT_EQ(-1, s.getCamID(0));
         EXPECT_EQ(-1, s.getCamID(8));
         EXPECT_EQ(-1, s.getCamSelSnapShot(0));
         s.setCamID(7, 42);
         s.setCamSelSnapShot(7, 3);
         s.setCamID(8, 43);
         EXPECT_EQ(42, s.getCamID(7));
         EXPECT_EQ(3, s.getCamSelSnapShot(7));
         EXPECT_EQ(0, s.getCamID(1));
     }},
    {"AutoTrackingOnClearsTheOtherInputs",
     [](SystemSetup& s) {
         for (int i = 0; i < 6; ++i) {
             s.setPortNumber(i, 10 + i);
             s.setAutoTracking(i, AUTO_TRACKING_ON);
         }
         s.setAutoTracking(2, AUTO_TRACKING_ON);
         for (int i = 0; i < 6; ++i)
             EXPECT_EQ(i == 2 ? AUTO_TRACKING_ON : AUTO_TRACKING_OFF, s.getAutoTracking(i)) << i;
         EXPECT_EQ(12, s.getAutoTrackingPortNumber());
     }},
    {"AutoTrackingOffChangesOnlyThatInput",
     [](SystemSetup& s) {
         s.setAutoTracking(4, AUTO_TRACKING_ON);
         s.setAutoTracking(2, AUTO_TRACKING_OFF);
         EXPECT_EQ(AUTO_TRACKING_ON, s.getAutoTracking(4));
         s.setAutoTracking(4, AUTO_TRACKING_OFF);
         EXPECT_EQ(-1, s.getAutoTrackingPortNumber());
         s.setAutoTracking(6, AUTO_TRACKING_ON);
         EXPECT_EQ(-1, s.getAutoTrackingPortNumber());
     }},
    {"TitleSelectorZeroIsLayerOneAnythingElseLayerTwo",
     [](SystemSetup& s) {
         s.setTitleSelected(TITLE_NO_t(0), 11);
         s.setTitleSelected(TITLE_NO_t(1), 22);
         EXPECT_EQ(11, s.getTitleSelected(TITLE_NO_t(0)));
         for (int no : {1, 2, 7})
             EXPECT_EQ(22, s.getTitleSelected(TITLE_NO_t(no))) << no;
         s.setTitleSelected(TITLE_NO_t(7), 33);
         EXPECT_EQ(33, s.getTitleSelected(TITLE_NO_t(1)));
         s.setIsTitleDisplay(TITLE_NO_t(2), true);
         EXPECT_TRUE(s.getIsTitleDisplay(TITLE_NO_t(1)));
         EXPECT_FALSE(s.getIsTitleDisplay(TITLE_NO_t(0)));
         s.setTitleIsProtected(TITLE_NO_t(0), true);
         EXPECT_TRUE(s.getTitleIsProtected(TITLE_NO_t(0)));
         EXPECT_FALSE(s.getTitleIsProtected(TITLE_NO_t(7)));
         s.setTitle2IsProtected(true);
         EXPECT_TRUE(s.getTitleIsProtected(TITLE_NO_t(7)));
     }},
    {"LogoSelectorZeroIsLayerOneAnythingElseLayerTwo",
     [](SystemSetup& s) {
         s.setLogoSelected(LOGO_NO_t(0), 5);
         s.setLogoSelected(LOGO_NO_t(7), 6);
         EXPECT_EQ(5, s.getLogoSelected(LOGO_NO_t(0)));
         for (int no : {1, 2, 7})
             EXPECT_EQ(6, s.getLogoSelected(LOGO_NO_t(no))) << no;
         s.setIsLogoDisplay(LOGO_NO_t(0), true);
         EXPECT_TRUE(s.getIsLogoDisplay(LOGO_NO_t(0)));
         EXPECT_FALSE(s.getIsLogoDisplay(LOGO_NO_t(2)));
         s.setLogoIsProtected(LOGO_NO_t(2), true);
         EXPECT_TRUE(s.getLogoIsProtected(LOGO_NO_t(1)));
         EXPECT_FALSE(s.getLogoIsProtected(LOGO_NO_t(0)));
     }},
    {"ResetWithoutAuxAndTransitionClearsTheAuxOnly",
     [](SystemSetup& s) {
         s.setTransSelected(4);
         s.setAuxSelected(9);
         s.setCamID(7, 70);
         s.setCamSelSnapShot(7, 71);
         s.setIsTitle1Selected(true);
         s.setTitle1IsProtected(true);
         s.setMediaPlayerID(3);
         s.setTitleSelected(TITLE_NO_t(0), 8);
         s.setIsLogoDisplay(LOGO_NO_t(1), true);
         s.setEffectSelectGround(EFFECT_SELECT_FG2);
         s.resetOptionListStatus(false);
         EXPECT_EQ(-1, s.getAuxSelected());
         EXPECT_EQ(4, s.getTransSelected());
         EXPECT_EQ(-1, s.getTitleSelected(TITLE_NO_t(0)));
         EXPECT_FALSE(s.getIsLogoDisplay(LOGO_NO_t(1)));
         EXPECT_EQ(-1, s.getEffectSelected());
         EXPECT_EQ(-3, s.getEffectBGInputID());
         EXPECT_EQ(-3, s.getEffectFG1InputID());
         EXPECT_EQ(-3, s.getEffectFG2InputID());
         EXPECT_EQ(EFFECT_SELECT_BG, s.getEffectSelectGround());
         for (int c = 1; c <= 6; ++c) {
             EXPECT_EQ(c, s.getCamID(c));
             EXPECT_EQ(-1, s.getCamSelSnapShot(c));
         }
         EXPECT_EQ(70, s.getCamID(7));
         EXPECT_EQ(71, s.getCamSelSnapShot(7));
         EXPECT_TRUE(s.getIsTitle1Selected());
         EXPECT_TRUE(s.getTitleIsProtected(TITLE_NO_t(0)));
         EXPECT_EQ(3, s.getMediaPlayerID());
     }},
    {"ResetWithAuxAndTransitionSelectsOneAndTwo",
     [](SystemSetup& s) {
         s.setCamID(7, 70);
         s.resetOptionListStatus(true);
         EXPECT_EQ(1, s.getAuxSelected());
         EXPECT_EQ(2, s.getTransSelected());
         EXPECT_EQ(70, s.getCamID(7));
         EXPECT_EQ(0, s.getCamSelSnapShot(7));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, SystemSetupAccessors, testing::ValuesIn(kAccessorCases),
                         [](const testing::TestParamInfo<AccessorCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Files

int gLocalTimeCalls = 0;

class SystemSetupFiles : public testing_support::TempRoot {
protected:
    void SetUp() override {
        gLocalTimeCalls = 0;
        SystemSetup::setLocalTimeHook([](const ISystemSetup&) { ++gLocalTimeCalls; });
    }
    void TearDown() override {
        SystemSetup::setLocalTimeHook(nullptr);
        j4sys_fault_write_after(-1);
    }
    fs::path dir() const { return tempRoot.data() / "Projects" / "CurrentProject" / "ProjectResource"; }
    std::string oldFile() const { return (dir() / "SystemSetup.xml").string(); }
    std::string bFile() const { return (dir() / "SystemSetupB.xml").string(); }
    std::wstring oldPath() const { return (dir() / "SystemSetup.xml").wstring(); }
    std::string b(const std::string& expr) const {
        return xpath(bFile(), "string(/boost_serialization/SystemSetup/" + expr + ")");
    }
    void writeOld(const std::string& body, const std::string& root = "root") {
        datatest::writeFile(oldFile(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<" + root + ">" + body +
                                           "</" + root + ">\n");
    }
    // Writes the record as the B file through a fresh save.
    void writeB(SystemSetup& s) {
        fs::create_directories(dir());
        ASSERT_EQ(0, BSXMLWrite(bFile(), s));
    }
    static std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
        return std::regex_replace(text, std::regex(from), to);
    }
    static void fillAccessible(SystemSetup& s);
};

// A value for every member that has a setter, none of them the default.
void SystemSetupFiles::fillAccessible(SystemSetup& s) {
    s.setInputLanguage(INPUT_KOREAN);
    s.setSystemLanguage(SYSTEM_CHINESE);
    s.setMainBackLight(3);
    s.setSubBackLight(4);
    s.setGMT(L"GMT+09:00");
    s.setArea(L"Asia");
    s.setRegion(L"東京");
    s.setDateTimeYear(2015);
    s.setDateTimeMonth(6);
    s.setDateTimeDay(7);
    s.setDateTimeHour(8);
    s.setDateTimeMinute(9);
    s.setDateTimeSecond(10);
    s.setHostName(L"switcher");
    s.setMACAddress(L"00-11-22-33-44-55");
    s.setIPV4Mode(IPV4MANUAL);
    s.setIPV4IPAddress(L"192.168.0.10");
    s.setSubNetWork(L"255.255.255.0");
    s.setDefaultGateWay(L"192.168.0.1");
    s.setDNSMode(IPV4DNSDHCP);
    s.setDomainName(L"example");
    s.setPrimaryDNS(L"192.168.0.2");
    s.setSecondaryDNS(L"192.168.0.3");
    s.setIPV6Mode(IPV6AUTO);
    s.setIPV6Address(L"fe80::1");
    s.setRouter(L"fe80::2");
    s.setPrefixLength(64);
    s.setSNMPEnable(true);
    s.setSysName(L"sys");
    s.setSysContact(L"contact");
    s.setSysLocation(L"studio");
    s.setReadOnlyCommunity(L"COMMSECRET");
    s.setReadWriteCommunity(L"COMMSECRETRW");
    s.setIPAddress1(L"10.0.0.1");
    s.setIPAddress2(L"10.0.0.2");
    for (int i = 0; i < 6; ++i) {
        s.setPortNumber(i, 100 + i);
        s.setCAMUUID(i, 200 + i);
        s.setName(i, L"in" + std::to_wstring(i));
        s.setConnector(i, SYSTEM_CONNECTOR_HDMI);
        s.setVideoFormat(i, emSystemVideoFormat(i));
        s.setEmbeddedAudio(i, SYSTEM_CH_3_4);
        s.setRemoteControl(i, emSystemRemoteControl(i + 1));
        s.setSDInputAspect(i, SD_INPUT_ASPECT_16_9_WIDE_ZOOM);
        s.setIsEmbeddedAudio(i, i % 2 == 0);
    }
    s.setAutoTracking(4, AUTO_TRACKING_ON);
    s.setSystemFormat(SYSTEM_FORMAT_60);
    s.setSystemHdcp(SYSTEM_HDCP_ON);
    for (int o = 0; o < 4; ++o) {
        s.setSystemOutputType(o, emSystemOutputType(o));
        s.setSystemVideoSourceType(o, SYSTEM_VIDEO_AUX);
        s.setSystemAudioSourceType(o, SYSTEM_AUDIO_MIX);
        s.setOutPutVideoFormat(o, SYSTEM_SD);
        s.setSDOutputAspect(o, SD_OUTPUT_ASPECT_EDGE_CROP);
    }
    s.setIsVideoSetupIsSelect(true);
    s.setLocalTimeHour(1);
    s.setLocalTimeMinute(2);
    s.setLocalTimeSecond(3);
    s.setFreeRunTimeHour(4);
    s.setFreeRunTimeMinute(5);
    s.setFreeRunTimeSecond(6);
    s.setIsTitle1On(true);
    s.setIsTitle2On(true);
    s.setIsLogo1On(true);
    s.setIsLogo2On(true);
    s.setIsLocked(true);
    s.setPowerControlAuto(true);
    for (unsigned g = 0; g < 4; ++g) {
        s.setGPIFunctionIn(g, 10 + static_cast<int>(g));
        s.setGPIFunctionOut(g, 20 + static_cast<int>(g));
    }
    s.setIsUpper(true);
    s.setIsGUITallyEnable(true);
    s.setLeftRateFront(31);
    s.setLeftRateBack(32);
    s.setMiddleRateFront(33);
    s.setMiddleRateBack(34);
    s.setRightRateFront(35);
    s.setRightRateBack(36);
    s.setIsTitle1Selected(true);
    s.setTitleSelected(TITLE_NO_t(0), 41);
    s.setIsTitleDisplay(TITLE_NO_t(0), true);
    s.setTitle1IsProtected(true);
    s.setIsTitle2Selected(true);
    s.setTitleSelected(TITLE_NO_t(1), 42);
    s.setIsTitleDisplay(TITLE_NO_t(1), true);
    s.setTitle2IsProtected(true);
    s.setIsEffectSelected(true);
    s.setEffectSelected(43);
    s.setEffectBGInputID(44);
    s.setEffectFG1InputID(45);
    s.setEffectFG2InputID(46);
    s.setEffectSelectGround(EFFECT_SELECT_FG1);
    s.setIsLogo1Selected(true);
    s.setLogoSelected(LOGO_NO_t(0), 47);
    s.setIsLogoDisplay(LOGO_NO_t(0), true);
    s.setLogo1IsProtected(true);
    s.setIsLogo2Selected(true);
    s.setLogoSelected(LOGO_NO_t(1), 48);
    s.setIsLogoDisplay(LOGO_NO_t(1), true);
    s.setLogo2IsProtected(true);
    s.setIsAuxSelected(true);
    s.setAuxSelected(49);
    s.setIsTransSelected(true);
    s.setTransSelected(50);
    for (int c = 1; c <= 7; ++c) {
        s.setCamID(c, 60 + c);
        s.setCamSelSnapShot(c, 70 + c);
    }
    s.setMediaPlayerID(5);
}

// The members without a setter (versions, camera selections) come from an older file.
const char kOlderVersionsAndCameras[] = "<Version Software=\"1.2.3\" HardwareModule1=\"HW-7\"/>"
                                        "<options><camera1 isSelected=\"true\"/><camera4 "
                                        "isSelected=\"true\"/><camera6 isSelected=\"true\"/></options>";

TEST_F(SystemSetupFiles, EveryMemberSurvivesTheBFile) {
    writeOld(kOlderVersionsAndCameras);
    SystemSetup a;
    ASSERT_TRUE(a.initialize(oldPath()));
    fillAccessible(a);
    ASSERT_TRUE(a.save());
    std::string text = datatest::readFile(bFile());
    // A camera type can only come from a stored file.
    text = replaceAll(text, "<emCameraType>0</emCameraType>", "<emCameraType>5</emCameraType>");
    datatest::writeFile(bFile(), text);

    SystemSetup c;
    ASSERT_TRUE(c.initialize(oldPath()));
    EXPECT_EQ(L"1.2.3", c.getVersion());
    EXPECT_EQ(L"HW-7", c.getHardwareVersion());
    EXPECT_EQ(L"東京", c.getRegion());
    EXPECT_EQ(L"COMMSECRETRW", c.getReadWriteCommunity());
    EXPECT_EQ(SYSTEM_HDCP_ON, c.getSystemHdcp());
    EXPECT_EQ(23, c.getGPIFunctionOut(3));
    EXPECT_EQ(4, c.getAutoTrackingPortNumber() - 100);
    EXPECT_EQ(SD_OUTPUT_ASPECT_EDGE_CROP, c.getSDOutputAspect(3));
    EXPECT_TRUE(c.getIsGUITallyEnable());
    EXPECT_EQ(36, c.getRightRateBack());
    EXPECT_EQ(77, c.getCamSelSnapShot(7));
    EXPECT_FALSE(c.getIsEmbeddedAudio(1));

    // Written again from what was read, the file is the same byte for byte: nothing was lost.
    ASSERT_TRUE(c.save());
    EXPECT_EQ(text, datatest::readFile(bFile()));
    EXPECT_EQ("5", b("mstArraySystemVideoInput/item[6]/emCameraType"));
    EXPECT_EQ("1", b("misCamera4Selected"));
    EXPECT_EQ("0", b("misCamera5Selected"));
    EXPECT_EQ("1.2.3", b("mVersion"));
}

TEST_F(SystemSetupFiles, WrittenRowsAsAnOutsideReaderSeesThem) {
    fs::create_directories(dir());
    SystemSetup fresh;
    writeB(fresh);
    ASSERT_TRUE(datatest::xmllintAccepts(bFile()));
    const std::string f = bFile();
    EXPECT_EQ("99", xpath(f, "count(/boost_serialization/SystemSetup/*)"));
    EXPECT_EQ("2", xpath(f, "string(/boost_serialization/SystemSetup/@version)"));
    const std::pair<int, const char*> rows[] = {{1, "mInputLanguage"},
                                                {35, "mIPAddress2"},
                                                {36, "mstArraySystemVideoInput"},
                                                {37, "memFormat"},
                                                {38, "memHdcp"},
                                                {39, "mstSystemOutput"},
                                                {53, "mGPIFunctionIn"},
                                                {56, "mIsGUITallyEnable"},
                                                {62, "mRigthRateBack"},
                                                {65, "misArraymbeddedAudio"},
                                                {97, "misCamera6Selected"},
                                                {98, "mCamInfo"},
                                                {99, "mMediaPlayerID"}};
    for (const auto& r : rows)
        EXPECT_EQ(r.second,
                  xpath(f, "name(/boost_serialization/SystemSetup/*[" + std::to_string(r.first) + "])"));
    EXPECT_EQ("-1", b("memFormat"));
    EXPECT_EQ("0", b("memHdcp"));
    EXPECT_EQ("7", b("mCamInfo/count"));
    EXPECT_EQ("7", xpath(f, "count(/boost_serialization/SystemSetup/mCamInfo/item)"));
    EXPECT_EQ("7",
              xpath(f, "count(/boost_serialization/SystemSetup/mCamInfo/item[iCameraID=0][iSnapshotID=0])"));
    EXPECT_EQ("6", xpath(f, "count(/boost_serialization/SystemSetup/misArraymbeddedAudio/item)"));
    EXPECT_EQ("6", xpath(f, "count(/boost_serialization/SystemSetup/misArraymbeddedAudio/item[.=1])"));
    EXPECT_EQ("4", b("mGPIFunctionIn/elems/count"));
    EXPECT_EQ("4", xpath(f, "count(/boost_serialization/SystemSetup/mGPIFunctionOut/elems/item[.=0])"));
    EXPECT_EQ("2", b("mstArraySystemVideoInput/item[1]/@version"));
    EXPECT_EQ("1", b("mstSystemOutput/item[1]/@version"));
    const char* inputRow[] = {"iPortNumber",     "iCamUuid",      "wstrName",        "emConnnector",
                              "emVideoFormat",   "emBeddedAudio", "emRemoteControl", "emCameraType",
                              "emSDInputAspect", "emAutoTracking"};
    const char* inputValue[] = {"0", "0", "", "-1", "-1", "-1", "0", "0", "0", "0"};
    for (int i = 0; i < 10; ++i) {
        const std::string item = "/boost_serialization/SystemSetup/mstArraySystemVideoInput/item[3]/*[" +
                                 std::to_string(i + 1) + "]";
        EXPECT_EQ(inputRow[i], xpath(f, "name(" + item + ")"));
        EXPECT_EQ(inputValue[i], xpath(f, "string(" + item + ")"));
    }
    EXPECT_EQ("-1", b("mstSystemOutput/item[4]/videoFormat"));
    EXPECT_EQ("0", b("mstSystemOutput/item[4]/sdOutputAspect"));
}

TEST_F(SystemSetupFiles, FileHoldsTheCommunitiesSoOnlyTheOwnerReadsIt) {
    writeOld("<NetWork><SNMP><CommunityName Read_OnlyCommunity=\"COMMSECRET\" "
             "Read_writeCommunity=\"COMMSECRETRW\"/></SNMP></NetWork>");
    LogCapture log;
    SystemSetup s;
    ASSERT_TRUE(s.initialize(oldPath()));
    EXPECT_EQ(L"COMMSECRET", s.getReadOnlyCommunity());
    EXPECT_EQ(0600u, modeOf(bFile()));
    ASSERT_EQ(0, chmod(bFile().c_str(), 0644));
    s.setReadWriteCommunity(L"COMMSECRET2");
    ASSERT_TRUE(s.save());
    EXPECT_EQ(0600u, modeOf(bFile()));
    EXPECT_FALSE(log.contains("COMMSECRET"));
}

TEST_F(SystemSetupFiles, FailedWriteKeepsFileAndRecord) {
    SystemSetup s;
    writeOld("<BackLight Main=\"1\"/>");
    ASSERT_TRUE(s.initialize(oldPath()));
    const std::string before = datatest::readFile(bFile());
    s.setMainBackLight(9);
    j4sys_fault_write_after(10);
    EXPECT_FALSE(s.save());
    j4sys_fault_write_after(-1);
    EXPECT_EQ(before, datatest::readFile(bFile()));
    EXPECT_EQ(9, s.getMainBackLight());
    EXPECT_TRUE(s.save());
    EXPECT_EQ("9", b("mMainBackLight"));
}

// Older class versions, written the way the program wrote them then: rows of later versions absent.
TEST_F(SystemSetupFiles, OlderClassVersionsLoadWithoutTheirRows) {
    SystemSetup a;
    fillAccessible(a);
    writeB(a);
    const std::string v2 = datatest::readFile(bFile());
    const std::string v1 =
        replaceAll(replaceAll(v2, "<memHdcp>1</memHdcp>\\s*", ""),
                   "(<SystemSetup class_id=\"0\" tracking_level=\"0\") version=\"2\"", "$1 version=\"1\"");
    ASSERT_NE(v1, v2);
    std::string v0 = replaceAll(v1, "<mGPIFunctionIn[^>]*>[\\s\\S]*?</mGPIFunctionIn>\\s*", "");
    v0 = replaceAll(v0, "<mGPIFunctionOut>[\\s\\S]*?</mGPIFunctionOut>\\s*", "");
    v0 = replaceAll(v0, "<mIsGUITallyEnable>1</mIsGUITallyEnable>\\s*", "");
    v0 = replaceAll(v0, "(<SystemSetup class_id=\"0\" tracking_level=\"0\") version=\"1\"",
                    "$1 version=\"0\"");
    v0 = replaceAll(v0, "(<mCamInfo>\\s*<count>7</count>\\s*<item class_id=)\"4\"", "$1\"3\"");
    ASSERT_EQ(std::string::npos, v0.find("mGPIFunction"));

    struct Case {
        const char* what;
        std::string text;
        bool gpi;
    } cases[] = {{"version 1", v1, true}, {"version 0", v0, false}};
    for (const Case& c : cases) {
        datatest::writeFile(bFile(), c.text);
        SystemSetup s;
        ASSERT_TRUE(s.initialize(oldPath())) << c.what;
        EXPECT_EQ(SYSTEM_HDCP_OFF, s.getSystemHdcp()) << c.what;
        EXPECT_EQ(c.gpi ? 12 : 0, s.getGPIFunctionIn(2)) << c.what;
        EXPECT_EQ(c.gpi ? 23 : 0, s.getGPIFunctionOut(3)) << c.what;
        EXPECT_EQ(c.gpi, s.getIsGUITallyEnable()) << c.what;
        EXPECT_EQ(SYSTEM_FORMAT_60, s.getSystemFormat()) << c.what;
        EXPECT_EQ(SD_OUTPUT_ASPECT_EDGE_CROP, s.getSDOutputAspect(2)) << c.what;
        EXPECT_EQ(L"in5", s.getName(5)) << c.what;
        EXPECT_TRUE(s.getIsUpper()) << c.what;
        EXPECT_EQ(32, s.getLeftRateBack()) << c.what;
        EXPECT_EQ(77, s.getCamSelSnapShot(7)) << c.what;
        EXPECT_EQ(5, s.getMediaPlayerID()) << c.what;
        // Never written back in the older form.
        EXPECT_EQ(c.text, datatest::readFile(bFile())) << c.what;
    }
}

// Items of older record versions lack the later members, which the load has set to 0.
TEST_F(SystemSetupFiles, OlderItemVersionsLeaveTheirLaterMembersZero) {
    SystemSetup a;
    fillAccessible(a);
    writeB(a);
    std::string text = datatest::readFile(bFile());
    text = replaceAll(
        text, "<emSDInputAspect>1</emSDInputAspect>\\s*<emAutoTracking>[01]</emAutoTracking>\\s*", "");
    text = replaceAll(text, "(<item class_id=\"1\" tracking_level=\"0\") version=\"2\"", "$1 version=\"0\"");
    text = replaceAll(text, "<sdOutputAspect>2</sdOutputAspect>\\s*", "");
    text = replaceAll(text, "(<item class_id=\"2\" tracking_level=\"0\") version=\"1\"", "$1 version=\"0\"");
    datatest::writeFile(bFile(), text);
    SystemSetup s;
    ASSERT_TRUE(s.initialize(oldPath()));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(0, s.getSDInputAspect(i)) << i;
        EXPECT_EQ(0, s.getAutoTracking(i)) << i;
        EXPECT_EQ(SYSTEM_CH_3_4, s.getEmbeddedAudio(i)) << i;
    }
    for (int o = 0; o < 4; ++o) {
        EXPECT_EQ(0, s.getSDOutputAspect(o)) << o;
        EXPECT_EQ(SYSTEM_AUDIO_MIX, s.getSystemAudioSourceType(o)) << o;
    }
}

// Files the program did not write and cannot read: the load fails, and the older file is read.
struct RefusedCase {
    const char* name;
    const char* from;
    const char* to;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemSetupRefused : public SystemSetupFiles, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SystemSetupRefused, FallsBackToTheOlderFile) {
    SystemSetup a;
    fillAccessible(a);
    writeB(a);
    const std::string text = replaceAll(datatest::readFile(bFile()), GetParam().from, GetParam().to);
    ASSERT_NE(text, datatest::readFile(bFile()));
    datatest::writeFile(bFile(), text);
    {
        SystemSetup s;
        EXPECT_FALSE(s.initialize(oldPath()));
        EXPECT_EQ(text, datatest::readFile(bFile()));
    }
    writeOld("<BackLight Main=\"17\"/>");
    SystemSetup s;
    ASSERT_TRUE(s.initialize(oldPath()));
    EXPECT_EQ(17, s.getMainBackLight());
    EXPECT_EQ(0, s.getSubBackLight()); // missing in the older file
    EXPECT_EQ(L"", s.getHostName());
}

const RefusedCase kRefusedCases[] = {
    {"RecordVersionAboveTwo", "(<SystemSetup class_id=\"0\" tracking_level=\"0\") version=\"2\"",
     "$1 version=\"3\""},
    {"InputVersionAboveTwo", "(<item class_id=\"1\" tracking_level=\"0\") version=\"2\"", "$1 version=\"3\""},
    {"OutputVersionAboveOne", "(<item class_id=\"2\" tracking_level=\"0\") version=\"1\"",
     "$1 version=\"2\""},
    {"GPIArrayVersionAboveZero", "(<mGPIFunctionIn class_id=\"3\" tracking_level=\"0\") version=\"0\"",
     "$1 version=\"1\""},
    {"CameraVersionAboveZero", "(<item class_id=\"4\" tracking_level=\"0\") version=\"0\"",
     "$1 version=\"1\""},
    {"OutputCountFive", "(<mstSystemOutput>\\s*<count>)4(</count>)([\\s\\S]*?)(</mstSystemOutput>)",
     "$015$2$3<item><outputType>0</outputType><videoSourceType>0</videoSourceType><audioSourceType>0</"
     "audioSourceType><videoFormat>0</videoFormat><sdOutputAspect>0</sdOutputAspect></item>$4"},
    {"EmbeddedAudioCountSeven", "(<misArraymbeddedAudio>\\s*<count>)6(</count>)", "$017$2<item>1</item>"},
    {"MisnamedRow", "mRigthRateBack>", "mRightRateBack>"},
    {"ValueThatDoesNotParse", "<mMediaPlayerID>5</mMediaPlayerID>", "<mMediaPlayerID>five</mMediaPlayerID>"},
};

INSTANTIATE_TEST_SUITE_P(Table, SystemSetupRefused, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(SystemSetupFiles, InputsWithTrackingOnTwiceReportTheLowest) {
    SystemSetup a;
    for (int i = 0; i < 6; ++i)
        a.setPortNumber(i, 30 + i);
    writeB(a);
    std::string text = datatest::readFile(bFile());
    // Inputs 1 and 3 (items 2 and 4) both on, as a file may hold them.
    int item = 0;
    std::string out;
    std::regex on("<emAutoTracking>0</emAutoTracking>");
    auto begin = std::sregex_iterator(text.begin(), text.end(), on);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it, ++item) {
        out += text.substr(last, it->position() - last);
        out += (item == 1 || item == 3) ? "<emAutoTracking>1</emAutoTracking>" : it->str();
        last = it->position() + it->length();
    }
    out += text.substr(last);
    datatest::writeFile(bFile(), out);
    SystemSetup s;
    ASSERT_TRUE(s.initialize(oldPath()));
    EXPECT_EQ(AUTO_TRACKING_ON, s.getAutoTracking(3));
    EXPECT_EQ(31, s.getAutoTrackingPortNumber());
}

TEST_F(SystemSetupFiles, MissingFilesFailAndCreateNothing) {
    SystemSetup s;
    EXPECT_FALSE(s.initialize(oldPath()));
    EXPECT_FALSE(datatest::exists(bFile()));
    writeOld("<BackLight Main=");
    EXPECT_FALSE(s.initialize(oldPath()));
    EXPECT_FALSE(datatest::exists(bFile()));
}

// ---------------------------------------------------------------------------------------------
// Older layout

TEST_F(SystemSetupFiles, MigrationReadsEverySectionAndWritesTheBFile) {
    writeOld(
        "<Lauguage InputLanguage=\"INPUT_CHINESETRADITIONAL\" SystemLanguage=\"SYSTEM_ENGLISH\"/>"
        "<BackLight Main=\"5\" Sub=\"6\"/>"
        "<DataTime GMTInformation=\"GMT+08:00\" Area=\"Asia\" Region=\"Taipei\" Year=\"2016\" Month=\"2\" "
        "Day=\"3\" Hour=\"4\" Minute=\"5\" Second=\"6\"/>"
        "<NetWork><IPV4><HostName Name=\"host\"/><MACAddress Address=\"AA-BB\"/>"
        "<Mode Type=\"IPV4DHCP\" IPAddress=\"10.1.1.1\" SubNetMask=\"255.0.0.0\" "
        "DefaultGateWay=\"10.0.0.1\"/>"
        "<DNSMode Type=\"IPV4DNSMANUAL\" DomainName=\"dom\" PrimaryDNS=\"10.0.0.2\" "
        "SecondaryDNS=\"10.0.0.3\"/>"
        "</IPV4><IPV6><Mode Type=\"IPV6MANUAL\"/><IPAddress Address=\"fe80::5\"/><Router "
        "RouterValue=\"fe80::6\"/>"
        "<PrefixLength Length=\"48\"/></IPV6><SNMP><AgentService isAble=\"true\"/>"
        "<MIB_2Variables sysName=\"n\" sysContact=\"c\" sysLocation=\"l\"/>"
        "<CommunityName Read_OnlyCommunity=\"ro\" Read_writeCommunity=\"rw\"/>"
        "<CommunityHosts IPAddress1=\"10.0.0.4\" IPAddress2=\"10.0.0.5\"/></SNMP></NetWork>"
        "<VideoSetup><Input><InputData Name=\"Cam A\" PortNumber=\"3\" CAMUUID=\"44\" "
        "Connector=\"SYSTEM_CONNECTOR_RGB\" VideoFormat=\"SYSTEM_HD\" EmbeddedAudio=\"SYSTEM_CH_3_4\" "
        "RemoteControl=\"SYSTEM_VISCA7\" isEmbeddedAudio=\"false\"/></Input>"
        "<SystemFormat Format=\"SYSTEM_FORMAT_60\"/><Output><OutputData Type=\"SYSTEM_SDIPGM\" "
        "VideoSource=\"SYSTEM_VIDEO_AUX\" AudioSource=\"SYSTEM_AUDIO_MIX\" "
        "VideoFormat=\"SYSTEM_SD\"/></Output>"
        "<SystemTimeCode IsSelect=\"false\" LocalHour=\"7\" LocalMinute=\"8\" FreeRunHour=\"9\" "
        "FreeRunMinute=\"10\" FreeRunSecond=\"11\"/></VideoSetup>"
        "<Other><RemoteCamera AutoPowerControl=\"true\"/><PGMPosition isUpper=\"true\"/>"
        "<TransLation LeftRateFront=\"1\" LeftRateBack=\"2\" MiddleRateFront=\"3\" MiddleRateBack=\"4\" "
        "RightRateFront=\"5\" RightRateBack=\"6\"/><AUX><AUXClean Title1=\"true\" Title2=\"false\" "
        "Logo1=\"true\" Logo2=\"true\"/><AUXLock isLocked=\"true\"/></AUX></Other>"
        "<Version Software=\"V2\" HardwareModule1=\"H2\"/>"
        "<options><title1 isSelected=\"true\" selected=\"3\" isDisplay=\"true\" isProtected=\"true\"/>"
        "<title2 selected=\"4\"/><effect isSelected=\"true\" selected=\"5\" BGInputID=\"6\" FG1InputID=\"7\" "
        "FG2InputID=\"8\" currentSelect=\"FG2\"/><logo1 selected=\"9\" isProtected=\"true\"/>"
        "<logo2 isDisplay=\"true\" selected=\"10\"/><aux isSelected=\"true\" selected=\"11\"/>"
        "<trans selected=\"12\"/><camera2 isSelected=\"true\" id=\"21\" selectedSnapshot=\"22\"/></options>"
        "<MediaPlayer><MediaPlayerInfo id=\"13\"/></MediaPlayer>",
        "SystemSetup");
    SystemSetup s;
    ASSERT_TRUE(s.initialize(oldPath()));
    EXPECT_EQ(0, gLocalTimeCalls);
    EXPECT_EQ(INPUT_CHINESETRADITIONAL, s.getInputLanguage());
    EXPECT_EQ(SYSTEM_ENGLISH, s.getSystemLanguage());
    EXPECT_EQ(6, s.getSubBackLight());
    EXPECT_EQ(L"Taipei", s.getRegion());
    EXPECT_EQ(6, s.getDateTimeSecond());
    EXPECT_EQ(L"AA-BB", s.getMACAddress());
    EXPECT_EQ(IPV4DHCP, s.getIPV4Mode());
    EXPECT_EQ(L"10.0.0.1", s.getDefaultGateWay());
    EXPECT_EQ(IPV4DNSMANUAL, s.getDNSMode());
    EXPECT_EQ(L"10.0.0.3", s.getSecondaryDNS());
    EXPECT_EQ(IPV6MANUAL, s.getIPV6Mode());
    EXPECT_EQ(L"fe80::6", s.getRouter());
    EXPECT_EQ(48, s.getPrefixLength());
    EXPECT_TRUE(s.getSNMPEnable());
    EXPECT_EQ(L"l", s.getSysLocation());
    EXPECT_EQ(L"rw", s.getReadWriteCommunity());
    EXPECT_EQ(L"10.0.0.5", s.getIPAddress2());
    EXPECT_EQ(L"Cam A", s.getName(0));
    EXPECT_EQ(3, s.getPortNumber(0));
    EXPECT_EQ(44, s.getCAMUUID(0));
    EXPECT_EQ(SYSTEM_CONNECTOR_RGB, s.getConnector(0));
    EXPECT_EQ(SYSTEM_HD, s.getVideoFormat(0));
    EXPECT_EQ(SYSTEM_CH_3_4, s.getEmbeddedAudio(0));
    EXPECT_EQ(SYSTEM_VISCA7, s.getRemoteControl(0));
    EXPECT_FALSE(s.getIsEmbeddedAudio(0));
    EXPECT_TRUE(s.getIsEmbeddedAudio(1));
    EXPECT_EQ(SYSTEM_FORMAT_60, s.getSystemFormat());
    EXPECT_EQ(SYSTEM_SDIPGM, s.getSystemOutputType(0));
    EXPECT_EQ(SYSTEM_VIDEO_AUX, s.getSystemVideoSourceType(0));
    EXPECT_EQ(SYSTEM_AUDIO_MIX, s.getSystemAudioSourceType(0));
    EXPECT_EQ(SYSTEM_SD, s.getOutPutVideoFormat(0));
    EXPECT_EQ(-1, s.getSystemOutputType(1));
    EXPECT_FALSE(s.getIsVideoSetupIsSelect());
    EXPECT_EQ(7, s.getLocalTimeHour());
    EXPECT_EQ(11, s.getFreeRunTimeSecond());
    EXPECT_TRUE(s.getPowerControlAuto());
    EXPECT_TRUE(s.getIsUpper());
    EXPECT_EQ(1, s.getLeftRateFront());
    EXPECT_EQ(6, s.getRightRateBack());
    EXPECT_TRUE(s.getIsTitle1On());
    EXPECT_FALSE(s.getIsTitle2On());
    EXPECT_TRUE(s.getIsLogo2On());
    EXPECT_TRUE(s.getIsLocked());
    EXPECT_EQ(L"V2", s.getVersion());
    EXPECT_EQ(L"H2", s.getHardwareVersion());
    EXPECT_TRUE(s.getIsTitle1Selected());
    EXPECT_EQ(3, s.getTitleSelected(TITLE_NO_t(0)));
    EXPECT_TRUE(s.getIsTitleDisplay(TITLE_NO_t(0)));
    EXPECT_TRUE(s.getTitleIsProtected(TITLE_NO_t(0)));
    EXPECT_EQ(4, s.getTitleSelected(TITLE_NO_t(1)));
    EXPECT_EQ(5, s.getEffectSelected());
    EXPECT_EQ(8, s.getEffectFG2InputID());
    EXPECT_EQ(EFFECT_SELECT_FG2, s.getEffectSelectGround());
    EXPECT_EQ(9, s.getLogoSelected(LOGO_NO_t(0)));
    EXPECT_TRUE(s.getLogoIsProtected(LOGO_NO_t(0)));
    EXPECT_TRUE(s.getIsLogoDisplay(LOGO_NO_t(1)));
    EXPECT_EQ(11, s.getAuxSelected());
    EXPECT_EQ(12, s.getTransSelected());
    EXPECT_EQ(21, s.getCamID(2));
    EXPECT_EQ(22, s.getCamSelSnapShot(2));
    EXPECT_EQ(0, s.getCamID(1));
    EXPECT_EQ(13, s.getMediaPlayerID());

    ASSERT_TRUE(datatest::exists(bFile()));
    EXPECT_EQ(0600u, modeOf(bFile()));
    EXPECT_EQ("1", b("misCamera2Selected"));
    EXPECT_EQ("0", b("misCamera1Selected"));
    // The older file is read, never written.
    EXPECT_EQ(std::string::npos, datatest::readFile(oldFile()).find("SystemSetupB"));
}

// One older file per case, read by loadOld into a record that already holds values.
struct OlderCase {
    const char* name;
    std::string body;
    std::function<void(SystemSetup&)> before;
    std::function<void(SystemSetup&)> check;
    int localTimeCalls;
};

void PrintTo(const OlderCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemSetupOlder : public SystemSetupFiles, public testing::WithParamInterface<OlderCase> {};

TEST_P(SystemSetupOlder, Reads) {
    const OlderCase& c = GetParam();
    writeOld(c.body, std::string(c.name).find("Root") != std::string::npos ? "Anything_At_All" : "root");
    SystemSetup s;
    if (c.before)
        c.before(s);
    ASSERT_TRUE(s.loadOld(oldFile()));
    c.check(s);
    EXPECT_EQ(c.localTimeCalls, gLocalTimeCalls);
}

void presetInputs(SystemSetup& s) {
    for (int i = 0; i < 6; ++i) {
        s.setName(i, L"keep" + std::to_wstring(i));
        s.setPortNumber(i, 50 + i);
    }
}

std::string inputData(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "<InputData Name=\"in" + std::to_string(i + 1) + "\" PortNumber=\"" + std::to_string(i) +
               "\" isEmbeddedAudio=\"true\"/>";
    return out;
}

const OlderCase kOlderCases[] = {
    {"AnyRootName", "<BackLight Main=\"7\" Sub=\"8\"/>", nullptr,
     [](SystemSetup& s) {
         EXPECT_EQ(7, s.getMainBackLight());
         EXPECT_EQ(8, s.getSubBackLight());
     },
     0},
    {"OptionsWithACapitalIsNotFound", "<Options><aux selected=\"5\"/><camera1 id=\"3\"/></Options>",
     [](SystemSetup& s) {
         s.setAuxSelected(9);
         s.setCamID(1, 4);
     },
     [](SystemSetup& s) {
         EXPECT_EQ(9, s.getAuxSelected());
         EXPECT_EQ(4, s.getCamID(1));
     },
     0},
    {"OnlyLanguageAndBackLight",
     "<Lauguage InputLanguage=\"INPUT_JAPANESE\" SystemLanguage=\"SYSTEM_CHINESE\"/><BackLight Main=\"3\" "
     "Sub=\"4\"/>",
     [](SystemSetup& s) {
         s.setDateTimeYear(2000);
         s.setArea(L"area");
         s.setHostName(L"h");
         s.setPortNumber(0, 9);
         s.setIsTitle1On(true);
         s.setAuxSelected(7);
         s.setMediaPlayerID(3);
         s.setSystemFormat(SYSTEM_FORMAT_50);
     },
     [](SystemSetup& s) {
         EXPECT_EQ(INPUT_JAPANESE, s.getInputLanguage());
         EXPECT_EQ(SYSTEM_CHINESE, s.getSystemLanguage());
         EXPECT_EQ(3, s.getMainBackLight());
         EXPECT_EQ(4, s.getSubBackLight());
         EXPECT_EQ(0, s.getDateTimeYear());
         EXPECT_EQ(0, s.getDateTimeSecond());
         EXPECT_EQ(L"", s.getArea());
         EXPECT_EQ(L"", s.getVersion());
         EXPECT_EQ(L"h", s.getHostName());
         EXPECT_EQ(9, s.getPortNumber(0));
         EXPECT_EQ(SYSTEM_FORMAT_50, s.getSystemFormat());
         EXPECT_TRUE(s.getIsTitle1On());
         EXPECT_EQ(7, s.getAuxSelected());
         EXPECT_EQ(3, s.getMediaPlayerID());
     },
     0},
    {"VideoSetupWithoutInputReadsNothingOfIt",
     "<VideoSetup><SystemFormat Format=\"SYSTEM_FORMAT_60\"/><Output><OutputData "
     "Type=\"SYSTEM_SDI\"/></Output>"
     "<SystemTimeCode IsSelect=\"true\" LocalHour=\"5\"/></VideoSetup>",
     [](SystemSetup& s) { s.setSystemOutputType(0, SYSTEM_HDMI); },
     [](SystemSetup& s) {
         EXPECT_EQ(-1, s.getSystemFormat());
         EXPECT_EQ(SYSTEM_HDMI, s.getSystemOutputType(0));
         EXPECT_FALSE(s.getIsVideoSetupIsSelect());
         EXPECT_EQ(-1, s.getLocalTimeHour());
     },
     0},
    {"VideoSetupWithoutInputKeepsATimeCodeFollowingLocalTime",
     "<VideoSetup><SystemTimeCode IsSelect=\"false\"/></VideoSetup>",
     [](SystemSetup& s) { s.setIsVideoSetupIsSelect(true); },
     [](SystemSetup& s) { EXPECT_TRUE(s.getIsVideoSetupIsSelect()); }, 1},
    {"InputWithoutInputDataClearsInputOne",
     "<VideoSetup><Input/><SystemFormat Format=\"SYSTEM_FORMAT_50\"/></VideoSetup>",
     [](SystemSetup& s) {
         presetInputs(s);
         s.setCAMUUID(0, 5);
         s.setRemoteControl(0, SYSTEM_VISCA2);
     },
     [](SystemSetup& s) {
         EXPECT_EQ(L"", s.getName(0));
         EXPECT_EQ(0, s.getPortNumber(0));
         EXPECT_EQ(0, s.getCAMUUID(0));
         EXPECT_EQ(-1, s.getConnector(0));
         EXPECT_EQ(-1, s.getVideoFormat(0));
         EXPECT_EQ(-1, s.getEmbeddedAudio(0));
         EXPECT_EQ(-1, s.getRemoteControl(0));
         EXPECT_FALSE(s.getIsEmbeddedAudio(0));
         EXPECT_EQ(L"keep1", s.getName(1));
         EXPECT_TRUE(s.getIsEmbeddedAudio(1));
         EXPECT_EQ(SYSTEM_FORMAT_50, s.getSystemFormat());
     },
     0},
    {"ThreeInputDataFillThreeInputs", "<VideoSetup><Input>" + inputData(3) + "</Input></VideoSetup>",
     presetInputs,
     [](SystemSetup& s) {
         for (int i = 0; i < 3; ++i) {
             EXPECT_EQ(L"in" + std::to_wstring(i + 1), s.getName(i));
             EXPECT_EQ(i, s.getPortNumber(i));
         }
         for (int i = 3; i < 6; ++i) {
             EXPECT_EQ(L"keep" + std::to_wstring(i), s.getName(i));
             EXPECT_EQ(50 + i, s.getPortNumber(i));
         }
     },
     0},
    {"SeventhInputDataIsIgnored", "<VideoSetup><Input>" + inputData(7) + "</Input></VideoSetup>",
     presetInputs,
     [](SystemSetup& s) {
         for (int i = 0; i < 6; ++i)
             EXPECT_EQ(L"in" + std::to_wstring(i + 1), s.getName(i));
     },
     0},
    {"FifthOutputDataIsIgnored",
     "<VideoSetup><Input/><Output><OutputData Type=\"SYSTEM_RGB\"/><OutputData Type=\"SYSTEM_SDIPGM\"/>"
     "<OutputData Type=\"SYSTEM_HDMI\"/><OutputData Type=\"SYSTEM_SDI\" VideoFormat=\"SYSTEM_EDID_9\"/>"
     "<OutputData Type=\"SYSTEM_RGB\" VideoFormat=\"SYSTEM_AUTO\"/></Output></VideoSetup>",
     nullptr,
     [](SystemSetup& s) {
         EXPECT_EQ(SYSTEM_RGB, s.getSystemOutputType(0));
         EXPECT_EQ(SYSTEM_SDIPGM, s.getSystemOutputType(1));
         EXPECT_EQ(SYSTEM_HDMI, s.getSystemOutputType(2));
         EXPECT_EQ(SYSTEM_SDI, s.getSystemOutputType(3));
         EXPECT_EQ(SYSTEM_EDID_9, s.getOutPutVideoFormat(3));
         EXPECT_EQ(-1, s.getOutPutVideoFormat(0));
     },
     0},
    {"EnumerationTextsAreMatchedWhole",
     "<VideoSetup><Input><InputData Connector=\"system_connector_sdi\" VideoFormat=\"SYSTEM_EDID_7\" "
     "EmbeddedAudio=\"SYSTEM_CH_1_2 \" RemoteControl=\"SYSTEM_VISCA8\"/></Input>"
     "<SystemTimeCode IsSelect=\"TRUE\"/></VideoSetup>"
     "<options><effect currentSelect=\"fg1\"/></options>"
     "<Lauguage InputLanguage=\"INPUT_KOREAN\" SystemLanguage=\"English\"/>"
     "<NetWork><IPV4><Mode Type=\"ipv4dhcp\"/></IPV4><IPV6><Mode Type=\"IPV6AUTO\"/></IPV6></NetWork>",
     [](SystemSetup& s) { s.setEffectSelectGround(EFFECT_SELECT_FG2); },
     [](SystemSetup& s) {
         EXPECT_EQ(-1, s.getConnector(0));
         EXPECT_EQ(SYSTEM_EDID_7, s.getVideoFormat(0));
         EXPECT_EQ(-1, s.getEmbeddedAudio(0));
         EXPECT_EQ(-1, s.getRemoteControl(0));
         EXPECT_FALSE(s.getIsVideoSetupIsSelect());
         EXPECT_EQ(EFFECT_SELECT_BG, s.getEffectSelectGround());
         EXPECT_EQ(INPUT_KOREAN, s.getInputLanguage());
         EXPECT_EQ(0, s.getSystemLanguage());
         EXPECT_EQ(0, s.getIPV4Mode());
         EXPECT_EQ(IPV6AUTO, s.getIPV6Mode());
     },
     0},
    {"NumbersCountTheirLeadingDigits",
     "<VideoSetup><Input><InputData PortNumber=\"12ab\" CAMUUID=\"ab\"/></Input></VideoSetup>"
     "<NetWork><IPV6><PrefixLength Length=\"-64\"/></IPV6></NetWork>",
     [](SystemSetup& s) { s.setHostName(L"kept"); },
     [](SystemSetup& s) {
         EXPECT_EQ(12, s.getPortNumber(0));
         EXPECT_EQ(0, s.getCAMUUID(0));
         EXPECT_EQ(-64, s.getPrefixLength());
         EXPECT_EQ(L"kept", s.getHostName()); // no "IPV4": its members keep their values
     },
     0},
    {"LocalMinuteFillsTheMinuteOnly",
     "<VideoSetup><Input/><SystemTimeCode IsSelect=\"true\" LocalHour=\"10\" "
     "LocalMinute=\"30\"/></VideoSetup>"
     "<MediaPlayer><MediaPlayerInfo id=\"2\"/></MediaPlayer>",
     [](SystemSetup& s) { s.setLocalTimeSecond(45); },
     [](SystemSetup& s) {
         EXPECT_TRUE(s.getIsVideoSetupIsSelect());
         EXPECT_EQ(10, s.getLocalTimeHour());
         EXPECT_EQ(30, s.getLocalTimeMinute());
         EXPECT_EQ(0, s.getLocalTimeSecond());
         EXPECT_EQ(0, s.getFreeRunTimeHour());
         EXPECT_EQ(2, s.getMediaPlayerID());
     },
     1},
    {"SelectedOnCameraSevenIsIgnored",
     "<options><camera7 isSelected=\"true\" id=\"17\" selectedSnapshot=\"4\"/></options>",
     [](SystemSetup& s) { s.setCamID(3, 33); },
     [](SystemSetup& s) {
         EXPECT_EQ(17, s.getCamID(7));
         EXPECT_EQ(4, s.getCamSelSnapShot(7));
         EXPECT_EQ(0, s.getCamID(3));
     },
     0},
    {"OtherWithoutAuxKeepsTheAuxSettings", "<Other><PGMPosition isUpper=\"true\"/></Other>",
     [](SystemSetup& s) {
         s.setIsLogo1On(true);
         s.setIsLocked(true);
         s.setLeftRateFront(4);
     },
     [](SystemSetup& s) {
         EXPECT_TRUE(s.getIsUpper());
         EXPECT_FALSE(s.getPowerControlAuto());
         EXPECT_EQ(0, s.getLeftRateFront());
         EXPECT_TRUE(s.getIsLogo1On());
         EXPECT_TRUE(s.getIsLocked());
     },
     0},
    {"ResetsWhatTheOlderFileDoesNotCarry", "<BackLight Main=\"1\"/>",
     [](SystemSetup& s) {
         s.setSystemHdcp(SYSTEM_HDCP_ON);
         s.setIsGUITallyEnable(true);
         s.setGPIFunctionIn(0, 5);
         s.setAutoTracking(1, AUTO_TRACKING_ON);
         s.setSDInputAspect(2, SD_INPUT_ASPECT_16_9_WIDE_ZOOM);
         s.setSDOutputAspect(3, SD_OUTPUT_ASPECT_SQUEEZE);
     },
     [](SystemSetup& s) {
         EXPECT_EQ(SYSTEM_HDCP_OFF, s.getSystemHdcp());
         EXPECT_FALSE(s.getIsGUITallyEnable());
         EXPECT_EQ(0, s.getGPIFunctionIn(0));
         EXPECT_EQ(0, s.getAutoTracking(1));
         EXPECT_EQ(0, s.getSDInputAspect(2));
         EXPECT_EQ(0, s.getSDOutputAspect(3));
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Table, SystemSetupOlder, testing::ValuesIn(kOlderCases),
                         [](const testing::TestParamInfo<OlderCase>& info) { return info.param.name; });

TEST_F(SystemSetupFiles, UnreadableOlderFileLeavesTheRecord) {
    SystemSetup s;
    s.setMainBackLight(12);
    EXPECT_FALSE(s.loadOld(oldFile()));
    writeOld("<BackLight Main=\"3\"");
    EXPECT_FALSE(s.loadOld(oldFile()));
    datatest::writeFile(oldFile(), "<?xml version=\"1.0\"?>\n");
    EXPECT_FALSE(s.loadOld(oldFile()));
    EXPECT_EQ(12, s.getMainBackLight());
}

TEST_F(SystemSetupFiles, WithoutHardwareControlTheTimeCodeRequestIsLogged) {
    SystemSetup::setLocalTimeHook(nullptr);
    writeOld("<VideoSetup><Input/><SystemTimeCode IsSelect=\"true\"/></VideoSetup>");
    LogCapture log;
    SystemSetup s;
    ASSERT_TRUE(s.initialize(oldPath()));
    EXPECT_TRUE(s.getIsVideoSetupIsSelect());
    EXPECT_TRUE(log.contains("not preset to the local time"));
    EXPECT_EQ(0, gLocalTimeCalls);
}

// The live scene state keeps protected layers' selections in the real record and saves it.
struct RealSetupLinks : livetest::FakeLinks {
    SystemSetup* real = nullptr;
    ISystemSetupLayers* getSystemSetup() override { return real; }
};

TEST_F(SystemSetupFiles, LiveSceneStateKeepsProtectedLayersInTheRecord) {
    writeOld("<options><aux selected=\"2\"/></options>");
    SystemSetup setup;
    ASSERT_TRUE(setup.initialize(oldPath()));
    RealSetupLinks links;
    links.real = &setup;
    NextSceneManager next(&links);
    next.selectLogo(KeyDefine::LOGO2, 3);
    next.selectTitle(KeyDefine::TITLE1, 6);
    next.setTitleStatus(KeyDefine::TITLE1, false);
    next.settheLogoIsProtect(KeyDefine::LOGO2, true);
    next.settheTitleIsProtect(KeyDefine::TITLE1, true);
    EXPECT_EQ(3, setup.getLogoSelected(LOGO_NO_t(1)));
    EXPECT_TRUE(setup.getIsLogoDisplay(LOGO_NO_t(1)));
    EXPECT_EQ(6, setup.getTitleSelected(TITLE_NO_t(0)));
    EXPECT_FALSE(setup.getIsTitleDisplay(TITLE_NO_t(0)));
    EXPECT_EQ("3", b("miLogo2Selected"));
    EXPECT_EQ("1", b("misLogo2Display"));
    EXPECT_EQ("6", b("miTitle1Selected"));

    setup.setLogoIsProtected(LOGO_NO_t(1), true);
    next.settheLogoIsProtect(KeyDefine::LOGO2, false);
    EXPECT_EQ(-1, next.getLogoID(KeyDefine::LOGO2));
    setup.setLogoIsProtected(LOGO_NO_t(1), false);
    next.settheLogoIsProtect(KeyDefine::LOGO2, false);
    EXPECT_EQ(3, next.getLogoID(KeyDefine::LOGO2));
}

} // namespace
