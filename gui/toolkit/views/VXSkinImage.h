// The views' pictures from the toolkit's compiled-in skin, each decoded once: separators, header and
// check-box pictures are drawn for every row and section at every paint, and a resource never changes
// while the program runs. Paths outside the resources are read afresh each time. GUI thread only.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace vxviews {

inline QImage skinImage(const QString& path) {
    if (!path.startsWith(QLatin1String(":/")))
        return QImage(path);
    static QHash<QString, QImage> decoded;
    auto at = decoded.constFind(path);
    if (at == decoded.constEnd())
        at = decoded.insert(path, QImage(path));
    return *at;
}

} // namespace vxviews
