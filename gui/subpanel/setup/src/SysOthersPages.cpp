// The five pages of the others menu. Each shows the others controller's record, reloads it with the
// combo boxes' change signals disconnected (a reload never sends anything back) and passes each choice
// to the controller with one operation-log line.
#include <subpanelsetup/SysOthersMainPanel.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysOthersController.h>
#include <subpanelsetup/SysVideoController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXPicker.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

const char* const kLabelStyle = "color:rgb(220, 220, 220)";
const char* const kComboStyle = "color:rgb(0, 0, 0)";
// After the leading TextField come nine names: editable, read-only and disabled, each as left,
// center and right.
const char* const kFieldSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:Textbox_Readonly_Left:"
    "Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:"
    "Textbox_Disable_Right";

// Sets the size again before each use, because the font is shared by pointer and another user may
// have changed it. The same pointer is returned, so callers can test for a missing font and set
// the size in one step.
QFont* sized(QFont* font) {
    if (font)
        font->setPixelSize(24);
    return font;
}

QLabel* makeLabel(QWidget* parent, QFont* font, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setStyleSheet(QLatin1String(kLabelStyle));
    if (sized(font))
        l->setFont(*font);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    l->setIndent(2);
    // The margin of -2 cancels the indent of 2, so the text begins at the left edge of the given
    // rectangle.
    l->setContentsMargins(-2, 0, 0, 0);
    return l;
}

VXCombobox* makeBox(QWidget* parent, QFont* font, QRect geometry, int items) {
    auto* b = new VXCombobox(parent);
    b->setGeometry(geometry);
    b->setStyleSheet(QLatin1String(kComboStyle));
    if (sized(font))
        b->setFont(*font);
    // The entries start out empty and get their texts later through setItemText. Inserting the
    // first one moves the index from -1 to 0, which is why the boxes are filled before the pages
    // connect to their change signal.
    for (int i = 0; i < items; ++i)
        b->insertItem(b->count(), QIcon(), QString());
    return b;
}

void watchList(VXCombobox* box) {
    // The box is also the context object, so the connection ends together with it.
    QObject::connect(box, &VXCombobox::signalShowComboxList, box,
                     [box](bool shown) { setuppage::lockForList(box, shown); });
}

// Sets the box's index from the record without the page hearing of it.
void quietly(VXCombobox* box, int index) {
    // The earlier blocking state is put back instead of a plain false, so a box that a caller had
    // already blocked stays blocked.
    const bool blocked = box->blockSignals(true);
    box->setCurrentIndex(index);
    box->blockSignals(blocked);
}

// The chosen item's text on every index change (the text form of the change signal).
template <typename Fn> void onText(VXCombobox* box, QObject* receiver, Fn fn) {
    // The text is read when the signal arrives, so it is in the language shown at that moment. An
    // index of -1 gives an empty text.
    QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), receiver,
                     [box, fn](int index) { fn(box->itemText(index)); });
}

void logOthers(const QString& text) {
    LOG_USER_OPERATE(L"Others", 200, text.toStdWString());
}

void sendKey(QWidget* to, int key) {
    if (!to)
        return;
    // sendEvent delivers the event before it returns, so the event can live on the stack.
    QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

} // namespace

// ---- AUX clean ----------------------------------------------------------------------------------

SysOthersAUXView::SysOthersAUXView(QFont* font, QWidget* parent) : SysOthersPage(font, parent) {
    mHeading = makeLabel(this, mFont, QRect(7, 34, 260, 30));
    const int labelY[4] = {106, 178, 250, 322};
    const int boxY[4] = {93, 165, 237, 308};
    for (int i = 0; i < 4; ++i) {
        mLabels[i] = makeLabel(this, mFont, QRect(46, labelY[i], 120, 30));
        mBoxes[i] = makeBox(this, mFont, QRect(177, boxY[i], 194, 50), 2);
        watchList(mBoxes[i]);
        // The four boxes share one handler, and the captured row number tells it which of them
        // changed.
        onText(mBoxes[i], this, [this, i](const QString& text) { chosen(i, text); });
    }
    // Runs last because it writes to each label and box created above.
    translateTexts();
}

