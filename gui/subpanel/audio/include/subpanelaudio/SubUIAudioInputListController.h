// The embedded audio of the six video inputs: per port on/off and fader level as the back-end's audio
// manager reports them, the inputs chosen for embedded audio and on programme, the direct-mode flag;
// operator changes go to the audio input list service (7). Answers the mixer controller's queries
// synchronously. GUI thread only.
#pragma once

#include <subpanelcommon/IController.h>

#include <IAudioInputListController.h>

#include <payload/LAAudioDefine.h>

#include <QMap>
#include <QObject>

#include <string>

// Two kinds of state meet here: on/off and level, kept in maps by port, and single values such as
// the chosen input's id and name, the programme input's id and the direct-mode flag. The deal
// operations carry an operator's change to the service through the proxy, while the set operations
// record what is already known. Listeners learn of new ids, names and modes from signals without
// arguments and then call the matching getter. The two query slots answer with a signal that
// carries the value.
class SubPanelFactory;

// QObject must remain the first base for the meta-object compiler. The callback interface is added
// only in the implementing class, so users of this type do not depend on it.
class ISubUIAudioInputListController : public QObject, public IController {
    Q_OBJECT
public:
    virtual bool initialize() = 0;
    virtual void setInputListData(LAAudioDefine::_tagInputListData data) = 0;
    virtual void setInputListSliderLevel(LAAudioDefine::_tagInputFaderLevel level) = 0;
    virtual void getClientID(int clientId) = 0;
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual bool dealEmbeddedAudio(int port, bool on) = 0;
    virtual bool dealSOLOStatus(bool on) = 0;
    virtual bool dealFaderLevel(int port, float level) = 0;
    virtual bool getEmbeddedAudioStatus(int port) = 0;
    // A level belonging to one port, unlike getFaderLevel(), which returns a single value with no
    // port attached.
    virtual float getEmbeddedAudioSliderLevel(int port) = 0;
    virtual bool setEmbeddedAudioStatus(int port, bool on) = 0;
    virtual bool getSOLOStatus() = 0;
    virtual float getFaderLevel() = 0;
    virtual void setEmbeddedInputName(std::wstring name) = 0;
    virtual std::wstring getEmbeddedInputName() = 0;
    virtual void setEmbeddedInputId(int id) = 0;
    virtual int getEmbeddedInputId() = 0;
    virtual void setEmbeddedPGMInputId(int id) = 0;
    virtual int getEmbeddedPGMInputId() = 0;
    virtual void setDirectModeStatus(bool on) = 0;
    virtual bool getDirectModeStatus() = 0;
    virtual void setInputTabShowStatus(bool shown) = 0;
    virtual bool getInputTabShowStatus() = 0;

signals:
    // This and the next three signals carry no data, so the member has to be stored before the
    // signal goes out or the listener's getter returns the old value.
    void signalEmbeddedName();
    void signalEmbeddedInputId();
    void signalEmbeddedPGMInputId();
    void signalIsDirectModeStatus();
    void signalInputTabShow();
    // Neither this nor the level signal names the port. A caller of the query slots has to relate
    // the answer to its own request, which works while the connections are direct and the answer
    // arrives before the call returns.
    void signalSetEmbeddedAudioStatus(bool status);
    void signalSetEmbeddedAudioLevel(float Level);

public slots:
    virtual void slotGetEmbeddedAudioStatus(int32_t portNum) = 0;
    virtual void slotGetEmbeddedAudioLevel(int32_t portNum) = 0;
};

class SubUIAudioInputListController : public ISubUIAudioInputListController,
                                      public IAudioInputListControllerCallBack {
    Q_OBJECT
public:
    SubUIAudioInputListController();
    ~SubUIAudioInputListController() override;

    bool initialize() override { return true; }
    void setInputListData(LAAudioDefine::_tagInputListData data) override;
    void setInputListSliderLevel(LAAudioDefine::_tagInputFaderLevel level) override;
    void getClientID(int clientId) override { mClientId = clientId; }
    void setSubPanelFactory(SubPanelFactory* factory) override;
    bool dealEmbeddedAudio(int port, bool on) override;
    bool dealSOLOStatus(bool on) override;
    bool dealFaderLevel(int port, float level) override;
    // QMap::value() returns the given default for a port never reported and does not insert it. An
    // unknown port therefore reads as off, with level 0.0, and cannot be told from a port that
    // really is off.
    bool getEmbeddedAudioStatus(int port) override { return mStatus.value(port, false); }
    float getEmbeddedAudioSliderLevel(int port) override { return mLevel.value(port, 0.0f); }
    bool setEmbeddedAudioStatus(int port, bool on) override;
    bool getSOLOStatus() override { return mSolo; }
    float getFaderLevel() override { return mFaderLevel; }
    void setEmbeddedInputName(std::wstring name) override;
    std::wstring getEmbeddedInputName() override { return mName; }
    void setEmbeddedInputId(int id) override;
    int getEmbeddedInputId() override { return mEmbeddedInputId; }
    void setEmbeddedPGMInputId(int id) override;
    int getEmbeddedPGMInputId() override { return mPGMInputId; }
    void setDirectModeStatus(bool on) override;
    bool getDirectModeStatus() override { return mDirectMode; }
    void setInputTabShowStatus(bool shown) override;
    bool getInputTabShowStatus() override { return mTabShown; }
    void slotGetEmbeddedAudioStatus(int32_t portNum) override;
    void slotGetEmbeddedAudioLevel(int32_t portNum) override;

    // These three setters are missing from the interface, so holders of the interface pointer
    // cannot store a level or SOLO state through them.
    virtual bool setEmbeddedAudioSliderLevel(int port, float level);
    virtual bool setSOLOStatus(bool on);
    virtual bool setFaderLevel(float level);

    int clientId() const { return mClientId; }

private:
    bool mSolo = false;
    float mFaderLevel = 0.0f;
    std::wstring mName;
    // Minus one means no input. The programme id starts the same way, so comparing the two for
    // equality also needs a check for -1: before either is set they are equal without naming an
    // input.
    int32_t mEmbeddedInputId = -1;
    int32_t mPGMInputId = -1;
    bool mDirectMode = false;
    QMap<int, bool> mStatus;
    QMap<int, float> mLevel;
    bool mTabShown = false;
    SubPanelFactory* mFactory = nullptr;
    int32_t mClientId = -1;
    IAudioInputListController* mProxy = nullptr;
};
