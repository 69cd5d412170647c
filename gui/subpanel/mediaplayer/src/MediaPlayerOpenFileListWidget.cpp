/*
 * Shows the files of the current category as a sortable tree and reports the selected entry
 * through signalRowSelect. A reload saves the scroll position, sorting, expanded folders and
 * checks, asks the dialog controller for the category, and setFileSource() later swaps in a new
 * factory and puts that state back. The saved state is keyed by entry id, because entry pointers
 * lead into the loaded list and do not outlive it. Names of recordings in progress are tracked
 * apart, with a timer that refreshes the date of the matching row. Notices about an opened folder
 * disable that folder until it is closed again.
 */
#include <subpanelmediaplayer/MediaPlayerOpenFileListWidget.h>

#include <subpanelmediaplayer/MediaPlayerOpenFactory.h>
#include <subpanelmediaplayer/SubMediaPlayerController.h>

#include <subpanelcommon/FileInfoFilter.h>
#include <subpanelcommon/ISubExplorerController.h>

#include <vxtoolkit/VXModelItem.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <cmnfw/ILogManager.h>

#include <QDateTime>
#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <syslog.h>

namespace {
constexpr const char* kOperationModule = "MediaPlayer-OpenDialog";
constexpr const char* kEventModule = "[MediaPlayerOpenFileListWidget]";
constexpr int kRefreshMs = 3000;
// Highest id accepted. The test casts to unsigned, so negative ids fail it as well: -1 becomes
// 4294967295.
constexpr unsigned kMaxId = 9999999;
} // namespace

// The tree must exist before its signals are connected, so createTableWidget() comes first. The
// explorer's notices are connected only if its controller is there at this moment; nothing here
// tries again later.
MediaPlayerOpenFileListWidget::MediaPlayerOpenFileListWidget(QFont* font, QWidget* parent)
    : QWidget(parent), mFont(font) {
    setFixedSize(795, 495);
    setFont();
    createTableWidget();
    createTimer();
    connect(mTreeView, &QTreeView::pressed, this, &MediaPlayerOpenFileListWidget::slotPressed);
    connect(mTreeView, &QTreeView::clicked, this, &MediaPlayerOpenFileListWidget::slotClicked);
    connect(mTreeView, &QTreeView::expanded, this, &MediaPlayerOpenFileListWidget::slotExpanded);
    connect(mTreeView, &QTreeView::collapsed, this, &MediaPlayerOpenFileListWidget::slotCollapsed);
    if (ISubExplorerController* explorer = ISubExplorerController::peekInstance()) {
        using E = ISubExplorerController;
        using L = MediaPlayerOpenFileListWidget;
        connect(explorer, &E::signalsFolderOpenStatusNotify, this, &L::slotFolderOpenStatusNotify);
        connect(explorer, &E::signalsFolderCloseStatusNotify, this, &L::slotFolderCloseStatusNotify);
        connect(explorer, &E::signalsUpdateFolderNameNotify, this, &L::slotUpdateFolderNameNotify);
        connect(explorer, &E::signalsUpdateTitlerStatusNotify, this, &L::slotUpdateTitlerStatusNotify);
        connect(explorer, &E::signalsUpdateTitlerOrderNotify, this, &L::slotUpdateTitlerOrderNotify);
        connect(explorer, &E::signalSaveProjectNotify, this, &L::slotUpdateProjectNotify);
    }
}

// Factories made by a load or a clear get mTreeModel as their parent. The factory is therefore
// deleted before the model: a QObject parent deletes the children it still has, and the explicit
// delete would then hit the same object twice. The timer has no parent and has to be deleted by
// hand.
MediaPlayerOpenFileListWidget::~MediaPlayerOpenFileListWidget() {
    delete mSortHelper;
    mSortHelper = nullptr;
    delete mFactory;
    mFactory = nullptr;
    delete mTreeModel;
    mTreeModel = nullptr;
    delete mTreeView;
    mTreeView = nullptr;
    delete mRefreshTimer;
}

// Changes the caller's QFont in place, so whoever shares that object sees 24 pixels too. With a
// null mFont the other methods fall back to a default QFont.
void MediaPlayerOpenFileListWidget::setFont() {
    if (mFont)
        mFont->setPixelSize(24);
}

