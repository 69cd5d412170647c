// The maker's font families the panels ask for by name ("KDT", "DFHeiW5-A", "KDT Japanese Pro",
// "YDGothic 100 Pro"), registered with the application from the installed font folder.
#pragma once

#include <QString>
#include <QStringList>

namespace VXFonts {

// Registers every font file of the folder; gives the families found.
QStringList registerFolder(const QString& folder);
// The installed folder: QV_ROOT, QV_PREFIX and "/share/orvanta/fonts".
QString installedFolder();

} // namespace VXFonts
