/*
 * Lists the titles of one folder as scrolling rows and runs the operations on them. A load, by
 * ArchiveInitThread or directly, puts title pointers in mArchives and makes one bare row for each;
 * queued signals then fill in picture and text. mSelectedItem is the row whose title goes to the
 * canvas, mOperationItem the row the menu works on. Create and paste write files first, then send
 * undo commands out through signals. Commands point at rows and titles, so the old list is
 * cleared, and the undo stack with it, before another one is loaded.
 */
#include <titler/ArchiveList.h>

#include <titler/ArchiveCommands.h>
#include <titler/ArchiveInitThread.h>
#include <titler/ArchiveItem.h>
#include <titler/ArchiveMenu.h>
#include <titler/CanvasScene.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>
#include <titler/MessageBoxController.h>
#include <titler/SystemInfo.h>
#include <titler/TitlerServiceClients.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <payload/FileManagerDefine.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWheelEvent>

// Gives 17 digits down to the millisecond, so stems sort by the time they were made.
const char* const ArchiveList::TIME_FORMATE = "yyyyMMddhhmmsszzz";
const char* const ArchiveList::THUMBNAIL_BIG = "_1920.png";
const char* const ArchiveList::THUMBNAIL_MIDDLE = "_960.png";
const char* const ArchiveList::THUMBNAIL_SMALL = "_240.png";
const char* const ArchiveList::THUMBNAIL_BLACK = "_240S.png";
// No extension here or in the two background names below: the extension of the source picture is
// added when the name is built.
const char* const ArchiveList::THUMBNAIL_SOURCE = "_240";
const char* const ArchiveList::BG_SOURCE = "_source_1280";
const char* const ArchiveList::BG_SOURCE_BIG = "_source_1920";
const char* const ArchiveList::XML_EXTENSION = ".xml";

namespace {
// Empty unless a test sets it; checkDiskSpaceIsFull then asks SystemInfo.
std::function<long(const QString&)>& diskSource() {
    static std::function<long(const QString&)> source;
    return source;
}

void post(int id, const QString& text) {
    MessageBoxController::getInstance()->postMessage(static_cast<MessageDef::Message_ID>(id), text);
}

void post(int id) {
    MessageBoxController::getInstance()->postMessage(static_cast<MessageDef::Message_ID>(id));
}

QString pathOf(const Archive* title) {
    return title ? ArchiveController::fromPath(title->getPath()) : QString();
}

QString folderOf(const Archive* title) {
    const QString p = pathOf(title);
    // "/titles/news/a.xml" gives "/titles/news". Without a slash the index is -1, for which left()
    // returns the whole text.
    return p.left(p.lastIndexOf('/'));
}

// From the last "." of the name to its end; empty without a ".".
QString suffixOf(const std::string& name) {
    const QString n = ArchiveController::fromPath(name);
    const int dot = n.lastIndexOf('.');
    return dot < 0 ? QString() : n.mid(dot);
}

std::string s(const QString& text) {
    return ArchiveController::toPath(text);
}

// A background picture in the title's own folder. A title without any background has none to copy or
// rename: it is handled like one whose background is a preset.
bool ownBackground(const Archive* title) {
    // Reads the title without a null check, so callers must pass a real one.
    return !title->isPreset() && !title->getBgResource().empty();
}

bool savePixmap(const QPixmap& picture, const QString& file, const QString& suffix) {
    if (picture.isNull())
        return false;
    // Qt picks the writer from the file extension when no format is given; .jpe is not one it maps
    // to JPEG, so the format is named.
    return picture.save(file, suffix == QLatin1String(".jpe") ? "JPG" : nullptr);
}
} // namespace

ArchiveList::ArchiveList(QLabel* folderLabel, bool loadOnCreate, QWidget* parent)
    : VXScrollViewerWidget(parent), mLoadOnCreate(loadOnCreate), mFolderLabel(folderLabel) {
    // Queued connections copy their arguments into an event, which requires these types to be
    // known to Qt's meta-object system.
    qRegisterMetaType<ArchiveItem*>("ArchiveItem*");
    qRegisterMetaType<QList<Archive*>>("QList<Archive*>");
    setFixedSize(549, 997);
    setScrollBarAutoShow(true);
    setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagRight);
    setHEffectiveArea(38, 505);
    if (mFolderLabel) {
        QFont f = mFolderLabel->font();
        f.setPointSize(13);
        mFolderLabel->setFont(f);
        mFolderLabel->setText(tr("Folder"));
    }
    mArchiveController = new ArchiveController;
    mCurrentPath = QLatin1String("");
    mListFont.setFamily(QStringLiteral("KDT"));
    mListFont.setPixelSize(28);

    connect(this, &VXScrollViewerWidget::widgetItemLongHold, this, &ArchiveList::itemLongHoldEvent);
    connect(this, &VXScrollViewerWidget::widgetItemRightPressed, this, &ArchiveList::itemRightPressedEvent);
    connect(this, &VXScrollViewerWidget::signalFlick, this, &ArchiveList::itemFlickEvent);
    connect(this, &VXScrollViewerWidget::signalDragOneItem, this, &ArchiveList::slotDragOneItem);
    connect(this, &VXScrollViewerWidget::signalItemDrop, this, &ArchiveList::slotItemDrop);
    connect(this, &ArchiveList::signalItemsCanDrag, this, &VXScrollViewerWidget::slotItemsCanDrag);
    // Queued, so the rows are filled after the running handler has returned; slotAddArchiveData
    // then queues one further call per row.
    connect(this, &ArchiveList::signalAddArchiveData, this, &ArchiveList::slotAddArchiveData,
            Qt::QueuedConnection);
    connect(this, &ArchiveList::signalAddOneArchiveData, this, &ArchiveList::slotAddOneArchiveData,
            Qt::QueuedConnection);

    mArchiveController->reCreateOrderXml();
    if (mLoadOnCreate)
        initArchiveList();
}

