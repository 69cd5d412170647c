// The scene record and the scene list: ids, names, order text, removals, file warnings, the B file
// in both scene layouts, and migration from the older "SceneList.xml".
#include "DataTestSupport.h"
#include "ProjectSceneListManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <sys/stat.h>

using namespace datatest;
using namespace KeyDefine;
using namespace SceneCommonDefine;
namespace fs = std::filesystem;

namespace {

std::wstring widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Every stored member set to a value that differs from its default.
void fillScene(ProjectScene& s, int id) {
    s.setID(id);
    s.setName(L"\u6620\u50cf " + std::to_wstring(id) + L" <&>\"'");
    s.setInput(7);
    s.setThumbnail(L"/p/Scene_" + std::to_wstring(id) + L".png");
    s.setIsAnimate(true);
    s.setTitle(TITLE1, 11);
    s.setTitle(TITLE2, -2);
    s.setTrans(5);
    s.setEffect(3);
    s.setLogo(LOGO1, 21);
    s.setLogo(LOGO2, 22);
    s.setAux(4);
    s.setIsLogoDisplay(LOGO1, true);
    s.setIsLogoDisplay(LOGO2, true);
    s.setTitlePosX(TITLE1, 100);
    s.setTitlePosY(TITLE1, -50);
    s.setIsTitleDisplay(TITLE1, true);
    s.setTitlePosX(TITLE2, 30);
    s.setTitlePosY(TITLE2, 40);
    s.setIsTitleDisplay(TITLE2, true);
    s.setIsLogoExist(LOGO1, true);
    s.setIsLogoExist(LOGO2, true);
    s.setIsTitleExist(TITLE1, true);
    s.setIsTitleExist(TITLE2, true);
    s.setIsEffectExist(true);
    s.setIsTransExist(false);
    s.setIsAuxExist(true);
    s.setIsFileWarningExist(true);
    s.setEffectFGInput(FG1, 8);
    s.setEffectFGInput(FG2, 9);
    s.setIsEffectDisplay(true);
    s.setIsAuxDisplay(true);
    s.setEffectCurrentSelect(L"FG2");
    s.setFGSnapShot(FG1, 31);
    s.setIsFGSnapShotExist(FG1, true);
    s.setFGSnapShot(FG2, 32);
    s.setBGSnapShot(33);
    s.setIsBGSnapShotExist(true);
    s.setLastSnapShotID(32);
    s.setTranslationType(TRANSLATION_RIGHT);
    tagSceneItemEffect e;
    e.iID = 3;
    e.SetDefaultValue();
    e.fg1.chromakey.bDisableOthers = true;
    e.fg2.chromakey.ccParam.fybGain = 0.1f;
    e.fg2.tform.rotParam.bIsRotV = true;
    e.fg2.tform.rotParam.fAngle = 1e-7f;
    e.fg1.crop.cropParam.fTop = 123456789.0f;
    s.setSceneItemEffect(e);
}

std::string effectBytes(const ProjectScene& s) {
    uint8_t img[kSceneItemEffectImageSize];
    writeImage(s.getSceneItemEffect(), img);
    return std::string(reinterpret_cast<char*>(img), sizeof img);
}

void expectSameStored(const ProjectScene& a, const ProjectScene& b) {
    EXPECT_EQ(a.getID(), b.getID());
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getInput(), b.getInput());
    EXPECT_EQ(a.getThumbnail(), b.getThumbnail());
    EXPECT_EQ(a.getIsAnimate(), b.getIsAnimate());
    EXPECT_EQ(a.getTrans(), b.getTrans());
    EXPECT_EQ(a.getEffect(), b.getEffect());
    EXPECT_EQ(a.getAux(), b.getAux());
    for (TITLE_NO_t t : {TITLE1, TITLE2}) {
        EXPECT_EQ(a.getTitle(t), b.getTitle(t));
        EXPECT_EQ(a.getTitlePosX(t), b.getTitlePosX(t));
        EXPECT_EQ(a.getTitlePosY(t), b.getTitlePosY(t));
        EXPECT_EQ(a.getIsTitleDisplay(t), b.getIsTitleDisplay(t));
        EXPECT_EQ(a.getIsTitleExist(t), b.getIsTitleExist(t));
    }
    for (LOGO_NO_t l : {LOGO1, LOGO2}) {
        EXPECT_EQ(a.getLogo(l), b.getLogo(l));
        EXPECT_EQ(a.getIsLogoDisplay(l), b.getIsLogoDisplay(l));
        EXPECT_EQ(a.getIsLogoExist(l), b.getIsLogoExist(l));
    }
    EXPECT_EQ(a.getIsEffectExist(), b.getIsEffectExist());
    EXPECT_EQ(a.getIsTransExist(), b.getIsTransExist());
    EXPECT_EQ(a.getIsAuxExist(), b.getIsAuxExist());
    EXPECT_EQ(a.getIsFileWarningExist(), b.getIsFileWarningExist());
    EXPECT_EQ(a.getIsEffectDisplay(), b.getIsEffectDisplay());
    EXPECT_EQ(a.getIsAuxDisplay(), b.getIsAuxDisplay());
    EXPECT_EQ(a.getEffectCurrentSelect(), b.getEffectCurrentSelect());
    for (FG_NO_t f : {FG1, FG2}) {
        EXPECT_EQ(a.getEffectFGInput(f), b.getEffectFGInput(f));
        EXPECT_EQ(a.getFGSnapShot(f), b.getFGSnapShot(f));
        EXPECT_EQ(a.getIsFGSnapShotExist(f), b.getIsFGSnapShotExist(f));
    }
    EXPECT_EQ(a.getBGSnapShot(), b.getBGSnapShot());
    EXPECT_EQ(a.getIsBGSnapShotExist(), b.getIsBGSnapShotExist());
    EXPECT_EQ(a.getLastSnapShotID(), b.getLastSnapShotID());
    EXPECT_EQ(a.getTranlationType(), b.getTranlationType());
    EXPECT_EQ(effectBytes(a), effectBytes(b));
}

} // namespace

