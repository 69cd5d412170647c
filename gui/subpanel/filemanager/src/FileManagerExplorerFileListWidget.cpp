/*
 * Shows one category of files as a three-column tree, with renaming, deletion, a free-space
 * display and live figures for a file being written. Lists are requested from the explorer
 * controller and arrive in setFileSource, which copies them and rebuilds the rows around pointers
 * into that copy. Before a reload the view's sorting, open folders, checks and scroll position are
 * saved by record id, because the rows themselves do not survive; they are put back once the new
 * list is in. Renaming and deleting run as chains of message boxes whose closing signals drive the
 * next step, so the matching slot must be connected before each box is posted.
 */
#include <subpanelfilemanager/FileManagerExplorerFactory.h>
#include <subpanelfilemanager/FileManagerExplorerFileListWidget.h>

#include <subpanelcommon/FileInfoFilter.h>
#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExplorerController.h>
#include <subpanelshell/SubMessageController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXWidgets.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {
constexpr const char* kModule = "File Manager-Explorer";
// Parent id of a record that lies in no folder. Checks are saved, and deletions collected, for
// such records only.
constexpr int kTopLevel = -1;
constexpr int kRefreshMs = 3000;
// Close types reported by a message box: the first confirms a deletion or its cancellation, the
// second is the cancel on the progress box.
constexpr int kCloseYes = 2;
constexpr int kCloseCancel = 10;
constexpr int kBoxProgressWithoutCancel = 15;
const char* const kDeleteSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_"
    "Rest_Right:"
    "Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
    "Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";

// Cuts at the last dot, so "a.b.mp4" gives "a.b", a name without a dot comes back whole and ".mp4"
// gives an empty string.
QString baseName(const std::wstring& name) {
    const QString text = QString::fromStdWString(name);
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// These categories can hold a file that is still being written, so they get the running-row marks
// after a load and a shorter name limit.
bool growsWhileRunning(FileManagerDefine::_emINFO_TYPE category) {
    return category == FileManagerDefine::INFO_TYPE_RECORDING ||
           category == FileManagerDefine::INFO_TYPE_STREAMING;
}
} // namespace

FileManagerExplorerFileListWidget::FileManagerExplorerFileListWidget(QFont* font, QWidget* parent)
    : QWidget(parent), mFont(font) {
    setFixedSize(957, 593);
    // Works on a copy, so the caller's font keeps its own size. A null font falls back to the
    // application default.
    const QFont listFont = [&] {
        QFont f = mFont ? *mFont : QFont();
        f.setPixelSize(24);
        return f;
    }();

    mTreeView = new VXTreeView(this);
    mTreeView->setGeometry(0, 0, 957, 525);
    mTreeModel = new VXTreeModel(this);
    mTreeModel->setColumnCount(3);
    mTreeModel->setRowCount(0);
    mTreeModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    // The model gets a bare pointer while this widget keeps ownership, which is why the destructor
    // deletes the model by hand before the members go.
    mSortHelper = std::make_unique<VXTreeModelDefaultSortHelper>(nullptr);
    mTreeModel->setSortHelper(mSortHelper.get());
    mTreeView->setModel(mTreeModel);
    mTreeView->setFont(listFont);
    mTreeView->header()->setFont(listFont);
    for (int c = 0; c < 3; ++c)
        mTreeView->setHeaderTextFont(listFont, c);
    mTreeView->setSortingEnabled(true);
    mTreeView->setExpandsOnDoubleClick(false);
    // Renaming starts only through the item factory.
    mTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 3; ++c)
        mTreeView->setHeaderTextColor(QColor(178, 178, 178), c);
    mTreeView->setIndentation(30);
    mTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTreeView->setHeaderHeight(52);
    // Name and date take 574 + 231 = 805 of the 957 pixels, which leaves 152 for the size column.
    mTreeView->setColumnWidth(0, 574);
    mTreeView->setColumnWidth(1, 231);
    mTreeView->setFrameShape(QFrame::Box);
    mTreeView->setFrameShadow(QFrame::Plain);
    mTreeView->setLineWidth(0);
    mTreeView->setHeaderText(0, tr("Name"));
    mTreeView->setHeaderText(1, tr("Date"));
    mTreeView->setHeaderText(2, tr("Size"));
    mTreeView->setLastVerticalSeparatorVisiable(false);
    // Starts with the newest files on top. After a load, setFileSource sorts by the saved column
    // and order instead.
    mTreeView->sortByColumn(1, Qt::DescendingOrder);
    mTreeView->setItemsDefaultHeight(64);
    // Every row of these lists is 64 high (the factory gives each the same height and the header is
    // always shown), so the view takes one row's height for all rather than asking each of thousands
    // of rows for its size at every layout.
    mTreeView->setUniformRowHeights(true);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_CheckBoxIndicatorSpace, 10);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_IndicatorIconSpace, 11);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent, 79);
    mTreeView->setHeaderTextOffset(0, 57, 8);
    mTreeView->setItemTextOffset(0, 8, 8);
    mTreeView->setItemTextOffset(1, 8, 8);
    // An empty factory, so the model has one to work with before the first list arrives.
    installFactory(new FileManagerExplorerFactory(mTreeModel));

    mDeleteButton = new VXPushbutton(QString::fromLatin1(kDeleteSkin), this);
    mDeleteButton->setText(tr("Delete"));
    mDeleteButton->setTextAlignment(Qt::AlignCenter);
    mDeleteButton->setGeometry(790, 537, 160, 48);
    mDeleteButton->setFont(listFont);
    setDeleteEnabled(false);

    QFont remainFont = mFont ? *mFont : QFont();
    remainFont.setPixelSize(20);
    mRemainLabel = new QLabel(this);
    mRemainLabel->setObjectName(QStringLiteral("remain"));
    mRemainLabel->setText(tr("Remain") + QStringLiteral(": 0.0GB"));
    mRemainLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    mRemainLabel->setIndent(4);
    mRemainLabel->setContentsMargins(-3, 0, 0, 0);
    mRemainLabel->setFont(remainFont);
    mRemainLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    mRemainLabel->move(7, 550);
    mRemainLabel->setFixedSize(180, 27);
    mRemainBar = new VXRemainProgressBar(this);
    mRemainBar->setRange(0, 100);
    mRemainBar->setValue(0);
    mRemainBar->setGeometry(187, 555, 128, 12);

    // The timer is only wired here; it starts when a recording or stream begins.
    connect(&mRefreshTimer, &QTimer::timeout, this,
            &FileManagerExplorerFileListWidget::slotRefreshDateAndSize);

    using L = FileManagerExplorerFileListWidget;
    connect(mTreeView, &QTreeView::pressed, this, &L::slotPressed);
    connect(mTreeView, &QTreeView::clicked, this, &L::slotClicked);
    connect(mTreeView, &QTreeView::expanded, this, &L::slotExpanded);
    connect(mTreeView, &QTreeView::collapsed, this, &L::slotCollapsed);
    connect(mDeleteButton, &VXPushbutton::pressed, this, &L::slotBtnDeletePressed);
    // The release signal also reports whether the pointer had left the button, which
    // slotBtnDeleteClick needs to drop the click.
    connect(mDeleteButton, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotBtnDeleteClick(outside); });
    // Without a controller at this moment none of these notices are connected, as nothing later in
    // this class repeats the attempt.
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance()) {
        using E = ISubExplorerController;
        connect(explorer, &E::signalsFolderOpenStatusNotify, this, &L::slotFolderOpenStatusNotify);
        connect(explorer, &E::signalsUpdateFolderNameNotify, this, &L::slotUpdateFolderNameNotify);
        connect(explorer, &E::signalsUpdateTitlerStatusNotify, this, &L::slotUpdateTitlerStatusNotify);
        connect(explorer, &E::signalsUpdateTitlerOrderNotify, this, &L::slotUpdateTitlerOrderNotify);
        connect(explorer, &E::signalsFolderCloseStatusNotify, this, &L::slotFolderCloseStatusNotify);
        connect(explorer, &E::signalSaveProjectNotify, this, &L::slotUpdateProjectNotify);
    }
}

