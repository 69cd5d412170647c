// The main window's status displays and housekeeping: the clock, the PGM audio meter, the recording
// and streaming panels, the fan check, the language and fonts, the keys and the window's part of
// powering off.
#include <mainpanelshell/MainWindow.h>

#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MainDef.h>

#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>

#include <j4sys.h>
#include <j4sys_time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QTranslator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <syslog.h>
#include <unistd.h>

namespace {

// Keeps the window's status displays current and handles its keys, fonts and shutdown requests.
// slotSetTime() is the regular tick that runs the fan check, the take timeout and the clock, while
// the recording, streaming and audio slots store what they are told and redraw their part.
// mLanguage selects the image set of the indicators, so it must be set before they are redrawn.
// Keys from the filter and from a keyboard meet in keyReleaseEvent(), which passes them to the
// panes. Power-off and reboot only post a question here; the answer arrives in slotCloseMessage().
MainWindow::Clock gClock;
// The fan check's two class-wide timers (clock ms; -1 not started).
qint64 gCheckStart = -1;
qint64 gReminderStart = -1;

// Compared with "greater than", so a check runs on the first tick after the full 60 seconds, not
// at exactly 60000 ms.
constexpr qint64 kFanCheckMs = 60000;
constexpr qint64 kFanReminderMs = 600000;
constexpr int kFanMessage = 169;

QString segmentStyle(const QString& image) {
    return QStringLiteral("background-image:url(%1)").arg(image);
}

// The box's own hardware files (its fan sensors), under the system root as the card driver's status
// is: on the box that is the kernel's file itself, on an emulated box the one its platform provides.
std::string boxPath(const char* path) {
    char buf[4096];
    // A negative result, or one that does not fit the buffer with its terminator, falls back to
    // the path as given.
    const ssize_t n = j4sys_syspath(buf, sizeof buf, path);
    return n >= 0 && static_cast<size_t>(n) < sizeof buf ? std::string(buf) : std::string(path);
}

} // namespace

// An empty clock brings back the built-in timer in clockNow().
void MainWindow::setClockForTest(Clock clock) {
    gClock = std::move(clock);
}

// The timers outlive a window object, so a second window in the same process would go on with the
// old times. The window's own flags, mFanWarned and mFanError, are not touched.
void MainWindow::resetFanTimersForTest() {
    gCheckStart = -1;
    gReminderStart = -1;
}

