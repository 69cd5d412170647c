/*
 * Lets the user tick still pictures in a sorted tree, previews the picked one and asks the
 * back-end to add the ticked files to the target chosen in setMediaSource. Node data goes from
 * setMediaSource through the factory into the model, and the slots read it back through the view's
 * index data. OK collects file ids and addOptions sends them. A refusal comes back through
 * slotAddAUXResult as a message, and a Yes in slotCloseMessage sets an accept flag and sends the
 * same files again. exec and slotButtonCancel form a pair: what the first switches on, the second
 * switches off.
 */
#include <mainpanellists/VXMediaDialog.h>

#include <mainpanellists/DialogMaskEvents.h>
#include <mainpanellists/DialogShared.h>

#include <mainpanelshell/IMainMessageController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXToolTip.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>

namespace {
// Message ids posted to the message controller and compared when a message closes. 25 only
// informs, while 100, 101 and 103 count as questions whose Yes repeats the request. The dialog
// posts 25, 100 and 103 and treats 101 just like 100.
constexpr int kNoPlace = 25;
constexpr int kExists = 100;
constexpr int kExistsToo = 101;
constexpr int kNotAllFit = 103;
const char* const kModule = "Add Still Picture";
} // namespace

// Shared by all instances. While the window pointer is null, exec and slotButtonCancel skip the
// mask events.
QWidget* VXMediaDialog::mMianWindow = nullptr;
bool VXMediaDialog::mDialogIsShow = false;

// Builds the widgets at fixed positions inside a 798 x 880 frame, then lets initUI create the
// model, factory and scene. That has to come before the signals are connected, because the slots
// use those objects.
VXMediaDialog::VXMediaDialog(QFont* font, QFont* inputFont, QWidget* parent)
    : VXDialog(parent, false, false), mFont(font), mInputFont(inputFont) {
    setObjectName("VXMediaDialog");
    setWindowModality(Qt::NonModal);
    resize(798, 880);
    setMinimumSize(798, 880);
    QPalette pal;
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Base, Qt::white);
        pal.setColor(g, QPalette::Window, QColor(51, 51, 51));
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(51, 51, 51));
    pal.setColor(QPalette::Disabled, QPalette::Window, QColor(51, 51, 51));
    setPalette(pal);
    mFrame = new QFrame(this);
    mFrame->setObjectName("frame");
    mFrame->setGeometry(0, 0, 798, 880);
    mFrame->setFrameShape(QFrame::NoFrame);
    mFrame->setFrameShadow(QFrame::Plain);
    mFrame->setLineWidth(0);
    mFrame->setMidLineWidth(0);
    mPreview = new QGraphicsView(mFrame);
    mPreview->setObjectName("graphicsView");
    mPreview->setGeometry(26, 643, 240, 135);
    mPreview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mView = new VXTreeView(mFrame);
    mView->setObjectName("treeView");
    mView->setGeometry(20, 71, 758, 556);
    mSeparator = new QWidget(mFrame);
    mSeparator->setObjectName("widget");
    mSeparator->setGeometry(9, 59, 780, 4);
    mSeparator->setStyleSheet("background-image: url(:/Separator_H);");
    mSeparator2 = new QWidget(mFrame);
    mSeparator2->setObjectName("widget_2");
    mSeparator2->setGeometry(9, 792, 780, 4);
    mSeparator2->setStyleSheet("background-image: url(:/Separator_H);");
    mResolution = new QLabel(mFrame);
    mResolution->setObjectName("resolution");
    mResolution->setGeometry(271, 670, 234, 34);
    mTitle = new QLabel(mFrame);
    mTitle->setObjectName("label");
    mTitle->setGeometry(19, 23, 226, 30);
    mTitle->setText(tr("Add Still Picture"));
    mCancel = new VXPushbutton(mFrame);
    mCancel->setObjectName("ButtonCancel");
    mCancel->setGeometry(576, 807, 204, 48);
    mCancel->setText(tr("Close"));
    mCancel->setContextMenuPolicy(Qt::ActionsContextMenu);
    mOk = new VXPushbutton(mFrame);
    mOk->setObjectName("ButtonOK");
    mOk->setGeometry(362, 807, 204, 48);
    mOk->setText(tr("OK"));
    mOk->setFocusPolicy(Qt::StrongFocus);
    mFileName = new QLabel(mFrame);
    mFileName->setObjectName("FileName");
    mFileName->setGeometry(271, 634, 234, 34);
    QPalette lp;
    for (auto g : {QPalette::Active, QPalette::Inactive})
        lp.setColor(g, QPalette::WindowText, Qt::white);
    lp.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 118, 117));
    for (QLabel* l : {mResolution, mTitle, mFileName})
        l->setPalette(lp);
    setWindowTitle("Dialog");

    // The preview stays hidden until a picture, not a folder, is clicked.
    mPreview->hide();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // With a translucent, frameless window nothing is drawn behind the widgets by default, so
    // paintEvent has to paint the background.
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    setAllWidgetsFont();

    connect(mView, &VXTreeView::clicked, this, &VXMediaDialog::slotClicked);
    connect(mOk, &VXPushbutton::clicked, this, &VXMediaDialog::slotButtonOK);
    connect(mOk, &VXPushbutton::pressed, this, &VXMediaDialog::slotButtonOKPressed);
    connect(mOk, &VXPushbutton::released, this, &VXMediaDialog::slotButtonOKReleased);
    connect(mCancel, &VXPushbutton::clicked, this, &VXMediaDialog::slotButtonCancel);
    connect(mCancel, &VXPushbutton::pressed, this, &VXMediaDialog::slotButtonCancelPressed);
    connect(mCancel, &VXPushbutton::released, this, &VXMediaDialog::slotButtonCancelReleased);
    if (IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles())
        connect(cb, &IMainMediaFileManagerCallBack::signalUpdateFileIDNotify, this,
                &VXMediaDialog::slotUpdateFileIDNotify);
}

