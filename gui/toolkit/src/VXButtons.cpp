/*
 * Push buttons, a check box and a radio button that work by touch as well as by mouse, because
 * touches are turned into left-button mouse events. The push button base follows one finger by its
 * id, calls its own mouse handlers directly and reports a release with a flag telling whether the
 * pointer had left the button. Its skinned subclass paints left, centre and right images per state
 * and adds an id to the signals. The check box and radio button share a helper that sends the
 * mouse event back to the widget, and both take their look from style sheets in the resources.
 */
#include <vxtoolkit/VXButtons.h>

#include <vxtoolkit/VXCompat.h>
#include <vxtoolkit/VXLog.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>

using vxcompat::leftMouse;
using vxcompat::rounded;

// ---- VidodEventButton ----

VidodEventButton::VidodEventButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    connect(this, &QAbstractButton::released, this, &VidodEventButton::slotEmitReleased);
}

bool VidodEventButton::event(QEvent* e) {
    if (!vxcompat::isVidod(e))
        return QPushButton::event(e);
    auto* v = static_cast<QVidodEvent*>(e);
    // A disabled button still accepts the touch and drops it, so the touch does not travel on to
    // the parent widget.
    if (isEnabled()) {
        if (e->type() == vxcompat::kVidodBegin)
            vidodBeginEvent(v);
        else if (e->type() == vxcompat::kVidodUpdate)
            vidodUpdateEvent(v);
        else
            vidodEndEvent(v);
    }
    e->accept();
    return true;
}

// Within m_vidodRect a position off the button is pulled back to its edge, so a finger that slides
// slightly out still counts as on it. Outside that rectangle, or when it is null, the position is
// returned unchanged. On a 100 by 40 button, (105, -3) inside the rectangle becomes (99, 1): the
// top limit is row 1, not 0.
QPoint VidodEventButton::clampToButton(const QPoint& pos) const {
    if (m_vidodRect.isNull() || !m_vidodRect.contains(pos))
        return pos;
    QPoint p = pos;
    if (p.x() < 0)
        p.setX(0);
    else if (p.x() >= width())
        p.setX(width() - 1);
    if (p.y() <= 0)
        p.setY(1);
    else if (p.y() >= height())
        p.setY(height() - 1);
    return p;
}

bool VidodEventButton::vidodBeginEvent(QVidodEvent* e) {
    if (e->touchPoints().isEmpty())
        return true;
    const auto& tp = e->touchPoints().first();
    emit signalPressedPoint(vxcompat::truncated(tp.startScreenPos()));
    if (m_bVidodPressed)
        return true;
    m_bVidodPressed = true;
    m_vidodId = tp.id();
    m_lastPos = rounded(tp.pos());
    QMouseEvent m = leftMouse(QEvent::MouseButtonPress, m_lastPos, rounded(tp.screenPos()));
    mousePressEvent(&m);
    return true;
}

bool VidodEventButton::vidodUpdateEvent(QVidodEvent* e) {
    if (!m_bVidodPressed)
        return true;
    for (const auto& tp : e->touchPoints()) {
        if (tp.id() != m_vidodId)
            continue;
        if (tp.state() == Qt::TouchPointReleased) {
            // The press is cleared before the release handler runs, because slots triggered by it
            // must find the touch finished. The release uses the last stored position, which is
            // not clamped.
            m_bVidodPressed = false;
            m_vidodId = -1;
            QMouseEvent m = leftMouse(QEvent::MouseButtonRelease, m_lastPos, mapToGlobal(m_lastPos));
            mouseReleaseEvent(&m);
            return true;
        }
        m_lastPos = rounded(tp.pos());
        const QPoint pos = clampToButton(m_lastPos);
        // The global position moves by the same amount as the clamped one: a raw x of 105 clamped
        // to 99 shifts it by -6.
        const QPoint global = rounded(tp.screenPos()) + (pos - m_lastPos);
        QMouseEvent m = leftMouse(QEvent::MouseMove, pos, global);
        mouseMoveEvent(&m);
    }
    return true;
}

bool VidodEventButton::vidodEndEvent(QVidodEvent* e) {
    if (!m_bVidodPressed)
        return true;
    m_bVidodPressed = false;
    m_vidodId = -1;
    if (e->touchPoints().isEmpty())
        return true;
    const auto& tp = e->touchPoints().first();
    const QPoint raw = rounded(tp.pos());
    const QPoint pos = clampToButton(raw);
    const QPoint global = rounded(tp.screenPos()) + (pos - raw);
    QMouseEvent m = leftMouse(QEvent::MouseButtonRelease, pos, global);
    mouseReleaseEvent(&m);
    return true;
}