ArchiveList::~ArchiveList() {
    // Keeps clearOldArchiveList from emitting cleanUndoStack while the list is being torn down.
    mDestroying = true;
    ++mLoadGeneration;
    if (mInitThread) {
        // run() starts no event loop, so exit() does not stop it; the wait happens in the thread's
        // destructor, which returns when the load is done.
        mInitThread->exit(0);
        delete mInitThread;
        mInitThread = nullptr;
    }
    clearOldArchiveList();
    // The rows the undo steps took out go before the members their destruction reports to.
    qDeleteAll(findChildren<ArchiveItem*>(QString(), Qt::FindDirectChildrenOnly));
    mSelectedItem = mOperationItem = mDragItem = nullptr;
    delete mNewArchive;
    mNewArchive = nullptr;
    delete mPasteArchive;
    mPasteArchive = nullptr;
    delete mArchiveController;
    delete mCopyArchive;
    delete mOptionMenu;
}

void ArchiveList::setDiskRemainSizeForTest(std::function<long(const QString&)> source) {
    diskSource() = std::move(source);
}

// Returns a snapshot in display order, so callers can add or delete rows while walking it.
QList<ArchiveItem*> ArchiveList::listItems() {
    QList<ArchiveItem*> out;
    for (int i = 0; i < count(); ++i)
        if (auto* item = qobject_cast<ArchiveItem*>(getWidgetItem(i)))
            out.append(item);
    return out;
}

// ---- folders and loading ----------------------------------------------------------------------

void ArchiveList::initArchiveList() {
    // The last used folder wins if it still exists, otherwise the first known folder is taken.
    // With neither, mCurrentPath stays empty and initArchiveListData returns without loading.
    const QString last = mArchiveController->getLastFolderPath();
    const QList<std::string> folders = mArchiveController->getFolderList();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        mCurrentPath = last;
    else if (!folders.isEmpty())
        mCurrentPath = ArchiveController::fromPath(folders.first());
    if (!mCurrentPath.isEmpty())
        EditTitlerController::getInstance()->editFolderStartStatus(mCurrentPath);
    initArchiveListData();
}

void ArchiveList::initArchiveListData() {
    if (mCurrentPath.isEmpty())
        return;
    if (mFolderLabel)
        mFolderLabel->setText(mCurrentPath.section('/', -1));
    // Each load carries its own number. If load 1 is still under way when load 2 starts, the
    // member is 2 and load 1's lambda, holding 1, deletes its titles instead of showing them.
    const int generation = ++mLoadGeneration;
    if (mInitThread) {
        mInitThread->exit(0);
        delete mInitThread;
        mInitThread = nullptr;
    }
    mInitThread = new ArchiveInitThread(mCurrentPath);
    connect(
        mInitThread, &ArchiveInitThread::threadGetArchiveListFinished, this,
        [this, generation](QList<Archive*> titles) {
            // A replaced load's titles arrive after the newer one started: nobody else holds them.
            if (generation != mLoadGeneration) {
                qDeleteAll(titles);
                return;
            }
            getArchiveListSuccessed(titles);
        },
        Qt::QueuedConnection);
    mInitThread->start(QThread::InheritPriority);
}

void ArchiveList::getArchiveListSuccessed(QList<Archive*> titles) {
    // The rows shown so far go with their titles, or they would point at titles nobody owns.
    clearOldArchiveList();
    // The rows behind both pointers may just have been deleted, and selectArchive would restyle
    // the old selection through this one.
    mSelectedItem = mOperationItem = nullptr;
    mArchives = titles;
    if (mArchives.isEmpty()) {
        emit startTemplatePicker();
        return;
    }
    for (Archive* title : mArchives)
        addWidgetItem(createBaseItem(title));
    // Unlike selectFirst, this does not store the title's path through setLastArchivePath.
    selectArchive(0);
    // Rows made here are filled like those of every other load.
    emit signalAddArchiveData();
}

// Loads in the calling thread, so the rows exist on return and the caller can select one. It
// overwrites mArchives and appends rows, so clearOldArchiveList must have run before.
void ArchiveList::initArchiveListRefreshData() {
    if (mCurrentPath.isEmpty())
        return;
    if (mFolderLabel)
        mFolderLabel->setText(mCurrentPath.section('/', -1));
    mArchives = mArchiveController->getArchiveList(mCurrentPath);
    for (Archive* title : mArchives)
        addWidgetItem(createBaseItem(title));
    EditTitlerController::getInstance()->editFolderStartStatus(mCurrentPath);
}

void ArchiveList::selectFirst() {
    auto* first = qobject_cast<ArchiveItem*>(getWidgetItem(0));
    setSelectItemState(first);
    saveLastArchivePathAndNotifyCanvasUpdate(first);
}

// Switches folders. The old rows are restyled and the old folder gets its end status while both
// are still current; once mCurrentPath has changed and the rows are deleted, neither could be
// reached.
void ArchiveList::refreshArchiveList(QString path) {
    mArchiveController->setLastFolderPath(path);
    setDefaultItemState(mSelectedItem);
    clearOperationItemState(mOperationItem);
    if (!mCurrentPath.isEmpty())
        EditTitlerController::getInstance()->editFolderEndStatus(mCurrentPath);
    mCurrentPath = path;
    clearOldArchiveList();
    // With -1 and a create-new request, createArchiveFromTemplate inserts by the last row.
    mInsertPos = mMenuPos = -1;
    mSelectedItem = mOperationItem = nullptr;
    initArchiveListRefreshData();
    const bool creating = EditContextController::getInstance()->isCreateNew();
    // The first row is opened unless a new title was asked for. An empty folder or a create-new
    // request falls through to the template picker or, with 99 titles already there, to the first
    // row and message 110.
    if (count() > 0 && !creating) {
        selectFirst();
        emit signalAddArchiveData();
        return;
    }
    emit signalAddArchiveData();
    if (!checkArchiveListIsFull()) {
        emit signalUpdateCanvas(nullptr);
        emit startTemplatePicker();
    } else {
        selectFirst();
        post(110, QStringLiteral("99"));
    }
}

