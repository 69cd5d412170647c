// The live scene state's stored forms: the B file in both versions and the older "NEXT"/"PGM"
// nodes of CurrentStatus.xml.
#include "CurrentStatus.h"
#include "CurrentStatusListManager.h"
#include "DataTestSupport.h"
#include "NextSceneFakes.h"
#include "NextSceneManager.h"
#include <cmnfw/XMLLoader.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using datatest::xpath;

namespace {

class NextSceneFile : public testing_support::TempRoot {
protected:
    void SetUp() override { fs::create_directories(dir()); }
    fs::path dir() const { return tempRoot.data() / "status"; }
    std::string path(const char* name) const { return (dir() / name).string(); }
    std::string oldPath() const { return path("CurrentStatus.xml"); }
    static std::string header(int version) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE "
               "boost_serialization>\n"
               "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
               "<NextSceneManager class_id=\"0\" tracking_level=\"0\" version=\"" +
               std::to_string(version) + "\">\n";
    }
    static std::string el(const std::string& name, const std::string& value) {
        return "<" + name + ">" + value + "</" + name + ">\n";
    }
    // Makes the older file with its skeleton and default nodes, and the panel status record.
    void makeOldFile() {
        ASSERT_TRUE(status.initialize(fs::path(oldPath()).wstring()));
        links.status = &status;
    }
    std::string node(const std::string& n, const std::string& expr) const {
        return xpath(oldPath(), "string(/root/mainPanel/" + n + "/" + expr + ")");
    }

    CurrentStatusListManager status;
    livetest::FakeLinks links;
};

// Every leaf value of a saved file replaced by a distinct one (bools alternate), so that a round
// trip shows each member going back to its own place.
std::string distinctValues(const std::string& saved) {
    static const std::regex leaf("<([A-Za-z0-9_]+)>([^<]*)</\\1>");
    std::string out;
    int n = 0;
    auto it = std::sregex_iterator(saved.begin(), saved.end(), leaf);
    size_t last = 0;
    for (; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const std::string name = m[1];
        std::string value = m[2];
        const bool isBool =
            (name.size() > 2 && name[0] == 'm' && name[1] == 'b') ||
            (name.size() > 1 && name[0] == 'b' && std::isupper(static_cast<unsigned char>(name[1])));
        ++n;
        if (name == "count" || name == "item_version")
            ;
        else if (isBool)
            value = (n % 2) ? "1" : "0";
        else
            value = std::to_string(100 + n);
        out += saved.substr(last, m.position(0) - last) + "<" + name + ">" + value + "</" + name + ">";
        last = m.position(0) + m.length(0);
    }
    return out + saved.substr(last);
}

std::vector<std::pair<std::string, std::string>> leaves(const std::string& text) {
    static const std::regex leaf("<([A-Za-z0-9_]+)>([^<]*)</\\1>");
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), leaf); it != std::sregex_iterator(); ++it)
        out.emplace_back((*it)[1], (*it)[2]);
    return out;
}

TEST_F(NextSceneFile, BFileRoundTripKeepsEveryStoredMemberInOrder) {
    NextSceneManager a(&links);
    a.setBsxmlPath(path("NextB.xml"));
    ASSERT_TRUE(a.saveBsxml());
    const std::string varied = distinctValues(datatest::readFile(path("NextB.xml")));
    datatest::writeFile(path("In.xml"), varied);
    ASSERT_TRUE(datatest::xmllintAccepts(path("In.xml")));

    NextSceneManager b(&links);
    b.setBsxmlPath(path("In.xml"));
    ASSERT_TRUE(b.loadBsxml());
    b.setBsxmlPath(path("Out.xml"));
    ASSERT_TRUE(b.saveBsxml());
    const auto in = leaves(varied);
    const auto back = leaves(datatest::readFile(path("Out.xml")));
    ASSERT_EQ(in.size(), back.size());
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(in[i].first, back[i].first);
        EXPECT_EQ(std::stod(in[i].second), std::stod(back[i].second)) << in[i].first;
    }

    const std::string out = path("Out.xml");
    EXPECT_EQ("51", xpath(out, "count(/boost_serialization/NextSceneManager/*)"));
    EXPECT_EQ("miISelectedSceneID", xpath(out, "name(/boost_serialization/NextSceneManager/*[1])"));
    EXPECT_EQ("mfTransSpeed", xpath(out, "name(/boost_serialization/NextSceneManager/*[24])"));
    EXPECT_EQ("mSceneItemEffect", xpath(out, "name(/boost_serialization/NextSceneManager/*[last()])"));
    EXPECT_EQ("1", xpath(out, "string(/boost_serialization/NextSceneManager/@version)"));
    EXPECT_EQ("2", xpath(out, "string(//mFGInputArray/elems/count)"));
    EXPECT_EQ("2", xpath(out, "count(//mFGSnapShotInfoArray/elems/item)"));
    // Spot checks that values land in the members their elements name.
    EXPECT_EQ(std::stod(xpath(out, "string(//mflogo2PoxY)")), b.getLogoPosY(KeyDefine::LOGO2));
    EXPECT_EQ(std::stoi(xpath(out, "string(//mFGInputArray/elems/item[2])")), b.getFGInputID(KeyDefine::FG2));
    EXPECT_EQ(xpath(out, "string(//msCamUUID)"), b.getCamUUID());
    EXPECT_EQ(std::stod(xpath(out, "string(//mfTitle2Density)")), b.getTitleDensity(KeyDefine::TITLE2));
}