// The model, sort helper and factory are created without a Qt parent, so they are deleted by hand.
// The view lets go of the model first, and the model goes before the helper and the factory it was
// given. The scene needs no delete, since the preview owns it.
VXMediaDialog::~VXMediaDialog() {
    delete mNameTip;
    if (IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles())
        disconnect(cb, nullptr, this, nullptr);
    if (IMainMessageController* m = mainpanellists::messages())
        disconnect(m, nullptr, this, nullptr);
    mView->setModel(static_cast<QAbstractItemModel*>(nullptr));
    delete mModel;
    delete mSortHelper;
    delete mFactory;
}

void VXMediaDialog::initUI() {
    mOk->setBackgroudImage(DialogShared::kButtonSkin);
    DialogShared::setOkEnabled(mOk, false);
    mCancel->setBackgroudImage(DialogShared::kButtonSkin);
    mCancel->changeButtonState(BUTTON_STATE_REST);

    // These objects have no parent, so the destructor is responsible for them. The sort helper is
    // attached before sorting is turned on.
    mModel = new VXTreeModel(nullptr);
    mModel->setItemType(VXModelItem::VXModelItemType_TreeData);
    mSortHelper = new VXTreeModelDefaultSortHelper(nullptr);
    mModel->setSortHelper(mSortHelper);
    mView->setModel(mModel);
    mView->setSortingEnabled(true);
    // Column 1 is the date, so descending order puts the newest pictures on top.
    mView->sortByColumn(1, Qt::DescendingOrder);
    // A double click leaves folders as they are.
    mView->setExpandsOnDoubleClick(false);
    mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mView->setIndentation(30);
    mView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mView->setHeaderHeight(52);
    mView->setHeaderTextOffset(0, 58, 8);
    mView->setColumnWidth(0, 455);
    mView->setColumnWidth(1, 271);
    mView->setFrameShape(QFrame::Box);
    mView->setLastVerticalSeparatorVisiable(false);
    mView->setLineWidth(0);
    mView->setAutoScroll(false);
    mView->setFocusPolicy(Qt::NoFocus);
    mView->setHeaderText(0, tr("Name"));
    mView->setHeaderText(1, tr("Date"));
    mView->setDesignAttribute(VXVIEW::DesignAttr_CheckBoxIndicatorSpace, 20);
    mView->setDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent, 112);
    mView->setVisible(true);
    mView->SetAutoFlickTimerTimeAndFlickStep(10, 15);
    mView->setHeaderTextColor(QColor(178, 178, 178), 0);
    mView->setHeaderTextColor(QColor(178, 178, 178), 1);

    mFactory = new VXMediaSourceDataFactory();
    mScene = new QGraphicsScene(mPreview);
    mPreview->setScene(mScene);
    mPreview->setStyleSheet("border: 0px;");
    mPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    mFileName->installEventFilter(this);
    // Without this attribute Qt would not deliver touch events to the label, and the TouchBegin
    // and TouchEnd cases in eventFilter would not be reached.
    mFileName->setAttribute(Qt::WA_AcceptTouchEvents);
    for (QLabel* l : {mFileName, mResolution, mTitle})
        l->setStyleSheet("color: rgb(220, 220, 220)");
}

