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

// Gives each test a status folder under its temporary root, helpers that build archive text by
// hand, and the links a NextSceneManager is constructed with. Tests that need the older file call
// makeOldFile first; the others work with B files alone.
class NextSceneFile : public testing_support::TempRoot {
protected:
    void SetUp() override { fs::create_directories(dir()); }
    fs::path dir() const { return tempRoot.data() / "status"; }
    std::string path(const char* name) const { return (dir() / name).string(); }
    std::string oldPath() const { return path("CurrentStatus.xml"); }
    // Opens the archive and the NextSceneManager element and leaves both open, so the caller must
    // append the members in stored order and then the two closing tags. The argument is the
    // version of the class, separate from the archive version written on the outer element.
    static std::string header(int version) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE "
               "boost_serialization>\n"
               "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
               "<NextSceneManager class_id=\"0\" tracking_level=\"0\" version=\"" +
               std::to_string(version) + "\">\n";
    }
    // Inserts the value as it is, without XML escaping, so it suits numbers and plain words.
    static std::string el(const std::string& name, const std::string& value) {
        return "<" + name + ">" + value + "</" + name + ">\n";
    }
    // Makes the older file with its skeleton and default nodes, and the panel status record.
    void makeOldFile() {
        // A failed ASSERT returns from this helper and not from the calling test, which would then
        // go on with links.status still null.
        ASSERT_TRUE(status.initialize(fs::path(oldPath()).wstring()));
        links.status = &status;
    }
    // Reads from the older file on disk, not from an object, so it shows what was really written.
    // An attribute that is absent yields an empty string.
    std::string node(const std::string& n, const std::string& expr) const {
        return xpath(oldPath(), "string(/root/mainPanel/" + n + "/" + expr + ")");
    }

    // Declared before links and therefore destroyed after it, so the pointer kept in links.status
    // does not outlive its target.
    CurrentStatusListManager status;
    livetest::FakeLinks links;
};

// Every leaf value of a saved file replaced by a distinct one (bools alternate), so that a round
// trip shows each member going back to its own place.
std::string distinctValues(const std::string& saved) {
    // Matches an element that holds text alone and has no attributes; the back reference requires
    // the closing tag to carry the same name. Containers such as mChromakeyAutoArea do not match
    // as a whole, but the leaves inside them do.
    static const std::regex leaf("<([A-Za-z0-9_]+)>([^<]*)</\\1>");
    std::string out;
    int n = 0;
    auto it = std::sregex_iterator(saved.begin(), saved.end(), leaf);
    size_t last = 0;
    for (; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const std::string name = m[1];
        std::string value = m[2];
        // Takes names such as mbIsAuxExist and bIsOn as bools. They get 0 or 1, as a larger number
        // would not survive a round trip through a bool. The length checks keep the character
        // indexes inside the name.
        const bool isBool =
            (name.size() > 2 && name[0] == 'm' && name[1] == 'b') ||
            (name.size() > 1 && name[0] == 'b' && std::isupper(static_cast<unsigned char>(name[1])));
        // Counts every leaf, including those left unchanged below. A numeric leaf that comes third
        // becomes 103; a bool in fourth place becomes 0 and one in fifth place 1.
        ++n;
        // These two describe the collection and not its contents. A changed count would make the
        // reader expect a different number of items.
        if (name == "count" || name == "item_version")
            ;
        else if (isBool)
            value = (n % 2) ? "1" : "0";
        else
            value = std::to_string(100 + n);
        // Copies the text between the previous leaf and this one unchanged, then the leaf with its
        // new value, so container tags and their attributes are preserved.
        out += saved.substr(last, m.position(0) - last) + "<" + name + ">" + value + "</" + name + ">";
        last = m.position(0) + m.length(0);
    }
    // Appends what follows the last leaf, which includes the closing tags; without it the file
    // would not be well formed.
    return out + saved.substr(last);
}

// Lists name and value of each leaf in document order and keeps repeated names, so two files can
// be compared position by position.
std::vector<std::pair<std::string, std::string>> leaves(const std::string& text) {
    static const std::regex leaf("<([A-Za-z0-9_]+)>([^<]*)</\\1>");
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), leaf); it != std::sregex_iterator(); ++it)
        out.emplace_back((*it)[1], (*it)[2]);
    return out;
}

