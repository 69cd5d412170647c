#include <subpanelcommon/LoadingIconWidget.h>

#include <QPainter>

namespace {
constexpr int kStepMs = 500;
constexpr int kFrames = 8;
constexpr int kSide = 36;
} // namespace

LoadingIconWidget::LoadingIconWidget(QWidget* parent) : VXCommonWidget(parent) {
    for (int i = 1; i <= kFrames; ++i)
        mFrames.append(QImage(QStringLiteral(":/Camera/Waiting_%1").arg(i, 2, 10, QLatin1Char('0'))));
    mTimer.setInterval(kStepMs);
    connect(&mTimer, &VXTickTimer::timeout, this, &LoadingIconWidget::slotUpdateLoadingImage);
    mTimer.start();
    setFixedSize(kSide, kSide);
}

void LoadingIconWidget::startLoadingTimer() {
    mTimer.start(kStepMs);
}

void LoadingIconWidget::stopLoadingTimer() {
    mTimer.stop();
}

void LoadingIconWidget::resetTimer() {
    if (!mTimer.isActive())
        return;
    mTimer.stop();
    mTimer.start(kStepMs);
}

void LoadingIconWidget::slotUpdateLoadingImage() {
    mFrame = (mFrame + 1) % kFrames;
    if (isVisible())
        update();
}

void LoadingIconWidget::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawImage(0, 0, mFrames.at(mFrame));
    }
    VXCommonWidget::paintEvent(event);
}
