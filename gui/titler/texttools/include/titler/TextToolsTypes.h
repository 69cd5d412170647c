// What the text tools and their panel share: the 32-bit int type name of their signal and slot
// signatures (connections are made by signature text, so both ends must spell it so) and the edge
// record as a signal argument.
#pragma once

#include <titlemodel/TextStyle.h>

#include <QList>
#include <QMetaType>

#include <cstdint>

using int_32 = int32_t;

Q_DECLARE_METATYPE(TEdge)

namespace texttools {
// Registers "int_32", "QList<int_32>" and "TEdge" with the meta-type system (for queued delivery and
// signal spies); idempotent.
void registerTextToolTypes();
} // namespace texttools
