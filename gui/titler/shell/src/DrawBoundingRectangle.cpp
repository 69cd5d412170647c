/*
 * Builds panel and dialog backgrounds by nine-slice scaling: nine image resources are placed on a
 * pixmap of fixed size, the corners marking its ends and the edges and centre stretched between
 * them. A type from 1 to 9 selects both the size and the image set. paintBoundingRectangle stores
 * the type in mType before it draws, because the middle row reads its top and bottom margins back
 * through getters that depend on mType. Type 7 takes a separate drawing path that does not use
 * those getters.
 */
#include <titler/DrawBoundingRectangle.h>

#include <QPainter>

namespace {
// The order of the list is relied on by index: 0 to 2 are the upper row, 3 to 5 the middle and 6
// to 8 the bottom, each from left to right. The bottom word is a parameter because one set spells
// it in lower case and resource paths are case-sensitive. An example result is
// ":/PanelBG/Pane_1_Upper_Left" at index 0.
QStringList names(const QString& prefix, const QString& bottom) {
    QStringList out;
    for (const char* row : {"Upper", "Middle"})
        for (const char* column : {"Left", "Center", "Right"})
            out << QString("%1_%2_%3").arg(prefix, row, column);
    for (const char* column : {"Left", "Center", "Right"})
        out << QString("%1_%2_%3").arg(prefix, bottom, column);
    return out;
}
} // namespace

DrawBoundingRectangle::DrawBoundingRectangle(QObject* parent) : QObject(parent) {
    mPane1 = names(":/PanelBG/Pane_1", "Bottom");
    mPane2 = names(":/PanelBG/Pane_2", "Bottom");
    mPanelDialog = names(":/PanelBG/Dialog_base", "Bottom");
    mDialog = names(":/dialog_base/dialog_base", "bottom");
}

// Types count from 1, so type 8 reads sizes[7], 1053 x 599. Another type gives an invalid QSize,
// which both drawing methods turn into a null pixmap.
QSize DrawBoundingRectangle::frameSize(int type) {
    static const QSize sizes[] = {{1902, 1064}, {547, 1002}, {389, 121},  {654, 351}, {1088, 742},
                                  {802, 568},   {1371, 833}, {1053, 599}, {200, 210}};
    return type >= 1 && type <= 9 ? sizes[type - 1] : QSize();
}

// Types 4, 5 and 9 end in the default branch. The corner getters count on this when they pass 9 to
// reach the panel dialog set.
QStringList DrawBoundingRectangle::setOf(int type) const {
    switch (type) {
    case 1:
        return mPane1;
    case 2:
    case 6:
    case 8:
        return mPane2;
    case 3:
    case 7:
        return mDialog;
    default:
        return mPanelDialog;
    }
}

// The type is stored even when it is out of range, so the two getters then return a null image
// instead of a piece of the frame painted before.
QPixmap DrawBoundingRectangle::paintBoundingRectangle(int type) {
    mType = type;
    if (type < 1 || type > 9)
        return QPixmap();
    QStringList set = setOf(type);
    return type == 7 ? drawImageLikeAsVXDialog(set, frameSize(type)) : drawImage(set, frameSize(type));
}

// For type 7 this answers from the panel dialog set, while painting type 7 uses the set that
// setOf(7) gives.
QImage DrawBoundingRectangle::getSpecifiedTopLeftImage() {
    if (mType < 1 || mType > 9)
        return QImage();
    return QImage(mType == 3 ? mDialog[0] : setOf(mType == 7 ? 9 : mType)[0]);
}

QImage DrawBoundingRectangle::getSpecifiedBottomImage() {
    if (mType < 1 || mType > 9)
        return QImage();
    return QImage(mType == 3 ? mDialog[6] : setOf(mType == 7 ? 9 : mType)[6]);
}

