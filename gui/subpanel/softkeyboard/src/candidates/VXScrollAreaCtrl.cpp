#include <softkeyboard/VXScrollAreaCtrl.h>

#include <vxtoolkit/VXScrollBar.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>

namespace {
const char* const kButtonStyle =
    "SoftKeyBoard_Buttons:Candidate_Rest_Left:Candidate_Rest_Center:Candidate_Rest_Right:Text_Pressed_Left:"
    "Text_Pressed_Center:Text_Pressed_Right:Text_Disabled_Left:Text_Disabled_Center:Text_Disabled_Right";
const char* const kHStyle = "SoftKeyBoard_Parts:Parts_41_Left:Parts_41_Center:Parts_41_Right";
const char* const kVStyle = "SoftKeyBoard_Parts:Parts_42_Left:Parts_42_Center:Parts_42_Right";
const char* const kWhite = "font:34px; color:white";
const char* const kGrey = "font:34px; color:grey";
const char* const kBlack = "background-color:rgb(25.5, 25.5, 25.5)";
const char* const kNoBorder = "border:none";
constexpr int kDragThreshold = 9;
constexpr int kRowPitch = 102;

void logCandidate(int code, const char* text) {
    LOG_USER_OPERATE("Keyboard Candidate", code, "%s", text);
}
} // namespace

VXScrollAreaCtrl::VXScrollAreaCtrl(SoftKeyBoardButton* frame) : QScrollArea(frame), m_frame(frame) {
    // The index's type by the name the signal uses, for queued connections and spies.
    qRegisterMetaType<ssize_t>("ssize_t");
}

VXScrollAreaCtrl::~VXScrollAreaCtrl() = default;

SoftKeyBoardButton* VXScrollAreaCtrl::makeButton() {
    auto* b = new SoftKeyBoardButton(m_content);
    b->setFocusPolicy(Qt::NoFocus);
    b->setBackgroudImage(QString::fromLatin1(kButtonStyle));
    b->setAttribute(Qt::WA_AcceptTouchEvents);
    b->installEventFilter(this);
    b->hide();
    return b;
}

void VXScrollAreaCtrl::InitializeScrollArea(const QRect& rect, tagScrollEnum mode) {
    setStyleSheet(QString::fromLatin1(kNoBorder));
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_mode = mode;
    m_activeBar = mode == SCROLL_HORIZONTAL ? horizontalScrollBar() : verticalScrollBar();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setGeometry(rect);
    setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->resize(0, kRowHeight);
    m_content->setStyleSheet(QString::fromLatin1(kNoBorder));
    m_content->setAttribute(Qt::WA_AcceptTouchEvents);
    m_content->installEventFilter(this);
    setWidget(m_content);
    setWidgetResizable(false);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_frame->setBackgroudImage(QString::fromLatin1(kHStyle));
    m_frame->setStyleSheet(QString::fromLatin1(kBlack));
    m_frame->setFlat(true);
    m_dropDown = new SoftKeyBoardButton(m_frame);
    m_dropDown->setGeometry(m_frame->width() - 57, 17, 32, kRowHeight);
    m_dropDown->installEventFilter(this);
    m_dropDown->setFocusPolicy(Qt::NoFocus);
    m_dropDown->setEnabled(false);
    m_dropDown->setFlat(true);
    m_dropDown->setStyleSheet(QString::fromLatin1(kBlack));
    m_dropDown->setImage(QStringLiteral(":/SoftKeyBoard_Buttons/Down_Black"));
    m_dropDown->show();
    m_dropDownCover = new QLabel(m_frame);
    m_dropDownCover->setGeometry(m_dropDown->geometry());
    m_dropDownCover->setStyleSheet(QString::fromLatin1(kBlack));
    m_dropDownCover->show();
    m_visibleBar = new VXScrollBar(m_frame);
    m_visibleBar->setGeometry(1197, 116, 32, 391);
    m_visibleBar->setMinimumHeight(42);
    m_visibleBar->setPageStep(kOpenHeight);
    m_visibleBar->installEventFilter(this);
    m_visibleBar->hide();
    connect(m_visibleBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_mode != SCROLL_VERTICAL)
            return;
        m_activeBar->setValue(v);
        AdjustBtnVisibleSize();
        syncVisibleBar();
    });
    m_buttons.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i)
        m_buttons.push_back(makeButton());
}

