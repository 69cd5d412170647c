/*
 * Draws and drives an "about" window: a left menu switches the right-hand area between version
 * information, an update page and one HTML viewer shared by the licence and open-source pages. The
 * controller given to the window is passed on to the views; the information views read its records
 * when its signals fire and copy them into labels. The viewer and the modal detail list both
 * scroll through a VersionFlick stepped by a 33 ms timer. If a marker file exists when the window
 * is built, three more buttons show, clear and save log lines that arrive through a forwarder.
 */
#include <subpanelsetup/SubVersionWindow.h>

#include "SysPageKit.h"

#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysVersionController.h>
#include <subpanelsetup/SysVersionUpdate.h>
#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <playcore/LibPlayCore.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextStream>
#include <QTouchEvent>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The build's application version, as the system service reports it.
constexpr const char* j4app_version = "1.32";

int roundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// The cast is unchecked, so call this only for touch event types, as both event filters do. Screen
// coordinates match the globalPos() used for the mouse, so either kind of drag feeds the flick in
// the same system. An event without points yields (0, 0).
QPoint touchPoint(QEvent* event) {
    auto* t = static_cast<QTouchEvent*>(event);
    if (t->touchPoints().isEmpty())
        return QPoint();
    return t->touchPoints().first().screenPos().toPoint();
}

// A nine-piece pane frame of 3-pixel images around inner.
void paintPane(QPainter& p, const QRect& inner) {
    // The frame lies wholly outside inner: corners keep their size and the edge images are
    // stretched along it. An inner of (9, 9, 294, 684) therefore paints from (6, 6) over 300 by
    // 690 pixels, which is how callers match it to a child widget's geometry.
    const QString base = QStringLiteral(":/Pane_Tab/Pane_2_");
    const int l = inner.left(), t = inner.top(), w = inner.width(), h = inner.height();
    p.drawPixmap(l - 3, t - 3, QPixmap(base + "Upper_Left"));
    p.drawPixmap(l + w, t - 3, QPixmap(base + "Upper_Right"));
    p.drawPixmap(l - 3, t + h, QPixmap(base + "Bottom_Left"));
    p.drawPixmap(l + w, t + h, QPixmap(base + "Bottom_Right"));
    p.drawPixmap(QRect(l - 3, t, 3, h), QPixmap(base + "Middle_Left"));
    p.drawPixmap(QRect(l + w, t, 3, h), QPixmap(base + "Middle_Right"));
    p.drawPixmap(QRect(l, t - 3, w, 3), QPixmap(base + "Upper_Center"));
    p.drawPixmap(QRect(l, t + h, w, 3), QPixmap(base + "Bottom_Center"));
}

// The log service's notify adapter lives as long as the process and cannot be withdrawn, so it is
// pointed at a forwarder that outlives the window and drops the lines once the window is gone.
class LogNotifyForwarder : public ILogSenderNotify {
public:
    explicit LogNotifyForwarder(SubVersionWindow* window) : mWindow(window) {}
    void getClientID(int clientID) override {
        if (mWindow)
            mWindow->getClientID(clientID);
    }
    void sendLogMessage(MessageDefine::_tagLogMessage message) override {
        if (mWindow)
            mWindow->sendLogMessage(std::move(message));
    }
    bool serves(const SubVersionWindow* window) const { return mWindow == window; }

private:
    QPointer<SubVersionWindow> mWindow;
};

// Returns one forwarder per window, so pressing Start again registers the same object. Entries are
// never removed, and the unique_ptr keeps each forwarder at a fixed address while the vector
// grows. Once a window is destroyed its QPointer is null, so a new window that happens to get the
// same address does not match the old entry.
ILogSenderNotify* forwarderFor(SubVersionWindow* window) {
    static std::vector<std::unique_ptr<LogNotifyForwarder>> forwarders;
    for (const auto& f : forwarders)
        if (f->serves(window))
            return f.get();
    forwarders.push_back(std::make_unique<LogNotifyForwarder>(window));
    return forwarders.back().get();
}

// Decides whether the log buttons exist. The window asks once, in its constructor, so creating or
// deleting the marker later affects only windows built afterwards.
bool logMarkerPresent() {
    char data[4096] = {};
    const ssize_t n = j4sys_getenv_qv_data(data, sizeof data);
    // A negative result is a failure, and a length of 4096 or more would not leave room for the
    // terminator; both count as no marker, so a cut-off path is never tested.
    if (n < 0 || static_cast<size_t>(n) >= sizeof data)
        return false;
    return QFileInfo::exists(QString::fromLocal8Bit(data) + QStringLiteral("/isSubPrintLog"));
}

} // namespace

// ---- touch scrolling ----------------------------------------------------------------------------

void VersionFlick::begin(QPoint p) {
    // With both ends on the same point nothing is left to scroll, and clearing mAuto turns a glide
    // still in progress into a drag held by the finger.
    mStart = mEnd = p;
    mAuto = false;
    mTouching = true;
}

// Records the new position and tells the caller whether the drag has passed the 5-pixel dead zone,
// which is its cue to start the timer. Nothing scrolls here; tick() does that. Moves without a
// preceding begin() are ignored.
bool VersionFlick::update(QPoint p) {
    if (!mTouching)
        return false;
    mEnd = p;
    return std::abs(distance()) > 5;
}