// Sets 24-pixel text everywhere. With both fonts given, the file name label takes the input font
// and the other widgets the general one; if either is missing, each widget keeps its own font and
// only its size changes.
void VXMediaDialog::setAllWidgetsFont() {
    if (mFont && mInputFont) {
        // The general font is copied before resizing, while the input font below is resized in
        // place, so whoever shares that object sees the new size too.
        QFont f = *mFont;
        f.setPixelSize(24);
        for (QWidget* w :
             {static_cast<QWidget*>(mTitle), static_cast<QWidget*>(mResolution), static_cast<QWidget*>(mOk),
              static_cast<QWidget*>(mCancel), static_cast<QWidget*>(mView->header())})
            w->setFont(f);
        for (int c = 0; c < 2; ++c)
            mView->setHeaderTextFont(f, c);
        mInputFont->setPixelSize(24);
        mFileName->setFont(*mInputFont);
        return;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(mTitle), static_cast<QWidget*>(mResolution), static_cast<QWidget*>(mFileName),
          static_cast<QWidget*>(mOk), static_cast<QWidget*>(mCancel)}) {
        QFont f = w->font();
        f.setPixelSize(24);
        w->setFont(f);
    }
}

void VXMediaDialog::changeSystemLanguage() {
    mOk->setText(tr("OK"));
    mCancel->setText(tr("Close"));
    setAllWidgetsFont();
}

// Adds one library to the tree and sets where the chosen files will go. Repeated calls accumulate,
// since the factory keeps the nodes of earlier ones. A null param adds no nodes, but position,
// target and count are still taken over.
void VXMediaDialog::setMediaSource(AddSourceDef::_tagMediaFileInfoParam* param, unsigned int position,
                                   FROM_VIEW view, unsigned int count) {
    if (param) {
        // The factory stores pointers to the nodes instead of copying them, so it is fed from the
        // dialog's own copy and not from the caller's object.
        mLibraries.push_back(*param);
        mFactory->importMediaSourceData(&mLibraries.back());
    }
    // Handed over after the import, so the model receives a factory that already knows the new
    // nodes.
    mModel->setFactory(mFactory);
    mView->setItemsDefaultHeight(64);
    mPosition = static_cast<int>(position);
    mView->sortByColumn(1, Qt::DescendingOrder);
    mItemCount = count;
    mTarget = view;
    if (mFont && mInputFont) {
        // The list holds indexes of more than one column. Each row is handled once, at its column
        // 0 index: the name there gets the input font, and its sibling in column 1 gets the
        // general font.
        for (const QModelIndex& i : mView->getAllModelIndex()) {
            if (i.column() != 0)
                continue;
            mFont->setPixelSize(24);
            mInputFont->setPixelSize(24);
            mModel->setData(i, *mInputFont, Qt::FontRole);
            mModel->setData(i.sibling(i.row(), 1), *mFont, Qt::FontRole);
        }
    }
    mView->viewport()->update();
}

