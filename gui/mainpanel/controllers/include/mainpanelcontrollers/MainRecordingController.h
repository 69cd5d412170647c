// The client of the back-end's recording controller (interface 81).
#pragma once

#include <mainpanelcontrollers/IMainRecordingController.h>

#include <IRecordingController.h>

// Recording results from the back-end are turned into Qt signals or handled in the start and stop
// notifications. The remaining time is passed on at once and not stored, while the other
// parameter, time code and name callbacks are dropped.
class MainRecordingController : public IMainRecordingController,
                                public IRecordingControllerCallBack,
                                public IRecordingControllerNotify {
    Q_OBJECT
public:
    static MainRecordingController* getInstance();
    static void clearInstance();
    ~MainRecordingController() override;

    int clientId() const { return mClientID; }

    bool initialize(MainPanelFactory* factory) override;
    void slotEnterRecordingPanel() override;

    void setClientID(int clientID) override;
    void getRecordingParamCallBack(RecordingDefine::_tagRecordingParam) override {}
    // The callback and getRemainingTimeNotify() end in the same signal, so a receiver cannot tell
    // them apart: a value of 120 arrives as signalRemainTime(120) from both.
    void getRemainTimesCallBack(int remainTime) override { emit signalRemainTime(remainTime); }
    void getStartTimePresetCallBack(RecordingDefine::_tagTImeStruct) override {}
    void getSystemTimeCodesCallBack(RecordingDefine::_tagTImeStruct) override {}
    void setFileNameCallBack(RecordingDefine::_tagRecordingName) override {}
    void getVersionCallBack(std::wstring) override {}
    void getRemainingTimeNotify(int remainTime) override { emit signalRemainTime(remainTime); }
    void getTimeCodesNotify(RecordingDefine::_tagTImeStruct) override {}
    void recStartNotify(int code) override;
    void recStopNotify(int code) override;

private:
    MainRecordingController() = default;

    IRecordingController* mService = nullptr;
    // It holds -1 until an id is stored, so test for that value and not for 0.
    int mClientID = -1;
};