// Returns true if the release should go on as a glide, in which case mAuto switches tick() to its
// slower decay. A release within the dead zone returns false, and the callers then stop the timer.
bool VersionFlick::end(QPoint p) {
    if (!mTouching)
        return false;
    mTouching = false;
    mEnd = p;
    if (std::abs(distance()) <= 5)
        return false;
    mAuto = true;
    return true;
}

// One timer step: scrolls the bar by part of the gap between mStart and mEnd and moves mStart
// towards mEnd, so the gap shrinks from tick to tick. Returns false when the caller should stop
// its timer.
bool VersionFlick::tick(QScrollBar* bar) {
    if (std::abs(distance()) <= 5) {
        if (bar->value() == bar->maximum()) {
            bar->setValue(bar->maximum());
            return false;
        }
        // The gap is used up. A glide is then finished, but during a drag the timer stays alive
        // because the finger may move on. At the bottom of the bar the branch above ends it in
        // both cases, and the next update() beyond the dead zone lets the caller start it again.
        return !mAuto;
    }
    int dy = mEnd.y() - mStart.y();
    const int dx = mEnd.x() - mStart.x();
    int step = 0;
    // While the finger is down, half the gap is scrolled and mStart advances by the same amount.
    // With mStart.y 100 and mEnd.y 140 the step is 20 and the bar goes from, say, 200 to 180; the
    // next tick sees a gap of 20 and steps 10.
    if (!mAuto) {
        // Halving -1 would round to 0 and give no movement, whereas 1 would round to 1. Doubling
        // first yields a step of one pixel in either direction.
        if (dy == 1 || dy == -1)
            dy *= 2;
        step = roundHalfUp(dy * 0.5);
        mStart += QPoint(roundHalfUp(dx * 0.5), step);
    } else {
        // In a glide the bar still moves by half the gap, but mStart closes only a thirtieth of
        // it, so the speed fades slowly. A gap of 60 scrolls 30 and closes 2; the next tick has
        // 58, scrolls 29 and closes 2 again.
        step = roundHalfUp(dy * 0.5);
        int sy = roundHalfUp(dy / 30.0);
        // Small gaps would round to no progress: 14 / 30 gives 0. Closing at least one pixel per
        // tick keeps the gap shrinking, so the glide reaches the dead zone and ends.
        if (sy > -1 && sy < 1)
            sy = dy >= 0 ? 1 : -1;
        mStart += QPoint(roundHalfUp(dx / 30.0), sy);
    }
    // A positive step moves towards the top; the value never leaves the bar's range.
    const int v = bar->value();
    // Shortens the step to what is left before the end of the range. At value 95 with maximum 100,
    // a step of -20 becomes -5; at value 10 with minimum 0, a step of 30 becomes 10.
    if (step <= 0) {
        if (bar->maximum() - v < -step)
            step = v - bar->maximum();
    } else if (v - bar->minimum() < step) {
        step = v - bar->minimum();
    }
    bar->setValue(v - step);
    return true;
}

// ---- licence view -------------------------------------------------------------------------------

SubVersionLicenseView::SubVersionLicenseView(QFont* font, QWidget* parent) : VXCommonWidget(parent) {
    // The size equals the area the window gives its pages, and the browser's rectangle is repeated
    // in paintEvent() as the inside of the frame. Change those numbers together.
    setFixedSize(948, 690);
    mBrowser = new QTextBrowser(this);
    mBrowser->setGeometry(15, 15, 918, 660);
    mBrowser->setFrameShape(QFrame::NoFrame);
    mBar = new VXScrollBar(mBrowser);
    // The browser takes ownership of the bar and deletes its default one, so mBar stays valid as
    // long as the browser does and can be compared in eventFilter().
    mBrowser->setVerticalScrollBar(mBar);
    mBrowser->setAttribute(Qt::WA_AcceptTouchEvents);
    mBrowser->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    mBrowser->setStyleSheet(QStringLiteral("QTextBrowser{color:rgb(220,220,220);background:rgb(51,51,51);}"));
    // This resizes the caller's own QFont object, which the other views share; setFont() then
    // copies it into the browser. A null font leaves the browser's default.
    if (font) {
        font->setPixelSize(24);
        mBrowser->setFont(*font);
    }
    // Pointer events reach the viewport, not the browser itself, so the filter belongs there. A
    // filter installed later runs first in Qt, which puts this one ahead of the scroll area's own
    // handling.
    mBrowser->viewport()->installEventFilter(this);
    mBar->installEventFilter(this);
}

QScrollBar* SubVersionLicenseView::scrollBar() const {
    return mBrowser->verticalScrollBar();
}

// The document is read afresh at each call; one that does not open leaves the text shown.
void SubVersionLicenseView::setFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    mBrowser->setHtml(in.readAll());
}

// Zero in mTimer means that no timer is running. moveDrag() relies on this to start just one, and
// timerEvent() uses the id to ignore other timers.
void SubVersionLicenseView::stopFlick() {
    if (mTimer) {
        killTimer(mTimer);
        mTimer = 0;
    }
}

void SubVersionLicenseView::setAutoFlick(bool on) {
    mFlick.setAutoFlick(on);
}

