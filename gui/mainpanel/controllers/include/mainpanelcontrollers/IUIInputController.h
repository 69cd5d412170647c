// The main panel's copy of the current project's input list and the operator's input operations,
// the camera connection map, and the relays of camera commands and tracking requests to the
// back-end's camera service.
#pragma once

#include <mainpanelcontrollers/TitlerCallBack.h>

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineNotices.h>
#include <payload/SystemSetupDef.h>

#include <ptzfollow/IAutoTracking.h>
#include <ptzfollow/ICameraControl.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class MainPanelFactory;
class ISubPanelController;
class INextControllerForLists;

class IUIInputController : public QObject {
    Q_OBJECT
public:
    using Input = std::shared_ptr<SceneCommonDefine::tagInputItem>;
    using InputList = std::vector<Input>;

    static IUIInputController* getInstance();
    static void clearInstance();

    virtual bool inputInitialize() = 0;
    // The list as it stands; a holder's handles stay valid through a refresh.
    virtual InputList getInputData() = 0;
    virtual InputList updateInputData() = 0;
    virtual QList<int> getEditIdInfo() = 0;
    virtual QList<int> getDeleteIdInfo() = 0;
    virtual bool getIsShow() = 0;
    virtual void selectInput(int inputID) = 0;
    virtual void selectBGInput(int inputID) = 0;
    virtual void refreshEffectBGInput() = 0;
    virtual void selectInputForEffectStatusChanged(int inputID, bool changed) = 0;
    virtual int getCurrentInputID() = 0;
    virtual void setINextController(INextControllerForLists* next) = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void setISubPanelController(ISubPanelController* subPanel) = 0;
    virtual void setTitlerCallBack(TitlerCallBack* titler) = 0;
    virtual void reloadInputDataFromCommom() = 0;
    virtual void setSelectInputTab() = 0;
    virtual void removeInput(int inputID) = 0;
    // Titles made in the titler as inputs: target is the list position they are to take.
    virtual void createNewInputItem(int target) = 0;
    virtual void editInputItem(int inputID) = 0;
    virtual bool isInputItemExitByInputID(int inputID) = 0;
    virtual bool isStillFileIsExitByInputID(int inputID) = 0;
    virtual int getPortNumByInputID(int inputID) = 0;
    virtual int getInputIDByPortNum(int port) = 0;
    virtual int getBlackInputID() = 0;
    virtual int getCAMIDByInputID(int inputID) = 0;
    virtual QString getInputNameByInputID(int inputID) = 0;
    virtual int getStillByInputID(int inputID) = 0;
    virtual int getFirstInputID() = 0;
    virtual void setFirstInputID(int inputID) = 0;
    virtual bool getInputIsExporting(SceneCommonDefine::tagInputItem* item) = 0;
    virtual void removeInputForDeleteNotify(int inputID) = 0;
    virtual void setInputSort(int* order, int count) = 0;
    virtual Input getInputDataItem(int inputID) = 0;
    virtual int getEmbeddedType(int firstID, int secondID) = 0;
    // Adds the last titler result again, past the list's count check.
    virtual void updateAddNumber() = 0;
    virtual QMap<int, bool> getCameraesConnectSatusMap() = 0;
    virtual void setEffectFGStatus(bool on) = 0;
    virtual void selectScene(int inputID, int secondInputID, QString ground) = 0;
    virtual void showSubInputTab(int inputID) = 0;
    virtual int getBGInputID(bool pgm) const = 0;
    virtual int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const = 0;
    virtual void setGUITallyEnable(bool on) = 0;
    virtual bool getGUITallyEnable() const = 0;
    // May be called from any thread: the record is copied to the GUI thread, which sends it.
    virtual void sendCameraCommand(const CameraControl::CameraSendParameter& command) = 0;
    virtual void sendAutoTrackingStatus(const PtzTracker::AutoTrackingStatus& status) = 0;
    virtual void reqTrackingStart(float x, float y, bool flag) = 0;

public slots:
    // Registers the camera notify with the back-end's camera service: the cameras' initialisation
    // starts once both panels listen. The input list calls it when its first list is built.
    virtual void slotStartUpdateCamStatus() = 0;

signals:
    void signalsInitializeInputCtrl();
    void signalEffectSelectInput(int inputID, bool bSwitch, bool bSelectEffect);
    void signalShowCamInitStatus(int camID);
    void signalCloseCamInitStatus(int camID, bool isConnect);
    void signalInitSnapShotFinish();
    void signalSetCurrentStatus();
    void signalUpdateCamConnectedStatus(int camID, bool isConnect);
    // The camera of the input a selected scene puts in NEXT (-1 and false for none); the input list
    // passes it on to the camera pane.
    void signalCameraIDChanged(int camID, bool isConnected);
    void signalsUpdateInput();
    void signalsAddInput();
    void signalEditFiles();
    void signalDeleteFiles();
    void signalInputMaxNumberError();
    void signalSetInputName(SceneCommonDefine::tagSystemModifyInputName info);
    void signalUpdateInputItemData(int inputID);
    void signalSelectInputWhenDataChange(int inputID);
    void signalsRemoveInput(QList<int> inputIdList, int iUpdateMode);
    void signalVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param);
    void signalUpdateGUITallyForLoadProject();
};
