// The effect tab's controller: the sub panel's copy of the NEXT scene's key settings (effect, layer under
// adjustment, both foreground layers), property changes sent to the NEXT video service, the service's
// echoes written into the copy, and FG1's chroma key held in manual mode outside the situation its
// automatic set-up was made for. GUI thread only.
#pragma once

#include <subpanelfx/IController.h>

#include <INextVideoController.h>
#include <payload/SceneCommonDefineEffectStatus.h>
#include <payload/SubCommonDefine.h>

#include <QMetaType>
#include <QObject>

namespace PTC {
class IInstanceFactory;
}

namespace SceneCommonDefine {
// The layer under adjustment as the main panel names it: 2 FG2, 0 and 1 FG1.
enum emTargetID : int32_t {};
} // namespace SceneCommonDefine
Q_DECLARE_METATYPE(SceneCommonDefine::emTargetID)

class ISubEffectController : public QObject, public IController {
    Q_OBJECT
public:
    ~ISubEffectController() override {}

    // The process's factory (a SubPanelFactory in the program).
    virtual void setSubPanelFactoryInstance(PTC::IInstanceFactory* factory) = 0;
    virtual void sendFGProp(SceneCommonDefine::tagFGProp* prop) = 0;
    virtual void changeEffectAllStatus(SceneCommonDefine::tagEffectStatus* status) = 0;
    virtual const SceneCommonDefine::tagEffectStatus* getEffectStatus() const = 0;
    virtual const SceneCommonDefine::tagSceneItemFGChromakey_t* getEffectStatusChromakey() const = 0;
    virtual const SceneCommonDefine::tagSceneItemFGDensity_t* getEffectStatusDensity() const = 0;
    virtual const SceneCommonDefine::tagSceneItemFGCrop_t* getEffectStatusCrop() const = 0;
    virtual const SceneCommonDefine::tagSceneItemFGBorder_t* getEffectStatusBorder() const = 0;
    virtual const SceneCommonDefine::tagSceneItemFGTForm_t* getEffectStatusTransform() const = 0;
    virtual void resetAutoChromakey() = 0;
    virtual void changeAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo info) = 0;
    virtual void changeDirectMode(bool on) = 0;
    virtual bool getDirectMode() const = 0;

signals:
    void signalChangeEffectAllStatus();
    void signalChangeEffectStatus();
};

// The status record as the main panel sends it: status is the effect id, kind the layer under
// adjustment (2 FG2, else FG1), effect.iID a value only carried on, effect.bIsFGRevPriority the
// reversed priority, effect.fg1 and effect.fg2 the two layers.
class SubEffectController : public ISubEffectController,
                            public INextVideoControllerCallBack,
                            public INextVideoControllerNotify {
    Q_OBJECT
public:
    SubEffectController();
    ~SubEffectController() override;

    void setSubPanelFactoryInstance(PTC::IInstanceFactory* factory) override;
    void sendFGProp(SceneCommonDefine::tagFGProp* prop) override;
    void changeEffectAllStatus(SceneCommonDefine::tagEffectStatus* status) override;
    const SceneCommonDefine::tagEffectStatus* getEffectStatus() const override { return &mStatus; }
    const SceneCommonDefine::tagSceneItemFGChromakey_t* getEffectStatusChromakey() const override {
        return &target().chromakey;
    }
    const SceneCommonDefine::tagSceneItemFGDensity_t* getEffectStatusDensity() const override {
        return &target().density;
    }
    const SceneCommonDefine::tagSceneItemFGCrop_t* getEffectStatusCrop() const override {
        return &target().crop;
    }
    const SceneCommonDefine::tagSceneItemFGBorder_t* getEffectStatusBorder() const override {
        return &target().border;
    }
    const SceneCommonDefine::tagSceneItemFGTForm_t* getEffectStatusTransform() const override {
        return &target().tform;
    }
    void resetAutoChromakey() override;
    void changeAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo info) override;
    void changeDirectMode(bool on) override;
    bool getDirectMode() const override { return mDirectMode; }

    int clientId() const { return mClientId; }

    // INextVideoControllerCallBack: the client id and the echo are used, the rest is not.
    void getClientID(int clientID) override;
    void setFGPropCallBack(SceneCommonDefine::tagFGProp prop) override;
    void initializeCallBack(bool) override {}
    void setTitlePropCallBack(SceneCommonDefine::tagTitleParam) override {}
    void setLOGOPositionCallBack(SceneCommonDefine::tagLOGOParam) override {}
    void setStillImageCallBack(SceneCommonDefine::tagImageInfo) override {}
    void setLogoImageCallBack(SceneCommonDefine::tagImageInfo) override {}
    void setNextSceneCallBack(SceneCommonDefine::tagSceneDesc) override {}
    void setProgramSceneCallBack(SceneCommonDefine::tagSceneDesc) override {}
    void takeCallBack() override {}
    void takeCutCallBack() override {}
    void takeMixCallBack(float) override {}
    void disableComponentsInCleanCallBack(unsigned int) override {}
    void setProgramCompositionWithHardwareCallBack(bool) override {}
    void takeWipeCallBack(SceneCommonDefine::tagWipeInfo) override {}
    void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc) override {}
    void setAutoChromakeySampleAreaCallBack(SceneCommonDefine::tagChromakeyAutoArea) override {}
    void setChromakeyFRGD1AutoInfoCallBack(SceneCommonDefine::tagChromakeyAutoInfo) override {}
    // INextVideoControllerNotify: nothing is used.
    void takeStopNotify() override {}
    void controlSignalNotify(SceneCommonDefine::emControlSignal) override {}
    void setAutoChromakeyInfoNotify(SceneCommonDefine::tagChromakeyAutoInfo) override {}

private:
    const SceneCommonDefine::tagSceneItemFG_t& target() const {
        return mStatus.kind == 2 ? mStatus.effect.fg2 : mStatus.effect.fg1;
    }
    void sendManualPair();
    void sendFG1(KeyDefine::FG_PROP_ID_t id, float value);

    PTC::IInstanceFactory* mFactory = nullptr;
    INextVideoController* mProxy = nullptr;
    int32_t mClientId = -1;
    SceneCommonDefine::tagEffectStatus mStatus;
    bool mDirectMode = false;
};
