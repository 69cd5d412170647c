// The audio access page's controller. The sub panel shell holds and feeds it; its page behaviour
// comes with the audio channel access views.
#pragma once

#include <payload/LAAudioDefine.h>

#include <QObject>

class SubPanelFactory;

class ISubUIAudioAccessController : public QObject {
    Q_OBJECT
public:
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setAccessData(LAAudioDefine::_tagAudioAccessData data) = 0;
};

class SubUIAudioAccessController : public ISubUIAudioAccessController {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) override { mFactory = factory; }
    void setAccessData(LAAudioDefine::_tagAudioAccessData data) override { mLast = data; }
    const LAAudioDefine::_tagAudioAccessData& lastAccessData() const { return mLast; }

private:
    SubPanelFactory* mFactory = nullptr;
    LAAudioDefine::_tagAudioAccessData mLast;
};
