// The input controller as the input list uses it, declared here until the controllers' own header
// exists (the lists' CMakeLists.txt then takes that one and leaves this out). Owner of this seam: the
// input controller; this copy goes when it lands.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineNotices.h>
#include <payload/SystemSetupDef.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

using SceneCommonDefine::tagSystemModifyInputName;
using SystemSetupDef::tagVideoFormatAutoType;

// The signals are declared in this base class, so a list can connect through the interface pointer
// without knowing the implementing class.
class IUIInputController : public QObject {
    Q_OBJECT
public:
    // The vector is a copy but its elements are pointers: reordering it changes nothing for the
    // controller, while writing through an element changes the item itself.
    virtual std::vector<SceneCommonDefine::tagInputItem*> getInputData() = 0;
    virtual std::vector<SceneCommonDefine::tagInputItem*> updateInputData() = 0;
    virtual SceneCommonDefine::tagInputItem* getInputDataItem(int inputID) = 0;
    virtual QList<int> getEditIdInfo() = 0;
    virtual QList<int> getDeleteIdInfo() = 0;
    virtual bool getIsShow() = 0;
    virtual void setSelectInputTab() = 0;
    virtual int getCurrentInputID() = 0;
    virtual void selectInput(int inputID) = 0;
    virtual void selectBGInput(int inputID) = 0;
    virtual void refreshEffectBGInput() = 0;
    virtual void selectInputForEffectStatusChanged(int inputID, bool on) = 0;
    virtual void setFirstInputID(int inputID) = 0;
    virtual void removeInput(int inputID) = 0;
    virtual void createNewInputItem(int afterInputID) = 0;
    virtual void editInputItem(int inputID) = 0;
    virtual bool getInputIsExporting(SceneCommonDefine::tagInputItem* item) = 0;
    // The array carries no length of its own, so count must not exceed the ids it holds. The
    // pointer is not const, so the signature lets the callee write to the caller's array.
    virtual void setInputSort(int* inputIDs, int count) = 0;
    virtual void updateAddNumber() = 0;
    // Reading a missing camera with value() yields false, the same as a camera stored as false;
    // use contains() where the difference matters.
    virtual QMap<int, bool> getCameraesConnectSatusMap() = 0;
    virtual void setEffectFGStatus(bool on) = 0;
    // The order matches SceneViewWidget::signalSelectScene. Both ids are plain integers, so
    // swapping them still compiles.
    virtual void selectScene(int inputID, int sceneBGInputID, QString effectStatus) = 0;
    virtual void setGUITallyEnable(bool on) = 0;
    virtual bool getGUITallyEnable() const = 0;
    virtual int getBGInputID(bool pgm) const = 0;
    virtual int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const = 0;

signals:
    void signalEffectSelectInput(int32_t inputID, bool doSwitch, bool selectEffect);
    void signalShowCamInitStatus(int32_t camID);
    void signalCloseCamInitStatus(int32_t camID, bool connected);
    void signalSetCurrentStatus();
    void signalUpdateCamConnectedStatus(int32_t camID, bool connected);
    void signalCameraIDChanged(int32_t camID, bool connected);
    void signalsAddInput();
    void signalEditFiles();
    void signalDeleteFiles();
    void signalInputMaxNumberError();
    // A connection made with the SIGNAL and SLOT macros compares type names as text, so it has to
    // spell this type without its namespace, as here.
    void signalSetInputName(tagSystemModifyInputName param);
    void signalUpdateInputItemData(int32_t inputID);
    void signalSelectInputWhenDataChange(int32_t inputID);
    void signalVideoFormatTypeNotify(tagVideoFormatAutoType type);
    void signalUpdateGUITallyForLoadProject();

public slots:
    // An empty body rather than a pure virtual: an implementer may leave it out, and a connection
    // to it then does nothing.
    virtual void slotStartUpdateCamStatus() {}
};
