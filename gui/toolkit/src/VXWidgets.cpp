/*
 * Provides widgets that take touch and paint themselves from images, plus access to the X input
 * focus. VXVidodWidget follows one finger, turns its touch points into left-button mouse events
 * and calls its own mouse handlers with them, so touch and mouse end in the same signalReleased.
 * The two progress bars keep a range and value of their own and share the functions that work out
 * and draw the gauge.
 */
#include <vxtoolkit/VXStyles.h>
#include <vxtoolkit/VXWidgets.h>

#include <vxtoolkit/VXCompat.h>
#include <vxtoolkit/VXLog.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QX11Info>

#include <X11/Xlib.h>

using vxcompat::leftMouse;
using vxcompat::rounded;

// ---- VXCommonWidget ----

VXCommonWidget::VXCommonWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(vxcompat::WA_AcceptVidodEvents);
}

// ---- VXVidodWidget ----

VXVidodWidget::VXVidodWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    // A lift and a slide off the widget both emit this signal; the slot passes it on as
    // signalReleased and adds whether it ended outside.
    connect(this, &VXVidodWidget::signalMouseRealse, this, &VXVidodWidget::slotEmitReleased);
}

bool VXVidodWidget::event(QEvent* e) {
    if (!vxcompat::isVidod(e))
        return QWidget::event(e);
    // Unlike the button, a disabled widget keeps its touch handling.
    auto* v = static_cast<QVidodEvent*>(e);
    if (e->type() == vxcompat::kVidodBegin)
        vidodBeginEvent(v);
    else if (e->type() == vxcompat::kVidodUpdate)
        vidodUpdateEvent(v);
    else
        vidodEndEvent(v);
    e->accept();
    return true;
}

// m_vidodRect is a margin of tolerance: a point inside it but off the widget is pulled to the
// edge, one beyond it passes unchanged and counts as leaving. For a width of 100 and a rectangle
// reaching past 110, x 110 becomes 99. A null rectangle turns this off.
QPoint VXVidodWidget::clampToWidget(const QPoint& pos) const {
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

bool VXVidodWidget::vidodBeginEvent(QVidodEvent* e) {
    // While one finger is down, further begins are ignored, so the tracked id stays the first
    // one's.
    if (m_bVidodPressed || e->touchPoints().isEmpty())
        return true;
    const auto& tp = e->touchPoints().first();
    m_bVidodPressed = true;
    m_vidodId = tp.id();
    m_lastPos = rounded(tp.pos());
    QMouseEvent m = leftMouse(QEvent::MouseButtonPress, m_lastPos, rounded(tp.screenPos()));
    mousePressEvent(&m);
    return true;
}

bool VXVidodWidget::vidodUpdateEvent(QVidodEvent* e) {
    if (!m_bVidodPressed)
        return true;
    for (const auto& tp : e->touchPoints()) {
        if (tp.id() != m_vidodId)
            continue;
        // With another finger still down, the tracked one's lift arrives inside an update.
        // Clearing the flag here makes the later end event return early, so one press doesn't give
        // a second release.
        if (tp.state() == Qt::TouchPointReleased) {
            m_bVidodPressed = false;
            m_vidodId = -1;
            QMouseEvent m = leftMouse(QEvent::MouseButtonRelease, m_lastPos, mapToGlobal(m_lastPos));
            mouseReleaseEvent(&m);
            return true;
        }
        m_lastPos = rounded(tp.pos());
        const QPoint pos = clampToWidget(m_lastPos);
        // The global position shifts by as much as the clamp moved the local one: 110 pulled to 99
        // takes 11 off the screen x too.
        QMouseEvent m = leftMouse(QEvent::MouseMove, pos, rounded(tp.screenPos()) + (pos - m_lastPos));
        mouseMoveEvent(&m);
    }
    return true;
}

bool VXVidodWidget::vidodEndEvent(QVidodEvent* e) {
    if (!m_bVidodPressed)
        return true;
    // Cleared before the list is checked, so an end without points still leaves the widget ready
    // for the next press.
    m_bVidodPressed = false;
    m_vidodId = -1;
    if (e->touchPoints().isEmpty())
        return true;
    const auto& tp = e->touchPoints().first();
    const QPoint raw = rounded(tp.pos());
    const QPoint pos = clampToWidget(raw);
    QMouseEvent m = leftMouse(QEvent::MouseButtonRelease, pos, rounded(tp.screenPos()) + (pos - raw));
    mouseReleaseEvent(&m);
    return true;
}

void VXVidodWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->pos())) {
        m_bMousePressed = true;
        m_bIsReleasedOutside = false;
        emit signalMousePress();
    }
    QWidget::mousePressEvent(e);
}

void VXVidodWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit signalMouseRealse();
    QWidget::mouseReleaseEvent(e);
}

// Sliding out counts as a release at once, without waiting for the lift. The flag is set before
// the emit because slotEmitReleased reads it, and it stays set until the next press, so the later
// lift reports outside as well.
void VXVidodWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!m_bMousePressed)
        return;
    m_bIsReleasedOutside = false;
    if (!rect().contains(e->pos())) {
        m_bIsReleasedOutside = true;
        emit signalMouseRealse();
        m_bMousePressed = false;
    }
    QWidget::mouseMoveEvent(e);
}

void VXVidodWidget::slotEmitReleased() {
    if (m_bIsReleasedOutside)
        vxlog::userOperate("VTW slotEmitReleased", 239, QStringLiteral("Outside!"));
    emit signalReleased(m_bIsReleasedOutside);
}

// ---- VXTabWidget ----

VXTabWidget::VXTabWidget(QWidget* parent) : QTabWidget(parent), m_pTabBar(new VXTabBar(this)) {
    m_pTabBar->setAttribute(vxcompat::WA_AcceptVidodEvents);
    // Qt wants the bar in place before the first tab is added.
    setTabBar(m_pTabBar);
    setAttribute(vxcompat::WA_AcceptVidodEvents);
}

VXTabWidget::~VXTabWidget() {
    // The tab bar is a child; Qt deletes it with the widget.
}

void VXTabWidget::setTabBarFont(const QFont& font) {
    m_pTabBar->setFont(font);
}

void VXTabWidget::setTabOffset(int offset) {
    m_pTabBar->setTabOffset(offset);
}

void VXTabWidget::setTabSizeHint(int index, QSize size) {
    m_pTabBar->setTabSizeHint(index, size);
}

void VXTabWidget::setTabDefaultSize(QSize size) {
    m_pTabBar->setTabDefaultSize(size);
}

// The base method isn't virtual, so a call through a QTabWidget pointer would move the bar without
// changing its layout.
void VXTabWidget::setTabPosition(QTabWidget::TabPosition position) {
    // The bar takes its layout before the tab widget moves it, so its first size is already right.
    m_pTabBar->setTabBarLayout(position == QTabWidget::West || position == QTabWidget::East ? VXTabBar::Vertical
                                                                                             : VXTabBar::Horizontal);
    QTabWidget::setTabPosition(position);
}

void VXTabWidget::paintEvent(QPaintEvent* e) {
    QTabWidget::paintEvent(e);
    QPainter painter(this);
    const int W = width();
    const int H = height();
    // Covers what the base class has just painted, leaving the images below as the visible frame.
    painter.fillRect(rect(), QColor(38, 38, 38));
    auto image = [](const char* name) { return QPixmap(QStringLiteral(":/TabPane/%1").arg(QLatin1String(name))); };
    const QPixmap ul = image("TabLine_Upper_Left");
    const QPixmap uc = image("TabLine_Upper_Center");
    const QPixmap ur = image("TabLine_Upper_Right");
    const QPixmap ml = image("TabLine_Middle_Left");
    const QPixmap mr = image("TabLine_Middle_Right");
    const QPixmap bl = image("TabLine_Bottom_Left");
    const QPixmap bc = image("TabLine_Bottom_Center");
    const QPixmap br = image("TabLine_Bottom_Right");
    const int T = m_pTabBar->sizeHint().height();
    // The upper line ends where the bar's height ends: T 48 and an image 4 high put it at y 44.
    // The runs between corners are stretched to fit, not tiled.
    const int upperY = T - ul.height();
    painter.drawPixmap(0, upperY, ul);
    painter.drawPixmap(QRect(ul.width(), upperY, W - ur.width() - ul.width(), uc.height()), uc);
    painter.drawPixmap(W - ur.width(), T - ur.height(), ur);
    const int bottomY = H - bl.height();
    painter.drawPixmap(0, bottomY, bl);
    painter.drawPixmap(QRect(bl.width(), bottomY, W - br.width() - bl.width(), bc.height()), bc);
    painter.drawPixmap(W - br.width(), H - br.height(), br);
    painter.drawPixmap(QRect(0, T, ml.width(), H - T - bl.height()), ml);
    painter.drawPixmap(QRect(W - ur.width(), T, mr.width(), H - T - br.height()), mr);
}

// ---- VXInputFocusManager ----

