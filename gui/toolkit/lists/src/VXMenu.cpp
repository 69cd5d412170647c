/*
 * Shows a QMenu that sizes, places and paints itself. On showing, the size comes from the actions,
 * the position from that size, the mask from both, and then the countdown starts, so these steps
 * have to keep their order. m_pointPos is the shared state: placement writes it, while background,
 * pointer, hit test and mask read it. Touches become left-button mouse events sent back through
 * event(), so finger and mouse take one path: a press or move sets m_currentItem, and a release
 * over an enabled row closes the menu and emits triggered.
 */
#include <vxtoolkit/VXMenu.h>

#include <vxtoolkit/VXLog.h>

#include <vxtoolkit/VXAppEventFilter.h>

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

QWidget* VXMenu::s_parent = nullptr;

namespace {
// One vertical bit is combined with one side bit. The initial 17 is 1 + 16: pointer at the first
// row, menu to the right of the point.
constexpr int kPointTop = 1;
constexpr int kPointMiddle = 2;
constexpr int kPointBottom = 4;
constexpr int kRightOfPoint = 16;
constexpr int kLeftOfPoint = 32;
// A row of 60 pixels plus a separator of 4.
constexpr int kRowPitch = 64;
} // namespace

void VXMenu::setMainWindow(QWidget* mainWindow) {
    s_parent = mainWindow;
}

// The parent argument is ignored and the menu has no Qt parent, so whoever creates it has to
// delete it. The font pointer is kept, not copied, and has to be valid whenever setTextFont runs.
VXMenu::VXMenu(QWidget*, QFont* font) : QMenu(nullptr), m_textFont(font) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setTextFont();
    m_pointPos = 17;
    m_autoCloseTime = 5000;
}

VXMenu::~VXMenu() {
    delete m_autoCloseTimer;
    m_autoCloseTimer = nullptr;
    // The menu may be destroyed after the application object, hence the test. Otherwise it is
    // taken out of each filter list that could still call it.
    if (qApp) {
        qApp->removeEventFilter(this);
        for (VXAppEventFilter* f : qApp->findChildren<VXAppEventFilter*>())
            f->unegisterEventFilter(this);
    }
}

// Gives a running countdown its full time again and leaves a stopped one stopped.
void VXMenu::allTimersReset() {
    if (m_autoCloseTimer && m_autoCloseTimer->isActive())
        m_autoCloseTimer->start();
}

void VXMenu::setPointPos(int bits) {
    m_pointPos = bits;
}
int VXMenu::getPointPos() {
    return m_pointPos;
}
void VXMenu::setAutoCloseTime(int ms) {
    m_autoCloseTime = ms;
}

void VXMenu::setShowPosition(const QPoint& globalPoint) {
    m_showPosition = globalPoint;
    // Stays set, so later showings use the same point until a new one is given. Without it the
    // cursor position is used.
    m_showPositionSet = 1;
}

void VXMenu::setTextFont() {
    QFont f = m_textFont ? *m_textFont : font();
    f.setPixelSize(28);
    setFont(f);
}

bool VXMenu::isPointPos(int bits) {
    return (m_pointPos & bits) != 0;
}

int VXMenu::getMenuVisibleItemCount() {
    int n = 0;
    for (QAction* a : actions())
        if (a->isVisible())
            ++n;
    return n;
}

// An equal share of the window height, not the row pitch: three rows in 212 pixels give 211 / 3 =
// 70. An empty menu divides by 1.
int VXMenu::getMenuItemHeight() {
    const int n = getMenuVisibleItemCount();
    return (height() - 1) / (n > 0 ? n : 1);
}

// The wide margin is on the pointer's side and leaves room for its 27 pixels. With w = 200 and h =
// 212 the frame spans x 30 to 187 when the menu is right of the point, or 13 to 169 when left of
// it, and y 9 to 196, where the third row ends.
QRect VXMenu::getMenuBackgroundRect() {
    const int w = width();
    const int h = height();
    if (isPointPos(kLeftOfPoint))
        return QRect(QPoint(13, 9), QPoint(w - 31, h - 16));
    return QRect(QPoint(30, 9), QPoint(w - 13, h - 16));
}

