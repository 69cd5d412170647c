// The title tab's controller: the selected title's layer and its three key values (clip, gain, density)
// sent to the NEXT video service as title properties. Not a QObject; the stub is asked for at the first
// send.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SubCommonDefine.h>

class INextVideoController;
namespace PTC {
class IInstanceFactory;
}

class ISubTitleController {
public:
    virtual ~ISubTitleController() {}
    virtual bool initialize(SubCommonDefine::_tagTitleData data) = 0;
    virtual void initializeINextVideoController() = 0;
    virtual float getClipData() = 0;
    virtual bool setClipData(float value) = 0;
    virtual float getGainData() = 0;
    virtual bool setGainData(float value) = 0;
    virtual float getDensityData() = 0;
    virtual bool setDensityData(float value) = 0;
    // The process's factory (a SubPanelFactory in the program).
    virtual bool setSubPanelFactory(PTC::IInstanceFactory* factory) = 0;
    virtual void setClipPressed() = 0;
    virtual void setGainPressed() = 0;
    virtual void setDensityPressed() = 0;
    virtual void reset() = 0;
};

class SubTitleController : public ISubTitleController {
public:
    // The record carries the layer in iLayer and the key values in fPosX (clip), fPosY (gain) and fSize
    // (density); iClientID is the item kind (2 for a title selected on the main panel).
    bool initialize(SubCommonDefine::_tagTitleData data) override;
    void initializeINextVideoController() override;
    float getClipData() override { return mClip; }
    bool setClipData(float value) override;
    float getGainData() override { return mGain; }
    bool setGainData(float value) override;
    float getDensityData() override { return mDensity; }
    bool setDensityData(float value) override;
    bool setSubPanelFactory(PTC::IInstanceFactory* factory) override;
    void setClipPressed() override;
    void setGainPressed() override;
    void setDensityPressed() override;
    void reset() override;

    int itemKind() const { return mItemKind; }
    int layer() const { return mLayer; }

private:
    void send(KeyDefine::TITLE_PROP_ID_t property, float value, bool force);

    int32_t mItemKind = -1;
    int32_t mTitleId = -1;
    int32_t mLayer = 0;
    float mClip = 100.0f;
    float mGain = 100.0f;
    float mDensity = 100.0f;
    PTC::IInstanceFactory* mFactory = nullptr;
    INextVideoController* mProxy = nullptr;
};
