// Paints the skin images of a skin table at build time, one PNG per row (a flat fill, an icon of the
// icon theme tinted in the row's colour, a tag in the panel's font, a hue strip or a chequer: see
// skindraw.h), and the resource collection file that names each image by its resource path (without
// extension, as the widgets ask for them).
//
// usage: vxskinpaint [--icons <theme folder>] [--fonts <font folder>] [--family <family>] [--qrc <name>]
//                    <skins.table> <output folder>
#include <skindraw/skindraw.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QTextStream>

#include <cstdio>

namespace {
const char kUsage[] =
    "usage: vxskinpaint [--icons <theme folder>] [--fonts <font folder>] [--family <family>] "
    "[--qrc <name>] <skins.table> <output folder>\n";
}

int main(int argc, char** argv) {
    // Text needs the font database, which needs a GUI application; no display is wanted at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; without one it would make one in /tmp. The build's own
    // output folder holds it instead.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && argc > 1) {
        const QString runtime = QString::fromLocal8Bit(argv[argc - 1]) + QStringLiteral("/.runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QGuiApplication app(argc, argv);
    skindraw::Theme theme{QStringLiteral("/usr/share/icons/breeze"), QStringLiteral("KDT")};
    QString fonts, qrcName = QStringLiteral("vxskins.qrc");
    QStringList args = app.arguments().mid(1);
    while (args.size() > 2 && args[0].startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst(), value = args.takeFirst();
        if (option == QLatin1String("--icons"))
            theme.iconFolder = value;
        else if (option == QLatin1String("--fonts"))
            fonts = value;
        else if (option == QLatin1String("--family"))
            theme.family = value;
        else if (option == QLatin1String("--qrc"))
            qrcName = value;
        else
            args.clear();
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    if (!fonts.isEmpty())
        for (const QFileInfo& f : QDir(fonts).entryInfoList({"*.ttf", "*.otf", "*.ttc"}, QDir::Files))
            QFontDatabase::addApplicationFont(f.absoluteFilePath());
    QFile table(args[0]);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vxskinpaint: cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QDir out(args[1]);
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    QHash<QString, QStringList> seen;
    int lineNo = 0;
    int painted = 0;
    QTextStream in(&table);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        const QStringList words = skindraw::words(line);
        if (words.isEmpty())
            continue;
        skindraw::Row row;
        QString error;
        if (!skindraw::parse(words, &row, &error)) {
            std::fprintf(stderr, "vxskinpaint: %s:%d: %s\n", qPrintable(args[0]), lineNo, qPrintable(error));
            return 1;
        }
        // Two tools' rows alike may name one image; a repeat that differs is a mistake.
        if (seen.contains(row.path)) {
            if (seen[row.path] != words) {
                std::fprintf(stderr, "vxskinpaint: %s:%d: %s twice, differently\n", qPrintable(args[0]),
                             lineNo, qPrintable(row.path));
                return 1;
            }
            continue;
        }
        seen.insert(row.path, words);
        const QImage image = skindraw::draw(row, theme, &error);
        if (image.isNull()) {
            std::fprintf(stderr, "vxskinpaint: %s:%d: %s\n", qPrintable(args[0]), lineNo, qPrintable(error));
            return 1;
        }
        const QString file = row.path + QStringLiteral(".png");
        const QString path = out.filePath(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "vxskinpaint: cannot write %s\n", qPrintable(path));
            return 1;
        }
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(row.path, file);
        ++painted;
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile qrcFile(out.filePath(qrcName));
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || qrcFile.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "vxskinpaint: cannot write the resource list\n");
        return 1;
    }
    return painted > 0 ? 0 : 1;
}
