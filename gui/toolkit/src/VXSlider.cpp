/*
 * Draws a slider from a named set of skin pixmaps and handles its dragging itself instead of
 * leaving it to QSlider. The style turns value and widget size into groove and handle rectangles,
 * and painting, hit testing and the tip all use these. The current handle pixmap doubles as the
 * state: a drag is on only while it is the pressed one. Touch events are sent back to the widget
 * as mouse events, following one finger by its id. On press and drag a signal asks the owner for
 * the tip text, after the handle rectangle has been stored.
 */
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXToolTip.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

using vxcompat::leftMouse;
using vxcompat::rounded;

// ---- VXSliderStyle ----

VXSliderStyle::VXSliderStyle(VXSLider* slider) : QProxyStyle(vxcompat::fusion()), m_pSlider(slider) {}

namespace {
// A slider whose minimum equals its maximum counts as range 1, so the divisions that place the
// handle never divide by zero.
int rangeOf(const QSlider* s) {
    const int r = s->maximum() - s->minimum();
    return r == 0 ? 1 : r;
}
int handleWidth(const VXSLider* s) {
    return s->handleRest() ? s->handleRest()->width() : 0;
}
int handleHeight(const VXSLider* s) {
    return s->handleRest() ? s->handleRest()->height() : 0;
}
// A square of side l centred on (cx, cy) as a rectangle of that size has its centre.
QRect square(int cx, int cy, int l) {
    // With cx 50 and l 10 the left edge is 50 - 9 / 2 = 46 and the right edge 55, and QRect gives
    // (46 + 55) / 2 = 50 as the centre again.
    return QRect(cx - (l - 1) / 2, cy - (l - 1) / 2, l, l);
}
} // namespace

// The groove stops half a handle short of each side, so the handle's centre can run its whole
// length while the handle stays inside the widget. At width 400 with a handle 40 wide it starts at
// 20 and is 360 wide.
QRect VXSliderStyle::getHorizontalGroove(const QWidget* widget) const {
    const int hw = handleWidth(m_pSlider);
    const int gc = m_pSlider->getGrooveCenter() ? m_pSlider->getGrooveCenter()->height() : 0;
    return QRect(hw / 2, widget->height() / 2 - gc / 2, widget->width() - hw, gc);
}

QRect VXSliderStyle::getVerticalGroove(const QWidget* widget) const {
    const int hh = handleHeight(m_pSlider);
    const int gw = m_pSlider->getGrooveCenter() ? m_pSlider->getGrooveCenter()->width() : 0;
    return QRect(widget->width() / 2 - gw / 2, hh / 2, gw, widget->height() - hh);
}

// Places the centre in proportion to the value. At width 400, handle 40, range 0 to 100 and value
// 25 the centre is 25 * 360 / 100 + 20 = 110. Halving first makes l even, so a 41 pixel handle is
// treated as 40.
QRect VXSliderStyle::getHorizontalHandle(const QWidget* widget) const {
    const int half = handleWidth(m_pSlider) / 2;
    const int l = 2 * half;
    const double pos = static_cast<double>(m_pSlider->value() - m_pSlider->minimum()) * (widget->width() - l) /
                           rangeOf(m_pSlider) +
                       half;
    return square(static_cast<int>(pos), widget->height() / 2, l);
}

QRect VXSliderStyle::getVerticalHandle(const QWidget* widget) const {
    const int half = handleWidth(m_pSlider) / 2;
    const int l = 2 * half;
    // Measured up from the bottom, so the minimum lies at the lower end: with height 400 and the
    // numbers used for the horizontal handle the centre is 400 - 110 = 290.
    const double pos = widget->height() - (static_cast<double>(m_pSlider->value() - m_pSlider->minimum()) *
                                               (widget->height() - l) / rangeOf(m_pSlider) +
                                           half);
    return square(widget->width() / 2, static_cast<int>(pos), l);
}

