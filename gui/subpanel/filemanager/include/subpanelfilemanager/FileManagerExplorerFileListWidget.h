// The explorer's file list of one category: a three-column tree (Name, Date, Size) over the list the
// explorer controller received, the Delete button and the internal disk's free space under it. Every
// change the list causes or hears of (rename, delete, a recording starting, a titler or project
// notice) ends in a new request of the list and a full reload, around which the view state is kept:
// sort, expanded folders, checked top-level rows, the selected row and the scroll position. Rows
// are remembered by record id, never by pointer: a new list replaces the records.
#pragma once

#include <payload/FileManagerDefine.h>
#include <payload/MessageDefine.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class FileManagerExplorerFactory;
class ISubMessageController;
class QLabel;
class VXFileLineEdit;
class VXPushbutton;
class VXRemainProgressBar;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;

class FileManagerExplorerFileListWidget : public QWidget {
    Q_OBJECT
public:
    // Told of every deleted entry: the media player closes it, the project page drops it.
    using DeletedHook =
        std::function<void(FileManagerDefine::_emINFO_TYPE, const std::wstring& name, bool folder)>;

    FileManagerExplorerFileListWidget(QFont* font, QWidget* parent);
    ~FileManagerExplorerFileListWidget() override;

    void setCurrView(FileManagerDefine::_emINFO_TYPE category) { mCategory = category; }
    FileManagerDefine::_emINFO_TYPE currView() const { return mCategory; }
    void setFileSource(FileManagerDefine::_tagFileParam* list);
    void clearTableData();
    void setState();
    void getThumbnailPath();
    void updateFileDateInfo();
    void resetTimer();
    void setLocalDiskRemain(FileManagerDefine::_tagLocalDiskParam* record);
    void changeSystemLanguage();
    void changeInputLanguageFont(QFont* font);

    // The message centre the list posts to; the sub panel's own unless set (test hosts).
    void setMessageController(ISubMessageController* messages);
    void addDeletedHook(DeletedHook hook) { mDeletedHooks.push_back(std::move(hook)); }

    // For the category view and tests.
    VXTreeView* treeView() const { return mTreeView; }
    VXTreeModel* treeModel() const { return mTreeModel; }
    VXPushbutton* deleteButton() const { return mDeleteButton; }
    QLabel* remainLabel() const { return mRemainLabel; }
    VXRemainProgressBar* remainBar() const { return mRemainBar; }
    QTimer* refreshTimer() { return &mRefreshTimer; }
    VXFileLineEdit* renameEditor() const { return mEditor; }
    QList<int> selectedIds() const { return mSelection.keys(); }
    QStringList runningNames() const { return mRunningNames; }
    // The size text of this list's category.
    QString getSize(int kiloBytes) const;

signals:
    void signalRowSelect(FileManagerDefine::_tagFileInfo* node, FileManagerDefine::_emINFO_TYPE emCurrView);

public slots:
    void slotPressed(QModelIndex) {}
    void slotClicked(QModelIndex index);
    void slotExpanded(QModelIndex index);
    void slotCollapsed(QModelIndex index);
    // Rename.
    void slotRename(VXFileLineEdit* editor, QModelIndex index);
    void slotInvalidText(bool invalid, int count);
    void slotCloseEditorState();
    void slotGetRename();
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    // Delete.
    void slotBtnDeletePressed();
    void slotBtnDeleteClick(bool isOutside);
    void slotDeleteNotify();
    void slotDoCancelOK();
    void slotMessageDoCancel(MessageDefine::tagCloseParam param);
    void slotDeleteErrorCallBack() {}
    // Live refresh and titler states.
    void slotRecordingOrStreamingIsStart(bool isStart, QString fileName);
    void slotStreamingIsStart();
    void slotRefreshDateAndSize();
    void slotFolderOpenStatusNotify(std::wstring folderName);
    void slotFolderCloseStatusNotify(std::wstring folderName);
    void slotUpdateTitlerOrderNotify();
    void slotUpdateTitlerStatusNotify();
    void slotUpdateFolderNameNotify(std::wstring oldFolderName, std::wstring newFolderName);
    void slotUpdateProjectNotify();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    using Info = FileManagerDefine::_tagFileInfo;

    Info* record(const QModelIndex& index) const;
    Info* recordById(int id) const;
    void installFactory(FileManagerExplorerFactory* factory);
    void applyRowFonts();
    void getState();
    void getCurrCategoryResource();
    void refreshLocalDiskRemainInfo();
    void saveScroll();
    void reloadPending();
    void setDeleteEnabled(bool on);
    ISubMessageController* messages() const;
    void listenToMessages(bool on,
                          void (FileManagerExplorerFileListWidget::*slot)(MessageDefine::tagCloseParam));
    // Rename.
    int maxNameLength() const;
    void doRename(const std::wstring& name);
    bool sameName(const std::wstring& name);
    void closeEditor();
    void connectSoftKeyboard(Info* item);
    void finishRenameBeforeRefreshTitle();
    void saveCurrSort();
    // Delete.
    void sendDeleteInfo();
    void finishDelete();
    void doCancel();
    // Live refresh and titler states.
    bool isRunning(const Info& item) const;
    void setLoadingIcon();
    void refreshRecordingRow();
    void hideTitlerEditingCheckBox();
    void refreshTitleData();
    void refreshTitlerTemplate();
    static std::wstring lastPathComponent(const std::wstring& path);

    QFont* mFont;
    QFont* mInputFont = nullptr;
    VXTreeView* mTreeView = nullptr;
    VXTreeModel* mTreeModel = nullptr;
    std::unique_ptr<VXTreeModelDefaultSortHelper> mSortHelper;
    FileManagerExplorerFactory* mFactory = nullptr;
    VXPushbutton* mDeleteButton = nullptr;
    bool mDeleteEnabled = false;
    QLabel* mRemainLabel = nullptr;
    VXRemainProgressBar* mRemainBar = nullptr;
    QTimer mRefreshTimer;
    QPointer<ISubMessageController> mMessages;
    bool mOwnMessages = true;
    std::vector<DeletedHook> mDeletedHooks;

    FileManagerDefine::_emINFO_TYPE mCategory = FileManagerDefine::INFO_TYPE_NONE;
    FileManagerDefine::_tagFileParam* mList = nullptr; // the shown copy, or null
    std::unique_ptr<FileManagerDefine::_tagFileParam> mOwnedList;
    QMap<int, bool> mSelection;
    QMap<int, bool> mExpanded;
    QMap<int, bool> mChecked;
    int mSortColumn = 1;
    int mSortOrder = 1;
    QList<int> mSavedRowOrder;
    int mSavedScroll = 0;
    bool mRefreshAfterDelete = false;
    bool mRefreshPending = false;
    bool mAfterOwnRename = false;
    bool mStateTracking = true;
    bool mRestoring = false;
    std::wstring mDisabledName;
    int mTitlerOpenCheckedId = -1;
    QStringList mRunningNames;
    int mRecordingId = -1;
    QList<int> mDeleteIds;
    int mSelectedIdAtStart = 0;
    bool mOwnFolderRename = false;
    int mRenamingId = -1;
    VXFileLineEdit* mEditor = nullptr;
    bool mRenameActive = false;
    QString mKeptSuffix;
};