void MediaPlayerOpenFileListWidget::createTableWidget() {
    mTreeView = new VXTreeView(this);
    mTreeView->setGeometry(0, 0, 793, 495);
    mTreeModel = new VXTreeModel();
    mTreeModel->setDefaultAttribute(45, 2, 0);
    mTreeModel->setDefaultAttribute(46, 0, 0);
    mTreeModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    mSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    mTreeModel->setSortHelper(mSortHelper);
    mTreeView->setModel(mTreeModel);
    const QFont font = mFont ? *mFont : QFont();
    mTreeView->setFont(font);
    mTreeView->header()->setFont(font);
    mTreeView->setHeaderTextFont(font, 0);
    mTreeView->setHeaderTextFont(font, 1);
    mTreeView->setSortingEnabled(true);
    mTreeView->setExpandsOnDoubleClick(false);
    mTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTreeView->setHeaderTextColor(QColor(178, 178, 178, 255), 0);
    mTreeView->setCheckBoxVisible(false);
    mTreeView->setIndentation(30);
    mTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTreeView->setHeaderHeight(52);
    mTreeView->setColumnWidth(0, 508);
    mTreeView->setFrameShape(QFrame::Box);
    mTreeView->setFrameShadow(QFrame::Plain);
    mTreeView->setLineWidth(0);
    mTreeView->setHeaderText(0, tr("Name"));
    mTreeView->setHeaderText(1, tr("Date"));
    mTreeView->setLastVerticalSeparatorVisiable(false);
    // Starts with the newest entries on top; setFileSource() later applies the saved column and
    // order instead.
    mTreeView->sortByColumn(1, Qt::DescendingOrder);
    mTreeView->setItemsDefaultHeight(64);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_CheckBoxIndicatorSpace, 10);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_IndicatorIconSpace, 11);
    for (int c = 0; c < 2; ++c) {
        mTreeView->setHeaderTextOffset(c, 5, 8);
        mTreeView->setItemTextOffset(c, 8, 8);
    }
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent, 79);
    mTreeView->show();
    // This factory is not given to the model. It fills mFactory until the first load or clear
    // replaces and deletes it.
    mFactory = new MediaPlayerOpenFactory(nullptr);
}

// The timer is only prepared here; slotRecordingOrStreamingIsStart() starts and stops it.
void MediaPlayerOpenFileListWidget::createTimer() {
    mRefreshTimer = new QTimer();
    mRefreshTimer->setInterval(kRefreshMs);
    connect(mRefreshTimer, &QTimer::timeout, this, &MediaPlayerOpenFileListWidget::slotRefreshDateAndSize);
}

// The result points into the list that the current factory imported, so it must not be kept across
// a load. Callers test it for null.
FileManagerDefine::_tagFileInfo* MediaPlayerOpenFileListWidget::entryOf(const QModelIndex& index) const {
    return static_cast<FileManagerDefine::_tagFileInfo*>(mTreeView->getIndexData(index));
}

// ---- loading ------------------------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::setFileSource(FileManagerDefine::_tagFileParam* param) {
    // Keeps the pointer, not a copy: getThumbnailPath() reads the list again later, so param must
    // outlive its display here.
    mFileParam = param;
    setFont();
    mNewFactory = new MediaPlayerOpenFactory(mTreeModel);
    mNewFactory->setDisablePath(mDisableFolderName);
    mNewFactory->setIsRename(false);
    mNewFactory->setCurrItemList(QList<int>());
    mNewFactory->setFont(mFont);
    if (isGrowingList())
        mNewFactory->importFileExplorerSourceData2(param, mCurrView, mGrowingFileNames);
    else
        mNewFactory->importFileExplorerSourceData(param, mCurrView);
    // The model turns to the new factory before the old one is deleted; the other way round it
    // would hold a dangling pointer in between.
    mTreeModel->setFactory(mNewFactory);
    delete mFactory;
    mFactory = mNewFactory;
    mNewFactory = nullptr;
    // Sorting comes first, then expansion, checks and current row, and the scroll position last,
    // because the earlier steps change which rows lie where.
    mTreeView->sortByColumn(mSortColumn, static_cast<Qt::SortOrder>(mSortOrder));
    getState();
    if (isGrowingList())
        setLoadingIcon();
    // Only a reload puts the scroll position back; a list loaded without one keeps whatever
    // position the view has.
    if (mReloadPending) {
        mReloadPending = false;
        mTreeView->verticalScrollBar()->setSliderPosition(mScrollPosition);
    }
    // Ends the block that refreshTitleData() sets, so the next reload may save the view state
    // again.
    mStateSaveEnabled = true;
    changeTreeViewFont();
}

