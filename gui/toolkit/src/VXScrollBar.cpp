/*
 * Paints a scroll bar wholly from resource pixmaps and lets touch work it like a mouse. A style
 * sheet fixes the thickness and shrinks the arrow buttons to nothing, and the style then reports
 * where the handle lies. Press and release set a flag and repaint, and the paint methods choose
 * the pressed or rest pixmaps by that flag. Touch events become left-button mouse events handed to
 * the same handlers, so both inputs share one path.
 */
#include <vxtoolkit/VXScrollBar.h>

#include <vxtoolkit/VXCompat.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionSlider>

using vxcompat::leftMouse;

VXScrollBar::VXScrollBar(QWidget* parent) : QScrollBar(parent), m_pStyle(vxcompat::fusion()) {
    setStyle(m_pStyle);
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    // The 32 pixel thickness is the same 32 that the paint methods use for the middle of the
    // handle, so change them together. The 42 pixel minimum stops a long range from shrinking the
    // handle further.
    setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { margin: 0px 0px 0px 0px;  border: 0px; width: 32px;}QScrollBar::up-arrow:vertical "
        "{height: 0px}QScrollBar::down-arrow:vertical{height: 0px}QScrollBar::add-line:vertical {height: "
        "0px}QScrollBar::sub-line:vertical {height: 0px}QScrollBar::handle:vertical {min-height: "
        "42px}QScrollBar:horizontal { margin: 0px 0px 0px 0px;  border: 0px; height: "
        "32px;}QScrollBar::up-arrow:horizontal {width: 0px}QScrollBar::down-arrow:horizontal{width: "
        "0px}QScrollBar::add-line:horizontal {width: 0px}QScrollBar::sub-line:horizontal {width: "
        "0px}QScrollBar::handle:horizontal {min-width: 42px}"));
}

VXScrollBar::~VXScrollBar() {
    // The widget lets go of the style before it is deleted. QWidget::setStyle takes no ownership,
    // so the delete has to be done here.
    setStyle(nullptr);
    delete m_pStyle;
}

// Asks style(), which takes the style sheet into account, so the result respects the minimum
// handle length and the zero-sized buttons.
QRect VXScrollBar::handleRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
}

void VXScrollBar::mousePressEvent(QMouseEvent* e) {
    // The flag has to change before repaint(), which paints at once and reads it. The base class
    // does the scrolling afterwards.
    m_bPressed = true;
    repaint();
    QScrollBar::mousePressEvent(e);
}

void VXScrollBar::mouseReleaseEvent(QMouseEvent* e) {
    m_bPressed = false;
    repaint();
    QScrollBar::mouseReleaseEvent(e);
}

void VXScrollBar::mouseMoveEvent(QMouseEvent* e) {
    QScrollBar::mouseMoveEvent(e);
}

void VXScrollBar::resizeEvent(QResizeEvent* e) {
    QScrollBar::resizeEvent(e);
}

void VXScrollBar::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        // An ignored key event goes on to the parent widget, which can then handle the release of
        // the page keys.
        e->ignore();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

bool VXScrollBar::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (!t->touchPoints().isEmpty()) {
            // Only the first touch point counts, so further fingers do not move the bar.
            const auto& tp = t->touchPoints().first();
            if (e->type() == QEvent::TouchBegin) {
                QMouseEvent m = leftMouse(QEvent::MouseButtonPress, vxcompat::truncated(tp.pos()),
                                          vxcompat::truncated(tp.screenPos()));
                mousePressEvent(&m);
            } else if (e->type() == QEvent::TouchUpdate) {
                QMouseEvent m = leftMouse(QEvent::MouseMove, vxcompat::truncated(tp.pos()),
                                          vxcompat::truncated(tp.screenPos()));
                mouseMoveEvent(&m);
            } else {
                QMouseEvent m = leftMouse(QEvent::MouseButtonRelease, vxcompat::rounded(tp.pos()),
                                          vxcompat::rounded(tp.screenPos()));
                mouseReleaseEvent(&m);
            }
        }
        // Accepting TouchBegin is what makes Qt keep sending the rest of the touch sequence to
        // this widget.
        e->accept();
        return true;
    }
    case QEvent::ContextMenu:
        // Stopping here keeps QScrollBar from opening its own context menu.
        e->accept();
        return true;
    default:
        return QScrollBar::event(e);
    }
}

void VXScrollBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect handle = handleRect();
    if (orientation() == Qt::Vertical)
        paintVertical(&painter, handle);
    else
        paintHorizontal(&painter, handle);
}

namespace {
QPixmap bar(const QString& name) {
    return QPixmap(QStringLiteral(":/Scrollbar/") + name);
}
} // namespace

void VXScrollBar::paintHorizontal(QPainter* painter, QRect& h) {
    painter->drawPixmap(QRect(0, 0, width(), height()), bar(QStringLiteral("Scbar_base_h")));
    // The word becomes part of the resource name: a pressed bar loads
    // ":/Scrollbar/Scbar_handle_h_pressed_left" for its left end.
    const QString look = m_bPressed ? QStringLiteral("pressed") : QStringLiteral("rest");
    const QPixmap start = bar("Scbar_handle_h_" + look + "_left");
    const QPixmap fill = bar("Scbar_handle_h_" + look + "_center_interval");
    const QPixmap end = bar("Scbar_handle_h_" + look + "_right");
    const QPixmap grip = bar("Scbar_handle_h_" + look + "_center");
    painter->drawPixmap(h.left(), 0, start);
    // The middle is stretched between the ends. For a handle from 10 to 109 with ends 10 wide it
    // starts at 20 and is 109 - 10 - 10 - 10 + 1 = 80 wide, up to column 99. The right end also
    // starts at 99, so it is drawn afterwards to lie on top.
    painter->drawPixmap(QRect(h.left() + start.width(), 0, h.right() - h.left() - end.width() - start.width() + 1, 32),
                        fill);
    painter->drawPixmap(h.right() - end.width(), 0, end);
    QRect g = grip.rect();
    // The grip keeps its own size and goes on last, over the stretched middle.
    g.moveCenter(h.center());
    painter->drawPixmap(g.topLeft(), grip);
}

void VXScrollBar::paintVertical(QPainter* painter, QRect& h) {
    painter->drawPixmap(QRect(0, 0, width(), height()), bar(QStringLiteral("Scbar_base_v")));
    const QString look = m_bPressed ? QStringLiteral("pressed") : QStringLiteral("rest");
    const QPixmap start = bar("Scbar_handle_v_" + look + "_upper");
    const QPixmap fill = bar("Scbar_handle_v_" + look + "_center_interval");
    const QPixmap end = bar("Scbar_handle_v_" + look + "_bottom");
    const QPixmap grip = bar("Scbar_handle_v_" + look + "_center");
    painter->drawPixmap(0, h.top(), start);
    // Same sums as in paintHorizontal, taken along y, with the lower end again drawn over the row
    // it shares with the middle.
    painter->drawPixmap(QRect(0, h.top() + start.height(), 32, h.bottom() - h.top() - end.height() - start.height() + 1),
                        fill);
    painter->drawPixmap(0, h.bottom() - end.height(), end);
    QRect g = grip.rect();
    g.moveCenter(h.center());
    painter->drawPixmap(g.topLeft(), grip);
}