QRect VXSliderStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const {
    // The skin geometry holds only for the slider this style was made for; other widgets and other
    // parts get the proxied style's answer.
    if (control == CC_Slider && widget == m_pSlider) {
        const bool vertical = m_pSlider->orientation() == Qt::Vertical;
        if (sub == SC_SliderGroove)
            return vertical ? getVerticalGroove(widget) : getHorizontalGroove(widget);
        if (sub == SC_SliderHandle)
            return vertical ? getVerticalHandle(widget) : getHorizontalHandle(widget);
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void VXSliderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
    if (control != CC_Slider)
        return;
    const QRect groove = subControlRect(control, option, SC_SliderGroove, widget);
    const QRect handle = subControlRect(control, option, SC_SliderHandle, widget);
    painter->save();
    // A centre pixmap without size makes the groove rectangle invalid, and then the handle and the
    // ticks are left out as well.
    if ((option->subControls & SC_SliderGroove) && groove.isValid() && handle.isValid()) {
        if (m_pSlider->orientation() == Qt::Vertical)
            drawVerticalSlider(painter, groove, handle);
        else
            drawHorizantalSlider(painter, groove, handle);
        drawTick(painter);
    }
    painter->restore();
}

void VXSliderStyle::drawHorizantalSlider(QPainter* painter, QRect G, QRect K) const {
    const QPixmap* start = m_pSlider->getGrooveLeft();
    const QPixmap* centre = m_pSlider->getGrooveCenter();
    const QPixmap* end = m_pSlider->getGrooveRight();
    const int go = m_pSlider->grooveOffset();
    if (start && end && centre) {
        // The offset pushes both end pieces outwards, beyond the groove. With a groove from 20 to
        // 379, offset 4 and ends 10 wide, the left one starts at 16, the right one at 373, and the
        // centre fills 26 to 372.
        const int startX = G.left() - go;
        const int endX = G.right() + go - end->width();
        painter->drawPixmap(startX, G.top(), *start);
        painter->drawPixmap(QRect(endX, G.top(), end->width(), G.height()), *end);
        painter->drawPixmap(QRect(startX + start->width(), G.top(), endX - (startX + start->width()), centre->height()),
                            *centre);
    }
    // Drawn after the groove so that the handle covers it, and scaled to the rectangle K.
    if (const QPixmap* h = m_pSlider->getHandleStatus())
        painter->drawPixmap(K, *h);
}

void VXSliderStyle::drawVerticalSlider(QPainter* painter, QRect G, QRect K) const {
    const QPixmap* start = m_pSlider->getGrooveLeft();
    const QPixmap* centre = m_pSlider->getGrooveCenter();
    const QPixmap* end = m_pSlider->getGrooveRight();
    const int go = m_pSlider->grooveOffset();
    if (start && end && centre) {
        const int startY = G.top() - go;
        const int endY = G.bottom() + go - end->height();
        painter->drawPixmap(G.left(), startY, *start);
        painter->drawPixmap(QRect(G.left(), endY, G.width(), end->height()), *end);
        painter->drawPixmap(QRect(G.left(), startY + start->height(), centre->width(), endY - (startY + start->height())),
                            *centre);
    }
    if (const QPixmap* h = m_pSlider->getHandleStatus())
        painter->drawPixmap(K, *h);
}

void VXSliderStyle::drawTick(QPainter* painter) const {
    QColor colour;
    if (m_pSlider->orientation() == Qt::Vertical)
        colour = QColor(160, 160, 160);
    else
        colour = m_pSlider->isEnabled() ? QColor(220, 220, 220) : QColor(128, 128, 128);
    // The rectangles are already in widget coordinates, worked out when setTick was called.
    for (const QRect& r : m_pSlider->getRectList())
        painter->fillRect(r, colour);
}

int VXSliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// ---- VXSLider ----

VXSLider::VXSLider(QString skin, QWidget* parent) : QSlider(parent) {
    Initialization(skin);
}

VXSLider::~VXSLider() {
    delete m_pTip;
    // The slider owns these six pixmaps. m_pHandle is not in the list because it only points at
    // one of the three handle pixmaps.
    for (QPixmap* p : {m_pGrooveCenter, m_pGrooveLeft, m_pGrooveRight, m_pHandleRest, m_pHandlePressed,
                       m_pHandleDisabled})
        delete p;
    delete m_pSliderStyle;
}

void VXSLider::Initialization(const QString& skin) {
    m_pSliderStyle = new VXSliderStyle(this);
    setStyle(m_pSliderStyle);
    // Parts are found by position: folder, then handle at rest, pressed and disabled, then groove
    // left, centre and right. Empty parts have to be kept, or the ones after a gap would move up.
    m_skinList = skin.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (!m_skinList.isEmpty()) {
        const QString folder = m_skinList.value(0);
        // A picture that does not load still gives a pixmap object, with size 0, so a pointer that
        // is not null does not prove there is something to draw.
        auto load = [&](int i) { return new QPixmap(QStringLiteral(":/%1/%2").arg(folder, m_skinList.value(i))); };
        m_pHandleRest = load(1);
        m_pHandlePressed = load(2);
        m_pHandleDisabled = load(3);
        m_pGrooveLeft = load(4);
        m_pGrooveCenter = load(5);
        m_pGrooveRight = load(6);
    }
    // Has to follow the loading, since it borrows one of the pixmaps.
    m_pHandle = isEnabled() ? m_pHandleRest : m_pHandleDisabled;
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    setMouseTracking(false);
}

// Asks the slider's own style object directly. Passing this matters: the style uses the skin
// geometry only for its own slider.
QRect VXSLider::handleRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return m_pSliderStyle->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

QRect VXSLider::grooveRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return m_pSliderStyle->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
}