// Puts the text on the label, cut and ended with dots if it is too wide, and returns true when it
// did not fit as it was. slotClicked keeps that result so that eventFilter knows whether a tip
// with the full name is needed.
bool VXMediaDialog::AdaptTextForLabel(QString text, QLabel* label) {
    const QFontMetrics fm(label->font());
    const int W = label->width();
    auto width = [&](const QString& s) { return fm.boundingRect(s).width(); };
    if (width(text) <= W) {
        label->setText(text);
        return false;
    }
    QString candidate = text;
    if (text.length() > 3) {
        // Tries prefixes that grow by two characters until one is too wide, then steps back one
        // size. If the prefix of 8 characters (i = 5) reaches the label width, the one of 6 is
        // used. If none reaches it, the last one tried stays: for 20 characters i ends at 9, which
        // gives 16 characters and the dots.
        for (int i = 1; i < text.length() / 2; ++i) {
            candidate = text.left(2 * (i - 1)) + "...";
            if (width(candidate) >= W) {
                candidate = i == 1 ? text + "..." : text.left(2 * (i - 1) - 2) + "...";
                break;
            }
        }
    }
    label->setText(candidate);
    return true;
}

// Reacts to a click with two separate sources: the OK button follows the ticked rows, while the
// preview and labels follow the current row. The index passed in is not used.
void VXMediaDialog::slotClicked(QModelIndex) {
    // A ticked folder is enough to enable OK; slotButtonOK drops folders later.
    DialogShared::setOkEnabled(mOk, !mView->getAllCheckedItems().isEmpty());
    const auto* node =
        static_cast<const AddSourceDef::_tagMediaFileNode*>(mView->getIndexData(mView->currentIndex()));
    if (!node)
        return;
    const QString name = QString::fromStdWString(node->name);
    if (node->isFolder) {
        mPreview->hide();
        mFileName->clear();
        mResolution->clear();
    } else {
        // The back-end names a library picture relative to its library folder; the thumbnail it sends
        // carries that folder, so a relative picture is previewed from its thumbnail.
        const QString path = QString::fromStdWString(node->path);
        QImage picture(QDir::isAbsolutePath(path) ? path : QString::fromStdWString(node->thumbnailPath));
        QImage scaled;
        // The null check also prevents a division by zero, since a picture that failed to load has
        // no width or height.
        if (!picture.isNull())
            scaled =
                picture.transformed(QTransform::fromScale(240.0 / picture.width(), 135.0 / picture.height()),
                                    Qt::FastTransformation);
        // Clearing the scene deletes the earlier pixmaps. The checker goes in first and so lies
        // underneath: it shows through transparent parts, and stands alone if the picture could
        // not be loaded.
        mScene->clear();
        mScene->addPixmap(QPixmap(":/Thumbnail_checker"));
        if (!scaled.isNull())
            mScene->addPixmap(QPixmap::fromImage(scaled));
        mScene->setSceneRect(0, 0, 240, 135);
        mPreview->show();
        // The full name is kept for the tip, because the label may only hold the shortened form.
        mFileNameText = name;
        mNameShortened = AdaptTextForLabel(name, mFileName);
        // The text depends on the target alone and is not measured from the picture.
        mResolution->setText((mTarget == FROM_LOGO1 || mTarget == FROM_LOGO2) ? "320x320" : "1920x1080");
    }
    mainpanellists::logOperation(kModule, "Select " + name + " Still Picture");
}

// Shows the full file name as a tip while the label is held down, and only when the name was
// shortened. Events are then passed on to the base class, so the label still gets them.
bool VXMediaDialog::eventFilter(QObject* obj, QEvent* e) {
    if (obj == mFileName && mNameShortened) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // One touch can arrive both as a touch and as a mouse press. The check keeps the
            // second from replacing, and so leaking, a tip that is already up.
            if (!mNameTip)
                mNameTip = VXToolTip::showText(mFileName->geometry(), mFileNameText, this, 32);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
            delete mNameTip;
            // Reset so that the next press creates a new tip and the destructor does not delete
            // this one again.
            mNameTip = nullptr;
            break;
        default:
            break;
        }
    }
    return VXDialog::eventFilter(obj, e);
}

