// The effect page's controller, held by the feature controller registry. Its behaviour comes with the sub
// panel's camera and effect views; until then it takes the served controller's relays and does nothing.
#pragma once

#include <payload/SceneCommonDefine.h>
#include <payload/SubCommonDefine.h>

#include <QObject>

class SubPanelFactory;

class SubEffectController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactoryInstance(SubPanelFactory* factory) { mFactory = factory; }

    virtual void changeEffectAllStatus(SceneCommonDefine::tagEffectStatus*) {}
    virtual void changeAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo) {}
    virtual void changeDirectMode(bool) {}
    // A tab change ends a running automatic chroma-key sampling.
    virtual void resetAutoChromakey() { ++mAutoChromakeyResets; }
    int autoChromakeyResets() const { return mAutoChromakeyResets; }

private:
    SubPanelFactory* mFactory = nullptr;
    int mAutoChromakeyResets = 0;
};
