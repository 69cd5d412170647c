// The panels' status record: what the operator last chose on the main panel and the sub panel
// (list tab, selections, transition choice, faders, monitor, embedded audio, camera, chroma-key
// box, streaming values). One record lives in the back-end, owned by CurrentStatusListManager.
// It holds the streaming key, so every file it is stored in is readable by the back-end only.
#pragma once

#include "BSXML.h"
#include "CameraInfoSerialize.h"
#include <payload/LAAudioDefine.h>
#include <payload/LAStreamingDefine.h>
#include <payload/SceneCommonDefineStatus.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

// Raw attribute texts of the older CurrentStatus.xml between the file and the record.
struct CurrentStatusInfo_t {
    std::string defaultProjectID;    // "defaultProject" / "id"
    std::string checkDialog;         // "ShowFileOption" / "CheckDialog"
    std::string mainType;            // "inputSceneTab" / "type"
    std::string inputSelected;       // "input" / "selected"
    std::string pip1InputSelected;   // "PIP1input" / "selected"
    std::string pip2InputSelected;   // "PIP2input" / "selected"
    std::string bgInputSelected;     // "BGinput" / "selected"
    std::string sceneSelected;       // "scene" / "selected"
    std::string top;                 // "scene" / "top"
    std::string transition;          // "transition" / "kind"
    std::string faderAssigned[6];    // "fader1".."fader6" / "assigned"
    std::string faderLevel[6];       // "fader1".."fader6" / "level"
    std::string embeddedAssigned[6]; // "EmbeddedAudio1".."EmbeddedAudio6" / "assigned"
    std::string embeddedLevel[6];    // "EmbeddedAudio1".."EmbeddedAudio6" / "level"
    std::string monitorType;         // "MonitorData" / "type"
    std::string monitorLevel;        // "MonitorData" / "level"
};

class CurrentStatus {
public:
    static constexpr int kEmbeddedChannels = 6;

    int getCurrentID() const { return mCurrentID; }
    void setCurrentID(int v) { mCurrentID = v; }
    std::string getMainType() const { return mMainType; }
    void setMainType(std::string v) { mMainType = std::move(v); }
    int getInputSelected() const { return mInputSelected; }
    void setInputSelected(int v) { mInputSelected = v; }
    int getPIP1InputSelected() const { return mPIP1InputSelected; }
    void setPIP1InputSelected(int v) { mPIP1InputSelected = v; }
    int getPIP2InputSelected() const { return mPIP2InputSelected; }
    void setPIP2InputSelected(int v) { mPIP2InputSelected = v; }
    int getBGInputSelected() const { return mBGInputSelected; }
    void setBGInputSelected(int v) { mBGInputSelected = v; }
    int getSceneSelected() const { return mSceneSelected; }
    void setSceneSelected(int v) { mSceneSelected = v; }
    int getTop() const { return mTop; }
    void setTop(int v) { mTop = v; }
    SceneCommonDefine::transitionEnum getTransitionKind() const { return memTransition; }
    void setTransitionKind(SceneCommonDefine::transitionEnum v) { memTransition = v; }

    bool getFader1Assigned() const { return mFader1Assigned; }
    void setFader1Assigned(bool v) { mFader1Assigned = v; }
    int getFader1Level() const { return mFader1Level; }
    void setFader1Level(int v) { mFader1Level = v; }
    bool getFader2Assigned() const { return mFader2Assigned; }
    void setFader2Assigned(bool v) { mFader2Assigned = v; }
    int getFader2Level() const { return mFader2Level; }
    void setFader2Level(int v) { mFader2Level = v; }
    bool getFader3Assigned() const { return mFader3Assigned; }
    void setFader3Assigned(bool v) { mFader3Assigned = v; }
    int getFader3Level() const { return mFader3Level; }
    void setFader3Level(int v) { mFader3Level = v; }
    bool getFader4Assigned() const { return mFader4Assigned; }
    void setFader4Assigned(bool v) { mFader4Assigned = v; }
    int getFader4Level() const { return mFader4Level; }
    void setFader4Level(int v) { mFader4Level = v; }
    bool getFader5Assigned() const { return mFader5Assigned; }
    void setFader5Assigned(bool v) { mFader5Assigned = v; }
    int getFader5Level() const { return mFader5Level; }
    void setFader5Level(int v) { mFader5Level = v; }
    bool getFader6Assigned() const { return mFader6Assigned; }
    void setFader6Assigned(bool v) { mFader6Assigned = v; }
    int getFader6Level() const { return mFader6Level; }
    void setFader6Level(int v) { mFader6Level = v; }