FileManagerExplorerFileListWidget::~FileManagerExplorerFileListWidget() {
    // The view goes before the model it shows, the model before its sorter.
    delete mTreeView;
    mTreeView = nullptr;
    delete mTreeModel;
    mTreeModel = nullptr;
}

// From here on messages() answers with this controller instead of the shared instance, even if it
// is null. Call it before a box is open: listenToMessages disconnects from the current controller,
// not from an earlier one.
void FileManagerExplorerFileListWidget::setMessageController(ISubMessageController* messages) {
    mMessages = messages;
    mOwnMessages = false;
}

// The result can be null, so callers test it before posting a box or connecting to it.
ISubMessageController* FileManagerExplorerFileListWidget::messages() const {
    return mOwnMessages ? ISubMessageController::getInstance() : mMessages.data();
}

// Turns listening for closed boxes on or off for one slot. The two slots used with it,
// slotCloseMessage and slotMessageDoCancel, are switched independently, so a delete can wait for
// its cancel button while another box is open.
void FileManagerExplorerFileListWidget::listenToMessages(
    bool on, void (FileManagerExplorerFileListWidget::*slot)(MessageDefine::tagCloseParam)) {
    ISubMessageController* m = messages();
    if (!m)
        return;
    // Disconnecting first keeps at most one connection per slot; with two, a single closed box
    // would run the handler twice and could start a delete twice.
    disconnect(m, &ISubMessageController::signalCloseMessage, this, slot);
    if (on)
        connect(m, &ISubMessageController::signalCloseMessage, this, slot);
}

// Gives the record attached to a row, or null for an invalid index. The pointer leads into the
// current list copy and must not be kept across setFileSource or clearTableData.
FileManagerExplorerFileListWidget::Info*
FileManagerExplorerFileListWidget::record(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Info*>(mTreeView->getIndexData(index)) : nullptr;
}

// Searches the list in order and returns the first match. Negative ids are refused at once, so -1
// in mRecordingId safely means that no row is running.
FileManagerExplorerFileListWidget::Info* FileManagerExplorerFileListWidget::recordById(int id) const {
    if (!mList || id < 0)
        return nullptr;
    for (Info& item : mList->fileList)
        if (item.iID == id)
            return &item;
    return nullptr;
}

// Takes ownership of the factory. The model is switched to the new one before the old one is
// deleted, so it never holds a pointer to a freed factory.
void FileManagerExplorerFileListWidget::installFactory(FileManagerExplorerFactory* factory) {
    mTreeModel->setFactory(factory);
    delete mFactory;
    mFactory = factory;
}

// ---- loading ------------------------------------------------------------------------------------

void FileManagerExplorerFileListWidget::setFileSource(FileManagerDefine::_tagFileParam* list) {
    // The controller frees its record as soon as the next transfer of the category starts, well before
    // that list arrives here; the rows, the selection and the running row read this list's own copy.
    auto copy = std::make_unique<FileManagerDefine::_tagFileParam>();
    if (list)
        *copy = *list;
    // Points at the new copy while mOwnedList still holds the old one, so both exist while the
    // rows are swapped. Moving the unique_ptr later does not change this address.
    mList = copy.get();
    // The editor belongs to the rows about to go.
    mEditor = nullptr;
    mRenameActive = false;
    auto* factory = new FileManagerExplorerFactory(mTreeModel);
    // The factory needs these settings before the import, which builds the rows from them.
    factory->setDisablePath(mDisabledName);
    factory->setIsRename(mAfterOwnRename);
    factory->setCurrItemList(mSavedRowOrder);
    factory->setFont(mFont);
    factory->importFileExplorerSourceData(mList, mCategory);
    installFactory(factory);
    // The previous copy goes only now that no row points into it.
    mOwnedList = std::move(copy);
    using F = FileManagerExplorerFactory;
    using L = FileManagerExplorerFileListWidget;
    connect(factory, &F::signalRename, this, &L::slotRename, Qt::UniqueConnection);
    connect(factory, &F::signalInvalidText, this, &L::slotInvalidText, Qt::UniqueConnection);
    connect(factory, &F::signalCloseEditorState, this, &L::slotCloseEditorState, Qt::UniqueConnection);

    // After a rename made here the rows keep the order handed over in mSavedRowOrder. Sorting
    // again could move the renamed row away from where the user just edited it.
    if (!mAfterOwnRename)
        mTreeView->sortByColumn(mSortColumn, static_cast<Qt::SortOrder>(mSortOrder));
    // Must follow the sort and the import, since it looks up the new rows by record id.
    getState();
    if (growsWhileRunning(mCategory))
        setLoadingIcon();
    // These flags mark a reload requested by this widget, for which a scroll position was saved.
    // Clearing them also lets slotRefreshDateAndSize work again. A list that arrives without a
    // flag leaves the scroll bar alone.
    if (mRefreshAfterDelete || mRefreshPending || mAfterOwnRename) {
        mRefreshAfterDelete = mRefreshPending = mAfterOwnRename = false;
        mTreeView->verticalScrollBar()->setValue(mSavedScroll);
    }
    // The rows match the list again, so setState may read them once more.
    mStateTracking = true;
    applyRowFonts();
}

