/*
 * Lets the operator save the current project under a name, or load a listed one or the default, on
 * two sub-pages that share the same area. Buttons call the controller, and its signals come back
 * to slots that post messages, refill the list or release the buttons. A question to the operator
 * is answered through the message controller's close signal, so the slot for a question is
 * connected just before posting and disconnected once its own message closes. A load counts as
 * finished when two separate finish signals have arrived, in either order. The chosen project
 * lives in mSelectedId, mSelectedName, mRowSelected and mCurrent, which have to change together.
 */
#include <subpanelsetup/SysSetupProjectView.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysProjectController.h>
#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPowerController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>

#include <sys/time.h>

namespace {

// The 15 characters a project name may not hold (a full stop among them, so that no extension can be
// typed); the field appends the length bound.
const char* const strIllegal = R"([^][///:/,\\.;*?"<>//|\]/[/=])";
// One string holds nine names, which paintFrame() splits at the spaces. The space ending the first
// two literals keeps the names apart where the pieces join, and the order decides which picture
// goes where.
const char* const MAIN_IMAGE =
    "Pane_Tab/Pane_1_Upper_Left Pane_Tab/Pane_1_Upper_Center Pane_Tab/Pane_1_Upper_Right "
    "Pane_Tab/Pane_1_Bottom_Left Pane_Tab/Pane_1_Bottom_Center Pane_Tab/Pane_1_Bottom_Right "
    "Pane_Tab/Pane_1_Middle_Left Pane_Tab/Pane_1_Middle_Center Pane_Tab/Pane_1_Middle_Right";
const char* const WIDGET_IMAGE =
    "Pane_Tab/Pane_2_Upper_Left Pane_Tab/Pane_2_Upper_Center Pane_Tab/Pane_2_Upper_Right "
    "Pane_Tab/Pane_2_Bottom_Left Pane_Tab/Pane_2_Bottom_Center Pane_Tab/Pane_2_Bottom_Right "
    "Pane_Tab/Pane_2_Middle_Left Pane_Tab/Pane_2_Middle_Center Pane_Tab/Pane_2_Middle_Right";

// A nine-piece frame: the names in the order upper left, centre, right, bottom left, centre, right,
// middle left, centre, right; corners at the corners, edges and centre repeated between them.
void paintFrame(QPainter& p, const QRect& r, const char* list) {
    // value(i) gives an empty string when the list is too short, so a missing name leads to a null
    // picture of size 0 and not to a read past the end.
    const QStringList n = QString::fromLatin1(list).split(QLatin1Char(' '));
    QPixmap img[9];
    for (int i = 0; i < 9; ++i)
        img[i] = QPixmap(QStringLiteral(":/") + n.value(i));
    // The corner pictures set the border widths. With 10 by 10 corners and a frame of 300 by 690
    // at (6, 6), the inner area starts at (16, 16) and measures 280 by 670.
    const int l = img[0].width(), t = img[0].height(), rw = img[2].width(), b = img[3].height();
    const QRect inner(r.left() + l, r.top() + t, r.width() - l - rw, r.height() - t - b);
    if (!img[7].isNull())
        p.drawTiledPixmap(inner, img[7]);
    if (!img[1].isNull())
        p.drawTiledPixmap(QRect(inner.left(), r.top(), inner.width(), t), img[1]);
    // QRect::bottom() and right() give the last pixel inside the rectangle, hence the + 1. With
    // bottom 695 and a strip 10 high, drawing starts at 686 and covers 686 to 695.
    if (!img[4].isNull())
        p.drawTiledPixmap(QRect(inner.left(), r.bottom() - b + 1, inner.width(), b), img[4]);
    if (!img[6].isNull())
        p.drawTiledPixmap(QRect(r.left(), inner.top(), l, inner.height()), img[6]);
    if (!img[8].isNull())
        p.drawTiledPixmap(QRect(r.right() - rw + 1, inner.top(), rw, inner.height()), img[8]);
    p.drawPixmap(r.topLeft(), img[0]);
    p.drawPixmap(QPoint(r.right() - rw + 1, r.top()), img[2]);
    p.drawPixmap(QPoint(r.left(), r.bottom() - b + 1), img[3]);
    // The lower right corner is placed by its own size, because the border widths were taken from
    // the other three corners.
    p.drawPixmap(QPoint(r.right() - img[5].width() + 1, r.bottom() - img[5].height() + 1), img[5]);
}

void logProject(const QString& text) {
    LOG_USER_OPERATE(L"Project", 200, text.toStdWString());
}

ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

} // namespace

