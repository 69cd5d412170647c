// The missing-file marks of a deleted library item in the current project's scenes: the references
// of the kind that name the item become -2 and the scene list is saved; the reserved input 1009 is
// never marked.
#include <fixtures/files/FilesRoot.h>

#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/LibraryItemReaders.h>
#include <svcdata/ProjectItemMakers.h>

namespace filestest {
namespace {

using LibraryItemReaders::SceneReference;

class Marks : public FilesRoot {
public:
    // A new scene holding NEXT's selections: logo layer 1 = a new logo; input = the given one.
    int sceneWithLogo(int& logoId, int input = -1) {
        logoId = ProjectItemMakers::addLogo(registry()->getProjectLogo1ListInstance(), 0.1f, 0.2f, L"");
        INextSceneManager* next = registry()->getNextSceneInstance();
        EXPECT_TRUE(next->selectLogo(KeyDefine::LOGO1, logoId));
        if (input >= 0) {
            EXPECT_TRUE(next->selectInput(input));
        }
        IProjectSceneListManager* scenes = registry()->getProjectSceneSerializerInstance();
        ProjectScene* scene = scenes->createScene();
        EXPECT_NE(nullptr, scene);
        EXPECT_TRUE(next->setCurrentScene(*scene));
        EXPECT_TRUE(scenes->addScene(scene));
        for (auto& e : *scenes->getSceneList())
            if (e.second == scene)
                return e.first;
        return -1;
    }
    static int reference(SceneReference kind, int sceneId) {
        return LibraryItemReaders::sceneReference(registry()->getProjectSceneSerializerInstance(), kind,
                                                  sceneId);
    }
};

TEST_F(Marks, ADeletedLogoIsMarkedMissingInTheScenes) {
    int logo = -1;
    int scene = sceneWithLogo(logo);
    ASSERT_GE(scene, 1);
    ASSERT_EQ(logo, reference(SceneReference::Logo1, scene));
    // Another kind with the same id marks nothing.
    onWorker([&] { service->setLogo2FileNotFound(logo); });
    EXPECT_EQ(logo, reference(SceneReference::Logo1, scene));
    onWorker([&] { service->setLogo1FileNotFound(logo); });
    EXPECT_EQ(-2, reference(SceneReference::Logo1, scene));
}

TEST_F(Marks, TheReservedMediaPlayerInputIsNeverMarked) {
    const int player =
        ProjectItemMakers::addInput(registry()->getProjectInputSerializerInstance(),
                                    SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE, -1, L"player", L"");
    ASSERT_EQ(1009, player);
    int logo = -1;
    int scene = sceneWithLogo(logo, player);
    ASSERT_GE(scene, 1);
    ASSERT_EQ(1009, reference(SceneReference::Input, scene));
    onWorker([&] { service->setInputFileNotFound(1009); });
    EXPECT_EQ(1009, reference(SceneReference::Input, scene));
}

} // namespace
} // namespace filestest
