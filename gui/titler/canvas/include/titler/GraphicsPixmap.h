// The picture item of the title canvas (a title's background): keeps the path it was made from for
// saving, is selectable but not movable, and draws only its picture.
#pragma once

#include <QGraphicsPixmapItem>
#include <QString>

class QGraphicsScene;

class GraphicsPixmap : public QGraphicsPixmapItem {
public:
    enum { Type = UserType + 20 };

    GraphicsPixmap(QString path, QGraphicsItem* parent = nullptr, QGraphicsScene* scene = nullptr);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QString getPixmapPath() const { return mPath; }

private:
    QString mPath;
};