// Sends the ids of the ticked files. It also runs from slotCloseMessage after a Yes, and then
// reads the ticks afresh and sends them with the accept flag just set. If only folders are ticked,
// the list is empty and nothing is sent.
void VXMediaDialog::slotButtonOK() {
    mainpanellists::logOperation(kModule, "Tap OK Button");
    std::vector<int> ids;
    for (const QModelIndex& i : mView->getAllCheckedItems()) {
        const auto* node = static_cast<const AddSourceDef::_tagMediaFileNode*>(mView->getIndexData(i));
        if (node && !node->isFolder)
            ids.push_back(static_cast<int>(node->id));
    }
    if (!ids.empty())
        addOptions(ids.data(), static_cast<int>(ids.size()));
}

// Passes the ids to the back-end call that matches mTarget, along with the position and both
// accept flags. Nothing is sent without a back-end, while the client id is -1, or for FROM_NONE.
void VXMediaDialog::addOptions(int* ids, int n) {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    switch (mTarget) {
    case FROM_INPUT:
        cb->addInputs(mPosition, mAcceptExisting, mAcceptOverLimit, ids, n);
        break;
    case FROM_TITLE1:
        cb->addTitle1(mPosition, mAcceptExisting, mAcceptOverLimit, ids, n);
        break;
    case FROM_TITLE2:
        cb->addTitle2(mPosition, mAcceptExisting, mAcceptOverLimit, ids, n);
        break;
    case FROM_LOGO1:
        cb->addLogo1(mPosition, mAcceptExisting, mAcceptOverLimit, ids, n);
        break;
    case FROM_LOGO2:
        cb->addLogo2(mPosition, mAcceptExisting, mAcceptOverLimit, ids, n);
        break;
    case FROM_AUX:
        cb->addAUXs(mPosition, mAcceptExisting, mAcceptOverLimit, ids, n);
        break;
    case FROM_NONE:
        break;
    }
}

// Has to run before a message is posted, so that its answer finds the slot connected. The unique
// connection keeps repeated refusals from running the slot several times for one answer.
void VXMediaDialog::listenToMessages() {
    if (IMainMessageController* m = mainpanellists::messages())
        connect(m, &IMainMessageController::signalCloseMessage, this, &VXMediaDialog::slotCloseMessage,
                Qt::UniqueConnection);
}

// Leaves the tick marks alone and only works out the state of the OK button from them again.
void VXMediaDialog::clearSelectedStatus() {
    DialogShared::setOkEnabled(mOk, !mView->getAllCheckedItems().isEmpty());
}

// Handles the outcome of an add request for whichever target is set, not just AUX. Refusals turn
// into messages, and success ends the exchange.
void VXMediaDialog::slotAddAUXResult(ADDSOURCESTATE state) {
    IMainMessageController* m = mainpanellists::messages();
    switch (state) {
    case AddSourceDef::ADDSOURCE_EXISTS:
        if (!m)
            return;
        listenToMessages();
        m->postMessage(static_cast<MessageDef::Message_ID>(kExists));
        break;
    case AddSourceDef::ADDSOURCE_OVERFLOW: {
        if (!m)
            return;
        listenToMessages();
        IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
        const AddSourceDef::_tagAddMediaFileStatusParam* status =
            cb ? cb->getTagAddMediaFileStatusParam() : nullptr;
        if (!status)
            return;
        // With no room left the message just names the maximum. With some room, say freeCount = 3,
        // the question carries "3" and a Yes sends the files again with mAcceptOverLimit set.
        if (status->freeCount < 1)
            m->postMessage(static_cast<MessageDef::Message_ID>(kNoPlace), QString::number(mMaxCount));
        else
            m->postMessage(static_cast<MessageDef::Message_ID>(kNotAllFit),
                           QString::number(status->freeCount));
        break;
    }
    case AddSourceDef::ADDSOURCE_OK:
        clearSelectedStatus();
        // The accept flags last until a request succeeds, because one request can raise both
        // questions. After a Yes to 100 the repeat may come back as an overflow, and a Yes to 103
        // then sends it with both flags true.
        mAcceptExisting = false;
        mAcceptOverLimit = false;
        break;
    default:
        break;
    }
}