void VidodEventButton::mouseMoveEvent(QMouseEvent* e) {
    if (!isDown()) {
        e->ignore();
        return;
    }
    if (!rect().contains(e->pos())) {
        // QPushButton's move handler emits released() as soon as the pointer leaves the button,
        // which runs slotEmitReleased inside this call, so the flag is raised just around it.
        // Afterwards isDown() is false: later moves are ignored above, and sliding back in does
        // not press the button again.
        m_bIsReleasedOutside = true;
        QPushButton::mouseMoveEvent(e);
        m_bIsReleasedOutside = false;
        return;
    }
    QPushButton::mouseMoveEvent(e);
}

void VidodEventButton::slotEmitReleased() {
    if (m_bIsReleasedOutside)
        vxlog::userOperate("TEB slotEmitReleased", 239, QStringLiteral("Outside!"));
    emit signalReleased(m_bIsReleasedOutside);
}

// ---- VXPushbutton ----

VXPushbutton::VXPushbutton(QWidget* parent) : VidodEventButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

VXPushbutton::VXPushbutton(QString skin, QWidget* parent) : VidodEventButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setBackgroudImage(skin);
    connect(this, &QAbstractButton::pressed, this, &VXPushbutton::slotPressed);
    // signalReleased is overloaded; the cast picks the one-argument form, and slotReleased answers
    // with the form that also carries m_id.
    connect(this, static_cast<void (VidodEventButton::*)(bool)>(&VidodEventButton::signalReleased), this,
            &VXPushbutton::slotReleased);
}

VXPushbutton::~VXPushbutton() {
    delete m_pImage;
    delete m_pMovableImage;
}

void VXPushbutton::setBackgroudImage(QString skin) {
    m_bSpecified = true;
    // Entry 0 is the resource folder, then each state follows as left, centre, right. Empty parts
    // are kept so that a blank name does not shift those behind it: "dir:a::c" leaves the centre
    // empty and c at index 3.
    m_imageNames = skin.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    m_buttonState = BUTTON_STATE_REST;
    repaint();
}

// Has no effect until a skin is set, since an unskinned button is painted by QPushButton.
void VXPushbutton::changeButtonState(_enumButtonState state) {
    if (!m_bSpecified)
        return;
    m_buttonState = state;
    repaint();
}

// The button owns the image: the previous one is freed here, the last one in the destructor.
void VXPushbutton::setImage(QString path) {
    delete m_pImage;
    m_pImage = new QImage(path);
    // A state change paints at once; an icon set after it would otherwise wait for some later paint.
    update();
}

void VXPushbutton::setMovableImage(QString path) {
    delete m_pMovableImage;
    m_pMovableImage = new QImage(path);
    update();
}

// Stores the position without requesting a paint; the image moves when the next paint reads it.
void VXPushbutton::setMovableImagePosition(int x, int y) {
    m_movableImageX = x;
    m_movableImageY = y;
}

void VXPushbutton::slotPressed() {
    emit pressed(m_id);
}

void VXPushbutton::slotReleased(bool bIsReleasedOutside) {
    emit signalReleased(bIsReleasedOutside, m_id);
}