int VXScrollAreaCtrl::buttonWidth(long index) const {
    return 34 * m_buttons[static_cast<size_t>(index)]->text().size() + 46;
}

void VXScrollAreaCtrl::clearView() {
    m_mode = SCROLL_HORIZONTAL;
    m_dropDown->setEnabled(false);
    m_dropDownCover->show();
    for (long i = 0; i < m_laidOut; ++i)
        m_buttons[static_cast<size_t>(i)]->hide();
    m_highlight = false;
    m_highlightIndex = 0;
    m_count = 0;
    m_laidOut = 0;
    m_rowCount = 0;
    m_rowTop = 0;
    m_nextX = 6;
    m_pressed = false;
    m_dragged = false;
    m_lastPoint = QPoint();
    m_content->resize(0, kRowHeight);
    m_frame->setFixedHeight(116);
}

void VXScrollAreaCtrl::UpdateViewElement(const std::vector<std::wstring>* candidates) {
    clearView();
    const long wanted = candidates ? static_cast<long>(candidates->size()) : 0;
    while (static_cast<long>(m_buttons.size()) < wanted)
        m_buttons.push_back(makeButton());
    m_count = qMin<long>(wanted, static_cast<long>(m_buttons.size()));
    for (long i = 0; i < m_count; ++i)
        m_buttons[static_cast<size_t>(i)]->setText(
            QString::fromStdWString((*candidates)[static_cast<size_t>(i)]));
    SetScrollMode();
}

void VXScrollAreaCtrl::SetScrollMode() {
    if (m_mode == SCROLL_VERTICAL && m_count == 0)
        m_mode = SCROLL_HORIZONTAL;
    if (m_mode == SCROLL_HORIZONTAL) {
        emit SignalSoftKeyBoardVisible(true);
        m_activeBar = horizontalScrollBar();
        m_visibleBar->hide();
        m_frame->setBackgroudImage(QString::fromLatin1(kHStyle));
        m_frame->setFixedSize(1254, 116);
        resize(kViewWidth, kRowHeight);
        AddBtnVisibleSize(false);
        return;
    }
    emit SignalSoftKeyBoardVisible(false);
    m_activeBar = verticalScrollBar();
    m_frame->setBackgroudImage(QString::fromLatin1(kVStyle));
    m_frame->setFixedSize(1254, 526);
    resize(kViewWidth, kOpenHeight);
    AddBtnVisibleSize(false);
    if (m_content->height() > kOpenHeight) {
        syncVisibleBar();
        m_visibleBar->show();
    }
}

void VXScrollAreaCtrl::AddBtnVisibleSize(bool append) {
    const long batch = m_mode == SCROLL_HORIZONTAL ? 26 : 130;
    const long next = qMin(m_laidOut + batch, m_count);
    if (next == m_laidOut)
        return;
    const long from = append ? m_laidOut : 0;
    m_laidOut = next;
    if (m_mode == SCROLL_HORIZONTAL)
        layOutRow(from);
    else
        layOutPage(from);
}

void VXScrollAreaCtrl::layOutRow(long from) {
    int x = m_content->width();
    for (long i = from; i < m_laidOut; ++i) {
        SoftKeyBoardButton* b = m_buttons[static_cast<size_t>(i)];
        const int w = buttonWidth(i);
        const int left = x == 0 ? x + 6 : x + 10;
        b->setGeometry(left, 0, w, kRowHeight);
        const int before = x;
        x = left + w;
        // Scrolled to the end, the last candidate stands 6 pixels from the view's edge like a row's first.
        if (i == m_count - 1 && w + 6 <= kViewWidth - 1 && x > kViewWidth)
            x = before + 1180;
        const bool white = !m_highlight || i == m_highlightIndex;
        b->setStyleSheet(QString::fromLatin1(white ? kWhite : kGrey));
        b->changeButtonState(BUTTON_STATE_REST);
        b->show();
    }
    m_content->resize(x, kRowHeight);
    m_dropDown->setEnabled(true);
    m_dropDownCover->hide();
}