void ArchiveList::refreshArchiveListInFile(QString path, QString file) {
    mArchiveController->setLastFolderPath(path);
    setDefaultItemState(mSelectedItem);
    if (!mCurrentPath.isEmpty())
        EditTitlerController::getInstance()->editFolderEndStatus(mCurrentPath);
    mCurrentPath = path;
    clearOldArchiveList();
    mInsertPos = mMenuPos = -1;
    mSelectedItem = mOperationItem = nullptr;
    initArchiveListRefreshData();
    const std::string wanted = s(path + "/" + file);
    bool matched = false;
    for (int i = 0; i < mArchives.size(); ++i) {
        if (mArchives[i]->getPath() != wanted)
            continue;
        // Index i fits both lists because the rows were just built from mArchives in the same
        // order.
        auto* item = qobject_cast<ArchiveItem*>(getWidgetItem(i));
        setSelectItemState(item);
        saveLastArchivePathAndNotifyCanvasUpdate(item);
        emit signalAddArchiveData();
        matched = true;
        break;
    }
    const bool creating = EditContextController::getInstance()->isCreateNew();
    // The wanted file is not in the folder: the first row stands in for it, or the picker if there
    // are no rows.
    if (!creating && !matched) {
        if (count() == 0) {
            emit signalUpdateCanvas(nullptr);
            emit startTemplatePicker();
        } else {
            selectFirst();
            emit signalAddArchiveData();
        }
    }
    // A create-new request opens the picker even when the wanted title was found and selected
    // above, unless the list is full.
    if (creating) {
        if (!checkArchiveListIsFull())
            emit startTemplatePicker();
        else
            post(110, QStringLiteral("99"));
    }
}

void ArchiveList::refreshArchiveListForChangeFolderName(QString oldPath, QString newPath) {
    // Renaming some other folder does not concern the shown list.
    if (QDir(oldPath) != QDir(mCurrentPath))
        return;
    mArchiveController->setLastFolderPath(newPath);
    // The position is read before the rows are deleted, so the same place can be selected after
    // the reload; -1 becomes row 0, and so does a position that yields no row.
    const int p = searchArchiveItemPostion(mSelectedItem);
    setDefaultItemState(mSelectedItem);
    mCurrentPath = newPath;
    clearOldArchiveList();
    mSelectedItem = mOperationItem = nullptr;
    initArchiveListRefreshData();
    if (count() == 0) {
        emit startTemplatePicker();
        return;
    }
    auto* item = qobject_cast<ArchiveItem*>(getWidgetItem(qMax(p, 0)));
    if (!item)
        item = qobject_cast<ArchiveItem*>(getWidgetItem(0));
    setSelectItemState(item);
    saveLastArchivePathAndNotifyCanvasUpdate(item);
    emit signalAddArchiveData();
}

void ArchiveList::cleanArchiveList() {
    mCurrentPath = QString();
    if (mFolderLabel)
        mFolderLabel->setText(mCurrentPath);
    clearOldArchiveList();
    mInsertPos = mMenuPos = -1;
    mSelectedItem = mOperationItem = nullptr;
}

void ArchiveList::clearOldArchiveList() {
    // Taken before removeAll, after which the list no longer knows its rows.
    const QList<ArchiveItem*> items = listItems();
    // The undo steps point at these rows and titles: they go first, so no undo reaches a row that is
    // gone (the window's stack is cleared by its slot at once).
    if (!items.isEmpty() && !mDestroying)
        emit cleanUndoStack();
    removeAll();
    for (ArchiveItem* item : items)
        delete item;
    // Titles go after the rows that point at them. The clipboard title is spared so that it can
    // still be pasted in another folder.
    for (Archive* title : mArchives)
        if (title != mCopyArchive)
            delete title;
    mArchives.clear();
}

void ArchiveList::synchronizationFolderFile() {
    if (mCurrentPath.isEmpty())
        return;
    // Hidden files are counted too; a lower count afterwards means that files were removed by the
    // call below.
    const int before = QDir(mCurrentPath).entryList(QDir::Files | QDir::Hidden).size();
    mArchiveController->deleteUnusefulArchives(mCurrentPath);
    // An undo would bring back a row whose files are gone now.
    if (QDir(mCurrentPath).entryList(QDir::Files | QDir::Hidden).size() < before)
        emit cleanUndoStack();
}

void ArchiveList::translateText() {
    if (mOptionMenu)
        mOptionMenu->translateText();
}

void ArchiveList::setSystemLanFont(QString family) {
    mListFont.setFamily(family);
    mListFont.setPixelSize(28);
    // The static family must change first, since updateRightChild reads it when it sets the label
    // fonts again; rows not yet filled pick it up when their labels are built.
    ArchiveItem::setSystemFontFamily(family);
    for (ArchiveItem* item : listItems())
        item->updateRightChild();
}

void ArchiveList::startPicker() {
    emit cleanUndoStack();
    emit startTemplatePicker();
}

// ---- selection and states ---------------------------------------------------------------------

void ArchiveList::selectArchive(int i) {
    if (count() == 0) {
        mSelectedItem = nullptr;
        emit signalUpdateCanvas(nullptr);
        return;
    }
    // The old row is reset first: if it is also the new one, the reverse order would leave it
    // unselected.
    setDefaultItemState(mSelectedItem);
    // An index out of range falls back to the first row: with 5 rows, 5 and -1 both give 0.
    if (i < 1 || i > count() - 1)
        i = 0;
    auto* item = qobject_cast<ArchiveItem*>(getWidgetItem(i));
    setSelectItemState(item);
    emit signalUpdateCanvas(item ? item->getArchiveData() : nullptr);
}

void ArchiveList::selectOperationArchive(int i) {
    clearOperationItemState(mOperationItem);
    if (count() == 0) {
        emit signalUpdateCanvas(nullptr);
        return;
    }
    if (i < 1 || i > count() - 1)
        i = 0;
    setOperationItemState(qobject_cast<ArchiveItem*>(getWidgetItem(i)));
}

