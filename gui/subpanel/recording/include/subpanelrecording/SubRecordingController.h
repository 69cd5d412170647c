// The sub panel's client of the back-end's recording controller (81, with its callback 82 and notify
// 83): the recording page's requests go out as calls on the proxy, the back-end's last answers are kept
// in four records the page reads by pointer, and every answer and notice is re-emitted as a signal.
// Everything runs on the GUI thread (the adapters re-post the replies there).
#pragma once

#include <IRecordingController.h>

#include <payload/RecordingDefine.h>
#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

// A forward declaration is enough here because this header only passes and stores pointers to the
// factory; code that calls into it needs the full type.
class SubPanelFactory;

// QObject sits at this level so that the signals belong to the interface: a page can connect and
// make requests through an ISubRecordingController pointer without knowing the implementing class.
class ISubRecordingController : public QObject {
    Q_OBJECT
public:
    ~ISubRecordingController() override = default;

    // Goes before the first request, since the proxy that carries the requests belongs to the
    // factory and its pointer starts out null.
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setVideoSource(SystemSetupDef::emSystemVideoSourceType source) = 0;
    virtual void setAudioSource(SystemSetupDef::emSystemAudioSourceType source) = 0;
    virtual void setBitRate(RecordingDefine::_emBitRate bitRate) = 0;
    virtual void setFileName(QString name) = 0;
    virtual void setTimeCodeMode(RecordingDefine::_emTImeCodeMode mode) = 0;
    virtual void setStartTimePreset() = 0;
    virtual void setDisplayMode(RecordingDefine::_emDisplayMode mode) = 0;
    // The request returns nothing. Its answer comes in through getRecordingParamCallBack, so a
    // record read straight after this call can still hold the previous values.
    virtual void getRecordingParam() = 0;
    virtual void getSystemTimeCodes() = 0;
    virtual void getSystemStartPresetTime() = 0;
    virtual void getRemainTimes() = 0;
    // One entry point covers both directions, true to start and false to stop. The outcome arrives
    // through recStartNotify or recStopNotify, not as a return value.
    virtual void tapRec(bool start) = 0;
    virtual RecordingDefine::_tagRecordingParam* getRecordingParamData() = 0;
    virtual RecordingDefine::_tagTImeStruct* getSystemTimeCodesData() = 0;
    virtual RecordingDefine::_tagTImeStruct* getStartPresetTimeData() = 0;
    virtual RecordingDefine::_tagTImeStruct* getTimeCodesData() = 0;
    virtual void setSystemTimeCode(QString text) = 0;

signals:
    void signalUpdateFileName(RecordingDefine::_tagRecordingName name, bool refused);
    void signalRecStopErrorNotify(RecordingDefine::_emRecordingErrorCode code);
    void signalRecStartNotify(RecordingDefine::_emRecordingErrorCode code);
    // Carries no data, so the receiver reads the new values through the matching record accessor.
    // updateRemainTime differs: it passes the minutes itself, as no member here is set aside for
    // them.
    void signalUpdateStartPresetTime();
    void updateTimeCodes();
    void updateSystemTimeCodes();
    void updateRemainTime(int minutes);
    void updateRecordingData();
};

// The QObject-derived base must stay first in this list because moc requires it, and neither of
// the other two bases may derive from QObject.
class SubRecordingController : public ISubRecordingController,
                               public IRecordingControllerCallBack,
                               public IRecordingControllerNotify {
    Q_OBJECT
public:
    SubRecordingController();
    ~SubRecordingController() override;

    void setSubPanelFactory(SubPanelFactory* factory) override;
    void setVideoSource(SystemSetupDef::emSystemVideoSourceType source) override;
    void setAudioSource(SystemSetupDef::emSystemAudioSourceType source) override;
    void setBitRate(RecordingDefine::_emBitRate bitRate) override;
    void setFileName(QString name) override;
    void setTimeCodeMode(RecordingDefine::_emTImeCodeMode mode) override;
    void setStartTimePreset() override;
    void setDisplayMode(RecordingDefine::_emDisplayMode mode) override;
    void getRecordingParam() override;
    void getSystemTimeCodes() override;
    void getSystemStartPresetTime() override;
    void getRemainTimes() override;
    void tapRec(bool start) override;
    // Points into this object, so it is never null, even before an answer has come in, and it
    // dangles once the controller is destroyed. Later answers show through the same pointer; copy
    // the record to keep a snapshot.
    RecordingDefine::_tagRecordingParam* getRecordingParamData() override { return &mParam; }
    RecordingDefine::_tagTImeStruct* getSystemTimeCodesData() override { return &mSystemTime; }
    RecordingDefine::_tagTImeStruct* getStartPresetTimeData() override { return &mStartPreset; }
    RecordingDefine::_tagTImeStruct* getTimeCodesData() override { return &mTimeCodes; }
    void setSystemTimeCode(QString text) override;

    // IRecordingControllerCallBack
    void setClientID(int clientID) override;
    void getRecordingParamCallBack(RecordingDefine::_tagRecordingParam param) override;
    void getRemainTimesCallBack(int minutes) override;
    void getStartTimePresetCallBack(RecordingDefine::_tagTImeStruct time) override;
    void getSystemTimeCodesCallBack(RecordingDefine::_tagTImeStruct time) override;
    void setFileNameCallBack(RecordingDefine::_tagRecordingName name) override;
    // The version answer is dropped: nothing is stored and no signal is emitted.
    void getVersionCallBack(std::wstring) override {}

    // IRecordingControllerNotify
    void getRemainingTimeNotify(int minutes) override;
    void getTimeCodesNotify(RecordingDefine::_tagTImeStruct time) override;
    // The code arrives as a plain int while signalRecStartNotify takes an _emRecordingErrorCode,
    // so it has to be converted on the way.
    void recStartNotify(int code) override;
    void recStopNotify(int code) override;

    int clientID() const { return mClientID; }

private:
    // Stays at -1 until an ID is assigned, and clientID() returns that value as it is.
    int mClientID = -1;
    IRecordingController* mProxy = nullptr; // the factory's
    SubPanelFactory* mFactory = nullptr;
    RecordingDefine::_tagRecordingParam mParam;
    // This and the next two records share one type, so the compiler will not notice if an answer
    // is written to the wrong one.
    RecordingDefine::_tagTImeStruct mSystemTime;
    RecordingDefine::_tagTImeStruct mStartPreset;
    RecordingDefine::_tagTImeStruct mTimeCodes;
};
