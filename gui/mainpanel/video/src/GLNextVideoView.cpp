/*
 * Turns mouse input on the NEXT view into one of three things: a chroma-key sample position, a
 * point for auto-tracking, or pan, tilt and zoom from a ball and knob drawn over the picture. A
 * press picks the use from the mode flags and may grab a control; moves pass through beginMove()
 * to moveBall() or moveKnob(), which signal changed directions and levels; release signals the
 * stop and puts the controls back at rest. Positions and flags are also what
 * GLVideoView::drawCamera() paints from, so a change needs an update() to be seen.
 */
#include <mainpanelvideo/GLNextVideoView.h>

#include <cmnfw/ILogManager.h>

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

const char* const kSetupModule = "SystemSetup";
const char* const kModeModule = "Overlaid Controller]";
const char* const kAdjustModule = "Overlaid Controller";

// Tests the pixel's centre, hence the 0.5, and takes the radius from the width alone, so r should
// be square. In a 10 by 10 box at the origin, pixel (0, 5) is inside (20.5 against 25) and the
// corner (0, 0) is outside (40.5).
bool inCircleOf(const QRect& r, QPoint p) {
    const double cx = r.left() + r.width() / 2.0, cy = r.top() + r.height() / 2.0;
    const double radius = r.width() / 2.0;
    const double dx = p.x() + 0.5 - cx, dy = p.y() + 0.5 - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// 0 in the dead band, then 2 for the first 12 pixels beyond it, one more per further 12, at most 11.
int speedLevel(int v, int lowEdge, int highEdge) {
    // With the pan edges 332 and 367, a ball at 367 gives 2, at 379 gives 3 and at its right limit
    // 469 gives 10.
    if (v >= highEdge)
        return std::min(11, 2 + (v - highEdge) / 12);
    // lowEdge itself belongs to the dead band, so counting starts one pixel below it: 331 gives 2
    // and the left limit 228 gives 10, as on the other side.
    if (v < lowEdge)
        return std::min(11, 2 + (lowEdge - 1 - v) / 12);
    return 0;
}

} // namespace

GLNextVideoView::GLNextVideoView(QFont* font, QWidget* parent, QGLWidget* shareWidget)
    : GLVideoView(parent, shareWidget, font) {
    // The base class then makes the GL context when the view is shown instead of at its first
    // paint, and does not skip black paints.
    setReadyAtShow(true);
}

void GLNextVideoView::setAutoTrackingEnable(int port, bool on) {
    if (port < 0 || port > 5)
        return;
    // Enabling one port clears the rest, so at most one port is enabled; disabling touches only
    // the given port.
    if (on)
        std::fill(std::begin(mTrackingEnabled), std::end(mTrackingEnabled), false);
    mTrackingEnabled[port] = on;
}

void GLNextVideoView::setSelectedPortNum(int port, bool isEffectExist) {
    LOG_USER_OPERATE(kSetupModule, 200, "%s portNum=%d isEffectExist=%d", Q_FUNC_INFO, port, isEffectExist);
    // A port outside 0 to 5 leaves the earlier port and its effect flag in force.
    if (port < 0 || port > 5)
        return;
    mPort = port;
    mEffectOnPort = isEffectExist;
}

void GLNextVideoView::setChromakeyAutoMode(bool on) {
    LOG_USER_OPERATE(kSetupModule, 200, "%s isAutoMode=%d", Q_FUNC_INFO, on);
    mChromaAuto = on;
}

void GLNextVideoView::setIsSubCamWidgetShow(bool show) {
    LOG_USER_OPERATE(kSetupModule, 200, "%s isShow=%d", Q_FUNC_INFO, show);
    mSubCamShown = show;
    // Brings back an overlay the user had opened before the widget was hidden. mSubCamShown must
    // be stored first, because isOverlayedController() reads it.
    if (isOverlayedController() && mOverlayRequested) {
        if (show && !mOverlayShown) {
            mOverlayShown = true;
            update();
            emit signalCamTabStateByUser(true);
            return;
        }
    }
    // mOverlayRequested is left set here, which is what lets a later show reopen the overlay.
    if (!show && mOverlayShown) {
        resetController();
        emit signalCamTabStateByUser(false);
    }
}

void GLNextVideoView::setIsEnableShowCamTab(bool on) {
    LOG_USER_OPERATE(kSetupModule, 200, "%s isEnable=%d", Q_FUNC_INFO, on);
    mCamTabEnabled = on;
    // Closes the overlay when any condition of isOverlayedController() fails, so even a call with
    // on true can close it, for example while the selected port is tracked.
    if (isOverlayedController() || !mOverlayShown)
        return;
    resetController();
    // Without this, the next setIsSubCamWidgetShow(true) could reopen the overlay.
    mOverlayRequested = false;
    emit signalCamTabStateByUser(false);
    LOG_USER_OPERATE(kModeModule, 200, "Quit Overlaid Controller Mode");
}

