/*
 * Runs the page that picks the source of the system time code: local time, or a free running clock
 * whose start time is set on a picker. The controller's update signal brings the records; the page
 * keeps pointers to them, writes the operator's choices into them and hands them back. In free run
 * a one second timer advances mCounter and the display, while in local mode the display follows
 * the clock signal, with mLocalMode telling which applies. The field undoes typing through a guard
 * on its text signal, so code that sets the text has to lift the guard first and restore it
 * afterwards.
 */
#include <subpanelsetup/SysVideoView.h>

#include <subpanelsetup/SysVideoController.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXPicker.h>

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>

namespace {
const char* const DEFAULT_FREE_TIME = "00:00:00";
const char* const kFieldSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:Textbox_Readonly_Left:"
    "Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:"
    "Textbox_Disable_Right";

void logVideo(const QString& text) {
    LOG_USER_OPERATE(L"Video Setup", 200, text.toStdWString());
}

QLabel* makeLabel(QWidget* parent, QRect geometry, const char* style) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setStyleSheet(QLatin1String(style));
    return l;
}
} // namespace

SysVideoTimeCodeView::SysVideoTimeCodeView(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    setFixedSize(948, 690);
    mTitle = makeLabel(this, QRect(40, 34, 300, 30), "QLabel{color:rgb(220,220,220);}");
    mDisplay = makeLabel(this, QRect(360, 34, 200, 30), "QLabel{color:rgb(178,178,178);}");
    mDisplay->setText(QLatin1String(DEFAULT_FREE_TIME));
    mLocal = new VXRadiobutton(this);
    mLocal->setGeometry(40, 94, 36, 36);
    mLocalLabel = makeLabel(this, QRect(90, 97, 300, 30), "color: rgb(220,220,220)");
    mFreeRun = new VXRadiobutton(this);
    mFreeRun->setGeometry(40, 166, 36, 36);
    mFreeRunLabel = makeLabel(this, QRect(90, 169, 300, 30), "color: rgb(220,220,220)");
    for (VXRadiobutton* r : {mLocal, mFreeRun}) {
        r->setFocusPolicy(Qt::NoFocus);
        // The toolkit's sheet stays: its indicator fills the 36 x 36 button (a touch anywhere on it
        // chooses it) and its pictures tell the chosen one from the other; a sheet of the page's own in
        // its place left the style's bare discs, which do not.
        r->setStyleSheet(r->styleSheet() + QStringLiteral("QRadioButton{color:rgb(220,220,220);}"));
    }
    mGroup = new QButtonGroup(this);
    mGroup->setExclusive(true);
    mGroup->addButton(mLocal);
    mGroup->addButton(mFreeRun);
    mLocal->setChecked(true);
    mField = new VXLineEdit(QLatin1String(kFieldSkin), this);
    mField->setGeometry(400, 160, 294, 48);
    mField->setName(tr("Free Run Time"), true);
    mField->setLimitNonASCII(true);
    mField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mField->setProperty(kVXInputContextOnSoftKeyboard, true);
    mField->setText(QLatin1String(DEFAULT_FREE_TIME));
    // The field starts disabled because Local Time is the radio button checked above.
    setFieldEnabled(false);
    translateTexts();

    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, &SysVideoTimeCodeView::slotFreeRunTimeTimerOut);
    // buttonClicked comes from a click and not from setChecked(), so loading a record can check a
    // button without running the change slot and sending the choice back.
    connect(mGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &SysVideoTimeCodeView::slotChangeTimeCode);
    connect(mField, &VXLineEdit::signalMouseReleaseEvent, this, &SysVideoTimeCodeView::showRunTimeDialog);
    // The guard goes on last, once the default text is in the field.
    undoTyping(true);
}

SysVideoTimeCodeView::~SysVideoTimeCodeView() {
    // The picker is made when it is first opened; before that this deletes a null pointer, which
    // does nothing.
    delete mPicker;
    mPicker = nullptr;
}

