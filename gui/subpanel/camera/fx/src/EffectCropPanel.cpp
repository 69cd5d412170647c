/*
 * Lets the user crop a picture by dragging four handles around a frame, and draws the crop edges
 * as lines with a filled area between them. A value runs from -1000 to 1000 in tenths and is kept
 * only as a handle's position: setValue turns it into pixels and GetVlaue reads it back. The side
 * handles travel vertically and give the top (right handle) and bottom (left handle) edges; the
 * top and bottom handles travel horizontally and give the left and right edges. Drags reach the
 * outside as signalMove in percent, while values set by code move the handles without emitting it.
 */
#include <subpanelfx/EffectCropPanel.h>

#include <vxtoolkit/VXToolTip.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <cmath>

namespace {
// Indexed by HUNDLE_TYPE, so the rows must stay in the order right, left, top, bottom. Part 0 is
// the resource folder; the normal, pressed and disabled images follow.
const char* const kSkins[] = {"Effect:Handle_Right:Handle_Right_Press:Handle_Right_Disable",
                              "Effect:Handle_Left:Handle_Left_Press:Handle_Left_Disable",
                              "Effect:Handle_Top:Handle_Top_Press:Handle_Top_Disable",
                              "Effect:Handle_Down:Handle_Down_Press:Handle_Down_Disable"};

// Half away from zero, after the value was taken to float.
int roundFloat(double v) {
    return static_cast<int>(std::round(static_cast<float>(v)));
}
} // namespace

// ---- handle

EffectControlHundle::EffectControlHundle(HUNDLE_TYPE type, QWidget* parent, QString)
    : QLabel(parent), mType(type), mHost(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    mSkin = QString::fromLatin1(kSkins[type]).split(':');
    mImage = new QImage(QString(":/%1/%2").arg(mSkin[0], mSkin[1]));
    if (vertical())
        setFixedSize(37, 34);
    else
        setFixedSize(34, 37);
}

EffectControlHundle::~EffectControlHundle() {
    delete mImage;
    delete mTip;
}

// Spreads the range over 346 pixels vertically (y 11 to 357) or 613 horizontally (x 12 to 625).
// Vertically a larger value lies higher: 1000 gives 11, 0 gives 184 and -1000 gives 357. v is not
// clamped, so callers must keep it in range.
QPoint EffectControlHundle::setValue(int v) {
    QPoint at;
    switch (mType) {
    case HUNDLE_RIGHT:
        at = QPoint(634, roundFloat((1000.0 - v) * 346 / 2000 + 11));
        break;
    case HUNDLE_LEFT:
        at = QPoint(0, roundFloat((1000.0 - v) * 346 / 2000 + 11));
        break;
    case HUNDLE_TOP:
        at = QPoint(roundFloat((v + 1000.0) * 0.3065 + 12), 0);
        break;
    case HUNDLE_BOTTOM:
        at = QPoint(roundFloat((v + 1000.0) * 0.3065 + 12), 369);
        break;
    }
    move(at);
    repaint();
    return at;
}

// Inverts setValue, from the handle's position or from p. A given p holds a y like the handle's
// own, but an x counted from the start of the travel (0 to 613). One vertical pixel is worth about
// 5.8 tenths, so setValue(500) lands on y 98 and reads back as 498.
int EffectControlHundle::GetVlaue(QPoint* p) const {
    int v;
    if (vertical()) {
        int y = p ? p->y() : pos().y();
        v = 1000 - ((y + 12) * 2000 - 46000) / 346;
    } else if (mType == HUNDLE_TOP || mType == HUNDLE_BOTTOM) {
        int x = p ? p->x() : pos().x() - 12;
        // -750 is placed at x 89, which is 77 pixels of travel and computes to -749; 750 is placed
        // at x 548 and computes to 749. The correction below restores both.
        v = roundFloat(x * 3.2626427406199023 - 1000);
    } else {
        return 0;
    }
    // One pixel of the horizontal travel is more than a tenth: the 4:3 edges are read back exactly.
    if (v == -749)
        v = -750;
    else if (v == 749)
        v = 750;
    return v;
}

// The state is an offset into mSkin, so the normal, pressed and disabled states must have the
// values 0, 1 and 2.
void EffectControlHundle::changeLabelState(enumLabelState state) {
    mState = state;
    delete mImage;
    mImage = new QImage(QString(":/%1/%2").arg(mSkin[0], mSkin[1 + state]));
    repaint();
}

void EffectControlHundle::setLongText(QString text) {
    mLongText = text;
}

void EffectControlHundle::ShowTip(QString text) {
    // The tip is made on the first call and then reused; the destructor deletes it.
    if (!mTip)
        mTip = VXToolTip::showTextForSlider(geometry(), mLongText, this, 288);
    if (!mTip)
        return;
    mTip->setText(text);
    QRect g = geometry();
    QPoint at(g.right() - g.width() / 2 - mTip->width() / 2, g.top() - mTip->height());
    mTip->move(mHost ? mHost->mapToGlobal(at) : at);
    mTip->show();
    repaint();
}

