/*
 * Builds the recording page, shows the back-end's settings on it and turns operator gestures into
 * controller calls. loadRecordingController connects the answer signals; updateRecordingData then
 * asks for the records, and the slots write them to the widgets without setting off the gesture
 * slots. A source change waits for a message box's answer before it is sent. mRecording follows
 * the start and stop notices, not the button, and decides what a release of the button means. The
 * time display has two feeds: the clock in system time-code mode, the running record in preset and
 * duration mode.
 */
#include <subpanelrecording/SubRecordingMain.h>

#include <subpanelshell/SubMessageController.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXPicker.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTranslator>

namespace {
const char* const kModule = "Recording";
const QString DEFAULT_TIME = QStringLiteral("--:--:--");
// One character that is none of ] [ = | / \ : ; , . * < > ? and the double quote.
const QString strIllegal = QStringLiteral("[^\\]\\[=|/\\\\:;,.*<>?\"]");
const char* const TOP_LEFT_MAIN = ":/Pane_Tab/Pane_1_Upper_Left";
const char* const TOP_CENTER_MAIN = ":/Pane_Tab/Pane_1_Upper_Center";
const char* const TOP_RIGHT_MAIN = ":/Pane_Tab/Pane_1_Upper_Right";
const char* const MIDDLE_LEFT_MAIN = ":/Pane_Tab/Pane_1_Middle_Left";
const char* const MIDDLE_CENTER_MAIN = ":/Pane_Tab/Pane_1_Middle_Center";
const char* const MIDDLE_RIGHT_MAIN = ":/Pane_Tab/Pane_1_Middle_Right";
const char* const BOTTOM_LEFT_MAIN = ":/Pane_Tab/Pane_1_Bottom_Left";
const char* const BOTTOM_CENTER_MAIN = ":/Pane_Tab/Pane_1_Bottom_Center";
const char* const BOTTOM_RIGHT_MAIN = ":/Pane_Tab/Pane_1_Bottom_Right";

const char* const kRecSkin = "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
                             "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:"
                             "Button_48_Disabled_Left:Button_48_Disabled_Center:Button_48_Disabled_Right:"
                             "Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
                             "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:"
                             "Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
                             "Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
                             "Button_48selected_Disabled_Right";

const QColor kBright(220, 220, 220);
const QColor kGrey(128, 128, 128);

// Pads each part to at least two digits: 5, 7, 9 gives "05:07:09". Nothing is range-checked or
// wrapped here.
QString hms(int h, int m, int s) {
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// Splits seconds into the three fields: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so
// "01:02:05". A negative count shows as zero, and hours run on past 23, so 90000 gives "25:00:00".
QString hms(int seconds) {
    seconds = qMax(0, seconds);
    return hms(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

QLabel* label(QWidget* parent, const QFont& font, const QRect& rect) {
    auto* l = new QLabel(parent);
    l->setFont(font);
    l->setGeometry(rect);
    l->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220);"));
    return l;
}

void log(const QString& text) {
    LOG_USER_OPERATE(kModule, 200, "%s", text.toUtf8().constData());
}

// While a list is open the page holds the panel-wide touch lock for that box.
void holdListLock(QObject* box, bool shown) {
    APPEventFilter* filter = APPEventFilter::instance();
    VXLockObject* lock =
        filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
    if (!lock)
        return;
    // Lock and unlock name the same box and method, so the closing call has to come for the box
    // that opened its list; slotShowComboList takes it from sender().
    if (shown)
        lock->tryLock(box, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(box, LOCKMETHOD_OTHER);
}

// Sets a combo box's index without its change slots: the back-end's own value asks for no confirmation.
void setIndexQuietly(VXCombobox* box, int index) {
    // The former state is put back instead of plain false, so a box that a caller had already
    // blocked stays blocked.
    const bool was = box->blockSignals(true);
    box->setCurrentIndex(index);
    box->blockSignals(was);
    box->update();
}
} // namespace

SubRecordingMain::SubRecordingMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setObjectName(QStringLiteral("SubRecordingMain"));
    // The size has to be set before paintBackground below, which makes its pixmap from size()
    // once; being fixed, the size never outgrows that pixmap.
    setFixedSize(1264, 702);
    mLabelFont = font ? *font : QFont();
    mLabelFont.setPixelSize(24);
    mBigFont = mLabelFont;
    mBigFont.setPixelSize(42);
    buildLeft();
    buildRight();
    initTexts();
    // Connected after the widgets are filled: adding the first items moves a combo box's index and
    // setting a text emits textChanged, and either would otherwise be logged as an operator's
    // input.
    connectWidgets();
    paintBackground();
}

SubRecordingMain::~SubRecordingMain() {
    LOG_EVENT(6, "[~SubRecordingMain]", 200, "begin Destr.");
    // The dialog is also a child of the page; deleting it here takes it off the child list, so the
    // base class does not delete it again. The pixmap has no parent and has to be freed by hand.
    delete mTimeDialog;
    delete mBackground;
    LOG_EVENT(6, "[~SubRecordingMain]", 200, "end Destr.");
}

void SubRecordingMain::buildLeft() {
    mVideoLabel = label(this, mLabelFont, QRect(17, 39, 200, 30));
    mVideoSource = new VXCombobox(this);
    mVideoSource->setGeometry(237, 26, 294, 50);
    mAudioLabel = label(this, mLabelFont, QRect(17, 111, 200, 30));
    mAudioSource = new VXCombobox(this);
    mAudioSource->setGeometry(237, 98, 294, 50);
    mBitRateLabel = label(this, mLabelFont, QRect(17, 183, 200, 30));
    mBitRate = new VXCombobox(this);
    mBitRate->setGeometry(237, 170, 294, 50);
    for (VXCombobox* box : {mVideoSource, mAudioSource, mBitRate}) {
        box->setFont(mLabelFont);
        if (box->view())
            box->view()->setFont(mLabelFont);
        box->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
    }
    // The row number is the back-end's value: it is compared with the record and cast to the
    // source enum when sent. New entries and a new order therefore have to match the enum, and the
    // same holds for the audio box.
    mVideoSource->addItems({QStringLiteral("PGM"), QStringLiteral("AUX")});
    mAudioSource->addItems({QStringLiteral("PGM"), QStringLiteral("MIX")});
    mBitRate->addItem(QStringLiteral("35Mbps(HQ Mode)"));

    mRemainLabel = label(this, mLabelFont, QRect(28, 311, 200, 30));
    mRemainTime = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), this);
    mRemainTime->setGeometry(237, 289, 110, 68);
    mRemainTime->setFont(mBigFont);
    mRemainTime->setReadOnly(true);
    mRemainTime->setEnabled(false);
    mRemainTime->setAlignment(Qt::AlignCenter);
    mRemainTime->setText(QStringLiteral("000"));
    mRemainTime->setTextColor(kBright, true);
    mMinLabel = label(this, mLabelFont, QRect(356, 311, 200, 30));

