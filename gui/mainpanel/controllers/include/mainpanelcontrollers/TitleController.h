// The client of the back-end's title service (interface 119): both layers' lists, loaded in batches
// and merged on the service's change notices, and the titler's creations added to a layer.
#pragma once

#include <mainpanelcontrollers/INextControllerForLists.h>
#include <mainpanelcontrollers/ITitleController.h>
#include <mainpanelcontrollers/MergedListLoad.h>

#include <ITitlerManager.h>

// Serves both title layers with one set of code. Functions with 1 or 2 in their names pass index 0
// or 1 to a shared private function, or go straight to that entry of mLayers, which holds all the
// state of the layer. A load is split into a total and batches that come back through the
// service's callbacks and are gathered in the layer's MergedListLoad. Creating a title takes a
// separate path: the request goes out to the titler, and its answer comes back later through the
// two create slots.
class IMainMediaFileManagerCallBack;

// ITitleController has to stay the first base: moc requires the QObject branch to come first under
// multiple inheritance.
class TitleController : public ITitleController, public ITitlerManagerCallBack, public ITitlerManagerNotify {
    Q_OBJECT
public:
    static TitleController* getInstance();
    static void clearInstance();
    ~TitleController() override;

    int clientId() const { return mClientID; }
    // Counts layers from 1, whereas the private functions count from 0: loading(2) reads
    // mLayers[1]. Nothing checks the argument, so it must be 1 or 2.
    bool loading(int layer) const { return mLayers[layer - 1].list.loading(); }

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void setISubPanelController(ISubPanelController* sub) override { mSubPanel = sub; }
    void setNextController(INextControllerForLists* next) override { mNext = next; }
    void setTitlerCallBack(TitlerCallBack* titler) override;
    // Starts no load in spite of its name. The pointer leads to the layer's own list, so the
    // caller sees later changes in it and must not delete it.
    TitleList* loadTitle1Data() override { return &mLayers[0].list.items(); }
    TitleList* loadTitle2Data() override { return &mLayers[1].list.items(); }
    // Points to the load's added() list and not to the full items(); this too is the layer's own
    // object, not a copy.
    TitleList* updateTitle1Data() override { return &mLayers[0].list.added(); }
    TitleList* updateTitle2Data() override { return &mLayers[1].list.added(); }
    // Only records the id, exactly as setCurrentTitle1ID does: it is not looked up in the list,
    // nothing is sent and no signal is emitted.
    void selectTitle1(int id) override { mLayers[0].current = id; }
    void showTitle1SubTab() override { showSubTab(0); }
    void selectTitle2(int id) override { mLayers[1].current = id; }
    void showTitle2SubTab() override { showSubTab(1); }
    // The result is null when the list has no such id, which is what isTitle1ItemIsExitByTitleId
    // tests for, so callers must check it before use.
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(int id) override {
        return mLayers[0].list.find(id);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(const std::wstring& path) override {
        return byPath(0, path);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1ByPortNumber(int port) override {
        return byPort(0, port);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(int id) override {
        return mLayers[1].list.find(id);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(const std::wstring& path) override {
        return byPath(1, path);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2ByPortNumber(int port) override {
        return byPort(1, port);
    }
    int getCurrentTitle1ID() override { return mLayers[0].current; }
    int getCurrentTitle2ID() override { return mLayers[1].current; }
    void setCurrentTitle1ID(int id) override { mLayers[0].current = id; }
    void setCurrentTitle2ID(int id) override { mLayers[1].current = id; }
    // Empties whichever list is passed in. Given the list behind loadTitle1Data(), it clears the
    // layer's stored titles, while current, loaded and the layer's other fields stay as they were.
    void clearTitleData(TitleList& list) override { list.clear(); }
    // Only remembers the state for getTitle1OnOffStatus; nothing is sent to the service from here.
    void setTitle1OnOffStatus(bool on) override { mLayers[0].onAir = on; }
    void setTitle2OnOffStatus(bool on) override { mLayers[1].onAir = on; }
    bool getTitle1OnOffStatus() override { return mLayers[0].onAir; }
    bool getTitle2OnOffStatus() override { return mLayers[1].onAir; }
    void removeTitle1(int id) override { removeTitle(0, id); }
    void removeTitle2(int id) override { removeTitle(1, id); }
    void removeSubTab() override;
    // Decided by the list in memory alone; whether the title's file is there is a separate
    // question, answered by fileExists.
    bool isTitle1ItemIsExitByTitleId(int id) override { return mLayers[0].list.find(id) != nullptr; }
    bool isTitle2ItemIsExitByTitleId(int id) override { return mLayers[1].list.find(id) != nullptr; }
    bool isStillTitle1FileIsExitByTitleId(int id) override { return fileExists(0, id); }
    bool isStillTitle2FileIsExitByTitleId(int id) override { return fileExists(1, id); }
    void createNewTitlerOfTitle1(int position) override { createTitler(0, position); }
    void createNewTitlerOfTitle2(int position) override { createTitler(1, position); }
    void editTitlerOfTitle1(int id) override { editTitler(0, id); }
    void editTitlerOfTitle2(int id) override { editTitler(1, id); }
    // Returned by value, so a later notice that changes editIds does not alter the list a caller
    // already holds.
    QList<int> getEditTitle1IdInfo() override { return mLayers[0].editIds; }
    QList<int> getEditTitle2IdInfo() override { return mLayers[1].editIds; }
    QList<int> getDeleteTitle1IdInfo() override { return mLayers[0].deleteIds; }
    QList<int> getDeleteTitle2IdInfo() override { return mLayers[1].deleteIds; }
    // The array comes without a length of its own, so ids must point to at least count ints.
    void setTitle1Sort(int* ids, int count) override { setSort(0, ids, count); }
    void setTitle2Sort(int* ids, int count) override { setSort(1, ids, count); }
    void updateAddTitle1Number() override { readd(0); }
    void updateAddTitle2Number() override { readd(1); }
    // Without a next controller the answer is false, so "nobody to ask" looks the same as "not
    // exporting". The test of mNext has to come first, because it keeps the null pointer from
    // being used.
    bool getTitle1IsExporting(SceneCommonDefine::tagTitleItem* item) override {
        return mNext && mNext->getTitle1IsExporting(item);
    }
    bool getTitle2IsExporting(SceneCommonDefine::tagTitleItem* item) override {
        return mNext && mNext->getTitle2IsExporting(item);
    }

    // ITitlerManagerCallBack
    void getTitle1ListCallBack(SceneCommonDefine::tagTitleItemParam) override {}
    void getTitle2ListCallBack(SceneCommonDefine::tagTitleItemParam) override {}
    void getClientID(int clientID) override;
    void titleIsUpdateCallback() override {}
    void getTitlerPathCallBack(std::wstring) override {}
    void getTotalOfTitle1ListCallBack(int total) override { onTotal(0, total); }
    void getTotalOfTitle2ListCallBack(int total) override { onTotal(1, total); }
    void getTitle1ListBatchedCallBack(SceneCommonDefine::tagGetTitleList list) override { onBatch(0, list); }
    void getTitle2ListBatchedCallBack(SceneCommonDefine::tagGetTitleList list) override { onBatch(1, list); }
    // ITitlerManagerNotify
    void onUpdateTitle1() override { onUpdate(0); }
    void onUpdateTitle2() override { onUpdate(1); }
    // The last argument has no name and is dropped here; only the ids and their count go on.
    void updateTitle1EditNotify(std::vector<int> ids, int count, int) override { editNotice(0, ids, count); }
    void updateTitle2EditNotify(std::vector<int> ids, int count, int) override { editNotice(1, ids, count); }
    void updateTitle1DeleteNotify(std::vector<int> ids, int count, int) override {
        deleteNotice(0, ids, count);
    }
    void updateTitle2DeleteNotify(std::vector<int> ids, int count, int) override {
        deleteNotice(1, ids, count);
    }
    // A replaced title is handled just like an edited one, so a change to editNotice affects both
    // notices.
    void updateTitle1ReplaceNotify(std::vector<int> ids, int count, int) override {
        editNotice(0, ids, count);
    }
    void updateTitle2ReplaceNotify(std::vector<int> ids, int count, int) override {
        editNotice(1, ids, count);
    }
    void updateInputNameInTitle1Notify(SceneCommonDefine::tagSystemModifyInputName info) override {
        rename(0, info);
    }
    void updateInputNameInTitle2Notify(SceneCommonDefine::tagSystemModifyInputName info) override {
        rename(1, info);
    }

public slots:
    void slotProjectLoadTitleData();
    // Takes the same arguments as TitlerCallBack's signalTitle1CreateNewCallBack, so the two can
    // be connected; change both signatures together.
    void slotTitle1CreateNewCallBack(std::wstring folderPath, VECTOR_STRING pathlist);
    void slotTitle2CreateNewCallBack(std::wstring folderPath, VECTOR_STRING pathlist);

private:
    // All that exists once per title layer. A new field that differs between title 1 and title 2
    // belongs here, so that the shared functions can reach it by index.
    struct Layer {
        // As the only constructor declared, it leaves Layer without a default one, so
        // TitleController's constructor has to initialise both entries of mLayers explicitly.
        Layer(mainpanel::MergedListLoad<SceneCommonDefine::tagTitleItem>::Request request,
              mainpanel::MergedListLoad<SceneCommonDefine::tagTitleItem>::Done done, const char* name);
        mainpanel::MergedListLoad<SceneCommonDefine::tagTitleItem> list;
        int current = -1;
        // The titler's answer brings a folder and paths but no position, so a position that is
        // needed then has to be kept here meanwhile.
        int createPosition = -1;
        bool onAir = false;
        bool loaded = false;
        bool editPending = false;
        // readd() receives nothing but the layer, so the folder and paths of a creation to be
        // repeated have to come from these two fields.
        std::wstring lastFolder;
        VECTOR_STRING lastPaths;
        QList<int> editIds;
        QList<int> deleteIds;
    };

    TitleController();
    void requestTotal(int layer);
    void requestBatch(int layer, int start, int count);
    void onTotal(int layer, int total);
    void onBatch(int layer, const SceneCommonDefine::tagGetTitleList& list);
    void onUpdate(int layer);
    void loadDone(int layer);
    void editNotice(int layer, const std::vector<int>& ids, int count);
    void deleteNotice(int layer, const std::vector<int>& ids, int count);
    void rename(int layer, const SceneCommonDefine::tagSystemModifyInputName& info);
    void removeTitle(int layer, int id);
    bool fileExists(int layer, int id);
    void showSubTab(int layer);
    void createTitler(int layer, int position);
    void editTitler(int layer, int id);
    void setSort(int layer, int* ids, int count);
    void created(int layer, const std::wstring& folder, const VECTOR_STRING& paths);
    void readd(int layer);
    void sendCreation(int layer, const std::wstring& folder, const VECTOR_STRING& paths, bool again);
    void emitRemove(int layer, const QList<int>& ids, int mode);
    std::shared_ptr<SceneCommonDefine::tagTitleItem> byPath(int layer, const std::wstring& path);
    std::shared_ptr<SceneCommonDefine::tagTitleItem> byPort(int layer, int port);

    // Index 0 is title 1 and index 1 is title 2; a layer argument outside 0 and 1 would reach past
    // the array.
    Layer mLayers[2];
    int mClientID = -1;
    bool mInitialising = false;
    MainPanelFactory* mFactory = nullptr;
    ITitlerManager* mService = nullptr;
    QObject* mProjectNotify = nullptr;
    TitlerCallBack* mTitler = nullptr;
    ISubPanelController* mSubPanel = nullptr;
    INextControllerForLists* mNext = nullptr;
    IMainMediaFileManagerCallBack* mMediaFile = nullptr;
};