void VXScrollAreaCtrl::layOutPage(long from) {
    m_content->resize(kViewWidth, m_content->height());
    for (long i = from; i < m_laidOut; ++i) {
        SoftKeyBoardButton* b = m_buttons[static_cast<size_t>(i)];
        const int w = buttonWidth(i);
        int x = static_cast<int>(m_nextX);
        if (m_nextX + static_cast<unsigned long>(w) > static_cast<unsigned long>(kViewWidth)) {
            ++m_rowCount;
            m_rowTop = kRowPitch * m_rowCount;
            m_content->resize(kViewWidth, kRowHeight + kRowPitch * static_cast<int>(m_rowCount));
            x = 6;
        }
        m_nextX = static_cast<unsigned long>(x + w + 10);
        b->setGeometry(x, static_cast<int>(m_rowTop), w, kRowHeight);
        b->setStyleSheet(QString::fromLatin1(kWhite));
        b->changeButtonState(BUTTON_STATE_REST);
        b->show();
    }
}

// The next batch comes when the last laid-out button is within two view widths (or page heights).
void VXScrollAreaCtrl::AdjustBtnVisibleSize() {
    if (m_laidOut == 0 || m_laidOut >= m_count)
        return;
    const QRect last = m_buttons[static_cast<size_t>(m_laidOut - 1)]->geometry();
    const QRect visible(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                        viewport()->height());
    if (m_mode == SCROLL_HORIZONTAL ? last.right() - visible.right() < 2352
                                    : last.bottom() - visible.bottom() < 984)
        AddBtnVisibleSize(true);
}

void VXScrollAreaCtrl::syncVisibleBar() {
    const QSignalBlocker block(m_visibleBar);
    m_visibleBar->setRange(m_activeBar->minimum(), m_activeBar->maximum());
    m_visibleBar->setPageStep(kOpenHeight);
    m_visibleBar->setValue(m_activeBar->value());
}

void VXScrollAreaCtrl::ChangeViewMode() {
    if (m_count == 0) {
        m_mode = SCROLL_HORIZONTAL;
        SetScrollMode();
        return;
    }
    m_mode = m_mode == SCROLL_HORIZONTAL ? SCROLL_VERTICAL : SCROLL_HORIZONTAL;
    ResetHighlight();
}

void VXScrollAreaCtrl::ResetHighlight() {
    m_lastPoint = QPoint();
    m_content->resize(0, kRowHeight);
    for (long i = 0; i < m_laidOut; ++i)
        m_buttons[static_cast<size_t>(i)]->hide();
    m_rowCount = 0;
    m_rowTop = 0;
    m_nextX = 6;
    m_highlight = false;
    m_highlightIndex = 0;
    m_laidOut = 0;
    SetScrollMode();
}

void VXScrollAreaCtrl::SetTargetHighlight() {
    if (m_mode == SCROLL_VERTICAL || m_count == 0)
        return;
    if (!m_highlight) {
        m_highlight = true;
        for (long i = 0; i < m_laidOut; ++i)
            m_buttons[static_cast<size_t>(i)]->setStyleSheet(QString::fromLatin1(kGrey));
    } else {
        m_buttons[static_cast<size_t>(m_highlightIndex)]->setStyleSheet(QString::fromLatin1(kGrey));
        m_highlightIndex = (m_highlightIndex + 1) % m_count;
    }
    while (m_highlightIndex >= m_laidOut && m_laidOut < m_count)
        AddBtnVisibleSize(true);
    SoftKeyBoardButton* b = m_buttons[static_cast<size_t>(m_highlightIndex)];
    b->setStyleSheet(QString::fromLatin1(kWhite));
    AdjustBtnVisibleSize();
    const int left = horizontalScrollBar()->value();
    const int right = left + viewport()->width();
    if (b->geometry().right() > right || b->geometry().right() <= left)
        horizontalScrollBar()->setValue(b->x() - 6);
    emit SignalHighlightTargetText(b->text());
}

void VXScrollAreaCtrl::EnterTarget() {
    if (!m_highlight)
        emit SignalNoTarget();
    else
        emit SignalTargetSelected(static_cast<ssize_t>(m_highlightIndex));
}

