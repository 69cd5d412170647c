// The client of the back-end's current-status service (interface 29) and the main panel's cache of
// its record. A status refresh asks for the 35 parts of the record; the refresh's signal comes once,
// when the last of them is in. A reply that belongs to no running refresh (repeated, late, or the
// older of two overlapping refreshes) only updates the cache: each emission starts the panel's reload
// path, which must not run again on a stray reply. A refresh not complete within 10 s is asked for
// once more; one that stays incomplete is given up, so that a later refresh is not held up by it.
#pragma once

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>

#include <ICurrentStatusManager.h>
#include <vxtoolkit/VXTickSource.h>

#include <array>
#include <vector>

// Answers the panel's questions about the current selection, display and protection states from
// cached records, without a round trip to the service. Data enters the cache in two ways: the
// panel's setters, and the service's callbacks, most of which match one Reply value. The two
// arrays indexed by Reply, with the running and retried flags and the timer, decide when a refresh
// is complete. The QObject-derived base has to stay first in the base list, because moc requires
// it.
class MainCurrentStatusManagerCallBack : public IMainCurrentStatusManagerCallBack,
                                         public ICurrentStatusManagerCallBack {
    Q_OBJECT
public:
    static MainCurrentStatusManagerCallBack* getInstance();
    static void clearInstance();

    // The replies of one refresh, in the order the refresh asks for them.
    enum Reply {
        // The values double as indexes into mReceived and mOwed, so they must run from 0 without
        // gaps: R_TRANSITION is 0 and R_EFFECT_GROUND is 34.
        R_TRANSITION,
        R_SCENE_TOP,
        R_TRANS_SELECTED,
        R_AUX_SELECTED,
        R_IS_TITLE1_DISPLAY,
        R_IS_TITLE2_DISPLAY,
        R_IS_LOGO1_DISPLAY,
        R_IS_LOGO2_DISPLAY,
        R_IS_TITLE1_SELECTED,
        R_IS_TITLE2_SELECTED,
        R_IS_TRANS_SELECTED,
        R_MAIN_TYPE,
        R_INPUT_SELECTED,
        R_SCENE_SELECTED,
        R_TITLE1_SELECTED,
        R_TITLE2_SELECTED,
        R_LOGO1_SELECTED,
        R_LOGO2_SELECTED,
        R_EFFECT_SELECTED,
        R_IS_AUX_SELECTED,
        R_IS_EFFECT_SELECTED,
        R_IS_LOGO1_SELECTED,
        R_IS_LOGO2_SELECTED,
        R_CAMERA_INFORMATION,
        R_CAMERA_SETTING_DISPLAY,
        R_CAMERA_STATUS,
        R_MESSAGE_BOX,
        R_LOGO1_PROTECTED,
        R_LOGO2_PROTECTED,
        R_TITLE1_PROTECTED,
        R_TITLE2_PROTECTED,
        R_BG_INPUT,
        R_PIP1_INPUT,
        R_PIP2_INPUT,
        R_EFFECT_GROUND,
        // Has to stay last: it is the number of parts, here 35, and the size of both bookkeeping
        // arrays. A new part goes above it, together with its request and its callback; a part
        // that is counted but never answered would keep every refresh from completing.
        R_COUNT
    };
    // Stops the build when a part is added or removed, as a reminder that the requests and
    // callbacks must change with the enum.
    static_assert(R_COUNT == 35, "a refresh asks for 35 parts");

    int clientId() const { return mClientID; }
    // Reads mEnabled, which starts false.
    bool enabled() const { return mEnabled; }
    bool refreshRunning() const { return mRefreshRunning; }

    // IMainCurrentStatusManagerCallBack
    bool initializeFinished(bool enable) override;
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void reloadCurrentStatusFromCommon() override;
    void setProtectLogo1(bool on) override;
    void setProtectLogo2(bool on) override;
    void setProtectTitle1(bool on) override;
    void setProtectTitle2(bool on) override;
    bool getProtectLogo1() override { return mLogo1Protected.flag; }
    bool getProtectLogo2() override { return mLogo2Protected.flag; }
    bool getProtectTitle1() override { return mTitle1Protected.flag; }
    bool getProtectTitle2() override { return mTitle2Protected.flag; }
    void setTitle1OnStatus(bool on) override;
    void setTitle2OnStatus(bool on) override;
    void setLogo1OnStatus(bool on) override;
    void setLogo2OnStatus(bool on) override;
    // On means displayed, which is kept apart from selected: this reads the display record, not
    // mIsTitle1Selected, so a title can be on air without being the chosen one.
    bool getTitle1OnStatus() override { return mIsTitle1Display.flag; }
    bool getTitle2OnStatus() override { return mIsTitle2Display.flag; }
    bool getLogo1OnStatus() override { return mIsLogo1Display.flag; }
    bool getLogo2OnStatus() override { return mIsLogo2Display.flag; }
    // Deletions have calls of their own for titles, logos, effect, aux, transition, camera and
    // snapshot; scenes and inputs have none here.
    void setTitle1DeleteStatus() override;
    void setTitle2DeleteStatus() override;
    void setLogo1DeleteStatus() override;
    void setLogo2DeleteStatus() override;
    void setEffectDeleteStatus() override;
    void setAuxDeleteStatus() override;
    void setTransDeleteStatus() override;
    void setCameraDeleteStatus() override;
    void setCameraSsDeleteStatus() override;
    void setSceneTopID(int id) override;
    void setSceneID(int id) override;
    void setInputID(int id) override;
    void setTitle1ID(int id) override;
    void setTitle2ID(int id) override;
    void setLogo1ID(int id) override;
    void setLogo2ID(int id) override;
    void setEffectID(int id) override;
    void setAuxID(int id) override;
    void setTransID(int id) override;
    void setCameraID(int id) override;
    // Names only the snapshot, whereas getCameraSsID also asks for the camera. The camera table
    // holds entries for several cameras, so check which camera is current before relying on this
    // call.
    void setCameraSsID(int id) override;
    int getSceneTopID() override { return mSceneTop.itemID; }
    int getSceneID() override { return mSceneSelected.itemID; }
    // Input records carry their id in inputID, while the scene, title, logo, effect, aux and
    // transition records use itemID.
    int getInputID() override { return mInputSelected.inputID; }
    int getTitle1ID() override { return mTitle1Selected.itemID; }
    int getTitle2ID() override { return mTitle2Selected.itemID; }
    int getLogo1ID() override { return mLogo1Selected.itemID; }
    int getLogo2ID() override { return mLogo2Selected.itemID; }
    int getEffectID() override { return mEffectSelected.itemID; }
    int getAuxID() override { return mAuxSelected.itemID; }
    int getTransID() override { return mTransSelected.itemID; }
    int getCameraID() override { return mCameraStatus.currentCameraID; }
    int getCameraSsID(int cameraId) override;
    // Gives the caller the table itself and not a copy. The entries stay owned by mCameras, so the
    // caller must not free them, nor keep the pointer across a change of the table, since a vector
    // may move its elements when it is resized.
    void getCameraInfo(_tagCameraParam** out, int& count) override;
    std::wstring getOptionDisplay() override { return mOptionDisplay; }
    void setCurrentDisplay(std::wstring name) override;
    void setSceneInputTab(std::wstring tab) override;
    std::wstring getSceneInputTab() override { return mMainType.mainType; }
    void setTransType(SceneCommonDefine::transitionEnum kind) override;
    // The record's value is cast without a range check, so a number the service sends that matches
    // no enumerator reaches the caller as it is. A switch over the result needs a default branch.
    SceneCommonDefine::transitionEnum getTransType() override {
        return static_cast<SceneCommonDefine::transitionEnum>(mTransition.transitionKind);
    }
    void setShowFileManagerMessageBox(bool on) override;
    bool getShowFileManagerMessageBox() override { return mMessageBox.flag; }
    void setCameraSettingIsDisplayCallBack(bool on) override;
    // Shares its name with the service's reply handler further down. This overload takes no
    // argument and reads the cache; the one taking a _tagCameraSettingIsDisplay record receives
    // the reply.
    bool getCameraSettingIsDisplayCallBack() override { return mCameraSettingDisplay.flag; }
    void setNextPIP1Input(int id) override;
    void setNextPIP2Input(int id) override;
    void setNextBGInput(int id) override;
    void setEffectSelectGroud(SystemSetupDef::emEffectSelect ground) override;
    int getNextPIP1InputID() override { return mPIP1Input.inputID; }
    int getNextPIP2InputID() override { return mPIP2Input.inputID; }
    // Returns the input's id, as the PIP getters above do, although its name lacks the ID ending.
    int getNextBGInput() override { return mBGInput.inputID; }
    // Cast without a range check, in the same way as getTransType.
    SystemSetupDef::emEffectSelect getEffectGround() override {
        return static_cast<SystemSetupDef::emEffectSelect>(mEffectGround.effectSelectGround);
    }

    // ICurrentStatusManagerCallBack
    void getClientID(int clientID) override;
    void getTransitionCallBack(CurrentStatusDefine::_tagTransitionParam reply) override;
    void getSceneTopCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getTransSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getAuxSelectCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void
    getIsTitle1DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam reply) override;
    void
    getIsTitle2DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam reply) override;
    void
    getIsLogo1DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam reply) override;
    void
    getIsLogo2DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam reply) override;
    void
    getIsTitle1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void
    getIsTitle2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void
    getIsTransSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void getMainTypeCallBack(CurrentStatusDefine::_tagCurrentStatusSceneInputTabParam reply) override;
    void getInputSelectedCallBack(CurrentStatusDefine::_tagInputStatusParam reply) override;
    // Has no effect. The PIP inputs that getNextPIP1InputID and getNextPIP2InputID report are kept
    // in mPIP1Input and mPIP2Input, and the replies matching R_PIP1_INPUT and R_PIP2_INPUT are the
    // InputID callbacks further down.
    void getPIP1InputSelectedCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getPIP2InputSelectedCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getSceneSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getTitle1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getTitle2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getLogo1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getLogo2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void getEffectSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam reply) override;
    void
    getIsAuxSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void
    getIsEffectSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void
    getIsLogo1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void
    getIsLogo2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam reply) override;
    void getCameraInformationCallBack(CurrentStatusDefine::_tagCameraInformation reply) override;
    // The monitor type and level, like the chromakey box position below, have no Reply value, so
    // these callbacks play no part in completing a refresh.
    void getMonTypeCallBack(CurrentStatusDefine::_tagFaderMonitorType) override {}
    void getMonLevelCallBack(CurrentStatusDefine::_tagFaderIntInformation) override {}
    void
    getLogo1IsProtectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam reply) override;
    void
    getLogo2IsProtectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam reply) override;
    void getTitle1IsProtectedCallBack(
        CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam reply) override;
    void getTitle2IsProtectedCallBack(
        CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam reply) override;
    void getCameraStatusCallBack(CurrentStatusDefine::_tagCurrentCameraInfoParam reply) override;
    void getMessageBoxCanShowCallBack(CurrentStatusDefine::_tagCurrentMessageBoxInfoParam reply) override;
    void getCameraSettingIsDisplayCallBack(CurrentStatusDefine::_tagCameraSettingIsDisplay reply) override;
    void getChromakeyBoxPositionCallBack(CurrentStatusDefine::_tagChromakeyAutoBoxPosition) override {}
    void getPIP1InputIDCallBack(CurrentStatusDefine::_tagInputStatusParam reply) override;
    void getPIP2InputIDCallBack(CurrentStatusDefine::_tagInputStatusParam reply) override;
    void getBGInputIDCallBack(CurrentStatusDefine::_tagInputStatusParam reply) override;
    void getEffectGroundSelected(CurrentStatusDefine::_tagEffectSelectGroundParam reply) override;