// Milliseconds from a timer that starts on the first call. It measures elapsed time and not the
// time of day, so setting the system clock does not upset the fan intervals, and it does not go
// negative, which leaves -1 free for "not started".
qint64 MainWindow::clockNow() {
    if (gClock)
        return gClock();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void MainWindow::slotSetTime() {
    sensorProc();
    checkTakeTimeout();
    // The clock shows the system's zone, also after the setup page has changed it.
    j4sys_follow_timezone();
    // Read after the zone call, so a changed zone already shows on this tick.
    mClockLabel->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

// Restarts the running timers with their old interval, so each begins a full period from the new
// time; a stopped timer stays stopped. The panes are then told to do the same for their own.
void MainWindow::slotSystemTimeChanged() {
    for (QTimer* t : {mClockTimer, mMeterTimer})
        if (t && t->isActive()) {
            t->stop();
            t->start();
        }
    callPane(mSceneInput, "resetTimer");
    callPane(mOptionView, "changeSystemTime");
}

// Draws 17 segments, 0 to 16. With level 5 and peak 9, segments 0 to 5 and 9 are green and the
// rest have the default image. Only segment 16 can be red, and segment 0 is lit at any level.
void MainWindow::drawMeterRow(int row, int level, int peak) {
    for (int i = 0; i < 17; ++i) {
        QString image = MainDef::AUDIO_METER_DEF_STYLESHEET;
        if (i <= level)
            image = i <= 15 ? MainDef::AUDIO_METER_STYLESHEET_GREEN : MainDef::AUDIO_METER_STYLESHEET_RED;
        if (i == 0)
            image = MainDef::AUDIO_METER_STYLESHEET_GREEN;
        // The peak overrides the level's choice for its one segment. A peak outside 0 to 16
        // matches no segment and is simply not drawn.
        if (i == peak && peak >= 0 && peak <= 16)
            image = peak == 16 ? MainDef::AUDIO_METER_STYLESHEET_RED : MainDef::AUDIO_METER_STYLESHEET_GREEN;
        const QString style = segmentStyle(image);
        // Setting a style sheet makes Qt restyle the label even if the text is the same, so
        // unchanged segments are left alone on each meter tick.
        if (mMeter[row][i]->styleSheet() != style)
            mMeter[row][i]->setStyleSheet(style);
    }
}

void MainWindow::slotAudioMeterTimeOut() {
    if (!mMainController)
        return;
    const LAAudioDefine::_tagPGMLightValue v = mMainController->getPGMLightValue();
    // A level outside 0 to 16 leaves the row as it was last drawn. Row 1 is the right channel, row
    // 0 the left.
    if (v.monitorNumberR >= 0 && v.monitorNumberR <= 16)
        drawMeterRow(1, v.monitorNumberR, v.monitorPeakR);
    if (v.monitorNumberL >= 0 && v.monitorNumberL <= 16)
        drawMeterRow(0, v.monitorNumberL, v.monitorPeakL);
}

void MainWindow::slotUpdateMainAudioMonitorButton(LAAudioDefine::emMONITOR_OBJECT object) {
    // Any other value keeps the present text.
    switch (static_cast<int>(object)) {
    case 0:
        mMonitorLabel->setText(MainDef::PGM_TEXT);
        break;
    case 1:
        mMonitorLabel->setText(MainDef::MIX_TEXT);
        break;
    case 2:
        mMonitorLabel->setText(MainDef::PFL_TEXT);
        break;
    default:
        break;
    }
}

void MainWindow::setRecordingRemainTimeShow(bool show) {
    mRemainLabel->setVisible(show);
    mMinutesLabel->setVisible(show);
    mMinLabel->setVisible(show);
}

void MainWindow::slotStartRecording() {
    setRecordingRemainTimeShow(true);
    // The recording light uses the VOD images. Language 1 has its own set, any other language gets
    // the _C set.
    mRecIndicator->setStyleSheet(mLanguage == 1 ? MainDef::VOD_ON_IMAGE : MainDef::VOD_ON_IMAGE_C);
    mRecording = true;
}

void MainWindow::slotStopRecording(RecordingDefine::emRecordingErrorCode) {
    setRecordingRemainTimeShow(false);
    mRecording = false;
    // Deleting the timer drops a blink still due, which could otherwise light the indicator again
    // after the stop. The null matters too: slotRemainTime() takes it to mean that nothing is
    // blinking.
    delete mBlinkTimer;
    mBlinkTimer = nullptr;
    mRecIndicator->setStyleSheet(mLanguage == 1 ? MainDef::VOD_OFF_IMAGE : MainDef::VOD_OFF_IMAGE_C);
}

// The number is updated even when nothing is recorded, but the light reacts only during a
// recording. It blinks at 10 minutes or less and is steady from 11 up.
void MainWindow::slotRemainTime(int32_t minutes) {
    mMinutesLabel->setText(QString::number(minutes));
    if (!mRecording)
        return;
    if (minutes > 10) {
        if (mBlinkTimer) {
            delete mBlinkTimer;
            mBlinkTimer = nullptr;
            // The last blink may have left the light off, so it is set back to on.
            mRecIndicator->setStyleSheet(mLanguage == 1 ? MainDef::VOD_ON_IMAGE : MainDef::VOD_ON_IMAGE_C);
        }
    } else if (!mBlinkTimer) {
        // The timer has no parent, so this class has to delete it. It is created only when none
        // exists; restarting it on each report could keep pushing the next blink back.
        mBlinkTimer = new QTimer();
        mBlinkTimer->setSingleShot(true);
        connect(mBlinkTimer, SIGNAL(timeout()), this, SLOT(slotRecordingRemainTimeOut()));
        mBlinkTimer->start(1000);
    }
}

// Takes the present state from the style sheet itself: if it holds the on image, off comes next,
// and otherwise on. The single-shot timer is started again each time, giving one second on and one
// second off.
void MainWindow::slotRecordingRemainTimeOut() {
    const QString on = mLanguage == 1 ? MainDef::VOD_ON_IMAGE : MainDef::VOD_ON_IMAGE_C;
    const QString off = mLanguage == 1 ? MainDef::VOD_OFF_IMAGE : MainDef::VOD_OFF_IMAGE_C;
    mRecIndicator->setStyleSheet(mRecIndicator->styleSheet().contains(on) ? off : on);
    if (mBlinkTimer)
        mBlinkTimer->start(1000);
}

// Redraws the three lights from the stored flags, for use after mLanguage has changed. A light
// that is blinking goes to on and continues from there.
void MainWindow::updateIndicators() {
    const bool one = mLanguage == 1;
    mRecIndicator->setStyleSheet(mRecording ? (one ? MainDef::VOD_ON_IMAGE : MainDef::VOD_ON_IMAGE_C)
                                            : (one ? MainDef::VOD_OFF_IMAGE : MainDef::VOD_OFF_IMAGE_C));
    mLiveIndicator->setStyleSheet(mLive ? (one ? MainDef::LIVE_ON_IMAGE : MainDef::LIVE_ON_IMAGE_C)
                                        : (one ? MainDef::LIVE_OFF_IMAGE : MainDef::LIVE_OFF_IMAGE_C));
    mVodIndicator->setStyleSheet(mVod ? (one ? MainDef::VOD_ON_IMAGE : MainDef::VOD_ON_IMAGE_C)
                                      : (one ? MainDef::VOD_OFF_IMAGE : MainDef::VOD_OFF_IMAGE_C));
}

// Also turns the live light on: 0x20000001 means live, and any other value means off.
void MainWindow::slotTurnLiveOff(LAStreamingDefine::emErrorList error) {
    if (static_cast<uint32_t>(error) == 0x20000001u) {
        mLive = true;
        mLiveIndicator->setStyleSheet(mLanguage == 1 ? MainDef::LIVE_ON_IMAGE : MainDef::LIVE_ON_IMAGE_C);
        return;
    }
    mLive = false;
    mLiveIndicator->setStyleSheet(mLanguage == 1 ? MainDef::LIVE_OFF_IMAGE : MainDef::LIVE_OFF_IMAGE_C);
    // -1 gives no lit cells in throughputCells(), and it makes slotThroughput() redraw for the
    // first real value, even if that equals the last one before the stop.
    mThroughput = -1;
    mStreamPanel->update();
}

void MainWindow::slotTurnVODOff(LAStreamingDefine::emErrorList error) {
    const uint32_t e = static_cast<uint32_t>(error);
    // This value leaves both the flag and the light unchanged. Of the others, 0x20000003 switches
    // on and the rest switch off.
    if (e == 0x40002009u)
        return;
    mVod = e == 0x20000003u;
    if (mVod)
        mVodIndicator->setStyleSheet(mLanguage == 1 ? MainDef::VOD_ON_IMAGE : MainDef::VOD_ON_IMAGE_C);
    else
        mVodIndicator->setStyleSheet(mLanguage == 1 ? MainDef::VOD_OFF_IMAGE : MainDef::VOD_OFF_IMAGE_C);
}

void MainWindow::slotThroughput(int32_t throughput) {
    // Skips the repaint when the value has not changed.
    if (throughput == mThroughput)
        return;
    mThroughput = throughput;
    mStreamPanel->update();
}

// Returns twelve image names. All lit cells share one colour: red from 10 to 49, yellow from 50 to
// 89 and green from 90. For example 55 gives level 4, so cells 0 to 4 are yellow and 5 to 11
// blank; below 10 nothing is lit, and from 120 all twelve are.
QStringList MainWindow::throughputCells(int throughput) {
    const int level = throughput > 0 ? throughput / 10 - 1 : -1;
    QStringList cells;
    for (int i = 0; i < 12; ++i) {
        if (i > level)
            cells << MainDef::STREAM_B;
        else if (level >= 8)
            cells << MainDef::STREAM_G;
        else if (level >= 4)
            cells << MainDef::STREAM_Y;
        else
            cells << MainDef::STREAM_R;
    }
    return cells;
}

// Must run inside the panel's paint event, as Qt does not let a painter work on a widget at other
// times. The cells lie 9 pixels apart, from x 9 for the first to 108 for the twelfth.
void MainWindow::paintStreamingPanel() {
    paintThreeParts(mStreamPanel, MainDef::REC_LEFT_IMAGE, MainDef::REC_CENTER_IMAGE,
                    MainDef::REC_RIGHT_IMAGE);
    QPainter p(mStreamPanel);
    const QPixmap red(MainDef::STREAM_R);
    const QStringList cells = throughputCells(mThroughput);
    for (int i = 0; i < 12; ++i) {
        const int x = 9 + 9 * i;
        p.drawPixmap(x, 36, red);
        if (cells[i] != MainDef::STREAM_R)
            p.drawPixmap(x, 36, QPixmap(cells[i]));
    }
}

void MainWindow::slotGUITallyEnable(bool on) {
    // Without a change the panes are not called.
    if (on == mGuiTally)
        return;
    mGuiTally = on;
    // The input list colours its rows by PGM and NEXT while the tally is on.
    if (mSceneInput) {
        // The flag has to reach the pane before the update, which redraws with it.
        callPane(mSceneInput, "setGUITallyEnable", Q_ARG(bool, on));
        callPane(mSceneInput, "updateGUITally");
    }
}

// If the marker file can be opened, the fan warning counts as already given, so sensorProc() skips
// its immediate message. Its reminder path still applies.
void MainWindow::sensorInit() {
    const std::string marker = dataPath("/omitfan");
    if (marker.empty())
        return;
    const int fd = ::open(marker.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd == -1)
        return;
    if (fd != 0) {
        // The content is read and dropped; being able to open the file is what counts.
        char buf[255];
        (void)!::read(fd, buf, sizeof buf);
        mFanWarned = true;
    }
    ::close(fd);
}

// Only leaves a note: the next sensorProc() call that gets past starting its timer takes the flag
// and clears it, without waiting for the minute to end.
void MainWindow::slotFanError() {
    mFanError = true;
}

void MainWindow::postFanMessage() {
    if (IMainMessageController* c = IMainMessageController::getInstance())
        c->postMessage(static_cast<MessageDef::Message_ID>(kFanMessage));
}

// Runs on each clock tick, but reads the fans only once the check interval has passed. The first
// failure posts the message at once, the second starts the reminder timer, and a later failure
// repeats the message. With a clock from 0 and failing checks at 61 s and 122 s, the repeat comes
// with the first failure after 722 s.
void MainWindow::sensorProc() {
    const qint64 now = clockNow();
    // The first call only starts the interval, so no fan is read right after the start.
    if (gCheckStart < 0) {
        gCheckStart = now;
        return;
    }
    bool failed = false;
    if (now - gCheckStart > kFanCheckMs) {
        static const char* const kFans[] = {"/sys/class/hwmon/hwmon1/device/fan1_input",
                                            "/sys/class/hwmon/hwmon1/device/fan2_input"};
        for (int i = 0; i < 2; ++i) {
            const std::string path = boxPath(kFans[i]);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd == -1 || fd == 0) {
                if (fd == 0)
                    ::close(fd);
                LOG_EVENT(LOG_WARNING, "MainWindow::sensorProc", 1, " error sysfs open failed");
                // A sensor that cannot be opened is logged and passed over; it does not count as a
                // failed fan.
                continue;
            }
            // One byte more than is read, so the buffer always ends in a zero.
            char buf[11] = {};
            const ssize_t n = ::read(fd, buf, 10);
            ::close(fd);
            const std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
            // strtol() stops at the newline, so "1350\n" gives 1350. An empty or failed read gives
            // 0 and therefore counts as a stopped fan.
            const long rpm = std::strtol(text.c_str(), nullptr, 10);
            if (rpm < 100) {
                failed = true;
                LOG_EVENT(LOG_INFO, "MainWindow::sensorProc", 2, "fan%d rpm:%s", i + 1, text.c_str());
            }
        }
        gCheckStart = now;
    }
    if (mFanError) {
        mFanError = false;
        if (!mFanWarned) {
            mFanWarned = true;
            postFanMessage();
            return;
        }
    } else {
        // On ticks without a fan check failed is false, so the reminder below is looked at only on
        // a failing check or after slotFanError().
        if (!failed)
            return;
        if (!mFanWarned) {
            mFanWarned = true;
            postFanMessage();
            return;
        }
    }
    // Starts with the first failure after the warning, not with the warning itself.
    if (gReminderStart < 0) {
        gReminderStart = now;
    } else if (now - gReminderStart > kFanReminderMs) {
        postFanMessage();
        LOG_EVENT(LOG_INFO, "MainWindow::sensorProc", 2, "Fan Msg after 10min");
        gReminderStart = now;
    }
}

// Loads the English texts as the starting language. English needs a file as well, since keys such
// as ID_0035_MessageID get their text only through tr(). If loading fails, nothing is installed
// and tr() returns the source texts.
void MainWindow::installTranslator() {
    if (!mTranslator)
        mTranslator = new QTranslator();
    if (!mMainController)
        return;
    const QString folder =
        mMainController->getPrefixPath() + QStringLiteral("/share/orvanta/translations/MainPanel/");
    if (mTranslator->load(QStringLiteral("en.qm"), folder))
        QCoreApplication::installTranslator(mTranslator);
}

// The order matters: mLanguage is set before updateIndicators() reads it, the translator is loaded
// before the tr() calls, and the font family is set before the fonts are handed out. A language
// other than 1 or 2 keeps the loaded translation and font, but the texts are still set again.
void MainWindow::slotChangeSystemLanguage(emSystemLanguageType language) {
    if (!mMainController)
        return;
    if (!mTranslator)
        mTranslator = new QTranslator();
    mLanguage = static_cast<int>(language);
    QString file;
    if (mLanguage == 1) {
        file = QStringLiteral("en.qm");
        mMainFont->setFamily(QStringLiteral("KDT"));
        updateIndicators();
    } else if (mLanguage == 2) {
        file = QStringLiteral("cn.qm");
        mMainFont->setFamily(QStringLiteral("DFHeiW5-A"));
        updateIndicators();
    }
    const QString folder =
        mMainController->getPrefixPath() + QStringLiteral("/share/orvanta/translations/MainPanel/");
    if (!file.isEmpty() && mTranslator->load(file, folder))
        QCoreApplication::installTranslator(mTranslator);
    VXLineEdit::setLimitMessage(tr("The following characters cannot be entered."),
                                tr("You can only enter up to 1% characters."));
    changeLanguageSetFont();
    mCutButton->setText(tr("Cut"));
    mSecLabel->setText(tr("sec"));
    mStreamTitle->setText(tr("Streaming"));
    mTransRateLabel->setText(tr("Transition Rate:"));
    mRecTitle->setText(tr("Recording"));
    mRemainLabel->setText(tr("Remain"));
    mMinLabel->setText(tr("min"));
    for (QWidget* pane : {mSceneInput, mOptionView}) {
        callPane(pane, "changeSystemLanguage");
        callPane(pane, "changeInputLanguageFont", Q_ARG(QFont*, mMainFont));
    }
}

// Gives each widget a copy of mMainFont with its own pixel size, so mMainFont itself keeps its
// size and only its family carries over.
void MainWindow::changeLanguageSetFont() {
    auto apply = [this](QWidget* w, int px) {
        QFont f = *mMainFont;
        f.setPixelSize(px);
        w->setFont(f);
    };
    apply(mTakeButton, 32);
    apply(mClockLabel, 28);
    apply(mTransRateList, 24);
    // The drop-down list is a widget of its own and gets the font separately, if there is one.
    if (QWidget* list = mTransRateList->container())
        apply(list, 24);
    apply(mCutButton, 24);
    apply(mStreamTitle, 21);
    apply(mRecTitle, 21);
    apply(mTransRateLabel, 20);
    apply(mSecLabel, 20);
    apply(mMonitorLabel, 20);
    apply(mRemainLabel, 15);
    apply(mMinutesLabel, 15);
    apply(mMeterL, 14);
    apply(mMeterR, 14);
    apply(mMinLabel, 13);
}

// Sets the family used for typed text, apart from the display font in mMainFont. Languages 9 and
// 10 share one family, and any value not listed gets KDT.
void MainWindow::slotChangeInputLanguageFont(emInputLanguageType language) {
    if (!mInputFont)
        mInputFont = new QFont();
    switch (static_cast<int>(language)) {
    case 7:
        mInputFont->setFamily(QStringLiteral("KDT Japanese Pro"));
        break;
    case 8:
        mInputFont->setFamily(QStringLiteral("YDGothic 100 Pro"));
        break;
    case 9:
    case 10:
        mInputFont->setFamily(QStringLiteral("DFHeiW5-A"));
        break;
    default:
        mInputFont->setFamily(QStringLiteral("KDT"));
    }
}

// Translates the key codes 1 to 20 of the key filter into Qt keys. Codes 3 to 14 are F1 to F12,
// which works because Qt numbers its function keys in sequence: code 10 is F1 + 7, so F8.
void MainWindow::CreateMap() {
    mKeyMap.insert(1, Qt::Key_Tab);
    mKeyMap.insert(2, Qt::Key_Space);
    for (int i = 0; i < 12; ++i)
        mKeyMap.insert(3 + i, Qt::Key_F1 + i);
    mKeyMap.insert(15, Qt::Key_Home);
    mKeyMap.insert(16, Qt::Key_End);
    mKeyMap.insert(17, Qt::Key_PageUp);
    mKeyMap.insert(18, Qt::Key_PageDown);
    mKeyMap.insert(19, Qt::Key_F34);
    mKeyMap.insert(20, Qt::Key_F35);
}

// F34 and F35 act as commands here: the first puts the mask up, the second takes it down.
void MainWindow::ShowORHideDialog(KEYBOARD_TYPE& key) {
    if (key == SubCommonDefine::KEY_F34) {
        if (APPEventFilter* f = APPEventFilter::instance())
            f->unlock();
        updateMaskWidgetState(true);
    } else if (key == SubCommonDefine::KEY_F35) {
        updateMaskWidgetState(false);
    }
}

void MainWindow::slotKeyRelease(KEYBOARD_TYPE& key) {
    // Done before the tests below, so the mask follows these keys even when this window is not on
    // top.
    ShowORHideDialog(key);
    IMainMessageController* messages = IMainMessageController::getInstance();
    if (!messages || !messages->GetMianIsTop() || !mSceneInput)
        return;
    // A code that is not in the map becomes key 0, which no handler acts on. The event goes
    // through keyReleaseEvent(), so these keys pass the same tests as those of a keyboard.
    QKeyEvent release(QEvent::KeyRelease, mKeyMap.value(static_cast<int>(key), 0), Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

void MainWindow::slotSoftKeyBoardWindowState(bool shown) {
    mSoftKeyBoardShown = shown;
}

// Drops the key when the window is hidden, the soft keyboard is up, a take by hardware is not
// allowed or the input pane is missing. Both handlers see each key, but their key sets do not
// overlap, so at most one of them acts.
void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!isVisible() || mSoftKeyBoardShown || !canTakeByHardware() || !mSceneInput)
        return;
    keyReleaseToSceneInput(event);
    keyReleaseToOption(event);
}

void MainWindow::keyReleaseToSceneInput(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space) {
        // Space performs a take as the button does, but not in direct mode or while clicks on PGM
        // are blocked.
        if (mDirectMode || !mPgmClickAllowed)
            return;
        slotOnClickTake(false);
        LOG_USER_OPERATE("Ext Keyboard", 200, "Tap Space key");
        return;
    }
    // The list keys: Tab switches the list, the page keys page it, F1 to F7 pick its first seven rows.
    struct Page {
        int key;
        int page;
        const char* text;
    };
    static const Page pages[] = {{Qt::Key_Home, 2, "Tap Home key"},
                                 {Qt::Key_End, 3, "Tap End key"},
                                 {Qt::Key_PageUp, 0, "Tap PageUp key"},
                                 {Qt::Key_PageDown, 1, "Tap PageDown key"}};
    if (key == Qt::Key_Tab) {
        callPane(mSceneInput, "TabInputORScene");
        LOG_USER_OPERATE("Ext Keyboard", 200, "Tap Tab key");
        return;
    }
    for (const Page& p : pages)
        if (key == p.key) {
            // The pane names its page parameter by its own enumeration type (an int).
            int page = p.page;
            // The type name must match the slot's signature exactly. QGenericArgument keeps only a
            // pointer, so page has to stay alive until the call is done.
            callPane(mSceneInput, "ChangePage", QGenericArgument("SceneInputWidget::_PAGE_TYPE", &page));
            LOG_USER_OPERATE("Ext Keyboard", 200, p.text);
            return;
        }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F7) {
        // The pane counts from 0 and the log from 1: F1 sends 0, F7 sends 6.
        const int n = key - Qt::Key_F1;
        callPane(mSceneInput, "FnInputORScene", Q_ARG(int, n));
        LOG_USER_OPERATE("Ext Keyboard", 200, "Tap F%d key", n + 1);
    }
}

