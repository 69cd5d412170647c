// The streaming page's controller. The sub panel shell makes it and hands it the factory; its behaviour
// (stubs of 99 and 105 and its page) comes with the streaming views. The recording page's controller
// lives with the recording views (gui/subpanel/recording).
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
