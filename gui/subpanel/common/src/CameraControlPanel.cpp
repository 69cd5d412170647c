/*
 * Draws a square or wide pad with a draggable ball and turns the drag into signals. Touches on the
 * ball are rewritten as mouse events in pad coordinates, so both inputs run through the same
 * press, move and release handlers. A press fixes the grab point and the finger's range, moveBall
 * shifts the ball from them, and the pad type decides the outcome: the camera pad reports
 * direction and speed level per axis and springs back on release, while the transform pad reports
 * the offset from the centre and leaves the ball where it was dropped. mPressed gates the moves,
 * so nothing is dragged without an accepted press.
 */
#include <subpanelcommon/CameraControlPanel.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kBallSize = 89;
// The ball's picture leaves 4 transparent pixels on every side; its visible square is 81 wide.
constexpr int kBallInset = 4;
constexpr int kBallVisible = 81;
// Pixels from the pad centre, per axis, within which the camera stays still; beyond them the speed
// rises one level every kBand pixels.
constexpr int kDeadZone = 17;
constexpr int kBand = 12;

QSize padSize(CameraPanel::PANEL_TYPE type) {
    return type == CameraPanel::PANEL_CAMERA ? QSize(346, 346) : QSize(613, 346);
}

// Only positive values need a sign added, since number() writes the minus itself: 1.5 gives
// "+1.50", -0.25 gives "-0.25" and 0 gives "0.00".
QString valueText(float v) {
    const QString text = QString::number(v, 'f', 2);
    return v > 0 ? QStringLiteral("+") + text : text;
}
} // namespace

// mCurrent merely points at one of the three owned pictures, so changing the look never copies an
// image and the destructor must not delete it.
CameraControlBall::CameraControlBall(QWidget* parent)
    : QWidget(parent), mNormal(new QImage(QStringLiteral(":/Camera/Pad_handle_Normal"))),
      mPressed(new QImage(QStringLiteral(":/Camera/Pad_Handle_Pressed"))),
      mDisabled(new QImage(QStringLiteral(":/Camera/Pad_Handle_Disabled"))), mCurrent(mNormal) {
    setFixedSize(kBallSize, kBallSize);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

CameraControlBall::~CameraControlBall() {
    delete mNormal;
    delete mPressed;
    delete mDisabled;
}

void CameraControlBall::setBallPressed(bool pressed) {
    mCurrent = pressed ? mPressed : mNormal;
    repaint();
}

void CameraControlBall::setBallEnable(bool enable) {
    mCurrent = enable ? mNormal : mDisabled;
    repaint();
}

// 0 is normal, 1 pressed, 2 disabled.
int CameraControlBall::look() const {
    return mCurrent == mNormal ? 0 : mCurrent == mPressed ? 1 : 2;
}

void CameraControlBall::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before the base handler runs.
        QPainter painter(this);
        // The flat test pictures fill the whole square; the ball's look is the visible square only.
        painter.drawImage(QRect(kBallInset, kBallInset, kBallVisible, kBallVisible), *mCurrent,
                          QRect(kBallInset, kBallInset, kBallVisible, kBallVisible));
    }
    QWidget::paintEvent(event);
}

CameraControlPanel::CameraControlPanel(CameraPanel::PANEL_TYPE type, QWidget* parent, QFont* font)
    : QWidget(parent), mBase(nullptr), mBall(this), mBound(QPoint(0, 0), QPoint(-1, -1)),
      mBallMoveRect(QPoint(0, 0), QPoint(-1, -1)), mType(type), mFont(font) {
    mBase = new QImage(type == CameraPanel::PANEL_CAMERA ? QStringLiteral(":/Camera/Pad_Base")
                                                         : QStringLiteral(":/Camera/Pad_Base_1"));
    setFixedSize(padSize(type));
    // Must follow setFixedSize, because the centre is worked out from the pad's width and height.
    moveBallToCenter();
    mBallMoveRect.setBottomRight(QPoint(width() - 90, height() - 90));
    mBall.installEventFilter(this);
    if (type == CameraPanel::PANEL_TRANSFORM) {
        const QString style = QStringLiteral(".VXLabel {color:rgb(220, 220, 220)}");
        // The labels are children of the pad's parent, not of the pad, as they sit above it and
        // would be clipped inside. The parent therefore deletes them, and setPosition has to move
        // them along.
        mCaption = new VXLabel(parent);
        mCaption->setFixedSize(100, 40);
        mCaption->setStyleSheet(style);
        mCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        mCaption->setText(translatedCaption());
        mValue = new VXLabel(parent);
        mValue->setFixedSize(240, 40);
        mValue->setStyleSheet(style);
        mValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setValue(0, 0);
    }
}

CameraControlPanel::~CameraControlPanel() {
    delete mBase;
}

QString CameraControlPanel::translatedCaption() const {
    return tr("Position");
}

QPoint CameraControlPanel::padCentre() const {
    // Uses the last pixel index, as QRect::center does: a 346 pad gives 172 and a 613 pad gives
    // 306.
    return QPoint((width() - 1) / 2, (height() - 1) / 2);
}