    // Channel index 0-5 (channels 1-6); any other index reads false / 0 and is ignored by the setters.
    bool getEmbeddedAudioAssigned(int index) const;
    void setEmbeddedAudioAssigned(int index, bool v);
    int getEmbeddedAudioLevel(int index) const;
    void setEmbeddedAudioLevel(int index, int v);

    LAAudioDefine::_emMONITOR_OBJECT getMonType() const { return mMonType; }
    void setMonType(LAAudioDefine::_emMONITOR_OBJECT v) { mMonType = v; }
    int getMonLevel() const { return mMonLevel; }
    void setMonLevel(int v) { mMonLevel = v; }

    std::wstring getURL() const { return mWstrURL; }
    void setURL(std::wstring v) { mWstrURL = std::move(v); }
    std::wstring getStreamingKey() const { return mWstrStreamingKey; }
    void setStreamingKey(std::wstring v) { mWstrStreamingKey = std::move(v); }
    bool getIsFull() const { return mIsFull; }
    void setIsFull(bool v) { mIsFull = v; }
    std::wstring getVODFileName() const { return mWstrVODFileName; }
    void setVODFileName(std::wstring v) { mWstrVODFileName = std::move(v); }
    int getEncodePreset() const { return miEncodePreset; }
    void setEncodePreset(int v) { miEncodePreset = v; }
    LAStreamingDefine::_emVideoSourceType getVideoSourceType() const { return memVideoSourceType; }
    void setVideoSourceType(LAStreamingDefine::_emVideoSourceType v) { memVideoSourceType = v; }
    LAStreamingDefine::_emAudioSourceType getAudioSourceType() const { return memAudioSourceType; }
    void setAudioSourceType(LAStreamingDefine::_emAudioSourceType v) { memAudioSourceType = v; }

    bool getIsCameraSelected() const { return mIsCameraSelected; }
    void setIsCameraSelected(bool v) { mIsCameraSelected = v; }
    int getCurrentCameraID() const { return mICurrentCameraID; }
    void setCurrentCameraID(int v) { mICurrentCameraID = v; }
    bool getCameraSettingIsDisplay() const { return mIsCameraIsDisplay; }
    void setCameraSettingIsDisplay(bool v) { mIsCameraIsDisplay = v; }

    // The box corners are whole numbers: the setters truncate toward zero.
    float getLeftUpPosX() const { return static_cast<float>(mLeftupPosX); }
    float getLeftUpPosY() const { return static_cast<float>(mLeftupPosY); }
    float getRightDownPosX() const { return static_cast<float>(mRightdownPosX); }
    float getRightDownPosY() const { return static_cast<float>(mRightdownPosY); }
    void setLeftUpPosX(float v) { mLeftupPosX = toCorner(v); }
    void setLeftUpPosY(float v) { mLeftupPosY = toCorner(v); }
    void setRightDownPosX(float v) { mRightdownPosX = toCorner(v); }
    void setRightDownPosY(float v) { mRightdownPosY = toCorner(v); }

    // Main panel part: list tab ("scene" or "input", anything else gives "input"), selections,
    // transition choice; input selection 1007 when flag is set, else none.
    void resetMainData(std::string type, bool flag);
    // Streaming part.
    void resetSubData();
    void resetCurrentData(std::string type, bool flag);

    template <class Ar> void serialize(Ar& ar, unsigned version);

private:
    template <class Ar> void serializeVersion0(Ar& ar);
    static int toCorner(float v);