// Saves a fresh state to get the layout, gives every leaf a new value, loads that into a second
// state and saves it again. A member that is skipped, or swapped with another of a different
// value, makes the two leaf lists differ.
TEST_F(NextSceneFile, BFileRoundTripKeepsEveryStoredMemberInOrder) {
    NextSceneManager a(&links);
    a.setBsxmlPath(path("NextB.xml"));
    ASSERT_TRUE(a.saveBsxml());
    const std::string varied = distinctValues(datatest::readFile(path("NextB.xml")));
    datatest::writeFile(path("In.xml"), varied);
    // Checks the rewritten text by itself first, so that a slip in distinctValues is not mistaken
    // for a failure of loadBsxml.
    ASSERT_TRUE(datatest::xmllintAccepts(path("In.xml")));

    // A second object, so that nothing can match merely because the first one still held it.
    NextSceneManager b(&links);
    b.setBsxmlPath(path("In.xml"));
    ASSERT_TRUE(b.loadBsxml());
    // Redirects the save to another file, which leaves In.xml untouched for comparison.
    b.setBsxmlPath(path("Out.xml"));
    ASSERT_TRUE(b.saveBsxml());
    const auto in = leaves(varied);
    const auto back = leaves(datatest::readFile(path("Out.xml")));
    // Must be an ASSERT: the loop indexes both lists with the same i, and unequal sizes would run
    // past the shorter one.
    ASSERT_EQ(in.size(), back.size());
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(in[i].first, back[i].first);
        // Compared as numbers because the writer may spell a float differently from the input,
        // such as 1.24e+02 for 124. distinctValues made every value numeric, the camera id
        // included, so stod has something to parse.
        EXPECT_EQ(std::stod(in[i].second), std::stod(back[i].second)) << in[i].first;
    }

    const std::string out = path("Out.xml");
    // The archive is read in sequence, so the number and position of the members are part of the
    // format. Adding or moving a member must show up here.
    EXPECT_EQ("51", xpath(out, "count(/boost_serialization/NextSceneManager/*)"));
    EXPECT_EQ("miISelectedSceneID", xpath(out, "name(/boost_serialization/NextSceneManager/*[1])"));
    EXPECT_EQ("mfTransSpeed", xpath(out, "name(/boost_serialization/NextSceneManager/*[24])"));
    EXPECT_EQ("mSceneItemEffect", xpath(out, "name(/boost_serialization/NextSceneManager/*[last()])"));
    EXPECT_EQ("1", xpath(out, "string(/boost_serialization/NextSceneManager/@version)"));
    EXPECT_EQ("2", xpath(out, "string(//mFGInputArray/elems/count)"));
    EXPECT_EQ("2", xpath(out, "count(//mFGSnapShotInfoArray/elems/item)"));
    // Spot checks that values land in the members their elements name.
    EXPECT_EQ(std::stod(xpath(out, "string(//mflogo2PoxY)")), b.getLogoPosY(KeyDefine::LOGO2));
    // XPath counts from 1, so item[2] is the second array element, the one for FG2.
    EXPECT_EQ(std::stoi(xpath(out, "string(//mFGInputArray/elems/item[2])")), b.getFGInputID(KeyDefine::FG2));
    EXPECT_EQ(xpath(out, "string(//msCamUUID)"), b.getCamUUID());
    EXPECT_EQ(std::stod(xpath(out, "string(//mfTitle2Density)")), b.getTitleDensity(KeyDefine::TITLE2));
}