// Turns touches into left-button mouse events, so that a drag has one code path in the mouse
// handlers. Only the first touch point is followed.
bool EffectControlHundle::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->touchPoints().isEmpty())
            return QLabel::event(e);
        const QTouchEvent::TouchPoint& point = t->touchPoints().first();
        QEvent::Type type = e->type() == QEvent::TouchBegin    ? QEvent::MouseButtonPress
                            : e->type() == QEvent::TouchUpdate ? QEvent::MouseMove
                                                               : QEvent::MouseButtonRelease;
        Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // The screen position becomes globalPos, which the drag measures with; a local position
        // would shift as the handle itself moves.
        QMouseEvent mouse(type, point.pos().toPoint(), point.screenPos().toPoint(), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        return QLabel::event(&mouse);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return false;
    default:
        return QLabel::event(e);
    }
}

void EffectControlHundle::mousePressEvent(QMouseEvent* e) {
    emit signalPress();
    mPrevious = mCurrent = e->globalPos();
    changeLabelState(LABEL_PRESSED);
    emit signalDrawTip(this);
    repaint();
}

// Moves by the distance since the last event and clamps to the ends setValue uses, so a drag reads
// back within -1000 to 1000. The move must come before the signals, because the panel's slots read
// the value from the position.
void EffectControlHundle::mouseMoveEvent(QMouseEvent* e) {
    mCurrent = e->globalPos();
    if (vertical()) {
        int y = pos().y() + mCurrent.y() - mPrevious.y();
        y = y <= 11 ? 11 : (y > 356 ? 357 : y);
        move(pos().x(), y);
    } else {
        int x = pos().x() + mCurrent.x() - mPrevious.x();
        x = x <= 12 ? 12 : (x > 624 ? 625 : x);
        move(x, pos().y());
    }
    emit signalmove();
    emit signalDrawTip(this);
    mPrevious = mCurrent;
}

void EffectControlHundle::mouseReleaseEvent(QMouseEvent*) {
    emit signalRelease();
    if (mTip)
        mTip->hide();
    changeLabelState(LABEL_NORMAL);
    repaint();
}

void EffectControlHundle::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (mImage && !mImage->isNull()) {
        QPainter p(this);
        p.drawImage(5, 0, *mImage);
    }
}

// ---- panel

EffEctConrtrolPanl::EffEctConrtrolPanl(QWidget* parent) : QWidget(parent), mFrame(":/Camera/Pad_Base_1") {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFixedSize(671, 421);
    // In HUNDLE_TYPE order. Along the travel these read back as 1000, -1000, -1000 and 1000, the
    // uncropped picture.
    const QPoint starts[] = {{644, 11}, {5, 357}, {12, 0}, {625, 366}};
    for (int i = 0; i < 4; ++i) {
        mHandles[i] = new EffectControlHundle(static_cast<HUNDLE_TYPE>(i), this);
        mHandles[i]->move(starts[i]);
        mHandles[i]->setLongText(QString::number(1000.0, 'f', 1));
    }
    connectHandles();
}

EffEctConrtrolPanl::~EffEctConrtrolPanl() {
    for (EffectControlHundle* h : mHandles)
        delete h;
}

void EffEctConrtrolPanl::connectHandles() {
    const char* moves[] = {SLOT(slotMoveRight()), SLOT(slotMoveLeft()), SLOT(slotMoveTop()),
                           SLOT(slotMoveDown())};
    for (int i = 0; i < 4; ++i) {
        connect(mHandles[i], SIGNAL(signalDrawTip(EffectControlHundle*)), this,
                SLOT(slotHandleValueshow(EffectControlHundle*)));
        connect(mHandles[i], SIGNAL(signalPress()), this, SLOT(slotPresse()));
        connect(mHandles[i], SIGNAL(signalRelease()), this, SLOT(slotRelease()));
        connect(mHandles[i], SIGNAL(signalmove()), this, moves[i]);
    }
}

void EffEctConrtrolPanl::disconnectHandles() {
    for (EffectControlHundle* h : mHandles)
        disconnect(h, nullptr, this, nullptr);
}

// Takes percent in the order bottom, top, left, right; 74.96 becomes 750 tenths. Calls during a
// drag are ignored, so that new values do not pull the handle from under the pointer.
void EffEctConrtrolPanl::setHandle(QList<float> values) {
    if (mPressed || values.size() < 4)
        return;
    auto tenths = [](float v) { return static_cast<int>(std::round(10.0f * v)); };
    mHandles[HUNDLE_LEFT]->setValue(tenths(values[0]));
    mHandles[HUNDLE_RIGHT]->setValue(tenths(values[1]));
    mHandles[HUNDLE_TOP]->setValue(tenths(values[2]));
    mHandles[HUNDLE_BOTTOM]->setValue(tenths(values[3]));
    repaint();
}

