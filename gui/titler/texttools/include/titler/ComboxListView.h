// The flickable list of the font family pop-up: a finger drags the rows, a release while the
// finger still moves coasts on, and a touch that moves at most 5 pixels chooses its row. Every
// step goes through the vertical scroll bar, one step per 33 ms tick.
#pragma once

#include <QListView>
#include <QModelIndex>
#include <QPoint>
#include <QTouchEvent>

class QComboBox;
class VXScrollBar;

class ComboxListView : public QListView {
    Q_OBJECT
public:
    ComboxListView(QComboBox* combo, QWidget* parent);
    ~ComboxListView() override;

    bool isVidodBegin() const { return m_bVidodBegin; }
    // The running flick timer's id, 0 when none runs; one tick of it for tests.
    int flickTimerId() const { return m_timerId; }
    void flickTick();

    virtual bool onVidodEvent(QTouchEvent* e);
    virtual bool onVidodBeginEvent(QTouchEvent* e);
    virtual bool onVidodUpdateEvent(QTouchEvent* e);
    virtual bool onVidodEndEvent(QTouchEvent* e);
    virtual void setAutoFlick(bool on);
    virtual void setStartPoint(QPoint p);
    virtual void setEndPoint(QPoint p);
    virtual bool isFlickEnd();
    virtual void onTranslateVidodEndEventToMouse(QTouchEvent* e);
    virtual bool hasFlicked();
    virtual void stopFlick();
    virtual bool isAutoFilck();
    virtual void changeScrollBarValue(int distance);
    virtual QPoint getDistance();
    virtual QPoint getFlickDistance();
    virtual QPoint getDragDistance();
    // The list never scrolls by itself to show a row (not even when the pop-up opens).
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected slots:
    void slotVerticalBarValueChanged(int);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QComboBox* m_pCombobox;
    VXScrollBar* m_pScrollBar;
    bool m_bVidodBegin = false;
    bool m_bAutoFlick = false;
    QPoint m_startPoint;
    QPoint m_endPoint;
    int m_timerId = 0;
    bool m_bHasFlicked = false;
    QModelIndex m_pressedIndex;
    int m_nScrollValue = 0;
    bool m_bMomentumStep = false;
};
