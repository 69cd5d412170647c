// What the text tools and their panel share: the integer type name of their signal and slot
// signatures (the panel connects the tool boxes by signature text, so both sides must spell it
// alike) and the edge record as a signal argument. Both are registered as type names so that
// queued connections and signal spies with them resolve too.
#pragma once

#include <titlemodel/TextStyle.h>

#include <QMetaType>

typedef int int_32;

Q_DECLARE_METATYPE(TEdge)

namespace texttools {
// Registers "int_32", "QList<int_32>" and "TEdge" once; every tool box and the panel call it when
// they are made.
void registerTypes();
} // namespace texttools