// The index counts all actions, hidden ones included, as do the hit test, the painting and the
// menu height. A hidden action therefore keeps its 64-pixel slot.
QRect VXMenu::getMenuItemRect(QRect& background, int index) {
    const int y1 = 9 + kRowPitch * index;
    return QRect(QPoint(background.left(), y1), QPoint(background.right(), y1 + 59));
}

// Takes the full 64 pixels of each slot, separator included, so there is no dead strip between
// rows: y = 135 still hits row 1, which is painted from 73 to 132. The pointer and the margins
// give -1.
int VXMenu::cursorItem(const QPoint& p) {
    const QRect bg = getMenuBackgroundRect();
    for (int i = 0; i < actions().size(); ++i) {
        const int y1 = 9 + kRowPitch * i;
        if (QRect(QPoint(bg.left(), y1), QPoint(bg.right(), y1 + 63)).contains(p))
            return i;
    }
    return -1;
}

// The height of the pointer's tip inside the menu. With three rows it is 38 at the first row, 102
// in the middle and 166 at the last. AutoMoveMenuVertical relies on these values, so change both
// together.
int VXMenu::pointerCentre() {
    QRect bg = getMenuBackgroundRect();
    if (isPointPos(kPointMiddle))
        return (bg.top() + bg.bottom()) / 2;
    const int row = isPointPos(kPointBottom) ? getMenuVisibleItemCount() - 1 : 0;
    const QRect r = getMenuItemRect(bg, row);
    return (r.top() + r.bottom()) / 2;
}

void VXMenu::getMenuPointsAtLeft(QPointF* three) {
    const int c = pointerCentre();
    // The base at x = 27 meets the frame, which starts at 30 and is widened by 3 in the mask.
    three[0] = QPointF(27, c - 10);
    three[1] = QPointF(0, c);
    three[2] = QPointF(27, c + 10);
}

void VXMenu::getMenuPointsAtRight(QPointF* three) {
    const int c = pointerCentre();
    const int w = width();
    three[0] = QPointF(w - 27, c - 10);
    three[1] = QPointF(w, c);
    three[2] = QPointF(w - 27, c + 10);
}

// The array needs room for three points. A menu left of the point has its pointer on its right
// edge.
void VXMenu::getMenuPointPoints(QPointF* three) {
    if (!three)
        return;
    if (isPointPos(kLeftOfPoint))
        getMenuPointsAtRight(three);
    else
        getMenuPointsAtLeft(three);
}

void VXMenu::adjustMenuSize() {
    // Three actions give 64 * 3 + 20 = 212, which puts the bottom of the last row exactly on the
    // bottom of the background.
    const int h = kRowPitch * actions().size() + 20;
    if (h != height())
        setFixedHeight(h);
    if (!actions().isEmpty()) {
        const QFontMetrics fm(font());
        int widest = 0;
        for (QAction* a : actions())
            widest = qMax(widest, fm.horizontalAdvance(a->text()));
        // Covers the frame margins and the text inset: a widest text of 140 gives a width of 200
        // and leaves about 152 pixels for text. Without actions the old width stays.
        setFixedWidth(widest + 60);
    }
}

QRect VXMenu::placementArea(const QPoint& global) const {
    // Starts at (0, 0) because positions are relative to the main window here, while the screen
    // branch below returns global coordinates.
    if (s_parent)
        return QRect(QPoint(0, 0), s_parent->size());
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
}

// Chooses y so that the pointer's tip lands one pixel above the touched point. For a height of 212
// the three cases give p.y - 39, p.y - 103 and p.y - 167, matching tips at 38, 102 and 166. Near
// the top or bottom edge a 12-pixel margin wins and the tip no longer meets the point.
QPoint VXMenu::AutoMoveMenuVertical(const QPoint& p) {
    const QRect area = placementArea(QPoint());
    const int H = area.height();
    const int h = height();
    const int half = (h - 24) / 2;
    int y;
    if (isPointPos(kPointTop))
        y = qMax(p.y() - 39, 12);
    else if (isPointPos(kPointMiddle))
        y = p.y() - 9 - half;
    else
        y = (p.y() + 45 < H - 11) ? p.y() + 45 - h : H - h - 12;
    return QPoint(0, y);
}

// The edge with the pointer touches the point. With W = 1920 and w = 200, a menu left of x = 1800
// starts at 1600, and one for x = 1915 is held at 1708 to keep 12 pixels free.
QPoint VXMenu::AutoMoveMenuHorizontal(const QPoint& p) {
    const int W = placementArea(QPoint()).width();
    const int w = width();
    int x;
    if (isPointPos(kRightOfPoint))
        x = qMax(p.x(), 12);
    else
        x = (p.x() < W - 11) ? p.x() - w : W - w - 12;
    return QPoint(x, 0);
}

