/*
 * Builds a row as a push button with its own style, two layouts, a hidden handle and a disabled
 * shadow, then keeps it passive: mouse presses, moves and releases are ignored so that Qt offers
 * them to the parent. As an event filter on the application, the row watches for presses elsewhere
 * to drop its focus flag. Children become Qt children of the row, while the row's parent, if it
 * has one, filters their events. The drag area is computed in setDragFlag and setPopup from the
 * size and alignment of that moment.
 */
#include <vxtoolkit/VXBaseItemWidget.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QVBoxLayout>

// QProxyStyle takes ownership of the Fusion style, so deleting this object frees both.
BaseItemStyle::BaseItemStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void BaseItemStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

VXBaseItemWidget::VXBaseItemWidget(QWidget* parent) : VXPushbutton(parent), handleLabel(this) {
    vLayout = new QVBoxLayout;
    hLayout = new QHBoxLayout;
    itemStyle = new BaseItemStyle;
    setStyle(itemStyle);
    setLayout(vLayout);
    hLayout->setSpacing(0);
    // A virtual call inside a constructor reaches this class's version, so a subclass with its own
    // normal look has to apply it in its own constructor.
    setNormalStyle();
    setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
    shadowEffect = new QGraphicsDropShadowEffect;
    shadowEffect->setBlurRadius(15);
    shadowEffect->setColor(QColor(0, 0, 0, 255));
    shadowEffect->setOffset(0, 0);
    shadowEffect->setEnabled(false);
    // The item keeps ownership: setGraphicsEffect would delete the effect with the widget, so it is
    // taken back in the destructor before the widget part goes.
    setGraphicsEffect(shadowEffect);
    prepareHandle();
}

VXBaseItemWidget::~VXBaseItemWidget() {
    qApp->removeEventFilter(this);
    leftChild = rightChild = thirdChild = nullptr;
    // setLayout was given only vLayout, so this one is deleted by hand.
    delete hLayout;
    // vLayout is the installed layout; the widget part deletes it, and the effect with it.
    vLayout = nullptr;
    hLayout = nullptr;
    // A widget does not own the style it is given. It has to let go of this one before the delete,
    // or its later teardown would use a dead style.
    setStyle(nullptr);
    delete itemStyle;
    itemStyle = nullptr;
    shadowEffect = nullptr;
}

void VXBaseItemWidget::prepareHandle() {
    const QPixmap pm(QStringLiteral(":/MainButtons/Main_Move_Handle"));
    handleLabel.setStyleSheet(QStringLiteral("background-color: rgb(51, 51, 51)"));
    handleLabel.setFixedSize(pm.size());
    handleLabel.setPixmap(pm);
    handleLabel.hide();
}

void VXBaseItemWidget::setChild(QWidget* child, ChildPosEnum pos) {
    if (!child)
        return;
    // Mouse events fall through the child to the row, which ignores them in turn, so they reach
    // the row's parent.
    child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    child->setParent(this);
    switch (pos) {
    case ChildPosLeft:
        detach(leftChild);
        leftChild = child;
        onlyOneChild = false;
        break;
    case ChildPosRight:
        detach(rightChild);
        rightChild = child;
        onlyOneChild = false;
        break;
    case ChildPosThird:
        detach(thirdChild);
        thirdChild = child;
        break;
    default:
        detach(leftChild);
        detach(rightChild);
        detach(thirdChild);
        // A sole child is kept in the left slot, and onlyOneChild makes the right and third
        // getters return it too.
        leftChild = child;
        onlyOneChild = true;
        break;
    }
    // The filter is the parent at this moment, so a row needs its parent before its children for
    // the parent to see their events.
    if (parentWidget())
        child->installEventFilter(parentWidget());
}

// Empties a slot without deleting the widget, which then has no parent, so the caller has to keep
// or delete it. A child that has already moved to another parent stays there.
void VXBaseItemWidget::detach(QWidget*& slot) {
    if (!slot)
        return;
    if (slot->parentWidget() == this)
        slot->setParent(nullptr);
    if (parentWidget())
        slot->removeEventFilter(parentWidget());
    slot = nullptr;
}

void VXBaseItemWidget::removeLeftChild() {
    detach(leftChild);
}
void VXBaseItemWidget::removeRightChild() {
    detach(rightChild);
}
void VXBaseItemWidget::removeThirdChild() {
    detach(thirdChild);
}

bool VXBaseItemWidget::createWidget() {
    setAutoFillBackground(true);
    setMouseTracking(true);
    return true;
}