// ---- the rows' factory --------------------------------------------------------------------------

VXModelDataProjectFactory::VXModelDataProjectFactory(QFont* font, QObject*)
    : VXModelDataDefaultFactory(nullptr), mFont(font) {}

// Fills in one row. The font object is shared and other code may have resized it, so the size is
// set again before it is used. setDateFormat() runs last, so its texts win wherever the base class
// has set the same attribute.
void VXModelDataProjectFactory::InstallItemAttribute(VXModelAttributeItem* item, void* record) {
    if (mFont) {
        mFont->setPixelSize(24);
        if (item)
            item->setAttribute(6, *mFont, 0);
    }
    InstallFileExplorerItemAttribute(item, record);
    setDateFormat(item, record);
}

// Despite its name this writes the name and size texts as well as the date, one per column
// according to the column's data type. The record must really be a _tagFileInfo, since the cast
// from void* cannot check it.
void VXModelDataProjectFactory::setDateFormat(VXModelAttributeItem* item, void* record) {
    const int columns = minColumnCount();
    if (!item || !record)
        return;
    const auto& r = *static_cast<FileManagerDefine::_tagFileInfo*>(record);
    // Keys count from 0, so two columns give a highest key of 1.
    item->setAttributeMaxKey(0, columns - 1);
    for (int c = 0; c < columns; ++c) {
        switch (getColumnDataType(c)) {
        case VXDataType_Name:
            item->setAttribute(0, QString::fromStdWString(r.wstrName), c);
            break;
        case VXDataType_Size: {
            // The unit changes at 1000000: 1500 becomes "1.5MB" and 2500000 becomes "2.5GB". Just
            // under the limit, 999999 is rounded to "1000.0MB".
            const QString text =
                r.iSize < 1000000 ? QString::number(static_cast<float>(r.iSize / 1000.0), 'f', 1) + "MB"
                                  : QString::number(static_cast<float>(r.iSize / 1000000.0), 'f', 1) + "GB";
            item->setAttribute(0, text, c);
            break;
        }
        case VXDataType_DateTime:
            // With the year first and padded numbers, the order of the texts is also the order of
            // the dates. An impossible date makes an invalid QDate, whose text is empty, so the
            // cell stays blank.
            item->setAttribute(0, QDate(r.iYear, r.iMonth, r.iDay).toString(QStringLiteral("yyyy-MM-dd")), c);
            break;
        default:
            break;
        }
    }
}

// ---- the page -----------------------------------------------------------------------------------

