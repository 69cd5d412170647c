// The animated waiting icon: 36 x 36, eight frames, one step every 500 ms from construction on.
// Hiding it does not stop the count, it only spares the repaint.
#pragma once

#include <vxtoolkit/VXTickSource.h>
#include <vxtoolkit/VXWidgets.h>

#include <QImage>
#include <QVector>

class LoadingIconWidget : public VXCommonWidget {
    Q_OBJECT
public:
    explicit LoadingIconWidget(QWidget* parent = nullptr);

    // Starts the timer (again, when it runs) at 500 ms.
    void startLoadingTimer();
    // Stops the timer; the current frame stays shown.
    void stopLoadingTimer();
    // Starts a running timer again (after a change of the system time); a stopped one stays stopped.
    void resetTimer();

    bool isLoading() const { return mTimer.isActive(); }
    int frame() const { return mFrame; }

public slots:
    void slotUpdateLoadingImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<QImage> mFrames;
    int mFrame = 0;
    VXTickTimer mTimer;
};