void ArchiveList::setSelectItemState(ArchiveItem* item) {
    if (!item)
        return;
    // Set before the call that scrolls, which works on mSelectedItem.
    mSelectedItem = item;
    LOG_USER_OPERATE("Thumbnail", 200, "Select  the %d Thumbnail", getItemIndex(item));
    moveCurrentArchiveItemVisble();
    item->setStyleSheet(QString::fromLatin1(UN_OPERATE_AND_SELECT_STATE));
    item->setSelected(true);
}

// Resets style and flag but leaves mSelectedItem alone; callers replace the pointer themselves.
void ArchiveList::setDefaultItemState(ArchiveItem* item) {
    if (!item)
        return;
    item->setStyleSheet(QString::fromLatin1(UN_OPERATE_AND_UN_SELECT_STATE));
    item->setSelected(false);
    emit itemSetDefaultState();
}

void ArchiveList::setOperationItemState(ArchiveItem* item) {
    if (!item)
        return;
    mOperationItem = item;
    item->setStyleSheet(
        QString::fromLatin1(item == mSelectedItem ? OPERATE_AND_SELECT_STATE : OPERATE_AND_UN_SELECT_STATE));
}

// Resets just the look. mOperationItem keeps pointing at the row, which lets exeDeleteArchive and
// the menu actions use it after the mark is gone.
void ArchiveList::clearOperationItemState(ArchiveItem* item) {
    if (!item)
        return;
    item->setStyleSheet(QString::fromLatin1(item == mSelectedItem ? UN_OPERATE_AND_SELECT_STATE
                                                                  : UN_OPERATE_AND_UN_SELECT_STATE));
}

void ArchiveList::saveLastArchivePathAndNotifyCanvasUpdate(ArchiveItem* item) {
    if (!item)
        return;
    mArchiveController->setLastArchivePath(ArchiveController::fromPath(item->getArchiveDataPath()));
    emit signalUpdateCanvas(item->getArchiveData());
}

void ArchiveList::moveCurrentArchiveItemVisble() {
    if (count() <= 6 || !mSelectedItem)
        return;
    const QList<VXBaseItemWidget*> visible = getWidgetItems(viewport()->rect());
    if (visible.isEmpty())
        return;
    const int first = getIndexOfWidgetItem(visible.first());
    const int last = getIndexOfWidgetItem(visible.last());
    const int selected = getIndexOfWidgetItem(mSelectedItem);
    if (selected < 0)
        return;
    if (selected < first) {
        moveToWidgetItem(selected);
        return;
    }
    // Both edges are taken in screen coordinates, since the row's position is relative to its own
    // parent and not to the list.
    const int itemBottom = mSelectedItem->mapToGlobal(QPoint(0, 0)).y() + mSelectedItem->height();
    const int listBottom = mapToGlobal(QPoint(0, height() - 1)).y();
    // Applies to a row below the visible ones or cut off at the lower edge. For row 10 the list is
    // asked to move to row 4, six rows earlier.
    if (selected > last || (visible.last() == mSelectedItem && itemBottom > listBottom))
        moveToWidgetItem(selected - 6);
}

void ArchiveList::refreshBaseItem(QString path, QImage image) {
    if (path.isEmpty())
        return;
    // Read into a local title first, so a failed read leaves the rows untouched.
    Archive read;
    if (!mArchiveController->getOneArchive(path, &read))
        return;
    for (ArchiveItem* item : listItems()) {
        if (item->getArchiveDataPath() != s(path))
            continue;
        qDebug() << path << "archive->getPath()  refreshBaseItem";
        item->updateArchiveData(&read);
        item->updateContents(image);
    }
}

int ArchiveList::getItemIndex(ArchiveItem* item) {
    return item ? getIndexOfWidgetItem(item) : -1;
}

int ArchiveList::searchArchiveItemPostion(VXBaseItemWidget* item) {
    if (!item)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (getWidgetItem(i) == item)
            return i;
    return -1;
}

void ArchiveList::saveArchiveListOrder() {
    QList<ArchiveOrder*> entries;
    int index = 0;
    for (ArchiveItem* item : listItems()) {
        auto* entry = new ArchiveOrder;
        entry->setArchiveIndex(index++);
        const std::string path = item->getArchiveDataPath();
        // Keeps the file name: "/titles/news/a.xml" becomes "a.xml". Without a slash rfind gives
        // npos, and adding 1 wraps to 0, so the whole text stays.
        entry->setArchivePath(path.substr(path.rfind('/') + 1));
        entries.append(entry);
    }
    mArchiveController->saveArchiveListOrder(mCurrentPath, entries);
    qDeleteAll(entries);
}

// Makes a row without picture and text; signalAddArchiveData has them built later.
ArchiveItem* ArchiveList::createBaseItem(Archive* title) {
    auto* item = new ArchiveItem(ArchiveItem::LIST_MODE, title, this);
    item->setStyleSheet(QString::fromLatin1(UN_OPERATE_AND_UN_SELECT_STATE));
    // Queued fill requests carry raw row pointers. The set tells which rows still exist, and the
    // destroyed handler uses the address as a key without touching the row.
    mLiveItems.insert(item);
    connect(item, &QObject::destroyed, this, [this, item] { mLiveItems.remove(item); });
    return item;
}

ArchiveItem* ArchiveList::createPasteUndoItem(Archive* title, ArchiveItem*) {
    // This constructor builds picture and text at once, so the row needs no queued filling when it
    // is put into the list.
    auto* item = new ArchiveItem(title, this);
    item->setStyleSheet(QString::fromLatin1(UN_OPERATE_AND_UN_SELECT_STATE));
    item->hide();
    mLiveItems.insert(item);
    connect(item, &QObject::destroyed, this, [this, item] { mLiveItems.remove(item); });
    return item;
}

