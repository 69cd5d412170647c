/*
 * Shows one option of the list in one of two forms: a compact row 48 pixels high when its part of
 * the record is absent, or a row 147 pixels high with text, a preview and a separate right-hand
 * button. listType picks which part of the OptionRecord is read, in the constructor and again in
 * setOptionData. That part leads to a still picture or a live video view, and swapViews changes
 * which one is visible. setOptionData refreshes the preview but does not turn one form into the
 * other. Selection and focus together drive frame, button, text and icon styles.
 */
#include <mainpaneloptions/VXOptionItemWidget.h>

#include <mainpanelvideo/GLVideoView.h>
#include <vxtoolkit/VXStoredImage.h>

#include <QApplication>
#include <QGLWidget>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

using namespace OptionDef;
using namespace OptionDef::OptionType;

namespace {

const QString kGreyFrame = QStringLiteral(
    "VXOptionItemWidget{border: 2px solid rgb(230, 230, 230);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(219, 219, 219), stop:1 rgb(177, 177, "
    "177)); }");
const QString kFocusedGreyFrame = QStringLiteral(
    "VXOptionItemWidget{border: 2px solid rgb(0,186,230);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(219, 219, 219), stop:1 rgb(177, 177, "
    "177));}");
const QString kBlueFrame = QStringLiteral(
    "VXOptionItemWidget{border: 2px solid rgb(147, 162, 208);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, 84, 178), stop:1 rgb(24, 55, 164)); "
    "}");
const QString kFocusedBlueFrame = QStringLiteral(
    "VXOptionItemWidget{border: 2px solid rgb(0,186,230);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, 84, 178), stop:1 rgb(24, 55, 164)); "
    "}");
const QString kGreyButton = QStringLiteral(
    "QPushButton{border: none;background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 "
    "rgb(219, 219, 219), stop:1 rgb(177, 177, 177)); }");
const QString kFocusedGreyButton = QStringLiteral(
    "QPushButton{border: none;background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 "
    "rgb(219, 219, 219), stop:1 rgb(177, 177, 177));}");
const QString kBlueButton = QStringLiteral(
    "QPushButton{border: none;background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 "
    "rgb(56, 84, 178), stop:1 rgb(24, 55, 164)); }");
const QString kCyanPress = QStringLiteral(
    "QPushButton{border: 2px solid rgb(0,186,230);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(199, 209, 230), stop:1 rgb(143, 175, "
    "237)); }");
const QString kLightPress = QStringLiteral(
    "QPushButton{border: 2px solid rgb(230,230,230);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(199, 209, 230), stop:1 rgb(143, 175, "
    "237)); }");
const QString kBlueGreyPress = QStringLiteral(
    "QPushButton{border: 2px solid rgb(147, 162, 208);border-radius: 4px;background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(199, 209, 230), stop:1 rgb(143, 175, "
    "237)); }");

const QString kNameOn = QStringLiteral("color:rgb(220,220,220)");
const QString kNameOff = QStringLiteral("color:black");
// Used for the description while hasThumbnailPath is false, whether the row is selected or not.
const QString kDescriptionWarning = QStringLiteral("color:rgb(255, 220, 0)");

QString fromW(const std::wstring& s) {
    return QString::fromStdWString(s);
}

// The default path of a record not filled in ("undefined", as a snapshot record starts) names no
// file. An image reader given it would look in the working folder, for it and for it with each picture
// suffix, and show whatever it found there.
bool namesAFile(const std::wstring& path) {
    // A path that fails this test gives a blank picture. It does not by itself raise the warning,
    // which depends on the path being empty.
    return !path.empty() && path != L"undefined";
}

} // namespace

VXOptionItemWidget::VXOptionItemWidget(QGLWidget* share, OptionRecord* data, QFont* f, OPTIONLIST_TYPE type,
                                       QWidget* parent)
    : VXBaseItemWidget(parent), shareWidget(share), listType(type), optionData(data), font(f) {
    setAutoFillBackground(true);
    // The names must be filled before createItem, which looks its own up by listType.
    createItemName();
    createItem();
    connectSignalSlot();
    // The record is the caller's; nothing of it is kept past the call.
    optionData = nullptr;
}

