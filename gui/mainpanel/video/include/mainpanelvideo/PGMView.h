// The main window's container of the PGM monitor; it only keeps the shared GL widget it was given.
#pragma once

#include <QWidget>

class QGLWidget;

class PGMView : public QWidget {
    Q_OBJECT
public:
    PGMView(QGLWidget* shareWidget, QWidget* parent) : QWidget(parent), mShareWidget(shareWidget) {}
    ~PGMView() override { mShareWidget = nullptr; }

    QGLWidget* shareWidget() const { return mShareWidget; }

private:
    QGLWidget* mShareWidget; // not owned
};
