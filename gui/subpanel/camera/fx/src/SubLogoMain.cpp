/*
 * Shows a pad for placing a logo and ties it to the logo controller. A ball move is converted by
 * padToLogo and passed to the controller; in the other direction logoToPad turns the stored
 * position into a ball position, at start and when the pad reports its area. Press and release
 * both make the controller send the position again and write a log entry.
 */
#include <subpanelfx/SubLogoMain.h>

#include <subpanelcommon/CameraControlPanel.h>

#include <cmnfw/ILogManager.h>

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

SubLogoMain::SubLogoMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    // The font object belongs to the caller and is changed in place. The label receives a copy
    // through setFont, so the size has to be set before that call.
    mFont->setPixelSize(24);
    mPad = new CameraControlPanel(CameraPanel::PANEL_LOGO, this, nullptr);
    mPad->setGeometry(325, 161, 613, 346);
    mCaption = new QLabel(this);
    mCaption->setFixedSize(232, 25);
    mCaption->move(516, 546);
    mCaption->setFont(*mFont);
    mCaption->setAlignment(Qt::AlignCenter);
    mCaption->setStyleSheet(".QLabel { color:rgb(220, 220, 220)}");
    mCaption->setText(tr("Position"));
    connect(mPad, &CameraControlPanel::signalPositionChanged, this, &SubLogoMain::slotPositionChanged);
    connect(mPad, &CameraControlPanel::signalBallMoveRect, this, &SubLogoMain::slotBallMoveRect);
    connect(mPad, &CameraControlPanel::signalMousePressed, this, &SubLogoMain::slotMousePressed);
    connect(mPad, &CameraControlPanel::signalMouseRelease, this, &SubLogoMain::slotMouseRelease);
}

SubLogoMain::~SubLogoMain() {
    LOG_EVENT(std::string("[~SubLogoMain]"), 200, std::string("begin Destr."), 6);
    // A deleted child leaves its parent's list of children, so the base class does not delete it a
    // second time.
    delete mCaption;
    delete mPad;
    LOG_EVENT(std::string("[~SubLogoMain]"), 200, std::string("end Destr."), 6);
}

void SubLogoMain::setSubLogoController(ISubLogoController* controller) {
    if (controller && !mController)
        mController = controller;
}

void SubLogoMain::setButtonInstance(QPushButton* button) {
    if (button)
        mTabButton = button;
}

void SubLogoMain::changeSystemLagnuage() {
    mFont->setPixelSize(24);
    mCaption->setFont(*mFont);
    mCaption->setText(tr("Position"));
}

// Rounds halves away from zero by looking at the first decimal only: 2.46 has digit 4 and gives 2,
// 2.5 gives 3 and -2.5 gives -3.
int SubLogoMain::changeToInt(float value) {
    int i = static_cast<int>(value);
    int d = static_cast<int>(std::fabs((value - i) * 10.0f));
    if (d < 5)
        return i;
    return value > 0 ? i + 1 : i - 1;
}

// The pad counts y upwards; a logo's vertical position counts downwards from the picture's centre, as the
// renderer places it: the ball and the logo on NEXT move the same way.
void SubLogoMain::padToLogo(int x, int y, int w, int h, float& horizontal, float& vertical) {
    // The end positions 132 and -133 are both moved to 132.5 from the centre, so the logo reaches
    // equally far up and down. In an area 265 high, y 132 gives 132.5 * 12.268 / 265 = 6.134,
    // negated to -6.134.
    double yy = y == 132 ? 132.5 : (y == -133 ? -132.5 : y);
    float v = static_cast<float>(yy * 12.268);
    float hz = static_cast<float>(x * 26.24);
    horizontal = hz / static_cast<float>(w);
    vertical = -(v / static_cast<float>(h));
}

void SubLogoMain::logoToPad(float horizontal, float vertical, int w, int h, int& x, int& y) {
    float tv = static_cast<float>(h) * -vertical;
    float t = static_cast<float>(tv / 12.268);
    // 132.5 would round to 133, one past the upper end 132, so the value is held at 132.4, which
    // rounds to 132. The lower end needs no such limit, as -132.5 rounds to -133.
    if (!(t < 132.5f))
        t = 132.4f;
    float sv = static_cast<float>(w) * horizontal;
    float s = static_cast<float>(sv / 26.24);
    x = changeToInt(s);
    y = changeToInt(t);
}

void SubLogoMain::slotPositionChanged(int32_t x, int32_t y) {
    if (!mController)
        return;
    QRect r = mPad->getBallMoveRect();
    float horizontal = 0, vertical = 0;
    padToLogo(x, y, r.right() - r.left() + 1, r.bottom() - r.top() + 1, horizontal, vertical);
    mController->setLogoPosition(horizontal, vertical);
}

void SubLogoMain::setBallControlPanel(float horizontal, float vertical) {
    QRect r = mPad->getBallMoveRect();
    int x = 0, y = 0;
    logoToPad(horizontal, vertical, r.right() - r.left() + 1, r.bottom() - r.top() + 1, x, y);
    mPad->setBallPosition(x, y);
}

void SubLogoMain::initLogoPosition() {
    if (mController)
        setBallControlPanel(mController->getLogoHorizontalPosition(), mController->getLogoVertialPosition());
}

// Pad coordinates depend on the size of the ball's area, so the ball is placed again from the
// stored position, using the area passed with the signal.
void SubLogoMain::slotBallMoveRect(QRect rect) {
    if (!mController)
        return;
    int x = 0, y = 0;
    logoToPad(mController->getLogoHorizontalPosition(), mController->getLogoVertialPosition(),
              rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1, x, y);
    mPad->setBallPosition(x, y);
}

// Uses mController unchecked; both callers test it first. The position is sent again on release as
// well as on press.
void SubLogoMain::logPress(bool press) {
    mController->mousePressed();
    QString v = QString::number(mController->getLogoVertialPosition(), 'g', 6);
    QString h = QString::number(mController->getLogoHorizontalPosition(), 'g', 6);
    QString text = QString(press ? "Adjust Position from (" : "Adjust Position to (") + h + " ," + v + " )";
    LOG_USER_OPERATE(std::wstring(L"sub Logo tab"), 200, text.toStdWString());
}

void SubLogoMain::slotMousePressed() {
    if (mController)
        logPress(true);
}

void SubLogoMain::slotMouseRelease() {
    if (mController)
        logPress(false);
}

void SubLogoMain::paintEvent(QPaintEvent* e) {
    VXCommonWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(QPen(QColor(103, 103, 103), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawRect(0, 0, width() - 1, height() - 1);
    if (mTabButton) {
        // The button may have another parent, so its left edge is converted through global
        // coordinates. The fill then opens the frame's top edge below the tab: a button at 100 and
        // 200 wide clears x 102 to 297.
        int px = mapFromGlobal(mTabButton->mapToGlobal(QPoint(0, 0))).x();
        int bw = mTabButton->width();
        p.fillRect(QRect(QPoint(px + 2, 0), QPoint(px + bw - 3, 3)), QColor(38, 38, 38));
    }
}