// Builds a version 0 file by hand, since saving writes version 1, and checks that its flat members
// end up in the nested effect structure. Most numbers are chosen to be distinct, so a failing
// check points to the member that was mixed up.
TEST_F(NextSceneFile, VersionZeroFileMapsTheOlderEffectLayout) {
    std::string body = header(0);
    const char* ids[] = {"miISelectedSceneID", "miISelectedInputID", "miLogo1",  "miLogo2",
                         "miTitle1",           "miTitle2",           "miTheAux", "miTheCameraSs",
                         "miTheEffect",        "miTheTrans"};
    // Gives the ten ids the values 1 to 10 in stored order; the bound has to match the length of
    // the array above.
    for (int i = 0; i < 10; ++i)
        body += el(ids[i], std::to_string(i + 1));
    body += el("msCamUUID", "1003");
    // Spellings such as mflogo2PoxY belong to the stored format. Correcting one here would make
    // the text differ from the names the reader expects.
    for (const char* n : {"mflogo1PosX", "mflogo1PosY", "mbisLogo1Display", "mflogo2PosX", "mflogo2PoxY",
                          "mbisLogo2Display", "mftitle1PosX", "mftitle1PosY", "mbisTitle1Display",
                          "mftitle2PosX", "mftitle2PosY", "mbisTitle2Display"})
        body += el(n, "1");
    // The four positions come back through getOlderEffectLayout, with 11 as leftPosX; the speed 2
    // is read as TRANSLATION_MIDDLE.
    body += el("mfeffectLeftPosX", "11") + el("mfeffectLeftPosY", "12") + el("mfeffectRightPosX", "13") +
            el("mfeffectRightPosY", "14") + el("mfTransSpeed", "2");
    for (const char* n : {"mbIsLogo1Exist", "mbIsLogo2Exist", "mbIsTitle1Exist", "mbIsTitle2Exist",
                          "mbIsCamSsExist", "mbIsEffectExist", "mbIsTransExist", "mbIsAuxExist"})
        body += el(n, "1");
    // Left becomes FG1 (1001), right becomes FG2 (1002) and the background keeps its own input
    // (1003).
    body +=
        el("miEffectLeftInput", "1001") + el("miEffectRightInput", "1002") + el("miEffectBGInput", "1003");
    body += el("mfEffectLeftWidth", "21") + el("mfEffectLeftHeight", "22") + el("mfEffectRightWidth", "23") +
            el("mfEffectRightHeight", "24");
    // Stored as background, left, right, unlike the sizes, which start with the left side. Hence
    // 31 is expected in bgSs and 33 in rightSs.
    body += el("miEffectBGSs", "31") + el("miEffectLeftSs", "32") + el("miEffectRightSs", "33");
    // A nested object, so its opening tag carries the class attributes that el does not write.
    body += "<mChromakeyAutoArea class_id=\"1\" tracking_level=\"0\" version=\"0\">\n" + el("clientID", "3") +
            el("fCentX", "0.25") + el("fCentY", "0.5") + el("fSize", "2") + "</mChromakeyAutoArea>\n";
    // These chroma key values have no side in their names and are mapped to fg1; mOnlyView becomes
    // bDisableOthers and mDensity, 44, becomes fDensity.
    body += el("mColorCancel", "1") + el("mOnlyView", "1") + el("mClip", "41") + el("mGain", "42") +
            el("mHue", "43") + el("mDensity", "44");
    // The loop numbers these 51 to 58 in order, so mCcClip gives fccClip 51 and mYbGain gives
    // fybGain 58.
    const char* cc[] = {"mCcClip", "mCcGain", "mCcLum", "mCcSat", "mCcHue", "mYbLum", "mYbClip", "mYbGain"};
    for (int i = 0; i < 8; ++i)
        body += el(cc[i], std::to_string(51 + i));
    // The first group has no border flag, while the second one does. Reset type 1 is expected to
    // read as RESET_TYPE_4_3, and mPip1HundleX, 7, as the horizontal position of fg1.
    body += el("mPip1HundleLeft", "-50") + el("mPip1HundleRight", "60") + el("mPip1HundleTop", "61") +
            el("mPip1HundleButtom", "-62") + el("mPip1Size", "33") + el("mPip1HundleX", "7") +
            el("mPip1HundleY", "8") + el("mPip1IsCropOn", "1") + el("mPip1IsSizeOn", "1") +
            el("mPip1ResetType", "1");
    // Border on and size off are set to opposite values on purpose of the checks below: reading
    // the two flags in the wrong order would turn both expectations around.
    body += el("mPip2HundleLeft", "-70") + el("mPip2HundleRight", "70") + el("mPip2HundleTop", "71") +
            el("mPip2HundleButtom", "-71") + el("mPip2Size", "44") + el("mPip2HundleX", "9") +
            el("mPip2HundleY", "10") + el("mPip2IsCropOn", "1") + el("mPip2IsBorderOn", "1") +
            el("mPip2IsSizeOn", "0") + el("mPip2ResetType", "2");
    body += el("mbIsAuxDisplay", "1") + el("mbIsEffectDisplay", "0") + el("mbIsCamSsDisplay", "1") +
            el("mbIsTransOn", "1") + el("mEffectSize", "3");
    body += el("mPIP1SnapShot", "5") + el("mPIP2SnapShot", "6") + el("mBGSnapShot", "4");
    // The first flag differs from the other two, so the checks can tell whether each one reaches
    // the record of its own snapshot.
    body +=
        el("mbIsPIP1SnapShotExist", "0") + el("mbIsPIP2SnapShotExist", "1") + el("mbIsBGSnapShotExist", "1");
    body += el("mfTItle1Clip", "81") + el("mfTitle1Gain", "82") + el("mfTitle1Density", "83") +
            el("mfTItle2Clip", "84") + el("mfTitle2Gain", "85") + el("mfTitle2Density", "86");
    // Closes the two elements that header left open.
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
    // The record is put together from two separate members of the file: iID from mBGSnapShot, 4,
    // and bIsExist from mbIsBGSnapShotExist, 1.
    EXPECT_EQ(4, s.getBGSnapShotInfo().iID);
    EXPECT_TRUE(s.getBGSnapShotInfo().bIsExist);
    EXPECT_EQ(5, s.getFGSnapShotInfo(KeyDefine::FG1).iID);
    EXPECT_FALSE(s.getFGSnapShotInfo(KeyDefine::FG1).bIsExist);
    EXPECT_TRUE(s.getFGSnapShotInfo(KeyDefine::FG2).bIsExist);
    bool p1, p2, bg;
    // In a version 0 file the exist flags go into the snapshot records. The file-only flags stay
    // false, even for PIP2 and the background, whose flags are 1 in the file.
    s.getFileOnlySnapShotFlags(p1, p2, bg);
    EXPECT_FALSE(p1);
    EXPECT_FALSE(p2);
    EXPECT_FALSE(bg);
    // Positions, sizes and snapshot ids of the older layout are kept apart from the effect
    // structure, so reading an older file does not lose them.
    const NextSceneManager::OlderEffectLayout older = s.getOlderEffectLayout();
    EXPECT_EQ(11.0f, older.leftPosX);
    EXPECT_EQ(24.0f, older.rightHeight);
    EXPECT_EQ(31, older.bgSs);
    EXPECT_EQ(33, older.rightSs);
    // Comes from mEffectSize, 3.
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
    // The record above says 1 while this separate flag says 0, so a version 1 reader must take the
    // existence of the snapshot from the record.
    EXPECT_EQ("0", xpath(path("V1B.xml"), "string(//mbIsBGSnapShotExist)"));
}