void MainWindow::keyReleaseToOption(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F8) {
        callPane(mOptionView, "showOptionList");
        LOG_USER_OPERATE("Ext Keyboard", 200, "Tap F8 key");
    } else if (key >= Qt::Key_F9 && key <= Qt::Key_F12) {
        // Continues the zero-based count of the function keys: F9 gives 8 and F12 gives 11, and
        // the log adds the 1 back.
        const int n = key - Qt::Key_F9 + 8;
        callPane(mOptionView, "OnOROff", Q_ARG(int, n));
        LOG_USER_OPERATE("Ext Keyboard", 200, "Tap F%d key", n + 1);
    }
}

// Puts the question to the user and listens for the answer; nothing is switched off here. A hidden
// window does not ask.
void MainWindow::slotWillPowerOff() {
    if (!isVisible())
        return;
    restoreOriginalEverywhere();
    IMainMessageController* c = IMainMessageController::getInstance();
    if (!c)
        return;
    c->postMessage(static_cast<MessageDef::Message_ID>(141));
    // A repeated request adds no second connection, so one answer is handled once.
    // slotCloseMessage() removes the connection when the answer comes.
    connect(c, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)), this,
            SLOT(slotCloseMessage(MessageDefine::tagCloseParam)), Qt::UniqueConnection);
}

// Works like slotWillPowerOff() with another message and the same slot, which tells the two
// answers apart by message ID. The argument is not used, and it asks even when the window is
// hidden.
void MainWindow::slotRebootDialogShow(bool) {
    IMainMessageController* c = IMainMessageController::getInstance();
    if (!c)
        return;
    c->postMessage(static_cast<MessageDef::Message_ID>(116));
    connect(c, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)), this,
            SLOT(slotCloseMessage(MessageDefine::tagCloseParam)), Qt::UniqueConnection);
}

void MainWindow::slotpowerOffmyself() {
    LOG_EVENT(LOG_INFO, "[MainWindow][slotpowerOffmyself]", 200, " Main close started.");
    // close() returns after the close event has been handled, so the second log line marks the end
    // of that work.
    close();
    LOG_EVENT(LOG_INFO, "[MainWindow][slotpowerOffmyself]", 200, " Main close finished.");
}
