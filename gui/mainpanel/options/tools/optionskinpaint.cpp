// Paints the option panes' pictures from their table at build time: flat pictures and small marks
// (icons), the two families of 3 x 3 frame pieces (two outer border pixels, one inner-line pixel), the
// header's grey ramp and the separator's two stripes, and the resource list naming each picture.
//
// usage: optionskinpaint [--icons <theme folder>] <table> <output folder>
//   <path> <w> <h> <rrggbb> [mark <rrggbb>]      flat picture, optionally with a centred disc
//   <path> <w> <h> <rrggbb> icon <name> ...      an icon of the icon theme (the toolkit's skindraw.h)
//   <path> <w> <h> <rrggbb> checker <rrggbb> <n>  n x n squares, the first colour at the top left
//   frame <family> <outer rrggbb> <inner rrggbb> <centre rrggbb>
//   ramp <path> <height> <top grey>               1-pixel column, grey(i) = round(top * (h - i) / h)
//   stripes <path> <rrggbb> <rrggbb>              1 x 4: rows 0-1 the first colour, 2-3 the second
#include <skindraw/skindraw.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

QString gQrc;
QDir gOut;

bool save(const QString& name, const QImage& image) {
    const QString file = name + QStringLiteral(".png");
    const QString path = gOut.filePath(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        return false;
    gQrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(name, file);
    return true;
}

QColor colour(const QString& hex, bool* ok) {
    const uint v = hex.toUInt(ok, 16);
    return QColor::fromRgb(0xff000000u | v);
}

// The nine pieces: each cell of a 3 x 3 corner is border, except its innermost pixel; edges carry
// outer, outer, inner from the outside in; the middle centre is one pixel of the centre colour.
bool frame(int family, QColor outer, QColor inner, QColor centre) {
    const QString base = QStringLiteral("Pane_Tab/Pane_%1_").arg(family);
    auto corner = [&](int ix, int iy) {
        QImage img(3, 3, QImage::Format_RGB32);
        img.fill(outer);
        img.setPixelColor(ix, iy, inner);
        return img;
    };
    QImage topC(1, 3, QImage::Format_RGB32), botC(1, 3, QImage::Format_RGB32);
    QImage midL(3, 1, QImage::Format_RGB32), midR(3, 1, QImage::Format_RGB32),
        midC(1, 1, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) {
        topC.setPixelColor(0, i, i < 2 ? outer : inner);
        botC.setPixelColor(0, i, i > 0 ? outer : inner);
        midL.setPixelColor(i, 0, i < 2 ? outer : inner);
        midR.setPixelColor(i, 0, i > 0 ? outer : inner);
    }
    midC.fill(centre);
    return save(base + "Upper_Left", corner(2, 2)) && save(base + "Upper_Center", topC) &&
           save(base + "Upper_Right", corner(0, 2)) && save(base + "Middle_Left", midL) &&
           save(base + "Middle_Center", midC) && save(base + "Middle_Right", midR) &&
           save(base + "Bottom_Left", corner(2, 0)) && save(base + "Bottom_Center", botC) &&
           save(base + "Bottom_Right", corner(0, 0));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    skindraw::Theme theme{QStringLiteral("/usr/share/icons/breeze"), QStringLiteral("KDT")};
    QStringList args = app.arguments().mid(1);
    while (args.size() > 2 && args[0].startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst(), value = args.takeFirst();
        if (option == QLatin1String("--icons"))
            theme.iconFolder = value;
        else if (option != QLatin1String("--fonts") && option != QLatin1String("--family"))
            args.clear(); // the fonts are the other painter's: these pictures carry no text
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: optionskinpaint [--icons <theme folder>] <table> <output folder>\n");
        return 2;
    }
    QFile table(args[0]);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "optionskinpaint: cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    gOut = QDir(args[1]);
    gQrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    QTextStream in(&table);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = true, ok2 = true, ok3 = true, ok4 = true;
        bool done = false;
        if (f.size() > 5 && f[4] == QLatin1String("icon")) {
            skindraw::Row row;
            QString error;
            const QImage image =
                skindraw::parse(f, &row, &error) ? skindraw::draw(row, theme, &error) : QImage();
            if (image.isNull())
                std::fprintf(stderr, "optionskinpaint: %s\n", qPrintable(error));
            done = !image.isNull() && save(row.path, image);
        } else if (f[0] == QLatin1String("frame") && f.size() == 5) {
            const int family = f[1].toInt(&ok);
            done = ok && frame(family, colour(f[2], &ok2), colour(f[3], &ok3), colour(f[4], &ok4)) && ok2 &&
                   ok3 && ok4;
        } else if (f[0] == QLatin1String("ramp") && f.size() == 4) {
            const int h = f[2].toInt(&ok);
            const int top = f[3].toInt(&ok2);
            if (ok && ok2 && h > 0) {
                QImage img(1, h, QImage::Format_RGB32);
                for (int i = 0; i < h; ++i) {
                    const int g = static_cast<int>(std::floor(top * double(h - i) / h + 0.5));
                    img.setPixelColor(0, i, QColor(g, g, g));
                }
                done = save(f[1], img);
            }
        } else if (f[0] == QLatin1String("stripes") && f.size() == 4) {
            QImage img(1, 4, QImage::Format_RGB32);
            const QColor a = colour(f[2], &ok), b = colour(f[3], &ok2);
            for (int i = 0; i < 4; ++i)
                img.setPixelColor(0, i, i < 2 ? a : b);
            done = ok && ok2 && save(f[1], img);
        } else if (f.size() == 7 && f[4] == QLatin1String("checker") && !f[0].contains(QLatin1String(".."))) {
            const int w = f[1].toInt(&ok), h = f[2].toInt(&ok2), n = f[6].toInt(&ok4);
            const QColor a = colour(f[3], &ok3);
            bool ok5 = true;
            const QColor b = colour(f[5], &ok5);
            if (ok && ok2 && ok3 && ok4 && ok5 && w > 0 && h > 0 && n > 0) {
                QImage img(w, h, QImage::Format_RGB32);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        img.setPixelColor(x, y, ((x / n + y / n) % 2) ? b : a);
                done = save(f[0], img);
            }
        } else if ((f.size() == 4 || (f.size() == 6 && f[4] == QLatin1String("mark"))) &&
                   !f[0].contains(QLatin1String(".."))) {
            const int w = f[1].toInt(&ok), h = f[2].toInt(&ok2);
            const QColor c = colour(f[3], &ok3);
            if (ok && ok2 && ok3 && w > 0 && h > 0) {
                QImage img(w, h, QImage::Format_ARGB32);
                img.fill(c);
                if (f.size() == 6) {
                    QPainter p(&img);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(Qt::NoPen);
                    p.setBrush(colour(f[5], &ok4));
                    const int d = std::min(w, h) * 2 / 3;
                    p.drawEllipse(QRect((w - d) / 2, (h - d) / 2, d, d));
                }
                done = ok4 && save(f[0], img);
            }
        }
        if (!done) {
            std::fprintf(stderr, "optionskinpaint: %s:%d: bad line or unwritable picture\n",
                         qPrintable(args[0]), lineNo);
            return 1;
        }
    }
    gQrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile qrcFile(gOut.filePath(QStringLiteral("options.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || qrcFile.write(gQrc.toUtf8()) < 0) {
        std::fprintf(stderr, "optionskinpaint: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