void SysOthersAUXView::initializeController(ISysOthersController* controller) {
    if (!controller)
        return;
    // Detaches this page from the previous controller while mController still points to it.
    // Otherwise the old controller could go on triggering reloads here. The other pages take the
    // same steps in the same order.
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    SysOthersPage::initializeController(controller);
    connect(controller, &ISysOthersController::signalUpdateOthersData, this,
            &SysOthersAUXView::slotUpdateAUXData, Qt::UniqueConnection);
    connect(controller, &ISysOthersController::signalSetOtherAuxLockFromMain, this,
            &SysOthersAUXView::slotSetOtherAuxLockFromMain, Qt::UniqueConnection);
}

void SysOthersAUXView::slotUpdateAUXData() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemOtherParam* r = mController->getSysOthersData();
    const bool values[4] = {r->bTitle1AuxClean, r->bTitle2AuxClean, r->bLogo1AuxClean, r->bLogo2AuxClean};
    // Entry 0 is On and entry 1 is Off, so true maps to 0 and false to 1. Going through quietly
    // keeps a reload from reaching chosen and being sent back as a user's choice.
    for (int i = 0; i < 4; ++i)
        quietly(mBoxes[i], values[i] ? 0 : 1);
}

void SysOthersAUXView::chosen(int index, const QString& text) {
    if (!mController)
        return;
    // The choice is recognised by its translated text, so this has to be the same tr key that
    // translateTexts gives to entry 0. A different text there would make each choice count as off.
    const bool on = text == tr("On");
    static const char* const kNames[4] = {"Change Title1", "Change Title2", "Change Logo1", "Change Logo2"};
    switch (index) {
    case 0:
        mController->setSysOthersAuxCleanTitle1(on);
        break;
    case 1:
        mController->setSysOthersAuxCleanTitle2(on);
        break;
    case 2:
        mController->setSysOthersAuxCleanLogo1(on);
        break;
    // Stands for row 3, since the constructor connects rows 0 to 3 and no others.
    default:
        mController->setSysOthersAuxCleanLogo2(on);
        break;
    }
    logOthers(QLatin1String(kNames[index]) + text);
}

void SysOthersAUXView::slotSetOtherAuxLockFromMain(bool locked) {
    if (!mController) {
        LOG_EVENT(6, "slotSetOtherAuxLockFromMain", 401, "pISysOthersController error");
        return;
    }
    // The lock has no widget on this page. The page just takes the request from the main side back
    // to the controller, which caches it and sends it to the manager.
    mController->setSysOthersAuxLock(locked);
}

void SysOthersAUXView::changeSystemLanguage() {
    translateTexts();
}

void SysOthersAUXView::translateTexts() {
    const QFont* f = sized(mFont);
    mHeading->setText(tr("AUX Clean"));
    const QString names[4] = {tr("Title 1"), tr("Title 2"), tr("Logo 1"), tr("Logo 2")};
    for (int i = 0; i < 4; ++i) {
        mLabels[i]->setText(names[i]);
        // Changing an entry's text leaves the current index alone, so a language change keeps the
        // choice and sends nothing.
        mBoxes[i]->setItemText(0, tr("On"));
        mBoxes[i]->setItemText(1, tr("Off"));
        if (f) {
            mLabels[i]->setFont(*f);
            mBoxes[i]->setFont(*f);
        }
    }
    if (f)
        mHeading->setFont(*f);
}

// ---- GPI outputs --------------------------------------------------------------------------------