// Names use the input language's font when one is set, because they may be written in another
// script than the interface; date and size keep the list font. New rows have no such fonts yet, so
// this runs after each load as well as after a font change.
void FileManagerExplorerFileListWidget::applyRowFonts() {
    QFont listFont = mFont ? *mFont : QFont();
    listFont.setPixelSize(24);
    const QFont nameFont = mInputFont ? *mInputFont : listFont;
    QModelIndexList names, others;
    for (const QModelIndex& i : mTreeView->getAllModelIndex()) {
        names << i;
        others << i.sibling(i.row(), 1) << i.sibling(i.row(), 2);
    }
    mTreeView->setItemsTextFont(names, nameFont);
    mTreeView->setItemsTextFont(others, listFont);
    mTreeView->viewport()->update();
}

// Empties the view without asking for a new list. As in setFileSource, the record copy is freed
// only after the factory that built rows from it has been replaced.
void FileManagerExplorerFileListWidget::clearTableData() {
    mList = nullptr;
    mEditor = nullptr;
    mRenameActive = false;
    installFactory(new FileManagerExplorerFactory(mTreeModel));
    mOwnedList.reset();
    mSelection.clear();
    mStateTracking = true;
    mTreeView->viewport()->update();
}

// Requests the list of the current category and returns nothing; the answer comes in through
// setFileSource. Callers therefore save state and set their reload flag before calling this.
void FileManagerExplorerFileListWidget::getCurrCategoryResource() {
    ISubExplorerController* explorer = ISubExplorerController::getInstance();
    if (!explorer)
        return;
    switch (mCategory) {
    case FileManagerDefine::INFO_TYPE_LOGO:
        explorer->getLogoResource();
        break;
    case FileManagerDefine::INFO_TYPE_TITLE:
        explorer->getTitleResource();
        break;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        explorer->getRecodingResource();
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        explorer->getStreamingResource();
        break;
    case FileManagerDefine::INFO_TYPE_PROJECT:
        explorer->getProjectResource();
        break;
    case FileManagerDefine::INFO_TYPE_FONT:
        explorer->getFontResource();
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        explorer->getMovieResource();
        break;
    case FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE:
        explorer->getTitlerTemplateResource();
        break;
    default:
        break;
    }
}

void FileManagerExplorerFileListWidget::saveScroll() {
    mSavedScroll = mTreeView->verticalScrollBar()->value();
}

// ---- view state ---------------------------------------------------------------------------------

void FileManagerExplorerFileListWidget::setState() {
    if (!mStateTracking)
        return;
    mSortColumn = mTreeModel->getSortColumn();
    mSortOrder = mTreeModel->getSortOrder();
    mExpanded.clear();
    mChecked.clear();
    for (const QModelIndex& i : mTreeView->getAllExpand())
        if (Info* r = record(i))
            mExpanded[r->iID] = true;
    // A partially checked top-level folder comes back checked; checked children are not kept.
    for (const QModelIndex& i : mTreeView->getAllCheckedItems())
        if (Info* r = record(i); r && r->iParentID == kTopLevel)
            mChecked[r->iID] = true;
}

// Puts the saved view state onto the current rows. Ids that no longer exist match no row and are
// passed over.
void FileManagerExplorerFileListWidget::getState() {
    // The folder that was checked when it was opened for editing gets its check back once no
    // folder is disabled. The id is then reset to -1 so that this happens once.
    if (mDisabledName.empty() && mTitlerOpenCheckedId != -1) {
        mChecked[mTitlerOpenCheckedId] = true;
        setDeleteEnabled(true);
        mTitlerOpenCheckedId = -1;
    }
    // A copy, because the last loop clears and refills mSelection while it is still looking ids
    // up.
    const QMap<int, bool> selection = mSelection;
    const QModelIndexList all = mTreeView->getAllModelIndex();
    QModelIndexList checked;
    // Folders opened here are not the user's choice: they must not take the selection.
    mRestoring = true;
    for (const QModelIndex& i : all) {
        Info* r = record(i);
        if (!r || r->iParentID != kTopLevel)
            continue;
        if (mExpanded.contains(r->iID))
            mTreeView->expand(i);
        if (mChecked.contains(r->iID))
            checked << i;
    }
    mRestoring = false;
    // Checks are set in one call after the folders are open. The saved ids are top-level ones, so
    // no child is checked on its own here.
    mTreeView->setCheckState(checked, Qt::Checked);
    // The rows are fetched again rather than reusing the earlier snapshot, which was taken before
    // any folder was opened.
    for (const QModelIndex& i : mTreeView->getAllModelIndex()) {
        Info* r = record(i);
        if (r && selection.value(r->iID, false)) {
            mSelection.clear();
            mSelection[r->iID] = true;
            mTreeView->setCurrentIndex(i);
        }
    }
}

// ---- selection ----------------------------------------------------------------------------------

void FileManagerExplorerFileListWidget::setDeleteEnabled(bool on) {
    mDeleteEnabled = on;
    mDeleteButton->setStyleSheet(on ? QStringLiteral("QWidget{color:black;}")
                                    : QStringLiteral("QWidget{color:rgb(40,40,40);}"));
    mDeleteButton->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
}

// Handles a click on a row or its check box. The selection is taken from the view's current index,
// not from the index passed in, and at most one id is held in mSelection.
void FileManagerExplorerFileListWidget::slotClicked(QModelIndex) {
    setDeleteEnabled(!mTreeView->getAllCheckedItems().isEmpty());
    const QModelIndex current = mTreeView->currentIndex();
    Info* r = record(current);
    if (r) {
        mSelection.clear();
        mSelection[r->iID] = true;
    }
    // Sent with null as well when there is no current record, so the receiver learns that nothing
    // is selected. mSelection keeps its former id in that case.
    emit signalRowSelect(r, mCategory);
    const QString name =
        current.isValid() ? mTreeView->getItemText(current.sibling(current.row(), 0)) : QString();
    LOG_USER_OPERATE(kModule, 200, "Select File %s", name.toUtf8().constData());
}

// Opening or closing a folder by hand also selects it. While getState reopens folders, mRestoring
// stops this, or the last folder opened would replace the user's selection.
void FileManagerExplorerFileListWidget::slotExpanded(QModelIndex index) {
    if (mRestoring)
        return;
    Info* r = record(index);
    if (r) {
        mSelection.clear();
        mSelection[r->iID] = true;
    }
    emit signalRowSelect(r, mCategory);
}

void FileManagerExplorerFileListWidget::slotCollapsed(QModelIndex index) {
    slotExpanded(index);
}