bool SubVersionLicenseView::eventFilter(QObject* watched, QEvent* event) {
    // Touching the bar ends a running flick, otherwise the next tick would pull the bar away from
    // the user. The event itself still goes to the bar.
    if (watched == mBar) {
        if (event->type() == QEvent::TouchBegin || event->type() == QEvent::MouseButtonPress)
            stopFlick();
        return false;
    }
    if (watched != mBrowser->viewport())
        return false;
    // A pointer drawn over the text moves it as a finger does: a box without a touch screen (the
    // emulated run's X screen) has only the pointer. The event is read as a mouse event only in
    // the cases whose type says it is one.
    const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
    // Handled events are consumed, so the browser does not select text or follow a link when
    // tapped or dragged. Other buttons are swallowed too, without moving anything, while wheel and
    // all remaining events pass through.
    switch (event->type()) {
    case QEvent::TouchBegin:
        beginDrag(touchPoint(event));
        return true;
    case QEvent::MouseButtonPress:
        if (mouse()->button() == Qt::LeftButton)
            beginDrag(mouse()->globalPos());
        return true;
    case QEvent::TouchUpdate:
        moveDrag(touchPoint(event));
        return true;
    case QEvent::MouseMove:
        if (mouse()->buttons() & Qt::LeftButton)
            moveDrag(mouse()->globalPos());
        return true;
    case QEvent::TouchEnd:
        endDrag(touchPoint(event));
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse()->button() == Qt::LeftButton)
            endDrag(mouse()->globalPos());
        return true;
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void SubVersionLicenseView::beginDrag(QPoint at) {
    stopFlick();
    mFlick.begin(at);
}

// Movement only records the target; scrolling happens about 30 times a second in timerEvent(),
// however often move events arrive. The !mTimer test prevents a second timer during a long drag.
void SubVersionLicenseView::moveDrag(QPoint at) {
    if (mFlick.update(at) && !mTimer)
        mTimer = startTimer(33);
}

// A release without a matching press returns before stopFlick(), so it cannot interrupt a glide
// that is already running. After a real drag the timer is left running for the glide, or stopped
// if the pointer ended inside the dead zone.
void SubVersionLicenseView::endDrag(QPoint at) {
    if (!mFlick.touching())
        return;
    if (!mFlick.end(at))
        stopFlick();
}

void SubVersionLicenseView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != mTimer)
        return;
    if (!mFlick.tick(scrollBar()))
        stopFlick();
}

void SubVersionLicenseView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPane(p, QRect(15, 15, 918, 660));
}

// ---- detail list --------------------------------------------------------------------------------

namespace {
// Describes one line of the detail list. level picks the indent and must be 0 to 2, the size of
// the indent table in the constructor. formatted sends the text through toFormatNum() and is
// looked at only for rows with a record entry.
struct Row {
    const char* caption;
    int level;
    int entry; // record entry; -1 none, -2 renderer text, -3 player library, -4 application
    bool formatted;
};
// Row positions are used elsewhere: row 0 has its own value position and colon prefix, row 3 is
// written directly by slotUpdateGUI(), and the separators in eventFilter() are listed by row.
// Inserting or moving a row means adjusting those. Entries go up to 24, so the controller's record
// needs at least 25 strings.
const Row kRowTable[SysVersionSubView::kRows] = {
    {"Version", 0, 0, false},
    {"AVIO Driver", 0, 1, true},
    {"AVIO Lib", 0, 2, true},
    {"GPU Renderer", 0, -2, false},
    {"Media Player Lib", 0, -3, false},
    {"Recording Lib", 0, 4, true},
    {"Main Application", 0, -4, false},
    {"KRB-510", 0, 6, true},
    {"Codec LSI", 1, -1, false},
    {"System CPU", 2, 7, true},
    {"Decoder CPU", 2, 8, true},
    {"Encoder CPU", 2, 9, true},
    {"PreCoder Stage2 CPU", 2, 10, true},
    {"PreCoder Stage1 CPU", 2, 11, true},
    {"BackSearch Process CPU", 2, 12, true},
    {"FS1 FPGA", 1, 13, true},
    {"AVIO Firmware", 1, 14, true},
    {"KRB-511", 0, 15, true},
    {"FS2 FPGA", 1, 16, true},
    {"AVIO Firmware", 1, 17, true},
    {"KRB-512", 0, 18, true},
    {"FS3 FPGA", 1, 19, true},
    {"AVIO Firmware", 1, 20, true},
    {"ZQM-52", 0, 21, true},
    {"MIX FPGA", 1, 22, true},
    {"Boot", 1, 23, true},
    {"Application", 1, 24, true},
};
// Captions here and in the row table are passed to tr() at run time with the English text as the
// key, so rewording one also detaches it from its existing translation.
const char* const kTopCaptions[4] = {"Version :", "Serial Number :", "Model :", "Unique Device ID :"};
} // namespace