QRect CameraControlPanel::getBallVisibleRect() const {
    return QRect(mBall.x() + kBallInset, mBall.y() + kBallInset, kBallVisible, kBallVisible);
}

void CameraControlPanel::setEnabled(bool enable) {
    // Without this return, a repeated enable during a drag would replace the pressed picture with
    // the normal one.
    if (enable == mEnabled)
        return;
    mEnabled = enable;
    mBall.setBallEnable(enable);
}

// Takes an offset from the centre with y pointing up, the same form signalPositionChanged reports.
// On the 613 x 346 pad, (100, 50) puts the ball's centre at (406, 122) and its corner at (362,
// 78).
void CameraControlPanel::setBallPosition(int x, int y) {
    // A held transform ball follows the finger alone, so a position set from outside cannot pull
    // it away.
    if (mPressed && mType == CameraPanel::PANEL_TRANSFORM)
        return;
    QRect r = mBall.geometry();
    r.moveCenter(QPoint((width() - 1) / 2 + x, (height() - 1) / 2 - y));
    mBall.move(r.topLeft());
}

void CameraControlPanel::setPosition(int x, int y) {
    move(x, y);
    // The caption is 100 wide, so 256 centres it on the pad's middle at 306; the value label ends
    // at 373 + 240 = 613, the pad's right edge. Both are 40 high and thus rest on the pad's top
    // edge.
    if (mCaption)
        mCaption->move(x + 256, y - 40);
    if (mValue)
        mValue->move(x + 373, y - 40);
}

void CameraControlPanel::setValue(float x, float y) {
    if (!mValue)
        return;
    mValue->setText(QStringLiteral("(") + valueText(x) + QStringLiteral(" , ") + valueText(y) +
                    QStringLiteral(")"));
}

void CameraControlPanel::changeSystemLanguage() {
    if (!mFont)
        return;
    // This changes the font object the caller passed in, so other users of the same object see the
    // new size too.
    mFont->setPixelSize(24);
    if (mCaption) {
        mCaption->setFont(*mFont);
        mCaption->setText(translatedCaption());
    }
    if (mValue)
        mValue->setFont(*mFont);
}

// Clears the speeds and directions without emitting anything; a listener learns of the stop from
// signalStopMovement. The next drag then compares against a resting state and reports its first
// movement again.
void CameraControlPanel::reset() {
    // setBallPressed(false) selects the normal picture, which would wipe out the look of a
    // disabled ball.
    if (mEnabled)
        mBall.setBallPressed(false);
    mPressed = false;
    mPanSpeed = CameraCtrl::SPEED_LEVEL_0;
    mTiltSpeed = CameraCtrl::SPEED_LEVEL_0;
    mPanDirection = CameraCtrl::MOVE_NONE;
    mTiltDirection = CameraCtrl::MOVE_NONE;
    moveBallToCenter();
}

void CameraControlPanel::moveBallToCenter() {
    QRect r = mBall.geometry();
    r.moveCenter(padCentre());
    mBall.move(r.topLeft());
}

bool CameraControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &mBall)
        return QWidget::eventFilter(watched, event);
    QEvent::Type mouseType;
    switch (event->type()) {
    case QEvent::TouchBegin:
        mouseType = QEvent::MouseButtonPress;
        break;
    case QEvent::TouchUpdate:
        mouseType = QEvent::MouseMove;
        break;
    case QEvent::TouchEnd:
        mouseType = QEvent::MouseButtonRelease;
        break;
    default:
        return false;
    }
    auto* touch = static_cast<QTouchEvent*>(event);
    if (touch->touchPoints().isEmpty())
        return true;
    const QPoint point = touch->touchPoints().first().pos().toPoint();
    // Touch panels report a resting finger as a stream of one-pixel changes; they must not drive the
    // camera.
    if (event->type() == QEvent::TouchUpdate && (point - mLastTouch).manhattanLength() <= 1)
        return true;
    mLastTouch = point;
    // The touch point is relative to the ball, while the mouse handlers expect pad coordinates.
    const QPoint inPad = mBall.mapToParent(point);
    QMouseEvent mouse(mouseType, inPad, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QWidget::event(&mouse);
    return true;
}

void CameraControlPanel::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->pos();
    if (!mEnabled || !getBallVisibleRect().contains(pos))
        return;
    mPressed = true;
    mBall.setBallPressed(true);
    emit signalMousePressed();
    mGrab = pos - mBall.pos();
    mLastFinger = pos;
    // The finger positions for which the ball stays on the pad with this grab. With the ball
    // centred on the 346 pad at 128, a press at 172 grabs it at 44, so the finger may run from 40
    // to 305 while the ball runs from -4 to 261.
    mBound = QRect(QPoint(mGrab.x() - kBallInset, mGrab.y() - kBallInset),
                   QPoint(mGrab.x() + width() - 85, mGrab.y() + height() - 85));
}

