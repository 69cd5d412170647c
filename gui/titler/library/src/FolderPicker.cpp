/*
 * Shows a modal dialog with a two-level tree of folders and their titles, where the user opens one
 * or creates, copies or renames a folder. A click goes to pressedFolder(), which remembers the row
 * and sets the buttons. Creating, copying and renaming share one path: an editor opens in the
 * tree, mEditMode tells the case, renameAction() checks the name and doEdit() changes the disk and
 * the row. Hiding the editor resets that state in slotEditStateEnd(). Renames and deletions from
 * the file manager come in through folderNameChanged() and slotDeleteFolder(), and the chosen path
 * leaves by signal.
 */
#include <titler/FolderPicker.h>

#include <titler/DrawBoundingRectangle.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>
#include <titler/MessageBoxController.h>
#include <titler/SystemInfo.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXStoredImage.h>
#include <vxtoolkit/VXToolTip.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

const QSize FolderPicker::FOLDER_PICKER_SIZE(1088, 742);
const QSize FolderPicker::FOLDER_TREEVIEW_SIZE(802, 570);
const QPoint FolderPicker::STARTPOINT_OF_TOP_HSEPARATOR(9, 59);
const QPoint FolderPicker::STARTPOINT_OF_BOTTOM_HSEPARATOR(9, 645);
const char* const FolderPicker::DISPLAY_FILE_SIZE = "1920 x 1080";
const char* const FolderPicker::COLOR_TRANSPARENT = "background-color:transparent;";

namespace {
const char kModule[] = "Folder Area";
// With no AM/PM mark in the format Qt writes hours as 00 to 23, so two in the afternoon shows as
// 14:00.
const char kDateFormat[] = "yyyy-MM-dd hh:mm";
const char kSkin[] = "TextToolPanel_Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
                     "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:"
                     "Button_48_Disabled_Left:Button_48_Disabled_Center:Button_48_Disabled_Right:"
                     "Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_Rest_Right:"
                     "Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
                     "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:"
                     "Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";
const char kLabelStyle[] = "QLabel { color:rgb(220, 220, 220); font-size:24px;}";

// The skin image does not follow from the enabled flag here, so both are set together. Enabling a
// button by itself would leave it looking disabled.
void setButton(VXPushbutton* b, bool on) {
    b->setEnabled(on);
    b->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
}

std::wstring wide(const QString& s) {
    return s.toStdWString();
}
} // namespace

// ---- the titler's controllers ------------------------------------------------------------------

void FolderPickerContext::renameFolderStart(const QString& path) {
    EditTitlerController::getInstance()->renameFolderStartStatus(path);
}
void FolderPickerContext::folderNameChanged(const QString& oldName, const QString& newName) {
    EditTitlerController::getInstance()->changeTitlerFolderName(oldName, newName);
}
void FolderPickerContext::titlerStatus(FileManagerDefine::_emTITLECHANGE_TYPE type, const QString& path) {
    EditTitlerController::getInstance()->changeTitlerStatus(type, path);
}
bool FolderPickerContext::isCreateNew() {
    return EditContextController::getInstance()->isCreateNew();
}

// ---- construction ------------------------------------------------------------------------------

