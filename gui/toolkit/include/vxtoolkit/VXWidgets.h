// The widget base of pages, the touch widget that behaves like a button, the tab widget, the X input
// focus helper and the two fixed-size progress bars.
#pragma once

#include <vxtoolkit/VXButtons.h>

#include <QProgressBar>
#include <QTabWidget>
#include <QWidget>

// Supplies widgets that replace parts of Qt's own behaviour with their own state. The touch widget
// tracks one touch id and its press flags across begin, update and end, and reports the outcome by
// signals; the tab widget passes its settings towards a VXTabBar it points to. The two progress
// bars hold their value and limits themselves, beside those of QProgressBar.
class VXTabBar;

class VXCommonWidget : public QWidget {
    Q_OBJECT
public:
    explicit VXCommonWidget(QWidget* parent = nullptr);
};

class VXVidodWidget : public QWidget {
    Q_OBJECT
public:
    explicit VXVidodWidget(QWidget* parent = nullptr);
    void setVidodRect(QRect rect) { m_vidodRect = rect; }

    virtual bool vidodBeginEvent(QVidodEvent* e);
    virtual bool vidodUpdateEvent(QVidodEvent* e);
    virtual bool vidodEndEvent(QVidodEvent* e);

signals:
    void signalReleased(bool bIsReleasedOutside);
    void signalMousePress();
    void signalMouseRealse();

public slots:
    virtual void slotEmitReleased();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    QPoint clampToWidget(const QPoint& pos) const;

    // Starts at -1, before a touch is being followed.
    int m_vidodId = -1;
    QPoint m_lastPos;
    QRect m_vidodRect;
    bool m_bVidodPressed = false;
    bool m_bIsReleasedOutside = false;
    bool m_bMousePressed = true;
};

class VXTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit VXTabWidget(QWidget* parent = nullptr);
    ~VXTabWidget() override;

    void setTabBarFont(const QFont& font);
    void setTabOffset(int offset);
    void setTabSizeHint(int index, QSize size);
    void setTabDefaultSize(QSize size);
    // Hides QTabWidget::setTabPosition, which is not virtual, so it has to be called on a
    // VXTabWidget.
    void setTabPosition(QTabWidget::TabPosition position);
    VXTabBar* vxTabBar() const { return m_pTabBar; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    VXTabBar* m_pTabBar;
};

// Holds no data, so a temporary object is enough for one call, as VXInputContext makes it.
class VXInputFocusManager {
public:
    VXInputFocusManager() = default;
    unsigned long getInputFocusWindow();
    void setInputFocusWindow(unsigned long window);
};

class VXProgressBar : public QProgressBar {
    Q_OBJECT
public:
    enum BarType { BAR_SMALL = 0, BAR_MIDDLE = 1, BAR_LARGE = 2 };
    VXProgressBar(QWidget* parent, BarType type);
    void setRange(int minimum, int maximum);
    // Hides the QProgressBar slot of the same name and is no slot itself. A call through a
    // QProgressBar pointer, or a connection by SLOT(setValue(int)), sets the base class's value
    // and leaves m_value alone.
    void setValue(int value);
    int value() const { return m_value; }
    BarType barType() const { return m_barType; }
    // Gauge tiles run from x 2 to gaugeEnd() - 1; 0 (no gauge) for an empty range.
    int gaugeEnd() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    BarType m_barType;
};

class VXRemainProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit VXRemainProgressBar(QWidget* parent = nullptr);
    // As in VXProgressBar, setRange, setValue and value hide the base versions, so they have to be
    // called on this type.
    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const { return m_value; }
    int gaugeEnd() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
};