// Each part below ten gets a leading zero, so 7, 5 and 30 give 07:05:30. The values are not
// checked against clock ranges here.
QString SysVideoTimeCodeView::timeText(int hour, int minute, int second) {
    auto two = [](int v) { return (v <= 9 ? QStringLiteral("0") : QString()) + QString::number(v); };
    return two(hour) + QLatin1Char(':') + two(minute) + QLatin1Char(':') + two(second);
}

// Typing is taken back at once: the start time is set on the picker only.
void SysVideoTimeCodeView::undoTyping(bool on) {
    // mUndo is both the connection and the on/off state, since a live connection converts to true.
    // A repeated call in the same direction therefore does nothing, and the guard is not connected
    // twice.
    if (on && !mUndo)
        mUndo = connect(mField, &QLineEdit::textChanged, mField, &QLineEdit::undo);
    else if (!on && mUndo) {
        disconnect(mUndo);
        mUndo = QMetaObject::Connection();
    }
}

void SysVideoTimeCodeView::setFieldEnabled(bool on) {
    // The page's own texts must not be taken back by the typing guard.
    const bool guarded = static_cast<bool>(mUndo);
    undoTyping(false);
    // A running recording overrides the caller: even with on set to true the field stays disabled
    // and grey until mRecording is cleared.
    mField->setEnabled(on && !mRecording);
    mField->setStyleSheet(on && !mRecording ? QStringLiteral("color: rgb(220, 220, 220)")
                                            : QStringLiteral("color: rgb(128, 128, 128)"));
    if (guarded)
        undoTyping(true);
}

SystemSetupDef::tagSystemSystemSetupTime* SysVideoTimeCodeView::startTime() {
    // The result points to mStart, which belongs to the page and is overwritten by the next call,
    // so a receiver that needs the time later should copy it. Without a record, mStart keeps what
    // it last held.
    if (mFreeRunRecord) {
        mStart.iHours = mFreeRunRecord->iHour;
        mStart.iMinutes = mFreeRunRecord->iMinute;
        mStart.iSeconds = mFreeRunRecord->iSecond;
    }
    return &mStart;
}

void SysVideoTimeCodeView::loadTimeCodeController(ISysVideoController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    connect(controller, &ISysVideoController::signalUpdateVideoTimeCodeData, this,
            &SysVideoTimeCodeView::slotLoadTimeCodeController);
}

void SysVideoTimeCodeView::slotLoadTimeCodeController() {
    if (!mController)
        return;
    SystemSetupDef::tagFreeRunTimeCode* freeRun = mController->getVideoSysFreeRunTimeData();
    if (!freeRun)
        return;
    mFreeRunRecord = freeRun;
    // This is a copy, so the ticking clock changes the counter and not the stored start time.
    mCounter = *freeRun;
    SystemSetupDef::tagSystemTimeCodeSelected* selected = mController->getVideoSysTimeCodeSelected();
    // The local time is only tested for presence here. If it or the selection is absent, the mode,
    // the timer and the field stay as they were, though the free run record is already taken.
    if (!mController->getVideoSysLocalTimeData() || !selected)
        return;
    mSelected = selected;
    if (selected->bLocalTime) {
        emit signalSysLocalTime();
        mLocal->setChecked(true);
        mLocalMode = true;
        mTimer.stop();
        setFieldEnabled(false);
    } else {
        emit signalSysFreeRunTime(startTime());
        mFreeRun->setChecked(true);
        mLocalMode = false;
        // The count goes on from the stored start: with 10:00:00 in the record, the first tick a
        // second later shows 10:00:01.
        mTimer.start(1000);
        setFieldEnabled(true);
    }
    // The guard cannot tell setText() from typing and would react to the page's own text.
    undoTyping(false);
    mField->setText(timeText(freeRun->iHour, freeRun->iMinute, freeRun->iSecond));
    undoTyping(true);
}

