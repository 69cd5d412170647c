// The client of the back-end's logo service (interface 48): both layers' lists, loaded in batches
// and merged on the service's change notices.
#pragma once

#include <mainpanelcontrollers/ILogoController.h>
#include <mainpanelcontrollers/INextControllerForLists.h>
#include <mainpanelcontrollers/MergedListLoad.h>

#include <ILogoManager.h>

// Keeps one Layer record for each of the two logo layers and turns the paired Logo1 and Logo2
// calls into work on index 0 or 1. The service answers through the callback base, where a total
// goes to onTotal and a batch to onBatch; change, edit, replace and delete notices come in through
// the notify base. The panel reads lists, current ids and id lists back from the same Layer. The
// QObject-derived base has to stay first in the base list, because moc requires it.
class LogoController : public ILogoController, public ILogoManagerCallBack, public ILogoManagerNotify {
    Q_OBJECT
public:
    static LogoController* getInstance();
    static void clearInstance();
    ~LogoController() override;

    int clientId() const { return mClientID; }
    // Takes the layer number 1 or 2, unlike the private helpers, which take the index 0 or 1:
    // loading(2) reads mLayers[1]. Any other number would read outside the array.
    bool loading(int layer) const { return mLayers[layer - 1].list.loading(); }

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void setISubPanelController(ISubPanelController* sub) override { mSubPanel = sub; }
    void setNextController(INextControllerForLists* next) override { mNext = next; }
    // The pointer leads into the controller's own list, so the caller must not delete it.
    LogoList* loadLogo1Data() override { return &mLayers[0].list.items(); }
    LogoList* loadLogo2Data() override { return &mLayers[1].list.items(); }
    LogoList* updateLogo1Data() override { return &mLayers[0].list.added(); }
    LogoList* updateLogo2Data() override { return &mLayers[1].list.added(); }
    // Stores the id without looking it up: after selectLogo1(7) the current id is 7 whether or not
    // the list holds such a logo. setCurrentLogo1ID does just the same.
    void selectLogo1(int id) override { mLayers[0].current = id; }
    void showLogo1SubTab() override { showSubTab(0); }
    void selectLogo2(int id) override { mLayers[1].current = id; }
    void showLogo2SubTab() override { showSubTab(1); }
    int getCurrentLogo1ID() override { return mLayers[0].current; }
    int getCurrentLogo2ID() override { return mLayers[1].current; }
    void setCurrentLogo1ID(int id) override { mLayers[0].current = id; }
    void setCurrentLogo2ID(int id) override { mLayers[1].current = id; }
    // Null when no record has the id. The shared handle keeps a found record alive for its holder
    // even after the list drops it.
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo1DataItem(int id) override {
        return mLayers[0].list.find(id);
    }
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo2DataItem(int id) override {
        return mLayers[1].list.find(id);
    }
    void removeLogo1Item(int id) override { removeItem(0, id); }
    void removeLogo2Item(int id) override { removeItem(1, id); }
    void removeSubTab() override;
    // Clears the list the caller passes in, whichever that is; the layers' current ids and on/off
    // flags stay as they were.
    void clearLogoData(LogoList& list) override { list.clear(); }
    void setLogo1OnOffStatus(bool on) override { mLayers[0].onAir = on; }
    void setLogo2OnOffStatus(bool on) override { mLayers[1].onAir = on; }
    bool getLogo1OnOffStatus() override { return mLayers[0].onAir; }
    bool getLogo2OnOffStatus() override { return mLayers[1].onAir; }
    bool isLogo1ItemExitByLogoID(int id) override { return mLayers[0].list.find(id) != nullptr; }
    bool isLogo2ItemExitByLogogID(int id) override { return mLayers[1].list.find(id) != nullptr; }
    bool isLogo1FileExitByLogoID(int id) override { return fileExists(0, id); }
    bool isLogo2FileExitByLogogID(int id) override { return fileExists(1, id); }
    QList<int> getEditLogo1IdInfo() override { return mLayers[0].editIds; }
    QList<int> getEditLogo2IdInfo() override { return mLayers[1].editIds; }
    QList<int> getLogo1DeleteList() override { return mLayers[0].deleteIds; }
    QList<int> getLogo2DeleteList() override { return mLayers[1].deleteIds; }
    // Answers false while no next controller is set, because the null check comes before the call.
    bool getLogo1IsExporting(int id) override { return mNext && mNext->getLogo1IsExporting(id); }
    bool getLogo2IsExporting(int id) override { return mNext && mNext->getLogo2IsExporting(id); }