// Takes a row out without deleting it, so putArchiveItem can insert the same object again.
// mSelectedItem is left as it is, even if it is this row.
void ArchiveList::takeArchiveItem(ArchiveItem* item) {
    if (!item)
        return;
    item->hide();
    removeWidgetItem(item);
    // The list widget lets the row go; it stays the list's, hidden, for an undo.
    item->setParent(this);
    item->hide();
    if (mOperationItem == item)
        mOperationItem = nullptr;
}

void ArchiveList::putArchiveItem(ArchiveItem* item, int position) {
    if (item)
        addWidgetItem(item, position);
}

bool ArchiveList::checkArchiveListIsFull() {
    // Full at 99 rows: with 98 one more is allowed.
    return count() > 98;
}

bool ArchiveList::checkDiskSpaceIsFull() {
    const long remain = diskSource()
                            ? diskSource()(mCurrentPath)
                            : SystemInfo::getInstance()->getDiskRemainSize(mCurrentPath.toStdWString());
    return remain < LIMIT_REMAIN * KB_MILLION;
}

void ArchiveList::slotAddArchiveData() {
    for (ArchiveItem* item : listItems())
        emit signalAddOneArchiveData(item);
}

void ArchiveList::slotAddOneArchiveData(ArchiveItem* item) {
    // The row may have been deleted since the signal was queued, so the pointer is looked up
    // before it is used.
    if (mLiveItems.contains(item))
        item->initArchiveItemChildWidget();
}

// ---- gestures and the menu --------------------------------------------------------------------

void ArchiveList::itemReleasedEvent(VXBaseItemWidget* widgetItem, QPoint, VXScrollViewerWidget*) {
    if (mMoveMode)
        return;
    auto* item = qobject_cast<ArchiveItem*>(widgetItem);
    // mSkipRelease is set by a long hold, whose release must not select the row under the open
    // menu.
    if (item && !mSkipRelease) {
        if (item != mSelectedItem) {
            // Saved because setSelectItemState overwrites mSelectedItem. The old row is reset
            // after that, and the undo command gets both rows.
            ArchiveItem* previous = mSelectedItem;
            setSelectItemState(item);
            setDefaultItemState(previous);
            saveLastArchivePathAndNotifyCanvasUpdate(item);
            emit focusCommandSignal(new FocusArchiveCommand(this, item, previous));
        } else if (item == mOperationItem) {
            // The selected row was also the menu row: it goes back to the plain selected look.
            setSelectItemState(item);
        }
    }
    mSkipRelease = false;
}

void ArchiveList::itemLongHoldEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget) {
    if (mMoveMode)
        return;
    mSkipRelease = true;
    showOptionMenu(item, point, widget);
    setFlickAbility(false);
}

void ArchiveList::itemRightPressedEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* widget) {
    if (mMoveMode)
        return;
    showOptionMenu(item, point, widget);
}

void ArchiveList::itemPressedAndHoldEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget*,
                                          bool& accept) {
    if (mMoveMode || !item)
        return;
    QWidget* right = item->getRightChild();
    // A hold is accepted on the text half and refused on the picture; a row not yet filled has no
    // right child and refuses too.
    accept = right && right->geometry().contains(point);
}

void ArchiveList::itemFlickEvent(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& accept) {
    if (item)
        accept = true;
}

void ArchiveList::createOptionMenu() {
    if (mOptionMenu)
        return;
    mOptionMenu = new ArchiveMenu(this);
    connect(mOptionMenu, &QMenu::triggered, this, &ArchiveList::selectOptionMenuItem);
    connect(mOptionMenu, &VXMenu::signalMenuAboutToClose, this, &ArchiveList::slotMenuAboutToClose);
}

void ArchiveList::showOptionMenu(VXBaseItemWidget* widgetItem, QPoint point, VXScrollViewerWidget* widget) {
    createOptionMenu();
    QPoint global;
    if (widgetItem) {
        auto* item = qobject_cast<ArchiveItem*>(widgetItem);
        // A paste started from this menu passes the pressed row's position to the command.
        mInsertPos = mMenuPos = searchArchiveItemPostion(widgetItem);
        if (item != mOperationItem)
            clearOperationItemState(mOperationItem);
        if (!item)
            mOperationItem = nullptr;
        setOperationItemState(item);
        showOptionItem(true);
        // The pressed widget was no ArchiveItem, so there is nothing for the menu to work on.
        if (!mOperationItem)
            return;
        global = widgetItem->mapToGlobal(point);
    } else {
        // Off the rows, the position of the last row is used: 5 rows give 4, an empty list gives
        // -1.
        mInsertPos = count() - 1;
        showOptionItem(false);
        global = (widget ? static_cast<QWidget*>(widget) : this)->mapToGlobal(point);
    }
    // The upper four sevenths of the list, on the screen: the menu hangs down there, else rises.
    QRect upper(mapToGlobal(QPoint(0, 0)), size());
    const int h = upper.bottom() - upper.top() + 1;
    // Integer division comes first: a height of 997 gives 142 * 4 = 568, so pixels 0 to 567 from
    // the top count as the upper part.
    upper.setBottom(upper.top() + (h / 7) * 4 - 1);
    mMenuPointSide = upper.contains(global) ? 1 : 4;
    mOptionMenu->setPointPos(mMenuPointSide);
    mOptionMenu->setShowPosition(global);
    mOptionMenu->setFont(mListFont);
    mOptionMenu->popup(global);
    sendTitlerAppEvent(true);
    emit archiveListMenuShow();
}

void ArchiveList::showOptionItem(bool onItem) {
    if (!mOptionMenu)
        return;
    for (QAction* a : mOptionMenu->actions()) {
        auto* action = qobject_cast<ArchiveAction*>(a);
        // The walk ends at the first entry that is not an ArchiveAction, so later entries keep
        // their state.
        if (!action)
            break;
        if (onItem)
            enableOrDisableActionAccordingToPasteType(action);
        else
            enableOrDisableActionAccordingToActionType(action);
    }
}

