// The sub panel's model of the audio mixer: the last known state of the back-end's mixer (13), every
// operator change sent there, the meter notices (15) kept for the tab's timer, and the fader-5 events
// relayed between the shell and the tab. One per process, GUI thread only.
#pragma once

#include <subpanelcommon/IController.h>

#include <IAudioMixerController.h>

#include <payload/LAAudioDefine.h>
#include <payload/SceneCommonDefine.h>

#include <QObject>
#include <QString>

class SubPanelFactory;
class SoftKeyBoardWindow;

// Abstract face of the mixer model. It derives from QObject itself so that a holder of this
// pointer can both call the model and connect to its signals without knowing the concrete class.
class ISubUIAudioMixerController : public QObject {
    Q_OBJECT
public:
    virtual int initialize() = 0;
    virtual void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) = 0;
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setMixerInputId(int id) = 0;
    virtual bool setCustomFader5LevelOfInputId(int index, float level) = 0;
    virtual QString getChannelName(int channel) = 0;
    virtual bool dealMonitorName(LAAudioDefine::_emMONITOR_OBJECT source) = 0;
    virtual bool dealChannelFaderLevel(int inputId, int channel, float level) = 0;
    virtual bool dealPGMOutFaderLevel(float level) = 0;
    virtual bool dealMIXOutFaderLevel(float level) = 0;
    virtual bool dealChannelOnOff(int channel, bool on) = 0;
    virtual bool dealMonitorFaderLevel(float level) = 0;
    virtual bool dealPFLChannel(int channel, bool on) = 0;
    // The record is taken by value, so the callee works on its own copy and the sender's record
    // stays as it was.
    virtual void setMixerData(LAAudioDefine::_tagAudioMixerData data) = 0;
    virtual bool getCustomFaderStatus(int channel) = 0;
    virtual float getCustomFaderLevel(int channel) = 0;
    virtual float getCustomFader5LevelOfInputId(int index) = 0;
    virtual float getPGMFaderLevel() = 0;
    virtual float getMIXFaderLevel() = 0;
    virtual float getMonitorLevel() = 0;
    virtual int getMixerInputId() = 0;
    virtual LAAudioDefine::_emMONITOR_OBJECT getMonitorType() = 0;
    virtual int getMonitorNumberL() = 0;
    virtual int getMonitorNumberR() = 0;
    virtual int getMonitorPeakL() = 0;
    virtual int getMonitorPeakR() = 0;
    virtual void setAudioMixerFader5StatusType(SceneCommonDefine::tagInputItem* item) = 0;
    virtual void setIsTranslating(bool on) = 0;
    virtual bool getEmbeddedAudioStatusByPortNum(int port) = 0;
    virtual float getEmbeddedAudioLevelByPortNum(int port) = 0;

signals:
    // Signals cannot hand back a result. For the two embedded audio requests the answer therefore
    // comes in separately, through slotSetEmbeddedAudioStatus and slotSetEmbeddedAudioLevel.
    void signalUpdataFader5Data(SceneCommonDefine::tagInputItem* inputItem);
    void signalSetFader5InputId(qint32 inputId);
    void signalGetEmbeddedAudioStatus(int32_t portNum);
    void signalGetEmbeddedAudioLevel(int32_t portNum);

public slots:
    // The replies carry no port number. A stored reply belongs to whichever request was answered
    // last, so requests for two ports must not be interleaved.
    virtual void slotSetEmbeddedAudioStatus(bool embeddedStatus) = 0;
    virtual void slotSetEmbeddedAudioLevel(float embeddedLevel) = 0;
};