SysSetupProjectView::SysSetupProjectView(QFont* font, QWidget* parent) : VXCommonWidget(parent) {
    // The size is fixed because the background is drawn once into a pixmap of this size and the
    // child widgets are placed by absolute coordinates.
    setFixedSize(1264, 702);
    setFont(font);

    mHeader = new VXVidodWidget(this);
    mHeader->setGeometry(8, 8, 296, 42);
    mReturn = new VXPushbutton(setuppage::buttonSkin("38"), mHeader);
    mReturn->setGeometry(5, 3, 38, 38);
    // Mouse events pass through the button, and through the title below, to the header. The whole
    // strip therefore works as the return button, and the header's signals drive this button's
    // look.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    mReturnIcon = new QLabel(mReturn);
    mReturnIcon->setGeometry(1, 1, 36, 36);
    mReturnIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mHeader);
    mTitle->setGeometry(53, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mTitle->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    mTitle->setIndent(2);
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    mSaveMenu = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mSaveMenu->setGeometry(14, 63, 284, 48);
    mLoadMenu = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mLoadMenu->setGeometry(14, 121, 284, 48);
    // The page starts on the save sub-page. This must agree with the widgets hidden further down,
    // as showSubPage() is not called here.
    mSaveMenu->setSelected(true);
    mSaveMenu->changeButtonState(BUTTON_STATE_SELECTED);
    mSaveMenu->setStyleSheet(QStringLiteral("color:rgb(220,220,220);"));

    mNameLabel = new QLabel(this);
    mNameLabel->setGeometry(317, 40, 160, 30);
    mNameLabel->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    mName = new VXLineEdit(QLatin1String(setuppage::fieldSkin()), this);
    mName->setGeometry(487, 27, 496, 48);
    mName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mName->setMaxLength(20);
    mName->setLimitText(QLatin1String(strIllegal));
    mSave = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mSave->setGeometry(1006, 625, 240, 48);

    mList = new VXTreeView(this);
    // The list covers the area of the name field, and the load button has the same geometry as the
    // save button. That works because showSubPage() shows one set and hides the other.
    mList->setGeometry(322, 27, 924, 566);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setSortingEnabled(true);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setCheckBoxVisible(false);
    mList->setIndentation(0);
    mList->setForderIconVisible(false);
    mList->setLastVerticalSeparatorVisiable(false);
    mList->setItemsDefaultHeight(64);
    // The model and the sort helper are created without a parent, so the destructor has to delete
    // them.
    mModel = new VXTreeModel(nullptr);
    mModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    mModel->setDefaultAttribute(46, 0, 0);
    mModel->setDefaultAttribute(43, 1, 0);
    mSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    mModel->setSortHelper(mSortHelper);
    mList->setModel(mModel);
    mList->setColumnCount(2);
    mList->setHeaderHeight(48);
    mList->setColumnWidth(0, 571);
    mList->hide();
    mLoad = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mLoad->setGeometry(1006, 625, 240, 48);
    mLoad->hide();
    // Loading needs a chosen project, so the button stays disabled until slotRowSelect() has a
    // row.
    enable(mLoad, false);
    mDefault = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mDefault->setGeometry(322, 625, 240, 48);
    mDefault->hide();

    connect(mSaveMenu, &QPushButton::pressed, this, &SysSetupProjectView::pressSaveButton);
    connect(mLoadMenu, &QPushButton::pressed, this, &SysSetupProjectView::pressLoadButton);
    connect(mSaveMenu, &VidodEventButton::signalReleased, this, &SysSetupProjectView::releaseSaveButton);
    connect(mLoadMenu, &VidodEventButton::signalReleased, this, &SysSetupProjectView::releaseLoadButton);
    connect(mHeader, &VXVidodWidget::signalMousePress, this, &SysSetupProjectView::pressReturnButton);
    connect(mHeader, &VXVidodWidget::signalReleased, this, &SysSetupProjectView::releaseReturnButton);
    connect(mSave, &QPushButton::pressed, this, &SysSetupProjectView::pressProjectSaveButton);
    connect(mLoad, &QPushButton::pressed, this, &SysSetupProjectView::pressProjectLoadButton);
    connect(mDefault, &QPushButton::pressed, this, &SysSetupProjectView::pressDefaultButton);
    connect(mSave, &VidodEventButton::signalReleased, this, &SysSetupProjectView::releaseProjectSaveButton);
    connect(mLoad, &VidodEventButton::signalReleased, this, &SysSetupProjectView::releaseProjectLoadButton);
    connect(mDefault, &VidodEventButton::signalReleased, this, &SysSetupProjectView::releaseDefaultButton);
    // A second receiver for the same press, called after pressLoadButton(). The list is requested
    // on the press, so it can already be filled when the release brings up the sub-page.
    connect(mLoadMenu, &QPushButton::pressed, this, &SysSetupProjectView::slotMenuLoadButtonPressed);
    connect(mList, &QAbstractItemView::clicked, this, &SysSetupProjectView::slotRowSelect);

    // Both calls come last: the first touches widgets created above, and the second needs the
    // final size.
    changeSystemLanguage();
    paintBackground();
}

// The view outlives this body, since it is a child removed later by the QWidget destructor, so it
// is detached from the model first. The model goes before the sort helper and the factory because
// it refers to both.
SysSetupProjectView::~SysSetupProjectView() {
    delete mBackground;
    mBackground = nullptr;
    mList->setModel(static_cast<QAbstractItemModel*>(nullptr));
    delete mModel;
    delete mSortHelper;
    delete mFactory;
}

// Takes a pointer to a shared font and sets its size. The widgets do not get the font here but in
// changeSystemLanguage(). Null is accepted and leaves them with their own fonts.
void SysSetupProjectView::setFont(QFont* font) {
    mFont = font;
    if (mFont)
        mFont->setPixelSize(24);
}

// Sets the texts and also hands out the font, which is why the constructor uses it as well.
// Without a font only the texts change.
void SysSetupProjectView::changeSystemLanguage() {
    mTitle->setText(tr("Project"));
    mSaveMenu->setText(tr("Save"));
    mLoadMenu->setText(tr("Load"));
    mNameLabel->setText(tr("File Name"));
    mName->setName(tr("File Name"), false);
    mSave->setText(tr("Save"));
    mLoad->setText(tr("Load"));
    mDefault->setText(tr("Default"));
    mList->setHeaderText(0, tr("Name"));
    mList->setHeaderText(1, tr("Date"));
    if (!mFont)
        return;
    // One font object serves two sizes. QWidget::setFont() keeps a copy, so the title stays at 28
    // when the object goes back to 24 for the remaining widgets; the object must end at 24 because
    // the rows use it too.
    mFont->setPixelSize(28);
    mTitle->setFont(*mFont);
    mFont->setPixelSize(24);
    for (QWidget* w :
         {static_cast<QWidget*>(mSaveMenu), static_cast<QWidget*>(mLoadMenu),
          static_cast<QWidget*>(mNameLabel), static_cast<QWidget*>(mName), static_cast<QWidget*>(mSave),
          static_cast<QWidget*>(mLoad), static_cast<QWidget*>(mDefault)})
        w->setFont(*mFont);
}

