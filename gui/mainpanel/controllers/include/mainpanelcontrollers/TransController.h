// The client of the back-end's transition list service (interface 122): loads the list in batches
// at registration and whenever the project's transitions change.
#pragma once

#include <mainpanelcontrollers/BatchedListFetcher.h>
#include <mainpanelcontrollers/ITransController.h>

#include <ITransManager.h>

// Keeps the panel's copy of the transition list in a BatchedListFetcher, with the id of the
// current transition beside it. The service first reports a total and then delivers batches
// through the callbacks, while panes read the result by pointer or by id.
class TransController : public ITransController, public ITransManagerCallBack {
    Q_OBJECT
public:
    static TransController* getInstance();
    static void clearInstance();
    ~TransController() override;

    int clientId() const { return mClientID; }
    bool loading() const { return mFetcher.loading(); }

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    // Starts no load; the const pointer leads to the fetcher's own list, which callers may read
    // but not change.
    const TransList* loadTransData() override { return &mFetcher.items(); }
    // Stores the id without looking it up in the list, exactly as setCurrentTransID does.
    void selectTrans(int id) override { mCurrentTransID = id; }
    void setCurrentTransID(int id) override { mCurrentTransID = id; }
    std::shared_ptr<SceneCommonDefine::tagTransItem> getTrans(int id) override;
    int getCurrentTransID() override { return mCurrentTransID; }

    void getTransListCallBack(SceneCommonDefine::tagTransItemParam) override {}
    void getTotalOfTransListCallBack(int total) override;
    void getTransListBatchedCallBack(SceneCommonDefine::tagGetTransList list) override;
    void getClientID(int clientID) override;

public slots:
    void slotProjectLoadTransData();

private:
    TransController();

    MainPanelFactory* mMainPanelFactory = nullptr;
    ITransManager* mTransManager = nullptr;
    QObject* mProjectDataNotify = nullptr;
    // Starts at -1, which getCurrentTransID returns until an id has been set.
    int mCurrentTransID = -1;
    int mClientID = -1;
    mainpanel::BatchedListFetcher<SceneCommonDefine::tagTransItem> mFetcher;
};
