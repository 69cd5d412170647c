/*
 * Derives a thumbnail's file name or path from a title's path by splitting at the last slash, then
 * turns the bytes into a QString with Qt's file name decoding.
 */
#include <titler/TitlerUtility.h>

#include <QFile>

namespace {
QString decode(const std::string& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<int>(text.size())));
}
} // namespace

QString TitlerUtility::getThumbnailNameFromTitlePath(std::string titlePath, std::string suffix) {
    const std::string::size_type slash = titlePath.rfind('/');
    std::string name = slash == std::string::npos ? titlePath : titlePath.substr(slash + 1);
    // Cuts at the first dot: "a.b.xml" becomes "a".
    name = name.substr(0, name.find('.'));
    return decode(name + suffix);
}

QString TitlerUtility::getThumbnailPathFromTitlePath(std::string titlePath, std::string fileName) {
    const std::string::size_type slash = titlePath.rfind('/');
    // Without a slash the folder is the current one.
    const std::string folder = slash == std::string::npos ? std::string(".") : titlePath.substr(0, slash);
    return decode(folder + "/" + fileName);
}