// SysVideoView calls this when the tab is opened. It shows the records again but emits nothing and
// leaves the timer and counter alone, so a running clock is not disturbed.
void SysVideoTimeCodeView::loadSysVideoTimeCodeData() {
    if (!mSelected || !mFreeRunRecord)
        return;
    (mSelected->bLocalTime ? mLocal : mFreeRun)->setChecked(true);
    undoTyping(false);
    mField->setText(timeText(mFreeRunRecord->iHour, mFreeRunRecord->iMinute, mFreeRunRecord->iSecond));
    undoTyping(true);
}

// Applies the mode the operator clicked. Both branches announce the mode, set the field and store
// the choice in mSelected, which is handed to the controller at the end. Until both records have
// been loaded, a click has no effect beyond the button itself.
void SysVideoTimeCodeView::slotChangeTimeCode(QAbstractButton* radioButton) {
    if (!mSelected || !mFreeRunRecord)
        return;
    const QString start = timeText(mFreeRunRecord->iHour, mFreeRunRecord->iMinute, mFreeRunRecord->iSecond);
    undoTyping(false);
    if (radioButton == mLocal) {
        emit signalSysLocalTime();
        setFieldEnabled(false);
        mField->setText(start);
        mLocalMode = true;
        mTimer.stop();
        mSelected->bLocalTime = true;
        logVideo(QStringLiteral("Change System Time Code Mode to Local Time Code"));
    } else {
        emit signalSysFreeRunTime(startTime());
        setFieldEnabled(true);
        mField->setText(start);
        mLocalMode = false;
        // Choosing free run starts the clock afresh: display, counter and timer are set together,
        // so a start of 01:00:00 is shown at once and 01:00:01 follows a second later.
        mDisplay->setText(start);
        mCounter = *mFreeRunRecord;
        mTimer.start(1000);
        mSelected->bLocalTime = false;
        // In free run the selection also carries the start time; a switch to local time leaves
        // these three fields alone.
        mSelected->iHour = mFreeRunRecord->iHour;
        mSelected->iMinute = mFreeRunRecord->iMinute;
        mSelected->iSecond = mFreeRunRecord->iSecond;
        logVideo(QStringLiteral("Change System Time Code Mode to Run Time Code"));
    }
    undoTyping(true);
    if (mController)
        mController->setVideoSysTimeCodeSelected(mSelected);
}

void SysVideoTimeCodeView::slotFreeRunTimeTimerOut() {
    // The timer is single shot, so each tick has to order the next one or the clock would stop.
    mTimer.start(1000);
    // The carry runs from seconds to hours and wraps at midnight: from 23:59:59 the second reaches
    // 60 and becomes 0, the minute does the same, the hour reaches 24 and becomes 0, giving
    // 00:00:00.
    if (++mCounter.iSecond > 59) {
        mCounter.iSecond = 0;
        if (++mCounter.iMinute > 59) {
            mCounter.iMinute = 0;
            if (++mCounter.iHour > 23)
                mCounter.iHour = 0;
        }
    }
    mDisplay->setText(timeText(mCounter.iHour, mCounter.iMinute, mCounter.iSecond));
}

// Clock updates count in local mode only; in free run the display belongs to the timer, and both
// would write to the same label.
void SysVideoTimeCodeView::slotDateTimeChanged(QTime* time) {
    if (!mLocalMode || !time)
        return;
    mDisplay->setText(time->toString(QStringLiteral("hh:mm:ss")));
    emit signalSysLocalTime();
}

