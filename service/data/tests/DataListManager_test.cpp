// The registry's objects and getters, the links it installs for the live scene states and the order
// texts, and the routing of list changes to the four list manager services.
#include "NextSceneManager.h"
#include "RegistryRoot.h"
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IListManagerNotices.h>
#include <svcdata/INextSceneLinks.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/ITitleImageManager.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

std::string ids(const SceneCommonDefine::tagCreateNewEditInfo& info) {
    std::string s = std::to_string(info.count) + "/" + std::to_string(info.dataSize) + ":";
    const int32_t* p = static_cast<const int32_t*>(info.itemIDs);
    for (int i = 0; p && i < info.count; ++i)
        s += std::to_string(p[i]) + ",";
    return s;
}

// Recording fakes of the four list manager services: each call is kept as "<service>.<op> <args>".
struct FakeLogo : ILogoManagerNotices {
    Calls& calls;
    explicit FakeLogo(Calls& c) : calls(c) {}
    void logo1IsUpdate() override { calls.push_back("logo.logo1IsUpdate"); }
    void logo2IsUpdate() override { calls.push_back("logo.logo2IsUpdate"); }
    void updateLogo1Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateLogo1Edit", i); }
    void updateLogo2Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateLogo2Edit", i); }
    void updateLogo1Delete(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateLogo1Delete", i);
    }
    void updateLogo2Delete(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateLogo2Delete", i);
    }
    void updateLogo1Replace(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateLogo1Replace", i);
    }
    void updateLogo2Replace(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateLogo2Replace", i);
    }
    void rec(const char* op, const SceneCommonDefine::tagCreateNewEditInfo& i) {
        calls.push_back(std::string("logo.") + op + " " + ids(i));
    }
};

