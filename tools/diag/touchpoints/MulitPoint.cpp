/*
 * Collects the touch points of each touch event and decides in the paint whether enough fingers
 * are down. The event handler only replaces the list and asks for a repaint; the paint draws the
 * count and the discs, then latches success and starts a one-second timer. When that timer fires,
 * the process ends with status 0. Success stays latched, so lifting the fingers during that second
 * does not undo it.
 */
#include "MulitPoint.h"

#include <QPainter>
#include <QTouchEvent>

const QVector<QColor>& MulitPoint::colours() {
    static const QVector<QColor> list = {
        QColor("green"), QColor("purple"), QColor("red"),   QColor("blue"), QColor("yellow"),
        QColor("pink"),  QColor("orange"), QColor("brown"), QColor("grey"), QColor("black"),
        QColor("black"), QColor("black"),  QColor("black"), QColor("black")};
    return list;
}

MulitPoint::MulitPoint(diag::Screen screen, QWidget* parent) : QWidget(parent) {
    bool main = screen == diag::Screen::Main;
    size_ = main ? QSize(1920, 1080) : QSize(1280, 768);
    textOffset_ = main ? QPoint(100, 100) : QPoint(50, 50);
    fontSize_ = main ? 300 : 150;
    required_ = main ? 10 : 6;
    quit_ = diag::add_quit_button(this, "MulitPoint");
    connect(quit_, &QPushButton::clicked, this, &MulitPoint::error_exit);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MulitPoint::timeout);
    // Without this attribute Qt sends the widget no touch events, and the list of points would
    // stay empty.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setGeometry(0, 0, size_.width(), size_.height());
}

void MulitPoint::error_exit() {
    diag::end_process(255);
}

void MulitPoint::timeout() {
    if (done_) {
        diag::end_process(0);
        return;
    }
    update();
    done_ = true;
}

bool MulitPoint::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        // A touch event carries the whole current set of points, so the list is rebuilt; appending
        // to the old one would count a moving finger twice.
        points_.clear();
        for (const QTouchEvent::TouchPoint& p : static_cast<QTouchEvent*>(e)->touchPoints())
            points_.append(p.pos().toPoint());
        update();
        break;
    }
    case QEvent::TouchEnd:
        points_.clear();
        update();
        break;
    default:
        break;
    }
    // The base class goes first because it may ignore the touch; the accept below then has the
    // last word.
    bool handled = QWidget::event(e);
    // Touches are this widget's own: taking them keeps the updates and the end coming.
    if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate ||
        e->type() == QEvent::TouchEnd) {
        e->accept();
        return true;
    }
    return handled;
}

void MulitPoint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font("Times", fontSize_);
    font.setBold(true);
    painter.setFont(font);
    if (done_) {
        painter.drawText(width() / 2 - 2 * textOffset_.x(), height() / 2 + textOffset_.y(),
                         QStringLiteral("OK"));
        return;
    }
    painter.drawText(width() / 2 - textOffset_.x(), height() / 2 + textOffset_.y(),
                     QString::number(missing()));
    const QVector<QColor>& list = colours();
    for (int i = 0; i < points_.size(); ++i) {
        // A panel reporting more points than there are colours gets the list again from its start.
        painter.setBrush(list[i % list.size()]);
        const QPoint& p = points_[i];
        // Both corners belong to the rectangle: x = 500 spans 430 to 569, 140 pixels centred on
        // the finger.
        painter.drawEllipse(QRect(QPoint(p.x() - 70, p.y() - 70), QPoint(p.x() + 69, p.y() + 69)));
    }
    // Ten points on the main screen give 10 - 10 = 0 missing; done_ makes later paints return
    // early, so the timer is not restarted.
    if (points_.size() == required_ && !done_) {
        done_ = true;
        timer_.start(1000);
    }
}