    mFileNameLabel = label(this, mLabelFont, QRect(28, 393, 200, 30));
    mFileName = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), this);
    mFileName->setGeometry(237, 381, 294, 48);
    mFileName->setFont(mLabelFont);
    mFileName->setName(QStringLiteral("File Name"), false);
    mFileName->setMaxLength(20);
    // The limit is a pattern for one character, a negated set, so it names what may not be
    // entered.
    mFileName->setLimitText(strIllegal);
    mFileName->setText(QStringLiteral("CLIP"));
    mFileTail = label(this, mLabelFont, QRect(536, 391, 75, 30));
}

void SubRecordingMain::buildRight() {
    mTimeCodeModeLabel = label(this, mLabelFont, QRect(678, 39, 200, 30));
    mSystemRadio = new VXRadiobutton(this);
    mSystemRadio->setGeometry(717, 105, 330, 36);
    mClockLabel = label(this, mLabelFont, QRect(1052, 111, 110, 30));
    mClockLabel->setText(DEFAULT_TIME);
    mClockLabel->setStyleSheet(QStringLiteral(".QLabel{color:rgb(178, 178, 178)}"));
    mPresetRadio = new VXRadiobutton(this);
    mPresetRadio->setGeometry(717, 177, 320, 36);
    mStartTime = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), this);
    mStartTime->setGeometry(1044, 171, 194, 48);
    mStartTime->setFont(mLabelFont);
    // The start time is chosen on the picker dialog, never typed: the soft keyboard stays away.
    mStartTime->setProperty(kVXInputContextOnSoftKeyboard, true);
    mStartTime->setText(QStringLiteral("00:00:00"));
    // System time code is the mode checked below, and the start time can be used in preset mode
    // only. It stays disabled until the operator or the back-end selects that mode.
    mStartTime->setEnabled(false);
    setStartTimeLook(false);
    // The four radio buttons share one parent, and Qt would make them exclusive among all four.
    // The two button groups split them into two pairs, so choosing a display mode leaves the
    // time-code mode checked.
    mTimeCodeGroup = new QButtonGroup(this);
    mTimeCodeGroup->addButton(mSystemRadio);
    mTimeCodeGroup->addButton(mPresetRadio);
    mSystemRadio->setChecked(true);

    mDisplayModeLabel = label(this, mLabelFont, QRect(678, 335, 200, 30));
    mTimeCodeRadio = new VXRadiobutton(this);
    mTimeCodeRadio->setGeometry(717, 401, 220, 36);
    mDurationRadio = new VXRadiobutton(this);
    mDurationRadio->setGeometry(943, 401, 250, 36);
    mDisplayGroup = new QButtonGroup(this);
    mDisplayGroup->addButton(mTimeCodeRadio);
    mDisplayGroup->addButton(mDurationRadio);
    mTimeCodeRadio->setChecked(true);
    for (QRadioButton* r : {mSystemRadio, mPresetRadio, mTimeCodeRadio, mDurationRadio}) {
        r->setFont(mLabelFont);
        r->setMinimumSize(36, 36);
    }

    mTimeDisplay = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), this);
    mTimeDisplay->setGeometry(716, 451, 270, 68);
    mTimeDisplay->setFont(mBigFont);
    mTimeDisplay->setReadOnly(true);
    mTimeDisplay->setAlignment(Qt::AlignCenter);
    mTimeDisplay->setText(DEFAULT_TIME);
    mTimeDisplay->setTextColor(kBright, true);

    mRecButton = new VXPushbutton(QString::fromLatin1(kRecSkin), this);
    mRecButton->setGeometry(1078, 629, 160, 48);
    mRecButton->setFont(mLabelFont);
    mRecButton->setStyleSheet(QStringLiteral("color:rgb(0,0,0)"));

    mClockTimer = new VXTickTimer(this);
    // One second per tick. The timer is not started here: slotSysFreeRunTime starts it when the
    // clock gets its first free-running time.
    mClockTimer->setInterval(1000);
}

void SubRecordingMain::initTexts() {
    changeSystemLanguage();
}

