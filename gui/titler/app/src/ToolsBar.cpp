// The titler's tools bar: eight buttons, their looks and log lines, and the self-painted canvas menu.
#include <titlerapp/ToolsBar.h>

#include <titler/DrawBoundingRectangle.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>

#include <cmnfw/ILogManager.h>

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

// Turns taps on a row of buttons into signals for the rest of the titler and keeps each button's
// picture, caption colour and state in step with what can be done. The constructor builds the
// widgets, fills in their texts, installs the event filters and only then wires the signals, since
// each step uses objects made by the ones before. Undo and redo go both ways: a tap triggers the
// shared QAction, and the action's changed signal enables or greys the button. The canvas menu is
// a QMenu whose painting and mouse handling are taken over in eventFilter, with mMenuCursor shared
// between hit testing, painting and choosing.
const QSize ToolsBar::TOOLBARBTN_SIZE(120, 67);

namespace {
// Adjacent literals are joined without a separator, so "Button_CG_Pressed_" followed by "Left:"
// yields one name. The runs of colons are empty entries and belong to the text, so keep them when
// rewrapping the string.
const char* const kSkin =
    ".:Panel_1_MC_for_transparent:Panel_1_MC_for_transparent:Panel_1_MC_for_transparent:Button_CG_Pressed_"
    "Left:"
    "Button_CG_Pressed_Center:Button_CG_Pressed_Right::::Button_CG_Selected_Rest_Left:Button_CG_Selected_"
    "Rest_"
    "Center:Button_CG_Selected_Rest_Right:Button_CG_Selected_Pressed_Left:Button_CG_Selected_Pressed_Center:"
    "Button_CG_Selected_Pressed_Right:::";
// The caption style of a usable button; kGrey below is its counterpart for a disabled one. setLook
// swaps whole style sheets, so anything both states need, such as the font size, has to stand in
// both strings.
const char* const kBright = "background-color:transparent; color:rgb(220, 220, 220); font:20px;";
const char* const kGrey = "background-color:transparent; color:rgb(102, 102, 102); font:20px;";

void toolLog(const wchar_t* text) {
    LOG_USER_OPERATE(L"Tool Area", 200, text);
}

// The filter is a shared instance that may be absent, hence the null check here and at the other
// uses of instance().
void unlockFilter() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
}
} // namespace

// Both actions must be non-null and outlive the bar's use of them: setUndoButtonEnabled,
// setRedoButtonEnabled and resetToDefaultState dereference them without a check.
ToolsBar::ToolsBar(QAction* undoAction, QAction* redoAction, QWidget* parent)
    : QWidget(parent), mUndoAction(undoAction), mRedoAction(redoAction) {
    setStyleSheet(QStringLiteral("QPushButton {border:0;background-color:transparent;};"));
    createToolsBarPanel();
    translateText();
    // Both objects are watched directly: the menu so that its painting and mouse events can be
    // replaced, the button so that a touch on it while the menu is open can be caught.
    mCanvas->installEventFilter(this);
    mCanvasMenu->installEventFilter(this);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
    createConnection();
}

// The application-wide filter can outlive the bar, so the bar takes itself out of it here. The
// filters installed on mCanvas and mCanvasMenu need no such step, because Qt drops them when
// either object is destroyed.
ToolsBar::~ToolsBar() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
}

// The new button is a child of the bar, which therefore deletes it. Qt::NoFocus keeps a tap from
// taking the keyboard focus away from whatever holds it.
VXPushbutton* ToolsBar::makeButton(const QString& icon) {
    auto* b = new VXPushbutton(QString::fromLatin1(kSkin), this);
    b->setFixedSize(TOOLBARBTN_SIZE);
    b->changeButtonState(BUTTON_STATE_REST);
    b->setFocusPolicy(Qt::NoFocus);
    b->setImage(icon);
    return b;
}