    int mCurrentID = 1;
    std::string mMainType = "input";
    int mInputSelected = 1007;
    int mPIP1InputSelected = -1;
    int mPIP2InputSelected = -1;
    int mBGInputSelected = -1;
    int mSceneSelected = -1;
    int mTop = -1;
    SceneCommonDefine::transitionEnum memTransition = SceneCommonDefine::TRANSITION_LEFT;
    bool mFader1Assigned = false;
    int mFader1Level = 0;
    bool mFader2Assigned = false;
    int mFader2Level = 0;
    bool mFader3Assigned = false;
    int mFader3Level = 0;
    bool mFader4Assigned = false;
    int mFader4Level = 0;
    bool mFader5Assigned = false;
    int mFader5Level = 0;
    bool mFader6Assigned = false;
    int mFader6Level = 0;
    bool mEmbeddedAudioAssigned[kEmbeddedChannels] = {false, false, false, false, false, false};
    int mEmbeddedAudioLevel[kEmbeddedChannels] = {194, 194, 194, 194, 194, 194};
    LAAudioDefine::_emMONITOR_OBJECT mMonType = LAAudioDefine::MONITOR_PGM;
    int mMonLevel = 194;
    std::wstring mWstrURL;
    std::wstring mWstrStreamingKey;
    bool mIsFull = false;
    std::wstring mWstrVODFileName = L"VODCLIP";
    int miEncodePreset = 0;
    LAStreamingDefine::_emVideoSourceType memVideoSourceType = LAStreamingDefine::VIDEO_SOURCE_PGM;
    LAStreamingDefine::_emAudioSourceType memAudioSourceType = LAStreamingDefine::AUDIO_SOURCE_PGM;
    bool mIsCameraSelected = false;
    int mICurrentCameraID = -1;
    bool mIsCameraIsDisplay = false;
    int mLeftupPosX = 323;
    int mLeftupPosY = 160;
    int mRightdownPosX = 423;
    int mRightdownPosY = 260;
};

// The record is read through the store's pointer.
BSXML_POINTEE(CurrentStatus)

// Stored layout, class version 0; any other version skips the body. mCurrentID is not stored.
template <class Ar> void CurrentStatus::serialize(Ar& ar, unsigned version) {
    if (version == 0)
        serializeVersion0(ar);
    if constexpr (Ar::is_loading::value)
        BSXMLPointeeLoaded(this);
}

template <class Ar> void CurrentStatus::serializeVersion0(Ar& ar) {
    ar& BOOST_SERIALIZATION_NVP(mMainType);
    ar& BOOST_SERIALIZATION_NVP(mInputSelected);
    ar& BOOST_SERIALIZATION_NVP(mPIP1InputSelected);
    ar& BOOST_SERIALIZATION_NVP(mPIP2InputSelected);
    ar& BOOST_SERIALIZATION_NVP(mBGInputSelected);
    ar& BOOST_SERIALIZATION_NVP(mSceneSelected);
    ar& BOOST_SERIALIZATION_NVP(mTop);
    ar& BOOST_SERIALIZATION_NVP(memTransition);
    ar& BOOST_SERIALIZATION_NVP(mFader1Assigned);
    ar& BOOST_SERIALIZATION_NVP(mFader1Level);
    ar& BOOST_SERIALIZATION_NVP(mFader2Assigned);
    ar& BOOST_SERIALIZATION_NVP(mFader2Level);
    ar& BOOST_SERIALIZATION_NVP(mFader3Assigned);
    ar& BOOST_SERIALIZATION_NVP(mFader3Level);
    ar& BOOST_SERIALIZATION_NVP(mFader4Assigned);
    ar& BOOST_SERIALIZATION_NVP(mFader4Level);
    ar& BOOST_SERIALIZATION_NVP(mFader5Assigned);
    ar& BOOST_SERIALIZATION_NVP(mFader5Level);
    ar& BOOST_SERIALIZATION_NVP(mFader6Assigned);
    ar& BOOST_SERIALIZATION_NVP(mFader6Level);
    ar& BOOST_SERIALIZATION_NVP(mEmbeddedAudioAssigned);
    ar& BOOST_SERIALIZATION_NVP(mEmbeddedAudioLevel);
    ar& BOOST_SERIALIZATION_NVP(mMonType);
    ar& BOOST_SERIALIZATION_NVP(mMonLevel);
    ar& BOOST_SERIALIZATION_NVP(mWstrURL);
    ar& BOOST_SERIALIZATION_NVP(mWstrStreamingKey);
    ar& BOOST_SERIALIZATION_NVP(mIsFull);
    ar& BOOST_SERIALIZATION_NVP(mWstrVODFileName);
    ar& BOOST_SERIALIZATION_NVP(miEncodePreset);
    ar& BOOST_SERIALIZATION_NVP(memVideoSourceType);
    ar& BOOST_SERIALIZATION_NVP(memAudioSourceType);
    ar& BOOST_SERIALIZATION_NVP(mIsCameraSelected);
    ar& BOOST_SERIALIZATION_NVP(mICurrentCameraID);
    ar& BOOST_SERIALIZATION_NVP(mIsCameraIsDisplay);
    ar& BOOST_SERIALIZATION_NVP(mLeftupPosX);
    ar& BOOST_SERIALIZATION_NVP(mLeftupPosY);
    ar& BOOST_SERIALIZATION_NVP(mRightdownPosX);
    ar& BOOST_SERIALIZATION_NVP(mRightdownPosY);
}
