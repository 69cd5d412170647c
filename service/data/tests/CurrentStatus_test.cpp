// The panels' status record: resets, accessor bounds and its stored layout.
#include "CurrentStatus.h"
#include "CurrentStatusListManager.h"
#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ResetCase {
    const char* type;
    bool flag;
    const char* mainType;
    int input;
};

TEST(CurrentStatus, ResetMainDataTakesOnlyExactTabNames) {
    const ResetCase cases[] = {
        {"scene", false, "scene", -1},
        {"input", true, "input", 1007},
        {"Scene", true, "input", 1007},
        {"", false, "input", -1},
    };
    for (const ResetCase& c : cases) {
        CurrentStatus r;
        r.setCurrentID(9);
        r.setSceneSelected(3);
        r.setTop(4);
        r.setPIP1InputSelected(5);
        r.setPIP2InputSelected(6);
        r.setBGInputSelected(7);
        r.setTransitionKind(SceneCommonDefine::TRANSITION_RIGHT);
        r.setFader3Level(77);
        r.setFader3Assigned(true);
        r.setEmbeddedAudioLevel(2, 5);
        r.setMonType(LAAudioDefine::MONITOR_PFL);
        r.setCurrentCameraID(3);
        r.setLeftUpPosX(11);
        r.setURL(L"rtmp://host/live");
        r.resetMainData(c.type, c.flag);
        EXPECT_EQ(c.mainType, r.getMainType()) << c.type;
        EXPECT_EQ(c.input, r.getInputSelected()) << c.type;
        EXPECT_EQ(1, r.getCurrentID());
        EXPECT_EQ(-1, r.getSceneSelected());
        EXPECT_EQ(-1, r.getTop());
        EXPECT_EQ(-1, r.getPIP1InputSelected());
        EXPECT_EQ(-1, r.getPIP2InputSelected());
        EXPECT_EQ(-1, r.getBGInputSelected());
        EXPECT_EQ(SceneCommonDefine::TRANSITION_LEFT, r.getTransitionKind());
        // Faders, monitor, embedded audio, camera, box corners and streaming stay.
        EXPECT_EQ(77, r.getFader3Level());
        EXPECT_TRUE(r.getFader3Assigned());
        EXPECT_EQ(5, r.getEmbeddedAudioLevel(2));
        EXPECT_EQ(LAAudioDefine::MONITOR_PFL, r.getMonType());
        EXPECT_EQ(3, r.getCurrentCameraID());
        EXPECT_EQ(11.0f, r.getLeftUpPosX());
        EXPECT_EQ(L"rtmp://host/live", r.getURL());
    }
}

TEST(CurrentStatus, ResetSubDataRestoresStreamingDefaults) {
    CurrentStatus r;
    r.setURL(L"u");
    r.setStreamingKey(L"k");
    r.setIsFull(true);
    r.setVODFileName(L"x");
    r.setEncodePreset(3);
    r.setVideoSourceType(LAStreamingDefine::VIDEO_SOURCE_AUX);
    r.setAudioSourceType(LAStreamingDefine::AUDIO_SOURCE_MIX);
    r.setFader1Level(12);
    r.resetCurrentData("scene", false);
    EXPECT_EQ(L"", r.getURL());
    EXPECT_EQ(L"", r.getStreamingKey());
    EXPECT_FALSE(r.getIsFull());
    EXPECT_EQ(L"VODCLIP", r.getVODFileName());
    EXPECT_EQ(0, r.getEncodePreset());
    EXPECT_EQ(LAStreamingDefine::VIDEO_SOURCE_PGM, r.getVideoSourceType());
    EXPECT_EQ(LAStreamingDefine::AUDIO_SOURCE_PGM, r.getAudioSourceType());
    EXPECT_EQ(12, r.getFader1Level());
    EXPECT_EQ("scene", r.getMainType());
}

TEST(CurrentStatus, BoxCornersTruncateTowardZero) {
    const struct {
        float in;
        float out;
    } cases[] = {{10.9f, 10.0f}, {-3.7f, -3.0f}, {0.2f, 0.0f}, {1e20f, 2147483647.0f}};
    for (const auto& c : cases) {
        CurrentStatus r;
        r.setLeftUpPosX(c.in);
        r.setRightDownPosY(c.in);
        EXPECT_EQ(c.out, r.getLeftUpPosX()) << c.in;
        EXPECT_EQ(c.out, r.getRightDownPosY()) << c.in;
    }
}

TEST(CurrentStatus, EmbeddedAudioIndexOutsideTheSixChannelsIsIgnored) {
    CurrentStatus r;
    for (int bad : {-1, 6, 100}) {
        r.setEmbeddedAudioLevel(bad, 100);
        r.setEmbeddedAudioAssigned(bad, true);
        EXPECT_EQ(0, r.getEmbeddedAudioLevel(bad));
        EXPECT_FALSE(r.getEmbeddedAudioAssigned(bad));
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(194, r.getEmbeddedAudioLevel(i));
    r.setEmbeddedAudioLevel(5, 50);
    r.setEmbeddedAudioAssigned(0, true);
    EXPECT_EQ(50, r.getEmbeddedAudioLevel(5));
    EXPECT_TRUE(r.getEmbeddedAudioAssigned(0));
}

} // namespace
