// Camera snapshot list: older-file reading, empty skeleton on a fresh project, B file round trip.
#include "ProjectCameraSsListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

using namespace datatest;

class CameraSsListTest : public ProjectModelRoot {
protected:
    std::string folder() const { return working() + "/CameraSnapShot"; }
    std::string oldPath() const { return folder() + "/CameraSsList.xml"; }
    std::string bPath() const { return folder() + "/CameraSsListB.xml"; }
};

TEST_F(CameraSsListTest, FreshProjectGetsEmptySkeletonAndBFile) {
    ProjectCameraSsListManager list;
    EXPECT_TRUE(list.initialize(oldPath()));
    EXPECT_EQ(list.getSnapShotCount(), 0);
    ASSERT_TRUE(xmllintAccepts(oldPath()));
    EXPECT_EQ(xp(oldPath(), "name(/*)"), "root");
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "string(//mProjectCameraSerializer/count)"), "0");
}

TEST_F(CameraSsListTest, OlderFileMigratesWithStrictTexts) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <cameraSs uuid="1" id="3" name="Podium" thumbnailPath="t/1-3.png" detail="wide" isEmpty="false" isPanTiltEnable="true" isZoomEnable="true" whiteBalance="OUTDOOR"/>
  <cameraSs uuid="1" id="3" name="second" isEmpty="TRUE" whiteBalance="outdoor"/>
  <cameraSs uuid="2" id="0" isEmpty="1" whiteBalance="MANUAL"/>
  <cameraSs/>
</root>
)");
    ProjectCameraSsListManager list;
    ASSERT_TRUE(list.initialize(oldPath()));
    ASSERT_EQ(list.getProjectCameraCount(), 4);
    ProjectCameraSs* s = list.getProjectCamera(1, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), L"Podium"); // the first of two with the same numbers
    EXPECT_EQ(s->getThumbnailPath(), L"t/1-3.png");
    EXPECT_EQ(s->getDetail(), L"wide");
    EXPECT_TRUE(s->getIsPanTiltEnable());
    EXPECT_TRUE(s->getIsZoomEnable());
    EXPECT_EQ(s->getWhiteBalance(), CameraCtrl::WB_OUTDOOR);
    ProjectCameraSs* second = (*list.getCameraSsList())[1];
    EXPECT_FALSE(second->getIsEmpty());
    EXPECT_EQ(second->getWhiteBalance(), CameraCtrl::WB_DISABLE);
    EXPECT_FALSE(list.getProjectCamera(2, 0)->getIsEmpty());
    EXPECT_EQ(list.getProjectCamera(2, 0)->getWhiteBalance(), CameraCtrl::WB_MANUAL);
    EXPECT_NE(list.getProjectCamera(0, 0), nullptr);
    EXPECT_EQ(list.getProjectCamera(9, 9), nullptr);

    // Changed in place and saved; the B file is read back, the older file is left alone.
    s->setIsEmpty(true);
    s->setName(L"\u8b1b\u58c7");
    ASSERT_TRUE(list.save());
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "string(//mProjectCameraSerializer/item[1]/mWhiteBalance)"), "3");
    const std::string old = readFile(oldPath());
    ProjectCameraSsListManager back;
    ASSERT_TRUE(back.initialize(oldPath()));
    EXPECT_EQ(back.getSnapShotCount(), 4);
    EXPECT_TRUE(back.getProjectCamera(1, 3)->getIsEmpty());
    EXPECT_EQ(back.getProjectCamera(1, 3)->getName(), L"\u8b1b\u58c7");
    EXPECT_EQ(readFile(oldPath()), old);
    // Membership comes only from the file.
    EXPECT_TRUE(back.deleteSnapShot(1, 3));
    EXPECT_TRUE(back.addSnapShot(nullptr));
    EXPECT_EQ(back.getSnapShotCount(), 4);
}

TEST_F(CameraSsListTest, UnparsableOlderFileIsAFailedLoadAndLeftAsItIs) {
    writeFile(oldPath(), "<root><cameraSs");
    ProjectCameraSsListManager list;
    EXPECT_FALSE(list.initialize(oldPath()));
    EXPECT_EQ(readFile(oldPath()), "<root><cameraSs");
    EXPECT_FALSE(exists(bPath()));
}

TEST(CameraSsAttributes, NullArgumentsAreRefused) {
    ProjectCameraInfo_t info;
    ProjectCameraSs s;
    EXPECT_FALSE(ProjectCameraSsListManager::setProjectCameraAttribute(nullptr, &s));
    EXPECT_FALSE(ProjectCameraSsListManager::setProjectCameraAttribute(&info, nullptr));
    info.uuid = "12abc";
    info.whiteBalance = "ONEPUSH";
    EXPECT_TRUE(ProjectCameraSsListManager::setProjectCameraAttribute(&info, &s));
    EXPECT_EQ(s.getUUID(), 12);
    EXPECT_EQ(s.getWhiteBalance(), CameraCtrl::WB_ONEPUSH);
}
