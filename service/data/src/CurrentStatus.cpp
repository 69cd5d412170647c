#include "CurrentStatus.h"

#include <cmath>
#include <limits>

bool CurrentStatus::getEmbeddedAudioAssigned(int index) const {
    return static_cast<unsigned>(index) < kEmbeddedChannels ? mEmbeddedAudioAssigned[index] : false;
}

void CurrentStatus::setEmbeddedAudioAssigned(int index, bool v) {
    if (static_cast<unsigned>(index) < kEmbeddedChannels)
        mEmbeddedAudioAssigned[index] = v;
}

int CurrentStatus::getEmbeddedAudioLevel(int index) const {
    return static_cast<unsigned>(index) < kEmbeddedChannels ? mEmbeddedAudioLevel[index] : 0;
}

void CurrentStatus::setEmbeddedAudioLevel(int index, int v) {
    if (static_cast<unsigned>(index) < kEmbeddedChannels)
        mEmbeddedAudioLevel[index] = v;
}

int CurrentStatus::toCorner(float v) {
    // A text that is not a number, or one beyond int, must not become undefined behaviour.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void CurrentStatus::resetMainData(std::string type, bool flag) {
    mMainType = (type == "scene" || type == "input") ? type : "input";
    mCurrentID = 1;
    mSceneSelected = -1;
    mTop = -1;
    mPIP1InputSelected = -1;
    mPIP2InputSelected = -1;
    mBGInputSelected = -1;
    mInputSelected = flag ? 1007 : -1;
    memTransition = SceneCommonDefine::TRANSITION_LEFT;
}

void CurrentStatus::resetSubData() {
    mWstrURL.clear();
    mWstrStreamingKey.clear();
    mIsFull = false;
    mWstrVODFileName = L"VODCLIP";
    miEncodePreset = 0;
    memVideoSourceType = LAStreamingDefine::VIDEO_SOURCE_PGM;
    memAudioSourceType = LAStreamingDefine::AUDIO_SOURCE_PGM;
}

void CurrentStatus::resetCurrentData(std::string type, bool flag) {
    resetMainData(std::move(type), flag);
    resetSubData();
}
