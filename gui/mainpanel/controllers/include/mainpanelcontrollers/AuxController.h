// The client of the back-end's AUX service (interface 18): loads the AUX source list, merges the
// updates the service announces, and turns deletions, removals and restored files into
// signalsRemoveAUX for the scene controller.
#pragma once

#include <mainpanelcontrollers/IAuxController.h>
#include <mainpanelcontrollers/MergedListLoad.h>

#include <IAuxManager.h>

// Three roles meet in one object: panes call the IAuxController half, while the back-end's replies
// and its announcements come in through the two service interfaces. The inline lookups and list
// reads go straight to mList, so a pane is told whatever that list holds at the moment of the
// call. The selected and monitored ids are plain values kept beside the list and set without
// looking in it, so either can name a source that the list does not hold.
class IMainMediaFileManagerCallBack;

class AuxController : public IAuxController, public IAuxManagerCallBack, public IAuxManagerNotify {
    Q_OBJECT
public:
    // Hides the static of the same name in IAuxController and gives the concrete type, for callers
    // that need clientId() or loading(). The constructor is private, so outside code cannot make
    // an instance directly.
    static AuxController* getInstance();
    static void clearInstance();
    ~AuxController() override;

    int clientId() const { return mClientID; }
    bool loading() const { return mList.loading(); }

    bool initialize() override { return true; }
    void setISubPanelController(ISubPanelController* sub) override { mSubPanel = sub; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void setTitlerCallBack(TitlerCallBack* titler) override;
    // Gives the address of the list itself, not a copy, so later changes show through the same
    // pointer. To keep one record across a reload, copy its shared handle instead.
    AuxList* loadAuxData() override { return &mList.items(); }
    AuxList* updateAuxData() override { return &mList.added(); }
    void selectAux(int id) override { mCurrentAuxID = id; }
    int getCurrentAuxID() override { return mCurrentAuxID; }
    void setCurrentAuxID(int id) override { mCurrentAuxID = id; }
    int getMonitorAuxID() override { return mMonitorAuxID; }
    bool IsMonitorState() override { return mMonitorState; }
    // Leaves mMonitorState alone: id and state are set by separate calls, so a caller changing
    // both makes two.
    void setMonitorAuxID(int id) override { mMonitorAuxID = id; }
    void setMonitorState(bool on) override { mMonitorState = on; }
    std::shared_ptr<SceneCommonDefine::tagAuxItem> getAuxDataItem(int id) override { return mList.find(id); }
    void removeAux(int id) override;
    bool isAuxItemExitByAuxId(int id) override { return mList.find(id) != nullptr; }
    bool isStillAuxFileExitByAuxId(int id) override;
    void createTitler(int target) override;
    void editAndDeleteTitler(std::wstring path) override;
    void sort(int* order, int count) override;
    QList<int> getEditInfo() override { return mEditInfo; }
    QList<int> getDeleteInfo() override { return mDeleteInfo; }
    void updateAddNumber() override;
    bool checkAuxExporting(bool, void*) override { return false; }
    // Worked out from the current id on each call, so there is no flag to keep in step when the
    // selection changes.
    bool isSelectedMediaPlayer() override { return isMediaPlayer(mCurrentAuxID); }
    bool isMonitoredMediaPlayer() override { return isMediaPlayer(mMonitorAuxID); }
    void slotMediaFileOpenedAtSubPanel(std::wstring path, std::wstring name) override;

    // IAuxManagerCallBack
    void getAUXListCallBack(SceneCommonDefine::tagAUXItemParam) override {}
    void AuxIsUpdateCallBack() override {}
    // Takes the id rather than returning it; clientId() is the reader.
    void getClientID(int clientID) override;
    void getTotalOfAUXListCallBack(int total) override;
    void getAUXListBatchedCallBack(SceneCommonDefine::tagGetAuxList list) override;
    // IAuxManagerNotify
    void onUpdateAux() override;
    void updateAuxEditNotify(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateAuxDeleteNotify(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateAuxReplaceNotify(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputNameNotify(SceneCommonDefine::tagSystemModifyInputName info) override;

signals:
    void signalMediaFileOpenedAtSubPanel(std::wstring path, std::wstring name);

public slots:
    void slotProjectLoadAUXData();
    void slotAuxCreateNewCallBack(std::wstring forderPath, VECTOR_STRING pathlist);

private:
    AuxController();
    bool isMediaPlayer(int id) const;
    void loadDone();
    void editNotice(const std::vector<int>& ids, int count);

    mainpanel::MergedListLoad<SceneCommonDefine::tagAuxItem> mList;
    MainPanelFactory* mFactory = nullptr;
    IAuxManager* mService = nullptr;
    QObject* mProjectNotify = nullptr;
    IMainMediaFileManagerCallBack* mMediaFile = nullptr;
    int mClientID = -1;
    int mTitlerTarget = -1;
    bool mEditMode = false;
    std::wstring mTitlerFolder;
    VECTOR_STRING mTitlerFiles;
    QList<int> mEditInfo;
    QList<int> mDeleteInfo;
    int mCurrentAuxID = -1;
    int mMonitorAuxID = -1;
    bool mMonitorState = false;
    TitlerCallBack* mTitler = nullptr;
    ISubPanelController* mSubPanel = nullptr;
};
