// Paints the key pad's icons at build time (shift, cursor arrows, backspace, enter, page arrows, caps
// lock, the close cross) as line drawings on a transparent ground, with the resource collection that
// names them.
//
// usage: skbiconpaint <output folder>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>

namespace {
using Draw = std::function<void(QPainter&)>;

QPolygonF upArrow() {
    return QPolygonF({QPointF(18, 4), QPointF(32, 18), QPointF(24, 18), QPointF(24, 32), QPointF(12, 32),
                      QPointF(12, 18), QPointF(4, 18)});
}

void leftArrow(QPainter& p) {
    p.drawLine(QPointF(30, 18), QPointF(8, 18));
    p.drawPolyline(QPolygonF({QPointF(16, 9), QPointF(6, 18), QPointF(16, 27)}));
}

void rightArrow(QPainter& p) {
    p.drawLine(QPointF(6, 18), QPointF(28, 18));
    p.drawPolyline(QPolygonF({QPointF(20, 9), QPointF(30, 18), QPointF(20, 27)}));
}

void backspace(QPainter& p) {
    p.drawPolygon(
        QPolygonF({QPointF(2, 18), QPointF(12, 7), QPointF(34, 7), QPointF(34, 29), QPointF(12, 29)}));
    p.drawLine(QPointF(17, 12), QPointF(28, 24));
    p.drawLine(QPointF(28, 12), QPointF(17, 24));
}

void enter(QPainter& p) {
    p.drawPolyline(QPolygonF({QPointF(31, 5), QPointF(31, 22), QPointF(7, 22)}));
    p.drawPolyline(QPolygonF({QPointF(14, 14), QPointF(6, 22), QPointF(14, 30)}));
}

void triangle(QPainter& p, bool up) {
    p.setBrush(p.pen().color());
    if (up)
        p.drawPolygon(QPolygonF({QPointF(18, 8), QPointF(30, 26), QPointF(6, 26)}));
    else
        p.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(30, 10), QPointF(18, 28)}));
}

void capsLock(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(18, 3), QPointF(31, 16), QPointF(24, 16), QPointF(24, 24),
                             QPointF(12, 24), QPointF(12, 16), QPointF(5, 16)}));
    p.drawRect(QRectF(12, 28, 12, 4));
}

void cross(QPainter& p) {
    p.drawLine(QPointF(8, 8), QPointF(28, 28));
    p.drawLine(QPointF(28, 8), QPointF(8, 28));
}

struct Icon {
    const char* path;
    QColor colour;
    Draw draw;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: skbiconpaint <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The function keys are near white (their mode names must read in black and in green): their icons
    // are drawn dark, Caps Lock's "on" in the names' green.
    const QColor dark(32, 32, 32), green(0, 128, 0), red(230, 80, 80);
    const Icon icons[] = {
        {"SoftKeyBoard_Buttons/Shift", dark, [](QPainter& p) { p.drawPolygon(upArrow()); }},
        {"SoftKeyBoard_Buttons/Arrow_Left", dark, leftArrow},
        {"SoftKeyBoard_Buttons/Arrow_Right", dark, rightArrow},
        {"SoftKeyBoard_Buttons/BS", dark, backspace},
        {"SoftKeyBoard_Buttons/Enter", dark, enter},
        {"SoftKeyBoard_Buttons/Up_Black", dark, [](QPainter& p) { triangle(p, true); }},
        {"SoftKeyBoard_Buttons/Down_Black", dark, [](QPainter& p) { triangle(p, false); }},
        {"SoftKeyBoard_Buttons/CapsLock", dark, capsLock},
        {"SoftKeyBoard_Buttons/CapsLock_g", green, capsLock},
        {"SoftKeyBoard_Parts/Parts_040_B", red, cross},
    };
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const Icon& icon : icons) {
        QImage image(36, 36, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(icon.colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        icon.draw(p);
        p.end();
        const QString file = QString::fromLatin1(icon.path) + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(out.filePath(file)).absolutePath());
        if (!image.save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "skbiconpaint: cannot write %s\n", qPrintable(file));
            return 1;
        }
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(QLatin1String(icon.path), file);
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile qrcFile(out.filePath(QStringLiteral("skbicons.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || qrcFile.write(qrc.toUtf8()) < 0)
        return 1;
    return 0;
}
