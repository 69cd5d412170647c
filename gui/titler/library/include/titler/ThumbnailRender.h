// Rebuilds a title's picture from its archive data in scenes of its own, off screen: the middle
// render (1280 x 720, handed on as the list's 240 x 135 picture, nothing written) and the big render
// (1920 x 1080 and a 960 x 540 copy, written by the picture thread).
#pragma once

#include <titler/PictureThread.h>

#include <titlemodel/Archive.h>

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class ThumbnailRender : public QObject {
    Q_OBJECT
public:
    static const QSize THUMBNAIL_BIG_SIZE;
    static const QSize THUMBNAIL_MID_SIZE;
    static const QSize THUMBNAIL_MIDDLE_SIZE;
    static const QSize THUMBNAIL_SMALL_SIZE;
    static const QRectF SCENE_RECT_SIZE;
    static const QRectF BIG_SIZE_SCENE_RECT_SIZE;
    static const QColor SHADOW_COLOR;

    ThumbnailRender();
    ~ThumbnailRender() override;

    void makeThumbnail(Archive* archive, bool big);
    bool makePictureThreadIsFinished() const { return mPictureThread->isThreadWaiting(); }
    void clearBigSizeCanvasSceneResource();
    void clearMiddleSizeCanvasSceneResource();

    PictureThread* pictureThread() const { return mPictureThread.get(); }

signals:
    void saveHalfThumbnailsOK(QString path, QImage image);

private:
    void middleRender(Archive* archive);
    void bigRender(Archive* archive);
    void addTexts(QGraphicsScene* scene, Archive* archive, double ratio, bool big);

    std::unique_ptr<QGraphicsScene> mMiddleScene;
    std::unique_ptr<QGraphicsScene> mBigScene;
    std::unique_ptr<PictureThread> mPictureThread;
};