void SysVideoTimeCodeView::showRunTimeDialog() {
    // A field disabled by local mode or by a recording opens no picker.
    if (!mField->isEnabled())
        return;
    // The picker is built once and kept, so its signal is connected once. The arrays run in the
    // order hour, minute, second, and the limits match the wrap points of the timer slot.
    if (!mPicker) {
        mPicker = new VXTimeDialog(PICKERTYPE_TIME, mFont, tr("Free Run Time"), 3, this);
        int maxValues[3] = {23, 59, 59};
        int minValues[3] = {0, 0, 0};
        mPicker->setPickersRange(maxValues, minValues, 3);
        mPicker->setModal(true);
        connect(mPicker, &VXTimeDialog::signalvalChange, this, &SysVideoTimeCodeView::slotRunTimeChange);
    }
    // The wheels are set at each opening, so a reused picker starts from the stored time.
    if (mFreeRunRecord) {
        int values[3] = {mFreeRunRecord->iHour, mFreeRunRecord->iMinute, mFreeRunRecord->iSecond};
        mPicker->setPickersCurrentValue(values, 3);
    }
    // sendEvent() delivers at once, so the parent has handled this key release before the dialog's
    // exec() starts.
    if (QWidget* up = parentWidget()) {
        QKeyEvent e(QEvent::KeyRelease, Qt::Key_F34, Qt::NoModifier);
        QApplication::sendEvent(up, &e);
    }
    mPicker->exec();
}

void SysVideoTimeCodeView::slotRunTimeChange(int* values, int count) {
    // Three values are read below, in the order hour, minute, second. With 1, 2 and 3 the record
    // takes them, the field shows 01:02:03, and the next tick of a running clock shows 01:02:04.
    if (!values || count < 3)
        return;
    undoTyping(false);
    if (mFreeRunRecord) {
        mFreeRunRecord->iHour = values[0];
        mFreeRunRecord->iMinute = values[1];
        mFreeRunRecord->iSecond = values[2];
    }
    mField->setText(timeText(values[0], values[1], values[2]));
    if (mFreeRunRecord)
        mCounter = *mFreeRunRecord;
    // startTime() copies from the record, which must therefore hold the new values already.
    // Without a record they are put into mStart by hand, so the signal still carries the chosen
    // time.
    SystemSetupDef::tagSystemSystemSetupTime* start = startTime();
    if (!mFreeRunRecord) {
        start->iHours = values[0];
        start->iMinutes = values[1];
        start->iSeconds = values[2];
    }
    emit signalSysFreeRunTime(start);
    if (mController && mFreeRunRecord)
        mController->setVideoSysFreeRunTimeData(mFreeRunRecord);
    undoTyping(true);
    logVideo(QStringLiteral("Set Free Run Time ") + mField->text());
}

// Settled: while a recording runs the source of its time code stays as it is.
void SysVideoTimeCodeView::slotChangeTimeCodeStatusByRecording(bool isRecording, QString) {
    // The flag must be set before setFieldEnabled(), which reads it. When a recording ends, the
    // field becomes usable again only in free run.
    mRecording = isRecording;
    mLocal->setEnabled(!isRecording);
    mFreeRun->setEnabled(!isRecording);
    setFieldEnabled(!mLocalMode);
}

void SysVideoTimeCodeView::translateTexts() {
    if (mFont) {
        mFont->setPixelSize(24);
        for (QWidget* w : {static_cast<QWidget*>(mTitle), static_cast<QWidget*>(mLocalLabel),
                           static_cast<QWidget*>(mFreeRunLabel), static_cast<QWidget*>(mDisplay),
                           static_cast<QWidget*>(mField)})
            w->setFont(*mFont);
    }
    mTitle->setText(tr("System Time Code"));
    mLocalLabel->setText(tr("Local Time"));
    mFreeRunLabel->setText(tr("Free Run Time"));
}

void SysVideoTimeCodeView::changeSyetemLanguage() {
    translateTexts();
    // An existing picker still has the title it was made with; one not yet made will get the new
    // language from tr() when it is built.
    if (mPicker) {
        mPicker->setText(tr("Free Run Time"));
        mPicker->changeSystemLanguage();
    }
}
