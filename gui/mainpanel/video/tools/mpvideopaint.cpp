// Paints the GL views' pictures at build time, with the resource list: the colour bars a view with
// video id 11 shows and the black picture it shows instead while dimmed, at thumbnail size, and the
// NEXT view's camera controller (ball base, ball, zoom track and knob, each also for a dimmed view).
//     mpvideopaint <out folder>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>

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
    QStringList names = {QStringLiteral("ColorBarImage"), QStringLiteral("ColorBalck")};
    auto save = [&](const QImage& img, const QString& name) {
        names << name;
        return img.save(out.filePath(name + QStringLiteral(".png")));
    };
    auto canvas = [](int cw, int ch) {
        QImage img(cw, ch, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        return img;
    };
    // Light on a normal picture, a darker grey on a dimmed one.
    auto shade = [](bool dim, int light) {
        return dim ? QColor(light / 3, light / 3, light / 3, 230) : QColor(light, light, light, 200);
    };
    bool ok = true;
    for (bool dim : {false, true}) {
        const QString tail = dim ? QStringLiteral("black") : QString();
        // The ball's base: a ring of 286 pixels with a cross through its centre.
        QImage base = canvas(286, 286);
        {
            QPainter b(&base);
            b.setRenderHint(QPainter::Antialiasing);
            b.setPen(QPen(shade(dim, 230), 3));
            b.setBrush(shade(dim, 60));
            b.drawEllipse(QRectF(2, 2, 282, 282));
            b.setPen(QPen(shade(dim, 160), 1, Qt::DashLine));
            b.drawLine(143, 20, 143, 266);
            b.drawLine(20, 143, 266, 143);
        }
        if (!dim)
            ok &= save(base, QStringLiteral("CameraBallBaseImage"));
        else {
            // A dimmed view gets its veil and the base in one picture of the whole view.
            QImage whole(960, 540, QImage::Format_ARGB32_Premultiplied);
            whole.fill(QColor(0, 0, 0, 166));
            QPainter w(&whole);
            w.drawImage(230, 67, base);
            w.end();
            ok &= save(whole, QStringLiteral("Camera"));
        }
        auto knob = [&](bool moving) {
            QImage img = canvas(48, 48);
            QPainter k(&img);
            k.setRenderHint(QPainter::Antialiasing);
            k.setPen(QPen(shade(dim, 255), 2));
            k.setBrush(moving ? (dim ? QColor(20, 60, 90) : QColor(40, 160, 255)) : shade(dim, 200));
            k.drawEllipse(QRectF(2, 2, 44, 44));
            return img;
        };
        ok &= save(knob(true), QStringLiteral("CameraMoveImage") + tail);
        ok &= save(knob(false), QStringLiteral("CameraNormalImage") + tail);
        ok &= save(knob(true), QStringLiteral("CameraZMoveImage") + tail);
        ok &= save(knob(false), QStringLiteral("CameraZNomalImage") + tail);
        // The zoom track, from the knob's top stop to its bottom one, with "+" and "-" ends.
        QImage track = canvas(26, 398);
        {
            QPainter t(&track);
            t.setRenderHint(QPainter::Antialiasing);
            t.setPen(QPen(shade(dim, 230), 2));
            t.setBrush(shade(dim, 60));
            t.drawRoundedRect(QRectF(1, 1, 24, 396), 12, 12);
            t.drawLine(13, 30, 13, 368);
        }
        ok &= save(track, QStringLiteral("CameraZBaseImage") + tail);
    }
    if (!ok)
        return 1;
    QFile qrc(out.filePath(QStringLiteral("mpvideo.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return 1;
    qrc.write("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const QString& n : names)
        qrc.write(QStringLiteral("  <file alias=\"%1\">%1.png</file>\n").arg(n).toUtf8());
    qrc.write("</qresource>\n</RCC>\n");
    return 0;
}