int VXSLider::lengthAlong() const {
    return orientation() == Qt::Horizontal ? width() : height();
}

// Adds a tick where the handle's centre would be for the value. The rectangle is fixed at the time
// of the call, so set size, range, tick position and tick offset first; a later change does not
// move it. With length 400, a 40 pixel handle and range 0 to 100, value 50 gives 50 * 360 / 100 +
// 20 = 200, and a tick 2 wide starts at 199.
void VXSLider::setTick(int value, int w, int h) {
    const QRect G = grooveRect();
    const int half = (m_pHandleRest ? m_pHandleRest->height() : 0) / 2;
    const int l = 2 * half;
    const int p = static_cast<int>(static_cast<double>(value - minimum()) * (lengthAlong() - l) / rangeOf(this) + half);
    QRect r(0, 0, w, h);
    if (orientation() == Qt::Horizontal) {
        if (tickPosition() == QSlider::TicksAbove)
            r = QRect(p - w / 2, G.top() - m_nTickOffset - h, w, h);
        else if (tickPosition() == QSlider::TicksBelow)
            r = QRect(p - w / 2, G.bottom() + m_nTickOffset, w, h);
    } else {
        // p counts from the minimum, which lies at the bottom, while y counts from the top.
        const int y = height() - p;
        if (tickPosition() == QSlider::TicksLeft)
            r = QRect(G.left() - m_nTickOffset - w, y - h / 2, w, h);
        else if (tickPosition() == QSlider::TicksRight)
            r = QRect(G.right() + m_nTickOffset, y - h / 2, w, h);
    }
    m_tickRects.append(r);
}

void VXSLider::setLongText(QString text) {
    m_strLongText = text;
}

void VXSLider::placeTip(const QRect& K) {
    if (!m_pTip)
        return;
    // Centres the tip above the handle, in screen coordinates. A handle from 90 to 129 has its
    // middle at 129 - 20 = 109, so a tip 60 wide starts at 79.
    m_pTip->move(mapToGlobal(QPoint(K.right() - K.width() / 2 - m_pTip->width() / 2, K.top() - m_pTip->height())));
}

