#include "LineCheck.h"

#include "PowerEvent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <cstdio>
#include <cstdlib>

PaceMaker::PaceMaker(int width, int height) : screenWidth(width), screenHeight(height), pixmap(64, 64) {
    pixmap.fill(Qt::blue);
    reset();
}

void PaceMaker::reset() {
    x = screenWidth - 64;
    y = 0;
    movingLeft = true;
    toDraw = false;
    steps = 0;
    clock.start();
}

int PaceMaker::due() const {
    // Rounded, so a tick a little early or late takes its one step.
    return static_cast<int>((clock.elapsed() + kStepMs / 2) / kStepMs) - steps;
}

void PaceMaker::step() {
    if (movingLeft) {
        x -= 64;
        if (x < 64)
            movingLeft = false;
    } else {
        y += 64;
    }
    ++steps;
    toDraw = true;
}

LineCheck::LineCheck(diag::Screen screen, int threshold, QWidget* parent)
    : QWidget(parent), threshold_(threshold), width_(screen == diag::Screen::Main ? 1920 : 1280),
      height_(screen == diag::Screen::Main ? 1080 : 768),
      textOffset_(screen == diag::Screen::Main ? QPoint(100, 100) : QPoint(50, 50)),
      fontSize_(screen == diag::Screen::Main ? 250 : 120), mark_(20, 20), pm_(width_, height_) {
    mark_.fill(Qt::red);
    {
        QPainter p(&mark_);
        p.drawRect(0, 0, 19, 19); // the default pen as its outline
    }
    auto* quit = diag::add_quit_button(this, "LineCheck");
    connect(quit, &QPushButton::clicked, this, &LineCheck::error_exit);
    connect(&quitTimer_, &QTimer::timeout, this, &LineCheck::timeout_quit);
    connect(&pmTimer_, &QTimer::timeout, this, &LineCheck::timeout_pm);
    pmTimer_.setTimerType(Qt::PreciseTimer);
    pmTimer_.start(PaceMaker::kStepMs);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setGeometry(0, 0, width_, height_);
}

void LineCheck::error_exit() {
    diag::end_process(255);
}

void LineCheck::timeout_quit() {
    if (!quitTicked_) {
        quitTicked_ = true;
        return;
    }
    diag::end_process(0);
}

void LineCheck::timeout_pm() {
    // The pace maker keeps its speed by the clock from the check's first paint: a tick that comes late
    // (a busy box) takes every step due since, so a finger at the same pace is not judged ahead of it.
    for (int n = shown_ ? pm_.due() : 0; n > 0; --n) {
        pm_.step();
        // Painted at once and alone: a paint of the pace maker draws nothing else, so it must not be
        // merged with a pending paint of the text or the trace.
        if (pm_.y < height_)
            repaint(pm_.x, pm_.y, 64, 64);
        else
            pm_.toDraw = false; // past the bottom: nothing to paint, and the next paint is not its
    }
    if (diag::power_event())
        diag::end_process(0);
}

// Only the text's area is painted again, so the trace and the pace maker's squares stay on screen
// until a full repaint.
void LineCheck::repaintText() {
    QFont font("Times", fontSize_);
    font.setBold(true);
    QFontMetrics fm(font);
    int baseline = height_ / 2 + textOffset_.y();
    repaint(2 * textOffset_.x(), baseline - fm.ascent(),
            fm.horizontalAdvance(QStringLiteral("Try Again")) + 8, fm.ascent() + fm.descent());
}

void LineCheck::fail() {
    first_ = true;
    state_ = TryAgain;
    pm_.reset();
    repaint();
}

void LineCheck::lift() {
    if (state_ != Ok)
        fail();
}

bool LineCheck::check() {
    int d;
    if (state_ == Horizon) {
        if (cur_.y() > 63 || cur_.x() < pm_.x)
            return false;
        d = std::abs(cur_.x() - prev_.x());
    } else {
        if (cur_.x() > 63 || cur_.y() > pm_.y)
            return false;
        d = std::abs(cur_.y() - prev_.y());
    }
    printf("diff: %d (x,y=%d,%d)\n", d, cur_.x(), cur_.y());
    fflush(stdout);
    if (d >= threshold_)
        return false;
    if (state_ == Horizon && cur_.x() < 64) {
        state_ = Vertical;
        repaintText();
    }
    if (cur_.x() <= 64 && cur_.y() >= height_ - 64) {
        // The state changes before the text is painted at once, so the panel shows "OK".
        state_ = Ok;
        repaintText();
        quitTimer_.start(1000);
    }
    return true;
}

void LineCheck::sample(int x, int y) {
    if (state_ == Ok)
        return;
    if (state_ == Start || state_ == TryAgain) {
        if (x < width_ - 64 || y >= 64 || y < 0)
            return;
        state_ = Horizon;
        repaintText();
    }
    if (first_) {
        prev_ = cur_ = QPoint(x, y);
        first_ = false;
    } else {
        prev_ = cur_;
        cur_ = QPoint(x, y);
    }
    if (check())
        repaint(QRect(QPoint(x - 10, y - 10), QPoint(x + 9, y + 9)));
    else if (state_ != Ok)
        fail();
}

bool LineCheck::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        const auto& points = static_cast<QTouchEvent*>(e)->touchPoints();
        if (!points.isEmpty()) {
            QPoint p = points.first().pos().toPoint();
            sample(p.x(), p.y());
        }
        e->accept();
        return true;
    }
    case QEvent::TouchEnd:
        lift();
        e->accept();
        return true;
    case QEvent::MouseMove: {
        QPoint p = static_cast<QMouseEvent*>(e)->pos();
        sample(p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease:
        lift();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void LineCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (pm_.toDraw) {
        painter.drawPixmap(pm_.x, pm_.y, pm_.pixmap);
        pm_.toDraw = false;
        return;
    }
    static const struct {
        const char* text;
        const char* colour;
        bool mark;
    } kStates[] = {{"Start", "black", false},
                   {"Horizon", "black", true},
                   {"Vertical", "black", true},
                   {"Try Again", "red", false},
                   {"OK", "green", true}};
    if (!shown_) {
        // The first sight of the check: the pace maker starts here, and none of its squares is lost
        // under this paint.
        shown_ = true;
        pm_.reset();
    }
    const auto& s = kStates[state_];
    QFont font("Times", fontSize_);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(s.colour));
    painter.drawText(2 * textOffset_.x(), height_ / 2 + textOffset_.y(), QString::fromLatin1(s.text));
    if (s.mark)
        painter.drawPixmap(cur_.x() - 10, cur_.y() - 10, mark_);
}