// Needs all widgets built, as it writes to them without a check. The time dialog is the exception,
// since it may not exist yet. It sets texts and fonts only, so values and modes survive a language
// change.
void SubRecordingMain::changeSystemLanguage() {
    mVideoLabel->setText(tr("Video Source"));
    mAudioLabel->setText(tr("Audio Source"));
    mBitRateLabel->setText(tr("Bit Rate"));
    mRemainLabel->setText(tr("Remaining Time"));
    mMinLabel->setText(tr("Min"));
    mFileNameLabel->setText(tr("File Name"));
    mTimeCodeModeLabel->setText(tr("Time Code Mode"));
    mSystemRadio->setText(tr("System Time Codes"));
    mPresetRadio->setText(tr("Start Time Preset"));
    mDisplayModeLabel->setText(tr("Display Mode"));
    mTimeCodeRadio->setText(tr("Time Code"));
    mDurationRadio->setText(tr("Duration"));
    // The button's text depends on the state, so a language change during a recording has to keep
    // "Stop".
    mRecButton->setText(mRecording ? tr("Stop") : tr("REC"));
    if (mTimeDialog)
        mTimeDialog->setText(tr("Start Time Preset"));
    // The panel font follows the system language (the window changes its family).
    if (mFont) {
        // Both fonts are made anew from the shared one, because they are copies and do not follow
        // a change of it. The pixel sizes are set again, as the copy brings the shared font's size
        // along.
        mLabelFont = *mFont;
        mLabelFont.setPixelSize(24);
        mBigFont = mLabelFont;
        mBigFont.setPixelSize(42);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             mVideoLabel,    mAudioLabel,        mBitRateLabel,     mRemainLabel,   mMinLabel,
             mFileNameLabel, mTimeCodeModeLabel, mDisplayModeLabel, mFileTail,      mClockLabel,
             mVideoSource,   mAudioSource,       mBitRate,          mFileName,      mSystemRadio,
             mPresetRadio,   mStartTime,         mTimeCodeRadio,    mDurationRadio, mRecButton})
        w->setFont(mLabelFont);
    // These two fields use the 42-pixel font and are therefore left out of the list above.
    mRemainTime->setFont(mBigFont);
    mTimeDisplay->setFont(mBigFont);
}

// Any value but 1 and 2 leaves catalogue and texts as they are. One translator object is reused
// for the page's life.
void SubRecordingMain::setSystemLanguage(SystemSetupDef::emSystemLanguageType language) {
    const char* suffix = language == 1 ? "en" : language == 2 ? "cn" : nullptr;
    if (!suffix)
        return;
    // The old catalogue is taken out before the object loads another one, so a failed load does
    // not leave the former language installed.
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator);
    else
        mTranslator = new QTranslator(this);
    // If the catalogue cannot be loaded it is not installed, and tr() then gives the English
    // source texts unless another installed translator knows them.
    if (mTranslator->load(
            QStringLiteral(":/translations/subpanel_recording_%1.qm").arg(QLatin1String(suffix))))
        QCoreApplication::installTranslator(mTranslator);
    changeSystemLanguage();
}

void SubRecordingMain::connectWidgets() {
    // QOverload picks the int form, since currentIndexChanged also has a text form in Qt 5. The
    // signal fires for changes made by code as well, which is why the back-end's values go through
    // setIndexQuietly.
    connect(mVideoSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SubRecordingMain::slotVideoSourceChanged);
    connect(mAudioSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SubRecordingMain::slotAudioSourceChanged);
    connect(mBitRate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SubRecordingMain::slotBitRateChanged);
    for (VXCombobox* box : {mVideoSource, mAudioSource, mBitRate})
        connect(box, &VXCombobox::signalShowComboxList, this, &SubRecordingMain::slotShowComboList);
    // textChanged also fires for setText, unlike textEdited; code that sets the name therefore
    // uses setFileNameQuietly.
    connect(mFileName, &QLineEdit::textChanged, this, &SubRecordingMain::slotFileNameChanged);
    connect(mFileName, &VXLineEdit::signalEntreComplete, this, &SubRecordingMain::slotFileNameComplete);
    // The radio buttons are connected by clicked, which setChecked does not emit. That lets
    // updateStatus show the back-end's modes without sending them back; toggled would send them.
    connect(mSystemRadio, &QRadioButton::clicked, this, &SubRecordingMain::slotSystemRadioClicked);
    connect(mPresetRadio, &QRadioButton::clicked, this, &SubRecordingMain::slotPresetRadioClicked);
    connect(mTimeCodeRadio, &QRadioButton::clicked, this, &SubRecordingMain::slotTimeCodeRadioClicked);
    connect(mDurationRadio, &QRadioButton::clicked, this, &SubRecordingMain::slotDurationRadioClicked);
    // The undo guard: whatever else changes the start time is taken back, so only the panel sets it.
    connect(mStartTime, &QLineEdit::textChanged, mStartTime, &QLineEdit::undo);
    connect(mStartTime, &VXLineEdit::signalMouseReleaseEvent, this, &SubRecordingMain::slotStartTimeReleased);
    connect(mClockTimer, &VXTickTimer::timeout, this, &SubRecordingMain::slotClockTick);
    connect(mRecButton, &VXPushbutton::pressed, this, &SubRecordingMain::slotRecPressed);
    connect(mRecButton, &VidodEventButton::signalReleased, this, &SubRecordingMain::slotRecReleased);
}

