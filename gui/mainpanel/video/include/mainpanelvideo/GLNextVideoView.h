// The NEXT monitor: a GL view that also turns touches into the camera's pan, tilt and zoom (through
// the overlaid controller of a ball and a zoom knob), auto-tracking start points and chroma-key
// sample areas. It only emits signals: the main window hands them to the next controller, which
// owns the way to the camera and the tracker. GUI thread only.
#pragma once

#include <mainpanelvideo/GLVideoView.h>

#include <payload/CameraCtrlPropId.h>

#include <QPoint>
#include <QRect>

#include <cstdint>

class GLNextVideoView : public GLVideoView {
    Q_OBJECT
public:
    GLNextVideoView(QFont* font, QWidget* parent, QGLWidget* shareWidget);

    void setIsEnableBallChange(bool on) { mBallChangeEnabled = on; }
    void setIsEnableZoomChange(bool on) { mZoomChangeEnabled = on; }
    void showCamView(bool on) { mOverlayRequested = on; }
    void setAutoTrackingEnable(int port, bool on);
    void setAutoTrackingRun(bool on) { mTrackingRunning = on; }
    void setIsTakeing(bool on) { mTaking = on; }
    void setSelectedPortNum(int port, bool isEffectExist);
    void setChromakeyAutoMode(bool on);
    void setIsSubCamWidgetShow(bool show);
    void setIsEnableShowCamTab(bool on);
    bool isOverlayedController() const;

    bool overlayShown() const { return mOverlayShown; }
    QPoint ballPosition() const { return mBall; }
    QPoint knobPosition() const { return mKnob; }

signals:
    void signalNextViewClicked();
    void signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel speedLevel);
    void signalPanMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection moveDirection);
    void signalZoomChange(int32_t zoomLevel);
    void signalStopBallChange();
    void signalCamTabStateByUser(bool isShow);
    void signalSetCameraViewState(bool isShow);
    void signalSetAutoChromakeySampleArea(float centerX, float centerY, float size);
    void signalSendAutoTrackingMousePressEvent(int centerX, int centerY);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool trackingOnSelectedPort() const;
    void placeSampleBox(QPoint p);
    // Sends stop-ball or zoom 0 for what was held and puts the ball and knob back at rest.
    void releaseController();
    // The press steps' reset: only while the overlay is shown, which it then hides.
    void resetController();
    void beginMove(QPoint p);
    void moveBall(QPoint p);
    void moveKnob(QPoint p);
    void moveKnobOutside(QPoint p);
    void sendDirections();
    void sendLevels();
    void sendZoom();

    // View pixels, inclusive corners.
    static inline const QRect kBallHit{QPoint(349, 186), QPoint(396, 233)};
    static inline const QRect kKnobHit{QPoint(680, 190), QPoint(727, 237)};
    static inline const QRect kBallBase{QPoint(230, 67), QPoint(515, 352)};
    static inline const QRect kZoomTrack{QPoint(680, 30), QPoint(723, 349)};
    static inline const QRect kInnerBall{QPoint(276, 113), QPoint(469, 306)};

    bool mTaking = false;
    bool mCamTabEnabled = false;
    bool mBallChangeEnabled = false;
    bool mZoomChangeEnabled = false;
    bool mSubCamShown = false;
    bool mOverlayRequested = false;
    bool mChromaAuto = false;
    bool mOutOfBoard = false;
    bool mSnapped = false;
    QPoint mLast{0, 0};
    int mPanLevel = 0;
    int mTiltLevel = 0;
    int mPanDirection = 0;
    int mTiltDirection = 0;
    int mZoomLevel = 0;
    float mSampleSize = 50.0f;
    bool mTrackingEnabled[6] = {};
    int mPort = 0;
    bool mEffectOnPort = false;
    bool mTrackingRunning = false;
};