bool GLNextVideoView::trackingOnSelectedPort() const {
    return mPort >= 0 && mPort <= 5 && mTrackingEnabled[mPort];
}

bool GLNextVideoView::isOverlayedController() const {
    return !mChromaAuto && mCamTabEnabled && !trackingOnSelectedPort() && mSubCamShown && !mTrackingRunning;
}

void GLNextVideoView::mousePressEvent(QMouseEvent* e) {
    if (mTaking)
        return;
    const QPoint p = e->pos();
    if (mChromaAuto) {
        placeSampleBox(p);
        resetController();
        LOG_USER_OPERATE(kSetupModule, 200, "%s State=AutoChromakey", Q_FUNC_INFO);
        return;
    }
    if (mCamTabEnabled) {
        if (trackingOnSelectedPort()) {
            // With an effect on the port the point is not sent, and the press falls through to the
            // plain reset at the end.
            if (!mEffectOnPort) {
                // The next controller converts the point for the tracker.
                emit signalSendAutoTrackingMousePressEvent(p.x(), p.y());
                resetController();
                LOG_USER_OPERATE(kSetupModule, 200, "%s State=AutoTracking", Q_FUNC_INFO);
                return;
            }
        } else if (mSubCamShown && !mTrackingRunning) {
            // Drags are measured as steps from mLast, so it has to be set before the first move.
            // The hit tests precede the opening below, so the press that opens the overlay can
            // already grab a control.
            mLast = p;
            if (inCircleOf(kBallHit, p) && mBallChangeEnabled)
                mBallGrabbed = true;
            else if (inCircleOf(kKnobHit, p) && mZoomChangeEnabled)
                mZoomGrabbed = true;
            if (!mOverlayShown) {
                mOverlayShown = true;
                mOverlayRequested = true;
                emit signalCamTabStateByUser(true);
                LOG_USER_OPERATE(kModeModule, 200, "Enter Overlaid Controller Mode");
            } else if (!kBallBase.contains(p) && !kZoomTrack.contains(p)) {
                resetController();
                mOverlayRequested = false;
                emit signalCamTabStateByUser(false);
                LOG_USER_OPERATE(kModeModule, 200, "Quit Overlaid Controller Mode");
            }
            update();
            LOG_USER_OPERATE(kSetupModule, 200, "%s State=CameraController", Q_FUNC_INFO);
            return;
        }
    }
    resetController();
    LOG_USER_OPERATE(kSetupModule, 200, "%s State=None", Q_FUNC_INFO);
}

void GLNextVideoView::mouseMoveEvent(QMouseEvent* e) {
    if (!mOverlayShown || !(mBallGrabbed || mZoomGrabbed))
        return;
    const QPoint p = e->pos();
    // The height the knob would move to: with the knob at 190, the last point at 200 and the
    // pointer at 230, it is 220.
    const QPoint q(p.x(), p.y() - mLast.y() + mKnob.y());
    if (kBallBase.contains(p) || kZoomTrack.contains(q)) {
        // Must run before mLast is replaced, since the step is p minus mLast. After a snap
        // mOutOfBoard stays set, so snapping goes on until the pointer is well inside the board.
        beginMove(p);
        mLast = p;
        if (!mSnapped)
            mOutOfBoard = false;
        placeSampleBox(p);
    } else {
        if (mBallMoving) {
            mOutOfBoard = true;
            // The ball waits where it is; measuring from 24 pixels inside its corner makes it line
            // up with the pointer when that returns.
            mLast = mBall + QPoint(24, 24);
        } else {
            mOutOfBoard = false;
        }
        if (mZoomMoving)
            moveKnobOutside(p);
    }
    update();
}

void GLNextVideoView::mouseReleaseEvent(QMouseEvent*) {
    releaseController();
    update();
}

void GLNextVideoView::placeSampleBox(QPoint p) {
    if (!mChromaAuto)
        return;
    const float half = mSampleSize / 2;
    // Keeps the whole box inside the view: size 40 in a width of 960 limits x to 20 to 940. The
    // inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow, when the view is smaller than the box.
    const float x = std::clamp(float(p.x()), half, std::max(half, width() - half));
    const float y = std::clamp(float(p.y()), half, std::max(half, height() - half));
    emit signalSetAutoChromakeySampleArea(x, y, mSampleSize);
}

void GLNextVideoView::releaseController() {
    if (mBallGrabbed)
        emit signalStopBallChange();
    if (mZoomGrabbed)
        emit signalZoomChange(0);
    mBallGrabbed = mBallMoving = mZoomGrabbed = mZoomMoving = false;
    mBall = kBallRest;
    mKnob = kKnobRest;
    // Clearing the remembered levels makes the next drag signal its level even when it equals the
    // last one sent.
    mPanLevel = mTiltLevel = mPanDirection = mTiltDirection = mZoomLevel = 0;
}