// Replaces the controller without taking ownership. The old one is cut off first, so setting the
// same controller twice does not make its signals arrive twice. With null the page stays usable,
// as the methods that need a controller test for it.
void SysSetupProjectView::setSysProjectController(ISysProjectController* controller) {
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    if (!controller)
        return;
    connect(controller, &ISysProjectController::signalsGetProjectResourceOK, this,
            &SysSetupProjectView::slotLoadProjectListInfo);
    connect(controller, &ISysProjectController::signalProjectNameNull, this,
            &SysSetupProjectView::slotSaveProjecttNameNull);
    connect(controller, &ISysProjectController::signalProjectNameExist, this,
            &SysSetupProjectView::slotSaveNameExist);
    connect(controller, &ISysProjectController::signalDiskFull, this, &SysSetupProjectView::slotSaveDiskFull);
    // This signal and signalMainProjectLoadFinish below report two parts of one load;
    // postLoadProjectFinishMessage() brings them together.
    connect(controller, &ISysProjectController::signalLoadProjectFinished, this,
            &SysSetupProjectView::slotLoadProjectFinished);
    connect(controller, &ISysProjectController::signalLoadProjectWaiting, this,
            &SysSetupProjectView::slotLoadProjectWaiting);
    connect(controller, &ISysProjectController::signalLoadProjectSystemFormatChanged, this,
            &SysSetupProjectView::slotLoadProjectSystemFormatChanged);
    connect(controller, &ISysProjectController::signalMainProjectLoadFinish, this,
            &SysSetupProjectView::slotMainPanelLoadProjectFinished);
    connect(controller, &ISysProjectController::signalProjectMaxNumber, this,
            &SysSetupProjectView::slotProjectMaxNumber);
    connect(controller, &ISysProjectController::signalProjectFiledeleted, this,
            &SysSetupProjectView::slotProjectFiledeleted);
    connect(controller, &ISysProjectController::signalLoadProjectFailed, this,
            &SysSetupProjectView::slotLoadProjectFailed);
}

// Requests the list and restores the view for the rows present now. If the controller answers
// later, slotLoadProjectListInfo() restores it again for the new rows, so both timings work.
void SysSetupProjectView::showProjectPanel() {
    if (!mList || !mController)
        return;
    mController->getProjectResource();
    loadState();
}

// Keeps the enabled flag, the text colour and the button picture in step. Enabling also returns
// the button to its rest look, which clears a pressed look left from before.
void SysSetupProjectView::enable(VXPushbutton* button, bool on) {
    button->setEnabled(on);
    button->setStyleSheet(on ? QStringLiteral("color:rgb(0,0,0)") : QStringLiteral("color:rgb(40,40,40)"));
    button->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
}

// ---- sub-pages and return -----------------------------------------------------------------------

void SysSetupProjectView::pressSaveButton() {
    // A selected menu button has a pressed look of its own, and the release handler reads the same
    // flag to put the right look back when the finger slides off.
    mSaveMenu->changeButtonState(mSaveMenu->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                         : BUTTON_STATE_PRESSED);
}

void SysSetupProjectView::pressLoadButton() {
    mLoadMenu->changeButtonState(mLoadMenu->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                         : BUTTON_STATE_PRESSED);
}

// Makes one menu button selected and the other not, and shows the widgets of that side. The
// selected flags set here are what the press and release handlers go by.
void SysSetupProjectView::showSubPage(bool load) {
    VXPushbutton* on = load ? mLoadMenu : mSaveMenu;
    VXPushbutton* off = load ? mSaveMenu : mLoadMenu;
    on->setSelected(true);
    on->changeButtonState(BUTTON_STATE_SELECTED);
    on->setStyleSheet(QStringLiteral("color:rgb(220,220,220);"));
    off->setSelected(false);
    off->changeButtonState(BUTTON_STATE_REST);
    off->setStyleSheet(QStringLiteral("color:rgb(0,0,0);"));
    mNameLabel->setVisible(!load);
    mName->setVisible(!load);
    mSave->setVisible(!load);
    mLoad->setVisible(load);
    mDefault->setVisible(load);
    mList->setVisible(load);
}

