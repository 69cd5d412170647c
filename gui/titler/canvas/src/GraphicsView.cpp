#include <titler/GraphicsView.h>

#include <vxtoolkit/VXTickSource.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>

using namespace vxcompat;

GraphicsView::GraphicsView(QWidget* parent) : QGraphicsView(parent) {
    init();
}

GraphicsView::GraphicsView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(parent) {
    init();
    setScene(scene);
}

GraphicsView::~GraphicsView() {
    delete mClickTimer;
}

void GraphicsView::init() {
    mClickTimer = new VXTickTimer();
    mClickTimer->setSingleShot(true);
    connect(mClickTimer, &VXTickTimer::timeout, this, &GraphicsView::mouseClick);
    viewport()->setAttribute(WA_AcceptVidodEvents);
}

bool GraphicsView::clickTimerRunning() const {
    return mClickTimer->isActive();
}

void GraphicsView::getVidodPoints(QEvent* event) {
    if (isVidod(event))
        mPoints = static_cast<QTouchEvent*>(event)->touchPoints();
}

void GraphicsView::mouseClick() {
    mClickTimer->stop();
}

void GraphicsView::mouseDoubleClickEvent(QMouseEvent* event) {
    mClickTimer->stop();
    QGraphicsView::mouseDoubleClickEvent(event);
}

bool GraphicsView::viewportEvent(QEvent* event) {
    getVidodPoints(event);
    const QEvent::Type type = event->type();
    if (type != kVidodBegin && type != kVidodUpdate && type != kVidodEnd)
        return QGraphicsView::viewportEvent(event);
    if (mPoints.isEmpty())
        return true;
    const QPoint p = mPoints.first().pos().toPoint();
    const QPoint global = mapToGlobal(p);
    if (type == kVidodBegin) {
        if (!mClickTimer->isActive()) {
            mClickTimer->start(kDoubleClickInterval);
            mPress = p;
            QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            mousePressEvent(&press);
        } else {
            mClickTimer->stop();
            mPress = p;
            QMouseEvent dbl(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            mouseDoubleClickEvent(&dbl);
        }
    } else if (type == kVidodUpdate) {
        // Jitter of a resting finger is no move: measured from where the touch began.
        if ((p - mPress).manhattanLength() > QApplication::startDragDistance()) {
            QMouseEvent move(QEvent::MouseMove, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            mouseMoveEvent(&move);
        }
    } else {
        emit deleteEmptyItem();
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        mouseReleaseEvent(&release);
    }
    return true;
}
