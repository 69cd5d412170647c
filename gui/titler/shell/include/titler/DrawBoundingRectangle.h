// Framed panel backgrounds: nine resource images (corners, edges, centre) stretched to the size of a
// frame type. Types 1-9; any other type gives a null pixmap. GUI thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QStringList>

class QPainter;

class DrawBoundingRectangle : public QObject {
    Q_OBJECT
public:
    explicit DrawBoundingRectangle(QObject* parent = nullptr);

    QPixmap paintBoundingRectangle(int type);
    QPixmap drawImage(QStringList& names, QSize size);
    QPixmap drawImageLikeAsVXDialog(QStringList& names, QSize size);
    void drawTopImage(QPainter& painter, QPixmap& pixmap, QImage& left, QImage& centre, QImage& right);
    void drawMiddleImage(QPainter& painter, QPixmap& pixmap, QImage& left, QImage& centre, QImage& right);
    void drawBottomImage(QPainter& painter, QPixmap& pixmap, QImage& left, QImage& centre, QImage& right);
    QImage getSpecifiedTopLeftImage();
    QImage getSpecifiedBottomImage();

    // The size of a frame type; an invalid size outside 1-9.
    static QSize frameSize(int type);

private:
    QStringList setOf(int type) const;

    int mType = -1;
    QStringList mPane1, mPane2, mPanelDialog, mDialog;
};
