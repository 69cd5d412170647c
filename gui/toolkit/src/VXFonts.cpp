/*
 * Loads a folder's fonts into the application, builds the path of the installed font folder from
 * the environment, and shrinks a group of labels together until their texts fit or the size
 * reaches 8 pixels.
 */
#include <vxtoolkit/VXFonts.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include <cstdlib>

namespace VXFonts {

QStringList registerFolder(const QString& folder) {
    QStringList families;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        if (id >= 0)
            families << QFontDatabase::applicationFontFamilies(id);
    }
    return families;
}

QString installedFolder() {
    // QV_ROOT goes in front of the prefix, so /mnt without a QV_PREFIX gives a folder under
    // /mnt/usr.
    const char* root = std::getenv("QV_ROOT");
    const char* prefix = std::getenv("QV_PREFIX");
    return QString::fromUtf8(root ? root : "") + QString::fromUtf8(prefix ? prefix : "/usr") +
           QStringLiteral("/share/orvanta/fonts");
}

void fitLabels(const QList<QLabel*>& labels) {
    if (labels.isEmpty())
        return;
    // A font set in points reports a pixel size of -1, so one such label makes the minimum
    // negative and the whole group is left alone.
    int size = 0;
    for (const QLabel* l : labels)
        size = size == 0 ? l->font().pixelSize() : std::min(size, l->font().pixelSize());
    if (size <= 0)
        return;
    auto fits = [&labels](int pixels) {
        for (const QLabel* l : labels) {
            QFont f = l->font();
            f.setPixelSize(pixels);
            if (QFontMetrics(f).horizontalAdvance(l->text()) > l->contentsRect().width())
                return false;
        }
        return true;
    };
    // Never below 8 pixels: a text that cannot fit stays readable and is cut as before.
    while (size > 8 && !fits(size))
        --size;
    for (QLabel* l : labels) {
        QFont f = l->font();
        f.setPixelSize(size);
        l->setFont(f);
    }
}

} // namespace VXFonts
