/*
 * Turns touches on the list into pixel scrolling with momentum, and short touches into a
 * selection. Viewport touches set a start and an end point; a 33 ms timer then moves the start
 * towards the end and scrolls by a share of the gap, until the two are within 5 pixels vertically.
 * While the finger is down the list catches up with it, and after release the same timer carries
 * on as a fading flick. m_bHasFlicked tells a scroll from a tap, so it must be settled before the
 * release is translated into a mouse event.
 */
#include <titler/ComboxListView.h>

#include <vxtoolkit/VXScrollBar.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <cmath>

namespace {
// Nearest integer, halves upward (12.5 gives 13, -12.5 gives -12).
int nearest(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

QPoint roundedPos(const QTouchEvent* e) {
    const QPointF f = e->touchPoints().first().pos();
    return QPoint(nearest(f.x()), nearest(f.y()));
}

QMouseEvent leftMouse(QEvent::Type type, QPoint pos, QPoint global) {
    return QMouseEvent(type, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}
} // namespace

ComboxListView::ComboxListView(QComboBox* combo, QWidget* parent)
    : QListView(parent), m_pCombobox(combo), m_pScrollBar(new VXScrollBar(nullptr)) {
    m_pScrollBar->installEventFilter(this);
    setVerticalScrollBar(m_pScrollBar);
    // The flick code computes distances in pixels, so the bar has to count pixels and not rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(false);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, &ComboxListView::slotVerticalBarValueChanged);
}

ComboxListView::~ComboxListView() {
    delete m_pScrollBar;
}

void ComboxListView::slotVerticalBarValueChanged(int) {
    viewport()->update();
}

bool ComboxListView::hasFlicked() {
    return m_bHasFlicked;
}

bool ComboxListView::isAutoFilck() {
    return m_bAutoFlick;
}

void ComboxListView::setAutoFlick(bool on) {
    m_bAutoFlick = on;
}

void ComboxListView::setStartPoint(QPoint p) {
    m_startPoint = p;
}

// The first point more than 5 pixels away starts the timer and copies the bar's value; later ones
// just move the target of the running timer. A finger that trembles by 5 pixels or less starts
// nothing, so its release can still be a tap.
void ComboxListView::setEndPoint(QPoint p) {
    m_endPoint = p;
    if (isFlickEnd() || m_timerId != 0)
        return;
    m_nScrollValue = m_pScrollBar->value();
    m_timerId = startTimer(33);
    m_bHasFlicked = true;
}

bool ComboxListView::isFlickEnd() {
    const int gap = m_startPoint.y() - m_endPoint.y();
    return gap >= -5 && gap <= 5;
}

void ComboxListView::stopFlick() {
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_bAutoFlick = false;
}

// A positive distance (finger moving down) lowers the bar's value, a negative one raises it, and
// both are cut at the ends of the range: at value 10 with minimum 0, a distance of 45 becomes 10
// and the bar goes to 0.
void ComboxListView::changeScrollBarValue(int distance) {
    if (distance > 0) {
        if (m_nScrollValue - m_pScrollBar->minimum() < distance)
            distance = m_nScrollValue - m_pScrollBar->minimum();
    } else if (-distance > m_pScrollBar->maximum() - m_nScrollValue) {
        distance = m_nScrollValue - m_pScrollBar->maximum();
    }
    m_pScrollBar->setValue(m_nScrollValue - distance);
    m_nScrollValue = m_pScrollBar->value();
}

QPoint ComboxListView::getDistance() {
    // Remembered because a new touch clears m_bAutoFlick, while onVidodEndEvent still has to know
    // whether the last step was momentum.
    m_bMomentumStep = m_bAutoFlick;
    return m_bAutoFlick ? getFlickDistance() : getDragDistance();
}

// Scrolls by half the gap but closes only a thirtieth of it, so the speed fades slowly: a gap of
// 90 scrolls 45 and shrinks to 87, a gap of 30 scrolls 15 and shrinks to 29.
QPoint ComboxListView::getFlickDistance() {
    const QPoint d = m_endPoint - m_startPoint;
    QPoint step(nearest(d.x() / 30.0), nearest(d.y() / 30.0));
    // The pending distance shrinks by at least one pixel per tick.
    if (step.y() >= -1 && step.y() <= 1)
        step.setY(d.y() < 0 ? -1 : 1);
    m_startPoint += step;
    return QPoint(nearest(d.x() * 0.5), nearest(d.y() * 0.5));
}

// Scrolls and closes the gap by the same half: a gap of 40 gives steps of 20, 10 and 5, and the 5
// pixels left count as the end in isFlickEnd.
QPoint ComboxListView::getDragDistance() {
    const QPoint d = m_endPoint - m_startPoint;
    int dy = d.y();
    if (m_pressedIndex.isValid()) {
        // The touched row never leaves the view while the finger holds it.
        const QRect r = visualRect(m_pressedIndex);
        // With the row's top at 20, a dy of -50 is cut to -21 and the list moves 10 pixels; the
        // next tick measures the row again at its new place.
        if (dy < 0) {
            if (dy + r.top() <= 0)
                dy = -r.top() - 1;
        } else if (dy + r.bottom() >= height()) {
            dy = height() - r.bottom();
        }
    }
    // A 1-pixel remainder would never converge under halving.
    if (dy == 1 || dy == -1)
        dy *= 2;
    const QPoint half(nearest(d.x() * 0.5), nearest(dy * 0.5));
    m_startPoint += half;
    return half;
}

void ComboxListView::flickTick() {
    if (!isFlickEnd()) {
        changeScrollBarValue(getDistance().y());
        return;
    }
    // At either end of the range the timer stops. Elsewhere it stops only after momentum: during a
    // drag it keeps running for the next update, and the touch is marked as a scroll.
    if (m_pScrollBar->value() == m_pScrollBar->maximum()) {
        stopFlick();
        scrollToBottom();
    } else if (m_pScrollBar->value() == m_pScrollBar->minimum()) {
        stopFlick();
        scrollToTop();
    } else if (m_bAutoFlick) {
        stopFlick();
    } else {
        m_bHasFlicked = true;
    }
}

void ComboxListView::timerEvent(QTimerEvent* e) {
    if (m_timerId != 0 && e->timerId() == m_timerId)
        flickTick();
    else
        QListView::timerEvent(e);
}

bool ComboxListView::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return onVidodEvent(static_cast<QTouchEvent*>(e));
    case QEvent::Gesture:
        return true;
    default:
        return QListView::viewportEvent(e);
    }
}

