// The operator's selection state kept for the panels between sessions (interface 29): one setter and
// one getter per field, the values living in the panel status record (CurrentStatus.xml) and in the
// current project's system setup. Four getters mark the start of panel initialisation; the camera
// information read recalls the NEXT scene's snapshots on their cameras.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ICurrentStatusManager.h"

class ICurrentStatusListManager;
class IDataListManager;
class ISystemSetup;

class CurrentStatusManager : public ICurrentStatusManager {
public:
    // The fields that follow one pattern: a client id and one value each way.
    enum Row {
        Transition,
        SceneTop,
        TransSelected,
        AuxSelected,
        Title1Display,
        Title2Display,
        Logo1Display,
        Logo2Display,
        InputSelected,
        PIP1InputSelected,
        PIP2InputSelected,
        SceneSelected,
        Title1Selected,
        Title2Selected,
        Logo1Selected,
        Logo2Selected,
        EffectSelected,
        IsAuxSelected,
        IsEffectSelected,
        IsLogo1Selected,
        IsLogo2Selected,
        IsTitle1Selected,
        IsTitle2Selected,
        IsTransSelected,
        Logo1Protected,
        Logo2Protected,
        Title1Protected,
        Title2Protected,
        MessageBoxCanShow,
        PIP1InputID,
        PIP2InputID,
        BGInputID,
        EffectGround,
        MonLevel,
        CameraSettingIsDisplay,
        Rows
    };
    static constexpr int kCameras = 6;

    CurrentStatusManager();
    explicit CurrentStatusManager(IDataListManager* registry);

    void setTransitionKind(CurrentStatusDefine::_tagTransitionParam p) override;
    void setSceneTop(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setTransSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setAuxSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setIsTitle1Display(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam p) override;
    void setIsTitle2Display(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam p) override;
    void setIsLogo1Display(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam p) override;
    void setIsLogo2Display(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam p) override;
    void setInputSelected(CurrentStatusDefine::_tagInputStatusParam p) override;
    void setPIP1InputSelected(CurrentStatusDefine::_tagInputStatusParam p) override;
    void setPIP2InputSelected(CurrentStatusDefine::_tagInputStatusParam p) override;
    void setSceneSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setTitle1Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setTitle2Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setLogo1Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setLogo2Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setEffectSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam p) override;
    void setIsAuxSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setIsEffectSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setIsLogo1Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setIsLogo2Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setIsTitle1Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setIsTitle2Selected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setIsTransSelected(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam p) override;
    void setMainType(CurrentStatusDefine::_tagCurrentStatusSceneInputTabParam p) override;
    void setLogo1IsProtected(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam p) override;
    void setLogo2IsProtected(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam p) override;
    void setTitle1IsProtected(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam p) override;
    void setTitle2IsProtected(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam p) override;
    void setCameraInformation(CurrentStatusDefine::_tagCameraInformation p) override;
    void setCameraStatus(CurrentStatusDefine::_tagCurrentCameraInfoParam p) override;
    void setMessageBoxCanShow(CurrentStatusDefine::_tagCurrentMessageBoxInfoParam p) override;
    void setPIP1InputID(CurrentStatusDefine::_tagInputStatusParam p) override;
    void setPIP2InputID(CurrentStatusDefine::_tagInputStatusParam p) override;
    void setBGInputID(CurrentStatusDefine::_tagInputStatusParam p) override;
    void setEffectGroundSelected(CurrentStatusDefine::_tagEffectSelectGroundParam p) override;
    void getTransition(int clientID) override;
    void getSceneTop(int clientID) override;
    void getTransSelected(int clientID) override;
    void getAuxSelected(int clientID) override;
    void getIsTitle1Display(int clientID) override;
    void getIsTitle2Display(int clientID) override;
    void getIsLogo1Display(int clientID) override;
    void getIsLogo2Display(int clientID) override;
    void getIsTitle1Selected(int clientID) override;
    void getIsTitle2Selected(int clientID) override;
    void getIsTransSelected(int clientID) override;
    void getMainType(int clientID) override;
    void getInputSelected(int clientID) override;
    void getPIP1InputSelected(int clientID) override;
    void getPIP2InputSelected(int clientID) override;
    void getSceneSelected(int clientID) override;
    void getTitle1Selected(int clientID) override;
    void getTitle2Selected(int clientID) override;
    void getLogo1Selected(int clientID) override;
    void getLogo2Selected(int clientID) override;
    void getEffectSelected(int clientID) override;
    void getIsAuxSelected(int clientID) override;
    void getIsEffectSelected(int clientID) override;
    void getIsLogo1Selected(int clientID) override;
    void getIsLogo2Selected(int clientID) override;
    void getCameraInformation(int clientID) override;
    void getMonType(int clientID) override;
    void getMonLevel(int clientID) override;
    void getLogo1IsProtected(int clientID) override;
    void getLogo2IsProtected(int clientID) override;
    void getTitle1IsProtected(int clientID) override;
    void getTitle2IsProtected(int clientID) override;
    void getCameraStatus(int clientID) override;
    void getMessageBoxCanShow(int clientID) override;
    void getPIP1InputID(int clientID) override;
    void getPIP2InputID(int clientID) override;
    void getBGInputID(int clientID) override;
    void getEffectGroundSelected(int clientID) override;
    void registerCallbackFunc(ICurrentStatusManagerCallBack* callback) override;
    void unregisterCallbackFunc(int clientID) override;
    void powerOFF(int) override {}
    void getCameraSettingIsDisplay(int clientID) override;
    void setCameraSettingIsDisplay(CurrentStatusDefine::_tagCameraSettingIsDisplay p) override;
    void getChromakeyBoxPosition(int clientID) override;
    void setChromakeyBoxPosition(CurrentStatusDefine::_tagChromakeyAutoBoxPosition p) override;

private:
    void write(Row row, int clientID, double value);
    void read(Row row, int clientID);
    // Saves the store of the fields; on failure undo runs and the failure is logged.
    template <typename Undo> void saveOrUndo(bool setupStore, const char* op, Undo undo);
    void recallSnapshot(int input, int snapshot);

    svcmanagers::ManagerClients<ICurrentStatusManagerCallBack> mClients;
    IDataListManager* mRegistry;
    ICurrentStatusListManager* mStatus;
    ISystemSetup* mSetup;
};