// Announces the selected record again, for example after a reload has replaced the records. If the
// selected id is not found, the selection is dropped and null is announced.
void FileManagerExplorerFileListWidget::getThumbnailPath() {
    if (!mList)
        return;
    // Records are addressed inside their own array, so only their ids need a check.
    for (size_t i = 0; i < mList->fileList.size(); ++i) {
        Info& item = mList->fileList[i];
        // An id outside 0 to 9999999 ends the search, and the code then goes on as if nothing were
        // selected.
        if (item.iID < 0 || item.iID > 9999999) {
            LOG_EVENT(6, "[FileManagerExplorerFileListWidget]", 200, "Invalid ID, i=%zu ID=%d", i, item.iID);
            break;
        }
        if (mSelection.value(item.iID, false)) {
            emit signalRowSelect(&item, mCategory);
            return;
        }
    }
    mSelection.clear();
    emit signalRowSelect(nullptr, mCategory);
}

// ---- language and painting ----------------------------------------------------------------------

void FileManagerExplorerFileListWidget::changeSystemLanguage() {
    QFont listFont = mFont ? *mFont : QFont();
    listFont.setPixelSize(24);
    mTreeView->header()->setFont(listFont);
    mDeleteButton->setFont(listFont);
    QFont remainFont = listFont;
    remainFont.setPixelSize(20);
    mRemainLabel->setFont(remainFont);
    mDeleteButton->setText(tr("Delete"));
    // The figure is a placeholder: the translated label replaces the old text at once, and the
    // request at the end of this method brings the real value back through setLocalDiskRemain.
    mRemainLabel->setText(tr("Remain") + QStringLiteral(": 0.0GB"));
    mTreeView->setHeaderText(0, tr("Name"));
    mTreeView->setHeaderText(1, tr("Date"));
    mTreeView->setHeaderText(2, tr("Size"));
    // This changes the font object that was handed to changeInputLanguageFont, not a copy of it.
    if (mInputFont)
        mInputFont->setPixelSize(24);
    applyRowFonts();
    refreshLocalDiskRemainInfo();
}

// The first non-null font is kept by pointer, so it must live as long as this widget uses it.
// Later calls just apply the row fonts again.
void FileManagerExplorerFileListWidget::changeInputLanguageFont(QFont* font) {
    if (!font)
        return;
    if (!mInputFont)
        mInputFont = font;
    applyRowFonts();
}

// Tiles the bar behind the button and the free-space display, directly below the tree, which is
// 525 high.
void FileManagerExplorerFileListWidget::paintEvent(QPaintEvent* e) {
    const QPixmap bottom(QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center"));
    // A picture that failed to load has width 0, and the loop below would then never advance.
    if (!bottom.isNull()) {
        QPainter painter(this);
        for (int x = 0; x < 957; x += bottom.width())
            painter.drawPixmap(x, 525, bottom);
    }
    QWidget::paintEvent(e);
}

// ---- rename -------------------------------------------------------------------------------------

int FileManagerExplorerFileListWidget::maxNameLength() const {
    if (mCategory == FileManagerDefine::INFO_TYPE_PROJECT)
        return 20;
    if (growsWhileRunning(mCategory))
        return 23;
    return mKeptSuffix == QLatin1String(CURRENT_SELECT_TITLE_FOLDER) ? 20 : 64 - mKeptSuffix.size();
}

// Records which item is being edited and what must be added to its name afterwards. It keeps the
// id rather than the record, since a reload can replace the records while the editor is open.
void FileManagerExplorerFileListWidget::slotRename(VXFileLineEdit* editor, QModelIndex index) {
    if (Info* r = record(index)) {
        mRenameActive = true;
        using C = FileManagerDefine::_emINFO_TYPE;
        const C c = mCategory;
        if (c == FileManagerDefine::INFO_TYPE_LOGO || c == FileManagerDefine::INFO_TYPE_TITLE ||
            c == FileManagerDefine::INFO_TYPE_MOVIE || c == FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE) {
            // In these categories no extension is put back. The suffix is either empty or the
            // folder marker that maxNameLength and slotGetRename test for.
            mKeptSuffix = r->bIsFolder ? QStringLiteral(CURRENT_SELECT_TITLE_FOLDER) : QString();
        } else {
            const QString name = QString::fromStdWString(r->wstrName);
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            // Keeps the dot with the extension: "clip.mp4" gives ".mp4", and a name without a dot
            // gives an empty suffix.
            mKeptSuffix = dot < 0 ? QString() : name.mid(dot);
        }
        mEditor = editor;
        mRenamingId = r->iID;
        // Return may already be connected for this editor; a second connection would submit the
        // name twice.
        disconnect(editor, &QLineEdit::returnPressed, this,
                   &FileManagerExplorerFileListWidget::slotGetRename);
        connect(editor, &QLineEdit::returnPressed, this, &FileManagerExplorerFileListWidget::slotGetRename);
        // The view may delete the editor on its own, and mEditor must not be left dangling. The
        // comparison keeps the late end of an old editor from clearing the pointer to a newer one.
        connect(editor, &QObject::destroyed, this, [this, editor] {
            if (mEditor == editor)
                mEditor = nullptr;
        });
    }
    LOG_USER_OPERATE(kModule, 200, "Rename File %s",
                     mTreeView->getItemText(index.sibling(index.row(), 0)).toUtf8().constData());
}

// Shows or clears the input hint while the user types. Length is tested first: for a project, 21
// characters give the limit message since 20 < 21, while a rejected input of 20 or fewer is put
// down to a forbidden character.
void FileManagerExplorerFileListWidget::slotInvalidText(bool invalid, int count) {
    VXInputContextFace* context = VXInputContextFace::current();
    if (invalid) {
        mTreeView->setInputIsValid(false);
        const int max = maxNameLength();
        QString message;
        int code;
        if (max < count) {
            message = tr("You can only enter up to 1% characters.")
                          .replace(QStringLiteral("1%"), QString::number(max));
            code = 4002;
        } else {
            message = tr("The following characters cannot be entered.\n\\ / : , ; * ? \" < > | [ ] = .");
            code = 4001;
        }
        if (context)
            context->showLimitInfo(QString(), message, code);
    } else {
        mTreeView->setInputIsValid(true);
        if (context)
            context->showLimitInfo(QString(), QString(), 0);
    }
}

// Leaving the editor counts as submitting the name, just like pressing Return. After closeEditor
// has cleared mEditor there is nothing left to submit.
void FileManagerExplorerFileListWidget::slotCloseEditorState() {
    if (mEditor)
        slotGetRename();
}

void FileManagerExplorerFileListWidget::slotGetRename() {
    if (!mEditor)
        return;
    // One submission per connection. If the name is refused, connectSoftKeyboard connects Return
    // again when the message box closes.
    disconnect(mEditor, &QLineEdit::returnPressed, this, &FileManagerExplorerFileListWidget::slotGetRename);
    QString text = mEditor->text();
    // Puts back the extension that was kept when editing began, so "clip" with ".mp4" becomes
    // "clip.mp4". The folder marker must never end up in a name and is left out.
    if (mCategory != FileManagerDefine::INFO_TYPE_LOGO && mCategory != FileManagerDefine::INFO_TYPE_TITLE &&
        mKeptSuffix != QLatin1String(CURRENT_SELECT_TITLE_FOLDER))
        text += mKeptSuffix;
    doRename(text.toStdWString());
}

// Closes the keyboard and the editor without submitting anything. mEditor is cleared here, so code
// that needs the typed text has to read it first.
void FileManagerExplorerFileListWidget::closeEditor() {
    if (VXInputContextFace* context = VXInputContextFace::current())
        context->closeSoftKeyBoardWindow();
    if (mEditor)
        mTreeView->closeEditorState(mEditor, QAbstractItemDelegate::NoHint);
    mEditor = nullptr;
}

// Checks the new name, sends it to the controller and reloads the list. For an empty or duplicate
// name a box is posted and the editor stays open, so that slotCloseMessage can carry on from
// there.
void FileManagerExplorerFileListWidget::doRename(const std::wstring& name) {
    // Tests the editor's text rather than the name, which may already carry an extension and so
    // would not be empty.
    if (mEditor && mEditor->text().isEmpty()) {
        if (ISubMessageController* m = messages()) {
            listenToMessages(true, &FileManagerExplorerFileListWidget::slotCloseMessage);
            m->postMessage(MessageDef::ID_2051);
        }
        return;
    }
    Info* item = recordById(mRenamingId);
    if (!item)
        return;
    if (sameName(name))
        return;
    closeEditor();
    mRenameActive = false;
    // Same name as before: the editor is closed and no request is sent.
    if (name == item->wstrName)
        return;
    if (item->bIsFolder)
        mOwnFolderRename = true;
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance()) {
        // The controller is given a separate string, so the name stored in the record below is
        // exactly the one that was checked.
        std::wstring sent = name;
        explorer->doRename(mCategory, item->iID, sent);
    }
    setState();
    saveScroll();
    // The record is updated right away, so the receiver of the signal sees the new name before the
    // reloaded list arrives.
    item->wstrName = name;
    emit signalRowSelect(item, mCategory);
    // The row order and the flag must be in place before the request, because setFileSource reads
    // both when the list arrives.
    saveCurrSort();
    mAfterOwnRename = true;
    getCurrCategoryResource();
}