struct FakeTitler : ITitlerManagerNotices {
    Calls& calls;
    explicit FakeTitler(Calls& c) : calls(c) {}
    void title1IsUpdate() override { calls.push_back("titler.title1IsUpdate"); }
    void title2IsUpdate() override { calls.push_back("titler.title2IsUpdate"); }
    void updateTitle1Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateTitle1Edit", i); }
    void updateTitle2Edit(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateTitle2Edit", i); }
    void updateTitle1Delete(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateTitle1Delete", i);
    }
    void updateTitle2Delete(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateTitle2Delete", i);
    }
    void updateTitle1Replace(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateTitle1Replace", i);
    }
    void updateTitle2Replace(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateTitle2Replace", i);
    }
    void updateInputNameInTitle1(SceneCommonDefine::tagSystemModifyInputName i) override {
        name("updateInputNameInTitle1", i);
    }
    void updateInputNameInTitle2(SceneCommonDefine::tagSystemModifyInputName i) override {
        name("updateInputNameInTitle2", i);
    }
    void rec(const char* op, const SceneCommonDefine::tagCreateNewEditInfo& i) {
        calls.push_back(std::string("titler.") + op + " " + ids(i));
    }
    void name(const char* op, const SceneCommonDefine::tagSystemModifyInputName& i) {
        calls.push_back(std::string("titler.") + op + " " + std::to_string(i.portNo) + " " +
                        CommonFunction::wstringToStringType(i.name) + " " + std::to_string(i.listType));
    }
};

struct FakeInput : IInputManagerNotices {
    Calls& calls;
    explicit FakeInput(Calls& c) : calls(c) {}
    void InputIsUpdate() override { calls.push_back("input.InputIsUpdate"); }
    void updateInputEdit(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateInputEdit", i); }
    void updateInputDelete(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateInputDelete", i);
    }
    void updateInputReplace(SceneCommonDefine::tagCreateNewEditInfo i) override {
        rec("updateInputReplace", i);
    }
    void updateInputName(SceneCommonDefine::tagSystemModifyInputName i) override {
        calls.push_back("input.updateInputName " + std::to_string(i.portNo) + " " +
                        CommonFunction::wstringToStringType(i.name));
    }
    void updateInputConnect(SceneCommonDefine::tagSystemModifyConnect i) override {
        calls.push_back("input.updateInputConnect " + std::to_string(i.portNo) + " " +
                        std::to_string(i.connector));
    }
    void updateInputRemoteControl(SceneCommonDefine::tagSystemRemoteControl i) override {
        calls.push_back("input.updateInputRemoteControl " + std::to_string(i.portNo) + " " +
                        std::to_string(i.remoteControl) + " " + std::to_string(i.option));
    }
    void rec(const char* op, const SceneCommonDefine::tagCreateNewEditInfo& i) {
        calls.push_back(std::string("input.") + op + " " + ids(i));
    }
};

struct FakeAux : IAuxManagerNotices {
    Calls& calls;
    explicit FakeAux(Calls& c) : calls(c) {}
    void AuxIsUpdate() override { calls.push_back("aux.AuxIsUpdate"); }
    void updateAuxEdit(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateAuxEdit", i); }
    void updateAuxDelete(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateAuxDelete", i); }
    void updateAuxReplace(SceneCommonDefine::tagCreateNewEditInfo i) override { rec("updateAuxReplace", i); }
    void updateInputName(SceneCommonDefine::tagSystemModifyInputName i) override {
        calls.push_back("aux.updateInputName " + std::to_string(i.portNo) + " " +
                        CommonFunction::wstringToStringType(i.name));
    }
    void rec(const char* op, const SceneCommonDefine::tagCreateNewEditInfo& i) {
        calls.push_back(std::string("aux.") + op + " " + ids(i));
    }
};

// The registry with the four fakes registered; no data is loaded (the relays need none).
class Routing : public RegistryRoot {
protected:
    void SetUp() override {
        RegistryRoot::SetUp();
        registry()->registerLogoDataCallBack(&logo);
        registry()->registerTitleDataCallBack(&titler);
        registry()->registerInputDataCallBack(&input);
        registry()->registerAuxDataCallBack(&aux);
    }
    Calls calls;
    FakeLogo logo{calls};
    FakeTitler titler{calls};
    FakeInput input{calls};
    FakeAux aux{calls};
};

} // namespace

TEST_F(Routing, AddedSourcesReachTheListService) {
    const std::vector<std::pair<int, Calls>> cases = {
        {0, {}},
        {1, {"logo.logo1IsUpdate"}},
        {2, {"logo.logo2IsUpdate"}},
        {3, {"titler.title1IsUpdate"}},
        {4, {"titler.title2IsUpdate"}},
        {5, {"input.InputIsUpdate"}},
        {6, {"aux.AuxIsUpdate"}},
        {7, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        registry()->onAddSourceComplete(emSourceType(c.first));
        EXPECT_EQ(c.second, calls) << "source type " << c.first;
    }
}

TEST_F(Routing, LibraryChangesGoToTheOperationOfTheirListAndKind) {
    int32_t three[] = {7, 8, 9};
    struct Case {
        int list, kind;
        const char* call; // nullptr: nothing
    } cases[] = {
        {1, 2, "titler.updateTitle1Edit"},
        {2, 2, "titler.updateTitle2Edit"},
        {3, 2, "aux.updateAuxEdit"},
        {4, 2, "input.updateInputEdit"},
        {5, 2, "logo.updateLogo1Edit"},
        {6, 2, "logo.updateLogo2Edit"},
        {1, 3, "titler.updateTitle1Delete"},
        {2, 3, "titler.updateTitle2Delete"},
        {3, 3, "aux.updateAuxDelete"},
        {4, 3, "input.updateInputDelete"},
        {5, 3, "logo.updateLogo1Delete"},
        {6, 3, "logo.updateLogo2Delete"},
        {1, 4, "titler.updateTitle1Replace"},
        {2, 4, "titler.updateTitle2Replace"},
        {3, 4, "aux.updateAuxReplace"},
        {4, 4, "input.updateInputReplace"},
        {5, 4, "logo.updateLogo1Replace"},
        {6, 4, "logo.updateLogo2Replace"},
        {4, 1, nullptr},
        {4, 5, nullptr},
        {0, 3, nullptr},
        {7, 3, nullptr},
    };
    for (const auto& c : cases) {
        calls.clear();
        FileManagerDefine::_tagOptionListModifyInfo info;
        info.pItemIDs = three;
        info.iCount = 3;
        info.emListType = FileManagerDefine::_emOPTIONLIST_TYPE(c.list);
        info.iModifyType = c.kind;
        registry()->updateTitlerMessage(info);
        // The edit record carries the caller's ids, their count and count x 4 bytes.
        const Calls expected = c.call ? Calls{std::string(c.call) + " 3/12:7,8,9,"} : Calls{};
        EXPECT_EQ(expected, calls) << "list " << c.list << " kind " << c.kind;
    }
}

TEST_F(Routing, InputChangesFromTheSystemSetup) {
    const std::vector<std::pair<int, Calls>> cases = {
        {1, {"input.updateInputName 3 CAM A"}},
        {2, {"aux.updateInputName 3 CAM A"}},
        {3, {"titler.updateInputNameInTitle1 3 CAM A 3"}},
        {4, {"titler.updateInputNameInTitle2 3 CAM A 4"}},
        {0, {}},
        {5, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        SceneCommonDefine::tagSystemModifyInputName info;
        info.portNo = 3;
        info.name = L"CAM A";
        info.listType = c.first;
        registry()->updateInputNameMessage(info);
        EXPECT_EQ(c.second, calls) << "target " << c.first;
    }
    calls.clear();
    SceneCommonDefine::tagSystemModifyConnect connect;
    connect.portNo = 2;
    connect.connector = 4;
    registry()->updateInputConnectMessage(connect);
    SceneCommonDefine::tagSystemRemoteControl remote;
    remote.portNo = 5;
    remote.remoteControl = 7;
    remote.option = 9;
    registry()->updateInputRemoteControlMessage(remote);
    EXPECT_EQ((Calls{"input.updateInputConnect 2 4", "input.updateInputRemoteControl 5 7 9"}), calls);
}

TEST_F(Routing, RegistrationReplacesAndUnregisteringKeeps) {
    Calls second;
    FakeInput other(second);
    registry()->registerInputDataCallBack(&other);
    registry()->registerInputDataCallBack(nullptr);
    registry()->unregisterInputDataCallBack(1);
    registry()->unregisterLogoDataCallBack(1);
    registry()->onAddSourceComplete(SourceType_Input);
    registry()->onAddSourceComplete(SourceType_Logo1);
    EXPECT_EQ((Calls{"logo.logo1IsUpdate"}), calls);
    EXPECT_EQ((Calls{"input.InputIsUpdate"}), second);
}

TEST_F(RegistryRoot, WithoutATitlerEveryLibraryChangeIsDropped) {
    Calls calls;
    FakeInput input(calls);
    FakeLogo logo(calls);
    registry()->registerInputDataCallBack(&input);
    registry()->registerLogoDataCallBack(&logo);
    int32_t id = 4;
    for (int list : {4, 5}) {
        FileManagerDefine::_tagOptionListModifyInfo info;
        info.pItemIDs = &id;
        info.iCount = 1;
        info.emListType = FileManagerDefine::_emOPTIONLIST_TYPE(list);
        info.iModifyType = 3;
        registry()->updateTitlerMessage(info);
    }
    EXPECT_TRUE(calls.empty());
    // Messages for services that never registered are dropped as well.
    registry()->onAddSourceComplete(SourceType_Aux);
    registry()->updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName{-1, L"x", 3});
    EXPECT_TRUE(calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Objects and getters

TEST_F(RegistryRoot, EveryGetterIsNullBeforeTheObjectsExist) {
    DataListManager* r = registry();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(r, IDataListManager::getInstance());
    const void* getters[] = {
        r->getDataLogoInstance(),
        r->getVODDataManager(),
        r->getRecordingDataManager(),
        r->getTitleImageInstance(),
        r->getTitleResourceInstance(),
        r->getFontDataManagerInstance(),
        r->getMPMovieDataManagerInstance(),
        r->getMediaPlayerMgrInstance(),
        r->getUserTemplateFileManagerInstance(),
        r->getAUXSettingInstance(),
        r->getCameraSettingSerializerInstance(),
        r->getEncodePresetDataInstance(),
        r->getSystemSettingInstance(),
        r->getVersionSerializerInstance(),
        r->getProjectAuxSerializerInstance(),
        r->getProjectEffectSerializerInstance(),
        r->getProjectInputSerializerInstance(),
        r->getProjectLogoListInstance(KeyDefine::LOGO1),
        r->getProjectLogo1ListInstance(),
        r->getProjectLogo2ListInstance(),
        r->getProjectSceneSerializerInstance(),
        r->getProjectCameraSerializerInstance(),
        r->getProjectTitleListInstance(KeyDefine::TITLE2),
        r->getProjectTitle1ListInstance(),
        r->getProjectTitle2ListInstance(),
        r->getProjectTransSerializerInstance(),
        r->getAudioAccessDataInstance(),
        r->getAudioInputListDataInstance(),
        r->getAudioInstantStartDataInstance(),
        r->getAudioMixerDataInstance(),
        r->getAudioSetupDataInstance(),
        r->getAudioSettingInstance(),
        r->getProjectDataInstance(),
        r->getStreamSettingInstance(),
        r->getRecordingSettingInstance(),
        r->getProjectChromakeyListInstance(),
        r->getProjectEffectPatternListInstance(),
        r->getCurrentStatusInstance(),
        r->getSystemSetupInstance(),
        r->getNextSceneInstance(),
        r->getPGMSceneInstance(),
        r->getOtherProjectTitleList(KeyDefine::TITLE1),
        r->getOtherProjectTitle1List(),
        r->getOtherProjectTitle2List(),
        r->getOtherProjectAuxList(),
        r->getOtherProjectInputList(),
        r->getOtherProjectLogo1List(),
        r->getOtherProjectLogo2List(),
        r->getOtherProjectSceneList(),
        r->getOtherProjectMediaPlayerList(),
        r->getOtherProjectSystemSetupInfo(),
    };
    for (size_t i = 0; i < sizeof getters / sizeof getters[0]; ++i)
        EXPECT_EQ(nullptr, getters[i]) << "getter " << i;
    const SceneCommonDefine::optionPath& p = r->getOptionPath();
    for (const std::wstring* f :
         {&p.scenePath, &p.inputPath, &p.cameraSsPath, &p.auxPath, &p.effectPath, &p.logo1Path, &p.logo2Path,
          &p.title1Path, &p.title2Path, &p.transPath, &p.chromakeyPath, &p.effectPatternPath})
        EXPECT_EQ(L"undefined", *f);
}

TEST_F(RegistryRoot, ObjectsAreCreatedOnceAndListsWaitForTheProjectLoad) {
    DataListManager* r = registry();
    r->getAllInstance();
    EXPECT_NE(nullptr, r->getSystemSetupInstance());
    EXPECT_NE(nullptr, r->getPGMSceneInstance());
    EXPECT_NE(nullptr, r->getAudioMixerDataInstance());
    EXPECT_NE(nullptr, r->getOtherProjectAuxList());
    // The project's lists exist only once the project is loaded.
    EXPECT_EQ(nullptr, r->getProjectAuxSerializerInstance());
    EXPECT_EQ(nullptr, r->getProjectEffectPatternListInstance());
    const void* before[] = {r->getDataLogoInstance(),    r->getSystemSetupInstance(),
                            r->getNextSceneInstance(),   r->getPGMSceneInstance(),
                            r->getProjectDataInstance(), r->getCurrentStatusInstance()};
    r->getAllInstance();
    const void* after[] = {r->getDataLogoInstance(),    r->getSystemSetupInstance(),
                           r->getNextSceneInstance(),   r->getPGMSceneInstance(),
                           r->getProjectDataInstance(), r->getCurrentStatusInstance()};
    for (size_t i = 0; i < sizeof before / sizeof before[0]; ++i)
        EXPECT_EQ(before[i], after[i]) << i;
    EXPECT_NE(r->getNextSceneInstance(), r->getPGMSceneInstance());

    r->setAllMemberPath(L"/P");
    EXPECT_EQ(L"/P/CurrentProject/Scenes/SceneList.xml", r->getOptionPath().scenePath);
    EXPECT_EQ(L"/P/CurrentProject/CameraSnapShot/CameraSsList.xml", r->getOptionPath().cameraSsPath);
    EXPECT_EQ(L"/P/CurrentProject/ProjectResource/ChromakeySetting.xml", r->getOptionPath().chromakeyPath);
    EXPECT_EQ(L"/P/CurrentProject/ProjectResource/EffectPatterns", r->getOptionPath().effectPatternPath);
}

TEST_F(RegistryRoot, ListChoiceByNumberAndTheLinksOfTheLiveScenes) {
    stageFactory();
    DataListManager* r = registry();
    ASSERT_TRUE(r->initialize());
    for (int no : {0, 1, 5}) {
        EXPECT_EQ(no == 0 ? r->getProjectLogo1ListInstance() : r->getProjectLogo2ListInstance(),
                  r->getProjectLogoListInstance(KeyDefine::LOGO_NO_t(no)));
        EXPECT_EQ(no == 0 ? r->getProjectTitle1ListInstance() : r->getProjectTitle2ListInstance(),
                  r->getProjectTitleListInstance(KeyDefine::TITLE_NO_t(no)));
        EXPECT_EQ(no == 0 ? r->getOtherProjectTitle1List() : r->getOtherProjectTitle2List(),
                  r->getOtherProjectTitleList(KeyDefine::TITLE_NO_t(no)));
    }
    EXPECT_NE(r->getProjectLogo1ListInstance(), r->getProjectLogo2ListInstance());

    // The live scene states reach the real objects.
    INextSceneLinks* links = getNextSceneLinks();
    ASSERT_NE(nullptr, links);
    EXPECT_EQ(static_cast<ISystemSetupLayers*>(r->getSystemSetupInstance()), links->getSystemSetup());
    EXPECT_EQ(r->getProjectInputSerializerInstance(), links->getInputList());
    EXPECT_EQ(r->getProjectTitle2ListInstance(), links->getTitleList(KeyDefine::TITLE2));
    EXPECT_EQ(r->getProjectEffectPatternListInstance(), links->getEffectPatternList());
    EXPECT_EQ(r->getCurrentStatusInstance(), links->getCurrentStatusManager());
    EXPECT_EQ(dynamic_cast<ITitleLibrary*>(r->getTitleImageInstance()), links->getTitleImageLibrary());
    EXPECT_NE(nullptr, links->getTitleResourceLibrary());
    EXPECT_EQ(dynamic_cast<ILogoLibrary*>(r->getDataLogoInstance()), links->getLogoLibrary());
    EXPECT_NE(nullptr, links->getArchiveManager());
    EXPECT_EQ(IPathManagerEx::getInstance(), links->getPathManager());

    // The order texts come from the current lists.
    int32_t order[99];
    ASSERT_EQ(6, CommonFunction::getOrder(emSortType_Input, order, 99));
    EXPECT_EQ(1001, order[0]);
    EXPECT_EQ(1006, order[5]);
    ASSERT_EQ(1, CommonFunction::getOrder(emSortType_Aux, order, 99));
    EXPECT_EQ(101, order[0]);
    EXPECT_EQ(0, CommonFunction::getOrder(emSortType_Title2, order, 99));

    IDataListManager::cleanUp();
    EXPECT_EQ(nullptr, getNextSceneLinks());
    EXPECT_EQ(-1, CommonFunction::getOrder(emSortType_Input, order, 99));
    IDataListManager::cleanUp(); // a second call does nothing
}