// Builds the widgets with no visible text, which translateText supplies afterwards. Delete, Undo
// and Redo start disabled with matching grey icons and captions; later changes arrive through
// changeBtnStatus and the changed signals of the two actions.
void ToolsBar::createToolsBarPanel() {
    mFolder = makeButton(QStringLiteral(":/Icon_Folder"));
    mNewText = makeButton(QStringLiteral(":/Icon_Text"));
    mDelete = makeButton(QStringLiteral(":/Icon_Disabled_Delete"));
    mUndo = makeButton(QStringLiteral(":/Icon_Disabled_Undo"));
    mRedo = makeButton(QStringLiteral(":/Icon_Disabled_Redo"));
    mSafeAreaButton = makeButton(QStringLiteral(":/Icon_SafeArea"));
    mCanvas = makeButton(QStringLiteral(":/Icon_Canvas"));
    mClose = makeButton(QStringLiteral(":/Icon_Close"));
    // The button draws its own picture and caption, so the icon area and the menu arrow are
    // reduced to nothing.
    mCanvas->setIconSize(QSize(0, 0));
    mCanvas->setStyleSheet(QStringLiteral("QPushButton::menu-indicator{height:0;width:0;subcontrol-origin: "
                                          "none;subcontrol-position:bottom right;}"));
    mDelete->setEnabled(false);
    mUndo->setEnabled(false);
    mRedo->setEnabled(false);
    // Adding the action only associates it with the button and passes no ownership. A click does
    // not trigger it by this route; that happens through exeUndoAction and exeRedoAction,
    // connected in createConnection.
    mUndo->addAction(mUndoAction);
    mRedo->addAction(mRedoAction);
    mFolder->setSelected(false);
    mSafeAreaButton->setSelected(false);

    // Makes a caption as a child of its button and as large as the button, so the bottom alignment
    // puts the text along the button's lower edge.
    auto caption = [](VXPushbutton* on, const char* style) {
        auto* label = new QLabel(on);
        label->setFixedSize(TOOLBARBTN_SIZE);
        label->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        label->setStyleSheet(QString::fromLatin1(style));
        // The label covers the whole button, so without this attribute it would receive the
        // presses meant for the button beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    mFolderCaption = caption(mFolder, kBright);
    mNewTextCaption = caption(mNewText, kBright);
    mDeleteCaption = caption(mDelete, kGrey);
    mUndoCaption = caption(mUndo, kGrey);
    mRedoCaption = caption(mRedo, kGrey);
    mSafeAreaCaption = caption(mSafeAreaButton, kBright);
    mCloseCaption = caption(mClose, kBright);
    mCanvasCaption = caption(mCanvas, kBright);
    // This caption is placed by the padding in its style sheet, 40 from the top and 15 from the
    // left, instead of by alignment flags. Calling setLook on it would replace that sheet and lose
    // the position.
    mCanvasCaption->setAlignment(Qt::Alignment());
    mCanvasCaption->setStyleSheet(QStringLiteral(
        "background-color:transparent; color:rgb(220, 220, 220); font:20px; padding: 40 0 0 15;"));

    mCanvasMenu = new QMenu(mCanvas);
    mCanvasMenu->setAttribute(Qt::WA_AcceptTouchEvents);
    // Lets the parts that the painted background pixmap leaves transparent show what is behind the
    // menu.
    mCanvasMenu->setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed because the items are painted and hit-tested at fixed places, not at those
    // of QMenu's own layout. A further item would need a taller menu.
    mCanvasMenu->setFixedSize(200, 210);
    mCanvasMenu->setStyleSheet(QStringLiteral("QMenu {border-top:15px; border-bottom:15px; border-left:12px; "
                                              "border-right:12px;}QMenu::item {padding:26;}"));
    // The number stored in each action identifies the choice independently of its translated text.
    mBlack = mCanvasMenu->addAction(QString());
    mBlack->setData(0);
    mWhite = mCanvasMenu->addAction(QString());
    mWhite->setData(1);
    mChecker = mCanvasMenu->addAction(QString());
    mChecker->setData(2);

    mRow = new QHBoxLayout();
    mRow->setContentsMargins(0, 0, 0, 0);
    mRow->setSpacing(0);
    // Each gap stands before the button with the same index, so the two arrays must stay the same
    // length and in the same order. With buttons 120 wide, Folder starts at x = 48, New Text at 48
    // + 120 + 47 = 215, and Close, the last, at 1215, ending at 1335. The stretch after the loop
    // takes up the remaining width.
    const int gaps[] = {48, 47, 47, 47, 46, 47, 46, 47};
    VXPushbutton* order[] = {mFolder, mNewText, mDelete, mUndo, mRedo, mSafeAreaButton, mCanvas, mClose};
    for (int i = 0; i < 8; ++i) {
        mRow->addSpacing(gaps[i]);
        mRow->addWidget(order[i]);
    }
    mRow->addStretch();
    mColumn = new QVBoxLayout(this);
    mColumn->setContentsMargins(0, 0, 0, 0);
    mColumn->setSpacing(0);
    // The 5 above and 3 below the row of 67-high buttons make the bar 75 high.
    mColumn->addSpacing(5);
    mColumn->addLayout(mRow);
    mColumn->addSpacing(3);
}

// QAbstractButton emits pressed, then released, then clicked for a completed tap, and the slots
// rely on that order: the released slot puts the resting look back before the clicked slot sets a
// lasting one. Call this once only, as a second call would double every connection and a tap would
// then run its slot twice.
void ToolsBar::createConnection() {
    connect(mFolder, &QAbstractButton::clicked, this, &ToolsBar::clickedFolderButton);
    connect(mNewText, &QAbstractButton::clicked, this, &ToolsBar::clickedInsertButton);
    connect(mDelete, &QAbstractButton::clicked, this, &ToolsBar::clickedDeleteButton);
    connect(mClose, &QAbstractButton::clicked, this, &ToolsBar::closeButtonClick);
    connect(mUndo, &QAbstractButton::clicked, this, &ToolsBar::slotUndoButtonClicked);
    connect(mRedo, &QAbstractButton::clicked, this, &ToolsBar::slotRedoButtonClicked);
    connect(this, &ToolsBar::exeUndoAction, mUndoAction, &QAction::trigger);
    connect(this, &ToolsBar::exeRedoAction, mRedoAction, &QAction::trigger);
    connect(mUndoAction, &QAction::changed, this, &ToolsBar::setUndoButtonEnabled);
    connect(mRedoAction, &QAction::changed, this, &ToolsBar::setRedoButtonEnabled);
    connect(mSafeAreaButton, &QAbstractButton::clicked, this, &ToolsBar::clickedSafeAreaButton);
    // The canvas button opens its menu on release and has no pressed or released look of its own.
    // Its look follows the menu's aboutToShow and aboutToHide, so it is also restored when
    // something else closes the menu.
    connect(mCanvas, &QAbstractButton::released, this, &ToolsBar::showCanvasMenu);
    // Signal connected to signal: emitting menuTriggered makes the menu emit triggered, so an item
    // picked by the bar's own mouse handling reaches canvasButtonClicked just as one picked by
    // QMenu would.
    connect(this, &ToolsBar::menuTriggered, mCanvasMenu, &QMenu::triggered);
    connect(mCanvasMenu, &QMenu::triggered, this, &ToolsBar::canvasButtonClicked);
    connect(mCanvasMenu, &QMenu::aboutToShow, this, &ToolsBar::canvasBtnSelected);
    connect(mCanvasMenu, &QMenu::aboutToHide, this, &ToolsBar::canvasBtnReleased);
    connect(mFolder, &QAbstractButton::pressed, this, &ToolsBar::folderBtnPressed);
    connect(mNewText, &QAbstractButton::pressed, this, &ToolsBar::textBtnPressed);
    connect(mDelete, &QAbstractButton::pressed, this, &ToolsBar::deleteBtnPressed);
    connect(mUndo, &QAbstractButton::pressed, this, &ToolsBar::undoBtnPressed);
    connect(mRedo, &QAbstractButton::pressed, this, &ToolsBar::redoBtnPressed);
    connect(mSafeAreaButton, &QAbstractButton::pressed, this, &ToolsBar::safeAreaBtnPressed);
    connect(mClose, &QAbstractButton::pressed, this, &ToolsBar::closeBtnPressed);
    connect(mFolder, &QAbstractButton::released, this, &ToolsBar::folderBtnReleased);
    connect(mNewText, &QAbstractButton::released, this, &ToolsBar::textBtnReleased);
    connect(mDelete, &QAbstractButton::released, this, &ToolsBar::deleteBtnReleased);
    connect(mUndo, &QAbstractButton::released, this, &ToolsBar::undoBtnReleased);
    connect(mRedo, &QAbstractButton::released, this, &ToolsBar::redoBtnReleased);
    connect(mSafeAreaButton, &QAbstractButton::released, this, &ToolsBar::safeAreaBtnReleased);
    connect(mClose, &QAbstractButton::released, this, &ToolsBar::closeBtnReleased);
}

// Changes texts only, so it can be called again after a language change. The menu needs nothing
// more, because drawMenuItems reads each action's text at every paint.
void ToolsBar::translateText() {
    mFolderCaption->setText(tr("Folder"));
    mNewTextCaption->setText(tr("New Text"));
    mDeleteCaption->setText(tr("Delete"));
    mUndoCaption->setText(tr("Undo"));
    mRedoCaption->setText(tr("Redo"));
    mSafeAreaCaption->setText(tr("Safe Area"));
    mCanvasCaption->setText(tr("Canvas"));
    mCloseCaption->setText(tr("Close"));
    for (QLabel* l : {mFolderCaption, mNewTextCaption, mDeleteCaption, mUndoCaption, mRedoCaption,
                      mSafeAreaCaption, mCanvasCaption, mCloseCaption})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    mBlack->setText(tr("Black"));
    mWhite->setText(tr("White"));
    mChecker->setText(tr("Checker"));
}

// Changes the picture and caption colour only. Enabling the button and setting its state are left
// to the caller, so the two must be kept in agreement there.
void ToolsBar::setLook(VXPushbutton* button, QLabel* caption, const QString& icon, bool bright) {
    button->setImage(icon);
    caption->setStyleSheet(QString::fromLatin1(bright ? kBright : kGrey));
    button->update();
}

// --- taps ---------------------------------------------------------------------------------------------

void ToolsBar::clickedFolderButton() {
    toolLog(L"Tap Folder Button");
    mFolder->setChecked(false);
    // folderBtnReleased has just set the resting state, as released comes before clicked. Setting
    // the selected state here makes the button stay lit after the tap, until setFolderButtonRest
    // or a later press and release changes it.
    mFolder->changeButtonState(BUTTON_STATE_SELECTED);
    emit folderButtonClick();
}

void ToolsBar::clickedInsertButton() {
    toolLog(L"Tap New Text Button");
    emit newTextButtonClick();
}

void ToolsBar::clickedDeleteButton() {
    mDelete->setChecked(false);
    toolLog(L"Tap Delete Button");
    emit deleteButtonClick();
}

void ToolsBar::slotUndoButtonClicked() {
    toolLog(L"Tap Undo Button");
    // Directly connected receivers of undoButtonClicked run before the action is triggered, so
    // they still see the state before the undo. The redo slot keeps the same order.
    emit undoButtonClicked();
    emit exeUndoAction();
}

void ToolsBar::slotRedoButtonClicked() {
    toolLog(L"Tap Redo Button");
    emit redoButtonClicked();
    emit exeRedoAction();
}

// mSafeArea holds the switch, and the button's selected flag is set along with it because
// safeAreaBtnPressed chooses its look by that flag. A first tap goes from false to true: the look
// becomes selected and the second signal carries true.
void ToolsBar::clickedSafeAreaButton() {
    mSafeArea = !mSafeArea;
    mSafeAreaButton->changeButtonState(mSafeArea ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
    mSafeAreaButton->setSelected(mSafeArea);
    emit SafeAreaButtonClicked();
    emit SafeAreaButtonClickedForDrawRect(mSafeArea);
}

// Forces the switch off instead of toggling it. Both signals are emitted even if it was off
// already, so receivers must accept a repeated false.
void ToolsBar::resetSafeArea() {
    mSafeAreaButton->changeButtonState(BUTTON_STATE_REST);
    mSafeAreaButton->setSelected(false);
    mSafeArea = false;
    emit SafeAreaButtonClicked();
    emit SafeAreaButtonClickedForDrawRect(false);
}

// --- press and release looks ------------------------------------------------------------------------------

void ToolsBar::folderBtnPressed() {
    mFolder->changeButtonState(BUTTON_STATE_PRESSED);
}
void ToolsBar::textBtnPressed() {
    mNewText->changeButtonState(BUTTON_STATE_PRESSED);
}
void ToolsBar::closeBtnPressed() {
    mClose->changeButtonState(BUTTON_STATE_PRESSED);
}
void ToolsBar::deleteBtnPressed() {
    mDelete->changeButtonState(BUTTON_STATE_PRESSED);
}
void ToolsBar::undoBtnPressed() {
    mUndo->changeButtonState(BUTTON_STATE_PRESSED);
}
void ToolsBar::redoBtnPressed() {
    mRedo->changeButtonState(BUTTON_STATE_PRESSED);
}
void ToolsBar::safeAreaBtnPressed() {
    mSafeAreaButton->changeButtonState(mSafeAreaButton->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                                     : BUTTON_STATE_PRESSED);
}
void ToolsBar::folderBtnReleased() {
    mFolder->changeButtonState(BUTTON_STATE_REST);
}
void ToolsBar::textBtnReleased() {
    mNewText->changeButtonState(BUTTON_STATE_REST);
}
void ToolsBar::deleteBtnReleased() {
    mDelete->changeButtonState(BUTTON_STATE_REST);
}
void ToolsBar::undoBtnReleased() {
    mUndo->changeButtonState(BUTTON_STATE_REST);
}
void ToolsBar::redoBtnReleased() {
    mRedo->changeButtonState(BUTTON_STATE_REST);
}

void ToolsBar::closeBtnReleased() {
    toolLog(L"Tap Close Button");
    mClose->changeButtonState(BUTTON_STATE_REST);
}

// Runs before clickedSafeAreaButton, so mSafeArea still has its old value and this restores the
// look from before the press. If the press ends without a click, that look is the one that stays.
void ToolsBar::safeAreaBtnReleased() {
    toolLog(L"Tap Safe Area Button");
    mSafeAreaButton->changeButtonState(mSafeArea ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
}

// --- enabled looks ------------------------------------------------------------------------------------

void ToolsBar::setUndoButtonEnabled() {
    if (mUndoAction->isEnabled()) {
        mUndo->setEnabled(true);
        setLook(mUndo, mUndoCaption, QStringLiteral(":/Icon_Undo"), true);
    } else {
        setPushButtonDisabled(mUndo);
        setLook(mUndo, mUndoCaption, QStringLiteral(":/Icon_Disabled_Undo"), false);
    }
}

void ToolsBar::setRedoButtonEnabled() {
    if (mRedoAction->isEnabled()) {
        mRedo->setEnabled(true);
        setLook(mRedo, mRedoCaption, QStringLiteral(":/Icon_Redo"), true);
    } else {
        setPushButtonDisabled(mRedo);
        setLook(mRedo, mRedoCaption, QStringLiteral(":/Icon_Disabled_Redo"), false);
    }
}

void ToolsBar::changeBtnStatus(bool hasSelectedItem) {
    if (hasSelectedItem) {
        mDelete->setEnabled(true);
        setLook(mDelete, mDeleteCaption, QStringLiteral(":/Icon_Delete"), true);
    } else {
        setLook(mDelete, mDeleteCaption, QStringLiteral(":/Icon_Disabled_Delete"), false);
        setPushButtonDisabled(mDelete);
    }
}

// Enabling acts only if the button is disabled now, so a repeated false does not reset the state
// of a button that is being pressed.
void ToolsBar::slotDisableNewTextButton(bool needDisable) {
    if (needDisable) {
        setPushButtonDisabled(mNewText);
        mNewText->changeButtonState(BUTTON_STATE_DISABLED);
        setLook(mNewText, mNewTextCaption, QStringLiteral(":/Icon_Disabled_Text"), false);
    } else if (!mNewText->isEnabled()) {
        mNewText->setEnabled(true);
        mNewText->changeButtonState(BUTTON_STATE_REST);
        setLook(mNewText, mNewTextCaption, QStringLiteral(":/Icon_Text"), true);
    }
}

void ToolsBar::setFolderButtonEnabled(bool enabled) {
    mFolder->setEnabled(enabled);
    setLook(mFolder, mFolderCaption,
            enabled ? QStringLiteral(":/Icon_Folder") : QStringLiteral(":/Icon_Disabled_Folder"), enabled);
}

void ToolsBar::setFolderButtonRest() {
    mFolder->changeButtonState(BUTTON_STATE_REST);
}

void ToolsBar::setInsertUnchecked() {
    mNewText->setChecked(false);
}

// Disables the button and unlocks the shared filter whether or not a press was under way on this
// button.
void ToolsBar::setPushButtonDisabled(QPushButton* pushButton) {
    pushButton->setEnabled(false);
    // The press in progress on the button leaves no touch lock behind.
    unlockFilter();
}

void ToolsBar::resetToDefaultState() {
    struct Row {
        VXPushbutton* button;
        QLabel* caption;
        const char* icon;
    };
    // The buttons are set directly rather than left to the actions below, because an action that
    // is already disabled emits no changed signal. One that was enabled does emit it, and its slot
    // then applies the same disabled look once more.
    for (const Row& r : {Row{mDelete, mDeleteCaption, ":/Icon_Disabled_Delete"},
                         Row{mUndo, mUndoCaption, ":/Icon_Disabled_Undo"},
                         Row{mRedo, mRedoCaption, ":/Icon_Disabled_Redo"}}) {
        r.button->changeButtonState(BUTTON_STATE_REST);
        r.button->setEnabled(false);
        setLook(r.button, r.caption, QString::fromLatin1(r.icon), false);
    }
    mUndoAction->setEnabled(false);
    mRedoAction->setEnabled(false);
    resetSafeArea();
}

// --- the canvas menu ----------------------------------------------------------------------------------

void ToolsBar::showCanvasMenu() {
    toolLog(L"Tap Canvas Button");
    if (mCanvasMenu->isHidden())
        mCanvasMenu->popup(
            mapToGlobal(QPoint(mCanvas->x() - 7, mCanvas->y() + TOOLBARBTN_SIZE.height() - 9)));
    else
        mCanvasMenu->hide();
}

void ToolsBar::canvasBtnSelected() {
    mCanvas->changeButtonState(BUTTON_STATE_SELECTED);
    emit signalShowCanvasMenu(true);
}

void ToolsBar::canvasBtnReleased() {
    mCanvas->changeButtonState(BUTTON_STATE_REST);
    emit signalShowCanvasMenu(false);
}

void ToolsBar::hideCanvasMenu() {
    mCanvasMenu->hide();
}

// Returns the index of the item under a point in menu coordinates, or -1 for a gap, the border, a
// point outside or a disabled item. It has to use the same offsets as drawMenuItems, or the
// highlight and the choice would miss the painted rows.
int ToolsBar::cursorItem(const QPoint& point) const {
    const QList<QAction*> actions = mCanvasMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        // A QRect built from two points includes both corners, hence the - 1 on the right and
        // bottom: in the 200 wide menu the last column is x = 199.
        const QRect item(
            QPoint(kMenuItemLeft, kMenuItemTop + kMenuItemPitch * i),
            QPoint(mCanvasMenu->width() - 1, kMenuItemTop + kMenuItemHeight - 1 + kMenuItemPitch * i));
        if (item.contains(point))
            return actions[i]->isEnabled() ? i : -1;
    }
    return -1;
}

bool ToolsBar::onMouseButtonMove(QMouseEvent* event) {
    if (!mCanvasMenu->isVisible())
        return false;
    // Every move is the bar's: the menu's own hover tracking (its own item geometry) would repaint
    // at other places than the painted items change.
    const int item = mCanvasMenu->rect().contains(event->pos()) ? cursorItem(event->pos()) : -1;
    // Repaints only when the highlighted item changes, not for every pixel of movement.
    if (item != mMenuCursor) {
        mMenuCursor = item;
        mCanvasMenu->update();
    }
    return true;
}

// Clears the highlight and returns false, so that QMenu still handles the leave event itself.
bool ToolsBar::onMouseLeave(QEvent*) {
    if (mCanvasMenu->isVisible()) {
        mMenuCursor = -1;
        mCanvasMenu->update();
    }
    return false;
}

// Returns true for every button, so QMenu's own press handling, which goes by its own item
// geometry, never runs. A right press anywhere closes the menu, as does a left press that hits no
// enabled item; a left press on an item only marks it, and the release chooses it.
bool ToolsBar::onMouseButtonPress(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        mCanvasMenu->hide();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return true;
    mMenuCursor = cursorItem(event->pos());
    if (mMenuCursor == -1)
        mCanvasMenu->hide();
    mCanvasMenu->update();
    return true;
}

bool ToolsBar::onMouseButtonRelease(QMouseEvent* event) {
    if ((event->button() == Qt::LeftButton || event->button() == Qt::NoButton) && mMenuCursor != -1) {
        // The action is fetched before mMenuCursor is cleared, and value() gives null instead of
        // failing if the index is out of range. The menu is hidden before the signal goes out, so
        // receivers run with it already closed.
        QAction* chosen = mCanvasMenu->actions().value(mMenuCursor);
        mCanvasMenu->hide();
        mMenuCursor = -1;
        if (chosen)
            emit menuTriggered(chosen);
    }
    return true;
}

void ToolsBar::drawMenuItems(QPainter& painter) {
    const QList<QAction*> actions = mCanvasMenu->actions();
    const int width = mCanvasMenu->width();
    const QImage cursor(QStringLiteral(":/Menu/List_Cursor"));
    const QImage separator(QStringLiteral(":/Separator_H"));
    for (int i = 0; i < actions.size(); ++i) {
        painter.save();
        painter.setPen(Qt::NoPen);
        // The highlight is drawn before the text so that the text lies on top of it. Its width is
        // 200 - 18 = 182 for the fixed menu width.
        if (i == mMenuCursor)
            painter.drawImage(
                QRect(kMenuItemLeft, kMenuItemTop + kMenuItemPitch * i, width - 18, kMenuItemHeight), cursor);
        // Separators stand between items only: three actions get two, at y = 71 and at 71 +
        // kMenuItemPitch.
        if (i != actions.size() - 1)
            painter.drawImage(QRect(kMenuItemLeft, 71 + kMenuItemPitch * i, width - 18, 4), separator);
        painter.restore();
        painter.save();
        painter.setPen(QColor(255, 255, 255, 255));
        QFont font = painter.font();
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QRect(QPoint(14, kMenuItemTop + kMenuItemPitch * i),
                               QPoint(width - 1, kMenuItemTop + kMenuItemHeight - 1 + kMenuItemPitch * i)),
                         Qt::AlignLeft | Qt::AlignVCenter, actions[i]->text());
        painter.restore();
    }
}

// Returns true where the bar replaces QMenu's behaviour and false where QMenu should carry on as
// usual.
bool ToolsBar::paintCanvasMenu(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        // The background is made on resize and kept, so a paint only copies the pixmap. The first
        // resize event comes before the first paint, so it is ready by then.
        mMenuBackground = DrawBoundingRectangle().paintBoundingRectangle(9);
        return false;
    case QEvent::Paint: {
        QPainter painter(mCanvasMenu);
        painter.drawPixmap(0, 0, mMenuBackground);
        drawMenuItems(painter);
        // Swallowing the paint event keeps QMenu from drawing its own items over these.
        return true;
    }
    case QEvent::MouseMove:
        return onMouseButtonMove(static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
        return onMouseLeave(event);
    case QEvent::MouseButtonPress:
    // Qt delivers the second press of a quick pair as a double click, so it is handled like any
    // other press.
    case QEvent::MouseButtonDblClick:
        return onMouseButtonPress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return onMouseButtonRelease(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

// Menu events go to paintCanvasMenu. For the other watched objects only touches matter: one that
// begins outside the open menu closes it, and the rest of that touch is consumed up to its end.
bool ToolsBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mCanvasMenu)
        return paintCanvasMenu(event);
    switch (event->type()) {
    case QEvent::TouchBegin: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        if (touch->touchPoints().isEmpty())
            return false;
        // The screen position is used because the menu is a top-level popup, whose geometry() is
        // in screen coordinates too.
        const QPoint at = touch->touchPoints().first().screenPos().toPoint();
        if (mCanvasMenu->geometry().contains(at))
            return false;
        if (mCanvasMenu->isVisible()) {
            mCanvasMenu->hide();
            // Remembers which object the closing touch began on, so that only that object's
            // updates and end are consumed. On the canvas button this keeps the same touch from
            // going on to reopen the menu.
            mTouchedOutside = watched;
            return true;
        }
        return false;
    }
    case QEvent::TouchUpdate:
        return mTouchedOutside && watched == mTouchedOutside;
    case QEvent::TouchEnd:
        if (mTouchedOutside && watched == mTouchedOutside) {
            mTouchedOutside = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Looks a button up by its fixed English name, whatever the interface language. The match is exact
// and case-sensitive, an unknown name gives null, and the two arrays must keep the same order.
VXPushbutton* ToolsBar::button(const QString& name) const {
    static const char* const names[] = {"Folder", "New Text",  "Delete", "Undo",
                                        "Redo",   "Safe Area", "Canvas", "Close"};
    VXPushbutton* buttons[] = {mFolder, mNewText, mDelete, mUndo, mRedo, mSafeAreaButton, mCanvas, mClose};
    for (int i = 0; i < 8; ++i)
        if (name == QLatin1String(names[i]))
            return buttons[i];
    return nullptr;
}

// Finds the caption as a QLabel that is a direct child of the button, relying on the parent given
// in createToolsBarPanel. A second label placed directly in a button would make the result
// ambiguous. An unknown name gives null.
QLabel* ToolsBar::caption(const QString& name) const {
    VXPushbutton* b = button(name);
    return b ? b->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
