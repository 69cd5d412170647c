// The column of saved titles of one title folder: its rows in the folder's display order, the title the
// canvas edits, the option menu with Create New, Copy, Paste, Delete and Save as Template, and
// reordering by dragging in move mode. Every change goes out as an undo command; the folder's order
// file follows the rows after each change, and a deleted title's files go only when the operator
// leaves the folder, which keeps the delete undoable until then.
#pragma once

#include <titler/ArchiveAction.h>
#include <titler/ArchiveController.h>

#include <vxtoolkit/VXScrollViewerWidget.h>

#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class ArchiveInitThread;
class ArchiveItem;
class ArchiveMenu;
class CanvasScene;
class QLabel;
class QUndoCommand;
class QWheelEvent;
class ITitlerAPPEventFilterController;

class ArchiveList : public VXScrollViewerWidget {
    Q_OBJECT
public:
    static const char* const TIME_FORMATE;
    static const char* const THUMBNAIL_BIG;
    static const char* const THUMBNAIL_MIDDLE;
    static const char* const THUMBNAIL_SMALL;
    static const char* const THUMBNAIL_BLACK;
    static const char* const THUMBNAIL_SOURCE;
    static const char* const BG_SOURCE;
    static const char* const BG_SOURCE_BIG;
    static const char* const XML_EXTENSION;
    static constexpr int64_t LIMIT_REMAIN = 200;
    static constexpr int64_t KB_MILLION = 1000;
    // Longest wait of Save as Template for the canvas's pictures of the selected title.
    static constexpr int EDIT_FINISH_WAIT_MS = 10000;

    ArchiveList(QLabel* folderLabel, bool loadOnCreate, QWidget* parent = nullptr);
    ~ArchiveList() override;

    // Tests only: the free space (units of 1000 bytes) of the file system holding a path, in place of
    // the system's; an empty function restores it.
    static void setDiskRemainSizeForTest(std::function<long(const QString&)> source);

    void initArchiveList();
    void initArchiveListData();
    void initArchiveListRefreshData();
    // Called by the titler window by name: invokable.
    Q_INVOKABLE void cleanArchiveList();
    void clearOldArchiveList();
    Q_INVOKABLE void synchronizationFolderFile();
    Q_INVOKABLE QString getCurrentPath() const { return mCurrentPath; }
    Q_INVOKABLE ArchiveItem* getCurrentOperationArchive() const { return mOperationItem; }
    ArchiveItem* getSelectedArchive() const { return mSelectedItem; }
    Q_INVOKABLE bool getMoveState() const { return mIsMoving; }
    // Whether the list holds at least one title row.
    Q_INVOKABLE bool hasItems() { return !listItems().isEmpty(); }
    Q_INVOKABLE void setMainScene(CanvasScene* scene) { mMainScene = scene; }
    Q_INVOKABLE void translateText();
    Q_INVOKABLE void setSystemLanFont(QString family);
    // The scroll viewer's, reached by name.
    Q_INVOKABLE void stopTapAndHoldTimer() { VXScrollViewerWidget::stopTapAndHoldTimer(); }
    void startPicker();
    ArchiveMenu* optionMenu() const { return mOptionMenu; }
    const QList<Archive*>& archives() const { return mArchives; }
    Archive* copiedArchive() const { return mCopyArchive; }
    // The pointer side the list chose for the last menu (1 down, 4 up); the menu may still turn it
    // when it does not fit on the screen.
    int menuPointSide() const { return mMenuPointSide; }

    void selectArchive(int i);
    void selectOperationArchive(int i);
    void setSelectItemState(ArchiveItem* item);
    void setDefaultItemState(ArchiveItem* item);
    void setOperationItemState(ArchiveItem* item);
    Q_INVOKABLE void clearOperationItemState(ArchiveItem* item);
    void saveLastArchivePathAndNotifyCanvasUpdate(ArchiveItem* item);
    int getItemIndex(ArchiveItem* item);
    int searchArchiveItemPostion(VXBaseItemWidget* item);
    void saveArchiveListOrder();
    ArchiveItem* createBaseItem(Archive* title);
    ArchiveItem* createPasteUndoItem(Archive* title, ArchiveItem* ignored = nullptr);
    // Takes a row out of the list and keeps it, hidden, for an undo to put back.
    void takeArchiveItem(ArchiveItem* item);
    void putArchiveItem(ArchiveItem* item, int position);
    bool checkArchiveListIsFull();
    bool checkDiskSpaceIsFull();