// A release outside the button cancels the press and restores the look it had before. A release
// inside changes the sub-page even if it is already open, which then changes nothing visible.
void SysSetupProjectView::releaseLoadButton(bool outside) {
    if (outside) {
        mLoadMenu->changeButtonState(mLoadMenu->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    showSubPage(true);
    saveState();
}

void SysSetupProjectView::releaseSaveButton(bool outside) {
    if (outside) {
        mSaveMenu->changeButtonState(mSaveMenu->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    showSubPage(false);
    saveState();
}

// The view state is stored on the press, before the release can hide the page, so it is also
// stored when the return is then cancelled.
void SysSetupProjectView::pressReturnButton() {
    saveState();
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysSetupProjectView::releaseReturnButton(bool outside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    // The signal goes out first, so the receiver can bring up the next page before this one goes.
    // If the receiver has hidden this page already, hide() has nothing left to do.
    emit signalProjectReturn();
    hide();
}

// ---- the list -----------------------------------------------------------------------------------

void SysSetupProjectView::slotMenuLoadButtonPressed() {
    if (!mController)
        return;
    mController->getProjectResource();
    loadState();
}

// While the flag is off, slotRowSelect() ignores clicks, so no row is looked up in a half-emptied
// model. The factory is detached here but not deleted; mFactory still holds it for
// slotLoadProjectListInfo() or the destructor.
void SysSetupProjectView::clearTableData(VXTreeModel* model) {
    mListReady = false;
    if (model) {
        model->setFactory(nullptr);
        model->cleanDataItems();
    }
    mListReady = true;
}

// Rebuilds the list from the controller's data. When there are no projects the list just stays
// empty, and the previous factory is kept, detached, until the next filling.
void SysSetupProjectView::slotLoadProjectListInfo() {
    if (!mController)
        return;
    clearTableData(mModel);
    const SystemSetupDef::tagSystemProjectListParam* projects = mController->getProjectData();
    if (projects && !projects->items.empty()) {
        // The old rows have left the model by now, so their records can be replaced. The factory
        // receives the address of mRows, which is a member and so outlives this call.
        mRows = FileManagerDefine::_tagFileParam();
        for (const SystemSetupDef::tagSystemProjectInfoParam& p : projects->items) {
            FileManagerDefine::_tagFileInfo r;
            r.iID = p.iProjectID;
            r.wstrName = p.wstrProjectName;
            r.iYear = p.iYear;
            r.iMonth = p.iMonth;
            r.iDay = p.iDay;
            // -1 marks a top-level row; loadState() skips rows with another parent, so without it
            // neither the marked row nor the expansion would come back.
            r.iParentID = -1;
            mRows.fileList.push_back(r);
        }
        mRows.num = mRows.size = static_cast<int>(mRows.fileList.size());
        // The factory's constructor ignores its parent argument, so Qt will not delete the object
        // and this page has to.
        auto* factory = new VXModelDataProjectFactory(mFont, this);
        factory->importFileExplorerSourceData(&mRows, FileManagerDefine::INFO_TYPE_PROJECT);
        // Two columns, matching the column count and the header texts set on the view; column 0 is
        // the name and column 1 the date.
        factory->setMinColumnCount(2);
        factory->setColumnDataType(0, VXModelDataFactory::VXDataType_Name);
        factory->setColumnDataType(1, VXModelDataFactory::VXDataType_DateTime);
        // The model gets the new factory before the old one is deleted, so it does not point at a
        // freed object.
        mModel->setFactory(factory);
        delete mFactory;
        mFactory = factory;
        mModel->setDefaultAttribute(43, 0, 0);
        // A starting order for the new rows; loadState() at the end applies the remembered column
        // and direction over it.
        mList->header()->setSortIndicator(0, Qt::AscendingOrder);
        QModelIndexList rows;
        for (int i = 0; i < mModel->rowCount(); ++i)
            rows << static_cast<QAbstractItemModel*>(mModel)->index(i, 0);
        mList->setItemHeight(rows, 64);
    }
    loadState();
}

// Remembers sorting and expanded rows so that they survive a rebuild of the list. Rows are stored
// by project ID, since row numbers change with sorting and refilling. The marked row is not taken
// from the view: slotRowSelect() keeps it in mCurrent.
void SysSetupProjectView::saveState() {
    mSortColumn = mModel->getSortColumn();
    mSortOrder = mModel->getSortOrder();
    mExpanded.clear();
    mTicked.clear();
    for (int i = 0; i < mModel->rowCount(); ++i) {
        const QModelIndex index = static_cast<QAbstractItemModel*>(mModel)->index(i, 0);
        auto* r = static_cast<FileManagerDefine::_tagFileInfo*>(mModel->getIndexData(index));
        if (!r)
            continue;
        if (mList->isExpanded(index))
            mExpanded[r->iID] = true;
    }
}

// Sorting comes first because it moves rows, and the indexes used below must belong to the final
// order. A stored order of 1 means descending and other values ascending. IDs that are no longer
// listed are passed over. Marking a row here is not a click, so slotRowSelect() does not run and
// the load button keeps its state.
void SysSetupProjectView::loadState() {
    mList->sortByColumn(mSortColumn, mSortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    for (int i = 0; i < mModel->rowCount(); ++i) {
        const QModelIndex index = static_cast<QAbstractItemModel*>(mModel)->index(i, 0);
        auto* r = static_cast<FileManagerDefine::_tagFileInfo*>(mModel->getIndexData(index));
        if (!r || r->iParentID != -1)
            continue;
        if (mExpanded.contains(r->iID))
            mList->expand(index);
        if (mCurrent.contains(r->iID))
            mList->setCurrentIndex(index);
    }
}

// Takes over the clicked project. A row without a record counts as no choice: the ID becomes -1
// and loading is disabled.
void SysSetupProjectView::slotRowSelect(const QModelIndex& index) {
    if (!mListReady)
        return;
    auto* r = static_cast<FileManagerDefine::_tagFileInfo*>(mModel->getIndexData(index));
    if (r) {
        mSelectedId = r->iID;
        mSelectedName = r->wstrName;
        enable(mLoad, true);
        mRowSelected = true;
        logProject(QStringLiteral("Select Project") + QString::fromStdWString(r->wstrName));
    } else {
        mSelectedId = -1;
        enable(mLoad, false);
        mRowSelected = false;
    }
    // Emptied first, so mCurrent holds one ID at a time. After a click without a record that ID is
    // -1, which is not a choice that can be loaded.
    mCurrent.clear();
    mCurrent[mSelectedId] = true;
}

// ---- save ---------------------------------------------------------------------------------------

void SysSetupProjectView::pressProjectSaveButton() {
    mSave->changeButtonState(BUTTON_STATE_PRESSED);
}

// The typed name goes to the controller unchecked for emptiness or duplicates. Those cases come
// back as signals, like a full disk or too many projects, and the slots below turn them into
// messages.
void SysSetupProjectView::releaseProjectSaveButton(bool outside) {
    if (!outside && mController) {
        mController->saveProject(mName->text().toStdWString());
        logProject(QStringLiteral("Input Project Name") + mName->text());
        logProject(QStringLiteral("Tap Save Button"));
    }
    mSave->changeButtonState(BUTTON_STATE_REST);
}

// This notice and the two after it need no answer, so no close handler is connected for them.
void SysSetupProjectView::slotSaveProjecttNameNull() {
    messages()->postMessage(MessageDef::ID_2044);
}
void SysSetupProjectView::slotProjectMaxNumber() {
    messages()->postMessage(MessageDef::ID_2021);
}
void SysSetupProjectView::slotSaveDiskFull() {
    messages()->postMessage(MessageDef::ID_3011);
}

// Asks whether the existing project should be overwritten. The handler is connected before the
// message is posted so that the answer cannot be missed, and the unique connection stops a
// repeated question from being answered twice.
void SysSetupProjectView::slotSaveNameExist() {
    connect(messages(), &ISubMessageController::signalCloseMessage, this,
            &SysSetupProjectView::slotCloseMessageID1015, Qt::UniqueConnection);
    messages()->postMessage(MessageDef::ID_1015, mName->text());
}

// The close signal carries the IDs of other messages too, so a foreign ID leaves the handler
// connected and waiting. Once its own message closes it disconnects, before acting on the answer.
void SysSetupProjectView::slotCloseMessageID1015(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1015)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysSetupProjectView::slotCloseMessageID1015);
    if (!mController)
        return;
    // Type 2 confirms overwriting and type 4 refuses it. With another type the controller is told
    // nothing.
    if (param.closeType == 2)
        mController->overwriteExitProject(true);
    else if (param.closeType == 4)
        mController->overwriteExitProject(false);
}

// ---- load ---------------------------------------------------------------------------------------

void SysSetupProjectView::pressProjectLoadButton() {
    mLoad->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysSetupProjectView::pressDefaultButton() {
    mDefault->changeButtonState(BUTTON_STATE_PRESSED);
}

// Restoring the view state first puts the mark back on the chosen row, even if the release turns
// out to be outside the button.
void SysSetupProjectView::releaseProjectLoadButton(bool outside) {
    loadState();
    if (outside) {
        mLoad->changeButtonState(BUTTON_STATE_REST);
        return;
    }
    if (!mController || mSelectedId == -1)
        return;
    if (busy()) {
        messages()->postMessage(MessageDef::ID_0021);
    } else {
        // Both are set before the load starts, because the controller may signal from within the
        // call and slotLoadProjectWaiting() picks its message by mFormatChange.
        enable(mDefault, false);
        mFormatChange = false;
        mController->loadProject(mSelectedId);
    }
    logProject(QStringLiteral("Tap Load Button"));
    mLoad->changeButtonState(BUTTON_STATE_REST);
}

// Loading the default needs a confirmation, so this only posts the question;
// slotCloseMessageID1025() starts the load. Both load buttons stay disabled while the question is
// open.
void SysSetupProjectView::releaseDefaultButton(bool outside) {
    if (!outside && mController) {
        if (busy()) {
            messages()->postMessage(MessageDef::ID_0021);
        } else {
            connect(messages(), &ISubMessageController::signalCloseMessage, this,
                    &SysSetupProjectView::slotCloseMessageID1025, Qt::UniqueConnection);
            enable(mLoad, false);
            enable(mDefault, false);
            messages()->postMessage(MessageDef::ID_1025);
            logProject(QStringLiteral("Tap Default Button"));
            // Returning here keeps the disabled look that enable() has just set; the line at the
            // end would replace it with the rest look.
            return;
        }
    }
    mDefault->changeButtonState(BUTTON_STATE_REST);
}

// Handles the answer to the default question. Apart from the start of a load, each way out gives
// the buttons back, the load button only if a row was selected.
void SysSetupProjectView::slotCloseMessageID1025(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1025)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysSetupProjectView::slotCloseMessageID1025);
    if (param.closeType == 2 && mController) {
        // Asked again because the state may have changed while the message was open.
        if (busy()) {
            messages()->postMessage(MessageDef::ID_0021);
            enable(mLoad, mRowSelected);
            enable(mDefault, true);
            return;
        }
        mFormatChange = false;
        // The default load drops the chosen row, so if the load fails the load button stays
        // disabled until a row is clicked again. Sorting is set to column 1, descending, so the
        // next loadState() puts the latest date on top.
        mRowSelected = false;
        mCurrent.clear();
        mSortColumn = 1;
        mSortOrder = 1;
        mController->loadDefaultProject();
        return;
    }
    enable(mLoad, mRowSelected);
    enable(mDefault, true);
}

// Reached when the controller finds, during a load, that the project needs another system format.
// The load goes on only after the operator has agreed.
void SysSetupProjectView::slotLoadProjectSystemFormatChanged() {
    connect(messages(), &ISubMessageController::signalCloseMessage, this,
            &SysSetupProjectView::slotCloseMessageID1028, Qt::UniqueConnection);
    messages()->postMessage(MessageDef::ID_1028);
}

void SysSetupProjectView::slotCloseMessageID1028(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1028)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysSetupProjectView::slotCloseMessageID1028);
    // Here agreement is type 1, not 2 as in the other questions. The flag is set before the call
    // so that the waiting message and the finish handling take the format-change path.
    if (param.closeType == 1 && mController) {
        mFormatChange = true;
        mController->loadProjectWhenSystemFormatChanged();
        return;
    }
    mFormatChange = false;
    enable(mLoad, true);
    enable(mDefault, true);
}

// Opens the progress box with "1"; the same ID with "0" takes it down. Since mFormatChange chooses
// the ID, it must not change between the two.
void SysSetupProjectView::slotLoadProjectWaiting() {
    messages()->postMessage(mFormatChange ? MessageDef::ID_0039 : MessageDef::ID_0035, QStringLiteral("1"));
}

// Stores the view state after the finish handling, which may have rebuilt the list.
void SysSetupProjectView::slotLoadProjectFinished() {
    mSubFinished = true;
    postLoadProjectFinishMessage();
    saveState();
}

void SysSetupProjectView::slotMainPanelLoadProjectFinished() {
    mMainFinished = true;
    postLoadProjectFinishMessage();
}

// Called for each of the two finish signals. If the first finds one flag set, the closing part is
// skipped; the second finds both set and runs it, whichever came first. Once a shutdown has been
// requested, later signals are ignored.
void SysSetupProjectView::postLoadProjectFinishMessage() {
    if (mShuttingDown)
        return;
    if (mSubFinished && mMainFinished) {
        timeval now{};
        gettimeofday(&now, nullptr);
        LOG_EVENT(6, "SystemSetup", 200, "SysSetupProjectView::LoadUIFinishTime, sec: %ld usec: %ld",
                  static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec));
        // After a format change the system is shut down instead of reporting success. The flag is
        // set before shutDown(), so a finish signal arriving during it does not come through here
        // again.
        if (mFormatChange) {
            messages()->postMessage(MessageDef::ID_0039, QStringLiteral("0"));
            mShuttingDown = true;
            if (ISubPowerController* power = ISubPowerController::getInstance())
                power->shutDown();
            return;
        }
        // The handler is in place before the finished message appears, and the progress box is
        // taken down before that message is posted.
        connect(messages(), &ISubMessageController::signalCloseMessage, this,
                &SysSetupProjectView::slotCloseMessageID0027, Qt::UniqueConnection);
        messages()->postMessage(MessageDef::ID_0035, QStringLiteral("0"));
        messages()->postMessage(MessageDef::ID_0027);
        // Cleared so that the next load again waits for both signals; a flag left set would let it
        // count as finished after one.
        mSubFinished = mMainFinished = false;
    }
    enable(mDefault, true);
    slotLoadProjectListInfo();
}

