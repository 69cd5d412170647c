// The main panel's listener on the audio mixer: the PGM level meter values and the monitor object.
#pragma once

#include <payload/LAAudioDefine.h>

#include <QObject>

class MainPanelFactory;

class IMainAudioMixerControllerNotify : public QObject {
    Q_OBJECT
public:
    static IMainAudioMixerControllerNotify* getInstance();
    static void clearInstance();

    virtual void initialize(MainPanelFactory* factory) = 0;
    virtual LAAudioDefine::_tagPGMLightValue getPGMLightValue() = 0;

signals:
    void signalUpdateMainAudioMonitorObject(LAAudioDefine::_emMONITOR_OBJECT object);
};
