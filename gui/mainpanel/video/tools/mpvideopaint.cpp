// Paints the GL views' two pictures at build time: the colour bars a view with video id 11 shows and
// the black picture it shows instead while dimmed, at thumbnail size, with the resource list.
//     mpvideopaint <out folder>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mpvideopaint <out folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const int w = 214, h = 120;
    // Seven bars at 75 %: white, yellow, cyan, green, magenta, red, blue.
    const QColor bars[] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                           {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRect(i * w / 7, 0, (i + 1) * w / 7 - i * w / 7, h), bars[i]);
    p.end();
    QImage black(w, h, QImage::Format_RGB32);
    black.fill(Qt::black);
    if (!image.save(out.filePath(QStringLiteral("ColorBarImage.png"))) ||
        !black.save(out.filePath(QStringLiteral("ColorBalck.png"))))
        return 1;
    QFile qrc(out.filePath(QStringLiteral("mpvideo.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return 1;
    qrc.write("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n"
              "  <file alias=\"ColorBarImage\">ColorBarImage.png</file>\n"
              "  <file alias=\"ColorBalck\">ColorBalck.png</file>\n</qresource>\n</RCC>\n");
    return 0;
}
