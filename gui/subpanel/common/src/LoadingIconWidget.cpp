#include <subpanelcommon/LoadingIconWidget.h>

#include <QPainter>

namespace {
constexpr int kStepMs = 100;
constexpr int kFrames = 8;
} // namespace

LoadingIconWidget::LoadingIconWidget(QWidget* parent) : QWidget(parent) {
    for (int i = 1; i <= kFrames; ++i)
        mFrames.append(QImage(QStringLiteral(":/Views/Loading_Icon-%1").arg(i, 2, 10, QLatin1Char('0'))));
    setFixedSize(mFrames.first().isNull() ? QSize(36, 36) : mFrames.first().size());
    mTimer.setInterval(kStepMs);
    connect(&mTimer, &VXTickTimer::timeout, this, &LoadingIconWidget::slotStep);
}

void LoadingIconWidget::startLoadingTimer() {
    mFrame = 0;
    mTimer.start();
    update();
}

void LoadingIconWidget::stopLoadingTimer() {
    mTimer.stop();
}

void LoadingIconWidget::resetTimer() {
    if (mTimer.isActive())
        mTimer.start();
}

void LoadingIconWidget::slotStep() {
    mFrame = (mFrame + 1) % kFrames;
    update();
}

void LoadingIconWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, mFrames.at(mFrame));
}