QPoint VXMenu::getMenuShowPostion(const QPoint& p) {
    return QPoint(AutoMoveMenuHorizontal(p).x(), AutoMoveMenuVertical(p).y());
}

void VXMenu::adjustMenuPostion() {
    const QPoint global = m_showPositionSet ? m_showPosition : QCursor::pos();
    QPoint origin;
    QPoint p;
    int W;
    int H;
    if (s_parent) {
        p = s_parent->mapFromGlobal(global);
        origin = s_parent->mapToGlobal(QPoint(0, 0));
        W = s_parent->width();
        H = s_parent->height();
    } else {
        // A GUI that never named its main window still gets its menu on the screen of the point.
        const QRect screen = placementArea(global);
        vxlog::userOperate("VXMenu", 200, QStringLiteral("No main window: the menu is placed on the screen"));
        origin = screen.topLeft();
        p = global - origin;
        W = screen.width();
        H = screen.height();
    }
    // Needs the final size, so adjustMenuSize has to run first. In an area of 1920 by 1080 with a
    // menu of 200 by 212, half is 94. The point (1800, 1000) lies below 986 and right of 1720,
    // which gives bits 4 + 32 = 36 and the position (1600, 833).
    const int half = (height() - 24) / 2;
    int bits = p.y() < half ? kPointTop : (p.y() > H - half ? kPointBottom : kPointMiddle);
    bits |= p.x() <= W - width() ? kRightOfPoint : kLeftOfPoint;
    // Has to precede the move, because getMenuShowPostion chooses its branches by these bits. Bits
    // set by a caller earlier are overwritten at each showing.
    setPointPos(bits);
    move(origin + getMenuShowPostion(p));
}

// Refits the size and, if the menu now passes the right edge of the main window, shifts it left by
// the excess. The pointer's side and row are not chosen again.
void VXMenu::adjustSizeAndPostion() {
    adjustMenuSize();
    if (!s_parent)
        return;
    const int mainRight = s_parent->mapToGlobal(QPoint(s_parent->width(), 0)).x();
    const int right = x() + width();
    if (right > mainRight)
        move(x() - (right - mainRight), y());
}

void VXMenu::startAutoCloseTimer() {
    if (m_autoCloseTime == 0) {
        // A countdown left from an earlier showing must not close a menu that now never closes by itself.
        if (m_autoCloseTimer)
            m_autoCloseTimer->stop();
        return;
    }
    // A new timer for each showing drops the old countdown together with its connection.
    delete m_autoCloseTimer;
    m_autoCloseTimer = new VXTickTimer;
    m_autoCloseTimer->setSingleShot(true);
    connect(m_autoCloseTimer, &VXTickTimer::timeout, this, [this] { close(); });
    m_autoCloseTimer->start(m_autoCloseTime);
}

void VXMenu::restartAutoCloseTimer() {
    // The events of closing itself reach the menu too; a hidden menu has nothing to count down.
    if (m_autoCloseTime != 0 && m_autoCloseTimer && isVisible())
        m_autoCloseTimer->start(m_autoCloseTime);
}

void VXMenu::showEvent(QShowEvent*) {
    adjustMenuSize();
    adjustMenuPostion();
    // The X server of the box runs no compositor: the translucent corners of a top-level window
    // would show black, so the window is cut to its frame and pointer.
    drawTransparentBackground(nullptr);
    startAutoCloseTimer();
}

void VXMenu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
}

bool VXMenu::onKeyEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// A left press outside the rows, the pointer included, closes the menu. A press on a row only
// selects it; the action waits for the release.
bool VXMenu::onMouseButtonPress(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_currentItem = cursorItem(e->pos());
        if (m_currentItem == -1)
            close();
        update();
        return true;
    }
    if (e->button() == Qt::RightButton)
        close();
    return false;
}