// Looks for a clash regardless of case, so "Intro" collides with "INTRO", and posts the matching
// box if there is one. The item itself is skipped, which lets the user change only the case of its
// name.
bool FileManagerExplorerFileListWidget::sameName(const std::wstring& name) {
    Info* renaming = recordById(mRenamingId);
    if (!mList || !renaming)
        return false;
    const QString wanted = QString::fromStdWString(name).toUpper();
    for (const Info& other : mList->fileList) {
        if (other.iID == renaming->iID || QString::fromStdWString(other.wstrName).toUpper() != wanted)
            continue;
        MessageDef::Message_ID id;
        // Folders clash with folders, and files with top-level files. A folder and a file may
        // share a name, and files inside folders are not compared; the search then goes on with
        // the next record.
        if (other.bIsFolder && renaming->bIsFolder)
            id = MessageDef::ID_2017;
        else if (!other.bIsFolder && !renaming->bIsFolder && other.iParentID == kTopLevel)
            id = MessageDef::ID_2003;
        else
            continue;
        if (ISubMessageController* m = messages()) {
            listenToMessages(true, &FileManagerExplorerFileListWidget::slotCloseMessage);
            m->postMessage(id, QString::fromStdWString(name));
        }
        return true;
    }
    return false;
}

// Stores the ids in the order the view lists them, for the factory to use after a rename.
void FileManagerExplorerFileListWidget::saveCurrSort() {
    mSavedRowOrder.clear();
    for (const QModelIndex& i : mTreeView->getAllModelIndex())
        if (Info* r = record(i))
            mSavedRowOrder << r->iID;
}

// Lets the user try again after a refused name: the old name without its extension returns to the
// editor, Return is connected again and the keyboard is requested. It does nothing if the editor
// has gone in the meantime.
void FileManagerExplorerFileListWidget::connectSoftKeyboard(Info* item) {
    if (!mEditor || !item)
        return;
    mEditor->setText(baseName(item->wstrName));
    mEditor->setFocus(Qt::OtherFocusReason);
    disconnect(mEditor, &QLineEdit::returnPressed, this, &FileManagerExplorerFileListWidget::slotGetRename);
    connect(mEditor, &QLineEdit::returnPressed, this, &FileManagerExplorerFileListWidget::slotGetRename);
    if (VXInputContextFace* context = VXInputContextFace::current()) {
        QWidget* focus = mEditor->focusWidget() ? mEditor->focusWidget() : mEditor;
        context->setFocusWidget(focus);
        QEvent request(QEvent::RequestSoftwareInputPanel);
        // The input context gets the request first, and the widget only if the context did not
        // take it. sendEvent delivers immediately and does not take ownership, so an event on the
        // stack is fine.
        if (!context->filterEvent(&request))
            QApplication::sendEvent(focus, &request);
    }
}

// Abandons an open edit without submitting it, because the refresh that may follow replaces the
// row under the editor.
void FileManagerExplorerFileListWidget::finishRenameBeforeRefreshTitle() {
    if (mRenameActive && mEditor) {
        closeEditor();
        mRenameActive = false;
    }
}

// Continues a rename or delete after its message box has closed, choosing the step by the box's
// id. It disconnects first, so a box is answered once; steps that post another box connect again.
void FileManagerExplorerFileListWidget::slotCloseMessage(MessageDefine::tagCloseParam param) {
    listenToMessages(false, &FileManagerExplorerFileListWidget::slotCloseMessage);
    const int id = param.messageID;
    const int closeType = param.closeType;
    Info* renaming = recordById(mRenamingId);
    switch (id) {
    case MessageDef::ID_2003:
    case MessageDef::ID_2017:
        connectSoftKeyboard(renaming);
        break;
    case MessageDef::ID_2051:
        // An empty folder name ends the edit and leaves the old name in place, whereas for a file
        // the editor is filled again for another attempt.
        if (renaming && renaming->bIsFolder) {
            if (mEditor) {
                closeEditor();
                mRenameActive = false;
            }
        } else {
            connectSoftKeyboard(renaming);
        }
        break;
    case MessageDef::ID_1001:
    case MessageDef::ID_1009:
        if (closeType == kCloseYes)
            sendDeleteInfo();
        break;
    // Answer to the question whether to cancel a running delete, which is paused meanwhile.
    // Anything but yes shows the bar again and resumes the delete.
    case MessageDef::ID_1010:
        if (closeType == kCloseYes) {
            doCancel();
        } else if (ISubMessageController* m = messages()) {
            m->showBar(true);
            if (ISubExplorerController* explorer = ISubExplorerController::getInstance())
                explorer->deleteResume();
        }
        break;
    // The notice after a cancelled delete has closed. Some items may already be gone, so list and
    // free space are requested anew, and the saved state is applied to the rows present now.
    case MessageDef::ID_0009:
        mRefreshAfterDelete = true;
        saveScroll();
        setState();
        getCurrCategoryResource();
        refreshLocalDiskRemainInfo();
        getState();
        break;
    case MessageDef::ID_0018:
        refreshLocalDiskRemainInfo();
        break;
    default:
        // Not one of this list's boxes: keep waiting for it.
        listenToMessages(true, &FileManagerExplorerFileListWidget::slotCloseMessage);
        break;
    }
}