void VXPushbutton::paintEvent(QPaintEvent* e) {
    if (!m_bSpecified) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter painter(this);
    const QString folder = m_imageNames.value(0);
    if (!folder.isEmpty()) {
        // A name missing from the skin or empty loads nothing and draws nothing.
        auto slice = [&](int index) {
            const QString name = m_imageNames.value(index);
            return name.isEmpty() ? QPixmap() : QPixmap(QStringLiteral(":/%1/%2").arg(folder, name));
        };
        // State value 0 uses entries 1 to 3, value 1 uses entries 4 to 6, and so on.
        const int first = 3 * static_cast<int>(m_buttonState) + 1;
        const QPixmap left = slice(first);
        const QPixmap centre = slice(first + 1);
        const QPixmap right = slice(first + 2);
        if (!left.isNull())
            painter.drawPixmap(0, 0, left);
        // The centre is stretched over what the ends leave: two ends 10 wide on a 100-pixel button
        // leave 80. A missing end has width 0, so the centre then reaches that edge.
        if (!centre.isNull())
            painter.drawPixmap(QRect(left.width(), 0, width() - left.width() - right.width(), height()), centre);
        if (!right.isNull())
            painter.drawPixmap(width() - right.width(), 0, right);
    }
    if (m_pImage && !m_pImage->isNull()) {
        QRect r = m_pImage->rect();
        // A 20-pixel icon on a 100-pixel button gets the centre 49, which puts it at 40 to 59.
        r.moveCenter(QPoint((width() - 1) / 2, (height() - 1) / 2));
        painter.drawImage(r.topLeft(), *m_pImage);
    }
    if (m_pMovableImage && !m_pMovableImage->isNull())
        painter.drawImage(QPoint(m_movableImageX, m_movableImageY), *m_pMovableImage);
    painter.drawText(QRect(m_textMargin, 0, width() - 2 * m_textMargin, height()),
                     static_cast<int>(m_textAlignment), text());
}

// ---- VXCheckbox ----

namespace {
bool readResourceText(const QString& path, QString* out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = QString::fromUtf8(f.readAll());
    return true;
}

// Touch begin, update and end as the left button's press, move and release, sent at once.
bool sendTouchAsMouse(QWidget* w, QEvent* e) {
    auto* v = static_cast<QTouchEvent*>(e);
    if (v->touchPoints().isEmpty())
        return false;
    const auto& tp = v->touchPoints().first();
    const QEvent::Type type = e->type() == vxcompat::kVidodBegin    ? QEvent::MouseButtonPress
                              : e->type() == vxcompat::kVidodUpdate ? QEvent::MouseMove
                                                                    : QEvent::MouseButtonRelease;
    QMouseEvent m = leftMouse(type, rounded(tp.pos()), rounded(tp.screenPos()));
    // The mouse event comes back through the widget's event(), where it is no longer a touch and
    // goes to the Qt base class. Sending is synchronous, so the event can live on the stack.
    const bool result = QApplication::sendEvent(w, &m);
    e->accept();
    return result;
}
} // namespace

VXCheckbox::VXCheckbox(QWidget* parent) : QCheckBox(parent) {
    QString sheet;
    // The focus and touch settings come with the sheet; if the resource cannot be read, they keep
    // their defaults.
    if (readResourceText(QStringLiteral(":/CheckBox/VXCheckBox"), &sheet)) {
        setFocusPolicy(Qt::NoFocus);
        setStyleSheet(sheet);
        setAttribute(vxcompat::WA_AcceptVidodEvents);
    }
}

bool VXCheckbox::event(QEvent* e) {
    if (vxcompat::isVidod(e))
        return sendTouchAsMouse(this, e);
    return QCheckBox::event(e);
}

void VXCheckbox::paintEvent(QPaintEvent* e) {
    if (!text().isEmpty()) {
        QCheckBox::paintEvent(e);
        return;
    }
    QPainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = rect();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter, this);
}

bool VXCheckbox::hitButton(const QPoint& pos) const {
    if (!text().isEmpty())
        return QCheckBox::hitButton(pos);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect click = style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, this);
    // With a height of 50 the top is 24 - 17 = 7, so rows 7 to 42 react, however small the drawn
    // indicator is.
    const QRect area(click.left(), (height() - 1) / 2 - 17, 36, 36); // centred as a 36-pixel rectangle is
    return area.contains(pos);
}

// ---- VXRadiobutton ----

VXRadiobutton::VXRadiobutton(QWidget* parent) : QRadioButton(parent) {
    QString sheet;
    if (readResourceText(QStringLiteral(":/VXRadioButton"), &sheet)) {
        setStyleSheet(sheet);
        setAttribute(vxcompat::WA_AcceptVidodEvents);
    }
}

bool VXRadiobutton::event(QEvent* e) {
    if (vxcompat::isVidod(e))
        return sendTouchAsMouse(this, e);
    return QRadioButton::event(e);
}

void VXRadiobutton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Cleared before the copies below are made, so neither the indicator nor the label is drawn as
    // focused.
    opt.state &= ~QStyle::State_HasFocus;
    QStyleOptionButton indicator = opt;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, this);
    QStyleOptionButton label = opt;
    label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    style()->drawControl(QStyle::CE_RadioButtonLabel, &label, &painter, this);
}