// Draws the frame once into a pixmap so that paintEvent only copies it. An earlier pixmap is freed
// first, so the method can run again.
void SubRecordingMain::paintBackground() {
    delete mBackground;
    mBackground = new QPixmap(size());
    // This fill is what shows inside the frame, and also wherever a frame image cannot be loaded,
    // because drawing a null image paints nothing.
    mBackground->fill(QColor(38, 38, 38));
    QPainter p(mBackground);
    const int W = width();
    const int H = height();
    // The trailing underscore in tr_ keeps the image from hiding the tr() function.
    const QImage tl(TOP_LEFT_MAIN), tc(TOP_CENTER_MAIN), tr_(TOP_RIGHT_MAIN), ml(MIDDLE_LEFT_MAIN),
        mc(MIDDLE_CENTER_MAIN), mr(MIDDLE_RIGHT_MAIN), bl(BOTTOM_LEFT_MAIN), bc(BOTTOM_CENTER_MAIN),
        br(BOTTOM_RIGHT_MAIN);
    Q_UNUSED(mc);
    // Border width in pixels. Corners are 3 by 3 and the edges are stretched between them: on the
    // 1264 by 702 page the top strip is 1264 - 6 = 1258 wide and the side strips are 702 - 6 = 696
    // high.
    const int c = 3;
    p.drawImage(QRect(0, 0, c, c), tl);
    p.drawImage(QRect(c, 0, W - 2 * c, c), tc);
    p.drawImage(QRect(W - c, 0, c, c), tr_);
    p.drawImage(QRect(0, c, c, H - 2 * c), ml);
    p.drawImage(QRect(W - c, c, c, H - 2 * c), mr);
    p.drawImage(QRect(0, H - c, c, c), bl);
    p.drawImage(QRect(c, H - c, W - 2 * c, c), bc);
    p.drawImage(QRect(W - c, H - c, c, c), br);
}

void SubRecordingMain::paintEvent(QPaintEvent*) {
    if (!mBackground)
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, *mBackground);
}

// ---- controller and its records -------------------------------------------------------------------

void SubRecordingMain::loadRecordingController(ISubRecordingController* controller) {
    // mController is never replaced or cleared afterwards. A second set of connections would run
    // each slot twice for one answer.
    if (mController || !controller)
        return;
    mController = controller;
    connect(controller, &ISubRecordingController::updateRecordingData, this,
            &SubRecordingMain::slotUpdateRecordingData);
    connect(controller, &ISubRecordingController::signalUpdateStartPresetTime, this,
            &SubRecordingMain::slotUpdateStartPresetTime);
    connect(controller, &ISubRecordingController::updateRemainTime, this,
            &SubRecordingMain::slotUpdateRemainTime);
    connect(controller, &ISubRecordingController::updateSystemTimeCodes, this,
            &SubRecordingMain::slotUpdateSystemTimeCodes);
    connect(controller, &ISubRecordingController::signalRecStartNotify, this,
            &SubRecordingMain::slotlRecStartNotify);
    connect(controller, &ISubRecordingController::signalRecStopErrorNotify, this,
            &SubRecordingMain::slotRecStopErrorNotify);
    connect(controller, &ISubRecordingController::updateTimeCodes, this,
            &SubRecordingMain::slotupdateTimeCodes);
    connect(controller, &ISubRecordingController::signalUpdateFileName, this,
            &SubRecordingMain::slotUpdateFileName);
}

// Asks for everything the page shows. The answers come one by one through the controller's
// signals, and no slot relies on another answer having come first.
void SubRecordingMain::updateRecordingData() {
    if (!mController)
        return;
    mController->getRecordingParam();
    mController->getSystemTimeCodes();
    mController->getSystemStartPresetTime();
    mController->getRemainTimes();
}

// Fetches the record on first use and keeps the pointer once it is not null; until then each call
// tries again. A non-null result also means that mController is set, since the pointer can come
// from nowhere else. presetRecord and runningRecord work the same way.
RecordingDefine::_tagRecordingParam* SubRecordingMain::param() {
    if (!mParam && mController)
        mParam = mController->getRecordingParamData();
    return mParam;
}

RecordingDefine::_tagTImeStruct* SubRecordingMain::presetRecord() {
    if (!mPreset && mController)
        mPreset = mController->getStartPresetTimeData();
    return mPreset;
}

RecordingDefine::_tagTImeStruct* SubRecordingMain::runningRecord() {
    if (!mRunning && mController)
        mRunning = mController->getTimeCodesData();
    return mRunning;
}

// Gives "00:00:00" while there is no preset record, so the field always gets a text that
// setDisplayTime can read back.
QString SubRecordingMain::presetText() {
    RecordingDefine::_tagTImeStruct* p = presetRecord();
    return p ? hms(p->hour, p->min, p->sec) : QStringLiteral("00:00:00");
}

// ---- showing the back-end's settings (no gesture: nothing is sent back, nothing is logged) ---------

void SubRecordingMain::slotUpdateRecordingData() {
    // Settings that arrive during a recording are dropped, so the inputs keep showing what the
    // recording was started with. The param() call also fills mParam, which the lines below and
    // updateStatus use without a check.
    if (!mController || !param() || mRecording)
        return;
    setIndexQuietly(mVideoSource, mParam->videoSource);
    setIndexQuietly(mAudioSource, mParam->audioSource);
    setFileNameQuietly(QString::fromStdWString(mParam->fileName));
    mFileTail->setText(QString::fromStdWString(mParam->fileTail));
    updateStatus();
}

// Needs mParam to be set. A mode value that is neither of the two known ones leaves its pair of
// radio buttons as it is.
void SubRecordingMain::updateStatus() {
    if (mParam->displayMode == RecordingDefine::DISPLAY_TIMECODE)
        mTimeCodeRadio->setChecked(true);
    else if (mParam->displayMode == RecordingDefine::DISPLAY_DURATION)
        mDurationRadio->setChecked(true);
    if (mParam->timeCodeMode == RecordingDefine::TIMECODE_SYSTEM) {
        mSystemRadio->setChecked(true);
        mStartTime->setEnabled(false);
        setStartTimeLook(false);
        // In system mode the preset is not in force, so the field shows zeros. The preset record
        // is untouched, and slotPresetRadioClicked brings its time back.
        setStartTimeText(QStringLiteral("00:00:00"));
        setClockLook(true);
    } else if (mParam->timeCodeMode == RecordingDefine::TIMECODE_START_PRESET) {
        mPresetRadio->setChecked(true);
        // The mode came from the back-end: it is not sent back (loading is no gesture).
        mStartTime->setEnabled(true);
        setStartTimeLook(true);
        setClockLook(false);
        ensureTimeDialog();
    }
}