FolderPicker::FolderPicker(QWidget* parent) : QDialog(parent) {
    // Qt can carry these types through queued connections only once they are registered.
    qRegisterMetaType<MessageDefine::tagCloseParam>();
    qRegisterMetaType<FileManagerDefine::_tagChangeFolderNameParam>();
    qRegisterMetaType<std::wstring>();
    // Equal minimum and maximum sizes fix the dialog's size, which the separator positions and the
    // layout spacings count on.
    setMinimumSize(FOLDER_PICKER_SIZE);
    setMaximumSize(FOLDER_PICKER_SIZE);
    setWindowTitle(QStringLiteral("Folder"));
    setObjectName(QStringLiteral("FolderPickerWindow"));
    setStyleSheet(QStringLiteral("QDialog#FolderPickerWindow {font-size:24px; background:rgb(50, 50, 50);}"));
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);

    mRoot = mController.getTitlerRootFolder();
    mFont.setFamily(QStringLiteral("KDT"));
    mFont.setPixelSize(24);
    mDefaultNewName = tr("Untitled");

    mSorter = new VXTreeModelDefaultSortHelper(nullptr);
    mModel = new VXTreeModel(this);
    mModel->setSortHelper(mSorter);
    mModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    // makeFactory() copies mFont into the factory and attaches it to mModel, so the font and the
    // model have to be ready by now.
    makeFactory();
    mModel->setColumnCount(2);

    mTreeView = new VXTreeView(this);
    mTreeView->setLastVerticalSeparatorVisiable(false);
    mTreeView->setModel(mModel);
    mTreeView->setSortingEnabled(true);
    mTreeView->setExpandsOnDoubleClick(false);
    mTreeView->setIndentation(30);
    mTreeView->setFixedSize(FOLDER_TREEVIEW_SIZE);
    mTreeView->setColumnCount(2);
    mTreeView->setColumnWidth(0, 395);
    mTreeView->setColumnWidth(1, 368);
    mTreeView->setEditorEventType(VXTreeView::EditorEvent_Click);
    mTreeView->setCheckBoxVisible(false);
    mTreeView->setHeaderHeight(52);
    mTreeView->setItemsDefaultHeight(64);
    // Qt delivers input to the widget under the pointer, which is usually a viewport and not the
    // view itself. Filtering the view, header, both viewports and the scroll bar lets
    // eventFilter() see a press on each of these parts while a name is being edited.
    for (QObject* o :
         std::initializer_list<QObject*>{mTreeView, mTreeView->header(), mTreeView->header()->viewport(),
                                         mTreeView->viewport(), mTreeView->verticalScrollBar()})
        o->installEventFilter(this);
    mTreeView->setFocusPolicy(Qt::NoFocus);
    mTreeView->setHeaderTextColor(QColor(178, 178, 178), 0);
    mTreeView->setHeaderTextColor(QColor(178, 178, 178), 1);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_CheckBoxLeft, 13);
    mTreeView->setDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent, 103);
    VXToolTip::s_mainWindow = this;

    // Opening or closing a branch counts as selecting it, so the buttons and mRemembered follow
    // these signals just as they follow a click.
    connect(mTreeView, &QTreeView::collapsed, this, &FolderPicker::pressedFolder);
    connect(mTreeView, &QTreeView::expanded, this, &FolderPicker::pressedFolder);
    connect(mTreeView, &QAbstractItemView::clicked, this, &FolderPicker::pressedFolder);
    connect(mTreeView, &VXTreeView::editorEvent, this, &FolderPicker::startEditing);
    connect(mTreeView, &VXTreeView::signalCurrentChangedByVidod, this,
            &FolderPicker::slotCurrentChangedByVidod);
    connect(MessageBoxController::getInstance(), &MessageBoxController::signalCloseMessage, this,
            &FolderPicker::reCallcallSoftKeyBoard);
    connect(EditTitlerController::getInstance(), &EditTitlerController::folderNameChangeFromFileManager, this,
            &FolderPicker::folderNameChanged);
    connect(EditTitlerController::getInstance(), &EditTitlerController::folderDeleteFromFileManager, this,
            &FolderPicker::slotDeleteFolder);

    // The title's small picture on the checker board.
    mScene = new QGraphicsScene(this);
    mThumbView = new QGraphicsView(mScene, this);
    mThumbView->setFixedSize(LEFT_WIDTH, WIDGET_HEIGHT);
    mThumbView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mThumbView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mThumbView->setFrameShape(QFrame::NoFrame);
    mThumbView->setStyleSheet(QString::fromLatin1(COLOR_TRANSPARENT));
    updateThumbnailArea(QStringLiteral(":/ToolBarbg_bluegrid"));
    mThumbView->hide();

    mTitle = new QLabel(this);
    mTitle->setFixedSize(226, 30);
    mTitle->setStyleSheet(kLabelStyle);
    mInfo = new QLabel(this);
    mInfo->setStyleSheet(kLabelStyle);
    mDuplicate = makeButton();
    mNewFolder = makeButton();
    mOpen = makeButton();
    mCancel = makeButton();
    connect(mDuplicate, &QPushButton::clicked, this, &FolderPicker::duplicateFolder);
    connect(mNewFolder, &QPushButton::clicked, this, &FolderPicker::createFolder);
    connect(mOpen, &QPushButton::clicked, this, &FolderPicker::openFolder);
    connect(mCancel, &QPushButton::clicked, this, &FolderPicker::cancelFolder);

    // The fixed spacings fit the painted separators. The title row ends at 24 + 30 = 54, above the
    // line at 59, and the middle part starts at 54 + 15 = 69. The buttons begin at 742 - 29 - 48 =
    // 665, below the line at 645.
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addSpacing(24);
    auto* titleRow = new QHBoxLayout;
    titleRow->addSpacing(20);
    titleRow->addWidget(mTitle);
    titleRow->addStretch();
    top->addLayout(titleRow);
    top->addSpacing(15);
    auto* middle = new QHBoxLayout;
    middle->addSpacing(18);
    middle->addWidget(mTreeView, 133);
    middle->addSpacing(10);
    auto* side = new QVBoxLayout;
    side->addSpacing(192);
    side->addWidget(mThumbView);
    side->addWidget(mInfo);
    side->addStretch();
    middle->addLayout(side);
    middle->addStretch();
    top->addLayout(middle);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(19);
    buttons->addWidget(mDuplicate);
    buttons->addSpacing(10);
    buttons->addWidget(mNewFolder);
    buttons->addStretch();
    buttons->addWidget(mOpen);
    buttons->addSpacing(10);
    buttons->addWidget(mCancel);
    buttons->addSpacing(22);
    top->addLayout(buttons);
    top->addSpacing(29);

    // Needs the tree, the title label and the four buttons to exist, since it writes to each of
    // them. The state set next is the one for no selection.
    translateText();
    ChangeButtonState(FOLDER_BUTTON_STATE_4);
}

FolderPicker::~FolderPicker() {
    // An editor still open is hidden while the widgets go; by then this picker is no longer whole.
    if (mEditor)
        disconnect(mEditor, nullptr, this, nullptr);
    mEditor = nullptr;
    // The pointer is static and a later picker may have put itself there, so it is cleared only
    // while it still names this one.
    if (VXToolTip::s_mainWindow == this)
        VXToolTip::s_mainWindow = nullptr;
    // The model is a child of the dialog and outlives this destructor body, so it has to let go of
    // the factory before the factory is deleted.
    mModel->setFactory(nullptr);
    delete mFactory;
    mFactory = nullptr;
    delete mSorter;
}

// Makes one of the four bottom buttons, whose images are switched by hand on press and release.
// NoFocus keeps a tap from taking the focus away from an open name editor.
VXPushbutton* FolderPicker::makeButton() {
    auto* b = new VXPushbutton(QString::fromLatin1(kSkin), this);
    b->setFixedSize(160, 48);
    b->setStyleSheet(QStringLiteral("font-size:24px"));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::pressed, this, [b] { b->changeButtonState(BUTTON_STATE_PRESSED); });
    // A button disabled while it was held down keeps its disabled image instead of going back to
    // the rest image.
    connect(b, &QPushButton::released, this, [b] {
        if (b->isEnabled())
            b->changeButtonState(BUTTON_STATE_REST);
    });
    return b;
}

// Replaces the factory that supplies the tree's data and its name editors. Column 0 is typed as a
// name and column 1 as a date and time. Used by the constructor and by each updateTreeView().
void FolderPicker::makeFactory() {
    auto* factory = new FolderPickerFactory;
    factory->setColumnDataType(0, VXModelDataFactory::VXDataType_Name);
    factory->setColumnDataType(1, VXModelDataFactory::VXDataType_DateTime);
    factory->setMinColumnCount(2);
    factory->setSystemFont(mFont);
    factory->setInputFont(mFont);
    connect(factory, &FolderPickerFactory::signalCreateEditor, this, &FolderPicker::slotCreateEditor);
    // The model receives the new factory before the old one is deleted, so it does not hold a dead
    // pointer in between. On the first call mFactory must be null.
    mModel->setFactory(factory);
    delete mFactory;
    mFactory = factory;
}

