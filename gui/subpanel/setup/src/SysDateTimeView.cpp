/*
 * The date and time page shows a running clock and lets the user pick a zone or a new time. A zone
 * choice goes to the controller at once, and incoming data fills the boxes with their signals
 * disconnected so that it is not sent back. A new time takes several steps: the picker's values
 * are stored, the reboot dialog is requested, and slotSetTimeBeforeReboot() starts a short timer
 * that sends the time. The result comes back to slotStartUpate(), which asks for the restart only
 * on success. Live, streaming or recording activity locks the inputs.
 */
#include <subpanelsetup/SysDateTimeView.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysBasicControllers.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXPicker.h>

#include <j4sys_time.h>

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>

using namespace setuppage;

namespace {
const wchar_t* const kModule = L"Date/Time";
// Must match the entry in the controller's city table letter for letter, since it is compared with
// the box text and looked up in the region list.
const QString kBeijing = QStringLiteral("Beijing,Shanghai");
} // namespace

// The year 2030 is the lower bound for the result: 2015 gives 2030, 2020 also gives 2030, and 2025
// gives 2035.
int SysDateTimeView::lastPickerYear(int thisYear) {
    return qMax(2030, thisYear + 10);
}

SysDateTimeView::SysDateTimeView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    if (!mFont)
        mFont = new QFont();
    setObjectName(QStringLiteral("mDateTimeWidget"));
    mReturnArea = new VXVidodWidget(this);
    mReturnArea->setGeometry(8, 8, 296, 48);
    mReturn = new VXPushbutton(buttonSkin("38"), mReturnArea);
    mReturn->setGeometry(5, 5, 38, 38);
    // The button lets the mouse through to mReturnArea, so the whole strip with icon and title
    // acts as one button. The area's handlers below therefore have to change the button's look by
    // hand.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mReturnArea);
    mTitle->setGeometry(53, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("QLabel{color:rgb(220,220,220);}"));
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto label = [this](QRect at) {
        QLabel* l = rowLabel(this, at);
        l->setStyleSheet(QStringLiteral("QLabel{color:rgb(220,220,220);}"));
        return l;
    };
    mTimezone = label(QRect(40, 90, 200, 35));
    mGMT = label(QRect(250, 90, 80, 35));
    mOffset = label(QRect(330, 90, 200, 35));
    mAreaLabel = label(QRect(40, 160, 150, 35));
    mArea = new VXCombobox(this);
    mArea->setGeometry(200, 150, 294, 50);
    mArea->setMaxVisibleItems(8);
    mRegionLabel = label(QRect(560, 160, 150, 35));
    mRegion = new VXCombobox(this);
    mRegion->setGeometry(720, 150, 294, 50);
    mRegion->setMaxVisibleItems(8);
    mDateTimeLabel = label(QRect(40, 250, 150, 35));
    mField = new VXLineEdit(QLatin1String(fieldSkin()), this);
    mField->setGeometry(200, 240, 374, 48);
    mField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mField->setTextMargins(9, 0, 1, 0);
    mField->setStyleSheet(QStringLiteral("QLineEdit{color:rgb(220,220,220);}"));
    // The field shows the clock and works as a button: typing is taken back at once and the soft
    // keyboard never opens on it.
    connect(mField, &QLineEdit::textChanged, mField, &QLineEdit::undo);
    mField->setProperty(kVXInputContextOnSoftKeyboard, true);
    // Sets fonts and texts on the labels, both boxes and the field, so it can run only after all
    // of them have been created.
    changeSystemLanguage();

    connect(mReturnArea, &VXVidodWidget::signalMousePress, this,
            [this] { mReturn->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(mReturnArea, &VXVidodWidget::signalReleased, this, [this](bool outside) {
        mReturn->changeButtonState(BUTTON_STATE_REST);
        // Letting go outside the strip cancels the press: the button returns to rest but the page
        // is not left.
        if (!outside)
            emit signalReturnButtonClicked();
    });
    connect(mArea, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mArea, shown); });
    connect(mRegion, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mRegion, shown); });
    connectBoxes(true);
    applyLock();

    setFixedSize(1264, 702);
    // The background is made for size(), so the fixed size has to be set first.
    mBackground = pageBackground(size());
    // Just under one second, which leaves a few milliseconds of slack before a displayed second
    // would be skipped.
    mClock.setInterval(990);
    connect(&mClock, &QTimer::timeout, this, &SysDateTimeView::slotSetTime);
    mClock.start();
    mReboot.setInterval(300);
    mReboot.setSingleShot(true);
    connect(&mReboot, &QTimer::timeout, this, &SysDateTimeView::slotSetTimeForReboot);
    slotSetTime();
}

