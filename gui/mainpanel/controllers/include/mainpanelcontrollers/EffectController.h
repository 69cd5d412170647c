// The client of the back-end's effect service (interface 31): the effect list, reloaded whole at
// registration and on every project load.
#pragma once

#include <mainpanelcontrollers/BatchedListFetcher.h>
#include <mainpanelcontrollers/IEffectController.h>

#include <IEffectManager.h>

// Panes call the IEffectController half and the service answers through the callback half, with
// mFetcher holding the records between the two. The current effect is kept as an id, not as a
// pointer to a record, so a reload that replaces the records leaves the selection standing.
// Several setters only store a value for later use and neither emit a signal nor call the service.
class EffectController : public IEffectController, public IEffectManagerCallBack {
    Q_OBJECT
public:
    static EffectController* getInstance();
    static void clearInstance();
    ~EffectController() override;

    int clientId() const { return mClientID; }
    // False does not prove that the list is complete: it is also false before the first load and
    // after a load that was given up when its re-request got no answer.
    bool loading() const { return mFetcher.loading(); }

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void setISubPanelController(ISubPanelController* sub) override { mSubPanel = sub; }
    const EffectList* loadEffectData() override { return &mFetcher.items(); }
    void selectEffect(int id) override { mCurrentEffectID = id; }
    void resetAutoChromakey() override;
    void showEffectSubTab(int) override;
    void changeSubUpdateStatusFromInput(bool on) override { mUpdateFromInput = on; }
    void removeEffectSubTab() override;
    std::shared_ptr<SceneCommonDefine::tagEffectItem> getEffectDataItem(int id) override;
    int getCurrentEffectID() override { return mCurrentEffectID; }
    void setCurrentEffectID(int id) override { mCurrentEffectID = id; }
    void setEffectOneFGPos(float x, float y) override;
    void setEffectChromakey(SceneCommonDefine::tagSceneItem scene) override;
    void setEffectOneFGSize(float size) override;
    SubCommonDefine::_tagEffectData gettagEffectData() override;
    int getEffectTypeByEffectId(int id) override;
    void setEffectSelect(SystemSetupDef::emEffectSelect select) override { mEffectSelect = select; }
    void setFGProp(SceneCommonDefine::tagFGProp prop) override;
    void setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo info) override;
    void setOptionViewShowStatus(bool shown) override { mOptionViewShown = shown; }
    bool getOptionViewShowStatus() override { return mOptionViewShown; }
    // Replaces the receiver set before. An empty function is accepted here, and calling an empty
    // std::function throws, so test mNextFGProp before a call.
    void setNextFGPropReceiver(std::function<void(const SceneCommonDefine::tagFGProp&)> receiver) override {
        mNextFGProp = std::move(receiver);
    }

    void getEffectListCallBack(SceneCommonDefine::tagEffectItemParam) override {}
    void getTotalOfEffectListCallBack(int total) override;
    void getEffectListBatchedCallBack(SceneCommonDefine::tagGetEffectList list) override;
    void getClientID(int clientID) override;

public slots:
    void slotChangeEffectStatus(int) override;
    void slotProjectLoadEffectData();

private:
    EffectController();
    // The list entry of the current effect (position id - 1); null outside the list.
    SceneCommonDefine::tagEffectItem* current();

    // Thirteen effects fit into one batch of at most 20. The fetcher passes no maximum of its own
    // to its base, so the limit on an announced total is kProjectListMax, 99, and not the number
    // of effects.
    mainpanel::BatchedListFetcher<SceneCommonDefine::tagEffectItem> mFetcher;
    MainPanelFactory* mFactory = nullptr;
    IEffectManager* mService = nullptr;
    QObject* mProjectNotify = nullptr;
    ISubPanelController* mSubPanel = nullptr;
    SubCommonDefine::_tagEffectData mSubTab;
    // An id, counted from 1: id 1 is position 0 and id 13 is position 12. The initial -1 would
    // give position -2, which is outside the list, so current() gives null until an effect is
    // selected.
    int mCurrentEffectID = -1;
    int mClientID = -1;
    bool mOptionViewShown = false;
    bool mUpdateFromInput = false;
    SystemSetupDef::emEffectSelect mEffectSelect = static_cast<SystemSetupDef::emEffectSelect>(0);
    std::function<void(const SceneCommonDefine::tagFGProp&)> mNextFGProp;
};
