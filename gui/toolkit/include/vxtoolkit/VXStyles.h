// The toolkit's styles, each a proxy over Fusion keeping the geometry the panels were drawn for:
// the common style with its two changed hints, and the tab bar with its skinned tab style.
#pragma once

#include <QMap>
#include <QProxyStyle>
#include <QSize>
#include <QTabBar>

// Layers tab drawing on top of a common proxy style. The common style overrides nothing but style
// hints; the tab style inherits that and adds the drawing of tab shapes and labels, for which it
// holds an offset and a pressed index. The tab bar keeps a pointer to its tab style, a pressed
// index of its own and the tab sizes, so the pressed tab is recorded in two objects that have to
// agree.
class VXCommonStyle : public QProxyStyle {
    Q_OBJECT
public:
    VXCommonStyle();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

class VXTabStyle : public VXCommonStyle {
    Q_OBJECT
public:
    VXTabStyle() = default;
    void setTabOffset(int offset) { m_tabOffset = offset; }
    int TabOffset() const { return m_tabOffset; }
    // Stores the index without asking for a repaint; the style knows no widget to update, so that
    // is left to the caller.
    void changeTabBarPressedindex(int index) { m_pressedIndex = index; }
    int pressedIndex() const { return m_pressedIndex; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

protected:
    void drawTabBarShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawTabBarLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

private:
    int m_tabOffset = 0;
    // Tab indexes start at 0, so -1 matches no tab.
    int m_pressedIndex = -1;
};

// Without Q_OBJECT the class has no meta-object of its own: className() reports QTabBar, and new
// signals or slots cannot be declared here.
class VXTabBar : public QTabBar {
public:
    enum VXTabBarLayout { Horizontal = 0, Vertical = 1 };
    explicit VXTabBar(QWidget* parent = nullptr);
    ~VXTabBar() override;

    void setTabDefaultSize(QSize size) { m_defaultSize = size; }
    // A second call for the same index replaces the earlier size.
    void setTabSizeHint(int index, QSize size) { m_tabSizes.insert(index, size); }
    void setTabBarLayout(VXTabBarLayout layout) { m_layout = layout; }
    VXTabBarLayout tabBarLayout() const { return m_layout; }
    void setTabOffset(int offset);
    int TabOffset() const;
    int pressedIndex() const { return m_pressedIndex; }
    VXTabStyle* tabStyle() const { return m_pStyle; }

    QSize tabSizeHint(int index) const override;
    QSize sizeHint() const override;

protected:
    void tabInserted(int index) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void setPressed(int index);

    int m_pressedIndex = -1;
    VXTabBarLayout m_layout = Horizontal;
    QSize m_defaultSize{180, 53};
    VXTabStyle* m_pStyle;
    QMap<int, QSize> m_tabSizes;
};