TEST(ProjectSceneRecord, Defaults) {
    ProjectScene s;
    EXPECT_EQ(s.getInput(), 1);
    EXPECT_EQ(s.getTrans(), 2);
    EXPECT_TRUE(s.getIsTransExist());
    EXPECT_EQ(s.getEffectCurrentSelect(), L"BG");
    EXPECT_EQ(s.getLastSnapShotID(), -1);
    EXPECT_EQ(s.getSceneItemEffect().iID, -1);
    EXPECT_EQ(s.getFGSnapShot(FG1), 0);
    EXPECT_EQ(s.getBGSnapShot(), 0);
    const tagSceneItem item = s.toSceneItem();
    EXPECT_EQ(item.iInput, 1);
    EXPECT_EQ(item.iTrans, 2);
    EXPECT_FALSE(item.bIsLogo1Display || item.bIsTitle2Display || item.bIsAuxDisplay ||
                 item.bIsEffectDisplay);
    EXPECT_EQ(item.FG1SnapShot.iID, 0);
    EXPECT_EQ(item.BGSnapShot.iID, 0);
}

TEST(ProjectSceneRecord, LayerSelectorsAndRanges) {
    ProjectScene s;
    s.setTitle(static_cast<TITLE_NO_t>(5), 9);
    EXPECT_EQ(s.getTitle(TITLE2), 9);
    s.setLogo(LOGO1, 4);
    EXPECT_EQ(s.getLogo(static_cast<LOGO_NO_t>(0)), 4);
    EXPECT_EQ(s.getEffectFGInput(static_cast<FG_NO_t>(2)), -1);
    s.setEffectFGInput(static_cast<FG_NO_t>(2), 77);
    EXPECT_EQ(s.getEffectFGInput(FG1), 0);
    EXPECT_EQ(s.getEffectFGInput(FG2), 0);
    s.setFGSnapShot(FG1, 12);
    EXPECT_EQ(s.getFGSnapShot(static_cast<FG_NO_t>(7)), 12);
    s.setEffectFGWidth(FG1, 12.9f);
    EXPECT_FLOAT_EQ(s.getEffectFGWidth(FG1), 12.0f);
    s.setEffectFGWidth(FG1, -3.7f);
    EXPECT_FLOAT_EQ(s.getEffectFGWidth(FG1), -3.0f);
}

