// The pop-up menu of the touch lists: sized from its actions, placed beside the touched point with a
// pointer at it, painted from its own skin, a row selected on press and fired on release, closed after
// a spell without input, by a press outside, by Escape or by the right button.
#pragma once

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTickSource.h>

#include <QMenu>

class VXMenu : public QMenu {
    Q_OBJECT
public:
    // The main window over whose rectangle every menu is placed.
    static QWidget* s_parent;
    static void setMainWindow(QWidget* mainWindow);

    VXMenu(QWidget* parent, QFont* font);
    ~VXMenu() override;

    void allTimersReset();

    virtual void setPointPos(int bits);
    virtual int getPointPos();
    virtual void setAutoCloseTime(int ms);
    virtual void setShowPosition(const QPoint& globalPoint);
    virtual void adjustSizeAndPostion();
    virtual bool onKeyEvent(QKeyEvent* e);
    virtual bool onMouseButtonPress(QMouseEvent* e);
    virtual bool onMouseButtonMove(QMouseEvent* e);
    virtual bool onMouseButtonRelease(QMouseEvent* e);
    virtual bool onMouseLeave(QEvent* e);
    virtual bool onVidodEvent(QVidodEvent* e);
    virtual QPoint AutoMoveMenuVertical(const QPoint& p);
    virtual QPoint AutoMoveMenuHorizontal(const QPoint& p);
    virtual QPoint getMenuShowPostion(const QPoint& p);
    virtual int getMenuItemHeight();
    virtual QRect getMenuItemRect(QRect& background, int index);
    virtual void getMenuPointPoints(QPointF* three);
    virtual int getMenuVisibleItemCount();
    virtual QRect getMenuBackgroundRect();
    virtual void drawMenuPoint(QPainter* painter);
    virtual void drawTransparentBackground(QPainter* painter);
    virtual void drawMenuBackground(QPainter* painter);
    virtual void drawMenuItem(QPainter* painter);
    virtual bool isPointPos(int bits);
    virtual void startAutoCloseTimer();
    virtual void getMenuPointsAtRight(QPointF* three);
    virtual void getMenuPointsAtLeft(QPointF* three);
    virtual int cursorItem(const QPoint& p);
    virtual void restartAutoCloseTimer();
    virtual void adjustMenuSize();
    virtual void adjustMenuPostion();
    virtual void setTextFont();

    int currentItem() const { return m_currentItem; }
    VXTickTimer* autoCloseTimer() const { return m_autoCloseTimer; }
    // The rectangle, in the main window's coordinates (or the screen's without one), the menu is placed in.
    QRect placementArea(const QPoint& global) const;

signals:
    void signalMenuAboutToClose();
    void signalMenuPress();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool isOwnObject(QObject* obj) const;
    int pointerCentre();

    int m_showPositionSet = 0;
    int m_pointPos = 17;
    int m_autoCloseTime = 5000;
    VXTickTimer* m_autoCloseTimer = nullptr;
    int m_currentItem = -1;
    QPoint m_showPosition;
    QFont* m_textFont = nullptr;
    bool m_closedByOutsidePress = false;
};