SysDateTimeView::~SysDateTimeView() {
    // The picker is made on first use, so it may still be null here, which delete accepts.
    delete mPicker;
    mPicker = nullptr;
}

void SysDateTimeView::setDateTimeController(ISysDateTimeController* controller) {
    // Setting the same controller twice would otherwise double the connections and run each slot
    // twice per signal. Nothing is loaded here: the page fills when the first signal arrives, and
    // Qt does not repeat signals sent before the connection was made.
    if (!controller || controller == mController)
        return;
    mController = controller;
    connect(controller, &ISysDateTimeController::signalInitialDateTimeData, this,
            &SysDateTimeView::slotloadDateTimeController);
    connect(controller, &ISysDateTimeController::signalUpdateDateTimeData, this,
            &SysDateTimeView::slotUpdateTime);
    connect(controller, &ISysDateTimeController::signalStartUpdate, this, &SysDateTimeView::slotStartUpate);
}

// ---- the clock -----------------------------------------------------------------------------------

void SysDateTimeView::showClock(const QDate& date, const QTime& time) {
    // Receivers get a pointer to this local copy, which is valid only while the signal is being
    // delivered. They must copy the time and must not be connected through a queue.
    QTime shown = time;
    emit signalDateTimeChanged(&shown);
    // The field answers textChanged with undo, so the page's own text has to be set with the
    // field's signals blocked.
    const QSignalBlocker quiet(mField);
    mField->setText(QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                    time.toString(QStringLiteral("hh:mm:ss")));
}

void SysDateTimeView::slotSetTime() {
    // The clock shows the system's zone, also right after this page has changed it.
    j4sys_follow_timezone();
    const QDateTime now = QDateTime::currentDateTime();
    showClock(now.date(), now.time());
}

// ---- time zone -----------------------------------------------------------------------------------

void SysDateTimeView::connectBoxes(bool on) {
    // The flag keeps a repeated call from connecting the slots a second time, which would send
    // each zone choice twice.
    if (on == mBoxesConnected)
        return;
    mBoxesConnected = on;
    if (on) {
        connect(mArea, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SysDateTimeView::slotAreaboxClicked);
        connect(mRegion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SysDateTimeView::slotRegionboxClicked);
    } else {
        disconnect(mArea, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &SysDateTimeView::slotAreaboxClicked);
        disconnect(mRegion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &SysDateTimeView::slotRegionboxClicked);
    }
}

void SysDateTimeView::slotloadDateTimeController() {
    if (!mController)
        return;
    // Fetches the record anew before showing it; slotUpdateTime() by itself does so only when no
    // record is held yet.
    mRecord = mController->getData();
    slotUpdateTime();
}

void SysDateTimeView::slotUpdateTime() {
    if (!mController)
        return;
    if (!mRecord)
        mRecord = mController->getData();
    // Clearing and refilling a box changes its index. With the slots still connected, this would
    // be taken for a user's choice and sent to the back-end as a new zone. The early return stands
    // above this line, so the boxes are always reconnected at the end.
    connectBoxes(false);
    mAreas = mController->GetArea();
    mArea->clear();
    mArea->addItems(mAreas);
    // An area that is not in the list gives index -1, so the box shows no selection and the region
    // list is fetched for an empty name.
    mArea->setCurrentIndex(mAreas.indexOf(QString::fromStdWString(mRecord->wstrArea)));
    mRegions = mController->GetRegion(mArea->currentText());
    mRegion->clear();
    mRegion->addItems(mRegions);
    // The back-end's names are turned into the page's before the search: "Shanghai" becomes
    // "Beijing,Shanghai", and "Indiana/Knox" becomes "Indiana Knox". Without this indexOf() would
    // return -1 and the region would appear unselected.
    if (mRecord->wstrRegion == L"Shanghai")
        mRecord->wstrRegion = kBeijing.toStdWString();
    const QString region =
        QString::fromStdWString(mRecord->wstrRegion).replace(QLatin1Char('/'), QLatin1Char(' '));
    mRegion->setCurrentIndex(mRegions.indexOf(region));
    slotSetTime();
    mOffset->setText(QString::fromStdWString(mRecord->wstrGMT));
    connectBoxes(true);
}