// A toolkit dialog: shown centred on the dialog centre point of the panel's screen, and the current
// dialog while it is up (a message over it dims it).
SysVersionSubView::SysVersionSubView(QFont* font, QWidget* parent)
    : VXDialog(parent, true, false), mFont(font) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(727, 698);
    if (mFont)
        mFont->setPixelSize(24);
    mTitle = new QLabel(this);
    mTitle->setGeometry(24, 10, 400, 48);
    mTitle->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mClose = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mClose->setGeometry(576, 624, 128, 48);
    mClose->setFocusPolicy(Qt::NoFocus);
    mArea = new QScrollArea(this);
    mArea->setGeometry(27, 75, 674, 534);
    mArea->setFrameShape(QFrame::NoFrame);
    mArea->setAttribute(Qt::WA_AcceptTouchEvents);
    mArea->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    mArea->setVerticalScrollBar(new VXScrollBar(mArea));
    mArea->setStyleSheet(QStringLiteral("background: rgb(51,51,51);"));
    // Created without a parent because setWidget() below takes ownership. The fixed height of 1350
    // against an area of 534 is what gives the scroll bar its range.
    mContent = new QWidget;
    mContent->setFixedSize(634, 1350);
    mContent->setStyleSheet(QStringLiteral("background: rgb(51,51,51);"));
    for (int i = 0; i < kRows; ++i) {
        static const int indent[3] = {13, 49, 85};
        mCaptions[i] = new QLabel(mContent);
        // Rows are 42 pixels apart but labels are 48 high, so neighbours overlap by 6 pixels: row
        // 0 spans -2 to 45 and row 1 starts at 40. The translucent background set below keeps a
        // label from covering its neighbour or the separator lines.
        mCaptions[i]->setGeometry(indent[kRowTable[i].level], -2 + 42 * i, 450, 48);
        mValues[i] = new QLabel(mContent);
        // The first value follows its short caption directly instead of standing in the value
        // column, which is why slotloadVersionController() puts a colon before it.
        mValues[i]->setGeometry(i == 0 ? 98 : 438, -2 + 42 * i, 450, 48);
        for (QLabel* l : {mCaptions[i], mValues[i]}) {
            l->setStyleSheet(QStringLiteral("QLabel{color : rgb(220,220,220);}"));
            l->setAttribute(Qt::WA_TranslucentBackground);
        }
    }
    mArea->setWidget(mContent);
    mArea->viewport()->installEventFilter(this);
    mContent->installEventFilter(this);
    mArea->verticalScrollBar()->installEventFilter(this);
    connect(mClose, &QPushButton::pressed, this, &SysVersionSubView::slotClosePress);
    connect(mClose, &VidodEventButton::signalReleased, this, &SysVersionSubView::slotCloseRelease);
    changeSystemLanguage();
    hide();
}

QScrollBar* SysVersionSubView::scrollBar() const {
    return mArea->verticalScrollBar();
}

QString SysVersionSubView::value(int row) const {
    return row >= 0 && row < kRows ? mValues[row]->text() : QString();
}

// Null is ignored and keeps the current controller. The old one is disconnected before the switch,
// so its signals can no longer refill the list. Nothing is loaded here; the values appear when the
// controller signals.
void SysVersionSubView::setVersionController(ISysVersionController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    connect(controller, &ISysVersionController::signalUpdateVersionData, this,
            &SysVersionSubView::slotloadVersionController, Qt::UniqueConnection);
    connect(controller, &ISysVersionController::signalUpdateGUI, this, &SysVersionSubView::slotUpdateGUI,
            Qt::UniqueConnection);
}

// Reapplies font and captions and leaves the value texts alone. The pixel size is set again
// because the QFont is shared and the window sets it to 28 for a while for its title.
void SysVersionSubView::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(24);
        mTitle->setFont(*mFont);
        mClose->setFont(*mFont);
    }
    mTitle->setText(tr("Detail Version"));
    mClose->setText(tr("Close"));
    for (int i = 0; i < kRows; ++i) {
        if (mFont) {
            mCaptions[i]->setFont(*mFont);
            mValues[i]->setFont(*mFont);
        }
        mCaptions[i]->setText(tr(kRowTable[i].caption));
    }
}

// Keeps the first two dot-separated parts, the first as a plain number and the second cut to two
// characters. "01.234.5" becomes "1.23", "x.7" becomes "0.7" because the first part does not
// parse, and "12" has no dot and is returned unchanged.
QString SysVersionSubView::toFormatNum(const std::wstring& wide) {
    const QString text = QString::fromStdWString(wide);
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return text;
    bool ok = false;
    const long long major = parts[0].toLongLong(&ok, 10);
    return QString::number(ok ? major : 0) + QLatin1Char('.') + parts[1].left(2);
}

// Refills the whole column from the controller's current record each time it signals. Without a
// controller or a record the labels keep what they showed before.
void SysVersionSubView::slotloadVersionController() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemVersionParam* r = mController->getVersionData();
    if (!r)
        return;
    for (int i = 0; i < kRows; ++i) {
        const Row& row = kRowTable[i];
        QString text;
        if (row.entry >= 0) {
            const std::wstring& w = r->wstrVersion[row.entry];
            text = row.formatted ? toFormatNum(w) : QString::fromStdWString(w);
            if (i == 0)
                text = QStringLiteral(": ") + text;
        } else if (row.entry == -2) {
            text = mController->SetGUIData();
        } else if (row.entry == -3) {
            text = QString::fromStdWString(LibPlayCore::InterfaceFactory::getLibraryVersion());
        } else if (row.entry == -4) {
            text = tr(j4app_version);
        } else {
            // A heading row such as "Codec LSI" has no value of its own, and its label stays
            // empty.
            continue;
        }
        mValues[i]->setText(text);
    }
}

void SysVersionSubView::slotUpdateGUI(QString text) {
    mGUIText = text;
    // Index 3 is the row marked -2 in kRowTable. A later slotloadVersionController() overwrites
    // this text with what SetGUIData() returns.
    mValues[3]->setText(QStringLiteral(": ") + text);
}

void SysVersionSubView::slotClosePress() {
    mClose->changeButtonState(BUTTON_STATE_PRESSED);
}