// The picker does not delete the context, so it has to outlive its use here. Passing null brings
// back the default one.
void FolderPicker::setContextForTest(FolderPickerContext* context) {
    mContext = context;
}

// Rename and status reports and the create-new query go through this, so a replaced context
// receives them instead of the controllers.
FolderPickerContext* FolderPicker::context() {
    return mContext ? mContext : &mDefaultContext;
}

// The root is kept once known and asked for again only while it is empty. Methods that build a
// path call this first, as a missing root would leave the path starting with a slash.
void FolderPicker::regetRootPath() {
    if (mRoot.isEmpty())
        mRoot = mController.getTitlerRootFolder();
}

void FolderPicker::translateText() {
    // The proposed folder name is translated as well, so folders created after a language change
    // start with the new word.
    mDefaultNewName = tr("Untitled");
    mTreeView->setHeaderText(0, tr("Name"));
    mTreeView->setHeaderText(1, tr("Date"));
    mTitle->setText(tr("Folder"));
    mDuplicate->setText(tr("Duplicate"));
    mNewFolder->setText(tr("New Folder"));
    mOpen->setText(tr("Open"));
    mCancel->setText(tr("Cancel"));
}

// Takes over the family and style of the given font but forces 24 pixels, which suits the fixed
// row heights. The tree has two levels, so two nested loops reach each row; one folder with three
// titles gives (1 + 3) * 2 = 8 cells.
void FolderPicker::setSystemLanFont(QFont font) {
    font.setPixelSize(24);
    mFont = font;
    mFactory->setInputFont(mFont);
    // Every row, folder or title, in its name and its date cell.
    QModelIndexList cells;
    for (int r = 0; r < mModel->rowCount(); ++r) {
        const QModelIndex row = mModel->index(r, 0, QModelIndex());
        cells << row << row.sibling(r, 1);
        for (int c = 0; c < mModel->rowCount(row); ++c) {
            const QModelIndex title = mModel->index(c, 0, row);
            cells << title << title.sibling(c, 1);
        }
    }
    mTreeView->setItemsTextFont(cells, mFont);
    mTreeView->viewport()->update();
}

// ---- the tree ----------------------------------------------------------------------------------

QModelIndex FolderPicker::column0(const QModelIndex& index) const {
    // A click can land on the date column, while names, file data and child rows are looked up
    // through column 0. Callers convert first so that both cells of a row lead to the same item.
    return index.column() == 0 ? index : index.sibling(index.row(), 0);
}

QString FolderPicker::text(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString();
}

// Attribute 35 marks a folder and is read from column 0, so a date cell answers for its row. An
// invalid index is not a folder.
bool FolderPicker::isFolderRow(const QModelIndex& index) const {
    return index.isValid() && mModel->getAttribute(35, column0(index)).toBool();
}

// The flag applies to the name cell alone; the date cell is locked in either case.
void FolderPicker::setEditable(const QModelIndex& row0, bool name) {
    mTreeView->setItemEditable({row0}, name);
    mTreeView->setItemEditable({row0.sibling(row0.row(), 1)}, false);
}