SysOthersGPIView::SysOthersGPIView(QFont* font, QWidget* parent) : SysOthersPage(font, parent) {
    mHeading = makeLabel(this, mFont, QRect(390, 20, 260, 30));
    for (int n = 0; n < 4; ++n) {
        mIcons[n] = new QLabel(this);
        // Outputs 1 to 4 use the icons numbered 5 to 8.
        const QPixmap icon(QStringLiteral(":/SubButtons/GPI_%1").arg(n + 5));
        mIcons[n]->setPixmap(icon);
        // Without an icon the label still takes 48 by 48 pixels. The rows are 78 pixels apart, so
        // output 3, with n = 2, starts at y = 221.
        mIcons[n]->setGeometry(QRect(QPoint(20, 65 + 78 * n), icon.isNull() ? QSize(48, 48) : icon.size()));
        mLabels[n] = makeLabel(this, mFont, QRect(240, 77 + 78 * n, 120, 30));
        mBoxes[n] = makeBox(this, mFont, QRect(390, 65 + 78 * n, 520, 50), kFunctionCount);
        // The lower the row, the shorter the list: 8 visible entries for the first box down to 5
        // for the last.
        mBoxes[n]->setMaxVisibleItems(8 - n);
        watchList(mBoxes[n]);
        // The index is passed on and not the text, because the entry texts change with the names
        // of the video inputs. The index itself is the function number.
        connect(mBoxes[n], qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, n](int index) { chosen(n, index); });
    }
    translateTexts();
}

void SysOthersGPIView::initializeController(ISysOthersController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    SysOthersPage::initializeController(controller);
    connect(controller, &ISysOthersController::signalUpdateOthersData, this,
            &SysOthersGPIView::slotUpdateGPIData, Qt::UniqueConnection);
}

void SysOthersGPIView::loadVideoSetupInputController(ISysVideoController* controller) {
    if (!controller)
        return;
    // As with the others controller, the previous video controller is detached before mVideo is
    // overwritten, so input names come from one source at a time.
    if (mVideo)
        disconnect(mVideo, nullptr, this, nullptr);
    mVideo = controller;
    // Both signals lead to the same slot, so the entry texts follow a newly loaded record as well
    // as a finished change of an input. Setting the controller does not refresh the texts by
    // itself.
    connect(controller, &ISysVideoController::signalUpdateVideoSetupInputData, this,
            &SysOthersGPIView::slotUpdateVideoInputName, Qt::UniqueConnection);
    connect(controller, &ISysVideoController::signalSetVideoInputFinish, this,
            &SysOthersGPIView::slotUpdateVideoInputName, Qt::UniqueConnection);
}

void SysOthersGPIView::slotUpdateGPIData() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemOtherParam* r = mController->getSysOthersData();
    for (int n = 0; n < 4; ++n) {
        const int f = r->iGPIFunctionOut[n];
        // A function number outside the list is shown as entry 0, Not Assigned. Just the display
        // falls back; the record keeps its number.
        quietly(mBoxes[n], f >= 0 && f < kFunctionCount ? f : 0);
    }
}

void SysOthersGPIView::chosen(int output, int index) {
    if (!mController)
        return;
    mController->setSysOthersGPIOut(output, index);
    LOG_USER_OPERATE("Others", 200, "Change GPIOut no=%d funcId=%d", output, index);
}

void SysOthersGPIView::slotUpdateVideoInputName() {
    setItemTexts();
}

void SysOthersGPIView::setItemTexts() {
    // Without a video controller or its data the entries show the plain function names.
    const ISysVideoController::InputMap* inputs = mVideo ? mVideo->getVideoSetupInputData() : nullptr;
    for (int id = 0; id < kFunctionCount; ++id) {
        QString text = mFunctionNames.value(id);
        if (id > 0 && inputs) {
            // Functions 1 to 6 and 7 to 12 both refer to inputs 1 to 6, and the map counts its
            // inputs from 0. Function 8 gives (8 - 1) % 6 = 1, the second input, so its entry
            // reads "NEXT Tally Input2" with that input's name in brackets. Function 0 has no
            // input and is left out.
            const int k = (id - 1) % 6;
            auto it = inputs->find(k);
            // The name is added just when the input lies within the map's size, has an entry there
            // and the entry is not null. Otherwise the plain name stays.
            if (k < inputs->size() && it != inputs->end() && it.value())
                text += QLatin1Char('(') + QString::fromStdWString(it.value()->wstrName) + QLatin1Char(')');
        }
        for (VXCombobox* box : mBoxes)
            box->setItemText(id, text);
    }
}

