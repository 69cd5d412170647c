#include <vxtoolkit/VXFonts.h>

#include <QDir>
#include <QFontDatabase>

#include <cstdlib>

namespace VXFonts {

QStringList registerFolder(const QString& folder) {
    QStringList families;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        if (id >= 0)
            families << QFontDatabase::applicationFontFamilies(id);
    }
    return families;
}

QString installedFolder() {
    const char* root = std::getenv("QV_ROOT");
    const char* prefix = std::getenv("QV_PREFIX");
    return QString::fromUtf8(root ? root : "") + QString::fromUtf8(prefix ? prefix : "/usr") +
           QStringLiteral("/share/orvanta/fonts");
}

} // namespace VXFonts
