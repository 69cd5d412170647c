#include "DataTestSupport.h"
#include "ProjectSceneListManager.h"

#include <gtest/gtest.h>

using namespace datatest;

class SceneListTest : public testing_support::TempRoot {
protected:
    std::string scenes() const { return tempRoot.data().string() + "/CurrentProject/Scenes"; }
    std::string oldPath() const { return scenes() + "/SceneList.xml"; }
    std::string bPath() const { return scenes() + "/SceneListB.xml"; }
    std::wstring oldPathW() const {
        const std::string s = oldPath();
        return std::wstring(s.begin(), s.end());
    }
};

TEST_F(SceneListTest, SmokeRoundTrip) {
    std::filesystem::create_directories(scenes());
    ProjectSceneListManager list;
    EXPECT_FALSE(list.loadSceneList(oldPathW()));
    ProjectScene* s = list.createScene();
    ASSERT_NE(s, nullptr);
    s->setName(L"\u30b7\u30fc\u30f3\u4e00");
    list.addScene(s);
    list.setSceneOrder("1,#");
    ASSERT_TRUE(list.saveScene());
    EXPECT_TRUE(xmllintAccepts(bPath()));
    std::cout << readFile(bPath());
    ProjectSceneListManager back;
    ASSERT_TRUE(back.loadSceneList(oldPathW()));
    ASSERT_NE(back.getScene(1), nullptr);
    EXPECT_EQ(back.getScene(1)->getName(), L"\u30b7\u30fc\u30f3\u4e00");
}