void SysOthersGPIView::changeSystemLanguage() {
    translateTexts();
}

void SysOthersGPIView::translateTexts() {
    const QFont* f = sized(mFont);
    // The lists are rebuilt from empty, since appending to the old ones would shift the new names
    // behind them.
    mOutputNames.clear();
    mFunctionNames.clear();
    for (int n = 1; n <= 4; ++n)
        mOutputNames << tr("GPI Out %1").arg(n);
    // A name's position in the list is its function number: 0 for Not Assigned, then the PGM
    // entries at 1 to 6 and the NEXT entries at 7 to 12. The order here therefore decides what a
    // choice means.
    mFunctionNames << tr("Not Assigned");
    for (int i = 1; i <= 6; ++i)
        mFunctionNames << tr("PGM Tally Input%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        mFunctionNames << tr("NEXT Tally Input%1").arg(i);
    mHeading->setText(tr("Function"));
    for (int n = 0; n < 4; ++n) {
        mLabels[n]->setText(mOutputNames.at(n));
        if (f) {
            mLabels[n]->setFont(*f);
            mBoxes[n]->setFont(*f);
        }
    }
    if (f)
        mHeading->setFont(*f);
    // Has to follow the rebuilding of mFunctionNames, from which it takes the texts. It also adds
    // the input names again.
    setItemTexts();
}

// ---- remote camera ------------------------------------------------------------------------------

namespace {
QString skin48() {
    // Builds 19 names joined by colons: the leading SubButtons and 2 x 3 x 3 parts. The first part
    // is Button_48_Rest_Left, and the selected half begins with Button_48selected_Rest_Left. The
    // nesting of the loops fixes the order.
    QStringList names{QStringLiteral("SubButtons")};
    for (const char* selected : {"", "selected"})
        for (const char* look : {"Rest", "Pressed", "Disabled"})
            for (const char* side : {"Left", "Center", "Right"})
                names << QStringLiteral("Button_48%1_%2_%3")
                             .arg(QLatin1String(selected), QLatin1String(look), QLatin1String(side));
    return names.join(QLatin1Char(':'));
}
} // namespace

SysOthersRemoteCameraView::SysOthersRemoteCameraView(QFont* font, QWidget* parent)
    : SysOthersPage(font, parent) {
    mLabel = makeLabel(this, mFont, QRect(7, 34, 260, 30));
    mBox = makeBox(this, mFont, QRect(287, 21, 194, 50), 2);
    watchList(mBox);
    mReset = new VXPushbutton(skin48(), this);
    mReset->setGeometry(124, 141, 240, 48);
    mReset->setFocusPolicy(Qt::NoFocus);
    onText(mBox, this, [this](const QString& text) {
        if (!mController)
            return;
        // Compared with the translated word, so it has to match the text that translateTexts gives
        // to entry 0.
        mController->setSysOthersAutoPowerControl(text == tr("Enable"));
        logOthers(QStringLiteral("Change Auto Power Control") + text);
    });
    connect(mReset, &QPushButton::pressed, this, [this] { mReset->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(mReset, &VidodEventButton::signalReleased, this, [this](bool outside) {
        // The look is reset before the check, so the button does not stay pressed after a
        // cancelled tap or without a controller.
        mReset->changeButtonState(BUTTON_STATE_REST);
        if (outside || !mController)
            return;
        mController->resetSysOthersCamera();
        logOthers(QStringLiteral("Tap Reset Camera Button"));
    });
    translateTexts();
}

void SysOthersRemoteCameraView::initializeController(ISysOthersController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    SysOthersPage::initializeController(controller);
    connect(controller, &ISysOthersController::signalUpdateOthersData, this,
            &SysOthersRemoteCameraView::slotUpdateRemoteCamData, Qt::UniqueConnection);
}

void SysOthersRemoteCameraView::slotUpdateRemoteCamData() {
    // On is entry 0, Enable, and off is entry 1, Disable. The box is set without its change
    // signal, so the reload does not go back to the controller.
    if (mController)
        quietly(mBox, mController->getSysOthersData()->bPowerControlAuto ? 0 : 1);
}

void SysOthersRemoteCameraView::changeSystemLanguage() {
    translateTexts();
}

void SysOthersRemoteCameraView::translateTexts() {
    const QFont* f = sized(mFont);
    mLabel->setText(tr("Auto Power Control"));
    // The order of the two entries is the one slotUpdateRemoteCamData counts on.
    mBox->setItemText(0, tr("Enable"));
    mBox->setItemText(1, tr("Disable"));
    mReset->setText(tr("Reset Camera"));
    if (f) {
        mLabel->setFont(*f);
        mBox->setFont(*f);
        mReset->setFont(*f);
    }
}

// ---- PGM viewer position and GUI tally ----------------------------------------------------------

SysOthersPgmNextView::SysOthersPgmNextView(QFont* font, QWidget* parent) : SysOthersPage(font, parent) {
    mPositionLabel = makeLabel(this, mFont, QRect(7, 34, 260, 30));
    mPosition = makeBox(this, mFont, QRect(287, 21, 194, 50), 2);
    mTallyLabel = makeLabel(this, mFont, QRect(7, 114, 260, 30));
    mTally = makeBox(this, mFont, QRect(287, 101, 194, 50), 2);
    watchList(mPosition);
    watchList(mTally);
    // This box and the one below send their choice separately, so changing one leaves the other
    // setting as it is.
    onText(mPosition, this, [this](const QString& text) {
        if (!mController)
            return;
        mController->setSysOthersPGMMonitorPosition(text == tr("Upper"));
        logOthers(QStringLiteral("Change PGM Viewer Position: ") + text);
    });
    onText(mTally, this, [this](const QString& text) {
        if (!mController)
            return;
        mController->setSysOthersGUITallyEnable(text == tr("On"));
        logOthers(QStringLiteral("Change GUI Tally Enable: ") + text);
    });
    translateTexts();
}

void SysOthersPgmNextView::initializeController(ISysOthersController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    SysOthersPage::initializeController(controller);
    connect(controller, &ISysOthersController::signalUpdateOthersData, this,
            &SysOthersPgmNextView::slotUpdateOthersPgmData, Qt::UniqueConnection);
}

void SysOthersPgmNextView::slotUpdateOthersPgmData() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemOtherParam* r = mController->getSysOthersData();
    // The two boxes list their entries in opposite order. Upper is entry 0, so true maps to 0,
    // while the tally box begins with Off, so there true maps to 1.
    quietly(mPosition, r->bIsUpper ? 0 : 1);
    quietly(mTally, r->bIsGUITallyEnable ? 1 : 0);
}

void SysOthersPgmNextView::changeSystemLanguage() {
    translateTexts();
}

void SysOthersPgmNextView::translateTexts() {
    const QFont* f = sized(mFont);
    mPositionLabel->setText(tr("PGM Viewer Position"));
    mPosition->setItemText(0, tr("Upper"));
    mPosition->setItemText(1, tr("Lower"));
    mTallyLabel->setText(tr("Tally"));
    // Off comes first here, unlike on the AUX page. Swapping the entries would also need a change
    // in slotUpdateOthersPgmData.
    mTally->setItemText(0, tr("Off"));
    mTally->setItemText(1, tr("On"));
    if (f)
        for (QWidget* w : {static_cast<QWidget*>(mPositionLabel), static_cast<QWidget*>(mPosition),
                           static_cast<QWidget*>(mTallyLabel), static_cast<QWidget*>(mTally)})
            w->setFont(*f);
}

// ---- transition rates ---------------------------------------------------------------------------

SysOthersTransRateView::SysOthersTransRateView(QFont* font, QWidget* parent) : SysOthersPage(font, parent) {
    mHeading = makeLabel(this, mFont, QRect(7, 34, 260, 30));
    // These texts stand in the fields until the first record arrives and slotUpdateTransRateData
    // replaces them.
    const char* const defaults[3] = {TRANSRATE_A_LINEEDIT_VALUE, TRANSRATE_B_LINEEDIT_VALUE,
                                     TRANSRATE_C_LINEEDIT_VALUE};
    for (int i = 0; i < 3; ++i) {
        mLabels[i] = makeLabel(this, mFont, QRect(46, 94 + 72 * i, 160, 30));
        mFields[i] = new VXLineEdit(QLatin1String(kFieldSkin), this);
        mFields[i]->setGeometry(212, 81 + 72 * i, 90, 48);
        mFields[i]->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
        mFields[i]->setAlignment(Qt::AlignCenter);
        // The value comes from the picker: the field takes no typing and opens no soft keyboard.
        mFields[i]->setFocusPolicy(Qt::NoFocus);
        mFields[i]->setReadOnly(true);
        mFields[i]->setText(QLatin1String(defaults[i]));
        if (sized(mFont))
            mFields[i]->setFont(*mFont);
        // The row number is captured, so a release on field i opens the picker of rate i.
        connect(mFields[i], &VXLineEdit::signalMouseReleaseEvent, this, [this, i] { openPicker(i); });
        mUnits[i] = makeLabel(this, mFont, QRect(314, 94 + 72 * i, 52, 30));
        mUnits[i]->setText(tr("sec"));
    }
    mHeading->setText(tr("Transition Rate"));
    for (int i = 0; i < 3; ++i)
        mLabels[i]->setText(tr("Rate %1").arg(i + 1));
}

SysOthersTransRateView::~SysOthersTransRateView() {
    // The loop variable is a reference to the pointer, so the array entry itself is set to null. A
    // picker that was not opened is null already, and deleting null does nothing.
    for (VXTimeDialog*& d : mPickers) {
        delete d;
        d = nullptr;
    }
}

void SysOthersTransRateView::initializeController(ISysOthersController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    SysOthersPage::initializeController(controller);
    connect(controller, &ISysOthersController::signalUpdateOthersData, this,
            &SysOthersTransRateView::slotUpdateTransRateData, Qt::UniqueConnection);
}

QString SysOthersTransRateView::rateText(int whole, int tenths) const {
    // The tenths are not padded: 1 and 5 give "1.5". This reads correctly as long as they are a
    // single digit, which is what the picker's limit of 9 ensures. The point goes through tr, so a
    // translation can replace it.
    return QString::number(whole) + tr(".") + QString::number(tenths);
}

void SysOthersTransRateView::slotUpdateTransRateData() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemOtherParam* r = mController->getSysOthersData();
    // Rates 1, 2 and 3 on the page are the record's left, middle and right rates. openPicker and
    // updateRate use the same order.
    mFields[0]->setText(rateText(r->iLeftRateFront, r->iLeftRateBack));
    mFields[1]->setText(rateText(r->iMiddleRateFront, r->iMiddleRateBack));
    mFields[2]->setText(rateText(r->iRightRateFront, r->iRightRateBack));
}

void SysOthersTransRateView::openPicker(int index) {
    using Slot = void (SysOthersTransRateView::*)(int*, int);
    // Named slots are used here instead of lambdas, so that the disconnect below can name exactly
    // the connection to remove. The table is in the order of the fields.
    static const Slot kSlots[3] = {&SysOthersTransRateView::slotUpdateAButtonValue,
                                   &SysOthersTransRateView::slotUpdateBButtonValue,
                                   &SysOthersTransRateView::slotUpdateCButtonValue};
    // A picker is created when its field is first tapped and kept for later use. It is connected
    // at once, like a picker left over from an earlier tap, so the steps below fit both cases.
    if (!mPickers[index]) {
        mPickers[index] = new VXTimeDialog(PICKERTYPE_RATE, mFont, tr("Rate %1").arg(index + 1), 2, this);
        // The whole part runs from 0 to 4 and the tenths from 0 to 9, so the rates go from 0.0 to
        // 4.9.
        int maxValues[2] = {4, 9};
        int minValues[2] = {0, 0};
        mPickers[index]->setPickersRange(maxValues, minValues, 2);
        mPickers[index]->setModal(true);
        connect(mPickers[index], &VXTimeDialog::signalvalChange, this, kSlots[index]);
    }
    VXTimeDialog* picker = mPickers[index];
    // Detached while the current value is loaded, so that setting the wheels does not come back
    // through updateRate as a user's choice.
    disconnect(picker, &VXTimeDialog::signalvalChange, this, kSlots[index]);
    if (mController) {
        const SystemSetupDef::tagSystemOtherParam* r = mController->getSysOthersData();
        int values[3][2] = {{r->iLeftRateFront, r->iLeftRateBack},
                            {r->iMiddleRateFront, r->iMiddleRateBack},
                            {r->iRightRateFront, r->iRightRateBack}};
        // The values are taken from the record on each opening, so a reused picker does not show
        // what it held last time. Without a controller it stays as it was.
        picker->setPickersCurrentValue(values[index], 2);
    }
    connect(picker, &VXTimeDialog::signalvalChange, this, kSlots[index]);
    // Has to go out before exec, which does not return until the dialog is closed.
    sendKey(parentWidget(), Qt::Key_F34);
    picker->exec();
}

void SysOthersTransRateView::slotUpdateAButtonValue(int* values, int count) {
    // The three slots differ in nothing but the row number, since signalvalChange carries the
    // values but not which picker sent them.
    updateRate(0, values, count);
}
void SysOthersTransRateView::slotUpdateBButtonValue(int* values, int count) {
    updateRate(1, values, count);
}
void SysOthersTransRateView::slotUpdateCButtonValue(int* values, int count) {
    updateRate(2, values, count);
}

void SysOthersTransRateView::updateRate(int index, int* values, int count) {
    // Both the whole part and the tenths are read below, so at least two values are required.
    // Without a controller the field keeps its text as well, so it does not show a rate that was
    // not passed on.
    if (!mController || !values || count < 2)
        return;
    const QString text = rateText(values[0], values[1]);
    // The field is written here because the controller's setters do not emit the update signal.
    // For row 1 and the values 2 and 5 it shows "2.5", and setSysOthersMiddleTransRate gets 2 and
    // 5.
    mFields[index]->setText(text);
    switch (index) {
    case 0:
        mController->setSysOthersLeftTransRate(values[0], values[1]);
        break;
    case 1:
        mController->setSysOthersMiddleTransRate(values[0], values[1]);
        break;
    // Row 2, the last of the three that the slots pass in.
    default:
        mController->setSysOthersAuxRightTransRate(values[0], values[1]);
        break;
    }
    logOthers(QStringLiteral("Change Transtion Rate %1").arg(index + 1) + text);
}

void SysOthersTransRateView::changeSystemLanguage() {
    translateTexts();
}

void SysOthersTransRateView::translateTexts() {
    const QFont* f = sized(mFont);
    mHeading->setText(tr("Transition Rate"));
    for (int i = 0; i < 3; ++i) {
        mLabels[i]->setText(tr("Rate %1").arg(i + 1));
        mUnits[i]->setText(tr("Sec"));
        if (f) {
            mLabels[i]->setFont(*f);
            mUnits[i]->setFont(*f);
            mFields[i]->setFont(*f);
        }
        // Pickers that have not been opened do not exist yet. They get their title in the current
        // language when openPicker creates them.
        if (mPickers[i]) {
            mPickers[i]->setText(tr("Rate %1").arg(i + 1));
            mPickers[i]->changeSystemLanguage();
        }
    }
    if (f)
        mHeading->setFont(*f);
}
