/*
 * Draws one row of the input list, with a picture or live preview on the left and a name over a
 * status line on the right. The static predicates work out the kind of input from the item's
 * fields, and the building, naming and status code branches on them. The constructor builds the
 * children once. Later changes of data, name, video format, camera state or language are stored in
 * the row and then written to the existing label. The frame and colours are made separately, from
 * focus, selection and the tally state asked of the controller.
 */
#include <mainpanellists/InputItemWidget.h>

#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/GLVideoView.h>
#include <vxtoolkit/VXStoredImage.h>

#include <QApplication>
#include <QGLWidget>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

using SceneCommonDefine::tagInputItem;

namespace {
constexpr int kLabelWidth = 262;
constexpr int kLabelHeight = 135;
constexpr int kCameraMessage = 12;
} // namespace

// Null gives false here and in the other predicates, so callers may pass an absent item. This test
// takes precedence over bIsNonTitle: an item of type 7 with that flag set is a player, not a live
// input.
bool InputItemWidget::isMediaPlayer(const tagInputItem* d) {
    return d && d->iType >= 6 && d->iType <= 10;
}
bool InputItemWidget::isLive(const tagInputItem* d) {
    return d && d->bIsNonTitle && !isMediaPlayer(d);
}
// For an item that is not null, exactly one of isMediaPlayer, isLive and isStillPicture holds. A
// title of type 2 with bIsNonTitle false is therefore a still as well, and the missing file check
// applies to it.
bool InputItemWidget::isStillPicture(const tagInputItem* d) {
    return d && !d->bIsNonTitle && !isMediaPlayer(d);
}
bool InputItemWidget::isTitleResource(const tagInputItem* d) {
    return d && d->iType == 2;
}
bool InputItemWidget::isRemoteCamera(const tagInputItem* d) {
    return d && d->iType == 3 && d->iCameraKind == 4;
}
// Only the path is tested, not the disk: an empty thumbnail path is what marks the file as
// missing.
bool InputItemWidget::stillFileMissing(const tagInputItem* d) {
    return isStillPicture(d) && d->wstrThumbnailPath.empty();
}

// mHold keeps the item alive and mData is the plain pointer into it, so the two must change
// together. Without an item createUI stops before it makes the label, which is why later methods
// test mLabel.
InputItemWidget::InputItemWidget(QGLWidget* shareWidget, IUIInputController::Input data, QFont* font,
                                 QWidget* parent)
    : VXBaseItemWidget(parent), mHold(std::move(data)), mData(mHold.get()), mShareWidget(shareWidget),
      mFont(font) {
    setFixedSize(InputDef::kRowWidth, InputDef::kRowHeight);
    setAutoFillBackground(true);
    createUI();
    connectSignalSlot();
    setStyleSheet(InputDef::mRowStyle);
}

InputItemWidget::~InputItemWidget() {
    // Lets go of the preview's GL context before the view is deleted.
    if (mVideoView)
        mVideoView->doneCurrent();
    // The container (with the still's view and scene), the preview and the label may have been taken
    // off the row before it goes; they are deleted either way.
    delete mVideoView;
    // Qt takes a deleted child out of its parent, so the base destructor does not delete these
    // again. A live row makes no mLeft and a still makes no mVideoView; deleting null does
    // nothing.
    delete mLeft;
    delete mLabel;
}

// The font belongs to the caller and is shared through the pointer, so its size is set again
// before each use. A null result tells callers to leave the label's font alone.
QFont* InputItemWidget::font28() {
    if (mFont)
        mFont->setPixelSize(28);
    return mFont;
}

void InputItemWidget::setController(const IUIInputController* controller) {
    mController = controller;
}

int InputItemWidget::getInputID() const {
    return mData ? mData->iInputID : -1;
}
int InputItemWidget::getPortNum() const {
    return mData ? mData->iPortNum : -1;
}
// A row without an item counts as a still, so the list does not look for a preview on it.
bool InputItemWidget::getIsStill() const {
    return !mData || isStillPicture(mData);
}