// ---- delete -------------------------------------------------------------------------------------

void FileManagerExplorerFileListWidget::slotBtnDeletePressed() {
    // A disabled button keeps its look: with nothing to delete it must not turn into an enabled one.
    if (!mDeleteEnabled)
        return;
    mDeleteButton->changeButtonState(BUTTON_STATE_PRESSED);
    mDeleteButton->setStyleSheet(QStringLiteral("QWidget{color:black;}"));
}

void FileManagerExplorerFileListWidget::slotBtnDeleteClick(bool isOutside) {
    // The normal look returns even when the pointer was released outside, since the press had
    // already changed the picture.
    if (mDeleteEnabled)
        mDeleteButton->changeButtonState(BUTTON_STATE_REST);
    if (isOutside)
        return;
    // The ids are collected now and used by sendDeleteInfo after the user agrees, so later changes
    // to the checks do not alter what was confirmed.
    mDeleteIds.clear();
    QString name;
    for (const QModelIndex& i : mTreeView->getAllCheckedItems()) {
        Info* r = record(i);
        // A file being written is never deleted under its recorder, whatever its box shows.
        if (!r || r->iParentID != kTopLevel || mTreeView->getCheckState(i) != Qt::Checked || isRunning(*r))
            continue;
        mDeleteIds << r->iID;
        // Holds the last name found, but is shown only when exactly one item is to be deleted.
        name = QString::fromStdWString(r->wstrName);
    }
    if (mDeleteIds.isEmpty())
        return;
    if (ISubMessageController* m = messages()) {
        listenToMessages(true, &FileManagerExplorerFileListWidget::slotCloseMessage);
        if (mDeleteIds.size() == 1)
            m->postMessage(MessageDef::ID_1001, name);
        else
            m->postMessage(MessageDef::ID_1009);
    }
    LOG_USER_OPERATE(kModule, 200, "%s", "Tap Delete Button");
}

// Starts the confirmed delete. Signals are connected and the progress box is posted before the
// controller is called, so that no early progress notice is missed.
void FileManagerExplorerFileListWidget::sendDeleteInfo() {
    std::vector<int> ids(mDeleteIds.begin(), mDeleteIds.end());
    // Remembers the selected id so finishDelete can tell whether the selection changed during the
    // delete. 0 stands for no selection.
    mSelectedIdAtStart = 0;
    for (auto it = mSelection.constBegin(); it != mSelection.constEnd(); ++it)
        if (it.value()) {
            mSelectedIdAtStart = it.key();
            break;
        }
    ISubExplorerController* explorer = ISubExplorerController::getInstance();
    if (!explorer)
        return;
    using L = FileManagerExplorerFileListWidget;
    // These connections can still exist from an earlier delete; the unique flag keeps one notice
    // from being handled twice.
    connect(explorer, &ISubExplorerController::signalsDeleteNotify, this, &L::slotDeleteNotify,
            Qt::UniqueConnection);
    connect(explorer, &ISubExplorerController::signalsDeleteErrorCallBack, this, &L::slotDeleteErrorCallBack,
            Qt::UniqueConnection);
    if (ISubMessageController* m = messages()) {
        listenToMessages(true, &L::slotMessageDoCancel);
        // A single item gets a progress box without a cancel button, as there is no remainder that
        // cancelling could spare.
        if (ids.size() < 2)
            m->postMessage(MessageDef::ID_0008, kBoxProgressWithoutCancel, QStringLiteral("0"));
        else
            m->postMessage(MessageDef::ID_0008, QStringLiteral("0"));
    }
    explorer->deleteInfo(mCategory, ids.data(), static_cast<int>(ids.size()));
}

// Handles one progress notice: removes the row of the deleted item, then updates the progress box
// or finishes.
void FileManagerExplorerFileListWidget::slotDeleteNotify() {
    ISubExplorerController* explorer = ISubExplorerController::getInstance();
    FileManagerDefine::_tagDeleteNotify* notice = explorer ? explorer->getDeleteNotifyData() : nullptr;
    if (!notice || notice->msgType != 0)
        return;
    for (const QModelIndex& i : mTreeView->getAllCheckedItems()) {
        Info* r = record(i);
        if (!r || mTreeView->getCheckState(i) != Qt::Checked || r->iID != notice->ID)
            continue;
        // The hooks run while the row and its record are still in place, as they are given the
        // name and the folder flag.
        for (const DeletedHook& hook : mDeletedHooks)
            hook(mCategory, r->wstrName, r->bIsFolder);
        // Removing a row makes the remaining indexes in the loop's list outdated, so the loop ends
        // right after it.
        mTreeModel->removeRows(i.row(), 1, i.parent());
        break;
    }
    // The value is a fraction: 0.5 posts "50". Anything within 0.00001 of 1 counts as complete, so
    // a rounding error in the last step cannot leave the box open.
    if (1.0 - notice->percent >= 0.00001) {
        if (ISubMessageController* m = messages())
            m->postMessage(MessageDef::ID_0008, QString::number(static_cast<int>(100 * notice->percent)));
    } else {
        finishDelete();
    }
}

// Closes a completed delete: saves the view state, requests the new list, takes down the progress
// handling and reports success. The state has to be read before the request, while the old rows
// still exist.
void FileManagerExplorerFileListWidget::finishDelete() {
    setState();
    mRefreshAfterDelete = true;
    saveScroll();
    int selectedNow = 0;
    for (auto it = mSelection.constBegin(); it != mSelection.constEnd(); ++it)
        if (it.value()) {
            selectedNow = it.key();
            break;
        }
    // If another row was selected while the delete ran, the selection is dropped and the receiver
    // is told that nothing is selected.
    if (mSelectedIdAtStart != selectedNow) {
        mSelection.clear();
        emit signalRowSelect(nullptr, mCategory);
    }
    getCurrCategoryResource();
    using L = FileManagerExplorerFileListWidget;
    // The cancel slot is removed before the last progress message, so closing that box cannot be
    // taken for a request to cancel.
    listenToMessages(false, &L::slotMessageDoCancel);
    if (ISubMessageController* m = messages())
        m->postMessage(MessageDef::ID_0008, QStringLiteral("200"));
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance())
        disconnect(explorer, &ISubExplorerController::signalsDeleteNotify, this, &L::slotDeleteNotify);
    if (ISubMessageController* m = messages()) {
        // Once this notice is closed, slotCloseMessage asks for the free space again.
        listenToMessages(true, &L::slotCloseMessage);
        m->postMessage(MessageDef::ID_0018);
    }
    setDeleteEnabled(false);
}