// Brings the tree up to date before the picker is shown again: a new factory, sorting by name, and
// the last opened folder selected if it is still there. Without such a folder nothing is selected
// and the buttons fall back to state 4.
void FolderPicker::updateTreeView() {
    makeFactory();
    mModel->setColumnCount(2);
    mTreeView->sortByColumn(0, Qt::AscendingOrder);
    regetRootPath();
    // Read from disk so that a folder deleted meanwhile is not selected again because of a
    // remembered name.
    const QStringList names = QDir(mRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QModelIndex current;
    if (!mOpenedFolder.isEmpty() && names.contains(mOpenedFolder)) {
        for (int r = 0; r < mModel->rowCount(); ++r)
            if (text(mModel->index(r, 0, QModelIndex())) == mOpenedFolder)
                current = mModel->index(r, 0, QModelIndex());
    }
    mTreeView->setCurrentIndex(current);
    ChangeButtonState(current.isValid() ? FOLDER_BUTTON_STATE_0 : FOLDER_BUTTON_STATE_4);
    if (current.isValid())
        mTreeView->scrollTo(current);
    hideThumbnail();
    mRemembered = current;
    // Passing the stored name back in looks redundant but locks the row of that folder again after
    // the tree has changed.
    setCurrentFolderName(mCurrentTitlerFolder);
    mTreeView->viewport()->update();
}

// Finds a top-level row by name, ignoring case, and deliberately passes over the current row, so
// that a row being edited does not clash with itself. Callers for whom the current row matters
// have to check it themselves. An empty name or no match gives an invalid index.
QModelIndex FolderPicker::getFolderIndex(const QString& name) {
    QModelIndex found;
    if (name.isEmpty())
        return found;
    const QModelIndex current = column0(mTreeView->currentIndex());
    for (int r = 0; r < mModel->rowCount(); ++r) {
        const QModelIndex row = mModel->index(r, 0, QModelIndex());
        if (row != current && text(row).toUpper() == name.toUpper())
            found = row;
    }
    return found;
}

// Tells whether a name must be refused. An empty name counts as taken, so it does not get as far
// as doEdit().
bool FolderPicker::checkFolderNameIsExist(const QString& name) {
    if (name.isEmpty())
        return true;
    // A rename may keep its own name or change just its case: "News" to "news" passes here, and
    // doEdit() then renames it on disk.
    if (mEditMode == 1 && name.toUpper() == mNameBeforeEdit.toUpper())
        return false;
    return getFolderIndex(name).isValid();
}

// Locks the name of the titler's current folder against editing and frees the one locked before.
// In the loop the old name is unlocked before the new one is locked, so giving the same name twice
// leaves the row locked. An empty name only unlocks.
void FolderPicker::setCurrentFolderName(const QString& name) {
    if (!name.isEmpty()) {
        for (int r = 0; r < mModel->rowCount(); ++r) {
            const QModelIndex row = mModel->index(r, 0, QModelIndex());
            const QString t = text(row).toUpper();
            if (!mCurrentTitlerFolder.isEmpty() && t == mCurrentTitlerFolder.toUpper())
                setEditable(row, true);
            if (t == name.toUpper()) {
                mTreeView->setItemEditable({row}, false);
                mTreeView->setItemEditable({row.sibling(r, 1)}, false);
            }
        }
    } else if (!mCurrentTitlerFolder.isEmpty()) {
        // getFolderIndex() leaves out the current row, so that row is compared first; otherwise a
        // selected folder would stay locked.
        const QModelIndex current = column0(mTreeView->currentIndex());
        const QModelIndex row = current.isValid() && !current.parent().isValid() &&
                                        text(current).toUpper() == mCurrentTitlerFolder.toUpper()
                                    ? current
                                    : getFolderIndex(mCurrentTitlerFolder);
        if (row.isValid())
            setEditable(row, true);
    }
    mCurrentTitlerFolder = name;
}

// The four flags stand for Duplicate, New Folder, Open and Cancel, in that order. State 0 and
// values without a case of their own turn all four on. State 1 serves a selected title, which can
// be opened but not duplicated, and state 4 an empty selection, which leaves New Folder and
// Cancel.
void FolderPicker::ChangeButtonState(int state) {
    bool on[4];
    switch (state) {
    case FOLDER_BUTTON_STATE_1:
        on[0] = false, on[1] = true, on[2] = true, on[3] = true;
        break;
    case FOLDER_BUTTON_STATE_2:
        on[0] = false, on[1] = false, on[2] = true, on[3] = true;
        break;
    case FOLDER_BUTTON_STATE_3:
        on[0] = on[1] = on[2] = on[3] = false;
        break;
    case FOLDER_BUTTON_STATE_4:
        on[0] = false, on[1] = true, on[2] = false, on[3] = true;
        break;
    default:
        on[0] = on[1] = on[2] = on[3] = true;
    }
    mButtonState = state;
    setButton(mDuplicate, on[0]);
    setButton(mNewFolder, on[1]);
    setButton(mOpen, on[2]);
    setButton(mCancel, on[3]);
}

void FolderPicker::setCancelButtonEnabled(bool on) {
    setButton(mCancel, on);
}
void FolderPicker::setCreateFolderButtonEnabled(bool on) {
    setButton(mNewFolder, on);
}
void FolderPicker::setDuplicateButtonEnabled(bool on) {
    setButton(mDuplicate, on);
}

void FolderPicker::hideThumbnail() {
    mThumbView->hide();
    mInfo->clear();
}

void FolderPicker::updateThumbnailArea(const QString& path) {
    // scale() multiplies into the present transform, so without this reset each new picture would
    // be scaled on top of the last one.
    mThumbView->resetTransform();
    mScene->clear();
    const QPixmap pixmap = QPixmap::fromImage(vxtoolkit::storedImage(path));
    mScene->addPixmap(pixmap);
    mScene->setSceneRect(0, 0, std::max(1, pixmap.width()), std::max(1, pixmap.height()));
    // A picture that failed to load has size 0, and the 1 used instead avoids a division by zero.
    // Width and height are scaled separately, so the picture fills the view whatever its shape:
    // one twice as wide as the view gets a horizontal factor of 0.5.
    const double w = pixmap.width() > 0 ? pixmap.width() : 1;
    const double h = pixmap.height() > 0 ? pixmap.height() : 1;
    mThumbView->scale(LEFT_WIDTH / w, WIDGET_HEIGHT / h);
}

// Reacts to a selected row. Folders allow all the buttons and hide the picture; titles turn off
// Duplicate and show their thumbnail. The index is remembered even when invalid, which makes
// duplicateFolder() do nothing.
void FolderPicker::pressedFolder(QModelIndex index) {
    LOG_USER_OPERATE(kModule, 200, "Select Folder or File");
    mRemembered = index;
    if (!index.isValid())
        return;
    if (isFolderRow(index)) {
        ChangeButtonState(FOLDER_BUTTON_STATE_0);
        hideThumbnail();
        return;
    }
    ChangeButtonState(FOLDER_BUTTON_STATE_1);
    mTreeView->setItemEditable({index}, false);
    const QModelIndex title = column0(index);
    // The cast relies on title rows carrying a QFileInfo as their index data, the type doEdit()
    // stores there. When none is set the path stays empty.
    auto* info = static_cast<QFileInfo*>(mModel->getIndexData(title));
    regetRootPath();
    const QString path = info ? mRoot + "/" + text(title.parent()) + "/" + info->fileName() : QString();
    updateThumbnailArea(mController.getThumbnailPath(path));
    mInfo->setText(QString::fromLatin1(DISPLAY_FILE_SIZE));
    mThumbView->setStyleSheet(QStringLiteral("border:0px;background:url(:/checker);"));
    mThumbView->show();
}

// Acts only when the selection has gone; a valid row is left to pressedFolder().
void FolderPicker::slotCurrentChangedByVidod(QModelIndex index) {
    if (index.isValid())
        return;
    ChangeButtonState(FOLDER_BUTTON_STATE_4);
    hideThumbnail();
}

// ---- names -------------------------------------------------------------------------------------

QString FolderPicker::editorObjectName() const {
    return QStringLiteral("2#") + tr("Folder Name") + QStringLiteral("#0#2");
}

// Runs when the factory reports a new editor. From here until slotEditStateEnd() mEditor points to
// it, and its signals drive the checks, the hints and the commit.
void FolderPicker::slotCreateEditor(FolderEditor* editor) {
    mEditor = editor;
    connect(editor, &FolderEditor::signalInvalidInput, this, &FolderPicker::slotInvalidInput);
    connect(editor, &FolderEditor::signalLongInput, this, &FolderPicker::slotLongInput);
    connect(editor, &FolderEditor::signalValidInput, this, &FolderPicker::slotValidInput);
    connect(editor, &QLineEdit::textChanged, this, &FolderPicker::slotTextChanged);
    connect(editor, &FolderEditor::signalPressedClose, this, &FolderPicker::slotPressedClose);
    connect(editor, &FolderEditor::signalPressedEnter, this, &FolderPicker::slotPressedEnter);
    connect(editor, &FolderEditor::signalEditStateEnd, this, &FolderPicker::slotEditStateEnd);
}

// Offers the request to the input context first and sends it on to the widget only if the context
// did not take it. The focus widget is set beforehand: the open editor, else the tree's focus
// widget, else the tree itself.
void FolderPicker::requestKeyboard() {
    VXInputContext* context = VXInputContext::instance();
    QWidget* focus = mEditor ? static_cast<QWidget*>(mEditor) : mTreeView->focusWidget();
    if (!focus)
        focus = mTreeView;
    context->setFocusWidget(focus);
    QEvent request(QEvent::RequestSoftwareInputPanel);
    if (!context->filterEvent(&request))
        QApplication::sendEvent(focus, &request);
}

// Brings the keyboard up for the row being edited, scrolling that row into view first.
void FolderPicker::callSoftKeyBoard() {
    if (mEditor)
        mEditor->setObjectName(editorObjectName());
    mTreeView->scrollTo(mTreeView->currentIndex());
    requestKeyboard();
}

void FolderPicker::showSoftKeyboard() {
    SubCommonDefine::_tagSoftKeyBoardInitData data;
    data.iInputMode = 2;
    data.wstrTitle = L"NONE";
    data.iKeyboardMode = 2;
    data.iReserved = 300;
    data.wstrText.clear();
    data.iCursorPos = 0;
    data.iSelectionStart = 0;
    data.iSelectionEnd = 0;
    data.iSelectionMode = 0;
    data.wstrLimitCondition.clear();
    data.iMaxLength = 300;
    VXInputContext::instance()->showSoftKeyBoardWindow(data);
}

void FolderPicker::slotCloseSoftwareKeyBoardForFileManager() {
    VXInputContext::instance()->dummyCloseSoftKeyBoardWindow();
}

// The refused text does not enter the editor, so no textChanged follows and mInputAccepted stays
// false until a later change is accepted. Meanwhile slotPressedEnter() ignores Enter.
void FolderPicker::slotLongInput() {
    mInputAccepted = false;
    VXInputContext::instance()->showLimitInfo(QString(), tr("You can only enter up to 20 characters."), 4002);
}

void FolderPicker::slotInvalidInput() {
    mInputAccepted = false;
    VXInputContext::instance()->showLimitInfo(
        QString(), tr("The following characters cannot be entered.\n\\ / : , ; * ? \" < > | [ ] = ."), 4001);
}

// Takes the limit hint away but leaves mInputAccepted alone; that is set by an actual change of
// the text.
void FolderPicker::slotValidInput() {
    VXInputContext::instance()->showLimitInfo(QString(), QString(), 0);
}

void FolderPicker::slotTextChanged(QString) {
    mInputAccepted = true;
}

void FolderPicker::slotPressedEnter() {
    if (mInputAccepted)
        renameAction();
}

// Closing the keyboard commits the name as Enter does. After refused input the keyboard is asked
// for again instead, so the user can correct the name.
void FolderPicker::slotPressedClose() {
    if (mInputAccepted)
        renameAction();
    else
        callSoftKeyBoard();
}

// Reached through the editor's hideEvent(), so it cleans up however the editor was closed.
// Afterwards mEditor is null and mEditMode 0, which is why code that has just closed the editor
// must check the pointer again.
void FolderPicker::slotEditStateEnd() {
    if (mFactory)
        mFactory->slotReleaseEditor();
    mEditor = nullptr;
    mEditing = false;
    mEditMode = 0;
    VXInputContext::instance()->closeSoftKeyBoardWindow();
}

// Starts a rename, and only for the name cell of a top-level folder whose attribute 34 allows
// editing. Titles, dates and the locked current folder are turned away.
void FolderPicker::startEditing(QModelIndex index) {
    if (index.column() != 0 || !isFolderRow(index) || index.parent().isValid() ||
        !mModel->getAttribute(34, index).toBool())
        return;
    mTreeView->scrollTo(index);
    mEditing = true;
    mEditMode = 1;
    // Besides selecting the row, this makes getFolderIndex() skip it when the new name is compared
    // with the others.
    mTreeView->setCurrentIndex(index);
    mNameBeforeEdit = text(index);
    regetRootPath();
    context()->renameFolderStart(mRoot + "/" + mNameBeforeEdit);
    mRenameReportName = mNameBeforeEdit;
    if (mEditor)
        mEditor->setObjectName(editorObjectName());
    requestKeyboard();
}

// Commits the name in the editor. True means the name is taken and the editor stays open, so
// callers must stop what they were about to do. False means they may go on, also when no editor
// was open.
bool FolderPicker::renameAction() {
    if (!mEditor)
        return false;
    QString name = mEditor->text();
    if (name.isEmpty()) {
        // An emptied name falls back to the text before the last edit, else to the name it started with.
        mEditor->undo();
        if (mEditor->text().isEmpty())
            mEditor->setText(mNameBeforeEdit);
        name = mEditor->text();
    }
    if (checkFolderNameIsExist(name)) {
        mEditor->undo();
        VXInputContext::instance()->closeSoftKeyBoardWindow();
        // Holds back moves and releases on the tree while the message is up.
        // reCallcallSoftKeyBoard() lifts the lock when the message closes during an edit.
        mTouchLock = true;
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_2017, name);
        return true;
    }
    doEdit(name);
    // A failed copy makes doEdit() close the editor itself, and the hiding editor clears mEditor,
    // so the pointer has to be tested again here.
    if (mEditor)
        mTreeView->closeEditorState(mEditor, QAbstractItemDelegate::NoHint);
    return false;
}