bool ComboxListView::onVidodEvent(QTouchEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
        return onVidodBeginEvent(e);
    case QEvent::TouchUpdate:
        return onVidodUpdateEvent(e);
    case QEvent::TouchEnd:
        return onVidodEndEvent(e);
    default:
        return false;
    }
}

bool ComboxListView::onVidodBeginEvent(QTouchEvent* e) {
    e->accept();
    if (e->touchPoints().isEmpty())
        return true;
    const QPoint p = roundedPos(e);
    setAutoFlick(false);
    // Putting both points under the finger empties the gap, which halts any momentum even though
    // the timer may still run.
    setStartPoint(p);
    setEndPoint(p);
    m_bVidodBegin = true;
    // A touch that lands on a list still moving counts as a flick, not as a tap.
    m_bHasFlicked = m_timerId != 0;
    const QModelIndex current = currentIndex();
    QMouseEvent press = leftMouse(QEvent::MouseButtonPress, p, viewport()->mapToGlobal(p));
    mousePressEvent(&press);
    m_pressedIndex = indexAt(p);
    // The touch may yet become a drag, so the row that was current before the press is restored.
    setCurrentIndex(current);
    return true;
}

bool ComboxListView::onVidodUpdateEvent(QTouchEvent* e) {
    if (m_bVidodBegin && !e->touchPoints().isEmpty()) {
        const QPoint p = roundedPos(e);
        setEndPoint(p);
        QMouseEvent move = leftMouse(QEvent::MouseMove, p, viewport()->mapToGlobal(p));
        mouseMoveEvent(&move);
    }
    return true;
}