void CameraControlPanel::moveBall(const QPoint& finger) {
    // The ball's corner may go from -4 to size - 85, so that its visible square just touches the
    // edges: at 261 on a 346 pad, the square covers 265 to 345.
    const int maxX = width() - 85;
    const int maxY = height() - 85;
    QPoint target = mBall.pos() + (finger - mLastFinger);
    if (mBound.contains(finger)) {
        if (mType == CameraPanel::PANEL_CAMERA)
            target =
                QPoint(std::clamp(target.x(), -kBallInset, maxX), std::clamp(target.y(), -kBallInset, maxY));
    } else {
        // Past the bound, only the axis that left it is pinned to the edge; the other still
        // follows the finger, so the ball slides along the border.
        int x = target.x();
        int y = target.y();
        if (finger.x() < mBound.left())
            x = -kBallInset;
        else if (finger.x() > mBound.right())
            x = maxX;
        if (finger.y() < mBound.top())
            y = -kBallInset;
        else if (finger.y() > mBound.bottom())
            y = maxY;
        target = QPoint(std::clamp(x, -kBallInset, maxX), std::clamp(y, -kBallInset, maxY));
    }
    mLastFinger = finger;
    mBall.move(target);
}

CameraCtrl::emSpeedLevel CameraControlPanel::levelFor(int distance) {
    if (distance <= kDeadZone)
        return CameraCtrl::SPEED_LEVEL_0;
    // The first step outside the dead zone is level 2, so level 1 does not occur: 18 to 29 pixels
    // give 2, 30 gives 3, and 126 or more gives 11.
    return static_cast<CameraCtrl::emSpeedLevel>(std::min(11, 2 + (distance - (kDeadZone + 1)) / kBand));
}

void CameraControlPanel::reportCameraMove() {
    const QPoint c = mBall.geometry().center();
    const QPoint m = padCentre();
    // Uses the same 17-pixel limit as levelFor, so a direction and a nonzero level appear and
    // vanish together.
    const auto pan = c.x() < m.x() - kDeadZone   ? CameraCtrl::MOVE_LEFT
                     : c.x() > m.x() + kDeadZone ? CameraCtrl::MOVE_RIGHT
                                                 : CameraCtrl::MOVE_NONE;
    const auto tilt = c.y() < m.y() - kDeadZone   ? CameraCtrl::MOVE_UP
                      : c.y() > m.y() + kDeadZone ? CameraCtrl::MOVE_DOWN
                                                  : CameraCtrl::MOVE_NONE;
    const auto panLevel = levelFor(std::abs(c.x() - m.x()));
    const auto tiltLevel = levelFor(std::abs(c.y() - m.y()));
    // Signals go out only on a change, the directions before the speeds, so a listener knows where
    // to move before it hears how fast.
    if (pan != mPanDirection) {
        mPanDirection = pan;
        emit signalPanMoveDirectionChange(pan);
    }
    if (tilt != mTiltDirection) {
        mTiltDirection = tilt;
        emit signalTiltMoveDirectionChange(tilt);
    }
    if (panLevel != mPanSpeed) {
        mPanSpeed = panLevel;
        emit signalPanSpeedLevelChange(panLevel);
    }
    if (tiltLevel != mTiltSpeed) {
        mTiltSpeed = tiltLevel;
        emit signalTiltSpeedLevelChange(tiltLevel);
    }
}

void CameraControlPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!mPressed)
        return;
    const QPoint pos = event->pos();
    const bool inside = rect().contains(pos);
    if (mType == CameraPanel::PANEL_CAMERA) {
        // A camera drag survives leaving the pad: the ball and the last reported speed stay until
        // the finger returns or is released. The transform pad below ends its drag instead and
        // needs a new press.
        if (!inside)
            return;
        moveBall(pos);
        reportCameraMove();
        return;
    }
    if (!inside) {
        if (mEnabled)
            mBall.setBallPressed(false);
        mPressed = false;
        return;
    }
    moveBall(pos);
    const QPoint c = mBall.geometry().center();
    emit signalPositionChanged(c.x() - (width() - 1) / 2, (height() - 1) / 2 - c.y());
}

void CameraControlPanel::mouseReleaseEvent(QMouseEvent*) {
    if (mType == CameraPanel::PANEL_CAMERA) {
        if (mPressed)
            emit signalStopMovement();
        // Logged before reset(), which moves the ball back to the centre and would lose the
        // position.
        LOG_USER_OPERATE("sub Camera tab", 200, "Adjust Pan/Tilt to (%d ,%d)", mBall.x(), mBall.y());
        reset();
    } else {
        if (mEnabled)
            mBall.setBallPressed(false);
        mPressed = false;
        emit signalStopMovement();
    }
    emit signalMouseRelease();
}

void CameraControlPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, *mBase);
}

void CameraControlPanel::resizeEvent(QResizeEvent*) {
    if (mType == CameraPanel::PANEL_CAMERA) {
        moveBallToCenter();
        return;
    }
    mBallMoveRect.setBottomRight(QPoint(width() - 90, height() - 90));
    emit signalBallMoveRect(mBallMoveRect);
}
