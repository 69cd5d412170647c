/*
 * Fills one panel with 64-pixel buttons and leads the tester through targets_ with a red one. The
 * constructor builds the grid, then calls exec() once to light the first target; after that each
 * press of the red button re-enters exec(), which clears the pressed target and lights the next.
 * step_ counts the targets lit so far, so targets_[step_ - 1] is the one just pressed.
 */
#include "DiagWidget.h"

#include "PowerEvent.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
const char kGrey[] = "QPushButton {background-color: grey; color: black}";
const char kWhite[] = "QPushButton {background-color: white; color: black}";
const char kRed[] = "QPushButton {background-color: red; color: blue}";
} // namespace

DiagWidget::DiagWidget(diag::Screen screen, QWidget* parent) : QWidget(parent) {
    bool main = screen == diag::Screen::Main;
    columns_ = main ? 30 : 20;
    rows_ = main ? 17 : 12;
    quitRow_ = main ? 8 : 6;
    int w = main ? 1920 : 1280, h = main ? 1080 : 768;
    int lc = columns_ - 1, lr = rows_ - 1;
    // The main panel's 30 x 17 grid gives corners up to (29, 16) and the centre (15, 8).
    targets_ = {QPoint(0, 0), QPoint(lc, 0), QPoint(lc, lr), QPoint(0, lr), QPoint(columns_ / 2, rows_ / 2)};
    setGeometry(0, 0, w, h);
    QFont font("Times", 9);
    font.setBold(true);
    grid_.resize(rows_);
    for (int r = 0; r < rows_; ++r) {
        grid_[r].resize(columns_);
        for (int c = 0; c < columns_; ++c) {
            auto* b = new QPushButton(QCoreApplication::translate("DiagWidget", "&"), this);
            b->setStyleSheet(kGrey);
            b->setFont(font);
            b->setGeometry(c * 64, r * 64, 64, 64);
            b->setAttribute(Qt::WA_AcceptTouchEvents);
            grid_[r][c] = b;
        }
    }
    QPushButton* quit = grid_[quitRow_][0];
    quit->setStyleSheet(kWhite);
    quit->setText(QStringLiteral("Quit"));
    connect(quit, &QPushButton::clicked, this, &DiagWidget::error_exit);
    connect(&timer_, &QTimer::timeout, this, &DiagWidget::external_quit);
    timer_.start(1000);
    exec();
}

void DiagWidget::exec() {
    printf("%s: %d\n", "diagbutton.cpp", step_);
    fflush(stdout);
    if (step_ > 0) {
        QPoint t = targets_[step_ - 1];
        QPushButton* prev = grid_[t.y()][t.x()];
        prev->setStyleSheet(kGrey);
        prev->setText(QString());
        // Without this an old target would still advance the sequence when pressed again.
        disconnect(prev, &QPushButton::clicked, this, &DiagWidget::exec);
        // step_ is 5 on the fifth press. The return matters when end_process is replaced by
        // something that comes back: targets_[5] does not exist.
        if (step_ > 4) {
            diag::end_process(0);
            return;
        }
    }
    QPoint t = targets_[step_];
    QPushButton* target = grid_[t.y()][t.x()];
    target->setStyleSheet(kRed);
    target->setText(QStringLiteral("Push"));
    connect(target, &QPushButton::clicked, this, &DiagWidget::exec);
    ++step_;
}

void DiagWidget::error_exit() {
    diag::end_process(255);
}

void DiagWidget::external_quit() {
    if (diag::power_event())
        diag::end_process(1);
}
