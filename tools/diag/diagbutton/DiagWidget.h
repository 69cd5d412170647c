// The push-button diagnostic: a screen full of 64 x 64 buttons and a red "Push" button that moves
// through the four corners and the centre; the fifth press ends with status 0, "Quit" with 255 and
// the power-event flag file with 1.
#pragma once

#include "QtDiag.h"

#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <QVector>
#include <QWidget>

class DiagWidget : public QWidget {
    Q_OBJECT
public:
    explicit DiagWidget(diag::Screen screen, QWidget* parent = nullptr);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    QPushButton* button(int column, int row) const { return grid_[row][column]; }
    QPushButton* quitButton() const { return grid_[quitRow_][0]; }
    const QVector<QPoint>& targets() const { return targets_; }
    int step() const { return step_; }

public slots:
    void exec();
    void error_exit();
    void external_quit();

private:
    int columns_, rows_, quitRow_;
    int step_ = 0;
    QVector<QVector<QPushButton*>> grid_;
    QVector<QPoint> targets_;
    QTimer timer_;
};