TEST_F(NextSceneFile, VersionZeroFileMapsTheOlderEffectLayout) {
    std::string body = header(0);
    const char* ids[] = {"miISelectedSceneID", "miISelectedInputID", "miLogo1",  "miLogo2",
                         "miTitle1",           "miTitle2",           "miTheAux", "miTheCameraSs",
                         "miTheEffect",        "miTheTrans"};
    for (int i = 0; i < 10; ++i)
        body += el(ids[i], std::to_string(i + 1));
    body += el("msCamUUID", "1003");
    for (const char* n : {"mflogo1PosX", "mflogo1PosY", "mbisLogo1Display", "mflogo2PosX", "mflogo2PoxY",
                          "mbisLogo2Display", "mftitle1PosX", "mftitle1PosY", "mbisTitle1Display",
                          "mftitle2PosX", "mftitle2PosY", "mbisTitle2Display"})
        body += el(n, "1");
    body += el("mfeffectLeftPosX", "11") + el("mfeffectLeftPosY", "12") + el("mfeffectRightPosX", "13") +
            el("mfeffectRightPosY", "14") + el("mfTransSpeed", "2");
    for (const char* n : {"mbIsLogo1Exist", "mbIsLogo2Exist", "mbIsTitle1Exist", "mbIsTitle2Exist",
                          "mbIsCamSsExist", "mbIsEffectExist", "mbIsTransExist", "mbIsAuxExist"})
        body += el(n, "1");
    body +=
        el("miEffectLeftInput", "1001") + el("miEffectRightInput", "1002") + el("miEffectBGInput", "1003");
    body += el("mfEffectLeftWidth", "21") + el("mfEffectLeftHeight", "22") + el("mfEffectRightWidth", "23") +
            el("mfEffectRightHeight", "24");
    body += el("miEffectBGSs", "31") + el("miEffectLeftSs", "32") + el("miEffectRightSs", "33");
    body += "<mChromakeyAutoArea class_id=\"1\" tracking_level=\"0\" version=\"0\">\n" + el("clientID", "3") +
            el("fCentX", "0.25") + el("fCentY", "0.5") + el("fSize", "2") + "</mChromakeyAutoArea>\n";
    body += el("mColorCancel", "1") + el("mOnlyView", "1") + el("mClip", "41") + el("mGain", "42") +
            el("mHue", "43") + el("mDensity", "44");
    const char* cc[] = {"mCcClip", "mCcGain", "mCcLum", "mCcSat", "mCcHue", "mYbLum", "mYbClip", "mYbGain"};
    for (int i = 0; i < 8; ++i)
        body += el(cc[i], std::to_string(51 + i));
    body += el("mPip1HundleLeft", "-50") + el("mPip1HundleRight", "60") + el("mPip1HundleTop", "61") +
            el("mPip1HundleButtom", "-62") + el("mPip1Size", "33") + el("mPip1HundleX", "7") +
            el("mPip1HundleY", "8") + el("mPip1IsCropOn", "1") + el("mPip1IsSizeOn", "1") +
            el("mPip1ResetType", "1");
    body += el("mPip2HundleLeft", "-70") + el("mPip2HundleRight", "70") + el("mPip2HundleTop", "71") +
            el("mPip2HundleButtom", "-71") + el("mPip2Size", "44") + el("mPip2HundleX", "9") +
            el("mPip2HundleY", "10") + el("mPip2IsCropOn", "1") + el("mPip2IsBorderOn", "1") +
            el("mPip2IsSizeOn", "0") + el("mPip2ResetType", "2");
    body += el("mbIsAuxDisplay", "1") + el("mbIsEffectDisplay", "0") + el("mbIsCamSsDisplay", "1") +
            el("mbIsTransOn", "1") + el("mEffectSize", "3");
    body += el("mPIP1SnapShot", "5") + el("mPIP2SnapShot", "6") + el("mBGSnapShot", "4");
    body +=
        el("mbIsPIP1SnapShotExist", "0") + el("mbIsPIP2SnapShotExist", "1") + el("mbIsBGSnapShotExist", "1");
    body += el("mfTItle1Clip", "81") + el("mfTitle1Gain", "82") + el("mfTitle1Density", "83") +
            el("mfTItle2Clip", "84") + el("mfTitle2Gain", "85") + el("mfTitle2Density", "86");
    body += "</NextSceneManager>\n</boost_serialization>\n";
    datatest::writeFile(path("V0B.xml"), body);
    ASSERT_TRUE(datatest::xmllintAccepts(path("V0B.xml")));

    NextSceneManager s(&links);
    s.setBsxmlPath(path("V0B.xml"));
    ASSERT_TRUE(s.loadBsxml());
    const SceneCommonDefine::tagSceneItemEffect& e = s.getSceneItemEffect();
    EXPECT_EQ(-50.0f, e.fg1.crop.cropParam.fLeft);
    EXPECT_TRUE(e.fg1.crop.bIsOn);
    EXPECT_EQ(33.0f, e.fg1.tform.fSize);
    EXPECT_TRUE(e.fg1.tform.bIsOn);
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_4_3, e.fg1.crop.eResetType);
    EXPECT_EQ(7.0f, e.fg1.tform.posParam.fPosX);
    EXPECT_TRUE(e.fg1.chromakey.bColorCancel);
    EXPECT_TRUE(e.fg1.chromakey.bDisableOthers);
    EXPECT_EQ(44.0f, e.fg1.chromakey.fDensity);
    EXPECT_EQ(51.0f, e.fg1.chromakey.ccParam.fccClip);
    EXPECT_EQ(58.0f, e.fg1.chromakey.ccParam.fybGain);
    EXPECT_EQ(-70.0f, e.fg2.crop.cropParam.fLeft);
    EXPECT_TRUE(e.fg2.border.bIsOn);
    EXPECT_FALSE(e.fg2.tform.bIsOn);
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_NO_CHOICE, e.fg2.crop.eResetType);
    EXPECT_EQ(10.0f, e.fg2.tform.posParam.fPosY);
    EXPECT_EQ(1001, s.getFGInputID(KeyDefine::FG1));
    EXPECT_EQ(1002, s.getFGInputID(KeyDefine::FG2));
    EXPECT_EQ(1003, s.getBGInputID());
    EXPECT_EQ(SceneCommonDefine::TRANSLATION_MIDDLE, s.getTransSpeed());
    EXPECT_EQ(4, s.getBGSnapShotInfo().iID);
    EXPECT_TRUE(s.getBGSnapShotInfo().bIsExist);
    EXPECT_EQ(5, s.getFGSnapShotInfo(KeyDefine::FG1).iID);
    EXPECT_FALSE(s.getFGSnapShotInfo(KeyDefine::FG1).bIsExist);
    EXPECT_TRUE(s.getFGSnapShotInfo(KeyDefine::FG2).bIsExist);
    bool p1, p2, bg;
    s.getFileOnlySnapShotFlags(p1, p2, bg);
    EXPECT_FALSE(p1);
    EXPECT_FALSE(p2);
    EXPECT_FALSE(bg);
    const NextSceneManager::OlderEffectLayout older = s.getOlderEffectLayout();
    EXPECT_EQ(11.0f, older.leftPosX);
    EXPECT_EQ(24.0f, older.rightHeight);
    EXPECT_EQ(31, older.bgSs);
    EXPECT_EQ(33, older.rightSs);
    EXPECT_EQ(SceneCommonDefine::EFFECT_SIZE_SMALL, older.size);
    EXPECT_EQ(86.0f, s.getTitleDensity(KeyDefine::TITLE2));
    EXPECT_TRUE(s.getIsCamSsDisplay());
    EXPECT_FALSE(s.getIsEffectDisplay());

    // Saving writes version 1: the snapshot record and a separate file-only flag of 0.
    s.setBsxmlPath(path("V1B.xml"));
    ASSERT_TRUE(s.saveBsxml());
    EXPECT_EQ("1", xpath(path("V1B.xml"), "string(/boost_serialization/NextSceneManager/@version)"));
    EXPECT_EQ("4", xpath(path("V1B.xml"), "string(//mBGSnapShotInfo/iID)"));
    EXPECT_EQ("1", xpath(path("V1B.xml"), "string(//mBGSnapShotInfo/bIsExist)"));
    EXPECT_EQ("0", xpath(path("V1B.xml"), "string(//mbIsBGSnapShotExist)"));
}

TEST_F(NextSceneFile, FailedReadKeepsWhatWasReadAndConstructorValuesAfter) {
    std::string body = header(1);
    for (int i = 0; i < 10; ++i)
        body += el(i == 0   ? "miISelectedSceneID"
                   : i == 1 ? "miISelectedInputID"
                   : i == 2 ? "miLogo1"
                   : i == 3 ? "miLogo2"
                   : i == 4 ? "miTitle1"
                   : i == 5 ? "miTitle2"
                   : i == 6 ? "miTheAux"
                   : i == 7 ? "miTheCameraSs"
                   : i == 8 ? "miTheEffect"
                            : "miTheTrans",
                   std::to_string(70 + i));
    body += "</NextSceneManager>\n</boost_serialization>\n";
    datatest::writeFile(path("Cut.xml"), body);
    NextSceneManager s(&links);
    s.resetData();
    s.setBsxmlPath(path("Cut.xml"));
    EXPECT_FALSE(s.loadBsxml());
    EXPECT_EQ(70, s.getSelectedSceneID());
    EXPECT_EQ(72, s.getLogoID(KeyDefine::LOGO1));
    EXPECT_EQ(79, s.getTransType());
    EXPECT_EQ(100.0f, s.getTitleDensity(KeyDefine::TITLE1));
    EXPECT_EQ(-1, s.getFGInputID(KeyDefine::FG1));
    EXPECT_EQ(0, s.getBGInputID());

    datatest::writeFile(path("V2.xml"), header(2) + "</NextSceneManager>\n</boost_serialization>\n");
    s.setBsxmlPath(path("V2.xml"));
    EXPECT_FALSE(s.loadBsxml());
}

