// The main panel's copy of the project's thirteen effects, the selected effect and the requests of
// the effect pane and the NEXT controller.
#pragma once

#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineLists.h>
#include <payload/SceneCommonDefineManagerLists.h>
#include <payload/SubCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The selection, the pane's state and edits to the foreground and chroma key share this one
// abstract type, so its users need not know the service behind it. Most calls act on the currently
// selected effect or on pane state and take no id; the lookups by id are the exception. Property
// changes for NEXT leave through an installed function instead of a signal, so they have a single
// receiver.
class MainPanelFactory;
class ISubPanelController;

class IEffectController : public QObject {
    Q_OBJECT
public:
    using EffectList = std::vector<std::shared_ptr<SceneCommonDefine::tagEffectItem>>;
    static constexpr int kEffectCount = 13;

    static IEffectController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void setISubPanelController(ISubPanelController* sub) = 0;
    // The const covers the vector, not the records: a caller cannot add or remove entries, but
    // each handle still points to a tagEffectItem that can be changed, and the change is seen by
    // the other holders.
    virtual const EffectList* loadEffectData() = 0;
    virtual void selectEffect(int id) = 0;
    virtual void resetAutoChromakey() = 0;
    virtual void showEffectSubTab(int) = 0;
    virtual void changeSubUpdateStatusFromInput(bool on) = 0;
    virtual void removeEffectSubTab() = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagEffectItem> getEffectDataItem(int id) = 0;
    virtual int getCurrentEffectID() = 0;
    virtual void setCurrentEffectID(int id) = 0;
    virtual void setEffectOneFGPos(float x, float y) = 0;
    virtual void setEffectChromakey(SceneCommonDefine::tagSceneItem scene) = 0;
    virtual void setEffectOneFGSize(float size) = 0;
    virtual SubCommonDefine::_tagEffectData gettagEffectData() = 0;
    virtual int getEffectTypeByEffectId(int id) = 0;
    virtual void setEffectSelect(SystemSetupDef::emEffectSelect select) = 0;
    virtual void setFGProp(SceneCommonDefine::tagFGProp prop) = 0;
    virtual void setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo info) = 0;
    virtual void setOptionViewShowStatus(bool shown) = 0;
    virtual bool getOptionViewShowStatus() = 0;
    // Where the chroma-key reset's property changes go: the NEXT controller's setFGProp, set by the
    // main controller.
    virtual void setNextFGPropReceiver(std::function<void(const SceneCommonDefine::tagFGProp&)> receiver) = 0;

signals:
    void signalsInitializeEffectCtrl();

public slots:
    // Pure virtual and a slot at once: a connection made on the interface pointer runs the derived
    // class's override.
    virtual void slotChangeEffectStatus(int) = 0;
};
