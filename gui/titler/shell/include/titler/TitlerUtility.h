// Paths of a title's thumbnail files, derived from the title file's path (UTF-8 bytes in and out).
#pragma once

#include <QObject>
#include <QString>

#include <string>

class TitlerUtility : public QObject {
    Q_OBJECT
public:
    // The title file's name up to its first "." followed by the suffix.
    static QString getThumbnailNameFromTitlePath(std::string titlePath, std::string suffix);
    // The title file's folder ("." when it has none), "/" and the file name.
    static QString getThumbnailPathFromTitlePath(std::string titlePath, std::string fileName);
};