void MediaPlayerOpenFileListWidget::clearTableData() {
    // Dropping the list pointer makes getThumbnailPath() return at once. The saved sorting,
    // expanded ids and checked ids are left alone, so the next load can still apply them.
    mFileParam = nullptr;
    mNewFactory = new MediaPlayerOpenFactory(mTreeModel);
    // A factory that imported nothing keeps its three columns; the empty list keeps the two of a filled
    // one, or its header shows a third column with no name.
    mNewFactory->setMinColumnCount(2);
    mNewFactory->setColumnDataType(0, VXModelDataFactory::VXDataType_Name);
    mNewFactory->setColumnDataType(1, VXModelDataFactory::VXDataType_DateTime);
    mTreeModel->setFactory(mNewFactory);
    delete mFactory;
    mFactory = mNewFactory;
    mNewFactory = nullptr;
    mCurrentIds.clear();
    mStateSaveEnabled = true;
    mTreeView->viewport()->update();
}

void MediaPlayerOpenFileListWidget::changeTreeViewFont() {
    setFont();
    const QFont font = mFont ? *mFont : QFont();
    for (const QModelIndex& index : mTreeView->getAllModelIndex()) {
        // The list holds an index for each column, but the attributes belong to the whole row, so
        // one pass per row is enough.
        if (index.column() != 0)
            continue;
        VXModelItem* item = nullptr;
        mTreeModel->getModelItemByIndex(index, &item);
        if (!item || !item->getAttributeItem())
            continue;
        VXModelAttributeItem* attributes = item->getAttributeItem();
        // The highest column key is raised to 2 before the fonts for columns 1 and 2 are stored.
        attributes->setAttributeMaxKey(6, 2);
        attributes->setAttribute(6, font, 1);
        attributes->setAttribute(6, font, 2);
    }
    mTreeView->viewport()->update();
}

// ---- current entry ------------------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::getThumbnailPath() {
    // Announces the current entry again by looking its id up in the loaded list. If no entry
    // matches, the stored id is dropped and a null row is sent, which tells receivers that nothing
    // is selected.
    if (!mFileParam)
        return;
    const std::vector<FileManagerDefine::_tagFileInfo>& entries = mFileParam->fileList;
    // Takes the smaller of the stated count and the real size: 10 stated with 6 stored gives 6,
    // and a negative count gives 0.
    const int count = qMin<long long>(qMax(mFileParam->num, 0), static_cast<long long>(entries.size()));
    for (int i = 0; i < count; ++i) {
        FileManagerDefine::_tagFileInfo* entry = &mFileParam->fileList[static_cast<size_t>(i)];
        // An id out of range ends the search, so entries behind it are not looked at and the
        // result counts as no match.
        if (static_cast<unsigned>(entry->iID) > kMaxId) {
            LOG_EVENT(LOG_INFO, kEventModule, 200, "Invalid ID, i=%d ID=%d", i, entry->iID);
            break;
        }
        if (mCurrentIds.value(entry->iID, false)) {
            emit signalRowSelect(entry, mCurrView);
            return;
        }
    }
    mCurrentIds.clear();
    emit signalRowSelect(nullptr, mCurrView);
}

// Works from the view's current index, not from the index passed in. The stored map is replaced as
// a whole, so it holds a single current id. An index without an entry leaves the map as it was but
// still sends a null row.
void MediaPlayerOpenFileListWidget::slotClicked(const QModelIndex&) {
    const QModelIndex current = mTreeView->currentIndex();
    FileManagerDefine::_tagFileInfo* entry = entryOf(current);
    if (entry)
        mCurrentIds = {{entry->iID, true}};
    emit signalRowSelect(entry, mCurrView);
    // The name is in column 0, whichever column was clicked.
    const QString text = mTreeView->getItemText(current.sibling(current.row(), 0));
    LOG_USER_OPERATE(kOperationModule, 200, "Select File %s", text.toUtf8().constData());
}