// Resumes the edit after the message about a taken name. Other messages are ignored, and so is
// this one when no edit is open any more.
void FolderPicker::reCallcallSoftKeyBoard(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_2017 || !mEditing || !mEditor)
        return;
    mEditor->setFocus();
    mTouchLock = false;
    callSoftKeyBoard();
}

// Fills a freshly inserted row so that it looks and behaves like a folder before one exists on
// disk. The date cell gets the time twice, as formatted text under key 0 and as a QDateTime under
// key 50.
void FolderPicker::setDefauleItemAttribute(const QModelIndex& index, const QString& name) {
    const QModelIndex date = index.sibling(index.row(), 1);
    const QDateTime now = QDateTime::currentDateTime();
    for (int key : {0, 1, 2, 6, 7, 34, 50})
        mModel->setAttributeMaxKey(key, 1, index);
    mModel->setAttribute(0, name, index);
    mModel->setAttribute(2, name, index);
    mModel->setAttribute(0, now.toString(kDateFormat), date);
    mModel->setAttribute(50, now, date);
    // isFolderRow() reads key 35 and startEditing() tests key 34, so without these two the new row
    // would neither count as a folder nor accept a rename.
    mModel->setAttribute(35, true, index);
    mModel->setAttribute(34, true, index);
    mModel->setAttribute(34, false, date);
    QIcon icon(QStringLiteral(":/FolderPicker/Picker_Icon_Enabel"));
    mModel->setAttribute(1, icon, index);
    mModel->setAttribute(7, int(Qt::AlignLeft | Qt::AlignVCenter), index);
    mModel->setAttribute(6, mFont, index);
    mModel->setAttribute(6, mFont, date);
}

