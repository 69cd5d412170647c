// The streaming and recording pages' controllers. The sub panel shell makes them and hands them the
// factory; their behaviour (stubs of 99, 105 and 81 and their pages) comes with the recording and
// streaming views.
#pragma once

#include <QObject>

class SubPanelFactory;

class SubStreamingController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) { mFactory = factory; }
signals:
    void signalStartVODRecordNotify();

private:
    SubPanelFactory* mFactory = nullptr;
};

class SubRecordingController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) { mFactory = factory; }

private:
    SubPanelFactory* mFactory = nullptr;
};