// Opening a folder makes it the current entry, just like a click. getState() has to allow for this
// when it expands folders itself.
void MediaPlayerOpenFileListWidget::slotExpanded(const QModelIndex& index) {
    FileManagerDefine::_tagFileInfo* entry = entryOf(index);
    if (entry)
        mCurrentIds = {{entry->iID, true}};
    emit signalRowSelect(entry, mCurrView);
}

// Closing a folder makes it current in the same way.
void MediaPlayerOpenFileListWidget::slotCollapsed(const QModelIndex& index) {
    slotExpanded(index);
}

// ---- view state ---------------------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::setState() {
    // While a title reload is waiting for its reply, the state saved at its start must stay as it
    // is.
    if (!mStateSaveEnabled)
        return;
    mSortColumn = mTreeModel->getSortColumn();
    mSortOrder = mTreeModel->getSortOrder();
    mCheckedIds.clear();
    mExpandedIds.clear();
    for (const QModelIndex& index : mTreeView->getAllExpand())
        if (FileManagerDefine::_tagFileInfo* entry = entryOf(index))
            mExpandedIds[entry->iID] = true;
    for (const QModelIndex& index : mTreeView->getAllCheckedItems()) {
        FileManagerDefine::_tagFileInfo* entry = entryOf(index);
        // Checks are kept for root entries only, which matches getState(), where entries inside
        // folders are skipped.
        if (entry && entry->iParentID == -1)
            mCheckedIds[entry->iID] = true;
    }
}

void MediaPlayerOpenFileListWidget::getState() {
    // A folder that was checked when it became disabled gets its check back once no folder is
    // disabled. The id is then set to -1, meaning none, so this happens once.
    if (mDisableFolderName.empty() && mRecheckId != -1) {
        mCheckedIds[mRecheckId] = true;
        mRecheckId = -1;
    }
    // Expanding announces the folder as current: the current entry is taken first.
    const QMap<int, bool> current = mCurrentIds;
    const QModelIndexList all = mTreeView->getAllModelIndex();
    QModelIndexList checked;
    for (const QModelIndex& index : all) {
        FileManagerDefine::_tagFileInfo* entry = entryOf(index);
        if (!entry || entry->iParentID != -1)
            continue;
        // Expanding needs one call per row, so it is tied to column 0, while the check below
        // collects the indexes of all columns.
        if (index.column() == 0 && mExpandedIds.value(entry->iID, false))
            mTreeView->expand(index);
        if (mCheckedIds.value(entry->iID, false))
            checked << index;
    }
    mTreeView->setCheckState(checked, Qt::Checked);
    // Runs after the expansion, whose signals have put the expanded folders into mCurrentIds. The
    // copy taken earlier tells which entry was really current, and the map is set back to it here.
    for (const QModelIndex& index : mTreeView->getAllModelIndex()) {
        FileManagerDefine::_tagFileInfo* entry = entryOf(index);
        if (entry && current.value(entry->iID, false)) {
            mCurrentIds = {{entry->iID, true}};
            mTreeView->setCurrentIndex(index);
        }
    }
}

// ---- reloads ------------------------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::getCurrCategoryResource() {
    // Sends the request that belongs to the current view and does not wait for the list. Other
    // views send nothing.
    ISubMediaPlayerDialogController* controller = ISubMediaPlayerDialogController::peekInstance();
    if (!controller)
        return;
    switch (mCurrView) {
    case FileManagerDefine::INFO_TYPE_TITLE:
        controller->getTitleResource();
        break;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        controller->getRecodingResource();
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        controller->getStreamingResource();
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        controller->getMovieResource();
        break;
    default:
        break;
    }
}

// Position and state are read before the request, since the reply replaces the rows. The pending
// flag also makes slotRefreshDateAndSize() pause until setFileSource() has run.
void MediaPlayerOpenFileListWidget::standardReload() {
    mReloadPending = true;
    mScrollPosition = mTreeView->verticalScrollBar()->value();
    setState();
    getCurrCategoryResource();
}