class SceneListTest : public testing_support::TempRoot {
protected:
    std::string scenes() const { return tempRoot.data().string() + "/CurrentProject/Scenes"; }
    std::string oldPath() const { return scenes() + "/SceneList.xml"; }
    std::string bPath() const { return scenes() + "/SceneListB.xml"; }
    void SetUp() override { fs::create_directories(scenes()); }
    // A list bound to the scenes folder (its load fails: there are no files yet).
    void bind(ProjectSceneListManager& l) { EXPECT_FALSE(l.loadSceneList(widen(oldPath()))); }
    void addIds(ProjectSceneListManager& l, std::initializer_list<int> ids) {
        for (int id : ids) {
            auto* s = new ProjectScene();
            s->setID(id);
            ASSERT_TRUE(l.addScene(s));
        }
    }
};

TEST_F(SceneListTest, EveryMemberRoundTripsThroughTheBFile) {
    ProjectSceneListManager list;
    bind(list);
    for (int id : {1, 2, 42}) {
        auto* s = new ProjectScene();
        fillScene(*s, id);
        list.addScene(s);
    }
    list.setSceneOrder("42,1,2,#");
    ASSERT_TRUE(list.saveScene());
    EXPECT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xpath(bPath(), "name(/boost_serialization/*[1])"), "ProjectSceneListManager");
    EXPECT_EQ(xpath(bPath(), "string(//mArrayScene/item[1]/second/@version)"), "1");
    EXPECT_EQ(xpath(bPath(), "count(//mEffectSize)"), "0");
    EXPECT_EQ(xpath(bPath(), "count(//mEffectLeftPosX)"), "0");
    EXPECT_EQ(xpath(bPath(), "count(//bDisableOthers)"), "6");

    ProjectSceneListManager back;
    ASSERT_TRUE(back.loadSceneList(widen(oldPath())));
    EXPECT_EQ(back.getSceneOrder(), "42,1,2,#");
    ASSERT_EQ(back.getSceneCount(), 3);
    for (int id : {1, 2, 42}) {
        ASSERT_NE(back.getScene(id), nullptr);
        expectSameStored(*list.getScene(id), *back.getScene(id));
    }
    // Members of the older effect model are not stored.
    EXPECT_EQ(back.getScene(1)->getEffectSize(), EFFECT_SIZE_NONE);
}

TEST_F(SceneListTest, CreateSceneIdsNamesAndThumbnails) {
    const struct {
        std::vector<int> present;
        int expected;
    } cases[] = {
        {{}, 1},
        {{1, 2, 5}, 6},
        {{2, 3}, 4},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 120}, 121},
    };
    for (const auto& c : cases) {
        ProjectSceneListManager l;
        bind(l);
        for (int id : c.present)
            addIds(l, {id});
        std::unique_ptr<ProjectScene> s(l.createScene());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getID(), c.expected);
        EXPECT_EQ(l.getScene(c.expected), nullptr); // not inserted
    }
    ProjectSceneListManager l;
    bind(l);
    std::unique_ptr<ProjectScene> first(l.createScene());
    EXPECT_EQ(first->getName(), L"Scene_01");
    EXPECT_EQ(first->getThumbnail(), widen(scenes() + "/Scene_01.png"));
    for (int id = 2; id <= 99; ++id)
        addIds(l, {id});
    std::unique_ptr<ProjectScene> reuse(l.createScene());
    ASSERT_NE(reuse, nullptr);
    EXPECT_EQ(reuse->getID(), 1);
    addIds(l, {1});
    EXPECT_EQ(l.createScene(), nullptr);

    ProjectSceneListManager m;
    bind(m);
    addIds(m, {11, 120});
    std::unique_ptr<ProjectScene> big(m.createScene());
    EXPECT_EQ(big->getName(), L"Scene_121");
}