void SubRecordingMain::slotUpdateStartPresetTime() {
    if (!mController || !presetRecord())
        return;
    setStartTimeText(presetText());
}

void SubRecordingMain::slotUpdateSystemTimeCodes() {
    if (!mSystemTime && mController)
        mSystemTime = mController->getSystemTimeCodesData();
}

// Runs on each time-code notice from the back-end and redraws from the running record. In system
// time-code mode setDisplayTime leaves the display to the clock.
void SubRecordingMain::slotupdateTimeCodes() {
    if (!runningRecord())
        return;
    setDisplayTime();
}

void SubRecordingMain::slotUpdateRemainTime(int minutes) {
    mRemainTime->setText(QString::number(minutes));
    // Ten minutes is already low: 10 shows red, 11 shows in the normal colour.
    mRemainTime->setTextColor(minutes <= 10 ? QColor(255, 0, 0) : kBright, true);
}

// ---- sources ------------------------------------------------------------------------------------

void SubRecordingMain::slotVideoSourceChanged(int index) {
    if (!mController)
        return;
    // The box already shows the new row while the record still holds the old one, and that
    // difference asks for confirmation. With PGM (0) on record, choosing AUX (1) posts ID_1016;
    // closeMessage1016 then either stores 1 or puts the box back to 0.
    if (param() && index != mParam->videoSource)
        post(MessageDef::ID_1016);
    log(QStringLiteral("Select Video Source ") + mVideoSource->itemText(index));
}

// The same path as for the video source, with ID_1017 and closeMessage1017. The record is not
// touched until the box has been answered.
void SubRecordingMain::slotAudioSourceChanged(int index) {
    if (!mController)
        return;
    if (param() && index != mParam->audioSource)
        post(MessageDef::ID_1017);
    log(QStringLiteral("Select Audio Source ") + mAudioSource->itemText(index));
}

void SubRecordingMain::slotBitRateChanged(int index) {
    log(QStringLiteral("Select Bit Rate ") + mBitRate->itemText(index));
}

void SubRecordingMain::slotShowComboList(bool shown) {
    holdListLock(sender(), shown);
}

void SubRecordingMain::closeMessage1016(int result) {
    // A record implies a controller, so mController needs no check of its own below.
    if (!param())
        return;
    if (result == MessageDefine::CLOSE_OK) {
        // The choice is read from the box now, not remembered from the change. The record is
        // updated first, so that it and the box agree again and a later change is compared with
        // the confirmed source.
        mParam->videoSource = mVideoSource->currentIndex();
        mController->setVideoSource(
            static_cast<SystemSetupDef::emSystemVideoSourceType>(mParam->videoSource));
        emit signalUpdateVideoOutput();
    } else if (result == MessageDefine::CLOSE_CANCEL) {
        // The record still holds the former source, so it serves as the undo value. Setting it
        // quietly keeps the way back from posting the same question again.
        setIndexQuietly(mVideoSource, mParam->videoSource);
    }
}

void SubRecordingMain::closeMessage1017(int result) {
    if (!param())
        return;
    if (result == MessageDefine::CLOSE_OK) {
        mParam->audioSource = mAudioSource->currentIndex();
        mController->setAudioSource(
            static_cast<SystemSetupDef::emSystemAudioSourceType>(mParam->audioSource));
        emit signalUpdateVideoOutput();
    } else if (result == MessageDefine::CLOSE_CANCEL) {
        setIndexQuietly(mAudioSource, mParam->audioSource);
    }
}

// ---- file name ----------------------------------------------------------------------------------

void SubRecordingMain::updateFileNameTip() {
    // The text is measured in the field's own font. A name wider than the field, which is 294
    // pixels as built, gets the tip; a shorter one switches back to -1 and 0.
    const QFontMetrics fm(mFileName->font());
    if (fm.horizontalAdvance(mFileName->text()) > mFileName->width())
        mFileName->setPressedTextShowTip(700, 21);
    else
        mFileName->setPressedTextShowTip(-1, 0);
}

void SubRecordingMain::setFileNameQuietly(const QString& text) {
    const bool was = mFileName->blockSignals(true);
    mFileName->setText(text);
    mFileName->blockSignals(was);
    // The blocked signal would have updated the tip, so it is done by hand here.
    updateFileNameTip();
}

void SubRecordingMain::slotFileNameChanged(const QString&) {
    updateFileNameTip();
    // The tail belongs to the name the back-end last confirmed. Once the text changes it no longer
    // fits, and a new one comes with slotUpdateFileName after the name has been sent.
    mFileTail->clear();
    // What is typed stays out of the log: only the gesture is written.
    log(QStringLiteral("Input File Name"));
}

void SubRecordingMain::slotFileNameComplete() {
    if (!mController)
        return;
    // An empty name is not sent. The message box for ID_2002 offers the way out: its OK puts
    // "CLIP" into the field.
    if (mFileName->text().isEmpty())
        post(MessageDef::ID_2002);
    else
        mController->setFileName(mFileName->text());
}

void SubRecordingMain::slotUpdateFileName(RecordingDefine::_tagRecordingName name, bool refused) {
    if (refused) {
        // On a refusal the button is made usable again and the typed text stays in the field for
        // correction, while the box quotes it. Name and tail are replaced only when the name was
        // accepted.
        setRecButtonRest(true);
        post(MessageDef::ID_2045, mFileName->text());
        return;
    }
    setFileNameQuietly(QString::fromStdWString(name.fileName));
    mFileTail->setText(QString::fromStdWString(name.fileTail));
}

