// The source-manager callback as the lists and the add-source dialog use it, declared here until the
// controllers' own header exists (the lists' CMakeLists.txt then takes that one). Owner of this seam:
// the source controller; this copy goes when it lands.
#pragma once

#include <payload/AddSourceDef.h>

#include <QObject>

using AddSourceDef::ADDSOURCESTATE;

class IMainSourceManagerCallBack : public QObject {
    Q_OBJECT
public:
    static IMainSourceManagerCallBack* getInstance();

    virtual int getCurrentClientID() = 0;
    virtual void getSourceList() = 0;
    virtual AddSourceDef::_tagSourceParam* getSourceData() = 0;
    virtual void addInputs(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addTitles1(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addTitles2(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addAUXs(AddSourceDef::_tagAddSourceSelectedParam& param) = 0;
    virtual void addMediaPlayerToInput(int clientID, int afterInputID) = 0;
    virtual void addMediaPlayerToAux(int clientID, int afterID) = 0;
    virtual void addSourceStart() = 0;
    virtual void addSourceFinished() = 0;

signals:
    void signalsGetResourceDataOK();
    void signalsAddInputResourceResult(ADDSOURCESTATE state);
    void signalsAddTitleResourceResult(ADDSOURCESTATE state);
    void signalsAddAUXResourceResult(ADDSOURCESTATE state);
};
