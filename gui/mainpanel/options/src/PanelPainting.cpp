#include <mainpaneloptions/PanelPainting.h>

#include <mainpaneloptions/OptionNames.h>

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStringList>

namespace {

// Draws img whole at columns x0, x0 + stepX, ... (nx of them) and rows y0, y0 + stepY, ... (ny), in
// that order. An opaque picture exactly one step in size covers the area once whatever the order, so
// it goes in one tiled draw: the skins' centre and edge pieces are one pixel thick, and a draw per
// pixel made the panes' start slow. A picture stored with an alpha channel that is opaque throughout
// (the toolkit's list pieces are) draws the same either way.
bool opaque(const QImage& img) {
    if (!img.hasAlphaChannel())
        return true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 255)
                return false;
    return true;
}

bool tileable(const QImage& img, int stepX, int stepY) {
    return img.width() == stepX && img.height() == stepY && opaque(img);
}

// Whether every pixel of img has the colour of its first one (which goes to colour).
bool oneColour(const QImage& img, QRgb* colour) {
    *colour = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != *colour)
                return false;
    return true;
}

void tile(QPainter& painter, const QImage& img, int x0, int y0, int nx, int ny, int stepX, int stepY) {
    if (nx <= 0 || ny <= 0)
        return;
    if (tileable(img, stepX, stepY)) {
        const QRect area(x0, y0, nx * stepX, ny * stepY);
        // An opaque picture of one colour (the skins' centre pieces are one pixel) fills the area with
        // that colour, and a one-pixel row repeated down a band (the edge pieces) or a one-pixel column
        // along one (the top and bottom pieces, the header's ramp) fills a line per pixel of it. Tiled,
        // a pixmap that small was fetched again for every pixel of the band, some 3 ms a frame, and the
        // panel frames a dozen panes and lists as it starts.
        QRgb colour;
        if (oneColour(img, &colour)) {
            painter.fillRect(area, QColor::fromRgb(colour));
        } else if (img.height() == 1 && nx == 1) {
            for (int x = 0; x < img.width(); ++x)
                painter.fillRect(QRect(x0 + x, y0, 1, ny), QColor::fromRgb(img.pixel(x, 0)));
        } else if (img.width() == 1 && ny == 1) {
            for (int y = 0; y < img.height(); ++y)
                painter.fillRect(QRect(x0, y0 + y, nx, 1), QColor::fromRgb(img.pixel(0, y)));
        } else {
            painter.drawTiledPixmap(area, QPixmap::fromImage(img));
        }
        return;
    }
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            painter.drawImage(x0 + i * stepX, y0 + j * stepY, img);
}

// How many steps from first to last, both included (0 when last is before first).
int steps(int first, int last, int step) {
    return last < first ? 0 : (last - first) / step + 1;
}

// The frames painted so far, by pieces, extras and size. The panel's panes and lists are a dozen
// frames of a few sizes, each only drawn by its owners (never painted over), so owners of one frame
// share its pixmap: painted once, and its 2 MB are not taken and first touched a dozen times as the
// panel starts. Emptied when the application ends (its pixmaps go with it) and when it holds more
// frames than the panel ever shows. Never destroyed with the program's statics: a panel that ends by
// exit() from its signal handler ends as it did before the frames were shared, with no pixmap freed on
// the way out.
constexpr int kMaxFrames = 32;

QHash<QString, QPixmap>& frames() {
    static auto* painted = new QHash<QString, QPixmap>;
    return *painted;
}

bool gForgetHooked = false;

void forgetFrames() {
    frames().clear();
    gForgetHooked = false; // the application's routines are run once, and a later one hooks again
}

QString frameKey(const PanelPainting::Pieces& pieces, bool extras, int outline, const QSize& size) {
    QStringList parts;
    for (const QString& name : pieces.names)
        parts << name;
    parts << pieces.upperReference << pieces.lowerReference << QString::number(extras ? outline : -1)
          << QString::number(size.width()) << QString::number(size.height());
    return parts.join(QLatin1Char('|'));
}

} // namespace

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
    const QString key = frameKey(pieces, paneExtras, outlineWidth, size);
    auto known = frames().constFind(key);
    if (known != frames().constEnd()) {
        panelPixmap = std::make_unique<QPixmap>(*known);
        return;
    }
    // Not filled first: the three bands cover every pixel.
    panelPixmap = std::make_unique<QPixmap>(W, H);
    paintFrame(size);
    if (!gForgetHooked) {
        qAddPostRoutine(forgetFrames);
        gForgetHooked = true;
    }
    if (frames().size() >= kMaxFrames)
        frames().clear();
    frames().insert(key, *panelPixmap);
}

void PanelPainting::paintFrame(const QSize& size) {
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
        tile(painter, centre, left.width(), 0, steps(left.width(), xr, centre.width()), 1, centre.width(),
             centre.height());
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
    // The edge pieces every centre row, then the centre over them (its last column reaches over the
    // right piece).
    const int rows = steps(top, bottom, stepY);
    if (tileable(left, left.width(), stepY) && tileable(right, right.width(), stepY)) {
        tile(painter, left, 0, top, 1, rows, left.width(), stepY);
        tile(painter, right, xr, top, 1, rows, right.width(), stepY);
    } else {
        for (int y = top; y <= bottom; y += stepY) {
            painter.drawImage(0, y, left);
            painter.drawImage(xr, y, right);
        }
    }
    if (stepX > 0)
        tile(painter, centre, left.width(), top, steps(left.width(), xr, stepX), rows, stepX, stepY);
}

void PanelPainting::drawBottomImage(QPainter& painter, QImage& left, QImage& centre, QImage& right) {
    const int y = H - left.height();
    const int xr = W - right.width();
    painter.drawImage(0, y, left);
    painter.drawImage(xr, y, right);
    if (centre.width() > 0)
        tile(painter, centre, left.width(), y, steps(left.width(), xr, centre.width()), 1, centre.width(),
             centre.height());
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
    const int columns = steps(2, 556, head.width());
    if (head.height() <= 42 && sep.width() == head.width()) {
        // The header rows end above the separator's, so the two strips are drawn one after the other.
        tile(painter, head, 2, 2, columns, 1, head.width(), head.height());
        tile(painter, sep, 2, 44, columns, 1, head.width(), sep.height());
        return;
    }
    for (int x = 2; x < 557; x += head.width()) {
        painter.drawImage(x, 2, head);
        painter.drawImage(x, 44, sep);
    }
}