bool VXMenu::onMouseButtonMove(QMouseEvent* e) {
    if (!isVisible())
        return false;
    int item = -1;
    if (getMenuBackgroundRect().contains(e->pos())) {
        // Emitted for each move inside the background, even when the row stays the same, so slots
        // should be cheap.
        emit signalMenuPress();
        item = cursorItem(e->pos());
    }
    // Repaints only when the row changes. Sliding off the background sets -1, so a release there
    // fires nothing and leaves the menu open.
    if (item == m_currentItem)
        return false;
    m_currentItem = item;
    update();
    return true;
}

bool VXMenu::onMouseButtonRelease(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::NoButton)
        return false;
    const QList<QAction*> list = actions();
    // A disabled row fires nothing and does not close the menu.
    if (m_currentItem >= 0 && m_currentItem < list.size() && list[m_currentItem]->isEnabled()) {
        QAction* action = list[m_currentItem];
        close();
        // Emits the menu's own signal without calling QAction::trigger(), so receivers have to
        // connect to the menu rather than to the action. The menu is already closed by then, and
        // it has to outlive the slots because m_currentItem is written afterwards.
        emit triggered(action);
        m_currentItem = -1;
    }
    return false;
}

bool VXMenu::onMouseLeave(QEvent* e) {
    if (isVisible()) {
        m_currentItem = -1;
        update();
    }
    return QMenu::event(e);
}