// The file is well formed but ends after ten members. The load must report failure, yet the
// members read before the gap keep their file values and those after it hold their initial ones.
TEST_F(NextSceneFile, FailedReadKeepsWhatWasReadAndConstructorValuesAfter) {
    std::string body = header(1);
    // Names the first ten members in stored order with the values 70 to 79; the order matters
    // because the archive is read in sequence.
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
    // Closes the elements properly, so the failure comes from the missing eleventh member and not
    // from broken XML.
    body += "</NextSceneManager>\n</boost_serialization>\n";
    datatest::writeFile(path("Cut.xml"), body);
    NextSceneManager s(&links);
    s.resetData();
    s.setBsxmlPath(path("Cut.xml"));
    EXPECT_FALSE(s.loadBsxml());
    EXPECT_EQ(70, s.getSelectedSceneID());
    EXPECT_EQ(72, s.getLogoID(KeyDefine::LOGO1));
    // miTheTrans is the tenth and last member present, at i = 9, hence 79. It shows that reading
    // went right up to the gap.
    EXPECT_EQ(79, s.getTransType());
    // The checks from here on concern members past the gap: density 100, FG1 input -1 and
    // background input 0.
    EXPECT_EQ(100.0f, s.getTitleDensity(KeyDefine::TITLE1));
    EXPECT_EQ(-1, s.getFGInputID(KeyDefine::FG1));
    EXPECT_EQ(0, s.getBGInputID());

    datatest::writeFile(path("V2.xml"), header(2) + "</NextSceneManager>\n</boost_serialization>\n");
    s.setBsxmlPath(path("V2.xml"));
    EXPECT_FALSE(s.loadBsxml());
}

