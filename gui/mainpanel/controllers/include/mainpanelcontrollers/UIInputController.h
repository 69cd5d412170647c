// The client of the back-end's input service (interface 43) and, for camera states and the tracking
// relays, of its camera service (interface 24).
#pragma once

#include <mainpanelcontrollers/BatchedListFetcher.h>
#include <mainpanelcontrollers/IUIInputController.h>
#include <mainpanelcontrollers/UIEventBridges.h>

#include <ICameraController.h>
#include <IInputManager.h>

#include <string>

// Forward declarations are enough here because the class holds these types through pointers; code
// that calls into them needs their full headers.
class IMainCurrentStatusManagerCallBack;
class IMainCameraControllerNotify;
class IMainMediaFileManagerCallBack;

// The bases come in a fixed order: Qt's meta-object compiler needs the QObject-derived base first,
// which is IUIInputController, with the plain interfaces after it. Because of the several bases, a
// pointer to this object can change value when converted to one of them, so pass it on with
// static_cast to the exact interface and not through void*.
class UIInputController : public IUIInputController,
                          public IInputManagerCallBack,
                          public IInputManagerNotify,
                          public ITrackingRelay {
    Q_OBJECT
public:
    static UIInputController* getInstance();
    static void clearInstance();
    // Must be defined where Load is a complete type, because destroying mLoad deletes a Load.
    // Defaulting it in this header would not compile.
    ~UIInputController() override;

    // Both ids start at -1. The other list controllers of this module treat -1 as "no id yet" and
    // let no list reply through while it stands.
    int clientId() const { return mClientID; }
    int cameraClientId() const { return mCameraClientID; }

    // Returns true without doing any work, so a true result says nothing about whether a list has
    // been loaded.
    bool inputInitialize() override { return true; }
    InputList getInputData() override { return mList; }
    // Despite its name this fetches nothing: it hands back mNewItems as it stands at the call.
    InputList updateInputData() override { return mNewItems; }
    // This and getDeleteIdInfo return a copy of the id list, so a caller that keeps the result
    // does not see the ids of later notices.
    QList<int> getEditIdInfo() override { return mEditIDs; }
    QList<int> getDeleteIdInfo() override { return mDeleteIDs; }
    bool getIsShow() override { return mIsShow; }
    void selectInput(int inputID) override;
    void selectBGInput(int inputID) override;
    void refreshEffectBGInput() override;
    void selectInputForEffectStatusChanged(int inputID, bool changed) override;
    int getCurrentInputID() override { return mCurrentInputID; }
    // Stores what it is given, null included, so code that uses mNext has to test it first. The
    // same holds for setISubPanelController.
    void setINextController(INextControllerForLists* next) override { mNext = next; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void setISubPanelController(ISubPanelController* subPanel) override { mSubPanel = subPanel; }
    void setTitlerCallBack(TitlerCallBack* titler) override;
    void reloadInputDataFromCommom() override;
    void setSelectInputTab() override;
    void removeInput(int inputID) override;
    void createNewInputItem(int target) override;
    void editInputItem(int inputID) override;
    bool isInputItemExitByInputID(int inputID) override;
    bool isStillFileIsExitByInputID(int inputID) override;
    int getPortNumByInputID(int inputID) override;
    int getInputIDByPortNum(int port) override;
    int getBlackInputID() override;
    int getCAMIDByInputID(int inputID) override;
    QString getInputNameByInputID(int inputID) override;
    int getStillByInputID(int inputID) override;
    int getFirstInputID() override { return mFirstInputID; }
    // Takes the value without a range check; getFirstInputID returns exactly what was last stored
    // here, or 1 if nothing was.
    void setFirstInputID(int inputID) override { mFirstInputID = inputID; }
    bool getInputIsExporting(SceneCommonDefine::tagInputItem* item) override;
    void removeInputForDeleteNotify(int inputID) override;
    // The length travels apart from the pointer: order has to point at no fewer than count ints.
    void setInputSort(int* order, int count) override;
    Input getInputDataItem(int inputID) override;
    int getEmbeddedType(int firstID, int secondID) override;
    void updateAddNumber() override;
    QMap<int, bool> getCameraesConnectSatusMap() override { return mCameraConnected; }
    // Only records the flag; no signal is raised and no list is touched by this call.
    void setEffectFGStatus(bool on) override { mEffectFGStatus = on; }
    void selectScene(int inputID, int secondInputID, QString ground) override;
    void showSubInputTab(int inputID) override;
    int getBGInputID(bool pgm) const override;
    int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const override;
    void setGUITallyEnable(bool on) override { mGUITallyEnable = on; }
    bool getGUITallyEnable() const override { return mGUITallyEnable; }
    void sendCameraCommand(const CameraControl::CameraSendParameter& command) override;
    void sendAutoTrackingStatus(const PtzTracker::AutoTrackingStatus& status) override;
    void reqTrackingStart(float x, float y, bool flag) override;

    // Input service callbacks.
    void initialize() override {}
    // Does nothing, so a reply with the whole list at once is ignored. Lists come in through
    // getTotalOfInputListCallBack and getInputListBatchedCallBack.
    void getInputListCallBack(SceneCommonDefine::tagInputDataListParam) override {}
    void getClientID(int clientID) override;
    // Also empty, so this callback starts no reload; the notice to handle for changed inputs is
    // onUpdateInput.
    void InputIsUpdateCallBack() override {}
    void getTotalOfInputListCallBack(int total) override;
    void getInputListBatchedCallBack(SceneCommonDefine::tagGetInputList list) override;
    // Input service notices.
    void onUpdateInput() override;
    // The three id notices carry a count beside the vector, and the two can disagree. The AUX and
    // logo controllers take the smaller: 3 ids with a count of 5 give 3.
    void updateInputEditNotify(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputDeleteNotify(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputReplaceNotify(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputNameNotify(SceneCommonDefine::tagSystemModifyInputName info) override;
    void updateInputConnectNotify(SceneCommonDefine::tagSystemModifyConnect info) override;
    void updateInputRemoteControlNotify(SceneCommonDefine::tagSystemRemoteControl info) override;

    // Only the signals the interface lacks: a second declaration of one of its signals would hide it,
    // and a pane connected to the interface's would never hear this controller.
signals:
    void signalAutoTrackingRun(bool isRun);

public slots:
    // If a signal reaches one of these slots from another thread, Qt queues the call and copies
    // the arguments, which requires their types to be known to its meta-type system.
    void slotsUpdateInput(int id, bool bSwitch, bool bSelectEffect);
    void slotGetCurrentStatusCallBack();
    // The one slot here that overrides an interface method, so a connection or call made through
    // IUIInputController ends up in this class.
    void slotStartUpdateCamStatus() override;
    void slotSetCameraCallBackClientID(int32_t clientID);
    void slotCamInitStatusNotify();
    void slotCamConectionStatusNotify();
    void slotsUpdateInputFromMediaPlayer(bool);
    void slotsUpdateInputFromOpenFileNotify(std::wstring path, std::wstring name);
    void slotInputCreateNewCallBack(std::wstring folderPath, VECTOR_STRING pathlist);

private:
    // Declared only, which keeps the load's type out of this header. unique_ptr accepts the
    // incomplete type as long as the constructor and destructor are defined after Load is.
    class Load;
    // Private, so outside code has to go through getInstance and cannot make a second controller
    // by itself.
    UIInputController();
    void requestBatch(int start, int count);
    void loadFinished();
    void mergeBatch(const SceneCommonDefine::tagGetInputList& list);
    void tellSubPanel(const SceneCommonDefine::tagInputItem* item, const QString& ground);
    void setCurrentInput(int inputID);
    void editNotice(const std::vector<int>& ids);
    void sendCameraCommandNow(const CameraControl::CameraSendParameter& command);
    void sendAutoTrackingStatusNow(int status);
    void setCamProp(int clientID, int code, std::string data);
    bool onGuiThread() const;

    InputList mList;
    InputList mNewItems;
    std::wstring mTabName = L"input";
    // Starts at -1, so getCurrentInputID can return -1 and callers must not use the result as an
    // index unchecked.
    int mCurrentInputID = -1;
    int mClientID = -1;
    int mCameraClientID = -1;
    bool mIsShow = true;
    INextControllerForLists* mNext = nullptr;
    MainPanelFactory* mFactory = nullptr;
    IInputManager* mInputManager = nullptr;
    ICameraController* mCameraManager = nullptr;
    IMainCameraControllerNotify* mCameraNotify = nullptr;
    IMainCurrentStatusManagerCallBack* mStatus = nullptr;
    ISubPanelController* mSubPanel = nullptr;
    TitlerCallBack* mTitler = nullptr;
    IMainMediaFileManagerCallBack* mMediaFile = nullptr;
    // The titler result last handed on for the input list, kept for a re-add.
    std::wstring mTitlerFolder;
    // Kept together with mTitlerFolder and mTitlerTarget: the three describe one titler result and
    // have to be replaced as a set, or a re-add would mix two results.
    VECTOR_STRING mTitlerFiles;
    int mTitlerTarget = -1;
    bool mUpdateMode = false;
    bool mEditMode = false;
    // Starts at 1 and not at -1, so a reader cannot tell "never set" from input 1.
    int mFirstInputID = 1;
    QList<int> mEditIDs;
    QList<int> mDeleteIDs;
    QMap<int, bool> mCameraConnected;
    int mLastTrackingState = 0;
    bool mGUITallyEnable = false;
    bool mEffectFGStatus = false;
    // Declared last, so it is destroyed first: members go in reverse order, and the lists above
    // still exist while the load is torn down. Keep it last when adding members.
    std::unique_ptr<Load> mLoad;
};
