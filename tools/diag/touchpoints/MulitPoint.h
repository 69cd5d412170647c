// The multi-point touch test: the number of fingers still missing, a coloured disc under every finger,
// "OK" and the end with status 0 one second after enough fingers touched at once; "Quit" ends it
// with 255.
#pragma once

#include "QtDiag.h"

#include <QColor>
#include <QPoint>
#include <QTimer>
#include <QVector>
#include <QWidget>

class MulitPoint : public QWidget {
    Q_OBJECT
public:
    explicit MulitPoint(diag::Screen screen, QWidget* parent = nullptr);

    int required() const { return required_; }
    int missing() const { return required_ - points_.size(); }
    bool done() const { return done_; }
    QSize screenSize() const { return size_; }
    QPushButton* quitButton() const { return quit_; }
    static const QVector<QColor>& colours();

public slots:
    void error_exit();
    void timeout();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QSize size_;
    QPoint textOffset_;
    int fontSize_;
    int required_;
    QVector<QPoint> points_;
    bool done_ = false;
    QTimer timer_;
    QPushButton* quit_;
};