void EffEctConrtrolPanl::setDisabled(bool disabled) {
    if (disabled == mDisabled)
        return;
    mDisabled = disabled;
    disconnectHandles();
    if (disabled) {
        mLine = QColor(0, 69, 0);
        mOpacity = 0.3f;
    } else {
        connectHandles();
        mLine = QColor(0, 232, 0);
        mOpacity = 0.7f;
    }
    for (EffectControlHundle* h : mHandles) {
        h->changeLabelState(disabled ? LABEL_DISABLED : LABEL_NORMAL);
        h->setEnabled(!disabled);
    }
    repaint();
}

void EffEctConrtrolPanl::slotPresse() {
    mPressed = true;
}

void EffEctConrtrolPanl::slotRelease() {
    mPressed = false;
    emit signalRelease();
}

void EffEctConrtrolPanl::slotMoveRight() {
    emit signalMove(CROP_TOP, mHandles[HUNDLE_RIGHT]->GetVlaue() / 10.0f);
    repaint();
}

void EffEctConrtrolPanl::slotMoveLeft() {
    emit signalMove(CROP_BOTTOM, mHandles[HUNDLE_LEFT]->GetVlaue() / 10.0f);
    repaint();
}

void EffEctConrtrolPanl::slotMoveDown() {
    emit signalMove(CROP_RIGHT, mHandles[HUNDLE_BOTTOM]->GetVlaue() / 10.0f);
    repaint();
}

void EffEctConrtrolPanl::slotMoveTop() {
    emit signalMove(CROP_LEFT, mHandles[HUNDLE_TOP]->GetVlaue() / 10.0f);
    repaint();
}

void EffEctConrtrolPanl::slotHandleValueshow(EffectControlHundle* Hundle) {
    int v = Hundle->GetVlaue();
    QString text = QString::number(v / 10.0, 'f', 1);
    Hundle->ShowTip(v > 0 ? "+" + text : text);
}

void EffEctConrtrolPanl::setValues(int top, int bottom, int left, int right) {
    mHandles[HUNDLE_RIGHT]->setValue(top);
    mHandles[HUNDLE_LEFT]->setValue(bottom);
    mHandles[HUNDLE_TOP]->setValue(left);
    mHandles[HUNDLE_BOTTOM]->setValue(right);
    repaint();
}

void EffEctConrtrolPanl::slotSizeFull(bool isReleaseOutside) {
    if (!isReleaseOutside)
        setValues(1000, -1000, -1000, 1000);
}

// The travel of 613 by 346 pixels is 16:9. Three quarters of the width, about 460 pixels, makes it
// 4:3, hence -750 and 750.
void EffEctConrtrolPanl::slotSize4_3(bool isReleaseOutside) {
    if (!isReleaseOutside)
        setValues(1000, -1000, -750, 750);
}

void EffEctConrtrolPanl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(29, 23, mFrame);
    p.setPen(QPen(mLine, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // At the ends of the travel a line lies 12 pixels below a side handle's y and 17 to the right
    // of a top or bottom handle's x: 1000 gives y 23 for a handle at 11.
    auto edgeY = [](int v) { return static_cast<int>((v / -10.0f + 100) * 346 / 200 + 23); };
    auto edgeX = [](int v) { return static_cast<int>((v / 10.0f + 100) * 613 / 200 + 29); };
    mTopY = edgeY(mHandles[HUNDLE_RIGHT]->GetVlaue());
    p.drawLine(33, mTopY, 642, mTopY);
    mBottomY = edgeY(mHandles[HUNDLE_LEFT]->GetVlaue());
    p.drawLine(29, mBottomY, 637, mBottomY);
    mLeftX = edgeX(mHandles[HUNDLE_TOP]->GetVlaue());
    p.drawLine(mLeftX, 23, mLeftX, 364);
    mRightX = edgeX(mHandles[HUNDLE_BOTTOM]->GetVlaue());
    p.drawLine(mRightX, 27, mRightX, 369);
    // The handles move independently, so the edges can cross; then just the lines are drawn.
    // Opacity is set after the lines and so affects only the fill and its outline.
    if (mLeftX <= mRightX && mBottomY >= mTopY) {
        p.setOpacity(mOpacity);
        QRect inside(QPoint(mLeftX + 2, mTopY + 2), QPoint(mRightX - 3, mBottomY - 2));
        p.fillRect(inside, mFill);
        p.setPen(QPen(QColor(100, 100, 100), 0));
        p.drawRect(inside);
    }
}