QWidget* VXBaseItemWidget::getChild(ChildPosEnum pos) {
    return pos == ChildPosRight ? getRightChild() : getLeftChild();
}
QWidget* VXBaseItemWidget::getLeftChild() {
    return leftChild;
}
QWidget* VXBaseItemWidget::getRightChild() {
    return onlyOneChild ? leftChild : rightChild;
}
QWidget* VXBaseItemWidget::getThirdChild() {
    return onlyOneChild ? leftChild : thirdChild;
}
VXBaseItemWidget* VXBaseItemWidget::clone() {
    return nullptr;
}

void VXBaseItemWidget::setNormalStyle() {
    setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(51, 51, 51) }"));
}

void VXBaseItemWidget::setSelectedStyle() {
    setStyleSheet(QStringLiteral("QPushButton { background: rgb(0, 129, 255) }"));
}

void VXBaseItemWidget::setDragFlagAlignment(DragFlagAlignment alignment) {
    flagAlignment = alignment;
}
VXBaseItemWidget::DragFlagAlignment VXBaseItemWidget::getDragFlagAlignment() {
    return flagAlignment;
}
QRect VXBaseItemWidget::getDragArea() {
    return dragArea;
}

QPoint VXBaseItemWidget::getHandlePos() const {
    // Centres a 22-pixel handle: a row 64 high gives y = 21.
    const int y = (height() - 22) / 2;
    switch (flagAlignment) {
    case DragFlagLeft:
        return QPoint(6, y);
    case DragFlagRight:
        return QPoint(width() - 22, y);
    default:
        return QPoint(0, y);
    }
}

// Extends the handle's 22 pixels by 10 above and below. QRect includes both corner points, so a
// row 64 high and 400 wide gives y 11 to 52 and, at the right, x 364 to 399, which is 36 by 42
// pixels. Without an alignment the rectangle is null and contains no point.
void VXBaseItemWidget::calculateDragArea() {
    const int t = (height() - 22) / 2;
    switch (flagAlignment) {
    case DragFlagLeft:
        dragArea = QRect(QPoint(0, t - 10), QPoint(35, t + 31));
        break;
    case DragFlagRight:
        dragArea = QRect(QPoint(width() - 36, t - 10), QPoint(width() - 1, t + 31));
        break;
    default:
        dragArea = QRect();
        break;
    }
}

// Set the size and the alignment first, since the handle and the area are placed from them here
// and a repeated call with the same value returns early.
void VXBaseItemWidget::setDragFlag(bool on) {
    if (on == dragFlag)
        return;
    dragFlag = on;
    calculateDragArea();
    if (on) {
        handleLabel.move(getHandlePos());
        handleLabel.raise();
        handleLabel.show();
    } else {
        handleLabel.hide();
    }
    update();
}

void VXBaseItemWidget::setPopup(bool on) {
    if (on != popup)
        shadowEffect->setEnabled(on);
    popup = on;
    calculateDragArea();
    update();
}

void VXBaseItemWidget::pressAt(const QPoint& global) {
    const QRect own(mapToGlobal(QPoint(0, 0)), size());
    if (!own.contains(global) && focusState) {
        // Cleared before the signal, so a slot reads the new state and the same press, filtered
        // again on its way to another object, emits nothing more.
        focusState = false;
        emit signalLostFocus();
    }
}

bool VXBaseItemWidget::eventFilter(QObject* obj, QEvent* e) {
    // A lifted row leaves its focus flag alone. In both cases the base filter's false lets the
    // event travel on.
    if (popup)
        return QObject::eventFilter(obj, e);
    if (e->type() == QEvent::MouseButtonPress) {
        pressAt(static_cast<QMouseEvent*>(e)->globalPos());
    } else if (e->type() == QEvent::TouchBegin) {
        const auto* t = static_cast<QTouchEvent*>(e);
        if (!t->touchPoints().isEmpty())
            pressAt(t->touchPoints().first().screenPos().toPoint());
    }
    return QObject::eventFilter(obj, e);
}

bool VXBaseItemWidget::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // An ignored event together with false makes Qt offer it to the parent widget. The
        // button's own press handling is bypassed.
        e->ignore();
        return false;
    case QEvent::MouseButtonDblClick:
        // Accepted here, so the second press of a quick double click does not reach the parent.
        e->accept();
        return true;
    default:
        return VXPushbutton::event(e);
    }
}

void VXBaseItemWidget::paintEvent(QPaintEvent* e) {
    VXPushbutton::paintEvent(e);
}

void VXBaseItemWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit signalResize();
}