VXOptionItemWidget::~VXOptionItemWidget() {
    itemNames.clear();
    optionData = nullptr;
    shareWidget = nullptr;
    // Children are deleted before their parents throughout, because a Qt parent deletes its
    // children and a later delete would hit a freed object. The lock icon sits in nameLabel or
    // textLabel, the views in previewHolder, rightPanel in rightButton, and textLabel and
    // previewHolder in leftButton, which therefore goes last.
    delete lockLabel;
    lockLabel = nullptr;
    delete skipLabel;
    skipLabel = nullptr;
    delete nameLabel;
    nameLabel = nullptr;
    if (videoView) {
        // The GL context is released from this thread before the widget that holds it is
        // destroyed.
        videoView->doneCurrent();
        delete videoView;
        videoView = nullptr;
    }
    if (thumbnailScene) {
        thumbnailScene->clear();
        delete thumbnailScene;
        thumbnailScene = nullptr;
    }
    delete thumbnailView;
    thumbnailView = nullptr;
    // No delete here: the warning is a child of textLabel or of the row itself and goes with that
    // parent. The pointer is cleared before textLabel is deleted, so it never dangles.
    warningLabel = nullptr;
    delete textLabel;
    textLabel = nullptr;
    delete previewHolder;
    previewHolder = nullptr;
    delete rightPanel;
    rightPanel = nullptr;
    delete rightButton;
    rightButton = nullptr;
    delete leftButton;
    leftButton = nullptr;
    font = nullptr;
}

// Types 8 to 12 all give 3, and a type not listed gives the input number plus 4, so input 3 gives
// 7. Keep this table equal to VXAuxOptionItemWidget::videoIdOf.
int VXOptionItemWidget::auxVideoID(int auxType, int inputNumber) {
    switch (auxType) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 6:
        return 11;
    case 7:
        return 10;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return 3;
    default:
        return inputNumber + 4;
    }
}

void VXOptionItemWidget::createItemName() {
    // The position of each name must equal the value of its list type, because createItem uses
    // listType as the index. A new type in the middle of the enumeration needs its name at the
    // same place here.
    for (const char* n : {"Title1", "Title2", "Camera", "Transition", "Effect", "Logo1", "Logo2", "AUX"})
        itemNames << QCoreApplication::translate("VXOptionItemWidget", n);
}

void VXOptionItemWidget::createItem() {
    // Without a record, or with a type outside TITLE1 to AUX, no widget is built at all. This is
    // why later methods test the pointers they use.
    if (!optionData || listType < TITLE1 || listType > AUX)
        return;
    name = itemNames.value(listType);
    switch (listType) {
    case TITLE1:
        createTitleItem(optionData->title1.get());
        break;
    case TITLE2:
        createTitleItem(optionData->title2.get());
        break;
    case CAMERA:
        createStillItem(optionData->cameraSs ? &optionData->cameraSs->wstrThumbnailPath : nullptr);
        break;
    case TRANS:
        createStillItem(optionData->trans ? &optionData->trans->thumbnailPath : nullptr);
        break;
    case EFFECT:
        createStillItem(optionData->effect ? &optionData->effect->thumbnailPath : nullptr);
        break;
    case LOGO1:
        createLogoItem(optionData->logo1.get());
        break;
    case LOGO2:
        createLogoItem(optionData->logo2.get());
        break;
    case AUX:
        createAuxItem(optionData->aux.get());
        break;
    }
}

// A missing title gives the compact form. An input title shows live video numbered port plus 4, so
// port 1 gives 5; other titles show their alpha thumbnail. The protect icon is made last in both
// forms, since its parent label is created by the button method.
void VXOptionItemWidget::createTitleItem(const SceneCommonDefine::tagTitleItem* title) {
    if (!title) {
        buttonType = OPTIONBUTTON_L;
        createLButton();
        createLProtect();
        return;
    }
    buttonType = OPTIONBUTTON_H;
    if (title->bIsInput) {
        isStill = false;
        videoID = title->iPortNum + 4;
    } else {
        isStill = true;
        thumbnailPath = title->wstrThumbnailAlphaPath;
    }
    createHButton();
    createHProtect();
}

// A null pointer means the option is absent and gives the compact form. A pointer to an empty
// string means it is present without a picture, which gives the high form with the warning.
void VXOptionItemWidget::createStillItem(const std::wstring* path) {
    if (!path) {
        buttonType = OPTIONBUTTON_L;
        createLButton();
        return;
    }
    buttonType = OPTIONBUTTON_H;
    isStill = true;
    thumbnailPath = *path;
    createHButton();
}

