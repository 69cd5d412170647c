// The audio input list's controller. The sub panel shell holds and feeds it; its page behaviour comes
// with the audio mixer views.
#pragma once

#include <payload/LAAudioDefine.h>

#include <QObject>

#include <string>

class SubPanelFactory;

class ISubUIAudioInputListController : public QObject {
    Q_OBJECT
public:
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setInputListData(LAAudioDefine::_tagInputListData data) = 0;
    virtual void setInputListSliderLevel(LAAudioDefine::_tagInputFaderLevel level) = 0;
    virtual void setInputTabShowStatus(bool shown) = 0;
    virtual void setEmbeddedInputId(int id) = 0;
    virtual void setEmbeddedPGMInputId(int id) = 0;
    virtual void setEmbeddedInputName(std::wstring name) = 0;
    virtual void setDirectModeStatus(bool on) = 0;
signals:
    void signalSetEmbeddedAudioStatus(bool);
    void signalSetEmbeddedAudioLevel(float);
public slots:
    virtual void slotGetEmbeddedAudioStatus(int32_t) {}
    virtual void slotGetEmbeddedAudioLevel(int32_t) {}
};

class SubUIAudioInputListController : public ISubUIAudioInputListController {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) override { mFactory = factory; }
    void setInputListData(LAAudioDefine::_tagInputListData) override {}
    void setInputListSliderLevel(LAAudioDefine::_tagInputFaderLevel) override {}
    void setInputTabShowStatus(bool shown) override { mInputTabShown = shown; }
    void setEmbeddedInputId(int id) override { mEmbeddedInputId = id; }
    void setEmbeddedPGMInputId(int) override {}
    void setEmbeddedInputName(std::wstring) override {}
    void setDirectModeStatus(bool) override {}
    bool inputTabShown() const { return mInputTabShown; }

private:
    SubPanelFactory* mFactory = nullptr;
    bool mInputTabShown = false;
    int mEmbeddedInputId = 0;
};