void InputItemWidget::createUI() {
    if (!mData)
        return;
    // A live row's preview stands in the row itself: a holder of its own would be one more X window
    // (the preview's window makes its holder's), made and mapped with a round trip each on the GUI
    // thread, and one more level for every walk of the preview's ancestors. A still's picture has one.
    if (!isLive(mData) && !isMediaPlayer(mData)) {
        mLeft = new QWidget(this);
        mLeft->setFixedSize(240, 135);
        setChild(mLeft, ChildPosLeft);
        mLeft->move(3, 2);
    }
    // The holder must exist by now, because a still's view is made inside mLeft, and this call
    // also makes the label that is placed next.
    CreateInputUIData();
    setChild(mLabel, ChildPosRight);
    // The picture starts at x 3 and is 240 wide, so the label begins where it ends, at 243.
    mLabel->move(243, 0);
    layoutLabel();
    createWidget();
}

// Needs both mLabel and mData. A title has no description, so its name takes the full height of
// 135; otherwise 37 for the name and 90 below it use 127 of the 135.
void InputItemWidget::layoutLabel() {
    mLabel->setFixedSize(kLabelWidth, kLabelHeight);
    if (isTitleResource(mData)) {
        mLabel->getNameLabel()->setFixedSize(kLabelWidth - 6, kLabelHeight);
        mLabel->getDescriptionLabel()->setFixedSize(0, 0);
    } else {
        mLabel->getNameLabel()->setFixedSize(kLabelWidth - 6, 37);
        mLabel->getDescriptionLabel()->setFixedSize(kLabelWidth, 90);
    }
    mLabel->getNameLabel()->move(6, 0);
    mLabel->getDescriptionLabel()->move(6, 37);
    mLabel->getNameLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mLabel->getDescriptionLabel()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void InputItemWidget::CreateInputUIData() {
    if (isLive(mData) || isMediaPlayer(mData)) {
        mVideoView = new GLVideoView(this, mShareWidget, nullptr);
        // Media players share video ID 3, while a live input takes its port plus 4: port 0 shows
        // video 4 and port 5 shows video 9.
        mVideoView->setVideoID(isMediaPlayer(mData) ? 3 : mData->iPortNum + 4);
        mVideoView->setFixedSize(240, 135);
        // Mouse events go to the row beneath, so a press on the preview still acts on the row.
        mVideoView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setChild(mVideoView, ChildPosLeft);
        mVideoView->move(3, 2);
    } else {
        setThumbnail();
    }
    // The connection map of a new row is empty, so this starts with no status. The list supplies
    // the map after construction.
    camStatusPush();
    CreateInputUI();
    if (font28())
        mLabel->getDescriptionLabel()->setFont(*mFont);
    if (stillFileMissing(mData))
        showMissingFile();
    else if (isMediaPlayer(mData))
        showMediaDescription();
}

// Three fixed English names are matched literally and translated for display only. The item keeps
// the untranslated name, so the same match works again after a change of language.
QString InputItemWidget::shownName() const {
    if (isTitleResource(mData))
        return QString::fromStdWString(mData->wstrTitleName);
    if (isMediaPlayer(mData))
        return tr("Media Player");
    const QString name = QString::fromStdWString(mData->wstrName);
    if (name == "Color Bar")
        return tr("Color Bar");
    if (name == "Black")
        return tr("Black");
    if (name == "Media Player")
        return tr("Media Player");
    return name;
}

void InputItemWidget::CreateInputUI() {
    mLabel = new VXTextLabelWidget(shownName(), QVector<QString>{QString()});
    if (font28())
        mLabel->setNameLabelFont(mFont);
    if (!isTitleResource(mData))
        mLabel->getDescriptionLabel()->setStyleSheet(InputDef::mWarningStyle);
}

// The name is blanked and the description carries the message. updateDescription leaves such a row
// alone, so a later status does not overwrite it.
void InputItemWidget::showMissingFile() {
    mLabel->setName(QString());
    mLabel->IsNotTitler();
    layoutLabel();
    mLabel->getDescriptionLabel()->setStyleSheet(InputDef::mWarningStyle);
    mLabel->setDescriptionLabelText(tr("File not found"));
}

// A player's title is fixed, so the clip's name goes into the description; an empty wstrPath means
// that no clip has been chosen.
void InputItemWidget::showMediaDescription() {
    QLabel* d = mLabel->getDescriptionLabel();
    if (font28())
        d->setFont(*mFont);
    if (!mData->wstrPath.empty()) {
        d->setStyleSheet(InputDef::mClipNameStyle);
        mLabel->setDescriptionLabelText(QString::fromStdWString(mData->wstrName));
    } else {
        d->setStyleSheet(InputDef::mWarningStyle);
        mLabel->setDescriptionLabelText(tr("File not selected"));
    }
    layoutLabel();
}

void InputItemWidget::fillScene() {
    // Clearing deletes the old items, so repeated calls do not pile them up. The backdrop is added
    // first because items of equal Z are stacked in the order they are added.
    mScene->clear();
    mScene->addPixmap(QPixmap(InputDef::mThumbBackdrop));
    mScene->addPixmap(QPixmap::fromImage(mThumb));
}

void InputItemWidget::setThumbnail() {
    const QString path = mData->wstrThumbnailPath.empty() ? QString(InputDef::mDefaultThumbPath)
                                                          : QString::fromStdWString(mData->wstrThumbnailPath);
    // Ignoring the aspect ratio fills the frame exactly: a 400 by 300 picture becomes 240 by 135,
    // not 180 by 135.
    mThumb = vxtoolkit::storedImage(path).scaled(240, 135, Qt::IgnoreAspectRatio);
    if (!mThumbView) {
        mThumbView = new QGraphicsView(mLeft);
        mThumbView->setStyleSheet("background:rgb(51, 51, 51);border: 0px");
        mScene = new QGraphicsScene(mThumbView);
        mThumbView->setScene(mScene);
        mScene->setSceneRect(0, 0, 240, 135);
        mThumbView->setFixedSize(240, 135);
        mThumbView->setSceneRect(0, 0, 240, 135);
        mThumbView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mThumbView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mThumbView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    fillScene();
}

// A null item is ignored and the row keeps what it shows. The left side is not rebuilt: a still
// gets a new picture, while a live row keeps its preview and video ID.
void InputItemWidget::setInputItemData(IUIInputController::Input data) {
    if (!data)
        return;
    mHold = std::move(data);
    mData = mHold.get();
    if (isStillPicture(mData) && mThumbView) {
        const QString path = mData->wstrThumbnailPath.empty()
                                 ? QString(InputDef::mDefaultThumbPath)
                                 : QString::fromStdWString(mData->wstrThumbnailPath);
        mThumb = vxtoolkit::storedImage(path);
        fillScene();
    }
    // The new item may name another remote camera, so the status is worked out again before
    // updateDescription reads it.
    camStatusPush();
    if (!mLabel)
        return;
    if (font28())
        mLabel->setNameLabelFont(mFont);
    updateDescription();
    if (isTitleResource(mData))
        mLabel->setName(QString::fromStdWString(mData->wstrTitleName));
    else if (isMediaPlayer(mData))
        mLabel->setName(tr("Media Player"));
    else
        mLabel->setName(QString::fromStdWString(mData->wstrName));
    layoutLabel();
    // Must come last, since for a missing still it blanks the name set above.
    setInputName();
}

void InputItemWidget::setInputName() {
    if (stillFileMissing(mData) && mLabel)
        showMissingFile();
}

void InputItemWidget::setName(std::wstring name) {
    if (!mData || !mLabel)
        return;
    // This writes into the item itself, so other holders of the same item see the new name too.
    mData->wstrName = name;
    if (font28())
        mLabel->setNameLabelFont(mFont);
    const QString n = QString::fromStdWString(name);
    if (n == "Color Bar")
        mLabel->setName(tr("Color Bar"));
    else if (n == "Black")
        mLabel->setName(tr("Black"));
    else if (n == "Media Player")
        mLabel->setName(tr("Media player"));
    else if (isMediaPlayer(mData)) {
        mLabel->setName(tr("Media Player"));
        showMediaDescription();
    } else
        mLabel->setName(n);
}

void InputItemWidget::updateDescription() {
    if (!mData || !mLabel)
        return;
    if (isMediaPlayer(mData)) {
        showMediaDescription();
        return;
    }
    if (stillFileMissing(mData))
        return;
    // The video format wins over the camera status: with both "No Signal" and "No Response"
    // stored, "No Signal" is shown. With neither, one empty line wipes the old text.
    QVector<QString> lines = !mFormat.isEmpty()      ? mFormat
                             : !mCamStatus.isEmpty() ? mCamStatus
                                                     : QVector<QString>{QString()};
    mLabel->setDescription(lines);
}

// Matches the untranslated text and stores the translation. Any other text leaves mFormat empty,
// which lets the camera status through.
void InputItemWidget::setVideoFormatInfo(QString text) {
    mFormat.clear();
    if (text == "(No Signal)")
        mFormat.append(tr("No Signal"));
    else if (text == "(Format Mismatch)")
        mFormat.append(tr("Format Mismatch"));
    else if (text == "(HDCP)")
        mFormat.append(tr("HDCP"));
    updateDescription();
}

// An input counts when it is the background or either foreground of the side that pgm picks.
bool InputItemWidget::isTallyTarget(bool pgm) const {
    if (!mController || !mController->getGUITallyEnable() || !mData)
        return false;
    if (stillFileMissing(mData))
        return false;
    const int id = mData->iInputID;
    return id == mController->getBGInputID(pgm) || id == mController->getFGInputID(KeyDefine::FG1, pgm) ||
           id == mController->getFGInputID(KeyDefine::FG2, pgm);
}

namespace {
InputDef::Tally tallyOf(const InputItemWidget* row) {
    // Asked first, so an input used on both sides is shown as Pgm.
    if (row->isTallyTarget(true))
        return InputDef::Tally::Pgm;
    if (row->isTallyTarget(false))
        return InputDef::Tally::Next;
    return InputDef::Tally::None;
}
} // namespace

void InputItemWidget::setItemDefaultStyle() {
    setStyleSheet(InputDef::rowStyleSheet(getFocusState(), false, tallyOf(this)));
}

void InputItemWidget::setItemSelectedStyle() {
    setStyleSheet(InputDef::rowStyleSheet(getFocusState(), true, tallyOf(this)));
}

// The copy shares the item and the font with this row. For a live input it makes a second preview
// with the same video ID.
VXBaseItemWidget* InputItemWidget::clone() {
    auto* copy = new InputItemWidget(mShareWidget, mHold, mFont, parentWidget());
    copy->setController(mController);
    copy->setFocusState(getFocusState());
    if (isSelected())
        copy->setItemSelectedStyle();
    else
        copy->setItemDefaultStyle();
    return copy;
}

void InputItemWidget::connectSignalSlot() {
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &InputItemWidget::slotLostFocus);
}

bool InputItemWidget::getPopupWidgetState() const {
    return QApplication::activePopupWidget() != nullptr;
}

bool InputItemWidget::getModalWidgetState() const {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window that contains this row does not count as having taken the focus.
    return modal && modal != window();
}

void InputItemWidget::slotLostFocus() {
    if (getModalWidgetState() || getPopupWidgetState()) {
        // A menu or dialog only borrows the focus, so the row keeps its frame while one is open.
        setFocusState(true);
        return;
    }
    if (isSelected())
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}

void InputItemWidget::changeSystemLanguage() {
    if (!mData || !mLabel)
        return;
    if (font28())
        mLabel->setNameLabelFont(mFont);
    mLabel->setName(shownName());
    if (isMediaPlayer(mData))
        showMediaDescription();
    if (stillFileMissing(mData))
        showMissingFile();
    changeSystemLanguageForCamStatus();
}

void InputItemWidget::changeSystemLanguageForCamStatus() {
    if (isRemoteCamera(mData) && !mCamStatus.isEmpty()) {
        // The text is made afresh from the flag, as the stored one is already in the old language.
        mCamStatus = {mCamInitializing ? tr("Initializing") : tr("No Response")};
        if (font28())
            mLabel->getDescriptionLabel()->setFont(*mFont);
        updateDescription();
    }
}

// Stores the text and tells the list, but does not redraw; updateDescription puts it on screen.
void InputItemWidget::setCamStatus(const QString& text, bool needShow) {
    mCamStatus.clear();
    if (!text.isEmpty())
        mCamStatus.append(text);
    emit signalsInputNoRespose(getInputID(), needShow);
}

void InputItemWidget::setInitCamStatus() {
    setCamStatus(tr("Initializing"), false);
}
void InputItemWidget::setNoResponseState() {
    setCamStatus(tr("No Response"), true);
}
void InputItemWidget::clearCamStatus() {
    setCamStatus(QString(), false);
}

void InputItemWidget::showCamInitStatus(int camID) {
    if (!isRemoteCamera(mData) || mData->iRemoteCamera != camID)
        return;
    setInitCamStatus();
    mCamInitializing = true;
    updateDescription();
}

void InputItemWidget::updateCamStatusAfterInit(int camID, bool connected) {
    mCamInitializing = false;
    if (!isRemoteCamera(mData) || mData->iRemoteCamera != camID)
        return;
    if (connected)
        clearCamStatus();
    else
        setNoResponseState();
    updateDescription();
}

void InputItemWidget::closeCamInitStatus(int camID, bool connected) {
    updateCamStatusAfterInit(camID, connected);
    mConnect[camID] = connected;
}

void InputItemWidget::updateCamStatus(int camID, bool connected) {
    if (isRemoteCamera(mData) && mData->iRemoteCamera == camID) {
        if (mCamInitializing)
            updateCamStatusAfterInit(camID, connected);
        else
            updateCamStatusWhenConnectCome(camID, connected);
    }
    // Written last, because updateCamStatusWhenConnectCome compares the new state with the one
    // stored here.
    mConnect[camID] = connected;
}

void InputItemWidget::updateCamStatusWhenConnectCome(int camID, bool connected) {
    // An unknown camera counts as disconnected, so a first report of no connection changes
    // nothing, while a first connection clears the status.
    if (!mConnect.contains(camID))
        mConnect[camID] = false;
    if (mConnect[camID] == connected)
        return;
    if (connected) {
        clearCamStatus();
        updateDescription();
        return;
    }
    IMainMessageController* messages = mainpanellists::messages();
    if (!messages)
        return;
    // On a lost connection the row's text waits until the message is closed. The unique connection
    // keeps repeated losses from running the slot several times.
    connect(messages, &IMainMessageController::signalCloseMessage, this, &InputItemWidget::slotCloseMessage,
            Qt::UniqueConnection);
    messages->postMessage(static_cast<MessageDef::Message_ID>(kCameraMessage),
                          QString::fromStdWString(mData->wstrName));
}

void InputItemWidget::slotCloseMessage(MessageDefine::tagCloseParam closeParam) {
    if (closeParam.messageID != kCameraMessage)
        return;
    if (IMainMessageController* messages = mainpanellists::messages())
        disconnect(messages, &IMainMessageController::signalCloseMessage, this,
                   &InputItemWidget::slotCloseMessage);
    setNoResponseState();
    mLabel->getDescriptionLabel()->move(6, 37);
    // The camera may have come back while the message was open; the map has followed it, so the
    // status just set is dropped again.
    if (mData && mConnect.value(mData->iRemoteCamera, false))
        clearCamStatus();
    updateDescription();
}

void InputItemWidget::setCameraesConnectStatus(QMap<int, bool> map) {
    mConnect = map;
    if (isRemoteCamera(mData) && mConnect.contains(mData->iRemoteCamera)) {
        if (mConnect[mData->iRemoteCamera])
            clearCamStatus();
        else
            setNoResponseState();
        updateDescription();
    }
}

// A camera absent from the map has not reported yet and is not shown as failed.
void InputItemWidget::camStatusPush() {
    if (isRemoteCamera(mData) && mConnect.contains(mData->iRemoteCamera) && !mConnect[mData->iRemoteCamera])
        setNoResponseState();
    else
        clearCamStatus();
}

bool InputItemWidget::connectCam(int camID) {
    if (!mConnect.contains(camID))
        mConnect[camID] = false;
    return mConnect[camID];
}
