/*
 * Styles a tab bar with skin pixmaps and makes a tab change on release instead of press. The bar
 * keeps the index of the pressed tab and copies it to its style, which needs it to choose the
 * pixmaps. Moving off the pressed tab clears the index, and a release without one is dropped,
 * which cancels the change. Each tab's size includes a gap, the tab offset, which the drawing and
 * the press test leave out again.
 */
#include <vxtoolkit/VXStyles.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyleOptionTab>

// ---- VXCommonStyle ----

VXCommonStyle::VXCommonStyle() : QProxyStyle(vxcompat::fusion()) {}

int VXCommonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == SH_ScrollView_FrameOnlyAroundContents)
        return 0;
    if (hint == SH_ItemView_PaintAlternatingRowColorsForEmptyArea)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// ---- VXTabStyle ----

namespace {
// Entry 0 is the folder; after it come groups of three, left, centre and right. The empty entries
// 7 to 9 and 16 to 18 keep the selected tabs' names starting at 10, so the split has to keep empty
// parts.
const QStringList& tabSkin() {
    static const QStringList skin =
        QStringLiteral("TabButton:Tab_Unselect_rest_Left:Tab_Unselect_rest_Center:Tab_Unselect_rest_Right:"
                       "Tab_Unselected_Pressed_Left:Tab_Unselected_Pressed_Center:Tab_Unselected_Pressed_Right::::"
                       "Tab_Selected_rest_Left:Tab_Selected_rest_Center:Tab_Selected_rest_Right:"
                       "Tab_Selected_Pressed_Left:Tab_Selected_Pressed_Center:Tab_Selected_Pressed_Right:::")
            .split(QLatin1Char(':'), Qt::KeepEmptyParts);
    return skin;
}

QPixmap tabPiece(int entry) {
    const QString name = tabSkin().value(entry);
    // An unnamed or absent entry gives a null pixmap, which has width 0 and draws nothing.
    if (name.isEmpty())
        return QPixmap();
    return QPixmap(QStringLiteral(":/%1/%2").arg(tabSkin().value(0), name));
}
} // namespace

void VXTabStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == CE_TabBarTabShape) {
        if (qstyleoption_cast<const QStyleOptionTab*>(option))
            drawTabBarShape(option, painter, widget);
        return;
    }
    if (element == CE_TabBarTabLabel) {
        if (qstyleoption_cast<const QStyleOptionTab*>(option))
            drawTabBarLabel(option, painter, widget);
        return;
    }
    VXCommonStyle::drawControl(element, option, painter, widget);
}

void VXTabStyle::drawTabBarShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const QRect r = option->rect;
    const int x1 = r.left();
    const int y1 = r.top();
    // The offset is the gap after the tab and stays unpainted by the skin pieces.
    const int x2 = r.right() - m_tabOffset;
    const int y2 = r.bottom();
    bool pressed = false;
    // The option is not asked for an index, so the tab is found by testing the middle of its
    // rectangle against the bar. On a widget that is not a QTabBar no tab counts as pressed.
    if (auto* bar = qobject_cast<const QTabBar*>(widget))
        pressed = m_pressedIndex != -1 && bar->tabAt(QPoint((x1 + x2) / 2, (y1 + y2) / 2)) == m_pressedIndex;
    const bool selected = option->state & State_Selected;
    // Finds the first of three skin entries: 1 for a plain tab, 4 when pressed, 10 when selected
    // and 13 when both, as in 3 * (3 + 1) + 1.
    const int first = 3 * (3 * (selected ? 1 : 0) + (pressed ? 1 : 0)) + 1;
    const QPixmap left = tabPiece(first);
    const QPixmap centre = tabPiece(first + 1);
    const QPixmap right = tabPiece(first + 2);
    painter->drawPixmap(x1, y1, left);
    const int rightX = x2 - right.width();
    painter->drawPixmap(rightX, y1, right);
    painter->drawPixmap(QRect(x1 + left.width(), y1, rightX - (x1 + left.width()) + 1, y2 - y1 + 1), centre);
    // The plain common drawing (an outline), never Fusion's gradient, which would cover the skin.
    QCommonStyle::drawControl(CE_TabBarTabShape, option, painter, widget);
}

void VXTabStyle::drawTabBarLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    // Not checked for null, because drawControl calls this only after the same cast has succeeded.
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    const QRect r = tab->rect;
    const bool selected = tab->state & State_Selected;
    const bool east = tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast;
    const bool west = tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::TriangularWest;
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
        flags |= Qt::TextHideMnemonic;
    painter->save();
    QRect textRect;
    if (east || west) {
        if (east) {
            // The origin moves to the upper right corner, and after the turn x runs down the tab
            // and y to the left. The 1 is added because right() is the last pixel inside.
            painter->translate(r.right() + 1, r.top());
            painter->rotate(90);
        } else {
            // The mirror case: from the lower left corner x runs upwards and y to the right.
            painter->translate(r.left(), r.bottom() + 1);
            painter->rotate(-90);
        }
        // Width and height change places, since the text now runs along the tab's height.
        textRect = QRect(0, 0, r.height(), r.width());
    } else {
        textRect = proxy()->subElementRect(SE_TabBarTabText, option, widget);
    }
    // The colour roles are the ones VXTabBar sets in its palette: the lighter grey for the
    // selected tab, the darker for the others.
    proxy()->drawItemText(painter, textRect, flags, tab->palette, tab->state & State_Enabled, tab->text,
                          selected ? QPalette::BrightText : QPalette::WindowText);
    painter->restore();
}

void VXTabStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    // Leaves out the base line that would otherwise be drawn along the tabs.
    if (element == PE_FrameTabBarBase)
        return;
    VXCommonStyle::drawPrimitive(element, option, painter, widget);
}

int VXTabStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    // QTabBar changes the current tab on the event type named here. The bar's handlers rely on
    // release, which leaves time to slide off and cancel.
    if (hint == SH_TabBar_SelectMouseType)
        return QEvent::MouseButtonRelease;
    return VXCommonStyle::styleHint(hint, option, widget, returnData);
}

// ---- VXTabBar ----

VXTabBar::VXTabBar(QWidget* parent) : QTabBar(parent), m_pStyle(new VXTabStyle()) {
    setStyle(m_pStyle);
    QFont f = font();
    f.setPixelSize(24);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::All, QPalette::WindowText, QColor(160, 160, 160));
    p.setColor(QPalette::All, QPalette::BrightText, QColor(220, 220, 220));
    p.setColor(QPalette::All, QPalette::Window, QColor(50, 50, 50));
    p.setColor(QPalette::All, QPalette::Light, QColor(50, 50, 50));
    setPalette(p);
    setFocusPolicy(Qt::NoFocus);
    setTabOffset(4);
}

VXTabBar::~VXTabBar() {
    // setStyle takes no ownership, so the bar deletes the style it made.
    delete m_pStyle;
}

void VXTabBar::setTabOffset(int offset) {
    if (m_pStyle)
        m_pStyle->setTabOffset(offset);
}

int VXTabBar::TabOffset() const {
    return m_pStyle ? m_pStyle->TabOffset() : 0;
}

// Stored sizes have their width along the bar. A 100 by 40 tab with offset 4 gives 104 by 40 in a
// horizontal bar and 40 by 104 otherwise.
QSize VXTabBar::tabSizeHint(int index) const {
    const QSize s = m_tabSizes.value(index, m_defaultSize);
    const int o = TabOffset();
    return m_layout == Horizontal ? QSize(s.width() + o, s.height()) : QSize(s.height(), s.width() + o);
}

QSize VXTabBar::sizeHint() const {
    const int o = TabOffset();
    const int n = m_tabSizes.size();
    int length = 0;
    int thickness = -1;
    for (int i = 0; i < n; ++i) {
        auto it = m_tabSizes.constFind(i);
        // Adds up the lengths with their gaps: three tabs of 100 with offset 4 need 312. The
        // result is never smaller than the application's strut.
        length += o + (it == m_tabSizes.constEnd() ? -1 : it.value().width());
        if (it != m_tabSizes.constEnd())
            thickness = qMax(thickness, it.value().height());
    }
    const QSize strut = QApplication::globalStrut();
    if (m_layout == Horizontal)
        return QSize(qMax(length, strut.width()), qMax(thickness, strut.height()));
    return QSize(qMax(thickness, strut.width()), qMax(length, strut.height()));
}

void VXTabBar::tabInserted(int index) {
    m_tabSizes.insert(index, m_defaultSize);
    QTabBar::tabInserted(index);
}

// The index is held twice, here for the mouse handlers and in the style for painting. Change it
// only through this method, or the two will differ.
void VXTabBar::setPressed(int index) {
    m_pressedIndex = index;
    if (m_pStyle)
        m_pStyle->changeTabBarPressedindex(index);
}

// Walks the tabs, with s as the start of the current one, and passes the press on only if it lies
// within a tab without its gap. With tabs 100 wide and offset 4 the second covers 104 to 203, and
// a press at 205 does not reach QTabBar.
void VXTabBar::mousePressEvent(QMouseEvent* e) {
    const int o = TabOffset();
    int s = 0;
    for (int i = 0; i < count(); ++i) {
        const QSize hint = tabSizeHint(i);
        const QRect own = m_layout == Horizontal ? QRect(s, 0, hint.width() - o, hint.height())
                                                 : QRect(0, s, hint.width(), hint.height() - o);
        setPressed(tabAt(e->pos()));
        if (own.contains(e->pos())) {
            QTabBar::mousePressEvent(e);
            repaint();
            return;
        }
        s += m_layout == Horizontal ? hint.width() : hint.height();
    }
}

void VXTabBar::mouseMoveEvent(QMouseEvent* e) {
    if (m_pressedIndex == -1)
        return;
    if (tabAt(e->pos()) != m_pressedIndex) {
        // Once cleared, the press does not come back when the pointer returns to the tab, because
        // later moves stop at the first check.
        setPressed(-1);
        repaint();
    }
    QTabBar::mouseMoveEvent(e);
}

void VXTabBar::mouseReleaseEvent(QMouseEvent* e) {
    // After sliding off, QTabBar does not see the release, so the current tab stays as it was.
    if (m_pressedIndex == -1)
        return;
    // Cleared before the base class switches tabs, so that painting from here on uses the rest
    // pixmaps.
    setPressed(-1);
    QTabBar::mouseReleaseEvent(e);
    repaint();
}
