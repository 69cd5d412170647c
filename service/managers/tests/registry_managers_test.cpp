// The list managers on the real data registry started from the factory data: what their changes
// write is well-formed XML (read by xmllint), and a scene created from the preview is stored with the
// values its reply gave.
#include <svcmanagers/AuxManager.h>
#include <svcmanagers/InputManager.h>
#include <svcmanagers/LogoManager.h>
#include <svcmanagers/SceneManager.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/SceneListEditing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RegistryManagers : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svcmanagers_tests");
        const std::string sets = tempRoot.prefix().string() + "/share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets + "/" + d,
                     fs::copy_options::recursive);
        ASSERT_TRUE(registry()->initialize());
    }
    void TearDown() override { stop(); }
    void stop() {
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        j4sys_exit();
    }
    static IDataListManager* registry() { return IDataListManager::getInstance(); }

    // Every XML file under the root with its content.
    std::map<fs::path, std::string> xmlFiles() const {
        std::map<fs::path, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(tempRoot.root()))
            if (e.is_regular_file() && e.path().extension() == ".xml")
                out[e.path()] = testing_support::TempRootGuard::readFile(e.path());
        return out;
    }
};

struct ScenePanel : ISceneManagerCallBack {
    int id = 0;
    std::vector<SceneCommonDefine::tagCreateSceneParam> created;
    void initializeCallBack(bool) override {}
    void CreateSceneCallBack(SceneCommonDefine::tagCreateSceneParam r) override { created.push_back(r); }
    void getSceneListCallBack(SceneCommonDefine::tagSceneList) override {}
    void getSceneSortListCallBack(SceneCommonDefine::tagSceneSortList) override {}
    void getSceneCountCallBack(int) override {}
    void getTopSceneIDPCICallBack(int) override {}
    void getClientID(int clientID) override { id = clientID; }
    void getTotalOfSceneListCallBack(int) override {}
    void getSceneListBatchCallBack(SceneCommonDefine::tagGetSceneList) override {}
};

struct NoListPanel : IAuxManagerCallBack, IInputManagerCallBack, ILogoManagerCallBack {
    int id = 0;
    void getClientID(int clientID) override { id = clientID; }
    void getAUXListCallBack(SceneCommonDefine::tagAUXItemParam) override {}
    void AuxIsUpdateCallBack() override {}
    void getTotalOfAUXListCallBack(int) override {}
    void getAUXListBatchedCallBack(SceneCommonDefine::tagGetAuxList) override {}
    void initialize() override {}
    void getInputListCallBack(SceneCommonDefine::tagInputDataListParam) override {}
    void InputIsUpdateCallBack() override {}
    void getTotalOfInputListCallBack(int) override {}
    void getInputListBatchedCallBack(SceneCommonDefine::tagGetInputList) override {}
    void getLogo1ListCallBack(SceneCommonDefine::tagLogoItemParam) override {}
    void getLogo2ListCallBack(SceneCommonDefine::tagLogoItemParam) override {}
    void logoIsUpdateCallBack() override {}
    void getTotalOfLogo1ListCallBack(int) override {}
    void getTotalOfLogo2ListCallBack(int) override {}
    void getLogo1ListBatchedCallBack(SceneCommonDefine::tagGetLogoList) override {}
    void getLogo2ListBatchedCallBack(SceneCommonDefine::tagGetLogoList) override {}
};

TEST_F(RegistryManagers, ChangedListFilesAreWellFormedAndANewSceneIsStoredAsReplied) {
    int aux = ProjectItemMakers::addAux(registry()->getProjectAuxSerializerInstance(), 6, -1);
    int input = ProjectItemMakers::addInput(registry()->getProjectInputSerializerInstance(), 4, -1, L"Bars");
    int logo = ProjectItemMakers::addLogo(registry()->getProjectLogo2ListInstance(), 3.0f, 4.0f, L"");
    ASSERT_GT(aux, 0);
    ASSERT_GT(input, 0);
    ASSERT_GT(logo, 0);
    const auto before = xmlFiles();

    SceneManager scenes;
    ScenePanel panel;
    scenes.registerCallBack(&panel);
    scenes.createScene(panel.id);
    ASSERT_EQ(panel.created.size(), 1u);
    const SceneCommonDefine::tagCreateSceneParam reply = panel.created[0];
    ASSERT_EQ(reply.isDiskFull, 0);
    SceneCommonDefine::tagSceneSortList order;
    order.sceneIDs = {reply.item.iSceneID};
    scenes.setSceneOrder(order);

    NoListPanel lists;
    AuxManager auxes;
    auxes.registerCallBack(&lists);
    SceneCommonDefine::tagOptionSortList ids;
    ids.itemIDs = {aux};
    auxes.setAuxOrder(ids);
    auxes.removeAux({lists.id, aux, 0});
    InputManager inputs;
    inputs.registerCallBack(&lists);
    ids.itemIDs = {input};
    inputs.setInputOrder(ids);
    inputs.removeInput({lists.id, input, 0});
    LogoManager logos;
    logos.registerCallBack(&lists);
    logos.rename({lists.id, 2, logo, L"Renamed"});
    logos.removeLogo({lists.id, logo, 2});

    std::vector<fs::path> changed;
    for (const auto& [path, text] : xmlFiles()) {
        auto old = before.find(path);
        if (old == before.end() || old->second != text)
            changed.push_back(path);
    }
    std::string names;
    for (const auto& path : changed)
        names += path.filename().string() + " ";
    for (const char* list : {"SceneList", "AuxList", "InputList", "Logo2List"})
        EXPECT_NE(names.find(list), std::string::npos) << list << " not written; written: " << names;
    for (const auto& path : changed) {
        std::string cmd = "xmllint --noout '" + path.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << path;
    }

    // Started again from what was written, the project holds the scene with the reply's values.
    stop();
    j4sys_init();
    ASSERT_TRUE(registry()->initialize());
    SceneCommonDefine::tagSceneItem stored;
    ASSERT_TRUE(SceneListEditing::readScene(registry()->getProjectSceneSerializerInstance(),
                                            reply.item.iSceneID, stored));
    EXPECT_EQ(stored.wstrName, reply.item.wstrName);
    EXPECT_EQ(stored.wstrThumbnail, reply.item.wstrThumbnail);
    EXPECT_EQ(stored.bIsAnimate, reply.item.bIsAnimate);
    EXPECT_EQ(stored.iLastSnapShotID, reply.item.iLastSnapShotID);
    EXPECT_EQ(stored.wstrEffectCurrentSelect, reply.item.wstrEffectCurrentSelect);
    EXPECT_EQ(stored.iInput, reply.item.iInput);
    EXPECT_EQ(registry()->getProjectSceneSerializerInstance()->getSceneOrder(),
              std::to_string(reply.item.iSceneID) + ",#");
}

} // namespace
