/*
 * Lets the user pick a single source from a two-column list and asks the back-end to add it to the
 * target set in setAddSourceDialog. OK does not send the pick at once: slotFinishSelect first
 * requests the source list again, and slotGetSourceDataOK sends the selected row when the list has
 * arrived. slotAddAUXResourceResult turns a refusal into a message. exec and slotClickCancelButton
 * belong together, one putting up the mask and the shown flag and the other clearing them.
 */
#include <mainpanellists/VXSourceDialog.h>

#include <mainpanellists/DialogMaskEvents.h>
#include <mainpanellists/DialogShared.h>

#include <mainpanelshell/IMainMessageController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>

namespace {
// The first two are ids of messages this dialog posts and waits to see closed. The third is the
// number of pixels taken off the height for title targets.
constexpr int kSourceExists = 99;
constexpr int kListFull = 26;
constexpr int kShorterForTitles = 128;
} // namespace

// Shared by all instances. A null window pointer means that no mask events are sent.
QWidget* VXSourceDialog::mMianWindow = nullptr;
bool VXSourceDialog::mDialogIsShow = false;

// Builds the widgets, the empty model and the connections. The list has no rows until
// setAddSourceDialog hands the filled factory to the model.
VXSourceDialog::VXSourceDialog(QFont* font, QWidget* parent) : VXDialog(parent, false, false), mFont(font) {
    mSelection.afterID = -1;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    setObjectName("VXSourceDialog");
    resize(629, 728);
    setStyleSheet("background-color: rgb(51, 51, 51);");
    mTitle = new QLabel(this);
    mTitle->setObjectName("label");
    mTitle->setGeometry(21, 23, 226, 24);
    mTitle->setText(tr("Add Source"));
    mSeparator = new QWidget(this);
    mSeparator->setObjectName("widget");
    mSeparator->setGeometry(9, 59, 611, 4);
    mSeparator->setStyleSheet("background-image: url(:/Separator_H);");
    mView = new VXTreeView(this);
    mView->setObjectName("view");
    mView->setGeometry(20, 71, 589, 565);
    mOk = new VXPushbutton(this);
    mOk->setObjectName("okButton");
    mOk->setGeometry(193, 655, 204, 48);
    mOk->setText(tr("OK"));
    mCancel = new VXPushbutton(this);
    mCancel->setObjectName("cancelButton");
    mCancel->setGeometry(407, 655, 204, 48);
    mCancel->setText(tr("Close"));
    setWindowTitle("Dialog");

    mModel = new VXTreeModel(nullptr);
    mView->setModel(mModel);
    mFactory = new VXAddSourceDataFactory(nullptr);
    mModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    mSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    mModel->setSortHelper(mSortHelper);

    mTitle->setStyleSheet("color: rgb(220, 220, 220)");
    mView->setStyleSheet("background-color: rgb(51, 51, 51);");
    mView->setHeaderTextOffset(0, 13, 8);
    mView->setDesignAttribute(static_cast<VXVIEW::_enumDesignAttributeRole>(1), 13);
    mView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mView->setCheckBoxVisible(false);
    mView->setForderIconVisible(false);
    mView->setSortingEnabled(false);
    mView->setLastVerticalSeparatorVisiable(false);
    mView->setIndentation(0);
    mView->setColumnCount(2);
    mView->setHeaderText(0, tr("Video Input"));
    mView->setHeaderText(1, tr("Name"));
    mView->setHeaderHeight(52);
    mView->setFrameStyle(QFrame::NoFrame);
    mView->setLineWidth(0);
    // The check boxes are hidden and one row can be selected, so the view's current row is the
    // whole choice.
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setFocusPolicy(Qt::NoFocus);
    mView->setHeaderTextColor(QColor(178, 178, 178), 1);
    mView->setHeaderTextColor(QColor(178, 178, 178), 0);
    mOk->setBackgroudImage(DialogShared::kButtonSkin);
    DialogShared::setOkEnabled(mOk, false);
    mCancel->setBackgroudImage(DialogShared::kButtonSkin);
    mCancel->changeButtonState(BUTTON_STATE_REST);
    // A widget has one style sheet, so this replaces the one set at the top. The leading dot
    // limits the rule to this exact class, and the background no longer passes down to the child
    // widgets.
    setStyleSheet(".VXSourceDialog{background-color: rgb(51, 51, 51)}");

    setAllWidgetsFont();

    connect(mOk, &VXPushbutton::clicked, this, &VXSourceDialog::slotFinishSelect);
    connect(mCancel, &VXPushbutton::clicked, this, &VXSourceDialog::slotClickCancelButton);
    connect(mView, &VXTreeView::clicked, this, &VXSourceDialog::slotEnableOkButton);
    connect(mOk, &VXPushbutton::pressed, this, &VXSourceDialog::slotButtonOKPressed);
    connect(mOk, &VXPushbutton::released, this, &VXSourceDialog::slotButtonOKReleased);
    connect(mCancel, &VXPushbutton::pressed, this, &VXSourceDialog::slotButtonCancelPressed);
    connect(mCancel, &VXPushbutton::released, this, &VXSourceDialog::slotButtonCancelReleased);
}