namespace {
// The X focus means something only where the application itself runs on X; on the offscreen
// platform of headless tests there is no window of ours to focus. The application's own connection
// asks and sets it: one opened for each change of focus (the main panel's start has two before its
// first frame) cost a dozen round trips to the X server on the GUI thread.
Display* focusDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return QX11Info::display();
}
} // namespace

// X also reports 0 when no window has the focus, so the result doesn't tell that case from a
// platform without X.
unsigned long VXInputFocusManager::getInputFocusWindow() {
    Display* display = focusDisplay();
    if (!display)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

void VXInputFocusManager::setInputFocusWindow(unsigned long window) {
    Display* display = focusDisplay();
    if (!display)
        return;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != window) {
        // The window must be viewable, or X answers with a BadMatch error. Should it stop being
        // viewable later, the focus reverts to the pointer root.
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        // Done once this returns, as when a connection of its own was closed after it: what another
        // client asks of the focus next finds it set.
        XSync(display, False);
    }
}

// ---- progress bars ----

namespace {
// Columns across the bar: the right cap starts at width - 3, the centre run ends one before it,
// and scale is the gauge end at full value. For 398 a full gauge fills columns 2 to 395, leaving
// two pixels on each side.
struct BarGeometry {
    int width;
    int centreLast;
    int rightCap;
    int scale;
};

BarGeometry geometryOf(VXProgressBar::BarType type) {
    switch (type) {
    case VXProgressBar::BAR_SMALL:
        return {398, 394, 395, 396};
    case VXProgressBar::BAR_MIDDLE:
        return {654, 650, 651, 652};
    default:
        return {661, 657, 658, 659};
    }
}

// The gauge end: value x scale over the range, in 64 bits (disk sizes reach billions); none for an
// empty range, which has no length to divide by.
int gaugeLength(int value, int minimum, int maximum, int scale) {
    const long long range = static_cast<long long>(maximum) - minimum;
    if (range == 0)
        return 0;
    // With a range of 0 to 200 and scale 396, 50 gives 99, so columns 2 to 98 are filled. The
    // bounds let the result fit an int and keep the drawing loop finite; -1 draws nothing.
    const long long n = static_cast<long long>(value) * scale / range;
    return static_cast<int>(qBound<long long>(-1, n, 1 << 20));
}

void drawGauge(QPainter& painter, int end) {
    const QPixmap gauge(QStringLiteral(":/Parts_037_Gauge"));
    if (gauge.isNull())
        return;
    for (int x = 2; x < end; ++x)
        painter.drawPixmap(x, 2, gauge);
}
} // namespace

VXProgressBar::VXProgressBar(QWidget* parent, BarType type)
    : QProgressBar(parent), m_barType(type < BAR_LARGE ? type : BAR_LARGE) {
    setFixedSize(geometryOf(m_barType).width, 12);
}

// The base method isn't virtual, so a range set through a QProgressBar pointer doesn't reach this
// gauge. Nothing is redrawn here; the new range shows at the next paint.
void VXProgressBar::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void VXProgressBar::setValue(int value) {
    m_value = value;
    // repaint draws before it returns, so a visible bar moves even while the caller keeps the
    // event loop from running.
    repaint();
    update();
}

int VXProgressBar::gaugeEnd() const {
    return gaugeLength(m_value, m_minimum, m_maximum, geometryOf(m_barType).scale);
}

void VXProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const BarGeometry g = geometryOf(m_barType);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/Parts_037_Base_Left")));
    const QPixmap centre(QStringLiteral(":/Parts_037_Base_Center"));
    if (!centre.isNull())
        for (int x = 3; x <= g.centreLast; ++x)
            painter.drawPixmap(x, 0, centre);
    painter.drawPixmap(g.rightCap, 0, QPixmap(QStringLiteral(":/Parts_037_Base_Right")));
    drawGauge(painter, gaugeEnd());
}

VXRemainProgressBar::VXRemainProgressBar(QWidget* parent) : QProgressBar(parent) {
    setFixedSize(128, 12);
}

void VXRemainProgressBar::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void VXRemainProgressBar::setValue(int value) {
    m_value = value;
    // Unlike VXProgressBar, this just queues a paint, so the bar changes once control is back in
    // the event loop.
    update();
}

int VXRemainProgressBar::gaugeEnd() const {
    // A scale of 126 leaves two of the 128 pixels free on the right at full value.
    return gaugeLength(m_value, m_minimum, m_maximum, 126);
}

void VXRemainProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/Parts_037_Base")));
    drawGauge(painter, gaugeEnd());
}
