/*
 * Draws a picture as a graphics item: it is loaded once, in the constructor, can be selected but
 * not dragged, and has its top left corner at the item's origin.
 */
#include <titler/GraphicsPixmap.h>

#include <vxtoolkit/VXStoredImage.h>

#include <QGraphicsScene>
#include <QPainter>

GraphicsPixmap::GraphicsPixmap(QString path, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsPixmapItem(parent), mPath(path) {
    setPixmap(QPixmap::fromImage(vxtoolkit::storedImage(path, "the template is drawn without it")));
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemSendsGeometryChanges, true);
    if (scene && !parent)
        scene->addItem(this);
}

QRectF GraphicsPixmap::boundingRect() const {
    return QRectF(QPointF(0, 0), QSizeF(pixmap().size()));
}

void GraphicsPixmap::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // With a null pixmap the bounds are empty and nothing is drawn.
    if (!pixmap().isNull())
        painter->drawPixmap(boundingRect(), pixmap(), QRectF(pixmap().rect()));
}