    // The title operations of the menu entries.
    void exeCreateArchive();
    Q_INVOKABLE void createArchiveFromTemplate(Archive* templateTitle);
    void createNewArchiveData();
    void exeCopyArchive();
    void loadSourceArchivePicture();
    Q_INVOKABLE void clearCopyArchive();
    void exePasteArchive();
    void createCopyArchiveData();
    void exeDeleteArchive();
    void exeAddUserArchive();
    // False when the template cannot be made (no free name, or its folder cannot be created).
    bool createCopyArchiveDataForUserTemplate(Archive* source, Archive* target);

    void createOptionMenu();
    void showOptionMenu(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget);
    void showOptionItem(bool onItem);
    void enableOrDisableActionAccordingToActionType(ArchiveAction* action);
    void enableOrDisableActionAccordingToPasteType(ArchiveAction* action);
    void sendTitlerAppEvent(bool on);

public slots:
    void getArchiveListSuccessed(QList<Archive*> titles);
    void refreshArchiveList(QString path);
    void refreshArchiveListInFile(QString path, QString file);
    void refreshArchiveListForChangeFolderName(QString oldPath, QString newPath);
    void moveCurrentArchiveItemVisble();
    void refreshBaseItem(QString path, QImage image);
    void itemReleasedEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget);
    void itemLongHoldEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget);
    void itemRightPressedEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget);
    void itemPressedAndHoldEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget,
                                 bool& accept);
    void itemFlickEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget, bool& accept);
    void slotDragOneItem(VXBaseItemWidget* item, int from, VXScrollViewerWidget* widget);
    void slotItemDrop();
    void moveButtonClicked(bool on);
    void selectOptionMenuItem(QAction* action);
    void slotMenuAboutToClose();
    void slotHideOptionMenu();
    void slotAddArchiveData();
    void slotAddOneArchiveData(ArchiveItem* item);

signals:
    void signalUpdateCanvas(const Archive* title);
    void itemSetDefaultState();
    void deleteCommandSignal(QUndoCommand* command);
    void pasteCommandSignal(QUndoCommand* command);
    void focusCommandSignal(QUndoCommand* command);
    void moveCommandSignal(QUndoCommand* command);
    void startTemplatePicker();
    void startUserTemplatePicker();
    void addUserSignal(QString name);
    void cleanUndoStack();
    void archiveListMenuShow();
    void signalStartPasteArchive();
    void signalItemsCanDrag(bool on);
    void signalAddArchiveData();
    void signalAddOneArchiveData(ArchiveItem* item);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    QList<ArchiveItem*> listItems();
    void selectFirst();
    QString newTitleStem() const;

    QPixmap mBigPixmap;
    QPixmap mSmallPixmap;
    QPixmap mMiddlePixmap;
    QPixmap mBlackPixmap;
    QString mCurrentPath;
    int mInsertPos = -1;
    int mSelectedPos = -1;
    int mMenuPos = -1;
    int mDragFromPos = -1;
    int mDragToPos = -1;
    int mMoveMode = 0;
    bool mIsMoving = false;
    bool mLoadOnCreate = false;
    bool mSkipRelease = false;
    QFont mListFont;
    ITitlerAPPEventFilterController* mAppEventController = nullptr;
    QList<Archive*> mArchives;
    ArchiveController* mArchiveController = nullptr;
    ArchiveInitThread* mInitThread = nullptr;
    ArchiveMenu* mOptionMenu = nullptr;
    ArchiveItem* mSelectedItem = nullptr;
    ArchiveItem* mOperationItem = nullptr;
    ArchiveItem* mDragItem = nullptr;
    Archive* mPasteArchive = nullptr;
    Archive* mCopyArchive = nullptr;
    Archive* mNewArchive = nullptr;
    QLabel* mFolderLabel = nullptr;
    CanvasScene* mMainScene = nullptr;
    // Which background load may still hand its titles over: an older one's arrive late and are dropped.
    int mLoadGeneration = 0;
    // Rows alive, so a queued fill of a row destroyed meanwhile is dropped.
    QSet<ArchiveItem*> mLiveItems;
    int mMenuPointSide = 0;
    bool mDestroying = false;
};