// The QObject-derived interface has to stay first in this base list, because Qt's meta-object
// compiler expects the QObject branch there; the other bases are plain interfaces. One object
// therefore plays four roles: model, controller, callback target and notify target.
class SubUIAudioMixerController : public ISubUIAudioMixerController,
                                  public IController,
                                  public IAudioMixerControllerCallBack,
                                  public IAudioMixerControllerNotify {
    Q_OBJECT
public:
    SubUIAudioMixerController() = default;
    ~SubUIAudioMixerController() override;

    // Nothing is prepared here, since the fields have in-class initial values. Success is 0 in
    // this interface, unlike the audio setup controller, whose initialize returns a bool.
    int initialize() override { return 0; }
    // Only the bare pointer is stored, which does not keep the window alive; the window has to
    // outlive its use here.
    void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) override { mKeyboard = window; }
    void setSubPanelFactory(SubPanelFactory* factory) override;
    void setMixerInputId(int id) override;
    bool setCustomFader5LevelOfInputId(int index, float level) override;
    QString getChannelName(int channel) override;
    bool dealMonitorName(LAAudioDefine::_emMONITOR_OBJECT source) override;
    bool dealChannelFaderLevel(int inputId, int channel, float level) override;
    bool dealPGMOutFaderLevel(float level) override;
    bool dealMIXOutFaderLevel(float level) override;
    bool dealChannelOnOff(int channel, bool on) override;
    bool dealMonitorFaderLevel(float level) override;
    bool dealPFLChannel(int channel, bool on) override;
    void setMixerData(LAAudioDefine::_tagAudioMixerData data) override;
    bool getCustomFaderStatus(int channel) override;
    float getCustomFaderLevel(int channel) override;
    float getCustomFader5LevelOfInputId(int index) override;
    // This getter and the inline ones after it answer from the cached fields without calling the
    // back-end, so they are as fresh as the last update. Before the first one they give the
    // initial values, here 0.0.
    float getPGMFaderLevel() override { return mPGMLevel; }
    float getMIXFaderLevel() override { return mMIXLevel; }
    float getMonitorLevel() override { return mMonitorLevel; }
    // Gives mEmbeddedInputId, which is -1 until an input has been set; callers must not use that
    // as an index.
    int getMixerInputId() override { return mEmbeddedInputId; }
    LAAudioDefine::_emMONITOR_OBJECT getMonitorType() override { return mMonitorType; }
    // The "number" getters read the meter fields, while the peaks are held apart in mPeakL and
    // mPeakR. Both are plain ints that start at 0.
    int getMonitorNumberL() override { return mMeterL; }
    int getMonitorNumberR() override { return mMeterR; }
    int getMonitorPeakL() override { return mPeakL; }
    int getMonitorPeakR() override { return mPeakR; }
    void setAudioMixerFader5StatusType(SceneCommonDefine::tagInputItem* item) override;
    // Only records the flag. It is read back through isTranslating, which exists on this class and
    // not on the interface.
    void setIsTranslating(bool on) override { mTranslating = on; }
    bool getEmbeddedAudioStatusByPortNum(int port) override;
    float getEmbeddedAudioLevelByPortNum(int port) override;
    // Keeps the answer to signalGetEmbeddedAudioStatus in a single field, so a second reply
    // overwrites the first.
    void slotSetEmbeddedAudioStatus(bool embeddedStatus) override { mEmbeddedStatusReply = embeddedStatus; }
    void slotSetEmbeddedAudioLevel(float embeddedLevel) override { mEmbeddedLevelReply = embeddedLevel; }

    // Callback (14) and notify (15) entry points.
    void getClientID(int clientId) override;
    void AudioIsUpdate(LAAudioDefine::_tagPGMLightValue value) override;
    // The notice is accepted and dropped: its argument does not reach mMonitorType.
    void AudioMonitorObjectIsUpdate(int) override {}

    // The setters from here on are missing from the interface, so calling them takes the concrete
    // type. They are virtual, so a derived class can replace a single one.
    virtual bool setCustomFader1Status(bool on);
    virtual bool setCustomFader2Status(bool on);
    virtual bool setCustomFader3Status(bool on);
    virtual bool setCustomFader4Status(bool on);
    virtual bool setCustomFader5Status(bool on);
    virtual bool setCustomFader6Status(bool on);
    virtual bool setCustomFader1Level(float level);
    virtual bool setCustomFader2Level(float level);
    virtual bool setCustomFader3Level(float level);
    virtual bool setCustomFader4Level(float level);
    virtual bool setCustomFader5Level(float level);
    virtual bool setCustomFader6Level(float level);
    virtual bool setPGMFaderLevel(float level);
    virtual bool setMIXFaderLevel(float level);
    virtual bool setMonitorLevel(float level);
    virtual bool setMonitorType(LAAudioDefine::_emMONITOR_OBJECT type);
    virtual bool setMonitorNumberL(int value);
    virtual bool setMonitorPeakL(int value);
    virtual bool setMonitorPeakR(int value);
    virtual bool setMonitorNumberR(int value);

    int clientId() const { return mClientId; }
    bool isTranslating() const { return mTranslating; }

private:
    bool keyboardShown() const;

    // Both pointers start null, so code that uses them has to allow for a call that comes before
    // the factory is set.
    SubPanelFactory* mFactory = nullptr;
    IAudioMixerController* mProxy = nullptr;
    // -1 stands for "no client id received yet".
    int mClientId = -1;
    // The per-channel arrays have six entries, indices 0 to 5, whereas the setter names count
    // faders 1 to 6. They start as off and 0.0.
    bool mChannelOn[6] = {};
    float mChannelLevel[6] = {};
    // Fader 5 has one level for each of six inputs here, in addition to its single entry in
    // mChannelLevel. The index is an input, not a channel.
    float mFader5LevelByInput[6] = {};
    float mPGMLevel = 0.0f;
    float mMIXLevel = 0.0f;
    float mMonitorLevel = 0.0f;
    LAAudioDefine::_emMONITOR_OBJECT mMonitorType = LAAudioDefine::MONITOR_PGM;
    int mMeterL = 0;
    int mMeterR = 0;
    int mPeakL = 0;
    int mPeakR = 0;
    int mEmbeddedInputId = -1;
    bool mEmbeddedStatusReply = false;
    float mEmbeddedLevelReply = 0.0f;
    // Four entries only. An index that is in range for the six-entry arrays, such as 4 or 5, is
    // out of range here, so PFL needs its own bound.
    bool mPFL[4] = {};
    bool mTranslating = false;
    SoftKeyBoardWindow* mKeyboard = nullptr;
};