TEST_F(NextSceneFile, MissingBFilePathIsLoggedAndNothingIsWritten) {
    NextSceneManager s(&links);
    LogCapture log;
    EXPECT_FALSE(s.loadBsxml());
    EXPECT_TRUE(log.contains("loadBsxml 401: mBsxmlPath not set"));
    EXPECT_FALSE(s.saveBsxml());
    EXPECT_TRUE(log.contains("saveBsxml 401: mBsxmlPath not set"));
    EXPECT_EQ(2u, log.size());
}

TEST_F(NextSceneFile, NewFileNodeReadsAsTheDefaults) {
    makeOldFile();
    status.getCurrentStatus()->setTransitionKind(SceneCommonDefine::TRANSITION_RIGHT);
    NextSceneManager pgm(&links);
    ASSERT_TRUE(pgm.initialize(oldPath(), false));
    EXPECT_EQ(oldPath(), pgm.getOldFilePath());
    EXPECT_EQ(-1, pgm.getSelectedSceneID());
    EXPECT_EQ(-1, pgm.getSelectedInputID());
    EXPECT_EQ(-1, pgm.getLogoID(KeyDefine::LOGO2));
    EXPECT_EQ(-1.0f, pgm.getLogoPosX(KeyDefine::LOGO1));
    EXPECT_EQ(1, pgm.getTransType());
    EXPECT_EQ(1, pgm.getTheCameraSs());
    EXPECT_EQ("-1", pgm.getCamUUID());
    EXPECT_EQ(-1.0f, pgm.getTitleClip(KeyDefine::TITLE1));
    EXPECT_EQ(-1.0f, pgm.getTitleDensity(KeyDefine::TITLE2));
    EXPECT_FALSE(pgm.getIsLogoExist(KeyDefine::LOGO1));
    EXPECT_FALSE(pgm.getAuxIsDisplay());
    EXPECT_EQ(SceneCommonDefine::TRANSLATION_RIGHT, pgm.getTransSpeed());
    EXPECT_EQ(SceneCommonDefine::EFFECT_SIZE_MIDDLE, pgm.getOlderEffectLayout().size);
    EXPECT_EQ(-1.0f, pgm.getOlderEffectLayout().leftWidth);
    EXPECT_EQ(0.0f, pgm.getOlderEffectLayout().rightPosY);
    EXPECT_EQ(-1, pgm.getFGInputID(KeyDefine::FG2));
    EXPECT_EQ(-1, pgm.getBGSnapShotInfo().iID);
    const SceneCommonDefine::tagSceneItemEffect& e = pgm.getSceneItemEffect();
    EXPECT_EQ(0.0f, e.fg1.chromakey.fDensity);
    EXPECT_FALSE(e.fg1.tform.bIsOn);
    EXPECT_EQ(0.0f, e.fg2.tform.fSize);
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_FULL, e.fg1.crop.eResetType);

    NextSceneManager missing(&links);
    EXPECT_FALSE(missing.initialize(path("None.xml"), true));
    EXPECT_EQ(path("None.xml"), missing.getOldFilePath());
}

TEST_F(NextSceneFile, SavedNodeCarriesTheRecordWithTheOlderNamesAndForms) {
    makeOldFile();
    NextSceneManager next(&links);
    ASSERT_TRUE(next.initialize(oldPath(), true));
    next.setBsxmlPath(path("NextB.xml"));
    next.copyLogoProperty(KeyDefine::LOGO1, 0.1f, -2.5f);
    next.setTransSpeed(SceneCommonDefine::TRANSLATION_MIDDLE);
    next.setTransType(3);
    SceneCommonDefine::tagFGProp prop;
    prop.eFGNo = KeyDefine::FG2;
    prop.ePropID = KeyDefine::AN_CROP_BOTTOM;
    prop.fValue = -12.5f;
    next.changeFGProp(prop);
    SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t cc;
    cc.fybGain = 9.0f;
    next.changeChromakeyCcParam(cc);
    ASSERT_TRUE(next.save(true));
    ASSERT_TRUE(datatest::xmllintAccepts(oldPath()));
    EXPECT_EQ(0600u, [&] {
        struct stat st;
        stat(oldPath().c_str(), &st);
        return st.st_mode & 07777;
    }());

    EXPECT_EQ("0.100000001", node("NEXT", "logo1/@posX"));
    EXPECT_EQ("-2.5", node("NEXT", "logo1/@posY"));
    EXPECT_EQ("2", node("NEXT", "trans/@speed"));
    EXPECT_EQ("true", node("NEXT", "trans/@enable"));
    EXPECT_EQ("-12.5", node("NEXT", "effect/PIP2/@hundleButtom"));
    EXPECT_EQ("9", node("NEXT", "effect/PIP1/@ybGain"));
    EXPECT_EQ("34", xpath(oldPath(), "count(/root/mainPanel/NEXT/effect/PIP1/@*)"));
    EXPECT_EQ("18", xpath(oldPath(), "count(/root/mainPanel/NEXT/effect/PIP2/@*)"));
    EXPECT_EQ("ColorPickerBoxSize", xpath(oldPath(), "name(/root/mainPanel/NEXT/effect/PIP1/@*[8])"));
    EXPECT_EQ("hundleY", xpath(oldPath(), "name(/root/mainPanel/NEXT/effect/PIP1/@*[last()])"));
    EXPECT_EQ("isBorderOn", xpath(oldPath(), "name(/root/mainPanel/NEXT/effect/PIP2/@*[9])"));
    EXPECT_EQ("0", xpath(oldPath(), "count(/root/mainPanel/NEXT/effect/PIP2/@isColorCancel)"));
    // The other node and the rest of the file stay as they were.
    EXPECT_EQ("7", xpath(oldPath(), "count(/root/mainPanel/PGM/effect/PIP1/@*)"));
    EXPECT_EQ("1", xpath(oldPath(), "count(/root/camera/cameraInfo)"));

    NextSceneManager back(&links);
    ASSERT_TRUE(back.initialize(oldPath(), true));
    EXPECT_EQ(0.1f, back.getLogoPosX(KeyDefine::LOGO1));
    EXPECT_EQ(3, back.getTransType());
    EXPECT_EQ(-12.5f, back.getSceneItemEffect().fg2.crop.cropParam.fBottom);
    EXPECT_EQ(9.0f, back.getSceneItemEffect().fg1.chromakey.ccParam.fybGain);
    // The speed comes from the panel status record, never from the node.
    EXPECT_EQ(SceneCommonDefine::TRANSLATION_LEFT, back.getTransSpeed());
}

TEST_F(NextSceneFile, ValueFormsOutsideTheirTablesReadAsZero) {
    makeOldFile();
    XMLLoader x;
    ASSERT_TRUE(x.load(oldPath()));
    x.selectRootNode();
    ASSERT_TRUE(x.selectNode("mainPanel") && x.selectNode("PGM"));
    x.setAttribute("effect", "size", "UNKNOW");
    x.setAttribute("logo1", "isDisplay", "True");
    x.setAttribute("aux", "isDisplay", "1");
    x.setAttribute("title1", "isExist", "true");
    ASSERT_TRUE(x.selectNode("effect"));
    x.setAttribute("PIP1", "reset", "Full");
    x.setAttribute("PIP2", "reset", "no_choice");
    ASSERT_TRUE(x.save(oldPath()));
    NextSceneManager s(&links);
    ASSERT_TRUE(s.initialize(oldPath(), false));
    EXPECT_EQ(SceneCommonDefine::EFFECT_SIZE_NONE, s.getOlderEffectLayout().size);
    EXPECT_FALSE(s.getIsLogoDisplay(KeyDefine::LOGO1));
    EXPECT_FALSE(s.getAuxIsDisplay());
    EXPECT_TRUE(s.getIsTitleExist(KeyDefine::TITLE1));
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_NO_CHOICE, s.getSceneItemEffect().fg2.crop.eResetType);
}