// Ties the row to its file data and makes the name editable. With no data the row stays as it was.
void FolderPicker::setAttributeAtDoEdit(QFileInfo* info, const QModelIndex& index) {
    if (!info || !index.isValid())
        return;
    mModel->setIndexData(info, index);
    setEditable(column0(index), true);
}

// Reports the folder by its full path, and only when the disk operation succeeded. The caller must
// have made sure of mRoot.
void FolderPicker::canSendSignal(const QString& name, bool done) {
    if (done)
        context()->titlerStatus(FileManagerDefine::TITLECHANGE_FOLDER, mRoot + "/" + name);
}

// Carries out the edit that mEditMode names: 1 renames, 2 creates, 3 copies. It works on the
// current row, so the selection must not move between the start of the edit and this call. An
// empty name or no current row changes nothing.
void FolderPicker::doEdit(const QString& name) {
    const QModelIndex current = column0(mTreeView->currentIndex());
    if (name.isEmpty() || !current.isValid())
        return;
    regetRootPath();
    switch (mEditMode) {
    case 1: {
        // An unchanged name skips the disk and sends no report. If the rename on disk fails, the
        // row gets the data of its old name again.
        const bool same = name == mNameBeforeEdit;
        const bool renamed = !same && QDir(mRoot).rename(mNameBeforeEdit, name);
        setAttributeAtDoEdit(mFactory->getNewFolderInfo(renamed ? name : mNameBeforeEdit), current);
        if (renamed)
            context()->folderNameChanged(mNameBeforeEdit, name);
        break;
    }
    case 2: {
        const QString path = mRoot + "/" + name;
        // The earlier name check compares tree rows only. This one asks the disk, where a file or
        // folder missing from the tree may already hold the name.
        const bool made = !QFileInfo::exists(path) && SystemInfo::getInstance()->createFolders(wide(path));
        setAttributeAtDoEdit(mFactory->getNewFolderInfo(name), current);
        canSendSignal(name, made);
        break;
    }
    case 3: {
        const bool made = mController.duplicateFolder(mDuplicateSource, mRoot + "/" + name);
        if (!made) {
            // Nothing of the copy is left on disk: neither is its row, and the user is told.
            mTreeView->closeEditorState(mEditor, QAbstractItemDelegate::NoHint);
            // Comes after the editor is closed, as the editor belongs to the row that goes away.
            // Selection and mRemembered are cleared next, so later button presses do not act on
            // the removed row.
            mModel->removeRows(current.row(), 1, QModelIndex());
            mTreeView->setCurrentIndex(QModelIndex());
            mRemembered = QModelIndex();
            ChangeButtonState(FOLDER_BUTTON_STATE_4);
            MessageBoxController::getInstance()->postMessage(MessageDef::ID_3016);
            break;
        }
        setAttributeAtDoEdit(mFactory->getNewFolderInfo(name), current);
        // The copy's title rows were inserted empty by duplicateFolder() and get their file data
        // here. Rows count from 0 and getChildInfo() is asked from 1, so row 0 takes child 1 and
        // row 1 takes child 2.
        for (int r = 0; r < mModel->rowCount(current); ++r) {
            const QModelIndex child = mModel->index(r, 0, current);
            if (QFileInfo* info = mFactory->getChildInfo(name, r + 1))
                mModel->setIndexData(info, child);
            mTreeView->setItemEditable({child}, false);
        }
        canSendSignal(name, true);
        break;
    }
    default:
        break;
    }
    mTreeView->viewport()->update();
}

// ---- the buttons -------------------------------------------------------------------------------

void FolderPicker::createFolder() {
    LOG_USER_OPERATE(kModule, 200, "Tap New Folder Button");
    // An open edit is settled first. If its name is taken, the button press ends here and the user
    // stays in that edit.
    if (mEditing && renameAction())
        return;
    regetRootPath();
    if (checkDiskSpaceIsFull(mRoot, false)) {
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_3012, tr("folder"));
        return;
    }
    // The row count before the insert is the index of the new last row: with four folders the new
    // one is row 4. Nothing is written to disk yet; doEdit() creates the folder once the name is
    // committed.
    const int row = mModel->rowCount();
    mTreeView->insertRows(row, 1, QModelIndex());
    const QModelIndex index = mModel->index(row, 0, QModelIndex());
    setDefauleItemAttribute(index, mDefaultNewName);
    mTreeView->setCurrentIndex(index);
    mRemembered = index;
    // Opening the editor leads to slotCreateEditor(), which sets mEditor. The keyboard call and
    // selectAll() below depend on that, so they come later.
    mTreeView->edit(index);
    mEditing = true;
    mNameBeforeEdit = mDefaultNewName;
    mEditMode = 2;
    callSoftKeyBoard();
    if (mEditor)
        mEditor->selectAll();
    ChangeButtonState(FOLDER_BUTTON_STATE_0);
}