// Pauses the delete while the user is asked about cancelling. This slot stays connected, so the
// cancel button works again if the delete is resumed.
void FileManagerExplorerFileListWidget::slotMessageDoCancel(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_0008 || param.closeType != kCloseCancel)
        return;
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance())
        explorer->deletePause();
    if (ISubMessageController* m = messages()) {
        listenToMessages(true, &FileManagerExplorerFileListWidget::slotCloseMessage);
        m->postMessage(MessageDef::ID_1010);
    }
}

void FileManagerExplorerFileListWidget::doCancel() {
    ISubExplorerController* explorer = ISubExplorerController::getInstance();
    if (!explorer)
        return;
    // The cancellation is confirmed by a signal, so the connection comes before the call and the
    // clean-up waits in slotDoCancelOK.
    connect(explorer, &ISubExplorerController::signalsDoCancelOK, this,
            &FileManagerExplorerFileListWidget::slotDoCancelOK, Qt::UniqueConnection);
    explorer->doCancel();
}

// Takes down the progress handling as finishDelete does, but reloads nothing yet: that happens in
// slotCloseMessage when the notice posted here is closed.
void FileManagerExplorerFileListWidget::slotDoCancelOK() {
    using L = FileManagerExplorerFileListWidget;
    listenToMessages(false, &L::slotMessageDoCancel);
    if (ISubMessageController* m = messages())
        m->postMessage(MessageDef::ID_0008, QStringLiteral("200"));
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance()) {
        disconnect(explorer, &ISubExplorerController::signalsDeleteNotify, this, &L::slotDeleteNotify);
        disconnect(explorer, &ISubExplorerController::signalsDoCancelOK, this, &L::slotDoCancelOK);
    }
    if (ISubMessageController* m = messages()) {
        listenToMessages(true, &L::slotCloseMessage);
        m->postMessage(MessageDef::ID_0009);
    }
}

// ---- free space, running files and titler states ------------------------------------------------

void FileManagerExplorerFileListWidget::refreshLocalDiskRemainInfo() {
    if (ISubDiskController* disk = ISubDiskController::getInstance())
        disk->getLocalDiskRemainInfo();
}

// Divides by 1000 to reach MB, then picks the unit, largest first: 500000 shows "500.0MB", 2500000
// shows "2.5GB" and 3000000000 shows "3.0TB". Rounding comes after the choice of unit, so 999960
// shows "1000.0MB".
void FileManagerExplorerFileListWidget::setLocalDiskRemain(FileManagerDefine::_tagLocalDiskParam* record) {
    if (!record)
        return;
    double figure = record->remainDiskSize / 1000.0;
    const char* unit = "MB";
    if (figure >= 1000000.0) {
        figure = figure / 1000.0 / 1000.0;
        unit = "TB";
    } else if (figure >= 1000.0) {
        figure /= 1000.0;
        unit = "GB";
    }
    mRemainLabel->setText(tr("Remain") + QStringLiteral(": ") + QString::number(figure, 'f', 1) +
                          QLatin1String(unit));
    // The bar shows the used share, although the label beside it gives the remaining space. The
    // share is a fraction, so 0.5 sets the bar to 50.
    mRemainBar->setValue(static_cast<int>(100 * record->usedDiskPercent));
}

QString FileManagerExplorerFileListWidget::getSize(int kiloBytes) const {
    return FileManagerExplorerFactory::sizeText(kiloBytes, mCategory);
}

// Running names are kept without an extension, so the record's name is cut the same way before
// comparing. A folder never counts as running.
bool FileManagerExplorerFileListWidget::isRunning(const Info& item) const {
    return !item.bIsFolder && mRunningNames.contains(baseName(item.wstrName));
}

// Common path for a reload that should look unchanged to the user. The flag makes setFileSource
// restore the scroll position and holds back slotRefreshDateAndSize until the list has arrived.
void FileManagerExplorerFileListWidget::reloadPending() {
    mRefreshPending = true;
    saveScroll();
    setState();
    getCurrCategoryResource();
}

void FileManagerExplorerFileListWidget::slotRecordingOrStreamingIsStart(bool isStart, QString fileName) {
    if (isStart) {
        if (!mRunningNames.contains(fileName))
            mRunningNames << fileName;
        // Starting an active timer restarts its interval, so a second start does not create a
        // second tick.
        mRefreshTimer.start(kRefreshMs);
        // In the streaming category the list is not reloaded here; slotStreamingIsStart does that.
        if (mCategory == FileManagerDefine::INFO_TYPE_STREAMING)
            return;
    } else {
        mRunningNames.clear();
        mRecordingId = -1;
        mRefreshTimer.stop();
    }
    reloadPending();
    refreshLocalDiskRemainInfo();
}

void FileManagerExplorerFileListWidget::slotStreamingIsStart() {
    reloadPending();
    refreshLocalDiskRemainInfo();
}

// Marks the rows of running files after a load and notes the id that the timer will follow. If
// several rows match, the last one is followed.
void FileManagerExplorerFileListWidget::setLoadingIcon() {
    if (mRunningNames.isEmpty()) {
        mTreeView->clearRecording();
        return;
    }
    QModelIndexList running;
    for (const QModelIndex& i : mTreeView->getAllModelIndex()) {
        Info* r = record(i);
        if (r && isRunning(*r)) {
            mRecordingId = r->iID;
            running << i;
            mTreeView->setRecording(i, true);
        } else {
            mTreeView->setRecording(i, false);
        }
    }
    // A file being written can be neither renamed nor checked for deletion.
    mTreeView->setItemEditable(running, false);
    mTreeView->setCheckable(running, false);
    refreshRecordingRow();
}