// Expects a controller, which both callers check, and the plain city name instead of the combined
// display name.
void SysDateTimeView::sendZone(const QString& region) {
    mController->setTimeZone(mArea->currentText(), region);
    logOperation(kModule, QStringLiteral("Select Time Zone ") + mArea->currentText() + region);
}

// Choosing an area also chooses its first city and sends that zone straight away. The region slot
// is taken off meanwhile, because clear(), addItems() and setCurrentIndex() can each change the
// index and would send zones of their own. Picking Europe thus sends one request, for Amsterdam if
// the zone database has it.
void SysDateTimeView::slotAreaboxClicked(int) {
    disconnect(mRegion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &SysDateTimeView::slotRegionboxClicked);
    if (mController) {
        mRegions = mController->GetRegion(mArea->currentText());
        mRegion->clear();
        mRegion->addItems(mRegions);
        mRegion->setCurrentIndex(0);
    }
    connect(mRegion, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SysDateTimeView::slotRegionboxClicked);
    if (mController)
        sendZone(mRegion->currentText() == kBeijing ? QStringLiteral("Shanghai") : mRegion->currentText());
}

void SysDateTimeView::slotRegionboxClicked(int) {
    if (!mController)
        return;
    const QString region = mRegion->currentText();
    sendZone(region == kBeijing ? QStringLiteral("Shanghai") : region);
}

// ---- setting the date and time -------------------------------------------------------------------

VXTimeDialog* SysDateTimeView::preparePicker() {
    if (!mPicker) {
        mPicker = new VXTimeDialog(PICKERTYPE_DATETIME, mFont, tr("Date/Time"), 6, this);
        // Ten years ahead at least: a fixed last year would leave the date unsettable once it passed.
        int maxValues[6] = {lastPickerYear(QDate::currentDate().year()), 12, 31, 23, 59, 59};
        int minValues[6] = {2013, 1, 1, 0, 0, 0};
        mPicker->setPickersRange(maxValues, minValues, 6);
        mPicker->setDate(true);
        mPicker->setModal(true);
        connect(mPicker, &VXTimeDialog::signalSetTime, this, &SysDateTimeView::slotSetTimeCallReboot);
    }
    const QDateTime now = QDateTime::currentDateTime();
    int values[6] = {now.date().year(), now.date().month(),  now.date().day(),
                     now.time().hour(), now.time().minute(), now.time().second()};
    mPicker->setPickersCurrentValue(values, 6);
    mPicker->setDateMax(now.date().year(), now.date().month());
    return mPicker;
}

void SysDateTimeView::slotTimeButtonClicked() {
    preparePicker();
    if (QWidget* up = parentWidget()) {
        // Has to be sent before exec(), which does not return until the dialog is closed.
        // sendEvent() delivers at once, so the event can live on the stack.
        QKeyEvent e(QEvent::KeyRelease, Qt::Key_F34, Qt::NoModifier, QString());
        QApplication::sendEvent(up, &e);
    }
    mPicker->exec();
}

// Only stores the chosen values and has the reboot dialog requested. The system clock stays as it
// is until slotSetTimeForReboot() sends these values.
void SysDateTimeView::slotSetTimeCallReboot(int* values, int count) {
    if (!mRecord || !values || count < 6)
        return;
    mRecord->iYear = values[0];
    mRecord->iMonth = values[1];
    mRecord->iDay = values[2];
    mRecord->iHour = values[3];
    mRecord->iMinute = values[4];
    mRecord->iSecond = values[5];
    if (mController)
        mController->SetTimeRebbot();
}

// Closes the picker first and lets the 300 ms timer send the time, so the picker's exec() can
// return before the set request starts.
void SysDateTimeView::slotSetTimeBeforeReboot() {
    if (mPicker)
        mPicker->close();
    mReboot.start();
}