// For a press beside the rows: with no title to act on, creating is possible, and pasting if
// something was copied.
void ArchiveList::enableOrDisableActionAccordingToActionType(ArchiveAction* action) {
    switch (action->getActionType()) {
    case CREATE_NEW_ACTION:
        action->setEnabled(true);
        break;
    case PASTE_ACTION:
        action->setEnabled(mCopyArchive != nullptr);
        break;
    default:
        action->setEnabled(false);
        break;
    }
}

// On a row every action is available except a paste with an empty clipboard.
void ArchiveList::enableOrDisableActionAccordingToPasteType(ArchiveAction* action) {
    action->setEnabled(action->getActionType() != PASTE_ACTION || mCopyArchive != nullptr);
}

void ArchiveList::selectOptionMenuItem(QAction* a) {
    auto* action = qobject_cast<ArchiveAction*>(a);
    if (!action)
        return;
    const int n = getItemIndex(mOperationItem);
    switch (action->getActionType()) {
    case CREATE_NEW_ACTION:
        LOG_USER_OPERATE("Thumbnail", 200, "Select  Create New in the %d Thumbnail", n);
        setOperationItemState(mOperationItem);
        exeCreateArchive();
        break;
    case COPY_ACTION:
        LOG_USER_OPERATE("Thumbnail", 200, "Select Copy in the %d Thumbnail", n);
        exeCopyArchive();
        break;
    case PASTE_ACTION:
        LOG_USER_OPERATE("Thumbnail", 200, "Select Paste in the %d Thumbnail", n);
        exePasteArchive();
        break;
    case DELETE_ACTION:
        LOG_USER_OPERATE("Thumbnail", 200, "Select Delete in the %d Thumbnail", n);
        setOperationItemState(mOperationItem);
        exeDeleteArchive();
        break;
    case ADD_USER_ACTION:
        LOG_USER_OPERATE("Thumbnail", 200, "Select Add User in the %d Thumbnail", n);
        exeAddUserArchive();
        break;
    default:
        break;
    }
}

void ArchiveList::slotMenuAboutToClose() {
    sendTitlerAppEvent(false);
    clearOperationItemState(mOperationItem);
}

// The false event goes out even if no menu is open.
void ArchiveList::slotHideOptionMenu() {
    if (mOptionMenu && mOptionMenu->isVisible())
        mOptionMenu->hide();
    sendTitlerAppEvent(false);
}

void ArchiveList::wheelEvent(QWheelEvent* e) {
    slotHideOptionMenu();
    VXScrollViewerWidget::wheelEvent(e);
}

void ArchiveList::sendTitlerAppEvent(bool on) {
    // The controller is fetched and connected once; connecting on each call would run
    // slotHideOptionMenu several times per signal.
    if (!mAppEventController) {
        mAppEventController = TitlerAPPEventFilterController::getInstance();
        connect(mAppEventController, &ITitlerAPPEventFilterController::signalRestoreOriginal, this,
                &ArchiveList::slotHideOptionMenu);
    }
    mAppEventController->sendAPPEvent(APPEventDefine::LOCKTYPE_TRY, on);
}

// ---- move mode --------------------------------------------------------------------------------

void ArchiveList::moveButtonClicked(bool on) {
    mMoveMode = on ? 1 : 0;
    emit signalItemsCanDrag(on);
    if (!on)
        clearOperationItemState(mOperationItem);
}

void ArchiveList::slotDragOneItem(VXBaseItemWidget* item, int from, VXScrollViewerWidget*) {
    mDragItem = qobject_cast<ArchiveItem*>(item);
    if (!mDragItem)
        return;
    clearOperationItemState(mOperationItem);
    setOperationItemState(mDragItem);
    mDragFromPos = from;
    mIsMoving = true;
}

void ArchiveList::slotItemDrop() {
    mIsMoving = false;
    // The order is written on every drop, before the check for a dragged row.
    saveArchiveListOrder();
    EditTitlerController::getInstance()->updateTitlerOrder();
    if (!mDragItem)
        return;
    const int p = searchArchiveItemPostion(mDragItem);
    mMenuPos = mInsertPos = p;
    mOperationItem = mDragItem;
    setOperationItemState(mDragItem);
    mDragToPos = p;
    // A row dropped where it started makes no undo step; from 2 to 5 makes one with both
    // positions.
    if (p != mDragFromPos)
        emit moveCommandSignal(new MoveArchiveCommand(this, mDragItem, mDragFromPos, mDragToPos));
    mDragItem = nullptr;
}

// ---- the title operations ---------------------------------------------------------------------

QString ArchiveList::newTitleStem() const {
    // Two titles made within one millisecond would share a name: the later one takes the next free one.
    QDateTime t = QDateTime::currentDateTime();
    // Steps on by 1 ms until no XML file has the name: a stem ending in 007 that is taken becomes
    // 008. The check looks at the disk, so a stem counts as used once its XML file is saved.
    for (;;) {
        const QString stem = t.toString(QString::fromLatin1(TIME_FORMATE));
        if (!QFileInfo::exists(mCurrentPath + "/" + stem + XML_EXTENSION))
            return stem;
        t = t.addMSecs(1);
    }
}

void ArchiveList::exeCreateArchive() {
    if (checkArchiveListIsFull()) {
        post(110, QStringLiteral("99"));
        return;
    }
    if (checkDiskSpaceIsFull()) {
        post(112, tr("File"));
        return;
    }
    // Nothing is written yet; the title is made in createArchiveFromTemplate once a template is
    // passed in.
    emit startTemplatePicker();
}

void ArchiveList::createArchiveFromTemplate(Archive* templateTitle) {
    if (!templateTitle)
        return;
    // Frees a title left from an earlier call whose save failed.
    delete mNewArchive;
    mNewArchive = new Archive(*templateTitle);
    // The new names must be in place before the pictures are copied, since the copy calls below
    // take both titles as source and target.
    createNewArchiveData();
    mArchiveController->copyArchiveThumbnail(templateTitle, mNewArchive);
    if (ownBackground(templateTitle))
        mArchiveController->copyArchiveBg(templateTitle, mNewArchive);
    if (!mArchiveController->saveNewArchive(mCurrentPath, mNewArchive))
        return;
    mSelectedPos = searchArchiveItemPostion(mSelectedItem);
    if (EditContextController::getInstance()->isCreateNew() && mInsertPos == -1)
        mInsertPos = count() - 1;
    emit pasteCommandSignal(new PasteArchiveCommand(this, mNewArchive, mInsertPos, mSelectedPos));
    // mArchives owns the title from here on; clearing the pointer keeps the next call from
    // deleting it.
    mArchives.append(mNewArchive);
    mNewArchive = nullptr;
}

