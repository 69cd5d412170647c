// The line test: from the top-right corner along the top edge to the left and down the left edge to
// the bottom-left corner, never ahead of the pace maker, never lifted, never jumping by the threshold
// or more between two samples. Touch and a mouse with a button held work alike.
#pragma once

#include "QtDiag.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

// The square that moves ahead of the finger, one square every kStepMs; a record only, never shown as
// a widget.
class PaceMaker : public QWidget {
public:
    static constexpr int kStepMs = 200;
    PaceMaker(int width, int height);
    void reset();
    void step();
    // The steps due by the clock since the last reset and not yet taken.
    int due() const;
    int x = 0, y = 0;
    int steps = 0;
    QElapsedTimer clock;
    int screenWidth, screenHeight;
    bool movingLeft = true;
    bool toDraw = false;
    QPixmap pixmap;
};

class LineCheck : public QWidget {
    Q_OBJECT
public:
    enum State { Start = 0, Horizon = 1, Vertical = 2, TryAgain = 3, Ok = 4 };

    LineCheck(diag::Screen screen, int threshold, QWidget* parent = nullptr);

    State state() const { return state_; }
    const PaceMaker& paceMaker() const { return pm_; }
    // One sample of the finger or of the mouse with a button held.
    void sample(int x, int y);
    void lift();

public slots:
    void timeout_quit();
    void timeout_pm();
    void error_exit();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void fail();
    void repaintText();
    bool check();

    State state_ = Start;
    int threshold_;
    int width_, height_;
    QPoint textOffset_;
    int fontSize_;
    bool first_ = true;
    QPoint cur_, prev_;
    QPixmap mark_;
    QTimer quitTimer_;
    QTimer pmTimer_;
    bool quitTicked_ = false;
    bool shown_ = false; // painted once: the pace maker runs
    PaceMaker pm_;
};
