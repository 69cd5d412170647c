// The view of the title canvas: turns the touch screen's touches into the mouse events the scene and
// its text items understand. Only the first touch point counts; a second touch within 350 ms of a
// touch's beginning is a double click; a move counts only beyond the start drag distance from where
// the touch began; every lift first asks for the empty text objects to be removed. GUI thread only.
#pragma once

#include <vxtoolkit/VXCompat.h>

#include <QGraphicsView>
#include <QList>
#include <QPoint>

class VXTickTimer;

class GraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kDoubleClickInterval = 350;

    explicit GraphicsView(QWidget* parent = nullptr);
    GraphicsView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~GraphicsView() override;

    void getVidodPoints(QEvent* event);
    QPoint pressPoint() const { return mPress; }
    bool clickTimerRunning() const;

signals:
    void deleteEmptyItem();

public slots:
    void mouseClick();

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void init();

    VXTickTimer* mClickTimer = nullptr;
    QPoint mPress;
    QList<QTouchEvent::TouchPoint> mPoints;
};