// A first start: the path is set, no B file is there yet (the owner reads the older form). The load
// fails, the state is the reset one, and no line is logged; a B file that is there but unreadable still
// logs its failure.
TEST_F(NextSceneFile, ABFileNotThereYetFailsWithoutALine) {
    NextSceneManager s(&links);
    s.resetData();
    s.setBsxmlPath(path("NextB.xml"));
    // Created after construction and reset, so the count below covers the load alone.
    LogCapture log;
    EXPECT_FALSE(s.loadBsxml());
    EXPECT_EQ(0, s.getBGInputID());
    // On a mismatch the first logged line is printed; the size test avoids calling front() on an
    // empty list.
    EXPECT_EQ(0u, log.size()) << (log.size() ? log.lines().front().text : std::string());
    // Same object and same path, but the file now exists. This separates an absent file, which is
    // quiet, from an unreadable one, which is logged.
    datatest::writeFile(path("NextB.xml"), "not an archive");
    EXPECT_FALSE(s.loadBsxml());
    EXPECT_GT(log.size(), 0u);
}

// With no path set, loading and saving each fail with a line of their own. The full text is
// compared, number included, so rewording either message breaks this test.
TEST_F(NextSceneFile, MissingBFilePathIsLoggedAndNothingIsWritten) {
    NextSceneManager s(&links);
    LogCapture log;
    EXPECT_FALSE(s.loadBsxml());
    EXPECT_TRUE(log.contains("loadBsxml 401: mBsxmlPath not set"));
    EXPECT_FALSE(s.saveBsxml());
    EXPECT_TRUE(log.contains("saveBsxml 401: mBsxmlPath not set"));
    // Two calls, two lines: neither call logs anything besides its message.
    EXPECT_EQ(2u, log.size());
}

// Pins the values read from a node that the status store has just created, which differ by member:
// many ids are -1, the transition type and camera snapshot are 1, and positions of the older
// layout are 0.
TEST_F(NextSceneFile, NewFileNodeReadsAsTheDefaults) {
    makeOldFile();
    // Set before initialize, because the speed is taken from this record at that point; the check
    // for TRANSLATION_RIGHT further down depends on it.
    status.getCurrentStatus()->setTransitionKind(SceneCommonDefine::TRANSITION_RIGHT);
    NextSceneManager pgm(&links);
    // The flag selects the node: false reads "PGM" and true reads "NEXT".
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
    // The effect values read as 0 and false here, unlike the -1 of the title values above.
    EXPECT_EQ(0.0f, e.fg1.chromakey.fDensity);
    EXPECT_FALSE(e.fg1.tform.bIsOn);
    EXPECT_EQ(0.0f, e.fg2.tform.fSize);
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_FULL, e.fg1.crop.eResetType);

    NextSceneManager missing(&links);
    EXPECT_FALSE(missing.initialize(path("None.xml"), true));
    // The path is remembered even though the file could not be read, so a failed initialize still
    // changes getOldFilePath.
    EXPECT_EQ(path("None.xml"), missing.getOldFilePath());
}