TEST_F(NextSceneFile, NodeWithoutCamOrEffectChildren) {
    makeOldFile();
    XMLLoader x;
    ASSERT_TRUE(x.load(oldPath()));
    x.deleteNode("cam");
    ASSERT_TRUE(x.save(oldPath()));
    NextSceneManager s(&links);
    ASSERT_TRUE(s.initialize(oldPath(), true));
    EXPECT_EQ(0, s.getTheCameraSs());
    EXPECT_EQ("", s.getCamUUID());
    s.setBsxmlPath(path("NextB.xml"));
    s.setSelectedInputID(1004);
    EXPECT_TRUE(s.saveXML(oldPath(), "NEXT"));
    EXPECT_EQ("1004", node("NEXT", "input/@id"));
    EXPECT_EQ("0", xpath(oldPath(), "count(//cam)"));

    // Without "effect" the key members keep their values when read.
    ASSERT_TRUE(x.load(oldPath()));
    x.deleteNode("effect");
    ASSERT_TRUE(x.save(oldPath()));
    SceneCommonDefine::tagFGProp prop;
    prop.ePropID = KeyDefine::AN_CROP_LEFT;
    prop.fValue = -33.0f;
    s.changeFGProp(prop);
    ASSERT_TRUE(s.initialize(oldPath(), true));
    EXPECT_EQ(-33.0f, s.getSceneItemEffect().fg1.crop.cropParam.fLeft);
    EXPECT_EQ(1004, s.getSelectedInputID());
}

// Start-up as the data registry runs it: NEXT from NextB.xml, else from the "NEXT" node of the
// older file whose skeleton the panel status store made; every save keeps both current.
TEST_F(NextSceneFile, NextSurvivesARestartThroughEitherFile) {
    makeOldFile();
    auto start = [&](NextSceneManager& next) {
        next.setBsxmlPath(path("NextB.xml"));
        return next.loadBsxml() || next.initialize(oldPath(), true);
    };
    {
        NextSceneManager next(&links);
        ASSERT_TRUE(start(next));
        EXPECT_EQ(-1, next.getSelectedInputID());
        next.setSelectedInputID(1006);
        next.selectAux(4);
        ASSERT_TRUE(next.save(true));
    }
    {
        NextSceneManager next(&links);
        ASSERT_TRUE(start(next));
        EXPECT_EQ(1006, next.getSelectedInputID());
        EXPECT_EQ(4, next.getAuxID());
        // Read from the B file, the state has no older file to keep current.
        EXPECT_EQ("", next.getOldFilePath());
    }
    fs::remove(path("NextB.xml"));
    NextSceneManager next(&links);
    ASSERT_TRUE(start(next));
    EXPECT_EQ(1006, next.getSelectedInputID());
    EXPECT_EQ(4, next.getAuxID());
    EXPECT_TRUE(next.getAuxIsExist());
}

