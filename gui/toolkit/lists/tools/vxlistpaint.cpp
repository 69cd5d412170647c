// Paints the pictures of the touch lists and menus that a flat colour cannot show (the drag handle's
// grip, the menu's pointer triangle, the menu's row cursor and separator) and the resource collection
// file naming them by resource path.
//
// usage: vxlistpaint <output folder>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

struct Picture {
    const char* path;
    int width;
    int height;
    std::function<void(QPainter&, int, int)> paint;
};

} // namespace

int main(int argc, char** argv) {
    // Painting into images needs no application object (and so no platform, display or runtime folder).
    if (argc != 2) {
        std::fprintf(stderr, "usage: vxlistpaint <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const Picture pictures[] = {
        // Three light grip bars on the panel colour.
        {"MainButtons/Main_Move_Handle", 22, 22,
         [](QPainter& p, int w, int) {
             p.fillRect(0, 0, w, 22, QColor(51, 51, 51));
             for (int i = 0; i < 3; ++i)
                 p.fillRect(2, 4 + i * 6, w - 4, 3, QColor(200, 200, 200));
         }},
        // A triangle pointing left, its tip on the left edge's middle row, in the frame's colour.
        {"Menu/context_menu_allow", 27, 20,
         [](QPainter& p, int w, int h) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x5f, 0x6f, 0x7f));
             const QPointF tri[3] = {QPointF(w, 0), QPointF(0, h / 2.0), QPointF(w, h)};
             p.drawPolygon(tri, 3);
         }},
        {"Menu/List_Cursor", 1, 60,
         [](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, QColor(0x17, 0x36, 0x9f)); }},
        {"Menu/Separator_H", 1, 4,
         [](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, QColor(0x6a, 0x6a, 0x6a)); }},
    };
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const Picture& pic : pictures) {
        QImage image(pic.width, pic.height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        pic.paint(painter, pic.width, pic.height);
        painter.end();
        const QString file =
            QString::fromLatin1(pic.path).replace(QLatin1Char('/'), QLatin1Char('_')) + ".png";
        if (!image.save(out.filePath(file))) {
            std::fprintf(stderr, "vxlistpaint: cannot write %s\n", qPrintable(out.filePath(file)));
            return 1;
        }
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(QString::fromLatin1(pic.path), file);
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile f(out.filePath(QStringLiteral("vxlists.qrc")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "vxlistpaint: cannot write the resource file\n");
        return 1;
    }
    return 0;
}