// A load the back-end gave up on would otherwise leave its progress box open and both load buttons
// disabled for good, with the operator never told: the box is taken down, the buttons come back and
// the failure is logged.
void SysSetupProjectView::slotLoadProjectFailed() {
    // The box must be closed under the ID it was opened with, so mFormatChange is read here before
    // it is reset below.
    messages()->postMessage(mFormatChange ? MessageDef::ID_0039 : MessageDef::ID_0035, QStringLiteral("0"));
    LOG_EVENT(3, "SystemSetup", 300, "SysSetupProjectView: the project load failed");
    mFormatChange = false;
    // One part may have reported success before the failure. Forgetting it keeps it from being
    // counted towards the next load.
    mSubFinished = mMainFinished = false;
    enable(mLoad, mRowSelected);
    enable(mDefault, true);
}

// The network page is informed only after the operator has closed the finished message; the main
// panel passes this signal on to it.
void SysSetupProjectView::slotCloseMessageID0027(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_0027)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysSetupProjectView::slotCloseMessageID0027);
    emit signalLoadProjectFinishForNetWork();
}

// The controller names the deleted project, so the comparison is by name. If it is the chosen one,
// ID -1 and the disabled button keep it from being loaded; the deletion of another project changes
// nothing here.
void SysSetupProjectView::slotProjectFiledeleted(std::wstring name) {
    if (name != mSelectedName)
        return;
    qDebug("slotProjectFiledeleted: mCurrentProjectName is Deleted");
    mSelectedId = -1;
    enable(mLoad, false);
    mRowSelected = false;
}