TEST_F(NextSceneFile, SaveReportsEachFailedWrite) {
    makeOldFile();
    // PGM read from nowhere: only its B file can be written.
    NextSceneManager pgm(&links);
    pgm.setBsxmlPath(path("PgmB.xml"));
    EXPECT_FALSE(pgm.save(false));
    EXPECT_TRUE(fs::exists(path("PgmB.xml")));

    // NEXT with no B-file path: the node is written, the result is still false.
    NextSceneManager next(&links);
    ASSERT_TRUE(next.initialize(oldPath(), true));
    next.setSelectedInputID(1005);
    EXPECT_FALSE(next.save(true));
    EXPECT_EQ("1005", node("NEXT", "input/@id"));

    // A folder that went away: nothing is written, false.
    next.setBsxmlPath(path("NextB.xml"));
    fs::rename(dir(), tempRoot.data() / "gone");
    EXPECT_FALSE(next.save(true));
    EXPECT_FALSE(fs::exists(path("NextB.xml")));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Operations against in-memory lists

namespace {

using KeyDefine::FG1;
using KeyDefine::FG2;
using KeyDefine::LOGO1;
using KeyDefine::LOGO2;
using KeyDefine::TITLE1;
using KeyDefine::TITLE2;

class NextSceneState : public testing_support::TempRoot {
protected:
    void SetUp() override {
        base = tempRoot.data() / "lib";
        links.paths.base = base.wstring();
        fs::create_directories(base / "images");
        fs::create_directories(base / "logos");
    }
    // A title picture of the title-image library whose middle picture exists (or not).
    void titleImage(livetest::FakeLinks& l, const std::wstring& path, bool fileThere, float clip = 0,
                    float gain = 0, float density = 100) {
        livetest::FakeTitleEntry& e = l.images.entries[path];
        e.middle = L"mid_" + path;
        e.clip = clip;
        e.gain = gain;
        e.density = density;
        if (fileThere)
            datatest::writeFile((base / "images" / ("mid_" + fs::path(path).string())).string(), "x");
    }
    void logoFile(livetest::FakeLinks& l, const std::wstring& path, bool fileThere) {
        l.logoLibrary.entries[path].middle = L"m_" + path;
        if (fileThere)
            datatest::writeFile((base / "logos" / ("m_" + fs::path(path).string())).string(), "x");
    }

    fs::path base;
    livetest::FakeLinks links;
};

struct SelectCase {
    const char* what;
    bool protectedLayer;
    int id;
    int layerId;
    bool layerExist;
    bool layerDisplay;
    int setupSel;
};

TEST_F(NextSceneState, SelectTitleAndLogoTable) {
    const SelectCase cases[] = {
        {"unprotected id", false, 4, 4, true, true, 4},
        {"unprotected negative", false, -5, -1, false, true, -1},
        {"protected id", true, 4, 9, true, false, 4},
        {"protected negative", true, -5, 9, true, false, -5},
    };
    for (const SelectCase& c : cases) {
        for (int layer = 0; layer < 2; ++layer) {
            livetest::FakeLinks l;
            NextSceneManager s(&l);
            const auto tno = static_cast<KeyDefine::TITLE_NO_t>(layer);
            const auto lno = static_cast<KeyDefine::LOGO_NO_t>(layer);
            // The layer shows item 9, keyed off.
            s.selectTitle(tno, 9);
            s.selectLogo(lno, 9);
            s.setTitleStatus(tno, false);
            s.setLogoStatus(lno, false);
            l.setup.titleProt[layer] = l.setup.logoProt[layer] = c.protectedLayer;
            l.setup.titleDisp[layer] = l.setup.logoDisp[layer] = false;
            const int saves = l.setup.saves;
            EXPECT_TRUE(s.selectTitle(tno, c.id));
            EXPECT_TRUE(s.selectLogo(lno, c.id));
            EXPECT_EQ(c.layerId, s.getTitleID(tno)) << c.what;
            EXPECT_EQ(c.layerExist, s.getIsTitleExist(tno)) << c.what;
            EXPECT_EQ(c.layerDisplay, s.getIsTitleDisplay(tno)) << c.what;
            EXPECT_EQ(c.layerId, s.getLogoID(lno)) << c.what;
            EXPECT_EQ(c.layerExist, s.getIsLogoExist(lno)) << c.what;
            EXPECT_EQ(c.layerDisplay, s.getIsLogoDisplay(lno)) << c.what;
            EXPECT_EQ(c.setupSel, l.setup.titleSel[layer]) << c.what;
            EXPECT_EQ(c.setupSel, l.setup.logoSel[layer]) << c.what;
            EXPECT_TRUE(l.setup.titleDisp[layer]) << c.what;
            EXPECT_TRUE(l.setup.logoDisp[layer]) << c.what;
            EXPECT_EQ(saves + 2, l.setup.saves) << c.what;
            // The other layer is untouched.
            EXPECT_EQ(0, s.getTitleID(static_cast<KeyDefine::TITLE_NO_t>(1 - layer)));
        }
    }
    NextSceneManager none(nullptr);
    EXPECT_TRUE(none.selectTitle(TITLE1, 3));
    EXPECT_EQ(0, none.getTitleID(TITLE1));
}

TEST_F(NextSceneState, ProtectAndUnprotectKeepTheSelectionInTheSystemSetup) {
    NextSceneManager s(&links);
    s.selectLogo(LOGO2, 3);
    s.selectTitle(TITLE1, 6);
    s.setTitleStatus(TITLE1, false);
    s.settheLogoIsProtect(LOGO2, true);
    s.settheTitleIsProtect(TITLE1, true);
    EXPECT_EQ(-1, s.getLogoID(LOGO2));
    EXPECT_FALSE(s.getIsLogoExist(LOGO2));
    EXPECT_FALSE(s.getIsLogoDisplay(LOGO2));
    EXPECT_EQ(3, links.setup.logoSel[1]);
    EXPECT_TRUE(links.setup.logoDisp[1]);
    EXPECT_EQ(6, links.setup.titleSel[0]);
    EXPECT_FALSE(links.setup.titleDisp[0]);

    // Still protected in the system setup: unprotect does nothing.
    links.setup.logoProt[1] = true;
    s.settheLogoIsProtect(LOGO2, false);
    EXPECT_EQ(-1, s.getLogoID(LOGO2));

    links.setup.logoProt[1] = false;
    s.settheLogoIsProtect(LOGO2, false);
    EXPECT_EQ(3, s.getLogoID(LOGO2));
    EXPECT_TRUE(s.getIsLogoExist(LOGO2));
    EXPECT_TRUE(s.getIsLogoDisplay(LOGO2));
    s.settheTitleIsProtect(TITLE1, false);
    EXPECT_EQ(6, s.getTitleID(TITLE1));
    EXPECT_FALSE(s.getIsTitleDisplay(TITLE1));

    // A held selection of 0 names no item: the layer is cleared.
    s.selectTitle(TITLE2, 5);
    links.setup.titleSel[1] = 0;
    s.settheTitleIsProtect(TITLE2, false);
    EXPECT_EQ(-1, s.getTitleID(TITLE2));
    EXPECT_FALSE(s.getIsTitleExist(TITLE2));
    EXPECT_FALSE(s.getIsTitleDisplay(TITLE2));
}

TEST_F(NextSceneState, DeletesRemovesAndSnapshots) {
    NextSceneManager s(&links);
    s.setFGSnapShot(FG2, 4);
    s.setBGSnapShot(5);
    EXPECT_FALSE(s.deleteCameraSsFG(static_cast<KeyDefine::FG_NO_t>(2)));
    EXPECT_EQ(-1, s.getTheCameraSs());
    EXPECT_FALSE(s.getIsCamSsExist());
    EXPECT_EQ(-1, s.getLastSs());
    EXPECT_EQ(4, s.getFGSnapShotInfo(FG2).iID);
    EXPECT_TRUE(s.deleteCameraSsFG(FG2));
    EXPECT_EQ(-1, s.getFGSnapShotInfo(FG2).iID);
    EXPECT_FALSE(s.getFGSnapShotInfo(FG2).bIsExist);
    EXPECT_TRUE(s.deleteCameraSs());
    EXPECT_EQ(-1, s.getBGSnapShotInfo().iID);
    EXPECT_EQ(-1, s.getFGInputID(static_cast<KeyDefine::FG_NO_t>(5)));

    s.selectLogo(LOGO1, 7);
    s.removeLogo1(8);
    EXPECT_TRUE(s.getIsLogoExist(LOGO1));
    s.removeLogo1(7);
    EXPECT_FALSE(s.getIsLogoExist(LOGO1));
    EXPECT_EQ(7, s.getLogoID(LOGO1));
    s.selectTitle(TITLE1, 7);
    s.removeTitle1(7);
    EXPECT_EQ(-1, s.getTitleID(TITLE1));
    EXPECT_FALSE(s.getIsTitleExist(TITLE1));
    s.selectAux(2);
    s.deleteAux();
    EXPECT_EQ(-1, s.getAuxID());
    EXPECT_TRUE(s.getAuxIsDisplay());
    s.setSelectedInputID(1003);
    s.removeInput(1003);
    EXPECT_EQ(-1, s.getSelectedInputID());
}

TEST_F(NextSceneState, LastSnapshotFollowsASourceUsedTwice) {
    links.inputs.put(1001);
    links.inputs.put(1002);
    links.inputs.put(1003);
    NextSceneManager s(&links);
    s.selectInput(1001);
    s.selectEffectFGInput(FG1, 1002);
    s.selectEffectFGInput(FG2, 1003);
    s.setBGSnapShot(7);
    EXPECT_EQ(-1, s.getLastSs());
    EXPECT_EQ(7, s.getBGSnapShotInfo().iID);
    EXPECT_TRUE(s.getBGSnapShotInfo().bIsExist);
    s.selectEffectFGInput(FG2, 1001);
    s.setBGSnapShot(7);
    EXPECT_EQ(7, s.getLastSs());
    s.setFGSnapShot(FG1, 9);
    EXPECT_EQ(7, s.getLastSs());
    s.setFGSnapShot(FG2, 8);
    EXPECT_EQ(8, s.getLastSs());
    EXPECT_EQ(-1, s.getTheCameraSs() == 0 ? -1 : s.getTheCameraSs());
}

TEST_F(NextSceneState, TakeCopiesTheNamedFieldsAndLayersFromTheSystemSetup) {
    links.inputs.put(1001);
    links.inputs.put(1002);
    links.patterns.put(3);
    NextSceneManager next(&links);
    NextSceneManager pgm(&links);
    pgm.setTransType(2);
    pgm.setFGSnapShot(FG1, 1);
    pgm.deleteCameraSs();
    pgm.setBGSnapShot(3);
    const int pgmCamSs = pgm.getTheCameraSs();

    next.selectInput(1001);
    next.selectEffectFGInput(FG2, 1002);
    next.selectEffect(3);
    next.setBGSnapShot(6);
    next.setFGSnapShot(FG2, 5);
    next.setTransSpeed(SceneCommonDefine::TRANSLATION_RIGHT);
    next.setTransType(4);
    next.selectAux(12);
    next.setAuxStatus(false);
    next.copyLogoProperty(LOGO2, 3.5f, 4.5f);
    next.selectLogo(LOGO1, 8);
    next.selectTitle(TITLE2, 6);
    next.setCameraSsOn(true);
    // The system setup holds what the layers show on air.
    links.setup.logoSel[0] = 2;
    links.setup.logoDisp[0] = false;
    links.setup.logoSel[1] = -1;
    links.setup.titleSel[1] = 11;
    links.setup.titleDisp[1] = true;

    pgm.copyData(&next);
    EXPECT_EQ(1001, pgm.getBGInputID());
    EXPECT_EQ(6, pgm.getBGSnapShotInfo().iID);
    EXPECT_EQ(2, pgm.getLogoID(LOGO1));
    EXPECT_TRUE(pgm.getIsLogoExist(LOGO1));
    EXPECT_FALSE(pgm.getIsLogoDisplay(LOGO1));
    EXPECT_EQ(-1, pgm.getLogoID(LOGO2));
    EXPECT_FALSE(pgm.getIsLogoExist(LOGO2));
    EXPECT_EQ(3.5f, pgm.getLogoPosX(LOGO2));
    EXPECT_EQ(4.5f, pgm.getLogoPosY(LOGO2));
    EXPECT_EQ(3, pgm.getEffectID());
    EXPECT_TRUE(pgm.getIsEffectExist());
    EXPECT_EQ(1002, pgm.getFGInputID(FG2));
    EXPECT_EQ(5, pgm.getFGSnapShotInfo(FG2).iID);
    EXPECT_EQ(1001, pgm.getSelectedInputID());
    EXPECT_EQ(SceneCommonDefine::TRANSLATION_RIGHT, pgm.getTransSpeed());
    EXPECT_EQ(11, pgm.getTitleID(TITLE2));
    EXPECT_TRUE(pgm.getIsTitleDisplay(TITLE2));
    EXPECT_EQ(12, pgm.getAuxID());
    EXPECT_TRUE(pgm.getAuxIsExist());
    EXPECT_FALSE(pgm.getAuxIsDisplay());
    EXPECT_EQ(3, pgm.getSceneItemEffect().iID);
    // Not part of a take.
    EXPECT_EQ(2, pgm.getTransType());
    EXPECT_EQ(pgmCamSs, pgm.getTheCameraSs());
    EXPECT_FALSE(pgm.getIsCamSsDisplay());
}

TEST_F(NextSceneState, ResetKeepsTheDefaultTitleDensitiesAndTheSelectedInput) {
    NextSceneManager s(&links);
    s.setSelectedInputID(1004);
    s.copyEmbeddedAudio(true);
    s.copyTitleProperty(TITLE1, KeyDefine::TitleInfo_t{1, 2, 30});
    s.selectAux(3);
    s.resetData();
    EXPECT_EQ(100.0f, s.getTitleDensity(TITLE1));
    EXPECT_EQ(100.0f, s.getTitleDensity(TITLE2));
    EXPECT_EQ(0.0f, s.getTitleClip(TITLE1));
    EXPECT_EQ(1004, s.getSelectedInputID());
    EXPECT_TRUE(s.getEmbeddedAudio());
    EXPECT_EQ(1, s.getTransType());
    EXPECT_EQ(-1, s.getAuxID());
    EXPECT_FALSE(s.getAuxIsDisplay());
    EXPECT_EQ(-1, s.getBGInputID());
    const SceneCommonDefine::tagSceneItemEffect& e = s.getSceneItemEffect();
    EXPECT_EQ(-1, e.iID);
    EXPECT_EQ(-100.0f, e.fg2.crop.cropParam.fLeft);
    EXPECT_EQ(-100.0f, e.fg1.crop.cropParam.fBottom);
    EXPECT_TRUE(e.fg1.tform.bIsOn);
    EXPECT_EQ(100.0f, e.fg2.tform.fSize);
    EXPECT_EQ(KeyDefine::FG2, e.fg2.fgNo);
}

TEST_F(NextSceneState, SetAuxByMiscAndPlainSetters) {
    NextSceneManager s(&links);
    s.setAuxByMisc(-3, false);
    EXPECT_EQ(-1, s.getAuxID());
    EXPECT_FALSE(s.getAuxIsExist());
    EXPECT_TRUE(s.getAuxIsDisplay());
    EXPECT_EQ(-1, links.setup.aux);
    s.setAuxByMisc(6, false);
    EXPECT_EQ(6, s.getAuxID());
    EXPECT_TRUE(s.getAuxIsExist());
    EXPECT_FALSE(s.getAuxIsDisplay());
    EXPECT_EQ(6, links.setup.aux);
    EXPECT_EQ(2, links.setup.saves);
    EXPECT_TRUE(s.setTransType(9));
    EXPECT_TRUE(s.getIsTransExist());
    EXPECT_TRUE(s.getIsTransOn());
    EXPECT_TRUE(s.deleteTrans());
    EXPECT_EQ(-1, s.getTransType());
}

// ---- live state from a project scene ----

class SceneSelect : public NextSceneState {
protected:
    void SetUp() override {
        NextSceneState::SetUp();
        scene = arrange(links);
    }
    // The project of the scene tests: inputs, AUX, a pattern, titles, logos with their files, and
    // scene 101 using them all.
    ProjectScene* arrange(livetest::FakeLinks& links) {
        links.paths.base = base.wstring();
        links.inputs.put(1001);
        links.inputs.put(1002);
        links.auxes.put(21);
        links.patterns.put(5, (base / "EffectPattern_05B.xml").string());
        links.titles[0].put(31, 2, L"t1.png");
        titleImage(links, L"t1.png", true, 10, 20, 30);
        links.titles[1].put(32, 1);
        links.logos[0].put(41, L"l1.png", 1.5f, 2.5f);
        logoFile(links, L"l1.png", true);
        links.logos[1].put(42, L"l2.png", 3.5f, 4.5f);
        logoFile(links, L"l2.png", true);
        ProjectScene* scene = links.scenes.put(101);
        scene->setInput(1001);
        scene->setEffectFGInput(FG1, 1002);
        scene->setEffectFGInput(FG2, 1009);
        scene->setEffect(5);
        scene->setIsEffectExist(true);
        scene->setIsEffectDisplay(true);
        scene->setAux(21);
        scene->setIsAuxExist(true);
        scene->setIsAuxDisplay(true);
        scene->setTitle(TITLE1, 31);
        scene->setIsTitleExist(TITLE1, true);
        scene->setIsTitleDisplay(TITLE1, true);
        scene->setTitle(TITLE2, 32);
        scene->setIsTitleExist(TITLE2, true);
        scene->setIsTitleDisplay(TITLE2, true);
        scene->setLogo(LOGO1, 41);
        scene->setIsLogoExist(LOGO1, true);
        scene->setIsLogoDisplay(LOGO1, true);
        scene->setLogo(LOGO2, 42);
        scene->setIsLogoExist(LOGO2, true);
        scene->setIsLogoDisplay(LOGO2, true);
        scene->setTrans(3);
        scene->setBGSnapShot(8);
        scene->setFGSnapShot(FG2, 9);
        scene->setIsFGSnapShotExist(FG2, true);
        SceneCommonDefine::tagSceneItemEffect e;
        e.iID = 5;
        e.fg1.crop.cropParam.fLeft = -42.0f;
        scene->setSceneItemEffect(e);
        return scene;
    }
    ProjectScene* scene = nullptr;
};

TEST_F(SceneSelect, SceneIsTakenWithEveryCheckAndThePatternTakesItsKeySettings) {
    NextSceneManager s(&links);
    ASSERT_TRUE(s.selectScene(101));
    EXPECT_EQ(101, s.getSelectedSceneID());
    EXPECT_EQ(1001, s.getSelectedInputID());
    EXPECT_EQ(1001, s.getBGInputID());
    EXPECT_EQ(1002, s.getFGInputID(FG1));
    EXPECT_EQ(-1, s.getFGInputID(FG2));
    EXPECT_EQ(5, s.getEffectID());
    EXPECT_EQ(21, s.getAuxID());
    EXPECT_EQ(21, links.setup.aux);
    EXPECT_EQ(31, s.getTitleID(TITLE1));
    EXPECT_TRUE(s.getIsTitleDisplay(TITLE1));
    EXPECT_EQ(10.0f, s.getTitleClip(TITLE1));
    EXPECT_EQ(30.0f, s.getTitleDensity(TITLE1));
    // A title of kind input always passes the check and keys with 0, 0, 100.
    EXPECT_TRUE(s.getIsTitleExist(TITLE2));
    EXPECT_EQ(0.0f, s.getTitleGain(TITLE2));
    EXPECT_EQ(100.0f, s.getTitleDensity(TITLE2));
    EXPECT_EQ(1.5f, s.getLogoPosX(LOGO1));
    EXPECT_EQ(4.5f, s.getLogoPosY(LOGO2));
    EXPECT_EQ("1001", s.getCamUUID());
    EXPECT_EQ(8, s.getTheCameraSs());
    EXPECT_EQ(3, s.getTransType());
    EXPECT_EQ(9, s.getFGSnapShotInfo(FG2).iID);
    EXPECT_EQ(41, links.setup.logoSel[0]);
    EXPECT_EQ(-42.0f, links.patterns.getEffect(5)->getSceneItemEffect().fg1.crop.cropParam.fLeft);
    EXPECT_TRUE(fs::exists(base / "EffectPattern_05B.xml"));
}

TEST_F(SceneSelect, MissingItemsAndLayerRules) {
    struct Case {
        const char* what;
        std::function<void(livetest::FakeLinks&, ProjectScene&, fs::path&)> arrange;
        std::function<void(const NextSceneManager&, livetest::FakeLinks&)> check;
        bool result;
    };
    const Case cases[] = {
        {"deleted title picture file",
         [](livetest::FakeLinks&, ProjectScene&, fs::path& base) {
             fs::remove(base / "images" / "mid_t1.png");
         },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(31, s.getTitleID(TITLE1));
             EXPECT_TRUE(s.getIsTitleExist(TITLE1));
             EXPECT_FALSE(s.getIsTitleDisplay(TITLE1));
             EXPECT_EQ(31, l.setup.titleSel[0]);
             EXPECT_FALSE(l.setup.titleDisp[0]);
         },
         true},
        {"no title", [](livetest::FakeLinks&, ProjectScene& sc, fs::path&) { sc.setTitle(TITLE1, -1); },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(-1, s.getTitleID(TITLE1));
             EXPECT_FALSE(s.getIsTitleExist(TITLE1));
             EXPECT_TRUE(s.getIsTitleDisplay(TITLE1));
             EXPECT_EQ(-1, l.setup.titleSel[0]);
             EXPECT_TRUE(l.setup.titleDisp[0]);
         },
         true},
        {"protected logo 1",
         [](livetest::FakeLinks& l, ProjectScene&, fs::path&) {
             l.setup.logoProt[0] = true;
             l.setup.logoSel[0] = 77;
         },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(0, s.getLogoID(LOGO1));
             EXPECT_EQ(77, l.setup.logoSel[0]);
             EXPECT_EQ(42, s.getLogoID(LOGO2));
         },
         true},
        {"locked AUX",
         [](livetest::FakeLinks& l, ProjectScene&, fs::path&) {
             l.setup.locked = true;
             l.setup.aux = 5;
         },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(0, s.getAuxID());
             EXPECT_EQ(5, l.setup.aux);
         },
         true},
        {"AUX not in the list", [](livetest::FakeLinks&, ProjectScene& sc, fs::path&) { sc.setAux(29); },
         [](const NextSceneManager& s, livetest::FakeLinks&) {
             EXPECT_EQ(29, s.getAuxID());
             EXPECT_TRUE(s.getAuxIsExist());
             EXPECT_FALSE(s.getAuxIsDisplay());
         },
         true},
        {"effect without pattern", [](livetest::FakeLinks&, ProjectScene& sc, fs::path&) { sc.setEffect(9); },
         [](const NextSceneManager& s, livetest::FakeLinks&) {
             EXPECT_EQ(-1, s.getEffectID());
             EXPECT_FALSE(s.getIsEffectExist());
             EXPECT_EQ(-1, s.getFGSnapShotInfo(FG2).iID);
             EXPECT_FALSE(s.getFGSnapShotInfo(FG1).bIsExist);
             EXPECT_EQ(-1, s.getSceneItemEffect().iID);
             EXPECT_EQ(1001, s.getSelectedInputID());
             EXPECT_EQ(31, s.getTitleID(TITLE1));
         },
         false},
        {"logo 1 entry missing",
         [](livetest::FakeLinks& l, ProjectScene&, fs::path&) {
             delete l.logos[0].logos[41];
             l.logos[0].logos.erase(41);
         },
         [](const NextSceneManager& s, livetest::FakeLinks&) {
             EXPECT_EQ(0.0f, s.getLogoPosX(LOGO1));
             EXPECT_EQ(0.0f, s.getLogoPosX(LOGO2));
             EXPECT_FALSE(s.getIsLogoDisplay(LOGO1));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        livetest::FakeLinks l;
        ProjectScene* sc = arrange(l);
        c.arrange(l, *sc, base);
        NextSceneManager s(&l);
        EXPECT_EQ(c.result, s.selectScene(101));
        c.check(s, l);
    }
    NextSceneManager s(&links);
    EXPECT_FALSE(s.selectScene(555));
    EXPECT_EQ(555, s.getSelectedSceneID());
    NextSceneManager none(nullptr);
    EXPECT_FALSE(none.selectScene(101));
}