// Starts a copy of the remembered folder by adding a row with as many empty title rows as the
// source has. The copying itself waits for doEdit(), which takes the path kept in
// mDuplicateSource.
void FolderPicker::duplicateFolder() {
    LOG_USER_OPERATE(kModule, 200, "Tap Duplicate Button");
    if (mEditing && renameAction())
        return;
    // Read after the open edit is settled, so a folder just renamed is copied under its new name.
    // A title or an empty selection ends the call.
    const QModelIndex source = column0(mRemembered);
    if (!source.isValid() || !isFolderRow(source))
        return;
    regetRootPath();
    const QString sourceName = text(source);
    mDuplicateSource = mRoot + "/" + sourceName;
    if (checkDiskSpaceIsFull(mDuplicateSource, true)) {
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_3016);
        return;
    }
    const int titles = mModel->rowCount(source);
    const int row = mModel->rowCount();
    mTreeView->insertRows(row, 1, QModelIndex());
    const QModelIndex index = mModel->index(row, 0, QModelIndex());
    // The copy starts with its source's name. Mode 3 has no exception for that name, so committing
    // it unchanged meets the source row and brings up the message about a taken name.
    setDefauleItemAttribute(index, sourceName);
    if (titles > 0)
        mModel->insertRows(0, titles, index);
    mTreeView->setCurrentIndex(index);
    mRemembered = index;
    mTreeView->edit(index);
    mEditing = true;
    mNameBeforeEdit = sourceName;
    mEditMode = 3;
    callSoftKeyBoard();
    if (mEditor)
        mEditor->selectAll();
    ChangeButtonState(FOLDER_BUTTON_STATE_0);
}

// Tells whether the free space falls short of a fixed reserve, plus the folder's own size when a
// copy is planned. The -1 makes an exact fit count as enough: with a reserve of 100 and a folder
// of 50, 149 free is full and 150 is not.
bool FolderPicker::checkDiskSpaceIsFull(const QString& path, bool withFolderSize) {
    SystemInfo* system = SystemInfo::getInstance();
    const long folder = withFolderSize ? system->getFolderSize(wide(path)) : 0;
    const long free = system->getDiskRemainSize(wide(path));
    return free <= folder + LIMIT_REMAIN * KB_MILLION - 1;
}

// Decides whether the selection may be opened, with a title standing for its folder. A folder that
// has titles passes without a disk check unless a new title is being made; otherwise space must be
// left, or a message is posted. No selection gives false, which ends openFolder().
bool FolderPicker::checkCanShowTemplate(QModelIndex index) {
    if (!index.isValid())
        return false;
    QModelIndex folder = column0(index);
    if (folder.parent().isValid())
        folder = folder.parent();
    regetRootPath();
    if (mModel->rowCount(folder) > 0 && !context()->isCreateNew())
        return true;
    if (checkDiskSpaceIsFull(mRoot + "/" + text(folder), false)) {
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_3012, tr("File"));
        return false;
    }
    return true;
}

// Stops a new title from going into a folder that already holds 99: with 98 it passes, with 99 a
// message is posted. Opening without creating is not limited, and an invalid index passes.
bool FolderPicker::checkCanCreateNew(QModelIndex index) {
    if (!index.isValid())
        return true;
    QModelIndex folder = column0(index);
    if (folder.parent().isValid())
        folder = folder.parent();
    if (mModel->rowCount(folder) == 99 && context()->isCreateNew()) {
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_2039);
        return false;
    }
    return true;
}

void FolderPicker::passWindowIdOnClose() {
    // The keyboard is pointed back at the titler window that the picker was shown over.
    if (QWidget* owner = parentWidget())
        VXInputContext::instance()->setWindowID(owner->window()->winId());
}

void FolderPicker::openFolder() {
    LOG_USER_OPERATE(kModule, 200, "Tap Open Button");
    if (mEditing && renameAction())
        return;
    const QModelIndex current = column0(mTreeView->currentIndex());
    if (!checkCanShowTemplate(current) || !checkCanCreateNew(current))
        return;
    // Cleared before the signals and read after them, so a true value below means that something
    // run by those signals asked for the picker to stay open.
    mKeepOpen = false;
    regetRootPath();
    if (isFolderRow(current)) {
        mOpenedFolder = text(current);
        emit changeFolderPath(mRoot + "/" + mOpenedFolder);
    } else {
        auto* info = static_cast<QFileInfo*>(mModel->getIndexData(current));
        // The opened folder's name is kept so that updateTreeView() can select it next time; for a
        // title that is the parent row.
        mOpenedFolder = text(current.parent());
        emit changeFolderFile(mRoot + "/" + mOpenedFolder, info ? info->fileName() : QString());
    }
    if (mKeepOpen) {
        mKeepOpen = false;
        return;
    }
    // Done before close(), and skipped when the picker stays open, as the keyboard still belongs
    // to it then.
    passWindowIdOnClose();
    close();
    emit clearUndoCommandStack();
}

void FolderPicker::closeEditorOnly() {
    if (mEditor)
        mTreeView->closeEditorState(mEditor, QAbstractItemDelegate::NoHint);
}

// Closes an open editor without renameAction(), so a name typed but not committed changes nothing
// on disk.
void FolderPicker::cancelFolder() {
    LOG_USER_OPERATE(kModule, 200, "Tap Cancel Button");
    if (mEditing)
        closeEditorOnly();
    passWindowIdOnClose();
    close();
    emit signalCancelClicked();
}

// ---- the file manager's changes ----------------------------------------------------------------

void FolderPicker::folderNameChanged(FileManagerDefine::_tagChangeFolderNameParam param) {
    const QString oldName = QString::fromStdWString(param.wstrOldName);
    const QString newName = QString::fromStdWString(param.wstrNewName);
    if (oldName == newName)
        return;
    // Updated even while the picker is hidden, so that the next updateTreeView() looks for the new
    // name.
    if (mOpenedFolder == oldName)
        mOpenedFolder = newName;
    if (!isVisible() || oldName.isEmpty() || newName.isEmpty())
        return;
    QModelIndex row = getFolderIndex(oldName);
    if (!row.isValid()) {
        // getFolderIndex() skips the current row, so a renamed folder that is also selected is
        // found only by this second look.
        const QModelIndex current = column0(mTreeView->currentIndex());
        if (!current.isValid() || text(current).toUpper() != oldName.toUpper())
            return;
        row = current;
        // The folder being renamed here was renamed elsewhere too. If the editor still shows the
        // old name, the edit goes on from the new one; a name the user has already changed is left
        // alone.
        if (mEditing && mEditMode == 1 && mEditor && mEditor->text().toUpper() == oldName.toUpper())
            continuefolderNameChanged(newName);
    } else if (mEditing && mEditMode == 3 && mEditor && mEditor->text().toUpper() == oldName.toUpper()) {
        // The row found is the copy's source. The copy's editor still proposes the source's old
        // name, so it moves on to the new one.
        continuefolderNameChanged(newName);
    }
    mFactory->importSourceData();
    if (QFileInfo* info = mFactory->getNewFolderInfo(newName))
        mModel->setIndexData(info, row);
    mTreeView->viewport()->update();
}

