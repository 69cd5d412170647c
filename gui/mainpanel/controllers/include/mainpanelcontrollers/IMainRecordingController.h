// The main panel's listener on recordings the sub panel starts: start, stop and remaining minutes.
#pragma once

#include <payload/RecordingDefine.h>

#include <QObject>

#include <cstdint>

class MainPanelFactory;

class IMainRecordingController : public QObject {
    Q_OBJECT
public:
    static IMainRecordingController* getInstance();
    static void clearInstance();

    virtual bool initialize(MainPanelFactory* factory) = 0;

signals:
    void signalStartRecording();
    void signalStopRecording(RecordingDefine::_emRecordingErrorCode errorCode);
    void signalRemainTime(int32_t min);

public slots:
    virtual void slotEnterRecordingPanel() = 0;
};
