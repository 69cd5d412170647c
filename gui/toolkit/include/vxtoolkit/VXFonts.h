// The maker's font families the panels ask for by name ("KDT", "DFHeiW5-A", "KDT Japanese Pro",
// "YDGothic 100 Pro"), registered with the application from the installed font folder.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

namespace VXFonts {

// Registers every font file of the folder; gives the families found.
QStringList registerFolder(const QString& folder);
// The installed folder: QV_ROOT, QV_PREFIX and "/share/orvanta/fonts".
QString installedFolder();
// A scale's labels (a fader's "+10" ... "-oo") in one size: the largest pixel size, not above their
// fonts' own, at which every label's text fits its width. The stand-in faces are wider than the maker's
// narrow one in places ("+10" at 20 pixels overruns the 34 pixels the scales give it), and a cut number
// on a scale misreads.
void fitLabels(const QList<QLabel*>& labels);

} // namespace VXFonts