bool ComboxListView::onVidodEndEvent(QTouchEvent* e) {
    if (!m_bVidodBegin)
        return true;
    m_bVidodBegin = false;
    if (e->touchPoints().isEmpty())
        return true;
    // The end point has to be stored before the gap is tested. A gap above 5 means the timer is
    // running by now, and setAutoFlick switches it from dragging to momentum.
    setEndPoint(roundedPos(e));
    if (isFlickEnd()) {
        const int v = m_pScrollBar->value();
        // A tap on a list whose momentum runs out against an end is a tap.
        if (m_bMomentumStep && (v == m_pScrollBar->maximum() || v == m_pScrollBar->minimum()))
            m_bHasFlicked = false;
        stopFlick();
    } else {
        setAutoFlick(true);
    }
    onTranslateVidodEndEventToMouse(e);
    return true;
}

void ComboxListView::onTranslateVidodEndEventToMouse(QTouchEvent* e) {
    const QPoint p = roundedPos(e);
    // A touch that scrolled selects nothing; if it is released above or below the view, its
    // momentum is dropped too.
    if (hasFlicked()) {
        if (p.y() < 0 || p.y() > height())
            stopFlick();
        return;
    }
    setCurrentIndex(indexAt(p));
    // Sent through the viewport instead of calling the handler, so event filters on the viewport
    // see the release as well.
    QMouseEvent release = leftMouse(QEvent::MouseButtonRelease, p, viewport()->mapToGlobal(p));
    QApplication::sendEvent(viewport(), &release);
}

// Touches delivered to the view itself, not to its viewport, become plain mouse events and leave
// the flick points alone.
bool ComboxListView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        QEvent::Type type = QEvent::MouseMove;
        if (e->type() == QEvent::TouchBegin) {
            m_bVidodBegin = true;
            type = QEvent::MouseButtonPress;
        } else if (e->type() == QEvent::TouchEnd) {
            m_bVidodBegin = false;
            type = QEvent::MouseButtonRelease;
        }
        if (t->touchPoints().isEmpty())
            return true;
        const QPointF f = t->touchPoints().first().pos();
        const QPoint p(int(f.x()), int(f.y()));
        QMouseEvent m = leftMouse(type, p, mapToGlobal(p));
        return QApplication::sendEvent(this, &m);
    }
    default:
        return QListView::event(e);
    }
}

bool ComboxListView::eventFilter(QObject* obj, QEvent* e) {
    // Ticks compute from m_nScrollValue and not from the bar, so a running timer would pull the
    // bar away from the user's hand.
    if (obj == m_pScrollBar && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::TouchBegin))
        stopFlick();
    return false;
}

// Left empty, as is the move handler, so that QListView's own selecting and dragging on press do
// not compete with the flick.
void ComboxListView::mousePressEvent(QMouseEvent*) {}

void ComboxListView::mouseMoveEvent(QMouseEvent*) {}

void ComboxListView::hideEvent(QHideEvent* e) {
    stopFlick();
    QListView::hideEvent(e);
}

void ComboxListView::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before QListView opens its own; a device takes one
        // active painter at a time.
        QPainter p(viewport());
        p.setPen(Qt::NoPen);
        p.fillRect(viewport()->rect(), QColor(51, 51, 51));
    }
    QListView::paintEvent(e);
}

// Qt calls this when the current row changes; doing nothing keeps the list where the finger left
// it. scrollToTop and scrollToBottom set the bar directly and still work.
void ComboxListView::scrollTo(const QModelIndex&, ScrollHint) {}