bool VXMenu::onVidodEvent(QVidodEvent* e) {
    QEvent::Type type;
    switch (e->type()) {
    case QEvent::TouchBegin:
        type = QEvent::MouseButtonPress;
        break;
    case QEvent::TouchUpdate:
        type = QEvent::MouseMove;
        break;
    case QEvent::TouchEnd:
        type = QEvent::MouseButtonRelease;
        break;
    default:
        return QMenu::event(e);
    }
    // An event without points has no position to translate. Otherwise the first point alone counts
    // and further fingers are ignored.
    if (e->touchPoints().isEmpty())
        return false;
    const QTouchEvent::TouchPoint& tp = e->touchPoints().first();
    const QPoint pos(qRound(tp.pos().x()), qRound(tp.pos().y()));
    const QPoint global(qRound(tp.screenPos().x()), qRound(tp.screenPos().y()));
    QMouseEvent m(type, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Goes back through event() and on to the mouse handlers, so both inputs obey the same rules.
    return QApplication::sendEvent(this, &m);
}

bool VXMenu::event(QEvent* e) {
    // Runs for every event the menu receives, not just input, so a repaint also gives the
    // countdown its full time again.
    restartAutoCloseTimer();
    switch (e->type()) {
    case QEvent::KeyPress:
        return onKeyEvent(static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonPress:
        return onMouseButtonPress(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        return onMouseButtonRelease(static_cast<QMouseEvent*>(e));
    case QEvent::MouseMove:
        return onMouseButtonMove(static_cast<QMouseEvent*>(e));
    case QEvent::Leave:
        return onMouseLeave(e);
    case QEvent::Close:
        // Closing a menu that is already hidden is not announced.
        if (isVisible())
            emit signalMenuAboutToClose();
        return QMenu::event(e);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return onVidodEvent(static_cast<QVidodEvent*>(e));
    default:
        return QMenu::event(e);
    }
}

bool VXMenu::isOwnObject(QObject* obj) const {
    for (QObject* o = obj; o; o = o->parent())
        if (o == this)
            return true;
    // The native window receives events of its own and is not a child of the widget, so the parent
    // walk does not find it.
    return obj == static_cast<QObject*>(windowHandle());
}

// Takes effect where the menu has been installed as an event filter. A press outside closes the
// menu and is swallowed, and m_closedByOutsidePress then swallows the moves and the release of
// that same press, so the object underneath does not get a release without its press. Keys close
// the menu too but still travel on.
bool VXMenu::eventFilter(QObject* obj, QEvent* e) {
    const bool other = !isOwnObject(obj);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (other && isVisible()) {
            close();
            m_closedByOutsidePress = true;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (other && m_closedByOutsidePress) {
            m_closedByOutsidePress = false;
            return true;
        }
        break;
    case QEvent::TouchUpdate:
    case QEvent::MouseMove:
        if (other && m_closedByOutsidePress)
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        close();
        break;
    default:
        break;
    }
    return QMenu::eventFilter(obj, e);
}

// The order is the stacking: the rows are painted over the frame.
void VXMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawMenuBackground(&painter);
    drawMenuPoint(&painter);
    drawMenuItem(&painter);
}

void VXMenu::drawMenuBackground(QPainter* painter) {
    const QRect bg = getMenuBackgroundRect();
    // The skin extends 13 pixels beyond the row background on each side. Corners keep their own
    // size while edges and centre stretch between them. The middle starts below the upper centre
    // but its height is reckoned from the upper left, so both pictures need the same height.
    const int L = bg.left() - 13;
    const int R = bg.right() + 13;
    const int T = 0;
    const int B = height();
    const QString base = QStringLiteral(":/Dialog/dialog_base_");
    const QPixmap ul(base + "Upper_Left"), uc(base + "Upper_Center"), ur(base + "Upper_Right");
    const QPixmap ml(base + "Middle_Left"), mc(base + "Middle_Center"), mr(base + "Middle_Right");
    const QPixmap bl(base + "bottom_Left"), bc(base + "bottom_Center"), br(base + "bottom_Right");
    painter->setPen(Qt::NoPen);
    painter->drawPixmap(L, T, ul);
    painter->drawPixmap(QRect(L + ul.width(), 0, R - ur.width() - L - ul.width(), uc.height()), uc);
    painter->drawPixmap(R - ur.width(), T, ur.width(), uc.height(), ur);
    const int my = T + uc.height();
    const int mh = B - T - ul.height() - bl.height();
    painter->drawPixmap(QRect(L, my, ml.width(), mh), ml);
    painter->drawPixmap(QRect(L + ml.width(), my, R - mr.width() - L - ml.width(), mh), mc);
    painter->drawPixmap(QRect(R - mr.width(), my, mr.width(), mh), mr);
    const int by = B - bl.height();
    painter->drawPixmap(L, by, bl);
    painter->drawPixmap(QRect(L + bl.width(), by, R - br.width() - L - bl.width(), bl.height()), bc);
    painter->drawPixmap(R - br.width(), by, br);
}

void VXMenu::drawMenuPoint(QPainter* painter) {
    const QPixmap pointer(QStringLiteral(":/Menu/context_menu_allow"));
    const int c = pointerCentre();
    if (isPointPos(kLeftOfPoint)) {
        QTransform turn;
        turn.rotate(180);
        // One picture serves both sides, turned by 180 degrees for the right edge. Its top at c -
        // 10 matches the triangle cut into the mask.
        painter->drawPixmap(width() - 27, c - 10, pointer.transformed(turn));
    } else {
        painter->drawPixmap(0, c - 10, pointer);
    }
}

void VXMenu::drawMenuItem(QPainter* painter) {
    QRect bg = getMenuBackgroundRect();
    const QPixmap cursor(QStringLiteral(":/Menu/List_Cursor"));
    const QPixmap separator(QStringLiteral(":/Menu/Separator_H"));
    const QList<QAction*> list = actions();
    painter->setFont(font());
    for (int i = 0; i < list.size(); ++i) {
        QAction* a = list[i];
        if (!a->isVisible())
            continue;
        const QRect row = getMenuItemRect(bg, i);
        // A disabled row can be the current one but is not highlighted.
        if (i == m_currentItem && a->isEnabled())
            painter->drawPixmap(row, cursor);
        // Fills the 4 pixels between one row's 60 and the next row's start; the last action has
        // none below it.
        if (i != list.size() - 1)
            painter->drawPixmap(QRect(row.left(), row.bottom() + 1, row.width(), 4), separator);
        painter->setPen(a->isEnabled() ? QColor(220, 220, 220) : QColor(102, 102, 102));
        painter->drawText(QRect(QPoint(row.left() + 5, row.top()), QPoint(row.right(), row.bottom())),
                          Qt::AlignLeft | Qt::AlignVCenter, a->text());
    }
}

// Leaves the given painter unused and sets the window's shape instead. It reads the size and the
// pointer bits, so it has to run after both are settled.
void VXMenu::drawTransparentBackground(QPainter*) {
    QBitmap mask(size());
    // A new bitmap has undefined content, so it is cleared before the visible parts are drawn in
    // color1.
    mask.clear();
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    // The 3 extra pixels close the gap between the background and the base of the pointer.
    p.drawRect(getMenuBackgroundRect().adjusted(-3, -3, 3, 3));
    QPointF three[3];
    getMenuPointPoints(three);
    p.drawPolygon(three, 3);
    // Painting has to end before the bitmap is handed on as the mask.
    p.end();
    setMask(mask);
}