// Takes the answer to a message from slotAddAUXResult. Closings with other ids are ignored and
// leave the connection in place, so the awaited answer can still arrive.
void VXMediaDialog::slotCloseMessage(MessageDefine::tagCloseParam param) {
    auto stopListening = [this] {
        if (IMainMessageController* m = mainpanellists::messages())
            disconnect(m, &IMainMessageController::signalCloseMessage, this,
                       &VXMediaDialog::slotCloseMessage);
    };
    switch (param.messageID) {
    case kNoPlace:
        stopListening();
        break;
    case kExists:
    case kExistsToo:
        // A question: only Yes sends the same files again, anything else sends nothing.
        stopListening();
        if (param.closeType == MessageDefine::CLOSE_YES) {
            mAcceptExisting = true;
            slotButtonOK();
        }
        break;
    case kNotAllFit:
        stopListening();
        if (param.closeType == MessageDefine::CLOSE_YES) {
            mAcceptOverLimit = true;
            slotButtonOK();
        }
        break;
    default:
        break;
    }
}

// Clears the tick of the file named in the back-end's notice. The search stops at the first match,
// as the factory lets each id into the tree once.
void VXMediaDialog::slotUpdateFileIDNotify() {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    const AddSourceDef::_tagMediaFileUpdateFileID* notice = cb ? cb->getUpdateFileIDNotify() : nullptr;
    if (!notice)
        return;
    for (const QModelIndex& i : mView->getAllCheckedItems()) {
        const auto* node = static_cast<const AddSourceDef::_tagMediaFileNode*>(mView->getIndexData(i));
        if (node && node->id == notice->fileID) {
            mView->setCheckState(QModelIndexList{i}, Qt::Unchecked);
            break;
        }
    }
}

void VXMediaDialog::showEvent(QShowEvent* e) {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
    VXDialog::showEvent(e);
}

// Key presses are swallowed, so Escape cannot close the dialog past slotButtonCancel, which takes
// the mask down and tells the back-end.
void VXMediaDialog::keyPressEvent(QKeyEvent*) {}

void VXMediaDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DialogShared::paintBackground(&p, rect());
    // The frame lies 2 pixels outside the tree on each side: the tree starts at 20, 71 and
    // measures 758 x 556.
    const QRect frame(18, 69, 762, 560);
    DialogShared::drawWidgetFrame(&frame, DialogShared::WIDGET_IMAGE, &p);
}

// Masks the main window, marks the dialog as shown and tells the back-end that adding starts, all
// before the base class runs the dialog. slotButtonCancel undoes these steps.
int VXMediaDialog::exec() {
    if (mMianWindow) {
        // sendEvent delivers before it returns, so an event on the stack is enough.
        QEvent show(DialogMaskEvents::kMediaMaskShow);
        QApplication::sendEvent(mMianWindow, &show);
    }
    mDialogIsShow = true;
    move(DialogShared::centredOver(mMianWindow, this));
    if (IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles())
        cb->addMediaFileStart();
    return VXDialog::exec();
}

// Counterpart of exec: removes the mask, reports the end to the back-end and clears the shown flag
// before closing. Another way of closing would have to do the same.
void VXMediaDialog::slotButtonCancel() {
    mainpanellists::logOperation(kModule, "Tap Close Button");
    if (mMianWindow) {
        QEvent hide(DialogMaskEvents::kMediaMaskHide);
        QApplication::sendEvent(mMianWindow, &hide);
    }
    if (IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles())
        cb->addMediaFileFinished();
    mDialogIsShow = false;
    close();
}

void VXMediaDialog::slotButtonOKPressed() {
    mOk->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMediaDialog::slotButtonOKReleased() {
    mOk->changeButtonState(BUTTON_STATE_REST);
}
void VXMediaDialog::slotButtonCancelPressed() {
    mCancel->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMediaDialog::slotButtonCancelReleased() {
    mCancel->changeButtonState(BUTTON_STATE_REST);
}
