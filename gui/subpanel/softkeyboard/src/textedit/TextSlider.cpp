/*
 * A 60 by 60 push button that reports presses, drags and releases through signals. event() turns
 * the first point of a touch event into a left-button mouse event and sends it back to the widget,
 * so the mouse handlers serve touch and mouse alike. setImages() has to come before the first
 * press, because the press and release handlers swap between the two stored images.
 */
#include <softkeyboard/TextSlider.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QMouseEvent>

TextSlider::TextSlider(QWidget* parent) : QPushButton(parent) {
    setFixedSize(60, 60);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TextSlider::setImages(const QString& rest, const QString& pressed) {
    m_rest = rest;
    m_pressed = pressed;
    setBackground(m_rest);
}

void TextSlider::setBackground(const QString& path) {
    setStyleSheet(QStringLiteral("background-color: transparent; background-image: url(") + path +
                  QStringLiteral(");background-position: center; background-repeat: no;"));
}

bool TextSlider::event(QEvent* e) {
    if (!vxcompat::isVidod(e))
        return QPushButton::event(e);
    auto* t = static_cast<QTouchEvent*>(e);
    m_touchPoints = t->touchPoints();
    if (m_touchPoints.isEmpty())
        return true;
    const QTouchEvent::TouchPoint& tp = m_touchPoints.first();
    const QEvent::Type type = e->type() == vxcompat::kVidodBegin    ? QEvent::MouseButtonPress
                              : e->type() == vxcompat::kVidodUpdate ? QEvent::MouseMove
                                                                    : QEvent::MouseButtonRelease;
    QMouseEvent m(type, vxcompat::rounded(tp.pos()), vxcompat::rounded(tp.screenPos()), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(this, &m);
    e->accept();
    return true;
}

void TextSlider::mousePressEvent(QMouseEvent*) {
    setBackground(m_pressed);
    emit mousePressed();
}

void TextSlider::mouseReleaseEvent(QMouseEvent*) {
    setBackground(m_rest);
    emit mouseReleased();
}

void TextSlider::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = mapToParent(e->pos());
    // The point is in the parent's coordinates, raised by the button's height: a move at parent y
    // 200 is reported as 140.
    emit draged(p.x(), p.y() - height());
}
