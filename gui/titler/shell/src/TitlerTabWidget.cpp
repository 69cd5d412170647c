#include <titler/TitlerTabWidget.h>

#include <titler/DrawBoundingRectangle.h>

#include <QPainter>
#include <QTabBar>

TitlerTabWidget::TitlerTabWidget(QWidget* parent) : VXTabWidget(parent) {}

void TitlerTabWidget::setPainLine(int x, int y) {
    DrawBoundingRectangle frames(nullptr);
    mPane = frames.paintBoundingRectangle(8);
    mX = x;
    mY = y;
    update();
}

void TitlerTabWidget::paintEvent(QPaintEvent* event) {
    VXTabWidget::paintEvent(event);
    QPainter painter(this);
    if (!mPane.isNull())
        painter.drawPixmap(mX, mY, mPane);
    // The tab bar, a child, paints over this band: it shows behind and between the tabs.
    painter.fillRect(QRect(0, 0, width(), tabBar()->height() - 3), QColor(51, 51, 51));
}