    // ILogoManagerCallBack
    void getLogo1ListCallBack(SceneCommonDefine::tagLogoItemParam) override {}
    // Has no effect: the lists come in through the total and batch callbacks below.
    void getLogo2ListCallBack(SceneCommonDefine::tagLogoItemParam) override {}
    void getClientID(int clientID) override;
    void logoIsUpdateCallBack() override {}
    void getTotalOfLogo1ListCallBack(int total) override { onTotal(0, total); }
    void getTotalOfLogo2ListCallBack(int total) override { onTotal(1, total); }
    void getLogo1ListBatchedCallBack(SceneCommonDefine::tagGetLogoList list) override { onBatch(0, list); }
    void getLogo2ListBatchedCallBack(SceneCommonDefine::tagGetLogoList list) override { onBatch(1, list); }
    // ILogoManagerNotify
    void onUpdateLogo1() override { onUpdate(0); }
    void onUpdateLogo2() override { onUpdate(1); }
    void updateLogo1EditNotify(std::vector<int> ids, int count, int) override { editNotice(0, ids, count); }
    void updateLogo2EditNotify(std::vector<int> ids, int count, int) override { editNotice(1, ids, count); }
    void updateLogo1DeleteNotify(std::vector<int> ids, int count, int) override {
        deleteNotice(0, ids, count);
    }
    void updateLogo2DeleteNotify(std::vector<int> ids, int count, int) override {
        deleteNotice(1, ids, count);
    }
    // A replacement takes the same path as an edit, so a change to editNotice affects both
    // notices.
    void updateLogo1ReplaceNotify(std::vector<int> ids, int count, int) override {
        editNotice(0, ids, count);
    }
    void updateLogo2ReplaceNotify(std::vector<int> ids, int count, int) override {
        editNotice(1, ids, count);
    }

public slots:
    void slotProjectLoadLogoData();

private:
    struct Layer {
        // With this the only constructor, Layer cannot be default-constructed, so LogoController's
        // constructor must initialise both elements of mLayers in its initialiser list.
        explicit Layer(mainpanel::MergedListLoad<SceneCommonDefine::tagLOGOItem>::Request request,
                       mainpanel::MergedListLoad<SceneCommonDefine::tagLOGOItem>::Done done,
                       const char* name);
        mainpanel::MergedListLoad<SceneCommonDefine::tagLOGOItem> list;
        int current = -1;
        // A layer counts as on until it is switched off through its OnOffStatus setter.
        bool onAir = true;
        bool loaded = false;
        bool editPending = false;
        QList<int> editIds;
        QList<int> deleteIds;
    };

    LogoController();
    void requestTotal(int layer);
    void requestBatch(int layer, int start, int count);
    void onTotal(int layer, int total);
    void onBatch(int layer, const SceneCommonDefine::tagGetLogoList& list);
    void onUpdate(int layer);
    void loadDone(int layer);
    void editNotice(int layer, const std::vector<int>& ids, int count);
    void deleteNotice(int layer, const std::vector<int>& ids, int count);
    void removeItem(int layer, int id);
    bool fileExists(int layer, int id);
    void showSubTab(int layer);

    // Index 0 is logo 1, index 1 is logo 2. Declared first, the layers are built before the
    // members below have their initial values, so a Layer must not run its request or done
    // function during construction.
    Layer mLayers[2];
    int mClientID = -1;
    MainPanelFactory* mFactory = nullptr;
    ILogoManager* mService = nullptr;
    ISubPanelController* mSubPanel = nullptr;
    INextControllerForLists* mNext = nullptr;
    QObject* mProjectNotify = nullptr;
};
