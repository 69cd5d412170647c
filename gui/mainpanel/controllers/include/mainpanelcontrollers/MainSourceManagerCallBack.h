// The client of the back-end's source service (interface 97).
#pragma once

#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>

#include <ISourceManager.h>

#include <memory>

// Requests to add inputs, titles and AUX sources go out through this object, and the back-end's
// results come back as signals that carry the state unchanged. The source list takes another path:
// it is received in getSourceListCallBack() and read through getSourceData(). The id and the
// service pointer must both be present before the service can be used, which ready() checks.
class MainSourceManagerCallBack : public IMainSourceManagerCallBack, public ISourceManagerCallBack {
    Q_OBJECT
public:
    static MainSourceManagerCallBack* getInstance();
    static void clearInstance();
    ~MainSourceManagerCallBack() override;

    bool initialize(MainPanelFactory* factory) override;
    void setISubPanelController(ISubPanelController* sub) override { mSubPanel = sub; }
    int getCurrentClientID() override { return mClientID; }
    // Gives null while no list is held. The object keeps ownership, so a pointer obtained earlier
    // dangles once mSource is reset or replaced.
    AddSourceDef::_tagSourceParam* getSourceData() override { return mSource.get(); }
    void getSourceList() override;
    void addInputs(AddSourceDef::_tagAddSourceSelectedParam& param) override;
    void addTitles1(AddSourceDef::_tagAddSourceSelectedParam& param) override;
    void addTitles2(AddSourceDef::_tagAddSourceSelectedParam& param) override;
    void addAUXs(AddSourceDef::_tagAddSourceSelectedParam& param) override;
    void addSourceStart() override;
    void addSourceFinished() override;
    void addMediaPlayerToInput(int clientId, int player) override;
    void addMediaPlayerToAux(int clientId, int player) override;

    void getClientID(int clientID) override { mClientID = clientID; }
    void getSourceListCallBack(AddSourceDef::_tagSourceParam list) override;
    void addTitlesCallBack(AddSourceDef::ADDSOURCESTATE state) override {
        emit signalsAddTitleResourceResult(state);
    }
    void addInputsCallBack(AddSourceDef::ADDSOURCESTATE state) override {
        emit signalsAddInputResourceResult(state);
    }
    void addAUXsCallBack(AddSourceDef::ADDSOURCESTATE state) override {
        emit signalsAddAUXResourceResult(state);
    }
    void onUpdateProgressCallBack(float) override {}

private:
    MainSourceManagerCallBack() = default;
    // Both parts are needed: id 7 with a null service gives false, and so does a service while the
    // id is still -1. An id of 0 passes.
    bool ready() const { return mClientID != -1 && mService; }

    int mClientID = -1;
    ISourceManager* mService = nullptr;
    bool mFirstInitialize = true;
    std::unique_ptr<AddSourceDef::_tagSourceParam> mSource;
    ISubPanelController* mSubPanel = nullptr;
};