// ---- background ---------------------------------------------------------------------------------

void SysSetupProjectView::paintBackground() {
    // Dropping the old pixmap first allows the background to be drawn again without a leak.
    delete mBackground;
    mBackground = new QPixmap(size());
    mBackground->fill(QColor(38, 38, 38));
    QPainter p(mBackground);
    // The outer frame fills the page and the two panels are drawn over it. A QRect made from two
    // points includes both: the left panel runs from 6 to 305 and is 300 wide, and the right one
    // ends at 1257, which leaves 6 pixels to the edge of the 1264 wide page.
    paintFrame(p, rect(), MAIN_IMAGE);
    paintFrame(p, QRect(QPoint(6, 6), QPoint(305, 695)), WIDGET_IMAGE);
    paintFrame(p, QRect(QPoint(310, 6), QPoint(1257, 695)), WIDGET_IMAGE);
}

// Copies the prepared background and adds the header pictures. The first rectangle equals the
// header widget's geometry, and the separator starts at 50, directly below it (8 + 42).
void SysSetupProjectView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (mBackground)
        p.drawPixmap(0, 0, *mBackground);
    p.drawPixmap(QRect(8, 8, 296, 42), QPixmap(QStringLiteral(":/ProjectView/Header_Main")));
    p.drawPixmap(QRect(8, 50, 296, 2), QPixmap(QStringLiteral(":/ProjectView/Separator_H")));
}