// Changes one value of several kinds, saves, and checks the node in the file by name, spelling and
// attribute count. A second state then reads the node back.
TEST_F(NextSceneFile, SavedNodeCarriesTheRecordWithTheOlderNamesAndForms) {
    makeOldFile();
    NextSceneManager next(&links);
    ASSERT_TRUE(next.initialize(oldPath(), true));
    // Needed for save to return true, since it reports failure when the B file has no path.
    next.setBsxmlPath(path("NextB.xml"));
    // 0.1f has no exact binary form and -2.5f has one, so the pair covers both cases of writing a
    // float.
    next.copyLogoProperty(KeyDefine::LOGO1, 0.1f, -2.5f);
    next.setTransSpeed(SceneCommonDefine::TRANSLATION_MIDDLE);
    next.setTransType(3);
    // Addresses one value by side and property id; here it is the crop bottom of FG2, which must
    // appear under PIP2 and not PIP1.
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
    // The mask removes the file type bits: a regular file with mode 0100600 gives 0600, which
    // means read and write for the owner and nothing for others.
    EXPECT_EQ(0600u, [&] {
        struct stat st;
        stat(oldPath().c_str(), &st);
        return st.st_mode & 07777;
    }());

    // Nine significant digits, enough for a float to be read back as exactly the same value;
    // back.getLogoPosX relies on that below.
    EXPECT_EQ("0.100000001", node("NEXT", "logo1/@posX"));
    EXPECT_EQ("-2.5", node("NEXT", "logo1/@posY"));
    EXPECT_EQ("2", node("NEXT", "trans/@speed"));
    EXPECT_EQ("true", node("NEXT", "trans/@enable"));
    EXPECT_EQ("-12.5", node("NEXT", "effect/PIP2/@hundleButtom"));
    EXPECT_EQ("9", node("NEXT", "effect/PIP1/@ybGain"));
    // PIP1 carries the chroma key attributes and PIP2 does not, which accounts for its lower count
    // and for the missing isColorCancel checked below.
    EXPECT_EQ("34", xpath(oldPath(), "count(/root/mainPanel/NEXT/effect/PIP1/@*)"));
    EXPECT_EQ("18", xpath(oldPath(), "count(/root/mainPanel/NEXT/effect/PIP2/@*)"));
    // The position checks guard the order in which attributes are written, so a new attribute
    // inserted in the middle makes them fail.
    EXPECT_EQ("ColorPickerBoxSize", xpath(oldPath(), "name(/root/mainPanel/NEXT/effect/PIP1/@*[8])"));
    EXPECT_EQ("hundleY", xpath(oldPath(), "name(/root/mainPanel/NEXT/effect/PIP1/@*[last()])"));
    EXPECT_EQ("isBorderOn", xpath(oldPath(), "name(/root/mainPanel/NEXT/effect/PIP2/@*[9])"));
    EXPECT_EQ("0", xpath(oldPath(), "count(/root/mainPanel/NEXT/effect/PIP2/@isColorCancel)"));
    // The other node and the rest of the file stay as they were.
    EXPECT_EQ("7", xpath(oldPath(), "count(/root/mainPanel/PGM/effect/PIP1/@*)"));
    // The camera part lies outside mainPanel and must still be there after the node has been
    // rewritten.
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

// Plants unusual spellings in the PGM node and checks what they read as. Words are matched
// exactly, case included, and a word that is not known gives the zero value without making
// initialize fail.
TEST_F(NextSceneFile, ValueFormsOutsideTheirTablesReadAsZero) {
    makeOldFile();
    XMLLoader x;
    ASSERT_TRUE(x.load(oldPath()));
    x.selectRootNode();
    // Each selection starts from the node selected before it, so mainPanel has to come first; the
    // && stops at the first one that fails.
    ASSERT_TRUE(x.selectNode("mainPanel") && x.selectNode("PGM"));
    x.setAttribute("effect", "size", "UNKNOW");
    x.setAttribute("logo1", "isDisplay", "True");
    x.setAttribute("aux", "isDisplay", "1");
    x.setAttribute("title1", "isExist", "true");
    // setAttribute addresses a child of the selected node by name, so effect must be selected
    // before PIP1 and PIP2 can be reached.
    ASSERT_TRUE(x.selectNode("effect"));
    x.setAttribute("PIP1", "reset", "Full");
    x.setAttribute("PIP2", "reset", "no_choice");
    ASSERT_TRUE(x.save(oldPath()));
    NextSceneManager s(&links);
    ASSERT_TRUE(s.initialize(oldPath(), false));
    EXPECT_EQ(SceneCommonDefine::EFFECT_SIZE_NONE, s.getOlderEffectLayout().size);
    // "True" with a capital and "1" both read as false; the word true in lower case, checked on
    // title1 below, is the form that counts.
    EXPECT_FALSE(s.getIsLogoDisplay(KeyDefine::LOGO1));
    EXPECT_FALSE(s.getAuxIsDisplay());
    EXPECT_TRUE(s.getIsTitleExist(KeyDefine::TITLE1));
    // A known word for contrast: no_choice is found in its table and gives a value other than the
    // default.
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_NO_CHOICE, s.getSceneItemEffect().fg2.crop.eResetType);
}

