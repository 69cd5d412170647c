// The audio mixer page's controller. The sub panel shell holds and feeds it; its page behaviour comes
// with the audio mixer views.
#pragma once

#include <payload/LAAudioDefine.h>

#include <QObject>

class SubPanelFactory;
class SoftKeyBoardWindow;

class ISubUIAudioMixerController : public QObject {
    Q_OBJECT
public:
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setMixerData(LAAudioDefine::_tagAudioMixerData data) = 0;
    virtual void setMixerInputId(int id) = 0;
    virtual void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) = 0;
signals:
    void signalGetEmbeddedAudioStatus(int32_t);
    void signalGetEmbeddedAudioLevel(int32_t);
public slots:
    virtual void slotSetEmbeddedAudioStatus(bool) {}
    virtual void slotSetEmbeddedAudioLevel(float) {}
};

class SubUIAudioMixerController : public ISubUIAudioMixerController {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) override { mFactory = factory; }
    void setMixerData(LAAudioDefine::_tagAudioMixerData) override {}
    void setMixerInputId(int) override {}
    void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) override { mWindow = window; }

private:
    SubPanelFactory* mFactory = nullptr;
    SoftKeyBoardWindow* mWindow = nullptr;
};