void VXSLider::ShowTip(QRect handle, QString text) {
    if (m_pTip) {
        // The text goes in before the tip is placed, because placeTip reads the tip's width and
        // height.
        m_pTip->setText(text);
        placeTip(handle);
        m_pTip->show();
    } else {
        // The tip is made on first use and kept until the slider is destroyed. The long text is
        // passed only here, so a later setLongText does not reach a tip that already exists.
        m_pTip = VXToolTip::showTextForSlider(handle, m_strLongText, this,
                                              VXToolTip::TIP_SLIDER | VXToolTip::TIP_ARROW_BOTTOM);
        m_pTip->setText(text);
        m_pTip->show();
    }
    repaint();
}

// Meant for use in answer to signalDrawTip: press and move both store m_handleRect before they
// emit it.
void VXSLider::DrawTipText(const QString& text) {
    ShowTip(m_handleRect, text);
}

// Swapping the pixmap also ends a drag, since mouseMoveEvent goes on only while the pressed one is
// set. QWidget::setEnabled is not virtual, so a call through a QWidget pointer skips this swap.
void VXSLider::setEnabled(bool on) {
    if (on) {
        m_pHandle = m_pHandleRest;
    } else {
        m_pHandle = m_pHandleDisabled;
        if (m_pTip)
            m_pTip->hide();
        repaint();
    }
    QSlider::setEnabled(on);
}

void VXSLider::setDisabled(bool off) {
    setEnabled(!off);
}

void VXSLider::setValue(int value) {
    QSlider::setValue(value);
    // The base has taken the value by now, so handleRect() gives the new place for the tip.
    if (m_pTip)
        placeTip(handleRect());
}

void VXSLider::setReponse(bool respond) {
    // A slider its owner disabled stays so.
    if (!isEnabled() && m_bResponse)
        return;
    if (respond) {
        setEnabled(true);
    } else {
        setEnabled(false);
        // setEnabled(false) has just chosen the disabled pixmap. Putting the rest one back lets
        // the slider look usual while it takes no input.
        m_pHandle = m_pHandleRest;
        repaint();
    }
    // Tells the two kinds of disabling apart: disabled with this flag false was done here, and a
    // later call with true may undo it.
    m_bResponse = respond;
}

// Ends a drag and hides the tip without emitting the release signals.
void VXSLider::mouseReleaseHelp() {
    if (m_pTip)
        m_pTip->hide();
    if (isEnabled()) {
        m_pHandle = m_pHandleRest;
        repaint();
    }
}

// Leaves point untouched when no finger has the id.
bool VXSLider::findVidodPointByID(const QList<QTouchEvent::TouchPoint>& list, int id, QTouchEvent::TouchPoint& point) {
    for (const auto& p : list) {
        if (p.id() == id) {
            point = p;
            return true;
        }
    }
    return false;
}

void VXSLider::mousePressEvent(QMouseEvent* e) {
    const QRect K = handleRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int centre = horizontal ? (K.left() + K.right()) / 2 : (K.top() + K.bottom()) / 2;
    // Keeps the distance from the handle's centre to the pointer, so the handle does not jump to
    // the pointer when the drag begins.
    m_nPressOffset = (horizontal ? e->pos().x() : e->pos().y()) - centre;
    QRect hit = K.width() >= 54 ? K.adjusted(4, 6, -4, -4) : K.adjusted(7, 5, -5, -4);
    if (m_bVidodPress) {
        // A finger is larger than a pointer: the hit area grows again, most of all downwards.
        const bool large = m_pHandleRest && m_pHandleRest->width() >= 54;
        // Both adjustments together leave a large handle's rectangle changed by (0, 5, 1, 4) and a
        // small one's by (0, 2, 1, 4).
        hit = large ? hit.adjusted(-4, -1, 5, 8) : hit.adjusted(-7, -3, 6, 8);
        // Holds for one press only, so the next mouse press gets the tighter area again.
        m_bVidodPress = false;
    }
    // A press beside the handle ends here without reaching QSlider, so it neither pages nor jumps.
    if (e->button() != Qt::LeftButton || !hit.contains(e->pos()))
        return;
    m_pHandle = m_pHandlePressed;
    m_handleRect = K;
    emit signalDrawTip(this);
    repaint();
    // The base handler is not called, so QSlider's own signal has to be emitted here.
    emit sliderPressed();
    emit signalMousePressed();
}