// Releasing outside the button only restores its look, so the user can back out of a tap.
// Otherwise the parent is told first, by a made-up F35 key release, and the dialog hides
// afterwards. sendEvent() returns only after delivery, so the event can live on the stack.
void SysVersionSubView::slotCloseRelease(bool isRealseOutSide) {
    mClose->changeButtonState(BUTTON_STATE_REST);
    if (isRealseOutSide)
        return;
    if (parentWidget()) {
        QKeyEvent key(QEvent::KeyRelease, Qt::Key_F35, Qt::NoModifier, QString());
        QApplication::sendEvent(parentWidget(), &key);
    }
    hide();
    LOG_USER_OPERATE(L"About Orvante-Information", 200, L"Tap Close Button");
}

// The flick is stopped first, because a glide left over from the last time would scroll away from
// the top again at its next tick.
void SysVersionSubView::ScrollToTop() {
    stopFlick();
    scrollBar()->setValue(scrollBar()->minimum());
}

void SysVersionSubView::stopFlick() {
    if (mTimer) {
        killTimer(mTimer);
        mTimer = 0;
    }
}

bool SysVersionSubView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollBar()) {
        if (event->type() == QEvent::TouchBegin || event->type() == QEvent::MouseButtonPress)
            stopFlick();
        return false;
    }
    // The separators are painted from the filter because mContent is a plain QWidget; a painter
    // may be opened on it here since its paint event is being delivered. Line j runs at y = 43 +
    // 42 * j, near the bottom of row j: j = 6 gives 295. The listed rows are the first seven and
    // the last row of each of the next three groups.
    if (watched == mContent && event->type() == QEvent::Paint) {
        QPainter p(mContent);
        p.setPen(QColor(91, 91, 91));
        p.setBrush(QColor(91, 91, 91));
        for (int j : {0, 1, 2, 3, 4, 5, 6, 16, 19, 22})
            p.drawLine(11, 43 + 42 * j, 641, 43 + 42 * j);
        return true;
    }
    if (watched != mArea->viewport())
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
        stopFlick();
        mFlick.begin(touchPoint(event));
        return true;
    case QEvent::TouchUpdate:
        if (mFlick.update(touchPoint(event)) && !mTimer)
            mTimer = startTimer(33);
        return true;
    case QEvent::TouchEnd:
        if (!mFlick.touching())
            return true;
        // Unlike the licence view, the release itself can start the timer: the finger may lift
        // beyond the dead zone with no timer running, for example after a tick stopped it at the
        // bottom of the list.
        if (mFlick.end(touchPoint(event))) {
            if (!mTimer)
                mTimer = startTimer(33);
        } else {
            stopFlick();
        }
        return true;
    default:
        return false;
    }
}

void SysVersionSubView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != mTimer)
        return;
    if (!mFlick.tick(scrollBar())) {
        stopFlick();
        update();
    }
}

void SysVersionSubView::paintEvent(QPaintEvent* event) {
    // The base class paints first, so that the separator and the frame end up on top of whatever
    // it draws.
    VXDialog::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(QRect(13, 60, 702, 4), QPixmap(QStringLiteral(":/Pane_Tab/Separator_H")));
    // A QRect built from two points includes both corners, so the inside is 681 by 541 pixels and
    // encloses the scroll area placed at (27, 75).
    paintPane(p, QRect(QPoint(25, 72), QPoint(705, 612)));
}

// ---- information page ---------------------------------------------------------------------------

SysVersionTopView::SysVersionTopView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(948, 690);
    if (mFont)
        mFont->setPixelSize(24);
    for (int i = 0; i < 4; ++i) {
        mCaptions[i] = new QLabel(this);
        mCaptions[i]->setGeometry(28, 18 + 48 * i, 226, 48);
        mValues[i] = new QLabel(this);
        mValues[i]->setGeometry(260, 18 + 48 * i, 290, 48);
        for (QLabel* l : {mCaptions[i], mValues[i]})
            l->setStyleSheet(QStringLiteral("QLabel{color : rgb(220,220,220);}"));
    }
    // Built before changeSystemLanguage() is called below, since that call goes on to the detail
    // dialog and also needs mButton.
    mDetail = new SysVersionSubView(font, this);
    mButton = new VXPushbutton(setuppage::buttonSkin("48"), this);
    mButton->setGeometry(550, 23, 284, 48);
    mButton->setFocusPolicy(Qt::NoFocus);
    mButton->setStyleSheet(QStringLiteral("color:black"));
    connect(mButton, &VidodEventButton::signalReleased, this, &SysVersionTopView::slotShowDetailVersion);
    connect(mButton, &QPushButton::pressed, this, &SysVersionTopView::slotDetailVersionPress);
    changeSystemLanguage();
}

QString SysVersionTopView::shown(int row) const {
    return row >= 0 && row < 4 ? mValues[row]->text() : QString();
}

// Also connects the detail dialog, so callers need only this one call. The unique connection means
// that passing the same controller twice does not make the slot run twice per signal.
void SysVersionTopView::setVersionController(ISysVersionController* controller) {
    if (!controller)
        return;
    mController = controller;
    mDetail->setVersionController(controller);
    connect(controller, &ISysVersionController::signalUpdateInformationData, this,
            &SysVersionTopView::slotloadVersionController, Qt::UniqueConnection);
}

void SysVersionTopView::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(24);
        mButton->setFont(*mFont);
        for (int i = 0; i < 4; ++i) {
            mCaptions[i]->setFont(*mFont);
            mValues[i]->setFont(*mFont);
        }
    }
    mButton->setText(tr("Detail Version"));
    for (int i = 0; i < 4; ++i)
        mCaptions[i]->setText(tr(kTopCaptions[i]));
    mDetail->changeSystemLanguage();
}

