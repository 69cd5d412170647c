// The setup menu's project page: save the running project under a new name, load a stored one from
// the list, or load the default project. It talks to the back-end only through the project controller
// and shows the outcome as numbered messages through the sub panel's message controller.
#pragma once

#include <payload/MessageDefine.h>
#include <vxtoolkit/VXModelDataDefaultFactory.h>
#include <vxtoolkit/VXWidgets.h>

#include <QMap>
#include <QPixmap>

#include <string>

// Runs the save and load dialogue as a set of slots around one controller pointer. Buttons have
// separate press and release slots, and the private outcome slots parallel the controller's
// signals, from list ready to load failed. Between those calls the page remembers its state in
// plain members: the selected project, the running activities and how far a load has come. Message
// boxes are answered later through a close slot per message number, so a decision started in one
// slot may finish in another.
class ISysProjectController;
class VXLineEdit;
class VXPushbutton;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;
class QLabel;

// The project list's rows: file-explorer rows whose cells read the name and the date.
class VXModelDataProjectFactory : public VXModelDataDefaultFactory {
    Q_OBJECT
public:
    VXModelDataProjectFactory(QFont* font, QObject* parent);
    // The record arrives untyped, so whoever fills the model and this override must agree on its
    // real type; the compiler cannot check it.
    void InstallItemAttribute(VXModelAttributeItem* item, void* record) override;
    // Introduced as virtual here, so a subclass can change the date cell without replacing
    // InstallItemAttribute.
    virtual void setDateFormat(VXModelAttributeItem* item, void* record);

private:
    QFont* mFont = nullptr;
};

class SysSetupProjectView : public VXCommonWidget {
    Q_OBJECT
public:
    SysSetupProjectView(QFont* font, QWidget* parent);
    ~SysSetupProjectView() override;

    Q_INVOKABLE void setSysProjectController(ISysProjectController* controller);
    Q_INVOKABLE void showProjectPanel();
    void setFont(QFont* font);
    void setTabButton(VXPushbutton* button) { mTabButton = button; }
    Q_INVOKABLE void changeSystemLanguage();
    void saveState();
    void loadState();
    void clearTableData(VXTreeModel* model);

    // Read access for the menu and tests.
    VXPushbutton* saveMenuButton() const { return mSaveMenu; }
    VXPushbutton* loadMenuButton() const { return mLoadMenu; }
    VXPushbutton* saveButton() const { return mSave; }
    VXPushbutton* loadButton() const { return mLoad; }
    VXPushbutton* defaultButton() const { return mDefault; }
    VXLineEdit* nameField() const { return mName; }
    VXTreeView* list() const { return mList; }
    VXVidodWidget* returnArea() const { return mHeader; }
    // Gives -1 until a project has been selected.
    int selectedProjectId() const { return mSelectedId; }

signals:
    void signalProjectReturn();
    void signalLoadProjectFinishForNetWork();

public slots:
    void slotLiveIsStart(bool on) { mLive = on; }
    // Sets the stream-recording flag, not mRecording, which belongs to the next slot. The text is
    // ignored in both.
    void slotRecIsStart(bool on, QString) { mStreamRecording = on; }
    void slotRecordingRecIsStart(bool on, QString) { mRecording = on; }
    void slotRowSelect(const QModelIndex& index);

private slots:
    void pressSaveButton();
    void pressLoadButton();
    void releaseSaveButton(bool outside);
    void releaseLoadButton(bool outside);
    void pressReturnButton();
    void releaseReturnButton(bool outside);
    void pressProjectSaveButton();
    void pressProjectLoadButton();
    void pressDefaultButton();
    void releaseProjectSaveButton(bool outside);
    void releaseProjectLoadButton(bool outside);
    void releaseDefaultButton(bool outside);
    void slotMenuLoadButtonPressed();
    void slotLoadProjectListInfo();
    void slotSaveProjecttNameNull();
    void slotSaveNameExist();
    void slotSaveDiskFull();
    void slotProjectMaxNumber();
    void slotLoadProjectFinished();
    void slotLoadProjectWaiting();
    void slotLoadProjectSystemFormatChanged();
    void slotMainPanelLoadProjectFinished();
    void slotLoadProjectFailed();
    // Takes the name as std::wstring by value, the same argument type as the controller's
    // signalProjectFiledeleted.
    void slotProjectFiledeleted(std::wstring name);
    void slotCloseMessageID1015(MessageDefine::tagCloseParam param);
    void slotCloseMessageID1025(MessageDefine::tagCloseParam param);
    void slotCloseMessageID1028(MessageDefine::tagCloseParam param);
    void slotCloseMessageID0027(MessageDefine::tagCloseParam param);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // True while at least one of the three activities runs. If live and recording are both on and
    // live stops, mRecording still keeps this true; all three flags must be false to clear it.
    bool busy() const { return mLive || mStreamRecording || mRecording; }
    void enable(VXPushbutton* button, bool on);
    void postLoadProjectFinishMessage();
    void showSubPage(bool load);
    void paintBackground();

    QFont* mFont = nullptr;
    // QPixmap is not a QObject, so no parent widget frees it; an allocated one needs an explicit
    // delete.
    QPixmap* mBackground = nullptr;
    ISysProjectController* mController = nullptr;
    VXPushbutton* mTabButton = nullptr;
    VXVidodWidget* mHeader = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mReturnIcon = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mSaveMenu = nullptr;
    VXPushbutton* mLoadMenu = nullptr;
    QLabel* mNameLabel = nullptr;
    VXLineEdit* mName = nullptr;
    VXPushbutton* mSave = nullptr;
    VXTreeView* mList = nullptr;
    VXTreeModel* mModel = nullptr;
    VXTreeModelDefaultSortHelper* mSortHelper = nullptr;
    VXModelDataProjectFactory* mFactory = nullptr;
    FileManagerDefine::_tagFileParam mRows;
    VXPushbutton* mLoad = nullptr;
    VXPushbutton* mDefault = nullptr;

    // Starts at -1 rather than 0, so that an id of 0 is not taken for "nothing selected".
    int mSelectedId = -1;
    std::wstring mSelectedName;
    int mSortColumn = 1;
    int mSortOrder = 1;
    bool mListReady = false;
    bool mLive = false;
    bool mStreamRecording = false;
    bool mRecording = false;
    // The end of a load is reported by two slots, slotLoadProjectFinished and
    // slotMainPanelLoadProjectFinished. A flag for each lets the two reports be noted in either
    // order.
    bool mMainFinished = false;
    bool mSubFinished = false;
    bool mRowSelected = false;
    bool mFormatChange = false;
    bool mShuttingDown = false;
    // In these three maps value() reads a missing key as false, while operator[] on a non-const
    // map inserts the key.
    QMap<int, bool> mExpanded;
    QMap<int, bool> mTicked;
    QMap<int, bool> mCurrent;
};