TEST_F(SceneSelect, SingleSourcesAndWritingTheStateIntoAScene) {
    NextSceneManager s(&links);
    EXPECT_FALSE(s.selectEffectFGInput(static_cast<KeyDefine::FG_NO_t>(2), 1001));
    EXPECT_EQ(-1, s.getFGInputID(FG1));
    EXPECT_TRUE(s.selectInput(1234));
    EXPECT_EQ(-1, s.getSelectedInputID());
    EXPECT_EQ(-1, s.getBGInputID());
    EXPECT_TRUE(s.selectEffectBGInput(1002));
    EXPECT_EQ(1002, s.getSelectedInputID());
    EXPECT_FALSE(s.selectEffect(9));
    EXPECT_EQ(9, s.getEffectID());
    EXPECT_TRUE(s.getIsEffectExist());
    EXPECT_TRUE(s.selectEffect(5));
    EXPECT_EQ(5, s.getSceneItemEffect().iID);

    ASSERT_TRUE(s.selectScene(101));
    links.setup.titleProt[1] = true;
    links.setup.titleSel[1] = -1;
    links.setup.titleDisp[1] = true;
    SceneCommonDefine::tagAutoTrackDisableOthers track{3, true, 2};
    s.setAutoTrackDisableOthers(track);
    ProjectScene out;
    out.setID(7);
    out.setName(L"keep");
    ASSERT_TRUE(s.setCurrentScene(out));
    EXPECT_EQ(7, out.getID());
    EXPECT_EQ(L"keep", out.getName());
    EXPECT_EQ(1001, out.getInput());
    EXPECT_EQ(1002, out.getEffectFGInput(FG1));
    EXPECT_EQ(21, out.getAux());
    EXPECT_EQ(5, out.getEffect());
    EXPECT_EQ(31, out.getTitle(TITLE1));
    EXPECT_EQ(-1, out.getTitle(TITLE2));
    EXPECT_FALSE(out.getIsTitleExist(TITLE2));
    EXPECT_TRUE(out.getIsTitleDisplay(TITLE2));
    EXPECT_EQ(42, out.getLogo(LOGO2));
    EXPECT_EQ(3, out.getTrans());
    EXPECT_EQ(8, out.getBGSnapShot());
    EXPECT_EQ(-42.0f, out.getSceneItemEffect().fg1.crop.cropParam.fLeft);
    EXPECT_EQ(2, out.getAutoTrackDisableOthers().iPortNum);
}