// A missing controller or record leaves the labels as they were. The model text is set only for
// area values 0 and 1; with another value the label keeps its earlier text.
void SysVersionTopView::slotloadVersionController() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemInformation* r = mController->getInformationData();
    if (!r)
        return;
    mValues[0]->setText(QString::fromStdWString(r->wstrVersion));
    mValues[1]->setText(QString::fromStdWString(r->wstrSerialNo));
    if (r->iArea == 0)
        mValues[2]->setText(tr("ZJ"));
    else if (r->iArea == 1)
        mValues[2]->setText(tr("CN"));
    mValues[3]->setText(QString::fromStdWString(r->wstrUniqueDevID));
}

void SysVersionTopView::slotDetailVersionPress() {
    mButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysVersionTopView::slotShowDetailVersion(bool bIsReleasedOutside) {
    mButton->changeButtonState(BUTTON_STATE_REST);
    if (bIsReleasedOutside)
        return;
    // The counterpart of the F35 sent on closing: an F34 key release tells the parent that the
    // detail list is about to open. Qt offers a key event that is not accepted to the parents
    // further up in turn.
    if (parentWidget()) {
        QKeyEvent key(QEvent::KeyRelease, Qt::Key_F34, Qt::NoModifier, QString());
        QApplication::sendEvent(parentWidget(), &key);
    }
    LOG_USER_OPERATE(L"About Orvante-Information", 200, L"Tap Detail Version Button");
    // The dialog is kept and reused, so it is scrolled back to the top before it appears rather
    // than opening where the user last left it.
    mDetail->ScrollToTop();
    mDetail->show();
}

// ---- the window ---------------------------------------------------------------------------------

SubVersionWindow::SubVersionWindow(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(1264, 702);
    auto* left = new QWidget(this);
    left->setGeometry(6, 6, 300, 690);
    mHeader = new VXVidodWidget(left);
    mHeader->setGeometry(2, 2, 296, 42);
    mReturn = new VXPushbutton(setuppage::buttonSkin("38"), mHeader);
    mReturn->setGeometry(5, 3, 38, 38);
    // The round button only displays the pressed state. Mouse events pass through it to mHeader,
    // whose signals drive the return slots, so the whole header strip works as the button.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mHeader);
    mTitle->setGeometry(53, 5, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    mTitle->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    mTitle->setIndent(2);
    auto* menu = new QWidget(left);
    menu->setGeometry(2, 48, 296, 624);
    for (int i = 0; i < PageCount; ++i) {
        mMenu[i] = new VXPushbutton(setuppage::buttonSkin("48"), menu);
        mMenu[i]->setGeometry(6, 9 + 58 * i, 284, 48);
        mMenu[i]->setFocusPolicy(Qt::NoFocus);
        mMenu[i]->setStyleSheet(QStringLiteral("color:black"));
        mMenuLabels[i] = new QLabel(mMenu[i]);
        mMenuLabels[i]->setGeometry(0, 0, 284, 48);
        mMenuLabels[i]->setMargin(8);
        mMenuLabels[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The label covers the button completely, so it must let the mouse through or the button
        // would never be pressed.
        mMenuLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The page number is captured by value; a reference to the loop variable would dangle by
        // the time the button is pressed.
        connect(mMenu[i], &QPushButton::pressed, this, [this, i] { slotPressMenuButton(i); });
        connect(mMenu[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { slotReleaseMenuButton(i, outside); });
    }
    mRight = new QWidget(this);
    mRight->setGeometry(310, 6, 948, 690);
    mVersion = new SysVersionTopView(font, mRight);
    mUpdate = new SysVersionUpdate(font, mRight);
    mLicense = new SubVersionLicenseView(font, mRight);
    // The three views lie on top of each other in the same rectangle and start hidden;
    // slotReleaseMenuButton() decides which one is visible.
    for (QWidget* w : std::initializer_list<QWidget*>{mVersion, mUpdate, mLicense}) {
        w->setGeometry(0, 0, 948, 690);
        w->hide();
    }
    mDebugLog = logMarkerPresent();
    if (mDebugLog) {
        static const char* const texts[LogButtonCount] = {"Start", "Clean", "Save"};
        for (int i = 0; i < LogButtonCount; ++i) {
            mLogButtons[i] = new VXPushbutton(setuppage::buttonSkin("48"), menu);
            // The offset 241 is 9 + 58 * 4, so the log buttons carry on the menu's spacing below
            // its four entries. A further page would need this number moved down.
            mLogButtons[i]->setGeometry(6, 241 + 58 * i, 284, 48);
            mLogButtons[i]->setFocusPolicy(Qt::NoFocus);
            mLogButtons[i]->setStyleSheet(QStringLiteral("color:black"));
            if (mFont)
                mLogButtons[i]->setFont(*mFont);
            mLogButtons[i]->setText(tr(texts[i]));
        }
        connect(mLogButtons[Start], &QPushButton::pressed, this, &SubVersionWindow::slotPressStartButton);
        connect(mLogButtons[Start], &VidodEventButton::signalReleased, this,
                &SubVersionWindow::slotReleaseStartButton);
        connect(mLogButtons[Clean], &QPushButton::pressed, this, &SubVersionWindow::slotPressCleanButton);
        connect(mLogButtons[Clean], &VidodEventButton::signalReleased, this,
                &SubVersionWindow::slotReleaseCleanButton);
        connect(mLogButtons[Save], &QPushButton::pressed, this, &SubVersionWindow::slotPressSaveButton);
        connect(mLogButtons[Save], &VidodEventButton::signalReleased, this,
                &SubVersionWindow::slotReleaseSaveButton);
    }
    connect(mHeader, &VXVidodWidget::signalMousePress, this, &SubVersionWindow::slotPressReturnButton);
    connect(mHeader, &VXVidodWidget::signalReleased, this, &SubVersionWindow::slotReleaseReturnButton);
    changeSystemLanguage();
    // Opens the first page by the same route as a tap. It comes last because it touches the menu,
    // all three views and, when the marker is present, the log buttons.
    slotReleaseMenuButton(Information, false);
}

SubVersionWindow::~SubVersionWindow() = default;

// The installation prefix of the library already holds the root (QV_ROOT followed by QV_PREFIX): the
// documents lie right under it.
QString SubVersionWindow::documentPath(Page page) {
    // The first call, with no buffer, asks only for the length. The array gets one byte more for
    // the terminator, which truncate() then removes: a length of 4 means a buffer of 5 cut back to
    // 4.
    const ssize_t n = j4sys_getenv_qv_prefix(nullptr, 0);
    if (n < 0)
        return QString();
    QByteArray prefix(static_cast<int>(n) + 1, '\0');
    j4sys_getenv_qv_prefix(prefix.data(), static_cast<size_t>(prefix.size()));
    prefix.truncate(static_cast<int>(n));
    return QString::fromLocal8Bit(prefix) +
           QLatin1String(page == OpenSource ? "/share/orvanta/OSS.html" : "/share/orvanta/EULA.html");
}

// Connects the views to the controller without loading anything. Call it before iniData(), which
// does nothing until a controller is set; signals raised from there then find the views connected.
void SubVersionWindow::setSysVersionController(ISysVersionController* controller) {
    if (!controller)
        return;
    mController = controller;
    mVersion->setVersionController(controller);
    mUpdate->loadUpdateController(controller);
}

void SubVersionWindow::iniData() {
    if (mController)
        mController->iniData();
}

// Stores the pointer and sets the size, but widgets change only later: the title and menu labels
// take the font at the next changeSystemLanguage(). The version views keep the pointer they
// received when constructed.
void SubVersionWindow::setFont(QFont* font) {
    mFont = font;
    if (mFont)
        mFont->setPixelSize(24);
}

void SubVersionWindow::changeSystemLanguage() {
    static const char* const names[PageCount] = {"Information", "Update", "License", "Open Source"};
    if (mFont) {
        // The title borrows the shared font at 28 pixels. It must go back to 24 before the menu
        // labels copy it.
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(24);
        for (QLabel* l : mMenuLabels)
            l->setFont(*mFont);
    }
    mTitle->setText(tr("About Orvanta"));
    for (int i = 0; i < PageCount; ++i)
        mMenuLabels[i]->setText(tr(names[i]));
    mUpdate->changeSystemLanguage();
    mVersion->changeSystemLanguage();
    mLicense->changeSystemLanguage();
}

void SubVersionWindow::slotPressReturnButton() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubVersionWindow::slotReleaseReturnButton(bool bIsReleasedOutside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (bIsReleasedOutside)
        return;
    emit signalSubVersionReturn();
    hide();
}

// The log browser is hidden already on the press, so it stays hidden even if the finger then
// leaves the button and the page does not change.
void SubVersionWindow::slotPressMenuButton(int page) {
    mMenu[page]->changeButtonState(page == mSelected ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
    if (mLogBrowser)
        mLogBrowser->hide();
}

// Makes page the selected one and updates the buttons, labels and views together. After a release
// outside, only the look is restored, and mSelected still tells which one that is.
void SubVersionWindow::slotReleaseMenuButton(int page, bool bIsReleasedOutside) {
    if (bIsReleasedOutside) {
        mMenu[page]->changeButtonState(page == mSelected ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    mSelected = page;
    for (int i = 0; i < PageCount; ++i) {
        mMenu[i]->changeButtonState(i == page ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        const QString sheet =
            i == page ? QStringLiteral("color:rgb(220, 220, 220)") : QStringLiteral("color:black");
        mMenu[i]->setStyleSheet(sheet);
        mMenuLabels[i]->setStyleSheet(sheet);
    }
    if (page != Update)
        restLogButtons();
    if (page == License || page == OpenSource) {
        // One viewer serves two documents, so the file is loaded at each selection. Stopping the
        // flick keeps a glide begun in the previous document from scrolling the new one.
        mLicense->setFile(documentPath(static_cast<Page>(page)));
        mLicense->stopFlick();
    }
    mVersion->setVisible(page == Information);
    mUpdate->setVisible(page == Update);
    mLicense->setVisible(page == License || page == OpenSource);
}

void SubVersionWindow::slotShowTopVersion() {
    mUpdate->hide();
    mLicense->hide();
    mVersion->show();
}

// ---- log browser -------------------------------------------------------------------------------

void SubVersionWindow::sendLogMessage(MessageDefine::_tagLogMessage message) {
    if (!mLogBrowser)
        return;
    mLogBrowser->append(QString::fromStdWString(message.wstrModule) + QStringLiteral(" : ") +
                        QString::fromStdWString(message.wstrText));
}

void SubVersionWindow::pressLogButton(LogButton button) {
    mLogButtons[button]->changeButtonState(button == mLogSelected ? BUTTON_STATE_SELECTED_PRESSED
                                                                  : BUTTON_STATE_PRESSED);
}

// The guard matters because the buttons are created only when the marker was found;
// slotReleaseMenuButton() calls this either way.
void SubVersionWindow::restLogButtons() {
    if (!mDebugLog)
        return;
    mLogSelected = -1;
    for (VXPushbutton* b : mLogButtons) {
        b->changeButtonState(BUTTON_STATE_REST);
        b->setStyleSheet(QStringLiteral("color:black"));
    }
}

// The log buttons take over the right area: the version view lies under the browser.
void SubVersionWindow::releaseLogButton(LogButton button) {
    if (!mDebugLog)
        return;
    // Has to come before the assignment below, as it resets mLogSelected to -1.
    restLogButtons();
    mLogSelected = button;
    mLogButtons[button]->changeButtonState(BUTTON_STATE_SELECTED);
    mLogButtons[button]->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    // A value of -1 means that no page is selected, so pressing and leaving a menu button
    // afterwards returns it to the rest look rather than the selected one.
    if (mSelected == Information || mSelected == Update)
        mSelected = -1;
    for (int page : {Information, Update}) {
        mMenu[page]->changeButtonState(BUTTON_STATE_REST);
        mMenu[page]->setStyleSheet(QStringLiteral("color:black"));
        mMenuLabels[page]->setStyleSheet(QStringLiteral("color:black"));
    }
    mLicense->hide();
    mUpdate->hide();
    mVersion->show();
    if (mLogBrowser)
        mLogBrowser->raise();
}

// Creates the browser and the log service stub on first use and keeps both. The browser comes
// first, so lines delivered as soon as the notify is registered have somewhere to go.
void SubVersionWindow::slotPressStartButton() {
    if (!mDebugLog)
        return;
    if (!mLogBrowser) {
        mLogBrowser = new QTextBrowser(this);
        mLogBrowser->setGeometry(334, 86, 848, 540);
        if (mFont)
            mLogBrowser->setFont(*mFont);
    }
    // If the hub or its factory is not available, mLogSender stays empty: the failure is logged,
    // the browser still opens, and the next press tries again.
    if (!mLogSender) {
        auto* hub = dynamic_cast<SubSysSetupManagerController*>(ISysSetupManagerController::getInstance());
        if (hub && hub->factory())
            mLogSender.reset(hub->factory()->createStub<ILogSender>(46));
    }
    if (mLogSender)
        mLogSender->registerNotify(_tagLogSenderNotify{forwarderFor(this), 1});
    else
        LOG_EVENT(L"About Orvanta", 0, L"log sender service unavailable", 4);
    pressLogButton(Start);
    mLogBrowser->show();
    mLogBrowser->raise();
}

void SubVersionWindow::slotReleaseStartButton() {
    releaseLogButton(Start);
}

void SubVersionWindow::slotPressCleanButton() {
    if (!mDebugLog)
        return;
    pressLogButton(Clean);
    if (mLogBrowser)
        mLogBrowser->clear();
}

void SubVersionWindow::slotReleaseCleanButton() {
    releaseLogButton(Clean);
}

// Returns an empty string on success and the reason for the failure otherwise;
// slotPressSaveButton() tells the two apart by isEmpty().
QString SubVersionWindow::writeLogFile(const QString& path, const QString& text) {
    // A temporary beside the target, renamed over it once complete: a failed save leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // The comparison is in bytes of UTF-8, not characters, so a partial write is noticed. The
    // error text is taken before cancelWriting(), which sets an error of its own.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

void SubVersionWindow::slotPressSaveButton() {
    if (!mDebugLog)
        return;
    pressLogButton(Save);
    QFileDialog dialog(this, QStringLiteral("写入文件"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("保存为 (*.*)"));
    // Cancelling the dialog writes nothing. The text is fetched only after the dialog closes, so
    // lines added while it was open are saved too, and without a browser an empty file is written.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The text is written as UTF-8 whatever the process's locale: no codec is changed for this.
    const QString why = writeLogFile(path, mLogBrowser ? mLogBrowser->toPlainText() : QString());
    if (why.isEmpty())
        return;
    // A failed save is reported twice, in the event log and in a message box that waits for the
    // user; a successful one shows nothing.
    LOG_EVENT(L"About Orvanta", 0, (L"log not saved to " + path.toStdWString() + L": " + why.toStdWString()),
              3);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("写入文件"),
                    tr("The log could not be saved to %1: %2").arg(path, why), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("logSaveError"));
    box.exec();
}

void SubVersionWindow::slotReleaseSaveButton() {
    releaseLogButton(Save);
}

void SubVersionWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill comes first, since everything after it is drawn on top. With their 3-pixel borders
    // the two panes match the left column at (6, 6, 300, 690) and mRight at (310, 6, 948, 690), so
    // moving either widget means changing these rectangles.
    p.fillRect(rect(), QColor(38, 38, 38));
    paintPane(p, QRect(9, 9, 294, 684));
    paintPane(p, QRect(313, 9, 942, 684));
    p.setPen(QColor(38, 38, 38));
    p.setBrush(QColor(38, 38, 38));
    const QPixmap header(QStringLiteral(":/ProjectView/Header_Main"));
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    // The strip's height comes from the image itself, and an image that did not load is simply
    // skipped.
    if (!header.isNull())
        p.drawTiledPixmap(QRect(8, 8, 296, header.height()), header);
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(8, 50, 296, separator.height()), separator);
}
