// The main panel's copy of the panels' status record kept by the back-end: one signal when a complete
// record has arrived, cached getters, and setters that mirror a change to the back-end.
#pragma once

#include <payload/SceneCommonDefineStatus.h>
#include <payload/SystemSetupDef.h>

#include <QObject>

#include <string>

// Exposes the panels' shared status as a wide set of setters and getters on one abstract QObject.
// The choices are held as separate values: an id, an on flag and a protect flag for each title and
// logo layer, plus ids for scene, input, effect, AUX, transition and camera. Snapshots are the
// exception, being tied to a camera. A reload request returns nothing, and the arrival signal has
// no arguments, so a slot reads what it needs through the getters.
class MainPanelFactory;

// One camera of the status record: its id and the snapshot chosen for it.
struct _tagCameraParam {
    // Starts at -1, so a default-built entry differs from one that names camera 0.
    int cameraID = -1;
    // Has its own -1 default: an entry of {2, -1} names camera 2 with no snapshot id filled in.
    int snapshotID = -1;
};

class IMainCurrentStatusManagerCallBack : public QObject {
    Q_OBJECT
public:
    static IMainCurrentStatusManagerCallBack* getInstance();
    static void clearInstance();

    virtual bool initializeFinished(bool enable) = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void reloadCurrentStatusFromCommon() = 0;
    virtual void setProtectLogo1(bool on) = 0;
    virtual void setProtectLogo2(bool on) = 0;
    virtual void setProtectTitle1(bool on) = 0;
    virtual void setProtectTitle2(bool on) = 0;
    virtual bool getProtectLogo1() = 0;
    virtual bool getProtectLogo2() = 0;
    virtual bool getProtectTitle1() = 0;
    virtual bool getProtectTitle2() = 0;
    virtual void setTitle1OnStatus(bool on) = 0;
    virtual void setTitle2OnStatus(bool on) = 0;
    virtual void setLogo1OnStatus(bool on) = 0;
    virtual void setLogo2OnStatus(bool on) = 0;
    virtual bool getTitle1OnStatus() = 0;
    virtual bool getTitle2OnStatus() = 0;
    virtual bool getLogo1OnStatus() = 0;
    virtual bool getLogo2OnStatus() = 0;
    // The delete calls take no id, so the caller states the kind of item and cannot pick a
    // particular one.
    virtual void setTitle1DeleteStatus() = 0;
    virtual void setTitle2DeleteStatus() = 0;
    virtual void setLogo1DeleteStatus() = 0;
    virtual void setLogo2DeleteStatus() = 0;
    virtual void setEffectDeleteStatus() = 0;
    virtual void setAuxDeleteStatus() = 0;
    virtual void setTransDeleteStatus() = 0;
    virtual void setCameraDeleteStatus() = 0;
    virtual void setCameraSsDeleteStatus() = 0;
    virtual void setSceneTopID(int id) = 0;
    virtual void setSceneID(int id) = 0;
    virtual void setInputID(int id) = 0;
    virtual void setTitle1ID(int id) = 0;
    virtual void setTitle2ID(int id) = 0;
    virtual void setLogo1ID(int id) = 0;
    virtual void setLogo2ID(int id) = 0;
    virtual void setEffectID(int id) = 0;
    virtual void setAuxID(int id) = 0;
    virtual void setTransID(int id) = 0;
    virtual void setCameraID(int id) = 0;
    virtual void setCameraSsID(int id) = 0;
    virtual int getSceneTopID() = 0;
    virtual int getSceneID() = 0;
    virtual int getInputID() = 0;
    virtual int getTitle1ID() = 0;
    virtual int getTitle2ID() = 0;
    virtual int getLogo1ID() = 0;
    virtual int getLogo2ID() = 0;
    virtual int getEffectID() = 0;
    virtual int getAuxID() = 0;
    virtual int getTransID() = 0;
    virtual int getCameraID() = 0;
    // Needs the camera's id because each camera entry has its own snapshot, while setCameraSsID is
    // given the snapshot id alone.
    virtual int getCameraSsID(int cameraId) = 0;
    // Both results come back through the arguments, so pass the address of a pointer and an int
    // variable; the count gives the bound for reading the entries.
    virtual void getCameraInfo(_tagCameraParam** out, int& count) = 0;
    virtual std::wstring getOptionDisplay() = 0;
    virtual void setCurrentDisplay(std::wstring name) = 0;
    virtual void setSceneInputTab(std::wstring tab) = 0;
    virtual std::wstring getSceneInputTab() = 0;
    // The kind of transition is an enum kept apart from the integer id of setTransID, so the two
    // are set by separate calls.
    virtual void setTransType(SceneCommonDefine::transitionEnum kind) = 0;
    virtual SceneCommonDefine::transitionEnum getTransType() = 0;
    virtual void setShowFileManagerMessageBox(bool on) = 0;
    virtual bool getShowFileManagerMessageBox() = 0;
    virtual void setCameraSettingIsDisplayCallBack(bool on) = 0;
    virtual bool getCameraSettingIsDisplayCallBack() = 0;
    virtual void setNextPIP1Input(int id) = 0;
    virtual void setNextPIP2Input(int id) = 0;
    virtual void setNextBGInput(int id) = 0;
    // Takes the same enum that getEffectGround returns, although the two names do not match.
    virtual void setEffectSelectGroud(SystemSetupDef::emEffectSelect ground) = 0;
    virtual int getNextPIP1InputID() = 0;
    virtual int getNextPIP2InputID() = 0;
    virtual int getNextBGInput() = 0;
    virtual SystemSetupDef::emEffectSelect getEffectGround() = 0;

signals:
    void signalGetCurrentStatusCallBack();
};