// Reached from each use of ID_2002: an empty name on completion or on REC, and code 6 in a start
// or stop notice. Any answer but OK leaves the field alone.
void SubRecordingMain::closeMessage2002(int result) {
    if (result != MessageDefine::CLOSE_OK || !mController)
        return;
    setFileNameQuietly(QStringLiteral("CLIP"));
    mFileTail->clear();
    // The quiet write above sends nothing, so the default name has to be sent here; the answer
    // brings its tail.
    mController->setFileName(QStringLiteral("CLIP"));
}

// ---- time-code mode and the start time preset --------------------------------------------------------

void SubRecordingMain::setStartTimeLook(bool bright) {
    mStartTime->setStyleSheet(bright ? QStringLiteral("QLineEdit{color:rgb(220,220,220);}")
                                     : QStringLiteral("QLineEdit{color:rgb(128,128,128);}"));
    mStartTime->setTextColor(bright ? kBright : kGrey, true);
}

void SubRecordingMain::setClockLook(bool bright) {
    mClockLabel->setStyleSheet(bright ? QStringLiteral(".QLabel{color:rgb(220, 220, 220)}")
                                      : QStringLiteral(".QLabel{color:rgb(128, 128, 128)}"));
}

// Writes the start time with the undo guard lifted, and puts the guard back at once.
void SubRecordingMain::setStartTimeText(const QString& text) {
    disconnect(mStartTime, &QLineEdit::textChanged, mStartTime, &QLineEdit::undo);
    mStartTime->setText(text);
    // The guard has to be off during setText, or the new text would set off the undo itself. The
    // unique connection keeps it single.
    connect(mStartTime, &QLineEdit::textChanged, mStartTime, &QLineEdit::undo, Qt::UniqueConnection);
}

// Built at the first need and then kept. Each path that can lead to the dialog calls this first,
// so calling it again has to be harmless.
void SubRecordingMain::ensureTimeDialog() {
    if (mTimeDialog)
        return;
    mTimeDialog = new VXTimeDialog(PICKERTYPE_TIME, mFont, tr("Start Time Preset"), 3, this);
    mTimeDialog->setModal(true);
    // Highest value for hour, minute and second, in the order that slotUpdateResetTime reads them
    // back.
    int maxima[3] = {23, 59, 59};
    mTimeDialog->setPickersMaxValue(maxima, 3);
    connect(mTimeDialog, &VXTimeDialog::signalvalChange, this, &SubRecordingMain::slotUpdateResetTime);
}

void SubRecordingMain::slotSystemRadioClicked() {
    if (!mController)
        return;
    mStartTime->setEnabled(false);
    setStartTimeLook(false);
    setClockLook(true);
    // The choice goes to the back-end here because it is a gesture; updateStatus makes the same
    // change to the widgets without sending.
    mController->setTimeCodeMode(RecordingDefine::TIMECODE_SYSTEM);
    log(QStringLiteral("Change Time Code Mode to System Time Code"));
}

void SubRecordingMain::slotPresetRadioClicked() {
    if (!mController)
        return;
    mController->setTimeCodeMode(RecordingDefine::TIMECODE_START_PRESET);
    mStartTime->setEnabled(true);
    setStartTimeLook(true);
    setClockLook(false);
    ensureTimeDialog();
    // Brings back the time from the record, since the field may still show the zeros of system
    // mode. Without a record the text stays as it is.
    if (presetRecord())
        setStartTimeText(presetText());
    log(QStringLiteral("Change Time Code Mode to Start Time Preset"));
}

void SubRecordingMain::slotStartTimeReleased() {
    ensureTimeDialog();
    if (RecordingDefine::_tagTImeStruct* p = presetRecord()) {
        // The pickers start from the record and not from the field's text; without a record they
        // keep their last position.
        int values[3] = {p->hour, p->min, p->sec};
        mTimeDialog->setPickersCurrentValue(values, 3);
    }
    // The shell shows its dimming board and lets the touch locks go before a modal dialog.
    if (QWidget* to = parentWidget()) {
        // sendEvent delivers at once, so the parent has handled the key before exec() starts and
        // the event can live on the stack. Posting it would need a heap object and would let the
        // dialog open first.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F34, Qt::NoModifier, QString());
        QApplication::sendEvent(to, &release);
    }
    // Blocks in its own event loop until the dialog closes. The chosen time comes through
    // signalvalChange to slotUpdateResetTime, not as a return value.
    mTimeDialog->exec();
}

void SubRecordingMain::slotUpdateResetTime(int* values, int count) {
    // Three values are read below, so a shorter array is ignored.
    if (!values || count < 3)
        return;
    // QTime's default text has the form "09:05:00" for 9, 5, 0, the same form that setDisplayTime
    // parses later.
    setStartTimeText(QTime(values[0], values[1], values[2]).toString());
    // The record has to be filled before setStartTimePreset, which takes no arguments and sends
    // the stored preset.
    if (RecordingDefine::_tagTImeStruct* p = presetRecord()) {
        p->hour = values[0];
        p->min = values[1];
        p->sec = values[2];
    }
    if (mController)
        mController->setStartTimePreset();
    log(QStringLiteral("[Recording]Set Start time Preset ") + mStartTime->text());
}

// ---- display mode, clock and time display --------------------------------------------------------

