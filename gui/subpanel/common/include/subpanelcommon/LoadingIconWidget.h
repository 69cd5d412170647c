// The animated waiting icon: eight frames round the colour wheel, one step every 100 ms while its
// timer runs.
#pragma once

#include <vxtoolkit/VXTickSource.h>

#include <QImage>
#include <QVector>
#include <QWidget>

class LoadingIconWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIconWidget(QWidget* parent = nullptr);

    void startLoadingTimer();
    void stopLoadingTimer();
    // Starts the timer again when it runs (after a change of the system time).
    void resetTimer();

    bool isLoading() const { return mTimer.isActive(); }
    int frame() const { return mFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotStep();

private:
    QVector<QImage> mFrames;
    int mFrame = 0;
    VXTickTimer mTimer;
};
