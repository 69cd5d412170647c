// The client of the back-end's scene service (interface 90).
#pragma once

#include <mainpanelcontrollers/BatchedListFetcher.h>
#include <mainpanelcontrollers/ISceneController.h>

#include <ISceneManager.h>

// Keeps the panel's copy of the scene list and stands between the panes, which call the
// ISceneController methods and slots, and the scene service, which answers through
// ISceneManagerCallBack. Answers arrive as separate calls, so a read of the list is spread over a
// total, requests for batches and the batches themselves, with the Load object and the pending
// flags as state in between. The update slots take lists of ids, and updatePlain and updateLogo
// each work on one field of the scene items per call.
class IMainCurrentStatusManagerCallBack;

// ISceneController has to stay the first base: it brings in QObject, and moc requires the QObject
// branch to come first under multiple inheritance.
class SceneController : public ISceneController, public ISceneManagerCallBack {
    Q_OBJECT
public:
    static SceneController* getInstance();
    static void clearInstance();
    ~SceneController() override;

    int clientId() const { return mClientID; }

    // Only the raw pointer is stored, so the next controller must stay alive for as long as this
    // one may use it; until this call mNext is null.
    void setNextController(INextControllerForLists* next) override { mNext = next; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void reloadSceneDataFromCommon() override;
    // Does no work, so true does not mean that the list has been loaded.
    bool sceneInitialize() override { return true; }
    // Returned by value: a caller has to ask again to see the entries a later load brings.
    SceneList getSceneData() override { return mList; }
    bool getIsShow() override { return mIsShow; }
    void saveScene(int sceneID) override;
    void setDefualtThumbnail(int sceneID) override;
    Scene getSceneDataItem(int sceneID) override;
    void removeScene(int sceneID) override;
    void renameScene(int sceneID, std::wstring name) override;
    void selectScene(int sceneID) override;
    // The pointer carries no length, so count must not exceed the number of ints that order points
    // to.
    void sort(int* order, int count) override;
    void setTopSceneID(int sceneID) override;
    int getTopSceneID() override { return mTopSceneID; }
    int getCurrentSceneID() override { return mCurrentSceneID; }
    Scene getCreateSceneItem() override;
    void setSelectSceneTab() override;
    int getPortNumByInputID(int inputID) override;
    void saveSelectSceneID(int sceneID) override;
    bool getSceneCheckInfo(SceneCommonDefine::tagSceneCheckInfo& info) override;

    void slotCreateScene() override;
    void slotGetCurrentStatusCallBack() override;
    void slotUpdateSceneDataByInput(QList<int> ids, int mode) override;
    void slotUpdateSceneDataByTitle1(QList<int> ids, int mode) override;
    void slotUpdateSceneDataByTitle2(QList<int> ids, int mode) override;
    void slotUpdateSceneDataByLogo1(QList<int> ids, bool) override;
    void slotUpdateSceneDataByLogo2(QList<int> ids, bool) override;
    void slotUpdateSceneDataByAux(QList<int> ids, int mode) override;

    void initializeCallBack(bool) override {}
    void CreateSceneCallBack(SceneCommonDefine::tagCreateSceneParam scene) override;
    void getSceneListCallBack(SceneCommonDefine::tagSceneList) override {}
    void getSceneSortListCallBack(SceneCommonDefine::tagSceneSortList order) override;
    // A count delivered here changes nothing; the total for a load has its own callback,
    // getTotalOfSceneListCallBack.
    void getSceneCountCallBack(int) override {}
    void getTopSceneIDPCICallBack(int) override {}
    void getClientID(int clientID) override;
    void getTotalOfSceneListCallBack(int count) override;
    void getSceneListBatchCallBack(SceneCommonDefine::tagGetSceneList list) override;

    // The signals are the interface's own: a second declaration here would hide them, and a pane
    // connected to the interface's would never hear this controller.

private:
    class Load;
    SceneController();
    void requestBatch(int start, int count);
    void loadEnded();
    void refresh();
    bool inputMissing(const SceneCommonDefine::tagSceneItem& s);
    bool title1Missing(const SceneCommonDefine::tagSceneItem& s);
    bool title2Missing(const SceneCommonDefine::tagSceneItem& s);
    bool logo1Missing(const SceneCommonDefine::tagSceneItem& s);
    bool logo2Missing(const SceneCommonDefine::tagSceneItem& s);
    bool auxMissing(const SceneCommonDefine::tagSceneItem& s);
    bool fileMissing(const SceneCommonDefine::tagSceneItem& s);
    void checkReceived(SceneCommonDefine::tagSceneItem& s);
    void reEvaluate(SceneCommonDefine::tagSceneItem& s);
    void mark(SceneCommonDefine::tagSceneItem& s, int32_t& field, int value);
    void restore(SceneCommonDefine::tagSceneItem& s, int32_t& field, int id);
    void reportWarnings();
    enum class Kind { Title, Aux, Input };
    // The pointer to member names the int32_t field of tagSceneItem to work on, so one body can
    // serve several fields.
    void updatePlain(const QList<int>& ids, int mode, Kind kind,
                     int32_t SceneCommonDefine::tagSceneItem::*field);
    // Takes no mode, unlike updatePlain, because the logo slots receive a bool in its place.
    void updateLogo(const QList<int>& ids, int32_t SceneCommonDefine::tagSceneItem::*field);

    INextControllerForLists* mNext = nullptr;
    MainPanelFactory* mFactory = nullptr;
    ISceneManager* mSceneManager = nullptr;
    IMainCurrentStatusManagerCallBack* mStatus = nullptr;
    SceneList mList;
    // Both ids start at -1 and the getters return them unchecked, so callers must be ready for -1.
    int mCurrentSceneID = -1;
    int mTopSceneID = -1;
    bool mIsShow = false;
    int mClientID = -1;
    SceneCommonDefine::tagSceneCheckInfo mCheckInfo;
    bool mInitialisePending = false;
    // A read of the list that another client's change asked for, and one asked for while a read ran.
    bool mRefreshing = false;
    bool mRefreshPending = false;
    std::wstring mTabName = L"scene";
    QList<int> mWarned;
    QList<int> mCleared;
    // Load is only declared in this header, and unique_ptr can delete it only where the class is
    // complete. The constructor and destructor therefore have to be defined after the definition
    // of Load, not inline here.
    std::unique_ptr<Load> mLoad;
};
