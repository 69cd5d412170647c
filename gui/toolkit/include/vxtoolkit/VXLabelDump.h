// The texts a program's windows show, with where they stand and whether they are enabled, written on
// request for the checks that read screen grabs (the contrast of every text a person must read).
//
// With ORVANTA_LABEL_DUMP naming a folder, a program that installed the dump answers each file
// "<name>.request" that appears there by writing "<name>.json" (atomically) and removing the request:
// a JSON array with one object per text shown in full on its window's top, in screen coordinates:
// {"class", "text", "enabled", "rect": [x, y, w, h] of the widget, "textRect": [x, y, w, h] where the
// text is drawn}. Without the variable nothing is watched.
#pragma once

#include <QJsonArray>
#include <QString>

namespace VXLabelDump {

// Starts answering requests for the program named `name` (call once, after the application exists).
void install(const QString& name);
// The texts of the visible windows, as written into the answer.
QJsonArray labels();

} // namespace VXLabelDump
