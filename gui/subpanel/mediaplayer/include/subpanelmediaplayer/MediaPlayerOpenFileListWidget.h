// One category's list in the open dialog: the entries of a list container as a tree of folders and
// files with a name and a date column, built afresh on every load, keeping its view state (sort,
// expanded folders, checked top-level entries, current entry, scroll position) across reloads, leaving
// out the clips still being recorded into it and, in the still list, following the titler's folder
// notices. GUI thread only.
#pragma once

#include <payload/FileManagerDefine.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <mutex>
#include <string>

// Shows one container's entries in a tree view and reports the chosen row as an entry pointer with
// its category. The category set through setCurrView steers the behaviour: isStillList and
// isGrowingList are derived from it on each call. Date updates and the start of streaming go
// through standardReload, while the titler's rename, status and order notices go through
// refreshTitleData. View state is held by entry id, outside the model, so it can outlive a
// rebuild.
class MediaPlayerOpenFactory;
class QFont;
class QTimer;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;

class MediaPlayerOpenFileListWidget : public QWidget {
    Q_OBJECT
public:
    MediaPlayerOpenFileListWidget(QFont* font, QWidget* parent);
    ~MediaPlayerOpenFileListWidget() override;

    // Stores the category without reloading. Set it before loading: with the initial
    // INFO_TYPE_NONE the widget counts as neither a still list nor a growing one.
    void setCurrView(FileManagerDefine::_emINFO_TYPE view) { mCurrView = view; }
    FileManagerDefine::_emINFO_TYPE currView() const { return mCurrView; }
    void setFileSource(FileManagerDefine::_tagFileParam* param);
    void clearTableData();
    void getThumbnailPath();
    void setState();
    void getState();
    // Does a full reload rather than touching the date cells alone.
    void updateFileDateInfo() { standardReload(); }
    void resetTimer();
    void changeSystemLanguage();
    void changeInputLanguageFont(QFont* font);

    VXTreeView* treeView() const { return mTreeView; }
    bool isReloadPending() const { return mReloadPending; }
    const QList<QString>& growingFileNames() const { return mGrowingFileNames; }

signals:
    // node is borrowed from the list container; a receiver that keeps it must drop it before the
    // container goes.
    void signalRowSelect(FileManagerDefine::_tagFileInfo* node, FileManagerDefine::_emINFO_TYPE emCurrView);

public slots:
    void slotClicked(const QModelIndex& index);
    void slotExpanded(const QModelIndex& index);
    void slotCollapsed(const QModelIndex& index);
    void slotPressed(const QModelIndex&) {}
    void slotRecordingOrStreamingIsStart(bool isStart, QString fileName);
    void slotStreamingIsStart() { standardReload(); }
    void slotRefreshDateAndSize();
    void slotFolderOpenStatusNotify(std::wstring folderName);
    void slotFolderCloseStatusNotify(std::wstring folderName);
    // Both folder names are ignored, because the whole still data is refreshed instead of one row
    // being renamed.
    void slotUpdateFolderNameNotify(std::wstring, std::wstring) { refreshTitleData(); }
    void slotUpdateTitlerStatusNotify() { refreshTitleData(); }
    void slotUpdateTitlerOrderNotify() { refreshTitleData(); }
    void slotUpdateProjectNotify() {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createTableWidget();
    void createTimer();
    void setFont();
    void getCurrCategoryResource();
    void standardReload();
    void refreshTitleData();
    void setDisablePath(const std::wstring& path);
    void hideTitlerEditingCheckBox();
    void setLoadingIcon();
    void changeLoadingFileSize();
    void changeTreeViewFont();
    void updateGrowingDate();
    FileManagerDefine::_tagFileInfo* entryOf(const QModelIndex& index) const;
    bool isStillList() const { return mCurrView == FileManagerDefine::INFO_TYPE_TITLE; }
    // True for recording and streaming, the two categories whose clips can still be growing; for
    // INFO_TYPE_MOVIE or INFO_TYPE_TITLE it is false.
    bool isGrowingList() const {
        return mCurrView == FileManagerDefine::INFO_TYPE_RECORDING ||
               mCurrView == FileManagerDefine::INFO_TYPE_STREAMING;
    }

    QFont* mFont;
    VXTreeView* mTreeView = nullptr;
    VXTreeModel* mTreeModel = nullptr;
    MediaPlayerOpenFactory* mFactory = nullptr;
    MediaPlayerOpenFactory* mNewFactory = nullptr;
    VXTreeModelDefaultSortHelper* mSortHelper = nullptr;
    // Columns count from zero, so a new list starts sorted on its second column, in descending
    // order.
    int mSortColumn = 1;
    int mSortOrder = Qt::DescendingOrder;
    FileManagerDefine::_tagFileParam* mFileParam = nullptr;
    FileManagerDefine::_emINFO_TYPE mCurrView = FileManagerDefine::INFO_TYPE_NONE;
    std::wstring mDisableFolderName;
    // Keyed by entry id because model indexes do not survive a rebuilt model, while an id can be
    // looked up again in the new one.
    QMap<int, bool> mExpandedIds;
    QMap<int, bool> mCheckedIds;
    QMap<int, bool> mCurrentIds;
    int mScrollPosition = 0;
    bool mReloadPending = false;
    // Not recursive: code holding it must not call a method that locks it again on the same
    // thread.
    std::mutex mTitleMutex;
    bool mStateSaveEnabled = true;
    int mRecheckId = -1;
    // The factory's filter compares names without their extension, cut at the last dot:
    // "clip.01.mp4" is matched as "clip.01". Names kept with an extension would not match.
    QList<QString> mGrowingFileNames;
    QTimer* mRefreshTimer = nullptr;
    // Borrowed from the list container, so it must not be used after that container's entries are
    // released.
    FileManagerDefine::_tagFileInfo* mGrowingFileInfo = nullptr;
};
