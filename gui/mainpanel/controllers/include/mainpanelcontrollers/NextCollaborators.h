// What the next controller asks of the list controllers it works with (effects, titles, logos, AUX
// sources, cameras, inputs): only the operations it calls. Each is held as an optional, non-owning
// pointer; a missing one skips its part of a step. List items are shared with the owning list, so
// an item the next controller still holds survives a reload of that list.
#pragma once

#include <payload/CameraCtrlSnapshot.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineLists.h>
#include <payload/SceneCommonDefineManagerLists.h>
#include <payload/SubCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

#include <memory>
#include <string>

// The list controllers' own interfaces are wider; these narrow faces keep their own namespace so that
// both can be linked into one program.
namespace nextlinks {

// The foreground of a one-foreground effect as the effect pane leaves it: position and size.
struct EffectFGData {
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    float fSize = 1.0f;
};

class IEffectController : public QObject {
public:
    virtual std::shared_ptr<SceneCommonDefine::tagEffectItem> getEffectDataItem(int effectID) = 0;
    virtual void setCurrentEffectID(int effectID) = 0;
    virtual EffectFGData gettagEffectData() = 0;
    virtual void setEffectSelect(SystemSetupDef::emEffectSelect ground) = 0;
    virtual int getEffectTypeByEffectId(int effectID) = 0;
    virtual void setEffectOneFGPos(float x, float y) = 0;
    virtual void setEffectOneFGSize(float size) = 0;
    virtual void setEffectChromakey(SceneCommonDefine::tagSceneItem scene) = 0;
    virtual void setFGProp(SceneCommonDefine::tagFGProp prop) = 0;
    virtual void setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo info) = 0;
};

class ITitleController : public QObject {
public:
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(int titleID) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(int titleID) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem>
    getTitle1(const std::wstring& middleImagePath) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem>
    getTitle2(const std::wstring& middleImagePath) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1ByPortNumber(int port) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2ByPortNumber(int port) = 0;
    virtual void setCurrentTitle1ID(int titleID) = 0;
    virtual void setCurrentTitle2ID(int titleID) = 0;
    virtual void setTitle1OnOffStatus(bool on) = 0;
    virtual void setTitle2OnOffStatus(bool on) = 0;
    virtual bool isTitle1ItemIsExitByTitleId(int titleID) = 0;
    virtual bool isTitle2ItemIsExitByTitleId(int titleID) = 0;
    virtual bool isStillTitle1FileIsExitByTitleId(int titleID) = 0;
    virtual bool isStillTitle2FileIsExitByTitleId(int titleID) = 0;
};

class ILogoController : public QObject {
public:
    virtual std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo1DataItem(int logoID) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo2DataItem(int logoID) = 0;
    virtual void setCurrentLogo1ID(int logoID) = 0;
    virtual void setCurrentLogo2ID(int logoID) = 0;
    virtual void setLogo1OnOffStatus(bool on) = 0;
    virtual void setLogo2OnOffStatus(bool on) = 0;
    virtual bool isLogo1ItemExitByLogoID(int logoID) = 0;
    virtual bool isLogo2ItemExitByLogogID(int logoID) = 0;
    virtual bool isLogo1FileExitByLogoID(int logoID) = 0;
    virtual bool isLogo2FileExitByLogogID(int logoID) = 0;
};

class IAuxController : public QObject {
public:
    virtual std::shared_ptr<SceneCommonDefine::tagAuxItem> getAuxDataItem(int auxID) = 0;
    virtual void setCurrentAuxID(int auxID) = 0;
    virtual bool isAuxItemExitByAuxId(int auxID) = 0;
    virtual bool isStillAuxFileExitByAuxId(int auxID) = 0;
    // Whether the AUX output shows this file (isFile) or this port (the port's number as text).
    virtual bool checkAuxExporting(bool isFile, const std::wstring& data) = 0;
    virtual void setMonitorAuxID(int auxID) = 0;
    virtual void setMonitorState(bool on) = 0;
    virtual bool isSelectedMediaPlayer() = 0;
    virtual bool isMonitoredMediaPlayer() = 0;
};

class IMainCameraController : public QObject {
public:
    virtual void setCamUUID(int camera) = 0;
    virtual void setCurrentSnapshotID(int snapshotID) = 0;
    virtual std::shared_ptr<CameraCtrl::tagCameraSsData> getCurrentCameraDataItem() = 0;
    virtual int getCurrentCameraID() = 0;
    virtual bool isSnapshotItemExitBySnapshotId(int camera, int snapshotID) = 0;
};

class IUIInputController : public QObject {
public:
    virtual int getInputIDByPortNum(int port) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagInputItem> getInputDataItem(int inputID) = 0;
    virtual int getBlackInputID() = 0;
    virtual bool isStillFileIsExitByInputID(int inputID) = 0;
    virtual int getPortNumByInputID(int inputID) = 0;
    virtual QString getInputNameByInputID(int inputID) = 0;
    virtual int getStillByInputID(int inputID) = 0;
    virtual int getCAMIDByInputID(int inputID) = 0;
    virtual bool isInputItemExitByInputID(int inputID) = 0;
    virtual void showSubInputTab(int inputID) = 0;
    virtual SubCommonDefine::EMBEDDED_TAKE_TYPE getEmbeddedType(int fromInput, int toInput) = 0;
    // x and y in the tracker's units (1/32 of the picture's width, 1/18 of its height).
    virtual void reqTrackingStart(float x, float y, bool valid) = 0;
};

} // namespace nextlinks