void SubRecordingMain::slotTimeCodeRadioClicked() {
    if (!mController)
        return;
    mController->setDisplayMode(RecordingDefine::DISPLAY_TIMECODE);
    log(QStringLiteral("Change Display Mode to TIMECODE"));
    // Redraws at once instead of waiting for the next notice. At rest the display keeps its
    // dashes. In system time-code mode the switch shows with the next clock update, as
    // setDisplayTime writes nothing there.
    if (mRecording)
        setDisplayTime();
}

void SubRecordingMain::slotDurationRadioClicked() {
    if (!mController)
        return;
    mController->setDisplayMode(RecordingDefine::DISPLAY_DURATION);
    log(QStringLiteral("Change Display Mode to DURATION"));
    if (mRecording)
        setDisplayTime();
}

void SubRecordingMain::showClock() {
    mClockLabel->setText(mClock.toString(QStringLiteral("hh:mm:ss")));
    // The clock feeds the big display only while recording with both system time code and
    // time-code display chosen. In the other modes setDisplayTime writes it, and the two must not
    // overwrite each other.
    if (mRecording && mSystemRadio->isChecked() && mTimeCodeRadio->isChecked())
        mTimeDisplay->setText(mClockLabel->text());
}

void SubRecordingMain::slotSysLocalTime() {
    mClock = QTime::currentTime();
    // Without the stop, a tick left over from a free-running time would add a second to the local
    // time.
    mClockTimer->stop();
    showClock();
}

void SubRecordingMain::slotSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime* time) {
    if (!time)
        return;
    // The three values have to form a valid time of day, since QTime turns anything else into an
    // invalid time whose text is empty.
    mClock = QTime(time->iHours, time->iMinutes, time->iSeconds);
    mClockTimer->start();
    showClock();
}

void SubRecordingMain::slotClockTick() {
    // Each tick starts the timer again before it counts on.
    mClockTimer->start();
    // addSecs wraps at midnight: 23:59:59 becomes 00:00:00.
    mClock = mClock.addSecs(1);
    showClock();
}

void SubRecordingMain::setDisplayTime() {
    RecordingDefine::_tagTImeStruct* run = runningRecord();
    if (!run)
        return;
    // The record holds the elapsed time as hour, minute and second: 0, 1, 30 makes 90 seconds.
    const int running = run->hour * 3600 + run->min * 60 + run->sec;
    // Duration is tested first, because it shows the elapsed time alone whatever the time-code
    // mode is. When neither branch applies, the display follows the clock through showClock.
    if (mDurationRadio->isChecked()) {
        mTimeDisplay->setText(hms(running));
    } else if (mPresetRadio->isChecked()) {
        const QTime start = QTime::fromString(mStartTime->text(), QStringLiteral("hh:mm:ss"));
        const int base = start.isValid() ? start.hour() * 3600 + start.minute() * 60 + start.second() : 0;
        // The time code is the preset plus the elapsed time: preset "10:00:00" is 36000, and with
        // 90 seconds running 36090 shows as "10:01:30". A start text that cannot be read counts as
        // 0.
        mTimeDisplay->setText(hms(base + running));
    }
}

// ---- REC / Stop -------------------------------------------------------------------------------------

void SubRecordingMain::setRecButtonRest(bool enabled) {
    // The button's skin and text colour do not follow setEnabled here, so state, look and colour
    // are set together.
    mRecButton->setEnabled(enabled);
    mRecButton->changeButtonState(enabled ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    mRecButton->setStyleSheet(enabled ? QStringLiteral("color:rgb(0,0,0)")
                                      : QStringLiteral("color:rgb(40,40,40)"));
}

void SubRecordingMain::slotRecPressed() {
    mRecButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubRecordingMain::slotRecReleased(bool cancelled) {
    mRecButton->changeButtonState(BUTTON_STATE_REST);
    // A cancelled release returns the button to its rest look and does nothing else.
    if (cancelled)
        return;
    // Disabled until the request is settled, so a second touch cannot send another one. The way
    // back is the start or stop notice, the refusal of a name, or any answer but Yes to the stop
    // question.
    setRecButtonRest(false);
    if (!mController)
        return;
    if (mRecording) {
        // The stop question has a slot of its own, which stays connected until ID_1005 itself
        // closes. slotCloseMessage lets its connection go after one of its own boxes and could
        // miss this answer.
        connect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
                &SubRecordingMain::slotCloseMessage1005, Qt::UniqueConnection);
        ISubMessageController::getInstance()->postMessage(MessageDef::ID_1005);
        return;
    }
    // Checked again here because the name can be emptied without being completed. Nothing is sent,
    // so no notice would come and the button has to be released by hand.
    if (mFileName->text().isEmpty()) {
        post(MessageDef::ID_2002);
        setRecButtonRest(true);
        return;
    }
    // The clock is sent before the start, so the back-end has the system time code when the
    // recording begins.
    mController->setSystemTimeCode(mClockLabel->text());
    mController->tapRec(true);
}

// Locks the settings for the time of a recording and frees them afterwards. It goes by the checked
// radio button, so only the time field of the active mode is switched and the other one keeps its
// state.
void SubRecordingMain::setInputsEnabled(bool on) {
    // Through the combo box's own setter: it also puts its look back to rest.
    mVideoSource->setEnabled(on);
    mAudioSource->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{mFileName, mSystemRadio, mPresetRadio, mTimeCodeRadio,
                                                      mDurationRadio})
        w->setEnabled(on);
    mFileName->setTextColor(on ? kBright : kGrey, true);
    if (on)
        mFileName->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    // The active time field: the start time in preset mode, the clock in system mode.
    if (mPresetRadio->isChecked()) {
        mStartTime->setEnabled(on);
        setStartTimeLook(on);
    } else {
        mClockLabel->setEnabled(on);
        setClockLook(on);
    }
}

