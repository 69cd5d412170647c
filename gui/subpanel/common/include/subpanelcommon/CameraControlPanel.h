// The touch pad with a draggable ball: a PTZ joystick (camera mode: pan/tilt directions and speed
// levels from the ball's distance to the centre, a stop at the release, the ball springing back) or a
// position picker (the ball stays where it is dropped and every move reports its offset from the
// centre). It talks to no controller: its hosts connect its signals.
#pragma once

#include <payload/CameraCtrl.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class VXLabel;

namespace CameraPanel {
enum PANEL_TYPE { PANEL_CAMERA = 0, PANEL_LOGO = 1, PANEL_TRANSFORM = 2 };
}

class CameraControlBall : public QWidget {
    Q_OBJECT
public:
    explicit CameraControlBall(QWidget* parent = nullptr);
    ~CameraControlBall() override;

    void setBallPressed(bool pressed);
    void setBallEnable(bool enable);
    // Which of the three images shows: 0 normal, 1 pressed, 2 disabled.
    int look() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage* mNormal;
    QImage* mPressed;
    QImage* mDisabled;
    QImage* mCurrent;
};

class CameraControlPanel : public QWidget {
    Q_OBJECT
public:
    CameraControlPanel(CameraPanel::PANEL_TYPE type, QWidget* parent, QFont* font);
    ~CameraControlPanel() override;

    virtual void reset();

    CameraCtrl::emSpeedLevel getPanSpeedLevel() const { return mPanSpeed; }
    CameraCtrl::emSpeedLevel getTiltSpeedLevel() const { return mTiltSpeed; }
    CameraCtrl::emMoveDirection getPanMoveDirection() const { return mPanDirection; }
    CameraCtrl::emMoveDirection getTiltMoveDirection() const { return mTiltDirection; }
    bool isEnabled() const { return mEnabled; }
    QRect getBallMoveRect() const { return mBallMoveRect; }
    QRect getBallVisibleRect() const;
    CameraControlBall* getCameraControlBall() { return &mBall; }
    bool isPressed() const { return mPressed; }

    // The pad's own switch; the widget itself stays enabled.
    void setEnabled(bool enable);
    void setBallPosition(int x, int y);
    void setPosition(int x, int y);
    void setValue(float x, float y);
    void changeSystemLanguage();
    void moveBallToCenter();

    VXLabel* captionLabel() const { return mCaption; }
    VXLabel* valueLabel() const { return mValue; }

signals:
    void signalPanMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalStopMovement();
    void signalPositionChanged(int32_t x, int32_t y);
    void signalBallMoveRect(QRect rect);
    void signalMousePressed();
    void signalMouseRelease();

public slots:
    void slotPanSpeedLevelChange() {}
    void slotTiltSpeedLevelChange() {}
    void slotPanMoveDirectionChange() {}
    void slotTiltMoveDirectionChange() {}
    void slotStopMovement() {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint padCentre() const;
    void moveBall(const QPoint& finger);
    void reportCameraMove();
    static CameraCtrl::emSpeedLevel levelFor(int distance);
    QString translatedCaption() const;

    QImage* mBase;
    CameraControlBall mBall;
    CameraCtrl::emSpeedLevel mPanSpeed = CameraCtrl::SPEED_LEVEL_0;
    CameraCtrl::emSpeedLevel mTiltSpeed = CameraCtrl::SPEED_LEVEL_0;
    CameraCtrl::emMoveDirection mPanDirection = CameraCtrl::MOVE_NONE;
    CameraCtrl::emMoveDirection mTiltDirection = CameraCtrl::MOVE_NONE;
    QPoint mGrab;
    QPoint mLastTouch;
    QPoint mLastFinger;
    QRect mBound;
    QRect mBallMoveRect;
    bool mPressed = false;
    bool mEnabled = true;
    CameraPanel::PANEL_TYPE mType;
    QFont* mFont;
    VXLabel* mCaption = nullptr;
    VXLabel* mValue = nullptr;
};
