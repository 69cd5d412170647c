// Paints the toolkit's skin images from the skin table: one PNG of one flat colour per row, and the
// resource collection file that names each image by its resource path (without extension, as the
// widgets ask for them).
//
// usage: vxskinpaint <skins.table> <output folder>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vxskinpaint <skins.table> <output folder>\n");
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vxskinpaint: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    int lineNo = 0;
    int painted = 0;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool okW = false, okH = false, okC = false;
        const int w = f.value(1).toInt(&okW);
        const int h = f.value(2).toInt(&okH);
        const uint rgb = f.value(3).toUInt(&okC, 16);
        if (f.size() != 4 || !okW || !okH || !okC || w <= 0 || h <= 0 || f[0].contains(QLatin1String(".."))) {
            std::fprintf(stderr, "vxskinpaint: %s:%d: expected <path> <width> <height> <rrggbb>\n", argv[1], lineNo);
            return 1;
        }
        const QString file = f[0] + QStringLiteral(".png");
        const QString path = out.filePath(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor::fromRgb(0xff000000u | rgb));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "vxskinpaint: cannot write %s\n", qPrintable(path));
            return 1;
        }
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(f[0], file);
        ++painted;
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile qrcFile(out.filePath(QStringLiteral("vxskins.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || qrcFile.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "vxskinpaint: cannot write the resource list\n");
        return 1;
    }
    return painted > 0 ? 0 : 1;
}