void MediaPlayerOpenFileListWidget::refreshTitleData() {
    if (!isStillList())
        return;
    ISubMediaPlayerDialogController* controller = ISubMediaPlayerDialogController::peekInstance();
    if (!controller)
        return;
    // Keeps two title refreshes from interleaving while they save state and send the request.
    std::lock_guard<std::mutex> lock(mTitleMutex);
    mReloadPending = true;
    mScrollPosition = mTreeView->verticalScrollBar()->value();
    // If a second notice comes before the reply, this call returns without saving, though the
    // scroll position above is read afresh.
    setState();
    controller->getTitleResource();
    // Later notices before the reply keep the state saved for the first.
    mStateSaveEnabled = false;
}

void MediaPlayerOpenFileListWidget::resetTimer() {
    // Starts a full interval again, but does not wake a stopped timer.
    if (mRefreshTimer->isActive())
        mRefreshTimer->start(kRefreshMs);
}

// ---- recordings being written -------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::slotRecordingOrStreamingIsStart(bool isStart, QString fileName) {
    // A stop ignores the file name and forgets all tracked names. The entry pointer is dropped
    // before the reload, which replaces the list it points into.
    if (!isStart) {
        mGrowingFileNames.clear();
        mGrowingFileInfo = nullptr;
        mRefreshTimer->stop();
        standardReload();
        return;
    }
    // A repeated start for the same file adds no second name; it still restarts the timer.
    if (!mGrowingFileNames.contains(fileName)) {
        mGrowingFileNames.append(fileName);
        LOG_USER_OPERATE(kOperationModule, 200, "RecisStart%s", fileName.toUtf8().constData());
    }
    mRefreshTimer->start(kRefreshMs);
    // In the streaming view a start is noted without fetching the list again.
    if (mCurrView == FileManagerDefine::INFO_TYPE_STREAMING)
        return;
    standardReload();
}

void MediaPlayerOpenFileListWidget::setLoadingIcon() {
    // The old pointer leads into the previous list, so it is cleared before anything else.
    mGrowingFileInfo = nullptr;
    if (mGrowingFileNames.isEmpty()) {
        mTreeView->clearRecording();
        return;
    }
    QModelIndexList collected;
    for (const QModelIndex& index : mTreeView->getAllModelIndex()) {
        FileManagerDefine::_tagFileInfo* entry = entryOf(index);
        if (!entry)
            continue;
        const QString base = MediaPlayerOpenFactory::baseName(entry->wstrName);
        bool match = false;
        // Names are compared without extension, newest first, and the search stops at the first
        // hit: an entry "rec1.mp4" matches the tracked name "rec1".
        for (int i = mGrowingFileNames.size() - 1; i >= 0 && !match; --i)
            match = mGrowingFileNames.at(i) == base;
        if (match) {
            mGrowingFileInfo = entry;
            mTreeView->setRecording(index, true);
            collected << index;
        } else {
            mTreeView->setRecording(index, false);
        }
    }
    // Matched rows are locked against editing while their file is in progress.
    mTreeView->setItemEditable(collected, false);
    changeLoadingFileSize();
}

