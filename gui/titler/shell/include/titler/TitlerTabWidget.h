// The template picker's tab widget: a framed pane background and a dark band behind its tab bar.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QPixmap>

class TitlerTabWidget : public VXTabWidget {
    Q_OBJECT
public:
    explicit TitlerTabWidget(QWidget* parent = nullptr);
    // The pane frame (type 8, 1053 x 599) drawn at (x, y).
    void setPainLine(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mPane;
    int mX = 0;
    int mY = 0;
};