void GLNextVideoView::resetController() {
    // Callers may reset at any time: with no overlay shown, no stop signals go out.
    if (!mOverlayShown)
        return;
    releaseController();
    mOverlayShown = false;
    update();
}

void GLNextVideoView::beginMove(QPoint p) {
    const QPoint q(p.x(), p.y() - mLast.y() + mKnob.y());
    // The pointer's place picks the control, and once one has moved the other is shut out until
    // release.
    if (!mZoomMoving && kBallBase.contains(p))
        moveBall(p);
    else if (!mBallMoving && kZoomTrack.contains(q))
        moveKnob(p);
}

void GLNextVideoView::moveBall(QPoint p) {
    if (mOutOfBoard) {
        // Handles one axis: a pointer in an edge band puts the ball at that limit, otherwise the
        // ball moves by the pointer's step. For x, 240 gives 228 and 500 gives 469.
        auto snap = [this](int v, int ball, int last, int lowFrom, int lowTo, int low, int highFrom,
                           int highTo, int high) {
            if (v >= lowFrom && v <= lowTo) {
                mSnapped = true;
                return low;
            }
            if (v >= highFrom && v <= highTo) {
                mSnapped = true;
                return high;
            }
            return v + ball - last;
        };
        const int sx = snap(p.x(), mBall.x(), mLast.x(), 228, 250, 228, 491, 515, 469);
        const int sy = snap(p.y(), mBall.y(), mLast.y(), 65, 87, 65, 328, 352, 306);
        // Back in the inner area, snapping ends and the ordinary step below applies.
        if (p.x() > 250 && p.x() <= 490 && p.y() > 87 && p.y() <= 327) {
            mSnapped = false;
        } else if (mSnapped) {
            mBall = QPoint(sx, sy);
            mBallMoving = true;
            sendDirections();
            sendLevels();
            return;
        }
    }
    mBall += p - mLast;
    if (!kInnerBall.contains(p))
        mBall = QPoint(std::clamp(mBall.x(), 228, 469), std::clamp(mBall.y(), 65, 306));
    mBallMoving = true;
    sendDirections();
    sendLevels();
    LOG_USER_OPERATE(kAdjustModule, 200, "Adjust Pan/Tilt to (%d ,%d)", mBall.x(), mBall.y());
}

void GLNextVideoView::moveKnob(QPoint p) {
    // The travel of 30 to 350 is 160 pixels either side of 190, the zero point of sendZoom().
    mKnob.setY(std::clamp(p.y() + mKnob.y() - mLast.y(), 30, 350));
    mZoomMoving = true;
    sendZoom();
}

void GLNextVideoView::moveKnobOutside(QPoint p) {
    moveKnob(p);
    int y = p.y();
    // Near or past an end of the track, the next step is measured from 24 below the knob's top.
    // With the pointer at 10 the knob stops at 30 and mLast at 54, so the knob stays until the
    // pointer passes 54; at 60 it is at 36.
    if ((y >= 30 && y <= 54) || (y >= 374 && y <= 398) || y < 30 || y > 398)
        y = mKnob.y() + 24;
    mLast = QPoint(p.x(), y);
}

void GLNextVideoView::sendDirections() {
    // The limits match those in sendLevels(), so a direction of none goes with level 0. Callers
    // send directions first, so a new direction is signalled before its speed.
    const int pan = mBall.x() < 332   ? CameraCtrl::MOVE_LEFT
                    : mBall.x() < 367 ? CameraCtrl::MOVE_NONE
                                      : CameraCtrl::MOVE_RIGHT;
    const int tilt = mBall.y() < 169   ? CameraCtrl::MOVE_UP
                     : mBall.y() < 204 ? CameraCtrl::MOVE_NONE
                                       : CameraCtrl::MOVE_DOWN;
    if (pan != mPanDirection) {
        mPanDirection = pan;
        emit signalPanMoveDirectionChange(CameraCtrl::emMoveDirection(pan));
    }
    if (tilt != mTiltDirection) {
        mTiltDirection = tilt;
        emit signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection(tilt));
    }
}

void GLNextVideoView::sendLevels() {
    const int pan = speedLevel(mBall.x(), 332, 367);
    const int tilt = speedLevel(mBall.y(), 169, 204);
    if (pan != mPanLevel) {
        mPanLevel = pan;
        emit signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel(pan));
    }
    if (tilt != mTiltLevel) {
        mTiltLevel = tilt;
        emit signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel(tilt));
    }
}

void GLNextVideoView::sendZoom() {
    const int d = mKnob.y() - 190;
    // Rounds away from zero, so one pixel off centre already zooms: 191 gives 1, 189 gives -1, and
    // the ends 350 and 30 give 8 and -8.
    const int level = d < 0 ? int(std::floor(d / 20.0)) : int(std::ceil(d / 20.0));
    if (level != mZoomLevel) {
        mZoomLevel = level;
        emit signalZoomChange(level);
    }
}