bool VXScrollAreaCtrl::viewportEvent(QEvent* event) {
    if (vxcompat::isVidod(event))
        return true;
    return QScrollArea::viewportEvent(event);
}

bool VXScrollAreaCtrl::handleMouse(QObject* watched, QMouseEvent* e) {
    auto* button = qobject_cast<SoftKeyBoardButton*>(watched);
    const bool candidate = button && button != m_dropDown;
    if (watched == m_visibleBar)
        return false; // the bar handles itself; its valueChanged keeps the area in step
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (watched == m_dropDown)
            return true;
        if (candidate)
            button->changeButtonState(BUTTON_STATE_PRESSED);
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_lastPoint = e->globalPos();
        }
        return true;
    case QEvent::MouseMove: {
        if (!(e->buttons() & Qt::LeftButton) || !m_pressed || e->globalPos() == m_lastPoint)
            return true;
        const QPoint d = m_lastPoint - e->globalPos();
        const int step = m_mode == SCROLL_HORIZONTAL ? d.x() : d.y();
        if (qAbs(step) <= kDragThreshold)
            return true;
        m_activeBar->setValue(m_activeBar->value() + step);
        m_dragged = true;
        m_lastPoint = e->globalPos();
        AdjustBtnVisibleSize();
        if (m_mode == SCROLL_VERTICAL)
            syncVisibleBar();
        logCandidate(m_mode == SCROLL_HORIZONTAL ? 203 : 204,
                     m_mode == SCROLL_HORIZONTAL ? "Horizontal Drag" : "Vertical Drag");
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (watched == m_dropDown) {
            logCandidate(202, "Tap Drop-Down Button");
            ChangeViewMode();
            return true;
        }
        if (e->button() != Qt::LeftButton && !candidate)
            return true;
        if (m_pressed) {
            m_pressed = false;
            if (m_dragged) {
                m_dragged = false;
                m_lastPoint = QPoint();
            } else if (candidate) {
                const auto it = std::find(m_buttons.begin(), m_buttons.begin() + m_count, button);
                if (it != m_buttons.begin() + m_count) {
                    emit SignalTargetSelected(static_cast<ssize_t>(it - m_buttons.begin()));
                    // The candidate's text stays out of the log.
                    if (!button->text().isEmpty())
                        logCandidate(201, "Tap Candidate Word");
                }
            }
        }
        if (candidate)
            button->changeButtonState(BUTTON_STATE_REST);
        return true;
    default:
        return false;
    }
}

bool VXScrollAreaCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (vxcompat::isVidod(event)) {
        auto* touch = static_cast<QTouchEvent*>(event);
        m_touchPoints = touch->touchPoints();
        if (m_touchPoints.isEmpty())
            return true;
        const QTouchEvent::TouchPoint& tp = m_touchPoints.first();
        const QPoint global = vxcompat::rounded(tp.screenPos());
        const QEvent::Type type = event->type() == vxcompat::kVidodBegin    ? QEvent::MouseButtonPress
                                  : event->type() == vxcompat::kVidodUpdate ? QEvent::MouseMove
                                                                            : QEvent::MouseButtonRelease;
        if (type != QEvent::MouseButtonPress && watched != m_dropDown && watched != m_visibleBar) {
            const QRect frame(m_frame->mapToGlobal(QPoint(0, 0)), m_frame->size());
            const QRect content(m_content->mapToGlobal(QPoint(0, 0)), m_content->size());
            if (!frame.contains(global) || !content.contains(global)) {
                // A touch that wandered out still ends the press, as one inside would.
                if (type == QEvent::MouseButtonRelease) {
                    QMouseEvent release(QEvent::MouseButtonRelease, vxcompat::rounded(tp.pos()), global,
                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    handleMouse(watched, &release);
                }
                return true;
            }
        }
        QMouseEvent m(type, vxcompat::rounded(tp.pos()), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        if (watched == m_visibleBar)
            return QApplication::sendEvent(m_visibleBar, &m), true;
        handleMouse(watched, &m);
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(watched, static_cast<QMouseEvent*>(event));
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}