void VXOptionItemWidget::createLogoItem(const SceneCommonDefine::tagLOGOItem* logo) {
    if (!logo) {
        createLButton();
        createLProtect();
        return;
    }
    buttonType = OPTIONBUTTON_H;
    isStill = true;
    thumbnailPath = logo->wstrThumbnailPath;
    createHButton();
    createHProtect();
}

void VXOptionItemWidget::createAuxItem(const SceneCommonDefine::tagAuxItem* aux) {
    if (!aux) {
        createLButton();
        createLLock();
        return;
    }
    buttonType = OPTIONBUTTON_H;
    // Types 8 to 12 are live even when bIsAnimate is false, so type 9 always shows video 3.
    // updateAuxItem repeats this test and must stay in step with it.
    if (aux->bIsAnimate || (aux->iType >= 8 && aux->iType <= 12)) {
        isStill = false;
        videoID = auxVideoID(aux->iType, aux->iInputID);
    } else {
        isStill = true;
        thumbnailPath = aux->wstrThumbnailPath;
    }
    createHButton();
    createHLock();
}

void VXOptionItemWidget::createLButton() {
    createLSkip();
    setFixedSize(512, 48);
    nameLabel = new QLabel;
    nameLabel->setFixedSize(500, 48);
    if (font) {
        font->setPixelSize(20);
        nameLabel->setFont(*font);
    }
    nameLabel->setText(name);
    nameLabel->setStyleSheet(QStringLiteral(".QLabel {color:black}"));
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setChild(nameLabel, ChildPosOnly);
    nameLabel->move(13, 0);
    // A compact row has neither button nor text area, so the style setters skip those and colour
    // only the frame and the icons.
    setItemDefaultStyle();
    createWidget();
}

// The left button spans 2 to 459 and the right one 459 to 510, which leaves a 2 pixel frame in a
// row 512 wide. Inside the left button the text ends at 210 and the preview runs from 215 to 455.
// Changing one width means shifting everything to its right.
void VXOptionItemWidget::createHButton() {
    setFixedSize(512, 147);
    leftButton = new VXPushbutton(this);
    leftButton->setFixedSize(457, 143);
    leftButton->move(2, 2);

    textLabel = new VXTextLabelWidget(name);
    textLabel->setFixedSize(206, 135);
    textLabel->getNameLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLabel->getNameLabel()->setFixedSize(textLabel->width() - 5, 37);
    if (font) {
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
    }
    setLeftFontOnStyle();
    // Text and preview let the mouse through, so a press anywhere on them lands on leftButton.
    textLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    textLabel->setParent(leftButton);
    if (parentWidget())
        textLabel->installEventFilter(parentWidget());
    textLabel->move(4, 4);
    textLabel->getNameLabel()->setParent(textLabel);
    textLabel->getNameLabel()->move(5, 5);
    textLabel->getDescriptionLabel()->setParent(textLabel);
    textLabel->getDescriptionLabel()->move(5, 50);

    previewHolder = new QWidget;
    previewHolder->setFixedSize(240, 135);
    // textLabel and previewHolder must both exist by now. Without the holder the two calls return
    // at once, and without the text area a warning would be attached to the row itself.
    if (isStill)
        setThumbnail(TITLE1);
    else
        setVideoView();
    previewHolder->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    previewHolder->setParent(leftButton);
    if (parentWidget())
        previewHolder->installEventFilter(parentWidget());
    previewHolder->move(215, 4);
    setChild(leftButton, ChildPosLeft);

    rightButton = new VXPushbutton(this);
    rightButton->setFixedSize(51, 143);
    rightButton->move(459, 2);
    rightPanel = new QLabel(rightButton);
    rightPanel->setFixedSize(57, 135);
    createHSkip();
    rightPanel->move(0, 4);
    setChild(rightButton, ChildPosRight);

    // The high form ends its construction selected, even if a missing picture switched it to the
    // default style a few steps earlier. The description stays yellow in that case, because its
    // colour depends on hasThumbnailPath.
    setItemSelectedStyle();
    createWidget();
}

void VXOptionItemWidget::createLSkip() {
    skipLabel = new QLabel(this);
    skipLabel->setGeometry(478, 16, 12, 17);
    skipLabel->setStyleSheet(SKIP_STYLE_L);
    skipLabel->setAlignment(Qt::AlignBottom);
}