// Needs nine names in the order that names() produces. Source mode makes a piece replace the
// pixels below it, its alpha included, instead of blending with them.
QPixmap DrawBoundingRectangle::drawImage(QStringList& names, QSize size) {
    if (names.size() != 9 || !size.isValid())
        return QPixmap();
    QImage pieces[9];
    for (int k = 0; k < 9; ++k)
        pieces[k] = QImage(names[k]);
    QPixmap pixmap(size);
    // What no piece covers (a missing image) is left transparent rather than undefined.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    drawTopImage(painter, pixmap, pieces[0], pieces[1], pieces[2]);
    drawMiddleImage(painter, pixmap, pieces[3], pieces[4], pieces[5]);
    drawBottomImage(painter, pixmap, pieces[6], pieces[7], pieces[8]);
    return pixmap;
}

// The corners keep their own size and the centre is stretched over what is left: with corners 20
// and 30 wide on a 1053 wide frame, it covers 1003 pixels from x = 20.
void DrawBoundingRectangle::drawTopImage(QPainter& painter, QPixmap& pixmap, QImage& left, QImage& centre,
                                         QImage& right) {
    const int w = pixmap.width();
    painter.drawImage(0, 0, left);
    painter.drawImage(QRect(left.width(), 0, w - left.width() - right.width(), centre.height()), centre);
    painter.drawImage(w - right.width(), 0, right);
}

// The row fills the gap between the top-left and bottom-left pieces, which are loaded again
// through mType, so mType must belong to the set being drawn. With pieces 40 and 30 high on a 599
// high frame, it starts at y = 40 and is 529 high.
void DrawBoundingRectangle::drawMiddleImage(QPainter& painter, QPixmap& pixmap, QImage& left, QImage& centre,
                                            QImage& right) {
    const int w = pixmap.width();
    const int top = getSpecifiedTopLeftImage().height();
    const int height = pixmap.height() - getSpecifiedBottomImage().height() - top;
    painter.drawImage(QRect(0, top, left.width(), height), left);
    painter.drawImage(QRect(left.width(), top, w - left.width() - right.width(), height), centre);
    painter.drawImage(QRect(w - right.width(), top, right.width(), height), right);
}

// The left piece's height sets the top edge of the whole row.
void DrawBoundingRectangle::drawBottomImage(QPainter& painter, QPixmap& pixmap, QImage& left, QImage& centre,
                                            QImage& right) {
    const int w = pixmap.width();
    const int y = pixmap.height() - left.height();
    painter.drawImage(0, y, left);
    painter.drawImage(QRect(left.width(), y, w - left.width() - right.width(), centre.height()), centre);
    painter.drawImage(w - right.width(), y, right);
}

// Here the upper centre piece gives the height of the top row and the bottom-left piece that of
// the bottom row; the other pieces of a row are scaled to it, except the top-left one, which keeps
// its own size. The middle row starts below the centre piece but is measured with the top-left
// one, so the rows join exactly only when those two have equal height.
QPixmap DrawBoundingRectangle::drawImageLikeAsVXDialog(QStringList& names, QSize size) {
    if (names.size() != 9 || !size.isValid())
        return QPixmap();
    QPixmap p[9];
    for (int k = 0; k < 9; ++k)
        p[k] = QPixmap(names[k]);
    const int w = size.width(), h = size.height();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int topH = p[1].height();
    painter.drawPixmap(0, 0, p[0]);
    painter.drawPixmap(QRect(p[0].width(), 0, w - p[0].width() - p[2].width(), topH), p[1]);
    painter.drawPixmap(QRect(w - p[2].width(), 0, p[2].width(), topH), p[2]);
    const int midH = h - p[0].height() - p[6].height();
    painter.drawPixmap(QRect(0, topH, p[3].width(), midH), p[3]);
    painter.drawPixmap(QRect(p[3].width(), topH, w - p[3].width() - p[5].width(), midH), p[4]);
    painter.drawPixmap(QRect(w - p[5].width(), topH, p[5].width(), midH), p[5]);
    const int y = h - p[6].height(), botH = p[6].height();
    painter.drawPixmap(QRect(0, y, p[6].width(), botH), p[6]);
    painter.drawPixmap(QRect(p[6].width(), y, w - p[6].width() - p[8].width(), botH), p[7]);
    painter.drawPixmap(QRect(w - p[8].width(), y, p[8].width(), botH), p[8]);
    return pixmap;
}