// Reads date and size from the file itself, since the list holds the values from when it was made.
// It needs the three cells of the row and leaves quietly if the record or its cells are missing.
void FileManagerExplorerFileListWidget::refreshRecordingRow() {
    Info* item = recordById(mRecordingId);
    if (!item)
        return;
    const QString path = QString::fromStdWString(item->wstrFilePath);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    _tagFileDateTime date;
    // Starts from the listed size, which is what the cell shows if the call leaves the value
    // alone.
    int size = item->iSize;
    FileInfoFilter::getFileDateAndSize(slash < 0 ? QString() : path.left(slash),
                                       QString::fromStdWString(item->wstrName), date, size);
    const QList<QModelIndex> cells = mTreeModel->indexesByData(item);
    if (cells.size() < 3)
        return;
    // A year of 0 or less means no date was obtained, and the cell keeps its old one.
    if (date.year > 0) {
        const QDateTime when(QDate(date.year, date.month, date.day),
                             QTime(date.hour, date.minute, date.second));
        mTreeView->setItemText(cells[1], when.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        // The raw value is stored next to the text, so the two stay in step; the size cell below
        // is handled likewise.
        mTreeModel->setAttribute(50, when, cells[1]);
    }
    mTreeView->setItemText(cells[2], getSize(size));
    mTreeModel->setAttribute(50, static_cast<double>(size), cells[2]);
}

// Timer tick. It pauses while a reload is awaited, because the rows are about to be replaced, and
// does nothing without a running file.
void FileManagerExplorerFileListWidget::slotRefreshDateAndSize() {
    if (mRefreshAfterDelete || mRefreshPending || mAfterOwnRename || mRunningNames.isEmpty())
        return;
    Info* item = recordById(mRecordingId);
    if (!item)
        return;
    refreshRecordingRow();
    refreshLocalDiskRemainInfo();
    // The selected file's details are announced again so that their receiver can follow its
    // growth.
    if (mSelection.value(item->iID, false))
        emit signalRowSelect(item, mCategory);
}

// Starts a full interval anew, but leaves a stopped timer stopped.
void FileManagerExplorerFileListWidget::resetTimer() {
    if (mRefreshTimer.isActive()) {
        mRefreshTimer.stop();
        mRefreshTimer.start(kRefreshMs);
    }
}

void FileManagerExplorerFileListWidget::updateFileDateInfo() {
    reloadPending();
}

void FileManagerExplorerFileListWidget::slotUpdateProjectNotify() {
    if (mCategory != FileManagerDefine::INFO_TYPE_PROJECT)
        return;
    // Cleared before the request, so the factory for the new list gets no name to disable.
    mDisabledName.clear();
    mRefreshPending = true;
    saveScroll();
    setState();
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance())
        explorer->getProjectResource();
    refreshLocalDiskRemainInfo();
}

// Text after the last slash: "/data/News" gives "News" and a plain "News" stays as it is. The cut
// includes the slash, which the erase then removes, so a path ending in a slash gives an empty
// name.
std::wstring FileManagerExplorerFileListWidget::lastPathComponent(const std::wstring& path) {
    if (path.empty())
        return {};
    const size_t slash = path.rfind(L'/');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash);
    name.erase(std::remove(name.begin(), name.end(), L'/'), name.end());
    return name;
}

// A title folder was opened for editing. Its name is kept so that rows built later are disabled
// too, and the row on screen follows a moment later from the event loop.
void FileManagerExplorerFileListWidget::slotFolderOpenStatusNotify(std::wstring folderName) {
    finishRenameBeforeRefreshTitle();
    if (mCategory != FileManagerDefine::INFO_TYPE_TITLE)
        return;
    mDisabledName = lastPathComponent(folderName);
    QTimer::singleShot(5, this, &FileManagerExplorerFileListWidget::hideTitlerEditingCheckBox);
}

// Locks the folder being edited against checking and renaming. If it was checked, its id is
// remembered so getState can check it again after the folder is closed.
void FileManagerExplorerFileListWidget::hideTitlerEditingCheckBox() {
    const QModelIndexList checked = mTreeView->getAllCheckedItems();
    for (const QModelIndex& i : checked) {
        Info* r = record(i);
        if (r && r->bIsFolder && r->wstrName == mDisabledName) {
            mTitlerOpenCheckedId = r->iID;
            // It was the only checked item, so nothing is left to delete.
            if (checked.size() == 1)
                setDeleteEnabled(false);
            break;
        }
    }
    bool firstFolder = true;
    for (const QModelIndex& i : mTreeView->getAllModelIndex()) {
        Info* r = record(i);
        if (!r || !r->bIsFolder)
            continue;
        // A title refresh is under way and these rows will be replaced. The next factory receives
        // the disabled name itself.
        if (firstFolder && !mStateTracking)
            return;
        firstFolder = false;
        if (r->wstrName == mDisabledName) {
            mTreeView->setCheckable({i}, false);
            mTreeView->setItemEditable({i}, false);
            break;
        }
    }
}

// Reloads the titles and keeps the view state. Tracking is switched off only after setState, which
// would otherwise save nothing, and stays off until setFileSource or clearTableData turns it on.
void FileManagerExplorerFileListWidget::refreshTitleData() {
    ISubExplorerController* explorer = ISubExplorerController::getInstance();
    if (!explorer)
        return;
    mRefreshPending = true;
    saveScroll();
    setState();
    explorer->getTitleResource();
    mStateTracking = false;
    refreshLocalDiskRemainInfo();
}

// Called after refreshTitleData, it finds tracking already off, so its setState leaves the state
// saved there untouched.
void FileManagerExplorerFileListWidget::refreshTitlerTemplate() {
    ISubExplorerController* explorer = ISubExplorerController::getInstance();
    if (!explorer)
        return;
    mRefreshPending = true;
    setState();
    explorer->getTitlerTemplateResource();
    mStateTracking = false;
    refreshLocalDiskRemainInfo();
}

void FileManagerExplorerFileListWidget::slotFolderCloseStatusNotify(std::wstring) {
    finishRenameBeforeRefreshTitle();
    if (mCategory != FileManagerDefine::INFO_TYPE_TITLE)
        return;
    // Must come before the refresh: getState gives the folder its check back only while the
    // disabled name is empty.
    mDisabledName.clear();
    refreshTitleData();
}

void FileManagerExplorerFileListWidget::slotUpdateTitlerOrderNotify() {
    finishRenameBeforeRefreshTitle();
    if (mCategory == FileManagerDefine::INFO_TYPE_TITLE)
        refreshTitleData();
}

void FileManagerExplorerFileListWidget::slotUpdateTitlerStatusNotify() {
    finishRenameBeforeRefreshTitle();
    if (mCategory != FileManagerDefine::INFO_TYPE_TITLE)
        return;
    refreshTitleData();
    refreshTitlerTemplate();
}

void FileManagerExplorerFileListWidget::slotUpdateFolderNameNotify(std::wstring, std::wstring) {
    finishRenameBeforeRefreshTitle();
    if (mCategory != FileManagerDefine::INFO_TYPE_TITLE)
        return;
    // The notice answers a rename made in this list, which has already requested a reload. The
    // flag is used up, so the next folder rename from elsewhere refreshes the list.
    if (mOwnFolderRename) {
        mOwnFolderRename = false;
        return;
    }
    refreshTitleData();
}