void VXOptionItemWidget::createHSkip() {
    skipLabel = new QLabel(rightPanel);
    skipLabel->setGeometry(17, 59, 12, 17);
    skipLabel->setStyleSheet(SKIP_STYLE_H);
}

void VXOptionItemWidget::createLProtect() {
    lockLabel = new QLabel(nameLabel);
    lockLabel->setGeometry(145, 7, 32, 32);
    lockLabel->setStyleSheet(PROTECT_STYLE_L);
    lockLabel->setAlignment(Qt::AlignBottom);
    // The icon stays hidden until slotLock is called with true; the other three lock and protect
    // methods do the same.
    lockLabel->hide();
}

void VXOptionItemWidget::createHProtect() {
    lockLabel = new QLabel(textLabel);
    lockLabel->setGeometry(151, 8, 32, 32);
    lockLabel->setStyleSheet(PROTECT_STYLE_H);
    lockLabel->hide();
}

void VXOptionItemWidget::createLLock() {
    lockLabel = new QLabel(nameLabel);
    lockLabel->setGeometry(145, 7, 32, 32);
    lockLabel->setStyleSheet(LOCK_STYLE_L);
    lockLabel->setAlignment(Qt::AlignBottom);
    lockLabel->hide();
}

void VXOptionItemWidget::createHLock() {
    lockLabel = new QLabel(textLabel);
    lockLabel->setGeometry(151, 8, 32, 32);
    lockLabel->setStyleSheet(LOCK_STYLE_H);
    lockLabel->hide();
}

// The label is made on first need and then reused, so repeated warnings do not stack up.
void VXOptionItemWidget::createWarningLabel() {
    if (warningLabel)
        return;
    // The compact form has no text area; its warning goes on the item itself.
    warningLabel = new QLabel(textLabel ? static_cast<QWidget*>(textLabel) : this);
    warningLabel->setGeometry(10, 50, 32, 32);
    warningLabel->setStyleSheet(WARNING_STYLE);
    warningLabel->hide();
}

void VXOptionItemWidget::hideWarningLabel() {
    // isHidden is true only after an explicit hide, whereas isVisible would also be false while
    // the row's window is not yet shown. When a warning is really withdrawn, the row also returns
    // to the selected look that a missing picture took away.
    if (warningLabel && !warningLabel->isHidden()) {
        warningLabel->hide();
        setLeftFontOnStyle();
        setItemSelectedStyle();
    }
}

void VXOptionItemWidget::updateWarningInfo(bool show) {
    createWarningLabel();
    warningLabel->setVisible(show);
}

void VXOptionItemWidget::setSkipImage(OPTIONBUTTON_TYPE type) {
    if (skipLabel)
        skipLabel->setStyleSheet(type == OPTIONBUTTON_H ? SKIP_STYLE_H : SKIP_STYLE_L);
}

// Rows of type AUX carry a lock icon, the others a protect icon. Camera, transition and effect
// rows create neither and leave here at once.
void VXOptionItemWidget::setLockImage(OPTIONBUTTON_TYPE type) {
    if (!lockLabel)
        return;
    if (listType == AUX)
        lockLabel->setStyleSheet(type == OPTIONBUTTON_H ? LOCK_STYLE_H : LOCK_STYLE_L);
    else
        lockLabel->setStyleSheet(type == OPTIONBUTTON_H ? PROTECT_STYLE_H : PROTECT_STYLE_L);
}

void VXOptionItemWidget::slotLock(bool locked) {
    // In the high form the icon variant follows the selection, so it is refreshed before being
    // shown. A compact row keeps the variant it already has.
    if (buttonType == OPTIONBUTTON_H)
        setLockImage(isSelected() ? OPTIONBUTTON_H : OPTIONBUTTON_L);
    if (lockLabel)
        lockLabel->setVisible(locked);
}

void VXOptionItemWidget::slotLostFocus() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* popup = QApplication::activePopupWidget();
    // A popup or a modal window other than the row's own takes focus only for a while, so the row
    // stays marked as focused. In the other case the flag must be cleared before updateFocusState,
    // which picks colours from it.
    if ((modal && !modal->isHidden() && modal != window()) || (popup && !popup->isHidden())) {
        setFocusState(true);
        return;
    }
    setFocusState(false);
    updateFocusState();
}