void MediaPlayerOpenFileListWidget::updateGrowingDate() {
    // Needs a non-null mGrowingFileInfo; both callers test it first.
    FileManagerDefine::_tagFileInfo* entry = mGrowingFileInfo;
    const QString thumbnail = QString::fromStdWString(entry->wstrThumbnailPath);
    // The folder is taken from the thumbnail path: "/a/b/c.png" gives "/a/b". Without a slash the
    // position is -1, and left(-1) would return the whole string, so it is raised to 0 and gives
    // an empty folder.
    const QString folder = thumbnail.left(qMax(thumbnail.lastIndexOf(QLatin1Char('/')), 0));
    _tagFileDateTime when;
    int size = 0;
    FileInfoFilter::getFileDateAndSize(folder, QString::fromStdWString(entry->wstrName), when, size);
    const QList<QModelIndex> indexes = mTreeModel->indexesByData(entry);
    // The date sits at the second index, so an entry the model no longer knows, or knows by one
    // index, is left alone.
    if (indexes.size() < 2)
        return;
    const QDateTime date(QDate(when.year, when.month, when.day), QTime(when.hour, when.minute, when.second));
    // The text uses the same format as the factory, and attribute 50 gets the same moment as a
    // QDateTime. Both must change together, as the factory fills them as a pair.
    mTreeView->setItemText(indexes.at(1), date.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    mTreeModel->setAttribute(50, date, indexes.at(1));
}

void MediaPlayerOpenFileListWidget::changeLoadingFileSize() {
    if (mGrowingFileNames.isEmpty() || !mGrowingFileInfo)
        return;
    updateGrowingDate();
}

void MediaPlayerOpenFileListWidget::slotRefreshDateAndSize() {
    // During a reload the list behind the entry pointer may be about to go, so the tick is
    // skipped.
    if (mReloadPending || mGrowingFileNames.isEmpty() || !mGrowingFileInfo)
        return;
    updateGrowingDate();
    // The selection is announced again only if the refreshed entry is the current one, so the
    // user's choice of another row is not disturbed.
    if (mCurrentIds.value(mGrowingFileInfo->iID, false))
        emit signalRowSelect(mGrowingFileInfo, mCurrView);
}

// ---- the titler's folders -----------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::setDisablePath(const std::wstring& path) {
    // Keeps the last part of the path, because it is compared with plain folder names:
    // "/titles/Show1" gives "Show1". A text without a slash is used whole.
    if (path.empty()) {
        mDisableFolderName.clear();
        return;
    }
    const size_t slash = path.rfind(L'/');
    mDisableFolderName = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void MediaPlayerOpenFileListWidget::slotFolderOpenStatusNotify(std::wstring folderName) {
    if (!isStillList())
        return;
    // The name must be set first, since hideTitlerEditingCheckBox() searches for it.
    setDisablePath(folderName);
    QThread::msleep(5);
    hideTitlerEditingCheckBox();
}

void MediaPlayerOpenFileListWidget::slotFolderCloseStatusNotify(std::wstring) {
    if (!isStillList())
        return;
    // The name is cleared before the refresh: the next load passes it to the new factory, and
    // getState() gives the check back only when it is empty.
    setDisablePath(std::wstring());
    refreshTitleData();
}

void MediaPlayerOpenFileListWidget::hideTitlerEditingCheckBox() {
    // The id is noted before the row loses its check box below, so that getState() can check the
    // folder again after it is closed.
    for (const QModelIndex& index : mTreeView->getAllCheckedItems()) {
        FileManagerDefine::_tagFileInfo* entry = entryOf(index);
        if (entry && entry->bIsFolder && entry->wstrName == mDisableFolderName) {
            mRecheckId = entry->iID;
            break;
        }
    }
    QModelIndexList collected;
    for (const QModelIndex& index : mTreeView->getAllModelIndex()) {
        FileManagerDefine::_tagFileInfo* entry = entryOf(index);
        if (!entry || !entry->bIsFolder)
            continue;
        // With a title reload under way these rows are about to be replaced, and setFileSource()
        // hands the disabled name to the new factory anyway.
        if (!mStateSaveEnabled)
            return;
        if (entry->wstrName == mDisableFolderName) {
            collected << index;
            break;
        }
    }
    mTreeView->setCheckable(collected, false);
    mTreeView->setItemEditable(collected, false);
}

// ---- fonts, language, painting ------------------------------------------------------------------

void MediaPlayerOpenFileListWidget::changeSystemLanguage() {
    setFont();
    const QFont font = mFont ? *mFont : QFont();
    mTreeView->setFont(font);
    mTreeView->header()->setFont(font);
    // tr() is evaluated at the time of the call, so the header texts must be set again after a
    // language change.
    mTreeView->setHeaderText(0, tr("Name"));
    mTreeView->setHeaderText(1, tr("Date"));
    changeTreeViewFont();
}

void MediaPlayerOpenFileListWidget::changeInputLanguageFont(QFont* font) {
    // The argument only decides whether anything happens; the font applied is mFont.
    if (font)
        changeTreeViewFont();
}

void MediaPlayerOpenFileListWidget::paintEvent(QPaintEvent* event) {
    const QPixmap strip(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center"));
    // A pixmap that failed to load has width 0, and the loop below would then not advance.
    if (strip.width() > 0) {
        QPainter painter(this);
        // Tiles the strip from the left: a width of 100 draws at 0, 100 and so on up to 900.
        for (int x = 0; x <= 956; x += strip.width())
            painter.drawPixmap(x, 455, strip);
    }
    QWidget::paintEvent(event);
}