// Restarts the edit from the new name. mNameBeforeEdit has to follow, because doEdit() renames
// from it and the old folder name no longer exists on disk. The keyboard is closed and requested
// again after the editor's text has changed.
void FolderPicker::continuefolderNameChanged(QString name) {
    mNameBeforeEdit = name;
    if (mEditor) {
        mEditor->setText(name);
        mEditor->setObjectName(editorObjectName());
    }
    regetRootPath();
    context()->renameFolderStart(mRoot + "/" + name);
    mRenameReportName = name;
    VXInputContext::instance()->closeSoftKeyBoardWindow();
    requestKeyboard();
}

void FolderPicker::slotDeleteFolder(std::wstring wname) {
    const QString name = QString::fromStdWString(wname);
    // Forgotten even while the picker is hidden, so the deleted folder is not looked for at the
    // next update.
    if (mOpenedFolder.toUpper() == name.toUpper())
        mOpenedFolder.clear();
    if (!isVisible())
        return;
    const QModelIndex current = column0(mTreeView->currentIndex());
    if (current.isValid()) {
        const bool title = current.parent().isValid();
        // A selected title goes with its folder, so the name is compared with the parent's when a
        // title is current.
        const QModelIndex folder = title ? current.parent() : current;
        if (text(folder).toUpper() == name.toUpper()) {
            ChangeButtonState(FOLDER_BUTTON_STATE_4);
            mTreeView->setCurrentIndex(QModelIndex());
            mRemembered = QModelIndex();
            if (title)
                hideThumbnail();
        }
    }
    // Has to follow the clearing of the selection above: getFolderIndex() skips the current row
    // and would miss the deleted folder if it were still selected.
    const QModelIndex row = getFolderIndex(name);
    if (row.isValid())
        mModel->removeRows(row.row(), 1, QModelIndex());
}

// ---- layers, events, painting ------------------------------------------------------------------

QWidget* FolderPicker::layer(QWidget*& slot, bool focusless) {
    // The overlay is made at first use and stored in the caller's member through the reference;
    // later calls reuse it. It leaves 7 pixels free at the sides and 9 above and below, so a
    // dialog of 1088 by 742 gets one of 1074 by 724.
    if (!slot) {
        slot = new QWidget(this);
        slot->setGeometry(7, 9, width() - 14, height() - 18);
        slot->setAutoFillBackground(true);
        QPalette p = slot->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 0, 166));
        slot->setPalette(p);
        if (focusless)
            slot->setFocusPolicy(Qt::NoFocus);
        slot->hide();
    }
    // Raised on each call, as widgets or other overlays may have come to lie above it since.
    slot->raise();
    return slot;
}

// Touch input stays off while at least one of the three overlays is visible. Hiding one of two
// therefore does not turn it back on.
void FolderPicker::setTouchInput() {
    const bool off = (mDialogMask && mDialogMask->isVisible()) ||
                     (mMessageMask && mMessageMask->isVisible()) || (mOpacity && mOpacity->isVisible());
    setAttribute(Qt::WA_AcceptTouchEvents, !off);
}

void FolderPicker::showDialogMaskWidget(bool on) {
    // Visibility changes first, because setTouchInput() reads it to decide.
    layer(mDialogMask, true)->setVisible(on);
    setTouchInput();
}

void FolderPicker::showMessageMaskWidget(bool on) {
    layer(mMessageMask, true)->setVisible(on);
    setTouchInput();
}

void FolderPicker::showOpacityWidget(bool on) {
    layer(mOpacity, false)->setVisible(on);
    setTouchInput();
}

// Sees the events of the tree and its parts ahead of them; returning true swallows the event.
bool FolderPicker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == mTreeView && t == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_PageUp || k == Qt::Key_PageDown)
            return true;
    }
    // Moves and releases are dropped while a message about a taken name is up, so the gesture that
    // brought it up cannot go on to select or scroll.
    if (mTouchLock && (t == QEvent::MouseButtonRelease || t == QEvent::MouseMove ||
                       t == QEvent::TouchUpdate || t == QEvent::TouchEnd))
        return true;
    // A press outside the editor commits the name. If the name is taken the press is swallowed, so
    // the selection stays on the row being edited; otherwise it goes on and does its usual work.
    if (mEditing && (t == QEvent::MouseButtonPress || t == QEvent::TouchBegin || t == QEvent::TouchUpdate ||
                     t == QEvent::TouchEnd)) {
        if (renameAction())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FolderPicker::resizeEvent(QResizeEvent* event) {
    DrawBoundingRectangle draw;
    // The frame is made here and kept, so repainting only has to copy it.
    mFrame = draw.paintBoundingRectangle(5);
    QDialog::resizeEvent(event);
}

void FolderPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The window background is translucent, so this frame is drawn first and the separators go on
    // top of it.
    p.drawPixmap(0, 0, mFrame);
    // Each line is built by drawing the image once per pixel column, from the start point up to
    // and including HSEPARATOR_LENGTH. A length of 10 would take 11 draws.
    const QPixmap separator(QStringLiteral(":/Separator_H"));
    for (const QPoint& start : {STARTPOINT_OF_TOP_HSEPARATOR, STARTPOINT_OF_BOTTOM_HSEPARATOR})
        for (int x = 0; x <= HSEPARATOR_LENGTH; ++x)
            p.drawPixmap(start.x() + x, start.y(), separator);
}