void VXOptionItemWidget::updateFocusState() {
    if (isSelected())
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}

void VXOptionItemWidget::setItemDefaultStyle() {
    setSelected(false);
    setSkipImage(OPTIONBUTTON_L);
    setLockImage(OPTIONBUTTON_L);
    setLeftFontOffStyle();
    const bool focused = getFocusState();
    setStyleSheet(focused ? kFocusedGreyFrame : kGreyFrame);
    // Either button may still be missing. In a compact row both are, and during createHButton a
    // missing picture brings control here before rightButton has been made.
    for (VXPushbutton* b : {leftButton, rightButton})
        if (b)
            b->setStyleSheet(focused ? kFocusedGreyButton : kGreyButton);
    update();
}

// The selected flag is set here along with the colours, so calling this does more than restyle.
// Code that wants to repaint the present state goes through updateFocusState, which asks the flag
// first.
void VXOptionItemWidget::setItemSelectedStyle() {
    setSelected(true);
    setSkipImage(OPTIONBUTTON_H);
    setLockImage(OPTIONBUTTON_H);
    setLeftFontOnStyle();
    setStyleSheet(getFocusState() ? kFocusedBlueFrame : kBlueFrame);
    for (VXPushbutton* b : {leftButton, rightButton})
        if (b)
            b->setStyleSheet(kBlueButton);
    update();
}

void VXOptionItemWidget::setLeftFontOnStyle() {
    if (!textLabel)
        return;
    textLabel->getNameLabel()->setStyleSheet(kNameOn);
    textLabel->getDescriptionLabel()->setStyleSheet(hasThumbnailPath ? kNameOn : kDescriptionWarning);
}

void VXOptionItemWidget::setLeftFontOffStyle() {
    if (!textLabel)
        return;
    textLabel->getNameLabel()->setStyleSheet(kNameOff);
    textLabel->getDescriptionLabel()->setStyleSheet(hasThumbnailPath ? kNameOff : kDescriptionWarning);
}

void VXOptionItemWidget::setLButtonPressedStyle() {
    setStyleSheet(getFocusState() ? kCyanPress : kLightPress);
}

void VXOptionItemWidget::setLButtonReleasedStyle() {
    setStyleSheet(kGreyFrame);
}

// The pressed button turns light, so the lock icon and the text change to their variants for a
// light background even on a selected row. The selected flag is left alone, and
// setLeftChildReleaseStyle uses it to restore the right look.
void VXOptionItemWidget::setLeftChildPressedStyle() {
    if (!leftButton)
        return;
    setLockImage(OPTIONBUTTON_L);
    if (getFocusState())
        setStyleSheet(isSelected() ? kFocusedBlueFrame : kFocusedGreyFrame);
    leftButton->setStyleSheet(isSelected() ? kBlueGreyPress : kLightPress);
    setLeftFontOffStyle();
}

void VXOptionItemWidget::setLeftChildReleaseStyle() {
    if (!leftButton)
        return;
    if (isSelected()) {
        setLockImage(OPTIONBUTTON_H);
        leftButton->setStyleSheet(kBlueButton);
        setLeftFontOnStyle();
    } else {
        setLockImage(OPTIONBUTTON_L);
        leftButton->setStyleSheet(kGreyButton);
        setLeftFontOffStyle();
    }
}

// Only the skip icon and the right button change here; the text and lock icon belong to the left
// half and keep their look.
void VXOptionItemWidget::setRightChildPressedStyle() {
    if (!rightButton)
        return;
    setSkipImage(OPTIONBUTTON_L);
    rightButton->setStyleSheet(isSelected() ? kBlueGreyPress : kLightPress);
}

void VXOptionItemWidget::setRightChildReleaseStyle() {
    if (!rightButton)
        return;
    if (isSelected()) {
        setSkipImage(OPTIONBUTTON_H);
        rightButton->setStyleSheet(kBlueButton);
    } else {
        setSkipImage(OPTIONBUTTON_L);
        rightButton->setStyleSheet(kGreyButton);
    }
}

void VXOptionItemWidget::setDescriptionEmpty() {
    if (!textLabel)
        return;
    QVector<QString> lines{QString()};
    textLabel->setDescription(lines);
}