void ArchiveList::createNewArchiveData() {
    if (!mNewArchive)
        return;
    const QString t = newTitleStem();
    // Read before the name is overwritten below, because its extension is needed for the
    // background names.
    const std::string small = mNewArchive->getThumbnailSmall();
    mNewArchive->setName(s(t));
    mNewArchive->setPath(s(mCurrentPath + "/" + t + XML_EXTENSION));
    mNewArchive->setThumbnailBig(s(t + THUMBNAIL_BIG));
    mNewArchive->setThumbnailMiddle(s(t + THUMBNAIL_MIDDLE));
    mNewArchive->setThumbnailBlack(s(t + THUMBNAIL_BLACK));
    mNewArchive->setThumbnailSmall(s(t + THUMBNAIL_SMALL));
    if (!ownBackground(mNewArchive))
        return;
    const QString x = suffixOf(small);
    if (x.isEmpty()) {
        LOG_EVENT(std::string("Titler"), 400, std::string("createNewArchiveData() Error Return"), 3);
        qDebug() << ArchiveController::fromPath(small);
        return;
    }
    // A small picture "a_240.jpg" leads to "_240.jpg", "_source_1280.jpg" and "_source_1920.jpg"
    // after the new stem.
    mNewArchive->setThumbnailSmall(s(t + THUMBNAIL_SOURCE + x));
    mNewArchive->setBgResource(s(t + BG_SOURCE + x));
    mNewArchive->setBgResourceBig(s(t + BG_SOURCE_BIG + x));
}

void ArchiveList::exeCopyArchive() {
    if (mOperationItem && mOperationItem->getArchiveData()) {
        clearCopyArchive();
        mCopyArchive = new Archive(*mOperationItem->getArchiveData());
        // The pictures are loaded at copy time, so a paste can write them even if the source files
        // have gone or changed meanwhile.
        loadSourceArchivePicture();
    }
    setOperationItemState(mOperationItem);
}

void ArchiveList::loadSourceArchivePicture() {
    if (!mCopyArchive)
        return;
    const QString f = folderOf(mCopyArchive) + "/";
    auto load = [&f](const std::string& name) {
        // An empty name would otherwise make the path of the folder itself.
        return name.empty() ? QPixmap() : QPixmap(f + ArchiveController::fromPath(name));
    };
    mBigPixmap = load(mCopyArchive->getThumbnailBig());
    mMiddlePixmap = load(mCopyArchive->getThumbnailMiddle());
    mBlackPixmap = load(mCopyArchive->getThumbnailBlack());
    mSmallPixmap = load(mCopyArchive->getThumbnailSmall());
}

void ArchiveList::clearCopyArchive() {
    delete mCopyArchive;
    mCopyArchive = nullptr;
}

void ArchiveList::exePasteArchive() {
    if (checkArchiveListIsFull()) {
        post(111, QStringLiteral("99"));
        return;
    }
    if (checkDiskSpaceIsFull()) {
        post(114);
        return;
    }
    if (!mCopyArchive)
        return;
    // Fills mPasteArchive; if the save then fails, the title stays there until the next paste or
    // the destructor deletes it.
    createCopyArchiveData();
    if (!mArchiveController->saveNewArchive(mCurrentPath, mPasteArchive))
        return;
    mSelectedPos = searchArchiveItemPostion(mSelectedItem);
    emit pasteCommandSignal(new PasteArchiveCommand(this, mPasteArchive, mInsertPos, mSelectedPos));
    mArchives.append(mPasteArchive);
    mPasteArchive = nullptr;
    emit signalStartPasteArchive();
}

void ArchiveList::createCopyArchiveData() {
    delete mPasteArchive;
    mPasteArchive = new Archive(*mCopyArchive);
    const QString t = newTitleStem();
    const QString dir = mCurrentPath + "/";
    mPasteArchive->setName(s(t));
    mPasteArchive->setPath(s(dir + t + XML_EXTENSION));
    mPasteArchive->setThumbnailBig(s(t + THUMBNAIL_BIG));
    mPasteArchive->setThumbnailMiddle(s(t + THUMBNAIL_MIDDLE));
    mPasteArchive->setThumbnailBlack(s(t + THUMBNAIL_BLACK));
    mPasteArchive->setThumbnailSmall(s(t + THUMBNAIL_SMALL));
    // savePixmap skips a null picture, so a thumbnail the source did not have creates no file.
    savePixmap(mBigPixmap, dir + t + THUMBNAIL_BIG, QString());
    savePixmap(mMiddlePixmap, dir + t + THUMBNAIL_MIDDLE, QString());
    savePixmap(mBlackPixmap, dir + t + THUMBNAIL_BLACK, QString());
    if (!ownBackground(mCopyArchive)) {
        savePixmap(mSmallPixmap, dir + t + THUMBNAIL_SMALL, QString());
        return;
    }
    // Taken from the source, since the copy's small name was already set to the .png form above.
    const QString x = suffixOf(mCopyArchive->getThumbnailSmall());
    if (x.isEmpty()) {
        LOG_EVENT(std::string("Titler"), 400, std::string("createCopyArchiveData() Error Return"), 3);
        qDebug() << ArchiveController::fromPath(mCopyArchive->getThumbnailSmall());
        return;
    }
    const QString small = t + THUMBNAIL_SOURCE + x;
    mPasteArchive->setThumbnailSmall(s(small));
    mPasteArchive->setBgResource(s(t + BG_SOURCE + x));
    mPasteArchive->setBgResourceBig(s(t + BG_SOURCE_BIG + x));
    const bool written = savePixmap(mSmallPixmap, dir + small, x);
    qDebug() << "S16 : " << (written ? "true" : "false") << "END";
    // The background is not kept in memory like the thumbnails, so it is copied from the source
    // title now.
    mArchiveController->copyArchiveBg(mCopyArchive, mPasteArchive);
}