// ---- property edits ----

TEST_F(SceneSelect, KeyPropertyEditsReachThePattern) {
    NextSceneManager s(&links);
    ASSERT_TRUE(s.selectEffect(5));
    const fs::path file = base / "EffectPattern_05B.xml";
    SceneCommonDefine::tagFGProp prop;
    prop.eFGNo = FG2;
    prop.ePropID = KeyDefine::AN_CROP_LEFT;
    prop.fValue = -30.0f;
    EXPECT_TRUE(s.changeFGProp(prop));
    EXPECT_EQ(-30.0f, s.getSceneItemEffect().fg2.crop.cropParam.fLeft);
    EXPECT_EQ(-30.0f, links.patterns.getEffect(5)->getSceneItemEffect().fg2.crop.cropParam.fLeft);
    EXPECT_FALSE(fs::exists(file));

    const SceneCommonDefine::tagSceneItemEffect before = s.getSceneItemEffect();
    prop.ePropID = KeyDefine::SW_CRK_RESET;
    prop.bIsSave = true;
    EXPECT_TRUE(s.changeFGProp(prop));
    EXPECT_EQ(0, std::memcmp(&before.fg2.crop, &s.getSceneItemEffect().fg2.crop, sizeof before.fg2.crop));
    EXPECT_TRUE(fs::exists(file));

    SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t cc;
    cc.fccHue = 12.0f;
    EXPECT_TRUE(s.changeChromakeyCcParam(cc));
    EXPECT_EQ(12.0f, s.getSceneItemEffect().fg1.chromakey.ccParam.fccHue);
    EXPECT_EQ(0.0f, s.getSceneItemEffect().fg2.chromakey.ccParam.fccHue);
    // An edit of FG2's colour cancel changes FG2, in the record and in the pattern.
    cc.fccHue = 33.0f;
    EXPECT_TRUE(s.changeChromakeyCcParam(FG2, cc));
    EXPECT_EQ(33.0f, s.getSceneItemEffect().fg2.chromakey.ccParam.fccHue);
    EXPECT_EQ(12.0f, s.getSceneItemEffect().fg1.chromakey.ccParam.fccHue);
    EXPECT_EQ(33.0f, links.patterns.getEffect(5)->getSceneItemEffect().fg2.chromakey.ccParam.fccHue);
    EXPECT_FALSE(s.changeChromakeyCcParam(static_cast<KeyDefine::FG_NO_t>(2), cc));
    // FG2's chroma-key values through the FG property path land in FG2 as well.
    prop.ePropID = KeyDefine::AN_CRK_CC_LUM;
    prop.fValue = 44.0f;
    EXPECT_TRUE(s.changeFGProp(prop));
    EXPECT_EQ(44.0f, s.getSceneItemEffect().fg2.chromakey.ccParam.fccLum);

    s.deleteEffect();
    prop.ePropID = KeyDefine::AN_CROP_TOP;
    prop.fValue = 50.0f;
    EXPECT_FALSE(s.changeFGProp(prop));
    EXPECT_EQ(50.0f, s.getSceneItemEffect().fg2.crop.cropParam.fTop);
    EXPECT_FALSE(s.changeChromakeyCcParam(cc));
}