TEST_F(SceneListTest, AddDeleteAndRemovals) {
    ProjectSceneListManager l;
    bind(l);
    EXPECT_FALSE(l.addScene(nullptr));
    auto* a = new ProjectScene();
    a->setID(3);
    a->setName(L"first");
    ASSERT_TRUE(l.addScene(a));
    std::unique_ptr<ProjectScene> dup(new ProjectScene());
    dup->setID(3);
    EXPECT_TRUE(l.addScene(dup.get())); // not taken over: the caller still owns it
    EXPECT_EQ(l.getScene(3)->getName(), L"first");
    EXPECT_FALSE(l.deleteScene(8));

    for (int id : {4, 5}) {
        auto* s = new ProjectScene();
        s->setID(id);
        s->setAux(4);
        s->setInput(4);
        s->setIsAuxExist(true);
        s->setLogo(LOGO2, 4);
        s->setIsLogoExist(LOGO2, true);
        s->setTitle(TITLE1, 4);
        s->setIsTitleExist(TITLE1, true);
        l.addScene(s);
    }
    l.removeAUX(4);
    l.removeInput(4);
    l.removeLogo2(4);
    l.removeTitle1(4);
    l.removeLogo1(4); // no scene uses logo-1 id 4: nothing changes
    for (int id : {4, 5}) {
        EXPECT_FALSE(l.getScene(id)->getIsAuxExist());
        EXPECT_EQ(l.getScene(id)->getAux(), 4);
        EXPECT_EQ(l.getScene(id)->getInput(), -1);
        EXPECT_FALSE(l.getScene(id)->getIsLogoExist(LOGO2));
        EXPECT_EQ(l.getScene(id)->getLogo(LOGO2), 4);
        EXPECT_FALSE(l.getScene(id)->getIsTitleExist(TITLE1));
    }
    EXPECT_EQ(l.getScene(3)->getInput(), 1);
    EXPECT_TRUE(l.deleteScene(3));
    EXPECT_EQ(l.getScene(3), nullptr);
    EXPECT_FALSE(exists(bPath())); // none of these save
}

// The getters only read: whatever the order text says, no scene is destroyed and nothing is saved.
TEST_F(SceneListTest, GettersNeverPruneOrSave) {
    ProjectSceneListManager l;
    bind(l);
    addIds(l, {1, 2, 3});
    for (const char* order : {"", "#", "3,1,#"}) {
        l.setSceneOrder(order);
        EXPECT_EQ(l.getSceneCount(), 3) << order;
        EXPECT_EQ(l.getSceneList()->size(), 3u) << order;
    }
    EXPECT_FALSE(exists(bPath()));
}

// A deleted scene leaves the display order too; an order that cannot be read stays as it was.
TEST_F(SceneListTest, DeleteSceneTakesItsIdOutOfTheOrder) {
    const struct {
        const char* order;
        int id;
        bool deleted;
        const char* after;
    } cases[] = {
        {"3,1,2,#", 1, true, "3,2,#"}, {"1,#", 1, true, "#"},       {"3,1,2,#", 9, false, "3,1,2,#"},
        {"3,2,#", 1, true, "3,2,#"},   {"x,1,#", 1, true, "x,1,#"}, {"", 2, true, ""},
        {"2,1,2,#", 2, true, "1,#"},
    };
    for (const auto& c : cases) {
        ProjectSceneListManager l;
        bind(l);
        addIds(l, {1, 2, 3});
        l.setSceneOrder(c.order);
        EXPECT_EQ(l.deleteScene(c.id), c.deleted) << c.order << " - " << c.id;
        EXPECT_EQ(l.getSceneOrder(), c.after) << c.order << " - " << c.id;
    }
    EXPECT_FALSE(exists(bPath()));
}