// Removes parts of the node and checks that reading and saving still succeed without them.
TEST_F(NextSceneFile, NodeWithoutCamOrEffectChildren) {
    makeOldFile();
    XMLLoader x;
    ASSERT_TRUE(x.load(oldPath()));
    x.deleteNode("cam");
    ASSERT_TRUE(x.save(oldPath()));
    NextSceneManager s(&links);
    ASSERT_TRUE(s.initialize(oldPath(), true));
    // Without the cam element these read as 0 and empty text, whereas a freshly made node gives 1
    // and "-1".
    EXPECT_EQ(0, s.getTheCameraSs());
    EXPECT_EQ("", s.getCamUUID());
    s.setBsxmlPath(path("NextB.xml"));
    s.setSelectedInputID(1004);
    // Writes the named node alone, so its result does not depend on the B file.
    EXPECT_TRUE(s.saveXML(oldPath(), "NEXT"));
    EXPECT_EQ("1004", node("NEXT", "input/@id"));
    // Saving fills in elements that exist and does not bring back the cam element that was
    // removed.
    EXPECT_EQ("0", xpath(oldPath(), "count(//cam)"));

    // Without "effect" the key members keep their values when read.
    ASSERT_TRUE(x.load(oldPath()));
    // The file is loaded again before this step because saveXML changed it. Saving the tree loaded
    // earlier would put back the old input id and fail the last check.
    x.deleteNode("effect");
    ASSERT_TRUE(x.save(oldPath()));
    // The side is left at its default, which is FG1, as the check on fg1 below shows.
    SceneCommonDefine::tagFGProp prop;
    prop.ePropID = KeyDefine::AN_CROP_LEFT;
    prop.fValue = -33.0f;
    s.changeFGProp(prop);
    // Reads into the same object a second time. The crop value was set in memory and never saved,
    // so finding -33 shows that an absent effect element leaves the members alone.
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
        // The || tries the B file first and runs initialize only when that load fails, so a run
        // that finds the B file does not read the older one.
        return next.loadBsxml() || next.initialize(oldPath(), true);
    };
    {
        NextSceneManager next(&links);
        // First run: there is no B file yet, so this goes through the NEXT node and the selected
        // input is -1.
        ASSERT_TRUE(start(next));
        EXPECT_EQ(-1, next.getSelectedInputID());
        next.setSelectedInputID(1006);
        next.selectAux(4);
        // Writes both the B file and the NEXT node; the two later runs each depend on one of them.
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
    // Forces the last run back to the older file. The second run saved nothing, so 1006 and 4 can
    // only come from the node written by the first run.
    fs::remove(path("NextB.xml"));
    NextSceneManager next(&links);
    ASSERT_TRUE(start(next));
    EXPECT_EQ(1006, next.getSelectedInputID());
    EXPECT_EQ(4, next.getAuxID());
    // selectAux set the exist flag together with the id, and the flag has come back from the node
    // as well.
    EXPECT_TRUE(next.getAuxIsExist());
}

// save tries both files and returns true only when both were written, so a false result does not
// mean that nothing reached the disk.
TEST_F(NextSceneFile, SaveReportsEachFailedWrite) {
    makeOldFile();
    // PGM read from nowhere: only its B file can be written.
    NextSceneManager pgm(&links);
    pgm.setBsxmlPath(path("PgmB.xml"));
    // initialize was not called, so there is no older file to write to. The B file is written all
    // the same, as the next line checks.
    EXPECT_FALSE(pgm.save(false));
    EXPECT_TRUE(fs::exists(path("PgmB.xml")));

    // NEXT with no B-file path: the node is written, the result is still false.
    NextSceneManager next(&links);
    ASSERT_TRUE(next.initialize(oldPath(), true));
    next.setSelectedInputID(1005);
    // The opposite case: the node can be written but the B file has no path. One missing target
    // does not hold back the other.
    EXPECT_FALSE(next.save(true));
    EXPECT_EQ("1005", node("NEXT", "input/@id"));

    // A folder that went away: nothing is written, false.
    next.setBsxmlPath(path("NextB.xml"));
    // Moves the whole folder, so both the B file path and the older file path now point into a
    // folder that does not exist.
    fs::rename(dir(), tempRoot.data() / "gone");
    EXPECT_FALSE(next.save(true));
    // The save does not create the missing folder again.
    EXPECT_FALSE(fs::exists(path("NextB.xml")));
}

} // namespace