void ArchiveList::exeDeleteArchive() {
    clearOperationItemState(mOperationItem);
    if (!mOperationItem)
        return;
    mSelectedPos = searchArchiveItemPostion(mSelectedItem);
    mInsertPos = searchArchiveItemPostion(mOperationItem);
    // The title stays in mArchives, so the row taken out still has its data. The last argument
    // says whether the deleted row is the selected one.
    emit deleteCommandSignal(
        new DeleteArchiveCommand(this, mOperationItem, mInsertPos, mInsertPos == mSelectedPos));
}

void ArchiveList::exeAddUserArchive() {
    const QString folder = QString::fromStdWString(IPathManagerEx::getInstance()->getTitlerTemplatesPath());
    // Used for the messages here; createCopyArchiveDataForUserTemplate asks for the name again
    // when it makes the folder.
    const QString name = mArchiveController->getFreeNameInUserTemplate(folder);
    if (checkDiskSpaceIsFull()) {
        post(186, name);
        return;
    }
    // 999 templates are the limit: with 998 one more still goes in.
    if (mArchiveController->getFileOrder(folder).size() > 998) {
        post(185, name);
        return;
    }
    Archive* title = mOperationItem ? mOperationItem->getArchiveData() : nullptr;
    if (mSelectedItem && mSelectedItem == mOperationItem) {
        setDefaultItemState(mSelectedItem);
        // The canvas writes the selected title's pictures now; they are waited for with the event
        // loop running, and not for ever.
        if (mMainScene && !mMainScene->isEditFinish()) {
            QElapsedTimer waited;
            waited.start();
            // A nested loop keeps events running while the timer looks every 20 ms. It ends when
            // editing has finished or the time limit is reached; a timeout is logged and the copy
            // goes on with the pictures then on disk.
            QEventLoop loop;
            QTimer poll;
            connect(&poll, &QTimer::timeout, &loop, [&] {
                if (mMainScene->isEditFinish() || waited.elapsed() >= EDIT_FINISH_WAIT_MS)
                    loop.quit();
            });
            poll.start(20);
            loop.exec();
            if (!mMainScene->isEditFinish())
                LOG_EVENT(std::string("Titler"), 400,
                          std::string("exeAddUserArchive() pictures not finished after 10 s"), 3);
        }
    }
    // setDefaultItemState above may have overwritten the mark of the menu row.
    setOperationItemState(mOperationItem);
    if (!title) {
        LOG_USER_OPERATE(L"Titler", 400, L"ArchiveList_exeAdduserArchive() Exit");
        return;
    }
    // The first copy serves as the unchanged source while the second gets the template's names and
    // paths.
    std::unique_ptr<Archive> a(new Archive(*title));
    std::unique_ptr<Archive> b(new Archive(*a));
    if (!createCopyArchiveDataForUserTemplate(a.get(), b.get()))
        return;
    if (!mArchiveController->saveNewArchive(mCurrentPath, b.get()))
        return;
    const QString bName = ArchiveController::fromPath(b->getName());
    const QString bPath = pathOf(b.get());
    // The name has the form folder/Titler, so its first section is the template's folder name. The
    // texts are taken out before both copies are released.
    const QString templateName = bName.section('/', 0, 0);
    const QString templateFolder = bPath.left(bPath.lastIndexOf('/'));
    a.reset();
    b.reset();
    EditTitlerController::getInstance()->changeTitlerStatus(FileManagerDefine::TITLECHANGE_USER_TEMPLATE,
                                                            templateFolder);
    emit addUserSignal(templateName);
    emit startUserTemplatePicker();
}

bool ArchiveList::createCopyArchiveDataForUserTemplate(Archive* source, Archive* target) {
    const QString folder = QString::fromStdWString(IPathManagerEx::getInstance()->getTitlerTemplatesPath());
    const QString name = mArchiveController->getFreeNameInUserTemplate(folder);
    // Without its own name and folder the copy would be written over its source: nothing is made.
    if (name.isEmpty()) {
        qDebug() << "ERROR.";
        post(185, name);
        return false;
    }
    const QString dir = folder + "/" + name;
    if (!QDir().mkpath(dir)) {
        qDebug() << "ERROR create dir.";
        post(186, name);
        return false;
    }
    // File names can be the same for every template because each has a folder of its own.
    target->setName(s(name + "/" + "Titler"));
    target->setPath(s(dir + "/" + "Titler" + XML_EXTENSION));
    const QString x = suffixOf(source->getThumbnailSmall());
    if (x.isEmpty()) {
        LOG_EVENT(std::string("Titler"), 400, std::string("createCopyArchiveData() Error Return"), 3);
        qDebug() << ArchiveController::fromPath(source->getThumbnailSmall());
        // Without an extension no pictures are written, yet the caller goes on to save the XML
        // file.
        return true;
    }
    // Read for the template only: the clipboard's small picture stays the copied title's.
    const QPixmap small(folderOf(source) + "/" + ArchiveController::fromPath(source->getThumbnailSmall()));
    const QString smallName = QStringLiteral("Titler") + THUMBNAIL_SOURCE + x;
    target->setThumbnailSmall(s(smallName));
    savePixmap(small, dir + "/" + smallName, x);
    // Tests for an empty name alone and not for a preset, so a preset background goes through the
    // copy below too.
    if (source->getBgResource().empty())
        return true;
    target->setBgResource(s(QStringLiteral("Titler") + BG_SOURCE + x));
    target->setBgResourceBig(s(QStringLiteral("Titler") + BG_SOURCE_BIG + x));
    mArchiveController->copyArchiveBg(source, target);
    return true;
}