public:
    ~MainCurrentStatusManagerCallBack() override;

private:
    MainCurrentStatusManagerCallBack();

    void getLastData();
    void sendRefresh();
    // The timer's side of a refresh: mRetried tells the first expiry, which asks again, from the
    // second, which gives up.
    void refreshTimedOut();
    // The bookkeeping step for one part. Suppose two refreshes overlap, so that R_SCENE_TOP is
    // owed twice: the first reply brings the count from 2 to 1 and belongs to the older refresh,
    // the second brings it to 0 and counts for the newest one.
    void received(Reply reply);
    void computeOptionDisplay();
    void sendCameraInformation();
    // Yields a pointer to an entry and not a copy, so a write through it changes the entry itself.
    // Do not hold it while the camera table is being refilled.
    _tagCameraParam* currentCameraEntry();
    // One body serves the setters of different records: field picks the member to compare and
    // store, and send passes the change on, so setting the value already held causes no traffic.
    // Val is deduced from both field and value, so the two types must match exactly; an int member
    // with a short value does not compile, and an enum needs a cast first.
    template <class Rec, class Val, class Send>
    void setIfChanged(Rec& record, Val Rec::*field, Val value, Send send);

    // Stays -1 until the service has given this client an id.
    int mClientID = -1;
    ICurrentStatusManager* mService = nullptr;
    std::wstring mOptionDisplay;
    bool mEnabled = false;
    CurrentStatusDefine::_tagCurrentStatusSceneInputTabParam mMainType;
    CurrentStatusDefine::_tagTransitionParam mTransition;
    CurrentStatusDefine::_tagInputStatusParam mInputSelected;
    CurrentStatusDefine::_tagCurrentStatusOptionsIDParam mSceneTop, mTransSelected, mAuxSelected,
        mTitle1Selected, mTitle2Selected, mLogo1Selected, mLogo2Selected, mEffectSelected, mSceneSelected;
    // No getter hands these flags out directly; the panel reads the chosen option as a name
    // through getOptionDisplay.
    CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam mIsTitle1Selected, mIsTitle2Selected,
        mIsLogo1Selected, mIsLogo2Selected, mIsTransSelected, mIsAuxSelected, mIsEffectSelected;
    CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam mIsTitle1Display, mIsTitle2Display,
        mIsLogo1Display, mIsLogo2Display;
    CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam mTitle1Protected, mTitle2Protected,
        mLogo1Protected, mLogo2Protected;
    // The camera table: count entries, owned here; handed out by getCameraInfo.
    std::vector<_tagCameraParam> mCameras;
    CurrentStatusDefine::_tagCameraInformation mCameraInfoHeader; // its cameraInfo stays empty
    CurrentStatusDefine::_tagCameraSettingIsDisplay mCameraSettingDisplay;
    CurrentStatusDefine::_tagCurrentCameraInfoParam mCameraStatus;
    CurrentStatusDefine::_tagCurrentMessageBoxInfoParam mMessageBox;
    CurrentStatusDefine::_tagInputStatusParam mBGInput, mPIP1Input, mPIP2Input;
    CurrentStatusDefine::_tagEffectSelectGroundParam mEffectGround;
    // One flag per part and not a plain counter, because replies may repeat: 34 different parts
    // plus one repeat make 35 replies, yet one flag is still false and the refresh is not
    // complete. The empty braces start all flags at false.
    std::array<bool, R_COUNT> mReceived{};
    // Replies still owed per part, over every refresh sent: a reply belongs to the newest refresh only
    // when it is the last one owed for its part.
    std::array<int, R_COUNT> mOwed{};
    bool mRefreshRunning = false;
    // Limits a refresh to one repeat, so it has to be false again when a new refresh starts;
    // otherwise that refresh would lose its second try.
    bool mRetried = false;
    // Declared last and therefore destroyed first, while the flags and arrays used on a timeout
    // still exist.
    VXTickTimer mRefreshTimer;
};
