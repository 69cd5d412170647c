#include <mainpaneloptions/PanelPainting.h>

#include <mainpaneloptions/OptionNames.h>

#include <QPainter>
#include <QPen>

PanelPainting::Pieces PanelPainting::family1() {
    using namespace OptionDef;
    return {{TOP_LEFT_IMAGE, TOP_CENTER_IMAGE, TOP_RIGHT_IMAGE, MIDDLE_LEFT_IMAGE, MIDDLE_CENTER_IMAGE,
             MIDDLE_RIGHT_IMAGE, BOTTOM_LEFT_IMAGE, BOTTOM_CENTER_IMAGE, BOTTOM_RIGHT_IMAGE},
            TOP_LEFT_IMAGE,
            BOTTOM_LEFT_IMAGE};
}

PanelPainting::Pieces PanelPainting::family2() {
    using namespace OptionDef;
    return {{TOP_LEFT_IMA, TOP_CENTER_IMA, TOP_RIGHT_IMA, MIDDLE_LEFT_IMA, MIDDLE_CENTER_IMA,
             MIDDLE_RIGHT_IMA, BOTTOM_LEFT_IMA, BOTTOM_CENTER_IMA, BOTTOM_RIGHT_IMA},
            TOP_LEFT_IMA,
            BOTTOM_LEFT_IMA};
}

PanelPainting::PanelPainting(Pieces p, bool extras, int outline)
    : pieces(std::move(p)), paneExtras(extras), outlineWidth(outline) {}

PanelPainting::~PanelPainting() = default;

void PanelPainting::paintPanelAt(const QSize& size) {
    W = size.width();
    H = size.height();
    if (W <= 0 || H <= 0) {
        panelPixmap.reset();
        return;
    }
    // Not filled first: the three bands cover every pixel.
    panelPixmap = std::make_unique<QPixmap>(W, H);
    QPainter painter(panelPixmap.get());
    QImage img[9];
    for (int i = 0; i < 9; ++i)
        img[i] = QImage(pieces.names[i]);
    drawTopImage(painter, img[0], img[1], img[2]);
    drawMiddleImage(painter, img[3], img[4], img[5]);
    drawBottomImage(painter, img[6], img[7], img[8]);
    if (paneExtras) {
        drawOutline(painter, size, outlineWidth);
        drawHeaderSeparator(painter, OptionDef::HEADER_IMAGE, OptionDef::SEPARATOR_IMAGE);
    }
}

void PanelPainting::drawTopImage(QPainter& painter, QImage& left, QImage& centre, QImage& right) {
    painter.drawImage(0, 0, left);
    const int xr = W - right.width();
    if (centre.width() > 0)
        for (int x = left.width(); x <= xr; x += centre.width())
            painter.drawImage(x, 0, centre);
    painter.drawImage(xr, 0, right);
}

void PanelPainting::drawMiddleImage(QPainter& painter, QImage& left, QImage& centre, QImage& right) {
    const int top = QImage(pieces.upperReference).height();
    const int bottom = H - QImage(pieces.lowerReference).height();
    const int xr = W - right.width();
    const int stepY = centre.height();
    const int stepX = centre.width();
    if (top > bottom || stepY <= 0)
        return;
    for (int y = top; y <= bottom; y += stepY) {
        painter.drawImage(0, y, left);
        painter.drawImage(xr, y, right);
    }
    if (stepX <= 0 || left.width() > xr)
        return;
    // The centre tiles from (left width, top), each whole, the last column starting at or before xr
    // and the last row at or before bottom. An opaque centre (the skins' one pixel) is one tiled draw
    // over exactly that area instead of a draw per tile, which was a draw per pixel of the band.
    const int columns = (xr - left.width()) / stepX + 1;
    const int rows = (bottom - top) / stepY + 1;
    if (centre.hasAlphaChannel()) {
        // A translucent centre keeps its own draws: a tiled pixmap blends with other rounding.
        for (int x = left.width(); x <= xr; x += stepX)
            for (int y = top; y <= bottom; y += stepY)
                painter.drawImage(x, y, centre);
        return;
    }
    painter.drawTiledPixmap(QRect(left.width(), top, columns * stepX, rows * stepY),
                            QPixmap::fromImage(centre));
}

void PanelPainting::drawBottomImage(QPainter& painter, QImage& left, QImage& centre, QImage& right) {
    const int y = H - left.height();
    const int xr = W - right.width();
    painter.drawImage(0, y, left);
    painter.drawImage(xr, y, right);
    if (centre.width() > 0)
        for (int x = left.width(); x <= xr; x += centre.width())
            painter.drawImage(x, y, centre);
}

void PanelPainting::drawOutline(QPainter& painter, const QSize& size, int width) {
    QPen pen(QBrush(QColor(103, 103, 103)), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRect r(0, 0, size.width(), size.height());
    painter.drawRects(&r, 1);
}

void PanelPainting::drawListFrame(QPainter& p) {
    const QString base = QStringLiteral(":/Pane_Tab/Pane_2_");
    p.drawImage(8, 57, QImage(base + "Upper_Left"));
    p.drawImage(552, 57, QImage(base + "Upper_Right"));
    p.drawImage(8, 1056, QImage(base + "Bottom_Left"));
    p.drawImage(552, 1056, QImage(base + "Bottom_Right"));
    const struct {
        const char* piece;
        QRectF to;
    } stretched[] = {{"Middle_Left", QRectF(8, 60, 3, 996)},
                     {"Middle_Right", QRectF(552, 60, 3, 996)},
                     {"Upper_Center", QRectF(11, 57, 541, 3)},
                     {"Bottom_Center", QRectF(11, 1056, 541, 3)}};
    for (const auto& s : stretched) {
        const QImage img(base + s.piece);
        p.drawImage(s.to, img, QRectF(QPointF(0, 0), img.size()));
    }
}

void PanelPainting::drawHeaderSeparator(QPainter& painter, const QString& header, const QString& separator) {
    const QImage head(header);
    const QImage sep(separator);
    if (head.width() <= 0)
        return;
    for (int x = 2; x < 557; x += head.width()) {
        painter.drawImage(x, 2, head);
        painter.drawImage(x, 44, sep);
    }
}
