// The main panel's view of the back-end's live sources: the card's video inputs and the internal
// sources, and adding them (or a media player) to the input, AUX and title lists.
#pragma once

#include <payload/AddSourceDef.h>

#include <QObject>

class MainPanelFactory;
class ISubPanelController;

class IMainSourceManagerCallBack : public QObject {
    Q_OBJECT
public:
    static IMainSourceManagerCallBack* getInstance();
    static void clearInstance();

    virtual bool initialize(MainPanelFactory* factory) = 0;
    virtual void setISubPanelController(ISubPanelController* sub) = 0;
    virtual int getCurrentClientID() = 0;
    // The last list received (null before one came); replaced by the next reply.
    virtual AddSourceDef::_tagSourceParam* getSourceData() = 0;
    virtual void getSourceList() = 0;
    virtual void addInputs(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addTitles1(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addTitles2(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addAUXs(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addSourceStart() = 0;
    virtual void addSourceFinished() = 0;
    virtual void addMediaPlayerToInput(int clientId, int player) = 0;
    virtual void addMediaPlayerToAux(int clientId, int player) = 0;

signals:
    void signalsGetResourceDataOK();
    void signalsAddAUXResourceResult(AddSourceDef::ADDSOURCESTATE state);
    void signalsAddTitleResourceResult(AddSourceDef::ADDSOURCESTATE state);
    void signalsAddInputResourceResult(AddSourceDef::ADDSOURCESTATE state);
};
