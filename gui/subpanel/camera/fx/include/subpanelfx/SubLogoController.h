// The logo tab's controller: the selected logo (layer, id, position) and its moves sent to the NEXT video
// service. Not a QObject; the service's stub is asked for at the first send.
#pragma once

#include <subpanelfx/IController.h>

#include <payload/SubCommonDefine.h>

class INextVideoController;
namespace PTC {
class IInstanceFactory;
}

class ISubLogoController : public IController {
public:
    ~ISubLogoController() override {}
    virtual bool initialize() = 0;
    virtual float getLogoHorizontalPosition() = 0;
    virtual void setLogoPosition(float horizontal, float vertical) = 0;
    virtual float getLogoVertialPosition() = 0;
    virtual void setLogoInitData(SubCommonDefine::_tagLogoData* data) = 0;
    // The process's factory (a SubPanelFactory in the program).
    virtual void setSubPanelFactoryInstance(PTC::IInstanceFactory* factory) = 0;
    virtual void mousePressed() = 0;
};

class SubLogoController : public ISubLogoController {
public:
    bool initialize() override;
    float getLogoHorizontalPosition() override { return mHorizontal; }
    void setLogoPosition(float horizontal, float vertical) override;
    float getLogoVertialPosition() override { return mVertical; }
    void setLogoInitData(SubCommonDefine::_tagLogoData* data) override;
    void setSubPanelFactoryInstance(PTC::IInstanceFactory* factory) override;
    void mousePressed() override;

    int itemKind() const { return mItemKind; }
    int layer() const { return mLayer; }

private:
    void send(float horizontal, float vertical, bool force);

    int32_t mItemKind = -1;
    int32_t mLogoId = -1;
    float mHorizontal = 13.4f;
    float mVertical = 6.6f;
    int32_t mLayer = 0;
    PTC::IInstanceFactory* mFactory = nullptr;
    INextVideoController* mProxy = nullptr;
};