// The model, sort helper and factory have no Qt parent and are deleted here. The view is detached
// first, then the model goes before the two objects it was given.
VXSourceDialog::~VXSourceDialog() {
    if (IMainSourceManagerCallBack* cb = mainpanellists::sources())
        disconnect(cb, nullptr, this, nullptr);
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, nullptr, this, nullptr);
    mView->setModel(static_cast<QAbstractItemModel*>(nullptr));
    delete mModel;
    delete mSortHelper;
    delete mFactory;
}

// Works on copies, so the caller's font keeps its size. Without a given font each widget keeps its
// own settings apart from the family and size.
void VXSourceDialog::setAllWidgetsFont() {
    QWidget* widgets[] = {mTitle, mView, mView->header(), mOk, mCancel};
    for (QWidget* w : widgets) {
        QFont f = mFont ? *mFont : w->font();
        if (!mFont)
            f.setFamily("KDT");
        f.setPixelSize(24);
        w->setFont(f);
    }
    if (mFont)
        for (int c = 0; c < 2; ++c)
            mView->setHeaderTextFont(mView->header()->font(), c);
}

// Fills the list and sets where the choice will go. With a null param only the count is taken
// over; rows, position and target stay as they were.
void VXSourceDialog::setAddSourceDialog(AddSourceDef::_tagSourceParam* param, unsigned int position,
                                        FROM_VIEW view, unsigned int count) {
    mItemCount = count;
    if (!param)
        return;
    // The rows point into this dialog's own copy, which lives as long as the rows do.
    mSources = *param;
    const bool titles = view == FROM_TITLE1 || view == FROM_TITLE2;
    mFactory->importAddSourceData(&mSources, !titles);
    if (titles) {
        // Title targets get a shorter dialog: from the initial sizes, 728 becomes 600, the list
        // shrinks from 565 to 437 and the buttons move up from 655 to 527. The changes are
        // relative to the present geometry, so each further call for titles would take off another
        // 128.
        setFixedHeight(height() - kShorterForTitles);
        mView->setFixedHeight(mView->height() - kShorterForTitles);
        mOk->move(mOk->x(), mOk->y() - kShorterForTitles);
        mCancel->move(mCancel->x(), mCancel->y() - kShorterForTitles);
    }
    mModel->setFactory(mFactory);
    mView->setColumnWidth(0, 302);
    mView->setColumnWidth(1, 271);
    mPosition = position;
    mTarget = view;
}

void VXSourceDialog::changeSystemLanguage() {
    mCancel->setText(tr("Close"));
    mOk->setText(tr("ok"));
    mTitle->setText(tr("Add Source"));
    // These English words are looked up inside the row texts and only the matching part is
    // replaced, so the "1" in "Video Input 1" stays. Texts without any of the words are written
    // back unchanged.
    const QStringList col0 = {"Internal Source", "Video Input", "Composite"};
    const QStringList col1 = {"Black", "Color Bar"};
    for (int r = 0; r < mModel->rowCount(); ++r) {
        for (int c = 0; c < 2; ++c) {
            QModelIndex i = mModel->index(r, c);
            QString text = mModel->data(i, Qt::DisplayRole).toString();
            for (const QString& word : c == 0 ? col0 : col1)
                if (text.contains(word))
                    text.replace(word,
                                 QCoreApplication::translate("VXSourceDialog", word.toUtf8().constData()));
            mModel->setData(i, text, Qt::DisplayRole);
        }
    }
    setAllWidgetsFont();
}

// Each showing translates the rows again, since they may have been filled after the last language
// change, and starts with OK disabled until a row is clicked.
void VXSourceDialog::showEvent(QShowEvent* e) {
    changeSystemLanguage();
    mView->clearSelection();
    DialogShared::setOkEnabled(mOk, false);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
    VXDialog::showEvent(e);
}

// Key presses are swallowed, so Escape cannot skip the clean-up in slotClickCancelButton.
void VXSourceDialog::keyPressEvent(QKeyEvent*) {}

void VXSourceDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DialogShared::paintBackground(&p, rect());
    // The height follows the list, because setAddSourceDialog shortens it for titles: 565 + 5 =
    // 570 normally and 437 + 5 = 442 there.
    const QRect frame(18, 69, 593, mView->height() + 5);
    DialogShared::drawWidgetFrame(&frame, DialogShared::WIDGET_IMAGE, &p);
}

// Puts up the mask and the shown flag and announces the start to the back-end before the base
// class runs the dialog. slotClickCancelButton reverses all three.
int VXSourceDialog::exec() {
    if (mMianWindow) {
        QEvent show(DialogMaskEvents::kSourceMaskShow);
        QApplication::sendEvent(mMianWindow, &show);
    }
    mDialogIsShow = true;
    move(DialogShared::centredOver(mMianWindow, this));
    if (IMainSourceManagerCallBack* cb = mainpanellists::sources())
        cb->addSourceStart();
    return VXDialog::exec();
}