TEST_F(SceneSelect, TitleKeyValuesAreWrittenWhereTheTitleLives) {
    // Title 1 of kind input on port 2; title 2 list holds two titles on port 2 and one on port 3.
    links.titles[0].put(50, 1, L"", 2);
    links.titles[1].put(60, 1, L"", 2);
    links.titles[1].put(61, 4, L"", 2);
    links.titles[1].put(62, 1, L"", 3);
    NextSceneManager s(&links);
    s.selectTitle(TITLE1, 50);
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_GAIN, 40.0f);
    EXPECT_EQ(40.0f, s.getTitleGain(TITLE1));
    EXPECT_EQ(40.0f, links.titles[0].getTitle(50)->getGain());
    EXPECT_EQ(1, links.titles[0].saves);
    EXPECT_EQ(40.0f, links.titles[1].getTitle(60)->getGain());
    EXPECT_EQ(40.0f, links.titles[1].getTitle(61)->getGain());
    EXPECT_EQ(0.0f, links.titles[1].getTitle(62)->getGain());
    EXPECT_EQ(2, links.titles[1].saves);

    // Title picture: the library entry takes it and saves its own file.
    s.selectTitle(TITLE1, 31);
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_DENSITY, 70.0f);
    EXPECT_EQ(70.0f, links.images.entries[L"t1.png"].density);
    EXPECT_EQ(1, links.images.entries[L"t1.png"].saves);

    // Titler title: the archive under the title-resources folder.
    links.titles[1].put(63, 3, L"arc/a.xml");
    s.selectTitle(TITLE2, 63);
    s.setTitleProp(TITLE2, KeyDefine::TITLE_PROP_CLIP, 0.1f);
    ASSERT_EQ(1u, links.archives.calls.size());
    EXPECT_EQ((base / "resources" / "arc/a.xml").string(), links.archives.calls[0].path);
    EXPECT_EQ("0.100000001", links.archives.calls[0].value);
    EXPECT_EQ(0.1f, s.getTitleClip(TITLE2));

    // Protected layer 1: the title the system setup holds is changed; the record's value too.
    links.setup.titleProt[0] = true;
    links.setup.titleSel[0] = 50;
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_CLIP, 5.0f);
    EXPECT_EQ(5.0f, links.titles[0].getTitle(50)->getClip());
    EXPECT_EQ(5.0f, s.getTitleClip(TITLE1));
    EXPECT_EQ(10.0f, links.images.entries[L"t1.png"].clip);

    // Without a system setup nothing changes.
    links.hasSetup = false;
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_CLIP, 9.0f);
    EXPECT_EQ(5.0f, s.getTitleClip(TITLE1));
}

TEST_F(SceneSelect, LogoPositionEditsFollowTheProtectedSelection) {
    NextSceneManager s(&links);
    s.selectLogo(LOGO2, 42);
    links.logos[1].put(43, L"x.png");
    links.setup.logoProt[1] = true;
    links.setup.logoSel[1] = 43;
    EXPECT_TRUE(s.changeLogoPos(LOGO2, 7.0f, 8.0f));
    EXPECT_EQ(7.0f, s.getLogoPosX(LOGO2));
    EXPECT_EQ(8.0f, s.getLogoPosY(LOGO2));
    EXPECT_EQ(7.0f, links.logos[1].getLogo(43)->getPosX());
    EXPECT_EQ(3.5f, links.logos[1].getLogo(42)->getPosX());
    EXPECT_EQ(1, links.logos[1].saves);
    links.setup.logoProt[1] = false;
    EXPECT_TRUE(s.changeLogoPos(LOGO2, 1.0f, 2.0f));
    EXPECT_EQ(1.0f, links.logos[1].getLogo(42)->getPosX());
    links.hasSetup = false;
    EXPECT_FALSE(s.changeLogoPos(LOGO2, 5.0f, 5.0f));
    EXPECT_EQ(1.0f, s.getLogoPosX(LOGO2));
}

// The file library's delete job clears deleted titles and logos from NEXT on its own thread while
// the request thread keeps selecting: every pass of the job sees one consistent state and every
// save writes a whole file.
TEST_F(SceneSelect, DeleteJobAndRequestsDoNotInterleave) {
    fs::create_directories(base / "status");
    NextSceneManager next(&links);
    next.setBsxmlPath((base / "status" / "NextB.xml").string());
    links.hasSetup = false;
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread job([&] {
        for (int i = 0; i < 300; ++i) {
            auto lock = next.lockState();
            const int t = next.getTitleID(TITLE1);
            const int l = next.getLogoID(LOGO1);
            if (t != l)
                ++torn;
            next.deleteTitle(TITLE1);
            next.deleteLogo(LOGO1);
            if (next.getTitleID(TITLE1) != -1)
                ++torn;
            next.saveBsxml();
        }
        stop = true;
    });
    int n = 0;
    while (!stop) {
        ++n;
        auto lock = next.lockState();
        next.setSelectedInputID(n);
        next.copyTitleProperty(TITLE1, KeyDefine::TitleInfo_t{1, 2, 3});
        // Title and logo go together in one request.
        next.removeTitle1(-7);
        next.deleteTitle(TITLE1);
        next.deleteLogo(LOGO1);
    }
    job.join();
    EXPECT_EQ(0, torn.load());
    EXPECT_TRUE(datatest::xmllintAccepts((base / "status" / "NextB.xml").string()));
    NextSceneManager back(&links);
    back.setBsxmlPath((base / "status" / "NextB.xml").string());
    EXPECT_TRUE(back.loadBsxml());
    EXPECT_EQ(-1, back.getTitleID(TITLE1));
}

} // namespace