// The picture is loaded first because both branches draw from the member thumbnail. A compact row
// has no previewHolder and is left unchanged.
void VXOptionItemWidget::setThumbnail(OPTIONLIST_TYPE kind) {
    if (!previewHolder)
        return;
    setThumbnailStill(thumbnailPath, kind);
    if (thumbnailScene && thumbnailView)
        setThumbnailWhenExist(kind);
    else
        setThumbnailWhenNULL(kind);
}

void VXOptionItemWidget::setThumbnailStill(const std::wstring& path, OPTIONLIST_TYPE kind) {
    // This flag is set before anything else, since the font styles called below read it to choose
    // the description colour.
    hasThumbnailPath = !path.empty();
    // An effect may have an empty path without a warning; its picture is then blank. The path
    // "undefined" also ends blank and without a warning, because it is not empty but names no
    // file.
    if (!path.empty() || kind == EFFECT) {
        const QImage loaded = namesAFile(path) ? vxtoolkit::storedImage(fromW(path)) : QImage();
        // A null image is not scaled. A loaded one is stretched to exactly 240 by 135 without
        // keeping its proportions, so a square source comes out wide.
        thumbnail = loaded.isNull() ? QImage()
                                    : loaded.scaled(240, 135, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        hideWarningLabel();
        setDescriptionEmpty();
    } else {
        updateWarningInfo(true);
        setLeftFontOffStyle();
        // A row without its picture drops out of the selected state. hideWarningLabel reverses
        // this once a usable path or a video arrives.
        setItemDefaultStyle();
        thumbnail = QImage(NO_THUMBNAIL);
    }
}

void VXOptionItemWidget::setThumbnailWhenNULL(OPTIONLIST_TYPE kind) {
    thumbnailView = new QGraphicsView(previewHolder);
    thumbnailView->setStyleSheet(QStringLiteral("border: 0px"));
    thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setEnabled(false);
    thumbnailView->setFixedSize(240, 135);
    // The scene has no parent and the view does not own it, so the destructor deletes it. View and
    // scene must both exist before compose, which uses the two of them.
    thumbnailScene = new QGraphicsScene;
    compose(kind);
    thumbnailView->setScene(thumbnailScene);
    thumbnailView->setSceneRect(0, 0, 240, 135);
    thumbnailView->setEnabled(false);
}

void VXOptionItemWidget::setThumbnailWhenExist(OPTIONLIST_TYPE kind) {
    compose(kind);
    thumbnailView->setScene(thumbnailScene);
}

void VXOptionItemWidget::compose(OPTIONLIST_TYPE kind) {
    // Clearing first keeps old pictures from piling up, as each call adds new items. Items are
    // stacked in the order they are added, so the backdrop goes in before the thumbnail and shows
    // through its transparent parts. Kinds other than title and logo get no backdrop.
    thumbnailScene->clear();
    thumbnailScene->setSceneRect(0, 0, 240, 135);
    if (kind == LOGO1 || kind == LOGO2) {
        thumbnailView->setStyleSheet(LOGO_THUMBNAIL_STYLE);
        thumbnailScene->addPixmap(QPixmap(LOGO_TRANSPARENT_IMAGE));
    } else if (kind == TITLE1 || kind == TITLE2) {
        thumbnailView->setStyleSheet(TITLE_THUMBNAIL_STYLE);
        thumbnailScene->addPixmap(QPixmap(TITLE_TRANSPARENT_IMAGE));
    } else {
        thumbnailView->setStyleSheet(OTHER_THUMBNAIL_STYLE);
    }
    thumbnailScene->addPixmap(QPixmap::fromImage(thumbnail));
}

void VXOptionItemWidget::setVideoView() {
    if (!previewHolder)
        return;
    // The view is created once and then only given a new number, so switching between two live
    // sources does not rebuild it.
    if (!videoView) {
        videoView = new GLVideoView(previewHolder, shareWidget, nullptr);
        videoView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        videoView->setFixedSize(240, 135);
    }
    videoView->setVideoID(videoID);
    setDescriptionEmpty();
    hideWarningLabel();
}

void VXOptionItemWidget::setVideoID(const SceneCommonDefine::tagAuxItem& aux) {
    videoID = auxVideoID(aux.iType, aux.iInputID);
}

void VXOptionItemWidget::updateThumbnail(std::wstring path, OPTIONLIST_TYPE kind) {
    thumbnailPath = std::move(path);
    setThumbnail(kind);
}

// Call this after the new preview has been set, with the value isStill had before. Nothing happens
// when the kind is unchanged. On a change the old view is only hidden and kept for reuse, and the
// new one needs show(), since a child added to a parent already on screen stays invisible without
// it.
void VXOptionItemWidget::swapViews(bool wasStill) {
    if (wasStill == isStill)
        return;
    if (isStill) {
        if (videoView)
            videoView->hide();
        if (thumbnailView)
            thumbnailView->show();
    } else {
        if (thumbnailView)
            thumbnailView->hide();
        if (videoView)
            videoView->show();
    }
}

void VXOptionItemWidget::updateTitleItem(const SceneCommonDefine::tagTitleItem& title) {
    const bool wasStill = isStill;
    // An ID below -1 marks a title that is gone: the path is cleared, and the empty path leads to
    // the warning and the substitute picture. So -2 takes this branch, while -1 goes on to the
    // normal ones.
    if (title.iTitleID < -1) {
        isStill = true;
        thumbnailPath.clear();
        setThumbnail(TITLE1);
    } else if (title.bIsInput) {
        isStill = false;
        videoID = title.iPortNum + 4;
        setVideoView();
    } else {
        isStill = true;
        thumbnailPath = title.wstrThumbnailAlphaPath;
        setThumbnail(TITLE1);
    }
    swapViews(wasStill);
}

void VXOptionItemWidget::updateLogoItem(const SceneCommonDefine::tagLOGOItem& logo) {
    isStill = true;
    // Only -2 marks a missing logo here, unlike the title and AUX tests, which accept any ID below
    // -1.
    thumbnailPath = logo.iLogoID == -2 ? std::wstring() : logo.wstrThumbnailPath;
    setThumbnail(listType);
}

void VXOptionItemWidget::updateAuxItem(const SceneCommonDefine::tagAuxItem& aux) {
    const bool wasStill = isStill;
    if (aux.iAuxID < -1) {
        isStill = true;
        thumbnailPath.clear();
        setThumbnail(TITLE1);
    } else if (aux.bIsAnimate || (aux.iType >= 8 && aux.iType <= 12)) {
        isStill = false;
        setVideoID(aux);
        setVideoView();
        // This must follow setVideoView, which hides the warning. A source of type 9 without a
        // path shows video 3 with the warning on top, while an animated source of type 2 shows
        // video 2 without it.
        updateWarningInfo(aux.iType >= 8 && aux.iType <= 12 && aux.wstrPath.empty());
    } else {
        isStill = true;
        thumbnailPath = aux.wstrThumbnailPath;
        setThumbnail(TITLE1);
    }
    swapViews(wasStill);
}

// Only the part that matches listType is read, and if it is absent the row keeps what it shows.
// The record is not held after the call, so the caller may free it.
void VXOptionItemWidget::setOptionData(OptionRecord* data) {
    optionData = data;
    if (!data) {
        return;
    }
    switch (listType) {
    case TITLE1:
        if (data->title1)
            updateTitleItem(*data->title1);
        break;
    case TITLE2:
        if (data->title2)
            updateTitleItem(*data->title2);
        break;
    case CAMERA:
        if (data->cameraSs) {
            thumbnailPath = data->cameraSs->wstrThumbnailPath;
            setThumbnail(TITLE1);
        }
        break;
    case TRANS:
        if (data->trans) {
            thumbnailPath = data->trans->thumbnailPath;
            setThumbnail(TITLE1);
        }
        break;
    case EFFECT:
        if (data->effect) {
            thumbnailPath = data->effect->thumbnailPath;
            // The effect passes its own kind, so an empty path gives a blank picture. Camera and
            // transition pass TITLE1, which puts the title backdrop behind the picture and brings
            // up the warning for an empty path.
            setThumbnail(EFFECT);
        }
        break;
    case LOGO1:
        if (data->logo1)
            updateLogoItem(*data->logo1);
        break;
    case LOGO2:
        if (data->logo2)
            updateLogoItem(*data->logo2);
        break;
    case AUX:
        if (data->aux)
            updateAuxItem(*data->aux);
        break;
    }
    optionData = nullptr;
}

void VXOptionItemWidget::connectSignalSlot() {
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &VXOptionItemWidget::slotLostFocus);
}