// Undoes what exec set up and then closes. Picking a source with OK does not close the dialog, so
// several can be added in a row.
void VXSourceDialog::slotClickCancelButton() {
    mainpanellists::logOperation("Add Source", "Tap Close Button");
    if (mMianWindow) {
        QEvent hide(DialogMaskEvents::kSourceMaskHide);
        QApplication::sendEvent(mMianWindow, &hide);
    }
    if (IMainSourceManagerCallBack* cb = mainpanellists::sources())
        cb->addSourceFinished();
    mDialogIsShow = false;
    close();
}

// Reads column 1 of the current row, whichever column was clicked. Without a current row the name
// is empty.
QString VXSourceDialog::currentName() const {
    QModelIndex cur = mView->currentIndex();
    if (!cur.isValid())
        return QString();
    return mModel->data(mModel->index(cur.row(), 1, cur.parent()), Qt::DisplayRole).toString();
}

void VXSourceDialog::slotEnableOkButton() {
    if (!mView->currentIndex().isValid())
        return;
    DialogShared::setOkEnabled(mOk, true);
    mainpanellists::logOperation("Add Source", "Select " + currentName() + " Input");
}

// Starts the two-step add: asks for the source list and leaves the sending to slotGetSourceDataOK.
// Without a back-end or with client id -1 nothing happens.
void VXSourceDialog::slotFinishSelect() {
    mainpanellists::logOperation("Add Source", "Tap OK Button");
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // Removing the old connection first means that pressing OK twice before the list arrives still
    // runs the slot once per signal. Connecting before the request catches a reply given during
    // the call.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &VXSourceDialog::slotGetSourceDataOK);
    connect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
            &VXSourceDialog::slotGetSourceDataOK);
    cb->getSourceList();
}

// Sends the row that is current now, when the list arrives, not the one that was current when OK
// was pressed.
void VXSourceDialog::slotGetSourceDataOK() {
    QModelIndex cur = mView->currentIndex();
    if (!cur.isValid() || cur.row() < 0 || cur.column() < 0 || !mView->model())
        return;
    // The source is identified by its row number, so the rows must be in the same order as the
    // back-end's sources.
    mSelection.sources = {cur.row()};
    mSelection.count = 1;
    IMainSourceManagerCallBack* cb = mainpanellists::sources();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // One press of OK leads to one add. If the connection stayed, any later refresh of the list
    // would add the source again.
    disconnect(cb, &IMainSourceManagerCallBack::signalsGetResourceDataOK, this,
               &VXSourceDialog::slotGetSourceDataOK);
    mSelection.clientID = cb->getCurrentClientID();
    mSelection.afterID = static_cast<int>(mPosition);
    mSelection.dataSize = 4 * mSelection.count;
    switch (mTarget) {
    case FROM_INPUT:
        cb->addInputs(mSelection);
        break;
    case FROM_TITLE1:
        cb->addTitles1(mSelection);
        break;
    case FROM_TITLE2:
        cb->addTitles2(mSelection);
        break;
    case FROM_AUX:
        cb->addAUXs(mSelection);
        break;
    // Targets without a case here, such as the logos, send nothing.
    default:
        break;
    }
}

// Reports a refused add. An existing source is named in the message; an overflow is reported for
// targets other than AUX, and other states are passed over.
void VXSourceDialog::slotAddAUXResourceResult(ADDSOURCESTATE emStatus) {
    IMainMessageController* m = mainpanellists::messages();
    if (!m)
        return;
    if (emStatus == AddSourceDef::ADDSOURCE_EXISTS) {
        connect(m, &IMainMessageController::signalCloseMessage, this, &VXSourceDialog::slotCloseMessage,
                Qt::UniqueConnection);
        m->postMessage(static_cast<MessageDef::Message_ID>(kSourceExists), currentName());
    } else if (emStatus == AddSourceDef::ADDSOURCE_OVERFLOW && mTarget != FROM_AUX) {
        connect(m, &IMainMessageController::signalCloseMessage, this, &VXSourceDialog::slotCloseMessage,
                Qt::UniqueConnection);
        m->postMessage(static_cast<MessageDef::Message_ID>(kListFull),
                       QString::number(99 - static_cast<int>(mItemCount)));
    }
}

// These messages only inform, so closing one just ends the listening and nothing is sent again.
// Other ids leave the connection in place.
void VXSourceDialog::slotCloseMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != kListFull && param.messageID != kSourceExists)
        return;
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, &IMainMessageController::signalCloseMessage, this, &VXSourceDialog::slotCloseMessage);
}

void VXSourceDialog::slotButtonOKPressed() {
    mOk->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXSourceDialog::slotButtonOKReleased() {
    mOk->changeButtonState(BUTTON_STATE_REST);
}
void VXSourceDialog::slotButtonCancelPressed() {
    mCancel->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXSourceDialog::slotButtonCancelReleased() {
    mCancel->changeButtonState(BUTTON_STATE_REST);
}