TEST_F(SceneListTest, PruneToOrderFollowsTheOrderText) {
    const struct {
        const char* order;
        std::vector<int> left;
        bool saved;
    } cases[] = {
        {"3,1,#", {1, 3}, true},          {"2,1", {2}, true},     // text after the last comma is not an entry
        {"1,2,3,#,9,", {1, 2, 3}, false}, {"", {1, 2, 3}, false}, // no ids: nothing pruned
        {"#", {1, 2, 3}, false},          {"x,1,#", {1, 2, 3}, false}, // unparsable: nothing pruned
        {"1,,3,#", {1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        fs::remove(bPath());
        ProjectSceneListManager l;
        bind(l);
        addIds(l, {1, 2, 3});
        l.setSceneOrder(c.order);
        EXPECT_TRUE(l.pruneToOrder()) << c.order;
        std::vector<int> left;
        for (const auto& kv : *l.getSceneList())
            left.push_back(kv.first);
        EXPECT_EQ(left, c.left) << c.order;
        EXPECT_EQ(exists(bPath()), c.saved) << c.order;
    }
}

TEST_F(SceneListTest, FileWarningsAreSavedOrTakenBack) {
    ProjectSceneListManager l;
    bind(l);
    addIds(l, {1, 2});
    int ids[] = {2, 50};
    EXPECT_TRUE(l.setFileWarning(ids, 2));
    EXPECT_TRUE(l.getScene(2)->getIsFileWarningExist());
    EXPECT_FALSE(l.getScene(1)->getIsFileWarningExist());
    EXPECT_EQ(xpath(bPath(), "string(//item[first=2]/second/mFileWarning)"), "1");
    EXPECT_TRUE(l.resetFileWarning(ids, 1));
    EXPECT_EQ(xpath(bPath(), "string(//item[first=2]/second/mFileWarning)"), "0");
    EXPECT_FALSE(l.setFileWarning(nullptr, 1));
    EXPECT_FALSE(l.setFileWarning(ids, -1));

    // A save that fails (the folder is gone) leaves memory as it was.
    fs::remove_all(scenes());
    EXPECT_FALSE(l.setFileWarning(ids, 1));
    EXPECT_FALSE(l.getScene(2)->getIsFileWarningExist());
}

// A mark that stands as it was is not written again: the panel reports every scene it receives, and
// at 99 scenes each report rewrote the whole list.
TEST_F(SceneListTest, AFileWarningThatStandsLeavesTheFileAlone) {
    ProjectSceneListManager l;
    bind(l);
    addIds(l, {1, 2});
    int ids[] = {2};
    ASSERT_TRUE(l.setFileWarning(ids, 1));
    const auto written = fs::status(bPath()).type() == fs::file_type::regular ? fs::last_write_time(bPath())
                                                                              : fs::file_time_type();
    struct stat before {};
    ASSERT_EQ(stat(bPath().c_str(), &before), 0);
    EXPECT_TRUE(l.setFileWarning(ids, 1));
    int other[] = {1};
    EXPECT_TRUE(l.resetFileWarning(other, 1)); // already clear
    struct stat after {};
    ASSERT_EQ(stat(bPath().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the list was written again";
    EXPECT_EQ(written, fs::last_write_time(bPath()));
    EXPECT_TRUE(l.resetFileWarning(ids, 1));
    EXPECT_EQ(xpath(bPath(), "string(//item[first=2]/second/mFileWarning)"), "0");
}

// The list is served position by position in its display order: an order that leaves scenes out,
// repeats one or names none is mended as the list is read, told in the log and stored.
TEST_F(SceneListTest, AnOrderThatMissesOrRepeatsScenesIsMendedAtLoad) {
    const struct {
        const char* stored;
        std::initializer_list<int> scenes;
        const char* read;
    } cases[] = {
        {"1,2,3,#", {1, 2, 3, 4, 5, 6}, "1,2,3,4,5,6,#"},
        {"6,5,4,3,2,1,#", {1, 2, 3, 4, 5, 6}, nullptr}, // as it stands
        {"2,2,9,1,#", {1, 2, 3}, "2,1,3,#"},
        {"", {4, 7}, "4,7,#"},
        {"#", {1}, "1,#"},
        {"x,3,#", {1, 3}, "3,1,#"},
        {"5,1,#", {}, "#"},
        {"", {}, nullptr},
    };
    for (const auto& c : cases) {
        fs::remove(bPath());
        {
            ProjectSceneListManager first;
            bind(first);
            addIds(first, c.scenes);
            first.setSceneOrder(c.stored);
            ASSERT_TRUE(first.saveScene());
        }
        struct stat before {};
        ASSERT_EQ(stat(bPath().c_str(), &before), 0);
        LogCapture log;
        ProjectSceneListManager l;
        ASSERT_TRUE(l.loadSceneList(widen(oldPath()))) << c.stored;
        const std::string want = c.read ? c.read : c.stored;
        EXPECT_EQ(l.getSceneOrder(), want) << c.stored;
        EXPECT_EQ(xpath(bPath(), "string(//mSceneOrder)"), want) << c.stored;
        EXPECT_EQ(log.contains("scene order of " + bPath()), c.read != nullptr) << c.stored;
        struct stat after {};
        ASSERT_EQ(stat(bPath().c_str(), &after), 0);
        EXPECT_EQ(before.st_ino == after.st_ino, c.read == nullptr) << c.stored;
        EXPECT_EQ(l.getSceneCount(), static_cast<int>(c.scenes.size())) << "no scene is dropped";
    }
}

TEST_F(SceneListTest, TranslationTypeTexts) {
    EXPECT_EQ(ProjectSceneListManager::stringIntoEmTranslationType("left"), TRANSLATION_LEFT);
    EXPECT_EQ(ProjectSceneListManager::stringIntoEmTranslationType("middle"), TRANSLATION_MIDDLE);
    EXPECT_EQ(ProjectSceneListManager::stringIntoEmTranslationType("right"), TRANSLATION_RIGHT);
    EXPECT_EQ(ProjectSceneListManager::stringIntoEmTranslationType("Left"), TRANSLATION_NONE);
    EXPECT_EQ(ProjectSceneListManager::emTranslationTypeIntoString(TRANSLATION_MIDDLE), "middle");
    EXPECT_EQ(ProjectSceneListManager::emTranslationTypeIntoString(static_cast<emTranslationType>(9)),
              "unknow");
    EXPECT_TRUE(ProjectSceneListManager::checkAvaiableScene({1, 5}, 5));
    EXPECT_FALSE(ProjectSceneListManager::checkAvaiableScene({1, 5}, 2));
}

// Stored records of today's chroma key and rotation written with their version-0 element names.
TEST_F(SceneListTest, VersionZeroChromaKeyAndRotationRecordsAreRead) {
    ProjectSceneListManager l;
    bind(l);
    auto* s = new ProjectScene();
    s->setID(1);
    tagSceneItemEffect e;
    e.fg1.chromakey.bDisableOthers = true;
    e.fg1.tform.rotParam.bIsRotV = true;
    s->setSceneItemEffect(e);
    l.addScene(s);
    ASSERT_TRUE(l.saveScene());
    std::string text = readFile(bPath());
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size())
            text.replace(p, from.size(), to);
    };
    // The first occurrence of each record carries its class attributes.
    auto downgrade = [&](const std::string& element) {
        const size_t start = text.find("<" + element + " class_id=");
        ASSERT_NE(start, std::string::npos) << element;
        const size_t v = text.find("version=\"1\"", start);
        ASSERT_LT(v, text.find('>', start));
        text.replace(v, 11, "version=\"0\"");
    };
    downgrade("chromakey");
    downgrade("rotParam");
    replaceAll("bDisableOthers>", "bOnlyView>");
    replaceAll("bIsRotV>", "bIsHAxis>");
    writeFile(bPath(), text);
    ProjectSceneListManager back;
    ASSERT_TRUE(back.loadSceneList(widen(oldPath())));
    ASSERT_NE(back.getScene(1), nullptr);
    EXPECT_TRUE(back.getScene(1)->getSceneItemEffect().fg1.chromakey.bDisableOthers);
    EXPECT_FALSE(back.getScene(1)->getSceneItemEffect().fg2.chromakey.bDisableOthers);
    EXPECT_TRUE(back.getScene(1)->getSceneItemEffect().fg1.tform.rotParam.bIsRotV);
}

// A B file holding a version-0 scene: the flat layout of the older effect model, then converted.
TEST_F(SceneListTest, VersionZeroSceneIsConverted) {
    auto flatScene = [](int id, int effect, bool effectExist) {
        // The first item carries the class attributes of the pair and of the scene (version 0).
        std::string s =
            std::string(id == 1 ? "<item class_id=\"2\" tracking_level=\"0\" version=\"0\">" : "<item>") +
            "<first>" + std::to_string(id) + "</first><second" +
            (id == 1 ? " class_id=\"3\" tracking_level=\"1\" version=\"0\" object_id=\"_0\""
                     : " class_id_reference=\"3\" object_id=\"_1\"") +
            ">";
        auto el = [&](const char* n, const std::string& v) {
            s += std::string("<") + n + ">" + v + "</" + n + ">";
        };
        el("mID", std::to_string(id));
        el("mName", "old" + std::to_string(id));
        for (const char* n : {"mInput", "mThumbnail", "mIsAnimate", "mTitle1", "mTitle2", "mTrans"})
            el(n, std::string(n) == "mThumbnail" ? "" : "1");
        el("mEffect", std::to_string(effect));
        for (const char* n :
             {"mLogo1", "mLogo2", "mAux", "mIsLogo1Display", "mIsLogo2Display", "mTitle1PosX", "mTitle1PosY",
              "mIsTitle1Display", "mTitle2PosX", "mTitle2PosY", "mIsTitle2Display"})
            el(n, "0");
        el("mEffectLeftPosX", "12.5");
        el("mEffectLeftPosY", "-4");
        el("mEffectRightPosX", "0");
        el("mEffectRightPosY", "0");
        for (const char* n : {"mIsLogo1Exist", "mIsLogo2Exist", "mIsTitle1Exist", "mIsTitle2Exist"})
            el(n, "0");
        el("mIsEffectExist", effectExist ? "1" : "0");
        for (const char* n : {"mIsTransExist", "mIsAuxExist", "mFileWarning"})
            el(n, "0");
        el("mEffectLeftInput", "6");
        el("mEffectRightInput", "7");
        for (const char* n : {"mEffectLeftWidth", "mEffectLeftHeight", "mEffectRightWidth",
                              "mEffectRightHeight", "mIsEffectDisplay", "mIsAuxDisplay"})
            el(n, "0");
        el("mEffectSize", "1");
        el("wstrEffectCurrentSelect", "FG1");
        el("mPIP1SnapShot", "3");
        el("mPIP2SnapShot", "4");
        el("mBGSnapShot", "5");
        for (const char* n : {"mIsPIP1SnapShotExist", "mIsPIP2SnapShotExist", "mIsBGSnapShotExist"})
            el(n, "1");
        el("mLastSsID", "5");
        el("mTranslationType", "2");
        el("mCrkMode", "1");
        el("mColorCancel", "1");
        el("mOnlyView", "1");
        for (const char* n : {"mClip", "mGain", "mHue"})
            el(n, "10");
        el("mDensity", "55");
        for (const char* n :
             {"mCcClip", "mCcGain", "mCcLum", "mCcSat", "mCcHue", "mYbLum", "mYbClip", "mYbGain"})
            el(n, "2");
        el("mPip1HundleLeft", "-50");
        el("mPip1HundleRight", "50");
        el("mPip1HundleTop", "60");
        el("mPip1HundleButtom", "-60");
        el("mPip1Size", "40");
        el("mPip1HundleX", "1");
        el("mPip1HundleY", "2");
        el("mPip1CropOn", "1");
        el("mPip1SizeOn", "1");
        el("mPip1ResetType", "1");
        for (const char* n : {"mPip2HundleLeft", "mPip2HundleRight", "mPip2HundleTop", "mPip2HundleButtom",
                              "mPip2Size", "mPip2HundleX", "mPip2HundleY", "mPip2CropOn", "mPip2BorderOn",
                              "mPip2SizeOn", "mPip2ResetType"})
            el(n, "0");
        return s + "</second></item>";
    };
    const std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                             "<!DOCTYPE boost_serialization>\n"
                             "<boost_serialization signature=\"serialization::archive\" version=\"7\">\n"
                             "<ProjectSceneListManager class_id=\"0\" tracking_level=\"0\" version=\"0\">"
                             "<mArrayScene class_id=\"1\" tracking_level=\"0\" version=\"0\">"
                             "<count>2</count><item_version>0</item_version>" +
                             flatScene(1, 12, true) + flatScene(2, 2, true) +
                             "</mArrayScene><mSceneOrder>1,2,#</mSceneOrder></ProjectSceneListManager>"
                             "</boost_serialization>\n";
    writeFile(bPath(), file);
    ProjectSceneListManager l;
    ASSERT_TRUE(l.loadSceneList(widen(oldPath())));
    ASSERT_EQ(l.getSceneCount(), 2);
    const ProjectScene& s1 = *l.getScene(1);
    EXPECT_EQ(s1.getName(), L"old1");
    EXPECT_EQ(s1.getEffectFGInput(FG2), 7);
    EXPECT_EQ(s1.getFGSnapShot(FG2), 4);
    EXPECT_EQ(s1.getBGSnapShot(), 5);
    EXPECT_EQ(s1.getTranlationType(), TRANSLATION_MIDDLE);
    EXPECT_EQ(s1.getEffectSize(), EFFECT_SIZE_LARGE);
    const tagSceneItemEffect& e1 = s1.getSceneItemEffect();
    EXPECT_EQ(e1.iID, 12);
    EXPECT_TRUE(e1.fg1.chromakey.bDisableOthers);      // mOnlyView
    EXPECT_TRUE(e1.fg1.chromakey.bIsOn);               // the on flag of type 12
    EXPECT_EQ(e1.fg1.chromakey.eMode, 0);              // the type's mode stays
    EXPECT_FLOAT_EQ(e1.fg1.chromakey.fDensity, 55.0f); // put back from the older block
    EXPECT_FLOAT_EQ(e1.fg1.crop.cropParam.fLeft, -50.0f);
    EXPECT_FLOAT_EQ(e1.fg1.tform.fSize, 40.0f);
    const tagSceneItemEffect& e2 = l.getScene(2)->getSceneItemEffect();
    EXPECT_EQ(e2.iID, 2);
    EXPECT_FLOAT_EQ(e2.fg2.density.fDensity, 0.0f);
    EXPECT_FLOAT_EQ(e2.fg1.tform.fSize, 50.0f); // size class 1
    EXPECT_FLOAT_EQ(e2.fg1.border.fWidth, 46.9f);
    EXPECT_FLOAT_EQ(e2.fg1.tform.posParam.fPosX, 12.5f);
    EXPECT_FLOAT_EQ(e2.fg1.tform.posParam.fPosY, -4.0f);
    // Saving writes today's layout.
    ASSERT_TRUE(l.saveScene());
    EXPECT_EQ(xpath(bPath(), "string(//mArrayScene/item[1]/second/@version)"), "1");
    EXPECT_EQ(xpath(bPath(), "count(//mOnlyView)"), "0");
}

TEST_F(SceneListTest, StoredSceneOfNewerVersionFailsTheLoad) {
    ProjectSceneListManager l;
    bind(l);
    addIds(l, {1});
    ASSERT_TRUE(l.saveScene());
    std::string text = readFile(bPath());
    const size_t p = text.find("tracking_level=\"1\" version=\"1\"");
    ASSERT_NE(p, std::string::npos);
    text.replace(p, 30, "tracking_level=\"1\" version=\"2\"");
    writeFile(bPath(), text);
    ProjectSceneListManager back;
    EXPECT_FALSE(back.loadSceneList(widen(oldPath())));
    EXPECT_EQ(back.getSceneCount(), 0);
    EXPECT_EQ(readFile(bPath()), text); // an unreadable B file is left as it was
}