void VXSLider::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pHandle || m_pHandle != m_pHandlePressed)
        return;
    if (isEnabled()) {
        double v;
        if (orientation() == Qt::Horizontal) {
            const int half = (m_pHandleRest ? m_pHandleRest->width() : 0) / 2;
            const int l = 2 * half;
            const int span = width() - l;
            // The reverse of the handle's placing. At width 400, handle 40, range 0 to 100 and
            // press offset 5, x 205 gives 100 * (205 - 20 - 5) / 360 = 50. Results beyond the ends
            // are bounded by QSlider::setValue.
            v = minimum() + static_cast<double>(rangeOf(this)) * (e->pos().x() - half - m_nPressOffset) /
                                (span == 0 ? 1 : span);
        } else {
            const int half = (m_pHandleRest ? m_pHandleRest->height() : 0) / 2;
            const int l = 2 * half;
            const int span = height() - l;
            v = minimum() + static_cast<double>(rangeOf(this)) * (m_nPressOffset + height() - e->pos().y() - half) /
                                (span == 0 ? 1 : span);
        }
        const int value = static_cast<int>(v);
        if (value != sliderPosition())
            setValue(value);
    }
    // Read after setValue, so that the tip drawn in answer to the signal sits over the handle's
    // new place.
    m_handleRect = handleRect();
    emit signalDrawTip(this);
}

void VXSLider::mouseReleaseEvent(QMouseEvent*) {
    if (m_pTip)
        m_pTip->hide();
    if (isEnabled()) {
        m_pHandle = m_pHandleRest;
        repaint();
    }
    emit sliderReleased();
    emit signalMouseRelease();
}

// Left empty so that the wheel does not change the value.
void VXSLider::wheelEvent(QWheelEvent*) {}

bool VXSLider::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Keys belong to the parent.
        return false;
    case QEvent::TouchBegin: {
        auto* t = static_cast<QTouchEvent*>(e);
        m_vidodPoints = t->touchPoints();
        if (m_vidodPoints.isEmpty())
            return QSlider::event(e);
        const auto& tp = m_vidodPoints.first();
        // Later updates are matched to this id, so a second finger cannot take over the drag.
        m_nVidodId = tp.id();
        // Set before the event is sent, because mousePressEvent reads it to widen the hit area.
        m_bVidodPress = true;
        QMouseEvent m = leftMouse(QEvent::MouseButtonPress, rounded(tp.pos()), rounded(tp.screenPos()));
        const bool r = QApplication::sendEvent(this, &m);
        e->accept();
        return r;
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        m_vidodPoints = t->touchPoints();
        QTouchEvent::TouchPoint tp;
        if (!findVidodPointByID(m_vidodPoints, m_nVidodId, tp))
            return QSlider::event(e);
        // While other fingers stay down, lifting this one arrives as an update with the released
        // state, not as TouchEnd.
        const bool release = e->type() == QEvent::TouchEnd || tp.state() == Qt::TouchPointReleased;
        QMouseEvent m = leftMouse(release ? QEvent::MouseButtonRelease : QEvent::MouseMove, rounded(tp.pos()),
                                  rounded(tp.screenPos()));
        const bool r = QApplication::sendEvent(this, &m);
        e->accept();
        return r;
    }
    default:
        return QSlider::event(e);
    }
}
