/*
 * Draws an archive's background and texts into an off-screen scene and turns the result into
 * thumbnail images. The middle path renders at 1280x720 and emits a 240x135 image through a
 * signal, while the big path renders at 1920x1080 and hands that image and a 960x540 copy to the
 * picture thread. Each path has its own scene, filled at the start of a render and cleared at its
 * end, so a render relies on finding its scene empty. Both share addTexts, which adapts the text
 * layout to the scene size.
 */
#include <titler/GraphicsPixmap.h>
#include <titler/GraphicsText.h>
#include <titler/ThumbnailRender.h>

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPixmap>

// All four sizes are 16:9, so scaling one to another with IgnoreAspectRatio doesn't distort the
// picture. A new size has to keep that ratio.
const QSize ThumbnailRender::THUMBNAIL_BIG_SIZE(1920, 1080);
const QSize ThumbnailRender::THUMBNAIL_MID_SIZE(1280, 720);
const QSize ThumbnailRender::THUMBNAIL_MIDDLE_SIZE(960, 540);
const QSize ThumbnailRender::THUMBNAIL_SMALL_SIZE(240, 135);
// Each scene rectangle equals the size of the image it is rendered into, so one scene unit maps to
// one pixel.
const QRectF ThumbnailRender::SCENE_RECT_SIZE(0, 0, 1280, 720);
const QRectF ThumbnailRender::BIG_SIZE_SCENE_RECT_SIZE(0, 0, 1920, 1080);
const QColor ThumbnailRender::SHADOW_COLOR(0, 0, 0, 255);

ThumbnailRender::ThumbnailRender()
    : mMiddleScene(std::make_unique<QGraphicsScene>()), mBigScene(std::make_unique<QGraphicsScene>()),
      mPictureThread(std::make_unique<PictureThread>()) {
    mMiddleScene->setSceneRect(SCENE_RECT_SIZE);
    mBigScene->setSceneRect(BIG_SIZE_SCENE_RECT_SIZE);
}

// The explicit resets fix the order of destruction, scenes first and picture thread last,
// regardless of how the members are declared.
ThumbnailRender::~ThumbnailRender() {
    mMiddleScene->clear();
    mBigScene->clear();
    mMiddleScene.reset();
    mBigScene.reset();
    mPictureThread.reset();
}

// Clearing a scene also deletes its items, so pointers to them must not be used afterwards.
void ThumbnailRender::clearBigSizeCanvasSceneResource() {
    mBigScene->clear();
}

void ThumbnailRender::clearMiddleSizeCanvasSceneResource() {
    mMiddleScene->clear();
}

// A null archive is ignored here, and the two render methods use the pointer without checking it
// again.
void ThumbnailRender::makeThumbnail(Archive* archive, bool big) {
    if (!archive)
        return;
    if (big)
        bigRender(archive);
    else
        middleRender(archive);
}

void ThumbnailRender::addTexts(QGraphicsScene* scene, Archive* archive, double ratio, bool big) {
    // Text positions are stored for the 1280x720 scene. The big scene is 1.5 times as wide and
    // high, so a text at (100, 200) lands at (150, 300).
    const double position = big ? 1.5 : 1.0;
    for (TText* text : archive->getText()) {
        if (!text)
            continue;
        TText copy(*text);
        auto* item = new GraphicsText(&copy, copy.getTextObjectID());
        item->setRadio(ratio, big);
        item->setPos(copy.getXValue() * position, copy.getYValue() * position);
        item->setZValue(copy.getZValue());
        item->initShowText();
        // The shadow colour is forced only in the middle scene, and only for texts that have a
        // shadow effect after initShowText.
        if (!big && item->dropShadow())
            item->dropShadow()->setColor(SHADOW_COLOR);
        scene->addItem(item);
        if (!big)
            qDebug() << item->boundingRect() << "thumnail textItem->boundingRect()";
    }
    // A second pass switches the bounding rectangle flag on once every text has been set up and
    // added. The type check must come before the cast because the scene may also hold the
    // background pixmap.
    for (QGraphicsItem* item : scene->items()) {
        if (item->type() != GraphicsText::Type)
            continue;
        auto* text = static_cast<GraphicsText*>(item);
        text->setBoundingRectFlag(true);
        if (!big)
            qDebug() << text->boundingRect() << "thumnail textItem->boundingRect() after change";
    }
}

void ThumbnailRender::middleRender(Archive* archive) {
    const QString background = archive->getFullPathOfBgResource();
    // Without a background the texts are drawn on a transparent image.
    if (!background.isEmpty()) {
        auto* picture = new GraphicsPixmap(background);
        // The background is stretched to the full 1280x720 before the archive's offset is applied,
        // so a nonzero offset shifts it partly out of the frame.
        picture->setPixmap(
            picture->pixmap().scaled(THUMBNAIL_MID_SIZE, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        mMiddleScene->addItem(picture);
        picture->setPos(archive->getBgPointX(), archive->getBgPointY());
        picture->setZValue(archive->getBgPointZ());
    }
    // The ratio is 1280 / 1920, the middle scene's size relative to the big one, which passes 1.
    addTexts(mMiddleScene.get(), archive, 0.6666666666666666, false);

    QImage image(THUMBNAIL_MID_SIZE, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before painting or stray pixels
    // would show wherever no item covers it.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read for scaling.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        mMiddleScene->render(&painter, QRectF(QPointF(0, 0), THUMBNAIL_MID_SIZE), SCENE_RECT_SIZE,
                             Qt::KeepAspectRatio);
    }
    const QImage small = image.scaled(THUMBNAIL_SMALL_SIZE, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    emit saveHalfThumbnailsOK(QFile::decodeName(QByteArray::fromStdString(archive->getPath())), small);
    // Leftover items would be drawn into the next archive's thumbnail.
    mMiddleScene->clear();
}

void ThumbnailRender::bigRender(Archive* archive) {
    // The old big picture stays until the picture thread has all four new files (it replaces them
    // together, or keeps the old ones).
    auto* picture = new GraphicsPixmap(archive->getFullPathOfBgResourceBig());
    mBigScene->addItem(picture);
    // Unlike the middle path, the big background is neither scaled nor offset. Only its Z value
    // comes from the archive.
    picture->setPos(0, 0);
    picture->setZValue(archive->getBgPointZ());
    addTexts(mBigScene.get(), archive, 1, true);

    QImage image(THUMBNAIL_BIG_SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        mBigScene->render(&painter, QRectF(QPointF(0, 0), THUMBNAIL_BIG_SIZE), BIG_SIZE_SCENE_RECT_SIZE,
                          Qt::KeepAspectRatio);
    }
    const QImage middle =
        image.scaled(THUMBNAIL_MIDDLE_SIZE, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The full image goes first and the half-size one second. No signal is emitted here, as saving
    // is left to the picture thread.
    mPictureThread->addArchive(archive, {image, middle});
    mBigScene->clear();
}