void SysDateTimeView::slotSetTimeForReboot() {
    if (!mRecord)
        return;
    const QDate date(mRecord->iYear, mRecord->iMonth, mRecord->iDay);
    const QTime time(mRecord->iHour, mRecord->iMinute, mRecord->iSecond, 0);
    showClock(date, time);
    if (!mController)
        return;
    // The ticking stops so that the next tick does not replace the chosen time on the display
    // while the result is pending; slotStartUpate() starts it again.
    mClock.stop();
    mReboot.stop();
    // Set before the request, so that a result delivered during the call is already recognised as
    // this page's own.
    mSetAsked = true;
    mController->setTime(date, time);
}

// Only a clock that was really set is followed by the restart; a refused set leaves the box running
// with the clock it has.
void SysDateTimeView::slotStartUpate(int state) {
    if (!mSetAsked) {
        LOG_EVENT(L"Date/Time", 200,
                  L"a date and time result (state " + std::to_wstring(state) +
                      L") that this page did not ask for: no restart",
                  3);
        return;
    }
    // The clock runs again after success and failure alike, and slotSetTime() shows the system's
    // time at once in place of the chosen one.
    mClock.start(990);
    slotSetTime();
    if (state == 1) {
        // Cleared before the signal, so a second result for the same request is logged and does
        // not ask for another restart.
        mSetAsked = false;
        emit signalRebootSystem();
        return;
    }
    LOG_EVENT(L"Date/Time", 200,
              L"setting the date and time failed (state " + std::to_wstring(state) + L"), no restart", 3);
}

// ---- locks, language, painting -------------------------------------------------------------------

void SysDateTimeView::applyLock() {
    // Dropping the old connection first means repeated calls never stack up several, which would
    // open the picker more than once per touch.
    disconnect(mFieldTouch);
    // The three states are kept apart so that the end of one does not unlock the page while
    // another goes on: if live stops during a recording, the inputs stay disabled.
    const bool locked = mLive || mStreamRec || mRecording;
    mField->setDisabled(locked);
    mField->setStyleSheet(locked ? QStringLiteral("color: rgb(128, 128, 128)")
                                 : QStringLiteral("color: rgb(220, 220, 220)"));
    mArea->setDisabled(locked);
    mRegion->setDisabled(locked);
    if (!locked)
        mFieldTouch = connect(mField, &VXLineEdit::signalMouseReleaseEvent, this,
                              &SysDateTimeView::slotTimeButtonClicked);
}

void SysDateTimeView::slotLiveIsStart(bool on) {
    mLive = on;
    applyLock();
}
void SysDateTimeView::slotRecIsStart(bool on, QString) {
    mStreamRec = on;
    applyLock();
}
void SysDateTimeView::slotIsReccording(bool on, QString) {
    mRecording = on;
    applyLock();
}

void SysDateTimeView::changeSystemLanguage() {
    // This changes the shared font object, including one passed in by the caller, and leaves it at
    // 24 pixels. The labels keep their 28 because setFont() takes a copy, so the order of the two
    // blocks matters.
    mFont->setPixelSize(28);
    for (QLabel* l : {mTitle, mTimezone, mGMT, mOffset, mAreaLabel, mRegionLabel, mDateTimeLabel})
        l->setFont(*mFont);
    mFont->setPixelSize(24);
    for (VXCombobox* b : {mArea, mRegion}) {
        b->setFont(*mFont);
        if (b->view())
            b->view()->setFont(*mFont);
    }
    mField->setFont(*mFont);
    mTitle->setText(tr("Date/Time"));
    mDateTimeLabel->setText(tr("Date/Time"));
    mAreaLabel->setText(tr("Area"));
    mRegionLabel->setText(tr("Region"));
    mTimezone->setText(tr("Timezone"));
    mGMT->setText(QStringLiteral("GMT"));
    // An existing picker is kept and not rebuilt, so its texts have to be renewed here; one
    // created later picks up the current language in preparePicker().
    if (mPicker) {
        mPicker->setText(tr("Date/Time"));
        mPicker->changeSystemLanguage();
    }
}

void SysDateTimeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mBackground);
}