void SubRecordingMain::slotlRecStartNotify(RecordingDefine::_emRecordingErrorCode code) {
    // Comes first for success and failure alike, as the button has been disabled since its
    // release.
    setRecButtonRest(true);
    listenForClose();
    // Switched as a plain number, so codes without a case are allowed: they only give the button
    // back. Apart from 0, the listed codes post a box and leave the page not recording.
    switch (static_cast<int>(code)) {
    case 0:
        // Kept for the stop signal, because slotUpdateFileName can still write a new tail to the
        // label during the recording.
        mRecordingTail = mFileTail->text();
        mRecording = true;
        mRecButton->setText(tr("Stop"));
        setInputsEnabled(false);
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unlock();
        // Replaces the dashes at once with the value for zero elapsed time: zeros for duration,
        // the preset itself for time code. In system mode the next clock update fills the display,
        // which mRecording now allows.
        if (mDurationRadio->isChecked())
            mTimeDisplay->setText(QStringLiteral("00:00:00"));
        else if (mPresetRadio->isChecked())
            mTimeDisplay->setText(mStartTime->text());
        emit signalRecordingIsStart(true, mFileName->text() + mRecordingTail);
        break;
    case 2:
        post(MessageDef::ID_2007);
        break;
    case 3:
        post(MessageDef::ID_0017);
        break;
    case 4:
        post(MessageDef::ID_0001);
        break;
    case 5:
        post(MessageDef::ID_0002);
        break;
    case 6:
        post(MessageDef::ID_2002);
        break;
    case 7:
        post(MessageDef::ID_2001);
        break;
    default:
        break;
    }
}

void SubRecordingMain::slotRecStopErrorNotify(RecordingDefine::_emRecordingErrorCode code) {
    // Cleared before the code is looked at, so a stop with or without an error ends the recording
    // on the page. Code 7 is the exception and sets it again.
    mRecording = false;
    listenForClose();
    switch (static_cast<int>(code)) {
    case 2:
        post(MessageDef::ID_2007);
        break;
    case 3:
        post(MessageDef::ID_0017);
        break;
    case 4:
        post(MessageDef::ID_0001);
        break;
    case 5:
        post(MessageDef::ID_0002);
        break;
    case 6:
        post(MessageDef::ID_2002);
        break;
    case 7:
        // Ten minutes or less left: the recording goes on.
        post(MessageDef::ID_2001);
        mRecording = true;
        // Returns before the reset below, so the button's text, the display and the disabled
        // inputs stay as they are during a recording.
        return;
    default:
        break;
    }
    setRecButtonRest(true);
    mRecButton->setText(tr("REC"));
    // Logged before the display goes back to dashes, since the text shown is the source of the
    // value.
    log(QStringLiteral("Duration time ") + mTimeDisplay->text());
    mTimeDisplay->setText(DEFAULT_TIME);
    // Clears the elapsed time, so that a redraw early in the next recording does not start from
    // the last one's end.
    if (RecordingDefine::_tagTImeStruct* run = runningRecord())
        *run = RecordingDefine::_tagTImeStruct{};
    setInputsEnabled(true);
    emit signalRecordingIsStart(false, mFileName->text() + mRecordingTail);
}

// ---- messages -----------------------------------------------------------------------------------------

void SubRecordingMain::listenForClose() {
    // Connecting again while connected has no effect, so each post can call this without counting.
    if (ISubMessageController* messages = ISubMessageController::getInstance())
        connect(messages, &ISubMessageController::signalCloseMessage, this,
                &SubRecordingMain::slotCloseMessage, Qt::UniqueConnection);
}

void SubRecordingMain::post(MessageDef::Message_ID id, const QString& text) {
    ISubMessageController* messages = ISubMessageController::getInstance();
    if (!messages)
        return;
    // Listening starts before the box is posted, so even an answer given during the post reaches
    // slotCloseMessage.
    listenForClose();
    if (text.isEmpty())
        messages->postMessage(id);
    else
        messages->postMessage(id, text);
}

void SubRecordingMain::slotCloseMessage(MessageDefine::tagCloseParam param) {
    ISubMessageController* messages = ISubMessageController::getInstance();
    // One connection serves one of the page's own answers. It is dropped before the handler runs,
    // so a handler that posts another box connects anew and keeps that connection.
    disconnect(messages, &ISubMessageController::signalCloseMessage, this,
               &SubRecordingMain::slotCloseMessage);
    switch (param.messageID) {
    case MessageDef::ID_1016:
        closeMessage1016(param.closeType);
        break;
    case MessageDef::ID_1017:
        closeMessage1017(param.closeType);
        break;
    case MessageDef::ID_2002:
        closeMessage2002(param.closeType);
        break;
    // These boxes only inform: closing one needs no action and ends the listening.
    case MessageDef::ID_2001:
    case MessageDef::ID_2007:
        break;
    default:
        // Another box closed (another view's, or one of ours that needs no answer): keep listening.
        listenForClose();
        break;
    }
}

void SubRecordingMain::slotCloseMessage1005(MessageDefine::tagCloseParam param) {
    // The signal reports every closed box, so another id is passed over and the connection stays
    // for the real answer.
    if (param.messageID != MessageDef::ID_1005)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &SubRecordingMain::slotCloseMessage1005);
    if (param.closeType == MessageDefine::CLOSE_YES) {
        // mRecording stays true and the button disabled until the stop notice arrives;
        // slotRecStopErrorNotify then resets the page.
        mController->tapRec(false);
        mRecButton->setText(tr("REC"));
    } else {
        // The recording goes on, so the button only has to become usable again; its text is still
        // "Stop".
        setRecButtonRest(true);
    }
}
